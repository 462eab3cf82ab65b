// Moves a hook asks inside a vehicle's step during a run: onto another road, or of another vehicle
// than the stepped one, a move waits for the end of the batch and is made then, in the order of
// the ids of the vehicles whose steps asked (each step's moves in the order it asked them); the
// stepped vehicle's move to another lane of its own link is made at once, unless its step already
// left a move of it waiting. The answer is the move's own check. Asked outside a step, or with no
// run, a move is made at once.
#include <gtest/gtest.h>

#include "CrossroadsVehiclesFixture.h"
#include "GLane.h"
#include "GLink.h"
#include "ILane.h"
#include "StepMoves.h"
#include "SteppedOnThisThread.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

namespace {

class StepMovesTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    void SetUp() override
    {
        CrossroadsVehiclesFixture::SetUp();
        StepMoves::installForRun(&mMoves);
    }
    void TearDown() override
    {
        StepMoves::installForRun(nullptr);
        mMoves.clear();
        CrossroadsVehiclesFixture::TearDown();
    }
    // A started vehicle on the approach's lane with the given id.
    VehicleDriving* vehicle(long id, int laneIndex, double dist)
    {
        GVehicle* v = place(laneIndex, dist);
        v->vehicleRecord()->mId = id;
        return v->driver();
    }

    StepMoves mMoves;
};

} // namespace

TEST_F(StepMovesTest, AMoveAskedInsideAStepThatThePlanCannotOrderWaitsForTheBatchEnd)
{
    GLink* exit = GLink::iToGLink(mBuilt.exitLinks.first());
    ILane* exitLane = exit->lanes().first();
    ILane* ownFirst = mLink->lanes().at(0);
    ILane* ownSecond = mLink->lanes().at(1);
    VehicleDriving* first = vehicle(1, 0, 20);
    VehicleDriving* second = vehicle(2, 1, 40);

    // One batch: the second vehicle's step, then the first one's.
    {
        const steppedonthisthread::Scope stepping(second);
        EXPECT_TRUE(second->moveToLane(ownFirst, 30)); // its own link: at once
        EXPECT_EQ(second->laneNumber(), 0);
        EXPECT_DOUBLE_EQ(second->currDistanceInRoad(), 30);
        EXPECT_TRUE(first->moveToLane(exitLane, 5)); // another vehicle: waits
        EXPECT_EQ(first->getCurrRoad(), mLink);
        EXPECT_EQ(mMoves.waitingCount(), 1);
    }
    {
        const steppedonthisthread::Scope stepping(first);
        EXPECT_TRUE(first->moveToLane(exitLane, 15));  // another road: waits
        EXPECT_TRUE(first->moveToLane(ownSecond, 25)); // its own link, after a waiting move: waits too
        EXPECT_FALSE(first->moveToLane(exitLane, exitLane->length() + 1)); // off the lane: refused now
        EXPECT_FALSE(first->moveToLane(nullptr, 1));
        EXPECT_EQ(first->getCurrRoad(), mLink);
        EXPECT_EQ(first->laneNumber(), 0);
        EXPECT_DOUBLE_EQ(first->currDistanceInRoad(), 20);
        EXPECT_EQ(mMoves.waitingCount(), 3);
    }
    // The first vehicle's own moves come before the second's move of it, though asked later.
    mMoves.applyWaiting();
    EXPECT_EQ(mMoves.waitingCount(), 0);
    EXPECT_EQ(first->getCurrRoad(), exit);
    EXPECT_DOUBLE_EQ(first->currDistanceInRoad(), 5);

    // The next batch: the first vehicle's step moves it within its link first, then elsewhere.
    {
        const steppedonthisthread::Scope stepping(first);
        EXPECT_TRUE(first->moveToLane(exitLane, 10)); // its own road, nothing of it waiting: at once
        EXPECT_DOUBLE_EQ(first->currDistanceInRoad(), 10);
        EXPECT_TRUE(first->moveToLane(ownSecond, 25));
        EXPECT_EQ(first->getCurrRoad(), exit);
    }
    mMoves.applyWaiting();
    EXPECT_EQ(first->getCurrRoad(), mLink);
    EXPECT_EQ(first->laneNumber(), 1);
    EXPECT_DOUBLE_EQ(first->currDistanceInRoad(), 25);

    // Outside any step, and inside one with no run, every move is made at once.
    EXPECT_TRUE(second->moveToLane(exitLane, 8));
    EXPECT_EQ(second->getCurrRoad(), exit);
    StepMoves::installForRun(nullptr);
    {
        const steppedonthisthread::Scope stepping(first);
        EXPECT_TRUE(second->moveToLane(ownSecond, 12));
        EXPECT_EQ(second->getCurrRoad(), mLink);
    }
    EXPECT_EQ(mMoves.waitingCount(), 0);
}
