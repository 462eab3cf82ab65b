// Zones, reconstructions, reduced-speed areas, signal control and detectors through the network
// interface, reached only through its operations: creation, find, update and removal with the
// refusal lines a script's user sees, what keeps working and what is refused during a run, and the
// passageway lengths of the road-design formula.
#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <functional>
#include <sstream>

#include "GRoadWorkZone.h"
#include "IAccidentZone.h"
#include "IAccidentZoneInterval.h"
#include "ILimitedZone.h"
#include "IReconstruction.h"
#include "IReduceSpeedArea.h"
#include "IRoadWorkZone.h"
#include "ISignalController.h"
#include "ISignalLamp.h"
#include "ISignalPhase.h"
#include "ISignalPlan.h"
#include "IVehicleDrivInfoCollector.h"
#include "IVehicleQueueCounter.h"
#include "IVehicleTravelDetector.h"
#include "KovaDialogService.h"
#include "NetInterfaceBaseImpl.h"
#include "NetItemFixture.h"
#include "NetUnits.h"
#include "RoadWorkZone.h"
#include "SignalPhase.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsTrafficLightItem.h"

namespace netif_zones_test {

// The real interface, with ids from the test host's counters (no network database here).
class HostIdNet : public NetInterfaceBaseImpl
{
public:
    // Tests that set mbFailIds on the host's network depend on this override: the interface has to
    // ask for its ids there, or the failure would never reach the creation under test.
    long getIDByItemName(QString name) override { return kovatest::testHost().net().getIDByItemName(name); }
};

// Stands in for the dialog service so that a refusal which would open a box leaves a record
// instead. Each request is stored and answered at once with a default-built answer, so a test
// never waits for a user.
class CollectingDialogs : public KovaDialogService
{
public:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        mlRequests.append(request);
        return {};
    }
    // Requests in the order they came. The list only grows within a test, so a test checks the
    // size first and then reads the newest entry by index; googletest builds a new fixture for
    // each test, which starts with an empty list.
    QList<KovaDialogRequest> mlRequests;
};

// Gives each test a small road network, the real interface on it, and a logger and dialog service
// it can read back. The logger and the dialog service are process-wide, so what SetUp replaces
// TearDown has to put back.
class NetInterfaceZonesTest : public nettest::NetItemFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes before anything that uses the host or adds links. TearDown runs
        // the other way round, so the base clears its items after the dialog service and the
        // logger are the earlier ones again.
        NetItemFixture::SetUp();
        mHost.host().setNetInterface(&mNet);
        mPreviousLogger = spdlog::default_logger();
        // The sink keeps a reference to mLog, not a copy. The logger must therefore stop being the
        // default one before the fixture and its stream are destroyed, which the restore in
        // TearDown sees to.
        auto logger = std::make_shared<spdlog::logger>("netif", std::make_shared<spdlog::sinks::ostream_sink_mt>(mLog));
        spdlog::set_default_logger(logger);
        // setInstance hands back the service that was in place, and that pointer is the only way
        // TearDown has to restore it.
        mPreviousDialogs = KovaDialogService::setInstance(&mDialogs);
        // Link 1 runs +x with three lanes; link 2 runs back (-x) beside it, 9 px off its centre.
        mLink = addLink(1, {{0, 0, 0}, {500, 0, 0}}, {3.5, 3.5});
        mOpposite = addLink(2, {{500, -9, 0}, {0, -9, 0}}, {3.5, 3.5});
        // Link 3 is 300 px long with three lanes and link 4 is 280 px long with two. The range
        // checks further down rest on these numbers: a distance of 290 fits link 3 but not link 4,
        // and a lane index of 2 exists on link 3 only.
        mThree = addLink(3, {{0, 100, 0}, {300, 100, 0}}, {3.5, 3.5, 3.5});
        mFour = addLink(4, {{320, 100, 0}, {600, 100, 0}}, {3.5, 3.5});
        // The pairs are lane indices counted from 0: 0 to 0 and 1 to 1. Lane 2 of link 3 leads
        // nowhere and there is no crossing pair such as 0 to 1, which the refusal tests make use
        // of.
        mConnector = addConnector(5, mThree, mFour, {{0, 0}, {1, 1}});
    }
    void TearDown() override
    {
        KovaDialogService::setInstance(mPreviousDialogs);
        spdlog::set_default_logger(mPreviousLogger);
        NetItemFixture::TearDown();
    }

    // Every log line written since the last call.
    QString takeLog()
    {
        const QString text = QString::fromStdString(mLog.str());
        // Reading also empties the stream, so a line from an earlier step cannot satisfy a later
        // check. A test that looks for several texts from the same step must keep the returned
        // string, since a second call would find nothing.
        mLog.str(std::string());
        return text;
    }

    // A zone that can be created as it stands, for tests to spoil in one point at a time. Lane
    // numbers count from 0 at the right-hand lane; the to-lane list is left as it is by default,
    // and connector cases fill it themselves.
    Online::DynaAccidentZoneParam accident(long roadId, QList<int> from)
    {
        Online::DynaAccidentZoneParam p;
        // An id of 0 leaves the choice to the id allocator, which is why a failing allocator can
        // stop the creation. An update needs the zone's own id here instead.
        p.id = 0;
        p.roadId = roadId;
        p.location = 50;
        p.length = 30;
        p.duration = 600;
        p.rescueTime = 60;
        p.mlFromLaneNumber = from;
        return p;
    }

    // Like accident(), a valid starting point. It does not set the id, so an update has to fill it
    // in and the failed-id test sets it to 0 itself.
    Online::DynaRoadWorkZoneParam roadWork(long roadId, QList<int> from)
    {
        Online::DynaRoadWorkZoneParam p;
        p.roadId = roadId;
        p.location = 200;
        p.length = 100;
        p.limitSpeed = 40;
        // With the caution, transition, buffer and termination lengths all 0, the zone is the 100
        // long work area alone. A test that is about one of these parts sets that length
        // afterwards.
        p.upCautionLength = p.upTransitionLength = p.upBufferLength = 0;
        p.downTransitionLength = p.downTerminationLength = 0;
        p.mlFromLaneNumber = from;
        return p;
    }

    HostIdNet mNet;
    std::ostringstream mLog;
    std::shared_ptr<spdlog::logger> mPreviousLogger;
    CollectingDialogs mDialogs;
    KovaDialogService* mPreviousDialogs = nullptr;
    GLink* mLink = nullptr;
    GLink* mOpposite = nullptr;
    GLink* mThree = nullptr;
    GLink* mFour = nullptr;
    GConnector* mConnector = nullptr;
};

// ---------------------------------------------------------------- accident zones

TEST_F(NetInterfaceZonesTest, AccidentZoneIsMadeFoundChangedAndRemoved)
{
    // The lanes are given out of order on purpose: on a link the list 2, 0, 1 is accepted as the
    // unbroken run 0 to 2.
    IAccidentZone* zone = mNet.createAccidentZone(accident(3, {2, 0, 1}));
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(mNet.findAccidentZone(zone->id()), zone);
    EXPECT_EQ(mNet.accidentZones(), QList<IAccidentZone*>{zone});
    // The record's defaults hold when the parameter gives nothing usable: 20 km/h, 50 m.
    EXPECT_NEAR(zone->controlLength(Default), 50.0, 1e-6);

    // An update finds its zone by the id in the parameter. The pointer held by the caller stays
    // valid through it, so the new name and length are read through the zone made above.
    Online::DynaAccidentZoneParam change = accident(3, {0});
    change.id = zone->id();
    change.name = QStringLiteral("renamed");
    change.length = 40;
    EXPECT_TRUE(mNet.updateAccidentZone(change));
    EXPECT_EQ(zone->name(), QStringLiteral("renamed"));
    EXPECT_NEAR(zone->zoneLength(Default), 40.0, 1e-4);

    // The removal returns nothing, so it is judged by the find that follows. That find takes the
    // id from the change record and does not touch the removed zone.
    mNet.removeAccidentZone(zone);
    EXPECT_EQ(mNet.findAccidentZone(change.id), nullptr);
    mNet.removeAccidentZone(nullptr); // ignored
}

TEST_F(NetInterfaceZonesTest, AccidentZoneSpeedAndControlLengthAreConvertedFromKmhAndMetres)
{
    // At 0.5 m to the pixel, 36 km/h is 10 m/s, or 20 px/s, which the default unit shows as 20 *
    // 3.6 = 72. A scale of 1 would give 36 in both units and hide a missing conversion.
    gNet.config()->scale = 0.5;
    Online::DynaAccidentZoneParam p = accident(3, {0});
    p.limitSpeed = 36;    // km/h
    p.controlLength = 30; // m
    IAccidentZone* zone = mNet.createAccidentZone(p);
    ASSERT_NE(zone, nullptr);
    EXPECT_NEAR(zone->limitedSpeed(Default), 36 / 3.6 / 0.5 * 3.6, 1e-6) << "20 px/s shown in km/h of the pixel scale";
    EXPECT_NEAR(zone->controlLength(Metric), 30.0, 1e-6);
}

// One refused creation: the lanes on the incoming side, the lanes on the outgoing side, the road,
// and the log text expected. Road 3 is a link and road 5 the connector; on the link the to list
// stays empty.
struct AccidentRefusal
{
    QList<int> from;
    QList<int> to;
    long roadId;
    const char* line;
};

TEST_F(NetInterfaceZonesTest, AccidentZoneRefusalsWriteTheirLines)
{
    // Each row breaks one rule: no lanes, lists of different length, a gap between 0 and 2, a run
    // 1 to 3 on a link whose lanes are 0 to 2, and to-lanes 0 to 2 where link 4 behind the
    // connector has only lanes 0 and 1.
    const AccidentRefusal cases[] = {
        {{}, {}, 3, "createAccidentZone: failed, from lane is empty"},
        {{0, 1}, {0}, 5, "createAccidentZone: failed, to_lane num: 1 is different from from_lane num: 2"},
        {{0, 2}, {}, 3, "createAccidentZone: failed, number is not sequential"},
        {{1, 2, 3},
         {},
         3,
         "createAccidentZone: failed, illegal number, rightLaneNumber: 1, leftLaneNumber: 3 (lane cnt of the link: "
         "3)"},
        {{0, 1, 2},
         {0, 1, 2},
         5,
         "createAccidentZone: failed, in ToLaneNumbers of connector 5, leftLaneNumber(2) or rightLaneNumber(0) is "
         "illegal"},
    };
    for (const AccidentRefusal& c : cases) {
        Online::DynaAccidentZoneParam p = accident(c.roadId, c.from);
        p.mlToLaneNumber = c.to;
        EXPECT_EQ(mNet.createAccidentZone(p), nullptr) << c.line;
        // The log is emptied on each pass, so each row has to produce its own line. The row's text
        // is printed on failure to tell which rule let the zone through.
        EXPECT_TRUE(takeLog().contains(QString::fromUtf8(c.line))) << c.line;
    }
    EXPECT_TRUE(mNet.accidentZones().isEmpty());
    // accident() leaves the id at 0, which no zone carries, so this update has nothing to change
    // and must say so.
    EXPECT_FALSE(mNet.updateAccidentZone(accident(3, {0})));
    EXPECT_TRUE(takeLog().contains(QStringLiteral("The accidentZone does not exist")));
}

TEST_F(NetInterfaceZonesTest, ZonesAreNotMadeWithAnIdTheAllocatorCouldNotGive)
{
    // The host's counters now fail, and the road-work line below shows the id they give as -1.
    // Each of the three creations has to stop there, without putting a zone numbered -1 into a
    // list.
    mHost.host().net().mbFailIds = true;
    EXPECT_EQ(mNet.createAccidentZone(accident(3, {0})), nullptr);
    Online::DynaLimitedZoneParam limited;
    limited.id = 0;
    limited.roadId = 3;
    limited.mlFromLaneNumber = {0};
    EXPECT_EQ(mNet.createLimitedZone(limited), nullptr);
    Online::DynaRoadWorkZoneParam work = roadWork(3, {0});
    work.id = 0;
    EXPECT_EQ(mNet.createRoadWorkZone(work), nullptr);
    // The log is taken once for all three creations and kept, because both texts below are looked
    // for in it.
    const QString log = takeLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Error obtaining limitedZone ID.")));
    EXPECT_TRUE(log.contains(QStringLiteral("createRoadWorkZone: failed, ID got is -1")));
    EXPECT_TRUE(mNet.accidentZones().isEmpty());
    EXPECT_TRUE(mNet.limitedZones().isEmpty());
    EXPECT_TRUE(mNet.roadWorkZones().isEmpty());
}

TEST_F(NetInterfaceZonesTest, ZonesAreMadeAndRemovedDuringARun)
{
    mHost.host().setRunning(true);
    // The simulation time is set in milliseconds while a zone's start is kept in whole seconds:
    // 125400 ms becomes second 125, the fraction being dropped.
    mHost.host().setSimuTime(125400);
    IAccidentZone* accidentZone = mNet.createAccidentZone(accident(3, {0}));
    ASSERT_NE(accidentZone, nullptr);
    EXPECT_EQ(accidentZone->accidentZoneIntervals().value(0)->startTime(), 125);

    Online::DynaLimitedZoneParam limited;
    limited.id = 0;
    limited.roadId = 3;
    // Descending order is accepted here because road 3 is a link; the same order on a connector is
    // refused, as the limited-zone test shows.
    limited.mlFromLaneNumber = {1, 0};
    ILimitedZone* limitedZone = mNet.createLimitedZone(limited);
    ASSERT_NE(limitedZone, nullptr);

    IRoadWorkZone* work = mNet.createRoadWorkZone(roadWork(3, {0}));
    ASSERT_NE(work, nullptr);
    Online::DynaRoadWorkZoneParam change = roadWork(3, {0});
    change.id = work->id();
    // Road-work zones can be created and removed while the simulation runs, but not updated. The
    // refusal comes from the run alone, since the parameter is otherwise the one the zone was made
    // with.
    EXPECT_FALSE(mNet.updateRoadWorkZone(change));
    EXPECT_TRUE(takeLog().contains(QStringLiteral("updateRoadWorkZone: failed, 仿真已启动，不可更新")));

    mNet.removeAccidentZone(accidentZone);
    mNet.removeLimitedZone(limitedZone);
    mNet.removeRoadWorkZone(work);
    EXPECT_TRUE(mNet.accidentZones().isEmpty());
    EXPECT_TRUE(mNet.limitedZones().isEmpty());
    EXPECT_TRUE(mNet.roadWorkZones().isEmpty());
}

// ---------------------------------------------------------------- limited and road-work zones

TEST_F(NetInterfaceZonesTest, LimitedZoneTakesKmhAndKeepsItsLanesOnUpdate)
{
    gNet.config()->scale = 0.5;
    Online::DynaLimitedZoneParam p;
    p.id = 0;
    p.roadId = 5;
    p.limitSpeed = 36;
    p.mlFromLaneNumber = {1, 0};
    p.mlToLaneNumber = {1, 0};
    // On a connector the position in the from list belongs with the same position in the to list,
    // and the call refuses a descending order. The same lanes in ascending order are accepted just
    // below.
    EXPECT_EQ(mNet.createLimitedZone(p, Pixel), nullptr) << "connector lists are not sorted";
    p.mlFromLaneNumber = {0, 1};
    p.mlToLaneNumber = {0, 1};
    ILimitedZone* zone = mNet.createLimitedZone(p, Pixel);
    ASSERT_NE(zone, nullptr);
    // The zone was created with the pixel unit, yet the speed comes back as 36 in metric: the unit
    // argument does not change how the speed is read, which stays km/h.
    EXPECT_NEAR(zone->limitSpeed(Metric), 36.0, 1e-6);
    p.id = zone->id();
    p.name = QStringLiteral("closed");
    p.mlFromLaneNumber = {0};
    // The from list now holds one lane and the to list still two, and the update is taken all the
    // same. Only the name is seen to change.
    EXPECT_TRUE(mNet.updateLimitedZone(p));
    EXPECT_EQ(zone->name(), QStringLiteral("closed"));
    EXPECT_NEAR(zone->limitSpeed(Metric), 36.0, 1e-6) << "the speed stays";
    p.id = 999;
    EXPECT_FALSE(mNet.updateLimitedZone(p));
}

TEST_F(NetInterfaceZonesTest, RoadWorkZoneRefusalsWriteTheirLines)
{
    Online::DynaRoadWorkZoneParam shortSigns = roadWork(3, {0});
    // There are seven kinds of sign, numbered 0 to 6, and the list holds one picture index for
    // each. Six entries leave one kind without an index, so the whole list is refused.
    shortSigns.lLogoIndex = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(mNet.createRoadWorkZone(shortSigns), nullptr);
    EXPECT_TRUE(
        takeLog().contains(QStringLiteral("createRoadWorkZone: failed, size of LogoIndex(6) is not equal to 7")));

    Online::DynaRoadWorkZoneParam mixed = roadWork(3, {0});
    // Here a length of -1 stands beside a real length of 30, and the creation turns the mixture
    // down.
    mixed.upCautionLength = -1;
    mixed.upBufferLength = 30;
    EXPECT_EQ(mNet.createRoadWorkZone(mixed), nullptr);
    EXPECT_TRUE(takeLog().contains(QStringLiteral("createRoadWorkZone: failed, length is illegal")));

    EXPECT_EQ(mNet.createRoadWorkZone(roadWork(77, {0})), nullptr);
    EXPECT_TRUE(takeLog().contains(QStringLiteral("createRoadWorkZone: failed, link 77 doesn't exist")));

    Online::DynaRoadWorkZoneParam tooFar = roadWork(3, {0});
    const int pictures = int(GRoadWorkZone::mmLogoName.value(2).size());
    // Picture indices count from 0, so an index equal to the number of pictures is the first one
    // past the end. The list keeps its seven entries, which lets the call get as far as checking
    // the index.
    tooFar.lLogoIndex[2] = pictures;
    EXPECT_EQ(mNet.createRoadWorkZone(tooFar), nullptr);
    // Both %1 marks are filled by the single arg() call, because QString replaces every occurrence
    // of the lowest numbered mark. The index and the size are the same number here.
    EXPECT_TRUE(takeLog().contains(
        QStringLiteral("createRoadWorkZone: failed, LogoIndex[2]=%1, LogoName size is %1").arg(pictures)));
    EXPECT_TRUE(mNet.roadWorkZones().isEmpty());
}

TEST_F(NetInterfaceZonesTest, RoadWorkZoneIsMadeFoundAndUpdated)
{
    IRoadWorkZone* zone = mNet.createRoadWorkZone(roadWork(3, {1, 0}));
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(mNet.findRoadWorkZone(zone->id()), zone);
    EXPECT_EQ(zone->sectionId(), 3);
    // The update moves the zone from lanes 0 and 1 to lane 2, which is accepted because a single
    // lane has no gap. The list 0 and 2 tried afterwards skips lane 1 and is refused.
    Online::DynaRoadWorkZoneParam change = roadWork(3, {2});
    change.id = zone->id();
    change.name = QStringLiteral("works");
    EXPECT_TRUE(mNet.updateRoadWorkZone(change));
    EXPECT_EQ(zone->name(), QStringLiteral("works"));
    change.mlFromLaneNumber = {0, 2};
    EXPECT_FALSE(mNet.updateRoadWorkZone(change));
    EXPECT_TRUE(takeLog().contains(QStringLiteral("updateRoadWorkZone: failed, 序号不连续")));
    change.id = 4242;
    EXPECT_FALSE(mNet.updateRoadWorkZone(change));
}

// The start a zone is made with, and how it is drawn: during a run it starts at the run's second
// and counts as made in the run; outside a run it keeps the start given and a later start is
// drawn at half opacity.
TEST_F(NetInterfaceZonesTest, RoadWorkZoneStartAndOpacityFollowTheRunItIsMadeIn)
{
    // The time is in ms and the starts in seconds. At 61500 ms in a run, the given start of 300 is
    // replaced by 61. In the paused case the run flag is off, so 300 is kept, but the time above 0
    // still counts as a run: the zone is marked as made in it and drawn fully opaque.
    const struct
    {
        const char* name;
        bool running;
        long simuTimeMs;
        long startTime;
        int storedStart;
        bool madeInRun;
        double opacity;
    } cases[] = {
        {"no run, later start", false, 0, 300, 300, false, 0.5},
        {"no run, starts at once", false, 0, 0, 0, false, 1.0},
        {"during a run at 61.5 s", true, 61500, 300, 61, true, 1.0},
        {"a run paused at 5 s", false, 5000, 300, 300, true, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mHost.host().setRunning(c.running);
        mHost.host().setSimuTime(c.simuTimeMs);
        Online::DynaRoadWorkZoneParam p = roadWork(3, {0});
        p.startTime = c.startTime;
        // The interface pointer is turned into the scene item, because the record, the run mark
        // and the opacity are read from the item.
        GRoadWorkZone* zone = GRoadWorkZone::iToGRoadWorkZone(mNet.createRoadWorkZone(p));
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->record()->startTime, c.storedStart);
        EXPECT_EQ(zone->mbCreatedDuringRun, c.madeInRun);
        EXPECT_DOUBLE_EQ(zone->opacity(), c.opacity);
        // The zone is removed after its checks so that the next case places its own on an empty
        // lane, with the run flag already cleared.
        mHost.host().setRunning(false);
        mNet.removeRoadWorkZone(zone);
    }
    // A time above 0 counts as a run even with the run flag off, as the paused case shows, so the
    // host is set back to 0.
    mHost.host().setSimuTime(0);
}

// An update sets each sign switch by its length being other than 0 (a -1 sets it, where a make
// would not) and takes every sign index that names a picture, passing over one that does not.
TEST_F(NetInterfaceZonesTest, RoadWorkZoneUpdateSetsSwitchesByLengthAndTakesTheSignsThatExist)
{
    Online::DynaRoadWorkZoneParam p = roadWork(3, {0});
    p.upCautionLength = 40;
    GRoadWorkZone* zone = GRoadWorkZone::iToGRoadWorkZone(mNet.createRoadWorkZone(p));
    ASSERT_NE(zone, nullptr);
    // The update changes this record in place, so the pointer taken before it shows the new values
    // afterwards. The sign name below is copied instead, because it has to keep the old value for
    // comparison.
    const RoadWorkZone* record = zone->record();
    const QString firstSpeedSign = record->limitedSpeedName;

    Online::DynaRoadWorkZoneParam change = p;
    change.id = zone->id();
    // The two lengths test both sides of the rule: the caution length goes from 40 to -1 and its
    // sign stays on, while the buffer length is 0 and its sign is off.
    change.upCautionLength = -1;
    change.upBufferLength = 0;
    QList<int> signs;
    for (int kind = 0; kind < 7; ++kind)
        signs.append(int(GRoadWorkZone::mmLogoName.value(kind).size()) - 1);
    // Every other kind asks for its last picture, size - 1. Kind 2 asks for one past that, and the
    // update must still succeed and take the remaining six.
    signs[2] = int(GRoadWorkZone::mmLogoName.value(2).size()); // names no picture
    change.lLogoIndex = signs;
    ASSERT_TRUE(mNet.updateRoadWorkZone(change));

    EXPECT_TRUE(record->dispUpCautionLogo) << "a length of -1 is not 0";
    EXPECT_FALSE(record->dispBufferLogo);
    EXPECT_EQ(record->limitedSpeedName, firstSpeedSign) << "the index past the pictures is passed over";
    // The position in this array is the sign kind, in the order of the index list. Kind 2 is a
    // null pointer because its name must not change and has been checked on its own above.
    const QString* names[] = {&record->roadWorkZoneStartName, &record->confluenceName, nullptr, &record->driveName,
                              &record->fenceName, &record->roadWorkZoneEndName, &record->removeLimitedSpeedName};
    for (int kind = 0; kind < 7; ++kind)
        if (names[kind])
            EXPECT_EQ(*names[kind], GRoadWorkZone::mmLogoName.value(kind).last()) << "sign kind " << kind;
}

// ---------------------------------------------------------------- reconstructions

Online::DynaReconstructionParam detailedDesign()
{
    // The values follow the road-design formula: with V = 40 and phih = 0.15 the radius is 40^2 /
    // (127 * 0.15) = 83.99 m. Da = 1.75 is exactly half of the borrowed lane width Dn = 3.5, so
    // the lateral term starts out as 0.
    Online::DynaReconstructionParam p;
    p.V = 40;
    p.phih = 0.15;
    p.ih = 0;
    p.R = 100;
    p.Da = 1.75;
    p.Dn = 3.5;
    p.Dc = 2;
    p.borrowedNum = 1;
    return p;
}

TEST_F(NetInterfaceZonesTest, PassagewayLengthFollowsTheRoadDesignFormula)
{
    EXPECT_NEAR(mNet.reCalcPassagewayLength(detailedDesign()), 46.58, 0.01);
    Online::DynaReconstructionParam flat = detailedDesign();
    // With phih at 0 the quotient 40^2 / (127 * phih) has no value. The call answers a plain 0 and
    // the caller never sees an infinite length.
    flat.phih = 0;
    EXPECT_EQ(mNet.reCalcPassagewayLength(flat), 0.0);
    // A lateral offset beyond half the borrowed width leaves the square root without a number.
    Online::DynaReconstructionParam offset = detailedDesign();
    // h becomes 1.75 - 5 = -3.25, and (2 * 100 + 3.25) * -3.25 is about -660.6, which has no real
    // square root. The result is given as 0, not as NaN.
    offset.Da = 5;
    EXPECT_EQ(mNet.reCalcPassagewayLength(offset), 0.0);
    // With R = 100 and Da = 1.0: h = 1.75 - 1.0 = 0.75 and the recalculation subtracts
    // sqrt((2 * 100 - 0.75) * 0.75) = 12.22 from 46.58, giving 34.36 (a creation's term,
    // sqrt((200 - 1.75 - 1.0) * 0.75) = 12.16, would give 34.42).
    Online::DynaReconstructionParam narrow = detailedDesign();
    narrow.Da = 1.0;
    // The tolerance of 0.01 matters: the two variants of the term lie only 0.06 m apart (34.36 and
    // 34.42), so a wider one would accept either.
    EXPECT_NEAR(mNet.reCalcPassagewayLength(narrow), 34.36, 0.01);
}

// One way of asking for a passageway. With detailed false the parameters keep their defaults and
// lateralOffset is not read; with it true the offset replaces the Da of the detailed design.
struct PassagewayCase
{
    bool detailed;
    double lateralOffset; // Da of the detailed parameters, m
    double expected;      // m
};

TEST_F(NetInterfaceZonesTest, ReconstructionPassagewayLengths)
{
    // Detailed: R' = 40^2 / (127 * 0.15) = 83.99 m gives 42.63 m with Da = 1.75 (h = 0, no
    // square-root term); with Da = 1.0, h = 0.75 and a creation subtracts
    // sqrt((2 * 83.99 - 1.75 - 1.0) * 0.75) = 11.13: 31.50 m (the recalculation's term,
    // sqrt((2 * 83.99 - 0.75) * 0.75) = 11.20, would give 31.43).
    for (const PassagewayCase c :
         {PassagewayCase{false, 0, 57.77}, PassagewayCase{true, 1.75, 42.63}, PassagewayCase{true, 1.0, 31.50}}) {
        // The work zone is on lane 1, the innermost of link 1's two lanes. A reconstruction needs
        // that lane closed, because its traffic is led over to link 2 beside it.
        IRoadWorkZone* zone = mNet.createRoadWorkZone(roadWork(1, {1}));
        ASSERT_NE(zone, nullptr);
        Online::DynaReconstructionParam p = c.detailed ? detailedDesign() : Online::DynaReconstructionParam();
        if (c.detailed)
            p.Da = c.lateralOffset;
        p.roadWorkZoneId = zone->id();
        p.beBorrowedLinkId = 2;
        p.passagewayLimitedSpeed = 15;
        p.borrowedNum = 1;
        IReconstruction* reconstruction = mNet.createReconstruction(p);
        ASSERT_NE(reconstruction, nullptr) << takeLog().toStdString();
        // The 0.01 m tolerance tells the creation's 31.50 from the 31.43 that the recalculation's
        // term would give.
        EXPECT_NEAR(reconstruction->passagewayLength(Default), c.expected, 0.01);
        EXPECT_EQ(mNet.findReconstruction(reconstruction->id()), reconstruction);
        // Creating the reconstruction also brought a limited zone into being, although none was
        // asked for. It belongs to the reconstruction and is gone again after the removal below.
        EXPECT_EQ(mNet.limitedZones().size(), 1);

        mHost.host().setRunning(true);
        // The removal returns nothing, so the log line is the sign that it was refused. The same
        // pointer is used again afterwards and must still be a live reconstruction.
        mNet.removeReconstruction(reconstruction);
        EXPECT_TRUE(takeLog().contains(QStringLiteral("removeReconstruction: failed, simu is running.")));
        Online::DynaReconstructionParam change = p;
        change.id = reconstruction->id();
        EXPECT_FALSE(mNet.updateReconStruction(change));
        EXPECT_TRUE(takeLog().contains(QStringLiteral("updateReconStruction: failed, simu is running.")));
        mHost.host().setRunning(false);

        mNet.removeReconstruction(reconstruction);
        EXPECT_TRUE(mNet.reconstructions().isEmpty());
        EXPECT_TRUE(mNet.limitedZones().isEmpty());
        // The work zone goes last, after the reconstruction that refers to it, and leaves the lane
        // free for the next case.
        mNet.removeRoadWorkZone(zone);
    }
}

TEST_F(NetInterfaceZonesTest, ReconstructionRefusals)
{
    // Lane 0 is the outer lane of link 1, so the innermost lane 1 stays open and there is no
    // reason to borrow the opposite road. This is what the first refusal is about.
    IRoadWorkZone* outer = mNet.createRoadWorkZone(roadWork(1, {0}));
    ASSERT_NE(outer, nullptr);
    Online::DynaReconstructionParam p;
    p.roadWorkZoneId = outer->id();
    p.beBorrowedLinkId = 2;
    EXPECT_EQ(mNet.createReconstruction(p), nullptr);
    EXPECT_TRUE(takeLog().contains(QStringLiteral("createReconstruction: failed, RoadWorkZone未包含最内侧车道")));

    p.roadWorkZoneId = 999;
    EXPECT_EQ(mNet.createReconstruction(p), nullptr);
    EXPECT_TRUE(takeLog().contains(QStringLiteral("createReconstruction: failed, RoadWorkZone未找到")));

    // From here on the time alone is enough to refuse. The id is still 999, which names no zone,
    // yet the line written is the one about the time.
    mHost.host().setSimuTime(1000);
    EXPECT_EQ(mNet.createReconstruction(p), nullptr);
    EXPECT_TRUE(takeLog().contains(QStringLiteral("createReconstruction: failed, simuTime > 0")));
    EXPECT_TRUE(mNet.limitedZones().isEmpty());
}

// A reconstruction keeps its ids, and a limited zone its duration, in 32 bits: a value past them is
// refused with the field's name, never cut into another.
TEST_F(NetInterfaceZonesTest, IdsAndDurationsPast32BitsAreRefusedByName)
{
    // This is one more than the largest 32-bit signed value, 2147483647. The constant needs a long
    // wider than 32 bits to hold it.
    constexpr long kPast = 2147483648L; // 2^31
    IRoadWorkZone* zone = mNet.createRoadWorkZone(roadWork(1, {1}));
    ASSERT_NE(zone, nullptr);
    struct Case
    {
        const char* field;
        std::function<void(Online::DynaReconstructionParam&)> set;
    };
    // The work zone's id is raised by 2^32, which leaves its low 32 bits as they were: cut to 32
    // bits it would name the real zone and the creation would succeed unnoticed. The other two
    // rows use 2^31, which cut down would turn negative, and 2^31 + 7.
    const Case cases[] = {
        {"id", [](Online::DynaReconstructionParam& p) { p.id = kPast; }},
        {"roadWorkZoneId", [](Online::DynaReconstructionParam& p) { p.roadWorkZoneId += kPast * 2; }},
        {"limitedZoneId", [](Online::DynaReconstructionParam& p) { p.limitedZoneId = kPast + 7; }},
    };
    // A parameter that is good in every field. Each case works on its own copy and spoils one
    // field, so the refusal can only come from that one; the unspoiled one is created further down
    // to prove it.
    Online::DynaReconstructionParam sound;
    sound.roadWorkZoneId = zone->id();
    sound.beBorrowedLinkId = 2;
    sound.passagewayLimitedSpeed = 15;
    for (const Case& c : cases) {
        Online::DynaReconstructionParam p = sound;
        c.set(p);
        EXPECT_EQ(mNet.createReconstruction(p), nullptr) << c.field;
        const QString line = takeLog();
        // Only the upper end of the range is compared, together with the opening bracket after it.
        // The lower end and the offending value are left open.
        EXPECT_TRUE(line.contains(QStringLiteral("createReconstruction: failed, %1 is out of range: give ")
                                      .arg(QLatin1String(c.field))) &&
                    line.contains(QStringLiteral(" to 2147483647 (")))
            << line.toStdString();
        EXPECT_TRUE(mNet.reconstructions().isEmpty());
        // The limited zone that a creation brings along must not be left behind either, so the
        // range check has to come before anything is made.
        EXPECT_TRUE(mNet.limitedZones().isEmpty());
    }
    IReconstruction* made = mNet.createReconstruction(sound);
    ASSERT_NE(made, nullptr) << takeLog().toStdString();
    const double length = made->passagewayLength(Default);
    for (const Case& c : cases) {
        Online::DynaReconstructionParam p = sound;
        p.id = made->id();
        // A passageway length of 30 is sent along as a marker: had any part of the refused update
        // been carried out, the length compared below would differ.
        p.passagewayLength = 30;
        // The spoiling comes after the id is filled in, so in the first case it overwrites the
        // good id with 2^31. That update must be refused for its range and not for an unknown id.
        c.set(p);
        EXPECT_FALSE(mNet.updateReconStruction(p)) << c.field;
        EXPECT_TRUE(takeLog().contains(QStringLiteral("updateReconStruction: failed, %1 is out of range")
                                           .arg(QLatin1String(c.field))));
        EXPECT_EQ(made->passagewayLength(Default), length) << "unchanged";
    }
    mNet.removeReconstruction(made);

    Online::DynaLimitedZoneParam limited;
    limited.roadId = 3;
    limited.mlFromLaneNumber = {1};
    // The two durations lie one past each end of the 32-bit range: 2147483648 and -2147483649. The
    // message repeats the value as it was given, not a shortened one.
    for (const long duration : {kPast, -kPast - 1}) {
        limited.duration = duration;
        limited.id = 0;
        EXPECT_EQ(mNet.createLimitedZone(limited), nullptr) << duration;
        EXPECT_TRUE(takeLog().contains(QStringLiteral("createLimitedZone: failed, duration is out of range: give "
                                                      "-2147483648 to 2147483647 s (%1)")
                                           .arg(duration)));
    }
    EXPECT_TRUE(mNet.limitedZones().isEmpty());
    limited.duration = 7200;
    ILimitedZone* kept = mNet.createLimitedZone(limited);
    ASSERT_NE(kept, nullptr);
    limited.id = kept->id();
    limited.duration = kPast;
    // A refused update leaves the zone as it was, so the 7200 s it was created with are still
    // there.
    EXPECT_FALSE(mNet.updateLimitedZone(limited));
    EXPECT_TRUE(takeLog().contains(QStringLiteral("updateLimitedZone: failed, duration is out of range")));
    EXPECT_EQ(kept->duration(), 7200);

    // An accident zone's rescue times are kept in 32 bits too.
    const struct
    {
        const char* field;
        // A pointer to a data member lets one loop spoil either field: p.*c.member reads as
        // p.*(c.member), the field of p that the row names.
        long Online::DynaAccidentZoneParam::*member;
    } rescueTimes[] = {{"rescueTime", &Online::DynaAccidentZoneParam::rescueTime},
                       {"waitTimeBeforeRescue", &Online::DynaAccidentZoneParam::waitTimeBeforeRescue}};
    for (const auto& c : rescueTimes) {
        Online::DynaAccidentZoneParam p = accident(3, {2});
        p.*c.member = kPast;
        EXPECT_EQ(mNet.createAccidentZone(p), nullptr) << c.field;
        EXPECT_TRUE(takeLog().contains(QStringLiteral("createAccidentZone: failed, %1 is out of range: give "
                                                      "-2147483648 to 2147483647 s (2147483648)")
                                           .arg(QLatin1String(c.field))))
            << c.field;
        EXPECT_TRUE(mNet.accidentZones().isEmpty());
    }
    IAccidentZone* accidentKept = mNet.createAccidentZone(accident(3, {2}));
    ASSERT_NE(accidentKept, nullptr);
    for (const auto& c : rescueTimes) {
        Online::DynaAccidentZoneParam p = accident(3, {2});
        p.id = accidentKept->id();
        // The updates go past the lower end, -2147483649, where the creations above went past the
        // upper one, so both limits are covered for each field.
        p.*c.member = -kPast - 1;
        EXPECT_FALSE(mNet.updateAccidentZone(p)) << c.field;
        EXPECT_TRUE(takeLog().contains(QStringLiteral("updateAccidentZone: failed, %1 is out of range")
                                           .arg(QLatin1String(c.field))))
            << c.field;
    }
    mNet.removeAccidentZone(accidentKept);
}

// ---------------------------------------------------------------- reduced-speed areas

TEST_F(NetInterfaceZonesTest, ReduceSpeedAreaPlacementAndRunRefusal)
{
    Online::DynaReduceSpeedAreaParam p;
    p.roadId = 3;
    p.laneNumber = 2;
    p.location = 20;
    p.areaLength = 30;
    // An id given by the caller is not used for a new area: it gets one of its own, and the area
    // must be looked up by that.
    p.id = 99;
    IReduceSpeedArea* area = mNet.createReduceSpeedArea(p);
    ASSERT_NE(area, nullptr);
    EXPECT_NE(area->id(), 99);
    EXPECT_EQ(mNet.findReduceSpeedArea(area->id()), area);
    // Lane numbers count from 0 here, so lane 2 used above is the last of link 3's three lanes.
    // Both 3 and -1 fall just outside.
    p.laneNumber = 3;
    EXPECT_EQ(mNet.createReduceSpeedArea(p), nullptr);
    p.laneNumber = -1;
    EXPECT_EQ(mNet.createReduceSpeedArea(p), nullptr);
    // A connector lane pair that no lane connector joins.
    p.roadId = 5;
    p.laneNumber = 0;
    p.toLaneNumber = 1;
    EXPECT_EQ(mNet.createReduceSpeedArea(p), nullptr);

    p.id = area->id();
    p.roadId = 3;
    p.laneNumber = 2;
    // The parameter was left pointing at the connector by the refused case above. Road, lane and
    // to-lane are set back to the link; -1 stands for no outgoing lane.
    p.toLaneNumber = -1;
    p.name = QStringLiteral("slow");
    mHost.host().setRunning(true);
    EXPECT_FALSE(mNet.updateReduceSpeedArea(p));
    EXPECT_TRUE(takeLog().contains(QStringLiteral("updateReduceSpeedArea refused: a simulation is running")));
    mHost.host().setRunning(false);
    // The very same parameter that was refused a moment ago is accepted now, so the run was the
    // only thing against it.
    EXPECT_TRUE(mNet.updateReduceSpeedArea(p));
    EXPECT_EQ(area->name(), QStringLiteral("slow"));
    mNet.removeReduceSpeedArea(area);
    EXPECT_TRUE(mNet.reduceSpeedAreas().isEmpty());
}

// ---------------------------------------------------------------- signal control

TEST_F(NetInterfaceZonesTest, ControllerAndPlanIdFailuresShowCriticalBoxes)
{
    mHost.host().net().mbFailIds = true;
    EXPECT_EQ(mNet.createSignalController(QStringLiteral("c")), nullptr);
    ASSERT_EQ(mDialogs.mlRequests.size(), 1);
    EXPECT_EQ(mDialogs.mlRequests.at(0).kind, KovaDialogRequest::Critical);
    EXPECT_EQ(mDialogs.mlRequests.at(0).text, QStringLiteral("在获取获取信号机ID时发生错误！"));
    EXPECT_EQ(mDialogs.mlRequests.at(0).buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
    // The counters have to work for a moment, because a plan can only be asked for with an
    // existing controller. They fail again before the plan is created.
    mHost.host().net().mbFailIds = false;
    ISignalController* controller = mNet.createSignalController(QStringLiteral("c"));
    ASSERT_NE(controller, nullptr);
    mHost.host().net().mbFailIds = true;
    EXPECT_EQ(mNet.createSignalPlan(controller, QStringLiteral("p"), 60, 0, 0, 3600), nullptr);
    ASSERT_EQ(mDialogs.mlRequests.size(), 2);
    EXPECT_EQ(mDialogs.mlRequests.at(1).text, QStringLiteral("在获取获取信控方案ID时发生错误！"));
    EXPECT_EQ(mNet.createSignalPlan(nullptr, QStringLiteral("p"), 60, 0, 0, 3600), nullptr);
    EXPECT_EQ(mNet.createSignalPlanSignalPhase(nullptr, QString(), {}), nullptr);
}

TEST_F(NetInterfaceZonesTest, RemovingAPhaseDestroysLampsLeftWithoutOneAndMovesCurrentPhases)
{
    // The two plans are what the test turns on: a lamp that has a phase in each keeps one when the
    // morning phase goes, while a lamp with the morning phase alone has nothing left.
    ISignalController* controller = mNet.createSignalController(QStringLiteral("c"));
    ISignalPlan* morning = mNet.createSignalPlan(controller, QStringLiteral("am"), 60, 0, 0, 3600);
    ISignalPlan* evening = mNet.createSignalPlan(controller, QStringLiteral("pm"), 60, 0, 3600, 7200);
    ISignalPhase* east = mNet.createSignalPlanSignalPhase(morning, QString(), {{QStringLiteral("G"), 30}});
    ISignalPhase* late = mNet.createSignalPlanSignalPhase(evening, QStringLiteral("late"), {});
    ASSERT_TRUE(east && late);
    // An empty name makes the phase take its own id as its name.
    EXPECT_EQ(east->phaseName(), QString::number(east->id()));

    const long laneA = mThree->mlGLane.at(0)->laneRecord()->laneID;
    const long laneB = mThree->mlGLane.at(1)->laneRecord()->laneID;
    ISignalLamp* alone = mNet.createSignalLamp(east, QStringLiteral("a"), laneA, 0, 100);
    ISignalLamp* shared = mNet.createSignalLamp(east, QStringLiteral("b"), laneB, 0, 100);
    ASSERT_TRUE(alone && shared);
    auto* phaseRecord = dynamic_cast<SignalPhase*>(east);
    // The phase's record lists its lamps as ids joined by commas, in the order the lamps were
    // created. The lamp and the record each know of the other, so both sides have to change
    // together.
    EXPECT_EQ(phaseRecord->lsignalLampsId, QStringLiteral("%1,%2").arg(alone->id()).arg(shared->id()));
    mNet.addSignalPhaseToLamp(int(late->id()), shared);
    EXPECT_EQ(shared->signalPhase(), east) << "a second phase does not become current";

    ILaneObject* laneObject = mThree->mlGLane.at(0);
    EXPECT_EQ(gpScene->lGSignalLampOnLaneObject(laneObject).size(), 1);
    // One call has several effects: the lamp named alone loses its only phase and is destroyed,
    // the lamp named shared switches to the late phase, and the phase itself can no longer be
    // found. The pointers alone and east must not be followed after this line.
    mNet.removeSignalPhase(morning, east->id());
    EXPECT_EQ(mNet.signalLampCount(), 1);
    EXPECT_EQ(mNet.findSignalLamp(shared->id()), shared);
    // The scene keeps a second way to reach a lamp, by its lane. A destroyed lamp still listed
    // there would be a pointer to freed memory, so this is checked apart from the lamp count.
    EXPECT_TRUE(gpScene->lGSignalLampOnLaneObject(laneObject).isEmpty()) << "the destroyed lamp left the index";
    EXPECT_EQ(shared->signalPhase(), late) << "no lamp keeps showing a phase that no plan holds";
    EXPECT_EQ(mNet.findSignalPhase(east->id()), nullptr);
}

// Crosswalk lamps through the interface: metric positions, one lamp per direction, ids from the
// lane lamps' table, phases joined like a lane lamp's, a removed phase leaving the lamp in place.
TEST_F(NetInterfaceZonesTest, CrosswalkLampsOnePerDirectionWithPhases)
{
    const double metre = NetUnits::metresToPixels(1);
    auto* walk = new TGraphicsCrossWalkItem(QLineF(QPointF(0, 0), QPointF(12 * metre, 0)));
    walk->setPosition(QPointF(50, 80));
    gpScene->mlCrossWalkRegion.append(walk);
    // This is the id of the crosswalk as a scene region, and it is what the lamp calls below look
    // the crosswalk up by.
    const long walkId = walk->IGraphicsRegionItem::getId();
    ISignalController* controller = mNet.createSignalController(QStringLiteral("c"));
    ISignalPlan* plan = mNet.createSignalPlan(controller, QStringLiteral("am"), 60, 0, 0, 3600);
    ISignalPhase* phase = mNet.createSignalPlanSignalPhase(plan, QStringLiteral("p"), {{QStringLiteral("G"), 30}});
    const long laneId = mThree->mlGLane.at(0)->laneRecord()->laneID;
    // The lane lamp is created first so that the id comparison means something: a crosswalk lamp
    // numbered from a table of its own could come out no higher.
    ISignalLamp* laneLamp = mNet.createTrafficSignalLamp(controller, QStringLiteral("l"), laneId, 0, 50);
    ASSERT_TRUE(phase && laneLamp);

    // The lamp position is taken in metres. The point 2 m to the side in the crosswalk's own
    // coordinates is mapped to the scene in pixels and then multiplied by the scale, in metres per
    // pixel.
    const QPointF metric = walk->mapToScene(QPointF(-2 * metre, 0)) * NetUnits::scale();
    // Three refusals in a row, each with one bad argument: no controller, an id that belongs to no
    // crosswalk, and a point far away from the crosswalk named.
    EXPECT_EQ(mNet.createCrossWalkSignalLamp(nullptr, QStringLiteral("x"), walkId, metric, true), nullptr);
    EXPECT_EQ(mNet.createCrossWalkSignalLamp(controller, QStringLiteral("x"), walkId + 1000, metric, true), nullptr);
    EXPECT_EQ(mNet.createCrossWalkSignalLamp(controller, QStringLiteral("x"), walkId, QPointF(-900, -900), true),
              nullptr);
    ICrosswalkSignalLamp* forward =
        mNet.createCrossWalkSignalLamp(controller, QStringLiteral("f"), walkId, metric, true);
    ASSERT_NE(forward, nullptr);
    EXPECT_GT(forward->id(), laneLamp->id()) << "one id table for lane lamps and crosswalk lamps";
    // A lamp for this direction is already there, so a second one is refused even under another
    // name. With the last argument turned to false the same position is accepted, since that is
    // the other direction.
    EXPECT_EQ(mNet.createCrossWalkSignalLamp(controller, QStringLiteral("g"), walkId, metric, true), nullptr);
    ICrosswalkSignalLamp* back = mNet.createCrossWalkSignalLamp(controller, QStringLiteral("b"), walkId, metric, false);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(mNet.crosswalkSignalLamps(), (QList<ICrosswalkSignalLamp*>{forward, back}));
    EXPECT_EQ(mNet.findCrosswalkSignalLamp(back->id()), back);
    EXPECT_EQ(forward->getICrossWalk(), walk);

    mNet.addCrossWalkSignalPhaseToLamp(int(phase->id()), forward);
    EXPECT_EQ(forward->signalPhase(), phase);
    EXPECT_TRUE(dynamic_cast<SignalPhase*>(phase)->lsignalLampsId.contains(QString::number(forward->id())));
    // Here a crosswalk lamp differs from a lane lamp: losing its only phase leaves it in place
    // with no phase, where a lane lamp would be destroyed.
    mNet.removeSignalPhase(plan, phase->id());
    EXPECT_EQ(forward->signalPhase(), nullptr);
    EXPECT_EQ(mNet.findCrosswalkSignalLamp(forward->id()), forward) << "the light stays";

    mNet.removeCrossWalkSignalLamp(back);
    EXPECT_EQ(mNet.crosswalkSignalLamps(), (QList<ICrosswalkSignalLamp*>{forward}));
    // The crosswalk keeps its own list of lights, and the removed one has to leave that list as
    // well as the interface's.
    EXPECT_EQ(walk->getTrafficLightItems().size(), 1);
}

TEST_F(NetInterfaceZonesTest, LampEditsAreRefusedDuringARunAndNullArgumentsIgnored)
{
    ISignalController* controller = mNet.createSignalController(QStringLiteral("c"));
    ISignalPlan* plan = mNet.createSignalPlan(controller, QStringLiteral("am"), 60, 0, 0, 3600);
    ISignalPhase* phase = mNet.createSignalPlanSignalPhase(plan, QStringLiteral("x"), {});
    const long lane = mThree->mlGLane.at(0)->laneRecord()->laneID;
    // A lamp created from a controller starts without a phase, while createSignalLamp takes the
    // phase it is to show. This gives the run something to refuse: the first joining of a phase.
    ISignalLamp* lamp = mNet.createTrafficSignalLamp(controller, QStringLiteral("t"), lane, 0, 50);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->signalPhase(), nullptr);
    mHost.host().setRunning(true);
    // The call returns nothing, so the refusal is read from the lamp, which still has no phase,
    // and from the log line.
    mNet.addSignalPhaseToLamp(int(phase->id()), lamp);
    EXPECT_EQ(lamp->signalPhase(), nullptr);
    EXPECT_TRUE(takeLog().contains(QStringLiteral("addSignalPhaseToLamp refused: a simulation is running")));
    EXPECT_EQ(mNet.createSignalLamp(phase, QStringLiteral("r"), lane, 0, 60), nullptr);
    mHost.host().setRunning(false);
    mNet.addSignalPhaseToLamp(int(phase->id()), lamp);
    EXPECT_EQ(lamp->signalPhase(), phase);
    mNet.removeSignalPhaseFromLamp(int(phase->id()), lamp);
    EXPECT_EQ(lamp->signalPhase(), nullptr);
    // Taking the phase off the lamp also takes the lamp's id out of the phase's record; with one
    // lamp the list ends up empty.
    EXPECT_TRUE(dynamic_cast<SignalPhase*>(phase)->lsignalLampsId.isEmpty());
    mNet.addSignalPhaseToLamp(int(phase->id()), nullptr);
    mNet.removeSignalPhaseFromLamp(int(phase->id()), nullptr);
    EXPECT_EQ(mNet.createSignalLamp(nullptr, QStringLiteral("n"), lane, 0, 60), nullptr);
    EXPECT_EQ(mNet.createTrafficSignalLamp(nullptr, QStringLiteral("n"), lane, 0, 60), nullptr);
    // The position 5000 lies far past the end of the 300 px lane, so no lamp is made although
    // phase and lane are good.
    EXPECT_EQ(mNet.createSignalLamp(phase, QStringLiteral("far"), lane, 0, 5000), nullptr);
}

// ---------------------------------------------------------------- detectors

TEST_F(NetInterfaceZonesTest, DetectorsAreMadeDuringARunAndCollectorsRemoved)
{
    // Unlike lamp edits, creating detectors is allowed while the simulation runs.
    mHost.host().setRunning(true);
    ILane* lane = mThree->mlGLane.at(1);
    IVehicleDrivInfoCollector* collector = mNet.createVehiCollectorOnLink(lane, 30);
    ASSERT_NE(collector, nullptr);
    EXPECT_EQ(mNet.findVehiInfoCollector(collector->id()), collector);
    ILaneConnector* lc = mConnector->laneConnectors().value(1);
    IVehicleQueueCounter* counter = mNet.createVehiQueueCounterOnConnector(lc, 5);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(mNet.findVehiQueueCounter(counter->id()), counter);
    QList<IVehicleTravelDetector*> pair = mNet.createVehicleTravelDetector_link2conn(mThree, lc, 10, 5);
    ASSERT_EQ(pair.size(), 2);
    EXPECT_TRUE(pair.at(0)->isStartDetector());
    EXPECT_FALSE(pair.at(1)->isStartDetector());
    // A travel detector is a pair, start first and end second, but the interface's list holds the
    // start only. Code that counts detectors therefore gets one for each pair.
    EXPECT_EQ(mNet.vehiTravelDetectors(), QList<IVehicleTravelDetector*>{pair.at(0)});
    mHost.host().setRunning(false);

    EXPECT_TRUE(mNet.removeVehiCollector(collector));
    EXPECT_TRUE(mNet.vehiInfoCollectors().isEmpty());
    EXPECT_FALSE(mNet.removeVehiCollector(collector)) << "no longer a collector of the scene";
    EXPECT_FALSE(mNet.removeVehiCollector(nullptr));
    EXPECT_EQ(mNet.createVehiCollectorOnLink(nullptr, 3), nullptr);
    EXPECT_TRUE(mNet.createVehicleTravelDetector_link2link(nullptr, mThree, 1, 2).isEmpty());
}

// A detector is made or updated only where it lies on its lane, lane connector or (a travel
// detector's end) link: a distance below 0 or past the end makes nothing, changes nothing and
// names the call, the argument and the range in the log.
TEST_F(NetInterfaceZonesTest, DetectorsOffTheirRoadAreNotMadeNorUpdated)
{
    ILane* lane = mThree->mlGLane.at(1);
    ILaneConnector* lc = mConnector->laneConnectors().value(1);
    const double connectorLength = lc->length(Default);
    struct Case
    {
        const char* what;
        // Answers whether the call made anything: a pointer other than null, or for travel
        // detectors a list that is not empty. Each row expects false.
        std::function<bool()> made;
        const char* line;
    };
    // The rows cover both ends of the range, both units and each kind of place. The message counts
    // arguments from 1, so the distance is argument 2 after a lane, but 3 or 4 in the travel
    // calls, for the start and the end.
    const Case cases[] = {
        {"collector on a lane past it", [&] { return mNet.createVehiCollectorOnLink(lane, 1e18) != nullptr; },
         "NetInterface.createVehiCollectorOnLink(): argument 2 is out of range: give 0 to 300 px"},
        {"collector on a lane below 0, metres",
         [&] { return mNet.createVehiCollectorOnLink(lane, -5, Metric) != nullptr; }, " m (-5)"},
        {"collector on a lane connector past it",
         [&] { return mNet.createVehiCollectorOnConnector(lc, connectorLength + 1) != nullptr; },
         "NetInterface.createVehiCollectorOnConnector(): argument 2 is out of range: give 0 to "},
        {"counter on a lane below 0", [&] { return mNet.createVehiQueueCounterOnLink(lane, -5) != nullptr; },
         "NetInterface.createVehiQueueCounterOnLink(): argument 2 is out of range"},
        {"counter on a lane connector past it, metres",
         [&] { return mNet.createVehiQueueCounterOnConnector(lc, 1e18, Metric) != nullptr; },
         "NetInterface.createVehiQueueCounterOnConnector(): argument 2 is out of range"},
        {"travel start past its link",
         [&] { return !mNet.createVehicleTravelDetector_link2link(mThree, mFour, 301, 5).isEmpty(); },
         "NetInterface.createVehicleTravelDetector_link2link(): argument 3 is out of range: give 0 to 300 px"},
        {"travel end below 0",
         [&] { return !mNet.createVehicleTravelDetector_link2conn(mThree, lc, 10, -5).isEmpty(); },
         "NetInterface.createVehicleTravelDetector_link2conn(): argument 4 is out of range"},
        {"travel start on a lane connector past it",
         [&] { return !mNet.createVehicleTravelDetector_conn2link(lc, mFour, 1e18, 5).isEmpty(); },
         "NetInterface.createVehicleTravelDetector_conn2link(): argument 3 is out of range"},
        {"travel end on a lane connector past it, metres",
         [&] { return !mNet.createVehicleTravelDetector_conn2conn(lc, lc, 1, 1e18, Metric).isEmpty(); },
         "NetInterface.createVehicleTravelDetector_conn2conn(): argument 4 is out of range"},
    };
    // Drops whatever has been logged so far, so that the first row is judged by its own line.
    takeLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.made());
        EXPECT_TRUE(takeLog().contains(QString::fromUtf8(c.line))) << c.line;
    }
    EXPECT_TRUE(mNet.vehiInfoCollectors().isEmpty());
    EXPECT_TRUE(mNet.vehiQueueCounters().isEmpty());
    EXPECT_TRUE(mNet.vehiTravelDetectors().isEmpty());

    // At the ends of the road it is made; an update past the lane changes nothing.
    IVehicleDrivInfoCollector* collector = mNet.createVehiCollectorOnLink(lane, 300);
    // The range includes both ends: a distance equal to the whole length is accepted here, and the
    // travel pair below starts at 0 and ends at the connector's full length.
    IVehicleQueueCounter* counter = mNet.createVehiQueueCounterOnConnector(lc, connectorLength);
    ASSERT_NE(collector, nullptr);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(mNet.createVehicleTravelDetector_link2conn(mThree, lc, 0, connectorLength).size(), 2);
    _VehicleDrivInfoCollector collectorUpdate;
    collectorUpdate.collecterID = collector->id();
    _VehicleQueueCounter counterUpdate;
    counterUpdate.queueCounterID = counter->id(); // a new value record keeps its lane connector
    for (const double dist : {1e18, -5.0}) {
        SCOPED_TRACE(dist);
        // Both records carry nothing but the id and this distance, so the distance is the only
        // thing that can be refused. The record is the call's one argument, hence argument 1 in
        // the message.
        collectorUpdate.distance = counterUpdate.distance = dist;
        EXPECT_EQ(mNet.updateVehiCollector(collectorUpdate), nullptr);
        EXPECT_TRUE(
            takeLog().contains(QStringLiteral("NetInterface.updateVehiCollector(): argument 1 is out of range")));
        EXPECT_EQ(mNet.updateVehiQueueCounter(counterUpdate), nullptr);
        EXPECT_TRUE(
            takeLog().contains(QStringLiteral("NetInterface.updateVehiQueueCounter(): argument 1 is out of range")));
        EXPECT_DOUBLE_EQ(collector->distToStart(), 300);
        EXPECT_DOUBLE_EQ(counter->distToStart(), connectorLength);
    }
    collectorUpdate.distance = 120;
    EXPECT_EQ(mNet.updateVehiCollector(collectorUpdate), collector);
    EXPECT_DOUBLE_EQ(collector->distToStart(), 120);
}

// An update that moves a detector to another road, lane or lane connector is checked against the
// place it goes to: a road or lane the network has not, or a distance off the new lane (link 4's
// lanes are 280 px long), changes nothing; a move that fits puts the detector there.
TEST_F(NetInterfaceZonesTest, DetectorsMovedByAnUpdateLieOnTheirNewRoad)
{
    ILaneConnector* second = mConnector->laneConnectors().value(1);
    ILaneConnector* first = mConnector->laneConnectors().value(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The distance of 290 is chosen to fit link 3's 300 px but not link 4's 280 px. It makes a
    // move that keeps the old distance fail.
    IVehicleDrivInfoCollector* collector = mNet.createVehiCollectorOnLink(mThree->mlGLane.at(1), 290);
    IVehicleQueueCounter* counter = mNet.createVehiQueueCounterOnConnector(second, 1);
    ASSERT_NE(collector, nullptr);
    ASSERT_NE(counter, nullptr);
    ILane* collectorLane = collector->lane();

    // Builds an update for the collector. Lane numbers count from 1 here, unlike in the zones, so
    // lane 1 is index 0; a to-lane of -1 goes with a link, and a road of -1 leaves the detector on
    // its present road.
    auto collectorTo = [&](long road, int lane, int toLane, double dist) {
        _VehicleDrivInfoCollector update;
        update.collecterID = collector->id();
        update.roadID = road;
        update.laneNumber = lane;
        update.toLaneNumber = toLane;
        update.distance = dist;
        return update;
    };
    // There is no road parameter because a counter's road is never updated; it can only change to
    // another lane connector of the same connector.
    auto counterTo = [&](int lane, int toLane, double dist) {
        _VehicleQueueCounter update;
        update.queueCounterID = counter->id();
        update.laneNumber = lane;
        update.toLaneNumber = toLane;
        update.distance = dist;
        return update;
    };
    // One pixel past the end of the first lane connector, the one the two cases below try to move
    // to.
    const double past = mConnector->laneConnectors().value(0)->length(Default) + 1;
    struct Case
    {
        const char* what;
        std::function<bool()> taken;
        const char* line;
    };
    // The second row sends a distance of 0, which keeps the old one: 290 is then held against link
    // 4's 280 px and refused. The row for lanes 1 to 2 fails because the connector joins only 1 to
    // 1 and 2 to 2, counted from 1.
    const Case cases[] = {
        {"collector to a link past its lane",
         [&] { return mNet.updateVehiCollector(collectorTo(4, 1, -1, 285)) != nullptr; },
         "NetInterface.updateVehiCollector(): argument 1 is out of range: give 0 to 280 px (285)"},
        {"collector to a link at its kept distance, past the lane",
         [&] { return mNet.updateVehiCollector(collectorTo(4, 1, -1, 0)) != nullptr; },
         "argument 1 is out of range: give 0 to 280 px (290)"},
        {"collector to a road that is not",
         [&] { return mNet.updateVehiCollector(collectorTo(99, 1, -1, 10)) != nullptr; },
         "argument 1 is a roadID that names no link (99)"},
        {"collector to a lane its link has not",
         [&] { return mNet.updateVehiCollector(collectorTo(-1, 9, -1, 10)) != nullptr; },
         "argument 1 is a laneNumber out of range: give 1 to 3 (the lanes of link 3) (9)"},
        {"collector to a lane connector past it",
         [&] { return mNet.updateVehiCollector(collectorTo(5, 1, 1, past)) != nullptr; },
         "NetInterface.updateVehiCollector(): argument 1 is out of range"},
        {"collector to lane numbers no lane connector joins",
         [&] { return mNet.updateVehiCollector(collectorTo(5, 1, 2, 1)) != nullptr; },
         "of no lane connector of connector 5"},
        {"counter onto a link (its road is never updated)",
         [&] { return mNet.updateVehiQueueCounter(counterTo(1, 0, 1)) != nullptr; },
         "NetInterface.updateVehiQueueCounter(): argument 1 is a toLaneNumber that moves the detector between a "
         "link and a connector"},
        {"counter to another lane connector past it",
         [&] { return mNet.updateVehiQueueCounter(counterTo(1, 1, past)) != nullptr; },
         "NetInterface.updateVehiQueueCounter(): argument 1 is out of range"},
    };
    takeLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.taken());
        EXPECT_TRUE(takeLog().contains(QString::fromUtf8(c.line))) << c.line;
        // Both detectors are compared after every row, so that a move carried out halfway before
        // its refusal shows up under the row that caused it.
        EXPECT_EQ(collector->link(), mThree);
        EXPECT_EQ(collector->lane(), collectorLane);
        EXPECT_DOUBLE_EQ(collector->distToStart(), 290);
        EXPECT_EQ(counter->laneConnector(), second);
        EXPECT_DOUBLE_EQ(counter->distToStart(), 1);
    }

    // A value record that sets only a time keeps the counter's lane connector (its lane numbers
    // start unset).
    _VehicleQueueCounter times;
    times.queueCounterID = counter->id();
    // Only the end time is set. Fields left at their defaults mean no change, so the counter must
    // not be moved to some default lane by this update.
    times.endTime = 1800;
    EXPECT_EQ(mNet.updateVehiQueueCounter(times), counter);
    EXPECT_EQ(counter->laneConnector(), second);
    EXPECT_EQ(counter->toTime(), 1800);
    EXPECT_EQ(mNet.vehiQueueCounters().size(), 1);

    // Moves that fit: the detector lies on its new lane or lane connector at the distance.
    ASSERT_EQ(mNet.updateVehiCollector(collectorTo(4, 2, -1, 100)), collector);
    EXPECT_EQ(collector->link(), mFour);
    // Lane number 2 in the update is the lane at index 1 of link 4.
    EXPECT_EQ(collector->lane(), mFour->lanes().value(1));
    EXPECT_DOUBLE_EQ(collector->distToStart(), 100);
    // The scene item has to move along with its record: its parent becomes link 4, which starts at
    // x 320, so a distance of 100 puts the point at x 420.
    EXPECT_EQ(GVehicleDrivInfoCollector::iToGVehicleDrivInfoCollector(collector)->parentItem(), mFour);
    EXPECT_NEAR(collector->point().x(), 420, 1e-6);
    ASSERT_EQ(mNet.updateVehiCollector(collectorTo(5, 1, 1, 0.5)), collector);
    // Lanes 1 to 1, counted from 1, name the lane connector at index 0. The collector has now gone
    // from a link to a connector, a change that is refused for the counter.
    EXPECT_EQ(collector->laneConnector(), first);
    EXPECT_EQ(collector->connector(), mConnector);
    ASSERT_EQ(mNet.updateVehiQueueCounter(counterTo(1, 1, 0.5)), counter);
    EXPECT_EQ(counter->laneConnector(), first);
    EXPECT_DOUBLE_EQ(counter->distToStart(), 0.5);
    // A move changes the detector that is there; it neither adds a second one at the new place nor
    // drops it from the list.
    EXPECT_EQ(mNet.vehiInfoCollectors().size(), 1);
    EXPECT_EQ(mNet.vehiQueueCounters().size(), 1);
}

} // namespace netif_zones_test
