/*
 * Turns a link's vertex line and lane widths into the centre and border lines of one lane, then
 * answers geometry, limit and connection queries from them. Control starts in the constructor or
 * computeLines(), and adjust() repeats the work whenever the link changes. The centre line comes
 * first, because lengths, segment data and strips are derived from it, and the separation line
 * also needs the strips and the left border. Line points stored in the lane record take precedence
 * over computed ones while they still fit the link's vertices. Geometry is held in pixels and
 * widths in metres, so the accessors convert at their edge.
 */
#include "GLane.h"
#include "GSignalLamp.h"
#include "GraphicsView.h"

#include <QPainterPath>

#include <algorithm>
#include <mutex>

#include "CenterLineQueries.h"
#include "CustomerNet.h"
#include "DBTools.h"
#include "GConnector.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "IdAllocator.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "KovaPlugin.h"
#include "Lane.h"
#include "Link.h"
#include "NetCallees.h"
#include "NetUnits.h"
#include "PointColumns.h"
#include "SpecialWords.h"
#include "Vertex.h"
#include "VirtualLane.h"

// The parent link item deletes the lane along with itself, by Qt's parent rule. Only the centre
// line and what hangs on it are built here; the borders stay empty until adjust() or
// computeLines() runs.
GLane::GLane(GLink* link, Lane* lane, bool computeLines) : mpGLink(link), mpLane(lane)
{
    mpCustomerNet = NetCallees::pluginNet();
    setZValue(link->zValue() - 1e-4);
    setParentItem(link);
    if (computeLines)
        computeCentreLine(vertexLineOf(link));
}

// Deletes the strips and hands the chain nodes back to the pool. The link item and the lane record
// are only let go of, not deleted.
GLane::~GLane()
{
    qDeleteAll(mlVirtualLane);
    mlVirtualLane.clear();
    clearCenterPoints();
    mpGLink = nullptr;
    mpLane = nullptr;
}

// --- Lines ---

double GLane::offsetMetres(int lanesBefore, double extra) const
{
    // Starts at the right edge of the link and steps left over whole lanes. With three lanes of
    // 3.5 m in a link 10.5 m wide, the second lane has its right border at 5.25 - 3.5 = 1.75, its
    // centre at 5.25 - 1.75 - 3.5 = 0 and its left border at 5.25 - 7 = -1.75. A count above the
    // number of lanes stops at the last lane.
    const QList<Lane*>& lanes = mpGLink->mpLink->mlLane;
    double offset = mpGLink->mpLink->width() / 2 - extra;
    for (int i = 0; i < lanesBefore && i < lanes.size(); ++i)
        offset -= lanes.at(i)->width;
    return offset;
}

GLane::VertexLine GLane::vertexLineOf(const GLink* link)
{
    VertexLine line;
    // The link's centre points, shared, when they are still its vertices' (as after buildSelf()).
    if (link->centerPointsAreVertices())
        line.points = link->mlCenterPoint;
    else
        link->getPointList(line.points);
    const QList<GVertex*>& vertices = link->mlGVertex;
    line.handles = int(vertices.size());
    line.z.reserve(size_t(vertices.size()));
    // A handle without a record still adds an entry, so index i keeps naming the same vertex;
    // skipping it would shift the heights of the points after it.
    for (GVertex* v : vertices)
        line.z.push_back(v->vertex() ? v->vertex()->z : 0);
    return line;
}

void GLane::appendChainPoint(const QPointF& p)
{
    // The node is fetched and filled before the chain lock is taken, so readers of the chain wait
    // only while it is linked in.
    MemCache::MemNode<QPointF>* node = gPointMemPool.acquireNode();
    node->mElement = p;
    std::unique_lock<std::shared_mutex> lock(mChainLock);
    node->mpPrev = mpChainLast;
    if (mpChainLast)
        mpChainLast->mpNext = node;
    else
        mpChainFirst = node;
    mpChainLast = node;
    ++mChainCount;
}

void GLane::clearCenterPoints()
{
    // Chain lock first, then the pool's lock for each node: never the other way round.
    std::unique_lock<std::shared_mutex> lock(mChainLock);
    MemCache::MemNode<QPointF>* node = mpChainFirst;
    while (node) {
        MemCache::MemNode<QPointF>* next = node->mpNext;
        gPointMemPool.releaseNode(node);
        node = next;
    }
    mpChainFirst = mpChainLast = nullptr;
    mChainCount = 0;
}

namespace {
// An empty centre line refilled from the lane's point chain, read under the chain's lock; a
// write of the line when it gives points. Out of the way of the common call, which finds the line.
[[gnu::noinline, gnu::cold]] void refillFromChain(QList<QPointF>& line, std::shared_mutex& chainLock,
                                                   MemCache::MemNode<QPointF>* const& chainFirst)
{
    // The chain's head comes in as a reference to the pointer, so it is read after the lock is
    // taken. Passed by value it would be read by the caller before the lock, and could name a node
    // already released.
    std::shared_lock<std::shared_mutex> lock(chainLock);
    // The walk stops at the chain's end even when it holds fewer nodes than counted.
    for (MemCache::MemNode<QPointF>* node = chainFirst; node; node = node->mpNext)
        line.append(node->mElement);
    // An empty chain leaves the line empty, so nothing was written and nothing is counted.
    if (!line.isEmpty())
        CenterLineQueries::countLineWrite();
}
} // namespace

// The pointer leads to the lane's own list, not to a copy, so its content changes with the next
// rebuild of the lines.
const QList<QPointF>* GLane::centerPoints()
{
    if (mlCenterPoint.isEmpty())
        refillFromChain(mlCenterPoint, mChainLock, mpChainFirst);
    return &mlCenterPoint;
}

std::uint64_t GLane::centreLineChanges()
{
    return CenterLineQueries::lineWrites();
}

// Has two sources: the points stored in the record, or the link's vertex line moved sideways to
// the middle of the lane. It must run before the two border methods, because it is the step that
// drops stale stored borders together with a stale centre line.
void GLane::calculateCenterPoints(const VertexLine& line)
{
    const CenterLineQueries::LineWrite written;
    mlCenterPoint.clear();
    mlCenterPoint3D.clear();
    QJsonArray stored = PointColumns::data(mpLane->centerLinePointsJson);
    // For example, five stored points on a link that now has six vertices are dropped, and the
    // line is computed anew. All three columns go together, so that a stored border is not paired
    // with a computed centre line.
    if (!mpLane->centerLinePointsJson.isEmpty() && stored.size() != line.handles) {
        // Stored lines drawn for another vertex count are stale.
        mpLane->centerLinePointsJson = QJsonObject();
        mpLane->leftBreakPointsJson = QJsonObject();
        mpLane->rightBreakPointsJson = QJsonObject();
        stored = QJsonArray();
    }
    if (!stored.isEmpty()) {
        PointColumns::read(mpLane->centerLinePointsJson, &mlCenterPoint, &mlCenterPoint3D);
    } else {
        // The middle of the lane lies after all lanes before it plus half its own width;
        // serialNumber counts from 1, hence the minus 1.
        const double offset = offsetMetres(mpLane->serialNumber - 1, mpLane->width / 2);
        clearCenterPoints();
        QList<QPointF> centre;
        gGeometryTools.borderlineBreakPoints(line.points, NetUnits::metresToPixels(offset), centre);
        for (const QPointF& p : centre)
            appendChainPoint(p);
        // Copies the new chain into the list. This works only because the list was cleared above;
        // with points still in it, centerPoints() would leave it as it is.
        centerPoints();
        for (int j = 0; j < mlCenterPoint.size(); ++j)
            mlCenterPoint3D.append(QVector3D(mlCenterPoint.at(j)) + QVector3D(0, 0, float(line.zAt(j))));
    }
    mlDrawnCenterPoint = mlCenterPoint;
}

// Computes the line afresh from the link's vertices and compares it with the stored one point by
// point. A different number of points already counts as an own shape, and a record without stored
// points has none.
bool GLane::storesOwnCentreLine() const
{
    const QJsonArray stored = PointColumns::data(mpLane->centerLinePointsJson);
    if (stored.isEmpty())
        return false;
    QList<QPointF> storedLine;
    PointColumns::read(mpLane->centerLinePointsJson, &storedLine, nullptr);
    QList<QPointF> computed;
    gGeometryTools.borderlineBreakPoints(
        mpGLink->getPointList(), NetUnits::metresToPixels(offsetMetres(mpLane->serialNumber - 1, mpLane->width / 2)),
        computed);
    if (computed.size() != storedLine.size())
        return true;
    // A centimetre: the stored line is the computed one written back, in single precision.
    const double tolerance = NetUnits::metresToPixels(0.01);
    for (int i = 0; i < computed.size(); ++i)
        if (QLineF(computed.at(i), storedLine.at(i)).length() > tolerance)
            return true;
    return false;
}

// The left border lies after this lane as well, so serialNumber lanes are subtracted here, one
// more than for the right border. Stored points are used without a check of their count, which
// calculateCenterPoints() has already made.
void GLane::calculateLeftBreakPoints(const VertexLine& line)
{
    mlLeftBreakPoint.clear();
    mlLeftBreakPoint3D.clear();
    if (mpLane->leftBreakPointsJson.isEmpty()) {
        const double offset = offsetMetres(mpLane->serialNumber, 0);
        gGeometryTools.borderlineBreakPoints(line.points, NetUnits::metresToPixels(offset), mlLeftBreakPoint);
        for (int j = 0; j < mlLeftBreakPoint.size(); ++j)
            mlLeftBreakPoint3D.append(QVector3D(mlLeftBreakPoint.at(j)) + QVector3D(0, 0, float(line.zAt(j))));
    } else {
        PointColumns::read(mpLane->leftBreakPointsJson, &mlLeftBreakPoint, &mlLeftBreakPoint3D,
                           [&line](int i) { return line.zAt(i); });
    }
}

void GLane::calculateRightBreakPoints(const VertexLine& line)
{
    mlRightBreakPoint.clear();
    mlRightBreakPoint3D.clear();
    if (mpLane->rightBreakPointsJson.isEmpty()) {
        const double offset = offsetMetres(mpLane->serialNumber - 1, 0);
        gGeometryTools.borderlineBreakPoints(line.points, NetUnits::metresToPixels(offset), mlRightBreakPoint);
        for (int j = 0; j < mlRightBreakPoint.size(); ++j)
            mlRightBreakPoint3D.append(QVector3D(mlRightBreakPoint.at(j)) + QVector3D(0, 0, float(line.zAt(j))));
    } else {
        PointColumns::read(mpLane->rightBreakPointsJson, &mlRightBreakPoint, &mlRightBreakPoint3D,
                           [&line](int i) { return line.zAt(i); });
    }
    // The dashes follow the right border, so they are rebuilt here whether the border was stored
    // or computed.
    buildLaneLineDashes();
}

void GLane::calcSegmLength()
{
    // A line of n points has n - 1 segments, so the last entry is left out of the sum. Points
    // (0,0), (3,4) and (3,10) give 5 + 6 = 11 pixels. The total goes into the record in pixels,
    // and length() and distToLastPoint() read it there, so this must follow each change of the
    // centre line.
    mSegmLength = CenterLineQueries::segmentLengths(mlCenterPoint);
    double total = 0;
    for (int i = 0; i + 1 < mlCenterPoint.size(); ++i)
        total += mSegmLength[size_t(i)];
    mpLane->mLength = total;
}

double GLane::segmLength(int i) const
{
    return CenterLineQueries::segmentLength(mSegmLength, mlCenterPoint.size(), i);
}

// A lane with fewer than two centre points has no segment to work from and is left untouched.
void GLane::adjust()
{
    if (mlCenterPoint.size() < 2)
        return;
    const VertexLine line = vertexLineOf(mpGLink);
    {
        const CenterLineQueries::LineWrite written;
        calculateCenterPoints(line);
        calculateLeftBreakPoints(line);
        calculateRightBreakPoints(line);
        calcSegmLength();
        mlSegmData = SegmData::calcSegmData(mlCenterPoint);
    }
    // The order matters: the separation line is drawn only when strips exist and is measured from
    // the left border, so both must be up to date by now.
    buildVirtualLane();
    calcuSepaLineOnVirtualLane();
    calcDirectionType();
    buildLimitChangeLines();
    // Lamps on this lane snap back onto the new centre line, except during a bulk edit.
    if (gpScene && !(gpView && gpView->mbBulkEdit))
        for (GSignalLamp* lamp : gpScene->lGSignalLampOnLaneObject(this))
            lamp->locate(lamp->pos(), lamp->pos());
    prepareGeometryChange();
}

void GLane::computeCentreLine(const VertexLine& line)
{
    const CenterLineQueries::LineWrite written;
    calculateCenterPoints(line);
    calcSegmLength();
    mlSegmData = SegmData::calcSegmData(mlCenterPoint);
    buildVirtualLane();
}

void GLane::computeLines(const VertexLine& line, bool adjusted)
{
    computeCentreLine(line);
    // adjust() returns at once for a line of fewer than two points, so the borders are left out
    // here too. finishLines() makes the same test, and the two must stay in step.
    if (!adjusted || mlCenterPoint.size() < 2)
        return;
    // adjust() computes the centre line, its lengths, segment data and strips again from the
    // same vertex line and the same (by now consistent) record: the values above are those.
    // The borders, the separation line and the limit lines read only what is final by now; the
    // turn direction and the lamps wait for the GUI thread (finishLines).
    calculateLeftBreakPoints(line);
    calculateRightBreakPoints(line);
    calcuSepaLineOnVirtualLane();
    buildLimitChangeLines();
}

void GLane::finishLines(bool adjusted)
{
    if (adjusted && mlCenterPoint.size() >= 2) {
        calcDirectionType();
        if (gpScene && !(gpView && gpView->mbBulkEdit))
            for (GSignalLamp* lamp : gpScene->lGSignalLampOnLaneObject(this))
                lamp->locate(lamp->pos(), lamp->pos());
    }
    // The item may be in a scene already: its outline changed from none to the lines.
    prepareGeometryChange();
}

// Once the lines are in the record, later calls of adjust() read them back instead of computing
// them from the lane widths, for as long as the number of centre points equals the link's vertex
// count.
void GLane::buildJsonPoints()
{
    mpLane->centerLinePointsJson = PointColumns::fromPoints(mlCenterPoint3D);
    mpLane->leftBreakPointsJson = PointColumns::fromPoints(mlLeftBreakPoint3D);
    mpLane->rightBreakPointsJson = PointColumns::fromPoints(mlRightBreakPoint3D);
}

void GLane::reBuildCenterAndMarginPoints(QMap<QString, QList<QVector3D>> points)
{
    const QList<QVector3D> left = points.value(QStringLiteral("left"));
    const QList<QVector3D> centre = points.value(QStringLiteral("center"));
    const QList<QVector3D> right = points.value(QStringLiteral("right"));
    // A missing key gives an empty list and is refused here as well. Equal counts are required
    // because the points are paired by index for the width below. A refused call changes nothing.
    if (left.size() <= 1 || centre.size() <= 1 || right.size() <= 1 || left.size() != centre.size() ||
        right.size() != centre.size())
        return;
    const CenterLineQueries::LineWrite written;
    mlLeftBreakPoint3D = left;
    mlCenterPoint3D = centre;
    mlRightBreakPoint3D = right;
    mlLeftBreakPoint = PointColumns::planar(left);
    mlCenterPoint = PointColumns::planar(centre);
    mlRightBreakPoint = PointColumns::planar(right);
    mlDrawnCenterPoint = mlCenterPoint;
    // The new width is the mean distance between paired border points: gaps worth 3.4, 3.5 and 3.6
    // m give 3.5 m. It is set before buildVirtualLane(), which cuts the strips from it.
    double sum = 0;
    for (int i = 0; i < left.size(); ++i)
        sum += gGeometryTools.distanceTwoPoint(mlRightBreakPoint.at(i), mlLeftBreakPoint.at(i));
    mpLane->width = NetUnits::pixelsToMetres(sum / left.size());
    calcSegmLength();
    mlSegmData = SegmData::calcSegmData(mlCenterPoint);
    buildVirtualLane();
}

// --- Virtual lanes ---

VirtualLane* GLane::virtualLane(int i) const
{
    return i >= 0 && i < mlVirtualLane.size() ? mlVirtualLane.at(i) : nullptr;
}

// Deletes the old strips first, so pointers obtained from virtualLane() are invalid after this
// call. Other lane types, and lanes narrower than 2.4 m, end up with no strips and a count of 0.
void GLane::buildVirtualLane()
{
    qDeleteAll(mlVirtualLane);
    mlVirtualLane.clear();
    mVirtualLaneCount = 0;
    const QString& type = mpLane->actionType;
    const double w = mpLane->width;
    if ((type != gSpecialWords.getWord(QStringLiteral("机非共享")) &&
         type != gSpecialWords.getWord(QStringLiteral("非机动车道"))) ||
        w < 2.4)
        return;
    // 0.7999: a whole multiple of 0.8 m gives its strips even when the division falls short.
    const int n = int(w / 0.7999);
    // d runs from the right edge of the lane to the left, measured from the centre line. It moves
    // half a strip to reach the strip's middle, where the points are taken, and another half to
    // reach its far edge. The last strip takes what is left: a 3.5 m lane gets 4 strips, three of
    // 0.8 m and one of 1.1 m, with middles at 1.35, 0.55, -0.25 and -1.2 m.
    double d = w / 2;
    for (int i = 1; i <= n; ++i) {
        const double e = i < n ? 0.8 : w - (n - 1) * 0.8;
        d -= e / 2;
        QList<QPointF> points;
        gGeometryTools.borderlineBreakPoints(mlCenterPoint, NetUnits::metresToPixels(d), points);
        d -= e / 2;
        auto* strip = new VirtualLane();
        strip->mIndex = i - 1;
        strip->mWidth = e;
        strip->setPoints(points);
        mlVirtualLane.append(strip);
    }
    mVirtualLaneCount = n;
}

void GLane::calcuSepaLineOnVirtualLane()
{
    mlSepaLine.clear();
    const double w = mpLane->width;
    if (mlVirtualLane.isEmpty() || mpLane->actionType != gSpecialWords.getWord(QStringLiteral("机非共享")) || w < 4)
        return;
    // The line is offset from the left border, so its distance to the right border is taken from
    // the width. A 4.5 m lane gives 4.5 - 1.6 = 2.9 m from the left; a 5 m lane gives 5 - 2.4 =
    // 2.6 m.
    const double inside = w < 4.8 ? 1.6 : 2.4;
    gGeometryTools.borderlineBreakPoints(mlLeftBreakPoint, NetUnits::metresToPixels(w - inside), mlSepaLine);
}

QPolygonF GLane::lanePolygon() const
{
    return CenterLineQueries::outline(mlRightBreakPoint, mlLeftBreakPoint);
}

QRectF GLane::boundingRect() const
{
    // The limits start inside out, so that the first border point replaces them all.
    double minX = 100000, minY = 100000, maxX = -100000, maxY = -100000;
    gGeometryTools.GetMinMaxXYFromPointList(mlLeftBreakPoint, minX, minY, maxX, maxY);
    gGeometryTools.GetMinMaxXYFromPointList(mlRightBreakPoint, minX, minY, maxX, maxY);
    const double five = NetUnits::metresToPixels(5);
    const double ten = NetUnits::metresToPixels(10);
    // The margin is uneven: 5 m to the left and above, 10 m to the right and below. Borders
    // spanning 0 to 100 m in x give a rectangle from -5 to 110 m.
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY)).normalized().adjusted(-five, -five, ten, ten);
}

QPainterPath GLane::shape() const
{
    QPainterPath path;
    path.addPolygon(lanePolygon());
    // addPolygon() leaves the subpath open, so it is closed here to join the last point to the
    // first.
    path.closeSubpath();
    return path;
}

// --- Distances ---

double GLane::distToFirstPointInMetres(QPointF point, int& segmIndex, bool useIndex)
{
    const double d = CenterLineQueries::distToFirst(mlCenterPoint, mlSegmData, NetUnits::fromUnit(point, Metric),
                                                    segmIndex, useIndex);
    return NetUnits::toUnit(d, Metric);
}

double GLane::distToLastPoint(QPointF point, int& segmIndex, bool useIndex)
{
    // Both terms are in pixels, whatever unit the caller works in. A point 50 pixels along a lane
    // of 200 gives 150.
    return mpLane->mLength - distToFirstPoint(point, segmIndex, useIndex, Default);
}

double GLane::distToStartPoint(QPointF p, UnitOfMeasure unit)
{
    const double d = CenterLineQueries::distToStart(mlCenterPoint, mlSegmData, NetUnits::fromUnit(p, unit));
    // A negative result is reported as exactly -1 in either unit; converting it would give a
    // scaled value that a test for -1 misses.
    return d < 0 ? -1 : NetUnits::toUnit(d, unit);
}

double GLane::distToStartPointWithSegmIndex(QPointF p, int segmIndex, bool bOnCentLine, UnitOfMeasure unit)
{
    // distToFirstPoint() takes the index by reference and may change it. The local copy absorbs
    // that, so the caller does not learn of a new index.
    int index = segmIndex;
    return distToFirstPoint(p, index, bOnCentLine, unit);
}

bool GLane::getPointAndIndexByDist(double dist, QPointF& outPoint, int& outIndex, UnitOfMeasure unit)
{
    // Starts from the caller's point, so a search that sets nothing hands it back unchanged.
    QPointF point = outPoint;
    const bool found = CenterLineQueries::pointAndIndexByDist(mlCenterPoint, mlSegmData, NetUnits::fromUnit(dist, unit),
                                                              point, outIndex, true);
    // The estimate stays in pixels; a found point is reported in the unit.
    outPoint = found ? NetUnits::toUnit(point, unit) : point;
    return found;
}

bool GLane::getPointByDist(double dist, QPointF& outPoint, UnitOfMeasure unit)
{
    // The distance and the length are compared in the same unit, and both ends of the lane are
    // allowed. A distance outside leaves outPoint untouched.
    if (dist < 0 || dist > length(unit))
        return false;
    int index = -1;
    return getPointAndIndexByDist(dist, outPoint, index, unit);
}

// The search runs in pixels: both points are converted on the way in and the piece of the border
// on the way out.
QList<QVector3D> GLane::breakPartly(const QList<QVector3D>& border, QPointF from, QPointF to, UnitOfMeasure unit)
{
    return NetUnits::toUnit(CenterLineQueries::borderPiece(mlCenterPoint, border, NetUnits::fromUnit(from, unit),
                                                           NetUnits::fromUnit(to, unit)),
                            unit);
}

QList<QVector3D> GLane::leftBreak3DsPartly(QPointF fromPoint, QPointF toPoint, UnitOfMeasure unit)
{
    return breakPartly(mlLeftBreakPoint3D, fromPoint, toPoint, unit);
}

QList<QVector3D> GLane::rightBreak3DsPartly(QPointF fromPoint, QPointF toPoint, UnitOfMeasure unit)
{
    return breakPartly(mlRightBreakPoint3D, fromPoint, toPoint, unit);
}

// --- ILaneObject / ILane ---

long GLane::id()
{
    return mpLane->laneID;
}

double GLane::length(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mpLane->mLength, unit);
}

ISection* GLane::section()
{
    return mpGLink;
}

ILink* GLane::link()
{
    return mpGLink;
}

QList<QPointF> GLane::centerBreakPoints(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mlCenterPoint, unit);
}

QList<QPointF> GLane::leftBreakPoints(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mlLeftBreakPoint, unit);
}

QList<QPointF> GLane::rightBreakPoints(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mlRightBreakPoint, unit);
}

QList<QVector3D> GLane::centerBreakPoint3Ds(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mlCenterPoint3D, unit);
}

QList<QVector3D> GLane::leftBreakPoint3Ds(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mlLeftBreakPoint3D, unit);
}

QList<QVector3D> GLane::rightBreakPoint3Ds(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mlRightBreakPoint3D, unit);
}

// An empty object is ignored, so the attributes cannot be cleared through this call.
void GLane::setOtherAttr(QJsonObject attr)
{
    if (!attr.isEmpty())
        mpLane->otherAttrsJson = attr;
}

// The record keeps the width in metres but the length in pixels, so the conversion runs the
// opposite way from length().
double GLane::width(UnitOfMeasure unit)
{
    return unit == Metric ? mpLane->width : NetUnits::metresToPixels(mpLane->width);
}

int GLane::number()
{
    return mpLane->serialNumber - 1;
}

QString GLane::actionType()
{
    return mpLane->actionType;
}

// Changes the record only. The strips and the separation line depend on the type and follow when
// they are next rebuilt, as in adjust().
void GLane::setLaneType(QString type)
{
    if (!type.isEmpty())
        mpLane->actionType = type;
}

bool GLane::emergencyLane()
{
    return mpLane->emergencyLane;
}

void GLane::setEmergencyLane(bool value)
{
    mpLane->emergencyLane = value;
}

void GLane::sortLimitChanges()
{
    // The sort is stable because lookups take the first limit that matches: two limits at the same
    // location keep their order, and with it their precedence. Locations 50, 20, 50 become 20, 50,
    // 50 with the two fifties in the order they had.
    std::stable_sort(mpLane->mlLimitChange.begin(), mpLane->mlLimitChange.end(),
                     [](const _LaneLimitChange& a, const _LaneLimitChange& b) { return a.location < b.location; });
    buildLimitChangeLines();
}

// An id above 0 is kept as given; otherwise one is drawn from the allocator. When that fails
// nothing is added and the argument comes back unchanged, which the caller can tell by its id
// still being 0 or less. The returned copy carries the id that updateLimitChange() and
// delLimitChange() need.
_LaneLimitChange GLane::addLimitChange(const _LaneLimitChange& laneLimitChange)
{
    _LaneLimitChange copy = laneLimitChange;
    if (copy.id <= 0) {
        long id = 0;
        if (!IdAllocator::current().next(QStringLiteral("LaneLimitChange"), id))
            return laneLimitChange;
        copy.id = id;
    }
    mpLane->mlLimitChange.append(copy);
    sortLimitChanges();
    return copy;
}

bool GLane::updateLimitChange(const _LaneLimitChange& laneLimitChange)
{
    for (_LaneLimitChange& stored : mpLane->mlLimitChange) {
        if (stored.id == laneLimitChange.id) {
            stored = laneLimitChange;
            // The new location may belong elsewhere in the list. The loop must end here, since
            // after the sort `stored` may refer to another limit.
            sortLimitChanges();
            return true;
        }
    }
    return false;
}

bool GLane::delLimitChange(long long limitChangeID)
{
    for (int i = 0; i < mpLane->mlLimitChange.size(); ++i) {
        if (mpLane->mlLimitChange.at(i).id == limitChangeID) {
            mpLane->mlLimitChange.removeAt(i);
            // Removing an entry leaves the order intact; the call is needed for the drawn limit
            // lines, which it rebuilds.
            sortLimitChanges();
            return true;
        }
    }
    return false;
}

QList<_LaneLimitChange> GLane::limitChanges()
{
    return mpLane->mlLimitChange;
}

// During a run the scene's lane-connector hashes answer (built once when the run starts, read
// by the driving threads). Outside one they may be missing or stale (a script or an editor has
// joined lanes since), so the lane's link and its connectors answer: the connectors entering the
// link for the lane connectors ending here, those leaving it for the ones starting here.
QList<GLaneConnector*> GLane::gLaneConnectors(bool ending) const
{
    if (gpScene && gpScene->relationsBuilt())
        return (ending ? gpScene->mhFromGLaneConnector : gpScene->mhToGLaneConnector).values(mpLane->laneID);
    QList<GLaneConnector*> out;
    if (!mpGLink)
        return out;
    // A connector may join several lanes of the link, so its lane connectors are filtered down to
    // those that touch this one.
    for (GConnector* connector : ending ? mpGLink->mlFromGConnector : mpGLink->mlToGConnector)
        for (GLaneConnector* glc : connector->gLaneConnectors())
            if ((ending ? glc->toGLane() : glc->fromGLane()) == this)
                out.append(glc);
    return out;
}

QList<ILaneConnector*> GLane::fromLaneConnectors()
{
    QList<ILaneConnector*> out;
    for (GLaneConnector* glc : gLaneConnectors(true))
        out.append(glc);
    return out;
}

QList<ILaneConnector*> GLane::toLaneConnectors()
{
    QList<ILaneConnector*> out;
    for (GLaneConnector* glc : gLaneConnectors(false))
        out.append(glc);
    return out;
}

// Finds a lane connector ending at this lane by its id, and returns the connector itself, not the
// lane it comes from. The default id of 0 gives null, as does an id that is not among them.
ILaneObject* GLane::fromLaneObject(long id)
{
    if (id == 0)
        return nullptr;
    for (GLaneConnector* glc : gLaneConnectors(true))
        if (glc->id() == id)
            return glc;
    return nullptr;
}

ILaneObject* GLane::toLaneObject(long id)
{
    if (id == 0)
        return nullptr;
    for (GLaneConnector* glc : gLaneConnectors(false))
        if (glc->id() == id)
            return glc;
    return nullptr;
}

GLane* GLane::iToGLane(ILane* lane)
{
    if (!lane)
        return nullptr;
    // An ILane implemented by another class gives null, so callers must check the result.
    return dynamic_cast<GLane*>(lane);
}
