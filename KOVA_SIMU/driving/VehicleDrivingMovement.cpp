// The per-step movement of a vehicle: one batch cut into one or five sub-steps, the fixed order
// of work inside a sub-step, and the movement along traces, lanes and lane connectors with the
// crossings link -> connector -> link. Runs in the worker thread that drives the vehicle.
#include "VehicleDriving.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "BusStopProcedure.h"
#include "CautionReactions.h"
#include "CustomerSimulator.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRouting.h"
#include "GVehicle.h"
#include "IConjDsWithKova.h"
#include "IDistributedManager.h"
#include "IKovaCluster.h"
#include "IKovaModel.h"
#include "IModelSimu.h"
#include "KovaGlobalNumeric.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "LCStruct.h"
#include "Lane.h"
#include "LaneLists.h"
#include "NetUnits.h"
#include "RandomNumber.h"
#include "RandomNumberManager.h"
#include "RunContext.h"
#include "RunImage.h"
#include "Vehicle.h"
#include "VirtualLane.h"

namespace {

IModelSimu* modelSimu()
{
    return RunContext::modelSimulator();
}

// The lane at index on the link, or null.
GLane* laneOf(GLink* link, int index)
{
    if (!link || index < 0 || index >= link->mlGLane.size())
        return nullptr;
    return link->mlGLane.at(index);
}

// Height at t (0..1) between points i and i+1 of a 3D polyline (a lane's list or a lane
// connector's vector); fallback when it has no such pair.
template <typename Line3D> bool heightBetween(const Line3D& points, int i, double t, double& z)
{
    if (i < 0 || i + 1 >= points.size())
        return false;
    z = points.at(i).z() + (points.at(i + 1).z() - points.at(i).z()) * t;
    return true;
}

QPointF interpolate(const QPointF& a, const QPointF& b, double t)
{
    return a + (b - a) * t;
}

// Start distance of segment j of a polyline from its segment data, else summed from its points.
template <typename Segments, typename Line> double segmentStart(const Segments& segments, const Line& points, int j)
{
    if (j >= 0 && j < segments.size())
        return segments.at(j).startDist;
    double sum = 0;
    for (int i = 0; i < j && i + 1 < points.size(); ++i)
        sum += QLineF(points.at(i), points.at(i + 1)).length();
    return sum;
}

// Puts the vehicle at t (0..1) along the segment a -> b of a road: its position, the road's
// level and the height between points i and i+1 of the 3D line, else of the fallback line.
template <typename Heights, typename Fallback>
void placeOnSegment(VehicleDriving& d, const QPointF& a, const QPointF& b, double t, ISection* road,
                    const Heights& heights, int i, const Fallback& fallback, int fallbackIndex)
{
    const QPointF p = interpolate(a, b, t);
    d.motion().setX(p.x());
    d.motion().setY(p.y());
    d.motion().setZ(road->v3z());
    double z = d.motion().height3D();
    if (!heightBetween(heights, i, t, z))
        heightBetween(fallback, fallbackIndex, t, z);
    d.motion().setHeight3D(z);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// One batch
// ---------------------------------------------------------------------------------------------

double VehicleDriving::quickDistToEnd() const
{
    double length = 0;
    const RoadAndSegmIndex position = mMotion.own();
    if (position.mpRoad && position.mpRoad->isLink()) {
        GLane* lane = laneOf(runimage::gLink(position.mpRoad), mMotion.laneNumber());
        length = lane ? lane->length() : mMotion.roadLength();
    } else if (position.mpLaneConnector) {
        length = position.mpLaneConnector->length();
    } else {
        length = mMotion.roadLength();
    }
    return length - mMotion.distanceInRoad();
}

int VehicleDriving::subStepCount(const RoadAndSegmIndex& index) const
{
    const int accuracy = RunContext::accuracy();
    if (accuracy != 1 && accuracy != 2)
        return 1;
    if (!index.mpRoad || !index.mpRoad->isLink())
        return 5;
    const double perBatch = mMotion.speed() / accuracy;
    if (perBatch + RunContext::metresToPixels(20) > quickDistToEnd())
        return 5;
    if (mNeighbours.record().mpFront && perBatch + RunContext::metresToPixels(2) > mNeighbours.record().mDistFront)
        return 5;
    if (mAhead.lamp())
        return 5;
    return 1;
}

bool VehicleDriving::hasLaneObjectAt(const RoadAndSegmIndex& position) const
{
    // The vehicle's own driving state answers from the position it was given; another (none
    // today) is asked.
    if (mpGVehicle->driver() != this)
        return mpGVehicle->laneObj() != nullptr;
    return GVehicle::laneObjectAt(position, mMotion.laneNumber()) != nullptr;
}

bool VehicleDriving::nextPoint()
{
    const int accuracy = std::max(1, RunContext::accuracy());
    const int n = subStepCount(roadAndSegm());
    // A sub-step is 1/A/n seconds of simulated time whatever the acceleration multiple.
    mBounds.setSubStepLength(RunContext::byCpuTime() ? RunContext::lastStepMSecs() / 1000.0 / n : 1.0 / accuracy / n);
    bool result = true;
    for (int i = 0; i < n; ++i)
        if (!runSubStep(result))
            return result;
    return result;
}

VehicleDriving::Refresh VehicleDriving::refreshToRun()
{
    NeighbourPart::RefreshInput in;
    in.mayThin = RunContext::efficiency() != 1 && mLaneChange.state().tracingType() == AlongLane &&
                 !(mpGVehicle && mpGVehicle->v2xDynaInfo()) && !mBusStop.station();
    if (in.mayThin) {
        in.accuracy = std::max(1, RunContext::accuracy());
        in.metresPerPixel = RunContext::scale();
        in.speed = mMotion.speed();
        in.distanceInRoad = mMotion.distanceInRoad();
        in.toEnd = distToEnd(true) - (mpVehicle ? mpVehicle->mLength / 2 : 0);
        in.changingLanes = mLaneChange.state().targetLaneDiff() != 0;
        GVehicle* front = mNeighbours.record().mpFront;
        in.hasFront = front != nullptr;
        in.frontSpeed = front ? front->currSpeed() : 0;
    }
    return mNeighbours.refreshToRun(in);
}

// Called from runSubStep only (once per sub-step), where the compiler inlines it.
void VehicleDriving::calcRelation(RoadAndSegmIndex& index, Refresh refresh)
{
    if (refresh != Refresh::None)
        mAhead.findLamp({index, *this});
    if (refresh != Refresh::Full)
        return;
    // The reduced-speed area around the vehicle and, for a plug-in that asks, the slower one ahead.
    ILaneObject* laneObject = nullptr;
    if (mAhead.startAreaLook(index, mMotion.laneNumber(), laneObject)) {
        ObstaclesAhead::AreaInput in;
        in.laneObject = laneObject;
        in.distanceInRoad = mMotion.distanceInRoad();
        in.speed = mMotion.speed();
        in.laneMaxSpeed = mBounds.laneMaxSpeed();
        in.typeCode = mpVehicle ? mpVehicle->mVehicleType.vehicleTypeCode : 0;
        in.randomNumber = getRandomNumber();
        in.simuSeconds = long(RunContext::simuTimeMs()) / 1000;
        in.metresPerPixel = RunContext::scale();
        if (!mAhead.takeAreaAround(in) && RunContext::plugin() && mPlugin.simulator() &&
            mPlugin.simulator()->isCalcDistToReduceArea())
            mAhead.takeSlowerAreaAhead(in);
    }
    // Only a bus has stations; a bus past its last station on the link chooses its next road again.
    GBusLine* line = mpGVehicle ? mpGVehicle->busLine() : nullptr;
    if (!line)
        mBusStop.setStation(nullptr);
    else if (mBusStop.takeStationAhead(line, index.mpRoad, mMotion.distanceInRoad(), halfLength()))
        mRoute.chooseNextRoad(index, false, false);
    mNeighbours.searchFront(*this, true);
    mNeighbours.searchPastEnd(*this, index);
    mNeighbours.searchRear(*this);
    mNeighbours.searchSides(*this);
}

bool VehicleDriving::runSubStep(bool& result)
{
    IVehicle* self = vehicle();
    // The simulated time of this sub-step.
    mTimes.setStepMs(RunContext::simuTimeMs());
    // A vehicle found in an impossible state, or without a lane object, leaves the network.
    if (mbIsError) {
        stopVehicle();
        mbIsError = false;
        result = false;
        return false;
    }
    // The step works on a copy of the current road, taken under the position lock.
    RoadAndSegmIndex index = roadAndSegm();
    if (!mpGVehicle || !hasLaneObjectAt(index)) {
        stopVehicle();
        result = false;
        return false;
    }
    // The next road, when route following has not chosen it yet.
    if (!mRoute.nextRoad()) {
        try {
            mRoute.chooseNextRoad(index, false, false);
        } catch (...) {
            stopVehicle();
            result = false;
            return false;
        }
    }
    // The plug-in and then the model may take the rest of the batch over.
    if (isPluginHookDue(SimulatorHook::beforeNextPoint, mPlugin.steps().steps_beforeNextPoint)) {
        bool keepOn = true;
        mPlugin.simulator()->beforeNextPoint(self, keepOn);
        if (!keepOn) {
            result = true;
            return false;
        }
    }
    if (IModelSimu* model = modelSimu()) {
        bool keepOn = true;
        model->beforeNextPoint(self, keepOn);
        if (!keepOn) {
            result = true;
            return false;
        }
    }
    // Event zones, unless the cloud check serves the vehicle: at efficiency 1 every step,
    // above 1 in batches divisible by the accuracy.
    if (!mpGVehicle->isCloudChecked() &&
        (RunContext::efficiency() == 1 ||
         (RunContext::efficiency() > 1 && RunContext::batchNumber() % std::max(1, RunContext::accuracy()) == 0)) &&
        mpEventObjChecker)
        mpEventObjChecker->fileZoneCautions((long long)mTimes.stepMs(), mpGVehicle, mMotion.laneNumber());

    try {
        // Whether the vehicle in front is on another road; the vehicle on the virtual lane.
        GVehicle* front =
            mMotion.virtualLaneIndex() < 0 ? mNeighbours.record().mpFront : mNeighbours.virtualRecord().mpFront;
        mNeighbours.setFrontOnOtherRoad(!front || !front->driver() || front->driver()->getCurrRoad() != index.mpRoad);
        calcVehicleOnVirtualLane(index);

        // The surroundings: lamps, reduced-speed areas, bus stops, neighbours and the tracing type,
        // thinned above efficiency level 1.
        const Refresh refresh = refreshToRun();
        calcRelation(index, refresh);
        if (refresh == Refresh::Full) {
            if (mMotion.virtualLaneIndex() >= 0)
                calcTracingTypeOnVirtualLane(index);
            else
                calcTracingType(index);
        }

        // The speed of the sub-step (mMotion.previousSpeed() takes the old speed).
        if (mBusStop.station()) {
            if (mLaneChange.state().tracingType() != BusBayPath && mAhead.lamp())
                mSpeeds.atSignalLamp(index);
            else if (mBusStop.station()->laneNumber() - 1 == mMotion.laneNumber())
                mSpeeds.atBusStation(index);
            else
                mSpeeds.followNormally(index);
        } else if (mAhead.lamp()) {
            mSpeeds.atSignalLamp(index);
        } else {
            mSpeeds.followNormally(index);
        }

        // The distance of the sub-step: the mean of the speeds at its start and end.
        const double d = std::max(0.0, (mMotion.previousSpeed() + mMotion.speed()) * mBounds.subStepLength() * 0.5);
        mMotion.setStepDistance(d);
        bool parked = false;
        if (mMotion.previousSpeed() <= 0 && mMotion.acceleration() < 0) {
            // A standing vehicle that brakes does not move.
            mMotion.setSpeed(0);
            parked = judgeIfParking();
            result = true;
        } else {
            // A following vehicle moves: distances first, then along its trace, lane or lane
            // connector.
            if (mFollowingChoice.type() != HeldInPlace && d > 0) {
                mMotion.setDistanceInRoad(mMotion.distanceInRoad() + (d));
                mMotion.setDrivenDistance(mMotion.drivenDistance() + (d));
                if (mBusStop.lastVisit())
                    mBusStop.lastVisit()->mDrivDistance += d;
                const double length = mpVehicle ? mpVehicle->mLength : 0;
                if (mMotion.roadLength() - mMotion.distanceInRoad() < length && mRoute.nextRoad() && index.mpRoad &&
                    mRoute.nextRoad()->v3z() > index.mpRoad->v3z())
                    mMotion.setZ(mRoute.nextRoad()->v3z());
                try {
                    result = travel(d, 1);
                } catch (...) {
                    // the previous sub-step's result stands
                }
            }
            // A slow vehicle may be standing (a bus at its stop).
            parked = mMotion.speed() < RunContext::metresToPixels(2) ? judgeIfParking() : false;
            if (!result) {
                // The dwell of a bus found standing.
                if (parked)
                    serveBusStop();
                return true;
            }
        }
        // Heading on the road reached.
        RoadAndSegmIndex now = roadAndSegm();
        mHeading.take(now);
        // The model's and then the plug-in's correction of the heading.
        double angleValue = mMotion.angle();
        if (IModelSimu* model = modelSimu())
            if (model->reCalcAngle(self, angleValue))
                mMotion.setAngle(angleValue);
        if (isPluginHookDue(SimulatorHook::reCalcAngle, mPlugin.steps().steps_reCalcAngle))
            if (mPlugin.simulator()->reCalcAngle(self, angleValue))
                mMotion.setAngle(angleValue);
        // The sample of the speed-and-position history.
        mRecorder.recordStep(mTimes.stepMs());
        // The dwell of a bus found standing.
        if (parked)
            serveBusStop();
    } catch (...) {
        result = false;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Movement
// ---------------------------------------------------------------------------------------------

bool VehicleDriving::travel(double dist, int depth)
{
    // A move that keeps passing on to the next road ends after 100 of them; a negative distance
    // is none, and a vehicle without a lane object leaves the network.
    if (depth >= 101) {
        stopVehicle();
        return false;
    }
    if (dist < 0)
        dist = 0;
    RoadAndSegmIndex index = roadAndSegm();
    if (!mpGVehicle || !hasLaneObjectAt(index)) {
        stopVehicle();
        return false;
    }
    // A re-route asked for recomputes the speed and the next road; with a plug-in the speed is
    // recomputed every 20th batch (or every batch when it simulates by steps); the next road is
    // chosen when none is.
    try {
        if (mRoute.takeReRoute()) {
            mSpeeds.takeLaneSpeeds(index, true);
            mRoute.clearRouteTargetLanes();
            mRoute.chooseNextRoad(index, false, false);
        } else if (RunContext::plugin()) {
            if (RunContext::pluginCallsBySteps() ||
                (mPlugin.simulator() && mpGVehicle && mpGVehicle->currBatchNumber() % 20 == 0))
                mSpeeds.takeLaneSpeeds(index, true);
        }
        if (!mRoute.nextRoad())
            mRoute.chooseNextRoad(index, false, false);
    } catch (...) {
        stopVehicle();
        return false;
    }
    // A vehicle without a road leaves the network.
    if (!index.mpRoad) {
        stopVehicle();
        return false;
    }
    // A new trace is followed from its start.
    if (mLaneChange.state().traceToStart()) {
        mLaneChange.state().setTraceToStart(false);
        mLaneChange.state().setTraceSegment(0);
        mLaneChange.state().setDistanceInTrace(0);
    }
    // Along the trace first; what is left past its end goes on along the lane object.
    if (!mLaneChange.state().trace().points().isEmpty()) {
        double left = 0;
        const TraceEnd end = followTrace(index, dist, left);
        if (end != TraceEnd::OffEnd)
            return true;
        dist = left;
    }
    // Along the lane (not while a lane change still has its trace), or the lane connector.
    if (index.mpRoad->isLink()) {
        if (mLaneChange.state().tracingType() != AlongLane)
            return true;
        return travelOnLane(index, dist, depth);
    }
    return travelOnLaneConnector(index, dist, depth);
}

VehicleDriving::TraceEnd VehicleDriving::followTrace(RoadAndSegmIndex& index, double dist, double& left)
{
    IVehicle* self = vehicle();
    const QList<QPointF>& points = mLaneChange.state().trace().points();
    const QList<QVector3D>& points3D = mLaneChange.state().trace().points3D();
    const int m = points.size();
    int k = std::max(0, mLaneChange.state().traceSegment());
    double r = dist + mLaneChange.state().distanceInTrace();
    GLink* link = runimage::gLink(index.mpRoad);
    const double half = mpVehicle ? mpVehicle->mLength / 2 : 0;

    // The trace segment that holds the distance travelled: the vehicle is placed on it.
    while (k < m - 1) {
        const double segment = QLineF(points.at(k), points.at(k + 1)).length();
        if (segment >= r) {
            mLaneChange.state().setDistanceInTrace(r);
            const double t = segment > 0 ? r / segment : 0;
            placeOnSegment(*this, points.at(k), points.at(k + 1), t, index.mpRoad, points3D, k,
                           link ? link->mlCenterPoint3D : QList<QVector3D>(), index.mSegmIndex);
            const QPointF p(mMotion.x(), mMotion.y());
            mLaneChange.state().setTraceSegment(k);
            if (GLane* lane = laneOf(link, mMotion.laneNumber())) {
                QPointF foot;
                int segm = -1;
                gGeometryTools.getNearestProofFromPointToPoints(p, lane->centerPoints(), foot, segm, index.mSegmIndex);
                if (segm >= 0) {
                    setSegmentIndex(segm);
                    index.mSegmIndex = segm;
                    mLaneChange.state().trace().setVertPoint(foot);
                    // The step went along the diagonal trace; the distance in road is where the
                    // vehicle stands along the lane, so gaps and distances to the lane end agree
                    // with its position.
                    int at = segm;
                    mMotion.setDistanceInRoad(std::min(lane->distToFirstPoint(foot, at, true), mMotion.roadLength()));
                }
            }
            mHeading.take(index);
            if (isPluginHookDue(SimulatorHook::travelOnChangingTrace, mPlugin.steps().steps_travelOnChangingTrace))
                mPlugin.simulator()->travelOnChangingTrace(self);
            return TraceEnd::Inside;
        }
        r -= segment;
        ++k;
        const int kind = mLaneChange.state().trace().kind();
        if (kind > 0) {
            if (mBusStop.station()) {
                const double at = mBusStop.station()->distance();
                mBusStop.setInStationZone(mMotion.distanceInRoad() > at - half &&
                                          mMotion.distanceInRoad() < at + mBusStop.station()->length() - half);
            } else {
                mBusStop.setInStationZone(false);
            }
        }
        if (kind == Trace::LaneChange) {
            GLane* current = laneOf(link, mMotion.laneNumber());
            if (!mLaneChange.state().laneSwitchedOnTrace() && k >= m / 4) {
                mLaneChange.state().setLaneSwitchedOnTrace(true);
                if (mLaneChange.state().tracingType() == ToLeftLane ||
                    mLaneChange.state().tracingType() == ToRightLane) {
                    const int to = mLaneChange.state().tracingType() == ToLeftLane ? mMotion.laneNumber() + 1
                                                                                   : mMotion.laneNumber() - 1;
                    lanelists::markLaneChanged(current);
                    lanelists::markLaneChanged(laneOf(link, to));
                    mMotion.setLaneNumber(to);
                    GLane* now = laneOf(link, to);
                    mMotion.change([&](RoadAndSegmIndex& p) { p.mpLane = now; });
                    index.mpLane = now;
                    if (now && now->virtualLaneCount() > 0)
                        mMotion.setVirtualLaneIndex(-1);
                } else if (mLaneChange.state().tracingType() == ToLeftVirtualLane) {
                    mMotion.setVirtualLaneIndex(mMotion.virtualLaneIndex() < 0 ? mStrips.leftStrip()
                                                                               : mMotion.virtualLaneIndex() + 1);
                } else if (mLaneChange.state().tracingType() == ToRightVirtualLane) {
                    mMotion.setVirtualLaneIndex(mMotion.virtualLaneIndex() < 0 ? mStrips.rightStrip()
                                                                               : mMotion.virtualLaneIndex() - 1);
                }
            } else if (mLaneChange.state().laneSwitchedOnTrace()) {
                if (mLaneChange.state().tracingType() == ToLeftLane) {
                    lanelists::markLaneChanged(current);
                    lanelists::markLaneChanged(laneOf(link, mMotion.laneNumber() - 1));
                } else if (mLaneChange.state().tracingType() == ToRightLane) {
                    lanelists::markLaneChanged(current);
                    lanelists::markLaneChanged(laneOf(link, mMotion.laneNumber() + 1));
                }
            }
        }
    }

    // Off the end of the trace.
    mLaneChange.state().setDistanceInTrace(r);
    const double now = RunContext::simuTimeMs();
    if (mLaneChange.state().trace().kind() < 1 && mLaneChange.state().targetLaneDiff() == 0) {
        mLaneChange.state().noteChange(now, mLaneChange.state().tracingType() == ToLeftLane ? LaneChanger::Side::Left
                                            : mLaneChange.state().tracingType() == ToRightLane
                                                ? LaneChanger::Side::Right
                                                : LaneChanger::Side::Neither);
    }
    if (isPluginHookDue(SimulatorHook::leaveOffChangingTrace, mPlugin.steps().steps_leaveOffChangingTrace)) {
        double written = dist;
        mPlugin.simulator()->leaveOffChangingTrace(self, r, written);
    }
    const int kind = mLaneChange.state().trace().kind();
    if (kind == 3 || kind == 4)
        if (IModelSimu* model = modelSimu()) {
            double written = dist;
            if (!model->leaveOffChangingTrace(self, r, written))
                return TraceEnd::Held;
        }
    // Landing on the lane.
    GLane* lane = laneOf(link, mMotion.laneNumber());
    const int e = mLaneChange.state().trace().targetSegment();
    if (lane && m > 0) {
        const QList<QPointF>* centre = lane->centerPoints();
        if (centre && e >= 0 && e < centre->size())
            mMotion.setDistanceInSegment(QLineF(centre->at(e), points.last()).length());
        mMotion.setX(points.last().x());
        mMotion.setY(points.last().y());
        // Measured again where the vehicle lands (see the steps on the trace above), with the rest
        // of the step that the movement along the lane goes on with.
        QPointF foot;
        int segm = -1;
        if (centre)
            gGeometryTools.getNearestProofFromPointToPoints(points.last(), centre, foot, segm, std::max(e, 0));
        if (segm >= 0)
            mMotion.setDistanceInRoad(lane->distToFirstPoint(foot, segm, true) + std::max(r, 0.0));
    }
    mMotion.setSegment(e);
    mLaneChange.state().setLaneSwitchedOnTrace(false);
    initTrace();
    const int formerTracingType = mLaneChange.state().tracingType();
    mLaneChange.state().setTracingType(AlongLane);
    mLaneChange.state().setTargetLaneDiff(0);
    if (mBusStop.lastVisit())
        mBusStop.lastVisit()->mState = 1;
    mRoute.setNextRoad(nullptr);
    try {
        RoadAndSegmIndex copy = roadAndSegm();
        mRoute.chooseNextRoad(copy, false, false);
    } catch (...) {
    }
    if (!lane || lane->virtualLaneCount() <= 0) {
        mMotion.setVirtualLaneIndex(-1);
    } else if (formerTracingType == ToLeftLane || formerTracingType == ToRightLane) {
        const long code = mpVehicle ? mpVehicle->mVehicleType.vehicleTypeCode : 0;
        const int count = lane->virtualLaneCount();
        if (code == 5 || code == 6 || code == 7)
            mMotion.setVirtualLaneIndex(0);
        else
            mMotion.setVirtualLaneIndex(count > 2 ? count - 2 : count - 1);
    }
    {
        RoadAndSegmIndex copy = roadAndSegm();
        mSpeeds.takeLaneSpeeds(copy, true);
    }
    index = roadAndSegm();
    left = r;
    return TraceEnd::OffEnd;
}

bool VehicleDriving::travelOnLane(RoadAndSegmIndex& index, double dist, int depth)
{
    GLink* link = runimage::gLink(index.mpRoad);
    GLane* lane = laneOf(link, mMotion.laneNumber());
    if (!lane || !lane->centerPoints()) {
        stopVehicle();
        return false;
    }
    const QList<QPointF>& centre = *lane->centerPoints();
    const VirtualLane* virtualLane =
        mMotion.virtualLaneIndex() >= 0 ? lane->virtualLane(mMotion.virtualLaneIndex()) : nullptr;
    const QList<QPointF>& points = virtualLane && virtualLane->mlPoint.size() >= 2 ? virtualLane->mlPoint : centre;
    const int count = points.size();
    int i = std::max(0, index.mSegmIndex);
    double r = dist + mMotion.distanceInSegment();
    double g = 0;
    // A segment as long as the distance left passes the vehicle on to the next one.
    for (; i < count - 1; ++i) {
        g = lane->segmLength(i);
        if (g > r)
            break;
        r -= g;
    }
    if (i >= count - 1)
        return leaveLink(index, lane, r, depth);

    // Placed on the segment that holds the distance.
    mMotion.setDistanceInSegment(r);
    const double t = g > 0 ? r / g : 0;
    placeOnSegment(*this, points.at(i), points.at(i + 1), t, index.mpRoad, lane->centerPoint3Ds(), i,
                   link->mlCenterPoint3D, i);
    const QPointF p(mMotion.x(), mMotion.y());
    int segm = i;
    if (!mLaneChange.state().trace().points().isEmpty()) {
        mLaneChange.state().trace().clearPoints();
        const double fromStart = gGeometryTools.distToFirstPoint(p, centre);
        if (fromStart >= 0 && fromStart < mMotion.roadLength()) {
            mMotion.setDistanceInRoad(fromStart);
            int found = i;
            lane->distToFirstPoint(p, found, false);
            segm = found;
        }
    }
    mMotion.setSegment(segm);
    return true;
}

void VehicleDriving::applyCandidateLaneConnector(GLane* fromLane, GConnector*& nextConnector, ILaneConnector* candidate)
{
    GLaneConnector* proposed = candidate ? runimage::gLaneConnector(candidate) : nullptr;
    if (!proposed || !fromLane || !proposed->fromGLane() || proposed->fromGLane()->id() != fromLane->id())
        return;
    mMotion.setLaneConnector(proposed);
    GConnector* connector = proposed->gConnector();
    if (connector && (!nextConnector || connector->id() != nextConnector->id())) {
        nextConnector = connector;
        mRoute.setNextRoad(connector);
    }
    if (mRoute.routing() && connector && !mRoute.routing()->contain(connector)) {
        setRouting(nullptr);
        RoadAndSegmIndex copy = roadAndSegm();
        mRoute.chooseNextRoad(copy, false, false);
    }
}

bool VehicleDriving::leaveLink(RoadAndSegmIndex& index, GLane* lane, double left, int depth)
{
    IVehicle* self = vehicle();
    // The model may keep the vehicle on its link.
    if (IModelSimu* model = modelSimu()) {
        bool leave = true;
        if (model->beforeLeaveCurrRoad(self, leave) && !leave)
            return true;
    }
    // A restriction at the lane end the route cannot pass holds the vehicle there.
    const _LaneLimitChange* limit = RunContext::hasRestrictions(lane)
                                        ? lane->getLaneLimitChange(RunContext::pixelsToMetres(lane->length()) - 0.5)
                                        : nullptr;
    const bool isBus = mpGVehicle && mpGVehicle->busLine();
    if (limit && limit->direction != 0 && mRoute.routing() && mRoute.nextRoad() && !isBus) {
        bool matched = false;
        for (ILaneConnector* candidate : lane->toLaneConnectors()) {
            GLaneConnector* lc = runimage::gLaneConnector(candidate);
            if (!lc || !lc->gConnector() || !lc->toGLane())
                continue;
            const LCStruct* pair = mRoute.routing()->mhLCStruct.value(lc->gConnector()->id(), nullptr);
            if (pair && pair->laneID1 == lane->id() && pair->laneID2 == lc->toGLane()->id()) {
                matched = true;
                break;
            }
        }
        if (!matched) {
            mpGVehicle->setHold(true);
            return false;
        }
    }
    // The next road: drawn anew without a route.
    if (!mRoute.routing())
        mRoute.setNextRoad(nullptr);
    try {
        mRoute.chooseNextRoad(index, true, true);
    } catch (...) {
    }
    // The end of the network.
    GConnector* connector = runimage::gConnector(mRoute.nextRoad());
    if (!connector || connector->gLaneConnectors().isEmpty()) {
        if (RunContext::plugin() && mPlugin.simulator() && mPlugin.overrides(SimulatorHook::leaveForNextLaneObj))
            mPlugin.simulator()->leaveForNextLaneObj(self, lane, nullptr);
        stopVehicle();
        return false;
    }
    // Off the link's lists. The position lock is taken by the setters below, each for its own change, so that
    // the hooks in between may read the vehicle.
    lanelists::remove(mpGVehicle, false);
    // The lane connector from the vehicle's lane: the chosen one, else one drawn at random among
    // the connector's lane connectors from that lane.
    mRoute.chooseLaneConnector(index);
    GLaneConnector* chosen = roadAndSegm().mpLaneConnector;
    if (!mRoute.laneConnectorChosen() || !chosen || chosen->gConnector() != connector || chosen->fromGLane() != lane) {
        QList<GLaneConnector*> candidates;
        for (GLaneConnector* lc : connector->gLaneConnectors())
            if (lc && lc->fromGLane() && lc->fromGLane()->id() == lane->id())
                candidates.append(lc);
        chosen = nullptr;
        if (!candidates.isEmpty()) {
            const long r = getRandomNumber();
            chosen = candidates.at(int(((r % candidates.size()) + candidates.size()) % candidates.size()));
        }
        mMotion.setLaneConnector(chosen);
    }
    // The model, then the plug-in, may put another lane connector in its place.
    if (chosen) {
        if (IModelSimu* model = modelSimu())
            applyCandidateLaneConnector(lane, connector, model->candidateLaneConnector(self, chosen));
        chosen = roadAndSegm().mpLaneConnector;
        CustomerSimulator* plugin = RunContext::plugin() ? mPlugin.simulator() : nullptr; // taken at the start
        if (plugin && chosen)
            applyCandidateLaneConnector(lane, connector, plugin->candidateLaneConnector(self, chosen));
        chosen = roadAndSegm().mpLaneConnector;
    }
    // The plug-in hears of the change of lane object.
    if (RunContext::plugin() && mPlugin.simulator() && mPlugin.overrides(SimulatorHook::leaveForNextLaneObj))
        mPlugin.simulator()->leaveForNextLaneObj(self, lane, chosen);
    // Onto the connector.
    if (chosen && chosen->gConnector())
        connector = chosen->gConnector();
    mMotion.setRoadId(connector->id());
    mMotion.setRoadLength(connector->length());
    mMotion.setDistanceInRoad(left);
    mMotion.setDistanceInSegment(0);
    mLaneChange.state().setTraceToStart(false);
    mRoute.requestReRoute();
    mLaneChange.state().setTracingType(AlongLane);
    mLaneChange.state().setTargetLaneDiff(0);
    mMotion.change([&](RoadAndSegmIndex& p) {
        p.mpRoad = connector;
        p.mpLane = nullptr;
        p.mpLaneConnector = chosen;
        p.mSegmIndex = 0;
    });
    mRoute.setNextRoad(connector->toGLink());
    // Without a lane connector the vehicle leaves the network.
    if (!chosen) {
        stopVehicle();
        return false;
    }
    // The virtual lane connector continues the vehicle's virtual lane.
    VirtualLaneConnector* virtualLine = index.mpVirtualLaneConnector;
    const QList<VirtualLaneConnector*>& virtualLines = chosen->virtualLaneConnectors();
    if (virtualLines.isEmpty() || !virtualLines.contains(virtualLine)) {
        virtualLine = nullptr;
        if (!virtualLines.isEmpty() && mMotion.virtualLaneIndex() >= 0) {
            QList<VirtualLaneConnector*> candidates;
            for (VirtualLaneConnector* v : virtualLines)
                if (v && v->mFromIndex == mMotion.virtualLaneIndex())
                    candidates.append(v);
            if (candidates.size() == 1) {
                virtualLine = candidates.first();
            } else if (candidates.size() > 1) {
                RandomNumber* source = gRandomNumberManager.mpVehiDrivingRandom;
                long cursor = mpVehicle ? mpVehicle->mRandIndex : 0;
                const long r = source ? source->rand(cursor) : 0;
                if (mpVehicle)
                    mpVehicle->mRandIndex = cursor;
                virtualLine = candidates.at(int(r % candidates.size()));
            } else {
                virtualLine = virtualLines.first();
                mMotion.setVirtualLaneIndex(0);
            }
        }
    }
    mMotion.change([&](RoadAndSegmIndex& p) { p.mpVirtualLaneConnector = virtualLine; });
    // The path entered: the virtual lane connector's line (lists), else the lane connector's own
    // (vectors); one body for both.
    const auto enter = [&](const auto& points, const auto& segments) {
        QPointF point;
        int j = -1;
        if (!points.isEmpty() &&
            gGeometryTools.getPointAndIndexByPointAndDist(points.first(), left, points, point, j)) {
            mMotion.setX(point.x());
            mMotion.setY(point.y());
            mMotion.setSegment(j);
            mMotion.setDistanceInSegment(left - segmentStart(segments, points, j));
            lanelists::put(mpGVehicle, connector);
            return true;
        }
        // Past the whole lane connector: from its end the movement goes on into the next link.
        if (!points.isEmpty()) {
            mMotion.setX(points.last().x());
            mMotion.setY(points.last().y());
        }
        mMotion.setDistanceInRoad(0);
        mMotion.setDistanceInSegment(0);
        lanelists::put(mpGVehicle, connector);
        return travel(left, depth + 1);
    };
    if (virtualLine && virtualLine->mlPoint.size() >= 2)
        return enter(virtualLine->mlPoint, virtualLine->mlSegmData);
    return enter(chosen->centerPoints(), chosen->segmData());
}

bool VehicleDriving::travelOnLaneConnector(RoadAndSegmIndex& index, double dist, int depth)
{
    GLaneConnector* lc = index.mpLaneConnector;
    if (!lc) {
        stopVehicle();
        return false;
    }
    // Without one in the position the search finds the virtual lane connector, which the position
    // then keeps (a new draw among several each step would jump between paths). Without a virtual
    // lane connector the lane connector's own segments are walked, so that a vehicle never passes
    // a connector in no distance.
    if (!index.mpVirtualLaneConnector) {
        if (VirtualLaneConnector* found = virtualLaneConnector(index)) {
            index.mpVirtualLaneConnector = found;
            mMotion.change([&](RoadAndSegmIndex& p) { p.mpVirtualLaneConnector = found; });
        }
    }
    const VirtualLaneConnector* virtualLine =
        index.mpVirtualLaneConnector && index.mpVirtualLaneConnector->mlPoint.size() >= 2 ? index.mpVirtualLaneConnector
                                                                                          : nullptr;
    // The virtual line's points are a list, the lane connector's a vector: one body for both.
    const auto walk = [&](const auto& points) {
        const int count = points.size();
        int i = std::max(0, index.mSegmIndex);
        double r = dist + mMotion.distanceInSegment();
        double g = 0;
        // Here a segment as long as the distance left keeps the vehicle at its end.
        for (; i < count - 1; ++i) {
            g = virtualLine ? QLineF(points.at(i), points.at(i + 1)).length() : lc->segmLength(i);
            if (g >= r)
                break;
            r -= g;
        }
        if (i >= count - 1)
            return enterLink(index, r, depth);
        // Still on the lane connector: the position on the segment reached.
        mMotion.setSegment(i);
        mMotion.setDistanceInSegment(r);
        const double t = g > 0 ? r / g : 0;
        placeOnSegment(*this, points.at(i), points.at(i + 1), t, index.mpRoad, lc->centerLine3D(), i,
                       QVector<QVector3D>(), i);
        return true;
    };
    return virtualLine ? walk(virtualLine->mlPoint) : walk(lc->centerPoints());
}

bool VehicleDriving::enterLink(RoadAndSegmIndex& index, double left, int depth)
{
    IVehicle* self = vehicle();
    GLaneConnector* lc = index.mpLaneConnector;
    GConnector* connector = runimage::gConnector(index.mpRoad);
    GLink* link = connector ? connector->toGLink() : nullptr;
    GLane* toLane = lc ? lc->toGLane() : nullptr;
    if (!link || !toLane) {
        stopVehicle();
        return false;
    }
    try {
        // The vehicle leaves the connector's registry, takes the to-lane's number and starts its lane-change
        // state afresh.
        lanelists::remove(mpGVehicle, false);
        const VirtualLaneConnector* virtualLine =
            index.mpVirtualLaneConnector ? index.mpVirtualLaneConnector : virtualLaneConnector(index);
        mMotion.setLaneNumber(toLane->number());
        mLaneChange.state().clearTargetLanes();
        mMotion.setDistanceInSegment(0);
        mLaneChange.state().setTraceSegment(0);
        mLaneChange.state().setTraceToStart(false);
        mRoute.requestReRoute();
        mRoute.setLaneConnectorChosen(false);
        mLaneChange.state().setTracingType(AlongLane);
        setFollowingType(Following, 0, nullptr);
        mLaneChange.state().setTargetLaneDiff(0);
        mMotion.setDistanceInRoad(left < 0 ? 0.001 : left);
        mMotion.setRoadId(link->id());
        mMotion.setRoadLength(link->length());
        mMotion.change([&](RoadAndSegmIndex& p) {
            p.mpRoad = link;
            p.mpLane = toLane;
            p.mpLaneConnector = nullptr;
            p.mpVirtualLaneConnector = nullptr;
            p.mSegmIndex = 0;
        });
        mRoute.setNextRoad(nullptr);
        // The plug-in and the model are told that the vehicle leaves for the next lane object.
        if (IModelSimu* model = modelSimu())
            model->leaveForNextLaneObj(self, lc, toLane);
        if (RunContext::plugin() && mPlugin.simulator() && mPlugin.overrides(SimulatorHook::leaveForNextLaneObj))
            mPlugin.simulator()->leaveForNextLaneObj(self, lc, toLane);
        // On the link: its virtual lane, then the point and segment at the distance left over.
        mMotion.setVirtualLaneIndex(virtualLine ? virtualLine->mToIndex : -1);
        const VirtualLane* virtualLane =
            mMotion.virtualLaneIndex() >= 0 ? toLane->virtualLane(mMotion.virtualLaneIndex()) : nullptr;
        const QList<QPointF>* centre = toLane->centerPoints();
        const QList<QPointF> empty;
        const QList<QPointF>& points =
            virtualLane && virtualLane->mlPoint.size() >= 2 ? virtualLane->mlPoint : (centre ? *centre : empty);
        const QList<SegmData>& segments =
            virtualLane && virtualLane->mlPoint.size() >= 2 ? virtualLane->mlSegmData : toLane->segmData();
        QPointF point;
        int j = -1;
        const bool found = !points.isEmpty() && left >= 0 &&
                           gGeometryTools.getPointAndIndexByPointAndDist(points.first(), left, points, point, j);
        if (found) {
            mMotion.setX(point.x());
            mMotion.setY(point.y());
            mMotion.setSegment(j);
            mMotion.setDistanceInSegment(left - segmentStart(segments, points, j));
        } else if (!points.isEmpty()) {
            mMotion.setX(points.first().x());
            mMotion.setY(points.first().y());
            mMotion.setDistanceInSegment(0);
        }
        // In a distributed run another node may take the vehicle over.
        if (gpKovaCluster)
            if (std::shared_ptr<IDistributedManager> manager = gpKovaCluster->distributedManager())
                if (std::shared_ptr<IConjDsWithKova> conj = manager->isStarted() ? manager->getConj() : nullptr)
                    if (conj->handleVehiOutSection(self, link->id())) {
                        stopVehicle();
                        return false;
                    }
        // Registered on the link it entered.
        lanelists::put(mpGVehicle, link);
        if (found)
            return true;
    } catch (...) {
        stopVehicle();
        return false;
    }
    return travel(left, depth + 1);
}

VirtualLaneConnector* VehicleDriving::virtualLaneConnector(RoadAndSegmIndex& index)
{
    // Only a vehicle on a strip of a lane connector has a strip path there.
    if (mMotion.virtualLaneIndex() < 0 || !index.mpRoad || index.mpRoad->isLink() || !index.mpLaneConnector)
        return nullptr;
    // The lane connector's strips that leave the vehicle's strip.
    const QList<VirtualLaneConnector*>& all = index.mpLaneConnector->virtualLaneConnectors();
    QList<VirtualLaneConnector*> candidates;
    for (VirtualLaneConnector* v : all)
        if (v && v->mFromIndex == mMotion.virtualLaneIndex())
            candidates.append(v);
    // One such strip is taken; of several, one is drawn with the vehicle's random numbers.
    if (candidates.size() == 1)
        return candidates.first();
    if (candidates.size() > 1) {
        RandomNumber* source = gRandomNumberManager.mpVehiDrivingRandom;
        long cursor = mpVehicle ? mpVehicle->mRandIndex : 0;
        const long r = source ? source->rand(cursor) : 0;
        if (mpVehicle)
            mpVehicle->mRandIndex = cursor;
        const int n = int(candidates.size());
        return candidates.at(int((r % n + n) % n));
    }
    // No strip leaves the vehicle's: the first strip of the lane connector, or none.
    if (all.isEmpty()) {
        mMotion.setVirtualLaneIndex(-1);
        return nullptr;
    }
    mMotion.setVirtualLaneIndex(0);
    return all.first();
}

// ---------------------------------------------------------------------------------------------
// A bus's stop
// ---------------------------------------------------------------------------------------------

busstops::BusAtStop VehicleDriving::busAtStop()
{
    busstops::BusAtStop bus;
    bus.line = mpGVehicle ? mpGVehicle->busLine() : nullptr;
    bus.laneNumber = mMotion.laneNumber();
    bus.centreInRoad = mMotion.distanceInRoad();
    bus.length = mpVehicle ? mpVehicle->mLength : 0;
    bus.nowMs = RunContext::simuTimeMs();
    bus.self = vehicle();
    bus.plugin = RunContext::plugin() ? mPlugin.simulator() : nullptr;
    bus.bus = mpGVehicle;
    bus.onBoard = mpGVehicle ? &mpGVehicle->passengers() : nullptr;
    return bus;
}

busstops::BusOnLane VehicleDriving::busOnLane() const
{
    return busstops::BusOnLane{mpVehicle ? mpVehicle->mLength : 0, mMotion.distanceInRoad(), &gGeometryTools};
}

void VehicleDriving::serveBusStop()
{
    // Nothing to serve for a vehicle without a station ahead or a visit (every vehicle but a bus).
    if (!mBusStop.station() || !mBusStop.lastVisit())
        return;
    const busstops::BusAtStop bus = busAtStop();
    busstops::BusStopProcedure::Departure departure;
    if (mBusStop.serveStop(bus, departure) != busstops::BusStopProcedure::StopStep::Departing)
        return;
    mRecorder.moveStandstillsTo(mBusStop.lastVisit()->mlParking, true); // less the stop at the station itself
    mRecorder.releaseHistory();
    mBusStop.leaveStop(bus, departure);
    RoadAndSegmIndex index = roadAndSegm();
    mRoute.chooseNextRoad(index, false, false);
}

namespace {
bool bayPathsIn3D()
{
    return (RunContext::plugin() && RunContext::pluginVectors3D()) || RunContext::viewVectors3D();
}
} // namespace

void VehicleDriving::layBayPath(const busstops::BayPath& path)
{
    if (!path.points.isEmpty())
        mLaneChange.state().startPath(path.kind, path.points, path.bayIndex, path.exitSegment, path.tracingType,
                                      path.level, path.height);
}

void VehicleDriving::toBusStation(GBusStation* station)
{
    layBayPath(busstops::BusStopProcedure::bayPathInto(station, busOnLane(), bayPathsIn3D()));
}

void VehicleDriving::outBusStation(GBusStation* station)
{
    layBayPath(busstops::BusStopProcedure::bayPathOut(station, busOnLane(), bayPathsIn3D()));
}

namespace {

// Tells the plug-in that a standstill began (no gate).
void tellStandstillBegan(VehicleDriving& d)
{
    if (RunContext::plugin() && d.plugin().simulator())
        d.plugin().simulator()->beforeParking(d.vehicle());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Standstills (VehicleRecorder's judgement, the plug-in told of a new one)
// ---------------------------------------------------------------------------------------------

bool VehicleDriving::judgeIfParking()
{
    const VehicleRecorder::Standstill judged =
        mRecorder.judgeStandstill(RunContext::scale(), steppedonthisthread::isStepping(this));
    if (judged == VehicleRecorder::Standstill::Began)
        tellStandstillBegan(*this);
    return judged != VehicleRecorder::Standstill::Moving;
}

bool VehicleDriving::judgeIfParkingNewly()
{
    if (!mRecorder.judgeNewStandstill(RunContext::scale(), steppedonthisthread::isStepping(this)))
        return false;
    tellStandstillBegan(*this);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The caution reactions' view of the vehicle
// ---------------------------------------------------------------------------------------------

cautions::CautionReactions VehicleDriving::cautions() const
{
    return cautions::CautionReactions(mpGVehicle ? mpGVehicle->v2xDynaInfo() : nullptr);
}

cautions::CautionReactions::Vehicle VehicleDriving::cautionVehicle()
{
    return mOnLink.cautionVehicle();
}

cautions::CautionReactions::Vehicle VehicleDriving::cautionAsks()
{
    cautions::CautionReactions::Vehicle v;
    v.alongLane = [](void* self) { return static_cast<VehicleDriving*>(self)->distToStartPoint(false, true, Default); };
    v.busStation = [](void* self) {
        VehicleDriving* d = static_cast<VehicleDriving*>(self);
        return d->gvehicle()->busLine() ? d->busStop().station() : nullptr;
    };
    v.context = this;
    return v;
}
