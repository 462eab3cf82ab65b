// Where the 3D view draws the models stored with the network: single 3D objects (one model at a
// mark), 3D surface objects (one model repeated over their grid) and array objects (a row of one
// model along their handles, or a flat strip, continuous or dashed, between their borders).
// Plain values computed on the GUI thread at every set-up of the view from VynNet's items; the
// view keeps the GPU side. World units as in RoadScene3D.h; f is the world factor (scene pixels
// per world unit).
#pragma once
#include <QList>
#include <QMatrix4x4>
#include <QString>
#include <QVector3D>
#include <QVector>

#include "KovaModelGlobal.h"
#include "RoadScene3D.h"

class GBaseSurface;
class gDatumMark;
class gflowerbed;

// One model placed at a single 3D object (a mark).
struct KOVA_MODEL_EXPORT ModelInfo
{
    QString modelPath;  // as stored; see PlacedModels3D::absolutePath
    QVector3D position; // world units
    QVector3D rotation; // degrees about x, y and z
    bool selected = false, spareFlag = false;
    QString name;
    double scale = 0, baseScale = 0;                            // uniform; baseScale = 1 / the model's largest extent
    double lengthFactor = 0, widthFactor = 0, heightFactor = 0; // along x, z and y
    QMatrix4x4 modelMatrix;
    QVector3D boxMin, boxMax; // the model's box in the world
};

class KOVA_MODEL_EXPORT PlacedModels3D
{
public:
    // A stored model path as a file: absolute paths stay; a relative one whose first element is
    // the models folder's name (in any case) lies in the models folder, any other in the
    // application's folder.
    static QString absolutePath(const QString& stored);
    // The largest side of a box (0 for an empty one).
    static float largestExtent(const QVector3D& boxMin, const QVector3D& boxMax);

    // The record of a mark's model with a largest extent E: a mark's scale of 0 draws the model
    // at half a world unit; else at the mark's scale per world unit of its largest side.
    static ModelInfo markPlacement(const gDatumMark& mark, float extent);
    // The record of a model placed by its path alone: at the origin, unturned, scale and
    // baseScale 1 / E, and axis factors of 1 (the model at its own proportions, one world unit
    // along its largest side).
    static ModelInfo pathPlacement(float extent);
    // The record's matrix (scaled, then turned about z, y and x, then moved) and its box in the
    // world from the model's own box.
    static void updateModelInfo(ModelInfo& info, const QVector3D& modelMin, const QVector3D& modelMax);
    // Writes a record back to its mark: position, angles, scale (per base scale) and factors; the
    // mark's handle moves to the position on the plan.
    static void writeBack(const ModelInfo& info, gDatumMark& mark, float f);

    // One matrix per grid position of a surface object (none without grid positions).
    static QList<QMatrix4x4> surfaceInstances(const GBaseSurface& surface, float extent);
    // One matrix per handle of an array object's row; the height runs from the start height to
    // the end height by the plan distance from the start (the start height throughout when start
    // and end coincide).
    static QList<QMatrix4x4> rowInstances(const gflowerbed& row, float extent, float f);
    // The flat strip of an array object between its borders: every segment, or every other one
    // from the first for a dashed strip.
    static QVector<ColouredVertex> stripMesh(const gflowerbed& row, float f, bool dashed);
    // The strip's colour, 0 to 1 (stored as 0 to 255 or as 0 to 1).
    static QVector3D stripColour(const gflowerbed& row);
};
