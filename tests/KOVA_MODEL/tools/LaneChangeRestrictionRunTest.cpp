// A restriction in a lane's record, loaded with its item or dragged with the restriction tool and
// confirmed in its editor, keeps the run's vehicles from changing to the left out of that lane
// along its stretch, while without it they do change there (the left-turning vehicles of the
// crossroads' right lane).
#include <gtest/gtest.h>

#include <QHash>
#include <mutex>

#include <QCheckBox>
#include <QPushButton>

#include "CustomerSimulator.h"
#include "GLane.h"
#include "GLink.h"
#include "GMapToolLimitLane.h"
#include "GVehicle.h"
#include "GeometryTools.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "KovaModelGuiHost.h"
#include "KovaModelRunFixture.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "LimitLaneEditWin.h"
#include "RunContext.h"
#include "ToolsModelGui.h"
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
        kovatest::usePlugin(nullptr);
        RunContext::setPluginCallsBySteps(mSavedBySteps);
        ModelRunFixture::TearDown();
    }
    // Left moves (lane index up) out of the right lane inside the stretch, in a run of `seconds`.
    int leftMovesOutOfTheRightLane(int seconds = 600)
    {
        GLink* link = GLink::iToGLink(mBuilt.entryLinks.first());
        CountingPlugin plugin(link->id());
        kovatest::usePlugin(&plugin);
        mSavedBySteps = RunContext::pluginCallsBySteps();
        RunContext::setPluginCallsBySteps(false); // every vehicle step reaches the plug-in
        EXPECT_FALSE(runFor(seconds).isEmpty());
        kovatest::usePlugin(nullptr);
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

// The same stretch restricted along the user's path: the tool's drag and the editor's save.
class DraggedRestrictionRunTest : public LaneChangeRestrictionRunTest
{
protected:
    void SetUp() override
    {
        LaneChangeRestrictionRunTest::SetUp();
        if (HasFatalFailure())
            return;
        mGui = std::make_unique<kovatest::ModelGuiScope>();
        gpModelManager->findModel(ModelTypes::toolsModel)->modelGui()->init(true);
    }
    void TearDown() override
    {
        LaneChangeRestrictionRunTest::TearDown();
        mGui.reset();
    }
    std::unique_ptr<kovatest::ModelGuiScope> mGui;
};

TEST_F(DraggedRestrictionRunTest, NoLeftChangeInsideADraggedRestriction)
{
    EXPECT_GT(leftMovesOutOfTheRightLane(300), 0) << "left-turning vehicles leave the right lane along the approach";

    auto* gui = dynamic_cast<ToolsModelGui*>(gpModelManager->findModel(ModelTypes::toolsModel)->modelGui());
    ASSERT_TRUE(gui);
    GLane* right = GLink::iToGLink(mBuilt.entryLinks.first())->mlGLane.first();
    const QList<QPointF>& centre = *right->centerPoints();
    mGui->rightDrag(gui->limitLaneTool(), gGeometryTools.pointOnLine(centre, kFrom - 20),
                    gGeometryTools.pointOnLine(centre, kTo));
    LimitLaneEditWin* editor = gui->limitLaneTool()->editor();
    ASSERT_TRUE(editor->isVisible());
    editor->findChild<QCheckBox*>(QStringLiteral("ckLimitLeft"))->setChecked(true);
    editor->findChild<QCheckBox*>(QStringLiteral("ckLimitRight"))->setChecked(false);
    editor->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    ASSERT_EQ(right->limitChanges().size(), 1);
    EXPECT_EQ(right->limitChanges().first().direction, 1);

    EXPECT_EQ(leftMovesOutOfTheRightLane(300), 0);
}

} // namespace lane_change_restriction_run_test
