/*
 * Builds the curve that carries traffic from the end of one lane to the start of another, and
 * answers distance and point queries along it. A full computation starts from the two lane items:
 * the centre line comes first, since the borders and the paths between virtual lanes take their
 * point counts from it, though a centre line stored in the record replaces the computed one. The
 * 2D lines are kept in scene pixels, while the 3D borders are put together on request from the 2D
 * border and two remembered end points. The length is written to the record as well, and the
 * public length and distance answers read it there. Queries convert their arguments to pixels on
 * entry and their results back on exit.
 */
#include "GLaneConnector.h"

#include <QPainterPath>

#include <algorithm>

#include "CenterLineQueries.h"
#include "Connector.h"
#include "CustomerNet.h"
#include "DBTools.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLink.h"
#include "GeometryTools.h"
#include "IdAllocator.h"
#include "ItemHooks.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "NetUnits.h"
#include "PointColumns.h"
#include "VirtualLane.h"

namespace laneconnector {
constexpr double kControlShare = GConnector::kControlShare;

// Matches by laneID, not by pointer, so the record may be a different object from the one the lane
// item holds. A missing link, a missing record or an id not on the link gives null.
GLane* laneOf(GLink* link, const Lane* record)
{
    if (!link || !record)
        return nullptr;
    for (GLane* lane : link->mlGLane)
        if (lane->laneRecord()->laneID == record->laneID)
            return lane;
    return nullptr;
}

// Asks the plug-in for the control legs of the connector's curves (pixels); the precision it
// may answer is not used for lane connectors.
void askPluginForLegs(GConnector* connector, double& e1, double& e2)
{
    CustomerNet* net = ItemHooks::pluginNet();
    if (!net)
        return;
    // The plug-in works on copies, so e1 and e2 change only when it answers true, and a refusal
    // leaves the legs the caller worked out.
    double a = e1, b = e2, precision = NetUnits::metresToPixels(1);
    if (net->curvaturePrecision(GConnector::Type, connector->id(), a, b, precision)) {
        e1 = a;
        e2 = b;
    }
}

// The first two and last two points of a curve from the end of `from` to the start of `to`.
void ends(const QList<QPointF>& from, const QList<QPointF>& to, QPointF& p1, QPointF& p2, QPointF& p3, QPointF& p4)
{
    // Both lists need at least two points, which callers check first. Two points per end give the
    // curve the direction of the last piece of `from` and the first piece of `to`, as well as its
    // end positions p2 and p3.
    p1 = from.at(from.size() - 2);
    p2 = from.last();
    p3 = to.first();
    p4 = to.at(1);
}

// The line's length as GeometryTools::lengthOfLine sums it, without a list copy of the line.
double lineLength(const QVector<QPointF>& points)
{
    double total = 0;
    for (int i = 0; i + 1 < points.size(); ++i)
        total += gGeometryTools.distanceTwoPoint(points.at(i), points.at(i + 1));
    return total;
}
} // namespace laneconnector
using namespace laneconnector;

GLaneConnector::GLaneConnector(GConnector* connector, LaneConnector* record, bool computeLines)
    : mpGConnector(connector), mpLaneConnector(record)
{
    mpFromGLane = laneOf(connector->fromGLink(), record->mpFromLane);
    mpToGLane = laneOf(connector->toGLink(), record->mpToLane);
    // An id of 0 means the record has none yet. If the allocator cannot supply one, the record
    // keeps 0.
    if (record->laneConnID == 0) {
        long id = 0;
        if (IdAllocator::current().next(QStringLiteral("LaneConnector"), id))
            record->laneConnID = id;
    }
    setZValue(connector->zValue() - 0.001);
    // From here the connector owns the item: Qt deletes child items together with their parent.
    setParentItem(connector);
    if (computeLines && mpFromGLane && mpToGLane)
        calcuPointsAndLength();
}

GLaneConnector::~GLaneConnector()
{
    qDeleteAll(mlVirtualLaneConnector);
    mlVirtualLaneConnector.clear();
}

// Gives null for a null argument and for an ILaneConnector that is not a GLaneConnector, so
// callers must check the result.
GLaneConnector* GLaneConnector::iToGLaneConnector(ILaneConnector* laneConnector)
{
    return laneConnector ? dynamic_cast<GLaneConnector*>(laneConnector) : nullptr;
}

// --- Geometry ---

void GLaneConnector::controlDistances(double chord, double& e1, double& e2) const
{
    const Connector* record = mpGConnector->connectorRecord();
    // One positive extension is enough to take both legs from the record, so the other may be 0.
    // With a chord of 40, ext1 of 0.5 and ext2 of 0, the legs are 20 and 0. With neither positive,
    // both legs use the default share.
    const bool extended = record->ext1 > 0 || record->ext2 > 0;
    e1 = chord * (extended ? record->ext1 : kControlShare);
    e2 = chord * (extended ? record->ext2 : kControlShare);
}

void GLaneConnector::calcuPointsAndLength()
{
    if (!mpFromGLane || !mpToGLane)
        return;
    // The centre line's length and segments come with it: the borders and strips below do not
    // change the centre points.
    calculateCenterPoints();
    calculateLeftBreakPoints();
    calculateRightBreakPoints();
    buildVirtualLaneConnector();
}

void GLaneConnector::adjust()
{
    calcuPointsAndLength();
    prepareGeometryChange();
}

void GLaneConnector::calculateCenterPoints()
{
    // Lives until the function returns, so it spans the whole rewrite of the centre line, early
    // returns included.
    const CenterLineQueries::LineWrite written;
    mlCenterPoint.clear();
    mlCenterPoint3D.clear();
    // Stored points win over the lanes: while this column holds any, the centre line and its
    // heights come from it and do not follow the lanes. The borders are still worked out from the
    // lanes.
    if (!PointColumns::data(mpLaneConnector->centerLinePointsJson).isEmpty()) {
        QList<QPointF> centre;
        QList<QVector3D> centre3d;
        PointColumns::read(mpLaneConnector->centerLinePointsJson, &centre, &centre3d);
        mlCenterPoint = centre.toVector();
        mlCenterPoint3D = centre3d.toVector();
        calculateLength();
        calcSegmLength();
        mlSegmData = SegmentTable::of(mlCenterPoint);
        mlDrawnCenterPoint = mlCenterPoint;
        return;
    }
    const QList<QPointF> from = mpFromGLane ? *mpFromGLane->centerPoints() : QList<QPointF>();
    const QList<QPointF> to = mpToGLane ? *mpToGLane->centerPoints() : QList<QPointF>();
    // Without two usable lane lines the centre line stays empty. Length and segment data are still
    // refreshed, so that they match the empty line and the record gets length 0.
    if (from.size() < 2 || to.size() < 2) {
        calculateLength();
        calcSegmLength();
        mlSegmData = SegmentTable::of(mlCenterPoint);
        mlDrawnCenterPoint = mlCenterPoint;
        return;
    }
    QPointF p1, p2, p3, p4;
    ends(from, to, p1, p2, p3, p4);
    double e1 = 0, e2 = 0;
    controlDistances(gGeometryTools.distanceTwoPoint(p2, p3), e1, e2);
    const int connectorPoints = mpGConnector->centerPointCount();
    // Two points mean a straight line from lane end to lane start, with no curve to shape.
    // Otherwise the plug-in may change the legs, unless the configured `__efficiency` is above 1.
    if (connectorPoints == 2) {
        mlCenterPoint = {p2, p3};
    } else {
        // The configuration is read only when there is a plug-in to ask (not from a worker).
        if (ItemHooks::pluginNet() &&
            !(gpKovaInterface && gpKovaInterface->config().value(QStringLiteral("__efficiency")).toInt() > 1))
            askPluginForLegs(mpGConnector, e1, e2);
        gGeometryTools.curvature2(p1, p2, p3, p4, e1, e2, mlCenterPoint, connectorPoints);
    }
    // These steps read the finished centre line, and the height interpolation below divides by the
    // length set here.
    calculateLength();
    calcSegmLength();
    mlSegmData = SegmentTable::of(mlCenterPoint);
    // Both lanes exist here: a missing one gave an empty list and returned above.
    const QList<QVector3D> from3d = mpFromGLane->centerBreakPoint3Ds(Default);
    const QList<QVector3D> to3d = mpToGLane->centerBreakPoint3Ds(Default);
    const double za = from3d.isEmpty() ? 0 : from3d.last().z();
    // With no 3D points on the to lane the line stays level at the from lane's height.
    const double zb = to3d.isEmpty() ? za : to3d.first().z();
    double along = 0;
    mlCenterPoint3D.reserve(mlCenterPoint.size());
    // Height changes evenly with distance travelled, not with point index. From height 2 to height
    // 4 over a length of 10, a point 5 along gets 5 / 10 * 2 + 2 = 3.
    for (int i = 0; i < mlCenterPoint.size(); ++i) {
        if (i > 0)
            along += gGeometryTools.distanceTwoPoint(mlCenterPoint.at(i - 1), mlCenterPoint.at(i));
        // A lane connector of no length stays at the from lane's height.
        const double z = mrLength > 0 ? along / mrLength * (zb - za) + za : za;
        mlCenterPoint3D.append(QVector3D(mlCenterPoint.at(i)) + QVector3D(0, 0, float(z)));
    }
    mlDrawnCenterPoint = mlCenterPoint;
}

// Computes one border from the matching borders of the two lanes. When a lane is missing or its
// border has fewer than two points, it returns before touching anything, so the previous border
// stays.
void GLaneConnector::calculateBorder(bool left)
{
    if (!mpFromGLane || !mpToGLane)
        return;
    const QList<QPointF> from = left ? mpFromGLane->leftBreakPoints(Default) : mpFromGLane->rightBreakPoints(Default);
    const QList<QPointF> to = left ? mpToGLane->leftBreakPoints(Default) : mpToGLane->rightBreakPoints(Default);
    if (from.size() < 2 || to.size() < 2)
        return;
    QVector<QPointF>& stored = left ? mlLeftBreakPoint : mlRightBreakPoint;
    BorderEnds& heightEnds = left ? mLeftEnds : mRightEnds;
    QPointF p1, p2, p3, p4;
    ends(from, to, p1, p2, p3, p4);
    double e1 = 0, e2 = 0;
    controlDistances(gGeometryTools.distanceTwoPoint(p2, p3), e1, e2);
    stored.clear();
    askPluginForLegs(mpGConnector, e1, e2);
    const Connector* record = mpGConnector->connectorRecord();
    // Without extensions the border gets as many points as the centre line, which must therefore
    // be computed first.
    const int n = (record->ext1 > 0 || record->ext2 > 0) ? mpGConnector->borderPointCount(left) : mlCenterPoint.size();
    gGeometryTools.curvature2(p1, p2, p3, p4, e1, e2, stored, n);

    (left ? mlGivenLeftBreakPoint3D : mlGivenRightBreakPoint3D).clear();
    // Forgetting the old ends first means that a return below leaves no 3D border, rather than new
    // 2D points with old heights.
    heightEnds = BorderEnds();
    const QList<QVector3D> from3d =
        left ? mpFromGLane->leftBreakPoint3Ds(Default) : mpFromGLane->rightBreakPoint3Ds(Default);
    const QList<QVector3D> to3d = left ? mpToGLane->leftBreakPoint3Ds(Default) : mpToGLane->rightBreakPoint3Ds(Default);
    if (from3d.isEmpty() || to3d.isEmpty() || stored.size() < 2)
        return;
    heightEnds.known = true;
    heightEnds.first = from3d.last();
    heightEnds.last = to3d.first();
}

// Borders given whole through reBuildPoints come first, until calculateBorder clears them.
// Otherwise the line is made anew on each call, so keep the result instead of calling in a loop.
QList<QVector3D> GLaneConnector::border3D(bool left) const
{
    const QVector<QVector3D>& given = left ? mlGivenLeftBreakPoint3D : mlGivenRightBreakPoint3D;
    if (!given.isEmpty())
        return given.toList();
    const BorderEnds& heightEnds = left ? mLeftEnds : mRightEnds;
    const QVector<QPointF>& out = left ? mlLeftBreakPoint : mlRightBreakPoint;
    QList<QVector3D> out3d;
    // Known ends also imply at least two 2D points, as calculateBorder sets the flag only then.
    if (!heightEnds.known)
        return out3d;
    const double za = heightEnds.first.z();
    const double zb = heightEnds.last.z();
    const double total = lineLength(out);
    out3d.reserve(out.size());
    out3d.append(heightEnds.first);
    double along = 0;
    // Only inner points are interpolated, because the two ends are the lanes' own 3D points. A
    // border of 5 points gives the first end, 3 inner points and the last end, so the 2D and 3D
    // counts agree.
    for (int j = 1; j + 1 < out.size(); ++j) {
        along += gGeometryTools.distanceTwoPoint(out.at(j - 1), out.at(j));
        const double z = total > 0 ? along / total * (zb - za) + za : za;
        out3d.append(QVector3D(out.at(j)) + QVector3D(0, 0, float(z)));
    }
    out3d.append(heightEnds.last);
    return out3d;
}

void GLaneConnector::calculateLeftBreakPoints()
{
    calculateBorder(true);
}

void GLaneConnector::calculateRightBreakPoints()
{
    calculateBorder(false);
}

// --- Virtual lane connectors ---

VirtualLaneConnector* GLaneConnector::virtualLaneConnector(int i) const
{
    return i >= 0 && i < mlVirtualLaneConnector.size() ? mlVirtualLaneConnector.at(i) : nullptr;
}

void GLaneConnector::buildVirtualLaneConnector()
{
    // Frees the old paths before anything else, so pointers taken from this list earlier are
    // invalid after a rebuild, even when no new path is made.
    qDeleteAll(mlVirtualLaneConnector);
    mlVirtualLaneConnector.clear();
    if (!mpFromGLane || !mpToGLane)
        return;
    const int a = mpFromGLane->virtualLaneCount();
    const int b = mpToGLane->virtualLaneCount();
    if (a > 1 && b > 1) {
        // The strips pair off from the left; the surplus strips of the wider side all join the
        // rightmost strip of the other.
        const int k = std::min(a, b);
        // The highest index is the leftmost strip. With 3 strips against 2, this loop joins 2 to 1
        // and 1 to 0, then the surplus loop joins 0 to 0.
        for (int m = 0; m < k; ++m)
            buildVirtualLaneConnector(a - 1 - m, b - 1 - m);
        if (a > b)
            for (int m = a - k - 1; m >= 0; --m)
                buildVirtualLaneConnector(m, 0);
        if (b > a)
            for (int m = b - k - 1; m >= 0; --m)
                buildVirtualLaneConnector(0, m);
    } else if (a > 1 && b <= 0) {
        for (int m = 0; m < a; ++m)
            buildVirtualLaneConnector(m, -1);
    } else if (a <= 0 && b > 1) {
        for (int m = 0; m < b; ++m)
            buildVirtualLaneConnector(-1, m);
    }
}

// Both lanes must exist, which the caller has checked. A negative index selects the lane's centre
// line in place of a strip, and a line shorter than two points adds no path.
void GLaneConnector::buildVirtualLaneConnector(int i, int j)
{
    const VirtualLane* fromStrip = i < 0 ? nullptr : mpFromGLane->virtualLane(i);
    const VirtualLane* toStrip = j < 0 ? nullptr : mpToGLane->virtualLane(j);
    const QList<QPointF> from = fromStrip ? fromStrip->mlPoint : *mpFromGLane->centerPoints();
    const QList<QPointF> to = toStrip ? toStrip->mlPoint : *mpToGLane->centerPoints();
    if (from.size() < 2 || to.size() < 2)
        return;
    QPointF p1, p2, p3, p4;
    ends(from, to, p1, p2, p3, p4);
    double e1 = 0, e2 = 0;
    controlDistances(gGeometryTools.distanceTwoPoint(p2, p3), e1, e2);
    QList<QPointF> points;
    // Uses the centre line's point count, so the centre line must be up to date before the paths
    // are built.
    gGeometryTools.curvature2(p1, p2, p3, p4, e1, e2, points, mlCenterPoint.size());
    auto* path = new VirtualLaneConnector();
    path->mFromIndex = i;
    path->mToIndex = j;
    path->setPoints(points);
    mlVirtualLaneConnector.append(path);
}

void GLaneConnector::calculateLength()
{
    // Kept in two places: the height interpolation uses the member, while length() and
    // distToLastPoint() read the record.
    mrLength = lineLength(mlCenterPoint);
    mpLaneConnector->mrLength = mrLength;
}

void GLaneConnector::calcSegmLength()
{
    mSegmLength = CenterLineQueries::segmentLengths(mlCenterPoint);
}

double GLaneConnector::segmLength(int i) const
{
    return CenterLineQueries::segmentLength(mSegmLength, mlCenterPoint.size(), i);
}

void GLaneConnector::buildJsonPoints()
{
    // Once this column is filled, calculateCenterPoints() reads the centre line back from it
    // instead of computing it from the lanes.
    mpLaneConnector->centerLinePointsJson = PointColumns::fromPoints(mlCenterPoint3D.toList());
    mpLaneConnector->leftBreakPointsJson = PointColumns::fromPoints(border3D(true));
    mpLaneConnector->rightBreakPointsJson = PointColumns::fromPoints(border3D(false));
}

void GLaneConnector::reBuildPoints(QMap<QString, QList<QVector3D>> points)
{
    const QList<QVector3D> centre = points.value(QStringLiteral("center"));
    const QList<QVector3D> left = points.value(QStringLiteral("left"));
    const QList<QVector3D> right = points.value(QStringLiteral("right"));
    // All or nothing: a missing key yields an empty list, so one absent or too short line leaves
    // the item unchanged.
    if (centre.size() < 2 || left.size() < 2 || right.size() < 2)
        return;
    const CenterLineQueries::LineWrite written;
    mlCenterPoint3D = centre.toVector();
    mlGivenLeftBreakPoint3D = left.toVector();
    mlGivenRightBreakPoint3D = right.toVector();
    mlCenterPoint = PointColumns::planar(centre).toVector();
    mlLeftBreakPoint = PointColumns::planar(left).toVector();
    mlRightBreakPoint = PointColumns::planar(right).toVector();
}

// --- Distances ---

double GLaneConnector::distToFirstPoint(QPointF point, int& segmIndex, bool useIndex, UnitOfMeasure unit)
{
    // The point goes in as pixels and the distance comes back in the caller's unit. segmIndex is
    // passed on by reference, so the query can use it or change it.
    const double d =
        CenterLineQueries::distToFirst(mlCenterPoint, mlSegmData, NetUnits::fromUnit(point, unit), segmIndex, useIndex);
    return NetUnits::toUnit(d, unit);
}

double GLaneConnector::distToLastPoint(QPointF point, int& segmIndex, bool useIndex)
{
    int index = segmIndex;
    if (!useIndex) {
        QPointF foot;
        gGeometryTools.getNearestProofFromPointToPoints(point, mlCenterPoint, foot, index, segmIndex);
        segmIndex = index;
    }
    // An index outside the segment table, as with an empty centre line, answers 0.
    if (index < 0 || index >= mlSegmData.size())
        return 0;
    const SegmData& s = mlSegmData.at(index);
    // What remains after the segment's start and the straight stretch from there to the point.
    // With a length of 100, a segment starting at 60 and a point 15 beyond its start, the answer
    // is 25.
    return mpLaneConnector->mrLength - s.startDist - gGeometryTools.distanceTwoPoint(s.startPoint, point);
}

double GLaneConnector::distToStartPoint(QPointF p, UnitOfMeasure unit)
{
    const double d = CenterLineQueries::distToStart(mlCenterPoint, mlSegmData, NetUnits::fromUnit(p, unit));
    // A negative result is a marker and not a distance, so it is returned as -1 without unit
    // conversion.
    return d < 0 ? -1 : NetUnits::toUnit(d, unit);
}

double GLaneConnector::distToStartPointWithSegmIndex(QPointF p, int segmIndex, bool bOnCentLine, UnitOfMeasure unit)
{
    // The query works on a copy, as callers of this interface do not get the segment index back.
    int index = segmIndex;
    return distToFirstPoint(p, index, bOnCentLine, unit);
}

bool GLaneConnector::getPointAndIndexByDist(double dist, QPointF& outPoint, int& outIndex, UnitOfMeasure unit)
{
    QPointF point;
    int index = -1;
    // Results go to locals first, so the caller's outPoint and outIndex stay as they were on
    // failure.
    if (!CenterLineQueries::pointAndIndexByDist(mlCenterPoint, mlSegmData, NetUnits::fromUnit(dist, unit), point, index,
                                                false))
        return false;
    outPoint = NetUnits::toUnit(point, unit);
    outIndex = index;
    return true;
}

bool GLaneConnector::getPointByDist(double dist, QPointF& outPoint, UnitOfMeasure unit)
{
    // Both sides of the comparison are in the caller's unit. The two ends themselves, 0 and the
    // full length, are accepted.
    if (dist < 0 || dist > length(unit))
        return false;
    int index = -1;
    return getPointAndIndexByDist(dist, outPoint, index, unit);
}

QList<QVector3D> GLaneConnector::breakPartly(const QList<QVector3D>& border, QPointF from, QPointF to,
                                             UnitOfMeasure unit)
{
    // The border arrives in pixels, so only the two points are converted before the cut, and the
    // piece is converted once at the end.
    return NetUnits::toUnit(CenterLineQueries::borderPiece(mlCenterPoint, border, NetUnits::fromUnit(from, unit),
                                                           NetUnits::fromUnit(to, unit)),
                            unit);
}

QList<QVector3D> GLaneConnector::leftBreak3DsPartly(QPointF fromPoint, QPointF toPoint, UnitOfMeasure unit)
{
    return breakPartly(border3D(true), fromPoint, toPoint, unit);
}

QList<QVector3D> GLaneConnector::rightBreak3DsPartly(QPointF fromPoint, QPointF toPoint, UnitOfMeasure unit)
{
    return breakPartly(border3D(false), fromPoint, toPoint, unit);
}

// --- Item ---

QRectF GLaneConnector::boundingRect() const
{
    const double five = NetUnits::metresToPixels(5);
    const double ten = NetUnits::metresToPixels(10);
    return shape().boundingRect().normalized().adjusted(-five, -five, ten, ten);
}

QPainterPath GLaneConnector::shape() const
{
    QPainterPath path;
    // The item's area is the strip between its two 2D borders, so clicks beside the centre line
    // but inside the borders still hit it.
    path.addPolygon(CenterLineQueries::outline(mlRightBreakPoint, mlLeftBreakPoint));
    path.closeSubpath();
    return path;
}

void GLaneConnector::setRoutingSelected(bool selected)
{
    mbRoutingSelected = selected;
    // The flag follows the latest call while the count adds up selections and never drops below 0.
    // Two selections and one deselection leave the flag false and the count at 1.
    mRoutingSelectedCount = std::max(0, mRoutingSelectedCount + (selected ? 1 : -1));
}

// --- ILaneObject / ILaneConnector ---

long GLaneConnector::id()
{
    return mpLaneConnector->laneConnID;
}

double GLaneConnector::length(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mpLaneConnector->mrLength, unit);
}

ISection* GLaneConnector::section()
{
    return mpGConnector;
}

// The id argument is ignored, since a lane connector has just one from lane. The result is null if
// that lane was not found on the link.
ILaneObject* GLaneConnector::fromLaneObject(long)
{
    return mpFromGLane;
}

ILaneObject* GLaneConnector::toLaneObject(long)
{
    return mpToGLane;
}

QList<QPointF> GLaneConnector::centerBreakPoints(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mlCenterPoint.toList(), unit);
}

QList<QPointF> GLaneConnector::leftBreakPoints(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mlLeftBreakPoint.toList(), unit);
}

QList<QPointF> GLaneConnector::rightBreakPoints(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mlRightBreakPoint.toList(), unit);
}

QList<QVector3D> GLaneConnector::centerBreakPoint3Ds(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mlCenterPoint3D.toList(), unit);
}

QList<QVector3D> GLaneConnector::leftBreakPoint3Ds(UnitOfMeasure unit)
{
    // Builds the border at each call, unlike the centre line, whose 3D points are stored.
    return NetUnits::toUnit(border3D(true), unit);
}

QList<QVector3D> GLaneConnector::rightBreakPoint3Ds(UnitOfMeasure unit)
{
    return NetUnits::toUnit(border3D(false), unit);
}

void GLaneConnector::setOtherAttr(QJsonObject attr)
{
    // An empty object is ignored, so this call cannot clear the attributes. A filled one replaces
    // the old set whole, without merging.
    if (!attr.isEmpty())
        mpLaneConnector->otherAttrsJson = attr;
}

IConnector* GLaneConnector::connector()
{
    return mpGConnector;
}

ILane* GLaneConnector::fromLane()
{
    return mpFromGLane;
}

ILane* GLaneConnector::toLane()
{
    return mpToGLane;
}
