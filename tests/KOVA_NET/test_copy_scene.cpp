// Copying a scene into a second scene: the copies keep their ids, stand on the target's own
// links and records, and each scene survives the other's deletion.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "Configuration.h"
#include "CopyFacilityFixture.h"
#include "CopyTools.h"
#include "GBackgroundMap.h"
#include "Link.h"

using namespace nettest;

namespace copy_scene_test {

// The inherited scene is the source and mTarget the second scene. Unlike copies within one
// network, these keep their ids, so the tests tell a copy from its source by comparing pointers to
// items and records.
class CopySceneTest : public CopyFacilityFixture
{
protected:
    void TearDown() override
    {
        // Does nothing when a test has made no target or has already dropped it, so tests are free
        // to call dropTarget themselves.
        dropTarget();
        CopyFacilityFixture::TearDown();
    }
    // The fixture keeps ownership and the caller gets a plain pointer, valid until dropTarget.
    // Drop an earlier target before calling this again: assigning over it would delete the scene
    // without the removeNet step.
    GraphicsScene* copyIntoTarget()
    {
        mTarget = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
        CopyTools tools;
        tools.copyScene(mScene.get(), mTarget.get());
        return mTarget.get();
    }
    // The target goes with the link and connector records its network holds.
    void dropTarget()
    {
        if (!mTarget)
            return;
        // The network is reached through the scene, so it has to be emptied before the scene is
        // deleted.
        mTarget->netSelf()->removeNet();
        mTarget.reset();
        Net::releaseNet();
    }
    std::unique_ptr<GraphicsScene> mTarget;
};

// Encodes a plain green picture in memory. The format is named because a buffer has no file
// extension from which Qt could choose one.
QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace copy_scene_test

using copy_scene_test::CopySceneTest;

TEST_F(CopySceneTest, CopiesKeepTheirIdsAndStandOnTheTargetsOwnItems)
{
    GraphicsScene* target = copyIntoTarget();
    EXPECT_EQ(gpScene, mScene.get()); // the current scene is put back

    ASSERT_EQ(target->mlGLink.size(), 2);
    GLink* a = target->findGLinkByLinkID(1);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, mA);
    EXPECT_NE(a->mpLink, mA->mpLink);
    // The link item and the target's network must share one record under id 1; two equal records
    // would drift apart on the next change.
    EXPECT_EQ(target->netSelf()->mhLink.value(1), a->mpLink);
    ASSERT_EQ(target->mlGConnector.size(), 1);
    GConnector* c = target->mlGConnector.first();
    EXPECT_EQ(c->id(), 3);
    EXPECT_EQ(c->fromGLink(), a);

    ASSERT_EQ(target->mlGBusStation.size(), 1);
    GBusStation* station = target->mlGBusStation.first();
    EXPECT_EQ(station->id(), 41);
    EXPECT_NE(station->record(), mStation->record());
    // The station's record must point at the target's link record, not merely at one with the same
    // id.
    EXPECT_EQ(station->record()->mpLink, a->mpLink);
    EXPECT_EQ(station->gLink(), a);

    ASSERT_EQ(target->mlGReduceSpeedArea.size(), 1);
    GReduceSpeedArea* area = target->mlGReduceSpeedArea.first();
    EXPECT_EQ(area->id(), 44);
    EXPECT_EQ(area->laneObject(), static_cast<ILaneObject*>(a->mlGLane.at(1)));
    ASSERT_EQ(area->record()->intervals.size(), 2);
    // Intervals and vehicle types must be separate objects although their ids are equal, or
    // deleting one scene would take them from the other.
    EXPECT_NE(area->record()->intervals.first(), mArea->record()->intervals.first());
    EXPECT_NE(area->record()->intervals.first()->vehiTypes.first(),
              mArea->record()->intervals.first()->vehiTypes.first());
    EXPECT_EQ(area->record()->intervals.first()->vehiTypes.first()->reduceSpeedVehiTypeId, 4401);

    ASSERT_EQ(target->mlGVehicleDrivInfoCollector.size(), 1);
    EXPECT_EQ(target->mlGVehicleDrivInfoCollector.first()->id(), 45);
    EXPECT_EQ(target->mlGVehicleDrivInfoCollector.first()->parentItem(), a);
    ASSERT_EQ(target->mlGVehicleQueueCounter.size(), 1);
    EXPECT_EQ(target->mlGVehicleQueueCounter.first()->section(), static_cast<ISection*>(c));

    // Road-work zones first, then accident zones.
    ASSERT_EQ(target->mlCustomerItem.size(), 2);
    EXPECT_EQ(target->mlCustomerItem.at(0)->type(), NetItemType::GRoadWorkZoneType);
    EXPECT_EQ(target->mlCustomerItem.at(0)->identification(), 43);
    EXPECT_EQ(target->mlCustomerItem.at(0)->road(), static_cast<ISection*>(a));
    EXPECT_EQ(target->mlCustomerItem.at(1)->identification(), 42);

    // The source is untouched.
    EXPECT_EQ(mScene->mlGLink.size(), 2);
    EXPECT_EQ(mScene->mlCustomerItem.size(), 2);
    EXPECT_EQ(mStation->gLink(), mA);
    EXPECT_EQ(mArea->laneObject(), static_cast<ILaneObject*>(mA->mlGLane.at(1)));
}

// Deletes first the target, then the source, and each time calls adjust on the facilities that
// remain, so a pointer left into the deleted scene would be used.
TEST_F(CopySceneTest, EachSceneOutlivesTheOther)
{
    copyIntoTarget();
    dropTarget();
    // The source still stands on its own items.
    EXPECT_EQ(mStation->gLink(), mA);
    mStation->adjust();
    mArea->adjust();
    mCollector->adjust();
    mCounter->adjust();
    EXPECT_EQ(mArea->laneObject(), static_cast<ILaneObject*>(mA->mlGLane.at(1)));

    // A second target is needed because the first is gone by now.
    GraphicsScene* target = copyIntoTarget();
    mScene.reset(); // the source goes (its records stay with the fixture)
    // The global still points at the source just deleted, so it is moved to the target before any
    // item code runs.
    gpScene = target;
    GLink* a = target->findGLinkByLinkID(1);
    ASSERT_NE(a, nullptr);
    for (GBusStation* station : target->mlGBusStation)
        station->adjust();
    for (GReduceSpeedArea* area : target->mlGReduceSpeedArea)
        area->adjust();
    for (GVehicleDrivInfoCollector* collector : target->mlGVehicleDrivInfoCollector)
        collector->adjust();
    for (CustomerGraphicsObject* zone : target->mlCustomerItem)
        zone->adjust();
    EXPECT_EQ(target->mlGBusStation.first()->gLink(), a);
    EXPECT_EQ(target->mlGBusStation.first()->record()->mpLink->linkID, 1);
    dropTarget();
    // The target is gone as well, so the global must not keep its address.
    gpScene = nullptr;
}

TEST_F(CopySceneTest, AnEmptySourceGivesSettingsPictureAndExtentOnly)
{
    GraphicsScene source(GraphicsScene::WithToolkitScene);
    source.netSelf()->mName = QStringLiteral("north");
    // Width and height differ, so swapped sides would be noticed.
    source.netSelf()->config()->backgroundMap = copy_scene_test::pngOf(4, 3);
    source.setSceneRect(QRectF(-50, -40, 100, 80));
    GraphicsScene target(GraphicsScene::WithToolkitScene);
    CopyTools tools;
    tools.copyScene(&source, &target);
    EXPECT_EQ(target.netSelf()->mName, QStringLiteral("north"));
    EXPECT_EQ(target.backgroundMap()->pixmap().size(), QSize(4, 3));
    EXPECT_EQ(target.sceneRect(), QRectF(-50, -40, 100, 80));
    EXPECT_TRUE(target.mlGLink.isEmpty());
    EXPECT_TRUE(target.mlCustomerItem.isEmpty());

    // Without picture bytes the target's picture is emptied.
    source.netSelf()->config()->backgroundMap.clear();
    // The same target is used again and still holds the 4 by 3 picture, so a copy that merely
    // skipped empty bytes would fail.
    tools.copyScene(&source, &target);
    EXPECT_TRUE(target.backgroundMap()->pixmap().isNull());
}
