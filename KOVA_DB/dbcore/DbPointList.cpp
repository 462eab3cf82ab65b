/*
 * Splits a text into entries at semicolons and into fields at commas, and turns each entry of the
 * right shape into a point. The refusal check runs the same reader for its reason only, so what it
 * accepts and what the reader takes cannot drift apart.
 */
#include "DbPointList.h"

#include <QObject>
#include <QStringList>

#include <cmath>

#include "DbRowChecks.h"

namespace DbPointList {

namespace {

// The first three fields as a point; false when one is no finite number within the coordinates.
bool pointOf(const QStringList& fields, QVector3D& point)
{
    // Needs at least three fields, which the caller's count check ensures. The bound is tested on
    // the doubles, before they are narrowed to float.
    double xyz[3];
    for (int k = 0; k < 3; ++k) {
        bool ok = true;
        xyz[k] = fields.at(k).isEmpty() ? 0.0 : fields.at(k).toDouble(&ok);
        if (!ok || !std::isfinite(xyz[k]) || std::abs(xyz[k]) > DbRowChecks::kMaxCoordinate)
            return false;
    }
    point = QVector3D(float(xyz[0]), float(xyz[1]), float(xyz[2]));
    return true;
}

} // namespace

QList<QVector3D> read(const QByteArray& text, Shape shape, QString* why)
{
    QList<QVector3D> points;
    if (why)
        why->clear();
    const QStringList parts = QString::fromUtf8(text).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    int entry = 0;
    for (const QString& part : parts) {
        ++entry;
        // For Points "1,,3" keeps its empty field and reads as (1, 0, 3); for Vertices "1,,3,4"
        // closes up and reads as (1, 3, 4).
        const QStringList fields = shape == Shape::Points ? part.split(QLatin1Char(','))
                                                          : part.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (shape == Shape::Points ? fields.size() != 3 : fields.size() < 3)
            continue;
        QVector3D point;
        if (pointOf(fields, point)) {
            points.append(point);
        } else if (why && why->isEmpty()) {
            *why = QObject::tr("第 %1 个点“%2”不是 %3 到 %4 之间的有限数")
                       .arg(entry)
                       .arg(part.left(60))
                       .arg(-DbRowChecks::kMaxCoordinate, 0, 'g', 12)
                       .arg(DbRowChecks::kMaxCoordinate, 0, 'g', 12);
        }
    }
    return points;
}

QString refusal(const QByteArray& text, Shape shape)
{
    // "a;b" and "a;b;" both count as 2. Empty entries between semicolons count here too, though
    // the reader skips them.
    const int entries = text.count(';') + (text.trimmed().endsWith(';') || text.trimmed().isEmpty() ? 0 : 1);
    if (entries > kMaxEntries)
        return QObject::tr("有 %1 个点，超过 %2 个").arg(entries).arg(kMaxEntries);
    QString why;
    read(text, shape, &why);
    return why;
}

} // namespace DbPointList
