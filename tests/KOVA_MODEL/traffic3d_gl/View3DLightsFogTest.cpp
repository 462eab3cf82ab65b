// The keys of the built-in 3D view that change its light and fog, and the arrows in both camera
// modes: key 0 adds a light (the ground brightens, and DeleteLight takes the lights away again),
// U/J move the fog's start and I/K its end (the fog's grey grows and shrinks), the arrows pan the
// orbit camera and the free one alike.
#include <QKeyEvent>
#include <cmath>

#include "View3DFrames.h"

namespace view3d_lights_fog_test {

using namespace view3d_test;

void press(QWidget& widget, Qt::Key key, int times = 1)
{
    for (int k = 0; k < times; ++k) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
}

// The mean brightness (0 to 1) of the frame's lower half, where the ground and roads lie.
double groundBrightness(const QImage& image)
{
    double sum = 0;
    int count = 0;
    for (int y = image.height() / 2; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            sum += double(rgb(image.pixel(x, y)).length()) / std::sqrt(3.0);
            ++count;
        }
    return count ? sum / count : 0;
}

TEST_F(View3DFixture, KeyZeroAddsALightThatBrightensTheGround)
{
    MyopenglWidget& v = view();
    const QImage before = frame();
    ASSERT_EQ(v.lights().size(), 1);
    press(v, Qt::Key_0);
    EXPECT_EQ(v.lights().size(), 2);
    const SceneShader3D::Lighting added = v.lights().last();
    EXPECT_EQ(added.position, QVector3D(0, 30, -10));
    EXPECT_FLOAT_EQ(added.constantAttenuation, 1.0f);
    EXPECT_FLOAT_EQ(added.linearAttenuation, 0.09f);
    EXPECT_FLOAT_EQ(added.quadraticAttenuation, 0.032f);
    const QImage brighter = frame();
    EXPECT_GT(groundBrightness(brighter), groundBrightness(before) * 1.1) << "the ground under a second light";
    EXPECT_LT(share(brighter, RoadSceneBuilder::groundColour()), share(before, RoadSceneBuilder::groundColour()));

    v.DeleteLight();
    EXPECT_TRUE(v.lights().isEmpty());
    EXPECT_NEAR(groundBrightness(frame()), groundBrightness(before), 0.01)
        << "the flat scene keeps its light from above";
    press(v, Qt::Key_0);
    EXPECT_EQ(v.lights().size(), 1);
}

// How far, on average, the frame's colours lie from the fog's grey: the thicker the fog, the less.
double fogDistance(const QImage& image)
{
    const QVector3D grey(0.7f, 0.7f, 0.7f);
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += double((rgb(image.pixel(x, y)) - grey).length());
    return image.isNull() ? 0 : sum / (image.width() * image.height());
}

TEST_F(View3DFixture, KeysUJAndIKMoveTheFogsStartAndEnd)
{
    MyopenglWidget& v = view();
    net().state().switches.fog = true;
    const double at = fogDistance(frame());
    press(v, Qt::Key_J, 3); // the start 3 units nearer: thicker fog
    EXPECT_FLOAT_EQ(v.fogStartShift(), -3.0f);
    EXPECT_LT(fogDistance(frame()), at * 0.95);
    press(v, Qt::Key_U, 3);
    EXPECT_FLOAT_EQ(v.fogStartShift(), 0.0f);
    EXPECT_NEAR(fogDistance(frame()), at, at * 0.01) << "back where it was";

    press(v, Qt::Key_I, 20); // the end 2 units further: thinner fog
    EXPECT_NEAR(v.fogEndShift(), 2.0f, 1e-4);
    EXPECT_GT(fogDistance(frame()), at * 1.02);
    press(v, Qt::Key_K, 20);
    EXPECT_NEAR(v.fogEndShift(), 0.0f, 1e-4);
}

// With the fog's end brought nearer than anything in sight, the whole frame is the fog's grey:
// what lies beyond the end is hidden in the fog, never shown in colours past the fog's own.
TEST_F(View3DFixture, WhatLiesBeyondTheFogsEndTakesTheFogsGreyAndNoOtherColour)
{
    MyopenglWidget& v = view();
    net().state().switches.fog = true;
    const float d = v.camera().distance();
    ASSERT_GT(d, 0);
    // The start at the eye or just behind it (J: 1 a press, from half the distance), the end one
    // unit ahead (K: 0.1 a press, from two and a half times the distance): nearer than the sky's
    // two units and than anything drawn.
    press(v, Qt::Key_J, int(std::ceil(0.5f * d)));
    press(v, Qt::Key_K, int(std::lround((2.5f * d - 1) / 0.1f)));
    const QImage image = frame();
    // The ground shows the fog a quarter brighter, as it shows every colour.
    const QVector3D grey(0.7f, 0.7f, 0.7f), ground = grey * 1.25f;
    int off = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QVector3D c = rgb(image.pixel(x, y));
            if ((c - grey).length() > 0.02f && (c - ground).length() > 0.02f)
                ++off;
        }
    EXPECT_LT(off, image.width() * image.height() / 100) << "nearly every pixel the fog's grey";
}

TEST_F(View3DFixture, TheArrowsPanTheOrbitAndTheFreeCamera)
{
    MyopenglWidget& v = view();
    frame();
    struct Case
    {
        Qt::Key key;
        float side, forward; // expected signs along the camera's right and its ground-plane front
    };
    const Case cases[] = {{Qt::Key_Left, -1, 0}, {Qt::Key_Right, 1, 0}, {Qt::Key_Up, 0, 1}, {Qt::Key_Down, 0, -1}};
    for (bool free : {false, true}) {
        if (free)
            v.camera().setFree(QVector3D(0, 5, 0), 0.3f, -0.4f);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(free ? "free " : "orbit ") + std::to_string(int(c.key)));
            const QVector3D before = v.camera().position();
            const QVector3D right =
                v.camera().isFree()
                    ? v.camera().right()
                    : QVector3D::crossProduct(v.camera().target() - before, QVector3D(0, 1, 0)).normalized();
            QVector3D ahead = v.camera().target() - before;
            if (v.camera().isFree())
                ahead = v.camera().front();
            ahead.setY(0);
            ahead.normalize();
            press(v, c.key);
            const QVector3D moved = v.camera().position() - before;
            EXPECT_GT(moved.length(), 0.0f);
            EXPECT_NEAR(moved.y(), 0.0f, 1e-5f) << "in the ground plane";
            if (c.side != 0)
                EXPECT_GT(QVector3D::dotProduct(moved, right) * c.side, 0.0f);
            if (c.forward != 0)
                EXPECT_GT(QVector3D::dotProduct(moved, ahead) * c.forward, 0.0f);
        }
    }
}

} // namespace view3d_lights_fog_test
