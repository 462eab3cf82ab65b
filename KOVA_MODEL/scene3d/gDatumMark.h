// The 2D scene item of a single 3D object: a circle of 10 pixels around its handle on the plan.
// It carries the object's row (position in 3D world units, y up); the handle stands at scene
// (f x, f z), f the world factor of VynNet. Owned by the network scene once added; VynNet lists
// it. GUI thread.
#pragma once
#include "CustomerGraphicsObject.h"
#include "KovaModelGlobal.h"
#include "NetItemType.h"
#include "Scene3DRecords.h"

class GVertex;

class KOVA_MODEL_EXPORT gDatumMark : public CustomerGraphicsObject
{
    Q_OBJECT

public:
    enum { Type = NetItemType::G3DpointType };

    gDatumMark();

    int type() const override { return Type; }
    long long identification() override { return mRow.id; }
    int objectId() const { return mRow.id; }
    DatumMarkRow& row() { return mRow; }
    const DatumMarkRow& row() const { return mRow; }

    // The handle, on the scene beside the item, made with the item as its owner (it goes with the
    // item); may be null.
    GVertex* anchor() const { return mpAnchor; }
    void setAnchor(GVertex* anchor) { mpAnchor = anchor; }
    // The circle's centre follows the handle, truncated to whole pixels; the row is not touched.
    void adjust() override;
    QPointF centre() const { return QPointF(mCenterX, mCenterY); }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    // A right press is left to the map tools: it neither selects the mark nor reaches the base.
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    DatumMarkRow mRow;
    double mCenterX = 0, mCenterY = 0; // scene pixels
    GVertex* mpAnchor = nullptr;
};
