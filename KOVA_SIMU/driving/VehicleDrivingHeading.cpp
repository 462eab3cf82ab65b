// Heading, slope and Euler angles of a vehicle from the segment it stands on: the trace while
// one is laid out, else the lane, lane connector or virtual lane connector. Scene y grows
// downwards; the heading is measured clockwise from scene "up".
#include "VehicleDriving.h"

#include <QLineF>
#include <cmath>

#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "SteppedOnThisThread.h"
#include "VirtualLane.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Heading of the segment a -> b of length len (radians from "up"); direction before the
// reflection of west-going segments.
double segmentHeading(const QPointF& a, const QPointF& b, double len, double& direction)
{
    if (len <= 0) {
        direction = 0;
        return 0;
    }
    double theta = std::acos(std::max(-1.0, std::min(1.0, (a.y() - b.y()) / len)));
    direction = theta;
    if (a.x() > b.x())
        theta = 2 * kPi - theta;
    return theta;
}

// Slope of a segment of plan length len rising from za to zb (radians, downhill as 2 pi - s).
double segmentSlope(double len, double za, double zb)
{
    const double rise = zb - za;
    const double hyp = std::sqrt(len * len + rise * rise);
    if (hyp <= 0)
        return 0;
    double s = std::acos(std::max(-1.0, std::min(1.0, len / hyp)));
    if (za > zb)
        s = 2 * kPi - s;
    return s;
}

} // namespace

double VehicleDriving::headingOfSegment(const QPointF& a, const QPointF& b, double len, double& direction)
{
    if (!steppedonthisthread::isStepping(this))
        return segmentHeading(a, b, len, direction);
    KeptSegmentAngles& kept = mKeptAngles;
    // Exact comparisons: QPointF's own is fuzzy.
    if (len > 0 && kept.length == len && kept.ax == a.x() && kept.ay == a.y() && kept.bx == b.x() && kept.by == b.y()) {
        direction = kept.direction;
        return kept.heading;
    }
    const double theta = segmentHeading(a, b, len, direction);
    if (len > 0) {
        kept.ax = a.x();
        kept.ay = a.y();
        kept.bx = b.x();
        kept.by = b.y();
        kept.length = len;
        kept.heading = theta;
        kept.direction = direction;
    }
    return theta;
}

double VehicleDriving::slopeOfSegment(double len, double za, double zb)
{
    if (!steppedonthisthread::isStepping(this))
        return segmentSlope(len, za, zb);
    KeptSegmentAngles& kept = mKeptAngles;
    if (len > 0 && kept.slopeLength == len && kept.za == za && kept.zb == zb)
        return kept.slope;
    const double s = segmentSlope(len, za, zb);
    if (len > 0) {
        kept.slopeLength = len;
        kept.za = za;
        kept.zb = zb;
        kept.slope = s;
    }
    return s;
}

double VehicleDriving::calcAngle(RoadAndSegmIndex& index)
{
    const int i = index.mSegmIndex;
    double theta = 0;
    double direction = 0;
    const QList<QPointF>& trace = mLaneChange.state().trace().points();
    if (index.mpRoad && index.mpRoad->isLink()) {
        GLink* link = castRoadToGLink(index.mpRoad);
        const int k = mLaneChange.state().traceSegment();
        if (trace.size() >= 2 && k >= 0 && k <= trace.size() - 2) {
            theta =
                headingOfSegment(trace.at(k), trace.at(k + 1), QLineF(trace.at(k), trace.at(k + 1)).length(), direction);
        } else if (link && mMotion.laneNumber() >= 0 && mMotion.laneNumber() < link->mlGLane.size() && i >= 0 &&
                   i < link->mlCenterPoint.size() - 1) {
            GLane* lane = link->mlGLane.at(mMotion.laneNumber());
            const QList<QPointF>* centre = lane->centerPoints();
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
            const QPointF a = virtualLine->mlPoint.at(i);
            const QPointF b = virtualLine->mlPoint.at(i + 1);
            theta = headingOfSegment(a, b, QLineF(a, b).length(), direction);
        }
    }
    mMotion.setAngle(theta * 180 / kPi);
    mMotion.setDirectionAngle(direction * 180 / kPi);
    return mMotion.angle();
}

double VehicleDriving::angle()
{
    return mMotion.angle();
}

QVector3D VehicleDriving::euler(bool bPositive)
{
    return calcEuler(bPositive);
}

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
            v = k >= 0 && k < n - 1 ? points.at(k + 1) - points.at(k) : points.at(n - 1) - points.at(n - 2);
        }
    } else if (index.mpRoad && index.mpLaneConnector) {
        const QVector<QVector3D>& points = index.mpLaneConnector->centerLine3D();
        if (i >= 0 && i + 1 < points.size())
            v = points.at(i + 1) - points.at(i);
    } else {
        return QVector3D();
    }
    if (!bPositive)
        v = -v;
    const double vx = v.x(), vy = v.y(), vz = v.z();
    double yaw;
    if (std::fabs(vx) > 0.0001 && std::fabs(vy) > 0.0001) {
        yaw = std::atan(vy / vx);
        if (vx < -0.0001)
            yaw -= kPi;
    } else if (std::fabs(vx) > 0.0001) {
        yaw = vx > 0.0001 ? 0 : -kPi;
    } else if (std::fabs(vy) > 0.0001) {
        yaw = vy >= 0.0001 ? kPi / 2 : -kPi / 2;
    } else {
        return vz > 0 ? QVector3D(0, float(-kPi / 2), 0) : QVector3D(0, float(kPi / 2), 0);
    }
    const double pitch = std::atan(-vz / std::sqrt(vx * vx + vy * vy));
    return QVector3D(0, float(pitch), float(yaw));
}
