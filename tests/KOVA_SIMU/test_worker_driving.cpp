// A driving worker's pass over one link: vehicles driven front to back, the front-most vehicle
// handed back to the manager (driven by the workers themselves in a partitioned run), vehicles
// not yet due left alone, and the manager driving the handed-back vehicles in the next batch.
// The plug-in's nextPoint hook takes every step over, so a step is seen without the movement.
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <mutex>
#include <thread>

#include "CustomerSimulator.h"
#include "GLink.h"
#include "GVehicle.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "NetItemType.h"
#include "PlacedVehiclesFixture.h"
#include "SampleNets.h"
#include "SimuRun.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleDrivingManagerTask.h"
#include "VehicleDrivingTask.h"
#include "VehicleSupervisor.h"

namespace test_worker_driving {

// Records every vehicle step (vehicle id and thread) and lets the vehicle go on.
class StepRecorder : public CustomerSimulator
{
public:
    bool nextPoint(IVehicle* vehicle, bool& keepOn) override
    {
        std::lock_guard<std::mutex> guard(mMutex);
        mSteps.append(vehicle->id());
        mThreads.append(std::this_thread::get_id());
        mBatches[vehicle->id()].append(vehicle->currBatchNumber());
        keepOn = true;
        return true;
    }
    QList<long> steps() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mSteps;
    }
    void afterOneStep() override
    {
        std::lock_guard<std::mutex> guard(mMutex);
        mManagerThread = std::this_thread::get_id();
    }
    // Batch numbers of each vehicle's steps, in step order.
    QMap<long, QList<long>> batches() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mBatches;
    }
    std::thread::id managerThread() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mManagerThread;
    }
    QList<std::thread::id> threads() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mThreads;
    }

private:
    mutable std::mutex mMutex;
    QList<long> mSteps;
    QList<std::thread::id> mThreads;
    QMap<long, QList<long>> mBatches;
    std::thread::id mManagerThread;
};

class StepPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mRecorder; }
    StepRecorder mRecorder;
};

// Vehicles placed on one entry link of the crossroads.
class WorkerDrivingTest : public simutest::PlacedVehiclesFixture<StepPlugin>
{
protected:
    void SetUp() override
    {
        PlacedVehiclesFixture::SetUp();
        mLink = mFirst;
    }
    GVehicle* running(long id, double dist, GVehicle* leader)
    {
        return PlacedVehiclesFixture::running(mLink, id, dist, leader);
    }
    GLink* mLink = nullptr;
};

TEST_F(WorkerDrivingTest, FollowersAreDrivenFrontToBackAndTheLeaderIsHandedBack)
{
    GVehicle* front = running(1, 50, nullptr);
    GVehicle* rear = running(2, 10, front);
    GVehicle* middle = running(3, 30, front);
    QList<GVehicle*> vehicles{rear, front, middle};
    std::sort(vehicles.begin(), vehicles.end(), VehicleDrivingTask::byPosition);
    ASSERT_EQ(vehicles, (QList<GVehicle*>{front, middle, rear}));

    VehicleDrivingManagerTask manager(mConfig);
    VehicleDrivingTask worker(0, 1, &manager, NetItemType::GVehicleType);
    worker.setCurrBatchNumber(1);
    worker.driveVehiOnLink(vehicles, false);

    EXPECT_EQ(mPlugin.mRecorder.steps(), (QList<long>{3, 2}));
    EXPECT_EQ(worker.firstVehicles(), QList<GVehicle*>{front});
    for (GVehicle* v : {front, middle, rear})
        EXPECT_EQ(v->currBatchNumber(), 1);
    // Handed back once only, however often the link is driven in the batch.
    worker.driveVehiOnLink(vehicles, false);
    EXPECT_EQ(worker.firstVehicles(), QList<GVehicle*>{front});
}

TEST_F(WorkerDrivingTest, APartitionedRunHandsNothingBack)
{
    GVehicle* front = running(1, 50, nullptr);
    GVehicle* rear = running(2, 10, front);
    mConfig.distrLinkByMetis = true;
    VehicleDrivingManagerTask manager(mConfig);
    VehicleDrivingTask worker(0, 1, &manager, NetItemType::GVehicleType);
    worker.setCurrBatchNumber(1);
    worker.driveVehiOnLink({front, rear}, false);

    EXPECT_EQ(mPlugin.mRecorder.steps(), (QList<long>{1, 2}));
    EXPECT_TRUE(worker.firstVehicles().isEmpty());
}

TEST_F(WorkerDrivingTest, AVehicleNotYetDueIsNeitherEnteredNorDriven)
{
    GVehicle* later = RunContext::vehicles().pools().vehicles().acquire();
    Vehicle::generId = 9;
    later->init(mLink, new Vehicle(VehicleType()));
    later->setStartSimuTime(5000); // ms; the run is at 0
    mVehicles.append(later);
    VehicleDrivingManagerTask manager(mConfig);
    VehicleDrivingTask worker(0, 1, &manager, NetItemType::GVehicleType);
    worker.setCurrBatchNumber(1);
    worker.driveVehiOnLink({later}, false);

    EXPECT_FALSE(later->isStarted());
    EXPECT_TRUE(mPlugin.mRecorder.steps().isEmpty());
    EXPECT_DOUBLE_EQ(later->driver()->times().startBatch(), 0);
}

TEST_F(WorkerDrivingTest, PositionOrderBreaksTiesByStartBatchThenId)
{
    GVehicle* a = running(11, 20, nullptr);
    GVehicle* b = running(12, 20, nullptr);
    GVehicle* c = running(13, 20, nullptr);
    GVehicle* d = running(14, 40, nullptr);
    a->driver()->times().setStartBatch(5);
    b->driver()->times().setStartBatch(3);
    c->driver()->times().setStartBatch(3);
    QList<GVehicle*> byPosition{a, c, b, d};
    std::sort(byPosition.begin(), byPosition.end(), VehicleDrivingTask::byPosition);
    EXPECT_EQ(byPosition, (QList<GVehicle*>{d, b, c, a}));
    QList<GVehicle*> byArrival{a, d, c, b};
    d->driver()->times().setStartBatch(4);
    std::sort(byArrival.begin(), byArrival.end(), VehicleDrivingTask::byArrival);
    EXPECT_EQ(byArrival, (QList<GVehicle*>{b, c, d, a}));
}
// The first-vehicle list holds each handed-back vehicle once, through the batches' hand-overs:
// after every step it must be what appending each newly handed-back leader to the list as it
// then stands gives (the list's own contains), also when the manager or clearFirstVehi has
// emptied it, when a leader comes back in a later batch and past the set's first table size.
TEST_F(WorkerDrivingTest, EachLeaderIsOnTheFirstVehicleListOnce)
{
    QList<GVehicle*> leaders;
    for (int i = 0; i < 40; ++i)
        leaders.append(running(200 + i, 5.0 * (40 - i), nullptr)); // each first on its road
    const QList<GVehicle*> few = leaders.mid(0, 3);
    const QList<GVehicle*> many = leaders.mid(2, 30);
    const QList<GVehicle*> all = leaders;
    enum Act { Drive, ManagerTakes, ClearFirst };
    struct Step
    {
        const char* name;
        Act act;
        const QList<GVehicle*>* vehicles;
        long batch;
    };
    const Step steps[] = {
        {"three leaders", Drive, &few, 1},
        {"the link again in the same batch", Drive, &few, 1},
        {"more than the first table holds, some listed", Drive, &many, 1},
        {"taken by the manager", ManagerTakes, nullptr, 2},
        {"the same leaders in the next batch", Drive, &few, 2},
        {"all of them, the first three listed", Drive, &all, 2},
        {"emptied by clearFirstVehi", ClearFirst, nullptr, 3},
        {"the many after the clear", Drive, &many, 3},
        {"taken again", ManagerTakes, nullptr, 4},
        {"all in a batch after", Drive, &all, 4},
        {"and once more", Drive, &all, 4},
    };
    VehicleDrivingManagerTask manager(mConfig);
    VehicleDrivingTask worker(0, 1, &manager, NetItemType::GVehicleType);
    QList<GVehicle*> expected;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        worker.setCurrBatchNumber(step.batch);
        switch (step.act) {
        case Drive:
            worker.driveVehiOnLink(*step.vehicles, false);
            for (GVehicle* v : *step.vehicles)
                if (!expected.contains(v))
                    expected.append(v);
            break;
        case ManagerTakes:
            worker.firstVehicles().clear();
            expected.clear();
            break;
        case ClearFirst:
            worker.clearFirstVehi();
            expected.clear();
            break;
        }
        EXPECT_EQ(worker.firstVehicles(), expected);
    }
    EXPECT_TRUE(mPlugin.mRecorder.steps().isEmpty()); // leaders are handed back, not driven
}

TEST_F(WorkerDrivingTest, InARunTheManagerDrivesTheHandedBackLeaderOncePerBatch)
{
    SimuRun& run = runObject();
    GVehicle* front = running(1, 50, nullptr);
    running(2, 30, front);
    running(3, 10, front);
    mConfig.threadCount = 2;
    mConfig.simuTimeInterval = 2;     // 20 batches at accuracy 10
    mConfig.setAcceMultiples(100000); // no pacing pause
    ASSERT_TRUE(run.start());
    run.exec();
    const QMap<long, QList<long>> batches = mPlugin.mRecorder.batches();
    ASSERT_EQ(batches.size(), 3);
    for (auto it = batches.begin(); it != batches.end(); ++it) {
        // Once per batch from batch 1 on: consecutive, no batch twice.
        ASSERT_GE(it.value().size(), 10) << "vehicle " << it.key();
        for (int i = 0; i < it.value().size(); ++i)
            EXPECT_EQ(it.value().at(i), i + 1) << "vehicle " << it.key();
    }
    const QList<long> steps = mPlugin.mRecorder.steps();
    const QList<std::thread::id> threads = mPlugin.mRecorder.threads();
    const std::thread::id manager = mPlugin.mRecorder.managerThread();
    for (int i = 0; i < steps.size(); ++i) {
        if (steps.at(i) == 1)
            EXPECT_EQ(threads.at(i), manager) << "the leader is driven by the manager";
        else
            EXPECT_NE(threads.at(i), manager) << "followers are driven by their worker";
    }
}
// Moves the vehicles with the given ids onto another road in their steps, as a step that leaves
// its link does.
class RoadMover : public CustomerSimulator
{
public:
    bool nextPoint(IVehicle* vehicle, bool& keepOn) override
    {
        keepOn = true;
        GVehicle* stepped = dynamic_cast<GVehicle*>(vehicle);
        if (stepped && mMoved.contains(stepped->id()))
            stepped->driver()->motion().change([this](RoadAndSegmIndex& p) { p.mpRoad = mpTo; });
        return true;
    }
    QSet<long> mMoved;
    ISection* mpTo = nullptr;
};

using WorkerPassTest = simutest::PlacedVehiclesFixture<simutest::PluginOf<RoadMover>>;

// The reaches a worker takes of its handed-back leaders name their neighbours' roads as the pass
// leaves them; the manager's plan uses them only if no step of the pass moved a vehicle onto
// another road, which the worker that stepped it notes. A leader handed back is not stepped.
TEST_F(WorkerPassTest, AWorkerNotesAStepOfItsPassThatMovedAVehicleOntoAnotherRoad)
{
    struct Case
    {
        const char* name;
        QSet<long> moved; // of the leader 1 and its followers 2 and 3
        bool changed;
    };
    const Case cases[] = {
        {"every vehicle stays on its link", {}, false},
        {"the rear follower's step lands on another road", {3}, true},
        {"the middle one's", {2}, true},
        {"only the leader would move, which is handed back", {1}, false},
    };
    long id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long first = id;
        GVehicle* front = running(mFirst, id++, 50, nullptr);
        GVehicle* middle = running(mFirst, id++, 30, front);
        GVehicle* rear = running(mFirst, id++, 10, front);
        mPlugin.mSimulator.mMoved.clear();
        for (long moved : c.moved)
            mPlugin.mSimulator.mMoved.insert(first + moved - 1);
        mPlugin.mSimulator.mpTo = mSecond;
        VehicleDrivingManagerTask manager(mConfig);
        VehicleDrivingTask worker(0, 1, &manager, NetItemType::GVehicleType);
        worker.setCurrBatchNumber(1);
        EXPECT_FALSE(worker.roadChangedInPass());
        worker.driveVehiOnLink({front, middle, rear}, false);
        EXPECT_EQ(worker.firstVehicles(), QList<GVehicle*>{front});
        EXPECT_EQ(worker.roadChangedInPass(), c.changed);
    }
}
} // namespace test_worker_driving
