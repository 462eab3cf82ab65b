// Layers of pedestrian regions: creation with ids from the network file's allocator, display
// order and z values, visibility, lock and height applied to the region items, items moving
// between layers, the loading form, unknown ids, and the messenger of a region's destruction.
#include <gtest/gtest.h>

#include <QGraphicsRectItem>
#include <QSignalSpy>

#include <memory>

#include "IGraphicsRegionItem.h"
#include "LayerManager.h"
#include "NetFileFixture.h"
#include "RegionMessager.h"

using namespace nettest;

namespace layer_manager_test {

// A region item as the layer manager sees it: a rectangle item with a layer, a lock and a height.
// The item is a base of its own so that it exists before the region base takes it.
struct FakeRegionItem
{
    // Plain value member: the region base holds a pointer to it, so a region and its item live and
    // end together.
    QGraphicsRectItem mItem{0, 0, 10, 10};
};

// C++ builds bases in the order listed here, whatever the initializer list says. FakeRegionItem
// must stay first, or IGraphicsRegionItem would be handed the address of an item not yet
// constructed.
class FakeRegion : public FakeRegionItem, public IGraphicsRegionItem
{
public:
    // The default -1 stands for "no layer yet": no test here gives a layer that id, so the manager
    // has to pick one when the region is added.
    explicit FakeRegion(long layerId = -1) : IGraphicsRegionItem(&mItem, false), mLayerId(layerId) {}
    long getLayerId() override { return mLayerId; }
    void setLayerId(long layerId) override { mLayerId = layerId; }
    // Keeps just the last value passed, so a test can read whether a layer's lock reached the
    // item.
    void restrictModify(bool restricted) override { mRestricted = restricted; }
    void onSceneScaleChanged(double) override {}

    // Public so that a test can change the layer behind the manager's back, then report it through
    // onRegionLayerInfoUpdated.
    long mLayerId;
    bool mRestricted = false;
};

class LayerManagerTest : public NetFileFixture
{
protected:
    void SetUp() override
    {
        NetFileFixture::SetUp();
        // gtest makes a new fixture object for each test, so the global points at an empty manager
        // each time.
        gpLayerManager = &mManager;
    }
    void TearDown() override
    {
        // Cleared here because mManager dies with the fixture, after TearDown; the global must not
        // outlive it.
        gpLayerManager = nullptr;
        NetFileFixture::TearDown();
    }
    // Ids in display order, the order of getLayersInfo. The position in that list is also the
    // layer's z value.
    QList<long> idsInOrder() const
    {
        QList<long> ids;
        for (const LayerInfo& layer : mManager.getLayersInfo())
            ids.append(layer.id);
        return ids;
    }

    LayerManager mManager;
};

} // namespace layer_manager_test
using namespace layer_manager_test;

TEST_F(LayerManagerTest, AddedLayersTakeAllocatorIdsAndStackInOrder)
{
    QSignalSpy refreshed(&mManager, &LayerManager::sigRefreshLayerInfo);
    const LayerInfo ground = mManager.addLayerInfo(QStringLiteral("地面"), 0, true, false);
    const LayerInfo platform = mManager.addLayerInfo(QStringLiteral("站台"), -12.5, false, true);
    // The template's allocator stands at 1 for "LayerId" (its one stored layer).
    EXPECT_EQ(ground.id, 2);
    EXPECT_EQ(platform.id, 3);
    EXPECT_EQ(platform.name, QStringLiteral("站台"));
    EXPECT_DOUBLE_EQ(platform.height, -12.5);
    EXPECT_FALSE(platform.visible);
    EXPECT_TRUE(platform.locked);
    ASSERT_EQ(refreshed.count(), 2);
    // The signal's argument tells whether the current layer may have changed; adding a layer by
    // hand sends false.
    EXPECT_FALSE(refreshed.at(0).at(0).toBool());

    EXPECT_EQ(idsInOrder(), (QList<long>{2, 3}));
    // z is the index in the list, not the id or the height: ids 2 and 3 get 0 and 1, although the
    // second layer's height is -12.5.
    EXPECT_DOUBLE_EQ(mManager.getZValueByLayerId(2), 0);
    EXPECT_DOUBLE_EQ(mManager.getZValueByLayerId(3), 1);
    EXPECT_DOUBLE_EQ(mManager.getLayerHeightById(3), -12.5);
    EXPECT_TRUE(mManager.validLayerId(3));
    QList<long> ids = mManager.getLayersId();
    // Sorted first, so the check does not depend on the order in which getLayersId returns the
    // ids.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<long>{2, 3}));
}

TEST_F(LayerManagerTest, UnknownIdsAnswerNeutralValues)
{
    mManager.addLayerInfo(QStringLiteral("A"), 4, true, false);
    QSignalSpy refreshed(&mManager, &LayerManager::sigRefreshLayerInfo);
    EXPECT_FALSE(mManager.validLayerId(99));
    // The one existing layer has height 4, so 0 shows that an unknown id does not borrow a
    // neighbour's height.
    EXPECT_DOUBLE_EQ(mManager.getLayerHeightById(99), 0);
    EXPECT_DOUBLE_EQ(mManager.getZValueByLayerId(99), 0);
    EXPECT_FALSE(mManager.updateLayerInfo(99, QStringLiteral("x"), 1, true, true));
    EXPECT_EQ(refreshed.count(), 0);
}

TEST_F(LayerManagerTest, UpdatedValuesReachItemsOnlyOnRefresh)
{
    const LayerInfo a = mManager.addLayerInfo(QStringLiteral("A"), 0, true, false);
    FakeRegion region(a.id);
    mManager.regionItemAdded(&region, false);

    QSignalSpy refreshed(&mManager, &LayerManager::sigRefreshLayerInfo);
    // This overload changes the layer's record and emits, but does not touch the items; the region
    // stays visible and unlocked until refreshLayerInfo below.
    ASSERT_TRUE(mManager.updateLayerInfo(a.id, QStringLiteral("A2"), 7.5, false, true));
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(mManager.getLayersInfo().first().name, QStringLiteral("A2"));
    EXPECT_TRUE(region.mItem.isVisible());
    EXPECT_FALSE(region.mRestricted);

    mManager.refreshLayerInfo();
    EXPECT_EQ(refreshed.count(), 2);
    EXPECT_FALSE(region.mItem.isVisible());
    EXPECT_TRUE(region.mRestricted);
    EXPECT_DOUBLE_EQ(region.getLayerHeight(), 7.5);
    // refreshLayerInfo keeps the items listed.
    EXPECT_EQ(mManager.getLayersInfo().first().mlRegionItem.size(), 1);
}

TEST_F(LayerManagerTest, ReorderingLayersRestacksTheirItems)
{
    const LayerInfo a = mManager.addLayerInfo(QStringLiteral("A"), 0, true, false);
    const LayerInfo b = mManager.addLayerInfo(QStringLiteral("B"), 5, true, false);
    // Locals of the test body end before TearDown, so the regions are destroyed while the manager
    // and its global still exist.
    FakeRegion onA(a.id), onB(b.id);
    mManager.regionItemAdded(&onA, false);
    mManager.regionItemAdded(&onB, false);
    EXPECT_DOUBLE_EQ(onA.mItem.zValue(), 0);
    EXPECT_DOUBLE_EQ(onB.mItem.zValue(), 1);

    QList<LayerInfo> layers = mManager.getLayersInfo();
    std::swap(layers[0], layers[1]);
    // The swap above only changed a local copy; handing the list back restacks the items at once,
    // with no refreshLayerInfo call. B goes from z 1 to 0 and A from 0 to 1.
    mManager.setLayersInfo(layers);
    EXPECT_EQ(idsInOrder(), (QList<long>{b.id, a.id}));
    EXPECT_DOUBLE_EQ(onB.mItem.zValue(), 0);
    EXPECT_DOUBLE_EQ(onA.mItem.zValue(), 1);
    EXPECT_DOUBLE_EQ(mManager.getZValueByLayerId(a.id), 1);
    EXPECT_DOUBLE_EQ(onB.getLayerHeight(), 5);
}

TEST_F(LayerManagerTest, DroppedLayerForgetsItsItemsAndTheCurrentItem)
{
    const LayerInfo a = mManager.addLayerInfo(QStringLiteral("A"), 0, true, false);
    const LayerInfo b = mManager.addLayerInfo(QStringLiteral("B"), 0, true, false);
    FakeRegion onB(b.id);
    mManager.regionItemAdded(&onB, false);
    QList<LayerInfo> layers = mManager.getLayersInfo();
    layers.removeLast();
    mManager.setLayersInfo(layers);
    EXPECT_EQ(idsInOrder(), (QList<long>{a.id}));
    EXPECT_FALSE(mManager.validLayerId(b.id));
    // The dropped layer's region is not handed on to the layer that remains.
    EXPECT_TRUE(mManager.getLayersInfo().first().mlRegionItem.isEmpty());
}

TEST_F(LayerManagerTest, ItemWithoutLayerJoinsCurrentFirstOrNewLayer)
{
    // No layers at all: a default layer is made for the item, and the refresh says the
    // current layer may have changed.
    QSignalSpy refreshed(&mManager, &LayerManager::sigRefreshLayerInfo);
    FakeRegion first;
    // The second argument asks for the refresh signal; with false the item is added silently, as
    // the loading test relies on.
    mManager.regionItemAdded(&first, true);
    ASSERT_EQ(mManager.getLayersInfo().size(), 1);
    const LayerInfo made = mManager.getLayersInfo().first();
    EXPECT_EQ(made.name, QStringLiteral("图层"));
    EXPECT_EQ(made.id, 2);
    EXPECT_EQ(first.mLayerId, made.id);
    EXPECT_EQ(made.mlRegionItem, (QList<IGraphicsRegionItem*>{&first}));
    ASSERT_EQ(refreshed.count(), 1);
    EXPECT_TRUE(refreshed.at(0).at(0).toBool());

    // A second layer, made current: the next item without layer goes there.
    const LayerInfo upper = mManager.addLayerInfo(QStringLiteral("U"), 3, true, false);
    // Must come before the region is added, because the layer is chosen at that moment.
    mManager.setCurrentLayerId(upper.id);
    FakeRegion second;
    mManager.regionItemAdded(&second, true);
    EXPECT_EQ(second.mLayerId, upper.id);
    EXPECT_DOUBLE_EQ(second.mItem.zValue(), 1);
    EXPECT_FALSE(refreshed.last().at(0).toBool());

    // An unknown current layer: the first layer takes it.
    mManager.setCurrentLayerId(1234);
    FakeRegion third;
    mManager.regionItemAdded(&third, false);
    EXPECT_EQ(third.mLayerId, made.id);

    // Adding the same item again lists it once and says nothing.
    const int emitted = refreshed.count();
    // Passes true on purpose, so the missing signal comes from the repeat and not from a silent
    // add.
    mManager.regionItemAdded(&third, true);
    EXPECT_EQ(mManager.getLayersInfo().first().mlRegionItem.count(&third), 1);
    EXPECT_EQ(refreshed.count(), emitted);
}

TEST_F(LayerManagerTest, ItemMovedToAnotherLayerTakesItsState)
{
    const LayerInfo a = mManager.addLayerInfo(QStringLiteral("A"), 0, true, false);
    const LayerInfo b = mManager.addLayerInfo(QStringLiteral("B"), 9, false, true);
    FakeRegion region(a.id);
    mManager.regionItemAdded(&region, false);

    QSignalSpy refreshed(&mManager, &LayerManager::sigRefreshLayerInfo);
    // Only the region's own id changes here; the manager still lists it under A until the next
    // call moves it.
    region.mLayerId = b.id;
    mManager.onRegionLayerInfoUpdated(&region);
    EXPECT_EQ(refreshed.count(), 1);
    const QList<LayerInfo> layers = mManager.getLayersInfo();
    EXPECT_TRUE(layers.at(0).mlRegionItem.isEmpty());
    EXPECT_EQ(layers.at(1).mlRegionItem, (QList<IGraphicsRegionItem*>{&region}));
    EXPECT_DOUBLE_EQ(region.mItem.zValue(), 1);
    EXPECT_FALSE(region.mItem.isVisible());
    EXPECT_TRUE(region.mRestricted);
    EXPECT_DOUBLE_EQ(region.getLayerHeight(), 9);

    // Told again without a change: nothing to say.
    mManager.onRegionLayerInfoUpdated(&region);
    EXPECT_EQ(refreshed.count(), 1);

    // Leaving the scene takes it off its layer.
    mManager.onPedestrianRegionItemRemoved(&region);
    EXPECT_TRUE(mManager.getLayersInfo().at(1).mlRegionItem.isEmpty());
    EXPECT_EQ(refreshed.count(), 2);
    // Null is accepted and ignored, without a signal.
    mManager.onPedestrianRegionItemRemoved(nullptr);
    EXPECT_EQ(refreshed.count(), 2);
}

TEST_F(LayerManagerTest, LoadingFormReplacesOrAppendsSilently)
{
    QSignalSpy refreshed(&mManager, &LayerManager::sigRefreshLayerInfo);
    LayerDbInfo stored;
    stored.id = 1;
    stored.name = QStringLiteral("基础1");
    stored.height = 2;
    // Unlike the overload with separate values, which returns false for an unknown id, this one
    // adds the layer, keeping the stored id instead of asking the allocator.
    mManager.updateLayerInfo(1, stored);
    LayerDbInfo second;
    second.id = 4;
    mManager.updateLayerInfo(4, second);
    FakeRegion region(1);
    mManager.regionItemAdded(&region, false);

    stored.name = QStringLiteral("改");
    // A known id is replaced in place, so the order stays 1, 4.
    mManager.updateLayerInfo(1, stored);
    EXPECT_EQ(refreshed.count(), 0);
    EXPECT_EQ(idsInOrder(), (QList<long>{1, 4}));
    EXPECT_EQ(mManager.getLayersInfo().first().name, QStringLiteral("改"));
    // The replaced layer starts without items.
    EXPECT_TRUE(mManager.getLayersInfo().first().mlRegionItem.isEmpty());

    mManager.clearLayerInfo();
    EXPECT_TRUE(mManager.getLayersInfo().isEmpty());
    EXPECT_FALSE(mManager.validLayerId(1));
    EXPECT_EQ(refreshed.count(), 0);
}

TEST_F(LayerManagerTest, StairLiesJustAboveItsLayers)
{
    LayerDbInfo record;
    for (long id : {11, 12, 13}) {
        record.id = id;
        mManager.updateLayerInfo(id, record);
    }
    // Layers 11, 12 and 13 have z 0, 1 and 2. With false the stair takes the lower layer, 0 +
    // 0.01; with true the upper, 2 + 0.01, whichever id comes first.
    EXPECT_DOUBLE_EQ(mManager.getStairZValue(11, 13, false), 0.01);
    EXPECT_DOUBLE_EQ(mManager.getStairZValue(11, 13, true), 2.01);
    EXPECT_DOUBLE_EQ(mManager.getStairZValue(13, 11, true), 2.01);
    // Id 99 has no layer, so layer 12 at z 1 decides: 1.01.
    EXPECT_DOUBLE_EQ(mManager.getStairZValue(12, 99, true), 1.01);
}

TEST_F(LayerManagerTest, MessengerAnnouncesItsRegionsEnd)
{
    auto region = std::make_unique<FakeRegion>();
    IGraphicsRegionItem* announced = nullptr;
    QObject::connect(region->getRegionMessager(), &RegionMessager::sigRegionToBeDestroyed,
                     [&announced](IGraphicsRegionItem* item) { announced = item; });
    // Taken before reset, since region.get() is null afterwards. The pointers are only compared,
    // never followed, as the region is gone by then.
    IGraphicsRegionItem* expected = region.get();
    region.reset();
    EXPECT_EQ(announced, expected);
}
