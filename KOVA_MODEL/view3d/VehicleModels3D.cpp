/*
 * Turns a vehicle's kind, id and type size into what is needed to draw it: a model path, a scale
 * and a matrix. Kinds are compared as exact, case-sensitive strings, and isBus and isAircraft pick
 * out the kinds that need other numbers. The table of scaleSources fixes the indices that
 * scaleRecordOf returns and supplies the factor that scaleOf applies. Calls share nothing but
 * constant tables, so they can come in any order.
 */
#include "VehicleModels3D.h"

#include <QHash>
#include <algorithm>

namespace {

// Entries are addressed by position: modelPathOf takes 0, 1, 6 and 7 for cars and 2 for the suv,
// inVehicleModelOf takes 4 and 5. Reordering the array means changing those indices too.
const QString kCarModels[8] = {
    QStringLiteral("/车辆模型/小车/蓝色小车.obj"),       QStringLiteral("/车辆模型/小车/黄色小车.obj"),
    QStringLiteral("/_系统模型/suv2/suv.obj"),           QStringLiteral("/_系统模型/suv2/suv2.obj"),
    QStringLiteral("/_系统模型/车内视角/CarView12.obj"), QStringLiteral("/_系统模型/车内视角/大巴车视角4.obj"),
    QStringLiteral("/车辆模型/小车/car1.obj"),           QStringLiteral("/车辆模型/小车/car2.obj")};

} // namespace

const QStringList& VehicleModels3D::kinds()
{
    static const QStringList all = {
        QStringLiteral("car"),       QStringLiteral("suv"),           QStringLiteral("coach"),
        QStringLiteral("bus"),       QStringLiteral("lorry"),         QStringLiteral("elecMotor"),
        QStringLiteral("bicycle"),   QStringLiteral("engineTruck"),   QStringLiteral("fireEngine"),
        QStringLiteral("ambulance"), QStringLiteral("largeAircraft"), QStringLiteral("lightAeroplane"),
        QStringLiteral("bigTruck")};
    return all;
}

QString VehicleModels3D::modelPathOf(const QString& kind, qint64 id)
{
    static const QHash<QString, QString> single = {
        {QStringLiteral("suv"), kCarModels[2]},
        {QStringLiteral("bus"), QStringLiteral("/车辆模型/bus/大巴车5.obj")},
        {QStringLiteral("coach"), QStringLiteral("/车辆模型/大巴车/大巴纯白.obj")},
        {QStringLiteral("lorry"), QStringLiteral("/车辆模型/货车/货车.obj")},
        {QStringLiteral("bigTruck"), QStringLiteral("/车辆模型/卡车/卡车1.obj")},
        {QStringLiteral("engineTruck"), QStringLiteral("/车辆模型/blender/施工车.obj")},
        {QStringLiteral("fireEngine"), QStringLiteral("/车辆模型/fireEngine/消防车3.obj")},
        {QStringLiteral("ambulance"), QStringLiteral("/车辆模型/救护车.obj")},
        {QStringLiteral("largeAircraft"), QStringLiteral("/车辆模型/plane/大型客机.obj")},
        {QStringLiteral("lightAeroplane"), QStringLiteral("/车辆模型/plane/小型客机.obj")},
    };
    // Id 1234 gives r = 4, so a car is yellow and a bicycle takes its second model; id -13 gives r
    // = -3, which is "car1" for a car and not odd in the list below.
    const int r = int(id % 10);
    const bool odd = r == 1 || r == 3 || r == 5 || r == 7 || r == 9;
    if (kind == QLatin1String("car"))
        return r >= 8 ? kCarModels[0] : r == 4 || r == 5 ? kCarModels[1] : r <= 3 ? kCarModels[6] : kCarModels[7];
    if (kind == QLatin1String("elecMotor"))
        return odd ? QStringLiteral("/车辆模型/电动车/电动车1.obj") : QStringLiteral("/车辆模型/电动车/电动车2.obj");
    if (kind == QLatin1String("bicycle"))
        return odd ? QStringLiteral("/车辆模型/自行车/自行车1.obj") : QStringLiteral("/车辆模型/自行车/自行车2.obj");
    // A kind missing from the table yields an empty string, the default value of the hash.
    return single.value(kind);
}

QString VehicleModels3D::inVehicleModelOf(const QString& kind)
{
    return isBus(kind) ? kCarModels[5] : kCarModels[4];
}

bool VehicleModels3D::isBus(const QString& kind)
{
    return kind == QLatin1String("bus") || kind == QLatin1String("coach");
}

bool VehicleModels3D::isAircraft(const QString& kind)
{
    return kind == QLatin1String("largeAircraft") || kind == QLatin1String("lightAeroplane");
}

const std::array<VehicleModels3D::ScaleSource, 7>& VehicleModels3D::scaleSources()
{
    static const std::array<ScaleSource, 7> sources = {{
        {"car", 1, "/车辆模型/小车/黄色小车.obj", 1.0f},
        {"suv", 1, "/_系统模型/suv2/suv.obj", 1.0f},
        {"bicycle", 6, "/车辆模型/自行车/自行车1.obj", 0.8f},
        {"elecMotor", 5, "/车辆模型/电动车/电动车1.obj", 0.8f},
        {"coach", 2, "/车辆模型/大巴车/大巴纯白.obj", 1.0f},
        {"bus", 3, "/车辆模型/bus/大巴车5.obj", 1.0f},
        {"lorry", 4, "/车辆模型/货车/货车.obj", 1.0f},
    }};
    return sources;
}

// The result is an index into scaleSources, so moving a row there changes the number returned
// here.
int VehicleModels3D::scaleRecordOf(const QString& kind)
{
    const auto& sources = scaleSources();
    for (size_t i = 0; i < sources.size(); ++i)
        if (kind == QLatin1String(sources[i].kind))
            return int(i);
    return -1;
}

// The two scales multiply axis by axis to wanted size over model size. A car model of 2 x 1.5 x 4
// units for a type 1.8 m wide and 4.5 m long, with perMetre 1, gets (0.9, 1, 1.125).
VehicleModels3D::Scale VehicleModels3D::scaleOf(const QString& kind, const QVector3D& e, double length, double width,
                                                float perMetre)
{
    Scale scale;
    // Returning early also keeps the reciprocals below from dividing by zero; both vectors of a
    // default Scale are zero.
    if (e.x() <= 0 || e.y() <= 0 || e.z() <= 0)
        return scale; // a model without a box is drawn at no size
    const float l = float(length), w = float(width);
    // Across and upwards one model unit counts as one metre; the length alone is fitted to the
    // type.
    if (isAircraft(kind)) {
        scale.inverseModelSize = QVector3D(1, 1, 1 / e.z());
        scale.targetSize = QVector3D(perMetre, perMetre, l * perMetre);
        return scale;
    }
    const int record = scaleRecordOf(kind);
    const float factor = record >= 0 ? scaleSources()[size_t(record)].factor : 1.0f;
    float height = e.y();
    if (kind == QLatin1String("engineTruck"))
        height = 2 * e.y();
    else if (kind == QLatin1String("bigTruck") && e.y() > 2)
        height = e.y() - 2; // a model lower than that would be turned upside down
    scale.inverseModelSize = factor * QVector3D(1 / e.x(), 1 / e.y(), 1 / e.z());
    scale.targetSize = QVector3D(w, height, l) * perMetre;
    return scale;
}

// Each QMatrix4x4 call multiplies on the right, so the last one acts on the model first: roll,
// slope, heading, then the move. With heading 0 the turn of -90 takes the front from -z to +x;
// with heading 90 it points to +z.
QMatrix4x4 VehicleModels3D::poseOf(const vehicletrajectory& vehicle, float perScenePixel)
{
    QMatrix4x4 matrix;
    matrix.translate(vehicle.position * perScenePixel);
    matrix.rotate(-90.0f - vehicle.rotation.z(), 0, 1, 0);
    matrix.rotate(vehicle.rotation.y(), 1, 0, 0);
    matrix.rotate(vehicle.rotation.x(), 0, 0, 1);
    return matrix;
}

QMatrix4x4 VehicleModels3D::inVehicleMatrix(const vehicletrajectory& vehicle, float perScenePixel, float perMetre)
{
    const bool bus = isBus(vehicle.typeName);
    QMatrix4x4 matrix;
    matrix.translate(vehicle.position * perScenePixel);
    matrix.scale(perMetre * (bus ? 1.3f * 10.0f : 1.2f) / 742.0f);
    // The bus model gets a further half turn, -270 against -90. The scale above is uniform, so its
    // place before the rotations makes no difference.
    matrix.rotate((bus ? -270.0f : -90.0f) - vehicle.rotation.z(), 0, 1, 0);
    matrix.rotate(vehicle.rotation.y(), 1, 0, 0);
    matrix.rotate(vehicle.rotation.x(), 0, 0, 1);
    return matrix;
}

// Uses the same 742, 1.2 and 13 as inVehicleMatrix, so the eye fits the model only while both
// agree. A largest z of 742 with perMetre 1 gives 0.75 for a car and 8.125 for a bus.
float VehicleModels3D::driverEyeSize(const QString& kind, float boundsMaxZ, float perMetre)
{
    return perMetre * boundsMaxZ / 742.0f * (isBus(kind) ? 1.3f * 10.0f : 1.2f) * 0.625f;
}
