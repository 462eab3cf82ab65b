// Records of the junction evaluation: the vehicle samples the run takes, the TTC and PET samples,
// the junction conflict points with their conflicting pairs, the per-lane measures of one interval
// and the model-wide sample stores.
// Threads: the simulation manager thread appends the sample records (under gSampledDataMutex) and
// glTtcEvents; the evaluation thread files an interval's records, handed over by a swap, into the
// keyed stores and reads them, and writes the result holders,
// the conflict points' counters and glPetEvents under JunctionAlgorithm::evaluationMutex; the GUI
// thread reads them under that mutex. Lock order: evaluationMutex before gSampledDataMutex.
#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointF>
#include <QSharedPointer>
#include <QString>
#include <QVector>
#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#include "KovaModelGlobal.h"

// One vehicle at one simulation step; shared read-only by the containers that list it.
struct VehicleSample
{
    int vehicleId = 0;
    int simuTimeMs = 0;
    int vehicleTypeCode = 0;
    double speed = 0;      // m/s
    double distInRoad = 0; // scene units travelled on the current link or connector
    double distToEnd = 0;  // scene units to the end of the current road, rear on the centre line
    int roadId = 0;
    int laneNumber = 0;
    int nextRoadId = 0; // 0 when the vehicle has no next road
    bool onUpstreamLane = false;
    double length = 0; // scene units
    double acce = 0;
};
using VehicleSamplePtr = QSharedPointer<VehicleSample>;

// (connector id, from-lane id, to-lane id) of one lane connector.
struct LaneConnectorKey
{
    int connectorId = 0;
    int fromLaneId = 0;
    int toLaneId = 0;
    bool operator==(const LaneConnectorKey& other) const
    {
        return connectorId == other.connectorId && fromLaneId == other.fromLaneId && toLaneId == other.toLaneId;
    }
};
inline uint qHash(const LaneConnectorKey& key, uint seed = 0)
{
    return uint(key.connectorId) ^ uint(key.fromLaneId) ^ uint(key.toLaneId) ^ seed;
}

// Key of a vehicle's samples on a connector: the connector and the link lane it came from.
struct ConnectorSampleKey
{
    int connectorId = 0;
    int fromLaneNumber = 0;
    int fromLinkId = 0;
    bool operator==(const ConnectorSampleKey& other) const
    {
        return connectorId == other.connectorId && fromLaneNumber == other.fromLaneNumber &&
               fromLinkId == other.fromLinkId;
    }
};
inline uint qHash(const ConnectorSampleKey& key, uint seed = 0)
{
    return uint(key.connectorId) ^ uint(key.fromLaneNumber) ^ uint(key.fromLinkId) ^ seed;
}

// One time-to-collision sample: two vehicles heading for the same crossing close in time.
struct TtcEvent
{
    int vehicleId = 0;
    int otherVehicleId = 0;
    double ttc = 0; // s
    int simuTimeMs = 0;
    int connectorId = 0; // connector of the first vehicle's lane connector
};

// One post-encroachment-time sample at a conflict point; the first vehicle passed first.
struct PetEvent
{
    int vehicleId = 0;
    int otherVehicleId = 0;
    double passTime = 0;      // s
    double otherPassTime = 0; // s
    double pet = 0;           // s, never negative
    int junctionId = 0;
};

// Two vehicles that passed one conflict point within the conflict time.
struct ConflictSample
{
    VehicleSamplePtr sample;      // pass sample on the main lane connector
    VehicleSamplePtr otherSample; // pass sample on the other lane connector
    double passTime = 0;          // s
    double otherPassTime = 0;     // s
};

// A crossing of two lane connectors of a junction.
struct JunctionConflictPoint
{
    int id = 0;
    QPointF point; // scene units
    int fromLinkId = 0;
    int fromLaneNumber = 0;
    int toLinkId = 0;
    int toLaneNumber = 0;
    int connectorId = 0;
    int distToEnd = 0; // scene units from the crossing to the end of the main lane connector
    int otherConnectorId = 0;
    int otherFromLinkId = 0;
    int otherFromLaneNumber = 0;
    int otherToLinkId = 0;
    int otherToLaneNumber = 0;
    int otherDistToEnd = 0;
    int conflictCount = 0; // conflicts of the last interval
    // Conflicting pairs by evaluation time in whole seconds.
    QMap<int, QList<QSharedPointer<ConflictSample>>> mConflictSamples;
    QString colorName; // heat-map colour; empty for none
};

// Per-lane measures of one interval, keyed by (link id, lane number).
using LaneKey = QPair<int, int>;

struct PassVolumeData
{
    int total = 0;
    std::array<int, 8> byVehicleType{}; // vehicle type codes 1 to 8
};

struct LaneStopsData
{
    double stopsPerVeh = 0;
    double delayPerVeh = 0; // s
    int vehicleCount = 0;
};

struct LaneQueueData
{
    double maxQueueLength = 0; // scene units
    int maxQueuedVehicles = 0;
};

struct LaneSpeedData
{
    double avgSpeed = 0; // m/s
    int observationCount = 0;
};

// Link-lane samples: lane key -> vehicle id -> step time (ms) -> samples of that second.
using LinkLaneSamples = QMap<LaneKey, QMap<int, QMap<int, QVector<VehicleSamplePtr>>>>;
// Connector samples: key -> vehicle id -> samples in step order.
using ConnectorSamples = QHash<ConnectorSampleKey, QHash<int, QVector<VehicleSamplePtr>>>;

// A vehicle's sample on a connector with the link lane it came from.
struct ConnectorSampleRecord
{
    int fromLinkId = 0;
    int fromLaneNumber = 0;
    VehicleSample sample;
};

// The samples of one interval in the order the run took them. The run only appends plain
// records, so a step allocates nothing but an occasional larger buffer; the evaluation thread
// files them into the keyed stores (linkSamples, connectorSamples), built in that same order.
struct KOVA_MODEL_EXPORT IntervalSampleRecords
{
    // Filed under the lane (roadId, laneNumber), the vehicle and the step time.
    std::vector<VehicleSample> onLinks;
    // Filed under (roadId, fromLaneNumber, fromLinkId) and the vehicle.
    std::vector<ConnectorSampleRecord> onConnectors;

    bool empty() const { return onLinks.empty() && onConnectors.empty(); }
    // Empties both lists and keeps their storage.
    void clear();
    LinkLaneSamples linkSamples() const;
    ConnectorSamples connectorSamples() const;
};

// The live records of the current interval (simulation manager thread; emptied after a run).
KOVA_MODEL_EXPORT extern IntervalSampleRecords gSampleRecords;
// Guards gSampleRecords.
KOVA_MODEL_EXPORT extern std::mutex gSampledDataMutex;
KOVA_MODEL_EXPORT extern QList<TtcEvent> glTtcEvents;
KOVA_MODEL_EXPORT extern QList<PetEvent> glPetEvents;
// Simulated time of the current step in ms; 0 before and after a run. Written by the manager
// thread, read by the windows.
KOVA_MODEL_EXPORT extern std::atomic<int> gCurrentSimuTimeMs;
// Lane key -> turn type id -> share of the lane's turning passes in the last interval.
KOVA_MODEL_EXPORT extern QHash<LaneKey, QHash<int, double>> ghLaneTurnShares;

// x rounded to two decimals, halves away from zero.
KOVA_MODEL_EXPORT double roundTwoDecimals(double x);
