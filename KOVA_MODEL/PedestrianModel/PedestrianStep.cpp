// The per-step movement of Pedestrian: target choice, arrival rules and the force step. Runs in
// the manager's pool; writes only this pedestrian's next status and path.
#include <QtMath>
#include <spdlog/spdlog.h>

#include "Pedestrian.h"
#include "PedestrianMotion.h"
#include "PedestriansManager.h"
#include "StairArea.h"
#include "VehicleDetours.h"
#include "WalkableArea.h"

namespace {
// Targets are looked for at most this far ahead (m), except on local paths.
constexpr double sightLimit = 30.0;
// A pedestrian walking to a vehicle door boards closer than this (m).
constexpr double doorReach = 0.5;
// Steps between the periodic target re-detections.
constexpr int periodicRedetect = 100;

// A pedestrian is inside a stair's mouth when it stands more than this far (m) along the axis
// from the end it enters by and this far inside the band's sides.
constexpr double mouthDepth = 0.5;
constexpr double mouthSideClearance = 0.2;

double distance(const QPointF& a, const QPointF& b)
{
    return QLineF(a, b).length();
}

// The position relative to the line's start: along the line and across it (m).
QPointF alongAndAcross(const QLineF& line, const QPointF& pos)
{
    // u points along the line and n is u turned by 90 degrees. For a line from (0, 0) to (10, 0),
    // the position (3, 1) gives 3 along and 1 across. A line without length gives (0, 0).
    const QVector2D u = QVector2D(line.p2() - line.p1()).normalized();
    const QVector2D n(-u.y(), u.x());
    const QVector2D r(pos - line.p1());
    return QPointF(QVector2D::dotProduct(r, u), QVector2D::dotProduct(r, n));
}

QLineF reversed(const QLineF& line)
{
    return QLineF(line.p2(), line.p1());
}
} // namespace

bool Pedestrian::calcStep()
{
    // Both statuses are tested because walkOn can return true with the next state already
    // Finished, as at a vehicle door. Such a pedestrian stops here at the following call.
    if (mCurrent.state == Finished || mNext.state == Finished)
        return false;
    if (mCurrent.state == OnEscalator)
        return moveOnEscalator();
    const bool walksOn = calcNextStatus();
    if (mbDebugTrace && mpManager)
        mNext.infoText = debugText(mpManager->pedestrianTypes());
    return walksOn;
}

// Tests points on the line against the grid first and asks reachable only when they all lie in the
// region. On a line of 8 m the points are 1, 3 and 5 m from both ends, then the middle and the two
// quarters.
bool Pedestrian::isStraightWalkable(const QPointF& from, const QPointF& to) const
{
    if (!mpManager)
        return false;
    const QUuid& mapId = mCurrentPath.regionMapId;
    // There is no line to probe, so the point itself is tested against the region's outline.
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

// Leaves the search over from..to to PedestrianMotion and supplies the test: a point qualifies
// when the straight line to it from the current position is walkable.
bool Pedestrian::detectTarget(int refIndex, int from, int to, int& out) const
{
    const QList<QPointF>& points = mCurrentPath.points;
    const QPointF pos = mCurrent.pos;
    return PedestrianMotion::detectTargetIndex(
        refIndex, from, to, points.size(),
        [this, &points, pos](int i) { return isStraightWalkable(pos, points.at(i)); }, out);
}

// Looks ahead first, then back, and leaves cur alone when neither finds a point. With cur = 5 and
// the next middle target at 9 it searches 5 to 9, then 0 to 4. The search stops at the next middle
// target so that a point that must be reached is not passed over.
void Pedestrian::redetect(int& cur) const
{
    const int firstMiddle = mCurrentPath.middleTargetIndices.value(0, mCurrentPath.points.size() - 1);
    int out = -1;
    if (detectTarget(cur, cur, firstMiddle, out)) {
        cur = out;
        return;
    }
    const int back = cur - 1;
    // A cur of -1 or 0 has nothing behind it.
    if (back < 0 || back > mCurrentPath.points.size() - 1)
        return;
    if (back == 0) {
        if (isStraightWalkable(mCurrent.pos, mCurrentPath.points.at(0)))
            cur = 0;
    } else if (detectTarget(cur, 0, back, out)) {
        cur = out;
    }
}

// Works from mNext's position, state and speed as they stand at the call. When the target is the
// position itself the old direction is kept, as a null vector gives no heading.
void Pedestrian::setNextTarget(const QPointF& target)
{
    mNext.targetPoint = target;
    const QVector2D towards(target - mNext.pos);
    if (mNext.state == WaitingForVehicle && mCurrentPath.waitsForVehicle && mpManager)
        mNext.direction = mpManager->waitingBusDirection(*this);
    else if (!towards.isNull())
        mNext.direction = towards.normalized();
    // QLineF counts angles counter-clockwise while item rotation runs clockwise, hence the minus.
    // A direction of (0, 1), down in the scene, has angle 270 and gives -270, the same as 90
    // clockwise.
    mNext.angle = -QLineF(QPointF(0, 0), mNext.direction.toPointF()).angle();
    mNext.euler = mGeometry3d.calcEuler(QVector3D(), QVector3D(mNext.direction, 0));
    mNext.speedEuler = mGeometry3d.calcEuler(QVector3D(), QVector3D(mNext.speed, 0));
}

bool Pedestrian::switchToLocalPath()
{
    // Pedestrians in an area where they wait to board stay on their path to the vehicle.
    if (!mpManager || mCurrent.state != Walking || mCurrentPath.targetIndex == 0 || !mCurrent.region ||
        mCurrent.region->isBoardingArea())
        return false;
    const long regionId = mCurrent.region->areaId();
    // A decision point already used is known without asking for its path: no draw is made and
    // its split counters do not move for a pedestrian that does not take a path there.
    if (!mpManager->shouldSwitchToLocalPath(regionId) ||
        mUsedDecisionPoints.contains(mpManager->decisionPointOfRegion(regionId)))
        return false;
    // Only the request is noted here. Choosing a path changes the manager's counters, which a step
    // running in the pool must not do, so resolveLocalPath makes the choice later.
    mPendingLocalPathRegion = regionId;
    return true;
}

bool Pedestrian::resolveLocalPath()
{
    if (mPendingLocalPathRegion == -1 || !mpManager)
        return false;
    const long regionId = mPendingLocalPathRegion;
    // Cleared before the choice, so one request is resolved once whichever way it turns out.
    mPendingLocalPathRegion = -1;
    long decisionPointId = -1;
    const PathInfo local = mpManager->localPathInfo(regionId, mCurrentPath.pathId, decisionPointId);
    if (!local.valid) {
        // No local path after all: the step left off at the choice goes on as usual. It was
        // committed unmoved, so the status it starts from is the one the parallel step had, and
        // the neighbours are still read from the index built before the step.
        walkOn(false, QPointF());
        if (mbDebugTrace)
            mNext.infoText = debugText(mpManager->pedestrianTypes());
        return true;
    }
    mUsedDecisionPoints.insert(decisionPointId);
    mNext.state = WalkingLocalPath;
    // The order matters: the main path is first pointed at its next middle target, then saved,
    // then replaced. When the local path ends, calcNextStatus puts the saved path back and walking
    // resumes towards that target. The list cannot be empty, because a switch is asked for only
    // after a target was dropped from a list of several.
    mCurrentPath.targetIndex = mCurrentPath.middleTargetIndices.first();
    mSavedPath = mCurrentPath;
    mCurrentPath = local;
    return true;
}

// Picks the target and applies the arrival rules, then leaves the movement to walkOn. A return of
// true before walkOn means that the state or path changed, or that the pedestrian waits, without a
// force step. False means that it is finished.
bool Pedestrian::calcNextStatus()
{
    if (mbDebugTrace)
        spdlog::debug("hit here!");
    ++mStepCount;
    // Reset at each step; enterStair sets it, and walkOn passes it on to the area lookup.
    mbOnStairApproach = false;
    PathInfo& path = mCurrentPath;
    // A reference into the path, so a target chosen here is still there at the next step.
    int& cur = path.targetIndex;
    const QPointF pos = mCurrent.pos;
    const QList<QPointF>& points = path.points;
    const int firstMiddle = path.middleTargetIndices.value(0, points.size() - 1);

    // Vehicles standing on the crosswalk: wait, or walk around them.
    QPointF detourGoal;
    bool mustWait = false;
    const bool detouring = mpManager && mpManager->detourGoal(*this, detourGoal, mustWait, mpBlockingVehicle);
    if (mustWait) {
        // The whole status is carried over, so that a waiting pedestrian keeps its heading and
        // state and loses only its motion.
        mNext = mCurrent;
        mNext.speed = QVector2D();
        mNext.acce = QVector2D();
        return true;
    }

    // Target choice and arrival.
    if (detouring) {
        // Arrival is not checked during a detour; the target is only looked for again at
        // intervals. An interval of 5 acts on steps 5, 10 and so on, and qMax keeps a setting of 0
        // from dividing by zero.
        if (mStepCount % qMax(1, mRedetectStepsWhenDetouring) == 0 && mCurrent.state != OnStaircase)
            redetect(cur);
    } else if (cur == -1) {
        int out = -1;
        // Without a first target in reach the pedestrian cannot set out, so it ends here.
        if (!detectTarget(0, 0, firstMiddle, out)) {
            spdlog::info("初始目标点获取失败！");
            mNext.state = Finished;
            return false;
        }
        cur = out;
    } else if (cur == firstMiddle && cur < points.size() &&
               distance(pos, points.at(cur)) < mModelParam.reachMiddleTargetRadius) {
        const double d = distance(pos, points.at(cur));
        // A single entry left in the list is the final target, which has its own radius. Inside
        // the middle radius but outside the final one, none of the branches applies and the
        // pedestrian walks on.
        if (path.middleTargetIndices.size() == 1 && d < mModelParam.reachFinalTargetRadius) {
            if (mCurrent.state == WalkingLocalPath && mSavedPath.valid) {
                // The end of a local path is not the end of the walk: the saved main path takes
                // over and movement starts again with the next step.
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
                // No return here: the last step to the door is still walked, and walkOn leaves the
                // Finished state in place.
                mNext.state = Finished;
            }
        } else if (path.middleTargetIndices.size() > 1) {
            if (path.stairEntryIndices.contains(firstMiddle)) {
                // The entry stays in the list until the pedestrian stands deep enough in the
                // mouth, so this is tried again at each step until then.
                if (enterStair())
                    return true;
            } else if (mCurrent.state == OnStaircase) {
                if (leaveStaircase())
                    return true;
            } else {
                // Dropped before the switch, because resolveLocalPath resumes at the first entry
                // left. cur keeps its value and so becomes an intermediate point, which the branch
                // for those moves on at a later step.
                path.middleTargetIndices.removeFirst();
                if (switchToLocalPath())
                    return true;
            }
        }
    } else if (cur != firstMiddle && cur >= 0 && cur < points.size()) {
        int out = -1;
        // Near an intermediate point the search goes forward only, from cur + 1 up to the next
        // middle target, so the pedestrian does not turn back.
        if (distance(pos, points.at(cur)) < mModelParam.reachTempTargetRadius &&
            mStepCount % qMax(1, mRedetectStepsWhenReachTemp) == 0 && detectTarget(cur, cur + 1, firstMiddle, out))
            cur = out;
    }
    return walkOn(detouring, detourGoal);
}

// Does the force step for calcNextStatus and for resolveLocalPath when no local path was found. A
// position is computed first; the signal, vehicles on the crosswalk and the area lookup may then
// correct or refuse it, and the heading is set from the outcome.
bool Pedestrian::walkOn(bool detouring, const QPointF& detourGoal)
{
    PathInfo& path = mCurrentPath;
    int& cur = path.targetIndex;
    const QPointF pos = mCurrent.pos;
    if (!detouring && mStepCount % periodicRedetect == 0 && mCurrent.state != OnStaircase)
        redetect(cur);
    const QPointF target =
        detouring ? detourGoal : PedestrianMotion::targetPoint(mCurrentPath.points, cur, mCurrent.targetPoint);

    // Forces.
    PedestrianMotion::Input in;
    in.pos = pos;
    in.speed = mCurrent.speed;
    in.acce = mCurrent.acce;
    in.direction = mCurrent.direction;
    in.wallDirection = mCurrent.wallFDirection;
    in.target = target;
    in.weight = mWeight;
    // A waiting pedestrian wants no speed of its own but still goes through the force step with
    // the force from its neighbours.
    in.wantedSpeed = mCurrent.state == WaitingForVehicle ? 0 : mDesiredSpeed;
    in.speedFactor = mCurrent.region ? mCurrent.region->speedFactor() : 1.0;
    if (mpManager && mCurrent.region && mCurrent.waitStatus == HurryingOnCrossWalk) {
        // Multiplied onto the area's own factor: 0.8 for the area and 1.5 for the red light give
        // 1.2.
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
    // When the manager gives no neighbour force, the pedestrian stands still for this step and
    // keeps its area.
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
            // The move is taken back before the area lookup, which therefore sees the old
            // position.
            mNext.pos = pos;
            mNext.speed = QVector2D();
            mNext.acce = QVector2D();
        }
        if (detouring) {
            // Done before the area lookup, so that the position left by the slide is the one
            // checked.
            if (const QList<VehicleDetours::Vehicle>* vehicles = mpManager->vehiclesOnCrossWalk(mCurrent.crossWalkId))
                VehicleDetours::slideAlong(pos, mNext.pos, *vehicles);
        }
        IWalkableArea* region =
            mpManager->regionAt(path.regionMapId, mNext.pos, mbOnStairApproach, mCurrent.state == OnStaircase);
        // A stair area counts only where the region grid also holds the new position; otherwise
        // the move is refused like one out of the walkable area.
        if (region && region->stair() && !mpManager->isPosGridInRegion(path.regionMapId, mNext.pos))
            region = nullptr;
        if (!region) {
            // Leaving the walkable area is refused: the pedestrian stays, its acceleration keeps
            // its length but turns away from the wall.
            mNext.pos = pos;
            mNext.region = mCurrent.region;
            mNext.speed = QVector2D();
            // Without a wall direction the normalized vector is null, and so the acceleration
            // becomes zero.
            mNext.acce = mCurrent.wallFDirection.normalized() * mNext.acce.length();
        } else {
            mNext.region = region;
            const StairArea* stair = region->stair();
            mNext.elevation = stair ? stair->elevationAt(mNext.pos) : region->elevation();
            mNext.zValue = region->zValue();
            if (mCurrent.state == WaitingForVehicle && path.waitsForVehicle &&
                !mpManager->waitingBusInRightRegion(*this))
                mNext.state = Walking;
        }
    }
    // Called once the position is final, because the heading is taken from there to the target.
    setNextTarget(target);

    mNext.wallFDirection = mpManager ? mpManager->wallDirection(path.regionMapId, mNext.pos) : QVector2D();
    if (mNext.wallFDirection.isNull()) {
        mNext.alongWall = false;
    } else {
        // The difference lies between -360 and 360 and is brought up to 0 or more below. A wall
        // direction at 10 degrees and a heading at 280 give -270, then 90, so the pedestrian
        // counts as walking along the wall.
        double d = QLineF(QPointF(), mNext.wallFDirection.toPointF()).angle() -
                   QLineF(QPointF(), mNext.direction.toPointF()).angle();
        if (d < 0)
            d += 360;
        if (d > 75 && d < 105)
            mNext.alongWall = true;
    }
    // A pedestrian reaching a vehicle door in this step keeps its finished state.
    const int state = mNext.state;
    // States that do not belong to walking on foot, such as OnEscalator, fall back to Walking.
    if (state != Walking && state != WalkingLocalPath && state != WaitingForVehicle && state != OnStaircase &&
        state != WalkingToVehicle && state != Finished)
        mNext.state = Walking;
    return true;
}

bool Pedestrian::enterStair()
{
    // Set before the tests, so that walkOn's area lookup knows of the approach even when the
    // pedestrian is not yet far enough in.
    mbOnStairApproach = true;
    StairArea* stair = mCurrent.region ? mCurrent.region->stair() : nullptr;
    if (!stair || !mpManager)
        return false;
    const QPointF pos = mCurrent.pos;
    QLineF line = stair->axis();
    // A staircase can be entered from either end, so its axis is turned to start at the end where
    // the pedestrian stands. Other kinds are measured from the axis start.
    if (stair->kind() == StairType::staircase && stair->reachEnd(pos))
        line = reversed(line);
    const QPointF r = alongAndAcross(line, pos);
    // For a stair 2 m wide the pedestrian must be more than 0.5 m in and less than 0.8 m from the
    // axis.
    if (!(r.x() > mouthDepth && qAbs(r.y()) < 0.5 * stair->width() - mouthSideClearance))
        return false;
    PathInfo& path = mCurrentPath;
    path.middleTargetIndices.removeFirst();
    // The target moves on along with the dropped entry, from the mouth to the point after it.
    ++path.targetIndex;
    const QPointF target = PedestrianMotion::targetPoint(path.points, path.targetIndex, mCurrent.targetPoint);
    if (stair->kind() == StairType::staircase) {
        QUuid mapId;
        QPainterPath area;
        if (!mpManager->staircaseRegionMap(stair->areaId(), mapId, area))
            return false;
        // A staircase has its own region map; from here on the grid, wall and visibility tests use
        // it in place of the floor's.
        path.regionMapId = mapId;
        path.regionArea = area;
        setNextTarget(target);
        mNext.state = OnStaircase;
        return true;
    }
    // Carried: straight along the axis at the belt's speed.
    setNextTarget(pos + (line.p2() - line.p1()));
    mNext.state = OnEscalator;
    mNext.acce = QVector2D();
    // Built from the direction that setNextTarget has just set, so it has to follow that call.
    mNext.speed = mNext.direction * float(stair->transmissionSpeed());
    return true;
}

bool Pedestrian::leaveStaircase()
{
    StairArea* stair = mCurrent.region ? mCurrent.region->stair() : nullptr;
    if (!stair || !mpManager)
        return false;
    const QPointF pos = mCurrent.pos;
    QUuid mapId;
    QLineF line = stair->axis();
    double connection = 0;
    // The end reached decides which region map comes next. At the far end the axis is turned, so
    // that the distance along it is again measured from the near end inwards.
    if (stair->reachStart(pos)) {
        mapId = mpManager->startStairRegionMapId(stair->areaId());
        connection = stair->startConnectionLength();
    } else if (stair->reachEnd(pos)) {
        mapId = mpManager->endStairRegionMapId(stair->areaId());
        line = reversed(line);
        connection = stair->endConnectionLength();
    } else {
        return false;
    }
    const QPointF r = alongAndAcross(line, pos);
    // The pedestrian has to be near enough to the outer end: with a connection of 2 m it leaves
    // once it is less than 1.5 m from that end and clear of the sides.
    if (!(r.x() < connection - mouthDepth && qAbs(r.y()) < 0.5 * stair->width() - mouthSideClearance))
        return false;
    PathInfo& path = mCurrentPath;
    path.regionMapId = mapId;
    path.middleTargetIndices.removeFirst();
    path.regionArea = mpManager->regionPathArea(mapId);
    const QPointF target = PedestrianMotion::targetPoint(path.points, path.targetIndex, mCurrent.targetPoint);
    // Looked up in the new map, since the area held until now belongs to the stair. Unlike in
    // enterStair, the target index does not move here.
    mNext.region = mpManager->regionAt(mapId, mNext.pos);
    setNextTarget(target);
    mNext.state = Walking;
    return true;
}

bool Pedestrian::moveOnEscalator()
{
    StairArea* stair = mCurrent.region ? mCurrent.region->stair() : nullptr;
    const QPointF pos = mCurrent.pos;
    // Without a stair under it there is nothing to carry the pedestrian, so the ride ends at once.
    bool ends = !stair;
    if (stair && stair->reachEnd(pos)) {
        const QLineF axis = stair->axis();
        const QVector2D u = QVector2D(axis.p2() - axis.p1()).normalized();
        // The distance still to go along the axis. With an end connection of 2 m the ride ends
        // when less than 1.5 m remains.
        const double remaining = QVector2D::dotProduct(QVector2D(axis.p2() - pos), u);
        ends = remaining < stair->endConnectionLength() - mouthDepth;
    }
    if (!ends) {
        // Uses the mean of the current and next speed: at 0.5 m/s in both and a step of 100 ms the
        // pedestrian moves 0.05 m. No forces or neighbours are asked on the belt.
        const QVector2D moved = float(mStepMs / 1000.0 * 0.5) * (mCurrent.speed + mNext.speed);
        mNext.pos = pos + moved.toPointF();
        mNext.elevation = stair->elevationAt(mNext.pos);
        return true;
    }
    mNext.state = Walking;
    PathInfo& path = mCurrentPath;
    const int firstMiddle = path.middleTargetIndices.value(0, path.points.size() - 1);
    int out = -1;
    // The reached middle target is dropped only together with the move to a new target, so the
    // index and the list stay in step.
    if (detectTarget(path.targetIndex, path.targetIndex + 1, firstMiddle, out)) {
        path.targetIndex = out;
        if (!path.middleTargetIndices.isEmpty())
            path.middleTargetIndices.removeFirst();
    }
    if (stair && mpManager) {
        // A belt is left at the end of its axis only, so the region map at that end is taken.
        path.regionMapId = mpManager->endStairRegionMapId(stair->areaId());
        path.regionArea = mpManager->regionPathArea(path.regionMapId);
        mNext.zValue = stair->endZValue();
    }
    return true;
}

void Pedestrian::walkToVehicleDoor(const QPointF& door, IVehicle* vehicle)
{
    // A null vehicle leaves the one noted earlier in place.
    if (vehicle)
        mpBoardingVehicle = vehicle;
    mNext.state = WalkingToVehicle;
    // The path is saved before it is cut down to the door as its single point, which is then both
    // the current and the final target. Clearing waitsForVehicle makes the arrival rule end the
    // walk at the door instead of waiting again. The region map stays that of the old path.
    mSavedPath = mCurrentPath;
    mCurrentPath.waitsForVehicle = false;
    mCurrentPath.targetIndex = 0;
    mCurrentPath.points = {door};
    mCurrentPath.middleTargetIndices = {0};
}

void Pedestrian::cancelWalkToVehicle()
{
    // mSavedPath also serves local paths, so without this test a call in another state could bring
    // back an unrelated path.
    if (mCurrent.state != WalkingToVehicle)
        return;
    mNext.state = WaitingForVehicle;
    mCurrentPath = mSavedPath;
}
