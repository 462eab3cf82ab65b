// The 2D scene item of a 3D array object: a strip of a given width along a centre polyline of
// draggable handles, carrying a row of one 3D model repeated at a fixed spacing (lineType 1), a
// solid marking line (0) or a dashed one (2). adjust() derives the two border polylines (scene
// pixels) and their 3D forms (heights in metres; a dashed line's lists alternate dash starts and
// dash ends) that the 3D view builds from. Selectable, not movable as a whole; reshaped through
// its handles, which stand on the scene beside it and go with it (it drops some itself). Owned by the
// network scene once added; VynNet lists it. GUI thread only. s is the network scale (metres per
// pixel).
#pragma once
#include <QList>
#include <QPointF>
#include <QString>
#include <QVector3D>

#include "CustomerGraphicsObject.h"
#include "KovaModelGlobal.h"

class GVertex;

class KOVA_MODEL_EXPORT gflowerbed : public CustomerGraphicsObject
{
    Q_OBJECT

public:
    enum { Type = 115541 };

    gflowerbed();

    int type() const override { return Type; }
    long long identification() override { return mObjectId; }
    int objectId() const { return mObjectId; }
    void setObjectId(int id) { mObjectId = id; }
    float length() const { return float(mLength); }
    void setLength(double metres) { mLength = metres; }
    float width() const { return float(mWidth); }
    void setWidth(double metres) { mWidth = metres; }
    void setStartPoint(const QVector3D& p) { startPoint = p; }
    void setEndPoint(const QVector3D& p) { endPoint = p; }

    // Handle heights from first (at the first handle) to second (at the last), by the share of
    // the polyline's length up to each handle; each handle's stacking value the mean, raised.
    void setHeightRange(float first, float second);
    // Moves the end along the start-to-end direction so that it lies `length` from the start, with
    // a new end handle. Refused (false, nothing changed) when start and end coincide on the plan.
    bool applyLength();
    // One handle per model of the row: the inner handles are replaced by handles at every
    // `modelSpacing` from the start. Refused (false, nothing changed) for a spacing that is not
    // positive. The end handle is dropped when a division point takes its place.
    bool rebuildVertices();
    // A handle on the centre polyline at the point nearest to p.
    void insertVertex(QPointF p);
    // The shape moved 2 pixels outward, for the array tool's hit tests.
    QPainterPath hitOutline() const;
    // Whether the division point on the end takes the end handle's place. Whole metres are
    // compared, as stored rows were made; a spacing below 1 m has no whole metres, so there the
    // last division point must lie on the end itself (lastPointOnEnd).
    static bool divisionTakesEnd(double lengthMetres, double spacingMetres, bool lastPointOnEnd);
    // 1 for a model file (".obj", ".fbx"), 2 for an image (".jpg", ".png"), 0 otherwise; any case.
    static int fileKind(const QString& path);

    void adjust() override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QVector3D startPoint; // x, y scene pixels of the first handle; z start height (scene pixels: metres / s)
    QVector3D endPoint;   // of the last handle; z end height (scene pixels)
    float modelLength = 0, modelWidth = 0, modelHeight = 0;
    float modelSpacing = 0; // metres
    QString modelPath;
    float angleX = 0, angleY = 0, angleZ = 0; // degrees
    QList<GVertex*> vertices;                 // start to end; deleted with the item
    float colorR = 0, colorG = 0, colorB = 0;
    int lineType = 0;     // 0 solid marking, 1 row of models, 2 dashed marking
    float dashLength = 0; // metres
    // Derived by adjust().
    QList<QVector3D> borderPointsA3D, borderPointsB3D; // x, y pixels, z metres
    QList<QPointF> borderPointsA, borderPointsB;       // pixels

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QList<QPointF> centreLine() const;
    QPolygonF strip() const;
    // A movable handle of this object at p (radius 1 m) with the stacking value z.
    GVertex* makeHandle(const QPointF& p, double z);
    void dropHandle(GVertex* handle);

    int mObjectId = 0;
    double mWidth = 0;  // metres
    double mLength = 0; // metres
};
