// Heading, slope and Euler angles of a vehicle from the segment it stands on: the trace while
// one is laid out, else the lane, lane connector or virtual lane connector (the rules are
// heading/SegmentAngles.h). Scene y grows downwards; the heading is measured clockwise from scene
// "up".
#include "VehicleDriving.h"

#include <QLineF>
#include <cmath>

#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "SteppedOnThisThread.h"
#include "VirtualLane.h"

// Picks one segment of the line the vehicle follows, stores its heading and direction in mMotion
// in degrees and returns the stored heading. When no branch finds a valid segment, both angles are
// still written, as 0. The slope is written only where a lane or connector segment has heights at
// both ends; otherwise mMotion keeps its previous slope.
double VehicleDriving::calcAngle(RoadAndSegmIndex& index)
{
    const int i = index.mSegmIndex;
    double theta = 0;
    // Filled through the reference parameter of the heading call, so it always belongs to the same
    // segment as theta.
    double direction = 0;
    // Through the kept answers on the stepping thread only.
    const bool keep = steppedonthisthread::isStepping(this);
    // mAngles holds answers from earlier calls, so another thread computes afresh through the
    // static function and leaves them untouched.
    auto headingOfSegment = [&](const QPointF& a, const QPointF& b, double len, double& d) {
        return keep ? mAngles.heading(a, b, len, d) : SegmentAngles::headingOf(a, b, len, d);
    };
    auto slopeOfSegment = [&](double len, double za, double zb) {
        return keep ? mAngles.slope(len, za, zb) : SegmentAngles::slopeOf(len, za, zb);
    };
    const QList<QPointF>& trace = mLaneChange.state().trace().points();
    if (index.mpRoad && index.mpRoad->isLink()) {
        GLink* link = castRoadToGLink(index.mpRoad);
        const int k = mLaneChange.state().traceSegment();
        // A trace takes precedence over the lane. Segment k needs point k + 1 too, so with 5
        // points k may run from 0 to 3; any other k falls through to the lane.
        if (trace.size() >= 2 && k >= 0 && k <= trace.size() - 2) {
            theta =
                headingOfSegment(trace.at(k), trace.at(k + 1), QLineF(trace.at(k), trace.at(k + 1)).length(), direction);
        } else if (link && mMotion.laneNumber() >= 0 && mMotion.laneNumber() < link->mlGLane.size() && i >= 0 &&
                   i < link->mlCenterPoint.size() - 1) {
            GLane* lane = link->mlGLane.at(mMotion.laneNumber());
            const QList<QPointF>* centre = lane->centerPoints();
            // The test above bounds i by the link's centre line, while the points read here are
            // the lane's own, so i + 1 is checked again against that list.
            if (centre && i + 1 < centre->size()) {
                const double len = lane->segmLength(i);
                theta = headingOfSegment(centre->at(i), centre->at(i + 1), len, direction);
                const QList<QVector3D>& heights = lane->centerPoint3Ds();
                if (i + 1 < heights.size())
                    mMotion.setSlopeAngle(slopeOfSegment(len, heights.at(i).z(), heights.at(i + 1).z()));
            }
        }
    } else if (index.mpRoad && index.mpLaneConnector) {
        GLaneConnector* lc = index.mpLaneConnector;
        const VirtualLaneConnector* virtualLine = nullptr;
        // The virtual line already named in the index is preferred, and it is looked up only when
        // that pointer is null. If the lookup gives null too, the connector's centre line serves.
        if (mMotion.virtualLaneIndex() >= 0 && lc->virtualLaneConnectorCount() > 0)
            virtualLine = index.mpVirtualLaneConnector ? index.mpVirtualLaneConnector : virtualLaneConnector(index);
        if (!virtualLine) {
            const QVector<QPointF>& points = lc->centerPoints();
            if (i >= 0 && i + 1 < points.size()) {
                const double len = lc->segmLength(i);
                theta = headingOfSegment(points.at(i), points.at(i + 1), len, direction);
                const QVector<QVector3D>& heights = lc->centerLine3D();
                if (i + 1 < heights.size())
                    mMotion.setSlopeAngle(slopeOfSegment(len, heights.at(i).z(), heights.at(i + 1).z()));
            }
        } else if (i >= 0 && i + 1 < virtualLine->mlPoint.size()) {
            // No heights are read for a virtual line, so the slope set earlier stays in force.
            const QPointF a = virtualLine->mlPoint.at(i);
            const QPointF b = virtualLine->mlPoint.at(i + 1);
            theta = headingOfSegment(a, b, QLineF(a, b).length(), direction);
        }
    }
    // The angles are turned from radians to degrees here: a theta of kPi / 2 is stored as 90.
    mMotion.setAngle(theta * 180 / SegmentAngles::kPi);
    mMotion.setDirectionAngle(direction * 180 / SegmentAngles::kPi);
    return mMotion.angle();
}

// Returns the heading last stored in mMotion, without working it out again.
double VehicleDriving::angle()
{
    return mMotion.angle();
}

QVector3D VehicleDriving::euler(bool bPositive)
{
    return calcEuler(bPositive);
}

// Takes the 3D vector between the ends of the current segment and lets SegmentAngles turn it into
// angles; mMotion is not written. If no valid segment is found on a link or connector, v stays the
// zero vector and is still passed on.
QVector3D VehicleDriving::calcEuler(bool bPositive)
{
    const RoadAndSegmIndex index = roadAndSegm();
    const int i = index.mSegmIndex;
    QVector3D v;
    if (index.mpRoad && index.mpRoad->isLink()) {
        GLink* link = castRoadToGLink(index.mpRoad);
        if (mLaneChange.state().trace().points().isEmpty()) {
            GLane* lane = link && mMotion.laneNumber() >= 0 && mMotion.laneNumber() < link->mlGLane.size() ? link->mlGLane.at(mMotion.laneNumber())
                                                                                         : nullptr;
            const QList<QVector3D> points = lane ? lane->centerBreakPoint3Ds() : QList<QVector3D>();
            if (i >= 0 && i + 1 < points.size())
                v = points.at(i + 1) - points.at(i);
        } else if (mLaneChange.state().trace().points3D().size() >= 2) {
            const QList<QVector3D>& points = mLaneChange.state().trace().points3D();
            const int k = mLaneChange.state().traceSegment();
            const int n = points.size();
            // A trace segment out of range takes the last segment: with n = 5 and k = 4, the
            // vector runs from point 3 to point 4.
            v = k >= 0 && k < n - 1 ? points.at(k + 1) - points.at(k) : points.at(n - 1) - points.at(n - 2);
        }
    } else if (index.mpRoad && index.mpLaneConnector) {
        // The connector's own centre line is used here even when the vehicle has a virtual lane
        // index, unlike in calcAngle.
        const QVector<QVector3D>& points = index.mpLaneConnector->centerLine3D();
        if (i >= 0 && i + 1 < points.size())
            v = points.at(i + 1) - points.at(i);
    } else {
        return QVector3D();
    }
    return SegmentAngles::eulerOf(v, bPositive);
}
