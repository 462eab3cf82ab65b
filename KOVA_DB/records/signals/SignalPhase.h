// A phase of a signal plan: an ordered, owned list of colour intervals and the
// phase's colour state at the current simulation step. The simulation manager thread
// works the state out in the lamp step (stepAt) while plug-ins, the view and the
// detectors read it (phaseColor) and a plug-in may replace the colour list: the list,
// the state and the time offset are therefore guarded by one small lock per phase.
// Between its switches a phase's state follows the phase clock (advanceClock), so the
// step calls a phase only when its interval, cycle or plan window ends or a setting
// changes (SignalPlan::settingChanges); the state's batch, stamp and timing are then
// worked out on read. The phase does not own its plan or lamps.
#pragma once
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <limits>
#include <mutex>

#include "ISignalPhase.h"
#include "KovaDbGlobal.h"
#include "LampColor.h"

class SignalPlan;

Q_DECLARE_INTERFACE(ISignalPhase, "ISignalPhase")

// One colour interval of a phase (row of table SignalColor): a colour word and its
// length in whole seconds.
struct KOVA_DB_EXPORT SignalColor
{
    QString color;
    int interval = 0; // s
};

class KOVA_DB_EXPORT SignalPhase : public QObject, public ISignalPhase
{
    Q_OBJECT
    Q_INTERFACES(ISignalPhase)
public:
    explicit SignalPhase(QObject* parent = nullptr);
    ~SignalPhase() override;

    long id() override { return mId; }
    QString phaseName() override { return name; }
    void setPhaseName(QString phaseName) override { name = phaseName; }

    // The colour list as (colour word, seconds), in order.
    QList<Online::ColorInterval> listColor() override;
    // Whether the phase has colours, without a copy of the list (asked in vehicle steps).
    bool hasColors() const;
    // Replaces the colour list (colours normalised with colorName) and starts the new
    // list's first interval at the current simulated time.
    void setColorList(QList<Online::ColorInterval> lColor) override;
    // Appends one interval as stored (database reader); the time offset stays.
    void appendColor(const QString& color, int seconds);
    // Empties the colour list.
    void clearColors();
    // Sum of the interval lengths (s); a positive cached sum is returned as is.
    int cycleTime() override;

    // Colour state at a simulated time (ms), stamped with the batch and the run's
    // wall-clock start (ms since the epoch). Grey outside the plan's window or without
    // intervals. The state stays as set until the next call (it does not follow the phase clock
    // below); raises SignalPlan::settingChanges, so that the lamp step works the phase out again.
    void calcLampColor(long batchNumber, qint64 startMsecsSinceEpoch, long simuTimeMs);
    // The state as the last call left it; while the state follows the phase clock, its batch,
    // time stamp, elapsed and remaining time are those the same call at the clock's batch would
    // have written (see stepAt).
    LampColor lampColor() const;

    // --- The lamp step's pass over the phases (simulation manager thread) ---
    // The phase clock: the batch, the run's start (ms since the epoch) and the simulated time (ms)
    // of the lamp step's current batch, and the same of the batch before. Moved once a batch by the
    // lamp step, before it steps any phase and after the plug-in's first hook of the step.
    static void advanceClock(long batchNumber, qint64 startMsecsSinceEpoch, long simuTimeMs);
    // What calcLampColor does at the clock's batch, except that with `follow` a colour's timing
    // then follows the phase clock: the phase's state reads as calcLampColor at each later batch
    // would leave it, up to the returned time (ms, included), or until the phase's colour list,
    // cycle start or plan (its window) changes, all of which raise SignalPlan::settingChanges.
    // kStepAgain: the state does not follow the clock; step the phase again at the next batch.
    // Raises no count. The arguments are the clock's, as advanceClock was last given them.
    qint64 stepAt(long batchNumber, qint64 startMsecsSinceEpoch, long simuTimeMs, bool follow);
    static constexpr qint64 kStepAgain = std::numeric_limits<qint64>::min();
    // Every phase whose state follows the clock keeps, from now on, the state it shows at the
    // clock's time: a phase the lamp step no longer reaches stops where it was, as it did when
    // the step wrote every phase in every batch. Call before advanceClock.
    static void holdEveryFollowingPhase();
    Online::SignalPhaseColor phaseColor() override;

    ISignalPlan* signalPlan() override;
    SignalPlan* plan() const { return mSignalPlan; }
    // Raises SignalPlan::settingChanges.
    void setSignalPlan(SignalPlan* plan);
    // Every lamp of the network whose current phase is this phase.
    QList<ISignalLamp*> signalLamps() override;

    // Colour word normalisation: red, yellow, green and grey (Chinese, single letter or
    // English in any case) give the vocabulary's word; anything else is unchanged.
    static QString colorName(const QString& color);
    // "R", "Y", "G" or "gray" for the same inputs; anything else unchanged.
    static QString simpleColorName(const QString& color);
    // "红30,绿27": each colour word followed by its seconds, separated by ",".
    QString signalColorInStr() const;

    int timeOffsetMs() const { return mTimeOffsetMs; }
    // Asks for the memory calcLampColor reads first (the lock, the state, the kept cycle), so that
    // a pass over many phases can have it come in a few phases ahead. A hint only.
    void prefetchStep() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&mLock);
        __builtin_prefetch(&mStep);
    }

    // --- Run set-up (simulation manager thread, before the first lamp step) ---
    // Clears the run-time cycle length and the cycle reference time, so that a run measures the
    // cycle from simulated time 0 whatever an earlier run or a colour change left.
    void resetRunTiming();
    // The colour interval at `positionMs` into the cycle (the first whose length in ms is at least
    // the position left after the intervals before it), without copying the list: its colour, its
    // length and the position in it (ms). False when no interval holds the position.
    bool intervalAt(qint64 positionMs, QString& color, qint64& lengthMs, qint64& positionInMs) const;

    long mId = 0;            // column NweSignalPhaseId
    int phaseNumber = 0;     // 1-based position in the plan (older schemas), else 0
    QString name;            // column name
    QList<QObject*> mlOther; // kept empty by this layer
    QString lsignalLampsId;  // comma-separated ids of the lamps driven by this phase

private:
    mutable std::mutex mLock;    // guards the colour list and the colour state
    QList<SignalColor*> mlColor; // owned
    SignalPlan* mSignalPlan = nullptr;
    LampColor mLampColor;
    std::atomic<int> mCycleCache{0};   // s
    std::atomic<int> mTimeOffsetMs{0}; // simulated ms at which the cycle starts

    // What calcLampColor keeps of the colour list between its calls (under mLock), so that a call
    // whose time is still in the interval of the last call walks no list: the colours are separate
    // objects, cold by the next batch. Taken again whenever the list's revision moves.
    struct StepCycle
    {
        bool known = false;
        unsigned revision = 0;
        int sum = 0;                        // s, the sum of the interval lengths
        bool ordered = false;               // no length is negative: each interval holds one range of positions
        const SignalColor* found = nullptr; // the interval the last call found, or none
        qint64 fromMs = 0;                  // the positions in the cycle that give it: (fromMs, toMs],
        qint64 toMs = 0;                    // and 0 as well for the first interval
        int index = 0;                      // its place in the list
        const SignalColor* shown = nullptr; // the interval whose colour word mLampColor holds, or none
    };
    StepCycle mStep;

    // The state's timing following the phase clock (under mLock): while mFollows, mLampColor holds
    // the colour and the interval's length, and the batch, stamp, elapsed and remaining time are
    // those at the clock's time, which lies in [mFollowFromMs, mFollowToMs] once the lamp step has
    // stepped the phase in the clock's batch (before that, the clock's batch before does).
    bool mFollows = false;
    qint64 mFollowBegunMs = 0;    // simulated ms at which the time in the interval is 0
    qint64 mFollowLengthMs = 0;   // the interval's length
    qint64 mFollowFromMs = 0;     // simulated ms of the step that began following
    qint64 mFollowToMs = 0;       // the last simulated ms the state follows the clock to
    bool mInFollowerList = false; // listed for holdEveryFollowingPhase (manager thread)

    qint64 stepLocked(long batchNumber, qint64 startMsecsSinceEpoch, long simuTimeMs, bool follow);
    // mLampColor at the phase clock, as lampColor() shows it (under mLock).
    LampColor followedState() const;
    // Leaves mLampColor as lampColor() shows it and stops following the clock (under mLock).
    void holdFollowedState();

    // --- Change count of the colour list ---
public:
    // Raised by every change of the colour list, so that a colour worked out from the list can
    // tell that it is out of date.
    unsigned colorRevision() const { return mColorRevision.load(std::memory_order_acquire); }

private:
    std::atomic<unsigned> mColorRevision{0};
};
