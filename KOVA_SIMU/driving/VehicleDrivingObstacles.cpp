// What lies ahead of a vehicle on its lane: the distances along its lane object, the signal
// lamp to stop at, the reduce-speed area, the bus station of a bus and the decision point. Runs in the worker thread
// that drives the vehicle.
#include <QColor>
#include <QLineF>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>

#include "CustomerSimulator.h"
#include "DrivingShorthands.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GRouting.h"
#include "GSignalLamp.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "ILaneObject.h"
#include "KovaGlobals.h"
#include "KovaSimuGlobals.h"
#include "NetUnits.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RunContext.h"
#include "RunImage.h"
#include "RunImageItems.h"
#include "SignalLamp.h"
#include "SpeedRules.h"
#include "SteppedOnThisThread.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VirtualLane.h"

namespace vdo {
using drivingshorthands::m2p;

// The lane object of a position: the lane at the lane number on a link, the lane connector on
// a connector; null when there is none.
// The lane object at the position; on a link its lane also as the scene item (null otherwise), whose
// distances along the centre line are then asked without the interface's virtual call.
ILaneObject* laneObjectOf(const RoadAndSegmIndex& position, int laneNumber, GLane** lane = nullptr)
{
    if (!position.mpRoad)
        return nullptr;
    if (!position.mpRoad->isLink())
        return position.mpLaneConnector;
    GLane* found = drivingshorthands::laneOfLink(position.mpRoad->castToLink(), laneNumber);
    if (lane)
        *lane = found;
    return found;
}

double halfLength(Vehicle* record)
{
    return record ? record->mLength / 2 : 0;
}
} // namespace vdo

// ---------------------------------------------------------------------------------------------
// Distances along the lane object
// ---------------------------------------------------------------------------------------------

ILaneObject* VehicleDriving::laneObjectOrStop(RoadAndSegmIndex& position)
{
    position = roadAndSegm();
    ILaneObject* laneObject = vdo::laneObjectOf(position, mMotion.laneNumber());
    if (!laneObject)
        stopVehicle();
    return laneObject;
}

inline const VehicleDriving::AlongLaneObject* VehicleDriving::keptAlongLaneObject(bool bOnCentLine) const
{
    const AlongLaneObject& kept = mAlongLaneObject;
    if (kept.object && kept.positionWrites == mMotion.ownWrites() && kept.laneNumber == mMotion.laneNumber() &&
        kept.onCentreLine == bOnCentLine && kept.x == mMotion.x() && kept.y == mMotion.y() && kept.batch == RunContext::batchNumber())
        return &kept;
    return nullptr;
}

ILaneObject* VehicleDriving::alongLaneObject(bool bOnCentLine, double& along)
{
    if (!steppedonthisthread::isStepping(this))
        return measureAlongLaneObject(mMotion.road(), false, bOnCentLine, along);
    // The stepping thread: the answer kept since the vehicle last moved, without the measuring
    // path's frame (a step asks about ten times, nine of them between the same two moves).
    if (const AlongLaneObject* kept = keptAlongLaneObject(bOnCentLine)) {
        along = kept->along;
        return kept->object;
    }
    return measureAlongLaneObject(mMotion.own(), true, bOnCentLine, along);
}

ILaneObject* VehicleDriving::alongLaneObject(bool bOnCentLine, double& along, double& length)
{
    if (steppedonthisthread::isStepping(this)) {
        const AlongLaneObject* kept = keptAlongLaneObject(bOnCentLine);
        if (!kept && measureAlongLaneObject(mMotion.own(), true, bOnCentLine, along))
            kept = &mAlongLaneObject; // the answer just measured
        if (!kept)
            return nullptr;
        along = kept->along;
        length = kept->length;
        return kept->object;
    }
    ILaneObject* laneObject = measureAlongLaneObject(mMotion.road(), false, bOnCentLine, along);
    if (laneObject)
        length = laneObject->length(Default);
    return laneObject;
}

ILaneObject* VehicleDriving::measureAlongLaneObject(const RoadAndSegmIndex& position, bool stepping, bool bOnCentLine,
                                                    double& along)
{
    const int laneNumber = mMotion.laneNumber();
    const double x = mMotion.x(), y = mMotion.y();
    const long batch = RunContext::batchNumber();
    GLane* lane = nullptr;
    ILaneObject* laneObject = vdo::laneObjectOf(position, laneNumber, &lane);
    if (!laneObject) {
        stopVehicle();
        return nullptr;
    }
    // On a lane what its distToStartPointWithSegmIndex answers: the step from a copy of the index.
    int segment = position.mSegmIndex;
    along = lane ? lane->distToFirstPoint(QPointF(x, y), segment, bOnCentLine, Default)
                 : laneObject->distToStartPointWithSegmIndex(QPointF(x, y), position.mSegmIndex, bOnCentLine, Default);
    // The stepping thread measures at its own position as it stands (no write since it read it).
    if (stepping) {
        AlongLaneObject& kept = mAlongLaneObject;
        kept.object = laneObject;
        kept.positionWrites = mMotion.ownWrites();
        kept.laneNumber = laneNumber;
        kept.onCentreLine = bOnCentLine;
        kept.x = x;
        kept.y = y;
        kept.batch = batch;
        kept.along = along;
        kept.length = laneObject->length(Default);
    }
    return laneObject;
}

double VehicleDriving::distToStartPoint(bool fromVehiHead, bool bOnCentLine, UnitOfMeasure unit)
{
    double d = 0;
    if (!alongLaneObject(bOnCentLine, d))
        return 0;
    if (fromVehiHead)
        d -= vdo::halfLength(mpVehicle);
    return unit == Metric ? RunContext::pixelsToMetres(d) : d;
}

double VehicleDriving::distToEndpoint(bool fromVehiHead, bool bOnCentLine, UnitOfMeasure unit)
{
    double along = 0, length = 0;
    if (!alongLaneObject(bOnCentLine, along, length))
        return 0;
    double d = length - along;
    if (fromVehiHead)
        d -= vdo::halfLength(mpVehicle);
    return unit == Metric ? RunContext::pixelsToMetres(d) : d;
}

double VehicleDriving::distToEnd(bool bExact)
{
    if (mMotion.virtualLaneIndex() >= 0 || bExact)
        return distToEndOnReferenceLine(bExact);
    // Asked several times a step between two moves: the stepping thread's kept answer first.
    if (steppedonthisthread::isStepping(this))
        if (const AlongLaneObject* kept = keptAlongLaneObject(true))
            return kept->length - kept->along;
    double along = 0, length = 0;
    return alongLaneObject(true, along, length) ? length - along : 0;
}

double VehicleDriving::distToEndOnReferenceLine(bool bExact)
{
    RoadAndSegmIndex position;
    ILaneObject* laneObject = laneObjectOrStop(position);
    if (!laneObject)
        return 0;

    if (position.mpRoad->isLink()) {
        GLane* lane = drivingshorthands::laneOfLink(position.mpRoad->castToLink(), mMotion.laneNumber());
        if (!lane)
            return mMotion.roadLength() - mMotion.distanceInRoad();
        // On a virtual lane the virtual lane is the reference line.
        const VirtualLane* strip =
            mMotion.virtualLaneIndex() >= 0 ? lane->virtualLane(mMotion.virtualLaneIndex()) : nullptr;
        if (strip && strip->mlPoint.size() < 2)
            strip = nullptr;
        const double length = strip ? strip->mLength : lane->length(Default);
        if (!bExact)
            return length - mMotion.distanceInRoad();
        QPointF point(mMotion.x(), mMotion.y());
        int segment = position.mSegmIndex;
        if (mLaneChange.state().tracingType() != AlongLane) {
            QPointF foot;
            int footIndex = -1;
            if (strip)
                mGeometryTools.getNearestProofFromPointToPoints(point, strip->mlPoint, foot, footIndex, segment);
            else
                mGeometryTools.getNearestProofFromPointToPoints(point, lane->centerPoints(), foot, footIndex, segment);
            if (footIndex >= 0)
                point = foot;
        }
        const double g =
            strip ? strip->distToLastPoint(point, segment, true) : lane->distToLastPoint(point, segment, true);
        if (g >= 0 && g < length) {
            mMotion.setDistanceInRoad(length - g);
            return g;
        }
        return length - mMotion.distanceInRoad();
    }
    GLaneConnector* lc = position.mpLaneConnector;
    if (!lc)
        return 0;
    // The virtual lane connector of the position is the reference line when there is one. The
    // search for one is left to the movement, which keeps what it finds: other vehicles ask this
    // distance too, and the search may change the vehicle's strip and draw from its random stream.
    const VirtualLaneConnector* path = position.mpVirtualLaneConnector;
    if (path && path->mlPoint.size() < 2)
        path = nullptr;
    const double length = path ? path->mLength : lc->length(Default);
    if (!bExact)
        return length - mMotion.distanceInRoad();
    int segment = position.mSegmIndex;
    const double g = path ? path->distToLastPoint(QPointF(mMotion.x(), mMotion.y()), segment, true)
                          : length - lc->distToStartPointWithSegmIndex(QPointF(mMotion.x(), mMotion.y()), segment, true, Default);
    if (g >= 0 && g < length) {
        mMotion.setDistanceInRoad(length - g);
        return g;
    }
    return length - mMotion.distanceInRoad();
}

// ---------------------------------------------------------------------------------------------
// Signal lamps
// ---------------------------------------------------------------------------------------------

double VehicleDriving::distToGSL(GSignalLamp* lamp, RoadAndSegmIndex& index, bool fromVehiHead)
{
    ILaneObject* lampObject = lamp ? lamp->laneObject() : nullptr;
    if (!lampObject || !index.mpRoad)
        return vdo::m2p(1000);
    const double e = distToEndpoint(false, fromVehiHead, Default);
    const double d = lamp->distToEnd();
    const double half = vdo::halfLength(mpVehicle);
    const bool lampOnLane = lampObject->isLane();
    if (index.mpRoad->isLink())
        return lampOnLane ? e - d - half : lampObject->length(Default) - d + e - half;
    if (lampOnLane)
        return e + (lampObject->length(Default) - d) - half;
    // On a virtual lane connector the lamp's foot on it is measured.
    if (const VirtualLaneConnector* path = index.mpVirtualLaneConnector) {
        const SignalLamp* record = lamp->signalLamp();
        QPointF foot;
        int footIndex = -1;
        if (record)
            mGeometryTools.getNearestProofFromPointToPoints(QPointF(record->x, record->y), path->mlPoint, foot,
                                                            footIndex, index.mSegmIndex);
        if (footIndex < 0)
            return vdo::m2p(1000);
        int ownIndex = index.mSegmIndex;
        return path->distToFirstPoint(foot, footIndex, true) -
               path->distToFirstPoint(QPointF(mMotion.x(), mMotion.y()), ownIndex, true) - half;
    }
    return e - d - half;
}

void VehicleDriving::calcuSignalLamp(RoadAndSegmIndex& index)
{
    if (!index.mpRoad)
        return;
    mAhead.setLamp(nullptr);
    mAhead.setDistanceToLamp(vdo::m2p(10000));
    // The lamps of the run's snapshot, without a list made per vehicle and step.
    QVarLengthArray<GSignalLamp*, 8> candidates;
    QVector<GSignalLamp*> asked;
    auto addLampsOf = [&candidates, &asked](ILaneObject* object) {
        const QVector<GSignalLamp*>& lamps = runimage::lampsOn(object, asked);
        candidates.append(lamps.constData(), lamps.size());
    };
    if (runimage::hasNetwork()) {
        if (index.mpRoad->isLink()) {
            GLink* link = castRoadToGLink(index.mpRoad);
            if (!link || mMotion.laneNumber() < 0 || mMotion.laneNumber() >= link->mlGLane.size())
                return;
            addLampsOf(link->mlGLane.at(mMotion.laneNumber()));
            if (index.mpLaneConnector)
                addLampsOf(index.mpLaneConnector);
        } else if (index.mpLaneConnector) {
            addLampsOf(index.mpLaneConnector);
            if (GLane* toLane = index.mpLaneConnector->toGLane())
                addLampsOf(toLane);
        }
    }
    // Farthest from its lane object's end first, lamps at the same distance in list order (a
    // stable insertion sort: the lists hold a lamp or two, and no buffer is allocated).
    for (int i = 1; i < candidates.size(); ++i) {
        GSignalLamp* lamp = candidates[i];
        int j = i;
        for (; j > 0 && lamp->distToEnd() > candidates[j - 1]->distToEnd(); --j)
            candidates[j] = candidates[j - 1];
        candidates[j] = lamp;
    }
    GSignalLamp* chosen = nullptr;
    double chosenDist = 0;
    for (GSignalLamp* lamp : candidates) {
        const double d = distToGSL(lamp, index, true);
        if (!(d > 0.0001 && d < vdo::m2p(30)) || lamp->shade() == GSignalLamp::Shade::Gray) // out of service
            continue;
        if (!chosen || d < chosenDist) {
            chosen = lamp;
            chosenDist = d;
        }
    }
    if (chosen && RunContext::plugin() &&
        QLineF(QPointF(mMotion.x(), mMotion.y()), chosen->scenePos()).length() - vdo::halfLength(mpVehicle) > vdo::m2p(30))
        chosen = nullptr;
    if (chosen) {
        mAhead.setLamp(chosen);
        mAhead.setDistanceToLamp(chosenDist);
    } else {
        mAhead.setLamp(nullptr);
        mAhead.setLampColorCode(0);
        mAhead.setDistanceToLamp(vdo::m2p(1000));
    }
}

// ---------------------------------------------------------------------------------------------
// Reduce-speed areas
// ---------------------------------------------------------------------------------------------

void VehicleDriving::calcIfOnReduceArea(RoadAndSegmIndex& index)
{
    mAhead.setReduceArea(nullptr);
    mAhead.setReduceAreaDistance(vdo::m2p(1000));
    // Runs in every full refresh: a network without areas costs nothing, and the lane is taken
    // from the link's own list rather than a copied one.
    if (!index.mpRoad || !runimage::hasNetwork() || runimage::reduceSpeedAreas().isEmpty())
        return;
    ObstaclesAhead::AreaInput in;
    if (index.mpRoad->isLink()) {
        GLink* link = castRoadToGLink(index.mpRoad);
        if (!link || mMotion.laneNumber() < 0 || mMotion.laneNumber() >= link->mlGLane.size())
            return;
        in.laneObject = link->mlGLane.at(mMotion.laneNumber());
    } else if (index.mpLaneConnector) {
        in.laneObject = index.mpLaneConnector;
    }
    in.distanceInRoad = mMotion.distanceInRoad();
    in.speed = mMotion.speed();
    in.laneMaxSpeed = mBounds.laneMaxSpeed();
    in.typeCode = mpVehicle ? mpVehicle->mVehicleType.vehicleTypeCode : 0;
    in.randomNumber = getRandomNumber();
    in.simuSeconds = long(RunContext::simuTimeMs()) / 1000;
    in.metresPerPixel = RunContext::scale();
    if (mAhead.takeAreaAround(in))
        return;
    // Ahead of the vehicle, only for a plug-in that asks for it.
    if (RunContext::plugin() && mPlugin.simulator() && mPlugin.simulator()->isCalcDistToReduceArea())
        mAhead.takeSlowerAreaAhead(in);
}

// ---------------------------------------------------------------------------------------------
// Bus stations and decision points
// ---------------------------------------------------------------------------------------------

void VehicleDriving::calcIsEnteringBusStation(RoadAndSegmIndex& index)
{
    // Only a bus has stations (every vehicle asks, every full refresh).
    GBusLine* line = mpGVehicle ? mpGVehicle->busLine() : nullptr;
    if (!line) {
        mBusStop.setStation(nullptr);
        return;
    }
    // A bus past its last station on the link chooses its next road again.
    if (mBusStop.takeStationAhead(line, index.mpRoad, mMotion.distanceInRoad(), vdo::halfLength(mpVehicle)))
        mRoute.chooseNextRoad(index, false, false);
}

double VehicleDriving::distToGBusStation()
{
    if (!mBusStop.station())
        return -1;
    return mBusStop.station()->distance() - mMotion.distanceInRoad() - vdo::halfLength(mpVehicle);
}

double VehicleDriving::distToGDCP(RoadAndSegmIndex& index)
{
    return distToGDCP(index, nullptr);
}

double VehicleDriving::distToGDCP(RoadAndSegmIndex& index, const double* toEnd)
{
    GLink* link = runimage::gLink(index.mpRoad);
    if (!link)
        return -1;
    // The link's road in the run's image: the one of the section gLink just answered for.
    const runimage::Road* road = runimage::roadOfSection(index.mpRoad);
    if (!road || road->link != link)
        road = runimage::roadOf(link);
    GDecisionPoint* point = nullptr;
    if (mRoute.routing()) {
        point = mRoute.routing()->decisionPoint();
    } else if (road) {
        point = road->decisionPoint;
    } else {
        for (GDecisionPoint* candidate : runimage::decisionPoints())
            if (candidate && candidate->link() == link) {
                point = candidate;
                break;
            }
    }
    if (!point || point->link() != link)
        return -1;
    // The run's image keeps what distance() answers for the points on its links.
    const double* kept = road ? road->fromStartOf(point) : nullptr;
    const double fromStart = kept ? *kept : point->distance();
    const double length = link->length();
    if (fromStart < 0 || length - fromStart <= 0)
        return -1;
    return (toEnd ? *toEnd : distToEnd(false)) - (length - fromStart);
}

void VehicleDriving::calcRelation(RoadAndSegmIndex& index)
{
    calcuSignalLamp(index);
    calcIfOnReduceArea(index);
    calcIsEnteringBusStation(index);
    calcVehicleFront(true);
    calcVehicleExportFront(index);
    calcVehicleRear();
    calcVehicleOther();
}
