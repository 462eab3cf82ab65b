/*
 * Moves a camera along a timed path, one frame at a time. begin copies the plan and each step adds
 * the frame's time to the current segment, moves the caller's position and writes it back as the
 * segment's start, so the next step measures only the way that is left. After travel and dwell the
 * index moves on; past the last segment the flight ends itself and clears its points.
 */
#include "CameraFlight3D.h"

#include <QtMath>
#include <algorithm>

QVector3D CameraFlight3D::lerp(const QVector3D& from, const QVector3D& to, float dt, float speed)
{
    const float length = (from - to).length();
    const float m = length > 0 ? std::clamp(dt * speed / length, 0.0f, 1.0f) : 1.0f;
    return m * to + (1 - m) * from;
}

float CameraFlight3D::headingOf(const QList<QVector3D>& points, float fallback)
{
    if (points.size() < 3)
        return fallback;
    QVector3D d(points.at(2).x() - points.at(0).x(), 0, points.at(2).z() - points.at(0).z());
    if (d.length() < 1e-6f)
        return fallback;
    d.normalize();
    // Rounding can push the component just past 1, where acos gives NaN. acos alone covers 0 to
    // pi, so the sign of z picks the side: a direction along -z gives -pi/2.
    const float a = std::acos(std::clamp(d.x(), -1.0f, 1.0f));
    return d.z() < 0 ? -a : a;
}

void CameraFlight3D::begin(const FlightPlan3D& plan)
{
    mPlan = plan;
    mFlying = true;
    mIndex = 0;
    mSegmentTime = 0;
}

QVector3D CameraFlight3D::startPosition() const
{
    if (mPlan.points.isEmpty())
        return QVector3D(0, mPlan.height, 0);
    return QVector3D(mPlan.points.first().x(), mPlan.height, mPlan.points.first().z());
}

void CameraFlight3D::cancel()
{
    mIndex = kCancelledIndex;
    mSegmentTime = 0;
}

CameraFlight3D::Step CameraFlight3D::step(float dt, QVector3D& position)
{
    // A skipped frame adds no segment time either, so the flight goes on from where it stood.
    if (!mFlying || dt > 0.5f)
        return Step::Skipped;
    if (mIndex >= mPlan.points.size() - 1) {
        const bool cancelled = mIndex == kCancelledIndex;
        mFlying = false;
        mPlan.points.clear();
        mIndex = 0;
        mSegmentTime = 0;
        return cancelled ? Step::Cancelled : Step::Finished;
    }
    const int i = mIndex;
    QVector3D a = mPlan.points.at(i), b = mPlan.points.at(i + 1);
    a.setY(mPlan.height);
    b.setY(mPlan.height);
    mSegmentTime += dt;
    // Arrivals 4 and 10 with a dwell of 2 at the first point leave 10 - 4 - 2 = 4 seconds of
    // travel.
    const float travel = arrival(i + 1) - arrival(i) - dwell(i);
    const float wait = dwell(i + 1);
    if (mSegmentTime >= travel) {
        // The travel time is used up: the camera stands on the segment's end.
        if (position != b) {
            position = b;
            mPlan.points[i] = position;
        }
        if (mSegmentTime <= travel + wait)
            return Step::Waiting;
    } else {
        // Each step covers dt over the remaining travel time of the remaining way.
        if ((a - b).length() > 0.001f)
            position = lerp(a, b, dt, (a - b).length() / (travel - mSegmentTime));
        mPlan.points[i] = position;
    }
    if ((position - b).length() <= 0.001f && mSegmentTime >= travel + wait) {
        ++mIndex;
        mSegmentTime = 0;
    }
    return Step::Moved;
}
