// The facility map tools on the crossroads in a shown main window, driven by right-button mouse
// events on the view's viewport: signal lamps, data collectors, queue counters, travel-time
// detectors, vehicle detectors, reduced-speed areas, bus stations and departure points. Each
// checks what the scene, the records and the undo list hold after the click or drag and after
// the window that opens is confirmed or cancelled; a session of them survives save and reopen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>

#include <cmath>

#include "BusStation.h"
#include "BusStationEditor.h"
#include "CreatSignalLamp.h"
#include "DeparturePointEditor.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDeparturePoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GMapToolEditVehicleTravelDetector.h"
#include "GReduceSpeedArea.h"
#include "GSignalLamp.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdTable.h"
#include "ItemSelected.h"
#include "KOVA.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaTestNetInterface.h"
#include "KovaTestRecordDump.h"
#include "KovaTestSupport.h"
#include "KovaWinGlobals.h"
#include "Lane.h"
#include "Link.h"
#include "MainWindowTestSupport.h"
#include "MapToolController.h"
#include "Net.h"
#include "NetFileController.h"
#include "NetInterface.h"
#include "OneOper.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedAreaEditor.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "Ui_KOVAClass.h"
#include "VehicleDetector.h"
#include "VehicleDetectorEditor.h"
#include "VehicleDrivInfoCollecterEditor.h"
#include "VehicleQueueCounter.h"
#include "VehicleQueueCounterEditor.h"
#include "VehicleTravelDetector.h"
#include "VehicleTravelDetectorEditor.h"

namespace {

// Every test runs in a window of its own on its own copy of the crossroads. Clicks go in through
// view() and form(), and results are read from the global gpScene. The tests speak in metres while
// the records and the scene hold scene units, so positions go through px() on the way in and
// readings are multiplied by scale() on the way out. The helpers create links far from the
// crossroads, so that a click meets nothing but what the test put there.
class FacilityToolsTest : public kovatest::Test
{
protected:
    // A failed step leaves SetUp at once. googletest then skips the test body but still runs
    // TearDown, which therefore has to cope with a window that was not created.
    void SetUp() override
    {
        mNetScope = std::make_unique<kovatest::NetInterfaceScope>();
        // The recorder goes in before the window is shown, so a dialog requested through the
        // service while the window or the net opens reaches mDialogs as well.
        KovaDialogService::setInstance(&mDialogs);
        ASSERT_NO_FATAL_FAILURE(mainwintest::showMainWindow(mWindow));
        ASSERT_NO_FATAL_FAILURE(
            mainwintest::openCrossroadsCopy(mWindow, QStringLiteral("facility-tools-crossroads.kova"), mPath));
    }
    void TearDown() override
    {
        // The forced failure of id draws is static state that outlives the fixture. Clearing it
        // here keeps it from leaking into the next test, whatever way this one ended.
        IdTable::failDrawForTest(0);
        // The global is cleared while the window still stands, so code that runs during the
        // deletion finds null in it.
        gpKovaInterface = nullptr;
        // The teardown undoes SetUp in reverse. The window goes while the recorder is still
        // installed, so a dialog raised by its destructor has somewhere to go, and the net
        // interface scope, created first, goes last. Deleting a null window does nothing.
        delete mWindow;
        KovaDialogService::setInstance(nullptr);
        mNetScope.reset();
    }

    GraphicsView* view() { return mWindow->view(); }
    Ui_KOVAClass& form() { return mWindow->form(); }
    // Metres per scene unit, read from the net's configuration at each call, so it follows the net
    // that is open. With a scale of 0.1, px(50) gives 500 scene units, and 500 * scale() leads
    // back to 50 m.
    static double scale() { return gNet.config()->scale; }
    static double px(double metres) { return metres / scale(); }
    // Scene pixels covered by one viewport pixel: the precision of a click.
    double clickTolerance() { return 1.5 / view()->transform().m11(); }

    // A straight link of `metres` along x, far from the crossroads.
    GLink* farLink(double metres, int lanes, double y = -3000)
    {
        // Both coordinates pass through px(), so y is in metres too. A test that needs two links
        // must give them different y values (-3000 by default, -3100 or -3200 for the other), or
        // they would lie on top of each other and a click could not tell them apart. A refused
        // link comes back as null, which the callers assert on.
        ILink* link =
            gpKovaInterface->netInterface()->createLink({QPointF(0, px(y)), QPointF(px(metres), px(y))}, lanes);
        return link ? GLink::iToGLink(link) : nullptr;
    }
    // The point `metres` along the lane's centre line.
    static QPointF alongLane(GLane* lane, double metres)
    {
        // The distance counts from the first point of the centre line, in the lane's direction: 60
        // m along a 100 m lane leaves 40 m to its end.
        return gGeometryTools.pointOnLine(*lane->centerPoints(), px(metres));
    }
    // A lane connector of the crossroads and a point of its centre line where no lane lies and no
    // other lane connector is found within half a pixel (the tests click there zoomed in).
    static bool freeLaneConnectorPoint(GLaneConnector*& found, QPointF& point)
    {
        // Probes nine points, p itself and its neighbours half a scene unit away, and accepts p
        // when each of them finds this lane connector and no lane. The margin is needed because a
        // click lands on a whole viewport pixel, not exactly on p; at zoom 8 such a pixel is 1/8
        // of a scene unit, well inside the half unit probed.
        const auto alone = [](GLaneConnector* laneConnector, QPointF p) {
            for (double dx : {-0.5, 0.0, 0.5})
                for (double dy : {-0.5, 0.0, 0.5}) {
                    const QPointF q = p + QPointF(dx, dy);
                    if (gpScene->identifyGLane(q) || gpScene->identifyGLaneConnector(q) != laneConnector)
                        return false;
                }
            return true;
        };
        for (GConnector* connector : gpScene->mlGConnector)
            for (GLaneConnector* laneConnector : connector->gLaneConnectors()) {
                const QList<QPointF> line = laneConnector->centerPoints().toList();
                if (line.size() < 2)
                    continue;
                // The middle is tried first, then points nearer the two ends. The first free point
                // wins and ends the search; if no lane connector has one, the function returns
                // false and leaves both outputs as they were.
                for (double share : {0.5, 0.3, 0.7, 0.2, 0.8}) {
                    const QPointF p = gGeometryTools.pointOnLine(line, gGeometryTools.lengthOfLine(line) * share);
                    if (alone(laneConnector, p)) {
                        found = laneConnector;
                        point = p;
                        return true;
                    }
                }
            }
        return false;
    }
    // A lamp of the first plan's first phase on the lane, as the lamp window makes one.
    static GSignalLamp* lampOnLane(GLane* lane, double metres)
    {
        SignalPhase* phase = nullptr;
        // The loops run to the end, but the test on phase keeps the first hit. Plans without
        // phases are passed over, so the result is the first phase of the first plan that has one,
        // or null if there is none.
        for (SignalController* controller : gpScene->mlTrafficLight)
            for (SignalPlan* plan : controller->plans())
                if (!phase && !plan->getPhases().isEmpty())
                    phase = plan->getPhases().first();
        if (!phase)
            return nullptr;
        auto* record = new SignalLamp();
        // A fixed id, not one drawn from the id table. A second lamp from this helper in the same
        // test would carry the same id.
        record->signalLampID = 880001;
        record->name = QStringLiteral("test lamp");
        record->signalPhase = phase;
        // The phase is entered twice, as the lamp's single phase and as the one entry of its list,
        // so that both agree whichever is read.
        record->phases = {phase};
        record->laneID = lane->id();
        const QPointF at = alongLane(lane, metres);
        record->x = at.x();
        record->y = at.y();
        auto* lamp = new GSignalLamp(lane, record);
        // The lamp must be both in the list and in the graphics scene: the list is what the tests
        // count, the scene is what a click is looked up in. No undo step is recorded here, so the
        // history stays as the test found it.
        gpScene->mlGSignalLamp.append(lamp);
        gpScene->addItem(lamp);
        return lamp;
    }

    // Delivers the event straight to the viewport and returns when it has been handled, so the
    // caller can check the outcome on its next line. The scene point is rounded to a whole
    // viewport pixel on the way, which is why expected positions need a tolerance that depends on
    // the zoom.
    void sendMouse(QEvent::Type type, QPointF scenePoint, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPoint local = view()->mapFromScene(scenePoint);
        QMouseEvent event(type, local, view()->viewport()->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view()->viewport(), &event);
    }
    // A right drag (press, moves, release) or, with from == to, a right click.
    void rightDrag(QPointF from, QPointF to)
    {
        // Centring has to come before the first event, because scrolling changes how scene points
        // map to the viewport. It is done once per gesture, so the press, the moves and the
        // release share one mapping.
        view()->centerOn((from + to) / 2);
        sendMouse(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
        // Moves follow Qt's convention: no button caused the event, and the held right button
        // appears in the button state. On the release it is the other way round. In a click both
        // moves repeat the press point, so the gesture covers no distance.
        sendMouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::RightButton);
        sendMouse(QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
        sendMouse(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
    }
    void rightClick(QPointF at) { rightDrag(at, at); }
    void undo() { form().actionOperBack->trigger(); }
    // Finds the button by its object name. If it is missing, the assertion records a failure and
    // leaves this helper, not the calling test, so the checks that follow still run. A disabled
    // button ignores click(), which then shows up in the caller's checks.
    static void click(QWidget* window, const char* button)
    {
        auto* found = window->findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(found, nullptr) << button;
        found->click();
    }
    // The name of the newest undo step, or an empty string when the history is empty, so a
    // comparison fails cleanly instead of reading past an empty list.
    QString lastStep() const { return gpScene->mlOneOper.isEmpty() ? QString() : gpScene->mlOneOper.last()->msName; }
    // The kind of change taken from the first modified item of the newest step. The value -1
    // stands for an empty history as well as for a step without items.
    int lastStepKind() const
    {
        return gpScene->mlOneOper.isEmpty() || gpScene->mlOneOper.last()->mlModifiedItem.isEmpty()
                   ? -1
                   : gpScene->mlOneOper.last()->mlModifiedItem.first()->miOperType;
    }

    std::unique_ptr<kovatest::NetInterfaceScope> mNetScope;
    // Held by value while the service keeps a pointer to it, so it has to be taken out of the
    // service before the fixture is destroyed; TearDown does that.
    mainwintest::RecordingDialogs mDialogs;
    // Created by showMainWindow and owned by the fixture, which deletes it in TearDown. It stays
    // null if showing the window failed early.
    KOVA* mWindow = nullptr;
    // The path of this test's copy of the crossroads. The session test dumps, saves and reopens
    // the net through it.
    QString mPath;
};

// --- The tool list ---

TEST_F(FacilityToolsTest, EveryToolIsListedInOrderAndBoundToItsAction)
{
    struct Row
    {
        // A pointer to a member of the form, so the table can be written before a window is at
        // hand; form().*action then picks the action out of this test's window.
        QAction* Ui_KOVAClass::*action;
        int type;
    };
    // Tools 12 to 18, each installed by its action, with the item code it makes movable.
    const Row rows[] = {
        {&Ui_KOVAClass::actionSignalLamp, 65545},     {&Ui_KOVAClass::actionDrivInfoCollecter, 65546},
        {&Ui_KOVAClass::actionQueueCounter, 65547},   {&Ui_KOVAClass::actionTravelDetector, 65548},
        {&Ui_KOVAClass::actionDetectorEditor, 65555}, {&Ui_KOVAClass::actionReduceSpeedArea, 65549},
        {&Ui_KOVAClass::actionBusStation, 65749},
    };
    const QList<GMapTool*>& tools = mWindow->mapToolController().mapTools();
    // An assertion, because the at() calls below would read outside a shorter list.
    ASSERT_GE(tools.size(), 21);
    for (int k = 0; k < int(std::size(rows)); ++k) {
        QAction* action = form().*rows[k].action;
        SCOPED_TRACE(action->objectName().toStdString());
        // Tool numbers count from 1 and the list from 0, so tool 12 is at index 11 and row k
        // belongs to index 11 + k. The seven rows cover indexes 11 to 17, and the two checks after
        // the loop pin the neighbours at 10 and 18.
        EXPECT_EQ(tools.at(11 + k)->action(), action);
        EXPECT_EQ(tools.at(11 + k)->type(), rows[k].type);
        EXPECT_TRUE(tools.at(11 + k)->isEditTool());
        action->trigger();
        // Compares the object itself, so triggering the action has to install the very tool from
        // the list and not another one of the same type.
        EXPECT_EQ(view()->mapTool(), tools.at(11 + k));
        EXPECT_TRUE(action->isChecked());
    }
    EXPECT_EQ(tools.at(10)->action(), form().actionNewDeparturePoint);
    EXPECT_EQ(tools.at(18)->action(), form().actionBusLine);
}

} // namespace

namespace {

// --- Queue counters ---

TEST_F(FacilityToolsTest, QueueCounterOnALaneAndOnALaneConnector)
{
    GLink* link = farLink(200, 2);
    ASSERT_NE(link, nullptr);
    GLaneConnector* laneConnector = nullptr;
    QPointF onConnector;
    ASSERT_TRUE(freeLaneConnectorPoint(laneConnector, onConnector));
    // scale() multiplies into the transform already set, so the reset is needed for the zoom to be
    // exactly 8.
    view()->resetTransform();
    view()->scale(8, 8); // a click lands within 1/8 pixel
    form().actionQueueCounter->trigger();
    VehicleQueueCounterEditor* editor = mWindow->vehicleQueueCounterEditor();
    struct Case
    {
        const char* what;
        QPointF at;
        long roadId;
        int laneNumber;
        int toLaneNumber;
    };
    // On a plain lane the road is the link, and the target lane is 0. On a lane connector the road
    // is the connector, and the two numbers are those of the lanes it leads from and to. Lane
    // numbers count from 1, so mlGLane.at(1) is lane 2.
    const Case cases[] = {
        {"second lane of a link", alongLane(link->mlGLane.at(1), 50), link->id(), 2, 0},
        {"lane connector", onConnector, laneConnector->gConnector()->id(),
         laneConnector->fromGLane()->laneRecord()->serialNumber, laneConnector->toGLane()->laneRecord()->serialNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int counters = gpScene->mlGVehicleQueueCounter.size();
        const int steps = gpScene->mlOneOper.size();
        rightClick(c.at);
        ASSERT_TRUE(editor->isVisible());
        GVehicleQueueCounter* item = editor->currentItem();
        ASSERT_NE(item, nullptr);
        const VehicleQueueCounter* record = item->record();
        EXPECT_EQ(record->name, QString::number(record->queueCounterID));
        EXPECT_EQ(record->roadID, c.roadId);
        EXPECT_EQ(record->laneNumber, c.laneNumber);
        EXPECT_EQ(record->toLaneNumber, c.toLaneNumber);
        // The tolerance is 1.5 viewport pixels expressed in scene units. At zoom 8 that is 1.5 / 8
        // = 0.1875, enough for the rounding of the click to a whole pixel.
        EXPECT_NEAR(record->x, c.at.x(), clickTolerance()); // the mouse, not the foot point
        EXPECT_NEAR(record->y, c.at.y(), clickTolerance());
        EXPECT_EQ(gpScene->mlGVehicleQueueCounter.size(), counters); // listed only once confirmed
        click(editor, "btnSave");
        ASSERT_EQ(gpScene->mlGVehicleQueueCounter.size(), counters + 1);
        ASSERT_EQ(gpScene->mlOneOper.size(), steps + 1);
        EXPECT_EQ(lastStep(), QStringLiteral("新建排队计数器"));
        // The id is copied while the counter is still in place, since after the undo the record
        // may no longer be there to read.
        const long id = record->queueCounterID;
        undo();
        EXPECT_EQ(gpScene->findGVehicleQueueCounterByID(id), nullptr);
        EXPECT_EQ(gpScene->mlGVehicleQueueCounter.size(), counters);
    }
}

// Two existing counters get values that tell them apart: 123 and 7 for the copied one, 456 and 60
// for the one with the highest id. What a new counter holds then shows which of them it was filled
// from. The first click takes the copied values and uses up the copy; the second falls back to the
// highest id.
TEST_F(FacilityToolsTest, QueueCounterTakesTheCopiedCounterOnceThenTheHighestId)
{
    GLink* link = farLink(300, 1);
    ASSERT_NE(link, nullptr);
    ASSERT_GE(gpScene->mlGVehicleQueueCounter.size(), 2);
    GVehicleQueueCounter* copied = gpScene->mlGVehicleQueueCounter.first();
    copied->record()->maxQueueLength = 123;
    copied->record()->countInterval = 7;
    GVehicleQueueCounter* highest = copied;
    for (GVehicleQueueCounter* counter : gpScene->mlGVehicleQueueCounter)
        if (counter->record()->queueCounterID > highest->record()->queueCounterID)
            highest = counter;
    // If the copied counter also had the highest id, the two sources could not be told apart and
    // the test would prove nothing.
    ASSERT_NE(highest, copied);
    highest->record()->maxQueueLength = 456;
    highest->record()->dataInterval = 60;
    view()->mpCopyItem = copied;
    form().actionQueueCounter->trigger();
    VehicleQueueCounterEditor* editor = mWindow->vehicleQueueCounterEditor();

    rightClick(alongLane(link->mlGLane.first(), 100));
    ASSERT_NE(editor->currentItem(), nullptr);
    EXPECT_DOUBLE_EQ(editor->currentItem()->record()->maxQueueLength, 123);
    EXPECT_EQ(editor->currentItem()->record()->countInterval, 7);
    EXPECT_EQ(view()->mpCopyItem, nullptr);
    // Closed without saving, the counter leaves the scene again.
    click(editor, "btnCancel");
    EXPECT_FALSE(editor->isVisible());

    rightClick(alongLane(link->mlGLane.first(), 200));
    ASSERT_NE(editor->currentItem(), nullptr);
    // The counter cancelled just before held 123. Reading 456 here shows that it no longer serves
    // as a source for new ones.
    EXPECT_DOUBLE_EQ(editor->currentItem()->record()->maxQueueLength, 456);
    EXPECT_EQ(editor->currentItem()->record()->dataInterval, 60);
    click(editor, "btnSave");

    // A right click on the counter now opens it and makes nothing.
    GVehicleQueueCounter* made = gpScene->mlGVehicleQueueCounter.last();
    const int counters = gpScene->mlGVehicleQueueCounter.size();
    // Counts the graphics items as well as the list, so an item that was added to the scene but
    // not listed would be noticed too.
    const int items = gpScene->scene()->items().size();
    rightClick(QPointF(made->record()->x, made->record()->y));
    EXPECT_EQ(editor->currentItem(), made);
    EXPECT_EQ(gpScene->mlGVehicleQueueCounter.size(), counters);
    EXPECT_EQ(gpScene->scene()->items().size(), items);
    click(editor, "btnCancel");
    EXPECT_TRUE(gpScene->mlGVehicleQueueCounter.contains(made));
}

// Each tool is made to fail at drawing an id and must then show its own message and leave no
// trace. The two tools that work by dragging get a 40 m stretch, from 40 to 80 m, long enough for
// them to reach the draw; the others get a click at 40 m.
TEST_F(FacilityToolsTest, FailedIdDrawsCreateNothing)
{
    GLink* link = farLink(200, 1);
    ASSERT_NE(link, nullptr);
    const QPointF start = alongLane(link->mlGLane.first(), 40);
    const QPointF end = alongLane(link->mlGLane.first(), 80);
    struct Case
    {
        QAction* Ui_KOVAClass::*action;
        bool drag;
        QString message;
    };
    const Case cases[] = {
        {&Ui_KOVAClass::actionQueueCounter, false, QStringLiteral("错误信息|在获取排队计数器ID时发生错误！")},
        {&Ui_KOVAClass::actionTravelDetector, false, QStringLiteral("错误信息|在获取行程时间检测器ID时发生错误！")},
        {&Ui_KOVAClass::actionReduceSpeedArea, true, QStringLiteral("错误信息|在获取减速区ID时发生错误！")},
        {&Ui_KOVAClass::actionBusStation, true, QStringLiteral("错误信息|在获取公交站点ID时产生错误！")},
        {&Ui_KOVAClass::actionDetectorEditor, false, QStringLiteral("错误信息|在获取检测器ID时发生错误！")},
    };
    for (const Case& c : cases) {
        QAction* action = form().*c.action;
        SCOPED_TRACE(action->objectName().toStdString());
        action->trigger();
        // The baselines are taken after the action is triggered, so whatever installing the tool
        // does to the scene is not counted against the gesture.
        const int items = gpScene->scene()->items().size();
        const int steps = gpScene->mlOneOper.size();
        // Emptied for each case, so that the comparison with a list of one message also rules out
        // a second dialog.
        mDialogs.mlAsked.clear();
        // The failure is armed for this one gesture and cleared directly after it, so no other id
        // draw is affected.
        IdTable::failDrawForTest(1);
        rightDrag(start, c.drag ? end : start);
        IdTable::failDrawForTest(0);
        EXPECT_EQ(mDialogs.mlAsked, QStringList{c.message});
        EXPECT_EQ(gpScene->scene()->items().size(), items);
        EXPECT_EQ(gpScene->mlOneOper.size(), steps);
    }
    // The travel detector tool expects a start again after its failed start.
    form().actionTravelDetector->trigger();
    // The cast gives null if another tool is installed, which the assertion catches before the
    // tool's state is read.
    auto* tool = dynamic_cast<GMapToolEditVehicleTravelDetector*>(view()->mapTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(tool->expectsEnd());
}

} // namespace

namespace {

// --- Travel-time detectors ---

TEST_F(FacilityToolsTest, TravelDetectorAlternatesStartAndEnd)
{
    GLink* link = farLink(300, 2);
    ASSERT_NE(link, nullptr);
    GLaneConnector* laneConnector = nullptr;
    QPointF onConnector;
    ASSERT_TRUE(freeLaneConnectorPoint(laneConnector, onConnector));
    view()->resetTransform();
    view()->scale(8, 8); // a click lands within 1/8 pixel
    form().actionTravelDetector->trigger();
    auto* tool = dynamic_cast<GMapToolEditVehicleTravelDetector*>(view()->mapTool());
    ASSERT_NE(tool, nullptr);
    VehicleTravelDetectorEditor* editor = mWindow->vehicleTravelDetectorEditor();
    // The list counts items, not detectors: a finished detector has a start item and an end item
    // that share one record, so it adds two.
    const int items = gpScene->mlGVehicleTravelDetector.size();
    const int steps = gpScene->mlOneOper.size();

    // First click: a start item only.
    rightClick(alongLane(link->mlGLane.at(1), 50));
    ASSERT_EQ(gpScene->mlGVehicleTravelDetector.size(), items + 1);
    GVehicleTravelDetector* start = gpScene->mlGVehicleTravelDetector.last();
    EXPECT_TRUE(start->isStartDetector());
    EXPECT_EQ(start->section(), link);
    EXPECT_EQ(start->record()->startRoadId, link->id());
    // The record holds scene units, so both the distance and the tolerance are turned into metres.
    // The extra 1e-6 covers floating-point rounding.
    EXPECT_NEAR(start->record()->startDist * scale(), 50, clickTolerance() * scale() + 1e-6);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(tool->expectsEnd());
    const long id = start->record()->detectorId;

    // A click on an existing detector between the two opens it and keeps the alternation.
    GVehicleTravelDetector* existing = gpScene->mlGVehicleTravelDetector.first();
    // New items are appended, so the first entry comes from the crossroads file. If that file had
    // none, the first entry would be the start just made, and this assertion would stop the test.
    ASSERT_NE(existing, start);
    // The click point is taken from the item's shape, so the item is adjusted before the shape is
    // read.
    existing->adjust();
    rightClick(existing->mapToScene(existing->shape().boundingRect().center()));
    EXPECT_EQ(editor->currentItem(), existing);
    click(editor, "btnCancel");
    EXPECT_TRUE(tool->expectsEnd());
    EXPECT_EQ(gpScene->mlGVehicleTravelDetector.size(), items + 1);

    // Second click, on a lane connector: the end item, on the start's record, opens as new.
    rightClick(onConnector);
    ASSERT_EQ(gpScene->mlGVehicleTravelDetector.size(), items + 2);
    GVehicleTravelDetector* end = gpScene->mlGVehicleTravelDetector.last();
    EXPECT_FALSE(end->isStartDetector());
    // Compares pointers: both items hang on one record, which is why a name saved through the end
    // item also appears on the start item.
    EXPECT_EQ(end->record(), start->record());
    EXPECT_EQ(end->record()->teminalRoadId, laneConnector->gConnector()->id());
    EXPECT_EQ(end->gLaneConnector(), laneConnector);
    EXPECT_EQ(editor->currentItem(), end);
    EXPECT_FALSE(tool->expectsEnd());
    auto* name = editor->findChild<QLineEdit*>(QStringLiteral("leName"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("through"));
    click(editor, "btnSave");
    EXPECT_EQ(start->record()->name, QStringLiteral("through")); // both items show the same
    EXPECT_EQ(start->partner(), end);
    // Two clicks and one confirmation add a single step, so the pair can be undone as a whole.
    ASSERT_EQ(gpScene->mlOneOper.size(), steps + 1);
    EXPECT_EQ(lastStepKind(), int(ModifiedItem::Added));

    // A third click starts a new detector; one undo takes the saved pair away.
    rightClick(alongLane(link->mlGLane.first(), 250));
    EXPECT_TRUE(tool->expectsEnd());
    EXPECT_NE(gpScene->mlGVehicleTravelDetector.last()->record()->detectorId, id);
    // The start item of the third click has no undo step yet. The newest step is therefore still
    // the saved pair, and one undo is enough to reach it.
    undo();
    EXPECT_TRUE(gpScene->findGVehicleTravelDetectorById(id).isEmpty());
}

// --- Vehicle detectors ---

TEST_F(FacilityToolsTest, VehicleDetectorTakesTheGroupOfTheLampOnItsLane)
{
    GLink* lampLink = farLink(100, 1, -3200);
    ASSERT_NE(lampLink, nullptr);
    GSignalLamp* lamp = lampOnLane(lampLink->mlGLane.first(), 90);
    ASSERT_NE(lamp, nullptr);
    auto* lampLane = lampLink->mlGLane.first();
    const SignalPhase* phase = lamp->signalLamp()->signalPhase;
    const long planId = phase->plan()->id();
    // A phase without a number of its own is numbered by its place in the plan, counted from 1:
    // the first phase has index 0 and becomes 1. The const_cast is there because the list holds
    // non-const pointers and indexOf() compares against that type.
    const int phaseNumber = phase->phaseNumber > 0
                                ? phase->phaseNumber
                                : phase->plan()->getPhases().indexOf(const_cast<SignalPhase*>(phase)) + 1;
    GLink* plain = farLink(100, 1);
    ASSERT_NE(plain, nullptr);
    form().actionDetectorEditor->trigger();
    VehicleDetectorEditor* editor = mWindow->vehicleDetectorEditor();
    view()->resetTransform();
    view()->scale(8, 8); // a detector is 1 m long

    // No lamp on the lane: no group, no phase, 120 s.
    rightClick(alongLane(plain->mlGLane.first(), 60));
    ASSERT_TRUE(editor->isVisible());
    GVehicleDetector* first = editor->currentItem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->record()->signalGroupID, 0);
    EXPECT_EQ(first->record()->phaseNumber, 0);
    EXPECT_EQ(first->record()->maxGreen, 120);
    EXPECT_EQ(first->record()->roadId, plain->id());
    EXPECT_EQ(first->record()->laneNumber, 1);
    // The distance runs to the end of the lane, not from its start: a click at 60 m on a 100 m
    // link gives 40.
    EXPECT_NEAR(first->record()->distToTerminal * scale(), 40, clickTolerance() * scale() + 1e-6);
    EXPECT_NEAR(first->record()->length * scale(), 1, 1e-9);
    // Cancelled, it leaves the scene.
    const int detectors = gpScene->mlGVehicleDetector.size();
    click(editor, "btnCancel");
    EXPECT_EQ(gpScene->mlGVehicleDetector.size(), detectors);

    // On the lamp's lane: the lamp's plan and phase, and the maximum green of a detector there.
    rightClick(alongLane(plain->mlGLane.first(), 50));
    auto* maxGreen = editor->findChild<QLineEdit*>(QStringLiteral("leMaxGTime"));
    auto* group = editor->findChild<QComboBox*>(QStringLiteral("cmbSignalGroupName"));
    auto* phases = editor->findChild<QComboBox*>(QStringLiteral("cmbPhaseNumber"));
    ASSERT_TRUE(maxGreen && group && phases);
    // The group is chosen before the phase, so a phase list that follows the group already holds
    // the number when it is picked.
    group->setCurrentText(phase->plan()->name());
    phases->setCurrentText(QString::number(phaseNumber));
    // 45 differs from the 120 s of a detector without a lamp. When the next detector, on the
    // lamp's lane, comes up with 45, the value must have come from this one, which shares its plan
    // and phase though it lies on another link.
    maxGreen->setText(QStringLiteral("45"));
    click(editor, "btnSave");
    ASSERT_EQ(gpScene->mlGVehicleDetector.size(), detectors + 1);
    // If the window had not taken the chosen group, the detector made next would have nothing to
    // take its maximum green from, so the test stops here.
    ASSERT_EQ(gpScene->mlGVehicleDetector.last()->record()->signalGroupID, planId);

    rightClick(alongLane(lampLane, 30));
    ASSERT_TRUE(editor->isVisible());
    GVehicleDetector* second = editor->currentItem();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->record()->signalGroupID, planId);
    EXPECT_EQ(second->record()->phaseNumber, phaseNumber);
    EXPECT_EQ(second->record()->maxGreen, 45);
    click(editor, "btnSave");
    ASSERT_EQ(gpScene->mlGVehicleDetector.size(), detectors + 2);
    // A right click on it opens it; nothing new.
    // (The right press and moves used to drag the detector off by its own scene position.)
    const double distance = second->record()->distToTerminal;
    rightClick(second->mapToScene(second->shape().boundingRect().center()));
    EXPECT_EQ(editor->currentItem(), second);
    // The detector's place is in its shape, not in its item position. A position other than (0, 0)
    // would mean that the press and moves of the click had shifted it.
    EXPECT_EQ(second->pos(), QPointF(0, 0));
    EXPECT_DOUBLE_EQ(second->record()->distToTerminal, distance);
    click(editor, "btnCancel");
    EXPECT_EQ(gpScene->mlGVehicleDetector.size(), detectors + 2);
}

} // namespace

namespace {

// --- Reduced-speed areas and bus stations: right drags along a lane ---

TEST_F(FacilityToolsTest, ReducedSpeedAreaCoversTheDraggedStretchEitherWay)
{
    GLink* link = farLink(200, 2);
    ASSERT_NE(link, nullptr);
    GLink* other = farLink(200, 1, -3100);
    ASSERT_NE(other, nullptr);
    GLane* lane = link->mlGLane.at(1);
    form().actionReduceSpeedArea->trigger();
    struct Case
    {
        const char* what;
        QPointF from;
        QPointF to;
        bool made;
        double locationMetres;
        double lengthMetres;
    };
    // The location is the end nearer the lane's start, whichever way the mouse went: 150 to 100
    // gives location 100 and length 50, just as 40 to 90 gives 40 and 50. A drag that ends on
    // another link or covers less than a metre must make nothing.
    const Case cases[] = {
        {"with the lane", alongLane(lane, 40), alongLane(lane, 90), true, 40, 50},
        {"against the lane", alongLane(lane, 150), alongLane(lane, 100), true, 100, 50},
        {"under a metre", alongLane(lane, 20), alongLane(lane, 20.5), false, 0, 0},
        {"onto another link", alongLane(lane, 20), alongLane(other->mlGLane.first(), 60), false, 0, 0},
    };
    ReduceSpeedAreaEditor* editor = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int areas = gpScene->mlGReduceSpeedArea.size();
        const int steps = gpScene->mlOneOper.size();
        view()->resetTransform();
        view()->scale(8, 8); // sub-metre drags need a close view
        rightDrag(c.from, c.to);
        // Read again after each drag, because the window may not exist until the first area has
        // been made. That is also why the cases without an area accept a null editor.
        editor = mWindow->reduceSpeedAreaEditor();
        if (!c.made) {
            EXPECT_TRUE(!editor || !editor->isVisible());
            EXPECT_EQ(gpScene->mlGReduceSpeedArea.size(), areas);
            continue;
        }
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        GReduceSpeedArea* area = editor->currentArea();
        ASSERT_NE(area, nullptr);
        // Unlike a queue counter, an area is in the list while its window is still open. The undo
        // step comes with the confirmation.
        ASSERT_EQ(gpScene->mlGReduceSpeedArea.size(), areas + 1);
        const ReduceSpeedArea* record = area->record();
        // A length depends on two clicks, each with its own rounding, so the tolerance is doubled.
        // At zoom 8 it is 2 * 0.1875 = 0.375 scene units, then converted to metres.
        const double tolerance = clickTolerance() * scale() * 2;
        EXPECT_NEAR(record->location * scale(), c.locationMetres, tolerance);
        EXPECT_NEAR(record->areaLength * scale(), c.lengthMetres, tolerance);
        EXPECT_EQ(record->roadID, link->id());
        EXPECT_EQ(record->laneNumber, 2);
        EXPECT_EQ(record->toLaneNumber, 0);
        EXPECT_EQ(record->name, QString::number(record->reduceSpeedAreaID));
        click(editor, "btnSave");
        ASSERT_EQ(gpScene->mlOneOper.size(), steps + 1);
        EXPECT_EQ(lastStepKind(), int(ModifiedItem::Added));
        // Copied before the undo, which takes the area and possibly its record away.
        const long id = record->reduceSpeedAreaID;
        undo();
        EXPECT_EQ(gpScene->findGReduceSpeedAreaByID(id), nullptr);
        EXPECT_EQ(gpScene->mlGReduceSpeedArea.size(), areas);
    }
    // A right click on an area opens it; cancelled, a new one leaves the scene.
    view()->resetTransform();
    rightDrag(alongLane(lane, 100), alongLane(lane, 150));
    ASSERT_TRUE(editor->isVisible());
    click(editor, "btnSave");
    GReduceSpeedArea* last = gpScene->mlGReduceSpeedArea.last();
    // 125 m is the middle of the area just made from 100 to 150 m, so the click falls on it and
    // not on the bare lane.
    rightClick(alongLane(lane, 125));
    EXPECT_EQ(editor->currentArea(), last);
    click(editor, "btnCancel");
    EXPECT_TRUE(gpScene->mlGReduceSpeedArea.contains(last));
    const int areas = gpScene->mlGReduceSpeedArea.size();
    // The stretch from 160 to 180 m keeps clear of the saved area, since a press on that one would
    // open it instead of starting a new one.
    rightDrag(alongLane(lane, 160), alongLane(lane, 180));
    ASSERT_TRUE(editor->isVisible());
    click(editor, "btnCancel");
    EXPECT_EQ(gpScene->mlGReduceSpeedArea.size(), areas);
}

// Checks the shortest length accepted and what a station's record is measured from: x and y are
// the middle of the stretch on the centre line, while distance() is its end nearer the lane's
// start. The drag from 90 to 60 m thus gives a middle at 75 m, a length of 30 m and a distance of
// 60 m.
TEST_F(FacilityToolsTest, BusStationOfOneMetreAndMoreCentredOnTheStretch)
{
    GLink* link = farLink(200, 2);
    ASSERT_NE(link, nullptr);
    GLane* lane = link->mlGLane.first();
    form().actionBusStation->trigger();
    struct Case
    {
        const char* what;
        double fromMetres;
        double toMetres;
        bool made;
    };
    // The short drags are chosen around the pixel grid of 2.5 cm. 1.02 m is 40.8 pixels and lands
    // as 40 or 41, that is 1.00 or 1.025 m; 0.97 m is 38.8 pixels and lands as 38 or 39, at most
    // 0.975 m. So one reaches a metre and the other stays below it.
    const Case cases[] = {
        {"1 m", 100, 101.02, true},
        {"0.99 m", 60, 60.97, false},
        {"30 m against the lane", 90, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view()->resetTransform();
        view()->scale(40, 40); // a viewport pixel is 2.5 cm
        const int stations = gpScene->mlGBusStation.size();
        const int steps = gpScene->mlOneOper.size();
        rightDrag(alongLane(lane, c.fromMetres), alongLane(lane, c.toMetres));
        // A global that is read after each drag and can be null as long as no station window has
        // been opened.
        BusStationEditor* editor = gpBusStationEditor;
        if (!c.made) {
            EXPECT_TRUE(!editor || !editor->isVisible());
            EXPECT_EQ(gpScene->mlGBusStation.size(), stations);
            continue;
        }
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        GBusStation* station = editor->currentStation();
        ASSERT_NE(station, nullptr);
        const BusStation* record = station->record();
        // In metres, for two rounded ends: 2 * 1.5 / 40 = 0.075 scene units times the scale. The
        // position checks turn it back into scene units with px().
        const double tolerance = clickTolerance() * scale() * 2;
        const QPointF middle = alongLane(lane, (c.fromMetres + c.toMetres) / 2);
        EXPECT_NEAR(record->x, middle.x(), px(tolerance)); // on the centre line, not at the mouse
        EXPECT_NEAR(record->y, middle.y(), px(tolerance));
        EXPECT_NEAR(record->length * scale(), std::fabs(c.toMetres - c.fromMetres), tolerance);
        EXPECT_NEAR(station->distance() * scale(), std::min(c.fromMetres, c.toMetres), tolerance);
        EXPECT_EQ(record->mpLink, link->mpLink);
        EXPECT_EQ(record->laneNumber, 1);
        EXPECT_EQ(record->name, QString::number(record->busStationID));
        click(editor, "btnSave");
        ASSERT_EQ(gpScene->mlGBusStation.size(), stations + 1);
        ASSERT_EQ(gpScene->mlOneOper.size(), steps + 1);
    }
    // A right click on a station opens it without making one; one undo takes the last away.
    GBusStation* last = gpScene->mlGBusStation.last();
    const int stations = gpScene->mlGBusStation.size();
    view()->resetTransform();
    // The last station made covers 60 to 90 m, so 75 m hits its middle.
    rightClick(alongLane(lane, 75));
    EXPECT_EQ(gpBusStationEditor->currentStation(), last);
    click(gpBusStationEditor, "btnCancel");
    EXPECT_EQ(gpScene->mlGBusStation.size(), stations);
    const long lastId = last->record()->busStationID;
    undo();
    EXPECT_EQ(gpScene->findGBusStationByID(lastId), nullptr);
}

// A new station whose window is cancelled (button, Escape, or the window closed) is destroyed with
// its record: nothing is left in the scene, its lists or the undo history.
TEST_F(FacilityToolsTest, ACancelledNewBusStationIsDestroyed)
{
    GLink* link = farLink(200, 1);
    ASSERT_NE(link, nullptr);
    GLane* lane = link->mlGLane.first();
    form().actionBusStation->trigger();
    struct Case
    {
        const char* how;
        // The way of cancelling is a function, so the button, the key and the closing of the
        // window all run through the same checks below.
        std::function<void(BusStationEditor*)> cancel;
    };
    const Case cases[] = {
        {"cancel button", [](BusStationEditor* e) { click(e, "btnCancel"); }},
        {"Escape", [](BusStationEditor* e) { QTest::keyClick(e, Qt::Key_Escape); }},
        {"window closed", [](BusStationEditor* e) { e->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        view()->resetTransform();
        view()->scale(40, 40);
        const int stations = gpScene->mlGBusStation.size();
        const int steps = gpScene->mlOneOper.size();
        // Each case drags over the same stretch. A station left behind by the case before would
        // lie under this press and get in the way of a new one.
        rightDrag(alongLane(lane, 50), alongLane(lane, 80));
        ASSERT_NE(gpBusStationEditor, nullptr);
        ASSERT_TRUE(gpBusStationEditor->isVisible());
        // A QPointer turns null when its object is destroyed, so the station's end can be checked
        // without touching freed memory. No event loop runs between the click on the cancel button
        // and the check, so a deletion that was merely postponed would be reported.
        QPointer<GBusStation> station = gpBusStationEditor->currentStation();
        ASSERT_FALSE(station.isNull());
        c.cancel(gpBusStationEditor);
        EXPECT_TRUE(station.isNull()) << "the cancelled station is freed";
        // The window must let go of the station too, or it would keep a pointer to a destroyed
        // object.
        EXPECT_EQ(gpBusStationEditor->currentStation(), nullptr);
        EXPECT_EQ(gpScene->mlGBusStation.size(), stations);
        EXPECT_EQ(gpScene->mlOneOper.size(), steps);
    }
}

// --- Signal lamps, data collectors and departure points: windows opened for new items ---

TEST_F(FacilityToolsTest, SignalLampToolOpensAnExistingLampOrANewOneAtTheFoot)
{
    GSignalLamp* some = gpScene->mlGSignalLamp.first();
    const QPointF onLamp = some->mapToScene(some->shape().boundingRect().center());
    // The lamp expected in the window is the one the scene finds at this point, which need not be
    // the one the point was computed from.
    GSignalLamp* lamp = gpScene->identifyGSignalLamp(onLamp); // lamps of one stop line overlap
    ASSERT_NE(lamp, nullptr);
    const int lamps = gpScene->mlGSignalLamp.size();
    form().actionSignalLamp->trigger();
    ASSERT_EQ(view()->mapTool()->type(), 65545);
    rightClick(onLamp);
    CreatSignalLamp* window = mWindow->signalLampWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    // The id is looked for among the texts of all the line edits, so the check does not depend on
    // which field shows it.
    QStringList shown;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        shown << edit->text();
    EXPECT_TRUE(shown.contains(QString::number(lamp->id()))) << shown.join(QLatin1Char(',')).toStdString();
    // This button closes the window without making a lamp, as the unchanged count shows;
    // pushButton, used further down, is the one that confirms.
    click(window, "pushButton_2");
    EXPECT_EQ(gpScene->mlGSignalLamp.size(), lamps);

    GLink* link = farLink(100, 1);
    ASSERT_NE(link, nullptr);
    const int steps = gpScene->mlOneOper.size();
    // Half a metre beside the centre line but still on the lane. A lamp placed at the mouse would
    // be off in y by that half metre, while the check below allows 1e-6; along the lane the
    // tolerance of a click applies.
    rightClick(alongLane(link->mlGLane.first(), 70) + QPointF(0, px(0.5)));
    ASSERT_TRUE(window->isVisible());
    click(window, "pushButton");
    ASSERT_EQ(gpScene->mlGSignalLamp.size(), lamps + 1);
    GSignalLamp* made = gpScene->mlGSignalLamp.last();
    EXPECT_EQ(made->laneObject(), link->mlGLane.first());
    // On the centre line, at the foot of the click.
    EXPECT_NEAR(made->signalLamp()->y, alongLane(link->mlGLane.first(), 70).y(), 1e-6);
    EXPECT_NEAR(made->signalLamp()->x * scale(), alongLane(link->mlGLane.first(), 70).x() * scale(),
                clickTolerance() * scale() * 2);
    ASSERT_EQ(gpScene->mlOneOper.size(), steps + 1);
    undo();
    EXPECT_EQ(gpScene->mlGSignalLamp.size(), lamps);
}

// Follows one collector from click to undo: made and confirmed, opened again by a click on the
// same spot, closed, and taken away.
TEST_F(FacilityToolsTest, CollectorToolOpensTheCollectorWindowForANewCollector)
{
    GLink* link = farLink(100, 2);
    ASSERT_NE(link, nullptr);
    form().actionDrivInfoCollecter->trigger();
    const int collectors = gpScene->mlGVehicleDrivInfoCollector.size();
    const int steps = gpScene->mlOneOper.size();
    rightClick(alongLane(link->mlGLane.at(1), 30));
    VehicleDrivInfoCollecterEditor* editor = mWindow->vehicleDrivInfoCollecterEditor();
    ASSERT_TRUE(editor->isVisible());
    click(editor, "btnSave");
    ASSERT_EQ(gpScene->mlGVehicleDrivInfoCollector.size(), collectors + 1);
    GVehicleDrivInfoCollector* made = gpScene->mlGVehicleDrivInfoCollector.last();
    EXPECT_EQ(made->record()->roadID, link->id());
    EXPECT_EQ(made->record()->laneNumber, 2);
    ASSERT_EQ(gpScene->mlOneOper.size(), steps + 1);
    // A right click on it opens it again; nothing new.
    rightClick(alongLane(link->mlGLane.at(1), 30));
    EXPECT_EQ(editor->currentItem(), made);
    click(editor, "btnCancel");
    EXPECT_EQ(gpScene->mlGVehicleDrivInfoCollector.size(), collectors + 1);
    // Opening the collector again and cancelling left no step behind, so this undo meets the one
    // that made it.
    undo();
    EXPECT_EQ(gpScene->mlGVehicleDrivInfoCollector.size(), collectors);
}

// The same click on the same spot has two outcomes, depending on whether the link already has a
// departure point. The first opens the window for a new point; the second, once that point is
// saved, leaves this window closed and shows the search window.
TEST_F(FacilityToolsTest, DeparturePointToolOpensANewPointOnAFreeLinkAndListsOtherwise)
{
    GLink* link = farLink(100, 1);
    ASSERT_NE(link, nullptr);
    form().actionNewDeparturePoint->trigger();
    const int points = gpScene->mlGDeparturePoint.size();
    const int steps = gpScene->mlOneOper.size();
    rightClick(alongLane(link->mlGLane.first(), 50));
    DeparturePointEditor* editor = mWindow->departurePointEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    // The title tells a window opened for a new point from one opened for an existing point.
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("新建发车点"));
    click(editor, "btnSave");
    ASSERT_EQ(gpScene->mlGDeparturePoint.size(), points + 1);
    EXPECT_EQ(gpScene->mlGDeparturePoint.last()->mpGLink, link);
    EXPECT_EQ(gpScene->mlOneOper.size(), steps + 1);
    // The link has one now: the search window lists every departure point.
    rightClick(alongLane(link->mlGLane.first(), 50));
    EXPECT_FALSE(editor->isVisible());
    ASSERT_NE(gpItemSelected, nullptr);
    EXPECT_TRUE(gpItemSelected->isVisible());
    undo();
    EXPECT_EQ(gpScene->mlGDeparturePoint.size(), points);
}

} // namespace

namespace {

// --- A session of the facility tools, saved and reopened ---

TEST_F(FacilityToolsTest, SessionOfFacilityToolsSurvivesSaveAndReopen)
{
    // Taken before anything is placed, as the baseline for the row counts. It covers all tables,
    // which does no harm since it is read one table at a time.
    const QStringList original = recorddump::dumpDatabaseFile(mPath);
    GLink* link = farLink(300, 2);
    ASSERT_NE(link, nullptr);
    GLane* first = link->mlGLane.first();
    GLane* second = link->mlGLane.at(1);
    form().actionQueueCounter->trigger();
    // The places are spread over the two lanes so that no press falls on an item made earlier,
    // which would open that item instead. The first lane holds the departure point at 10 m, the
    // station from 150 to 180, the counter at 250 and the detector at 280; the second holds the
    // travel-time detector at 20 and 200 with the area from 100 to 140.
    rightClick(alongLane(first, 250));
    click(mWindow->vehicleQueueCounterEditor(), "btnSave");
    form().actionTravelDetector->trigger();
    // The two clicks are the start and the end of one travel-time detector on one record, so its
    // table also grows by a single row.
    rightClick(alongLane(second, 20));
    rightClick(alongLane(second, 200));
    click(mWindow->vehicleTravelDetectorEditor(), "btnSave");
    form().actionDetectorEditor->trigger();
    rightClick(alongLane(first, 280));
    click(mWindow->vehicleDetectorEditor(), "btnSave");
    form().actionReduceSpeedArea->trigger();
    rightDrag(alongLane(second, 100), alongLane(second, 140));
    click(mWindow->reduceSpeedAreaEditor(), "btnSave");
    form().actionBusStation->trigger();
    rightDrag(alongLane(first, 150), alongLane(first, 180));
    click(gpBusStationEditor, "btnSave");
    form().actionNewDeparturePoint->trigger();
    rightClick(alongLane(first, 10));
    click(mWindow->departurePointEditor(), "btnSave");

    // The link is found again by its id after the reopening, because the item pointers from before
    // belong to the net that was open then.
    const long linkId = link->id();
    mWindow->netFiles().doSaveNetData();
    // The save time and the view's centre stay out of the comparison.
    const QStringList skip{QStringLiteral("IDGenerater"), QStringLiteral("Logger"), QStringLiteral("Configuration"),
                           QStringLiteral("NetDisplayConfig")};
    const QStringList saved = recorddump::dumpDatabaseFile(mPath, skip);
    // One row more in each table of the facilities placed.
    for (const char* table : {"VehicleQueueCounter", "VehicleTravelDetector", "VehicleDetector", "ReduceSpeedArea",
                              "BusStation", "DeparturePoint"}) {
        SCOPED_TRACE(table);
        // The separator after the name and the anchor at the start of the line keep a table from
        // matching another whose name merely begins with or contains its own. The prefix is
        // escaped because the bar means "or" in a regular expression.
        const QString prefix = QLatin1String(table) + QLatin1Char('|');
        EXPECT_EQ(saved.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(prefix))).size(),
                  original.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(prefix))).size() +
                      1);
    }
    // Calls the method by name through Qt's meta-object system, which returns false if no such
    // method can be invoked. The call stays within one thread and is therefore direct, so the net
    // has been opened by the time it returns.
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
    // Saving the reopened net without a change must write the same records again. Anything lost or
    // altered in loading shows up as a difference between the two dumps.
    mWindow->netFiles().doSaveNetData();
    recorddump::expectSameDump(saved, recorddump::dumpDatabaseFile(mPath, skip), QStringLiteral("reopened and saved"));
    GLink* reopened = gpScene->findGLinkByLinkID(linkId);
    ASSERT_NE(reopened, nullptr);
    int onLink = 0;
    // Adds 1 for each station on the link. A station without a link adds 0, and the test for null
    // comes first so that its link is not read.
    for (GBusStation* station : gpScene->mlGBusStation)
        onLink += station->record()->mpLink && station->record()->mpLink->linkID == linkId;
    EXPECT_EQ(onLink, 1);
}

} // namespace
