// The facilities that lie flat on the ground or the road, for the built-in 3D view. Pedestrian
// areas: every rectangle, ellipse, triangle, fan-shape, polygon, sidewalk and crosswalk region of
// the 2D scene becomes triangles in its fill colour at its elevation, with the outline that
// placing models on it uses (drawn in by 1 scene unit, fan shapes 5, for an obstacle). Toll lanes,
// toll points and parking regions: their outlines a few centimetres above their road, parking
// stalls as lines. Built on the GUI thread at every set-up of the view from the scene's items;
// plain values, no OpenGL here.
// Coordinates are 3D world units as in RoadScene3D.h.
#pragma once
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

// The toll and parking items as flat-coloured meshes.
struct KOVA_MODEL_EXPORT RoadFacilities3D
{
    QVector<ColouredVertex> tollLanes, tollPoints, parkingRegions, parkingStalls;
    int tollLaneCount = 0, tollPointCount = 0, parkingRegionCount = 0, parkingStallCount = 0;
};

class KOVA_MODEL_EXPORT FacilitySceneBuilder
{
public:
    static QVector3D tollLaneColour() { return QVector3D(0.22f, 0.45f, 0.78f); }
    static QVector3D tollPointColour() { return QVector3D(0.86f, 0.18f, 0.16f); }
    static QVector3D parkingRegionColour() { return QVector3D(0.5f, 1.0f, 0.5f); }
    // World units every area and surface object lies above its height.
    static constexpr float areaLift() { return 0.0045f; }
    // A crosswalk's texture coordinates.
    static QVector<float> crosswalkTexCoords() { return {0, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0}; }

    // The scene's toll lanes, toll points and parking regions with their stalls (the items of the
    // toll and parking models among the scene's custom items).
    static RoadFacilities3D roadFacilities(GraphicsScene* scene, float f, float metresPerPixel);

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
