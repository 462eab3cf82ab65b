#include "FacilityPlaceBounds.h"

#include "GBusStation.h"
#include "GSignalLamp.h"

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

} // namespace FacilityPlaceBounds
