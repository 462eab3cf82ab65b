// Traffic zone records: defaults converted with the network scale, accident timing and
// rescue rules, lane entries and intervals, the lane-number JSON form, reduced-speed
// vehicle types and the ownership of copies.
#include <gtest/gtest.h>

#include <ostream>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "Configuration.h"
#include "DBTools.h"
#include "KovaTestSupport.h"
#include "LimitedZone.h"
#include "Net.h"
#include "PassagewayLanePoint.h"
#include "Reconstruction.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RoadWorkZone.h"
#include "ZoneLane.h"

namespace {

// Runs a test at a given network scale (metres per scene unit); the reset between tests
// restores the default.
class AtScale : public kovatest::Test
{
protected:
    // Writes straight into the configuration shared through gNet, so it has to run before a record
    // is built: the constructors convert their defaults with the scale they find at that moment.
    void setScale(double s) { gNet.config()->scale = s; }
};

using ZoneDefaults = AtScale;

TEST_F(ZoneDefaults, MetricDefaultsAreConvertedWithTheScale)
{
    // With 0.5 metres per unit a stored length is twice its metric value, so 100 m becomes 200
    // units and 50 m becomes 100.
    setScale(0.5);
    AccidentZone zone;
    EXPECT_DOUBLE_EQ(zone.controlLength, 100.0);
    // 20 km/h divided by 3.6 is 5.56 m/s, and divided by the scale of 0.5 it is 11.11 units per
    // second.
    EXPECT_NEAR(zone.limitedSpeed, 11.11, 0.01);
    EXPECT_EQ(zone.roadType, QStringLiteral("link"));
    EXPECT_EQ(zone.mDuration, 3600);
    // Here -1 means undecided: needRescue() then answers from the accident level, as the table
    // further down shows.
    EXPECT_EQ(zone.mNeedRescue, -1);
    EXPECT_EQ(zone.waitTimeBeforeRescue, 60);
    EXPECT_EQ(zone.rescueTime, 60);

    AccidentZoneInterval interval;
    // The interval keeps its values in a separate heap block made by its constructor, so the reads
    // through param below need this check first.
    ASSERT_NE(interval.param, nullptr);
    EXPECT_DOUBLE_EQ(interval.param->controlLength, 100.0);
    // Metric multiplies the stored value by the scale, 100 × 0.5 = 50, while Pixel hands it back
    // as stored.
    EXPECT_DOUBLE_EQ(interval.controlLength(Metric), 50.0);
    EXPECT_DOUBLE_EQ(interval.controlLength(Pixel), 100.0);
    EXPECT_NEAR(interval.limitedSpeed(Default), 40.0, 1e-9); // stored px/s × 3.6
    // Default changes only the time unit, whereas Metric applies the scale as well: 11.11 × 3.6 ×
    // 0.5 = 20.
    EXPECT_NEAR(interval.limitedSpeed(Metric), 20.0, 1e-9);  // km/h
    EXPECT_FALSE(interval.applied);

    RoadWorkZone work;
    EXPECT_DOUBLE_EQ(work.zoneLength, 200.0);
    // 60 km/h is 16.67 m/s, or 33.33 units per second at this scale. The expected value is
    // computed rather than typed in so that the tolerance can stay at 1e-9.
    EXPECT_NEAR(work.limitSpeed, 60.0 / 3.6 / 0.5, 1e-9);
    EXPECT_EQ(work.duration, 3600);
    EXPECT_EQ(work.roadType, QStringLiteral("link"));
    EXPECT_EQ(work.limitedSpeedName, QStringLiteral("limitedSpeed40"));
    EXPECT_EQ(work.removeLimitedSpeedName, QStringLiteral("removeLimited40"));
    EXPECT_GT(work.createCPUTime, 0);

    // Ids and measures start at -1, which keeps an unset value apart from a genuine 0, while the
    // end time and the borrowed count start with usable values.
    const Reconstruction r;
    EXPECT_EQ(r.roadWorkZoneId, -1);
    EXPECT_EQ(r.limitedZoneId, -1);
    EXPECT_EQ(r.R, -1);
    EXPECT_EQ(r.length, -1);
    EXPECT_EQ(r.endDateTime, 3600);
    EXPECT_EQ(r.borrowedNum, 1);
    const PassagewayLanePoint point;
    EXPECT_EQ(point.x, -1);
    EXPECT_EQ(point.number, -1);
    const LimitedZone limited;
    EXPECT_EQ(limited.duration, 0);
    EXPECT_EQ(limited.roadType, QStringLiteral("link"));
}

// The accessors have to test param before reading through it. They answer -1, or an empty list for
// the lanes, with or without a unit argument.
TEST_F(ZoneDefaults, IntervalWithoutParameterBlockAnswersMinusOne)
{
    AccidentZoneInterval interval;
    delete interval.param;
    // Cleared straight after the delete so that the calls below meet a null pointer and not a
    // dangling one. Deleting a null pointer later has no effect.
    interval.param = nullptr;
    EXPECT_EQ(interval.length(), -1);
    EXPECT_EQ(interval.location(Metric), -1);
    EXPECT_EQ(interval.limitedSpeed(), -1);
    EXPECT_EQ(interval.controlLength(), -1);
    EXPECT_TRUE(interval.laneNumbers().isEmpty());
}

// One row of the timing table: three values set on a zone, then the two answers it must give.
struct AccidentCase
{
    // A positive duration wins over the level. Zero or a negative number leaves the choice to the
    // level, as with -5 in the second row.
    int duration;
    // Levels 1, 2 and 3 give 600, 3600 and 10800, and level 4 gives 10800 like level 3. Levels 0
    // and -1 fall back to 2147483.
    int level;
    // Three-way setting: -1 follows the level, 0 refuses rescue, and a positive number asks for it
    // whatever the level.
    int needRescue;
    int expectedDuration;
    bool expectedRescue;
};

// The test library finds this function by argument-dependent lookup, so it must stay in the
// namespace of AccidentCase. The third row prints as duration0_level1_rescue-1.
void PrintTo(const AccidentCase& c, std::ostream* os)
{
    *os << "duration" << c.duration << "_level" << c.level << "_rescue" << c.needRescue;
}

class AccidentTiming : public kovatest::TestWithParam<AccidentCase>
{};

TEST_P(AccidentTiming, DurationAndRescueByLevel)
{
    const AccidentCase& c = GetParam();
    AccidentZone zone;
    // The raw members are set directly, and the results are read through duration() and
    // needRescue(), where the fallback rules are applied.
    zone.mDuration = c.duration;
    zone.level = c.level;
    zone.mNeedRescue = c.needRescue;
    EXPECT_EQ(zone.duration(), c.expectedDuration);
    EXPECT_EQ(zone.needRescue(), c.expectedRescue);
}

// The two level 3 rows with duration 0 differ only in the rescue setting: -1 gives true and 0
// gives false, while the duration stays 10800. The last row pairs level 0 with the setting 7, so
// rescue there comes from the setting alone and any reading of it as exactly 1 would fail.
INSTANTIATE_TEST_SUITE_P(Table, AccidentTiming,
                         ::testing::Values(AccidentCase{0, 0, -1, 2147483, false},
                                           AccidentCase{-5, -1, -1, 2147483, false}, AccidentCase{0, 1, -1, 600, false},
                                           AccidentCase{0, 2, -1, 3600, false}, AccidentCase{0, 3, -1, 10800, true},
                                           AccidentCase{0, 3, 0, 10800, false}, AccidentCase{0, 4, -1, 10800, false},
                                           AccidentCase{120, 3, 1, 120, true}, AccidentCase{120, 0, 7, 120, true}));

// The records disagree about a target lane of 0: an accident zone counts it as a connector lane, a
// reduced-speed area as lying on the link. The two checks cannot be merged into one helper without
// changing one of them.
TEST(ZoneLanes, OnLinkRulesDifferByRecord)
{
    AccidentZone accident;
    EXPECT_TRUE(accident.isOnLink()); // no entries
    accident.lanes.append(new ZoneLane(1, 2, -1));
    EXPECT_TRUE(accident.isOnLink());
    // This entry with target lane 0 takes the zone off the link although the entry before it still
    // has -1.
    accident.lanes.append(new ZoneLane(1, 2, 0));
    EXPECT_FALSE(accident.isOnLink());

    ReduceSpeedArea area;
    // The area holds a single target lane of its own instead of a list of entries.
    area.toLaneNumber = 0;
    EXPECT_TRUE(area.isOnLink());
    area.toLaneNumber = 1;
    EXPECT_FALSE(area.isOnLink());

    LimitedZone limited;
    limited.lanes.append(new ZoneLane(3, 1, 2));
    EXPECT_FALSE(limited.isOnLink());
    RoadWorkZone work;
    // The value -3 shows that negative target lanes other than -1 also mean the link.
    work.lanes.append(new ZoneLane(4, 1, -3));
    EXPECT_TRUE(work.isOnLink());
}

// Values travel in both directions here: from the zone into an interval on insertion, and from an
// interval back into the zone when it becomes current.
TEST(AccidentIntervals, IntervalBecomesCurrentAndTakesZoneValues)
{
    AccidentZone zone;
    zone.accidentZoneId = 17;
    zone.location = 5;
    zone.zoneLength = 40;
    zone.lanes.append(new ZoneLane(17, 1, -1));

    auto* taking = new AccidentZoneInterval;
    // With true the interval is filled from the zone as it stands: lane list 1, length 40,
    // location 5. The zone must therefore have its values before this call.
    zone.insertInterval(taking, true);
    ASSERT_EQ(zone.intervals.size(), 1);
    EXPECT_EQ(taking->laneNumbers(), QList<int>({1}));
    EXPECT_FLOAT_EQ(taking->param->length, 40);
    EXPECT_FLOAT_EQ(taking->param->location, 5);

    auto* other = new AccidentZoneInterval;
    other->param->laneNumbers = {2, 3};
    other->param->length = 12;
    other->param->location = 8;
    other->param->controlLength = 30;
    // With false the interval keeps the values set above, which the zone then takes over in the
    // next call.
    zone.insertInterval(other, false);
    // Rebuilds the lane entries from the interval's numbers: the entry for lane 1 goes, and lanes
    // 2 and 3 each get one with zone id 17 and target lane -1. Length, location and control length
    // are copied too.
    zone.setVariableParamByInterval(other);
    ASSERT_EQ(zone.lanes.size(), 2);
    EXPECT_EQ(zone.lanes.at(0)->zoneId, 17);
    EXPECT_EQ(zone.lanes.at(0)->laneNumber, 2);
    EXPECT_EQ(zone.lanes.at(0)->toLaneNumber, -1);
    EXPECT_EQ(zone.lanes.at(1)->laneNumber, 3);
    EXPECT_FLOAT_EQ(zone.zoneLength, 12);
    EXPECT_FLOAT_EQ(zone.location, 8);
    EXPECT_DOUBLE_EQ(zone.controlLength, 30);
    // Only the interval made current is marked; being inserted is not enough.
    EXPECT_TRUE(other->applied);
    EXPECT_FALSE(taking->applied);
}

// Each part changes the copy and then reads the source. A copy that shared its pointers would show
// the change there.
TEST(AccidentIntervals, CopiesOwnTheirIntervalsAndLanes)
{
    AccidentZone zone;
    zone.lanes.append(new ZoneLane(1, 1, -1));
    auto* interval = new AccidentZoneInterval;
    interval->param->laneNumbers = {4};
    zone.insertInterval(interval, false);

    AccidentZone copy(zone);
    ASSERT_EQ(copy.intervals.size(), 1);
    EXPECT_NE(copy.intervals.at(0), zone.intervals.at(0));
    EXPECT_NE(copy.intervals.at(0)->param, zone.intervals.at(0)->param);
    copy.intervals.at(0)->param->laneNumbers.append(5);
    copy.lanes.at(0)->laneNumber = 9;
    EXPECT_EQ(zone.intervals.at(0)->laneNumbers(), QList<int>({4}));
    EXPECT_EQ(zone.lanes.at(0)->laneNumber, 1);

    AccidentZone assigned;
    assigned = zone;
    // Self-assignment must not empty or free the lists before reading them, so the counts below
    // have to stay at 1.
    assigned = assigned;
    EXPECT_EQ(assigned.intervals.size(), 1);
    EXPECT_EQ(assigned.lanes.size(), 1);

    LimitedZone limited;
    limited.lanes.append(new ZoneLane(2, 1, -1));
    LimitedZone limitedCopy = limited;
    limitedCopy.lanes.at(0)->laneNumber = 7;
    EXPECT_EQ(limited.lanes.at(0)->laneNumber, 1);

    Reconstruction r;
    r.passagewayLanePoints.append(new PassagewayLanePoint);
    Reconstruction rCopy(r);
    rCopy.passagewayLanePoints.at(0)->x = 3;
    EXPECT_EQ(r.passagewayLanePoints.at(0)->x, -1);

    RoadWorkZone work;
    work.lanes.append(new ZoneLane(3, 2, -1));
    RoadWorkZone workCopy(work);
    workCopy.lanes.at(0)->laneNumber = 8;
    EXPECT_EQ(work.lanes.at(0)->laneNumber, 2);
    // The creation time is carried over by the copy and not taken anew.
    EXPECT_EQ(workCopy.createCPUTime, work.createCPUTime);
}

struct LaneJsonCase
{
    const char* text;
    QList<int> numbers;
};

// Printed as hex so that quotes, brackets and braces stay out of the test output: the text []
// appears as 5b5d. The temporary byte array lives until the end of the statement, which keeps
// constData() valid.
void PrintTo(const LaneJsonCase& c, std::ostream* os)
{
    *os << QByteArray(c.text).toHex().constData();
}

class LaneNumberJson : public kovatest::TestWithParam<LaneJsonCase>
{};

TEST_P(LaneNumberJson, Parse)
{
    EXPECT_EQ(AccidentZoneInterval::jsonStringToList(QString::fromUtf8(GetParam().text)), GetParam().numbers);
}

// Elements keep their positions: text and null become 0 and 4.9 is cut to 4, so the mixed row
// still yields four numbers. Text that is empty, not JSON, or not an array yields an empty list.
INSTANTIATE_TEST_SUITE_P(Table, LaneNumberJson,
                         ::testing::Values(LaneJsonCase{"[1,2,3]", {1, 2, 3}}, LaneJsonCase{"", {}},
                                           LaneJsonCase{"[]", {}}, LaneJsonCase{"{\"a\":1}", {}},
                                           LaneJsonCase{"[1,\"x\",null,4.9]", {1, 0, 0, 4}},
                                           LaneJsonCase{"not json", {}}));

TEST(LaneNumberJson, WriteCompactArray)
{
    EXPECT_EQ(AccidentZoneInterval::listToJsonString({1, 2}), QStringLiteral("[1,2]"));
    // An empty list is written as [] and not as empty text, though the parser turns both into an
    // empty list.
    EXPECT_EQ(AccidentZoneInterval::listToJsonString({}), QStringLiteral("[]"));
}

// The first four arguments are all of type long, so the compiler cannot catch a swap: id, area,
// interval, type code, then mean speed and deviation. Callers adding a type pass -1 as the id.
Online::DynaReduceSpeedVehiTypeParam vehiTypeParam(long id, long area, long interval, long code, double avg, double sd)
{
    Online::DynaReduceSpeedVehiTypeParam p;
    p.id = id;
    p.reduceSpeedAreaId = area;
    p.reduceSpeedIntervalId = interval;
    p.vehicleTypeCode = code;
    p.avgSpeed = avg;
    p.speedSD = sd;
    return p;
}

TEST(ReduceSpeed, AddRefusesNegativeValuesAndAMissingIdAllocator)
{
    ReduceSpeedInterval interval;
    interval.intervalID = 4;
    interval.reduceSpeedAreaID = 2;
    // The first three calls have one negative value each beside the id, so every refusal has a
    // single cause: the deviation, the type code, then the speed.
    EXPECT_EQ(interval.addReduceSpeedVehiType(vehiTypeParam(-1, 2, 4, 1, 10, -0.5)), nullptr);
    EXPECT_EQ(interval.addReduceSpeedVehiType(vehiTypeParam(-1, 2, 4, -1, 10, 1)), nullptr);
    EXPECT_EQ(interval.addReduceSpeedVehiType(vehiTypeParam(-1, 2, 4, 1, -10, 1)), nullptr);
    // No network database is open, so no id can be allocated.
    EXPECT_EQ(interval.addReduceSpeedVehiType(vehiTypeParam(-1, 2, 4, 1, 10, 1)), nullptr);
    // A refused addition must leave no half-filled record in the list.
    EXPECT_TRUE(interval.vehiTypes.isEmpty());
}

// A network file holding only the id allocator table, open as gDB for one test.
class WithIdAllocator : public kovatest::Test
{
protected:
    // Points the global gDB at this file, because addReduceSpeedVehiType takes no database
    // argument. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        gDB = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("zone_ids"));
        gDB.setDatabaseName(kovatest::tempRoot() + QStringLiteral("/zone_ids.kova"));
        ASSERT_TRUE(gDB.open());
        QSqlQuery q(gDB);
        // Dropped first so that a file left in the folder cannot bring an old counter along.
        ASSERT_TRUE(q.exec(QStringLiteral("drop table if exists IDGenerater")));
        ASSERT_TRUE(q.exec(QStringLiteral("create table IDGenerater (TableName Varchar(50), ID Bigint)")));
        ASSERT_TRUE(q.exec(QStringLiteral("insert into IDGenerater values ('ReduceSpeedVehiType', 41)")));
    }
};

TEST_F(WithIdAllocator, AddTakesANewIdAndThisIntervalsIds)
{
    ReduceSpeedInterval interval;
    interval.intervalID = 4;
    interval.reduceSpeedAreaID = 2;
    // The area and interval ids of 99 are ignored: the new record gets 2 and 4 from the interval
    // it is added to, and an allocated id in place of -1.
    IReduceSpeedVehiType* added = interval.addReduceSpeedVehiType(vehiTypeParam(-1, 99, 99, 3, 12.5, 2.0));
    ASSERT_NE(added, nullptr);
    // Only a value above the stored 41 is required, so the test does not depend on the allocator's
    // step.
    EXPECT_GT(added->id(), 41);
    EXPECT_EQ(added->intervalId(), 4);
    EXPECT_EQ(added->reduceSpeedAreaId(), 2);
    EXPECT_EQ(added->vehiTypeCode(), 3);
    EXPECT_DOUBLE_EQ(added->averageSpeed(), 12.5);
    EXPECT_DOUBLE_EQ(added->speedStandardDeviation(), 2.0);
    ASSERT_EQ(interval.vehiTypes.size(), 1);
    EXPECT_EQ(interval.findReduceSpeedVehiTypeById(added->id()), added);
    interval.releaseVehiType();
}

TEST(ReduceSpeed, UpdateFindAndRemoveVehicleTypes)
{
    ReduceSpeedInterval interval;
    interval.intervalID = 4;
    interval.reduceSpeedAreaID = 2;
    auto* car = new ReduceSpeedVehiType;
    car->reduceSpeedVehiTypeId = 10;
    car->vehicleTypeCode = 1;
    car->reduceSpeedIntervalId = 4;
    auto* bus = new ReduceSpeedVehiType;
    bus->reduceSpeedVehiTypeId = 11;
    bus->vehicleTypeCode = 3;
    interval.vehiTypes = {car, bus};

    // The area and interval ids must match on an update, unlike on an addition, where they are
    // replaced.
    EXPECT_FALSE(interval.updateReduceSpeedVehiType(vehiTypeParam(10, 9, 4, 1, 5, 1)));  // other area
    EXPECT_FALSE(interval.updateReduceSpeedVehiType(vehiTypeParam(10, 2, 9, 1, 5, 1)));  // other interval
    EXPECT_FALSE(interval.updateReduceSpeedVehiType(vehiTypeParam(99, 2, 4, 1, 5, 1)));  // unknown id
    EXPECT_FALSE(interval.updateReduceSpeedVehiType(vehiTypeParam(10, 2, 4, 1, 5, -1))); // negative
    // Still the initial 0, so the four refused updates wrote nothing.
    EXPECT_DOUBLE_EQ(car->avgSpeed, 0);
    // The update also changes the type code from 1 to 6, which is why the lookup by code 1 finds
    // nothing afterwards.
    EXPECT_TRUE(interval.updateReduceSpeedVehiType(vehiTypeParam(10, 2, 4, 6, 5, 1)));
    EXPECT_DOUBLE_EQ(car->avgSpeed, 5);
    EXPECT_DOUBLE_EQ(car->speedSD, 1);
    EXPECT_EQ(car->vehicleTypeCode, 6);

    EXPECT_EQ(interval.findReduceSpeedVehiTypeById(11), bus);
    EXPECT_EQ(interval.findReduceSpeedVehiTypeByCode(6), car);
    EXPECT_EQ(interval.findReduceSpeedVehiTypeByCode(1), nullptr);
    EXPECT_EQ(interval.reduceSpeedVehiTypes().size(), 2);
    // Removing an unknown id does nothing.
    interval.removeReduceSpeedVehiType(77);
    EXPECT_EQ(interval.vehiTypes.size(), 2);
    interval.removeReduceSpeedVehiType(10);
    ASSERT_EQ(interval.vehiTypes.size(), 1);
    EXPECT_EQ(interval.vehiTypes.at(0), bus);
    interval.releaseVehiType();
    EXPECT_TRUE(interval.vehiTypes.isEmpty());
}

using ReduceSpeedUnits = AtScale;

TEST_F(ReduceSpeedUnits, SpeedsInMetricAreScaled)
{
    setScale(0.25);
    ReduceSpeedVehiType type;
    type.avgSpeed = 40;
    type.speedSD = 8;
    EXPECT_DOUBLE_EQ(type.averageSpeed(), 40);
    // 40 × 0.25 = 10. Only the scale is applied, with no factor of 3.6 as in the accident
    // interval.
    EXPECT_DOUBLE_EQ(type.averageSpeed(Metric), 10);
    EXPECT_DOUBLE_EQ(type.speedStandardDeviation(Metric), 2);
}

TEST(ReduceSpeed, CopiesShareIntervalsAndMovesTakeThemOver)
{
    ReduceSpeedArea area;
    area.intervals.append(new ReduceSpeedInterval);
    ReduceSpeedArea copy(area);
    // The same pointer sits in both lists, unlike the accident zone's deep copies.
    EXPECT_EQ(copy.intervals.at(0), area.intervals.at(0));
    ReduceSpeedArea moved(std::move(copy));
    EXPECT_TRUE(copy.intervals.isEmpty()); // NOLINT(bugprone-use-after-move): the source is left empty
    EXPECT_EQ(moved.intervals.at(0), area.intervals.at(0));
    // Released through one holder only, since moved still has the same pointer in its list.
    area.releaseSpeedInterval();
    EXPECT_TRUE(area.intervals.isEmpty());
}

} // namespace
