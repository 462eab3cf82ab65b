// The heading of a vehicle from the segment it stands on (the rules are SegmentAngles.h).
#include "VehicleHeading.h"

#include <QLineF>
#include <cmath>

#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "LaneChanger.h"
#include "MotionState.h"
#include "RunImage.h"
#include "SteppedOnThisThread.h"
#include "VirtualLane.h"

// Sets the motion's angle and direction angle from the current segment and returns the angle in
// degrees. On a link the lane-change trace comes before the lane's centre line; on a connector a
// virtual line comes before the connector's own. When no source has a segment for the index, both
// angles are still written, as 0.
double VehicleHeading::take(RoadAndSegmIndex& index)
{
    const Sight sight = mSight;
    MotionState& motion = sight.motion();
    const LaneChanger& change = sight.change();
    const int i = index.mSegmIndex;
    double theta = 0;
    double direction = 0;
    // The slope is written with the heading, once it is known (the motion's one writer is this
    // thread).
    double slope = 0;
    // Stays false on the paths that read no heights (trace and virtual line) or find none, so the
    // motion then keeps its earlier slope instead of being reset to 0.
    bool sloped = false;
    // Through the kept answers on the stepping thread only.
    const bool keep = steppedonthisthread::isStepping(sight.driving());
    auto headingOfSegment = [&](const QPointF& a, const QPointF& b, double len, double& d) {
        return keep ? mAngles.heading(a, b, len, d) : SegmentAngles::headingOf(a, b, len, d);
    };
    auto slopeOfSegment = [&](double len, double za, double zb) {
        sloped = true;
        slope = keep ? mAngles.slope(len, za, zb) : SegmentAngles::slopeOf(len, za, zb);
    };
    const QList<QPointF>& trace = change.trace().points();
    if (index.mpRoad && index.mpRoad->isLink()) {
        GLink* link = runimage::gLink(index.mpRoad);
        const int k = change.traceSegment();
        const int number = motion.laneNumber();
        // Segment k needs point k + 1: a trace of 5 points accepts k from 0 to 3. Any other k
        // falls through to the lane's centre line.
        if (trace.size() >= 2 && k >= 0 && k <= trace.size() - 2) {
            theta = headingOfSegment(trace.at(k), trace.at(k + 1), QLineF(trace.at(k), trace.at(k + 1)).length(),
                                     direction);
        } else if (link && number >= 0 && number < link->mlGLane.size() && i >= 0 &&
                   i < link->mlCenterPoint.size() - 1) {
            GLane* lane = link->mlGLane.at(number);
            const QList<QPointF>* centre = lane->centerPoints();
            // The index was checked against the link's centre points; the lane has its own list,
            // so it is checked again before reading i + 1.
            if (centre && i + 1 < centre->size()) {
                const double len = lane->segmLength(i);
                theta = headingOfSegment(centre->at(i), centre->at(i + 1), len, direction);
                const QList<QVector3D>& heights = lane->centerPoint3Ds();
                // Heights are a separate list that may be shorter; the heading is then still set,
                // without a slope.
                if (i + 1 < heights.size())
                    slopeOfSegment(len, heights.at(i).z(), heights.at(i + 1).z());
            }
        }
    } else if (index.mpRoad && index.mpLaneConnector) {
        GLaneConnector* lc = index.mpLaneConnector;
        const VirtualLaneConnector* virtualLine = nullptr;
        // The line already held by the index is preferred and stripPath is asked only without one.
        // If that gives null too, the connector's centre line is used.
        if (motion.virtualLaneIndex() >= 0 && lc->virtualLaneConnectorCount() > 0)
            virtualLine = index.mpVirtualLaneConnector ? index.mpVirtualLaneConnector : mpAsks->stripPath(index);
        if (!virtualLine) {
            const QVector<QPointF>& points = lc->centerPoints();
            if (i >= 0 && i + 1 < points.size()) {
                const double len = lc->segmLength(i);
                theta = headingOfSegment(points.at(i), points.at(i + 1), len, direction);
                const QVector<QVector3D>& heights = lc->centerLine3D();
                if (i + 1 < heights.size())
                    slopeOfSegment(len, heights.at(i).z(), heights.at(i + 1).z());
            }
        } else if (i >= 0 && i + 1 < virtualLine->mlPoint.size()) {
            const QPointF a = virtualLine->mlPoint.at(i);
            const QPointF b = virtualLine->mlPoint.at(i + 1);
            theta = headingOfSegment(a, b, QLineF(a, b).length(), direction);
        }
    }
    // The slope is passed on in radians, as slopeOf returns it, while the two angles below are
    // converted to degrees.
    if (sloped)
        motion.setSlopeAngle(slope);
    const double degrees = theta * 180 / SegmentAngles::kPi;
    motion.setAngle(degrees);
    // The two angles differ only for a west-going segment: from (10, 0) to (0, 0) the direction is
    // 90 and the heading 360 - 90 = 270.
    motion.setDirectionAngle(direction * 180 / SegmentAngles::kPi);
    return degrees;
}

// Writes nothing to the motion. The early return matters because eulerOf treats a zero vector as
// vertical and would answer a pitch of pi/2 where there is no road or connector to take a
// direction from.
QVector3D VehicleHeading::euler(const RoadAndSegmIndex& index, bool positive) const
{
    if (!index.mpRoad || (!index.mpRoad->isLink() && !index.mpLaneConnector))
        return QVector3D();
    return SegmentAngles::eulerOf(direction(index), positive);
}

// The difference between the segment's two 3D end points, not normalised, so its length is the
// segment's. It stays the zero vector when the index has no following point.
QVector3D VehicleHeading::direction(const RoadAndSegmIndex& index) const
{
    const Sight sight = mSight;
    const MotionState& motion = sight.motion();
    const Trace& trace = sight.change().trace();
    const int i = index.mSegmIndex;
    QVector3D v;
    if (index.mpRoad && index.mpRoad->isLink()) {
        GLink* link = runimage::gLink(index.mpRoad);
        // The 2D points decide whether a trace exists, the 3D points supply the direction; a trace
        // with fewer than two 3D points leaves v at zero and does not fall back to the lane.
        if (trace.points().isEmpty()) {
            const int number = motion.laneNumber();
            GLane* lane = link && number >= 0 && number < link->mlGLane.size() ? link->mlGLane.at(number) : nullptr;
            const QList<QVector3D> points = lane ? lane->centerBreakPoint3Ds() : QList<QVector3D>();
            if (i >= 0 && i + 1 < points.size())
                v = points.at(i + 1) - points.at(i);
        } else if (trace.points3D().size() >= 2) {
            const QList<QVector3D>& points = trace.points3D();
            const int k = sight.change().traceSegment();
            const int n = points.size();
            // Unlike take, a segment number out of range uses the trace's last segment: with n =
            // 5, k = 4 or k = -1 both give point 4 minus point 3.
            v = k >= 0 && k < n - 1 ? points.at(k + 1) - points.at(k) : points.at(n - 1) - points.at(n - 2);
        }
    } else if (index.mpRoad && index.mpLaneConnector) {
        // The connector's own centre line is read here even when the vehicle follows a virtual
        // line.
        const QVector<QVector3D>& points = index.mpLaneConnector->centerLine3D();
        if (i >= 0 && i + 1 < points.size())
            v = points.at(i + 1) - points.at(i);
    }
    return v;
}
