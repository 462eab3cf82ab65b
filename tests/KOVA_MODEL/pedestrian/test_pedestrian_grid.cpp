// Region integration, meshing, the grid planner and the walkability tests on small grids.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ADStar.h"
#include "GridRouting.h"
#include "RegionIntegration.h"
#include "RegionMeshing.h"
#include "TaskPool.h"
#include "WalkableArea.h"

namespace {

QPolygonF square(double left, double top, double side)
{
    return QPolygonF(QRectF(left, top, side, side));
}

RegionMap mapOf(const QPolygonF& outline)
{
    PlainWalkableArea area(1, outline);
    return RegionIntegration::buildRegionMaps({{&area}}, {}).first();
}

// A grid from rows of text, '.' walkable and '#' not; indexed [column][row].
QVector<QVector<bool>> gridOf(const QStringList& rows)
{
    QVector<QVector<bool>> grid(rows.first().size(), QVector<bool>(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            grid[c][r] = rows.at(r).at(c) == QLatin1Char('.');
    return grid;
}

// Captures what the default logger writes while it lives.
struct LogCapture
{
    std::ostringstream out;
    std::shared_ptr<spdlog::logger> previous = spdlog::default_logger();
    LogCapture()
    {
        auto logger =
            std::make_shared<spdlog::logger>("pedestrian", std::make_shared<spdlog::sinks::ostream_sink_mt>(out));
        logger->set_level(spdlog::level::debug);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous); }
    bool has(const std::string& text) const { return out.str().find(text) != std::string::npos; }
};

TEST(PedestrianMeshingTest, GridSizesFollowTheOutline)
{
    struct Case
    {
        const char* name;
        QPolygonF outline;
        int gridLevel;
        QSize walkable; // columns × rows
        QSize fine;
    };
    const Case cases[] = {
        {"one metre square", square(10, 20, 1), 2, {3, 3}, {9, 9}},
        {"level 0: base grid is the finest", square(0, 0, 1), 0, {3, 3}, {3, 3}},
        {"empty outline", QPolygonF(), 2, {1, 1}, {1, 1}},
        {"long strip", QPolygonF(QRectF(0, 0, 10, 2)), 2, {21, 5}, {81, 17}},
    };
    TaskPool pool(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (TaskPool* p : {static_cast<TaskPool*>(nullptr), &pool}) {
            RegionMap map = mapOf(c.outline);
            RegionMeshing::mesh(map, 0.5, c.gridLevel, p);
            ASSERT_EQ(map.walkableCells.size(), c.walkable.width());
            EXPECT_EQ(map.walkableCells.first().size(), c.walkable.height());
            ASSERT_EQ(map.cellStates.size(), c.fine.width());
            EXPECT_EQ(map.cellStates.first().size(), c.fine.height());
        }
    }
    // Cells that touch the outline are border cells, not inside: the grid's first row and column
    // never hold walkable base cells. In a 2 m square the four inner base cells are walkable.
    RegionMap one = mapOf(square(10, 20, 1));
    RegionMeshing::mesh(one, 0.5, 2);
    for (const QVector<bool>& column : one.walkableCells)
        EXPECT_FALSE(column.contains(true));
    EXPECT_EQ(one.cellStates[0][0], 0);
    EXPECT_EQ(one.cellStates[1][1], 1);
    EXPECT_EQ(one.cellStates[8][8], 0) << "the last fine cell touches the square at its corner";
    RegionMap two = mapOf(square(10, 20, 2));
    RegionMeshing::mesh(two, 0.5, 2);
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(two.walkableCells[c][r], c >= 1 && c <= 2 && r >= 1 && r <= 2) << c << "," << r;
    RegionMap empty = mapOf(QPolygonF());
    RegionMeshing::mesh(empty, 0.5, 2);
    EXPECT_EQ(empty.cellStates[0][0], -1);
    EXPECT_FALSE(empty.walkableCells[0][0]);
}

// Areas that touch are meshed as one map over their joint extent, whatever each area's own bound:
// the run's meshes share one bound of fine cells. A map beyond what is left is not meshed (and
// takes nothing of it); the next one that fits still is.
TEST(PedestrianMeshingTest, TheRunsMeshesShareOneBoundOfCells)
{
    const double width = 0.5; // fine cells of 0.125 m at grid level 2
    // A run's bound of 100,000 cells here (the run's own is far larger): a square of perSide m a
    // side has as many.
    const double bound = 100000;
    const double perSide = std::sqrt(bound) * width / 4;
    const struct
    {
        const char* name;
        QRectF extent; // m
        bool meshed;
    } maps[] = {
        {"small square", QRectF(0, 0, 10, 10), true},
        {"a side walk of 2^31 m beside a square", QRectF(0, 0, 2147483648.0, 40), false},
        {"a side walk of 1e5 m beside a square", QRectF(0, 0, 1e5, 40), false},
        {"most of the bound", QRectF(0, 0, perSide * 0.8, perSide * 0.8), true},
        {"fits alone, not after the others", QRectF(0, 0, perSide * 0.7, perSide * 0.7), false},
        {"another small one", QRectF(100, 100, 20, 5), true},
    };
    double budget = bound;
    for (const auto& c : maps) {
        SCOPED_TRACE(c.name);
        PlainWalkableArea area(1, QPolygonF(c.extent));
        RegionMap map = RegionIntegration::buildRegionMaps({{&area}}, {}).first();
        const double before = budget;
        const double cells = RegionMeshing::fineCellCount(map, width, 2);
        EXPECT_EQ(RegionMeshing::mesh(map, width, 2, nullptr, &budget), c.meshed);
        EXPECT_EQ(map.cellStates.isEmpty(), !c.meshed);
        EXPECT_DOUBLE_EQ(budget, c.meshed ? before - cells : before);
    }
    PlainWalkableArea nowhere(2, QPolygonF(QRectF(0, 0, std::numeric_limits<double>::infinity(), 1)));
    RegionMap far = RegionIntegration::buildRegionMaps({{&nowhere}}, {}).first();
    EXPECT_FALSE(RegionMeshing::mesh(far, width, 2, nullptr, &budget));
    // The run's own bound: the wide side walk's map is far beyond it.
    PlainWalkableArea wide(3, QPolygonF(QRectF(0, 0, 2147483648.0, 40)));
    EXPECT_GT(RegionMeshing::fineCellCount(RegionIntegration::buildRegionMaps({{&wide}}, {}).first(), width, 2),
              RegionMeshing::kMaxRunCells);
}

TEST(PedestrianMeshingTest, BucketsCoverTheRegion)
{
    RegionMap wide = mapOf(QPolygonF(QRectF(0, 0, 25, 4)));
    RegionMeshing::buildBuckets(wide, 10);
    EXPECT_EQ(wide.neighbourIndex.columns(), 3);
    EXPECT_EQ(wide.neighbourIndex.rows(), 1);
    RegionMap point = mapOf(QPolygonF());
    RegionMeshing::buildBuckets(point, 10);
    EXPECT_EQ(point.neighbourIndex.columns(), 1);
    EXPECT_EQ(point.neighbourIndex.rows(), 1);
}

TEST(PedestrianIntegrationTest, TouchingAreasOfOneLayerMerge)
{
    PlainWalkableArea a(1, QPolygonF(QRectF(0, 0, 10, 10)), 1, 0.0);
    PlainWalkableArea near(2, QPolygonF(QRectF(9, 0, 10, 10)), 1, 1.0);
    PlainWalkableArea high(3, QPolygonF(QRectF(18, 0, 10, 10)), 1, 2.5);
    PlainWalkableArea otherLayer(4, QPolygonF(QRectF(5, 5, 10, 10)), 2, 0.0);
    PlainWalkableArea far(5, QPolygonF(QRectF(100, 0, 5, 5)), 1, 0.0);
    PlainWalkableArea bridge(6, QPolygonF(QRectF(27, 0, 80, 2)), 1, 2.0);
    PlainWalkableArea farHigh(7, QPolygonF(QRectF(100, 0, 5, 5)), 1, 2.0);
    const auto groups = RegionIntegration::groupTouching({&a, &near, &high, &otherLayer, &far});
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups.at(0), (QList<IWalkableArea*>{&near, &a})) << "1.0 apart: merged";
    EXPECT_EQ(groups.at(1), (QList<IWalkableArea*>{&high})) << "1.5 apart: separate";
    // An area joining two groups takes both in scan order, itself first.
    const auto joined = RegionIntegration::groupTouching({&high, &farHigh, &bridge});
    ASSERT_EQ(joined.size(), 1);
    EXPECT_EQ(joined.first(), (QList<IWalkableArea*>{&bridge, &high, &farHigh}));
}

TEST(PedestrianIntegrationTest, ObstaclesCutOnlyTheirOwnLayer)
{
    PlainWalkableArea ground(1, QPolygonF(QRectF(0, 0, 10, 10)), 1);
    PlainWalkableArea upper(2, QPolygonF(QRectF(0, 0, 10, 10)), 2);
    PlainWalkableArea pillar(3, QPolygonF(QRectF(4, 4, 2, 2)), 2, 0, true);
    int next = 0;
    const auto maps = RegionIntegration::buildRegionMaps(
        {{&ground}, {&upper}}, {&pillar}, [&next]() { return QUuid(next++, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); });
    ASSERT_EQ(maps.size(), 2);
    EXPECT_EQ(maps.at(1).id, QUuid(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(maps.at(0).path.contains(QPointF(5, 5)));
    EXPECT_FALSE(maps.at(1).path.contains(QPointF(5, 5)));
    EXPECT_TRUE(maps.at(1).path.contains(QPointF(1, 1)));
    EXPECT_EQ(maps.at(1).layerId, 2);
}

TEST(PedestrianPlannerTest, SmallGrids)
{
    struct Case
    {
        const char* name;
        QStringList rows;
        QPoint start, goal;
        ADStar::Outcome outcome;
        QList<QPoint> path; // expected when given, else only its ends and continuity are checked
    };
    using O = ADStar::Outcome;
    const Case cases[] = {
        {"same cell: to a neighbour and back",
         {"...", "...", "..."},
         {1, 1},
         {1, 1},
         O::Reached,
         {{1, 1}, {0, 1}, {1, 1}}},
        {"straight corridor", {"....."}, {0, 0}, {4, 0}, O::Reached, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"diagonal in the open", {"...", "...", "..."}, {0, 0}, {2, 2}, O::Reached, {{0, 0}, {1, 1}, {2, 2}}},
        {"no corner cutting", {"..", "#."}, {0, 0}, {1, 1}, O::Reached, {{0, 0}, {1, 0}, {1, 1}}},
        {"joined only at a corner", {".#", "#."}, {0, 0}, {1, 1}, O::Unreachable, {}},
        {"goal not walkable", {"..", ".#"}, {0, 0}, {1, 1}, O::InvalidEnd, {}},
        {"start outside the grid", {".."}, {-1, 0}, {1, 0}, O::InvalidEnd, {}},
        {"lone cell: the descent is stuck", {"."}, {0, 0}, {0, 0}, O::Stuck, {}},
        {"around a wall", {".....", ".###.", "....."}, {0, 1}, {4, 1}, O::Reached, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ADStar prototype(gridOf(c.rows));
        ADStar planner = prototype;
        const QList<QPoint> path = planner.plan(c.start, c.goal);
        EXPECT_EQ(planner.outcome(), c.outcome);
        if (c.outcome != O::Reached) {
            EXPECT_TRUE(path.isEmpty());
            continue;
        }
        if (!c.path.isEmpty())
            EXPECT_EQ(path, c.path);
        ASSERT_GE(path.size(), 2);
        EXPECT_EQ(path.first(), c.start);
        EXPECT_EQ(path.last(), c.goal);
        for (int i = 1; i < path.size(); ++i)
            EXPECT_TRUE(planner.moveAllowed(path.at(i - 1), path.at(i))) << i;
        // The prototype is untouched: a second copy plans the same.
        ADStar again = prototype;
        EXPECT_EQ(again.plan(c.start, c.goal), path);
    }
}

TEST(PedestrianPlannerTest, BlockedCellsAreNotWalkable)
{
    ADStar planner(gridOf({"...", "...", "..."}), {QPoint(1, 0), QPoint(1, 1), QPoint(1, 2)});
    EXPECT_TRUE(planner.plan(QPoint(0, 0), QPoint(2, 0)).isEmpty());
    EXPECT_EQ(planner.outcome(), ADStar::Outcome::Unreachable);
}

TEST(PedestrianRoutingTest, APathIsRoutedLegByLegThroughItsWaypoints)
{
    RegionMap map = mapOf(QPolygonF(QRectF(0, 0, 10, 4)));
    RegionMeshing::mesh(map, 0.5, 2);
    QHash<QUuid, RegionMap> maps{{map.id, map}};
    QHash<QUuid, ADStar> prototypes{{map.id, ADStar(map.walkableCells)}};
    TaskPool pool(2);
    const GridRouting::Segment segment{map.id, {QPointF(1.2, 1.2), QPointF(5.2, 1.2), QPointF(8.9, 2.9)}};
    const GridRouting::Route route = GridRouting::route({segment}, maps, prototypes, 0.5, &pool);
    ASSERT_TRUE(route.ok);
    EXPECT_EQ(route.points.first(), QPointF(1.25, 1.25)) << "a waypoint other than the last is its cell's centre";
    EXPECT_EQ(route.points.last(), QPointF(8.9, 2.9)) << "the last waypoint is exact";
    ASSERT_EQ(route.middleTargetIndices.size(), 3);
    EXPECT_EQ(route.middleTargetIndices.first(), 0);
    EXPECT_EQ(route.points.at(route.middleTargetIndices.at(1)), QPointF(5.25, 1.25));
    EXPECT_EQ(route.middleTargetIndices.last(), route.points.size() - 1);
    EXPECT_TRUE(route.stairEntryIndices.isEmpty()) << "the path's end is no stair entry";
    const GridRouting::Route serial = GridRouting::route({segment}, maps, prototypes, 0.5);
    EXPECT_EQ(serial.points, route.points);

    // One waypoint: no leg, the point itself.
    const GridRouting::Route single = GridRouting::route({{map.id, {QPointF(2, 2)}}}, maps, prototypes, 0.5);
    EXPECT_EQ(single.points, (QList<QPointF>{QPointF(2, 2)}));
}

TEST(PedestrianRoutingTest, AnUnplannablePathFailsAndIsLogged)
{
    // Two rooms joined only at one corner: the descent cannot cross, so no grid path exists.
    PlainWalkableArea left(1, QPolygonF(QRectF(0, 0, 2, 2)));
    PlainWalkableArea right(2, QPolygonF(QRectF(2, 2, 2, 2)));
    RegionMap map = RegionIntegration::buildRegionMaps({{&left, &right}}, {}).first();
    RegionMeshing::mesh(map, 0.5, 2);
    QHash<QUuid, RegionMap> maps{{map.id, map}};
    QHash<QUuid, ADStar> prototypes{{map.id, ADStar(map.walkableCells)}};
    LogCapture log;
    const GridRouting::Route route =
        GridRouting::routeAndLog(42, {{map.id, {QPointF(0.7, 0.7), QPointF(3.3, 3.3)}}}, maps, prototypes, 0.5);
    EXPECT_FALSE(route.ok);
    EXPECT_TRUE(route.points.isEmpty());
    EXPECT_TRUE(log.has("编号：42 网格路径计算失败！"));
    EXPECT_TRUE(log.has("can't reach!"));
    // A region of one walkable cell: start and goal share it and the descent finds no neighbour;
    // the one-cell "path" is not taken for a complete one.
    RegionMap lone = mapOf(square(20, 0, 1.2));
    RegionMeshing::mesh(lone, 0.5, 2);
    const QHash<QUuid, RegionMap> loneMaps{{lone.id, lone}};
    const QHash<QUuid, ADStar> lonePlanner{{lone.id, ADStar(lone.walkableCells)}};
    const GridRouting::Route stuck =
        GridRouting::routeAndLog(44, {{lone.id, {QPointF(20.6, 0.6), QPointF(20.8, 0.8)}}}, loneMaps, lonePlanner, 0.5);
    EXPECT_FALSE(stuck.ok);
    EXPECT_TRUE(log.has("g_Hash empty!!"));
    EXPECT_TRUE(log.has("编号：44 网格路径计算失败！"));
    const GridRouting::Route fine =
        GridRouting::routeAndLog(43, {{map.id, {QPointF(0.7, 0.7), QPointF(1.3, 1.3)}}}, maps, prototypes, 0.5);
    EXPECT_TRUE(fine.ok);
    EXPECT_TRUE(log.has("编号：43 网格路径计算成功！"));
    // A segment whose region map is unknown fails the route.
    EXPECT_FALSE(GridRouting::route({{QUuid::createUuid(), {QPointF(0, 0), QPointF(1, 1)}}}, maps, prototypes, 0.5).ok);
}

TEST(PedestrianRoutingTest, WalkabilityOnTheFineGrid)
{
    PlainWalkableArea room(1, QPolygonF(QRectF(0, 0, 10, 10)));
    PlainWalkableArea pillar(2, QPolygonF(QRectF(4, 4, 2, 2)), 0, 0, true);
    RegionMap map = RegionIntegration::buildRegionMaps({{&room}}, {&pillar}).first();
    RegionMeshing::mesh(map, 0.5, 2);
    const double cell = 0.125;
    struct Case
    {
        QPointF from, to;
        bool reachable;
    };
    const Case cases[] = {
        {{1, 1}, {9, 1}, true},     {{1, 5}, {9, 5}, false}, // through the pillar
        {{1, 1}, {1, 1}, true},                              // one point: its own cell
        {{5, 5}, {5, 5}, false},                             // inside the pillar
        {{1, 1}, {1, -30}, false},                           // crosses the border cells at the top
        {{-5, -5}, {-1, -3}, true},                          // wholly outside the grid: no sample counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridRouting::reachable(map, c.from, c.to, cell), c.reachable) << c.from.x() << "," << c.from.y();
    EXPECT_TRUE(GridRouting::isPosGridInRegion(map, QPointF(1, 1), cell));
    EXPECT_FALSE(GridRouting::isPosGridInRegion(map, QPointF(5, 5), cell));
    EXPECT_FALSE(GridRouting::isPosGridInRegion(map, QPointF(0.01, 5), cell)) << "border cell";
    EXPECT_FALSE(GridRouting::isPosGridInRegion(map, QPointF(11, 5), cell));
}

} // namespace

// Every job of every batch runs exactly once and is done when runAll returns, also when jobs
// throw, when a batch has fewer jobs than threads, and right after the pool was resized.
TEST(PedestrianTaskPoolTest, EveryJobRunsOnceBeforeTheBatchReturns)
{
    const struct
    {
        int threads;
        int jobs;
    } cases[] = {{1, 7}, {4, 1}, {4, 3}, {4, 67}, {2, 200}, {3, 31}};
    TaskPool pool;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.jobs) + " jobs");
        pool.setThreadCount(c.threads);
        EXPECT_EQ(pool.threadCount(), c.threads);
        for (int batch = 0; batch < 20; ++batch) {
            std::vector<std::atomic<int>> runs(size_t(c.jobs));
            std::vector<std::function<void()>> jobs;
            for (int i = 0; i < c.jobs; ++i)
                jobs.push_back([&runs, i]() {
                    runs[size_t(i)].fetch_add(1);
                    if (i % 5 == 4)
                        throw std::runtime_error("a failing job");
                });
            pool.runAll(std::move(jobs));
            for (int i = 0; i < c.jobs; ++i)
                ASSERT_EQ(runs[size_t(i)].load(), 1) << "job " << i << " of batch " << batch;
        }
    }
}

// Ranges: every index of every batch once, in jobs of at most the chunk, whether the batches
// follow each other closely (the helpers still watching for work) or after pauses long enough for
// them to fall asleep.
TEST(PedestrianTaskPoolTest, RangesCoverEveryIndexOnceCloseTogetherOrAfterPauses)
{
    const struct
    {
        const char* name;
        int threads;
        int count;
        int chunk;
        int batches;
        bool pauses;
    } cases[] = {
        {"one thread", 1, 100, 7, 50, false},
        {"back to back", 4, 257, 30, 2000, false},
        {"more threads than jobs", 4, 3, 1, 500, false},
        {"one job", 4, 10, 30, 200, false},
        {"no index", 3, 0, 30, 5, false},
        {"asleep between batches", 4, 90, 30, 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskPool pool(c.threads);
        std::vector<std::atomic<int>> runs(size_t(c.count));
        std::atomic<int> oversized{0};
        for (int batch = 0; batch < c.batches; ++batch) {
            pool.runRanges(c.count, c.chunk, [&runs, &oversized, &c](int from, int to) {
                if (from >= to || to - from > c.chunk)
                    ++oversized;
                for (int i = from; i < to; ++i)
                    runs[size_t(i)].fetch_add(1, std::memory_order_relaxed);
            });
            // What the jobs wrote is seen as soon as the batch returns.
            for (int i = 0; i < c.count; ++i)
                ASSERT_EQ(runs[size_t(i)].load(std::memory_order_relaxed), batch + 1)
                    << "index " << i << " of batch " << batch;
            if (c.pauses)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(oversized.load(), 0);
    }
}

// The caller's own job runs on the calling thread, beside the batch; a failing own job is logged
// and the batch still runs whole; without jobs the own job still runs.
TEST(PedestrianTaskPoolTest, TheCallersOwnJobRunsBesideTheBatch)
{
    for (int threads : {1, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        TaskPool pool(threads);
        for (bool failing : {false, true}) {
            std::thread::id ownThread;
            std::atomic<int> done{0};
            std::vector<std::function<void()>> jobs;
            for (int i = 0; i < 9; ++i)
                jobs.push_back([&done]() { ++done; });
            pool.runBeside(
                [&ownThread, failing]() {
                    ownThread = std::this_thread::get_id();
                    if (failing)
                        throw std::runtime_error("a failing own job");
                },
                std::move(jobs));
            EXPECT_EQ(ownThread, std::this_thread::get_id());
            EXPECT_EQ(done.load(), 9);
        }
        bool ran = false;
        pool.runBeside([&ran]() { ran = true; }, {});
        EXPECT_TRUE(ran);
    }
}
