// The road network of the open network as triangle lists for the built-in 3D view: one surface
// per lane and lane connector, the separating and edge lines and the stop lines as thin strips
// laid on them, and a ground rectangle around the whole. Built on the GUI thread from the
// network's items (the view calls it at every set-up, so the 3D scene follows 2D edits) and
// handed to the view, which uploads it; plain values, no OpenGL here.
// Coordinates are 3D world units: a scene point (sx, sy) at height h (scene pixels) is
// (sx / f, h / f, sy / f), f being VynNet::KovaPtr.
#pragma once
#include <QList>
#include <QVector3D>
#include <QVector>

#include "KovaModelGlobal.h"
#include "Scene3DRecords.h"

class NetInterface;

#pragma pack(push, 1)
// The view's vertex layout for flat-coloured geometry: 36 bytes.
struct ColouredVertex
{
    float position[3];
    float normal[3];
    float colour[3];
};
#pragma pack(pop)
static_assert(sizeof(ColouredVertex) == 36, "the coloured vertex buffer's stride is 36 bytes");

struct KOVA_MODEL_EXPORT RoadScene3D
{
    QVector<ColouredVertex> ground;   // two triangles
    QVector<ColouredVertex> roads;    // lane and lane-connector surfaces
    QVector<ColouredVertex> markings; // lane lines, edge lines and stop lines
    QVector3D boundsMin, boundsMax;   // of the roads (world units); zero when there are none
    int laneSurfaces = 0;             // lanes and lane connectors drawn
    int skippedLanes = 0;             // with fewer than two border points on a side

    bool isEmpty() const { return roads.isEmpty(); }
};

class KOVA_MODEL_EXPORT RoadSceneBuilder
{
public:
    // The colours of the flat-coloured scene (red, green, blue, 0 to 1).
    static QVector3D roadColour() { return QVector3D(0.30f, 0.30f, 0.32f); }
    static QVector3D connectorColour() { return QVector3D(0.34f, 0.34f, 0.36f); }
    static QVector3D markingColour() { return QVector3D(0.93f, 0.93f, 0.93f); }
    static QVector3D groundColour() { return QVector3D(0.38f, 0.52f, 0.30f); }

    // The network's links and connectors as meshes. f: scene pixels per world unit;
    // metresPerPixel: the network scale. links/connectors give the per-road-class settings
    // (edge lines, stop lines); a class without a row keeps the defaults.
    static RoadScene3D build(NetInterface* net, float f, float metresPerPixel,
                             const QList<KovaRiRoadparameter>& linkParameters,
                             const QList<KovaRiRoadparameter>& connectorParameters);

    // The road class (1 to 10) of a link type text; 1 for an unknown text.
    static int roadClassOf(const QString& linkType);

    // A strip between two borders (same count, at least two points each) as triangles.
    static void addStrip(QVector<ColouredVertex>& out, const QList<QVector3D>& left, const QList<QVector3D>& right,
                         const QVector3D& colour);
    // A strip of the given half width (world units) centred on a polyline, lifted by lift.
    static void addLine(QVector<ColouredVertex>& out, const QList<QVector3D>& line, float halfWidth, float lift,
                        const QVector3D& colour);
};
