// The junction model's GUI along the user's path: the tool bar, menus and switch as the registry
// builds them, and a junction drawn with the area tool (synthesized right-button events) over the
// crossroads, confirmed in the junction dialog, stored, reopened with the same turns; the
// dialog's refusals and the tool's take-back of a junction it could not store.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>

#include "GMapToolEditJunctionArea.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "IKovaModel.h"
#include "IModelSimu.h"
#include "JunctionCrossroadsFixture.h"
#include "JunctionEditor.h"
#include "JunctionFakeGui.h"
#include "JunctionModelGui.h"
#include "JunctionTurnDirectionTable.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaScriptedDialogs.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "ModelManager.h"
#include "SimulateConfiguration.h"

namespace junctiontest {
namespace {

// Runs the junction GUI end to end against fake surroundings. One fixture installs a host and a
// fresh model manager, so the registry fills the host's net menu and the tests read tool bar,
// menus and config back. The other puts a view over the crossroads scene, hands mouse events
// straight to the area tool and follows a junction from the tool through its dialog into
// gmJunctions and the Junction table. Both work through program-wide pointers, so SetUp must
// install them before the objects that rely on them and TearDown must take them back afterwards.
class FakeHost : public KovaInterface
{
public:
    GuiInterface* guiInterface() override { return &mGui; }
    QJsonObject config() override { return mConfig; }
    FakeGui mGui;
    QJsonObject mConfig;
};

// Flattens a menu to one text per entry, a separator becoming "|", so that a test can check
// positions as well as names. A submenu shows under its menu's title.
QStringList titles(QMenu& menu)
{
    QStringList list;
    for (QAction* action : menu.actions())
        list << (action->isSeparator() ? QStringLiteral("|")
                 : action->menu()      ? action->menu()->title()
                                       : action->text());
    return list;
}

class JunctionModelGuiTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mSavedActive = kovatest::runSettings().modelsActived;
        // Two active models, so that switching the junction model off leaves a set that is not
        // empty to compare the stored config with.
        kovatest::runSettings().modelsActived = {QStringLiteral("parkingGarage"), QStringLiteral("junctionModel")};
        // Seeds the menu with open, separator, close: entries put at the end or behind the
        // separator would then be told apart from entries put in front of it.
        mHost.mGui.mNet.addAction(QStringLiteral("open"));
        mHost.mGui.mNet.addSeparator();
        mHost.mGui.mNet.addAction(QStringLiteral("close"));
        mPrevious = gpKovaInterface;
        // The host must be in place before addModels, because the menus it is to fill belong to
        // this host. If an ASSERT below fails, the test body is skipped but TearDown still runs
        // and undoes this.
        gpKovaInterface = &mHost;
        gpModelManager = new ModelManager();
        gpModelManager->addModels();
        mModel = gpModelManager->findModel(ModelTypes::junctionModel);
        ASSERT_TRUE(mModel);
        mGui = dynamic_cast<JunctionModelGui*>(mModel->modelGui());
        ASSERT_TRUE(mGui);
    }
    void TearDown() override
    {
        // Undone in reverse: the manager goes while its host is still installed, and only then
        // does the earlier host return. The pointers must not outlive this, as mHost dies with the
        // fixture.
        delete gpModelManager;
        gpModelManager = nullptr;
        gpKovaInterface = mPrevious;
        kovatest::runSettings().modelsActived = mSavedActive;
    }
    // Finds a tool bar action by object name, which does not depend on the displayed text. Gives
    // null for an unknown name, and the callers dereference the result at once.
    QAction* action(const char* name) const
    {
        for (QAction* a : mGui->toolBar()->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }

    FakeHost mHost;
    KovaInterface* mPrevious = nullptr;
    QSet<QString> mSavedActive;
    // Borrowed from the manager, as mGui is from the model: neither is deleted here, and neither
    // may be used once TearDown has deleted the manager.
    IKovaModel* mModel = nullptr;
    JunctionModelGui* mGui = nullptr;
};

// The parts share one model and build on each other: the switch must be on again before the run
// part, which expects the actions to be enabled at its end.
TEST_F(JunctionModelGuiTest, ToolBarMenusSwitchAndRunEnabling)
{
    QStringList names;
    for (QAction* a : mGui->toolBar()->actions())
        names << a->objectName();
    EXPECT_EQ(names, (QStringList{"JunctionToolBar", "BuildPathConfig", "BuildPathFlowConfig",
                                  "JunctionEvaluationConfig", "JunctionLineConfig", "JunctionBarConfig",
                                  "JunctionHeatMap", "JunctionChart", "JunctionEvaluationResultEditor"}));
    EXPECT_EQ(mGui->toolBar()->windowTitle(), QStringLiteral("节点"));
    EXPECT_EQ(action("JunctionToolBar")->text(), QStringLiteral("定义交叉口节点"));
    EXPECT_FALSE(action("JunctionLineConfig")->icon().isNull());
    EXPECT_TRUE(action("BuildPathConfig")->icon().isNull());
    // The two junction menus stand last in front of the first separator.
    const QStringList net = titles(mHost.mGui.mNet);
    // With exactly two entries added after "open", the separator moves from index 1 to 3, and
    // mid(1, 2) picks those two.
    const int separator = net.indexOf(QStringLiteral("|"));
    // Also stops the test when no separator is found: indexOf then gives -1, and mid would be
    // asked for a negative position.
    ASSERT_GE(separator, 2);
    EXPECT_EQ(net.mid(separator - 2, 2), (QStringList{"编辑交叉口节点", "交叉口节点评价"}));
    EXPECT_EQ(mGui->editMenu()->actions().size(), 3);
    EXPECT_EQ(mGui->evaluationMenu()->actions().size(), 6);

    // The switch follows the active set; off, the tool bar and the edit menu are off too.
    ASSERT_TRUE(mGui->switchEntry());
    EXPECT_TRUE(mGui->switchEntry()->isChecked());
    mGui->switchEntry()->setChecked(false);
    EXPECT_FALSE(mGui->toolBar()->isEnabled());
    EXPECT_FALSE(mGui->editMenu()->isEnabled());
    // A model that is switched off is no longer found, yet it still exists: mGui stays usable, and
    // the same pointer is found again once the switch is back on.
    EXPECT_FALSE(gpModelManager->findModel(ModelTypes::junctionModel));
    EXPECT_EQ(ModelManager::readConfig().value(QStringLiteral("__models_actived")).toString(),
              QStringLiteral("parkingGarage"));
    mGui->switchEntry()->setChecked(true);
    EXPECT_TRUE(mGui->toolBar()->isEnabled());
    EXPECT_TRUE(mGui->editMenu()->isEnabled());
    EXPECT_EQ(gpModelManager->findModel(ModelTypes::junctionModel), mModel);
    // The active set is a QSet, which has no fixed order, so this exact text also requires the
    // names to be written in sorted order.
    EXPECT_EQ(ModelManager::readConfig().value(QStringLiteral("__models_actived")).toString(),
              QStringLiteral("junctionModel, parkingGarage"));

    // A run disables every action but the live charts, and its end enables them again.
    bool keepOn = true;
    mModel->modelSimu()->beforeStart(keepOn);
    EXPECT_TRUE(keepOn);
    // Comparing with the name test checks both directions at once: JunctionChart must be enabled
    // and the others must not be.
    for (QAction* a : mGui->toolBar()->actions())
        EXPECT_EQ(a->isEnabled(), a->objectName() == QLatin1String("JunctionChart")) << a->objectName().toStdString();
    mModel->modelSimu()->afterStop();
    for (QAction* a : mGui->toolBar()->actions())
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();

    // Hiding the tool bar is remembered.
    mHost.mGui.mWindow.show();
    mGui->toolBar()->setVisible(false);
    // The default is true, so a key that was never written would read as true and fail here; only
    // a stored false passes.
    EXPECT_FALSE(ModelManager::readConfig().value(QStringLiteral("__showtoolbar_junction")).toBool(true));
}

// The area tool over the crossroads in a view, with its action checked and the dialog service
// scripted.
class JunctionAreaTool : public JunctionCrossroadsFixture
{
protected:
    // The base comes first because it provides the scene the view shows. The dialog service is
    // replaced before any dialog can open, so that message boxes are recorded and not waited for,
    // and gpView is set before the tool is made.
    void SetUp() override
    {
        JunctionCrossroadsFixture::SetUp();
        KovaDialogService::setInstance(&mDialogs);
        mView = std::make_unique<GraphicsView>(nullptr);
        mView->setScene(gpScene->scene());
        mView->resize(400, 300);
        mView->centerOn(kCentre, kCentre);
        gpView = mView.get();
        mTool = std::make_unique<GMapToolEditJunctionArea>(true);
        mAction.setCheckable(true);
        // The checked action is what switches the tool on; with it unchecked, the same drag makes
        // no junction.
        mAction.setChecked(true);
        mTool->setAction(&mAction);
    }
    // The tool goes first, while view and scene still exist, and gpView is cleared before its view
    // is destroyed. The dialog service is reset here because mDialogs dies with the fixture.
    void TearDown() override
    {
        mTool.reset();
        gpView = nullptr;
        mView.reset();
        KovaDialogService::setInstance(nullptr);
        JunctionCrossroadsFixture::TearDown();
    }
    // Calls the tool's handlers directly, so the view need not be shown or have focus. Any type
    // other than press and move is treated as a release. mapFromScene yields whole pixels, so
    // tests comparing corners exactly need points that survive the rounding.
    void mouse(QEvent::Type type, QPointF scenePoint, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPointF at = mView->mapFromScene(scenePoint);
        QMouseEvent event(type, at, button, buttons, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress)
            mTool->mousePressEvent(&event);
        else if (type == QEvent::MouseMove)
            mTool->mouseMoveEvent(&event);
        else
            mTool->mouseReleaseEvent(&event);
    }
    // A right-button drag from one scene point to another.
    void drag(QPointF from, QPointF to)
    {
        // The button arguments follow Qt: a move names no button of its own but lists the held
        // one, and a release names the button that is no longer held.
        mouse(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::RightButton);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
    }
    JunctionEditor* editor() { return mTool->editor(); }
    // The click is handled before it returns, so a test can check the outcome on the next line.
    void clickOk() { editor()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }
    // Puts id and direction name in one text, such as "1 东北左转", so that comparing two lists covers
    // ids, names and their order.
    QStringList turnNames(GJunction* junction)
    {
        QStringList names;
        for (const auto& turn : junction->junctionData->mTurnConnectors)
            names << QStringLiteral("%1 %2").arg(turn->nTurnningID).arg(turn->strDirectionName);
        return names;
    }

    KovaScriptedDialogs mDialogs;
    std::unique_ptr<GraphicsView> mView;
    std::unique_ptr<GMapToolEditJunctionArea> mTool;
    QAction mAction;
};

TEST_F(JunctionAreaTool, DrawnJunctionIsConfirmedStoredAndReopenedWithTheSameTurns)
{
    // Drawn from bottom-right to top-left: the corners are normalised.
    drag(QPointF(kCentre + 20, kCentre + 20), QPointF(kCentre - 20, kCentre - 20));
    // Kept to show later that the very object drawn is the one registered, once the tool has let
    // go of it.
    GJunction* junction = mTool->junction();
    ASSERT_TRUE(junction);
    EXPECT_EQ(junction->mFromPoint, QPointF(kCentre - 20, kCentre - 20));
    EXPECT_EQ(junction->mToPoint, QPointF(kCentre + 20, kCentre + 20));
    ASSERT_TRUE(editor()->isVisible());
    // The suggested name is the id the junction gets, 1 for the first one.
    EXPECT_EQ(editor()->findChild<QLineEdit*>(QStringLiteral("lineEditName"))->text(), QStringLiteral("1"));
    EXPECT_EQ(editor()->objectModel()->rowCount(), 8 + 12) << "eight links and twelve connectors";
    // Fatal, because the edits below address row 0; there is one turn for each of the twelve
    // connectors.
    ASSERT_EQ(editor()->turnModel()->rowCount(), 12);

    // The user renames the junction and re-types the first turn.
    editor()->findChild<QLineEdit*>(QStringLiteral("lineEditName"))->setText(QStringLiteral("Centre"));
    // Columns 4 and 5 hold the two halves of the direction name: "东北" and "左转" are stored joined
    // as "东北左转".
    editor()->turnModel()->setData(editor()->turnModel()->index(0, 4), QStringLiteral("东北"));
    editor()->turnModel()->setData(editor()->turnModel()->index(0, 5), QStringLiteral("左转"));
    clickOk();
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_FALSE(mTool->junction());
    ASSERT_EQ(gmJunctions.value(1), junction);
    EXPECT_EQ(junction->junctionData->name, QStringLiteral("Centre"));
    EXPECT_EQ(junction->junctionData->mTurnConnectors.first()->strDirectionName, QStringLiteral("东北左转"));
    EXPECT_FALSE(junction->junctionData->mConflictPoints.isEmpty()) << "conflict points built on insert";
    EXPECT_EQ(rowCount(QStringLiteral("Junction")), 1);
    // Copied as text before the reload, so the comparison does not need the old junction object,
    // which is not touched after afterLoadNet.
    const QStringList turns = turnNames(junction);

    // Reopened: the same junction and turns.
    mNet->afterLoadNet();
    // Still one: the reload must not put a second copy beside the junction already registered.
    ASSERT_EQ(gmJunctions.size(), 1);
    EXPECT_EQ(gmJunctions.first()->junctionData->name, QStringLiteral("Centre"));
    EXPECT_EQ(turnNames(gmJunctions.first()), turns);
}

TEST_F(JunctionAreaTool, ClicksAndEmptyRectanglesMakeNoJunctionAndARunBlocksTheTool)
{
    mouse(QEvent::MouseButtonPress, QPointF(kCentre, kCentre), Qt::RightButton, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, QPointF(kCentre, kCentre), Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(mTool->junction()) << "a click without a drag";
    // A real drag of 100 by 100, but far from the roads, so it is the missing links that refuse it
    // and not its size.
    drag(QPointF(-900, -900), QPointF(-800, -800));
    EXPECT_FALSE(mTool->junction()) << "a rectangle without links";
    EXPECT_FALSE(editor()->isVisible());
    mAction.setChecked(false);
    // The same rectangle gives a junction in the other tests, so only the unchecked action can be
    // the cause here.
    drag(QPointF(kCentre - 20, kCentre - 20), QPointF(kCentre + 20, kCentre + 20));
    EXPECT_FALSE(mTool->junction()) << "the tool's action is off";
    // Each comparison adds 0 or 1. The tool's preview item has the junction type too and may stay
    // in the scene, so it is left out of the count.
    int junctionItems = 0;
    for (QGraphicsItem* item : gpScene->items())
        junctionItems += item->type() == GJunction::Type && item != gpJunctionPreviewItem;
    EXPECT_EQ(junctionItems, 0);
}

TEST_F(JunctionAreaTool, CancelDiscardsANewJunctionAndADuplicateNameIsRefused)
{
    drag(QPointF(kCentre - 20, kCentre - 20), QPointF(kCentre + 20, kCentre + 20));
    ASSERT_TRUE(mTool->junction());
    editor()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(mTool->junction());
    EXPECT_TRUE(gmJunctions.isEmpty());

    drag(QPointF(kCentre - 20, kCentre - 20), QPointF(kCentre + 20, kCentre + 20));
    clickOk();
    ASSERT_EQ(gmJunctions.size(), 1);
    // Renamed in memory only, while the stored row keeps the old name: the refusal below therefore
    // has to come from comparing with the live junctions.
    gmJunctions.first()->junctionData->name = QStringLiteral("Taken");
    drag(QPointF(kCentre - 25, kCentre - 25), QPointF(kCentre + 25, kCentre + 25));
    ASSERT_TRUE(mTool->junction());
    editor()->findChild<QLineEdit*>(QStringLiteral("lineEditName"))->setText(QStringLiteral("Taken"));
    // Emptied so that the count of one below covers this refusal alone.
    mDialogs.clear();
    // Return in the dialog is OK.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(editor(), &enter);
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().title, QStringLiteral("警告"));
    EXPECT_EQ(mDialogs.asked().first().text, QStringLiteral("交叉口名称不能重复！"));
    EXPECT_TRUE(editor()->isVisible()) << "the dialog stays open";
    EXPECT_EQ(gmJunctions.size(), 1);
    // Goes on in the dialog that was refused, which shows that the drawn junction survives a
    // refusal and can still be accepted.
    editor()->findChild<QLineEdit*>(QStringLiteral("lineEditName"))->setText(QString());
    clickOk();
    ASSERT_EQ(gmJunctions.size(), 2);
    // The map is ordered by id, so its last entry is the junction just added.
    EXPECT_EQ(gmJunctions.last()->junctionData->name, QString::number(gmJunctions.lastKey()))
        << "an empty name becomes the id";
}

TEST_F(JunctionAreaTool, AJunctionThatCannotBeStoredIsTakenBackAndReported)
{
    // A stored row with the id the new junction gets: its insert fails.
    QSqlQuery query(gDB);
    ASSERT_TRUE(query.exec(QStringLiteral("create table if not exists Junction (JunctionID BIGINT PRIMARY KEY, "
                                          "name TEXT, otherAttrsJson TEXT)")));
    // The first junction drawn gets id 1, so this row makes its insert break the primary key. The
    // table is created above only if it is not there yet.
    ASSERT_TRUE(query.exec(QStringLiteral("insert into Junction values (1, 'old', '{}')")));
    drag(QPointF(kCentre - 20, kCentre - 20), QPointF(kCentre + 20, kCentre + 20));
    ASSERT_TRUE(mTool->junction());
    mDialogs.clear();
    clickOk();
    EXPECT_TRUE(gmJunctions.isEmpty());
    // Unlike a refused name, a failed insert ends the edit: the junction leaves the map, the tool
    // and the scene, and the dialog closes.
    EXPECT_FALSE(mTool->junction());
    EXPECT_FALSE(editor()->isVisible());
    ASSERT_EQ(mDialogs.asked().size(), 1);
    // Only the beginning is fixed; the text that follows it is printed if the check fails.
    EXPECT_TRUE(mDialogs.asked().first().text.startsWith(QStringLiteral("创建交叉口 1 失败")))
        << mDialogs.asked().first().text.toStdString();
    for (QGraphicsItem* item : gpScene->items())
        EXPECT_TRUE(item->type() != GJunction::Type || item == gpJunctionPreviewItem) << "the drawing is gone";
}

TEST_F(JunctionAreaTool, RemovingALinkInTheDialogRemovesItsTurnsAndRewritesTheRow)
{
    drag(QPointF(kCentre - 20, kCentre - 20), QPointF(kCentre + 20, kCentre + 20));
    clickOk();
    GJunction* junction = gmJunctions.value(1);
    ASSERT_TRUE(junction);
    // Opened again by a double click on the selected junction.
    junction->setFlag(QGraphicsItem::ItemIsSelectable, true);
    // Qt ignores setSelected on an item that is not selectable, so the flag has to be set first.
    junction->setSelected(true);
    // The event carries the origin as its position, so the junction to open is found by its
    // selection and not by the point clicked.
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    mTool->mouseDoubleClickEvent(&click);
    ASSERT_TRUE(editor()->isVisible());
    auto* objects = editor()->findChild<QTableView*>(QStringLiteral("tvRoad"));
    // The table lists links and connectors together, with the kind in column 0 and the id in
    // column 1. The search stops at the first link; -1 means none was found.
    int linkRow = -1;
    for (int row = 0; row < editor()->objectModel()->rowCount() && linkRow < 0; ++row)
        if (editor()->objectModel()->item(row, 0)->text() == QStringLiteral("路段"))
            linkRow = row;
    ASSERT_GE(linkRow, 0);
    // Read before the deletion, since the row is the source of the id that the later checks look
    // for.
    const int linkId = editor()->objectModel()->item(linkRow, 1)->text().toInt();
    objects->selectRow(linkRow);
    editor()->findChild<QPushButton*>(QStringLiteral("btnDeleteRoad"))->click();
    clickOk();
    for (const auto& turn : junction->junctionData->mTurnConnectors)
        for (GLink* link : turn->vecLinks)
            EXPECT_NE(link->id(), linkId);
    // No exact number, because the turns lost depend on which link happens to stand first in the
    // table.
    EXPECT_LT(junction->junctionData->mTurnConnectors.size(), 12);
    EXPECT_FALSE(junction->junctionData->hLinks.contains(linkId));

    // Loads the net again, so the last check sees what was written to the table and not the object
    // edited in memory.
    mNet->afterLoadNet();
    ASSERT_EQ(gmJunctions.size(), 1);
    EXPECT_FALSE(gmJunctions.first()->junctionData->hLinks.contains(linkId)) << "the stored row lost the link";
}

} // namespace
} // namespace junctiontest
