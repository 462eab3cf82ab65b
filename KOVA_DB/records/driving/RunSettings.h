// The run settings of a network: the period, the output switches and folders, the detectors'
// aggregation intervals, the acceleration multiple, the accuracy (batches per simulated second),
// the seed, the thread count and the arrival distributions. A plain value: the network document
// owns the open network's (the read fills it, the settings editors change it, a save writes it),
// and a run takes a copy of it at its start into its own state (SimulateConfiguration), which is
// what the run's setters change while it lasts.
// The period and the multiple are relaxed atomics so that the run's copy may be changed on the
// manager thread while the application's thread reads it; the document's value is the GUI
// thread's.
#pragma once
#include <QSet>
#include <QString>

#include "KovaDbGlobal.h"
#include "RelaxedAtomic.h"

struct KOVA_DB_EXPORT RunSettings
{
    RunSettings();

    // Resets to the defaults; output folders, column lists, the active-model set,
    // recordPedestrianTrace and autoAcce stay.
    void inital();

    // Acceleration multiple truncated toward zero.
    int acceMultiples() const;
    // Sets the multiple (below 1 gives 1.0).
    void setAcceMultiples(int multiple);

    // Length of the run, simulated s; 0 = no limit.
    RelaxedAtomic<int> simuTimeInterval{0};
    bool recordTrace = false; // write vehicle trajectories at stop
    bool recordPedestrianTrace = false;
    QString traceDirPath; // "__tracedirpath"
    QString traceHeader;  // "__traceheader", columns separated by ","
    bool recordSignalLampStatus = false;
    QString signalLampStatusDirPath;
    QString signalLampStatusHeader;
    QSet<QString> modelsActived;     // keys of the switched-on built-in models
    bool vehiDistWithPossion = true; // Poisson (true) or uniform vehicle arrivals
    bool pedestrianDistWithPossion = true;
    int vehiCollectDataInterval = 0; // s; 0 = each detector's own interval
    int vehiQueueDataInterval = 0;
    int vehiTravelDataInterval = 0;
    RelaxedAtomic<double> mAcceMultiples{1.0}; // pacing multiple; change through setAcceMultiples
    bool autoAcce = false;                     // dialog-only switch
    int simuAccuracy = 20;                     // batches per simulated second, at least 1
    bool byCpuTime = false;                    // simulated time follows the wall clock
    bool writeSimuResult = true;
    quint32 randSeed = 0;
    int threadCount = 1;
    int efficiency = 1;
    bool distrLinkByMetis = false;
};
