// The lamp step of a batch: fixed-time colours over a whole cycle of the crossroads sample,
// amber and red with their timing, plan offsets, plan windows and switching between plans, the
// run flag, the plug-in's take-over of single lamps and of the whole step, its cycle-start
// calls, a phase whose colours last 0 s, the lamp states a run records, and lamps a plug-in
// changes while it is asked about another.
#include <functional>
#include <gtest/gtest.h>

#include <QColor>
#include <QHash>
#include <QStringList>

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include "CustomerSimulator.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaScriptHooks.h"
#include "KovaTestCallees.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSimulators.h"
#include "LampColorSimulator.h"
#include "NetworkSettings.h"
#include "RunSimulatorHooks.h"
#include "SampleNets.h"
#include "SignalContralSimulator.h"
#include "SignalControl.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SignalsFixture.h"

namespace lamp_colors_test {

using signals_fixture::Colors;

// A plug-in that logs the lamp hooks it is asked and answers as a test sets.
class LampPlugin : public CustomerSimulator
{
public:
    bool beforeCalcLampColor(bool& keepOn) override
    {
        mlCalls.append(QStringLiteral("before"));
        if (mbTakeOver)
            keepOn = false;
        return mbTakeOver;
    }
    bool calcLampColor(ISignalLamp* lamp) override
    {
        mlCalls.append(QStringLiteral("lamp %1").arg(lamp->id()));
        if (mOnAsked)
            mOnAsked(lamp);
        paintOther(lamp);
        if (!mlOwnLamps.contains(lamp->id()))
            return false;
        lamp->setLampColor(QStringLiteral("Y"));
        return true;
    }
    // Asked about a lamp of the first id, the plug-in sets the colour of the lamp of the second.
    void paintOther(ISignalLamp* lamp)
    {
        const auto other = mhPaintOther.constFind(lamp->id());
        if (other != mhPaintOther.constEnd())
            other.value()->setLampColor(QStringLiteral("Y"));
    }
    void signalPhaseOnPeriodBegin(ISignalPhase* phase) override
    {
        mlCalls.append(QStringLiteral("period %1").arg(phase->id()));
    }

    QStringList mlCalls;
    bool mbTakeOver = false;
    QList<long> mlOwnLamps;
    QHash<long, ISignalLamp*> mhPaintOther;
    std::function<void(ISignalLamp*)> mOnAsked; // called first whenever asked about a lamp
};

class LampHost : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    LampPlugin mSimulator;
};

// Installs the plug-in host as gpKovaPlugin for its lifetime.
class PluginScope
{
public:
    PluginScope() : mpPrevious(gpKovaPlugin) { kovatest::usePlugin(&mHost); }
    ~PluginScope() { kovatest::usePlugin(mpPrevious); }
    LampPlugin& plugin() { return mHost.mSimulator; }

private:
    LampHost mHost;
    KovaPlugin* mpPrevious;
};

class LampColorsTest : public signals_fixture::SignalsFixture
{
protected:
    // One lamp step at `ms`, batch numbered as the clock counts.
    void step(long ms) { mLamps.calcLampColors(ms, ms * kAccuracy / 1000); }

    // Twins of the lamps: copies of their records, which the per-lamp rule works out on their own.
    static std::vector<std::unique_ptr<GSignalLamp>> twinsOf(const QList<GSignalLamp*>& lamps)
    {
        std::vector<std::unique_ptr<GSignalLamp>> twins;
        for (GSignalLamp* l : lamps)
            twins.emplace_back(new GSignalLamp(nullptr, new SignalLamp(*l->signalLamp())));
        return twins;
    }

    // After the lamp step of `batch` at `ms`: every lamp that `skip` does not name shows what its
    // twin shows once the per-lamp rule has worked the twin out for the same batch.
    static void expectLampsAsTheirTwins(const QList<GSignalLamp*>& lamps,
                                        const std::vector<std::unique_ptr<GSignalLamp>>& twins, long batch, long ms,
                                        const std::function<bool(GSignalLamp*)>& skip = nullptr)
    {
        for (int i = 0; i < lamps.size(); ++i) {
            GSignalLamp* l = lamps.at(i);
            GSignalLamp* twin = twins.at(std::size_t(i)).get();
            LampColorSimulator::calcLampColor(twin, batch, ms);
            if (skip && skip(l))
                continue;
            ASSERT_EQ(l->color(), twin->color()) << "lamp " << i << " at " << ms;
            ASSERT_EQ(l->intervalMs(), twin->intervalMs()) << "lamp " << i << " at " << ms;
            ASSERT_EQ(l->elapsedMs(), twin->elapsedMs()) << "lamp " << i << " at " << ms;
            ASSERT_EQ(l->remainingMs(), twin->remainingMs()) << "lamp " << i << " at " << ms;
            ASSERT_EQ(l->signalLamp()->signalPhase, twin->signalLamp()->signalPhase) << "lamp " << i << " at " << ms;
        }
    }

    struct TimedChange
    {
        long ms;
        std::function<void()> apply;
    };
    // A lamp step every 100 ms from 0 to `endMs`, each change made before the step of its time,
    // every lamp compared with its twin after each step.
    void stepBesideTwins(const QList<GSignalLamp*>& lamps,
                                const std::vector<std::unique_ptr<GSignalLamp>>& twins,
                                const std::vector<TimedChange>& changes, long endMs,
                                const std::function<bool(GSignalLamp*)>& skip = nullptr)
    {
        long batch = 0;
        for (long ms = 0; ms <= endMs; ms += 100) {
            ++batch;
            for (const TimedChange& change : changes)
                if (change.ms == ms)
                    change.apply();
            mLamps.calcLampColors(ms, batch);
            ASSERT_NO_FATAL_FAILURE(expectLampsAsTheirTwins(lamps, twins, batch, ms, skip));
        }
    }
};

// Both phases of the crossroads plan (cycle 60 s, offset 0): east-west green 27 s, amber 3 s,
// red 30 s; north-south red 30 s, green 27 s, amber 3 s. A colour reaches to the end of its
// interval inclusive; at 0 s no plan window holds the time yet.
TEST_F(LampColorsTest, CrossroadsLampsOverAWholeCycle)
{
    const samplenets::SampleNetwork built = samplenets::buildCrossroads(net());
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    ASSERT_EQ(built.lamps.size(), 16);
    // The lamps of the first phase (east-west) and of the second (north-south).
    QList<GSignalLamp*> eastWest;
    QList<GSignalLamp*> northSouth;
    for (ISignalLamp* lamp : built.lamps) {
        ISignalPlan* plan = lamp->signalPlan();
        ASSERT_NE(plan, nullptr);
        (lamp->signalPhase() == plan->phases().first() ? eastWest : northSouth)
            .append(GSignalLamp::iToGSignalLamp(lamp));
    }
    ASSERT_EQ(eastWest.size(), 8);
    ASSERT_EQ(northSouth.size(), 8);

    struct Row
    {
        long ms;
        const char* eastWest;
        const char* northSouth;
        int eastWestElapsedMs;
    };
    const Row rows[] = {
        {0, "gray", "gray", 0},   {100, "G", "R", 100},     {26900, "G", "R", 26900}, {27000, "G", "R", 27000},
        {27100, "Y", "R", 100},   {30000, "Y", "R", 3000},  {30100, "R", "G", 100},   {57000, "R", "G", 27000},
        {57100, "R", "Y", 27100}, {59900, "R", "Y", 29900}, {60000, "G", "R", 0},     {60100, "G", "R", 100},
        {3600000, "G", "R", 0},   {3627500, "Y", "R", 500},
    };
    for (const Row& row : rows) {
        step(row.ms);
        for (GSignalLamp* lamp : eastWest)
            EXPECT_EQ(lamp->color(), QLatin1String(row.eastWest)) << "east-west at " << row.ms;
        for (GSignalLamp* lamp : northSouth)
            EXPECT_EQ(lamp->color(), QLatin1String(row.northSouth)) << "north-south at " << row.ms;
        if (row.ms > 0)
            EXPECT_EQ(eastWest.first()->elapsedMs(), row.eastWestElapsedMs) << "at " << row.ms;
    }
}

// Green 30 s, amber 3 s, red 27 s in a plan from 0 to 3600 s: the colour, its length, the time
// in it and the time left, with the plan's offset shifting the cycle back.
TEST_F(LampColorsTest, ColourAndTimingAtOffsets)
{
    struct Case
    {
        int offset; // s
        long ms;
        const char* color;
        int lengthMs;
        int elapsedMs;
    };
    const Case cases[] = {
        {0, 10000, "G", 30000, 10000},
        {0, 31000, "Y", 3000, 1000},
        {0, 40000, "R", 27000, 7000},
        {10, 5000, "R", 27000, 22000},
        {10, 15000, "G", 30000, 5000},
        {10, 43000, "Y", 3000, 3000},
        // An offset longer than the cycle counts from the cycle start as a shorter one does.
        {70, 5000, "R", 27000, 22000},
        {70, 15000, "G", 30000, 5000},
    };
    for (const Case& c : cases) {
        SignalPlan* p = plan(60, c.offset, 0, 3600);
        GSignalLamp* l = lamp(phase(p, {{"G", 30}, {"Y", 3}, {"R", 27}}));
        ASSERT_NE(l, nullptr);
        LampColorSimulator::calcLampColor(l, 1, c.ms);
        EXPECT_EQ(l->color(), QLatin1String(c.color)) << "offset " << c.offset << " at " << c.ms;
        EXPECT_EQ(l->intervalMs(), c.lengthMs) << "offset " << c.offset << " at " << c.ms;
        EXPECT_EQ(l->elapsedMs(), c.elapsedMs) << "offset " << c.offset << " at " << c.ms;
        EXPECT_EQ(l->remainingMs(), c.lengthMs - c.elapsedMs) << "offset " << c.offset << " at " << c.ms;
    }
}

// A lamp is grey outside its plan's window, without the run flag, and without phases; a lamp
// of a phase whose colours last 0 s keeps what it showed.
TEST_F(LampColorsTest, GreyAndUnchangedLamps)
{
    SignalPlan* window = plan(60, 0, 100, 200);
    GSignalLamp* windowed = lamp(phase(window, {{"G", 60}}));
    SignalPlan* zeroPlan = plan(60, 0, 0, 3600);
    GSignalLamp* zero = lamp(phase(zeroPlan, {{"G", 0}, {"R", 0}}), 1);
    ASSERT_TRUE(windowed && zero);

    struct Case
    {
        long ms;
        const char* color;
    };
    for (const Case& c : {Case{50000, "gray"}, Case{150000, "G"}, Case{200000, "gray"}, Case{250000, "gray"}}) {
        LampColorSimulator::calcLampColor(windowed, 1, c.ms);
        EXPECT_EQ(windowed->color(), QLatin1String(c.color)) << "at " << c.ms;
    }

    zero->setLampColor(QStringLiteral("R"));
    LampColorSimulator::calcLampColor(zero, 1, 5000);
    EXPECT_EQ(zero->color(), QLatin1String("R"));

    LampColorSimulator::calcLampColor(windowed, 1, 150000);
    NetworkSettings::ofOpenNetwork().display.simuRunning = false;
    LampColorSimulator::calcLampColor(windowed, 1, 150000);
    EXPECT_EQ(windowed->color(), QLatin1String("gray"));

    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    windowed->signalLamp()->phases.clear();
    windowed->setLampColor(QStringLiteral("G"));
    LampColorSimulator::calcLampColor(windowed, 1, 150000);
    EXPECT_EQ(windowed->color(), QLatin1String("gray"));
}

// A lamp with one phase in each of two plans of its controller follows the plan whose window
// holds the time; the later plan's cycle starts where the earlier plan's window ended.
TEST_F(LampColorsTest, PlanSwitching)
{
    SignalPlan* morning = plan(60, 0, 0, 100);
    SignalPlan* day = plan(60, 0, 100, 400);
    SignalPhase* morningPhase = phase(morning, {{"G", 60}});
    SignalPhase* dayPhase = phase(day, {{"G", 20}, {"R", 40}});
    GSignalLamp* l = lamp(morningPhase);
    ASSERT_NE(l, nullptr);
    net()->addSignalPhaseToLamp(int(dayPhase->id()), l);
    ASSERT_EQ(l->signalLamp()->phases.size(), 2);

    struct Case
    {
        long ms;
        SignalPhase* current;
        const char* color;
        int elapsedMs;
    };
    const Case cases[] = {
        {50000, morningPhase, "G", 50000},
        // 10 s after the morning plan ended the day plan is 10 s into its green (a cycle counted
        // from 0 s would be 50 s in, in its red).
        {110000, dayPhase, "G", 10000},
        {125000, dayPhase, "R", 5000},
        {160000, dayPhase, "G", 0},
        {90000, morningPhase, "G", 30000},
    };
    for (const Case& c : cases) {
        LampColorSimulator::calcLampColor(l, 1, c.ms);
        EXPECT_EQ(l->signalLamp()->signalPhase, c.current) << "at " << c.ms;
        EXPECT_EQ(l->color(), QLatin1String(c.color)) << "at " << c.ms;
        EXPECT_EQ(l->elapsedMs(), c.elapsedMs) << "at " << c.ms;
    }
}

// The plug-in is asked in the step's order: the take-over first, then each lamp not under
// runtime control, then the cycle starts (phases whose colours last 0 s are skipped). A lamp it
// answers for keeps the plug-in's colour.
TEST_F(LampColorsTest, PluginHooksInOrder)
{
    PluginScope scope;
    SignalPlan* p = plan(60, 0, 0, 3600);
    SignalPhase* running = phase(p, {{"G", 30}, {"R", 30}});
    SignalPhase* empty = phase(p, {{"G", 0}});
    GSignalLamp* own = lamp(running, 0);
    GSignalLamp* builtIn = lamp(running, 1);
    ASSERT_TRUE(own && builtIn && empty);
    scope.plugin().mlOwnLamps = {own->id()};

    step(60000);
    const QStringList expected = {QStringLiteral("before"), QStringLiteral("lamp %1").arg(own->id()),
                                  QStringLiteral("lamp %1").arg(builtIn->id()),
                                  QStringLiteral("period %1").arg(running->id())};
    EXPECT_EQ(scope.plugin().mlCalls, expected);
    EXPECT_EQ(own->color(), QLatin1String("Y"));
    EXPECT_EQ(builtIn->color(), QLatin1String("G"));

    // No cycle starts between two cycle starts.
    scope.plugin().mlCalls.clear();
    step(60100);
    EXPECT_FALSE(scope.plugin().mlCalls.join(',').contains(QLatin1String("period")));
}

// A plug-in asked about one lamp may set another's colour. A lamp later in the step's pass is
// worked out again in the same pass; one the pass has left shows the plug-in's colour until the
// next step works it out again. Before and after, every lamp shows what the per-lamp rule shows.
TEST_F(LampColorsTest, ALampAPlugInSetsWhileAskedAboutAnotherIsWorkedOutAgain)
{
    PluginScope scope;
    SignalPlan* p = plan(60, 0, 0, 3600);
    SignalPhase* running = phase(p, {{"G", 30}, {"R", 30}});
    GSignalLamp* first = lamp(running, 0);
    GSignalLamp* second = lamp(running, 1);
    ASSERT_TRUE(first && second);
    ASSERT_LT(gpScene->mlGSignalLamp.indexOf(first), gpScene->mlGSignalLamp.indexOf(second));
    std::unique_ptr<GSignalLamp> twin(new GSignalLamp(nullptr, new SignalLamp(*first->signalLamp())));
    long batch = 0;
    const auto stepAndCompare = [&](long ms, const char* firstColour, const char* secondColour) {
        SCOPED_TRACE(ms);
        mLamps.calcLampColors(ms, ++batch);
        LampColorSimulator::calcLampColor(twin.get(), batch, ms);
        EXPECT_EQ(first->color(), firstColour ? QString::fromLatin1(firstColour) : twin->color());
        EXPECT_EQ(second->color(), secondColour ? QString::fromLatin1(secondColour) : twin->color());
        if (!firstColour)
            EXPECT_EQ(first->elapsedMs(), twin->elapsedMs());
        if (!secondColour)
            EXPECT_EQ(second->elapsedMs(), twin->elapsedMs());
    };
    for (long ms = 1000; ms <= 3000; ms += 100)
        stepAndCompare(ms, nullptr, nullptr);
    scope.plugin().mhPaintOther = {{first->id(), second}};
    stepAndCompare(3100, nullptr, nullptr);
    scope.plugin().mhPaintOther = {{second->id(), first}};
    stepAndCompare(3200, "Y", nullptr);
    scope.plugin().mhPaintOther.clear();
    for (long ms = 3300; ms <= 5000; ms += 100)
        stepAndCompare(ms, nullptr, nullptr);
}

// A plug-in that takes the step over freezes every built-in colour, those of the runtime signal
// control included; a lamp under runtime control is never offered to the plug-in.
TEST_F(LampColorsTest, PluginTakeOverFreezesEveryLamp)
{
    PluginScope scope;
    SignalPlan* fixedPlan = plan(60, 0, 0, 3600);
    GSignalLamp* fixed = lamp(phase(fixedPlan, {{"G", 30}, {"R", 30}}), 0);
    SignalPlan* dynaPlan = plan(60, 0, 0, 3600);
    SignalPhase* dynaFirst = phase(dynaPlan, {{"G", 30}, {"R", 30}});
    phase(dynaPlan, {{"R", 30}, {"G", 30}});
    GSignalLamp* controlled = lamp(dynaFirst, 1);
    ASSERT_TRUE(fixed && controlled);

    SignalContralSimulator control;
    const simutest::PublishedSimulators published(&control);
    setSimuTime(5000);
    QList<Online::SignalContralParam> params{timing(dynaPlan->mId, 0, {10, 10})};
    control.createSignalContralByDynaInfo(params);
    ASSERT_EQ(control.lampByDynaInfo(), QList<GSignalLamp*>{controlled});

    step(5000);
    mLamps.calcSignalLampColor(5000);
    EXPECT_FALSE(scope.plugin().mlCalls.contains(QStringLiteral("lamp %1").arg(controlled->id())));
    EXPECT_EQ(fixed->color(), QLatin1String("G"));
    const QString controlledBefore = controlled->color();
    EXPECT_NE(controlledBefore, QLatin1String("gray"));

    scope.plugin().mbTakeOver = true;
    for (long ms = 5100; ms <= 40000; ms += 100) {
        EXPECT_FALSE(mLamps.calcLampColors(ms, ms / 100));
        mLamps.calcSignalLampColor(ms);
    }
    EXPECT_EQ(fixed->color(), QLatin1String("G"));
    EXPECT_EQ(controlled->color(), controlledBefore);
    EXPECT_EQ(control.signalControlByDynaInfo().first()->mPhaseChangeCount, 0);

    // Handing the step back lets both kinds run again.
    scope.plugin().mbTakeOver = false;
    step(40000);
    mLamps.calcSignalLampColor(40000);
    EXPECT_EQ(fixed->color(), QLatin1String("R"));
    EXPECT_EQ(control.signalControlByDynaInfo().first()->mCurrColor, QLatin1String("Y"));
}

// With the lamp-state switch on, each step records one state per lit lamp (time, colour, phase,
// time left); grey lamps and steps with the switch off record nothing.
TEST_F(LampColorsTest, RecordedLampStates)
{
    SignalPlan* p = plan(60, 0, 0, 3600);
    SignalPhase* ph = phase(p, {{"G", 2}, {"Y", 1}, {"R", 2}});
    GSignalLamp* l = lamp(ph);
    ASSERT_NE(l, nullptr);

    kovatest::runSettings().recordSignalLampStatus = true;
    for (long ms : {0L, 1000L, 2500L, 4000L})
        step(ms);
    kovatest::runSettings().recordSignalLampStatus = false;
    step(4500);

    struct Row
    {
        double ms;
        const char* color;
        int countdownMs;
    };
    // At 0 s no window holds the time: grey, nothing recorded.
    const Row rows[] = {{1000, "G", 1000}, {2500, "Y", 500}, {4000, "R", 1000}};
    const QList<LampStatus> states = l->statusList();
    ASSERT_EQ(states.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(states.at(i).mTime, rows[i].ms);
        EXPECT_EQ(states.at(i).mColor, QLatin1String(rows[i].color)) << "at " << rows[i].ms;
        EXPECT_EQ(states.at(i).mCountdown, rows[i].countdownMs) << "at " << rows[i].ms;
        EXPECT_EQ(states.at(i).mPhaseId, int(ph->id()));
    }
    l->releaseStatus();
}

// The phases' own colour state follows the cycle measured from the run's start: a colour list
// changed during an earlier run moved the phase's cycle start, and the run set-up puts it back.
TEST_F(LampColorsTest, RunSetupRestartsThePhaseCycles)
{
    SignalPlan* p = plan(60, 0, 0, 3600);
    SignalPhase* ph = phase(p, {{"G", 30}, {"R", 30}});
    ASSERT_NE(ph, nullptr);
    kovatest::testHost().setSimuTime(45000);
    ph->setColorList({{"G", 30}, {"R", 30}});
    ASSERT_EQ(ph->timeOffsetMs(), 45000);

    step(50000);
    EXPECT_EQ(ph->phaseColor().color, QLatin1String("G")); // 5 s after the change
    mLamps.initSignalGroup();
    EXPECT_EQ(ph->timeOffsetMs(), 0);
    step(50000);
    EXPECT_EQ(ph->phaseColor().color, QLatin1String("R"));
}

// The lamp step keeps a lamp's result while it holds and lets the colour's timing run with the
// clock; at every batch it must show what the rule worked out afresh for that lamp shows. Each
// lamp has a twin outside the scene (same record) that the per-lamp rule computes in every batch;
// over several cycles, plan windows, a switch between plans, a colour of 0 s, steps back in time,
// colour and offset changes during the run, a colour set from outside and the run flag going off
// and on, both must agree in colour, timing and current phase.
TEST_F(LampColorsTest, TheStepShowsWhatThePerLampRuleShowsInEveryBatch)
{
    SignalPlan* plain = plan(60, 0, 0, 3600);
    SignalPhase* plainPhase = phase(plain, {{"G", 30}, {"Y", 3}, {"R", 27}});
    SignalPlan* shifted = plan(60, 10, 0, 3600);
    SignalPhase* shiftedPhase = phase(shifted, {{"G", 30}, {"Y", 3}, {"R", 27}});
    SignalPlan* windowed = plan(60, 0, 100, 200);
    SignalPhase* windowedPhase = phase(windowed, {{"G", 25}, {"R", 35}});
    SignalPlan* morning = plan(60, 0, 0, 150);
    SignalPlan* day = plan(60, 0, 150, 400);
    SignalPhase* morningPhase = phase(morning, {{"G", 60}});
    SignalPhase* dayPhase = phase(day, {{"G", 20}, {"R", 40}});
    SignalPhase* zeroFirst = phase(plain, {{"G", 0}, {"R", 5}, {"Y", 5}});
    QList<GSignalLamp*> lamps = {lamp(plainPhase, 0), lamp(shiftedPhase, 1), lamp(windowedPhase, 0),
                                 lamp(morningPhase, 1), lamp(zeroFirst, 0)};
    for (GSignalLamp* l : lamps)
        ASSERT_NE(l, nullptr);
    net()->addSignalPhaseToLamp(int(dayPhase->id()), lamps.at(3));
    ASSERT_EQ(lamps.at(3)->signalLamp()->phases.size(), 2);
    const std::vector<std::unique_ptr<GSignalLamp>> twins = twinsOf(lamps);

    // The batches in order, with steps back in time among them.
    QList<long> times;
    for (long ms = 0; ms <= 450000; ms += 100)
        times.append(ms);
    times << 50000 << 149900 << 150000 << 30000 << 30100 << 99900;
    long batch = 0;
    for (long ms : qAsConst(times)) {
        ++batch;
        if (ms == 120000) {
            // Colours set from outside last until the next step.
            lamps.at(0)->setLampColor(QStringLiteral("Y"));
            twins.at(0)->setLampColor(QStringLiteral("Y"));
        } else if (ms == 230000) {
            kovatest::testHost().setSimuTime(ms);
            plainPhase->setColorList({{"G", 10}, {"R", 10}});
        } else if (ms == 260000) {
            shifted->setPhasedifference(25);
        } else if (ms == 300000) {
            NetworkSettings::ofOpenNetwork().display.simuRunning = false;
        } else if (ms == 301000) {
            NetworkSettings::ofOpenNetwork().display.simuRunning = true;
        } else if (ms == 350000) {
            windowed->setStoredEndTime(500); // a window reopened during the run
        }
        mLamps.calcLampColors(ms, batch);
        ASSERT_NO_FATAL_FAILURE(expectLampsAsTheirTwins(lamps, twins, batch, ms));
    }
}

// Phases that move to other places in their plan between batches, one that joins the plan with
// the same plan, cycle and number of colour changes as another, and colour lists changed after
// the moves: the lamps show what the per-lamp rule shows in every batch.
TEST_F(LampColorsTest, LampsFollowTheRuleWhilePhasesMoveInTheirPlan)
{
    SignalPlan* shared = plan(60, 0, 0, 3600);
    SignalPhase* first = phase(shared, {{"G", 30}, {"R", 30}});
    SignalPhase* kept = phase(shared, {{"G", 20}, {"R", 40}});
    // Built alike (the same plan, cycle and list changes), but red first; not in the plan yet.
    SignalPhase* later = phase(shared, {{"R", 30}, {"G", 30}});
    shared->removePhase(later);
    QList<GSignalLamp*> lamps = {lamp(first, 0), lamp(kept, 1), lamp(later, 0)};
    for (GSignalLamp* l : lamps)
        ASSERT_NE(l, nullptr);
    const std::vector<std::unique_ptr<GSignalLamp>> twins = twinsOf(lamps);

    const std::vector<TimedChange> changes = {
        // The new phase in front: the other two move a place on.
        {10000, [&] { shared->setPhaseList(QList<SignalPhase*>{later} + shared->phaseList()); }},
        // A moved phase's colours changed.
        {15000,
         [&] {
             kovatest::testHost().setSimuTime(15000);
             kept->setColorList({{"G", 10}, {"R", 10}});
         }},
        // The first phase out: the new one and the kept one in the first two places.
        {20000, [&] { shared->removePhase(first); }},
        // The first one back at the end, its colours changed there.
        {25000,
         [&] {
             shared->setPhaseList(shared->phaseList() + QList<SignalPhase*>{first});
             kovatest::testHost().setSimuTime(25000);
             first->setColorList({{"R", 5}, {"G", 5}});
         }},
        // The new phase's colours changed, then its place swapped with the kept one's.
        {30000,
         [&] {
             kovatest::testHost().setSimuTime(30000);
             later->setColorList({{"Y", 4}, {"R", 4}});
             QList<SignalPhase*> swapped = shared->phaseList();
             swapped.swapItemsAt(0, 1);
             shared->setPhaseList(swapped);
         }},
    };
    stepBesideTwins(lamps, twins, changes, 40000);
}

// The scene's lamp list changing between batches: lamps swapping places, one leaving and coming
// back at another place, one taken over by the plug-in while at another place and then back at its
// own. Every lamp in the list and not the plug-in's shows in every batch what the per-lamp rule
// shows (a lamp's kept result from another place, or from before it moved, would show an old
// colour or timing).
TEST_F(LampColorsTest, LampsFollowTheRuleWhileTheirPlacesInTheListChange)
{
    PluginScope scope;
    SignalPlan* shared = plan(60, 0, 0, 3600);
    const std::vector<SignalPhase*> phases = {
        phase(shared, {{"G", 30}, {"R", 30}}), phase(shared, {{"R", 7}, {"G", 13}, {"Y", 3}}),
        phase(shared, {{"G", 4}, {"R", 4}, {"Y", 4}}), phase(shared, {{"Y", 11}, {"G", 2}})};
    QList<GSignalLamp*> lamps;
    for (size_t i = 0; i < phases.size(); ++i)
        lamps.append(lamp(phases[i], int(i % 2)));
    for (GSignalLamp* l : lamps)
        ASSERT_NE(l, nullptr);
    const std::vector<std::unique_ptr<GSignalLamp>> twins = twinsOf(lamps);
    QList<GSignalLamp*>& list = gpScene->mlGSignalLamp;
    const QList<GSignalLamp*> original = list;
    const auto placeOf = [&](int i) { return list.indexOf(lamps.at(i)); };

    const std::vector<TimedChange> changes = {
        {5000, [&] { list.swapItemsAt(placeOf(0), placeOf(1)); }},
        {8000, [&] { list.removeAll(lamps.at(2)); }},
        {9000, [&] { list.prepend(lamps.at(2)); }},
        // Lamp 3 at the front while the plug-in sets it, then back at its place.
        {9500,
         [&] {
             list.removeAll(lamps.at(3));
             list.prepend(lamps.at(3));
             scope.plugin().mlOwnLamps = {lamps.at(3)->id()};
         }},
        {9600,
         [&] {
             scope.plugin().mlOwnLamps.clear();
             list = original;
         }},
        {14000, [&] { list.swapItemsAt(placeOf(1), placeOf(3)); }},
        {14100, [&] { list.append(nullptr); }},
        {14200, [&] { list.swapItemsAt(placeOf(1), list.size() - 1); }},
        {19000, [&] { list = original; }},
    };
    // A lamp out of the list or the plug-in's is not the step's to work out.
    stepBesideTwins(lamps, twins, changes, 25000,
                    [&](GSignalLamp* l) { return !list.contains(l) || scope.plugin().mlOwnLamps.contains(l->id()); });
    list = original;
}

// The samples' own plans (the crossroads, the grid), with and without a plug-in that is asked
// about every lamp: in every batch of a few cycles every lamp shows what the per-lamp rule shows,
// and the run gives, batch by batch, the colours and timings of a run in which every pass went
// through every lamp. Between batches a lamp is set from outside, a plug-in asked about one lamp
// sets another, a phase's colours and a plan's offset change, the run flag goes off and on, a
// lamp leaves the list and comes back, and the time steps back. A run's hook table may say of the
// plug-in's simulator that it overrides the lamp hook (asked as a native one is) or that it leaves
// it to the base class: then the quick passes ask it about no lamp, and lamps and phases and the
// plug-in's other calls are as in a run of full passes that asked it about every lamp.
enum class LampHookTable { None, SaysOverridden, SaysNotOverridden };
struct SampleLampsCase
{
    const char* name;
    samplenets::SampleNetwork (*build)(NetInterface*);
    bool withPlugin;
    LampHookTable table = LampHookTable::None;
};

// What the hook table answers of the simulator it is told, for the cases above.
const void* gpTabledSimulator = nullptr;
bool gbTableSaysOverridden = false;
bool tabledLampHook(const void* simulator, SimulatorHookSet& overridden)
{
    if (simulator != gpTabledSimulator)
        return false;
    overridden = SimulatorHookSet::none();
    overridden.set(SimulatorHook::afterStep);
    overridden.set(SimulatorHook::calcLampColor, gbTableSaysOverridden);
    return true;
}

class SampleLampsTest : public LampColorsTest, public ::testing::WithParamInterface<SampleLampsCase>
{
protected:
    void TearDown() override
    {
        mLamps.setQuickPassAllowed(true);
        RunSimulatorHooks::clear();
        KovaScriptHooks::gOverriddenHooks.store(mTableBefore);
        gpTabledSimulator = nullptr;
        LampColorsTest::TearDown();
    }
    // The run's hook table for the plug-in's simulator, as the case has it.
    void takeHookTable(LampPlugin& simulator)
    {
        if (GetParam().table == LampHookTable::None)
            return;
        gpTabledSimulator = &simulator;
        gbTableSaysOverridden = GetParam().table == LampHookTable::SaysOverridden;
        KovaScriptHooks::gOverriddenHooks.store(&tabledLampHook);
        RunSimulatorHooks::take(&simulator);
    }
    KovaScriptHooks::OverriddenHooksFn mTableBefore = KovaScriptHooks::gOverriddenHooks.load();
    struct Shown
    {
        QColor color;
        int interval;
        int elapsed;
        int remaining;
        SignalPhase* phase;
        bool operator==(const Shown& o) const
        {
            return color == o.color && interval == o.interval && elapsed == o.elapsed && remaining == o.remaining &&
                   phase == o.phase;
        }
    };
};

// Every phase of every plan of the scene's controllers, in the scene's order.
static QList<SignalPhase*> scenePhases()
{
    QList<SignalPhase*> phases;
    for (SignalController* controller : qAsConst(gpScene->mlTrafficLight))
        for (SignalPlan* plan : controller->planList())
            phases += plan->phaseList();
    return phases;
}

// The plug-in's two logs are the same; the first difference otherwise.
static void expectSameCalls(const QStringList& full, const QStringList& quick)
{
    for (int i = 0; i < std::min(full.size(), quick.size()); ++i)
        ASSERT_EQ(full.at(i).toStdString(), quick.at(i).toStdString()) << "call " << i;
    ASSERT_EQ(full.size(), quick.size());
}

// Whether two phase states read the same in every field.
static bool sameState(const LampColor& a, const LampColor& b)
{
    return a.batchNumber == b.batchNumber && a.timestampMs == b.timestampMs && a.color == b.color &&
           a.intervalMs == b.intervalMs && a.elapsedMs == b.elapsedMs && a.remainingMs == b.remainingMs;
}

static QString stateText(const LampColor& c)
{
    return QStringLiteral("batch %1, stamp %2, %3, %4 ms, %5 in, %6 left")
        .arg(c.batchNumber)
        .arg(c.timestampMs)
        .arg(c.color)
        .arg(c.intervalMs)
        .arg(c.elapsedMs)
        .arg(c.remainingMs);
}

TEST_P(SampleLampsTest, EveryLampShowsWhatTheFullPassShowsInEveryBatch)
{
    const samplenets::SampleNetwork built = GetParam().build(net());
    ASSERT_TRUE(built.ok()) << qPrintable(built.error);
    QList<GSignalLamp*>& list = gpScene->mlGSignalLamp;
    const QList<GSignalLamp*> lamps = list;
    ASSERT_GE(lamps.size(), 8);
    std::unique_ptr<PluginScope> scope;
    if (GetParam().withPlugin) {
        scope = std::make_unique<PluginScope>();
        takeHookTable(scope->plugin());
    }
    // A simulator that leaves the lamp hook to the base class sets no lamp when asked.
    const bool paints = scope && GetParam().table != LampHookTable::SaysNotOverridden;
    GSignalLamp* outside = lamps.at(1);
    GSignalLamp* painted = lamps.at(lamps.size() - 2);
    GSignalLamp* leaving = lamps.at(lamps.size() / 2);
    SignalPhase* recoloured = lamps.at(3)->signalLamp()->phases.value(0);
    SignalPlan* shifted = lamps.at(5)->signalLamp()->phases.value(0)->plan();
    ASSERT_NE(recoloured, nullptr);
    ASSERT_NE(shifted, nullptr);
    const QList<Online::ColorInterval> originalColours = recoloured->listColor();
    const int originalOffset = shifted->phasedifference();

    QList<long> times;
    for (long ms = 0; ms <= 130000; ms += 100)
        times.append(ms);
    times << 40000 << 40100 << 40200;
    for (long ms = 40300; ms <= 45000; ms += 100)
        times.append(ms);
    const QList<SignalPhase*> phases = scenePhases();
    ASSERT_GE(phases.size(), 2);
    // The third run hands the due lamps of every batch to two threads (from one due lamp on), which
    // take the controllers' runs of them in turn.
    const auto onTwoThreads = [](int count, const std::function<void(int, int)>& work) {
        std::atomic<int> next{0};
        const auto take = [&](int slot) {
            for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1))
                work(i, slot);
        };
        std::thread other(take, 1);
        take(0);
        other.join();
    };
    const auto run = [&](bool quick, std::vector<std::vector<Shown>>& shown,
                         std::vector<std::vector<LampColor>>& phaseStates, bool threads = false) {
        mLamps.setQuickPassAllowed(quick);
        if (threads)
            mLamps.setItemRunner(onTwoThreads, 2, 1);
        else
            mLamps.setItemRunner(nullptr, 0);
        mLamps.initSignalGroup();
        kovatest::testHost().setSimuTime(0);
        recoloured->setColorList(originalColours);
        shifted->setPhasedifference(originalOffset);
        list = lamps;
        // Every lamp as a new one shows it, as its twin starts.
        for (GSignalLamp* l : lamps) {
            l->setLampColor(QColor(Qt::gray));
            l->setIntervalTiming(0, 0, 0);
        }
        const std::vector<std::unique_ptr<GSignalLamp>> twins = twinsOf(lamps);
        long batch = 0;
        for (long ms : qAsConst(times)) {
            ++batch;
            if (ms == 12000)
                outside->setLampColor(QStringLiteral("Y"));
            if (paints && ms == 20000)
                scope->plugin().mhPaintOther.insert(lamps.at(0)->id(), painted);
            if (scope && ms == 20100)
                scope->plugin().mhPaintOther.clear();
            if (ms == 33000) {
                kovatest::testHost().setSimuTime(ms);
                recoloured->setColorList({{"G", 7}, {"Y", 2}, {"R", 9}});
            }
            if (ms == 51000)
                shifted->setPhasedifference(originalOffset + 13);
            if (ms == 70000)
                NetworkSettings::ofOpenNetwork().display.simuRunning = false;
            if (ms == 70500)
                NetworkSettings::ofOpenNetwork().display.simuRunning = true;
            if (ms == 90000)
                list.removeAll(leaving);
            if (ms == 95000)
                list = lamps;
            mLamps.calcLampColors(ms, batch);
            std::vector<Shown> now;
            for (GSignalLamp* l : lamps)
                now.push_back(
                    {l->color(), l->intervalMs(), l->elapsedMs(), l->remainingMs(), l->signalLamp()->signalPhase});
            shown.push_back(std::move(now));
            std::vector<LampColor> states;
            for (SignalPhase* phase : phases)
                states.push_back(phase->lampColor());
            phaseStates.push_back(std::move(states));
            // The lamp set from outside and the one the plug-in set show what was set until their next
            // step; the lamp out of the list is not the step's.
            ASSERT_NO_FATAL_FAILURE(expectLampsAsTheirTwins(lamps, twins, batch, ms, [&](GSignalLamp* l) {
                return (l == outside && ms == 12000) || (l == painted && paints && ms == 20000) || !list.contains(l);
            }));
        }
    };
    std::vector<std::vector<Shown>> full;
    std::vector<std::vector<Shown>> quick;
    std::vector<std::vector<LampColor>> fullPhases;
    std::vector<std::vector<LampColor>> quickPhases;
    ASSERT_NO_FATAL_FAILURE(run(false, full, fullPhases));
    const QStringList fullCalls = scope ? scope->plugin().mlCalls : QStringList();
    if (scope)
        scope->plugin().mlCalls.clear();
    ASSERT_NO_FATAL_FAILURE(run(true, quick, quickPhases));
    const QStringList quickCalls = scope ? scope->plugin().mlCalls : QStringList();
    if (scope)
        scope->plugin().mlCalls.clear();
    std::vector<std::vector<Shown>> threaded;
    std::vector<std::vector<LampColor>> threadedPhases;
    ASSERT_NO_FATAL_FAILURE(run(true, threaded, threadedPhases, true));
    mLamps.setItemRunner(nullptr, 0);
    if (scope) {
        ASSERT_NO_FATAL_FAILURE(expectSameCalls(quickCalls, scope->plugin().mlCalls));
        scope->plugin().mlCalls = quickCalls;
    }
    // The plug-in is asked the same, in the same order: every lamp, and each phase at its cycle starts;
    // a simulator that leaves the lamp hook is asked the same but about no lamp.
    if (scope && GetParam().table == LampHookTable::SaysNotOverridden) {
        const auto aboutALamp = [](const QString& call) { return call.startsWith(QLatin1String("lamp ")); };
        QStringList fullButLamps;
        for (const QString& call : fullCalls)
            if (!aboutALamp(call))
                fullButLamps.append(call);
        ASSERT_LT(fullButLamps.size(), fullCalls.size()) << "the full passes ask about every lamp";
        ASSERT_NO_FATAL_FAILURE(expectSameCalls(fullButLamps, scope->plugin().mlCalls));
    } else if (scope) {
        ASSERT_NO_FATAL_FAILURE(expectSameCalls(fullCalls, scope->plugin().mlCalls));
    }
    ASSERT_EQ(full.size(), quick.size());
    ASSERT_EQ(full.size(), threaded.size());
    for (std::size_t b = 0; b < full.size(); ++b) {
        for (int i = 0; i < lamps.size(); ++i) {
            ASSERT_TRUE(full[b][std::size_t(i)] == quick[b][std::size_t(i)])
                << GetParam().name << ": lamp " << i << " in batch " << b + 1 << " at " << times.at(int(b));
            ASSERT_TRUE(full[b][std::size_t(i)] == threaded[b][std::size_t(i)])
                << GetParam().name << ": lamp " << i << " in batch " << b + 1 << " at " << times.at(int(b))
                << ", the due lamps on two threads";
        }
        for (int i = 0; i < phases.size(); ++i)
            ASSERT_TRUE(sameState(fullPhases[b][std::size_t(i)], threadedPhases[b][std::size_t(i)]))
                << GetParam().name << ": phase " << i << " in batch " << b + 1 << ", the due lamps on two threads";
        // What a plug-in or the view reads of each phase after the step.
        for (int i = 0; i < phases.size(); ++i)
            ASSERT_TRUE(sameState(fullPhases[b][std::size_t(i)], quickPhases[b][std::size_t(i)]))
                << GetParam().name << ": phase " << i << " in batch " << b + 1 << " at " << times.at(int(b)) << ": "
                << qPrintable(stateText(fullPhases[b][std::size_t(i)])) << " against "
                << qPrintable(stateText(quickPhases[b][std::size_t(i)]));
    }
    list = lamps;
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleLampsTest,
                         ::testing::Values(SampleLampsCase{"Crossroads", &samplenets::buildCrossroads, false},
                                           SampleLampsCase{"CrossroadsWithPlugin", &samplenets::buildCrossroads, true},
                                           SampleLampsCase{"Grid", &samplenets::buildGrid, false},
                                           SampleLampsCase{"GridWithPlugin", &samplenets::buildGrid, true},
                                           SampleLampsCase{"CrossroadsWithPluginTabledAsAskingAboutLamps",
                                                           &samplenets::buildCrossroads, true,
                                                           LampHookTable::SaysOverridden},
                                           SampleLampsCase{"GridWithPluginTabledAsAskingAboutLamps",
                                                           &samplenets::buildGrid, true, LampHookTable::SaysOverridden},
                                           SampleLampsCase{"CrossroadsWithPluginTabledAsLeavingLamps",
                                                           &samplenets::buildCrossroads, true,
                                                           LampHookTable::SaysNotOverridden},
                                           SampleLampsCase{"GridWithPluginTabledAsLeavingLamps",
                                                           &samplenets::buildGrid, true,
                                                           LampHookTable::SaysNotOverridden}),
                         [](const ::testing::TestParamInfo<SampleLampsCase>& info) { return info.param.name; });

// A plan, its phase list or its controller edited during a run through each of their writers,
// between batches (as an editor on the window's thread does) or by a plug-in while it is asked about
// a lamp in the middle of the step, and undone later: every lamp and every phase shows, batch by
// batch, what a run of full passes shows, and every lamp what the per-lamp rule shows. A writer that
// left the count of signal setting changes alone would leave the quick passes on the old settings.
struct PlanEditScene
{
    SignalController* controller;
    SignalPlan* plan;
    SignalPhase* phase;
    QList<SignalPhase*> phases;
    QList<Online::ColorInterval> colours;
    int start;
    int end;
    int offset;
};

struct PlanEditCase
{
    const char* name;
    void (*apply)(PlanEditScene&);
    void (*undo)(PlanEditScene&);
};

const PlanEditCase kPlanEdits[] = {
    {"WindowEndThroughThePlugInInterface", [](PlanEditScene& e) { static_cast<ISignalPlan*>(e.plan)->setToTime(40); },
     [](PlanEditScene& e) { static_cast<ISignalPlan*>(e.plan)->setToTime(e.end); }},
    {"WindowStartAsTheEditorStoresIt", [](PlanEditScene& e) { e.plan->setStoredStartTime(45); },
     [](PlanEditScene& e) { e.plan->setStoredStartTime(e.start); }},
    {"WindowEndAsTheEditorStoresIt", [](PlanEditScene& e) { e.plan->setStoredEndTime(41); },
     [](PlanEditScene& e) { e.plan->setStoredEndTime(e.end); }},
    {"OffsetAsTheEditorStoresIt", [](PlanEditScene& e) { e.plan->setPhasedifference(e.offset + 17); },
     [](PlanEditScene& e) { e.plan->setPhasedifference(e.offset); }},
    {"PhaseLeavesItsPlan", [](PlanEditScene& e) { e.plan->removePhase(e.phase); },
     [](PlanEditScene& e) { e.plan->setPhaseList(e.phases); }},
    {"PhasesReordered",
     [](PlanEditScene& e) {
         QList<SignalPhase*> reversed;
         for (SignalPhase* p : qAsConst(e.phases))
             reversed.prepend(p);
         e.plan->setPhaseList(reversed);
     },
     [](PlanEditScene& e) { e.plan->setPhaseList(e.phases); }},
    {"PlanLeavesItsController", [](PlanEditScene& e) { e.controller->removePlan(e.plan); },
     [](PlanEditScene& e) { e.controller->addPlan(e.plan); }},
    {"PhaseLosesItsPlan", [](PlanEditScene& e) { e.phase->setSignalPlan(nullptr); },
     [](PlanEditScene& e) { e.phase->setSignalPlan(e.plan); }},
    {"ColoursThroughThePlugInInterface",
     [](PlanEditScene& e) {
         static_cast<ISignalPhase*>(e.phase)->setColorList({{"G", 11}, {"Y", 2}, {"R", 13}});
     },
     [](PlanEditScene& e) { static_cast<ISignalPhase*>(e.phase)->setColorList(e.colours); }},
    {"ControllerLeavesTheScene", [](PlanEditScene& e) { gpScene->mlTrafficLight.removeAll(e.controller); },
     [](PlanEditScene& e) { gpScene->mlTrafficLight.append(e.controller); }},
};

class PlanEditTest : public LampColorsTest, public ::testing::WithParamInterface<std::tuple<PlanEditCase, bool>>
{
protected:
    void TearDown() override
    {
        mLamps.setQuickPassAllowed(true);
        LampColorsTest::TearDown();
    }
};

TEST_P(PlanEditTest, LampsAndPhasesFollowTheEditAtTheNextBatchAsAFullPassDoes)
{
    const PlanEditCase& edit = std::get<0>(GetParam());
    const bool fromPlugin = std::get<1>(GetParam());
    const samplenets::SampleNetwork built = samplenets::buildCrossroads(net());
    ASSERT_TRUE(built.ok()) << qPrintable(built.error);
    const QList<GSignalLamp*> lamps = gpScene->mlGSignalLamp;
    ASSERT_GE(lamps.size(), 2);
    PlanEditScene scene{};
    scene.phase = lamps.at(0)->signalLamp()->phases.value(0);
    ASSERT_NE(scene.phase, nullptr);
    scene.plan = scene.phase->plan();
    ASSERT_NE(scene.plan, nullptr);
    scene.controller = scene.plan->controller;
    ASSERT_NE(scene.controller, nullptr);
    scene.phases = scene.plan->phaseList();
    ASSERT_GE(scene.phases.size(), 2);
    scene.colours = scene.phase->listColor();
    scene.start = scene.plan->startTime();
    scene.end = scene.plan->endTime();
    scene.offset = scene.plan->phasedifference();
    const QList<SignalPhase*> phases = scenePhases();
    std::unique_ptr<PluginScope> scope;
    if (fromPlugin)
        scope = std::make_unique<PluginScope>();
    constexpr long kEditMs = 30000;
    constexpr long kUndoMs = 60000;

    struct Batch
    {
        std::vector<QColor> colors;
        std::vector<std::array<int, 3>> timings;
        std::vector<LampColor> phaseStates;
    };
    const auto run = [&](bool quick, std::vector<Batch>& batches) {
        mLamps.setQuickPassAllowed(quick);
        // The colours as the sample stored them (an edit through the interface stores other words).
        scene.phase->clearColors();
        for (const Online::ColorInterval& c : qAsConst(scene.colours))
            scene.phase->appendColor(c.color, c.interval);
        mLamps.initSignalGroup();
        kovatest::testHost().setSimuTime(0);
        for (GSignalLamp* l : lamps) {
            l->setLampColor(QColor(Qt::gray));
            l->setIntervalTiming(0, 0, 0);
        }
        const std::vector<std::unique_ptr<GSignalLamp>> twins = twinsOf(lamps);
        long batch = 0;
        for (long ms = 0; ms <= 90000; ms += 100) {
            ++batch;
            kovatest::testHost().setSimuTime(ms);
            void (*change)(PlanEditScene&) = ms == kEditMs ? edit.apply : ms == kUndoMs ? edit.undo : nullptr;
            bool made = false;
            if (change && scope) {
                // Made while the plug-in is asked about the first lamp, in the middle of the step.
                scope->plugin().mOnAsked = [&, change](ISignalLamp* asked) {
                    if (!made && asked->id() == lamps.at(0)->id()) {
                        change(scene);
                        made = true;
                    }
                };
            } else if (change) {
                change(scene);
                made = true;
            }
            mLamps.calcLampColors(ms, batch);
            if (scope)
                scope->plugin().mOnAsked = nullptr;
            ASSERT_EQ(made, change != nullptr) << "the edit was not made at " << ms;
            Batch shown;
            for (GSignalLamp* l : lamps) {
                shown.colors.push_back(l->color());
                shown.timings.push_back({l->intervalMs(), l->elapsedMs(), l->remainingMs()});
            }
            for (SignalPhase* phase : phases)
                shown.phaseStates.push_back(phase->lampColor());
            batches.push_back(std::move(shown));
            // A plug-in's edit comes after the lamps before the one asked about were stepped: the
            // lamps follow it from the next batch.
            if (!(scope && change))
                ASSERT_NO_FATAL_FAILURE(expectLampsAsTheirTwins(lamps, twins, batch, ms));
        }
    };
    std::vector<Batch> full;
    std::vector<Batch> quick;
    ASSERT_NO_FATAL_FAILURE(run(false, full));
    const QStringList fullCalls = scope ? scope->plugin().mlCalls : QStringList();
    if (scope)
        scope->plugin().mlCalls.clear();
    ASSERT_NO_FATAL_FAILURE(run(true, quick));
    // The plug-in is asked the same, in the same order: every lamp, and each phase at its cycle starts.
    if (scope) {
        EXPECT_TRUE(fullCalls.contains(QStringLiteral("period %1").arg(scene.phase->id())));
        ASSERT_NO_FATAL_FAILURE(expectSameCalls(fullCalls, scope->plugin().mlCalls));
    }
    ASSERT_EQ(full.size(), quick.size());
    for (std::size_t b = 0; b < full.size(); ++b) {
        const long ms = long(b) * 100;
        for (int i = 0; i < lamps.size(); ++i) {
            ASSERT_EQ(full[b].colors[std::size_t(i)], quick[b].colors[std::size_t(i)]) << "lamp " << i << " at " << ms;
            ASSERT_EQ(full[b].timings[std::size_t(i)], quick[b].timings[std::size_t(i)])
                << "lamp " << i << " at " << ms;
        }
        for (int i = 0; i < phases.size(); ++i)
            ASSERT_TRUE(sameState(full[b].phaseStates[std::size_t(i)], quick[b].phaseStates[std::size_t(i)]))
                << "phase " << i << " at " << ms << ": " << qPrintable(stateText(full[b].phaseStates[std::size_t(i)]))
                << " against " << qPrintable(stateText(quick[b].phaseStates[std::size_t(i)]));
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, PlanEditTest, ::testing::Combine(::testing::ValuesIn(kPlanEdits), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<PlanEditCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "ByAPlugIn" : "BetweenBatches");
                         });

} // namespace lamp_colors_test
