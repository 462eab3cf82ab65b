// The lane and lane-connector lists the threads that step vehicles read without a lock: after
// every change of the registry's lists (rebuild, a vehicle leaving during a batch, twice on one
// lane, a lane change listed in two lanes, moves by a plug-in onto a lane and a lane connector, a
// new run image, run end) a stepping thread reads what the registry's tables hold for every lane
// and lane connector of the network, and a list it took before a change stays as it was. The
// same for the nearest-to-start records: what each rebuild writes is what the next batch's
// stepping threads read.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CrossroadsVehiclesFixture.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "KovaSimuGlobals.h"
#include "RunContext.h"
#include "RunImage.h"
#include "SteppedOnThisThread.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace published_lane_lists_test {

class PublishedLaneListsTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    void SetUp() override
    {
        CrossroadsVehiclesFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        mOther = GLink::iToGLink(mBuilt.entryLinks.last());
        mLc = GLaneConnector::iToGLaneConnector(mBuilt.connectors.first()->laneConnectors().first());
        runimage::build(gpScene);
    }
    void TearDown() override
    {
        RunContext::vehicles().removeAll();
        runimage::clear();
        CrossroadsVehiclesFixture::TearDown();
    }

    GVehicle* startOnLane(GLink* link, int lane, double dist)
    {
        GVehicle* v = pooledVehicle(link, new Vehicle(VehicleType()));
        v->startDriving();
        v->driver()->motion().setLaneNumber(lane);
        v->driver()->motion().setDistanceInRoad(dist);
        return v;
    }
    GVehicle* onLaneConnector(GLaneConnector* lc, double dist)
    {
        GVehicle* v = pooledVehicle(lc, new Vehicle(VehicleType()));
        v->startDriving();
        v->driver()->motion().setDistanceInRoad(dist);
        RunContext::vehicles().put(v, lc->gConnector(), true);
        return v;
    }
    GLane* lane(GLink* link, int index) const { return GLane::iToGLane(link->lanes().at(index)); }
    void rebuild()
    {
        RunContext::vehicles().calcGVehicleOnLane();
        RunContext::vehicles().calcGVehicleOnLaneConnector();
    }

    // What a stepping thread reads for the path: the published list (through the registry's
    // reader and directly), with whether the published lists answered at all.
    struct Read
    {
        bool published = false;
        QList<GVehicle*> list;
        QList<GVehicle*> direct;
    };
    Read readWhileStepping(const runimage::Path& path, const VehicleDriving* stepping) const
    {
        Read read;
        const QList<GVehicle*>* list = nullptr;
        read.published = RunContext::vehicles().publishedLists().find(path.object, list);
        if (list)
            read.direct = *list;
        const steppedonthisthread::Scope scope(stepping);
        read.list = path.lane ? RunContext::vehicles().lGVehicleInSameLane(path.lane)
                              : RunContext::vehicles().lGVehileInSameGLC(path.laneConnector);
        return read;
    }
    // Every lane and lane connector of the image: the stepping thread's read equals the tables'.
    void expectAgreement(const char* step, bool published, const VehicleDriving* stepping)
    {
        const runimage::Image* image = runimage::current();
        ASSERT_NE(image, nullptr);
        int listed = 0;
        for (const runimage::Path& path : image->paths()) {
            const QList<GVehicle*> tables = path.lane ? RunContext::vehicles().lGVehicleInSameLane(path.lane)
                                                      : RunContext::vehicles().lGVehileInSameGLC(path.laneConnector);
            const Read read = readWhileStepping(path, stepping);
            EXPECT_EQ(read.published, published) << step;
            EXPECT_EQ(read.list, tables) << step;
            if (published)
                EXPECT_EQ(read.direct, tables) << step;
            listed += tables.size();
        }
        EXPECT_GT(listed, 0) << step;
    }

    // Every lane and lane connector of the image: the nearest-to-start record a stepping thread
    // reads equals the one the tables give under the lock, and comes from the published slots
    // exactly when published.
    void expectNearestAgreement(const char* step, bool published, const VehicleDriving* stepping)
    {
        const runimage::Image* image = runimage::current();
        ASSERT_NE(image, nullptr);
        const PublishedLaneLists& lists = RunContext::vehicles().publishedLists();
        for (const runimage::Path& path : image->paths()) {
            const NearestToStart tables = path.lane ? RunContext::vehicles().laneNearestToStart(path.lane->id())
                                                    : RunContext::vehicles().laneConnectorNearestToStart(path.laneConnector);
            const NearestToStart* direct = path.lane ? lists.nearestOfLane(path.lane, path.lane->id())
                                                     : lists.nearestOfLaneConnector(path.laneConnector);
            NearestToStart read;
            {
                const steppedonthisthread::Scope scope(stepping);
                read = path.lane ? RunContext::vehicles().laneNearestToStart(path.lane)
                                 : RunContext::vehicles().laneConnectorNearestToStart(path.laneConnector);
            }
            EXPECT_EQ(direct != nullptr, published) << step;
            EXPECT_EQ(read.vehicle, tables.vehicle) << step;
            EXPECT_EQ(read.distance, tables.distance) << step;
            if (direct) {
                EXPECT_EQ(direct->vehicle, tables.vehicle) << step;
                EXPECT_EQ(direct->distance, tables.distance) << step;
            }
        }
    }
    // What a stepping thread reads for one lane or lane connector.
    static NearestToStart nearestWhileStepping(GLane* lane, const VehicleDriving* stepping)
    {
        const steppedonthisthread::Scope scope(stepping);
        return RunContext::vehicles().laneNearestToStart(lane);
    }
    static NearestToStart nearestWhileStepping(GLaneConnector* laneConnector, const VehicleDriving* stepping)
    {
        const steppedonthisthread::Scope scope(stepping);
        return RunContext::vehicles().laneConnectorNearestToStart(laneConnector);
    }

    GLink* mOther = nullptr;
    GLaneConnector* mLc = nullptr;
};

TEST_F(PublishedLaneListsTest, SteppingThreadsReadWhatTheTablesHoldAfterEveryChange)
{
    ASSERT_NE(mOther, mLink);
    GVehicle* front = startOnLane(mLink, 0, 50);
    GVehicle* middle = startOnLane(mLink, 0, 30);
    GVehicle* rear = startOnLane(mLink, 0, 10);
    GVehicle* changing = startOnLane(mLink, 1, 40);
    GVehicle* onLc = onLaneConnector(mLc, 5);
    GVehicle* behindOnLc = onLaneConnector(mLc, 2);
    const VehicleDriving* stepping = rear->driver();
    QList<GVehicle*> takenBefore;
    const QList<GVehicle*>* heldByReader = nullptr;

    struct Step
    {
        const char* name;
        std::function<void()> change;
        bool published; // whether the published lists answer after it
    };
    const Step steps[] = {
        {"rebuild", [&] { rebuild(); }, true},
        {"the front vehicle leaves during the batch",
         [&] {
             ASSERT_TRUE(RunContext::vehicles().publishedLists().find(lane(mLink, 0), heldByReader));
             ASSERT_NE(heldByReader, nullptr);
             takenBefore = *heldByReader;
             RunContext::vehicles().remove(front, false);
         },
         true},
        {"a second vehicle leaves the same lane in the batch", [&] { RunContext::vehicles().remove(middle, false); },
         true},
        {"a vehicle leaves a lane connector", [&] { RunContext::vehicles().remove(onLc, false); }, true},
        {"rebuild after the leaving", [&] { rebuild(); }, true},
        {"a lane change listed in both lanes",
         [&] {
             VehicleDriving* d = changing->driver();
             d->laneChanger().setTracingType(VehicleDriving::ToLeftLane); // from lane 0, its index already switched
             d->laneChanger().setLaneSwitchedOnTrace(true);
             d->laneChanger().trace().lay(Trace::LaneChange,
                                          {QPointF(0, 0), QPointF(1, 0), QPointF(2, 0), QPointF(3, 0)}, 0, 0);
             d->laneChanger().setTraceSegment(0);
             rebuild();
             ASSERT_TRUE(RunContext::vehicles().lGVehicleInSameLane(lane(mLink, 0)).contains(changing));
         },
         true},
        {"a move onto a lane of another link", [&] { RunContext::vehicles().placeOnLane(rear, lane(mOther, 0), mLink); },
         true},
        {"a move onto a lane connector",
         [&] { RunContext::vehicles().placeOnLaneConnector(changing, mLc, mLink); }, true},
        {"rebuild after the moves", [&] { rebuild(); }, true},
        {"a new image before the rebuild", [&] { runimage::build(gpScene); }, false},
        {"rebuild with the new image", [&] { rebuild(); }, true},
    };
    for (const Step& step : steps) {
        if (std::string(step.name) == "rebuild after the leaving") {
            ASSERT_NE(heldByReader, nullptr);
            heldByReader = nullptr; // the rebuild frees it: no reader holds one across a rebuild
        }
        step.change();
        expectAgreement(step.name, step.published, stepping);
        if (heldByReader)
            EXPECT_EQ(*heldByReader, takenBefore) << step.name << ": a list taken before a change stays";
    }
    EXPECT_TRUE(RunContext::vehicles().lGVehileInSameGLC(mLc).contains(behindOnLc));

    // Outside a step the tables are read; at run end nothing is published.
    const QList<GVehicle*>* list = nullptr;
    EXPECT_TRUE(RunContext::vehicles().publishedLists().find(mLc, list));
    RunContext::vehicles().removeAll();
    EXPECT_FALSE(RunContext::vehicles().publishedLists().find(mLc, list));
    EXPECT_TRUE(RunContext::vehicles().lGVehileInSameGLC(mLc).isEmpty());
}

TEST_F(PublishedLaneListsTest, SteppingThreadsReadTheNearestRecordsTheLastRebuildWrote)
{
    GVehicle* front = startOnLane(mLink, 0, 50);
    GVehicle* middle = startOnLane(mLink, 0, 30);
    GVehicle* rear = startOnLane(mLink, 0, 10);
    GVehicle* onLc = onLaneConnector(mLc, 5);
    GVehicle* behindOnLc = onLaneConnector(mLc, 2);
    const VehicleDriving* stepping = front->driver();
    const double farAway = RunContext::metresToPixels(1000);

    // Each step changes what a rebuild finds (between batches, as the manager does) and says
    // which records the stepping threads must read afterwards.
    struct Step
    {
        const char* name;
        std::function<void()> change;
        bool published;
        GVehicle* laneRear; // the record of the approach's lane 0
        double laneDistance;
        GVehicle* lcRear; // the record of the lane connector
        double lcDistance;
    };
    const Step steps[] = {
        {"rebuild", [&] { rebuild(); }, true, rear, 10, behindOnLc, 2},
        {"the rear vehicles move on, then a rebuild",
         [&] {
             rear->driver()->motion().setDistanceInRoad(40);
             behindOnLc->driver()->motion().setDistanceInRoad(4);
             rebuild();
         },
         true, middle, 30, behindOnLc, 4},
        {"a leaving during the batch keeps the records until the rebuild",
         [&] {
             RunContext::vehicles().remove(middle, false);
             RunContext::vehicles().remove(behindOnLc, false);
         },
         true, middle, 30, behindOnLc, 4},
        {"rebuild after the leaving", [&] { rebuild(); }, true, rear, 40, onLc, 5},
        {"a new image before the rebuild", [&] { runimage::build(gpScene); }, false, rear, 40, onLc, 5},
        {"rebuild with the new image",
         [&] {
             rear->driver()->motion().setDistanceInRoad(45);
             rebuild();
         },
         true, rear, 45, onLc, 5},
        {"the lane empties, then a rebuild",
         [&] {
             RunContext::vehicles().remove(front, false);
             RunContext::vehicles().remove(rear, false);
             RunContext::vehicles().remove(onLc, false);
             rebuild();
         },
         true, nullptr, farAway, nullptr, farAway},
    };
    for (const Step& step : steps) {
        step.change();
        expectNearestAgreement(step.name, step.published, stepping);
        const NearestToStart onLane = nearestWhileStepping(lane(mLink, 0), stepping);
        EXPECT_EQ(onLane.vehicle, step.laneRear) << step.name;
        EXPECT_EQ(onLane.distance, step.laneDistance) << step.name;
        const NearestToStart onConnector = nearestWhileStepping(mLc, stepping);
        EXPECT_EQ(onConnector.vehicle, step.lcRear) << step.name;
        EXPECT_EQ(onConnector.distance, step.lcDistance) << step.name;
    }

    // Tables emptied with the network closed: nothing published names their old entries.
    RunContext::vehicles().clearAll();
    EXPECT_EQ(RunContext::vehicles().publishedLists().nearestOfLane(lane(mLink, 0), lane(mLink, 0)->id()), nullptr);
    EXPECT_EQ(RunContext::vehicles().publishedLists().nearestOfLaneConnector(mLc), nullptr);
    EXPECT_EQ(nearestWhileStepping(mLc, stepping).vehicle, nullptr);
}

} // namespace published_lane_lists_test
