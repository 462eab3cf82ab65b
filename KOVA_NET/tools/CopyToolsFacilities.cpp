// Item copies of the facility kinds inside the open network: the record copy with new ids, a
// new item around it over the source (the offset is not applied), entered in gpScene when asked.
#include "AccidentZone.h"
#include "BusStation.h"
#include "CopyTools.h"
#include "CopyToolsSupport.h"
#include "GAccidentZone.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GRoadWorkZone.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GraphicsScene.h"
#include "Lane.h"
#include "ReduceSpeedArea.h"
#include "RoadWorkZone.h"

namespace copy_tools_facilities {
// The lane item with that number (from 1) of the link item, or null.
GLane* laneByNumber(GLink* link, int number)
{
    return (link && number >= 1 && number <= link->mlGLane.size()) ? link->mlGLane.at(number - 1) : nullptr;
}

// The lane object of gpScene that carries a reduced-speed area record: on a link the lane with
// its lane number; on a connector the lane connector joining the from link's lane with its lane
// number and the to link's lane with its to-lane number. Null when there is none.
ILaneObject* areaAnchor(const ReduceSpeedArea& record)
{
    if (record.isOnLink()) {
        GLane* lane = laneByNumber(gpScene->findGLinkByLinkID(record.roadID), record.laneNumber);
        return lane ? static_cast<ILaneObject*>(lane) : nullptr;
    }
    GConnector* connector = gpScene->findGConnectorByConnID(record.roadID);
    if (!connector)
        return nullptr;
    GLane* from = laneByNumber(connector->fromGLink(), record.laneNumber);
    GLane* to = laneByNumber(connector->toGLink(), record.toLaneNumber);
    if (!from || !to)
        return nullptr;
    GLaneConnector* glc = gpScene->findGLaneConnectorByID(from->id(), to->id());
    return glc ? static_cast<ILaneObject*>(glc) : nullptr;
}
} // namespace copy_tools_facilities

GBusStation* CopyTools::copyGBusStation(GBusStation* station, Net& net, QPointF offset, bool add)
{
    Q_UNUSED(offset)
    BusStation* record = (station && gpScene) ? copyBusStation(station->record(), net) : nullptr;
    if (!record)
        return nullptr;
    auto* item = new GBusStation(record); // owns the record
    item->setVisible(true);
    if (add)
        copy_tools_support::enter(gpScene, gpScene->mlGBusStation, item);
    return item;
}

GAccidentZone* CopyTools::copyGAccidentZone(GAccidentZone* zone, Net& net, QPointF offset, bool add)
{
    Q_UNUSED(offset)
    AccidentZone* record = (zone && gpScene) ? copyAccidentZone(zone->record(), net) : nullptr;
    if (!record)
        return nullptr;
    auto* item = new GAccidentZone(record, nullptr); // owns the record
    item->setVisible(true);
    if (add)
        gpScene->addCustomerItem(item);
    return item;
}

GRoadWorkZone* CopyTools::copyGRoadWorkZone(GRoadWorkZone* zone, Net& net, QPointF offset, bool add)
{
    Q_UNUSED(offset)
    RoadWorkZone* record = (zone && gpScene) ? copyRoadWorkZone(zone->record(), net) : nullptr;
    if (!record)
        return nullptr;
    auto* item = new GRoadWorkZone(record, true, nullptr); // owns the record
    item->setVisible(true);
    if (add)
        gpScene->addCustomerItem(item);
    return item;
}

GReduceSpeedArea* CopyTools::copyGReduceSpeedArea(GReduceSpeedArea* area, Net& net, QPointF offset, bool add)
{
    Q_UNUSED(offset)
    Q_UNUSED(add) // an area copy is always entered
    ReduceSpeedArea* record = (area && gpScene) ? copyReduceSpeedArea(area->record(), net) : nullptr;
    if (!record)
        return nullptr;
    ILaneObject* anchor = copy_tools_facilities::areaAnchor(*record);
    if (!anchor) {
        GReduceSpeedArea::deleteRecord(record);
        return nullptr;
    }
    auto* item = new GReduceSpeedArea(anchor, record); // owns the record
    copy_tools_support::enter(gpScene, gpScene->mlGReduceSpeedArea, item);
    return item;
}

GVehicleDrivInfoCollector* CopyTools::copyGVehicleDrivInfoCollector(GVehicleDrivInfoCollector* collector, Net& net,
                                                                    QPointF offset, bool add)
{
    Q_UNUSED(offset)
    VehicleDrivInfoCollector* record =
        (collector && gpScene) ? copyVehicleDrivInfoCollector(collector->record(), net) : nullptr;
    if (!record)
        return nullptr;
    auto* item = new GVehicleDrivInfoCollector(record); // owns the record
    item->setVisible(true);
    item->setFlag(QGraphicsItem::ItemIsMovable, true);
    if (add)
        copy_tools_support::enter(gpScene, gpScene->mlGVehicleDrivInfoCollector, item);
    return item;
}

GVehicleQueueCounter* CopyTools::copyGVehicleQueueCounter(GVehicleQueueCounter* counter, Net& net, QPointF offset,
                                                          bool add)
{
    Q_UNUSED(offset)
    VehicleQueueCounter* record = (counter && gpScene) ? copyVehicleQueueCounter(counter->record(), net) : nullptr;
    if (!record)
        return nullptr;
    auto* item = new GVehicleQueueCounter(record, nullptr); // owns the record
    item->setVisible(true);
    item->setFlag(QGraphicsItem::ItemIsMovable, true);
    if (add)
        copy_tools_support::enter(gpScene, gpScene->mlGVehicleQueueCounter, item);
    return item;
}
