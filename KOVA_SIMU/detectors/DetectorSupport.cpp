/*
 * Gives the detector simulators one shared way to number and label aggregation intervals, name and
 * write result files, and find where a vehicle stood after its latest step. A simulator takes its
 * interval first, turns simulated time into a time id with it, and later turns that id back into
 * the first and last second shown in the files; the same interval has to be used throughout or the
 * labels do not fit the ids. Vehicle positions come from the newest history sample, not from the
 * registry, which lists vehicles by lane. Where both a lane and a lane connector are given, the
 * lane wins.
 */
#include "DetectorSupport.h"

#include <QPointF>
#include <algorithm>
#include <mutex>
#include <shared_mutex>

#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "ISection.h"
#include "ResultTextFile.h"
#include "VehicleDriving.h"
#include "VehicleRecords.h"
#include "VehicleSupervisor.h"

namespace DetectorSupport {

int interval(int runSetting, int own)
{
    if (runSetting > 0)
        return runSetting;
    // An interval of 0 would divide the time ids by zero.
    return own > 0 ? own : DefaultInterval;
}

int timeId(double simuTimeMs, int intervalSeconds)
{
    // Whole seconds are counted, and taking 1 off puts the closing second into its own interval.
    // For 300 s, 300000 ms gives 299 / 300 + 1 = 1 and 301000 ms gives 300 / 300 + 1 = 2.
    const int seconds = static_cast<int>(simuTimeMs) / 1000;
    return (seconds - 1) / std::max(intervalSeconds, 1) + 1;
}

int fromSecond(int timeId, int intervalSeconds)
{
    return intervalSeconds * (timeId - 1) + 1;
}

int toSecond(int timeId, int intervalSeconds, int endTime, int runLastSecond)
{
    // For id 2 of 300 s and recording to 3600, last is 600. A run that stopped in second 450 gives
    // 450, and one that stopped in second 200 gives 301, so the label does not end before it
    // starts.
    const int last = std::min(endTime, intervalSeconds * timeId);
    if (runLastSecond >= last)
        return last;
    return std::max(runLastSecond, fromSecond(timeId, intervalSeconds));
}

int runLastSecond(double stopMs, int periodSeconds)
{
    // The started second is cut off: a stop at 125900 ms gives 125. With a period of 3600 a stop
    // at 3601000 ms gives 3600.
    const int second = static_cast<int>(stopMs) / 1000;
    return periodSeconds > 0 ? std::min(second, periodSeconds) : second;
}

QString fileNamePart(const QString& name)
{
    // Works on a copy and swaps character for character, so "A/B:1" becomes "A_B_1". Different
    // names can become equal this way; the id that resultFileName adds keeps their files apart.
    QString part = name;
    for (QChar& c : part) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('*') ||
            c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
            c == QLatin1Char('|') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    return part;
}

QString resultFileName(const QString& prefixWord, const QString& name, long id)
{
    // The word begins with the folder separator.
    return prefixWord.mid(1) + fileNamePart(name) + QStringLiteral("(ID%1)").arg(id) + QStringLiteral(".csv");
}

QList<GVehicle*> vehiclesOn(GLane* lane, GLaneConnector* laneConnector)
{
    if (lane)
        return RunContext::vehicles().lGVehicleInSameLane(lane);
    if (laneConnector)
        return RunContext::vehicles().lGVehileInSameGLC(laneConnector);
    return {};
}

bool latestState(GVehicle* vehicle, SpeedAndPosition& state)
{
    VehicleDriving* driving = vehicle ? vehicle->driver() : nullptr;
    if (!driving)
        return false;
    const SpeedAndPositionHistory& history = driving->recorder().history();
    // The emptiness test and the copy through newest() share one hold of the lock, so the history
    // cannot change between them and the sample is not read after release.
    std::shared_lock<VehicleLock> lock(history.lock());
    if (history.isEmpty())
        return false;
    state = *history.newest();
    return true;
}

double positionOn(const SpeedAndPosition& state, GLane* lane, GLaneConnector* laneConnector)
{
    if (lane) {
        GLink* link = lane->gLink();
        // The road kind is compared as well as the id, so a connector with the same id as the link
        // does not match. A result of 0 can mean the start of the lane or not on it; placedOn
        // tells the two apart.
        const bool onLane =
            state.mRoadKind == 'l' && link && state.mRoadId == link->id() && state.mLaneNumber == lane->number();
        return onLane ? state.mDistInRoad : 0;
    }
    if (!laneConnector)
        return 0;
    GConnector* connector = laneConnector->gConnector();
    // Both end lanes must match, because the connector's id alone does not tell which of its lane
    // connectors the vehicle is on.
    const bool onLaneConnector = state.mRoadKind == 'c' && connector && state.mRoadId == connector->id() &&
                                 laneConnector->fromGLane() && state.mLaneId == laneConnector->fromGLane()->id() &&
                                 laneConnector->toGLane() && state.mToLaneId == laneConnector->toGLane()->id();
    return onLaneConnector ? state.mDistInRoad : 0;
}

double positionOn(GVehicle* vehicle, GLane* lane, GLaneConnector* laneConnector)
{
    SpeedAndPosition state;
    return latestState(vehicle, state) ? positionOn(state, lane, laneConnector) : 0;
}

bool placedOn(GVehicle* vehicle, GLane* lane, GLaneConnector* laneConnector, double& position)
{
    // Cleared before any return, so position holds 0 whenever the answer is false.
    position = 0;
    SpeedAndPosition state;
    if (!latestState(vehicle, state))
        return false;
    bool on = false;
    if (lane) {
        GLink* link = lane->gLink();
        on = state.mRoadKind == 'l' && link && state.mRoadId == link->id() && state.mLaneNumber == lane->number();
    } else if (laneConnector) {
        GConnector* connector = laneConnector->gConnector();
        on = state.mRoadKind == 'c' && connector && state.mRoadId == connector->id() && laneConnector->fromGLane() &&
             state.mLaneId == laneConnector->fromGLane()->id() && laneConnector->toGLane() &&
             state.mToLaneId == laneConnector->toGLane()->id();
    }
    if (on)
        position = state.mDistInRoad;
    return on;
}

int stopsBegunBetween(GVehicle* vehicle, double fromMs, double toMs)
{
    VehicleDriving* driving = vehicle ? vehicle->driver() : nullptr;
    if (!driving)
        return 0;
    return driving->recorder().standstillsBegunBetween(fromMs, toMs);
}

double lengthOf(GLane* lane, GLaneConnector* laneConnector)
{
    if (lane)
        return lane->length(Default);
    return laneConnector ? laneConnector->length(Default) : 0;
}

bool fail(QString* error, const QString& text)
{
    // The fixed false result lets a caller report and leave in one statement, with or without an
    // error string.
    if (error)
        *error = text;
    return false;
}

bool usableFolder(const QString& dir, const char* what, QString* error)
{
    if (ResultTextFile::isUsableFolder(dir))
        return true;
    return fail(error,
                QStringLiteral("no usable result folder for the %1 files: \"%2\"").arg(QLatin1String(what), dir));
}

ResultFilePair::ResultFilePair(const QString& dir, const QString& aggregatedName, const QString& aggregatedHeader,
                               const QString& sampleName, const QString& sampleHeader)
    : mpAggregated(std::make_unique<ResultTextFile>(dir + QLatin1Char('/') + aggregatedName)),
      mpSamples(std::make_unique<ResultTextFile>(dir + QLatin1Char('/') + sampleName))
{
    mpAggregated->open();
    mpSamples->open();
    *mpAggregated << aggregatedHeader;
    *mpSamples << sampleHeader;
}

// Defined here because the header only forward-declares ResultTextFile, and unique_ptr needs the
// complete type to delete it.
ResultFilePair::~ResultFilePair() = default;

bool ResultFilePair::commit(QString* error)
{
    // Both commits run before either result is looked at, so a failure of the first does not hold
    // back the second. If both fail, error carries the aggregated file's message.
    const bool aggregatedOk = mpAggregated->commit();
    const bool samplesOk = mpSamples->commit();
    if (!aggregatedOk)
        return fail(error, mpAggregated->errorString());
    if (!samplesOk)
        return fail(error, mpSamples->errorString());
    return true;
}

} // namespace DetectorSupport
