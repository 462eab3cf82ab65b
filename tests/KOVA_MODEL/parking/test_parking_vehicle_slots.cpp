// The parking record a vehicle's own hooks reach through its model slot, against the look-up by
// id it stands for: on pooled kernel vehicles of the roadside parking street through a record
// stored, a waiting record, a change of id, release to the pool and reuse by a vehicle of another
// road and the records emptied; and along two runs on four workers, whose second run's vehicles
// take the pooled objects of the first.
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <functional>
#include <mutex>
#include <vector>

#include "CustomerSimulator.h"
#include "GLink.h"
#include "GVehicle.h"
#include "IVehicle.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "ModelSlotWatcher.h"
#include "ParkingStreetFixture.h"
#include "RoadsideParkingGarage.h"
#include "Vehicle.h"
#include "VehicleType.h"

namespace parking_vehicle_slots_test {
using namespace parkingtest;

// Whether the hook's answer is the look-up's, with and without waiting records.
::testing::AssertionResult sameRecord(IVehicle* vehicle)
{
    RoadsideParkingGarageStore& store = roadsideParkingGarageStore();
    for (bool waitingToo : {true, false}) {
        const ParkingVehicleInfo* byId = store.findVehicleRecord(vehicle->id(), waitingToo);
        const ParkingVehicleInfo* stepping = store.recordOfStepping(vehicle, waitingToo);
        if (byId != stepping)
            return ::testing::AssertionFailure() << "vehicle " << vehicle->id() << (waitingToo ? " (waiting too)" : "")
                                                 << ": by id " << byId << ", stepping " << stepping;
    }
    return ::testing::AssertionSuccess();
}

class ParkingVehicleSlotTest : public ParkingStreetFixture
{
protected:
    void TearDown() override
    {
        const QSet<GVehicle*> left = mPooled;
        for (GVehicle* v : left)
            release(v);
        ParkingStreetFixture::TearDown();
    }

    // A vehicle of the pool starting on the link with the id.
    GVehicle* start(ILink* link, long id)
    {
        VehicleType type;
        type.vehicleTypeCode = 1;
        type.Length = 4.5;
        type.lengthSD = 0;
        type.width = 2;
        type.widthSD = 0;
        const long savedId = Vehicle::generId;
        Vehicle::generId = id - 1; // the record's id, with no call that would empty the slots
        Vehicle* record = new Vehicle(type);
        Vehicle::generId = savedId;
        GVehicle* v = gGVehicleMemPool.acquire();
        v->init(GLink::iToGLink(link), record);
        mPooled.insert(v);
        return v;
    }
    void release(GVehicle* v)
    {
        if (v->scene())
            v->scene()->removeItem(v);
        v->clearTrace();
        gGVehicleMemPool.release(v);
        mPooled.remove(v);
    }
    // A record as the hooks store one, in the given state.
    static ParkingVehicleInfo* store(IVehicle* v, int state)
    {
        ParkingVehicleInfo info;
        info.vehicle = v;
        info.state = state;
        roadsideParkingGarageStore().storeVehicleRecord(info);
        return roadsideParkingGarageStore().findVehicleRecord(v->id(), true);
    }

    QSet<GVehicle*> mPooled;
};

TEST_F(ParkingVehicleSlotTest, APooledVehicleAnswersAsTheLookUpByIdThroughItsLifeAndItsObjectsReuse)
{
    ASSERT_TRUE(GLink::iToGLink(street()) && GLink::iToGLink(exitLink()));
    roadsideParkingGarageStore().resetRoadsideParkingGarages();
    GVehicle* first = start(street(), 301);
    GVehicle* neighbour = start(street(), 302);
    struct Step
    {
        const char* what;
        std::function<void()> change;
        bool firstHasRecord; // whether the vehicle in first's object has one (waiting ones too)
    };
    const std::vector<Step> steps = {
        {"no record yet", [] {}, false},
        {"a stall taken in its hook", [&] { store(first, 2); }, true},
        {"its record changed in place to waiting", [&] { store(first, 1); }, true},
        {"its neighbour's record stored", [&] { store(neighbour, 2); }, true},
        {"its id changed to one without a record", [&] { first->setId(303); }, false},
        {"its id changed to the neighbour's", [&] { first->setId(302); }, true},
        {"its id back", [&] { first->setId(301); }, true},
        {"left the network, its object carries a vehicle of the exit link",
         [&] {
             release(first);
             GVehicle* reused = start(exitLink(), 401);
             EXPECT_EQ(reused, first) << "the pool gives back the object released last";
             first = reused;
         },
         false},
        {"the new vehicle's record stored", [&] { store(first, 5); }, true},
        {"the records emptied for a new run", [&] { roadsideParkingGarageStore().resetRoadsideParkingGarages(); },
         false},
    };
    for (const Step& step : steps) {
        step.change();
        for (GVehicle* v : {first, neighbour}) {
            EXPECT_TRUE(sameRecord(v)) << step.what;
            EXPECT_TRUE(sameRecord(v)) << step.what << " (asked again)";
        }
        EXPECT_EQ(roadsideParkingGarageStore().recordOfStepping(first, true) != nullptr, step.firstHasRecord)
            << step.what;
    }
}

// Along two runs: at every step of every vehicle the slot's answer is the look-up's.
using ParkingVehicleSlotRunTest = modelslottest::SlotRunFixture<ParkingStreetFixture>;

TEST_F(ParkingVehicleSlotRunTest, EveryStepOfTwoRunsReadsTheRecordTheLookUpByIdFinds)
{
    gbCustSimuBySteps = false; // every vehicle step reaches the plug-in
    modelslottest::ModelSlotPlugin plugin(
        [](IVehicle* v) { return bool(sameRecord(v)); },
        [](IVehicle* v) { return roadsideParkingGarageStore().findVehicleRecord(v->id(), true) != nullptr; });
    gpKovaPlugin = &plugin;
    for (int run = 0; run < 2; ++run) {
        plugin.mWatcher.mRun = run;
        ASSERT_FALSE(runFor(300, 4).isEmpty()) << "run " << run;
    }
    gpKovaPlugin = nullptr;
    plugin.mWatcher.expectSameAnswersOverReusedObjects(20);
}

} // namespace parking_vehicle_slots_test
