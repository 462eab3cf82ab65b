// The crossings of two polylines pass over segment pairs whose x-ranges are apart before crossing
// their lines. The crossings must stay, bit for bit and in order, those of the plain loop below,
// which crosses every pair: the conflict areas of a run rest on them. The cases are the pairs where
// the pass-over could go wrong (vertical, horizontal, collinear and near-parallel segments, ends
// that touch, ends apart by about the axis tolerance at small and large coordinates, infinite and
// undefined points), random polylines, and every pair of lane connectors of the shipped networks.
#include <gtest/gtest.h>

#include <QList>
#include <QPointF>
#include <QVector>

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "DocumentFixture.h"
#include "GLaneConnector.h"
#include "GeometryTools.h"
#include "NetworkReader.h"

namespace geometry_crossings_test {

namespace {

// The plain loop: every segment of a against every segment of b, a before b.
QList<QPointF> plainCrossings(const QList<QPointF>& a, const QList<QPointF>& b)
{
    QList<QPointF> crossings;
    for (int i = 0; i + 1 < a.size(); ++i) {
        for (int j = 0; j + 1 < b.size(); ++j) {
            QPointF c;
            if (gGeometryTools.crossPointTwoLine(a.at(i), a.at(i + 1), b.at(j), b.at(j + 1), c) &&
                gGeometryTools.isBetweenTwoPoint(c, a.at(i), a.at(i + 1)) &&
                gGeometryTools.isBetweenTwoPoint(c, b.at(j), b.at(j + 1)))
                crossings.append(c);
        }
    }
    return crossings;
}

bool sameBits(const QPointF& a, const QPointF& b)
{
    const double xa = a.x(), ya = a.y(), xb = b.x(), yb = b.y();
    return std::memcmp(&xa, &xb, sizeof xa) == 0 && std::memcmp(&ya, &yb, sizeof ya) == 0;
}

bool sameBits(const QList<QPointF>& a, const QList<QPointF>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!sameBits(a.at(i), b.at(i)))
            return false;
    return true;
}

std::string show(const QList<QPointF>& points)
{
    std::ostringstream out;
    out.precision(17);
    for (const QPointF& p : points)
        out << "(" << p.x() << ", " << p.y() << ") ";
    return out.str();
}

// Both forms and both orders against the plain loop; the number of differences (each reported).
int compareCrossings(const QList<QPointF>& a, const QList<QPointF>& b, const std::string& what)
{
    int differences = 0;
    for (bool swapped : {false, true}) {
        const QList<QPointF>& first = swapped ? b : a;
        const QList<QPointF>& second = swapped ? a : b;
        const QList<QPointF> expected = plainCrossings(first, second);
        const QList<QPointF> got = gGeometryTools.lPointTwoLine(first, second);
        const QList<QPointF> gotVector = gGeometryTools.lPointTwoLine(first.toVector(), second.toVector());
        if (!sameBits(got, expected) || !sameBits(gotVector, expected)) {
            ADD_FAILURE() << what << (swapped ? " (swapped)" : "") << ": " << show(first) << "x " << show(second)
                          << "gives " << show(got) << "(vector " << show(gotVector) << "), plain " << show(expected);
            ++differences;
        }
    }
    return differences;
}

// Steps of a few units in the last place either side of v.
std::vector<double> aroundValue(double v, int steps)
{
    std::vector<double> values{v};
    double up = v, down = v;
    for (int i = 0; i < steps; ++i) {
        up = std::nextafter(up, std::numeric_limits<double>::infinity());
        down = std::nextafter(down, -std::numeric_limits<double>::infinity());
        values.push_back(up);
        values.push_back(down);
    }
    return values;
}

} // namespace

TEST(PolylineCrossings, CloseCasesCrossAsThePlainLoop)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        QList<QPointF> a;
        QList<QPointF> b;
    };
    const std::vector<Case> cases = {
        {"no points", {}, {{0, 0}, {1, 1}}},
        {"one point", {{0, 0}}, {{0, 0}, {1, 1}}},
        {"plain X", {{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}},
        {"vertical across horizontal", {{5, -5}, {5, 5}}, {{0, 0}, {10, 0}}},
        {"both vertical", {{5, -5}, {5, 5}}, {{5, -1}, {5, 9}}},
        {"both horizontal, collinear", {{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}},
        {"collinear oblique", {{0, 0}, {10, 10}}, {{2, 2}, {5, 5}}},
        {"near-parallel oblique", {{0, 0}, {1000, 1}}, {{0, 1e-9}, {1000, 1 + 2e-9}}},
        {"near-parallel, lines meet far away", {{0, 0}, {10, 1}}, {{0, 0.001}, {10, 1.0000001}}},
        {"ends touch", {{0, 0}, {10, 10}}, {{10, 10}, {20, 0}}},
        {"shared vertex inside both", {{0, 0}, {5, 5}, {10, 0}}, {{5, -5}, {5, 5}, {6, 9}}},
        {"vertical within the axis tolerance", {{3, 0}, {3 + 0.9e-6, 10}}, {{0, 5}, {10, 6}}},
        {"horizontal within the axis tolerance", {{0, 3}, {10, 3 + 0.9e-6}}, {{5, 0}, {6, 10}}},
        {"vertical end beside a horizontal end", {{0, -1}, {0, 1}}, {{1e-6, 0}, {10, 0}}},
        {"vertical end just beyond a horizontal end", {{0, -1}, {0, 1}}, {{1.0000001e-6, 0}, {10, 0}}},
        {"oblique end at the tolerance", {{0, 0}, {10, 10}}, {{10 + 1e-6, 10 + 1e-6}, {20, 0}}},
        {"elbow across a zigzag",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
         {{-5, 5}, {5, -5}, {5, 15}, {15, 5}, {15, 6}}},
        {"zero-length segments", {{2, 2}, {2, 2}, {8, 8}}, {{0, 8}, {8, 0}, {8, 0}}},
        {"far apart", {{0, 0}, {1, 1}}, {{1000, 0}, {1001, 1}}},
        {"large coordinates", {{1e7, 0}, {1e7, 10}}, {{1e7 - 5, 5}, {1e7 + 1e-6, 5}}},
        {"huge coordinates", {{-1e200, 0}, {1e200, 0}}, {{0, -1e200}, {1e-300, 1e200}}},
        {"infinite points", {{inf, 0}, {inf, 10}}, {{0, 5}, {10, 5}}},
        {"infinite span", {{-inf, 5}, {inf, 5}}, {{3, 0}, {3, 10}}},
        {"undefined points", {{nan, 0}, {5, 10}}, {{0, 5}, {10, 5}}},
        {"undefined y", {{5, nan}, {5, 10}}, {{0, 5}, {10, 5}}},
    };
    int differences = 0;
    for (const Case& c : cases)
        differences += compareCrossings(c.a, c.b, c.what);
    EXPECT_EQ(differences, 0);
}

TEST(PolylineCrossings, EndsAroundTheAxisToleranceCrossAsThePlainLoop)
{
    // A segment ending beside another's x-range by about once or twice the axis tolerance
    // (vertical, horizontal, within the tolerance of either, oblique), at coordinates from zero to a few kilometres in
    // pixels, where the rounding of the range bounds grows with the coordinates.
    const double eps = GeometryTools::kAxisEpsilon;
    int differences = 0;
    int crossed = 0;
    for (double x0 : {0.0, 1.0, 1000.0, -3000.0, 123456.789, 1e7}) {
        for (double gapBase : {eps, 2 * eps, eps / 2, 0.0}) {
            for (double gap : aroundValue(gapBase, 4)) {
                for (double sign : {1.0, -1.0}) {
                    const double end = x0 + sign * gap;
                    const double far = x0 + sign * 10;
                    const std::vector<std::pair<QList<QPointF>, QList<QPointF>>> pairs = {
                        {{{x0, -1}, {x0, 1}}, {{end, 0}, {far, 0}}},             // vertical, horizontal
                        {{{x0, -1}, {x0 + 0.5 * eps, 1}}, {{end, 0}, {far, 0}}}, // within the tolerance
                        {{{x0, -1}, {x0, 1}}, {{end, 0}, {far, 0.5 * eps}}},
                        {{{x0, -1}, {x0, 1}}, {{end, -1}, {far, 3}}}, // vertical, oblique
                        {{{x0 - sign, -1}, {x0, 0}}, {{end, 0}, {far, 3}}}, // oblique ends meeting
                        {{{x0 - sign * 10, 0}, {x0, 0}}, {{end, 0}, {far, 0}}}, // collinear horizontal
                        // The lines cross halfway between the ends, outside both segments.
                        {{{x0 - sign * 10, 0}, {x0, 0}}, {{end, gap / 2}, {end + sign * 10, gap / 2 + 10}}},
                    };
                    for (const auto& pair : pairs) {
                        std::ostringstream what;
                        what.precision(17);
                        what << "x " << x0 << " gap " << sign * gap;
                        differences += compareCrossings(pair.first, pair.second, what.str());
                        crossed += plainCrossings(pair.first, pair.second).isEmpty() ? 0 : 1;
                    }
                }
            }
        }
    }
    EXPECT_EQ(differences, 0);
    // The ends lie on both sides of the tolerance: some pairs cross, some do not.
    EXPECT_GT(crossed, 0);
}

TEST(PolylineCrossings, RandomPolylinesCrossAsThePlainLoop)
{
    // Many-point polylines crossing each other, with axis-parallel and nearly axis-parallel steps.
    std::mt19937_64 random(20270102);
    std::uniform_real_distribution<double> coordinate(-500, 500);
    std::uniform_real_distribution<double> step(-40, 40);
    std::uniform_int_distribution<int> count(2, 16);
    std::uniform_int_distribution<int> kind(0, 5);
    auto polyline = [&] {
        QList<QPointF> line{{coordinate(random), coordinate(random)}};
        const int n = count(random);
        for (int i = 1; i < n; ++i) {
            const QPointF last = line.last();
            switch (kind(random)) {
            case 0: line.append({last.x(), last.y() + step(random)}); break;
            case 1: line.append({last.x() + step(random), last.y()}); break;
            case 2: line.append({last.x() + 1e-6 * step(random) / 40, last.y() + step(random)}); break;
            default: line.append({last.x() + step(random), last.y() + step(random)}); break;
            }
        }
        return line;
    };
    int differences = 0;
    for (int round = 0; round < 3000 && differences < 5; ++round)
        differences += compareCrossings(polyline(), polyline(), "random " + std::to_string(round));
    EXPECT_EQ(differences, 0);
}

namespace {

class ShippedNetworkCrossingsTest : public nettest::DocumentFixture, public testing::WithParamInterface<std::string>
{};

} // namespace

TEST_P(ShippedNetworkCrossingsTest, EveryLaneConnectorPairCrossesAsThePlainLoop)
{
    const QString name = QString::fromStdString(GetParam());
    ASSERT_TRUE(NetworkReader().readFile(copyOfShippedNetwork(name)));
    // All pairs of the first lane connectors: the whole of the small networks, some twenty
    // junctions of the grid.
    const QList<GLaneConnector*> laneConnectors = gpScene->mlGLaneConnector.mid(0, 300);
    ASSERT_FALSE(laneConnectors.isEmpty());
    std::vector<QList<QPointF>> lines;
    for (GLaneConnector* glc : laneConnectors)
        lines.push_back(glc->centerPoints().toList());
    int differences = 0;
    int crossingPairs = 0;
    for (size_t i = 0; i < lines.size() && differences < 5; ++i) {
        for (size_t j = 0; j < lines.size(); ++j) {
            const QList<QPointF> expected = plainCrossings(lines[i], lines[j]);
            crossingPairs += expected.isEmpty() ? 0 : 1;
            const QList<QPointF> got = gGeometryTools.lPointTwoLine(laneConnectors.at(int(i))->centerPoints(),
                                                                    laneConnectors.at(int(j))->centerPoints());
            if (!sameBits(got, expected)) {
                ADD_FAILURE() << "lane connectors " << laneConnectors.at(int(i))->id() << " and "
                              << laneConnectors.at(int(j))->id() << ": " << show(got) << "plain " << show(expected);
                ++differences;
            }
        }
    }
    EXPECT_EQ(differences, 0);
    // The comparison means something only where lane connectors do cross: they do in every
    // network with a junction.
    if (name != QStringLiteral("crosswalk.kova") && name != QStringLiteral("roadside-parking.kova"))
        EXPECT_GT(crossingPairs, 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedNetworkCrossingsTest, testing::ValuesIn(nettest::shippedNetworkNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.find('.'));
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace geometry_crossings_test
