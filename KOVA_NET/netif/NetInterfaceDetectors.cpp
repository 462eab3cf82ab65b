// Data collectors, queue counters and travel-time detectors through the network interface. A
// detector made during a run starts with empty per-run tables; the detector threads take it up at
// their next walk over the scene's lists, so creation keeps working during a run.
#include "NetInterfaceBaseImpl.h"

#include <functional>

#include <spdlog/spdlog.h>

#include "FacilityPlaceBounds.h"
#include "GConnector.h"
#include "GLink.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterfaceRefusal.h"
#include "NetUnits.h"
#include "NetWords.h"
#include "ScriptValueBounds.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"

namespace {

using IdSource = std::function<long()>;

// Whether the network interface's method takes dist (argument number argument, counted from 0)
// that the detector's road refuses for the reason refused; a refused one goes to the log and the
// call makes or changes nothing.
bool takesAlong(const char* method, int argument, const QString& refused, double dist)
{
    // An empty reason is how the bounds check says that the distance is accepted.
    if (refused.isEmpty())
        return true;
    spdlog::warn("{}", ScriptValueBounds::refusalLine(QLatin1String(method), argument, refused, dist).toStdString());
    return false;
}

// Whether a detector made on road at dist lies on it.
template <typename Road> bool liesAlong(const char* method, int argument, Road* road, double dist, UnitOfMeasure unit)
{
    // The distance is checked and logged in the caller's unit, so this has to run before the
    // distance is converted.
    return takesAlong(method, argument, FacilityPlaceBounds::alongLane(road, dist, unit), dist);
}

// The update of a collector or queue counter item: taken into its record when the detector then
// lies on a road (moved onto the lane or lane connector the record names), else refused by the
// method's log line and nothing changes.
template <typename Item, typename Update> Item* takeUpdate(const char* method, Item* item, const Update& update)
{
    // Also covers a null item, which the update methods pass when there is no scene or no detector
    // with that id.
    if (!item || !item->record())
        return nullptr;
    // The whole update is judged before the record is touched. The argument number is 0 because
    // the update methods take the record as their only argument.
    const FacilityPlaceBounds::UpdateRefusal refused = FacilityPlaceBounds::detectorUpdate(update);
    if (!takesAlong(method, 0, refused.why, refused.value))
        return nullptr;
    item->record()->update(update);
    // The place is compared after the record has been updated, so the item moves only when the
    // record now names another place than the one it stands on.
    if (item->isElsewhere(Item::placeOf(*item->record())))
        item->moveToRecordPlace();
    item->adjust();
    return item;
}

// Where a lane-point detector stands: road id, lane numbers (from 1), z of its road item.
struct DetectorPlace
{
    long roadId = 0;
    int laneNumber = -1;
    // Stays -1 for a place on a lane; only a lane connector has a second lane number.
    int toLaneNumber = -1;
    QPointF point;
    double z = 0;
    // Set last by the two functions below. A place that is returned early stays invalid, and the
    // makers then create nothing.
    bool valid = false;
};

// Expects dist already converted, since the point is asked for in the Default unit. A null lane,
// or one without a link, gives an invalid place.
DetectorPlace placeOnLane(ILane* lane, double dist)
{
    DetectorPlace place;
    ILink* link = lane ? lane->link() : nullptr;
    if (!link)
        return place;
    place.roadId = link->id();
    // Lane numbers of the interface count from 0 and those of the record from 1, so the first lane
    // is stored as 1.
    place.laneNumber = lane->number() + 1;
    place.toLaneNumber = -1;
    lane->getPointByDist(dist, place.point, Default);
    if (GLink* item = GLink::iToGLink(link))
        place.z = item->zValue();
    place.valid = true;
    return place;
}

// The counterpart for a lane connector: the road is its connector, and both the lane it leaves and
// the lane it enters must exist, because both numbers go into the record.
DetectorPlace placeOnLaneConnector(ILaneConnector* lc, double dist)
{
    DetectorPlace place;
    IConnector* connector = lc ? lc->connector() : nullptr;
    if (!connector || !lc->fromLane() || !lc->toLane())
        return place;
    place.roadId = connector->id();
    place.laneNumber = lc->fromLane()->number() + 1;
    place.toLaneNumber = lc->toLane()->number() + 1;
    lc->getPointByDist(dist, place.point, Default);
    if (GConnector* item = GConnector::iToGConnector(connector))
        place.z = item->zValue();
    place.valid = true;
    return place;
}

// Serves the records of collectors and queue counters alike, as they share these field names. The
// id field is named differently in each, so the makers set it themselves.
template <typename Record> void fillRecord(Record* record, long id, const DetectorPlace& place, double dist)
{
    record->name = QString::number(id);
    record->roadID = place.roadId;
    record->laneNumber = place.laneNumber;
    record->toLaneNumber = place.toLaneNumber;
    record->distance = dist;
    record->x = place.point.x();
    record->y = place.point.y();
}

// Common last step for a new collector or queue counter: it enters the given list and the scene.
// gpScene is used unchecked, so the caller must have tested it.
template <typename Item> Item* enterDetector(Item* item, QList<Item*>& list, double z)
{
    item->setVisible(true);
    item->setFlag(QGraphicsItem::ItemIsMovable, true);
    list.append(item);
    gpScene->addItem(item);
    // Slightly above its road, so the detector is not hidden by it: on a road at z 5 it lies at
    // 5.01.
    item->setZValue(z + 0.01);
    item->adjust();
    return item;
}

// The id comes as a function and not as a number, so it is drawn only once the place is known to
// be valid and there is a scene. A refused place therefore uses no id and raises no id message.
IVehicleDrivInfoCollector* makeCollector(const DetectorPlace& place, double dist, const IdSource& takeId)
{
    if (!place.valid || !gpScene)
        return nullptr;
    const long id = takeId();
    if (id <= 0)
        return nullptr;
    auto* record = new VehicleDrivInfoCollector();
    record->collecterID = id;
    fillRecord(record, id, place, dist);
    return enterDetector(new GVehicleDrivInfoCollector(record), gpScene->mlGVehicleDrivInfoCollector, place.z);
}

// Same order as for a collector: place and scene first, then the id, and only then the record and
// its item.
IVehicleQueueCounter* makeQueueCounter(const DetectorPlace& place, double dist, const IdSource& takeId)
{
    if (!place.valid || !gpScene)
        return nullptr;
    const long id = takeId();
    if (id <= 0)
        return nullptr;
    auto* record = new VehicleQueueCounter();
    record->queueCounterID = id;
    fillRecord(record, id, place, dist);
    return enterDetector(new GVehicleQueueCounter(record), gpScene->mlGVehicleQueueCounter, place.z);
}

// One end of a travel-time detector: a whole link (midpoint of its outer lanes) or a lane connector.
struct TravelEnd
{
    // The callers set one of link and laneConnector and leave the other null; should both be set,
    // fillTravelEnd takes the link.
    ILink* link = nullptr;
    ILaneConnector* laneConnector = nullptr;
    // In the caller's unit as first filled in; makeTravelDetector converts its own copies before
    // fillTravelEnd reads them.
    double dist = 0;
};

// Writes one end into the record's fields through the references, so the same code serves the
// start and the end fields. x and y are left as they were when no point can be found at the
// distance.
void fillTravelEnd(const TravelEnd& end, long& roadId, int& laneNumber, int& toLaneNumber, double& dist, double& x,
                   double& y)
{
    dist = end.dist;
    QPointF point;
    if (end.link) {
        roadId = end.link->id();
        // -1 for both lane numbers marks an end that covers the whole link.
        laneNumber = -1;
        toLaneNumber = -1;
        const QList<ILane*> lanes = end.link->lanes();
        QPointF first, last;
        if (!lanes.isEmpty() && lanes.first()->getPointByDist(end.dist, first, Default) &&
            lanes.last()->getPointByDist(end.dist, last, Default)) {
            // The middle between the points on the first and the last lane: outer points at y 10
            // and y 17 give 13.5. With a single lane both points coincide and the result lies on
            // that lane.
            x = (first.x() + last.x()) / 2;
            y = (first.y() + last.y()) / 2;
        }
    } else if (end.laneConnector && end.laneConnector->connector()) {
        roadId = end.laneConnector->connector()->id();
        laneNumber = end.laneConnector->fromLane() ? end.laneConnector->fromLane()->number() + 1 : -1;
        toLaneNumber = end.laneConnector->toLane() ? end.laneConnector->toLane()->number() + 1 : -1;
        if (end.laneConnector->getPointByDist(end.dist, point, Default)) {
            x = point.x();
            y = point.y();
        }
    }
}

// Makes a start item and an end item over one shared record and returns them in that order. An
// empty list means that an end was missing, there was no scene, no id could be had, or an item
// found no section to stand on.
QList<IVehicleTravelDetector*> makeTravelDetector(const TravelEnd& from, const TravelEnd& to, UnitOfMeasure unit,
                                                  const IdSource& takeId)
{
    QList<IVehicleTravelDetector*> result;
    if ((!from.link && !from.laneConnector) || (!to.link && !to.laneConnector) || !gpScene)
        return result;
    const long id = takeId();
    if (id <= 0)
        return result;
    // Copies are converted, because the ends passed in are const and still hold the caller's unit.
    TravelEnd start = from, end = to;
    start.dist = NetUnits::fromUnit(from.dist, unit);
    end.dist = NetUnits::fromUnit(to.dist, unit);
    auto* record = new VehicleTravelDetector();
    record->detectorId = id;
    record->name = QString::number(id);
    fillTravelEnd(start, record->startRoadId, record->start_laneNumber, record->start_toLaneNumber, record->startDist,
                  record->startX, record->startY);
    fillTravelEnd(end, record->teminalRoadId, record->teminal_laneNumber, record->teminal_toLaneNumber,
                  record->teminalDist, record->teminalX, record->teminalY);
    // Both items share the record: destroying both frees it, so a pair that is not added leaves nothing.
    auto* startItem = new GVehicleTravelDetector(record, true);
    auto* endItem = new GVehicleTravelDetector(record, false);
    // Checked before either item is entered in the scene or its list, so deleting the two is
    // enough to undo the call.
    if (!startItem->section() || !endItem->section()) {
        delete startItem;
        delete endItem;
        return result;
    }
    for (GVehicleTravelDetector* item : {startItem, endItem}) {
        gpScene->addItem(item);
        gpScene->mlGVehicleTravelDetector.append(item);
        item->setFlag(QGraphicsItem::ItemIsMovable, true);
        item->adjust();
    }
    // Pairs the two halves only once both are known to be kept and stand in the scene.
    GVehicleTravelDetector::pair(startItem, endItem);
    result << startItem << endItem;
    return result;
}

} // namespace

// Draws the next id for the named table, or reports the failure with the given word and returns
// -1. The callers' lambdas capture nothing and still call it, so it has to remain static.
long NetInterfaceBaseImpl::detectorId(const QString& table, int word, bool criticalBox)
{
    const long id = nextId(table);
    if (id > 0)
        return id;
    const QString& title = gNetWords[NetWord::NetInterfaceErrorTitle];
    // The critical box is shown only when there is a view; without one this path reports nothing
    // beyond the -1. The other path leaves the reporting to tellIdFailure.
    if (criticalBox && gpView)
        KovaDialogService::instance()->critical(nullptr, title, gNetWords[word], QMessageBox::Yes);
    else if (!criticalBox)
        tellIdFailure(title, gNetWords[word]);
    return -1;
}

QList<IVehicleDrivInfoCollector*> NetInterfaceBaseImpl::vehiInfoCollectors()
{
    // A new list of the same items: changing the list does not alter the scene's, but the pointers
    // still refer to the scene's detectors.
    QList<IVehicleDrivInfoCollector*> result;
    if (gpScene)
        for (GVehicleDrivInfoCollector* item : gpScene->mlGVehicleDrivInfoCollector)
            result.append(item);
    return result;
}

IVehicleDrivInfoCollector* NetInterfaceBaseImpl::findVehiInfoCollector(long id)
{
    // Searches the list built by vehiInfoCollectors, so without a scene it is empty and the answer
    // is null.
    for (IVehicleDrivInfoCollector* item : vehiInfoCollectors())
        if (item->id() == id)
            return item;
    return nullptr;
}

QList<IVehicleQueueCounter*> NetInterfaceBaseImpl::vehiQueueCounters()
{
    QList<IVehicleQueueCounter*> result;
    if (gpScene)
        for (GVehicleQueueCounter* item : gpScene->mlGVehicleQueueCounter)
            result.append(item);
    return result;
}

IVehicleQueueCounter* NetInterfaceBaseImpl::findVehiQueueCounter(long id)
{
    for (IVehicleQueueCounter* item : vehiQueueCounters())
        if (item->id() == id)
            return item;
    return nullptr;
}

// The scene lists both halves of a detector, and only the start halves are returned. Two detectors
// make four items in the scene and two in this result.
QList<IVehicleTravelDetector*> NetInterfaceBaseImpl::vehiTravelDetectors()
{
    QList<IVehicleTravelDetector*> result;
    if (gpScene)
        for (GVehicleTravelDetector* item : gpScene->mlGVehicleTravelDetector)
            if (item->isStartDetector())
                result.append(item);
    return result;
}

IVehicleTravelDetector* NetInterfaceBaseImpl::findVehiTravelDetector(long id)
{
    // Finds start items only, as the list it searches holds no others. To change both ends a
    // caller has to go on from the start item.
    for (IVehicleTravelDetector* item : vehiTravelDetectors())
        if (item->id() == id)
            return item;
    return nullptr;
}

IVehicleDrivInfoCollector* NetInterfaceBaseImpl::createVehiCollectorOnLink(ILane* pLane, double dist,
                                                                           UnitOfMeasure unit)
{
    // The 1 is the position of dist among the arguments, counted from 0, for the log line. The
    // check takes the unit itself, which is why the conversion follows it.
    if (!liesAlong("NetInterface.createVehiCollectorOnLink", 1, pLane, dist, unit))
        return nullptr;
    dist = NetUnits::fromUnit(dist, unit);
    return makeCollector(placeOnLane(pLane, dist), dist, [] {
        return detectorId(QStringLiteral("VehicleDrivInfoCollecter"), NetWord::CollectorIdError, false);
    });
}

IVehicleDrivInfoCollector* NetInterfaceBaseImpl::createVehiCollectorOnConnector(ILaneConnector* pLaneConnector,
                                                                                double dist, UnitOfMeasure unit)
{
    if (!liesAlong("NetInterface.createVehiCollectorOnConnector", 1, pLaneConnector, dist, unit))
        return nullptr;
    dist = NetUnits::fromUnit(dist, unit);
    // The converted distance is used twice: to find the point on the lane connector and as the
    // distance kept in the record.
    return makeCollector(placeOnLaneConnector(pLaneConnector, dist), dist, [] {
        return detectorId(QStringLiteral("VehicleDrivInfoCollecter"), NetWord::CollectorIdError, false);
    });
}

IVehicleQueueCounter* NetInterfaceBaseImpl::createVehiQueueCounterOnLink(ILane* pLane, double dist, UnitOfMeasure unit)
{
    if (!liesAlong("NetInterface.createVehiQueueCounterOnLink", 1, pLane, dist, unit))
        return nullptr;
    dist = NetUnits::fromUnit(dist, unit);
    // The place is worked out before makeQueueCounter is entered, while the lambda that draws the
    // id is only handed over and may never run.
    return makeQueueCounter(placeOnLane(pLane, dist), dist, [] {
        return detectorId(QStringLiteral("VehicleQueueCounter"), NetWord::QueueCounterIdError, false);
    });
}

IVehicleQueueCounter* NetInterfaceBaseImpl::createVehiQueueCounterOnConnector(ILaneConnector* pLaneConnector,
                                                                              double dist, UnitOfMeasure unit)
{
    if (!liesAlong("NetInterface.createVehiQueueCounterOnConnector", 1, pLaneConnector, dist, unit))
        return nullptr;
    dist = NetUnits::fromUnit(dist, unit);
    return makeQueueCounter(placeOnLaneConnector(pLaneConnector, dist), dist, [] {
        // Asks for the critical box with a message of its own; the other creators here pass false
        // and report through tellIdFailure.
        return detectorId(QStringLiteral("VehicleQueueCounter"), NetWord::QueueCounterOnConnectorIdError, true);
    });
}

IVehicleDrivInfoCollector* NetInterfaceBaseImpl::updateVehiCollector(_VehicleDrivInfoCollector collector)
{
    // The detector is found by the id inside the given record, so an update cannot be used to give
    // a detector another id. Without a scene a null item is passed and the result is null.
    return takeUpdate("NetInterface.updateVehiCollector",
                      gpScene ? gpScene->findGVehicleDrivInfoCollectorByID(collector.collecterID) : nullptr, collector);
}

IVehicleQueueCounter* NetInterfaceBaseImpl::updateVehiQueueCounter(_VehicleQueueCounter queueCounter)
{
    // Follows the same path as a collector's update; an id that the scene does not know ends in
    // null with nothing changed.
    return takeUpdate("NetInterface.updateVehiQueueCounter",
                      gpScene ? gpScene->findGVehicleQueueCounterByID(queueCounter.queueCounterID) : nullptr,
                      queueCounter);
}

bool NetInterfaceBaseImpl::removeVehiCollector(IVehicleDrivInfoCollector* pCollector)
{
    GVehicleDrivInfoCollector* item = GVehicleDrivInfoCollector::iToGVehicleDrivInfoCollector(pCollector);
    // Only a collector in the scene's list is removed, so a second call with one that has already
    // left the list returns false.
    if (!item || !gpScene || !gpScene->mlGVehicleDrivInfoCollector.contains(item))
        return false;
    gpScene->removeGCollector(item, nullptr, false);
    return true;
}

QList<IVehicleTravelDetector*> NetInterfaceBaseImpl::createVehicleTravelDetector_link2link(ILink* pStartLink,
                                                                                           ILink* pEndLink,
                                                                                           double dist1, double dist2,
                                                                                           UnitOfMeasure unit)
{
    // The start is checked first, and a refusal there skips the check of the end, so one call logs
    // at most one refused distance. 2 and 3 are the positions of dist1 and dist2.
    if (!liesAlong("NetInterface.createVehicleTravelDetector_link2link", 2, pStartLink, dist1, unit) ||
        !liesAlong("NetInterface.createVehicleTravelDetector_link2link", 3, pEndLink, dist2, unit))
        return {};
    // The distances go on in the caller's unit, unlike those of collectors and queue counters;
    // makeTravelDetector converts them, and doing it here as well would scale them twice.
    return makeTravelDetector({pStartLink, nullptr, dist1}, {pEndLink, nullptr, dist2}, unit, [] {
        return detectorId(QStringLiteral("VehicleTravelDetector"), NetWord::TravelDetectorIdError, false);
    });
}

QList<IVehicleTravelDetector*>
NetInterfaceBaseImpl::createVehicleTravelDetector_link2conn(ILink* pStartLink, ILaneConnector* pEndLaneConnector,
                                                            double dist1, double dist2, UnitOfMeasure unit)
{
    if (!liesAlong("NetInterface.createVehicleTravelDetector_link2conn", 2, pStartLink, dist1, unit) ||
        !liesAlong("NetInterface.createVehicleTravelDetector_link2conn", 3, pEndLaneConnector, dist2, unit))
        return {};
    // The braces fill link, lane connector and distance in that order, so the null in each end
    // marks the kind that is not used.
    return makeTravelDetector({pStartLink, nullptr, dist1}, {nullptr, pEndLaneConnector, dist2}, unit, [] {
        return detectorId(QStringLiteral("VehicleTravelDetector"), NetWord::TravelDetectorIdError, false);
    });
}

QList<IVehicleTravelDetector*>
NetInterfaceBaseImpl::createVehicleTravelDetector_conn2link(ILaneConnector* pStartLaneConnector, ILink* pEndLink,
                                                            double dist1, double dist2, UnitOfMeasure unit)
{
    if (!liesAlong("NetInterface.createVehicleTravelDetector_conn2link", 2, pStartLaneConnector, dist1, unit) ||
        !liesAlong("NetInterface.createVehicleTravelDetector_conn2link", 3, pEndLink, dist2, unit))
        return {};
    // The first end is always the start of the measured way; swapping the two would put the link's
    // values into the start fields of the record.
    return makeTravelDetector({nullptr, pStartLaneConnector, dist1}, {pEndLink, nullptr, dist2}, unit, [] {
        return detectorId(QStringLiteral("VehicleTravelDetector"), NetWord::TravelDetectorIdError, false);
    });
}

QList<IVehicleTravelDetector*>
NetInterfaceBaseImpl::createVehicleTravelDetector_conn2conn(ILaneConnector* pStartLaneConnector,
                                                            ILaneConnector* pEndLaneConnector, double dist1,
                                                            double dist2, UnitOfMeasure unit)
{
    if (!liesAlong("NetInterface.createVehicleTravelDetector_conn2conn", 2, pStartLaneConnector, dist1, unit) ||
        !liesAlong("NetInterface.createVehicleTravelDetector_conn2conn", 3, pEndLaneConnector, dist2, unit))
        return {};
    // Both ends are lane connectors, so the record gets a from and a to lane number for the start
    // as well as for the end.
    return makeTravelDetector({nullptr, pStartLaneConnector, dist1}, {nullptr, pEndLaneConnector, dist2}, unit, [] {
        return detectorId(QStringLiteral("VehicleTravelDetector"), NetWord::TravelDetectorIdError, false);
    });
}
