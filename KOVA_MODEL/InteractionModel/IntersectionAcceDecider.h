// The interaction model's per-step yielding decider. At a run start it reads its switches and
// verifies the parameters; every step (simulation manager thread, while the workers wait) it
// walks the connector areas, gathers the vehicles approaching each lane connector, decides who
// gives way at each crossing point, records who is queued behind a stopped vehicle, breaks
// waiting cycles and turns the result into one imposed acceleration per vehicle; the worker
// threads then read that answer through calcAcce. Owned by the model's simulation part through a
// QSharedPointer. Lengths and positions are scene units, speeds scene units per second,
// accelerations scene units per second squared unless said otherwise.
#pragma once
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QSharedPointer>
#include <limits>
#include <set>

#include "CrossPointId.h"
#include "DeadlockBreaker.h"
#include "KovaModelGlobal.h"
#include "OnlineRecords.h"

class IVehicle;
class ILaneConnector;
class InteractionModelParameterProvider;

class KOVA_MODEL_EXPORT IntersectionAcceDecider
{
public:
    // The acceleration a vehicle must take this step.
    struct ImposedAcce
    {
        double acce = 0;
        int kind = 0; // 1: stop behind a blocking leader, 2: the strongest yielding constraint
    };
    struct WaitingState
    {
        void* laneObject = nullptr; // the lane or lane connector where the vehicle became slow
        int steps = 0;
    };

    explicit IntersectionAcceDecider(QSharedPointer<InteractionModelParameterProvider> provider);
    IntersectionAcceDecider(const IntersectionAcceDecider&) = delete;
    IntersectionAcceDecider& operator=(const IntersectionAcceDecider&) = delete;

    // GUI thread, before the run's threads drive.
    void beforeStart();
    // Simulation manager thread, once per step while the workers wait.
    void afterOneStep();
    // GUI thread, after the run.
    void afterStop();
    // Worker threads, after afterOneStep: the imposed acceleration of the vehicle, if any.
    bool calcAcce(IVehicle* vehicle, double& acce);

    bool interactionEnabled() const { return mbEnableInteraction; }
    bool avoidDeadlockEnabled() const { return mbEnableAvoidDeadlock; }
    // The step's results (read between steps).
    const WaitGraphs& waitTable() const { return mhAreaWaitTable; }
    const QHash<IVehicle*, ImposedAcce>& imposedAccelerations() const { return mhImposedAcce; }
    const std::set<int>& deadlockVictims() const { return mDeadlockBreaker.released(); }

    // The rules, also used on their own by the tests.
    // True when it added a constraint for the vehicle at the crossing point of its lane connector.
    bool decideAtCrossPoint(IVehicle* vehicle, const QList<IVehicle*>& candidates, const Online::CrossPoint& cp,
                            const QString& areaKey);
    void recordBlockingLeader(IVehicle* vehicle, const QList<IVehicle*>& candidates, const QString& areaKey);
    // Deceleration that stops the vehicle before a crossing point dist ahead of its front.
    double stopDecelBeforeCrossPoint(const Online::CrossPoint& cp, IVehicle* vehicle, IVehicle* other, double dist);
    // Fills the imposed accelerations from the wait table.
    void applyImposedAcce();
    // Seconds to cover x scene units from the current speed, accelerating at 8 up to the desired speed.
    static double travelTime(IVehicle* vehicle, double x);

private:
    struct Candidates
    {
        QList<IVehicle*> approaching; // on the lane connector, then the nearest upstream vehicle headed for it
        QList<IVehicle*> bookkeeping; // upstream vehicles first, then those on the lane connector
    };
    Candidates collectLaneConnectorVehicles(ILaneConnector* laneConnector);
    void updateWaitingState(const QList<IVehicle*>& vehicles);
    double vehiPosInLaneObj(IVehicle* vehicle);
    double crossPointDistOnLaneConnector(const Online::CrossPoint& cp, ILaneConnector* laneConnector);
    static IVehicle* leaderOf(IVehicle* vehicle);
    static double gapToLeader(IVehicle* vehicle);
    static bool isLeaderOnSameApproach(IVehicle* vehicle);
    static bool onVirtualLane(IVehicle* vehicle);
    static bool isHeldByRedLamp(IVehicle* vehicle, double distToEnd);
    const QList<IVehicle*>& vehiclesOnLaneConnector(ILaneConnector* laneConnector);
    const QList<IVehicle*>& vehiclesOnLane(long laneId, void* lane);
    const QList<Online::CrossPoint>& crossPointsOf(ILaneConnector* laneConnector);
    WaitEntry& recordOf(const QString& areaKey, IVehicle* vehicle);
    int remember(IVehicle* vehicle);
    IVehicle* vehicleById(long id) const;
    void setDebugColor(IVehicle* vehicle, const QString& color);
    void takeRunConstants();

    QHash<void*, QHash<IVehicle*, double>> mhVehiPosInLaneObj;
    QHash<CrossPointId, QHash<ILaneConnector*, double>> mhCrossPointDist; // for the run
    // Crossing points of each lane connector, asked of the network once per run (the network does
    // not change while a run goes on).
    QHash<ILaneConnector*, QList<Online::CrossPoint>> mhLaneConnectorCrossPoints;
    QHash<long, QList<IVehicle*>> mhLaneVehis;
    QHash<long, QList<IVehicle*>> mhLaneConnectorVehis;
    WaitGraphs mhAreaWaitTable; // connector area id (decimal) -> vehicle id -> what it waits for
    QHash<IVehicle*, ImposedAcce> mhImposedAcce;
    QHash<IVehicle*, WaitingState> mhWaitingState;
    QSet<IVehicle*> mhUpstreamVehis;
    // Vehicles named in this step's wait table by id: the imposed accelerations find them here
    // rather than asking the simulation interface for each id.
    QHash<long, IVehicle*> mhStepVehicles;
    QSet<IVehicle*> mhRecoloredVehis; // guarded by mMutex
    QMutex mMutex;
    DeadlockBreaker mDeadlockBreaker;
    QSharedPointer<InteractionModelParameterProvider> mpParamProvider;
    bool mbEnableInteraction = true;
    bool mbEnableAvoidDeadlock = true;
    bool mbShowColors = false; // the display setting, taken every step
    // The constants in scene units, taken once per run (the scale is fixed during a run).
    double mrStopGap = 0;      // 2 m kept behind a blocking leader
    double mrStoppedSpeed = 0; // 1 m/s: a slower leader counts as stopped
    double mrBlockingGap = 0;  // 4 m: a stopped leader this close blocks
    double mrSafeMargin = 0;   // 1.8 m around a crossing point
    double mrSlowSpeed = 0;    // 1.5 m/s: the waiting bookkeeping's threshold
    double mrExtraStop = 0;    // 0.01 m short of the safety margin
    // Where lane connectors cross pedestrian crosswalks, and the crosswalk rule against the
    // pedestrians on them, are not built yet: crosswalk items do not exist in the scene.
};
