/*
 * Gives a generator item its look, puts the pedestrians it makes into its own scene, and keeps its
 * place and outline in step with the scene's scale.
 */
#include "IPedestrianGenerator.h"

#include <QBrush>
#include <QGraphicsScene>
#include <QPen>
#include <QTransform>

#include "NetUnits.h"
#include "TGraphicsPedestrianItem.h"

IPedestrianGenerator::IPedestrianGenerator(QGraphicsItem* parent) : QGraphicsPathItem(parent)
{
    setBrush(QBrush(Qt::yellow));
    setPen(QPen(Qt::red, NetUnits::metresToPixels(0.2)));
}

IPedestrianGenerator::~IPedestrianGenerator() = default;

TGraphicsPedestrianItem* IPedestrianGenerator::generatePedestrian(QColor color)
{
    auto* pedestrian = new TGraphicsPedestrianItem(color, 0.3, nullptr);
    // Without a scene the pedestrian is still made and returned; the caller then has to place or
    // delete it.
    if (scene())
        scene()->addItem(pedestrian);
    return pedestrian;
}

void IPedestrianGenerator::onSceneScaleChanged(double factor)
{
    // A factor of 2 halves position and path; 0 would divide by zero.
    if (factor == 0)
        return;
    const QTransform shrink = QTransform::fromScale(1 / factor, 1 / factor);
    setPos(shrink.map(pos()));
    setPath(shrink.map(path()));
    QPen p = pen();
    p.setWidthF(NetUnits::metresToPixels(0.2));
    setPen(p);
}
