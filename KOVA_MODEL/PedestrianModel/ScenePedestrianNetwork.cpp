#include "ScenePedestrianNetwork.h"

#include <QTransform>

#include "GraphicsScene.h"
#include "IGraphicsRegionItem.h"
#include "IPedestrianRegion.h"
#include "NetUnits.h"
#include "PedestrianPath.h"
#include "PedestriansManager.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsTrafficLightItem.h"

namespace {
QPainterPath toMetres(const QPainterPath& scenePath, double scale)
{
    QPainterPath metres = QTransform::fromScale(scale, scale).map(scenePath);
    // Bounds computed now: the pool threads only ever read the outline.
    metres.controlPointRect();
    metres.boundingRect();
    return metres;
}

// The crosswalk's run area: its scene shape shrunk to 0.999 about its centre.
QPainterPath shrunk(const QPainterPath& shape)
{
    const QPointF c = shape.boundingRect().center();
    QTransform shrink;
    shrink.translate(c.x(), c.y());
    shrink.scale(0.999, 0.999);
    shrink.translate(-c.x(), -c.y());
    return shrink.map(shape);
}
} // namespace

SceneWalkableArea::SceneWalkableArea(IGraphicsRegionItem* region, double metresPerPixel)
    : mpRegion(region), mpInterface(dynamic_cast<IPedestrianRegion*>(region->getItem())), mrScale(metresPerPixel),
      mId(region->getId()), mLayerId(region->getLayerId()), mElevation(region->getElevation()),
      mbObstacle(region->isObstacle()), mSpeedFactor(region->getLimitSpeedFactor()), mZValue(region->getZValue()),
      mOutline(toMetres(region->getSceneShape(), metresPerPixel))
{}

bool SceneWalkableArea::containsPos(const QPointF& pos) const
{
    return mpRegion->containsScenePos(pos / mrScale);
}

void ScenePedestrianNetwork::prepare()
{
    mAreas.clear();
    mStartPoints.clear();
    mhStartPointItems.clear();
    mPaths.clear();
    mCrossWalks.clear();
    mhCrossWalkItems.clear();
    mrScale = NetUnits::scale() > 0 ? NetUnits::scale() : 1.0;
    if (!gpScene)
        return;
    const QList<IGraphicsRegionItem*> regions = gpScene->getAllPedestrianRegions();
    QList<IGraphicsRegionItem*> obstacles;
    for (IGraphicsRegionItem* region : regions)
        if (region && region->getItem() && region->isObstacle())
            obstacles.append(region);
    for (IGraphicsRegionItem* region : regions) {
        if (!region || !region->getItem())
            continue;
        region->initCacheInfoBeforeSimuStart(obstacles);
        mAreas.push_back(std::make_unique<SceneWalkableArea>(region, mrScale));
    }

    const auto addPoint = [this](TGraphicsPedestrianPathStartPoint* point, bool decision) {
        IGraphicsRegionItem* area = point ? point->area() : nullptr;
        if (!area)
            return;
        mStartPoints.append({point->getId(), area->getId(), point->getScenePos() * mrScale, decision});
        mhStartPointItems.insert(point->getId(), point);
    };
    for (TGraphicsPedestrianPathStartPoint* point : qAsConst(gpScene->mlPathStartPoint))
        addPoint(point, false);
    for (TGraphicsPedestrianDecisionPoint* point : qAsConst(gpScene->mlPedestrianDecisionPoint))
        addPoint(point, true);

    if (mpManager) {
        for (PedestrianPath* path : mpManager->getAllPedestrianPaths()) {
            if (!path->getStartPoint() || !path->getEndPoint())
                continue;
            PedestrianRouteInfo route;
            route.id = path->getId();
            route.startPointId = path->getStartPoint()->getId();
            route.color = path->getColor();
            for (TGraphicsPedestrianPathPoint* point : path->sequence()) {
                IGraphicsRegionItem* area = point->area();
                route.waypoints.append(point->getScenePos() * mrScale);
                route.waypointAreaIds.append(area ? area->getId() : -1);
            }
            IGraphicsRegionItem* endArea = path->getEndPoint()->area();
            route.endsInBoardingArea = endArea && endArea->isBoardingArea();
            mPaths.append(route);
        }
    }

    for (TGraphicsCrossWalkItem* item : qAsConst(gpScene->mlCrossWalkRegion)) {
        if (!item)
            continue;
        item->initIntersectInfo();
        CrossWalkView view;
        view.id = item->IGraphicsRegionItem::getId();
        mhCrossWalkItems.insert(view.id, item);
        view.area = toMetres(shrunk(item->getSceneShape()), mrScale);
        view.axis = item->getUnitDirectionFromStartToEnd();
        view.redLightSpeedFactor = item->getRedLightSpeedFactor();
        for (const CrossWalkIntersection* entry : item->getIntersectInfo().intersections) {
            CrossWalkWaitingArea waiting;
            waiting.id = entry->id;
            waiting.area = toMetres(entry->area, mrScale);
            waiting.direction = entry->direction;
            if (TGraphicsTrafficLightItem* light = entry->trafficLight)
                waiting.light = [light]() { return light->lampColor(); };
            view.waitingAreas.append(waiting);
        }
        view.noneRed = [item]() { return item->isNoneRedTrafficLight(); };
        view.colorFor = [item](const QVector2D& direction) { return item->getTrafficLightColor(direction); };
        mCrossWalks.append(view);
    }
}

QList<IWalkableArea*> ScenePedestrianNetwork::areas() const
{
    QList<IWalkableArea*> list;
    for (const auto& area : mAreas)
        list.append(area.get());
    return list;
}

QPointF ScenePedestrianNetwork::randomStartPosition(long startPointId, QRandomGenerator& random) const
{
    TGraphicsPedestrianPathStartPoint* point = mhStartPointItems.value(startPointId);
    return point ? point->getRandomGenPdPos(random) * mrScale : QPointF();
}
