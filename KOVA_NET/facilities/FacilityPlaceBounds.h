// What a bus stop, a signal lamp or a detector takes along its lane object, for a caller that holds only the
// interface (the Python module checks a script's value with it before the call, and raises
// ValueError with the same text the object's setter logs). GUI thread.
#pragma once
#include <QString>

#include "KovaNetGlobal.h"
#include "UnitOfMeasure.h"

class IBusStation;
class ILane;
class ILaneConnector;
class ILink;
struct _VehicleDrivInfoCollector;
struct _VehicleQueueCounter;
class ISignalLamp;
class IVehicleDrivInfoCollector;
class IVehicleQueueCounter;
class IVehicleTravelDetector;

namespace FacilityPlaceBounds {

// Why the stop does not take the start distance (length false) or the length (length true), in
// unit ("out of range: give 0 to 335.5 m"); empty when it does, or for an object of another kind.
KOVA_NET_EXPORT QString busStation(IBusStation* station, bool length, double value, UnitOfMeasure unit);
// Why the lamp does not take the distance from its lane object's start, or the phase number.
KOVA_NET_EXPORT QString signalLampDistance(ISignalLamp* lamp, double value, UnitOfMeasure unit);
KOVA_NET_EXPORT QString signalLampPhase(ISignalLamp* lamp, int number);
// Why the detector does not take the distance from its lane's or lane connector's start (a travel
// detector's start end, start true, or its terminal end).
KOVA_NET_EXPORT QString collectorDistance(IVehicleDrivInfoCollector* collector, double value, UnitOfMeasure unit);
KOVA_NET_EXPORT QString queueCounterDistance(IVehicleQueueCounter* counter, double value, UnitOfMeasure unit);
KOVA_NET_EXPORT QString travelDetectorDistance(IVehicleTravelDetector* detector, bool start, double value,
                                               UnitOfMeasure unit);
// Why a detector made on the lane, the lane connector or (a travel detector's end) the link would
// not lie on it at the distance from its start; empty for no road (the call makes nothing).
KOVA_NET_EXPORT QString alongLane(ILane* lane, double value, UnitOfMeasure unit);
KOVA_NET_EXPORT QString alongLane(ILaneConnector* laneConnector, double value, UnitOfMeasure unit);
KOVA_NET_EXPORT QString alongLane(ILink* link, double value, UnitOfMeasure unit);
// Why the update would leave the detector it names off a road (empty why when it lies on one), and
// the value refused: a road or lane the scene has not, a move between a link and a connector
// without the road it goes to (a queue counter's update never names one), or a distance (scene
// pixels; 0 keeps the stored one) off the lane or lane connector the detector then lies on. An
// update of no detector is left to the update.
struct KOVA_NET_EXPORT UpdateRefusal
{
    QString why;
    double value = 0;
};
KOVA_NET_EXPORT UpdateRefusal detectorUpdate(const _VehicleDrivInfoCollector& update);
KOVA_NET_EXPORT UpdateRefusal detectorUpdate(const _VehicleQueueCounter& update);

} // namespace FacilityPlaceBounds
