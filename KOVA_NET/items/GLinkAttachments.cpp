// What a link carries: re-fitting its attachments after a change, grouping the connectors at
// its ends into connector areas, vertex inserts and removals, and whether it may be cut.
#include "GLink.h"

#include <QGraphicsSceneMouseEvent>

#include <cmath>

#include "Connector.h"
#include "ConnectorArea.h"
#include "ConnectorAreaIndex.h"
#include "CustomerGraphicsObject.h"
#include "GAccidentZone.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GLimitedZone.h"
#include "GLinkCenterLine.h"
#include "GReduceSpeedArea.h"
#include "GRoadWorkZone.h"
#include "GRouting.h"
#include "GSignalLamp.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "IdAllocator.h"
#include "Link.h"
#include "NetUnits.h"
#include "DbConnections.h"
#include "NetworkLayout.h"
#include "SceneRemovalSupport.h"
#include "SignalLamp.h"
#include "Vertex.h"

namespace {

// Connector q overlaps area s: close in height (2.5 m), an end of q within 200 m of the area's
// centre, bounding boxes meeting and outlines meeting, tested in this order.
bool overlaps(GConnectorArea* s, GConnector* q)
{
    // The comparison excludes the limit itself: an area and a connector exactly 2.5 m apart in
    // height do not overlap. Heights are scene pixels, so the metre limits are converted first.
    if (std::abs(s->zValue() - q->zValue()) >= NetUnits::metresToPixels(2.5))
        return false;
    const QVector<QPointF>& points = q->centerLine();
    if (points.isEmpty())
        return false;
    const QPointF c = s->centerPoint(Default);
    const double reach = NetUnits::metresToPixels(200);
    // One end within reach is enough; the area is dropped only when both ends are too far.
    // findAndJoin preselects areas with the same 200 m, so a larger reach here would have no
    // effect unless that radius grows with it.
    if (gGeometryTools.distanceTwoPoint(points.first(), c) > reach &&
        gGeometryTools.distanceTwoPoint(points.last(), c) > reach)
        return false;
    if (!s->boundingRect().intersects(q->boundingRect()))
        return false;
    return s->outlineMeets(q);
}

// Enters the connector's record in the area record (when the area has one).
void recordMembership(ConnectorArea* record, GConnector* q)
{
    Connector* connector = q->connectorRecord();
    // With either record absent nothing is written, and the connector record keeps the area id and
    // user pointer it had.
    if (!record || !connector)
        return;
    if (!record->mlMember.contains(connector))
        record->mlMember.append(connector);
    // Written even when the connector was already listed, so the id and the back pointer follow
    // the area that was joined last.
    connector->connAreaId = record->connAreaId;
    connector->mpUserData = record;
}

// q joins s: a new member is appended, the area lies 0.1 below q when it was higher.
void join(GConnectorArea* s, GConnector* q)
{
    // Read before addGConnector, which sets the area's height itself; afterwards the old height
    // would be lost. The final height is the lower of the two: with q at 4.0, an area at 5.0 sinks
    // to 3.9, while one at 3.0 stays at 3.0. Joining therefore never leaves an area higher than it
    // was.
    const double before = s->zValue();
    if (!s->gConnectors().contains(q)) {
        s->addGConnector(q);
        recordMembership(s->areaRecord(), q);
    }
    q->mpGConnectorArea = s;
    s->setZValue(std::min(before, q->zValue() - 0.1));
}

// The first area of the scene that q overlaps, joined; null when none.
GConnectorArea* findAndJoin(GConnector* q)
{
    if (!gpScene)
        return nullptr;
    const QVector<QPointF>& points = q->centerLine();
    if (points.isEmpty())
        return nullptr;
    // Only areas whose centre lies near an end of q can pass the overlap test; they come in
    // list order, so the first that passes is the first of the whole list.
    const QList<GConnectorArea*> near = ConnectorAreaIndex::candidates(gpScene->mlGConnectorArea, points.first(),
                                                                       points.last(), NetUnits::metresToPixels(200));
    // The candidates are a preselection by distance only; height, bounding boxes and outlines are
    // still tested here, and the search ends at the first success, so q joins one area at most per
    // call.
    for (GConnectorArea* s : near) {
        if (overlaps(s, q)) {
            join(s, q);
            return s;
        }
    }
    return nullptr;
}

// A new area for q: with a record when the database grants an id, else without.
GConnectorArea* newAreaFor(GConnector* q)
{
    GConnectorArea* area = nullptr;
    long id = 0;
    // The order matters: an id is drawn only when the database has the table, and the record is
    // made only once the id is granted. Otherwise the area still works in the scene, and
    // recordMembership does nothing for a null record.
    if (NetworkLayout::hasTable(gDB, QStringLiteral("ConnectorArea")) &&
        IdAllocator::current().next(QStringLiteral("ConnectorArea"), id)) {
        auto* record = new ConnectorArea();
        record->connAreaId = id;
        record->name = QString::number(id);
        area = new GConnectorArea(record, nullptr);
        recordMembership(record, q);
    } else {
        // The cast selects the constructor that takes a parent item; a null parent makes the area
        // a top-level item.
        area = new GConnectorArea(static_cast<QGraphicsItem*>(nullptr));
    }
    q->mpGConnectorArea = area;
    area->addGConnector(q); // adopts q's lane connectors and lies 0.1 below q
    area->setZValue(q->zValue() - 0.1);
    return area;
}

// Serves item types that expose mpGLink as a member, here decision points and departure points. A
// null entry in a scene list counts as not on the link.
template <typename Item> bool onThisLink(Item* item, GLink* link)
{
    return item && item->mpGLink == link;
}

} // namespace

// --- Re-fitting ---

void GLink::adjustForMoving()
{
    // Stopping here also protects the last step: takeOuterLaneBorders needs lanes, and
    // refreshCenterPoints returns false for a link without them.
    if (!refreshCenterPoints())
        return;
    // Lanes go first because later steps read them: the decision point is located along the middle
    // lane, and the record's border columns are copied from the outer lanes.
    for (GLane* lane : mlGLane)
        lane->adjust();
    // The pointer is followed only while the scene still lists the point, so one that has left the
    // list is not touched.
    if (gpScene && mpGDecisionPoint && gpScene->mlGDecisionPoint.contains(mpGDecisionPoint)) {
        adjustForPosChanged();
        mpGDecisionPoint->adjust();
    }
    refitLines();
    adjustDecisionPoint();
    adjustSignalLamp();
    adjustDrivInfoCollecter();
    adjustQueueCounter();
    adjustTravelTetector();
    adjustGudeArrow();
    adjustCustObjects();
    // While moving only the end vertices follow: no adjust() of the areas, stations and zones.
    refitBusStationsAndAreas(false);
    GRoadWorkZone::refitAllInScene(false);
    for (GLimitedZone* zone : gpScene ? gpScene->limitedZones() : QList<GLimitedZone*>())
        zone->calcTeminalVertex(false);
    takeOuterLaneBorders();
}

void GLink::adjustForPosChanged()
{
    if (!gpScene || !mpGDecisionPoint || !gpScene->mlGDecisionPoint.contains(mpGDecisionPoint))
        return;
    QPointF point;
    int k = -1;
    // k starts at -1, so if the query leaves it unset the range test below fails and the point
    // keeps its present handles.
    getPointAndIndexByDist(mpGDecisionPoint->locate(), point, k, Default);
    const int count = mlGVertex.size();
    // A distance at the link's end can give the last vertex, which starts no segment. With 5
    // vertices, k = 4 becomes 3 and the point is bound to vertices 3 and 4. With a single vertex k
    // becomes -1 and nothing is bound.
    if (k >= count - 1)
        k = count - 2;
    if (k >= 0 && k < count - 1) {
        mpGDecisionPoint->setFromGVertex(mlGVertex.at(k));
        mpGDecisionPoint->setToGVertex(mlGVertex.at(k + 1));
    }
}

void GLink::adjustDecisionPoint()
{
    if (!gpScene)
        return;
    for (GDecisionPoint* point : gpScene->mlGDecisionPoint)
        if (onThisLink(point, this))
            point->adjust();
}

void GLink::adjustGudeArrow()
{
    if (!gpScene)
        return;
    for (GGuideArrow* arrow : gpScene->mlGGuideArrow)
        if (arrow->gLane() && arrow->gLane()->gLink() == this)
            arrow->adjust();
}

namespace {
// adjust() of the plug-in and model items standing on a road: the current ones, then those
// added ahead of their time.
void adjustCustomerItemsOn(const ISection* road)
{
    if (!gpScene)
        return;
    for (CustomerGraphicsObject* item : gpScene->mlCustomerItem)
        if (item->road() == road)
            item->adjust();
    for (CustomerGraphicsObject* item : gpScene->mlFutureCustomerItem)
        if (item->road() == road)
            item->adjust();
}
} // namespace

void GLink::adjustCustObjects()
{
    adjustCustomerItemsOn(this);
}

// This GConnector member is defined here because the helper it shares with GLink is visible in
// this source file only.
void GConnector::adjustCustObjects()
{
    adjustCustomerItemsOn(this);
}

void GLink::adjustForZValueHasChanged()
{
    // The vertex check guards the call of last() further down, since a height change can be
    // reported while the link has no handles.
    if (!gpScene || mlGVertex.isEmpty())
        return;
    // The offset is rounded to single precision once and then added to double heights, so items
    // lifted from the same base height end at exactly the same value.
    const double dz = float(NetUnits::metresToPixels(0.01));
    const double z0 = zValue();
    for (GDecisionPoint* point : gpScene->mlGDecisionPoint)
        if (onThisLink(point, this))
            point->setZValue(z0 + dz);
    for (CustomerGraphicsObject* item : gpScene->mlCustomerItem)
        if (item->road() == static_cast<ISection*>(this))
            item->setZValue(z0 + dz);
    for (CustomerGraphicsObject* item : gpScene->mlFutureCustomerItem)
        if (item->road() == static_cast<ISection*>(this))
            item->setZValue(z0 + dz);
    for (GDeparturePoint* point : gpScene->mlGDeparturePoint)
        if (onThisLink(point, this))
            point->setZValue(z0 + dz);
    for (GGuideArrow* arrow : gpScene->mlGGuideArrow)
        if (arrow->gLane() && arrow->gLane()->gLink() == this)
            arrow->setZValue(z0 + dz);
    for (GBusStation* station : gpScene->mlGBusStation)
        if (station->gLink() == this)
            station->setZValue(z0 + dz);
    for (GVehicleQueueCounter* counter : gpScene->mlGVehicleQueueCounter)
        if (counter && counter->gLink() == this)
            counter->setZValue(z0 + dz);
    // Items at the link's end or on a leaving connector stand at the last vertex's height.
    const double z1 = mlGVertex.last()->zValue();
    // Lamps are matched through the lane id in their record and not through a lane pointer, so the
    // ids are gathered once before the loop.
    QList<long> laneIds;
    for (GLane* lane : mlGLane)
        laneIds.append(lane->id());
    for (GSignalLamp* lamp : gpScene->mlGSignalLamp) {
        const SignalLamp* record = lamp ? lamp->signalLamp() : nullptr;
        if (record && laneIds.contains(record->laneID))
            lamp->setZValue((record->toLaneID == 0 ? z0 : z1) + dz);
    }
    for (GVehicleDrivInfoCollector* collector : gpScene->mlGVehicleDrivInfoCollector) {
        if (!collector)
            continue;
        if (collector->gLink() == this)
            collector->setZValue(z0 + dz);
        else if (collector->gConnector() && mlToGConnector.contains(collector->gConnector()))
            collector->setZValue(z1 + dz);
    }
    for (GVehicleTravelDetector* detector : gpScene->mlGVehicleTravelDetector) {
        if (!detector)
            continue;
        // A detector that starts on the link itself takes the link's height. Otherwise its lane
        // connector is resolved, and it is lifted to the end height only when that connector
        // leaves this link; all others stay untouched.
        if (detector->link_startDetector() == static_cast<ILink*>(this)) {
            detector->setZValue(z0 + dz);
        } else if (GLaneConnector* glc = GLaneConnector::iToGLaneConnector(detector->laneConnector_startDetector());
                   glc && mlToGConnector.contains(glc->gConnector())) {
            detector->setZValue(z1 + dz);
        }
    }
}

QVariant GLink::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Reacts to the notification sent after the change, when zValue() already returns the new
    // height that the attachments are lifted from.
    if (change == ItemZValueHasChanged)
        adjustForZValueHasChanged();
    return QGraphicsObject::itemChange(change, value);
}

void GLink::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // Qt offers an ignored press to the items beneath, and this item does not become the mouse
        // grabber for it.
        event->ignore();
        return;
    }
    update();
    QGraphicsObject::mousePressEvent(event);
}

void GLink::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    update();
    QGraphicsObject::mouseReleaseEvent(event);
}

// --- Connector areas ---

QList<GConnectorArea*> GLink::adjustToConnectorArea(bool alsoDownstream)
{
    QList<GConnectorArea*> made;
    if (mlToGConnector.isEmpty())
        return made;
    for (GConnector* q : mlToGConnector) {
        // A joined area is re-fitted at once, while new areas wait for the second loop because
        // later connectors may still join them.
        if (GConnectorArea* s = findAndJoin(q)) {
            s->unitGConnectors();
            s->adjust();
            continue;
        }
        GConnectorArea* area = newAreaFor(q);
        if (gpScene) {
            // The new area is listed before the next connector is examined. If three leaving
            // connectors overlap each other, the first makes the area and the other two can join
            // it. Without a scene there is no list to search, so each connector gets its own area.
            ConnectorAreaIndex::append(gpScene->mlGConnectorArea, area);
            gpScene->addItem(area);
        }
        made.append(area);
    }
    for (GConnectorArea* area : made) {
        area->unitGConnectors();
        area->adjust();
    }
    // Passing false stops the two functions from calling each other endlessly: the re-fit reaches
    // the directly connected links and goes no further. The same holds for the upstream call in
    // adjustFromConnectorArea.
    if (alsoDownstream)
        for (GConnector* q : mlToGConnector)
            if (q->toGLink())
                q->toGLink()->adjustFromConnectorArea(false);
    return made;
}

void GLink::adjustFromConnectorArea(bool alsoUpstream)
{
    if (mlFromGConnector.isEmpty())
        return;
    for (GConnector* q : mlFromGConnector)
        if (GConnectorArea* s = findAndJoin(q))
            s->unitGConnectors();
    if (alsoUpstream)
        for (GConnector* q : mlFromGConnector)
            if (q->fromGLink())
                q->fromGLink()->adjustToConnectorArea(false);
    if (!gpScene)
        return;
    // From the last area of the list to the first, those left without child items.
    for (GConnectorArea* area : ConnectorAreaIndex::takeChildless(gpScene->mlGConnectorArea)) {
        gpScene->removeItem(area);
        scene_removal::retire(gpScene->mlRemovedGConnectorArea, area);
    }
}

// --- Editing ---

void GLink::insertGVertex(GVertex* after, GVertex* added)
{
    if (!after || !added)
        return;
    // Records and handles are two parallel lists in which one index means the same vertex, so the
    // new one goes behind `after` in both. The positions are looked up separately, and a list that
    // does not hold `after` is left alone.
    const int a = mpLink->mlVertex.indexOf(after->vertex());
    if (a >= 0 && added->vertex())
        mpLink->mlVertex.insert(a + 1, added->vertex());
    const int b = mlGVertex.indexOf(after);
    if (b >= 0)
        mlGVertex.insert(b + 1, added);
    // getPointList reads the records, so it has to follow the insertion above.
    mlCenterPoint = getPointList();
    ConnectorAreaIndex::linkMoved(this);
    // The stored columns still have one point per old vertex. They must be emptied before the
    // borders are computed, because a border is taken from its column when that is usable; the
    // result tells refitVertexLines to write them again.
    const bool rewriteColumns = dropStaleColumns();
    buildGLanes();
    refitVertexLines(rewriteColumns);

    GDecisionPoint* point = withGDeciPoint();
    if (point && point->fromGVertex() == after) {
        const double x = point->pos().x();
        const bool afterBelow = after->pos().x() < x;
        const bool addedBelow = added->pos().x() < x;
        // Sides are judged by x alone. With `after` at 0, the point at 60 and the old to-vertex at
        // 100, a vertex added at 40 is on the same side as `after` and becomes the from-vertex,
        // while one added at 80 becomes the to-vertex.
        if (afterBelow == addedBelow)
            point->setFromGVertex(added);
        else
            point->setToGVertex(added);
        // The point's relation to its two handles is stale once either has been exchanged, so this
        // comes after the choice.
        point->calculateScaleFromToPos();
    }
}

bool GLink::removeGVertxt(GVertex* vertex)
{
    // At least three vertices are required, so two remain and the link still has a segment.
    if (!vertex || mlGVertex.size() < 3 || vertex == mlGVertex.first() || vertex == mlGVertex.last() ||
        !mlGVertex.contains(vertex))
        return false;
    if (withGDeciPoint() || !withGRoutings().isEmpty())
        return false;
    if (gpScene)
        for (GDeparturePoint* point : gpScene->mlGDeparturePoint)
            if (onThisLink(point, this))
                return false;
    if (withLampOrDetector() || withReduceSpeedArea())
        return false;
    // The link's record (a record the handle made itself goes with the handle).
    Vertex* record = vertex->ownsVertex() ? nullptr : vertex->vertex();
    // Both lists drop the vertex before anything is deleted, so adjust() meets no dangling
    // pointer. When the handle owns its record, `record` is null and deleting it does nothing. The
    // handle is deleted before the record it refers to.
    mlGVertex.removeAll(vertex);
    mpLink->mlVertex.removeAll(record);
    delete vertex;
    delete record;
    adjust();
    buildLeftRightCenterPoints();
    return true;
}

bool GLink::judgeIfMayCut()
{
    if (withGDeciPoint() || !withGRoutings().isEmpty())
        return false;
    if (gpScene)
        for (CustomerGraphicsObject* item : gpScene->mlCustomerItem)
            if (item->road() == static_cast<ISection*>(this))
                return false;
    // Refreshes mlWithGBusLine, which is read on the next line; without the call the answer would
    // rest on an earlier state. withGRoutings above likewise overwrites mlWithGRouting, so this
    // question changes members.
    withGBusLine();
    if (!mlWithGBusLine.isEmpty())
        return false;
    if (gpScene)
        for (GBusStation* station : gpScene->mlGBusStation)
            if (station->gLink() == this)
                return false;
    if (withLampOrDetector() || withReduceSpeedArea())
        return false;
    if (gpScene)
        for (GGuideArrow* arrow : gpScene->mlGGuideArrow)
            if (arrow->gLane() && arrow->gLane()->gLink() == this)
                return false;
    if (!gpScene)
        return true;
    // Road-work zones are matched by section id in both lists. Of the future items only these
    // zones prevent a cut, whereas a current item of whatever kind on this road has already done
    // so above.
    for (const QList<CustomerGraphicsObject*>* list : {&gpScene->mlCustomerItem, &gpScene->mlFutureCustomerItem})
        for (CustomerGraphicsObject* item : *list)
            if (auto* zone = qobject_cast<GRoadWorkZone*>(item); zone && zone->sectionId() == id())
                return false;
    for (GAccidentZone* zone : gpScene->accidentZones())
        if (zone->roadId() == id())
            return false;
    for (GLimitedZone* zone : gpScene->limitedZones())
        if (zone->sectionId() == id())
            return false;
    return true;
}

bool GLink::withReduceSpeedArea()
{
    if (!gpScene)
        return false;
    // An area without a lane object gives a null lane and is passed over.
    for (GReduceSpeedArea* area : gpScene->mlGReduceSpeedArea)
        if (GLane* lane = area->laneObject() ? GLane::iToGLane(area->laneObject()->castToLane()) : nullptr;
            lane && lane->gLink() == this)
            return true;
    return false;
}

GDecisionPoint* GLink::withGDeciPoint()
{
    if (!gpScene)
        return nullptr;
    // Searches the scene's list by each point's own link and does not consult mpGDecisionPoint.
    for (GDecisionPoint* point : gpScene->mlGDecisionPoint)
        if (onThisLink(point, this))
            return point;
    return nullptr;
}

QList<GRouting*> GLink::withGRoutings()
{
    QList<GRouting*> found;
    if (gpScene) {
        for (GRouting* routing : gpScene->mlGRouting) {
            for (const OneRouting& sequence : routing->mlOneRouting) {
                if (sequence.mlLink.contains(this)) {
                    if (!found.contains(routing))
                        found.append(routing);
                    // One matching sequence settles the route, so its remaining sequences are
                    // skipped; the contains test above covers a route that the scene lists twice.
                    break;
                }
            }
        }
    }
    // Replaced on each call, so without a scene the member becomes empty too.
    mlWithGRouting = found;
    return found;
}

QPolygonF GLink::polygonFromDeciPoint(GDecisionPoint* point)
{
    QPolygonF outline;
    if (!point || !point->toGVertex())
        return outline;
    const int i = mlGVertex.indexOf(point->toGVertex());
    if (i < 0)
        return outline;
    const double half = NetUnits::metresToPixels(mpLink->width() / 2);
    const QPointF p = point->pos();
    const QPointF t = point->toGVertex()->pos();
    outline.append(gGeometryTools.originOffsetPoint(p, t, -half));
    // The vertex index i is used directly on the border lines, which relies on one border point
    // per vertex. The outline runs forward along the left border and back along the right one.
    // With 4 vertices and the to-vertex at index 2 it is: left offset at the point, left 2, left
    // 3, right 3, right 2, right offset, so 6 points.
    for (int k = i; k < mlLeftBreakPoint.size(); ++k)
        outline.append(mlLeftBreakPoint.at(k));
    for (int k = mlRightBreakPoint.size() - 1; k >= i; --k)
        outline.append(mlRightBreakPoint.at(k));
    outline.append(gGeometryTools.originOffsetPoint(p, t, half));
    return outline;
}
