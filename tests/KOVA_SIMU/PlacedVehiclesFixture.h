// A kernel test on the crossroads whose vehicles take the test's plug-in (made before the
// network, so every vehicle takes it) and which places started vehicles on its links by hand;
// they leave the registry and go back to the pool after the test.
#pragma once
#include <QList>
#include <memory>

#include "DrivingTestAccess.h"
#include "GLink.h"
#include "GVehicle.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "SampleNets.h"
#include "SimuNetFixture.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace simutest {

// A plug-in whose run simulator is the test's own.
template <class Simulator> class PluginOf : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    Simulator mSimulator;
};

template <class Plugin> class PlacedVehiclesFixture : public SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        kovatest::usePlugin(&mPlugin); // vehicles take the plug-in when they are made
        const samplenets::SampleNetwork built = samplenets::buildCrossroads(net());
        ASSERT_TRUE(built.ok()) << built.error.toStdString();
        ASSERT_GE(built.entryLinks.size(), 2);
        mFirst = GLink::iToGLink(built.entryLinks.at(0));
        mSecond = GLink::iToGLink(built.entryLinks.at(1));
        mConfig.simuAccuracy = 10;
    }
    void TearDown() override
    {
        for (GVehicle* v : qAsConst(mVehicles)) {
            if (v->scene())
                v->scene()->removeItem(v);
            RunContext::vehicles().remove(v, false);
            RunContext::vehicles().pools().vehicles().release(v);
        }
        mVehicles.clear();
        mRun.reset();
        kovatest::usePlugin(nullptr);
        SimuNetFixture::TearDown();
    }

    // A started vehicle with the given id on lane 0 of link, dist pixels from its start,
    // following leader (none: first on its road).
    GVehicle* running(GLink* link, long id, double dist, GVehicle* leader)
    {
        Vehicle::generId = id - 1;
        GVehicle* v = RunContext::vehicles().pools().vehicles().acquire();
        v->init(link, new Vehicle(VehicleType()));
        v->startDriving();
        v->driver()->motion().setLaneNumber(0);
        v->driver()->motion().setDistanceInRoad(dist);
        v->driver()->neighbours().setLeader(leader);
        v->driver()->neighbours().setFrontOnOtherRoad(leader == nullptr);
        mVehicles.append(v);
        return v;
    }

    // The run object of a test that runs the vehicles it places, of mConfig: made before the first
    // vehicle is placed, so that they are in its registry and come from its pools, and kept until
    // they have gone back there.
    SimuRun& runObject()
    {
        if (!mRun)
            mRun = std::make_unique<SimuRun>(mConfig);
        return *mRun;
    }

    SimulateConfiguration mConfig;
    std::unique_ptr<SimuRun> mRun;
    Plugin mPlugin;
    GLink* mFirst = nullptr; // two of the crossroads' entry links
    GLink* mSecond = nullptr;
    QList<GVehicle*> mVehicles;
};

} // namespace simutest
