#include "ZoneScene3D.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QtMath>
#include <cmath>

namespace {

// A whole number written as a number or as a string of decimal digits; anything else is 0.
// (The zone objects write numbers; files of other writers hold strings.)
int wholeNumber(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        return std::isfinite(d) && d == std::floor(d) && std::abs(d) <= 2147483647.0 ? int(d) : 0;
    }
    if (value.isString()) {
        bool ok = false;
        const int n = value.toString().trimmed().toInt(&ok, 10);
        return ok ? n : 0;
    }
    return 0;
}

QVector3D vector(const QJsonObject& o, const char* x = "x", const char* y = "y", const char* z = "z")
{
    return QVector3D(float(o.value(QLatin1String(x)).toDouble()), float(o.value(QLatin1String(y)).toDouble()),
                     float(o.value(QLatin1String(z)).toDouble()));
}

} // namespace

QList<WorkZoneRecord> ZoneSceneBuilder::workZones(const QJsonObject& object)
{
    QList<WorkZoneRecord> out;
    const QJsonArray zones = object.value(QLatin1String("workzones")).toArray();
    for (const QJsonValue& element : zones) {
        const QJsonObject zone = element.toObject();
        WorkZoneRecord record;
        record.zoneId = wholeNumber(zone.value(QLatin1String("id")));
        record.startTime = wholeNumber(zone.value(QLatin1String("startTime")));
        record.endTime = record.startTime + wholeNumber(zone.value(QLatin1String("duration")));
        const QJsonObject truck = zone.value(QLatin1String("engineeringTruck")).toObject();
        record.truckAngle = truck.value(QLatin1String("angle")).toDouble();
        record.truckPosition = vector(truck);
        record.truckEuler = vector(truck, "eulerX", "eulerY", "eulerZ");
        for (const QJsonValue& cone : zone.value(QLatin1String("pyramids")).toArray())
            record.cones << vector(cone.toObject());
        record.borrowed = zone.value(QLatin1String("isbrowed")).toBool();
        for (const QJsonValue& triangle : zone.value(QLatin1String("triangles")).toArray())
            for (const QJsonValue& index : triangle.toArray())
                record.triangleIndices << index.toInt();
        out << record;
    }
    return out;
}

QList<AccidentZoneRecord> ZoneSceneBuilder::accidentZones(const QJsonObject& object)
{
    QList<AccidentZoneRecord> out;
    for (const QJsonValue& element : object.value(QLatin1String("accizones")).toArray()) {
        AccidentZoneRecord record;
        const QJsonObject zone = element.toObject();
        if (zone.contains(QLatin1String("centerV3")))
            record.centre = vector(zone.value(QLatin1String("centerV3")).toObject());
        if (zone.contains(QLatin1String("euler")))
            record.euler = vector(zone.value(QLatin1String("euler")).toObject());
        if (zone.contains(QLatin1String("laneCount")))
            record.laneCount = zone.value(QLatin1String("laneCount")).toInt();
        out << record;
    }
    return out;
}

bool ZoneSceneBuilder::showsTruck(const WorkZoneRecord& zone, qint64 t)
{
    return !zone.borrowed && zone.startTime <= t && t <= zone.endTime;
}

QString ZoneSceneBuilder::accidentPropModel(int laneCount)
{
    return laneCount == 1 ? QStringLiteral("/_系统模型/事故区模型/one.obj")
                          : QStringLiteral("/_系统模型/事故区模型/double.obj");
}

QMatrix4x4 ZoneSceneBuilder::truckMatrix(const WorkZoneRecord& zone, float f, float metresPerPixel)
{
    const QVector3D e = zone.truckEuler;
    QMatrix4x4 matrix;
    matrix.translate(zone.truckPosition / f);
    matrix.scale(2.0f / f / metresPerPixel);
    matrix.rotate(qRadiansToDegrees(e.z()), 1, 0, 0);
    matrix.rotate(qRadiansToDegrees(e.y()) - 90, 0, 1, 0);
    matrix.rotate(qRadiansToDegrees(e.x()), 0, 0, 1);
    return matrix;
}

QMatrix4x4 ZoneSceneBuilder::accidentPropMatrix(const AccidentZoneRecord& zone, float f, float metresPerPixel)
{
    const float aboutZ = qRadiansToDegrees(zone.euler.x()), aboutX = qRadiansToDegrees(zone.euler.y()),
                heading = qRadiansToDegrees(zone.euler.z());
    QMatrix4x4 matrix;
    matrix.translate(zone.centre / f);
    matrix.scale(1.0f / f / metresPerPixel);
    matrix.rotate(-90 - heading, 0, 1, 0);
    matrix.rotate(-aboutX, 1, 0, 0);
    matrix.rotate(aboutZ, 0, 0, 1);
    return matrix;
}
