/*
 * Turns a stall's record into scene geometry: an outline on or beside its lane, and the paths by
 * which a vehicle enters and leaves. The constructor, adjust_ and a finished drag all end in
 * adjustLocation, which builds the outline first and the paths from it. The region supplies the
 * link, the limits of the stretch and the parking type, so it must be bound before a stall is
 * made. The stall's place relative to the region's start is kept apart from its location, which
 * lets it follow a region that moves or changes length. Each mouse release signals the region to
 * sort its stalls again.
 */
#include "GParkingStall.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QtMath>
#include <cmath>

#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GParkingRegion.h"
#include "GeometryTools.h"
#include "IConnector.h"
#include "ILaneConnector.h"
#include "LaneStrip.h"
#include "LinkElevation.h"
#include "ParkingStallGeometry.h"

namespace {

QList<QPointF> reversedPath(const QList<QPointF>& points)
{
    QList<QPointF> out;
    out.reserve(points.size());
    for (int i = points.size() - 1; i >= 0; --i)
        out.append(points.at(i));
    return out;
}

// A zero vector gives a zero point instead of a division by zero, so coinciding points put no
// invalid numbers into the outline.
QPointF unitVector(const QPointF& v)
{
    const double n = std::hypot(v.x(), v.y());
    return n > 0 ? v / n : QPointF();
}

// Scene y grows downwards, so positive degrees turn clockwise on screen: (1, 0) turned by 90
// becomes (0, 1), the right-hand side of the direction.
QPointF rotatedBy(const QPointF& u, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    return {u.x() * std::cos(a) - u.y() * std::sin(a), u.y() * std::cos(a) + u.x() * std::sin(a)};
}

} // namespace

GParkingStall::GParkingStall(GParkingRegion* region, const QSharedPointer<ParkingStall>& stall)
    : CustomerGraphicsObject(nullptr), mStall(stall), mpRegion(region)
{
    connect(this, &GParkingStall::positionChange, region, &GParkingRegion::parkingStallPosChange);
    setFlag(ItemIsMovable, true);
    setFlag(ItemIsSelectable, true);
    setZValue(region->zValue() + 0.0001);
    // A first value for the case that no outline can be built; a stall beside the lane replaces it
    // with its true extent along the edge.
    mExtent = mStall->parkingStallLength;
    // Taken before anything is clamped; adjust_ derives later locations from it.
    mRelativeLocation = mStall->location - region->record()->location;
    adjustLocation();
}

GLink* GParkingStall::link() const
{
    return mpRegion->link();
}

ISection* GParkingStall::road()
{
    return link();
}

GLane* GParkingStall::laneAt(int number) const
{
    GLink* l = link();
    return l && number >= 0 && number < l->mlGLane.size() ? l->mlGLane.at(number) : nullptr;
}

long GParkingStall::parkingRegionId()
{
    return static_cast<long>(mpRegion->record()->ID);
}

IParkingRegion* GParkingStall::parkingRegion()
{
    return mpRegion;
}

// The position is a scene distance, held to the line's ends: a path that should begin 3 m before a
// stall at 1 m begins at the first point. Without a link or a line of two points the result is the
// scene's origin.
QPointF GParkingStall::pointAt(const QList<QPointF>& line, double x) const
{
    GLink* l = link();
    if (!l || line.size() < 2)
        return {};
    if (x > l->length() - 1)
        return line.last();
    if (x < 0)
        return line.first();
    return gGeometryTools.pointOnLine(line, x);
}

// The order matters: the scene is told before the bounds change, and buildPaths needs the outline
// and extent that buildOutline leaves.
void GParkingStall::adjustLocation()
{
    prepareGeometryChange();
    buildOutline();
    buildPaths();
}

// Places the stall again after its region changed. mRelativeLocation is not altered by the
// clamping. With a region from 20 m to 50 m, a relative place of 26 and an extent of 6, the stall
// would end at 52 and is put at 43.99; if the region later reaches 60, it returns to 46.
void GParkingStall::adjust_()
{
    if (!link())
        return;
    const ParkingRegion& r = *mpRegion->record();
    mStall->location = mRelativeLocation + r.location;
    if (mStall->location < r.location)
        mStall->location = r.location + 0.01;
    else if (mStall->location + mExtent > r.location + r.length)
        mStall->location = r.location + r.length - mExtent - 0.01;
    adjustLocation();
}

// Leaves the outline empty without a lane or a usable line. Beside the lane the corners run p0, p1
// along the lane's edge, then p2, p3 at the back; angledPaths relies on that order.
void GParkingStall::buildOutline()
{
    mOutline.clear();
    GLane* lane = laneAt(mStall->laneNumber);
    if (!lane)
        return;
    const double s = lanestrip::sceneScale();
    const double L = mStall->parkingStallLength;
    const double W = mStall->parkingStallWidth;
    const double x0 = mStall->location;
    const int position = mStall->parkingStallPos;
    if (position == parkingstall::InLane) {
        const QList<QPointF> centre = lane->centerBreakPoints();
        if (centre.size() < 2)
            return;
        const QPointF p0 = gGeometryTools.pointOnLine(centre, x0 / s);
        const QPointF p1 = pointAt(centre, (x0 + L) / s);
        QList<QPointF> first, second;
        // Half the width to either side of the centre line, so the stall lies in the middle of its
        // lane.
        gGeometryTools.borderlineBreakPoints(centre, W / 2 / s, first);
        gGeometryTools.borderlineBreakPoints(centre, -W / 2 / s, second);
        mOutline = lanestrip::between(first, second, p0, p1);
        mExtent = L;
    } else if (position == parkingstall::RightOfLane || position == parkingstall::LeftOfLane) {
        const QList<QPointF> edge =
            position == parkingstall::RightOfLane ? lane->rightBreakPoints() : lane->leftBreakPoints();
        if (edge.size() < 2)
            return;
        const parkingstall::Arrangement a = parkingstall::arrangement(position, mStall->parkingStallArrangeType, L, W);
        const QPointF p0 = pointAt(edge, x0 / s);
        const QPointF p1 = pointAt(edge, (x0 + a.along) / s);
        // A point 0.1 m further on gives the edge's direction at p1, so the far corner follows a
        // bend. At the line's end both points coincide, and the last segment's direction is used
        // instead.
        QPointF d = pointAt(edge, (x0 + a.along + 0.1) / s);
        if (d == p1)
            d = p1 + unitVector(d - edge.at(edge.size() - 2));
        // The left side mirrors the right: a theta of 60 turns by 60 on the right and by 300 on
        // the left.
        const double alpha = position == parkingstall::RightOfLane ? a.theta : 360 - a.theta;
        const QPointF p3 = p0 + a.depth / s * rotatedBy(unitVector(p1 - p0), alpha);
        const QPointF p2 = p1 + a.depth / s * rotatedBy(unitVector(d - p1), alpha);
        mOutline = QPolygonF({p0, p1, p2, p3});
        mExtent = a.along;
    }
    // One corner that is not finite discards the whole outline, and buildPaths then makes no paths
    // either.
    for (const QPointF& p : qAsConst(mOutline))
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
            mOutline.clear();
            return;
        }
}

// Paths and lengths are reset first, so a stall without an outline has none. An outline implies a
// lane and with it a link, which is why the link is not tested again below.
void GParkingStall::buildPaths()
{
    mEntryPath.clear();
    mExitPath.clear();
    mEntryLength = mExitLength = 0;
    if (mOutline.isEmpty())
        return;
    QPointF c;
    for (const QPointF& p : qAsConst(mOutline))
        c += p;
    c /= mOutline.size();
    mHeight = linkelevation::linkElevationAt(link(), c); // the road height under the stall, on a slope too
    const int position = mStall->parkingStallPos;
    GLink* l = link();
    if (position == parkingstall::InLane) {
        const bool single = l->mlGLane.size() == 1;
        const int number = mStall->laneNumber;
        // A stall that fills its lane is entered from the neighbour, the same choice as the
        // region's access lane. Lane 2 is reached from lane 1 and lies to its left; lane 0 is
        // reached from lane 1 and lies to its right.
        const int access = single ? 0 : number > 0 ? number - 1 : 1;
        parallelPaths(laneAt(access), number > 0 && !single, true);
    } else if (mStall->parkingStallArrangeType == parkingstall::Parallel) {
        parallelPaths(laneAt(mStall->laneNumber), position == parkingstall::LeftOfLane, false);
    } else {
        angledPaths(laneAt(mStall->laneNumber));
    }
    mEntryLength = gGeometryTools.lengthOfLine(mEntryPath);
    mExitLength = gGeometryTools.lengthOfLine(mExitPath);
    // The two paths are filled together or not at all, so one test covers both. Without paths the
    // two end points keep their former values.
    if (!mExitPath.isEmpty()) {
        mEntryStart = mEntryPath.first();
        mExitEnd = mExitPath.last();
    }
}

// Builds both paths for a stall lying along the lane, meeting at its middle. A stall at 20 m and 6
// m long is entered from 17 m to 23 m and left from 23 m to 29 m.
void GParkingStall::parallelPaths(GLane* lane, bool left, bool inside)
{
    if (!lane)
        return;
    const double s = lanestrip::sceneScale();
    const double x0 = mStall->location;
    const double L = mStall->parkingStallLength;
    const double W = mStall->parkingStallWidth;
    const QList<QPointF> centre = lane->centerBreakPoints();
    // Distance between the two centre lines: for a lane of 3.5 m and a stall of 2.5 m beside it, 3
    // m. A stall inside the next lane is taken to lie one lane width over.
    const double offset = inside ? lane->width() : (lane->width() + W / s) / 2;
    QList<QPointF> stallLine;
    gGeometryTools.borderlineBreakPoints(centre, left ? -offset : offset, stallLine);
    const QList<QPointF> edge = left ? lane->leftBreakPoints() : lane->rightBreakPoints();
    const auto at = [&](const QList<QPointF>& line, double metres) { return pointAt(line, metres / s); };

    const QPointF a0 = at(centre, x0 - 3), a1 = at(centre, x0 - 1), a2 = at(edge, x0 + 0.3);
    const QPointF sIn = at(stallLine, x0 + 0.25 * L);
    // The joint is midway between the neighbouring control points, so the two curves meet in one
    // direction, without a kink. The exit does the same at b3.
    const QPointF a3 = (a2 + sIn) / 2;
    const QPointF s2 = at(stallLine, x0 + 0.5 * L);
    mEntryPath = parkingstall::bezier(a0, a1, a2, a3, 30) + parkingstall::bezier(a3, sIn, s2, s2, 10);
    const QPointF t = at(stallLine, x0 + 0.75 * L), b2 = at(edge, x0 + L - 0.5);
    const QPointF b3 = (b2 + t) / 2;
    const QPointF b0 = at(centre, x0 + L + 3), b1 = at(centre, x0 + L + 0.68);
    mExitPath = parkingstall::bezier(s2, s2, t, b3, 10) + parkingstall::bezier(b3, b2, b1, b0, 30);
    // Where a vehicle goes in and out at the same end, one path is the other reversed: in the
    // example above, forward in and reverse out starts and ends at 17 m.
    const int type = mpRegion->record()->parkingType;
    if (type == parkingstall::ForwardInReverseOut)
        mExitPath = reversedPath(mEntryPath);
    else if (type == parkingstall::ReverseInForwardOut)
        mEntryPath = reversedPath(mExitPath);
}

// Builds two curves into the stall through the middle of its mouth, one from 3 m before it and one
// from 3 m past its extent, and picks by parking type. For a stall from 20 m to 23 m these begin
// at 17 m and 26 m; forward in and reverse out uses the first both ways, reverse in and forward
// out the second, and other types enter by the first and leave by the second.
void GParkingStall::angledPaths(GLane* lane)
{
    if (!lane || mOutline.size() < 4)
        return;
    const double s = lanestrip::sceneScale();
    const double x0 = mStall->location;
    const QList<QPointF> centre = lane->centerBreakPoints();
    QPointF c;
    for (const QPointF& p : qAsConst(mOutline))
        c += p;
    c /= mOutline.size();
    const QPointF mouth = (mOutline.at(0) + mOutline.at(1)) / 2;
    const QPointF back = (mOutline.at(2) + mOutline.at(3)) / 2;
    // The stopping point lies 0.2 m behind the stall's centre, towards its back.
    const QPointF e = c + unitVector(back - c) * (0.2 / s);
    const auto at = [&](double metres) { return pointAt(centre, metres / s); };
    QList<QPointF> a = parkingstall::bezier(at(x0 - 3), at(x0 - 0.2), mouth, c, 100);
    a.append(e);
    QList<QPointF> b = parkingstall::bezier(at(x0 + mExtent + 3), at(x0 + mExtent + 0.2), mouth, c, 100);
    b.append(e);
    const int type = mpRegion->record()->parkingType;
    mEntryPath = type == parkingstall::ReverseInForwardOut ? b : a;
    mExitPath = type == parkingstall::ForwardInReverseOut ? reversedPath(a) : reversedPath(b);
}

// Collects the lane connectors that lead into the lane from which the stall is reached. Only
// stalls within the link's first 10 m get any; for the others the list is left empty.
void GParkingStall::calRoadInfo()
{
    mUpstream.clear();
    GLink* l = link();
    if (!l || mStall->location > 10 || mStall->laneNumber >= l->laneCount())
        return;
    int target = mStall->laneNumber;
    if (mStall->parkingStallPos == parkingstall::InLane)
        target = l->laneCount() == 1 ? 0 : target > 0 ? target - 1 : 1;
    GLane* lane = laneAt(target);
    if (!lane)
        return;
    for (IConnector* connector : l->fromConnectors())
        for (ILaneConnector* lc : connector->laneConnectors())
            if (lc->toLane() && lc->toLane()->id() == lane->id())
                if (GLaneConnector* item = GLaneConnector::iToGLaneConnector(lc))
                    mUpstream.append(item);
}

QPolygonF GParkingStall::getPolygon() const
{
    QPolygonF closed = mOutline;
    // An empty outline has no first point to repeat, hence the test.
    if (!closed.isEmpty())
        closed.append(closed.first());
    return closed;
}

bool GParkingStall::comparison(const GParkingStall* a, const GParkingStall* b)
{
    return a && b && a->mStall->location < b->mStall->location;
}

bool GParkingStall::comparison_by_stalltype(const GParkingStall* a, const GParkingStall* b)
{
    return a && b && a->mStall->parkingStallType < b->mStall->parkingStallType;
}

QPainterPath GParkingStall::shape() const
{
    return lanestrip::closedPath(mOutline);
}

QRectF GParkingStall::boundingRect() const
{
    return lanestrip::paddedBounds(shape());
}

void GParkingStall::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (link())
        setZValue(link()->v3z());
    const double m = 1 / lanestrip::sceneScale();
    painter->setPen(QPen(Qt::white, 0.2 * m, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(isSelected() ? Qt::yellow : Qt::darkGreen);
    painter->drawPath(shape());
}

void GParkingStall::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Only a left press starts a drag: a release after another button's press leaves the stall
    // where it stands.
    mDragging = event->button() == Qt::LeftButton;
    // A stall is dragged along a link's lane only: on any other road the press ends here.
    if ((flags() & ItemIsMovable) && event->button() == Qt::LeftButton && !dynamic_cast<GLink*>(road()))
        return;
    GLane* lane = laneAt(mStall->laneNumber);
    if ((flags() & ItemIsMovable) && lane && event->button() == Qt::LeftButton) {
        const QList<QPointF> centre = lane->centerBreakPoints();
        QPointF foot;
        int index = -1;
        gGeometryTools.getNearestProofFromPointToPoints(event->scenePos(), centre, foot, index, 0);
        // Remembers how far from the stall's start it was grabbed, in scene units, so that it does
        // not jump to the cursor: grabbed at 22 m with its start at 20 m and released at 35 m, it
        // starts at 33 m.
        mGrabOffset =
            index >= 0 ? gGeometryTools.distToFirstPoint(foot, centre) - mStall->location / lanestrip::sceneScale() : 0;
    }
    update();
    CustomerGraphicsObject::mousePressEvent(event);
}

void GParkingStall::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The outline is in scene coordinates, so the item belongs at the origin; the shift that the
    // base class applies during a drag is only a preview.
    setPos(0, 0);
    update();
    if (mDragging && (flags() & ItemIsMovable))
        CustomerGraphicsObject::mouseMoveEvent(event);
}

void GParkingStall::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    GLane* lane = laneAt(mStall->laneNumber);
    if ((flags() & ItemIsMovable) && mDragging && lane) {
        const QList<QPointF> centre = lane->centerBreakPoints();
        QPointF foot;
        int index = -1;
        gGeometryTools.getNearestProofFromPointToPoints(event->scenePos(), centre, foot, index, 0);
        if (index >= 0) {
            const ParkingRegion& r = *mpRegion->record();
            double location = (gGeometryTools.distToFirstPoint(foot, centre) - mGrabOffset) * lanestrip::sceneScale();
            // Keeps the stall inside its region: between 20 m and 50 m, with an extent of 6, a
            // drop at 19 gives 20.01 and one at 45 gives 43.99.
            if (location - 0.1 < r.location)
                location = r.location + 0.01;
            else if (location + mExtent > r.location + r.length - 0.1)
                location = r.location + r.length - mExtent - 0.01;
            mStall->location = location;
            // The dropped place becomes the one adjust_ restores from now on.
            mRelativeLocation = location - r.location;
            adjustLocation();
        }
        mDragging = false;
    }
    // The rebuilt outline already holds the new place; a remaining shift would be added on top of
    // it.
    setPos(0, 0);
    update();
    CustomerGraphicsObject::mouseReleaseEvent(event);
    emit positionChange();
}
