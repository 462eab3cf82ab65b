/*
 * Draws toll routes as bands, measures them, and converts a decision point's toll shares between
 * the flat lists of its record and the nested form of the interface. A band is rebuilt from its
 * routing record: link pieces first, then connector pieces, and the links gathered on the way are
 * what calcuLength() later adds up. Geometry is in scene units while a toll lane's location is in
 * metres, so both band and length convert with lanestrip::sceneScale(), the metres per scene unit.
 * The decision point shares its record with others, so updates to the shares act on that record
 * directly.
 */
#include "GTollDecisionPoint.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>

#include <spdlog/spdlog.h>

#include "DBTools.h"
#include "DecisionPointArrow.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLink.h"
#include "GMapTool.h"
#include "GTollLane.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "ILaneConnector.h"
#include "IRouting.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "LaneStrip.h"
#include "NetDisplayConfig.h"
#include "NetInterface.h"
#include "NetItemType.h"
#include "TollDecisionRecords.h"
#include "TollStaticPaths.h"
#include "TollStation.h"

namespace {

// Arrow size in metres: 12 while a toll decision tool is the view's map tool, else 4.
double tollArrowSize()
{
    const bool large = LinkDecisionPointItem::mapToolIsOneOf(
        {NetItemType::GTollDeciPoint, NetItemType::GTollAddRouting, NetItemType::GTollDelRouting});
    // The size is worked out on every call, so it follows the current map tool without any stored
    // state.
    return large ? 12.0 : 4.0;
}

NetInterface* decisionNetInterface()
{
    return gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Toll route band

GTollRouter::GTollRouter(const std::shared_ptr<TollRouting>& routing, GTollDecisionPoint* point)
    : DecisionRouteItem(routing), mpPoint(point)
{
    rebuildGeometry();
}

void GTollRouter::rebuildGeometry()
{
    NetInterface* net = restartBand();
    if (!mRouting || !net)
        return;
    const double s = lanestrip::sceneScale();
    // Starts the band at a whole unit up to 2 units past the point, for example floor(100.7 + 2) =
    // 102. Below, it only matters on the first link when that link is not cut at the point itself.
    mStartOffset = mpPoint ? std::floor(mpPoint->record()->location + 2) : 0;
    const QSharedPointer<TollLane> lane = TollStations::findTollLane(mRouting->tollLaneID);
    QList<GLink*> links;
    // Links the network lacks drop out here, so "first" and "last" in the loop below refer to the
    // links that were found.
    for (const auto& l : mRouting->links)
        if (GLink* link = GLink::iToGLink(net->findLink(l->linkID)))
            links.append(link);
    for (int j = 0; j < links.size(); ++j) {
        GLink* link = links.at(j);
        mSections.append(link);
        const bool last = j == links.size() - 1;
        // With several links, the first one is cut at the point's position and runs to the last
        // centre point. A link without centre points gets the point's own position for both ends.
        if (j == 0 && links.size() > 1 && mpPoint) {
            // From across the link at the decision point to the link's end.
            const QList<QPointF> centre = link->centerBreakPoints();
            mPieces.append(lanestrip::between(link->leftBreakPoints(), link->rightBreakPoints(), mpPoint->pos(),
                                              centre.isEmpty() ? mpPoint->pos() : centre.last()));
            continue;
        }
        const double from = j == 0 ? mStartOffset : 0;
        // Links before the last are covered over their full width and length, and so is the last
        // one when the toll lane cannot be found.
        if (!last || !lane) {
            mPieces.append(link->polygon());
            continue;
        }
        for (GLane* l : link->mlGLane) {
            if (l->id() != lane->laneID)
                continue;
            // On the last link only the toll lane itself is covered. Its location is turned into
            // scene units and the start is taken off: at 0.5 m per unit, a location of 50 m with a
            // start of 12 gives 50 / 0.5 - 12 = 88 units.
            mPieces.append(
                lanestrip::lanePiece(l->leftBreakPoints(), l->rightBreakPoints(), from, lane->location / s - from));
            break;
        }
    }
    addConnectorPieces(net, mRouting->laneConnectors, true, false);
}

double GTollRouter::calcuLength()
{
    // Roads and the decision point's place are held in scene units, the toll lane's place in
    // metres: each part is taken in metres.
    const double s = lanestrip::sceneScale();
    const QSharedPointer<TollLane> lane = TollStations::findTollLane(mRouting->tollLaneID);
    double metres = 0;
    // Works on the links rebuildGeometry() collected. Example at 0.5 m per unit: a first link of
    // 400 units with the point at 100 gives 150 m, a middle link of 600 units gives 300 m, and a
    // toll lane at 40 m adds 40, in total 490 m.
    for (ISection* road : qAsConst(mSections)) {
        if (lane && road->id() == lane->roadID)
            metres += lane->location;
        else if (mpPoint && road == mpPoint->road())
            metres += (road->length() - mpPoint->record()->location) * s;
        else
            metres += road->length() * s;
    }
    return metres;
}

void GTollRouter::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The height is taken again at each paint, so the band follows its sections when their z
    // changes.
    setZValue(double(float(highestSectionZ())));
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(66, 190, 255, 90));
    painter->drawPath(shape());
}

void GTollRouter::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Moving the pressed pointer selects the band but never drags it.
    CustomerGraphicsObject::mousePressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Toll decision point

GTollDecisionPoint::GTollDecisionPoint(const std::shared_ptr<TollDecisionPoint>& record) : mRecord(record)
{
    placeOnLink(mRecord->linkID, mRecord->z);
}

QList<ITollRouting*> GTollDecisionPoint::routings()
{
    // The record's routes also before the point was first shown (a loaded point has no route item yet).
    syncRouteItems();
    QList<ITollRouting*> list;
    for (GTollRouter* router : routeItems())
        list.append(router);
    return list;
}

// Starts from the static paths and their intervals, not from the stored shares: a path or interval
// without shares still appears, with empty lists, and a share that fits none of them is left out.
QList<Online::TollStation::DynaTollDisInfo> GTollDecisionPoint::tollDisInfoList()
{
    NetInterface* net = decisionNetInterface();
    const QMap<qint64, StaticPathInfo> paths =
        TollStaticPaths::build(net, *mRecord, TollStaticPaths::simulationPeriod());
    QList<Online::TollStation::DynaTollDisInfo> list;
    for (const StaticPathInfo& path : paths) {
        Online::TollStation::DynaTollDisInfo info;
        // The pseudo path has id 0 and gets a null routing; updateTollDisInfoList() turns null
        // back into 0, so the two methods agree.
        info.pIRouting = path.routingId > 0 && net ? net->findRouting(path.routingId) : nullptr;
        for (const auto& interval : path.intervals) {
            Online::TollStation::DynaRoutingDisTollInfo t;
            t.startTime = interval.first;
            t.endTime = interval.second;
            // Shares belong to an interval only when path id, start and end are all equal; a mere
            // overlap does not count.
            for (const StaticPathToTollEtcConfig& e : qAsConst(mRecord->etcConfigs))
                if (e.routingID == path.routingId && e.startTime == t.startTime && e.endTime == t.endTime)
                    t.ectTollInfoList.append({e.tollRoutingID, e.tollLaneID, e.etcRatio});
            for (const StaticPathVehicleDis& v : qAsConst(mRecord->vehicleDisList)) {
                if (v.routingID != path.routingId || v.startTime != t.startTime || v.endTime != t.endTime)
                    continue;
                Online::TollStation::DynaVehicleTollDisInfo vehicle;
                vehicle.vehicleType = static_cast<int>(v.vehicleCode);
                for (const StaticPathVehicleDisDetail& d : v.details)
                    vehicle.list.append({d.tollRoutingID, d.tollLaneID, d.prop});
                t.vehicleDisInfoList.append(vehicle);
            }
            info.disTollInfoList.append(t);
        }
        list.append(info);
    }
    return list;
}

void GTollDecisionPoint::updateTollDisInfoList(const QList<Online::TollStation::DynaTollDisInfo>& list)
{
    // Both lists are emptied before anything is read, so an empty argument removes all shares of
    // the point.
    mRecord->etcConfigs.clear();
    mRecord->vehicleDisList.clear();
    for (const Online::TollStation::DynaTollDisInfo& d : list) {
        const qint64 routingId = d.pIRouting ? d.pIRouting->id() : 0;
        for (const Online::TollStation::DynaRoutingDisTollInfo& t : d.disTollInfoList) {
            for (const Online::TollStation::DynaEtcTollInfo& e : t.ectTollInfoList) {
                StaticPathToTollEtcConfig config;
                config.tollDeciPointID = mRecord->id;
                config.routingID = routingId;
                config.startTime = t.startTime;
                config.endTime = t.endTime;
                config.tollRoutingID = e.tollRoutingID;
                config.tollLaneID = e.tollLaneID;
                config.etcRatio = e.etcRatio;
                config.tollStationID = 0;
                mRecord->etcConfigs.append(config);
            }
            for (const Online::TollStation::DynaVehicleTollDisInfo& v : t.vehicleDisInfoList) {
                // One id is drawn per vehicle type and interval, and its detail rows below carry
                // the same id. Two intervals with three vehicle types each therefore use six ids.
                long id = 0;
                if (!IdAllocator::current().next(QStringLiteral("StaticPathVehicleDis"), id) || id <= 0)
                    return;
                StaticPathVehicleDis dis;
                dis.id = id;
                dis.tollDeciPointID = mRecord->id;
                dis.routingID = routingId;
                dis.startTime = t.startTime;
                dis.endTime = t.endTime;
                dis.vehicleCode = v.vehicleType;
                for (const Online::TollStation::DynaVehicleTollDisDetail& detail : v.list)
                    dis.details.append({id, detail.tollRoutingID, 0, detail.tollLaneID, detail.prop});
                mRecord->vehicleDisList.append(dis);
            }
        }
    }
}

void GTollDecisionPoint::restoreData(void*, int mode)
{
    // Modes other than 0 leave the store untouched.
    if (mode == 0)
        TollDecisionPoints::restorePoint(mRecord);
}

QPolygonF GTollDecisionPoint::head() const
{
    return headAt(QPointF(mRecord->x, mRecord->y), tollArrowSize());
}

QPolygonF GTollDecisionPoint::polygon()
{
    // Moves the head by the record's place: a corner at (1, 2) with the record at (100, 50)
    // becomes (101, 52).
    return head().translated(mRecord->x, mRecord->y);
}

QRectF GTollDecisionPoint::boundingRect() const
{
    // tollArrowSize() yields 12 or 4, so the test asks for the large bounds exactly while a toll
    // decision tool is active.
    return decisionarrow::bounds(tollArrowSize() > 4);
}

bool GTollDecisionPoint::routeTargetExists(const TollRouting& routing) const
{
    // Looks the toll lane up afresh on each call, so a route whose lane has since been removed is
    // noticed.
    return !TollStations::findTollLane(routing.tollLaneID).isNull();
}
