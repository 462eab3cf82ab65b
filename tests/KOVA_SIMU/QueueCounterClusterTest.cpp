// A queue counter near the start of an exit link of the sample crossroads in a distributed run
// (a fake cluster library): a queue reaching back to a junction connector that another process
// drives is handed to the library, which may take it over or decline it.
#include <gtest/gtest.h>

#include <QSet>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include "CrossroadsVehiclesFixture.h"
#include "FakeKovaCluster.h"
#include "GConnector.h"
#include "GLaneConnector.h"
#include "GVehicleQueueCounter.h"
#include "IConjDsWithKova.h"
#include "KovaGlobals.h"
#include "NetInterface.h"
#include "VehicleQueueCounterSimulator.h"
#include "VehicleSupervisor.h"

namespace queue_counter_cluster {

struct HandOver
{
    IVehicleQueueCounter* counter;
    ILaneConnector* laneConnector;
    long timeId;
    long simuTime;
    double length;
    long count;
};

class QueueConj : public IConjDsWithKova
{
public:
    bool isInnerQC(long) override { return true; }
    bool isInnerSec(long sectionId) override { return !mOuter.contains(sectionId); }
    bool recordSubQueueCalcJob(IVehicleQueueCounter* counter, ILaneConnector* laneConnector, long timeId, long simuTime,
                               double length, long count) override
    {
        mHandOvers.append({counter, laneConnector, timeId, simuTime, length, count});
        return mbTake;
    }
    void recordLocalQueueCalcRes(IVehicleQueueCounter*, long, long, double length, long) override
    {
        mLocalLengths.append(length);
    }
    QSet<long> mOuter; // sections of other processes
    bool mbTake = true;
    QList<HandOver> mHandOvers;
    QList<double> mLocalLengths;
};

using QueueCluster = simutest::FakeKovaCluster<QueueConj>;

class QueueCounterClusterTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    void SetUp() override
    {
        CrossroadsVehiclesFixture::SetUp();
        gpScene->buildRelations();
        // An exit link whose first lane is reached over the junction's lane connectors.
        for (ILink* exit : mBuilt.exitLinks) {
            GLink* link = GLink::iToGLink(exit);
            if (!link->lanes().isEmpty() && !GLane::iToGLane(link->lanes().first())->fromLaneConnectors().isEmpty()) {
                mLink = link;
                break;
            }
        }
        ASSERT_TRUE(mLink);
        mUpstream = GLane::iToGLane(mLink->lanes().first())->fromLaneConnectors();
        mCounter = GVehicleQueueCounter::iToGVehicleQueueCounter(
            net()->createVehiQueueCounterOnLink(lane(0), CounterAt, Metric));
        ASSERT_TRUE(mCounter);
    }
    void TearDown() override
    {
        gpKovaCluster = nullptr;
        if (mCounter)
            mCounter->releaseVehiQueue();
        gpScene->removeRelations();
        CrossroadsVehiclesFixture::TearDown();
    }

    // A standing vehicle of 4.5 m on the exit lane, its front `front` metres before the counter.
    void standing(long id, double front)
    {
        const double dist = CounterAt - front - 2.25;
        GVehicle* v = place(0, dist);
        v->setId(id);
        v->setLength(4.5);
        VehicleDriving* d = v->driver();
        d->motion().change([&](RoadAndSegmIndex& p) { p.mpRoad = mLink; });
        d->motion().setSpeed(0);
        d->recorder().recordStep(5000);
        RunContext::vehicles().calcGVehicleOnLane();
    }

    static constexpr double CounterAt = 20; // m from the exit lane's start
    GVehicleQueueCounter* mCounter = nullptr;
    QList<ILaneConnector*> mUpstream;
};

TEST_F(QueueCounterClusterTest, AQueueReachingAnotherProcesssConnectorIsHandedOver)
{
    struct Case
    {
        const char* what;
        bool cluster;
        bool connectorOuter;
        bool take;
        double lastFront; // m before the counter of the queue's last vehicle's front
        bool handedOver;
    };
    const Case cases[] = {
        {"one process: nothing handed over", false, false, true, 10, false},
        {"the connector is this process's", true, false, true, 10, false},
        {"another process's connector takes the queue", true, true, true, 10, true},
        {"another process's connector declines it", true, true, false, 10, true},
    };
    long id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QueueCluster cluster;
        QueueConj& conj = *cluster.mManager->mConj;
        conj.mbTake = c.take;
        if (c.connectorOuter)
            for (ILaneConnector* upstream : mUpstream)
                conj.mOuter.insert(GConnector::iToGConnector(upstream->connector())->sectionId());
        gpKovaCluster = c.cluster ? &cluster : nullptr;
        mCounter->releaseVehiQueue();
        standing(id++, 4);
        standing(id++, c.lastFront);

        VehicleQueueCounterSimulator simulator;
        simulator.detect(mCounter, 5000);
        gpKovaCluster = nullptr;

        if (!c.handedOver) {
            EXPECT_TRUE(conj.mHandOvers.isEmpty());
        } else {
            // Every branch upstream of the lane reaches another process: each is offered the queue.
            ASSERT_EQ(conj.mHandOvers.size(), mUpstream.size());
            for (const HandOver& h : conj.mHandOvers) {
                EXPECT_EQ(h.counter, static_cast<IVehicleQueueCounter*>(mCounter));
                EXPECT_TRUE(mUpstream.contains(h.laneConnector));
                EXPECT_EQ(h.simuTime, 5000);
                EXPECT_EQ(h.timeId, simulator.timeId(mCounter, 5000));
                EXPECT_NEAR(h.length, 10.5, 1e-6);
                EXPECT_EQ(h.count, 2);
            }
        }
        if (c.cluster) {
            // This process's part is reported to the library in any case.
            ASSERT_EQ(conj.mLocalLengths.size(), 1);
            EXPECT_NEAR(conj.mLocalLengths.first(), 10.5, 1e-6);
        }
        // Off the lane for the next case (the vehicles go back to their pool at the end).
        for (GVehicle* v : qAsConst(mVehicles))
            v->driver()->motion().setLaneNumber(99);
        RunContext::vehicles().calcGVehicleOnLane();
    }
}

TEST_F(QueueCounterClusterTest, AQueueEndingFarFromTheConnectorStaysHere)
{
    // A counter far down the exit lane: its queue ends much further than 20 m and the longest gap
    // in a queue from the connector, beyond the reach of a hand-over.
    QueueCluster cluster;
    QueueConj& conj = *cluster.mManager->mConj;
    for (ILaneConnector* upstream : mUpstream)
        conj.mOuter.insert(GConnector::iToGConnector(upstream->connector())->sectionId());
    mCounter->releaseVehiQueue();
    GVehicleQueueCounter* far =
        GVehicleQueueCounter::iToGVehicleQueueCounter(net()->createVehiQueueCounterOnLink(lane(0), 200, Metric));
    ASSERT_TRUE(far);
    ASSERT_LT(far->record()->maxDistInterval, 100);
    for (int i = 0; i < 2; ++i) {
        GVehicle* v = place(0, 200 - 4 - 2.25 - 6 * i);
        v->setId(100 + i);
        v->setLength(4.5);
        {
            v->driver()->motion().change([&](RoadAndSegmIndex& p) { p.mpRoad = mLink; });
        }
        v->driver()->motion().setSpeed(0);
        v->driver()->recorder().recordStep(5000);
    }
    RunContext::vehicles().calcGVehicleOnLane();
    gpKovaCluster = &cluster;
    VehicleQueueCounterSimulator simulator;
    simulator.detect(far, 5000);
    gpKovaCluster = nullptr;
    EXPECT_TRUE(conj.mHandOvers.isEmpty());
    ASSERT_EQ(conj.mLocalLengths.size(), 1);
    EXPECT_NEAR(conj.mLocalLengths.first(), 10.5, 1e-6);
    far->releaseVehiQueue();
}

} // namespace queue_counter_cluster
