/*
 * Draws the handle that turns a pedestrian area and translates a drag into rotation angles. The
 * owner's scaleChange and rectChange signals keep the icon's size and place right. A press stores
 * the starting rotation and cursor position, and each move reports an absolute angle to the owner,
 * so errors don't add up over many move events.
 */
#include "TGraphicsHelpRotateItem.h"

#include <QCursor>
#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QSvgRenderer>

#include "IHelperDotControllee.h"
#include "NetUnits.h"

namespace {
// One renderer for every rotation handle: the icon is parsed once.
QSvgRenderer* rotateIconRenderer()
{
    // The library's resources register themselves when it loads.
    static QSvgRenderer* renderer = new QSvgRenderer(QStringLiteral(":/Resources/rotateIcon.svg"));
    return renderer;
}

double iconDefaultWidth()
{
    // Falls back to 128 when the icon has no positive width, so updateScale doesn't divide by
    // zero.
    const double width = rotateIconRenderer()->defaultSize().width();
    return width > 0 ? width : 128.0;
}
} // namespace

TGraphicsHelpRotateItem::TGraphicsHelpRotateItem(IHelperDotControllee* owner) : mpOwner(owner)
{
    setSharedRenderer(rotateIconRenderer());
    setOpacity(0.8);
    setCursor(Qt::OpenHandCursor);
    if (mpOwner) {
        connect(mpOwner, &IHelperDotControllee::scaleChange, this, &TGraphicsHelpRotateItem::updateScale);
        connect(mpOwner, &IHelperDotControllee::rectChange, this, &TGraphicsHelpRotateItem::updatePosition);
    }
    updateScale();
}

TGraphicsHelpRotateItem::~TGraphicsHelpRotateItem()
{
    qDebug() << "delete  TGraphicsHelpRotateItem";
}

void TGraphicsHelpRotateItem::updateScale()
{
    const double owner = mpOwner && mpOwner->currentScaled() != 0 ? mpOwner->currentScaled() : 1.0;
    // The item inherits the owner's scale, so dividing by it keeps the icon 3 m wide: an owner
    // scaled by 2 gets half the item scale.
    setScale(NetUnits::metresToPixels(mrIconWidth) / iconDefaultWidth() / owner);
    updatePosition();
}

void TGraphicsHelpRotateItem::updatePosition()
{
    if (!mpOwner)
        return;
    const QRectF r = mpOwner->getAccurateRect();
    const double s = mpOwner->currentScaled() != 0 ? mpOwner->currentScaled() : 1.0;
    setPos(r.right() + NetUnits::metresToPixels(mrIconWidth / 2) / s,
           r.top() - NetUnits::metresToPixels(mrIconWidth) / s);
}

void TGraphicsHelpRotateItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    mbPressed = true;
    mrRotationAtPress = parentItem() ? parentItem()->rotation() : 0;
    mPressScenePos = event->scenePos();
    setOpacity(1);
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void TGraphicsHelpRotateItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!mbPressed || !mpOwner)
        return;
    const QPointF c = parentItem() ? parentItem()->mapToScene(QPointF(0, 0)) : QPointF();
    // angleTo measures counter-clockwise from the current line to the press line, which makes a
    // clockwise drag positive, as item rotation is: pressing right of the centre and dragging to
    // below it gives 90.
    const double turn = QLineF(c, event->scenePos()).angleTo(QLineF(c, mPressScenePos));
    mpOwner->onHelperRotateAngleChanged(mrRotationAtPress + turn);
}

void TGraphicsHelpRotateItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    mbPressed = false;
    setOpacity(0.8);
    setCursor(Qt::OpenHandCursor);
}
