// The lane and lane-connector lists the threads that step vehicles read without a lock: after
// every change of the registry's lists (rebuild, a vehicle leaving during a batch, twice on one
// lane, a lane change listed in two lanes, moves by a plug-in onto a lane and a lane connector, a
// new run image, run end) a stepping thread reads what the registry's tables hold for every lane
// and lane connector of the network, and a list it took before a change stays as it was.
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
        gVehicleSupervisor.removeAll();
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
        gVehicleSupervisor.put(v, lc->gConnector(), true);
        return v;
    }
    GLane* lane(GLink* link, int index) const { return GLane::iToGLane(link->lanes().at(index)); }
    void rebuild()
    {
        gVehicleSupervisor.calcGVehicleOnLane();
        gVehicleSupervisor.calcGVehicleOnLaneConnector();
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
        read.published = gVehicleSupervisor.publishedLists().find(path.object, list);
        if (list)
            read.direct = *list;
        const steppedonthisthread::Scope scope(stepping);
        read.list = path.lane ? gVehicleSupervisor.lGVehicleInSameLane(path.lane)
                              : gVehicleSupervisor.lGVehileInSameGLC(path.laneConnector);
        return read;
    }
    // Every lane and lane connector of the image: the stepping thread's read equals the tables'.
    void expectAgreement(const char* step, bool published, const VehicleDriving* stepping)
    {
        const runimage::Image* image = runimage::current();
        ASSERT_NE(image, nullptr);
        int listed = 0;
        for (const runimage::Path& path : image->paths()) {
            const QList<GVehicle*> tables = path.lane ? gVehicleSupervisor.lGVehicleInSameLane(path.lane)
                                                      : gVehicleSupervisor.lGVehileInSameGLC(path.laneConnector);
            const Read read = readWhileStepping(path, stepping);
            EXPECT_EQ(read.published, published) << step;
            EXPECT_EQ(read.list, tables) << step;
            if (published)
                EXPECT_EQ(read.direct, tables) << step;
            listed += tables.size();
        }
        EXPECT_GT(listed, 0) << step;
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
             ASSERT_TRUE(gVehicleSupervisor.publishedLists().find(lane(mLink, 0), heldByReader));
             ASSERT_NE(heldByReader, nullptr);
             takenBefore = *heldByReader;
             gVehicleSupervisor.remove(front, false);
         },
         true},
        {"a second vehicle leaves the same lane in the batch", [&] { gVehicleSupervisor.remove(middle, false); },
         true},
        {"a vehicle leaves a lane connector", [&] { gVehicleSupervisor.remove(onLc, false); }, true},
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
             ASSERT_TRUE(gVehicleSupervisor.lGVehicleInSameLane(lane(mLink, 0)).contains(changing));
         },
         true},
        {"a move onto a lane of another link", [&] { gVehicleSupervisor.placeOnLane(rear, lane(mOther, 0), mLink); },
         true},
        {"a move onto a lane connector",
         [&] { gVehicleSupervisor.placeOnLaneConnector(changing, mLc, mLink); }, true},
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
    EXPECT_TRUE(gVehicleSupervisor.lGVehileInSameGLC(mLc).contains(behindOnLc));

    // Outside a step the tables are read; at run end nothing is published.
    const QList<GVehicle*>* list = nullptr;
    EXPECT_TRUE(gVehicleSupervisor.publishedLists().find(mLc, list));
    gVehicleSupervisor.removeAll();
    EXPECT_FALSE(gVehicleSupervisor.publishedLists().find(mLc, list));
    EXPECT_TRUE(gVehicleSupervisor.lGVehileInSameGLC(mLc).isEmpty());
}

} // namespace published_lane_lists_test
