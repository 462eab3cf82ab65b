// The part of the run's image that holds the scene's lists of what the run's passes go through
// besides roads, lamps, areas, decision points, bus lines and vehicle detectors (taken with them
// in RunImage.cpp and RunImageStanding.cpp), the comparison that tells the manager thread between
// batches that the scene's differ, and the kernel's reads of the network (RunImageItems.h).
#include "RunImageItems.h"

#include <QMultiHash>
#include <memory>

#include "GLane.h"
#include "GraphicsScene.h"
#include "RunImage.h"

namespace runimage {

namespace {
// A copy that shares nothing with the scene's list (see unshared in RunImage.cpp).
template <typename T> QList<T> itemsCopy(const QList<T>& list)
{
    // Building from iterators fills a buffer of its own, where a plain copy of a QList would share
    // the scene's buffer until one side is changed. Only the pointers are copied; the items stay
    // the scene's.
    return QList<T>(list.cbegin(), list.cend());
}

// The image's list during a run, the scene's outside one, an empty one without a scene: a list
// the image holds among its own, or one of its Items.
template <typename T> const QList<T*>& runList(const QList<T*>& (Image::*held)() const, QList<T*> GraphicsScene::*own)
{
    // The image comes first whenever there is one, even if its list is empty: an empty list in the
    // image is an answer and does not lead on to the scene.
    if (const Image* image = current())
        return (image->*held)();
    // The function returns a reference, so the empty list has to outlive the call; being static,
    // one is kept for each item type.
    static const QList<T*> none;
    return gpScene ? gpScene->*own : none;
}

// Same choice for a list that is a plain field of Items. The compiler picks between the two
// overloads by the first argument: a member function goes to the one above, a data member comes
// here.
template <typename T> const QList<T*>& runList(QList<T*> Image::Items::*held, QList<T*> GraphicsScene::*own)
{
    if (const Image* image = current())
        return image->items().*held;
    static const QList<T*> none;
    return gpScene ? gpScene->*own : none;
}
} // namespace

// The scene must not be null here, as it is read unchecked. A list added here needs its comparison
// in itemsAreOutOf as well, or a change to it between batches would go unnoticed by that check.
void Image::takeItems(GraphicsScene* scene)
{
    mItems.departurePoints = itemsCopy(scene->mlGDeparturePoint);
    mItems.routings = itemsCopy(scene->mlGRouting);
    mItems.signalControllers = itemsCopy(scene->mlTrafficLight);
    mItems.crossWalkLights = itemsCopy(scene->mlCrossWalkTrafficLight);
    mItems.dataCollectors = itemsCopy(scene->mlGVehicleDrivInfoCollector);
    mItems.queueCounters = itemsCopy(scene->mlGVehicleQueueCounter);
    mItems.travelDetectors = itemsCopy(scene->mlGVehicleTravelDetector);
}

// QList compares size, then the pointers position by position. Taken as [a, b], a scene list of
// [b, a] or [a, c] counts as different, while an item whose own values changed behind the same
// pointer does not.
bool Image::itemsAreOutOf(GraphicsScene* scene) const
{
    return scene->mlGDeparturePoint != mItems.departurePoints || scene->mlGRouting != mItems.routings ||
           scene->mlTrafficLight != mItems.signalControllers ||
           scene->mlCrossWalkTrafficLight != mItems.crossWalkLights ||
           scene->mlGVehicleDrivInfoCollector != mItems.dataCollectors ||
           scene->mlGVehicleQueueCounter != mItems.queueCounters ||
           scene->mlGVehicleTravelDetector != mItems.travelDetectors;
}

bool hasNetwork()
{
    // Tells only that a scene exists; one without a single link still answers true.
    return gpScene != nullptr;
}

void build()
{
    // The argument selects the overload of RunImage.h that takes a scene, so this is no recursion.
    build(gpScene);
}

bool refresh()
{
    return refresh(gpScene);
}

const QList<GLink*>& links()
{
    // The item type is deduced from both arguments, so pairing lists of different item types does
    // not compile.
    return runList(&Image::links, &GraphicsScene::mlGLink);
}

const QList<GConnector*>& connectors()
{
    return runList(&Image::connectors, &GraphicsScene::mlGConnector);
}

const QList<GDeparturePoint*>& departurePoints()
{
    return runList(&Image::Items::departurePoints, &GraphicsScene::mlGDeparturePoint);
}

const QList<GDecisionPoint*>& decisionPoints()
{
    return runList(&Image::decisionPoints, &GraphicsScene::mlGDecisionPoint);
}

const QList<GRouting*>& routings()
{
    return runList(&Image::Items::routings, &GraphicsScene::mlGRouting);
}

const QList<GReduceSpeedArea*>& reduceSpeedAreas()
{
    return runList(&Image::reduceSpeedAreas, &GraphicsScene::mlGReduceSpeedArea);
}

const QList<GBusLine*>& busLines()
{
    return runList(&Image::busLines, &GraphicsScene::mlGBusLine);
}

const QList<GSignalLamp*>& signalLamps()
{
    return runList(&Image::signalLamps, &GraphicsScene::mlGSignalLamp);
}

const QList<SignalController*>& signalControllers()
{
    return runList(&Image::Items::signalControllers, &GraphicsScene::mlTrafficLight);
}

const QList<TGraphicsTrafficLightItem*>& crossWalkLights()
{
    return runList(&Image::Items::crossWalkLights, &GraphicsScene::mlCrossWalkTrafficLight);
}

const QList<GVehicleDrivInfoCollector*>& dataCollectors()
{
    return runList(&Image::Items::dataCollectors, &GraphicsScene::mlGVehicleDrivInfoCollector);
}

const QList<GVehicleQueueCounter*>& queueCounters()
{
    return runList(&Image::Items::queueCounters, &GraphicsScene::mlGVehicleQueueCounter);
}

const QList<GVehicleTravelDetector*>& travelDetectors()
{
    return runList(&Image::Items::travelDetectors, &GraphicsScene::mlGVehicleTravelDetector);
}

const QList<GVehicleDetector*>& vehicleDetectorItems()
{
    return runList(&Image::vehicleDetectorItems, &GraphicsScene::mlGVehicleDetector);
}

GRouting* routingById(long id)
{
    // Asked of the scene during a run too, so the routing found may not yet be in routings(),
    // which lists what the image took. The other look-ups by id below work the same way.
    return gpScene ? gpScene->findGRoutingByID(id) : nullptr;
}

GDeparturePoint* departurePointById(long id)
{
    return gpScene ? gpScene->findGDeparturePointByID(id) : nullptr;
}

GDecisionPoint* decisionPointById(long id)
{
    return gpScene ? gpScene->findGDecisionPointByID(id) : nullptr;
}

GLink* linkById(long id)
{
    return gpScene ? gpScene->findGLinkByLinkID(id) : nullptr;
}

GConnector* connectorById(long id)
{
    return gpScene ? gpScene->findGConnectorByConnID(id) : nullptr;
}

GConnector* connectorByLinkIds(long fromLinkId, long toLinkId)
{
    return gpScene ? gpScene->findGConnectorByLinkIds(fromLinkId, toLinkId) : nullptr;
}

GLane* laneById(long id)
{
    return gpScene ? gpScene->findGLaneByLaneID(id) : nullptr;
}

GConnectorArea* connectorAreaById(long id)
{
    return gpScene ? gpScene->findGConnectorAreaById(id) : nullptr;
}

GVehicleQueueCounter* queueCounterById(long id)
{
    return gpScene ? gpScene->findGVehicleQueueCounterByID(id) : nullptr;
}

SignalPlan* signalPlanById(int id)
{
    return gpScene ? gpScene->findSignalPlanById(id) : nullptr;
}

const QList<CrossPointInfo*>* crossPointsOf(GLaneConnector* laneConnector)
{
    // Without a scene the answer is a null pointer, not an empty list as with the list reads
    // above, so callers test it before going through it.
    return gpScene ? gpScene->lCrossPointInfo(laneConnector) : nullptr;
}

const QVector<GSignalLamp*>& lampsOn(ILaneObject* object, QVector<GSignalLamp*>& asked)
{
    // When the image answers, `asked` keeps whatever it held before, so callers must read the
    // returned reference and not their own vector.
    if (const QVector<GSignalLamp*>* held = lampsOn(object))
        return *held;
    // The answer now refers to the caller's vector: it has to live as long as the answer is used,
    // and passing it to a second call overwrites the first answer.
    asked = gpScene ? gpScene->lGSignalLampOnLaneObject(object).toVector() : QVector<GSignalLamp*>();
    return asked;
}

const QVector<GReduceSpeedArea*>& reduceSpeedAreasOn(ILaneObject* object, QVector<GReduceSpeedArea*>& asked)
{
    if (const QVector<GReduceSpeedArea*>* held = reduceSpeedAreasOn(object))
        return *held;
    asked = gpScene ? gpScene->lGReduceSpeedAreaOnLaneObject(object).toVector() : QVector<GReduceSpeedArea*>();
    return asked;
}

const QVector<GLaneConnector*>& mergingOnto(GLane* lane, QVector<GLaneConnector*>& asked)
{
    if (const QVector<GLaneConnector*>* held = mergingOnto(lane))
        return *held;
    // Emptied first because a null lane, no scene or a null list from the scene leaves the vector
    // unassigned below, and an earlier call's connectors would be returned.
    asked.clear();
    if (gpScene && lane) {
        // The list is owned here and deleted at the end of the block, after its pointers were
        // copied into `asked`.
        const std::unique_ptr<QList<GLaneConnector*>> fromScene(gpScene->lGLaneConnectorMerging(lane->id()));
        if (fromScene)
            asked = fromScene->toVector();
    }
    return asked;
}

const QVector<CustomerGraphicsObject*>& eventObjectsOn(ISection* section, QVector<CustomerGraphicsObject*>& asked)
{
    // An image without any event objects answers with an empty list, not null, so the scene's hash
    // is not searched then.
    if (const QVector<CustomerGraphicsObject*>* held = eventObjectsOn(section))
        return *held;
    // QMultiHash gives the values of a key most recently inserted first, the order in which
    // takeStanding stores them per road, so both ways list the objects alike.
    asked = gpScene ? gpScene->mhCustomerItemOnRoad.values(section).toVector() : QVector<CustomerGraphicsObject*>();
    return asked;
}

} // namespace runimage
