/*
 * Runs the pedestrian side of a simulation. prepareRun empties the per-run tables, turns the areas
 * into meshed region maps, routes the paths over them and prepares stations and choices;
 * calcOneStep then advances the run, one call per step; stopSimu queues the emptying. A step
 * creates pedestrians, moves them in the thread pool, settles decision-point choices in list
 * order, rebuilds the neighbour indexes and swaps a new snapshot into place. Status queries and
 * script views work on copies taken from that snapshot under mSnapshotMutex, and stop or trace
 * requests wait under the same lock for the next step.
 */
#include "PedestriansManager.h"

#include <QLineF>
#include <QMetaMethod>
#include <spdlog/spdlog.h>

#include "ConfigurationChecks.h"
#include "GridRouting.h"
#include "IVehicle.h"
#include "KeyedDraw.h"
#include "KovaDbGlobals.h"
#include "LayerManager.h"
#include "NetUnits.h"
#include "NetworkWriteHooks.h"
#include "Pedestrian.h"
#include "PedestrianDraws.h"
#include "PedestrianForces.h"
#include "PedestrianNetworkSource.h"
#include "PedestrianPath.h"
#include "PedestrianResultFiles.h"
#include "RegionIntegration.h"
#include "RegionMeshing.h"
#include "StairArea.h"
#include "TGraphicsPedestrianPathPoint.h"
#include "TGraphicsPedestrianTravelDetector.h"
#include "WalkableArea.h"

namespace {
// Pedestrians within this distance (m) of a start point count towards its crowding, and more
// than this many there make it too dense.
constexpr double crowdRadius = 1.5;
constexpr int crowdLimit = 7;
} // namespace

PedestriansManager::PedestriansManager()
{
    // Registered so that these types can travel as signal arguments through queued connections.
    qRegisterMetaType<PedestrianStatusInfo>();
    qRegisterMetaType<QList<PedestrianStatusInfo>>();
    qRegisterMetaType<PedestrianRunInfo>();
    // Queued, so that the reset runs later from the event loop of this object's thread and never
    // inside the emit in stopSimu.
    connect(this, &PedestriansManager::simuFinished, this, &PedestriansManager::onSimuFinished, Qt::QueuedConnection);
    // The step reads elapsed(), which is undefined on a timer that was never started.
    mLastInfoEmit.start();
}

PedestriansManager::~PedestriansManager()
{
    qDeleteAll(mlPedestrians);
    mlPedestrians.clear();
    // The paths go with their manager: each holds it, and its drawing would report back to it.
    const QList<PedestrianPath*> paths = mlPedestrianPaths;
    // Emptied before the deletes, which work on the copy: a path that reports back while it is
    // destroyed finds an empty list instead of dangling pointers.
    mlPedestrianPaths.clear();
    qDeleteAll(paths);
    removePedestrianItems();
    // The detectors' ends would report to a manager that is gone; each deleted start end takes
    // its detector, record and other end with it.
    while (!mlTravelDetectorPairs.isEmpty())
        delete mlTravelDetectorPairs.first().first;
}

QMap<long, PedestrianPathStartPointConfigInfo> PedestriansManager::getPedestrianPathStartPointConfigInfo() const
{
    return mmStartPointConfigInfo;
}

void PedestriansManager::updatePedestrianPathStartPointConfigInfo(long id,
                                                                  const PedestrianPathStartPointConfigInfo& info)
{
    mmStartPointConfigInfo.insert(id, info);
}

QMap<long, PedestrianDecisionPointConfigInfo> PedestriansManager::getPedestrianDecisionPointConfigInfo() const
{
    return mmDecisionPointConfigInfo;
}

// Bundles the middle points, paths, start and decision point configurations, detector data and
// model parameters as they stand at the call; the points and paths keep the order of the getters'
// lists.
PedestrianModelRows PedestriansManager::networkRows() const
{
    PedestrianModelRows rows;
    for (TGraphicsPedestrianPathPoint* point : getAllPedestrianPathMiddlePoints())
        rows.middlePoints.append(point->getDbData());
    for (PedestrianPath* path : getAllPedestrianPaths())
        rows.paths.append(path->getDbData());
    rows.startPointConfigs = getPedestrianPathStartPointConfigInfo();
    rows.decisionPointConfigs = getPedestrianDecisionPointConfigInfo();
    rows.travelDetectors = getAllPedestrianTravelDetectorData();
    rows.param = getPedestrianModelParam();
    return rows;
}

// info is written only when the id is found; on false the caller keeps what it passed in.
bool PedestriansManager::getPedestrianDecisionPointConfigInfo(long id, PedestrianDecisionPointConfigInfo& info) const
{
    const auto it = mmDecisionPointConfigInfo.constFind(id);
    if (it == mmDecisionPointConfigInfo.constEnd())
        return false;
    info = *it;
    return true;
}

void PedestriansManager::updatePedestrianDecisionPointConfigInfo(long id, const PedestrianDecisionPointConfigInfo& info)
{
    mmDecisionPointConfigInfo.insert(id, info);
}

void PedestriansManager::clearNetworkSettings()
{
    mModelParam = PedestrianModelParam();
    mmStartPointConfigInfo.clear();
    mmDecisionPointConfigInfo.clear();
    // The loop ends only because each delete also takes its pair out of the list.
    while (!mlTravelDetectorPairs.isEmpty())
        delete mlTravelDetectorPairs.first().first;
}

// Empties what a run builds up, before a run from prepareRun and after one from onSimuFinished.
// The configuration maps, the model parameters and the travel detector pairs stay, since they
// belong to the network and must outlive the run.
void PedestriansManager::resetRunTables()
{
    // This list owns the pedestrians; the other lists cleared below only borrow the pointers and
    // delete nothing.
    qDeleteAll(mlPedestrians);
    mlPedestrians.clear();
    // The list and the pointer hash point into mhRegionMap, so the three are emptied together and
    // no pointer outlives its map.
    mhRegionMap.clear();
    mRegionMapList.clear();
    mhRegionMapPointers.clear();
    mhRegionMapIdByRegionId.clear();
    mhPathsById.clear();
    mhStartPointPos.clear();
    mhStartPointZValue.clear();
    mmPathIdsByStartPoint.clear();
    mhDecisionPointIdByRegionId.clear();
    mhRegionMapIdByPointId.clear();
    mhCrossWalks.clear();
    mhStairs.clear();
    mStairJoins = RegionIntegration::StairJoins();
    mhCrossWalkVehicleBoxes.clear();
    mCrossWalkVehicles = CrossWalkVehicleSource();
    mhPassengerAreaIdByStationId.clear();
    mhStationIdByPassengerAreaId.clear();
    mhBusStationDirections.clear();
    mhAreasById.clear();
    mhWaitingPedestrians.clear();
    mhBoardingPedestrians.clear();
    mhBoardingAreaByRegionId.clear();
    mmBoardingAreasByLink.clear();
    mhHookedVehicles.clear();
    mhHailedCounts.clear();
    mhVehiclePassengers.clear();
    mhLastAlightingTimeMs.clear();
    mhHookUpLanes.clear();
    mhPickUpAreaIds.clear();
    {
        // The bus lock has its own scope, which ends before mSnapshotMutex is taken below, so the
        // two are not held together here.
        const std::lock_guard<std::mutex> lock(mBusMutex);
        mmBusArrivals.clear();
    }
    mhDecisionSplits.clear();
    mhPedestriansInRegion.clear();
    mhPedestriansOnCrossWalk.clear();
    mmTrajectoryLines.clear();
    mlPedestrianBaseInfoLines.clear();
    mTravel.clear();
    mhCrossWalkItems.clear();
    mRunInfo = PedestrianRunInfo();
    mStepTimes = StepTimes();
    const std::lock_guard<std::mutex> lock(mSnapshotMutex);
    mSnapshotByRegion.clear();
    mSnapshotPedestrians.clear();
    mSnapshotBack.clear();
    // Requests that no step has taken yet are dropped with the run; otherwise they could hit a
    // pedestrian of the next run that has the same id.
    mStopRequests.clear();
    mDebugTraceRequests.clear();
}

void PedestriansManager::prepareRun(const RunSettings& settings)
{
    // A reset still queued from the previous run's stop must not empty this run's tables.
    mbResetPending = false;
    resetRunTables();
    mSettings = settings;
    // At least one worker thread, even when the settings ask for zero or fewer.
    mPool.setThreadCount(qMax(1, settings.workerCount));
    {
        const std::lock_guard<std::mutex> lock(mRandomMutex);
        // Each run starts from the same fixed seed, so that its sequence of draws begins anew and
        // runs can be compared.
        mRandom.seed(1);
    }
    mhTypes = ghPedestrianType;
    mhCompositions = ghPedestrianComposition;
    mrMeshWidth = mModelParam.meshSideLength;
    // Each grid level halves the cell side: a mesh width of 0.4 at level 2 would give 0.4 / 4 =
    // 0.1.
    mrGridCellSize = mrMeshWidth / (1 << GridLevel);
    mrSimuTimeMs = 0;
    // The editing aids leave the view while the run shows the pedestrians: the areas' handles,
    // the paths and (unless the lamps are shown during a run) the crosswalk lights.
    hideAllPedestrianRegionHelperPoints();
    hideAllPedestrianPath();
    hideAllCrossWalkTrafficLights();
    mForceSettings = PedestrianForces::Settings();
    mForceSettings.repulsiveForceStartStandard = mModelParam.repulsiveForceStartStandard;
    // The force code draws through this hook. Its value depends only on the pedestrian's id and
    // the step time, so pool threads need neither mRandom nor its lock.
    mForceSettings.uniform = [this](const Pedestrian& p) { return stepUniform(p); };
    // A scale of zero or less cannot be used as a factor, so 1.0 takes its place.
    mrScale = NetUnits::scale() > 0 ? NetUnits::scale() : 1.0;
    mCrossWalkVehicles = mCrossWalkVehicleProvider ? mCrossWalkVehicleProvider() : CrossWalkVehicleSource();
    if (mpSource)
        mpSource->prepare();
    // Nobody can walk without a start point's generation or a bus station's passengers: nothing
    // more to prepare (the step keeps its length of the last run that prepared one).
    if (mmStartPointConfigInfo.isEmpty() && (!mpSource || mpSource->busStations().isEmpty())) {
        // Leaving here keeps mhPathsById empty, which is what calcOneStep tests to take its short
        // way out.
        mLastInfoEmit.restart();
        return;
    }

    if (mpSource) {
        emit sigAllPedestrianRegions(mpSource->regionItems());
        emit sigAllPedestrianObstacles(mpSource->obstacleItems());
        QList<IWalkableArea*> walkable;
        QList<IWalkableArea*> obstacles;
        QList<StairArea*> stairs;
        QHash<long, IWalkableArea*> areaById;
        for (IWalkableArea* area : mpSource->areas()) {
            areaById.insert(area->areaId(), area);
            mhAreasById.insert(area->areaId(), area);
            // Tested before the obstacle flag, so that a stair never lands among the walkable
            // areas or the obstacles. It is passed on separately because it joins groups of
            // touching areas instead of forming one.
            if (StairArea* stair = area->stair()) {
                stairs.append(stair);
                mhStairs.insert(stair->areaId(), stair);
            } else {
                (area->isObstacle() ? obstacles : walkable).append(area);
            }
        }
        // Works from the inside out: touching walkable areas form groups, groups linked by a stair
        // are joined, and region maps are built from the result. mStairJoins is filled on the way;
        // the path segments and staircaseRegionMap read it later.
        const QList<RegionMap> maps = RegionIntegration::buildRegionMaps(
            RegionIntegration::joinThroughStairs(RegionIntegration::groupTouching(walkable), stairs), obstacles, {},
            stairs, &mStairJoins);
        for (const CrossWalkView& crossWalk : mpSource->crossWalks()) {
            CrossWalkView prepared = crossWalk;
            // Called for its side effect before the insert, so that the copy kept in the hash
            // already has its bounds; the returned rectangle is not needed.
            prepared.area.controlPointRect();
            for (CrossWalkWaitingArea& waiting : prepared.waitingAreas)
                waiting.area.controlPointRect();
            mhCrossWalks.insert(crossWalk.id, prepared);
        }
        // One search prototype per meshed map, built once from its walkable cells and shared by
        // the routing of all paths below.
        QHash<QUuid, ADStar> prototypes;
        // The meshes of the whole run share one bound: a map beyond what is left of it is left
        // out of the run (named in the log), so that the start of a run always ends.
        double cellBudget = RegionMeshing::kMaxRunCells;
        // Taken by value, because crosswalks, mesh and buckets are still added before the finished
        // map goes into mhRegionMap.
        for (RegionMap map : maps) {
            // A crosswalk belongs to the map that has an area with the crosswalk's own id.
            for (IWalkableArea* area : map.regions)
                if (mhCrossWalks.contains(area->areaId()))
                    map.crossWalks.append(mhCrossWalks.value(area->areaId()));
            // A painter path computes its bounds lazily on first use; computed here, the pool
            // threads only ever read the shared outlines.
            map.path.controlPointRect();
            // A map that gets no mesh is skipped before its areas are registered, so start points
            // in those areas resolve to a null region map id.
            if (!RegionMeshing::mesh(map, mrMeshWidth, GridLevel, &mPool, &cellBudget))
                continue;
            RegionMeshing::buildBuckets(map, NeighborCellSize);
            // Stairs are left out, since their region maps are looked up through mStairJoins.
            for (IWalkableArea* area : map.regions)
                if (!area->stair())
                    mhRegionMapIdByRegionId.insert(area->areaId(), map.id);
            prototypes.insert(map.id, ADStar(map.walkableCells));
            mhRegionMap.insert(map.id, map);
            // The pointer stays null until all maps are in the hash: an address taken now might
            // not survive the later inserts.
            mRegionMapList.emplace_back(map.id, nullptr);
        }
        for (const PedestrianStartPointInfo& point : mpSource->startPoints()) {
            mhStartPointPos.insert(point.id, point.pos);
            // New pedestrians are drawn at the height of their start point's layer.
            const IWalkableArea* host = areaById.value(point.areaId);
            // A start point whose area is unknown is treated as lying on layer 0. When the layer
            // is not valid no height is stored, and createPedestrian falls back to 0.
            const long layer = host ? host->layerId() : 0;
            if (gpLayerManager && gpLayerManager->validLayerId(layer))
                mhStartPointZValue.insert(point.id, gpLayerManager->getZValueByLayerId(layer));
            mhRegionMapIdByPointId.insert(point.id, mhRegionMapIdByRegionId.value(point.areaId));
            // Filed under the area and not under the point, because a walking pedestrian is
            // matched by the region it is in. A second decision point in the same area would
            // replace the first.
            if (point.decisionPoint)
                mhDecisionPointIdByRegionId.insert(point.areaId, point.id);
        }
        for (const PedestrianRouteInfo& path : mpSource->paths()) {
            mmPathIdsByStartPoint[path.startPointId].append(path.id);
            RoutedPath routed;
            routed.startPointId = path.startPointId;
            routed.waitsForVehicle = path.endsInBoardingArea;
            routed.color = path.color;
            // A path without waypoints asks for index -1, which is out of range, so value()
            // returns the default -1 where at() would assert. The first waypoint is read the same
            // way below.
            routed.endAreaId = path.waypointAreaIds.value(path.waypointAreaIds.size() - 1, -1);
            QList<GridRouting::Segment> segments;
            const QUuid startMap = mhRegionMapIdByRegionId.value(path.waypointAreaIds.value(0, -1));
            // A stair whose far side joins no region map gives the path no grid path, silently.
            if (GridRouting::segmentsOf(path, startMap, areaById, mhRegionMapIdByRegionId, mStairJoins, segments)) {
                const GridRouting::Route route =
                    GridRouting::routeAndLog(path.id, segments, mhRegionMap, prototypes, mrMeshWidth, &mPool);
                routed.ok = route.ok;
                routed.points = route.points;
                routed.middleTargetIndices = route.middleTargetIndices;
                routed.stairEntryIndices = route.stairEntryIndices;
                routed.regionMapId = startMap;
            }
            // Stored whether or not a route was found, so readers must look at ok before they use
            // the points, as the pathUsable hook and localPathInfo do.
            mhPathsById.insert(path.id, routed);
        }
    }
    // Taken without a non-const access, which could make the hash detach from a copy.
    for (auto& entry : mRegionMapList) {
        entry.second = const_cast<RegionMap*>(&*mhRegionMap.constFind(entry.first));
        // From here to the end of the run mhRegionMap must be neither inserted into nor detached,
        // or the pointers that findRegionMap hands out go stale.
        mhRegionMapPointers.insert(entry.first, entry.second);
    }
    prepareBusStations();
    prepareBoardingAreas();
    // Has to follow the start point loop above, which fills mhDecisionPointIdByRegionId.
    prepareDecisionPoints();
    mIds.reset(mhPathsById.keys());
    mPathChooser.reset(mmPathIdsByStartPoint);
    mGeneration.reset(mmStartPointConfigInfo);
    prepareTravelDetactorData();
    prepareSceneItems();
    storeRoutesInPaths();
    mhCrossWalkItems = mpSource ? mpSource->crossWalkItems() : QHash<long, TGraphicsCrossWalkItem*>();
    // Step length in whole milliseconds: 20 steps per second give 50, and 3 give 333 because the
    // fraction is cut. An accuracy below 1 counts as 1 and gives 1000.
    mrStepMs = int(1000.0 / qMax(1, settings.simuAccuracy));
    mLastInfoEmit.restart();
}

// Surveys which paths leave and which cross each decision point, has the stored configuration
// verified against that survey, and then turns the stored shares into the runs from which
// localPathInfo chooses.
void PedestriansManager::prepareDecisionPoints()
{
    if (!mpSource)
        return;
    QSet<long> decisionPoints;
    // The hash is keyed by area, so its values go into a set against which a path's start point
    // can be tested.
    for (long id : mhDecisionPointIdByRegionId)
        decisionPoints.insert(id);
    const QList<PedestrianRouteInfo> paths = mpSource->paths();
    QList<ConfigurationChecks::DecisionPointSurvey> survey;
    for (auto it = mhDecisionPointIdByRegionId.constBegin(); it != mhDecisionPointIdByRegionId.constEnd(); ++it) {
        ConfigurationChecks::DecisionPointSurvey point;
        point.id = it.value();
        for (const PedestrianRouteInfo& path : paths) {
            if (path.startPointId == point.id)
                point.outgoing.append(path.id);
            if (decisionPoints.contains(path.startPointId))
                continue; // local paths are never incoming
            // Only inner waypoints count, since a path that starts or ends in the area does not
            // cross it: of the areas 10, 20, 30, 40 only 20 and 30 are compared. The contains test
            // lists a path once even if it crosses the area twice.
            for (int i = 1; i + 1 < path.waypointAreaIds.size(); ++i)
                if (path.waypointAreaIds.at(i) == it.key() && !point.incoming.contains(path.id))
                    point.incoming.append(path.id);
        }
        survey.append(point);
    }
    ConfigurationChecks::verifyDecisionPoints(mmDecisionPointConfigInfo, survey);
    for (auto it = mmDecisionPointConfigInfo.constBegin(); it != mmDecisionPointConfigInfo.constEnd(); ++it) {
        // Keyed by the id of the incoming path; the key -1 holds the general list, used when the
        // path's own list gives no choice.
        QMap<int, QList<DistributionRun>> splits;
        const auto& lists = it->pedestrianTrafficDistributionConfigInfo;
        for (auto list = lists.constBegin(); list != lists.constEnd(); ++list)
            splits.insert(list.key(), DistributionRun::fromStored(list.value()));
        mhDecisionSplits.insert(it.key(), splits);
    }
}

bool PedestriansManager::shouldSwitchToLocalPath(long regionId) const
{
    return mhDecisionPointIdByRegionId.contains(regionId);
}

// Chooses the local path for a pedestrian in a decision area: first from the list for its incoming
// path, then from the general one. Callers must go by info.valid, because decisionPointId is
// already set when a later check finds no usable path.
PathInfo PedestriansManager::localPathInfo(long regionId, long incomingPathId, long& decisionPointId)
{
    const auto point = mhDecisionPointIdByRegionId.constFind(regionId);
    if (point == mhDecisionPointIdByRegionId.constEnd())
        return PathInfo();
    decisionPointId = point.value();
    long chosen = -1;
    {
        // The lock covers lookup and choice together, since choose() gets a modifiable entry and
        // the shared mRandom. It ends before the route is copied.
        const std::lock_guard<std::mutex> lock(mRandomMutex);
        const auto splits = mhDecisionSplits.find(decisionPointId);
        if (splits == mhDecisionSplits.end())
            return PathInfo();
        const auto own = splits->find(int(incomingPathId));
        if (own != splits->end()) {
            // When no entry is active at the present time, chosen stays -1 and the general list
            // below gets its turn.
            if (DistributionRun* entry = DistributionRun::active(own.value(), mrSimuTimeMs))
                chosen = mPathChooser.choose(entry, decisionPointId, mRandom);
        }
        if (chosen == -1) {
            const auto any = splits->find(-1);
            if (any == splits->end())
                return PathInfo();
            chosen = mPathChooser.choose(DistributionRun::active(any.value(), mrSimuTimeMs), decisionPointId, mRandom);
        }
    }
    const auto routed = mhPathsById.constFind(chosen);
    // No choice, an unknown path, a failed route and an empty route all come out the same: an
    // invalid PathInfo.
    if (chosen == -1 || routed == mhPathsById.constEnd() || !routed->ok || routed->points.isEmpty())
        return PathInfo();
    PathInfo info;
    info.valid = true;
    info.pathId = int(chosen);
    info.points = routed->points;
    info.middleTargetIndices = routed->middleTargetIndices;
    info.stairEntryIndices = routed->stairEntryIndices;
    info.regionMapId = mhRegionMapIdByPointId.value(decisionPointId);
    if (const RegionMap* map = regionMap(info.regionMapId))
        info.regionArea = map->path;
    return info;
}

bool PedestriansManager::pathRouted(long pathId) const
{
    return mhPathsById.value(pathId).ok;
}

// Counts in two stages: a coarse look at the neighbour index first, and distances only if that
// finds more than densityTooHighStandard. With a standard of 8 and 9 neighbours the distances are
// checked; 8 of them within 1.5 m make the point too dense, 7 do not.
bool PedestriansManager::startPointTooDense(long pointId) const
{
    const QPointF pos = mhStartPointPos.value(pointId);
    // The point's first path supplies the region map. Without a map there is no index to count in,
    // and the point passes as not too dense.
    const RoutedPath anyPath = mhPathsById.value(mmPathIdsByStartPoint.value(pointId).value(0));
    const RegionMap* map = regionMap(anyPath.regionMapId);
    if (!map)
        return false;
    const QList<Pedestrian*> around = PedestrianForces::neighbours(*map, pos);
    if (around.size() <= mModelParam.densityTooHighStandard)
        return false;
    int close = 0;
    for (Pedestrian* p : around)
        if (QLineF(p->current().pos, pos).length() <= crowdRadius)
            ++close;
    return close > crowdLimit;
}

bool PedestriansManager::createPedestrian(long pointId, long pathId, int typeCode)
{
    const RoutedPath path = mhPathsById.value(pathId);
    if (!mpSource)
        return false;
    const Body body = drawBody(typeCode);
    // Takes mRandom, so its place among the other draws is part of what makes a run repeatable.
    const QPointF pos = mpSource->randomStartPosition(pointId, mRandom);
    // Filled from the route that prepareRun found, so no path search is made here.
    PathInfo info;
    info.valid = true;
    info.waitsForVehicle = path.waitsForVehicle;
    info.pathId = int(pathId);
    info.points = path.points;
    info.middleTargetIndices = path.middleTargetIndices;
    info.stairEntryIndices = path.stairEntryIndices;
    info.regionMapId = path.regionMapId;
    if (const RegionMap* map = regionMap(path.regionMapId))
        info.regionArea = map->path;
    // A null result from addPedestrian is passed on as false, so the generator learns that nobody
    // was made.
    return addPedestrian(pathId, typeCode, body, pos, info, path.color, mhStartPointZValue.value(pointId, 0)) !=
           nullptr;
}

// Leaves the generation itself to mGeneration and supplies through hooks what that needs from the
// run's tables: path choice, path test, type draw, crowding test and creation. Start points
// without any path are kept out of pointsWithPaths.
void PedestriansManager::generate(int simuTimeMs)
{
    QSet<long> pointsWithPaths;
    for (auto it = mmPathIdsByStartPoint.constBegin(); it != mmPathIdsByStartPoint.constEnd(); ++it)
        if (!it->isEmpty())
            pointsWithPaths.insert(it.key());
    PedestrianGeneration::Hooks hooks;
    hooks.choosePath = [this](DistributionRun* entry, long pointId) {
        // The chooser and mRandom are shared with localPathInfo, hence the same lock.
        const std::lock_guard<std::mutex> lock(mRandomMutex);
        return mPathChooser.choose(entry, pointId, mRandom);
    };
    hooks.pathUsable = [this](long pathId) { return mhPathsById.value(pathId).ok; };
    hooks.drawType = [this](int composition) {
        return PedestrianDraws::typeCode(mRandom, mhCompositions, composition);
    };
    hooks.tooDense = [this](long pointId) { return startPointTooDense(pointId); };
    hooks.create = [this](long pointId, long pathId, int type) { return createPedestrian(pointId, pathId, type); };
    mGeneration.generate(simuTimeMs, mSettings.poissonArrivals, mRandom, pointsWithPaths, hooks);
}

// Goes through three timed phases: generation and boarding on this thread, movement in the pool,
// and the commit of the shared lists in list order. The time is stored first because the decision
// splits, the keyed draws and the trajectory lines all read mrSimuTimeMs.
void PedestriansManager::calcOneStep(int simuTimeMs)
{
    mrSimuTimeMs = simuTimeMs;
    // A network without paths makes nobody: the step costs the vehicle run nothing but the count
    // and, like every step, the status list (empty here) for those who draw the walking ones.
    if (mhPathsById.isEmpty() && mlPedestrians.isEmpty()) {
        if (mLastInfoEmit.elapsed() > 9) {
            mLastInfoEmit.restart();
            if (isSignalConnected(QMetaMethod::fromSignal(&PedestriansManager::sigUpdatePedestrianInfos)))
                emit sigUpdatePedestrianInfos({});
        }
        emit sigPedestrianRunInfo(mRunInfo);
        return;
    }
    QSet<long> stops;
    QHash<long, bool> traces;
    {
        const std::lock_guard<std::mutex> lock(mSnapshotMutex);
        // Swapped out under the lock and worked off after it, so that a requesting thread waits
        // only for two swaps. Requests that arrive from now on go to the next step.
        stops.swap(mStopRequests);
        traces.swap(mDebugTraceRequests);
    }
    // The list is walked only when something was asked for; a request for an id that is no longer
    // walking has no effect.
    if (!stops.isEmpty() || !traces.isEmpty())
        for (Pedestrian* p : qAsConst(mlPedestrians)) {
            if (stops.contains(p->id()))
                p->stop();
            const auto trace = traces.constFind(p->id());
            if (trace != traces.constEnd())
                p->setDebugTrace(trace.value());
        }
    QElapsedTimer phase;
    phase.start();
    // Runs before the count below is taken, so a pedestrian that joins the list here walks in this
    // same step.
    generate(simuTimeMs);
    calcShouldHookUp();
    alighting();
    boarding();
    takeCrossWalkVehicles();
    mStepTimes.generationNs += phase.nsecsElapsed();
    phase.restart();

    // Each pedestrian's step and its own part of the commit (its next status becomes its current
    // one; what the snapshot, the neighbour index and the trajectory take of it is copied out) run
    // in the pool, on the thread that has the pedestrian in its cache. During the step nobody reads
    // another pedestrian's status but through the index, which keeps its copies until the rebuild.
    const int count = mlPedestrians.size();
    // Sized before the pool starts: its threads fill their own slots at the same time, and a
    // resize would move the storage under them.
    mCommitted.resize(size_t(count));
    mSnapshotBack.resize(size_t(count));
    mFollowUps.resize(size_t(count));
    mPool.runRanges(count, BatchSize, [this](int from, int to) {
        for (int i = from; i < to; ++i) {
            // at() is a const access; a non-const [] could detach the shared list from several
            // threads at once.
            Pedestrian* p = mlPedestrians.at(i);
            p->calcStep();
            // Noted for the loop after the pool run, which then leaves alone the pedestrians that
            // have nothing to settle.
            mFollowUps[size_t(i)] = p->awaitsFollowUp();
        }
        commitOwnPart(from, to);
    });
    // Choices at decision points change shared counters and may draw: made here, in list order,
    // so that a run does not depend on thread timing. A pedestrian whose step ended at the choice
    // (a local path taken, or none given and the step walked on here) is committed again.
    for (int i = 0; i < count; ++i) {
        if (!mFollowUps[size_t(i)])
            continue;
        Pedestrian* p = mlPedestrians.at(i);
        if (p->resolveLocalPath())
            commitOwnPart(i, i + 1);
        // Done on this thread and not in the pool, where two pedestrians blocked by the same
        // vehicle could set its colour at the same time.
        if (IVehicle* blocking = p->takeBlockingVehicle())
            blocking->setColor(QStringLiteral("#ff6300"));
    }
    mStepTimes.movementNs += phase.nsecsElapsed();
    phase.restart();

    // The rest of the commit changes shared lists and counters, in list order.
    mhPedestriansOnCrossWalk.clear();
    // These lists hold bare pointers and describe a single step. They are emptied before finished
    // pedestrians are deleted below, and afterPedestrianStatusUpdated fills them again.
    mhPedestriansInRegion.clear();
    mhWaitingPedestrians.clear();
    mhBoardingPedestrians.clear();
    for (QList<BoardingArea>& list : mmBoardingAreasByLink)
        for (BoardingArea& area : list) {
            // The areas themselves stay in place; only their pedestrian lists start anew with each
            // step.
            area.waitingPedestrians.clear();
            area.hailedPedestrians.clear();
        }
    // The statuses for the scene items go out at most every 10 ms of wall time, and are gathered
    // only when they go out to somebody.
    const bool sendInfos = mLastInfoEmit.elapsed() > 9;
    const bool gatherInfos =
        sendInfos && isSignalConnected(QMetaMethod::fromSignal(&PedestriansManager::sigUpdatePedestrianInfos));
    QList<Pedestrian*> survivors;
    survivors.reserve(count);
    QList<PedestrianStatusInfo> statuses;
    if (gatherInfos)
        statuses.reserve(count);
    // The neighbour indexes are staged in list order and rebuilt in the pool beside the rest,
    // which stays on this thread: neither reads what the other writes.
    const auto ordered = [&]() {
        for (int i = 0; i < count; ++i) {
            Pedestrian* p = mlPedestrians.at(i);
            if (mCommitted[size_t(i)].gone) {
                // Both calls still need the pedestrian, so they come before the delete.
                pedestrianAboutToStop(p);
                countBoarded(p);
                // mlPedestrians keeps this dangling pointer until survivors replaces it after the
                // loop, so nothing in between may walk the old list.
                delete p;
                continue;
            }
            survivors.append(p);
            // The back buffer still holds this step's statuses here; publishSnapshot swaps it away
            // only later.
            if (gatherInfos)
                statuses.append(mSnapshotBack[size_t(i)].status);
            afterPedestrianStatusUpdated(p, i);
        }
    };
    // What follows needs both parts finished: survivors must be complete, and the next step's
    // neighbour searches read the rebuilt indexes.
    mPool.runBeside(ordered, {[this, count]() { rebuildNeighbourIndexes(count); }});
    if (sendInfos) {
        mLastInfoEmit.restart();
        if (gatherInfos)
            emit sigUpdatePedestrianInfos(statuses);
    }
    mlPedestrians = survivors;
    mRunInfo.runningCount = mlPedestrians.size();
    publishSnapshot();
    mStepTimes.commitNs += phase.nsecsElapsed();
    emit sigPedestrianRunInfo(mRunInfo);
}

// Commits the pedestrians from up to but not including to, and copies out what other code needs of
// them. It writes only to the slots of that range, so pool ranges that do not overlap need no
// lock. After a local choice it is called again for one pedestrian as (i, i + 1) and overwrites
// that slot.
void PedestriansManager::commitOwnPart(int from, int to)
{
    for (int i = from; i < to; ++i) {
        Pedestrian* p = mlPedestrians.at(i);
        p->commit();
        const PedestrianStatusInfo& now = p->current();
        PedestrianSnapshot& snapshot = mSnapshotBack[size_t(i)];
        Committed& committed = mCommitted[size_t(i)];
        snapshot.gone = committed.gone = now.state == Finished;
        // The other fields of both records may still hold an earlier step's values in this case,
        // so readers must test gone first.
        if (committed.gone)
            continue;
        snapshot.status = now;
        snapshot.weight = p->weight();
        snapshot.desiredSpeed = p->desiredSpeed();
        snapshot.maxSpeed = p->modelParam().maxSpeed;
        snapshot.maxAcce = p->modelParam().maxAcce;
        snapshot.color = p->color();
        snapshot.region = now.region ? now.region->regionInterface() : nullptr;
        committed.id = p->id();
        committed.state = now.state;
        committed.crossWalkId = now.crossWalkId;
        committed.pos = now.pos;
        committed.desiredSpeed = p->desiredSpeed();
        committed.map = findRegionMap(p->currentPath().regionMapId);
        // The bucket is worked out here in the pool, and rebuildNeighbourIndexes only stages the
        // result. A pedestrian without a region map stays unindexed and is therefore nobody's
        // neighbour.
        committed.indexed =
            committed.map && committed.map->neighbourIndex.prepare(p, committed.entry, committed.bucket);
        committed.regionId = p->regionId();
        committed.hailed = p->vehicleHailed();
        // Made in the pool, so that the ordered part only has to move the finished line.
        if (mSettings.recordTrace)
            committed.trajectoryLine = p->trajectoryLine(mrSimuTimeMs);
    }
}

// Stages in list order, so that the content of the buckets does not depend on which pool thread
// finished first. It works from the copies in mCommitted and never from the pedestrians, which may
// be deleted beside it.
void PedestriansManager::rebuildNeighbourIndexes(int count)
{
    for (int i = 0; i < count; ++i) {
        const Committed& committed = mCommitted[size_t(i)];
        if (!committed.gone && committed.indexed)
            committed.map->neighbourIndex.stagePrepared(committed.entry, committed.bucket);
    }
    // Maps in which nobody was staged are rebuilt too; otherwise they would keep the pedestrians
    // of the step before.
    for (auto& entry : mRegionMapList)
        entry.second->neighbourIndex.rebuild();
}

// Files one surviving pedestrian into the lists of this step. Called in list order on one thread,
// it keeps the order within each list repeatable.
void PedestriansManager::afterPedestrianStatusUpdated(Pedestrian* p, int i)
{
    // What this reads of the pedestrian its pool thread copied out, side by side.
    Committed& now = mCommitted[size_t(i)];
    if (mSettings.recordTrace)
        mmTrajectoryLines[now.id].append(std::move(now.trajectoryLine));
    const int region = now.regionId;
    // With cachePerRegion off these lists stay empty, and getPedestriansStatusByRegionId then
    // answers with an empty list for any region.
    if (mSettings.cachePerRegion && region != -1)
        mhPedestriansInRegion[region].append(p);
    if (now.crossWalkId != -1)
        mhPedestriansOnCrossWalk[now.crossWalkId].append(p);
    // The detectors take seconds: 1500 ms become 1.5, with 1000.0 keeping the fraction.
    mTravel.measure(mrSimuTimeMs / 1000.0, now.id, region, now.pos, now.desiredSpeed);
    // Only regions that are a bus station's passenger area count here, and waiting and boarding
    // pedestrians are listed apart.
    if ((now.state == WaitingForVehicle || now.state == WalkingToVehicle) &&
        mhStationIdByPassengerAreaId.contains(region)) {
        if (now.state == WaitingForVehicle)
            mhWaitingPedestrians[region].append(p);
        else if (now.state == WalkingToVehicle)
            mhBoardingPedestrians[region].append(p);
    }
    // Independent of the station test above: here a waiting pedestrian is filed by boarding area,
    // split by whether a vehicle has been hailed for it.
    if (now.state == WaitingForVehicle) {
        if (BoardingArea* area = mhBoardingAreaByRegionId.value(region))
            (now.hailed ? area->hailedPedestrians : area->waitingPedestrians).append(p);
    }
}

// The statuses were filled by the commit's pool part (mSnapshotBack, one per pedestrian of the
// list before the finished ones left it).
void PedestriansManager::publishSnapshot()
{
    // Built before the lock is taken, so that readers wait only for the two swaps. The old region
    // lists end up in this local and are freed after the lock, which was declared later, has been
    // released.
    QHash<long, QList<Online::Pedestrian::PedestrianStatus>> byRegion;
    for (auto it = mhPedestriansInRegion.constBegin(); it != mhPedestriansInRegion.constEnd(); ++it)
        for (Pedestrian* p : it.value())
            byRegion[it.key()].append(p->toPedestrianStatus());
    const std::lock_guard<std::mutex> lock(mSnapshotMutex);
    // Swapped and not copied: the storage of the previous snapshot becomes the back buffer that
    // the next step overwrites.
    mSnapshotPedestrians.swap(mSnapshotBack);
    mSnapshotByRegion.swap(byRegion);
}

QList<Online::Pedestrian::PedestrianStatus> PedestriansManager::allPedestrianStatus() const
{
    const std::lock_guard<std::mutex> lock(mSnapshotMutex);
    QList<Online::Pedestrian::PedestrianStatus> all;
    all.reserve(int(mSnapshotPedestrians.size()));
    // The snapshot has a slot for each pedestrian that took part in the step, including those that
    // finished in it, so the finished ones are filtered out here.
    for (const PedestrianSnapshot& snapshot : mSnapshotPedestrians)
        if (!snapshot.gone)
            all.append(Pedestrian::onlineStatus(snapshot.status));
    return all;
}

QList<Online::Pedestrian::PedestrianStatus> PedestriansManager::getPedestriansStatusByRegionId(long regionId) const
{
    const std::lock_guard<std::mutex> lock(mSnapshotMutex);
    return mSnapshotByRegion.value(regionId);
}

QList<IPedestrian*> PedestriansManager::allPedestrianStarted()
{
    std::vector<PedestrianSnapshot> pedestrians;
    {
        const std::lock_guard<std::mutex> lock(mSnapshotMutex);
        // Copied under the lock, so that building the views does not hold up the step when it
        // publishes.
        pedestrians = mSnapshotPedestrians;
    }
    // Destroys the views of the previous call; their pointers must not be used after this.
    mViews.clear();
    QList<IPedestrian*> views;
    for (const PedestrianSnapshot& snapshot : pedestrians) {
        if (snapshot.gone)
            continue;
        // Each view has its own allocation, so the pointers already collected stay good while
        // mViews grows.
        mViews.push_back(std::make_unique<PedestrianView>(snapshot, this));
        views.append(mViews.back().get());
    }
    return views;
}

// Only notes the id for calcOneStep. The ids form a set, so asking twice before a step is the same
// as asking once.
void PedestriansManager::requestStop(long pedestrianId)
{
    const std::lock_guard<std::mutex> lock(mSnapshotMutex);
    mStopRequests.insert(pedestrianId);
}

void PedestriansManager::requestDebugTrace(long pedestrianId, bool on)
{
    const std::lock_guard<std::mutex> lock(mSnapshotMutex);
    // The last request for an id before a step wins: on followed by off leaves the trace off.
    mDebugTraceRequests.insert(pedestrianId, on);
}

// Has to run before the queued reset or the next prepareRun, since either empties the lines and
// travel records written here. Travel detector results are written even when no trace was
// recorded.
void PedestriansManager::writePedestrianSimuResult(const QString& folder)
{
    if (mSettings.recordTrace) {
        PedestrianResultFiles::writeTrajectories(folder, mlPedestrianBaseInfoLines, mmTrajectoryLines);
        mmTrajectoryLines.clear();
        mlPedestrianBaseInfoLines.clear();
    }
    PedestrianResultFiles::writeTravelDetectors(folder, mTravel);
}

void PedestriansManager::stopSimu()
{
    // Set before the emit, since the receiving event loop may handle the signal at once. The run
    // tables stay filled until onSimuFinished or the next prepareRun empties them.
    mbResetPending = true;
    emit simuFinished();
    greyAllCrossWalkTrafficLights();
}

void PedestriansManager::onSimuFinished()
{
    // The flag is already down when prepareRun has started a new run since the stop, or when an
    // earlier queued signal has done the reset.
    if (!mbResetPending)
        return;
    mbResetPending = false;
    resetRunTables();
    mViews.clear();
    removePedestrianItems();
    mLastInfoEmit.restart();
    showAllCrossWalkTrafficLights();
}

const RegionMap* PedestriansManager::regionMap(const QUuid& id) const
{
    return findRegionMap(id);
}

// Gives a modifiable map from a const method, because the commit prepares index entries through
// it. An id that is not in the run gives null, which callers have to test for.
RegionMap* PedestriansManager::findRegionMap(const QUuid& id) const
{
    // A run has few region maps: comparing ids is cheaper than hashing one.
    if (mRegionMapList.size() <= 8) {
        for (const auto& entry : mRegionMapList)
            if (entry.first == id)
                return entry.second;
        return nullptr;
    }
    return mhRegionMapPointers.value(id);
}

// The force is zeroed first, so that the caller never sees an old value; without a region map the
// result is true with zero force.
bool PedestriansManager::neighbourForce(const Pedestrian& p, QVector2D& force) const
{
    force = QVector2D();
    const RegionMap* map = regionMap(p.currentPath().regionMapId);
    if (!map)
        return true;
    return PedestrianForces::neighbourForce(p, map->neighbourIndex, mForceSettings, force);
}

QVector2D PedestriansManager::wallDirection(const QUuid& mapId, const QPointF& pos) const
{
    const RegionMap* map = regionMap(mapId);
    return map ? PedestrianForces::wallDirection(*map, pos, mrGridCellSize) : QVector2D();
}

// Finds the topmost area at a position. With preferStairs the map's stairs are searched first by
// their whole shape, and the areas are looked at only when no stair contains the position.
IWalkableArea* PedestriansManager::regionAt(const QUuid& mapId, const QPointF& pos, bool preferStairs,
                                            bool onStaircase) const
{
    const RegionMap* map = regionMap(mapId);
    if (!map)
        return nullptr;
    // Ranks by height and then by area id, so that the answer does not depend on list order. With
    // areas 3 and 7 at equal height, 7 wins: once found it shuts out 3, while a found 3 still lets
    // 7 be tested.
    const auto above = [](IWalkableArea* found, IWalkableArea* area) {
        return found && (found->zValue() > area->zValue() ||
                         (found->zValue() == area->zValue() && found->areaId() > area->areaId()));
    };
    if (preferStairs) {
        IWalkableArea* found = nullptr;
        for (StairArea* stair : map->stairs)
            if (!above(found, stair) && stair->containsPos(pos))
                found = stair;
        if (found)
            return found;
    }
    IWalkableArea* found = nullptr;
    for (IWalkableArea* area : map->regions) {
        // Skipped before the shape test, since an area ranked below the present find could not
        // replace it anyway.
        if (above(found, area))
            continue;
        const StairArea* stair = area->stair();
        // On a staircase, a stair counts with its whole shape. Otherwise it counts only at the end
        // that lies on this map's layer: at the start of a stair from layer 1 to layer 2, the map
        // of layer 1 finds it and the map of layer 2 does not.
        if (onStaircase || !stair) {
            if (area->containsPos(pos))
                found = area;
        } else if (stair->reachStart(pos)) {
            if (stair->startLayerId() == map->layerId)
                found = area;
        } else if (stair->reachEnd(pos)) {
            if (stair->endLayerId() == map->layerId)
                found = area;
        }
    }
    return found;
}

QPainterPath PedestriansManager::regionPathArea(const QUuid& mapId) const
{
    const RegionMap* map = regionMap(mapId);
    return map ? map->path : QPainterPath();
}

bool PedestriansManager::staircaseRegionMap(long stairId, QUuid& mapId, QPainterPath& area) const
{
    const auto it = mStairJoins.staircaseMap.constFind(stairId);
    // The join table can name a map that was left out when meshing, so the map itself is looked up
    // as well. mapId and area are written only on success.
    if (it == mStairJoins.staircaseMap.constEnd() || !regionMap(*it))
        return false;
    mapId = *it;
    area = regionMap(*it)->path;
    return true;
}

bool PedestriansManager::isPosGridInRegion(const QUuid& mapId, const QPointF& pos) const
{
    const RegionMap* map = regionMap(mapId);
    return map && GridRouting::isPosGridInRegion(*map, pos, mrGridCellSize);
}

bool PedestriansManager::reachable(const QUuid& mapId, const QPointF& from, const QPointF& to) const
{
    const RegionMap* map = regionMap(mapId);
    // Without a region map nothing is reachable, so an unknown id gives false and no search is
    // made.
    return map && GridRouting::reachable(*map, from, to, mrGridCellSize);
}

int PedestriansManager::waitingTrafficLightStatus(const QUuid& mapId, const QPointF& pos, const QPointF& nextPos,
                                                  const QVector2D& direction, int& crossWalkId,
                                                  QUuid& lightAreaId) const
{
    // Stands in when there is no region map: the check still runs and simply sees no crosswalks.
    static const QList<CrossWalkView> none;
    const RegionMap* map = regionMap(mapId);
    return CrossWalkSignals::check(map ? map->crossWalks : none, pos, nextPos, direction, crossWalkId, lightAreaId);
}

// The pointer leads into the run's own table, so it must not be kept beyond resetRunTables; an
// unknown id gives null.
const CrossWalkView* PedestriansManager::crossWalk(int id) const
{
    const auto it = mhCrossWalks.constFind(id);
    return it == mhCrossWalks.constEnd() ? nullptr : &*it;
}

// Keyed by id and step time instead of drawn from a sequence: pedestrian 7 at 1500 ms gets the
// same number on whichever thread and in whatever order it is asked for, and a second call in that
// step repeats it. The casts through quint32 keep the low 32 bits without extending a sign, so -1
// becomes 4294967295.
double PedestriansManager::stepUniform(const Pedestrian& p) const
{
    return KeyedDraw::uniform(quint64(quint32(p.id())), quint64(quint32(mrSimuTimeMs)));
}
