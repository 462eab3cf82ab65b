/*
 * Adds to a path point a name, a marker for path drawing and random positions for new pedestrians.
 * The positions are drawn in the area's coordinates, tested against its shape and only then mapped
 * to the scene.
 */
#include "TGraphicsPedestrianPathStartPoint.h"

#include <QPen>
#include <QtMath>

#include "GraphicsScene.h"
#include "IGraphicsRegionItem.h"
#include "NetUnits.h"

namespace {
// Draws before a start point that lies outside its (reshaped) area gives up.
constexpr int kMaxGenerationDraws = 1000;
} // namespace

TGraphicsPedestrianPathStartPoint::TGraphicsPedestrianPathStartPoint(IPedestrianPathConnectivityVerifier* verifier,
                                                                     QGraphicsItem* parent, bool newId)
    : TGraphicsPedestrianPathPoint(verifier, parent, newId)
{
    setKindColor(Qt::green);
    // With newId false the id is still 0, so the name is "0" until setName is called; setId
    // doesn't change it.
    mName = QString::number(mlId);
}

TGraphicsPedestrianPathStartPoint::~TGraphicsPedestrianPathStartPoint()
{
    emit sigStartPointRemoved(this);
    // A point deleted with its area leaves the scene's lists too.
    if (gpScene)
        gpScene->mlPathStartPoint.removeAll(this);
}

void TGraphicsPedestrianPathStartPoint::setAsCreatePathStatus(bool creating)
{
    if (creating)
        setPen(QPen(Qt::red, NetUnits::metresToPixels(0.2), Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    else
        setPen(Qt::NoPen);
}

QPointF TGraphicsPedestrianPathStartPoint::getRandomGenPdPos(QRandomGenerator& generator)
{
    QGraphicsItem* host = parentItem();
    if (!host)
        return scenePos();
    const QPointF c = pos();
    const double reach = NetUnits::metresToPixels(1.5);
    for (int draw = 0; draw < kMaxGenerationDraws; ++draw) {
        const double angle = generator.generateDouble() * 2 * M_PI;
        // Draws of 0.25 and 0.5 give 90 degrees and 0.75 m. An even spread of distances places
        // candidates more densely near the point than near the 1.5 m limit.
        const double distance = generator.generateDouble() * reach;
        const QPointF candidate = c + distance * QPointF(std::cos(angle), std::sin(angle));
        if (host->contains(candidate))
            return host->mapToScene(candidate);
    }
    return host->mapToScene(c);
}

PedestrianPathStartPoint TGraphicsPedestrianPathStartPoint::getDbData()
{
    IGraphicsRegionItem* host = area();
    return PedestrianPathStartPoint(mlId, host ? host->getId() : 0, mName, pos());
}
