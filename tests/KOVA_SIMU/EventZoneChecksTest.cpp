// The manager's zone checks on the sample crossroads, second by second of simulated time
// (accuracy 1, so batch n is n seconds): road-work zones that expire or start later, accident
// zones that leave between their active intervals and come back with the next one switched on,
// limited zones made during a run, and zones of duration 0 that never expire.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsScene>
#include <thread>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "EventZoneChecks.h"
#include "GAccidentZone.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GRoadWorkZone.h"
#include "GraphicsScene.h"
#include "ILink.h"
#include "ISection.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "LimitedZone.h"
#include "RoadWorkZone.h"
#include "RunImage.h"
#include "RunImageItems.h"
#include "RunSceneChanges.h"
#include "SampleNets.h"
#include "SimuNetFixture.h"
#include "ZoneLane.h"

namespace event_zone_checks_test {

class EventZoneChecksTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        mNet = samplenets::buildCrossroads(net());
        ASSERT_TRUE(mNet.ok()) << mNet.error.toStdString();
        mLink = GLink::iToGLink(mNet.entryLinks.first());
        kovatest::runSettings().simuAccuracy = 1;
        kovatest::runSettings().byCpuTime = false;
    }
    void TearDown() override
    {
        kovatest::runClock().setBatchNumber(0);
        SimuNetFixture::TearDown();
    }

    GRoadWorkZone* roadWork(int start, int duration)
    {
        auto* r = new RoadWorkZone();
        r->roadWorkZoneId = ++mId;
        r->roadID = int(mLink->id());
        r->location = 100;
        r->zoneLength = 30;
        r->startTime = start;
        r->duration = duration;
        r->lanes.append(new ZoneLane(int(mId), 0, -1));
        auto* zone = new GRoadWorkZone(r, false);
        gpScene->addCustomerItem(zone);
        return zone;
    }

    // One batch at `seconds` of simulated time.
    void at(int seconds)
    {
        kovatest::runClock().setBatchNumber(seconds);
        EventZoneChecks().runAll();
    }

    bool current(CustomerGraphicsObject* item) const { return gpScene->mlCustomerItem.contains(item); }
    bool waiting(CustomerGraphicsObject* item) const { return gpScene->mlFutureCustomerItem.contains(item); }

    samplenets::SampleNetwork mNet;
    GLink* mLink = nullptr;
    long mId = 300;
};

TEST_F(EventZoneChecksTest, RoadWorkZonesComeAndGoByTheirTimeWindow)
{
    GRoadWorkZone* fromStart = roadWork(0, 60);
    GRoadWorkZone* later = roadWork(120, 60);
    GRoadWorkZone* endless = roadWork(0, 0);
    gpScene->initFutureCustormerItem(); // the run's start: the later zone waits aside
    ASSERT_TRUE(waiting(later));

    struct Step
    {
        int second;
        bool fromStart, later;
    };
    const QList<Step> steps = {{1, true, false},   {60, true, false},  {61, false, false}, {119, false, false},
                               {120, false, true}, {180, false, true}, {181, false, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.second);
        at(step.second);
        EXPECT_EQ(current(fromStart), step.fromStart);
        EXPECT_EQ(current(later), step.later);
        EXPECT_TRUE(current(endless)) << "a duration of 0 never expires";
    }
    // The expired zone from the start is kept for after the run; the later one waits again.
    EXPECT_TRUE(gpScene->mlCustomerItemRemovedInSimu.contains(fromStart));
    EXPECT_TRUE(waiting(later));
}

TEST_F(EventZoneChecksTest, ALaterRoadWorkZoneIsShownFullyOpaqueWhenItsTimeComes)
{
    GRoadWorkZone* later = roadWork(120, 60);
    gpScene->initFutureCustormerItem();
    later->setOpacity(0.5);
    at(120);
    ASSERT_TRUE(current(later));
    EXPECT_TRUE(later->isVisible());
    EXPECT_DOUBLE_EQ(later->opacity(), 1.0);
    EXPECT_TRUE(gpScene->mhCustomerItemOnRoad.contains(mLink, later)) << "vehicles find it on its road";
}

// The checks run on the manager thread while the workers may drive: the zone lists and what the
// vehicle steps read of a zone (shownForRun) change at once, the toolkit scene and the items'
// toolkit visibility only on the GUI thread, once it processes its events.
TEST_F(EventZoneChecksTest, OffTheGuiThreadTheRunSeesAChangeAtOnceAndTheToolkitSceneOnTheGuiThread)
{
    GRoadWorkZone* fromStart = roadWork(0, 60);
    GRoadWorkZone* later = roadWork(120, 60);
    gpScene->initFutureCustormerItem();
    QGraphicsScene* toolkit = gpScene->scene();
    ASSERT_NE(toolkit, nullptr);
    ASSERT_EQ(fromStart->scene(), toolkit);
    ASSERT_EQ(later->scene(), nullptr);
    ASSERT_FALSE(later->shownForRun());

    struct Case
    {
        const char* name;
        int second;
        GRoadWorkZone* zone;
        bool current, shown;           // in the scene's list, as the run reads it
        QGraphicsScene* toolkitBefore; // where it stands until the GUI thread gets to it
        QGraphicsScene* toolkitAfter;
    };
    const Case cases[] = {
        // Expired: taken out and kept, shown, for after the run.
        {"the zone from the start expires", 61, fromStart, false, true, toolkit, nullptr},
        {"the later zone comes in", 120, later, true, true, nullptr, toolkit},
        {"the later zone expires and waits again", 181, later, false, false, toolkit, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::thread manager([this, &c] { at(c.second); });
        manager.join();
        EXPECT_EQ(current(c.zone), c.current);
        EXPECT_EQ(c.zone->shownForRun(), c.shown);
        EXPECT_EQ(c.zone->scene(), c.toolkitBefore);
        QCoreApplication::processEvents();
        EXPECT_EQ(c.zone->scene(), c.toolkitAfter);
        EXPECT_EQ(c.zone->shownForRun(), c.shown);
        EXPECT_EQ(c.zone->isVisible(), c.shown);
    }
    // On the GUI thread a change is the toolkit's at once, and the run's with it.
    later->setVisible(true);
    EXPECT_TRUE(later->shownForRun());
    later->setVisible(false);
    EXPECT_FALSE(later->shownForRun());
}

TEST_F(EventZoneChecksTest, AnAccidentZoneLeavesBetweenItsIntervalsAndReturnsWithTheNextSwitchedOn)
{
    auto* r = new AccidentZone();
    r->accidentZoneId = ++mId;
    r->roadId = mLink->id();
    r->location = 100;
    r->zoneLength = 20;
    r->startTime = 0;
    r->mDuration = 400;
    for (auto window : QList<QPair<int, int>>{{0, 100}, {300, 400}}) {
        auto* interval = new AccidentZoneInterval();
        interval->mStartTime = window.first;
        interval->mEndTime = window.second;
        r->insertInterval(interval, true);
    }
    auto* zone = new GAccidentZone(r);
    gpScene->addCustomerItem(zone);
    gpScene->initFutureCustormerItem();

    QList<int> presentSeconds;
    int leftAt = -1;
    for (int s = 1; s <= 405; ++s) {
        at(s);
        if (current(zone))
            presentSeconds.append(s);
        if (s == 101) {
            leftAt = s;
            EXPECT_TRUE(waiting(zone));
            EXPECT_EQ(r->startTime, 300);
            EXPECT_EQ(r->mDuration, 100);
        }
        if (s == 300) {
            EXPECT_TRUE(r->intervals.at(1)->applied) << "the second interval is switched on";
            EXPECT_EQ(r->startTime, 0);
            EXPECT_EQ(r->mDuration, 400);
        }
    }
    EXPECT_EQ(leftAt, 101);
    ASSERT_FALSE(presentSeconds.isEmpty());
    EXPECT_EQ(presentSeconds.first(), 1);
    EXPECT_FALSE(presentSeconds.contains(101));
    EXPECT_FALSE(presentSeconds.contains(299));
    EXPECT_TRUE(presentSeconds.contains(100));
    EXPECT_TRUE(presentSeconds.contains(300));
    EXPECT_EQ(presentSeconds.last(), 400) << "gone for good after 400 s";
    EXPECT_FALSE(waiting(zone));
}

TEST_F(EventZoneChecksTest, ALimitedZoneMadeDuringTheRunExpiresAfterItsDuration)
{
    auto* r = new LimitedZone();
    r->limitedZoneId = ++mId;
    r->roadId = int(mLink->id());
    r->location = 100;
    r->zoneLength = 20;
    r->duration = 30;
    r->lanes.append(new ZoneLane(int(mId), 0, -1));
    auto* zone = new GLimitedZone(r);
    zone->setSimuStartStamp(50000);
    gpScene->addCustomerItem(zone);
    at(80);
    EXPECT_TRUE(current(zone));
    at(81);
    EXPECT_FALSE(current(zone));
    EXPECT_FALSE(gpScene->mhCustomerItemOnRoad.contains(mLink, zone));
}

// During a run the vehicles read the zones on a road through the run's image. The pass edits the
// scene's lists at once (a later check of the same pass reads them); the image answers what it
// took until the manager's refresh after the pass, which takes the road's zones as the pass left
// them. A zone waiting for its start time stands on its road from the run's start (the vehicles
// ask whether it is shown); one that leaves the scene leaves its road. After the run the scene
// has its zones as before it.
TEST_F(EventZoneChecksTest, TheRunsImageTakesTheZonesAsThePassLeftThemAtTheNextRefresh)
{
    GRoadWorkZone* fromStart = roadWork(0, 60);
    GRoadWorkZone* later = roadWork(120, 60);
    runimage::prepareSceneForRun();
    runimage::build();
    ISection* road = static_cast<ISection*>(mLink);
    auto onRoad = [road](CustomerGraphicsObject* zone) {
        QVector<CustomerGraphicsObject*> asked;
        return runimage::eventObjectsOn(road, asked).contains(zone);
    };
    ASSERT_TRUE(waiting(later));
    ASSERT_TRUE(onRoad(fromStart));
    ASSERT_TRUE(onRoad(later));

    struct Step
    {
        int second;
        bool fromStart, later;             // current items after the pass
        bool fromStartOnRoad, laterOnRoad; // on the road after the pass and the refresh
    };
    const QList<Step> steps = {{1, true, false, true, true},
                               {61, false, false, false, true},    // the first expires: off its road
                               {120, false, true, false, true},    // the later enters: its road unchanged
                               {181, false, false, false, false}}; // and expires
    for (const Step& step : steps) {
        SCOPED_TRACE(step.second);
        const bool fromStartBefore = onRoad(fromStart);
        const bool laterBefore = onRoad(later);
        at(step.second);
        EXPECT_EQ(current(fromStart), step.fromStart);
        EXPECT_EQ(current(later), step.later);
        EXPECT_EQ(onRoad(fromStart), fromStartBefore) << "the image stands until the refresh";
        EXPECT_EQ(onRoad(later), laterBefore);
        EXPECT_EQ(runimage::refresh(), fromStartBefore != step.fromStartOnRoad || laterBefore != step.laterOnRoad);
        EXPECT_EQ(onRoad(fromStart), step.fromStartOnRoad);
        EXPECT_EQ(onRoad(later), step.laterOnRoad);
    }
    runimage::clear();
    runimage::restoreSceneAfterRun();
    EXPECT_TRUE(current(fromStart));
    EXPECT_TRUE(current(later));
    EXPECT_TRUE(gpScene->mlFutureCustomerItem.isEmpty());
}

} // namespace event_zone_checks_test
