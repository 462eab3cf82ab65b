// Run-time tables of the toll lanes, rebuilt at every run start: per toll lane its run record, the
// toll segments (the stretches of the toll lane's link and of the roads up to 1000 m before it
// on which its rules apply) with their passing speeds, the service times of its toll points, the
// upstream lanes from which it can be reached, and the service registry of the vehicles being
// served. Nothing here draws random numbers: distributions are met by counting.
//
// Lengths in the toll records are metres, the hooks work in scene units (metres / scale). The
// rebuild runs on the thread that starts the run before the workers start; the time-window update
// in the manager's step under the station's write lock; everything else on the worker threads,
// where each mutable table is guarded by its own lock.
#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>

#include "KovaModelGlobal.h"
#include "TollLane.h"

class IVehicle;
class NetInterface;
struct TollParkingTimeDis;
class TollStation;
struct VehicleTollDecision;

// One detail of a distribution: its share and value (service time in seconds, or passing speed in
// scene units per second) and how often it was drawn.
struct TollDistributionDetail
{
    qint64 drawCount = 0;
    double prop = 0;
    double value = 0;
};

// The details of one vehicle type.
struct TollDistribution
{
    int vehicleType = 0;
    double propSum = 0;
    qint64 drawCount = 0;
    QVector<TollDistributionDetail> details;
};

// The distributions of one toll point (service times) or one segment (passing speeds), by vehicle
// type. Draws from several worker threads are serialised by its own lock.
class KOVA_MODEL_EXPORT TollDrawList
{
public:
    // Empties the list, then copies the parts of the set (none: stays empty): service times in
    // seconds, or passing speeds from km/h to scene units per second with the scale (metres per
    // scene unit).
    void load(const TollParkingTimeDis* set, bool speeds, double scale);
    // The next value for the vehicle type by the quota rule: among the details whose realised
    // share is below their configured share, the largest share, the earliest on ties; while none
    // qualifies the first detail with a positive share. False when the type has no distribution
    // or no detail can be drawn.
    bool draw(int vehicleType, double& value);
    QVector<TollDistribution> snapshot() const;

private:
    mutable std::mutex mMutex;
    QVector<TollDistribution> mList;
};

// The stretch of one road on which one toll lane's rules apply.
struct TollSegment
{
    qint64 tollLaneId = 0;
    qint64 roadId = 0; // link or connector
    qint64 tollStationId = 0;
    double location = 100000.0; // metres from the road's start to the toll lane's start
    double length = 0;          // metres, the toll lane's length
    int laneNumber = -1;        // on links the lane concerned, on connectors 0
    std::shared_ptr<TollDrawList> passingSpeeds;
    // Passing speed once drawn for a vehicle (scene units per second), under its own lock.
    struct SpeedCache
    {
        std::mutex mutex;
        QHash<long, double> byVehicle;
        quint64 serial = 0; // unique in the process, set when made
    };
    std::shared_ptr<SpeedCache> speedByVehicle;
};

// The run record of a toll lane.
struct TollLaneSimInfo
{
    qint64 tollLaneLinkId = 0;
    qint64 tollLaneId = 0;
    QList<QSharedPointer<TollPoint>> tollPoints;
    int laneNumber = 0;
    qint64 laneId = 0;
    // Sums of vehicle lengths (scene units x 100, truncated): of the vehicles that began their
    // service, and of those the decision sent here. The difference is the lane's load.
    std::atomic<qint64> departedLength{0};
    std::atomic<qint64> assignedLength{0};
};

// A vehicle's service at a toll lane.
struct TollServiceRecord
{
    qint64 startMs = 0;
    double serviceSeconds = 3.0;
    QString savedColour;
};

// The lanes from which a toll lane can be reached within 1500 m.
struct TollApproachLinkLanes
{
    QList<int> leadingLaneNumbers; // lanes of the link that lead to the toll lane
    QList<int> otherLaneNumbers;   // the link's other lanes
    QList<qint64> recordedLaneIds; // while building
};
struct TollApproach
{
    std::map<qint64, TollApproachLinkLanes> links;
    std::set<qint64> laneIds;
};

// The process-wide tables of the toll lane simulation (one instance, tollLaneSimTables()).
struct KOVA_MODEL_EXPORT TollLaneSimTables
{
    QHash<qint64, std::shared_ptr<TollLaneSimInfo>> simInfos;
    std::map<qint64, TollApproach> approachMap;
    double scale = 1.0; // metres per scene unit, taken at run start
    // Visible road-work and accident zones by link at run start: (start, length), scene units.
    QHash<qint64, QVector<QPair<double, double>>> eventZones;

    double m2p(double metres) const { return metres / scale; }
    // The toll lane's lanes on the link, or null.
    const TollApproachLinkLanes* approachLanes(qint64 tollLaneId, qint64 linkId) const;
};

KOVA_MODEL_EXPORT TollLaneSimTables& tollLaneSimTables();

namespace TollLaneSim {

// Vehicle type defaults when no distribution can be drawn.
constexpr double kDefaultServiceCar = 5.0; // vehicle type code 0
constexpr double kDefaultService = 3.0;
constexpr double kDefaultSpeedType1 = 15.0; // km/h, vehicle type code 1
constexpr double kDefaultSpeed = 10.0;
// Colour of a vehicle being served.
inline QString serviceColour()
{
    return QStringLiteral("#ea7343");
}

// Distance (scene units, whole) from the vehicle's position in its link to the nearest visible
// road-work or accident zone on the link that lies ahead or holds it; kNoEventDistance without one.
constexpr double kNoEventDistance = 1000;
KOVA_MODEL_EXPORT double distToEvent(qint64 linkId, double distanceInRoad);

// Rebuilds the tables of every station from its toll lanes, the distribution sets of the store
// and the network (links, lanes, connectors) at the given scale.
KOVA_MODEL_EXPORT void rebuildAll(NetInterface* net, double scale);
KOVA_MODEL_EXPORT void rebuildTollLaneTables(TollStation& station, NetInterface* net,
                                             const QMap<qint64, TollParkingTimeDis>& sets);

// The segment of the road and lane at the distance (scene units from the road start), or null.
KOVA_MODEL_EXPORT const TollSegment* findSegment(const TollStation& station, qint64 roadId, int laneNumber, bool onLink,
                                                 double distance);
// The segments of the link by lane number (lanes 0 and up), or null when it has none.
KOVA_MODEL_EXPORT const QVector<QVector<TollSegment>>* linkSegmentsByLane(const TollStation& station, qint64 linkId);
// The first of the lane's segments (by location) whose end lies beyond the distance, or null.
KOVA_MODEL_EXPORT const TollSegment* firstSegmentAhead(const QVector<TollSegment>& segments, double distance);

KOVA_MODEL_EXPORT double serviceTime(const TollPoint& point, int vehicleTypeCode);
KOVA_MODEL_EXPORT double passingSpeed(const TollSegment& segment, long vehicleId, int vehicleTypeCode);
// passingSpeed of the vehicle whose decision this is, for its own hooks: the value the decision
// kept from the same segment cache, else asked of the cache and kept.
KOVA_MODEL_EXPORT double passingSpeed(const TollSegment& segment, const VehicleTollDecision& decision, long vehicleId,
                                      int vehicleTypeCode);

// Switches each toll lane in or out of service by its window (startSimSec < second < endSimSec);
// true when any lane changed.
KOVA_MODEL_EXPORT bool updateTimeWindows(qint64 second);

// 0 not registered, 1 in service, 2 finished (from 200 ms after the end the vehicle's colour is
// set back on each call).
KOVA_MODEL_EXPORT int serviceState(TollStation& station, qint64 tollLaneId, IVehicle* vehicle, qint64 nowMs);
// serviceState of the vehicle whose decision this is, for its own hooks: from what the decision
// kept of the station's index under its generation, else looked up (and kept when the index
// answered).
KOVA_MODEL_EXPORT int serviceState(TollStation& station, qint64 tollLaneId, IVehicle* vehicle,
                                   const VehicleTollDecision& decision, qint64 nowMs);
KOVA_MODEL_EXPORT bool serviceFinished(TollStation& station, qint64 tollLaneId, long vehicleId, qint64 nowMs);
// The vehicle starts its service at the point (once per toll lane): an electronic pass has no
// dwell and colours the vehicle, a manual one dwells for a drawn service time.
KOVA_MODEL_EXPORT void registerService(TollStation& station, IVehicle* vehicle, qint64 tollLaneId,
                                       const TollPoint& point, int tollType, qint64 nowMs);

} // namespace TollLaneSim
