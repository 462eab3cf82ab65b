// Net's copy operations for traffic zones. The zones own their lane entries, intervals and
// passage points, and their own copy assignment duplicates the source's and destroys the
// destination's former ones: nothing is handed back to the caller.
#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "Net.h"
#include "Reconstruction.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RoadWorkZone.h"
#include "ZoneLane.h"

void Net::copyAccidentZone(AccidentZone* source, AccidentZone* dest)
{
    if (!source || !dest || source == dest)
        return;
    *dest = *source;
}

void Net::copyReconstruction(Reconstruction* source, Reconstruction* dest)
{
    if (!source || !dest || source == dest)
        return;
    *dest = *source;
}

void Net::copyRoadWorkZone(RoadWorkZone* source, RoadWorkZone* dest)
{
    if (!source || !dest || source == dest)
        return;
    *dest = *source;
}

void Net::copyReduceSpeedArea(ReduceSpeedArea* source, ReduceSpeedArea* dest)
{
    if (!source || !dest || source == dest)
        return;
    QList<ReduceSpeedInterval*> intervals;
    for (const ReduceSpeedInterval* sourceInterval : qAsConst(source->intervals)) {
        if (!sourceInterval)
            continue;
        auto* interval = new ReduceSpeedInterval;
        interval->intervalID = sourceInterval->intervalID;
        interval->reduceSpeedAreaID = sourceInterval->reduceSpeedAreaID;
        interval->startTime = sourceInterval->startTime;
        interval->endTime = sourceInterval->endTime;
        for (const ReduceSpeedVehiType* vehiType : sourceInterval->vehiTypes) {
            if (vehiType)
                interval->vehiTypes.append(new ReduceSpeedVehiType(*vehiType));
        }
        intervals.append(interval);
    }
    dest->intervals = intervals;
}
