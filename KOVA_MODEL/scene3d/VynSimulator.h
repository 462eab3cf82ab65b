// The simulation part of the 3D plug-in: once per batch (simulation manager thread, while the
// workers wait) it turns the started vehicles' speed-and-position records into a vehicle frame
// and a pedestrian frame, and the lamp poles into a lamp frame, and hands each to its queue by
// the drain-and-re-enqueue rule, so a queue holds at most two frames after a batch. The walkers
// of the pedestrian model come the same way: the model's step signal (emitted on the manager
// thread between batches) is turned into a frame of plain walker records while the 3D flag is on. The built-in
// 3D view (GUI thread) pops at most one frame per queue per repaint. The queues are the only
// state the two threads share; run start and stop run on the GUI thread after the workers ended.
// For a viewer in another process it also writes JSON frames into four named shared-memory
// segments (at every run's end the global-info frame), on the caller's thread.
#pragma once
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>
#include <QVector3D>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include <concurrentqueue/blockingconcurrentqueue.h>

#include "Frames3D.h"
#include "IModelSimu.h"
#include "KovaModelGlobal.h"

class GSignalLamp;
class IVehicle;
class QColor;
class LampColor;
class PedestriansManager;
struct PedestrianStatusInfo;
class SharedSegment;
class VynNet;
struct LampLaneEntry;
struct LampStandard;

class KOVA_MODEL_EXPORT VynSimulator : public IModelSimu, public QObject
{
public:
    explicit VynSimulator(VynNet* net);
    ~VynSimulator() override;
    VynSimulator(const VynSimulator&) = delete;
    VynSimulator& operator=(const VynSimulator&) = delete;

    void beforeStart(bool& keepOn) override;
    // Writes the global-info frame with frame number 0, forgets the last batch handled and
    // empties the three queues.
    void afterStop() override;
    // The per-batch producer: each batch number is handled once, batch 0 never.
    void afterOneStep() override;
    void initVehicle(IVehicle*) override {}

    // Hands one batch's frames to the three queues by the drain-and-re-enqueue rule (an empty
    // vehicle or person frame is not queued; the lamp frame always is). afterOneStep's hand-over;
    // also how a benchmark feeds the view. One producer thread at a time.
    void handOverFrames(QList<vehicletrajectory> vehicles, QList<vehicletrajectory> persons,
                        QList<OpenGlLampColor> lamps);
    // Empties the lamp, vehicle, person and walker queues, in this order.
    void clearLampandveh();

    // --- Walkers of the pedestrian model ---
    // Connects to the step signal of the pedestrian model's manager, when the model exists, in
    // place of an earlier connection (a network opened may bring a new manager). GUI thread,
    // while no run goes on; every run's start calls it.
    void connectPedestrians();
    bool pedestriansConnected() const { return bool(mPedestrianConnection); }
    // The walker record of a pedestrian's status.
    static WalkerRecord walkerOf(const PedestrianStatusInfo& status);
    // One step's walkers to the walker queue by the rule above; a step without walkers is not
    // queued but drops the frame waiting and marks the walkers gone; nothing while the 3D flag is
    // off. The manager thread, as the step signal arrives.
    void handOverWalkers(const QList<PedestrianStatusInfo>& statuses);
    // The oldest waiting walker frame, or an empty one (the view then keeps what it drew). GUI thread.
    QVector<WalkerRecord> getWalkers();
    // The walkers the view draws, brought up to date: the oldest waiting frame when one waits;
    // none after a step without walkers that no step with walkers followed; else as they were.
    // GUI thread.
    void takeWalkers(QVector<WalkerRecord>& drawn);
    // The oldest waiting frame of each queue, or an empty list when none waits (the view then
    // keeps what it drew). GUI thread.
    QList<OpenGlLampColor> getOpenGlLampColors();
    QList<vehicletrajectory> getVehicletrajectorys();
    QList<vehicletrajectory> getpersontrajectorys();

    // The 3D model kind of a vehicle type name; any other name is answered unchanged.
    static QString simpleVehiType(const QString& name);
    // The kind of a vehicle of the type name and length (metres): a "car" longer than 4.4 m and
    // shorter than 4.6 m is an "suv".
    static QString kindOf(const QString& typeName, double lengthMetres);
    // (-x, -z, -y).
    static QVector3D toThreeV3(const QVector3D& v) { return QVector3D(-v.x(), -v.z(), -v.y()); }

    // --- Lamp-standard colours (any thread; the lamps' colour records are read without a lock,
    // on the manager thread after the batch's colours are set) ---
    // "red", "yellow" or "green" for a colour text naming red, yellow or green (the vocabulary's
    // words, their English names or the kernel's letters), else "gray".
    static QString colorStrOpenGl(const QString& text);
    // The same, exported under the older name.
    static QString colorStr(const QString& text) { return colorStrOpenGl(text); }
    // "red", "yellow" or "green" for the toolkit's standard red, yellow or green, else "gray".
    static QString colorStr(const QColor& color);

    // The Euler angles (0, pitch, yaw) in radians of the segment the vehicle drives on (its
    // trace's, its lane's or its lane connector's); (0, 0, 0) without a running vehicle or off a
    // road. forward false turns the direction round.
    QVector3D calcVehicleEuler(IVehicle* vehicle, bool forward);
    // The angles of a direction (scene units): a component of at most 0.02 counts as none; a
    // direction with neither horizontal component gives yaw 0 and pitch -π/2 upwards, π/2 else.
    static QVector3D eulerOfDirection(QVector3D direction, bool forward);
    // The lamp's latest but one colour record; a default record (batch 0, "gray", times 0) with
    // fewer than two.
    static LampColor findLampColorOpenGl(GSignalLamp* lamp);
    // The turn code that decides an entry's direction: its guide arrow's type, else its lane's
    // direction type.
    static int decidingCode(const LampLaneEntry& entry);
    static bool judgeStraightArrowOpenGl(const LampLaneEntry& entry);
    static bool judgeLeftArrowOpenGl(const LampLaneEntry& entry);
    static bool judgeRightArrowOpenGl(const LampLaneEntry& entry);
    // The lamp of the pole's first entry that goes the direction ('s', 'l', 'r'), or null.
    static GSignalLamp* findSignalLampByDirectionOpenGl(const LampStandard& pole, char direction);
    // The pole's straight, left and right colours and countdowns (gray and 0 where no lamp goes
    // that way; a pole of one lamp shows it in all three).
    static OpenGlLampColor calcColorForLampStandardOpenGl(const LampStandard& pole);
    // The same with each lamp's colour in force at the batch (lampColorAt).
    static OpenGlLampColor calcColorForLampStandardOpenGl(const LampStandard& pole, long batch);
    // A lamp's colour record in force at a batch: its latest record made at or before it, the
    // remaining time run down since; gray and 0 before its first record kept (or without a lamp).
    static LampColor lampColorAt(GSignalLamp* lamp, long batch);
    // The colours of every pole of the network at the batch, by plan and pole order (empty
    // without poles): the built-in view's lamp frame.
    QList<OpenGlLampColor> lampFrame(long batch) const;

    // The JSON variant for the frames of an external viewer: each lamp's colour in force at that
    // batch (its latest record made at or before it, the remaining time run down since; gray and
    // 0 before its first record kept); {"name", "straight", "left", "right",
    // "straightCountdown", "leftCountdown", "rightCountdown"}, countdowns in whole ms.
    static QJsonObject calcColorForLampStandard(const LampStandard& pole, long batch);

    // --- JSON frames for an external viewer (caller's thread) ---
    // The key of a segment: its name.
    static QString getKey(const QString& name) { return name; }
    // {"frameNumber", "framePerSecond", "selectedVehi"}; "selectedVehi" is {"vehiId": 0} unless
    // the selected vehicle is still in the registry. Keeps the frame number.
    QJsonObject someGlobalInfo(long frameNumber);
    // The frame above with "infoType" "globalInfo", written compact to "jsonObjectSomeGlobalInfo";
    // answered whether or not the write succeeded.
    QJsonObject shareSomeGlobalInfo(long frameNumber);
    // {"lampStandardCount", "lampStandardColors"} at the current batch, poles in the manager's order.
    QJsonObject exportCurrTrafficLight() const;
    QByteArray currTrafficLight() const;
    // The current lamp frame written indented to "jsonCurrStringTrafficLight"; an empty object
    // when the previous segment could not be let go.
    QJsonObject shareCurrTrafficLight();
    // {"frameCount": 5, "frames": batches B-4..B each with "frameNumber", "time", the lamp frame,
    //  "infoType": "trafficLight"} written compact to "jsonStringTrafficLight"; empty object as above.
    QJsonObject shareTrafficLight();
    // Writes "{}" to "jsonObjectVehiTrace"; answers an empty object.
    QJsonObject shareVehiTrace();
    void exportVehiTrace(const QString&) {}
    QJsonObject exportVehiTraceToJson() { return QJsonObject(); }
    QJsonObject exportVehiTraceToJson(long) { return QJsonObject(); }
    // Writes the object, compact, as <name>.json into "SimuResult/<network file>/<time stamp>"
    // below the base folder; false (logged) when the file could not be written.
    bool exportJsonDataToJsonFile(const QJsonObject& object, const QString& name) const;
    long lastFrameNumber() const { return mLastFrameNumber; }
    // The segment object of one of the four names, or null.
    const SharedSegment* segment(const QString& name) const;

    // Takes the selected item of the network scene: a single running vehicle becomes the selected
    // vehicle, anything else clears it. The vehicle is kept by id (its object goes back to the
    // pool when it leaves), so readers look it up in the registry.
    void sceneSelectionChanged();
    long selectedVehicleId() const { return mSelectedVehicleId.load(); }

    VynNet* vynNet() const { return mpNet; }
    bool isCalc3d() const { return mCalc3d.load(); }
    // Off when the 3D window closes: the walkers are then no longer handed over.
    void setCalc3d(bool on) { mCalc3d = on; }
    void setDisp3d(bool on) { mDisp3d = on; }
    bool isDisp3d() const { return mDisp3d; }
    int lastBatchHandled() const { return mLastBatch; }

protected:
    // Hooks for specialisations; beforeStart and afterStop call the first two last, nothing in
    // the system calls the others.
    virtual void _beforeStart(bool&) {}
    virtual void _afterOneBatchCalc() {}
    virtual void _afterStop() {}
    // The kind of a vehicle type name for a specialisation's own table; false: none.
    virtual bool _simpleVehiType(QString name, QString& kind)
    {
        Q_UNUSED(name)
        Q_UNUSED(kind)
        return false;
    }
    virtual void afterStart() {}

private:
    // The pole's three colours with the colour record recordOf picks for each lamp.
    static OpenGlLampColor poleColours(const LampStandard& pole,
                                       const std::function<LampColor(GSignalLamp*)>& recordOf);

    // A batch's trajectories as the manager thread makes them: plain records, the kind an index
    // into the frame's kind names, so that a frame is one block with no string per record. The
    // getters make the view's records of a frame the view takes (GUI thread); a frame it never
    // takes is dropped whole.
    struct HandedOverRecord
    {
        qint64 id;
        QVector3D position;
        QVector3D rotation;
        double angle;
        double speed;
        int typeCode;
        int kind; // index into the frame's kinds
    };
    struct HandedOverFrame
    {
        std::vector<HandedOverRecord> records;
        QVector<QString> kinds;
        bool isEmpty() const { return records.empty(); }
    };
    static HandedOverFrame toFrame(const QList<vehicletrajectory>& list);
    static QList<vehicletrajectory> toList(const HandedOverFrame& frame);

    // Hands the three frames over; the frames the queues drop come back in the two spares (a
    // frame's block is used again), when given.
    void handOverRecords(HandedOverFrame vehicles, HandedOverFrame persons, QList<OpenGlLampColor> lamps,
                         HandedOverFrame* vehicleSpare = nullptr, HandedOverFrame* personSpare = nullptr);

    // The manager thread's working lists of afterOneStep, kept between batches so that a batch
    // allocates nothing but its frames.
    struct BatchScratch;
    std::unique_ptr<BatchScratch> mpScratch;

    moodycamel::BlockingConcurrentQueue<QList<OpenGlLampColor>> mLampQueue;
    // A batch's trajectories travel as one block and become the getters' lists on the consumer's
    // side, so that the manager thread allocates no record on its own.
    moodycamel::BlockingConcurrentQueue<HandedOverFrame> mVehicleQueue;
    moodycamel::BlockingConcurrentQueue<HandedOverFrame> mPersonQueue;
    moodycamel::BlockingConcurrentQueue<QVector<WalkerRecord>> mWalkerQueue;
    QMetaObject::Connection mPedestrianConnection; // GUI thread
    bool mDisp3d = false;
    std::atomic<bool> mCalc3d{false};      // written on the GUI thread, read by the walkers' hand-over
    std::atomic<bool> mWalkersGone{false}; // the last step handed over had no walkers
    std::atomic<long> mSelectedVehicleId{0};
    int mLastBatch = 0;      // manager thread during a run, GUI thread between runs
    VynNet* mpNet = nullptr; // not owned
    long mLastFrameNumber = 0;
    // "jsonObjectSomeGlobalInfo", "jsonObjectVehiTrace", "jsonStringTrafficLight",
    // "jsonCurrStringTrafficLight".
    std::unique_ptr<SharedSegment> mGlobalInfoSegment;
    std::unique_ptr<SharedSegment> mVehiTraceSegment;
    std::unique_ptr<SharedSegment> mTrafficLightSegment;
    std::unique_ptr<SharedSegment> mCurrTrafficLightSegment;
};
