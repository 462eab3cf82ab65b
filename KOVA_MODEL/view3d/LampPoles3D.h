// The signal poles of the built-in 3D view: one pole per link that carries signal lamps on its
// lanes, standing on the link's right border beside the mean position of those lamps and turned
// along the road, with the ids of the lamps its three heads show (left, straight, right). Built
// from the network scene on the GUI thread at every set-up of the view (never during a run);
// plain values, no OpenGL. Also the colours the heads take: a lamp's current colour letter as a
// colour name, and the colour each mesh of the two signal-head models gets for three names.
#pragma once
#include <QList>
#include <QMatrix4x4>
#include <QString>
#include <QStringList>
#include <QVector3D>

#include "KovaModelGlobal.h"
#include "Scene3DRecords.h"

// One pole of the view.
struct KOVA_MODEL_EXPORT LampStandardRecord
{
    QString name;       // "l" and the link id
    QVector3D position; // x, y in scene pixels, height last
    float scale = 1;
    QVector3D rotation; // radians; the heading is the second component
    bool isNew = false;
    QVector3D lampIds = QVector3D(-1, -1, -1); // left, straight, right lamp id (-1: none)
    bool computed = true;                      // false: an edited record of the same name places the pole
};

class KOVA_MODEL_EXPORT LampPoles3D
{
public:
    // The catalogue's signal-head models, relative to the models folder.
    static QString vehicleHeadModel() { return QStringLiteral("/_系统模型/信号灯/lamp_threeDir.obj"); }
    static QString pedestrianHeadModel() { return QStringLiteral("/_系统模型/信号灯/行人红灯信号.obj"); }
    // Size factors of the two head models (model units to metres).
    static constexpr float kVehicleHeadFactor = 0.0015f;
    static constexpr float kPedestrianHeadFactor = 2.0f;
    // Where a lamp edited or added in 3D is drawn with a head model of the given size factor
    // (world units; f scene pixels per world unit, metresPerPixel the network scale).
    static QMatrix4x4 editedLampMatrix(const editedSignalLamp& lamp, float factor, float f, float metresPerPixel);

    // One record per link with lamps on its lanes, in order of the first lamp of each link in the
    // scene's lamp list; lamps on lane connectors make none. A record whose name is in `edited`
    // keeps its place but is not computed.
    static QList<LampStandardRecord> build(const QStringList& edited);

    // The turn letter of a lane direction type: 0, 3 and 5 "s", 1 "l", 2 and 4 "r", else empty.
    static QString laneTurnLetter(int directionType);
    // The live colour of a vehicle signal lamp or of a crosswalk lamp by id; -1 or an id that
    // names no lamp gives "gray".
    static QString convertColor(int lampId);
    static QString convertPedColor(int lampId);

    // The colour a mesh of a signal-head model ("Lamp" or "Lamp2") takes for the three colour
    // names (straight, left, right); false when the mesh keeps its own material.
    static bool headMeshColour(const QString& kind, int meshIndex, const QString& colour1, const QString& colour2,
                               const QString& colour3, QVector3D& out);
};
