// The geometric path of a lane change or of a bus-bay manoeuvre (points in scene pixels).
// Owned by the driving state of one vehicle; only the thread that drives the vehicle
// changes it. Other vehicles' workers read only its kind and its published point count (both
// relaxed atomics), never the lists, which the owner may be rebuilding at that moment.
// Everything but the two point lists is private behind its accessor.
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
    // Whether the vehicle moves backwards along a model's path (marker 0) or not (-1).
    bool reversing() const { return mReverseMarker == 0; }
    void setReversing(bool backwards) { mReverseMarker = backwards ? 0 : -1; }
    // Empties the points and the 3D points and publishes the empty count (the lengths stay as
    // the last calcLength left them, unread until the next one).
    void clearPoints()
    {
        mlPoint.clear();
        mlPoint3D.clear();
        mPointCount = 0;
    }

    // See Kind; 3 and 4 are paths of model plug-ins. Other vehicles' workers read it.
    int kind() const { return mTraceKind; }
    void setKind(int kind) { mTraceKind = kind; }
    // The segment index on the origin lane where the path starts, and on the target lane or
    // polyline where it ends.
    int startSegment() const { return mStartSegmIndex; }
    void setStartSegment(int segment) { mStartSegmIndex = segment; }
    int targetSegment() const { return mTargetSegmIndex; }
    void setTargetSegment(int segment) { mTargetSegmIndex = segment; }
    // Two indexes kept by the owner of a path (a model plug-in); init resets the first only.
    int ownerIndex1() const { return mOwnerIndex1; }
    void setOwnerIndex1(int index) { mOwnerIndex1 = index; }
    int ownerIndex2() const { return mOwnerIndex2; }
    void setOwnerIndex2(int index) { mOwnerIndex2 = index; }
    // The total length and the segment lengths as the last calcLength (or init) left them, px.
    double length() const { return mLength; }
    const QList<double>& segmentLengths() const { return mlSegmLength; }
    // mlPoint.size() as of the last init, calcLength or clearPoints: the count other vehicles'
    // workers read. Every change of mlPoint is followed by one of them before the owner's step ends.
    int publishedPointCount() const { return mPointCount; }
    void prefetchPublishedPointCount() const { __builtin_prefetch(&mPointCount); }
    // The reference point, kept up to date by the movement.
    QPointF vertPoint() const { return mVertPoint; }
    void setVertPoint(const QPointF& point) { mVertPoint = point; }
    // The object a model plug-in attached to the path (owned by it; init frees it).
    TraceObject* object() const { return mpObject.get(); }
    void setObject(std::unique_ptr<TraceObject> object) { mpObject = std::move(object); }

    // The points and the 3D points, which the movement, the lane and strip changes, the bus bays
    // and the parking model build and trim in place; a change of the points is followed by
    // calcLength, init or clearPoints before the owner's step ends (the published count).
    QList<QPointF> mlPoint;
    QList<QVector3D> mlPoint3D;

private:
    int mStartSegmIndex = 0;           // on the origin lane
    int mTargetSegmIndex = 0;          // on the target lane or polyline
    RelaxedAtomic<int> mTraceKind = 0; // see Kind
    int mOwnerIndex1 = -1;
    int mOwnerIndex2 = -1;
    // A model's path: 0 while the vehicle moves backwards along it, -1 otherwise (and after init).
    int mReverseMarker = -1;
    double mLength = 0; // pixels
    RelaxedAtomic<int> mPointCount = 0;
    QList<double> mlSegmLength; // pixels
    std::unique_ptr<TraceObject> mpObject;
    QPointF mVertPoint;
};
