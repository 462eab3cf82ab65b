// The garage's two stall counts along the reservations the state machine makes for cars sent to
// the parking street's region: a reservation when the car is decided (far before the region), the
// take of the reserved stall or a direct reservation 6 to 15 m before it, another car's direct
// reservation taking a reserved stall first, and a stall given back. Whatever the order, the free
// count is the number of stalls not used and the unreserved count the number neither used nor
// reserved, once every car has had its step at the region.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "ILane.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "LaneStrip.h"
#include "ParkingDecisionStore.h"
#include "ParkingManoeuvres.h"
#include "ParkingStreetFixture.h"
#include "RoadsideParkingGarage.h"
#include "SampleNets.h"

namespace parking_reservations_test {

class ReservingDriving : public IVehicleDriving
{
public:
    double currDistanceInRoad(UnitOfMeasure) override { return mDistance; }
    int laneNumber() override { return 0; }
    double mDistance = 0; // scene units
};

// A car of the stalls' type on lane 1 of the street, of no length, placed by its front.
class ReservingCar : public IVehicle
{
public:
    ReservingCar(long id, long type, ILane* lane) : mId(id), mType(type), mLane(lane) {}
    long id() override { return mId; }
    long roadId() override { return mLane->link()->id(); }
    bool roadIsLink() override { return true; }
    double length(UnitOfMeasure) override { return 0; }
    ILane* lane() override { return mLane; }
    long vehicleTypeCode() override { return mType; }
    IVehicleDriving* vehicleDriving() override { return &mDriving; }
    // Its front `metres` before the region's start.
    void placeBefore(double metres)
    {
        mDriving.mDistance = (samplenets::kParkingRegionStart - metres) / lanestrip::sceneScale();
    }

private:
    long mId;
    long mType;
    ILane* mLane;
    ReservingDriving mDriving;
};

class ParkingReservationTest : public parkingtest::ParkingStreetFixture
{
protected:
    void SetUp() override
    {
        ParkingStreetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(region());
        parkingmanoeuvres::beginRun();
        roadsideParkingGarageStore().resetRoadsideParkingGarages();
        mGarage = roadsideParkingGarageStore().garageOfRegion(region()->id());
        ASSERT_TRUE(mGarage);
        ASSERT_EQ(region()->stallItems().size(), 6);
    }

    ReservingCar* car(long id)
    {
        for (const auto& c : mCars)
            if (c->id() == id)
                return c.get();
        mCars.push_back(std::make_unique<ReservingCar>(id, mStreet.carType, street()->lanes().first()));
        return mCars.back().get();
    }
    ParkingVehicleDecision decision(ParkingSelection selection)
    {
        ParkingVehicleDecision d;
        d.parkingGarageID = region()->id();
        d.parkingSelection = selection;
        return d;
    }
    // The car's step with its front that far before the region (100 m: where it was decided; 10 m:
    // where it takes a stall).
    void step(long id, double before, ParkingSelection selection = QueueAndWait)
    {
        ReservingCar* c = car(id);
        c->placeBefore(before);
        const ParkingVehicleDecision d = decision(selection);
        parkingmanoeuvres::runStateMachine(c, &d);
    }
    const ParkingVehicleInfo* record(long id) const { return roadsideParkingGarageStore().findVehicleRecord(id, true); }
    void giveBack(long id)
    {
        ParkingVehicleInfo* r = roadsideParkingGarageStore().findVehicleRecord(id, true);
        ASSERT_TRUE(r && r->stall);
        mGarage->releaseStall(*r);
        r->state = 9;
    }
    int stallsWhere(const std::function<bool(const GParkingStall*)>& holds)
    {
        int n = 0;
        for (const GParkingStall* s : region()->stallItems())
            n += holds(s) ? 1 : 0;
        return n;
    }

    RoadsideParkingGarage* mGarage = nullptr;
    std::vector<std::unique_ptr<ReservingCar>> mCars;
};

TEST_F(ParkingReservationTest, TheCountsFollowTheStallsFlagsThroughReservationsTakesAndReturns)
{
    constexpr long kCar = 100;  // the car whose course each case follows
    constexpr long kOther = 50; // a car that reserves directly at the region
    const auto reserveAll = [this] {
        for (long id = 1; id <= 6; ++id)
            step(id, 100);
    };
    const auto takeAll = [this](long first, long last) {
        for (long id = first; id <= last; ++id)
            step(id, 10);
    };
    struct Case
    {
        const char* what;
        std::function<void()> course;
        int carState;
        bool carReserving; // its record still a reservation (preReserved)
        bool carHoldsAStall;
        int freeStalls;
    };
    const Case cases[] = {
        {"its reserved stall still free: taken",
         [&] {
             step(kCar, 100);
             step(kCar, 10);
         },
         2, false, true, 5},
        {"no stall left to reserve, one freed by the time it is at the region: taken",
         [&] {
             reserveAll();
             step(kCar, 100);
             takeAll(1, 6);
             giveBack(3);
             step(kCar, 10);
         },
         2, false, true, 0},
        {"no stall left to reserve and none freed: it waits",
         [&] {
             reserveAll();
             step(kCar, 100);
             takeAll(1, 6);
             step(kCar, 10);
         },
         1, false, false, 0},
        {"its reserved stall taken first by another car's direct reservation: another one taken",
         [&] {
             step(kCar, 100);
             step(kOther, 10);
             step(kCar, 10);
         },
         2, false, true, 4},
        {"its reserved stall taken first and every other one taken too: it waits",
         [&] {
             step(kCar, 100);
             step(kOther, 10);
             takeAll(1, 5);
             step(kCar, 10);
         },
         1, false, false, 0},
        {"its reserved stall taken first, it waits, and the other car leaves it",
         [&] {
             step(kCar, 100);
             step(kOther, 10);
             takeAll(1, 5);
             step(kCar, 10);
             giveBack(kOther);
         },
         1, false, false, 1},
        {"its reserved stall taken first and none free, a car that does not wait: it gives the "
         "reservation up and drives on",
         [&] {
             step(kCar, 100);
             step(kOther, 10);
             takeAll(1, 5);
             step(kCar, 10, CancelParking);
             step(kCar, 8, CancelParking);
         },
         0, true, false, 0},
        {"its reserved stall taken first and none free, a car that does not wait: it takes one "
         "once the other car left its stall",
         [&] {
             step(kCar, 100);
             step(kOther, 10);
             takeAll(1, 5);
             step(kCar, 10, CancelParking);
             giveBack(kOther);
             step(kCar, 10, CancelParking);
         },
         2, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        roadsideParkingGarageStore().resetRoadsideParkingGarages();
        ASSERT_EQ(mGarage->unreservedStallCount(), 6);
        c.course();
        const ParkingVehicleInfo* r = record(kCar);
        ASSERT_TRUE(r);
        EXPECT_EQ(int(r->state), c.carState);
        EXPECT_EQ(r->preReserved, c.carReserving);
        EXPECT_EQ(r->stall.load() != nullptr, c.carHoldsAStall);
        EXPECT_EQ(mGarage->freeStallCount(), c.freeStalls);
        EXPECT_EQ(mGarage->freeStallCount(), stallsWhere([](const GParkingStall* s) { return !s->used(); }));
        EXPECT_EQ(mGarage->unreservedStallCount(),
                  stallsWhere([](const GParkingStall* s) { return !s->used() && !s->reserved(); }))
            << "the unreserved count";
    }
}

} // namespace parking_reservations_test
