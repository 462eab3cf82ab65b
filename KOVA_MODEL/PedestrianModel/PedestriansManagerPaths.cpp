// The manager's registry of drawn paths kept in step with the scene's editing, the connectivity
// of areas and the path-point verifier. GUI thread, no run going (the show operations refuse to
// act during a run).
#include <QGraphicsScene>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "ConfigurationChecks.h"
#include "GPedestrianPath.h"
#include "GraphicsScene.h"
#include "IGraphicsRegionItem.h"
#include "IHelperDotControllee.h"
#include "KovaDbGlobals.h"
#include "LayerManager.h"
#include "NetDisplayConfig.h"
#include "NetRunState.h"
#include "NetworkSettings.h"
#include "PedestrianDraws.h"
#include "PedestrianItemCast.h"
#include "PedestrianPath.h"
#include "PedestriansManager.h"

#include "RegionMessager.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsPedestrianTravelDetector.h"
#include "TGraphicsQueueRegionItem.h"
#include "TGraphicsTrafficLightItem.h"

namespace {
// One hour (ms): the interval of the records a new start point or path gets.
constexpr int kOneHourMs = 3600000;
// Goes into the same record as the one-hour interval, so a new start point begins with 500
// pedestrians per 3600000 ms.
constexpr int kDefaultPedestrianCount = 500;
// Areas of one layer connect when their elevations differ by at most this (m).
constexpr double kElevationStep = 1.0;

// The item's type tag decides and the cast only converts, so an object of the same class with
// another tag counts as a plain area. A null area or one without an item gives null.
TGraphicsQueueRegionItem* stairOf(IGraphicsRegionItem* area)
{
    return area && area->getItem() && area->getItem()->type() == NetItemType::GStairRegionAreaType
               ? dynamic_cast<TGraphicsQueueRegionItem*>(area)
               : nullptr;
}

// Two of these meet only when the layer ids are equal and the scene outlines intersect. The layer
// is kept with each outline because the two ends of a stair carry separate layer ids.
struct LayerShape
{
    long layerId;
    QPainterPath shape;
};

// What an area offers to its neighbours in the connectivity search: a stair is entered at its
// start and left at its end (a staircase both ways), a plain area everywhere.
QList<LayerShape> sides(IGraphicsRegionItem* area, bool asCurrent)
{
    TGraphicsQueueRegionItem* stair = stairOf(area);
    if (!stair)
        return {{area->getLayerId(), area->getSceneShape()}};
    // A one-way stair from layer 1 to layer 2 offers only its layer 2 end as the current area and
    // only its layer 1 start as the next one, so the search cannot run through it backwards. A
    // staircase offers both ends in either role.
    const bool both = stair->getStairType() == StairType::staircase;
    QList<LayerShape> offered;
    if (asCurrent || both)
        offered.append({stair->getEndLayerId(), stair->getEndSceneRegion()});
    if (!asCurrent || both)
        offered.append({stair->getStartLayerId(), stair->getStartSceneRegion()});
    return offered;
}

// The pedestrian areas among the items.
QList<IGraphicsRegionItem*> areasAmong(const QList<QGraphicsItem*>& items)
{
    // Collision lists hold whatever touches the area, so the type tag is tested before the
    // conversion. Null entries are skipped and the order is kept.
    QList<IGraphicsRegionItem*> found;
    for (QGraphicsItem* item : items)
        if (item && PedestrianItemCast::isRegionType(item->type()))
            if (IGraphicsRegionItem* area = PedestrianItemCast::region(item))
                found.append(area);
    return found;
}

void setPointPathShowing(TGraphicsPedestrianPathPoint* point, bool showing)
{
    // Null is accepted because hideAllPedestrianPath passes the ends of a path unchecked. A point
    // that is neither a start nor an end point is left as it is.
    if (!point)
        return;
    if (auto* start = qobject_cast<TGraphicsPedestrianPathStartPoint*>(point))
        start->setPathShowing(showing);
    else if (auto* end = qobject_cast<TGraphicsPedestrianPathEndPoint*>(point))
        end->setPathShowing(showing);
}
} // namespace

// Asked by the three showPedestrianPath overloads and by nothing that hides paths, so hiding still
// works during a run.
bool PedestriansManager::simulationRunning()
{
    return NetRunState::isRunning();
}

PedestrianPath* PedestriansManager::findPedestrianPath(long id) const
{
    for (PedestrianPath* path : mlPedestrianPaths)
        if (path->getId() == id)
            return path;
    return nullptr;
}

// A registered path is deleted by the manager when its start or end point is removed. A null or
// already registered path is ignored, so a repeated call neither recolours it nor changes any
// split.
void PedestriansManager::addPedestrianPath(PedestrianPath* path, bool interactive)
{
    if (!path || mlPedestrianPaths.contains(path))
        return;
    mlPedestrianPaths.append(path);
    path->setColor(PedestrianDraws::randomColor());
    // The path's points report their removal here, whoever made them.
    if (TGraphicsPedestrianPathStartPoint* start = path->getStartPoint())
        connect(start, &TGraphicsPedestrianPathPoint::sigStartPointRemoved, this,
                &PedestriansManager::onPedestrianPathStartPointRemoved, Qt::UniqueConnection);
    // Several paths may share an end point and each registers it. The unique connection keeps the
    // slot at one call per removal.
    if (TGraphicsPedestrianPathEndPoint* end = path->getEndPoint())
        connect(end, &TGraphicsPedestrianPathPoint::sigEndPointRemoved, this,
                &PedestriansManager::onPedestrianPathEndPointRemoved, Qt::UniqueConnection);
    // Covers the middle points the path has at this moment; a point added later is not connected
    // by this call.
    for (TGraphicsPedestrianPathPoint* point : path->getMiddlePoints())
        connect(point, &TGraphicsPedestrianPathPoint::sigPointRemoved, this,
                &PedestriansManager::onRemovePedestrianPathPoint, Qt::UniqueConnection);
    if (!interactive)
        return;
    if (!path->isLocalPath() && path->getStartPoint()) {
        // Uses find and not the index operator, so a start point without generation settings does
        // not gain an empty entry here.
        const auto config = mmStartPointConfigInfo.find(path->getStartPoint()->getId());
        if (config != mmStartPointConfigInfo.end()) {
            auto& splits = config->pedestrianTrafficDistributionConfigInfo;
            // The new path needs a share in each record. With no record yet, one hour-long record
            // is made with this path at ratio 1; otherwise each record gains it, so shares {7: 3}
            // become {7: 3, 9: 1} when path 9 is added.
            if (splits.isEmpty()) {
                PedestrianTrafficDistributionInfo record;
                record.timeInterval = kOneHourMs;
                record.trafficRatio.insert(int(path->getId()), 1);
                splits.append(record);
            } else {
                for (PedestrianTrafficDistributionInfo& record : splits)
                    record.trafficRatio.insert(int(path->getId()), 1);
            }
        }
    }
    path->exclusiveShowPath();
}

// Goes through the settings of all start points, so the caller needs only the path id. Records
// stay even when their last share is removed, and decision point settings are not touched. The id
// is narrowed to int just as it was on insertion.
void PedestriansManager::removePathFromSplits(long pathId)
{
    for (PedestrianPathStartPointConfigInfo& config : mmStartPointConfigInfo)
        for (PedestrianTrafficDistributionInfo& record : config.pedestrianTrafficDistributionConfigInfo)
            record.trafficRatio.remove(int(pathId));
}

// Unregisters the path and drops its shares but does not delete it, unlike the handlers for
// removed start and end points.
void PedestriansManager::onRemovePedestrianPath(PedestrianPath* path)
{
    if (!path)
        return;
    mlPedestrianPaths.removeAll(path);
    removePathFromSplits(path->getId());
}

void PedestriansManager::onRemovePedestrianPathPoint(TGraphicsPedestrianPathPoint* point)
{
    // Each path is offered the point, whether it holds it or not. The loop walks a copy, so a
    // change to the registry during the call does not disturb it.
    for (PedestrianPath* path : QList<PedestrianPath*>(mlPedestrianPaths))
        path->removePedestrianPathMiddlePoint(point);
}

void PedestriansManager::onPedestrianPathEndPointRemoved(TGraphicsPedestrianPathEndPoint* point)
{
    // The copy lets the loop take paths out of the registry while walking. There is no early exit,
    // as more than one path may end at this point.
    for (PedestrianPath* path : QList<PedestrianPath*>(mlPedestrianPaths)) {
        if (path->getEndPoint() != point)
            continue;
        mlPedestrianPaths.removeAll(path);
        // Must come before the delete, since the id is read from the path.
        removePathFromSplits(path->getId());
        delete path;
    }
    if (gpScene)
        gpScene->mlPathEndPoint.removeAll(point);
}

void PedestriansManager::onPedestrianPathStartPointRemoved(TGraphicsPedestrianPathStartPoint* point)
{
    if (!point)
        return;
    for (PedestrianPath* path : QList<PedestrianPath*>(mlPedestrianPaths)) {
        if (path->getStartPoint() != point)
            continue;
        // The shares are not cleared path by path here: they belong to this start point, and its
        // whole settings entry is removed below.
        mlPedestrianPaths.removeAll(path);
        delete path;
    }
    // The notice comes from the start-point part of the item's destructor, where a decision
    // point no longer tells its kind: the generation settings go by id (a decision point has
    // none; its split settings stay for the run start's check), and both lists forget it.
    mmStartPointConfigInfo.remove(point->getId());
    if (gpScene) {
        gpScene->mlPathStartPoint.removeAll(point);
        auto& decisionPoints = gpScene->mlPedestrianDecisionPoint;
        // Compares addresses only, after converting each decision point to the start-point base
        // that the notice carries. No method of the half-destroyed item is called, and nothing is
        // erased if the point was a plain start point.
        decisionPoints.erase(std::remove_if(decisionPoints.begin(), decisionPoints.end(),
                                            [point](TGraphicsPedestrianDecisionPoint* decision) {
                                                return static_cast<TGraphicsPedestrianPathStartPoint*>(decision) ==
                                                       point;
                                            }),
                             decisionPoints.end());
    }
}

void PedestriansManager::onNewPdPathStartPointAdd(TGraphicsPedestrianPathStartPoint* point)
{
    if (!point)
        return;
    GenPedestrianInfo record;
    record.timeInterval = kOneHourMs;
    record.pedestrianCount = kDefaultPedestrianCount;
    // Stays -1 only when no composition exists at all.
    record.pedestrianCompositionCode = -1;
    bool named = false;
    // A composition with either default name is preferred, and the first one met ends the search.
    for (auto it = ghPedestrianComposition.constBegin(); it != ghPedestrianComposition.constEnd(); ++it) {
        if (it->compositionName == QStringLiteral("默认") || it->compositionName == QStringLiteral("default")) {
            record.pedestrianCompositionCode = int(it.key());
            named = true;
            break;
        }
    }
    if (!named && !ghPedestrianComposition.isEmpty()) {
        const QList<long> codes = ghPedestrianComposition.keys();
        // The smallest code is taken so that the choice does not depend on the order of the
        // container: codes 5, 2 and 9 give 2. The emptiness test above matters, because the
        // minimum of an empty list could not be dereferenced.
        record.pedestrianCompositionCode = int(*std::min_element(codes.begin(), codes.end()));
    }
    // The index operator creates the entry for a new id. The record is appended, so a second call
    // for the same id would add a second record.
    PedestrianPathStartPointConfigInfo& config = mmStartPointConfigInfo[point->getId()];
    config.genPedestrianConfigInfo.append(record);
    config.id = int(point->getId());
}

QList<TGraphicsPedestrianPathPoint*> PedestriansManager::getAllPedestrianPathMiddlePoints() const
{
    QList<TGraphicsPedestrianPathPoint*> points;
    for (PedestrianPath* path : mlPedestrianPaths)
        points.append(path->getMiddlePoints());
    return points;
}

// Expects all areas to be in the scene, since the stacking compares them with each other. It sorts
// them by id, restacks them, then registers each one with the layer manager.
void PedestriansManager::afterAllPedestrianAreasLoaded()
{
    if (!gpScene)
        return;
    QList<IGraphicsRegionItem*> areas = gpScene->getAllPedestrianRegions();
    std::stable_sort(areas.begin(), areas.end(),
                     [](IGraphicsRegionItem* a, IGraphicsRegionItem* b) { return a->getId() < b->getId(); });
    // Areas with larger ids are drawn over those with smaller ids. Stacking orders only items of
    // one z value (one layer), so each z value's areas are stacked apart; and from the largest id
    // down, each just below the one stacked before it, which keeps the whole run in order (stacked
    // upwards, an area moved below the next could land above the one stacked before it).
    QMap<qreal, QList<QGraphicsItem*>> byZ;
    for (IGraphicsRegionItem* area : qAsConst(areas))
        if (QGraphicsItem* item = area->getItem())
            byZ[item->zValue()].append(item);
    // With ids 3, 5 and 8 on one z value, 5 is put below 8 and then 3 below 5. A group of one
    // starts at index -1 and is skipped.
    for (const QList<QGraphicsItem*>& items : qAsConst(byZ))
        for (int i = int(items.size()) - 2; i >= 0; --i)
            items.at(i)->stackBefore(items.at(i + 1));
    // The refresh is held back for each area and done once after the loop, instead of once per
    // area.
    for (IGraphicsRegionItem* area : qAsConst(areas))
        regionItemAdded(area, false);
    if (gpLayerManager)
        gpLayerManager->refreshLayerInfo();
}

void PedestriansManager::regionItemAdded(IGraphicsRegionItem* area, bool refresh)
{
    if (!area)
        return;
    if (gpLayerManager)
        gpLayerManager->regionItemAdded(area, refresh);
    // The unique connection allows an area to be passed in again without its removal being
    // reported twice.
    if (RegionMessager* messager = area->getRegionMessager())
        connect(messager, &RegionMessager::sigRegionToBeDestroyed, this,
                &PedestriansManager::onPedestrianRegionItemRemoved, Qt::UniqueConnection);
}

void PedestriansManager::onPedestrianRegionItemRemoved(IGraphicsRegionItem* area)
{
    if (gpLayerManager)
        gpLayerManager->onPedestrianRegionItemRemoved(area);
}

void PedestriansManager::onSceneScaleChanged(double factor)
{
    for (PedestrianPath* path : qAsConst(mlPedestrianPaths))
        path->onSceneScaleChanged(factor);
    // Every detector end lies in an area: registered pairs and the start a map tool holds half drawn.
    if (!gpScene)
        return;
    for (IGraphicsRegionItem* area : gpScene->getAllPedestrianRegions()) {
        QGraphicsItem* item = area ? area->getItem() : nullptr;
        if (!item)
            continue;
        // Detector ends are children of their area's item, and the type test is what permits the
        // static cast.
        for (QGraphicsItem* child : item->childItems())
            if (child->type() == TGraphicsPedestrianTravelDetector::Type)
                static_cast<TGraphicsPedestrianTravelDetector*>(child)->onSceneScaleChanged(factor);
    }
}

// A start or end point can serve several paths, so the loop goes on after a match. A middle point
// is treated as belonging to one path, so the first path holding it ends the search.
void PedestriansManager::updateRelatedPaths(TGraphicsPedestrianPathPoint* point)
{
    for (PedestrianPath* path : QList<PedestrianPath*>(mlPedestrianPaths)) {
        if (path->getStartPoint() == point || path->getEndPoint() == point) {
            path->updatePath();
            continue;
        }
        if (path->getMiddlePoints().contains(point)) {
            path->updatePath();
            return;
        }
    }
}

// The old selection is cleared even when the id is unknown. Other paths on show are not hidden
// here, and a run does not block the call.
void PedestriansManager::selectPedestrianPath(long id)
{
    if (gpScene && gpScene->scene())
        gpScene->scene()->clearSelection();
    if (PedestrianPath* path = findPedestrianPath(id)) {
        path->showPath();
        path->setSelect();
    }
}

void PedestriansManager::showPedestrianPath(TGraphicsPedestrianPathStartPoint* point)
{
    if (simulationRunning())
        return;
    // Hiding comes first because it also resets the showing flag on the ends of the registered
    // paths; done later, it would undo both the paths shown and the flag set below.
    hideAllPedestrianPath();
    for (PedestrianPath* path : qAsConst(mlPedestrianPaths))
        if (path->getStartPoint() == point)
            path->showPath();
    // Set outside the loop, so a point without any path is marked too.
    if (point)
        point->setPathShowing(true);
}

void PedestriansManager::showPedestrianPath(TGraphicsPedestrianPathEndPoint* point)
{
    if (simulationRunning())
        return;
    // Same order as for a start point: hide everything, show the paths that end here, then mark
    // the point.
    hideAllPedestrianPath();
    for (PedestrianPath* path : qAsConst(mlPedestrianPaths))
        if (path->getEndPoint() == point)
            path->showPath();
    if (point)
        point->setPathShowing(true);
}

// Shows just the first path that holds the middle point. If none does, the display stays
// unchanged, whereas the overloads for start and end points hide everything first.
void PedestriansManager::showPedestrianPath(TGraphicsPedestrianPathPoint* point)
{
    if (simulationRunning())
        return;
    for (PedestrianPath* path : qAsConst(mlPedestrianPaths))
        if (path->getMiddlePoints().contains(point)) {
            path->exclusiveShowPath();
            return;
        }
}

// Affects only the paths from this start point; paths shown for other points stay visible, and
// their end points keep their flags.
void PedestriansManager::hidPedestrianPath(TGraphicsPedestrianPathStartPoint* point)
{
    for (PedestrianPath* path : qAsConst(mlPedestrianPaths))
        if (path->getStartPoint() == point)
            path->hidePath();
    if (point)
        point->setPathShowing(false);
}

void PedestriansManager::hidPedestrianPath(TGraphicsPedestrianPathEndPoint* point)
{
    for (PedestrianPath* path : qAsConst(mlPedestrianPaths))
        if (path->getEndPoint() == point)
            path->hidePath();
    if (point)
        point->setPathShowing(false);
}

void PedestriansManager::hideAllPedestrianPath()
{
    for (PedestrianPath* path : qAsConst(mlPedestrianPaths)) {
        path->hidePath();
        // Resetting the flags together with the paths keeps the points from still claiming a path
        // on show.
        setPointPathShowing(path->getStartPoint(), false);
        setPointPathShowing(path->getEndPoint(), false);
    }
}

void PedestriansManager::hideAllPedestrianRegionHelperPoints()
{
    if (!gpScene)
        return;
    // Only areas that implement the helper-dot interface have handles to hide; the cast gives null
    // for the others.
    for (IGraphicsRegionItem* area : gpScene->getAllPedestrianRegions())
        if (auto* handles = dynamic_cast<IHelperDotControllee*>(area))
            handles->showHelperPoints(false);
}

void PedestriansManager::hideAllCrossWalkTrafficLights()
{
    // When the display settings ask for signal lamps, they stay visible and this call does
    // nothing. Showing them has no such condition.
    if (NetworkSettings::ofOpenNetwork().display.facilities.signalLamps || !gpScene)
        return;
    for (TGraphicsTrafficLightItem* light : qAsConst(gpScene->mlCrossWalkTrafficLight))
        light->setVisible(false);
}

void PedestriansManager::showAllCrossWalkTrafficLights()
{
    if (!gpScene)
        return;
    for (TGraphicsTrafficLightItem* light : qAsConst(gpScene->mlCrossWalkTrafficLight))
        light->setVisible(true);
}

// Changes the lamp colour only; hidden lights stay hidden.
void PedestriansManager::greyAllCrossWalkTrafficLights()
{
    if (!gpScene)
        return;
    for (TGraphicsTrafficLightItem* light : qAsConst(gpScene->mlCrossWalkTrafficLight))
        light->setLampColor(QColor(Qt::gray));
}

QList<QGraphicsItem*> PedestriansManager::getCollidingRegionItems(IGraphicsRegionItem* area)
{
    QList<QGraphicsItem*> found;
    QGraphicsItem* item = area ? area->getItem() : nullptr;
    if (!item || !gpScene)
        return found;
    // With a scene, the result holds colliding items of any kind, so callers filter it through
    // areasAmong. Without one, the item is tested against each known area in turn and only areas
    // come back.
    if (gpScene->scene())
        return item->collidingItems(Qt::IntersectsItemShape);
    for (IGraphicsRegionItem* other : gpScene->getAllPedestrianRegions())
        if (other && other != area && other->getItem() &&
            item->collidesWithItem(other->getItem(), Qt::IntersectsItemShape))
            found.append(other->getItem());
    return found;
}

QList<QGraphicsItem*> PedestriansManager::getCollidingRegionItems(TGraphicsPedestrianPathPoint* point)
{
    if (!point || !gpScene)
        return {};
    if (gpScene->scene())
        return point->collidingItems(Qt::IntersectsItemShape);
    // Without a scene, the collisions of the area the point sits in stand in for those of the
    // point itself.
    return getCollidingRegionItems(PedestrianItemCast::region(point->parentItem()));
}

// Depth-first search that starts at b and looks for a, so the order of the arguments matters with
// one-way stairs. If such a stair leads from P up to Q, isConnected(Q, P) succeeds through it
// while isConnected(P, Q) needs another way. An area is connected to itself, and an obstacle or
// null is connected to nothing.
bool PedestriansManager::isConnected(IGraphicsRegionItem* a, IGraphicsRegionItem* b) const
{
    if (!a || !b || a->isObstacle() || b->isObstacle())
        return false;
    QList<IGraphicsRegionItem*> stack{b};
    QSet<IGraphicsRegionItem*> visited;
    while (!stack.isEmpty()) {
        IGraphicsRegionItem* current = stack.takeLast();
        if (current == a)
            return true;
        // An area can be pushed by several neighbours before it is taken, so it is checked again
        // here. Together with the visited set this ends the search on rings of areas.
        if (visited.contains(current))
            continue;
        visited.insert(current);
        const bool currentIsStair = stairOf(current) != nullptr;
        // Touching items are only candidates; the layer, the elevation or the stair ends decide
        // below.
        for (IGraphicsRegionItem* next : areasAmong(getCollidingRegionItems(current))) {
            if (next->isObstacle() || visited.contains(next))
                continue;
            // As soon as one of the two is a stair, the offered ends must overlap on the same
            // layer. Elevation is not compared, since a stair exists to bridge it.
            if (currentIsStair || stairOf(next)) {
                bool meet = false;
                for (const LayerShape& from : sides(current, true))
                    for (const LayerShape& to : sides(next, false))
                        meet = meet || (from.layerId == to.layerId && from.shape.intersects(to.shape));
                if (meet)
                    stack.append(next);
            } else if (next->getLayerId() == current->getLayerId() &&
                       std::abs(next->getElevation() - current->getElevation()) <= kElevationStep) {
                // The step is measured from neighbour to neighbour, not from the first area:
                // elevations 0, 0.8 and 1.6 connect as a chain, while 0 and 1.6 side by side do
                // not.
                stack.append(next);
            }
        }
    }
    return false;
}

// More than a query: on success a real point is attached to the area beneath it and its paths are
// shown. It finds the topmost area, applies the rules for the kind of point, then asks the paths.
// On refusal the point keeps its parent and position as far as this method is concerned.
bool PedestriansManager::isConnected(TGraphicsPedestrianPathPoint* point, bool dragged)
{
    if (!point || !gpScene)
        return false;
    // Taken before any change of parent, because the position is restored from it at the end.
    const QPointF scenePos = point->scenePos();
    IGraphicsRegionItem* target = nullptr;
    for (IGraphicsRegionItem* area : areasAmong(getCollidingRegionItems(point))) {
        if (!area->getItem() || !area->getSceneShape().contains(scenePos))
            continue;
        // The area drawn on top wins: higher z first, then larger id, which matches the stacking
        // done after loading. Area 4 at z 2 beats area 9 at z 1, but loses to area 7 at z 2.
        if (!target || area->getZValue() > target->getZValue() ||
            (area->getZValue() == target->getZValue() && area->getId() > target->getId()))
            target = area;
    }
    // Tested on the topmost area only, so an obstacle blocks the point even where a walkable area
    // lies beneath it.
    if (!target || target->isObstacle())
        return false;
    const int kind = point->type();
    const bool virtualPoint = kind == VirtualPedestrianPathPoint::Type;
    const bool endKind = kind == NetItemType::GPedestrianPathStartPointType ||
                         kind == NetItemType::GPedestrianPathEndPointType ||
                         kind == NetItemType::GPedestrianDecisionPointType;
    // Paths may pass through a stair but not start, end or branch on one; middle points are let
    // through.
    if (endKind && stairOf(target))
        return false;
    // An area holds at most one decision point. The point itself is left out of the test, so it
    // can be moved within its own area.
    if (kind == NetItemType::GPedestrianDecisionPointType)
        for (QGraphicsItem* child : target->getItem()->childItems())
            if (child != point && child->type() == NetItemType::GPedestrianDecisionPointType)
                return false;
    // The overload is chosen by static type, so the kind has to pick the cast. A decision point is
    // handled as a start point, and a virtual point shows nothing.
    const auto showPaths = [this, point, kind]() {
        if (kind == NetItemType::GPedestrianPathStartPointType || kind == NetItemType::GPedestrianDecisionPointType)
            showPedestrianPath(static_cast<TGraphicsPedestrianPathStartPoint*>(point));
        else if (kind == NetItemType::GPedestrianPathEndPointType)
            showPedestrianPath(static_cast<TGraphicsPedestrianPathEndPoint*>(point));
        else if (kind == NetItemType::GPedestrianPathPointType)
            showPedestrianPath(point);
    };
    // A drag that stays within the same area leaves the connections between areas unchanged, so
    // the paths are not asked again.
    if (!virtualPoint && dragged && point->area() == target) {
        showPaths();
        return true;
    }
    // One refusal is enough to reject the position. The loop walks a copy of the registry while
    // the paths do their checks.
    for (PedestrianPath* path : QList<PedestrianPath*>(mlPedestrianPaths))
        if (!path->verifyConnectivity(point, target))
            return false;
    if (virtualPoint)
        return true; // its path has taken a new middle point instead
    // Qt keeps an item's local position when its parent changes, so the point would jump on
    // screen. Setting the position in the new parent's coordinates afterwards keeps it where it
    // was dropped.
    point->setParentItem(target->getItem());
    point->setPos(target->getItem()->mapFromScene(scenePos));
    showPaths();
    return true;
}

QList<PedestrianPath*> PedestriansManager::getPedestrianPathsByStartPointId(long id) const
{
    QList<PedestrianPath*> paths;
    for (PedestrianPath* path : qAsConst(mlPedestrianPaths))
        if (path->getStartPoint() && path->getStartPoint()->getId() == id)
            paths.append(path);
    return paths;
}

QList<long> PedestriansManager::getPedestrianPathIdsByStartPointId(long id) const
{
    QList<long> ids;
    for (PedestrianPath* path : getPedestrianPathsByStartPointId(id))
        ids.append(path->getId());
    return ids;
}

// A path counts as passing the decision point when one of its middle points lies in the same area,
// however far apart the two are. Local paths are left out.
QList<long> PedestriansManager::getPathIdsByDecisionPoint(TGraphicsPedestrianDecisionPoint* point) const
{
    QList<long> ids;
    IGraphicsRegionItem* area = point ? point->area() : nullptr;
    if (!area)
        return ids;
    for (PedestrianPath* path : qAsConst(mlPedestrianPaths)) {
        if (path->isLocalPath())
            continue;
        for (TGraphicsPedestrianPathPoint* middle : path->getMiddlePoints())
            if (middle->area() == area) {
                ids.append(path->getId());
                // Stops at the first match, so a path with two middle points in the area is listed
                // once.
                break;
            }
    }
    return ids;
}

void PedestriansManager::verifyDecisionPointConfigInfo()
{
    QList<ConfigurationChecks::DecisionPointSurvey> survey;
    if (gpScene) {
        for (TGraphicsPedestrianDecisionPoint* decision : qAsConst(gpScene->mlPedestrianDecisionPoint)) {
            if (!decision)
                continue;
            // A point that sits in no area keeps its settings: no static path passes through it,
            // so its default list stays and only the lists of incoming paths go.
            ConfigurationChecks::DecisionPointSurvey point;
            point.id = decision->getId();
            // Outgoing paths are those that start at the decision point's own id, which works
            // because it is also a start point.
            point.outgoing = getPedestrianPathIdsByStartPointId(point.id);
            point.incoming = getPathIdsByDecisionPoint(decision);
            survey.append(point);
        }
    }
    // Called even without a scene, in which case the survey is empty.
    ConfigurationChecks::verifyDecisionPoints(mmDecisionPointConfigInfo, survey);
}

void PedestriansManager::verifyStartPointConfigInfoCompositionType()
{
    ConfigurationChecks::verifyStartPointCompositions(mmStartPointConfigInfo, ghPedestrianComposition);
}
