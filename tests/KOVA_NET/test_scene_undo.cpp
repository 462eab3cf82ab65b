// The scene's undo lists: what releasing them frees, the numbering after a new network, and
// the reset that brings the library back to its start state between tests.
#include <gtest/gtest.h>

#include "GConnectorArea.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "KovaTestHost.h"
#include "KovaTestSupport.h"
#include "NetGrid.h"
#include "OneOper.h"
#include "RoutingTools.h"

namespace {

// A copy that is never freed leaves alive above zero, and one freed twice takes it below. Only the
// default constructor adds to the count, so instances must not be made by copying.
struct UndoCopy
{
    static int alive;
    UndoCopy() { ++alive; }
    ~UndoCopy() { --alive; }
};
int UndoCopy::alive = 0;

ModifiedItem* entryWithCopy(long id)
{
    auto* item = new ModifiedItem(65538, id, ModifiedItem::Modified);
    item->setSavedCopy(new UndoCopy());
    return item;
}

class SceneUndoTest : public kovatest::Test
{
protected:
    // The counter is static and outlives each fixture, so a leak in one test would otherwise shift
    // the counts in the next.
    void SetUp() override { UndoCopy::alive = 0; }
    // As a fixture member, the scope is built before the test body and outlives the scenes
    // declared in it.
    kovatest::TestHostScope mHost;
};

} // namespace

TEST_F(SceneUndoTest, ReleaseFreesEveryRecordEntryAndCopyOnce)
{
    GraphicsScene scene(GraphicsScene::ListsOnly);
    auto* pending = new OneOper(QStringLiteral("a"), QList<ModifiedItem*>{entryWithCopy(1), entryWithCopy(2)});
    auto* undone = new OneOper(QStringLiteral("b"), entryWithCopy(3));
    undone->mlUndoneItem.append(entryWithCopy(4));
    auto* onBoth = new OneOper(QStringLiteral("c"), entryWithCopy(5));
    // The record onBoth sits in both lists, so deleting each list's contents independently would
    // free it twice.
    scene.mlOneOper = {pending, onBoth};
    scene.mlOneOperAux = {undone, onBoth};
    // Two copies come from pending, two from undone (one in its undone items) and one from onBoth,
    // which counts once despite being listed twice.
    ASSERT_EQ(UndoCopy::alive, 5);

    scene.releaseOperInfo();
    EXPECT_TRUE(scene.mlOneOper.isEmpty());
    EXPECT_TRUE(scene.mlOneOperAux.isEmpty());
    EXPECT_EQ(UndoCopy::alive, 0);
    scene.releaseOperInfo(); // nothing left: nothing happens
    EXPECT_EQ(UndoCopy::alive, 0);
}

TEST_F(SceneUndoTest, NewNetworkNumbersStepsFromOneAgain)
{
    GraphicsScene scene(GraphicsScene::WithToolkitScene);
    scene.mlOneOper.append(new OneOper(QStringLiteral("a"), entryWithCopy(1)));
    scene.mlOneOper.append(new OneOper(QStringLiteral("b")));
    // The second record gets 2 only if the counter stood at 0 when the test began.
    EXPECT_EQ(scene.mlOneOper.last()->miId, 2);

    scene.init();
    EXPECT_TRUE(scene.mlOneOper.isEmpty());
    EXPECT_EQ(UndoCopy::alive, 0);
    EXPECT_EQ(OneOper::generId, 0);
    // These records stay on the stack and out of the scene's lists, because the scene deletes the
    // records it holds.
    OneOper first(QStringLiteral("c"));
    OneOper second(QStringLiteral("d"));
    EXPECT_EQ(first.miId, 1);
    EXPECT_EQ(second.miId, 2);
}

TEST_F(SceneUndoTest, SceneFreesItsHistoryWhenDestroyed)
{
    {
        // The inner block ends the scene's life before the count is read.
        GraphicsScene scene(GraphicsScene::ListsOnly);
        scene.mlOneOper.append(new OneOper(QStringLiteral("a"), entryWithCopy(1)));
        scene.mlOneOperAux.append(new OneOper(QStringLiteral("b"), entryWithCopy(2)));
    }
    EXPECT_EQ(UndoCopy::alive, 0);
}

TEST_F(SceneUndoTest, ResetBetweenTestsBringsTheLibraryBackToItsStart)
{
    GraphicsScene scene(GraphicsScene::ListsOnly);
    gpScene = &scene;
    scene.mlOneOper.append(new OneOper(QStringLiteral("a"), entryWithCopy(1)));
    // The counters and flags are moved off their start values so that the checks below can tell a
    // real reset from untouched state.
    GConnectorArea::generId = 9;
    GRouting::generId = 1000042;
    gbIsPermittedToDraw = false;
    gRandomNumberManager.setSeed(17);
    gRandomNumberManager.init();
    mHost.host().setRunning(true);

    kovatest::resetGlobalState();

    EXPECT_EQ(gpScene, nullptr);
    // The scene is a local that is still alive here, so its lists can be read although gpScene no
    // longer points to it.
    EXPECT_TRUE(scene.mlOneOper.isEmpty()); // the scene left installed was emptied
    EXPECT_EQ(UndoCopy::alive, 0);
    EXPECT_EQ(OneOper::generId, 0);
    EXPECT_EQ(GConnectorArea::generId, 0);
    // Routing ids restart from their own base, not from zero like the other two counters.
    EXPECT_EQ(GRouting::generId, GRouting::kGeneratedIdBase);
    EXPECT_TRUE(gbIsPermittedToDraw);
    EXPECT_EQ(gRandomNumberManager.seedVehiBaseInfo(), 0u);
    EXPECT_EQ(gRandomNumberManager.seedVehiDriving(), 0u);
    EXPECT_EQ(gNetGrid.cellCount(), 0);
    EXPECT_FALSE(kovatest::testHost().simu().isRunning());
    EXPECT_EQ(gpKovaInterface, nullptr);
}
