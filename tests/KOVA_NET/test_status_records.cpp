// The value records that detectors, lamps and roadside units fill during a run, and the lamp-state
// pools.
#include <gtest/gtest.h>

#include "Caution.h"
#include "KovaNetGlobals.h"
#include "KovaTestHost.h"
#include "LampStatus.h"
#include "NetTestSupport.h"
#include "StatForCaution.h"
#include "VehiTravel.h"
#include "VehicleStatus.h"

namespace {

// A caution with every field away from its default.
Caution filledCaution()
{
    Caution c(1234);
    c.mpVehicle = reinterpret_cast<IVehicle*>(0x10);
    c.mVehiId = 7;
    c.mVehiName = QStringLiteral("v7");
    c.mVehiTypeCode = 5;
    c.mpRsu = reinterpret_cast<GRsu*>(0x20);
    c.mpEventObj = reinterpret_cast<void*>(0x30);
    c.mpRoad = reinterpret_cast<ISection*>(0x40);
    c.mpNextRoad = reinterpret_cast<ISection*>(0x50);
    c.mAreaId = 12;
    c.mAreaText = QStringLiteral("12");
    c.mCreateTime = 99;
    c.mSource = 1;
    c.mGrade = 2;
    c.mKind = 3;
    c.mSubKind = 11;
    c.mDistance = 42;
    c.mExtent = 8;
    c.mLimitSpeed = 10;
    c.mSpeed = 12;
    c.mExcess = 20;
    c.mMessage = QStringLiteral("车距较近，小心驾驶");
    c.mLimitApplied = 1;
    return c;
}

} // namespace

TEST(Caution, NewCautionHasTheRecordDefaults)
{
    kovatest::TestHostScope host;
    nettest::ScaleGuard scale(0.5);
    const Caution c(5000);
    EXPECT_EQ(c.mSimuTime, 5000);
    EXPECT_EQ(c.mpVehicle, nullptr);
    EXPECT_EQ(c.mVehiTypeCode, 1);
    EXPECT_EQ(c.mAreaId, -1);
    EXPECT_EQ(c.mSource, 2); // cloud
    EXPECT_EQ(c.mGrade, 0);
    EXPECT_EQ(c.mKind, 0);
    EXPECT_EQ(c.mSubKind, 0);
    EXPECT_DOUBLE_EQ(c.mDistance, 20000); // 10000 m at 0.5 m per pixel
    EXPECT_EQ(c.mLimitApplied, 0);
    EXPECT_GT(c.mCreateTime, 0);
}

TEST(Caution, CopiesKeepEveryFieldAndTheReaderCopyDropsThePlaceFields)
{
    kovatest::TestHostScope host;
    nettest::ScaleGuard scale(2.0);
    const Caution source = filledCaution();

    const Caution copy(source);
    EXPECT_EQ(copy.mAreaText, source.mAreaText);
    EXPECT_EQ(copy.mSubKind, 11);
    EXPECT_DOUBLE_EQ(copy.mDistance, 42);

    const Caution forReader(&source);
    // Not taken over: the junction area, the sub-kind and the distance.
    EXPECT_EQ(forReader.mAreaId, -1);
    EXPECT_TRUE(forReader.mAreaText.isEmpty());
    EXPECT_EQ(forReader.mSubKind, 0);
    EXPECT_DOUBLE_EQ(forReader.mDistance, 5000); // 10000 m at 2 m per pixel
    // Everything else is.
    EXPECT_EQ(forReader.mpVehicle, source.mpVehicle);
    EXPECT_EQ(forReader.mVehiId, 7);
    EXPECT_EQ(forReader.mVehiName, source.mVehiName);
    EXPECT_EQ(forReader.mVehiTypeCode, 5);
    EXPECT_EQ(forReader.mpRsu, source.mpRsu);
    EXPECT_EQ(forReader.mpEventObj, source.mpEventObj);
    EXPECT_EQ(forReader.mpRoad, source.mpRoad);
    EXPECT_EQ(forReader.mpNextRoad, source.mpNextRoad);
    EXPECT_EQ(forReader.mCreateTime, 99);
    EXPECT_EQ(forReader.mSimuTime, 1234);
    EXPECT_EQ(forReader.mSource, 1);
    EXPECT_EQ(forReader.mGrade, 2);
    EXPECT_EQ(forReader.mKind, 3);
    EXPECT_DOUBLE_EQ(forReader.mExtent, 8);
    EXPECT_DOUBLE_EQ(forReader.mLimitSpeed, 10);
    EXPECT_DOUBLE_EQ(forReader.mSpeed, 12);
    EXPECT_DOUBLE_EQ(forReader.mExcess, 20);
    EXPECT_EQ(forReader.mMessage, source.mMessage);
    EXPECT_EQ(forReader.mLimitApplied, 1);

    const Caution fromNull(static_cast<const Caution*>(nullptr));
    EXPECT_EQ(fromNull.mSimuTime, 0);
    EXPECT_EQ(fromNull.mVehiId, 0);
}

TEST(StatForCaution, InitClearsTheRunCountersAndKeepsTheOthers)
{
    StatForCaution stat;
    for (int i = 0; i < StatForCaution::kCounterCount; ++i)
        stat.mCounts[i] = i + 1;
    stat.mlVehiIds1 = {1, 2};
    stat.mlVehiIds4 = {3};
    EXPECT_EQ(stat.infoCount(false), 5 + 6 + 7 + 8);
    EXPECT_EQ(stat.infoCount(true), 12 + 13 + 14 + 15);

    stat.init();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(stat.mCounts[i], 0) << i;
    for (int i = 8; i < StatForCaution::kCounterCount; ++i)
        EXPECT_EQ(stat.mCounts[i], i + 1) << i;
    EXPECT_EQ(stat.infoCount(false), 0);
    EXPECT_EQ(stat.infoCount(true), 12 + 13 + 14 + 15);
    EXPECT_TRUE(stat.mlVehiIds1.isEmpty());
    EXPECT_TRUE(stat.mlVehiIds4.isEmpty());
}

TEST(StatForCaution, CopiesShareTheListsAndMovesEmptyTheSource)
{
    StatForCaution stat;
    stat.mCounts[3] = 4;
    stat.mlVehiIds3 = {9, 10};

    StatForCaution copy(stat);
    EXPECT_EQ(copy.mCounts[3], 4);
    EXPECT_EQ(copy.mlVehiIds3, stat.mlVehiIds3);
    copy.mlVehiIds3.append(11); // detaches: the source keeps its list
    EXPECT_EQ(stat.mlVehiIds3.size(), 2);

    StatForCaution moved(std::move(copy));
    EXPECT_EQ(moved.mlVehiIds3, (QList<int>{9, 10, 11}));
    EXPECT_EQ(moved.mCounts[3], 4);
    EXPECT_TRUE(copy.mlVehiIds3.isEmpty()); // NOLINT(bugprone-use-after-move): the moved-from state is the point

    StatForCaution target;
    target.mlVehiIds1 = {100};
    target = std::move(moved);
    EXPECT_EQ(target.mlVehiIds3, (QList<int>{9, 10, 11}));
    EXPECT_TRUE(target.mlVehiIds1.isEmpty());
    EXPECT_TRUE(moved.mlVehiIds3.isEmpty()); // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(
        moved.mlVehiIds1.isEmpty()); // NOLINT(bugprone-use-after-move): the target's old list is not handed back
}

TEST(VehicleStatus, NewSampleIsAPassengerCarInMetresOfTheScale)
{
    kovatest::TestHostScope host;
    nettest::ScaleGuard scale(0.5);
    const VehicleStatus status;
    EXPECT_EQ(status.mVehiTypeName, QStringLiteral("小客车"));
    EXPECT_EQ(status.mVehiTypeCode, 1);
    EXPECT_DOUBLE_EQ(status.mLength, 9);        // 4.5 m
    EXPECT_DOUBLE_EQ(status.mFollowDist, 2000); // 1000 m
    EXPECT_EQ(status.mDesiredSpeed, 50.0 / 3);
    EXPECT_EQ(status.mpCollector, nullptr);
    EXPECT_FALSE(status.mbDone);

    VehicleStatus other;
    other.mVehiId = 3;
    other.mbDone = true;
    other = status;
    EXPECT_EQ(other.mVehiId, 0);
    EXPECT_FALSE(other.mbDone);
}

TEST(VehiTravel, NewPassageIsAllZero)
{
    const VehiTravel travel;
    EXPECT_EQ(travel.mKey, 0);
    EXPECT_DOUBLE_EQ(travel.mStartTime, 0);
    EXPECT_DOUBLE_EQ(travel.mEndOffset, 0);
}

TEST(LampStatusPools, TwoSeparatePoolsOfLampStates)
{
    const long before = gLampStatusMemPool.inUseCount();
    const long beforeSecond = gLampStatusMemPool_.inUseCount();
    LampStatus* status = gLampStatusMemPool.acquire();
    status->mTime = 2000;
    status->mColor = QStringLiteral("红");
    status->mCountdown = 3000;
    const LampStatus copy = *status;
    EXPECT_EQ(copy.mColor, status->mColor);
    EXPECT_EQ(gLampStatusMemPool.inUseCount(), before + 1);
    EXPECT_EQ(gLampStatusMemPool_.inUseCount(), beforeSecond);
    gLampStatusMemPool.release(status);
    EXPECT_EQ(gLampStatusMemPool.inUseCount(), before);
}
