// Signal control records: a phase's colour across its cycle, at the edges of the cycle
// and of its plan's window, before its time offset; colour normalisation; the calls
// into the application interface (replaced colour list, lamps of a phase) against a
// small host built on the interface library's default bodies; controller and plan
// bookkeeping; crosswalk lamp blobs; the arterial's stored entries.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include <QDataStream>
#include <QIODevice>
#include <QPointer>

#include <thread>
#include <vector>

#include "CrossWalkSignalLamp.h"
#include "ISignalLamp.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaTestSupport.h"
#include "NetInterface.h"
#include "SignalController.h"
#include "SignalGroup.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SimuInterface.h"
#include "SpecialWords.h"
#include "TrafficLightMainline.h"

namespace {

// --- test host: only what the signal records ask of the application ---------------
class HostSimu : public SimuInterface
{
public:
    long simuTimeIntervalWithAcceMutiples() override { return nowMs; }
    long nowMs = 0;
};

class HostNet : public NetInterface
{
public:
    QList<ISignalLamp*> signalLamps() override { return lamps; }
    QList<ISignalLamp*> lamps;
};

class HostApp : public KovaInterface
{
public:
    NetInterface* netInterface() override { return &net; }
    SimuInterface* simuInterface() override { return &simu; }
    HostNet net;
    HostSimu simu;
};

class HostLamp : public ISignalLamp
{
public:
    HostLamp(long lampId, ISignalPhase* phase) : mLampId(lampId), mPhase(phase) {}
    long id() override { return mLampId; }
    ISignalPhase* signalPhase() override { return mPhase; }
    long mLampId;
    ISignalPhase* mPhase;
};

class WithHost : public kovatest::Test
{
protected:
    void SetUp() override { gpKovaInterface = &host; }
    HostApp host;
};

QList<Online::ColorInterval> redGreenYellow()
{
    return {Online::ColorInterval(QStringLiteral("红"), 30), Online::ColorInterval(QStringLiteral("绿"), 25),
            Online::ColorInterval(QStringLiteral("黄"), 5)};
}

// A plan 0..3600 s holding one phase red 30, green 25, yellow 5 (offset 0).
struct PhaseInPlan
{
    PhaseInPlan() : plan(11, QStringLiteral("p"), 60, 0, 0, 3600)
    {
        phase.mId = 5;
        phase.phaseNumber = 2;
        phase.setSignalPlan(&plan);
        phase.appendColor(QStringLiteral("红"), 30);
        phase.appendColor(QStringLiteral("绿"), 25);
        phase.appendColor(QStringLiteral("黄"), 5);
        plan.addPhase(&phase);
    }
    SignalPlan plan;
    SignalPhase phase;
};

struct ColorCase
{
    long simuTimeMs;
    const char* color;
    int intervalMs;
    int elapsedMs;
    int remainingMs;
};

void PrintTo(const ColorCase& c, std::ostream* os)
{
    *os << "at" << c.simuTimeMs << "ms";
}

class PhaseColorAcrossCycle : public kovatest::TestWithParam<ColorCase>
{};

TEST_P(PhaseColorAcrossCycle, CurrentIntervalAndTimes)
{
    const ColorCase& c = GetParam();
    PhaseInPlan p;
    p.phase.calcLampColor(7, 1000000, c.simuTimeMs);
    const LampColor state = p.phase.lampColor();
    EXPECT_EQ(state.color, QString::fromUtf8(c.color));
    EXPECT_EQ(state.intervalMs, c.intervalMs);
    EXPECT_EQ(state.elapsedMs, c.elapsedMs);
    EXPECT_EQ(state.remainingMs, c.remainingMs);
    if (c.intervalMs > 0) {
        EXPECT_EQ(state.batchNumber, 7);
        EXPECT_EQ(state.timestampMs, 1000000 + c.simuTimeMs);
    } else {
        EXPECT_EQ(state.batchNumber, 0);
        EXPECT_EQ(state.timestampMs, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhaseColorAcrossCycle,
    ::testing::Values(ColorCase{0, "红", 30000, 0, 30000},     // start of the cycle
                      ColorCase{30000, "红", 30000, 30000, 0}, // end of an interval still belongs to it
                      ColorCase{30001, "绿", 25000, 1, 24999}, // next interval 1 ms later
                      ColorCase{55000, "绿", 25000, 25000, 0}, ColorCase{59999, "黄", 5000, 4999, 1},
                      ColorCase{60000, "红", 30000, 0, 30000}, // a new cycle
                      ColorCase{60001, "红", 30000, 1, 29999},
                      ColorCase{3600000, "红", 30000, 0, 30000}, // last ms of the window included
                      ColorCase{3600001, "gray", 0, 0, 0},       // past the window
                      ColorCase{-1, "gray", 0, 0, 0}));          // before the window

TEST(PhaseColor, WindowStartIsIncludedAndEarlierIsGrey)
{
    PhaseInPlan p;
    p.plan.setStoredStartTime(10);
    p.phase.calcLampColor(1, 0, 9999);
    EXPECT_EQ(p.phase.lampColor().color, QStringLiteral("gray"));
    p.phase.calcLampColor(1, 0, 10000);
    EXPECT_EQ(p.phase.lampColor().color, QStringLiteral("红"));
}

TEST(PhaseColor, NoOrZeroLengthIntervalsGiveGreyInsideTheWindow)
{
    SignalPlan plan(1, QString(), 60, 0, 0, 3600);
    SignalPhase empty;
    empty.setSignalPlan(&plan);
    empty.calcLampColor(3, 0, 1000);
    EXPECT_EQ(empty.lampColor().color, QStringLiteral("gray"));
    EXPECT_EQ(empty.lampColor().batchNumber, 0);

    SignalPhase zeros;
    zeros.setSignalPlan(&plan);
    zeros.appendColor(QStringLiteral("红"), 0);
    zeros.appendColor(QStringLiteral("绿"), 0);
    zeros.calcLampColor(3, 0, 1000);
    EXPECT_EQ(zeros.lampColor().color, QStringLiteral("gray"));
    EXPECT_EQ(zeros.cycleTime(), 0);
}

TEST(PhaseColor, NeverCalculatedPhaseReportsGray)
{
    SignalPhase phase;
    EXPECT_EQ(phase.phaseColor().color, QStringLiteral("gray"));
    EXPECT_EQ(phase.phaseColor().signalGroupId, 0);
}

TEST(PhaseColor, PhaseColorReportsPlanPhaseAndShortColour)
{
    PhaseInPlan p;
    p.phase.calcLampColor(1, 0, 12000);
    const Online::SignalPhaseColor c = p.phase.phaseColor();
    EXPECT_EQ(c.signalGroupId, 11);
    EXPECT_EQ(c.phaseId, 5);
    EXPECT_EQ(c.phaseNumber, 2);
    EXPECT_EQ(c.color, QStringLiteral("R"));
    EXPECT_EQ(c.mrIntervalSetted, 30000);
    EXPECT_EQ(c.mrIntervalByNow, 12000);
}

TEST_F(WithHost, NewColourListStartsAtTheSimulatedTimeOfTheChange)
{
    PhaseInPlan p;
    host.simu.nowMs = 12000;
    p.phase.setColorList(
        {Online::ColorInterval(QStringLiteral("green"), 20), Online::ColorInterval(QStringLiteral("r"), 10)});
    EXPECT_EQ(p.phase.timeOffsetMs(), 12000);
    EXPECT_EQ(p.phase.cycleTime(), 30);
    p.phase.calcLampColor(1, 0, 12000);
    EXPECT_EQ(p.phase.lampColor().color, QStringLiteral("绿"));
    EXPECT_EQ(p.phase.lampColor().elapsedMs, 0);
    p.phase.calcLampColor(1, 0, 32001);
    EXPECT_EQ(p.phase.lampColor().color, QStringLiteral("红"));
    EXPECT_EQ(p.phase.lampColor().elapsedMs, 1);
}

struct BeforeOffsetCase
{
    long simuTimeMs;
    const char* color;
    int elapsedMs;
};

void PrintTo(const BeforeOffsetCase& c, std::ostream* os)
{
    *os << "at" << c.simuTimeMs << "ms";
}

class PhaseBeforeOffset : public WithHost, public ::testing::WithParamInterface<BeforeOffsetCase>
{};

// A list changed at 12 000 ms of an earlier run, and a new run starting at 0: the time
// before the offset is taken into the cycle, never a negative elapsed time.
TEST_P(PhaseBeforeOffset, TimeIsTakenIntoTheCycle)
{
    const BeforeOffsetCase& c = GetParam();
    PhaseInPlan p;
    host.simu.nowMs = 12000;
    p.phase.setColorList(redGreenYellow());
    p.phase.calcLampColor(1, 0, c.simuTimeMs);
    const LampColor state = p.phase.lampColor();
    EXPECT_EQ(state.color, QString::fromUtf8(c.color));
    EXPECT_EQ(state.elapsedMs, c.elapsedMs);
    EXPECT_GE(state.remainingMs, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, PhaseBeforeOffset,
                         ::testing::Values(BeforeOffsetCase{0, "绿", 18000},    // 48 000 ms into the cycle
                                           BeforeOffsetCase{6999, "绿", 24999}, // 54 999
                                           BeforeOffsetCase{7000, "绿", 25000}, // 55 000: end of green
                                           BeforeOffsetCase{7001, "黄", 1},     // 55 001
                                           BeforeOffsetCase{11999, "黄", 4999}, // 59 999
                                           BeforeOffsetCase{12000, "红", 0}));  // the offset: a cycle start

TEST(PhaseColor, ColourListWithoutApplicationStartsAtZero)
{
    ASSERT_EQ(gpKovaInterface, nullptr);
    SignalPhase phase;
    phase.setColorList(redGreenYellow());
    EXPECT_EQ(phase.timeOffsetMs(), 0);
    EXPECT_EQ(phase.listColor().size(), 3);
}

TEST_F(WithHost, LampsOfAPhaseAreThoseWhoseCurrentPhaseHasItsId)
{
    SignalPhase phase, other, sameId;
    phase.mId = 4;
    other.mId = 9;
    sameId.mId = 4;
    HostLamp a(1, &phase), b(2, &other), c(3, nullptr), d(4, &sameId);
    host.net.lamps = {&a, &b, &c, &d};
    const QList<ISignalLamp*> lamps = phase.signalLamps();
    ASSERT_EQ(lamps.size(), 2);
    EXPECT_EQ(lamps.at(0)->id(), 1);
    EXPECT_EQ(lamps.at(1)->id(), 4);
}

// The manager thread computes colours while a plug-in replaces the colour list on
// another thread: neither may see a half-replaced or freed list.
TEST(PhaseColor, ReplacingTheListWhileColoursAreComputed)
{
    PhaseInPlan p;
    std::thread manager([&p]() {
        for (int i = 0; i < 3000; ++i) {
            p.phase.calcLampColor(i, 0, (i * 997) % 3600000);
            const Online::SignalPhaseColor c = p.phase.phaseColor();
            ASSERT_GE(c.mrIntervalSetted, c.mrIntervalByNow);
        }
    });
    for (int i = 0; i < 3000; ++i) {
        p.phase.setColorList(i % 2 ? redGreenYellow()
                                   : QList<Online::ColorInterval>{Online::ColorInterval(QStringLiteral("g"), 7)});
        EXPECT_FALSE(p.phase.listColor().isEmpty());
    }
    manager.join();
}

// One phase stepped through a run of times, with its colour list replaced on the way, must show
// at every step what a phase that walks its whole list at that step shows: the walk's answer
// comes from the list and the time alone, whatever the phase found in the steps before.
struct SteppedColours
{
    long timeMs;                      // the step's simulated time
    QList<Online::ColorInterval> now; // when not empty, the colour list set at the step's time first
};

struct SteppedCase
{
    const char* name;
    QList<Online::ColorInterval> colours; // set at simulated time 0
    std::vector<SteppedColours> steps;
};

void PrintTo(const SteppedCase& c, std::ostream* os)
{
    *os << c.name;
}

class PhaseSteppedOverTime : public WithHost, public ::testing::WithParamInterface<SteppedCase>
{};

TEST_P(PhaseSteppedOverTime, EveryStepShowsWhatAWholeWalkShows)
{
    const SteppedCase& c = GetParam();
    // The plan's window is 10 s to 500 s, so that steps outside it are grey.
    SignalPlan plan(11, QStringLiteral("p"), 60, 0, 10, 500);
    SignalPhase stepped;
    SignalPhase walked;
    stepped.setSignalPlan(&plan);
    walked.setSignalPlan(&plan);
    QList<Online::ColorInterval> colours = c.colours;
    long changedAt = 0;
    host.simu.nowMs = changedAt;
    stepped.setColorList(colours);
    long batch = 0;
    for (const SteppedColours& step : c.steps) {
        ++batch;
        if (!step.now.isEmpty()) {
            colours = step.now;
            changedAt = step.timeMs;
            host.simu.nowMs = changedAt;
            stepped.setColorList(colours);
        }
        // The same list set again at the time of the change: the same offset, and nothing kept
        // from earlier steps.
        host.simu.nowMs = changedAt;
        walked.setColorList(colours);
        stepped.calcLampColor(batch, 5000000, step.timeMs);
        walked.calcLampColor(batch, 5000000, step.timeMs);
        const LampColor a = stepped.lampColor();
        const LampColor b = walked.lampColor();
        SCOPED_TRACE(testing::Message() << "step " << batch << " at " << step.timeMs << " ms");
        EXPECT_EQ(a.color, b.color);
        EXPECT_EQ(a.batchNumber, b.batchNumber);
        EXPECT_EQ(a.timestampMs, b.timestampMs);
        EXPECT_EQ(a.intervalMs, b.intervalMs);
        EXPECT_EQ(a.elapsedMs, b.elapsedMs);
        EXPECT_EQ(a.remainingMs, b.remainingMs);
        EXPECT_EQ(stepped.cycleTime(), walked.cycleTime());
    }
}

QList<Online::ColorInterval> colourList(std::initializer_list<std::pair<const char*, int>> intervals)
{
    QList<Online::ColorInterval> list;
    for (const auto& interval : intervals)
        list.append(Online::ColorInterval(QString::fromUtf8(interval.first), interval.second));
    return list;
}

std::vector<SteppedColours> atTimes(std::initializer_list<long> times)
{
    std::vector<SteppedColours> steps;
    for (long time : times)
        steps.push_back({time, {}});
    return steps;
}

INSTANTIATE_TEST_SUITE_P(Table, PhaseSteppedOverTime,
                         ::testing::Values(
                             // Forward in 100 ms batches across interval ends and a cycle end.
                             SteppedCase{"batches across interval ends", colourList({{"r", 30}, {"g", 25}, {"y", 5}}),
                                         atTimes({29800, 29900, 30000, 30100, 54900, 55000, 55100, 59900, 60000, 60100,
                                                  89900, 90000})},
                             // Backwards onto an interval's end: the end belongs to the earlier interval.
                             SteppedCase{"back onto interval ends", colourList({{"r", 30}, {"g", 25}, {"y", 5}}),
                                         atTimes({30001, 30000, 55001, 55000, 30001, 12000, 59999, 60000})},
                             // A zero-length interval is never shown: its one position belongs to the one before.
                             SteppedCase{"zero-length interval", colourList({{"r", 30}, {"g", 0}, {"y", 5}}),
                                         atTimes({29999, 30000, 30001, 30000, 34999, 35000, 35001, 30000})},
                             // A negative length: the intervals' ranges overlap, so the last one found says nothing
                             // about the next position.
                             SteppedCase{"negative length", colourList({{"r", 10}, {"g", -5}, {"y", 10}}),
                                         atTimes({42000, 44999, 37000, 42000, 35000, 40001, 45000, 50000})},
                             // Out of the plan's window and back into it.
                             SteppedCase{"plan window", colourList({{"r", 30}, {"g", 30}}),
                                         atTimes({9000, 10000, 10100, 500000, 500001, 600000, 499999, 9999, 10000})},
                             // Lists replaced: a new cycle start, other words at the same places, an empty list and
                             // a list of zeros (grey), and a list again.
                             SteppedCase{"lists replaced",
                                         colourList({{"r", 30}, {"g", 25}, {"y", 5}}),
                                         {{20000, {}},
                                          {20100, colourList({{"g", 30}, {"r", 25}, {"y", 5}})},
                                          {20200, {}},
                                          {50200, {}},
                                          {50300, colourList({{"y", 1}})},
                                          {50400, {}},
                                          {51300, {}},
                                          {51400, colourList({{"r", 0}, {"g", 0}})},
                                          {51500, {}},
                                          {51600, colourList({{"r", 30}, {"g", 25}, {"y", 5}})},
                                          {81600, {}},
                                          {81700, {}}}}));

// A phase stepped as the lamp step steps it: the clock moves every 100 ms and the phase is stepped
// only when the clock passes the time its state follows the clock to. In every batch, and between
// the clock's move and the phase's step (when a reader on another thread may look), the phase reads
// as a phase written by calcLampColor in every batch read then: the batch before's state until the
// step, this batch's after. Colour lists with a cycle shorter and longer than the batches, a zero
// and a negative length, and a plan window that opens and closes in the run.
struct FollowCase
{
    const char* name;
    QList<Online::ColorInterval> colours;
    int windowFrom; // s
    int windowTo;   // s
};

void PrintTo(const FollowCase& c, std::ostream* os)
{
    *os << c.name;
}

class PhaseFollowingTheClock : public WithHost, public ::testing::WithParamInterface<FollowCase>
{};

TEST_P(PhaseFollowingTheClock, ReadsAsAPhaseWrittenInEveryBatch)
{
    const FollowCase& c = GetParam();
    SignalPlan plan(11, QStringLiteral("p"), 60, 0, c.windowFrom, c.windowTo);
    SignalPhase following;
    SignalPhase written;
    following.setSignalPlan(&plan);
    written.setSignalPlan(&plan);
    host.simu.nowMs = 0;
    following.setColorList(c.colours);
    written.setColorList(c.colours);
    const auto expectSame = [](const LampColor& a, const LampColor& b, const char* when) {
        EXPECT_EQ(a.color, b.color) << when;
        EXPECT_EQ(a.batchNumber, b.batchNumber) << when;
        EXPECT_EQ(a.timestampMs, b.timestampMs) << when;
        EXPECT_EQ(a.intervalMs, b.intervalMs) << when;
        EXPECT_EQ(a.elapsedMs, b.elapsedMs) << when;
        EXPECT_EQ(a.remainingMs, b.remainingMs) << when;
    };
    constexpr qint64 kRunStart = 7000000;
    qint64 heldTo = SignalPhase::kStepAgain;
    long batch = 0;
    for (long ms = 0; ms <= 200000; ms += 100) {
        ++batch;
        SCOPED_TRACE(testing::Message() << "batch " << batch << " at " << ms << " ms");
        SignalPhase::advanceClock(batch, kRunStart, ms);
        const bool due = ms > heldTo;
        if (due)
            ASSERT_NO_FATAL_FAILURE(expectSame(following.lampColor(), written.lampColor(), "before the step"));
        written.calcLampColor(batch, kRunStart, ms);
        if (due)
            heldTo = following.stepAt(batch, kRunStart, ms, true);
        ASSERT_NO_FATAL_FAILURE(expectSame(following.lampColor(), written.lampColor(), "after the step"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhaseFollowingTheClock,
    ::testing::Values(FollowCase{"red green yellow", colourList({{"r", 30}, {"g", 25}, {"y", 5}}), 0, 3600},
                      FollowCase{"window opening and closing", colourList({{"r", 7}, {"g", 9}, {"y", 2}}), 20, 150},
                      FollowCase{"cycles shorter than a second", colourList({{"r", 0}, {"g", 1}}), 0, 3600},
                      FollowCase{"a zero length inside", colourList({{"g", 10}, {"y", 0}, {"r", 10}}), 0, 3600},
                      FollowCase{"a negative length", colourList({{"g", 10}, {"y", -3}, {"r", 10}}), 0, 3600},
                      FollowCase{"no colours", {}, 0, 3600}),
    [](const ::testing::TestParamInfo<FollowCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

TEST(PhaseLamps, NoApplicationGivesNoLamps)
{
    SignalPhase phase;
    EXPECT_TRUE(phase.signalLamps().isEmpty());
}

struct NormaliseCase
{
    const char* input;
    const char* name;   // colorName in a Chinese vocabulary
    const char* simple; // simpleColorName
};

void PrintTo(const NormaliseCase& c, std::ostream* os)
{
    *os << QByteArray(c.input).toHex().constData();
}

class ColourNormalisation : public kovatest::TestWithParam<NormaliseCase>
{};

TEST_P(ColourNormalisation, BothForms)
{
    const NormaliseCase& c = GetParam();
    EXPECT_EQ(SignalPhase::colorName(QString::fromUtf8(c.input)), QString::fromUtf8(c.name));
    EXPECT_EQ(SignalPhase::simpleColorName(QString::fromUtf8(c.input)), QString::fromUtf8(c.simple));
}

INSTANTIATE_TEST_SUITE_P(Table, ColourNormalisation,
                         ::testing::Values(NormaliseCase{"Red", "红", "R"}, NormaliseCase{"r", "红", "R"},
                                           NormaliseCase{"红", "红", "R"}, NormaliseCase{"y", "黄", "Y"},
                                           NormaliseCase{"YELLOW", "黄", "Y"}, NormaliseCase{"绿", "绿", "G"},
                                           NormaliseCase{"G", "绿", "G"}, NormaliseCase{"GREY", "灰", "gray"},
                                           NormaliseCase{"灰", "灰", "gray"}, NormaliseCase{"gray", "gray", "gray"},
                                           NormaliseCase{"blue", "blue", "blue"}));

class EnglishVocabulary : public kovatest::Test
{
protected:
    void SetUp() override
    {
        gSpecialWords.setDbIsEnglish(true);
        gSpecialWords.setLangIsNotZh(true);
    }
};

TEST_F(EnglishVocabulary, ColourTextAndNamesUseEnglishWords)
{
    SignalPhase phase;
    phase.setColorList({Online::ColorInterval(QStringLiteral("red"), 30),
                        Online::ColorInterval(QStringLiteral("黄"), 3),
                        Online::ColorInterval(QStringLiteral("G"), 27)});
    EXPECT_EQ(phase.signalColorInStr(), QStringLiteral("Red30,Yellow3,Green27"));
    EXPECT_EQ(SignalPhase::colorName(QStringLiteral("grey")), QStringLiteral("Grey"));
    phase.calcLampColor(1, 0, 0);
    EXPECT_EQ(phase.phaseColor().color, QStringLiteral("R"));
}

TEST(PhaseText, ChineseColourTextAndEmptyList)
{
    SignalPhase phase;
    EXPECT_EQ(phase.signalColorInStr(), QString());
    phase.appendColor(QStringLiteral("红"), 30);
    phase.appendColor(QStringLiteral("绿"), 27);
    EXPECT_EQ(phase.signalColorInStr(), QStringLiteral("红30,绿27"));
}

TEST(PhaseCycle, CachedSumIsRefreshedByTheCalculation)
{
    PhaseInPlan p;
    EXPECT_EQ(p.phase.cycleTime(), 60);
    p.phase.appendColor(QStringLiteral("红"), 10);
    EXPECT_EQ(p.phase.cycleTime(), 70);
    p.phase.calcLampColor(0, 0, 0);
    EXPECT_EQ(p.phase.cycleTime(), 70);
}

TEST(SignalController, PlansAreSortedByIdAndNotOwned)
{
    SignalController controller;
    SignalPlan p7(7, QString(), 60, 0, 0, 100), p3(3, QString(), 60, 0, 0, 100), p5(5, QString(), 60, 0, 0, 100);
    controller.addPlan(&p7);
    controller.addPlan(&p3);
    controller.addPlan(&p5);
    ASSERT_EQ(controller.plans().size(), 3);
    EXPECT_EQ(controller.plans().at(0)->id(), 3);
    EXPECT_EQ(controller.plans().at(1)->id(), 5);
    EXPECT_EQ(controller.plans().at(2)->id(), 7);
    EXPECT_EQ(controller.IPlans().at(0), static_cast<ISignalPlan*>(&p3));

    ISignalController* iface = &controller;
    iface->removePlan(&p5); // the interface form does nothing
    EXPECT_EQ(controller.plans().size(), 3);
    controller.removePlan(&p5);
    EXPECT_EQ(controller.plans().size(), 2);
    EXPECT_TRUE(controller.isValid());

    p3.controller = &controller;
    controller.setName(QStringLiteral("路口1"));
    EXPECT_EQ(p3.trafficName(), QStringLiteral("路口1"));
    EXPECT_EQ(p5.trafficName(), QString());
}

TEST(SignalController, QObjectCastReachesTheInterfaces)
{
    SignalController controller;
    QObject* asObject = &controller;
    EXPECT_EQ(qobject_cast<SignalController*>(asObject), &controller);
    EXPECT_EQ(qobject_cast<ISignalController*>(asObject), static_cast<ISignalController*>(&controller));
    SignalPhase phase;
    asObject = &phase;
    EXPECT_EQ(qobject_cast<ISignalPhase*>(asObject), static_cast<ISignalPhase*>(&phase));
}

TEST(SignalPlan, CheckedSettersAndDuplicatePhases)
{
    SignalPlan plan(1, QStringLiteral("a"), 90, 4, 100, 200);
    plan.setCycle(0);
    plan.setCycle(-5);
    EXPECT_EQ(plan.cycleTime(), 90);
    plan.setCycleTime(120);
    EXPECT_EQ(plan.cycleTime(), 120);

    plan.setFromTime(200); // equal to the end
    EXPECT_EQ(plan.startTime(), 100);
    plan.setFromTime(-1);
    EXPECT_EQ(plan.startTime(), 100);
    plan.setStartTime(0);
    EXPECT_EQ(plan.fromTime(), 0);
    plan.setToTime(0); // equal to the start
    EXPECT_EQ(plan.endTime(), 200);
    plan.setEndTime(300);
    EXPECT_EQ(plan.toTime(), 300);
    EXPECT_EQ(plan.phasedifference(), 4);

    SignalPhase a, b;
    a.mId = 8;
    b.mId = 8;
    plan.addPhase(&a);
    plan.addPhase(&b);
    EXPECT_EQ(plan.getPhases().size(), 1);
    plan.removePhase(&b); // not in the list
    EXPECT_EQ(plan.getPhases().size(), 1);
    plan.removePhase(&a);
    EXPECT_TRUE(plan.phases().isEmpty());
}

TEST(SignalGroup, OwnsItsPhasesAndFindsThemByName)
{
    auto* group = new SignalGroup;
    auto* first = new SignalPhase;
    first->name = QStringLiteral("东西直行");
    auto* second = new SignalPhase;
    second->name = QStringLiteral("南北直行");
    group->mPhases = {first, second};
    EXPECT_EQ(group->findPhaseByName(QStringLiteral("南北直行")), second);
    EXPECT_EQ(group->findPhaseByName(QStringLiteral("x")), nullptr);
    group->setPeriodTime(-3); // plain store
    EXPECT_EQ(group->periodTime(), -3);
    const QPointer<SignalPhase> firstAlive(first);
    const QPointer<SignalPhase> secondAlive(second);
    delete group;
    EXPECT_TRUE(firstAlive.isNull());
    EXPECT_TRUE(secondAlive.isNull());
}

TEST(SignalLamp, Defaults)
{
    const SignalLamp lamp;
    EXPECT_EQ(lamp.signalLampID, 0);
    EXPECT_EQ(lamp.signalPhase, nullptr);
    EXPECT_EQ(lamp.fromLaneNumber, -1);
    EXPECT_EQ(lamp.toLaneNumber, -1);
    EXPECT_EQ(lamp.toLaneID, 0);
}

TEST(CrossWalkSignalLamp, PositionAndDirectionBlobs)
{
    CrossWalkSignalLamp lamp;
    lamp.pos = QPointF(12.5, -3);
    lamp.direction = QVector2D(0, 1);
    const QByteArray pos = lamp.posToBlob();
    const QByteArray dir = lamp.directionToBlob();
    ASSERT_EQ(pos.size(), 16);
    ASSERT_EQ(dir.size(), 16);
    QDataStream in(dir);
    double x = -1, y = -1;
    in >> x >> y;
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 1.0);

    CrossWalkSignalLamp back;
    EXPECT_TRUE(back.posFromBlob(pos));
    EXPECT_TRUE(back.directionFromBlob(dir));
    EXPECT_EQ(back.pos, QPointF(12.5, -3));
    EXPECT_EQ(back.direction, QVector2D(0, 1));

    CrossWalkSignalLamp damaged;
    EXPECT_FALSE(damaged.posFromBlob(pos.left(12)));
    EXPECT_EQ(damaged.pos, QPointF());
    EXPECT_FALSE(damaged.directionFromBlob(QByteArray()));
}

TEST(TrafficLightMainline, StoredEntriesAndCopies)
{
    TrafficLightMainline empty;
    EXPECT_EQ(empty.mainlinesToJson(), QStringLiteral("[]"));
    EXPECT_FALSE(empty.name.isNull());
    TrafficLightMainline reread;
    reread.mainlinesFromJson(empty.mainlinesToJson());
    EXPECT_TRUE(reread.mainlines.isEmpty());

    TrafficLightMainline line;
    line.id = 3;
    Mainline a;
    a.SignalPlanId = 1;
    a.TrafficLightId = 2;
    a.SignalPhaseId = 3;
    a.SignalPhaseId_2 = 4;
    line.addMainlines(a); // distances never set: -1
    Mainline b = a;
    b.distance = 120;
    b.distance_2 = 80;
    line.addMainlines(b);
    line.addMainlines(a); // not merged

    reread.mainlinesFromJson(line.mainlinesToJson());
    ASSERT_EQ(reread.mainlines.size(), 3);
    EXPECT_EQ(reread.mainlines.at(0)->distance, -1);
    EXPECT_EQ(reread.mainlines.at(0)->distance_2, -1);
    EXPECT_EQ(reread.mainlines.at(1)->distance, 120);
    EXPECT_EQ(reread.mainlines.at(1)->SignalPhaseId_2, 4);

    TrafficLightMainline copy(line);
    copy.mainlines.at(0)->TrafficLightId = 99;
    copy.addMainlines(a);
    EXPECT_EQ(line.mainlines.at(0)->TrafficLightId, 2);
    EXPECT_EQ(line.mainlines.size(), 3);
    copy = copy; // self-assignment keeps the record
    EXPECT_EQ(copy.mainlines.size(), 4);
}

TEST(TrafficLightMainline, ForeignWritersAndDamagedColumns)
{
    TrafficLightMainline line;
    line.mainlinesFromJson(QStringLiteral(
        R"([{"SignalPlanId":1,"TrafficLightId":2,"SignalPhaseId":3,"SignalPhaseId_2":4,"distance":120.0,"distance_2":75.9}, 5, "x"])"));
    ASSERT_EQ(line.mainlines.size(), 1);
    EXPECT_EQ(line.mainlines.at(0)->distance, 120);
    EXPECT_EQ(line.mainlines.at(0)->distance_2, 75);
    line.mainlinesFromJson(QStringLiteral("{\"a\":1}"));
    EXPECT_TRUE(line.mainlines.isEmpty());
    line.mainlinesFromJson(QString());
    EXPECT_TRUE(line.mainlines.isEmpty());
}

} // namespace
