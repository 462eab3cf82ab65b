// What the run's image holds as standing on its roads and paths besides lamps and areas: for each
// kind the same objects in the same order as the scene's own answer that a vehicle's step asked
// before, on several sample networks; and a new image between batches once one of them was added,
// moved or removed. Each decision point's distance from its link's start comes kept as the
// point answers it, bit for bit, also after the point or its lane's line changed between batches.
// A lane's or lane connector's centre line written between batches, by any of its writers, gives
// a new image holding the line as written.
#include <gtest/gtest.h>

#include <QMap>
#include <cmath>
#include <cstring>
#include <functional>

#include "AccidentZone.h"
#include "DecisionPoint.h"
#include "GAccidentZone.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GRoadWorkZone.h"
#include "GVehicleDetector.h"
#include "GraphicsScene.h"
#include "IBusLine.h"
#include "IBusStation.h"
#include "LimitedZone.h"
#include "RoadWorkZone.h"
#include "RunImage.h"
#include "SampleNets.h"
#include "SimuNetFixture.h"
#include "VehicleDetector.h"
#include "VehicleDetectorSimulator.h"
#include "ZoneLane.h"

namespace run_image_standing_test {

enum class Sample { Crossroads, Grid, TollPlazaRoads };

struct SampleCase
{
    const char* name;
    Sample sample;
};

class RunImageStandingTest : public simutest::SimuNetFixture, public ::testing::WithParamInterface<SampleCase>
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        switch (GetParam().sample) {
        case Sample::Crossroads:
            mBuilt = samplenets::buildCrossroads(net());
            break;
        case Sample::Grid:
            mBuilt = samplenets::buildGrid(net(), samplenets::kGridFlowPerEntry, 3);
            break;
        case Sample::TollPlazaRoads:
            mBuilt = samplenets::buildTollPlazaRoads(net(), 600);
            break;
        }
        ASSERT_TRUE(mBuilt.ok()) << mBuilt.error.toStdString();
        ASSERT_GE(gpScene->mlGLink.size(), 2);
        gpScene->buildRelations();
    }
    void TearDown() override
    {
        runimage::clear();
        SimuNetFixture::TearDown();
    }

    GLink* linkAt(int i) const { return gpScene->mlGLink.at(i % gpScene->mlGLink.size()); }

    // Zones on a link (metres = pixels at the fixture's scale), each the scene's newest item.
    GRoadWorkZone* roadWork(GLink* link, double location, double length)
    {
        auto* r = new RoadWorkZone();
        r->roadWorkZoneId = ++mZoneId;
        r->roadID = int(link->id());
        r->location = location;
        r->zoneLength = length;
        r->limitSpeed = 10;
        r->lanes.append(new ZoneLane(int(mZoneId), 0, -1));
        auto* zone = new GRoadWorkZone(r, false);
        gpScene->addCustomerItem(zone);
        return zone;
    }
    GAccidentZone* accident(GLink* link, double location, double length)
    {
        auto* r = new AccidentZone();
        r->accidentZoneId = ++mZoneId;
        r->roadId = link->id();
        r->location = float(location);
        r->zoneLength = float(length);
        r->limitedSpeed = 5;
        r->lanes.append(new ZoneLane(int(mZoneId), 0, -1));
        auto* zone = new GAccidentZone(r);
        gpScene->addCustomerItem(zone);
        return zone;
    }
    GLimitedZone* limited(GLink* link, double location, double length)
    {
        auto* r = new LimitedZone();
        r->limitedZoneId = ++mZoneId;
        r->roadId = int(link->id());
        r->location = location;
        r->zoneLength = length;
        r->limitSpeed = 8;
        r->lanes.append(new ZoneLane(int(mZoneId), 0, -1));
        auto* zone = new GLimitedZone(r);
        gpScene->addCustomerItem(zone);
        return zone;
    }
    // Zones of each kind on a few links, several on one link (the order of equals matters).
    void addZones()
    {
        roadWork(linkAt(0), 20, 30);
        accident(linkAt(0), 60, 10);
        limited(linkAt(0), 90, 20);
        limited(linkAt(1), 10, 20);
        roadWork(linkAt(1), 50, 40);
        accident(linkAt(2), 30, 10);
    }

    // Every road's event objects in the image against the scene's own answer.
    void expectEventObjectsAsTheSceneLists()
    {
        const runimage::Image* image = runimage::current();
        ASSERT_NE(image, nullptr);
        for (const runimage::Road& road : image->roads()) {
            SCOPED_TRACE(road.section->sectionId());
            EXPECT_EQ(road.eventObjects, gpScene->mhCustomerItemOnRoad.values(road.section).toVector());
            const QVector<CustomerGraphicsObject*>* held = runimage::eventObjectsOn(road.section);
            ASSERT_NE(held, nullptr);
            EXPECT_EQ(*held, road.eventObjects);
        }
    }

    // A link with a road after it (the first of the scene's, from the i-th on), and that road.
    std::pair<GLink*, GLink*> linkWithNext(int i) const
    {
        for (int k = 0; k < gpScene->mlGLink.size(); ++k) {
            GLink* link = linkAt(i + k);
            for (GConnector* connector : link->mlToGConnector)
                if (connector && connector->toGLink())
                    return {link, connector->toGLink()};
        }
        return {nullptr, nullptr};
    }
    GBusStation* station(GLink* link, double at, double metres)
    {
        return GBusStation::iToGBusStation(
            net()->createBusStation(link->mlGLane.first(), metres, at, QString(), Metric));
    }
    // Two lines, each with stations on both its links, one station served by both.
    void addBusLines()
    {
        const auto [from, to] = linkWithNext(0);
        ASSERT_NE(from, nullptr);
        mLines[0] = GBusLine::iToBusLine(net()->createBusLine({from, to}));
        mLines[1] = GBusLine::iToBusLine(net()->createBusLine({from, to}));
        ASSERT_TRUE(mLines[0] && mLines[1]);
        GBusStation* shared = station(from, 60, 15);
        for (GBusStation* s : {station(from, 20, 15), shared, station(to, 30, 15)})
            ASSERT_TRUE(net()->addBusStationToLine(mLines[0], s));
        for (GBusStation* s : {shared, station(from, 100, 15), station(to, 80, 15)})
            ASSERT_TRUE(net()->addBusStationToLine(mLines[1], s));
    }
    void expectBusStationsAsTheLinesList()
    {
        const runimage::Image* image = runimage::current();
        ASSERT_NE(image, nullptr);
        for (GBusLine* line : qAsConst(gpScene->mlGBusLine))
            for (GLink* link : qAsConst(gpScene->mlGLink)) {
                SCOPED_TRACE(link->id());
                const QVector<GBusStation*>* held = runimage::busStationsOn(line, link);
                ASSERT_NE(held, nullptr);
                EXPECT_EQ(*held, line->busStationOnLink(link).toVector());
            }
    }

    // A vehicle detector of the scene (its newest) on the lane number (from 1) of the road.
    GVehicleDetector* detector(long roadId, int laneNumber, int toLaneNumber = -1)
    {
        auto* record = new VehicleDetector();
        record->vehicleDetectorId = ++mDetectorId;
        record->roadId = roadId;
        record->laneNumber = laneNumber;
        record->toLaneNumber = toLaneNumber;
        auto* item = new GVehicleDetector(record);
        gpScene->mlGVehicleDetector.append(item);
        return item;
    }
    // On lanes of two links, past a link's lanes, on a lane connector and on a road no link has.
    void addDetectors()
    {
        detector(linkAt(0)->id(), 1);
        detector(linkAt(1)->id(), linkAt(1)->mlGLane.size());
        detector(linkAt(0)->id(), 1);
        detector(linkAt(0)->id(), linkAt(0)->mlGLane.size() + 1);
        detector(linkAt(0)->id(), 0);
        detector(linkAt(1)->id(), 1, 1);
        detector(-5, 1);
    }
    void expectDetectorLanesAsFoundAnew()
    {
        const std::vector<runimage::WatchedLane>* watched = runimage::vehicleDetectors();
        ASSERT_NE(watched, nullptr);
        ASSERT_EQ(watched->size(), std::size_t(gpScene->mlGVehicleDetector.size()));
        for (int i = 0; i < gpScene->mlGVehicleDetector.size(); ++i) {
            SCOPED_TRACE(i);
            GVehicleDetector* detector = gpScene->mlGVehicleDetector.at(i);
            EXPECT_EQ((*watched)[std::size_t(i)].detector, detector);
            EXPECT_EQ((*watched)[std::size_t(i)].lane, VehicleDetectorSimulator::detectionLane(detector));
        }
    }

    // One change between batches after another: each gives a new image (where it must), which
    // answers as the scene does, and a refresh right after keeps it.
    struct Change
    {
        const char* what;
        std::function<void()> apply;
        bool renews = true; // false: the image may stay or be renewed
    };
    template <std::size_t N>
    void expectEachChangeTakenAsTheScene(const Change (&changes)[N], const std::function<void()>& expectAsTheScene)
    {
        for (const Change& change : changes) {
            SCOPED_TRACE(change.what);
            const runimage::Image* before = runimage::current();
            change.apply();
            const bool renewed = runimage::refresh(gpScene);
            if (change.renews) {
                EXPECT_TRUE(renewed);
                EXPECT_NE(runimage::current(), before);
            }
            expectAsTheScene();
            EXPECT_FALSE(runimage::refresh(gpScene));
        }
    }

    // Every decision point of the scene: its distance as the road of its link keeps it in the
    // image is the point's own answer, bit for bit.
    void expectPointDistancesAsThePointsAnswer()
    {
        ASSERT_NE(runimage::current(), nullptr);
        // The section asked last (by the loop below, for an older image): remembered with the
        // image that answered, so a new image answers it anew.
        if (!gpScene->mlGDecisionPoint.isEmpty()) {
            ISection* lastAsked = gpScene->mlGDecisionPoint.last()->mpGLink;
            EXPECT_EQ(runimage::roadOfSection(lastAsked), runimage::roadOf(lastAsked));
        }
        for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint)) {
            SCOPED_TRACE(point->id());
            // As a vehicle's step finds it: the road of the section gLink answered for last,
            // remembered per image.
            ISection* section = point->mpGLink;
            ASSERT_EQ(runimage::gLink(section), point->mpGLink);
            const runimage::Road* road = runimage::roadOfSection(section);
            ASSERT_NE(road, nullptr);
            EXPECT_EQ(road, runimage::roadOf(section));
            EXPECT_EQ(road->link, point->mpGLink);
            const double* kept = road->fromStartOf(point);
            ASSERT_NE(kept, nullptr);
            const double answer = point->distance();
            EXPECT_EQ(std::memcmp(kept, &answer, sizeof answer), 0) << *kept << " kept, " << answer << " answered";
        }
    }
    // The lane's centre line given again through its 3D lines, each point shifted by `dy` pixels.
    static void reshape(GLane* lane, float dy)
    {
        QMap<QString, QList<QVector3D>> lines;
        const std::pair<const char*, QList<QVector3D>> sides[] = {{"left", lane->leftBreakPoint3Ds()},
                                                                  {"center", lane->centerBreakPoint3Ds()},
                                                                  {"right", lane->rightBreakPoint3Ds()}};
        for (const auto& side : sides) {
            QList<QVector3D> points = side.second;
            for (QVector3D& p : points)
                p.setY(p.y() + dy);
            lines.insert(QString::fromLatin1(side.first), points);
        }
        lane->reBuildCenterAndMarginPoints(lines);
    }

    // The same lines, every point the same bits.
    template <typename Line> static bool sameLine(const QVector<QPointF>& kept, const Line& now)
    {
        if (kept.size() != now.size())
            return false;
        for (int i = 0; i < kept.size(); ++i)
            if (std::memcmp(&kept.at(i), &now.at(i), sizeof(QPointF)) != 0)
                return false;
        return true;
    }
    // Every path of the run's image holds its lane's or lane connector's centre line as it is now.
    void expectPathsWithTheLinesOfTheirItems()
    {
        const runimage::Image* image = runimage::current();
        ASSERT_NE(image, nullptr);
        for (const runimage::Path& path : image->paths()) {
            if (path.lane)
                EXPECT_TRUE(sameLine(path.centre, *path.lane->centerPoints())) << "lane " << path.lane->id();
            if (path.laneConnector)
                EXPECT_TRUE(sameLine(path.centre, path.laneConnector->centerPoints()))
                    << "lane connector " << path.laneConnector->id();
        }
    }
    // The 3D lines of a lane connector, each point shifted by `dy` pixels, given to it again.
    static void reshape(GLaneConnector* laneConnector, float dy)
    {
        QMap<QString, QList<QVector3D>> lines;
        const std::pair<const char*, QList<QVector3D>> sides[] = {{"left", laneConnector->leftBreakPoint3Ds()},
                                                                  {"center", laneConnector->centerBreakPoint3Ds()},
                                                                  {"right", laneConnector->rightBreakPoint3Ds()}};
        for (const auto& side : sides) {
            QList<QVector3D> points = side.second;
            for (QVector3D& p : points)
                p.setY(p.y() + dy);
            lines.insert(QString::fromLatin1(side.first), points);
        }
        laneConnector->reBuildPoints(lines);
    }

    samplenets::SampleNetwork mBuilt;
    long mZoneId = 0;
    long mDetectorId = 0;
    GBusLine* mLines[2] = {nullptr, nullptr};
};

TEST_P(RunImageStandingTest, EventObjectsComeAsTheScenesRoadRelationListsThem)
{
    // None on any road: an empty list for each.
    runimage::build(gpScene);
    expectEventObjectsAsTheSceneLists();
    addZones();
    // A step of the image without zones asks for the first link's link last: the next image
    // answers anew for it.
    ASSERT_EQ(runimage::gLink(static_cast<ISection*>(linkAt(0))), linkAt(0));
    runimage::build(gpScene);
    ASSERT_EQ(runimage::eventObjectsOn(linkAt(0))->size(), 3) << "asked first in the new image";
    expectEventObjectsAsTheSceneLists();
    ASSERT_EQ(runimage::eventObjectsOn(linkAt(0))->size(), 3);
    // Outside a run the scene is asked.
    runimage::clear();
    EXPECT_EQ(runimage::eventObjectsOn(linkAt(0)), nullptr);
}

TEST_P(RunImageStandingTest, AnEventObjectAddedMovedOrRemovedBetweenBatchesGivesANewImage)
{
    addZones();
    runimage::build(gpScene);
    EXPECT_FALSE(runimage::refresh(gpScene));
    GLimitedZone* moving = nullptr;
    const Change changes[] = {
        {"added", [&] { moving = limited(linkAt(1), 120, 10); }, true},
        {"moved to another road",
         [&] {
             gpScene->mhCustomerItemOnRoad.remove(linkAt(1), moving);
             gpScene->mhCustomerItemOnRoad.insert(linkAt(2), moving);
         },
         true},
        {"moved back",
         [&] {
             gpScene->mhCustomerItemOnRoad.remove(linkAt(2), moving);
             gpScene->mhCustomerItemOnRoad.insert(linkAt(1), moving);
         },
         true},
        {"removed", [&] { gpScene->removeCustomerItem(moving, nullptr, false); }, true},
        {"relations built anew", [&] { gpScene->buildRelations(); }, false},
    };
    expectEachChangeTakenAsTheScene(changes, [&] { expectEventObjectsAsTheSceneLists(); });
}

TEST_P(RunImageStandingTest, BusStationsComeAsEachLineListsThemOnALink)
{
    addBusLines();
    runimage::build(gpScene);
    expectBusStationsAsTheLinesList();
    const auto [from, to] = linkWithNext(0);
    EXPECT_EQ(runimage::busStationsOn(mLines[0], from)->size(), 2);
    EXPECT_EQ(runimage::busStationsOn(mLines[1], to)->size(), 1);
    // A line the image does not hold, a connector, and outside a run: the line is asked.
    GBusLine* other = GBusLine::iToBusLine(net()->createBusLine({from, to}));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(runimage::busStationsOn(other, from), nullptr);
    if (!from->mlToGConnector.isEmpty())
        EXPECT_EQ(runimage::busStationsOn(mLines[0], from->mlToGConnector.first()), nullptr);
    runimage::clear();
    EXPECT_EQ(runimage::busStationsOn(mLines[0], from), nullptr);
}

TEST_P(RunImageStandingTest, ABusStationAddedMovedOrRemovedBetweenBatchesGivesANewImage)
{
    addBusLines();
    runimage::build(gpScene);
    EXPECT_FALSE(runimage::refresh(gpScene));
    const auto [from, to] = linkWithNext(0);
    GBusStation* added = nullptr;
    GBusStation* first = mLines[0]->gBusStations().first();
    const Change changes[] = {
        {"added to a line", [&] { ASSERT_TRUE(net()->addBusStationToLine(mLines[0], added = station(to, 120, 10))); }},
        {"taken off a line", [&] { ASSERT_TRUE(net()->removeBusStationFromLine(mLines[0], first)); }},
        {"put back on the line", [&] { ASSERT_TRUE(net()->addBusStationToLine(mLines[0], first)); }},
        {"taken off its line and removed",
         [&] {
             ASSERT_TRUE(net()->removeBusStationFromLine(mLines[0], added));
             ASSERT_TRUE(net()->removeBusStation(added));
         }},
        {"a new line",
         [&] {
             ASSERT_NE(net()->createBusLine({from, to}), nullptr);
         }},
    };
    expectEachChangeTakenAsTheScene(changes, [&] { expectBusStationsAsTheLinesList(); });
}

TEST_P(RunImageStandingTest, VehicleDetectorsComeInTheScenesOrderWithTheLanesTheyWatch)
{
    addDetectors();
    runimage::build(gpScene);
    expectDetectorLanesAsFoundAnew();
    const std::vector<runimage::WatchedLane>& watched = *runimage::vehicleDetectors();
    EXPECT_EQ(watched[0].lane, linkAt(0)->mlGLane.first());
    EXPECT_EQ(watched[3].lane, nullptr);
    EXPECT_EQ(watched[5].lane, nullptr);
    EXPECT_EQ(watched[6].lane, nullptr);
    runimage::clear();
    EXPECT_EQ(runimage::vehicleDetectors(), nullptr);
}

TEST_P(RunImageStandingTest, AVehicleDetectorAddedMovedOrRemovedBetweenBatchesGivesANewImage)
{
    addDetectors();
    runimage::build(gpScene);
    EXPECT_FALSE(runimage::refresh(gpScene));
    VehicleDetector* first = gpScene->mlGVehicleDetector.first()->record();
    GVehicleDetector* added = nullptr;
    const Change changes[] = {
        {"added", [&] { added = detector(linkAt(1)->id(), 1); }},
        {"to another lane", [&] { first->laneNumber = 2; }},
        {"to another road", [&] { first->roadId = linkAt(2)->id(); }},
        {"onto a lane connector", [&] { first->toLaneNumber = 1; }},
        {"back onto the link", [&] { first->toLaneNumber = -1; }},
        {"removed", [&] { gpScene->mlGVehicleDetector.removeAll(added); }},
    };
    expectEachChangeTakenAsTheScene(changes, [&] { expectDetectorLanesAsFoundAnew(); });
    delete added;
}

TEST_P(RunImageStandingTest, DecisionPointDistancesComeKeptAsEachPointAnswers)
{
    if (GetParam().sample != Sample::TollPlazaRoads)
        ASSERT_FALSE(gpScene->mlGDecisionPoint.isEmpty());
    runimage::build(gpScene);
    expectPointDistancesAsThePointsAnswer();
    // A link's first point of the scene's list is its road's decision point, kept with the others.
    for (const runimage::Road& road : runimage::current()->roads()) {
        // Each road found from its section, looked up or remembered.
        EXPECT_EQ(runimage::roadOfSection(road.section), &road);
        EXPECT_EQ(runimage::roadOfSection(road.section), &road);
        if (road.decisionPoint)
            EXPECT_NE(road.fromStartOf(road.decisionPoint), nullptr);
        for (const runimage::Road::PointFromStart& held : road.pointsFromStart)
            EXPECT_EQ(held.point->link(), static_cast<ILink*>(road.link));
    }
    // A point on no link of the image, or none, is not kept.
    const runimage::Road& first = runimage::current()->roads().front();
    EXPECT_EQ(first.fromStartOf(nullptr), nullptr);
    // After the run no road is answered, remembered or not.
    runimage::clear();
    EXPECT_EQ(runimage::roadOfSection(first.section), nullptr);
}

TEST_P(RunImageStandingTest, ADecisionPointMovedOrItsLaneReshapedBetweenBatchesGivesANewImage)
{
    if (gpScene->mlGDecisionPoint.isEmpty())
        ASSERT_NE(net()->createDecisionPoint(linkAt(0), 40), nullptr);
    GDecisionPoint* point = gpScene->mlGDecisionPoint.first();
    ASSERT_NE(point->mpDecisionPoint, nullptr);
    GLane* middle = point->mpGLink->middleLane();
    ASSERT_NE(middle, nullptr);
    runimage::build(gpScene);
    EXPECT_FALSE(runimage::refresh(gpScene));
    const double x = point->mpDecisionPoint->X;
    const Change changes[] = {
        {"moved along its link", [&] { point->mpDecisionPoint->X = x + 7.5; }},
        {"moved by one ulp", [&] { point->mpDecisionPoint->X = std::nextafter(point->mpDecisionPoint->X, 1e300); }},
        {"put back", [&] { point->mpDecisionPoint->X = x; }},
        {"its place written again as it is", [&] { point->mpDecisionPoint->X = x; }, false},
        {"its lane's line shifted sideways", [&] { reshape(middle, 2.0f); }},
        {"its lane's line given again as it is", [&] { reshape(middle, 0.0f); }, false},
        {"its link reshaped and the point kept on it",
         [&] {
             reshape(middle, -2.0f);
             point->adjust();
         }},
        {"a new point on another link", [&] { ASSERT_NE(net()->createDecisionPoint(linkAt(1), 25), nullptr); }},
    };
    expectEachChangeTakenAsTheScene(changes, [&] { expectPointDistancesAsThePointsAnswer(); });
}

TEST_P(RunImageStandingTest, ALaneOrLaneConnectorLineWrittenBetweenBatchesGivesANewImageWithThatLine)
{
    GLink* link = linkAt(0);
    ASSERT_FALSE(link->mlGLane.isEmpty());
    GLane* lane = link->mlGLane.first();
    ASSERT_FALSE(gpScene->mlGLaneConnector.isEmpty());
    GLaneConnector* laneConnector = gpScene->mlGLaneConnector.first();
    ASSERT_GE(laneConnector->centerPoints().size(), 2);
    runimage::build(gpScene);
    expectPathsWithTheLinesOfTheirItems();
    EXPECT_FALSE(runimage::refresh(gpScene));
    // Each writer of a line, whether or not the line comes out different: a new image is the
    // only way a reader of the image learns of it (nothing else the image compares changes).
    const Change changes[] = {
        {"a lane's lines given anew, shifted sideways", [&] { reshape(lane, 1.5f); }},
        {"a lane's lines given anew as they are", [&] { reshape(lane, 0.0f); }},
        {"a lane adjusted to its link", [&] { lane->adjust(); }},
        {"a lane's lines computed anew from its link",
         [&] {
             lane->computeLines(GLane::vertexLineOf(link), true);
             lane->finishLines(true);
         }},
        {"a link adjusted with its lanes", [&] { linkAt(1)->adjust(); }},
        {"a lane connector's lines given anew, shifted sideways", [&] { reshape(laneConnector, -1.25f); }},
        {"a lane connector adjusted to its lanes", [&] { laneConnector->adjust(); }},
        {"a lane connector's points computed anew", [&] { laneConnector->calcuPointsAndLength(); }},
    };
    expectEachChangeTakenAsTheScene(changes, [&] {
        expectPathsWithTheLinesOfTheirItems();
        expectPointDistancesAsThePointsAnswer();
    });
}

const SampleCase kSamples[] = {
    {"Crossroads", Sample::Crossroads},
    {"Grid", Sample::Grid},
    {"TollPlazaRoads", Sample::TollPlazaRoads},
};

INSTANTIATE_TEST_SUITE_P(Samples, RunImageStandingTest, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<SampleCase>& info) { return info.param.name; });

} // namespace run_image_standing_test
