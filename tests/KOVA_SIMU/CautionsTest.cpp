// V2X cautions on the sample crossroads (1 m per scene unit unless a case changes the scale):
// the event-object checks of road-work, accident and limited zones, the vehicle's caution
// store, the roadside and cloud checks, the roadside-unit pass (which must list only cautions
// that are alive), and the driving reactions to a zone caution, down to a vehicle that slows to
// an accident zone's limit while it passes the zone. Vehicles are driven batch by batch through
// GVehicle::driving without threads.
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QJsonArray>
#include <QLineF>
#include <memory>
#include <mutex>

#include "AccidentZone.h"
#include "Caution.h"
#include "CautionChecker.h"
#include "CautionReactions.h"
#include "CustomerSimulator.h"
#include "DrivingTestAccess.h"
#include "EventObjChecker.h"
#include "GAccidentZone.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GReconstruction.h"
#include "GRoadWorkZone.h"
#include "GRsu.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "ILink.h"
#include "KOVA_SIMU_Words.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestRunSettings.h"
#include "LimitedZone.h"
#include "NetUnits.h"
#include "Reconstruction.h"
#include "RoadWorkZone.h"
#include "Rsu.h"
#include "RsuSimulator.h"
#include "RunContext.h"
#include "RunImage.h"
#include "SampleNets.h"
#include "SectionRecords.h"
#include "SimuNetFixture.h"
#include "SpeedTracing.h"
#include "V2xDynaInfo.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"
#include "ZoneLane.h"

namespace cautions_test {

double kmh(double value)
{
    return value / 3.6; // px/s at 1 m per pixel
}

// Makes the vehicle's current zone caution be picked (re_calcLimitedLaneNumber) before every
// speed trace, after the step has filed the zone cautions: the desired-speed hook asks for it and
// leaves the speed to the built-in rules. (The lane-change judgement picks it too, but not in
// every step, so the reaction alone is measured this way.)
// The caution reactions' desired speed for the vehicle, as its speed rules ask for it; reroute
// tells whether the caution was given up for a zone behind (the route is then chosen again).
bool desiredSpeed(GVehicle* v, double& speed, bool* reroute = nullptr)
{
    bool again = false;
    const bool motor = v->vehicleRecord()->mVehicleType.vehicleTypeCode <= 13;
    const bool lowered = DrivingAccess::cautions(*v->driver()).re_reCalcdesirSpeed(motor, speed, again);
    if (reroute)
        *reroute = again;
    return lowered;
}

class LaneJudgementSimulator : public CustomerSimulator
{
public:
    bool reCalcdesirSpeed(IVehicle* vehicle, double&) override
    {
        if (auto* v = dynamic_cast<GVehicle*>(vehicle))
            DrivingAccess::cautions(*v->driver()).re_calcLimitedLaneNumber(DrivingAccess::cautionVehicle(*v->driver()));
        return false;
    }
};

class LaneJudgementPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    LaneJudgementSimulator mSimulator;
};

class CautionsTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        mNet = samplenets::buildCrossroads(net());
        ASSERT_TRUE(mNet.ok()) << mNet.error.toStdString();
        gpScene->buildRelations();
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runSettings().efficiency = 1;
        RunContext::setPluginCallsBySteps(false);
        mEntry = GLink::iToGLink(mNet.entryLinks.first());
        ASSERT_TRUE(mEntry);
    }
    void TearDown() override
    {
        // The vehicles' cautions go first: they may name the roadside unit.
        for (GVehicle* v : mVehicles) {
            v->releaseV2xDynaInfo();
            if (v->scene())
                v->scene()->removeItem(v);
            v->clearTrace();
            RunContext::vehicles().pools().vehicles().release(v);
        }
        mVehicles.clear();
        mUnit.reset();
        kovatest::usePlugin(nullptr);
        SimuNetFixture::TearDown();
    }

    static VehicleType typeOf(long code, double length)
    {
        VehicleType type;
        type.vehicleTypeCode = code;
        type.vehicleTypeName = QStringLiteral("vehicle");
        type.width = 2;
        type.widthSD = 0;
        type.Length = length;
        type.lengthSD = 0;
        return type;
    }

    // A started vehicle on lane `lane` of the entry link, `dist` metres from its start.
    GVehicle* start(double dist, double speed, long typeCode = 1, double length = 5, int lane = 0)
    {
        GVehicle* v = RunContext::vehicles().pools().vehicles().acquire();
        mVehicles.append(v);
        v->init(mEntry, new Vehicle(typeOf(typeCode, length)));
        v->startDriving();
        v->initLane(lane, dist, -1);
        VehicleDriving* d = v->driver();
        d->vehicleRecord()->mLength = length;
        d->motion().setPreviousSpeed(speed);
        d->motion().setSpeed(speed);
        d->motion().setAcceleration(0);
        return v;
    }

    void drive(GVehicle* v)
    {
        ++mBatch;
        kovatest::runClock().setBatchNumber(mBatch);
        v->setCurrBatchNumber(mBatch);
        v->driving();
    }

    // Zones on the entry link (lengths in metres = pixels).
    GRoadWorkZone* roadWork(double location, double length, double limitKmh, QList<int> lanes = {0})
    {
        auto* r = new RoadWorkZone();
        r->roadWorkZoneId = ++mZoneId;
        r->roadID = int(mEntry->id());
        r->location = location;
        r->zoneLength = length;
        r->limitSpeed = kmh(limitKmh);
        r->upTransitionLength = 0;
        r->upBufferLength = 0;
        r->downTransitionLength = 0;
        for (int lane : lanes)
            r->lanes.append(new ZoneLane(int(mZoneId), lane, -1));
        auto* zone = new GRoadWorkZone(r, false);
        gpScene->addCustomerItem(zone);
        return zone;
    }
    GAccidentZone* accident(double location, double length, double limitKmh, QList<int> lanes = {0})
    {
        auto* r = new AccidentZone();
        r->accidentZoneId = ++mZoneId;
        r->roadId = mEntry->id();
        r->location = float(location);
        r->zoneLength = float(length);
        r->limitedSpeed = kmh(limitKmh);
        for (int lane : lanes)
            r->lanes.append(new ZoneLane(int(mZoneId), lane, -1));
        auto* zone = new GAccidentZone(r);
        gpScene->addCustomerItem(zone);
        return zone;
    }
    GLimitedZone* limited(double location, double length)
    {
        auto* r = new LimitedZone();
        r->limitedZoneId = ++mZoneId;
        r->roadId = int(mEntry->id());
        r->location = location;
        r->zoneLength = length;
        r->limitSpeed = kmh(30);
        r->lanes.append(new ZoneLane(int(mZoneId), 0, -1));
        auto* zone = new GLimitedZone(r);
        gpScene->addCustomerItem(zone);
        return zone;
    }

    // What the vehicle's own event-object checker finds now (the caller frees the list).
    QList<Caution*> checkNow(GVehicle* v, long long simuTime = 1000)
    {
        QList<Caution*> out;
        DrivingAccess::eventChecker(*v->driver())->check(simuTime, v, out);
        return out;
    }

    static V2xDynaInfo* ensureInfo(GVehicle* v)
    {
        if (!v->v2xDynaInfo())
            v->setV2xDynaInfo(new V2xDynaInfo);
        return v->v2xDynaInfo();
    }

    // A zone caution made by the checker and filed as the vehicle's current caution.
    Caution* currentZoneCaution(GVehicle* v, GAccidentZone* zone, double distance)
    {
        EventObjChecker checker;
        Caution* caution = checker.accidentCaution(1000, v, zone, distance);
        checker.applyCaution(v, caution);
        v->v2xDynaInfo()->setCurrCaution(caution);
        return caution;
    }

    samplenets::SampleNetwork mNet;
    LaneJudgementPlugin mLaneJudgement;
    GLink* mEntry = nullptr;
    QList<GVehicle*> mVehicles;
    std::unique_ptr<GRsu> mUnit;
    long mZoneId = 100;
    int mBatch = 0;
};

// ---------------------------------------------------------------------------------------------
// Event-object checks
// ---------------------------------------------------------------------------------------------

// Whether a zone caution concerns a vehicle on a lane: the cautions of a road-work zone that
// borrows lanes (its reconstruction in force) only the vehicles on the zone's lanes, every other
// zone caution (and one about no zone) every vehicle.
TEST_F(CautionsTest, AZoneCautionConcernsEveryLaneButABorrowingRoadWorksOnlyItsOwnLanes)
{
    GRoadWorkZone* plain = roadWork(100, 30, 40, {1});
    GRoadWorkZone* borrowing = roadWork(200, 30, 40, {1, 2});
    GRoadWorkZone* borrowingNoLanes = roadWork(300, 30, 40, {});
    GAccidentZone* crash = accident(400, 30, 40, {1});
    auto* record = new Reconstruction(); // the reconstruction's own
    record->roadWorkZoneId = -1;         // takes no zone of the scene as its source
    const std::unique_ptr<GReconstruction> reconstruction(new GReconstruction(record, true));
    for (GRoadWorkZone* zone : {borrowing, borrowingNoLanes}) {
        zone->record()->borrowed = true;
        zone->mpReconstruction = reconstruction.get();
    }
    const struct
    {
        CustomerGraphicsObject* zone;
        int subKind;
        int lane;
        bool concerns;
    } cases[] = {
        {plain, 2, 0, true},     // not borrowing: every lane
        {borrowing, 2, 1, true}, // on its lanes
        {borrowing, 2, 2, true},
        {borrowing, 2, 0, false},       // beside them
        {borrowing, 13, 0, false},      // any kind of zone caution
        {borrowing, 7, 0, true},        // a caution of another kind is about no zone
        {borrowingNoLanes, 2, 0, true}, // no lanes listed: every lane
        {crash, 3, 0, true},            // an accident zone: every lane
    };
    for (const auto& c : cases) {
        Caution caution(qint64(0));
        caution.mpEventObj = c.zone;
        caution.mSubKind = c.subKind;
        EXPECT_EQ(cautions::CautionReactions::concernsLane(&caution, c.lane), c.concerns)
            << "zone " << c.zone << " kind " << c.subKind << " lane " << c.lane;
    }
    // Without the reconstruction the zone borrows nothing.
    borrowing->mpReconstruction = nullptr;
    Caution caution(qint64(0));
    caution.mpEventObj = borrowing;
    caution.mSubKind = 2;
    EXPECT_TRUE(cautions::CautionReactions::concernsLane(&caution, 0));
    borrowingNoLanes->mpReconstruction = nullptr;
}

TEST_F(CautionsTest, RoadWorkCautionsFollowDistanceReachAndSpeed)
{
    struct Case
    {
        const char* name;
        double scale;    // metres per pixel
        double position; // vehicle centre, pixels from the link start
        double speedKmh;
        int count, grade, kind, subKind;
        QString message;
    };
    // Zone from 210 to 240 px, limit 40 km/h, no cognition or down-transition length: the
    // control length is the zone's 30 px.
    const QList<Case> cases = {
        {"ahead within reach, slow", 1, 10, 36, 1, 0, 0, 3, QStringLiteral("前方200.00米施工区限制时速40.00")},
        {"ahead within reach, too fast", 1, 10, 54, 1, 1, 2, 3, QStringLiteral("前方200.00米施工区限制时速40.00")},
        {"inside, too fast", 1, 220, 54, 1, 2, 1, 2, QStringLiteral("正在通过施工区,施工区限制时速40.00,已超速")},
        {"inside, within the limit", 1, 220, 36, 1, 0, 0, 2, QStringLiteral("正在通过施工区")},
        // 200 px at 3 m per pixel is 600 m: beyond the 500 m reach.
        {"beyond the reach", 3, 10, 36, 0, 0, 0, 0, QString()},
        {"further past than its control length", 1, 280, 36, 0, 0, 0, 0, QString()},
    };
    // Each case asks the scene's relation, and the run's image taken from it.
    for (const Case& c : cases)
        for (const bool imaged : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(imaged ? "from the run's image" : "from the scene");
            setScale(c.scale);
            GRoadWorkZone* zone = roadWork(210, 30, 40 * c.scale);
            if (imaged)
                runimage::build(gpScene);
            GVehicle* v = start(c.position, kmh(c.speedKmh) / c.scale);
            QList<Caution*> out = checkNow(v);
            ASSERT_EQ(out.size(), c.count);
            if (c.count == 1) {
                const Caution* caution = out.first();
                EXPECT_EQ(caution->mGrade, c.grade);
                EXPECT_EQ(caution->mKind, c.kind);
                EXPECT_EQ(caution->mSubKind, c.subKind);
                EXPECT_EQ(caution->mMessage, c.message);
                EXPECT_EQ(caution->mSource, 1);
                EXPECT_EQ(caution->mpEventObj, static_cast<CustomerGraphicsObject*>(zone));
                EXPECT_DOUBLE_EQ(caution->mExtent, 30);
                EXPECT_EQ(caution->mVehiId, int(v->id()));
            }
            qDeleteAll(out);
            runimage::clear();
            gpScene->takeOutCustomerItem(zone);
            delete zone;
            setScale(1);
        }
}

// A limited zone's place is read in scene pixels, as the vehicle's position is, at any scale:
// the distance is measured from its start less its cognition length (50 m).
TEST_F(CautionsTest, LimitedZoneCautionsMeasureFromTheZoneInPixelsAtEveryScale)
{
    struct Case
    {
        const char* name;
        double scale;    // metres per pixel
        double position; // pixels from the link start
        int count, subKind;
        double distance; // pixels
        QString message;
    };
    // Zone from 200 to 250 px: its control length is its 50 px, its cognition length 50 m
    // (50 px at 1 m per pixel, 100 px at 0.5).
    const QList<Case> cases = {
        {"ahead, 1 m per pixel", 1, 50, 1, 13, 100, QStringLiteral("前方100.00米有限行区")},
        {"inside, 1 m per pixel", 1, 180, 1, 12, -30, QStringLiteral("正在通过限行区")},
        // 200 - 50 - 100 = 50 px, 25 m.
        {"ahead, 0.5 m per pixel", 0.5, 50, 1, 13, 50, QStringLiteral("前方25.00米有限行区")},
        {"inside, 0.5 m per pixel", 0.5, 120, 1, 12, -20, QStringLiteral("正在通过限行区")},
        {"further past than its control length, 0.5 m per pixel", 0.5, 200, 0, 0, 0, QString()},
    };
    for (const Case& c : cases)
        for (const bool imaged : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(imaged ? "from the run's image" : "from the scene");
            setScale(c.scale);
            GLimitedZone* zone = limited(200, 50);
            if (imaged)
                runimage::build(gpScene);
            GVehicle* v = start(c.position, kmh(36) / c.scale);
            QList<Caution*> out = checkNow(v);
            ASSERT_EQ(out.size(), c.count);
            if (c.count == 1) {
                const Caution* caution = out.first();
                EXPECT_EQ(caution->mSubKind, c.subKind);
                EXPECT_EQ(caution->mGrade, 0);
                EXPECT_EQ(caution->mSource, 1);
                EXPECT_DOUBLE_EQ(caution->mDistance, c.distance);
                EXPECT_DOUBLE_EQ(caution->mExtent, 50);
                EXPECT_EQ(caution->mMessage, c.message);
            }
            qDeleteAll(out);
            runimage::clear();
            gpScene->takeOutCustomerItem(zone);
            delete zone;
            setScale(1);
        }
}

TEST_F(CautionsTest, PassedOrHiddenZonesLoseTheirCautionsAndSetTheEventState)
{
    enum Kind { RoadWork, Accident, Limited };
    struct Case
    {
        const char* name;
        Kind kind;
        bool hide;
        bool kept;
        int state;
    };
    // The vehicle stands at 120 px. Road-work zone 20..50 (control length 30, passed below
    // -30); accident zone 150..170 ahead (hidden in one case); limited zone 10..30 (control
    // length 20, cognition length 50 m, passed).
    const QList<Case> cases = {
        {"road-work zone further behind than its control length", RoadWork, false, false, 1},
        {"hidden accident zone ahead", Accident, true, false, -1},
        {"visible accident zone ahead", Accident, false, true, -1},
        {"limited zone passed", Limited, false, true, 3},
    };
    // Each case asks the scene's relation, and the run's image taken from it.
    for (const Case& c : cases)
        for (const bool imaged : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(imaged ? "from the run's image" : "from the scene");
            CustomerGraphicsObject* zone =
                c.kind == RoadWork   ? static_cast<CustomerGraphicsObject*>(roadWork(20, 30, 40))
                : c.kind == Accident ? static_cast<CustomerGraphicsObject*>(accident(150, 20, 30))
                                     : static_cast<CustomerGraphicsObject*>(limited(10, 20));
            if (imaged)
                runimage::build(gpScene);
            GVehicle* v = start(120, kmh(36));
            auto* caution = new Caution(qint64(500));
            caution->mpEventObj = zone;
            caution->mSubKind = 2; // a zone caution
            DrivingAccess::eventChecker(*v->driver())->applyCaution(v, caution);
            zone->setVisible(!c.hide);

            qDeleteAll(checkNow(v, 7000));

            V2xDynaInfo* info = v->v2xDynaInfo();
            EXPECT_EQ(info->mhCloudCaution.contains(V2xDynaInfo::keyOf(zone)), c.kept);
            EXPECT_EQ(info->mEventState.load(), c.state);
            if (c.state > 0)
                EXPECT_EQ(info->mEventTime.load(), 7000);
            runimage::clear();
            gpScene->takeOutCustomerItem(zone);
            v->releaseV2xDynaInfo();
            delete zone;
        }
}

// A sub-step's filing in a run whose image holds no event object passes over a vehicle only
// when it follows no zone's caution: one that follows the caution of a zone gone from its road
// still loses it and takes the event state; a zone in the image is still filed.
TEST_F(CautionsTest, FilingZoneCautionsWithoutEventObjectsInTheImageStillDropsAFollowedZone)
{
    enum Kind { NoneFollowed, FollowsAGoneZone, ZoneInTheImage };
    struct Case
    {
        const char* name;
        Kind kind;
        bool infoAfter; // the vehicle has V2X information afterwards
        bool holdsZone; // it holds a caution about the zone afterwards
        int state;
    };
    const Case cases[] = {
        {"no event object, no caution followed: nothing made", NoneFollowed, false, false, -1},
        {"the followed zone is gone from the road", FollowsAGoneZone, true, false, 2},
        {"a zone ahead in the image", ZoneInTheImage, true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GAccidentZone* zone = accident(150, 20, 30);
        GVehicle* v = start(120, kmh(36));
        if (c.kind == FollowsAGoneZone)
            currentZoneCaution(v, zone, 30);
        if (c.kind != ZoneInTheImage)
            gpScene->takeOutCustomerItem(zone);
        runimage::build(gpScene);
        ASSERT_EQ(runimage::current()->noEventObjects(), c.kind != ZoneInTheImage);

        DrivingAccess::eventChecker(*v->driver())->fileZoneCautions(7000, v, 0);

        V2xDynaInfo* info = v->v2xDynaInfo();
        ASSERT_EQ(info != nullptr, c.infoAfter);
        if (info) {
            EXPECT_EQ(info->mhCloudCaution.contains(V2xDynaInfo::keyOf(zone)), c.holdsZone);
            EXPECT_EQ(info->mEventState.load(), c.state);
            if (c.kind == FollowsAGoneZone)
                info->setCurrCaution(nullptr);
        }
        runimage::clear();
        if (c.kind == ZoneInTheImage)
            gpScene->takeOutCustomerItem(zone);
        v->releaseV2xDynaInfo();
        delete zone;
    }
}

TEST_F(CautionsTest, FilingASecondCautionForAZoneReplacesTheFirstAndOtherSourcesAreNotKept)
{
    GAccidentZone* zone = accident(150, 20, 30);
    GVehicle* v = start(100, kmh(36));
    EventObjChecker checker;
    Caution* first = checker.accidentCaution(1000, v, zone, 50);
    Caution* second = checker.accidentCaution(1100, v, zone, 45);
    checker.applyCaution(v, first);
    v->v2xDynaInfo()->setCurrCaution(first);
    checker.applyCaution(v, second); // deletes the first (a sanitizer sees any later use)
    V2xDynaInfo* info = v->v2xDynaInfo();
    EXPECT_EQ(info->mhCloudCaution.values(V2xDynaInfo::keyOf(zone)), QList<Caution*>{second});
    EXPECT_EQ(info->currCaution(), nullptr) << "the replaced caution was the current one";
    // Filing the same caution again keeps it.
    checker.applyCaution(v, second);
    EXPECT_EQ(info->mhCloudCaution.values(V2xDynaInfo::keyOf(zone)), QList<Caution*>{second});

    auto* stray = new Caution(1200);
    stray->mSource = 3;
    checker.applyCaution(v, stray); // nothing would own it: deleted (the leak check sees it)
    EXPECT_EQ(info->mhCloudCaution.size() + info->mhRoadsideCaution.size(), 1);

    // A vehicle without V2X information gets its record from the first caution filed, also from
    // one of neither source, which the record does not keep.
    GVehicle* other = start(40, kmh(36));
    ASSERT_EQ(other->v2xDynaInfo(), nullptr);
    auto* strayFirst = new Caution(1300);
    strayFirst->mSource = 0;
    checker.applyCaution(other, strayFirst);
    ASSERT_NE(other->v2xDynaInfo(), nullptr);
    EXPECT_FALSE(other->v2xDynaInfo()->haveCaution());
    EXPECT_EQ(other->v2xDynaInfo()->mEventState.load(), -1);
}

// ---------------------------------------------------------------------------------------------
// The caution store and the roadside checks
// ---------------------------------------------------------------------------------------------

TEST_F(CautionsTest, V2xInformationAsJsonNamesItsSourcesAndSortsByGrade)
{
    GVehicle* v = start(100, kmh(36));
    V2xDynaInfo* info = ensureInfo(v);
    EXPECT_TRUE(info->toJson().isEmpty());
    EXPECT_FALSE(info->haveCaution());

    auto cloudCaution = [](int grade, const QString& message) {
        auto* c = new Caution(qint64(0));
        c->mSource = 2;
        c->mGrade = grade;
        c->mMessage = message;
        c->mpEventObj = c; // a key of its own
        return c;
    };
    info->mhCloudCaution.insert(1, cloudCaution(0, QStringLiteral("hint")));
    info->mhCloudCaution.insert(2, cloudCaution(2, QStringLiteral("warning")));
    QJsonObject json = info->toJson();
    EXPECT_EQ(json.value(QStringLiteral("infoType")).toString(), QStringLiteral("gloudInfo"));
    EXPECT_EQ(json.value(QStringLiteral("infoCount")).toInt(), 2);
    const QJsonArray infos = json.value(QStringLiteral("infos")).toArray();
    ASSERT_EQ(infos.size(), 2);
    EXPECT_EQ(infos.at(0).toObject().value(QStringLiteral("grade")).toString(), QStringLiteral("警告"));
    EXPECT_EQ(infos.at(0).toObject().value(QStringLiteral("source")).toString(), QStringLiteral("云端"));
    EXPECT_EQ(infos.at(1).toObject().value(QStringLiteral("message")).toString(), QStringLiteral("hint"));

    auto* roadside = new Caution(qint64(0));
    roadside->mSource = 1;
    roadside->mGrade = 1;
    CautionChecker::notifyVehicle(v, roadside);
    json = info->toJson();
    EXPECT_EQ(json.value(QStringLiteral("infoType")).toString(), QStringLiteral("mixInfo"));
    EXPECT_EQ(json.value(QStringLiteral("infoCount")).toInt(), 3);

    CautionChecker::notifyVehicle(v, cloudCaution(1, QStringLiteral("only"))); // the cloud map keeps the newest
    EXPECT_EQ(info->mhCloudCaution.size(), 1);
    info->clear();
    EXPECT_FALSE(info->haveCaution());
}

TEST_F(CautionsTest, ReducedSpeedAreaCautionsByDistanceAndSpeed)
{
    struct Case
    {
        const char* name;
        double speedKmh, limitKmh, distance;
        int count, grade, kind;
        QString message;
    };
    const QList<Case> cases = {
        {"over speed", 60, 50, 40, 1, 2, 1, QStringLiteral("超速20.00%")},
        {"limit ahead", 30, 40, 80, 1, 1, 2, QStringLiteral("前方80.00米限制时速40.00")},
        {"limit too far ahead", 30, 40, 120, 0, 0, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVehicle* v = start(10, kmh(c.speedKmh));
        VehicleDriving* d = v->driver();
        // The area's distance and speed as the step measures them for a plug-in that asks.
        d->plugin().setAsksDistToReduceArea(true);
        d->ahead().setReduceAreaSpeed(kmh(c.limitKmh));
        d->ahead().setReduceAreaDistance(c.distance);
        CautionChecker checker;
        QList<Caution*> out;
        checker.checkByTrackside(2000, v, out);
        ASSERT_EQ(out.size(), c.count);
        if (c.count == 1) {
            EXPECT_EQ(out.first()->mGrade, c.grade);
            EXPECT_EQ(out.first()->mKind, c.kind);
            EXPECT_EQ(out.first()->mSubKind, 1);
            EXPECT_EQ(out.first()->mMessage, c.message);
            EXPECT_EQ(out.first()->mSource, 1);
        }
        qDeleteAll(out);
    }
}

TEST_F(CautionsTest, AnUnsignalledJunctionIsAnnouncedWithin100Metres)
{
    ASSERT_FALSE(gpScene->mlGConnectorArea.isEmpty());
    GConnectorArea* area = gpScene->mlGConnectorArea.first();
    struct Case
    {
        const char* name;
        bool signalled;
        double front; // metres before the end of the approach
        int count;
    };
    const QList<Case> cases = {
        {"unsignalled, 80 m before", false, 80, 1},
        {"unsignalled, 120 m before", false, 120, 0},
        {"signal-controlled, 80 m before", true, 80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunContext::run().linksWithCross.insert(
            mEntry->id(), LinkWithCross(mEntry->id(), ConnAreaWithSignalContral(area, c.signalled)));
        GVehicle* v = start(mEntry->length() - c.front, kmh(36));
        CautionChecker checker;
        QList<Caution*> out;
        checker.checkByTrackside(5000, v, out);
        ASSERT_EQ(out.size(), c.count);
        if (c.count == 1) {
            const double d = mEntry->length() - v->driver()->motion().distanceInRoad();
            EXPECT_EQ(out.first()->mSubKind, 7);
            EXPECT_EQ(out.first()->mGrade, 1);
            EXPECT_EQ(out.first()->mpEventObj, area);
            EXPECT_EQ(out.first()->mAreaId, int(area->id()));
            EXPECT_EQ(out.first()->mMessage, QStringLiteral("前方%1米进入无信控路口").arg(d, 0, 'f', 2));
        }
        qDeleteAll(out);
    }
    RunContext::run().linksWithCross.clear();
}

TEST_F(CautionsTest, CloudCheckMarksTheVehicleAndChecksOnlyTheZones)
{
    accident(150, 20, 30);
    GVehicle* v = start(100, kmh(60));
    v->driver()->plugin().setAsksDistToReduceArea(true);
    v->driver()->ahead().setReduceAreaSpeed(kmh(50));
    v->driver()->ahead().setReduceAreaDistance(20); // would give an over-speed caution by the roadside
    CautionChecker checker;
    QList<Caution*> out;
    checker.checkByCloud(3000, v, out);
    EXPECT_TRUE(v->isCloudChecked());
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out.first()->mMessage, QStringLiteral("前方50.00米发生交通事故"));
    qDeleteAll(out);
}

// Merging behind the end of the approach: the car is first in its lane and turns onto an exit
// link that another connector's traffic also feeds; the other vehicle drives on that connector.
class MergingCautionTest : public CautionsTest
{
protected:
    void SetUp() override
    {
        CautionsTest::SetUp();
        // The turn whose exit lies at more than 60 degrees (counter-clockwise) from the approach.
        QList<QPointF> own;
        mEntry->getPointList(own);
        for (IConnector* c : mEntry->toConnectors()) {
            GConnector* connector = GConnector::iToGConnector(c);
            QList<QPointF> to;
            connector->toGLink()->getPointList(to);
            const double angle = QLineF(to.first(), to.last()).angleTo(QLineF(own.first(), own.last()));
            if (angle > 60 && angle < 180)
                mTurn = connector;
        }
        ASSERT_TRUE(mTurn);
        // A lane connector of another connector that ends on a lane the turn leads to.
        QList<GLane*> targets;
        for (GLaneConnector* glc : mTurn->gLaneConnectors())
            targets.append(glc->toGLane());
        for (GConnector* other : gpScene->mlGConnector)
            if (other != mTurn)
                for (GLaneConnector* glc : other->gLaneConnectors())
                    if (targets.contains(glc->toGLane()))
                        mOther = glc;
        ASSERT_TRUE(mOther);
    }

    // The car whose front is `front` metres before the end of the approach, with the turn next.
    GVehicle* carBeforeTheEnd(double front, double speed)
    {
        GVehicle* v = start(mEntry->length() - front - 2.5, speed);
        VehicleDriving* d = v->driver();
        d->route().setNextRoad(mTurn);
        d->neighbours().setLeader(nullptr);
        d->neighbours().setLeaderGap(NetUnits::metresToPixels(1000));
        return v;
    }
    // A started vehicle on the other lane connector with `left` metres to its end.
    GVehicle* merger(double left, double speed)
    {
        GVehicle* v = RunContext::vehicles().pools().vehicles().acquire();
        mVehicles.append(v);
        v->init(mOther, new Vehicle(typeOf(7, 5)));
        v->startDriving();
        VehicleDriving* d = v->driver();
        d->vehicleRecord()->mLength = 5;
        const double dist = mOther->length() - left - 2.5;
        QPointF point;
        int segment = 0;
        EXPECT_TRUE(mOther->getPointAndIndexByDist(dist, point, segment));
        d->motion().setX(point.x());
        d->motion().setY(point.y());
        d->motion().setDistanceInRoad(dist);
        d->motion().change([&](RoadAndSegmIndex& p) { p.mSegmIndex = segment; });
        d->motion().setSpeed(speed);
        RunContext::vehicles().calcGVehicleOnLaneConnector();
        return v;
    }

    GConnector* mTurn = nullptr;
    GLaneConnector* mOther = nullptr;
};

TEST_F(MergingCautionTest, AFirstCarBeforeASharpMergeIsWarnedOnlyWhenItArrivesWithTheOtherVehicle)
{
    struct Case
    {
        const char* name;
        double front, speed;
        int count;
        int grade;
    };
    // The other vehicle reaches the merge in 10 s: 20 m at 2 m/s.
    const QList<Case> cases = {
        {"100 m at 10 m/s arrives with it", 100, 10, 1, 2},
        {"100 m at 2 m/s: 50 s to go", 100, 2, 0, 0},
        {"250 m from the end: beyond 200 m", 250, 10, 0, 0},
    };
    GVehicle* other = merger(20, 2);
    ASSERT_EQ(RunContext::vehicles().lGVehileInSameGLC(mOther), QList<GVehicle*>{other});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The arrival of the car at the merge: its front plus the connector, at its speed.
        const double E = c.front + mTurn->length(Default);
        GVehicle* v = carBeforeTheEnd(c.front, c.speed);
        // Within the case's own time to go, the other vehicle arrives about together.
        other->driver()->motion().setSpeed(c.speed > 2 ? (20.0 / (E / c.speed)) : 2);
        CautionChecker checker;
        QList<Caution*> out;
        checker.checkByTrackside(4000, v, out);
        ASSERT_EQ(out.size(), c.count);
        if (c.count == 1) {
            EXPECT_EQ(out.first()->mpEventObj, other);
            EXPECT_EQ(out.first()->mKind, 3);
            EXPECT_EQ(out.first()->mSubKind, 9) << "the other vehicle's type code 7";
            EXPECT_EQ(out.first()->mGrade, c.grade);
            EXPECT_NEAR(out.first()->mDistance, E, 1e-6);
            EXPECT_EQ(out.first()->mMessage, gSimuWords.mCautionMergeCollision.arg(QString::number(E, 'f', 2)));
        }
        qDeleteAll(out);
    }
}

// ---------------------------------------------------------------------------------------------
// Roadside units
// ---------------------------------------------------------------------------------------------

class RoadsideUnitTest : public CautionsTest
{
protected:
    GRsu* unitAt(double along, double radius)
    {
        auto* record = new Rsu();
        record->rsuID = 1;
        record->roadID = mEntry->id();
        mUnit = std::make_unique<GRsu>(record, mEntry);
        const QList<QPointF>* centre = mEntry->mlGLane.first()->centerPoints();
        const QLineF line(centre->first(), centre->last());
        const QPointF at = line.pointAt(along / line.length());
        record->x = at.x();
        record->y = at.y();
        record->detectDist = radius;
        mUnit->calcRoadWatched();
        return mUnit.get();
    }
    static QStringList messages(const QList<Caution*>& cautions)
    {
        QStringList list;
        for (const Caution* c : cautions)
            list << c->mMessage;
        return list;
    }
};

TEST_F(RoadsideUnitTest, ListsOnlyTheCautionsItsVehiclesStillHold)
{
    // Two zones ahead of a type-14 vehicle: two cautions in one pass, the second replacing the
    // first in the vehicle's roadside store.
    accident(150, 20, 30);
    roadWork(200, 30, 40);
    GVehicle* v = start(100, kmh(36), 14);
    GRsu* unit = unitAt(100, 50);
    ASSERT_TRUE(unit->watchedLinks().contains(mEntry));

    RsuSimulator().detect(unit);

    V2xDynaInfo* info = v->v2xDynaInfo();
    ASSERT_TRUE(info);
    const QList<Caution*> held = info->mhRoadsideCaution.values();
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held.first()->mpRsu, unit);
    EXPECT_EQ(held.first()->mSource, 1);
    const QList<Caution*> listed = unit->getCautions(); // copies
    EXPECT_EQ(messages(listed), messages(held)) << "the destroyed first caution is not listed";
    qDeleteAll(listed);
    // Both went to the statistics: one road-work and one accident caution, the latter a limit
    // ahead (36 km/h towards a 30 km/h zone); no collision risk.
    EXPECT_EQ(unit->statistics()->mCounts[0], 1);
    EXPECT_EQ(unit->statistics()->mCounts[1], 1);
    EXPECT_EQ(unit->statistics()->mCounts[2], 1);
    EXPECT_EQ(unit->statistics()->mCounts[3], 0);

    // A second pass replaces the vehicle's caution again; the unit lists the new one only.
    RsuSimulator().detect(unit);
    const QList<Caution*> again = unit->getCautions();
    EXPECT_EQ(again.size(), 1);
    qDeleteAll(again);

    // The vehicle's record goes (end of its trip): its cautions leave the unit with it.
    v->releaseV2xDynaInfo();
    EXPECT_TRUE(unit->getCautions().isEmpty());
}

TEST_F(RoadsideUnitTest, ChecksOnlyStartedVehiclesAboveTypeCode13WithinItsRadius)
{
    accident(250, 20, 30);
    struct Case
    {
        const char* name;
        long typeCode;
        double position;
        bool started;
        bool warned;
    };
    const QList<Case> cases = {
        {"type 14 inside the radius", 14, 100, true, true},
        {"type 13 inside the radius", 13, 100, true, false},
        {"not started", 14, 100, false, false},
        {"outside the radius", 14, 20, true, false},
    };
    GRsu* unit = unitAt(100, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVehicle* v = start(c.position, kmh(36), c.typeCode);
        v->setStarted(c.started);
        RsuSimulator().detect(unit);
        EXPECT_EQ(v->v2xDynaInfo() != nullptr, c.warned);
        const QList<Caution*> listed = unit->getCautions();
        EXPECT_EQ(listed.size(), c.warned ? 1 : 0);
        qDeleteAll(listed);
        v->releaseV2xDynaInfo();
        v->setStarted(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Reactions to zone cautions
// ---------------------------------------------------------------------------------------------

TEST_F(CautionsTest, DesiredSpeedNearAnAccidentZone)
{
    struct Case
    {
        const char* name;
        long typeCode;
        double distance;
        int speedUpLevel;
        double expectedKmh;
        int limitApplied;
    };
    const QList<Case> cases = {
        {"car 15 m before", 1, 15, 0, 30, 0},
        {"car 25 m before", 1, 25, 0, 50, 0},
        {"car 15 m before, speed-up level 2", 1, 15, 2, 36, 0},
        {"car 25 m before, speed-up level 2", 1, 25, 2, 60, 0},
        {"bicycle 15 m before, speed-up level 2", 14, 15, 2, 30, 1},
    };
    GAccidentZone* zone = accident(200, 20, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVehicle* v = start(200 - c.distance, kmh(40), c.typeCode);
        Caution* caution = currentZoneCaution(v, zone, c.distance);
        v->v2xDynaInfo()->mSpeedUpLevel = c.speedUpLevel;
        double speed = kmh(50);
        EXPECT_TRUE(desiredSpeed(v, speed));
        EXPECT_NEAR(speed, kmh(c.expectedKmh), 1e-9);
        EXPECT_EQ(caution->mLimitApplied, c.limitApplied);
    }
}

TEST_F(CautionsTest, DesiredSpeedGivesUpTheCautionOfAZoneBehindOrHidden)
{
    GAccidentZone* zone = accident(50, 20, 30);
    GVehicle* v = start(150, kmh(40));
    double speed = kmh(50);
    EXPECT_FALSE(desiredSpeed(v, speed)) << "no V2X information";

    currentZoneCaution(v, zone, -100); // the zone's 20 m lie far behind
    bool reroute = false;
    EXPECT_FALSE(desiredSpeed(v, speed, &reroute));
    EXPECT_TRUE(reroute);
    EXPECT_EQ(v->v2xDynaInfo()->currCaution(), nullptr);
    EXPECT_DOUBLE_EQ(speed, kmh(50));

    currentZoneCaution(v, zone, 10);
    zone->setVisible(false);
    reroute = false;
    EXPECT_FALSE(desiredSpeed(v, speed, &reroute));
    EXPECT_TRUE(reroute);
    EXPECT_EQ(v->v2xDynaInfo()->currCaution(), nullptr);
}

// The desired speed the vehicle's speeds give it away from any zone: without connected-vehicle
// information the one of its record and lane, with it raised by the information's speed-up level
// (1 + level / 10).
TEST_F(CautionsTest, DesiredSpeedTakesTheSpeedUpLevelOfTheInformationOnly)
{
    GVehicle* v = start(50, kmh(40));
    v->releaseV2xDynaInfo();
    const double plain = v->driver()->desirSpeed(Default);
    ASSERT_GT(plain, 0);
    struct Case
    {
        const char* name;
        int level;
        double factor;
    };
    const Case cases[] = {{"level 0", 0, 1.0}, {"level 2", 2, 1.2}, {"level 5", 5, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ensureInfo(v)->mSpeedUpLevel = c.level;
        EXPECT_NEAR(v->driver()->desirSpeed(Default), c.factor * plain, 1e-9);
    }
    v->releaseV2xDynaInfo();
    EXPECT_DOUBLE_EQ(v->driver()->desirSpeed(Default), plain);
}

TEST_F(CautionsTest, LaneChangeDistanceBeforeAZone)
{
    struct Case
    {
        const char* name;
        long typeCode;
        double length;
        int lanesToChange;
        bool accidentZone;
        double expected;
    };
    const QList<Case> cases = {
        {"car, two lanes, road-work zone", 1, 5, 2, false, 100 - 2.5 - 35 - 20},
        {"12 m bus, two lanes, road-work zone", 1, 12, 2, false, 100 - 6 - 84 - 20 - 40},
        {"car, three lanes count as two", 1, 5, -3, false, 100 - 2.5 - 35 - 20},
        {"car, one lane, accident zone", 1, 5, 1, true, 100 - 2.5 - 17.5 - 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVehicle* v = start(50, kmh(40), c.typeCode, c.length);
        EventObjChecker checker;
        Caution* caution = c.accidentZone ? checker.accidentCaution(0, v, accident(150, 20, 30), 100)
                                          : checker.roadWorkCaution(0, v, roadWork(150, 30, 40), 100);
        checker.applyCaution(v, caution);
        v->v2xDynaInfo()->setCurrCaution(caution);
        v->driver()->laneChanger().setTargetLaneDiff(c.lanesToChange);
        double dist = 1e9;
        EXPECT_TRUE(DrivingAccess::cautions(*v->driver()).re_calcChangeLaneSafeDist(DrivingAccess::cautionVehicle(*v->driver()), dist));
        EXPECT_NEAR(dist, c.expected, 1e-6);
        double toZone = 0;
        EXPECT_TRUE(DrivingAccess::cautions(*v->driver()).re_calcDistToEventObj(toZone));
        EXPECT_DOUBLE_EQ(toZone, 100);
    }
    // Without a caution and without lane limits there is nothing to say.
    GVehicle* plain = start(50, kmh(40));
    double dist = 7;
    EXPECT_FALSE(DrivingAccess::cautions(*plain->driver()).re_calcChangeLaneSafeDist(DrivingAccess::cautionVehicle(*plain->driver()), dist));
    EXPECT_FALSE(DrivingAccess::cautions(*plain->driver()).re_calcDistToEventObj(dist));
    EXPECT_EQ(dist, 7);
}

TEST_F(CautionsTest, ClosedLanesOfTheRelevantZone)
{
    GAccidentZone* zone = accident(150, 20, 30, {1}); // control length 50 m
    struct Case
    {
        const char* name;
        double distance;
        QList<int> lanes;
        bool current;
    };
    const QList<Case> cases = {
        {"30 m before", 30, {1}, true},
        {"60 m before: beyond the control length", 60, {}, false},
        {"inside the zone", -10, {1}, true},
        {"past the zone", -25, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVehicle* v = start(150 - c.distance, kmh(40));
        EventObjChecker checker;
        Caution* caution = checker.accidentCaution(0, v, zone, c.distance);
        checker.applyCaution(v, caution);
        EXPECT_EQ(DrivingAccess::cautions(*v->driver()).re_calcLimitedLaneNumber(DrivingAccess::cautionVehicle(*v->driver())), c.lanes);
        EXPECT_EQ(v->v2xDynaInfo()->currCaution(), c.current ? caution : nullptr);
    }
}

TEST_F(CautionsTest, AVehicleSlowsToTheLimitOfAnAccidentZoneWhileItPassesIt)
{
    // An accident zone with a 20 km/h limit from 200 m to 230 m on lane 0 of the approach; a car
    // at 50 km/h from 60 m. The movement files the zone cautions; the plug-in above makes the
    // zone caution current before every speed trace.
    GAccidentZone* zone = accident(200, 30, 20);
    GVehicle* v = start(60, kmh(50));
    VehicleDriving* d = v->driver();
    kovatest::usePlugin(&mLaneJudgement);
    d->plugin().setSimulator(mLaneJudgement.customerSimulator());
    d->vehicleRecord()->mDesirSpeed = kmh(50);
    double fastestBefore = 0, fastestInside = 0;
    for (int batch = 0; batch < 400 && d->getCurrRoad() == mEntry && d->motion().distanceInRoad() < 230; ++batch) {
        drive(v);
        const double front = d->motion().distanceInRoad() + 2.5;
        if (front > 120 && front < 160)
            fastestBefore = std::max(fastestBefore, d->currSpeedValue());
        if (front > 205 && front < 230)
            fastestInside = std::max(fastestInside, d->currSpeedValue());
    }
    ASSERT_TRUE(v->v2xDynaInfo());
    EXPECT_TRUE(v->v2xDynaInfo()->mhCloudCaution.contains(V2xDynaInfo::keyOf(zone)));
    EXPECT_GT(fastestBefore, kmh(40)) << "free driving before the zone";
    EXPECT_GT(fastestInside, 0) << "the car drives through the zone";
    EXPECT_LE(fastestInside, kmh(20) * 1.05) << "inside the zone no faster than its limit";
}

TEST_F(CautionsTest, AHardBrakingCarHoldingACautionBrakesWithItsOwnDeceleration)
{
    // A car at 15 m/s 3 m behind a standing car: the car-following law asks for the maximum
    // deceleration. Holding a current caution, the car brakes with its own deceleration instead.
    GAccidentZone* zone = accident(250, 20, 30);
    GVehicle* leader = start(108, 0);
    struct Case
    {
        const char* name;
        bool caution;
    };
    for (const Case& c : {Case{"no caution", false}, Case{"holding a caution", true}}) {
        SCOPED_TRACE(c.name);
        GVehicle* v = start(100, 15);
        VehicleDriving* d = v->driver();
        d->vehicleRecord()->mMaxDece = 8;
        d->vehicleRecord()->mDesirDece = 3;
        d->bounds().setSubStepLength(0.1);
        d->followingChoice().setType(1);
        d->neighbours().setLeader(leader);
        d->neighbours().setLeaderGap(3);
        if (c.caution)
            currentZoneCaution(v, zone, 150);
        RoadAndSegmIndex index = d->roadAndSegm();
        d->speeds().followNormally(index);
        EXPECT_NEAR(d->motion().speed(), 15 - (c.caution ? 3 : 8) * 0.1, 1e-9);
    }
}

} // namespace cautions_test
