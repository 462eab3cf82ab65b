// The per-batch rebuild of the lane lists on the sample crossroads: batch after batch, with the
// changes that reach a lane's list from the vehicles (entering, leaving, changing lane, passing one
// another, a new vehicle) and those that change the registry's lists between rebuilds (a vehicle
// taken out of them and registered again, a move onto another link's lane, the lists emptied, a
// link listed twice by the scene, two lanes of one id), every lane's list, as the registry's
// readers and the stepping threads find it, is a fresh sort of the vehicles its lane holds, though
// lanes found unchanged are passed over; the same for the lane-connector lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "Lane.h"
#include "LaneChanger.h"
#include "RunImage.h"
#include "SampleNets.h"
#include "SimuNetFixture.h"
#include "Trace.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace lane_list_rebuild_test {

class LaneListRebuildTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        mBuilt = samplenets::buildCrossroads(net());
        ASSERT_TRUE(mBuilt.ok()) << mBuilt.error.toStdString();
        ASSERT_GE(mBuilt.entryLinks.size(), 2);
        mLinks = {GLink::iToGLink(mBuilt.entryLinks.at(0)), GLink::iToGLink(mBuilt.entryLinks.at(1))};
        for (GLink* link : mLinks)
            ASSERT_GE(link->mlGLane.size(), 2);
    }
    void TearDown() override
    {
        gVehicleSupervisor.removeAll();
        runimage::clear();
        SimuNetFixture::TearDown();
    }

    // A started vehicle on the link's lane of that number at a distance (pixels) from its start.
    GVehicle* startOn(int link, int lane, double dist)
    {
        GVehicle* v = pooledVehicle(mLinks[std::size_t(link)], new Vehicle(VehicleType()));
        v->startDriving();
        v->driver()->motion().setLaneNumber(lane);
        v->driver()->motion().setDistanceInRoad(dist);
        mOn[link].push_back(v);
        return v;
    }

    // The lane number a lane change that has switched the vehicle's number keeps it listed on
    // besides its own until two thirds of its trace (-1: none).
    static int alsoListedOn(const GVehicle* v)
    {
        const VehicleDriving* d = v->driver();
        const LaneChanger& changer = d->laneChanger();
        const int number = d->motion().laneNumber();
        if (changer.laneSwitchedOnTrace() && 2 * changer.trace().points().size() / 3 > changer.traceSegment()) {
            if (changer.tracingType() == VehicleDriving::ToLeftLane)
                return number - 1;
            if (changer.tracingType() == VehicleDriving::ToRightLane)
                return number + 1;
        }
        return -1;
    }

    // The list a lane's readers should find: the vehicles of its link listed on its number,
    // front-most first. Where two lanes of the link share an id the registry's tables hold one
    // list for both, which the link's last lane of that id fills (byId); the threads stepping
    // vehicles find each lane's own.
    std::vector<GVehicle*> expectedList(int link, GLane* lane, bool byId) const
    {
        const GLink* on = mLinks[std::size_t(link)];
        int number = lane->number();
        if (byId)
            for (GLane* other : on->mlGLane)
                if (other && other->id() == lane->id())
                    number = other->number();
        std::vector<GVehicle*> out;
        for (GVehicle* v : mOn[link])
            if (v->driver()->motion().laneNumber() == number || alsoListedOn(v) == number)
                out.push_back(v);
        std::stable_sort(out.begin(), out.end(), [](GVehicle* a, GVehicle* b) {
            return a->driver()->motion().distanceInRoad() > b->driver()->motion().distanceInRoad();
        });
        return out;
    }

    static std::vector<GVehicle*> asVector(const QList<GVehicle*>& list) { return {list.cbegin(), list.cend()}; }

    // The list a lane or lane connector has published for the stepping threads, if it has one,
    // holds exactly the expected vehicles.
    template <class Road> static void expectPublishedAs(const Road* road, const std::vector<GVehicle*>& expected)
    {
        const QList<GVehicle*>* published = nullptr;
        if (gVehicleSupervisor.publishedLists().find(road, published))
            EXPECT_EQ(published ? asVector(*published) : std::vector<GVehicle*>(), expected) << "the published list";
    }

    // A vehicle taken out of the registry and put back, so that it counts as the latest registered.
    static void registerAgain(std::vector<GVehicle*>& registered, GVehicle* v, const std::function<void()>& putBack)
    {
        gVehicleSupervisor.remove(v, false);
        putBack();
        registered.erase(std::find(registered.begin(), registered.end(), v));
        registered.push_back(v);
    }

    // One batch's change of a table of batches, named for the failure's trace.
    struct Batch
    {
        const char* name;
        std::function<void()> change;
    };

    // A connector of the sample with two lane connectors between different lanes, those two in lcs.
    GConnector* connectorWithTwoLaneConnectors(std::vector<GLaneConnector*>& lcs) const
    {
        for (IConnector* candidate : mBuilt.connectors) {
            lcs.clear();
            GConnector* c = GConnector::iToGConnector(candidate);
            for (GLaneConnector* lc : c->gLaneConnectors())
                if (lc && lcs.size() < 2 && std::none_of(lcs.begin(), lcs.end(), [lc](GLaneConnector* other) {
                        return other->fromLane() == lc->fromLane() && other->toLane() == lc->toLane();
                    }))
                    lcs.push_back(lc);
            if (lcs.size() == 2)
                return c;
        }
        return nullptr;
    }

    samplenets::SampleNetwork mBuilt;
    std::vector<GLink*> mLinks;
    std::vector<GVehicle*> mOn[2]; // each link's registered vehicles, as the test put them
};

TEST_F(LaneListRebuildTest, ListsEqualAFreshSortAfterEveryBatchAsVehiclesAndTheRegistrysListsChange)
{
    gVehicleSupervisor.clearAll();
    gVehicleSupervisor.init();
    runimage::build(gpScene);
    const auto takeOut = [&](int link, GVehicle* v) {
        gVehicleSupervisor.remove(v, false);
        mOn[link].erase(std::find(mOn[link].begin(), mOn[link].end(), v));
    };
    const std::vector<Batch> batches = {
        {"vehicles on both links' lanes",
         [&] {
             startOn(0, 0, 10);
             startOn(0, 0, 40);
             startOn(0, 1, 25);
             startOn(1, 0, 30);
         }},
        {"nothing changed", [] {}},
        {"vehicles moved on without passing one another",
         [&] {
             for (GVehicle* v : mOn[0])
                 v->driver()->motion().setDistanceInRoad(v->driver()->motion().distanceInRoad() + 3);
         }},
        {"a vehicle passes the one ahead", [&] { mOn[0].at(0)->driver()->motion().setDistanceInRoad(60); }},
        {"a lane change", [&] { mOn[0].at(2)->driver()->motion().setLaneNumber(0); }},
        {"a lane change that has switched the number, the vehicle before two thirds of its trace",
         [&] {
             LaneChanger& changer = mOn[0].at(2)->driver()->laneChanger();
             QList<QPointF> points;
             for (int i = 0; i < 6; ++i)
                 points.append(QPointF(10 * i, i));
             changer.trace().lay(Trace::LaneChange, points, 0, 0);
             changer.setTracingType(VehicleDriving::ToLeftLane);
             changer.setLaneSwitchedOnTrace(true);
             changer.setTraceSegment(1);
             mOn[0].at(2)->driver()->motion().setLaneNumber(1);
         }},
        {"that vehicle past two thirds of its trace",
         [&] { mOn[0].at(2)->driver()->laneChanger().setTraceSegment(4); }},
        {"its lane change over",
         [&] {
             LaneChanger& changer = mOn[0].at(2)->driver()->laneChanger();
             changer.setLaneSwitchedOnTrace(false);
             changer.setTracingType(0);
         }},
        {"a new vehicle and a vehicle leaving",
         [&] {
             takeOut(0, mOn[0].at(1));
             startOn(0, 1, 5);
         }},
        {"a vehicle taken out of the lists and registered again before the rebuild",
         [&] {
             GVehicle* v = mOn[0].at(0);
             gVehicleSupervisor.remove(v, false);
             gVehicleSupervisor.put(v, mLinks[0]);
         }},
        {"a move puts a vehicle of the first link on the second link's lane",
         [&] { gVehicleSupervisor.placeOnLane(mOn[0].at(0), mLinks[1]->mlGLane.at(1), nullptr); }},
        {"the lists emptied and the vehicles registered again",
         [&] {
             gVehicleSupervisor.removeAll();
             for (int link = 0; link < 2; ++link)
                 for (GVehicle* v : mOn[link])
                     gVehicleSupervisor.put(v, mLinks[std::size_t(link)]);
         }},
        {"the first link listed twice by the scene", [&] { gpScene->mlGLink.append(mLinks[0]); }},
        {"a vehicle of the twice-listed link taken out and registered again",
         [&] {
             GVehicle* v = mOn[0].at(0);
             gVehicleSupervisor.remove(v, false);
             gVehicleSupervisor.put(v, mLinks[0]);
         }},
        {"the scene lists the link once again", [&] { gpScene->mlGLink.removeLast(); }},
        {"a lane of the second link with the id of its first lane, the image taken anew",
         [&] {
             auto* record = new Lane;
             record->laneID = mLinks[1]->mlGLane.at(0)->id();
             record->linkID = mLinks[1]->id();
             record->serialNumber = mLinks[1]->mlGLane.size() + 1;
             mLinks[1]->addLane(record, -1);
             ASSERT_TRUE(runimage::refresh(gpScene));
             startOn(1, mLinks[1]->mlGLane.size() - 1, 12);
         }},
        {"a vehicle on the first lane of that id", [&] { startOn(1, 0, 50); }},
        {"a vehicle on the last lane of that id", [&] { startOn(1, mLinks[1]->mlGLane.size() - 1, 70); }},
        {"every vehicle gone",
         [&] {
             for (int link = 0; link < 2; ++link)
                 while (!mOn[link].empty())
                     takeOut(link, mOn[link].back());
         }},
    };
    for (const Batch& batch : batches) {
        SCOPED_TRACE(batch.name);
        batch.change();
        ASSERT_FALSE(HasFatalFailure());
        gVehicleSupervisor.calcGVehicleOnLane();
        for (int link = 0; link < 2; ++link)
            for (GLane* lane : qAsConst(mLinks[std::size_t(link)]->mlGLane)) {
                SCOPED_TRACE(testing::Message() << "link " << link << " lane " << lane->number());
                const std::vector<GVehicle*> expected = expectedList(link, lane, true);
                EXPECT_EQ(asVector(gVehicleSupervisor.lGVehicleInSameLane(lane)), expected);
                expectPublishedAs(lane, expectedList(link, lane, false));
                // A vehicle listed on two lanes has the place of the lane rebuilt last.
                for (std::size_t i = 0; i < expected.size(); ++i)
                    if (alsoListedOn(expected[i]) < 0)
                        EXPECT_EQ(expected[i]->listIndex(), int(i));
                const NearestToStart nearest = gVehicleSupervisor.laneNearestToStart(lane->id());
                EXPECT_EQ(nearest.vehicle, expected.empty() ? nullptr : expected.back());
            }
    }
}

// Vehicles at one distance are listed as the rebuild has always listed them, the latest registered
// first, on one lane and on two (a lane change keeps one listed on both), also when a vehicle's
// registration is taken anew; a distance that is not a number leaves each lane's list as that
// lane's own sort of the link's vehicles in the registry's order gives it.
TEST_F(LaneListRebuildTest, VehiclesAtOneDistanceAreListedTheLatestRegisteredFirst)
{
    gVehicleSupervisor.clearAll();
    gVehicleSupervisor.init();
    runimage::build(gpScene);
    std::vector<GVehicle*> registered; // the first link's, the earliest registered first
    const auto start = [&](int lane, double dist) { registered.push_back(startOn(0, lane, dist)); };
    const auto putAgain = [&](GVehicle* v) {
        registerAgain(registered, v, [&] { gVehicleSupervisor.put(v, mLinks[0]); });
    };
    const std::vector<Batch> batches = {
        {"three at one distance between two others, one more at it on the other lane",
         [&] {
             start(0, 20);
             start(0, 30);
             start(0, 20);
             start(1, 20);
             start(0, 20);
             start(0, 10);
         }},
        {"the earliest of them registered again", [&] { putAgain(registered[0]); }},
        {"a lane change lists the one on the other lane on both",
         [&] {
             LaneChanger& changer = registered[2]->driver()->laneChanger();
             QList<QPointF> points;
             for (int i = 0; i < 6; ++i)
                 points.append(QPointF(10 * i, i));
             changer.trace().lay(Trace::LaneChange, points, 0, 0);
             changer.setTracingType(VehicleDriving::ToLeftLane);
             changer.setLaneSwitchedOnTrace(true);
             changer.setTraceSegment(1);
         }},
        {"one more at that distance", [&] { start(0, 20); }},
        {"another registered again", [&] { putAgain(registered[1]); }},
        {"a distance that is not a number", [&] { registered[3]->driver()->motion().setDistanceInRoad(std::nan("")); }},
        {"a number again", [&] { registered[3]->driver()->motion().setDistanceInRoad(20); }},
    };
    for (const Batch& batch : batches) {
        SCOPED_TRACE(batch.name);
        batch.change();
        gVehicleSupervisor.calcGVehicleOnLane();
        for (GLane* lane : qAsConst(mLinks[0]->mlGLane)) {
            SCOPED_TRACE(testing::Message() << "lane " << lane->number());
            std::vector<GVehicle*> expected;
            for (auto v = registered.crbegin(); v != registered.crend(); ++v)
                if ((*v)->driver()->motion().laneNumber() == lane->number() || alsoListedOn(*v) == lane->number())
                    expected.push_back(*v);
            // The short sort the rebuild has always given a lane, stable for equal distances.
            for (std::size_t i = 1; i < expected.size(); ++i)
                for (std::size_t j = i; j > 0 && expected[j]->driver()->motion().distanceInRoad() >
                                                     expected[j - 1]->driver()->motion().distanceInRoad();
                     --j)
                    std::swap(expected[j], expected[j - 1]);
            EXPECT_EQ(asVector(gVehicleSupervisor.lGVehicleInSameLane(lane)), expected);
            expectPublishedAs(lane, expected);
            EXPECT_EQ(gVehicleSupervisor.laneNearestToStart(lane->id()).vehicle,
                      expected.empty() ? nullptr : expected.back());
        }
    }
}

// The same for the lane-connector lists, with the changes a batch makes to them outside the rebuild.
TEST_F(LaneListRebuildTest, LaneConnectorListsEqualAFreshSortAfterEveryBatchAsTheRegistrysListsChange)
{
    gVehicleSupervisor.clearAll();
    gVehicleSupervisor.init();
    runimage::build(gpScene);
    GConnector* connector = nullptr;
    std::vector<GLaneConnector*> lcs;
    for (IConnector* candidate : mBuilt.connectors) {
        GConnector* c = GConnector::iToGConnector(candidate);
        for (GLaneConnector* lc : c->gLaneConnectors())
            if (lc && std::none_of(lcs.begin(), lcs.end(), [lc](GLaneConnector* other) {
                    return other->fromLane() == lc->fromLane() && other->toLane() == lc->toLane();
                }))
                lcs.push_back(lc);
        if (lcs.size() >= 2) {
            connector = c;
            break;
        }
        lcs.clear();
    }
    ASSERT_TRUE(connector) << "a connector with two lane connectors between different lanes";
    std::vector<GVehicle*> on[2]; // each lane connector's vehicles, as the test put them
    const auto enter = [&](int lc, double dist) {
        GVehicle* v = pooledVehicle(lcs[std::size_t(lc)], new Vehicle(VehicleType()));
        v->driver()->motion().setDistanceInRoad(dist);
        gVehicleSupervisor.put(v, connector, true);
        on[lc].push_back(v);
    };
    const std::vector<Batch> batches = {
        {"vehicles on both lane connectors",
         [&] {
             enter(0, 10);
             enter(0, 30);
             enter(0, 20);
             enter(1, 15);
         }},
        {"nothing changed", [] {}},
        {"a vehicle passes the one ahead", [&] { on[0].at(0)->driver()->motion().setDistanceInRoad(45); }},
        {"a vehicle taken out of the lists and registered again before the rebuild",
         [&] {
             gVehicleSupervisor.remove(on[0].at(1), false);
             gVehicleSupervisor.put(on[0].at(1), connector, true);
         }},
        {"a move puts a vehicle of the first lane connector on the second",
         [&] { gVehicleSupervisor.placeOnLaneConnector(on[0].at(2), lcs[1], nullptr); }},
        {"the lists emptied and the vehicles registered again",
         [&] {
             gVehicleSupervisor.removeAll();
             for (const std::vector<GVehicle*>& vehicles : on)
                 for (GVehicle* v : vehicles)
                     gVehicleSupervisor.put(v, connector, true);
         }},
        {"a vehicle leaving",
         [&] {
             gVehicleSupervisor.remove(on[0].back(), false);
             on[0].pop_back();
         }},
    };
    for (const Batch& batch : batches) {
        SCOPED_TRACE(batch.name);
        batch.change();
        gVehicleSupervisor.calcGVehicleOnLaneConnector();
        for (int lc = 0; lc < 2; ++lc) {
            SCOPED_TRACE(testing::Message() << "lane connector " << lc);
            std::vector<GVehicle*> expected = on[lc];
            std::stable_sort(expected.begin(), expected.end(), [](GVehicle* a, GVehicle* b) {
                return a->driver()->motion().distanceInRoad() > b->driver()->motion().distanceInRoad();
            });
            EXPECT_EQ(asVector(gVehicleSupervisor.lGVehileInSameGLC(lcs[std::size_t(lc)])), expected);
            expectPublishedAs(lcs[std::size_t(lc)], expected);
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(expected[i]->listIndex(), int(i));
            EXPECT_EQ(gVehicleSupervisor.laneConnectorNearestToStart(lcs[std::size_t(lc)]).vehicle,
                      expected.empty() ? nullptr : expected.back());
        }
    }
}

// The same order of vehicles at one distance on a lane connector, whose list the rebuild takes from
// the connector's vehicles: the latest registered first, also after a registration taken anew.
TEST_F(LaneListRebuildTest, VehiclesAtOneDistanceOnALaneConnectorAreListedTheLatestRegisteredFirst)
{
    gVehicleSupervisor.clearAll();
    gVehicleSupervisor.init();
    runimage::build(gpScene);
    std::vector<GLaneConnector*> lcs;
    GConnector* connector = connectorWithTwoLaneConnectors(lcs);
    ASSERT_TRUE(connector) << "a connector with two lane connectors between different lanes";
    std::vector<GVehicle*> registered; // the earliest registered first
    const auto enter = [&](int lc, double dist) {
        GVehicle* v = pooledVehicle(lcs[std::size_t(lc)], new Vehicle(VehicleType()));
        v->driver()->motion().setDistanceInRoad(dist);
        gVehicleSupervisor.put(v, connector, true);
        registered.push_back(v);
    };
    const auto putAgain = [&](GVehicle* v) {
        registerAgain(registered, v, [&] { gVehicleSupervisor.put(v, connector, true); });
    };
    const std::vector<Batch> batches = {
        {"three at one distance, one ahead and one at it on the other lane connector",
         [&] {
             enter(0, 10);
             enter(0, 10);
             enter(1, 10);
             enter(0, 25);
             enter(0, 10);
         }},
        {"the earliest registered again", [&] { putAgain(registered[0]); }},
        {"one passes the one ahead", [&] { registered[1]->driver()->motion().setDistanceInRoad(30); }},
    };
    for (const Batch& batch : batches) {
        SCOPED_TRACE(batch.name);
        batch.change();
        gVehicleSupervisor.calcGVehicleOnLaneConnector();
        for (int lc = 0; lc < 2; ++lc) {
            SCOPED_TRACE(testing::Message() << "lane connector " << lc);
            std::vector<GVehicle*> expected;
            for (auto v = registered.crbegin(); v != registered.crend(); ++v)
                if ((*v)->driver()->roadAndSegm().mpLaneConnector == lcs[std::size_t(lc)])
                    expected.push_back(*v);
            std::stable_sort(expected.begin(), expected.end(), [](GVehicle* a, GVehicle* b) {
                return a->driver()->motion().distanceInRoad() > b->driver()->motion().distanceInRoad();
            });
            EXPECT_EQ(asVector(gVehicleSupervisor.lGVehileInSameGLC(lcs[std::size_t(lc)])), expected);
            expectPublishedAs(lcs[std::size_t(lc)], expected);
        }
    }
}

} // namespace lane_list_rebuild_test
