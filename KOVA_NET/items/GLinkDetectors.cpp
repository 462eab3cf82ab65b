// The link's re-fitting of the signal lamps and detectors that stand on it.
#include "GConnector.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GSignalLamp.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "Lane.h"
#include "ReduceSpeedArea.h"
#include "SignalLamp.h"

namespace link_detectors {

// Compares ids rather than lane objects, because a lamp's record names its lane by id. Lanes
// without a record are passed over, and a link without lanes owns no id.
bool ownsLaneId(const GLink* link, long laneId)
{
    for (GLane* lane : link->mlGLane)
        if (lane->laneRecord() && lane->laneRecord()->laneID == laneId)
            return true;
    return false;
}

} // namespace link_detectors

// Finds lamps by the lane id in their record. A lamp on a connector carries its from-lane there,
// so it is adjusted too when that lane belongs to this link.
void GLink::adjustSignalLamp()
{
    if (!gpScene)
        return;
    // The loop runs over a copy of the list, which shares its data until one side changes, so a
    // change to the scene's list during adjust() cannot disturb the iteration. The other adjusting
    // methods here do the same.
    const QList<GSignalLamp*> lamps = gpScene->mlGSignalLamp;
    for (GSignalLamp* lamp : lamps)
        if (lamp && lamp->signalLamp() && link_detectors::ownsLaneId(this, lamp->signalLamp()->laneID))
            lamp->adjust();
}

void GLink::adjustDrivInfoCollecter()
{
    if (!gpScene)
        return;
    const QList<GVehicleDrivInfoCollector*> collectors = gpScene->mlGVehicleDrivInfoCollector;
    for (GVehicleDrivInfoCollector* collector : collectors)
        if (collector && collector->gLink() == this)
            collector->adjust();
}

void GLink::adjustQueueCounter()
{
    if (!gpScene)
        return;
    const QList<GVehicleQueueCounter*> counters = gpScene->mlGVehicleQueueCounter;
    for (GVehicleQueueCounter* counter : counters)
        if (counter && counter->gLink() == this)
            counter->adjust();
}

void GLink::adjustTravelTetector()
{
    if (!gpScene)
        return;
    const QList<GVehicleTravelDetector*> detectors = gpScene->mlGVehicleTravelDetector;
    // Only start detectors are adjusted from the link; other travel detectors on it are passed
    // over. The cast makes the comparison use the link's ISection base, the type in which the
    // detector reports its section.
    for (GVehicleTravelDetector* detector : detectors)
        if (detector && detector->isStartDetector() && detector->section() == static_cast<ISection*>(this))
            detector->adjust();
}

// Stops at the first hit and returns false without a scene. Nothing is adjusted here, so the
// scene's lists are walked directly instead of being copied.
bool GLink::withLampOrDetector()
{
    if (!gpScene)
        return false;
    for (GSignalLamp* lamp : gpScene->mlGSignalLamp) {
        // Lamps are matched through their lane object here, not by lane id as in
        // adjustSignalLamp(), so a lamp with no lane object does not count even if its record
        // names one of the link's lanes.
        GLane* lane = lamp && lamp->laneObject() ? GLane::iToGLane(lamp->laneObject()->castToLane()) : nullptr;
        if (lane && lane->gLink() == this)
            return true;
    }
    for (GVehicleDrivInfoCollector* collector : gpScene->mlGVehicleDrivInfoCollector)
        if (collector && collector->gLink() == this)
            return true;
    for (GVehicleQueueCounter* counter : gpScene->mlGVehicleQueueCounter)
        if (counter && counter->gLink() == this)
            return true;
    for (GVehicleTravelDetector* detector : gpScene->mlGVehicleTravelDetector)
        if (detector && detector->isStartDetector() && detector->section() == static_cast<ISection*>(this))
            return true;
    return false;
}

// Lamps are matched by lane pair, the three detector kinds by their connector or section pointer.
// The detectors are walked even when the connector has no lane connectors yet.
void GConnector::adjustLampsAndDetectors()
{
    if (!gpScene)
        return;
    // The lane pairs of this connector's lane connectors, taken once rather than for every lamp
    // of the network (adjusting a lamp changes no lane connector or lane record).
    std::vector<std::pair<long, long>> lanePairs;
    for (GLaneConnector* glc : gLaneConnectors()) {
        GLane* from = glc->fromGLane();
        GLane* to = glc->toGLane();
        if (from && to && from->laneRecord() && to->laneRecord())
            lanePairs.emplace_back(from->laneRecord()->laneID, to->laneRecord()->laneID);
    }
    // Without lane connectors (a connector being made) no lamp is on one: the lamps are not
    // walked.
    const QList<GSignalLamp*> lamps = lanePairs.empty() ? QList<GSignalLamp*>() : gpScene->mlGSignalLamp;
    for (GSignalLamp* lamp : lamps) {
        const SignalLamp* record = lamp ? lamp->signalLamp() : nullptr;
        if (!record)
            continue;
        const std::pair<long, long> pair(record->laneID, record->toLaneID);
        // Both ids must match as a pair. With lane connectors 11 to 21 and 12 to 22, a lamp
        // recorded as 11 to 21 is adjusted, but one recorded as 11 to 22 is not.
        if (std::find(lanePairs.begin(), lanePairs.end(), pair) != lanePairs.end())
            lamp->adjust();
    }
    const QList<GVehicleDrivInfoCollector*> collectors = gpScene->mlGVehicleDrivInfoCollector;
    for (GVehicleDrivInfoCollector* collector : collectors)
        if (collector && collector->gConnector() == this)
            collector->adjust();
    const QList<GVehicleQueueCounter*> counters = gpScene->mlGVehicleQueueCounter;
    for (GVehicleQueueCounter* counter : counters)
        if (counter && counter->gConnector() == this)
            counter->adjust();
    const QList<GVehicleTravelDetector*> detectors = gpScene->mlGVehicleTravelDetector;
    // Unlike the link's version, this does not ask for start detectors: each travel detector whose
    // section is this connector is adjusted.
    for (GVehicleTravelDetector* detector : detectors)
        if (detector && detector->section() == static_cast<ISection*>(this))
            detector->adjust();
}

// Walks the scene's own list, not a copy, so calcTeminalVertex() must not add or remove
// reduced-speed areas while this runs. Areas without a record are skipped.
void GConnector::refitReduceSpeedAreas()
{
    if (!gpScene)
        return;
    // An area names its road by id; link and connector ids may coincide, so only the areas on
    // a connector are this connector's.
    for (GReduceSpeedArea* area : gpScene->mlGReduceSpeedArea) {
        const ReduceSpeedArea* record = area ? area->record() : nullptr;
        if (record && !record->isOnLink() && record->roadID == id())
            area->calcTeminalVertex();
    }
}
