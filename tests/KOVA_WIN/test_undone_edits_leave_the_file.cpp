// An edit undone back to the network as it was opened is no change: closing asks nothing, and the
// file is byte for byte the one opened, although the edit drew ids (a vertex, a link and its
// lanes, the connector areas an undone link removal makes again). Ids drawn while editing reach
// the file with the save only; a network saved and opened again still hands out ids no record of
// it holds.
#include "EditorUserPathFixture.h"

#include <QCryptographicHash>
#include <QSqlQuery>

#include "ConnectorEditor.h"
#include "GConnector.h"
#include "GMapToolAddConnector.h"
#include "Link.h"
#include "LinkEditor.h"

namespace undoneedits {

QByteArray undoneEditsDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

class UndoneEditsTest : public editoruserpath::EditorUserPathFixture
{
public:
    // A writable copy of a shipped sample, opened through the menu.
    QString openSample(const char* sample, const QString& name)
    {
        const QString path = mFolder + QLatin1Char('/') + name + QStringLiteral(".kova");
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/") + QLatin1String(sample), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        openThroughTheMenu(path);
        return path;
    }
    // A link drawn through the link creation window, confirmed with its 确定.
    void drawLink(const QPointF& from, const QPointF& to)
    {
        QPointF start = from;
        QPointF end = to;
        gpLinkEditor->openEditorWindow(start, end);
        press(gpLinkEditor, "btnSave");
    }
    // A vertex set on the first link that takes one, with the 设置断点 tool and a right click.
    void setVertex()
    {
        mWindow->form().actionAddVertex->trigger();
        const int steps = gpScene->mlOneOper.size();
        for (GLink* link : qAsConst(gpScene->mlGLink)) {
            const QList<QPointF> line = link->getPointList();
            if (line.size() < 2)
                continue;
            click((line.at(0) + line.at(1)) / 2);
            if (gpScene->mlOneOper.size() > steps)
                return;
        }
    }
    // A connector built with 建连接段: a right drag from one link to another that it does not
    // join yet, then the connector window's 确定, then Esc out of the tool (the pan tool).
    void buildConnector()
    {
        const auto middle = [](const GLink* link) {
            const QList<QPointF> line = link->mlCenterPoint;
            return line.isEmpty() ? QPointF() : line.at(line.size() / 2);
        };
        const auto joined = [](const GLink* from, const GLink* to) {
            for (const GConnector* connector : qAsConst(gpScene->mlGConnector))
                if (connector->fromGLink() == from && connector->toGLink() == to)
                    return true;
            return false;
        };
        // The first link and the nearest one it does not lead to yet.
        GLink* from = gpScene->mlGLink.first();
        GLink* to = nullptr;
        for (GLink* b : qAsConst(gpScene->mlGLink))
            if (b != from && !joined(from, b) && gpScene->identifyGLink(middle(b)) == b &&
                (!to || QLineF(middle(from), middle(b)).length() < QLineF(middle(from), middle(to)).length()))
                to = b;
        ASSERT_NE(to, nullptr);
        ASSERT_EQ(gpScene->identifyGLink(middle(from)), from);
        mWindow->form().actionCreateConnector->trigger();
        auto* tool = dynamic_cast<GMapToolAddConnector*>(view()->mapTool());
        ASSERT_NE(tool, nullptr);
        // Both ends in the view, a viewport pixel well below a lane's width.
        view()->resetTransform();
        const double apart = std::max(1.0, QLineF(middle(from), middle(to)).length());
        view()->scale(400 / apart, 400 / apart);
        view()->centerOn((middle(from) + middle(to)) / 2);
        const auto send = [this](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
            const QPoint local = view()->mapFromScene(at);
            QMouseEvent event(type, local, view()->viewport()->mapToGlobal(local), button, held, Qt::NoModifier);
            QApplication::sendEvent(view()->viewport(), &event);
        };
        send(QEvent::MouseButtonPress, middle(from), Qt::RightButton, Qt::RightButton);
        send(QEvent::MouseMove, middle(to), Qt::NoButton, Qt::RightButton);
        send(QEvent::MouseButtonRelease, middle(to), Qt::RightButton, Qt::NoButton);
        ConnectorEditor* editor = tool->connectorEditor();
        ASSERT_TRUE(editor && editor->isVisible()) << "the connector window opens on the drag";
        press(editor, "btnSave");
        QCoreApplication::processEvents();    // the confirm settles once the event loop turns
        mWindow->form().actionPan->trigger(); // Esc
    }
    static long largestLinkId()
    {
        long largest = 0;
        for (const GLink* link : qAsConst(gpScene->mlGLink))
            largest = std::max(largest, long(link->mpLink->linkID));
        return largest;
    }
    static qlonglong storedCounter(const QString& table)
    {
        QSqlQuery query(gDB);
        query.prepare(QStringLiteral("select ID from IDGenerater where TableName = :name"));
        query.bindValue(QStringLiteral(":name"), table);
        return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
    }
};

struct UndoneCase
{
    const char* what;
    const char* sample;
    std::function<void(UndoneEditsTest&)> edit; // one step of the undo list
};

std::vector<UndoneCase> undoneCases()
{
    using T = UndoneEditsTest;
    return {
        {"a vertex set with 设置断点", "crossroads.kova", [](T& t) { t.setVertex(); }},
        {"a link drawn", "crossroads.kova",
         [](T& t) {
             const QPointF o = T::emptyGround();
             t.drawLink(o, o + QPointF(300, 0));
         }},
        {"a connector built with 建连接段 and its 确定", "grid10x10.kova", [](T& t) { t.buildConnector(); }},
        {"a link of the 10 x 10 grid removed", "grid10x10.kova",
         [](T&) {
             // The link with the most connectors: its undo makes their areas again.
             GLink* most = gpScene->mlGLink.first();
             for (GLink* link : qAsConst(gpScene->mlGLink))
                 if (link->mlFromGConnector.size() + link->mlToGConnector.size() >
                     most->mlFromGConnector.size() + most->mlToGConnector.size())
                     most = link;
             gpScene->removeGLink(most, nullptr, true, false);
         }},
    };
}

TEST_F(UndoneEditsTest, AnEditUndoneAsksNothingAndLeavesTheFileAsItWasOpened)
{
    int n = 0;
    for (const UndoneCase& c : undoneCases()) {
        SCOPED_TRACE(c.what);
        const QString path = openSample(c.sample, QStringLiteral("undone-%1").arg(n++));
        ASSERT_EQ(gDB.databaseName(), path);
        const QByteArray opened = undoneEditsDigest(path);
        const int steps = gpScene->mlOneOper.size();
        const int links = gpScene->mlGLink.size();

        c.edit(*this);
        ASSERT_EQ(gpScene->mlOneOper.size(), steps + 1) << "the edit is a step of the undo list";
        EXPECT_TRUE(mWindow->netFiles().networkChanged());
        EXPECT_EQ(undoneEditsDigest(path), opened) << "the edit wrote into the file";

        mWindow->form().actionOperBack->trigger(); // Ctrl+Z
        EXPECT_EQ(gpScene->mlOneOper.size(), steps);
        EXPECT_EQ(gpScene->mlGLink.size(), links);
        EXPECT_FALSE(mWindow->netFiles().networkChanged()) << "undone back to the file as opened";
        EXPECT_EQ(undoneEditsDigest(path), opened) << "the undo wrote into the file";

        mDialogs.mlRequests.clear();
        mDialogs.mlButtons = {QMessageBox::No};
        mWindow->form().actionClose->trigger(); // Ctrl+W
        EXPECT_EQ(questions(), 0);
        EXPECT_EQ(undoneEditsDigest(path), opened);
    }
}

// Ids drawn for edits undone are not handed out again, and the save writes the counters: the
// network opened again continues above every id it holds.
TEST_F(UndoneEditsTest, ASavedNetworkOpenedAgainHandsOutIdsNoRecordHolds)
{
    const QString path = openSample("crossroads.kova", QStringLiteral("ids"));
    ASSERT_EQ(gDB.databaseName(), path);
    const QPointF o = emptyGround();
    drawLink(o, o + QPointF(300, 0));
    const long undone = largestLinkId();
    mWindow->form().actionOperBack->trigger();
    drawLink(o + QPointF(0, 100), o + QPointF(300, 100));
    const long kept = largestLinkId();
    EXPECT_GT(kept, undone) << "the id of the undone link is not handed out again";

    mDialogs.mlButtons = {QMessageBox::Yes};
    mWindow->form().actionClose->trigger();
    EXPECT_EQ(questions(), 1);

    openThroughTheMenu(path);
    ASSERT_EQ(gDB.databaseName(), path);
    EXPECT_EQ(largestLinkId(), kept);
    EXPECT_GE(storedCounter(QStringLiteral("Link")), kept);
    const QByteArray saved = undoneEditsDigest(path);
    drawLink(o + QPointF(0, 200), o + QPointF(300, 200));
    EXPECT_GT(largestLinkId(), kept);
    QSet<long> ids;
    for (const GLink* link : qAsConst(gpScene->mlGLink))
        ids.insert(link->mpLink->linkID);
    EXPECT_EQ(ids.size(), gpScene->mlGLink.size());

    mDialogs.mlButtons = {QMessageBox::No};
    mWindow->form().actionClose->trigger();
    EXPECT_EQ(undoneEditsDigest(path), saved) << "否 leaves the saved file as it was";
}

} // namespace undoneedits
