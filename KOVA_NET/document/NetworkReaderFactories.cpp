// The item factories of the network reader and its creation passes.
#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QLabel>
#include <QProgressBar>
#include <QThread>

#include "AccidentZone.h"
#include "BusLine.h"
#include "BusStation.h"
#include "Connector.h"
#include "ConnectorLineBatch.h"
#include "CreateGItemThread.h"
#include "DBTools.h"
#include "DecisionPoint.h"
#include "DemandStore.h"
#include "DeparturePoint.h"
#include "DetectorStore.h"
#include "GAccidentZone.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GReconstruction.h"
#include "GReduceSpeedArea.h"
#include "GRoadWorkZone.h"
#include "GRouting.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "GuideArrow.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "LCStruct.h"
#include "LayerDbInfo.h"
#include "LayerManager.h"
#include "LayerStore.h"
#include "LimitedZone.h"
#include "Link.h"
#include "LinkLineBatch.h"
#include "MyLogger.h"
#include "Net.h"
#include "NetworkReader.h"
#include "PedestrianComposition.h"
#include "PedestrianStore.h"
#include "PedestrianType.h"
#include "Reconstruction.h"
#include "ReduceSpeedArea.h"
#include "RoadStore.h"
#include "RoadWorkZone.h"
#include "Routing.h"
#include "TransitStore.h"
#include "VehicleComposition.h"
#include "VehicleDetector.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"
#include "ZoneGeometry.h"
#include "ZoneStore.h"

namespace {

template <typename Item> void listAndAdd(QList<Item*>& list, Item* item, bool addToScene)
{
    list.append(item);
    if (addToScene)
        gpScene->addItem(item);
}

// True when the link with id `from` has a connector to the link with id `to`.
bool linksJoined(long from, long to)
{
    GLink* link = gpScene->findGLinkByLinkID(from);
    if (!link)
        return false;
    for (GConnector* c : qAsConst(link->mlToGConnector))
        if (c->connectorRecord() && c->connectorRecord()->mpToLink && c->connectorRecord()->mpToLink->linkID == to)
            return true;
    return false;
}

// A routing all of whose consecutive link pairs are joined by connectors.
bool routingWhole(const Routing* routing)
{
    for (const QList<Link*>& sequence : routing->mllLink)
        for (int i = 1; i < sequence.size(); ++i) {
            const long a = sequence.at(i - 1) ? sequence.at(i - 1)->linkID : 0;
            const long b = sequence.at(i) ? sequence.at(i)->linkID : 0;
            if (a != b && (!gpScene->findGLinkByLinkID(b) || !linksJoined(a, b)))
                return false;
        }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation passes
// ---------------------------------------------------------------------------------------------

void NetworkReader::createThreadForCreateItems(int count)
{
    for (int i = 0; i < count; ++i)
        mlCreateThread.append(new CreateGItemThread());
}

void NetworkReader::createThreadForCreateItems(int chunkSize, int total)
{
    createThreadForCreateItems((total - 1) / std::max(1, chunkSize) + 1);
}

QList<QGraphicsItem*> NetworkReader::waitForThreadsQuit(int total)
{
    // Each worker's thread ends its event loop when the worker's batch is done: the wait
    // returns at that signal (no polling interval), worker by worker in chunk order, and the
    // count shows the items of the workers done so far.
    QList<QGraphicsItem*> items;
    // A worker's creation may reach a plug-in's script, whose lock this thread may hold.
    KovaDialogService::GuiWaitGuard waiting;
    for (CreateGItemThread* worker : qAsConst(mlCreateThread)) {
        worker->mpThread->wait();
        items.append(worker->mlItem);
        showCount(int(items.size()), total);
    }
    return items;
}

void NetworkReader::releaseThreadForCreateItems()
{
    while (!mlCreateThread.isEmpty()) {
        CreateGItemThread* worker = mlCreateThread.takeFirst();
        disconnect(worker, nullptr, nullptr, nullptr);
        disconnect(this, nullptr, worker, nullptr);
        delete worker;
    }
}

void NetworkReader::disConnectForThreads()
{
    for (CreateGItemThread* worker : qAsConst(mlCreateThread)) {
        disconnect(worker, nullptr, nullptr, nullptr);
        disconnect(this, nullptr, worker, nullptr);
    }
}

void NetworkReader::createItemsByThread(QSqlDatabase& db, int type, int chunkSize, QList<long> ids)
{
    const int n = (int(ids.size()) - 1) / std::max(1, chunkSize) + 1;
    createThreadForCreateItems(n);
    QElapsedTimer timer;
    timer.start();
    // Every worker reads through db, the load's one connection, inside the load's network read:
    // the workers run one after another on this thread, and a clone per worker would be a
    // connection of its own to open, to bring into the read's moment and to warm up again for
    // each 200 records (on a server that made the open many times slower than the layer's read).
    for (int i = 0; i < n; ++i) {
        const QList<long> chunk = ids.mid(i * chunkSize, chunkSize);
        if (chunk.isEmpty())
            continue;
        CreateGItemThread* worker = mlCreateThread.at(i);
        worker->init(this, &db, mNetId, type, chunk, true);
        worker->mpThread->start(QThread::InheritPriority);
        connect(this, &NetworkReader::forThreadCreateGItems, worker, &CreateGItemThread::runs);
    }
    emit forThreadCreateGItems();
    waitForThreadsQuit(int(ids.size()));
    // An information line of the log folder's daily file: the time each kind's pass took.
    MyLogger().info(QStringLiteral("create type: %1, elapsed: %2.").arg(type).arg(timer.elapsed()));
    releaseThreadForCreateItems();
}

// ---------------------------------------------------------------------------------------------
// IRoadNetLoader
// ---------------------------------------------------------------------------------------------

GLink* NetworkReader::createGLink(QSqlDatabase& db, long netId, long id, bool addToScene)
{
    // Every link of the load enters the id cache when made: a miss there is final (no search
    // of the whole link list for each new link).
    if (GLink* held = gpScene->cachedGLink(id))
        return held;
    Link* record = timedRead([&] { return readLink(db, netId, id); });
    if (!record)
        return nullptr;
    // In the link pass the lanes' lines are computed for all links at once when the pass ends
    // (LinkLineBatch); elsewhere each link is made whole.
    auto* item = new GLink(record, mpLinkLines.get());
    gpScene->cacheGLink(item);
    listAndAdd(gpScene->mlGLink, item, addToScene);
    return item;
}

GGuideArrow* NetworkReader::createGGuideArrow(QSqlDatabase& db, long netId, long id, bool addToScene)
{
    GuideArrow* record = timedRead([&] { return stores(db, netId).roadStore().guideArrow(id).recorded(); });
    if (!record)
        return nullptr;
    GLane* lane = gpScene->findGLaneByLaneID(record->laneID);
    if (!lane) {
        delete record;
        return nullptr;
    }
    auto* item = new GGuideArrow(record, lane);
    listAndAdd(gpScene->mlGGuideArrow, item, addToScene);
    return item;
}

GConnector* NetworkReader::createGConnector(QSqlDatabase& db, long netId, long id, bool addToScene)
{
    if (GConnector* held = gpScene->cachedGConnector(id))
        return held;
    Connector* record = timedRead([&] { return readConnector(db, netId, id); });
    if (!record)
        return nullptr;
    GLink* from = record->mpFromLink ? gpScene->findGLinkByLinkID(record->mpFromLink->linkID) : nullptr;
    GLink* to = record->mpToLink ? gpScene->findGLinkByLinkID(record->mpToLink->linkID) : nullptr;
    if (!from || !to)
        return nullptr; // the record stays in gNet's connector table, which owns it
    // In the connector pass the connectors' own lines and the lane connectors' lines are
    // computed for all connectors at once when the pass ends (ConnectorLineBatch); elsewhere
    // each connector is made whole.
    auto* item = new GConnector(record, from, to, !mpConnectorLines);
    item->buildGLaneConnectors(!mpConnectorLines);
    if (!from->mlToGConnector.contains(item))
        from->mlToGConnector.append(item);
    if (!to->mlFromGConnector.contains(item))
        to->mlFromGConnector.append(item);
    if (mpConnectorLines)
        mpConnectorLines->add(item);
    else
        item->adjustAfterBuild();
    gpScene->cacheGConnector(item);
    listAndAdd(gpScene->mlGConnector, item, addToScene);
    return item;
}

GDecisionPoint* NetworkReader::createGDecisionPoint(QSqlDatabase& db, long netId, long id, bool addToScene)
{
    DecisionPoint* record = timedRead([&] { return stores(db, netId).demandStore().decisionPoint(id).recorded(); });
    if (!record)
        return nullptr;
    // Routings whose links are no longer joined are dropped before the item is made.
    for (int i = record->mlRouting.size() - 1; i >= 0; --i)
        if (record->mlRouting.at(i) && !routingWhole(record->mlRouting.at(i)))
            delete record->mlRouting.takeAt(i);
    auto* item = new GDecisionPoint(record);
    if (!item->mpDecisionPoint) {
        delete item;
        return nullptr;
    }
    // The staged lane pairs of each routing go into its item, per connector of its paths.
    for (GRouting* routing : qAsConst(item->mlGRouting)) {
        for (const OneRouting& path : qAsConst(routing->mlOneRouting)) {
            for (int i = 1; i < path.mlLink.size(); ++i) {
                GLink* link = path.mlLink.at(i - 1);
                GLink* next = path.mlLink.at(i);
                if (!link || !next)
                    continue;
                GConnector* connector = nullptr;
                for (GConnector* c : qAsConst(link->mlToGConnector))
                    if (c->connectorRecord() && c->connectorRecord()->mpToLink == next->mpLink) {
                        connector = c;
                        break;
                    }
                if (!connector)
                    continue;
                const long connId = connector->connectorRecord()->connID;
                // Taken out of the stage: the routing item owns them from here on.
                const QList<LCStruct*> staged =
                    stores(db, netId).demandStore().takeStagedLanePairs(routing->mId, connId);
                for (LCStruct* pair : staged)
                    routing->mhLCStruct.insertUnique(connId, pair);
            }
        }
    }
    listAndAdd(gpScene->mlGDecisionPoint, item, addToScene);
    return item;
}

GDeparturePoint* NetworkReader::createGDeparturePoint(QSqlDatabase& db, long netId, long id, bool addToScene)
{
    DeparturePoint* record =
        timedRead([&] { return stores(db, netId).demandStore().departurePoint(ghVehicleComposition, id).recorded(); });
    if (!record)
        return nullptr;
    GLink* link = record->mpLink ? gpScene->findGLinkByLinkID(record->mpLink->linkID) : nullptr;
    if (!link) {
        delete record;
        return nullptr;
    }
    auto* item = new GDeparturePoint(link, record);
    listAndAdd(gpScene->mlGDeparturePoint, item, addToScene);
    return item;
}

GVehicleDrivInfoCollector* NetworkReader::createGVehicleDrivInfoCollecter(QSqlDatabase& db, long netId, long id,
                                                                          bool addToScene)
{
    const VehicleDrivInfoCollector read =
        timedRead([&] { return stores(db, netId).detectorStore().collector(id).recorded(); });
    if (read.collecterID != id)
        return nullptr;
    if (read.isOnLink()) {
        GLink* link = gpScene->findGLinkByLinkID(read.roadID);
        if (!link || read.laneNumber < 1 || read.laneNumber > link->laneCount())
            return nullptr;
    } else if (!gpScene->findGConnectorByConnID(read.roadID)) {
        return nullptr;
    }
    auto* item = new GVehicleDrivInfoCollector(new VehicleDrivInfoCollector(read));
    if (!read.isOnLink() && !item->gLaneConnector()) {
        delete item; // no lane connector between the two lane numbers
        return nullptr;
    }
    listAndAdd(gpScene->mlGVehicleDrivInfoCollector, item, addToScene);
    item->adjust();
    return item;
}

GVehicleQueueCounter* NetworkReader::createGVehicleQueueCounter(QSqlDatabase& db, long netId, long id, bool addToScene)
{
    VehicleQueueCounter* record =
        timedRead([&] { return stores(db, netId).detectorStore().queueCounter(id).recorded(); });
    bool ok = record && record->queueCounterID == id;
    if (ok) {
        if (GLink* link = gpScene->findGLinkByLinkID(record->roadID)) {
            ok = record->laneNumber > 0 && record->laneNumber <= link->laneCount();
        } else if (GConnector* connector = gpScene->findGConnectorByConnID(record->roadID)) {
            ok = record->laneNumber > 0 && record->laneNumber <= connector->fromGLink()->laneCount() &&
                 record->toLaneNumber > 0 && record->toLaneNumber <= connector->toGLink()->laneCount();
        } else {
            ok = false;
        }
    }
    if (!ok) {
        delete record;
        return nullptr;
    }
    auto* item = new GVehicleQueueCounter(record);
    item->adjust();
    listAndAdd(gpScene->mlGVehicleQueueCounter, item, addToScene);
    return item;
}

GVehicleTravelDetector* NetworkReader::createGVehicleTravelDetector(QSqlDatabase& db, long netId, long id,
                                                                    bool addToScene)
{
    for (GVehicleTravelDetector* held : gpScene->findGVehicleTravelDetectorById(id))
        if (held->isStartDetector())
            return held;
    VehicleTravelDetector* record =
        timedRead([&] { return stores(db, netId).detectorStore().travelDetector(id).recorded(); });
    if (!record)
        return nullptr;
    auto* start = new GVehicleTravelDetector(record, true);
    auto* end = new GVehicleTravelDetector(record, false);
    GVehicleTravelDetector::pair(start, end);
    if (!start->section() || !end->section()) {
        delete end;
        delete start;
        return nullptr;
    }
    gpScene->mlGVehicleTravelDetector.append(start);
    if (addToScene)
        gpScene->addItem(start);
    start->adjust();
    gpScene->mlGVehicleTravelDetector.append(end);
    if (addToScene)
        gpScene->addItem(end);
    end->adjust();
    return start;
}

GReduceSpeedArea* NetworkReader::createGReduceSpeedArea(QSqlDatabase& db, long netId, long id, bool)
{
    ReduceSpeedArea* record = timedRead([&] { return stores(db, netId).zoneStore().reduceSpeedArea(id).recorded(); });
    if (!record)
        return nullptr;
    auto* item = new GReduceSpeedArea(record);
    if (item->laneObject()) {
        gpScene->mlGReduceSpeedArea.append(item);
        gpScene->addItem(item);
    } else {
        item->setParentItem(nullptr);
        gpScene->mlRemovedGReduceSpeedArea.append(item);
    }
    return nullptr; // placed here: a worker neither keeps nor adds it again
}

GBusStation* NetworkReader::createGBusStation(QSqlDatabase& db, long netId, long id, bool addToScene)
{
    BusStation* record = timedRead([&] { return stores(db, netId).transitStore().station(id).recorded(); });
    if (!record)
        return nullptr;
    auto* item = new GBusStation(record);
    if (!item->gLink()) {
        delete item;
        return nullptr;
    }
    listAndAdd(gpScene->mlGBusStation, item, addToScene);
    return item;
}

GBusLine* NetworkReader::createGBusLine(QSqlDatabase& db, long netId, long id, bool addToScene)
{
    BusLine* record = timedRead([&] { return stores(db, netId).transitStore().line(id).recorded(); });
    if (!record)
        return nullptr;
    auto* item = new GBusLine(record);
    listAndAdd(gpScene->mlGBusLine, item, addToScene);
    return item;
}

// ---------------------------------------------------------------------------------------------
// Factories made one by one
// ---------------------------------------------------------------------------------------------

void NetworkReader::createGVehicleDetector(QSqlDatabase& db, long netId, long id)
{
    VehicleDetector* record =
        timedRead([&] { return stores(db, netId).detectorStore().vehicleDetector(id).recorded(); });
    if (!record)
        return;
    if (record->roadType == QLatin1String("L")) {
        GLink* link = gpScene->findGLinkByLinkID(record->roadId);
        if (!link || record->laneNumber < 1 || record->laneNumber > link->laneCount()) {
            delete record;
            return;
        }
    }
    auto* item = new GVehicleDetector(record);
    gpScene->mlGVehicleDetector.append(item);
    gpScene->addItem(item);
    item->adjust();
}

void NetworkReader::createGRoadWorkZone(QSqlDatabase&, long, long id)
{
    RoadWorkZone* record = timedRead([&] { return stores(gDB, gNet.id()).zoneStore().roadWorkZone(id).recorded(); });
    if (!record)
        return;
    if (record->lanes.isEmpty()) {
        delete record;
        return;
    }
    // Stored control lengths stay as they are.
    auto* zone = new GRoadWorkZone(record, false);
    if (!zone->road() || zone->baseGeometry().isEmpty()) {
        delete zone;
        return;
    }
    if (record->duration > 0)
        zone->setOpacity(0.5);
    gpScene->addCustomerItem(zone);
}

void NetworkReader::createGAccidentZone(QSqlDatabase& db, long netId, long id)
{
    AccidentZone* record = timedRead([&] { return stores(db, netId).zoneStore().accidentZone(id).recorded(); });
    if (!record)
        return;
    auto* zone = new GAccidentZone(record);
    if (!ZoneGeometry::asLink(zone->road()) || record->lanes.isEmpty()) {
        delete zone;
        return;
    }
    if (record->mDuration > 0)
        zone->setOpacity(0.5);
    gpScene->addCustomerItem(zone);
}

void NetworkReader::createGLimitedZone(QSqlDatabase& db, long netId, long id)
{
    LimitedZone* record = timedRead([&] { return stores(db, netId).zoneStore().limitedZone(id).recorded(); });
    if (!record)
        return;
    auto* zone = new GLimitedZone(record);
    if (!zone->road() || record->lanes.isEmpty()) {
        delete zone;
        return;
    }
    gpScene->addCustomerItem(zone);
}

void NetworkReader::createGReconstruction(QSqlDatabase&, long, long id)
{
    Reconstruction* record =
        timedRead([&] { return stores(gDB, gNet.id()).zoneStore().reconstruction(id).recorded(); });
    if (!record)
        return;
    if (record->passagewayLanePoints.isEmpty()) {
        delete record;
        return;
    }
    // Its road-work and limited zones are loaded before it; the lanes are borrowed at once
    // (a save stores the links without the borrowing).
    auto* reconstruction = new GReconstruction(record, false);
    if (!reconstruction->road() || record->passagewayLanePoints.isEmpty() || reconstruction->baseGeometry().isEmpty()) {
        delete reconstruction;
        return;
    }
    gpScene->addCustomerItem(reconstruction);
}

void NetworkReader::createPedestrianType(QSqlDatabase& db, long netId, long id)
{
    if (PedestrianType* record = stores(db, netId).pedestrianStore().type(id).recorded()) {
        ghPedestrianType.insert(id, *record);
        delete record;
    }
}

void NetworkReader::createPedestrianComposition(QSqlDatabase& db, long netId, long id)
{
    if (PedestrianComposition* record = stores(db, netId).pedestrianStore().composition(id).recorded()) {
        ghPedestrianComposition.insert(id, *record);
        delete record;
    }
}

void NetworkReader::createLayerInfo(QSqlDatabase& db, long netId, long id)
{
    if (LayerDbInfo* record = stores(db, netId).layerStore().selectLayerConfigInfo(id).recorded()) {
        if (gpLayerManager)
            gpLayerManager->updateLayerInfo(id, *record);
        delete record;
    }
}
