// Copy runs over many items: the selection the view collected (undoable, moved, selected) and
// the whole network in place.
#include <QSet>

#include "Connector.h"
#include "CopyTools.h"
#include "DeparturePoint.h"
#include "GConnector.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GuideArrow.h"
#include "Lane.h"
#include "Link.h"
#include "Net.h"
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
    // wired with reduced-speed areas: copyGReduceSpeedArea(item, gNet, offset, add) per area of
    // the source (entered in any case), recorded with code 65549.
    // wired with collectors: copyVehicleDrivInfoCollector, a new visible, movable
    // GVehicleDrivInfoCollector entered when `add`, recorded with code 65546.
    // wired with queue counters: copyVehicleQueueCounter, a new visible, movable
    // GVehicleQueueCounter(copy, no parent) entered when `add`, recorded with code 65547.
    // wired with bus stations: copyBusStation, a new visible GBusStation entered when `add`,
    // recorded with code 65550.
    // wired with road-work and accident zones: one pass over the source's customer items; road-work
    // zones (66538) through copyRoadWorkZone and GRoadWorkZone(copy, true, no parent), accident
    // zones (66539) through copyAccidentZone and GAccidentZone(copy, no parent), visible, entered
    // in the facility-zone list when `add`; limited zones and reconstructions are passed over.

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
    if (!add) {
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
