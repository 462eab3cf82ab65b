/*
 * Turns the drawn scene into plain data in metres for a run of the pedestrian model. Each prepare
 * empties the lists, takes the network scale, then walks the regions twice, first to gather the
 * obstacles and then to build areas, stairs and boarding stretches. Bus stations, start and
 * decision points, routes and crosswalks follow. Item coordinates are multiplied by the scale on
 * the way in, and containsPos divides by it to ask the item again. The lists hold raw pointers to
 * scene items, so those items must stay alive while the results are in use.
 */
#include "ScenePedestrianNetwork.h"

#include <QTransform>

#include "BoardingAreaGeometry.h"
#include "GBusStation.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "IGraphicsRegionItem.h"
#include "ILane.h"
#include "IPedestrianRegion.h"
#include "LayerManager.h"
#include "NetUnits.h"
#include "PedestrianPath.h"
#include "PedestriansManager.h"
#include "StairArea.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsQueueRegionItem.h"
#include "TGraphicsTrafficLightItem.h"

namespace {
QPainterPath toMetres(const QPainterPath& scenePath, double scale)
{
    // Scales about the scene origin, so both systems share origin and axis directions: at 0.05 m
    // per pixel the point (200, 40) becomes (10, 2).
    QPainterPath metres = QTransform::fromScale(scale, scale).map(scenePath);
    // Bounds computed now: the pool threads only ever read the outline.
    metres.controlPointRect();
    // QPainterPath fills both rectangles lazily, even from const calls, and copies share that
    // data, so a first call made during the run would be a write.
    metres.boundingRect();
    return metres;
}

// The crosswalk's run area: its scene shape shrunk to 0.999 about its centre.
QPainterPath shrunk(const QPainterPath& shape)
{
    // QTransform applies the last call first: a point is moved to the centre, scaled, then moved
    // back. A shape from x = 90 to 110 becomes 90.01 to 109.99 and keeps its centre.
    const QPointF c = shape.boundingRect().center();
    QTransform shrink;
    shrink.translate(c.x(), c.y());
    shrink.scale(0.999, 0.999);
    shrink.translate(-c.x(), -c.y());
    return shrink.map(shape);
}

// The stair as the run sees it, in metres; its end heights set from its layers (a stair between
// two valid layers climbs between their heights), and the openings each floor between them leaves.
std::unique_ptr<StairArea> stairOf(TGraphicsQueueRegionItem* item, double scale)
{
    const long s = item->getStartLayerId();
    const long e = item->getEndLayerId();
    const LayerManager* layers = gpLayerManager;
    double climb = 0;
    // With one layer, or an invalid one, the item keeps the heights it already has and the climb
    // stays 0.
    if (layers && s != e && layers->validLayerId(s) && layers->validLayerId(e)) {
        // The heights are written to the item because the climb, the geometry and the hollow
        // search below read them back from it.
        item->setStartHeight(layers->getLayerHeightById(s));
        item->setEndHeight(layers->getLayerHeightById(e));
        climb = qAbs(item->getStartHeight() - item->getEndHeight());
    }
    // The climb carries no direction: ends at 0 and -4 give 4, just as ends at 4 and 0 do.
    item->calcGeometryInfoBeforeSimu(climb);
    StairArea::Geometry g;
    g.id = item->getId();
    g.kind = item->getStairType();
    g.startLayerId = s;
    g.endLayerId = e;
    const QLineF line = item->getSceneLine();
    // The axis is the only line geometry converted here; width, connection lengths and speed are
    // copied unscaled, as Geometry holds them in metres and m/s.
    g.axis = QLineF(line.p1() * scale, line.p2() * scale);
    g.width = item->getWidth();
    g.startConnectionLength = item->getStartConnectionAreaLength();
    g.endConnectionLength = item->getEndConnectionAreaLength();
    g.transmissionSpeed = item->getTransmissionSpeed();
    g.startHeight = item->getStartHeight();
    g.endHeight = item->getEndHeight();
    g.speedFactor = item->getLimitSpeedFactor();
    g.zValue = item->getZValue();
    // An end layer that cannot be looked up leaves the end drawn at the stair's own order.
    g.endZValue = layers && layers->validLayerId(e) ? layers->getZValueByLayerId(e) : g.zValue;
    if (layers) {
        const double hs = item->getStartHeight();
        const double he = item->getEndHeight();
        for (long layer : layers->getLayersId()) {
            if (!layers->validLayerId(layer))
                continue;
            const double h = layers->getLayerHeightById(layer);
            QPainterPath hollow;
            // The height passed on is measured from the lower end, and the flag tells whether that
            // is the start. A floor at 4 gives (4, true) for a stair from 0 to 6 and (4, false)
            // for one from 6 to 0. Floors outside the range get no entry, which hollowFor reports
            // as an empty path.
            if (hs <= h && h <= he)
                hollow = item->getHollowArea(h - hs, true);
            else if (he <= h && h <= hs)
                hollow = item->getHollowArea(h - he, false);
            if (!hollow.isEmpty())
                g.hollows.insert(layer, toMetres(hollow, scale));
        }
    }
    return std::make_unique<StairArea>(g, dynamic_cast<IPedestrianRegion*>(item->getItem()));
}

// The stretches of link edges a boarding or alighting area lies beside (scene pixels): for every
// link it overlaps, the corners of the overlap on the link's left edge, else on its right edge.
QList<PedestrianBoardingAreaInfo> boardingAreasOf(IGraphicsRegionItem* region, double scale)
{
    QList<PedestrianBoardingAreaInfo> records;
    QGraphicsItem* shape = region->getItem();
    QGraphicsScene* scene = gpScene ? gpScene->scene() : nullptr;
    if (!shape || !scene)
        return records;
    const QPainterPath areaShape = region->getSceneShape();
    // The bounding rectangle only narrows the candidates; the collision test below compares the
    // real shapes.
    for (QGraphicsItem* item : scene->items(region->getSceneBoundingRect())) {
        auto* link = item->type() == GLink::Type ? dynamic_cast<GLink*>(item) : nullptr;
        if (!link || !shape->collidesWithItem(item, Qt::IntersectsItemShape))
            continue;
        // The link's shape is in its own coordinates and must be mapped to the scene before it can
        // be cut with the area's scene shape.
        const QPainterPath overlap = item->mapToScene(item->shape()).intersected(areaShape);
        QList<QPointF> corners;
        for (int i = 0; i < overlap.elementCount(); ++i)
            corners.append(overlap.elementAt(i));
        const QList<ILane*> lanes = link->lanes();
        // A stretch needs two corners, and the lane choice below takes first() or last(), which an
        // empty list does not allow.
        if (corners.size() < 2 || lanes.isEmpty())
            continue;
        // The last argument is 1 cm in scene pixels, 0.2 pixels at 0.05 m per pixel; the right
        // edge gets 10 cm, 2 pixels. The division relies on the positive scale that prepare
        // ensures.
        BoardingAreaGeometry::Stretch stretch =
            BoardingAreaGeometry::onLeftEdge(corners, link->leftBreakPoints(), 0.01 / scale);
        bool left = true;
        // The right edge is tried only if the left one matched nothing; a left match that is not
        // valid drops the link instead.
        if (stretch.count == 0) {
            stretch = BoardingAreaGeometry::onRightEdge(corners, link->rightBreakPoints(), 0.1 / scale);
            left = false;
        }
        if (!stretch.valid())
            continue;
        PedestrianBoardingAreaInfo info;
        info.areaId = region->getId();
        info.edge = QLineF(stretch.first, stretch.last);
        info.startDistance = stretch.startDistance;
        info.endDistance = stretch.endDistance;
        info.startSegment = stretch.startSegment;
        info.endSegment = stretch.endSegment;
        info.leftSide = left;
        // The last lane in the list goes with the left edge and the first with the right one.
        info.laneNumber = (left ? lanes.last() : lanes.first())->number();
        info.linkId = link->id();
        records.append(info);
    }
    return records;
}
} // namespace

// The region must not be null and must outlive this object, since containsPos goes back to it; the
// scale must not be 0, as positions are divided by it.
SceneWalkableArea::SceneWalkableArea(IGraphicsRegionItem* region, double metresPerPixel)
    : mpRegion(region), mpInterface(dynamic_cast<IPedestrianRegion*>(region->getItem())), mrScale(metresPerPixel),
      mId(region->getId()), mLayerId(region->getLayerId()), mElevation(region->getElevation()),
      mbObstacle(region->isObstacle()), mSpeedFactor(region->getLimitSpeedFactor()), mZValue(region->getZValue()),
      mbBoarding(region->isBoardingArea()), mbAlighting(region->isAlightingArea()),
      mOutline(toMetres(region->getSceneShape(), metresPerPixel))
{}

bool SceneWalkableArea::containsPos(const QPointF& pos) const
{
    // The item tests scene pixels: at 0.05 m per pixel, 10 m is asked as 200.
    return mpRegion->containsScenePos(pos / mrScale);
}

// Can be called again before each run. Pointers handed out by areas() before the call dangle
// afterwards, because the areas they point to are destroyed here.
void ScenePedestrianNetwork::prepare()
{
    mAreas.clear();
    mStartPoints.clear();
    mhStartPointItems.clear();
    mPaths.clear();
    mCrossWalks.clear();
    mhCrossWalkItems.clear();
    mBusStations.clear();
    mBoardingAreas.clear();
    mRegionItems.clear();
    mObstacleItems.clear();
    // Falls back to 1 m per pixel, because the scale is also used as a divisor.
    mrScale = NetUnits::scale() > 0 ? NetUnits::scale() : 1.0;
    // Without a scene the source is left empty rather than holding the previous run's data.
    if (!gpScene)
        return;
    const QList<IGraphicsRegionItem*> regions = gpScene->getAllPedestrianRegions();
    QList<IGraphicsRegionItem*> obstacles;
    for (IGraphicsRegionItem* region : regions) {
        if (!region || !region->getItem())
            continue;
        // Tested before the kind of region, so a stair or crosswalk flagged as an obstacle is in
        // this list too.
        if (region->isObstacle())
            obstacles.append(region);
        // The lists handed to the run's listeners: stairs in neither, crosswalks always walked on.
        if (dynamic_cast<TGraphicsQueueRegionItem*>(region))
            continue;
        if (dynamic_cast<TGraphicsCrossWalkItem*>(region) || !region->isObstacle())
            mRegionItems.append(region);
        else
            mObstacleItems.append(region);
    }
    // A second pass is needed because every region's cache is set up with the complete list of
    // obstacles.
    for (IGraphicsRegionItem* region : regions) {
        if (!region || !region->getItem())
            continue;
        region->initCacheInfoBeforeSimuStart(obstacles);
        if (auto* stair = dynamic_cast<TGraphicsQueueRegionItem*>(region)) {
            mAreas.push_back(stairOf(stair, mrScale));
            continue;
        }
        // Obstacles become areas as well and are told apart by isObstacle().
        mAreas.push_back(std::make_unique<SceneWalkableArea>(region, mrScale));
        if (!region->isObstacle() && (region->isBoardingArea() || region->isAlightingArea()))
            mBoardingAreas += boardingAreasOf(region, mrScale);
    }
    for (GBusStation* station : qAsConst(gpScene->mlGBusStation)) {
        if (!station)
            continue;
        const QLineF line = station->directionLine();
        PedestrianBusStationInfo info;
        info.id = station->id();
        info.polygon = QTransform::fromScale(mrScale, mrScale).map(station->polygon());
        info.directionLine = QLineF(line.p1() * mrScale, line.p2() * mrScale);
        mBusStations.append(info);
    }

    // Points that lie in no area are left out. Both kinds share one id table, which
    // randomStartPosition searches.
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

    // Without a manager the run has areas and points but no routes.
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
                // The -1 for a point outside any area keeps the two lists parallel, so index i
                // means the same waypoint in both.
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
        // Must come before getIntersectInfo() is read for the waiting areas below.
        item->initIntersectInfo();
        CrossWalkView view;
        view.id = item->IGraphicsRegionItem::getId();
        mhCrossWalkItems.insert(view.id, item);
        // Shrunk while still in scene pixels; as the shrink is relative, the metre outline is
        // 0.999 of the full one too.
        view.area = toMetres(shrunk(item->getSceneShape()), mrScale);
        view.axis = item->getUnitDirectionFromStartToEnd();
        view.redLightSpeedFactor = item->getRedLightSpeedFactor();
        for (const CrossWalkIntersection* entry : item->getIntersectInfo().intersections) {
            CrossWalkWaitingArea waiting;
            waiting.id = entry->id;
            waiting.area = toMetres(entry->area, mrScale);
            waiting.direction = entry->direction;
            // An intersection without a light leaves the callback unset, so users must test it
            // before calling.
            if (TGraphicsTrafficLightItem* light = entry->trafficLight)
                waiting.light = [light]() { return light->lampColor(); };
            view.waitingAreas.append(waiting);
        }
        // Unlike the copied geometry, the light callbacks ask the item at each call and so follow
        // the colours as they change. They capture raw pointers, which ties them to the item's
        // lifetime.
        view.noneRed = [item]() { return item->isNoneRedTrafficLight(); };
        view.colorFor = [item](const QVector2D& direction) { return item->getTrafficLightColor(direction); };
        mCrossWalks.append(view);
    }
}

// The pointers stay owned by this object and hold until the next prepare or its destruction.
QList<IWalkableArea*> ScenePedestrianNetwork::areas() const
{
    QList<IWalkableArea*> list;
    for (const auto& area : mAreas)
        list.append(area.get());
    return list;
}

QPointF ScenePedestrianNetwork::randomStartPosition(long startPointId, QRandomGenerator& random) const
{
    // An id that prepare did not register gives the point (0, 0).
    TGraphicsPedestrianPathStartPoint* point = mhStartPointItems.value(startPointId);
    return point ? point->getRandomGenPdPos(random) * mrScale : QPointF();
}
