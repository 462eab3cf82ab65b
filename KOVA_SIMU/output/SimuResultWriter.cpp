/*
 * Writes the result files of a run as text: trajectories, lamp states, queue-counter lanes and run
 * conditions. writeToFile drives all but the conditions, which have their own entry point, and
 * gathers the outcomes into one flag. The trajectory and lamp writers follow one path: choose the
 * folder, open, write the header, sort by id, write rows, commit, and only then release the
 * recorded points. The column choice comes from header texts in the configuration, which
 * headerNames splits and RowBuilder applies to each row. A missing network or simulation interface
 * leaves lists empty or values at zero or blank instead of stopping the output.
 */
#include "SimuResultWriter.h"

#include "RunContext.h"
#include "RunImageItems.h"
#include "TGraphicsTrafficLightItem.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QSqlDatabase>

#include <algorithm>
#include <cmath>

#include "AppVersionManager.h"
#include "BusLineSimulator.h"
#include "CustomerSimulator.h"
#include "DBTools.h"
#include "DetectorKindRuns.h"
#include "DetectorSupport.h"
#include "GBusLine.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GVehicle.h"
#include "GVehicleQueueCounter.h"
#include "GraphicsScene.h"
#include "ILane.h"
#include "KOVA_SIMU_Words.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "NetInterface.h"
#include "NetUnits.h"
#include "ResultTextFile.h"
#include "SimuInterface.h"
#include "SimulateConfiguration.h"
#include "SpecialWords.h"
#include "Vehicle.h"
#include "VehicleRecords.h"
#include "VehicleSupervisor.h"

namespace {

SimuInterface* simuInterface()
{
    // Null until the global interface exists, so the callers test the result before each use.
    return gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
}

QString fixed(double value, int decimals)
{
    // Format 'f' never switches to an exponent, and trailing zeros stay: 1.5 with 4 decimals gives
    // "1.5000".
    return QString::number(value, 'f', decimals);
}

// Appends `value` and "," when `name` is among the chosen column names.
class RowBuilder
{
public:
    // Only a reference to the names is kept, so the list must outlive the builder.
    explicit RowBuilder(const QStringList& names) : mNames(names) {}
    // A name that was not chosen adds nothing, not even a comma. Values therefore appear in the
    // order of the calls, whatever the order of the names in the list.
    void add(const QString& name, const QString& value) { addWhen(mNames.contains(name), value); }
    // Appends `value` and "," when `wanted`.
    void addWhen(bool wanted, const QString& value)
    {
        if (wanted) {
            mRow += value;
            mRow += QLatin1Char(',');
        }
    }
    // The row as built, every value followed by ",".
    const QString& text() const { return mRow; }
    // The row with its last "," turned into the line break; empty when no column was chosen.
    QString finished()
    {
        if (mRow.isEmpty())
            return mRow;
        // Each added value left a comma behind it, so exactly one character goes: "5,7," becomes
        // "5,7" and then gets its line break.
        mRow.chop(1);
        mRow += QLatin1Char('\n');
        return mRow;
    }

private:
    const QStringList& mNames;
    QString mRow;
};

} // namespace

// Settings and clock come from the run context. A null state is allowed here: writeToFile then
// treats the output as written without a run.
SimuResultWriter::SimuResultWriter() : mConfig(RunContext::settings()), mpClock(RunContext::state()) {}

// The given configuration also serves as the clock through its address, so it must live as long as
// the writer. Its batch number decides whether writeToFile cuts the last interval.
SimuResultWriter::SimuResultWriter(const SimulateConfiguration& config) : mConfig(config), mpClock(&config) {}

// --- Folders and names ---

QString SimuResultWriter::netFileName()
{
    return QFileInfo(gDB.databaseName()).fileName();
}

QString SimuResultWriter::startStamp()
{
    SimuInterface* simu = simuInterface();
    // Without the interface the stamp is that of time 0 of the epoch. The conversion uses local
    // time, so the folder name follows the machine's time zone.
    const qint64 start = simu ? simu->startMSecsSinceEpoch() : 0;
    return QDateTime::fromMSecsSinceEpoch(start).toString(QStringLiteral("yyyyMMddhhmmss"));
}

QStringList SimuResultWriter::traceColumnNames()
{
    const KOVA_SIMU_Words& w = gSimuWords;
    // This is the order in which writeVehiTraceToFile adds its values. Because rows ignore the
    // header's order, a header made from these names must keep it for titles and values to line
    // up; the road kind stays last because its word also ends the row.
    return {w.mColumnTime,   w.mColumnVehicleId, w.mColumnXPixel, w.mColumnYPixel,  w.mColumnZPixel,
            w.mColumnXMetre, w.mColumnYMetre,    w.mColumnZMetre, w.mColumnSpeed,   w.mColumnAcce,
            w.mColumnAngle,  w.mColumnDistance,  w.mColumnRoadId, w.mColumnRoadKind};
}

QStringList SimuResultWriter::signalLampStatusColumnNames()
{
    const KOVA_SIMU_Words& w = gSimuWords;
    // The same rule ties this list to the calls in writeStates: a column added or moved here needs
    // the matching change there.
    return {w.mColumnTime,    w.mColumnLampId,       w.mColumnLampColor, w.mColumnCountdown,
            w.mColumnPhaseId, w.mColumnControllerId, w.mColumnXPixel,    w.mColumnYPixel,
            w.mColumnZPixel,  w.mColumnXMetre,       w.mColumnYMetre,    w.mColumnZMetre};
}

QStringList SimuResultWriter::headerNames(const QString& header)
{
    // The split yields at least one element even for an empty header, so last() is valid. Only the
    // last name can carry the header's line break; left on, it would match no column name:
    // "a,b\r\n" gives "a" and "b".
    QStringList names = header.split(QLatin1Char(','));
    QString& last = names.last();
    while (last.endsWith(QLatin1Char('\n')) || last.endsWith(QLatin1Char('\r')))
        last.chop(1);
    return names;
}

QString SimuResultWriter::runFolder(const QString& base)
{
    if (!ResultTextFile::isUsableFolder(base))
        return QString();
    // Base, network file name and start stamp form the levels, so runs of different networks, or
    // of one network started in different seconds, do not share a folder. The path has no trailing
    // slash, and an empty result tells the callers that no folder is to be had.
    const QString folder = base + QLatin1Char('/') + netFileName() + QLatin1Char('/') + startStamp();
    return ResultTextFile::makeFolder(folder) ? folder : QString();
}

// --- The whole output ---

bool SimuResultWriter::writeToFile(const QString& folder)
{
    bool ok = ResultTextFile::makeFolder(folder);
    // The interval a run stopped in ends at the stop; written without a run, no interval is cut.
    const int lastSecond = mpClock && mpClock->batchNumber() > 0
                               ? DetectorSupport::runLastSecond(mpClock->simuTimeIntervalWithAcceMutiples(mConfig),
                                                                mConfig.simuTimeInterval)
                               : DetectorSupport::NoRunEnd;
    // The call stands before "&& ok" on purpose: the other way round, the first failure would
    // short-circuit and the remaining files would not be written. The same order holds for the
    // steps below.
    for (const DetectorKindRun& kind : detectorKindRuns())
        ok = kind.writeResults(folder, lastSecond) && ok;
    BusLineSimulator* lines = RunContext::busLines();
    if (lines && runimage::hasNetwork())
        for (GBusLine* line : runimage::busLines())
            ok = lines->writeToFile(line, folder) && ok;
    if (mConfig.recordTrace) {
        // The plug-in's export comes before writeVehiTraceToFile because that one clears the
        // vehicles' points once its files are committed. The export has no influence on the
        // returned flag.
        if (CustomerSimulator* simulator = RunContext::pluginSimulator())
            simulator->exportVehiTrace(folder);
        ok = writeVehiTraceToFile(folder) && ok;
    }
    if (mConfig.recordSignalLampStatus)
        ok = writeSignalLampStatusToFile(folder) && ok;
    // Unlike the traces and lamp states, this file depends on no recording switch.
    ok = writeQueueLocation(folder) && ok;
    return ok;
}

// --- Trajectories ---

namespace {

// What a chosen trajectory header asks for. Most names must be columns of the header; the
// speed, the acceleration and the road kind are asked for by their name anywhere in it.
struct TraceColumns
{
    explicit TraceColumns(const QString& header) : names(SimuResultWriter::headerNames(header))
    {
        // These three are substring tests on the whole header, so a title that merely contains the
        // word also selects the column. The other columns need an exact match in names.
        speed = header.contains(gSimuWords.mColumnSpeed);
        acce = header.contains(gSimuWords.mColumnAcce);
        roadKind = header.contains(gSimuWords.mColumnRoadKind);
    }
    QStringList names;
    bool speed = false;
    bool acce = false;
    bool roadKind = false;
};

QString colorWord(const QColor& color)
{
    // name() gives "#rrggbb" in lower case without the alpha part, so the constants compared here
    // must be lower case too. Every colour other than the two tested gets the grey word.
    const QString name = color.name();
    if (name == QLatin1String("#ffffff"))
        return gSpecialWords.getWord(QString::fromUtf8("白"));
    if (name == QLatin1String("#eead0e"))
        return gSpecialWords.getWord(QString::fromUtf8("黄"));
    return gSpecialWords.getWord(QString::fromUtf8("灰"));
}

QString roadKindEnd(const VehicleTrace& point)
{
    // The word and the row's line break: fixed words of the system, never quoted.
    return point.mpRoad->isLink() ? gSimuWords.mTraceOnLink : gSimuWords.mTraceOnConnector;
}

} // namespace

bool SimuResultWriter::writeVehiTraceToFile(const QString& folder)
{
    // The list is passed by value, so the filtering and sorting in the overload leave the
    // registry's own order alone.
    return writeVehiTraceToFile(folder, RunContext::vehicles().chainVehicles());
}

bool SimuResultWriter::writeVehiTraceToFile(const QString& folder, QList<GVehicle*> vehicles)
{
    // A configured trace path replaces the results folder and gets the network and stamp levels
    // below it; without one the files go straight into the given folder.
    const QString target = mConfig.traceDirPath.isEmpty() ? folder : runFolder(mConfig.traceDirPath);
    if (target.isEmpty() || !ResultTextFile::makeFolder(target))
        return false;
    ResultTextFile basic(target + gSimuWords.mTraceBasicFileName + QStringLiteral(".csv"));
    ResultTextFile trace(target + gSimuWords.mTraceFileName + QStringLiteral(".csv"));
    // Both files are opened before a row is built. Leaving here, or at any point before the
    // commit, keeps the vehicles' points for another attempt.
    if (!ResultTextFile::openTogether({&basic, &trace}))
        return false;

    // A pooled vehicle without its record (never initialised) has nothing to write.
    vehicles.erase(
        std::remove_if(vehicles.begin(), vehicles.end(), [](GVehicle* v) { return !v || !v->vehicleRecord(); }),
        vehicles.end());
    // The comparison dereferences the records, so the removal above has to come first. Both files
    // then list the vehicles in ascending id, with the points of one vehicle kept together.
    std::sort(vehicles.begin(), vehicles.end(),
              [](GVehicle* a, GVehicle* b) { return a->vehicleRecord()->mId < b->vehicleRecord()->mId; });
    // One factor for every length, speed and acceleration written below. The coordinates are not
    // multiplied, since each point already carries both its pixel and its metre values.
    const double scale = NetUnits::scale();
    const QString comma = QStringLiteral(",");

    basic << gSimuWords.mTraceBasicHeader;
    for (GVehicle* vehicle : vehicles) {
        const Vehicle* record = vehicle->vehicleRecord();
        ISection* start = vehicle->startSection();
        // A vehicle without a start section leaves that field empty but keeps its comma, so the
        // entry time stays in the last column. The ceiling turns 1200.3 ms into 1201.
        basic << QString::number(record->mId) + comma + ResultTextFile::csvField(record->mVehicleType.vehicleTypeName) +
                     comma + QString::number(record->mDesirSpeed * scale, 'g', 6) + comma +
                     QString::number(record->mLength * scale, 'g', 6) + comma +
                     QString::number(record->mWidth * scale, 'g', 6) + comma +
                     ResultTextFile::csvField(colorWord(record->mColor)) + comma +
                     (start ? QString::number(start->id()) : QString()) + comma +
                     // Whole ms: six significant digits would round entry times after 1000 s.
                     QString::number(qint64(std::ceil(vehicle->startSimuTimeValue()))) + QStringLiteral("\n");
    }

    // An empty configured header selects the default one and the full row; otherwise the row is
    // built column by column. No line break is added to either header, so the text has to bring
    // its own.
    const bool chosen = !mConfig.traceHeader.isEmpty();
    trace << (chosen ? mConfig.traceHeader : gSimuWords.mTraceHeader);
    const TraceColumns columns(mConfig.traceHeader);
    for (GVehicle* vehicle : vehicles) {
        const QString id = QString::number(vehicle->vehicleRecord()->mId);
        for (const VehicleTrace& point : vehicle->traces()) {
            // roadKindEnd asks the road whether it is a link, so a point without a road is skipped
            // entirely, even though its road id is stored separately.
            if (!point.mpRoad)
                continue;
            // The cast drops the fraction: 1999.9 ms is written as 1999, while the entry time in
            // the basic file is rounded up.
            const QString time = QString::number(qint64(point.mSimuTime));
            if (!chosen) {
                trace << time + comma + id + comma + fixed(point.mSpeed * scale, 4) + comma +
                             fixed(point.mAcce * scale, 4) + comma + fixed(point.mDrivDistance * scale, 4) + comma +
                             fixed(point.mAngle, 4) + comma + fixed(point.mX, 4) + comma + fixed(point.mY, 4) + comma +
                             fixed(point.mZ, 4) + comma + fixed(point.mXMetre, 4) + comma + fixed(point.mYMetre, 4) +
                             comma + fixed(point.mZMetre, 4) + comma + QString::number(point.mRoadId) + comma +
                             roadKindEnd(point);
                continue;
            }
            // A fresh builder per point, since the row text only grows. The calls below fix the
            // column order for every chosen header.
            RowBuilder row(columns.names);
            row.add(gSimuWords.mColumnTime, time);
            row.add(gSimuWords.mColumnVehicleId, id);
            row.add(gSimuWords.mColumnXPixel, fixed(point.mX, 4));
            row.add(gSimuWords.mColumnYPixel, fixed(point.mY, 4));
            row.add(gSimuWords.mColumnZPixel, fixed(point.mZ, 4));
            row.add(gSimuWords.mColumnXMetre, fixed(point.mXMetre, 4));
            row.add(gSimuWords.mColumnYMetre, fixed(point.mYMetre, 4));
            row.add(gSimuWords.mColumnZMetre, fixed(point.mZMetre, 4));
            row.addWhen(columns.speed, fixed(point.mSpeed * scale, 4));
            row.addWhen(columns.acce, fixed(point.mAcce * scale, 4));
            row.add(gSimuWords.mColumnAngle, fixed(point.mAngle, 4));
            row.add(gSimuWords.mColumnDistance, fixed(point.mDrivDistance * scale, 4));
            row.add(gSimuWords.mColumnRoadId, QString::number(point.mRoadId));
            // The road kind is always last and brings the line break, so it needs the row with its
            // trailing comma: "5,7," plus the word. Without it finished() turns that comma into
            // the break, and a row with no chosen column adds nothing to the file.
            trace << (columns.roadKind ? row.text() + roadKindEnd(point) : row.finished());
        }
    }
    // Both files are committed in one call, and a failure returns before clearTrace is reached.
    if (!ResultTextFile::commitTogether({&basic, &trace}))
        return false;
    // The points go back to the pool only once they are on disk, so a failed write loses none.
    for (GVehicle* vehicle : vehicles)
        vehicle->clearTrace();
    return true;
}

// --- Lamp states ---

bool SimuResultWriter::writeSignalLampStatusToFile()
{
    // With no results folder to fall back on, the target can only come from the configured status
    // path.
    return writeSignalLampStatusToFile(QString());
}

bool SimuResultWriter::writeSignalLampStatusToFile(const QString& runResults)
{
    // The results folder is used only when no status path is configured and the caller gave one.
    // In all other cases runFolder decides, and its empty result ends the method before a file is
    // opened.
    const QString folder = mConfig.signalLampStatusDirPath.isEmpty() && !runResults.isEmpty()
                               ? runResults
                               : runFolder(mConfig.signalLampStatusDirPath);
    if (folder.isEmpty() || !ResultTextFile::makeFolder(folder))
        return false;
    ResultTextFile file(folder + gSimuWords.mLampFileName + QStringLiteral(".csv"));
    if (!file.open())
        return false;
    // The header goes out as configured, with its own line break; headerNames strips that break
    // only from the copy used to match columns.
    file << mConfig.signalLampStatusHeader;

    const QStringList names = headerNames(mConfig.signalLampStatusHeader);
    // Without a network this list and the one of the crosswalk lights stay empty, and the file
    // then holds just its header.
    QList<GSignalLamp*> lamps;
    if (runimage::hasNetwork())
        lamps = runimage::signalLamps();
    // Sorting by id makes the row order independent of the order in which the network hands out
    // its lamps.
    std::sort(lamps.begin(), lamps.end(), [](GSignalLamp* a, GSignalLamp* b) { return a->id() < b->id(); });
    QList<TGraphicsTrafficLightItem*> lights;
    if (runimage::hasNetwork())
        lights = runimage::crossWalkLights();
    std::sort(lights.begin(), lights.end(),
              [](TGraphicsTrafficLightItem* a, TGraphicsTrafficLightItem* b) { return a->id() < b->id(); });
    // Shared by lamps and crosswalk lights so that both produce the same columns. It captures the
    // names and the file by reference and is used only inside this method.
    auto writeStates = [&](long id, const QList<LampStatus>& states) {
        for (const LampStatus& status : states) {
            RowBuilder row(names);
            // The time loses its fraction here, as in the trajectory file, so rows of both files
            // can be matched on whole ms.
            row.add(gSimuWords.mColumnTime, QString::number(qint64(status.mTime)));
            row.add(gSimuWords.mColumnLampId, QString::number(id));
            row.add(gSimuWords.mColumnLampColor, ResultTextFile::csvField(status.mColor));
            row.add(gSimuWords.mColumnCountdown, QString::number(status.mCountdown / 1000));
            row.add(gSimuWords.mColumnPhaseId, QString::number(status.mPhaseId));
            row.add(gSimuWords.mColumnControllerId, QString::number(status.mControllerId));
            row.add(gSimuWords.mColumnXPixel, fixed(status.mX, 3));
            row.add(gSimuWords.mColumnYPixel, fixed(status.mY, 3));
            row.add(gSimuWords.mColumnZPixel, fixed(status.mZ, 3));
            row.add(gSimuWords.mColumnXMetre, fixed(status.mXm, 3));
            row.add(gSimuWords.mColumnYMetre, fixed(status.mYm, 3));
            row.add(gSimuWords.mColumnZMetre, fixed(status.mZm, 3));
            // When the header names no known column, finished() is empty and no blank line is
            // written.
            file << row.finished();
        }
    };
    for (GSignalLamp* lamp : lamps)
        writeStates(lamp->id(), lamp->statusList());
    // Then the crosswalk lights (their remaining time is stored in whole seconds already).
    for (TGraphicsTrafficLightItem* light : lights)
        writeStates(light->id(), light->statusList());
    // A failed commit returns ahead of the two release loops; keep that order when adding further
    // kinds of lamps.
    if (!file.commit())
        return false;
    // The states go back to the pool only once they are on disk, so a failed write loses none.
    for (GSignalLamp* lamp : lamps)
        lamp->releaseStatus();
    for (TGraphicsTrafficLightItem* light : lights)
        light->releaseStatus();
    return true;
}

// --- Queue-counter lanes ---

bool SimuResultWriter::writeQueueLocation(const QString& folder)
{
    if (!ResultTextFile::makeFolder(folder))
        return false;
    ResultTextFile file(folder + gSimuWords.mQueueLaneFileName + QStringLiteral(".csv"));
    if (!file.open())
        return false;
    file << gSimuWords.mQueueLaneHeader;
    // Without a network the list is empty, yet the file is still written with its header.
    const QList<GVehicleQueueCounter*> counters =
        runimage::hasNetwork() ? runimage::queueCounters() : QList<GVehicleQueueCounter*>();
    for (GVehicleQueueCounter* counter : counters) {
        // Counter id and name come first, each with its comma; every branch below must then supply
        // four road fields, that is three more commas: road id, road kind, lane or from-lane,
        // to-lane.
        QString row = QString::number(counter->id()) + QLatin1Char(',') +
                      ResultTextFile::csvField(counter->counterName()) + QLatin1Char(',');
        // The link is tried first and the connector only when there is none. On link 12 with lane
        // 45 the row ends in "12,", the link word and ",45,".
        if (GLink* link = counter->gLink()) {
            GLane* lane = counter->gLane();
            // A link has no downstream lane: the last field stays empty, so the row has the header's width.
            row += QString::number(link->id()) + QLatin1Char(',') + gSimuWords.mQueueLaneOnLink + QLatin1Char(',') +
                   (lane ? QString::number(lane->id()) : QString()) + QLatin1Char(',');
        } else if (GConnector* connector = counter->gConnector()) {
            GLaneConnector* lc = counter->gLaneConnector();
            // Without a lane connector, or with one end missing, the lane's field is empty but its
            // comma stays, so the columns do not shift.
            ILane* from = lc ? lc->fromLane() : nullptr;
            ILane* to = lc ? lc->toLane() : nullptr;
            row += QString::number(connector->id()) + QLatin1Char(',') + gSimuWords.mQueueLaneOnConnector +
                   QLatin1Char(',') + (from ? QString::number(from->id()) : QString()) + QLatin1Char(',') +
                   (to ? QString::number(to->id()) : QString());
        } else {
            // A counter that lost its road keeps its row, with the four road fields empty.
            row += QStringLiteral(",,,");
        }
        file << row << QStringLiteral("\n");
    }
    // The outcome of the commit is the method's result, so a failure here also turns writeToFile's
    // flag false.
    return file.commit();
}

// --- Run conditions ---

bool SimuResultWriter::writeConditionAndStatistic(const QString& folder)
{
    if (!ResultTextFile::makeFolder(folder))
        return false;
    QString dir = folder;
    // The file name is joined directly to the folder, so a missing slash is added first; "/r" and
    // "/r/" lead to the same file.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    ResultTextFile file(dir + gSimuWords.mConditionFileName);
    if (!file.open())
        return false;

    SimuInterface* simu = simuInterface();
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    // Without the interface both times are 0: the real duration is then 0 and the two time lines
    // show the start of the epoch.
    const qint64 start = simu ? simu->startMSecsSinceEpoch() : 0;
    const qint64 stop = simu ? simu->stopMSecsSinceEpoch() : 0;
    const QString format = gSimuWords.mConditionDateFormat;
    auto line = [&file](const QString& label, const QString& value) { file << label + value + QStringLiteral("\n"); };

    line(gSimuWords.mConditionVersion, AppVersionManager().currVersion().versionName);
    line(gSimuWords.mConditionPlugin, RunContext::plugin() ? RunContext::plugin()->name() : QString());
    line(gSimuWords.mConditionNet, net ? net->netFilePath() : QString());
    line(gSimuWords.mConditionAccuracy, QString::number(simu ? simu->simuAccuracy() : 0));
    line(gSimuWords.mConditionMultiple, QString::number(simu ? simu->acceMultiples() : 0));
    // The null test comes first in the condition, so a missing interface is written as "false".
    line(QStringLiteral("byCpuTime："), simu && simu->byCpuTime() ? QStringLiteral("true") : QStringLiteral("false"));
    line(gSimuWords.mConditionSimuSeconds, QString::number(simu ? simu->simuTimeIntervalWithAcceMutiples() / 1000 : 0));
    // Whole seconds with the rest dropped: 61999 ms gives 61. The run's stop time has to be
    // recorded before this method is called, or the difference means nothing.
    line(gSimuWords.mConditionRealSeconds, QString::number((stop - start) / 1000));
    line(gSimuWords.mConditionStartTime, QDateTime::fromMSecsSinceEpoch(start).toString(format));
    line(gSimuWords.mConditionStopTime, QDateTime::fromMSecsSinceEpoch(stop).toString(format));
    return file.commit();
}
