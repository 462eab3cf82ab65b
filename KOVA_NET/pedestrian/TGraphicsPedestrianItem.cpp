/*
 * Draws one pedestrian and, on request, a dashed line to its goal with a text label.
 * updateGoalPath creates line and label on first use and refreshes them on later calls, so it has
 * to be called again after a move.
 */
#include "TGraphicsPedestrianItem.h"

#include <QBrush>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPainterPath>
#include <QPen>

#include "NetUnits.h"

TGraphicsPedestrianItem::TGraphicsPedestrianItem(QColor color, double radius, QGraphicsItem* parent)
    : QGraphicsPathItem(parent), mrRadius(radius), mColor(color)
{
    setAcceptHoverEvents(true);
    setBrush(QBrush(color));
    setPen(QPen(Qt::black, NetUnits::metresToPixels(0.1)));
    const double a = NetUnits::metresToPixels(radius);
    QPainterPath body(QPointF(0, a));
    body.lineTo(a, 0);
    body.lineTo(0, -a);
    // Closes the outline with the rear half circle, from the top at 90 degrees counter-clockwise
    // through the left side to the starting point.
    body.arcTo(QRectF(-a, -a, 2 * a, 2 * a), 90, 180);
    setPath(body);
}

TGraphicsPedestrianItem::~TGraphicsPedestrianItem()
{
    // The line is a top-level scene item, not a child, so it isn't deleted along with the
    // pedestrian.
    if (mpGoalLine) {
        if (mpGoalLine->scene())
            mpGoalLine->scene()->removeItem(mpGoalLine);
        delete mpGoalLine;
    }
    delete mpInfoLabel;
}

void TGraphicsPedestrianItem::updateGoalPath(QPointF goal)
{
    if (!mbGoalShowing)
        return;
    if (!mpGoalLine) {
        mpGoalLine = new QGraphicsPathItem();
        mpGoalLine->setPen(QPen(mColor, NetUnits::metresToPixels(0.05), Qt::DashLine));
        if (scene())
            scene()->addItem(mpGoalLine);
    }
    // The line item stays at the scene origin, so scene coordinates serve as its own.
    QPainterPath line(scenePos());
    line.lineTo(goal);
    mpGoalLine->setPath(line);
    if (!scene() || scene()->views().isEmpty())
        return;
    QGraphicsView* view = scene()->views().first();
    if (!mpInfoLabel)
        mpInfoLabel = new QLabel(view->viewport());
    mpInfoLabel->setText(mInfoString);
    mpInfoLabel->adjustSize();
    mpInfoLabel->move(view->mapFromScene(scenePos()));
    mpInfoLabel->show();
}

void TGraphicsPedestrianItem::removeLater()
{
    setParentItem(nullptr);
    if (scene())
        scene()->removeItem(this);
    deleteLater();
}

void TGraphicsPedestrianItem::setGVisible(bool visible)
{
    setVisible(visible);
}
