// A kernel test on the sample crossroads with started vehicles placed on the first entry
// approach: each vehicle's centre at a distance along a lane, its position record, segment and
// distance in road set to match. The vehicles go back to their pool at the end.
#pragma once
#include <QGraphicsScene>
#include <QList>
#include <mutex>
#include <shared_mutex>

#include "GLane.h"
#include "GLink.h"
#include "GVehicle.h"
#include "ILink.h"
#include "KovaSimuGlobals.h"
#include "SampleNets.h"
#include "SimuNetFixture.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace simutest {

class CrossroadsVehiclesFixture : public SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        mBuilt = samplenets::buildCrossroads(net());
        ASSERT_TRUE(mBuilt.ok()) << mBuilt.error.toStdString();
        mLink = GLink::iToGLink(mBuilt.entryLinks.first());
        ASSERT_GE(mLink->lanes().size(), 2);
    }
    void TearDown() override
    {
        releaseVehicles();
        SimuNetFixture::TearDown();
    }

    void releaseVehicles()
    {
        for (GVehicle* v : mVehicles) {
            if (v->scene())
                v->scene()->removeItem(v);
            RunContext::vehicles().pools().vehicles().release(v);
        }
        mVehicles.clear();
    }

    GLane* lane(int index) const { return GLane::iToGLane(mLink->lanes().at(index)); }

    // A started vehicle on the approach's lane whose centre is dist pixels from the lane start.
    GVehicle* place(int laneIndex, double dist)
    {
        GVehicle* v = RunContext::vehicles().pools().vehicles().acquire();
        v->init(mLink, new Vehicle(VehicleType()));
        v->startDriving();
        moveTo(v, laneIndex, dist);
        mVehicles.append(v);
        return v;
    }
    // Puts a vehicle of the approach at dist pixels along one of its lanes, as a step moves it.
    void moveTo(GVehicle* v, int laneIndex, double dist)
    {
        VehicleDriving* d = v->driver();
        QPointF point;
        int segment = 0;
        EXPECT_TRUE(lane(laneIndex)->getPointAndIndexByDist(dist, point, segment));
        d->motion().setLaneNumber(laneIndex);
        d->motion().setX(point.x());
        d->motion().setY(point.y());
        d->motion().setDistanceInRoad(dist);
        d->motion().change([&](RoadAndSegmIndex& p) {
            p.mpLane = lane(laneIndex);
            p.mSegmIndex = segment;
        });
    }

    static RoadAndSegmIndex positionOf(GVehicle* v) { return v->driver()->motion().road(); }

    samplenets::SampleNetwork mBuilt;
    GLink* mLink = nullptr;
    QList<GVehicle*> mVehicles;
};

} // namespace simutest
