// The geometric path of a lane change or of a bus-bay manoeuvre (points in scene pixels).
// Owned by the driving state of one vehicle; only the thread that drives the vehicle
// changes it. Other vehicles' workers read only its kind and its published point count (both
// relaxed atomics), never the lists, which the owner may be rebuilding at that moment.
#pragma once
#include <QList>
#include <QPointF>
#include <QVector3D>
#include <memory>

#include "KovaSimuGlobal.h"
#include "RelaxedAtomic.h"

// An object a model plug-in attaches to a path it laid out; the path owns it.
class KOVA_SIMU_EXPORT TraceObject
{
public:
    virtual ~TraceObject() = default;
};

class KOVA_SIMU_EXPORT Trace
{
public:
    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Kinds of path.
    enum Kind { Dismissed = -1, LaneChange = 0, IntoBusStation = 1, OutOfBusStation = 2 };

    // Back to an empty lane-change path; the second owner index is kept.
    void init();
    // Recomputes the segment lengths and the total length (0 for fewer than two points) and
    // publishes the point count.
    double calcLength();
    // Nothing to build for a plain path.
    void build() {}
    // Lays a manoeuvre's path out (a bus bay's or a model's): its kind, its points and the segment
    // indexes on the origin and the target, then the lengths and the published point count as
    // calcLength gives them. The 3D points, where wanted, follow with the caller.
    void lay(int kind, const QList<QPointF>& points, int startSegmIndex, int targetSegmIndex)
    {
        mTraceKind = kind;
        mlPoint = points;
        mStartSegmIndex = startSegmIndex;
        mTargetSegmIndex = targetSegmIndex;
        calcLength();
    }
    // Whether the vehicle moves backwards along a model's path (mReverseMarker 0) or not (-1).
    bool reversing() const { return mReverseMarker == 0; }
    void setReversing(bool backwards) { mReverseMarker = backwards ? 0 : -1; }

    int mStartSegmIndex = 0;           // on the origin lane
    int mTargetSegmIndex = 0;          // on the target lane or polyline
    RelaxedAtomic<int> mTraceKind = 0; // see Kind; 3 and 4 are paths of model plug-ins
    int mOwnerIndex1 = -1;             // kept by the owner
    int mOwnerIndex2 = -1;             // kept by the owner
    // A model's path: 0 while the vehicle moves backwards along it, -1 otherwise (and after init).
    int mReverseMarker = -1;
    double mLength = 0; // pixels
    QList<QPointF> mlPoint;
    // mlPoint.size() as of the last init, calcLength or clearing of the points: the count other
    // vehicles' workers read. Every change of mlPoint is followed by one of them before the
    // owner's step ends.
    RelaxedAtomic<int> mPointCount = 0;
    QList<QVector3D> mlPoint3D;
    QList<double> mlSegmLength; // pixels
    std::unique_ptr<TraceObject> mpObject;
    QPointF mVertPoint; // reference point, kept up to date by the movement
};
