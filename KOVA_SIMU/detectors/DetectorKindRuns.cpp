/*
 * Holds what differs between the detector kinds in one static table, so that callers pick a row
 * instead of branching on the kind. A row gives the kind's simulator slot, intervals, result file
 * texts, item ids, writer and batch pass. The helpers above the table fetch items from runimage
 * and simulators from RunContext when they are called, so a row carries nothing of a particular
 * run. Rows are reached by the kind as an index or by a search on the item type, and both hand out
 * references into the same table.
 */
#include "DetectorKindRuns.h"

#include <QDebug>
#include <QList>
#include <algorithm>

#include "DetectorPasses.h"
#include "DetectorSupport.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "KOVA_SIMU_Words.h"
#include "KovaNetGlobals.h"
#include "KovaSimuGlobals.h"
#include "RunContext.h"
#include "RunImageItems.h"
#include "SimulateConfiguration.h"
#include "VehicleDetector.h"
#include "VehicleDetectorSimulator.h"
#include "VehicleDrivInfoCollecterSimulator.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleQueueCounterSimulator.h"
#include "VehicleTravelDetector.h"
#include "VehicleTravelDetectorSimulator.h"

namespace {

// The kind's simulator in a run's set, by its slot.
template <auto Slot> const void* simulatorIn(const RunContext::Simulators& simulators)
{
    // The type is erased to const void* so that the instantiations for all kinds share one
    // signature and fit the same table column.
    return simulators.*Slot;
}

// Largest interval set on the items' own records. Items without a record are skipped, and the
// result is 0 when no item has a positive interval: 60, 300 and 120 give 300, an empty list gives
// 0.
template <typename Item> int longestOwn(const QList<Item*>& items)
{
    int most = 0;
    for (Item* item : items)
        if (item && item->record())
            most = std::max(most, item->record()->dataInterval);
    return most;
}

// Pairs each item's name with the id found through the member pointer, because every record type
// names its id field differently. List order is kept and equal names stay separate entries.
template <typename Item, typename Record, typename Id>
QList<QPair<QString, long>> namedIds(const QList<Item*>& items, Id Record::*id)
{
    QList<QPair<QString, long>> named;
    for (Item* item : items)
        if (item && item->record())
            named.append({item->record()->name, long(item->record()->*id)});
    return named;
}

// The terminal item of a pair writes the pair's files.
QList<QPair<QString, long>> travelWriters()
{
    QList<QPair<QString, long>> named;
    // A start detector is passed over, and so is a terminal item whose start item is not found; a
    // complete pair therefore yields one entry, under the terminal item's name and id.
    for (GVehicleTravelDetector* item : runimage::travelDetectors())
        if (item && item->record() && !item->isStartDetector() && VehicleTravelDetectorSimulator::startItemOf(item))
            named.append({item->record()->name, long(item->record()->detectorId)});
    return named;
}

// Writes every item of a kind through write(item, &error); logs each failure under what.
template <typename Item, typename Write> bool writeEach(const QList<Item*>& items, const char* what, const Write& write)
{
    // Drops to false at the first failure and stays there, while the loop goes on, so that one
    // unwritable file does not cost the remaining items theirs.
    bool ok = true;
    QString error;
    for (Item* item : items)
        if (!write(item, &error)) {
            qWarning().noquote() << what << "file not written:" << error;
            ok = false;
        }
    return ok;
}

bool writeCollectors(const QString& folder, int lastSecond)
{
    VehicleDrivInfoCollecterSimulator* collectors = RunContext::collectors();
    // Without a network or a simulator there is nothing to write, which counts as success; false
    // is kept for a file that could not be written.
    if (!runimage::hasNetwork() || !collectors)
        return true;
    // One record of what the collectors written so far counted, shared by all of them.
    VehicleDrivInfoCollecterSimulator::Written written;
    return writeEach(runimage::dataCollectors(), "data collector",
                     [&](GVehicleDrivInfoCollector* collector, QString* error) {
                         return collectors->writeToFile(collector, folder, written, error, lastSecond);
                     });
}

bool writeQueueCounters(const QString& folder, int lastSecond)
{
    VehicleQueueCounterSimulator* queues = RunContext::queueCounters();
    if (!runimage::hasNetwork() || !queues)
        return true;
    return writeEach(runimage::queueCounters(), "queue counter", [&](GVehicleQueueCounter* counter, QString* error) {
        return queues->writeToFile(counter, folder, error, lastSecond);
    });
}

bool writeTravelDetectors(const QString& folder, int lastSecond)
{
    VehicleTravelDetectorSimulator* travels = RunContext::travelDetectors();
    if (!runimage::hasNetwork() || !travels)
        return true;
    // Start detectors are passed to the writer as well as terminal ones, so it must return true
    // for an item that needs no file, or writeEach logs a failure.
    return writeEach(runimage::travelDetectors(), "travel-time detector",
                     [&](GVehicleTravelDetector* detector, QString* error) {
                         return travels->writeToFile(detector, folder, error, lastSecond);
                     });
}

// The loop detectors count whole runs: no interval is cut at the run's end.
bool writeVehicleDetectors(const QString& folder, int)
{
    VehicleDetectorSimulator* loops = RunContext::vehicleDetectors();
    if (!runimage::hasNetwork() || !loops)
        return true;
    return writeEach(runimage::vehicleDetectorItems(), "vehicle detector",
                     [&](GVehicleDetector* detector, QString* error) {
                         *error = QString();
                         // The error is emptied first because writeEach reuses one string for the
                         // whole list: a failure that set no text would otherwise be logged with
                         // an earlier item's reason.
                         return loops->writeToFile(detector, folder, error);
                     });
}

// For the kinds whose worker pass does not depend on the run's settings, unlike the collectors'
// row, which tests the efficiency level.
bool always(const SimulateConfiguration&)
{
    return true;
}

} // namespace

// An unset prefix gives an empty name, the mark of a file the kind does not have, as with the loop
// detectors' first file entry. The words are read from gSimuWords at each call, not copied into
// the table.
QString DetectorResultFile::fileName(const QString& detectorName, long id) const
{
    return prefix ? DetectorSupport::resultFileName(gSimuWords.*prefix, detectorName, id) : QString();
}

QString DetectorResultFile::columns() const
{
    return header ? gSimuWords.*header : QString();
}

// The table is built on the first call and never changed afterwards, so references and pointers to
// its rows stay valid for the rest of the program.
const QVector<DetectorKindRun>& detectorKindRuns()
{
    using W = KOVA_SIMU_Words;
    // Rows must stand in the order of the DetectorKind values, since detectorKindRun() uses the
    // value as index; a row moved or inserted elsewhere would answer for the wrong kind. Some
    // function entries are null, so they need a test before the call.
    static const QVector<DetectorKindRun> rows = {
        {DetectorKind::DrivInfoCollector,
         &simulatorIn<&RunContext::Simulators::collectors>,
         [](const SimulateConfiguration& config) { return config.vehiCollectDataInterval; },
         [] { return longestOwn(runimage::dataCollectors()); },
         &writeCollectors,
         {&W::mCollectorAggrFilePrefix, &W::mCollectorAggrHeader},
         {&W::mCollectorSampleFilePrefix, &W::mCollectorSampleHeader},
         [] { return namedIds(runimage::dataCollectors(), &VehicleDrivInfoCollector::collecterID); },
         [](const DetectorBatchTime& time) { DetectorPasses::drivInfoCollect(time.nowMs); },
         // A worker's pass runs while the driving workers move vehicles, so what it saw would
         // depend on how far they had got. From efficiency level 1 the manager's own pass observes
         // every batch once the vehicles stand still; the collectors are left to it.
         [](const SimulateConfiguration& config) { return config.efficiency < 1; }},
        {DetectorKind::QueueCounter,
         &simulatorIn<&RunContext::Simulators::queueCounters>,
         [](const SimulateConfiguration& config) { return config.vehiQueueDataInterval; },
         [] { return longestOwn(runimage::queueCounters()); },
         &writeQueueCounters,
         {&W::mQueueAggrFilePrefix, &W::mQueueAggrHeader},
         {&W::mQueueSampleFilePrefix, &W::mQueueSampleHeader},
         [] { return namedIds(runimage::queueCounters(), &VehicleQueueCounter::queueCounterID); },
         [](const DetectorBatchTime& time) {
             // Queue counting is the one pass here that is given the batch length and the period
             // besides the current time.
             DetectorPasses::queueCount(time.nowMs, time.batchMs, time.periodSeconds);
         },
         &always},
        {DetectorKind::TravelDetector,
         &simulatorIn<&RunContext::Simulators::travelDetectors>,
         [](const SimulateConfiguration& config) { return config.vehiTravelDataInterval; },
         [] { return longestOwn(runimage::travelDetectors()); },
         &writeTravelDetectors,
         {&W::mTravelAggrFilePrefix, &W::mTravelAggrHeader},
         {&W::mTravelSampleFilePrefix, &W::mTravelSampleHeader},
         &travelWriters,
         [](const DetectorBatchTime& time) { DetectorPasses::travelDetect(time.nowMs); },
         &always},
        // Loop detectors write their samples only; their intervals do not bound the run's.
        {DetectorKind::VehicleDetector,
         &simulatorIn<&RunContext::Simulators::vehicleDetectors>,
         nullptr,
         nullptr,
         &writeVehicleDetectors,
         {},
         {&W::mDetectorSampleFilePrefix, &W::mDetectorSampleHeader},
         [] { return namedIds(runimage::vehicleDetectorItems(), &VehicleDetector::vehicleDetectorId); },
         // Loop detectors run in the manager thread only.
         [](const DetectorBatchTime& time) { DetectorPasses::vehicleDetect(time.nowMs); },
         nullptr},
    };
    return rows;
}

const DetectorKindRun& detectorKindRun(DetectorKind kind)
{
    // Relies on the row order of the table; at() does not search, and a value outside the table is
    // a caller's error.
    return detectorKindRuns().at(int(kind));
}

const DetectorKindRun* detectorKindRunOfItemType(int itemType)
{
    // Item types are compared through detectorRecordKind(), so the table does not repeat them. A
    // type that belongs to no row gives null, which callers must expect.
    for (const DetectorKindRun& run : detectorKindRuns())
        if (detectorRecordKind(run.kind).itemType == itemType)
            return &run;
    return nullptr;
}
