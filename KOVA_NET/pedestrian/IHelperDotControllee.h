// The owner side of the edit handles of a pedestrian area: keeps the owner's handles, shows and
// hides them with the owner's selection, tells them to re-size (scaleChange) or re-place
// (rectChange), and receives their drags through the virtual operations below. First base of
// every editable pedestrian area; the handles are child items of the owner's shape item.
// GUI thread only. Positions handed to and from the handles are in the shape item's coordinates
// (scene pixels before the item's rotation and position).
#pragma once
#include <QGraphicsItem>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QVariant>

#include "KovaNetGlobal.h"

class QAbstractGraphicsShapeItem;

// The kind of a handle, passed with the handle's index to every owner operation.
enum HelpDotType {
    TopLeft = 0,
    TopRight = 1,
    BottomLeft = 2,
    BottomRight = 3,
    TopCenter = 4,
    BottomCenter = 5,
    LeftCenter = 6,
    RightCenter = 7,
    PolygonVertex = 8,
    PolygonEdgeCenter = 9,
    FanRadius1 = 10,
    FanRadius2 = 11,
    FanEndAngle = 12,
    FanStartAngle = 13,
    SideWalkLeftPoint = 14,
    SideWalkRightPoint = 15,
    ControlPoint = 16,
    SegmentCenter = 17,
};

class KOVA_NET_EXPORT IHelperDotControllee : public QObject
{
    Q_OBJECT

public:
    IHelperDotControllee(QAbstractGraphicsShapeItem* shapeItem, QObject* parent = nullptr);
    ~IHelperDotControllee() override;

    // The owner applies a handle's new position to its geometry.
    virtual void onHelperPointPositionChanged(QPointF pos, HelpDotType type, int index) = 0;
    virtual QPolygonF getPolygon();
    // Clamps a dragged handle's position (types 10 to 13, 16 and 17); the default leaves it.
    virtual void helpVerifyPos(QPointF& pos, HelpDotType type, int index);
    // Where a handle of types 10 to 17 sits; (0, 0) by default.
    virtual QPointF getPos(HelpDotType type, int index);
    virtual void onHelperVertexDoubleClicked(HelpDotType type, int index);
    virtual void onHelperPointMouseReleased(QPointF pos, HelpDotType type, int index);
    // Moves the owner's origin to the centre of its geometry without moving it on screen.
    virtual void centerOrigin();

    void showHelperPoints(bool show);
    // Suppressed handles (a locked layer) stay hidden whatever the selection.
    void suppressShowHelperPoints(bool suppress);
    bool isShowAllowed() const { return mbShowAllowed; }
    // The shape item's own scale: handle sizes are divided by it to keep their size in metres.
    double currentScaled() const;
    // The shape item's bounding rectangle less half its pen on every side (item coordinates).
    QRectF getAccurateRect() const;
    // A step of the owner's itemChange: handle sizes on scale changes, visibility on selection.
    void itemChange(QGraphicsItem::GraphicsItemChange change, const QVariant& value);
    void onHelperRotateAngleChanged(double degrees);
    bool isHandleDragging() const { return mbHandleDragging; }
    const QList<QGraphicsItem*>& helperHandles() const { return mlHelperHandles; }
    QAbstractGraphicsShapeItem* shapeItem() const { return mpShapeItem; }

signals:
    void scaleChange();
    void rectChange();

public slots:
    void onHelperDotMoveOnStatusChanged(bool bMoveOn);

protected:
    void attachShapeItem(QAbstractGraphicsShapeItem* item) { mpShapeItem = item; }
    // Appends the handle, makes it a child of the shape item and hides it.
    void adoptHandle(QGraphicsItem* handle);
    // Drops a handle from the list (without deleting it).
    void forgetHandle(QGraphicsItem* handle);
    // Unparents and deletes every handle; the list ends empty.
    void deleteAllHandles();

    QList<QGraphicsItem*> mlHelperHandles; // every handle, rotation handle included; children of the shape item
    bool mbShowAllowed = true;
    QAbstractGraphicsShapeItem* mpShapeItem = nullptr; // the owner's shape item (the owner itself)
    bool mbHandleDragging = false;
};
