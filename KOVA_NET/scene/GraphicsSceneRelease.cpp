// The end of the network's items: everything the scene holds (live and removed) is deleted
// when a network is closed or opened or the application shuts down; the undo history goes
// with it. GUI thread, outside a run; no lock is taken.
#include "GraphicsScene.h"
#include "IGraphicsRegionItem.h"

#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QPixmap>
#include <QSet>

#include <algorithm>
#include <utility>

#include "Connector.h"
#include "ConnectorArea.h"
#include "CustomerGraphicsObject.h"
#include "GBackgroundMap.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRoadWorkZone.h"
#include "GRouting.h"
#include "GraphicsView.h"
#include "LaneConnector.h"
#include "NetItemType.h"
#include "OneOper.h"
#include "RoadWorkZone.h"

namespace {

// Every live item goes to the removal list (once), off its parent item; the live list ends
// empty. With `emptyFirst` the live list is emptied before the first item leaves its parent.
template <typename Item> void parkAll(QList<Item*>& live, QList<Item*>& removed, bool emptyFirst = false)
{
    const QList<Item*> items = live;
    if (emptyFirst)
        live.clear();
    QSet<Item*> parked(removed.cbegin(), removed.cend());
    for (Item* item : items) {
        if (!item)
            continue;
        item->setParentItem(nullptr);
        if (!parked.contains(item)) {
            parked.insert(item);
            removed.append(item);
        }
    }
    live.clear();
}

// The entries of the list, each once, in list order; null entries are dropped.
template <typename Item> QList<Item*> eachOnce(const QList<Item*>& list)
{
    QList<Item*> once;
    QSet<Item*> seen;
    for (Item* item : list)
        if (item && !seen.contains(item)) {
            seen.insert(item);
            once.append(item);
        }
    return once;
}

// Deletes each item of the list once (every occurrence leaves the list first); null entries
// are skipped. `before` runs on each item just before it is deleted. Items go in list order,
// so the one deleted is the list's first while no entry repeats: it leaves the list at once
// instead of by a search through the whole list (thousands of links otherwise take seconds).
template <typename Item, typename Before, typename Delete>
void deleteEach(QList<Item*>& list, Before before, Delete remove)
{
    const QList<Item*> copy = list;
    const bool repeats = QSet<Item*>(copy.cbegin(), copy.cend()).size() != copy.size();
    for (Item* item : copy) {
        int removed = 0;
        if (!repeats && !list.isEmpty() && list.first() == item) {
            list.removeFirst();
            removed = 1;
        } else {
            removed = list.removeAll(item);
        }
        if (removed == 0 || !item)
            continue;
        before(item);
        remove(item);
    }
    list.clear();
}

template <typename Item, typename Before> void deleteEach(QList<Item*>& list, Before before)
{
    deleteEach(list, before, [](Item* item) { delete item; });
}

template <typename Item> void deleteEach(QList<Item*>& list)
{
    deleteEach(list, [](Item*) {});
}

} // namespace

void GraphicsScene::releaseItems()
{
    // Lanes and lane connectors removed earlier were taken out of their links' and connectors'
    // lists (or left with a removed connector): they are deleted here one by one. The live ones
    // belong to their links and connectors and go with them; their entries in the live lists
    // are registrations only and are not touched (an item built outside the scene's lists may
    // have registered and gone already).
    const QList<GLane*> removedLanes = mlRemovedGLane;
    mIdIndex.forgetAll();
    const QList<GLaneConnector*> removedLaneConnectors = mlRemovedGLaneConnector;

    // Phase 1: the live items join the removed ones.
    for (CustomerGraphicsObject* item : qAsConst(mlCustomerItem))
        if (item)
            item->setParentItem(nullptr);
    for (CustomerGraphicsObject* item : qAsConst(mlCustomerItem))
        if (item && !mlRemovedCustomerItem.contains(item))
            mlRemovedCustomerItem.append(item);
    mlCustomerItem.clear();
    // Bus lines and stations, reduced-speed areas, detectors and signal lamps are deleted from
    // both their lists at the start of phase 3.
    parkAll(mlGRouting, mlRemovedGRouting);
    parkAll(mlGDecisionPoint, mlRemovedGDecisionPoint);
    parkAll(mlGDeparturePoint, mlRemovedGDeparturePoint);
    parkAll(mlGGuideArrow, mlRemovedGGuideArrow);
    // An area hands the lane connectors it adopted back before it is parked, so that the
    // connector areas may be deleted before the lane connectors.
    parkAll(mlGConnectorArea, mlRemovedGConnectorArea, true);
    mlGLaneConnector.clear();
    parkAll(mlGConnector, mlRemovedGConnector);
    {
        std::unique_lock<std::shared_mutex> lock(mIdCacheLock);
        mhGConnector.clear();
    }
    mlGLane.clear();
    parkAll(mlGLink, mlRemovedGLink);
    {
        std::unique_lock<std::shared_mutex> lock(mIdCacheLock);
        mhGLink.clear();
    }

    // Phase 2: the pictures of the main view's scene.
    if (gpView && mpScene) {
        if (mpBackgroundMap)
            mpBackgroundMap->setPixmap(QPixmap());
        if (mpItemGroup) {
            const QList<QGraphicsItem*> children = mpItemGroup->childItems();
            for (QGraphicsItem* child : children) {
                child->setParentItem(nullptr);
                delete child;
            }
        }
    }

    // Phase 3: deletion, what stands on an item before the item.
    // Bus lines, bus stations, reduced-speed areas; then the detectors (travel-time detector
    // records once, after their items) and the signal lamps.
    releaseBusAndSpeedItems();
    releaseSignalAndDetectorItems();
    releaseSignalControllers();
    deleteEach(mlRemovedGRouting);
    for (GLink* link : qAsConst(mlRemovedGLink)) {
        if (link) {
            link->mlWithGRouting.clear();
            link->mpGDecisionPoint = nullptr;
        }
    }
    deleteEach(mlRemovedGDecisionPoint);
    deleteEach(mlRemovedGDeparturePoint);
    deleteEach(mlRemovedGGuideArrow);

    QList<ConnectorArea*> areaRecords;
    QSet<ConnectorArea*> recordsSeen;
    deleteEach(mlRemovedGConnectorArea, [&areaRecords, &recordsSeen](GConnectorArea* area) {
        // The lane connectors it adopted go back to their connectors, which delete them.
        for (GConnector* connector : area->gConnectors()) {
            for (GLaneConnector* glc : connector->gLaneConnectors())
                if (glc->parentItem() == area)
                    glc->setParentItem(connector);
            connector->mpGConnectorArea = nullptr;
        }
        if (area->areaRecord() && !recordsSeen.contains(area->areaRecord())) {
            recordsSeen.insert(area->areaRecord());
            areaRecords.append(area->areaRecord());
        }
    });
    // Areas that already left their list keep no pointer from a connector either.
    for (GConnector* connector : qAsConst(mlRemovedGConnector))
        if (connector)
            connector->mpGConnectorArea = nullptr;
    for (ConnectorArea* record : qAsConst(areaRecords)) {
        // Connector records that still point at the record forget it.
        for (void* member : record->mlMember)
            if (auto* connector = static_cast<Connector*>(member); connector && connector->mpUserData == record)
                connector->mpUserData = nullptr;
        delete record;
    }

    // Plug-in items first, then the road-work zones (whose signs may refer to them).
    {
        QList<CustomerGraphicsObject*> zones;
        for (CustomerGraphicsObject* item : qAsConst(mlRemovedCustomerItem))
            if (item && item->type() == NetItemType::GRoadWorkZoneType && !zones.contains(item))
                zones.append(item);
        for (CustomerGraphicsObject* zone : qAsConst(zones))
            mlRemovedCustomerItem.removeAll(zone);
        deleteEach(mlRemovedCustomerItem);
        deleteEach(zones);
    }
    deleteEach(mlFutureCustomerItem);

    // A lane connector that a lane removal took out of its connector also left its connector
    // record's list: its record has no other owner.
    mlRemovedGLaneConnector.clear();
    {
        const QList<GLaneConnector*> once = eachOnce(removedLaneConnectors);
        // Copies left by several rebuilds of one connector share a record: deleted once.
        QSet<LaneConnector*> orphans;
        for (GLaneConnector* glc : qAsConst(once)) {
            GConnector* connector = glc->gConnector();
            LaneConnector* record = glc->laneConnectorRecord();
            if (connector)
                connector->takeGLaneConnector(glc);
            const bool orphan = record && (!connector || !connector->connectorRecord() ||
                                           !connector->connectorRecord()->mlLaneConnector.contains(record));
            delete glc;
            if (orphan)
                orphans.insert(record);
        }
        qDeleteAll(orphans);
    }
    // The connectors delete the lane connectors still their children. In a release for later
    // the links and connectors that nothing else reaches are deleted from the event loop, in
    // the same order.
    const bool later = std::exchange(mbReleaseLater, false);
    QList<QGraphicsItem*> handedOver;
    auto finish = [&handedOver, later](QGraphicsItem* item) {
        if (later && ItemDisposal::mayWait(item))
            handedOver.append(item);
        else
            delete item;
    };
    deleteEach(
        mlRemovedGConnector, [](GConnector* connector) { connector->clearGLaneConnectors(); }, finish);
    // A lane goes with its link, unless a lane removal detached it from the link.
    mlRemovedGLane.clear();
    {
        QList<GLane*> detached = eachOnce(removedLanes);
        detached.erase(std::remove_if(detached.begin(), detached.end(), [](GLane* lane) { return lane->parentItem(); }),
                       detached.end());
        qDeleteAll(detached);
    }
    deleteEach(
        mlRemovedGLink, [](GLink*) {}, finish);
    mDisposal.dispose(handedOver);
    releasePedestrianItems();
}

void GraphicsScene::initReleasingLater()
{
    mbReleaseLater = true;
    init();
    mbReleaseLater = false;
}

void GraphicsScene::releaseOperInfo()
{
    for (OneOper* oper : qAsConst(mlOneOper))
        if (!mlOneOperAux.contains(oper))
            mlOneOperAux.append(oper);
    mlOneOper.clear();
    // A record deletes its own entries (both lists), each once.
    deleteEach(mlOneOperAux);
}

void GraphicsScene::releaseSelf()
{
    removeRelations();
    removeItems();
    clearToolkitScene();
    releaseItems();
    Net::releaseNet();
}

void GraphicsScene::releaseBackupInfo()
{
    Net::releaseNet();
}

void GraphicsScene::releaseItemInSimu()
{
    mlCustomerItemRemovedInSimu.clear();
    // Road-work zones the run made that started later go (no undo record).
    for (CustomerGraphicsObject* item : QList<CustomerGraphicsObject*>(mlCustomerItem)) {
        auto* zone =
            item && item->type() == NetItemType::GRoadWorkZoneType ? qobject_cast<GRoadWorkZone*>(item) : nullptr;
        if (zone && zone->mbCreatedDuringRun && zone->record() && zone->record()->startTime > 0)
            removeCustomerItem(zone, nullptr, false);
    }
}

void GraphicsScene::clearToolkitScene()
{
    if (!mpScene)
        return;
    mpScene->removeItem(mpBackgroundMap);
    mpScene->removeItem(mpItemGroup);
    // The pedestrian areas (with their lights and points) are deleted from their kind lists by
    // releaseItems, not by the toolkit scene.
    for (IGraphicsRegionItem* region : getAllPedestrianRegions()) {
        QGraphicsItem* item = region ? region->graphicsItem() : nullptr;
        if (item && item->scene() == mpScene)
            mpScene->removeItem(item);
    }
    mpScene->clear();
    mpScene->addItem(mpBackgroundMap);
    mpScene->addItem(mpItemGroup);
}
