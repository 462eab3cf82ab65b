// Writes the result files of a finished run: it drives the writers of the detectors and bus
// lines, and itself writes the trajectory files, the signal-lamp state file, the queue-counter
// lane file and the run-conditions file. Everything comes from the simulation settings it is
// given, the scene's lists (RunImageItems.h), the vehicle registry, the application interface
// (gpKovaInterface) and the word table (gSimuWords); the writer keeps nothing between calls.
//
// Files are UTF-8 and written whole (ResultTextFile). Every operation answers false when a
// file it should write could not be written, or its folder is refused or cannot be made; the
// reason is in the log. Writing consumes the recorded lamp states (and trajectories): their
// nodes go back to their pools.
//
// Threads: the GUI thread (or the headless run's thread) after every simulation thread has
// stopped; the locks of the registry, the vehicles and the lamps are still taken while reading.
// Units: the records keep scene pixels; metres are pixels times the network scale.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "KovaSimuGlobal.h"

class GVehicle;
class SimulateConfiguration;
struct RunSettings;

class KOVA_SIMU_EXPORT SimuResultWriter
{
public:
    // Reads the output switches, folders and headers of the run going on, between runs of the
    // open network's settings (RunContext::settings), and the clock of RunContext::state().
    SimuResultWriter();
    // Reads them of `config` instead (kept by reference).
    explicit SimuResultWriter(const SimulateConfiguration& config);
    SimuResultWriter(const SimuResultWriter&) = delete;
    SimuResultWriter& operator=(const SimuResultWriter&) = delete;

    // The whole output of a run into the result folder, in the fixed order: detector and bus
    // writers, trajectories (when recorded), lamp states (when switched on), queue-counter lanes.
    // Goes on after a failure; false when any part failed.
    bool writeToFile(const QString& folder);
    // The two trajectory files: below the trace folder of the settings when it is set, else in
    // `folder`.
    // The vehicles are those of the registry's chain of the run.
    bool writeVehiTraceToFile(const QString& folder);
    // The same for the given vehicles (written in ascending id whatever their order). Their
    // trajectory points go back to the pool once both files are on disk.
    bool writeVehiTraceToFile(const QString& folder, QList<GVehicle*> vehicles);
    // The lamp-state file, below the lamp-state folder of the settings. Refused (false) when that
    // folder is not set or is the filesystem root.
    bool writeSignalLampStatusToFile();
    // The same, in `folder` (the run's result folder) when the settings name no lamp-state folder.
    bool writeSignalLampStatusToFile(const QString& folder);
    // The file relating each queue counter to its road and lane.
    bool writeQueueLocation(const QString& folder);
    // The run-conditions text file (not part of writeToFile).
    bool writeConditionAndStatistic(const QString& folder);

    // The file-name part of the open network file's path (gDB), empty without one.
    static QString netFileName();
    // The run's real start time (simulation interface) as "yyyyMMddhhmmss", local time.
    static QString startStamp();
    // Every column a chosen trajectory header may name, in the order the writer writes them
    // (the option windows offer and order their choices by it).
    static QStringList traceColumnNames();
    // The same for the lamp-state file.
    static QStringList signalLampStatusColumnNames();
    // A chosen column header split at "," with the line break of its last name removed.
    static QStringList headerNames(const QString& header);
    // `base` + "/" + network file name + "/" + start stamp, created with its missing parents;
    // empty (logged) when `base` is refused or the folder cannot be made.
    static QString runFolder(const QString& base);

private:
    const RunSettings& mConfig;
    const SimulateConfiguration* mpClock; // the run's clock; none between runs of no run
};
