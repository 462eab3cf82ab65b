// The vehicle records and decisions that the hooks look up without a lock: every one is found,
// and absent ones are not, while the look-up tables fill, run out of room (the locked tables then
// answer) and grow between batches. Vehicles are stand-ins with the ids the kernel gives. The
// route a vehicle is decided by belongs to the car, not to the kernel's pooled vehicle object.
#include <QVector>
#include <limits>

#include "GParkingDecisionPoint.h"
#include "IDecisionPoint.h"
#include "IParkingRouting.h"
#include "IRouting.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "ParkingGarageModelSimu.h"
#include "ParkingStreetFixture.h"

namespace parking_index_test {

// A car standing on the street just past the decision point.
class StandInDriving : public IVehicleDriving
{
public:
    double currDistanceInRoad(UnitOfMeasure) override { return mDistance; }
    IRouting* routing() override { return mRouting; }
    double mDistance = 0; // scene units
    IRouting* mRouting = nullptr;
};

class StandInVehicle : public IVehicle
{
public:
    long id() override { return mId; }
    long roadId() override { return mRoadId; }
    bool roadIsLink() override { return true; }
    long vehicleTypeCode() override { return mType; }
    double length(UnitOfMeasure) override { return 0; }
    IVehicleDriving* vehicleDriving() override { return &mDriving; }
    long mId = 0;
    long mRoadId = 0;
    long mType = 0;
    StandInDriving mDriving;
};

class ParkingIndexTest : public parkingtest::ParkingStreetFixture
{
protected:
    void SetUp() override
    {
        ParkingStreetFixture::SetUp();
        roadsideParkingGarageStore().resetRoadsideParkingGarages();
        parkingDecisionStore().prepareRun();
        mVehicle.mRoadId = street()->id();
        mVehicle.mType = mStreet.carType;
        mVehicle.mDriving.mDistance = point()->record()->location + 10;
        // More vehicles than the first tables hold, then the one id no slot can carry.
        for (long id = 1; id <= 3000; ++id)
            mIds.append(id);
        mIds.append(std::numeric_limits<long>::min());
    }

    StandInVehicle mVehicle;
    QVector<long> mIds;
};

TEST_F(ParkingIndexTest, EveryRecordIsFoundAsTheIndexFillsOverflowsAndGrows)
{
    RoadsideParkingGarageStore& store = roadsideParkingGarageStore();
    ParkingVehicleInfo info;
    info.vehicle = &mVehicle;
    for (long id : mIds) {
        mVehicle.mId = id;
        info.state = id % 2 == 0 ? 1 : 2; // every other one waits for a stall
        info.parkingTime = id;
        store.storeVehicleRecord(info);
    }
    const auto expectAll = [&](const char* when) {
        for (long id : mIds) {
            const ParkingVehicleInfo* r = store.findVehicleRecord(id, true);
            ASSERT_NE(r, nullptr) << when << ", vehicle " << id;
            EXPECT_EQ(r->vehicleId, id) << when;
            EXPECT_EQ(r->parkingTime, id) << when;
            EXPECT_EQ(store.findVehicleRecord(id, false) != nullptr, id % 2 != 0) << when << ", vehicle " << id;
        }
        EXPECT_EQ(store.findVehicleRecord(5000, true), nullptr) << when;
    };
    expectAll("before the index grew");
    store.growVehicleIndex(); // between batches
    expectAll("after it grew");
    // A record stored again keeps its place: pointers the hooks hold stay valid.
    mVehicle.mId = 7;
    const ParkingVehicleInfo* before = store.findVehicleRecord(7, true);
    info.parkingTime = 99;
    store.storeVehicleRecord(info);
    EXPECT_EQ(store.findVehicleRecord(7, true), before);
    EXPECT_EQ(before->parkingTime, 99);
    // A new run starts with no record.
    store.resetRoadsideParkingGarages();
    EXPECT_EQ(store.findVehicleRecord(7, true), nullptr);
    EXPECT_TRUE(store.vehicleRecords().isEmpty());
}

TEST_F(ParkingIndexTest, EveryDecisionIsFoundAsTheIndexFillsOverflowsAndGrows)
{
    ParkingDecisionStore& decisions = parkingDecisionStore();
    for (long id : mIds) {
        mVehicle.mId = id;
        decisions.decideParking(&mVehicle, nullptr, 0);
    }
    // Share 0.5 met by counting: the 1st, 3rd, 5th ... vehicle at the point parks.
    const auto expectAll = [&](const char* when) {
        for (int i = 0; i < mIds.size(); ++i) {
            const ParkingVehicleDecision* d = decisions.decisionOf(mIds.at(i));
            ASSERT_NE(d, nullptr) << when << ", vehicle " << mIds.at(i);
            EXPECT_EQ(d->parkingDeciPointID, point()->record()->id) << when;
            EXPECT_EQ(d->parkingGarageID > 0, i % 2 == 0) << when << ", vehicle " << mIds.at(i);
        }
        EXPECT_EQ(decisions.decisionOf(5000), nullptr) << when;
    };
    expectAll("before the index grew");
    decisions.growDecisionIndex(); // between batches
    expectAll("after it grew");
    // Asked again at the same point, a vehicle keeps its decision.
    mVehicle.mId = 1;
    EXPECT_EQ(decisions.decideParking(&mVehicle, nullptr, 0), decisions.decisionOf(1));
    decisions.prepareRun();
    EXPECT_EQ(decisions.decisionOf(1), nullptr);
}

// The kernel hands the object of a car that left to a new car with a new id. Only cars on a
// route through the street park here; a new car on no route in the object of a routed car must
// be decided as a car on no route, not by the route the object's former car followed.
TEST_F(ParkingIndexTest, ACarInAPooledVehicleObjectIsDecidedByItsOwnRoute)
{
    IDecisionPoint* through = net()->createDecisionPoint(street(), 5, QStringLiteral("through"), Metric);
    ASSERT_NE(through, nullptr);
    IRouting* route = net()->createDeciRouting(through, {street(), exitLink()});
    ASSERT_NE(route, nullptr);
    QList<Online::ParkingLot::DynaParkDisInfo> paths = mStreet.decisionPoint->parkDisInfoList();
    ASSERT_EQ(paths.size(), 1) << "the route's path, none for cars on no route";
    ASSERT_EQ(paths.first().pIRouting, route);
    const QList<IParkingRouting*> parkingRoutes = mStreet.decisionPoint->routings();
    ASSERT_EQ(parkingRoutes.size(), 1);
    Online::ParkingLot::DynaRoutingDisVehicleInfo always;
    always.vehicleDisDetailList.append(
        {parkingRoutes.first()->id(), mStreet.region->id(), mStreet.carType, 1.0, mStreet.timeDisId, 1});
    paths.first().disVehiclsInfoList = {always};
    ASSERT_TRUE(mStreet.decisionPoint->updateParkDisInfo(paths));

    ParkingGarageModelSimu simu;
    bool keepOn = true;
    simu.beforeStart(keepOn);
    mVehicle.mId = 100001;
    mVehicle.mDriving.mRouting = route;
    simu.afterStep(&mVehicle);
    const ParkingVehicleDecision* routed = parkingDecisionStore().decisionOf(100001);
    ASSERT_NE(routed, nullptr);
    EXPECT_GT(routed->parkingGarageID, 0) << "a car on the route parks";

    // The same object, a new car on no route.
    mVehicle.mId = 100002;
    mVehicle.mDriving.mRouting = nullptr;
    simu.afterStep(&mVehicle);
    const ParkingVehicleDecision* unrouted = parkingDecisionStore().decisionOf(100002);
    EXPECT_FALSE(unrouted && unrouted->parkingGarageID > 0) << "decided by the former car's route";
    simu.afterStop();
}

} // namespace parking_index_test
