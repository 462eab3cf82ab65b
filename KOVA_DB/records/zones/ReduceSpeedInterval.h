// One time interval of a reduced-speed area with its per-vehicle-type speeds (table
// ReduceSpeedInterval). Copies share the vehicle-type objects; only releaseVehiType
// deletes them. A move takes the list over and leaves the source empty.
#pragma once
#include <QList>

#include "IReduceSpeedInterval.h"
#include "KovaDbGlobal.h"

class ReduceSpeedVehiType;

class KOVA_DB_EXPORT ReduceSpeedInterval : public IReduceSpeedInterval
{
public:
    ReduceSpeedInterval();
    ReduceSpeedInterval(const ReduceSpeedInterval& other) = default;
    ReduceSpeedInterval(ReduceSpeedInterval&& other) = default;
    ReduceSpeedInterval& operator=(const ReduceSpeedInterval& other) = default;
    ReduceSpeedInterval& operator=(ReduceSpeedInterval&& other) = default;
    ~ReduceSpeedInterval() override;

    long id() override { return intervalID; }
    long reduceSpeedAreaId() override { return reduceSpeedAreaID; }
    long intervalStartTime() override { return startTime; }
    long intervalEndTime() override { return endTime; }
    // Refuses (null) a negative code, mean speed or deviation, or when no id can be
    // allocated; otherwise appends a new vehicle type of this interval.
    IReduceSpeedVehiType* addReduceSpeedVehiType(Online::DynaReduceSpeedVehiTypeParam param) override;
    // Removes and deletes the first vehicle type with that id.
    void removeReduceSpeedVehiType(long id) override;
    // False for negative values, another area or interval, or an unknown id.
    bool updateReduceSpeedVehiType(Online::DynaReduceSpeedVehiTypeParam param) override;
    QList<IReduceSpeedVehiType*> reduceSpeedVehiTypes() override;
    IReduceSpeedVehiType* findReduceSpeedVehiTypeById(long id) override;
    IReduceSpeedVehiType* findReduceSpeedVehiTypeByCode(long vehicleTypeCode) override;

    // Deletes every vehicle type and empties the list.
    void releaseVehiType();

    long intervalID = 0;
    long reduceSpeedAreaID = 0;
    long startTime = 0;                    // s
    long endTime = 0;                      // s
    QList<ReduceSpeedVehiType*> vehiTypes; // shared by copies
};
