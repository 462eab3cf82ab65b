// The rotation handle of a pedestrian area: an icon 3 m wide half an icon right of and one icon
// above the owner's top-right corner; dragging it around the owner's origin turns the owner.
// A child item of the owner's shape item, deleted with it. GUI thread.
#pragma once
#include <QGraphicsSvgItem>
#include <QPointF>

#include "KovaNetGlobal.h"

class IHelperDotControllee;

class KOVA_NET_EXPORT TGraphicsHelpRotateItem : public QGraphicsSvgItem
{
    Q_OBJECT

public:
    explicit TGraphicsHelpRotateItem(IHelperDotControllee* owner);
    ~TGraphicsHelpRotateItem() override;

    void updateScale();
    void updatePosition();
    bool isPressed() const { return mbPressed; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    IHelperDotControllee* mpOwner = nullptr;
    bool mbPressed = false;
    double mrIconWidth = 3.0;     // metres
    double mrRotationAtPress = 0; // degrees
    QPointF mPressScenePos;       // scene pixels
};
