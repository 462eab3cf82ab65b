/*
 * Drives the lamps of one signal plan through green, yellow and red, phase by phase, with greens
 * stretched by detectors or set by plug-in parameters. init() binds the plan and its lamps and,
 * after the first simulated second, joins the running fixed-time cycle; calcSignalLampColor() then
 * advances the colour and setLamps() writes it out. The current phase is a 1-based number, and 0
 * leaves the controller idle. Plug-in parameters exist as a pending and an active set, so values
 * for a coordinated phase can wait until reInit() adopts them.
 */
#include "SignalControl.h"

#include <algorithm>

#include "GSignalLamp.h"
#include "GVehicleDetector.h"
#include "GraphicsScene.h"
#include "KovaNetGlobals.h"
#include "KovaSimuGlobals.h"
#include "RunContext.h"
#include "RunImageItems.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SpecialWords.h"

// mCurrColor holds these letters; the lamps themselves get the words from gSpecialWords,
// translated in setLamps().
const QString SignalControl::kGreen = QStringLiteral("G");
const QString SignalControl::kYellow = QStringLiteral("Y");
const QString SignalControl::kRed = QStringLiteral("R");

namespace {
// A detector has just seen a vehicle enter its zone.
constexpr int kVehicleEntered = 2;
// Base green of a phase without a green interval (s).
constexpr int kDefaultBaseGreen = 20;
// Base green of a phase missing from the green-time list (s).
constexpr int kMissingGreen = 10;

bool isGreenWord(const QString& color)
{
    return color == gSpecialWords.getWord(QStringLiteral("绿")) || color.toUpper() == SignalControl::kGreen;
}
bool isYellowWord(const QString& color)
{
    return color == gSpecialWords.getWord(QStringLiteral("黄")) || color.toUpper() == SignalControl::kYellow;
}
bool isRedWord(const QString& color)
{
    return color == gSpecialWords.getWord(QStringLiteral("红")) || color.toUpper() == SignalControl::kRed;
}

SignalPhase* lampPhase(GSignalLamp* lamp)
{
    SignalLamp* record = lamp ? lamp->signalLamp() : nullptr;
    return record ? record->signalPhase : nullptr;
}

// The scene's lamps whose current phase belongs to a plan with the id, in scene order.
QList<GSignalLamp*> lampsOfPlan(long planId)
{
    QList<GSignalLamp*> lamps;
    if (!runimage::hasNetwork())
        return lamps;
    for (GSignalLamp* lamp : runimage::signalLamps()) {
        SignalPhase* phase = lampPhase(lamp);
        if (phase && phase->plan() && phase->plan()->mId == planId)
            lamps.append(lamp);
    }
    return lamps;
}

// The simulated time of the run, ms truncated.
int simuNowMs()
{
    return static_cast<int>(RunContext::simuTimeMs());
}
} // namespace

// A positive number stored in the phase wins; otherwise its position in the plan counts from 1. A
// phase absent from its plan's list gives indexOf -1 and so 0, like a null phase.
int SignalControl::phaseNumberOf(SignalPhase* phase)
{
    if (!phase)
        return 0;
    if (phase->phaseNumber > 0)
        return phase->phaseNumber;
    SignalPlan* plan = phase->plan();
    return plan ? plan->phaseList().indexOf(phase) + 1 : 0;
}

long SignalControl::planIdOf(SignalPhase* phase)
{
    return phase && phase->plan() ? phase->plan()->mId : 0;
}

SignalPhase* SignalControl::getPhase(int n) const
{
    if (!mpSignalPlan || n < 1 || n > mpSignalPlan->phaseList().size())
        return nullptr;
    return mpSignalPlan->phaseList().at(n - 1);
}

// Moves the controller on as well as returning the phase. The 1-based current number doubles as
// the 0-based index of the next phase: of three phases, 2 returns at(2), the third, and becomes 3;
// the next call wraps to the first and 1.
SignalPhase* SignalControl::nextPhase()
{
    if (mCurrPhaseNumber < 1 || !mpSignalPlan || mpSignalPlan->phaseList().isEmpty())
        return nullptr;
    const QList<SignalPhase*>& phases = mpSignalPlan->phaseList();
    if (mCurrPhaseNumber < phases.size())
        return phases.at(mCurrPhaseNumber++);
    mCurrPhaseNumber = 1;
    return phases.first();
}

int SignalControl::baseGreenSeconds() const
{
    if (!currPhase())
        return 0;
    const int index = mCurrPhaseNumber - 1;
    return index < mlPhaseGreenTime.size() ? mlPhaseGreenTime.at(index) : kMissingGreen;
}

int SignalControl::calcGreenTime() const
{
    return baseGreenSeconds() * 1000;
}

// Takes the pending green list whole, without padding it; phases beyond its end then count with
// kMissingGreen.
void SignalControl::reInit()
{
    mCrdinatedPhaseNum = mPendingCrdinatedPhaseNum;
    mCrdinatedPhaseDiff = mPendingCrdinatedPhaseDiff;
    mYellowInterval = mPendingYellowInterval;
    mRedInterval = mPendingRedInterval;
    mlPhaseGreenTime = mlPendingPhaseGreen;
}

bool SignalControl::init(SignalPlan* plan)
{
    if (!plan)
        return false;
    mpSignalPlan = plan;
    const long planId = plan->mId;

    mlDetectors.clear();
    if (runimage::hasNetwork()) {
        for (GVehicleDetector* detector : runimage::vehicleDetectorItems())
            if (detector && detector->record() && detector->record()->signalGroupID == planId)
                mlDetectors.append(detector);
    }
    mlLamps = lampsOfPlan(planId);

    mlPhaseGreenTime.clear();
    const QString greenWord = gSpecialWords.getWord(QStringLiteral("绿"));
    for (SignalPhase* phase : qAsConst(plan->phaseList())) {
        // The first green interval of the phase decides; later ones are not looked at.
        int green = kDefaultBaseGreen;
        const QList<Online::ColorInterval> colors = phase ? phase->listColor() : QList<Online::ColorInterval>();
        for (const Online::ColorInterval& c : colors) {
            if (c.color == greenWord || c.color == QLatin1String("Green") || c.color.toUpper() == kGreen) {
                green = c.interval;
                break;
            }
        }
        mlPhaseGreenTime.append(green);
    }

    mCurrPhaseNumber = mlDetectors.isEmpty() ? 0 : 1;

    mhDetectorsByPhase.clear();
    for (GVehicleDetector* detector : qAsConst(mlDetectors)) {
        // A detector whose phase number lies outside the plan stays in mlDetectors but extends no
        // green, because the step finds detectors through this hash.
        SignalPhase* phase = getPhase(detector->record()->phaseNumber);
        if (phase && planIdOf(phase) == planId)
            mhDetectorsByPhase.insert(phase, detector);
    }

    // These values must be set before joinFixedTimeCycle(), which reads mRedInterval and leaves
    // mCurrColor at green when no phase fits.
    mCrdinatedPhaseDiff = 0;
    mYellowInterval = 3;
    mRedInterval = 2;
    mPhaseChangeCount = 0;
    mCurrColor = kGreen;
    mColorStartTime = 0;
    mGreenEnd = 0;
    mbGreenStarted = false;

    const int now = simuNowMs();
    // Within the first simulated second the controller starts with the first phase's green
    // (a plan without detectors stays inert, its phase number being 0).
    if (now > 1000)
        joinFixedTimeCycle(now);
    return true;
}

// Finds the phase and colour the fixed-time plan shows at this time by walking each phase's
// intervals. With green 30, yellow 3 and red 27 s at 32000 ms, the position is 32 % 60 = 32; green
// leaves 2, which is inside yellow, so the controller starts in yellow, begun at 30000 ms.
void SignalControl::joinFixedTimeCycle(int now)
{
    mColorStartTime = now;
    int found = 0;
    int red = 0;
    int position = 0; // s into the colour interval last examined
    const QList<SignalPhase*>& phases = mpSignalPlan->phaseList();
    for (int p = 0; p < phases.size() && found == 0; ++p) {
        SignalPhase* phase = phases.at(p);
        const QList<Online::ColorInterval> colors = phase ? phase->listColor() : QList<Online::ColorInterval>();
        int cycle = 0;
        for (const Online::ColorInterval& c : colors)
            cycle += c.interval;
        // A phase whose intervals sum to 0 s takes no time of the cycle: the running cycle
        // cannot be in it (and its position would be a modulo by 0).
        if (cycle <= 0)
            continue;
        position = (now / 1000) % cycle;
        for (const Online::ColorInterval& c : colors) {
            if (isGreenWord(c.color) || isYellowWord(c.color)) {
                if (position < c.interval) {
                    found = p + 1;
                    mCurrColor = isGreenWord(c.color) ? kGreen : kYellow;
                }
            } else if (isRedWord(c.color) && position < mRedInterval) {
                red = p + 1;
            }
            if (found != 0 || red != 0)
                break;
            position -= c.interval;
        }
    }
    if (found == 0) {
        if (red < 1) {
            mCurrPhaseNumber = 1;
            mColorStartTime = 0;
            return;
        }
        mCurrColor = kRed;
        found = red;
    }
    mCurrPhaseNumber = found;
    mColorStartTime = now - position * 1000;
    // The lamps of the phase know the elapsed time to the millisecond.
    for (GSignalLamp* lamp : qAsConst(mlLamps)) {
        if (phaseNumberOf(lampPhase(lamp)) == mCurrPhaseNumber) {
            mColorStartTime = now - lamp->elapsedMs();
            break;
        }
    }
}

// Stores the values as pending before anything else, so they survive the early return for a
// coordinated phase. A controller without a plan is first set up through init(plan) and then takes
// the values at once, coordinated or not.
bool SignalControl::init(const Online::SignalContralParam& param)
{
    mPendingCrdinatedPhaseNum = param.crdinatedPhaseNum;
    mPendingCrdinatedPhaseDiff = param.crdinatedPhaseDiff;
    mPendingYellowInterval = param.yellowInterval;
    mPendingRedInterval = param.redInterval;
    mlPendingPhaseGreen = param.mlPhaseGreen;

    bool fresh = false;
    if (!mpSignalPlan) {
        fresh = true;
        init(runimage::signalPlanById(static_cast<int>(param.signalGroupId)));
        if (!mpSignalPlan)
            return false;
    }
    // Parameters for a coordinated phase wait for that phase's next green.
    if (!fresh && param.crdinatedPhaseNum >= 1)
        return false;

    // With no detectors left, the step uses the listed green as the maximum too, so the greens get
    // a fixed length.
    mlDetectors.clear();
    mhDetectorsByPhase.clear();
    const int phaseCount = mpSignalPlan->phaseList().size();
    // Every phase of the plan keeps an entry (10 s, as the step reads a missing one).
    while (mlPhaseGreenTime.size() < phaseCount)
        mlPhaseGreenTime.append(kMissingGreen);
    // A short list changes only the leading phases: two values for a plan of four leave the greens
    // of phases 3 and 4 as they were.
    for (int i = 0; i < phaseCount && i < param.mlPhaseGreen.size(); ++i)
        mlPhaseGreenTime[i] = param.mlPhaseGreen.at(i);
    mCrdinatedPhaseNum = param.crdinatedPhaseNum;
    mCrdinatedPhaseDiff = param.crdinatedPhaseDiff;
    mYellowInterval = param.yellowInterval;
    mRedInterval = param.redInterval;
    const int now = simuNowMs();
    // A start later than now would make the elapsed time negative in the next step.
    if (mColorStartTime > now)
        mColorStartTime = now;
    return true;
}

// Makes at most one colour change per call, as the colours form one if-else chain, and then writes
// the lamps whether or not the colour changed. The phase number moves on only when red ends.
void SignalControl::calcSignalLampColor(long now)
{
    SignalPhase* phase = currPhase();
    if (!phase)
        return;
    const QList<GVehicleDetector*> detectors = mhDetectorsByPhase.values(phase);

    const int index = mCurrPhaseNumber - 1;
    const int green = index < mlPhaseGreenTime.size() ? mlPhaseGreenTime.at(index) : kMissingGreen; // s
    mGreenEnd = std::max(mGreenEnd, green * 1000);

    int maxGreen = 0; // s
    for (GVehicleDetector* detector : detectors)
        maxGreen = std::max(maxGreen, detector->record()->maxGreen);
    // Without detectors, or with no maximum set on them, the base green is also the upper limit.
    if (detectors.isEmpty() || maxGreen == 0)
        maxGreen = green;
    maxGreen = std::max(maxGreen, green);

    // Taken before any change below, so on a changing step setLamps() still receives the old
    // colour's time and has to correct for it.
    const int elapsed = static_cast<int>(now - mColorStartTime);

    if (mCurrColor == kGreen || mbGreenStarted) {
        // mbGreenStarted was set by the previous step, so pending values are adopted on the first
        // step inside the coordinated phase's green, not in the middle of it.
        if (mbGreenStarted && mPendingCrdinatedPhaseNum == mCurrPhaseNumber)
            reInit();
        mbGreenStarted = false;
        if (elapsed <= maxGreen * 1000) {
            mCurrColor = kGreen;
            for (GVehicleDetector* detector : detectors) {
                if (detector->miCurrentState != kVehicleEntered)
                    continue;
                // With base 20 s, maximum 40 s and an increment of 5 s, a vehicle entering at 18 s
                // moves the end to 23 s; at 10 s the sum of 15 is raised to 20, and at 38 s the
                // sum of 43 is cut to 40.
                const int extended =
                    std::max(std::min(elapsed + incrGreenTime() * 1000, maxGreen * 1000), green * 1000);
                mGreenEnd = std::max(mGreenEnd, extended);
            }
        }
        mGreenEnd = std::min(mGreenEnd, maxGreen * 1000);
        if (elapsed >= mGreenEnd) {
            mColorStartTime = static_cast<int>(now);
            mGreenEnd = 0;
            // A yellow interval of 0 is skipped; a red interval of 0 still shows red for one step,
            // as it is tested only in the next call.
            mCurrColor = mYellowInterval > 0 ? kYellow : kRed;
        }
    } else if (mCurrColor == kYellow) {
        if (elapsed >= mYellowInterval * 1000) {
            mColorStartTime = static_cast<int>(now);
            mCurrColor = kRed;
        }
    } else if (mCurrColor == kRed) {
        if (elapsed >= mRedInterval * 1000) {
            mColorStartTime = static_cast<int>(now);
            mCurrColor = kGreen;
            mbGreenStarted = true;
            ++mPhaseChangeCount;
            mCurrPhaseNumber = mCurrPhaseNumber == mpSignalPlan->phaseList().size() ? 1 : mCurrPhaseNumber + 1;
        }
    }
    setLamps(elapsed, baseGreenSeconds());
}

// Lamps of the current phase get its colour and timing; those of other phases get red with -1 for
// both times. The elapsed time is given as at the end of this step, hence the added stepMs.
void SignalControl::setLamps(int elapsedMs, int greenSeconds)
{
    // The lower bound of 1 keeps the division below from dividing by zero.
    const int accuracy = std::max(1, RunContext::accuracy());
    const double stepMs = 1000.0 / accuracy;
    const int oneStep = static_cast<int>(stepMs);
    const QString redWord = gSpecialWords.getWord(QStringLiteral("红"));
    const QString yellowWord = gSpecialWords.getWord(QStringLiteral("黄"));
    const QString greenWord = gSpecialWords.getWord(QStringLiteral("绿"));
    for (GSignalLamp* lamp : qAsConst(mlLamps)) {
        int interval = -1;
        int elapsed = -1;
        QString text = redWord;
        if (phaseNumberOf(lampPhase(lamp)) == mCurrPhaseNumber) {
            elapsed = static_cast<int>(elapsedMs + stepMs);
            if (mCurrColor == kYellow) {
                text = yellowWord;
                interval = mYellowInterval * 1000;
                // Time beyond the interval means the colour has just changed and the value belongs
                // to the old one. After a 20 s green at 10 steps per second, 20100 exceeds a 3000
                // ms yellow and becomes 100.
                if (elapsed > interval)
                    elapsed = oneStep;
            } else if (mCurrColor == kGreen && mbGreenStarted) {
                // The overrun test cannot notice a fresh green: after a 2 s red the elapsed 2100
                // ms still fits a 20 s green. The flag therefore forces a single step, and the
                // base green serves as interval because mGreenEnd still belongs to the previous
                // phase.
                text = greenWord;
                interval = greenSeconds * 1000;
                elapsed = oneStep;
            } else if (mCurrColor == kGreen) {
                text = greenWord;
                interval = mGreenEnd;
                if (elapsed > mGreenEnd)
                    elapsed = oneStep;
            } else if (mCurrColor == kRed && mRedInterval > 0) {
                interval = mRedInterval * 1000;
                if (elapsed > interval)
                    elapsed = oneStep;
            }
        }
        lamp->setLampColor(text);
        lamp->setIntervalTiming(interval, elapsed, 0);
    }
}
