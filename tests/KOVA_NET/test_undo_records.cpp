// The undo records of network editing and the route record.
#include <gtest/gtest.h>

#include <memory>

#include "KovaTestSupport.h"
#include "OneOper.h"
#include "OneRouting.h"

namespace {

// Counts its live instances, to show what the undo records free.
struct Tracked
{
    // Shared by the tests that use this fixture. It is signed, so one destruction too many can
    // show as -1 instead of wrapping to a large number.
    static int alive;
    Tracked() { ++alive; }
    ~Tracked() { --alive; }
};
int Tracked::alive = 0;

void freeTracked(void* p)
{
    // The cast back to the real type is what runs ~Tracked; deleting through the void pointer
    // itself would be undefined and could leave the count unchanged.
    delete static_cast<Tracked*>(p);
}

class OneOperTest : public kovatest::Test
{
protected:
    // The counter outlives each test, so an instance leaked by one test would otherwise shift the
    // counts of the next.
    void SetUp() override { Tracked::alive = 0; }
};

} // namespace

TEST_F(OneOperTest, NumbersCountFromOneAfterAReset)
{
    // Numbers are given in order of construction, so these three must stay in this order. generId
    // then holds the last number given, 3, not the next one.
    OneOper first(QStringLiteral("移除路段"));
    OneOper second(QStringLiteral("移除连接段"), new ModifiedItem(65540, 3, ModifiedItem::Removed));
    OneOper third(QStringLiteral("复制路网"), QList<ModifiedItem*>{new ModifiedItem(65538, 1, ModifiedItem::Added),
                                                                   nullptr, new ModifiedItem(65538, 2, 1)});
    EXPECT_EQ(first.miId, 1);
    EXPECT_EQ(second.miId, 2);
    EXPECT_EQ(third.miId, 3);
    EXPECT_EQ(OneOper::generId, 3);
    EXPECT_EQ(first.msName, QStringLiteral("移除路段"));
    ASSERT_EQ(second.mlModifiedItem.size(), 1);
    EXPECT_EQ(second.mlModifiedItem.first()->miType, 65540);
    EXPECT_EQ(second.mlModifiedItem.first()->mId, 3);
    EXPECT_EQ(second.mlModifiedItem.first()->mOffset, QPointF(0, 0));
    ASSERT_EQ(third.mlModifiedItem.size(), 2); // entries in order; the null one is not kept
    EXPECT_EQ(third.mlModifiedItem.at(1)->mId, 2);
    EXPECT_TRUE(third.mlUndoneItem.isEmpty());
}

TEST_F(OneOperTest, DeletingARecordFreesItsEntriesAndTheirSavedCopies)
{
    auto oper = std::make_unique<OneOper>(QStringLiteral("路段编辑"));
    auto* changed = new ModifiedItem(65538, 4, ModifiedItem::Modified);
    changed->setSavedCopy(new Tracked);
    auto* pluginData = new ModifiedItem(66540, 9, ModifiedItem::Modified);
    // This copy brings its own freeing function, while the one of changed is given none; both ways
    // must bring the count down.
    pluginData->setSavedCopy(new Tracked, freeTracked);
    auto* moved = new ModifiedItem(65538, 5, ModifiedItem::Moved, QPointF(-3, 4));
    oper->mlModifiedItem = {changed, pluginData, moved};
    // Undo moves entries from the pending list to the undone list; both are the record's.
    oper->mlUndoneItem.append(oper->mlModifiedItem.takeLast());
    // takeLast works from the back: moved went first, pluginData follows, and changed stays
    // pending. One Tracked now hangs on each list, so the zero after the reset needs both lists
    // freed.
    oper->mlUndoneItem.append(oper->mlModifiedItem.takeLast());
    EXPECT_EQ(Tracked::alive, 2);
    EXPECT_EQ(moved->mOffset, QPointF(-3, 4));

    // From here changed, pluginData and moved dangle, so their fields have to be checked before
    // this.
    oper.reset();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(OneOperTest, ReplacingASavedCopyFreesTheOldOne)
{
    ModifiedItem item(65537, 1, ModifiedItem::Modified);
    auto* first = new Tracked;
    item.setSavedCopy(first);
    EXPECT_EQ(item.savedCopyAs<Tracked>(), first);
    item.setSavedCopy(first); // the same copy again: kept, not freed
    EXPECT_EQ(Tracked::alive, 1);
    // The new instance exists before the call, so the count goes from 1 to 2 and back to 1 as
    // first is freed.
    item.setSavedCopy(new Tracked);
    EXPECT_EQ(Tracked::alive, 1);
    // nullptr carries no type to deduce, hence the explicit Tracked.
    item.setSavedCopy<Tracked>(nullptr);
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(item.savedCopy(), nullptr);
}

TEST_F(OneOperTest, AnEntryOnBothListsIsFreedOnce)
{
    auto* item = new ModifiedItem(65538, 1, ModifiedItem::Modified);
    item->setSavedCopy(new Tracked);
    {
        OneOper oper(QStringLiteral("x"), item);
        // The same pointer now sits in both lists; deleting each list's entries in turn would free
        // it twice at the end of the scope.
        oper.mlUndoneItem.append(item);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(OneOperTest, AMovedRecordKeepsItsNumberAndTakesTheEntries)
{
    OneOper source(QStringLiteral("移动路网"), new ModifiedItem(65538, 1, ModifiedItem::Moved));
    source.mlModifiedItem.first()->setSavedCopy(new Tracked);
    OneOper target(std::move(source));
    // The number travels with the move: source drew 1, and target must not draw a new one.
    EXPECT_EQ(target.miId, 1);
    EXPECT_EQ(target.msName, QStringLiteral("移动路网"));
    EXPECT_EQ(target.mlModifiedItem.size(), 1);
    EXPECT_TRUE(source.mlModifiedItem.isEmpty()); // NOLINT(bugprone-use-after-move)

    OneOper other(QStringLiteral("y"), new ModifiedItem(65540, 2, ModifiedItem::Removed));
    other.mlModifiedItem.first()->setSavedCopy(new Tracked);
    // One copy is held through target and one through other; the assignment has to bring this down
    // to 1, or other's old entry has leaked.
    EXPECT_EQ(Tracked::alive, 2);
    other = std::move(target); // other's own entry goes
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(other.miId, 1);
    static_assert(!std::is_copy_constructible<OneOper>::value, "records own their entries");
    static_assert(!std::is_copy_constructible<ModifiedItem>::value, "entries own their saved copies");
}

TEST(OneRouting, LengthIsGivenNotComputed)
{
    // No GLink lives at these addresses, so the test holds only while OneRouting stores and
    // compares the pointers without reading through them.
    auto* a = reinterpret_cast<GLink*>(0x100);
    auto* b = reinterpret_cast<GLink*>(0x200);
    QList<GLink*> links{a, b};
    const OneRouting empty;
    EXPECT_EQ(empty.mLength, 0);
    EXPECT_TRUE(empty.mlLink.isEmpty());
    OneRouting byLinks(links);
    EXPECT_EQ(byLinks.mLength, 0);
    links.append(a); // a copy of the list was taken
    EXPECT_EQ(byLinks.mlLink, (QList<GLink*>{a, b}));
    OneRouting withLength(byLinks.mlLink, 350.5);
    EXPECT_EQ(withLength.mLength, 350.5);
    const OneRouting copy = withLength;
    EXPECT_EQ(copy.mLength, 350.5);
    EXPECT_EQ(copy.mlLink, withLength.mlLink);
    // The call leaves 0 although two links and a length of 350.5 were given.
    withLength.calculateLangth();
    EXPECT_EQ(withLength.mLength, 0);
}
