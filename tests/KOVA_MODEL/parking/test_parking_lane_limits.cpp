// The lanes a vehicle keeps out of near regions that lie inside a lane: the hooks read the places
// the store took from the regions' records, so they must answer what a walk over the garages'
// regions answers now, after a region was added, moved to another place, lane or position, or
// removed between batches (the store takes them again then), for vehicles the model does not
// steer and for one it steers.
#include <QList>
#include <functional>
#include <string>
#include <vector>

#include "ILane.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "LaneStrip.h"
#include "ParkingManoeuvres.h"
#include "ParkingStreetFixture.h"
#include "SampleNets.h"

namespace parking_lane_limits_test {

class StandInDriving : public IVehicleDriving
{
public:
    double currDistanceInRoad(UnitOfMeasure) override { return mDistance; }
    int laneNumber() override { return mLane ? mLane->number() : 0; }
    double mDistance = 0; // scene units
    ILane* mLane = nullptr;
};

class StandInVehicle : public IVehicle
{
public:
    long id() override { return mId; }
    long roadId() override { return mLane && mLane->link() ? mLane->link()->id() : 0; }
    bool roadIsLink() override { return true; }
    double length(UnitOfMeasure) override { return mLength; }
    ILane* lane() override { return mLane; }
    IVehicleDriving* vehicleDriving() override { return &mDriving; }
    long mId = 77;
    double mLength = 0; // scene units
    ILane* mLane = nullptr;
    StandInDriving mDriving;
};

// The lane limits as a walk over the garages' regions finds them now (the records read as they
// are), in the rule's own order.
parkingmanoeuvres::LaneLimits walkedLimits(IVehicle* v, double scale)
{
    parkingmanoeuvres::LaneLimits limits;
    RoadsideParkingGarageStore& store = roadsideParkingGarageStore();
    const long road = v->roadId();
    const ParkingVehicleInfo* r = store.findVehicleRecord(v->id(), true);
    const ParkingVehicleDecision* d = r ? nullptr : parkingDecisionStore().decisionOf(v->id());
    const bool queueing = !r && d && d->parkingSelection == QueueAndWait && d->parkingGarageID > 0;
    const bool steered = r && r->state != 9 && r->stall && r->garage;
    QList<int> s;
    bool anyInLane = false;
    const double front = v->vehicleDriving()->currDistanceInRoad() * scale + v->length() * scale / 2;
    for (const auto& g : store.garages()) {
        const ParkingRegion& rec = *g->region()->record();
        if (rec.parkingStallPos != 0 || rec.linkID != road)
            continue;
        anyInLane = true;
        if (rec.location - 51.5 < front && front < rec.location + rec.length + 3.5)
            s.append(rec.laneNumber);
    }
    if (!steered && !queueing && !anyInLane)
        return limits;
    ILink* link = v->lane()->link();
    const QMap<qint64, QList<int>>* closed = nullptr;
    qint64 regionLink = 0;
    if (steered) {
        closed = &r->garage->closedLanesByLink();
        regionLink = r->garage->region()->record()->linkID;
    }
    if (closed && closed->contains(road)) {
        for (int i = 0; i < link->laneCount(); ++i)
            if (closed->value(road).contains(i) || s.contains(i))
                limits.closed.append(i);
        limits.roadId = road;
        limits.safeDistance = road != regionLink ? 20 / scale : 0;
        return limits;
    }
    if (!s.isEmpty()) {
        for (int i = 0; i < link->laneCount(); ++i)
            if (s.contains(i))
                limits.closed.append(i);
        limits.safeDistance = 0;
        limits.roadId = road;
    }
    return limits;
}

class ParkingLaneLimitsTest : public parkingtest::ParkingStreetFixture
{
protected:
    void SetUp() override
    {
        ParkingStreetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(region());
        region()->record()->parkingStallPos = 0; // inside the lane
        mScale = lanestrip::sceneScale();
        parkingmanoeuvres::beginRun();
        roadsideParkingGarageStore().resetRoadsideParkingGarages();
        parkingDecisionStore().prepareRun();
    }

    // Every lane of the street, the front from the street's start to past its end in steps of
    // 2.5 m, with both vehicle lengths: the hooks' answer against the walk's.
    void expectAnswersAsTheWalk(const std::string& when)
    {
        for (ILane* lane : street()->lanes())
            for (const double length : {0.0, 4.5})
                for (double x = 0; x <= 320; x += 2.5) {
                    mVehicle.mLane = lane;
                    mVehicle.mDriving.mLane = lane;
                    mVehicle.mLength = length / mScale;
                    mVehicle.mDriving.mDistance = x / mScale;
                    const parkingmanoeuvres::LaneLimits got = parkingmanoeuvres::laneLimits(&mVehicle);
                    const parkingmanoeuvres::LaneLimits want = walkedLimits(&mVehicle, mScale);
                    ASSERT_EQ(got.closed, want.closed) << when << ", lane " << lane->number() << " at " << x << " m";
                    ASSERT_EQ(got.roadId, want.roadId) << when << ", lane " << lane->number() << " at " << x << " m";
                    ASSERT_EQ(got.safeDistance, want.safeDistance) << when << " at " << x << " m";
                }
    }

    double mScale = 1;
    StandInVehicle mVehicle;
};

TEST_F(ParkingLaneLimitsTest, TheLimitsFollowARegionAddedMovedOrRemovedBetweenBatches)
{
    ASSERT_FALSE(roadsideParkingGarageStore().refreshInLaneRegions()) << "nothing changed since the run start";
    expectAnswersAsTheWalk("at the run start");

    // Each change between two batches, then the store's check as the model makes it.
    struct Change
    {
        const char* name;
        std::function<void()> apply;
    };
    ParkingRegion* record = region()->record();
    const std::vector<Change> changes{
        {"moved along its lane", [&] { record->location += 60; }},
        {"lengthened", [&] { record->length += 25; }},
        {"moved to the other lane", [&] { record->laneNumber = 1 - record->laneNumber; }},
        {"moved beside the lane", [&] { record->parkingStallPos = 1; }},
        {"put back inside the lane", [&] { record->parkingStallPos = 0; }},
        {"given a lane the street lacks", [&] { record->laneNumber = 5; }},
        {"given a negative lane", [&] { record->laneNumber = -1; }},
        {"given back its lane", [&] { record->laneNumber = 0; }},
        {"a second region added further on",
         [&] {
             samplenets::RoadsideParking more;
             ASSERT_TRUE(samplenets::addRoadsideParking(net(), street(), 60, 10, mStreet.carType, mStreet.timeDisId,
                                                        0.5, more));
             ASSERT_EQ(roadsideParkingGarageStore().garages().size(), 2u);
             for (const auto& g : roadsideParkingGarageStore().garages())
                 g->region()->record()->parkingStallPos = 0;
         }},
        {"the first region removed",
         [&] { ASSERT_TRUE(roadsideParkingGarageStore().removeRoadsideParkingGarage(region())); }},
    };
    for (const Change& change : changes) {
        change.apply();
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(roadsideParkingGarageStore().refreshInLaneRegions()) << change.name;
        EXPECT_FALSE(roadsideParkingGarageStore().refreshInLaneRegions()) << change.name << ", asked again";
        expectAnswersAsTheWalk(change.name);
        if (HasFatalFailure())
            return;
    }
}

TEST_F(ParkingLaneLimitsTest, ASteeredCarKeepsOutOfTheRegionsLanesAsTheWalkFinds)
{
    // A car with a stall of the region: its garage's closed lanes join the in-lane regions'.
    ASSERT_FALSE(roadsideParkingGarageStore().garages().empty());
    RoadsideParkingGarage* garage = roadsideParkingGarageStore().garages().front().get();
    ASSERT_FALSE(region()->stallItems().isEmpty());
    ParkingVehicleInfo info;
    info.state = 2;
    info.garage = garage;
    info.stall = region()->stallItems().first();
    info.vehicle = &mVehicle;
    roadsideParkingGarageStore().storeVehicleRecord(info);
    expectAnswersAsTheWalk("steered, region in lane 1");
    region()->record()->laneNumber = 1;
    region()->record()->location -= 40;
    ASSERT_TRUE(roadsideParkingGarageStore().refreshInLaneRegions());
    expectAnswersAsTheWalk("steered, region moved to lane 2");
}

} // namespace parking_lane_limits_test
