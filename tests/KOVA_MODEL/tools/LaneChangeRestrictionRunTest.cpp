// A restriction in a lane's record, loaded with its item, keeps the run's vehicles from changing
// to the left out of that lane along its stretch, while without it they do change there (the
// left-turning vehicles of the crossroads' right lane).
#include <gtest/gtest.h>

#include <QHash>
#include <mutex>

#include "CustomerSimulator.h"
#include "GLane.h"
#include "GLink.h"
#include "GVehicle.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "KovaModelRunFixture.h"
#include "KovaPlugin.h"
#include "VehicleDriving.h"

namespace lane_change_restriction_run_test {

constexpr double kFrom = 40; // metres along the approach
constexpr double kTo = 260;

// Counts, after every vehicle step, the moves of a vehicle from one lane of the watched link to
// another inside the stretch (worker threads).
class LaneMoveCounter : public CustomerSimulator
{
public:
    explicit LaneMoveCounter(long linkId) : mLinkId(linkId) {}
    void afterStep(IVehicle* vehicle) override
    {
        auto* g = dynamic_cast<GVehicle*>(vehicle);
        VehicleDriving* d = g ? g->driver() : nullptr;
        if (!d || !vehicle->roadIsLink() || vehicle->roadId() != mLinkId)
            return;
        const int lane = d->laneNumber();
        const double at = d->currDistanceInRoad();
        std::lock_guard<std::mutex> guard(mMutex);
        const int before = mLane.value(vehicle->id(), -1);
        mLane.insert(vehicle->id(), lane);
        if (before >= 0 && before != lane && at > kFrom && at < kTo)
            ++mMoves[qMakePair(before, lane)];
    }
    int moves(int from, int to)
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mMoves.value(qMakePair(from, to));
    }

private:
    long mLinkId;
    std::mutex mMutex;
    QHash<long, int> mLane;
    QHash<QPair<int, int>, int> mMoves;
};

class CountingPlugin : public KovaPlugin
{
public:
    explicit CountingPlugin(long linkId) : mCounter(linkId) {}
    CustomerSimulator* customerSimulator() override { return &mCounter; }
    LaneMoveCounter mCounter;
};

class LaneChangeRestrictionRunTest : public kovatest::ModelRunFixture
{
protected:
    void TearDown() override
    {
        gpKovaPlugin = nullptr;
        gbCustSimuBySteps = mSavedBySteps;
        ModelRunFixture::TearDown();
    }
    // Left moves (lane index up) out of the right lane inside the stretch, in a run of 600 s.
    int leftMovesOutOfTheRightLane()
    {
        GLink* link = GLink::iToGLink(mBuilt.entryLinks.first());
        CountingPlugin plugin(link->id());
        gpKovaPlugin = &plugin;
        mSavedBySteps = gbCustSimuBySteps;
        gbCustSimuBySteps = false; // every vehicle step reaches the plug-in
        EXPECT_FALSE(runFor(600).isEmpty());
        gpKovaPlugin = nullptr;
        return plugin.mCounter.moves(0, 1);
    }
    bool mSavedBySteps = false;
};

TEST_F(LaneChangeRestrictionRunTest, NoLeftChangeOutOfTheRestrictedStretch)
{
    const int free = leftMovesOutOfTheRightLane();
    EXPECT_GT(free, 0) << "left-turning vehicles leave the right lane along the approach";

    GLane* right = GLink::iToGLink(mBuilt.entryLinks.first())->mlGLane.first();
    _LaneLimitChange r;
    r.laneId = right->id();
    r.location = kFrom - 20;
    r.length = kTo - kFrom + 20;
    r.direction = 1; // no change to the left
    right->addLimitChange(r);
    gpModelManager->findModel(ModelTypes::toolsModel)->modelNet()->afterLoadNet();

    EXPECT_EQ(leftMovesOutOfTheRightLane(), 0);
}

} // namespace lane_change_restriction_run_test
