// The signs of a reconstruction's road-work zone in the 3D scene: a real reconstruction over two
// opposite links borrows one of the zone's two lanes and generates its two replacement zones;
// whichever of them borrows lanes takes the zone's signs off the view.
#include <gtest/gtest.h>

#include "../../KOVA_NET/ReconstructionFixture.h"
#include "GLimitedZone.h"
#include "GReconstruction.h"
#include "GRoadWorkZone.h"
#include "ZoneScene3D.h"

namespace reconstruction_signs_3d_test {

class ReconstructionSigns3D : public nettest::OppositeLinksFixture
{
protected:
    void SetUp() override
    {
        OppositeLinksFixture::SetUp();
        auto* source = new GRoadWorkZone(sourceZoneRecord(80, {0, 1}), false);
        mScene->addCustomerItem(source);
        mScene->addCustomerItem(new GLimitedZone(borrowedLaneRecord()));
        mItem = new GReconstruction(reconstructionRecord(), true);
        mItem->setIdSource([this](const QString&) { return ++mNextId; });
        mScene->addCustomerItem(mItem);
        ASSERT_TRUE(mItem->borrowLanes(true));
        ASSERT_NE(mItem->borrowedRoadWorkZone(), nullptr);
        ASSERT_NE(mItem->remainRoadWorkZone(), nullptr);
    }
    GReconstruction* mItem = nullptr;
    long mNextId = 1000;
};

TEST_F(ReconstructionSigns3D, EitherBorrowingZoneHidesTheWorkZonesSigns)
{
    WorkZoneSign sign;
    sign.zoneId = int(mItem->roadWorkZoneId());
    sign.startTime = 0;
    sign.endTime = 3600;
    ASSERT_EQ(sign.zoneId, 11);
    const struct
    {
        bool first, second, hidden;
    } cases[] = {{true, false, true}, {false, true, true}, {true, true, true}, {false, false, false}};
    for (const auto& c : cases) {
        mItem->borrowedRoadWorkZone()->setBorrowed(c.first);
        mItem->remainRoadWorkZone()->setBorrowed(c.second);
        const QList<int> zones = ZoneSceneBuilder::reconstructionZones(mScene.get());
        EXPECT_EQ(zones, c.hidden ? QList<int>{11} : QList<int>{}) << c.first << " " << c.second;
        EXPECT_EQ(ZoneSceneBuilder::showsSign(sign, 100, zones), !c.hidden) << c.first << " " << c.second;
    }
}

} // namespace reconstruction_signs_3d_test
