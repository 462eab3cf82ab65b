/*
 * Tests a distance, length, phase number or detector update meant for a facility and answers with
 * a refusal text, leaving the facility's record as it is. The single-value checks turn the
 * interface pointer into its scene item and let that item judge, or measure the lane themselves.
 * The detector checks find the item in the scene by the update's id, apply the update to a copy of
 * its record and test the resulting place. An empty text carries no refusal; a missing item, lane
 * or record gives one too, so it doesn't prove that the object exists.
 */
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
#include "KovaValueRecords.h"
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
    // The upper limit is asked for in Default whatever unit the value has; the value's own unit
    // goes along with it.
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
    // The shorter outer lane sets the limit: with outer lanes of 100 and 96, the range ends at 96.
    // Lanes between them are not measured.
    return ScriptValueBounds::alongRefusal(
        value, 0, std::min(lanes.first()->length(Default), lanes.last()->length(Default)), unit);
}

namespace {

// Whether the update names the road it puts the detector on (the queue counter's takes none).
bool namesRoad(const _VehicleDrivInfoCollector& update)
{
    // Zero or a negative id counts as naming no road.
    return update.roadID > 0;
}
bool namesRoad(const _VehicleQueueCounter&)
{
    return false;
}

template <typename Item, typename Update> UpdateRefusal updateRefusal(const Item* item, const Update& update)
{
    if (!item || !item->record())
        return {};
    const auto& now = *item->record();
    // The update is tried on a copy, so a refused one leaves the detector's record untouched.
    auto next = now;
    next.update(update);
    const bool samePlace =
        next.roadID == now.roadID && next.laneNumber == now.laneNumber && next.toLaneNumber == now.toLaneNumber;
    // On an unchanged road and lane pair only the distance can be refused, and a distance of 0
    // counts as not given.
    if (samePlace)
        return {update.distance == 0 ? QString() : item->distToStartRefusal(update.distance, Default), update.distance};
    // Without a new road the copy's roadID would be looked up among the other kind of road. A
    // queue counter's update therefore can't switch between link and connector at all.
    if (next.isOnLink() != now.isOnLink() && !namesRoad(update))
        return {QStringLiteral("a toLaneNumber that moves the detector between a link and a connector without "
                               "naming the road it goes to"),
                double(update.toLaneNumber)};
    const LanePointPlace place = Item::placeOf(next);
    // The road is tested before the lane because the lane refusal below reads the link's lane
    // count.
    if (next.isOnLink() ? !place.link : !place.connector)
        return {QStringLiteral("a roadID that names no %1").arg(next.isOnLink() ? "link" : "connector"),
                double(next.roadID)};
    if (next.isOnLink() && !place.lane)
        return {QStringLiteral("a laneNumber out of range: give 1 to %1 (the lanes of link %2)")
                    .arg(place.link->mlGLane.size())
                    .arg(next.roadID),
                double(next.laneNumber)};
    if (!next.isOnLink() && !place.laneConnector)
        return {QStringLiteral("a laneNumber and toLaneNumber (%1 to %2) of no lane connector of connector %3")
                    .arg(next.laneNumber)
                    .arg(next.toLaneNumber)
                    .arg(next.roadID),
                double(next.laneNumber)};
    // A move without a distance is still checked, as the new lane may be shorter: if the copy
    // holds 80 and the new lane is 60 long, 80 is what gets tested.
    const double dist = update.distance != 0 ? update.distance : next.distance;
    // The checks above leave a lane for a link or a lane connector for a connector, so one of the
    // two can be measured.
    const double length = place.lane ? place.lane->length(Default) : place.laneConnector->length(Default);
    return {ScriptValueBounds::alongRefusal(dist, 0, length, Default), dist};
}

} // namespace

UpdateRefusal detectorUpdate(const _VehicleDrivInfoCollector& update)
{
    return updateRefusal(gpScene ? gpScene->findGVehicleDrivInfoCollectorByID(update.collecterID) : nullptr, update);
}

UpdateRefusal detectorUpdate(const _VehicleQueueCounter& update)
{
    return updateRefusal(gpScene ? gpScene->findGVehicleQueueCounterByID(update.queueCounterID) : nullptr, update);
}

} // namespace FacilityPlaceBounds
