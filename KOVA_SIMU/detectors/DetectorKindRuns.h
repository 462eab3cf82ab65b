// What a run does per detector kind (DetectorKind): the kind's simulator in the run's set (its slot in
// RunContext::Simulators), its pass over its detectors in every batch and whether a detector worker runs that pass
// too, the run setting of the kind's aggregation interval, the longest interval the kind's detectors ask for, the
// kind's result files (names and first lines) and their writing after the run. One row per kind, the one place a new
// kind's simulation joins the run's batches, interval and output; each row reaches its kind's simulator in the set
// the run publishes (RunContext) and the scene's items of the kind (as the run reads them, RunImageItems.h).
// Ownership: the rows are constants of the library. Threads: the intervals are asked while a run is set up, the files
// written after it has stopped (GUI or run thread, never during a batch); the passes run in the manager thread and the
// kind's detector worker, one at a time under the kind's lock (the manager's). A kind with a worker pass may also be
// handed by the manager to a waiting driving worker, beside the other such kinds, between batches.
#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

#include "DetectorKind.h"
#include "KovaSimuGlobal.h"

class KOVA_SIMU_Words;
namespace RunContext {
struct Simulators;
}
class SimulateConfiguration;

// The simulated time a detector pass works at: the batch's end (ms), the batch's length (ms) and the
// simulation period (s; 0 for no end).
struct DetectorBatchTime
{
    long nowMs = 0;
    long batchMs = 0;
    int periodSeconds = 0;
};

// One result file each detector of a kind writes: named from a word of gSimuWords (e.g.
// "/排队计数器_集计数据_"), the detector's name and id; its first line, the columns, another word.
struct KOVA_SIMU_EXPORT DetectorResultFile
{
    const QString KOVA_SIMU_Words::*prefix = nullptr; // null: the kind writes no such file
    const QString KOVA_SIMU_Words::*header = nullptr;

    bool written() const { return prefix != nullptr; }
    // The file's name in the result folder, empty when none is written.
    QString fileName(const QString& detectorName, long id) const;
    // The header line (with its line end), empty when none is written.
    QString columns() const;
};

struct KOVA_SIMU_EXPORT DetectorKindRun
{
    DetectorKind kind;
    // The kind's simulator in a set of the run's simulators (its slot there), which the kind's
    // passes and files use in the set the run publishes; null when the set has none.
    const void* (*simulatorIn)(const RunContext::Simulators& simulators);
    // The run's aggregation setting of the kind (s; not above 0: each detector's own interval);
    // null for a kind whose intervals do not bound the run's aggregated data.
    int (*runInterval)(const SimulateConfiguration& config);
    // The longest own aggregation interval of the kind's detectors in the scene (s; 0 for none).
    int (*longestOwnInterval)();
    // Writes the files of every detector of the kind into folder (the interval the run stopped
    // in ends at lastSecond, s); false when one was not written (each failure is logged).
    bool (*writeResults)(const QString& folder, int lastSecond);
    DetectorResultFile aggregated; // per aggregation interval
    DetectorResultFile samples;    // per vehicle seen
    // The name and id of every detector of the kind in the scene that writes files.
    QList<QPair<QString, long>> (*writers)();
    // The kind's pass over its detectors in the batch (DetectorPasses); the manager runs it after
    // every batch, under the kind's lock.
    void (*pass)(const DetectorBatchTime& time);
    // Whether the kind's detector worker also runs the pass while the driving workers move the
    // vehicles, under the run's settings; null for a kind without a worker (the manager alone).
    bool (*workerPasses)(const SimulateConfiguration& config);
};

// The rows, in DetectorKind order (the order result files are written in).
KOVA_SIMU_EXPORT const QVector<DetectorKindRun>& detectorKindRuns();
KOVA_SIMU_EXPORT const DetectorKindRun& detectorKindRun(DetectorKind kind);
// The row of the kind whose scene items are of itemType (NetItemType); null for another type.
KOVA_SIMU_EXPORT const DetectorKindRun* detectorKindRunOfItemType(int itemType);
