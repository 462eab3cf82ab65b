// Simulation part of the toll station model. Owned by TollStationModel. beforeStart and afterStop
// run on the thread that starts and stops the run, afterOneStep in the simulation manager's step,
// the per-vehicle hooks on the worker threads. The hooks answer at once in a run without toll
// objects, and after look-ups without a lock (the road's entry in a table made at run start, the
// vehicle's decision) for vehicles without a toll decision and on roads without toll segments.
#pragma once
#include <QList>
#include <QObject>
#include <QSet>
#include <deque>

#include "IModelSimu.h"
#include "KovaModelGlobal.h"
#include "TollRoadFlags.h"
#include "TollRoadPoints.h"

class TollStation;
struct TollLane;
struct TollSegment;
struct VehicleTollDecision;

class KOVA_MODEL_EXPORT TollStationModelSimu : public QObject, public IModelSimu
{
    Q_OBJECT

public:
    TollStationModelSimu() = default;

    // Rebuilds the toll lane tables and the decision tables, resets the window clock and emits
    // beforeSimulateStart; keepOn is left as it is.
    void beforeStart(bool& keepOn) override;
    void afterStop() override;
    // At least every 2 simulated seconds: the toll lanes' time windows, and the decision tables
    // when a lane went in or out of service.
    void afterOneStep() override;
    // The vehicle's toll decision.
    void afterStep(IVehicle* vehicle) override;
    // Approach to, service at and release from the toll points.
    bool calcAcce(IVehicle* vehicle, double& acce) override;
    // Speed cap towards the passing speed on the approach.
    bool reSetSpeed(IVehicle* vehicle, double& speed) override;
    void beforeNextPoint(IVehicle*, bool&) override {}
    // The lane connector towards the vehicle's toll lane.
    ILaneConnector* candidateLaneConnector(IVehicle* vehicle, ILaneConnector* proposed) override;
    // No free lane change while a toll segment of the vehicle's lane lies ahead.
    void beforeToLeftFreely(IVehicle* vehicle, bool& keepOn) override;
    void beforeToRightFreely(IVehicle* vehicle, bool& keepOn) override;
    QList<int> calcLimitedLaneNumber(IVehicle* vehicle) override;
    // Safe distance 0 on the link of the vehicle's toll lane.
    bool calcChangeLaneSafeDist(IVehicle* vehicle, double& dist) override;

    qint64 lastUpdateSecond() const { return mLastUpdateSecond; }

    // The approach control at the toll points of one toll lane: true with acce set when it
    // decides. d is the vehicle's front reference (scene units), v its speed, vTarget its passing
    // speed (scene units per second); tollType may be changed for the rest of the call. decision
    // is the vehicle's (null: none), through which its service state is read.
    static bool tollPointApproachAcce(TollStation& station, const TollLanePlaces& lane, IVehicle* vehicle,
                                      const VehicleTollDecision* decision, int tollType, double scale, double d,
                                      double v, double vTarget, qint64 nowMs, double& acce);

    // The first station's toll lanes on the road with their points as the hooks read them (null
    // for a road without one, outside a run and once the station's lane list changed).
    const TollRoadPoints* roadPoints(qint64 roadId) const;

signals:
    void beforeSimulateStart();
    void afterSimulateStop();

private:
    // The decision points' selection dropped after a rebuild during the run (called queued from
    // the manager thread).
    Q_INVOKABLE void deselectDecisionPoints();
    // True when the run has no toll lane, segment, decision point or decision: the hooks then
    // answer at once.
    static bool nothingToDecide();
    // False when the link holds no toll lane and no approach lane of one, as the run started and
    // the lanes still are: no lane is limited there and no decision's toll lane lies there. road
    // is the link's entry in mRoads (null when it has none, or mRoads is not valid).
    inline bool limitsMayApplyOn(const TollRoadFlags::Entry* road) const;
    // The road's entry in mRoads; null when it has none or mRoads is not valid.
    const TollRoadFlags::Entry* roadEntry(qint64 roadId) const { return mRoadsValid ? mRoads.find(roadId) : nullptr; }
    // The same for the road a stepping vehicle is on, through the thread's memo
    // (TollRoadFlags::remembered), else probed and left in the memo.
    inline const TollRoadFlags::Entry* roadEntry(qint64 roadId, TollRoadFlags::RoadMemo& memo) const;
    const TollRoadFlags::Entry* roadEntryPastMemo(qint64 roadId, TollRoadFlags::RoadMemo& memo) const;
    // Whether any station has toll segments on the road (road: its entry, roadEntry's answer).
    inline bool segmentsOn(const TollRoadFlags::Entry* road, qint64 roadId, bool onLink) const;
    // The segment of the station on the road and lane at the distance (TollLaneSim::findSegment),
    // answered for the first station's links from the road's entry.
    const TollSegment* segmentAt(const TollStation& station, const TollRoadFlags::Entry* road, qint64 roadId,
                                 int laneNumber, bool onLink, double distance) const;
    // Remakes mRoads and the roads' toll lanes and points from the run tables and the station's
    // records (no worker drives).
    void rebuildRoadFlags();
    // Whether a toll lane or point record differs from the places taken of it.
    bool roadPointsChanged() const;
    // The road's toll lanes and points when they are the station's (the first, whose lane list is
    // still the one the run's index was made from), else null: then the records are asked.
    const TollRoadPoints* pointsOn(const TollStation& station, const TollRoadFlags::Entry* road) const;
    void freeLaneChange(IVehicle* vehicle, bool& keepOn);
    QList<int> undecidedLimitedLanes(IVehicle* vehicle, const TollRoadFlags::Entry* road);

    qint64 mLastUpdateSecond = 0; // simulated seconds of the last time-window check
    double mScale = 1.0;          // metres per scene unit, taken at run start
    // Set at run start and when the decision tables are rebuilt (no worker runs then).
    bool mNoTollObjects = false;
    QSet<qint64> mLimitLinks; // see limitsMayApplyOn, made at run start
    // The roads' flags, made at run start and with the decision tables; valid until the run
    // stops (the hooks then ask the tables themselves).
    TollRoadFlags mRoads;
    bool mRoadsValid = false;
    bool mAnySegments = false;              // whether any station has link segments, with mRoads
    std::deque<TollRoadPoints> mRoadPoints; // the entries' points, with mRoads
};
