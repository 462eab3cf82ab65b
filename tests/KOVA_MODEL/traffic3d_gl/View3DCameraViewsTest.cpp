// The 3D view's camera views drawn for real, along the user's path: a flight path picked with
// right double clicks and drawn on the ground, the fly-through window opened by a left double
// click, the camera flying at the window's height and back to orbiting at the path's end; a
// vehicle of a run picked with a double click and followed from behind or from the driver's seat
// until the run ends; the camera actions of the tool bar reaching the docked view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QWheelEvent>

#include "KovaSimuGlobals.h"
#include "NetInterface.h"
#include "NetworkChanges.h"
#include "SimuInterface.h"
#include "View3DFrames.h"
#include "setView.h"

namespace view3d_camera_test {

using namespace view3d_test;

void doubleClick(QWidget& widget, const QPointF& at, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonDblClick, at, button, button, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

int pathPixels(const QImage& image)
{
    return int(share(image, MyopenglWidget::flightPathColour(), QRect(), 0.12f) * image.width() * image.height());
}

TEST_F(View3DFixture, APickedPathIsFlownAtTheWindowsHeightAndTheOrbitComesBack)
{
    MyopenglWidget& v = view();
    const QImage orbit = frame();
    EXPECT_EQ(pathPixels(orbit), 0);
    const QPointF p(90, 170), q(230, 170);
    doubleClick(v, p, Qt::RightButton);
    EXPECT_TRUE(v.flyPath().isEmpty()) << "no path without the flight view";

    v.switchCameraView();
    ASSERT_TRUE(v.pathPicking());
    mGui->dialogs().clear();
    doubleClick(v, p, Qt::LeftButton);
    ASSERT_EQ(mGui->dialogs().asked().size(), 1) << "nothing picked yet";
    EXPECT_EQ(mGui->dialogs().asked().at(0).title, QStringLiteral("你好"));
    EXPECT_EQ(mGui->dialogs().asked().at(0).text, QStringLiteral("请使用鼠标右键双击依次点选漫游路径，左键双击终止"));
    EXPECT_EQ(v.flyDialog(), nullptr);

    doubleClick(v, p, Qt::RightButton);
    doubleClick(v, q, Qt::RightButton);
    ASSERT_EQ(v.flyPath().size(), 3);
    EXPECT_EQ(v.flyPath().at(0), v.flyPath().at(1)) << "the first point twice";
    const QVector3D groundP = v.ScreenToWorldCoordinates(p), groundQ = v.ScreenToWorldCoordinates(q);
    EXPECT_NEAR((v.flyPath().at(2) - groundQ).length(), 0, 1e-4f);
    EXPECT_NEAR(groundP.y(), 0, 1e-4f) << "on the ground";
    EXPECT_NEAR((v.worldToScreen(groundQ) - q).manhattanLength(), 1, 1.5) << "the point under the mouse";
    const QImage picked = frame();
    EXPECT_GT(pathPixels(picked), 100) << "the path is drawn on the ground";

    doubleClick(v, q, Qt::LeftButton);
    setView* window = v.flyDialog();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(window->tableWidget->rowCount(), 2);
    const float legSeconds = (groundQ - groundP).length() / 0.4f;
    EXPECT_NEAR(window->tableWidget->item(1, 2)->text().toFloat(), legSeconds, 0.01f);
    EXPECT_EQ(pathPixels(frame()), 0) << "the drawn path goes with the window";

    // Ten metres up, the leg flown in 4 s.
    window->lineEditViableId->setText(QStringLiteral("10"));
    window->tableWidget->item(1, 2)->setText(QStringLiteral("4"));
    window->pushButton_On->click();
    ASSERT_TRUE(v.flying());
    EXPECT_FALSE(v.pathPicking());
    ASSERT_TRUE(v.camera().isFree());
    const float metre = 1.0f / float(gpKovaInterface->netInterface()->sceneScale()) / v.sceneScale();
    EXPECT_NEAR(v.camera().position().y(), 10 * metre, 1e-4f);
    EXPECT_NEAR(v.camera().position().x(), groundP.x(), 1e-4f);
    EXPECT_FLOAT_EQ(v.camera().elevation(), 0) << "level at 50 m and below";
    const QVector3D leg = (groundQ - groundP).normalized();
    EXPECT_NEAR(QVector3D::dotProduct(v.camera().front(), leg), 1, 1e-4f) << "heading along the leg";
    // Level at ten metres: sky over the upper half, the ground under the lower one.
    const QImage flying = frame();
    EXPECT_GT(share(flying, sunnySky(), QRect(0, 0, 320, 100)), 0.9);
    EXPECT_LT(share(flying, sunnySky(), QRect(0, 140, 320, 100)), 0.05);
    EXPECT_LT(share(orbit, sunnySky(), QRect(0, 0, 320, 100)), 0.5) << "unlike the orbit's view from above";

    // No run: the frames do not fly. Stepped by hand, 0.25 s a frame.
    frame();
    EXPECT_NEAR(v.camera().position().x(), groundP.x(), 1e-4f);
    QVector3D half;
    for (int i = 0; i < 40 && v.flying(); ++i) {
        v.updateCameraPosition(0.25f);
        if (i == 7)
            half = v.camera().position();
    }
    // About half way after about half the leg's time, still at the height.
    const float along = QVector3D::dotProduct(half - groundP, leg) / (groundQ - groundP).length();
    EXPECT_GT(along, 0.35f);
    EXPECT_LT(along, 0.65f);
    EXPECT_NEAR(half.y(), 10 * metre, 1e-4f);
    EXPECT_FALSE(v.flying());
    EXPECT_TRUE(v.pathPicking()) << "a new path may be picked at once";
    EXPECT_FALSE(v.camera().isFree()) << "orbiting again";

    // Switching the flight view off during a flight ends it without path picking.
    doubleClick(v, p, Qt::RightButton);
    doubleClick(v, q, Qt::RightButton);
    doubleClick(v, q, Qt::LeftButton);
    ASSERT_TRUE(v.flyDialog());
    v.flyDialog()->pushButton_On->click();
    ASSERT_TRUE(v.flying());
    v.switchCameraView();
    EXPECT_FALSE(v.camera().isFree());
    v.updateCameraPosition(0.1f);
    EXPECT_FALSE(v.flying());
    EXPECT_FALSE(v.pathPicking());
    v.switchCameraView();
    v.switchCameraView();
    EXPECT_FALSE(v.pathPicking()) << "twice: off";
    EXPECT_TRUE(v.flyPath().isEmpty());
}

// Cancelling the window forgets the path.
TEST_F(View3DFixture, ACancelledFlyThroughWindowForgetsThePath)
{
    MyopenglWidget& v = view();
    frame();
    v.switchCameraView();
    doubleClick(v, QPointF(100, 160), Qt::RightButton);
    doubleClick(v, QPointF(200, 160), Qt::RightButton);
    doubleClick(v, QPointF(200, 160), Qt::LeftButton);
    ASSERT_TRUE(v.flyDialog());
    v.flyDialog()->pushButton_off->click();
    EXPECT_TRUE(v.flyPath().isEmpty());
    EXPECT_FALSE(v.flying());
    EXPECT_TRUE(v.pathPicking());
}

struct FollowCase
{
    const char* name;
    bool flowCar;
};

class FollowView : public View3DFixture, public ::testing::WithParamInterface<FollowCase>
{};

// A car of the run picked where it is drawn; followed until the run ends. From behind the car
// fills the view; from the driver's seat the car itself is not drawn.
TEST_P(FollowView, ADoubleClickedCarIsFollowedUntilTheRunEnds)
{
    const FollowCase c = GetParam();
    MyopenglWidget& v = view();
    frame();
    // No vehicle at all: the camera turns free and lets go at the next frame.
    c.flowCar ? v.switchFlowCarView() : v.switchDriverView();
    ASSERT_TRUE(v.vehiclePickMode());
    EXPECT_EQ(v.flowCarView(), c.flowCar);
    doubleClick(v, QPointF(160, 120), Qt::LeftButton);
    EXPECT_TRUE(v.followingVehicle());
    frame();
    EXPECT_FALSE(v.followingVehicle());
    EXPECT_FALSE(v.camera().isFree());

    const float metre = 1.0f / float(gpKovaInterface->netInterface()->sceneScale()) / v.sceneScale();
    bool followed = false;
    int carPixels = 0, drawn = 0, inFrame = 0;
    float distance = -1, height = -1;
    const auto tryToFollow = [&] {
        frame();
        for (const vehicletrajectory& t : v.frameVehicles()) {
            // The sample's car, "小轿车": a car, or an SUV by its length (its coach is a "coach").
            if (t.typeName != QStringLiteral("car") && t.typeName != QStringLiteral("suv"))
                continue;
            const QVector3D at = MyopenglWidget::worldPositionOf(t, v.sceneScale());
            const QPointF pixel = v.worldToScreen(at + QVector3D(0, 0.7f * metre, 0));
            if (!QRectF(2, 2, 316, 236).contains(pixel))
                continue;
            doubleClick(v, pixel, Qt::LeftButton);
            if (!v.followingVehicle())
                continue;
            const qint64 id = v.followedVehicleId();
            const QImage image = frame();
            if (!v.followingVehicle())
                return; // it left the network just now: the next refresh tries again
            followed = true;
            EXPECT_EQ(v.followedVehicleId(), id);
            EXPECT_TRUE(v.camera().isFree());
            for (const vehicletrajectory& u : v.frameVehicles())
                if (u.id == id) {
                    const QVector3D car = MyopenglWidget::worldPositionOf(u, v.sceneScale());
                    distance = (v.camera().position() - car).length() / metre;
                    height = (v.camera().position().y() - car.y()) / metre;
                }
            carPixels = vehiclePixels(image, sunnySky());
            drawn = v.drawnVehicles();
            inFrame = v.frameVehicles().size();
            return;
        }
    };
    runWith(120, [&] {
        if (followed || gpKovaInterface->simuInterface()->batchNumber() < 20)
            return;
        // The run holds while cars are picked, so that a loaded machine's late refreshes do not
        // meet the run's end before a car was caught.
        const bool paused = mpRun->pause();
        tryToFollow();
        if (paused)
            mpRun->start();
    });
    ASSERT_TRUE(followed) << "no car could be picked in the run's frames";
    if (c.flowCar) {
        EXPECT_GT(distance, 10.0f) << "behind the car";
        EXPECT_LT(distance, 40.0f);
        EXPECT_GT(height, 3.0f) << "above it";
        EXPECT_GT(carPixels, 300) << "the followed car fills part of the view";
        EXPECT_EQ(drawn, inFrame);
    } else {
        EXPECT_LT(distance, 3.0f) << "in the driver's seat";
        EXPECT_NEAR(height, 1.2f, 0.1f);
        EXPECT_EQ(drawn, inFrame - 1) << "the car itself is not drawn";
    }
    frame();
    EXPECT_FALSE(v.followingVehicle()) << "the run's end lets go";
    EXPECT_FALSE(v.camera().isFree());
    EXPECT_EQ(v.followedVehicleId(), -1);
}

INSTANTIATE_TEST_SUITE_P(Views, FollowView,
                         ::testing::Values(FollowCase{"followCar", true}, FollowCase{"driver", false}),
                         [](const ::testing::TestParamInfo<FollowCase>& info) { return info.param.name; });

// The tool bar's camera actions reach the view in the dock; the switch to 2D and back resets them.
// The main window shown with the 3D view docked through the "2D/3D" action; null without one.
MyopenglWidget* showDockedView(VynTraffic3DPlugin* plugin)
{
    QMainWindow* window = gpKovaInterface->guiInterface()->mainWindow();
    window->setCentralWidget(new QWidget);
    window->resize(800, 600);
    window->show();
    plugin->switchAction()->trigger();
    return plugin->view();
}

TEST_F(View3DFixture, TheCameraActionsReachTheDockedView)
{
    MyopenglWidget* v = showDockedView(mPlugin);
    ASSERT_TRUE(v);
    QMainWindow* window = gpKovaInterface->guiInterface()->mainWindow();
    QList<QAction*> tools; // the camera views: flight, driver, follow car
    for (QAction* action : mPlugin->toolActions())
        if (action->objectName().endsWith(QLatin1String("Perspective")))
            tools << action;
    ASSERT_EQ(tools.size(), 3);
    tools.at(0)->trigger();
    EXPECT_TRUE(v->pathPicking());
    EXPECT_FALSE(tools.at(1)->isEnabled());
    tools.at(0)->trigger();
    EXPECT_FALSE(v->pathPicking());
    tools.at(1)->trigger();
    EXPECT_TRUE(v->vehiclePickMode());
    EXPECT_FALSE(v->flowCarView()) << "the driver's view";
    tools.at(1)->trigger();
    EXPECT_FALSE(v->vehiclePickMode());
    tools.at(2)->trigger();
    EXPECT_TRUE(v->vehiclePickMode());
    EXPECT_TRUE(v->flowCarView());

    // The view modes reach the view as well; one turns the other off.
    QAction* move = mPlugin->findChild<QAction*>(QStringLiteral("Move"));
    QAction* adjust = mPlugin->findChild<QAction*>(QStringLiteral("Adjuststatus"));
    ASSERT_TRUE(move && adjust);
    tools.at(2)->trigger(); // the follow-car view off, the tools on again
    move->trigger();
    EXPECT_TRUE(v->moveModelMode());
    adjust->trigger();
    EXPECT_FALSE(v->moveModelMode());
    EXPECT_TRUE(v->operationModelMode());
    EXPECT_FALSE(move->isChecked());
    tools.at(2)->trigger();

    mPlugin->switchAction()->trigger(); // back to 2D, camera view still on
    EXPECT_TRUE(mPlugin->cameraFree());
    EXPECT_TRUE(tools.at(0)->isEnabled());
    EXPECT_FALSE(tools.at(2)->isChecked());
    mPlugin->switchAction()->trigger(); // a new view, every mode off
    ASSERT_TRUE(mPlugin->view());
    EXPECT_FALSE(mPlugin->view()->vehiclePickMode());
    // Back to 2D with a mode of the view on: the hidden view keeps none.
    MyopenglWidget* shown = mPlugin->view();
    shown->operationModel();
    ASSERT_TRUE(shown->operationModelMode());
    mPlugin->switchAction()->trigger();
    ASSERT_EQ(mPlugin->view(), shown) << "the window is kept";
    EXPECT_FALSE(shown->operationModelMode());
    window->hide();
}

// The 3D tools that work by a double click say so in the window's status bar when they turn on,
// as the 2D tools say how to draw, cut to the bar's room with the whole hint as its tool tip;
// turned off, the hint goes, its tool tip too.
TEST_F(View3DFixture, ToolsThatWorkByADoubleClickSaySoInTheStatusBar)
{
    MyopenglWidget* v = showDockedView(mPlugin);
    ASSERT_TRUE(v);
    QMainWindow* window = gpKovaInterface->guiInterface()->mainWindow();
    QStatusBar* bar = gpKovaInterface->guiInterface()->statusBar();
    ASSERT_NE(bar, nullptr);
    struct Case
    {
        const char* action;
        const char* says;
    };
    const Case cases[] = {
        {"carFollowingPerspective", "跟车视角：在三维视图中左键双击一辆车"},
        {"DriversPerspective", "驾驶员第一人称视角：在三维视图中左键双击一辆车"},
        {"flightPerspective", "飞行漫游视角：在三维视图中右键双击"},
        {"Adjuststatus", "调整：在三维视图中双击一个模型"},
        {"Move", "移动：在三维视图中双击一个模型"},
        // A 2D map tool as well: the docked view stays and the bar says how it is used there.
        {"creatDatumMark", "个体对象：在三维视图中右键双击地面"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* action = mPlugin->findChild<QAction*>(QLatin1String(c.action));
        ASSERT_NE(action, nullptr);
        action->trigger();
        ASSERT_TRUE(action->isChecked());
        EXPECT_TRUE(v->isVisible()) << "the docked view stays in the window's middle";
        // Whole in the bar's tool tip; in the bar as far as the window's room goes.
        const QString whole = bar->toolTip();
        const QString shown = bar->currentMessage();
        EXPECT_TRUE(whole.startsWith(QString::fromUtf8(c.says))) << whole.toStdString();
        EXPECT_TRUE(shown == whole || (shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1))))
            << shown.toStdString();
        action->trigger();
        EXPECT_EQ(bar->currentMessage(), QString());
        EXPECT_EQ(bar->toolTip(), QString());
    }
    window->hide();
}

// The three creation tools of the tool bar switch their modes of the docked view as well: one on
// turns the others off, a second trigger ends it; the row's tool forgets the line picked before.
TEST_F(View3DFixture, TheCreationToolsSwitchTheirModesOfTheDockedView)
{
    MyopenglWidget* v = showDockedView(mPlugin);
    ASSERT_TRUE(v);
    QMainWindow* window = gpKovaInterface->guiInterface()->mainWindow();
    using Mode = bool (MyopenglWidget::*)() const;
    const struct
    {
        const char* action;
        Mode mode;
    } cases[] = {{"creatDatumMark", &MyopenglWidget::datumPointMode},
                 {"creatFlowerfed", &MyopenglWidget::arrayLineMode},
                 {"creatBaseFace", &MyopenglWidget::baseFaceMode}};
    const Mode all[] = {&MyopenglWidget::datumPointMode, &MyopenglWidget::arrayLineMode, &MyopenglWidget::baseFaceMode,
                        &MyopenglWidget::moveModelMode};
    QAction* move = mPlugin->findChild<QAction*>(QStringLiteral("Move"));
    ASSERT_TRUE(move);
    for (const auto& c : cases) {
        QAction* action = mPlugin->findChild<QAction*>(QString::fromLatin1(c.action));
        ASSERT_TRUE(action) << c.action;
        move->trigger(); // another mode on first
        ASSERT_TRUE(v->moveModelMode());
        action->trigger();
        for (Mode m : all)
            EXPECT_EQ((v->*m)(), m == c.mode) << c.action;
        EXPECT_TRUE(action->isChecked()) << c.action;
        EXPECT_FALSE(move->isChecked()) << c.action;
        action->trigger();
        EXPECT_FALSE((v->*c.mode)()) << c.action;
        EXPECT_FALSE(action->isChecked()) << c.action;
    }
    window->hide();
}

void mouse(QWidget& widget, QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void wheel(QWidget& widget, int angle)
{
    QWheelEvent event(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// The user's drags and wheel on the view: the first move after a press only says where the drag
// starts; a left drag orbits a tenth of a degree a pixel; a right drag pans; the wheel comes 0.1
// nearer a notch, and does nothing while a model is operated. Moving the camera is no change of the
// network (its releases once marked one, and closing asked to save).
TEST_F(View3DFixture, DragsAndTheWheelMoveTheCameraFromTheSecondMoveOn)
{
    MyopenglWidget& v = view();
    OrbitCamera3D& camera = v.camera();
    camera.setAngles(0, 45);
    const float dpr = float(v.devicePixelRatioF());
    NetworkChanges::ofOpenNetwork().markUnchanged();

    mouse(v, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    mouse(v, QEvent::MouseMove, {140, 100}, Qt::NoButton, Qt::LeftButton);
    EXPECT_FLOAT_EQ(camera.yaw(), 0) << "the first move changes nothing";
    mouse(v, QEvent::MouseMove, {150, 120}, Qt::NoButton, Qt::LeftButton);
    EXPECT_NEAR(camera.yaw(), -1.0f * dpr, 1e-4f);
    EXPECT_NEAR(camera.pitch(), 45 + 2.0f * dpr, 1e-4f);
    mouse(v, QEvent::MouseButtonRelease, {150, 120}, Qt::LeftButton, Qt::NoButton);
    mouse(v, QEvent::MouseMove, {250, 220}, Qt::NoButton, Qt::NoButton);
    EXPECT_NEAR(camera.yaw(), -1.0f * dpr, 1e-4f) << "no camera move without a button";

    const QVector3D target = camera.target();
    mouse(v, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
    mouse(v, QEvent::MouseMove, {110, 100}, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(camera.target(), target) << "the first move of a right drag changes nothing";
    mouse(v, QEvent::MouseMove, {120, 100}, Qt::NoButton, Qt::RightButton);
    const QVector3D moved = camera.target() - target;
    EXPECT_NEAR(moved.length(), 10 * dpr * OrbitCamera3D::panGain(camera.distance()), 1e-5f);
    EXPECT_FLOAT_EQ(camera.pitch(), 45 + 2.0f * dpr) << "a right drag does not turn";
    mouse(v, QEvent::MouseButtonRelease, {120, 100}, Qt::RightButton, Qt::NoButton);
    // The middle button pans as the right one.
    const QVector3D panned = camera.target();
    mouse(v, QEvent::MouseButtonPress, {100, 100}, Qt::MiddleButton, Qt::MiddleButton);
    mouse(v, QEvent::MouseMove, {110, 100}, Qt::NoButton, Qt::MiddleButton);
    mouse(v, QEvent::MouseMove, {120, 100}, Qt::NoButton, Qt::MiddleButton);
    mouse(v, QEvent::MouseButtonRelease, {120, 100}, Qt::MiddleButton, Qt::NoButton);
    EXPECT_NEAR((camera.target() - panned - moved).length(), 0, 1e-5f);

    const float d = camera.distance();
    wheel(v, 120);
    EXPECT_NEAR(camera.distance(), d - 0.1f, 1e-4f);
    wheel(v, -240);
    EXPECT_NEAR(camera.distance(), d + 0.1f, 1e-4f);
    EXPECT_FALSE(NetworkChanges::ofOpenNetwork().changed()) << "moving the camera changes no record";
    v.operationModel();
    ASSERT_TRUE(v.operationModelMode());
    wheel(v, 120);
    EXPECT_NEAR(camera.distance(), d + 0.1f, 1e-4f) << "the wheel is the operated model's";
}

// The small view commands: the viable click turns every interaction mode off; a dragged model
// flips the drag flag and keeps its path either way; the lamp colour id a form hands over is kept;
// a library is wired to the drag only when it has the drag signal.
TEST_F(View3DFixture, TheSmallViewCommandsKeepWhatTheyAreHanded)
{
    MyopenglWidget& v = view();
    v.moveModel();
    ASSERT_TRUE(v.moveModelMode());
    v.clickedViable();
    EXPECT_FALSE(v.moveModelMode());

    const bool before = v.dragModelOn();
    v.drapSence(QStringLiteral("Models3D/a.obj"));
    EXPECT_NE(v.dragModelOn(), before);
    EXPECT_EQ(v.dragModelPath(), QStringLiteral("Models3D/a.obj"));
    v.drapSence(QStringLiteral("Models3D/b.obj"));
    EXPECT_EQ(v.dragModelOn(), before);
    EXPECT_EQ(v.dragModelPath(), QStringLiteral("Models3D/b.obj"));

    v.receiveLampColorId(QVector3D(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(v.lampColorId(), QVector3D(0.25f, 0.5f, 0.75f));

    QObject plain;
    EXPECT_FALSE(v.connectTodragModel(&plain));
    EXPECT_FALSE(v.connectTodragModel(nullptr));
}

// The camera commands: switching a camera mode on turns the interaction modes off (double clicks
// then pick the path or the vehicle); the driver's and the follow-car view share one toggle, whose
// second call turns it off and leaves the kind of the last one.
TEST_F(View3DFixture, CameraModesTurnTheEditingModesOff)
{
    MyopenglWidget& v = view();
    struct
    {
        const char* what;
        void (MyopenglWidget::*on)();
        bool (MyopenglWidget::*shown)() const;
    } const cases[] = {
        {"flight path", &MyopenglWidget::switchCameraView, &MyopenglWidget::pathPicking},
        {"driver's view", &MyopenglWidget::switchDriverView, &MyopenglWidget::vehiclePickMode},
        {"follow-car view", &MyopenglWidget::switchFlowCarView, &MyopenglWidget::vehiclePickMode},
    };
    for (const auto& c : cases) {
        v.moveModel();
        ASSERT_TRUE(v.moveModelMode()) << c.what;
        (v.*c.on)();
        EXPECT_TRUE((v.*c.shown)()) << c.what;
        EXPECT_FALSE(v.moveModelMode()) << c.what;
        v.operationModel();
        EXPECT_TRUE(v.operationModelMode()) << c.what << ": an editing mode may come back";
        v.closeAllSetFalg();
        (v.*c.on)();
        EXPECT_FALSE((v.*c.shown)()) << c.what << ": the second call turns it off";
    }
    v.switchDriverView();
    v.switchFlowCarView();
    EXPECT_FALSE(v.vehiclePickMode());
    EXPECT_TRUE(v.flowCarView());
}

} // namespace view3d_camera_test
