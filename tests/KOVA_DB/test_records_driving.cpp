// Driving-model and lane-change parameter defaults, the lane-change lookup, and the
// simulation settings record with its run clock.
#include <gtest/gtest.h>

#include <ostream>

#include <QDateTime>
#include <QThread>

#include "ChangeLaneModelParam.h"
#include "DriveFollowedModelParam.h"
#include "DriveFollowedModelParamOVM.h"
#include "DriveFollowedModelParamWiedemann74.h"
#include "DriveFollowedModelParamWiedemann99.h"
#include "KovaTestSupport.h"
#include "RunSettings.h"
#include "SimulateConfiguration.h"

namespace {

// Checks the values a fresh parameter record carries and the arithmetic of the run clock against
// literal numbers, so a changed default fails here under its own field. The car-following records
// are compared field by field; the lane-change record is built from a type number, and its lookup
// gives those same built-in values when the list holds no match. The later tests move from a plain
// settings record to the run's state, which takes a copy of such a record and keeps batch number,
// start times and pause length apart from it. Each test builds its own objects, so their order
// does not matter.
TEST(DrivingParams, CarFollowingDefaults)
{
    const DriveFollowedModelParam d;
    EXPECT_EQ(d.modelParamID, 1);
    EXPECT_DOUBLE_EQ(d.maxAcce, 1.0);
    EXPECT_DOUBLE_EQ(d.safeTimeInterval, 1.5);
    EXPECT_DOUBLE_EQ(d.desireDece, 2.0);
    EXPECT_DOUBLE_EQ(d.spaceBetween, 2.0);
    EXPECT_DOUBLE_EQ(d.alfa, 4.0);
    EXPECT_DOUBLE_EQ(d.beit, 2.0);

    const DriveFollowedModelParamOVM ovm;
    EXPECT_EQ(ovm.modelParamID, 1);
    EXPECT_DOUBLE_EQ(ovm.hc, 13.0);
    EXPECT_DOUBLE_EQ(ovm.alpha, 0.4);

    const DriveFollowedModelParamWiedemann74 w74;
    // The two arrays are matched by position, so a field added or moved must change both, and the
    // loop bound with them. The index in a failure message is that position: 8 is CX with 40.0.
    const double w74Expected[] = {1.25, 2.5, 2.0, 1.0, 1.5, 0.55, 1.5, 1.5, 40.0, 0.1, 3.5, -20.0};
    const double w74Actual[] = {w74.AXAdd,   w74.AXMult,   w74.BXAdd, w74.BXMult,    w74.EXAdd,   w74.EXMult,
                                w74.OPDVAdd, w74.OPDVMult, w74.CX,    w74.BNULLMult, w74.BMAXadd, w74.BMINadd};
    for (int i = 0; i < 12; ++i)
        EXPECT_DOUBLE_EQ(w74Actual[i], w74Expected[i]) << "Wiedemann 74 field " << i;

    const DriveFollowedModelParamWiedemann99 w99;
    // CC4 and CC5 differ only in sign, -0.35 and 0.35, so exchanging them in the record fails at
    // indexes 4 and 5.
    const double w99Expected[] = {2.5, 2.0, 4.0, -8.0, -0.35, 0.35, 11.44, 0.1, 3.5, -20.0};
    const double w99Actual[] = {w99.CC0, w99.CC1, w99.CC2,       w99.CC3,     w99.CC4,
                                w99.CC5, w99.CC6, w99.BNULLmult, w99.BMAXadd, w99.BMINadd};
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(w99Actual[i], w99Expected[i]) << "Wiedemann 99 field " << i;
}

// One row of the table below: the type number given to the constructor and the coefficients
// expected from it. Both arrays must keep the order in which the test lists the record's fields,
// because they are compared by index.
struct LaneChangeCase
{
    long type;
    double head[7]; // beta0..beta4, rand, dist
    double lag[7];
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct. Without it a failing case would be printed as raw bytes instead of, say, "type3".
void PrintTo(const LaneChangeCase& c, std::ostream* os)
{
    *os << "type" << c.type;
}

class LaneChangeDefaults : public kovatest::TestWithParam<LaneChangeCase>
{};

TEST_P(LaneChangeDefaults, TypeGivesItsRow)
{
    const LaneChangeCase& c = GetParam();
    // The type number alone selects the coefficients; no list or database takes part.
    const ChangeLaneModelParam p(c.type);
    EXPECT_EQ(p.modelParamID, c.type);
    const double head[] = {p.headBeit0,     p.headBeit1Coef, p.headBeit2Coef, p.headBeit3Coef,
                           p.headBeit4Coef, p.headRandParam, p.headDistParam};
    const double lag[] = {p.lagBeit0,     p.lagBeit1Coef, p.lagBeit2Coef, p.lagBeit3Coef,
                          p.lagBeit4Coef, p.lagRandParam, p.lagDistParam};
    for (int i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(head[i], c.head[i]) << "head field " << i;
        EXPECT_DOUBLE_EQ(lag[i], c.lag[i]) << "lag field " << i;
    }
}

// Type 7 has no coefficients of its own: the record still keeps the number 7, and every head and
// lag value is zero.
INSTANTIATE_TEST_SUITE_P(
    Table, LaneChangeDefaults,
    ::testing::Values(
        LaneChangeCase{1, {1.0, 0.2, 0.35, 0.25, 0.0, 1.0, 0.008}, {1.5, 0.15, 0.45, 0.3, 0.0, 1.5, 0.008}},
        LaneChangeCase{2, {1.0, 0.15, 0.3, 0.2, 0.1, 1.0, 0.008}, {1.5, 0.1, 0.35, 0.25, 0.1, 1.5, 0.008}},
        LaneChangeCase{3, {0.5, 0.1, 0.25, 0.15, 0.05, 0.5, 0.008}, {1.0, 0.5, 0.3, 0.2, 0.05, 1.0, 0.008}},
        LaneChangeCase{7, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}}));

TEST(LaneChangeLookup, FirstMatchElseBuiltInDefaults)
{
    QList<ChangeLaneModelParam> empty;
    // With an empty list the answer is built from the type number, so type 2 gives the 0.15 and
    // 0.35 of its row in the table above.
    EXPECT_DOUBLE_EQ(ChangeLaneModelParam::getParam(empty, 2).headBeit1Coef, 0.15);
    EXPECT_DOUBLE_EQ(ChangeLaneModelParam::getParam(empty, 2).lagBeit2Coef, 0.35);
    EXPECT_TRUE(empty.isEmpty());

    // Two records share type 1 and differ only in headBeit0, which shows which of them the lookup
    // returns: 9.0 means the earlier one wins.
    ChangeLaneModelParam first(1), second(1), pressing(2);
    first.headBeit0 = 9.0;
    second.headBeit0 = 8.0;
    QList<ChangeLaneModelParam> list = {first, second, pressing};
    EXPECT_DOUBLE_EQ(ChangeLaneModelParam::getParam(list, 1).headBeit0, 9.0);
    const ChangeLaneModelParam third = ChangeLaneModelParam::getParam(list, 3);
    EXPECT_EQ(third.modelParamID, 3);
    EXPECT_DOUBLE_EQ(third.headBeit0, 0.5);
    EXPECT_DOUBLE_EQ(third.lagBeit1Coef, 0.5);
    // The record built for the absent type 3 is returned only; the lookup does not add it to the
    // list.
    EXPECT_EQ(list.size(), 3);
}

TEST(RunSettings, DefaultsAndKeptFieldsOfInital)
{
    RunSettings c;
    EXPECT_EQ(c.simuTimeInterval, 0);
    EXPECT_FALSE(c.recordTrace);
    EXPECT_TRUE(c.vehiDistWithPossion);
    EXPECT_TRUE(c.pedestrianDistWithPossion);
    EXPECT_DOUBLE_EQ(c.mAcceMultiples, 1.0);
    EXPECT_EQ(c.simuAccuracy, 20);
    EXPECT_TRUE(c.writeSimuResult);
    EXPECT_EQ(c.efficiency, 1);
    const int ideal = QThread::idealThreadCount();
    // One thread is left free when there is more than one: an ideal count of 8 gives 7. A count of
    // 1 stays 1, since subtracting would leave no thread.
    EXPECT_EQ(c.threadCount, ideal > 1 ? ideal - 1 : ideal);

    // Each field set from here on differs from its default, so the checks after inital() can tell
    // a kept value from a reset one.
    c.traceDirPath = QStringLiteral("/t");
    c.traceHeader = QStringLiteral("a,b");
    c.signalLampStatusHeader = QStringLiteral("c");
    c.modelsActived.insert(QStringLiteral("roadWorkZoneModel"));
    c.recordPedestrianTrace = true;
    c.recordTrace = true;
    c.recordSignalLampStatus = true;
    c.vehiDistWithPossion = false;
    c.setAcceMultiples(5);
    // Trace path, both headers, the active models and the pedestrian trace flag survive this call.
    // The two other recording flags, the distribution flag and the acceleration multiple return to
    // their defaults.
    c.inital();
    EXPECT_EQ(c.traceDirPath, QStringLiteral("/t"));
    EXPECT_EQ(c.traceHeader, QStringLiteral("a,b"));
    EXPECT_EQ(c.signalLampStatusHeader, QStringLiteral("c"));
    EXPECT_TRUE(c.modelsActived.contains(QStringLiteral("roadWorkZoneModel")));
    EXPECT_TRUE(c.recordPedestrianTrace);
    EXPECT_FALSE(c.recordTrace);
    EXPECT_FALSE(c.recordSignalLampStatus);
    EXPECT_TRUE(c.vehiDistWithPossion);
    EXPECT_EQ(c.acceMultiples(), 1);
}

// A run's state takes the settings it runs with and keeps its clock; a reset of the clock keeps
// the settings.
TEST(SimulateConfiguration, TakenSettingsAndTheClockAreApart)
{
    SimulateConfiguration c;
    EXPECT_DOUBLE_EQ(c.lastStepMSecs, 10.0);
    EXPECT_EQ(c.batchNumber(), 0);
    c.setBatchNumber(42);
    c.lastStepMSecs = 3.0;
    RunSettings settings;
    settings.simuAccuracy = 5;
    settings.traceDirPath = QStringLiteral("/t");
    c.takeSettings(settings);
    EXPECT_EQ(c.simuAccuracy, 5);
    EXPECT_EQ(c.traceDirPath, QStringLiteral("/t"));
    EXPECT_EQ(c.batchNumber(), 42);
    // An accuracy of 5 means five batches a second, so a batch lasts 1000 / 5 = 200 ms and 42 of
    // them make 8400 ms.
    EXPECT_DOUBLE_EQ(c.simuTimeIntervalWithAcceMutiples(), 8400.0) << "42 batches of 200 ms";
    RunSettings other;
    // The overload with an argument takes the accuracy from that record but the batch number from
    // this object: 42 * 1000 / 10 = 4200.
    other.simuAccuracy = 10;
    EXPECT_DOUBLE_EQ(c.simuTimeIntervalWithAcceMutiples(other), 4200.0) << "the same clock at 100 ms a batch";
    c.resetClock();
    EXPECT_EQ(c.batchNumber(), 0);
    EXPECT_DOUBLE_EQ(c.lastStepMSecs, 10.0);
    EXPECT_EQ(c.simuAccuracy, 5);
    settings.simuAccuracy = 7;
    EXPECT_EQ(c.simuAccuracy, 5) << "a copy, not the settings themselves";
}

TEST(SimulateConfiguration, AccelerationMultipleBelowOneBecomesOne)
{
    SimulateConfiguration c;
    c.setAcceMultiples(8);
    EXPECT_EQ(c.acceMultiples(), 8);
    c.setAcceMultiples(0);
    EXPECT_DOUBLE_EQ(c.mAcceMultiples, 1.0);
    // Going to 4 first makes the clamp visible; otherwise the 1.0 could be left over from the call
    // before.
    c.setAcceMultiples(4);
    c.setAcceMultiples(-3);
    EXPECT_DOUBLE_EQ(c.mAcceMultiples, 1.0);
    // Writing the field directly goes round the setter and its lower limit. The getter returns a
    // whole number by cutting off the fraction, so 2.7 reads as 2, not 3.
    c.mAcceMultiples = 2.7;
    EXPECT_EQ(c.acceMultiples(), 2);
}

TEST(SimulateConfiguration, SimulatedTimeByBatchesOrByClock)
{
    SimulateConfiguration c;
    c.simuAccuracy = 20;
    c.setBatchNumber(100);
    EXPECT_DOUBLE_EQ(c.simuTimeIntervalWithAcceMutiples(), 5000.0);
    c.simuAccuracy = 30;
    // 1000 / 30 has to be a floating-point division; whole numbers would give 33 and miss the
    // tolerance.
    c.setBatchNumber(1);
    EXPECT_NEAR(c.simuTimeIntervalWithAcceMutiples(), 33.3333, 1e-3);

    // With byCpuTime set, the time is period start minus run start minus pause: 9000 - 1000 - 500
    // = 7500. The pause of 500.9 loses its fraction when stored, and the batch number 12345 plays
    // no part.
    c.byCpuTime = true;
    c.setStartMSecsSinceEpoch(1000);
    c.setCurrPeriodStartMSecsSinceEpoch(9000);
    c.setPauseTimeLength(500.9);
    c.setBatchNumber(12345);
    EXPECT_DOUBLE_EQ(c.simuTimeIntervalWithAcceMutiples(), 7500.0);
}

TEST(SimulateConfiguration, PauseBookkeeping)
{
    // A pause start of 0 means that no pause is open. The total grows only when an open pause is
    // closed, but reading it during a pause adds the time since that start.
    SimulateConfiguration c;
    c.setPauseAll(false); // no pause open: nothing happens
    EXPECT_EQ(c.pauseTimeLength(), 0);
    EXPECT_EQ(c.pauseStartMSecsSinceEpoch, 0);

    c.setPauseAll(true);
    const qint64 firstStart = c.pauseStartMSecsSinceEpoch;
    EXPECT_GT(firstStart, 0);
    // Moving the start back simulates the waiting time, so the test needs no sleep.
    c.pauseStartMSecsSinceEpoch = firstStart - 1000; // as if paused a second ago
    c.setPauseAll(true);                             // second pause keeps the first start
    EXPECT_EQ(c.pauseStartMSecsSinceEpoch, firstStart - 1000);
    EXPECT_GE(c.pauseTimeLength(), 1000); // grows with the clock while paused
    c.setPauseAll(false);
    const qint64 total = c.pauseTimeLength();
    EXPECT_GE(total, 1000);
    EXPECT_EQ(c.pauseStartMSecsSinceEpoch, 0);
    EXPECT_EQ(c.pauseTimeLength(), total); // fixed once resumed

    c.recordStopDateTime(); // not paused: no change
    EXPECT_EQ(c.pauseTimeLength(), total);
    c.setPauseAll(true);
    c.pauseStartMSecsSinceEpoch = QDateTime::currentMSecsSinceEpoch() - 200;
    // Stopping closes an open pause just as resuming does: its 200 ms join the earlier total, and
    // the start returns to 0. The check is a lower bound because the clock moves on meanwhile.
    c.recordStopDateTime();
    EXPECT_FALSE(c.isPauseAll());
    EXPECT_GE(c.pauseTimeLength(), total + 200);
    EXPECT_EQ(c.pauseStartMSecsSinceEpoch, 0);

    c.initPauseDateTime();
    EXPECT_EQ(c.pauseTimeLength(), 0);
}

TEST(SimulateConfiguration, InitStartDateTimeResetsMultipleOnlyByClock)
{
    SimulateConfiguration c;
    c.setAcceMultiples(6);
    c.setStartMSecsSinceEpoch(77);
    c.setBatchNumber(9);
    // Start time and batch number are cleared in both modes. The multiple of 6 survives while time
    // is counted in batches and falls back to 1 only once byCpuTime is set.
    c.initStartDateTime();
    EXPECT_EQ(c.startMSecsSinceEpoch(), 0);
    EXPECT_EQ(c.batchNumber(), 0);
    EXPECT_EQ(c.acceMultiples(), 6);
    c.byCpuTime = true;
    c.initStartDateTime();
    EXPECT_EQ(c.acceMultiples(), 1);
}

} // namespace
