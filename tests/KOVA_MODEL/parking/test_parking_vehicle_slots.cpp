// The parking record and the parking decision a vehicle's own hooks reach through its model
// slots, and the record its neighbours' hooks read through them, against the look-ups by id they
// stand for: on pooled kernel vehicles of the roadside parking street through a record stored, a
// waiting record, a decision taken at the decision point, a change of id, release to the pool and
// reuse by a vehicle of another road and the tables emptied; and along two runs on four workers,
// whose second run's vehicles take the pooled objects of the first.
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
#include "KovaTestCallees.h"
#include "ModelSlotWatcher.h"
#include "ParkingDecisionStore.h"
#include "ParkingStreetFixture.h"
#include "RoadsideParkingGarage.h"
#include "RunContext.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"
#include "VehicleType.h"

namespace parking_vehicle_slots_test {
using namespace parkingtest;

// Whether the answers a neighbour's hooks read of the vehicle (recordOfOther, before and after the
// vehicle's own hooks asked) and its own hooks' answer are the look-up's, with and without waiting
// records.
::testing::AssertionResult sameRecord(IVehicle* vehicle)
{
    RoadsideParkingGarageStore& store = roadsideParkingGarageStore();
    GVehicle* own = GVehicle::gvehileByInterface(vehicle);
    for (bool waitingToo : {true, false}) {
        const ParkingVehicleInfo* byId = store.findVehicleRecord(vehicle->id(), waitingToo);
        const ParkingVehicleInfo* answers[] = {own ? store.recordOfOther(own, waitingToo) : byId,
                                               store.recordOfStepping(vehicle, waitingToo),
                                               own ? store.recordOfOther(own, waitingToo) : byId};
        const char* readers[] = {"a neighbour", "its own hooks", "a neighbour after its own hooks"};
        for (int i = 0; i < 3; ++i)
            if (answers[i] != byId)
                return ::testing::AssertionFailure()
                       << "vehicle " << vehicle->id() << (waitingToo ? " (waiting too)" : "") << ": by id " << byId
                       << ", " << readers[i] << " " << answers[i];
    }
    return ::testing::AssertionSuccess();
}

// What the vehicle's neighbour ahead reads of it, against the look-up; true without one.
bool sameRecordOfFront(IVehicle* vehicle)
{
    GVehicle* own = GVehicle::gvehileByInterface(vehicle);
    GVehicle* front = own ? own->gvehicleFront() : nullptr;
    const RoadsideParkingGarageStore& store = roadsideParkingGarageStore();
    return !front || store.recordOfOther(front, false) == store.findVehicleRecord(front->id(), false);
}

bool frontHasRecord(IVehicle* vehicle)
{
    GVehicle* own = GVehicle::gvehileByInterface(vehicle);
    GVehicle* front = own ? own->gvehicleFront() : nullptr;
    return front && roadsideParkingGarageStore().findVehicleRecord(front->id(), true) != nullptr;
}

// Whether the decision the vehicle's own hooks reach is the one the look-up by id finds.
::testing::AssertionResult sameDecision(IVehicle* vehicle)
{
    const ParkingDecisionStore& store = parkingDecisionStore();
    const ParkingVehicleDecision* byId = store.decisionOf(vehicle->id());
    const ParkingVehicleDecision* stepping = store.decisionOfStepping(vehicle);
    if (byId == stepping)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "vehicle " << vehicle->id() << ": by id " << byId << ", stepping "
                                         << stepping;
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

    // A vehicle of the pool starting on the link with the id (a car of the street's traffic).
    GVehicle* start(ILink* link, long id)
    {
        VehicleType type;
        type.vehicleTypeCode = mStreet.carType;
        type.Length = 4.5;
        type.lengthSD = 0;
        type.width = 2;
        type.widthSD = 0;
        const long savedId = Vehicle::generId;
        Vehicle::generId = id - 1; // the record's id, with no call that would empty the slots
        Vehicle* record = new Vehicle(type);
        Vehicle::generId = savedId;
        GVehicle* v = RunContext::vehicles().pools().vehicles().acquire();
        v->init(GLink::iToGLink(link), record);
        mPooled.insert(v);
        return v;
    }
    void release(GVehicle* v)
    {
        if (v->scene())
            v->scene()->removeItem(v);
        v->clearTrace();
        RunContext::vehicles().pools().vehicles().release(v);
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

    // Asked for its decision in its step with its centre the given metres into its road.
    static void decideInStep(GVehicle* v, double metres)
    {
        v->driver()->setCurrDistanceInRoad(metres, UnitOfMeasure::Metric);
        parkingDecisionStore().decideParking(v, nullptr, 0);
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

TEST_F(ParkingVehicleSlotTest, APooledVehiclesDecisionAnswersAsTheLookUpByIdThroughItsLifeAndItsObjectsReuse)
{
    ASSERT_TRUE(point() && point()->record()->location > 5);
    parkingDecisionStore().prepareRun();
    GVehicle* first = start(street(), 501);
    GVehicle* neighbour = start(street(), 502);
    struct Step
    {
        const char* what;
        std::function<void()> change;
        bool firstDecided; // whether the vehicle in first's object has a decision
    };
    const std::vector<Step> steps = {
        {"no decision yet", [] {}, false},
        {"asked in its step before the decision point", [&] { decideInStep(first, 2); }, false},
        {"decided in its step past the decision point", [&] { decideInStep(first, 100); }, true},
        {"asked again further on: it keeps its decision", [&] { decideInStep(first, 120); }, true},
        {"its neighbour decided in its step", [&] { decideInStep(neighbour, 100); }, true},
        {"its id changed to one without a decision", [&] { first->setId(503); }, false},
        {"its id changed to the neighbour's", [&] { first->setId(502); }, true},
        {"its id back", [&] { first->setId(501); }, true},
        {"left the network, its object carries a vehicle of the exit link",
         [&] {
             release(first);
             GVehicle* reused = start(exitLink(), 504);
             EXPECT_EQ(reused, first) << "the pool gives back the object released last";
             first = reused;
         },
         false},
        {"its id changed to the neighbour's again", [&] { first->setId(502); }, true},
        {"the decisions emptied for a new run", [&] { parkingDecisionStore().prepareRun(); }, false},
    };
    for (const Step& step : steps) {
        step.change();
        for (GVehicle* v : {first, neighbour}) {
            EXPECT_TRUE(sameDecision(v)) << step.what;
            EXPECT_TRUE(sameDecision(v)) << step.what << " (asked again)";
        }
        EXPECT_EQ(parkingDecisionStore().decisionOfStepping(first) != nullptr, step.firstDecided) << step.what;
    }
}

// Along two runs: at every step of every vehicle the slots' answers are the look-ups'.
using ParkingVehicleSlotRunTest = modelslottest::SlotRunFixture<ParkingStreetFixture>;

TEST_F(ParkingVehicleSlotRunTest, EveryStepOfTwoRunsReadsTheRecordAndDecisionTheLookUpByIdFinds)
{
    RunContext::setPluginCallsBySteps(false); // every vehicle step reaches the plug-in
    modelslottest::ModelSlotPlugin plugin({
        {"record", [](IVehicle* v) { return bool(sameRecord(v)); },
         [](IVehicle* v) { return roadsideParkingGarageStore().findVehicleRecord(v->id(), true) != nullptr; }, 20},
        {"decision", [](IVehicle* v) { return bool(sameDecision(v)); },
         [](IVehicle* v) { return parkingDecisionStore().decisionOf(v->id()) != nullptr; }, 4},
        {"front's record", sameRecordOfFront, frontHasRecord, 40},
    });
    kovatest::usePlugin(&plugin);
    SimuRun runObject; // one for both runs, as the window's, so the second reuses the first's pool
    for (int run = 0; run < 2; ++run) {
        plugin.mWatcher.mRun = run;
        ASSERT_FALSE(runFor(300, 4, &runObject).isEmpty()) << "run " << run;
    }
    kovatest::usePlugin(nullptr);
    plugin.mWatcher.expectSameAnswersOverReusedObjects();
}

} // namespace parking_vehicle_slots_test
