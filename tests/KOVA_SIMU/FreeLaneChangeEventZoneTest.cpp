// Free lane changes near events on the sample crossroads (1 m per scene unit): the vehicle's V2X
// record gives a modulus from the zone it heeds (road-work 5, limited zone 8) or from the age of a
// bare warning, and only vehicles whose id mod 100 is a multiple of it keep changing freely.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Caution.h"
#include "DrivingTestAccess.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GRoadWorkZone.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "KovaSimuGlobals.h"
#include "LaneChangeManoeuvre.h"
#include "LimitedZone.h"
#include "RoadWorkZone.h"
#include "RunContext.h"
#include "SampleNets.h"
#include "SimuNetFixture.h"
#include "V2xDynaInfo.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"
#include "ZoneLane.h"

namespace free_lane_change_event_zone {

// NaN marks a missing caution because each ordinary number is a possible distance: positive ahead
// of the zone, zero at its start, negative inside. It equals nothing, itself included, so the
// cases are tested with std::isnan.
const double None = std::numeric_limits<double>::quiet_NaN();
// A distance inside the road-work zone, 5 m before the end of its control length.
const double NearControlEnd = -1e9;

// Sets up one entry link with a road-work zone and a limited zone. The tests don't move vehicles
// towards the zones; they file cautions that carry the wanted distance.
class FreeLaneChangeEventZoneTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        mNet = samplenets::buildCrossroads(net());
        ASSERT_TRUE(mNet.ok()) << mNet.error.toStdString();
        gpScene->buildRelations();
        RunContext::setPluginCallsBySteps(false);
        mEntry = GLink::iToGLink(mNet.entryLinks.first());
        ASSERT_TRUE(mEntry);

        auto* work = new RoadWorkZone();
        work->roadWorkZoneId = 1;
        work->roadID = int(mEntry->id());
        work->location = 20;
        work->zoneLength = 30;
        work->lanes.append(new ZoneLane(1, 0, -1));
        mRoadWork = new GRoadWorkZone(work, false);
        gpScene->addCustomerItem(mRoadWork);
        auto* limited = new LimitedZone();
        limited->limitedZoneId = 2;
        limited->roadId = int(mEntry->id());
        limited->location = 60;
        limited->zoneLength = 20;
        limited->lanes.append(new ZoneLane(2, 0, -1));
        mLimited = new GLimitedZone(limited);
        gpScene->addCustomerItem(mLimited);
    }
    // The order matters: the V2X records go first, since their cautions point at the zones deleted
    // below, and the base fixture goes last because the scene is still needed here.
    void TearDown() override
    {
        for (GVehicle* v : qAsConst(mVehicles)) {
            v->releaseV2xDynaInfo();
            if (v->scene())
                v->scene()->removeItem(v);
            v->clearTrace();
            // The vehicles came from the run's pool, so they go back to it instead of being
            // deleted.
            RunContext::vehicles().pools().vehicles().release(v);
        }
        mVehicles.clear();
        // The casts give both pointers one type, without which the braced list could not be
        // deduced.
        for (CustomerGraphicsObject* zone :
             {static_cast<CustomerGraphicsObject*>(mRoadWork), static_cast<CustomerGraphicsObject*>(mLimited)}) {
            gpScene->takeOutCustomerItem(zone);
            delete zone;
        }
        SimuNetFixture::TearDown();
    }

    // A vehicle with the id driving on the middle lane of the entry link.
    GVehicle* vehicle(long id)
    {
        // The id is set before init, so the vehicle has it from the start; the rule under test
        // depends on it.
        auto* record = new Vehicle(VehicleType());
        record->mId = id;
        GVehicle* v = RunContext::vehicles().pools().vehicles().acquire();
        mVehicles.append(v);
        v->init(mEntry, record);
        v->startDriving();
        // Lane index 1, or 0 where the link has a single lane.
        v->initLane(std::min(1, mEntry->laneCount() - 1), 10, -1);
        return v;
    }

    // Files one caution in the vehicle's V2X record. Most callers pass a vehicle that was given no
    // record, so V2xDynaInfo::file has to provide it. The object in about is kept as a bare
    // pointer and must outlive the caution.
    static void fileCaution(GVehicle* v, void* about, int subKind, double distance, int kind, qint64 simuTime)
    {
        auto* caution = new Caution(simuTime);
        caution->mpEventObj = about;
        caution->mSubKind = subKind;
        caution->mDistance = distance;
        caution->mKind = kind;
        V2xDynaInfo::file(v, caution, V2xDynaInfo::Replace::SameObject);
    }

    samplenets::SampleNetwork mNet;
    GLink* mEntry = nullptr;
    GRoadWorkZone* mRoadWork = nullptr;
    GLimitedZone* mLimited = nullptr;
    QList<GVehicle*> mVehicles;
};

// The ids tell the two moduli apart: 10 is a multiple of 5 but not of 8, 16 of 8 but not of 5.
// With road-work at 100 m and the limited zone at 50 m, id 16 stays free and id 10 is forbidden,
// which shows that 8 was applied. Where no rule fits, only ids ending in 00 stay free, so 300
// passes and 10 does not.
TEST_F(FreeLaneChangeEventZoneTest, TheHeededZoneDecidesWhichVehiclesKeepFreeChanges)
{
    struct Case
    {
        const char* what;
        double roadWorkAt; // distance of the road-work zone's caution (None: no caution)
        bool roadWorkHidden;
        double limitedAt; // distance of the limited zone's caution
        long id;
        bool forbidden;
    };
    const Case cases[] = {
        {"road-work 100 m ahead, id 105 (multiple of 5)", 100, false, None, 105, false},
        {"road-work 100 m ahead, id 7", 100, false, None, 7, true},
        {"road-work just reached, id 10", 0, false, None, 10, false},
        {"road-work 120 m ahead, id 10", 120, false, None, 10, false},
        {"road-work 130 m ahead: no rule, id 10", 130, false, None, 10, true},
        {"road-work 130 m ahead: no rule, id 300 (00 ends)", 130, false, None, 300, false},
        {"inside road-work near its control end, id 10", NearControlEnd, false, None, 10, false},
        {"inside road-work near its control end, id 12", NearControlEnd, false, None, 12, true},
        {"inside road-work 5 m in: no rule, id 10", -5, false, None, 10, true},
        {"limited zone 50 m ahead, id 16 (multiple of 8)", None, false, 50, 16, false},
        {"limited zone 50 m ahead, id 10", None, false, 50, 10, true},
        {"inside the limited zone, id 24", None, false, -10, 24, false},
        {"limited zone 130 m ahead: no rule, id 24", None, false, 130, 24, true},
        {"the nearer zone ahead is heeded: limited, id 16", 100, false, 50, 16, false},
        {"the nearer zone ahead is heeded: limited, id 10", 100, false, 50, 10, true},
        {"a zone ahead before one the vehicle is inside, id 16", NearControlEnd, false, 50, 16, false},
        {"a hidden zone is passed over, id 16", 30, true, 50, 16, false},
        {"a hidden zone is passed over, id 105", 30, true, 50, 105, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for every case, as the zone is shared and would otherwise stay hidden after a case
        // that hid it.
        mRoadWork->setVisible(!c.roadWorkHidden);
        // A new vehicle for each case starts without the cautions of the case before.
        GVehicle* v = vehicle(c.id);
        v->driver()->times().setStepMs(10000);
        if (!std::isnan(c.roadWorkAt)) {
            // The control length is known only from the zone, so the marker is replaced here: a
            // length of 40 would give -35, which is 35 m inside.
            const double d = c.roadWorkAt == NearControlEnd ? -(mRoadWork->getControlLength() - 5) : c.roadWorkAt;
            fileCaution(v, mRoadWork, 2, d, 2, 9000);
        }
        if (!std::isnan(c.limitedAt))
            fileCaution(v, mLimited, 12, c.limitedAt, 2, 9000);
        EXPECT_EQ(DrivingAccess::laneChangeManoeuvre(*v->driver()).forbidChangeLaneFreelyByEventZone(), c.forbidden);
    }
}

// The ages lie on both sides of each limit, and a limit itself belongs to the next step: over
// speed has modulus 5 up to 4999 ms and 4 from 5000 ms. Id 15 shows the switch, since 15 mod 5 is
// 0 but 15 mod 4 is 3.
TEST_F(FreeLaneChangeEventZoneTest, ABareWarningNarrowsFreeChangesByItsAge)
{
    struct Case
    {
        const char* what;
        int kind;
        double age; // ms between the warning and the step
        long id;
        bool forbidden;
    };
    const Case cases[] = {
        {"over speed, 4999 ms: modulus 5, id 15", 1, 4999, 15, false},
        {"over speed, 5000 ms: modulus 4, id 15", 1, 5000, 15, true},
        {"over speed, 9999 ms: modulus 4, id 8", 1, 9999, 8, false},
        {"over speed, 10000 ms: modulus 3, id 9", 1, 10000, 9, false},
        {"over speed, 19999 ms: modulus 3, id 8", 1, 19999, 8, true},
        {"over speed, 20000 ms: no rule, id 9", 1, 20000, 9, true},
        {"over speed, 20000 ms: no rule, id 500", 1, 20000, 500, false},
        {"collision risk, 19999 ms: modulus 5, id 25", 3, 19999, 25, false},
        {"collision risk, 20000 ms: modulus 3, id 25", 3, 20000, 25, true},
        {"collision risk, 39999 ms: modulus 3, id 27", 3, 39999, 27, false},
        {"collision risk, 40000 ms: modulus 2, id 22", 3, 40000, 22, false},
        {"collision risk, 59999 ms: modulus 2, id 27", 3, 59999, 27, true},
        {"collision risk, 60000 ms: no rule, id 22", 3, 60000, 22, true},
        {"no warning kind: no rule, id 15", 0, 0, 15, true},
        {"no warning kind: no rule, id 100", 0, 0, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GVehicle* v = vehicle(c.id);
        // Late enough that the oldest warning, 60000 ms, still has a positive time of 40000.
        v->driver()->times().setStepMs(100000);
        // Only the address counts, as an object that is neither of the zones.
        int key = 0; // what the warning is about: not a zone
        fileCaution(v, &key, 1, 50, c.kind, qint64(100000 - c.age));
        EXPECT_EQ(DrivingAccess::laneChangeManoeuvre(*v->driver()).forbidChangeLaneFreelyByEventZone(), c.forbidden);
        // The caution points at the local key, so the record goes before key leaves scope.
        // TearDown releases it once more, so a second release must do no harm.
        v->releaseV2xDynaInfo();
    }
}

// Id 7 is a multiple of neither 5 nor 8 and does not end in 00, so it would be forbidden even
// where no rule fits. The first two results can therefore come only from the lack of cautions, and
// the last check shows that the same vehicle is forbidden once it has one.
TEST_F(FreeLaneChangeEventZoneTest, WithoutCautionsNothingForbidsAFreeChange)
{
    GVehicle* v = vehicle(7);
    EXPECT_FALSE(DrivingAccess::laneChangeManoeuvre(*v->driver()).forbidChangeLaneFreelyByEventZone())
        << "no V2X record";
    v->setV2xDynaInfo(new V2xDynaInfo);
    EXPECT_FALSE(DrivingAccess::laneChangeManoeuvre(*v->driver()).forbidChangeLaneFreelyByEventZone())
        << "an empty V2X record";
    fileCaution(v, mRoadWork, 2, 100, 2, 0);
    EXPECT_TRUE(DrivingAccess::laneChangeManoeuvre(*v->driver()).forbidChangeLaneFreelyByEventZone())
        << "the same vehicle near road-work";
}

} // namespace free_lane_change_event_zone
