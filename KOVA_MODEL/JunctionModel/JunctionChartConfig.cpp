/*
 * Turns the live charts' part of a JunctionChartConfig into compact JSON text and back. Line and
 * bar charts share one object layout, built by chartsObject and checked by readCharts, so a key
 * changed in one must change in the other. Reading is all or nothing: the caller's record is
 * replaced only after the whole text has passed its checks.
 */
#include "JunctionChartConfig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

JunctionChartConfig gJunctionChartConfig;

namespace {
// Runs during static initialisation, so Qt knows the type by name before a queued signal has to
// copy it.
const int kConfigType = qRegisterMetaType<JunctionChartConfig>("JunctionChartConfig");

QJsonObject chartsObject(bool on, const QList<int>& indicators, int dimension)
{
    QJsonArray ids;
    for (int id : indicators)
        ids.append(id);
    return QJsonObject{{QStringLiteral("on"), on},
                       {QStringLiteral("indicators"), ids},
                       {QStringLiteral("dimension"), dimension}};
}

// One kind's part of a stored text; false for a part that is no such record.
bool readCharts(const QJsonValue& value, bool& on, QList<int>& indicators, int& dimension)
{
    if (!value.isObject())
        return false;
    const QJsonObject part = value.toObject();
    const QJsonValue ids = part.value(QStringLiteral("indicators"));
    // A missing, non-numeric or fractional dimension reads as 0, which the range check below
    // refuses.
    const int d = part.value(QStringLiteral("dimension")).toInt(0);
    if (!part.value(QStringLiteral("on")).isBool() || !ids.isArray() || d < 1 || d > 3)
        return false;
    // Gathered apart from the output, so a bad id halfway, as in 3, 5, 3, leaves indicators
    // untouched.
    QList<int> read;
    for (const QJsonValue& id : ids.toArray()) {
        const int n = id.toInt(0);
        if (n <= 0 || read.contains(n))
            return false;
        read.append(n);
    }
    on = part.value(QStringLiteral("on")).toBool();
    indicators = read;
    dimension = d;
    return true;
}
} // namespace

QString liveChartsText(const JunctionChartConfig& config)
{
    const QJsonObject all{
        {QStringLiteral("kind"), config.chartKind},
        {QStringLiteral("line"),
         chartsObject(config.lineChartOn, config.lineChartIndicators, config.lineChartDimension)},
        {QStringLiteral("bar"), chartsObject(config.barChartOn, config.barChartIndicators, config.barChartDimension)}};
    return QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact));
}

bool readLiveChartsText(const QString& text, JunctionChartConfig& config)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return false;
    const QJsonObject all = document.object();
    // Starts as a copy, so the heat-map settings, which the text does not hold, survive the final
    // assignment.
    JunctionChartConfig read = config;
    // The default is -1 because 0 is a valid kind; a missing kind must not pass as "none".
    read.chartKind = all.value(QStringLiteral("kind")).toInt(-1);
    if (read.chartKind < 0 || read.chartKind > 2 ||
        !readCharts(all.value(QStringLiteral("line")), read.lineChartOn, read.lineChartIndicators,
                    read.lineChartDimension) ||
        !readCharts(all.value(QStringLiteral("bar")), read.barChartOn, read.barChartIndicators,
                    read.barChartDimension))
        return false;
    // Line and bar charts exclude each other, as their settings windows keep them.
    if (read.lineChartOn && read.barChartOn)
        return false;
    config = read;
    return true;
}
