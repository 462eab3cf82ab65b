// The run's image of the network: every lane and lane connector by a dense index with its centre
// line, what follows it and the lamps, areas and merging lane connectors the scene lists for it,
// every link with its first decision point; the scene items behind interface pointers
// answered as the casts answer them, also for objects the image does not hold; and a new image
// between batches once roads or lamps were built during the run, the old one staying readable.
#include <gtest/gtest.h>

#include <QSet>
#include <QVector>
#include <algorithm>
#include <functional>
#include <memory>

#include "CrossPointInfo.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GSignalLamp.h"
#include "GeometryTools.h"
#include "KovaFakeSections.h"
#include "RunImage.h"
#include "RunImageItems.h"
#include "SampleNets.h"
#include "SignalsFixture.h"

namespace run_image_test {

class RunImageTest : public signals_fixture::SignalsFixture
{
protected:
    void SetUp() override
    {
        SignalsFixture::SetUp();
        mBuilt = samplenets::buildCrossroads(net());
        ASSERT_TRUE(mBuilt.ok()) << mBuilt.error.toStdString();
        ASSERT_FALSE(gpScene->mlGSignalLamp.isEmpty());
        ASSERT_FALSE(gpScene->mlGLaneConnector.isEmpty());
    }
    void TearDown() override
    {
        runimage::clear();
        SignalsFixture::TearDown();
    }

    // A reduced-speed area for cars on the first lane of `road`, `location` m from its start and
    // `length` m long, placed by the scene's relations; the scene's newest area.
    GReduceSpeedArea* addReduceSpeedArea(long roadId, double location, double length)
    {
        Online::DynaReduceSpeedVehiTypeParam car;
        car.vehicleTypeCode = 1;
        car.avgSpeed = 20;
        Online::DynaReduceSpeedIntervalParam interval;
        interval.endTime = 3600;
        interval.mlReduceSpeedVehicleTypeParam = {car};
        Online::DynaReduceSpeedAreaParam param;
        param.roadId = roadId;
        param.laneNumber = 0;
        param.location = location;
        param.areaLength = length;
        param.mlReduceSpeedIntervalParam = {interval};
        if (!net()->createReduceSpeedArea(param))
            return nullptr;
        gpScene->buildRelations();
        return gpScene->mlGReduceSpeedArea.last();
    }

    samplenets::SampleNetwork mBuilt;
};

TEST_F(RunImageTest, EveryLaneAndLaneConnectorHasADenseIndexWithItsLineWhatFollowsAndItsLamps)
{
    runimage::build(gpScene);
    const runimage::Image* image = runimage::current();
    ASSERT_NE(image, nullptr);
    const auto& paths = image->paths();
    ASSERT_EQ(int(paths.size()), gpScene->mlGLane.size() + gpScene->mlGLaneConnector.size());

    int lanesSeen = 0;
    for (int i = 0; i < int(paths.size()); ++i) {
        SCOPED_TRACE(i);
        const runimage::Path& path = paths[std::size_t(i)];
        ASSERT_NE(path.object, nullptr);
        EXPECT_EQ(image->pathIndex(path.object), i);
        ASSERT_TRUE((path.lane != nullptr) != (path.laneConnector != nullptr));
        // Lanes first, link after link in the scene's order.
        if (path.lane)
            EXPECT_EQ(i, lanesSeen++);
        const runimage::Road& road = image->roads()[std::size_t(path.road)];
        EXPECT_TRUE(road.paths.contains(i));

        const QList<QPointF> centre =
            path.lane ? *path.lane->centerPoints() : path.laneConnector->centerPoints().toList();
        ASSERT_EQ(path.centre.size(), centre.size());
        EXPECT_EQ(path.centre.toList(), centre);
        // A lane connector's line is its own, shared, not a copy.
        if (path.laneConnector)
            EXPECT_EQ(path.centre.constData(), path.laneConnector->centerPoints().constData());
        if (path.lane) {
            EXPECT_EQ(path.width, path.lane->width());
            EXPECT_EQ(path.limitSpeed, road.link->limitSpeed());
        } else {
            EXPECT_EQ(path.limitSpeed, road.connector->limitSpeed());
        }

        // A lane connector follows its from-lane and leads to its to-lane; a lane leads to the
        // lane connectors leaving it and follows those ending on it.
        if (GLaneConnector* glc = path.laneConnector) {
            EXPECT_EQ(path.predecessors, QVector<int>{image->pathIndex(glc->fromLane())});
            EXPECT_EQ(path.successors, QVector<int>{image->pathIndex(glc->toLane())});
        } else {
            QSet<int> leaving, ending;
            for (GLaneConnector* glc : qAsConst(gpScene->mlGLaneConnector)) {
                if (runimage::gLane(glc->fromLane()) == path.lane)
                    leaving.insert(image->pathIndex(glc));
                if (runimage::gLane(glc->toLane()) == path.lane)
                    ending.insert(image->pathIndex(glc));
            }
            EXPECT_EQ(QSet<int>(path.successors.begin(), path.successors.end()), leaving);
            EXPECT_EQ(QSet<int>(path.predecessors.begin(), path.predecessors.end()), ending);
        }

        EXPECT_EQ(path.lamps, gpScene->lGSignalLampOnLaneObject(path.object).toVector());
        ASSERT_NE(runimage::lampsOn(path.object), nullptr);
        EXPECT_EQ(runimage::lampsOn(path.object), &path.lamps);
        EXPECT_EQ(path.reduceSpeedAreas, gpScene->lGReduceSpeedAreaOnLaneObject(path.object).toVector());
        EXPECT_EQ(runimage::reduceSpeedAreasOn(path.object), &path.reduceSpeedAreas);
        if (path.lane) {
            const std::unique_ptr<QList<GLaneConnector*>> merging(gpScene->lGLaneConnectorMerging(path.lane->id()));
            ASSERT_TRUE(merging);
            EXPECT_EQ(path.merging, merging->toVector());
            EXPECT_EQ(runimage::mergingOnto(path.lane), &path.merging);
        } else {
            EXPECT_TRUE(path.merging.isEmpty());
        }
    }
    // A link's decision point is the first of the scene's list that stands on it.
    int withPoint = 0;
    for (const runimage::Road& road : image->roads()) {
        EXPECT_EQ(runimage::roadOf(road.section), &road);
        GDecisionPoint* first = nullptr;
        for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint))
            if (road.link && point->link() == road.link) {
                first = point;
                break;
            }
        EXPECT_EQ(road.decisionPoint, first);
        withPoint += first ? 1 : 0;
    }
    EXPECT_GT(withPoint, 0);
    EXPECT_EQ(lanesSeen, gpScene->mlGLane.size());
    // Every lamp of the crossroads stands on some path of the image.
    int lamps = 0;
    for (const runimage::Path& path : paths)
        lamps += path.lamps.size();
    EXPECT_EQ(lamps, gpScene->mlGSignalLamp.size());
}

TEST_F(RunImageTest, SceneItemsBehindInterfacePointersAreWhatTheCastsAnswer)
{
    // Each case in and outside a run, and for a link built after the image was taken.
    auto expectAsCasts = [this](const char* when) {
        SCOPED_TRACE(when);
        for (GLink* link : qAsConst(gpScene->mlGLink)) {
            ILink* asLink = link;
            ISection* asSection = link;
            EXPECT_EQ(runimage::gLink(asLink), GLink::iToGLink(asLink));
            EXPECT_EQ(runimage::gLink(asSection), link);
            EXPECT_EQ(runimage::gConnector(asSection), nullptr);
            for (GLane* lane : qAsConst(link->mlGLane))
                EXPECT_EQ(runimage::gLane(static_cast<ILane*>(lane)), lane);
        }
        for (GConnector* connector : qAsConst(gpScene->mlGConnector)) {
            IConnector* asConnector = connector;
            ISection* asSection = connector;
            EXPECT_EQ(runimage::gConnector(asConnector), connector);
            EXPECT_EQ(runimage::gConnector(asSection), connector);
            EXPECT_EQ(runimage::gLink(asSection), nullptr);
            for (GLaneConnector* glc : connector->gLaneConnectors())
                EXPECT_EQ(runimage::gLaneConnector(static_cast<ILaneConnector*>(glc)), glc);
        }
        EXPECT_EQ(runimage::gLink(static_cast<ILink*>(nullptr)), nullptr);
        EXPECT_EQ(runimage::gLink(static_cast<ISection*>(nullptr)), nullptr);
        EXPECT_EQ(runimage::gConnector(static_cast<ISection*>(nullptr)), nullptr);
        EXPECT_EQ(runimage::gLane(nullptr), nullptr);
        EXPECT_EQ(runimage::gLaneConnector(nullptr), nullptr);
    };
    expectAsCasts("outside a run");
    EXPECT_EQ(runimage::lampsOn(gpScene->mlGLane.first()), nullptr);

    runimage::build(gpScene);
    expectAsCasts("from the image");
    GLink* later = GLink::iToGLink(link());
    ASSERT_NE(later, nullptr);
    const runimage::Image* image = runimage::current();
    EXPECT_EQ(image->link(later), nullptr);
    EXPECT_EQ(image->pathIndex(later->mlGLane.first()), -1);
    EXPECT_EQ(runimage::lampsOn(later->mlGLane.first()), nullptr);
    expectAsCasts("with a link the image does not hold");

    // A stand-in lane object of a test is no scene item.
    kovatest::FakeLaneObject fake(1, {QPointF(0, 0), QPointF(10, 0)});
    EXPECT_EQ(image->pathIndex(&fake), -1);
    EXPECT_EQ(runimage::lampsOn(&fake), nullptr);
}

TEST_F(RunImageTest, BetweenBatchesANewImageHoldsWhatWasBuiltDuringTheRun)
{
    runimage::build(gpScene);
    const runimage::Image* first = runimage::current();
    ASSERT_NE(first, nullptr);
    // Nothing changed: the image stays.
    EXPECT_FALSE(runimage::refresh(gpScene));
    EXPECT_EQ(runimage::current(), first);

    // A link built during the run.
    GLink* built = GLink::iToGLink(link());
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(runimage::refresh(gpScene));
    const runimage::Image* second = runimage::current();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->link(built), built);
    GLane* lane = built->mlGLane.first();
    EXPECT_GE(second->pathIndex(lane), 0);
    ASSERT_NE(runimage::lampsOn(lane), nullptr);
    EXPECT_TRUE(runimage::lampsOn(lane)->isEmpty());
    // The image a reader may still hold stays as it was.
    EXPECT_EQ(runimage::allocatedImages(), 2);
    EXPECT_EQ(first->link(built), nullptr);
    EXPECT_EQ(int(first->paths().size()), int(second->paths().size()) - built->mlGLane.size());

    // A lamp built during the run stands on its lane in the next image.
    SignalPhase* green = phase(plan(60, 0, 0, 3600), {{"G", 60}});
    GSignalLamp* lamp = this->lamp(green, 0);
    ASSERT_NE(lamp, nullptr);
    ASSERT_EQ(lamp->laneObject(), static_cast<ILaneObject*>(lane));
    EXPECT_TRUE(runimage::refresh(gpScene));
    ASSERT_NE(runimage::lampsOn(lane), nullptr);
    EXPECT_EQ(*runimage::lampsOn(lane), QVector<GSignalLamp*>{lamp});
    EXPECT_FALSE(runimage::refresh(gpScene));

    // So do a reduced-speed area (in the scene's relations) and a decision point.
    GReduceSpeedArea* area = addReduceSpeedArea(built->id(), 40, 20);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->laneObject(), static_cast<ILaneObject*>(lane));
    ASSERT_NE(net()->createDecisionPoint(built, 20), nullptr);
    GDecisionPoint* point = gpScene->mlGDecisionPoint.last();
    EXPECT_TRUE(runimage::refresh(gpScene));
    ASSERT_NE(runimage::reduceSpeedAreasOn(lane), nullptr);
    EXPECT_EQ(*runimage::reduceSpeedAreasOn(lane), QVector<GReduceSpeedArea*>{area});
    ASSERT_NE(runimage::roadOf(built), nullptr);
    EXPECT_EQ(runimage::roadOf(built)->decisionPoint, point);
    EXPECT_FALSE(runimage::refresh(gpScene));

    // A run that changes the network in every batch keeps only the last few images allocated.
    for (int i = 0; i < runimage::kRetiredKept + 4; ++i) {
        ASSERT_NE(net()->createLink3D({QVector3D(0, 50.0 * (i + 1), 0), QVector3D(200, 50.0 * (i + 1), 0)}, 1),
                  nullptr);
        EXPECT_TRUE(runimage::refresh(gpScene));
    }
    EXPECT_EQ(runimage::allocatedImages(), runimage::kRetiredKept + 1);
    EXPECT_EQ(runimage::current()->roads().size(), std::size_t(gpScene->mlGLink.size() + gpScene->mlGConnector.size()));

    // After the run nothing is read from an image.
    runimage::clear();
    EXPECT_EQ(runimage::current(), nullptr);
    EXPECT_EQ(runimage::lampsOn(lane), nullptr);
    EXPECT_EQ(runimage::reduceSpeedAreasOn(lane), nullptr);
    EXPECT_EQ(runimage::mergingOnto(lane), nullptr);
    EXPECT_EQ(runimage::roadOf(built), nullptr);
    EXPECT_FALSE(runimage::refresh(gpScene));
    EXPECT_EQ(runimage::gLink(static_cast<ILink*>(built)), built);
}

// One row per list of the scene the kernel reads, with where the scene keeps it and how the
// kernel reads it (RunImageItems.h).
struct ListRow
{
    const char* name;
    std::function<void()> addToScene;    // a (null) item appended to the scene's list
    std::function<void()> takeFromScene; // and taken off again
    std::function<bool()> readsScene;    // the kernel's read answers the scene's list itself
    std::function<bool()> sameAsScene;   // the same items in the same order
    std::function<bool()> sharesData;    // a list sharing its items' data with the scene's
};

template <typename T> ListRow listRow(const char* name, QList<T*> GraphicsScene::*own, const QList<T*>& (*read)())
{
    return {name, [own] { (gpScene->*own).append(nullptr); }, [own] { (gpScene->*own).removeLast(); },
            [own, read] { return &read() == &(gpScene->*own); }, [own, read] { return read() == gpScene->*own; },
            // (empty lists all share Qt's one empty data, which no writer changes)
            [own, read] { return !read().isEmpty() && read().isSharedWith(gpScene->*own); }};
}

// Outside a run the kernel reads the scene's lists; during a run the image's own copies, which a
// change of the scene's list leaves as they were until the image is taken anew between batches,
// and a change of any of them makes the image out of date.
TEST_F(RunImageTest, TheKernelReadsTheScenesListsThroughTheRunsImage)
{
    using G = GraphicsScene;
    const std::vector<ListRow> rows = {
        listRow("links", &G::mlGLink, &runimage::links),
        listRow("connectors", &G::mlGConnector, &runimage::connectors),
        listRow("departure points", &G::mlGDeparturePoint, &runimage::departurePoints),
        listRow("decision points", &G::mlGDecisionPoint, &runimage::decisionPoints),
        listRow("routings", &G::mlGRouting, &runimage::routings),
        listRow("reduced-speed areas", &G::mlGReduceSpeedArea, &runimage::reduceSpeedAreas),
        listRow("bus lines", &G::mlGBusLine, &runimage::busLines),
        listRow("signal lamps", &G::mlGSignalLamp, &runimage::signalLamps),
        listRow("signal controllers", &G::mlTrafficLight, &runimage::signalControllers),
        listRow("crosswalk lights", &G::mlCrossWalkTrafficLight, &runimage::crossWalkLights),
        listRow("data collectors", &G::mlGVehicleDrivInfoCollector, &runimage::dataCollectors),
        listRow("queue counters", &G::mlGVehicleQueueCounter, &runimage::queueCounters),
        listRow("travel-time detectors", &G::mlGVehicleTravelDetector, &runimage::travelDetectors),
        listRow("vehicle detectors", &G::mlGVehicleDetector, &runimage::vehicleDetectorItems),
    };
    ASSERT_TRUE(runimage::hasNetwork());
    for (const ListRow& row : rows) {
        SCOPED_TRACE(row.name);
        runimage::clear();
        EXPECT_TRUE(row.readsScene());

        runimage::build(gpScene);
        EXPECT_FALSE(row.readsScene());
        EXPECT_TRUE(row.sameAsScene());
        EXPECT_FALSE(row.sharesData());

        // Changed during a batch: read as the image took it until the next.
        row.addToScene();
        EXPECT_FALSE(row.sameAsScene());
        EXPECT_TRUE(runimage::refresh(gpScene));
        EXPECT_TRUE(row.sameAsScene());
        EXPECT_FALSE(runimage::refresh(gpScene));
        row.takeFromScene();
        EXPECT_TRUE(runimage::refresh(gpScene));
        EXPECT_TRUE(row.sameAsScene());

        runimage::clear();
        EXPECT_TRUE(row.readsScene());
    }
}

// The scene's relations come from the image for what it holds, from the scene for the rest and
// outside a run; look-ups by id find what the scene has now, also an item built since the image.
TEST_F(RunImageTest, RelationsAndLookUpsAnswerForWhatTheImageDoesNotHold)
{
    GSignalLamp* lamp = gpScene->mlGSignalLamp.first();
    ILaneObject* object = lamp->laneObject();
    ASSERT_NE(object, nullptr);
    const QVector<GSignalLamp*> onIt = gpScene->lGSignalLampOnLaneObject(object).toVector();
    ASSERT_FALSE(onIt.isEmpty());
    QVector<GSignalLamp*> asked;

    runimage::clear();
    EXPECT_EQ(&runimage::lampsOn(object, asked), &asked);
    EXPECT_EQ(asked, onIt);

    runimage::build(gpScene);
    asked.clear();
    EXPECT_EQ(&runimage::lampsOn(object, asked), runimage::lampsOn(object));
    EXPECT_EQ(runimage::lampsOn(object, asked), onIt);
    EXPECT_TRUE(asked.isEmpty());

    // A link built during the batch: the scene answers for its lanes, and finds it by id.
    GLink* built = GLink::iToGLink(link());
    ASSERT_NE(built, nullptr);
    GLane* lane = built->mlGLane.first();
    EXPECT_EQ(runimage::lampsOn(lane), nullptr);
    EXPECT_EQ(&runimage::lampsOn(lane, asked), &asked);
    EXPECT_TRUE(asked.isEmpty());
    QVector<GReduceSpeedArea*> areas;
    EXPECT_EQ(&runimage::reduceSpeedAreasOn(lane, areas), &areas);
    QVector<GLaneConnector*> merging{nullptr};
    EXPECT_TRUE(runimage::mergingOnto(lane, merging).isEmpty());
    QVector<CustomerGraphicsObject*> objects{nullptr};
    EXPECT_TRUE(runimage::eventObjectsOn(built, objects).isEmpty());
    EXPECT_EQ(runimage::linkById(built->id()), built);
    EXPECT_EQ(runimage::laneById(lane->id()), lane);
    EXPECT_FALSE(runimage::links().contains(built));

    // The crossing points are the scene's list, which the image's measurements are checked against.
    for (GLaneConnector* laneConnector : qAsConst(gpScene->mlGLaneConnector))
        EXPECT_EQ(runimage::crossPointsOf(laneConnector), gpScene->lCrossPointInfo(laneConnector));
}

// A lamp or area given another lane object between batches makes the image out of date, also when
// the scene's lists of lamps and areas stay the same; one given the lane object it had does not.
TEST_F(RunImageTest, ALampOrAreaMovedToAnotherLaneBetweenBatchesGivesANewImage)
{
    GSignalLamp* lamp = gpScene->mlGSignalLamp.first();
    ILaneObject* lampHome = lamp->laneObject();
    ASSERT_NE(lampHome, nullptr);
    // An area on the first link's first lane, made before the run.
    GLink* link = gpScene->mlGLink.first();
    GLane* areaHome = link->mlGLane.first();
    GLane* elsewhere = nullptr;
    for (GLane* lane : qAsConst(gpScene->mlGLane))
        if (static_cast<ILaneObject*>(lane) != lampHome && lane != areaHome && !elsewhere)
            elsewhere = lane;
    ASSERT_NE(elsewhere, nullptr);
    GReduceSpeedArea* area = addReduceSpeedArea(link->id(), 10, 5);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->laneObject(), static_cast<ILaneObject*>(areaHome));

    runimage::build(gpScene);
    EXPECT_FALSE(runimage::refresh(gpScene));

    // How the scene lists a lamp or area on its lane stays the scene's relations' business; the
    // image takes them anew once a lamp or area points elsewhere.
    struct Move
    {
        const char* what;
        std::function<void(ILaneObject*)> place;
        ILaneObject* home;
    };
    const Move moves[] = {
        {"lamp", [&](ILaneObject* to) { lamp->setLaneObject(to); }, lampHome},
        {"area", [&](ILaneObject* to) { area->setLaneObject(to); }, areaHome},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        // Given the lane object it has: nothing to take anew.
        move.place(move.home);
        EXPECT_FALSE(runimage::refresh(gpScene));
        // Moved: a new image, which then stays.
        const runimage::Image* before = runimage::current();
        move.place(elsewhere);
        EXPECT_TRUE(runimage::refresh(gpScene));
        EXPECT_NE(runimage::current(), before);
        EXPECT_FALSE(runimage::refresh(gpScene));
        // Moved back.
        move.place(move.home);
        EXPECT_TRUE(runimage::refresh(gpScene));
        EXPECT_FALSE(runimage::refresh(gpScene));
    }
}

// The crossing points of a lane connector come measured and ordered as a vehicle on it would
// measure and order them, bit for bit, and only while the scene has them as the image took them.
TEST_F(RunImageTest, CrossingPointsComeMeasuredOnlyWhileTheSceneHasThemAsTaken)
{
    gpScene->buildRelations(); // the crossing points, as a run builds them
    runimage::build(gpScene);
    GLaneConnector* crossed = nullptr;
    for (GLaneConnector* lc : qAsConst(gpScene->mlGLaneConnector)) {
        SCOPED_TRACE(lc->id());
        const QList<CrossPointInfo*>* infos = gpScene->lCrossPointInfo(lc);
        if (!infos || infos->isEmpty()) {
            const std::vector<runimage::Crossing>* none = runimage::crossingsAlong(lc, infos, lc->centerPoints());
            EXPECT_TRUE(!none || none->empty());
            continue;
        }
        crossed = crossed ? crossed : lc;
        const std::vector<runimage::Crossing>* kept = runimage::crossingsAlong(lc, infos, lc->centerPoints());
        ASSERT_NE(kept, nullptr);
        std::vector<std::pair<double, CrossPointInfo*>> measured;
        for (CrossPointInfo* info : *infos)
            measured.push_back({GeometryTools().distToFirstPoint(info->point, lc->centerPoints()), info});
        std::stable_sort(measured.begin(), measured.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        ASSERT_EQ(kept->size(), measured.size());
        for (std::size_t i = 0; i < measured.size(); ++i) {
            EXPECT_EQ(kept->at(i).along, measured[i].first); // the same bits, not nearly
            EXPECT_EQ(kept->at(i).info, measured[i].second);
        }
    }
    ASSERT_NE(crossed, nullptr) << "the crossroads has no crossing lane connectors";

    // What the scene changed since is measured anew (null), and answered again once as taken.
    const QList<CrossPointInfo*>* infos = gpScene->lCrossPointInfo(crossed);
    CrossPointInfo* record = infos->first();
    const QList<CrossPointInfo*> copied = *infos;
    QVector<QPointF> bent = crossed->centerPoints();
    bent[bent.size() / 2] += QPointF(0, 0.5);
    QVector<QPointF> shorter = crossed->centerPoints();
    shorter.removeLast();
    EXPECT_EQ(runimage::crossingsAlong(crossed, &copied, crossed->centerPoints()), nullptr);
    EXPECT_EQ(runimage::crossingsAlong(crossed, infos, bent), nullptr);
    EXPECT_EQ(runimage::crossingsAlong(crossed, infos, shorter), nullptr);
    EXPECT_EQ(runimage::crossingsAlong(crossed, nullptr, crossed->centerPoints()), nullptr);
    // A centre line of the same points in a list of its own is the same line.
    const QVector<QPointF> samePoints(crossed->centerPoints().cbegin(), crossed->centerPoints().cend());
    EXPECT_NE(runimage::crossingsAlong(crossed, infos, samePoints), nullptr);
    const QPointF at = record->point;
    record->point += QPointF(0.25, 0);
    EXPECT_EQ(runimage::crossingsAlong(crossed, infos, crossed->centerPoints()), nullptr);
    record->point = at;
    EXPECT_NE(runimage::crossingsAlong(crossed, infos, crossed->centerPoints()), nullptr);
    // Outside a run nothing is kept.
    runimage::clear();
    EXPECT_EQ(runimage::crossingsAlong(crossed, infos, crossed->centerPoints()), nullptr);
}

} // namespace run_image_test
