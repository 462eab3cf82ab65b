/*
 * Writes the evaluation results of a finished run as CSV files into one folder, reading the
 * junctions, their turns and conflict points and the global PET and TTC event lists without
 * changing them. writeJunctionResultFiles drives everything: two files collect rows from all
 * junctions, while the turn and intensity files are made per turn and per junction. Each file is a
 * ResultFile, which opens in its constructor and commits in its destructor, so a file appears
 * under its name when its object leaves scope. JunctionResultImport reads the turn files back, so
 * their names, column order and codec form a contract with it.
 */
#include "JunctionResultFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCodec>
#include <QTextStream>
#include <QtDebug>
#include <algorithm>
#include <memory>

#include "DetectorSupport.h"
#include "FileHelper.h"
#include "GJunction.h"
#include "JunctionEvaluationRecords.h"
#include "JunctionRecords.h"
#include "KovaCsv.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "ResultTextFile.h"
#include "SimuInterface.h"

namespace {
// Nine columns in the order writeTurnFiles fills them. The import reads them by position and drops
// this row unread, so moving a column means changing kColumns here and kIndicators there together.
const char kTurnHeader[] =
    "统计时段,起始时间(s),结束时间(s),平均车速(km/h),车辆数(n),最大排队长度(m),最大排队车辆数(n),"
    "车均延误时间(s),平均停车次数(n)";
const char kConflictPointHeader[] =
    "冲突点编号,所属节点编号,所属节点名称,x(m),y(m),车道连接1所在连接段ID,车道连接1上游路段ID,车道连接1上游车道序号,"
    "车道连接1下游路段ID,车道连接1下游车道序号,车道连接2所在连接段ID,车道连接2上游路段ID,车道连接2上游车道序号,"
    "车道连接2下游路段ID,车道连接2下游车道序号";
// Three columns for the conflict, then the six of vehicleFields twice, once for each vehicle of
// the pair.
const char kConflictSampleHeader[] =
    "统计时段,仿真时间,冲突点编号,车辆ID,所在连接段ID,车辆类型,车长(m),当前速度(km/h),"
    "当前加速度(m/s²), 车辆ID,所在连接段ID,车辆类型,车长(m),当前速度(km/h),当前加速度(m/s²)";
const char kIntensityHeader[] = "统计时段,起始时间,结束时间,冲突点编号,冲突强度";
const char kPetHeader[] = "节点ID,车辆1ID,车辆2ID,车辆1通过时间(s),车辆2通过时间(s),指标值(s)";
const char kTtcHeader[] = "节点ID,车辆1ID,车辆2ID,仿真时间(s),指标值(s)";

// Six significant digits without trailing zeros: 13.888888 becomes "13.8889", and values from a
// million up turn to exponent form, 1234567 giving "1.23457e+06".
QString g6(double value)
{
    return QString::number(value, 'g', 6);
}
QString f2(double value)
{
    return QString::number(value, 'f', 2);
}

// One result file: opened for writing as text (through QSaveFile: in place once written whole,
// when the object goes), or a warning naming it.
class ResultFile
{
public:
    explicit ResultFile(const QString& path) : mFile(path)
    {
        // After a failed open the stream gets no device and isOpen() stays false, so callers must
        // test it before writing lines.
        if (!mFile.open(QIODevice::WriteOnly | QIODevice::Text)) {
            qWarning().noquote() << QStringLiteral("无法打开文件") + mFile.fileName();
            ResultTextFile::recordFailure(mFile.fileName(), mFile.errorString());
            return;
        }
        mStream.setDevice(&mFile);
        mStream.setCodec(junctionResultCodec());
    }
    ~ResultFile()
    {
        // A file that never opened has nothing to commit, and the constructor has already recorded
        // the failure.
        if (!mFile.isOpen())
            return;
        // The stream buffers text of its own, which has to reach the file before commit() closes
        // it, or the end of the table would be lost.
        mStream.flush();
        // commit() also fails if an earlier write did, and then the target keeps its previous
        // content. A destructor returns nothing, so the failure goes out through the log and
        // recordFailure.
        if (!mFile.commit()) {
            qWarning().noquote() << QStringLiteral("无法写入文件") + mFile.fileName() << mFile.errorString();
            ResultTextFile::recordFailure(mFile.fileName(), mFile.errorString());
        }
    }
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;
    bool isOpen() const { return mFile.isOpen(); }
    void line(const QString& text) { mStream << text << '\n'; }
    void line(const QStringList& fields) { line(KovaCsv::row(fields)); }

private:
    QSaveFile mFile;
    QTextStream mStream;
};

// The evaluation period (from 1) of conflicts grouped under an evaluation time in whole seconds.
int periodOf(int evaluationSeconds, int intervalMs)
{
    // With an interval of 300000 ms, 600 s gives 600 * 1000 / 300000 = period 2, and 0 s is raised
    // to period 1. The 64-bit product keeps long runs from overflowing int, and the inner max
    // keeps a zero interval from dividing by zero.
    return std::max(1, static_cast<int>(qint64(evaluationSeconds) * 1000 / std::max(1, intervalMs)));
}

// The order has to match each vehicle half of kConflictSampleHeader. Length and acceleration are
// converted from scene units by p2m, while the speed is taken as m/s.
QStringList vehicleFields(const VehicleSample& sample)
{
    return {QString::number(sample.vehicleId),
            QString::number(sample.roadId),
            QString::number(sample.vehicleTypeCode),
            g6(p2m(sample.length)),
            g6(speedInKmh(sample.speed)),
            g6(p2m(sample.acce))};
}

// Writes one file per turn of the junction. allWritten is only ever set to false here, so a
// failure noted earlier by the caller survives.
void writeTurnFiles(const QString& folder, GJunction* junction, int intervalMs, bool& allWritten)
{
    const JunctionData& data = *junction->junctionData;
    for (const auto& turn : data.mTurnConnectors) {
        // The import splits this name again into junction, turn and the number after "ID", so the
        // prefix, the underscore and the bracket are part of the format.
        const QString name = QStringLiteral("节点_集计数据_") + DetectorSupport::fileNamePart(data.name) +
                             QLatin1Char('_') + DetectorSupport::fileNamePart(turn->strDirectionName) +
                             QStringLiteral("(ID%1).csv").arg(turn->nTurnningID);
        ResultFile file(folder + name);
        if (!file.isOpen()) {
            allWritten = false;
            continue;
        }
        file.line(QString::fromUtf8(kTurnHeader));
        // A turn without a result still leaves a file holding just the header, which tells the
        // reader that the turn exists.
        if (!turn->turnResult)
            continue;
        const auto& history = turn->turnResult->hIndicatorHistory;
        // The history of indicator 1 sets the number of rows; where it is missing, value() returns
        // an empty vector and no row is written.
        const int rows = history.value(1).size();
        // Column order: speed, flow, queue length, queued vehicles, delay, stops.
        static const int kColumns[] = {8, 1, 2, 7, 3, 4};
        for (int r = 1; r <= rows; ++r) {
            // Row 2 with an interval of 300000 ms begins "2,300,600". Times are whole seconds, any
            // fraction being cut off by the integer division.
            QStringList fields{QString::number(r), QString::number(qint64(r - 1) * intervalMs / 1000),
                               QString::number(qint64(r) * intervalMs / 1000)};
            for (int id : kColumns) {
                const QVector<double> values = history.value(id);
                // A history shorter than that of indicator 1 yields an empty field rather than a
                // missing one, so later columns keep their places. The import reads it as 0.
                if (values.size() < r) {
                    fields << QString();
                    continue;
                }
                double value = values.at(r - 1);
                // Speeds are held in m/s and queue lengths in scene units, so these two are
                // converted; the other indicators go out as stored.
                if (id == 8)
                    value = speedInKmh(value);
                else if (id == 2)
                    value = queueLengthInMetres(value);
                fields << g6(value);
            }
            file.line(fields);
        }
    }
}
} // namespace

double queueLengthInMetres(double sceneUnits)
{
    return p2m(sceneUnits);
}

// 10 m/s gives 36 km/h.
double speedInKmh(double metresPerSecond)
{
    return metresPerSecond * 3.6;
}

QTextCodec* junctionResultCodec()
{
    QTextCodec* codec = QTextCodec::codecForLocale();
    // The sample text stands for the Chinese headers and names: a locale codec that cannot encode
    // it would lose them.
    if (!codec || !codec->canEncode(QStringLiteral("节点冲突样本数据")))
        codec = QTextCodec::codecForName("UTF-8");
    return codec;
}

QString junctionResultFolder()
{
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    // The last path section keeps its extension, so "/nets/city.kova" gives the folder
    // "city.kova", the form JunctionResultImport looks for.
    const QString netFile = net ? net->netFilePath().section(QLatin1Char('/'), -1) : QString();
    const qint64 start = simu ? simu->startMSecsSinceEpoch() : 0;
    return FileHelper::appDir() + QStringLiteral("/SimuResult(Junction)/") + netFile + QLatin1Char('/') +
           QDateTime::fromMSecsSinceEpoch(start).toString(QStringLiteral("yyyyMMddHHmmss")) + QLatin1Char('/');
}

bool writeJunctionResultFiles(const QString& folder, int evaluationIntervalMs)
{
    // Checked before mkpath, so a run without junctions leaves no empty folder behind.
    if (gmJunctions.isEmpty())
        return true;
    if (!QDir().mkpath(folder)) {
        qWarning().noquote() << QStringLiteral("无法打开文件") + folder;
        return false;
    }
    bool allWritten = true;
    // Stays open through the whole junction loop, since every junction with conflict points
    // appends its pairs to this one file.
    ResultFile samples(folder + QStringLiteral("节点冲突样本数据.csv"));
    if (samples.isOpen())
        samples.line(QString::fromUtf8(kConflictSampleHeader));
    else
        allWritten = false;

    // Made at the first junction that has conflict points, so a network without them gets no such
    // file. The pointer is set even when opening fails, so the failure is logged once and not per
    // junction.
    std::unique_ptr<ResultFile> points;
    for (GJunction* junction : qAsConst(gmJunctions)) {
        const JunctionData& data = *junction->junctionData;
        writeTurnFiles(folder, junction, evaluationIntervalMs, allWritten);
        // Skips the intensity file too, as it could hold no rows.
        if (data.mConflictPoints.isEmpty())
            continue;
        if (!points) {
            points = std::make_unique<ResultFile>(folder + QStringLiteral("冲突点静态位置.csv"));
            if (points->isOpen())
                points->line(QString::fromUtf8(kConflictPointHeader));
            else
                allWritten = false;
        }
        // (period, conflict point id) -> conflicting pairs
        QMap<QPair<int, int>, int> intensity;
        for (const auto& point : data.mConflictPoints) {
            if (points->isOpen())
                points->line(QStringList{
                    QString::number(point->id), QString::number(data.id), data.name, g6(p2m(point->point.x())),
                    g6(p2m(point->point.y())), QString::number(point->connectorId), QString::number(point->fromLinkId),
                    QString::number(point->fromLaneNumber), QString::number(point->toLinkId),
                    QString::number(point->toLaneNumber), QString::number(point->otherConnectorId),
                    QString::number(point->otherFromLinkId), QString::number(point->otherFromLaneNumber),
                    QString::number(point->otherToLinkId), QString::number(point->otherToLaneNumber)});
            for (auto group = point->mConflictSamples.cbegin(); group != point->mConflictSamples.cend(); ++group) {
                const int period = periodOf(group.key(), evaluationIntervalMs);
                // Counted before the check on the samples file, so intensities stay right when
                // that file could not be opened. Groups that fall into one period add up: with 300
                // s intervals, groups at 0 s and 300 s both count for period 1.
                intensity[qMakePair(period, point->id)] += group.value().size();
                if (!samples.isOpen())
                    continue;
                for (const auto& conflict : group.value())
                    samples.line(QStringList{QString::number(period), g6(conflict->sample->simuTimeMs / 1000.0),
                                             QString::number(point->id)} +
                                 vehicleFields(*conflict->sample) + vehicleFields(*conflict->otherSample));
            }
        }
        ResultFile file(folder + QStringLiteral("节点_集计数据_") + DetectorSupport::fileNamePart(data.name) +
                        QStringLiteral("_冲突强度(节点编号%1).csv").arg(data.id));
        if (!file.isOpen()) {
            allWritten = false;
            continue;
        }
        file.line(QString::fromUtf8(kIntensityHeader));
        // The map's key order sorts the rows by period, then by conflict point. A point without
        // conflicts in a period has no row there, not a row with 0.
        for (auto it = intensity.cbegin(); it != intensity.cend(); ++it)
            file.line(QStringList{QString::number(it.key().first),
                                  QString::number(qint64(it.key().first - 1) * evaluationIntervalMs / 1000),
                                  QString::number(qint64(it.key().first) * evaluationIntervalMs / 1000),
                                  QString::number(it.key().second), QString::number(it.value())});
    }

    if (!glPetEvents.isEmpty()) {
        ResultFile file(folder + QStringLiteral("节点_样本数据_PET指标.csv"));
        if (file.isOpen()) {
            file.line(QString::fromUtf8(kPetHeader));
            for (const PetEvent& pet : qAsConst(glPetEvents))
                file.line(QStringList{QString::number(pet.junctionId), QString::number(pet.vehicleId),
                                      QString::number(pet.otherVehicleId), f2(pet.passTime), f2(pet.otherPassTime),
                                      f2(pet.pet)});
        } else {
            allWritten = false;
        }
    }
    if (!glTtcEvents.isEmpty()) {
        ResultFile file(folder + QStringLiteral("节点_样本数据_TTC指标.csv"));
        if (file.isOpen()) {
            file.line(QString::fromUtf8(kTtcHeader));
            for (const TtcEvent& ttc : qAsConst(glTtcEvents)) {
                // A TTC event knows its connector, not its junction. It gets one row for each
                // junction the connector is registered under, in ascending id, and none where
                // there is no such junction.
                QList<int> junctions = ghSectionJunctions.value(ttc.connectorId).keys();
                std::sort(junctions.begin(), junctions.end());
                for (int junctionId : junctions)
                    file.line(QStringList{QString::number(junctionId), QString::number(ttc.vehicleId),
                                          QString::number(ttc.otherVehicleId),
                                          QString::number(ttc.simuTimeMs / 1000.0, 'f', 1), f2(ttc.ttc)});
            }
        } else {
            allWritten = false;
        }
    }
    return allWritten;
}
