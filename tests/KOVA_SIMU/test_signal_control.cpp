// Runtime signal control: a controller's cycle of green, amber and red clearance through the
// phases of its plan with the lamps it sets, greens lengthened by detector arrivals up to the
// maximum green, the granted green carried into the next phase, joining a running fixed-time
// cycle, plug-in parameters applied at once or at the coordinated phase's next green, the
// controllers a run builds, and phases whose colours last 0 s.
#include <gtest/gtest.h>

#include <QList>

#include "KovaTestSimulators.h"
#include "LampColorSimulator.h"
#include "SignalContralSimulator.h"
#include "SignalControl.h"
#include "SignalLamp.h"
#include "SignalsFixture.h"

namespace signal_control_test {

using signals_fixture::Colors;

class SignalControlTest : public signals_fixture::SignalsFixture
{
protected:
    static constexpr long kStepMs = 1000 / kAccuracy;

    // A plan of phases with the given base greens (each phase green g s, amber 3 s, red 27 s).
    SignalPlan* planWithGreens(const QList<int>& greens)
    {
        SignalPlan* p = plan(60, 0, 0, 3600);
        for (int g : greens)
            phase(p, {{"G", g}, {"Y", 3}, {"R", 27}});
        return p;
    }

    // Steps the controller from `from` to `to` (ms, inclusive) one batch at a time, marking the
    // detectors as entered at the times listed, and gives the first time at which the colour
    // became `color` (-1 when it never did).
    static long firstTimeOf(SignalControl& control, const QString& color, long from, long to,
                            const QList<GVehicleDetector*>& detectors = {}, const QList<long>& arrivals = {})
    {
        for (long now = from; now <= to; now += kStepMs) {
            for (GVehicleDetector* d : detectors)
                d->miCurrentState = arrivals.contains(now) ? 2 : 0;
            control.calcSignalLampColor(now);
            if (control.mCurrColor == color)
                return now;
        }
        return -1;
    }
};

// A phase with base green 10 s: arrivals at the detector lengthen the green to 5 s past the
// arrival, never beyond the largest maximum green of the phase's detectors; a maximum green of 0
// keeps the base green.
TEST_F(SignalControlTest, DetectorArrivalsLengthenTheGreen)
{
    struct Case
    {
        const char* name;
        int maxGreen; // s
        QList<long> arrivals;
        long amberAt;
    };
    const QList<Case> cases = {
        {"no arrival", 30, {}, 10000},
        {"one at 8 s", 30, {8000}, 13000},
        {"at 8 and 12 s", 30, {8000, 12000}, 17000},
        {"late ones capped", 30, {8000, 12000, 16000, 20000, 24000, 26000, 29000}, 30000},
        {"arrival before the base green ends", 30, {2000}, 10000},
        {"maximum green 0", 0, {8000}, 10000},
    };
    for (const Case& c : cases) {
        SignalPlan* p = planWithGreens({10, 20});
        GVehicleDetector* d = detector(p->mId, 1, c.maxGreen);
        setSimuTime(0);
        SignalControl control;
        ASSERT_TRUE(control.init(p));
        ASSERT_EQ(control.mCurrPhaseNumber, 1) << c.name;
        EXPECT_EQ(firstTimeOf(control, SignalControl::kYellow, 0, 60000, {d}, c.arrivals), c.amberAt) << c.name;
        gpScene->mlGVehicleDetector.removeOne(d);
        delete d;
    }
}

// The whole cycle of a two-phase plan without arrivals, with the colour each lamp shows and the
// timing its lamp reports: green, amber 3 s, red clearance 2 s, then the next phase's green (the
// second phase has no detector and keeps its own 6 s); after the last phase the first again, one
// phase change per green.
TEST_F(SignalControlTest, CycleWithAmberAndAllRed)
{
    SignalPlan* p = planWithGreens({10, 6});
    GSignalLamp* first = lamp(p->phaseList().at(0), 0);
    GSignalLamp* second = lamp(p->phaseList().at(1), 1);
    ASSERT_TRUE(first && second);
    detector(p->mId, 1, 60);
    setSimuTime(0);
    SignalControl control;
    ASSERT_TRUE(control.init(p));
    ASSERT_EQ(control.mlLamps.size(), 2);

    struct Row
    {
        long ms;
        int phase;
        const char* colour;
        const char* firstLamp;
        const char* secondLamp;
        int firstInterval; // ms, -1 when the lamp is not of the current phase
        int firstElapsed;
        int changes;
    };
    const Row rows[] = {
        {0, 1, "G", "G", "R", 10000, 100, 0},     {9900, 1, "G", "G", "R", 10000, 10000, 0},
        {10000, 1, "Y", "Y", "R", 3000, 100, 0},  {12900, 1, "Y", "Y", "R", 3000, 3000, 0},
        {13000, 1, "R", "R", "R", 2000, 100, 0},  {14900, 1, "R", "R", "R", 2000, 2000, 0},
        {15000, 2, "G", "R", "G", -1, -1, 1},     {20900, 2, "G", "R", "G", -1, -1, 1},
        {21000, 2, "Y", "R", "Y", -1, -1, 1},     {24000, 2, "R", "R", "R", -1, -1, 1},
        {26000, 1, "G", "G", "R", 10000, 100, 2}, {26100, 1, "G", "G", "R", 10000, 200, 2},
    };
    long now = 0;
    for (const Row& row : rows) {
        for (; now <= row.ms; now += kStepMs)
            control.calcSignalLampColor(now);
        EXPECT_EQ(control.mCurrPhaseNumber, row.phase) << "at " << row.ms;
        EXPECT_EQ(control.mCurrColor, QLatin1String(row.colour)) << "at " << row.ms;
        EXPECT_EQ(first->color(), QLatin1String(row.firstLamp)) << "at " << row.ms;
        EXPECT_EQ(second->color(), QLatin1String(row.secondLamp)) << "at " << row.ms;
        EXPECT_EQ(first->intervalMs(), row.firstInterval) << "at " << row.ms;
        EXPECT_EQ(first->elapsedMs(), row.firstElapsed) << "at " << row.ms;
        EXPECT_EQ(control.mPhaseChangeCount, row.changes) << "at " << row.ms;
    }
}

// Without amber a green is followed directly by the red clearance.
TEST_F(SignalControlTest, NoAmberGoesStraightToRed)
{
    SignalPlan* p = planWithGreens({10, 10});
    detector(p->mId, 1, 60);
    setSimuTime(0);
    SignalControl control;
    ASSERT_TRUE(control.init(p));
    control.mYellowInterval = 0;
    EXPECT_EQ(firstTimeOf(control, SignalControl::kYellow, 0, 60000), -1);
    SignalControl again;
    ASSERT_TRUE(again.init(p));
    again.mYellowInterval = 0;
    EXPECT_EQ(firstTimeOf(again, SignalControl::kRed, 0, 60000), 10000);
    EXPECT_EQ(firstTimeOf(again, SignalControl::kGreen, 10100, 60000), 12000);
    EXPECT_EQ(again.mCurrPhaseNumber, 2);
}

// The granted green end is raised to the current phase's base green during amber and red too,
// and the next green keeps it: after a 30 s green a 10 s phase whose detector allows 120 s stays
// green 30 s; one without detectors stays green its own 10 s.
TEST_F(SignalControlTest, GrantedGreenCarriesIntoTheNextPhase)
{
    struct Case
    {
        const char* name;
        bool secondHasDetector;
        long secondAmberAfterGreenMs;
    };
    for (const Case& c : {Case{"actuated second phase", true, 30000}, Case{"fixed second phase", false, 10000}}) {
        SignalPlan* p = planWithGreens({30, 10});
        QList<GVehicleDetector*> made{detector(p->mId, 1, 60)};
        if (c.secondHasDetector)
            made.append(detector(p->mId, 2, 120));
        setSimuTime(0);
        SignalControl control;
        ASSERT_TRUE(control.init(p));
        const long secondGreen = firstTimeOf(control, SignalControl::kGreen, 30000, 60000);
        ASSERT_EQ(control.mCurrPhaseNumber, 2) << c.name;
        ASSERT_EQ(secondGreen, 35000) << c.name;
        EXPECT_EQ(firstTimeOf(control, SignalControl::kYellow, secondGreen + kStepMs, 120000) - secondGreen,
                  c.secondAmberAfterGreenMs)
            << c.name;
        for (GVehicleDetector* d : made) {
            gpScene->mlGVehicleDetector.removeOne(d);
            delete d;
        }
    }
}

// A controller made within the first simulated second starts at the first phase's green, and a
// plan without detectors stays inert (its lamps untouched); made later, it joins the plan's
// fixed-time cycle where the lamps are.
TEST_F(SignalControlTest, StartOrJoinTheFixedTimeCycle)
{
    SignalPlan* p = plan(60, 0, 0, 3600);
    phase(p, {{"G", 27}, {"Y", 3}, {"R", 30}});
    phase(p, {{"R", 30}, {"G", 27}, {"Y", 3}});
    GSignalLamp* first = lamp(p->phaseList().at(0), 0);
    GSignalLamp* second = lamp(p->phaseList().at(1), 1);
    ASSERT_TRUE(first && second);

    setSimuTime(1000);
    SignalControl inert;
    ASSERT_TRUE(inert.init(p));
    EXPECT_EQ(inert.mCurrPhaseNumber, 0);
    inert.calcSignalLampColor(1000);
    EXPECT_EQ(first->color(), QLatin1String("gray"));

    struct Case
    {
        long ms;
        int phase;
        const char* colour;
        long colourStart; // ms
    };
    const Case cases[] = {
        {20000, 1, "G", 0},
        {28500, 1, "Y", 27000},
        {40000, 2, "G", 30000},
        {58000, 2, "Y", 57000},
    };
    for (const Case& c : cases) {
        // The fixed-time step has set the lamps to the millisecond the moment before.
        mLamps.calcLampColors(c.ms, c.ms / kStepMs);
        setSimuTime(c.ms);
        SignalControl joined;
        ASSERT_TRUE(joined.init(p));
        EXPECT_EQ(joined.mCurrPhaseNumber, c.phase) << "at " << c.ms;
        EXPECT_EQ(joined.mCurrColor, QLatin1String(c.colour)) << "at " << c.ms;
        EXPECT_EQ(joined.mColorStartTime, c.colourStart) << "at " << c.ms;
    }
}

// Plug-in parameters for an existing controller: with a coordinated phase number of 2 they wait
// until phase 2 next turns green; with 0 they apply at once. The plan's lamps leave the
// fixed-time pass while its id is named in the latest list.
TEST_F(SignalControlTest, PluginParametersAtOnceOrAtTheCoordinatedGreen)
{
    SignalPlan* p = planWithGreens({10, 10});
    SignalPlan* other = planWithGreens({10, 10});
    GSignalLamp* l = lamp(p->phaseList().at(0), 0);
    GSignalLamp* otherLamp = lamp(other->phaseList().at(0), 1);
    ASSERT_TRUE(l && otherLamp);
    SignalContralSimulator control;
    setSimuTime(2000);

    Online::SignalContralParam param = timing(p->mId, 0, {10, 10});
    QList<Online::SignalContralParam> params{param};
    control.createSignalContralByDynaInfo(params);
    ASSERT_EQ(control.signalControlByDynaInfo().size(), 1);
    SignalControl& c = *control.signalControlByDynaInfo().first();
    EXPECT_EQ(control.lampByDynaInfo(), QList<GSignalLamp*>{l});

    // Pending until phase 2's green: phase 1 keeps its 10 s green after the list arrives.
    param.crdinatedPhaseNum = 2;
    param.mlPhaseGreen = {40, 25};
    param.yellowInterval = 4;
    params = {param};
    control.createSignalContralByDynaInfo(params);
    EXPECT_EQ(control.signalControlByDynaInfo().size(), 1);
    EXPECT_EQ(c.mlPhaseGreenTime, (QList<int>{10, 10}));
    EXPECT_EQ(c.mYellowInterval, 3);
    const long secondGreen = firstTimeOf(c, SignalControl::kGreen, c.mColorStartTime + 10000, 120000);
    ASSERT_EQ(c.mCurrPhaseNumber, 2);
    c.calcSignalLampColor(secondGreen + kStepMs);
    EXPECT_EQ(c.mlPhaseGreenTime, (QList<int>{40, 25}));
    EXPECT_EQ(c.mYellowInterval, 4);
    EXPECT_EQ(firstTimeOf(c, SignalControl::kYellow, secondGreen + 2 * kStepMs, 200000) - secondGreen, 25000);

    // At once, and a list naming only the other plan hands this plan's lamps back.
    param.signalGroupId = other->mId;
    param.crdinatedPhaseNum = 0;
    params = {param};
    control.createSignalContralByDynaInfo(params);
    EXPECT_EQ(control.signalControlByDynaInfo().size(), 2);
    EXPECT_EQ(control.lampByDynaInfo(), QList<GSignalLamp*>{otherLamp});
    param.signalGroupId = p->mId;
    param.mlPhaseGreen = {15};
    params = {param};
    control.createSignalContralByDynaInfo(params);
    EXPECT_EQ(c.mlPhaseGreenTime, (QList<int>{15, 25}));

    // An empty list changes nothing; unknown plans get no controller.
    params.clear();
    control.createSignalContralByDynaInfo(params);
    EXPECT_EQ(control.lampByDynaInfo(), QList<GSignalLamp*>{l});
    param.signalGroupId = 987654;
    params = {param};
    control.createSignalContralByDynaInfo(params);
    EXPECT_EQ(control.signalControlByDynaInfo().size(), 2);
    EXPECT_TRUE(control.lampByDynaInfo().isEmpty());
}

// A run's detector controllers: one per distinct plan the detectors name, in order of first
// appearance, none for ids that name no plan; the run start drops them, and a copy of the
// control holds controllers of its own.
TEST_F(SignalControlTest, DetectorControllersOfARun)
{
    SignalPlan* a = planWithGreens({10});
    SignalPlan* b = planWithGreens({10, 10});
    detector(b->mId, 1, 30);
    detector(424242, 1, 30);
    detector(a->mId, 1, 30);
    detector(b->mId, 2, 30);
    setSimuTime(0);

    SignalContralSimulator control;
    control.createSignalContralByDetector();
    ASSERT_EQ(control.signalControlByDetector().size(), 2);
    EXPECT_EQ(control.signalControlByDetector().at(0)->mpSignalPlan, b);
    EXPECT_EQ(control.signalControlByDetector().at(1)->mpSignalPlan, a);
    EXPECT_EQ(control.signalControlByDetector().at(0)->mlDetectors.size(), 2);
    EXPECT_EQ(control.signalControlByDetector().at(0)->mhDetectorsByPhase.size(), 2);

    SignalContralSimulator copy(control);
    ASSERT_EQ(copy.signalControlByDetector().size(), 2);
    EXPECT_NE(copy.signalControlByDetector().at(0), control.signalControlByDetector().at(0));
    copy.calcSignalLampColor(20000);
    EXPECT_EQ(control.signalControlByDetector().at(0)->mCurrColor, QLatin1String("G"));
    EXPECT_EQ(copy.signalControlByDetector().at(0)->mCurrColor, QLatin1String("Y"));

    control.clearSignalContral();
    EXPECT_TRUE(control.signalControlByDetector().isEmpty());
}

// In a batch the fixed-time pass comes first, then the detector controllers, then the plug-in
// controllers: an actuated green outlasts the fixed-time green, and where a plug-in also times the
// plan its colours are the ones that remain.
TEST_F(SignalControlTest, RuntimeControlOverridesInOrder)
{
    struct Case
    {
        const char* name;
        bool plugin;
        const char* firstLamp;
        const char* secondLamp;
    };
    for (const Case& c : {Case{"detector control only", false, "G", "R"}, Case{"plug-in as well", true, "R", "G"}}) {
        SignalPlan* p = planWithGreens({10, 10});
        GSignalLamp* first = lamp(p->phaseList().at(0), 0);
        GSignalLamp* second = lamp(p->phaseList().at(1), 1);
        GVehicleDetector* d = detector(p->mId, 1, 30);
        ASSERT_TRUE(first && second);
        setSimuTime(0);
        SignalContralSimulator control;
        const simutest::PublishedSimulators published(&control);
        control.createSignalContralByDetector();
        if (c.plugin) {
            QList<Online::SignalContralParam> params{timing(p->mId, 0, {5, 5})};
            control.createSignalContralByDynaInfo(params);
        }
        for (long now = 0; now <= 12000; now += kStepMs) {
            mLamps.calcLampColors(now, now / kStepMs);
            d->miCurrentState = now == 8000 ? 2 : 0;
            mLamps.calcSignalLampColor(now);
        }
        EXPECT_EQ(control.signalControlByDetector().first()->mCurrColor, QLatin1String("G")) << c.name;
        EXPECT_EQ(first->color(), QLatin1String(c.firstLamp)) << c.name;
        EXPECT_EQ(second->color(), QLatin1String(c.secondLamp)) << c.name;
        gpScene->mlGVehicleDetector.removeOne(d);
        delete d;
    }
}

// Phases whose colours last 0 s: joining a running cycle skips them (no modulo by 0) and a
// controller steps through a zero-length green one colour per batch.
TEST_F(SignalControlTest, ZeroLengthPhases)
{
    SignalPlan* p = plan(60, 0, 0, 3600);
    phase(p, {{"G", 0}, {"Y", 0}, {"R", 0}});
    phase(p, {{"G", 20}, {"Y", 3}, {"R", 37}});
    setSimuTime(65000);
    SignalControl joined;
    ASSERT_TRUE(joined.init(p));
    EXPECT_EQ(joined.mCurrPhaseNumber, 2);
    EXPECT_EQ(joined.mCurrColor, QLatin1String("G"));

    SignalPlan* empty = plan(60, 0, 0, 3600);
    phase(empty, {{"G", 0}});
    phase(empty, {{"G", 0}, {"R", 0}});
    setSimuTime(5000);
    SignalControl allZero;
    ASSERT_TRUE(allZero.init(empty));
    EXPECT_EQ(allZero.mCurrPhaseNumber, 1);
    EXPECT_EQ(allZero.mColorStartTime, 0);

    setSimuTime(0);
    detector(empty->mId, 1, 0);
    SignalControl stepping;
    ASSERT_TRUE(stepping.init(empty));
    stepping.mYellowInterval = 0;
    stepping.mRedInterval = 0;
    const QString expected[] = {"R", "G", "R", "G"};
    const int phases[] = {1, 2, 2, 1};
    for (int i = 0; i < 4; ++i) {
        stepping.calcSignalLampColor(i * kStepMs);
        EXPECT_EQ(stepping.mCurrColor, expected[i]) << "batch " << i;
        EXPECT_EQ(stepping.mCurrPhaseNumber, phases[i]) << "batch " << i;
    }
}

} // namespace signal_control_test
