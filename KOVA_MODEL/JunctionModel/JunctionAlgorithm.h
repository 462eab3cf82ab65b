// The one object holding the parameters of the junction model's computations (path search,
// path-flow estimation, junction evaluation). Held by gpJunctionAlgorithm, replaced by a new
// instance with the defaults at every network load; lives on the GUI thread, where the settings
// loader and the dialogs write its members.
#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QVector>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "JunctionEvaluationRecords.h"
#include "JunctionRecords.h"
#include "KovaModelGlobal.h"
#include "OnlineRecords.h"

class GConnector;
class GJunction;
class GLaneConnector;
struct DepartureFlow;
class IConnector;
class ILaneConnector;
class ILink;
struct JunctionEvaluationResult;

// Paths by (entry link id, exit link id); each path lists the links from entry to exit.
using JunctionPathMap = QMap<QPair<long, long>, QVector<QList<ILink*>>>;

class KOVA_MODEL_EXPORT JunctionAlgorithm : public QObject
{
    Q_OBJECT
public:
    JunctionAlgorithm();
    // Waits for the evaluation in progress and ends the evaluation thread.
    ~JunctionAlgorithm() override;

    // Applies one row of table JunctionCommon (key and value as stored). Empty keys or values,
    // unknown keys and values that are no number (logged) change nothing. "TimeRanking" holds the
    // flow periods, which are not a member (see JunctionSqlOperate).
    void applyCommonSetting(const QString& key, const QString& value);

    // Up to minPathNum paths, shortest first and filtered (filterPaths), from every entry link
    // (no upstream connector) to every exit link (no downstream connector) of the network.
    JunctionPathMap searchPaths(const QList<IConnector*>& connectors, const QList<ILink*>& links) const;
    // The same inside one junction: entry and exit links are judged against the junction's
    // connectors, and edges to connectors outside them are dropped.
    JunctionPathMap searchJunctionPaths(const QList<IConnector*>& connectors, const QList<ILink*>& links,
                                        const QList<IConnector*>& junctionConnectors) const;
    // Drops U-turns made around a block where a left turn was available, paths much longer than
    // the first or zig-zagging, and paths that use a link twice.
    static JunctionPathMap filterPaths(const JunctionPathMap& paths);
    // Path-flow estimation for one flow period: the counts (connector id to vehicles) reproduced
    // by route flows shared by a logit rule over BPR travel times; uncounted connectors are held
    // within their capacity. Writes the route flows of the scene's routes into routeFlows and the
    // last iteration's connector flows and relative errors into ghConnectorAssignedFlows and
    // ghConnectorRelativeErrors. Nothing for a period id that is no flow period. Routes over a
    // link with limit speed 0 take no flow; such links are logged once.
    void calculateFlows(const QMap<int, int>& counts, int periodId, QMap<int, double>& routeFlows);
    // The scene's links, connectors and routes as the estimation reads them.
    struct FlowEstimationInputs
    {
        struct LinkParams
        {
            double capacity = 0;       // veh/h
            double freeFlowTime = 0;   // s
            QList<int> fromConnectors; // upstream connector ids
        };
        struct ConnectorParams
        {
            bool observed = false;
            int capacity = 0; // veh/h
        };
        struct Route
        {
            int id = 0;
            QVector<int> links;      // distinct link ids in order
            QVector<int> connectors; // the connectors joining consecutive links
            bool blocked = false;    // over a link with limit speed 0
        };
        QHash<int, LinkParams> links;
        QHash<int, ConnectorParams> connectors;
        QVector<Route> routes;
        QList<int> zeroSpeedLinks;
    };
    FlowEstimationInputs buildFlowEstimationInputs(const QMap<int, int>& counts) const;
    // Departure counts and route shares of one period from its route flows: every departure point
    // (id, link id) gets the flows of the routes whose decision point lies on its link, rounded;
    // each such decision point gets the routes' shares in percent of that count, truncated.
    // Appends to departures and to gmDecisionPointFlowRatios.
    static void buildDepartureFlows(const QMap<int, double>& routeFlows, int startTime, int endTime,
                                    const QList<QPair<int, int>>& departurePoints, QVector<DepartureFlow>& departures);
    // The same with the scene's departure points.
    static void buildDepartureFlows(const QMap<int, double>& routeFlows, int startTime, int endTime,
                                    QVector<DepartureFlow>& departures);

    // Mode 1: none of the link's upstream connectors is in the list; 2: the same downstream;
    // 3: either; any other mode: true.
    static bool isBoundaryLink(ILink* link, const QList<IConnector*>& connectors, int mode);

    // Path search and path-flow estimation.
    int minPathNum = 3;     // paths sought per entry/exit pair; "LineMinPathNum"
    double theta = 0.1;     // logit dispersion; "Theta"
    double bprA = 0.15;     // BPR coefficient a; "BPRA"
    int bprB = 4;           // BPR exponent b; "BPRB"
    int maxIterateNum = 50; // iteration limit of the estimation; "MaxIterateNum"

    // Junction evaluation.
    int evaluationInterval = 30000; // ms; "IntervalSeconds" in seconds
    int stopSpeed = 5;              // km/h below which a vehicle counts as stopped; "SpeedLimit"
    int stopTime = 3000;            // ms slow before a vehicle counts as stopped; "TimeLimit" in whole seconds
    int conflictTime = 1000;        // ms between two passages that conflict; "ConflictTimeLimit" in whole seconds
    int ttcLimit = 3;               // s, largest TTC recorded; not stored
    int petLimit = 10;              // s, largest PET recorded; not stored

    // Crossing points and conflict points (GUI thread, at a network load or a new junction).
    // Every crossing of two lane connectors of the network, under its main lane connector.
    void buildCrossPointIndex();
    // Numbers the junction's conflict points from the index; once per junction.
    void buildTurnData(GJunction* junction);
    QHash<ILaneConnector*, QList<Online::CrossPoint>> hLaneConnectorCrossPoints;

    // Per-step conflict sampling (simulation manager thread): the vehicles on the junctions' lane
    // connectors that cross another one and those within reach of the stop line of such a lane
    // connector's lane, paired at each crossing of two such lane connectors into TTC samples.
    // The walk's plan is made at the first step of a run and kept until resetSamplingPlan.
    void collectLaneConnectorVehicles();
    void sampleConflicts();
    // Drops the sampling plan (GUI thread, at the start and the end of a run, while no step runs).
    void resetSamplingPlan();

    // The evaluation run. startEvaluationTask (manager thread) takes the interval's sample records
    // out of the live ones and queues them for one evaluation on the evaluation thread, which
    // files them into the keyed stores; process evaluates those (as mSampleSnapshot and
    // hConnectorSampleSnapshot) from cleared interval values, keeps a copy of what the windows
    // show of it and signals calculationFinished, whose handler runs on the GUI thread.
    void startEvaluationTask(double fSimuTime);
    void process(double fSimuTime, LinkLaneSamples linkSamples, ConnectorSamples connectorSamples);
    // Blocks until every queued evaluation has run (GUI thread, before the result files).
    void waitForEvaluations();
    // Hands every finished evaluation not yet handed over to the windows, oldest first, each
    // once (GUI thread): the handler of calculationFinished, and the end of a run before the
    // windows show it, since the signals of its last evaluations may still wait in the queue.
    void handOverEvaluations();
    // Empties the snapshots, the per-lane tables and the interval values of every result holder.
    // The caller holds evaluationMutex.
    void resetEvaluationData();
    // Empties the interval values of every result holder, the named turns' included.
    static void clearIntervalValues();

    // The steps of one evaluation, in the order process runs them; each needs evaluationMutex.
    void computePassVolume();
    void computeLaneQueues();
    void computeLaneStops();
    void computeLaneSpeeds();
    void computeConflicts(double fSimuTime);
    void computeLaneTurnShares();
    void aggregateJunctionResults(double time);
    void aggregateFlow(double time);
    void aggregateQueues(double time);
    void aggregateStopsAndDelay(double time);
    void aggregateSpeed(double time);
    void updateResultHistories();
    static void appendIntervalHistory(const QSharedPointer<JunctionEvaluationResult>& result);
    static void updateCumulativeIndicators(const QSharedPointer<JunctionEvaluationResult>& result);
    // Turns the chosen named turns' histories into turn-key, approach and junction figures (GUI
    // thread, result import).
    void aggregateTurnCumulatives(GJunction* junction);

    // Lanes of the network as (link id, lane count), taken on the GUI thread before a run so the
    // evaluation thread never reads the scene.
    void takeNetworkLanes();
    QVector<QPair<int, int>> mNetworkLanes;

    LinkLaneSamples mSampleSnapshot;
    ConnectorSamples hConnectorSampleSnapshot;
    QMap<LaneKey, PassVolumeData> mhPassVolumeData;
    QHash<LaneKey, QHash<int, int>> mhLaneTurnVolume;
    QMap<LaneKey, LaneStopsData> mhLaneStopsPerVeh;
    QMap<LaneKey, LaneQueueData> mhLaneMaxQueue;
    QMap<LaneKey, LaneSpeedData> mhLaneSpeed;
    // Serialises evaluations and guards the result holders, the per-lane tables and the conflict
    // points' counters.
    std::mutex evaluationMutex;
    // True while the GUI thread hands an evaluation's results over, holding evaluationMutex
    // (GUI thread only).
    bool handingOver() const { return mHandingOver; }

signals:
    void calculationFinished();

private:
    void onCalculationFinished();
    // The copies of the result holders that the evaluation just done hands over (evaluation
    // thread, under evaluationMutex).
    void keepForHandOver();
    // The snapshots and the per-lane tables of the evaluation just handed over.
    void clearEvaluationInputs();
    void evaluationLoop();
    template <typename Data> void giveEveryLane(QMap<LaneKey, Data>& table, const Data& initial) const;

    std::mutex mQueueMutex;
    std::condition_variable mQueueChanged;
    struct QueuedEvaluation
    {
        double time;
        IntervalSampleRecords records;
    };
    std::deque<QueuedEvaluation> mQueued;
    // Emptied records of evaluations done, given back to the run so that its buffers keep
    // their storage from interval to interval (under mQueueMutex).
    std::vector<IntervalSampleRecords> mSpareRecords;
    bool mBusy = false;
    bool mStopping = false;
    std::thread mEvaluationThread;
    bool mHandingOver = false;
    // Finished evaluations waiting for the GUI thread, oldest first. Each signal of
    // calculationFinished takes all there are: the GUI thread may be slow to take a signal, and
    // what it reads then are these copies, so no evaluation is shown with a later one's values,
    // skipped or shown twice.
    std::mutex mHandOverMutex;
    std::deque<EvaluationHandOver> mHandOvers; // under mHandOverMutex
    // Both lane connectors of every crossing of hLaneConnectorCrossPoints.
    QSet<ILaneConnector*> mCrossingLaneConnectors;
    // The keys of hLaneConnectorCrossPoints in the order the network lists their lane connectors.
    QVector<ILaneConnector*> mCrossPointOrder;

    // The run's conflict-sampling plan, flat and indexed (manager thread during a run). Only the
    // lane connectors of a crossing whose both sides lie in a junction are sampled, each once
    // however many junctions hold it; a step fills only the ones the kernel lists vehicles on.
    void buildSamplingPlan();
    struct SampledLaneConnector
    {
        GLaneConnector* laneConnector = nullptr;
        int lane = -1; // its from-lane in mSampledLanes
        int step = -1; // the step that filled first and count
        int first = 0; // its vehicles' records in mConflictVehicles
        int count = 0;
    };
    struct SampledLane
    {
        long laneId = 0;
        // The least distance along a lane connector of the crossings this lane's vehicles are
        // paired at (scene units).
        double nearestCrossing = 0;
        int step = -1; // the step that filled first and count
        int first = 0; // its vehicles near the stop line in mConflictVehicles
        int count = 0;
    };
    // The sampled lane connectors of one connector, or the sampled lanes of one link.
    struct SampledSection
    {
        QVector<int> members;
        int step = -1; // the step that visited the section
    };
    struct SampledCrossing
    {
        int main = 0;        // mSampledLaneConnectors
        int other = 0;       // mSampledLaneConnectors
        double distance = 0; // scene units along the main lane connector
        int mainConnectorId = 0;
        int otherConnectorId = 0;
    };
    // One vehicle as the TTC pairing reads it; valid for one step.
    struct ConflictVehicle
    {
        int vehicleId = 0;
        double distInRoad = 0; // scene units
        double speed = 0;      // m/s
        bool onUpstreamLane = false;
    };
    using Arrival = QPair<int, double>; // (vehicle id, arrival value)
    void appendArrivals(const SampledLaneConnector& laneConnector, double distance, QVector<Arrival>& arrivals) const;
    void pairArrivals(const QVector<Arrival>& from, const QVector<Arrival>& to, int connectorId, int now);
    bool mSamplingPlanBuilt = false;
    int mSamplingStep = 0;
    QVector<SampledLaneConnector> mSampledLaneConnectors;
    QVector<SampledLane> mSampledLanes;
    QVector<SampledSection> mSampledConnectors;
    QVector<SampledSection> mSampledLinks;
    QHash<GConnector*, int> mhSampledConnectorIndex;
    QHash<long, int> mhSampledLinkIndex; // by link id
    QVector<SampledCrossing> mSampledCrossings;
    QVector<ConflictVehicle> mConflictVehicles; // this step's records, reused
    QVector<Arrival> mMainArrivals, mOtherArrivals;
    QList<int> mReportedZeroSpeedLinks;
    // Per lane the vehicles counted as passing its end in the last evaluation: one still on the
    // lane (waiting within reach of the stop line) is not counted again.
    QHash<LaneKey, QSet<int>> mCountedPasses;
};

KOVA_MODEL_EXPORT extern QSharedPointer<JunctionAlgorithm> gpJunctionAlgorithm;

// The hold on gpJunctionAlgorithm's evaluationMutex of a GUI-thread reader of the result holders
// (charts, heat map): the evaluation thread writes them while a run goes. Empty inside the
// hand-over of an evaluation, which holds the mutex already, and without an algorithm.
KOVA_MODEL_EXPORT std::unique_lock<std::mutex> lockEvaluationResults();
