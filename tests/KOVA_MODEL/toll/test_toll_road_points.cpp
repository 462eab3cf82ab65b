// The toll lanes and points the toll hooks read during a run are places copied from the station's
// records. Along the plaza link of the toll plaza roads, a vehicle's answers through them (the
// approach control's acceleration, the speed cap, the lanes it keeps out of, the free lane
// change) must be what the same hooks answer from the records themselves (the walk they take
// once the station's lane list changed), at run start and after each change a batch boundary
// can bring: a point moved, lengthened, retyped, switched off, added or removed, a lane taken out
// of service.
#include <QList>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ILane.h"
#include "ILink.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "LaneStrip.h"
#include "TollDecisionStore.h"
#include "TollPlazaFixture.h"
#include "TollStationModelSimu.h"

namespace toll_road_points_test {

using namespace tolltest;

class StandInDriving : public IVehicleDriving
{
public:
    double currDistanceInRoad(UnitOfMeasure) override { return mDistance; }
    int laneNumber() override { return mLaneNumber; }
    double mDistance = 0; // scene units
    int mLaneNumber = 0;
};

// A car on the plaza link, alone on its lane.
class StandInVehicle : public IVehicle
{
public:
    long id() override { return mId; }
    long roadId() override { return mLink->id(); }
    bool roadIsLink() override { return true; }
    ISection* section() override { return mLink; }
    ILane* lane() override { return mLink->lanes().at(mDriving.mLaneNumber); }
    double length(UnitOfMeasure) override { return mLength; }
    double currSpeed(UnitOfMeasure) override { return mSpeed; }
    double vehiDistFront(UnitOfMeasure) override { return 1000; }
    IVehicle* vehicleFront() override { return nullptr; }
    long vehicleTypeCode() override { return 1; }
    IVehicleDriving* vehicleDriving() override { return &mDriving; }
    long mId = 0;
    ILink* mLink = nullptr;
    double mLength = 0; // scene units
    double mSpeed = 0;  // scene units per second
    StandInDriving mDriving;
};

// What the hooks answer a vehicle at one place.
struct Answers
{
    bool accelerates = false;
    double acce = 0;
    bool capsSpeed = false;
    double speed = 0;
    QList<int> limited;
    bool toLeft = true;
    bool toRight = true;
    bool operator==(const Answers& o) const
    {
        return accelerates == o.accelerates && acce == o.acce && capsSpeed == o.capsSpeed && speed == o.speed &&
               limited == o.limited && toLeft == o.toLeft && toRight == o.toRight;
    }
};

class TollRoadPointsTest : public TollPlazaFixture
{
protected:
    void SetUp() override
    {
        TollPlazaFixture::SetUp();
        mManual = addTollLane(0, TollType::Manual);
        mElectronic = addTollLane(1, TollType::Electronic);
        mBoth = addTollLane(2, TollType::Both);
        ASSERT_TRUE(mManual && mElectronic && mBoth);
        mScale = lanestrip::sceneScale();
        bool keepOn = true;
        mModel.beforeStart(keepOn);
        // Cars 1 to 6 decided on the approach by the least-loaded rule; car 7 stays undecided.
        for (long id = 1; id <= 6; ++id) {
            TollVehicleView v;
            v.id = id;
            v.roadId = approach()->id();
            v.onLink = true;
            v.hasDriving = true;
            v.front = 150 / mScale;
            v.laneNumber = int(id % 2);
            v.vehicleTypeCode = 1;
            v.length100 = 450;
            tollDecisionStore().decide(v, mScale, 10);
        }
    }
    void TearDown() override
    {
        mModel.afterStop();
        TollPlazaFixture::TearDown();
    }

    Answers ask(StandInVehicle& car)
    {
        Answers a;
        a.acce = 0.25;
        a.accelerates = mModel.calcAcce(&car, a.acce);
        a.speed = car.mSpeed;
        a.capsSpeed = mModel.reSetSpeed(&car, a.speed);
        a.limited = mModel.calcLimitedLaneNumber(&car);
        mModel.beforeToLeftFreely(&car, a.toLeft);
        mModel.beforeToRightFreely(&car, a.toRight);
        // A service begun by the approach control is undone, so that the second way starts alike.
        tollStation().clearServices();
        return a;
    }

    // Every car on every plaza lane from 250 to 350 m, at rest and at 20 km/h: the hooks through
    // the places against the hooks through the records.
    void expectPlacesAnswerAsTheRecords(const std::string& when)
    {
        ASSERT_TRUE(mModel.roadPoints(plaza()->id())) << when << ": the plaza's toll lanes are taken";
        TollStation& station = tollStation();
        StandInVehicle car;
        car.mLink = plaza();
        car.mLength = 4.5 / mScale;
        for (long id = 1; id <= 7; ++id)
            for (int lane = 0; lane < plaza()->laneCount(); ++lane)
                for (const double kmh : {0.0, 20.0})
                    for (double x = 250; x <= 350; x += 0.5) {
                        car.mId = id;
                        car.mDriving.mLaneNumber = lane;
                        car.mDriving.mDistance = x / mScale;
                        car.mSpeed = kmh / 3.6 / mScale;
                        const Answers throughPlaces = ask(car);
                        ++station.laneListVersion; // the index and the places no longer hold
                        ASSERT_FALSE(mModel.roadPoints(plaza()->id()));
                        const Answers throughRecords = ask(car);
                        --station.laneListVersion;
                        ASSERT_TRUE(throughPlaces == throughRecords)
                            << when << ": car " << id << " on lane " << lane << " at " << x << " m, " << kmh
                            << " km/h: acce " << throughPlaces.acce << " / " << throughRecords.acce << ", speed "
                            << throughPlaces.speed << " / " << throughRecords.speed << ", limited "
                            << throughPlaces.limited.size() << " / " << throughRecords.limited.size();
                    }
    }

    TollStationModelSimu mModel;
    double mScale = 1;
    QSharedPointer<TollLane> mManual, mElectronic, mBoth;
};

TEST_F(TollRoadPointsTest, ThePlacesAnswerAsTheRecordsAfterEveryChangeBetweenBatches)
{
    expectPlacesAnswerAsTheRecords("at the run start");

    const auto addPoint = [](TollLane& lane, double location, int type) {
        auto point = QSharedPointer<TollPoint>::create(*lane.tollPoints.first());
        point->identity += 1000;
        point->ID = lane.tollPoints.size() + 1;
        point->location = location;
        point->tollType = type;
        lane.tollPoints.append(point);
    };
    struct Change
    {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Change> changes{
        {"a manual point moved on", [&] { mManual->tollPoints.first()->location += 12; }},
        {"an electronic point lengthened", [&] { mElectronic->tollPoints.first()->length += 4; }},
        {"the mixed lane's point made electronic", [&] { mBoth->tollPoints.first()->tollType = TollType::Electronic; }},
        {"the manual point switched off", [&] { mManual->tollPoints.first()->enabled = false; }},
        {"a second manual point added further on", [&] { addPoint(*mManual, kPointStart + 14, TollType::Manual); }},
        {"a manual point added to the electronic lane",
         [&] { addPoint(*mElectronic, kPointStart + 10, TollType::Manual); }},
        {"the first manual point removed", [&] { mManual->tollPoints.removeFirst(); }},
        {"the electronic lane out of service", [&] { mElectronic->ENABLED = false; }},
    };
    for (const Change& change : changes) {
        change.apply();
        mModel.afterOneStep(); // the batch boundary
        expectPlacesAnswerAsTheRecords(change.name);
        if (HasFatalFailure())
            return;
    }
}

// A car decided for a toll lane of the plaza keeps to the lanes its decision leaves open: from
// 10 m before the toll lanes to their end every plaza lane but its own is closed, before that
// every lane but one, and past the toll lanes none.
TEST_F(TollRoadPointsTest, ADecidedCarOnThePlazaIsKeptToItsLanes)
{
    const int lanes = plaza()->laneCount();
    QList<int> everyLane;
    for (int i = 0; i < lanes; ++i)
        everyLane.append(i);
    struct Place
    {
        const char* where;
        double metres;
    };
    const Place places[] = {
        {"before the toll lanes", kLaneStart - 50},
        {"among the toll lanes", kLaneStart + 15},
        {"past the toll lanes", kLaneStart + kLaneLength + 10},
    };
    StandInVehicle car;
    car.mLink = plaza();
    car.mLength = 4.5 / mScale;
    for (long id = 1; id <= 6; ++id)
        for (int lane = 0; lane < lanes; ++lane)
            for (const Place& place : places) {
                SCOPED_TRACE(testing::Message() << "car " << id << " on lane " << lane << ", " << place.where);
                car.mId = id;
                car.mDriving.mLaneNumber = lane;
                car.mDriving.mDistance = place.metres / mScale;
                const QList<int> limited = mModel.calcLimitedLaneNumber(&car);
                if (place.metres > kLaneStart + kLaneLength) {
                    EXPECT_TRUE(limited.isEmpty());
                } else if (place.metres > kLaneStart - 10) {
                    QList<int> allButOwn = everyLane;
                    allButOwn.removeAll(lane);
                    EXPECT_EQ(limited, allButOwn);
                } else {
                    EXPECT_EQ(limited.size(), lanes - 1);
                }
            }
}

// An undecided car in a toll lane's lane: well before the toll lane it keeps out of the lanes
// whose toll lanes are out of service; from just after 10 m before the toll lane on it keeps its
// lane; a front exactly 10 m before, or past the toll lane, is held by nothing.
TEST_F(TollRoadPointsTest, AnUndecidedCarIsHeldFromJustAfterTenMetresBeforeTheTollLane)
{
    ASSERT_EQ(mScale, 1.0) << "the fronts below are exact at scale 1";
    mElectronic->ENABLED = false;
    mModel.afterOneStep(); // the batch boundary
    QList<int> allButOwn;
    for (int i = 1; i < plaza()->laneCount(); ++i)
        allButOwn.append(i);
    struct Place
    {
        const char* where;
        double front; // metres from the plaza link's start
        QList<int> limited;
    };
    const Place places[] = {
        {"20 m before the toll lane", kLaneStart - 20, {int(mElectronic->laneNumber)}},
        {"exactly 10 m before", kLaneStart - 10, {}},
        {"9.5 m before", kLaneStart - 9.5, allButOwn},
        {"among the toll lanes", kLaneStart + 15, allButOwn},
        {"1 m before the end", kLaneStart + kLaneLength - 1, allButOwn},
        {"4 m past the end", kLaneStart + kLaneLength + 4, {}},
    };
    StandInVehicle car;
    car.mId = 7;
    car.mLink = plaza();
    car.mLength = 0;
    car.mDriving.mLaneNumber = int(mManual->laneNumber);
    ASSERT_EQ(car.mDriving.mLaneNumber, 0);
    for (const Place& place : places) {
        car.mDriving.mDistance = place.front - 1; // the hooks' front lies 1 m ahead of the centre
        EXPECT_EQ(mModel.calcLimitedLaneNumber(&car), place.limited) << place.where;
    }
}

TEST_F(TollRoadPointsTest, ThePlacesAreTheRecordsWithTheirIdsInTheLanesOrder)
{
    const TollRoadPoints* points = mModel.roadPoints(plaza()->id());
    ASSERT_TRUE(points);
    ASSERT_EQ(points->lanes.size(), 3u);
    const QSharedPointer<TollLane> records[] = {mManual, mElectronic, mBoth};
    for (std::size_t i = 0; i < 3; ++i) {
        const TollLanePlaces& lane = points->lanes[i];
        EXPECT_EQ(lane.record, records[i]);
        EXPECT_EQ(lane.id, records[i]->ID);
        EXPECT_EQ(lane.laneNumber, records[i]->laneNumber);
        ASSERT_EQ(lane.points.size(), 1u);
        EXPECT_EQ(lane.points[0].identity, records[i]->tollPoints.first()->identity);
        EXPECT_EQ(lane.points[0].location, kPointStart);
    }
    EXPECT_EQ(points->inactiveLaneNumbers, TollStations::inactiveTollLaneNumbers(1, plaza()->id()));
    EXPECT_EQ(points->electronicLaneNumbers, TollStations::etcOnlyLaneNumbers(plaza()->id()));
    EXPECT_FALSE(mModel.roadPoints(approach()->id())) << "no toll lane on the approach";
}

TEST_F(TollRoadPointsTest, EachLanesSegmentsAheadAreTheRunTablesOnThePlazaAndTheApproach)
{
    const double scale = tollLaneSimTables().scale;
    for (ILink* link : {approach(), plaza()}) {
        const QVector<QVector<TollSegment>>* byLane = TollLaneSim::linkSegmentsByLane(tollStation(), link->id());
        ASSERT_TRUE(byLane) << "segments on link " << link->id();
        TollRoadPoints points;
        points.takeSegments(*byLane, scale);
        for (int lane = -1; lane <= byLane->size(); ++lane)
            for (double x = 0; x <= 400; x += 0.25) {
                const double d = x / scale;
                const TollSegment* want =
                    lane >= 0 && lane < byLane->size() ? TollLaneSim::firstSegmentAhead(byLane->at(lane), d) : nullptr;
                ASSERT_EQ(points.firstSegmentAhead(lane, d), want)
                    << "link " << link->id() << ", lane " << lane << " at " << x << " m";
            }
    }
}

} // namespace toll_road_points_test

namespace toll_road_points_test {

// The lane limits' span by a search over the segments' ends, against the walk over every lane,
// on hand-made segment lists: lanes in and out of their order by end, shared and touching ends,
// a lane without segments, ends that are infinite, at every end, just below and above it, far
// outside and at a distance that is not a number.
TEST(TollSegmentSpanTest, TheSearchedSpanIsTheWalkOverEveryLanesFirstSegmentAhead)
{
    auto segment = [](double location, double length) {
        TollSegment s;
        s.location = location;
        s.length = length;
        return s;
    };
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        QVector<QVector<TollSegment>> byLane;
        double scale;
    };
    const std::vector<Case> cases = {
        {"one lane, one segment", {{segment(300, 30)}}, 1.0},
        {"four lanes as on the plaza",
         {{segment(300, 30)}, {segment(300, 30)}, {segment(295, 40)}, {segment(310, 20)}},
         0.5},
        {"lanes of two segments, one out of its order by end",
         {{segment(100, 20), segment(300, 30)}, {segment(300, 30), segment(100, 20)}, {}, {segment(120, 0.4)}},
         0.25},
        {"touching and shared ends", {{segment(10, 10), segment(20, 10)}, {segment(0, 20), segment(20, 10)}}, 1.0},
        {"fractional places truncated", {{segment(10.75, 0.5)}, {segment(11.2, 0.1)}}, 3.0},
        {"ends at infinity", {{segment(5, inf)}, {segment(-inf, 10)}}, 1.0},
        {"no segment on any lane", {{}, {}}, 1.0},
    };
    for (const Case& c : cases) {
        TollRoadPoints points;
        points.takeSegments(c.byLane, c.scale);
        ASSERT_FALSE(points.spans.empty()) << c.what;
        std::vector<double> distances = {-inf, -1e9, 0, 1e9, inf, std::nan("")};
        for (const double end : points.spanEnds)
            for (const double d : {end, std::nextafter(end, -inf), std::nextafter(end, inf), end - 0.5, end + 0.5})
                distances.push_back(d);
        for (const double d : distances) {
            const TollRoadPoints::SegmentSpan want = points.segmentSpanOverLanes(d);
            const TollRoadPoints::SegmentSpan& got = points.segmentSpanAt(d);
            EXPECT_EQ(got.any, want.any) << c.what << " at " << d;
            if (want.any && got.any) {
                EXPECT_EQ(got.start, want.start) << c.what << " at " << d;
                EXPECT_EQ(got.end, want.end) << c.what << " at " << d;
            }
        }
    }
    // An end that is not a number leaves nothing to search: the hooks walk the lanes.
    TollRoadPoints broken;
    broken.takeSegments({{segment(std::nan(""), 1)}}, 1.0);
    EXPECT_TRUE(broken.spans.empty());
}

} // namespace toll_road_points_test
