/*
 * Keeps the per-vehicle-type speeds of one interval and lets callers add, change, find and remove
 * them. Searches are linear and the first match wins. The pointers handed out refer to the listed
 * objects themselves, so they end with removeReduceSpeedVehiType or releaseVehiType.
 */
#include "ReduceSpeedInterval.h"

#include "RecordIdSource.h"
#include "ReduceSpeedVehiType.h"

ReduceSpeedInterval::ReduceSpeedInterval() = default;

ReduceSpeedInterval::~ReduceSpeedInterval() = default;

IReduceSpeedVehiType* ReduceSpeedInterval::addReduceSpeedVehiType(Online::DynaReduceSpeedVehiTypeParam param)
{
    // Zero is accepted. The check comes before the id is drawn, so a refused request uses none up.
    if (param.vehicleTypeCode < 0 || param.avgSpeed < 0 || param.speedSD < 0)
        return nullptr;
    long newId = 0;
    if (!RecordIdSource::draw(QStringLiteral("ReduceSpeedVehiType"), newId))
        return nullptr;
    auto* type = new ReduceSpeedVehiType;
    type->reduceSpeedVehiTypeId = newId;
    // The parent ids come from this interval; those in param are not consulted here.
    type->reduceSpeedIntervalId = intervalID;
    type->reduceSpeedAreaID = reduceSpeedAreaID;
    type->vehicleTypeCode = param.vehicleTypeCode;
    type->avgSpeed = param.avgSpeed;
    type->speedSD = param.speedSD;
    vehiTypes.append(type);
    return type;
}

void ReduceSpeedInterval::removeReduceSpeedVehiType(long id)
{
    for (int i = 0; i < vehiTypes.size(); ++i) {
        if (vehiTypes.at(i)->reduceSpeedVehiTypeId == id) {
            // takeAt shifts the later entries down, so the loop must not simply go on. An unknown
            // id changes nothing.
            delete vehiTypes.takeAt(i);
            return;
        }
    }
}

bool ReduceSpeedInterval::updateReduceSpeedVehiType(Online::DynaReduceSpeedVehiTypeParam param)
{
    if (param.vehicleTypeCode < 0 || param.avgSpeed < 0 || param.speedSD < 0)
        return false;
    // The request must name this very interval and its area, even if the record id would match.
    if (param.reduceSpeedAreaId != reduceSpeedAreaID || param.reduceSpeedIntervalId != intervalID)
        return false;
    for (ReduceSpeedVehiType* type : qAsConst(vehiTypes)) {
        if (type->reduceSpeedVehiTypeId == param.id) {
            type->avgSpeed = param.avgSpeed;
            type->speedSD = param.speedSD;
            type->vehicleTypeCode = param.vehicleTypeCode;
            return true;
        }
    }
    return false;
}

QList<IReduceSpeedVehiType*> ReduceSpeedInterval::reduceSpeedVehiTypes()
{
    // The list is new but its objects are not: changing the list leaves the interval alone,
    // changing an object does not.
    QList<IReduceSpeedVehiType*> result;
    for (ReduceSpeedVehiType* type : qAsConst(vehiTypes))
        result.append(type);
    return result;
}

IReduceSpeedVehiType* ReduceSpeedInterval::findReduceSpeedVehiTypeById(long id)
{
    for (ReduceSpeedVehiType* type : qAsConst(vehiTypes)) {
        if (type->reduceSpeedVehiTypeId == id)
            return type;
    }
    return nullptr;
}

IReduceSpeedVehiType* ReduceSpeedInterval::findReduceSpeedVehiTypeByCode(long vehicleTypeCode)
{
    for (ReduceSpeedVehiType* type : qAsConst(vehiTypes)) {
        // Adding does not check for a repeated code, so the earliest record with it is returned.
        if (type->vehicleTypeCode == vehicleTypeCode)
            return type;
    }
    return nullptr;
}

void ReduceSpeedInterval::releaseVehiType()
{
    qDeleteAll(vehiTypes);
    vehiTypes.clear();
}
