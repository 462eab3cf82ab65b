// Car following and lane speeds of running vehicles on a straight link: what the law sees of the
// leader and the neighbours beside (their own speeds and lane-change state), the yield request a
// vehicle pressing towards its target lane leaves on the rear vehicle of that lane, and the lane
// speeds a link gives a vehicle with the plug-in's limits.
#include <gtest/gtest.h>

#include <QVector3D>
#include <cmath>

#include "CarFollowingLaws.h"
#include "CustomerSimulator.h"
#include "GLink.h"
#include "GVehicle.h"
#include "ILink.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "SimuNetFixture.h"
#include "SimuTestPlugin.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace carfollowingonlinktest {

class CarFollowingOnLinkTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        ILink* link = net()->createLink3D({QVector3D(0, 0, 0), QVector3D(300, 0, 0)}, 3);
        ASSERT_TRUE(link);
        mLink = GLink::iToGLink(link);
        mIndex.mpRoad = mLink;
    }
    void TearDown() override
    {
        for (GVehicle* v : mVehicles) {
            if (v->scene())
                v->scene()->removeItem(v);
            v->clearTrace();
            RunContext::vehicles().pools().vehicles().release(v);
        }
        mVehicles.clear();
        SimuNetFixture::TearDown();
    }

    // A 4.5 m car on the link at the given speed: wishes 20 m/s, a = 1, b = 2, d = 6 (scale 1).
    GVehicle* car(double speed)
    {
        VehicleType type;
        type.vehicleTypeCode = 1;
        type.width = 2;
        type.widthSD = 0;
        type.Length = 4.5;
        type.lengthSD = 0;
        GVehicle* v = RunContext::vehicles().pools().vehicles().acquire();
        v->init(mLink, new Vehicle(type));
        mVehicles.append(v);
        Vehicle* record = v->vehicleRecord();
        record->mDesirSpeed = 20;
        record->mMaxSpeed = 30;
        record->mMaxAcce = 1;
        record->mDesirDece = 2;
        record->mMaxDece = 6;
        VehicleDriving* d = v->driver();
        d->bounds().setLaneMaxSpeed(30);
        d->bounds().setLaneMinSpeed(0);
        d->motion().setSpeed(speed);
        d->bounds().setSubStepLength(0.1);
        return v;
    }

    GLink* mLink = nullptr;
    RoadAndSegmIndex mIndex;
    QList<GVehicle*> mVehicles;
};

// r of the intelligent-driver law at v = 10, vdes = 20, a = 1, b = 2, T = 1.5: 1 - (1/2)^4 - (s*/s)^2.
double r(double s, double vl, double s0)
{
    const double desired = (10 - vl) * 10 / (2 * std::sqrt(2.0)) + 15 + s0;
    return 1 - 0.0625 - (desired / s) * (desired / s);
}

TEST_F(CarFollowingOnLinkTest, TheLawSeesTheLeaderAsItDrives)
{
    GVehicle* follower = car(10);
    GVehicle* leader = car(9);
    {
        auto nb = follower->driver()->neighbours().write();
        nb->mpFront = leader;
        nb->mDistFront = 30;
        nb->mSpeedFront = 8;
    }

    // Normal following behind a leader on the same road uses its current speed 9, not the recorded 8.
    EXPECT_NEAR(follower->driver()->law().byModel(carfollowing::DefaultModel, mIndex), r(30, 9, 2), 1e-12);
    EXPECT_NEAR(follower->driver()->law().state().gapUsed, 30, 1e-12);

    // A leader 10 m long that waits to change lanes on a road of the follower's type: s0 = 0.8 * 10.
    leader->vehicleRecord()->mLength = 10;
    leader->driver()->laneChanger().setTargetLaneDiff(1);
    EXPECT_NEAR(follower->driver()->law().byModel(carfollowing::DefaultModel, mIndex), r(30, 9, 8), 1e-12);
    EXPECT_NEAR(follower->driver()->law().state().stoppingDistance, 8, 1e-12);

    // A leader on a road that is neither this one nor the next is ignored: free road.
    leader->driver()->laneChanger().setTargetLaneDiff(0);
    ILink* other = net()->createLink3D({QVector3D(0, 50, 0), QVector3D(300, 50, 0)}, 1);
    ASSERT_TRUE(other);
    leader->driver()->motion().change([&](RoadAndSegmIndex& p) { p.mpRoad = GLink::iToGLink(other); });
    EXPECT_NEAR(follower->driver()->law().byModel(carfollowing::DefaultModel, mIndex), 0.9375, 1e-12);
    EXPECT_NEAR(follower->driver()->law().state().gapUsed, 30, 1e-12);
}

TEST_F(CarFollowingOnLinkTest, PressingTowardsTheTargetLaneAsksTheRearVehicleToYield)
{
    struct Row
    {
        const char* name;
        int diff;
        double rearGap, safeDistance;
        bool leftYields, rightYields;
    };
    const Row rows[] = {
        {"left, close behind", 1, 30, 150, true, false},
        {"right, close behind", -1, 30, 150, false, true},
        {"left, 60 m behind", 1, 60, 150, false, false},
        {"left, change far off", 1, 30, 250, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GVehicle* follower = car(10);
        GVehicle* leader = car(9);
        GVehicle* leftRear = car(10);
        GVehicle* rightRear = car(10);
        VehicleDriving* d = follower->driver();
        d->neighbours().write()->mpFront = leader;
        d->neighbours().write()->mDistFront = 30;
        d->neighbours().write()->mpLRear = leftRear;
        d->neighbours().write()->mDistLRear = row.rearGap;
        d->neighbours().write()->mpRRear = rightRear;
        d->neighbours().write()->mDistRRear = row.rearGap;
        d->laneChanger().setTargetLaneDiff(row.diff);
        // The law computes the safe lane-change distance: the distance to the end less half the
        // length (2.25 m) and one lane's 3.5 lengths (15.75 m); the car is placed to give it.
        d->motion().setX(mLink->length() - (row.safeDistance + 18));
        d->law().byModel(carfollowing::DefaultModel, mIndex);
        EXPECT_EQ(leftRear->driver()->laneChanger().yieldRequested(), row.leftYields);
        EXPECT_EQ(rightRear->driver()->laneChanger().yieldRequested(), row.rightYields);
        EXPECT_FALSE(leader->driver()->laneChanger().yieldRequested());
    }
}

// The plug-in's lane limit and maximum speed, answering in the scene form.
class LaneLimitSimulator : public simutest::RecordingSimulator
{
public:
    bool calcSpeedLimitByLane(ILink*, int laneNumber, double& outSpeed) override
    {
        mLaneAsked = laneNumber;
        if (mLaneLimitKmh <= 0)
            return false;
        outSpeed = mLaneLimitKmh;
        return true;
    }
    bool calcMaxLimitedSpeed(IVehicle*, double& speed) override
    {
        if (mMaxSpeed <= 0)
            return false;
        speed = mMaxSpeed;
        return true;
    }
    double mLaneLimitKmh = 0;
    double mMaxSpeed = 0;
    int mLaneAsked = -1;
};

class LaneLimitPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    LaneLimitSimulator mSimulator;
};

TEST_F(CarFollowingOnLinkTest, LaneSpeedsOfTheLink)
{
    struct Row
    {
        const char* name;
        double limitKmh, minKmh, laneLimitKmh, pluginMax;
        double laneMax, laneMin; // m/s at scale 1
    };
    const Row rows[] = {
        // 72 km/h = 20 m/s, at the desired speed 20.
        {"link limit", 72, 36, 0, 0, 20, 10},
        // 54 km/h = 15 m/s below the desired speed.
        {"link limit below desired", 54, 36, 0, 0, 15, 10},
        // Minimum 72 km/h above the limit 54 km/h: the minimum.
        {"minimum above limit", 54, 72, 0, 0, 20, 20},
        // The plug-in's lane limit 108 km/h stands even above the desired speed; the minimum is not touched.
        {"plug-in lane limit", 54, 36, 108, 0, 30, 0},
        // The plug-in's maximum replaces the result.
        {"plug-in maximum", 72, 36, 0, 12, 12, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LaneLimitPlugin plugin;
        kovatest::usePlugin(&plugin);
        plugin.mSimulator.mLaneLimitKmh = row.laneLimitKmh;
        plugin.mSimulator.mMaxSpeed = row.pluginMax;
        mLink->setLimitSpeed(row.limitKmh);
        mLink->setMinSpeed(row.minKmh);
        GVehicle* v = car(10);
        v->driver()->setLaneNumber(2);
        v->driver()->bounds().setLaneMinSpeed(0);
        v->driver()->speeds().takeLaneSpeeds(mIndex, true);
        EXPECT_NEAR(v->driver()->bounds().laneMaxSpeed(), row.laneMax, 1e-9);
        EXPECT_NEAR(v->driver()->bounds().laneMinSpeed(), row.laneMin, 1e-9);
        EXPECT_EQ(plugin.mSimulator.mLaneAsked, 2);
        kovatest::usePlugin(nullptr);
    }
}

TEST_F(CarFollowingOnLinkTest, AverageSpeedAhead)
{
    GVehicle* own = car(10);
    GVehicle* first = car(6);
    GVehicle* second = car(8);
    own->driver()->motion().setX(0);
    first->driver()->motion().setX(20);
    second->driver()->motion().setX(40);
    own->driver()->neighbours().write()->mpFront = first;
    own->driver()->neighbours().write()->mDistFront = 15.5;
    first->driver()->neighbours().write()->mpFront = second;
    first->driver()->neighbours().write()->mDistFront = 15.5;
    double average = 0;
    // Within 50 m: the leader alone (6) - its leader is not started.
    EXPECT_TRUE(own->driver()->speeds().averageAhead(50, average, mIndex));
    EXPECT_NEAR(average, 6, 1e-12);
    // The leader beyond the range: the desired speed 20.
    EXPECT_TRUE(own->driver()->speeds().averageAhead(10, average, mIndex));
    EXPECT_NEAR(average, 20, 1e-12);
}

} // namespace carfollowingonlinktest
