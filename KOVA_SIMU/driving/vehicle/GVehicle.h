// One vehicle of a running simulation: the scene item that draws it (item type 65544) and the
// IVehicle that plug-ins, scripts and the simulation interface see. It owns its static data
// (Vehicle) and its driving state (VehicleDriving) and keeps the per-run bookkeeping: start and
// stop, pause, queue flag, trajectory points, passengers, tags and plug-in data. Vehicles are
// pooled elements of the registry's vehicle pool (VehiclePools), reused across vehicles and runs.
// driving, recordTrace and stopDriving run on the driving threads (one thread per vehicle and
// batch); the accessors run on any thread. Lengths in scene pixels, speeds in pixels per second unless a unit is given.
#pragma once
#include <QColor>
#include <QGraphicsItem>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPicture>
#include <QReadWriteLock>
#include <QString>
#include <QVariant>
#include <atomic>
#include <memory>
#include <shared_mutex>
#include <typeinfo>

#include "IVehicle.h"
#include "KovaSimuGlobal.h"
#include "MemPool.h"
#include "NeighborVehicle.h"
#include "RoadAndSegmIndex.h"
#include "SimulatorHooks.h"
#include "VehicleRecords.h"

class CustomerSimulator;
class GBusLine;
class GLane;
class GLaneConnector;
class GLink;
class ISection;
class Passenger;
class V2xDynaInfo;
class Vehicle;
class VehicleDriving;

class KOVA_SIMU_EXPORT GVehicle : public QGraphicsItem, public IVehicle
{
public:
    // The pool's element: no vehicle record and no driving state until init.
    GVehicle();
    // A vehicle placed on the link with its record (taken over); builds the driving state.
    GVehicle(GLink* link, Vehicle* vehicle);
    ~GVehicle() override;
    GVehicle(const GVehicle&) = delete;
    GVehicle& operator=(const GVehicle&) = delete;

    enum { Type = 65544 };

    // --- QGraphicsItem ---
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

    // --- IVehicle ---
    long id() override;
    void setId(long id) override;
    QString name() override;
    double length(UnitOfMeasure unit = Default) override;
    void setLength(double len, bool bRestWidth = false, UnitOfMeasure unit = Default) override;
    double width() override;
    QString color() override;
    void setColor(QString color) override;
    void setVehiType(int code) override;
    double simuTimeOnCreate() override;
    long simuTimeOnStop() override;
    double desirSpeed() override;
    void setDesirSpeed(double speed) override;
    double maxSpeed() override;
    void setMaxSpeed(double maxSpeed) override;
    double maxAcce() override;
    void setMaxAcce(double acce) override;
    double maxDece() override;
    void setMaxDece(double dece) override;
    double limitMaxSpeed(UnitOfMeasure unit = Default) override;
    double limitMinSpeed(UnitOfMeasure unit = Default) override;
    double desirAcce() override;
    void setDesirAcce(double acce) override;
    double desireDece() override;
    void setDesireDece(double dece) override;
    ILink* startLink() override;
    long startSimuTime() override;
    void* road() override;
    long roadId() override;
    ISection* section() override;
    bool roadIsLink() override;
    QString roadName() override;
    ILaneObject* laneObj() override;
    long laneId() override;
    long toLaneId() override;
    ILane* lane() override;
    ILane* toLane() override;
    ILaneConnector* laneConnector() override;
    int segmIndex() override;
    long currBatchNumber() override;
    int roadType() override;
    QList<QPointF> lLaneObjectVertex(UnitOfMeasure unit = Default) override;
    long vehicleTypeCode() override;
    QString vehicleTypeName() override;
    IVehicleDriving* vehicleDriving() override;
    void driving() override;
    double initSpeed(double speed = -1, UnitOfMeasure unit = Default) override;
    void initLane(int laneNumber, double dist = -1, double speed = -1, UnitOfMeasure unit = Default) override;
    void initLaneConnector(int laneNumber, int toLaneNumber, double dist = -1, double speed = -1,
                           UnitOfMeasure unit = Default) override;
    void useCache(bool bCache) override;
    IRouting* routing() override;
    QPointF pos(UnitOfMeasure unit = Default) override;
    double zValue(UnitOfMeasure unit = Default) override;
    double v3z() override;
    double acce(UnitOfMeasure unit = Default) override;
    double currSpeed(UnitOfMeasure unit = Default) override;
    double angle() override;
    QPicture picture() override;
    bool isStarted() override;
    IVehicle* vehicleFront() override;
    IVehicle* vehicleRear() override;
    IVehicle* vehicleLFront() override;
    IVehicle* vehicleLRear() override;
    IVehicle* vehicleRFront() override;
    IVehicle* vehicleRRear() override;
    double vehiDistFront(UnitOfMeasure unit = Default) override;
    double vehiSpeedFront(UnitOfMeasure unit = Default) override;
    double vehiDistRear(UnitOfMeasure unit = Default) override;
    double vehiSpeedRear(UnitOfMeasure unit = Default) override;
    double vehiHeadwayFront(UnitOfMeasure unit = Default) override;
    double vehiHeadwaytoRear(UnitOfMeasure unit = Default) override;
    double vehiDistLLaneFront(UnitOfMeasure unit = Default) override;
    double vehiSpeedLLaneFront(UnitOfMeasure unit = Default) override;
    double vehiDistLLaneRear(UnitOfMeasure unit = Default) override;
    double vehiSpeedLLaneRear(UnitOfMeasure unit = Default) override;
    double vehiDistRLaneFront(UnitOfMeasure unit = Default) override;
    double vehiSpeedRLaneFront(UnitOfMeasure unit = Default) override;
    double vehiDistRLaneRear(UnitOfMeasure unit = Default) override;
    double vehiSpeedRLaneRear(UnitOfMeasure unit = Default) override;
    QPolygonF boundingPolygon() override;
    bool isCommercialVehicle() override;
    int maxPassengerCapacity() override;
    int passengerCount() override;
    int availableSeatCount() override;
    int boardPassengers(int n) override;
    int alightPassengers(int n) override;
    bool isHookedUp() override;
    void setHookedUp(bool bHookedUp) override;
    void setTag(long tag) override;
    long tag() override;
    void setTextTag(QString text) override;
    QString textTag() override;
    void setDynaInfo(void* pDynaInfo) override;
    void* dynaInfo() override;
    void setJsonInfo(QJsonObject info) override;
    QJsonObject jsonInfo() override;
    QVariant jsonProperty(QString propName) override;
    void setJsonProperty(QString key, QVariant value) override;
    QVariant otherProperty(int vehiOtherPropertyType) override;
    void setOtherProperty(int vehiOtherPropertyType, QVariant value) override;
    void setIsPermitForVehicleDraw(bool bDraw) override;
    void setSteps_beforeNextPoint(int steps) override;
    void setSteps_nextPoint(int steps) override;
    void setSteps_afterStep(int steps) override;
    void setSteps_isStopDriving(int steps) override;
    void setSteps_reCalcdesirSpeed(int steps) override;
    void setSteps_calcMaxLimitedSpeed(int steps) override;
    void setSteps_calcLimitedLaneNumber(int steps) override;
    void setSteps_calcSpeedLimitByLane(int steps) override;
    void setSteps_calcChangeLaneSafeDist(int steps) override;
    void setSteps_reCalcToLeftLane(int steps) override;
    void setSteps_reCalcToRightLane(int steps) override;
    void setSteps_reCalcToLeftFreely(int steps) override;
    void setSteps_reCalcToRightFreely(int steps) override;
    void setSteps_afterCalcTracingType(int steps) override;
    void setSteps_beforeMergingToLane(int steps) override;
    void setSteps_reSetFollowingType(int steps) override;
    void setSteps_calcAcce(int steps) override;
    void setSteps_reSetAcce(int steps) override;
    void setSteps_reSetSpeed(int steps) override;
    void setSteps_reCalcAngle(int steps) override;
    void setSteps_recentTimeOfSpeedAndPos(int steps) override;
    void setSteps_travelOnChangingTrace(int steps) override;
    void setSteps_leaveOffChangingTrace(int steps) override;
    void setSteps_beforeNextRoad(int steps) override;

    // The six neighbours as running vehicles (null when none).
    GVehicle* gvehicleFront() const;
    GVehicle* gvehicleRear() const;
    GVehicle* gvehicleLFront() const;
    GVehicle* gvehicleLRear() const;
    GVehicle* gvehicleRFront() const;
    GVehicle* gvehicleRRear() const;

    // --- Life of a pooled vehicle ---
    // Re-initialises for a start on the link (hidden until the worker shows it).
    void init(GLink* link, Vehicle* vehicle);
    // Re-initialises for a start on the lane connector (lane choice of its from-link).
    void init(GLaneConnector* laneConnector, Vehicle* vehicle);
    // Registers the vehicle on its start link, puts it into the scene and gives it its speed.
    void startDriving();
    // Shows the vehicle as it enters the network, from any thread. Off the GUI thread one already
    // in the toolkit scene is left hidden: the toolkit's items are the GUI thread's alone (a show
    // purges the item's paint cache, which the GUI thread may be drawing from at that moment),
    // and that thread's refresh shows it. The scene's hand-over lock keeps doSafeAddItem out
    // between the look and the show.
    void showOnEntry();
    // Moves the item to a placing's point (initLane, initLaneConnector) where no other thread can
    // be drawing it: on the scene's thread, or outside a toolkit scene. A script places a running
    // vehicle from its per-vehicle hook on the driving thread; the GUI thread's refresh then moves
    // the item to the position the placing set.
    void placeItem(const QPointF& point);
    // Stops the vehicle (nothing unless started, nothing while held).
    void stopDriving();
    // Clears the per-run fields for reuse.
    void reInit();
    // Appends one trajectory point of the current step.
    void recordTrace();
    // Hands the trajectory points back to their pool.
    void clearTrace();

    // --- Plain fields ---
    Vehicle* vehicleRecord() const { return mpVehicle; }
    VehicleDriving* driver() const { return mpVehicleDriving; }
    int departureId() const { return mDepartureId; }
    void setDepartureId(int id) { mDepartureId = id; }
    void setSimuTimeOnCreate(double ms) { mSimuTimeOnCreate = ms; }
    double startSimuTimeValue() const { return mStartSimuTime; }
    void setStartSimuTime(double ms) { mStartSimuTime = ms; }
    ISection* startSection() const { return mpStartLink; }
    bool isPause() const { return mbPause; }
    void setPauseValue(bool pause) { mbPause = pause; }
    QList<Passenger*>& passengers() { return mlPassenger; }
    int traceCount() const;
    // The trajectory points, oldest first (copies taken under the trace lock).
    QList<VehicleTrace> traces() const;
    bool isCloudChecked() const { return mbCloudChecked; }
    void setCloudChecked(bool checked) { mbCloudChecked = checked; }
    int listIndex() const { return mListIndex.load(std::memory_order_relaxed); }
    // Written only where the value changes: the rebuilds find most vehicles at the place they had,
    // and a store would take the vehicle's line from the core that drives it.
    void setListIndex(int index)
    {
        if (mListIndex.load(std::memory_order_relaxed) != index)
            mListIndex.store(index, std::memory_order_relaxed);
    }
    // Asks the processor for the fields the registry's lane-list rebuild reads and writes (a hint
    // only: nothing is read or written).
    void prefetchListFields() const
    {
        __builtin_prefetch(&mpVehicleDriving);
        __builtin_prefetch(&mListIndex);
        __builtin_prefetch(&mbStarted);
    }
    bool isHandedOver() const { return mbHandedOver; }
    void setHandedOver(bool handed) { mbHandedOver = handed; }
    // Released to a worker and not yet let in: set by the departure points' release and the bus
    // lines' release, cleared when the vehicle enters.
    bool isWaitingAtEntrance() const { return mbWaitingAtEntrance; }
    void setWaitingAtEntrance(bool waiting) { mbWaitingAtEntrance = waiting; }
    // Waiting at the entrance of a departure point: such a vehicle is still in the point's waiting
    // list too. A released bus carries the mark as well (its line's release looks at it), but it
    // waits in its line's list only, which no vehicle total counts.
    bool isWaitingAtDeparturePoint() const { return mbWaitingAtEntrance && !mpBusLine; }
    bool isQueued() const { return mbQueued; }
    void setQueued(bool queued) { mbQueued = queued; }
    // The cache mode that useCache asked for off the scene's thread, set on the item by the GUI
    // thread's refresh (nothing when none is waiting).
    void applyWantedCacheMode();
    // The look (size, colour, type, picture, id) taken off the scene's thread, given to the item
    // by the GUI thread's refresh (nothing when none is waiting).
    void applyWantedLook();
    // The outline of boundingPolygon in the size the item is drawn with: for the GUI thread,
    // which must not read the record a driving thread may be changing.
    QPolygonF drawnPolygon() const;
    GBusLine* busLine() const { return mpBusLine; }
    void setBusLine(GBusLine* line) { mpBusLine = line; }
    bool isAirplane() const { return mbAirplane; }
    void setCurrBatchNumber(int number) { mCurrBatchNumber = number; }
    V2xDynaInfo* v2xDynaInfo() const { return mpV2xDynaInfo; }
    void setV2xDynaInfo(V2xDynaInfo* info) { mpV2xDynaInfo = info; }
    bool isHold() const { return mbHold; }
    void setHold(bool hold) { mbHold = hold; }

    // The scene position of the vehicle: its trace's reference point while the trace has points,
    // else the driving state's position.
    QPointF vertPoint() const;
    // As laneObj, also giving the lane (on a link) or the lane connector (on a connector).
    ILaneObject* laneObj(GLane*& lane, GLaneConnector*& laneConnector);
    // What laneObj answers for a vehicle at position with that lane number: on a link the lane of
    // that number, on a connector the position's lane connector (given through lane or
    // laneConnector when asked for), null for none.
    static ILaneObject* laneObjectAt(const RoadAndSegmIndex& position, int laneNumber, GLane** lane = nullptr,
                                     GLaneConnector** laneConnector = nullptr);
    // A copy of the driving state's neighbour record.
    NeighborVehicle neighborVehicle(bool bRefresh);
    // True when flag is clear, the vehicle is on a link and first on its road.
    bool judgeIfSpecialFirstVehi(bool flag);
    bool isMotor() const;
    // The running vehicle behind an interface pointer, null for null or another implementation.
    // Asked on every vehicle step by the driving, the detectors and the models: a vehicle whose
    // dynamic type is GVehicle itself (every vehicle the kernel makes) is recognised by its type
    // information and reached by the fixed base offset; a class derived from GVehicle or a foreign
    // implementation (a plug-in's) takes the checked cast.
    static GVehicle* gvehileByInterface(IVehicle* vehicle)
    {
        if (!vehicle)
            return nullptr;
        if (typeid(*vehicle) == typeid(GVehicle))
            return static_cast<GVehicle*>(vehicle);
        return castOtherImplementation(vehicle);
    }
    static GVehicle* iToGVehicle(IVehicle* vehicle) { return gvehileByInterface(vehicle); }
    // Records the top view of an aircraft or special vehicle type (nothing for other types) and
    // hands the record's new look to the item (takeLook).
    void createPicture();

    // --- Room for the models' own record of the vehicle ---
    // A model that keeps a record per vehicle takes a slot number once (takeModelSlot, -1 when
    // none is left) and stores its record's address under a key of its own (nextModelSlotKey:
    // never 0, never given twice); a lookup answers true only under the key it was stored with,
    // so a model that empties its records takes a new key and no slot gives a freed record. Read
    // and written on the thread that steps the vehicle or between batches; emptied when the
    // pooled vehicle starts a new trip and when its id changes. Taken today by the toll decision,
    // the parking record and the parking decision.
    static constexpr int kModelSlots = 3;
    static int takeModelSlot();
    static quint64 nextModelSlotKey();
    bool modelSlot(int slot, quint64 key, void*& value) const
    {
        if (mModelSlots[slot].key != key)
            return false;
        value = mModelSlots[slot].value;
        return true;
    }
    void setModelSlot(int slot, quint64 key, void* value) { mModelSlots[slot] = {value, key}; }
    // modelSlot of the vehicle when it is a kernel vehicle and the slot a real one (not -1); false
    // otherwise: the model then asks its table by id.
    static bool modelSlotOf(IVehicle* vehicle, int slot, quint64 key, void*& value)
    {
        if (slot < 0)
            return false;
        GVehicle* own = gvehileByInterface(vehicle);
        return own && own->modelSlot(slot, key, value);
    }
    void clearModelSlots();

private:
    // gvehileByInterface for an object whose dynamic type is not GVehicle: the dynamic cast.
    static GVehicle* castOtherImplementation(IVehicle* vehicle);

    // The start lane and the driving state's position on the start link.
    void initVehicleDriving();
    // Deletes the driving state and builds a new one for the record.
    void rebuildDriving();
    // The lane at the driving state's lane number on the current link, or null.
    GLane* laneAtNumber() const;
    // The current position as the driving state keeps it (copied under its position lock).
    RoadAndSegmIndex currentPosition() const;
    // Whether the plug-in hook, with that step count, is due for this vehicle.
    bool hookDue(SimulatorHook hook, int steps) const;
    // A plug-in is loaded, the vehicle has its simulator and may be drawn by it.
    bool pluginDrawsToo() const;
    // The body colour under the display settings' colour rule.
    QColor bodyColor() const;

    // What the painting reads of the vehicle, taken from its record and its recorded picture. A
    // script's per-vehicle hook changes the type, the length, the colour or the id on the driving
    // thread, where the kernel takes the new values at once; the toolkit item is the GUI thread's,
    // so the painting (paint, boundingRect, shape and the window's refresh) reads only this copy,
    // which the thread that changes the record hands over (takeLook). The picture is shared: one
    // that a new type replaced stays alive while the item may still draw it.
    struct DrawnLook
    {
        bool hasRecord = false;
        long id = 0;
        double length = 0; // pixels
        double width = 0;  // pixels
        QColor color;
        long typeCode = 0;
        QString typeName;
        std::shared_ptr<const QPicture> picture;
        bool airplane = false;
        bool fromPicture = false; // an engineering vehicle, fire engine or ambulance
        bool motor = false;
    };
    // The look of the record as it stands, on the thread that changed it.
    DrawnLook lookOfRecord() const;
    // Hands the record's look to the item: at once on the scene's thread or outside a toolkit
    // scene, else left for the GUI thread's refresh (applyWantedLook).
    void takeLook();
    // Gives the item the look (the scene's thread, or no toolkit scene holds the item).
    void showLook(DrawnLook look);
    // Records the picture of the record's type (null for a type drawn as a body) and sets
    // mbAirplane.
    std::shared_ptr<const QPicture> recordPicture();
    // The outline of boundingPolygon for that size.
    QPolygonF outlineOfSize(double length, double width) const;
    // The item's look while the calling thread is in one of this vehicle's drawing hooks (the
    // plug-in's paintVehicleWithRotation, paintVehicle, rePaintVehicle, boundingRect and shape,
    // on the GUI thread), else null: there the size, colour, type and picture getters answer what
    // the vehicle is drawn with, not the record a driving thread may be changing.
    const DrawnLook* lookInDrawingHook() const;

    Vehicle* mpVehicle = nullptr; // owned
    QString mName;
    int mDepartureId = 0;
    double mSimuTimeOnCreate = 0; // ms
    double mStartSimuTime = 0;    // ms
    ISection* mpStartLink = nullptr;
    VehicleDriving* mpVehicleDriving = nullptr; // owned
    std::atomic<bool> mbPause{false};           // set by the application, read by the driving threads
    QList<Passenger*> mlPassenger;              // not owned
    int mTraceCount = 0;
    MemCache::MemNode<VehicleTrace>* mpTraceHead = nullptr;
    MemCache::MemNode<VehicleTrace>* mpTraceTail = nullptr;
    mutable std::shared_mutex mTraceLock; // guards the trace list
    bool mbCloudChecked = false;
    // Written by the lane-list rebuild, which may run its links on several threads (relaxed: the
    // rebuild orders what it writes; see VehicleSupervisor::calcGVehicleOnLane).
    std::atomic<int> mListIndex{0};
    std::atomic<bool> mbHandedOver{false};
    std::atomic<bool> mbWaitingAtEntrance{false};
    std::atomic<bool> mbStarted{false}; // written by setStarted only
    // The registry's chain serial when the vehicle joined its chain, 0 while it is in none: kept by
    // the registry under its chain lock (VehicleSupervisor::startedCount).
    quint32 mChainSerial = 0;
    // The number of the registry's last lane or lane-connector list rebuild that found the vehicle
    // the rear-most of a list (VehicleSupervisor::mayBeNearestToStart), 0 for none.
    std::atomic<quint32> mRearMostIn{0};
    friend class VehicleSupervisor;
    // The recorded drawing of the vehicle kinds drawn from a picture (aircraft, engineering vehicles,
    // fire engines, ambulances); none for the others, which are drawn as markers: a picture holds
    // a buffer object of its own, about 300 bytes for every vehicle of a run otherwise.
    // Shared with the drawn look, which may still hold the one a new type replaced.
    std::shared_ptr<const QPicture> mpPicture;
    std::atomic<bool> mbQueued{false};             // kept by the detector threads, drawn by the GUI thread
    std::atomic<int> mWantedCacheMode{-1};         // a QGraphicsItem::CacheMode waiting for the GUI thread, or -1
    DrawnLook mLook;                               // the item's: read and written on the GUI thread
    std::atomic<DrawnLook*> mpWantedLook{nullptr}; // owned, waiting for the GUI thread, or null
    GBusLine* mpBusLine = nullptr;
    bool mbAirplane = false;
    std::atomic<int> mCurrBatchNumber{0};
    int mPassengerCount = 1;
    bool mbHookedUp = false;
    long mTag = 0;
    QString mTextTag;
    V2xDynaInfo* mpV2xDynaInfo = nullptr; // owned
    void* mpDynaInfo = nullptr;           // owned block from malloc, freed with free
    QJsonObject mJsonInfo;
    QHash<int, QVariant> mhOtherProperty;
    CustomerSimulator* mpCustomerSimulator = nullptr;
    bool mbHold = false;
    struct ModelSlot
    {
        void* value;
        quint64 key; // 0: empty
    };
    ModelSlot mModelSlots[kModelSlots] = {};

public:
    // --- Generation and neighbour queries ---
    // The vehicle's name (the generation gives the record's generated id as text).
    void setName(const QString& name) { mName = name; }

    // --- Entry by the driving workers (threads) ---
public:
    // Marks the vehicle started (its driving worker lets it into the network) or not. Every write
    // of the flag passes here, so that the registry's count of started vehicles follows it. On the
    // thread that steps the vehicle, or between batches.
    void setStarted(bool started);

    // --- Cautions and V2X ---
public:
    // Deletes the V2X record with its cautions and forgets it.
    void releaseV2xDynaInfo();
};
