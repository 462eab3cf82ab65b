// The per-step movement of Pedestrian: target choice, arrival rules and the force step. Runs in
// the manager's pool; writes only this pedestrian's next status and path.
#include <QtMath>
#include <spdlog/spdlog.h>

#include "Pedestrian.h"
#include "PedestrianMotion.h"
#include "PedestriansManager.h"
#include "WalkableArea.h"

namespace {
// Targets are looked for at most this far ahead (m), except on local paths.
constexpr double sightLimit = 30.0;
// A pedestrian walking to a vehicle door boards closer than this (m).
constexpr double doorReach = 0.5;
// Steps between the periodic target re-detections.
constexpr int periodicRedetect = 100;

double distance(const QPointF& a, const QPointF& b)
{
    return QLineF(a, b).length();
}
} // namespace

bool Pedestrian::calcStep()
{
    if (mCurrent.state == Finished || mNext.state == Finished)
        return false;
    const bool walksOn = calcNextStatus();
    if (mbDebugTrace && mpManager)
        mNext.infoText = debugText(mpManager->pedestrianTypes());
    return walksOn;
}

bool Pedestrian::isStraightWalkable(const QPointF& from, const QPointF& to) const
{
    if (!mpManager)
        return false;
    const QUuid& mapId = mCurrentPath.regionMapId;
    if (from == to)
        return mCurrentPath.regionArea.contains(from);
    const QLineF line(from, to);
    const double h = line.length();
    if (h > sightLimit && mCurrent.state != WalkingLocalPath)
        return false;
    for (double probe : {1.0, 3.0, 5.0, 10.0}) {
        if (h <= probe)
            break;
        if (!mpManager->isPosGridInRegion(mapId, line.pointAt(probe / h)) ||
            !mpManager->isPosGridInRegion(mapId, line.pointAt(1 - probe / h)))
            return false;
    }
    for (double fraction : {0.5, 0.25, 0.75})
        if (!mpManager->isPosGridInRegion(mapId, line.pointAt(fraction)))
            return false;
    return mpManager->reachable(mapId, from, to);
}

bool Pedestrian::detectTarget(int refIndex, int from, int to, int& out) const
{
    const QList<QPointF>& points = mCurrentPath.points;
    const QPointF pos = mCurrent.pos;
    return PedestrianMotion::detectTargetIndex(
        refIndex, from, to, points.size(),
        [this, &points, pos](int i) { return isStraightWalkable(pos, points.at(i)); }, out);
}

void Pedestrian::redetect(int& cur) const
{
    const int firstMiddle = mCurrentPath.middleTargetIndices.value(0, mCurrentPath.points.size() - 1);
    int out = -1;
    if (detectTarget(cur, cur, firstMiddle, out)) {
        cur = out;
        return;
    }
    const int back = cur - 1;
    if (back < 0 || back > mCurrentPath.points.size() - 1)
        return;
    if (back == 0) {
        if (isStraightWalkable(mCurrent.pos, mCurrentPath.points.at(0)))
            cur = 0;
    } else if (detectTarget(cur, 0, back, out)) {
        cur = out;
    }
}

void Pedestrian::setNextTarget(const QPointF& target)
{
    mNext.targetPoint = target;
    const QVector2D towards(target - mNext.pos);
    if (!towards.isNull())
        mNext.direction = towards.normalized();
    mNext.angle = -QLineF(QPointF(0, 0), mNext.direction.toPointF()).angle();
    mNext.euler = mGeometry3d.calcEuler(QVector3D(), QVector3D(mNext.direction, 0));
    mNext.speedEuler = mGeometry3d.calcEuler(QVector3D(), QVector3D(mNext.speed, 0));
}

bool Pedestrian::switchToLocalPath()
{
    if (!mpManager || mCurrent.state != Walking || mCurrentPath.targetIndex == 0 || !mCurrent.region)
        return false;
    const long regionId = mCurrent.region->areaId();
    if (!mpManager->shouldSwitchToLocalPath(regionId) ||
        mUsedDecisionPoints.contains(mpManager->decisionPointOfRegion(regionId)))
        return false;
    mPendingLocalPathRegion = regionId;
    return true;
}

void Pedestrian::resolveLocalPath()
{
    if (mPendingLocalPathRegion == -1 || !mpManager)
        return;
    const long regionId = mPendingLocalPathRegion;
    mPendingLocalPathRegion = -1;
    long decisionPointId = -1;
    const PathInfo local = mpManager->localPathInfo(regionId, mCurrentPath.pathId, decisionPointId);
    if (!local.valid)
        return;
    mUsedDecisionPoints.insert(decisionPointId);
    mNext.state = WalkingLocalPath;
    mCurrentPath.targetIndex = mCurrentPath.middleTargetIndices.first();
    mSavedPath = mCurrentPath;
    mCurrentPath = local;
}

bool Pedestrian::calcNextStatus()
{
    if (mbDebugTrace)
        spdlog::debug("hit here!");
    ++mStepCount;
    mbOnStairApproach = false;
    PathInfo& path = mCurrentPath;
    int& cur = path.targetIndex;
    const QPointF pos = mCurrent.pos;
    const QList<QPointF>& points = path.points;
    const int firstMiddle = path.middleTargetIndices.value(0, points.size() - 1);

    // Target choice and arrival.
    if (cur == -1) {
        int out = -1;
        if (!detectTarget(0, 0, firstMiddle, out)) {
            spdlog::info("初始目标点获取失败！");
            mNext.state = Finished;
            return false;
        }
        cur = out;
    } else if (cur == firstMiddle && cur < points.size() &&
               distance(pos, points.at(cur)) < mModelParam.reachMiddleTargetRadius) {
        const double d = distance(pos, points.at(cur));
        if (path.middleTargetIndices.size() == 1 && d < mModelParam.reachFinalTargetRadius) {
            if (mCurrent.state == WalkingLocalPath && mSavedPath.valid) {
                mNext.state = Walking;
                mCurrentPath = mSavedPath;
                return true;
            }
            if (path.waitsForVehicle) {
                mNext.state = WaitingForVehicle;
            } else if (mCurrent.state != WalkingToVehicle) {
                mNext.state = Finished;
                return false;
            } else if (d < doorReach) {
                mNext.state = Finished;
            }
        } else if (path.middleTargetIndices.size() > 1) {
            path.middleTargetIndices.removeFirst();
            if (switchToLocalPath())
                return true;
        }
    } else if (cur != firstMiddle && cur >= 0 && cur < points.size()) {
        int out = -1;
        if (distance(pos, points.at(cur)) < mModelParam.reachTempTargetRadius &&
            mStepCount % qMax(1, mRedetectStepsWhenReachTemp) == 0 && detectTarget(cur, cur + 1, firstMiddle, out))
            cur = out;
    }
    if (mStepCount % periodicRedetect == 0 && mCurrent.state != OnStaircase)
        redetect(cur);
    const QPointF target = PedestrianMotion::targetPoint(points, cur, mCurrent.targetPoint);

    // Forces.
    PedestrianMotion::Input in;
    in.pos = pos;
    in.speed = mCurrent.speed;
    in.acce = mCurrent.acce;
    in.direction = mCurrent.direction;
    in.wallDirection = mCurrent.wallFDirection;
    in.target = target;
    in.weight = mWeight;
    in.wantedSpeed = mCurrent.state == WaitingForVehicle ? 0 : mDesiredSpeed;
    in.speedFactor = mCurrent.region ? mCurrent.region->speedFactor() : 1.0;
    if (mpManager && mCurrent.region && mCurrent.waitStatus == HurryingOnCrossWalk) {
        if (const CrossWalkView* hurried = mpManager->crossWalk(int(mCurrent.region->areaId())))
            in.speedFactor *= hurried->redLightSpeedFactor;
    }
    if (mpManager && mCurrent.crossWalkId != -1) {
        if (const CrossWalkView* on = mpManager->crossWalk(mCurrent.crossWalkId))
            in.crossWalkAxis = on->axis;
    }
    in.stepSeconds = mStepMs / 1000.0;
    in.maxAcce = mModelParam.maxAcce;
    in.maxSpeed = mModelParam.maxSpeed;
    QVector2D neighbours;
    if (mpManager && !mpManager->neighbourForce(*this, neighbours)) {
        mNext.pos = pos;
        mNext.region = mCurrent.region;
        mNext.speed = QVector2D();
        mNext.acce = QVector2D();
        return true;
    }
    const PedestrianMotion::Result moved = PedestrianMotion::integrate(in, neighbours);
    mNext.acce = moved.acce;
    mNext.speed = moved.speed;
    mNext.pos = moved.pos;

    if (mpManager) {
        mNext.waitStatus = mpManager->waitingTrafficLightStatus(path.regionMapId, pos, mNext.pos, mCurrent.direction,
                                                                mNext.crossWalkId, mNext.lightAreaId);
        if (mNext.waitStatus == StopAtRedLight) {
            mNext.pos = pos;
            mNext.speed = QVector2D();
            mNext.acce = QVector2D();
        }
        IWalkableArea* region = mpManager->regionAt(path.regionMapId, mNext.pos);
        if (!region) {
            // Leaving the walkable area is refused: the pedestrian stays, its acceleration keeps
            // its length but turns away from the wall.
            mNext.pos = pos;
            mNext.region = mCurrent.region;
            mNext.speed = QVector2D();
            mNext.acce = mCurrent.wallFDirection.normalized() * mNext.acce.length();
        } else {
            mNext.region = region;
            mNext.elevation = region->elevation();
            mNext.zValue = region->zValue();
        }
    }
    setNextTarget(target);

    mNext.wallFDirection = mpManager ? mpManager->wallDirection(path.regionMapId, mNext.pos) : QVector2D();
    if (mNext.wallFDirection.isNull()) {
        mNext.alongWall = false;
    } else {
        double d = QLineF(QPointF(), mNext.wallFDirection.toPointF()).angle() -
                   QLineF(QPointF(), mNext.direction.toPointF()).angle();
        if (d < 0)
            d += 360;
        if (d > 75 && d < 105)
            mNext.alongWall = true;
    }
    // A pedestrian reaching a vehicle door in this step keeps its finished state.
    const int state = mNext.state;
    if (state != Walking && state != WalkingLocalPath && state != WaitingForVehicle && state != OnStaircase &&
        state != WalkingToVehicle && state != Finished)
        mNext.state = Walking;
    return true;
}
