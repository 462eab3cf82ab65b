// The scene's operations on bus lines, bus stations and reduced-speed areas: lookups by id and
// by point and releasing the items.
#include "GraphicsScene.h"

#include "BusLine.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "NetItemType.h"
#include "ReduceSpeedArea.h"

// Finds bus lines, bus stations and reduced-speed areas by id or by point, and deletes them when
// the scene lets go of them. The id lookups walk the live lists in order and return the first
// match or nullptr, so an item that is only on a removal list is not found. The point lookups
// leave the search to identifyItem, passing the wanted item type, and cast what it returns. The
// release works on live and removal lists alike and leaves them empty.
GBusLine* GraphicsScene::findGBusLineByID(long id) const
{
    for (GBusLine* line : mlGBusLine)
        if (line->record() && line->record()->busLineID == id)
            return line;
    return nullptr;
}

GBusStation* GraphicsScene::findGBusStationByID(long id) const
{
    for (GBusStation* station : mlGBusStation)
        if (station->id() == id)
            return station;
    return nullptr;
}

GReduceSpeedArea* GraphicsScene::findGReduceSpeedAreaByID(long id) const
{
    // An area without a record is passed over, as its id is read from the record.
    for (GReduceSpeedArea* area : mlGReduceSpeedArea)
        if (area->record() && area->record()->reduceSpeedAreaID == id)
            return area;
    return nullptr;
}

GBusLine* GraphicsScene::identifyGBusLine(QPointF point) const
{
    // The cast gives nullptr when identifyItem returns nothing or an item of another type.
    return qgraphicsitem_cast<GBusLine*>(identifyItem(point, NetItemType::GBusLineType));
}

GBusStation* GraphicsScene::identifyGBusStation(QPointF point) const
{
    return qgraphicsitem_cast<GBusStation*>(identifyItem(point, NetItemType::GBusStationType));
}

GReduceSpeedArea* GraphicsScene::identifyGReduceSpeedArea(QPointF point) const
{
    return qgraphicsitem_cast<GReduceSpeedArea*>(identifyItem(point, NetItemType::GReduceSpeedAreaType));
}

void GraphicsScene::releaseBusAndSpeedItems()
{
    // Every entry is deleted as it is met, so a line may appear only once across both lists.
    for (const QList<GBusLine*>* list : {&mlGBusLine, &mlRemovedGBusLine})
        for (GBusLine* line : *list)
            delete line;
    mlGBusLine.clear();
    mlRemovedGBusLine.clear();
    for (const QList<GBusStation*>* list : {&mlGBusStation, &mlRemovedGBusStation})
        for (GBusStation* station : *list)
            delete station;
    mlGBusStation.clear();
    mlRemovedGBusStation.clear();
    for (const QList<GReduceSpeedArea*>* list : {&mlGReduceSpeedArea, &mlRemovedGReduceSpeedArea})
        for (GReduceSpeedArea* area : *list)
            delete area;
    mlGReduceSpeedArea.clear();
    mlRemovedGReduceSpeedArea.clear();
    // This needs the links alive, so it must run before they are deleted.
    for (const QList<GLink*>* list : {&mlGLink, &mlRemovedGLink})
        for (GLink* link : *list)
            if (link)
                link->mlWithGBusLine.clear();
}
