// The end-of-run release of the kernel on the crossroads sample: running vehicles stopped and
// handed back to their pool with the chain and the lists emptied, vehicles still waiting at a
// departure point handed back too, and nothing left in the scene.
#include <gtest/gtest.h>

#include <QSet>
#include <cstdlib>

#include "GDeparturePoint.h"
#include "GLink.h"
#include "GVehicle.h"
#include "ILink.h"
#include "KovaSimuGlobals.h"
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
            gGVehicleMemPool.release(vehicle);
        mTaken.clear();
        SimuNetFixture::TearDown();
    }

    // A vehicle of the run's chain, started on the link as a worker would have let it in.
    GVehicle* runningVehicle()
    {
        GVehicle* vehicle = gGVehicleMemPool.acquire();
        vehicle->init(mLink, new Vehicle(VehicleType()));
        vehicle->startDriving();
        gVehicleSupervisor.appendGVehicleToQueue(MemCache::MemNode<GVehicle>::nodeOf(vehicle));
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
    GVehicle* waiting = gGVehicleMemPool.acquire();
    waiting->init(mLink, new Vehicle(VehicleType()));
    point->appendNotStarted(MemCache::MemNode<GVehicle>::nodeOf(waiting));
    point->mCreatedCount = 5;
    released.insert(waiting);
    ASSERT_EQ(gVehicleSupervisor.vehicleCount(), 3);
    ASSERT_EQ(gVehicleSupervisor.vehisInLink(mLink->id()).size(), 3);

    VehicleDrivingManagerTask manager;
    manager.releaseVehiclesAndDetecInfos();

    EXPECT_EQ(gVehicleSupervisor.vehicleCount(), 0);
    EXPECT_EQ(gVehicleSupervisor.releasedCount(), 0);
    EXPECT_TRUE(gVehicleSupervisor.chainVehicles().isEmpty());
    EXPECT_TRUE(gVehicleSupervisor.vehisInLink(mLink->id()).isEmpty());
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
        GVehicle* vehicle = gGVehicleMemPool.acquire();
        mTaken.append(vehicle);
        reacquired.insert(vehicle);
    }
    EXPECT_EQ(reacquired, released);
}

TEST_F(RunReleaseTest, AReleaseWithNothingRunningChangesNothing)
{
    VehicleDrivingManagerTask manager;
    manager.releaseVehiclesAndDetecInfos();
    manager.releaseVehiclesAndDetecInfos();
    EXPECT_EQ(gVehicleSupervisor.vehicleCount(), 0);
    EXPECT_TRUE(gVehicleSupervisor.vehisInLink(mLink->id()).isEmpty());
}
} // namespace test_run_release
