// Distributed-simulation interfaces: the real library bodies (queue-counter lookup, message lookup, path store,
// control centre) and the plain worker record.
#include <gtest/gtest.h>

#include <cstring>

#include "IConjDsWithKova.h"
#include "IControlCentre.h"
#include "IDistributedManager.h"
#include "IKovaClientService.h"
#include "IStorage.h"
#include "KovaGlobals.h"
#include "WorkerNode.h"
#include "test_default_bodies_stubs.h"

namespace {

// A section reduced to its id, which is the one thing the queue-counter lookup needs from it.
class FakeSection : public BareISection
{
public:
    explicit FakeSection(long sectionId) : mSectionId(sectionId) {}
    long sectionId() override { return mSectionId; }

private:
    long mSectionId;
};

class FakeLane : public BareILane
{
public:
    // Null until a test sets it, which gives the case of a lane that belongs to no section.
    ISection* pSection = nullptr;
    ISection* section() override { return pSection; }
};

class FakeLaneConnector : public BareILaneConnector
{
public:
    ISection* pSection = nullptr;
    ISection* section() override { return pSection; }
};

// A queue counter whose place is set field by field. As constructed it claims to be on a link but
// has no lane, the half-built state that the null-chain test starts from.
class FakeCounter : public BareIVehicleQueueCounter
{
public:
    bool bOnLink = true;
    ILane* pLane = nullptr;
    ILaneConnector* pLaneConnector = nullptr;
    bool onLink() override { return bOnLink; }
    ILane* lane() override { return pLane; }
    ILaneConnector* laneConnector() override { return pLaneConnector; }
};

class FakeNet : public BareNetInterface
{
public:
    QHash<long, IVehicleQueueCounter*> counters;
    // value() with a default returns null for an unknown id and inserts nothing, so a failed
    // lookup leaves the table as it was.
    IVehicleQueueCounter* findVehiQueueCounter(long id) override { return counters.value(id, nullptr); }
};

class FakeApp : public BareKovaInterface
{
public:
    NetInterface* pNet = nullptr;
    NetInterface* netInterface() override { return pNet; }
};

// Drives the sections whose ids it lists.
class Conj : public IConjDsWithKova
{
public:
    QList<long> innerSections;
    // Section ids in the order isInnerSec was asked about them. It shows which section a lookup
    // reached, and stays empty when a lookup ended early.
    QList<long> asked;
    bool isInnerSec(long sectionId) override
    {
        asked.append(sectionId);
        return innerSections.contains(sectionId);
    }
};

// Restores the global application interface after a test.
struct AppGuard
{
    // Taken when the guard is built, so the guard has to be declared before the test assigns
    // gpKovaInterface. The destructor also runs when a failed ASSERT leaves the test early, so no
    // later test sees a pointer to a dead local object.
    KovaInterface* saved = gpKovaInterface;
    ~AppGuard() { gpKovaInterface = saved; }
};

} // namespace

// The fakes form the chain that isInnerQC walks: application, network, counter, lane or lane
// connector, section, and last isInnerSec. Counter 1 leads through its lane to section 7, which is
// listed, and gives true; counter 2 leads through its connector to 10000003, which is not, and
// gives false.
TEST(ConjDsWithKova, InnerQueueCounterFollowsLaneObjectToItsSection)
{
    AppGuard guard;
    FakeSection link(7), connector(10000003);
    FakeLane lane;
    lane.pSection = &link;
    FakeLaneConnector laneConnector;
    laneConnector.pSection = &connector;
    FakeCounter onLink, onConnector;
    onLink.pLane = &lane;
    onConnector.bOnLink = false;
    onConnector.pLaneConnector = &laneConnector;
    onConnector.pLane = &lane; // ignored: the counter is not on a link
    FakeNet net;
    net.counters = {{1, &onLink}, {2, &onConnector}};
    FakeApp app;
    app.pNet = &net;
    gpKovaInterface = &app;

    Conj conj;
    conj.innerSections = {7};
    EXPECT_TRUE(conj.isInnerQC(1));
    EXPECT_FALSE(conj.isInnerQC(2));
    // The second id proves the route: had counter 2 been followed through its lane, the entry
    // would be 7 and the answer above true.
    EXPECT_EQ(conj.asked, (QList<long>{7, 10000003}));
    EXPECT_FALSE(conj.isInnerQC(3)); // no such counter
    // Still two entries, so the unknown counter ended the lookup before any section was asked
    // about.
    EXPECT_EQ(conj.asked.size(), 2);
}

// Builds the chain one link at a time, with the next link still null at each step, and expects
// false at each step.
TEST(ConjDsWithKova, InnerQueueCounterIsFalseAlongAnyNullLink)
{
    AppGuard guard;
    Conj conj;
    // Listing 0 makes a mistake visible: a lookup that turned a missing section into id 0 would
    // find it here and answer true.
    conj.innerSections = {0, 7};

    gpKovaInterface = nullptr; // before the main window exists
    EXPECT_FALSE(conj.isInnerQC(1));

    FakeApp app; // no network interface yet
    gpKovaInterface = &app;
    EXPECT_FALSE(conj.isInnerQC(1));

    FakeNet net;
    app.pNet = &net;
    FakeCounter counter; // on a link but without a lane
    net.counters = {{1, &counter}};
    EXPECT_FALSE(conj.isInnerQC(1));

    FakeLane lane; // lane without a section
    counter.pLane = &lane;
    EXPECT_FALSE(conj.isInnerQC(1));
    // None of the lookups above got as far as isInnerSec, so the false answers came from the null
    // links and not from the list.
    EXPECT_TRUE(conj.asked.isEmpty());
}

TEST(ConjDsWithKova, LibraryBodiesAnswerNothingDistributed)
{
    Conj conj;
    QList<long> links{1, 2};
    EXPECT_FALSE(conj.distributeLinks(links));
    EXPECT_EQ(links, (QList<long>{1, 2}));
    // The callback would answer true, so the false result is the default body's own.
    EXPECT_FALSE(conj.walk(1, 2, true, [] { return true; }));
    EXPECT_TRUE(conj.getDetClient().isNull());
    EXPECT_TRUE(conj.getVehiInfoAgg(5).isEmpty());
    const auto& aggs = conj.getVehiInfoAggs();
    EXPECT_TRUE(aggs.empty());
    EXPECT_EQ(&aggs, &conj.getVehiInfoAggs()); // one object that outlives the call
    QList<unsigned short> ports;
    // Connecting to a functor without a context object gives a direct call, so ports is filled by
    // the time emit returns. The lambda refers to the local list, so the signal must not be
    // emitted once that list is gone.
    QObject::connect(&conj, &IConjDsWithKova::startOnline, [&ports](unsigned short port) { ports.append(port); });
    emit conj.startOnline(4711);
    EXPECT_EQ(ports, (QList<unsigned short>{4711}));
}

namespace {

// Sets the inherited flag in start, the way the test expects isStarted to learn of it.
class Manager : public IDistributedManager
{
public:
    bool start() override
    {
        mbStarted = true;
        return true;
    }
};

} // namespace

TEST(DistributedManager, StartedFlagAndEmptyConfiguration)
{
    Manager manager;
    EXPECT_FALSE(manager.isStarted());
    // Neither form of initialisation counts as starting; the flag turns true with start alone.
    manager.init();
    manager.quickInit();
    EXPECT_FALSE(manager.isStarted());
    EXPECT_TRUE(manager.start());
    EXPECT_TRUE(manager.isStarted());
    EXPECT_EQ(manager.getConj(), nullptr);
    EXPECT_EQ(manager.getJobExecutor(), nullptr);
    EXPECT_FALSE(manager.isMaster());
    EXPECT_FALSE(manager.isReadyForOnline());
    EXPECT_FALSE(manager.isWorking());
    manager.setOnlineInterface(nullptr);
    const QJsonObject& config = manager.getDistributedJsonConfig();
    EXPECT_TRUE(config.isEmpty());
    // The same address on a second call means the reference held in config names a lasting object
    // and not a temporary.
    EXPECT_EQ(&config, &manager.getDistributedJsonConfig());
}

namespace {

// Opens the two inherited tables to the test, handle to key and key to message. A null message
// registers the key without a message entry, which lets the second step of a lookup fail by
// itself.
class Service : public IKovaClientService
{
public:
    void put(void* handle, int key, Kova::KovaMsg* msg)
    {
        mhMsgKeyByHandle.insert(handle, key);
        if (msg)
            mhMsgByKey.insert(key, msg);
    }
};

} // namespace

// The lookup takes two steps, and each can miss. handleA leads to key 5 and on to msg; handleB
// leads to key 9, which has no message; handleC and null have no key at all. The misses answer
// null.
TEST(KovaClientService, MessageLookupByHandle)
{
    Service service;
    EXPECT_EQ(service.getStartBatchNum(), 0u);
    // The characters' contents play no part; their distinct addresses serve as three handles.
    char handleA = 0, handleB = 0, handleC = 0;
    auto* msg = reinterpret_cast<Kova::KovaMsg*>(&handleA); // opaque here, never dereferenced
    service.put(&handleA, 5, msg);
    service.put(&handleB, 9, nullptr); // registered, but its message is gone
    EXPECT_EQ(service.getKovaMsgByPtr(&handleA), msg);
    EXPECT_EQ(service.getKovaMsgByPtr(&handleB), nullptr); // null rather than an out-of-range error
    EXPECT_EQ(service.getKovaMsgByPtr(&handleC), nullptr);
    EXPECT_EQ(service.getKovaMsgByPtr(nullptr), nullptr);
    EXPECT_FALSE(service.isActive());
    EXPECT_FALSE(service.registerHandlePtr(&handleC));
    EXPECT_EQ(service.expHandleCnt(), 0);
    EXPECT_EQ(service.downNextFullBatchMsgs(), 0u);
}

namespace {

// Inherits the constructors of IStorage and answers load and save with success without touching a
// disk, which leaves the path table as the part under test.
class Store : public IStorage
{
public:
    using IStorage::IStorage;
    bool load() override { return true; }
    bool save() override { return true; }
};

} // namespace

TEST(Storage, StoresPathsByKeyAndCopiesThem)
{
    Store store(IStorage::SharedStorage);
    EXPECT_EQ(store.storageType(), IStorage::SharedStorage);
    EXPECT_FALSE(store.hasPathOfKey("a"));
    EXPECT_EQ(store.getPathByKey("a"), "");
    store.storeNewPath("a", "/tmp/one", 0);
    store.storeNewPath("a", "/tmp/two", 1); // replaces
    store.storeNewPath("", "/tmp/empty-key", 0);
    EXPECT_TRUE(store.hasPathOfKey("a"));
    EXPECT_EQ(store.getPathByKey("a"), "/tmp/two");
    EXPECT_EQ(store.getPathByKey(""), "/tmp/empty-key");

    // The copy takes the paths along but keeps its own table: storing under "a" in the copy
    // changes nothing in the source.
    Store copy(store);
    copy.storeNewPath("a", "/tmp/three", 0);
    EXPECT_EQ(copy.storageType(), IStorage::SharedStorage);
    EXPECT_EQ(store.getPathByKey("a"), "/tmp/two");
    EXPECT_EQ(copy.getPathByKey("a"), "/tmp/three");

    // A copy of a copy, read through the base pointer, still holds a path stored in the first
    // object.
    IStorage* base = new Store(copy);
    EXPECT_EQ(base->getPathByKey(""), "/tmp/empty-key");
    delete base; // virtual destructor
}

namespace {

class Centre : public IControlCentre
{
public:
    // One element for each stopSimu call, holding its argument.
    QList<bool> stops;
    void stopSimu(bool b) override { stops.append(b); }
};

} // namespace

TEST(ControlCentre, DoStopSimuForwardsToStopSimu)
{
    Centre centre;
    centre.doStopSimu();
    centre.doStopSimu(false);
    centre.doStopSimuAfterClean(true); // does nothing
    centre.doStartSimu();
    // The form without an argument forwarded true, and false came through unchanged. The other two
    // calls left no entry.
    EXPECT_EQ(centre.stops, (QList<bool>{true, false}));
    // the slot is reachable through the meta-object system as well
    EXPECT_TRUE(QMetaObject::invokeMethod(&centre, "doStopSimu", Q_ARG(bool, false)));
    // The receiver lives in the calling thread, so invokeMethod runs the slot at once and the
    // third entry is there without an event loop.
    EXPECT_EQ(centre.stops.size(), 3);
}

TEST(WorkerNodeTest, DefaultsCopyAndMove)
{
    const WorkerNode empty;
    EXPECT_EQ(empty.nodeId, -1);
    EXPECT_EQ(empty.port, 0);
    EXPECT_TRUE(empty.linkIds.isEmpty());

    WorkerNode node;
    node.nodeId = 3;
    node.address = QStringLiteral("10.0.0.3");
    node.linkIds = {1, 2};
    node.connectorIds = {10000001};
    node.borderSectionIds = {2};
    node.sectionWorkerKeys.insert(2, 4);
    node.otherAttrs.insert(QStringLiteral("k"), QStringLiteral("v"));

    WorkerNode copy(node);
    EXPECT_EQ(copy.linkIds, node.linkIds);
    EXPECT_EQ(copy.sectionWorkerKeys, node.sectionWorkerKeys);

    WorkerNode moved(std::move(node));
    EXPECT_EQ(moved.nodeId, 3);
    EXPECT_EQ(moved.linkIds, (QList<long>{1, 2}));
    // Reading node after the move is intended. The containers of a moved-from record must be
    // empty, which is a firmer rule than the unspecified state many types leave behind; a new
    // container field should follow it.
    EXPECT_TRUE(node.linkIds.isEmpty());
    EXPECT_TRUE(node.connectorIds.isEmpty());
    EXPECT_TRUE(node.borderSectionIds.isEmpty());
    EXPECT_TRUE(node.sectionWorkerKeys.isEmpty());
    EXPECT_TRUE(node.otherAttrs.isEmpty());

    WorkerNode assigned;
    assigned = std::move(moved);
    // The entry 2 to 4 set on node has now passed through a move construction and a move
    // assignment.
    EXPECT_EQ(assigned.sectionWorkerKeys.value(2), 4);
    EXPECT_TRUE(moved.sectionWorkerKeys.isEmpty());
}

#if defined(__GNUC__) && !defined(_WIN32)

namespace {

// Itanium ABI: a pointer to a virtual member function holds 1 + its byte offset in the vtable.
template <typename F> std::ptrdiff_t vtableSlot(F f)
{
    // Copies the first word of the member pointer; the rest holds an adjustment of the object
    // address and is not needed.
    std::ptrdiff_t word;
    std::memcpy(&word, &f, sizeof(word));
    // With 8-byte pointers a word of 17 means offset 16, so (17 - 1) / 8 = slot 2, and a word of 1
    // means slot 0.
    return (word - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

template <size_t N> void expectConsecutive(const std::ptrdiff_t (&positions)[N])
{
    // Starts at the second element because each check looks back at the one before. The message
    // counts from 1, so i = 3 is reported as position 4.
    for (size_t i = 1; i < N; ++i)
        EXPECT_EQ(positions[i] - positions[i - 1], 1) << "position " << i + 1;
}

} // namespace

// Compiled callers reach a virtual function by its slot number, so the declaration order is part
// of the binary interface. Inserting or moving one in the middle shifts those after it and must
// fail here.
TEST(DistributedSlotOrder, ConjDsWithKovaOwnOperations)
{
    using C = IConjDsWithKova;
    const std::ptrdiff_t positions[] = {
        vtableSlot(&C::isSelfMaster),
        vtableSlot(&C::dispatchOnlineMsg),
        vtableSlot(&C::distributeLinks),
        vtableSlot(&C::isInnerSec),
        vtableSlot(&C::handleVehiOutSection),
        vtableSlot(&C::getFrontSubQueueTimeId),
        vtableSlot(&C::init),
        vtableSlot(&C::beforeStart),
        vtableSlot(&C::finalize),
        vtableSlot(&C::getFrontSubQueueVehiCount),
        vtableSlot(&C::recordSubQueueCalcJob),
        vtableSlot(&C::kovaWalkInDistributed),
        vtableSlot(&C::getDetClient),
        vtableSlot(&C::getTraceClient),
        vtableSlot(&C::walk),
        vtableSlot(&C::stop),
        vtableSlot(&C::getNowBatchNumViaMaster),
        vtableSlot(&C::handleDrivenInVehi),
        vtableSlot(&C::getFrontSubQueuedLen),
        vtableSlot(&C::isInnerQC),
        vtableSlot(&C::addTravelSamples),
        vtableSlot(&C::getVehiInfoAgg),
        vtableSlot(&C::getVehiInfoAggs),
        vtableSlot(&C::handleTailVehi),
        vtableSlot(&C::setRecoverOnSpecifiedBatchCmd),
        vtableSlot(&C::recordLocalQueueCalcRes),
    };
    expectConsecutive(positions);
    // directly after the virtual operations of QObject, the last of which (disconnectNotify) is five past eventFilter
    EXPECT_EQ(positions[0] - vtableSlot(&QObject::eventFilter), 6);
}

TEST(DistributedSlotOrder, ControlCentreAndManager)
{
    using CC = IControlCentre;
    // For the control centre the order alone is checked, not the slot at which the run begins.
    const std::ptrdiff_t centre[] = {
        vtableSlot(&CC::openFile),
        vtableSlot(&CC::pauseSimu),
        vtableSlot(&CC::stopSimu),
        vtableSlot(&CC::setStopSimuFlags),
        vtableSlot(&CC::loadPlugin),
        vtableSlot(&CC::loadPlugins),
        vtableSlot(&CC::cleanInStopSimu),
        vtableSlot(&CC::startSimu),
        vtableSlot(&CC::doStartSimu),
        vtableSlot(&CC::doStopSimu),
        vtableSlot(&CC::doStopSimuAfterClean),
    };
    expectConsecutive(centre);

    using DM = IDistributedManager;
    const std::ptrdiff_t manager[] = {
        vtableSlot(&DM::init),
        vtableSlot(&DM::quickInit),
        vtableSlot(&DM::start),
        vtableSlot(&DM::stop),
        vtableSlot(&DM::stopSimu),
        vtableSlot(&DM::isStarted),
        vtableSlot(&DM::getConj),
        vtableSlot(&DM::getJobExecutor),
        vtableSlot(&DM::isMaster),
        vtableSlot(&DM::setOnlineInterface),
        vtableSlot(&DM::getDistributedJsonConfig),
        vtableSlot(&DM::isReadyForOnline),
        vtableSlot(&DM::isWorking),
    };
    expectConsecutive(manager);
    // This ABI gives a virtual destructor two slots, so one declared first would move init from
    // slot 0 to slot 2.
    EXPECT_EQ(manager[0], 0); // no virtual destructor before them

    using S = IStorage;
    const std::ptrdiff_t storage[] = {vtableSlot(&S::load), vtableSlot(&S::save), vtableSlot(&S::storeNewPath),
                                      vtableSlot(&S::getPathByKey), vtableSlot(&S::hasPathOfKey)};
    expectConsecutive(storage);
    EXPECT_EQ(storage[0], 0); // the destructor comes last

    using KS = IKovaClientService;
    // A distance of 3 leaves room for two operations between these two, whatever slot the group
    // starts at.
    EXPECT_EQ(vtableSlot(&KS::updateVehisByPtr) - vtableSlot(&KS::expHandleCnt), 3); // the fourth of five
}

#endif
