// The element steps of a write: every kind in its fixed order, each record writer joining the
// write's transaction (own-transaction flag false). The first failure skips every later
// write; the progress display still runs through all steps.

#include <algorithm>
#include <memory>
#include <vector>

#include "BusLine.h"
#include "BusStation.h"
#include "CallDbResult.h"
#include "Connector.h"
#include "ConnectorArea.h"
#include "CrossWalkSignalLamp.h"
#include "CustomerGraphicsObject.h"
#include "DBTools.h"
#include "DbFailureList.h"
#include "DbSchemaProbe.h"
#include "DecisionPoint.h"
#include "DemandStore.h"
#include "DeparturePoint.h"
#include "DetectorKindFiles.h"
#include "DetectorStore.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GRouting.h"
#include "GSignalLamp.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "GuideArrow.h"
#include "LCStruct.h"
#include "LayerManager.h"
#include "LayerStore.h"
#include "Link.h"
#include "NetworkStores.h"
#include "NetworkWriter.h"
#include "PedestrianComposition.h"
#include "PedestrianDecisionPoint.h"
#include "PedestrianDecisionPointConfigInfo.h"
#include "PedestrianModelParam.h"
#include "PedestrianPathData.h"
#include "PedestrianPathMiddlePoint.h"
#include "PedestrianPathStartPointConfigInfo.h"
#include "PedestrianStore.h"
#include "PedestrianTravelDetector.h"
#include "PedestrianType.h"
#include "ReduceSpeedArea.h"
#include "RoadStore.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalStore.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsEllipseItem.h"
#include "TGraphicsFanShapeItem.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsPolygonItem.h"
#include "TGraphicsQueueRegionItem.h"
#include "TGraphicsRectItem.h"
#include "TGraphicsSideWalkItem.h"
#include "TGraphicsTrafficLightItem.h"
#include "TGraphicsTriangleItem.h"
#include "TrafficLightMainline.h"
#include "TransitStore.h"
#include "VehicleComposition.h"
#include "VehicleDetector.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"
#include "VehicleType.h"
#include "VehicleTypeStore.h"
#include "ZoneStore.h"

namespace {

// An object whose id could not be allocated (-1) is never stored: the save fails instead,
// so that the file keeps its previous network and the failure is shown.
bool refuseUnallocated(const char* kind, long id)
{
    if (id >= 0)
        return true;
    DbFailureList::add(
        CallDbResult(QString(), -1, QStringLiteral("%1 without an id (allocation failed) is not saved").arg(kind)));
    return false;
}

// Writes items 0..count-1 in calls of up to kItemsPerCall items each: write(from, to) stores
// items [from, to) and answers whether all were stored. The first failure ends the writing;
// the progress counter still runs to the end, after each call's worth of items.
constexpr int kItemsPerCall = 512;

template <typename Tick, typename Write> bool writeInCalls(int count, bool ok, const Tick& tick, const Write& write)
{
    for (int from = 0; from < count; from += kItemsPerCall) {
        const int to = std::min(count, from + kItemsPerCall);
        ok = ok && write(from, to);
        tick(to, count);
    }
    return ok;
}

// The records of items [from, to) up to the first item that cannot be stored (usable(i)
// false), written by one call of writeList; then that item's refusal. Answers as the items
// written one at a time, in order, until the first failure would.
template <typename Record, typename Usable, typename RecordOf, typename WriteList, typename Refuse>
bool writeUpToFirstUnusable(int from, int to, const Usable& usable, const RecordOf& recordOf,
                            const WriteList& writeList, const Refuse& refuse)
{
    QList<Record*> records;
    records.reserve(to - from);
    int i = from;
    for (; i < to && usable(i); ++i)
        records.append(recordOf(i));
    const bool written = records.isEmpty() || writeList(records);
    return written && (i == to || refuse(i));
}

// Every layer of the layer manager and every pedestrian item of the scene, inside the save's
// transaction.
bool insertPedestrianItems(NetworkStores& stores, GraphicsScene* scene)
{
    QSqlDatabase& db = stores.connection();
    const long netId = stores.netId();
    bool ok = true;
    if (gpLayerManager)
        for (const LayerInfo& layer : gpLayerManager->getLayersInfo())
            ok = ok && stores.layerStore().insertLayerInfo(layer, false).recorded();
    for (TGraphicsRectItem* item : qAsConst(scene->mlRectRegion))
        ok = ok && stores.pedestrianStore().insertRectArea(item->getDbData(), false).recorded();
    for (TGraphicsEllipseItem* item : qAsConst(scene->mlEllipseRegion))
        ok = ok && stores.pedestrianStore().insertEllipseArea(item->getDbData(), false).recorded();
    for (TGraphicsTriangleItem* item : qAsConst(scene->mlTriangleRegion))
        ok = ok && stores.pedestrianStore().insertTriangleArea(item->getDbData(), false).recorded();
    for (TGraphicsFanShapeItem* item : qAsConst(scene->mlFanShapeRegion))
        ok = ok && stores.pedestrianStore().insertFanShapeArea(item->getDbData(), false).recorded();
    for (TGraphicsPolygonItem* item : qAsConst(scene->mlPolygonRegion))
        ok = ok && stores.pedestrianStore().insertPolygonArea(item->getDbData(), false).recorded();
    for (TGraphicsSideWalkItem* item : qAsConst(scene->mlSideWalkRegion))
        ok = ok && stores.pedestrianStore().insertSideWalk(item->getDbData(), false).recorded();
    for (TGraphicsCrossWalkItem* item : qAsConst(scene->mlCrossWalkRegion))
        ok = ok && stores.pedestrianStore().insertCrossWalk(item->getDbData(), false).recorded();
    for (TGraphicsQueueRegionItem* item : qAsConst(scene->mlQueueRegion))
        ok = ok && stores.pedestrianStore().insertQueueRegion(item->getDbData(), false).recorded();
    for (TGraphicsTrafficLightItem* light : qAsConst(scene->mlCrossWalkTrafficLight)) {
        CrossWalkSignalLamp* lamp = light->lampRecord();
        if (!lamp)
            continue;
        lamp->pos = light->pos();
        if (TGraphicsCrossWalkItem* crossWalk = light->getCrossWalk())
            lamp->crossWalkId = crossWalk->IGraphicsRegionItem::getId();
        ok = ok && refuseUnallocated("crosswalk light", lamp->id) &&
             stores.signalStore().insertCrossWalkLamp(lamp, false).recorded();
    }
    for (TGraphicsPedestrianPathStartPoint* point : qAsConst(scene->mlPathStartPoint))
        ok = ok && stores.pedestrianStore().insertStartPoint(point->getDbData(), false).recorded();
    for (TGraphicsPedestrianDecisionPoint* point : qAsConst(scene->mlPedestrianDecisionPoint)) {
        const PedestrianPathStartPoint start = point->getDbData();
        ok = ok &&
             stores.pedestrianStore()
                 .insertDecisionPoint(PedestrianDecisionPoint(start.id, start.areaId, start.name, start.pos), false)
                 .recorded();
    }
    for (TGraphicsPedestrianPathEndPoint* point : qAsConst(scene->mlPathEndPoint))
        ok = ok && stores.pedestrianStore().insertEndPoint(point->getDbData(), false).recorded();
    return ok;
}

// Pedestrian types and compositions (the network's tables).
bool insertPedestrianTypes(PedestrianStore& store)
{
    bool ok = true;
    QList<long> typeCodes = ghPedestrianType.keys();
    std::sort(typeCodes.begin(), typeCodes.end());
    for (long code : qAsConst(typeCodes))
        ok = ok && refuseUnallocated("pedestrian type", code) &&
             store.insertType(ghPedestrianType.value(code), false).recorded();
    QList<long> compositionCodes = ghPedestrianComposition.keys();
    std::sort(compositionCodes.begin(), compositionCodes.end());
    for (long code : qAsConst(compositionCodes))
        ok = ok && refuseUnallocated("pedestrian composition", code) &&
             store.insertComposition(ghPedestrianComposition.value(code), false).recorded();
    return ok;
}

} // namespace

// The pedestrian model's middle points and paths (kept as stored without a model that took them
// at the read).
bool NetworkWriter::insertPedestrianModelRows(PedestrianStore& store)
{
    if (!mpHooks->holdsPedestrianModelRows())
        return true;
    const PedestrianModelRows rows = mpHooks->pedestrianModelRows();
    bool ok = true;
    for (const PedestrianPathMiddlePoint& point : rows.middlePoints)
        ok = ok && store.insertMiddlePoint(point, false).recorded();
    for (const PedestrianPathData& path : rows.paths)
        ok = ok && store.insertPath(path, false).recorded();
    return ok;
}

// The settings the pedestrian model holds for this network: start-point and decision-point
// configurations in key order, travel detectors and the model parameters. Without such a model
// the stored rows of the settings are kept instead (carriedTables).
bool NetworkWriter::insertPedestrianModelSettings(PedestrianStore& store)
{
    if (!mpHooks->holdsPedestrianModelRows())
        return true;
    const PedestrianModelRows rows = mpHooks->pedestrianModelRows();
    bool ok = true;
    for (auto it = rows.startPointConfigs.cbegin(); it != rows.startPointConfigs.cend(); ++it)
        ok = ok && store.insertStartPointConfig(it.value(), false).recorded();
    for (auto it = rows.decisionPointConfigs.cbegin(); it != rows.decisionPointConfigs.cend(); ++it)
        ok = ok && store.insertDecisionPointConfig(it.value(), false).recorded();
    for (PedestrianTravelDetector* detector : rows.travelDetectors)
        ok = ok && refuseUnallocated("pedestrian travel detector", detector->pedestrianTravelDetectorId) &&
             store.insertTravelDetector(detector, false).recorded();
    return ok && store.insertModelParam(rows.param, false).recorded();
}

bool NetworkWriter::writeElementSteps(NetworkStores& stores, bool ok)
{
    QSqlDatabase& db = stores.connection();
    const long netId = stores.netId();
    // A counted step: title, range 1..n, the counter after each item.
    auto counted = [this](const QString& title, int n) {
        setTitle(title);
        setRange(1, std::max(1, n));
        letPaint();
    };
    auto tick = [this](int i, int n) {
        setValue(i);
        setMessage(QStringLiteral("正在保存%0/%1").arg(i).arg(n));
        letPaint();
    };
    GraphicsScene* scene = gpScene;

    // Links, connector areas and connectors under one schema-probe hold: the writers' probes
    // and statements are made once for the whole network, not once per call (on a server each
    // is a round trip).
    {
        const DbSchemaProbe::Hold probes;

        // Links, many to a call: the writer sends each table's rows in multi-row statements.
        counted(QStringLiteral("保存路段......"), scene->mlGLink.size());
        const QList<GLink*>& links = scene->mlGLink;
        ok = writeInCalls(links.size(), ok, tick, [&](int from, int to) {
            return writeUpToFirstUnusable<Link>(
                from, to, [&](int i) { return links.at(i)->id() >= 0; }, [&](int i) { return links.at(i)->mpLink; },
                [&](QList<Link*>& records) { return stores.roadStore().insertLinks(records, false).recorded(); },
                [&](int i) { return refuseUnallocated("link", links.at(i)->id()); });
        });

        // Connector areas holding connectors, in one call (a network has about one per connector);
        // their members take the area's id either way.
        std::vector<std::unique_ptr<ConnectorArea>> madeRecords;
        QList<ConnectorArea*> areaRecords;
        areaRecords.reserve(scene->mlGConnectorArea.size());
        for (GConnectorArea* area : qAsConst(scene->mlGConnectorArea)) {
            if (area->gConnectors().isEmpty())
                continue;
            ConnectorArea* record = area->areaRecord();
            if (!record) {
                madeRecords.push_back(std::make_unique<ConnectorArea>());
                record = madeRecords.back().get();
                record->connAreaId = area->id();
            }
            areaRecords.append(record);
            for (GConnector* connector : area->gConnectors()) {
                connector->mpGConnectorArea = area;
                if (Connector* c = connector->connectorRecord()) {
                    c->connAreaId = record->connAreaId;
                    if (!record->mlMember.contains(c))
                        record->mlMember.append(c);
                }
            }
        }
        ok = ok && stores.roadStore().insertConnectorAreas(areaRecords, false).recorded();

        // Connectors.
        counted(QStringLiteral("保存连接段......"), scene->mlGConnector.size());
        const QList<GConnector*>& connectors = scene->mlGConnector;
        ok = writeInCalls(connectors.size(), ok, tick, [&](int from, int to) {
            // A connector without an id or without its record fails as its own write would.
            return writeUpToFirstUnusable<Connector>(
                from, to, [&](int i) { return connectors.at(i)->id() >= 0 && connectors.at(i)->connectorRecord(); },
                [&](int i) { return connectors.at(i)->connectorRecord(); },
                [&](QList<Connector*>& records) {
                    return stores.roadStore().insertConnectors(records, false).recorded();
                },
                [&](int i) { return refuseUnallocated("connector", connectors.at(i)->id()) && false; });
        });
    }

    // Decision points with the lane pairs their routings keep per connector.
    counted(QStringLiteral("保存决策点......"), scene->mlGDecisionPoint.size());
    for (int i = 0; i < scene->mlGDecisionPoint.size(); ++i) {
        GDecisionPoint* point = scene->mlGDecisionPoint.at(i);
        ok = ok && refuseUnallocated("decision point", point->id()) &&
             stores.demandStore().insertDecisionPoint(point->mpDecisionPoint, false).recorded();
        for (GRouting* routing : qAsConst(point->mlGRouting)) {
            for (const OneRouting& path : qAsConst(routing->mlOneRouting)) {
                for (int k = 1; k < path.mlLink.size(); ++k) {
                    GLink* from = path.mlLink.at(k - 1);
                    GLink* to = path.mlLink.at(k);
                    if (!from || !to)
                        continue;
                    for (GConnector* c : qAsConst(from->mlToGConnector)) {
                        if (c->toGLink() != to)
                            continue;
                        const long connId = c->id();
                        for (LCStruct* pair : routing->mhLCStruct.values(connId))
                            ok = ok && stores.demandStore()
                                           .insertRoutingLaneConnector(routing->mId, connId, pair->laneID1,
                                                                       pair->laneID2, false)
                                           .recorded();
                        break;
                    }
                }
            }
        }
        tick(i + 1, scene->mlGDecisionPoint.size());
    }

    // Guide arrows: only valid ones, counted as they are written.
    counted(QStringLiteral("保存导向箭头......"), scene->mlGGuideArrow.size());
    int arrows = 0;
    for (GGuideArrow* arrow : qAsConst(scene->mlGGuideArrow)) {
        if (!arrow->validate())
            continue;
        ok = ok && stores.roadStore().insertGuideArrow(arrow->guideArrow(), false).recorded();
        tick(++arrows, scene->mlGGuideArrow.size());
    }

    // Signal controllers, lamps and main lines.
    counted(QStringLiteral("保存信号机......"), scene->mlTrafficLight.size());
    for (int i = 0; i < scene->mlTrafficLight.size(); ++i) {
        SignalController* controller = scene->mlTrafficLight.at(i);
        ok = ok && refuseUnallocated("signal controller", controller->id()) &&
             stores.signalStore().insertController(controller, false).recorded();
        tick(i + 1, scene->mlTrafficLight.size());
    }
    counted(QStringLiteral("保存信号灯......"), scene->mlGSignalLamp.size());
    for (int i = 0; i < scene->mlGSignalLamp.size(); ++i) {
        GSignalLamp* lamp = scene->mlGSignalLamp.at(i);
        ok = ok && refuseUnallocated("signal lamp", lamp->id()) &&
             stores.signalStore().insertLamp(lamp->signalLamp(), false).recorded();
        tick(i + 1, scene->mlGSignalLamp.size());
    }
    counted(QStringLiteral("保存信控干线......"), scene->mlTrafficLightMainline.size());
    for (int i = 0; i < scene->mlTrafficLightMainline.size(); ++i) {
        ok = ok && stores.signalStore().insertMainline(scene->mlTrafficLightMainline.at(i), false).recorded();
        tick(i + 1, scene->mlTrafficLightMainline.size());
    }

    // Vehicle types and compositions, in id order: a hash's order differs from process to
    // process, and two saves of one network write the same rows.
    counted(QStringLiteral("保存车型......"), ghVehicleType.size());
    int n = 0;
    QList<long> ids = ghVehicleType.keys();
    std::sort(ids.begin(), ids.end());
    for (long id : qAsConst(ids)) {
        ok = ok && stores.vehicleTypeStore().insertType(ghVehicleType.value(id), false).recorded();
        tick(++n, ghVehicleType.size());
    }
    counted(QStringLiteral("保存车型组成......"), ghVehicleComposition.size());
    n = 0;
    ids = ghVehicleComposition.keys();
    std::sort(ids.begin(), ids.end());
    for (long id : qAsConst(ids)) {
        ok = ok && stores.vehicleTypeStore().insertComposition(ghVehicleComposition.value(id), false).recorded();
        tick(++n, ghVehicleComposition.size());
    }

    // Departure points.
    counted(QStringLiteral("保存发车点......"), scene->mlGDeparturePoint.size());
    for (int i = 0; i < scene->mlGDeparturePoint.size(); ++i) {
        GDeparturePoint* point = scene->mlGDeparturePoint.at(i);
        ok = ok && refuseUnallocated("departure point", point->id()) && point->mpDeparturePoint &&
             stores.demandStore().insertDeparturePoint(*point->mpDeparturePoint, false).recorded();
        tick(i + 1, scene->mlGDeparturePoint.size());
    }

    // Detectors, reduced-speed areas, bus stations and lines (no titles of their own).
    for (const DetectorKindFile& kind : detectorKindFiles())
        ok = ok && kind.save(stores.detectorStore(), *scene, &refuseUnallocated);
    for (GReduceSpeedArea* item : qAsConst(scene->mlGReduceSpeedArea))
        ok = ok && refuseUnallocated("reduced-speed area", item->id()) &&
             stores.zoneStore().insertReduceSpeedArea(item->record(), false).recorded();
    for (GBusStation* item : qAsConst(scene->mlGBusStation))
        ok = ok && refuseUnallocated("bus station", item->id()) &&
             stores.transitStore().insertStation(item->record(), false).recorded();
    for (GBusLine* item : qAsConst(scene->mlGBusLine))
        ok = ok && refuseUnallocated("bus line", item->id()) &&
             stores.transitStore().insertLine(item->record(), false).recorded();

    // Layers, pedestrian areas, crosswalk lights, path points and paths; types, compositions and the
    // pedestrian model's settings. Paths and settings without a model that took them at the read
    // are kept as stored (carriedTables).
    ok = ok && insertPedestrianItems(stores, scene);
    ok = ok && insertPedestrianModelRows(stores.pedestrianStore());
    ok = ok && insertPedestrianTypes(stores.pedestrianStore());
    ok = ok && insertPedestrianModelSettings(stores.pedestrianStore());

    // Plug-in and model items, then the future ones.
    for (CustomerGraphicsObject* item : qAsConst(scene->mlCustomerItem))
        ok = ok && item->insertRecord(db);
    for (CustomerGraphicsObject* item : qAsConst(scene->mlFutureCustomerItem))
        ok = ok && item->insertRecord(db);
    return ok;
}
