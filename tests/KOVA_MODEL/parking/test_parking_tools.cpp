// The parking map tools over the parking street in a view, driven by
// synthesized mouse events and a recording dialog service: right releases place
// decision points (through the naming dialog) and add or remove routes; left
// releases do nothing; refusals are one box each.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>

#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include "GeometryTools.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "IKovaModel.h"
#include "ILane.h"
#include "IModelSimu.h"
#include "KovaButtonBoxCheck.h"
#include "KovaGlobals.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "ModelManager.h"
#include "OneOper.h"
#include "ParkingGarageModelGui.h"
#include "ParkingGarageTimeDisWin.h"
#include "ParkingMapTools.h"
#include "ParkingStreetFixture.h"
#include "SimulateConfiguration.h"
#include "TollDbFixture.h"

namespace parking_tools_test {

// Runs the tools against a real view and scene without the main window. Two globals are replaced
// for each test, the dialog service and gpView, and TearDown has to undo both because they point
// at members of this object.
class ParkingToolsTest : public parkingtest::ParkingStreetFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the view below takes its scene from gpScene.
        ParkingStreetFixture::SetUp();
        // setInstance hands back the service it replaces; it is kept so that TearDown can
        // reinstall it.
        mPrevious = KovaDialogService::setInstance(&mDialogs);
        mView = std::make_unique<GraphicsView>(nullptr);
        mView->setScene(gpScene->scene());
        mView->resize(600, 300);
        mView->centerOn(300, 100);
        gpView = mView.get();
    }
    void TearDown() override
    {
        // The global is cleared before the view is destroyed so that it never dangles, and the
        // view goes before the base fixture is torn down. The view does not own the scene it
        // shows.
        gpView = nullptr;
        mView.reset();
        KovaDialogService::setInstance(mPrevious);
        ParkingStreetFixture::TearDown();
    }
    // Hands the press and the release straight to the tool's handlers, so nothing depends on the
    // view's own event dispatch or on which tool is active. As in Qt's real events, the pressed
    // button is still in the button state at the press and gone from it at the release.
    void click(GMapTool& tool, QPointF scenePoint, Qt::MouseButton button)
    {
        // The tools get view coordinates, as from a real mouse. mapFromScene returns whole pixels,
        // so a scene point between two pixels is rounded.
        const QPointF at = mView->mapFromScene(scenePoint);
        QMouseEvent press(QEvent::MouseButtonPress, at, button, button, Qt::NoModifier);
        tool.mousePressEvent(&press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button, Qt::NoButton, Qt::NoModifier);
        tool.mouseReleaseEvent(&release);
    }
    // A scene point on the lane's centre line, metres from its start.
    QPointF onLane(ILink* link, int lane, double metres)
    {
        // The lane is a zero-based index into the link's list, so 1 means the second entry; it
        // must be within the list.
        return gGeometryTools.pointOnLine(link->lanes().at(lane)->centerBreakPoints(), metres);
    }
    // Inside the strip of stalls beside lane 1.
    QPointF inRegion()
    {
        // Averages the corners of the first stall, which gives an inner point for a convex
        // outline. Corners (0,0), (6,0), (6,2) and (0,2) add up to (12,4), and a quarter of that
        // is (3,1). If the outline repeats its first corner the result shifts to (2.4,0.8), still
        // inside. There must be at least one stall, with a non-empty outline.
        const QPolygonF outline = region()->stallItems().first()->outline();
        QPointF c;
        for (const QPointF& p : outline)
            c += p;
        return c / outline.size();
    }

    // Installed by address, so it has to stay alive until TearDown puts mPrevious back.
    tolltest::RecordingDialogs mDialogs;
    KovaDialogService* mPrevious = nullptr;
    std::unique_ptr<GraphicsView> mView;
};

TEST_F(ParkingToolsTest, RightReleaseOnALaneNamesAndPlacesADecisionPoint)
{
    GMapToolEditParkingDeciPoint tool;
    click(tool, onLane(exitLink(), 1, 40), Qt::LeftButton);
    EXPECT_FALSE(tool.createEditor()->isVisible()) << "the left button keeps the ordinary selection";
    // The street already carries the fixture's decision point, so even the right button must not
    // open the dialog here.
    click(tool, onLane(street(), 1, 100), Qt::RightButton);
    EXPECT_FALSE(tool.createEditor()->isVisible()) << "one decision point per link";

    click(tool, onLane(exitLink(), 1, 40), Qt::RightButton);
    ParkingDeciCreateEditor* dialog = tool.createEditor();
    ASSERT_TRUE(dialog->isVisible());
    // toLongLong gives 0 for empty or non-numeric text, so the check for a positive id also
    // catches a field left unfilled.
    const qint64 id = dialog->idEdit()->text().toLongLong();
    EXPECT_GT(id, 0);
    EXPECT_EQ(dialog->nameEdit()->text(), QStringLiteral("停车决策点%1").arg(id));
    // Counted before saving, so that the comparison below shows the placement adds exactly one
    // operation to the scene's list.
    const int opers = gpScene->mlOneOper.size();
    dialog->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    EXPECT_FALSE(dialog->isVisible());
    // Looked up by the id the dialog showed, which proves that the number offered to the user is
    // the one stored.
    GParkingDecisionPoint* made = parkingDecisionStore().findDecisionPointItem(id);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->record()->linkID, exitLink()->id());
    EXPECT_NEAR(made->distance(), 40, 1e-6);
    EXPECT_TRUE(made->record()->routings.isEmpty());
    ASSERT_EQ(gpScene->mlOneOper.size(), opers + 1);
    EXPECT_EQ(gpScene->mlOneOper.last()->mlModifiedItem.first()->miOperType, int(ModifiedItem::Added));
    EXPECT_TRUE(mDialogs.requests.isEmpty());
}

// The naming dialog the decision point tool opens keeps its confirm and cancel buttons in a button
// box; cancel closes it and places nothing, confirm places the point.
TEST_F(ParkingToolsTest, TheNamingDialogKeepsConfirmAndCancelInAButtonBox)
{
    GMapToolEditParkingDeciPoint tool;
    // Taken before the dialog opens, so a point added already at opening, and not only at
    // confirming, would make the count after cancel differ.
    const int points = parkingDecisionStore().decisionPointItems.size();
    click(tool, onLane(exitLink(), 1, 40), Qt::RightButton);
    ParkingDeciCreateEditor* dialog = tool.createEditor();
    ASSERT_TRUE(dialog->isVisible());
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("btnSave"));
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"));
    kovatest::expectConfirmCancelBox(dialog, ok, cancel, QStringLiteral("确定"), QStringLiteral("取消"));
    // Both buttons are dereferenced and clicked below, so a missing one must end the test here.
    ASSERT_TRUE(ok && cancel);
    // The form's parts by their names: the two labels, the fields' grid above a raised frame
    // of the buttons in a vertical splitter, buttons at most 50 wide.
    for (const auto& label : {std::make_pair("label_2", "决策点编号:"), std::make_pair("label_3", "决策点名称:")}) {
        auto* found = dialog->findChild<QLabel*>(QLatin1String(label.first));
        ASSERT_TRUE(found) << label.first;
        EXPECT_EQ(found->text(), QString::fromUtf8(label.second));
    }
    auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
    ASSERT_TRUE(splitter);
    EXPECT_EQ(splitter->orientation(), Qt::Vertical);
    auto* frame = dialog->findChild<QFrame*>(QStringLiteral("frame_2"));
    ASSERT_TRUE(frame);
    // indexOf gives -1 for a widget that is not in the splitter, so the expected 1 and 0 check
    // membership as well as order.
    EXPECT_EQ(splitter->indexOf(frame), 1);
    EXPECT_EQ(splitter->indexOf(dialog->findChild<QWidget*>(QStringLiteral("widget"))), 0);
    EXPECT_EQ(frame->frameShadow(), QFrame::Raised);
    EXPECT_EQ(frame->maximumHeight(), 32);
    // isAncestorOf accepts any depth, so the button box may sit between the frame and the button.
    EXPECT_TRUE(frame->isAncestorOf(ok));
    EXPECT_EQ(ok->maximumWidth(), 50);
    EXPECT_EQ(cancel->maximumWidth(), 50);
    cancel->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(parkingDecisionStore().decisionPointItems.size(), points) << "cancel places nothing";

    // The same spot is used again: since a link takes one decision point, the dialog opening once
    // more shows that cancel left the link free. The id is read afresh rather than assumed from
    // the first opening.
    click(tool, onLane(exitLink(), 1, 40), Qt::RightButton);
    ASSERT_TRUE(dialog->isVisible());
    const qint64 id = dialog->idEdit()->text().toLongLong();
    ok->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(parkingDecisionStore().findDecisionPointItem(id)) << "confirm places the point";
}

TEST_F(ParkingToolsTest, RouteToolsAddAndRemoveTheRouteOfTheSelectedPoint)
{
    GMapToolEditParkingRouter add(true);
    GMapToolDelParkingRouter del;
    click(add, inRegion(), Qt::RightButton);
    EXPECT_TRUE(mDialogs.requests.isEmpty()) << "no decision point selected: nothing";

    // The fixture's point already has a route to this region, so the first add with it selected
    // must be refused and leave the single route as it was.
    point()->setSelected(true);
    click(add, inRegion(), Qt::RightButton);
    ASSERT_EQ(mDialogs.requests.size(), 1);
    EXPECT_EQ(mDialogs.requests.first().text, QStringLiteral("路径已存在!"));
    EXPECT_EQ(point()->record()->routings.size(), 1);

    click(del, inRegion(), Qt::LeftButton);
    EXPECT_EQ(point()->record()->routings.size(), 1) << "the left button removes nothing";
    click(del, inRegion(), Qt::RightButton);
    EXPECT_TRUE(point()->record()->routings.isEmpty());
    // The point must stay selected after the removal, because the add below works on the selected
    // point and nothing selects it again.
    EXPECT_TRUE(point()->isSelected());

    click(add, inRegion(), Qt::RightButton);
    ASSERT_EQ(point()->record()->routings.size(), 1);
    const auto& route = point()->record()->routings.first();
    ASSERT_EQ(route->links.size(), 1);
    EXPECT_EQ(route->links.first()->num1, 1);
    EXPECT_EQ(route->links.first()->num2, 1);
    EXPECT_EQ(point()->routeItems().size(), 1);
    // Still the one box from the refusal: neither the removal nor the successful add raised
    // another.
    EXPECT_EQ(mDialogs.requests.size(), 1);
}

class ParkingFakeGui : public GuiInterface
{
public:
    ParkingFakeGui()
    {
        mSwitches.setObjectName(QStringLiteral("menuActiveModel"));
        mPlugins.addMenu(&mSwitches);
        // addMenu does not make the submenu a child of the menu, so the parent is set by hand;
        // only then can a child search from the plug-in menu find it by object name. The window
        // flags are passed along because setParent without them resets them and the popup would
        // become an embedded widget.
        mSwitches.setParent(&mPlugins, mSwitches.windowFlags());
    }
    QMainWindow* mainWindow() override { return &mWindow; }
    QToolBar* addToolBar(const QString& name) override { return mWindow.addToolBar(name); }
    QMenu* netMenu() override { return &mNet; }
    QMenu* routingMenu() override { return &mRouting; }
    QMenu* viewMenu() override { return &mView; }
    QMenu* pluginMenu() override { return &mPlugins; }
    QMainWindow mWindow;
    // The order matters: members are destroyed in reverse, so mSwitches goes first and detaches
    // itself from its parent mPlugins. Declared the other way round, mPlugins would delete a child
    // that is itself a member.
    QMenu mNet, mRouting, mView, mPlugins, mSwitches;
};

class ParkingFakeHost : public KovaInterface
{
public:
    GuiInterface* guiInterface() override { return &mGui; }
    QJsonObject config() override { return {}; }
    ParkingFakeGui mGui;
};

// Builds a model manager holding the parking model alone, with its menus and tool bar in the fake
// host. The setting naming the active models is shared by the test run, so it is saved and put
// back.
class ParkingModelGuiTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mSaved = kovatest::runSettings().modelsActived;
        kovatest::runSettings().modelsActived = {QStringLiteral("parkingGarage")};
        // The host has to be published before the manager is created and adds its models, and it
        // is withdrawn right after, so the tests themselves run with no global host.
        gpKovaInterface = &mHost;
        gpModelManager = new ModelManager();
        gpModelManager->addModels();
        gpKovaInterface = nullptr;
        mModel = gpModelManager->findModel(ModelTypes::parkingGarage);
        // A fatal failure here skips the test body but not TearDown, which still deletes the
        // manager and restores the setting.
        ASSERT_TRUE(mModel);
        mGui = dynamic_cast<ParkingGarageModelGui*>(mModel->modelGui());
        ASSERT_TRUE(mGui);
    }
    void TearDown() override
    {
        // The manager goes while mHost is still alive, since the fixture's members are destroyed
        // only after TearDown.
        delete gpModelManager;
        gpModelManager = nullptr;
        kovatest::runSettings().modelsActived = mSaved;
    }

    ParkingFakeHost mHost;
    QSet<QString> mSaved;
    IKovaModel* mModel = nullptr;
    ParkingGarageModelGui* mGui = nullptr;
};

TEST_F(ParkingModelGuiTest, MenusToolsAndTheModelSwitch)
{
    QStringList names;
    for (QAction* action : mGui->actions())
        names << action->objectName();
    EXPECT_EQ(names, (QStringList{"actionParkingGarage", "actionParkingDeciPoint", "actionParkingDeciAddRouting",
                                  "actionParkingDeciDelRouting", "actionGarageParkTimeDis"}));
    EXPECT_EQ(mGui->toolBar()->windowTitle(), QStringLiteral("停车场"));
    EXPECT_EQ(mGui->parkingMenu()->title(), QStringLiteral("停车场"));
    EXPECT_EQ(mGui->routingMenu()->title(), QStringLiteral("停车路径"));
    EXPECT_EQ(mGui->routingMenu()->actions().size(), 3);
    QStringList inParkingMenu;
    for (QAction* action : mGui->parkingMenu()->actions())
        inParkingMenu << action->objectName();
    EXPECT_EQ(inParkingMenu, (QStringList{"actionParkingGarage", "actionGarageParkTimeDis"}));
    for (QAction* action : mGui->actions()) {
        // Each action but the one for the parking-time window must have a map tool.
        EXPECT_EQ(bool(mGui->mapToolOf(action)), action->objectName() != "actionGarageParkTimeDis");
        EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
    }
    // The parking-time window: made once, reloaded and shown at every trigger.
    QAction* times = mGui->actions().last();
    // Relies on the order checked above, where the parking-time action is the last.
    times->trigger();
    ParkingGarageTimeDisWin* window = mGui->timeDisWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(times->isChecked());
    window->close();
    times->trigger();
    // The same pointer shows that closing only hid the window and did not delete it.
    EXPECT_EQ(mGui->timeDisWindow(), window);
    EXPECT_TRUE(window->isVisible());
    window->close();

    ASSERT_TRUE(mGui->switchEntry());
    EXPECT_EQ(mGui->switchEntry()->text(), QStringLiteral("停车场"));
    EXPECT_TRUE(mGui->switchEntry()->isChecked());
    // Triggering the checked entry unchecks it, which switches the model off; the second trigger
    // below switches it on again.
    mGui->switchEntry()->trigger();
    EXPECT_FALSE(mGui->toolBar()->isEnabled());
    EXPECT_FALSE(gpModelManager->findModel(ModelTypes::parkingGarage)) << "switched off";
    EXPECT_FALSE(
        ModelManager::readConfig().value(QStringLiteral("__models_actived")).toString().contains("parkingGarage"));
    mGui->switchEntry()->trigger();
    EXPECT_TRUE(mGui->toolBar()->isEnabled());
    // The same object comes back, so switching off only hides the model from findModel and the
    // pointers held in the fixture stay valid.
    EXPECT_EQ(gpModelManager->findModel(ModelTypes::parkingGarage), mModel);
    EXPECT_EQ(ModelManager::readConfig().value(QStringLiteral("__models_actived")).toString(),
              QStringLiteral("parkingGarage"));

    bool keepOn = true;
    // The simulation hooks are called directly, with no run started: the actions must be disabled
    // from beforeStart until afterStop.
    mModel->modelSimu()->beforeStart(keepOn);
    for (QAction* action : mGui->actions())
        EXPECT_FALSE(action->isEnabled());
    mModel->modelSimu()->afterStop();
    for (QAction* action : mGui->actions())
        EXPECT_TRUE(action->isEnabled());
}

// The parking-time window opened from its menu entry keeps its confirm and cancel buttons in a
// button box, and cancel closes it (what OK stores: ParkingWindowsTest).
TEST_F(ParkingModelGuiTest, TheParkingTimeWindowFromItsMenuKeepsConfirmAndCancelInAButtonBox)
{
    QAction* times = nullptr;
    for (QAction* action : mGui->parkingMenu()->actions())
        if (action->objectName() == QLatin1String("actionGarageParkTimeDis"))
            times = action;
    ASSERT_TRUE(times);
    times->trigger();
    // Fetched only after the trigger, which is what makes the window.
    ParkingGarageTimeDisWin* window = mGui->timeDisWindow();
    kovatest::expectConfirmCancelBoxAndCancelCloses(window, "btn_ok", QStringLiteral("确定"), "btn_cancle",
                                                    QStringLiteral("取消"));
}

} // namespace parking_tools_test
