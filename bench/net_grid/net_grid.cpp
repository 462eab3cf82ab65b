// Timing program of the grid index of sections: builds a synthetic network of straight three-lane
// sections (by default 10,000: rows of 200 px links, 50 px apart along a row and 40 px between
// rows, every second row running the other way), enters them into a grid of 25 m cells at scale 1,
// and locates random points of the network's extent on it, once with the 3x3 block of cells and
// once with the point's own cell. Prints the build time and the microseconds per locate (the aim
// is under 5 us). Usage: net_grid [sectionCount] [pointCount]
#include <QElapsedTimer>
#include <QPointF>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "KovaCommandLine.h"
#include "KovaFakeSections.h"
#include "NetGrid.h"

namespace {

constexpr int kPerRow = 100;
constexpr double kLinkLength = 200; // scene pixels (metres at scale 1)
constexpr double kGap = 50;
constexpr double kRowStep = 40;
constexpr double kWidth = 10.5; // three lanes of 3.5

double locateMicros(const NetGrid& grid, const std::vector<QPointF>& points, int cells, double& perPoint)
{
    long found = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QPointF& p : points)
        found += grid.locateOnCrid(p, cells).size();
    const double micros = timer.nsecsElapsed() / 1000.0;
    perPoint = double(found) / points.size();
    return micros / points.size();
}

} // namespace

int main(int argc, char** argv)
{
    KovaCommandLine commandLine(QStringLiteral("net_grid"),
                                QStringLiteral("Times the grid index of sections over fake sections."));
    commandLine.addPositional(QStringLiteral("sectionCount"), QStringLiteral("Sections (default 10000)."),
                              QStringLiteral("[sectionCount]"));
    commandLine.addPositional(QStringLiteral("pointCount"), QStringLiteral("Points located (default 100000)."),
                              QStringLiteral("[pointCount]"));
    if (const int code = commandLine.parse(argc, argv); code >= 0)
        return code;
    const int sectionCount = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int pointCount = argc > 2 ? std::atoi(argv[2]) : 100000;
    if (sectionCount <= 0 || pointCount <= 0) {
        std::fprintf(stderr, "usage: net_grid [sectionCount > 0] [pointCount > 0]\n");
        return 2;
    }

    std::vector<std::unique_ptr<kovatest::FakeSection>> sections;
    sections.reserve(sectionCount);
    for (int i = 0; i < sectionCount; ++i) {
        const int row = i / kPerRow;
        const double x0 = (i % kPerRow) * (kLinkLength + kGap);
        const double y = row * kRowStep;
        QPointF a(x0, y);
        QPointF b(x0 + kLinkLength, y);
        if (row % 2)
            std::swap(a, b);
        sections.push_back(kovatest::makeStraightSection(i + 1, a, b, kWidth, 3));
    }

    NetGrid grid;
    QElapsedTimer timer;
    timer.start();
    for (const auto& section : sections)
        grid.addSection(section.get());
    const double buildMs = timer.nsecsElapsed() / 1e6;

    const double width = kPerRow * (kLinkLength + kGap);
    const double height = ((sectionCount - 1) / kPerRow + 1) * kRowStep;
    std::mt19937 random(20240607);
    std::uniform_real_distribution<double> xs(0, width);
    std::uniform_real_distribution<double> ys(-kRowStep / 2, height);
    std::vector<QPointF> points;
    points.reserve(pointCount);
    for (int i = 0; i < pointCount; ++i)
        points.emplace_back(xs(random), ys(random));

    double found9 = 0;
    double found1 = 0;
    const double per9 = locateMicros(grid, points, 9, found9);
    const double per1 = locateMicros(grid, points, 1, found1);
    std::printf("sections: %d, cells: %d, build: %.1f ms\n", sectionCount, grid.cellCount(), buildMs);
    std::printf("locate 3x3 block: %.2f us per point (%.1f locations each), aim < 5 us\n", per9, found9);
    std::printf("locate own cell:  %.2f us per point (%.1f locations each)\n", per1, found1);
    return 0;
}
