/*
 * Keeps two lists of falling particles: scatter fills them, and each advance moves them by one
 * fixed step and gives a particle that sank below zero a new random place and speed.
 */
#include "WeatherParticles3D.h"

#include <QTime>

WeatherParticles3D::WeatherParticles3D() : mRandom(quint32(QTime::currentTime().msec())) {}

WeatherParticles3D::WeatherParticles3D(quint32 seed) : mRandom(seed) {}

void WeatherParticles3D::scatter(float extentX, float extentZ)
{
    mRain.clear();
    mSnow.clear();
    for (int i = 0; i < kCount; ++i) {
        RainDrop drop;
        drop.extentX = extentX;
        drop.extentZ = extentZ;
        // place reads the extents, so they must be set before this call.
        respawn(drop);
        mRain << drop;
    }
    for (int i = 0; i < kCount; ++i) {
        SnowFlake flake;
        flake.extentX = extentX;
        flake.extentZ = extentZ;
        respawn(flake);
        mSnow << flake;
    }
}

void WeatherParticles3D::place(RainDrop& p)
{
    const int w = int(p.extentX), d = int(p.extentZ);
    // With w = 100 this gives -50000 to 50000, which worldPosition turns into -50 to 50.
    p.x = float(draw() % (1000 * w + 1) - (w / 2) * 1000);
    p.y = float(draw() % 11);
    p.z = float(draw() % (1000 * d + 1) - (d / 2) * 1000);
}

void WeatherParticles3D::respawn(RainDrop& drop)
{
    place(drop);
    drop.fallSpeed = float(draw() % 4 + 2);
}

void WeatherParticles3D::respawn(SnowFlake& flake)
{
    place(flake);
    // The remainder is 0 to 999, so the drift runs from -499 to 500.
    flake.drift = float(500 - draw() % 1000);
    flake.fallSpeed = float(draw() % 2) + 0.5f;
}

void WeatherParticles3D::advance()
{
    for (RainDrop& drop : mRain) {
        drop.y -= drop.fallSpeed * kStepSeconds;
        if (drop.y < 0)
            respawn(drop);
    }
    for (SnowFlake& flake : mSnow) {
        flake.x += flake.drift * kStepSeconds;
        flake.y -= flake.fallSpeed * kStepSeconds;
        if (flake.y < 0)
            respawn(flake);
    }
}
