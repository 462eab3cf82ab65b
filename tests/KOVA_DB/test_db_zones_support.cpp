/*
 * Supplies shared state, test data and checks for the zone tests. A table object swaps the
 * contents of the global ghVehicleType on construction and puts them back on destruction, so it
 * has to outlive the code that looks up the test types. Areas are built as a tree of raw pointers
 * under one owning AreaPtr, whose deleter takes the tree apart from the leaves up.
 */
#include "test_db_zones_support.h"

#include <gtest/gtest.h>

#include <mutex>
#include <shared_mutex>

#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RoadWorkZone.h"

namespace dbzonestest {

VehicleTypeTable::VehicleTypeTable()
{
    // The exclusive lock covers just the swap and is released when the constructor returns, so
    // code run during the test can take mlock itself.
    std::unique_lock<std::shared_mutex> guard(VehicleType::mlock);
    mSaved = ghVehicleType;
    ghVehicleType.clear();
    for (long code : {1L, 2L, 3L}) {
        VehicleType type;
        type.vehicleTypeCode = code;
        type.vehicleTypeName = name(code);
        ghVehicleType.insert(code, type);
    }
}

VehicleTypeTable::~VehicleTypeTable()
{
    std::unique_lock<std::shared_mutex> guard(VehicleType::mlock);
    // The whole table is replaced, so entries added during the test vanish too. Nested objects
    // must be destroyed in reverse order, or an older snapshot is overwritten by a newer one.
    ghVehicleType = mSaved;
}

QString VehicleTypeTable::name(long code)
{
    return QStringLiteral("车型%1").arg(code);
}

void AreaDeleter::operator()(ReduceSpeedArea* area) const
{
    if (!area)
        return;
    // Speeds are released first, while the interval pointers that lead to them are still valid.
    for (ReduceSpeedInterval* interval : qAsConst(area->intervals))
        interval->releaseVehiType();
    area->releaseSpeedInterval();
    delete area;
}

void expectStoredRoadWorkDetails(const RoadWorkZone& zone)
{
    // EXPECT checks don't stop the test, so one run reports every column that differs. The lengths
    // are all distinct, which exposes swapped columns.
    EXPECT_TRUE(zone.borrowed);
    EXPECT_DOUBLE_EQ(zone.upCautionLength, 1.5);
    EXPECT_DOUBLE_EQ(zone.upTransitionLength, 2.5);
    EXPECT_DOUBLE_EQ(zone.upBufferLength, 3.5);
    EXPECT_DOUBLE_EQ(zone.downTransitionLength, 4.5);
    EXPECT_DOUBLE_EQ(zone.downTerminationLength, 5.5);
    EXPECT_TRUE(zone.dispUpCautionLogo);
    EXPECT_FALSE(zone.dispUpTransitionLogo);
    EXPECT_TRUE(zone.dispBufferLogo);
    EXPECT_FALSE(zone.dispDownTransitionLogo);
    EXPECT_TRUE(zone.dispTerminationLogo);
    EXPECT_EQ(zone.confluenceName, QStringLiteral("c"));
    EXPECT_EQ(zone.limitedSpeedName, QStringLiteral("l"));
    EXPECT_EQ(zone.driveName, QStringLiteral("d"));
    EXPECT_EQ(zone.fenceName, QStringLiteral("f"));
    EXPECT_EQ(zone.roadWorkZoneEndName, QStringLiteral("e"));
    EXPECT_EQ(zone.removeLimitedSpeedName, QStringLiteral("r"));
    // This value needs more than 32 bits, so a truncated column or conversion fails here.
    EXPECT_EQ(zone.createCPUTime, Q_INT64_C(1700000000123));
}

namespace {

ReduceSpeedVehiType* makeAreaSpeed(long id, long areaId, long intervalId, long code, double avg, double sd)
{
    auto* type = new ReduceSpeedVehiType;
    type->reduceSpeedVehiTypeId = id;
    type->reduceSpeedAreaID = areaId;
    type->reduceSpeedIntervalId = intervalId;
    type->vehicleTypeCode = code;
    type->avgSpeed = avg;
    type->speedSD = sd;
    return type;
}

ReduceSpeedInterval* makeAreaInterval(long id, long areaId, long start, long end)
{
    auto* interval = new ReduceSpeedInterval;
    interval->intervalID = id;
    interval->reduceSpeedAreaID = areaId;
    interval->startTime = start;
    interval->endTime = end;
    return interval;
}

} // namespace

AreaPtr makeArea(long id, double avgOffset)
{
    AreaPtr area(new ReduceSpeedArea);
    area->reduceSpeedAreaID = id;
    area->name = QStringLiteral("减速区%1").arg(id);
    area->location = 12.5;
    area->areaLength = 30.25;
    area->roadID = 7;
    area->laneNumber = 2;
    area->toLaneNumber = 3;
    for (long i = 0; i < 2; ++i) {
        // Ids derive from the area id to stay distinct between areas: area 5 gets intervals 50 and
        // 51, with speeds 500, 501 and 502, 503.
        ReduceSpeedInterval* interval = makeAreaInterval(id * 10 + i, id, 1 + i * 600, 600 + i * 600);
        interval->vehiTypes.append(makeAreaSpeed(id * 100 + i * 2, id, interval->intervalID, 1, 8.5 + avgOffset, 1.25));
        interval->vehiTypes.append(
            makeAreaSpeed(id * 100 + i * 2 + 1, id, interval->intervalID, 2, 6.5 + avgOffset, 0.75));
        area->intervals.append(interval);
    }
    return area;
}

} // namespace dbzonestest
