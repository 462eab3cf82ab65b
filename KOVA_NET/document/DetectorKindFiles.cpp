#include "DetectorKindFiles.h"

#include <QSqlDatabase>

#include "DBTools.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "VehicleDetector.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"

namespace {

using Allocated = bool (*)(const char*, long);

bool saveCollectors(QSqlDatabase& db, long netId, const GraphicsScene& scene, Allocated allocated)
{
    bool ok = true;
    for (GVehicleDrivInfoCollector* item : qAsConst(scene.mlGVehicleDrivInfoCollector))
        ok = ok && allocated("data collector", item->id()) && item->record() &&
             DBTools::insertDrivInfoCollector(db, netId, *item->record(), false);
    return ok;
}

bool saveQueueCounters(QSqlDatabase& db, long netId, const GraphicsScene& scene, Allocated allocated)
{
    bool ok = true;
    for (GVehicleQueueCounter* item : qAsConst(scene.mlGVehicleQueueCounter))
        ok = ok && allocated("queue counter", item->id()) &&
             DBTools::insertVehicleQueueCounter(db, netId, item->record(), false);
    return ok;
}

// A start and a terminal item share one record: the terminal one stores it.
bool saveTravelDetectors(QSqlDatabase& db, long netId, const GraphicsScene& scene, Allocated allocated)
{
    bool ok = true;
    for (GVehicleTravelDetector* item : qAsConst(scene.mlGVehicleTravelDetector))
        if (!item->isStartDetector())
            ok = ok && allocated("travel-time detector", item->id()) &&
                 DBTools::insertVehicleTravelDetector(db, netId, item->record(), false);
    return ok;
}

bool saveVehicleDetectors(QSqlDatabase& db, long netId, const GraphicsScene& scene, Allocated allocated)
{
    bool ok = true;
    for (GVehicleDetector* item : qAsConst(scene.mlGVehicleDetector))
        ok = ok && item->record() && allocated("vehicle detector", item->record()->vehicleDetectorId) &&
             DBTools::insertVehicleDetector(db, netId, item->record(), false);
    return ok;
}

} // namespace

const QVector<DetectorKindFile>& detectorKindFiles()
{
    static const QVector<DetectorKindFile> rows = {
        {DetectorKind::DrivInfoCollector, QStringLiteral("创建采集器......"),
         &DBTools::selectVehicleDrivInfoCollectorIds, true, &saveCollectors},
        {DetectorKind::QueueCounter, QStringLiteral("创建排队计数器......"), &DBTools::selectVehicleQueueCounterIds,
         true, &saveQueueCounters},
        {DetectorKind::TravelDetector, QStringLiteral("创建行程时间检测器......"),
         &DBTools::selectVehicleTravelDetectorIds, true, &saveTravelDetectors},
        // Loop detectors: made one by one (the bar's range only).
        {DetectorKind::VehicleDetector, QStringLiteral("创建检测器......"), &DBTools::selectVehicleDetectorIds, false,
         &saveVehicleDetectors},
    };
    return rows;
}
