// The running vehicle: construction and reuse, the start lane, start and stop, one driving
// step, trajectory points and the IVehicle accessors.
#include "GVehicle.h"

#include <QColor>
#include <QDebug>
#include <QGraphicsScene>
#include <QJsonValue>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "CustomerSimulator.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "IKovaModel.h"
#include "IModelSimu.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "Lane.h"
#include "LaneLists.h"
#include "NetUnits.h"
#include "RunContext.h"
#include "RunDrawing.h"
#include "RunImage.h"
#include "SpecialWords.h"
#include "SteppedOnThisThread.h"
#include "V2xDynaInfo.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleType.h"
#include "VirtualLane.h"

// The other constructor delegates here. No record or driving exists yet, so a vehicle made this
// way needs init() before it can drive.
GVehicle::GVehicle()
{
    mpCustomerSimulator = RunContext::pluginSimulator();
    setFlag(QGraphicsItem::ItemIsSelectable);
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
}

// The vehicle takes ownership of the record, and the destructor deletes it. The record is stored
// before rebuildDriving(), because the new driving is constructed with it.
GVehicle::GVehicle(GLink* link, Vehicle* vehicle) : GVehicle()
{
    mpVehicle = vehicle;
    mpStartLink = link;
    rebuildDriving();
    createPicture();
}

// The trace nodes go back to their shared store instead of being deleted. The driving goes before
// the record it was constructed with. mpDynaInfo is released with free(), so whatever is stored
// there must come from malloc() or its relatives, never from new.
GVehicle::~GVehicle()
{
    clearTrace();
    delete mpVehicleDriving;
    mpVehicleDriving = nullptr;
    delete mpVehicle;
    mpVehicle = nullptr;
    releaseV2xDynaInfo();
    std::free(mpDynaInfo);
    mpDynaInfo = nullptr;
    delete mpWantedLook.exchange(nullptr);
}

// Replaces the whole driving, so a pointer or reference to the former one or to any of its parts
// is invalid afterwards. mpVehicle must already be the record of the trip to come.
void GVehicle::rebuildDriving()
{
    delete mpVehicleDriving;
    mpVehicleDriving = new VehicleDriving(this, mpVehicle);
    mpVehicleDriving->init();
    mpVehicleDriving->speeds().start(-1, Default);
}

// Asked three times in every step of a vehicle, and only from this file: inline here.
inline bool GVehicle::hookDue(SimulatorHook hook, int steps) const
{
    // Without a driving there is no gate to ask, so no hook is due.
    if (!mpVehicleDriving)
        return false;
    // The driving's set describes the simulator the driving took, which is normally this one.
    if (mpCustomerSimulator == mpVehicleDriving->plugin().simulator())
        return mpVehicleDriving->hookGate().due(hook, steps);
    // The set of hooks describes another simulator here and says nothing about this one, so the
    // step count alone decides.
    return mpVehicleDriving->hookGate().due(steps);
}

// Returns a copy, empty when there is no driving. A later change of the motion does not reach it,
// so callers take a new one after they move the vehicle.
RoadAndSegmIndex GVehicle::currentPosition() const
{
    return mpVehicleDriving ? mpVehicleDriving->roadAndSegm() : RoadAndSegmIndex();
}

// ---------------------------------------------------------------------------------------------
// Reuse and start lane
// ---------------------------------------------------------------------------------------------

void GVehicle::init(GLink* link, Vehicle* vehicle)
{
    mpStartLink = link;
    // A pooled vehicle still owns the record of its former trip.
    if (mpVehicle != vehicle)
        delete mpVehicle;
    // Ownership passes to the vehicle here. Passing the record it already holds is allowed: the
    // test above keeps that record from being deleted and then used.
    mpVehicle = vehicle;
    // A pooled vehicle outlives plug-ins: it takes the plug-in of the trip it starts, never a
    // simulator of one that may have been unloaded since the pool made it.
    mpCustomerSimulator = RunContext::pluginSimulator();
    // Goes through setStarted() and not straight to the flag, so the lane lists hear of it if the
    // vehicle still counted as started.
    setStarted(false);
    mbHandedOver = false;
    mbWaitingAtEntrance = false;
    mpBusLine = nullptr;
    mName.clear();
    setFlag(QGraphicsItem::ItemIsSelectable);
    setVisible(false);
    mbPause = false;
    mRearMostIn.store(0, std::memory_order_relaxed); // a new trip: no rebuild has found it on a list yet
    clearModelSlots();
    // The order matters: the driving is built from the record and simulator set above, and
    // initVehicleDriving() uses the driving without a null check.
    rebuildDriving();
    initVehicleDriving();
    // The new record's picture and look: the item never draws the former trip's, even before
    // the creator records the picture again.
    createPicture();
}

// Starts a vehicle on a connector by first initialising it on the link the connector comes from,
// then overwriting road, position and distances. The virtual lane index drawn for the link is kept
// and picks the virtual line below. Without a connector only the link initialisation takes place.
void GVehicle::init(GLaneConnector* laneConnector, Vehicle* vehicle)
{
    GConnector* connector = laneConnector ? laneConnector->gConnector() : nullptr;
    ISection* fromSection = connector ? connector->fromSection() : nullptr;
    GLink* fromLink = runimage::gLink(fromSection);
    init(fromLink, vehicle);
    if (!connector)
        return;
    VehicleDriving* d = mpVehicleDriving;
    d->motion().setRoadId(connector->id());
    // The position is emptied first so that the lane and segment set for the link do not linger
    // beside the connector. A virtual lane index beyond this lane connector's count leaves the
    // virtual line unset.
    d->motion().change([&](RoadAndSegmIndex& p) {
        p = RoadAndSegmIndex();
        p.mpRoad = connector;
        p.mpLaneConnector = laneConnector;
        if (d->motion().virtualLaneIndex() >= 0 &&
            d->motion().virtualLaneIndex() < laneConnector->virtualLaneConnectorCount())
            p.mpVirtualLaneConnector = laneConnector->virtualLaneConnector(d->motion().virtualLaneIndex());
    });
    d->motion().setRoadLength(connector->length());
    // The link before the connector counts as already driven: after a link of 300 px the vehicle
    // starts with 300 px driven and 0 px within the road.
    d->motion().setDrivenDistance(fromLink ? fromLink->length() : 0);
    d->motion().setDistanceInRoad(0);
    d->times().setStartBatch(0);
    {
        // Read after the change above, so the next road is chosen from the connector and not from
        // the link.
        RoadAndSegmIndex index = currentPosition();
        d->route().chooseNextRoad(index, false, false);
    }
    // The first point of the virtual line wins over that of the lane connector's centre line. When
    // both are empty, the coordinates set for the link stay.
    const VirtualLaneConnector* virtualLine = d->motion().own().mpVirtualLaneConnector;
    const bool alongVirtualLine = virtualLine && !virtualLine->mlPoint.isEmpty();
    if (alongVirtualLine || !laneConnector->centerPoints().isEmpty()) {
        const QPointF start = alongVirtualLine ? virtualLine->mlPoint.first() : laneConnector->centerPoints().first();
        d->motion().setX(start.x());
        d->motion().setY(start.y());
    }
    // The small offset stacks the vehicle just above the road it is on.
    setZValue(connector->zValue() + 0.001);
    {
        RoadAndSegmIndex index = currentPosition();
        d->heading().take(index);
        d->speeds().takeLaneSpeeds(index, true);
    }
    mbQueued = false;
    setStarted(false);
    setPos(d->motion().x(), d->motion().y());
}

void GVehicle::initVehicleDriving()
{
    VehicleDriving* d = mpVehicleDriving;
    GLink* link = runimage::gLink(mpStartLink);

    // 1. A fresh start on the link.
    d->recorder().clearPassages();
    d->motion().setRoadId(link ? link->id() : 0);
    d->motion().change([&](RoadAndSegmIndex& p) {
        p = RoadAndSegmIndex();
        p.mpRoad = mpStartLink;
    });
    d->motion().setDrivenDistance(0);
    d->motion().setDistanceInRoad(0);
    d->times().setStartBatch(0);
    d->times().setStartMs(0);
    d->times().setStepMs(0);

    // Without a link there is no lane, position or next road to set, and only the fields reset
    // before and after this block are touched.
    if (link) {
        QList<GLane*> lanes;
        for (ILane* lane : link->lanes())
            if (GLane* gl = runimage::gLane(lane))
                lanes.append(gl);
        const int n = lanes.size();
        if (n > 0) {
            const long r = mpVehicle ? mpVehicle->mRandIndex : 0;
            const long id = mpVehicle ? mpVehicle->mId : 0;
            // Serial numbers count from 1 and lane indexes from 0. A lane without a record counts
            // as index 0.
            auto serialIndex = [](GLane* lane) {
                return lane->laneRecord() ? lane->laneRecord()->serialNumber - 1 : 0;
            };
            auto actionOf = [](GLane* lane) { return lane->laneRecord() ? lane->laneRecord()->actionType : QString(); };

            // 2. Cyclic visit from lane (r + 1) mod n.
            QList<GLane*> candidates = lanes;
            QList<GLane*> busLanes;
            GLane* nonMotorCapable = nullptr;
            bool removed = false;
            // The second modulo keeps the result in 0 to n - 1 for a negative r too: with n = 4
            // and r = -3, -2 % 4 is -2, and adding 4 gives 2. With n = 3 and r = 4 the visit
            // starts at lane 2 and goes on to 0 and 1.
            const int b = int(((r + 1) % n + n) % n);
            for (int k = 0; k < n; ++k) {
                GLane* lane = lanes.at((b + k) % n);
                const QString action = actionOf(lane);
                // The last such lane visited is the one kept, so the starting point of the visit
                // decides between several. A mixed lane also remains a candidate for motor
                // vehicles, while a purely non-motorized lane is taken out below.
                if (action == gSpecialWords.lanes.mMixedLaneAlt || action == gSpecialWords.lanes.mNonMotorizedLane)
                    nonMotorCapable = lane;
                if (action == gSpecialWords.lanes.mNonMotorizedLane) {
                    candidates.removeOne(lane);
                    removed = true;
                } else if (action == gSpecialWords.lanes.mBusLane) {
                    candidates.removeOne(lane);
                    busLanes.append(lane);
                    removed = true;
                }
            }
            // With nothing removed, the id picks directly among the n lanes. Otherwise it picks a
            // position in the remaining list, whose lane gives the index: with lanes 1, 2 and 3
            // left and id 7, 7 % 3 = 1 picks lane 2. An empty list falls back to all lanes.
            auto chooseAmong = [&](const QList<GLane*>& among, bool changed) {
                if (!changed || among.isEmpty())
                    return int((id % n + n) % n);
                return serialIndex(among.at(int((id % among.size() + among.size()) % among.size())));
            };
            // The start lane: a lane for vehicles other than motor vehicles for such a vehicle, else one drawn
            // among the candidates; a bus prefers a bus lane.
            int laneIndex;
            if (nonMotorCapable && !isMotor())
                laneIndex = serialIndex(nonMotorCapable);
            else
                laneIndex = chooseAmong(candidates, removed);
            // For this type code the bus lane replaces the lane chosen above. It is the first one
            // met in the cyclic visit, so several bus lanes are shared out by the random index.
            if (mpVehicle && mpVehicle->mVehicleType.vehicleTypeCode == 3 && !busLanes.isEmpty())
                laneIndex = serialIndex(busLanes.first());
            // 6. Lanes closed to the vehicle type.
            const QList<int>& limited = link->limitLanesOf(mpVehicle ? mpVehicle->mVehicleType.vehicleTypeCode : 0);
            // A list that names every lane is ignored, since it would leave nothing to choose
            // from. The entries are compared as indexes from 0.
            if (!limited.isEmpty() && limited.size() < n) {
                bool changed = removed;
                // Runs backwards because removeAt() shifts the later entries, and a forward loop
                // would skip the one after each removal.
                for (int i = candidates.size() - 1; i >= 0; --i) {
                    if (limited.contains(serialIndex(candidates.at(i)))) {
                        candidates.removeAt(i);
                        changed = true;
                    }
                }
                laneIndex = chooseAmong(candidates, changed);
            }
            // Serial numbers come from the lane records and need not fit this link's lanes, so an
            // index outside 0 to n - 1 is replaced before lanes.at() uses it.
            if (laneIndex < 0 || laneIndex >= n)
                laneIndex = int((id % n + n) % n);
            d->motion().setLaneNumber(laneIndex);

            // 7. Position within a shared or non-motor lane.
            GLane* chosen = lanes.at(laneIndex);
            const QString action = actionOf(chosen);
            const int dCount = chosen->virtualLaneCount();
            const QString typeName = mpVehicle ? mpVehicle->mVehicleType.vehicleTypeName : QString();
            if (action == gSpecialWords.lanes.mMixedLaneAlt && dCount > 1) {
                const int e = int((r % dCount + dCount) % dCount);
                if (isMotor()) {
                    // Motor vehicles are moved to the upper half of the virtual lanes but kept off
                    // the last one. With 5 of them, e = 0, 1, 2, 3, 4 gives 3, 3, 2, 3, 3; with 2
                    // of them the result is 0 either way.
                    int v = e < dCount / 2 ? dCount - e - 1 : e;
                    if (v == dCount - 1)
                        v = dCount - 2;
                    d->motion().setVirtualLaneIndex(v);
                } else if (typeName == gSpecialWords.vehicles.mPedestrian) {
                    d->motion().setVirtualLaneIndex(e);
                } else if (chosen->laneRecord() && chosen->laneRecord()->width <= 4.8) {
                    // The mirror case for a narrow mixed lane: the upper half is folded onto the
                    // lower one. With 5 virtual lanes, e = 0, 1, 2, 3, 4 gives 0, 1, 2, 1, 0.
                    d->motion().setVirtualLaneIndex(e < dCount / 2 ? e : dCount - e - 1);
                } else if (typeName == gSpecialWords.vehicles.mEscooter) {
                    d->motion().setVirtualLaneIndex(int(r % 3) + 1);
                } else if (typeName == gSpecialWords.vehicles.mBicycle) {
                    d->motion().setVirtualLaneIndex(int(r % 2));
                }
            } else if (action == gSpecialWords.lanes.mNonMotorizedLane && dCount > 1) {
                d->motion().setVirtualLaneIndex(int((r % dCount + dCount) % dCount));
            }

            // 8. Position at the lane's start.
            const QList<QPointF>* centre = chosen->centerPoints();
            if (centre && !centre->isEmpty()) {
                d->motion().setX(centre->first().x());
                d->motion().setY(centre->first().y());
            }
            // Segment 0 belongs to the first centre point set above. The lane has to be in the
            // position before the next road, heading and lane speeds are taken from it further
            // down.
            d->motion().change([&](RoadAndSegmIndex& p) {
                p.mpLane = chosen;
                p.mSegmIndex = 0;
            });
        }
        d->motion().setRoadLength(link->length());
        setZValue(link->zValue() + 0.001);
        {
            RoadAndSegmIndex index = currentPosition();
            d->route().chooseNextRoad(index, false, false);
            d->heading().take(index);
            d->speeds().takeLaneSpeeds(index, true);
        }
        mbQueued = false;
        setStarted(false);
        setPos(d->motion().x(), d->motion().y());
    }

    // 9. Per-trip fields.
    mbAirplane = false;
    mbCloudChecked = false;
    mCurrBatchNumber = 0;
    mSimuTimeOnCreate = 0;
    mStartSimuTime = 0;
    mTag = 0;
    // The V2X record of the vehicle's last trip is freed with its cautions (forgetting it leaked them).
    releaseV2xDynaInfo();
    mpDynaInfo = nullptr;
    mbHookedUp = false;
    mPassengerCount = 1;
    mhOtherProperty.clear();
}

// An item already in a scene may be touched only by the thread that owns the scene, so another
// thread leaves it alone. The shared lock is held across both the test and the change, so the item
// cannot be handed over between them by a holder of the exclusive lock.
void GVehicle::showOnEntry()
{
    const bool guiThread = rundrawing::onSceneThread();
    const std::shared_lock<std::shared_mutex> handOver = rundrawing::handOverLock();
    if (guiThread || !scene())
        setVisible(true);
}

// Follows the same thread rule as showOnEntry(). When the item is left where it is, the new place
// is not lost, since callers write it into the motion first.
void GVehicle::placeItem(const QPointF& point)
{
    const std::shared_lock<std::shared_mutex> handOver = rundrawing::handOverLock();
    if (rundrawing::onSceneThread() || !scene())
        setPos(point);
}

// Clears what the last trip left on the item but keeps the record, the start link and the driving;
// init() replaces those. The released pointers are set to null, so the calls may be repeated.
void GVehicle::reInit()
{
    setStarted(false);
    clearModelSlots();
    mpBusLine = nullptr;
    mCurrBatchNumber = 0;
    mTag = 0;
    mbQueued = false;
    mTextTag.clear();
    mWantedCacheMode.store(-1); // a cache change the last trip asked for is not this one's
    releaseV2xDynaInfo();
    std::free(mpDynaInfo);
    mpDynaInfo = nullptr;
    mJsonInfo = QJsonObject();
}

// ---------------------------------------------------------------------------------------------
// Start, step, stop
// ---------------------------------------------------------------------------------------------

void GVehicle::startDriving()
{
    // Builds on what init() left: the start link, the lane number and the driving. Everything the
    // first step reads is set here, and the started flag comes last.
    VehicleDriving* d = mpVehicleDriving;
    if (!d)
        return;
    // The start time of the run through the network; nothing driven yet.
    d->times().setStartMs(RunContext::simuTimeMs());
    d->motion().setDrivenDistance(0);
    d->motion().setDistanceInRoad(0);
    // Registered on its start link.
    lanelists::put(this, mpStartLink);
    // 3. Position at the start of the lane.
    if (GLane* lane = laneAtNumber()) {
        // A lane without centre points leaves the coordinates from the initialisation in force.
        const QList<QPointF>* centre = lane->centerPoints();
        if (centre && !centre->isEmpty()) {
            d->motion().setX(centre->first().x());
            d->motion().setY(centre->first().y());
        }
    }
    if (mpStartLink && mpStartLink->isLink())
        if (GLink* link = runimage::gLink(mpStartLink->castToLink()))
            setZValue(link->zValue());
    setPos(d->motion().x(), d->motion().y());
    // The toolkit scene belongs to the GUI thread: from there the vehicle goes in at once; the
    // driving threads announce it through the registry, whose signal reaches the GUI thread.
    if (!scene() && rundrawing::hasToolkitScene() && !rundrawing::addOnToolkitThread(this))
        lanelists::announceToScene(this);
    // 4. An empty speed history.
    d->recorder().releaseHistory();
    // 5. The default speed, then the tracing type.
    RoadAndSegmIndex position = currentPosition();
    d->speeds().takeLaneSpeeds(position, true);
    d->calcTracingType(position);
    // 6. The leader's speed when it is more than 5 m ahead (never above the maximum speed in force),
    // 0 when it is closer, the maximum speed in force without a leader.
    double speed = d->bounds().laneMaxSpeed();
    // With a maximum of 15 m/s, a leader 8 m ahead at 10 m/s gives a start at 10, and one at 20
    // m/s gives 15. A leader 3 m ahead, or exactly 5 m, gives 0.
    if (GVehicle* front = d->neighbours().record().mpFront)
        speed = d->neighbours().record().mDistFront > RunContext::metresToPixels(5) ? std::min(front->currSpeed(Default), speed) : 0;
    d->speeds().start(speed, Default);
    // The first next road.
    d->route().chooseNextRoad(position, false, false);
    // Set last, so that the vehicle counts as started only once its position, speed and next road
    // are in place.
    setStarted(true);
}

// One step: the position is checked, the vehicle is moved by the plug-in or by its own driving,
// then the hooks after the step are asked. A failed check or a movement that reports the end goes
// to stopDriving() and skips the rest.
void GVehicle::driving()
{
    if (mbPause || !mpVehicleDriving)
        return;
    VehicleDriving* d = mpVehicleDriving;
    // This thread writes the vehicle's position during the step: it reads it without the lock.
    const steppedonthisthread::Scope stepping(d);
    // The plug-in's hooks asked during the step answer from what the step takes here.
    const stephookgate::Scope hooks(d->hookGate().forStep());
    // A copy from before the movement, used for the checks alone. After nextPoint() it no longer
    // tells where the vehicle is.
    const RoadAndSegmIndex position = d->roadAndSegm();
    if (!position.mpRoad) {
        qInfo().noquote() << QStringLiteral("GVehicle::driving(), VehiId: %1, RoadAndSegmIndex.mpRoad is nullptr")
                                 .arg(mpVehicle ? mpVehicle->mId : 0);
        stopDriving();
        return;
    }
    // On a link the lane number must be an index of an existing lane, 0 to 2 for three lanes. On a
    // connector the position must name a lane connector, because the lane number alone does not
    // tell which path is followed.
    bool valid;
    if (position.mpRoad->isLink()) {
        ILink* link = position.mpRoad->castToLink();
        valid = link && d->motion().laneNumber() >= 0 && d->motion().laneNumber() < link->laneCount();
    } else {
        valid = position.mpLaneConnector != nullptr;
    }
    if (!valid) {
        stopDriving();
        return;
    }

    bool keepOn = true;
    bool decided = false;
    if (mpCustomerSimulator && hookDue(SimulatorHook::nextPoint, d->plugin().steps().steps_nextPoint)) {
        bool result = false;
        // The return value and the result answer different questions. Returning true means the
        // plug-in has handled the movement, so the driving's own nextPoint() is not called, and
        // the result then says whether the vehicle goes on. When it returns false, the result is
        // ignored.
        if (mpCustomerSimulator->nextPoint(this, result)) {
            decided = true;
            keepOn = result;
        }
    }
    if (!decided)
        keepOn = d->nextPoint(); // the per-step movement of the driving state
    // Comes before the hooks below, so a vehicle whose movement ends here gets no afterStep call
    // for this step.
    if (!keepOn) {
        stopDriving();
        return;
    }

    // The composite model is told after every completed movement, without a step count, and before
    // the plug-in.
    if (IModelSimu* modelSimu = RunContext::modelSimulator())
        modelSimu->afterStep(this);
    if (mpCustomerSimulator && hookDue(SimulatorHook::afterStep, d->plugin().steps().steps_afterStep))
        mpCustomerSimulator->afterStep(this);
    // The plug-in is asked only when the hook is due, thanks to the order of the conditions. A yes
    // goes to the driving's stopVehicle() and not to stopDriving(), and the error check below
    // still runs.
    if (mpCustomerSimulator && hookDue(SimulatorHook::isStopDriving, d->plugin().steps().steps_isStopDriving) &&
        mpCustomerSimulator->isStopDriving(this))
        d->stopVehicle();
    d->checkIfError();
}

// The exchange sets the flag and yields its former value in one step. The lane lists are therefore
// told once per real change, even if two threads set the same value together, and repeated calls
// with the same value do nothing more.
void GVehicle::setStarted(bool started)
{
    if (mbStarted.exchange(started) != started)
        lanelists::startedChanged(*this, started);
}

// Ends the trip once: a second call returns at the first test, so the plug-in's two hooks are not
// called again. A held vehicle does not stop. beforeStopVehicle sees the vehicle still started,
// afterStopVehicle sees it stopped.
void GVehicle::stopDriving()
{
    if (!mbStarted || mbHold)
        return;
    if (mpCustomerSimulator)
        mpCustomerSimulator->beforeStopVehicle(this);
    setStarted(false);
    // When it left the network: the manager's release of finished vehicles (result writing off)
    // gives the vehicle back to its pool some time after this; without the time it never did, and
    // every finished vehicle stayed in memory until the end of the run.
    if (mpVehicleDriving)
        mpVehicleDriving->times().setStoppedAtMs(RunContext::simuTimeMs());
    if (mpVehicleDriving) {
        // A departure time of 0 marks a visit that has not ended, so a vehicle that stops while at
        // a station gets the present time as its departure.
        EnteringBusStation* last = mpVehicleDriving->busStop().lastVisit();
        if (last && last->mDepartureTime == 0)
            last->mDepartureTime = RunContext::simuTimeMs();
    }
    mlPassenger.clear();
    if (mpCustomerSimulator)
        mpCustomerSimulator->afterStopVehicle(this);
    // Comes after afterStopVehicle, so the plug-in can still read the recorded passages there. The
    // passengers are already cleared by then.
    if (mpVehicleDriving)
        mpVehicleDriving->recorder().releasePassages();
}

// ---------------------------------------------------------------------------------------------
// Trajectory points
// ---------------------------------------------------------------------------------------------

void GVehicle::recordTrace()
{
    VehicleDriving* d = mpVehicleDriving;
    if (!d)
        return;
    // The node is filled without the lock, since no other thread can reach it until it is linked
    // in below. This keeps the locked part down to a few pointer writes.
    MemCache::MemNode<VehicleTrace>* node = lanelists::acquireTraceNode();
    VehicleTrace& t = node->mElement;
    const double scale = RunContext::scale();
    const RoadAndSegmIndex position = currentPosition();
    t.mSimuTime = d->times().stepMs();
    t.mSpeed = d->motion().speed();
    t.mAcce = d->motion().acceleration();
    t.mDrivDistance = d->motion().drivenDistance();
    t.mX = float(d->motion().x());
    t.mY = float(d->motion().y());
    t.mZ = float(d->motion().height3D());
    t.mXMetre = float(d->motion().x() * scale);
    // Scene coordinates grow downwards, so y changes sign in metres while the pixel fields keep
    // the scene's sign. At 0.1 m per pixel, (200, 50) becomes (20, -5).
    t.mYMetre = float(-d->motion().y() * scale);
    t.mZMetre = float(d->motion().height3D() * scale);
    t.mAngle = d->motion().angle();
    t.mAngle2 = d->motion().directionAngle();
    t.mRandIndex = mpVehicle ? mpVehicle->mRandIndex : 0;
    t.mRoadId = d->motion().roadId();
    t.mBatchNumber = mCurrBatchNumber;
    t.mTracingType = d->laneChanger().tracingType();
    t.mFollowingType = d->followingChoice().type();
    t.mpRoad = position.mpRoad;
    GVehicle* front = d->neighbours().record().mpFront;
    // The id is stored instead of a pointer, so the point stays readable after the front vehicle
    // is gone. 0 stands for no vehicle in front.
    t.mFrontVehiId = front && front->mpVehicle ? front->mpVehicle->mId : 0;
    // The plug-in is called before mTraceLock is taken. If it reads traces() from this call, it
    // would otherwise wait for a lock its own thread holds.
    t.mVector3D = (RunContext::pluginVectors3D() && mpCustomerSimulator)
                      ? mpCustomerSimulator->calcVehicleEuler(this, true)
                      : QVector3D();
    // Links the node in at the tail, so the points stay in the order of recording. Head, tail and
    // count change under one lock, so that readers find them in agreement.
    std::unique_lock<std::shared_mutex> lock(mTraceLock);
    node->mpNext = nullptr;
    node->mpPrev = mpTraceTail;
    if (mpTraceTail)
        mpTraceTail->mpNext = node;
    else
        mpTraceHead = node;
    mpTraceTail = node;
    ++mTraceCount;
}

void GVehicle::clearTrace()
{
    std::unique_lock<std::shared_mutex> lock(mTraceLock);
    for (MemCache::MemNode<VehicleTrace>* node = mpTraceHead; node;) {
        // The successor is read first, because a released node may be reused at once and its link
        // overwritten.
        MemCache::MemNode<VehicleTrace>* next = node->mpNext;
        lanelists::releaseTraceNode(node);
        node = next;
    }
    mpTraceHead = mpTraceTail = nullptr;
    mTraceCount = 0;
}

int GVehicle::traceCount() const
{
    std::shared_lock<std::shared_mutex> lock(mTraceLock);
    return mTraceCount;
}

// The caller gets copies and may keep them after clearTrace(). Several readers can copy at once,
// while recording waits for them.
QList<VehicleTrace> GVehicle::traces() const
{
    std::shared_lock<std::shared_mutex> lock(mTraceLock);
    QList<VehicleTrace> out;
    out.reserve(mTraceCount);
    for (MemCache::MemNode<VehicleTrace>* node = mpTraceHead; node; node = node->mpNext)
        out.append(node->mElement);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Placing the vehicle at a distance along a lane or lane connector
// ---------------------------------------------------------------------------------------------

namespace {
// Distance within segment `index` of the polyline for a distance `dist` from its start.
double distanceInSegment(const QList<QPointF>& points, int index, double dist)
{
    // Sums the segments before the index and subtracts them. For points at 0, 10 and 30 on a line,
    // index 1 and distance 14 give 14 - 10 = 4. The result is not clamped, so index and distance
    // must belong together.
    double before = 0;
    for (int i = 0; i < index && i + 1 < points.size(); ++i)
        before += QLineF(points.at(i), points.at(i + 1)).length();
    return dist - before;
}

// Height at `distInSegment` along segment `index`, linear between the heights of its ends.
double heightInSegment(const QList<QVector3D>& points, int index, double distInSegment)
{
    // An index without a following point takes the height of the last point, and an empty list
    // gives 0.
    if (index < 0 || index + 1 >= points.size())
        return points.isEmpty() ? 0 : points.last().z();
    const QVector3D a = points.at(index);
    const QVector3D b = points.at(index + 1);
    // The length is measured in the plane, without the heights, to match the distances along the
    // centre line.
    const double length = QLineF(a.toPointF(), b.toPointF()).length();
    // Two points at the same place would cause a division by zero.
    if (length <= 0)
        return b.z();
    // With end heights 2 and 6, a length of 20 and a distance of 5, the result is 2 + 4 * 0.25 =
    // 3. The bound keeps a distance beyond the segment at the height of its nearer end.
    return a.z() + (b.z() - a.z()) * qBound(0.0, distInSegment / length, 1.0);
}
} // namespace

// Places the vehicle on a lane of its start link. If the lane number, the centre line or the
// distance yields no point, the position stays as it was, but the speed is still set.
void GVehicle::initLane(int laneNumber, double dist, double speed, UnitOfMeasure unit)
{
    dist = NetUnits::fromUnit(dist, unit);
    speed = NetUnits::fromUnit(speed, unit);
    GLink* link = runimage::gLink(mpStartLink);
    VehicleDriving* d = mpVehicleDriving;
    const QList<ILane*> lanes = link ? link->lanes() : QList<ILane*>();
    GLane* lane = d && laneNumber >= 0 && laneNumber < lanes.size() ? runimage::gLane(lanes.at(laneNumber)) : nullptr;
    const QList<QPointF>* centre = lane ? lane->centerPoints() : nullptr;
    if (centre && !centre->isEmpty()) {
        QPointF point;
        int index = -1;
        if (gGeometryTools.getPointAndIndexByPointAndDist(centre->first(), dist, *centre, point, index)) {
            // Taken before the lane number changes, because laneAtNumber() would then return the
            // new lane. Both the lane left and the lane entered are marked below.
            GLane* left = laneAtNumber();
            d->motion().setLaneNumber(laneNumber);
            d->motion().setX(point.x());
            d->motion().setY(point.y());
            d->motion().setDistanceInRoad(dist);
            // The trip begins on this link, so the distance driven equals the distance along the
            // lane, replacing any earlier value.
            d->motion().setDrivenDistance(dist);
            d->motion().setDistanceInSegment(distanceInSegment(*centre, index, dist));
            d->motion().change([&](RoadAndSegmIndex& p) {
                p.mpLane = lane;
                p.mSegmIndex = index;
            });
            QList<QVector3D> heights = lane->centerBreakPoint3Ds();
            if (heights.isEmpty())
                heights = link->centerBreakPoint3Ds();
            d->motion().setHeight3D(heightInSegment(heights, index, d->motion().distanceInSegment()));
            placeItem(point);
            lanelists::markLaneChanged(left);
            lanelists::markLaneChanged(lane);
            {
                RoadAndSegmIndex index = currentPosition();
                d->heading().take(index);
            }
        }
    }
    // The speed was converted at the top, so it is passed on as Default; passing the caller's unit
    // again would convert it twice.
    initSpeed(speed, Default);
}

// Expects the vehicle to be on a connector already, as init() with a lane connector leaves it. On
// a link, or with no matching pair of lanes, only the speed is set.
void GVehicle::initLaneConnector(int laneNumber, int toLaneNumber, double dist, double speed, UnitOfMeasure unit)
{
    dist = NetUnits::fromUnit(dist, unit);
    speed = NetUnits::fromUnit(speed, unit);
    VehicleDriving* d = mpVehicleDriving;
    const RoadAndSegmIndex position = currentPosition();
    GConnector* connector = d && position.mpRoad && !position.mpRoad->isLink()
                                ? runimage::gConnector(position.mpRoad->castToConnector())
                                : nullptr;
    GLaneConnector* chosen = nullptr;
    if (connector) {
        for (ILaneConnector* candidate : connector->laneConnectors()) {
            ILane* from = candidate ? candidate->fromLane() : nullptr;
            ILane* to = candidate ? candidate->toLane() : nullptr;
            GLane* gFrom = from ? runimage::gLane(from) : nullptr;
            GLane* gTo = to ? runimage::gLane(to) : nullptr;
            // Lane numbers count from 0 and serial numbers from 1: from lane 0 to lane 1 matches
            // the serial numbers 1 and 2. The first match is taken.
            if (gFrom && gTo && gFrom->laneRecord() && gTo->laneRecord() &&
                gFrom->laneRecord()->serialNumber == laneNumber + 1 &&
                gTo->laneRecord()->serialNumber == toLaneNumber + 1) {
                chosen = runimage::gLaneConnector(candidate);
                break;
            }
        }
    }
    if (chosen && !chosen->centerPoints().isEmpty()) {
        const QList<QPointF> centre = chosen->centerPoints().toList(); // a placement, not a step
        QPointF point;
        int index = -1;
        if (gGeometryTools.getPointAndIndexByPointAndDist(centre.first(), dist, centre, point, index)) {
            d->motion().setLaneNumber(laneNumber);
            d->motion().change([&](RoadAndSegmIndex& p) {
                p.mSegmIndex = index;
                p.mpLaneConnector = chosen;
            });
            d->motion().setX(point.x());
            d->motion().setY(point.y());
            d->motion().setDistanceInRoad(dist);
            // Added to the distance already driven, unlike on a link: after a link of 300 px, a
            // placement at 40 px gives 340.
            d->motion().setDrivenDistance(d->motion().drivenDistance() + (dist));
            d->motion().setDistanceInSegment(distanceInSegment(centre, index, dist));
            d->motion().setHeight3D(
                heightInSegment(chosen->centerBreakPoint3Ds(), index, d->motion().distanceInSegment()));
            placeItem(point);
            {
                RoadAndSegmIndex index = currentPosition();
                d->heading().take(index);
            }
        }
    }
    initSpeed(speed, Default);
}

// The pointer is cleared after the delete, so reInit(), a new initialisation and the destructor
// may each call this in turn.
void GVehicle::releaseV2xDynaInfo()
{
    delete mpV2xDynaInfo;
    mpV2xDynaInfo = nullptr;
}
