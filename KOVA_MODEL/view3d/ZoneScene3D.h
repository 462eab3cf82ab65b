// Road-work and accident zones for the built-in 3D view: the records read from the zone objects
// that VynNet writes for 3D use, and the rules that say which of them a frame draws. A work zone
// shows its engineering truck from its start second to its end second (both included) unless it
// borrows lanes; an accident zone shows one prop, the single-lane one for a zone on one lane.
// Plain values, built on the GUI thread at every set-up of the view; no OpenGL here.
// Positions are scene units (pixels) with the height second: (x, height, y).
#pragma once
#include <QJsonObject>
#include <QList>
#include <QMatrix4x4>
#include <QString>
#include <QVector3D>
#include <QVector>

#include "KovaModelGlobal.h"

struct KOVA_MODEL_EXPORT WorkZoneRecord
{
    int zoneId = 0;
    int startTime = 0, endTime = 0; // seconds of simulated time
    bool borrowed = false;
    QVector3D truckPosition;
    double truckAngle = 0;
    QVector3D truckEuler; // radians
    QVector<QVector3D> cones;
    QVector<int> triangleIndices;
};

struct KOVA_MODEL_EXPORT AccidentZoneRecord
{
    QVector3D centre;
    QVector3D euler; // radians: about z, about x, heading
    int laneCount = 0;
};

// A traffic sign of a work zone standing beside its road (world units).
struct KOVA_MODEL_EXPORT WorkZoneSign
{
    QVector3D position; // (x, height, y) / f
    int signType = 0;   // the 2D sign's kind (its picture's code)
    double angle = 0;   // degrees, the 2D sign's rotation
    bool borrowed = false;
    int zoneId = 0;
    double tilt = 0;       // degrees, the road's slope at the sign
    bool itemFlag = false; // the zone is off the scene during the run: not drawn
    int zoneRecordId = 0;
    int startTime = 0, endTime = 0; // seconds
};

class GraphicsScene;

class KOVA_MODEL_EXPORT ZoneSceneBuilder
{
public:
    // The "workzones" of a work-zone object in order; an object without them gives none.
    static QList<WorkZoneRecord> workZones(const QJsonObject& object);
    // The "accizones" of an accident-zone object in order (an element that is no object gives a
    // zero record).
    static QList<AccidentZoneRecord> accidentZones(const QJsonObject& object);
    // Whether a frame at second t of the run shows the zone's truck.
    static bool showsTruck(const WorkZoneRecord& zone, qint64 t);

    // The signs of the scene's work zones on links, in the scene's item order: at the middle of
    // the 2D sign, moved onto the road's edge (the left one for a zone in the innermost lane)
    // except for cones, drive-direction arrows and fences, which stand where they are drawn.
    static QList<WorkZoneSign> workZoneSigns(GraphicsScene* scene, float f);
    // The piles of the scene's reconstructions (their left, right and road pile lines, in this
    // order), as signs of kind -1 in the window of their reconstruction: from its work zone's
    // start for the reconstruction's duration.
    static QList<WorkZoneSign> reconstructionPiles(GraphicsScene* scene, float f);
    // One pile (scene pixels, z the height; degrees) as a sign.
    static WorkZoneSign pileSign(const QVector3D& position, int angle, double slope, float f, int start, int end);
    // Whether a frame at second t shows the sign: in its zone's time window, its zone on the
    // scene and no lane-borrowing reconstruction's zone.
    static bool showsSign(const WorkZoneSign& sign, qint64 t, const QList<int>& reconstructionZones);
    // The work zones of the scene's reconstructions that borrow lanes (their signs give way to
    // the reconstruction's own).
    static QList<int> reconstructionZones(GraphicsScene* scene);
    // The catalogue model of a sign kind (relative to the models folder); empty for a kind
    // without one.
    static QString signModel(int signType);
    // The size factor of a sign kind's model.
    static float signFactor(int signType);
    static QMatrix4x4 signMatrix(const WorkZoneSign& sign, float f, float metresPerPixel);

    // The catalogue models (relative to the models folder).
    static QString truckModel() { return QStringLiteral("/车辆模型/blender/施工车.obj"); }
    static QString accidentPropModel(int laneCount);
    static QString coneModel() { return QStringLiteral("/交通设施/三角锥.obj"); }

    // Model matrices in world units; f: scene pixels per world unit; metresPerPixel: the network
    // scale. The truck is drawn twice its model size, the prop at its own (model units are metres).
    static QMatrix4x4 truckMatrix(const WorkZoneRecord& zone, float f, float metresPerPixel);
    static QMatrix4x4 accidentPropMatrix(const AccidentZoneRecord& zone, float f, float metresPerPixel);
    // A cone of the zone at its position (scene pixels), turned by the zone's angle; the cone
    // model's units are decimetres.
    static QMatrix4x4 coneMatrix(const WorkZoneRecord& zone, const QVector3D& cone, float f, float metresPerPixel);
    // A road block's cone: model translated to the position (scene pixels), at a tenth of a
    // metre a model unit, turned 180 degrees about z, -180 about x and -angle (degrees) about y.
    static QMatrix4x4 roadblockMatrix(const QVector3D& position, double angleDegrees, const QMatrix4x4& model, float f,
                                      float metresPerPixel);
};
