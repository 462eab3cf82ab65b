// The kernel's implementation of SimuInterface: what plug-ins and scripts reach through
// gpKovaInterface->simuInterface() while they work with a run. It answers the run settings
// (period, accuracy, acceleration multiple, thread count, trace switches), the run clock (batch
// number, simulation time, start and stop), the vehicle counts and lists of the registry, the
// online data queries, vehicle creation and snapshots. It holds no data: the settings are the run's
// copy during a run and the open network's otherwise (RunContext::settings), the clock is the
// run's (RunContext::state), every vehicle is in RunContext::vehicles().
//
// Run control (start, step, pause, stop), the running and pausing state and the manager and
// worker tasks are left to a derived class (the window's, or SimuRunInterface for a headless
// run); here they answer with the interface's defaults (nothing, false, null, empty).
//
// Threads: every operation runs in the caller's thread (the GUI thread, or a plug-in callback on
// the manager or a worker). Setters are single stores into the settings; the registry and the
// detector stores lock themselves. Units: results marked with a UnitOfMeasure are in scene
// pixels, or in metres for Metric; the records of the online queries are in metres, m/s and
// km/h as each field says.
//
// The source is split by concern: SimuInterfaceBaseImpl.cpp (settings, clock, counts, lists,
// registry forwards, queue query), SimuInterfaceOnline.cpp (online queries),
// SimuInterfaceVehicles.cpp (vehicles made through the interface) and
// SimuInterfaceSnapshots.cpp (snapshots through the cluster library).
#pragma once
#include <QList>
#include <QString>

#include "KovaSimuGlobal.h"
#include "SimuInterface.h"

class GVehicle;

class KOVA_SIMU_EXPORT SimuInterfaceBaseImpl : public virtual SimuInterface
{
public:
    SimuInterfaceBaseImpl() = default;
    SimuInterfaceBaseImpl(const SimuInterfaceBaseImpl&) = default;
    SimuInterfaceBaseImpl& operator=(const SimuInterfaceBaseImpl&) = default;
    virtual ~SimuInterfaceBaseImpl();

    // --- Settings: of the run going on (its copy, which a setter changes for the rest of the run and
    // the next run does not see), otherwise of the open network's next run ---
    bool byCpuTime() override;
    // Refused (false) while isRunning() answers true.
    bool setByCpuTime(bool bByCpuTime) override;
    bool isRecordTrace() override;
    void setIsRecordTrace(bool bRecord) override;
    bool isRecordPedestrianTrace() override;
    void setIsRecordPedestrianTrace(bool bRecord) override;
    long simuIntervalScheming() override;
    // A negative period keeps the current one; 0 means no limit.
    void setSimuIntervalScheming(long interval) override;
    int simuAccuracy() override;
    // An accuracy below 1 is stored as 1: the kernel divides by it.
    void setSimuAccuracy(int accuracy) override;
    int acceMultiples() override;
    // A multiple below 1 is stored as 1: the pacing divides by it.
    void setAcceMultiples(int multiples) override;
    // A count of 0 or below is ignored; a count at or above the ideal thread count is lowered to
    // that count less 1, but never below 1 (a run needs one driving worker).
    void setThreadCount(int count) override;

    // --- Run clock ---
    // The three measurements of the manager task; without one (this class supplies none): the
    // configured multiple, 0 (no batch time known) and the length of the last batch that the
    // run settings keep (ms).
    double acceMultiplesReally() override;
    long batchNumber() override;
    long long timeOnBatchNumber(long batchNumber) override;
    double batchIntervalReally() override;
    long long startMSecsSinceEpoch() override;
    long long stopMSecsSinceEpoch() override;
    // Simulated time of the run, ms (truncated). Every online query takes its "now" from here,
    // so a derived class that answers another time moves the queries with it.
    long simuTimeIntervalWithAcceMutiples() override;

    // --- Vehicles of the registry ---
    // Every vehicle made in the run: waiting at departure points, in the network and released.
    long vehiCountTotal() override;
    long vehiCountRunning() override;
    IVehicle* getVehicle(long vehiId) override;
    QList<IVehicle*> allVehiStarted() override;
    QList<IVehicle*> allVehicle() override;
    QList<IVehicle*> vehisInLink(long linkId) override;
    QList<IVehicle*> vehisInLane(long laneId) override;
    QList<IVehicle*> vehisInConnector(long connectorId) override;
    QList<IVehicle*> vehisInLaneConnector(long connectorId, long fromLaneId, long toLaneId) override;
    // The latest queue sample of the queue counter (length in pixels, metres for Metric); false
    // for an unknown counter or without a sample.
    bool queueRecently(long queueCounterId, double& queueLength, int& vehiCount, UnitOfMeasure unit = Default) override;

    // --- Online queries (SimuInterfaceOnline.cpp) ---
    QList<Online::VehicleStatus> getVehisStatus(long batchNumber = 0, UnitOfMeasure unit = Default) override;
    QList<Online::VehiclePosition> getVehiTrace(long vehiId, UnitOfMeasure unit = Default) override;
    QList<Online::SignalPhaseColor> getSignalPhasesColor() override;

    // --- Vehicles made through the interface (SimuInterfaceVehicles.cpp) ---
    // A vehicle on a lane of a link (toLaneNumber < 0) or on a lane connector of a connector, at
    // dist metres with speed m/s; the vehicle already carrying a non-empty name when one does;
    // null (with a log line) for an unknown road, lane or lane connector or a distance outside it.
    IVehicle* createGVehicle(Online::DynaVehiParam dynaVehi, bool bStarted = true,
                             bool bInitLaneObject = true) override;
    // A bus of a bus line of the scene, planned to enter at startSimuDateTime (ms of simulated time),
    // waiting hidden at the line's first link; null for a line without links, a null line or one
    // that is not the scene's.
    IVehicle* createBus(IBusLine* pBusLine, double startSimuDateTime) override;
    // Stops a kernel vehicle; null or a vehicle of another implementation is ignored.
    void stopVehicleDriving(IVehicle* pVehicle) override;

    // --- Snapshots (SimuInterfaceSnapshots.cpp) ---
    // The cluster library's snapshot as Base64 text; empty without a run or without the library.
    QString catchSnapshotAsString() override;
    // Hands the decoded bytes to the cluster library; false for an empty text or without it.
    bool loadSnapshotFromString(QString data) override;
    // Hands the file named by the configuration key "__snapshotfilepath" to the cluster library;
    // nothing without the library, the key or a readable file. The window calls it once a network
    // file has been opened.
    void loadSnapshotByConfig();

protected:
    // A non-negative pseudo-random number: the random draw of createGVehicle (colour, driving
    // style and random cursor of the record). A test may answer fixed values.
    virtual long drawRandom();

    // --- Detector queries (SimuInterfaceDetectorQueries.cpp, from the detector simulators' stores) ---
public:
    // The collector records, queue samples and completed travel-time records of the current time.
    QList<Online::VehiInfoCollected> getVehisInfoCollected() override;
    QList<Online::VehiQueueCounted> getVehisQueueCounted() override;
    QList<Online::VehiTravelDetected> getVehisTravelDetected() override;
    // For each detector, its last completed aggregation interval, reported once (the item keeps
    // the time id it reported last). After a run's stop: the interval the run stopped in, closed
    // by the stop (see closeRunIntervals), once.
    QList<Online::VehiInfoAggregated> getVehisInfoAggregated() override;
    QList<Online::VehiQueueAggregated> getVehisQueueAggregated() override;
    QList<Online::VehiTravelAggregated> getVehisTravelAggregated() override;

    // A run's end closes the interval it stopped in: called by the stop at simulated time nowMs,
    // before the detectors' records are written and released, it keeps that interval of every
    // detector, ending at lastSecond, for the interval queries to report once after the stop.
    // GUI thread; the queries take what it kept from any thread.
    static void closeRunIntervals(double nowMs, int lastSecond);
    // Drops what the last stop kept (a fresh start; the tests' reset).
    static void forgetClosedIntervals();

    // The figures of a run as its stop finds them (batch number, vehicles in all and running): while
    // one is held, batchNumber(), vehiCountTotal() and vehiCountRunning() answer them. The stop holds
    // one from its start until the end-of-run callbacks (afterStop) have returned, as it empties the
    // run's state before them; the live figures answer again once it goes. Made and dropped on the
    // GUI thread; read from any.
    class EndedRunFigures
    {
    public:
        EndedRunFigures();
        ~EndedRunFigures();
        EndedRunFigures(const EndedRunFigures&) = delete;
        EndedRunFigures& operator=(const EndedRunFigures&) = delete;
    };
};
