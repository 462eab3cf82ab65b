#include "ScriptObjectsGone.h"

#include <QGraphicsItem>

#include "IAccidentZone.h"
#include "IAccidentZoneInterval.h"
#include "IBusLine.h"
#include "IBusStation.h"
#include "IConnector.h"
#include "IConnectorArea.h"
#include "IDecisionPoint.h"
#include "IDispatchPoint.h"
#include "IGuidArrow.h"
#include "IJunction.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILimitedZone.h"
#include "ILink.h"
#include "IParkingDecisionPoint.h"
#include "IParkingRegion.h"
#include "IParkingRouting.h"
#include "IParkingStall.h"
#include "IReconstruction.h"
#include "IReduceSpeedArea.h"
#include "IReduceSpeedInterval.h"
#include "IReduceSpeedVehiType.h"
#include "IRoadWorkZone.h"
#include "IRouting.h"
#include "ISignalLamp.h"
#include "ITollDecisionPoint.h"
#include "ITollLane.h"
#include "ITollPoint.h"
#include "ITollRouting.h"
#include "IVehicleDrivInfoCollector.h"
#include "IVehicleQueueCounter.h"
#include "IVehicleTravelDetector.h"
#include "KovaScriptHooks.h"

namespace {

// A Python object is registered at the address of the interface it was handed out as, which is
// not the item's address: cast to each interface so the hook sees that address.
template <typename... Interfaces> void announce(QGraphicsItem* item)
{
    auto one = [item](auto* typed) {
        if (typed)
            KovaScriptHooks::objectGone(typed);
    };
    (one(dynamic_cast<Interfaces*>(item)), ...);
}

// The objects an item owns and hands out itself (its intervals): they leave with it.
void announceOwned(QGraphicsItem* item)
{
    if (auto* area = dynamic_cast<IReduceSpeedArea*>(item)) {
        for (IReduceSpeedInterval* interval : area->reduceSpeedIntervals()) {
            for (IReduceSpeedVehiType* type : interval->reduceSpeedVehiTypes())
                KovaScriptHooks::objectGone(type);
            KovaScriptHooks::objectGone(interval);
        }
    }
    if (auto* zone = dynamic_cast<IAccidentZone*>(item))
        for (IAccidentZoneInterval* interval : zone->accidentZoneIntervals())
            KovaScriptHooks::objectGone(interval);
}

// The objects that an item of kind Owner lists through `list` and hands out itself.
template <typename Owner, typename List> void announceHandedOut(QGraphicsItem* item, List (Owner::*list)())
{
    if (auto* owner = dynamic_cast<Owner*>(item))
        for (auto* object : (owner->*list)())
            KovaScriptHooks::objectGone(object);
}

// The built-in models' network objects (toll station, roadside parking, junction), with the
// objects they hand out themselves: a toll lane's toll points, a region's stalls, a decision
// point's routes.
void announceModelItems(QGraphicsItem* item)
{
    announce<ITollLane, ITollPoint, ITollDecisionPoint, ITollRouting, IParkingRegion, IParkingStall,
             IParkingDecisionPoint, IParkingRouting, IJunction>(item);
    announceHandedOut(item, &ITollLane::tollPoints);
    announceHandedOut(item, &ITollDecisionPoint::routings);
    announceHandedOut(item, &IParkingRegion::parkingStalls);
    announceHandedOut(item, &IParkingDecisionPoint::routings);
}

} // namespace

namespace script_objects {

void leftNetwork(QGraphicsItem* item)
{
    if (!item)
        return;
    announce<ILink, ILane, ILaneConnector, IConnector, IConnectorArea, IDecisionPoint, IRouting, IDispatchPoint,
             IGuidArrow, ISignalLamp, IVehicleDrivInfoCollector, IVehicleQueueCounter, IVehicleTravelDetector, IBusLine,
             IBusStation, IReduceSpeedArea, IAccidentZone, ILimitedZone, IRoadWorkZone, IReconstruction>(item);
    announceOwned(item);
    announceModelItems(item);
}

} // namespace script_objects
