/*
 * Keeps a link's scene item in step with its Link record: vertex handles, lanes, centre line and
 * borders. buildSelf() makes them from the record, and adjust() re-fits them after a change:
 * centre points and length first, then lanes, heights, borders, attached objects and zones. During
 * construction a LinkLineBatch may take over lane and border work, which computeBorders() and
 * finishLaneLines() complete later. Stored point columns win over computed borders, so they are
 * dropped once their count no longer fits the vertices. Most interface methods read the record or
 * these lines; distances along the link are measured on the middle lane.
 */
#include "GLink.h"

#include <QPainterPath>

#include <algorithm>
#include <cstring>

#include "CenterLineQueries.h"
#include "ConnectorAreaIndex.h"
#include "CustomerNet.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLimitedZone.h"
#include "GLinkCenterLine.h"
#include "GRoadWorkZone.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "Lane.h"
#include "Link.h"
#include "LinkLineBatch.h"
#include "Net.h"
#include "NetCallees.h"
#include "NetUnits.h"
#include "PointColumns.h"
#include "SceneRemovalSupport.h"
#include "ScriptValueBounds.h"
#include "VehicleType.h"
#include "Vertex.h"

GLink::GLink(Link* link) : GLink(link, nullptr) {}

// The batch is used during buildSelf() alone. The pointer is cleared afterwards, so a later
// adjust() computes its lines at once.
GLink::GLink(Link* link, LinkLineBatch* lines) : mpLink(link)
{
    mpCustomerNet = NetCallees::pluginNet();
    // A plug-in may build the lanes itself (linkBuildGLanes): the lines are then computed here.
    mpPendingLines = mpCustomerNet ? nullptr : lines;
    buildSelf();
    mpPendingLines = nullptr;
}

GLink::~GLink()
{
    // The link owns its centre line, lanes and vertex handles. Connectors are merely dropped from
    // the lists, as they are not the link's to delete.
    delete mpCenterLine;
    mpCenterLine = nullptr;
    qDeleteAll(mlGLane);
    mlGLane.clear();
    qDeleteAll(mlGVertex);
    mlGVertex.clear();
    mlFromGConnector.clear();
    mlToGConnector.clear();
}

// --- Building ---

void GLink::buildSelf()
{
    setFlags(QGraphicsItem::ItemIsSelectable);
    delete mpCenterLine;
    mpCenterLine = new GLinkCenterLine(this);

    // The end handles keep their identity through rebuilds; inner handles are made anew.
    GVertex* first = nullptr;
    GVertex* last = nullptr;
    // With fewer than two handles there is no pair of ends to keep, and both pointers stay null,
    // so all handles are made anew.
    if (mlGVertex.size() >= 2) {
        first = mlGVertex.first();
        last = mlGVertex.last();
    }
    for (GVertex* v : mlGVertex) {
        if (v != first && v != last) {
            v->setParentItem(nullptr);
            delete v;
        }
    }
    mlGVertex.clear();
    const QList<Vertex*>& records = mpLink->mlVertex;
    for (int i = 0; i < records.size(); ++i) {
        Vertex* record = records.at(i);
        GVertex* handle = nullptr;
        // Going from 5 handles to 3 vertices, the old ends take records 0 and 2 and a new handle
        // is made for record 1. With a single record the old first handle takes it and the old
        // last one is left over.
        if (first && i == 0) {
            handle = first;
            first = nullptr;
        } else if (last && i == records.size() - 1) {
            handle = last;
            last = nullptr;
        }
        if (handle) {
            // Moved quietly: the link is mid-rebuild and re-fits once at the end.
            handle->setVertex(record);
            handle->setFlag(QGraphicsItem::ItemSendsGeometryChanges, false);
            handle->setPos(record->x, record->y);
            handle->setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
        } else {
            handle = new GVertex(this, record);
        }
        mlGVertex.append(handle);
    }
    // End handles left over (the record lost vertices) go as well.
    for (GVertex* unused : {first, last}) {
        if (unused) {
            unused->setParentItem(nullptr);
            delete unused;
        }
    }

    if (!records.isEmpty()) {
        // All handles share the mean of the two end heights: ends at 0 and 6 give 3. The records
        // keep their own heights.
        const double h = (records.first()->z + records.last()->z) / 2;
        setZValue(h);
        for (GVertex* v : mlGVertex)
            v->setZValue(h);
        mpCenterLine->setZValue(std::min(mlGVertex.first()->zValue(), mlGVertex.last()->zValue()));
        // Role 1 marks the start handle and role 2 the end handle.
        mlGVertex.first()->mRole = 1;
        mlGVertex.last()->mRole = 2;
    }

    // Must come before lanes and borders are made, because calculateBreakPoints() prefers a stored
    // column and would bring back borders with the old number of points.
    const bool rewriteColumns = dropStaleColumns();
    mlCenterPoint = getPointList();
    ConnectorAreaIndex::linkMoved(this);
    // A plug-in that answers true has built the lanes itself, and the link's own are not made.
    if (!(mpCustomerNet && mpCustomerNet->linkBuildGLanes(this)))
        buildGLanes();
    // Has to precede adjust(): the height re-fit there reads mlCenterPoint3D when a centre column
    // is stored.
    refitVertexLines(rewriteColumns);
    withGBusLine();
    adjust();
}

// Tells whether the columns were dropped and have to be written again. The centre column's count
// stands for all three: 4 stored points against 5 handles empty the borders as well. A link
// without a centre column has nothing to drop and gives false.
bool GLink::dropStaleColumns()
{
    if (mpLink->centerLinePointsJson.isEmpty() ||
        PointColumns::data(mpLink->centerLinePointsJson).size() == mlGVertex.size())
        return false;
    mpLink->centerLinePointsJson = QJsonObject();
    mpLink->leftBreakPointsJson = QJsonObject();
    mpLink->rightBreakPointsJson = QJsonObject();
    return true;
}

void GLink::refitVertexLines(bool rewriteColumns)
{
    // The 3D centre line is made from the handles, one point for each, so it follows their order.
    mlCenterPoint3D.clear();
    for (GVertex* v : mlGVertex)
        mlCenterPoint3D.append(v->toVector3D());
    if (mpPendingLines) {
        // The borders are the batch's: the centre column, which the height re-fit reads, is
        // written now; the border columns with the borders they are written from.
        PendingBorders borders;
        // Heights are copied now because adjust() may change the records' z before
        // computeBorders() runs.
        borders.rewriteColumns = rewriteColumns;
        if (rewriteColumns)
            for (const Vertex* v : mpLink->mlVertex)
                borders.heights.append(v->z);
        // If the batch accepts, it leaves the borders to computeBorders(). If it declines, they
        // are computed right here as without a batch.
        if (mpPendingLines->deferBorders(this, std::move(borders))) {
            if (rewriteColumns)
                mpLink->centerLinePointsJson = PointColumns::fromPoints(mlCenterPoint3D);
            return;
        }
    }
    calculateLeftBreakPoints();
    calculateRightBreakPoints();
    // Written last, since the columns are taken from the 3D lists that the two calls above fill.
    if (rewriteColumns)
        buildJsonPoints();
}

// Completes the borders that refitVertexLines() deferred. When columns are to be rewritten, the
// first pass uses the copied heights and writes the columns, and a second pass for a re-fitted
// link then reads the stored columns. Without rewriting, one of the two passes is enough.
void GLink::computeBorders(const PendingBorders& pending, bool refitted)
{
    // Nothing reads the first borders before a re-fit makes them again, unless the columns
    // are written from them.
    if (pending.rewriteColumns || !refitted) {
        // Null makes calculateBreakPoints() take the heights from the records as they stand.
        const QVector<double>* heights = pending.rewriteColumns ? &pending.heights : nullptr;
        calculateBreakPoints(mpLink->leftBreakPointsJson, -mpLink->width() / 2, mlLeftBreakPoint, mlLeftBreakPoint3D,
                             heights);
        calculateBreakPoints(mpLink->rightBreakPointsJson, mpLink->width() / 2, mlRightBreakPoint, mlRightBreakPoint3D,
                             heights);
        if (pending.rewriteColumns) {
            mpLink->leftBreakPointsJson = PointColumns::fromPoints(mlLeftBreakPoint3D);
            mpLink->rightBreakPointsJson = PointColumns::fromPoints(mlRightBreakPoint3D);
        }
    }
    if (refitted) {
        calculateLeftBreakPoints();
        calculateRightBreakPoints();
    }
}

void GLink::buildGLanes()
{
    for (GLane* lane : mlGLane) {
        // Old lanes stay alive on the scene's removed list until their attachments move.
        lane->setParentItem(nullptr);
        // A lane listed in the scene may still be referred to by attached objects, so it is
        // retired instead of deleted. A lane the scene does not list is deleted at once.
        if (gpScene && gpScene->mlGLane.contains(lane)) {
            gpScene->removeItem(lane);
            gpScene->mlGLane.removeAll(lane);
            scene_removal::retire(gpScene->mlRemovedGLane, lane);
        } else {
            delete lane;
        }
    }
    mlGLane.clear();
    for (Lane* record : mpLink->mlLane) {
        // The last argument is false while a batch is pending; the batch is then given the vertex
        // line for the lanes below.
        GLane* lane = new GLane(this, record, !mpPendingLines);
        mlGLane.append(lane);
        if (gpScene)
            gpScene->mlGLane.append(lane);
    }
    // The vertex line as the lanes would read it now (and again in adjust(), before the
    // heights are re-fitted).
    if (mpPendingLines)
        mpPendingLines->add(this, GLane::vertexLineOf(this));
    // Needs the complete lane list, because each lane copies the centre lines of the lanes beside
    // it.
    buildLeftRightCenterPoints();
    calculateVehicleLimitLane();
    updateReduceSpeedAreaLaneObjects();
    GRoadWorkZone::repointLaneObjects(this);
}

// Adds a lane record and its item at the given place. An index outside 0 to size appends: with 3
// lanes, -1 and 4 append, while 3 inserts at the end. Null is ignored, and a lane that already has
// an item is just re-fitted, so a repeated call adds nothing.
void GLink::addLane(Lane* lane, int index)
{
    if (!lane)
        return;
    for (GLane* existing : mlGLane) {
        if (existing->laneRecord() == lane) {
            existing->adjust();
            return;
        }
    }
    // An id that the net already knows keeps its present record.
    if (!gNet.getLaneById(lane->laneID))
        gNet.mhLane.insert(lane->laneID, lane);
    // The caller may have put the record into the link already. Record and item lists can
    // therefore differ in size here, which is why the index is checked against each separately.
    if (!mpLink->mlLane.contains(lane)) {
        if (index < 0 || index > mpLink->mlLane.size())
            mpLink->mlLane.append(lane);
        else
            mpLink->mlLane.insert(index, lane);
    }
    GLane* item = new GLane(this, lane);
    item->adjust();
    if (index < 0 || index > mlGLane.size())
        mlGLane.append(item);
    else
        mlGLane.insert(index, item);
    if (gpScene && !gpScene->mlGLane.contains(item))
        gpScene->mlGLane.append(item);
}

// Without replace an existing centre line stays as it is. With it, the old item leaves the scene
// before it is deleted, and a new one is made.
void GLink::buildCenterLine(bool replace)
{
    if (mpCenterLine && !replace)
        return;
    if (mpCenterLine) {
        if (gpScene)
            gpScene->removeItem(mpCenterLine);
        delete mpCenterLine;
    }
    mpCenterLine = new GLinkCenterLine(this);
}

void GLink::buildLeftRightCenterPoints()
{
    const int count = mlGLane.size();
    for (GLane* lane : mlGLane) {
        // s is the place of the left neighbour and s - 2 that of the right one. Of three lanes,
        // lane 0 has s = 1 and gets lane 1 on its left; lane 2 has s = 3 and gets lane 1 on its
        // right. The lists are cleared first, so outer lanes keep an empty one on their open side.
        const int s = lane->number() + 1;
        lane->mlLeftCenterPoint.clear();
        lane->mlRightCenterPoint.clear();
        if (s < count && s >= 0)
            lane->mlLeftCenterPoint = *mlGLane.at(s)->centerPoints();
        if (s > 1 && s - 2 < count)
            lane->mlRightCenterPoint = *mlGLane.at(s - 2)->centerPoints();
    }
}

void GLink::buildJsonPoints()
{
    mpLink->centerLinePointsJson = PointColumns::fromPoints(mlCenterPoint3D);
    mpLink->leftBreakPointsJson = PointColumns::fromPoints(mlLeftBreakPoint3D);
    mpLink->rightBreakPointsJson = PointColumns::fromPoints(mlRightBreakPoint3D);
}

// Fills one border, in 2D and 3D. A stored column is taken as it is and the offset is then
// ignored. Otherwise the vertex line is shifted, to the left for a negative offset: a 7 m link
// uses -3.5 and 3.5.
void GLink::calculateBreakPoints(const QJsonObject& column, double offsetMetres, QList<QPointF>& out2d,
                                 QList<QVector3D>& out3d, const QVector<double>* heights) const
{
    out2d.clear();
    out3d.clear();
    if (!column.isEmpty()) {
        PointColumns::read(column, &out2d, &out3d);
        return;
    }
    gGeometryTools.borderlineBreakPoints(getPointList(), NetUnits::metresToPixels(offsetMetres), out2d);
    const QList<Vertex*>& records = mpLink->mlVertex;
    // Border point i takes the height of vertex i, from the given heights if there are any, else
    // from the record. A point beyond the end of that list gets 0.
    for (int i = 0; i < out2d.size(); ++i) {
        float z = 0.f;
        if (heights)
            z = i < heights->size() ? float(heights->at(i)) : 0.f;
        else if (i < records.size())
            z = float(records.at(i)->z);
        out3d.append(QVector3D(out2d.at(i)) + QVector3D(0, 0, z));
    }
}

void GLink::calculateLeftBreakPoints()
{
    calculateBreakPoints(mpLink->leftBreakPointsJson, -mpLink->width() / 2, mlLeftBreakPoint, mlLeftBreakPoint3D);
}

void GLink::calculateRightBreakPoints()
{
    calculateBreakPoints(mpLink->rightBreakPointsJson, mpLink->width() / 2, mlRightBreakPoint, mlRightBreakPoint3D);
}

// Brings the vertex heights into line. Without a stored centre column, and with mbAutoZ set, they
// are spread evenly between the two ends. With a stored column, the 3D points pass their heights
// on to the records and handles.
void GLink::calculateCenterVertexZValue()
{
    const QList<Vertex*>& records = mpLink->mlVertex;
    if (mpLink->centerLinePointsJson.isEmpty()) {
        if (!records.isEmpty() && mpLink->mbAutoZ) {
            // Both end heights are read before the loop, which writes to the same records.
            const double b = records.first()->z;
            const double c = records.last()->z;
            double along = 0;
            for (int i = 0; i < records.size(); ++i) {
                if (i > 0 && i < mlCenterPoint.size())
                    along += gGeometryTools.distanceTwoPoint(mlCenterPoint.at(i - 1), mlCenterPoint.at(i));
                // A link of no length keeps the first height inside and the last at its end.
                double z = b;
                // The height grows with the distance covered: between 0 and 6 on a link 100 long,
                // a vertex 25 along gets 25 / 100 * 6 = 1.5.
                if (i > 0 && mpLink->length > 0)
                    z = along / mpLink->length * (c - b) + b;
                else if (i > 0 && i == records.size() - 1)
                    z = c;
                records.at(i)->z = z;
            }
        }
    } else {
        // The shorter list sets the range, as handles and 3D points may differ in number.
        const int n = std::min(mlGVertex.size(), mlCenterPoint3D.size());
        for (int i = 0; i < n; ++i) {
            const double z = mlCenterPoint3D.at(i).z();
            if (mlGVertex.at(i)->vertex())
                mlGVertex.at(i)->vertex()->z = z;
            mlGVertex.at(i)->setZValue(z);
        }
    }
    // Made again after either branch, since the heights may have just changed.
    mlCenterPoint3D.clear();
    for (GVertex* v : mlGVertex)
        mlCenterPoint3D.append(v->toVector3D());
}

// Rebuilds each lane from given points, one map per lane in the order of mlGLane. If the count
// differs from the records or the items, nothing is changed at all.
void GLink::reBuildGLanes(QList<QMap<QString, QList<QVector3D>>> points)
{
    if (points.size() != mpLink->mlLane.size() || points.size() != mlGLane.size())
        return;
    for (int i = 0; i < mlGLane.size(); ++i) {
        Lane* record = mlGLane.at(i)->laneRecord();
        // The lane's stored columns describe the old lines, so they are emptied before the new
        // points are applied.
        record->centerLinePointsJson = QJsonObject();
        record->leftBreakPointsJson = QJsonObject();
        record->rightBreakPointsJson = QJsonObject();
        mlGLane.at(i)->reBuildCenterAndMarginPoints(points.at(i));
    }
    // The last lane is the left-most and the first the right-most, so their outer borders become
    // the link's.
    if (!mlGLane.isEmpty()) {
        mlLeftBreakPoint = mlGLane.last()->leftBreakPoints(Default);
        mlLeftBreakPoint3D = mlGLane.last()->leftBreakPoint3Ds(Default);
        mlRightBreakPoint = mlGLane.first()->rightBreakPoints(Default);
        mlRightBreakPoint3D = mlGLane.first()->rightBreakPoint3Ds(Default);
    }
    if (!mlGVertex.isEmpty()) {
        if (mpCenterLine)
            mpCenterLine->setZValue(std::min(mlGVertex.first()->zValue(), mlGVertex.last()->zValue()));
        mlGVertex.first()->mRole = 1;
        mlGVertex.last()->mRole = 2;
    }
    buildLeftRightCenterPoints();
}

// Lists for each vehicle type the numbers of the lanes whose records name it. A type named on
// lanes 2 and 0 gives 0, 2, and naming it twice on one lane counts once. The map is not updated by
// itself, so it has to be made again when a lane's types change.
void GLink::calculateVehicleLimitLane()
{
    mmVehicleLimitLane.clear();
    for (GLane* lane : mlGLane) {
        const int index = lane->number();
        for (const VehicleType& type : lane->laneRecord()->mlLimitVehicleType) {
            QList<int>& lanes = mmVehicleLimitLane[qint64(type.vehicleTypeCode)];
            if (!lanes.contains(index))
                lanes.append(index);
        }
    }
    for (QList<int>& lanes : mmVehicleLimitLane)
        std::sort(lanes.begin(), lanes.end());
}

const QList<int> GLink::kNoLimitLanes;

QList<int> GLink::getLimitLane(qint64 vehicleTypeCode) const
{
    return limitLanesOf(vehicleTypeCode);
}

// Appends to the list without clearing it, so the caller passes an empty one unless it wants to
// add to points it has.
void GLink::getPointList(QList<QPointF>& points) const
{
    points.reserve(points.size() + mpLink->mlVertex.size());
    for (const Vertex* v : mpLink->mlVertex)
        points.append(QPointF(v->x, v->y));
}

bool GLink::centerPointsAreVertices() const
{
    const QList<Vertex*>& records = mpLink->mlVertex;
    if (mlCenterPoint.size() != records.size())
        return false;
    // Bit for bit (QPointF's == is fuzzy, and would take -0 for 0).
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (int i = 0; i < records.size(); ++i) {
        const QPointF& p = mlCenterPoint.at(i);
        if (!same(p.x(), records.at(i)->x) || !same(p.y(), records.at(i)->y))
            return false;
    }
    return true;
}

QList<QPointF> GLink::getPointList() const
{
    QList<QPointF> points;
    getPointList(points);
    return points;
}

double GLink::distToLastPoint(QPointF point) const
{
    // Reads the vertices afresh from the record, so the result does not depend on mlCenterPoint
    // being up to date.
    return gGeometryTools.distToLastPoint(point, getPointList());
}

// True if each lane stores a centre column with one point for each vertex handle. One lane without
// it is enough for false, while a link without lanes gives true.
bool GLink::isWithLanePoints() const
{
    for (GLane* lane : mlGLane)
        if (PointColumns::data(lane->laneRecord()->centerLinePointsJson).size() != mlGVertex.size() ||
            lane->laneRecord()->centerLinePointsJson.isEmpty())
            return false;
    return true;
}

// Gives null both for null and for an ILink that is not a GLink.
GLink* GLink::iToGLink(ILink* link)
{
    return link ? dynamic_cast<GLink*>(link) : nullptr;
}

GLane* GLink::middleLane() const
{
    // With an even number of lanes this is the left one of the middle two: index 2 of 4. With 3
    // lanes it is index 1.
    return mlGLane.isEmpty() ? nullptr : mlGLane.at(mlGLane.size() / 2);
}

// --- Re-fitting ---

void GLink::adjust()
{
    // Stops for a link with fewer than two handles or without lanes. In the second case centre
    // points and length have still been refreshed.
    if (!refreshCenterPoints())
        return;
    adjustForPosChanged();
    // True when the batch takes over the lanes' lines. What depends on them is then left to
    // finishLaneLines().
    const bool lanesPending = mpPendingLines && mpPendingLines->markAdjusted(this);
    if (!lanesPending)
        for (GLane* lane : mlGLane)
            lane->adjust();
    // The link's borders are skipped when both they and the lanes are with the batch; in all other
    // cases they are made here.
    refitLines(!(lanesPending && mpPendingLines->bordersDeferred(this)));
    adjustDecisionPoint();
    adjustSignalLamp();
    adjustDrivInfoCollecter();
    adjustQueueCounter();
    adjustTravelTetector();
    adjustBusStation();
    adjustGudeArrow();
    adjustCustObjects();
    // Read after refitLines(), which can give the handles new heights. Connectors that leave the
    // link take the height of its end.
    const double lastZ = mlGVertex.last()->zValue();
    for (GConnector* connector : mlToGConnector)
        connector->setZValue(lastZ);
    refitBusStationsAndAreas();
    // A batch's links leave the zones to the batch's end, when every lane has its lines.
    if (mpPendingLines)
        mpPendingLines->refitZonesWhenFinished();
    else
        refitZonesInScene();
    // The lanes have their lines at this point unless the batch holds them, in which case
    // finishLaneLines() does this step.
    if (!lanesPending)
        takeOuterLaneBorders();
    prepareGeometryChange();
}

void GLink::refitZonesInScene()
{
    // Every road-work zone, on whatever link, follows the change.
    GRoadWorkZone::refitAllInScene(true);
    // Without a scene there are no zones to follow, and the loop runs over an empty list.
    for (GLimitedZone* zone : gpScene ? gpScene->limitedZones() : QList<GLimitedZone*>()) {
        zone->calcTeminalVertex(false);
        zone->adjust();
    }
}

void GLink::finishLaneLines(bool adjusted)
{
    // The copies made in adjust() came from lanes whose lines were still with the batch, so the
    // neighbours' centre lines are copied again.
    buildLeftRightCenterPoints();
    // The outer borders are read from the first and last lane, so an empty list has to be ruled
    // out.
    if (adjusted && !mlGLane.isEmpty())
        takeOuterLaneBorders();
    prepareGeometryChange();
}

bool GLink::refreshCenterPoints()
{
    if (mlGVertex.size() < 2)
        return false;
    // buildSelf() made the list a moment ago; made again only when a vertex moved since.
    if (!centerPointsAreVertices())
        mlCenterPoint = getPointList();
    ConnectorAreaIndex::linkMoved(this);
    // The length must be current before the height re-fit, which divides the distance covered by
    // it.
    mpLink->calcuLength();
    return !mlGLane.isEmpty();
}

void GLink::refitLines(bool borders)
{
    // Heights come first, because computed borders take their z from the vertex records.
    calculateCenterVertexZValue();
    if (borders) {
        calculateLeftBreakPoints();
        calculateRightBreakPoints();
    }
    if (mpCenterLine)
        mpCenterLine->adjust();
    buildLeftRightCenterPoints();
}

// Needs at least one lane; both callers make sure of that. The columns taken over here win over
// computed borders the next time calculateBreakPoints() runs.
void GLink::takeOuterLaneBorders()
{
    // The outer lanes' stored borders are the link's; lanes that store none leave the link's
    // own columns as they are, so that columns just written are not wiped.
    const QJsonObject& outerLeft = mlGLane.last()->laneRecord()->leftBreakPointsJson;
    const QJsonObject& outerRight = mlGLane.first()->laneRecord()->rightBreakPointsJson;
    if (!outerLeft.isEmpty())
        mpLink->leftBreakPointsJson = outerLeft;
    if (!outerRight.isEmpty())
        mpLink->rightBreakPointsJson = outerRight;
}

// --- Item ---

QPolygonF GLink::polygon()
{
    return CenterLineQueries::outline(mlRightBreakPoint, mlLeftBreakPoint);
}

QRectF GLink::boundingRect() const
{
    // The outline is widened by one metre on every side, while shape() keeps to the outline
    // itself.
    const double m = NetUnits::metresToPixels(1);
    return const_cast<GLink*>(this)->polygon().boundingRect().normalized().adjusted(-m, -m, m, m);
}

QPainterPath GLink::shape() const
{
    QPainterPath path;
    path.addPolygon(const_cast<GLink*>(this)->polygon());
    path.closeSubpath();
    return path;
}

// --- ISection / ILink ---

long GLink::id()
{
    return mpLink->linkID;
}

QString GLink::name()
{
    return mpLink->linkName;
}

void GLink::setName(QString name)
{
    mpLink->linkName = name;
}

double GLink::v3z(UnitOfMeasure unit)
{
    return NetUnits::toUnit(zValue(), unit);
}

double GLink::length(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mpLink->length, unit);
}

QList<ILaneObject*> GLink::laneObjects()
{
    QList<ILaneObject*> out;
    for (GLane* lane : mlGLane)
        out.append(lane);
    return out;
}

ISection* GLink::fromSection(long id)
{
    // Id 0 stands for no section and is answered with null before the search.
    if (id == 0)
        return nullptr;
    for (GConnector* c : mlFromGConnector)
        if (c->id() == id)
            return c;
    return nullptr;
}

ISection* GLink::toSection(long id)
{
    if (id == 0)
        return nullptr;
    for (GConnector* c : mlToGConnector)
        if (c->id() == id)
            return c;
    return nullptr;
}

void GLink::setOtherAttr(QJsonObject otherAttr)
{
    // An empty object is ignored, so the stored attributes cannot be cleared through this call.
    if (!otherAttr.isEmpty())
        mpLink->otherAttrsJson = otherAttr;
}

QJsonObject GLink::otherAttr()
{
    return mpLink->otherAttrsJson;
}

double GLink::width(UnitOfMeasure unit)
{
    // The record holds the width in metres, so Metric returns it unchanged and other units get
    // pixels.
    return unit == Metric ? mpLink->width() : NetUnits::metresToPixels(mpLink->width());
}

int GLink::laneCount()
{
    // Counts the records, not the items, so it is right even while the lane items are being
    // rebuilt.
    return mpLink->mlLane.size();
}

double GLink::limitSpeed(UnitOfMeasure)
{
    // The unit is not looked at: the value comes back as stored, and so does minSpeed().
    return mpLink->limitSpeed;
}

QString GLink::linkType()
{
    return mpLink->linkType;
}

void GLink::setLimitSpeed(double speed, UnitOfMeasure)
{
    // A speed the next open would refuse is not taken, whoever calls (a plug-in, a script).
    if (ScriptValueBounds::setterTakes("ILink.setLimitSpeed", speed))
        mpLink->limitSpeed = speed;
}

void GLink::setType(QString type)
{
    mpLink->linkType = type;
}

double GLink::minSpeed(UnitOfMeasure)
{
    return mpLink->minSpeed;
}

void GLink::setMinSpeed(double speed, UnitOfMeasure)
{
    // Checked like the speed limit: a value that is not taken leaves the old one in place.
    if (ScriptValueBounds::setterTakes("ILink.setMinSpeed", speed))
        mpLink->minSpeed = speed;
}

QList<ILane*> GLink::lanes()
{
    QList<ILane*> out;
    for (GLane* lane : mlGLane)
        out.append(lane);
    return out;
}

QList<IConnector*> GLink::fromConnectors()
{
    QList<IConnector*> out;
    for (GConnector* c : mlFromGConnector)
        out.append(c);
    return out;
}

QList<IConnector*> GLink::toConnectors()
{
    QList<IConnector*> out;
    for (GConnector* c : mlToGConnector)
        out.append(c);
    return out;
}

QList<QPointF> GLink::centerBreakPoints(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mlCenterPoint, unit);
}

QList<QPointF> GLink::leftBreakPoints(UnitOfMeasure unit)
{
    // The 2D borders are the link's own lists, whereas the 3D ones below are asked of the outer
    // lanes.
    return NetUnits::toUnit(mlLeftBreakPoint, unit);
}

QList<QPointF> GLink::rightBreakPoints(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mlRightBreakPoint, unit);
}

QList<QVector3D> GLink::centerBreakPoint3Ds(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mlCenterPoint3D, unit);
}

QList<QVector3D> GLink::leftBreakPoint3Ds(UnitOfMeasure unit)
{
    // The left border belongs to the last lane and the right one to the first. Without lanes the
    // result is empty.
    return mlGLane.isEmpty() ? QList<QVector3D>() : mlGLane.last()->leftBreakPoint3Ds(unit);
}

QList<QVector3D> GLink::rightBreakPoint3Ds(UnitOfMeasure unit)
{
    return mlGLane.isEmpty() ? QList<QVector3D>() : mlGLane.first()->rightBreakPoint3Ds(unit);
}

void GLink::setLaneTypes(QList<QString> lType)
{
    // All or nothing: a list of another length changes no lane. Entry 0 belongs to the right-most
    // lane.
    if (lType.size() != mlGLane.size())
        return;
    for (int i = 0; i < mlGLane.size(); ++i)
        mlGLane.at(i)->setLaneType(lType.at(i));
}

void GLink::setLaneOtherAtrrs(QList<QJsonObject> lAttrs)
{
    if (lAttrs.size() != mlGLane.size())
        return;
    for (int i = 0; i < mlGLane.size(); ++i)
        mlGLane.at(i)->setOtherAttr(lAttrs.at(i));
}

double GLink::distToStartPoint(QPointF p, UnitOfMeasure unit)
{
    GLane* lane = middleLane();
    // Measured along the middle lane, not along the link's own centre line. -1 means that the link
    // has no lanes.
    return lane ? lane->distToStartPoint(p, unit) : -1;
}

bool GLink::getPointAndIndexByDist(double dist, QPointF& outPoint, int& outIndex, UnitOfMeasure unit)
{
    GLane* lane = middleLane();
    // Without lanes this is false and neither output is written.
    return lane ? lane->getPointAndIndexByDist(dist, outPoint, outIndex, unit) : false;
}

bool GLink::getPointByDist(double dist, QPointF& outPoint, UnitOfMeasure unit)
{
    GLane* lane = middleLane();
    // Uses the same middle lane as distToStartPoint(), so distances from there can be turned back
    // into points here.
    return lane ? lane->getPointByDist(dist, outPoint, unit) : false;
}
