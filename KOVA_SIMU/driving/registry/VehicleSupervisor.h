// The registry of the running vehicles of one run (its run object owns it; RunContext::vehicles()
// answers with it). It keeps three views: the chain of every vehicle created in the run (oldest first), the set of vehicles
// registered on each link and connector, and for every lane and lane connector the list of its
// vehicles front-most first, rebuilt once per batch by the manager thread. It owns no vehicle
// (they belong to the pool). Three read-write locks guard the views: the chain lock (chain ends
// and counters), the section lock (the section sets) and the list lock (the per-lane and
// per-lane-connector lists and the nearest-to-start records). Workers register and unregister
// vehicles during a batch; the manager rebuilds the lists between batches; the GUI thread and
// the simulation interface read the chain and copies of the lists; the threads stepping vehicles
// read the lists and the nearest-to-start records without the lock where they are published
// (PublishedLaneLists.h). Distances in scene pixels.
#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QMultiHash>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QVarLengthArray>
#include <QVector>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "IVehicleSupervisor.h"
#include "ItemRunner.h"
#include "KovaSimuGlobal.h"
#include "LaneLists.h"
#include "MemPool.h"
#include "PublishedLaneLists.h"
#include "RunContext.h"
#include "SectionTable.h"
#include "StagedPrefetch.h"
#include "VehiclePools.h"

class CrossPointInfo;
class GConnector;
class GLane;
class GLaneConnector;
class GVehicle;
class ISection;
class QGraphicsItem;
struct RoadAndSegmIndex;

class KOVA_SIMU_EXPORT VehicleSupervisor : public QObject, public IVehicleSupervisor
{
    Q_OBJECT

public:
    using Node = MemCache::MemNode<GVehicle>;
    // Section key of a connector: its id plus this offset (a link is keyed by its id).
    static constexpr long kConnectorKeyOffset = 10000000;

    explicit VehicleSupervisor(QObject* parent = nullptr);
    ~VehicleSupervisor() override;

    // The pools every vehicle and trajectory point of the registry's run comes from.
    VehiclePools& pools() { return mPools; }

    // Run start: forgets which lanes and lane connectors changed, and takes the scene's links and
    // connectors as the sections whose registered vehicles are counted for hasVehiclesOnRoad.
    void init();
    // Registers the vehicle on its current road (link or connector) and opens a passing record
    // of the entered section. A null vehicle, one without a road or with road id 0 is ignored.
    void put(GVehicle* vehicle, ISection* enteredSection, bool unused = true);
    // Unregisters the vehicle from its current road and closes its last passing record; with
    // recordLeaveTime the current simulation time becomes its leave time.
    void remove(GVehicle* vehicle, bool recordLeaveTime);
    // Run end: empties the section sets and the lists (the changed flags and the nearest-to-start
    // records stay).
    void removeAll();
    // Back to the state at library load: every view, flag and nearest-to-start record emptied
    // and the chain forgotten (its nodes belong to the pool). For a network that is closed.
    void clearAll();

    // --- The chain of the run's vehicles ---
    // Appends a newly created vehicle's pool node (null is ignored).
    void appendGVehicleToQueue(Node* node);
    // Takes a node out of the chain and counts it as released (manager thread only).
    void takeFromQueue(Node* node);
    // Empties the chain without touching its nodes (they belong to the pool).
    void clearQueue();
    int vehicleCount() const;
    int releasedCount() const { return mReleasedCount; }
    // The started vehicles of the chain: what a walk over the chain counting its started vehicles
    // finds, without the walk. Kept as vehicles start and stop (GVehicle::setStarted) and as the
    // chain gains and loses them. Any thread; exact between batches, while no vehicle starts or
    // stops.
    int startedCount() const { return mStartedCount.load(std::memory_order_relaxed); }
    // GVehicle::setStarted's report that the vehicle's started flag changed (on the thread that
    // steps the vehicle, or between batches; never beside the chain's append or removal of the
    // same vehicle).
    void startedChanged(const GVehicle& vehicle, bool started);
    // The first node; a walk from it relies on nodes being unlinked by the manager only.
    Node* firstNode() const;
    // Every vehicle of the chain, oldest first.
    QList<GVehicle*> chainVehicles() const;

    // --- Per-batch rebuild (manager thread, while no worker drives) ---
    void calcGVehicleOnLane();
    void calcGVehicleOnLaneConnector();
    // A check for tests and debugging (off by default), of every registry (each run has its own):
    // after each rebuild every lane list and every rebuilt lane-connector list of the tables is
    // compared with a sort of its section's vehicles made from nothing kept, and each list unlike it
    // is counted, in one count of all registries.
    static void setCheckingRebuilds(bool on) { sbCheckingRebuilds = on; }
    // The runner (ItemRunner.h, slotCount slots) the lane-list rebuild may hand its links to, in
    // chunks, when it walks at least fromLinks of them; none (the default) rebuilds on the calling
    // thread. What the rebuild leaves is the same either way (manager thread, between runs or batches).
    void setItemRunner(ItemRunner runner, int slotCount, std::size_t fromLinks)
    {
        mRunner = std::move(runner);
        mRunnerSlots = mRunner ? slotCount : 0;
        mFromLinks = fromLinks;
    }
    static std::uint64_t rebuiltListsUnlikeAFreshSort() { return sListsUnlikeAFreshSort.load(); }
    // The rebuilds so checked, in all registries.
    static std::uint64_t rebuildsChecked() { return sRebuildsChecked.load(); }
    // Lane-list rebuilds on several threads, of any registry, that found a vehicle on the lists of
    // two links and numbered every list again on the manager's thread, so far (tests).
    static std::uint64_t rebuildsNumberedAgain() { return sRebuildsNumberedAgain.load(); }
    // Tests: every later lane-list rebuild on several threads numbers every list again as if a
    // vehicle had been found on two links (off by default).
    static void setNumberingEveryListAgain(bool on) { sbNumberingEveryListAgain = on; }
    // The scene's connectors, in its order, on which a vehicle is registered (manager thread,
    // between batches); out keeps its storage. Only the connectors the next lane-connector rebuild
    // would walk are looked at (every one before the first rebuild).
    void registeredConnectorsInto(QVector<GConnector*>& out);
    // For the refill of the workers' link records (manager thread, between batches): the places in
    // the scene's list of links of those that may hold a registered vehicle, ascending, into out
    // (its storage kept): those the next lane-list rebuild would walk. False, with out empty,
    // while that rebuild would walk every link (before the first one, or once the scene's lists
    // have changed). placesSerial names the places; it changes whenever they are taken anew.
    bool linkPlacesThatMayHoldVehiclesInto(std::vector<int>& out, std::uint64_t& placesSerial);
    // The place of the link key whose registered vehicles put it among those places as long as
    // the places' serial stays (its record is at that one place of the scene's links, as they were
    // when the places were last asked for); -1 for a key that is not so.
    int onePlaceOfLinkKey(long key) const;

    // The lists as the threads that step vehicles read them (see PublishedLaneLists.h).
    const PublishedLaneLists& publishedLists() const { return mPublished; }

    // --- Lists (copies: a list changes with every rebuild) ---
    // The lane's vehicles, front-most first; empty when the lane has none.
    QList<GVehicle*> lGVehicleInSameLane(GLane* lane) const;
    // The list of the lane the vehicle is on; empty for a vehicle that is not on a link. A vehicle
    // registered on no section is unregistered and its road id reset to its current link's id.
    QList<GVehicle*> lGVehicleInSameLane(GVehicle* vehicle);
    // The lane connector's vehicles, front-most first.
    QList<GVehicle*> lGVehileInSameGLC(GLaneConnector* laneConnector) const;
    // What lGVehileInSameGLC gives for each lane connector of the connector in its order, appended
    // to out, with the list lock taken once for all of them (the manager's connector list).
    void appendConnectorsLanesVehicles(GConnector* connector, QList<GVehicle*>& out) const;
    // Both list tables at once, taken under one lock, for a reader that looks up many lanes and
    // lane connectors while no worker drives (the copies share the tables' data: drop them
    // before the workers go on, or the next change copies the tables).
    struct ListTables
    {
        QHash<long, QMap<long, QList<GVehicle*>>> laneVehicles; // link id -> lane id -> front-most first
        QHash<GConnector*, QMap<GLaneConnector*, QList<GVehicle*>>> laneConnectorVehicles;
        // The links and connectors whose lists may hold a vehicle (each at least once): every
        // other one's lists are empty. A reader that needs only the busy lists walks these.
        QVector<long> linksWithVehicles;
        QVector<GConnector*> connectorsWithVehicles;
    };
    ListTables listTables() const;
    // The vehicles registered on a section (id plus the connector offset for type 65540), the
    // most recently registered first.
    QList<GVehicle*> lGVehicleOnRoad(long id, int type) const;
    // The same into a list whose storage is kept from batch to batch. This and hasVehiclesOnRoad
    // read the run's section counts without the section lock: for the run's manager and stepping
    // threads only (why that is safe: SectionTable.h).
    void vehiclesOnRoadInto(long id, int type, QList<GVehicle*>& out) const;
    // Whether any vehicle is registered on the section (as lGVehicleOnRoad), without copying them.
    bool hasVehiclesOnRoad(long id, int type) const;
    // Kept for callers written against the older registry: no vehicle is handed out for driving
    // by number, and no area holds a list of its own (null and an empty list, whatever is registered).
    GVehicle* lGVehicleForDriving(int) { return nullptr; }
    QList<GVehicle*> lGVehicleInSameArea(GVehicle*) { return {}; }
    // Many links' vehicles read in one pass (manager thread, while no worker drives): the section
    // lock is held for reading while the pass lives, taken once for the pass rather than once a link.
    class SectionReadPass
    {
    public:
        explicit SectionReadPass(const VehicleSupervisor& registry) : mRegistry(registry), mLock(registry.mSectionLock)
        {}
        // What vehiclesOnRoadInto(linkId, the link type, out) gives less the vehicles keep(vehicle)
        // refuses, in the same order, written over out in place: out keeps its storage, and an
        // empty one is given none.
        template <typename Keep> void linkVehiclesInto(long linkId, QList<GVehicle*>& out, Keep keep) const;
        // The same with the link's record in the run's table as an earlier call found it (record,
        // in the table of serial tableSerial): looked up again only when the table has been
        // replaced since.
        template <typename Keep>
        void linkVehiclesInto(long linkId, const SectionTable::Entry*& record, std::uint64_t& tableSerial,
                              QList<GVehicle*>& out, Keep keep) const;

    private:
        const VehicleSupervisor& mRegistry;
        std::shared_lock<std::shared_mutex> mLock;
    };
    // The rear-most vehicle of a lane (by id) or lane connector; a null vehicle and distance 0
    // for one the rebuild has not seen. The rebuilds alone write these records, so a thread
    // stepping a vehicle reads them through the published slots without the list lock.
    NearestToStart laneNearestToStart(long laneId) const;
    // The same for the lane's id as it stands now (a null lane has none).
    NearestToStart laneNearestToStart(GLane* lane) const;
    NearestToStart laneConnectorNearestToStart(GLaneConnector* laneConnector) const;
    // The vehicle nearest to the start among the lane connectors of connector that leave lane
    // (vehicle null when none holds one; distance in px from that lane connector's start).
    NearestToStart nearestToStartLeavingLane(GConnector* connector, GLane* lane) const;
    // Whether the vehicle may be named by a nearest-to-start record of a lane or lane connector:
    // true for every vehicle a record names (and perhaps for others), false for the rest. A rebuild
    // marks the rear-most vehicle of each list it takes with its own number; the lists it does not
    // walk are empty, so their records name none. Manager thread, between batches and while it
    // drives a list (the records change only in the rebuilds).
    bool mayBeNearestToStart(const GVehicle* vehicle) const;

    // Announces a vehicle that starts driving to the scene (forAddItemToScene); from a thread
    // other than the scene's, under the scene's hand-over lock.
    void announceToScene(QGraphicsItem* item);

    // --- Changed flags (set by workers when a vehicle enters or leaves a lane) ---
    void markLaneChanged(GLane* lane);
    void markLaneConnectorChanged(GLaneConnector* laneConnector);
    bool isLaneChanged(GLane* lane) const;
    bool isLaneConnectorChanged(GLaneConnector* laneConnector) const;

    // The first visible vehicle (started, or not started on a road within 20 m of its start)
    // with that id or name, null when none.
    IVehicle* findVehicleById(long id);
    IVehicle* findVehicleByName(QString name);

    // --- IVehicleSupervisor ---
    QList<IVehicle*> vehisInLink(long linkId) override;
    QList<IVehicle*> vehisInLane(long laneId) override;
    QList<IVehicle*> vehisInConnector(long connectorId) override;
    QList<IVehicle*> vehisInLaneConnector(long connectorId, long fromLaneId, long toLaneId) override;

signals:
    // A vehicle that starts driving, announced from a worker; the scene adds it in the GUI thread.
    void forAddItemToScene(QGraphicsItem* item);
    // Connected by the main window; the kernel does not emit it.
    void forRemoveItemFromScene(QGraphicsItem* item);

private:
    // The section key of the vehicle's current road, 0 when it has none.
    static long sectionKey(GVehicle* vehicle);
    QList<GVehicle*> sectionVehicles(long key) const;
    bool hasSectionVehicles(long key) const;
    // Whether the run's section table counts no vehicle on the section (false for a key it does not
    // hold): its set need not be looked at.
    bool isKnownEmptySection(long key) const;
    // The section's vehicles in the order of sectionVehicles, into a buffer the rebuild reuses.
    // A vector rather than an array with inline room: emptied and filled for every section walked,
    // it calls nothing out of line once it has grown (the rebuilds keep one in mSectionScratch).
    using SectionBuffer = std::vector<GVehicle*>;
    void sectionVehiclesInto(long key, SectionBuffer& out) const;
    // A section of the scene as the manager's passes find it: its key and its record in the run's
    // table (null for a key the table does not hold).
    struct SectionRef
    {
        long key = 0;
        SectionTable::Entry* entry = nullptr;
    };
    // The same from the section's record.
    void sectionVehiclesInto(const SectionRef& section, SectionBuffer& out) const;
    // The same with the section lock held.
    void sectionVehiclesIntoLocked(const SectionRef& section, SectionBuffer& out) const;
    bool hasSectionVehicles(const SectionRef& section) const;
    // Brings mSeenSections up to the scene's lists of links and connectors.
    void takeSceneSections();
    // The rebuilds' walks ask for each section's record, its list of vehicles, the vehicles and
    // their driving state that many sections ahead (StagedPrefetch.h): one link of the chain per
    // stage, so that the transfers of several sections overlap.
    static constexpr StagedPrefetch<4> kSectionsAhead{{6, 4, 2, 1}};
    // One stage's hint for the section (0: its record, 1: its list, 2: its vehicles, 3: their
    // lane places); the section lock held.
    static void prefetchSectionStage(const SectionRef& section, std::size_t stage);
    // A vehicle registered on the section (or moved into one of its lists): the next rebuild
    // looks at it again.
    void noteSectionBusy(long key);
    void forgetQuietSections();
    // Under mQuietLock.
    bool isQuietLocked(long key) const;
    void setQuietLocked(long key);
    bool isQuietLocked(const SectionRef& section) const;
    void setQuietLocked(const SectionRef& section);
    void setNearest(QHash<long, NearestToStart>& table, long key, const QList<GVehicle*>& list);
    // The order of the lists: further along the road first.
    static bool isFurtherAlong(GVehicle* a, GVehicle* b);
    static void sortFrontFirst(QList<GVehicle*>& list);
    static void emptyKeepingStorage(QList<GVehicle*>& list);

    // The chain.
    mutable std::shared_mutex mChainLock;
    int mChainCount = 0;
    Node* mpChainFirst = nullptr;
    Node* mpChainLast = nullptr;
    std::atomic<int> mReleasedCount{0};
    // Names the chain's current filling: a vehicle whose own serial is this one is in the chain.
    // Never 0 (a vehicle in no chain has 0); a new one whenever the chain is emptied, so that
    // vehicles of an emptied chain, whose nodes are not touched, count no more.
    std::atomic<quint32> mChainSerial{1};
    std::atomic<int> mStartedCount{0}; // the started vehicles whose serial is mChainSerial

    // The section sets, under mSectionLock.
    mutable std::shared_mutex mSectionLock;
    QMultiHash<long, GVehicle*> mhSectionVehis;
    // For each section key of the scene at the run's start: the number of its mhSectionVehis
    // entries (written with them, read without the lock) and whether it is quiet (under
    // mQuietLock; mQuietSections holds the other keys).
    SectionTable mSectionTable;

    // The lists and the nearest-to-start records, under mListLock (the records are written only by
    // the rebuilds and clearAll, while no vehicle is stepped). Lock order: mListLock before
    // mSectionLock.
    mutable std::shared_mutex mListLock;
    QHash<long, QMap<long, QList<GVehicle*>>> mhLaneVehis; // link id -> lane id -> vehicles
    QHash<GConnector*, QMap<GLaneConnector*, QList<GVehicle*>>> mhLaneConnectorVehis;
    // Guarded by mListLock: the links and connectors with a vehicle in a list at the last rebuild,
    // and those a move has put one on since (leaving only shortens lists).
    QVector<long> mLinksWithVehicles;
    QVector<GConnector*> mConnectorsWithVehicles;
    QHash<long, NearestToStart> mhLaneNearestToStart; // by lane id
    QHash<GLaneConnector*, NearestToStart> mhLaneConnectorNearestToStart;
    // The same lists for the threads that step vehicles, by the run image's path index (written
    // under mListLock after each change of the tables above, read without a lock).
    PublishedLaneLists mPublished;
    // Under mListLock: the tables' list of the lane or lane connector, as the list readers find
    // it (null for none).
    const QList<GVehicle*>* tableListOf(const runimage::Path& path) const;
    const QList<GVehicle*>* tableListOfLane(GLane* lane) const;
    const QList<GVehicle*>* tableListOfLaneConnector(GLaneConnector* laneConnector) const;
    // Under mListLock: the rebuild's start for the published lists.
    void beginPublishing();
    // Under mListLock, during a batch: the vehicle taken out of the lists of the link (by id; road
    // is the link), and those that changed published again.
    void takeOutOfLinkLists(GVehicle* vehicle, ISection* road, long linkId);
    // Under mListLock, during a batch: the lists of the link's lanes (by lane id) that changed
    // are published again.
    void publishLaneChanges(ISection* road, long linkId, const QVector<long>& laneIds);
    void publishLaneConnectorChange(GLaneConnector* laneConnector, const QList<GVehicle*>& list);
    // The lane's vehicles as lGVehicleInSameLane gives them, for a query: the published list
    // itself on a thread stepping a vehicle (valid until the next rebuild), else a copy held in copy.
    const QList<GVehicle*>& laneList(GLane* lane, QList<GVehicle*>& copy) const;
    // The lane whose list lGVehicleInSameLane(vehicle) gives (onLink false: none, an empty list),
    // with the same repair of a vehicle registered on no section.
    GLane* laneListedOn(GVehicle* vehicle, bool& onLink);
    // The same for the vehicle at position, its current position as the caller read it.
    GLane* laneListedOn(GVehicle* vehicle, const RoadAndSegmIndex& position, bool& onLink);
    // laneListedOn's repair alone, for a vehicle with a driving state on a link at position: one
    // registered on no section is taken out of the lists and given the position's road id.
    void repairUnregistered(GVehicle* vehicle, const RoadAndSegmIndex& position);

    // The changed flags, under mChangedLock (several workers set them at once).
    mutable std::mutex mChangedLock;
    QHash<GLane*, bool> mhLaneChanged;
    // The lanes whose flag is set (each once), so that a rebuild clears the flags of the lanes it
    // rebuilt without a write for every lane it rebuilt.
    std::vector<GLane*> mFlaggedLanes;
    // Under mListLock: the lane-list rebuilds so far (SceneLane::rebuiltIn).
    std::uint64_t mLaneRebuilds = 0;
    // The numbers the last lane-list and lane-connector-list rebuilds marked their rear-most
    // vehicles with (GVehicle::mRearMostIn), drawn from one count that skips 0 (manager thread).
    quint32 mRearMostCount = 0;
    quint32 mLaneRearMostIn = 0;
    quint32 mLaneConnectorRearMostIn = 0;
    quint32 nextRearMostNumber()
    {
        if (++mRearMostCount == 0)
            mRearMostCount = 1;
        return mRearMostCount;
    }
    // Under mListLock and mChangedLock: whether the last lane-list rebuild rebuilt the lane.
    bool rebuiltInLastPass(GLane* lane) const;
    // Scratch of the lane-list rebuild: a lane's vehicles, front-most first.
    std::vector<GVehicle*> mLaneScratch;
    // The lane-list rebuild on several threads (setItemRunner): the links of the walk in chunks,
    // what each walked link's lanes are to hold found first (findLaneLists, by the walk's place and
    // the lane's place in mSeenSections.lanes), the tables then written on the manager's thread.
    ItemRunner mRunner;
    int mRunnerSlots = 0;
    std::size_t mFromLinks = 0;
    static constexpr std::size_t kLinksPerChunk = 32;
    struct LaneFound
    {
        std::vector<GVehicle*> fresh; // front-most first
        NearestToStart nearest;       // its rear-most vehicle, when it has one
        bool sameAsMirror = false;    // the lane's mirror holds, and holds these
        bool done = false;            // rebuilt already: its list stays, its nearest record written
    };
    // What the finding left of a link of the walk: nothing (Left: the walk on the manager's thread
    // rebuilds it from the sections, as with no runner), its lanes found (Found: the walk rebuilds
    // those not done from the findings) or every lane done (Done).
    struct LinkFound
    {
        enum State : unsigned char { Left, Found, Done };
        State state = Left;
        bool busy = false; // a lane done has a vehicle
    };
    struct alignas(64) FindScratch
    {
        SectionBuffer onLink;
    };
    std::vector<LaneFound> mLaneFound;
    std::vector<LinkFound> mLinkFound;
    std::vector<FindScratch> mFindScratch;
    std::atomic<bool> mbListedTwice{false};
    double mFarAway = 0; // the nearest distance of a lane without vehicles, for the finding
    static std::atomic<std::uint64_t> sRebuildsNumberedAgain;
    static std::atomic<bool> sbNumberingEveryListAgain;
    void findLaneLists(std::size_t from, std::size_t to, int slot);
    // A lane's vehicles of its link's (those with a road), front-most first.
    static void laneVehiclesOf(const SectionBuffer& onLink, int index, std::vector<GVehicle*>& fresh);
    static void keepThoseWithARoad(SectionBuffer& onLink);
    // setCheckingRebuilds: on, and the lists found unlike a fresh sort so far and the rebuilds checked.
    static std::atomic<bool> sbCheckingRebuilds;
    static std::atomic<std::uint64_t> sListsUnlikeAFreshSort;
    static std::atomic<std::uint64_t> sRebuildsChecked;
    void checkLaneListsAgainstAFreshSort();
    void checkLaneConnectorListsAgainstAFreshSort();
    // Under mListLock: raised when the tables are emptied (the lanes' mirrors no longer hold), and
    // the link keys whose lane lists a batch changed outside the rebuild (a vehicle taken out of
    // them, a move), whose lanes' mirrors the next rebuild forgets.
    std::uint64_t mListTablesSerial = 1;
    std::vector<long> mEditedLinks;
    // Under mListLock and mQuietLock, at the rebuild's start: the mirrors of the edited links' lanes forgotten.
    void forgetMirrorsOfEditedLinks();
    // Scratch of both rebuilds (manager thread, under mListLock): a section's vehicles.
    SectionBuffer mSectionScratch;
    QHash<GLaneConnector*, bool> mhLaneConnectorChanged;
    // The lane-connector rebuild's private copies of what it last left in the lists of the tables,
    // by the published slot (the run image's path index) of the image of serial
    // mLaneConnectorMirrorsImage: as the lanes' mirrors, so that a list found the same is not
    // read. Under mListLock; a list changed during a batch forgets its copy (publishLaneConnectorChange).
    struct LaneConnectorMirror
    {
        std::vector<GVehicle*> vehicles;
        std::uint64_t tablesSerial = 0; // mListTablesSerial when taken; 0: none
    };
    std::vector<LaneConnectorMirror> mLaneConnectorMirrors;
    std::uint64_t mLaneConnectorMirrorsImage = 0;
    // Scratch of the lane-connector rebuild: a lane connector's vehicles, front-most first.
    std::vector<GVehicle*> mLaneConnectorScratch;

    // Section keys whose lists the last rebuild left empty and on which no vehicle has been
    // registered since: the rebuild skips them (most of a network's connectors hold no vehicle).
    // Emptied at run start and run end. Lock order: mListLock, mQuietLock, mChangedLock,
    // mSectionLock.
    mutable std::mutex mQuietLock;
    QSet<long> mQuietSections;

    // The scene's links and connectors as the manager's passes last found them (copies of the
    // scene's lists, compared with them before each pass) with their keys and records: a pass
    // reads no id of a scene item and looks up no key. Manager thread only; forgotten by init,
    // which takes the records anew.
    // With them, each link's lanes as the lane-list rebuild reads them, so that it reads no link
    // or lane item in a batch: taken anew with the links and whenever the run image is replaced
    // (the image is, when the scene's lanes change), and in every pass when there is no image.
    struct SceneLane
    {
        GLane* lane = nullptr;
        long id = 0;
        int number = 0;
        bool onOtherLink = false; // the lane names another link as its own
        // The lane's nearest-to-start record in mhLaneNearestToStart (its node: the table is never
        // copied, so that a node stays where it is until the table is emptied, which clearAll does
        // before init forgets these lanes).
        NearestToStart* nearest = nullptr;
        // The number of the last lane-list rebuild that rebuilt the lane here (0: none).
        std::uint64_t rebuiltIn = 0;
        int nextOfSameLane = -1; // the next place in lanes with the same lane, -1 for none
        // The vehicles the last rebuild left in the lane's list of the tables, in their order: a
        // private copy, so that a list found the same is not read (the table's list shares its
        // storage with the published one, whose reference count the stepping threads write). Valid
        // while mirroredIn is mListTablesSerial; reset when a vehicle is taken out of or placed on
        // the link's lists during a batch. Only for a lane whose table list no other place of the
        // rebuild writes (mirrorable: its id once among its link's lanes, the lane its link's own).
        std::vector<GVehicle*> mirror;
        std::uint64_t mirroredIn = 0;
        bool mirrorable = false;
        // Another lane of its link has its id: both write one list of the tables, each publishes its own.
        bool sharedId = false;
        // No other place of the scene's lanes has its id: it alone writes its nearest record.
        bool nearestOwn = false;
    };
    struct SceneSections
    {
        bool taken = false;
        QList<GLink*> links;
        std::vector<SectionRef> linkRefs; // by the place in links
        QList<GConnector*> connectors;
        std::vector<SectionRef> connectorRefs; // by the place in connectors
        std::vector<SceneLane> lanes;          // the links' lanes, link after link, null lanes left out
        std::vector<int> firstLane;            // by the place in links: its first in lanes; one more at the end
        QHash<GLane*, int> firstPlaceOfLane;   // each lane's first place in lanes
        std::uint64_t lanesImage = 0;          // the serial of the image the lanes were taken under, 0: none
        // The records' places written (SectionTable::Entry::scenePlace), and the places every
        // rebuild walks: of a section without a record or one listed at several places.
        bool placesTaken = false;
        std::vector<int> alwaysLinks;
        std::vector<int> alwaysConnectors;
    };
    // The places of one kind (links or connectors) the next rebuild of their lists walks besides
    // those always walked: every place while `all`, else those whose section the last rebuild left
    // not quiet and those of sections woken since (a vehicle registered on a quiet section). A
    // place walked needlessly finds its section quiet and is passed over.
    struct PlacesToWalk
    {
        std::vector<int> notQuiet; // ascending; manager thread, under mQuietLock
        std::vector<int> woken;    // under mQuietLock
        bool all = true;           // under mQuietLock
        std::vector<int> walk;     // this rebuild's places, ascending
    };
    PlacesToWalk mLinkPlaces;
    PlacesToWalk mConnectorPlaces;
    // Under mQuietLock, after takeSceneSections: the records' places and the places always walked.
    void takeScenePlaces();
    // Under mQuietLock: this rebuild's places of the kind into places.walk (count: the places).
    static void takePlacesToWalk(PlacesToWalk& places, const std::vector<int>& always, int count);
    // Under mQuietLock, places.all false: the places the next rebuild would walk (as takePlacesToWalk
    // gives them) into out, leaving places as they are.
    void candidatePlaces(const PlacesToWalk& places, const std::vector<int>& always, int count, std::vector<int>& out);
    // Scratch of registeredConnectorsInto (manager thread): the places it looks at, and the merge's.
    std::vector<int> mRegisteredPlaces;
    std::vector<int> mWokenScratch;
    std::vector<int> mMergeScratch;
    // Raised whenever the scene places are taken anew (manager thread).
    std::uint64_t mPlacesSerial = 0;
    SceneSections mSeenSections;
    // Brings mSeenSections' lanes up to its links and the run image (after takeSceneSections).
    void takeSceneLanes();
    // The passes over every section's record ask for each record this many sections ahead: the
    // records lie apart in the table, and the workers wrote their counts last (a hint only).
    static constexpr int kRecordsAhead = 4;
    static void prefetchRecord(const SectionRef& section);
    // In a walk over `count` records at place `at`: the record kRecordsAhead places on (and, at
    // the walk's start, the first ones).
    static void prefetchRecordsAhead(const std::vector<SectionRef>& refs, int at, int count);
    // The same in a walk over the places listed in walk, at walk[i].
    static void prefetchRecordsAhead(const std::vector<SectionRef>& refs, const std::vector<int>& walk, std::size_t i);

public:
    // --- Neighbour and gap queries (VehicleSupervisorQueries.cpp) ---
    // Each returns the vehicle found (null when none) and writes the distance to it in pixels
    // (positions along the lane object, centre to centre) into dist, 1000 m unless said
    // otherwise. They run in the worker threads while the lists are stable; a lane's list is
    // read where it is published (PublishedLaneLists.h) on a thread stepping a vehicle, else as a
    // copy taken under the list lock.
    GVehicle* distanceNearestInFront(GVehicle* vehicle, double& dist, bool crossSections);
    GVehicle* distanceInSameLaneFront(GVehicle* vehicle, double& dist, bool crossSections);
    GVehicle* distanceInSameLaneConnectorFront(GVehicle* vehicle, double& dist, bool crossSections);
    GVehicle* distanceInSameLaneConnectorFront2(GVehicle* vehicle, double& dist, bool crossSections);
    // Nearest vehicle ahead of / behind a point of the lane (segmentIndex: where to measure from).
    GVehicle* distanceInSameLaneFront(GLane* lane, QPointF point, double& dist, GVehicle* hint, int segmentIndex);
    GVehicle* distanceInSameLaneRear(GLane* lane, QPointF point, double& dist, GVehicle* hint, int segmentIndex,
                                     bool includeBusStopVehicles);
    GVehicle* distanceInSameLaneRear(GVehicle* vehicle, GLane* lane, double& dist, GVehicle* hint, int segmentIndex,
                                     bool includeBusStopVehicles);
    GVehicle* distanceInSameLaneRear(GVehicle* vehicle, double& dist);
    // Vehicles ahead of / behind the vehicle's projection onto the lane to its left / right.
    GVehicle* distanceInLeftLaneFront(GVehicle* vehicle, double& dist);
    GVehicle* distanceInLeftLaneRear(GVehicle* vehicle, double& dist);
    GVehicle* vehicleInRightLaneFront(GVehicle* vehicle, double& dist);
    GVehicle* vehicleInRightLaneRear(GVehicle* vehicle, double& dist);
    // The front and rear vehicle of the lane offset lanes to the vehicle's left (1) or right (-1):
    // what that side's front and rear query answer one after the other, with the lane, the
    // projection onto it and its list found once. Distances as those queries give them.
    using SideNeighbours = lanelists::SideNeighbours;
    SideNeighbours neighboursBeside(GVehicle* vehicle, int offset);
    // neighboursBeside for the left (1) and the right (-1) side, the vehicle's position and link
    // read once for the two.
    using BothSides = lanelists::BothSides;
    BothSides neighboursOnBothSides(GVehicle* vehicle);
    // The rear-most vehicle of a lane or lane connector and its distance from the start.
    GVehicle* distanceNearestToStartInLane(GLane* lane, double& dist);
    GVehicle* distanceNearestToStartInLaneConnector(GLaneConnector* laneConnector, double& dist, bool crossSections);
    // The started vehicles of the lane to the left / right, in list order.
    QList<GVehicle*> lGVehicleInLeftLane(GVehicle* vehicle);
    QList<GVehicle*> lGVehicleInRightLane(GVehicle* vehicle);
    // Nearest started vehicle before (towardsFront false) or past (true) a point of the lane.
    GVehicle* vehicleInLaneToPoint(GLane* lane, QPointF point, double& dist, bool towardsFront);
    GVehicle* vehicleInLaneConnectorToPoint(GLaneConnector* laneConnector, QPointF point, double& dist,
                                            bool towardsFront);
    // 0 when the outlines intersect, else the distance of the two outlines; 1000 m for a null one.
    double distanceTwoVehicle(IVehicle* first, IVehicle* second) override;

    // --- The forms that take a list, for plug-ins (VehicleSupervisorQueries.cpp) ---
    // The list is not read: on a link distanceInSameLaneFront, on a connector
    // distanceInSameLaneConnectorFront (never the linear scan).
    GVehicle* distanceNearestInFront(QList<GVehicle*>& list, GVehicle* vehicle, double& dist, bool crossSections);
    // Among the listed started vehicles on the lane to the vehicle's left / right (by lane number),
    // the nearest ahead of (Front) or behind (Rear) the vehicle's position along its own lane,
    // compared by their distance along their road; 1000 m when none.
    GVehicle* distanceInLeftLaneFront(QList<GVehicle*>& list, GVehicle* vehicle, double& dist);
    GVehicle* distanceInLeftLaneRear(QList<GVehicle*>& list, GVehicle* vehicle, double& dist);
    GVehicle* vehicleInRightLaneFront(QList<GVehicle*>& list, GVehicle* vehicle, double& dist);
    GVehicle* vehicleInRightLaneRear(QList<GVehicle*>& list, GVehicle* vehicle, double& dist);
    // The list is not read: the nearest started vehicle behind the vehicle on its own lane's list,
    // on a road of the same kind and on a segment not past the vehicle's own, compared by their
    // distance along their road; 1000 m when none.
    GVehicle* distanceInSameLaneRear(QList<GVehicle*>& list, GVehicle* vehicle, double& dist);
    // The listed started vehicles whose lane number is the vehicle's + 1 / - 1, in list order; empty
    // when the vehicle is on no link or that lane does not exist.
    QList<GVehicle*> lGVehicleInLeftLane(QList<GVehicle*>& list, GVehicle* vehicle);
    QList<GVehicle*> lGVehicleInRightLane(QList<GVehicle*>& list, GVehicle* vehicle);

private:
    // The lane list of the link's lane at index, or null lane; shared by the side queries.
    GLane* neighbourLane(GVehicle* vehicle, int offset, int& segmentIndex, QPointF& projection);
    // neighboursBeside on the side lane (null: none) the vehicle at position is projected onto.
    SideNeighbours neighboursOn(GVehicle* vehicle, const RoadAndSegmIndex& position, GLane* lane);
    // distanceInSameLaneFront for the vehicle at position, its current position as the caller read it.
    GVehicle* distanceInSameLaneFront(GVehicle* vehicle, const RoadAndSegmIndex& position, double& dist,
                                      bool crossSections);
    QList<GVehicle*> startedVehiclesOfLane(GVehicle* vehicle, int offset);
    // The list forms beside the vehicle: lGVehicleInLeftLane / RightLane of the list (offset 1 /
    // -1), and the nearest of them ahead (front) or behind.
    QList<GVehicle*> startedListedBeside(const QList<GVehicle*>& list, GVehicle* vehicle, int offset);
    GVehicle* nearestListedBeside(const QList<GVehicle*>& list, GVehicle* vehicle, int offset, bool front,
                                  double& dist);

    // --- A running vehicle moved by a plug-in or script (VehicleSupervisorMoves.cpp) ---
public:
    // Takes the vehicle out of every lane (lane connector) list of formerRoad (null: none) and
    // appends it to the list of the lane (lane connector) it was moved onto, which is sorted
    // front-most first again; the move's queries see it before the next rebuild.
    void placeOnLane(GVehicle* vehicle, GLane* lane, ISection* formerRoad);
    void placeOnLaneConnector(GVehicle* vehicle, GLaneConnector* laneConnector, ISection* formerRoad);

private:
    // Under the list lock held for writing.
    void takeOutOfLists(GVehicle* vehicle, ISection* road);

public:
    // --- Merging and crossing queries (VehicleSupervisorMerging.cpp) ---
    // The vehicles (other than the vehicle, on a connector) on every lane connector that ends on
    // the to-lane of its lane connector, closer to their end than the limit: the smaller of
    // maxDistance, the shortest of those lane connectors and 10 km, raised to the vehicle's own
    // distance to the end. In the order of the lane connectors and of each list.
    QList<GVehicle*> lGVehicleMergingSameLane(GVehicle* vehicle, double maxDistance);
    // The same with a range of 10 km; the list is not read.
    QList<GVehicle*> lGVehicleMergingSameLane(QList<GVehicle*>& list, GVehicle* vehicle);
    // The started vehicle of the crossing lane connector nearest before (towardsFront false) or
    // past (true) the crossing point, with its distance to the point along that lane connector.
    GVehicle* vehicleInLaneConnectorToCross(CrossPointInfo* info, double& dist, bool towardsFront);
    // Both answers of vehicleInLaneConnectorToCross for the crossing (before the point: towardsFront
    // false; past it: true) from one walk of the crossing lane connector's list, read by the run
    // image's index of that lane connector (otherPath, -1: by the lane connector).
    void vehiclesInLaneConnectorToCross(CrossPointInfo* info, int otherPath, GVehicle*& before, double& beforeDist,
                                        GVehicle*& past, double& pastDist) const;

private:
    // Last, so that the pools go first: a vehicle destroyed with them finds the registry whole.
    VehiclePools mPools;
};

template <typename Keep>
void VehicleSupervisor::SectionReadPass::linkVehiclesInto(long linkId, QList<GVehicle*>& out, Keep keep) const
{
    const SectionTable::Entry* record = nullptr;
    std::uint64_t tableSerial = 0;
    linkVehiclesInto(linkId, record, tableSerial, out, keep);
}

template <typename Keep>
void VehicleSupervisor::SectionReadPass::linkVehiclesInto(long linkId, const SectionTable::Entry*& record,
                                                          std::uint64_t& tableSerial, QList<GVehicle*>& out,
                                                          Keep keep) const
{
    // The table is replaced only under the section lock held for writing, which this pass excludes.
    const std::uint64_t serial = mRegistry.mSectionTable.serial();
    if (tableSerial != serial || serial == 0) {
        record = mRegistry.mSectionTable.find(linkId);
        tableSerial = serial;
    }
    // The list is written over rather than emptied and appended to: a refill that finds as many
    // vehicles as the last one calls nothing of the list's but its element writes.
    int kept = 0;
    const auto take = [&](GVehicle* vehicle) {
        if (!keep(vehicle))
            return;
        if (kept < out.size())
            out[kept] = vehicle;
        else
            out.append(vehicle);
        ++kept;
    };
    // The order of values(key): the most recently registered first.
    if (const SectionTable::Entry* entry = record) {
        if (entry->vehicles.load(std::memory_order_acquire) > 0)
            for (auto it = entry->registered.crbegin(); it != entry->registered.crend(); ++it)
                take(*it);
    } else {
        const QMultiHash<long, GVehicle*>& sets = mRegistry.mhSectionVehis;
        for (auto it = sets.constFind(linkId); it != sets.constEnd() && it.key() == linkId; ++it)
            take(it.value());
    }
    if (kept < out.size())
        out.erase(out.begin() + kept, out.end());
}
