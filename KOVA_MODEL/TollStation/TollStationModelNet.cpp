/*
 * Loads the toll data of a network into the stores, the station and the scene, saves it again, and
 * removes toll objects when they or the network parts below them go. Loading runs from stored rows
 * to station lanes, then to lane items, then to decision points, and each stage relies on the one
 * before. Rows whose link or lane is not in the network are skipped with a warning. Removal
 * changes both the scene and the records, and saving reads the records, so the two must stay in
 * step.
 */
#include "TollStationModelNet.h"

#include <QGraphicsItem>

#include <algorithm>

#include <spdlog/spdlog.h>

#include "DBTools.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLink.h"
#include "GTollDecisionPoint.h"
#include "GTollLane.h"
#include "GTollPoint.h"
#include "GraphicsScene.h"
#include "ILane.h"
#include "ILink.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "NetInterface.h"
#include "NetItemType.h"
#include "TollDecisionRecords.h"
#include "TollDecisionStore.h"
#include "TollLaneStore.h"
#include "TollParkingTimeDisStore.h"
#include "TollStation.h"
#include "TollStationTables.h"

bool TollStationModelNet::loadData()
{
    return loadFrom(gDB);
}

bool TollStationModelNet::loadFrom(QSqlDatabase& db)
{
    // Everything is emptied before the tables are checked, so a database without usable toll
    // tables does not leave the previous network's data in place.
    tollParkingTimeDisStore().clear();
    tollLaneStore().clear();
    TollStations::clear();
    tollDecisionStore().clear();
    tollDecisionRecords().clear();
    if (!TollStationTables::holdsModelTables(db)) {
        spdlog::info("toll station model: no toll tables in a multi-network database");
        return false;
    }
    // The tables are made when the network is saved (writeTo): opening writes nothing.
    bool ok = tollParkingTimeDisStore().load(db);
    // The load stands left of && so that it runs even after an earlier failure; the result is
    // still false if any load failed.
    ok = tollLaneStore().load(db) && ok;
    addStoredLanesToStation();
    // Must come before the decision points are registered: it clears old decision point items from
    // the scene and would take the new ones too. The lanes must already be in the station, since
    // the items are made from them.
    createTollLaneItems();
    ok = tollDecisionRecords().load(db) && ok;
    registerStoredDecisionPoints();
    return ok;
}

void TollStationModelNet::addStoredLanesToStation()
{
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    for (const TollLane& stored : tollLaneStore().storedLanes()) {
        // A lane that is not on a link is taken unchecked. For one on a link both the link and the
        // lane in it must exist, so without a network interface all of these are skipped.
        if (stored.isOnLink) {
            ILink* link = net ? net->findLink(stored.roadID) : nullptr;
            bool laneFound = false;
            for (ILane* lane : link ? link->lanes() : QList<ILane*>())
                laneFound = laneFound || lane->id() == stored.laneID;
            if (!laneFound) {
                spdlog::warn("toll lane {} skipped: its link {} or lane {} is not in the network", stored.ID,
                             stored.roadID, stored.laneID);
                continue;
            }
        }
        TollStations::addTollLane(QSharedPointer<TollLane>::create(stored));
    }
}

void TollStationModelNet::registerStoredDecisionPoints()
{
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    for (const TollDecisionPoint& stored : tollDecisionRecords().records()) {
        if (!net || !net->findLink(stored.linkID)) {
            spdlog::warn("toll decision point {} skipped: its link {} is not in the network", stored.id, stored.linkID);
            continue;
        }
        // Works on a copy, so dropping routes below leaves the list in the stored record as it was
        // read.
        auto point = std::make_shared<TollDecisionPoint>(stored);
        // Routes to toll lanes that did not load are dropped with the lanes.
        point->routings.erase(std::remove_if(point->routings.begin(), point->routings.end(),
                                             [&](const std::shared_ptr<TollRouting>& r) {
                                                 // Asks the station, which is why its lanes have to
                                                 // be loaded first.
                                                 if (TollStations::findTollLane(r->tollLaneID))
                                                     return false;
                                                 spdlog::warn("toll route {} of decision point {} skipped: its toll "
                                                              "lane {} is gone",
                                                              r->id, stored.id, r->tollLaneID);
                                                 return true;
                                             }),
                              point->routings.end());
        // Registered even without a scene, so loading and saving work when there is nothing to
        // draw on.
        TollDecisionPoints::registerPoint(point);
        if (gpScene)
            gpScene->addCustomerItem(new GTollDecisionPoint(point));
    }
}

void TollStationModelNet::createTollLaneItems()
{
    if (!gpScene)
        return;
    // Items of an earlier load of the same scene go first.
    removeSceneItemsOfTypes({GTollLane::Type, GTollPoint::Type, GTollDecisionPoint::Type});
    for (const QSharedPointer<TollLane>& lane : TollStations::allTollLanes()) {
        auto* laneItem = new GTollLane(lane);
        gpScene->addCustomerItem(laneItem);
        // The lane item comes first because each point item is built on it; attaching lets the
        // lane item find its points again when they are removed.
        for (const QSharedPointer<TollPoint>& point : qAsConst(lane->tollPoints)) {
            auto* pointItem = new GTollPoint(laneItem, point);
            gpScene->addCustomerItem(pointItem);
            laneItem->attachPointItem(pointItem);
        }
    }
}

namespace {

QList<GTollLane*> tollLaneItems()
{
    QList<GTollLane*> lanes;
    if (gpScene)
        for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem))
            if (item->type() == GTollLane::Type)
                lanes.append(static_cast<GTollLane*>(item));
    return lanes;
}

// Removes the toll lanes the predicate picks from the station, with their items (when the scene
// still lists them) and no undo entry.
template <typename Pick> void dropTollLanes(Pick pick)
{
    const QList<GTollLane*> items = tollLaneItems();
    // The list is a copy, so removing lanes from the station inside the loop is allowed, and the
    // copy keeps each record alive until the end.
    for (const QSharedPointer<TollLane>& lane : TollStations::allTollLanes()) {
        if (!pick(*lane))
            continue;
        for (GTollLane* item : items) {
            if (item->record() != lane)
                continue;
            // The points go before their lane item. A lane without an item skips this and still
            // leaves the station below.
            item->removeAllPoint();
            gpScene->removeCustomerItem(item, nullptr, true);
        }
        TollStations::removeTollLane(lane);
    }
}

} // namespace

// Returns true only when a toll lane, toll point or decision point was removed here. For links,
// lanes and connectors the result is false even when toll data was dropped with them, and no undo
// entry is recorded here for that data.
bool TollStationModelNet::removeItemFromScene(QGraphicsItem* item)
{
    if (!item || !gpScene)
        return false;
    switch (item->type()) {
    case NetItemType::GTollLane: {
        auto* lane = static_cast<GTollLane*>(item);
        lane->removeAllPoint();
        gpScene->removeCustomerItem(lane, nullptr, false);
        TollStations::removeTollLane(lane->record());
        recordRemovalUndo(tr("移除收费车道"), GTollLane::Type, lane->identification());
        return true;
    }
    case NetItemType::GTollPoint: {
        auto* point = static_cast<GTollPoint*>(item);
        GTollLane* lane = point->tollLaneItem();
        // A point without a lane item, or one its lane does not give up, stays in the scene and
        // makes no undo entry.
        if (!lane || !lane->delGtollPoint(point))
            return false;
        gpScene->removeCustomerItem(point, nullptr, true);
        recordRemovalUndo(tr("移除收费点"), GTollPoint::Type, point->identification());
        return true;
    }
    case NetItemType::GTollDeciPoint: {
        auto* point = static_cast<GTollDecisionPoint*>(item);
        gpScene->removeCustomerItem(point, nullptr, true);
        TollDecisionPoints::unregisterPoint(point->record()->id);
        recordRemovalUndo(tr("移除收费决策点"), GTollDecisionPoint::Type, point->identification());
        return true;
    }
    case NetItemType::GLinkType: {
        const long id = static_cast<GLink*>(item)->id();
        // While the network still has the link, its toll data must stay, so only the item is going
        // and nothing is dropped.
        if (linkStillInNetwork(id))
            return false;
        // The ids are gathered first, so that unregistering cannot disturb the walk over the
        // points. They are used again below to find the matching scene items.
        QList<qint64> points;
        for (const auto& point : qAsConst(tollDecisionStore().points))
            if (point->linkID == id)
                points.append(point->id);
        for (qint64 point : qAsConst(points))
            TollDecisionPoints::unregisterPoint(point);
        // Walks a copy, since removing an item changes the scene's own list.
        for (CustomerGraphicsObject* other : QList<CustomerGraphicsObject*>(gpScene->mlCustomerItem))
            if (other->type() == GTollDecisionPoint::Type && points.contains(other->identification()))
                gpScene->removeCustomerItem(other, nullptr, true);
        dropTollLanes([id](const TollLane& lane) { return lane.isOnLink && lane.roadID == id; });
        // Dropping the lanes above took the routes leading to them; this takes the routes that
        // merely pass over the link to toll lanes elsewhere. The second argument is for a
        // connector, and 0 means none is given.
        tollDecisionStore().removeRoutingsThrough(id, 0);
        return false;
    }
    case NetItemType::GLaneType: {
        const long laneId = static_cast<GLane*>(item)->id();
        // isOnLink is tested too, so that a toll lane not on a link is not dropped because its
        // laneID happens to be equal.
        dropTollLanes([laneId](const TollLane& lane) { return lane.isOnLink && lane.laneID == laneId; });
        return false;
    }
    case NetItemType::GConnectorType: {
        NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
        const long id = static_cast<GConnector*>(item)->id();
        // As with links, routes are dropped only once the network no longer has the connector.
        if (net && net->findConnector(id))
            return false;
        tollDecisionStore().removeRoutingsThrough(0, id);
        return false;
    }
    default:
        return false;
    }
}

bool TollStationModelNet::writeTo(QSqlDatabase& db)
{
    return TollStationTables::writeModelRows(db, QStringLiteral("toll station model"), [&db] {
        // Unlike in loading, ok stands on the left, so the first failure stops all later writes.
        // The tables come first because the steps after them need them.
        bool ok = TollStationTables::createTables(db);
        ok = ok && tollParkingTimeDisStore().save(db);
        // Removed decision points before removed toll lanes: their routes refer to the lanes.
        ok = ok && tollDecisionRecords().deletePending(db);
        ok = ok && tollLaneStore().flushDeletes(db);
        // The station's toll lanes with their points and the registered decision points (their
        // scene items will write them).
        for (const QSharedPointer<TollLane>& lane : TollStations::allTollLanes())
            ok = ok && tollLaneStore().save(db, *lane);
        // Saves what is registered now, not what was read: a decision point skipped while loading
        // is not written again here.
        for (const auto& point : qAsConst(tollDecisionStore().points))
            ok = ok && tollDecisionRecords().save(db, *point);
        return ok;
    });
}
