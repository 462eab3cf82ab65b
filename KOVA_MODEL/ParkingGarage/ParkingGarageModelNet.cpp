/*
 * Moves parking regions and decision points between the database, the stores and the scene.
 * Loading fills the record stores and then builds scene items from copies of the records, regions
 * before points, because a point keeps only the routes whose region is found. Removal takes an
 * object out of both scene and store and leaves its rows to the next save. Saving works from the
 * live items' records, not the loaded ones, and stops at the first step that fails.
 */
#include "ParkingGarageModelNet.h"

#include <spdlog/spdlog.h>

#include "GLane.h"
#include "GLink.h"
#include "GParkingDecisionPoint.h"
#include "GParkingRegion.h"
#include "GParkingStall.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "ModelTables.h"
#include "NetItemType.h"
#include "ParkingDecisionRecords.h"
#include "ParkingDecisionStore.h"
#include "ParkingGarageTables.h"
#include "ParkingRegionStore.h"
#include "ParkingTimeDisStore.h"
#include "RoadsideParkingGarage.h"

namespace {

void createParkingRegionItems()
{
    for (const ParkingRegion& stored : parkingRegionStore().loaded()) {
        auto* item = new GParkingRegion(std::make_unique<ParkingRegion>(stored));
        // Link and lane are asked of the finished item. It is in neither scene nor store yet, so
        // deleting it is enough to skip the region.
        if (!item->link() || !item->lane()) {
            spdlog::warn("parking region {} skipped: its link {} or lane {} is not in the network", stored.ID,
                         stored.linkID, stored.laneNumber);
            delete item;
            continue;
        }
        if (gpScene)
            gpScene->addCustomerItem(item);
        item->rebuildStallItems();
        roadsideParkingGarageStore().addRoadsideParkingGarage(item);
    }
}

void createParkingPointItems()
{
    for (const ParkingDecisionPoint& stored : parkingDecisionRecords().loaded()) {
        ParkingDecisionPoint record = stored;
        // Counts down so that removeAt shifts only routes already checked: with routes 0, 1 and 2,
        // dropping 1 moves 2 to place 1, and the loop goes on with 0. The log line comes before
        // the removal because r refers into the list.
        for (int i = record.routings.size() - 1; i >= 0; --i) {
            const auto& r = record.routings.at(i);
            if (roadsideParkingGarageStore().findRegionById(r->parkingGarageID))
                continue;
            spdlog::warn("parking route {} of decision point {} skipped: its region {} is gone", r->id, record.id,
                         r->parkingGarageID);
            record.routings.removeAt(i);
        }
        auto* item = new GParkingDecisionPoint(record);
        if (!item->glink()) {
            spdlog::warn("parking decision point {} skipped: its link {} is not in the network", stored.id,
                         stored.linkID);
            delete item;
            continue;
        }
        parkingDecisionStore().insertDecisionPoint(item);
        item->showRoutings(0);
        if (gpScene)
            gpScene->addCustomerItem(item);
    }
}

// The region's stalls and item leave the scene and its garage the store.
void dropParkingRegion(GParkingRegion* region)
{
    region->removeAllStall();
    // gpScene is used without a test because removeItemFromScene, from which both drop functions
    // are called, returns early when there is no scene.
    gpScene->removeCustomerItem(region, nullptr, false);
    roadsideParkingGarageStore().removeRoadsideParkingGarage(region);
}

void dropParkingPoint(GParkingDecisionPoint* point)
{
    gpScene->removeCustomerItem(point, nullptr, false);
    parkingDecisionStore().removeDecisionPoint(point);
}

} // namespace

ParkingGarageModelNet::~ParkingGarageModelNet()
{
    roadsideParkingGarageStore().clear();
    parkingDecisionStore().clear();
}

bool ParkingGarageModelNet::loadFrom(QSqlDatabase& db)
{
    // The items of an earlier load of the same scene go first.
    roadsideParkingGarageStore().clear();
    parkingDecisionStore().clear();
    removeSceneItemsOfTypes({GParkingRegion::Type, GParkingStall::Type, GParkingDecisionPoint::Type});
    parkingTimeDisStore().clear();
    parkingRegionStore().clear();
    parkingDecisionRecords().clear();
    // Tested after the clearing, so a database without these tables still ends with empty stores
    // and not with the objects of the network before it.
    if (!ModelTables::holdsModelTables(db))
        return false;
    bool ok = parkingRegionStore().load(db);
    createParkingRegionItems();
    // load stands before ok, so the points are read even when the regions failed, and the result
    // is still false.
    ok = parkingDecisionRecords().load(db) && ok;
    createParkingPointItems();
    return parkingTimeDisStore().load(db) && ok;
}

bool ParkingGarageModelNet::removeItemFromScene(QGraphicsItem* item)
{
    if (!item || !gpScene)
        return false;
    switch (item->type()) {
    case NetItemType::GParkingRegion: {
        auto* region = static_cast<GParkingRegion*>(item);
        dropParkingRegion(region);
        // identification() is read after the drop, so dropping must leave the item alive.
        recordRemovalUndo(tr("移除停车区域"), GParkingRegion::Type, region->identification());
        return true;
    }
    case NetItemType::GParkingDeciPoint: {
        auto* point = static_cast<GParkingDecisionPoint*>(item);
        dropParkingPoint(point);
        recordRemovalUndo(tr("移除停车决策点"), GParkingDecisionPoint::Type, point->identification());
        return true;
    }
    case NetItemType::GLinkType: {
        const long id = static_cast<GLink*>(item)->id();
        // While the id is still in the network the parking objects stay. Otherwise they go with
        // the link, without an undo entry of their own.
        if (linkStillInNetwork(id))
            return false;
        // values() returns a separate list, so dropParkingPoint may change the hash during the
        // loop.
        for (GParkingDecisionPoint* point : parkingDecisionStore().decisionPointItems.values())
            if (point->record()->linkID == id)
                dropParkingPoint(point);
        // Collected first, because dropParkingRegion takes garages out of the store that this loop
        // walks through.
        QList<GParkingRegion*> regions;
        for (const auto& g : roadsideParkingGarageStore().garages())
            if (g->region()->record()->linkID == id)
                regions.append(g->region());
        for (GParkingRegion* region : qAsConst(regions))
            dropParkingRegion(region);
        return true;
    }
    case NetItemType::GLaneType: {
        auto* lane = static_cast<GLane*>(item);
        GLink* link = lane->gLink();
        if (!link)
            return false;
        const int n = link->laneCount();
        QList<GParkingRegion*> regions;
        for (const auto& g : roadsideParkingGarageStore().garages()) {
            const ParkingRegion& r = *g->region()->record();
            // The limit comes from the lane count: with laneCount() 3, regions with laneNumber 2
            // or more go.
            if (r.linkID == link->id() && r.laneNumber >= n - 1)
                regions.append(g->region());
        }
        for (GParkingRegion* region : qAsConst(regions))
            dropParkingRegion(region);
        return !regions.isEmpty();
    }
    default:
        return false;
    }
}

bool ParkingGarageModelNet::writeTo(QSqlDatabase& db)
{
    return ModelTables::writeModelRows(db, QStringLiteral("parking model"), [&db] {
        const QList<GParkingDecisionPoint*> points = parkingDecisionStore().decisionPointItems.values();
        // The defaults made at the open get their ids now, and the windows that chose one follow.
        QMap<qint64, qint64> replaced;
        if (!parkingTimeDisStore().assignIds(replaced))
            return false;
        // Needs the finished map: if replaced holds 5 to 12, a param with 5 becomes 12, and one
        // with 8, not in the map, keeps 8. The references change the items' own records, so the
        // items carry the new ids after the save too.
        for (GParkingDecisionPoint* point : points)
            for (StaticPathTime& window : point->record()->staticPathTimes)
                for (ParkingParam& param : window.params)
                    param.parkingTimeDisId = replaced.value(param.parkingTimeDisId, param.parkingTimeDisId);
        bool ok = ParkingGarageTables::createTables(db) && parkingDecisionRecords().deletePending(db);
        // Routes refer to regions: they go before the regions are rewritten and come back after.
        for (GParkingDecisionPoint* point : points)
            ok = ok && parkingDecisionRecords().deleteRoutesAndWindows(db, point->record()->id);
        ok = ok && parkingRegionStore().deletePending(db);
        for (const auto& g : roadsideParkingGarageStore().garages())
            ok = ok && parkingRegionStore().save(db, *g->region()->record());
        for (GParkingDecisionPoint* point : points)
            ok = ok && parkingDecisionRecords().save(db, *point->record());
        // The windows saved above already name these distributions by their new ids, since
        // assignIds ran first.
        return ok && parkingTimeDisStore().save(db);
    });
}
