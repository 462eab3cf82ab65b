// The vehicles of a run as the built-in 3D view draws them: which catalogue model each vehicle
// kind takes (cars, e-bikes and bicycles by their id), the two scales that fit a model to its
// vehicle type's length and width, the pose (heading, slope and roll) and the in-vehicle model of
// the driver's view. Plain functions of their inputs; the view calls them on the GUI thread.
// Models lie along z with their front at -z (their width along x, their height along y); a
// position is in scene pixels (x, height, y), angles in degrees, sizes in metres.
#pragma once
#include <QMatrix4x4>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <array>

#include "Frames3D.h"
#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT VehicleModels3D
{
public:
    // The thirteen kinds drawn; any other (a "person" among them) is neither drawn nor shadowed.
    static const QStringList& kinds();
    // The catalogue model (a path under the models folder) of a vehicle of the kind with the id;
    // empty for a kind that is not drawn. r = id modulo 10 (truncating, so a negative id gives
    // r <= 0): cars r >= 8 the blue car, 4 or 5 the yellow car, <= 3 "car1", 6 or 7 "car2";
    // e-bikes and bicycles r odd (1 to 9) their first model, otherwise their second.
    static QString modelPathOf(const QString& kind, qint64 id);
    // The in-vehicle model of the driver's view: its own for a bus or a coach.
    static QString inVehicleModelOf(const QString& kind);
    static bool isBus(const QString& kind);
    static bool isAircraft(const QString& kind);

    // The two successive scales that fit a model to a vehicle.
    struct Scale
    {
        QVector3D inverseModelSize, targetSize;
        QVector3D product() const { return inverseModelSize * targetSize; }
    };
    // The kinds drawn with a scale worked out once for all their vehicles: "car", "suv",
    // "bicycle", "elecMotor", "coach", "bus", "lorry", in this order (-1 for any other kind).
    static int scaleRecordOf(const QString& kind);
    struct ScaleSource
    {
        const char* kind;
        long typeCode;         // the vehicle type whose length and width it takes
        const char* modelPath; // the model measured
        float factor;          // bicycles and e-bikes are drawn at 0.8 of their type's size
    };
    static const std::array<ScaleSource, 7>& scaleSources();
    // The scale of a kind for a model of extent e (model units) and a type of length and width (m):
    // e.x -> width, e.z -> length, the model's own height e.y; perMetre: world units a metre. An
    // engineering truck is drawn twice its model's height, a big truck 2 model units lower (its
    // own height when that leaves nothing); aircraft only take their type's length.
    static Scale scaleOf(const QString& kind, const QVector3D& e, double length, double width, float perMetre);

    // The pose: at the position (scene pixels times perScenePixel world units), turned by
    // -90 - heading about the vertical, then by the slope about x and the roll about z.
    static QMatrix4x4 poseOf(const vehicletrajectory& vehicle, float perScenePixel);
    // The in-vehicle model of a followed vehicle: turned as the vehicle (a bus's model faces the
    // other way) and scaled from its model units (a 742th of 1.2 m, or of 13 m in a bus or coach).
    static QMatrix4x4 inVehicleMatrix(const vehicletrajectory& vehicle, float perScenePixel, float perMetre);
    // The driver's eye above the position, from the in-vehicle model's largest z (model units):
    // S = perMetre x boundsMaxZ / 742 x 1.2 x 0.625 (x 13 in a bus or coach, eye at 0.53 S).
    static float driverEyeSize(const QString& kind, float boundsMaxZ, float perMetre);
};
