// The built-in 3D view drawn on a real context: the crossroads' roads under the sky, the road
// network switched off by its setting, vehicles only while a run goes on, broken model files that
// leave the frame drawn, the network's free texts in their colours, and the switch between 2D and
// 3D through the plug-in's action and Ctrl+D.
#include <cmath>
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QShortcut>

#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QtMath>

#include "FileHelper.h"
#include "GTextItem.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IBusStation.h"
#include "ILane.h"
#include "ILink.h"
#include "ISignalLamp.h"
#include "KovaGlobals.h"
#include "KovaSimuGlobals.h"
#include "KovaTestSupport.h"
#include "NetInterface.h"
#include "OnlineRecords.h"
#include "RoadScene3D.h"
#include "RunContext.h"
#include "View3DFrames.h"
#include "setup3Dinterface.h"

namespace view3d_render_test {

using namespace view3d_test;

TEST_F(View3DFixture, TheCrossroadsLiesUnderTheSkyAndItsRoadsLeaveWithTheirSetting)
{
    const QImage image = frame();
    ASSERT_EQ(image.size(), QSize(320, 240));
    ASSERT_TRUE(view().glReady());
    EXPECT_GT(view().roadScene().laneSurfaces, 0);
    const QRect top(0, 0, 320, 20), middle(110, 80, 100, 80);
    EXPECT_GT(share(lowFrame(), sunnySky(), top), 0.5) << "sky on top, the camera lowered";
    const double road = share(image, RoadSceneBuilder::roadColour(), middle) +
                        share(image, RoadSceneBuilder::connectorColour(), middle);
    EXPECT_GT(road, 0.15) << "roads in the middle";
    EXPECT_GT(share(image, RoadSceneBuilder::markingColour(), image.rect(), 0.1), 0.0005) << "lane lines";
    EXPECT_EQ(vehiclePixels(image, sunnySky()), 0) << "no vehicle before a run";

    net().state().switches.roadNetwork = false;
    const QImage without = frame();
    EXPECT_LT(share(without, RoadSceneBuilder::roadColour(), middle), 0.01);
    EXPECT_GT(share(without, RoadSceneBuilder::groundColour(), middle), 0.8) << "the ground shows instead";

    net().state().switches.roadNetwork = true;
    net().state().switches.backgroundStyle = 2;
    EXPECT_LT(share(lowFrame(), sunnySky(), top), 0.01) << "the night sky replaces the sunny one";
}

TEST_F(View3DFixture, VehiclesAreDrawnWhileTheRunGoesOnAndNoMoreAfterItsEnd)
{
    ASSERT_EQ(vehiclePixels(frame(), sunnySky()), 0);
    int bestPixels = 0, bestDrawn = 0;
    bool held = false;
    const auto look = [&] {
        const QImage image = frame();
        bestPixels = std::max(bestPixels, vehiclePixels(image, sunnySky()));
        bestDrawn = std::max(bestDrawn, view().drawnVehicles());
    };
    runWith(120, [&] {
        if (gpKovaInterface->simuInterface()->batchNumber() < 20)
            return;
        look();
        if (held)
            return;
        // Once, the run holds while its frames are looked at, so that a loaded machine's late
        // refreshes cannot all meet the run's end first.
        held = true;
        const bool paused = mpRun->pause();
        look();
        look();
        if (paused)
            mpRun->start();
    });
    EXPECT_GT(bestDrawn, 0) << "vehicles handed over and drawn";
    EXPECT_GE(bestPixels, 3) << "their colours on screen";
    const QImage after = frame();
    EXPECT_EQ(view().drawnVehicles(), 0);
    EXPECT_EQ(vehiclePixels(after, sunnySky()), 0) << "none after the run's end";
}

// Pixels of a lit lamp: strongly red, green or yellow (lamp sides are lit at 60 %).
enum class Lit { Red, Green, Yellow };
int lampPixels(const QImage& image, Lit colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QVector3D c = rgb(image.pixel(x, y));
            const bool red = c.x() > 0.35f, green = c.y() > 0.35f;
            const bool redOff = c.x() < 0.15f, greenOff = c.y() < 0.15f;
            if (c.z() >= 0.15f)
                continue;
            if ((colour == Lit::Red && red && greenOff) || (colour == Lit::Green && green && redOff) ||
                (colour == Lit::Yellow && red && green && std::abs(c.x() - c.y()) < 0.1f))
                ++count;
        }
    return count;
}

// The signal poles of the approaches, looked at along the road from before the first pole, so
// that its three heads stand side by side: grey before a run; while a run goes on each head shows
// its lamp's colour (the straight one lane 2's lamp, the right one lane 1's, the left one none:
// grey); grey again once it stopped; the display switch for signal lamps takes the poles away.
// Then a real run of the crossroads: lit heads in its frames, none after it.
TEST_F(View3DFixture, LampHeadsShowRedOrGreenWhileRunningAndGreyWhenStopped)
{
    const QList<ISignalLamp*> added = addLaneLamps();
    ASSERT_EQ(added.size(), 8);
    ASSERT_EQ(view().lampStandardRecords().size(), 4);
    EXPECT_TRUE(view().hasLampStandards());
    const LampStandardRecord pole = view().lampStandardRecords().first();
    const float f = net().getKovaPtr(), metre = 1.0f / f; // scale 1: a pixel is a metre
    const QVector3D foot(pole.position.x() / f, pole.position.z() / f, pole.position.y() / f);
    // The framing keeps at least one world unit (75 m here) around its box: dollied in to about
    // 20 m, then turned to look along the road (the heads' row runs across it).
    view().camera().frame(foot - QVector3D(1, 0, 1) * metre, foot + QVector3D(1, 8, 1) * metre);
    view().camera().setDistance(view().camera().distance() * std::pow(0.9f, 20.0f));
    view().camera().orbit(-qRadiansToDegrees(pole.rotation.y()) / 0.1f, 0);

    const QImage before = frame();
    EXPECT_EQ(view().drawnLampStandards(), 4);
    for (Lit c : {Lit::Red, Lit::Green, Lit::Yellow})
        EXPECT_EQ(lampPixels(before, c), 0) << "grey heads before a run";

    // The heads' lamps set by hand while the view takes the run as going on.
    NetInterface* network = gpKovaInterface->netInterface();
    ISignalLamp* straight = network->findSignalLamp(long(pole.lampIds.y()));
    ISignalLamp* right = network->findSignalLamp(long(pole.lampIds.z()));
    ASSERT_TRUE(straight && right);
    EXPECT_EQ(pole.lampIds.x(), -1.0f) << "no lane turns left only";
    bool running = true;
    view().setRunningProbe([&running] { return running; });
    straight->setLampColor(QStringLiteral("G"));
    right->setLampColor(QStringLiteral("R"));
    const QImage greenAndRed = frame();
    EXPECT_GT(lampPixels(greenAndRed, Lit::Green), 10) << "the straight head";
    EXPECT_GT(lampPixels(greenAndRed, Lit::Red), 10) << "the right head";
    straight->setLampColor(QStringLiteral("Y"));
    const QImage yellowAndRed = frame();
    EXPECT_EQ(lampPixels(yellowAndRed, Lit::Green), 0);
    EXPECT_GT(lampPixels(yellowAndRed, Lit::Yellow), 10);
    running = false;
    const QImage stopped = frame();
    for (Lit c : {Lit::Red, Lit::Green, Lit::Yellow})
        EXPECT_EQ(lampPixels(stopped, c), 0) << "grey when stopped, whatever the lamps show";

    net().state().switches.signalLamps = false;
    const QImage without = frame();
    EXPECT_EQ(view().drawnLampStandards(), 0);
    int changed = 0;
    for (int y = 0; y < stopped.height(); ++y)
        for (int x = 0; x < stopped.width(); ++x)
            changed += (rgb(stopped.pixel(x, y)) - rgb(without.pixel(x, y))).length() > 0.1f;
    EXPECT_GT(changed, 100) << "the pole and its grey heads are gone";
    net().state().switches.signalLamps = true;

    // A run: the application's run state and the kernel's colours.
    view().setRunningProbe({});
    int lit = 0, frames = 0;
    runWith(120, [&] {
        if (gpKovaInterface->simuInterface()->batchNumber() < 5)
            return;
        const QImage image = frame();
        for (Lit c : {Lit::Red, Lit::Green, Lit::Yellow})
            lit = std::max(lit, lampPixels(image, c));
        ++frames;
    });
    ASSERT_GT(frames, 0);
    EXPECT_GT(lit, 10) << "lit heads during the run";
    EXPECT_FALSE(view().lampColors().isEmpty()) << "the run's lamp frames were taken";
    const QImage after = frame();
    for (Lit c : {Lit::Red, Lit::Green, Lit::Yellow})
        EXPECT_EQ(lampPixels(after, c), 0) << "grey again after the run";
}

// Pixels of the elevated roads' walls: the guard bars' grey exactly, whatever the light.
int wallPixels(const QImage& image)
{
    const QVector3D grey(0.647f, 0.686f, 0.721f);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (rgb(image.pixel(x, y)) - grey).length() < 0.02f;
    return count;
}

int changedPixels(const QImage& a, const QImage& b)
{
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += (rgb(a.pixel(x, y)) - rgb(b.pixel(x, y))).length() > 0.1f;
    return changed;
}

// A link 10 m up south of the crossroads, seen from low: its walls in their colour, its piers
// standing under it until their switch is off; the road network's switch takes the walls.
TEST_F(View3DFixture, AnElevatedLinkShowsItsWallsAndPiers)
{
    ASSERT_TRUE(gpKovaInterface->netInterface()->createLink3D({{100, -400, 10}, {320, -400, 10}}, 2,
                                                              QStringLiteral("elevated")));
    const float f = net().getKovaPtr();
    view().camera().frame(QVector3D(100, 0, -410) / f, QVector3D(320, 10, -390) / f);
    view().camera().setDistance(view().camera().distance() * std::pow(0.9f, 4.0f));
    view().camera().orbit(0, -300); // down to 15 degrees
    const QImage shown = frame();
    EXPECT_EQ(view().roadScene().piers.size(), 4);
    EXPECT_EQ(view().drawnPiers(), 4);
    EXPECT_GT(wallPixels(shown), 50) << "the walls along both borders";

    net().state().switches.elevatedColumns = false;
    const QImage noPiers = frame();
    EXPECT_EQ(view().drawnPiers(), 0);
    EXPECT_GT(changedPixels(shown, noPiers), 100) << "the piers are gone";
    EXPECT_GT(wallPixels(noPiers), 50) << "the walls stay";

    net().state().switches.roadNetwork = false;
    EXPECT_LT(wallPixels(frame()), 5) << "no walls without the road network";
}

// A bus station on an approach, looked at from above: its colour on its road until its switch is off.
TEST_F(View3DFixture, ABusStationShowsOnItsRoadWhileItsSwitchIsOn)
{
    NetInterface* network = gpKovaInterface->netInterface();
    IBusStation* station = network->createBusStation(network->links().first()->lanes().first(), 30, 100);
    ASSERT_TRUE(station);
    const QPointF centre = station->polygon().boundingRect().center();
    const float f = net().getKovaPtr();
    view().camera().frame(QVector3D(centre.x() - 1, 0, centre.y() - 1) / f,
                          QVector3D(centre.x() + 1, 1, centre.y() + 1) / f);
    view().camera().setDistance(view().camera().distance() * std::pow(0.9f, 12.0f));
    const QImage shown = frame();
    EXPECT_EQ(view().roadScene().busStationCount, 1);
    const QVector3D colour = RoadSceneBuilder::busStationColour();
    EXPECT_EQ(colour, QVector3D(1, 1, 0));
    EXPECT_GT(share(shown, colour, QRect(), 0.02f), 0.02) << "the station's area, yellow whatever the light";
    net().state().switches.busStops = false;
    EXPECT_EQ(share(frame(), colour, QRect(), 0.1f), 0) << "gone with its switch";
}

// Damaged model files in place of the catalogue's: the frame is drawn all the same.
TEST_F(View3DFixture, BrokenModelFilesLeaveTheFrameDrawn)
{
    // A folder of this test's own replaces the link to the stand-ins.
    QFile::remove(modelsLink());
    QDir().mkpath(modelsLink() + QStringLiteral("/车辆模型/小车"));
    QDir().mkpath(modelsLink() + QStringLiteral("/_系统模型/行人"));
    const auto write = [](const QString& relative, const QByteArray& bytes) {
        QFile file(modelsLink() + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    QFile source(QStringLiteral(KOVA_MODELS3D_DIR) + QStringLiteral("/车辆模型/小车/黄色小车.obj"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    write(QStringLiteral("/车辆模型/小车/蓝色小车.obj"), QByteArray("\x7f"
                                                                    "ELF garbage \x01\x02",
                                                                    15));
    write(QStringLiteral("/车辆模型/小车/黄色小车.obj"), source.readAll().left(120)); // truncated
    write(QStringLiteral("/车辆模型/小车/car1.obj"), QByteArray("glTF\x02\0\0\0\xff\xff\xff\x7f", 12));
    write(QStringLiteral("/_系统模型/行人/男性1.glb"), QByteArray("glTF\x02\0\0\0\x10\0\0\0", 12)); // lying
    // car2 is missing altogether.

    int frames = 0;
    double sky = 1;
    runWith(30, [&] {
        if (gpKovaInterface->simuInterface()->batchNumber() < 30)
            return;
        const QImage image = lowFrame();
        sky = std::min(sky, share(image, sunnySky(), QRect(0, 0, 320, 20)));
        ++frames;
    });
    EXPECT_GT(frames, 0);
    EXPECT_GT(sky, 0.5) << "every frame drawn";
    kovatest::removeFolder(modelsLink());
}

// The user's path: "2D/3D" on the tool bar, then back, then again; Ctrl+D in the network view.
// Free texts lie on the ground in their colour, ideographs and Latin letters alike; texts of two
// fonts drawn frame after frame keep one glyph set each.
TEST_F(View3DFixture, FreeTextsShowInTheirColourAndKeepTheirGlyphs)
{
    if (TextRenderer::findFontFile(TextRenderer::fallbackFamily(), TextRenderer::fontFolders()).isEmpty())
        GTEST_SKIP() << "no CJK font installed (the setup installs fonts-noto-cjk)";
    const RoadScene3D& roads = view().roadScene();
    const float f = net().getKovaPtr();
    const QPointF middle(double(roads.boundsMin.x() + roads.boundsMax.x()) / 2 * f,
                         double(roads.boundsMin.z() + roads.boundsMax.z()) / 2 * f);
    const double metre = 1.0 / gpKovaInterface->netInterface()->sceneScale(); // pixels
    const auto text = [&](const QString& words, const QString& family, double size, QPointF at, qint32 rgba) {
        NetTextRecord record;
        record.text = words;
        record.frontFamily = family;
        record.fontSize = size;
        record.frontColor = rgba;
        record.posX = at.x();
        record.posY = at.y();
        auto* item = new GTextItem(record);
        gpScene->addCustomerItem(item);
        return item;
    };
    const QVector3D magenta(1, 0, 1), cyan(0, 1, 1);
    EXPECT_EQ(share(frame(), magenta, QRect(), 0.1f), 0);
    GTextItem* first = text(QStringLiteral("路网 Kovari"), QStringLiteral("Microsoft YaHei UI"), 30,
                            middle - QPointF(100 * metre, 60 * metre), qint32(0xFF00FFFF));
    GTextItem* second = text(QStringLiteral("交叉口"), QStringLiteral("Noto Serif CJK"), 20,
                             middle + QPointF(-60 * metre, 40 * metre), qint32(0x00FFFFFF));
    ASSERT_EQ(first->color(), QColor(255, 0, 255));
    view().reloadScene();
    for (int repeat = 0; repeat < 3; ++repeat) {
        const QImage image = frame();
        EXPECT_EQ(view().drawnGlyphs(), 2 + 6 + 3) << "every glyph but the blank's";
        EXPECT_GT(share(image, magenta, QRect(), 0.1f), 0.002) << "the first text";
        EXPECT_GT(share(image, cyan, QRect(), 0.1f), 0.001) << "the second text";
        EXPECT_EQ(view().textRendererCount(), 2) << "one glyph set per font and size, frame " << repeat;
    }
    gpScene->removeCustomerItem(first, nullptr, false);
    gpScene->removeCustomerItem(second, nullptr, false);
    view().reloadScene();
    EXPECT_EQ(share(frame(), magenta, QRect(), 0.1f), 0) << "gone with its item";
    EXPECT_EQ(view().drawnGlyphs(), 0);
}

// A walking pedestrian of the run moves its body with the animation clock: the pose halfway
// through the clip differs from the rest pose, which comes back a period later.
TEST_F(View3DFixture, PedestriansOfTheRunAreAnimated)
{
    MyopenglWidget& v = view();
    qint64 clock = 0;
    v.setAnimationClock([&clock] { return clock; });
    v.setRunningProbe([] { return true; });
    const RoadScene3D& roads = v.roadScene();
    const QVector3D centre = (roads.boundsMin + roads.boundsMax) / 2; // world units
    const float f = v.sceneScale();
    const double metre = 1.0 / gpKovaInterface->netInterface()->sceneScale(); // pixels
    vehicletrajectory person;
    person.typeName = QStringLiteral("person");
    person.id = 6; // ids ending in 6 to 9 take the first man's figure, the others the second's
    person.position = QVector3D(centre.x() * f, 0, centre.z() * f);
    person.speed = 4.5 / 3.6 * metre; // 4.5 km/h: the walking clip, a period a second
    person.rotation = QVector3D(0, 0, float(person.angle) - 90); // the heading, as the hand-over writes it
    simulator().handOverFrames({}, {person}, {});
    const float span = 1.5f * float(metre) / f; // 1.5 m around the figure
    v.camera().frame(centre - QVector3D(span, 0, span), centre + QVector3D(span, 2 * span, span));
    v.camera().setDistance(v.camera().distance() *
                           std::pow(0.9f, 24.0f)); // the framing keeps a world unit at least: nearer still
    v.camera().orbit(900, -300);                   // from the side, lower: the bending shows in profile
    const QVector3D colour(0.20f, 0.30f, 0.70f); // the stand-in man's
    frame(); // the queue's oldest frame first (the hand-over keeps one before the new one)
    const QImage rest = frame();
    ASSERT_EQ(v.drawnPersons(), 1);
    ASSERT_GT(litShare(rest, colour), 0.002) << "the figure fills part of the view";
    clock = 500;
    const QImage bent = frame();
    clock = 1000;
    const QImage again = frame();
    int changed = 0, back = 0;
    for (int y = 0; y < rest.height(); ++y)
        for (int x = 0; x < rest.width(); ++x) {
            changed += rest.pixel(x, y) != bent.pixel(x, y) ? 1 : 0;
            back += rest.pixel(x, y) != again.pixel(x, y) ? 1 : 0;
        }
    EXPECT_GT(changed, 200) << "halfway the chest is bent";
    EXPECT_LT(back, 20) << "a period later the figure stands as at the start";
}

// A guide arrow is painted on its lane, and stays there with the road network switched off.
TEST_F(View3DFixture, AGuideArrowIsPaintedWithTheRoadsAndWithout)
{
    ILane* lane = gpKovaInterface->netInterface()->links().first()->lanes().first();
    ASSERT_TRUE(gpKovaInterface->netInterface()->createGuidArrow(lane, 6, 20, Online::GuideArrowType::Left));
    view().reloadScene();
    ASSERT_EQ(view().guideArrows().size(), 1);
    const GuideArrow3D& arrow = view().guideArrows().first();
    readIntoTheCache({FileHelper::models3dDir() + RoadSceneBuilder::laneArrowModel(arrow.type)});
    const float f = view().sceneScale(), metre = 1.0f / float(gpKovaInterface->netInterface()->sceneScale());
    const QVector3D at = arrow.position / f;
    view().camera().frame(at - QVector3D(3, 0, 3) * metre / f, at + QVector3D(3, 0, 3) * metre / f);
    view().camera().setDistance(view().camera().distance() * std::pow(0.9f, 20.0f));
    const QImage shown = frame();
    EXPECT_EQ(view().drawnGuideArrows(), 1);
    const QPointF middle = view().worldToScreen(at);
    const QRect spot(int(middle.x()) - 15, int(middle.y()) - 4, 30, 8);
    EXPECT_GT(litShare(shown.copy(spot), QVector3D(1, 1, 1)), 0.5) << "the white arrow where it lies";
    net().state().switches.roadNetwork = false;
    const QImage withoutRoads = frame();
    EXPECT_EQ(view().drawnGuideArrows(), 1);
    EXPECT_GT(litShare(withoutRoads.copy(spot), QVector3D(1, 1, 1)), 0.5) << "the arrow without its road";
}

TEST_F(View3DFixture, TheSwitchDocksTheViewAndGoesBack)
{
    QMainWindow* window = gpKovaInterface->guiInterface()->mainWindow();
    auto* central = new QWidget;
    window->setCentralWidget(central);
    window->resize(800, 600);
    window->show();
    QAction* action = mPlugin->switchAction();
    ASSERT_TRUE(action);
    ASSERT_TRUE(mPlugin->toolBar());
    EXPECT_EQ(mPlugin->toolBar()->objectName(), QStringLiteral("mpToolBar"));

    EXPECT_FALSE(action->icon().availableSizes().isEmpty()) << "the 2D mode's picture";
    action->trigger();
    EXPECT_FALSE(action->icon().availableSizes().isEmpty()) << "the 3D mode's picture";
    QDockWidget* dock = mPlugin->dock();
    ASSERT_TRUE(dock);
    EXPECT_EQ(dock->objectName(), QStringLiteral("mainDockWidget"));
    EXPECT_EQ(window->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    EXPECT_EQ(dock->features(), QDockWidget::NoDockWidgetFeatures);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_FALSE(central->isVisible());
    EXPECT_TRUE(RunContext::viewVectors3D());
    EXPECT_FALSE(action->isChecked());
    MyopenglWidget* first = mPlugin->view();
    ASSERT_TRUE(first);
    EXPECT_EQ(dock->widget(), first);

    action->trigger();
    EXPECT_FALSE(dock->isVisible());
    EXPECT_TRUE(central->isVisible());
    EXPECT_FALSE(RunContext::viewVectors3D());

    // Ctrl+D in the network view builds a new view in the same dock.
    QPointer<MyopenglWidget> old(first);
    emit gpView->forKeyReleased(Qt::CTRL, Qt::Key_D);
    EXPECT_EQ(mPlugin->dock(), dock);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(old.isNull()) << "every switch to 3D rebuilds the scene";
    ASSERT_TRUE(mPlugin->view());
    mPlugin->view()->camera().setAngles(0, 10); // low enough to see the sky over the ground
    const QImage image = mPlugin->view()->grabFramebuffer();
    EXPECT_GT(share(image.convertToFormat(QImage::Format_RGB32), sunnySky(), QRect(0, 0, image.width(), 10)), 0.3);

    // Other keys do nothing; Ctrl+D in the 3D view goes back: the view's own shortcut, not a
    // key's release, tells the plug-in, once a press.
    emit gpView->forKeyReleased(Qt::CTRL, Qt::Key_E);
    EXPECT_TRUE(dock->isVisible());
    MyopenglWidget* shown = mPlugin->view();
    int told = 0;
    QObject::connect(shown, &MyopenglWidget::signalKeyReleased, shown, [&told](Qt::Modifier modifier, Qt::Key key) {
        ++told;
        EXPECT_EQ(modifier, Qt::CTRL);
        EXPECT_EQ(key, Qt::Key_D);
    });
    for (const Qt::Key key : {Qt::Key_E, Qt::Key_D}) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
        QApplication::sendEvent(shown, &release);
    }
    EXPECT_EQ(told, 0) << "a release alone";
    EXPECT_TRUE(dock->isVisible());
    QShortcut* ctrlD = nullptr;
    for (QShortcut* shortcut : shown->findChildren<QShortcut*>())
        if (shortcut->key() == QKeySequence(QStringLiteral("Ctrl+D")))
            ctrlD = shortcut;
    ASSERT_TRUE(ctrlD);
    EXPECT_EQ(ctrlD->context(), Qt::WindowShortcut);
    QShortcutEvent pressed(ctrlD->key(), ctrlD->id());
    QApplication::sendEvent(ctrlD, &pressed);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(dock->isVisible());
    window->hide();
}

// Closing the window with the 3D view shown: the plug-in's release takes the view away before the
// central widget comes back, so that no relayout paints a view whose run interface is gone.
TEST_F(View3DFixture, ReleasingThePluginWithTheViewShownLeavesThe2DWindow)
{
    QMainWindow* window = gpKovaInterface->guiInterface()->mainWindow();
    auto* central = new QWidget;
    window->setCentralWidget(central);
    window->show();
    mPlugin->switchAction()->trigger();
    ASSERT_TRUE(mPlugin->dock());
    QPointer<QDockWidget> dock(mPlugin->dock());
    QPointer<MyopenglWidget> shown(mPlugin->view());
    ASSERT_TRUE(shown);
    mPlugin->unload();
    EXPECT_TRUE(dock.isNull());
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(central->isVisible());
    EXPECT_FALSE(RunContext::viewVectors3D());
    window->hide();
}

} // namespace view3d_render_test
