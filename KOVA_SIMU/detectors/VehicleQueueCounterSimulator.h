// The queue counters during a run: once per simulated second each active counter looks for a
// slow vehicle at its cross-section and follows the line of slow vehicles behind it upstream,
// across lanes and lane connectors, keeping the longest branch as the second's sample (length,
// vehicles, stops begun in the last second); with no queue it files a zero sample. After the run
// each counter writes an aggregated file (per interval: longest, shortest and mean length, mean
// count and stops) and a sample file (one row per second), then releases its samples. No state of
// its own (one instance per run, RunContext::queueCounters): the samples live in the counter items.
//
// Threads: detect runs in the queue-counter worker and in the manager's detector pass (one lock
// per detector kind keeps a counter from two threads at once); the item's stores have their own
// locks for the online queries; writeToFile runs after the run has stopped. Units: pixels,
// pixels per second, ms of simulated time; the files give metres and seconds.
#pragma once
#include <QList>
#include <QSet>
#include <QString>

#include "DetectorSupport.h"
#include "KovaSimuGlobal.h"

class GLane;
class GLaneConnector;
class GVehicle;
class GVehicleQueueCounter;
struct VehiQueue;

class KOVA_SIMU_EXPORT VehicleQueueCounterSimulator
{
public:
    // One measurement of the counter at the current simulated time (the run clock of RunContext).
    void detect(GVehicleQueueCounter* counter);
    // The same at `simuTimeMs`.
    void detect(GVehicleQueueCounter* counter, double simuTimeMs);

    // The latest sample: the one of the greatest second under the greatest time id; false when
    // the counter has none. Length in pixels.
    bool queueLast(GVehicleQueueCounter* counter, double& length, int& count);
    // The same (the time is not used).
    bool queueRecently(GVehicleQueueCounter* counter, long simuTimeMs, double& length, int& count);
    static int interval(GVehicleQueueCounter* counter);
    // The time id of the current simulated time, or of `simuTimeMs`.
    int timeId(GVehicleQueueCounter* counter);
    int timeId(GVehicleQueueCounter* counter, long simuTimeMs);

    // The counter's aggregated and sample files into `dir`, then its samples are released (also
    // when writing failed). False, with `error` set, when `dir` is refused or a file cannot be
    // written. The interval the run stopped in ends at the run's last second (s).
    bool writeToFile(GVehicleQueueCounter* counter, const QString& dir, QString* error = nullptr,
                     int runLastSecond = DetectorSupport::NoRunEnd);
    static QString aggregatedFileName(GVehicleQueueCounter* counter);
    // The samples of an interval that count: ordered by second, one per second, none of second 0.
    static QList<VehiQueue*> countedSamples(QList<VehiQueue*> samples);
    static QString sampleFileName(GVehicleQueueCounter* counter);

private:
    // One queue while it is searched: its vehicles front first, its length and count.
    struct Queue
    {
        QList<GVehicle*> vehicles;
        double length = 0;
        int count = 0;
        int second = 0;
    };
    // The vehicles on one lane object ordered from its end backwards, with their positions.
    struct LaneVehicles
    {
        GLane* lane = nullptr;
        GLaneConnector* laneConnector = nullptr;
        QList<GVehicle*> vehicles;
        QList<double> positions; // alongside vehicles, from the start of the lane object
    };
    // The state of one measurement.
    struct Measure
    {
        GVehicleQueueCounter* counter = nullptr;
        double simuTimeMs = 0;
        QList<Queue> candidates;
        QSet<const void*> visited; // lane objects already searched upstream
        bool filed = false;        // a queue was measured (and filed or reported)
    };

    static LaneVehicles laneVehicles(GLane* lane, GLaneConnector* laneConnector);
    // Measures from the head vehicle and files the result.
    void calcQueue(Measure& measure, GVehicle* head, LaneVehicles& list);
    // Follows a queue along the list from the head (the list's first vehicle when null).
    void calcQueue(Measure& measure, LaneVehicles& list, Queue& queue, double offset, GVehicle* head);
    // Continues the queue over the upstream lane (or lane connector when lane is null).
    void calcQueue(Measure& measure, GLane* lane, GLaneConnector* laneConnector, Queue& queue);
    // In a distributed run, hands the partial queue to the cluster library when the lane connector
    // lies on a connector of another process; true when the library took it over.
    bool handOverToCluster(Measure& measure, GLaneConnector* laneConnector, const Queue& queue);
    // Goes on upstream of the lane object.
    void continueUpstream(Measure& measure, GLane* lane, GLaneConnector* laneConnector, Queue& queue);
    void fileSample(GVehicleQueueCounter* counter, double simuTimeMs, const Queue& best);
};
