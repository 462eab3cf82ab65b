// The reduced-speed area rules of ObstaclesAhead: the area around the vehicle and the next slower
// one ahead, from the areas the run's image holds on the vehicle's lane object.
#include "ObstaclesAhead.h"

#include <QVector>

#include "GReduceSpeedArea.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RunImage.h"
#include "RunImageItems.h"
#include "SpeedRules.h"

namespace {
// The interval's speed for the type into speed (true), or speed unchanged without a row for it.
bool intervalSpeed(const ObstaclesAhead::AreaInput& in, const ReduceSpeedInterval* interval, double& speed)
{
    for (ReduceSpeedVehiType* entry : interval->vehiTypes)
        if (entry && entry->vehicleTypeCode == in.typeCode) {
            speed = ObstaclesAhead::entrySpeed(entry->avgSpeed, entry->speedSD, in.randomNumber, in.metresPerPixel);
            return true;
        }
    return false;
}

bool inForce(const ObstaclesAhead::AreaInput& in, const ReduceSpeedInterval* interval)
{
    return interval && interval->startTime <= in.simuSeconds && in.simuSeconds <= interval->endTime;
}

// The areas of the run's image on the lane object; the scene is asked for one the image does not
// hold (into asked).
const QVector<GReduceSpeedArea*>& areasOn(ILaneObject* object, QVector<GReduceSpeedArea*>& asked)
{
    return object ? runimage::reduceSpeedAreasOn(object, asked) : asked;
}
} // namespace

double ObstaclesAhead::entrySpeed(double averageKmh, double deviationKmh, long randomNumber, double metresPerPixel)
{
    return SpeedRules::reduceAreaEntrySpeed(randomNumber, averageKmh, deviationKmh, metresPerPixel);
}

bool ObstaclesAhead::takeAreaAround(const AreaInput& in)
{
    QVector<GReduceSpeedArea*> asked;
    for (GReduceSpeedArea* area : areasOn(in.laneObject, asked)) {
        ReduceSpeedArea* record = area ? area->record() : nullptr;
        if (!record ||
            !(record->location < in.distanceInRoad && in.distanceInRoad < record->location + record->areaLength))
            continue;
        for (ReduceSpeedInterval* interval : record->intervals) {
            if (!inForce(in, interval))
                continue;
            setReduceArea(area);
            double speed = in.laneMaxSpeed;
            intervalSpeed(in, interval, speed);
            setReduceAreaSpeed(speed);
            return true;
        }
        break;
    }
    return false;
}

void ObstaclesAhead::takeSlowerAreaAhead(const AreaInput& in)
{
    QVector<GReduceSpeedArea*> asked;
    for (GReduceSpeedArea* area : areasOn(in.laneObject, asked)) {
        ReduceSpeedArea* record = area ? area->record() : nullptr;
        if (!record || record->location <= in.distanceInRoad)
            continue;
        for (ReduceSpeedInterval* interval : record->intervals) {
            if (!inForce(in, interval))
                continue;
            double speed = reduceAreaSpeed();
            intervalSpeed(in, interval, speed);
            setReduceAreaSpeed(speed);
            if (in.speed > reduceAreaSpeed()) {
                setReduceAreaDistance(record->location - in.distanceInRoad);
                break;
            }
        }
    }
}
