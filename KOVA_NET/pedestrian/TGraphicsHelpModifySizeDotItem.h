// The general dot handle of a pedestrian area: a circle on a corner or edge midpoint of the
// owner's rectangle, or at a point the owner names (fan radii and angles, control points,
// segment centres). It keeps a fixed size in metres, reports its drags to the owner and lets
// the owner clamp them. A child item of the owner's shape item, deleted with it. GUI thread.
#pragma once
#include <QColor>
#include <QGraphicsEllipseItem>
#include <QObject>

#include "IHelperDotControllee.h"
#include "KovaNetGlobal.h"

class KOVA_NET_EXPORT TGraphicsHelpModifySizeDotItem : public QObject, public QGraphicsEllipseItem
{
    Q_OBJECT

public:
    TGraphicsHelpModifySizeDotItem(HelpDotType type, IHelperDotControllee* owner, int index);
    ~TGraphicsHelpModifySizeDotItem() override;

    void setDotType(HelpDotType type);
    HelpDotType dotType() const { return mType; }
    void setDotIndex(int index) { mIndex = index; }
    int dotIndex() const { return mIndex; }
    bool isPressed() const { return mbPressed; }
    // The radius the handle is drawn with when not hovered, metres.
    double radiusMetres() const { return mrRadius; }

    void updateSize();
    void updatePosition();
    // Keeps the handle at least 1 m from the opposite side, or asks the owner (types 10 to 13,
    // 16, 17).
    void verifyPosition(QPointF& pos);

signals:
    void moveOnStatusChange(bool bMoveOn);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    void applyTypeStyle();
    void setDrawnRadius(double metres);

    IHelperDotControllee* mpOwner = nullptr;
    double mrRadius = 0.8;   // metres
    double mrPenWidth = 0.2; // metres
    QColor mPenColor{"#F5F8F9"};
    QColor mNormalColor{"#4EB4F0"};
    QColor mPressedColor{"#8EF4F0"};
    bool mbPressed = false;
    HelpDotType mType = TopLeft;
    int mIndex = 0;
};
