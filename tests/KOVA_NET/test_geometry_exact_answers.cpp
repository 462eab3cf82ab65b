// The nearest-point search, the on-segment test, the lengths along a polyline and the polygon
// distance decide their length comparisons from squared lengths where that is safe. Their answers
// must stay, bit for bit, those of the plain form below, which compares hypot values every time:
// the simulation's results rest on them. The cases are random lanes and points, and the cases where
// a comparison is close: points on a vertex, beyond the ends, at the on-line tolerance or at the
// search's far limit, zero-length and nearly vertical segments, lanes of fewer than two points, ties
// between segments and ends, and lengths near underflow and overflow.
#include <gtest/gtest.h>

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QVector>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CenterLineQueries.h"
#include "GeometryTools.h"
#include "SegmData.h"

namespace {

// --- The plain form: every length comparison on hypot values ---
namespace plain {

constexpr double kEps = GeometryTools::kAxisEpsilon;

double length(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

bool between(double u, double a, double b)
{
    return (a - u >= -kEps && u - b >= -kEps) || (a - u <= kEps && u - b <= kEps);
}

QPointF foot(const QPointF& p, const QPointF& a, const QPointF& b)
{
    double dx = b.x() - a.x();
    if (std::fabs(dx) < kEps)
        dx = kEps;
    const double k = (b.y() - a.y()) / dx;
    const double x = (k * p.y() + p.x() + k * k * a.x() - k * a.y()) / (k * k + 1);
    const double y = k * (x - a.x()) + a.y();
    return QPointF(x, y);
}

bool onSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    if (std::fabs(a.x() - b.x()) < kEps)
        return std::fabs(p.x() - a.x()) <= kEps && between(p.y(), a.y(), b.y());
    if (std::fabs(a.y() - b.y()) < kEps)
        return std::fabs(p.y() - a.y()) <= kEps && between(p.x(), a.x(), b.x());
    return length(p, foot(p, a, b)) <= GeometryTools::kOnLineEpsilon && between(p.x(), a.x(), b.x());
}

QPointF nearestOnSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF f = foot(p, a, b);
    if (onSegment(f, a, b))
        return f;
    return length(a, f) < length(b, f) ? a : b;
}

void nearest(QPointF p, const QList<QPointF>& points, QPointF& outPoint, int& outIndex, int start)
{
    const int n = points.size();
    const int last = n - 1;
    double bestDist = GeometryTools::kFarAway;
    QPointF bestPoint(0, 0);
    int bestIndex = -1;
    auto consider = [&](int i) {
        const QPointF c = nearestOnSegment(p, points.at(i), points.at(i + 1));
        const double d = length(p, c);
        if (bestDist > d) {
            bestDist = d;
            bestPoint = c;
            bestIndex = i;
            return true;
        }
        return false;
    };
    if (start >= n)
        start = last;
    if (start <= 0) {
        for (int i = 0; i < last; ++i)
            consider(i);
    } else {
        if (start != last) {
            for (int i = start; i < last; ++i)
                if (!consider(i))
                    break;
        }
        for (int i = start - 1; i >= 0; --i)
            if (!consider(i))
                break;
    }
    outPoint = bestPoint;
    outIndex = bestIndex;
}

double distToFirst(const QPointF& p, const QList<QPointF>& points, int& outIndex)
{
    outIndex = -1;
    for (int i = 0; i + 1 < points.size(); ++i)
        if (onSegment(p, points.at(i), points.at(i + 1))) {
            outIndex = i;
            break;
        }
    if (outIndex < 0)
        return -1;
    double dist = length(p, points.at(outIndex));
    for (int j = 0; j < outIndex; ++j)
        dist += length(points.at(j), points.at(j + 1));
    return dist;
}

double distToPolygon(const QPointF& p, const QPolygonF& polygon)
{
    double best = std::numeric_limits<double>::max();
    const int n = polygon.size();
    for (int i = 0; i < n; ++i) {
        const QPointF a = polygon.at(i);
        const QPointF b = polygon.at((i + 1) % n);
        const QPointF f = foot(p, a, b);
        const double d = onSegment(f, a, b) ? length(p, f) : std::min(length(p, a), length(p, b));
        if (d < best)
            best = d;
    }
    return best;
}

} // namespace plain

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const QPointF& a, const QPointF& b)
{
    return sameBits(a.x(), b.x()) && sameBits(a.y(), b.y());
}

std::string show(const QPointF& p)
{
    std::ostringstream out;
    out.precision(17);
    out << "(" << p.x() << ", " << p.y() << ")";
    return out.str();
}

std::string show(const QList<QPointF>& points)
{
    std::string out;
    for (const QPointF& p : points)
        out += show(p) + " ";
    return out;
}

// Compares every answer for one lane and one point with the plain form; returns the number of
// differences (each reported once) so that a broken comparison does not flood the output.
int compareAll(const QList<QPointF>& lane, const QPointF& p, const char* what)
{
    int differences = 0;
    const QVector<QPointF> asVector = lane.toVector();
    for (int start : {-1, 0, 1, 2, int(lane.size()) - 1, int(lane.size()) + 3}) {
        QPointF expected(-7, -7), got(-7, -7), gotVector(-7, -7);
        int expectedIndex = -7, gotIndex = -7, gotVectorIndex = -7;
        plain::nearest(p, lane, expected, expectedIndex, start);
        gGeometryTools.getNearestProofFromPointToPoints(p, lane, got, gotIndex, start);
        gGeometryTools.getNearestProofFromPointToPoints(p, asVector, gotVector, gotVectorIndex, start);
        if (!sameBits(got, expected) || gotIndex != expectedIndex || !sameBits(gotVector, expected) ||
            gotVectorIndex != expectedIndex) {
            ADD_FAILURE() << what << ": nearest of " << show(p) << " on " << show(lane) << " from " << start << ": "
                          << show(got) << " #" << gotIndex << " (vector " << show(gotVector) << " #" << gotVectorIndex
                          << "), plain " << show(expected) << " #" << expectedIndex;
            return 1;
        }
    }
    for (int i = 0; i + 1 < lane.size(); ++i)
        if (gGeometryTools.isBetweenTwoPoint(p, lane.at(i), lane.at(i + 1)) !=
            plain::onSegment(p, lane.at(i), lane.at(i + 1))) {
            ADD_FAILURE() << what << ": on segment " << i << " of " << show(lane) << ": " << show(p);
            ++differences;
        }
    int expectedIndex = -7, gotIndex = -7;
    const double expectedAlong = plain::distToFirst(p, lane, expectedIndex);
    const double gotAlong = gGeometryTools.distToFirstPoint(p, lane, gotIndex);
    if (!sameBits(gotAlong, expectedAlong) || gotIndex != expectedIndex) {
        ADD_FAILURE() << what << ": along " << show(lane) << " to " << show(p) << ": " << gotAlong << " #" << gotIndex
                      << ", plain " << expectedAlong << " #" << expectedIndex;
        ++differences;
    }
    const QPolygonF polygon(asVector);
    const double expectedPolygon = plain::distToPolygon(p, polygon);
    const double gotPolygon = gGeometryTools.distToPolygon(p, polygon);
    if (!sameBits(gotPolygon, expectedPolygon)) {
        ADD_FAILURE() << what << ": polygon " << show(lane) << " from " << show(p) << ": " << gotPolygon << ", plain "
                      << expectedPolygon;
        ++differences;
    }
    return differences;
}

// The points of each segment where the answers turn: its ends, its middle, their feet from either
// side at the given offsets, and points beyond either end.
std::vector<QPointF> turningPoints(const QList<QPointF>& lane, const std::vector<double>& offsets)
{
    std::vector<QPointF> points;
    for (int i = 0; i + 1 < lane.size(); ++i) {
        const QPointF a = lane.at(i), b = lane.at(i + 1);
        const QPointF along = b - a;
        const double l = std::hypot(along.x(), along.y());
        const QPointF normal = l > 0 ? QPointF(-along.y() / l, along.x() / l) : QPointF(0, 1);
        for (const QPointF& q : {a, b, (a + b) / 2, a - along * 0.25, b + along * 0.25})
            for (double o : offsets) {
                points.push_back(q + normal * o);
                points.push_back(q - normal * o);
            }
    }
    return points;
}

// Offsets around a limit, the limit and its neighbours a few units in the last place apart.
std::vector<double> around(double limit)
{
    std::vector<double> offsets;
    double up = limit, down = limit;
    for (int i = 0; i < 24; ++i) {
        offsets.push_back(up);
        offsets.push_back(down);
        up = std::nextafter(up, 2 * limit);
        down = std::nextafter(down, 0.0);
    }
    for (double f : {1 - 1e-12, 1 - 1e-9, 1 + 1e-9, 1 + 1e-12, 0.5, 2.0})
        offsets.push_back(limit * f);
    return offsets;
}

} // namespace

TEST(GeometryExactAnswers, RandomLanesAndPointsAnswerAsThePlainForm)
{
    // Lanes as the networks hold them: axis-parallel two-point lanes (grids), oblique ones and
    // curved many-point ones, in scene pixels; points near and far from them.
    std::mt19937_64 random(20261230);
    std::uniform_real_distribution<double> coordinate(-5000, 5000);
    std::uniform_real_distribution<double> step(-60, 60);
    std::uniform_real_distribution<double> near(-40, 40);
    std::uniform_int_distribution<int> count(2, 12);
    std::uniform_int_distribution<int> small(0, 20);
    int differences = 0;
    for (int round = 0; round < 2000 && differences < 10; ++round) {
        QList<QPointF> lane;
        const int kind = round % 4;
        QPointF at(coordinate(random), coordinate(random));
        if (kind == 0) {
            // Axis-parallel, two points.
            const double l = std::abs(step(random)) * 10;
            lane = {at, round % 8 == 0 ? at + QPointF(l, 0) : at + QPointF(0, -l)};
        } else if (kind == 1) {
            lane = {at, at + QPointF(step(random) * 10, step(random) * 10)};
        } else if (kind == 2) {
            const int n = count(random);
            for (int i = 0; i < n; ++i) {
                lane.append(at);
                at += QPointF(step(random), step(random));
            }
        } else {
            // Small whole coordinates: exact ties between segments and ends are common.
            const int n = count(random);
            for (int i = 0; i < n; ++i)
                lane.append(QPointF(small(random), small(random)));
        }
        for (int j = 0; j < 8 && differences < 10; ++j) {
            const QPointF base = kind == 3 ? QPointF(small(random), small(random))
                                           : lane.at(j % lane.size()) + QPointF(near(random), near(random));
            differences += compareAll(lane, base, "random");
            differences += compareAll(lane, base * 0.5 + QPointF(0.5, -0.5) * (j % 3), "random, halves");
        }
        for (const QPointF& q : turningPoints(lane, {0, 1e-7, 0.001, 3}))
            if (differences < 10)
                differences += compareAll(lane, q, "random, turning points");
    }
}

TEST(GeometryExactAnswers, CloseComparisonsAnswerAsThePlainForm)
{
    const double tiny = 1e-160, huge = 1e200;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        QList<QPointF> lane;
        std::vector<QPointF> points;
    };
    std::vector<Case> cases = {
        {"no point", {}, {{1, 1}}},
        {"one point", {{5, 5}}, {{5, 5}, {0, 0}}},
        {"all points alike", {{5, 5}, {5, 5}, {5, 5}}, {{5, 5}, {6, 5}, {5, 100005}}},
        {"zero-length segment inside", {{0, 0}, {10, 0}, {10, 0}, {20, 0}}, {{10, 0}, {10, 3}, {9, 1}, {11, -1}}},
        {"segments shorter than the axis tolerance",
         {{0, 0}, {1e-7, 1e-7}, {1e-7, 2e-7}, {3e-7, 2e-7}},
         {{0, 0}, {1e-7, 0}, {-1, 1}, {5e-8, 1e-7}}},
        {"nearly vertical around the axis tolerance",
         {{0, 0}, {1e-6, 100}, {1e-6 + 0.99e-6, 200}, {1e-6 + 0.99e-6 + 1.01e-6, 300}},
         {{0, 50}, {5, 150}, {-5, 250}, {0, -1}, {0, 301}}},
        {"V with the point on its axis", {{-10, 10}, {0, 0}, {10, 10}}, {{0, 5}, {0, 0}, {0, -5}, {1e-15, 5}}},
        {"U with the point in the middle", {{0, 10}, {0, 0}, {10, 0}, {10, 10}}, {{5, 5}, {5, 10}, {5, 5 + 1e-15}}},
        {"point on every vertex",
         {{0, 0}, {3, 4}, {3, 4}, {-2, 9}, {7, 7}},
         {{0, 0}, {3, 4}, {-2, 9}, {7, 7}, {3 + 1e-13, 4}}},
        {"lengths near underflow",
         {{0, 0}, {tiny, tiny}, {2 * tiny, 0}},
         {{tiny, 0}, {0, tiny}, {tiny / 2, tiny / 3}, {3 * tiny, tiny}}},
        {"lengths near overflow",
         {{-huge, 0}, {huge, 0}, {huge, huge}},
         {{0, huge}, {0, 0}, {huge / 2, huge / 3}, {2 * huge, huge}}},
        {"infinite and undefined points",
         {{0, 0}, {10, 0}, {10, 10}},
         {{inf, 0}, {0, -inf}, {nan, 0}, {0, nan}, {inf, nan}}},
        {"infinite lane point", {{0, 0}, {10, 0}, {inf, 0}}, {{5, 1}, {20, 1}}},
    };
    // Points at the search's far limit, and at the on-line tolerance from oblique segments.
    Case far{"at the far limit", {{0, 0}, {10, 0}}, {}};
    for (double o : around(GeometryTools::kFarAway)) {
        far.points.push_back(QPointF(5, o));
        far.points.push_back(QPointF(10 + o * 0.6, o * 0.8));
    }
    cases.push_back(far);
    const QList<QPointF> oblique{{0, 0}, {3, 4}, {10, 5}, {-20, 30}};
    cases.push_back(
        {"at the on-line tolerance", oblique, turningPoints(oblique, around(GeometryTools::kOnLineEpsilon))});
    cases.push_back({"at the far limit, oblique", oblique, turningPoints(oblique, around(GeometryTools::kFarAway))});

    int differences = 0;
    for (const Case& c : cases)
        for (const QPointF& p : c.points) {
            differences += compareAll(c.lane, p, c.what);
            // Just beside the point, a few units in the last place apart.
            QPointF q = p;
            for (int i = 0; i < 3; ++i) {
                q.setX(std::nextafter(q.x(), inf));
                differences += compareAll(c.lane, q, c.what);
            }
        }
}

TEST(GeometryExactAnswers, LengthsAreHypotBitForBit)
{
    // The lengths skip hypot when one offset is zero; their answers must stay hypot's, signs of
    // zero, infinities, NaNs, subnormal and huge offsets included.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double sub = std::numeric_limits<double>::denorm_min();
    const double big = std::numeric_limits<double>::max();
    const double values[] = {0,     -0.0, 1,   -1,  3.5,  -1234.5678, 1e-300, -1e-300, sub, -sub,
                             1e300, -big, big, inf, -inf, nan,        -nan,   0.1,     1e-7};
    for (double x : values)
        for (double y : values) {
            const QPointF a(x, y);
            for (const QPointF& b : {QPointF(0, 0), QPointF(-0.0, -0.0), QPointF(x, 0), QPointF(0, y), QPointF(x, y)}) {
                const double expected = std::hypot(a.x() - b.x(), a.y() - b.y());
                EXPECT_TRUE(sameBits(gGeometryTools.distanceTwoPoint(a, b), expected))
                    << show(a) << " to " << show(b) << ": " << gGeometryTools.distanceTwoPoint(a, b) << ", hypot "
                    << expected;
            }
        }
    // Along a lane by its segment index: the start distance plus the length from the segment's start.
    const QList<QPointF> lane{{0, 0}, {100, 0}, {100, 50}, {130, 90}};
    const QList<SegmData> segments = SegmData::calcSegmData(lane);
    for (int i = 0; i < segments.size(); ++i)
        for (const QPointF& p : {lane.at(i), (lane.at(i) + lane.at(i + 1)) / 3, lane.at(i + 1), QPointF(77.25, 0),
                                 QPointF(100, 12.125), QPointF(inf, 0), QPointF(nan, 0)}) {
            int index = i;
            const double expected =
                std::hypot(p.x() - segments.at(i).startPoint.x(), p.y() - segments.at(i).startPoint.y()) +
                segments.at(i).startDist;
            const double got = CenterLineQueries::distToFirst(lane, segments, p, index, true);
            EXPECT_TRUE(sameBits(got, expected))
                << "segment " << i << " " << show(p) << ": " << got << ", hypot " << expected;
        }
}
