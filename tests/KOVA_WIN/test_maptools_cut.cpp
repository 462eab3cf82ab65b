// The map tools on the crossroads in a shown main window, driven by mouse events on the view's
// viewport: the link cut (geometry, joining connector, undo, refusals, a failed lane id leaving
// the network as it was, save and reopen), the scale tool (heights kept in metres at any former
// scale), the measuring read-out, the decision point window and the route drawing tool.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>

#include "BusLine.h"
#include "Configuration.h"
#include "Connector.h"
#include "ConnectorEditor.h"
#include "CustomInputDialog.h"
#include "DecisionPoint.h"
#include "DecisionPointEditor.h"
#include "GBusLine.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GDecisionPoint.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GMapToolAddConnector.h"
#include "GMapToolAddRouting.h"
#include "GMapToolCutLink.h"
#include "GMapToolEditBusLine.h"
#include "GMapToolScale.h"
#include "GRouting.h"
#include "GSignalLamp.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuideArrow.h"
#include "GuideArrowEditor.h"
#include "IdTable.h"
#include "KOVA.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaTestAreaOutline.h"
#include "KovaTestNetInterface.h"
#include "KovaTestRecordDump.h"
#include "KovaTestSupport.h"
#include "KovaWinGlobals.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "LinkEditor.h"
#include "MainWindowTestSupport.h"
#include "Net.h"
#include "NetFileController.h"
#include "NetInterface.h"
#include "Node.h"
#include "OneOper.h"
#include "PointColumns.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "Ui_KOVAClass.h"
#include "Vertex.h"
#include "ViewRequests.h"

namespace {

// Works by sending made-up mouse events to the view's viewport, or by calling a tool or editor
// directly, and then comparing scene lists, network records, undo steps and recorded message boxes
// with what they were before. The fixture opens a fresh copy of the crossroads for each test and
// keeps its window, file path and dialog recorder; the tests reach the network through the globals
// gNet, gpScene and gpKovaInterface. Distances are written in metres and divided by the configured
// scale to get scene coordinates. File checks follow one order: save, dump or reopen by path, then
// look items up again by id.
class MapToolsTest : public kovatest::Test
{
protected:
    // Order matters: the recorder is installed before the window is shown, so a box raised while
    // the window or the network opens already lands in mDialogs. The helpers use fatal assertions,
    // which leave only the helper itself; the ASSERT_NO_FATAL_FAILURE wrappers end the set-up too,
    // so no test body runs on a half-built window.
    void SetUp() override
    {
        mNetScope = std::make_unique<kovatest::NetInterfaceScope>();
        KovaDialogService::setInstance(&mDialogs);
        ASSERT_NO_FATAL_FAILURE(mainwintest::showMainWindow(mWindow));
        ASSERT_NO_FATAL_FAILURE(
            mainwintest::openCrossroadsCopy(mWindow, QStringLiteral("maptools-crossroads.kova"), mPath));
    }
    // Runs even when SetUp stopped early, which is why mWindow starts as null: deleting null does
    // nothing.
    void TearDown() override
    {
        // One test installs a lambda that holds a reference to its own local counter. It has to be
        // taken out here, because that counter is gone once the test body returns and a later lane
        // draw would write through the dead reference.
        Link::setLaneIdAllocator(nullptr);
        gpKovaInterface = nullptr;
        // The window goes while the recorder is still installed, so a box raised during its
        // destruction is recorded as well. Only then is the service unset, since mDialogs dies
        // with the fixture, and the interface scope is released last, after everything that was
        // built on top of it.
        delete mWindow;
        KovaDialogService::setInstance(nullptr);
        mNetScope.reset();
    }

    GraphicsView* view() { return mWindow->view(); }
    // A straight link of `metres` along x, far from the crossroads, with `lanes` lanes.
    GLink* lonelyLink(double metres, int lanes = 2)
    {
        // The scale is metres per scene unit, so metres divided by it give scene units: at scale
        // 0.5 a 300 m link spans 600 units.
        const double s = gNet.config()->scale;
        ILink* link =
            gpKovaInterface->netInterface()->createLink({QPointF(0, -3000 / s), QPointF(metres / s, -3000 / s)}, lanes);
        // Null when the interface makes no link; tests assert on the result before they use it.
        return link ? GLink::iToGLink(link) : nullptr;
    }
    // The scene point is rounded to a whole viewport pixel, so a click can miss its point by a
    // fraction of a pixel; geometry checks after a click therefore use pixelTolerance(). For Qt,
    // `button` is the one that caused the event (none for a move) and `buttons` those still held
    // afterwards (none for the release). sendEvent returns after the handlers have run, so results
    // can be checked at once.
    void sendMouse(QEvent::Type type, QPointF scenePoint, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPoint local = view()->mapFromScene(scenePoint);
        QMouseEvent event(type, local, view()->viewport()->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view()->viewport(), &event);
    }
    // A right drag (press, moves, release) or, with from == to, a right click.
    void rightDrag(QPointF from, QPointF to)
    {
        // Centring on the middle of the drag brings both ends into the viewport as long as the
        // drag fits in it. It happens before the press, because scrolling between two events would
        // change which pixel a scene point maps to.
        view()->centerOn((from + to) / 2);
        sendMouse(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
        sendMouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::RightButton);
        sendMouse(QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
        sendMouse(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
    }
    void useTool(QAction* action) { action->trigger(); }
    // Scene pixels covered by one viewport pixel: the precision of a click.
    double pixelTolerance() { return 1.5 / view()->transform().m11(); }
    // The inverse of the division in lonelyLink(): at scale 0.5, 200 scene units are 100 m.
    // Lengths in the records are in scene units and pass through here before they are compared
    // with metres.
    static double metres(double pixels) { return pixels * gNet.config()->scale; }

    std::unique_ptr<kovatest::NetInterfaceScope> mNetScope;
    // Keeps each box as "title|text" in mlAsked, so a test can check both the wording and that
    // nothing else was asked. Tests clear the list before the action they look at.
    mainwintest::RecordingDialogs mDialogs;
    KOVA* mWindow = nullptr;
    QString mPath;
};

// --- Link cut ---

TEST_F(MapToolsTest, CutOfA300MetreLinkAt100Metres)
{
    GLink* link = lonelyLink(300, 2);
    ASSERT_NE(link, nullptr);
    const long oldId = link->id();
    const int links = gpScene->mlGLink.size();
    const int steps = gpScene->mlOneOper.size();
    useTool(mWindow->form().actionCutGLink);
    // Links start at their first point and run along +x, so adding 100 m in scene units gives a
    // point 100 m down the link.
    const QPointF at = link->getPointList().first() + QPointF(100 / gNet.config()->scale, 0);
    rightDrag(at, at);

    ASSERT_EQ(gpScene->mlGLink.size(), links + 1) << mDialogs.mlAsked.join(QLatin1Char('\n')).toStdString();
    GLink* second = gpScene->mlGLink.last();
    const double tol = metres(pixelTolerance());
    // The cut leaves a 30 m gap centred on the click, which the connector bridges. Clicked at 100
    // m, the old link ends at 100 - 15 = 85 m, the new one starts at 100 + 15 = 115 m and keeps
    // 300 - 115 = 185 m.
    EXPECT_NEAR(metres(link->mpLink->length), 85, tol);
    EXPECT_NEAR(metres(second->mpLink->length), 185, tol);
    EXPECT_NEAR(metres(second->getPointList().first().x() - link->getPointList().first().x()), 115, tol);
    EXPECT_EQ(second->mpLink->mlLane.size(), 2);
    ASSERT_EQ(link->mlToGConnector.size(), 1);
    GConnector* joint = link->mlToGConnector.first();
    EXPECT_EQ(joint->toGLink(), second);
    const Connector* record = joint->connectorRecord();
    EXPECT_EQ(record->connName, QStringLiteral("%1-%2").arg(oldId).arg(second->id()));
    EXPECT_DOUBLE_EQ(record->desiredSpeed, 0);
    EXPECT_DOUBLE_EQ(record->limitSpeed, 0);
    ASSERT_EQ(record->mlLaneConnector.size(), 2);
    for (int k = 0; k < 2; ++k) {
        // Lanes are joined straight across, first to first and second to second. Serial numbers
        // count from 1 while the list counts from 0, hence k + 1.
        EXPECT_EQ(record->mlLaneConnector.at(k)->mpFromLane->serialNumber, k + 1);
        EXPECT_EQ(record->mlLaneConnector.at(k)->mpToLane->serialNumber, k + 1);
    }
    // The new link has to be in the network's own table as well as in the scene's list, and both
    // must hold the same record.
    EXPECT_EQ(gNet.mhLink.value(second->id()), second->mpLink);
    ASSERT_EQ(gpScene->mlOneOper.size(), steps + 1);
    EXPECT_EQ(gpScene->mlOneOper.last()->msName, QStringLiteral("打断路段"));
    // The whole cut is one step with three items, as it changes the old link and adds a link and a
    // connector. If they were separate steps, a single undo would leave a half-cut network.
    EXPECT_EQ(gpScene->mlOneOper.last()->mlModifiedItem.size(), 3);

    // One undo step puts the old link back whole and takes the new link and the connector away.
    const long secondId = second->id();
    mWindow->form().actionOperBack->trigger();
    // Looked up by the id noted before the undo, since the item `second` points to may no longer
    // exist.
    EXPECT_EQ(gpScene->findGLinkByLinkID(secondId), nullptr);
    EXPECT_EQ(gpScene->mlGLink.size(), links);
    // The tolerance is tight here because the length comes back from the former geometry and no
    // longer depends on where the click landed.
    EXPECT_NEAR(metres(link->mpLink->length), 300, 1e-6);
    EXPECT_TRUE(link->mlToGConnector.isEmpty());
}

// A break point needs at least 30 m to both ends: 20 m is too near the start, and 285 m leaves 300
// - 285 = 15 m to the end. The middle button is pressed at 150 m, where the distance is allowed,
// so only the button can be the reason that nothing happens.
TEST_F(MapToolsTest, CutRefusalsChangeNothing)
{
    GLink* link = lonelyLink(300, 1);
    ASSERT_NE(link, nullptr);
    const QPointF start = link->getPointList().first();
    const double s = gNet.config()->scale;
    useTool(mWindow->form().actionCutGLink);
    struct Case
    {
        const char* what;
        double atMetres;
        Qt::MouseButton button;
        // The exact box expected, as "title|text"; an empty string means that no box may appear.
        QString box;
    };
    const Case cases[] = {
        {"closer than 30 m to the start", 20, Qt::RightButton, QStringLiteral("提示信息|断点到两端距离不能小于30米")},
        {"closer than 30 m to the end", 285, Qt::RightButton, QStringLiteral("提示信息|断点到两端距离不能小于30米")},
        {"middle button", 150, Qt::MiddleButton, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mDialogs.mlAsked.clear();
        const int links = gpScene->mlGLink.size();
        const QPointF at = start + QPointF(c.atMetres / s, 0);
        view()->centerOn(at);
        // Sent by hand because rightDrag() always uses the right button, while one case needs
        // another.
        sendMouse(QEvent::MouseButtonPress, at, c.button, c.button);
        sendMouse(QEvent::MouseButtonRelease, at, c.button, Qt::NoButton);
        EXPECT_EQ(gpScene->mlGLink.size(), links);
        EXPECT_NEAR(metres(link->mpLink->length), 300, 1e-6);
        // Compares the whole list, so a second box or an unexpected one fails the case too.
        EXPECT_EQ(mDialogs.mlAsked, c.box.isEmpty() ? QStringList() : QStringList{c.box});
    }
}

// A lane id that cannot be drawn used to leave the new link with fewer lanes than its lane
// connectors name, after the old link was already cut: now nothing changes.
TEST_F(MapToolsTest, CutWithAFailingLaneIdLeavesTheNetworkAsItWas)
{
    GLink* link = lonelyLink(300, 3);
    ASSERT_NE(link, nullptr);
    const int links = gpScene->mlGLink.size();
    const int connectors = gpScene->mlGConnector.size();
    const int steps = gpScene->mlOneOper.size();
    // Ids are noted rather than pointers, so the comparison still holds if the refused cut
    // replaced the vertex records, as long as the same vertices come back in the same order.
    QList<long> vertexIds;
    for (const Vertex* v : link->mpLink->mlVertex)
        vertexIds.append(v->vertexID);
    const long endNode = link->mpLink->mpEndNode->nodeID;
    int draws = 0;
    // The first call hands out 900000 and succeeds (draws becomes 1, which is below 2); the second
    // sets 900001 but returns false. The cut thus fails with one lane of the new link already
    // numbered. TearDown() removes the allocator.
    Link::setLaneIdAllocator([&draws](long& id) {
        id = 900000 + draws;
        return ++draws < 2; // the second lane fails
    });
    GMapToolCutLink tool;
    // 150 m is the middle of the link, far beyond the 30 m limit, so the refusal can only come
    // from the failing lane id.
    EXPECT_FALSE(tool.cutLink(link, link->getPointList().first() + QPointF(150 / gNet.config()->scale, 0)));
    EXPECT_EQ(gpScene->mlGLink.size(), links);
    EXPECT_EQ(gpScene->mlGConnector.size(), connectors);
    EXPECT_EQ(gpScene->mlOneOper.size(), steps);
    EXPECT_NEAR(metres(link->mpLink->length), 300, 1e-6);
    QList<long> after;
    for (const Vertex* v : link->mpLink->mlVertex)
        after.append(v->vertexID);
    EXPECT_EQ(after, vertexIds);
    // A cut gives the old link a new end, so the end node is checked as well as the vertices: it
    // must be the one from before.
    EXPECT_EQ(link->mpLink->mpEndNode->nodeID, endNode);
    EXPECT_EQ(link->mpLink->mlLane.size(), 3);
}

TEST_F(MapToolsTest, CutNetworkSurvivesSaveAndReopen)
{
    GLink* link = lonelyLink(300, 2);
    ASSERT_NE(link, nullptr);
    const long oldId = link->id();
    GMapToolCutLink tool;
    ASSERT_TRUE(tool.cutLink(link, link->getPointList().first() + QPointF(100 / gNet.config()->scale, 0)));
    // Ids and lengths are copied now because reopening the file builds new items, after which
    // `link` must not be used any more.
    const long newId = gpScene->mlGLink.last()->id();
    const double oldLength = link->mpLink->length;
    const double newLength = gpScene->mlGLink.last()->mpLink->length;
    mWindow->netFiles().doSaveNetData();
    // The slot is called by name, and the assertion only proves that a slot of that name and
    // signature was found and called. Whether the network really loaded shows in the lookups
    // below.
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
    GLink* first = gpScene->findGLinkByLinkID(oldId);
    GLink* second = gpScene->findGLinkByLinkID(newId);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(first->mpLink->length, oldLength, 1e-6);
    EXPECT_NEAR(second->mpLink->length, newLength, 1e-6);
    ASSERT_NE(gpScene->findGConnectorByTwoGLink(first, second), nullptr);
    EXPECT_EQ(gpScene->findGConnectorByTwoGLink(first, second)->connectorRecord()->mlLaneConnector.size(), 2);
}

// Undoing a cut gives the old link back its outgoing connectors (they used to go with the new
// link): the network saved after the undo holds the records it held before the cut.
TEST_F(MapToolsTest, UndoOfACutKeepsTheConnectorsTheCutMoved)
{
    GLink* link = lonelyLink(300, 2);
    ASSERT_NE(link, nullptr);
    const double s = gNet.config()->scale;
    NetInterface* net = gpKovaInterface->netInterface();
    // The link ends at x = 300 m. One follower goes on straight from 330 m; the other leaves at
    // 320 m at a right angle. This gives the link two outgoing connectors of different shape and
    // lane count.
    ILink* right = net->createLink({QPointF(330 / s, -3000 / s), QPointF(500 / s, -3000 / s)}, 2);
    ILink* down = net->createLink({QPointF(320 / s, -2980 / s), QPointF(320 / s, -2800 / s)}, 1);
    ASSERT_TRUE(right && down);
    ASSERT_NE(net->createConnector(link->id(), right->id(), {1, 2}, {1, 2}), nullptr);
    ASSERT_NE(net->createConnector(link->id(), down->id(), {2}, {1}), nullptr);
    ASSERT_EQ(link->mlToGConnector.size(), 2);
    // A copy of the pointers in order: after the cut, and again after the undo, the list must hold
    // the very same connector items, not rebuilt equals.
    const QList<GConnector*> outgoing = link->mlToGConnector;
    mWindow->netFiles().doSaveNetData();
    // Besides the id table and the log: the view's place (NetDisplayConfig), the ids of the
    // junction areas, which the connectors' regrouping renews, and the last digits of vertex
    // coordinates, which the restored link's rebuild rounds through single precision.
    const QStringList skip{QStringLiteral("IDGenerater"), QStringLiteral("Logger"), QStringLiteral("NetDisplayConfig"),
                           QStringLiteral("ConnectorArea")};
    // Reads the file, not the memory, so every call must follow a save. What may differ between
    // two equal networks is levelled out here: area ids become a star, and numbers in vertex rows
    // are cut to two decimals.
    const auto dump = [&] {
        QStringList rows;
        for (QString row : recorddump::dumpDatabaseFile(mPath, skip)) {
            row.replace(QRegularExpression(QStringLiteral("connAreaId=\\d+")), QStringLiteral("connAreaId=*"));
            if (row.startsWith(QLatin1String("Vertex|"))) {
                QStringList fields = row.split(QLatin1Char('|'));
                for (QString& field : fields) {
                    // Fields have the form name=value. The leading table name has no equals sign,
                    // so eq is -1 and the field stays as it is; vertex ids stay exact as well,
                    // since a changed id is a real difference. A coordinate of 12.3456 becomes
                    // 12.35.
                    const int eq = field.indexOf(QLatin1Char('='));
                    bool number = false;
                    const double value = field.mid(eq + 1).toDouble(&number);
                    if (eq > 0 && number && !field.startsWith(QLatin1String("VertexID")))
                        field = field.left(eq + 1) + QString::number(value, 'f', 2);
                }
                row = fields.join(QLatin1Char('|'));
            }
            rows.append(row);
        }
        return rows;
    };
    const QStringList before = dump();
    ASSERT_FALSE(before.isEmpty());

    useTool(mWindow->form().actionCutGLink);
    const QPointF at = link->getPointList().first() + QPointF(100 / s, 0);
    rightDrag(at, at);
    GLink* second = gpScene->mlGLink.last();
    ASSERT_NE(second, link);
    // Cutting hands the outgoing connectors over to the new link, which now owns the downstream
    // end. This is the state the undo has to reverse; without it the checks below would prove
    // nothing.
    ASSERT_EQ(second->mlToGConnector, outgoing) << "the new link carries the outgoing connectors";

    mWindow->form().actionOperBack->trigger();
    EXPECT_EQ(link->mlToGConnector, outgoing);
    // Each connector names its start in three places: the scene item, the record's link and the
    // lanes of its lane connectors. All three must point back to the old link, because undo takes
    // the new link and its lanes away.
    for (GConnector* connector : outgoing) {
        EXPECT_EQ(connector->fromGLink(), link);
        EXPECT_EQ(connector->connectorRecord()->mpFromLink, link->mpLink);
        for (const LaneConnector* lc : connector->connectorRecord()->mlLaneConnector)
            EXPECT_TRUE(link->mpLink->mlLane.contains(lc->mpFromLane)) << "starts on a lane the link holds";
    }
    // The dump reads the file, so the undone state has to be written before it can be compared
    // with the state from before the cut.
    mWindow->netFiles().doSaveNetData();
    recorddump::expectSameDump(before, dump(), QStringLiteral("cut undone"));
    const long linkId = link->id();

    // And the reopened file has them too.
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
    GLink* reopened = gpScene->findGLinkByLinkID(linkId);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->mlToGConnector.size(), 2);
}

// Any id the cut cannot draw (the link, the nodes, the vertices, a lane, the connector) ends it
// with the network as it was: the saved records are the same as before the attempt.
TEST_F(MapToolsTest, CutFailingAtEachIdDrawChangesNoRecord)
{
    GLink* link = lonelyLink(300, 2);
    ASSERT_NE(link, nullptr);
    const QPointF at = link->getPointList().first() + QPointF(100 / gNet.config()->scale, 0);
    mWindow->netFiles().doSaveNetData();
    // The id table is left out since failed attempts may use up ids without changing the network,
    // and the log since it grows with use.
    const QStringList skip{QStringLiteral("IDGenerater"), QStringLiteral("Logger")};
    const QStringList before = recorddump::dumpDatabaseFile(mPath, skip);
    ASSERT_FALSE(before.isEmpty());
    const int steps = gpScene->mlOneOper.size();
    GMapToolCutLink tool;
    int failed = 0;
    bool cut = false;
    // Tries the cut again and again, with the first id draw failing, then the second, and so on,
    // until nth lies beyond the last draw and the cut succeeds. With eight draws, passes 1 to 8
    // fail and pass 9 cuts. The limit of 30 only keeps the loop from running on if the cut never
    // succeeds.
    for (int nth = 1; nth <= 30 && !cut; ++nth) {
        SCOPED_TRACE(nth);
        IdTable::failDrawForTest(nth);
        mDialogs.mlAsked.clear();
        cut = tool.cutLink(link, at);
        // Leaves before the comparisons, as the network has now really changed and the dump would
        // rightly differ.
        if (cut)
            break;
        ++failed;
        EXPECT_FALSE(mDialogs.mlAsked.isEmpty()); // every failure tells the user
        EXPECT_EQ(gpScene->mlOneOper.size(), steps);
        // Saved after every failed attempt, so a leftover from one pass shows up under its own
        // number and not in a later pass.
        mWindow->netFiles().doSaveNetData();
        recorddump::expectSameDump(before, recorddump::dumpDatabaseFile(mPath, skip),
                                   QStringLiteral("id draw %1 failing").arg(nth));
    }
    // Switches the forced failure off. The successful pass never reached its nth draw, so without
    // this the failure could strike a later, unrelated draw.
    IdTable::failDrawForTest(0);
    // Link, two nodes, two vertices, two lanes and the connector.
    EXPECT_GE(failed, 8);
    // Tells a loop that ended with a cut from one that merely reached its limit.
    EXPECT_TRUE(cut);
}

// --- Scale and measuring ---

// Heights are held in pixels: a new scale must keep them in metres whatever the former scale
// (they used to be divided by the new scale, right only from scale 1).
TEST_F(MapToolsTest, ScaleToolKeepsHeightsInMetres)
{
    struct Case
    {
        double oldScale;
        double pixels;
        double metresTyped;
        double zBefore;
        double zAfter;
    };
    // First case: the new scale is 100 / 200 = 0.5; a height of 3 units at scale 1 is 3 m, and 3 /
    // 0.5 = 6 units. Second case: the new scale is 800 / 200 = 4; 3 units at scale 2 are 6 m, and
    // 6 / 4 = 1.5 units. The second case needs the former scale to come out right.
    const Case cases[] = {{1, 200, 100, 3, 6}, {2, 200, 800, 3, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldScale);
        // Written straight into the configuration, which sets up the former scale without
        // refitting anything; only applyScale() below does the conversion under test.
        gNet.config()->scale = c.oldScale;
        GLink* link = gpScene->mlGLink.first();
        link->mpLink->mlVertex.first()->z = c.zBefore;
        const double length = link->mpLink->length;
        GMapToolScale::applyScale(c.pixels, c.metresTyped);
        EXPECT_DOUBLE_EQ(gNet.config()->scale, c.metresTyped / c.pixels);
        EXPECT_DOUBLE_EQ(link->mpLink->mlVertex.first()->z, c.zAfter);
        EXPECT_NEAR(link->mpLink->length, length, 1e-6); // scene coordinates stay
    }
}

// Lane widths are metres: a new scale rebuilds every link and connector; the junction areas keep
// their ids and members (they used to be made anew, each with a new id), and the geometry is
// what a reopened file builds.
TEST_F(MapToolsTest, RescaleRefitsInPlaceAsAReopenedFileWouldBuild)
{
    GLink* drawn = lonelyLink(200, 2);
    ASSERT_NE(drawn, nullptr);
    // As hand-drawn: no stored point columns, so the lanes follow their widths.
    for (Lane* lane : drawn->mpLink->mlLane)
        lane->centerLinePointsJson = QJsonObject();
    drawn->mpLink->centerLinePointsJson = QJsonObject();
    drawn->mpLink->leftBreakPointsJson = QJsonObject();
    drawn->mpLink->rightBreakPointsJson = QJsonObject();
    // Rebuilds the lanes from the vertices and widths now that the stored columns are empty, so
    // that the geometry noted below is the computed one.
    drawn->adjust();
    // Maps each area id to its member connectors' ids in order. Comparing two such maps catches a
    // renewed area id, a connector that moved to another area and a changed member order.
    const auto areasByMembers = [] {
        QMap<long, QList<long>> out;
        for (GConnectorArea* area : gpScene->mlGConnectorArea)
            for (GConnector* member : area->gConnectors())
                out[area->id()].append(member->id());
        return out;
    };
    // Copies the points by value under names made of ids, so the result outlives the items it was
    // read from and can be compared after a reopen. Lane connectors go by connector id and
    // position, because their items are replaced by a rescale.
    const auto geometry = [] {
        QMap<QString, QList<QPointF>> out;
        for (GLink* link : gpScene->mlGLink)
            for (GLane* lane : link->mlGLane) {
                out.insert(QStringLiteral("lane %1").arg(lane->id()), *lane->centerPoints());
                out.insert(QStringLiteral("outline %1").arg(lane->id()), lane->lanePolygon().toList());
            }
        for (GConnector* connector : gpScene->mlGConnector)
            for (int k = 0; k < connector->gLaneConnectors().size(); ++k)
                out.insert(QStringLiteral("connector %1 lane connector %2").arg(connector->id()).arg(k),
                           connector->gLaneConnectors().at(k)->centerPoints().toList());
        return out;
    };
    const QMap<long, QList<long>> areas = areasByMembers();
    ASSERT_FALSE(areas.isEmpty());
    const QList<QPointF> laneBefore = *drawn->mlGLane.first()->centerPoints();
    const int laneConnectors = gpScene->mlGLaneConnector.size();
    const int areaCount = gpScene->mlGConnectorArea.size();

    // Lamps on lane connectors: the rescale makes the lane connector items anew.
    const auto lampsOnLaneConnectors = [] {
        int onLaneConnectors = 0;
        // A lamp standing on a plain lane fails the cast and is skipped. For the others, the item
        // must be one the scene still lists: a lamp that kept its pointer to a replaced lane
        // connector item would be caught here.
        for (GSignalLamp* lamp : gpScene->mlGSignalLamp) {
            auto* glc = dynamic_cast<GLaneConnector*>(lamp->laneObject());
            if (!glc)
                continue;
            ++onLaneConnectors;
            EXPECT_TRUE(gpScene->mlGLaneConnector.contains(glc)) << "lamp " << lamp->id() << " on a replaced item";
        }
        return onLaneConnectors;
    };
    const int lampsBefore = lampsOnLaneConnectors();
    // Without at least one such lamp, the check after the rescale would pass without looking at
    // anything.
    ASSERT_GT(lampsBefore, 0);

    // Twice the metres per pixel: every width in pixels halves.
    GMapToolScale::applyScale(200, 400 * gNet.config()->scale);
    // The same number of lamps must sit on lane connectors as before, each on a current item; a
    // lamp that lost its lane object in the rebuild would lower the count.
    EXPECT_EQ(lampsOnLaneConnectors(), lampsBefore);
    EXPECT_EQ(areasByMembers(), areas);
    EXPECT_EQ(gpScene->mlGConnectorArea.size(), areaCount);
    // The items are new but their number is not: a larger count would mean replaced items were
    // left in the list.
    EXPECT_EQ(gpScene->mlGLaneConnector.size(), laneConnectors);
    EXPECT_NE(*drawn->mlGLane.first()->centerPoints(), laneBefore); // the lanes moved with their widths
    for (GConnectorArea* area : gpScene->mlGConnectorArea) {
        EXPECT_TRUE(kovatest::showsWholeUnion(area)); // every member's outline changed
        // The renewed lane connector items must hang under the same area as before, or they would
        // be drawn and moved apart from it.
        for (GConnector* member : area->gConnectors())
            for (GLaneConnector* glc : member->gLaneConnectors())
                EXPECT_EQ(glc->parentItem(), area);
    }
    const QMap<QString, QList<QPointF>> rescaled = geometry();

    mWindow->netFiles().doSaveNetData();
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
    EXPECT_EQ(areasByMembers(), areas);
    for (GConnectorArea* area : gpScene->mlGConnectorArea)
        EXPECT_TRUE(kovatest::showsWholeUnion(area));
    const QMap<QString, QList<QPointF>> reopened = geometry();
    // The names are compared first, so the loop below knows that each lane and connector is
    // present on both sides and value() never falls back to an empty list.
    ASSERT_EQ(reopened.keys(), rescaled.keys());
    for (const QString& key : rescaled.keys()) {
        SCOPED_TRACE(key.toStdString());
        const QList<QPointF>& a = rescaled.value(key);
        const QList<QPointF>& b = reopened.value(key);
        // Fatal, since the loop indexes both lists by the length of the first.
        ASSERT_EQ(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a.at(i).x(), b.at(i).x(), 1e-6);
            EXPECT_NEAR(a.at(i).y(), b.at(i).y(), 1e-6);
        }
    }
}

// Works at scale 1, where scene units are metres, in an empty area: a drag of 0.5 units is 0.5 m
// and has to be ignored, one of 200 units asks for its real length.
TEST_F(MapToolsTest, ScaleToolAsksForTheLengthOfTheDraggedLine)
{
    gNet.config()->scale = 1;
    useTool(mWindow->form().actionCalculateScale);
    const QPointF from(0, -5000);
    const QPointF to = from + QPointF(200, 0);
    // Too short a line (under 1 m) asks nothing.
    rightDrag(from, from + QPointF(0.5, 0));
    EXPECT_DOUBLE_EQ(gNet.config()->scale, 1);
    // Queued before the drag, because the dialog waits for its answer inside the release event and
    // rightDrag() returns only after that. The timer fires in the dialog's own event loop, types
    // 100 and confirms.
    QTimer::singleShot(0, [] {
        CustomInputDialog* dialog = CustomInputDialog::numberInstance();
        dialog->spinBox()->setValue(100);
        dialog->okButton()->click();
    });
    rightDrag(from, to);
    const double measured = 200; // the view rounds the end to a viewport pixel
    // 100 m typed for 200 units gives 0.5. A relative error in the dragged length becomes the same
    // relative error in the scale, so the tolerance is the scale times the pixel error over 200,
    // doubled because both ends are rounded.
    EXPECT_NEAR(gNet.config()->scale, 100 / measured, 100 / measured * pixelTolerance() / measured * 2);
    // The second time the dialog is cancelled, and the scale must stay exactly as the first drag
    // left it.
    QTimer::singleShot(0, [] { CustomInputDialog::numberInstance()->cancelButton()->click(); });
    const double before = gNet.config()->scale;
    rightDrag(from, to);
    EXPECT_DOUBLE_EQ(gNet.config()->scale, before);
}

// Press, move and release are sent one by one instead of through rightDrag(), because the read-out
// has to be looked at while the button is still down.
TEST_F(MapToolsTest, MeasuringShowsTheLineLengthWhileDragging)
{
    gNet.config()->scale = 0.5;
    useTool(mWindow->form().actionCalcDistance);
    QString shown;
    // Keeps a copy of the latest text the view announces, so each check sees what the last mouse
    // event produced.
    QObject::connect(view(), &GraphicsView::forShowMouseXY, [&shown](QString& text) { shown = text; });
    const QPointF from(0, -5000);
    const QPointF to = from + QPointF(100, 0);
    view()->centerOn(from);
    sendMouse(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    sendMouse(QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
    ASSERT_TRUE(shown.startsWith(QStringLiteral("线段长度 :"))) << shown.toStdString();
    // The prefix is six characters long, counting the blank and the colon, and one unit character
    // follows the number; what remains between them is the length. At scale 0.5 the 100 units read
    // as 50 m.
    const double value = shown.mid(6).chopped(1).toDouble();
    EXPECT_NEAR(value, 50, 0.5 * pixelTolerance() * 2);
    sendMouse(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
    // A move with no button held goes back to the position display, which shows that the release
    // ended the measurement.
    sendMouse(QEvent::MouseMove, to, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("鼠标位置"))) << shown.toStdString();
}

// --- Decision point window and route drawing ---

class MapToolsRouteTest : public MapToolsTest
{
protected:
    // Two links joined by a connector: a lonely link cut in two.
    bool pickLinkPair(GLink*& from, GLink*& to)
    {
        // Cutting 300 m at 150 m leaves two links of about 135 m with a 30 m connector between
        // them. The cutter is called directly, so no click rounding comes in. On false, `from` may
        // already be set but `to` is untouched, so callers have to assert on the result.
        from = lonelyLink(300, 2);
        GMapToolCutLink cutter;
        if (!from || !cutter.cutLink(from, from->getPointList().first() + QPointF(150 / gNet.config()->scale, 0)))
            return false;
        to = gpScene->mlGLink.last();
        return true;
    }
};

TEST_F(MapToolsRouteTest, DecisionPointToolOpensTheWindowAndSaveKeepsThePoint)
{
    GLink* from = nullptr;
    GLink* to = nullptr;
    ASSERT_TRUE(pickLinkPair(from, to));
    // Counted after the pair was made, since the cut records an undo step of its own.
    const int steps = gpScene->mlOneOper.size();
    const int points = gpScene->mlGDecisionPoint.size();
    useTool(mWindow->form().actionNewDeciPoint);
    const QList<QPointF> line = from->getPointList();
    const QPointF at = (line.first() + line.last()) / 2;
    rightDrag(at, at);
    DecisionPointEditor* editor = mWindow->decisionPointEditor();
    // While the window is open the new point is only pending: it joins the scene's list and gets
    // its undo step when Return saves it.
    ASSERT_NE(editor->pendingPoint(), nullptr);
    EXPECT_TRUE(editor->isVisible());
    editor->nameEdit()->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(gpScene->mlGDecisionPoint.size(), points + 1);
    GDecisionPoint* point = gpScene->mlGDecisionPoint.last();
    EXPECT_EQ(point->name(), QString::number(point->id())); // an empty name becomes the id
    // The link refers back to its point. This is what lets the next click on the same link be
    // recognised as one too many.
    EXPECT_EQ(from->withGDeciPoint(), point);
    ASSERT_EQ(gpScene->mlOneOper.size(), steps + 1);
    EXPECT_EQ(gpScene->mlOneOper.last()->msName, QStringLiteral("新建静态路径决策点"));
    // A second right click on the same link opens nothing.
    rightDrag(at, at);
    EXPECT_EQ(editor->pendingPoint(), nullptr);
    // Undo takes the newest step, so the point disappearing also shows that the refused second
    // click put no step on top.
    mWindow->form().actionOperBack->trigger();
    EXPECT_EQ(gpScene->mlGDecisionPoint.size(), points);
}

TEST_F(MapToolsRouteTest, CancelledDecisionPointLeavesNothing)
{
    GLink* from = nullptr;
    GLink* to = nullptr;
    ASSERT_TRUE(pickLinkPair(from, to));
    const int steps = gpScene->mlOneOper.size();
    const int points = gpScene->mlGDecisionPoint.size();
    DecisionPointEditor* editor = mWindow->decisionPointEditor();
    // Opened without the tool or a click. The window needs a position on the link, which comes
    // from projecting the link's first point onto its vertices.
    editor->openWindow(
        gGeometryTools.getNearestProofFromPointToGVertexes(from->getPointList().first(), from->mlGVertex), from);
    ASSERT_NE(editor->pendingPoint(), nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(editor->pendingPoint(), nullptr);
    EXPECT_EQ(gpScene->mlGDecisionPoint.size(), points);
    EXPECT_EQ(gpScene->mlOneOper.size(), steps);
    // The link must not keep a reference to the dropped point; otherwise it would count as
    // occupied and take no other.
    EXPECT_EQ(from->withGDeciPoint(), nullptr);
}

TEST_F(MapToolsRouteTest, RouteCreationDuplicateAndFlowShare)
{
    GLink* from = nullptr;
    GLink* to = nullptr;
    ASSERT_TRUE(pickLinkPair(from, to));
    DecisionPointEditor* editor = mWindow->decisionPointEditor();
    editor->openWindow(
        gGeometryTools.getNearestProofFromPointToGVertexes(from->getPointList().first(), from->mlGVertex), from);
    QTest::keyClick(editor, Qt::Key_Return);
    GDecisionPoint* point = gpScene->mlGDecisionPoint.last();
    ASSERT_EQ(point->mpGLink, from);

    GMapToolAddRouting* tool = nullptr;
    useTool(mWindow->form().actionNewRoute);
    // The view's current tool is fetched so that createRoute() can be called on the instance the
    // window set up, without the clicks that would select the point and the target.
    tool = dynamic_cast<GMapToolAddRouting*>(view()->mapTool());
    ASSERT_NE(tool, nullptr);
    const int steps = gpScene->mlOneOper.size();
    mDialogs.mlAsked.clear();
    GRouting* route = tool->createRoute(point, to);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->mlOneRouting.size(), 1);
    // The route lists links only; the connector between them is not part of this list, though it
    // does appear when the roads are walked below.
    EXPECT_EQ(route->mlOneRouting.first().mlLink, (QList<GLink*>{from, to}));
    EXPECT_EQ(point->mlGRouting, QList<GRouting*>{route});
    ASSERT_EQ(point->mpDecisionPoint->mlFlowInterval.size(), 1);
    const RoutingFlowByInterval* interval = point->mpDecisionPoint->mlFlowInterval.first();
    EXPECT_EQ(interval->endTime, 9999999);
    ASSERT_EQ(interval->mlRatio.size(), 1);
    // The only route of the point takes the whole flow, hence the share of 1.0, and the share is
    // tied to the route by id.
    EXPECT_EQ(interval->mlRatio.first()->routingID, route->mId);
    EXPECT_DOUBLE_EQ(interval->mlRatio.first()->ratio, 1.0);
    EXPECT_FALSE(route->mhLCStruct.keys().isEmpty());
    // Its roads are known at once, not only once a run starts.
    ASSERT_EQ(from->mlToGConnector.size(), 1);
    // Held as an ISection pointer, the type links and connectors share, so the comparisons are
    // between pointers of one type. The walk goes link, connector, link, and null after the last
    // road.
    ISection* connector = from->mlToGConnector.first();
    EXPECT_TRUE(route->contain(from));
    EXPECT_EQ(route->nextRoad(from), connector);
    EXPECT_EQ(route->nextRoad(connector), static_cast<ISection*>(to));
    EXPECT_EQ(route->nextRoad(to), nullptr);
    ASSERT_EQ(gpScene->mlOneOper.size(), steps + 1);
    EXPECT_EQ(gpScene->mlOneOper.last()->msName, QStringLiteral("新建决策路径"));
    EXPECT_TRUE(mDialogs.mlAsked.isEmpty());

    // The start and end are those of the route just made, so the second request is refused with a
    // box and the point keeps its single route.
    EXPECT_EQ(tool->createRoute(point, to), nullptr);
    EXPECT_EQ(mDialogs.mlAsked, QStringList{QStringLiteral("错误信息|相同起终点存在相同路径！")});
    EXPECT_EQ(point->mlGRouting.size(), 1);
    // The link of the decision point itself has no path to itself: nothing, silently.
    mDialogs.mlAsked.clear();
    EXPECT_EQ(tool->createRoute(point, from), nullptr);
    EXPECT_TRUE(mDialogs.mlAsked.isEmpty());
}

} // namespace

namespace {

// --- Guide arrows ---

class MapToolsArrowTest : public MapToolsTest
{
protected:
    // A right click on the lane of a lonely one-lane 100 m link, `fromStart` metres along it.
    void clickLane(GLink* link, double fromStart)
    {
        // With one lane the link's line runs inside that lane, so a point on the link is also a
        // click on the lane.
        const QPointF at = link->getPointList().first() + QPointF(fromStart / gNet.config()->scale, 0);
        rightDrag(at, at);
    }
};

// The arrow's centre has to stay 9 m away from both lane ends: 8 m is too near the start, and 92 m
// leaves 100 - 92 = 8 m to the end. Clicking at 70 m is accepted.
TEST_F(MapToolsArrowTest, NineMetresFromBothEndsAndTheWindowSavesAnArrow)
{
    GLink* link = lonelyLink(100, 1);
    ASSERT_NE(link, nullptr);
    useTool(mWindow->form().actionGudeArrowEditor);
    struct Case
    {
        const char* what;
        double at;
        QString box;
    };
    const Case refused[] = {
        {"8 m from the start", 8, QStringLiteral("提示信息|导入箭头中心点到车道起点距离不能小于9米")},
        {"8 m from the end", 92, QStringLiteral("提示信息|导入箭头中心点到车道终点距离不能小于9米")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        mDialogs.mlAsked.clear();
        clickLane(link, c.at);
        EXPECT_EQ(mDialogs.mlAsked, QStringList{c.box});
        EXPECT_FALSE(mWindow->guideArrowEditor()->isVisible());
    }
    const int arrows = gpScene->mlGGuideArrow.size();
    const int steps = gpScene->mlOneOper.size();
    clickLane(link, 70);
    GuideArrowEditor* editor = mWindow->guideArrowEditor();
    ASSERT_TRUE(editor->isVisible());
    // The window shows the distance to the end of the lane, not to its start: 100 - 70 = 30 m. The
    // extra 0.01 leaves room for rounding in the displayed text.
    EXPECT_NEAR(editor->distanceEdit()->text().toDouble(), 30, metres(pixelTolerance()) + 0.01);
    EXPECT_EQ(editor->lengthEdit()->text(), QStringLiteral("6"));
    editor->findChild<QToolButton*>(QStringLiteral("btnStraightLeftRight"))->click();
    EXPECT_EQ(editor->typeEdit()->text(), QStringLiteral("左直右"));
    editor->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    ASSERT_EQ(gpScene->mlGGuideArrow.size(), arrows + 1);
    GGuideArrow* arrow = gpScene->mlGGuideArrow.last();
    // The chosen button decides the stored type: this one gives 5, the left and right button
    // further down gives 6.
    EXPECT_EQ(arrow->guideArrow()->arrowType, 5);
    EXPECT_EQ(arrow->gLane()->gLink(), link);
    ASSERT_EQ(gpScene->mlOneOper.size(), steps + 1);
    EXPECT_EQ(gpScene->mlOneOper.last()->mlModifiedItem.first()->miOperType, int(ModifiedItem::Added));

    // Editing it through the view's request: one undo step holding the former values.
    wintest::editFromView(mWindow->view(), arrow);
    editor->findChild<QToolButton*>(QStringLiteral("btnLeftRight"))->click();
    editor->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    EXPECT_EQ(arrow->guideArrow()->arrowType, 6);
    // Undoing the edit brings back type 5 and keeps the arrow; the step before it, which added the
    // arrow, remains.
    mWindow->form().actionOperBack->trigger();
    EXPECT_EQ(arrow->guideArrow()->arrowType, 5);
}

// Labels of another language are longer: the window and the type buttons widen for them.
TEST_F(MapToolsArrowTest, AnotherInterfaceLanguageWidensTheArrowWindowAndItsButtons)
{
    struct Case
    {
        const char* language; // null: no value
        int width;
        int straightWidth; // the buttons whose labels say straight on, and left turn with U-turn
        int turnWidth;     // the plain turns
    };
    const Case cases[] = {{"en_US", 800, 130, 100}, {"zh_CN", 571, 0, 0}, {nullptr, 571, 0, 0}};
    const double scaling = gScreenScaling;
    // Fixed at 1 so that the expected widths are plain pixels on any screen. The value is global
    // and is put back after the loop for the tests that follow.
    gScreenScaling = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language ? c.language : "none");
        // Set before the editor is built, as the widths are checked right after construction; each
        // case therefore makes an editor of its own. A minimum width of 0 is Qt's default, meaning
        // the buttons were left alone.
        kovatest::setInterfaceLanguage(c.language);
        GuideArrowEditor editor(nullptr);
        EXPECT_EQ(editor.width(), c.width);
        for (const char* name : {"btnStraight", "btnStraightLeft", "btnStraightRight", "btnStraightLeftRight",
                                 "btnStraightUturn", "btnLeftUturn"})
            EXPECT_EQ(editor.findChild<QToolButton*>(QLatin1String(name))->minimumWidth(), c.straightWidth) << name;
        for (const char* name : {"btnLeft", "btnRight", "btnLeftRight", "btnUturn"})
            EXPECT_EQ(editor.findChild<QToolButton*>(QLatin1String(name))->minimumWidth(), c.turnWidth) << name;
    }
    gScreenScaling = scaling;
}

} // namespace

namespace {

// --- Bus lines ---

TEST_F(MapToolsTest, BusLineToolStartsALineAndExtendsItAlongTheShortestPath)
{
    GLink* link = lonelyLink(300, 1);
    ASSERT_NE(link, nullptr);
    GMapToolCutLink cutter;
    ASSERT_TRUE(cutter.cutLink(link, link->getPointList().first() + QPointF(150 / gNet.config()->scale, 0)));
    GLink* second = gpScene->mlGLink.last();
    ASSERT_NE(gpGMapToolEditBusLine, nullptr);
    useTool(mWindow->form().actionBusLine);
    ASSERT_EQ(view()->mapTool(), gpGMapToolEditBusLine);
    int emitted = 0;
    QObject::connect(gpGMapToolEditBusLine, &GMapToolEditBusLine::signalNewBusLine,
                     [&emitted](GBusLine*) { ++emitted; });
    const int lines = gpScene->mlGBusLine.size();
    const int steps = gpScene->mlOneOper.size();
    // Both clicks lie 40 m in from the outer ends of the pair, well inside links of about 135 m,
    // so neither hits the connector in the gap.
    const QPointF onFirst = link->getPointList().first() + QPointF(40 / gNet.config()->scale, 0);
    const QPointF onSecond = second->getPointList().last() - QPointF(40 / gNet.config()->scale, 0);
    rightDrag(onFirst, onFirst);
    ASSERT_EQ(gpScene->mlGBusLine.size(), lines + 1);
    GBusLine* line = gpScene->mlGBusLine.last();
    // The first click on a link starts a line that holds just this link; the second click extends
    // the same line, as the tool keeps working on it.
    EXPECT_EQ(line->record()->mlLink, QList<Link*>{link->mpLink});
    rightDrag(onSecond, onSecond);
    EXPECT_EQ(line->record()->mlLink, (QList<Link*>{link->mpLink, second->mpLink}));
    // A link already on the line changes nothing.
    rightDrag(onFirst, onFirst);
    EXPECT_EQ(line->record()->mlLink.size(), 2);
    // The signal comes for each of the three clicks, including the one that changed nothing, while
    // only the two real changes record an undo step. A listener cannot take the signal as proof of
    // a change.
    EXPECT_EQ(emitted, 3);
    ASSERT_EQ(gpScene->mlOneOper.size(), steps + 2);
    // The first step added the line and the second modified it, so undo can take back the
    // extension alone.
    EXPECT_EQ(gpScene->mlOneOper.at(steps)->mlModifiedItem.first()->miOperType, int(ModifiedItem::Added));
    EXPECT_EQ(gpScene->mlOneOper.at(steps + 1)->mlModifiedItem.first()->miOperType, int(ModifiedItem::Modified));
}

} // namespace

namespace {

// --- Link, connector and vertex drawing ---

TEST_F(MapToolsTest, LinkToolOpensTheLinkWindowForLinesLongerThanOneMetre)
{
    useTool(mWindow->form().actionCreateGLink);
    struct Case
    {
        double scale;
        double pixels;
        bool opens;
    };
    // The length in metres decides, not the length on the scene: 50 units open the window at scale
    // 0.1 (5 m) but not at 0.01 (0.5 m). At scale 1, 0.8 m is too short and 3 m is enough.
    const Case cases[] = {{0.1, 50, true}, {0.01, 50, false}, {1, 0.8, false}, {1, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale * c.pixels);
        gNet.config()->scale = c.scale;
        gpLinkEditor->hide();
        const QPointF from(0, -6000);
        view()->centerOn(from);
        // Far enough zoomed in for sub-metre drags to be made at all.
        view()->resetTransform();
        // At a zoom of 20 one viewport pixel is 0.05 scene units, so a drag of 0.8 units still
        // covers 16 pixels and is not lost in rounding.
        view()->scale(20, 20);
        rightDrag(from, from + QPointF(c.pixels, 0));
        EXPECT_EQ(gpLinkEditor->isVisible(), c.opens);
    }
    gpLinkEditor->hide();
}

// The cut leaves a connector from the first link to the second. Drawing that direction again
// raises the box and opens no window; drawing from the second back to the first is a new
// connection and opens it.
TEST_F(MapToolsTest, ConnectorToolWarnsOnlyForAConnectorInTheSameDirection)
{
    GLink* first = lonelyLink(300, 1);
    ASSERT_NE(first, nullptr);
    GMapToolCutLink cutter;
    ASSERT_TRUE(cutter.cutLink(first, first->getPointList().first() + QPointF(150 / gNet.config()->scale, 0)));
    GLink* second = gpScene->mlGLink.last();
    useTool(mWindow->form().actionCreateConnector);
    auto* tool = dynamic_cast<GMapToolAddConnector*>(view()->mapTool());
    ASSERT_NE(tool, nullptr);
    const double s = gNet.config()->scale;
    const QPointF onFirst = first->getPointList().first() + QPointF(40 / s, 0);
    const QPointF onSecond = second->getPointList().last() - QPointF(40 / s, 0);
    mDialogs.mlAsked.clear();
    rightDrag(onFirst, onSecond);
    EXPECT_EQ(mDialogs.mlAsked, QStringList{QStringLiteral("提示信息|连接段已存在")});
    EXPECT_FALSE(tool->connectorEditor()->isVisible());
    rightDrag(onFirst, onFirst + QPointF(5 / s, 0)); // the same link: nothing
    EXPECT_FALSE(tool->connectorEditor()->isVisible());
    mDialogs.mlAsked.clear();
    rightDrag(onSecond, onFirst);
    EXPECT_TRUE(mDialogs.mlAsked.isEmpty());
    EXPECT_TRUE(tool->connectorEditor()->isVisible());
    tool->connectorEditor()->hide();
}

// A link drawn with the link tool, one made by the network builder, and one whose lanes were
// given point lists of their own shape: the first two take a vertex (their stored lines are the
// ones they compute and write back), the third is refused so that its lane shapes stay.
TEST_F(MapToolsTest, VertexToolInsertsAVertexIntoDrawnAndBuiltLinksAsOneUndoStep)
{
    enum class Made { LinkTool, LinkToolReopened, Builder, OwnLaneShapes };
    struct Case
    {
        const char* what;
        Made made;
        bool takesVertex;
    };
    const Case cases[] = {{"drawn with the link tool", Made::LinkTool, true},
                          {"drawn, saved and reopened", Made::LinkToolReopened, true},
                          {"made by the network builder", Made::Builder, true},
                          {"lanes with shapes of their own", Made::OwnLaneShapes, false}};
    const double s = gNet.config()->scale;
    double y = -3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case draws its link 100 m further away, so a click can only hit the link of its own
        // case.
        y -= 100;
        const QPointF start(0, y / s);
        const QPointF end(200 / s, y / s);
        GLink* link = nullptr;
        if (c.made == Made::LinkTool || c.made == Made::LinkToolReopened) {
            useTool(mWindow->form().actionCreateGLink);
            rightDrag(start, end);
            ASSERT_TRUE(gpLinkEditor->isVisible());
            gpLinkEditor->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
            link = gpScene->mlGLink.last();
            if (c.made == Made::LinkToolReopened) {
                // The reopen replaces all items, so the link is remembered by id and looked up
                // again.
                const long id = link->id();
                mWindow->netFiles().doSaveNetData();
                ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
                link = gpScene->findGLinkByLinkID(id);
            }
        } else {
            // Heights 0 and 10 from the builder: its stored lines carry them too.
            link = GLink::iToGLink(gpKovaInterface->netInterface()->createLink3D(
                {QVector3D(float(start.x()), float(start.y()), 0), QVector3D(float(end.x()), float(end.y()), 10)}, 1));
            if (link && c.made == Made::OwnLaneShapes) {
                // As a file built elsewhere holds it: the lane's centre line 1 m off the one the
                // link computes.
                QList<QVector3D> shifted;
                for (const QVector3D& p : link->mlGLane.first()->centerBreakPoint3Ds())
                    shifted.append(p + QVector3D(0, float(-1 / s), 0));
                // Stored in the lane's record, this line no longer agrees with the one the link
                // computes, and that disagreement is what makes the tool refuse the vertex.
                link->mlGLane.first()->laneRecord()->centerLinePointsJson = PointColumns::fromPoints(shifted);
            }
        }
        ASSERT_NE(link, nullptr);
        if (c.made == Made::Builder || c.made == Made::OwnLaneShapes)
            ASSERT_TRUE(link->isWithLanePoints()) << "a built link carries its lane lines";
        // Noted before the insertion, because the tool has to leave this as it was: a link without
        // stored lines must not gain any, and one with them must not lose them.
        const bool carried = link->isWithLanePoints();
        link->mpLink->mlVertex.first()->z = 0;
        link->mpLink->mlVertex.last()->z = 10;
        link->mpLink->mbAutoZ = false; // heights as set, not spread along the link
        const int vertices = link->mpLink->mlVertex.size();
        const int steps = gpScene->mlOneOper.size();
        mDialogs.mlAsked.clear();
        useTool(mWindow->form().actionAddVertex);
        const QPointF at = link->getPointList().first() + QPointF(20 / s, 0);
        rightDrag(at, at);
        if (!c.takesVertex) {
            EXPECT_EQ(mDialogs.mlAsked, QStringList{QStringLiteral("错误信息|非手动创建路段不能插入断点")});
            EXPECT_EQ(link->mpLink->mlVertex.size(), vertices);
            EXPECT_EQ(gpScene->mlOneOper.size(), steps);
            continue;
        }
        EXPECT_TRUE(mDialogs.mlAsked.isEmpty()) << mDialogs.mlAsked.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(link->mpLink->mlVertex.size(), vertices + 1);
        // The new height is the plain mean of its neighbours, (0 + 10) / 2 = 5, not a value by
        // distance: 20 m along 200 m would give 1.
        EXPECT_DOUBLE_EQ(link->mpLink->mlVertex.at(1)->z, 5) << "the mean of the two vertices around it";
        EXPECT_NEAR(link->mpLink->mlVertex.at(1)->x, at.x(), pixelTolerance());
        // The record's vertices and the scene's vertex items are two separate lists, which have to
        // grow together here and shrink together on undo.
        EXPECT_EQ(link->mlGVertex.size(), vertices + 1);
        EXPECT_EQ(link->isWithLanePoints(), carried) << "lines carried are written back for the new vertices";
        ASSERT_EQ(gpScene->mlOneOper.size(), steps + 1);
        EXPECT_EQ(gpScene->mlOneOper.last()->msName, QStringLiteral("插入断点！"));
        mWindow->form().actionOperBack->trigger();
        EXPECT_EQ(link->mpLink->mlVertex.size(), vertices);
        EXPECT_EQ(link->mlGVertex.size(), vertices);
    }
}

} // namespace

namespace {

// --- A session of tools, saved and reopened ---

TEST_F(MapToolsRouteTest, SessionOfToolsSurvivesSaveAndReopen)
{
    GLink* from = nullptr;
    GLink* to = nullptr;
    ASSERT_TRUE(pickLinkPair(from, to));
    DecisionPointEditor* editor = mWindow->decisionPointEditor();
    editor->openWindow(
        gGeometryTools.getNearestProofFromPointToGVertexes(from->getPointList().first(), from->mlGVertex), from);
    QTest::keyClick(editor, Qt::Key_Return);
    GDecisionPoint* point = gpScene->mlGDecisionPoint.last();
    // A tool of its own, not the view's current one: createRoute() gets both the point and the
    // target as arguments, so no tool has to be active.
    GMapToolAddRouting routeTool;
    ASSERT_NE(routeTool.createRoute(point, to), nullptr);
    useTool(mWindow->form().actionBusLine);
    const QPointF onTo = to->getPointList().last() - QPointF(40 / gNet.config()->scale, 0);
    rightDrag(onTo, onTo);
    useTool(mWindow->form().actionGudeArrowEditor);
    // 60 m along a link of about 135 m keeps clear of the 9 m limit at both lane ends, so the
    // arrow window opens.
    const QPointF onFrom = from->getPointList().first() + QPointF(60 / gNet.config()->scale, 0);
    rightDrag(onFrom, onFrom);
    ASSERT_TRUE(mWindow->guideArrowEditor()->isVisible());
    mWindow->guideArrowEditor()->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();

    const long pointId = point->id();
    const long fromId = from->id();
    mWindow->netFiles().doSaveNetData();
    // The save time and the view's centre are left out of the comparison. (Decision points used
    // to move in their last digits at every reopening.)
    const QStringList skip{QStringLiteral("IDGenerater"), QStringLiteral("Logger"), QStringLiteral("Configuration"),
                           QStringLiteral("NetDisplayConfig")};
    const QStringList saved = recorddump::dumpDatabaseFile(mPath, skip);
    // Makes sure the route share and the arrow really reached the file. Had they been lost on
    // saving, both dumps would lack them and still agree.
    EXPECT_TRUE(saved.filter(QStringLiteral("RoutingFLowRatio|")).size() >= 1);
    EXPECT_TRUE(saved.filter(QStringLiteral("GuideArrow|")).size() >= 1);
    // A full round trip: the file is opened, saved again without edits and compared with the first
    // save, so anything changed by loading or by writing shows as a differing row.
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
    mWindow->netFiles().doSaveNetData();
    recorddump::expectSameDump(saved, recorddump::dumpDatabaseFile(mPath, skip), QStringLiteral("reopened and saved"));
    GDecisionPoint* reopened = gpScene->findGDecisionPointByID(pointId);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->mpGLink->id(), fromId);
    EXPECT_EQ(reopened->mlGRouting.size(), 1);
}

} // namespace

namespace {

// The decision point marker is three times larger (12 m) while a tool that works on decision
// points or routes is the view's tool.
TEST_F(MapToolsTest, DecisionPointMarkerGrowsWithTheRouteTools)
{
    ASSERT_FALSE(gpScene->mlGDecisionPoint.isEmpty());
    GDecisionPoint* point = gpScene->mlGDecisionPoint.first();
    // With no tool active the marker has its plain size, the base for the ratios below.
    mWindow->nullGMapTool();
    // Width plus height of the bounding box grows in proportion to the marker, so a marker three
    // times as large gives three times this sum.
    const double plain = point->polygon().boundingRect().width() + point->polygon().boundingRect().height();
    ASSERT_GT(plain, 0);
    for (QAction* action :
         {mWindow->form().actionNewDeciPoint, mWindow->form().actionNewRoute, mWindow->form().actionDeleteRoute}) {
        SCOPED_TRACE(action->objectName().toStdString());
        useTool(action);
        const QRectF box = point->polygon().boundingRect();
        EXPECT_NEAR((box.width() + box.height()) / plain, 3, 1e-6);
    }
    // The measuring tool does not work on decision points, so switching to it must bring the
    // marker back to its plain size.
    useTool(mWindow->form().actionCalcDistance);
    const QRectF box = point->polygon().boundingRect();
    EXPECT_NEAR(box.width() + box.height(), plain, 1e-6);
}

} // namespace
