// The 2D scene item of a 3D surface object: a polygon of draggable corner handles, filled with a
// regular grid of one 3D model and optionally textured in 3D. adjust() derives from the handles'
// places the corners in world units, the model grid, the triangles and the area (square metres)
// that the 3D view and the network file take. Selectable, not movable as a whole; reshaped
// through its handles, which stand on the scene beside it and go with it (made with it as their
// owner). Owned by the network scene once added; VynNet lists it. GUI thread only. f is the world
// factor (scene pixels per world unit), s the network scale.
#pragma once
#include <QList>
#include <QString>
#include <QVector3D>

#include "CustomerGraphicsObject.h"
#include "KovaModelGlobal.h"

class GVertex;
class VynNet;

class KOVA_MODEL_EXPORT GBaseSurface : public CustomerGraphicsObject
{
    Q_OBJECT

public:
    enum { Type = 115542 };

    // Takes f from the net (1 without one).
    explicit GBaseSurface(VynNet* net);

    int type() const override { return Type; }
    long long identification() override { return objectId; }

    // Area of the triangles in square metres (complete triples only).
    float computeArea() const;

    // --- The grid and the triangles of a surface (world units, the x-z plane) ---
    // Model positions (x, 0, z) on a grid over the corners' bounding box, half a model inside it,
    // at a pitch of the spacing plus half the model's extent, whose centres lie inside the
    // polygon; x-major. Empty when the model is larger than the box.
    static QList<QVector3D> gridPointsInPolygon(const QList<QVector3D>& polygon, float length, float width, float f,
                                                float spacingX, float spacingZ);
    // Even-odd rule, a ray towards +x.
    static bool isPointInPolygon(const QVector3D& p, const QList<QVector3D>& polygon);
    // Ear clipping, at most 30 ears: a polygon of more than 33 corners keeps a rest without
    // triangles. Three points a triangle.
    static QList<QVector3D> triangulatePolygon(QList<QVector3D> polygon);

    void adjust() override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    int objectId = 0;
    QString name;
    float faceArea = 0;         // square metres; derived
    QList<QVector3D> triangles; // world units, three points a triangle; derived
    QString modelName;
    float distanceX = 0, distanceY = 0; // model spacing along x and z, world units
    QString modelPath;
    float modelLength = 0, modelWidth = 0, modelHeight = 0; // world units
    QList<QVector3D> centerPositions;                       // model grid (y = 0), world units; derived
    float angleX = 0, angleY = 0, angleZ = 0;               // degrees
    QString texturePath;
    float textureAngle = 0, textureLength = 0, textureWidth = 0;
    float worldFactor = 1;
    VynNet* net = nullptr;         // not owned
    float areaHeight = 0;          // world units
    QList<QVector3D> cornerPoints; // (x, 0, z) world units; derived
    QList<GVertex*> vertices;      // the corner handles in polygon order; deleted with the item

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QPolygonF plan() const; // the corners in scene pixels
};
