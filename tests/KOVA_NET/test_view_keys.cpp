// Key input of the network view: the undo keys sent on, the release hook, the target item
// (the one selected item, else the current item), Delete on vertices (undo step or refusal),
// on plug-in objects and during a run, the edit, property and copy commands, and the armed
// background move.
#include <QKeyEvent>
#include <QSignalSpy>

#include "CustomerNet.h"
#include "DeparturePoint.h"
#include "GDeparturePoint.h"
#include "GVertex.h"
#include "KovaDialogService.h"
#include "NetWords.h"
#include "NetworkSettings.h"
#include "OneOper.h"
#include "ViewFixture.h"
#include "ViewMetaTypes.h"

using namespace nettest;

namespace view_keys_test {

// Answers every message box with its default and remembers the texts.
class RecordingDialogs : public KovaDialogService
{
public:
    // One entry per box, as title, a bar and the text, so comparing the whole list catches an
    // extra box as well as a wrong one.
    QStringList texts;

protected:
    // Returning the default at once keeps a test from blocking on a modal box that nobody would
    // close.
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        texts.append(request.title + QLatin1Char('|') + request.text);
        return defaultAnswer(request);
    }
};

// A plug-in object that counts the plug-in's removal calls.
class PluginObject : public CustomerGraphicsObject
{
public:
    QRectF boundingRect() const override { return QRectF(0, 0, 10, 10); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

class RemovalCounter : public HookCounter
{
public:
    bool removeItemFromScene(CustomerGraphicsObject*) override
    {
        // Counted in the inherited map, so hook("remove") reads it the same way as the key hooks.
        ++calls["remove"];
        return true;
    }
};

class RemovalPlugin : public KovaPlugin
{
public:
    // Hands out a pointer to a member, valid only while this plug-in lives, which here is one
    // test.
    CustomerNet* customerNet() override { return &mHooks; }
    RemovalCounter mHooks;
};

class ViewKeysTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        mPrevious = KovaDialogService::setInstance(&mDialogs);
        gpKovaPlugin = &mRemovalPlugin;
        // Four points give handles 0 to 3: 1 and 2 are middle vertices, 3 is an end. The tests
        // rely on these indexes and on the starting size of 4.
        mLink = addLink(1, {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {150, 0, 0}}, {3.5});
    }
    void TearDown() override
    {
        // mDialogs dies with the fixture, so leaving it installed would leave a dangling pointer
        // behind.
        KovaDialogService::setInstance(mPrevious);
        ViewFixture::TearDown();
    }
    void release(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // sendEvent delivers before it returns and takes no ownership, so the event may live on
        // the stack and a test can check the effects on its next line.
        QKeyEvent event(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(mView.get(), &event);
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(mView.get(), &event);
    }
    int hook(const char* name) const { return mRemovalPlugin.mHooks.count(name); }

    RecordingDialogs mDialogs;
    KovaDialogService* mPrevious = nullptr;
    RemovalPlugin mRemovalPlugin;
    GLink* mLink = nullptr;
};

} // namespace view_keys_test
using namespace view_keys_test;

TEST_F(ViewKeysTest, UndoKeysGoToTheMainWindowWithoutHook)
{
    QSignalSpy keys(mView.get(), &GraphicsView::forKeyReleased);
    for (int key : {Qt::Key_Z, Qt::Key_Y, Qt::Key_Backspace}) {
        release(key, Qt::ControlModifier);
        ASSERT_EQ(keys.count(), 1) << key;
        // The spy keeps the signal's arguments as QVariant, and value<> yields a default value
        // when the stored type differs, so the type named here must match the signal's.
        EXPECT_EQ(keys.first().at(0).value<Qt::Modifier>(), Qt::CTRL);
        EXPECT_EQ(keys.first().at(1).value<Qt::Key>(), Qt::Key(key));
        // Emptying the spy lets each turn expect a count of 1 and read the first entry as its own.
        keys.clear();
    }
    EXPECT_EQ(hook("keyRelease"), 0);

    // Ctrl+D reaches the hook on release; Ctrl with Shift is not Ctrl.
    release(Qt::Key_D, Qt::ControlModifier);
    release(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(keys.count(), 0);
    // One count from Ctrl+D and one from Ctrl+Shift+Z; the three undo keys before them added none.
    EXPECT_EQ(hook("keyRelease"), 2);
}

TEST_F(ViewKeysTest, DeleteWithoutTargetIsAnyOtherKey)
{
    // This test selects nothing and sets no current item, so the key falls through to the hook.
    release(Qt::Key_Delete);
    EXPECT_EQ(hook("keyRelease"), 1);
    EXPECT_EQ(mLink->mlGVertex.size(), 4);
}

TEST_F(ViewKeysTest, DeletingAMiddleVertexRecordsOneUndoStep)
{
    GVertex* end = mLink->mlGVertex.last();
    // An end vertex is refused quietly: the link keeps its four handles, no undo step appears, and
    // the checks at the end of the test find no message box and no hook call for it either.
    mView->mpCurrentItem = end;
    release(Qt::Key_Delete);
    EXPECT_EQ(mLink->mlGVertex.size(), 4);
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());

    GVertex* middle = mLink->mlGVertex.at(1);
    mView->mpCurrentItem = middle;
    // Both pointers name the vertex about to go, so the test can show that neither is left
    // pointing at a removed item.
    mView->mpCopyItem = middle;
    release(Qt::Key_Delete, Qt::ShiftModifier); // any modifiers
    ASSERT_EQ(mLink->mlGVertex.size(), 3);
    EXPECT_EQ(mLink->mpLink->mlVertex.size(), 3);
    EXPECT_EQ(mView->mpCurrentItem, nullptr);
    EXPECT_EQ(mView->mpCopyItem, nullptr);
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    const OneOper* step = mScene->mlOneOper.first();
    EXPECT_EQ(step->msName, gNetWords[NetWord::UndoRemoveVertex]);
    ASSERT_EQ(step->mlModifiedItem.size(), 1);
    const ModifiedItem* entry = step->mlModifiedItem.first();
    EXPECT_EQ(entry->miType, 65538);
    // The entry names the link, whose id is 1, and not the vertex: undo has the whole link to go
    // back to.
    EXPECT_EQ(entry->mId, 1);
    EXPECT_EQ(entry->miOperType, int(ModifiedItem::Modified));
    // The saved copy is the link before the change: four vertices.
    ASSERT_NE(entry->savedCopyAs<Link>(), nullptr);
    EXPECT_EQ(entry->savedCopyAs<Link>()->mlVertex.size(), 4);
    EXPECT_TRUE(mDialogs.texts.isEmpty());
    EXPECT_EQ(hook("keyRelease"), 0);
}

TEST_F(ViewKeysTest, RefusedVertexDeletionWarnsAndRecordsNothing)
{
    // A departure point on the link is what causes the refusal; handle 2 is a middle vertex, just
    // like the one deleted without complaint in the test above.
    auto* record = new DeparturePoint();
    record->departurePointID = 7;
    mScene->addItemToList(new GDeparturePoint(mLink, record));
    mView->mpCurrentItem = mLink->mlGVertex.at(2);
    release(Qt::Key_Delete);
    EXPECT_EQ(mLink->mlGVertex.size(), 4);
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    // Comparing the whole list also proves that the warning came exactly once.
    EXPECT_EQ(mDialogs.texts, QStringList{gNetWords[NetWord::ViewHintTitle] + QLatin1Char('|') +
                                          gNetWords[NetWord::LinkHasOtherSettings]});
}

TEST_F(ViewKeysTest, DeleteDuringARunDoesNothing)
{
    mHost.host().setRunning(true);
    mView->mpCurrentItem = mLink->mlGVertex.at(1);
    release(Qt::Key_Delete);
    EXPECT_EQ(mLink->mlGVertex.size(), 4);
    // The key is swallowed during a run, unlike Delete without a target, which does reach the
    // hook.
    EXPECT_EQ(hook("keyRelease"), 0);
}

TEST_F(ViewKeysTest, DeletingAPluginObjectAsksThePlugin)
{
    auto* object = new PluginObject();
    mScene->addCustomerItem(object);
    QSignalSpy deleted(mView.get(), &GraphicsView::forCustomerObjectDelete);
    mView->mpCurrentItem = object;
    release(Qt::Key_Delete);
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.first().at(0).value<CustomerGraphicsObject*>(), object);
    // Signal and plug-in call are both expected once for a single key release.
    EXPECT_EQ(hook("remove"), 1);
}

TEST_F(ViewKeysTest, TargetIsTheOneSelectedItemElseTheCurrentItem)
{
    QSignalSpy properties(mView.get(), &GraphicsView::forItemProperties);
    QSignalSpy editor(mView.get(), &GraphicsView::forItemEditor);
    // Qt ignores setSelected on an item without this flag, and the link would then not become the
    // target.
    mLink->setFlag(QGraphicsItem::ItemIsSelectable);
    mLink->setSelected(true);
    release(Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(properties.count(), 1);
    release(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(editor.count(), 1);
    release(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(mView->mpCopyItem, mLink);

    // Two selected items: the current item is the target, selected or not.
    GVertex* vertex = mLink->mlGVertex.at(1);
    vertex->setSelected(true);
    // With the link still selected too, there is no single selected item to prefer, so the copy
    // command has to fall back to this pointer.
    mView->mpCurrentItem = vertex;
    release(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(mView->mpCopyItem, vertex);
    EXPECT_EQ(hook("keyRelease"), 0);

    // Ctrl+E opens no editor during a run; Ctrl+I still asks for properties.
    mLink->setSelected(false);
    // With the selection empty, the link is now reached as the current item and no longer as the
    // selected one.
    vertex->setSelected(false);
    mView->mpCurrentItem = mLink;
    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    release(Qt::Key_E, Qt::ControlModifier);
    release(Qt::Key_I, Qt::ControlModifier);
    // The editor count is still the 1 from before the run, while the property count has gone from
    // 1 to 2.
    EXPECT_EQ(editor.count(), 1);
    EXPECT_EQ(properties.count(), 2);
}

TEST_F(ViewKeysTest, ShiftBAfterALeftPressArmsTheBackgroundMove)
{
    // Without an earlier left press it is an ordinary key.
    press(Qt::Key_B, Qt::ShiftModifier);
    EXPECT_EQ(hook("keyPress"), 1);
    EXPECT_FALSE(mView->isMovingItems());

    // Supplies the left press that the first Shift+B lacked.
    click(QPointF(500, 500));
    press(Qt::Key_B, Qt::ShiftModifier);
    // Still 1, from the first try: the key that arms the move is not passed on to the hook.
    EXPECT_EQ(hook("keyPress"), 1);
    EXPECT_TRUE(mView->isMovingItems());

    // The next release only disarms: Delete removes nothing then.
    mView->mpCurrentItem = mLink->mlGVertex.at(1);
    // The current item is a middle vertex that Delete would normally remove, so an unchanged size
    // of 4 shows that the release was used up by disarming.
    release(Qt::Key_Delete);
    EXPECT_FALSE(mView->isMovingItems());
    EXPECT_EQ(mLink->mlGVertex.size(), 4);
    EXPECT_EQ(hook("keyRelease"), 0);
}
