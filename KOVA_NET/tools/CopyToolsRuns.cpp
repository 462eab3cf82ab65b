// Copy runs over many items: the selection the view collected (undoable, moved, selected) and
// the whole network in place.
#include <QSet>

#include "Connector.h"
#include "CopyTools.h"
#include "CustomerGraphicsObject.h"
#include "DeparturePoint.h"
#include "GAccidentZone.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GRoadWorkZone.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GraphicsScene.h"
#include "GuideArrow.h"
#include "Lane.h"
#include "Link.h"
#include "Net.h"
#include "NetItemType.h"
#include "NetWords.h"
#include "OneOper.h"

namespace copy_tools_runs {
// A departure point item around the record copy on the link item of its link in gpScene; the
// copy is freed when that link item is missing.
GDeparturePoint* departureItemFor(DeparturePoint* copy)
{
    GLink* link = (copy && copy->mpLink) ? gpScene->findGLinkByLinkID(copy->mpLink->linkID) : nullptr;
    if (!link) {
        delete copy;
        return nullptr;
    }
    return new GDeparturePoint(link, copy);
}

// Frees a link item that entered no scene, after taking its lanes out of gpScene's lane list
// (the link item put them there when it was built).
void discardLink(GLink* link)
{
    for (GLane* lane : link->mlGLane) {
        gpScene->mlGLane.removeAll(lane);
        gpScene->mlRemovedGLane.removeAll(lane);
    }
    delete link;
}

// Enters a new item in gpScene's list and toolkit scene.
template <typename Item> void enter(QList<Item*>& list, Item* item)
{
    list.append(item);
    gpScene->addItem(item);
}
} // namespace copy_tools_runs

void CopyTools::copyNetByScene(GraphicsScene* source, QPointF offset, bool add)
{
    using copy_tools_runs::enter;
    if (!source || !gpScene)
        return;
    gpScene->clearSelection();
    mlItemCopied.clear();
    auto* oper = new OneOper(gNetWords[NetWord::UndoCopyNet]);
    QList<QGraphicsItem*> made;
    QList<GLink*> newLinks;
    QList<GConnector*> newConnectors;
    const auto keep = [&](QGraphicsItem* item, int type, long id) {
        made.append(item);
        oper->mlModifiedItem.append(new ModifiedItem(type, id, ModifiedItem::Added));
    };

    for (GLink* link : QList<GLink*>(source->mlGLink)) {
        GLink* item = copyGLink(link, gNet, offset, add);
        if (!item)
            continue;
        newLinks.append(item);
        keep(item, GLink::Type, item->mpLink->linkID);
    }
    for (GConnector* connector : QList<GConnector*>(source->mlGConnector)) {
        GConnector* item = copyGConnector(connector, gNet, offset, false, add);
        if (!item)
            continue;
        newConnectors.append(item);
        keep(item, GConnector::Type, item->connectorRecord()->connID);
    }
    for (GGuideArrow* arrow : QList<GGuideArrow*>(source->mlGGuideArrow)) {
        GuideArrow* record = arrow ? copyGuideArrow(arrow->guideArrow(), gNet) : nullptr;
        if (!record)
            continue;
        GLane* lane = gpScene->findGLaneByLaneID(record->laneID);
        if (!lane) {
            if (Lane* laneRecord = gNet.mhLane.value(record->laneID, nullptr))
                laneRecord->mlGuideArrow.removeAll(record);
            delete record;
            continue;
        }
        auto* item = new GGuideArrow(record, lane);
        item->setFlag(QGraphicsItem::ItemIsMovable, true);
        if (add)
            enter(gpScene->mlGGuideArrow, item);
        keep(item, GGuideArrow::Type, record->guideArrowID);
    }
    for (GDeparturePoint* point : QList<GDeparturePoint*>(source->mlGDeparturePoint)) {
        DeparturePoint* record = point ? copyDeparturePoint(point->mpDeparturePoint, gNet) : nullptr;
        GDeparturePoint* item = record ? copy_tools_runs::departureItemFor(record) : nullptr;
        if (!item)
            continue;
        if (add)
            enter(gpScene->mlGDeparturePoint, item);
        keep(item, GDeparturePoint::Type, record->departurePointID);
    }
    // Decision points are not copied.
    // Facility items. Those made with `add` false entered no scene: they go at the end.
    QList<QGraphicsItem*> unentered;
    const auto keepFacility = [&](QGraphicsItem* item, long id, bool entered) {
        if (!item)
            return;
        keep(item, item->type(), id);
        if (!entered)
            unentered.append(item);
    };
    for (GReduceSpeedArea* area : QList<GReduceSpeedArea*>(source->mlGReduceSpeedArea)) {
        GReduceSpeedArea* item = copyGReduceSpeedArea(area, gNet, offset, add);
        keepFacility(item, item ? item->id() : 0, true); // entered in any case
    }
    for (GVehicleDrivInfoCollector* collector :
         QList<GVehicleDrivInfoCollector*>(source->mlGVehicleDrivInfoCollector)) {
        GVehicleDrivInfoCollector* item = copyGVehicleDrivInfoCollector(collector, gNet, offset, add);
        keepFacility(item, item ? item->id() : 0, add);
    }
    for (GVehicleQueueCounter* counter : QList<GVehicleQueueCounter*>(source->mlGVehicleQueueCounter)) {
        GVehicleQueueCounter* item = copyGVehicleQueueCounter(counter, gNet, offset, add);
        keepFacility(item, item ? item->id() : 0, add);
    }
    for (GBusStation* station : QList<GBusStation*>(source->mlGBusStation)) {
        GBusStation* item = copyGBusStation(station, gNet, offset, add);
        keepFacility(item, item ? item->id() : 0, add);
    }
    // Road-work and accident zones of the facility-zone list; limited zones and reconstructions
    // are not copied.
    for (CustomerGraphicsObject* zone : QList<CustomerGraphicsObject*>(source->mlCustomerItem)) {
        if (!zone)
            continue;
        if (zone->type() == NetItemType::GRoadWorkZoneType) {
            GRoadWorkZone* item = copyGRoadWorkZone(static_cast<GRoadWorkZone*>(zone), gNet, offset, add);
            keepFacility(item, item ? item->id() : 0, add);
        } else if (zone->type() == NetItemType::GAccidentZoneType) {
            GAccidentZone* item = copyGAccidentZone(static_cast<GAccidentZone*>(zone), gNet, offset, add);
            keepFacility(item, item ? item->id() : 0, add);
        }
    }

    if (oper->mlModifiedItem.isEmpty())
        delete oper;
    else
        gpScene->mlOneOper.append(oper);

    {
        BulkEditScope bulk;
        for (GLink* link : qAsConst(newLinks))
            moveGLink(link, offset, true);
        const QSet<GLink*> moved(newLinks.begin(), newLinks.end());
        for (GConnector* connector : qAsConst(newConnectors)) {
            moveOrRefitConnector(connector, moved, offset);
            connector->fromGLink()->adjustToConnectorArea(false);
            connector->toGLink()->adjustFromConnectorArea(true);
        }
    }
    for (QGraphicsItem* item : qAsConst(made))
        item->setSelected(true);

    // Link items made with `add` false entered no scene and have no owner (the undo entries
    // only name their ids): nothing else could anchor on them, so they go now.
    // Facility items first: a stop or a detector may be a child of such a link item.
    if (!add) {
        qDeleteAll(unentered);
        for (GLink* link : qAsConst(newLinks))
            copy_tools_runs::discardLink(link);
    }
}

void CopyTools::copyCurrNet(QPointF offset, bool add)
{
    using copy_tools_runs::enter;
    if (!gpScene)
        return;
    mlItemCopied.clear();
    QList<GLink*> unentered;
    for (GLink* link : QList<GLink*>(gpScene->mlGLink)) {
        GLink* item = copyGLink(link, gNet, offset, add);
        if (item && !add)
            unentered.append(item);
    }
    for (GConnector* connector : QList<GConnector*>(gpScene->mlGConnector))
        copyGConnector(connector, gNet, offset, add, true);
    for (GDeparturePoint* point : QList<GDeparturePoint*>(gpScene->mlGDeparturePoint)) {
        DeparturePoint* record = point ? copyDeparturePoint(point->mpDeparturePoint, gNet) : nullptr;
        GDeparturePoint* item = record ? copy_tools_runs::departureItemFor(record) : nullptr;
        if (item && add)
            enter(gpScene->mlGDeparturePoint, item);
        else
            delete item; // its link item is not in the scene either
    }
    // Link items that entered no scene are found by no one (their connectors were not made:
    // the connector copies look their links up in the scene).
    for (GLink* link : qAsConst(unentered))
        copy_tools_runs::discardLink(link);
}
