#include "RunImage.h"

#include <QLineF>
#include <mutex>

#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GraphicsScene.h"

namespace runimage {

namespace detail {
std::atomic<const Image*> gCurrent{nullptr};
} // namespace detail

namespace {

// Every image published since the run started: readers on other threads may still hold one.
// Freed when the next run's first image is built.
std::vector<std::unique_ptr<const Image>> gPublished;
std::mutex gPublishedMutex;

void publish(std::unique_ptr<const Image> image)
{
    std::lock_guard<std::mutex> guard(gPublishedMutex);
    detail::gCurrent.store(image.get(), std::memory_order_release);
    gPublished.push_back(std::move(image));
}

void fillLine(Path& path, const QList<QPointF>& points)
{
    path.centre.reserve(points.size());
    path.along.reserve(points.size());
    double length = 0;
    for (int i = 0; i < points.size(); ++i) {
        if (i > 0)
            length += QLineF(points.at(i - 1), points.at(i)).length();
        path.centre.append(points.at(i));
        path.along.append(length);
    }
}

std::uint64_t hashOf(const void* key)
{
    return (reinterpret_cast<std::uintptr_t>(key) >> 3) * 0x9E3779B97F4A7C15ull;
}

} // namespace

Image::Image(GraphicsScene* scene)
{
    if (!scene)
        return;
    mSceneLinks = scene->mlGLink;
    mSceneConnectors = scene->mlGConnector;
    mSceneLanes = scene->mlGLane;
    mSceneLaneConnectors = scene->mlGLaneConnector;
    mSceneLamps = scene->mlGSignalLamp;
    mLampObjects.reserve(mSceneLamps.size());
    for (GSignalLamp* lamp : qAsConst(mSceneLamps))
        mLampObjects.append(lamp ? lamp->laneObject() : nullptr);

    for (GLink* link : qAsConst(scene->mlGLink)) {
        if (!link)
            continue;
        const int roadIndex = int(mRoads.size());
        Road road;
        road.section = link;
        road.link = link;
        for (GLane* lane : qAsConst(link->mlGLane)) {
            if (!lane)
                continue;
            Path path;
            path.object = lane;
            path.lane = lane;
            path.road = roadIndex;
            if (const QList<QPointF>* points = lane->centerPoints())
                fillLine(path, *points);
            path.width = lane->width();
            path.limitSpeed = link->limitSpeed();
            path.minSpeed = link->minSpeed();
            road.paths.append(int(mPaths.size()));
            addKey(static_cast<ILaneObject*>(lane), int(mPaths.size()), roadIndex);
            addKey(static_cast<ILane*>(lane), int(mPaths.size()), roadIndex);
            mPaths.push_back(std::move(path));
        }
        addKey(static_cast<ISection*>(link), -1, roadIndex);
        addKey(static_cast<ILink*>(link), -1, roadIndex);
        mRoads.push_back(std::move(road));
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
            fillLine(path, laneConnector->centerPoints());
            path.limitSpeed = connector->limitSpeed();
            path.minSpeed = connector->minSpeed();
            road.paths.append(int(mPaths.size()));
            addKey(static_cast<ILaneObject*>(laneConnector), int(mPaths.size()), roadIndex);
            addKey(static_cast<ILaneConnector*>(laneConnector), int(mPaths.size()), roadIndex);
            mPaths.push_back(std::move(path));
        }
        addKey(static_cast<ISection*>(connector), -1, roadIndex);
        addKey(static_cast<IConnector*>(connector), -1, roadIndex);
        mRoads.push_back(std::move(road));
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
        path.lamps = scene->lGSignalLampOnLaneObject(path.object).toVector();
    }
}

void Image::addKey(const void* key, int path, int road)
{
    for (const Entry& entry : mEntries)
        if (entry.key == key && entry.path == path && entry.road == road)
            return;
    mEntries.push_back({key, path, road});
}

void Image::buildTable()
{
    std::size_t size = 16;
    unsigned bits = 4;
    while (size < 2 * mEntries.size()) {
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
    if (scene->mlGLink != mSceneLinks || scene->mlGConnector != mSceneConnectors || scene->mlGLane != mSceneLanes ||
        scene->mlGLaneConnector != mSceneLaneConnectors || scene->mlGSignalLamp != mSceneLamps)
        return true;
    for (int i = 0; i < mSceneLamps.size(); ++i)
        if (mSceneLamps.at(i) && mSceneLamps.at(i)->laneObject() != mLampObjects.at(i))
            return true;
    return false;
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

GLink* gLink(ILink* link)
{
    if (!link)
        return nullptr;
    if (const Image* image = current())
        if (GLink* held = image->link(link))
            return held;
    return GLink::iToGLink(link);
}

GLink* gLink(ISection* section)
{
    if (!section)
        return nullptr;
    if (const Image* image = current())
        if (const Road* road = image->road(section))
            return road->link;
    return section->isLink() ? GLink::iToGLink(section->castToLink()) : nullptr;
}

GConnector* gConnector(IConnector* connector)
{
    if (!connector)
        return nullptr;
    if (const Image* image = current())
        if (GConnector* held = image->connector(connector))
            return held;
    return GConnector::iToGConnector(connector);
}

GConnector* gConnector(ISection* section)
{
    if (!section)
        return nullptr;
    if (const Image* image = current())
        if (const Road* road = image->road(section))
            return road->connector;
    return !section->isLink() ? GConnector::iToGConnector(section->castToConnector()) : nullptr;
}

GLane* gLane(ILane* lane)
{
    if (!lane)
        return nullptr;
    if (const Image* image = current())
        if (GLane* held = image->lane(lane))
            return held;
    return GLane::iToGLane(lane);
}

GLaneConnector* gLaneConnector(ILaneConnector* laneConnector)
{
    if (!laneConnector)
        return nullptr;
    if (const Image* image = current())
        if (GLaneConnector* held = image->laneConnector(laneConnector))
            return held;
    return GLaneConnector::iToGLaneConnector(laneConnector);
}

const QVector<GSignalLamp*>* lampsOn(const ILaneObject* object)
{
    const Image* image = current();
    const int index = image ? image->pathIndex(object) : -1;
    return index >= 0 ? &image->paths()[std::size_t(index)].lamps : nullptr;
}

} // namespace runimage
