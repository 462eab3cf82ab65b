// The main shader program of the built-in 3D view: its GLSL 3.30 sources, the object classes a
// draw selects with the uniform "type" before it draws, and the view's lights. Flat-coloured
// meshes carry their colour in attribute 2 and are lit from above; a mesh with images (a model's
// material textures, a road or area image, the base map) takes its class's lit, shadowed and
// fogged textured formula, with the sky's reflection for the classes that reflect. The two kinds
// are two programs of one source: the view binds the second for the draws with images. Plain values and functions;
// the view calls them on the GUI thread with its context current.
#pragma once
#include <QByteArray>
#include <QList>
#include <QVector3D>

#include "KovaModelGlobal.h"

class QOpenGLShaderProgram;

namespace SceneShader3D {

// The values of "type".
enum ObjectClass : int {
    Ground = 0,       // the base map on the ground
    RoadSurface = 1,  // link and connector surface images
    Line = 2,         // markings
    BusStation = 3,   // drawn unlit in (1, 1, 0)
    GuardBar = 5,     // the side walls of elevated links, unlit in (0.647, 0.686, 0.721)
    WorkVehicle = 7,  // work vehicles, road blocks, accident props
    LampStandard = 9, // poles and lamp heads
    Vehicle = 10,
    RoadArrow = 11,
    PlacedModel = 12, // placed models, model rows, weather
    Pedestrian = 13,
    BaseSurface = 14,
    TollGate = 15,       // a toll lane's icon, unlit
    PedestrianArea = 18, // area, sidewalk, barrier and crosswalk images
    WorkZoneModel = 22,  // the signs of work zones
};

// Texture units: a mesh's diffuse image, the shadow map, a model's reflection image, the sky.
constexpr int kDiffuseUnit = 0;
constexpr int kShadowUnit = 1;
constexpr int kReflectionUnit = 2;
constexpr int kSkyUnit = 15;

// One light; the first also casts the shadows. Position in world units.
struct Lighting
{
    QVector3D position = QVector3D(0, 30, -10);
    QVector3D ambient = QVector3D(0.5f, 0.5f, 0.5f);
    QVector3D diffuse = QVector3D(0.6f, 0.6f, 0.6f);
    QVector3D specular = QVector3D(0.8f, 0.8f, 0.8f);
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.09f;     // per world unit
    float quadraticAttenuation = 0.032f; // per square world unit
};
// At most this many lights reach the program.
constexpr int kMaxLights = 10;

// The vertex stage of the flat program (with the bones of posed people) or of the one for images.
KOVA_MODEL_EXPORT QByteArray vertexSource(bool images);
// The flat program's fragment stage, or with images that of meshes with images (their class's
// formula, the base map, the sky's reflection).
KOVA_MODEL_EXPORT QByteArray fragmentSource(bool images);
// Sends the lights to the bound program ("lights[i].position" and so on with the three
// attenuations, then "Lightsize"); an empty list sends nothing.
KOVA_MODEL_EXPORT void transferLights(QOpenGLShaderProgram& program, const QList<Lighting>& lights);

} // namespace SceneShader3D
