// Simulation part of the roadside parking model. Owned by ParkingGarageModel. beforeStart and
// afterStop run on the GUI thread, afterOneStep on the manager thread between batches, the
// per-vehicle hooks on the worker threads. With no parking region every hook answers at once;
// otherwise a hook answers from the vehicle's record or from a look-up by road.
#pragma once
#include <QObject>
#include <QPair>
#include <array>
#include <mutex>
#include <unordered_map>

#include "IModelSimu.h"
#include "KovaModelGlobal.h"
#include "RoadsideParkingGarage.h"

class IRouting;

class KOVA_MODEL_EXPORT ParkingGarageModelSimu : public QObject, public IModelSimu
{
    Q_OBJECT

public:
    ParkingGarageModelSimu() = default;

    // Resets the periodic clock, the garages, the decisions and the routing cache and emits
    // beforeSimulateStart; keepOn is left as it is.
    void beforeStart(bool& keepOn) override;
    void afterStop() override;
    // The record and decision indexes grow when they filled up; at most once per 2 simulated
    // seconds: the regions' open flags, and the decision quotas when one changed.
    void afterOneStep() override;
    // The vehicle's decision and the park, queue and leave state machine.
    void afterStep(IVehicle* vehicle) override;
    // The parking acceleration (m/s² divided by the scale) when the model decides.
    bool calcAcce(IVehicle* vehicle, double& acce) override;
    ILaneConnector* candidateLaneConnector(IVehicle* vehicle, ILaneConnector* proposed) override;
    void beforeToLeftFreely(IVehicle* vehicle, bool& keepOn) override;
    void beforeToRightFreely(IVehicle* vehicle, bool& keepOn) override;
    QList<int> calcLimitedLaneNumber(IVehicle* vehicle) override;
    bool calcChangeLaneSafeDist(IVehicle* vehicle, double& dist) override;
    bool leaveOffChangingTrace(IVehicle* vehicle, double differ, double& s) override;
    bool reCalcAngle(IVehicle* vehicle, double& angle) override;
    void leaveForNextLaneObj(IVehicle* vehicle, ILaneObject* from, ILaneObject* to) override;
    bool beforeLeaveCurrRoad(IVehicle* vehicle, bool& keepOn) override;

    qint64 lastPeriodicSecond() const { return mLastPeriodicSecond; }

signals:
    void beforeSimulateStart();
    void afterSimulateStop();

private:
    // True when no parking region takes part: the per-vehicle hooks then answer at once. Inline,
    // so that a run without regions answers from the flag without a call.
    bool idle() const { return mbNoRegionInRun || storeHasNoRegion(); }
    bool storeHasNoRegion() const { return mGarages.isEmpty(); }

    // The process-wide garage store, taken when the model is made.
    const RoadsideParkingGarageStore& mGarages = roadsideParkingGarageStore();

    // Set at run start when the network has no parking region (regions are edited only between
    // runs), so that a run without them answers every hook from this flag alone; outside a run
    // the hooks ask the region store.
    bool mbNoRegionInRun = false;
    qint64 mLastPeriodicSecond = 0; // simulated second of the last periodic work
    double mScale = 1.0;            // metres per scene unit, taken at run start
    // Per vehicle id the route last seen on a link with a decision point and its id, in shards
    // by id so that the workers seldom wait for each other.
    struct RouteShard
    {
        std::mutex lock;
        std::unordered_map<long, QPair<qint64, IRouting*>> routes;
    };
    static constexpr std::size_t kRouteShards = 16;
    // The route to decide the vehicle by: the one it follows, else the last one it followed.
    QPair<qint64, IRouting*> routeSeen(IVehicle* vehicle);
    std::array<RouteShard, kRouteShards> mRoutesSeen;
};
