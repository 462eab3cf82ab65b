#include "FacilityPlaceBounds.h"

#include "GBusStation.h"
#include "GSignalLamp.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"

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

} // namespace FacilityPlaceBounds
