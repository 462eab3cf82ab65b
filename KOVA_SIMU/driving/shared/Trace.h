// The geometric path of a lane change or of a bus-bay manoeuvre (points in scene pixels).
// Owned by the driving state of one vehicle; only the thread that drives the vehicle
// changes it. Other vehicles' workers read only its kind and its published point count (both
// relaxed atomics), never the lists, which the owner may be rebuilding at that moment.
// Everything is private behind its accessor; the points change only through the operations below
// (lay, turnBack, clearPoints, init), each of which publishes the new count before it returns.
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
    // Lays a path out (a lane change's, a bus bay's or a model's): its kind, its points and the
    // segment indexes on the origin and the target, then the lengths and the published point count
    // as calcLength gives them. The 3D points of an earlier path go; riseAlong or levelAt give the
    // new ones where they are wanted.
    void lay(int kind, const QList<QPointF>& points, int startSegmIndex, int targetSegmIndex)
    {
        mTraceKind = kind;
        mlPoint = points;
        mlPoint3D.clear();
        mStartSegmIndex = startSegmIndex;
        mTargetSegmIndex = targetSegmIndex;
        calcLength();
    }
    // Turns a change back: the first keep points stay, the curve follows them and ends on the
    // target segment; the lengths and the count are recomputed and the kind becomes Dismissed.
    // The 3D points are left as they are (keepPoints3D and appendPoint3D follow with the caller).
    void turnBack(int keep, const QList<QPointF>& curve, int targetSegmIndex)
    {
        while (mlPoint.size() > keep)
            mlPoint.removeLast();
        mlPoint.append(curve);
        mTargetSegmIndex = targetSegmIndex;
        calcLength();
        mTraceKind = Dismissed;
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
    // points().size() as of the last change of the points: the count other vehicles' workers read.
    int publishedPointCount() const { return mPointCount; }
    // The reference point, kept up to date by the movement.
    QPointF vertPoint() const { return mVertPoint; }
    void setVertPoint(const QPointF& point) { mVertPoint = point; }
    // The object a model plug-in attached to the path (owned by it; init frees it).
    TraceObject* object() const { return mpObject.get(); }
    void setObject(std::unique_ptr<TraceObject> object) { mpObject = std::move(object); }

    // The points (px), and their 3D points: one for each point where heights are wanted, else none
    // (a turned-back path keeps the heights of the points it kept).
    const QList<QPointF>& points() const { return mlPoint; }
    const QList<QVector3D>& points3D() const { return mlPoint3D; }
    void prefetchPoints() const { __builtin_prefetch(&mlPoint); }
    // The 3D points: the points with heights rising linearly along the path from z0 to z1
    // (GeometryTools::calcVecter3DListByPointList), or all at one height.
    void riseAlong(double z0, double z1);
    void levelAt(double height);
    // The first count 3D points stay; a point is added at the end.
    void keepPoints3D(int count)
    {
        while (mlPoint3D.size() > count)
            mlPoint3D.removeLast();
    }
    void appendPoint3D(const QVector3D& point) { mlPoint3D.append(point); }

private:
    QList<QPointF> mlPoint;
    QList<QVector3D> mlPoint3D;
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
