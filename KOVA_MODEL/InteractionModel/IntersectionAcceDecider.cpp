#include "IntersectionAcceDecider.h"

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutexLocker>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "GLane.h"
#include "GLaneConnector.h"
#include "GSignalLamp.h"
#include "GVehicle.h"
#include "IConnector.h"
#include "IConnectorArea.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "IRouting.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "InteractionModelParameterProvider.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetDisplayConfig.h"
#include "NetInterface.h"
#include "SimuInterface.h"
#include "VehicleDriving.h"
#include "VehicleOtherPropertyType.h"
#include "VehicleSupervisor.h"

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kStartAcceleration = 8.0; // scene units per second squared, of the travel-time estimate

NetInterface* currentNet()
{
    return gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
}

void readSwitch(const QJsonObject& config, const char* key, bool& value)
{
    const QJsonValue entry = config.value(QLatin1String(key));
    if (entry.isBool())
        value = entry.toBool();
}

VehicleDriving* drivingOf(IVehicle* vehicle)
{
    GVehicle* g = GVehicle::iToGVehicle(vehicle);
    return g ? g->driver() : nullptr;
}
} // namespace

IntersectionAcceDecider::IntersectionAcceDecider(QSharedPointer<InteractionModelParameterProvider> provider)
    : mpParamProvider(std::move(provider))
{
    takeRunConstants();
}

void IntersectionAcceDecider::takeRunConstants()
{
    mrStopGap = m2p(2.0);
    mrStoppedSpeed = m2p(1.0);
    mrBlockingGap = m2p(4.0);
    mrSafeMargin = m2p(1.8);
    mrSlowSpeed = m2p(1.5);
    mrExtraStop = m2p(0.01);
}

// ---- Run set-up and end ----

void IntersectionAcceDecider::beforeStart()
{
    const QJsonObject config = gpKovaInterface ? gpKovaInterface->config() : QJsonObject();
    readSwitch(config, "__enableinteractionsolution", mbEnableInteraction);
    if (!mbEnableInteraction)
        return;
    readSwitch(config, "__enableavoiddeadlock", mbEnableAvoidDeadlock);
    takeRunConstants();
    mpParamProvider->verifyParamValidity();
    mpParamProvider->reSeedRandomGenerator();
    // Vehicle objects of an earlier run may come back from the pool as other vehicles.
    mhWaitingState.clear();
    mhLaneConnectorCrossPoints.clear();
}

void IntersectionAcceDecider::afterStop()
{
    if (!mbEnableInteraction)
        return;
    mhCrossPointDist.clear();
    mhLaneConnectorCrossPoints.clear();
    QMutexLocker lock(&mMutex);
    mhRecoloredVehis.clear();
}

// ---- Per-step driver ----

void IntersectionAcceDecider::afterOneStep()
{
    if (!mbEnableInteraction)
        return;
    mhVehiPosInLaneObj.clear();
    mhAreaWaitTable.clear();
    mhImposedAcce.clear();
    mDeadlockBreaker.clearReleased();
    mhUpstreamVehis.clear();
    mhStepVehicles.clear();
    mhLaneVehis.clear();
    mhLaneConnectorVehis.clear();
    mbShowColors = gNetDisplayConfig.mbVehicle_Simu_Interaction_DispOrNot;

    NetInterface* net = currentNet();
    if (!net)
        return;
    for (IConnectorArea* area : net->allConnectorArea()) {
        const QString areaKey = QString::number(area->id());
        for (IConnector* connector : area->allConnector())
            for (ILaneConnector* laneConnector : connector->laneConnectors()) {
                const Candidates candidates = collectLaneConnectorVehicles(laneConnector);
                updateWaitingState(candidates.bookkeeping);
                if (candidates.approaching.isEmpty())
                    continue;
                const QList<Online::CrossPoint>& crossPoints = crossPointsOf(laneConnector);
                for (IVehicle* vehicle : candidates.approaching) {
                    for (const Online::CrossPoint& cp : crossPoints)
                        decideAtCrossPoint(vehicle, candidates.approaching, cp, areaKey);
                    // The crosswalk rule would run here once pedestrian crosswalks exist.
                    recordBlockingLeader(vehicle, candidates.approaching, areaKey);
                }
            }
    }
    if (mbEnableAvoidDeadlock)
        mDeadlockBreaker.breakDeadlocks(mhAreaWaitTable);
    applyImposedAcce();
}

// ---- Gathering and measuring ----

const QList<Online::CrossPoint>& IntersectionAcceDecider::crossPointsOf(ILaneConnector* laneConnector)
{
    auto it = mhLaneConnectorCrossPoints.find(laneConnector);
    if (it == mhLaneConnectorCrossPoints.end()) {
        NetInterface* net = currentNet();
        it = mhLaneConnectorCrossPoints.insert(laneConnector,
                                               net ? net->crossPoints(laneConnector) : QList<Online::CrossPoint>());
    }
    return *it;
}

const QList<IVehicle*>& IntersectionAcceDecider::vehiclesOnLaneConnector(ILaneConnector* laneConnector)
{
    const long id = laneConnector->id();
    auto it = mhLaneConnectorVehis.find(id);
    if (it == mhLaneConnectorVehis.end()) {
        QList<IVehicle*> vehicles;
        if (GLaneConnector* item = GLaneConnector::iToGLaneConnector(laneConnector))
            for (GVehicle* v : gVehicleSupervisor.lGVehileInSameGLC(item))
                vehicles.append(v);
        it = mhLaneConnectorVehis.insert(id, vehicles);
    }
    return *it;
}

const QList<IVehicle*>& IntersectionAcceDecider::vehiclesOnLane(long laneId, void* lane)
{
    auto it = mhLaneVehis.find(laneId);
    if (it == mhLaneVehis.end()) {
        QList<IVehicle*> vehicles;
        if (GLane* item = GLane::iToGLane(static_cast<ILane*>(lane)))
            for (GVehicle* v : gVehicleSupervisor.lGVehicleInSameLane(item))
                if (v->driver())
                    vehicles.append(v);
        it = mhLaneVehis.insert(laneId, vehicles);
    }
    return *it;
}

IntersectionAcceDecider::Candidates IntersectionAcceDecider::collectLaneConnectorVehicles(ILaneConnector* laneConnector)
{
    Candidates result;
    result.approaching = vehiclesOnLaneConnector(laneConnector);
    result.bookkeeping = result.approaching;
    ILane* from = laneConnector->fromLane();
    if (!from)
        return result;
    ILink* fromLink = from->link();
    const double reach = fromLink ? m2p(mpParamProvider->getEffectiveDistance(fromLink->id())) : 0.0;
    if (reach == 0.0)
        return result;
    const double laneLength = from->length(Default);
    IVehicle* nearest = nullptr;
    double nearestDist = laneLength;
    for (IVehicle* u : vehiclesOnLane(from->id(), from)) {
        IVehicleDriving* driving = u->vehicleDriving();
        if (!driving)
            continue;
        const double toEnd = laneLength - driving->currDistanceInRoad(Default);
        if (toEnd < reach) {
            mhUpstreamVehis.insert(u);
            result.bookkeeping.prepend(u);
            if (toEnd < nearestDist) {
                nearestDist = toEnd;
                nearest = u;
            }
        }
    }
    if (!nearest || nearest->vehicleDriving()->tracingType() != 0)
        return result;

    bool headed = false;
    int leavingFromLane = 0;
    if (fromLink)
        for (IConnector* connector : fromLink->toConnectors())
            for (ILaneConnector* lc : connector->laneConnectors())
                leavingFromLane += lc->fromLane() == from;
    if (leavingFromLane <= 1) {
        headed = true;
    } else if (IRouting* routing = nearest->routing()) {
        ISection* next = routing->nextRoad(fromLink);
        IConnector* connector = laneConnector->connector();
        headed = next && connector && next->id() == connector->id() && !next->isLink() &&
                 connector->laneConnectors().contains(laneConnector);
    } else if (VehicleDriving* driving = drivingOf(nearest)) {
        headed = driving->roadAndSegm().mpLaneConnector == GLaneConnector::iToGLaneConnector(laneConnector);
    }
    if (headed)
        result.approaching.append(nearest);
    return result;
}

void IntersectionAcceDecider::updateWaitingState(const QList<IVehicle*>& vehicles)
{
    for (IVehicle* q : vehicles) {
        const double speed = q->currSpeed(Default);
        auto it = mhWaitingState.find(q);
        if (it != mhWaitingState.end()) {
            if (speed > mrSlowSpeed) {
                if (q->roadIsLink() && static_cast<void*>(q->lane()) != it->laneObject)
                    mhWaitingState.erase(it);
            } else {
                ++it->steps;
            }
        } else if (speed < mrSlowSpeed) {
            void* where = q->roadIsLink() ? static_cast<void*>(q->lane()) : static_cast<void*>(q->laneConnector());
            mhWaitingState.insert(q, WaitingState{where, 0});
        }
    }
}

double IntersectionAcceDecider::vehiPosInLaneObj(IVehicle* vehicle)
{
    if (!vehicle || !vehicle->isStarted())
        return 0;
    ILane* lane = vehicle->roadIsLink() ? vehicle->lane() : nullptr;
    ILaneConnector* laneConnector = lane ? nullptr : vehicle->laneConnector();
    void* key = lane ? static_cast<void*>(lane) : static_cast<void*>(laneConnector);
    if (!key)
        return 0;
    QHash<IVehicle*, double>& cache = mhVehiPosInLaneObj[key];
    const auto cached = cache.constFind(vehicle);
    if (cached != cache.cend())
        return *cached;
    const double position = lane ? lane->distToStartPoint(vehicle->pos(Default), Default) - lane->length(Default)
                                 : laneConnector->distToStartPoint(vehicle->pos(Default), Default);
    cache.insert(vehicle, position);
    return position;
}

double IntersectionAcceDecider::crossPointDistOnLaneConnector(const Online::CrossPoint& cp,
                                                              ILaneConnector* laneConnector)
{
    if (!laneConnector)
        return 0;
    QHash<ILaneConnector*, double>& cache = mhCrossPointDist[InteractionModelParameterProvider::getCrossPointId(cp)];
    const auto cached = cache.constFind(laneConnector);
    if (cached != cache.cend())
        return *cached;
    const double dist = laneConnector->distToStartPoint(cp.mCrossPoint, Default);
    cache.insert(laneConnector, dist);
    return dist;
}

bool IntersectionAcceDecider::onVirtualLane(IVehicle* vehicle)
{
    VehicleDriving* driving = drivingOf(vehicle);
    return driving && driving->mVirtualLaneIndex >= 0;
}

IVehicle* IntersectionAcceDecider::leaderOf(IVehicle* vehicle)
{
    VehicleDriving* driving = drivingOf(vehicle);
    if (!driving)
        return nullptr;
    if (driving->mVirtualLaneIndex >= 0)
        return driving->virtualNeighborVehicle().mpFront;
    return vehicle->vehicleFront();
}

double IntersectionAcceDecider::gapToLeader(IVehicle* vehicle)
{
    VehicleDriving* driving = drivingOf(vehicle);
    if (!driving)
        return kInfinity;
    if (driving->mVirtualLaneIndex >= 0)
        return driving->virtualNeighborVehicle().mDistFront;
    return vehicle->vehiDistFront(Default);
}

bool IntersectionAcceDecider::isLeaderOnSameApproach(IVehicle* vehicle)
{
    IVehicle* leader = leaderOf(vehicle);
    if (!leader)
        return false;
    if (vehicle->roadIsLink()) {
        ILaneConnector* leaderConnector = leader->roadIsLink() ? nullptr : leader->laneConnector();
        return leaderConnector && static_cast<ILaneObject*>(leaderConnector->fromLane()) == vehicle->laneObj();
    }
    ILaneObject* own = vehicle->laneObj();
    ILaneObject* other = leader->laneObj();
    if (own && own == other)
        return true;
    return own && other && own->fromLaneObject() == other->fromLaneObject();
}

double IntersectionAcceDecider::travelTime(IVehicle* vehicle, double x)
{
    IVehicleDriving* driving = vehicle ? vehicle->vehicleDriving() : nullptr;
    if (!driving)
        return 0;
    const double v = vehicle->currSpeed(Default);
    const double a = driving->desirSpeed(Default);
    if (v >= a)
        return v > 0 ? x / v : kInfinity;
    const double b = (a * a - v * v) / (2 * kStartAcceleration);
    if (x >= b)
        return (a - v) / kStartAcceleration + (x - b) / a;
    return (std::sqrt(2 * kStartAcceleration * x + v * v) - v) / kStartAcceleration;
}

bool IntersectionAcceDecider::isHeldByRedLamp(IVehicle* vehicle, double distToEnd)
{
    VehicleDriving* driving = drivingOf(vehicle);
    GSignalLamp* lamp = driving ? static_cast<GSignalLamp*>(driving->mpSignalLamp) : nullptr;
    if (!lamp || lamp->lampColor() != QColor(Qt::red))
        return false;
    ILaneObject* where = lamp->laneObject();
    if (where && where->isLane())
        return vehicle->laneObj() == where;
    return lamp->distToEnd() > distToEnd;
}

// ---- Rules ----

int IntersectionAcceDecider::remember(IVehicle* vehicle)
{
    const long id = vehicle->id();
    mhStepVehicles.insert(id, vehicle);
    return static_cast<int>(id);
}

IVehicle* IntersectionAcceDecider::vehicleById(long id) const
{
    if (IVehicle* vehicle = mhStepVehicles.value(id))
        return vehicle;
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    return simu ? simu->getVehicle(id) : nullptr;
}

WaitEntry& IntersectionAcceDecider::recordOf(const QString& areaKey, IVehicle* vehicle)
{
    return mhAreaWaitTable[areaKey][remember(vehicle)];
}

bool IntersectionAcceDecider::decideAtCrossPoint(IVehicle* vehicle, const QList<IVehicle*>& candidates,
                                                 const Online::CrossPoint& cp, const QString& areaKey)
{
    using Provider = InteractionModelParameterProvider;
    ILaneConnector* own = cp.mpMainLaneConnector;
    ILaneConnector* other = cp.mpLaneConnector;
    const double dSelf = crossPointDistOnLaneConnector(cp, own);
    const double pSelf = vehiPosInLaneObj(vehicle);
    const double lSelf = vehicle->length(Default);
    const bool considered = mpParamProvider->shouldConsiderPriority(cp);
    const int priority = mpParamProvider->getInteractionPriorityType(cp);
    if (considered && priority == Provider::IgnoreConflict)
        return false;
    if (pSelf - lSelf / 2 - mrSafeMargin > dSelf)
        return false;
    if (isLeaderOnSameApproach(vehicle)) {
        if (dSelf > pSelf + lSelf / 2 + gapToLeader(vehicle))
            return false;
    } else {
        const int index = candidates.indexOf(vehicle);
        if (index >= 1 && vehicle->roadIsLink() && !onVirtualLane(vehicle)) {
            IVehicle* ahead = candidates.at(index - 1);
            if (dSelf > vehiPosInLaneObj(ahead) - ahead->length(Default) / 2)
                return false;
        }
    }

    const double dOther = crossPointDistOnLaneConnector(cp, other);
    const Candidates crossing = collectLaneConnectorVehicles(other);
    IVehicle* q = nullptr;
    double lQ = kInfinity;
    for (IVehicle* r : crossing.approaching) {
        const double position = vehiPosInLaneObj(r);
        const double length = r->length(Default);
        if (position - length / 2 - mrSafeMargin > dOther)
            continue;
        const double front = dOther - position - length / 2;
        if (!q || front < lQ) {
            q = r;
            lQ = front;
        }
    }
    if (!q)
        return false;
    const double g = dSelf - pSelf - lSelf / 2;
    if (g < mrSafeMargin)
        return false;
    if (lQ < mrSafeMargin) {
        WaitEntry& record = recordOf(areaKey, vehicle);
        record.yieldTargets.append({remember(q), stopDecelBeforeCrossPoint(cp, vehicle, q, g)});
        ++record.count;
        return true;
    }

    double tInSelf = kInfinity, tOutSelf = kInfinity;
    if (!isHeldByRedLamp(vehicle, own->length(Default) - dSelf)) {
        tInSelf = travelTime(vehicle, g - mrSafeMargin);
        tOutSelf = travelTime(vehicle, lSelf + 2 * mrSafeMargin + g);
    }
    double tInQ = kInfinity, tOutQ = kInfinity;
    if (!isHeldByRedLamp(q, other->length(Default) - dOther)) {
        tInQ = travelTime(q, lQ - mrSafeMargin);
        tOutQ = travelTime(q, q->length(Default) + 2 * mrSafeMargin + lQ);
    }
    double timeGap = -1;
    if (tInSelf > tOutQ)
        timeGap = tInSelf - tOutQ;
    else if (tInQ > tOutSelf)
        timeGap = tInQ - tOutSelf;

    const long typeSelf = vehicle->vehicleTypeCode();
    const long typeQ = q->vehicleTypeCode();
    const double safeInterval = mpParamProvider->getSafeTimeInterval(cp, typeSelf, typeQ);
    const double patience = mpParamProvider->getPatienceFactor(cp, typeSelf, typeQ);
    const auto waiting = mhWaitingState.constFind(vehicle);
    const int waitedSteps = waiting == mhWaitingState.cend() ? 0 : waiting->steps;
    const double growth = std::exp(waitedSteps * 0.05 / 60);
    const double shrink = 1 - (growth - 1) * (1 - patience);
    const double required = std::max(shrink, 0.0) * safeInterval;
    if (timeGap >= required)
        return false;

    bool yields = true;
    if (considered) {
        const long g1 = own->fromLane() ? own->fromLane()->id() : 0;
        const long j1 = other->fromLane() ? other->fromLane()->id() : 0;
        switch (priority) {
        case Provider::FirstHasPriority:
            yields = g1 >= j1;
            break;
        case Provider::FirstYields:
            yields = g1 < j1;
            break;
        case Provider::IgnoreConflict:
            yields = false;
            break;
        case Provider::EqualRightOfWay:
            yields = !(tInSelf < tInQ);
            break;
        default:
            break;
        }
    } else {
        yields = !(tInSelf < tInQ);
    }
    if (!yields)
        return false;
    recordOf(areaKey, vehicle).yieldTargets.append({remember(q), stopDecelBeforeCrossPoint(cp, vehicle, q, g)});
    return true;
}

double IntersectionAcceDecider::stopDecelBeforeCrossPoint(const Online::CrossPoint& cp, IVehicle* vehicle,
                                                          IVehicle* other, double dist)
{
    if (!vehicle || !other)
        return 0;
    const double braking =
        m2p(mpParamProvider->getSafeBrakingDist(cp, vehicle->vehicleTypeCode(), other->vehicleTypeCode()));
    double d = dist - mrSafeMargin - mrExtraStop;
    if (braking > mrSafeMargin && dist - braking >= 0)
        d = dist - braking;
    if (d <= 0)
        return 0;
    const double v = vehicle->currSpeed(Default);
    return -v * v / (2 * d);
}

void IntersectionAcceDecider::recordBlockingLeader(IVehicle* vehicle, const QList<IVehicle*>& candidates,
                                                   const QString& areaKey)
{
    if (IVehicle* leader = leaderOf(vehicle)) {
        if (leader->currSpeed(Default) < mrStoppedSpeed && gapToLeader(vehicle) < mrBlockingGap)
            recordOf(areaKey, vehicle).waitTarget = remember(leader);
        return;
    }
    if (onVirtualLane(vehicle))
        return;
    const int index = candidates.indexOf(vehicle);
    if (index < 1)
        return;
    IVehicle* ahead = candidates.at(index - 1);
    if (ahead->currSpeed(Default) < mrStoppedSpeed && vehiPosInLaneObj(ahead) - vehiPosInLaneObj(vehicle) -
                                                              ahead->length(Default) / 2 -
                                                              vehicle->length(Default) / 2 <
                                                          mrBlockingGap)
        recordOf(areaKey, vehicle).waitTarget = remember(ahead);
}

// ---- Imposed accelerations and the workers' answer ----

void IntersectionAcceDecider::applyImposedAcce()
{
    for (auto area = mhAreaWaitTable.cbegin(); area != mhAreaWaitTable.cend(); ++area)
        for (auto entry = area->cbegin(); entry != area->cend(); ++entry) {
            IVehicle* vehicle = vehicleById(entry.key());
            if (!vehicle)
                continue;
            if (entry->waitTarget != -1) {
                IVehicle* leader = vehicleById(entry->waitTarget);
                if (!leader)
                    continue;
                const double gap = leaderOf(vehicle) ? gapToLeader(vehicle)
                                                     : vehiPosInLaneObj(leader) - vehiPosInLaneObj(vehicle) -
                                                           leader->length(Default) / 2 - vehicle->length(Default) / 2;
                double acce;
                if (gap - mrStopGap > 0) {
                    const double v = vehicle->currSpeed(Default);
                    acce = -v * v / (2 * (gap - mrStopGap));
                } else {
                    // Too close to stop short of the gap: the hardest braking the vehicle has,
                    // never an infinite value that would reach its speed.
                    acce = -std::abs(vehicle->maxDece());
                }
                mhImposedAcce.insert(vehicle, ImposedAcce{acce, 1});
            }
            if (!entry->yieldTargets.isEmpty()) {
                const auto strongest =
                    std::min_element(entry->yieldTargets.cbegin(), entry->yieldTargets.cend(),
                                     [](const YieldTarget& a, const YieldTarget& b) { return a.value < b.value; });
                auto imposed = mhImposedAcce.find(vehicle);
                if (imposed == mhImposedAcce.end() || imposed->acce > strongest->value)
                    mhImposedAcce.insert(vehicle, ImposedAcce{strongest->value, 2});
            }
        }
}

bool IntersectionAcceDecider::calcAcce(IVehicle* vehicle, double& acce)
{
    if (!vehicle || !mbEnableInteraction)
        return false;
    QString color;
    bool answered = false;
    const auto imposed = mhImposedAcce.constFind(vehicle);
    if (imposed != mhImposedAcce.cend()) {
        acce = imposed->acce;
        answered = true;
        if (mbShowColors)
            color = vehicle->roadIsLink()
                        ? QStringLiteral("#4b5cc4")
                        : (imposed->kind == 1 ? QStringLiteral("#880000") : QStringLiteral("#EE0000"));
    } else if (mbShowColors && !vehicle->roadIsLink() && deadlockVictims().count(static_cast<int>(vehicle->id()))) {
        color = QStringLiteral("#000000");
    }
    if (!color.isEmpty()) {
        setDebugColor(vehicle, color);
    } else {
        QMutexLocker lock(&mMutex);
        if (mhRecoloredVehis.remove(vehicle)) {
            const QVariant stored = vehicle->otherProperty(VehicleOtherPropertyType::VehicleOriginalColor);
            const QColor original = stored.canConvert<QColor>() ? stored.value<QColor>() : QColor();
            vehicle->setColor(original.name());
        }
    }
    if (answered) {
        if (IVehicleDriving* driving = vehicle->vehicleDriving())
            driving->setFollowingType(1, 0, nullptr);
    }
    vehicle->setOtherProperty(VehicleOtherPropertyType::IntersectionAcceDeciderChangeAcce, answered);
    return answered;
}

void IntersectionAcceDecider::setDebugColor(IVehicle* vehicle, const QString& color)
{
    if (!mbShowColors)
        return;
    QMutexLocker lock(&mMutex);
    if (!mhRecoloredVehis.contains(vehicle)) {
        mhRecoloredVehis.insert(vehicle);
        if (GVehicle* g = GVehicle::iToGVehicle(vehicle))
            vehicle->setOtherProperty(VehicleOtherPropertyType::VehicleOriginalColor, QVariant(QColor(g->color())));
    }
    vehicle->setColor(color);
}
