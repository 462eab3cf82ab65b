// The timed camera flight of the built-in 3D view: the camera moves straight from one picked
// ground point to the next at the flight height, so that it reaches point k + 1 after
// arrival(k + 1) - arrival(k) - dwell(k) seconds of travel and stays there dwell(k + 1) seconds.
// The view steps it once a frame while a run goes on, with the seconds since the previous frame;
// the flight itself keeps no clock, so it is driven the same way in tests. Plain value of the
// view; GUI thread.
#pragma once
#include <QList>
#include <QVector3D>

#include "KovaModelGlobal.h"

// A path as the fly-through window hands it back: the first picked point stands twice, each
// point has its arrival and dwell time.
struct KOVA_MODEL_EXPORT FlightPlan3D
{
    QList<QVector3D> points;   // world units on the ground
    QList<float> arrivalTimes; // seconds, one per point
    QList<float> dwellTimes;   // seconds, one per point
    float height = 0;          // world units above the ground
};

class KOVA_MODEL_EXPORT CameraFlight3D
{
public:
    // What one step did.
    enum class Step {
        Skipped,  // the frame gap was above half a second: nothing moved
        Moved,    // the camera moved along its segment
        Waiting,  // the camera stands on a point for its dwell time
        Finished, // the path is done: the view goes back to orbiting and to picking a path
        Cancelled // the flight was cancelled: back to orbiting, picking ends
    };

    // The point that lies the fraction dt * speed / |from - to| (bounded to 0..1) of the way.
    static QVector3D lerp(const QVector3D& from, const QVector3D& to, float dt, float speed);
    // The heading (radians, from +x towards +z) along the ground from the first picked point to
    // the second one (entries 0 and 2); fallback when the path has no second picked point or it
    // stands on the first.
    static float headingOf(const QList<QVector3D>& points, float fallback);

    // Starts a flight along the plan; the camera's start is the first point at the height.
    void begin(const FlightPlan3D& plan);
    QVector3D startPosition() const;
    bool flying() const { return mFlying; }
    // Ends the flight at the next step, without picking a new path.
    void cancel();
    // One frame: moves position (the camera's eye) and tells what happened.
    Step step(float dt, QVector3D& position);

    static constexpr int kCancelledIndex = 999;

private:
    float arrival(int i) const { return i < mPlan.arrivalTimes.size() ? mPlan.arrivalTimes.at(i) : 0.0f; }
    float dwell(int i) const { return i < mPlan.dwellTimes.size() ? mPlan.dwellTimes.at(i) : 0.0f; }

    FlightPlan3D mPlan; // its points' segment starts are overwritten with the camera's place
    bool mFlying = false;
    int mIndex = 0;         // the current segment's start
    float mSegmentTime = 0; // seconds since the camera left the segment's start
};
