// The geometric path of a lane change or of a bus-bay manoeuvre (points in scene pixels).
// Owned by the driving state of one vehicle; only the thread that drives the vehicle
// changes it.
#pragma once
#include <QList>
#include <QPointF>
#include <QVector3D>
#include <memory>

#include "KovaSimuGlobal.h"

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
    // Recomputes the segment lengths and the total length (0 for fewer than two points).
    double calcLength();
    // Nothing to build for a plain path.
    void build() {}

    int mStartSegmIndex = 0;  // on the origin lane
    int mTargetSegmIndex = 0; // on the target lane or polyline
    int mTraceKind = 0;       // see Kind; 3 and 4 are paths of model plug-ins
    int mOwnerIndex1 = -1;    // kept by the owner
    int mOwnerIndex2 = -1;    // kept by the owner
    double mLength = 0;       // pixels
    QList<QPointF> mlPoint;
    QList<QVector3D> mlPoint3D;
    QList<double> mlSegmLength; // pixels
    std::unique_ptr<TraceObject> mpObject;
    QPointF mVertPoint; // reference point, kept up to date by the movement
};
