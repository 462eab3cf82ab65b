// What a bus stop or a signal lamp takes along its lane object, for a caller that holds only the
// interface (the Python module checks a script's value with it before the call, and raises
// ValueError with the same text the object's setter logs). GUI thread.
#pragma once
#include <QString>

#include "KovaNetGlobal.h"
#include "UnitOfMeasure.h"

class IBusStation;
class ISignalLamp;

namespace FacilityPlaceBounds {

// Why the stop does not take the start distance (length false) or the length (length true), in
// unit ("out of range: give 0 to 335.5 m"); empty when it does, or for an object of another kind.
KOVA_NET_EXPORT QString busStation(IBusStation* station, bool length, double value, UnitOfMeasure unit);
// Why the lamp does not take the distance from its lane object's start, or the phase number.
KOVA_NET_EXPORT QString signalLampDistance(ISignalLamp* lamp, double value, UnitOfMeasure unit);
KOVA_NET_EXPORT QString signalLampPhase(ISignalLamp* lamp, int number);

} // namespace FacilityPlaceBounds
