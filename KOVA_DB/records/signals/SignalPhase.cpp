#include "SignalPhase.h"

#include <QSet>

#include <algorithm>

#include "ISignalLamp.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "SignalPlan.h"
#include "SimuInterface.h"
#include "SpecialWords.h"

namespace {
// The phase clock (see advanceClock): the lamp step's current batch and the one before.
struct PhaseClock
{
    long batchNumber = 0;
    qint64 startMsecsSinceEpoch = 0;
    qint64 simuTimeMs = 0;
};
std::mutex gClockLock; // after a phase's lock when both are held
PhaseClock gClock;
PhaseClock gClockBefore;

// Every phase that has followed the clock and is not destroyed, for holdEveryFollowingPhase; the
// lock is taken before a phase's lock when both are held. Never destroyed, since phases may be
// destroyed at exit after this file's statics.
struct Followers
{
    std::mutex lock;
    QSet<SignalPhase*> phases;
};
Followers& followers()
{
    static Followers* const list = new Followers;
    return *list;
}

// `state` with the batch, the stamp and the timing of the clock's time.
LampColor atClock(LampColor state, const PhaseClock& clock, qint64 begunMs, qint64 lengthMs)
{
    const qint64 t = clock.simuTimeMs - begunMs;
    state.batchNumber = static_cast<int>(clock.batchNumber);
    state.timestampMs = clock.startMsecsSinceEpoch + clock.simuTimeMs;
    state.elapsedMs = static_cast<int>(t);
    state.remainingMs = static_cast<int>(lengthMs - t);
    return state;
}
} // namespace

SignalPhase::SignalPhase(QObject* parent) : QObject(parent) {}

SignalPhase::~SignalPhase()
{
    {
        std::lock_guard<std::mutex> guard(followers().lock);
        followers().phases.remove(this);
    }
    qDeleteAll(mlColor);
}

QList<Online::ColorInterval> SignalPhase::listColor()
{
    std::lock_guard<std::mutex> guard(mLock);
    QList<Online::ColorInterval> result;
    for (const SignalColor* c : qAsConst(mlColor))
        result.append(Online::ColorInterval(c->color, c->interval));
    return result;
}

bool SignalPhase::hasColors() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return !mlColor.isEmpty();
}

void SignalPhase::setColorList(QList<Online::ColorInterval> lColor)
{
    QList<SignalColor*> fresh;
    for (const Online::ColorInterval& c : qAsConst(lColor))
        fresh.append(new SignalColor{colorName(c.color), c.interval});
    // The new list begins at the moment of the change. Without a running application
    // (no interface) the simulated clock stands at 0.
    long now = 0;
    if (gpKovaInterface) {
        if (SimuInterface* simu = gpKovaInterface->simuInterface())
            now = simu->simuTimeIntervalWithAcceMutiples();
    }
    QList<SignalColor*> old;
    {
        std::lock_guard<std::mutex> guard(mLock);
        old.swap(mlColor);
        mlColor = fresh;
        mCycleCache = 0;
        mTimeOffsetMs = static_cast<int>(now);
        ++mColorRevision;
    }
    SignalPlan::noteSettingChange();
    qDeleteAll(old);
}

void SignalPhase::appendColor(const QString& color, int seconds)
{
    std::lock_guard<std::mutex> guard(mLock);
    mlColor.append(new SignalColor{color, seconds});
    mCycleCache = 0;
    ++mColorRevision;
    SignalPlan::noteSettingChange();
}

void SignalPhase::clearColors()
{
    QList<SignalColor*> old;
    {
        std::lock_guard<std::mutex> guard(mLock);
        old.swap(mlColor);
        mCycleCache = 0;
        ++mColorRevision;
    }
    SignalPlan::noteSettingChange();
    qDeleteAll(old);
}

void SignalPhase::setSignalPlan(SignalPlan* plan)
{
    mSignalPlan = plan;
    SignalPlan::noteSettingChange();
}

void SignalPhase::resetRunTiming()
{
    mCycleCache = 0;
    mTimeOffsetMs = 0;
    SignalPlan::noteSettingChange();
}

int SignalPhase::cycleTime()
{
    const int cached = mCycleCache;
    if (cached > 0)
        return cached;
    std::lock_guard<std::mutex> guard(mLock);
    int sum = 0;
    for (const SignalColor* c : qAsConst(mlColor))
        sum += c->interval;
    mCycleCache = sum;
    return sum;
}

void SignalPhase::advanceClock(long batchNumber, qint64 startMsecsSinceEpoch, long simuTimeMs)
{
    std::lock_guard<std::mutex> guard(gClockLock);
    gClockBefore = gClock;
    gClock = PhaseClock{batchNumber, startMsecsSinceEpoch, simuTimeMs};
}

void SignalPhase::holdEveryFollowingPhase()
{
    std::lock_guard<std::mutex> list(followers().lock);
    for (SignalPhase* phase : qAsConst(followers().phases)) {
        std::lock_guard<std::mutex> guard(phase->mLock);
        phase->holdFollowedState();
    }
}

LampColor SignalPhase::followedState() const
{
    PhaseClock clock;
    {
        std::lock_guard<std::mutex> guard(gClockLock);
        // Before the lamp step reaches the phase in the clock's batch, the clock may have left the
        // range: the phase then still shows the batch before, as it did before it was stepped.
        const bool current = mFollowFromMs <= gClock.simuTimeMs && gClock.simuTimeMs <= mFollowToMs;
        clock = current ? gClock : gClockBefore;
    }
    return atClock(mLampColor, clock, mFollowBegunMs, mFollowLengthMs);
}

void SignalPhase::holdFollowedState()
{
    if (!mFollows)
        return;
    mLampColor = followedState();
    mFollows = false;
}

void SignalPhase::calcLampColor(long batchNumber, qint64 startMsecsSinceEpoch, long simuTimeMs)
{
    {
        std::lock_guard<std::mutex> guard(mLock);
        stepLocked(batchNumber, startMsecsSinceEpoch, simuTimeMs, false);
    }
    SignalPlan::noteSettingChange();
}

qint64 SignalPhase::stepAt(long batchNumber, qint64 startMsecsSinceEpoch, long simuTimeMs, bool follow)
{
    if (follow && !mInFollowerList) {
        std::lock_guard<std::mutex> list(followers().lock);
        followers().phases.insert(this);
        mInFollowerList = true;
    }
    std::lock_guard<std::mutex> guard(mLock);
    return stepLocked(batchNumber, startMsecsSinceEpoch, simuTimeMs, follow);
}

qint64 SignalPhase::stepLocked(long batchNumber, qint64 startMsecsSinceEpoch, long simuTimeMs, bool follow)
{
    constexpr qint64 kLatest = std::numeric_limits<qint64>::max();
    // A phase outside every plan has no window to check.
    if (mSignalPlan && (simuTimeMs < static_cast<qint64>(mSignalPlan->startTime()) * 1000 ||
                        simuTimeMs > static_cast<qint64>(mSignalPlan->endTime()) * 1000)) {
        mLampColor = LampColor(0, 0, QStringLiteral("gray"), 0, 0, 0);
        mStep.shown = nullptr;
        mFollows = false;
        // Grey until the window opens; after its end, for good.
        return simuTimeMs < static_cast<qint64>(mSignalPlan->startTime()) * 1000
                   ? static_cast<qint64>(mSignalPlan->startTime()) * 1000 - 1
                   : kLatest;
    }
    // The list changes only with its revision, under this lock; so do the colour objects, which a
    // change deletes or adds.
    const unsigned revision = mColorRevision.load(std::memory_order_relaxed);
    if (!mStep.known || mStep.revision != revision) {
        mStep = StepCycle();
        mStep.known = true;
        mStep.revision = revision;
        mStep.ordered = true;
        for (const SignalColor* c : qAsConst(mlColor)) {
            mStep.sum += c->interval;
            mStep.ordered = mStep.ordered && c->interval >= 0;
        }
    }
    const int sum = mStep.sum;
    mCycleCache = sum;
    if (sum == 0) {
        mLampColor = LampColor(0, 0, QStringLiteral("gray"), 0, 0, 0);
        mStep.shown = nullptr;
        mFollows = false;
        // In the window and out of it alike.
        return kLatest;
    }
    const qint64 cycleMs = static_cast<qint64>(sum) * 1000;
    qint64 t = (static_cast<qint64>(simuTimeMs) - mTimeOffsetMs) % cycleMs;
    // A time before the offset (the list was changed in an earlier run) would leave a
    // negative remainder; take it into the cycle instead.
    if (t < 0)
        t += cycleMs;
    // The first interval whose end, counted from the cycle start, is at or after the position.
    // With no negative length the intervals before the one found last all end before its start, so
    // a position in its range finds it again.
    const bool sameInterval = mStep.found && mStep.ordered && t <= mStep.toMs && (mStep.index == 0 || t > mStep.fromMs);
    if (!sameInterval) {
        mStep.found = nullptr;
        qint64 from = 0;
        int index = 0;
        for (const SignalColor* c : qAsConst(mlColor)) {
            const qint64 f = static_cast<qint64>(c->interval) * 1000;
            if (t - from <= f) {
                mStep.found = c;
                mStep.fromMs = from;
                mStep.toMs = from + f;
                mStep.index = index;
                break;
            }
            from += f;
            ++index;
        }
        if (!mStep.found) {
            // The state stays as the last step left it: in the lamp step's pass (the clock moved on
            // for this batch), as of the batch before.
            if (mFollows && follow) {
                PhaseClock before;
                {
                    std::lock_guard<std::mutex> guard(gClockLock);
                    before = gClockBefore;
                }
                mLampColor = atClock(mLampColor, before, mFollowBegunMs, mFollowLengthMs);
                mFollows = false;
            }
            holdFollowedState();
            return kStepAgain;
        }
    }
    const SignalColor* c = mStep.found;
    const qint64 f = static_cast<qint64>(c->interval) * 1000;
    const qint64 position = t;
    t -= mStep.fromMs;
    // The colour word is copied only when the interval changes: the copy reads the word's shared
    // text, one more cold line a batch.
    if (mStep.shown != c) {
        mLampColor.color = c->color;
        mStep.shown = c;
    }
    mLampColor.intervalMs = static_cast<int>(f);
    if (follow && mStep.ordered) {
        // Later times find the same interval while the position stays in it and short of the
        // cycle's end (where it goes back to 0), and the window stays open.
        mFollows = true;
        mFollowBegunMs = static_cast<qint64>(simuTimeMs) - t;
        mFollowLengthMs = f;
        mFollowFromMs = simuTimeMs;
        qint64 to = static_cast<qint64>(simuTimeMs) + std::min(f - t, cycleMs - 1 - position);
        if (mSignalPlan)
            to = std::min(to, static_cast<qint64>(mSignalPlan->endTime()) * 1000);
        mFollowToMs = to;
        return to;
    }
    mFollows = false;
    mLampColor.batchNumber = static_cast<int>(batchNumber);
    mLampColor.timestampMs = startMsecsSinceEpoch + simuTimeMs;
    mLampColor.elapsedMs = static_cast<int>(t);
    mLampColor.remainingMs = static_cast<int>(f - t);
    return kStepAgain;
}

bool SignalPhase::intervalAt(qint64 positionMs, QString& color, qint64& lengthMs, qint64& positionInMs) const
{
    std::lock_guard<std::mutex> guard(mLock);
    for (const SignalColor* c : qAsConst(mlColor)) {
        const qint64 length = static_cast<qint64>(c->interval) * 1000;
        if (length >= positionMs) {
            color = c->color;
            lengthMs = length;
            positionInMs = positionMs;
            return true;
        }
        positionMs -= length;
    }
    return false;
}

LampColor SignalPhase::lampColor() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mFollows ? followedState() : mLampColor;
}

Online::SignalPhaseColor SignalPhase::phaseColor()
{
    const LampColor state = lampColor();
    Online::SignalPhaseColor result;
    result.signalGroupId = mSignalPlan ? mSignalPlan->mId : 0;
    result.phaseId = mId;
    result.phaseNumber = phaseNumber;
    result.color = simpleColorName(state.color);
    result.mrIntervalSetted = state.intervalMs;
    result.mrIntervalByNow = state.elapsedMs;
    return result;
}

ISignalPlan* SignalPhase::signalPlan()
{
    return mSignalPlan;
}

QList<ISignalLamp*> SignalPhase::signalLamps()
{
    QList<ISignalLamp*> result;
    if (!gpKovaInterface)
        return result;
    NetInterface* net = gpKovaInterface->netInterface();
    if (!net)
        return result;
    const QList<ISignalLamp*> lamps = net->signalLamps();
    for (ISignalLamp* lamp : lamps) {
        ISignalPhase* phase = lamp ? lamp->signalPhase() : nullptr;
        if (phase && phase->id() == mId)
            result.append(lamp);
    }
    return result;
}

namespace {
// The Chinese word of a lamp colour written as a word, a letter or an English name;
// empty for any other text.
QString signalPhaseColorWord(const QString& color)
{
    const QString lower = color.toLower();
    if (color == QStringLiteral("红") || lower == QLatin1String("r") || lower == QLatin1String("red"))
        return QStringLiteral("红");
    if (color == QStringLiteral("黄") || lower == QLatin1String("y") || lower == QLatin1String("yellow"))
        return QStringLiteral("黄");
    if (color == QStringLiteral("绿") || lower == QLatin1String("g") || lower == QLatin1String("green"))
        return QStringLiteral("绿");
    if (color == QStringLiteral("灰") || lower == QLatin1String("grey"))
        return QStringLiteral("灰");
    return QString();
}
} // namespace

QString SignalPhase::colorName(const QString& color)
{
    const QString word = signalPhaseColorWord(color);
    return word.isEmpty() ? color : gSpecialWords.getWord(word);
}

QString SignalPhase::simpleColorName(const QString& color)
{
    const QString word = signalPhaseColorWord(color);
    if (word == QStringLiteral("红"))
        return QStringLiteral("R");
    if (word == QStringLiteral("黄"))
        return QStringLiteral("Y");
    if (word == QStringLiteral("绿"))
        return QStringLiteral("G");
    if (word == QStringLiteral("灰"))
        return QStringLiteral("gray");
    return color;
}

QString SignalPhase::signalColorInStr() const
{
    std::lock_guard<std::mutex> guard(mLock);
    QStringList parts;
    for (const SignalColor* c : qAsConst(mlColor))
        parts.append(c->color + QString::number(c->interval));
    return parts.join(QLatin1Char(','));
}
