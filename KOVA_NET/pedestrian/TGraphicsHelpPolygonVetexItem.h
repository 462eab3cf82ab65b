// The handle of a polygon area's vertex or edge midpoint. A vertex handle moves its vertex (or
// removes it when dropped on a neighbour); an edge handle inserts a vertex where it is dropped.
// While dragged it shows two dashed preview lines to the neighbouring vertices. A child item of
// the polygon's shape item, deleted with it or by the polygon when the vertex goes. GUI thread.
#pragma once
#include <QColor>
#include <QGraphicsEllipseItem>
#include <QObject>

#include "IHelperDotControllee.h"
#include "KovaNetGlobal.h"

class QGraphicsPathItem;
class TGraphicsPolygonItem;

class KOVA_NET_EXPORT TGraphicsHelpPolygonVetexItem : public QObject, public QGraphicsEllipseItem
{
    Q_OBJECT

public:
    TGraphicsHelpPolygonVetexItem(int index, TGraphicsPolygonItem* owner);
    ~TGraphicsHelpPolygonVetexItem() override;

    void setDotType(HelpDotType type);
    HelpDotType dotType() const { return mType; }
    void setDotIndex(int index);
    int dotIndex() const { return mIndex; }
    bool isPressed() const { return mbPressed; }

    void updateSize();
    void updatePosition();

signals:
    void moveOnStatusChange(bool bMoveOn);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    void setDrawnRadius(double metres);
    void deletePreviews();
    IHelperDotControllee* owner() const;

    bool mbPressed = false;
    int mIndex = 0;
    double mrRadius = 0.8;   // metres
    double mrPenWidth = 0.2; // metres
    HelpDotType mType = PolygonVertex;
    TGraphicsPolygonItem* mpOwner = nullptr;
    QGraphicsPathItem* mpPreviewLine1 = nullptr; // owned while a drag lasts
    QGraphicsPathItem* mpPreviewLine2 = nullptr;
    QColor mPenColor{"#F5F8F9"};
    QColor mNormalColor{"#4EB4F0"};
    QColor mPressedColor{"#8EF4F0"};
};
