// The scene item of one signal lamp: a point on the centre line of a lane or lane connector
// showing the colour its phase gives it. Owns its SignalLamp record and the colour history;
// the scene keeps the item (a child of the lane's link item or of the lane connector's
// connector item).
//
// Threads: the GUI thread builds, places and paints it; the simulation manager thread sets its
// colour and records its state once per batch; the driving threads read lampColor() every
// step. The current colour and the status chain are guarded by std::shared_mutex locks (never
// held together), so sanitizers see them; the colour's timing is atomic. Positions are scene
// pixels, the angle degrees.
#pragma once
#include <QColor>
#include <QGraphicsObject>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <shared_mutex>

#include "ISignalLamp.h"
#include "KovaNetGlobal.h"
#include "LampColor.h"
#include "LampColorHistory.h"
#include "LampStatus.h"
#include "LampStatusChain.h"
#include "MemPool.h"
#include "NetItemType.h"

class ILaneObject;
class SignalLamp;

class KOVA_NET_EXPORT GSignalLamp : public QGraphicsObject, public ISignalLamp
{
public:
    enum { Type = NetItemType::GSignalLampType };
    using StatusNode = MemCache::MemNode<LampStatus>;

    // Takes the record (deleted with the item). With both record and lane object the lamp
    // becomes a child of the link (lane) or connector (lane connector) item, 0.01 above it,
    // and is snapped onto the centre line at the record's point. `parent` is not used.
    GSignalLamp(ILaneObject* laneObject, SignalLamp* record, QGraphicsObject* parent = nullptr);
    ~GSignalLamp() override;
    GSignalLamp(const GSignalLamp&) = delete;
    GSignalLamp& operator=(const GSignalLamp&) = delete;

    static GSignalLamp* iToGSignalLamp(ISignalLamp* lamp);

    // What is wrong with a distance from the start of the lamp's lane object given in unit (past
    // either end of the object: "out of range: give 0 to 120 m"), or with a phase number the lamp's
    // plan lacks ("out of range: give 1 to 4"); empty when it is taken, or without a lane object or
    // a plan. The setters refuse such a value (the log says so) and the lamp stays as it was.
    QString distToStartRefusal(double dist, UnitOfMeasure unit) const;
    QString phaseNumberRefusal(int number) const;

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- ISignalLamp ---
    long id() override;
    void setSignalPhase(ISignalPhase* phase) override;
    void setPhaseNumber(int number) override;
    void setLampColor(QString colorText) override;
    QString color() override;
    QString name() override;
    void setName(QString name) override;
    void setDistToStart(double dist, UnitOfMeasure unit = Default) override;
    ISignalPlan* signalPlan() override;
    ISignalPhase* signalPhase() override;
    ILaneObject* laneObject() override { return mpLaneObject; }
    QPolygonF polygon() override;
    double angle() override { return mrAngle; }

    // --- Colour (any thread) ---
    // A copy of the current colour.
    QColor lampColor() const;
    // The colours a vehicle reacts to, as QColor's equality tells them from the rest.
    enum class Shade : unsigned char { Green, Yellow, Red, Gray, Other };
    // The shade of the current colour without the colour's lock (the driving threads' accessor):
    // every colour setter writes it with the colour, so that a reader gets the shade of the colour
    // lampColor() gives before or after a write, as it would under the lock.
    Shade shade() const { return mShade.load(std::memory_order_relaxed); }
    // Green, yellow, red or gray when the colour equals QColor(Qt::green) and so on, else Other.
    static Shade shadeOf(const QColor& color);
    // The simulation's update: history (at most 60 entries, oldest dropped), colour, timing (ms).
    void setLampColor(int batchNumber, qint64 timestampMs, const QString& colorText, int intervalMs, int elapsedMs,
                      int remainingMs);
    void setLampColor(const LampColor& color);
    void setLampColor(const QColor& color);
    // Green, yellow, red for their vocabulary words, English names and single letters (either
    // case); anything else gray.
    static QColor colorByStr(const QString& text);
    // "R", "G" or "Y" for red, green and yellow; "gray" for any other colour.
    static QString colorName(const QColor& color);
    // The colour history, oldest first (manager thread or after a run): a copy, and the kept
    // records themselves.
    QVector<LampColor> colorHistory() const { return mColorHistory.toVector(); }
    const LampColorHistory& colorRecords() const { return mColorHistory; }
    // Timing of the current colour (ms); a colour set by setRunningLampColor follows the lamp
    // clock (see below).
    int intervalMs() const { return miIntervalMs.load(std::memory_order_relaxed); }
    int elapsedMs() const;
    int remainingMs() const;

    // --- State records of a run ---
    // Appends one state at the simulation time (ms), node from gLampStatusMemPool.
    void recordStatus(double timeMs);
    int statusCount() const;
    // Copies of the recorded states, oldest first.
    QList<LampStatus> statusList() const;
    // Gives every node back to the pool and empties the chain (result writer, run end).
    void releaseStatus();

    // --- Placement (GUI thread) ---
    // Snaps the lamp onto its centre line at the foot of `to`; stays at `from` when the foot
    // lies outside every segment.
    void locate(QPointF from, QPointF to);
    // Re-places the lamp at its distance to the end after the lane object changed.
    void adjust();
    SignalLamp* signalLamp() const { return mpSignalLamp; }
    // Points the lamp at another lane or lane connector (the scene's re-fitting after a
    // rebuild); the caller keeps the record's lane ids in step.
    void setLaneObject(ILaneObject* laneObject);
    // How many times a lamp of this process was given a lane object (a new lamp counts once): a
    // reader that kept the lamps' lane objects compares this number before it compares every lamp.
    static std::uint64_t laneObjectChanges();
    // The lamp group (signal controller) id; it is the record's controller id, so a lamp made
    // later by a script reports its controller at once.
    int groupId() const;
    void setGroupId(int id);
    int segmentIndex() const { return miSegmentIndex; }
    void setSegmentIndex(int index) { miSegmentIndex = index; }
    double segmentFraction() const { return mrSegmentFraction; }
    void setSegmentFraction(double fraction) { mrSegmentFraction = fraction; }
    double distToEnd() const { return mrDistToEnd; } // pixels

    bool mbHighlighted = false;   // picked in the signal table editor
    bool mbPhaseSelected = false; // its phase is being edited

    // --- Runtime signal control (simulation manager thread) ---
    // The timing of the current colour as a runtime controller sets it (ms: length, elapsed,
    // left; -1 for a length or elapsed time the controller does not give), without touching the
    // colour history.
    void setIntervalTiming(int intervalMs, int elapsedMs, int remainingMs);

    // --- Colours that run with the simulated clock (simulation manager thread) ---
    // The lamp step sets a colour once when it begins and lets its elapsed and remaining time
    // follow the lamp clock, which the step moves on once per batch; a lamp's timing is then
    // current in every batch without the step touching the lamp. Any other colour or timing
    // setter stops the following (a plain colour keeps the timing it showed).
    // The simulated time (ms) the following timings are measured against.
    static void setLampClock(qint64 simuTimeMs);
    static qint64 lampClock();
    // setLampColor with the full record, the colour having begun elapsedMs before simuTimeMs;
    // from then on elapsed = lamp clock - (simuTimeMs - elapsedMs).
    void setRunningLampColor(int batchNumber, qint64 timestampMs, const QString& colorText, int intervalMs,
                             int elapsedMs, qint64 simuTimeMs);
    // Keeps the timing the lamp shows now and stops following the lamp clock.
    void stopFollowingClock();
    // The simulated time range (ms, both ends excluded) in which the lamp step's last result for
    // this lamp still holds, and the generation of the signal settings it was computed under;
    // the lamp step recomputes the lamp outside it. Any colour or timing set outside
    // setStepValidity, and any change of the lamp's phases, makes it void.
    struct StepValidity
    {
        qint64 fromMs = 0;
        qint64 toMs = 0;
        quint64 generation = 0;
        bool recordsState = false; // a result whose state the lamp-state file records
    };
    // The validity when it holds at simuTimeMs under the generation, else null.
    const StepValidity* stepValidityAt(qint64 simuTimeMs, quint64 generation) const;
    void setStepValidity(const StepValidity& validity);
    // How many kept validities of any lamp have been made void so far (a lamp's destruction
    // counts as one): while the number stays, every validity the lamp step set or found holding
    // still stands, and the step need not read the lamps to know it.
    static quint64 stepVoids();
    // Of stepVoids, those counted on the calling thread: what a call on this thread made void,
    // whatever other threads do meanwhile.
    static quint64 stepVoidsOnThisThread();
    // Asks for the memory that the per-batch passes over all lamps read (the item's type, its
    // lane object and the kept validity), a few lamps ahead of the one they are at: the lamps are
    // large items spread over the heap and are read once per batch (a hint only).
    void prefetchBatchFields() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&mpLaneObject);
        __builtin_prefetch(&mStepValidity);
        __builtin_prefetch(&mbStepValid);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void voidStep(); // the kept validity void, counted in stepVoids when it stood
    QList<QPointF> centerLine() const;
    double segmentLength(int i) const;
    double laneWidth() const; // pixels
    QRectF lampRect() const;  // rectangle R in item units
    void calcuAngle();

    SignalLamp* mpSignalLamp = nullptr; // owned
    ILaneObject* mpLaneObject = nullptr;
    int miSegmentIndex = 0;
    double mrSegmentFraction = 0;
    double mrDistToEnd = 0; // pixels
    QColor mColor = Qt::gray;
    std::atomic<Shade> mShade{Shade::Gray}; // shadeOf(mColor), written with it
    std::atomic<int> miIntervalMs{0};
    std::atomic<int> miElapsedMs{0};
    std::atomic<int> miRemainingMs{0};
    std::atomic<bool> mbFollowsClock{false};
    std::atomic<qint64> mColorStartMs{0}; // simulated ms, while following the lamp clock
    StepValidity mStepValidity;           // simulation manager thread
    std::atomic<bool> mbStepValid{false}; // cleared by every other setter
    LampColorHistory mColorHistory;
    mutable std::shared_mutex mColorLock;
    LampStatusChain mStatus;
    double mrAngle = 0; // degrees
    QPointF mPressPos;
    QPointF mPressScenePoint;
};
