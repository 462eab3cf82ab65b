#include "RunImage.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <tuple>

#include "CrossPointInfo.h"
#include "DecisionPoint.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GSignalLamp.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "StableSortShort.h"

namespace runimage {

namespace detail {
std::atomic<const Image*> gCurrent{nullptr};
} // namespace detail

namespace {

// The images published in this run that a reader may still hold, oldest first, the current one
// last (see the header).
std::deque<std::unique_ptr<const Image>> gPublished;
std::mutex gPublishedMutex;

void publish(std::unique_ptr<const Image> image)
{
    std::lock_guard<std::mutex> guard(gPublishedMutex);
    detail::gCurrent.store(image.get(), std::memory_order_release);
    gPublished.push_back(std::move(image));
    while (gPublished.size() > std::size_t(kRetiredKept) + 1)
        gPublished.pop_front();
}

// The crossing points of a lane connector with their distances along it, measured and ordered as
// a vehicle on it measures and orders them (VehicleDriving::crossingRoad), once per image instead
// of once per vehicle step.
void fillCrossings(Path& path, const QList<CrossPointInfo*>* infos, const QVector<QPointF>& centre)
{
    path.crossingList = infos;
    if (!infos)
        return;
    path.crossingCentre = centre;
    path.crossingListSize = infos->size();
    path.crossingsListed.reserve(std::size_t(infos->size()));
    path.crossingsAlong.reserve(std::size_t(infos->size()));
    for (CrossPointInfo* info : *infos)
        if (info) {
            path.crossingsListed.push_back({info, info->point});
            path.crossingsAlong.push_back(
                {info, info->point, gGeometryTools.distToFirstPoint(info->point, centre), info->otherGlc, -1});
        }
    stableSortShort(path.crossingsAlong.begin(), path.crossingsAlong.end(),
                    [](const Crossing& a, const Crossing& b) { return a.along < b.along; });
}

// A copy of one of the scene's lists that shares nothing with it. The image is taken on the run's
// manager thread while the application's thread may go through the same lists: a shared copy would
// make that thread's next non-const use of a list copy it (detach) under the manager's reads, and
// the list data could be freed under either thread.
template <typename T> QList<T> unshared(const QList<T>& list)
{
    return QList<T>(list.cbegin(), list.cend());
}

std::atomic<std::uint64_t> gLastSerial{0};

// Whether two doubles are the same bits (a NaN place equals itself, -0 differs from 0): what a
// measurement from either gives the same answer for.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::uint64_t hashOf(const void* key)
{
    return (reinterpret_cast<std::uintptr_t>(key) >> 3) * 0x9E3779B97F4A7C15ull;
}

} // namespace

Image::Image(GraphicsScene* scene) : mSerial(++gLastSerial)
{
    if (!scene)
        return;
    // Taken before any line is read: a write during the taking counts after this.
    mLineChanges = GLane::centreLineChanges();
    mSceneLinks = unshared(scene->mlGLink);
    mSceneConnectors = unshared(scene->mlGConnector);
    mSceneLanes = unshared(scene->mlGLane);
    mSceneLaneConnectors = unshared(scene->mlGLaneConnector);
    mLampChanges = GSignalLamp::laneObjectChanges();
    mSceneLamps = unshared(scene->mlGSignalLamp);
    mLampObjects.reserve(mSceneLamps.size());
    for (GSignalLamp* lamp : qAsConst(mSceneLamps))
        mLampObjects.append(lamp ? lamp->laneObject() : nullptr);
    mAreaChanges = GReduceSpeedArea::laneObjectChanges();
    mSceneAreas = unshared(scene->mlGReduceSpeedArea);
    mAreaObjects.reserve(mSceneAreas.size());
    for (GReduceSpeedArea* area : qAsConst(mSceneAreas))
        mAreaObjects.append(area ? area->laneObject() : nullptr);
    mScenePoints = unshared(scene->mlGDecisionPoint);
    mPointLinks.reserve(mScenePoints.size());
    for (GDecisionPoint* point : qAsConst(mScenePoints))
        mPointLinks.append(point ? point->link() : nullptr);

    // Sized once: a vector grown by doubling keeps up to twice the room it needs.
    std::size_t pathCount = 0;
    for (GLink* link : qAsConst(scene->mlGLink))
        if (link)
            pathCount += std::size_t(link->mlGLane.size());
    for (GConnector* connector : qAsConst(scene->mlGConnector))
        if (connector)
            pathCount += std::size_t(connector->gLaneConnectors().size());
    const std::size_t roadCount = std::size_t(scene->mlGLink.size() + scene->mlGConnector.size());
    mPaths.reserve(pathCount);
    mRoads.reserve(roadCount);
    mEntries.reserve(2 * (pathCount + roadCount));

    for (GLink* link : qAsConst(scene->mlGLink)) {
        if (!link)
            continue;
        const int roadIndex = int(mRoads.size());
        Road road;
        road.section = link;
        road.link = link;
        for (GDecisionPoint* point : qAsConst(scene->mlGDecisionPoint))
            if (point && point->link() == link) {
                if (!road.decisionPoint)
                    road.decisionPoint = point;
                road.pointsFromStart.push_back({point, point->distance()});
            }
        for (GLane* lane : qAsConst(link->mlGLane)) {
            if (!lane)
                continue;
            Path path;
            path.object = lane;
            path.lane = lane;
            path.road = roadIndex;
            if (const QList<QPointF>* points = lane->centerPoints())
                path.centre = QVector<QPointF>(points->cbegin(), points->cend());
            path.width = lane->width();
            path.limitSpeed = link->limitSpeed();
            path.minSpeed = link->minSpeed();
            if (std::unique_ptr<QList<GLaneConnector*>> merging{scene->lGLaneConnectorMerging(lane->id())})
                path.merging = merging->toVector();
            addPath(road, std::move(path), static_cast<ILane*>(lane));
        }
        addRoad(std::move(road), static_cast<ILink*>(link));
    }
    for (GConnector* connector : qAsConst(scene->mlGConnector)) {
        if (!connector)
            continue;
        const int roadIndex = int(mRoads.size());
        Road road;
        road.section = connector;
        road.connector = connector;
        for (GLaneConnector* laneConnector : connector->gLaneConnectors()) {
            if (!laneConnector)
                continue;
            Path path;
            path.object = laneConnector;
            path.laneConnector = laneConnector;
            path.road = roadIndex;
            // Shared: a write to the lane connector's line gives it a list of its own (and the run
            // a new image, GLane::centreLineChanges()).
            path.centre = laneConnector->centerPoints();
            fillCrossings(path, scene->lCrossPointInfo(laneConnector), laneConnector->centerPoints());
            path.limitSpeed = connector->limitSpeed();
            path.minSpeed = connector->minSpeed();
            addPath(road, std::move(path), static_cast<ILaneConnector*>(laneConnector));
        }
        addRoad(std::move(road), static_cast<IConnector*>(connector));
    }
    buildTable();

    // The paths that follow one another, and the lamps on each.
    for (int i = 0; i < int(mPaths.size()); ++i) {
        Path& path = mPaths[std::size_t(i)];
        if (GLaneConnector* laneConnector = path.laneConnector) {
            const int from = pathIndex(laneConnector->fromLane());
            const int to = pathIndex(laneConnector->toLane());
            if (from >= 0) {
                path.predecessors.append(from);
                mPaths[std::size_t(from)].successors.append(i);
            }
            if (to >= 0) {
                path.successors.append(to);
                mPaths[std::size_t(to)].predecessors.append(i);
            }
        }
        // Each crossing's other lane connector by its index.
        for (Crossing& crossing : path.crossingsAlong)
            crossing.otherPath = pathIndex(crossing.other);
        path.lamps = scene->lGSignalLampOnLaneObject(path.object).toVector();
        path.reduceSpeedAreas = scene->lGReduceSpeedAreaOnLaneObject(path.object).toVector();
    }
    takeStanding(scene);
    takePointPlaces();
    takeItems(scene);
}

void Image::takePointPlaces()
{
    mPointPlaces.reserve(std::size_t(mScenePoints.size()));
    for (int i = 0; i < mScenePoints.size(); ++i) {
        GDecisionPoint* point = mScenePoints.at(i);
        PointPlace place;
        if (point) {
            place.record = point->mpDecisionPoint;
            if (place.record) {
                place.x = place.record->X;
                place.y = place.record->Y;
            }
            if (point->mpGLink)
                place.lane = point->mpGLink->middleLane();
        }
        mPointPlaces.push_back(std::move(place));
    }
}

bool Image::pointDistancesAreOutOf() const
{
    for (int i = 0; i < mScenePoints.size(); ++i) {
        const GDecisionPoint* point = mScenePoints.at(i);
        if (!point)
            continue;
        const PointPlace& place = mPointPlaces[std::size_t(i)];
        if (point->mpDecisionPoint != place.record)
            return true;
        if (place.record && (!sameBits(place.record->X, place.x) || !sameBits(place.record->Y, place.y)))
            return true;
        if ((point->mpGLink ? point->mpGLink->middleLane() : nullptr) != place.lane)
            return true;
    }
    return false;
}

void Image::addPath(Road& road, Path path, const void* interfaceKey)
{
    const int index = int(mPaths.size());
    road.paths.append(index);
    addKey(path.object, index, path.road);
    addKey(interfaceKey, index, path.road);
    mPaths.push_back(std::move(path));
}

void Image::addRoad(Road road, const void* interfaceKey)
{
    const int index = int(mRoads.size());
    addKey(road.section, -1, index);
    addKey(interfaceKey, -1, index);
    mRoads.push_back(std::move(road));
}

void Image::addKey(const void* key, int path, int road)
{
    mEntries.push_back({key, path, road});
}

void Image::buildTable()
{
    // The same key, path and road may have been added twice (an item whose interface pointer is
    // its own address): the table is sized for the distinct ones, and a repeated entry writes
    // what its first wrote.
    std::vector<Entry> distinct(mEntries);
    const auto order = [](const Entry& a, const Entry& b) {
        const auto ka = reinterpret_cast<std::uintptr_t>(a.key);
        const auto kb = reinterpret_cast<std::uintptr_t>(b.key);
        return std::tie(ka, a.path, a.road) < std::tie(kb, b.path, b.road);
    };
    const auto same = [](const Entry& a, const Entry& b) {
        return a.key == b.key && a.path == b.path && a.road == b.road;
    };
    std::sort(distinct.begin(), distinct.end(), order);
    const std::size_t distinctCount =
        std::size_t(std::unique(distinct.begin(), distinct.end(), same) - distinct.begin());
    distinct = std::vector<Entry>();
    std::size_t size = 16;
    unsigned bits = 4;
    while (size < 2 * distinctCount) {
        size *= 2;
        ++bits;
    }
    mShift = 64 - bits;
    mTable.assign(size, Entry());
    for (const Entry& entry : mEntries) {
        std::size_t at = std::size_t(hashOf(entry.key) >> mShift);
        while (mTable[at].key && mTable[at].key != entry.key)
            at = (at + 1) & (size - 1);
        mTable[at] = entry;
    }
    mEntries.clear();
    mEntries.shrink_to_fit();
}

const Image::Entry* Image::find(const void* key) const
{
    if (!key || mTable.empty())
        return nullptr;
    const std::size_t mask = mTable.size() - 1;
    for (std::size_t at = std::size_t(hashOf(key) >> mShift);; at = (at + 1) & mask) {
        const Entry& entry = mTable[at];
        if (entry.key == key)
            return &entry;
        if (!entry.key)
            return nullptr;
    }
}

int Image::pathIndex(const ILaneObject* object) const
{
    const Entry* entry = find(object);
    return entry ? entry->path : -1;
}

const Road* Image::road(const ISection* section) const
{
    const Entry* entry = find(section);
    return entry && entry->path < 0 ? &mRoads[std::size_t(entry->road)] : nullptr;
}

GLink* Image::link(const ILink* link) const
{
    const Entry* entry = find(link);
    return entry && entry->path < 0 ? mRoads[std::size_t(entry->road)].link : nullptr;
}

const Road* Image::linkRoad(const ILink* link) const
{
    const Entry* entry = find(link);
    return entry && entry->path < 0 ? &mRoads[std::size_t(entry->road)] : nullptr;
}

GConnector* Image::connector(const IConnector* connector) const
{
    const Entry* entry = find(connector);
    return entry && entry->path < 0 ? mRoads[std::size_t(entry->road)].connector : nullptr;
}

GLane* Image::lane(const ILane* lane) const
{
    const Entry* entry = find(lane);
    return entry && entry->path >= 0 ? mPaths[std::size_t(entry->path)].lane : nullptr;
}

GLaneConnector* Image::laneConnector(const ILaneConnector* laneConnector) const
{
    const Entry* entry = find(laneConnector);
    return entry && entry->path >= 0 ? mPaths[std::size_t(entry->path)].laneConnector : nullptr;
}

bool Image::isOutOf(GraphicsScene* scene) const
{
    if (!scene)
        return !mRoads.empty();
    // A lane's or lane connector's line written since: the paths' lines, the decision points'
    // distances and the crossings' distances may all answer otherwise.
    if (GLane::centreLineChanges() != mLineChanges)
        return true;
    if (scene->mlGLink != mSceneLinks || scene->mlGConnector != mSceneConnectors || scene->mlGLane != mSceneLanes ||
        scene->mlGLaneConnector != mSceneLaneConnectors || scene->mlGSignalLamp != mSceneLamps ||
        scene->mlGReduceSpeedArea != mSceneAreas || scene->mlGDecisionPoint != mScenePoints)
        return true;
    if (standingIsOutOf(scene) || itemsAreOutOf(scene))
        return true;
    // The same lamps and areas: each one's lane object is compared only after some lamp or area
    // was given one since (a network of a few thousand lamps costs tens of thousands of
    // instructions a batch otherwise).
    if (GSignalLamp::laneObjectChanges() != mLampChanges)
        for (int i = 0; i < mSceneLamps.size(); ++i)
            if (mSceneLamps.at(i) && mSceneLamps.at(i)->laneObject() != mLampObjects.at(i))
                return true;
    if (GReduceSpeedArea::laneObjectChanges() != mAreaChanges)
        for (int i = 0; i < mSceneAreas.size(); ++i)
            if (mSceneAreas.at(i) && mSceneAreas.at(i)->laneObject() != mAreaObjects.at(i))
                return true;
    for (int i = 0; i < mScenePoints.size(); ++i)
        if (mScenePoints.at(i) && mScenePoints.at(i)->link() != mPointLinks.at(i))
            return true;
    return pointDistancesAreOutOf();
}

void build(GraphicsScene* scene)
{
    {
        // A new run: no reader holds an image of the last one any more.
        std::lock_guard<std::mutex> guard(gPublishedMutex);
        detail::gCurrent.store(nullptr, std::memory_order_release);
        gPublished.clear();
    }
    publish(std::make_unique<const Image>(scene));
}

bool refresh(GraphicsScene* scene)
{
    const Image* image = current();
    if (!image || !image->isOutOf(scene))
        return false;
    publish(std::make_unique<const Image>(scene));
    return true;
}

void clear()
{
    detail::gCurrent.store(nullptr, std::memory_order_release);
}

int allocatedImages()
{
    std::lock_guard<std::mutex> guard(gPublishedMutex);
    return int(gPublished.size());
}

namespace {
// The item the run's image holds behind the interface pointer, else what the cast answers.
template <typename Item, typename Interface>
Item* heldOrCast(Interface* object, Item* (Image::*held)(const Interface*) const, Item* (*cast)(Interface*))
{
    if (!object)
        return nullptr;
    if (const Image* image = current())
        if (Item* item = (image->*held)(object))
            return item;
    return cast(object);
}

// The image's road of the section when it holds one (its link or connector, the other null).
const Road* heldRoad(ISection* section)
{
    const Image* image = section ? current() : nullptr;
    return image ? image->road(section) : nullptr;
}
} // namespace

KOVA_SIMU_STEP_THREAD detail::LinkMemo detail::tSectionLinkMemo KOVA_SIMU_STEP_TLS = {nullptr, nullptr, 0, nullptr};
KOVA_SIMU_STEP_THREAD detail::LinkMemo detail::tInterfaceLinkMemo KOVA_SIMU_STEP_TLS = {nullptr, nullptr, 0, nullptr};

namespace {
using detail::LinkMemo;

// Whether the image answered for the key, with its answer in link: from the memo when it holds the
// key for this image, else by look-up of the key's road (an answer is remembered).
template <typename Key, typename Lookup>
bool heldLink(LinkMemo& memo, const Image* image, const Key* key, Lookup lookup, GLink*& link)
{
    if (memo.key == key && memo.serial == image->serial()) {
        link = memo.link;
        return true;
    }
    const Road* road = lookup(image, key);
    if (!road)
        return false;
    link = road->link;
    memo = {key, link, image->serial(), road};
    return true;
}
} // namespace

GLink* detail::gLinkLookedUp(ILink* link)
{
    if (!link)
        return nullptr;
    if (const Image* image = current()) {
        GLink* held = nullptr;
        // A link's road (a connector's interface is no link).
        const auto lookup = [](const Image* in, const ILink* key) -> const Road* {
            const Road* road = in->linkRoad(key);
            return road && road->link ? road : nullptr;
        };
        if (heldLink(detail::tInterfaceLinkMemo, image, link, lookup, held))
            return held;
    }
    return GLink::iToGLink(link);
}

GLink* detail::gLinkLookedUp(ISection* section)
{
    if (const Image* image = section ? current() : nullptr) {
        GLink* held = nullptr;
        const auto lookup = [](const Image* in, const ISection* key) { return in->road(key); };
        if (heldLink(detail::tSectionLinkMemo, image, section, lookup, held))
            return held;
    }
    return section && section->isLink() ? GLink::iToGLink(section->castToLink()) : nullptr;
}

const Road* detail::roadLookedUp(ISection* section)
{
    const Image* image = section ? current() : nullptr;
    if (!image)
        return nullptr;
    GLink* link = nullptr;
    const auto lookup = [](const Image* in, const ISection* key) { return in->road(key); };
    return heldLink(detail::tSectionLinkMemo, image, section, lookup, link) ? detail::tSectionLinkMemo.road : nullptr;
}

GConnector* gConnector(IConnector* connector)
{
    return heldOrCast(connector, &Image::connector, &GConnector::iToGConnector);
}

GConnector* gConnector(ISection* section)
{
    if (const Road* road = heldRoad(section))
        return road->connector;
    return section && !section->isLink() ? GConnector::iToGConnector(section->castToConnector()) : nullptr;
}

GLane* gLane(ILane* lane)
{
    return heldOrCast(lane, &Image::lane, &GLane::iToGLane);
}

GLaneConnector* gLaneConnector(ILaneConnector* laneConnector)
{
    return heldOrCast(laneConnector, &Image::laneConnector, &GLaneConnector::iToGLaneConnector);
}

namespace {
const Path* pathOf(const ILaneObject* object)
{
    const Image* image = current();
    const int index = image ? image->pathIndex(object) : -1;
    return index >= 0 ? &image->paths()[std::size_t(index)] : nullptr;
}
} // namespace

const QVector<GSignalLamp*>* lampsOn(const ILaneObject* object)
{
    const Path* path = pathOf(object);
    return path ? &path->lamps : nullptr;
}

const QVector<GReduceSpeedArea*>* reduceSpeedAreasOn(const ILaneObject* object)
{
    const Path* path = pathOf(object);
    return path ? &path->reduceSpeedAreas : nullptr;
}

const QVector<GLaneConnector*>* mergingOnto(const GLane* lane)
{
    const Path* path = pathOf(lane);
    return path && path->lane ? &path->merging : nullptr;
}

const std::vector<Crossing>* crossingsAlong(const GLaneConnector* laneConnector, const QList<CrossPointInfo*>* infos,
                                            const QVector<QPointF>& centre)
{
    const Path* path = infos ? pathOf(laneConnector) : nullptr;
    if (!path || !path->laneConnector || path->crossingList != infos || path->crossingListSize != infos->size() ||
        !(path->crossingCentre == centre))
        return nullptr;
    // The records and their points as listed now: a list rebuilt at the same address, or a
    // record moved, is measured anew.
    std::size_t kept = 0;
    for (const CrossPointInfo* info : *infos) {
        if (!info)
            continue;
        if (kept >= path->crossingsListed.size())
            return nullptr;
        const Path::ListedCrossing& crossing = path->crossingsListed[kept++];
        if (crossing.info != info || crossing.point != info->point)
            return nullptr;
    }
    if (kept != path->crossingsListed.size())
        return nullptr;
    return &path->crossingsAlong;
}

const Road* roadOf(const ISection* section)
{
    const Image* image = current();
    return image ? image->road(section) : nullptr;
}

} // namespace runimage
