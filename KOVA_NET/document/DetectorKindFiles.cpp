/*
 * Stores a scene's detectors, one saver per kind, and offers a table that ties each kind to its
 * progress text, its id reader in DetectorStore and its saver, so the kinds can be handled by
 * walking the rows. A saver counts an item as stored only if the allocated callback accepts its id
 * and the store reports the insert as recorded.
 */
#include "DetectorKindFiles.h"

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

bool saveCollectors(DetectorStore& store, const GraphicsScene& scene, Allocated allocated)
{
    bool ok = true;
    // Once ok is false the && chain skips the callback and the insert for the rest: if the third
    // of five fails, two are stored and the last two are not tried. An empty list gives true.
    for (GVehicleDrivInfoCollector* item : qAsConst(scene.mlGVehicleDrivInfoCollector))
        ok = ok && allocated("data collector", item->id()) && item->record() &&
             store.insertCollector(*item->record(), false).recorded();
    return ok;
}

bool saveQueueCounters(DetectorStore& store, const GraphicsScene& scene, Allocated allocated)
{
    bool ok = true;
    for (GVehicleQueueCounter* item : qAsConst(scene.mlGVehicleQueueCounter))
        ok = ok && allocated("queue counter", item->id()) && store.insertQueueCounter(item->record(), false).recorded();
    return ok;
}

// A start and a terminal item share one record: the terminal one stores it.
bool saveTravelDetectors(DetectorStore& store, const GraphicsScene& scene, Allocated allocated)
{
    bool ok = true;
    // Start items are passed over before the id check as well, so allocated is asked once per
    // pair.
    for (GVehicleTravelDetector* item : qAsConst(scene.mlGVehicleTravelDetector))
        if (!item->isStartDetector())
            ok = ok && allocated("travel-time detector", item->id()) &&
                 store.insertTravelDetector(item->record(), false).recorded();
    return ok;
}

bool saveVehicleDetectors(DetectorStore& store, const GraphicsScene& scene, Allocated allocated)
{
    bool ok = true;
    // The id is read from the record here, so the record test has to come before the callback.
    for (GVehicleDetector* item : qAsConst(scene.mlGVehicleDetector))
        ok = ok && item->record() && allocated("vehicle detector", item->record()->vehicleDetectorId) &&
             store.insertVehicleDetector(item->record(), false).recorded();
    return ok;
}

} // namespace

const QVector<DetectorKindFile>& detectorKindFiles()
{
    // Built once, on the first call; the returned reference stays valid afterwards. The id readers
    // are member pointers and need a DetectorStore to be called on.
    static const QVector<DetectorKindFile> rows = {
        {DetectorKind::DrivInfoCollector, QStringLiteral("创建采集器......"), &DetectorStore::collectorIds, true,
         &saveCollectors},
        {DetectorKind::QueueCounter, QStringLiteral("创建排队计数器......"), &DetectorStore::queueCounterIds, true,
         &saveQueueCounters},
        {DetectorKind::TravelDetector, QStringLiteral("创建行程时间检测器......"), &DetectorStore::travelDetectorIds,
         true, &saveTravelDetectors},
        // Loop detectors: made one by one (the bar's range only).
        {DetectorKind::VehicleDetector, QStringLiteral("创建检测器......"), &DetectorStore::vehicleDetectorIds, false,
         &saveVehicleDetectors},
    };
    return rows;
}
