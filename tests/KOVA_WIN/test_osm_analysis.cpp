// The analysis of imported roads: polyline headings, offsets, splits and cut-backs; merging through
// degree-two nodes; junction clusters; lane mappings; junction resolution; the records handed to
// the creation. Graphs are built in the analyser's tables by hand.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "KovaTestSupport.h"
#include "RoadJunction.h"
#include "TileNetAnalyser.h"

namespace {

// The braces go through a QVector first because that class takes an initializer list, and the
// polygon is built from the vector. The tables below can then write a polyline as {{x, y}, ...}.
QPolygonF line(std::initializer_list<QPointF> pts)
{
    return QPolygonF(QVector<QPointF>(pts));
}

// Compares point by point with an absolute tolerance. A size mismatch stops this helper before the
// loop can index past the shorter polygon, but the ASSERT returns from the helper alone, so the
// calling test carries on with its next check.
void expectNear(const QPolygonF& got, const QPolygonF& want, double tol = 1e-9)
{
    ASSERT_EQ(got.size(), want.size()) << "points";
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x(), want[i].x(), tol) << "point " << i;
        EXPECT_NEAR(got[i].y(), want[i].y(), tol) << "point " << i;
    }
}

// Bearings are in degrees clockwise from north, with y growing northwards, and stay within 0 to
// 360: the direction (-1, 1) must come out as 315, not -45.
TEST(OsmPolyline, HeadingsAreCompassBearings)
{
    const struct
    {
        QPointF to;
        double heading;
    } cases[] = {{{0, 1}, 0}, {{1, 0}, 90}, {{0, -1}, 180}, {{-1, 0}, 270}, {{1, 1}, 45}, {{-1, 1}, 315}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(roadgeo::heading({0, 0}, c.to), c.heading) << c.to.x() << "," << c.to.y();
}

// A positive distance moves the line to the left of its direction of travel, a negative one to the
// right. Inner points go where the shifted neighbouring segments cross. For the L shape with d = 1
// the shifted lines are y = 1 and x = 9, which meet at (9, 1). The number of points stays the same
// even where a point is repeated and its segment has no direction.
TEST(OsmPolyline, OffsetCases)
{
    const struct
    {
        const char* what;
        QPolygonF in;
        double d;
        QPolygonF out;
    } cases[] = {
        {"east line to the left", line({{0, 0}, {10, 0}}), 2, line({{0, 2}, {10, 2}})},
        {"east line to the right", line({{0, 0}, {10, 0}}), -2, line({{0, -2}, {10, -2}})},
        {"L shape joins at the crossing", line({{0, 0}, {10, 0}, {10, 10}}), 1, line({{0, 1}, {9, 1}, {9, 10}})},
        {"collinear middle joint at A2", line({{0, 0}, {5, 0}, {10, 0}}), 1, line({{0, 1}, {5, 1}, {10, 1}})},
        {"vertical then horizontal on the corner", line({{0, 0}, {0, 10}, {10, 10}}), -1,
         line({{1, 0}, {1, 9}, {10, 9}})},
        {"repeated point keeps the count", line({{0, 0}, {5, 0}, {5, 0}, {10, 0}}), 1,
         line({{0, 1}, {5, 1}, {5, 1}, {10, 1}})},
    };
    for (const auto& c : cases) {
        // expectNear() reports its own source lines, so without this trace a failure would not
        // tell which row of the table it belongs to.
        SCOPED_TRACE(c.what);
        expectNear(roadgeo::offset(c.in, c.d), c.out);
    }
}

// Degenerate geometry is refused when it is worked on, not when the edge is built. The constructor
// accepts one point or none and marks the missing direction with NaN headings and a length of 0;
// offset(), splitTwoWay() and cutBack() then throw std::invalid_argument.
TEST(OsmPolyline, ShortAndDegenerateLinesAreRefused)
{
    EXPECT_THROW(roadgeo::offset(line({{1, 1}}), 1), std::invalid_argument);
    EXPECT_THROW(roadgeo::offset(QPolygonF(), 1), std::invalid_argument);
    EXPECT_THROW(roadgeo::offset(line({{1, 1}, {1, 1}}), 1), std::invalid_argument) << "only zero-length segments";
    // The edge is marked two-way so that splitTwoWay() is a fitting call for it and the refusal
    // comes from its single point.
    RoadEdge one("1", "", "primary", line({{0, 0}}), "1", "2", false, 1);
    EXPECT_TRUE(std::isnan(one.startHeading));
    EXPECT_TRUE(std::isnan(one.endHeading));
    EXPECT_THROW(roadgeo::splitTwoWay(one), std::invalid_argument);
    EXPECT_THROW(one.cutBack(5, true), std::invalid_argument);
    RoadEdge none("2", "", "primary", QPolygonF(), "1", "2", true, 1);
    EXPECT_THROW(none.cutBack(5, false), std::invalid_argument);
    EXPECT_EQ(none.length, 0);
}

TEST(OsmPolyline, HeadingsSkipZeroLengthSegments)
{
    // Both ends carry a repeated point. The start heading has to come from (0,0) to (10,0), which
    // is 90, and the end heading from (10,0) to (10,5), which is 0. The zero-length segments add
    // nothing to the length of 10 + 5.
    RoadEdge e("1", "", "", line({{0, 0}, {0, 0}, {10, 0}, {10, 5}, {10, 5}}), "1", "2", true, 1);
    EXPECT_DOUBLE_EQ(e.startHeading, 90);
    EXPECT_DOUBLE_EQ(e.endHeading, 0);
    EXPECT_DOUBLE_EQ(e.length, 15);
}

// Each half lies to the right of its own direction of travel. R keeps the drawn direction, east,
// so its right is south and y is -3.5; L is reversed to run west, so its right is north and y is
// +3.5. The lane count is taken over by both halves, not shared out between them.
TEST(OsmPolyline, SplitTwoWayGivesHalvesOnTheirRight)
{
    RoadEdge e("7", "Main", "primary", line({{0, 0}, {100, 0}}), "1", "2", false, 2);
    const auto halves = roadgeo::splitTwoWay(e);
    const RoadEdge& l = *halves.first;
    const RoadEdge& r = *halves.second;
    EXPECT_EQ(l.id, "L[7]");
    EXPECT_EQ(r.id, "R[7]");
    expectNear(l.geometry, line({{100, 3.5}, {0, 3.5}}));
    expectNear(r.geometry, line({{0, -3.5}, {100, -3.5}}));
    // L runs against the drawn direction, so its node ids swap together with its points. If they
    // did not, a junction would take the arriving half for the leaving one.
    EXPECT_EQ(l.startNodeId, "2");
    EXPECT_EQ(l.endNodeId, "1");
    EXPECT_EQ(r.startNodeId, "1");
    EXPECT_EQ(r.endNodeId, "2");
    for (const RoadEdge* h : {&l, &r}) {
        EXPECT_TRUE(h->isOneWay);
        EXPECT_EQ(h->numLanes, 2);
        EXPECT_EQ(h->name, "Main");
        EXPECT_EQ(h->highway, "primary");
        EXPECT_DOUBLE_EQ(h->length, 100);
    }
    EXPECT_DOUBLE_EQ(l.startHeading, 270);
    EXPECT_DOUBLE_EQ(r.startHeading, 90);
}

// A cut on an existing point leaves that point twice at the start of the following piece, which is
// why code reading headings must cope with zero-length segments. The record then holds NaN as its
// fraction, since the cut lies on no segment's interior.
TEST(OsmPolyline, SplitAtAPointRepeatsIt)
{
    const auto res = roadgeo::split(line({{0, 0}, {10, 0}, {10, 10}}), {10});
    ASSERT_EQ(res.pieces.size(), 2);
    expectNear(res.pieces[0], line({{0, 0}, {10, 0}}));
    expectNear(res.pieces[1], line({{10, 0}, {10, 0}, {10, 10}}));
    ASSERT_EQ(res.records.size(), 1);
    EXPECT_EQ(res.records[0].segment, 1);
    EXPECT_TRUE(std::isnan(res.records[0].fraction));

    // Two distances give three pieces. The first cut is 3.3333 of 10, a share of 0.33333 that the
    // record keeps as 0.333; cuts made from the rounded share can therefore sit slightly off the
    // requested distance. The second, 0.7, is exact at three decimals.
    const auto inside = roadgeo::split(line({{0, 0}, {10, 0}}), {3.3333, 7});
    ASSERT_EQ(inside.pieces.size(), 3);
    EXPECT_DOUBLE_EQ(inside.records[0].fraction, 0.333) << "three decimals";
    EXPECT_DOUBLE_EQ(inside.records[1].fraction, 0.7);
    EXPECT_NEAR(inside.pieces[1].last().x(), 7, 1e-9);

    const auto closed = roadgeo::split(line({{0, 0}, {10, 0}, {10, 10}, {0, 0}}), {});
    // value(0) yields an empty polygon if there is no piece, so the test fails on the size instead
    // of reading outside the list.
    EXPECT_EQ(closed.pieces.value(0).size(), 3) << "a closed line loses its repeated last point";
}

// Mode 0 takes the distance off the start, mode 1 off the end, and mode 2 keeps the first part
// instead of removing it. Modes 0 and 1 leave at least 55 percent: for a length of 15 the wanted
// cut of 10 is limited to 6.75, so 8.25 remains. Mode 2 has no such limit and returns the whole
// line when it is shorter than the distance, as with length 5.
TEST(OsmPolyline, ShortenCases)
{
    const struct
    {
        double length;
        int mode;
        QPolygonF kept;
    } cases[] = {
        {100, 0, line({{10, 0}, {100, 0}})}, {15, 0, line({{6.75, 0}, {15, 0}})}, {100, 1, line({{0, 0}, {90, 0}})},
        {15, 1, line({{0, 0}, {8.25, 0}})},  {100, 2, line({{0, 0}, {10, 0}})},   {5, 2, line({{0, 0}, {5, 0}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " mode " << c.mode);
        expectNear(roadgeo::shorten(line({{0, 0}, {c.length, 0}}), 10, c.mode), c.kept);
    }
}

// The flag chooses the end to cut, true for the start and false for the end. Cutting 15 from a
// length of 20 would leave 5, so the cut is limited to 9 and 11 remains. Length has to follow the
// new geometry, because later cuts work from it.
TEST(OsmPolyline, CutBackKeepsAtLeastFiftyFivePercent)
{
    RoadEdge a("1", "", "", line({{0, 0}, {20, 0}}), "1", "2", true, 1);
    a.cutBack(15, true);
    expectNear(a.geometry, line({{9, 0}, {20, 0}}));
    EXPECT_DOUBLE_EQ(a.length, 11);
    RoadEdge b("1", "", "", line({{0, 0}, {0, 20}}), "1", "2", true, 1);
    b.cutBack(15, false);
    expectNear(b.geometry, line({{0, 0}, {0, 11}}));
    EXPECT_DOUBLE_EQ(b.endHeading, 0);
}

// Lanes are numbered from 1 at the right, and the two lists of a connection pair up by position. A
// right turn beside other kinds joins lane 1 to lane 1, a left turn joins the highest lane to the
// highest lane. Straight on gives up the highest lane when a left turn exists and there is more
// than one lane. Where one side has fewer lanes, its last lane repeats: 2 to 3 becomes {1, 2, 2}
// to {1, 2, 3}. A kind that stands alone uses the whole width in the same way.
TEST(OsmLanes, MappingCases)
{
    struct Target
    {
        const char* kind;
        const char* id;
        int lanes;
    };
    const struct
    {
        const char* what;
        int from;
        std::vector<Target> targets;
        QList<RoadConnection> want; // in the order right, left, straight
    } cases[] = {
        {"straight only, 2 to 3", 2, {{"straight", "s", 3}}, {{"in", "s", {1, 2, 2}, {1, 2, 3}}}},
        {"three kinds from 3 lanes",
         3,
         {{"left", "l", 2}, {"straight", "s", 3}, {"right", "r", 2}},
         {{"in", "r", {1}, {1}}, {"in", "l", {3}, {2}}, {"in", "s", {1, 2, 2}, {1, 2, 3}}}},
        {"one lane, left and straight",
         1,
         {{"left", "l", 2}, {"straight", "s", 2}},
         {{"in", "l", {1}, {2}}, {"in", "s", {1, 1}, {1, 2}}}},
        {"four lanes, left and straight",
         4,
         {{"left", "l", 2}, {"straight", "s", 2}},
         {{"in", "l", {4}, {2}}, {"in", "s", {1, 2}, {1, 2}}}},
        {"right only", 2, {{"right", "r", 3}}, {{"in", "r", {1, 2, 2}, {1, 2, 3}}}},
        {"left only to one lane", 2, {{"left", "l", 1}}, {{"in", "l", {1, 2}, {1, 1}}}},
        {"right and straight",
         2,
         {{"right", "r", 2}, {"straight", "s", 2}},
         {{"in", "r", {1}, {1}}, {"in", "s", {1, 2}, {1, 2}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The set is built around the arriving edge; targets are added with their kind already
        // decided, so the shared geometry of these edges has no influence on the result.
        RoadTurnSet turns(std::make_shared<RoadEdge>("in", "", "", line({{0, 0}, {0, 50}}), "1", "2", true, c.from));
        for (const Target& t : c.targets)
            turns.addTarget(t.kind,
                            std::make_shared<RoadEdge>(t.id, "", "", line({{0, 0}, {0, 50}}), "2", "3", true, t.lanes));
        turns.mapRightTurns();
        turns.mapLeftTurns();
        turns.mapStraightOn();
        // The list comparison is ordered, so the expected connections stand in the same order as
        // the three mapping calls above.
        EXPECT_EQ(turns.connections(), c.want);
    }
}

// The kind depends on out minus in, wrapped to 0 to 360. Up to 45 on either side, bounds included,
// is straight; above 45 and below 135 is right; above 225 and below 315 is left. The band from 135
// to 225 is turning back and has no kind. Two rows wrap past north: 350 to 20 is 30, straight, and
// 350 to 260 is 270, left. A NaN heading also gives no kind.
TEST(OsmLanes, TurnKindsAtTheirBounds)
{
    const struct
    {
        double in, out;
        const char* kind;
    } cases[] = {{0, 45, "straight"}, {0, 315, "straight"},  {0, 45.01, "right"}, {0, 134.9, "right"},
                 {0, 135, ""},        {0, 225, ""},          {0, 225.1, "left"},  {350, 260, "left"},
                 {10, 190, ""},       {350, 20, "straight"}, {NAN, 0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(RoadJunction::turnKind(c.in, c.out), QString(c.kind)) << c.in << " -> " << c.out;
}

// A graph drawn in the analyser's tables.
class OsmAnalysisTest : public kovatest::Test
{
protected:
    // The adjacency list is written by hand and not derived from edge(), so a test has to keep
    // both tables in step, or let them disagree on purpose. The length of this list is what makes
    // a node a dead end, a pass-through or a junction.
    void node(const QString& id, double x, double y, QStringList adjacent)
    {
        mAnalyser.nodes().insert(id, RoadNode{id, x, y, adjacent});
    }
    // Stores the edge under its id, replacing an earlier one of the same id. The nodes' adjacency
    // lists are left alone. Note the defaults: one-way with a single lane.
    void edge(const QString& id, QPolygonF g, const QString& from, const QString& to, bool oneWay = true, int lanes = 1,
              const QString& name = QString())
    {
        mAnalyser.edges().insert(id, std::make_shared<RoadEdge>(id, name, "primary", g, from, to, oneWay, lanes));
    }
    // Gives a null pointer for an unknown id and, being a value() lookup, adds no entry; tests use
    // that to check that an edge is gone.
    RoadEdgePtr edgeAt(const QString& id) { return mAnalyser.edges().value(id); }
    // For tests that expect success. The analyser's message is printed on failure, and the
    // returned flag lets the caller stop with ASSERT_TRUE. Tests of failing input call the
    // analyser directly.
    bool analyse()
    {
        QString error;
        const bool ok = mAnalyser.analyse(&error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }

    // GoogleTest builds a new fixture for each test, so the tables start empty. Tests that loop
    // over several graphs have to call clearNetwork() themselves.
    TileNetAnalyser mAnalyser;
};

// Nodes 2 and 3 join exactly two edges and vanish. The bend there is small: a rise of 5 over 100
// turns the bearing from 90 to about 87.1. The merged edge takes the largest lane count, 3, and
// keeps the outer nodes, whose adjacency lists must now name the joined id.
TEST_F(OsmAnalysisTest, ThreeEdgesInALineBecomeOne)
{
    node("1", 0, 0, {"10"});
    node("2", 100, 0, {"10", "11"});
    node("3", 200, 5, {"11", "12"});
    node("4", 300, 5, {"12"});
    edge("10", line({{0, 0}, {100, 0}}), "1", "2", true, 2, "A");
    edge("11", line({{100, 0}, {200, 5}}), "2", "3", true, 3, "B");
    edge("12", line({{200, 5}, {300, 5}}), "3", "4", true, 1, "A");
    mAnalyser.mergeThroughNodes();
    ASSERT_EQ(mAnalyser.edges().size(), 1);
    const RoadEdgePtr e = mAnalyser.edges().first();
    QStringList parts = e->id.split(',');
    parts.sort();
    EXPECT_EQ(parts, (QStringList{"10", "11", "12"})) << "the ids joined in either order";
    // The points shared at nodes 2 and 3 appear once each, so six input points become four.
    expectNear(e->geometry, line({{0, 0}, {100, 0}, {200, 5}, {300, 5}}));
    EXPECT_EQ(e->numLanes, 3);
    EXPECT_EQ(e->startNodeId, "1");
    EXPECT_EQ(e->endNodeId, "4");
    QStringList names = e->name.split(',');
    names.sort();
    EXPECT_EQ(names, (QStringList{"A", "B"})) << "each name once";
    EXPECT_EQ(mAnalyser.nodes().keys(), (QStringList{"1", "4"}));
    EXPECT_EQ(mAnalyser.nodes()["1"].adjacentEdgeIds, QStringList{e->id});
    EXPECT_EQ(mAnalyser.nodes()["4"].adjacentEdgeIds, QStringList{e->id});
}

TEST_F(OsmAnalysisTest, MergeOrientationCases)
{
    // F and I around node "t"; the merged line runs from N to E.
    const struct
    {
        const char* what;
        QPolygonF f, i;
        QString fs, fe, is, ie;
        QPolygonF merged;
        QString n, e;
    } cases[] = {
        {"F ends, I starts", line({{0, 0}, {10, 0}}), line({{10, 0}, {20, 0}}), "a", "t", "t", "b",
         line({{0, 0}, {10, 0}, {20, 0}}), "a", "b"},
        {"both end", line({{0, 0}, {10, 0}}), line({{20, 0}, {10, 0}}), "a", "t", "b", "t",
         line({{0, 0}, {10, 0}, {20, 0}}), "a", "b"},
        {"F starts, I ends", line({{10, 0}, {20, 0}}), line({{0, 0}, {10, 0}}), "t", "b", "a", "t",
         line({{0, 0}, {10, 0}, {20, 0}}), "a", "b"},
        {"both start", line({{10, 0}, {0, 0}}), line({{10, 0}, {20, 0}}), "t", "a", "t", "b",
         line({{0, 0}, {10, 0}, {20, 0}}), "a", "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the "F,I" edge of the previous row would still be in the table, and the
        // lookup below could find it in place of a new one.
        mAnalyser.clearNetwork();
        node("a", 0, 0, {c.fs == "a" || c.fe == "a" ? "F" : "I"});
        node("t", 10, 0, {"F", "I"});
        node("b", 20, 0, {c.fs == "b" || c.fe == "b" ? "F" : "I"});
        edge("F", c.f, c.fs, c.fe);
        edge("I", c.i, c.is, c.ie);
        mAnalyser.mergeThroughNodes();
        const RoadEdgePtr m = edgeAt("F,I");
        ASSERT_TRUE(m);
        expectNear(m->geometry, c.merged);
        EXPECT_EQ(m->startNodeId, c.n);
        EXPECT_EQ(m->endNodeId, c.e);
        EXPECT_EQ(mAnalyser.nodes()["a"].adjacentEdgeIds, QStringList{"F,I"});
        EXPECT_EQ(mAnalyser.nodes()["b"].adjacentEdgeIds, QStringList{"F,I"});
    }
}

// The two headings are compared as a line, not as a direction: 10 and 185 differ by 175, only 5
// away from opposite, and merge. The difference also wraps at north, so 355 and 2 are 7 apart,
// while 350 and 5 are 15 apart and stay separate. The rows at 9.9 and 10.1 enclose the limit
// without testing exactly 10.
TEST_F(OsmAnalysisTest, MergeNeedsHeadingsWithinTenDegrees)
{
    // Turns a compass bearing into a point, so x takes the sine and y the cosine, the reverse of
    // the usual angle measured from the x axis.
    auto at = [](double bearing, double len) {
        const double r = bearing * M_PI / 180;
        return QPointF(len * std::sin(r), len * std::cos(r));
    };
    // Y = F's end heading at t, Z = I's start heading there.
    const struct
    {
        double y, z;
        bool merged;
    } cases[] = {{350, 5, false}, {355, 2, true}, {10, 185, true}, {0, 9.9, true}, {0, 10.1, false}, {0, 90, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " / " << c.z);
        mAnalyser.clearNetwork();
        const QPointF t(0, 0);
        // The node positions are all zero although the edges begin elsewhere; merging takes its
        // headings from the polylines.
        node("a", 0, 0, {"F"});
        node("t", 0, 0, {"F", "I"});
        node("b", 0, 0, {"I"});
        edge("F", line({t - at(c.y, 50), t}), "a", "t");
        edge("I", line({t, at(c.z, 50)}), "t", "b");
        mAnalyser.mergeThroughNodes();
        EXPECT_EQ(bool(edgeAt("F,I")), c.merged);
        EXPECT_EQ(mAnalyser.nodes().contains("t"), !c.merged);
    }
}

TEST_F(OsmAnalysisTest, UnmergedCases)
{
    // Different one-way flags, a missing edge, a node named twice by one closed edge.
    node("a", 0, 0, {"F"});
    // The edges at "t" lie in one line, so their differing one-way flags are the one thing that
    // keeps them apart.
    node("t", 10, 0, {"F", "I"});
    node("b", 20, 0, {"I"});
    edge("F", line({{0, 0}, {10, 0}}), "a", "t", true);
    edge("I", line({{10, 0}, {20, 0}}), "t", "b", false);
    // "u" lists an edge that is not in the table, and G ends at a node that is not there either.
    // Merging has to pass over both without failing or adding entries, hence the five nodes at the
    // end.
    node("u", 50, 50, {"G", "missing"});
    edge("G", line({{50, 50}, {60, 50}}), "u", "c");
    // Two adjacency entries that name the same edge look like a node of degree two, but merging
    // the ring with itself would have no outer ends.
    node("loop", 100, 100, {"L", "L"});
    edge("L", line({{100, 100}, {150, 100}, {150, 150}, {100, 100}}), "loop", "loop");
    mAnalyser.mergeThroughNodes();
    EXPECT_EQ(mAnalyser.edges().keys(), (QStringList{"F", "G", "I", "L"}));
    EXPECT_EQ(mAnalyser.nodes().size(), 5);
}

// Node "t" lists F and I, yet neither edge has "t" as its start or end. None of the four
// orientations fits, and the analysis must stop with a message instead of joining the edges at a
// guess.
TEST_F(OsmAnalysisTest, ANodeInsideBothEdgesEndsTheAnalysis)
{
    node("a", 0, 0, {"F"});
    node("t", 10, 0, {"F", "I"});
    node("b", 20, 0, {"I"});
    edge("F", line({{0, 0}, {10, 0}}), "a", "x");
    edge("I", line({{10, 0}, {20, 0}}), "y", "b");
    QString error;
    EXPECT_FALSE(mAnalyser.analyse(&error));
    EXPECT_EQ(error, "Unexpected node connection.");
}

// No edges are entered: clustering works from the node positions and the number of adjacent ids.
// Node 3 has one adjacent id, so it must not even appear as a cluster of its own, which would
// raise the expected counts by one.
TEST_F(OsmAnalysisTest, ClustersAtThirtyInclusive)
{
    const struct
    {
        double gap;
        int clusters;
    } cases[] = {{30, 1}, {30.001, 2}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        mAnalyser.clearNetwork();
        node("1", 1000, 1000, {"a", "b"});
        node("2", 1000 + c.gap, 1000, {"c", "d"});
        node("3", 0, 0, {"e"}); // a dead end takes no part
        const QList<QStringList> clusters = mAnalyser.clusterNodes(30);
        EXPECT_EQ(clusters.size(), c.clusters);
        for (const QStringList& cl : clusters)
            EXPECT_FALSE(cl.contains("3"));
    }
}

// Nodes join through their neighbours: 10 and 100 are 75 apart, yet each step between them is 25,
// within 30. Inside a cluster the ids are ordered as numbers, 2, 9, 10, 100, where text order
// would put 10 first. Node 5 has no neighbour and forms a cluster of one.
TEST_F(OsmAnalysisTest, ChainsFormOneClusterSortedByNumber)
{
    // 10, 9, 2, 100 along a line 25 apart; 3 and 4 far away, 29 apart.
    node("10", 0, 0, {"a", "b"});
    node("9", 25, 0, {"a", "b"});
    node("2", 50, 0, {"a", "b"});
    node("100", 75, 0, {"a", "b"});
    node("3", 5000, 0, {"a", "b"});
    node("4", 5000, 29, {"a", "b"});
    node("5", -5000, 0, {"a", "b"});
    QList<QStringList> clusters = mAnalyser.clusterNodes(30);
    // The order of the clusters among themselves is not part of the rule, so it is fixed here
    // before the comparison.
    std::sort(clusters.begin(), clusters.end());
    EXPECT_EQ(clusters, (QList<QStringList>{{"2", "9", "10", "100"}, {"3", "4"}, {"5"}}));
}

TEST_F(OsmAnalysisTest, FiveNodeClusterStaysUnresolved)
{
    // A ring of five two-way edges, nodes 20 apart, each with a spur leaving it.
    QStringList ringIds;
    // On a radius of 17 the neighbours are 2 * 17 * sin(36°), about 20, apart, which puts the five
    // into one cluster. The modulo closes the ring: for i = 4 the next node is 1, and for i = 0
    // the previous ring edge is "r5". Both edges are entered as one-way, so no halves appear and
    // the count stays at 5 ring edges plus 5 spurs.
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5;
        const QPointF p(17 * std::cos(a), 17 * std::sin(a));
        const QString id = QString::number(i + 1);
        const QString next = QString::number((i + 1) % 5 + 1);
        const QString ringEdge = "r" + id, prevEdge = "r" + QString::number((i + 4) % 5 + 1), spur = "s" + id;
        node(id, p.x(), p.y(), {ringEdge, prevEdge, spur});
        node("far" + id, p.x() * 20, p.y() * 20, {spur});
        const double b = (i + 1) * 2 * M_PI / 5;
        edge(ringEdge, line({p, {17 * std::cos(b), 17 * std::sin(b)}}), id, next, true);
        edge(spur, line({p, p * 20}), id, "far" + id, true);
    }
    ASSERT_TRUE(analyse());
    EXPECT_TRUE(mAnalyser.connections().isEmpty());
    EXPECT_EQ(mAnalyser.edges().size(), 10) << "nothing dropped or cut";
    ASSERT_TRUE(edgeAt("s1"));
    // The spur runs from p to 20 * p, which is 19 radii of 17, or 323. Any cut at the junction
    // would show here.
    EXPECT_DOUBLE_EQ(edgeAt("s1")->length, 17 * 19);
}

// Two arms are drawn away from the node and two towards it, so the result must not depend on the
// drawing direction. Four two-way arms give eight halves, four arriving and four leaving.
TEST_F(OsmAnalysisTest, CrossingOfTwoWayRoadsIsResolved)
{
    // A four-arm crossing at node 1; two-way arms of 100 m with 2 lanes, dead ends outside.
    node("1", 0, 0, {"n", "e", "s", "w"});
    node("N", 0, 100, {"n"});
    node("E", 100, 0, {"e"});
    node("S", 0, -100, {"s"});
    node("W", -100, 0, {"w"});
    edge("n", line({{0, 0}, {0, 100}}), "1", "N", false, 2);
    edge("e", line({{0, 0}, {100, 0}}), "1", "E", false, 2);
    edge("s", line({{0, -100}, {0, 0}}), "S", "1", false, 2);
    edge("w", line({{-100, 0}, {0, 0}}), "W", "1", false, 2);
    ASSERT_TRUE(analyse());
    EXPECT_EQ(mAnalyser.edges().size(), 8);
    for (const RoadEdgePtr& e : mAnalyser.edges()) {
        EXPECT_TRUE(e->isOneWay) << e->id.toStdString();
        EXPECT_NEAR(e->length, 85, 1e-6) << "cut back by 15 at a one-node junction: " << e->id.toStdString();
    }
    // From the south (R[s] runs north into the crossing): right to the east, left to the west, on.
    QList<RoadConnection> fromSouth;
    for (const RoadConnection& c : mAnalyser.connections())
        if (c.fromLinkId == "R[s]")
            fromSouth << c;
    // R[s] arrives heading north with two lanes. Lane 1 turns right and lane 2 turns left; since
    // the left turn takes lane 2, lane 1 feeds both lanes going straight on.
    EXPECT_EQ(fromSouth,
              (QList<RoadConnection>{
                  {"R[s]", "R[e]", {1}, {1}}, {"R[s]", "L[w]", {2}, {2}}, {"R[s]", "R[n]", {1, 1}, {1, 2}}}));
    // Four arriving halves with three ways out each.
    EXPECT_EQ(mAnalyser.connections().size(), 12);
    for (const RoadConnection& c : mAnalyser.connections())
        EXPECT_NE(c.fromLinkId.mid(2), c.toLinkId.mid(2)) << "no U-turn onto the other half";
    // A dead-end node takes no part in the junction, but its list must still trade the split edge
    // for the two halves.
    EXPECT_EQ(mAnalyser.nodes()["N"].adjacentEdgeIds, (QStringList{"L[n]", "R[n]"}));
}

// The nodes are close enough to form one junction, so the edge between them disappears. What is
// left of the arms of 100 is 90 for each half of the two-way road and 85 for the one-way road.
TEST_F(OsmAnalysisTest, TwoNodeJunctionCutsTwoWayByTenAndOneWayByFifteen)
{
    // Nodes 1 and 2, 20 apart, joined by an inner edge; a two-way arm south of 1, a one-way arm east
    // of 2 (neither node merges through: the arms turn, the flags differ).
    node("1", 0, 0, {"in", "w"});
    node("2", 20, 0, {"in", "e"});
    node("W", 0, -100, {"w"});
    node("E", 120, 0, {"e"});
    edge("in", line({{0, 0}, {20, 0}}), "1", "2", false, 1);
    edge("w", line({{0, -100}, {0, 0}}), "W", "1", false, 1);
    edge("e", line({{20, 0}, {120, 0}}), "2", "E", true, 1);
    ASSERT_TRUE(analyse());
    EXPECT_FALSE(edgeAt("in")) << "the inner edge is dropped";
    ASSERT_TRUE(edgeAt("e") && edgeAt("R[w]") && edgeAt("L[w]"));
    EXPECT_NEAR(edgeAt("e")->length, 85, 1e-9);
    EXPECT_NEAR(edgeAt("R[w]")->length, 90, 1e-9);
    EXPECT_NEAR(edgeAt("L[w]")->length, 90, 1e-9);
    // R[w] is the one edge that arrives, heading 0, and "e" leaves heading 90, a right turn. L[w]
    // leaves too, but it is the other half of the same road.
    EXPECT_EQ(mAnalyser.connections(), (QList<RoadConnection>{{"R[w]", "e", {1}, {1}}}));
}

// The road is shortened twice, once by each junction. The first cut leaves 200 - 15 = 185. The
// second wants 15 / 185 = 0.08108, which is rounded to 0.081 and takes 14.985, so 170.015 remains.
TEST_F(OsmAnalysisTest, TwoWayRoadBetweenTwoJunctionsIsCutAtBothEnds)
{
    // T-junctions at 1 and 2, 200 apart, joined by two-way road "m".
    node("1", 0, 0, {"m", "a1", "b1"});
    node("2", 200, 0, {"m", "a2", "b2"});
    // The outer nodes need entries but no useful position or adjacency; with empty lists they
    // count neither as junctions nor as merge points.
    for (const char* n : {"A1", "B1", "A2", "B2"})
        node(n, 0, 0, {});
    edge("m", line({{0, 0}, {200, 0}}), "1", "2", false, 1);
    edge("a1", line({{0, 100}, {0, 0}}), "A1", "1", true);
    edge("b1", line({{0, 0}, {0, -100}}), "1", "B1", true);
    edge("a2", line({{200, 100}, {200, 0}}), "A2", "2", true);
    edge("b2", line({{200, 0}, {200, -100}}), "2", "B2", true);
    ASSERT_TRUE(analyse());
    ASSERT_TRUE(edgeAt("L[m]") && edgeAt("R[m]"));
    // The split fraction has three decimals: the second cut takes 0.081 of 185.
    EXPECT_NEAR(edgeAt("R[m]")->length, 185 - 0.081 * 185, 1e-9);
    EXPECT_NEAR(edgeAt("L[m]")->length, 185 - 0.081 * 185, 1e-9);
    EXPECT_FALSE(edgeAt("m"));
    for (const char* n : {"1", "2"}) {
        const QStringList adj = mAnalyser.nodes()[n].adjacentEdgeIds;
        EXPECT_FALSE(adj.contains("m")) << n;
        EXPECT_TRUE(adj.contains("L[m]") && adj.contains("R[m]")) << n;
    }
    // a1 comes in heading 180 and R[m] leaves heading 90, a difference of 270 and so a left turn.
    // L[m] reaches node 1 heading 270 and b1 leaves heading 180, again a left turn. Together they
    // show that both halves are connected at the right end.
    bool aToRm = false, lmToB1 = false;
    for (const RoadConnection& c : mAnalyser.connections()) {
        aToRm |= c.fromLinkId == "a1" && c.toLinkId == "R[m]";
        lmToB1 |= c.fromLinkId == "L[m]" && c.toLinkId == "b1";
    }
    EXPECT_TRUE(aToRm);
    EXPECT_TRUE(lmToB1);
}

// No junction touches this road, so the split into halves cannot depend on one. The record's name
// is the highway class, a colon and the edge's name, here empty, which leaves "primary: ". The
// move distance stored beside the graph is passed on with the records.
TEST_F(OsmAnalysisTest, DeadEndTwoWayEdgeReachesRecordsAsHalves)
{
    node("1", 0, 0, {"x"});
    node("2", 50, 0, {"x"});
    edge("x", line({{0, 0}, {50, 0}}), "1", "2", false, 1, "");
    mAnalyser.otherData().insert("move_distance", QVariantMap{{"x_move", 1.5}, {"y_move", -2.0}});
    ASSERT_TRUE(analyse());
    const OsmCreationRecords r = mAnalyser.buildCreationRecords();
    ASSERT_EQ(r.links.size(), 2);
    const QVariantMap first = r.links[0].toMap();
    EXPECT_EQ(first["id"].toString(), "L[x]");
    EXPECT_EQ(first["name"].toString(), "primary: ");
    EXPECT_EQ(first["lane_count"].toInt(), 1);
    EXPECT_EQ(first["points"].toList().size(), 2);
    EXPECT_TRUE(r.connectors.isEmpty());
    EXPECT_EQ(r.move.toMap()["x_move"].toDouble(), 1.5);
}

// The single-point edge is two-way and would have to be split. The refusal must come back as false
// with a message, not as an exception leaving analyse().
TEST_F(OsmAnalysisTest, ShortEdgesEndTheAnalysisInsteadOfReadingPastThem)
{
    node("1", 0, 0, {"x"});
    node("2", 0, 0, {"x"});
    edge("x", line({{0, 0}}), "1", "2", false);
    QString error;
    EXPECT_FALSE(mAnalyser.analyse(&error));
    EXPECT_EQ(error, "A polyline requires at least two points!");
}

// The same kind of bad edges, but one-way, so no split is needed. A single point has no heading,
// hence no turn kind, and the junction is left without connections while the analysis itself
// succeeds.
TEST_F(OsmAnalysisTest, ShortEdgeAtAJunctionLeavesItUnresolved)
{
    node("1", 0, 0, {"a", "b"});
    node("A", 0, 0, {"a"});
    node("B", 0, 0, {"b"});
    edge("a", line({{0, 0}}), "A", "1", true);
    edge("b", line({{0, 0}, {0, 0}}), "1", "B", true);
    ASSERT_TRUE(analyse());
    EXPECT_TRUE(mAnalyser.connections().isEmpty());
    EXPECT_EQ(mAnalyser.edges().size(), 2);
}

TEST_F(OsmAnalysisTest, EmptyTablesGiveEmptyRecords)
{
    ASSERT_TRUE(analyse());
    const OsmCreationRecords r = mAnalyser.buildCreationRecords();
    EXPECT_TRUE(r.links.isEmpty());
    EXPECT_TRUE(r.connectors.isEmpty());
    // Nothing was stored under "move_distance", and the record shows that as an invalid variant,
    // which callers can tell apart from a move of zero.
    EXPECT_FALSE(r.move.isValid());
}

} // namespace
