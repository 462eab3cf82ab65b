/*
 * Keeps the road network's graphics items in typed lists and, when there is a view, puts them into
 * a QGraphicsScene that it creates and deletes. Lookups by id search the lists, with a locked
 * cache in front for links and connectors; lookups by point ask the toolkit scene and so find
 * nothing in lists-only mode. mLock guards the locking add methods, mIdCacheLock the two id
 * caches. Changes to customer items asked for on another thread are queued to this object's
 * thread. init() releases the network and resets the counters, and operator= makes one scene name
 * the same items as another.
 */
#include "GraphicsScene.h"

#include "GAccidentZone.h"
#include "IGraphicsRegionItem.h"

#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QPainterPath>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "Connector.h"
#include "ConnectorArea.h"
#include "CustomerGraphicsObject.h"
#include "DBTools.h"
#include "DecisionPoint.h"
#include "DeparturePoint.h"
#include "DetectorItemKinds.h"
#include "GBackgroundMap.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GRoadWorkZone.h"
#include "GRouting.h"
#include "GSignalLamp.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsView.h"
#include "GuideArrow.h"
#include "IVehicle.h"
#include "IdTable.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "LinkType.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "OneOper.h"
#include "VehicleComposition.h"
#include "VehicleType.h"

// Not set in this file; the destructor and init() compare themselves with it to tell whether they
// deal with the global scene.
GraphicsScene* gpScene = nullptr;

// The view decides the mode: without one the delegated constructor builds no toolkit scene, and
// the forwarding methods below then return empty results or do nothing.
GraphicsScene::GraphicsScene(GraphicsView* view, QObject* parent)
    : GraphicsScene(view ? WithToolkitScene : ListsOnly, parent)
{
    mpView = view;
    if (mpView)
        mpView->setScene(mpScene);
}

GraphicsScene::GraphicsScene(DisplayMode mode, QObject* parent) : QObject(parent)
{
    if (mode != WithToolkitScene)
        return;
    // No parent: a script reaching the toolkit scene through its view or an item (PySide2) makes the
    // scene a child of its parent's Python object, made for that call only and dropped after it,
    // which takes the scene's Python object with it. Deleted with this object.
    mpScene = new QGraphicsScene();
    mpBackgroundMap = new GBackgroundMap();
    mpBackgroundMap->setZValue(-100000);
    mpScene->addItem(mpBackgroundMap);
    // At -99990 the group lies just above the picture at -100000, and both stay below items with
    // ordinary stacking values.
    mpItemGroup = new QGraphicsItemGroup();
    mpItemGroup->setZValue(-100000 + 10);
    mpScene->addItem(mpItemGroup);
    // Queued, so the handler runs from the event loop after the toolkit has finished changing the
    // selection, not in the middle of it.
    connect(mpScene, &QGraphicsScene::selectionChanged, this, &GraphicsScene::onSelectionChanged, Qt::QueuedConnection);
}

// The order matters: the global pointer is dropped first, then relations and items are released
// while the toolkit scene still exists, and the toolkit scene goes last. The link types in
// mlLinkType are owned here and deleted with the scene.
GraphicsScene::~GraphicsScene()
{
    if (gpScene == this)
        gpScene = nullptr;
    // A scene deleted without releaseSelf() still frees what it holds (see GraphicsSceneRelease.cpp).
    releaseOperInfo();
    removeRelations();
    releaseItems();
    qDeleteAll(mlLinkType);
    mlLinkType.clear();
    // The background map and the grid group go with the toolkit scene while they are in it.
    if (!mpScene || mpBackgroundMap->scene() != mpScene)
        delete mpBackgroundMap;
    // The test of mpScene comes first so that in lists-only mode the item is not asked for its
    // scene.
    if (!mpScene || mpItemGroup->scene() != mpScene)
        delete mpItemGroup;
    delete mpScene;
}

// --- Adding ---

void GraphicsScene::addItem(QGraphicsItem* item)
{
    // An item whose parent is already in the scene came in with its parent.
    if (mpScene && item && item->scene() != mpScene) {
        // Only an item that really enters the scene gets a number in mhAddOrder; a second call for
        // it changes nothing, so it keeps its first, lower number.
        mpScene->addItem(item);
        mhAddOrder.insert(item, ++mAddCount);
    }
}

// Files the item under its type and does nothing else: it neither puts the item into the toolkit
// scene nor checks for duplicates, so call it once per item. Types without a case, signal lamps
// and vehicles among them, are silently left out.
void GraphicsScene::addItemToList(QGraphicsItem* item)
{
    if (!item)
        return;
    switch (item->type()) {
    case NetItemType::GLinkType:
        mlGLink.append(qgraphicsitem_cast<GLink*>(item));
        break;
    case NetItemType::GLaneType:
        mlGLane.append(qgraphicsitem_cast<GLane*>(item));
        break;
    case NetItemType::GConnectorType:
        mlGConnector.append(qgraphicsitem_cast<GConnector*>(item));
        break;
    case NetItemType::GLaneConnectorType:
        mlGLaneConnector.append(qgraphicsitem_cast<GLaneConnector*>(item));
        break;
    case NetItemType::GRoadWorkZoneType:
    case NetItemType::GAccidentZoneType:
        // Two item types share the CustomerGraphicsObject base, and qgraphicsitem_cast matches one
        // type value only, so the cast goes through QGraphicsObject and qobject_cast.
        if (QGraphicsObject* object = item->toGraphicsObject())
            mlCustomerItem.append(qobject_cast<CustomerGraphicsObject*>(object));
        break;
    case NetItemType::GDecisionType:
        mlGDecisionPoint.append(qgraphicsitem_cast<GDecisionPoint*>(item));
        break;
    case NetItemType::GConnectorAreaType:
        mlGConnectorArea.append(qgraphicsitem_cast<GConnectorArea*>(item));
        break;
    case NetItemType::GDeparturePointType:
        mlGDeparturePoint.append(qgraphicsitem_cast<GDeparturePoint*>(item));
        break;
    case NetItemType::GGuideArrowType:
        mlGGuideArrow.append(qgraphicsitem_cast<GGuideArrow*>(item));
        break;
    case NetItemType::GVehicleDrivInfoCollecterType:
        mlGVehicleDrivInfoCollector.append(qgraphicsitem_cast<GVehicleDrivInfoCollector*>(item));
        break;
    case NetItemType::GVehicleQueueCounterType:
        mlGVehicleQueueCounter.append(qgraphicsitem_cast<GVehicleQueueCounter*>(item));
        break;
    case NetItemType::GVehicleTravelDetectorType:
        mlGVehicleTravelDetector.append(qgraphicsitem_cast<GVehicleTravelDetector*>(item));
        break;
    case NetItemType::GReduceSpeedAreaType:
        mlGReduceSpeedArea.append(qgraphicsitem_cast<GReduceSpeedArea*>(item));
        break;
    case NetItemType::GBusStationType:
        mlGBusStation.append(qgraphicsitem_cast<GBusStation*>(item));
        break;
    case NetItemType::GBusLineType:
        mlGBusLine.append(qgraphicsitem_cast<GBusLine*>(item));
        break;
    default:
        break;
    }
}

// Takes mLock exclusively, and std::shared_mutex is not recursive: a caller that already holds
// mLock must use addItem() instead.
void GraphicsScene::doSafeAddItem(QGraphicsItem* item)
{
    std::unique_lock<std::shared_mutex> lock(mLock);
    addItem(item);
}

// The condition is evaluated under the same lock as the add, so no other holder of mLock can
// change the answer in between. For that reason wanted must not call a method that takes mLock.
void GraphicsScene::doSafeAddItemIf(QGraphicsItem* item, const std::function<bool(QGraphicsItem*)>& wanted)
{
    std::unique_lock<std::shared_mutex> lock(mLock);
    if (wanted(item))
        addItem(item);
}

// The list entry and the scene entry are made under one lock, so a reader holding mLock does not
// see a link that is in one and missing from the other. The link must not be null or already
// listed, since neither is checked.
void GraphicsScene::addGLinkWithLocker(GLink* link)
{
    std::unique_lock<std::shared_mutex> lock(mLock);
    mlGLink.append(link);
    addItem(link);
    link->setVisible(true);
}

void GraphicsScene::addGConnectorWithLocker(GConnector* connector)
{
    std::unique_lock<std::shared_mutex> lock(mLock);
    mlGConnector.append(connector);
    addItem(connector);
    connector->setVisible(true);
}

// --- Customer items ---

void GraphicsScene::changeOnSceneThread(CustomerGraphicsObject* item, Shown shown,
                                        const std::function<void(CustomerGraphicsObject*)>& change)
{
    if (!item)
        return;
    // On the scene's own thread the change is done before the call returns; from any other thread
    // it is only queued, and the caller must not count on its effect yet.
    if (QThread::currentThread() == thread()) {
        change(item); // the item's own visibility change keeps shownForRun
        return;
    }
    const bool showing = shown != Shown::Unchanged;
    // The coming visibility is announced at once on the calling thread, while endShownChange()
    // runs on the scene's thread after the change. The two calls form a pair for each queued
    // change that shows or hides the item.
    if (showing)
        item->beginShownChange(shown == Shown::Visible);
    // The item may be deleted before the event loop reaches the queued call; the guarded pointer
    // is then null and the change is skipped.
    QPointer<CustomerGraphicsObject> guarded(item);
    // The lambda holds its own copy of change, because the caller's function object may be gone by
    // the time it runs. With this object as context, Qt drops the call if the scene is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [guarded, showing, change] {
            if (!guarded)
                return;
            change(guarded);
            if (showing)
                guarded->endShownChange();
        },
        Qt::QueuedConnection);
}

void GraphicsScene::addCustomerItem(CustomerGraphicsObject* item)
{
    if (!item || mlCustomerItem.contains(item))
        return;
    // The list knows the item at once, even when the toolkit scene receives it later through the
    // queue.
    mlCustomerItem.append(item);
    changeOnSceneThread(item, Shown::Unchanged, [this](CustomerGraphicsObject* added) { addItem(added); });
    ISection* road = item->road();
    // One road can carry several items, so the pair is tested and not the road alone; otherwise
    // the same item could be entered twice under its road.
    if (!mhCustomerItemOnRoad.contains(road, item))
        mhCustomerItemOnRoad.insert(road, item);
}

void GraphicsScene::addFutureCustomerItem(CustomerGraphicsObject* item)
{
    if (!item || mlFutureCustomerItem.contains(item))
        return;
    // An item announced for the future is no longer a removed one, so it leaves that list before
    // it joins this one.
    mlRemovedCustomerItem.removeAll(item);
    mlFutureCustomerItem.append(item);
}

void GraphicsScene::addCustomerItemRemoveInSimu(CustomerGraphicsObject* item)
{
    if (!item || mlCustomerItemRemovedInSimu.contains(item))
        return;
    mlCustomerItemRemovedInSimu.append(item);
    // Visibility is part of this change, hence Shown::Visible above; the plain add in
    // addCustomerItem() passes Unchanged and makes no begin and end calls.
    changeOnSceneThread(item, Shown::Visible, [](CustomerGraphicsObject* kept) {
        kept->setVisible(true);
        kept->setSelected(true);
    });
}

// Both type and id must match, since the list mixes several kinds of item and an id alone does not
// tell them apart.
CustomerGraphicsObject* GraphicsScene::findItemByTypeAndId(int type, long id) const
{
    for (CustomerGraphicsObject* item : mlCustomerItem)
        if (item->type() == type && item->identification() == id)
            return item;
    return nullptr;
}

// --- Lookup by id ---

template <typename Item>
Item* GraphicsScene::findThroughCache(QHash<long, Item*>& cache, const QList<Item*>& list, long id)
{
    {
        // A hit is returned without looking at the list again, so an item has to be taken out of
        // the cache before it is deleted. The shared lock lets several threads look up at the same
        // time.
        std::shared_lock<std::shared_mutex> lock(mIdCacheLock);
        if (Item* hit = cache.value(id, nullptr))
            return hit;
    }
    // The scan runs without the cache lock, which does not protect the list: the caller has to
    // make sure that the list is not changed meanwhile. A miss is not remembered, so an unknown id
    // costs a full scan each time.
    for (Item* item : list) {
        if (item->id() == id) {
            // The shared lock was released at the end of its block, as std::shared_mutex cannot
            // upgrade and taking the exclusive lock on top would deadlock. Two threads that miss
            // together both insert what they found for this id.
            std::unique_lock<std::shared_mutex> lock(mIdCacheLock);
            cache.insert(id, item);
            return item;
        }
    }
    return nullptr;
}

GLink* GraphicsScene::findGLinkByLinkID(long id)
{
    return findThroughCache(mhGLink, mlGLink, id);
}

GConnector* GraphicsScene::findGConnectorByConnID(long id)
{
    return findThroughCache(mhGConnector, mlGConnector, id);
}

// Looks in the cache only, so null means not cached yet, not that the link does not exist;
// findGLinkByLinkID() goes on to the list.
GLink* GraphicsScene::cachedGLink(long id) const
{
    std::shared_lock<std::shared_mutex> lock(mIdCacheLock);
    return mhGLink.value(id, nullptr);
}

GConnector* GraphicsScene::cachedGConnector(long id) const
{
    std::shared_lock<std::shared_mutex> lock(mIdCacheLock);
    return mhGConnector.value(id, nullptr);
}

void GraphicsScene::appendGLink(GLink* link)
{
    mIdIndex.appendLink(mlGLink, link);
}

void GraphicsScene::appendGConnector(GConnector* connector)
{
    mIdIndex.appendConnector(mlGConnector, connector);
}

void GraphicsScene::cacheGLink(GLink* link)
{
    if (!link)
        return;
    // An entry already stored under this id is replaced, so the link cached last wins.
    std::unique_lock<std::shared_mutex> lock(mIdCacheLock);
    mhGLink.insert(link->id(), link);
}

void GraphicsScene::cacheGConnector(GConnector* connector)
{
    if (!connector)
        return;
    std::unique_lock<std::shared_mutex> lock(mIdCacheLock);
    mhGConnector.insert(connector->id(), connector);
}

// Takes the id and not the item, so it needs no valid pointer; an id that is not cached is
// ignored.
void GraphicsScene::uncacheGLink(long id)
{
    std::unique_lock<std::shared_mutex> lock(mIdCacheLock);
    mhGLink.remove(id);
}

void GraphicsScene::uncacheGConnector(long id)
{
    std::unique_lock<std::shared_mutex> lock(mIdCacheLock);
    mhGConnector.remove(id);
}

void GraphicsScene::fillIdCaches()
{
    // One exclusive lock covers both tables, so readers see them filled together. Entries are
    // added or replaced, and those already there for other ids stay.
    std::unique_lock<std::shared_mutex> lock(mIdCacheLock);
    for (GLink* link : mlGLink)
        mhGLink.insert(link->id(), link);
    for (GConnector* connector : mlGConnector)
        mhGConnector.insert(connector->id(), connector);
}

int GraphicsScene::cachedGLinkCount() const
{
    std::shared_lock<std::shared_mutex> lock(mIdCacheLock);
    return mhGLink.size();
}

int GraphicsScene::cachedGConnectorCount() const
{
    std::shared_lock<std::shared_mutex> lock(mIdCacheLock);
    return mhGConnector.size();
}

GLane* GraphicsScene::findGLaneByLaneID(long id) const
{
    // Goes through the links' own lanes, not this scene's mlGLane, so a lane is found only while
    // its link is listed and holds it.
    for (GLink* link : mlGLink)
        for (GLane* lane : link->mlGLane)
            if (lane->id() == id)
                return lane;
    return nullptr;
}

GLaneConnector* GraphicsScene::findGLaneConnectorByID(long id) const
{
    for (GLaneConnector* glc : mlGLaneConnector)
        if (glc->id() == id)
            return glc;
    return nullptr;
}

GLaneConnector* GraphicsScene::findGLaneConnectorByID(long fromLaneId, long toLaneId) const
{
    // Searches through the connectors, not mlGLaneConnector. A lane connector that lacks either
    // end lane is passed over before its ids are read.
    for (GConnector* connector : mlGConnector)
        for (GLaneConnector* glc : connector->gLaneConnectors())
            if (glc->fromGLane() && glc->toGLane() && glc->fromGLane()->id() == fromLaneId &&
                glc->toGLane()->id() == toLaneId)
                return glc;
    return nullptr;
}

QList<GLaneConnector*> GraphicsScene::findGLaneConnectorByFromGLaneAndToGLink(GLane* lane, GLink* link) const
{
    QList<GLaneConnector*> found;
    if (!lane || !link || !lane->gLink())
        return found;
    // Only connectors in the lane's own link are searched. Several results are possible, one for
    // each lane of the target link that this lane leads to.
    for (GConnector* connector : lane->gLink()->mlToGConnector)
        for (GLaneConnector* glc : connector->gLaneConnectors())
            if (glc->fromGLane() == lane && glc->toGLane() && glc->toGLane()->gLink() == link)
                found.append(glc);
    return found;
}

GConnector* GraphicsScene::findGConnectorByLinkIds(long fromLinkId, long toLinkId) const
{
    for (GConnector* connector : mlGConnector)
        if (connector->fromGLink() && connector->toGLink() && connector->fromGLink()->id() == fromLinkId &&
            connector->toGLink()->id() == toLinkId)
            return connector;
    return nullptr;
}

GConnector* GraphicsScene::findGConnectorByTwoGLink(GLink* from, GLink* to) const
{
    if (!from || !to)
        return nullptr;
    // The match is by id, not by pointer, so two items that merely carry the same ids as the
    // connector's links will do.
    return findGConnectorByLinkIds(from->id(), to->id());
}

// The static type of the answer is the common base, so the caller casts it according to the type
// it asked for. Only links and connectors use the id cache; the other kinds are searched for on
// each call.
QGraphicsItem* GraphicsScene::findItemById(long id, int type)
{
    switch (type) {
    case NetItemType::GLinkType:
        return findGLinkByLinkID(id);
    case NetItemType::GLaneType:
        return findGLaneByLaneID(id);
    case NetItemType::GConnectorType:
        return findGConnectorByConnID(id);
    case NetItemType::GDecisionType:
        return findGDecisionPointByID(id);
    case NetItemType::GConnectorAreaType:
        return findGConnectorAreaById(id);
    case NetItemType::GDeparturePointType:
        return findGDeparturePointByID(id);
    case NetItemType::GGuideArrowType:
        return findGGuideArrowById(id);
    case NetItemType::GVehicleDrivInfoCollecterType:
        return findGVehicleDrivInfoCollectorByID(id);
    case NetItemType::GVehicleQueueCounterType:
        return findGVehicleQueueCounterByID(id);
    case NetItemType::GRoadWorkZoneType:
        return findGRoadWorkZoneById(id);
    case NetItemType::GAccidentZoneType:
        return findGAccidentZoneById(id);
    case NetItemType::GReduceSpeedAreaType:
        return findGReduceSpeedAreaByID(id);
    case NetItemType::GBusStationType:
        return findGBusStationByID(id);
    case NetItemType::GBusLineType:
        return findGBusLineByID(id);
    default:
        // Lane connectors, lamps and travel-time detectors have no lookup here by design.
        return nullptr;
    }
}

GConnectorArea* GraphicsScene::findGConnectorAreaById(long id) const
{
    for (GConnectorArea* area : mlGConnectorArea)
        if (area->id() == id)
            return area;
    return nullptr;
}

GDecisionPoint* GraphicsScene::findGDecisionPointByID(long id) const
{
    // A point without its record has no id to compare and is skipped; the departure point and
    // guide arrow lookups do the same.
    for (GDecisionPoint* point : mlGDecisionPoint)
        if (point->mpDecisionPoint && point->mpDecisionPoint->deciPointID == id)
            return point;
    return nullptr;
}

GRouting* GraphicsScene::findGRoutingByID(long id) const
{
    for (GRouting* routing : mlGRouting)
        if (routing->mId == id)
            return routing;
    return nullptr;
}

GDeparturePoint* GraphicsScene::findGDeparturePointByID(long id) const
{
    for (GDeparturePoint* point : mlGDeparturePoint)
        if (point->mpDeparturePoint && point->mpDeparturePoint->departurePointID == id)
            return point;
    return nullptr;
}

GGuideArrow* GraphicsScene::findGGuideArrowById(long id) const
{
    for (GGuideArrow* arrow : mlGGuideArrow)
        if (arrow->mpGuideArrow && arrow->mpGuideArrow->guideArrowID == id)
            return arrow;
    return nullptr;
}

// --- Lookup by point ---

QRectF GraphicsScene::toleranceBox(QPointF point)
{
    // The box reaches 0.1 m to each side, so it is 0.2 m wide. If that were 0.5 pixels, the point
    // (10, 20) would give a box from (9.5, 19.5) to (10.5, 20.5).
    const double d = NetUnits::metresToPixels(0.1);
    return QRectF(point.x() - d, point.y() - d, 2 * d, 2 * d);
}

QGraphicsItem* GraphicsScene::viewCurrentItem() const
{
    return mpView ? mpView->mpCurrentItem : nullptr;
}

QGraphicsItem* GraphicsScene::identifyItem(QPointF point, int type) const
{
    const QRectF box = toleranceBox(point);
    const QList<QGraphicsItem*> candidates = items(box);
    QGraphicsItem* answer = nullptr;
    QGraphicsItem* current = viewCurrentItem();
    // Candidates come topmost first, so the first of the wanted type is the answer unless the
    // view's current item is also among them. With lane A above lane B and B current, A is taken
    // first and then replaced by B, which lets the user keep working on a covered item.
    for (QGraphicsItem* item : candidates) {
        if (item->type() != type)
            continue;
        if (!answer || item == current)
            answer = item;
    }
    if (answer || type != NetItemType::GLaneType)
        return answer;
    // A lane under a link drawn on top of its lanes: the first link's lane that meets the box.
    for (QGraphicsItem* item : candidates) {
        // Only the topmost link is tried: the break below ends the search even when none of its
        // lanes meets the box.
        if (item->type() != NetItemType::GLinkType)
            continue;
        const QPolygonF boxPolygon(box);
        for (GLane* lane : qgraphicsitem_cast<GLink*>(item)->mlGLane)
            if (!lane->lanePolygon().intersected(boxPolygon).isEmpty())
                return lane;
        break;
    }
    return nullptr;
}

GLane* GraphicsScene::identifyGLane(QPointF point) const
{
    return qgraphicsitem_cast<GLane*>(identifyItem(point, NetItemType::GLaneType));
}

GGuideArrow* GraphicsScene::identifyGGuideArrow(QPointF point) const
{
    return qgraphicsitem_cast<GGuideArrow*>(identifyItem(point, NetItemType::GGuideArrowType));
}

GLaneConnector* GraphicsScene::identifyGLaneConnector(QPointF point) const
{
    return qgraphicsitem_cast<GLaneConnector*>(identifyItem(point, NetItemType::GLaneConnectorType));
}

GConnector* GraphicsScene::identifyGConnector(QPointF point) const
{
    // Looks at the topmost item at the exact point, without the tolerance box. A lane connector
    // stands for its connector; any other kind of item on top gives null, even with a connector
    // underneath.
    QGraphicsItem* item = itemAt(point, QTransform());
    if (!item)
        return nullptr;
    if (GLaneConnector* glc = qgraphicsitem_cast<GLaneConnector*>(item))
        return glc->gConnector();
    return qgraphicsitem_cast<GConnector*>(item);
}

GLink* GraphicsScene::identifyGLink(QPointF point) const
{
    // The topmost item is traced back to its link first, so clicking a lane, vertex or decision
    // point selects the link it belongs to.
    QGraphicsItem* item = itemAt(point, QTransform());
    if (!item)
        return nullptr;
    GLink* link = nullptr;
    if (GLink* direct = qgraphicsitem_cast<GLink*>(item))
        link = direct;
    else if (GLane* lane = qgraphicsitem_cast<GLane*>(item))
        link = lane->gLink();
    else if (GVertex* vertex = qgraphicsitem_cast<GVertex*>(item))
        link = vertex->link();
    else if (GDecisionPoint* point = qgraphicsitem_cast<GDecisionPoint*>(item))
        link = point->mpGLink;
    if (link)
        return link;
    // Reached when the top item leads to no link; the box then finds a link nearby or under
    // another item. With no item at all at the exact point the method has already returned null.
    // Here point is the parameter again, as the decision point of that name ended with the if
    // chain.
    for (QGraphicsItem* candidate : items(toleranceBox(point)))
        if (candidate->type() == NetItemType::GLinkType)
            return qgraphicsitem_cast<GLink*>(candidate);
    return nullptr;
}

IVehicle* GraphicsScene::identifyGVehicle(QPointF point) const
{
    // The first item of vehicle type decides. dynamic_cast finds the IVehicle part of the object
    // and gives null if there is none.
    for (QGraphicsItem* item : items(toleranceBox(point)))
        if (item->type() == NetItemType::GVehicleType)
            return dynamic_cast<IVehicle*>(item);
    return nullptr;
}

// --- Forwarding ---

QList<QGraphicsItem*> GraphicsScene::items() const
{
    return mpScene ? mpScene->items(Qt::DescendingOrder) : QList<QGraphicsItem*>();
}

QList<QGraphicsItem*> GraphicsScene::items(QPointF point) const
{
    return mpScene ? mpScene->items(point, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform())
                   : QList<QGraphicsItem*>();
}

QList<QGraphicsItem*> GraphicsScene::items(QRectF rect) const
{
    return mpScene ? mpScene->items(rect, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform())
                   : QList<QGraphicsItem*>();
}

QGraphicsItem* GraphicsScene::itemAt(QPointF point, const QTransform& transform) const
{
    return mpScene ? mpScene->itemAt(point, transform) : nullptr;
}

// The item is taken out but not deleted: the toolkit hands ownership back to the caller. An item
// of another scene is left alone.
void GraphicsScene::removeItem(QGraphicsItem* item)
{
    if (mpScene && item && item->scene() == mpScene)
        mpScene->removeItem(item);
}

// The toolkit deletes the items it holds, background map and grid group included while they are in
// it. The typed lists here are not touched, so the caller has to deal with them too.
void GraphicsScene::clear()
{
    if (mpScene)
        mpScene->clear();
}

void GraphicsScene::markBusLineRoads()
{
    // qAsConst keeps the loop from detaching the list, whose data operator= may have left shared
    // with another scene.
    for (GLink* link : qAsConst(mlGLink))
        if (link)
            link->withGBusLine();
    for (GConnector* connector : qAsConst(mlGConnector))
        if (connector)
            connector->withGBusLine();
}

void GraphicsScene::clearSelection()
{
    if (mpScene)
        mpScene->clearSelection();
}

// An empty default rectangle makes the toolkit repaint the whole scene.
void GraphicsScene::update(const QRectF& rect)
{
    if (mpScene)
        mpScene->update(rect);
}

// --- Other ---

QList<long> GraphicsScene::lLinkId() const
{
    QList<long> ids;
    for (GLink* link : mlGLink)
        ids.append(link->id());
    return ids;
}

QList<long> GraphicsScene::lConnectorId() const
{
    QList<long> ids;
    for (GConnector* connector : mlGConnector)
        ids.append(connector->id());
    return ids;
}

double GraphicsScene::calcRoadNetArea() const
{
    // Gathers points from all regions and links into one polygon that is used only for its
    // bounding box, so their order and the lines between them do not matter. Region outlines are
    // local to their item and are mapped to the scene first. Link centre lines count without the
    // road's width.
    QPolygonF polygon;
    for (IGraphicsRegionItem* region : getAllPedestrianRegions())
        if (region && region->graphicsItem())
            polygon += region->graphicsItem()->mapToScene(region->getPolygon());
    for (GLink* link : mlGLink)
        for (const QPointF& p : link->mlCenterPoint)
            polygon.append(p);
    if (polygon.isEmpty())
        return 0;
    QPainterPath path;
    path.addPolygon(polygon);
    const QRectF bounds = path.boundingRect();
    const double scale = NetUnits::scale();
    // The scale is applied once per side: a box of 200 x 100 pixels at scale 0.5 gives 100 * 200 *
    // 0.5 * 0.5 = 5000.
    return bounds.height() * bounds.width() * scale * scale;
}

// Relations go before the items they refer to, and the items are released before the tables of the
// network are emptied. Keep this order when adding a step.
void GraphicsScene::init()
{
    releaseOperInfo();
    removeRelations();
    removeItems();
    clearToolkitScene();
    releaseItems();
    mNet.removeNet();
    // gNet takes the empty tables below: the records it names are parked first, or they would be
    // lost. Once the items of the global scene are gone nothing uses the parked records any more.
    gNet.removeNet();
    // Another scene being reset must not free the parked records, as items of the global scene may
    // still use them.
    if (gpScene == this)
        Net::releaseNet();
    GConnectorArea::generId = 0;
    IdTable(gDB).setImporting(false).recorded();
    OneOper::generId = 0;
    // mNet was emptied above, so this leaves the global tables empty as well.
    gNet = mNet;
    ghVehicleComposition.clear();
    ghVehicleType.clear();
}

// Copies pointers, not items: afterwards both scenes name the same objects, so only one of them
// may release them. The toolkit scene, the view, mNet, the id caches and mhCustomerItemOnRoad keep
// their own state.
GraphicsScene& GraphicsScene::operator=(const GraphicsScene& other)
{
    if (this == &other)
        return *this;
    // Assigning a Qt container shares its data until one side changes it. Lists that already hold
    // the same pointers are skipped and keep the storage they have.
    auto share = [](auto& mine, const auto& theirs) {
        if (mine != theirs)
            mine = theirs;
    };
    share(mlGLink, other.mlGLink);
    share(mlGLane, other.mlGLane);
    share(mlGGuideArrow, other.mlGGuideArrow);
    share(mlGConnector, other.mlGConnector);
    share(mlGConnectorArea, other.mlGConnectorArea);
    share(mlGLaneConnector, other.mlGLaneConnector);
    share(mlGDecisionPoint, other.mlGDecisionPoint);
    share(mlGRouting, other.mlGRouting);
    share(mlGDeparturePoint, other.mlGDeparturePoint);
    share(mlGSignalLamp, other.mlGSignalLamp);
    // The detector lists are not named here; each kind in the table shares its own.
    for (const DetectorItemKind* kind : detectorItemKinds())
        kind->share(*this, other);
    share(mlGReduceSpeedArea, other.mlGReduceSpeedArea);
    share(mlGBusStation, other.mlGBusStation);
    share(mlGBusLine, other.mlGBusLine);
    share(mlCustomerItem, other.mlCustomerItem);
    share(mlFutureCustomerItem, other.mlFutureCustomerItem);
    share(mlCustomerItemRemovedInSimu, other.mlCustomerItemRemovedInSimu);
    return *this;
}
