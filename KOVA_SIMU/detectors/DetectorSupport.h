// What the collector, queue-counter, travel-time and vehicle-detector simulators share: the
// aggregation interval and its time ids, the labels of an interval in the result files, the
// names of the result files, and where a running vehicle stands on a detector's lane or lane
// connector. Free functions without state; any thread.
//
// Units: times in ms of simulated time (time ids and labels in whole seconds), lengths in scene
// pixels.
#pragma once
#include <QList>
#include <QString>
#include <limits>
#include <memory>

#include "KovaSimuGlobal.h"

class GLane;
class GLaneConnector;
class GVehicle;
class ResultTextFile;
struct SpeedAndPosition;

namespace DetectorSupport {

// Aggregation interval used when neither the run's setting nor the detector gives a positive one
// (s).
constexpr int DefaultInterval = 300;

// The interval of a detector (s): the run's setting for its kind when above 0, else its own; a
// detector whose own interval is not above 0 either aggregates by DefaultInterval.
KOVA_SIMU_EXPORT int interval(int runSetting, int own);
// The time id of simulated time `simuTimeMs` for the interval: 1 holds the seconds 0 to I, k >= 2
// the seconds (k - 1) * I + 1 to k * I.
KOVA_SIMU_EXPORT int timeId(double simuTimeMs, int intervalSeconds);
// A run's last second when the run has not ended (or no run is known): no interval is cut.
constexpr int NoRunEnd = std::numeric_limits<int>::max();

// The first and last second the files give for the time id; the last is at most the detector's
// end of recording and the run's last second (the interval a run stopped in ends at the stop; it
// keeps at least its first second).
KOVA_SIMU_EXPORT int fromSecond(int timeId, int intervalSeconds);
KOVA_SIMU_EXPORT int toSecond(int timeId, int intervalSeconds, int endTime, int runLastSecond = NoRunEnd);
// The last simulated second of a run that stopped at `stopMs` (ms of simulated time) with a
// period of `periodSeconds` (0: none): the second the stop fell in, at most the period.
KOVA_SIMU_EXPORT int runLastSecond(double stopMs, int periodSeconds);

// A detector name as one file-name part: separators and characters no file system takes become
// "_", so that a name cannot lead out of the result folder.
KOVA_SIMU_EXPORT QString fileNamePart(const QString& name);
// "<word without its leading '/'><name>(ID<id>).csv", the name of one detector result file.
KOVA_SIMU_EXPORT QString resultFileName(const QString& prefixWord, const QString& name, long id);

// The vehicles the registry lists on the lane, or on the lane connector when lane is null.
KOVA_SIMU_EXPORT QList<GVehicle*> vehiclesOn(GLane* lane, GLaneConnector* laneConnector);
// The vehicle as its latest step left it: the newest sample of its speed-and-position history,
// copied under the history's lock, so that road, distance in road, driven distance, position and
// speed belong to one step even while a driving thread moves the vehicle. False (state as it was)
// before its first step.
KOVA_SIMU_EXPORT bool latestState(GVehicle* vehicle, SpeedAndPosition& state);
// How far the vehicle's centre was from the start of the lane (or of the lane connector when lane
// is null) after its latest step; 0 when it was not on that lane object or has made no step.
KOVA_SIMU_EXPORT double positionOn(const SpeedAndPosition& state, GLane* lane, GLaneConnector* laneConnector);
KOVA_SIMU_EXPORT double positionOn(GVehicle* vehicle, GLane* lane, GLaneConnector* laneConnector);
// Whether the vehicle's latest step left it on the lane (or lane connector); its distance in road
// (scene units) goes to position. A vehicle the registry still lists on its old lane during a lane
// change is on another one.
KOVA_SIMU_EXPORT bool placedOn(GVehicle* vehicle, GLane* lane, GLaneConnector* laneConnector, double& position);
// The vehicle's standstills that began at or after `fromMs` and before `toMs` (ms of simulated
// time), read under its standstill lock.
KOVA_SIMU_EXPORT int stopsBegunBetween(GVehicle* vehicle, double fromMs, double toMs);
// The length of the lane, or of the lane connector when lane is null; 0 without either.
KOVA_SIMU_EXPORT double lengthOf(GLane* lane, GLaneConnector* laneConnector);

// Sets `error` (when given) to the text and answers false.
KOVA_SIMU_EXPORT bool fail(QString* error, const QString& text);
// False, with `error` set, when the result folder would put files at the root of the file system
// (empty or the root); `what` names the files in the message.
KOVA_SIMU_EXPORT bool usableFolder(const QString& dir, const char* what, QString* error);

// The aggregated and the sample file of one detector, each written whole: both are opened with
// their header lines at construction and put in place together by commit.
class KOVA_SIMU_EXPORT ResultFilePair
{
public:
    ResultFilePair(const QString& dir, const QString& aggregatedName, const QString& aggregatedHeader,
                   const QString& sampleName, const QString& sampleHeader);
    ~ResultFilePair();
    ResultFilePair(const ResultFilePair&) = delete;
    ResultFilePair& operator=(const ResultFilePair&) = delete;

    ResultTextFile& aggregated() { return *mpAggregated; }
    ResultTextFile& samples() { return *mpSamples; }
    // Puts both files in place; false, with `error` set, when either could not be written (the
    // other is written all the same).
    bool commit(QString* error);

private:
    std::unique_ptr<ResultTextFile> mpAggregated;
    std::unique_ptr<ResultTextFile> mpSamples;
};

} // namespace DetectorSupport
