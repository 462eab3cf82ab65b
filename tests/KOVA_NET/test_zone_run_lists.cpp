// Zones around a run and around link edits: at the start of a run the zones that begin later
// wait aside; after the run the road-work zones the run created and that began later go; a
// limited zone follows its link when the link is re-fitted.
#include <gtest/gtest.h>

#include "AccidentZone.h"
#include "GAccidentZone.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GRoadWorkZone.h"
#include "GVertex.h"
#include "LimitedZone.h"
#include "Link.h"
#include "NetItemFixture.h"
#include "RoadWorkZone.h"
#include "Vertex.h"
#include "ZoneLane.h"

namespace zone_run_lists_test {

class ZoneRunLists : public nettest::NetItemFixture
{
protected:
    void SetUp() override
    {
        NetItemFixture::SetUp();
        mLink = addLink(1, {{0, 0, 0}, {200, 0, 0}}, {3.5, 3.5});
    }
    GRoadWorkZone* addRoadWork(long id, int startTime)
    {
        auto* r = new RoadWorkZone();
        r->roadWorkZoneId = id;
        r->roadID = 1;
        r->location = 50;
        r->zoneLength = 30;
        r->startTime = startTime;
        r->lanes.append(new ZoneLane(int(id), 0, -1));
        auto* zone = new GRoadWorkZone(r, false);
        mScene->addCustomerItem(zone);
        return zone;
    }
    GAccidentZone* addAccident(long id, int startTime)
    {
        auto* r = new AccidentZone();
        r->accidentZoneId = id;
        r->roadId = 1;
        r->location = 100;
        r->zoneLength = 20;
        r->startTime = startTime;
        r->lanes.append(new ZoneLane(int(id), 1, -1));
        auto* zone = new GAccidentZone(r);
        mScene->addCustomerItem(zone);
        return zone;
    }

    GLink* mLink = nullptr;
};

TEST_F(ZoneRunLists, ZonesStartingLaterWaitAsideDuringTheRun)
{
    GRoadWorkZone* now = addRoadWork(1, 0);
    GRoadWorkZone* later = addRoadWork(2, 30);
    GAccidentZone* accidentNow = addAccident(3, 0);
    GAccidentZone* accidentLater = addAccident(4, 60);
    mScene->initFutureCustormerItem();
    EXPECT_EQ(mScene->mlCustomerItem, (QList<CustomerGraphicsObject*>{now, accidentNow}));
    EXPECT_EQ(mScene->mlFutureCustomerItem, (QList<CustomerGraphicsObject*>{later, accidentLater}));
    // Waiting is not a removal: nothing for undo, nothing in the removed list.
    EXPECT_TRUE(mScene->mlRemovedCustomerItem.isEmpty());
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    EXPECT_EQ(later->scene(), nullptr);
    // The look-up still finds the waiting zone.
    EXPECT_EQ(mScene->findGRoadWorkZoneById(2), later);
}

TEST_F(ZoneRunLists, AfterTheRunZonesCreatedInItThatBeganLaterGo)
{
    GRoadWorkZone* loaded = addRoadWork(1, 30);       // from the file
    GRoadWorkZone* createdNow = addRoadWork(2, 0);    // made during the run, at once
    GRoadWorkZone* createdLater = addRoadWork(3, 20); // made during the run, for later
    createdNow->mbCreatedDuringRun = true;
    createdLater->mbCreatedDuringRun = true;
    mScene->addCustomerItemRemoveInSimu(loaded);
    mScene->releaseItemInSimu();
    EXPECT_TRUE(mScene->mlCustomerItemRemovedInSimu.isEmpty());
    EXPECT_TRUE(mScene->mlCustomerItem.contains(loaded));
    EXPECT_TRUE(mScene->mlCustomerItem.contains(createdNow));
    EXPECT_FALSE(mScene->mlCustomerItem.contains(createdLater));
    EXPECT_TRUE(mScene->mlRemovedCustomerItem.contains(createdLater));
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
}

TEST_F(ZoneRunLists, LimitedZoneFollowsItsLink)
{
    auto* record = new LimitedZone();
    record->limitedZoneId = 5;
    record->roadId = 1;
    record->location = 40;
    record->zoneLength = 20;
    record->lanes.append(new ZoneLane(5, 0, -1));
    auto* zone = new GLimitedZone(record);
    mScene->addCustomerItem(zone);
    ASSERT_NE(zone->startVertex(), nullptr);
    // The link turns about its start to run along +y: the handles go to 40 and 60 along it.
    Vertex* end = mLink->mpLink->mlVertex.last();
    end->x = 0;
    end->y = 200;
    mLink->buildSelf();
    mLink->adjust();
    for (auto [handle, along] : {std::pair{zone->startVertex(), 40.0}, std::pair{zone->endVertex(), 60.0}}) {
        EXPECT_NEAR(handle->vertex()->y, along, 1e-6);
        EXPECT_LT(std::abs(handle->vertex()->x), 7.0); // within the link's two lanes
    }
    EXPECT_NEAR(zone->record()->location, 40, 1e-6);
    const QRectF outline = zone->boundingPolygon().boundingRect();
    EXPECT_NEAR(outline.top(), 40, 1e-6);
    EXPECT_NEAR(outline.bottom(), 60, 1e-6);
}

} // namespace zone_run_lists_test
