#include "LampColorSimulator.h"

#include "CrossWalkSignalLamp.h"
#include "NetworkSettings.h"
#include "RunContext.h"
#include "RunImageItems.h"
#include "TGraphicsTrafficLightItem.h"

#include <QColor>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CustomerSimulator.h"
#include "GSignalLamp.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "NetDisplayConfig.h"
#include "RunSimulatorHooks.h"
#include "SignalContralSimulator.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"

namespace {
CustomerSimulator* pluginSimulator()
{
    return RunContext::pluginSimulator();
}

// The plug-in's simulator when it is to be asked about single lamps, else null: a simulator that the
// run's hook table says does not override calcLampColor would answer every lamp with the base
// body, which sets nothing and answers false. Any simulator but the run's is asked (see
// RunSimulatorHooks).
CustomerSimulator* lampHookOf(CustomerSimulator* plugin)
{
    return plugin && RunSimulatorHooks::of(plugin).has(SimulatorHook::calcLampColor) ? plugin : nullptr;
}

// Every phase of every plan of the controller, in its order. The lists themselves, not copies:
// this runs in every batch.
template <typename Visit> void forEachPhaseOf(const SignalController* controller, Visit visit)
{
    for (SignalPlan* plan : qAsConst(controller->planList())) {
        if (!plan)
            continue;
        for (SignalPhase* phase : qAsConst(plan->phaseList()))
            if (phase)
                visit(phase);
    }
}

// Every phase of every plan of every controller of the scene, in scene order.
template <typename Visit> void forEachScenePhase(Visit visit)
{
    if (!runimage::hasNetwork())
        return;
    for (SignalController* controller : runimage::signalControllers())
        if (controller)
            forEachPhaseOf(controller, visit);
}

constexpr std::size_t kPhasesAhead = 8;

// Runs a call of the step on a lamp, adding the voids it made to `own` (those of this thread only:
// the due lamps may be stepped on several threads at once).
// The arguments go to the call as they are, so that a caller in the simulator's class needs no
// closure holding a type of this file's own (which would have no linkage of its own).
template <typename Call, typename... Args> void countingOwnVoids(quint64& own, Call call, Args&&... args)
{
    const quint64 before = GSignalLamp::stepVoidsOnThisThread();
    call(std::forward<Args>(args)...);
    own += GSignalLamp::stepVoidsOnThisThread() - before;
}

// The built-in colour rule's answer for one lamp at one simulated time.
struct LampResult
{
    enum Kind {
        Gray,      // grey
        Keep,      // the colour stays as it is (a phase without colour lengths, a null phase)
        Colour,    // the colour and timing below
        NoInterval // a current phase but no interval holds the position: colour stays
    };
    Kind kind = Keep;
    SignalPhase* current = nullptr; // becomes the record's current phase (Colour, NoInterval, Keep)
    qint64 sincePlanEnd = 0;
    QString color;
    qint64 length = 0;
    qint64 elapsed = 0;
    // The time range (ms, ends excluded) in which the answer stays the same with the timing
    // moving on with the time; empty when it is to be worked out again in every batch.
    qint64 validFrom = 0;
    qint64 validTo = 0;
};

// Where the plan offset enters the cycle position: lane lamps count it back, crosswalk lights
// forward.
enum class OffsetSign { LaneLamp, CrosswalkLight };

LampResult evaluatePhases(const QList<SignalPhase*>& phases, qint64 now, OffsetSign sign)
{
    LampResult result;
    constexpr qint64 kEarliest = std::numeric_limits<qint64>::min();
    constexpr qint64 kLatest = std::numeric_limits<qint64>::max();
    if (!NetworkSettings::ofOpenNetwork().display.simuRunning || phases.isEmpty()) {
        result.kind = LampResult::Gray;
        result.validFrom = kEarliest;
        result.validTo = kLatest;
        return result;
    }
    // Time since the end of the last plan (in list order) that ended before now; the bounds of
    // the plan windows nearest to now on either side.
    qint64 sincePlanEnd = now;
    qint64 lower = kEarliest;
    qint64 upper = kLatest;
    SignalPhase* current = nullptr;
    for (SignalPhase* phase : phases) {
        if (!phase)
            return result; // Keep, worked out again next time
        SignalPlan* plan = phase->plan();
        if (!plan)
            continue;
        const qint64 from = static_cast<qint64>(plan->startTime()) * 1000;
        const qint64 to = static_cast<qint64>(plan->endTime()) * 1000;
        if (to < now)
            sincePlanEnd = now - to;
        if (from < now && now < to)
            current = phase;
        for (qint64 bound : {from, to}) {
            if (bound <= now)
                lower = std::max(lower, bound);
            if (bound >= now)
                upper = std::min(upper, bound);
        }
    }
    if (!current) {
        result.kind = LampResult::Gray;
        result.validFrom = lower;
        result.validTo = upper;
        return result;
    }
    result.current = current;
    result.sincePlanEnd = sincePlanEnd;

    const qint64 cycle = current->cycleTime(); // s, the sum of the colour lengths
    if (cycle <= 0)
        return result; // Keep
    const qint64 cycleMs = cycle * 1000;
    const qint64 offset = current->plan()->phasedifference();
    const qint64 shifted = sign == OffsetSign::LaneLamp ? cycle - offset : offset;
    qint64 position = (shifted * 1000 + sincePlanEnd) % cycleMs;
    // An offset longer than the cycle must not leave a negative position.
    if (position < 0)
        position += cycleMs;
    if (!current->intervalAt(position, result.color, result.length, result.elapsed)) {
        result.kind = LampResult::NoInterval;
        return result;
    }
    result.kind = LampResult::Colour;
    // Inside the interval (its ends excluded) and between the same window bounds the colour stays
    // and the time in it grows with the simulated time.
    const qint64 begun = now - result.elapsed;
    result.validFrom = std::max(lower, begun);
    result.validTo = std::min(upper, begun + result.length);
    return result;
}

bool recordsState(const LampResult& result)
{
    return result.kind == LampResult::Colour || result.kind == LampResult::NoInterval;
}

// Sets what the result says on the lamp; with `running` a colour's timing follows the lamp clock.
void applyLampResult(GSignalLamp* lamp, SignalLamp* record, const LampResult& result, long batchNumber, qint64 now,
                     bool running)
{
    if (result.kind == LampResult::Gray) {
        lamp->setLampColor(QColor(Qt::gray));
        return;
    }
    if (result.current)
        record->signalPhase = result.current;
    if (result.kind != LampResult::Colour) {
        // The lamp keeps the colour and the timing it showed.
        lamp->stopFollowingClock();
        return;
    }
    const qint64 stamp = RunContext::startMSecsSinceEpoch() + result.sincePlanEnd;
    const int length = static_cast<int>(result.length);
    const int elapsed = static_cast<int>(result.elapsed);
    if (running)
        lamp->setRunningLampColor(static_cast<int>(batchNumber), stamp, result.color, length, elapsed, now);
    else
        lamp->setLampColor(static_cast<int>(batchNumber), stamp, result.color, length, elapsed, length - elapsed);
}

// The built-in colour of one crosswalk light; its state is recorded when `recording`.
void stepCrosswalkLight(TGraphicsTrafficLightItem* light, long batchNumber, qint64 now, bool recording)
{
    CrossWalkSignalLamp* record = light->lampRecord();
    if (!record)
        return;
    const LampResult result = evaluatePhases(record->phases, now, OffsetSign::CrosswalkLight);
    if (result.kind == LampResult::Gray) {
        light->setLampColor(QColor(Qt::gray));
        return;
    }
    if (result.current)
        record->signalPhase = result.current;
    if (result.kind == LampResult::Colour) {
        const qint64 stamp = RunContext::startMSecsSinceEpoch() + result.sincePlanEnd;
        light->setLampColor(batchNumber, stamp, result.color, long(result.length), long(result.elapsed),
                            long(result.length - result.elapsed));
    }
    if (recording && recordsState(result))
        light->recordStatus(static_cast<double>(now));
}

// The end of the range of a place that holds no copy (or one of another generation).
constexpr qint64 kNotHeld = std::numeric_limits<qint64>::min();

// A place of the quick pass's due heap: the end of its range and the place.
using DueEntry = std::pair<qint64, int>;
bool laterEnd(const DueEntry& a, const DueEntry& b)
{
    return a.first > b.first;
}

// The generations of kept lamp results are numbered for the whole process: a lamp keeps the
// validity a step gave it after the step's simulator is gone, and the next run's simulator must
// never take it for one of its own.
std::atomic<quint64> sLastLampGeneration{0};
quint64 nextLampGeneration()
{
    return ++sLastLampGeneration;
}
} // namespace

// What the lamp step keeps between batches, and the step itself (manager thread only).
class LampColorSimulator::Impl
{
public:
    // The plug-in took the whole lamp step of the current batch over.
    std::atomic<bool> mbLampStepTakenOver{false};

    // The scene's phases in the order forEachScenePhase visits them, taken by one walk: the passes
    // then go over a flat array and ask for each phase a few phases ahead, while the walk's own lists
    // are read once (manager thread only).
    std::vector<SignalPhase*> mScenePhases;

    // The walk's own reads go from a controller to its plan list, the plans, their phase lists and the
    // phases, each cold and each needing the one before: the controllers are therefore asked for eight
    // ahead, the plans of the controller four ahead and the phases of the one two ahead, so that the
    // walk finds its memory come in. Reads only, so the walk visits what forEachScenePhase visits.
    void takeScenePhases()
    {
        mScenePhases.clear();
        if (!runimage::hasNetwork())
            return;
        const QList<SignalController*>& controllers = runimage::signalControllers();
        const int count = controllers.size();
        const auto at = [&controllers, count](int i) { return i < count ? controllers.at(i) : nullptr; };
        for (int i = 0; i < count; ++i) {
            if (SignalController* ahead = at(i + 8))
                __builtin_prefetch(&ahead->planList());
            if (SignalController* ahead = at(i + 4))
                for (SignalPlan* plan : qAsConst(ahead->planList()))
                    if (plan)
                        __builtin_prefetch(&plan->phaseList());
            if (SignalController* ahead = at(i + 2))
                forEachPhaseOf(ahead, [](SignalPhase* phase) { phase->prefetchStep(); });
            if (SignalController* controller = controllers.at(i))
                forEachPhaseOf(controller, [this](SignalPhase* phase) { mScenePhases.push_back(phase); });
        }
    }

    // What the walk that filled mScenePhases saw: the scene's controller list and the count of signal
    // setting changes read before it (SignalPlan::settingChanges; every change of a controller's plan
    // list, a plan's phase list, window, offset or cycle and a phase's colours, cycle start or plan
    // raises it). While the count and the list are as they were, a new walk would find the same phases
    // in the same places with the same settings. mWalkReady: mScenePhases and the two are those of the
    // walk last made.
    std::vector<SignalController*> mWalkControllers;
    quint64 mWalkChanges = 0;
    bool mWalkReady = false;

    bool sceneControllersAsWalked()
    {
        const QList<SignalController*>& controllers = runimage::signalControllers();
        const std::size_t count = std::size_t(controllers.size());
        return mWalkControllers.size() == count &&
               (count == 0 ||
                std::memcmp(&*controllers.begin(), mWalkControllers.data(), sizeof(SignalController*) * count) == 0);
    }

    // Whether mScenePhases is what a walk made now would give, for a walk made after reading `changes`.
    bool walkStands(quint64 changes)
    {
        return mWalkReady && runimage::hasNetwork() && changes == mWalkChanges && sceneControllersAsWalked();
    }

    // takeScenePhases, noting what the walk saw; `changes` is the count read before it.
    void walkScenePhases(quint64 changes)
    {
        takeScenePhases();
        mWalkReady = runimage::hasNetwork();
        mWalkChanges = changes;
        mWalkControllers.clear();
        if (runimage::hasNetwork())
            mWalkControllers.assign(runimage::signalControllers().begin(), runimage::signalControllers().end());
    }

    // The phases' pass keeps, by place of mScenePhases, the last simulated ms to which the phase's
    // state follows the phase clock (SignalPhase::stepAt; kStepAgain: step it in every batch), and the
    // earliest of them, so that a batch in which no phase reaches a switch steps none. Valid while the
    // walk stands and the time does not go back (mPhasePassReady, mPhasePassNowMs).
    std::vector<qint64> mPhaseHeldToMs;
    qint64 mPhasesHeldToMs = std::numeric_limits<qint64>::min();
    qint64 mPhasePassNowMs = 0;
    bool mPhasePassReady = false;

    // The plug-in's cycle-start pass keeps, by place of mScenePhases, the first time after its last
    // batch at which the phase's cycle starts, and the earliest of them; valid while the walk stands,
    // the count is mCycleStartsChanges and the time moves on (mCycleStartsReady, mCycleStartsNowMs).
    std::vector<qint64> mNextCycleStartMs;
    qint64 mEarliestCycleStartMs = std::numeric_limits<qint64>::min();
    quint64 mCycleStartsChanges = 0;
    qint64 mCycleStartsNowMs = 0;
    bool mCycleStartsReady = false;

    // Runs visit(phase, place) for each phase of mScenePhases in order, each phase asked for a few
    // phases ahead.
    template <typename Visit> void forEachTakenPhase(Visit visit)
    {
        const std::size_t count = mScenePhases.size();
        for (std::size_t i = 0; i < std::min(kPhasesAhead, count); ++i)
            mScenePhases[i]->prefetchStep();
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kPhasesAhead < count)
                mScenePhases[i + kPhasesAhead]->prefetchStep();
            visit(mScenePhases[i], i);
        }
    }

    // --- Results the lamp step keeps between batches (manager thread only) ---
    // A lamp's built-in colour changes only when the simulated time leaves its colour interval,
    // crosses a plan window's bound, or the settings change. Each lamp keeps the time range in which
    // its last result holds (GSignalLamp::StepValidity) and its colour's timing follows the lamp
    // clock, so in most batches the step does not touch the lamp at all. The generation below voids
    // every kept result: it is raised at every run start, when the run flag changes and when a
    // phase's colour list, plan window or plan offset changes.
    quint64 mLampGeneration = nextLampGeneration();
    bool mbLastRunFlag = false;

    // What of a phase and its plan enters the colours of its lamps.
    struct PhaseSettings
    {
        unsigned colorRevision = 0;
        int cycle = 0;
        SignalPlan* plan = nullptr;
        int from = 0;
        int to = 0;
        int offset = 0;
        bool operator==(const PhaseSettings& o) const
        {
            return colorRevision == o.colorRevision && cycle == o.cycle && plan == o.plan && from == o.from &&
                   to == o.to && offset == o.offset;
        }
    };
    std::unordered_map<SignalPhase*, PhaseSettings> mPhaseSettings;
    // The entry of mPhaseSettings of the phase at each place of mScenePhases in the last batch, so that
    // a phase at the same place finds its entry without a look-up (map entries stay where they are
    // until the map is cleared, and both are cleared together).
    std::vector<std::pair<SignalPhase*, PhaseSettings*>> mPhaseSettingsByPlace;

    void forgetPhaseSettings()
    {
        mPhaseSettings.clear();
        mPhaseSettingsByPlace.clear();
    }

    void voidKeptResults() { mLampGeneration = nextLampGeneration(); }

    // The step's copy of each scene lamp's kept validity, by the lamp's place in the scene's list, so
    // that a batch in which no validity was made void from outside the step reads no lamp whose
    // result holds. mVoidsSeen: GSignalLamp::stepVoids() as the last step left it, its own voids
    // counted in; a different number at the next step means a lamp was changed from outside, and
    // that step reads every lamp's own validity again.
    struct KeptLamp
    {
        GSignalLamp* lamp = nullptr;
        GSignalLamp::StepValidity validity;
        bool held = false; // the lamp held this validity when the step last saw it
    };
    std::vector<KeptLamp> mKeptLamps;
    quint64 mVoidsSeen = 0;

    // What the last pass left, place by place, in two dense arrays beside the copies, so that a pass in
    // which nothing outside the step touched the lamps reads only the lamps whose interval or window
    // ends (the quick pass below): the lamp at each place (as mKeptLamps[i].lamp) and the end of the
    // time range in which the place's copy holds (kNotHeld: none, or one of another generation).
    // mPassGeneration: the generation every held end was taken under; mPassNowMs: the time of that
    // pass (every held copy began before it). mPassReady: the arrays are those of the last pass.
    std::vector<GSignalLamp*> mPassLamps;
    std::vector<qint64> mHeldToMs;
    // The quick pass without the plug-in's per-lamp calls reads only the places whose end is reached:
    // mDueHeap holds, for each place with a lamp, its mHeldToMs end and the place, earliest end on top
    // (a min-heap under laterEnd). mDueReady: the heap holds exactly the ends of mHeldToMs, as the last
    // pass left them (only that pass keeps it; every other pass makes it void). mDuePlaces: the places
    // a pass takes from the heap, in list order.
    std::vector<DueEntry> mDueHeap;
    std::vector<int> mDuePlaces;
    // The due lamps stepped on several threads (setItemRunner): the controller of the lamp at each
    // place as the last pass over every lamp found it (mPlaceController), the due places cut into runs
    // of one controller each (mDueRuns: where each run begins, then the end), and each thread's voids.
    std::vector<int> mPlaceController;
    std::vector<int> mDueRuns;
    struct alignas(64) SlotVoids
    {
        quint64 count = 0;
    };
    std::vector<SlotVoids> mSlotVoids;
    ItemRunner mRunner;
    int mRunnerSlots = 0;
    std::size_t mFromDueLamps = 0;
    bool mDueReady = false;
    quint64 mPassGeneration = 0;
    qint64 mPassNowMs = 0;
    bool mPassReady = false;
    // Tests: every pass goes through every lamp as the quick pass never existed.
    bool mbQuickPassAllowed = true;

    void forgetWalk()
    {
        mWalkReady = false;
        mPhasePassReady = false;
        mCycleStartsReady = false;
    }

    void forgetKeptLamps()
    {
        mKeptLamps.clear();
        mPassLamps.clear();
        mHeldToMs.clear();
        mPassReady = false;
        mDueHeap.clear();
        mDueReady = false;
    }

    // The end of the range in which the copy holds under the generation, kNotHeld when it does not.
    qint64 heldToOf(const KeptLamp& copy, quint64 generation)
    {
        return copy.held && copy.validity.generation == generation ? copy.validity.toMs : kNotHeld;
    }

    // Raises the generation when the phase's settings differ from those of the last batch. `place`:
    // the phase's place in mScenePhases.
    void notePhaseSettings(SignalPhase* phase, std::size_t place)
    {
        PhaseSettings now;
        now.colorRevision = phase->colorRevision();
        now.cycle = phase->cycleTime();
        now.plan = phase->plan();
        if (now.plan) {
            now.from = now.plan->startTime();
            now.to = now.plan->endTime();
            now.offset = now.plan->phasedifference();
        }
        if (place >= mPhaseSettingsByPlace.size())
            mPhaseSettingsByPlace.resize(place + 1, {nullptr, nullptr});
        std::pair<SignalPhase*, PhaseSettings*>& slot = mPhaseSettingsByPlace[place];
        if (slot.first != phase) {
            auto it = mPhaseSettings.find(phase);
            if (it == mPhaseSettings.end()) {
                slot = {phase, &mPhaseSettings.emplace(phase, now).first->second};
                voidKeptResults();
                return;
            }
            slot = {phase, &it->second};
        }
        if (!(*slot.second == now)) {
            *slot.second = now;
            voidKeptResults();
        }
    }

    // The lamp step's built-in colour of one lamp: nothing when its kept result still holds. A lamp
    // whose state is to be recorded is appended to `recorded` when that is given. `copy` is made
    // what the lamp keeps afterwards; the voids the step makes are added to `ownVoids`.
    // The due lamps of a quick pass (mDuePlaces, in the list's order) stepped on the item runner's
    // threads, the lamps of one controller one after another on one thread; their voids added to
    // ownVoids. False, with nothing stepped, when there are too few for the hand-out to pay or no
    // runner. A lamp's step reads its phases (each under its own lock) and writes the lamp, its
    // record and its place's copy alone, so the lamps may be stepped in any order on any thread.
    bool stepDueOnThreads(GSignalLamp* const* lampAt, long batchNumber, qint64 now, quint64& ownVoids)
    {
        if (!mRunner || mRunnerSlots < 2 || mDuePlaces.size() < mFromDueLamps ||
            mPlaceController.size() != mKeptLamps.size())
            return false;
        mDueRuns.clear();
        for (std::size_t k = 0; k < mDuePlaces.size(); ++k)
            if (k == 0 || mPlaceController[std::size_t(mDuePlaces[k])] != mPlaceController[std::size_t(mDuePlaces[k - 1])])
                mDueRuns.push_back(int(k));
        mDueRuns.push_back(int(mDuePlaces.size()));
        mSlotVoids.assign(std::size_t(mRunnerSlots), SlotVoids());
        const int runs = int(mDueRuns.size()) - 1;
        mRunner(runs, [&](int run, int slot) {
            quint64& voids = mSlotVoids[std::size_t(slot)].count;
            for (int k = mDueRuns[std::size_t(run)]; k < mDueRuns[std::size_t(run) + 1]; ++k) {
                const int i = mDuePlaces[std::size_t(k)];
                stepLamp(lampAt[i], batchNumber, now, nullptr, mKeptLamps[std::size_t(i)], voids);
            }
        });
        for (const SlotVoids& slot : mSlotVoids)
            ownVoids += slot.count;
        return true;
    }
    void setItemRunner(ItemRunner runner, int slotCount, int fromDueLamps)
    {
        mRunner = std::move(runner);
        mRunnerSlots = mRunner ? std::max(slotCount, 0) : 0;
        mFromDueLamps = std::size_t(std::max(fromDueLamps, 1));
    }

    void stepLamp(GSignalLamp* lamp, long batchNumber, qint64 now, QList<GSignalLamp*>* recorded, KeptLamp& copy,
                  quint64& ownVoids)
    {
        if (const GSignalLamp::StepValidity* kept = lamp->stepValidityAt(now, mLampGeneration)) {
            copy.validity = *kept;
            copy.held = true;
            if (recorded && kept->recordsState)
                recorded->append(lamp);
            return;
        }
        copy.held = false;
        SignalLamp* record = lamp->signalLamp();
        if (!record)
            return;
        const LampResult result = evaluatePhases(record->phases, now, OffsetSign::LaneLamp);
        countingOwnVoids(ownVoids, applyLampResult, lamp, record, result, batchNumber, now, true);
        if (recorded && recordsState(result))
            recorded->append(lamp);
        if (result.validFrom < now && now < result.validTo) {
            GSignalLamp::StepValidity validity;
            validity.fromMs = result.validFrom;
            validity.toMs = result.validTo;
            validity.generation = mLampGeneration;
            validity.recordsState = recordsState(result);
            lamp->setStepValidity(validity);
            copy.validity = validity;
            copy.held = true;
        }
    }
    void setQuickPassAllowed(bool allowed)
    {
        mbQuickPassAllowed = allowed;
        mPassReady = false;
        forgetWalk();
    }

    void initSignalGroup()
    {
        mbLampStepTakenOver = false;
        forgetPhaseSettings();
        voidKeptResults();
        forgetKeptLamps();
        forgetWalk();
        forEachScenePhase([](SignalPhase* phase) { phase->resetRunTiming(); });
    }

    bool calcLampColors(long simuTimeMs, long batchNumber)
    {
        CustomerSimulator* plugin = pluginSimulator();
        if (plugin) {
            bool keepOn = true;
            if (plugin->beforeCalcLampColor(keepOn) && !keepOn) {
                mbLampStepTakenOver = true;
                return false;
            }
        }
        mbLampStepTakenOver = false;

        const qint64 runStart = RunContext::startMSecsSinceEpoch();
        if (NetworkSettings::ofOpenNetwork().display.simuRunning != mbLastRunFlag) {
            mbLastRunFlag = NetworkSettings::ofOpenNetwork().display.simuRunning;
            voidKeptResults();
        }
        // The phases' pass. Each phase's state follows the phase clock between its switches, so a
        // phase is stepped only when its time range ends or the settings or the walk changed. When the
        // walk is made again, every phase first keeps the state it shows (a phase no longer reached
        // stops as of the last batch), and each phase reached is stepped and its settings noted.
        const qint64 nowMs = simuTimeMs;
        const quint64 changes = SignalPlan::settingChanges();
        const bool stands = mbQuickPassAllowed && walkStands(changes);
        if (!stands) {
            SignalPhase::holdEveryFollowingPhase();
            walkScenePhases(changes);
        }
        SignalPhase::advanceClock(batchNumber, runStart, simuTimeMs);
        const bool quickPhases = stands && mPhasePassReady && nowMs >= mPhasePassNowMs;
        if (!quickPhases) {
            mPhaseHeldToMs.assign(mScenePhases.size(), SignalPhase::kStepAgain);
            qint64 earliest = std::numeric_limits<qint64>::max();
            forEachTakenPhase([&](SignalPhase* phase, std::size_t place) {
                mPhaseHeldToMs[place] = phase->stepAt(batchNumber, runStart, simuTimeMs, mbQuickPassAllowed);
                earliest = std::min(earliest, mPhaseHeldToMs[place]);
                if (!stands)
                    notePhaseSettings(phase, place);
            });
            mPhasesHeldToMs = earliest;
        } else if (nowMs > mPhasesHeldToMs) {
            // Only the phases whose range ended; the others are not read.
            qint64 earliest = std::numeric_limits<qint64>::max();
            const std::size_t count = mScenePhases.size();
            qint64* heldTo = mPhaseHeldToMs.data();
            for (std::size_t i = 0; i < count; ++i) {
                if (nowMs > heldTo[i])
                    heldTo[i] = mScenePhases[i]->stepAt(batchNumber, runStart, simuTimeMs, true);
                earliest = std::min(earliest, heldTo[i]);
            }
            mPhasesHeldToMs = earliest;
        }
        mPhasePassReady = true;
        mPhasePassNowMs = nowMs;

        if (runimage::hasNetwork()) {
            // Lamps under runtime signal control are set by their controllers (calcSignalLampColor).
            QSet<GSignalLamp*> controlled;
            if (SignalContralSimulator* control = RunContext::signalControl()) {
                for (GSignalLamp* lamp : control->lampByDetector())
                    controlled.insert(lamp);
                for (GSignalLamp* lamp : control->lampByDynaInfo())
                    controlled.insert(lamp);
            }
            const qint64 now = simuTimeMs;
            const bool recording = RunContext::recordLampStatus();
            QList<GSignalLamp*> recorded;
            // The range is the list's as the pass begins, as a range-for over it would take it.
            const auto first = runimage::signalLamps().begin();
            const int count = runimage::signalLamps().size();
            // Each place's copy names the lamp it was taken for, and every pass leaves at each place the
            // copy of the lamp it found there: a copy made for another lamp (the list has changed at that
            // place) is not used, and the place starts afresh with its lamp. So a lamp's copy is always
            // from the last pass, made where the lamp is now, and the list is compared as it is walked.
            if (mKeptLamps.size() != std::size_t(count))
                mKeptLamps.assign(std::size_t(count), KeptLamp());
            // The copies stand while no void but the step's own has been counted since they were
            // taken, which is asked again before each copy is used: a plug-in called in this pass may
            // change a lamp further on.
            const quint64 voidsAtStart = GSignalLamp::stepVoids();
            quint64 ownVoids = 0;
            bool copiesStand = voidsAtStart == mVoidsSeen;
            const quint64 generationAtStart = mLampGeneration;
            // The quick pass: the same visits as the full pass below when the list, the generation and
            // every copy stand as the last pass left them, no lamp is left to a controller and no
            // state is recorded. Each place's copy then holds until its end (it began before the last
            // pass, which was not later than now), so a lamp is worked out again only when its end is
            // reached, a plug-in took it, or a void from outside the step was counted since the pass
            // began (then every lamp from there on, as below). The plug-in is asked about every lamp,
            // in the list's order, as below; when it is not to be asked (lampHookOf), the pass takes
            // from the due heap only the places whose end is reached, and steps them in list order. The
            // full passes of the tests ask it about every lamp, as a pass did before the hook table.
            CustomerSimulator* const asked = mbQuickPassAllowed ? lampHookOf(plugin) : plugin;
            const bool quick =
                mbQuickPassAllowed && mPassReady && copiesStand && !recording && controlled.isEmpty() &&
                generationAtStart == mPassGeneration && now >= mPassNowMs && mPassLamps.size() == std::size_t(count) &&
                mKeptLamps.size() == std::size_t(count) &&
                (count == 0 || std::memcmp(&*first, mPassLamps.data(), sizeof(GSignalLamp*) * std::size_t(count)) == 0);
            const bool dueOnly = quick && !asked;
            if (dueOnly) {
                // Nothing but the step itself runs on this thread during the pass, and the step counts
                // its own voids and keeps the generation: the copies stand as they did at the start, and
                // a place is read only when its end is reached, as the loop below would find it.
                GSignalLamp* const* lampAt = count > 0 ? &*first : nullptr;
                qint64* heldTo = mHeldToMs.data();
                if (!mDueReady) {
                    mDueHeap.clear();
                    for (int i = 0; i < count; ++i)
                        if (lampAt[i])
                            mDueHeap.emplace_back(heldTo[i], i);
                    std::make_heap(mDueHeap.begin(), mDueHeap.end(), laterEnd);
                }
                mDuePlaces.clear();
                while (!mDueHeap.empty() && mDueHeap.front().first <= now) {
                    std::pop_heap(mDueHeap.begin(), mDueHeap.end(), laterEnd);
                    mDuePlaces.push_back(mDueHeap.back().second);
                    mDueHeap.pop_back();
                }
                std::sort(mDuePlaces.begin(), mDuePlaces.end());
                if (!stepDueOnThreads(lampAt, batchNumber, now, ownVoids))
                    for (int i : mDuePlaces)
                        stepLamp(lampAt[i], batchNumber, now, nullptr, mKeptLamps[std::size_t(i)], ownVoids);
                // In the places' order, whichever thread stepped them: the heap comes out the same.
                for (int i : mDuePlaces) {
                    heldTo[i] = heldToOf(mKeptLamps[std::size_t(i)], generationAtStart);
                    mDueHeap.emplace_back(heldTo[i], i);
                    std::push_heap(mDueHeap.begin(), mDueHeap.end(), laterEnd);
                }
            } else if (quick) {
                GSignalLamp* const* lampAt =
                    count > 0 ? &*first : nullptr; // a list of pointers keeps them side by side
                qint64* heldTo = mHeldToMs.data();
                for (int i = 0; i < count; ++i) {
                    GSignalLamp* lamp = lampAt[i];
                    if (!lamp)
                        continue;
                    // Without a plug-in to ask nothing but the step itself runs on this thread during the
                    // pass, and the step counts its own voids and keeps the generation: the copies stand
                    // as they did at the start.
                    if (asked) {
                        if (asked->calcLampColor(lamp)) {
                            countingOwnVoids(ownVoids, [&] { lamp->stopFollowingClock(); });
                            mKeptLamps[std::size_t(i)].held = false;
                            heldTo[i] = kNotHeld;
                            continue;
                        }
                        copiesStand = copiesStand && GSignalLamp::stepVoids() == voidsAtStart + ownVoids &&
                                      mLampGeneration == generationAtStart;
                    }
                    if (copiesStand && now < heldTo[i])
                        continue;
                    KeptLamp& copy = mKeptLamps[std::size_t(i)];
                    stepLamp(lamp, batchNumber, now, nullptr, copy, ownVoids);
                    heldTo[i] = heldToOf(copy, generationAtStart);
                }
            }
            // Lamps read one after another are asked for a few lamps ahead, so that the reads overlap.
            constexpr int ahead = 8;
            if (!quick) {
                mPassLamps.assign(first, first + count);
                mHeldToMs.assign(std::size_t(count), kNotHeld);
                mPlaceController.assign(std::size_t(count), 0);
            }
            if (!quick && !copiesStand)
                for (int i = 0; i < std::min(ahead, count); ++i)
                    if (GSignalLamp* lamp = first[i])
                        lamp->prefetchBatchFields();
            for (int i = 0; i < (quick ? 0 : count); ++i) {
                if (!copiesStand && i + ahead < count)
                    if (GSignalLamp* later = first[i + ahead])
                        later->prefetchBatchFields();
                GSignalLamp* lamp = first[i];
                KeptLamp& copy = mKeptLamps[std::size_t(i)];
                if (lamp)
                    mPlaceController[std::size_t(i)] = lamp->groupId();
                if (copy.lamp != lamp) {
                    copy.lamp = lamp;
                    copy.held = false;
                }
                if (!lamp)
                    continue;
                if ((!controlled.isEmpty() && controlled.contains(lamp)) || (asked && asked->calcLampColor(lamp))) {
                    // Left to its controller or to the plug-in: it shows the timing it had.
                    countingOwnVoids(ownVoids, [&] { lamp->stopFollowingClock(); });
                    copy.held = false;
                    continue;
                }
                copiesStand = copiesStand && GSignalLamp::stepVoids() == voidsAtStart + ownVoids;
                const GSignalLamp::StepValidity& kept = copy.validity;
                if (copiesStand && copy.held && kept.generation == mLampGeneration && kept.fromMs < now &&
                    now < kept.toMs) {
                    // What stepValidityAt would answer, without reading the lamp.
                    if (recording && kept.recordsState)
                        recorded.append(lamp);
                    mHeldToMs[std::size_t(i)] = heldToOf(copy, generationAtStart);
                    continue;
                }
                stepLamp(lamp, batchNumber, now, recording ? &recorded : nullptr, copy, ownVoids);
                mHeldToMs[std::size_t(i)] = heldToOf(copy, generationAtStart);
            }
            mDueReady = dueOnly;
            mVoidsSeen = voidsAtStart + ownVoids;
            mPassGeneration = generationAtStart;
            mPassNowMs = now;
            mPassReady = mLampGeneration == generationAtStart;
            // The timings that follow the clock move on only now, so that a lamp greyed or held
            // above kept the timing of the last batch.
            GSignalLamp::setLampClock(now);
            if (recording) {
                for (GSignalLamp* lamp : qAsConst(recorded))
                    lamp->recordStatus(static_cast<double>(now));
            }
        }

        // Crosswalk lights of the pedestrian areas: the built-in colour, no plug-in hook. The lights
        // repaint on the GUI thread through their queued colour signal.
        if (runimage::hasNetwork()) {
            const bool recording = RunContext::recordLampStatus();
            for (TGraphicsTrafficLightItem* light : runimage::crossWalkLights())
                if (light)
                    stepCrosswalkLight(light, batchNumber, simuTimeMs, recording);
        }

        if (plugin) {
            const qint64 now = simuTimeMs;
            // Taken again when the plug-in, called about the lamps since the first walk, changed what
            // the walk finds. The next batch then makes the walk again and notes the settings.
            const quint64 changes = SignalPlan::settingChanges();
            const bool stands = mbQuickPassAllowed && walkStands(changes);
            if (!stands) {
                takeScenePhases();
                forgetWalk();
            }
            // The plug-in's cycle-start calls. A phase's cycle and cycle start change only with the
            // count, so while it stands each place keeps the next time its phase's cycle starts, and a
            // batch before every place's next start reads no phase. After a call that moved the count,
            // every phase further on is read as it is.
            const std::size_t count = mScenePhases.size();
            const bool known = stands && mCycleStartsReady && changes == mCycleStartsChanges &&
                               now > mCycleStartsNowMs && mNextCycleStartMs.size() == count;
            if (!known || now >= mEarliestCycleStartMs) {
                if (!known)
                    mNextCycleStartMs.assign(count, std::numeric_limits<qint64>::min());
                bool trusted = known;
                qint64 earliest = std::numeric_limits<qint64>::max();
                for (std::size_t i = 0; i < count; ++i) {
                    if (trusted && now < mNextCycleStartMs[i]) {
                        earliest = std::min(earliest, mNextCycleStartMs[i]);
                        continue;
                    }
                    SignalPhase* phase = mScenePhases[i];
                    const qint64 cycleMs = static_cast<qint64>(phase->cycleTime()) * 1000;
                    const qint64 offsetMs = phase->timeOffsetMs();
                    if (cycleMs > 0 && (now - offsetMs) % cycleMs == 0)
                        plugin->signalPhaseOnPeriodBegin(phase);
                    qint64 next = std::numeric_limits<qint64>::max();
                    if (cycleMs > 0) {
                        qint64 into = (now - offsetMs) % cycleMs;
                        if (into < 0)
                            into += cycleMs;
                        next = now + (cycleMs - into);
                    }
                    mNextCycleStartMs[i] = next;
                    earliest = std::min(earliest, next);
                    trusted = trusted && SignalPlan::settingChanges() == changes;
                }
                mCycleStartsReady = stands && SignalPlan::settingChanges() == changes;
                mCycleStartsChanges = changes;
                mEarliestCycleStartMs = earliest;
            }
            mCycleStartsNowMs = now;
        }
        return true;
    }

    void calcSignalLampColor(long simuTimeMs)
    {
        if (mbLampStepTakenOver)
            return;
        if (SignalContralSimulator* control = RunContext::signalControl())
            control->calcSignalLampColor(simuTimeMs);
    }
};

LampColorSimulator::LampColorSimulator() : mImpl(std::make_unique<Impl>()) {}

LampColorSimulator::~LampColorSimulator() = default;

void LampColorSimulator::setQuickPassAllowed(bool allowed)
{
    mImpl->setQuickPassAllowed(allowed);
}

void LampColorSimulator::initSignalGroup()
{
    mImpl->initSignalGroup();
}

void LampColorSimulator::setItemRunner(ItemRunner runner, int slotCount, int fromDueLamps)
{
    mImpl->setItemRunner(std::move(runner), slotCount, fromDueLamps);
}

bool LampColorSimulator::calcLampColors(long simuTimeMs, long batchNumber)
{
    return mImpl->calcLampColors(simuTimeMs, batchNumber);
}

void LampColorSimulator::calcSignalLampColor(long simuTimeMs)
{
    mImpl->calcSignalLampColor(simuTimeMs);
}

void LampColorSimulator::calcLampColor(GSignalLamp* lamp, long batchNumber, long simuTimeMs)
{
    SignalLamp* record = lamp ? lamp->signalLamp() : nullptr;
    if (!record)
        return;
    const qint64 now = simuTimeMs;
    const LampResult result = evaluatePhases(record->phases, now, OffsetSign::LaneLamp);
    applyLampResult(lamp, record, result, batchNumber, now, false);
    if (recordsState(result) && RunContext::recordLampStatus())
        lamp->recordStatus(static_cast<double>(now));
}
