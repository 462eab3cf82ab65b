// The records of the 3D scene as its tables in the network database keep them: the per-road-class
// display parameters, the display switches, the pedestrian-area settings, the edited lamps and
// one plain row record per placed 3D object. Plain values, owned by VynNet and copied freely; GUI
// thread. Positions in 3D world units (scene pixels divided by VynNet::KovaPtr) unless a field
// says scene pixels; angles in degrees unless a field says radians.
#pragma once
#include <QList>
#include <QString>
#include <QVector3D>

#include "KovaModelGlobal.h"

class QOpenGLTexture;

// Display parameters of one road class of links or of connectors (tables OpenGlLink and
// OpenGlConnector).
struct KOVA_MODEL_EXPORT KovaRiRoadparameter
{
    int roadClass = 0;         // 1 to 10
    QVector3D unused;          // no table stores it; zero after loading
    bool stopLine = true;      // draw stop lines
    bool rightLine = true;     // draw the right edge line
    bool leftLine = true;      // draw the left edge line
    QString texturePath;       // road-surface image
    float subgradeThickness = 2; // road body under the surface (metres)
    int subgradeType = 1;      // kind of road body

    // The row a table gets for a road class when it has none: stop lines, no edge lines, the
    // asphalt image, 0.5 m of road body of kind 0.
    static KovaRiRoadparameter defaultRow(int roadClass);
    bool operator==(const KovaRiRoadparameter& other) const;
};

// The pedestrian-area settings (table Ped3DTexture): four switches and four texture paths.
struct KOVA_MODEL_EXPORT KovaRiPedestriansSet
{
    bool pedestrianAreas = true;
    bool barriers = true;
    bool sideWalks = true;
    bool crossings = true;
    QList<QString> textures; // LinkTextTure1 to LinkTextTure4

    // The row the table gets when it has none (paths below the models folder, as stored).
    static KovaRiPedestriansSet defaultRow();
    bool operator==(const KovaRiPedestriansSet& other) const;
};

// The global 3D display switches (table OpenGlOther, one row).
struct KOVA_MODEL_EXPORT DisplaySwitches3D
{
    bool elevatedColumns = true;
    bool constructionAreas = true;
    bool accidentAreas = true;
    bool busStops = true;
    bool tollGates = true;
    bool signalLamps = true;
    bool roadNetwork = true;
    bool baseMap = true;
    int backgroundStyle = 0;
    bool fog = false;
    bool rain = false;
    bool snow = false;

    bool operator==(const DisplaySwitches3D& other) const;
};

// A road-surface texture assignment (table Road3DTexture). The texture object is made by the 3D
// view once it has a context; the table keeps id, type and path only.
struct KOVA_MODEL_EXPORT tKovaRI3droadTexture
{
    int id = 0;       // id of the link or connector
    QString type;     // its kind as text, for example "Link"
    QString path;     // image file
    QOpenGLTexture* texture = nullptr; // not owned here; null until the view makes it

    bool sameEntry(const tKovaRI3droadTexture& other) const { return id == other.id && type == other.type; }
};

// A signal lamp edited or added in 3D (table EditedSignalLamps).
struct KOVA_MODEL_EXPORT editedSignalLamp
{
    QString name;
    QVector3D position; // world units
    float scale = 1;
    QVector3D euler;    // degrees
    bool isNew = false; // added in 3D (bisNew equal to 1)
    QVector3D lampIds;  // x left, y straight, z right lamp id

    bool operator==(const editedSignalLamp& other) const;
};

// Visibility of one road signal lamp in 3D (table EditedRoadSignalLamps).
struct KOVA_MODEL_EXPORT editedRoadSignalLamp
{
    QString name;
    bool shown = true;

    bool operator==(const editedRoadSignalLamp& o) const { return name == o.name && shown == o.shown; }
};

// One 3D array object: models or an image repeated along a polyline (table Flowerbed).
struct KOVA_MODEL_EXPORT FlowerbedRow
{
    int id = 0;
    double length = 0, width = 0;     // metres
    QList<QVector3D> vertices;        // outline: x, y in scene pixels, z the stacking value
    float modelLength = 0, modelWidth = 0, modelHeight = 0, modelSpace = 0;
    QString modelPath;
    QVector3D euler;                  // of the instances
    float firstHeight = 0, secondHeight = 0; // at the first and the last vertex
    QVector3D colour;                 // red, green, blue
    float lineLength = 0;
    int lineType = 0;                 // 1 model file, 2 image, 0 otherwise

    bool operator==(const FlowerbedRow& other) const;
};

// One single 3D object (table DatumMark).
struct KOVA_MODEL_EXPORT DatumMarkRow
{
    int id = 0;
    QString name, modelName, modelPath;
    QVector3D position; // world units, y up
    float scale = 1;
    QVector3D euler;
    float modelLength = 0, modelWidth = 0, modelHeight = 0;

    bool operator==(const DatumMarkRow& other) const;
};

// One 3D surface object (table BaseSurface).
struct KOVA_MODEL_EXPORT BaseSurfaceRow
{
    int id = 0;
    QString name;
    QList<QVector3D> triangles; // world units, three points a triangle
    QString modelName, modelPath, texturePath;
    float textureAngle = 0, textureLength = 0, textureWidth = 0;
    float modelLength = 0, modelWidth = 0, modelHeight = 0;
    QVector3D angles;
    QList<QVector3D> centres;   // instance centres, world units
    float faceArea = 0, distanceX = 0, distanceY = 0;
    QList<QVector3D> points;    // outline in world units
    QList<QVector3D> vertices;  // outline: x, y in scene pixels, z the stacking value
    float height = 0;

    bool operator==(const BaseSurfaceRow& other) const;
};

// One elevated-road pillar (table Viable).
struct KOVA_MODEL_EXPORT ViableRow
{
    int id = 0;
    QString name;
    int linkId = 0;
    float x = 0, y = 0, z = 0;                // x, y scene pixels; z the height
    QString bridgeType = defaultBridgeType(); // column roadType

    // The one kind of bridge offered, "工字型桥梁" (I-beam bridge); files written before the kind
    // was kept hold the word "type" there, read as this kind.
    static QString defaultBridgeType();
    bool operator==(const ViableRow& other) const;
};

// One signal-lamp model placed in 3D (table Signal3DEditor).
struct KOVA_MODEL_EXPORT SignalModelRow
{
    int id = 0, ownerId = 0;
    QString name;
    QVector3D position; // world units
    QVector3D angles;   // degrees about x, y, z
    float scale = 1;

    bool operator==(const SignalModelRow& other) const;
};

// One series of models along a lane, connector or pedestrian area (table FromModel).
struct KOVA_MODEL_EXPORT FromModelRow
{
    int id = -1;
    QString objectKey; // "LaneID_%1_0" and the like
    QString modelPath, textureFile;
    float scale = 1, scaleX = 1, scaleY = 1, scaleZ = 1, angle = 0;
    float startDistance = 0, endDistance = 0, modelDistance = 0;
    QList<int> kinds;  // placement kinds
    QVector3D euler;

    bool operator==(const FromModelRow& other) const;
};
