#include "FacilityPlaceBounds.h"

#include "GBusStation.h"
#include "GSignalLamp.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "ScriptValueBounds.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"

#include <algorithm>

namespace FacilityPlaceBounds {

QString busStation(IBusStation* station, bool length, double value, UnitOfMeasure unit)
{
    const GBusStation* item = GBusStation::iToGBusStation(station);
    if (!item)
        return QString();
    return length ? item->lengthRefusal(value, unit) : item->distToStartRefusal(value, unit);
}

QString signalLampDistance(ISignalLamp* lamp, double value, UnitOfMeasure unit)
{
    const GSignalLamp* item = lamp ? GSignalLamp::iToGSignalLamp(lamp) : nullptr;
    return item ? item->distToStartRefusal(value, unit) : QString();
}

QString signalLampPhase(ISignalLamp* lamp, int number)
{
    const GSignalLamp* item = lamp ? GSignalLamp::iToGSignalLamp(lamp) : nullptr;
    return item ? item->phaseNumberRefusal(number) : QString();
}

QString collectorDistance(IVehicleDrivInfoCollector* collector, double value, UnitOfMeasure unit)
{
    const GVehicleDrivInfoCollector* item =
        collector ? GVehicleDrivInfoCollector::iToGVehicleDrivInfoCollector(collector) : nullptr;
    return item ? item->distToStartRefusal(value, unit) : QString();
}

QString queueCounterDistance(IVehicleQueueCounter* counter, double value, UnitOfMeasure unit)
{
    const GVehicleQueueCounter* item = counter ? GVehicleQueueCounter::iToGVehicleQueueCounter(counter) : nullptr;
    return item ? item->distToStartRefusal(value, unit) : QString();
}

QString travelDetectorDistance(IVehicleTravelDetector* detector, bool start, double value, UnitOfMeasure unit)
{
    const GVehicleTravelDetector* item =
        detector ? GVehicleTravelDetector::iToGVehicleTravelDetector(detector) : nullptr;
    return item ? item->distanceRefusal(start, value, unit) : QString();
}

QString alongLane(ILane* lane, double value, UnitOfMeasure unit)
{
    if (!lane)
        return QString();
    return ScriptValueBounds::alongRefusal(value, 0, lane->length(Default), unit);
}

QString alongLane(ILaneConnector* laneConnector, double value, UnitOfMeasure unit)
{
    if (!laneConnector)
        return QString();
    return ScriptValueBounds::alongRefusal(value, 0, laneConnector->length(Default), unit);
}

QString alongLane(ILink* link, double value, UnitOfMeasure unit)
{
    // An end on a link is placed on its outer two lanes: it lies on both.
    const QList<ILane*> lanes = link ? link->lanes() : QList<ILane*>();
    if (lanes.isEmpty())
        return QString();
    return ScriptValueBounds::alongRefusal(
        value, 0, std::min(lanes.first()->length(Default), lanes.last()->length(Default)), unit);
}

namespace {
template <typename Item, typename Update> QString updateRefusal(const Item* item, const Update& update)
{
    if (!item || !item->record() || update.distance == 0)
        return QString();
    const auto* record = item->record();
    const bool sameLane = (update.roadID <= 0 || update.roadID == record->roadID) &&
                          (update.laneNumber < 0 || update.laneNumber == record->laneNumber) &&
                          (update.toLaneNumber < 0 || update.toLaneNumber == record->toLaneNumber);
    return sameLane ? item->distToStartRefusal(update.distance, Default) : QString();
}
} // namespace

QString detectorUpdate(const _VehicleDrivInfoCollector& update)
{
    return updateRefusal(gpScene ? gpScene->findGVehicleDrivInfoCollectorByID(update.collecterID) : nullptr, update);
}

QString detectorUpdate(const _VehicleQueueCounter& update)
{
    return updateRefusal(gpScene ? gpScene->findGVehicleQueueCounterByID(update.queueCounterID) : nullptr, update);
}

} // namespace FacilityPlaceBounds
