// The part of the run's image that holds what stands on its roads and paths besides lamps, areas
// and decision points, each kind taken in the order a vehicle's step searched the scene for it,
// so that a reader of the image finds the same objects in the same order; and the comparison that
// tells the manager thread, between batches, that the scene's differ from those taken.
#include <QMultiHash>
#include <algorithm>

#include "GBusLine.h"
#include "GBusStation.h"
#include "GLane.h"
#include "GLink.h"
#include "GVehicleDetector.h"
#include "GraphicsScene.h"
#include "RunImage.h"
#include "VehicleDetector.h"

namespace runimage {

void Image::takeStanding(GraphicsScene* scene)
{
    // Event objects: per road what the road relation's values() answer (most recently related
    // first), and the relation as iterated, to compare with the scene's later.
    const QMultiHash<ISection*, CustomerGraphicsObject*>& onRoad = scene->mhCustomerItemOnRoad;
    mSceneEventObjects.reserve(std::size_t(onRoad.size()));
    for (auto it = onRoad.cbegin(); it != onRoad.cend(); ++it)
        mSceneEventObjects.emplace_back(it.key(), it.value());
    if (!onRoad.isEmpty())
        for (Road& road : mRoads)
            road.eventObjects = onRoad.values(road.section).toVector();

    // Bus stations: line after line, each station on the link the line's list puts it.
    mSceneBusLines = QList<GBusLine*>(scene->mlGBusLine.cbegin(), scene->mlGBusLine.cend());
    mLineStations.reserve(std::size_t(mSceneBusLines.size()));
    for (GBusLine* line : qAsConst(mSceneBusLines)) {
        if (!line) {
            mLineStations.emplace_back();
            continue;
        }
        const QList<GBusStation*>& stations = line->gBusStations();
        mLineStations.emplace_back(stations.cbegin(), stations.cend());
        mBusLinesSorted.push_back(line);
        for (GBusStation* station : stations) {
            GLink* link = station ? station->gLink() : nullptr;
            mLineStationLinks.push_back(link);
            const Road* held = link ? road(link) : nullptr;
            if (!held || held->link != link)
                continue;
            Road& on = mRoads[std::size_t(held - mRoads.data())];
            if (on.busStations.isEmpty() || on.busStations.last().line != line)
                on.busStations.append(Road::LineStations{line, {}});
            on.busStations.last().stations.append(station);
        }
    }
    std::sort(mBusLinesSorted.begin(), mBusLinesSorted.end());

    // Vehicle detectors: the lane of the record's lane number on the link whose id it names, found as the
    // detector pass found it in every batch.
    mSceneVehicleDetectors =
        QList<GVehicleDetector*>(scene->mlGVehicleDetector.cbegin(), scene->mlGVehicleDetector.cend());
    mVehicleDetectors.reserve(std::size_t(mSceneVehicleDetectors.size()));
    mDetectorPlaces.reserve(std::size_t(mSceneVehicleDetectors.size()));
    for (GVehicleDetector* detector : qAsConst(mSceneVehicleDetectors)) {
        const VehicleDetector* record = detector ? detector->record() : nullptr;
        DetectorPlace place;
        WatchedLane watched;
        watched.detector = detector;
        if (record) {
            place = {record, record->isOnLink(), record->roadId, record->laneNumber, nullptr};
            if (place.onLink)
                place.link = scene->findGLinkByLinkID(record->roadId);
            if (place.link && record->laneNumber >= 1 && record->laneNumber <= place.link->mlGLane.size())
                watched.lane = place.link->mlGLane.at(record->laneNumber - 1);
        }
        mDetectorPlaces.push_back(place);
        mVehicleDetectors.push_back(watched);
    }
}

bool Image::holdsBusLine(const GBusLine* line) const
{
    return std::binary_search(mBusLinesSorted.begin(), mBusLinesSorted.end(), line);
}

bool Image::standingIsOutOf(GraphicsScene* scene) const
{
    // The same relation iterated in the same order gives the same values() for every road; a
    // relation rehashed with the same content only costs a new image.
    const QMultiHash<ISection*, CustomerGraphicsObject*>& onRoad = scene->mhCustomerItemOnRoad;
    if (std::size_t(onRoad.size()) != mSceneEventObjects.size())
        return true;
    std::size_t i = 0;
    for (auto it = onRoad.cbegin(); it != onRoad.cend(); ++it, ++i)
        if (mSceneEventObjects[i].first != it.key() || mSceneEventObjects[i].second != it.value())
            return true;

    // The same lines with the same stations on the same links.
    if (scene->mlGBusLine != mSceneBusLines)
        return true;
    std::size_t station = 0;
    for (int l = 0; l < mSceneBusLines.size(); ++l) {
        const GBusLine* line = mSceneBusLines.at(l);
        if (!line)
            continue;
        const QList<GBusStation*>& stations = line->gBusStations();
        if (stations != mLineStations[std::size_t(l)])
            return true;
        for (const GBusStation* s : stations)
            if ((s ? s->gLink() : nullptr) != mLineStationLinks[station++])
                return true;
    }

    // The same detectors at the same places: a record moved to another road or lane, or a link
    // whose lanes changed.
    if (scene->mlGVehicleDetector != mSceneVehicleDetectors)
        return true;
    for (std::size_t i = 0; i < mDetectorPlaces.size(); ++i) {
        const GVehicleDetector* detector = mSceneVehicleDetectors.at(int(i));
        const VehicleDetector* record = detector ? detector->record() : nullptr;
        const DetectorPlace& place = mDetectorPlaces[i];
        if (record != place.record)
            return true;
        if (!record)
            continue;
        if (record->isOnLink() != place.onLink || record->roadId != place.roadId ||
            record->laneNumber != place.laneNumber)
            return true;
        const GLane* lane = mVehicleDetectors[i].lane;
        if (place.link && (record->laneNumber >= 1 && record->laneNumber <= place.link->mlGLane.size()
                               ? place.link->mlGLane.at(record->laneNumber - 1)
                               : nullptr) != lane)
            return true;
    }
    return false;
}

const QVector<CustomerGraphicsObject*>* eventObjectsOn(ISection* section)
{
    const Image* image = section ? current() : nullptr;
    if (!image)
        return nullptr;
    static const QVector<CustomerGraphicsObject*> none;
    if (image->noEventObjects())
        return &none;
    // A vehicle's step asks for its own road here, whose link it has just asked for: the thread's
    // memo holds the image's road then, else the table is probed.
    const Road* road = roadOfSection(section);
    return road ? &road->eventObjects : nullptr;
}

const QVector<GBusStation*>* busStationsOn(const GBusLine* line, const ISection* link)
{
    const Image* image = line && link ? current() : nullptr;
    const Road* road = image && image->holdsBusLine(line) ? image->road(link) : nullptr;
    if (!road || !road->link)
        return nullptr;
    static const QVector<GBusStation*> none;
    for (const Road::LineStations& served : road->busStations)
        if (served.line == line)
            return &served.stations;
    return &none;
}

const std::vector<WatchedLane>* vehicleDetectors()
{
    const Image* image = current();
    return image ? &image->vehicleDetectors() : nullptr;
}

} // namespace runimage
