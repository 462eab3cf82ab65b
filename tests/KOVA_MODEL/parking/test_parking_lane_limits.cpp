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
#include "RoadsideParkingGarage.h"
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
    long currBatchNumber() override { return mBatch; }
    long mId = 77;
    long mBatch = 1;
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

TEST_F(ParkingLaneLimitsTest, AnAnswerKeptWithinAStepIsTakenAgainWhenWhatItReadChanged)
{
    // The driving model asks the limits up to three times a step; a vehicle found left alone (no
    // record it is steered by, no in-lane region on its road) is kept as such for the rest of the
    // batch. Each change below comes between two asks at the same place (the first may keep its
    // finding); the second must answer as the walk does. The region lies beside its lane but in
    // the last case.
    ASSERT_FALSE(roadsideParkingGarageStore().garages().empty());
    RoadsideParkingGarage* garage = roadsideParkingGarageStore().garages().front().get();
    ASSERT_FALSE(region()->stallItems().isEmpty());
    auto steer = [&](long id, int state) {
        ParkingVehicleInfo info;
        info.state = state;
        info.garage = garage;
        info.stall = region()->stallItems().first();
        StandInVehicle owner;
        owner.mId = id;
        info.vehicle = &owner;
        roadsideParkingGarageStore().storeVehicleRecord(info);
    };
    auto recordOf = [](long id) { return roadsideParkingGarageStore().findVehicleRecord(id, true); };
    StandInVehicle other;
    auto placeRegion = [&](int position) {
        region()->record()->parkingStallPos = position;
        roadsideParkingGarageStore().refreshInLaneRegions();
    };
    placeRegion(1);
    struct Change
    {
        const char* name;
        std::function<void()> setUp; // the state before the first ask
        std::function<void()> apply;
        StandInVehicle* asked; // the vehicle asked the second time
    };
    const std::vector<Change> changes{
        {"the vehicle steered by another of the model's hooks", [&] { steer(77, 9); },
         [&] {
             recordOf(77)->state = 2;
             parkingmanoeuvres::enterAtLaneStart(&mVehicle, nullptr, nullptr); // a hook ran
         },
         &mVehicle},
        {"a record stored for the vehicle", [&] { steer(77, 9); }, [&] { steer(77, 2); }, &mVehicle},
        {"the same object driving a vehicle of another id",
         [&] {
             steer(77, 2);
             mVehicle.mId = 78;
         },
         [&] { mVehicle.mId = 77; }, &mVehicle},
        {"another vehicle at the same place",
         [&] {
             steer(77, 2);
             mVehicle.mId = 78;
         },
         [&] {
             other.mId = 77;
             other.mLane = mVehicle.mLane;
             other.mDriving = mVehicle.mDriving;
             other.mLength = mVehicle.mLength;
             other.mBatch = mVehicle.mBatch;
         },
         &other},
        {"the region put inside its lane between batches",
         [&] {
             steer(77, 9);
             placeRegion(1);
         },
         [&] { placeRegion(0); }, &mVehicle},
    };
    for (const Change& change : changes) {
        int differing = 0; // places where the change changes the answer
        for (ILane* lane : street()->lanes())
            for (double x = 0; x <= 320; x += 5) {
                change.setUp();
                mVehicle.mLane = lane;
                mVehicle.mDriving.mLane = lane;
                mVehicle.mLength = 4.5 / mScale;
                mVehicle.mDriving.mDistance = x / mScale;
                const parkingmanoeuvres::LaneLimits before = parkingmanoeuvres::laneLimits(&mVehicle);
                ASSERT_EQ(before.closed, walkedLimits(&mVehicle, mScale).closed) << change.name << " at " << x;
                change.apply();
                const parkingmanoeuvres::LaneLimits got = parkingmanoeuvres::laneLimits(change.asked);
                const parkingmanoeuvres::LaneLimits want = walkedLimits(change.asked, mScale);
                ASSERT_EQ(got.closed, want.closed) << change.name << ", lane " << lane->number() << " at " << x << " m";
                ASSERT_EQ(got.roadId, want.roadId) << change.name << ", lane " << lane->number() << " at " << x;
                ASSERT_EQ(got.safeDistance, want.safeDistance) << change.name << " at " << x << " m";
                differing += before.closed.isEmpty() && (before.closed != want.closed || before.roadId != want.roadId);
                mVehicle.mId = 77;
            }
        EXPECT_GT(differing, 0) << change.name << ": no kept answer would be wrong, the case shows nothing";
    }
    // Asked again with nothing changed, the kept answer is the walk's.
    steer(77, 2);
    for (ILane* lane : street()->lanes())
        for (double x = 0; x <= 320; x += 5) {
            mVehicle.mLane = lane;
            mVehicle.mDriving.mLane = lane;
            mVehicle.mDriving.mDistance = x / mScale;
            const parkingmanoeuvres::LaneLimits first = parkingmanoeuvres::laneLimits(&mVehicle);
            const parkingmanoeuvres::LaneLimits again = parkingmanoeuvres::laneLimits(&mVehicle);
            EXPECT_EQ(again.closed, first.closed) << x;
            EXPECT_EQ(again.roadId, first.roadId) << x;
            EXPECT_EQ(again.closed, walkedLimits(&mVehicle, mScale).closed) << x;
        }
}

// The hooks answer from the vehicle's record as the look-up by id finds it now: a record made for
// the vehicle since it was last asked, the records emptied by a run start (a record held on to
// across it would be freed memory), the same vehicle object with another id, another vehicle
// object with the record's id. A parked car's record shows in the acceleration hook (it holds the
// car at rest); no record, no answer.
TEST_F(ParkingLaneLimitsTest, TheHooksReadTheRecordTheLookUpFindsNowAndNoFreedOne)
{
    ASSERT_FALSE(roadsideParkingGarageStore().garages().empty());
    RoadsideParkingGarage* garage = roadsideParkingGarageStore().garages().front().get();
    mVehicle.mLane = street()->lanes().first();
    mVehicle.mDriving.mLane = mVehicle.mLane;
    mVehicle.mDriving.mDistance = 20 / mScale;
    const auto park = [&](IVehicle& car) {
        ParkingVehicleInfo info;
        info.state = 5;
        info.garage = garage;
        info.vehicle = &car;
        roadsideParkingGarageStore().storeVehicleRecord(info);
    };
    const auto held = [](IVehicle& car) {
        double acce = 1;
        return parkingmanoeuvres::calcParkingAcceleration(&car, acce);
    };
    StandInVehicle other;
    other.mLane = mVehicle.mLane;
    other.mDriving = mVehicle.mDriving;
    struct Case
    {
        const char* name;
        std::function<void()> change;
        IVehicle* asked;
        bool wantHeld;
    };
    const std::vector<Case> cases{
        {"a record made for the vehicle", [&] { park(mVehicle); }, &mVehicle, true},
        {"the records emptied at a run start", [&] { roadsideParkingGarageStore().resetRoadsideParkingGarages(); },
         &mVehicle, false},
        {"a record made again", [&] { park(mVehicle); }, &mVehicle, true},
        {"the same vehicle object with another id", [&] { mVehicle.mId = 78; }, &mVehicle, false},
        {"another vehicle object with the record's id", [&] { other.mId = 77; }, &other, true},
        {"the records emptied again", [&] { roadsideParkingGarageStore().resetRoadsideParkingGarages(); }, &other,
         false},
    };
    ASSERT_FALSE(held(mVehicle)) << "no record yet";
    for (const Case& c : cases) {
        held(*c.asked); // asked before the change
        c.change();
        EXPECT_EQ(held(*c.asked), c.wantHeld) << c.name;
        EXPECT_EQ(roadsideParkingGarageStore().findVehicleRecord(c.asked->id(), true) != nullptr, c.wantHeld)
            << c.name << ": the look-up by id";
    }
}

} // namespace parking_lane_limits_test
