// The end-of-run release of the kernel on the crossroads sample: running vehicles stopped and
// handed back to their pool with the chain and the lists emptied, vehicles still waiting at a
// departure point handed back too, and nothing left in the scene.
#include <gtest/gtest.h>

#include <QSet>
#include <atomic>
#include <cstdlib>
#include <shared_mutex>
#include <thread>

#include "DetectorSupport.h"
#include "GDeparturePoint.h"
#include "GLink.h"
#include "GVehicle.h"
#include "ILink.h"
#include "KovaScriptHooks.h"
#include "KovaSimuGlobals.h"
#include "NetUnits.h"
#include "SampleNets.h"
#include "SimuNetFixture.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleDrivingManagerTask.h"
#include "VehicleSupervisor.h"

namespace test_run_release {

class RunReleaseTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        mBuilt = samplenets::buildCrossroads(net());
        ASSERT_TRUE(mBuilt.ok()) << mBuilt.error.toStdString();
        mLink = GLink::iToGLink(mBuilt.entryLinks.first());
    }
    void TearDown() override
    {
        // Nodes a test took back from the pool go back again.
        for (GVehicle* vehicle : qAsConst(mTaken))
            RunContext::vehicles().pools().vehicles().release(vehicle);
        mTaken.clear();
        SimuNetFixture::TearDown();
    }

    // A vehicle of the run's chain, started on the link as a worker would have let it in.
    GVehicle* runningVehicle()
    {
        GVehicle* vehicle = RunContext::vehicles().pools().vehicles().acquire();
        vehicle->init(mLink, new Vehicle(VehicleType()));
        vehicle->startDriving();
        RunContext::vehicles().appendGVehicleToQueue(MemCache::MemNode<GVehicle>::nodeOf(vehicle));
        return vehicle;
    }

    samplenets::SampleNetwork mBuilt;
    GLink* mLink = nullptr;
    QList<GVehicle*> mTaken;
};

TEST_F(RunReleaseTest, EveryVehicleGoesBackToThePoolAndTheRegistryIsEmpty)
{
    QSet<GVehicle*> released;
    for (int i = 0; i < 3; ++i)
        released.insert(runningVehicle());
    GVehicle* withInfo = *released.begin();
    withInfo->setDynaInfo(std::malloc(16));
    ASSERT_FALSE(mScene->mlGDeparturePoint.isEmpty());
    GDeparturePoint* point = mScene->mlGDeparturePoint.first();
    GVehicle* waiting = RunContext::vehicles().pools().vehicles().acquire();
    waiting->init(mLink, new Vehicle(VehicleType()));
    point->appendNotStarted(MemCache::MemNode<GVehicle>::nodeOf(waiting));
    point->mCreatedCount = 5;
    released.insert(waiting);
    ASSERT_EQ(RunContext::vehicles().vehicleCount(), 3);
    ASSERT_EQ(RunContext::vehicles().vehisInLink(mLink->id()).size(), 3);

    SimulateConfiguration state;
    VehicleDrivingManagerTask manager(state);
    manager.releaseVehiclesAndDetecInfos();

    EXPECT_EQ(RunContext::vehicles().vehicleCount(), 0);
    EXPECT_EQ(RunContext::vehicles().releasedCount(), 0);
    EXPECT_TRUE(RunContext::vehicles().chainVehicles().isEmpty());
    EXPECT_TRUE(RunContext::vehicles().vehisInLink(mLink->id()).isEmpty());
    EXPECT_TRUE(point->mlNotStarted.isEmpty());
    EXPECT_EQ(point->mCreatedCount, 0);
    for (GVehicle* vehicle : qAsConst(released)) {
        EXPECT_FALSE(vehicle->isStarted());
        EXPECT_EQ(vehicle->scene(), nullptr);
        EXPECT_EQ(vehicle->dynaInfo(), nullptr);
    }
    // The pool hands exactly those vehicles out again.
    QSet<GVehicle*> reacquired;
    for (int i = 0; i < released.size(); ++i) {
        GVehicle* vehicle = RunContext::vehicles().pools().vehicles().acquire();
        mTaken.append(vehicle);
        reacquired.insert(vehicle);
    }
    EXPECT_EQ(reacquired, released);
}

TEST_F(RunReleaseTest, AReleaseWithNothingRunningChangesNothing)
{
    SimulateConfiguration state;
    VehicleDrivingManagerTask manager(state);
    manager.releaseVehiclesAndDetecInfos();
    manager.releaseVehiclesAndDetecInfos();
    EXPECT_EQ(RunContext::vehicles().vehicleCount(), 0);
    EXPECT_TRUE(RunContext::vehicles().vehisInLink(mLink->id()).isEmpty());
}

// Freeing vehicles that left long ago in runs without result output: only a vehicle with a record
// id of 0 or more, not on the network, with a stop time above 0, that drove more than 10 m and
// left more than M + 10 s before now (whole seconds) goes back to the pool.
TEST_F(RunReleaseTest, VehiclesThatLeftLongAgoAreFreedOthersStay)
{
    struct Case
    {
        const char* what;
        long id;
        bool started;
        long stoppedAtMs;
        double drivenPx;
        double metresPerPixel;
        long nowMs;
        int maxInterval;
        bool freed;
    };
    const Case cases[] = {
        {"left at 100 s, 500 s > 310 s", 1, false, 100000, 50, 1, 600000, 300, true},
        {"drove only 5 m", 2, false, 100000, 5, 1, 600000, 300, false},
        {"drove 15 px of 0.5 m: 7.5 m", 3, false, 100000, 15, 0.5, 600000, 300, false},
        {"drove 15 px of 1 m", 4, false, 100000, 15, 1, 600000, 300, true},
        {"exactly M + 10 s ago", 5, false, 290000, 50, 1, 600000, 300, false},
        {"M + 10 s and 999 ms ago (whole seconds)", 6, false, 289001, 50, 1, 600000, 300, false},
        {"M + 11 s ago", 7, false, 289000, 50, 1, 600000, 300, true},
        {"a longer interval keeps it", 8, false, 100000, 50, 1, 600000, 600, false},
        {"never left (stop time 0)", 9, false, 0, 50, 1, 600000, 300, false},
        {"still on the network", 10, true, 100000, 50, 1, 600000, 300, false},
        {"record id below 0", -1, false, 100000, 50, 1, 600000, 300, false},
    };
    SimulateConfiguration state;
    VehicleDrivingManagerTask manager(state);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setScale(c.metresPerPixel);
        GVehicle* other = runningVehicle(); // driving on: never freed
        auto* record = new Vehicle(VehicleType());
        record->mId = c.id;
        GVehicle* vehicle = RunContext::vehicles().pools().vehicles().acquire();
        vehicle->init(mLink, record);
        if (c.started)
            vehicle->startDriving();
        RunContext::vehicles().appendGVehicleToQueue(MemCache::MemNode<GVehicle>::nodeOf(vehicle));
        vehicle->driver()->times().setStoppedAtMs(c.stoppedAtMs);
        vehicle->driver()->motion().setDrivenDistance(c.drivenPx);
        vehicle->setDynaInfo(std::malloc(16));

        VehicleDrivingManagerTask::removeVehiFromMem(c.nowMs, c.maxInterval);

        const QList<GVehicle*> chain = RunContext::vehicles().chainVehicles();
        EXPECT_TRUE(chain.contains(other));
        EXPECT_EQ(!chain.contains(vehicle), c.freed);
        if (c.freed) {
            EXPECT_EQ(vehicle->dynaInfo(), nullptr);
            EXPECT_EQ(vehicle->simuTimeOnStop(), 0);
            EXPECT_EQ(RunContext::vehicles().vehicleCount(), 1);
            // Back in the pool: the next vehicle handed out is this one.
            GVehicle* again = RunContext::vehicles().pools().vehicles().acquire();
            EXPECT_EQ(again, vehicle);
            RunContext::vehicles().pools().vehicles().release(again);
        } else {
            EXPECT_NE(vehicle->dynaInfo(), nullptr);
            EXPECT_EQ(vehicle->simuTimeOnStop(), c.stoppedAtMs);
        }
        manager.releaseVehiclesAndDetecInfos();
        ASSERT_TRUE(RunContext::vehicles().chainVehicles().isEmpty());
    }
}

// A vehicle that left the network waits in the chain for the aggregation intervals before it goes
// back to its pool. From the first sweep after it left it waits without its samples and standstill
// records (its counters stay), and the readers of those records answer as for a vehicle that has
// none; a vehicle still driving, or one the sweep never frees, keeps them. A second sweep finds
// nothing more to free (run under AddressSanitizer, nothing is freed twice or read after).
TEST_F(RunReleaseTest, AVehicleThatLeftWaitsWithoutItsSamplesAndStandstills)
{
    struct Case
    {
        const char* what;
        bool started;
        long stoppedAtMs;
        double drivenMetres;
        bool recordsFreed;
        bool backToPool;
    };
    const Case cases[] = {
        {"left 5 s ago", false, 595000, 50, true, false},
        {"left exactly M + 10 s ago", false, 290000, 50, true, false},
        {"left M + 11 s ago", false, 289000, 50, true, true},
        {"still on the network", true, 0, 50, false, false},
        {"drove only 5 m", false, 595000, 5, false, false},
        {"never left (stop time 0)", false, 0, 50, false, false},
    };
    const long nowMs = 600000;
    SimulateConfiguration state;
    VehicleDrivingManagerTask manager(state);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long slotsBefore = SpeedAndPositionHistory::slotsInUse();
        auto* record = new Vehicle(VehicleType());
        record->mId = 1;
        GVehicle* vehicle = RunContext::vehicles().pools().vehicles().acquire();
        vehicle->init(mLink, record);
        if (c.started)
            vehicle->startDriving();
        RunContext::vehicles().appendGVehicleToQueue(MemCache::MemNode<GVehicle>::nodeOf(vehicle));
        VehicleDriving* d = vehicle->driver();
        for (int i = 0; i < 3; ++i)
            d->recorder().recordStep(1000 + 100 * i);
        d->recorder().beginStandstill(new Parking{QPointF(1, 2), 1100, QPointF(1, 2), 1200});
        d->recorder().beginStandstill(new Parking{QPointF(3, 4), 1300, QPointF(3, 4), 1300});
        d->recorder().countStep(true, 100);
        d->recorder().countStep(true, 100);
        d->times().setStoppedAtMs(c.stoppedAtMs);
        d->motion().setDrivenDistance(NetUnits::metresToPixels(c.drivenMetres));
        ASSERT_EQ(d->recorder().history().count(), 3);
        ASSERT_GT(SpeedAndPositionHistory::slotsInUse(), slotsBefore);

        for (int sweep = 1; sweep <= 2; ++sweep) {
            SCOPED_TRACE(sweep);
            VehicleDrivingManagerTask::removeVehiFromMem(nowMs, 300);
            const bool inChain = RunContext::vehicles().chainVehicles().contains(vehicle);
            EXPECT_EQ(inChain, !c.backToPool);
            if (!inChain) {
                EXPECT_EQ(SpeedAndPositionHistory::slotsInUse(), slotsBefore);
                break;
            }
            SpeedAndPosition newest;
            const bool hasSample = DetectorSupport::latestState(vehicle, newest);
            double position = -1;
            DetectorSupport::placedOn(vehicle, mLink->mlGLane.first(), nullptr, position);
            const int stops = DetectorSupport::stopsBegunBetween(vehicle, 0, 1e9);
            if (c.recordsFreed) {
                EXPECT_FALSE(hasSample);
                EXPECT_EQ(d->recorder().history().newest(), nullptr);
                EXPECT_EQ(d->recorder().history().count(), 0);
                EXPECT_EQ(position, 0);
                EXPECT_EQ(stops, 0);
                EXPECT_TRUE(d->recorder().standstills().isEmpty());
                EXPECT_EQ(d->recorder().currentStandstill(), nullptr);
                EXPECT_EQ(SpeedAndPositionHistory::slotsInUse(), slotsBefore);
            } else {
                EXPECT_TRUE(hasSample);
                EXPECT_DOUBLE_EQ(newest.mSimuTime, 1200);
                EXPECT_EQ(d->recorder().history().count(), 3);
                EXPECT_EQ(stops, 2);
                ASSERT_NE(d->recorder().currentStandstill(), nullptr);
                EXPECT_DOUBLE_EQ(d->recorder().currentStandstill()->mFirstTime, 1300);
            }
            // The counters are the vehicle's, not records: they stay either way.
            EXPECT_DOUBLE_EQ(d->recorder().stopCount(), 1);
            EXPECT_DOUBLE_EQ(d->recorder().totalStopTime(), 200);
            EXPECT_EQ(vehicle->simuTimeOnStop(), c.stoppedAtMs);
        }
        manager.releaseVehiclesAndDetecInfos();
        ASSERT_TRUE(RunContext::vehicles().chainVehicles().isEmpty());
        EXPECT_EQ(SpeedAndPositionHistory::slotsInUse(), slotsBefore);
    }
}

// The window walks the chain's vehicles while the run goes; the release of finished vehicles must
// not overlap such a walk: it holds the walkers' lock exclusively for as long as it frees vehicles
// (asked from another thread in the script hook every freed vehicle calls).
std::atomic<int> gGoneCalls{0};
std::atomic<int> gWalkerGotTheLock{0};
void tryTheWalkersLock(const void*)
{
    gGoneCalls.fetch_add(1);
    std::thread walker([] {
        std::shared_mutex& lock = VehicleDrivingManagerTask::finishedReleaseLock();
        if (lock.try_lock_shared()) {
            gWalkerGotTheLock.fetch_add(1);
            lock.unlock_shared();
        }
    });
    walker.join();
}

TEST_F(RunReleaseTest, TheReleaseOfFinishedVehiclesHoldsTheWalkersLockOut)
{
    auto* record = new Vehicle(VehicleType());
    record->mId = 1;
    GVehicle* vehicle = RunContext::vehicles().pools().vehicles().acquire();
    vehicle->init(mLink, record);
    RunContext::vehicles().appendGVehicleToQueue(MemCache::MemNode<GVehicle>::nodeOf(vehicle));
    vehicle->driver()->times().setStoppedAtMs(100000);
    vehicle->driver()->motion().setDrivenDistance(NetUnits::metresToPixels(50));
    gGoneCalls = 0;
    gWalkerGotTheLock = 0;
    const auto saved = KovaScriptHooks::gObjectGone.exchange(&tryTheWalkersLock);
    VehicleDrivingManagerTask::removeVehiFromMem(600000, 300);
    KovaScriptHooks::gObjectGone.store(saved);
    EXPECT_FALSE(RunContext::vehicles().chainVehicles().contains(vehicle)) << "freed";
    EXPECT_GT(gGoneCalls.load(), 0);
    EXPECT_EQ(gWalkerGotTheLock.load(), 0) << "a walk of the chain could start while vehicles were freed";
    // Afterwards the walkers have it again.
    std::shared_mutex& lock = VehicleDrivingManagerTask::finishedReleaseLock();
    ASSERT_TRUE(lock.try_lock_shared());
    lock.unlock_shared();
}

// The window's scene may paint a vehicle's item, and only its thread may take the item out:
// the manager's sweep (off that thread) hands a vehicle back to its pool, where the next vehicle
// made is built anew in the node, only once the item is out of the scene. On the scene's own
// thread the sweep takes the item out itself.
TEST_F(RunReleaseTest, AVehicleStillInTheWindowsSceneIsFreedOnlyOnceTheSceneLetsItGo)
{
    struct Case
    {
        const char* what;
        bool inScene;
        bool sweepOnSceneThread;
        bool freed;
    };
    const Case cases[] = {
        {"in the scene, swept by the manager", true, false, false},
        {"out of the scene, swept by the manager", false, false, true},
        {"in the scene, swept on the scene's thread", true, true, true},
    };
    SimulateConfiguration state;
    VehicleDrivingManagerTask manager(state);
    ASSERT_NE(mScene->scene(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* record = new Vehicle(VehicleType());
        record->mId = 1;
        GVehicle* vehicle = RunContext::vehicles().pools().vehicles().acquire();
        vehicle->init(mLink, record);
        RunContext::vehicles().appendGVehicleToQueue(MemCache::MemNode<GVehicle>::nodeOf(vehicle));
        VehicleDriving* driving = vehicle->driver();
        driving->times().setStoppedAtMs(100000);
        driving->motion().setDrivenDistance(NetUnits::metresToPixels(50));
        if (c.inScene)
            mScene->addItem(vehicle);
        ASSERT_EQ(vehicle->scene() != nullptr, c.inScene);

        const auto sweep = [] { VehicleDrivingManagerTask::removeVehiFromMem(600000, 300); };
        if (c.sweepOnSceneThread)
            sweep();
        else
            std::thread(sweep).join();

        const bool inChain = RunContext::vehicles().chainVehicles().contains(vehicle);
        EXPECT_EQ(!inChain, c.freed);
        GVehicle* next = RunContext::vehicles().pools().vehicles().acquire();
        EXPECT_EQ(next == vehicle, c.freed) << "the pool hands out the vehicle";
        RunContext::vehicles().pools().vehicles().release(next);
        if (!c.freed) {
            // Untouched: still the scene's, with the same driving state and its stop time.
            EXPECT_EQ(vehicle->scene(), mScene->scene());
            EXPECT_EQ(vehicle->driver(), driving);
            EXPECT_EQ(vehicle->simuTimeOnStop(), 100000);
            // The GUI thread takes it out (as the window's refresh does): the next sweep frees it.
            mScene->scene()->removeItem(vehicle);
            std::thread(sweep).join();
            EXPECT_FALSE(RunContext::vehicles().chainVehicles().contains(vehicle));
        } else {
            EXPECT_EQ(vehicle->scene(), nullptr);
        }
        manager.releaseVehiclesAndDetecInfos();
        ASSERT_TRUE(RunContext::vehicles().chainVehicles().isEmpty());
    }
}
} // namespace test_run_release
