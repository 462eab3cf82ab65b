// Timing program of the network builder: builds a one-way street grid with NetBuilder in a
// network file made from the shipped template (by default 10,000 links: 50 rows of 100
// eastbound links and 100 columns of 50 southbound links, 300 m between junctions, two 3.5 m
// lanes each, joined at every junction by a straight-on and a turning connector), and prints
// the time to build it. Then it enters every link and connector into a grid index of 25 m
// cells and locates random points of the network's extent (aim under 5 us each), and times
// shortest-route queries between links 3 to 5 km apart (no aim: the search is exact).
// Scale 1: scene pixels are metres.
// Usage: net_build [rows] [pointCount] [routeQueries]
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVector3D>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "Configuration.h"
#include "Connector.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "IdAllocator.h"
#include "KovaCommandLine.h"
#include "KovaDbGlobals.h"
#include "KovaPlatform.h"
#include "Link.h"
#include "NetBuilder.h"
#include "NetGrid.h"
#include "NetworkFile.h"
#include "RoutingTools.h"

namespace {

constexpr double kSpacing = 300; // metres between junctions
constexpr double kGap = 15;      // metres from a junction to a link end

struct Grid
{
    int rows = 0;
    int cols = 0;
    std::vector<GLink*> east;  // row * cols + col: from junction (row, col) to (row, col + 1)
    std::vector<GLink*> south; // row * cols + col: from junction (row, col) to (row + 1, col)
    std::vector<Link*> linkRecords;
    std::vector<Connector*> connectorRecords;
    std::vector<GConnector*> connectors;
};

GLink* buildLink(Grid& grid, QVector3D a, QVector3D b)
{
    QString error;
    Link* record = gNetBuilder.createLink(IdAllocator::current(), QString(), {a, b}, {3.5, 3.5}, error);
    if (!record) {
        std::fprintf(stderr, "createLink failed: %s\n", qPrintable(error));
        std::exit(1);
    }
    grid.linkRecords.push_back(record);
    return gNetBuilder.wrapLink(record, true);
}

void buildConnector(Grid& grid, GLink* from, GLink* to, QList<int> fromLanes, QList<int> toLanes)
{
    if (!from || !to)
        return;
    QString error;
    Connector* record =
        gNetBuilder.createConnector(IdAllocator::current(), QString(), from->id(), to->id(), fromLanes, toLanes, error);
    if (!record) {
        std::fprintf(stderr, "createConnector failed: %s\n", qPrintable(error));
        std::exit(1);
    }
    grid.connectorRecords.push_back(record);
    grid.connectors.push_back(gNetBuilder.wrapConnector(record, true));
}

} // namespace

int main(int argc, char** argv)
{
    KovaCommandLine commandLine(
        QStringLiteral("net_build"),
        QStringLiteral("Builds a street grid with NetBuilder, then times locates and route queries."));
    commandLine.addPositional(QStringLiteral("rows"), QStringLiteral("Rows of the grid (default 50)."),
                              QStringLiteral("[rows]"));
    commandLine.addPositional(QStringLiteral("pointCount"), QStringLiteral("Points located (default 100000)."),
                              QStringLiteral("[pointCount]"));
    commandLine.addPositional(QStringLiteral("routeQueries"), QStringLiteral("Route queries (default 200)."),
                              QStringLiteral("[routeQueries]"));
    if (const int code = commandLine.parse(argc, argv); code >= 0)
        return code;
    KovaPlatform::chooseOffscreenPlatform(true); // timed without a display's drawing
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each result as soon as it is measured
    const int rows = argc > 1 ? std::atoi(argv[1]) : 50;
    const int pointCount = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int routeQueries = argc > 3 ? std::atoi(argv[3]) : 200;
    if (rows < 6 || pointCount <= 0 || routeQueries <= 0) {
        std::fprintf(stderr, "usage: net_build [rows >= 6] [pointCount > 0] [routeQueries > 0]\n");
        return 2;
    }

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/net_build.kova");
    QString error;
    if (!dir.isValid() || !DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error) ||
        !NetworkFile::ofOpenNetwork().open(gDB, path, true)) {
        std::fprintf(stderr, "cannot make the network file: %s\n", qPrintable(error));
        return 1;
    }
    gNet.config()->scale = 1;
    GraphicsScene scene(GraphicsScene::ListsOnly);
    gpScene = &scene;

    Grid grid;
    grid.rows = rows;
    grid.cols = rows * 2;
    grid.east.assign(size_t(grid.rows * grid.cols), nullptr);
    grid.south.assign(size_t(grid.rows * grid.cols), nullptr);

    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.cols; ++c) {
            const float x = float(c * kSpacing);
            const float y = float(r * kSpacing);
            grid.east[size_t(r * grid.cols + c)] =
                buildLink(grid, QVector3D(x + kGap, y, 0), QVector3D(x + kSpacing - kGap, y, 0));
            grid.south[size_t(r * grid.cols + c)] =
                buildLink(grid, QVector3D(x, y + kGap, 0), QVector3D(x, y + kSpacing - kGap, 0));
        }
    const double linkMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    // At junction (r, c): from the west straight on east and right turn south (lane 1), from
    // the north straight on south and left turn east (lane 2).
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.cols; ++c) {
            GLink* outEast = grid.east[size_t(r * grid.cols + c)];
            GLink* outSouth = grid.south[size_t(r * grid.cols + c)];
            GLink* inWest = c > 0 ? grid.east[size_t(r * grid.cols + c - 1)] : nullptr;
            GLink* inNorth = r > 0 ? grid.south[size_t((r - 1) * grid.cols + c)] : nullptr;
            buildConnector(grid, inWest, outEast, {1, 2}, {1, 2});
            buildConnector(grid, inWest, outSouth, {1}, {1});
            buildConnector(grid, inNorth, outSouth, {1, 2}, {1, 2});
            buildConnector(grid, inNorth, outEast, {2}, {2});
        }
    const double connectorMs = timer.nsecsElapsed() / 1e6;
    std::printf("links: %lld, connectors: %lld\n", (long long)scene.mlGLink.size(),
                (long long)scene.mlGConnector.size());
    std::printf("build: %.0f ms (links %.0f ms, connectors %.0f ms)\n", linkMs + connectorMs, linkMs, connectorMs);

    NetGrid index;
    timer.restart();
    for (GLink* link : scene.mlGLink)
        index.addSection(link);
    for (GConnector* connector : scene.mlGConnector)
        index.addSection(connector);
    const double indexMs = timer.nsecsElapsed() / 1e6;

    std::mt19937 random(20240607);
    std::uniform_real_distribution<double> xs(-kGap, grid.cols * kSpacing);
    std::uniform_real_distribution<double> ys(-kGap, grid.rows * kSpacing);
    std::vector<QPointF> points;
    points.reserve(size_t(pointCount));
    for (int i = 0; i < pointCount; ++i)
        points.emplace_back(xs(random), ys(random));
    long found = 0;
    timer.restart();
    for (const QPointF& p : points)
        found += index.locateOnCrid(p, 9).size();
    const double locateUs = timer.nsecsElapsed() / 1000.0 / pointCount;
    std::printf("grid index: %d cells, built in %.1f ms\n", index.cellCount(), indexMs);
    std::printf("locate 3x3 block: %.2f us per point (%.2f locations each), aim < 5 us\n", locateUs,
                double(found) / pointCount);

    // Route pairs: from an eastbound link to a southbound one 10 to 16 junction steps
    // south-east of it (3 to 5 km as the crow would count the grid).
    std::uniform_int_distribution<int> steps(10, 16);
    double routeNs = 0;
    long routeLinks = 0;
    int routed = 0;
    for (int q = 0; q < routeQueries; ++q) {
        const int total = steps(random);
        std::uniform_int_distribution<int> downOf(0, total);
        const int down = std::min(downOf(random), grid.rows - 2);
        const int right = std::min(total - down, grid.cols - 2);
        std::uniform_int_distribution<int> rowOf(0, grid.rows - 1 - down - 1);
        std::uniform_int_distribution<int> colOf(0, grid.cols - 1 - right - 1);
        const int r = rowOf(random);
        const int c = colOf(random);
        GLink* from = grid.east[size_t(r * grid.cols + c)];
        GLink* to = grid.south[size_t((r + down) * grid.cols + c + right + 1)];
        gRoutingTools.init();
        timer.restart();
        const QList<ILink*> route = gRoutingTools.shortestRouting(from, to);
        routeNs += timer.nsecsElapsed();
        routeLinks += route.size();
        routed += !route.isEmpty();
    }
    std::printf("shortest route: %.2f ms per query (%d of %d found, %.1f links each), fresh memo each\n",
                routeNs / 1e6 / routeQueries, routed, routeQueries, routed ? double(routeLinks) / routed : 0.0);

    gRoutingTools.init();
    gpScene = nullptr;
    scene.init(); // the items go before the records they wrap
    for (Connector* record : grid.connectorRecords)
        delete record;
    for (Link* record : grid.linkRecords)
        delete record;
    gDB.close();
    return 0;
}
