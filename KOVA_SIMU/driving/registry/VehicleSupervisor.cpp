#include "VehicleSupervisor.h"

#include <QVarLengthArray>
#include <algorithm>

#include "DrivingShorthands.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "ISection.h"
#include "KovaSimuGlobals.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "RunContext.h"
#include "RunDrawing.h"
#include "RunImage.h"
#include "RunImageItems.h"
#include "SteppedOnThisThread.h"
#include "VehicleDriving.h"

VehicleSupervisor& RunContext::vehiclesOutsideRuns()
{
    static VehicleSupervisor registry;
    return registry;
}

namespace {
// The current position of a vehicle, copied under its position lock.
RoadAndSegmIndex positionOf(GVehicle* vehicle)
{
    VehicleDriving* d = vehicle ? vehicle->driver() : nullptr;
    return d ? d->roadAndSegm() : RoadAndSegmIndex();
}

// The same in the manager's per-batch rebuild, while no worker drives: no other thread writes the
// position then, so it is read without the lock, as the thread that steps a vehicle reads its own.
RoadAndSegmIndex positionWhileNoWorkerDrives(GVehicle* vehicle)
{
    VehicleDriving* d = vehicle ? vehicle->driver() : nullptr;
    if (!d)
        return RoadAndSegmIndex();
    const steppedonthisthread::Scope alone(d);
    return d->roadAndSegm();
}

// The lane of the link at the index, null when there is none.
GLane* laneAt(ISection* road, int index)
{
    GLink* link = runimage::gLink(road);
    return link && index >= 0 && index < link->mlGLane.size() ? link->mlGLane.at(index) : nullptr;
}

// The order of the rebuilds' sorts (VehicleSupervisor::isFurtherAlong) as an object the sort's
// instance calls in line, rather than through a pointer.
const auto furtherAlong = [](const GVehicle* a, const GVehicle* b) {
    return a->driver()->motion().distanceInRoad() > b->driver()->motion().distanceInRoad();
};

long laneIdOf(GLaneConnector* lc, bool from)
{
    ILane* lane = lc ? (from ? lc->fromLane() : lc->toLane()) : nullptr;
    return lane ? lane->id() : 0;
}

long simuTimeMs()
{
    return long(RunContext::simuTimeMs());
}

QList<IVehicle*> toInterfaces(const QList<GVehicle*>& vehicles)
{
    QList<IVehicle*> out;
    out.reserve(vehicles.size());
    for (GVehicle* v : vehicles)
        out.append(v);
    return out;
}
} // namespace

VehicleSupervisor::VehicleSupervisor(QObject* parent) : QObject(parent) {}

VehicleSupervisor::~VehicleSupervisor() = default;

void VehicleSupervisor::init()
{
    forgetQuietSections();
    {
        std::vector<long> keys;
        if (runimage::hasNetwork()) {
            keys.reserve(std::size_t(runimage::links().size() + runimage::connectors().size()));
            for (GLink* link : runimage::links())
                if (link)
                    keys.push_back(link->id());
            for (GConnector* connector : runimage::connectors())
                if (connector)
                    keys.push_back(connector->id() + kConnectorKeyOffset);
        }
        std::lock_guard<std::mutex> quietGuard(mQuietLock);
        std::unique_lock<std::shared_mutex> lock(mSectionLock);
        mSectionTable.take(keys);
        mSeenSections = SceneSections();
        // The set walks each key's vehicles the most recently registered first; the table's
        // arrays hold them the other way round.
        for (auto it = mhSectionVehis.constBegin(); it != mhSectionVehis.constEnd(); ++it)
            if (SectionTable::Entry* entry = mSectionTable.find(it.key())) {
                entry->vehicles.fetch_add(1, std::memory_order_relaxed);
                entry->registered.insert(entry->registered.begin(), it.value());
            }
    }
    std::lock_guard<std::mutex> guard(mChangedLock);
    mhLaneChanged.clear();
    mFlaggedLanes.clear();
    mhLaneConnectorChanged.clear();
}

long VehicleSupervisor::sectionKey(GVehicle* vehicle)
{
    const RoadAndSegmIndex position = positionOf(vehicle);
    if (!position.mpRoad)
        return 0;
    const long id = vehicle->driver()->motion().roadId();
    return position.mpRoad->isLink() ? id : id + kConnectorKeyOffset;
}

// ---------------------------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------------------------

void VehicleSupervisor::put(GVehicle* vehicle, ISection* enteredSection, bool)
{
    VehicleDriving* d = vehicle ? vehicle->driver() : nullptr;
    if (!d)
        return;
    const RoadAndSegmIndex position = positionOf(vehicle);
    if (!position.mpRoad || d->motion().roadId() == 0)
        return;
    remove(vehicle, true);

    long key;
    if (!position.mpRoad->isLink()) {
        key = d->motion().roadId() + kConnectorKeyOffset;
        markLaneConnectorChanged(position.mpLaneConnector);
    } else {
        key = d->motion().roadId();
        markLaneChanged(laneAt(position.mpRoad, d->motion().laneNumber()));
    }
    {
        std::unique_lock<std::shared_mutex> lock(mSectionLock);
        if (!mhSectionVehis.contains(key, vehicle)) {
            mhSectionVehis.insert(key, vehicle);
            if (SectionTable::Entry* entry = mSectionTable.find(key)) {
                entry->registered.push_back(vehicle);
                entry->vehicles.fetch_add(1, std::memory_order_release);
            }
        }
    }
    noteSectionBusy(key);

    // Close the previous section's passage at the newest sample when it was another section. Links
    // and connectors share their own ids: sections are told apart by their section ids.
    bool haveSample = false;
    SpeedAndPosition newest;
    {
        const SpeedAndPositionHistory& history = d->recorder().history();
        const auto lock = steppedonthisthread::readLockUnlessStepping(d, history.lock());
        if (!history.isEmpty()) {
            newest = *history.newest();
            haveSample = true;
        }
    }
    const long enteredId = enteredSection ? enteredSection->sectionId() : 0;
    VehiPassingSection* last = haveSample ? d->recorder().lastPassage() : nullptr;
    if (last) {
        const long lastId = last->mpSection ? last->mpSection->sectionId() : 0;
        if (lastId != enteredId) {
            last->mLeaveTime = long(newest.mSimuTime);
            last->mDistInRoadAtLeave = newest.mDistInRoad;
        }
    }
    VehiPassingSection passing;
    passing.mVehicleId = vehicle->id();
    passing.mpSection = enteredSection;
    passing.mDrivDistanceAtEntry = d->motion().drivenDistance();
    passing.mOrder = simuTimeMs();
    passing.mDistInRoadAtEntry = d->motion().distanceInRoad();
    d->recorder().addPassage(passing);
}

// What a vehicle leaving a link writes of the link, and why two vehicles leaving one link (or one
// leaving and one entering it) leave the registry as it is after either order, whichever lanes
// they were on (the manager's plan may drive two lane leaders of a link in either order only if
// nothing else they touch asks for their order; VehicleRegistryTest checks this part):
// - the link's set (the run table's vector and the multi-hash): only the vehicle itself is taken
//   out, the others keep their order (an erase that moved the last vehicle into the gap would
//   make the set's order depend on which left first); an entry adds its vehicle at the
//   most-recent end whatever was taken out. The count is a sum.
// - the lane lists: the vehicle comes out of the lists that hold it (its lane, and in a lane
//   change the lane it leaves, until two thirds of its trace), each published anew; a list
//   without it is only searched. So the lists of the link's other lanes are not written.
// - the edited links, the changed lanes' flags and the woken places are sets that the rebuild
//   between batches takes whole (the places sorted, a link named twice taken once); the
//   passage record and the leave time are the vehicle's own.
// What another vehicle's step on the link reads of these: the count, as whether any vehicle is
// registered there (laneListedOn, on every front search), which is true in either order for a
// reader registered on the link, as a running vehicle on a link is from its entry on; the set
// itself only a vehicle not yet started (the entry check, never in the manager's lists) and the
// plug-in's hooks (vehisInLink) read. What does depend on the order is the lane lists the
// vehicle leaves and its own state: those are the per-lane reads a plan must still order.
void VehicleSupervisor::remove(GVehicle* vehicle, bool recordLeaveTime)
{
    VehicleDriving* d = vehicle ? vehicle->driver() : nullptr;
    if (!d)
        return;
    const RoadAndSegmIndex position = positionOf(vehicle);
    if (!position.mpRoad)
        return;
    const long t = simuTimeMs();
    long key;
    if (!position.mpRoad->isLink()) {
        key = d->motion().roadId() + kConnectorKeyOffset;
        GLaneConnector* lc = position.mpLaneConnector;
        GConnector* connector = lc ? lc->gConnector() : nullptr;
        {
            std::unique_lock<std::shared_mutex> lock(mListLock);
            auto outer = mhLaneConnectorVehis.find(connector);
            if (outer != mhLaneConnectorVehis.end()) {
                auto inner = outer->find(lc);
                if (inner != outer->end() && inner->removeAll(vehicle) > 0)
                    publishLaneConnectorChange(lc, *inner);
            }
        }
        markLaneConnectorChanged(lc);
    } else {
        key = d->motion().roadId();
        ILink* link = position.mpRoad->castToLink();
        {
            std::unique_lock<std::shared_mutex> lock(mListLock);
            takeOutOfLinkLists(vehicle, position.mpRoad, link ? link->id() : 0);
        }
        markLaneChanged(laneAt(position.mpRoad, d->motion().laneNumber()));
    }
    {
        std::unique_lock<std::shared_mutex> lock(mSectionLock);
        const int removed = mhSectionVehis.remove(key, vehicle);
        if (removed > 0)
            if (SectionTable::Entry* entry = mSectionTable.find(key)) {
                std::vector<GVehicle*>& registered = entry->registered;
                registered.erase(std::remove(registered.begin(), registered.end(), vehicle), registered.end());
                entry->vehicles.fetch_sub(removed, std::memory_order_release);
            }
    }
    if (recordLeaveTime)
        d->times().setLeftAtMs(t);
    if (VehiPassingSection* last = d->recorder().lastPassage()) {
        last->mLeaveTime = t;
        last->mDistInRoadAtLeave = d->motion().distanceInRoad();
    }
}

void VehicleSupervisor::removeAll()
{
    forgetQuietSections();
    {
        std::unique_lock<std::shared_mutex> lock(mListLock);
        mhLaneVehis.clear();
        ++mListTablesSerial;
        mEditedLinks.clear();
        mhLaneConnectorVehis.clear();
        mLinksWithVehicles.clear();
        mConnectorsWithVehicles.clear();
        mPublished.clear();
    }
    std::unique_lock<std::shared_mutex> lock(mSectionLock);
    mhSectionVehis.clear();
    mSectionTable.resetAll();
}

void VehicleSupervisor::clearAll()
{
    removeAll();
    {
        std::unique_lock<std::shared_mutex> lock(mListLock);
        // The published slots name entries of these tables (removeAll has let go of them already).
        mPublished.clear();
        mhLaneNearestToStart.clear();
        mhLaneConnectorNearestToStart.clear();
    }
    init();
    clearQueue();
}

// ---------------------------------------------------------------------------------------------
// The chain
// ---------------------------------------------------------------------------------------------

void VehicleSupervisor::appendGVehicleToQueue(Node* node)
{
    if (!node)
        return;
    std::unique_lock<std::shared_mutex> lock(mChainLock);
    node->mpNext = nullptr;
    node->mpPrev = mpChainLast;
    if (mpChainLast)
        mpChainLast->mpNext = node;
    else
        mpChainFirst = node;
    mpChainLast = node;
    ++mChainCount;
    node->mElement.mChainSerial = mChainSerial.load(std::memory_order_relaxed);
    if (node->mElement.isStarted())
        mStartedCount.fetch_add(1, std::memory_order_relaxed);
}

void VehicleSupervisor::takeFromQueue(Node* node)
{
    if (!node)
        return;
    std::unique_lock<std::shared_mutex> lock(mChainLock);
    if (node->mpPrev)
        node->mpPrev->mpNext = node->mpNext;
    else if (mpChainFirst == node)
        mpChainFirst = node->mpNext;
    else
        return; // not in the chain
    if (node->mpNext)
        node->mpNext->mpPrev = node->mpPrev;
    else
        mpChainLast = node->mpPrev;
    node->mpNext = node->mpPrev = nullptr;
    --mChainCount;
    ++mReleasedCount;
    node->mElement.mChainSerial = 0;
    if (node->mElement.isStarted())
        mStartedCount.fetch_sub(1, std::memory_order_relaxed);
}

void VehicleSupervisor::clearQueue()
{
    std::unique_lock<std::shared_mutex> lock(mChainLock);
    mpChainFirst = mpChainLast = nullptr;
    mChainCount = 0;
    mReleasedCount = 0;
    quint32 serial = mChainSerial.load(std::memory_order_relaxed) + 1;
    if (serial == 0)
        serial = 1;
    mChainSerial.store(serial, std::memory_order_relaxed);
    mStartedCount.store(0, std::memory_order_relaxed);
}

void VehicleSupervisor::startedChanged(const GVehicle& vehicle, bool started)
{
    if (vehicle.mChainSerial == mChainSerial.load(std::memory_order_relaxed))
        mStartedCount.fetch_add(started ? 1 : -1, std::memory_order_relaxed);
}

int VehicleSupervisor::vehicleCount() const
{
    std::shared_lock<std::shared_mutex> lock(mChainLock);
    return mChainCount;
}

VehicleSupervisor::Node* VehicleSupervisor::firstNode() const
{
    std::shared_lock<std::shared_mutex> lock(mChainLock);
    return mpChainFirst;
}

QList<GVehicle*> VehicleSupervisor::chainVehicles() const
{
    std::shared_lock<std::shared_mutex> lock(mChainLock);
    QList<GVehicle*> out;
    out.reserve(mChainCount);
    for (Node* node = mpChainFirst; node; node = node->mpNext)
        out.append(&node->mElement);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Per-batch rebuild
// ---------------------------------------------------------------------------------------------

namespace {
// Appends fresh in its order to the emptied list, each vehicle told its place in it.
void appendNumbered(QList<GVehicle*>& list, const std::vector<GVehicle*>& fresh)
{
    for (GVehicle* v : fresh)
        list.append(v);
    for (int i = 0; i < list.size(); ++i)
        list.at(i)->setListIndex(i);
}
} // namespace

void VehicleSupervisor::emptyKeepingStorage(QList<GVehicle*>& list)
{
    // clear() would free the storage that the list fills again in the next batch.
    if (!list.isEmpty())
        list.erase(list.begin(), list.end());
}

bool VehicleSupervisor::isFurtherAlong(GVehicle* a, GVehicle* b)
{
    return a->driver()->motion().distanceInRoad() > b->driver()->motion().distanceInRoad();
}

void VehicleSupervisor::sortFrontFirst(QList<GVehicle*>& list)
{
    if (list.size() > 1)
        drivingshorthands::stableSortShort(list.begin(), list.end(), isFurtherAlong);
    for (int i = 0; i < list.size(); ++i)
        list.at(i)->setListIndex(i);
}

QList<GVehicle*> VehicleSupervisor::sectionVehicles(long key) const
{
    std::shared_lock<std::shared_mutex> lock(mSectionLock);
    if (const SectionTable::Entry* entry = mSectionTable.find(key)) {
        QList<GVehicle*> out;
        out.reserve(int(entry->registered.size()));
        for (auto it = entry->registered.crbegin(); it != entry->registered.crend(); ++it)
            out.append(*it);
        return out;
    }
    return mhSectionVehis.values(key);
}

bool VehicleSupervisor::isKnownEmptySection(long key) const
{
    const SectionTable::Entry* entry = mSectionTable.find(key);
    return entry && entry->vehicles.load(std::memory_order_acquire) == 0;
}

bool VehicleSupervisor::hasSectionVehicles(long key) const
{
    if (const SectionTable::Entry* entry = mSectionTable.find(key))
        return entry->vehicles.load(std::memory_order_acquire) > 0;
    std::shared_lock<std::shared_mutex> lock(mSectionLock);
    return mhSectionVehis.contains(key);
}

void VehicleSupervisor::sectionVehiclesInto(long key, SectionBuffer& out) const
{
    out.clear();
    if (isKnownEmptySection(key))
        return;
    std::shared_lock<std::shared_mutex> lock(mSectionLock);
    // The order of values(key): the most recently registered first. The entry is looked up under
    // the lock, since the run's start replaces the table under it.
    if (const SectionTable::Entry* entry = mSectionTable.find(key)) {
        for (auto it = entry->registered.crbegin(); it != entry->registered.crend(); ++it)
            out.push_back(*it);
        return;
    }
    for (auto it = mhSectionVehis.constFind(key); it != mhSectionVehis.constEnd() && it.key() == key; ++it)
        out.push_back(it.value());
}

void VehicleSupervisor::sectionVehiclesInto(const SectionRef& section, SectionBuffer& out) const
{
    if (!section.entry) {
        sectionVehiclesInto(section.key, out);
        return;
    }
    out.clear();
    if (section.entry->vehicles.load(std::memory_order_acquire) == 0)
        return;
    // The record is the current table's: only init replaces the table, on this thread, and it
    // forgets the records taken before.
    std::shared_lock<std::shared_mutex> lock(mSectionLock);
    for (auto it = section.entry->registered.crbegin(); it != section.entry->registered.crend(); ++it)
        out.push_back(*it);
}

void VehicleSupervisor::sectionVehiclesIntoLocked(const SectionRef& section, SectionBuffer& out) const
{
    out.clear();
    const SectionTable::Entry* entry = section.entry ? section.entry : mSectionTable.find(section.key);
    if (entry) {
        if (entry->vehicles.load(std::memory_order_acquire) == 0)
            return;
        for (auto it = entry->registered.crbegin(); it != entry->registered.crend(); ++it)
            out.push_back(*it);
        return;
    }
    for (auto it = mhSectionVehis.constFind(section.key); it != mhSectionVehis.constEnd() && it.key() == section.key;
         ++it)
        out.push_back(it.value());
}

bool VehicleSupervisor::hasSectionVehicles(const SectionRef& section) const
{
    return section.entry ? section.entry->vehicles.load(std::memory_order_acquire) > 0
                         : hasSectionVehicles(section.key);
}

void VehicleSupervisor::takeSceneSections()
{
    SceneSections& seen = mSeenSections;
    if (!runimage::hasNetwork()) {
        seen = SceneSections();
        return;
    }
    // A list copied from the scene's shares its data until either changes, so that an unchanged
    // list is told at once; a changed one is compared item by item.
    const QList<GLink*>& links = runimage::links();
    const QList<GConnector*>& connectors = runimage::connectors();
    if (seen.taken && seen.links == links && seen.connectors == connectors)
        return;
    seen.taken = true;
    seen.lanesImage = 0;
    seen.placesTaken = false;
    seen.firstLane.clear();
    seen.links = links;
    seen.linkRefs.assign(std::size_t(links.size()), SectionRef());
    for (int i = 0; i < links.size(); ++i)
        if (GLink* link = links.at(i)) {
            const long key = link->id();
            seen.linkRefs[std::size_t(i)] = {key, mSectionTable.find(key)};
        }
    seen.connectors = connectors;
    seen.connectorRefs.assign(std::size_t(connectors.size()), SectionRef());
    for (int i = 0; i < connectors.size(); ++i)
        if (GConnector* connector = connectors.at(i)) {
            const long key = connector->id() + kConnectorKeyOffset;
            seen.connectorRefs[std::size_t(i)] = {key, mSectionTable.find(key)};
        }
}

void VehicleSupervisor::takeScenePlaces()
{
    SceneSections& seen = mSeenSections;
    if (seen.placesTaken)
        return;
    seen.placesTaken = true;
    ++mPlacesSerial;
    const auto take = [](std::vector<SectionRef>& refs, bool connectors, std::vector<int>& always) {
        for (SectionRef& ref : refs)
            if (ref.entry)
                ref.entry->scenePlace = SectionTable::kNoPlace;
        for (std::size_t at = 0; at < refs.size(); ++at)
            if (SectionTable::Entry* entry = refs[at].entry) {
                const bool first = entry->scenePlace == SectionTable::kNoPlace;
                entry->scenePlace = first ? int(at) : SectionTable::kSeveralPlaces;
                entry->sceneConnector = connectors;
            }
        always.clear();
        for (std::size_t at = 0; at < refs.size(); ++at) {
            const SectionRef& ref = refs[at];
            if (ref.key != 0 && (!ref.entry || ref.entry->scenePlace == SectionTable::kSeveralPlaces))
                always.push_back(int(at));
        }
    };
    // A key among both the links and the connectors is walked at every place in both.
    for (SectionRef& ref : seen.connectorRefs)
        if (ref.entry)
            ref.entry->scenePlace = SectionTable::kNoPlace;
    take(seen.linkRefs, false, seen.alwaysLinks);
    for (const SectionRef& ref : seen.connectorRefs)
        if (ref.entry && ref.entry->scenePlace != SectionTable::kNoPlace)
            ref.entry->scenePlace = SectionTable::kSeveralPlaces;
    for (std::size_t at = 0; at < seen.linkRefs.size(); ++at) {
        const SectionRef& ref = seen.linkRefs[at];
        if (ref.entry && ref.entry->scenePlace == SectionTable::kSeveralPlaces &&
            std::find(seen.alwaysLinks.begin(), seen.alwaysLinks.end(), int(at)) == seen.alwaysLinks.end())
            seen.alwaysLinks.push_back(int(at));
    }
    std::sort(seen.alwaysLinks.begin(), seen.alwaysLinks.end());
    std::vector<bool> sharedWithLinks(seen.connectorRefs.size(), false);
    for (std::size_t at = 0; at < seen.connectorRefs.size(); ++at) {
        const SectionRef& ref = seen.connectorRefs[at];
        sharedWithLinks[at] = ref.entry && ref.entry->scenePlace == SectionTable::kSeveralPlaces;
    }
    take(seen.connectorRefs, true, seen.alwaysConnectors);
    for (std::size_t at = 0; at < seen.connectorRefs.size(); ++at)
        if (sharedWithLinks[at]) {
            seen.connectorRefs[at].entry->scenePlace = SectionTable::kSeveralPlaces;
            seen.alwaysConnectors.push_back(int(at));
        }
    std::sort(seen.alwaysConnectors.begin(), seen.alwaysConnectors.end());
    seen.alwaysConnectors.erase(std::unique(seen.alwaysConnectors.begin(), seen.alwaysConnectors.end()),
                                seen.alwaysConnectors.end());
    // New places: every place is walked once.
    mLinkPlaces.all = true;
    mConnectorPlaces.all = true;
}

void VehicleSupervisor::takePlacesToWalk(PlacesToWalk& places, const std::vector<int>& always, int count)
{
    std::vector<int>& walk = places.walk;
    walk.clear();
    if (places.all) {
        walk.resize(std::size_t(count));
        for (int at = 0; at < count; ++at)
            walk[std::size_t(at)] = at;
    } else {
        // Three ascending lists merged (the woken ones, few, sorted first), with no sort of the
        // rest; the last rebuild's list, merged from, takes the result and is swapped in.
        std::vector<int>& woken = places.woken;
        woken.erase(std::remove_if(woken.begin(), woken.end(), [count](int at) { return at < 0 || at >= count; }),
                    woken.end());
        std::sort(woken.begin(), woken.end());
        std::vector<int>& notQuiet = places.notQuiet;
        walk.resize(notQuiet.size() + always.size());
        std::merge(notQuiet.begin(), notQuiet.end(), always.begin(), always.end(), walk.begin());
        notQuiet.resize(walk.size() + woken.size());
        std::merge(walk.begin(), walk.end(), woken.begin(), woken.end(), notQuiet.begin());
        notQuiet.erase(std::unique(notQuiet.begin(), notQuiet.end()), notQuiet.end());
        walk.swap(notQuiet);
    }
    places.all = false;
    places.woken.clear();
    places.notQuiet.clear();
}

void VehicleSupervisor::prefetchRecordsAhead(const std::vector<SectionRef>& refs, const std::vector<int>& walk,
                                             std::size_t i)
{
    if (i == 0)
        for (std::size_t k = 0; k < std::min(std::size_t(kRecordsAhead), walk.size()); ++k)
            prefetchRecord(refs[std::size_t(walk[k])]);
    if (i + kRecordsAhead < walk.size())
        prefetchRecord(refs[std::size_t(walk[i + kRecordsAhead])]);
}

void VehicleSupervisor::prefetchRecordsAhead(const std::vector<SectionRef>& refs, int at, int count)
{
    if (at == 0)
        for (int i = 0; i < std::min(kRecordsAhead, count); ++i)
            prefetchRecord(refs[std::size_t(i)]);
    if (at + kRecordsAhead < count)
        prefetchRecord(refs[std::size_t(at + kRecordsAhead)]);
}

void VehicleSupervisor::prefetchRecord(const SectionRef& section)
{
    if (section.entry)
        __builtin_prefetch(section.entry);
}

void VehicleSupervisor::takeSceneLanes()
{
    SceneSections& seen = mSeenSections;
    const runimage::Image* image = runimage::current();
    const std::uint64_t serial = image ? image->serial() : 0;
    if (serial != 0 && serial == seen.lanesImage && seen.firstLane.size() == std::size_t(seen.links.size()) + 1)
        return;
    seen.lanesImage = serial;
    seen.lanes.clear();
    seen.firstPlaceOfLane.clear();
    seen.firstLane.assign(std::size_t(seen.links.size()) + 1, 0);
    QHash<GLane*, int> lastPlaceOfLane;
    for (int at = 0; at < seen.links.size(); ++at) {
        seen.firstLane[std::size_t(at)] = int(seen.lanes.size());
        if (GLink* link = seen.links.at(at))
            for (GLane* lane : qAsConst(link->mlGLane))
                if (lane) {
                    const int place = int(seen.lanes.size());
                    SceneLane sceneLane;
                    sceneLane.lane = lane;
                    sceneLane.id = lane->id();
                    sceneLane.number = lane->number();
                    sceneLane.onOtherLink = lane->gLink() != link;
                    // A lane the rebuild has not seen yet answers as one without a record.
                    sceneLane.nearest = &mhLaneNearestToStart[sceneLane.id];
                    seen.lanes.push_back(sceneLane);
                    const auto last = lastPlaceOfLane.find(lane);
                    if (last == lastPlaceOfLane.end()) {
                        seen.firstPlaceOfLane.insert(lane, place);
                        lastPlaceOfLane.insert(lane, place);
                    } else {
                        seen.lanes[std::size_t(last.value())].nextOfSameLane = place;
                        last.value() = place;
                    }
                }
        // Two lanes of one id write one list of the tables: neither keeps a mirror of it.
        const std::size_t linkEnd = seen.lanes.size();
        for (std::size_t l = std::size_t(seen.firstLane[std::size_t(at)]); l < linkEnd; ++l) {
            SceneLane& sceneLane = seen.lanes[l];
            for (std::size_t other = std::size_t(seen.firstLane[std::size_t(at)]); other < linkEnd; ++other)
                if (other != l && seen.lanes[other].id == sceneLane.id)
                    sceneLane.sharedId = true;
            sceneLane.mirrorable = !sceneLane.onOtherLink && !sceneLane.sharedId;
        }
    }
    seen.firstLane.back() = int(seen.lanes.size());
    // A nearest record that one place alone writes.
    QHash<long, int> places;
    for (const SceneLane& sceneLane : seen.lanes)
        ++places[sceneLane.id];
    for (SceneLane& sceneLane : seen.lanes)
        sceneLane.nearestOwn = places.value(sceneLane.id) == 1;
}

void VehicleSupervisor::forgetMirrorsOfEditedLinks()
{
    SceneSections& seen = mSeenSections;
    for (long key : mEditedLinks) {
        // A link whose key is not at one place of the scene's links keeps no mirror (the rebuild
        // asks for that place); a link's key at one place is that place's.
        const SectionTable::Entry* entry = mSectionTable.find(key);
        if (!entry || entry->scenePlace < 0 || entry->sceneConnector)
            continue;
        const std::size_t at = std::size_t(entry->scenePlace);
        if (at + 1 >= seen.firstLane.size() || seen.linkRefs[at].entry != entry)
            continue;
        for (int l = seen.firstLane[at]; l < seen.firstLane[at + 1]; ++l)
            seen.lanes[std::size_t(l)].mirroredIn = 0;
    }
    mEditedLinks.clear();
}

bool VehicleSupervisor::rebuiltInLastPass(GLane* lane) const
{
    const SceneSections& seen = mSeenSections;
    const auto first = seen.firstPlaceOfLane.constFind(lane);
    if (first == seen.firstPlaceOfLane.constEnd())
        return false;
    for (int place = first.value(); place >= 0; place = seen.lanes[std::size_t(place)].nextOfSameLane)
        if (seen.lanes[std::size_t(place)].rebuiltIn == mLaneRebuilds)
            return true;
    return false;
}

void VehicleSupervisor::registeredConnectorsInto(QVector<GConnector*>& out)
{
    out.resize(0);
    takeSceneSections();
    const SceneSections& seen = mSeenSections;
    const int count = seen.connectors.size();
    // Only the places that can hold a registered vehicle are looked at, in ascending order: a
    // connector the last lane-connector rebuild left quiet had no registered vehicle then, and
    // one registered on it since has woken it (put). So the places the rebuild left not quiet,
    // those woken since and those always walked hold every connector with a registered vehicle,
    // and the answer is the walk over every place's, restricted to them.
    bool every = false;
    std::vector<int>& places = mRegisteredPlaces;
    {
        std::lock_guard<std::mutex> quietGuard(mQuietLock);
        takeScenePlaces();
        every = mConnectorPlaces.all;
        if (!every)
            candidatePlaces(mConnectorPlaces, seen.alwaysConnectors, count, places);
    }
    if (every) {
        for (int i = 0; i < count; ++i) {
            prefetchRecordsAhead(seen.connectorRefs, i, count);
            if (seen.connectors.at(i) && hasSectionVehicles(seen.connectorRefs[std::size_t(i)]))
                out.append(seen.connectors.at(i));
        }
        return;
    }
    for (std::size_t w = 0; w < places.size(); ++w) {
        prefetchRecordsAhead(seen.connectorRefs, places, w);
        const int at = places[w];
        if (seen.connectors.at(at) && hasSectionVehicles(seen.connectorRefs[std::size_t(at)]))
            out.append(seen.connectors.at(at));
    }
}

bool VehicleSupervisor::linkPlacesThatMayHoldVehiclesInto(std::vector<int>& out, std::uint64_t& placesSerial)
{
    out.clear();
    // As registeredConnectorsInto finds the connectors: a link the last lane-list rebuild left
    // quiet had no registered vehicle then, and a vehicle registered on it since has woken it.
    takeSceneSections();
    const SceneSections& seen = mSeenSections;
    std::lock_guard<std::mutex> quietGuard(mQuietLock);
    takeScenePlaces();
    placesSerial = mPlacesSerial;
    if (mLinkPlaces.all)
        return false;
    candidatePlaces(mLinkPlaces, seen.alwaysLinks, seen.links.size(), out);
    return true;
}

int VehicleSupervisor::onePlaceOfLinkKey(long key) const
{
    std::lock_guard<std::mutex> quietGuard(mQuietLock);
    const SectionTable::Entry* entry = mSectionTable.find(key);
    if (!entry || entry->scenePlace < 0 || entry->sceneConnector)
        return -1;
    // A section taken out of the scene's list keeps the place it had: the place must still be its.
    const std::vector<SectionRef>& refs = mSeenSections.linkRefs;
    const std::size_t at = std::size_t(entry->scenePlace);
    return at < refs.size() && refs[at].entry == entry ? entry->scenePlace : -1;
}

void VehicleSupervisor::candidatePlaces(const PlacesToWalk& places, const std::vector<int>& always, int count,
                                        std::vector<int>& out)
{
    // As takePlacesToWalk merges them, without taking them from the next rebuild.
    std::vector<int>& woken = mWokenScratch;
    woken.clear();
    for (int at : places.woken)
        if (at >= 0 && at < count)
            woken.push_back(at);
    std::sort(woken.begin(), woken.end());
    std::vector<int>& merged = mMergeScratch;
    merged.resize(places.notQuiet.size() + always.size());
    std::merge(places.notQuiet.begin(), places.notQuiet.end(), always.begin(), always.end(), merged.begin());
    out.resize(merged.size() + woken.size());
    std::merge(merged.begin(), merged.end(), woken.begin(), woken.end(), out.begin());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void VehicleSupervisor::noteSectionBusy(long key)
{
    std::lock_guard<std::mutex> guard(mQuietLock);
    if (SectionTable::Entry* entry = mSectionTable.find(key)) {
        if (entry->quiet) {
            entry->quiet = false;
            if (entry->scenePlace >= 0)
                (entry->sceneConnector ? mConnectorPlaces : mLinkPlaces).woken.push_back(entry->scenePlace);
        }
    } else {
        mQuietSections.remove(key);
    }
}

void VehicleSupervisor::forgetQuietSections()
{
    std::lock_guard<std::mutex> guard(mQuietLock);
    mQuietSections.clear();
    mSectionTable.forgetQuiet();
    mLinkPlaces.all = true;
    mConnectorPlaces.all = true;
}

bool VehicleSupervisor::isQuietLocked(long key) const
{
    if (const SectionTable::Entry* entry = mSectionTable.find(key))
        return entry->quiet;
    return mQuietSections.contains(key);
}

void VehicleSupervisor::setQuietLocked(long key)
{
    if (SectionTable::Entry* entry = mSectionTable.find(key))
        entry->quiet = true;
    else
        mQuietSections.insert(key);
}

bool VehicleSupervisor::isQuietLocked(const SectionRef& section) const
{
    return section.entry ? section.entry->quiet : mQuietSections.contains(section.key);
}

void VehicleSupervisor::setQuietLocked(const SectionRef& section)
{
    if (section.entry)
        section.entry->quiet = true;
    else
        mQuietSections.insert(section.key);
}

void VehicleSupervisor::prefetchSectionStage(const SectionRef& section, std::size_t stage)
{
    // The record and the vehicles were written last on other threads: each stage asks for the
    // next link of the chain, which the stage before brought in some sections earlier (a hint;
    // the loads are of what the rebuild reads anyway, under the section lock the rebuild holds).
    const SectionTable::Entry* entry = section.entry;
    if (!entry)
        return;
    const std::vector<GVehicle*>& registered = entry->registered;
    switch (stage) {
    case 0:
        __builtin_prefetch(entry);
        break;
    case 1:
        if (!registered.empty()) {
            __builtin_prefetch(registered.data());
            __builtin_prefetch(registered.data() + registered.size() - 1);
        }
        break;
    case 2:
        for (const GVehicle* v : registered)
            v->prefetchListFields();
        break;
    default:
        for (const GVehicle* v : registered)
            if (const VehicleDriving* d = v->driver())
                d->prefetchLanePlace();
        break;
    }
}

namespace {
// Appends the vehicles to the emptied list in their order, without telling them their places.
void appendUnnumbered(QList<GVehicle*>& list, const std::vector<GVehicle*>& fresh)
{
    for (GVehicle* v : fresh)
        list.append(v);
}
} // namespace

void VehicleSupervisor::laneVehiclesOf(const SectionBuffer& onLink, int index, std::vector<GVehicle*>& fresh)
{
    fresh.clear();
    for (GVehicle* v : onLink) {
        const VehicleDriving* d = v->driver();
        bool keep = d->motion().laneNumber() == index;
        // A lane change that has switched the lane index keeps the vehicle in its old lane
        // until two thirds of the trace.
        if (!keep && d->laneChanger().laneSwitchedOnTrace() &&
            2 * d->laneChanger().trace().points().size() / 3 > d->laneChanger().traceSegment())
            keep = (d->laneChanger().tracingType() == VehicleDriving::ToLeftLane &&
                    d->motion().laneNumber() - 1 == index) ||
                   (d->laneChanger().tracingType() == VehicleDriving::ToRightLane &&
                    d->motion().laneNumber() + 1 == index);
        if (keep)
            fresh.push_back(v);
    }
    if (fresh.size() > 1)
        drivingshorthands::stableSortShort(fresh.begin(), fresh.end(), furtherAlong);
}

void VehicleSupervisor::keepThoseWithARoad(SectionBuffer& onLink)
{
    onLink.erase(std::remove_if(onLink.begin(), onLink.end(),
                                [](GVehicle* v) {
                                    return !v->driver() || !v->isStarted() || !positionWhileNoWorkerDrives(v).mpRoad;
                                }),
                 onLink.end());
}

std::atomic<std::uint64_t> VehicleSupervisor::sRebuildsNumberedAgain{0};
std::atomic<bool> VehicleSupervisor::sbCheckingRebuilds{false};
std::atomic<std::uint64_t> VehicleSupervisor::sListsUnlikeAFreshSort{0};
std::atomic<std::uint64_t> VehicleSupervisor::sRebuildsChecked{0};
std::atomic<bool> VehicleSupervisor::sbNumberingEveryListAgain{false};

void VehicleSupervisor::findLaneLists(std::size_t from, std::size_t to, int slot)
{
    // The walk's links [from, to): what each lane's list is to hold, read from the sections and the
    // vehicles, which nothing writes while the rebuild runs. A link with a registered vehicle is
    // found lane by lane; a lane whose mirror holds what is found and whose nearest record no other
    // place writes is rebuilt here, as the walk on one thread rebuilds it (its list stays; its
    // nearest record and rebuild number written), the others are left to the walk. Every listed
    // vehicle is told its place (written only where it changes), each rear-most vehicle marked with
    // the rebuild's number (the same from every thread): a vehicle on two lanes of its link
    // (changing lanes) is numbered lane after lane, as on one thread; one that may be on the lists
    // of two links is found out, and the walk then numbers every list again in its order.
    SceneSections& seen = mSeenSections;
    const std::vector<int>& walk = mLinkPlaces.walk;
    SectionBuffer& onLink = mFindScratch[std::size_t(slot)].onLink;
    bool twice = false;
    for (std::size_t w = from; w < to; ++w) {
        kSectionsAhead.step(w - from, to - from, [&](std::size_t stage, std::size_t item) {
            prefetchSectionStage(seen.linkRefs[std::size_t(walk[from + item])], stage);
        });
        const int at = walk[w];
        LinkFound& link = mLinkFound[w];
        link.state = LinkFound::Left;
        link.busy = false;
        if (!seen.links.at(at))
            continue;
        const SectionRef& section = seen.linkRefs[std::size_t(at)];
        if (isQuietLocked(section))
            continue;
        // A link without registered vehicles goes quiet at its first place in the walk, which the
        // walk on the manager's thread finds: left to it (it reads no vehicle).
        sectionVehiclesIntoLocked(section, onLink);
        if (onLink.empty())
            continue;
        keepThoseWithARoad(onLink);
        // A vehicle on the lists of two links is on one whose road it is not (the registry still
        // lists it there): found out here, without a write to the vehicle.
        const ISection* own = seen.links.at(at);
        for (GVehicle* v : onLink)
            if (positionWhileNoWorkerDrives(v).mpRoad != own)
                twice = true;
        const bool mirrorPlace = section.entry && section.entry->scenePlace == at && !section.entry->sceneConnector;
        bool allDone = true;
        const int lanesEnd = seen.firstLane[std::size_t(at) + 1];
        for (int l = seen.firstLane[std::size_t(at)]; l < lanesEnd; ++l) {
            SceneLane& sceneLane = seen.lanes[std::size_t(l)];
            LaneFound& found = mLaneFound[std::size_t(l)];
            laneVehiclesOf(onLink, sceneLane.number, found.fresh);
            const bool mirrored = mirrorPlace && sceneLane.mirrorable && sceneLane.mirroredIn == mListTablesSerial;
            found.sameAsMirror = mirrored && found.fresh == sceneLane.mirror;
            const int count = int(found.fresh.size());
            for (int i = 0; i < count; ++i) {
                found.fresh[std::size_t(i)]->setListIndex(i);
            }
            found.nearest = NearestToStart();
            if (GVehicle* rearMost = count > 0 ? found.fresh.back() : nullptr) {
                found.nearest.vehicle = rearMost;
                found.nearest.distance = rearMost->driver()->motion().distanceInRoad();
                rearMost->mRearMostIn.store(mLaneRearMostIn, std::memory_order_relaxed);
            } else {
                found.nearest.distance = mFarAway;
            }
            found.done = found.sameAsMirror && sceneLane.nearestOwn;
            if (found.done) {
                *sceneLane.nearest = found.nearest;
                sceneLane.rebuiltIn = mLaneRebuilds;
                link.busy = link.busy || count > 0;
            } else {
                allDone = false;
            }
        }
        link.state = allDone ? LinkFound::Done : LinkFound::Found;
    }
    if (twice)
        mbListedTwice.store(true, std::memory_order_relaxed);
}

void VehicleSupervisor::calcGVehicleOnLane()
{
    if (!runimage::hasNetwork())
        return;
    const double farAway = RunContext::metresToPixels(1000);
    std::unique_lock<std::shared_mutex> lock(mListLock);
    std::lock_guard<std::mutex> quietGuard(mQuietLock);
    beginPublishing();
    ++mLaneRebuilds;
    mLaneRearMostIn = nextRearMostNumber();
    // A quiet link keeps empty lists.
    mLinksWithVehicles.clear();
    SectionBuffer& onLink = mSectionScratch;
    std::vector<GVehicle*>& scratch = mLaneScratch; // a lane's vehicles, front-most first
    // The scene's links in its order.
    takeSceneSections();
    takeSceneLanes();
    takeScenePlaces();
    forgetMirrorsOfEditedLinks();
    SceneSections& seen = mSeenSections;
    // The links in the scene's order, of them those that are not quiet: a quiet link (left with
    // empty lists, and no vehicle registered on it since) would be rebuilt into the same empty
    // lists and far-away nearest records.
    takePlacesToWalk(mLinkPlaces, seen.alwaysLinks, seen.links.size());
    const std::vector<int>& walk = mLinkPlaces.walk;
    // The section sets are read for every link walked; no worker registers a vehicle now.
    std::shared_lock<std::shared_mutex> sectionLock(mSectionLock);
    // With enough links to walk, what each lane is to hold is found first, the links cut into
    // chunks that the item runner's threads take (findLaneLists, which rebuilds most lanes there);
    // the walk below then does the rest in the scene's order from those findings, reading no vehicle
    // unless one may be on the lists of two links (it is on a link that is not its road).
    const bool found = mRunner && mRunnerSlots > 1 && walk.size() >= mFromLinks;
    bool numberAgain = false;
    if (found) {
        mFarAway = farAway;
        mLaneFound.resize(seen.lanes.size());
        mLinkFound.resize(walk.size());
        if (mFindScratch.size() < std::size_t(mRunnerSlots))
            mFindScratch.resize(std::size_t(mRunnerSlots));
        mbListedTwice.store(false, std::memory_order_relaxed);
        const std::size_t chunks = (walk.size() + kLinksPerChunk - 1) / kLinksPerChunk;
        mRunner(int(chunks), [this, &walk](int chunk, int slot) {
            const std::size_t from = std::size_t(chunk) * kLinksPerChunk;
            findLaneLists(from, std::min(walk.size(), from + kLinksPerChunk), slot);
        });
        numberAgain = mbListedTwice.load(std::memory_order_relaxed) || sbNumberingEveryListAgain.load();
        if (numberAgain)
            sRebuildsNumberedAgain.fetch_add(1);
    }
    for (std::size_t w = 0; w < walk.size(); ++w) {
        const LinkFound::State state = found ? mLinkFound[w].state : LinkFound::Left;
        if (!found)
            kSectionsAhead.step(w, walk.size(), [&](std::size_t stage, std::size_t item) {
                prefetchSectionStage(seen.linkRefs[std::size_t(walk[item])], stage);
            });
        const int at = walk[w];
        GLink* link = seen.links.at(at);
        if (!link)
            continue;
        const SectionRef& section = seen.linkRefs[std::size_t(at)];
        const long key = section.key;
        // A link at two places of the scene's list, found without vehicles at the first, is quiet
        // at the second.
        if (isQuietLocked(section))
            continue;
        bool busy = false;
        bool registered = true;
        if (state == LinkFound::Done && !numberAgain) {
            busy = mLinkFound[w].busy;
        } else {
            // The link's lists are looked up only for a lane whose list is not found the same.
            QMap<long, QList<GVehicle*>>* laneMap = nullptr;
            // Mirrors are kept where this place alone writes the link's lists.
            const bool mirrorPlace =
                section.entry && section.entry->scenePlace == at && !section.entry->sceneConnector;
            if (state == LinkFound::Left) {
                // The link's started vehicles that have a road, looked at once for all its lanes.
                sectionVehiclesIntoLocked(section, onLink);
                registered = !onLink.empty();
                keepThoseWithARoad(onLink);
            }
            // Numbered here: on one thread, a link the finding left, or a vehicle found on two links.
            const bool numbers = state == LinkFound::Left || numberAgain;
            // The link's lanes as last taken: no read of the link or lane items in every batch.
            const int lanesEnd = seen.firstLane[std::size_t(at) + 1];
            for (int l = seen.firstLane[std::size_t(at)]; l < lanesEnd; ++l) {
                SceneLane& sceneLane = seen.lanes[std::size_t(l)];
                GLane* lane = sceneLane.lane;
                const std::vector<GVehicle*>* freshOf = &scratch;
                bool sameAsMirror = false;
                LaneFound* laneFound = state == LinkFound::Left ? nullptr : &mLaneFound[std::size_t(l)];
                if (laneFound) {
                    freshOf = &laneFound->fresh;
                    sameAsMirror = laneFound->sameAsMirror;
                } else {
                    laneVehiclesOf(onLink, sceneLane.number, scratch);
                    const bool mirrored =
                        mirrorPlace && sceneLane.mirrorable && sceneLane.mirroredIn == mListTablesSerial;
                    sameAsMirror = mirrored && scratch == sceneLane.mirror;
                }
                const std::vector<GVehicle*>& fresh = *freshOf;
                const int freshCount = int(fresh.size());
                if (laneFound && laneFound->done) {
                    // Rebuilt by the finding; numbered again here, in the walk's order.
                    if (numbers)
                        for (int i = 0; i < freshCount; ++i)
                            fresh[std::size_t(i)]->setListIndex(i);
                    busy = busy || freshCount > 0;
                    continue;
                }
                GVehicle* rearMost = nullptr;
                if (sameAsMirror) {
                    // The list of the tables holds what the mirror does (this place wrote it last, and
                    // nothing else has since): it and its published copy stay, unread.
                    if (numbers)
                        for (int i = 0; i < freshCount; ++i)
                            fresh[std::size_t(i)]->setListIndex(i);
                    rearMost = fresh.empty() ? nullptr : fresh.back();
                } else {
                    if (!laneMap)
                        laneMap = &mhLaneVehis[key];
                    QList<GVehicle*>& list = (*laneMap)[sceneLane.id];
                    if (list.size() == freshCount && std::equal(fresh.cbegin(), fresh.cend(), list.cbegin())) {
                        // The same vehicles in the same order: the list and its published copy stay.
                        if (numbers)
                            for (int i = 0; i < freshCount; ++i)
                                fresh[std::size_t(i)]->setListIndex(i);
                        // But the list another lane of the id wrote, and the changes during the batch
                        // published for the id's first lane, say nothing of this lane's published list.
                        if (sceneLane.sharedId)
                            mPublished.publishRebuilt(mPublished.indexOf(lane), list);
                    } else {
                        // The published list lets go of the storage first, so that it is kept, not copied.
                        const int slot = mPublished.indexOf(lane);
                        mPublished.dropForRebuild(slot);
                        emptyKeepingStorage(list);
                        if (numbers)
                            appendNumbered(list, fresh);
                        else
                            appendUnnumbered(list, fresh);
                        mPublished.publishRebuilt(slot, list);
                    }
                    if (mirrorPlace && sceneLane.mirrorable) {
                        sceneLane.mirror.assign(list.cbegin(), list.cend());
                        sceneLane.mirroredIn = mListTablesSerial;
                    }
                    rearMost = list.isEmpty() ? nullptr : list.constLast();
                }
                if (sceneLane.onOtherLink)
                    mPublished.invalidate(); // readers find the lane's list under another link
                NearestToStart nearest;
                if (!rearMost) {
                    nearest.distance = farAway;
                } else if (laneFound) {
                    // The list holds the vehicles found, so its rear-most is the one found (and marked).
                    busy = true;
                    nearest = laneFound->nearest;
                } else {
                    busy = true;
                    nearest.vehicle = rearMost;
                    nearest.distance = rearMost->driver()->motion().distanceInRoad();
                    rearMost->mRearMostIn.store(mLaneRearMostIn, std::memory_order_relaxed);
                }
                *sceneLane.nearest = nearest;
                sceneLane.rebuiltIn = mLaneRebuilds;
            }
        }
        if (busy)
            mLinksWithVehicles.append(key);
        if (!registered)
            setQuietLocked(section);
        else
            mLinkPlaces.notQuiet.push_back(at);
    }
    sectionLock.unlock();
    // The flags of the lanes rebuilt are cleared; the others stay set.
    std::lock_guard<std::mutex> guard(mChangedLock);
    std::size_t stillFlagged = 0;
    for (GLane* lane : mFlaggedLanes) {
        if (rebuiltInLastPass(lane))
            mhLaneChanged[lane] = false;
        else
            mFlaggedLanes[stillFlagged++] = lane;
    }
    mFlaggedLanes.resize(stillFlagged);
    if (sbCheckingRebuilds.load())
        checkLaneListsAgainstAFreshSort();
}

namespace {
// A section's list as the rebuild has always made it: the vehicles it keeps, in the section's
// order, sorted by distance alone, stable.
template <typename Keep> std::vector<GVehicle*> freshSortOf(const std::vector<GVehicle*>& section, Keep keep)
{
    std::vector<GVehicle*> out;
    for (GVehicle* v : section)
        if (keep(v))
            out.push_back(v);
    if (out.size() > 1)
        drivingshorthands::stableSortShort(out.begin(), out.end(), furtherAlong);
    return out;
}

bool sameVehicles(const QList<GVehicle*>* list, const std::vector<GVehicle*>& vehicles)
{
    if (!list)
        return vehicles.empty();
    return list->size() == int(vehicles.size()) && std::equal(vehicles.cbegin(), vehicles.cend(), list->cbegin());
}
} // namespace

void VehicleSupervisor::checkLaneListsAgainstAFreshSort()
{
    sRebuildsChecked.fetch_add(1);
    // Under mListLock and mQuietLock (the rebuild's); every link of the scene, walked or not.
    const SceneSections& seen = mSeenSections;
    std::shared_lock<std::shared_mutex> sectionLock(mSectionLock);
    SectionBuffer onLink;
    for (int at = 0; at < seen.links.size(); ++at) {
        if (!seen.links.at(at) || std::size_t(at) + 1 >= seen.firstLane.size())
            continue;
        const SectionRef& section = seen.linkRefs[std::size_t(at)];
        sectionVehiclesIntoLocked(section, onLink);
        const auto laneMap = mhLaneVehis.constFind(section.key);
        for (int l = seen.firstLane[std::size_t(at)]; l < seen.firstLane[std::size_t(at) + 1]; ++l) {
            const SceneLane& sceneLane = seen.lanes[std::size_t(l)];
            // A list two lanes write, or one kept under another link, is the last writer's.
            if (!sceneLane.mirrorable)
                continue;
            const int index = sceneLane.number;
            const std::vector<GVehicle*> expected = freshSortOf(onLink, [index](GVehicle* v) {
                const VehicleDriving* d = v->driver();
                if (!d || !v->isStarted() || !positionWhileNoWorkerDrives(v).mpRoad)
                    return false;
                const LaneChanger& changer = d->laneChanger();
                const int number = d->motion().laneNumber();
                if (number == index)
                    return true;
                if (!changer.laneSwitchedOnTrace() || 2 * changer.trace().points().size() / 3 <= changer.traceSegment())
                    return false;
                return (changer.tracingType() == VehicleDriving::ToLeftLane && number - 1 == index) ||
                       (changer.tracingType() == VehicleDriving::ToRightLane && number + 1 == index);
            });
            const QList<GVehicle*>* list = nullptr;
            if (laneMap != mhLaneVehis.constEnd()) {
                const auto found = laneMap->constFind(sceneLane.id);
                if (found != laneMap->constEnd())
                    list = &found.value();
            }
            const QList<GVehicle*>* published = nullptr;
            const bool publishedFound = mPublished.find(sceneLane.lane, published);
            if (!sameVehicles(list, expected) || (publishedFound && !sameVehicles(published, expected)))
                sListsUnlikeAFreshSort.fetch_add(1);
        }
    }
}

void VehicleSupervisor::checkLaneConnectorListsAgainstAFreshSort()
{
    // Under mListLock, mQuietLock and mChangedLock (the rebuild's). Only the lists the rebuild
    // makes: a flagged lane connector's own.
    const SceneSections& seen = mSeenSections;
    std::shared_lock<std::shared_mutex> sectionLock(mSectionLock);
    SectionBuffer onConnector;
    for (int at = 0; at < seen.connectors.size(); ++at) {
        GConnector* connector = seen.connectors.at(at);
        if (!connector)
            continue;
        sectionVehiclesIntoLocked(seen.connectorRefs[std::size_t(at)], onConnector);
        const auto lcMap = mhLaneConnectorVehis.constFind(connector);
        for (GLaneConnector* lc : connector->gLaneConnectors()) {
            if (!lc || lc->gConnector() != connector || !mhLaneConnectorChanged.value(lc, false))
                continue;
            const long fromId = laneIdOf(lc, true);
            const long toId = laneIdOf(lc, false);
            const std::vector<GVehicle*> expected = freshSortOf(onConnector, [&](GVehicle* v) {
                const RoadAndSegmIndex position = positionWhileNoWorkerDrives(v);
                return position.mpRoad && position.mpLaneConnector &&
                       (position.mpLaneConnector == lc || (laneIdOf(position.mpLaneConnector, true) == fromId &&
                                                           laneIdOf(position.mpLaneConnector, false) == toId));
            });
            const QList<GVehicle*>* list = nullptr;
            if (lcMap != mhLaneConnectorVehis.constEnd()) {
                const auto found = lcMap->constFind(lc);
                if (found != lcMap->constEnd())
                    list = &found.value();
            }
            const QList<GVehicle*>* published = nullptr;
            const bool publishedFound = mPublished.find(lc, published);
            if (!sameVehicles(list, expected) || (publishedFound && !sameVehicles(published, expected)))
                sListsUnlikeAFreshSort.fetch_add(1);
        }
    }
}

void VehicleSupervisor::calcGVehicleOnLaneConnector()
{
    if (!runimage::hasNetwork())
        return;
    const double farAway = RunContext::metresToPixels(1000);
    std::unique_lock<std::shared_mutex> lock(mListLock);
    std::lock_guard<std::mutex> quietGuard(mQuietLock);
    // Workers set the flags while they drive, not during the rebuild.
    std::lock_guard<std::mutex> changedGuard(mChangedLock);
    beginPublishing();
    mLaneConnectorRearMostIn = nextRearMostNumber();
    // A quiet connector keeps empty lists.
    mConnectorsWithVehicles.clear();
    // Each vehicle's lane connector and its two lanes, read once for all lane connectors of the
    // connector (one position lock per vehicle, not one per vehicle and lane connector).
    struct Placed
    {
        GVehicle* vehicle;
        GLaneConnector* lc;
        long fromId, toId;
    };
    QVarLengthArray<Placed, 32> placed;
    SectionBuffer& onConnector = mSectionScratch;
    // The scene's connectors in its order.
    takeSceneSections();
    takeScenePlaces();
    const SceneSections& seen = mSeenSections;
    // Of the connectors in the scene's order those that are not quiet: every list of a quiet one
    // was empty at its last rebuild and no vehicle has been registered on it since (leaving only
    // shortens lists), so a rebuild would change nothing.
    takePlacesToWalk(mConnectorPlaces, seen.alwaysConnectors, seen.connectors.size());
    const std::vector<int>& walk = mConnectorPlaces.walk;
    // The mirrors are by the slots of one image.
    const runimage::Image* image = runimage::current();
    const std::uint64_t imageSerial = image ? image->serial() : 0;
    if (imageSerial != mLaneConnectorMirrorsImage) {
        mLaneConnectorMirrors.clear();
        mLaneConnectorMirrors.resize(image ? image->paths().size() : 0);
        mLaneConnectorMirrorsImage = imageSerial;
    }
    std::vector<GVehicle*>& fresh = mLaneConnectorScratch;
    // The section sets are read for every connector walked; no worker registers a vehicle now.
    std::shared_lock<std::shared_mutex> sectionLock(mSectionLock);
    for (std::size_t w = 0; w < walk.size(); ++w) {
        kSectionsAhead.step(w, walk.size(), [&](std::size_t stage, std::size_t item) {
            prefetchSectionStage(seen.connectorRefs[std::size_t(walk[item])], stage);
        });
        const int at = walk[w];
        GConnector* connector = seen.connectors.at(at);
        if (!connector)
            continue;
        const SectionRef& section = seen.connectorRefs[std::size_t(at)];
        if (isQuietLocked(section))
            continue;
        // The connector's lists are looked up only for a lane connector whose list is not found the same.
        QMap<GLaneConnector*, QList<GVehicle*>>* lcMap = nullptr;
        sectionVehiclesIntoLocked(section, onConnector);
        const bool registered = !onConnector.empty();
        placed.clear();
        for (GVehicle* v : onConnector) {
            const RoadAndSegmIndex position = positionWhileNoWorkerDrives(v);
            if (position.mpRoad && position.mpLaneConnector)
                placed.append({v, position.mpLaneConnector, laneIdOf(position.mpLaneConnector, true),
                               laneIdOf(position.mpLaneConnector, false)});
        }
        bool allEmpty = true;
        // The connector's own list: no copy and no cast per lane connector in every batch.
        for (GLaneConnector* lc : connector->gLaneConnectors()) {
            if (!lc)
                continue;
            auto it = mhLaneConnectorChanged.find(lc);
            if (it == mhLaneConnectorChanged.end())
                it = mhLaneConnectorChanged.insert(lc, false);
            GVehicle* rearMost = nullptr;
            if (it.value()) {
                // Once flagged, a lane connector is rebuilt in every later batch of the run.
                const int slot = mPublished.indexOf(lc);
                fresh.clear();
                const long fromId = laneIdOf(lc, true);
                const long toId = laneIdOf(lc, false);
                for (const Placed& p : placed) {
                    // The lane connector itself needs no comparison of its lanes.
                    if (p.lc == lc || (p.fromId == fromId && p.toId == toId))
                        fresh.push_back(p.vehicle);
                }
                if (fresh.size() > 1)
                    drivingshorthands::stableSortShort(fresh.begin(), fresh.end(), furtherAlong);
                // A copy by the list's slot: a connector at two places of the scene's list fills
                // its lists the same at both.
                const bool ownList =
                    slot >= 0 && std::size_t(slot) < mLaneConnectorMirrors.size() && lc->gConnector() == connector;
                LaneConnectorMirror* mirror = ownList ? &mLaneConnectorMirrors[std::size_t(slot)] : nullptr;
                if (mirror && mirror->tablesSerial == mListTablesSerial && fresh == mirror->vehicles) {
                    // The list of the tables and its published copy hold these, in this order.
                    for (std::size_t i = 0; i < fresh.size(); ++i)
                        fresh[i]->setListIndex(int(i));
                } else {
                    if (!lcMap)
                        lcMap = &mhLaneConnectorVehis[connector];
                    QList<GVehicle*>& list = (*lcMap)[lc];
                    mPublished.dropForRebuild(slot);
                    emptyKeepingStorage(list);
                    appendNumbered(list, fresh);
                    if (lc->gConnector() == connector)
                        mPublished.publishRebuilt(slot, list);
                    else
                        mPublished.invalidate(); // readers find the list under another connector
                    if (mirror) {
                        mirror->vehicles = fresh;
                        mirror->tablesSerial = mListTablesSerial;
                    }
                }
                rearMost = fresh.empty() ? nullptr : fresh.back();
            } else {
                if (!lcMap)
                    lcMap = &mhLaneConnectorVehis[connector];
                const QList<GVehicle*>& list = (*lcMap)[lc];
                rearMost = list.isEmpty() ? nullptr : list.constLast();
            }
            NearestToStart nearest;
            if (!rearMost) {
                nearest.distance = farAway;
            } else {
                allEmpty = false;
                nearest.vehicle = rearMost;
                nearest.distance = rearMost->driver()->motion().distanceInRoad();
                rearMost->mRearMostIn.store(mLaneConnectorRearMostIn, std::memory_order_relaxed);
            }
            mhLaneConnectorNearestToStart.insert(lc, nearest);
        }
        if (!allEmpty)
            mConnectorsWithVehicles.append(connector);
        if (!registered && allEmpty)
            setQuietLocked(section);
        else
            mConnectorPlaces.notQuiet.push_back(at);
    }
    sectionLock.unlock();
    if (sbCheckingRebuilds.load())
        checkLaneConnectorListsAgainstAFreshSort();
}

// ---------------------------------------------------------------------------------------------
// Published lists
// ---------------------------------------------------------------------------------------------

const QList<GVehicle*>* VehicleSupervisor::tableListOf(const runimage::Path& path) const
{
    return path.lane ? tableListOfLane(path.lane) : tableListOfLaneConnector(path.laneConnector);
}

const QList<GVehicle*>* VehicleSupervisor::tableListOfLane(GLane* lane) const
{
    GLink* link = lane ? lane->gLink() : nullptr;
    const auto outer = link ? mhLaneVehis.constFind(link->id()) : mhLaneVehis.constEnd();
    if (outer == mhLaneVehis.constEnd())
        return nullptr;
    const auto inner = outer->constFind(lane->id());
    return inner == outer->constEnd() ? nullptr : &inner.value();
}

const QList<GVehicle*>* VehicleSupervisor::tableListOfLaneConnector(GLaneConnector* lc) const
{
    GConnector* connector = lc ? lc->gConnector() : nullptr;
    const auto outer = connector ? mhLaneConnectorVehis.constFind(connector) : mhLaneConnectorVehis.constEnd();
    if (outer == mhLaneConnectorVehis.constEnd())
        return nullptr;
    const auto inner = outer->constFind(lc);
    return inner == outer->constEnd() ? nullptr : &inner.value();
}

void VehicleSupervisor::beginPublishing()
{
    const runimage::Image* image = runimage::current();
    // Each slot names the table's own record of its lane (by the id the slots keep) or lane
    // connector; a record not there yet is made as the one a look-up of a missing key gives.
    mPublished.beginRebuild(
        image, [&](int index) { return tableListOf(image->paths()[std::size_t(index)]); },
        [&](int index) -> const NearestToStart* {
            const runimage::Path& path = image->paths()[std::size_t(index)];
            if (path.lane)
                return &mhLaneNearestToStart[path.lane->id()];
            return path.laneConnector ? &mhLaneConnectorNearestToStart[path.laneConnector] : nullptr;
        });
}

void VehicleSupervisor::takeOutOfLinkLists(GVehicle* vehicle, ISection* road, long linkId)
{
    const auto outer = mhLaneVehis.find(linkId);
    if (outer == mhLaneVehis.end())
        return;
    QVector<long> changed;
    for (auto it = outer->begin(); it != outer->end(); ++it)
        if (it->removeAll(vehicle) > 0)
            changed.append(it.key());
    if (!changed.isEmpty()) {
        mEditedLinks.push_back(linkId);
        publishLaneChanges(road, linkId, changed);
    }
}

void VehicleSupervisor::publishLaneChanges(ISection* road, long linkId, const QVector<long>& laneIds)
{
    GLink* link = runimage::gLink(road);
    for (long laneId : laneIds) {
        GLane* found = nullptr;
        if (link)
            for (GLane* lane : qAsConst(link->mlGLane))
                if (lane && lane->id() == laneId && lane->gLink() && lane->gLink()->id() == linkId) {
                    found = lane;
                    break;
                }
        const QList<GVehicle*>* list = found ? tableListOfLane(found) : nullptr;
        if (!list) {
            // A list the slots cannot name: readers go to the tables until the next rebuild.
            mPublished.invalidate();
            return;
        }
        const int slot = mPublished.indexOf(found);
        if (slot >= 0)
            mPublished.publishChange(slot, *list);
    }
}

void VehicleSupervisor::publishLaneConnectorChange(GLaneConnector* laneConnector, const QList<GVehicle*>& list)
{
    const int slot = mPublished.indexOf(laneConnector);
    if (slot >= 0)
        mPublished.publishChange(slot, list);
    // The rebuild's copy of the list no longer holds.
    if (slot >= 0 && std::size_t(slot) < mLaneConnectorMirrors.size())
        mLaneConnectorMirrors[std::size_t(slot)].tablesSerial = 0;
}

// ---------------------------------------------------------------------------------------------
// Lists
// ---------------------------------------------------------------------------------------------

namespace {
const QList<GVehicle*> kNoVehicles;
} // namespace

const QList<GVehicle*>& VehicleSupervisor::laneList(GLane* lane, QList<GVehicle*>& copy) const
{
    // A thread stepping a vehicle reads the published list in place.
    const QList<GVehicle*>* published = nullptr;
    if (lane && steppedonthisthread::tpStepped && mPublished.find(lane, published))
        return published ? *published : kNoVehicles;
    copy = lGVehicleInSameLane(lane);
    return copy;
}

QList<GVehicle*> VehicleSupervisor::lGVehicleInSameLane(GLane* lane) const
{
    if (!lane)
        return {};
    // A thread stepping a vehicle reads the published list.
    const QList<GVehicle*>* published = nullptr;
    if (steppedonthisthread::tpStepped && mPublished.find(lane, published))
        return published ? *published : QList<GVehicle*>();
    if (!lane->gLink())
        return {};
    std::shared_lock<std::shared_mutex> lock(mListLock);
    const auto outer = mhLaneVehis.constFind(lane->gLink()->id());
    if (outer == mhLaneVehis.constEnd())
        return {};
    return outer->value(lane->id());
}

QList<GVehicle*> VehicleSupervisor::lGVehicleInSameLane(GVehicle* vehicle)
{
    bool onLink = false;
    GLane* lane = laneListedOn(vehicle, onLink);
    return onLink ? lGVehicleInSameLane(lane) : QList<GVehicle*>();
}

GLane* VehicleSupervisor::laneListedOn(GVehicle* vehicle, bool& onLink)
{
    return laneListedOn(vehicle, positionOf(vehicle), onLink);
}

GLane* VehicleSupervisor::laneListedOn(GVehicle* vehicle, const RoadAndSegmIndex& position, bool& onLink)
{
    VehicleDriving* d = vehicle ? vehicle->driver() : nullptr;
    onLink = d && position.mpRoad && position.mpRoad->isLink();
    if (!onLink)
        return nullptr;
    repairUnregistered(vehicle, position);
    return laneAt(position.mpRoad, d->motion().laneNumber());
}

void VehicleSupervisor::repairUnregistered(GVehicle* vehicle, const RoadAndSegmIndex& position)
{
    VehicleDriving* d = vehicle->driver();
    if (!hasSectionVehicles(d->motion().roadId())) {
        remove(vehicle, false);
        d->motion().setRoadId(position.mpRoad->id());
    }
}

VehicleSupervisor::ListTables VehicleSupervisor::listTables() const
{
    std::shared_lock<std::shared_mutex> lock(mListLock);
    return ListTables{mhLaneVehis, mhLaneConnectorVehis, mLinksWithVehicles, mConnectorsWithVehicles};
}

QList<GVehicle*> VehicleSupervisor::lGVehileInSameGLC(GLaneConnector* laneConnector) const
{
    const QList<GVehicle*>* published = nullptr;
    if (laneConnector && steppedonthisthread::tpStepped && mPublished.find(laneConnector, published))
        return published ? *published : QList<GVehicle*>();
    GConnector* connector = laneConnector ? laneConnector->gConnector() : nullptr;
    if (!connector)
        return {};
    std::shared_lock<std::shared_mutex> lock(mListLock);
    const auto outer = mhLaneConnectorVehis.constFind(connector);
    if (outer == mhLaneConnectorVehis.constEnd())
        return {};
    return outer->value(laneConnector);
}

void VehicleSupervisor::appendConnectorsLanesVehicles(GConnector* connector, QList<GVehicle*>& out) const
{
    if (!connector)
        return;
    if (steppedonthisthread::tpStepped) {
        // A thread stepping a vehicle reads the published lists.
        for (GLaneConnector* laneConnector : connector->gLaneConnectors())
            out.append(lGVehileInSameGLC(laneConnector));
        return;
    }
    std::shared_lock<std::shared_mutex> lock(mListLock);
    // Each lane connector's list is the one under its own connector, as lGVehileInSameGLC finds it;
    // the connector's own table is looked up once.
    const auto own = mhLaneConnectorVehis.constFind(connector);
    for (GLaneConnector* laneConnector : connector->gLaneConnectors()) {
        GConnector* listedUnder = laneConnector ? laneConnector->gConnector() : nullptr;
        if (!listedUnder)
            continue;
        const auto outer = listedUnder == connector ? own : mhLaneConnectorVehis.constFind(listedUnder);
        if (outer == mhLaneConnectorVehis.constEnd())
            continue;
        const auto inner = outer->constFind(laneConnector);
        if (inner != outer->constEnd())
            out.append(inner.value());
    }
}

QList<GVehicle*> VehicleSupervisor::lGVehicleOnRoad(long id, int type) const
{
    return sectionVehicles(type == NetItemType::GConnectorType ? id + kConnectorKeyOffset : id);
}

void VehicleSupervisor::vehiclesOnRoadInto(long id, int type, QList<GVehicle*>& out) const
{
    emptyKeepingStorage(out);
    const long key = type == NetItemType::GConnectorType ? id + kConnectorKeyOffset : id;
    if (isKnownEmptySection(key))
        return;
    std::shared_lock<std::shared_mutex> lock(mSectionLock);
    // The order of values(key): the most recently registered first. The entry is looked up under
    // the lock, since the run's start replaces the table under it.
    if (const SectionTable::Entry* entry = mSectionTable.find(key)) {
        for (auto it = entry->registered.crbegin(); it != entry->registered.crend(); ++it)
            out.append(*it);
        return;
    }
    for (auto it = mhSectionVehis.constFind(key); it != mhSectionVehis.constEnd() && it.key() == key; ++it)
        out.append(it.value());
}

bool VehicleSupervisor::hasVehiclesOnRoad(long id, int type) const
{
    return hasSectionVehicles(type == NetItemType::GConnectorType ? id + kConnectorKeyOffset : id);
}

NearestToStart VehicleSupervisor::laneNearestToStart(long laneId) const
{
    std::shared_lock<std::shared_mutex> lock(mListLock);
    return mhLaneNearestToStart.value(laneId);
}

NearestToStart VehicleSupervisor::laneNearestToStart(GLane* lane) const
{
    if (!lane)
        return NearestToStart();
    const long id = lane->id();
    if (steppedonthisthread::tpStepped)
        if (const NearestToStart* published = mPublished.nearestOfLane(lane, id))
            return *published;
    return laneNearestToStart(id);
}

bool VehicleSupervisor::mayBeNearestToStart(const GVehicle* vehicle) const
{
    const quint32 in = vehicle->mRearMostIn.load(std::memory_order_relaxed);
    return in != 0 && (in == mLaneRearMostIn || in == mLaneConnectorRearMostIn);
}

NearestToStart VehicleSupervisor::laneConnectorNearestToStart(GLaneConnector* laneConnector) const
{
    if (laneConnector && steppedonthisthread::tpStepped)
        if (const NearestToStart* published = mPublished.nearestOfLaneConnector(laneConnector))
            return *published;
    std::shared_lock<std::shared_mutex> lock(mListLock);
    return mhLaneConnectorNearestToStart.value(laneConnector);
}

void VehicleSupervisor::markLaneChanged(GLane* lane)
{
    if (!lane)
        return;
    std::lock_guard<std::mutex> guard(mChangedLock);
    bool& flag = mhLaneChanged[lane];
    if (!flag) {
        flag = true;
        mFlaggedLanes.push_back(lane);
    }
}

void VehicleSupervisor::markLaneConnectorChanged(GLaneConnector* laneConnector)
{
    if (!laneConnector)
        return;
    std::lock_guard<std::mutex> guard(mChangedLock);
    mhLaneConnectorChanged.insert(laneConnector, true);
}

bool VehicleSupervisor::isLaneChanged(GLane* lane) const
{
    std::lock_guard<std::mutex> guard(mChangedLock);
    return mhLaneChanged.value(lane, false);
}

bool VehicleSupervisor::isLaneConnectorChanged(GLaneConnector* laneConnector) const
{
    std::lock_guard<std::mutex> guard(mChangedLock);
    return mhLaneConnectorChanged.value(laneConnector, false);
}

// ---------------------------------------------------------------------------------------------
// Look-ups
// ---------------------------------------------------------------------------------------------

namespace {
bool isVisible(GVehicle* v)
{
    if (v->isStarted())
        return true;
    VehicleDriving* d = v->driver();
    return d && positionOf(v).mpRoad && d->motion().drivenDistance() <= RunContext::metresToPixels(20);
}
} // namespace

IVehicle* VehicleSupervisor::findVehicleById(long id)
{
    for (Node* node = firstNode(); node; node = node->mpNext) {
        GVehicle* v = &node->mElement;
        if (isVisible(v) && v->id() == id)
            return v;
    }
    return nullptr;
}

IVehicle* VehicleSupervisor::findVehicleByName(QString name)
{
    for (Node* node = firstNode(); node; node = node->mpNext) {
        GVehicle* v = &node->mElement;
        if (isVisible(v) && v->name() == name)
            return v;
    }
    return nullptr;
}

QList<IVehicle*> VehicleSupervisor::vehisInLink(long linkId)
{
    return toInterfaces(sectionVehicles(linkId));
}

QList<IVehicle*> VehicleSupervisor::vehisInConnector(long connectorId)
{
    return toInterfaces(sectionVehicles(connectorId + kConnectorKeyOffset));
}

QList<IVehicle*> VehicleSupervisor::vehisInLane(long laneId)
{
    GLane* lane = runimage::laneById(laneId);
    return toInterfaces(lGVehicleInSameLane(lane));
}

QList<IVehicle*> VehicleSupervisor::vehisInLaneConnector(long connectorId, long fromLaneId, long toLaneId)
{
    GConnector* connector = runimage::connectorById(connectorId);
    if (!connector)
        return {};
    for (ILaneConnector* iLc : connector->laneConnectors()) {
        GLaneConnector* lc = runimage::gLaneConnector(iLc);
        if (lc && laneIdOf(lc, true) == fromLaneId && laneIdOf(lc, false) == toLaneId)
            return toInterfaces(lGVehileInSameGLC(lc));
    }
    return {};
}

void VehicleSupervisor::announceToScene(QGraphicsItem* item)
{
    const std::shared_lock<std::shared_mutex> handOver = rundrawing::handOverLock();
    emit forAddItemToScene(item);
}
