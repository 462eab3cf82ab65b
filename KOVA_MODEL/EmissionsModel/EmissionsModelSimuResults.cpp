// The emissions model's result files, written at the end of a run on the GUI thread.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTextStream>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include "DetectorSupport.h"
#include "EmissionsModelSimu.h"
#include "EmissionsSettings.h"
#include "EmissionsSqlOperate.h"
#include "EmissionsState.h"
#include "GEvaluateArea.h"
#include "HeatMapPicture.h"
#include "KOVA_MODEL_Words.h"
#include "KovaCsv.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ModelManager.h"
#include "ResultTextFile.h"
#include "SimuInterface.h"
#include "VehicleType.h"

namespace {
void writeJsonFile(const QString& path, const QJsonObject& object)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) < 0 ||
        !file.commit())
        ResultTextFile::recordFailure(path, file.errorString());
}

QString runStamp()
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    const qint64 start = simu ? simu->startMSecsSinceEpoch() : 0;
    return QDateTime::fromMSecsSinceEpoch(start).toString(QStringLiteral("yyyyMMddHHmmss"));
}

int runAccuracy()
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    return simu ? simu->simuAccuracy() : 0;
}

// The network file's name, as the kernel names the run's trajectory folder after it.
QString networkFileName()
{
    return QFileInfo(gDB.databaseName()).fileName();
}

QString vehicleTypeName(long code)
{
    return VehicleType::findVeicleType(ghVehicleType, code).vehicleTypeName;
}

// A folder with its missing parents; empty when it cannot be made.
QString makeResultFolder(const QString& path)
{
    return QDir().mkpath(path) ? path : QString();
}
} // namespace

void EmissionsModelSimu::writeSimuResult(QString)
{
    // The default result folder's run folder: below the base folder, or beside the network file
    // without a workspace (none for a network that is no file then).
    const QString base = ModelManager::resultsFolder();
    const QString trajectoryFolder = base.isEmpty()
                                         ? QString()
                                         : makeResultFolder(base + QStringLiteral("SimuResult/") + networkFileName() +
                                                            QLatin1Char('/') + runStamp());
    if (!trajectoryFolder.isEmpty())
        writeTrajectoryCalcInfo(trajectoryFolder + gModelWords.mEmissions127);
    if (!mActive)
        return;
    if (!mCumulativeHistory.isEmpty() && mCumulativeHistory.last().time != mLastSimuTimeMs / 1000.0)
        collectEmissions(mLastSimuTimeMs / 1000.0);
    writeRealTimeResults();
}

void EmissionsModelSimu::writeTrajectoryCalcInfo(const QString& path) const
{
    QList<long> codes;
    {
        std::shared_lock<std::shared_mutex> lock(VehicleType::mlock);
        codes = ghVehicleType.keys();
    }
    std::sort(codes.begin(), codes.end());
    QJsonArray vehicles;
    for (long code : codes) {
        const auto entry = emissionsState().vehicles.constFind(code);
        vehicles.append(
            QJsonObject{{QStringLiteral("vehicleTypeCode"), qint64(code)},
                        {QStringLiteral("vehicleTypeName"), vehicleTypeName(code)},
                        {QStringLiteral("emVehicleTypeName"),
                         entry == emissionsState().vehicles.constEnd() ? QString() : entry->emissionClass}});
    }
    QJsonArray areas;
    for (GEvaluateArea* area : qAsConst(emissionsState().areas)) {
        if (!area)
            continue;
        QJsonArray links;
        for (int id : area->linkIds())
            links.append(id);
        QJsonArray connectors;
        for (int id : area->connectIds())
            connectors.append(id);
        areas.append(QJsonObject{{QStringLiteral("id"), area->id()},
                                 {QStringLiteral("name"), area->name()},
                                 {QStringLiteral("fx"), area->fromPoint().x()},
                                 {QStringLiteral("fy"), area->fromPoint().y()},
                                 {QStringLiteral("tx"), area->toPoint().x()},
                                 {QStringLiteral("ty"), area->toPoint().y()},
                                 {QStringLiteral("linkIds"), links},
                                 {QStringLiteral("connectIds"), connectors}});
    }
    writeJsonFile(path, QJsonObject{{QStringLiteral("simuTime"), mLastSimuTimeMs.load()},
                                    {QStringLiteral("simuAccuracy"), runAccuracy()},
                                    {QStringLiteral("vehiList"), vehicles},
                                    {QStringLiteral("areaList"), areas}});
}

std::unique_ptr<QSaveFile> EmissionsModelSimu::openAreaCsv(const QString& prefix, const QString& areaName)
{
    auto file = std::make_unique<QSaveFile>(prefix + DetectorSupport::fileNamePart(areaName) + QStringLiteral(".csv"));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Text))
        return nullptr;
    QTextStream out(file.get());
    out.setCodec("UTF-8");
    out << gModelWords.mEmissions134;
    for (const QString& gas : glEmissionGases)
        out << ',' << gas;
    out << '\n';
    return file;
}

QString EmissionsModelSimu::realTimeResultFolder()
{
    // None without a results folder (no workspace and a network that is no file).
    const QString base = ModelManager::resultsFolder();
    if (base.isEmpty())
        return QString();
    return base + QStringLiteral("SimuResult(Emission)/") + networkFileName() + gModelWords.mEmissions128 + runStamp();
}

void EmissionsModelSimu::writeRealTimeResults() const
{
    const QString folder = makeResultFolder(realTimeResultFolder());
    if (folder.isEmpty())
        return;
    writeBasicInfo(folder);
    writeAreaCsvFiles(folder + gModelWords.mEmissions129, mIncrementHistory);
    writeAreaCsvFiles(folder + gModelWords.mEmissions130, mCumulativeHistory);
    writeHeatMapFiles(folder);
}

void EmissionsModelSimu::writeBasicInfo(const QString& folder) const
{
    const int simuTime =
        mIncrementHistory.isEmpty() ? mLastSimuTimeMs.load() : int(mIncrementHistory.last().time * 1000);
    QJsonArray vehicles;
    for (long code : qAsConst(emissionsState().vehicleTypes))
        vehicles.append(QJsonObject{{QStringLiteral("vehicleTypeCode"), qint64(code)},
                                    {QStringLiteral("vehicleTypeName"), vehicleTypeName(code)}});
    QJsonArray areas;
    for (GEvaluateArea* area : qAsConst(emissionsState().areas))
        if (area && area->evaluated())
            areas.append(QJsonObject{{QStringLiteral("id"), area->id()}, {QStringLiteral("name"), area->name()}});
    writeJsonFile(folder + gModelWords.mEmissions133, QJsonObject{{QStringLiteral("simuTime"), simuTime},
                                                                  {QStringLiteral("simuAccuracy"), runAccuracy()},
                                                                  {QStringLiteral("vehiList"), vehicles},
                                                                  {QStringLiteral("areaList"), areas}});
}

void EmissionsModelSimu::writeAreaCsvFiles(const QString& prefix, const QList<EmissionsStepRecord>& history) const
{
    if (history.isEmpty())
        return;
    // One file per area of the run, all opened before any row is written: when one cannot be
    // opened, none of this history's files is written (the earlier ones stay as they were).
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (int a = 0; a < mAreaIds.size(); ++a) {
        GEvaluateArea* area = emissionsState().areas.value(mAreaIds.at(a));
        if (!area)
            return;
        std::unique_ptr<QSaveFile> file = openAreaCsv(prefix, area->name());
        if (!file)
            return;
        files.push_back(std::move(file));
    }
    // Names typed by users: a comma, a quote or a line break in one stays inside its field.
    QStringList names;
    for (long code : mTypeCodes)
        names.append(KovaCsv::field(vehicleTypeName(code)));
    for (int a = 0; a < mAreaIds.size(); ++a) {
        QTextStream out(files[size_t(a)].get());
        out.setCodec("UTF-8");
        for (const EmissionsStepRecord& record : history) {
            const qint64 ms = qint64(record.time * 1000);
            for (int t = 0; t < mTypeCodes.size(); ++t) {
                out << ms << ',' << names.at(t);
                for (int g = 0; g < 5; ++g)
                    out << ',' << emissionGramsText(record.values.value(valueIndex(a, t, g)));
                out << '\n';
            }
        }
        out.flush();
        files[size_t(a)]->commit();
    }
}

void EmissionsModelSimu::writeHeatMapFiles(const QString& folder) const
{
    const QString gas = emissionsState().heatMap.gasType;
    for (const AreaSlot& slot : mAreas) {
        GEvaluateArea* area = slot.area;
        const EvaluateAreaHeatGrid* grid = area->heatGrid(gas);
        if (!grid)
            continue;
        const QList<int> columns = grid->columns();
        if (columns.isEmpty())
            continue;
        // The picture shows the heat of the whole run, as the window does once the run has ended:
        // a run drawing its heat map only at the end has not drawn it yet, and a periodic one
        // last drew it at its last multiple of the refresh period.
        area->refreshHeatMap();
        const QString stem = folder + QLatin1Char('/') + DetectorSupport::fileNamePart(area->name()) + gas;
        heatMapPicture(*area, gas, emissionsState().heatMap).save(stem + gModelWords.mEmissions131);
        QFile file(stem + gModelWords.mEmissions132);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            continue;
        QTextStream out(&file);
        out << "y/x";
        for (int x : columns)
            out << ',' << (x + slot.originX);
        out << '\n';
        for (int y : grid->rows(0)) {
            out << (y + slot.originY);
            for (int x : columns)
                out << ',' << emissionGramsText(grid->value(x, y));
            out << '\n';
        }
        out.flush();
    }
}
