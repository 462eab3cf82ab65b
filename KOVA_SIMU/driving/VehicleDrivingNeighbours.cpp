// The neighbour record as the driving logic reads it (the copies that count a neighbour not yet
// started as none), and when the leaders beyond the own lane object are looked for: the export
// front on a connector, a leader on a sibling lane connector, the leader of a vehicle not yet
// started. The searches themselves, and that of the six vehicles around the vehicle, are the
// neighbour part's (NeighbourPart.cpp).
#include <QLineF>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <shared_mutex>

#include "CustomerSimulator.h"
#include "DrivingShorthands.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "IConnector.h"
#include "ISection.h"
#include "KovaGlobals.h"
#include "KovaSimuGlobals.h"
#include "LaneLists.h"
#include "MergingAndCrossing.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "OtherVehicle.h"
#include "RunContext.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

namespace vdn {
using drivingshorthands::m2p;
using drivingshorthands::speedOf;
} // namespace vdn

namespace vdn {
// What a slot of the record stands for when it is handed out.
enum class Slot { Leader, Follower, Side };
// One slot of the neighbour record as it is handed out: the neighbour's present speed (without a
// neighbour the slot keeps its own); a neighbour not yet started counts as none 1000 m away, a
// leader then at 150 m/s and a follower at rest, while a side slot keeps the speed just taken.
// Inlined: six calls a copy on the per-step path.
template <typename Vehicle, typename Value>
inline __attribute__((always_inline)) void settle(Vehicle& vehicle, Value& gap, Value& speed, Slot slot)
{
    if (!vehicle)
        return;
    speed = speedOf(vehicle);
    if (vehicle->isStarted())
        return;
    vehicle = nullptr;
    gap = m2p(1000);
    if (slot == Slot::Leader)
        speed = m2p(150);
    else if (slot == Slot::Follower)
        speed = 0;
}
} // namespace vdn

NeighborVehicle VehicleDriving::neighborVehicle(bool)
{
    // Copied straight from the record: a record made empty first would be filled for nothing.
    NeighborVehicle copy = mNeighbours.copy(steppedonthisthread::isStepping(this));
    using vdn::Slot;
    vdn::settle(copy.mpFront, copy.mDistFront, copy.mSpeedFront, Slot::Leader);
    vdn::settle(copy.mpRear, copy.mDistRear, copy.mSpeedRear, Slot::Follower);
    vdn::settle(copy.mpLFront, copy.mDistLFront, copy.mSpeedLFront, Slot::Side);
    vdn::settle(copy.mpLRear, copy.mDistLRear, copy.mSpeedLRear, Slot::Side);
    vdn::settle(copy.mpRFront, copy.mDistRFront, copy.mSpeedRFront, Slot::Side);
    vdn::settle(copy.mpRRear, copy.mDistRRear, copy.mSpeedRRear, Slot::Side);
    return copy;
}

VehicleDriving::NeighboursOnSide VehicleDriving::neighboursOnSide(bool left) const
{
    auto take = [left](const NeighborVehicle& r) {
        return NeighboursOnSide{r.mpFront,
                                r.mDistFront,
                                r.mSpeedFront,
                                left ? r.mpLFront : r.mpRFront,
                                left ? r.mDistLFront : r.mDistRFront,
                                left ? r.mSpeedLFront : r.mSpeedRFront,
                                left ? r.mpLRear : r.mpRRear,
                                left ? r.mDistLRear : r.mDistRRear,
                                left ? r.mSpeedLRear : r.mSpeedRRear};
    };
    NeighboursOnSide n = steppedonthisthread::isStepping(this) ? take(mNeighbours.record()) : take(*mNeighbours.read());
    using vdn::Slot;
    vdn::settle(n.front, n.gapFront, n.speedFront, Slot::Leader);
    vdn::settle(n.sideFront, n.gapSideFront, n.speedSideFront, Slot::Side);
    vdn::settle(n.sideRear, n.gapSideRear, n.speedSideRear, Slot::Side);
    return n;
}

void VehicleDriving::calcVehicleFront(RoadAndSegmIndex&)
{
    calcVehicleFront(true);
}

void VehicleDriving::calcVehicleFront(bool crossSections)
{
    mNeighbours.searchFront(*this, crossSections);
}

void VehicleDriving::calcVehicleRear(RoadAndSegmIndex&)
{
    calcVehicleRear();
}

void VehicleDriving::calcVehicleRear()
{
    mNeighbours.searchRear(*this);
}

void VehicleDriving::calcVehicleOther(RoadAndSegmIndex&)
{
    calcVehicleOther();
}

void VehicleDriving::calcVehicleOther()
{
    mNeighbours.searchSides(*this);
}

void VehicleDriving::calcVehicleExportFront(RoadAndSegmIndex& index)
{
    if (index.mpRoad && !index.mpRoad->isLink()) {
        calcVehicleFrontOnSiblingLaneConnector(index);
        return;
    }
    if (!index.mpRoad || !mNeighbours.frontOnOtherRoad() || !mRoute.nextRoad())
        return;
    const double ownHalf = NeighbourPart::halfLengthOf(mpGVehicle);
    if (distToEndpoint(false, true, Default) - ownHalf >= vdn::m2p(20))
        return;
    // The link's own lists: no list is made for them in every step.
    GLink* link = castRoadToGLink(index.mpRoad);
    GLane* ownLane = drivingshorthands::laneOfLink(link, mMotion.laneNumber());
    if (!ownLane)
        return;
    const long ownLaneId = ownLane->id();
    GVehicle* best = nullptr;
    double bestDist = vdn::m2p(800);
    for (GConnector* connector : qAsConst(link->mlToGConnector)) {
        if (!connector)
            continue;
        for (GLaneConnector* lc : connector->gLaneConnectors()) {
            if (!lc || !lc->fromLane() || lc->fromLane()->id() != ownLaneId)
                continue;
            double dist = vdn::m2p(1000);
            GVehicle* c = lanelists::distanceNearestToStartInLaneConnector(lc, dist, false);
            if (c && c != mpGVehicle && dist < bestDist) {
                best = c;
                bestDist = dist;
            }
        }
    }
    if (!best)
        return;
    const double gap = distToEnd(false) + bestDist - ownHalf - NeighbourPart::halfLengthOf(best);
    auto w = mNeighbours.write();
    if (gap < w->mDistFront) {
        NeighbourPart::storeLeader(*this, w, best, gap);
    }
}

void VehicleDriving::calcVehicleFrontOnSiblingLaneConnector(RoadAndSegmIndex& index)
{
    NeighbourPart::OnLaneConnector in;
    in.self = mpGVehicle;
    in.own = index.mpLaneConnector;
    in.roadType = index.mpRoad->gtype();
    in.point = QPointF(mMotion.x(), mMotion.y());
    in.distance = mMotion.distanceInRoad();
    in.geometry = &mGeometryTools;
    const NeighbourPart::LeaderFound found = mNeighbours.leaderOnSiblingLaneConnector(in);
    if (!found.leader)
        return;
    auto w = mNeighbours.write();
    NeighbourPart::storeLeader(*this, w, found.leader, found.gap);
}

bool VehicleDriving::calcVehicleFrontWhenNotStarted()
{
    if (!mpGVehicle || mpGVehicle->isStarted())
        return false;
    ISection* start = mpGVehicle->startSection();
    if (!start || NeighbourPart::roadOf(mpGVehicle) != start)
        return false;
    NeighbourPart::LeaderFound found;
    const bool answer =
        NeighbourPart::firstToStart(mpGVehicle, start, mMotion.laneNumber(), RunContext::simuTimeMs(), found);
    if (found.leader) {
        auto w = mNeighbours.write();
        NeighbourPart::storeLeader(*this, w, found.leader, found.gap);
    }
    return answer;
}

bool VehicleDriving::isFirstVehi(bool bOnRoad)
{
    GVehicle* front;
    double gap;
    if (mMotion.virtualLaneIndex() < 0) {
        auto r = mNeighbours.read();
        front = r->mpFront;
        gap = r->mDistFront;
    } else {
        auto r = mNeighbours.readVirtual();
        front = r->mpFront;
        gap = r->mDistFront;
    }
    if (bOnRoad)
        return !front || NeighbourPart::roadOf(front) != NeighbourPart::roadOf(mpGVehicle);
    return distToEnd(false) - NeighbourPart::halfLengthOf(mpGVehicle) < gap;
}

bool VehicleDriving::isInViewFirstly(const QRectF& rect)
{
    const bool inView = mMotion.x() > rect.left() + 50 && mMotion.x() < rect.right() + 50 &&
                        mMotion.y() > rect.top() + 50 && mMotion.y() < rect.bottom() + 50;
    const bool firstly = inView && !mbInViewFirstly2;
    mbInViewFirstly2 = inView;
    return firstly;
}

VirtualNeighborVehicle VehicleDriving::virtualNeighborVehicle()
{
    VirtualNeighborVehicle copy;
    auto r = mNeighbours.readVirtual();
    const VirtualNeighborVehicle& n = *r;
    copy.mpFront = n.mpFront;
    copy.mpRear = n.mpRear;
    copy.mpLFront = n.mpLFront;
    copy.mpLRear = n.mpLRear;
    copy.mpRFront = n.mpRFront;
    copy.mpRRear = n.mpRRear;
    copy.mDistFront = n.mDistFront;
    copy.mDistRear = n.mDistRear;
    copy.mDistLFront = n.mDistLFront;
    copy.mDistLRear = n.mDistLRear;
    copy.mDistRFront = n.mDistRFront;
    copy.mDistRRear = n.mDistRRear;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Sharing a connector: the crossing and merging rules' answers applied
// ---------------------------------------------------------------------------------------------

int VehicleDriving::crossingRoad(NeighborVehicle& snapshot, int& result, RoadAndSegmIndex& index)
{
    // No crossing distance until a crossing point is found.
    mBounds.setCrossingDistance(vdn::m2p(1000));
    merging::CrossingPoints points;
    const int first =
        merging::MergingAndCrossing::crossingPointsAhead(index, mMotion.distanceInRoad(), mGeometryTools, points);
    if (first < 0)
        return -1;
    merging::OwnOnConnector own;
    own.self = mpGVehicle;
    own.length = mpVehicle ? mpVehicle->mLength : 0;
    own.width = mpVehicle ? mpVehicle->mWidth : 0;
    own.speed = mMotion.speed();
    own.acceleration = mMotion.acceleration();
    own.desiredAcceleration = mpVehicle ? mpVehicle->mDesirAcce : 0;
    own.desiredSpeed = desirSpeed(Default);
    own.frontGap = snapshot.mDistFront;
    if (mMotion.virtualLaneIndex() >= 0) {
        auto r = mNeighbours.readVirtual();
        own.frontGap = r->mDistFront;
    }
    own.position = QPointF(mMotion.x(), mMotion.y());
    const merging::CrossingAnswer answer =
        merging::MergingAndCrossing::crossingRoad(points, first, own, snapshot, result);
    mBounds.setCrossingDistance(answer.crossingDistance);
    if (answer.conflict) {
        // The vehicle yields at the crossing with the gap found and forgets its leader.
        mBounds.setCrossingGap(answer.crossingGap);
        auto w = mNeighbours.write();
        w->mpFront = nullptr;
    }
    return answer.point;
}

void VehicleDriving::mergingLane(RoadAndSegmIndex& index)
{
    bool keepOn = true;
    if (isPluginHookDue(SimulatorHook::beforeMergingToLane, mPlugin.steps().steps_beforeMergingToLane))
        mPlugin.simulator()->beforeMergingToLane(vehicle(), keepOn);
    if (!keepOn || !index.mpLaneConnector)
        return;
    const QList<GVehicle*> merging = lanelists::lGVehicleMergingSameLane(mpGVehicle, vdn::m2p(10000));
    merging::OwnOnConnector own;
    own.self = mpGVehicle;
    own.length = mpVehicle ? mpVehicle->mLength : 0;
    own.distanceInRoad = mMotion.distanceInRoad();
    own.distToEnd = distToEnd(false);
    own.position = QPointF(mMotion.x(), mMotion.y());
    own.angle = mMotion.angle();
    own.lampAhead = mAhead.lamp();
    own.followingType = mFollowingChoice.type();
    const NeighborVehicle neighbours = neighborVehicle();
    const merging::MergingAnswer answer = merging::MergingAndCrossing::mergingLane(merging, index, own, neighbours);
    switch (answer.kind) {
    case merging::MergingAnswer::None:
        break;
    case merging::MergingAnswer::Hold:
        setFollowingType(HeldInPlace, 0);
        break;
    case merging::MergingAnswer::Follow: {
        {
            auto w = mNeighbours.write();
            w->mpFront = answer.leader;
            w->mDistFront = answer.gap;
        }
        setFollowingType(StoppingAtTargetPoint, 2);
        break;
    }
    }
}
