/*
 * Reads a finished run's saved folder back into chart series on a pool thread and reports by
 * signals. The basic-information file comes first, because it gives the size and step of the
 * progress reports; the two result files of each area follow, one filling the increments and the
 * other the running totals. Rows are summed over the requested vehicle types into one point per
 * time and gas. A run whose basic information is refused sends neither series nor completion, but
 * still ends up marked finished.
 */
#include "EmissionsResultCal.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTextStream>
#include <algorithm>

#include "DetectorSupport.h"
#include "GEvaluateArea.h"
#include "KOVA_MODEL_Words.h"
#include "KovaCsv.h"

EmissionsResultCal::EmissionsResultCal(int index, const QString& folder, const QStringList& gases,
                                       const QHash<int, GEvaluateArea*>& areas,
                                       const QHash<long, VehicleType>& vehicleTypes, QObject* parent)
    : QObject(parent), mIndex(index), mFolder(folder), mGases(gases), mAreas(areas), mVehicleTypes(vehicleTypes)
{}

EmissionsResultCal::~EmissionsResultCal() = default;

void EmissionsResultCal::cancleCal()
{
    *mpCancel = true;
}

void EmissionsResultCal::run()
{
    // Whatever way run ends, finished is set last.
    struct Finish
    {
        std::atomic<bool>& flag;
        // The release store pairs with the acquire load in finished(), so a thread that sees true
        // also sees all that run wrote before it.
        ~Finish() { flag.store(true, std::memory_order_release); }
    } finish{mFinished};
    setRunNames(mFolder, mSeriesData);
    if (!calculate())
        return;
    // Series before completion: queued signals to one thread keep their order, so the data is
    // there when completion arrives.
    emit sendLineSeriesData(mSeriesData);
    emit sendCompleted(mIndex, cancelled());
}

bool EmissionsResultCal::calculate()
{
    if (!readBasicInfo())
        return false;
    for (auto area = mAreas.constBegin(); area != mAreas.constEnd(); ++area) {
        if (!area.value())
            continue;
        // The name must pass through fileNamePart as it did in openAreaCsv, or the written file is
        // not found.
        const QString name = DetectorSupport::fileNamePart(area.value()->name()) + QStringLiteral(".csv");
        readAreaCsv(mFolder + gModelWords.mEmissions129 + name, mSeriesData.newSeries, area.key());
        readAreaCsv(mFolder + gModelWords.mEmissions130 + name, mSeriesData.cumSeries, area.key());
    }
    return true;
}

bool EmissionsResultCal::readBasicInfo()
{
    QFile file(mFolder + gModelWords.mEmissions133);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject top = document.object();
    // An absent key keeps the member's initial value, 0 ms or 5 steps per second.
    if (top.contains(QStringLiteral("simuTime")))
        mSimuTime = top.value(QStringLiteral("simuTime")).toInt();
    if (top.contains(QStringLiteral("simuAccuracy")))
        mSimuAccuracy = top.value(QStringLiteral("simuAccuracy")).toInt();
    // A step rate that gives no whole step length (0, negative, above 1000 per second) refuses the file.
    if (mSimuAccuracy <= 0 || mSimuAccuracy > 1000)
        return false;
    // Two areas, 60000 ms and 5 steps per second give 2 * 60000 / 200 = 600, hence a progress step
    // of 6.
    mExpectedRows = int(qint64(mAreas.size()) * mSimuTime / (1000 / mSimuAccuracy));
    mProgressStep = std::max(1, mExpectedRows / 100);
    emit sendProDiaSize(mExpectedRows);
    return true;
}

void EmissionsResultCal::readAreaCsv(const QString& path, EmissionSeriesByGas& target, int areaId)
{
    // Not in text mode: a carriage return inside a quoted name stays in it.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file still gives each gas one point at the origin.
        for (const QString& gas : qAsConst(mGases))
            target[gas][areaId].append(QPointF(0, 0));
        return;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    // The vehicle type's name is a quoted field where it holds a comma, a quote or a line break.
    const QList<QStringList> records = KovaCsv::records(in.readAll());
    const QStringList columnGases = records.value(0).mid(2);
    QSet<QString> typeNames;
    for (const VehicleType& type : qAsConst(mVehicleTypes))
        typeNames.insert(type.vehicleTypeName);
    QHash<QString, double> sums;
    double t = 0;
    // Closes the group of rows sharing time t; a gas without a column gets 0.
    const auto flush = [&] {
        for (const QString& gas : qAsConst(mGases))
            target[gas][areaId].append(QPointF(t, sums.value(gas, 0.0)));
    };
    for (int r = 1; r < records.size(); ++r) {
        const QStringList& fields = records.at(r);
        if (fields.size() < 2 || !typeNames.contains(fields.at(1)))
            continue;
        const double now = fields.at(0).toLongLong() / 1000.0;
        // Exact comparison works, since equal milliseconds divide to equal doubles. Rows of 2 g
        // and 3 g at 1000 ms give the points (0, 0) and (1, 5).
        if (now != t) {
            flush();
            sums.clear();
            t = now;
        }
        for (int i = 2; i < fields.size() && i - 2 < columnGases.size(); ++i)
            sums[columnGases.at(i - 2)] += fields.at(i).toDouble();
        ++mRowsRead;
        if (mRowsRead % mProgressStep == 0)
            emit sendProDiaValue(mProgressStep);
    }
    // No later time follows the last group, so it is closed here.
    flush();
}
