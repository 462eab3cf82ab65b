/*
 * Computes the emissions of one finished run from its result files, per evaluation area, vehicle
 * type, gas and time step. run reads the step rate and classes, then the type of each vehicle,
 * then goes once through the trajectory lines, looking up a rate by class, speed and acceleration
 * and adding it to the step it falls in. The same amounts are kept twice: as point series in
 * mSeriesData for the charts and as step totals in mNewSteps for the files. calcCumulative turns
 * both into running sums, so the two forms must keep the same number of steps. The rate table is
 * read from emissionsState() and must be filled beforehand.
 */
#include "EmissionsTraCal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "EmissionFactorTable.h"
#include "EmissionsModelSimu.h"
#include "EmissionsSettings.h"
#include "EmissionsState.h"
#include "GEvaluateArea.h"
#include "KOVA_MODEL_Words.h"
#include "KovaCsv.h"
#include "ModelManager.h"

namespace {
// A byte order mark left at the start would become part of the first column's name, and the search
// for that name would miss it.
QStringList csvHeaderFields(QString line)
{
    if (line.startsWith(QChar(0xFEFF)))
        line.remove(0, 1);
    return KovaCsv::split(line);
}
} // namespace

EmissionsTraCal::EmissionsTraCal(int taskIndex, const QString& resultDir, const QHash<int, GEvaluateArea*>& areas,
                                 const QHash<long, VehicleType>& vehicleTypes, QObject* parent)
    : QObject(parent), mTaskIndex(taskIndex), mResultDir(resultDir), mAreas(areas), mVehicleTypes(vehicleTypes)
{}

EmissionsTraCal::~EmissionsTraCal() = default;

// Sets the flag and returns without waiting, so run may still be working afterwards.
void EmissionsTraCal::cancleCal()
{
    *mpCancel = true;
}

// Built from the net and run names in mSeriesData, so run calls setRunNames before anything asks
// for the folder.
QString EmissionsTraCal::outputFolder() const
{
    return ModelManager::resultsFolder() + QStringLiteral("SimuResult(Emission)/") + mSeriesData.netName +
           QStringLiteral(".kova") + gModelWords.mEmissions155 + QLatin1Char('/') + mSeriesData.runName;
}

void EmissionsTraCal::run()
{
    // Whatever way run ends, finished is set last.
    struct Finish
    {
        // The release store pairs with an acquire load: a thread that sees the flag true that way
        // also sees all that run wrote before it. As a destructor it covers the early returns too.
        std::atomic<bool>& flag;
        ~Finish() { flag.store(true, std::memory_order_release); }
    } finish{mFinished};
    mProgressTotal = 0;
    mProgressCount = 0;
    // The window loads the rate table before it starts tasks; without one there is nothing to compute.
    if (emissionsState().factors.isEmpty())
        return;
    setRunNames(mResultDir, mSeriesData);
    // The order matters: the trajectory pass needs the step rate and classes from the first call
    // and the vehicle types from the second, and the running sums need its steps. The first false
    // ends run with no series sent, no files saved and no sendCompleted.
    if (!readCalBasicInfo() || !readVehicleBasicInfo() || !calcFromTrajectories() || !calcCumulative())
        return;
    if (!cancelled())
        emit sendLineSeriesData(mSeriesData);
    saveResults();
    emit sendCompleted(mTaskIndex, cancelled());
}

// Reports in portions of mProgressStep to keep the number of signals low: a total of 2500 gives a
// portion of 25, so every 25th call emits. mProgressStep must be at least 1 before the first call
// because of the modulo; calcFromTrajectories sees to that.
void EmissionsTraCal::countProgress()
{
    ++mProgressCount;
    if (mProgressCount % mProgressStep == 0)
        emit sendProDiaValue(mProgressStep);
}

bool EmissionsTraCal::readCalBasicInfo()
{
    const QString path = mResultDir + gModelWords.mEmissions127;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        emit sendNoticeInfo(mTaskIndex, gModelWords.mEmissions151 + path);
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // For text that did not parse this is an empty object, so the step rate reads as 0 and the
    // test below can look at all conditions together.
    const QJsonObject top = document.object();
    mSimuAccuracy = top.value(QStringLiteral("simuAccuracy")).toDouble(0);
    // Without a positive step rate (at most one step per millisecond) there is no time grid.
    if (error.error != QJsonParseError::NoError || !document.isObject() || !(mSimuAccuracy > 0) ||
        mSimuAccuracy > 1000) {
        emit sendNoticeInfo(mTaskIndex, gModelWords.mEmissions152 + path);
        return false;
    }
    // The extra second leaves room in the time grid for points just past the run's end. A missing
    // "simuTime" reads as 0 and leaves a grid of one second.
    mEndTimeMs = top.value(QStringLiteral("simuTime")).toInt() + 1000;
    for (const QJsonValue& value : top.value(QStringLiteral("vehiList")).toArray()) {
        const QJsonObject entry = value.toObject();
        const long code = long(entry.value(QStringLiteral("vehicleTypeCode")).toInt());
        if (!mVehicleTypes.contains(code))
            continue;
        // The code only decides whether the entry is taken; the key comes from the type found by
        // name, because the vehicle file also identifies types by name. If two entries lead to the
        // same type, the later one wins.
        const VehicleType type =
            VehicleType::findVeicleType(mVehicleTypes, entry.value(QStringLiteral("vehicleTypeName")).toString());
        mEmissionClassOfType.insert(type.vehicleTypeCode,
                                    {type, entry.value(QStringLiteral("emVehicleTypeName")).toString()});
    }
    return true;
}

// Fills mTypeNameOfVehicle, the link from a trajectory line's vehicle id to its type. A vehicle
// whose type name is not among mVehicleTypes gets no entry, and calcFromTrajectories then passes
// over its lines.
bool EmissionsTraCal::readVehicleBasicInfo()
{
    // Not in text mode: a carriage return inside a quoted name stays in it.
    QFile file(mResultDir + gModelWords.mEmissions153);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    // The columns by their names in the heading, where the kernel writes them.
    const QStringList heading = csvHeaderFields(in.readLine());
    // indexOf gives -1 for a missing heading, which max turns into column 0; the type likewise
    // falls back to column 1.
    const int idColumn = std::max(0, int(heading.indexOf(gModelWords.mEmissions168)));
    const int typeColumn = heading.contains(QStringLiteral("车型")) ? heading.indexOf(QStringLiteral("车型")) : 1;
    const QStringList names = VehicleType::nameList(mVehicleTypes);
    // The type's name is a quoted field where it holds a comma, a quote or a line break.
    for (const QStringList& fields : KovaCsv::records(in.readAll())) {
        if (fields.size() <= std::max(idColumn, typeColumn))
            continue;
        const QString& typeName = fields.at(typeColumn);
        if (names.contains(typeName))
            mTypeNameOfVehicle.insert(fields.at(idColumn).toLong(), typeName);
    }
    return true;
}

// Each line is narrowed down step by step: known vehicle, road inside some area, time inside the
// grid, rate present. Only then are grams added, to the series and the step totals alike. Returns
// false when the file cannot be opened, a required column is missing or the task is cancelled.
bool EmissionsTraCal::calcFromTrajectories()
{
    QFile file(mResultDir + gModelWords.mEmissions154);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    const QString headerLine = in.readLine();
    const QStringList heading = csvHeaderFields(headerLine);
    // The order here is the order in which column is unpacked below; a new name belongs at the end
    // of both.
    const QStringList required{gModelWords.mEmissions167, gModelWords.mEmissions168, gModelWords.mEmissions169,
                               gModelWords.mEmissions170, gModelWords.mEmissions171, gModelWords.mEmissions172};
    QVector<int> column;
    for (const QString& name : required) {
        const int at = heading.indexOf(name);
        if (at < 0) {
            emit sendErrorInfo(mTaskIndex, gModelWords.mEmissions173);
            return false;
        }
        column.append(at);
    }
    const int timeColumn = column[0], idColumn = column[1], speedColumn = column[2], acceColumn = column[3],
              roadColumn = column[4], kindColumn = column[5];
    // Lines that end before the highest needed column, such as a cut-off last line, are skipped by
    // comparing with this.
    const int lastColumn = *std::max_element(column.begin(), column.end());

    // Zero template and time grid: step n ends at trunc(1000 / accuracy * n) ms, up to one second
    // past the run's end.
    EmissionStepTotals zero;
    // Every area gets an entry of 0 for each type and gas, so the step files also have rows for
    // types that emitted nothing in a step.
    QList<long> codes = mEmissionClassOfType.keys();
    std::sort(codes.begin(), codes.end());
    for (auto area = mAreas.constBegin(); area != mAreas.constEnd(); ++area)
        for (long code : codes)
            for (const QString& gas : glEmissionGases)
                zero.amounts[area.key()][code][gas] = 0;
    QVector<QPointF> grid;
    for (int n = 0;; ++n) {
        // With 10 steps per second and a run of 60000 ms the end is 61000 ms: n goes from 0 to
        // 610, which makes 611 grid points 100 ms apart.
        const int ms = int(1000 / mSimuAccuracy * n);
        if (ms > mEndTimeMs)
            break;
        grid.append(QPointF(ms / 1000.0, 0));
        zero.time = ms / 1000.0;
        mNewSteps.push_back(zero);
        mCumSteps.push_back(zero);
    }
    for (const QString& gas : glEmissionGases)
        for (auto area = mAreas.constBegin(); area != mAreas.constEnd(); ++area) {
            mSeriesData.newSeries[gas][area.key()] = grid;
            mSeriesData.cumSeries[gas][area.key()] = grid;
        }

    // The number of lines is only estimated by taking the heading's length for a line's: 1000000
    // bytes with a heading of 100 bytes count as 10000 lines. The progress may therefore end below
    // or above the announced total.
    const int headerBytes = std::max(1, int(headerLine.toUtf8().size()));
    mProgressTotal = grid.size() * mAreas.size() + int(file.size() / headerBytes);
    mProgressStep = std::max(1, mProgressTotal / 100);
    emit sendProDiaSize(mProgressTotal);

    // Per area the gas series it adds to, so that a line costs no hash look-up per gas.
    struct AreaTarget
    {
        int id;
        GEvaluateArea* area;
        // These point into mSeriesData.newSeries, whose entries were all made above. Until the
        // last line is read, nothing may insert into, copy or resize those containers, or the
        // pointers could dangle. The 5 must match the length of glEmissionGases.
        QVector<QPointF>* series[5];
    };
    std::vector<AreaTarget> targets;
    for (auto area = mAreas.constBegin(); area != mAreas.constEnd(); ++area) {
        AreaTarget target{area.key(), area.value(), {}};
        for (int g = 0; g < 5; ++g)
            target.series[g] = &mSeriesData.newSeries[glEmissionGases.at(g)][area.key()];
        targets.push_back(target);
    }
    const QString onLink = gModelWords.mEmissions125;
    QHash<QString, long> codeOfName;
    // If two types share a name, the first one met keeps it.
    for (auto it = mVehicleTypes.constBegin(); it != mVehicleTypes.constEnd(); ++it)
        if (!codeOfName.contains(it->vehicleTypeName))
            codeOfName.insert(it->vehicleTypeName, it.key());
    int lastStep = 0;
    QString line;
    std::vector<const AreaTarget*> inside;
    while (in.readLineInto(&line)) {
        // The fields are views into line and hold only until the next read overwrites it; this
        // spares a string copy per field.
        const QVector<QStringRef> fields = line.splitRef(QLatin1Char(','));
        // Counted before the filters, since the estimated total covers skipped lines too.
        countProgress();
        if (cancelled())
            return false;
        if (fields.size() <= lastColumn)
            continue;
        const auto vehicle = mTypeNameOfVehicle.constFind(fields.at(idColumn).toLong());
        if (vehicle == mTypeNameOfVehicle.constEnd())
            continue;
        const int road = fields.at(roadColumn).toInt();
        const bool isLink = fields.at(kindColumn).trimmed() == onLink;
        inside.clear();
        for (const AreaTarget& target : targets)
            if (target.area && target.area->containsRoad(isLink, road))
                inside.push_back(&target);
        // Leaving here also keeps lastStep unchanged, so the results end with the last step in
        // which a known vehicle was inside an area.
        if (inside.empty())
            continue;
        // A time is rounded up to the step that ends at or after it: 1250 ms at 10 steps per
        // second gives 12.5 and so step 13, which ends at 1300 ms.
        const int step = int(std::ceil(fields.at(timeColumn).toLongLong() / 1000.0 * mSimuAccuracy));
        // A point outside the grid (negative time, or past the run's end and its second) is skipped.
        if (step < 0 || step >= int(mNewSteps.size()))
            continue;
        // Raised before the rate look-up, so a step whose vehicles have no rate is still kept,
        // with zeros.
        lastStep = std::max(lastStep, step);
        const long code = codeOfName.value(vehicle.value(), 0);
        const QString emissionClass = mEmissionClassOfType.value(code).emissionClass;
        const int speed = emissionfactors::speedKey(fields.at(speedColumn).toDouble());
        const int acce = emissionfactors::accelerationKey(fields.at(acceColumn).toDouble());
        // Read-only look-ups: a missing class, bucket or gas is a rate of 0.
        const auto byClass = emissionsState().factors.constFind(emissionClass);
        if (byClass == emissionsState().factors.constEnd())
            continue;
        const auto bySpeed = byClass->constFind(speed);
        if (bySpeed == byClass->constEnd())
            continue;
        const auto byAcce = bySpeed->constFind(acce);
        if (byAcce == bySpeed->constEnd())
            continue;
        EmissionStepTotals& record = mNewSteps[size_t(step)];
        for (int g = 0; g < 5; ++g) {
            const QString& gas = glEmissionGases.at(g);
            // Dividing by the steps per second turns a rate per second into the share of one step:
            // 0.5 at 10 steps per second adds 0.05.
            const double grams = byAcce->value(gas, 0.0) / mSimuAccuracy;
            for (const AreaTarget* target : inside) {
                // Where areas overlap, each one containing the road gets the full amount, so the
                // areas' figures cannot simply be added up.
                QPointF& point = (*target->series[g])[step];
                point.setY(point.y() + grams);
                record.amounts[target->id][code][gas] += grams;
            }
        }
    }
    file.close();
    mSeriesData.lastStepIndex = lastStep;
    // Cuts off the grid after the last used step: with lastStep 412 the first 413 of 611 points
    // stay. When no line counted, lastStep is 0 and a single step of zeros remains. Series and
    // step lists are cut alike to stay in line.
    const int keep = lastStep + 1;
    for (auto& byGas : mSeriesData.newSeries)
        for (QVector<QPointF>& series : byGas)
            series.resize(std::min(series.size(), keep));
    for (auto& byGas : mSeriesData.cumSeries)
        for (QVector<QPointF>& series : byGas)
            series.resize(std::min(series.size(), keep));
    if (int(mNewSteps.size()) > keep) {
        mNewSteps.resize(size_t(keep));
        mCumSteps.resize(size_t(keep));
    }
    return !cancelled();
}

// Each entry is the step's own amount plus the running sum before it: new amounts 0, 2, 3 give 0,
// 2, 5. The sums therefore have to be built in ascending step order. A cancel returns false and
// leaves them half built.
bool EmissionsTraCal::calcCumulative()
{
    for (const QString& gas : glEmissionGases)
        for (auto area = mAreas.constBegin(); area != mAreas.constEnd(); ++area) {
            const QVector<QPointF>& added = mSeriesData.newSeries[gas][area.key()];
            QVector<QPointF>& running = mSeriesData.cumSeries[gas][area.key()];
            for (int j = 1; j < added.size() && j < running.size(); ++j) {
                if (cancelled())
                    return false;
                running[j] = QPointF(added[j].x(), added[j].y() + running[j - 1].y());
            }
        }
    for (size_t i = 1; i < mNewSteps.size(); ++i) {
        if (cancelled())
            return false;
        const auto& added = mNewSteps[i].amounts;
        auto& running = mCumSteps[i].amounts;
        // Read through a const reference with value(), which answers 0 for a missing key instead
        // of inserting one.
        const auto& before = mCumSteps[i - 1].amounts;
        for (auto area = added.constBegin(); area != added.constEnd(); ++area)
            for (auto type = area->constBegin(); type != area->constEnd(); ++type)
                for (auto gas = type->constBegin(); gas != type->constEnd(); ++gas)
                    running[area.key()][type.key()][gas.key()] =
                        gas.value() + before.value(area.key()).value(type.key()).value(gas.key());
        countProgress();
    }
    return true;
}

// The folder must exist before the files are opened, as opening a file does not create it. The
// three files are written independently: a failure of one does not hold back the next.
void EmissionsTraCal::saveResults()
{
    const QString folder = outputFolder();
    QDir().mkpath(folder);
    saveBasicInfoJson(folder + gModelWords.mEmissions133);
    saveStepCsv(folder + gModelWords.mEmissions129, mNewSteps);
    saveStepCsv(folder + gModelWords.mEmissions130, mCumSteps);
}

void EmissionsTraCal::saveBasicInfoJson(const QString& path) const
{
    QJsonArray vehicles;
    // Codes, and the area ids below, are sorted because a hash's order is unspecified and could
    // differ between two saves of the same data.
    QList<long> codes = mVehicleTypes.keys();
    std::sort(codes.begin(), codes.end());
    for (long code : codes)
        vehicles.append(QJsonObject{{QStringLiteral("vehicleTypeCode"), qint64(code)},
                                    {QStringLiteral("vehicleTypeName"), mVehicleTypes.value(code).vehicleTypeName}});
    QJsonArray areas;
    QList<int> ids = mAreas.keys();
    std::sort(ids.begin(), ids.end());
    for (int id : ids)
        if (GEvaluateArea* area = mAreas.value(id))
            areas.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), area->name()}});
    // The time written is that of the last kept step, not the run length read from the input:
    // after the cut at step 412 with 10 steps per second it is 41200 ms.
    const double lastTime = mNewSteps.empty() ? 0.0 : mNewSteps.back().time;
    // The new content replaces an existing file only at commit, so a save that breaks off leaves
    // the former file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("simuTime"), qint64(std::llround(lastTime * 1000))},
                                         {QStringLiteral("simuAccuracy"), mSimuAccuracy},
                                         {QStringLiteral("vehiList"), vehicles},
                                         {QStringLiteral("areaList"), areas}})
                   .toJson(QJsonDocument::Indented));
    file.commit();
}

// Writes one file per evaluated area, with a row per step and vehicle type: the time in ms, the
// type's name and the grams of each gas in the order of glEmissionGases. Names go through
// KovaCsv::field because they may hold commas or quotes.
void EmissionsTraCal::saveStepCsv(const QString& prefix, const std::vector<EmissionStepTotals>& steps) const
{
    if (steps.empty())
        return;
    // Every area's file opens before any row is written: when one cannot, this list writes nothing.
    std::map<int, std::unique_ptr<QSaveFile>> files;
    for (auto area = mAreas.constBegin(); area != mAreas.constEnd(); ++area) {
        if (!area.value() || !area.value()->evaluated())
            continue;
        std::unique_ptr<QSaveFile> file = EmissionsModelSimu::openAreaCsv(prefix, area.value()->name());
        // Files opened so far are destroyed without a commit, which discards them.
        if (!file)
            return;
        files[area.key()] = std::move(file);
    }
    // Declared after files so that the streams are destroyed first; a QTextStream must not outlive
    // the device it writes to.
    QHash<int, std::shared_ptr<QTextStream>> streams;
    for (const auto& file : files) {
        auto stream = std::make_shared<QTextStream>(file.second.get());
        stream->setCodec("UTF-8");
        streams.insert(file.first, stream);
    }
    for (const EmissionStepTotals& step : steps) {
        const qint64 ms = qint64(step.time * 1000);
        for (auto area = step.amounts.constBegin(); area != step.amounts.constEnd(); ++area) {
            // The plain pointer stays valid because streams keeps its own reference; it is null
            // for an area that has no file.
            QTextStream* out = streams.value(area.key()).get();
            if (!out)
                continue;
            for (auto type = area->constBegin(); type != area->constEnd(); ++type) {
                *out << ms << ',' << KovaCsv::field(mVehicleTypes.value(type.key()).vehicleTypeName);
                for (const QString& gas : glEmissionGases)
                    *out << ',' << emissionGramsText(type->value(gas));
                *out << '\n';
            }
        }
    }
    // Text still in a stream's buffer has to reach its file before commit, which closes the file
    // and puts it in place.
    for (const auto& out : qAsConst(streams))
        out->flush();
    for (const auto& file : files)
        file.second->commit();
}
