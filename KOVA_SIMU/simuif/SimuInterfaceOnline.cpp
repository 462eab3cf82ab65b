// The online queries of the simulation interface: the state of the started vehicles, the
// trajectory of one vehicle, the current colours of the signal phases and the detectors' records.
// They read the registry's chain, each vehicle's history and trajectory under their own locks and
// the scene's lamps; they change nothing.
#include <mutex>
#include <shared_mutex>

#include "GSignalLamp.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "ILink.h"
#include "KovaNetGlobals.h"
#include "KovaSimuGlobals.h"
#include "NetUnits.h"
#include "RunContext.h"
#include "RunImageItems.h"
#include "SignalControl.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SimuInterfaceBaseImpl.h"
#include "SimulateConfiguration.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace simuif_online {
// The newest history sample of the vehicle (batchNumber 0) or its newest sample of that batch;
// false when the history holds none.
bool historySample(GVehicle* vehicle, long batchNumber, SpeedAndPosition& sample)
{
    VehicleDriving* driving = vehicle->driver();
    if (!driving)
        return false;
    const SpeedAndPositionHistory& history = driving->recorder().history();
    std::shared_lock<VehicleLock> lock(history.lock());
    for (int i = 0; i < history.count(); ++i) {
        const SpeedAndPosition& s = history.fromNewest(i);
        if (batchNumber == 0 || s.mBatchNumber == batchNumber) {
            sample = s;
            return true;
        }
    }
    return false;
}

// "R", "Y", "G" or "gray" for Qt's four lamp colours, else empty.
QString lampColorText(const QColor& color)
{
    if (color == QColor(Qt::red))
        return QStringLiteral("R");
    if (color == QColor(Qt::yellow))
        return QStringLiteral("Y");
    if (color == QColor(Qt::green))
        return QStringLiteral("G");
    if (color == QColor(Qt::gray))
        return QStringLiteral("gray");
    return QString();
}
} // namespace simuif_online

QList<Online::VehicleStatus> SimuInterfaceBaseImpl::getVehisStatus(long batchNumber, UnitOfMeasure unit)
{
    QList<Online::VehicleStatus> out;
    const double scale = NetUnits::scale();
    const double pointFactor = unit == Metric ? scale : 1.0;
    const long now = simuTimeIntervalWithAcceMutiples();
    const long currentBatch = RunContext::liveBatchNumber();
    for (GVehicle* vehicle : RunContext::vehicles().chainVehicles()) {
        if (vehicle->id() <= 0 || !vehicle->isStarted())
            continue;
        SpeedAndPosition sample;
        if (!simuif_online::historySample(vehicle, batchNumber, sample))
            continue;
        const Vehicle* record = vehicle->vehicleRecord();
        VehicleDriving* driving = vehicle->driver();
        Online::VehicleStatus status;
        status.vehiId = vehicle->id();
        status.mrLength = record ? record->mLength * scale : 0;
        status.mrWidth = record ? record->mWidth * scale : 0;
        status.mColor = record ? record->mColor : QColor();
        status.vehiType = vehicle->vehicleTypeCode();
        // A vehicle made on a connector reports the link its connector leaves (its start link).
        ILink* startLink = vehicle->startLink();
        status.startLinkId = startLink ? startLink->id() : 0;
        status.startSimuTime = long(vehicle->startSimuTimeValue());
        status.mrDatetime = now;
        status.mrSpeed = vehicle->currSpeed(Default) * scale;
        status.mrAcce = vehicle->acce(Default) * scale;
        status.mrDrivDistance = driving ? driving->getVehiDrivDistance(Default) * scale : 0;
        const QPointF point = vehicle->pos(Default);
        status.mPoint =
            QVector3D(float(point.x() * pointFactor), float(point.y() * pointFactor), float(sample.mZ * pointFactor));
        status.mEuler = sample.mVector3D;
        status.mrAngle = vehicle->angle();
        status.mrRoadId = vehicle->roadId();
        status.roadType =
            sample.mRoadKind == 'L' || sample.mRoadKind == 'l' ? QStringLiteral("L") : QStringLiteral("C");
        status.mrLaneNumber = sample.mLaneNumber;
        status.mrBatchNumber = currentBatch;
        out.append(status);
    }
    return out;
}

QList<Online::VehiclePosition> SimuInterfaceBaseImpl::getVehiTrace(long vehiId, UnitOfMeasure unit)
{
    QList<Online::VehiclePosition> out;
    GVehicle* found = nullptr;
    for (GVehicle* vehicle : RunContext::vehicles().chainVehicles()) {
        if (vehicle->id() == vehiId) {
            found = vehicle;
            break;
        }
    }
    if (!found)
        return out;
    const float factor = unit == Metric ? float(NetUnits::scale()) : 1.0f;
    for (const VehicleTrace& trace : found->traces()) {
        Online::VehiclePosition position;
        position.vehiId = vehiId;
        position.mrDatetime = long(trace.mSimuTime);
        position.mPoint = QVector3D(trace.mX * factor, trace.mY * factor, trace.mZ * factor);
        position.mEuler = trace.mVector3D;
        position.mrAngle = trace.mAngle;
        position.mrBatchNumber = trace.mBatchNumber;
        out.append(position);
    }
    return out;
}

QList<Online::SignalPhaseColor> SimuInterfaceBaseImpl::getSignalPhasesColor()
{
    QList<Online::SignalPhaseColor> out;
    if (!runimage::hasNetwork())
        return out;
    for (GSignalLamp* lamp : runimage::signalLamps()) {
        SignalLamp* record = lamp ? lamp->signalLamp() : nullptr;
        SignalPhase* phase = record ? record->signalPhase : nullptr;
        if (!phase)
            continue;
        // Phases made through the network interface carry no number of their own: their position
        // in the plan names them, as the runtime control names them, so that two phases of one
        // plan never pass for the same.
        const long planId = SignalControl::planIdOf(phase);
        const int number = SignalControl::phaseNumberOf(phase);
        bool known = false;
        for (const Online::SignalPhaseColor& seen : qAsConst(out))
            if (seen.signalGroupId == planId && seen.phaseNumber == number) {
                known = true;
                break;
            }
        if (known)
            continue;
        Online::SignalPhaseColor color;
        color.signalGroupId = planId;
        color.phaseId = phase->id();
        color.phaseNumber = number;
        color.color = simuif_online::lampColorText(lamp->lampColor());
        color.mrIntervalSetted = lamp->intervalMs();
        color.mrIntervalByNow = lamp->elapsedMs();
        out.append(color);
    }
    return out;
}
