// The 3D view's rain and snow without OpenGL: where particles are placed over the ground, how
// they fall between repaints, and that one that reaches the ground starts again up high.
#include <gtest/gtest.h>

#include <cmath>

#include "WeatherParticles3D.h"

namespace weather_particles_test {

// A ground of 13.7 x 6.2 world units: drops over -6 to 7 and -3 to 3 (whole extents, less their
// integer halves; kept in thousandths), at whole heights 0 to 10.
TEST(WeatherParticles, AreScatteredOverTheGroundAtTheirSpeeds)
{
    WeatherParticles3D weather(12345);
    weather.scatter(13.7f, 6.2f);
    ASSERT_EQ(weather.rainDrops().size(), WeatherParticles3D::kCount);
    ASSERT_EQ(weather.snowFlakes().size(), WeatherParticles3D::kCount);
    float lowX = 1e9f, highX = -1e9f;
    for (const RainDrop& drop : weather.rainDrops()) {
        EXPECT_GE(drop.x, -6000);
        EXPECT_LE(drop.x, 7000); // r mod 13001 - 6000
        EXPECT_GE(drop.z, -3000);
        EXPECT_LE(drop.z, 3000);
        EXPECT_GE(drop.y, 0);
        EXPECT_LE(drop.y, 10);
        EXPECT_EQ(drop.y, std::floor(drop.y));
        EXPECT_TRUE(drop.fallSpeed >= 2 && drop.fallSpeed <= 5 && drop.fallSpeed == std::floor(drop.fallSpeed));
        lowX = std::min(lowX, drop.x);
        highX = std::max(highX, drop.x);
    }
    EXPECT_LT(lowX, -5000) << "spread over the whole width";
    EXPECT_GT(highX, 6000);
    for (const SnowFlake& flake : weather.snowFlakes()) {
        EXPECT_TRUE(flake.fallSpeed == 0.5f || flake.fallSpeed == 1.5f) << flake.fallSpeed;
        EXPECT_GT(flake.drift, -500);
        EXPECT_LE(flake.drift, 500);
        EXPECT_EQ(flake.extentX, 13.7f);
        EXPECT_EQ(flake.extentZ, 6.2f);
    }
    const QVector3D at = WeatherParticles3D::worldPosition(weather.rainDrops().first(), QVector3D(100, 0, -50));
    EXPECT_FLOAT_EQ(at.x(), 100 + weather.rainDrops().first().x / 1000);
    EXPECT_FLOAT_EQ(at.y(), weather.rainDrops().first().y);
}

TEST(WeatherParticles, FallEachRepaintAndStartAgainBelowTheGround)
{
    WeatherParticles3D weather(7);
    weather.scatter(20, 20);
    const QList<RainDrop> rain = weather.rainDrops();
    const QList<SnowFlake> snow = weather.snowFlakes();
    weather.advance();
    int fell = 0, respawned = 0;
    for (int i = 0; i < rain.size(); ++i) {
        const RainDrop& now = weather.rainDrops().at(i);
        const float expected = rain.at(i).y - rain.at(i).fallSpeed * 0.016f;
        if (expected < 0) {
            ++respawned;
            EXPECT_GE(now.y, 0);
        } else {
            ++fell;
            EXPECT_FLOAT_EQ(now.y, expected);
            EXPECT_EQ(now.x, rain.at(i).x) << "rain falls straight down";
        }
    }
    EXPECT_GT(respawned, 0) << "drops placed at height 0 go below at once";
    EXPECT_GT(fell, 800);
    for (int i = 0; i < snow.size(); ++i) {
        const SnowFlake& now = weather.snowFlakes().at(i);
        if (snow.at(i).y - snow.at(i).fallSpeed * 0.016f >= 0)
            EXPECT_FLOAT_EQ(now.x, snow.at(i).x + snow.at(i).drift * 0.016f) << "flakes drift";
    }
    // Long enough, every drop has reached the ground once: none is left above 10.
    for (int k = 0; k < 400; ++k)
        weather.advance();
    for (const RainDrop& drop : weather.rainDrops())
        EXPECT_LE(drop.y, 10);
}

} // namespace weather_particles_test
