// The pedestrian operations of the model half of the network interface: regions, path points and
// paths made in the scene and handed to the pedestrian manager, the compositions and the start-
// and decision-point configurations. GUI thread; nothing is written to the network file before
// the network is saved.
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <algorithm>
#include <limits>

#include "DBTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "ModelArgumentBounds.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "NetUnits.h"
#include "PedestrianItemCast.h"
#include "PedestrianModel.h"
#include "PedestrianPath.h"
#include "PedestriansManager.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsEllipseItem.h"
#include "TGraphicsFanShapeItem.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsPolygonItem.h"
#include "TGraphicsQueueRegionItem.h"
#include "TGraphicsRectItem.h"
#include "TGraphicsSideWalkItem.h"
#include "TGraphicsTriangleItem.h"

namespace {

// Compared with the length of the drawn line after conversion to pixels, as the line itself is in
// scene pixels by then.
constexpr double kMinStairLength = 2.0;     // m
// Multiplied by the interval in seconds it gives the largest count for one record: 60 s allow 600
// pedestrians.
constexpr double kMostPedestriansPerS = 10; // a start point's generation rate

// Turns metres from the caller into scene pixels, the measure in which regionPointsFit and
// hostRegion work.
QPointF toScene(const QPointF& metres)
{
    return NetUnits::fromUnit(metres, UnitOfMeasure::Metric);
}

// A region's defining points (scene pixels) within the network's coordinates, and the line through
// them (the two of a drawn region, a side walk's centre line) no longer than those reach: else no
// region is made (the open would refuse it, and its meshing would not end).
bool regionPointsFit(const QList<QPointF>& points, bool polyline = false)
{
    // Stays 0 for a polygon of three or more points, which is then judged by its points alone. The
    // points (0,0), (3,0), (3,4) give 0 as a polygon but 3 + 4 = 7 as a polyline.
    double length = 0;
    for (int k = 0; k < points.size(); ++k) {
        if (!ModelArgumentBounds::scenePoint(points.at(k)))
            return false;
        // The first point has no predecessor, so segments are counted from the second one on.
        if (k > 0 && (polyline || points.size() == 2))
            length += QLineF(points.at(k - 1), points.at(k)).length();
    }
    return length <= DbRowChecks::kMaxCoordinate;
}

// The scene's own add: the item into the toolkit scene, then into the list of its kind; the
// manager hears of it when the model is on.
// A region whose id could not be drawn is not made (null).
template <class Item> Item* placeRegion(Item* item, QList<Item*>& list, const QPointF* position)
{
    // Tested before the item is added anywhere, so deleting it is enough: neither the scene nor
    // the list has seen it.
    if (!item->hasId()) {
        delete item;
        return nullptr;
    }
    gpScene->addItem(item);
    list.append(item);
    // The polygon and the side walk pass no position and stay as their constructor left them; the
    // others pass a point that is already in scene units, hence the default unit.
    if (position)
        item->setPosition(*position, UnitOfMeasure::Default);
    // Comes last, so the manager meets a region that is already in the scene, in its list and in
    // position.
    if (PedestriansManager* manager = PedestrianModel::activeManager())
        manager->regionItemAdded(item, true);
    return item;
}

// The first region (kind order) that is no obstacle, holds the scene point and, for path ends,
// is no stair.
IGraphicsRegionItem* hostRegion(const QPointF& scenePos, bool stairAllowed)
{
    // Where regions overlap, the one listed first wins, not the one drawn on top.
    for (IGraphicsRegionItem* region : gpScene->getAllPedestrianRegions()) {
        QGraphicsItem* item = region ? region->getItem() : nullptr;
        if (!item || region->isObstacle())
            continue;
        if (!stairAllowed && item->type() == NetItemType::GStairRegionAreaType)
            continue;
        // contains() expects the item's own coordinates, so the scene point is mapped first;
        // without that a moved or turned item would be tested at the wrong place.
        if (item->contains(item->mapFromScene(scenePos)))
            return region;
    }
    return nullptr;
}

// Periods cross the interface in whole seconds (truncated) and are kept in ms.
Online::Pedestrian::PedestrianTrafficDistributionInfo toSeconds(const PedestrianTrafficDistributionInfo& stored)
{
    // The cast cuts towards zero: 1500 ms are reported as 1 s, and writing that back through
    // toStored gives 1000 ms.
    return {int(stored.timeInterval / 1000.0), stored.trafficRatio};
}
// A period whose milliseconds an int cannot hold (beyond some 24 days) would be stored as another.
bool periodFits(int seconds)
{
    // With a 32-bit int the largest value is 2147483647, so 2147483 s pass and become 2147483000
    // ms, while 2147484 s are refused.
    return seconds >= std::numeric_limits<int>::min() / 1000 && seconds <= std::numeric_limits<int>::max() / 1000;
}
// Works for each record type with a timeInterval field, so generation records and distribution
// records share it. An empty list passes.
template <class Record> bool periodsFit(const QList<Record>& records)
{
    return std::all_of(records.begin(), records.end(),
                       [](const Record& record) { return periodFits(record.timeInterval); });
}
// The multiplication is done in int, so the callers run periodsFit over the records before they
// convert them.
PedestrianTrafficDistributionInfo toStored(const Online::Pedestrian::PedestrianTrafficDistributionInfo& given)
{
    PedestrianTrafficDistributionInfo stored;
    stored.timeInterval = given.timeInterval * 1000;
    stored.trafficRatio = given.trafficRatio;
    return stored;
}

// Whether the scene's list holds a point of that id.
template <class Point> bool listed(const QList<Point*>& points, long id)
{
    return std::any_of(points.begin(), points.end(), [id](Point* point) { return point->getId() == id; });
}

} // namespace

// Builds the item from the line between the two points and places it at the line's midpoint. Null
// means no scene, points beyond the limits or an item without an id.
IPedestrianRectRegion* ModelNetInterfaceBaseImpl::createPedestrianRectRegion(QPointF startPoint, QPointF endPoint)
{
    if (!gpScene || !regionPointsFit({startPoint, endPoint}))
        return nullptr;
    const QLineF line(startPoint, endPoint);
    const QPointF centre = line.center();
    return placeRegion(new TGraphicsRectItem(line), gpScene->mlRectRegion, &centre);
}

// Both points are converted before the check as well as before the drawing, because the limits
// apply to scene pixels. The region is placed at the midpoint of its line.
IPedestrianEllipseRegion* ModelNetInterfaceBaseImpl::createPedestrianEllipseRegion(QPointF startPoint, QPointF endPoint)
{
    if (!gpScene || !regionPointsFit({toScene(startPoint), toScene(endPoint)}))
        return nullptr;
    const QLineF line(toScene(startPoint), toScene(endPoint));
    const QPointF centre = line.center();
    return placeRegion(new TGraphicsEllipseItem(line), gpScene->mlEllipseRegion, &centre);
}

// Same steps as for the ellipse: convert, check, place at the midpoint and list under its own
// kind.
IPedestrianTriangleRegion* ModelNetInterfaceBaseImpl::createPedestrianTriangleRegion(QPointF startPoint,
                                                                                     QPointF endPoint)
{
    if (!gpScene || !regionPointsFit({toScene(startPoint), toScene(endPoint)}))
        return nullptr;
    const QLineF line(toScene(startPoint), toScene(endPoint));
    const QPointF centre = line.center();
    return placeRegion(new TGraphicsTriangleItem(line), gpScene->mlTriangleRegion, &centre);
}

IPedestrianFanShapeRegion* ModelNetInterfaceBaseImpl::createPedestrianFanShapeRegion(QPointF startPoint,
                                                                                     QPointF endPoint)
{
    if (!gpScene || !regionPointsFit({toScene(startPoint), toScene(endPoint)}))
        return nullptr;
    const QLineF line(toScene(startPoint), toScene(endPoint));
    // A fan is placed at its first point and not at the midpoint. For a line from (0,0) to (10,0)
    // in metres the fan sits at (0,0), where an ellipse would sit at 5 m.
    const QPointF apex = line.p1();
    return placeRegion(new TGraphicsFanShapeItem(line), gpScene->mlFanShapeRegion, &apex);
}

IPedestrianPolygonRegion* ModelNetInterfaceBaseImpl::createPedestrianPolygonRegion(QPolygonF polygon)
{
    // Fewer than three points enclose no area.
    if (!gpScene || polygon.size() < 3)
        return nullptr;
    // The polygon came in by value, so converting it in place leaves the caller's points in
    // metres.
    for (QPointF& point : polygon)
        point = toScene(point);
    if (!regionPointsFit(polygon.toList()))
        return nullptr;
    return placeRegion(new TGraphicsPolygonItem(polygon), gpScene->mlPolygonRegion, nullptr);
}

IPedestrianSideWalkRegion* ModelNetInterfaceBaseImpl::createPedestrianSideWalkRegion(QList<QPointF> vertexs)
{
    // A centre line needs at least two points to have a direction.
    if (!gpScene || vertexs.size() < 2)
        return nullptr;
    QPolygonF points;
    for (const QPointF& point : qAsConst(vertexs))
        points << toScene(point);
    // The flag makes the check add up the whole centre line. A winding walk can therefore be
    // refused for its length although each of its points is within the coordinates.
    if (!regionPointsFit(points.toList(), true))
        return nullptr;
    return placeRegion(new TGraphicsSideWalkItem(points), gpScene->mlSideWalkRegion, nullptr);
}

IPedestrianCrossWalkRegion* ModelNetInterfaceBaseImpl::createPedestrianCrossWalkRegion(QPointF startPoint,
                                                                                       QPointF endPoint)
{
    if (!gpScene || !regionPointsFit({toScene(startPoint), toScene(endPoint)}))
        return nullptr;
    const QLineF line(toScene(startPoint), toScene(endPoint));
    const QPointF centre = line.center();
    return placeRegion(new TGraphicsCrossWalkItem(line), gpScene->mlCrossWalkRegion, &centre);
}

// A stair is created like the other line-drawn regions but must also reach a least length.
IPedestrianStairRegion* ModelNetInterfaceBaseImpl::createPedestrianStairRegion(QPointF startPoint, QPointF endPoint)
{
    if (!gpScene || !regionPointsFit({toScene(startPoint), toScene(endPoint)}))
        return nullptr;
    const QLineF line(toScene(startPoint), toScene(endPoint));
    // Both sides are in pixels. A line shorter than 2 m is refused before any item is made.
    if (line.length() < NetUnits::metresToPixels(kMinStairLength))
        return nullptr;
    const QPointF centre = line.center();
    // Stairs are kept in the queue region list, which is also where the stair listing, lookup and
    // removal operations look for them.
    return placeRegion(new TGraphicsQueueRegionItem(line), gpScene->mlQueueRegion, &centre);
}

// Finds the region under the point, lets that region make the start point as its own, then tells
// the manager and lists the point in the scene. Null when no region fits, the model is off or the
// region declines.
IPedestrianPathPoint* ModelNetInterfaceBaseImpl::createPedestrianPathStartPoint(QPointF scenePos)
{
    if (!gpScene)
        return nullptr;
    const QPointF at = toScene(scenePos);
    // Stairs are ruled out as hosts for start, end and decision points; only the middle points of
    // a path may lie on one.
    IGraphicsRegionItem* host = hostRegion(at, false);
    PedestriansManager* manager = PedestrianModel::activeManager();
    if (!host || !manager)
        return nullptr;
    TGraphicsPedestrianPathStartPoint* point = host->addPedestrianPathStartPoint(manager, at);
    if (!point)
        return nullptr;
    manager->onNewPdPathStartPointAdd(point);
    gpScene->mlPathStartPoint.append(point);
    // Without this link the manager would not hear that the point was removed and could keep paths
    // and settings that refer to it.
    QObject::connect(point, &TGraphicsPedestrianPathPoint::sigStartPointRemoved, manager,
                     &PedestriansManager::onPedestrianPathStartPointRemoved);
    return point;
}

// Same course as for a start point, except that the manager is not told of the new point here; it
// is linked only to the point's removal.
IPedestrianPathPoint* ModelNetInterfaceBaseImpl::createPedestrianPathEndPoint(QPointF scenePos)
{
    if (!gpScene)
        return nullptr;
    const QPointF at = toScene(scenePos);
    IGraphicsRegionItem* host = hostRegion(at, false);
    PedestriansManager* manager = PedestrianModel::activeManager();
    if (!host || !manager)
        return nullptr;
    TGraphicsPedestrianPathEndPoint* point = host->addPedestrianPathEndPoint(manager, at);
    if (!point)
        return nullptr;
    gpScene->mlPathEndPoint.append(point);
    QObject::connect(point, &TGraphicsPedestrianPathPoint::sigEndPointRemoved, manager,
                     &PedestriansManager::onPedestrianPathEndPointRemoved);
    return point;
}

// Like a start point, a decision point can begin a path, so it is announced to the manager and its
// removal arrives through the same start-point signal.
IPedestrianPathPoint* ModelNetInterfaceBaseImpl::createPedestrianDecisionPoint(QPointF scenePos)
{
    if (!gpScene)
        return nullptr;
    const QPointF at = toScene(scenePos);
    IGraphicsRegionItem* host = hostRegion(at, false);
    PedestriansManager* manager = PedestrianModel::activeManager();
    if (!host || !manager)
        return nullptr;
    // One decision point per region.
    for (QGraphicsItem* child : host->getItem()->childItems())
        if (child->type() == NetItemType::GPedestrianDecisionPointType)
            return nullptr;
    TGraphicsPedestrianDecisionPoint* point = host->addPedestrianDecisionPoint(manager, at);
    if (!point)
        return nullptr;
    // Reached only after the one-per-region test, so the manager does not hear of a point that is
    // then refused.
    manager->onNewPdDecitionPointAdd(point);
    gpScene->mlPedestrianDecisionPoint.append(point);
    QObject::connect(point, &TGraphicsPedestrianPathPoint::sigStartPointRemoved, manager,
                     &PedestriansManager::onPedestrianPathStartPointRemoved);
    return point;
}

// Builds a path from a start or decision point over optional middle points to an end point. Each
// step must lead to a region connected with the one before; if a step fails, the middle points
// made so far are taken away again and null is returned.
IPedestrianPath* ModelNetInterfaceBaseImpl::createPedestrianPath(IPedestrianPathPoint* pStartPoint,
                                                                 IPedestrianPathPoint* pEndPoint,
                                                                 QList<QPointF> middlePoints)
{
    if (!pStartPoint || !pEndPoint || !gpScene)
        return nullptr;
    // The kinds are tested here because the casts further down are static and would not notice a
    // wrong one.
    const int startKind = pStartPoint->type();
    if ((startKind != NetItemType::GPedestrianPathStartPointType &&
         startKind != NetItemType::GPedestrianDecisionPointType) ||
        pEndPoint->type() != NetItemType::GPedestrianPathEndPointType)
        return nullptr;
    // The list is the caller's by value, so the conversion does not reach back to the caller.
    for (QPointF& point : middlePoints)
        point = toScene(point);
    PedestriansManager* manager = PedestrianModel::activeManager();
    if (!manager)
        return nullptr;
    // A decision point also passes as a start point here, as it is a kind of start point.
    auto* start = static_cast<TGraphicsPedestrianPathStartPoint*>(TGraphicsPedestrianPathPoint::fromItem(pStartPoint));
    auto* end = static_cast<TGraphicsPedestrianPathEndPoint*>(TGraphicsPedestrianPathPoint::fromItem(pEndPoint));
    if (!start || !end)
        return nullptr;

    // Remembers the middle points in order: for undoing them on failure, and for handing them to
    // the path on success.
    QList<TGraphicsPedestrianPathPoint*> made;
    const auto fail = [&made]() -> IPedestrianPath* {
        for (TGraphicsPedestrianPathPoint* point : qAsConst(made)) {
            // The signals are cut first, so that taking the point away is not reported to anyone.
            point->disconnect();
            point->setParentItem(nullptr);
            // A scene owns its items, and removing one gives ownership back to the caller, so the
            // delete below is the only one.
            if (point->scene())
                point->scene()->removeItem(point);
            delete point;
        }
        return nullptr;
    };
    // Holds the region reached so far. With middle points in B and C between a start in A and an
    // end in D, the pairs tested are B-A, C-B and finally D-C.
    IGraphicsRegionItem* previous = start->area();
    for (const QPointF& at : qAsConst(middlePoints)) {
        // Middle points may lie on stairs, which is how a path passes from one region to another
        // over them.
        IGraphicsRegionItem* region = hostRegion(at, true);
        if (!region || !manager->isConnected(region, previous))
            return fail();
        TGraphicsPedestrianPathPoint* point = region->addPedestrianPathPoint(manager, at);
        if (!point)
            return fail();
        made.append(point);
        previous = region;
    }
    // Closes the chain. Without middle points this tests the end's region directly against the
    // start's region.
    if (!manager->isConnected(end->area(), previous))
        return fail();

    // A path without an id of its own would share one with another: refused.
    long id = -1;
    // The id is drawn after the geometry has been accepted, so an impossible path uses up no
    // number.
    if (!IdAllocator::current().next(QStringLiteral("PedestrianPath"), id) || id < 0)
        return fail();
    // The middle points are linked to the manager only now that the path is certain; on the
    // failure path there is nothing of this kind to undo.
    for (TGraphicsPedestrianPathPoint* point : qAsConst(made))
        QObject::connect(point, &TGraphicsPedestrianPathPoint::sigPointRemoved, manager,
                         &PedestriansManager::onRemovePedestrianPathPoint);
    // The path is given the manager at construction and is then registered with it, so that
    // findPedestrianPath and pedestrianPaths can return it.
    auto* path = new PedestrianPath(id, start, end, made, manager);
    manager->addPedestrianPath(path, true);
    return path;
}

// With the model off there is no manager and so no path to find: null.
IPedestrianPath* ModelNetInterfaceBaseImpl::findPedestrianPath(long id)
{
    PedestriansManager* manager = PedestrianModel::activeManager();
    return manager ? manager->findPedestrianPath(id) : nullptr;
}

QList<IPedestrianPath*> ModelNetInterfaceBaseImpl::pedestrianPaths()
{
    QList<IPedestrianPath*> paths;
    if (PedestriansManager* manager = PedestrianModel::activeManager())
        for (PedestrianPath* path : manager->getAllPedestrianPaths())
            paths.append(path);
    return paths;
}

void ModelNetInterfaceBaseImpl::removePedestrianPath(IPedestrianPath* pIPedestrianPath)
{
    auto* path = dynamic_cast<PedestrianPath*>(pIPedestrianPath);
    PedestriansManager* manager = PedestrianModel::activeManager();
    // Only a path the manager holds is deleted: anything else is not ours to free.
    if (path && manager && manager->getAllPedestrianPaths().contains(path)) {
        // The manager lets go of the path before it is deleted, so it is not left with a pointer
        // to freed memory.
        manager->onRemovePedestrianPath(path);
        delete path;
    }
    // Cleared whether or not a path was deleted, as the view's current item may belong to the path
    // that has just gone.
    if (gpView)
        gpView->mpCurrentItem = nullptr;
}

// Returns the new composition's code, or -1 when the map is empty, a type is unknown, a share is
// out of range or no id can be drawn. Nothing is stored before all of this has passed.
long ModelNetInterfaceBaseImpl::createPedestrianComposition(QString name, QMap<int, double> mpCompositionRatio)
{
    if (mpCompositionRatio.isEmpty())
        return -1;
    PedestrianComposition composition;
    composition.compositionName = name;
    // A QMap is walked in ascending key order, so the details are sorted by type: shares given as
    // 2: 0.3 and 1: 0.7 are stored as 1 then 2. A type cannot occur twice.
    for (auto it = mpCompositionRatio.constBegin(); it != mpCompositionRatio.constEnd(); ++it) {
        // Each share is checked by itself; their sum is neither tested nor brought to 1 here.
        if (!ghPedestrianType.contains(it.key()) ||
            !ModelArgumentBounds::within(it.value(), 0, ModelArgumentBounds::kMaxShare))
            return -1;
        composition.details.append({it.key(), it.value()});
    }
    // A composition without an id of its own would replace another: refused.
    long id = -1;
    if (!IdAllocator::current().next(QStringLiteral("PedestrianComposition"), id) || id < 0)
        return -1;
    composition.compositionCode = id;
    ghPedestrianComposition.insert(id, composition);
    return id;
}

bool ModelNetInterfaceBaseImpl::updatePedestrianComposition(long compositionId, QMap<int, double> mpCompositionRatio)
{
    const auto found = ghPedestrianComposition.find(compositionId);
    if (found == ghPedestrianComposition.end())
        return false;
    // The new shares are gathered aside, so a bad entry halfway through leaves the stored
    // composition untouched.
    QList<PedestrianCompositionDetail> details;
    for (auto it = mpCompositionRatio.constBegin(); it != mpCompositionRatio.constEnd(); ++it) {
        if (!ghPedestrianType.contains(it.key()) ||
            !ModelArgumentBounds::within(it.value(), 0, ModelArgumentBounds::kMaxShare))
            return false;
        details.append({it.key(), it.value()});
    }
    // Only the shares are replaced; the name and the code remain, so references by code still
    // hold.
    found->details = details;
    return true;
}

bool ModelNetInterfaceBaseImpl::removePedestrianComposition(long compositionId)
{
    // remove() returns the number of entries taken out, so 0 means that the id was unknown.
    if (!ghPedestrianComposition.remove(compositionId))
        return false;
    // Start-point settings refer to compositions by code, so the manager goes over them after one
    // has disappeared.
    if (PedestriansManager* manager = PedestrianModel::activeManager())
        manager->verifyStartPointConfigInfoCompositionType();
    return true;
}

// Reads a start point's settings from the manager. The answer carries the asked id in every case;
// empty lists mean that the model is off, that nothing is stored, or that the stored lists are
// empty.
Online::Pedestrian::PedestrianPathStartPointConfigInfo
ModelNetInterfaceBaseImpl::findPedestrianStartPointConfigInfo(long id)
{
    Online::Pedestrian::PedestrianPathStartPointConfigInfo result;
    result.id = int(id);
    PedestriansManager* manager = PedestrianModel::activeManager();
    if (!manager)
        return result;
    // Kept in a local so that the iterator found next has a living container behind it.
    const auto stored = manager->getPedestrianPathStartPointConfigInfo();
    const auto found = stored.constFind(id);
    if (found == stored.constEnd())
        return result;
    for (const GenPedestrianInfo& record : found->genPedestrianConfigInfo) {
        Online::Pedestrian::GenPedestrianInfo out;
        // Cut to whole seconds in the same way as toSeconds does: 1999 ms give 1.
        out.timeInterval = int(record.timeInterval / 1000.0);
        out.pedestrianCount = record.pedestrianCount;
        out.pedestrianCompositionCode = record.pedestrianCompositionCode;
        result.genPedestrianConfigInfo.append(out);
    }
    for (const PedestrianTrafficDistributionInfo& record : found->pedestrianTrafficDistributionConfigInfo)
        result.pedestrianTrafficDistributionConfigInfo.append(toSeconds(record));
    return result;
}

// Checks the point and the periods, converts seconds to ms and replaces the stored settings in one
// call. The point must be in the scene's start-point list, whether or not the model is on.
bool ModelNetInterfaceBaseImpl::updatePedestrianStartPointConfigInfo(
    Online::Pedestrian::PedestrianPathStartPointConfigInfo info)
{
    if (!gpScene || !listed(gpScene->mlPathStartPoint, info.id) || !periodsFit(info.genPedestrianConfigInfo) ||
        !periodsFit(info.pedestrianTrafficDistributionConfigInfo))
        return false;
    PedestriansManager* manager = PedestrianModel::activeManager();
    // With the model off there is no manager to keep the settings, and a request that passed the
    // checks above still counts as accepted.
    if (!manager)
        return true;
    PedestrianPathStartPointConfigInfo config;
    config.id = info.id;
    // For an interval of 60 s, 600 pedestrians pass and 601 are refused. One pedestrian in 0 s is
    // refused, and a count of 0 passes with each interval.
    for (const Online::Pedestrian::GenPedestrianInfo& record : qAsConst(info.genPedestrianConfigInfo)) {
        // More than 10 a second (or any in an empty interval) refuses the whole update.
        if (record.pedestrianCount > 0 &&
            !(double(record.pedestrianCount) <= kMostPedestriansPerS * double(record.timeInterval)))
            return false;
        GenPedestrianInfo stored;
        stored.timeInterval = record.timeInterval * 1000;
        stored.pedestrianCount = record.pedestrianCount;
        stored.pedestrianCompositionCode = record.pedestrianCompositionCode;
        config.genPedestrianConfigInfo.append(stored);
    }
    for (const Online::Pedestrian::PedestrianTrafficDistributionInfo& record :
         qAsConst(info.pedestrianTrafficDistributionConfigInfo))
        config.pedestrianTrafficDistributionConfigInfo.append(toStored(record));
    // Reached only when each record has been accepted, so the manager never gets half an update.
    manager->updatePedestrianPathStartPointConfigInfo(info.id, config);
    return true;
}

// Reads a decision point's settings, whose distribution records are grouped in lists by key.
// Without a manager or stored settings only the id is filled in.
Online::Pedestrian::PedestrianDecisionPointConfigInfo
ModelNetInterfaceBaseImpl::findPedestrianDecisionPointConfigInfo(long id)
{
    Online::Pedestrian::PedestrianDecisionPointConfigInfo result;
    result.id = int(id);
    PedestriansManager* manager = PedestrianModel::activeManager();
    if (!manager)
        return result;
    // The manager goes over its decision-point settings first, so what is read next reflects that
    // pass.
    manager->verifyDecisionPointConfigInfo();
    PedestrianDecisionPointConfigInfo stored;
    if (!manager->getPedestrianDecisionPointConfigInfo(id, stored))
        return result;
    const auto& lists = stored.pedestrianTrafficDistributionConfigInfo;
    // A key enters the result when its first record is appended, so a key with an empty list is
    // left out of the answer.
    for (auto it = lists.constBegin(); it != lists.constEnd(); ++it)
        for (const PedestrianTrafficDistributionInfo& record : it.value())
            result.pedestrianTrafficDistributionConfigInfo[it.key()].append(toSeconds(record));
    return result;
}

bool ModelNetInterfaceBaseImpl::updatePedestrianDecisionPointConfigInfo(
    Online::Pedestrian::PedestrianDecisionPointConfigInfo info)
{
    if (!gpScene || !listed(gpScene->mlPedestrianDecisionPoint, info.id))
        return false;
    // All lists are tested before the first conversion, because toStored multiplies without a
    // check of its own.
    for (const auto& records : qAsConst(info.pedestrianTrafficDistributionConfigInfo))
        if (!periodsFit(records))
            return false;
    PedestriansManager* manager = PedestrianModel::activeManager();
    if (!manager)
        return true;
    PedestrianDecisionPointConfigInfo config;
    config.id = info.id;
    const auto& lists = info.pedestrianTrafficDistributionConfigInfo;
    // The grouping by key is carried over. As on reading, a key whose list is empty does not
    // arrive in the stored settings.
    for (auto it = lists.constBegin(); it != lists.constEnd(); ++it)
        for (const Online::Pedestrian::PedestrianTrafficDistributionInfo& record : it.value())
            config.pedestrianTrafficDistributionConfigInfo[it.key()].append(toStored(record));
    manager->updatePedestrianDecisionPointConfigInfo(info.id, config);
    return true;
}
