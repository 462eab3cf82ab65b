// Rain and snow of the built-in 3D view: 1000 drops and 1000 flakes scattered over the ground
// and falling between repaints (every 16 ms); a particle that falls below the ground starts again
// at a fresh place. Horizontal positions are kept in thousandths of a world unit around the
// ground's middle, heights in world units (0 to 10 when placed). Plain values, no OpenGL; owned by
// the view, GUI thread.
#pragma once
#include <QList>
#include <QRandomGenerator>
#include <QVector3D>

#include "KovaModelGlobal.h"

struct RainDrop
{
    float x = 0, y = 0, z = 0;
    float fallSpeed = 0;            // world units per second
    float extentX = 0, extentZ = 0; // world units: the area it is scattered over
};

struct SnowFlake : RainDrop
{
    float drift = 0; // thousandths of a world unit per second, along x
};

class KOVA_MODEL_EXPORT WeatherParticles3D
{
public:
    static constexpr int kCount = 1000;
    static constexpr float kStepSeconds = 0.016f;

    // The random source is seeded with the millisecond of the time of day unless a seed is given.
    WeatherParticles3D();
    explicit WeatherParticles3D(quint32 seed);

    // Makes the 1000 drops and flakes anew over a ground of the extents (world units).
    void scatter(float extentX, float extentZ);
    // One repaint's fall: drops down by their speed, flakes also sideways by their drift.
    void advance();

    void respawn(RainDrop& drop);
    void respawn(SnowFlake& flake);

    const QList<RainDrop>& rainDrops() const { return mRain; }
    const QList<SnowFlake>& snowFlakes() const { return mSnow; }
    // Where a particle is drawn (world units) on a ground whose middle is the centre.
    static QVector3D worldPosition(const RainDrop& p, const QVector3D& centre)
    {
        return centre + QVector3D(p.x / 1000.0f, p.y, p.z / 1000.0f);
    }

private:
    // x, y and z of a fresh place: x and z within half the extents of the middle, y 0 to 10.
    void place(RainDrop& p);
    int draw() { return int(mRandom.generate() & 0x7fffffff); }

    QRandomGenerator mRandom;
    QList<RainDrop> mRain;
    QList<SnowFlake> mSnow;
};
