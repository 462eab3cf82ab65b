// The facilities that lie flat on the ground or the road, for the built-in 3D view. Pedestrian
// areas: every rectangle, ellipse, triangle, fan-shape, polygon, sidewalk and crosswalk region of
// the 2D scene becomes triangles in its fill colour at its elevation, with the outline that
// placing models on it uses (drawn in by 1 scene unit, fan shapes 5, for an obstacle). Toll lanes,
// toll points and parking regions: their outlines a few centimetres above their road, a toll
// lane's round ends as discs and its icon laid over it, parking stalls as lines. Stairs: the
// ramp, the two hand rails and the steps of every stair region. Built on the GUI thread at every set-up of the view from the scene's items;
// plain values, no OpenGL here.
// Coordinates are 3D world units as in RoadScene3D.h.
#pragma once
#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QString>
#include <QVector3D>
#include <QVector>

#include "KovaModelGlobal.h"
#include "RoadScene3D.h"

class GraphicsScene;

struct KOVA_MODEL_EXPORT PedestrianSurface3D
{
    QList<QVector3D> triangles; // three points a triangle
    QList<QVector3D> outline;   // drawn in for an obstacle of the first five kinds
    QVector3D colour;           // the fill colour, 0 to 1
    long regionId = 0;
    QString surfaceKind; // "NormalPedestrianSurface", "SidePedestrianSurface", "CrossPedestrianSurface"
    bool obstacle = false;
    // Crosswalks: u, v of the triangle corners in order (the image once over a four-sided
    // crosswalk: first, second and third corner, then first, third and fourth); others empty.
    QVector<float> texCoords;
};

// A toll lane's surface with the lane's icon laid once over it: u and v per triangle corner (v 0
// at the image's top row); a lane without an icon has its triangles and no texture coordinates.
struct KOVA_MODEL_EXPORT TollGate3D
{
    QList<QVector3D> triangles;
    QVector<float> texCoords;
    QImage image; // null when the lane has none
};

// The toll and parking items as flat-coloured meshes, and the toll lanes' icons.
struct KOVA_MODEL_EXPORT RoadFacilities3D
{
    QVector<ColouredVertex> tollLanes, tollLaneEnds, tollPoints, parkingRegions, parkingStalls;
    QList<TollGate3D> tollGates;
    int tollLaneCount = 0, tollPointCount = 0, parkingRegionCount = 0, parkingStallCount = 0;
};

// One stair region: the ramp, two rails (four corners each) and a quad a step of 15 cm.
struct KOVA_MODEL_EXPORT StairParts3D
{
    QList<QVector3D> ramp;
    QList<QList<QVector3D>> rails, steps;
};

class KOVA_MODEL_EXPORT FacilitySceneBuilder
{
public:
    // A toll lane and its round ends in the 2D strip's green; toll points light green.
    static QVector3D tollLaneColour() { return QVector3D(0.121f, 0.537f, 0.349f); }
    static QVector3D tollPointColour() { return QVector3D(0.384f, 1.0f, 0.0f); }
    static QVector3D stairColour() { return QVector3D(0.8745f, 0.8588f, 0.8235f); }
    static QVector3D stairStepColour() { return QVector3D(0.6313f, 0.6078f, 0.5568f); }
    static QVector3D parkingRegionColour() { return QVector3D(0.5f, 1.0f, 0.5f); }
    // World units every area and surface object lies above its height.
    static constexpr float areaLift() { return 0.0045f; }
    // A crosswalk's texture coordinates.
    static QVector<float> crosswalkTexCoords() { return {0, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0}; }

    // The scene's toll lanes, toll points and parking regions with their stalls (the items of the
    // toll and parking models among the scene's custom items).
    static RoadFacilities3D roadFacilities(GraphicsScene* scene, float f, float metresPerPixel);

    // A stair region's parts from its main polygon (scene pixels: two corners of the lower edge,
    // then two of the upper edge when it rises) and its start and end heights (metres); the
    // steps climb from the lower end, one for every full 15 cm of the rise.
    static StairParts3D stairParts(const QPolygonF& main, double startHeight, double endHeight, float f,
                                   float metresPerPixel);
    // Every stair region of the scene as triangles: ramps and rails, then the steps.
    static QVector<ColouredVertex> stairMesh(GraphicsScene* scene, float f, float metresPerPixel, int* stairs = nullptr);

    // The scene's pedestrian regions, kind by kind in the order above, each kind in its list's
    // order. f: scene pixels per world unit; metresPerPixel: the network scale.
    static QList<PedestrianSurface3D> pedestrianSurfaces(GraphicsScene* scene, float f, float metresPerPixel);

    // The areas as flat-coloured triangles, by the four display switches of pedestrian areas:
    // walkable areas, obstacles, sidewalks and crosswalks (an obstacle counts as an obstacle
    // whatever its kind).
    enum class PedestrianLayer { Areas, Barriers, SideWalks, Crossings };
    static PedestrianLayer layerOf(const PedestrianSurface3D& surface);
    static QVector<ColouredVertex> pedestrianMesh(const QList<PedestrianSurface3D>& surfaces, PedestrianLayer layer);

    // The 3D surface objects' triangles (world units) at their heights, untextured.
    static QVector3D baseSurfaceColour() { return QVector3D(0x32, 0x4d, 0x00) / 255.0f; }
    static QVector<ColouredVertex> baseSurfaceMesh(const QList<QList<QVector3D>>& triangles,
                                                   const QList<float>& heights);

    // Ear clipping in the x-z plane: three points a triangle; what does not clip stays out.
    static QList<QVector3D> triangulatePolygon(QList<QVector3D> polygon);
    // Every vertex moved by d towards the vertices' mean (a vertex on the mean stays).
    static QPolygonF insetPolygon(const QVector<QPointF>& polygon, double d);
};
