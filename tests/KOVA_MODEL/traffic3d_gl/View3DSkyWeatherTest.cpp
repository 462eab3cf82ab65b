// What the built-in 3D view draws around and over the network: the sky box of each background
// style, the shadow a vehicle casts on the ground beside it, rain and snow only when the stored
// weather asks for them, and the network's base map on the ground where the plan shows it.
#include <cmath>
#include <gtest/gtest.h>

#include <QPainter>
#include <QPixmap>

#include "GBackgroundMap.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "SkyBox3D.h"
#include "View3DFrames.h"

namespace view3d_sky_weather_test {

using namespace view3d_test;

int brightPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QVector3D c = rgb(image.pixel(x, y));
            count += c.x() > 0.6f && c.y() > 0.6f && c.z() > 0.6f;
        }
    return count;
}

int changedPixels(const QImage& a, const QImage& b, float by = 0.1f)
{
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += (rgb(a.pixel(x, y)) - rgb(b.pixel(x, y))).length() > by;
    return changed;
}

// Each style shows its own sky box: the sunny sky's blue, the cloudy grey with lighter clouds,
// the night's dark blue with its stars; the ground below the horizon stays.
TEST_F(View3DFixture, EachBackgroundStyleShowsItsSkyBox)
{
    frame();
    EXPECT_EQ(view().skyBox().loadedFaces(), 18) << "the generated images of the three skies";
    // Tilted to 10 degrees: the frame's top fifth looks up to 12 degrees above the horizon.
    view().camera().orbit(0, -171);
    const QRect top(0, 0, 320, 50), bottom(0, 200, 320, 40);
    const QVector3D cloudy(0.66f, 0.69f, 0.72f), cloud(0.84f, 0.85f, 0.87f), night(0.04f, 0.06f, 0.14f);
    struct Case
    {
        int style;
        QVector3D base;
        double baseShare;
    } cases[] = {{0, sunnySky(), 0.5}, {1, cloudy, 0.2}, {2, night, 0.5}};
    for (const Case& c : cases) {
        net().state().switches.backgroundStyle = c.style;
        const QImage image = frame();
        EXPECT_GT(share(image, c.base, top), c.baseShare) << "style " << c.style;
        EXPECT_LT(share(image, c.base, bottom), 0.01) << "no sky on the ground, style " << c.style;
        if (c.style == 1)
            EXPECT_GT(share(image, cloud, top), 0.05) << "clouds";
        if (c.style == 2)
            EXPECT_GT(brightPixels(image, top), 3) << "stars";
        else if (c.style == 0)
            EXPECT_EQ(brightPixels(image, top), 0) << "no stars by day";
    }
}

// The cloudy and the night sky are the program's own: a models folder without any sky image (a
// folder of this test's own in place of the stand-ins) still shows them; only the sunny sky,
// read from that folder, is missing, and its style keeps the clear colour.
TEST_F(View3DFixture, TheCloudyAndTheNightSkyComeWithTheProgram)
{
    QFile::remove(modelsLink());
    QDir().mkpath(modelsLink());
    frame();
    EXPECT_EQ(view().skyBox().loadedFaces(), 12) << "the two built-in skies";
    view().camera().orbit(0, -171);
    const QRect top(0, 0, 320, 50);
    net().state().switches.backgroundStyle = 1;
    EXPECT_GT(share(frame(), QVector3D(0.66f, 0.69f, 0.72f), top), 0.2) << "cloudy";
    net().state().switches.backgroundStyle = 2;
    const QImage night = frame();
    EXPECT_GT(share(night, QVector3D(0.04f, 0.06f, 0.14f), top), 0.5) << "night";
    EXPECT_GT(brightPixels(night, top), 3) << "stars";
    kovatest::removeFolder(modelsLink());
}

// Pixels of the ground's colour at 50 % to 85 % of its full light: the ground in a shadow (the
// shadow's soft edge included).
int shadedGround(const QImage& image, QRect area = QRect())
{
    const QVector3D ground = RoadSceneBuilder::groundColour();
    const float norm = QVector3D::dotProduct(ground, ground);
    if (area.isNull())
        area = image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QVector3D c = rgb(image.pixel(x, y));
            const float k = QVector3D::dotProduct(c, ground) / norm;
            count += k >= 0.5f && k <= 0.85f && (c - k * ground).length() <= 0.03f;
        }
    return count;
}

// A bus stands on the ground, looked at from its side: its shadow falls beside it, away from the
// sun (towards +z, here down the screen), on the ground at down to 60 % of its light; nothing of
// that kind is on screen without the bus.
TEST_F(View3DFixture, AVehicleCastsItsShadowOnTheGroundBesideIt)
{
    frame();
    ASSERT_TRUE(view().shadowMap().ready());
    const RoadScene3D& roads = view().roadScene();
    const float f = net().getKovaPtr();
    // A corner of the ground away from the roads, looked at from close by, steeply.
    const QVector3D spot = roads.boundsMin - QVector3D(0.15f, 0, 0.15f);
    view().camera().frame(spot - QVector3D(0.1f, 0, 0.1f), spot + QVector3D(0.1f, 0.05f, 0.1f));
    view().camera().setDistance(view().camera().distance() * std::pow(0.9f, 25.0f));
    view().camera().orbit(0, 240);
    bool running = false;
    view().setRunningProbe([&running] { return running; });
    const QImage empty = frame();
    EXPECT_TRUE(view().shadowsDrawn());
    EXPECT_EQ(shadedGround(empty), 0);

    vehicletrajectory bus;
    bus.typeName = QStringLiteral("bus");
    bus.id = 7;
    bus.position = QVector3D(spot.x() * f, 0, spot.z() * f);
    bus.angle = 90; // along x, across the sun's direction: a long shadow
    simulator().handOverFrames({bus}, {}, {});
    running = true;
    frame(); // the queue's older, empty frame first
    const QImage withBus = frame();
    ASSERT_EQ(view().drawnVehicles(), 1);
    EXPECT_GT(shadedGround(withBus), 100) << "the shadowed ground beside the bus";
    // The shadow lies on the far side from the sun: below the bus's foot on screen.
    const int foot = int(view().worldToScreen(spot).y());
    EXPECT_GT(shadedGround(withBus, QRect(0, foot, 320, 240 - foot)), 4 * shadedGround(withBus, QRect(0, 0, 320, foot)))
        << "towards +z, away from the sun";
    running = false;
    EXPECT_EQ(shadedGround(frame()), 0) << "no vehicle, no shadow after the run";
}

// Roads cast shadows only where they stand above the ground: an elevated link 10 m up shades the
// ground beside it, a link on the ground leaves the ground around it in full light.
TEST_F(View3DFixture, ElevatedRoadsShadeTheGroundAndRoadsOnItDoNot)
{
    NetInterface* network = gpKovaInterface->netInterface();
    ASSERT_TRUE(network->createLink3D({{100, -400, 10}, {320, -400, 10}}, 2, QStringLiteral("elevated")));
    ASSERT_TRUE(network->createLink3D({{100, -700, 0}, {320, -700, 0}}, 2, QStringLiteral("on the ground")));
    const float f = net().getKovaPtr();
    net().state().switches.elevatedColumns = false; // the piers' shadows aside
    const auto lookAt = [this, f](float y) {
        view().camera().frame(QVector3D(180, 0, y - 20) / f, QVector3D(240, 10, y + 20) / f);
        view().camera().setDistance(view().camera().distance() * std::pow(0.9f, 4.0f));
        view().camera().orbit(0, 300); // steeply down
        return frame();
    };
    view().reloadScene();
    EXPECT_GT(shadedGround(lookAt(-400)), 200) << "the elevated link's shadow";
    EXPECT_EQ(shadedGround(lookAt(-700)), 0) << "none beside the link on the ground";
}

// Rain and snow: 1000 drops or flakes each, drawn only while their switch is on, and falling
// between repaints. Where they stand on screen is random (seeded from the clock) and they move on
// the view's timer, so how many pixels they cover varies from run to run: some, not a number.
TEST_F(View3DFixture, RainAndSnowFallOnlyWhenTheWeatherAsksForThem)
{
    view().camera().setDistance(view().camera().distance() * std::pow(0.9f, 6.0f));
    const QImage dry = frame();
    EXPECT_EQ(view().drawnRainDrops(), 0);
    EXPECT_EQ(view().drawnSnowFlakes(), 0);
    ASSERT_EQ(view().weather().rainDrops().size(), 1000);
    ASSERT_EQ(view().weather().snowFlakes().size(), 1000);

    net().state().switches.rain = true;
    const QImage rain = frame();
    EXPECT_EQ(view().drawnRainDrops(), 1000);
    EXPECT_EQ(view().drawnSnowFlakes(), 0);
    EXPECT_GT(changedPixels(dry, rain), 0) << "drops on screen";

    net().state().switches.rain = false;
    net().state().switches.snow = true;
    const QImage snow = frame();
    EXPECT_EQ(view().drawnRainDrops(), 0);
    EXPECT_EQ(view().drawnSnowFlakes(), 1000);
    EXPECT_GT(changedPixels(dry, snow), 0) << "flakes on screen";

    net().state().switches.snow = false;
    EXPECT_EQ(changedPixels(dry, frame()), 0) << "gone with their switches";
}

// A picture of two halves, magenta over cyan, as the network's base map moved off the origin
// and scaled: in 3D it lies on the ground at the same place, its top half towards the plan's top;
// "SetBasemap" off takes it away.
TEST_F(View3DFixture, TheBaseMapLiesOnTheGroundWhereThePlanShowsIt)
{
    GBackgroundMap* map = gpScene->backgroundMap();
    ASSERT_TRUE(map);
    QPixmap picture(64, 64);
    picture.fill(Qt::cyan);
    {
        QPainter painter(&picture);
        painter.fillRect(0, 0, 64, 32, Qt::magenta);
    }
    map->setPixmap(picture);
    map->setScaleFactor(2.0); // 128 x 128 scene pixels
    const RoadScene3D& roads = view().roadScene();
    const float f = net().getKovaPtr();
    const QPointF middle((roads.boundsMin.x() + roads.boundsMax.x()) / 2 * f,
                         (roads.boundsMin.z() + roads.boundsMax.z()) / 2 * f);
    map->setPos(middle + QPointF(40, 30));
    net().state().switches.roadNetwork = false; // nothing over the picture
    view().reloadScene();
    ASSERT_TRUE(view().hasBaseMap());
    const QImage image = frame();
    EXPECT_TRUE(view().baseMapDrawn());
    const QVector3D magenta(1, 0, 1), cyan(0, 1, 1);
    const auto around = [this, f](QPointF scene) {
        const QPointF p = view().worldToScreen(QVector3D(float(scene.x()) / f, 0, float(scene.y()) / f));
        return QRect(int(p.x()) - 2, int(p.y()) - 2, 5, 5);
    };
    const QPointF centre = map->pos();
    // Lit from above at full light: the picture's own colours.
    EXPECT_GT(share(image, magenta, around(centre + QPointF(0, -40)), 0.12), 0.8) << "top half";
    EXPECT_GT(share(image, cyan, around(centre + QPointF(0, 40)), 0.12), 0.8) << "bottom half";
    EXPECT_LT(share(image, magenta, around(centre + QPointF(0, -80)), 0.12), 0.01) << "outside it";
    EXPECT_LT(share(image, magenta, around(centre + QPointF(-80, -40)), 0.12), 0.01) << "outside it";

    net().state().switches.baseMap = false;
    const QImage without = frame();
    EXPECT_FALSE(view().baseMapDrawn());
    EXPECT_LT(share(without, magenta, QRect(), 0.12), 0.0001);
    EXPECT_LT(share(without, cyan, QRect(), 0.12), 0.0001);
    map->setPixmap(QPixmap());
}

} // namespace view3d_sky_weather_test
