// The one object of the pedestrian simulation: it keeps the pedestrian settings of the network
// (model parameters, start-point and decision-point configurations) and all run state, and drives
// a run: the start preparation (regions, grids, grid paths), the step (generation, the movement of
// all pedestrians in tasks of 30 on a pool of its own, each task committing its own pedestrians'
// statuses, then the ordered rest of the commit and the per-step indexes) and
// the result files at the stop. Lives in the GUI thread; run start and stop run there, the step in
// the simulation manager thread while the vehicle workers wait. Scripts read the snapshot of
// statuses published at each commit, never the lists the step replaces. It also keeps the
// network's travel detectors (their records; the ends are items of their areas) and, while the
// scene is shown, the items of the walking pedestrians, made and moved in the GUI thread through
// queued signals. The vehicle hooks (buses at stops, commercial vehicles) come from the driving
// threads between steps: the bus table is theirs under its lock, the commercial tables they only
// read. Metres and seconds.
#pragma once
#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QUuid>
#include <memory>
#include <mutex>
#include <vector>

#include "ADStar.h"
#include "IPedestrianPathConnectivityVerifier.h"
#include "KovaModelGlobal.h"
#include "OnlineRecords.h"
#include "PathChoice.h"
#include "PedestrianComposition.h"
#include "PedestrianDecisionPointConfigInfo.h"
#include "PedestrianForces.h"
#include "PedestrianGeneration.h"
#include "PedestrianIdAllocator.h"
#include "PedestrianModelParam.h"
#include "PedestrianNetworkSource.h"
#include "PedestrianPathStartPointConfigInfo.h"
#include "PedestrianStatusInfo.h"
#include "PedestrianTravelDetector.h"
#include "PedestrianType.h"
#include "PedestrianView.h"
#include "RegionIntegration.h"
#include "RegionMap.h"
#include "TGraphicsPedestrianItem.h"
#include "TaskPool.h"
#include "TravelMeasurement.h"
#include "VehicleDetours.h"

class IBusStationLine;
struct PedestrianModelRows;
class IGraphicsRegionItem;
class IVehicle;
class IPedestrianNetworkSource;
class IWalkableArea;
class Pedestrian;
class PedestrianPath;
class StairArea;
class TGraphicsPedestrianDecisionPoint;
class TGraphicsPedestrianPathEndPoint;
class TGraphicsPedestrianPathStartPoint;
class TGraphicsCrossWalkItem;
class TGraphicsPedestrianTravelDetector;

class KOVA_MODEL_EXPORT PedestriansManager : public QObject, public IPedestrianPathConnectivityVerifier
{
    Q_OBJECT

public:
    // Pedestrians per movement task; fine grid refinement below the base mesh; neighbour bucket side (m).
    static constexpr int BatchSize = 30;
    static constexpr int GridLevel = 2;
    static constexpr double NeighborCellSize = 10.0;

    // What a run start takes from the simulation settings.
    struct RunSettings
    {
        int simuAccuracy = 20;       // steps per simulated second
        int workerCount = 1;         // threads of the movement phase (the run's vehicle workers)
        bool recordTrace = false;    // collect and write the trajectory files
        bool poissonArrivals = true; // Poisson (true) or evenly spaced arrivals
        bool cachePerRegion = false; // keep per-area lists for the scripting query
    };

    // Wall time (ns) spent in the phases of the steps since the run start: the serial ones
    // (generation, the ordered part of the commit with the indexes) and the parallel movement
    // (with each pedestrian's own part of the commit).
    struct StepTimes
    {
        qint64 generationNs = 0;
        qint64 movementNs = 0;
        qint64 commitNs = 0;
    };

    PedestriansManager();
    ~PedestriansManager() override;

    // Settings kept with the network.
    PedestrianModelParam getPedestrianModelParam() const { return mModelParam; }
    void setPedestrianModelParam(const PedestrianModelParam& param) { mModelParam = param; }
    QMap<long, PedestrianPathStartPointConfigInfo> getPedestrianPathStartPointConfigInfo() const;
    void updatePedestrianPathStartPointConfigInfo(long id, const PedestrianPathStartPointConfigInfo& info);
    QMap<long, PedestrianDecisionPointConfigInfo> getPedestrianDecisionPointConfigInfo() const;
    bool getPedestrianDecisionPointConfigInfo(long id, PedestrianDecisionPointConfigInfo& info) const;
    void updatePedestrianDecisionPointConfigInfo(long id, const PedestrianDecisionPointConfigInfo& info);
    // Forgets the settings kept with the network that was open (model parameters, configurations,
    // travel detectors) before another network's are loaded.
    void clearNetworkSettings();
    // What a save writes from this manager when it took the network's settings at the read: the
    // middle points and paths, both kinds of configuration, the travel detectors and the parameters.
    PedestrianModelRows networkRows() const;

    // Where runs take the drawn network from (not owned; null: no pedestrians).
    void setNetworkSource(IPedestrianNetworkSource* source) { mpSource = source; }
    IPedestrianNetworkSource* networkSource() const { return mpSource; }

    // --- The drawn paths (GUI thread, no run going) ---
    QList<PedestrianPath*> getAllPedestrianPaths() const { return mlPedestrianPaths; }
    PedestrianPath* findPedestrianPath(long id) const;
    // Takes the path over and gives it a colour. Interactively (a path tool) a static path also
    // gets weight 1 in its start point's splits and is shown for editing; the loader passes false.
    void addPedestrianPath(PedestrianPath* path, bool interactive);
    QList<TGraphicsPedestrianPathPoint*> getAllPedestrianPathMiddlePoints() const;
    // A new start point's default generation: 500 pedestrians in the first hour.
    void onNewPdPathStartPointAdd(TGraphicsPedestrianPathStartPoint* point);
    // Neither does anything: a new decision point gets its splits when the first path passes it,
    // and no pedestrian boards anything through the manager.
    void onNewPdDecitionPointAdd(TGraphicsPedestrianDecisionPoint*) {}
    void getOn(Pedestrian*) {}
    // After the loader made every area: stacks them by id and hands them to the layer manager.
    void afterAllPedestrianAreasLoaded();
    void regionItemAdded(IGraphicsRegionItem* area, bool refresh);
    void onSceneScaleChanged(double factor);
    void selectPedestrianPath(long id);
    void showPedestrianPath(TGraphicsPedestrianPathStartPoint* point);
    void showPedestrianPath(TGraphicsPedestrianPathEndPoint* point);
    void showPedestrianPath(TGraphicsPedestrianPathPoint* point);
    void hidPedestrianPath(TGraphicsPedestrianPathStartPoint* point);
    void hidPedestrianPath(TGraphicsPedestrianPathEndPoint* point);
    void hideAllPedestrianPath();
    void hideAllPedestrianRegionHelperPoints();
    void hideAllCrossWalkTrafficLights();
    // The end of a run shows the crosswalk lights again (the run's start may have hidden them).
    void showAllCrossWalkTrafficLights();
    // The end of a run turns every crosswalk light grey: outside a run no light shows a colour.
    void greyAllCrossWalkTrafficLights();
    // Whether a pedestrian can walk from area b to area a: through overlapping areas of one layer
    // whose elevations differ by at most 1 m, and through stairs from their entry to their exit
    // (staircases both ways). Obstacles connect nothing.
    bool isConnected(IGraphicsRegionItem* a, IGraphicsRegionItem* b) const;
    // The scene items whose shapes meet the area's item (with a graphics scene, its colliding
    // items; without, the other pedestrian areas' items, in the scene's order).
    static QList<QGraphicsItem*> getCollidingRegionItems(IGraphicsRegionItem* area);
    // The scene items whose shapes meet the point's item; without a graphics scene, those that
    // meet the area the point stands in.
    static QList<QGraphicsItem*> getCollidingRegionItems(TGraphicsPedestrianPathPoint* point);
    // The paths drawn from the start or decision point with that id, in the order of the drawn
    // paths; and their ids in the same order.
    QList<PedestrianPath*> getPedestrianPathsByStartPointId(long id) const;
    QList<long> getPedestrianPathIdsByStartPointId(long id) const;
    // The ids of the static paths with a middle point in the area the decision point stands in,
    // each once; empty for a point outside every area.
    QList<long> getPathIdsByDecisionPoint(TGraphicsPedestrianDecisionPoint* point) const;
    // The decision-point configurations brought in line with the scene's decision points and the
    // static paths through their areas.
    void verifyDecisionPointConfigInfo();
    // Generation records whose composition is gone are dropped.
    void verifyStartPointConfigInfoCompositionType();

    // --- IPedestrianPathConnectivityVerifier ---
    bool isConnected(TGraphicsPedestrianPathPoint* point, bool dragged) override;
    void updateRelatedPaths(TGraphicsPedestrianPathPoint* point) override;

    // Run start: regions, grids and the grid path of every path; logs each path's outcome.
    void prepareRun(const RunSettings& settings);
    // The settings of the last run start (the defaults before any).
    const RunSettings& runSettings() const { return mSettings; }
    // One batch at simulated time simuTimeMs (ms).
    void calcOneStep(int simuTimeMs);
    // End of run: the result files into the run's result folder, then the reset.
    void writePedestrianSimuResult(const QString& folder);
    void stopSimu();

    // Run state, for the manager thread and tests.
    QList<Pedestrian*> getAllPedestrian() const { return mlPedestrians; }
    PedestrianRunInfo runInfo() const { return mRunInfo; }
    StepTimes stepTimes() const { return mStepTimes; }
    int stepMs() const { return mrStepMs; }
    bool pathRouted(long pathId) const;
    const QHash<QUuid, RegionMap>& regionMaps() const { return mhRegionMap; }

    // Published at every commit, safe to read from any thread while a run goes on.
    QList<Online::Pedestrian::PedestrianStatus> allPedestrianStatus() const;
    QList<Online::Pedestrian::PedestrianStatus> getPedestriansStatusByRegionId(long regionId) const;
    // Views of the pedestrians walking after the last commit, for scripts; owned by the manager and
    // valid until the next call or the end of the run (GUI thread).
    QList<IPedestrian*> allPedestrianStarted();
    // Ends the walk of a pedestrian at the start of the next step (any thread).
    void requestStop(long pedestrianId);
    // Switches the debug text of a pedestrian on or off from the start of the next step (any
    // thread; the pedestrian's item asks for it with shouldDebug).
    void requestDebugTrace(long pedestrianId, bool on);

    // Services of the pedestrian step (pool threads, read only but the serialised draw).
    const RegionMap* regionMap(const QUuid& id) const;
    bool neighbourForce(const Pedestrian& p, QVector2D& force) const;
    QVector2D wallDirection(const QUuid& mapId, const QPointF& pos) const;
    // The area of a position: among the region map's areas holding it, the highest, then the
    // largest id; null outside all of them. A stair counts only by its end on the map's layer,
    // unless the pedestrian walks on the staircase (onStaircase); preferStairs (a stair entry was
    // just reached) looks at the map's stairs first.
    IWalkableArea* regionAt(const QUuid& mapId, const QPointF& pos, bool preferStairs = false,
                            bool onStaircase = false) const;
    bool isPosGridInRegion(const QUuid& mapId, const QPointF& pos) const;
    bool reachable(const QUuid& mapId, const QPointF& from, const QPointF& to) const;
    int waitingTrafficLightStatus(const QUuid& mapId, const QPointF& pos, const QPointF& nextPos,
                                  const QVector2D& direction, int& crossWalkId, QUuid& lightAreaId) const;
    // Whether the area holds a decision point with local paths to offer.
    bool shouldSwitchToLocalPath(long regionId) const;
    long decisionPointOfRegion(long regionId) const { return mhDecisionPointIdByRegionId.value(regionId, -1); }
    // The local path chosen at the area's decision point for a pedestrian coming on incomingPathId;
    // invalid when there is none. Serialised with every other path choice and random draw.
    PathInfo localPathInfo(long regionId, long incomingPathId, long& decisionPointId);
    // The pedestrian types of the run (taken at run start).
    const QHash<long, PedestrianType>& pedestrianTypes() const { return mhTypes; }
    // The crosswalk with that id, or null.
    const CrossWalkView* crossWalk(int id) const;
    // The pedestrians on the crosswalk after the last commit (the interaction model's crosswalk
    // rule, simulation manager thread between the pedestrian steps).
    QList<Pedestrian*> getPedestriansOnCrossWalk(long crossWalkId) const
    {
        return mhPedestriansOnCrossWalk.value(crossWalkId);
    }
    // The pedestrian's uniform draw in [0, 1) for the current step (pool threads): keyed by its id
    // and the step's time, so that no draw depends on which thread asks first.
    double stepUniform(const Pedestrian& p) const;

    // --- Travel detectors (PedestriansManagerTravel.cpp; GUI thread) ---
    using TravelDetectorPair = QPair<TGraphicsPedestrianTravelDetector*, TGraphicsPedestrianTravelDetector*>;
    // A stored detector (the record is taken over): both ends are built in their areas of the
    // scene; without either area the record is freed and nothing is built.
    void addPedestrianTravelDetector(PedestrianTravelDetector* detector);
    // A detector the map tool drew, as (start end, end end), linked and sharing one record.
    void addPedestrianTravelDetector(const TravelDetectorPair& pair);
    // An end goes (from its destructor): the detector, its record and its other end go with it.
    void removeTravelDetector(TGraphicsPedestrianTravelDetector* item);
    QList<TravelDetectorPair> travelDetectorPairs() const { return mlTravelDetectorPairs; }
    // Every detector's record with the positions of its ends brought up to date, in order.
    QList<PedestrianTravelDetector*> getAllPedestrianTravelDetectorData() const;
    PedestrianTravelDetector* getPedestrianTravelDetectorInfoById(long id) const;
    // The detectors measured from this run start on: copies of the records, so that the run never
    // reads a record that is edited or freed meanwhile.
    void prepareTravelDetactorData();

    // --- Run accessors for the 3D view and plug-ins (PedestriansManagerScene.cpp) ---
    // The crosswalk item with that id at this run's start; null when unknown or before a run.
    TGraphicsCrossWalkItem* getCrossWalkItemById(long id) const;
    // The side of one cell of the walking-area mesh in scene pixels, set at run start (0 before).
    double getMeshWidth() const;
    // --- Stairs of the run (pool threads, read only) ---
    // The walkable outline of a region map (m); empty for an unknown id.
    QPainterPath regionPathArea(const QUuid& mapId) const;
    // The own region map of a staircase; false for other kinds or without one.
    bool staircaseRegionMap(long stairId, QUuid& mapId, QPainterPath& area) const;
    // The region map the stair's start (end) joins; null when none.
    QUuid startStairRegionMapId(long stairId) const { return mStairJoins.startMap.value(stairId); }
    QUuid endStairRegionMapId(long stairId) const { return mStairJoins.endMap.value(stairId); }

    // --- Vehicles on crosswalks ---
    // Where the run asks which vehicles stand on a crosswalk: the interaction model's crossing
    // decider when that model is active at run start (set there), else nobody. Manager thread.
    using CrossWalkVehicleSource = std::function<QList<IVehicle*>(long crossWalkId)>;
    void setCrossWalkVehicleSource(CrossWalkVehicleSource source) { mCrossWalkVehicles = std::move(source); }
    // Asked at every run start for that run's source (the interaction model's, when it is
    // active); without one no vehicle stands on a crosswalk.
    using CrossWalkVehicleProvider = CrossWalkVehicleSource (*)();
    void setCrossWalkVehicleProvider(CrossWalkVehicleProvider provider) { mCrossWalkVehicleProvider = provider; }
    QList<IVehicle*> getVehiclesOnCrossWalk(long crossWalkId) const;
    // The boxes of the vehicles on a crosswalk taken before this step's movement; null when none.
    const QList<VehicleDetours::Vehicle>* vehiclesOnCrossWalk(int crossWalkId) const;
    // The detour of a pedestrian on a crosswalk around the vehicles standing on it (pool threads):
    // true with the point to walk to; mustWait when it must stand still this step; blocking
    // receives a vehicle that blocks and cannot be passed.
    bool detourGoal(const Pedestrian& p, QPointF& goal, bool& mustWait, IVehicle*& blocking) const;

    // --- Buses at stations with a passenger area (hooks of the driving threads) ---
    // A bus standing at a stop, told every step of its dwell: recorded at the first call, later
    // calls renew the boarding figures. Several driving threads may call at once.
    void busArriving(IVehicle* vehicle, IBusStationLine* stationLine, int alightingCount, int alightingTime,
                     int boardingCount, int boardingTime);
    // The bus leaves: its stop is forgotten, and every pedestrian walking to a bus door waits again.
    void busOnLeaving(IVehicle* vehicle, IBusStationLine* stationLine);
    // The facing of a pedestrian waiting for a vehicle: across its station's direction line; (0, 0)
    // when it waits elsewhere.
    QVector2D waitingBusDirection(const Pedestrian& p) const;
    // Whether the pedestrian stands in the area holding its path's end point.
    bool waitingBusInRightRegion(const Pedestrian& p) const;
    // The passenger area at a bus station, -1 when none (run start).
    long passengerAreaOfStation(long stationId) const { return mhPassengerAreaIdByStationId.value(stationId, -1); }

    // --- Commercial vehicles picking up and setting down pedestrians ---
    // Where the step takes the running vehicles from (tests); the simulation interface's list
    // when unset.
    void setRunningVehicleSource(std::function<QList<IVehicle*>()> source) { mRunningVehicles = std::move(source); }
    // Driving hooks (driving threads, between steps; read only): the lane a commercial vehicle must
    // stop in, the room it has left to change into it (scene pixels), and its braking to stop
    // beside its area or stay there (scene pixels per s²). False: this model does not decide.
    bool shouldHookUp(IVehicle* vehicle, long& laneNumber) const;
    bool calcChangeLaneSafeDist(IVehicle* vehicle, double& dist) const;
    bool calcAcce(IVehicle* vehicle, double& acce) const;
    // Whether the run has a boarding area: without one the three above always answer false, so
    // the driving threads need not call them (a read of the run's table, no lock).
    bool hasBoardingAreas() const { return !mmBoardingAreasByLink.isEmpty(); }

signals:
    void sigUpdatePedestrianInfos(QList<PedestrianStatusInfo> statuses);
    void sigPedestrianRunInfo(PedestrianRunInfo info);
    void simuFinished();
    // A new walking pedestrian at scenePos (scene pixels) drawn in its path's colour, radius in m;
    // its item is made in the GUI thread (onCreateGPedestrian, through the scene mail).
    void sigCreateGPedestrian(long pedestrianId, QPointF scenePos, QColor color, double radius);
    // At a run start that prepares the areas (in the thread that starts the run): the scene's
    // walkable area items (crosswalks last), then its obstacles; empty without a scene.
    void sigAllPedestrianRegions(QList<IGraphicsRegionItem*> regions);
    void sigAllPedestrianObstacles(QList<IGraphicsRegionItem*> obstacles);

public slots:
    // The end-of-run reset queued by stopSimu: pedestrians deleted, run tables emptied (nothing
    // when a run has started since).
    void onSimuFinished();
    // The path goes (its item was deleted): out of the list and out of every split.
    void onRemovePedestrianPath(PedestrianPath* path);
    void onRemovePedestrianPathPoint(TGraphicsPedestrianPathPoint* point);
    void onPedestrianPathEndPointRemoved(TGraphicsPedestrianPathEndPoint* point);
    void onPedestrianPathStartPointRemoved(TGraphicsPedestrianPathStartPoint* point);
    void onPedestrianRegionItemRemoved(IGraphicsRegionItem* area);
    // The scene items of the walking pedestrians (GUI thread, from the scene mail): made at a
    // pedestrian's creation, moved by each status list, and removed once a list no longer holds
    // their pedestrian or at the end-of-run reset.
    void onCreateGPedestrian(long pedestrianId, QPointF scenePos, QColor color, double radius);
    void onUpdatePedestrianInfos(QList<PedestrianStatusInfo> statuses);
    // GUI thread: hands every letter of the scene mail, in the order posted, to the two above.
    void deliverSceneMail();

private:
    struct RoutedPath
    {
        long startPointId = 0;
        bool ok = false;
        bool waitsForVehicle = false;
        QColor color;
        QList<QPointF> points;
        QList<int> middleTargetIndices;
        QList<int> stairEntryIndices;
        QUuid regionMapId;
        long endAreaId = -1; // the area holding the end point
    };

    void resetRunTables();
    void prepareDecisionPoints();
    void generate(int simuTimeMs);
    bool createPedestrian(long pointId, long pathId, int typeCode);
    bool startPointTooDense(long pointId) const;
    // What the commit's pool part copies out of a pedestrian (besides its snapshot in
    // mSnapshotBack) for the part that keeps the list order, so that part reads flat arrays only:
    // the fields it reads come first and share one cache line.
    struct alignas(64) Committed
    {
        bool gone = false;   // finished: leaves the list at this commit
        bool hailed = false; // called to a vehicle door
        int id = 0;
        int state = Walking;
        int crossWalkId = -1; // the crosswalk stood on, -1 when none
        int regionId = -1;    // the area stood in, -1 when none
        QPointF pos;
        double desiredSpeed = 0; // m/s
        QString trajectoryLine;  // when trajectories are recorded
        // For the neighbour index.
        RegionMap* map = nullptr; // the map the pedestrian walks in, null when none
        bool indexed = false;     // whether it goes into the map's neighbour index
        int bucket = 0;
        NeighbourIndex::Entry entry;
    };
    // The part of the commit of the pedestrians [from, to) of the list that touches only each
    // pedestrian and its own slots of mSnapshotBack and mCommitted: runs in the pool, right after
    // their steps.
    void commitOwnPart(int from, int to);
    // Stages the committed pedestrians [0, count) of the list in the neighbour indexes, in list
    // order, and rebuilds the indexes.
    void rebuildNeighbourIndexes(int count);
    // The ordered part for the pedestrian at list position i, from what commitOwnPart copied out.
    void afterPedestrianStatusUpdated(Pedestrian* p, int i);
    void publishSnapshot();

    void removePathFromSplits(long pathId);
    static bool simulationRunning();

    // Kept with the network.
    QList<PedestrianPath*> mlPedestrianPaths; // owned, in the order they were added
    PedestrianModelParam mModelParam;
    QMap<long, PedestrianPathStartPointConfigInfo> mmStartPointConfigInfo;
    QMap<long, PedestrianDecisionPointConfigInfo> mmDecisionPointConfigInfo;
    QList<TravelDetectorPair> mlTravelDetectorPairs; // records owned, items owned by their areas
    IPedestrianNetworkSource* mpSource = nullptr;

    // Run constants, taken at run start.
    RunSettings mSettings;
    int mrStepMs = 50;
    double mrMeshWidth = 0;    // m
    double mrGridCellSize = 0; // m
    QHash<long, PedestrianType> mhTypes;
    QHash<long, PedestrianComposition> mhCompositions;
    PedestrianForces::Settings mForceSettings;
    QHash<QUuid, RegionMap> mhRegionMap;
    // The same maps in making order, for the look-ups of the steps: never looked up through the
    // hash during a run, so that a copy handed out by regionMaps() cannot make it detach.
    std::vector<std::pair<QUuid, RegionMap*>> mRegionMapList;
    QHash<QUuid, RegionMap*> mhRegionMapPointers;
    RegionMap* findRegionMap(const QUuid& id) const;
    QHash<long, QUuid> mhRegionMapIdByRegionId;
    QHash<long, RoutedPath> mhPathsById;
    QHash<long, QPointF> mhStartPointPos;   // m
    QHash<long, double> mhStartPointZValue; // the z value of the start point's layer, where it is valid
    QMap<long, QList<long>> mmPathIdsByStartPoint;
    QHash<long, long> mhDecisionPointIdByRegionId;
    QHash<long, QUuid> mhRegionMapIdByPointId;
    QHash<long, CrossWalkView> mhCrossWalks;
    // Run state of the decision points' splits: decision point → incoming path (or -1) → intervals.
    QHash<long, QMap<int, QList<DistributionRun>>> mhDecisionSplits;

    // Run state.
    bool mbResetPending = false; // a stop's reset is queued and no run has started since
    int mrSimuTimeMs = 0;
    QList<Pedestrian*> mlPedestrians;
    PedestrianRunInfo mRunInfo;
    StepTimes mStepTimes;
    QRandomGenerator mRandom{1};
    std::mutex mRandomMutex; // the generator is shared by the tasks' draws and the path choices
    PathChooser mPathChooser;
    PedestrianGeneration mGeneration;
    PedestrianIdAllocator mIds;
    TravelMeasurement mTravel;
    QHash<long, QList<Pedestrian*>> mhPedestriansInRegion;
    QHash<long, QList<Pedestrian*>> mhPedestriansOnCrossWalk;
    QMap<long, QStringList> mmTrajectoryLines;
    QStringList mlPedestrianBaseInfoLines;
    QElapsedTimer mLastInfoEmit;
    TaskPool mPool;

    // The snapshot scripts read.
    mutable std::mutex mSnapshotMutex;
    std::vector<PedestrianSnapshot> mSnapshotPedestrians; // in list order, the gone ones kept
    std::vector<PedestrianSnapshot> mSnapshotBack;        // the next one, filled outside the lock
    std::vector<Committed> mCommitted;                    // by list position, during the commit
    std::vector<char> mFollowUps; // by list position: the step left a choice or a vehicle to mark
    QSet<long> mStopRequests;
    QHash<long, bool> mDebugTraceRequests;               // pedestrian id -> debug text on, the last ask winning
    std::vector<std::unique_ptr<PedestrianView>> mViews; // handed to scripts, GUI thread
    QHash<long, QList<Online::Pedestrian::PedestrianStatus>> mSnapshotByRegion;

    // Scene side of a run (PedestriansManagerScene.cpp).
    // Whether this run's pedestrians get scene items: only while the scene is shown in a view.
    void prepareSceneItems();
    // Each drawn path takes its routed grid path of this run (rough path, must-pass and stair
    // entry indexes, whether it ends at a vehicle).
    void storeRoutesInPaths();
    void announcePedestrian(Pedestrian* pedestrian);
    void removePedestrianItems();
    bool mbShowItems = false;
    QMetaObject::Connection mItemCreations;
    QMetaObject::Connection mItemUpdates;
    // The step's item requests travel to the GUI thread in this mail: posted on the manager thread
    // under the lock, taken by deliverSceneMail, which an argument-free queued call wakes. So the
    // hand-over is one the sanitizers see, unlike arguments queued through the toolkit.
    struct SceneLetter
    {
        bool creation = false; // a new item, else a status list
        long pedestrianId = 0;
        QPointF scenePos;
        QColor color;
        double radius = 0;
        QList<PedestrianStatusInfo> statuses;
    };
    void postSceneLetter(SceneLetter letter);
    std::mutex mSceneMailLock;
    QList<SceneLetter> mSceneMail;                                    // under mSceneMailLock
    QHash<long, TGraphicsCrossWalkItem*> mhCrossWalkItems;            // run: by crosswalk id
    QHash<long, QPointer<TGraphicsPedestrianItem>> mhPedestrianItems; // GUI thread: by pedestrian id
    // Stairs of the run, by id, and the region maps their ends join (run start).
    QHash<long, StairArea*> mhStairs;
    RegionIntegration::StairJoins mStairJoins;

    // Vehicles on crosswalks: where they come from, and their boxes for the current step.
    void takeCrossWalkVehicles();
    CrossWalkVehicleSource mCrossWalkVehicles;
    CrossWalkVehicleProvider mCrossWalkVehicleProvider = nullptr;
    QHash<int, QList<VehicleDetours::Vehicle>> mhCrossWalkVehicleBoxes;
    double mrScale = 1.0; // m per scene pixel, taken at run start

    // Buses standing at stops, by vehicle id (ordered, so that a run does not depend on which
    // driving thread told first); written by the driving threads under the lock.
    struct BusArrivalInfo : BusArrivingPedestrianGenInfo
    {
        QSet<int> walkers; // pedestrians called to its door and walking there
    };
    // The body drawn for a new pedestrian of a type.
    struct Body
    {
        double radius = 0;
        double weight = 0;
        double desiredSpeed = 0;
    };
    Body drawBody(int typeCode);
    // Makes a pedestrian of the path at pos (m) and adds it to the run; null when no id is left.
    Pedestrian* addPedestrian(long pathId, int typeCode, const Body& body, const QPointF& pos, const PathInfo& path,
                              const QColor& color, double zValue);
    void prepareBusStations();
    // The bus passengers of the batch, then the commercial vehicles' (the step driver ignores the
    // answers): alighting answers true when in this call at least one bus passenger and at least
    // one commercial-vehicle passenger got out; boarding always answers false.
    bool alighting();
    bool boarding();
    // A pedestrian that reaches a bus door gets on: it counts as boarded by that bus.
    void countBoarded(Pedestrian* p);
    std::mutex mBusMutex; // guards mmBusArrivals and the walks busOnLeaving cancels
    QMap<long, BusArrivalInfo> mmBusArrivals;
    QHash<long, long> mhPassengerAreaIdByStationId;
    QHash<long, long> mhStationIdByPassengerAreaId;
    QHash<long, QLineF> mhBusStationDirections; // m
    QHash<long, IWalkableArea*> mhAreasById;
    QHash<long, QList<Pedestrian*>> mhWaitingPedestrians;  // passenger area → waiting (after the commit)
    QHash<long, QList<Pedestrian*>> mhBoardingPedestrians; // passenger area → walking to a door

    // A boarding or alighting area beside a link during a run, with who waits and who stops there.
    struct BoardingArea
    {
        PedestrianBoardingAreaInfo info;
        IWalkableArea* region = nullptr;
        QVector2D normal;                      // the edge turned by +90 degrees
        QList<Pedestrian*> waitingPedestrians; // waiting, no vehicle hailed (after the commit)
        QList<Pedestrian*> hailedPedestrians;  // waiting for a hailed vehicle (after the commit)
        QList<IVehicle*> pickUpVehicles;       // stopped beside it to pick up
        QList<IVehicle*> dropOffVehicles;      // stopped beside it to set down
    };
    void prepareBoardingAreas();
    void calcShouldHookUp();
    // Sends hailing pedestrians to the door; always answers false.
    bool commercialVehicleBoarding();
    bool commercialVehicleAlighting();
    void pedestrianAboutToStop(Pedestrian* p);
    // Where a stopped vehicle's door meets the area's edge, in scene pixels; false when there is none.
    bool doorPoint(IVehicle* vehicle, const BoardingArea& area, QPointF& door) const;
    // The vehicle's centre along its link (scene pixels).
    static double alongLink(IVehicle* vehicle);
    std::function<QList<IVehicle*>()> mRunningVehicles;
    QMap<long, QList<BoardingArea>> mmBoardingAreasByLink; // by link, ascending far end
    QHash<long, BoardingArea*> mhBoardingAreaByRegionId;
    QHash<long, BoardingArea*> mhHookedVehicles;
    QHash<long, int> mhHailedCounts;
    QHash<long, QSet<long>> mhVehiclePassengers; // pedestrians walking to the vehicle's door
    QHash<long, int> mhLastAlightingTimeMs;
    QHash<long, int> mhHookUpLanes;
    QHash<long, long> mhPickUpAreaIds;
};
