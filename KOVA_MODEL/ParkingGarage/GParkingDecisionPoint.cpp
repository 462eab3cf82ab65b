/*
 * Draws a parking decision point and its routes to roadside parking regions, and converts the
 * point's timed parking shares between its record and the Online structures. A route band finds
 * its links, region and point by ID and stores the resulting pieces and sections, from which its
 * length is later summed, so updatePolygons() has to run again after any of these change. The
 * point works on its own copy of the record. Shares are flattened into one entry per route and
 * time window on the way in, and matched to freshly built paths on the way out. Roads are measured
 * in scene units and region places in metres, hence the conversions.
 */
#include "GParkingDecisionPoint.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <map>

#include "DecisionPoint.h"
#include "DecisionPointArrow.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLink.h"
#include "GMapTool.h"
#include "GParkingRegion.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IDecisionPoint.h"
#include "ILaneConnector.h"
#include "IRouting.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "LaneStrip.h"
#include "NetDisplayConfig.h"
#include "NetInterface.h"
#include "ParkingDecisionStore.h"
#include "ParkingStaticPaths.h"
#include "RoadsideParkingGarage.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "SimuInterface.h"

namespace {

// 12 m sides while one of the parking decision point or route tools is the view's tool.
bool largeParkingTriangle()
{
    return LinkDecisionPointItem::mapToolIsOneOf(
        {NetItemType::GParkingDeciPoint, NetItemType::GAddParkingDeciRouter, NetItemType::GDelParkingDeciRouter});
}

NetInterface* parkingNet()
{
    return gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Parking route band

GParkingRouter::GParkingRouter(const QSharedPointer<ParkingRouting>& routing, GParkingDecisionPoint* point)
    : DecisionRouteItem(routing), mpPoint(point)
{
    updatePolygons();
}

void GParkingRouter::updatePolygons()
{
    NetInterface* net = restartBand();
    if (!mRouting || !net)
        return;
    const double s = lanestrip::sceneScale();
    // The band starts past the point, on a whole unit: a point at 37.6 gives floor(39.6) = 39, so
    // the gap is always more than one unit. Without the point in the store the band starts at the
    // beginning of the first link.
    if (GParkingDecisionPoint* p = parkingDecisionStore().findDecisionPointItem(mRouting->parkingDeciPointID))
        mStartOffset = std::floor(p->distToStartPoint() + 2.0);
    else
        mStartOffset = 0;
    GParkingRegion* region = roadsideParkingGarageStore().findRegionById(mRouting->parkingGarageID);
    const int entries = mRouting->links.size();
    int found = 0;
    for (const auto& l : mRouting->links) {
        GLink* link = GLink::iToGLink(net->findLink(l->linkID));
        if (!link)
            continue;
        ++found;
        mSections.append(link);
        const double from = found == 1 ? mStartOffset : 0;
        // Links before the last are covered across all their lanes, the last one only on the
        // region's lane and up to the region's start. At 0.5 m per unit, a region at 60 m lies at
        // unit 120; if the route has a single link and the offset is 39, the piece is 120 - 39 =
        // 81 units long.
        if (found < entries) {
            for (GLane* lane : qAsConst(link->mlGLane))
                mPieces.append(lanestrip::piece(lane->centerBreakPoints(), lane->leftBreakPoints(),
                                                lane->rightBreakPoints(), from, link->length() - from));
        } else if (region) {
            const int number = region->record()->laneNumber;
            // The lane number serves as an index into the link's lanes. Out of range, the last
            // link gets no piece but stays in mSections and still counts in calcuLength().
            if (number >= 0 && number < link->mlGLane.size()) {
                GLane* lane = link->mlGLane.at(number);
                mPieces.append(lanestrip::piece(lane->centerBreakPoints(), lane->leftBreakPoints(),
                                                lane->rightBreakPoints(), from, region->record()->location / s - from));
            }
        }
    }
    addConnectorPieces(net, mRouting->laneConnectors, false, true);
}

// Sums the sections collected by updatePolygons(); mRouting must be set. At 0.5 m per unit, a
// 400-unit link with the point at 100 gives 150 m, a 200-unit section between gives 100 m and a
// region at 60 m on the last link gives 60 m, together 310 m.
double GParkingRouter::calcuLength()
{
    // Roads and the decision point's place are held in scene units, the region's place in
    // metres: each part is taken in metres.
    const double s = lanestrip::sceneScale();
    GParkingRegion* region = roadsideParkingGarageStore().findRegionById(mRouting->parkingGarageID);
    double metres = 0;
    for (ISection* section : qAsConst(mSections)) {
        // IDs are compared only for links, so another kind of section with the same number is not
        // taken for the region's link.
        const bool regionLink = region && section->isLink() && section->id() == region->record()->linkID;
        const bool pointLink = mpPoint && section == mpPoint->road();
        // Both ends on one link leave only the stretch between them: a region at 180 m and a point
        // at unit 100, with 0.5 m per unit, give 180 - 50 = 130 m.
        if (regionLink && pointLink)
            metres += region->record()->location - mpPoint->record()->location * s;
        else if (regionLink)
            metres += region->record()->location;
        else if (pointLink)
            metres += (section->length() - mpPoint->record()->location) * s;
        else
            metres += section->length() * s;
    }
    return metres;
}

void GParkingRouter::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    setZValue(highestSectionZ());
    // Scene units per metre, which keeps the outline 0.2 m wide at any scale: at 0.5 m per unit
    // the pen is 0.4 units.
    const double m = 1 / lanestrip::sceneScale();
    painter->setPen(QPen(Qt::white, 0.2 * m, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::darkBlue);
    painter->drawPath(shape());
}

// ---------------------------------------------------------------------------------------------
// Parking decision point

GParkingDecisionPoint::GParkingDecisionPoint(const ParkingDecisionPoint& record)
    : mRecord(std::make_unique<ParkingDecisionPoint>(record))
{
    placeOnLink(mRecord->linkID, mRecord->zValue);
}

GParkingDecisionPoint::~GParkingDecisionPoint()
{
    // The store hands out points by ID, as updatePolygons() uses it, so it has to learn that this
    // one is going.
    parkingDecisionStore().forget(this);
}

QList<IParkingRouting*> GParkingDecisionPoint::routings()
{
    // The record's routes: also before the point was first shown, and none whose region went.
    syncRouteItems();
    QList<IParkingRouting*> list;
    for (GParkingRouter* router : routeItems())
        list.append(router);
    return list;
}

void GParkingDecisionPoint::clearSubItem()
{
    parkingDecisionStore().removeDecisionPoint(this);
}

void GParkingDecisionPoint::restoreData(void*, int kind)
{
    // Counterpart of clearSubItem(). Any other kind leaves the store as it is.
    if (kind == 0)
        parkingDecisionStore().restoreDecisionPoint(this);
}

QPolygonF GParkingDecisionPoint::head() const
{
    return headAt(QPointF(mRecord->x, mRecord->y), largeParkingTriangle() ? 12 : 4);
}

QPolygonF GParkingDecisionPoint::polygon()
{
    // Keeps the small size whichever tool is active, unlike head(), and shifts the shape by the
    // record's position.
    return headAt(QPointF(mRecord->x, mRecord->y), 4).translated(mRecord->x, mRecord->y);
}

QRectF GParkingDecisionPoint::boundingRect() const
{
    // Takes the size from the same test as head(), so the bounds grow and shrink with the
    // triangle.
    return decisionarrow::bounds(largeParkingTriangle());
}

bool GParkingDecisionPoint::routeTargetExists(const ParkingRouting& routing) const
{
    return roadsideParkingGarageStore().findRegionById(routing.parkingGarageID) != nullptr;
}

// Replaces all stored shares; an empty list just clears them. Two routes with three windows each
// become six entries, and the point and route IDs are repeated in every parameter row so that each
// can be assigned without its parent.
bool GParkingDecisionPoint::updateParkDisInfo(const QList<Online::ParkingLot::DynaParkDisInfo>& list)
{
    mRecord->staticPathTimes.clear();
    for (const auto& info : list) {
        // An entry without a route is stored under 0, the key for which parkDisInfoList() gives a
        // null route.
        const qint64 routingId = info.pIRouting ? info.pIRouting->id() : 0;
        for (const auto& window : info.disVehiclsInfoList) {
            StaticPathTime w;
            w.parkingDeciPointID = mRecord->id;
            w.routingID = routingId;
            w.startTime = window.startTime;
            w.endTime = window.endTime;
            for (const auto& d : window.vehicleDisDetailList) {
                ParkingParam p;
                p.parkingDeciPointID = mRecord->id;
                p.routingID = routingId;
                p.parkingRoutingID = d.parkingRoutingID;
                p.parkingGarageID = d.parkingRegionID;
                p.vehicleType = d.vehicleType;
                p.prop = d.prop;
                p.parkingTimeDisId = d.parkingTimeDisId;
                p.parkingSelection = d.parkingSelection;
                w.params.append(p);
            }
            mRecord->staticPathTimes.append(w);
        }
    }
    return true;
}

QList<Online::ParkingLot::DynaParkDisInfo> GParkingDecisionPoint::parkDisInfoList()
{
    using Window = QPair<qint64, qint64>;
    NetInterface* net = parkingNet();
    // The windows come from the paths built now, not from the stored entries, so a stored share
    // appears only if its route and window still exist.
    const QMap<qint64, ParkingStaticPath> paths =
        parkingstaticpaths::build(net, *mRecord, parkingstaticpaths::plannedPeriod());
    QList<Online::ParkingLot::DynaParkDisInfo> result;
    for (auto entry = paths.cbegin(); entry != paths.cend(); ++entry) {
        Online::ParkingLot::DynaParkDisInfo info;
        info.pIRouting = entry.key() > 0 && net ? net->findRouting(entry.key()) : nullptr;
        for (const Window& window : entry->windows) {
            Online::ParkingLot::DynaRoutingDisVehicleInfo v;
            v.startTime = window.first;
            v.endTime = window.second;
            bool matched = false;
            for (const StaticPathTime& w : qAsConst(mRecord->staticPathTimes)) {
                // Both times must match exactly: an entry stored for 0 to 3600 is not used for a
                // window of 0 to 1800.
                if (w.routingID != entry.key() || w.startTime != window.first || w.endTime != window.second)
                    continue;
                // Set even when the entry has no parameters, so a deliberately empty window is
                // returned empty and gets no default rows.
                matched = true;
                for (const ParkingParam& p : w.params)
                    v.vehicleDisDetailList.append({p.parkingRoutingID, p.parkingGarageID, p.vehicleType, p.prop,
                                                   p.parkingTimeDisId, p.parkingSelection});
            }
            // A window with no stored entry gets one default row per reachable route, with a prop
            // of 0.0.
            if (!matched)
                for (const auto& route : entry->reachableRoutes)
                    v.vehicleDisDetailList.append({route->id, route->parkingGarageID, 1, 0.0, 1, 1});
            info.disVehiclsInfoList.append(v);
        }
        result.append(info);
    }
    return result;
}
