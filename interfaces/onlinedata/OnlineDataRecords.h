// Records that only the online and offline data interfaces (and the command-batch hook of CustomerSimulator)
// exchange with an external data service, plus a few records no operation of the system takes or returns.
// Plain values copied freely, except CmdBatch, which carries a mutex and is shared by pointer.
#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <limits>

#include "KovaInterfacesGlobal.h"
#include "OnlineRecords.h"

namespace Online {

// Departure intervals supplied by one source.
struct DispatchWithSource
{
    DispatchWithSource() = default;
    DispatchWithSource(const QString& source, const QList<DispatchInterval>& list)
        : source(source), mlDispatchInterval(list)
    {}

    QString source;
    QList<DispatchInterval> mlDispatchInterval;
};

// Route shares supplied by one source.
struct FlowRatioWithSource
{
    FlowRatioWithSource() = default;
    FlowRatioWithSource(const QString& source, const QList<DecipointFlowRatioByInterval>& list)
        : source(source), mlDecipointFlowRatio(list)
    {}

    QString source;
    QList<DecipointFlowRatioByInterval> mlDecipointFlowRatio;
};

// Signal timings supplied by one source.
struct SignalContralWithSource
{
    SignalContralWithSource() = default;
    SignalContralWithSource(const QString& source, const QList<SignalContralParam>& list)
        : source(source), mlSignalContralParam(list)
    {}

    QString source;
    QList<SignalContralParam> mlSignalContralParam;
};

// Vehicles to create, stamped with the time (ms) they were issued.
struct DynsVehiWithTimestamp
{
    qint64 timestamp = 0;
    QList<DynaVehiParam> mlDynaVehiParam;
};

// The outcome of a call of the data service.
struct CallResult
{
    bool success = false;
    QString message;
    QVariant value;
    QList<QVariant> values;
};

// A batch of online commands keyed by batch number. Not copyable: it is filled and read under its own mutex.
struct CmdBatch
{
    CmdBatch() = default;
    CmdBatch(const CmdBatch&) = delete;
    CmdBatch& operator=(const CmdBatch&) = delete;

    QMap<long, QJsonArray> delVehicles;
    QMap<long, QJsonArray> deciPointFlowRatios;
    QMap<long, QHash<long, QList<VehiComposition>>> vehiCompositions;
    QMap<long, DynsVehiWithTimestamp> dynaVehisWithTs;
    QMap<long, QJsonArray> dispatchPoints;
    int stepsDelVehicles = 1;
    int stepsDeciPointFlowRatio = 1;
    int stepsVehiComposition = 1;
    int stepsDynaVehis = 1;
    int stepsDispatchPoint = 0;
    QMutex mutex;
    qint64 updatedAt = 0;
    int validUntilBatch = std::numeric_limits<int>::max();
};

// Called for each vehicle status before it is handed on; the data service may add JSON details.
using VehicleStatusCallback = void (*)(VehicleStatus& status, QJsonObject& details);

// A speed limit on one lane.
struct LimitSpeedByLane
{
    LimitSpeedByLane() = default;
    LimitSpeedByLane(int laneNumber, double limitSpeed) : laneNumber(laneNumber), limitSpeed(limitSpeed) {}

    int laneNumber;
    double limitSpeed;
};

// Speed limits on the lanes of one section over a time window.
struct LimitSpeedByLanes
{
    qint32 roadId;
    qint32 fromTime;
    qint32 toTime;
    QList<LimitSpeedByLane> mlLimitSpeedByLane;
};

// Lanes a vehicle type must not use on one section over a time window.
struct LimitLaneByVehiType
{
    qint32 roadId;
    qint32 vehicleType;
    qint32 fromTime;
    qint32 toTime;
    QList<int> mlLaneNumber;
};

} // namespace Online
