// Link and lane items built from records: borders, lane lines, lengths and widths in both
// units at two scales, stored point columns, heights, neighbour lines, vehicle-limited lanes,
// and the defined answers of degenerate links.
#include "NetItemFixture.h"

#include <cmath>

#include "GVertex.h"
#include "PointColumns.h"
#include "VehicleType.h"

using namespace nettest;

namespace {
class LinkItemTest : public NetItemFixture
{};

// y of a horizontal line through the points (all points share it).
double lineY(const QList<QPointF>& points)
{
    return points.isEmpty() ? std::nan("") : points.first().y();
}
} // namespace

// A straight two-lane link running east (x right, y down): lane 1 (3.5 m) is the rightmost,
// so it lies at +y. Borders at +-3.25 m, lane 1's centre at +1.5 m, lane 2's at -1.75 m.
TEST_F(LinkItemTest, BordersLanesAndLengthsInBothUnitsAtTwoScales)
{
    const struct
    {
        double scale;
    } cases[] = {{1.0}, {0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        ScaleGuard scale(c.scale);
        const double s = c.scale;
        GLink* link = addLink(long(c.scale * 10), {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.0});
        ASSERT_EQ(link->mlGLane.size(), 2);
        GLane* lane1 = link->mlGLane.at(0);
        GLane* lane2 = link->mlGLane.at(1);

        EXPECT_NEAR(lineY(link->rightBreakPoints(Pixel)), 3.25 / s, 1e-9);
        EXPECT_NEAR(lineY(link->leftBreakPoints(Default)), -3.25 / s, 1e-9);
        EXPECT_NEAR(lineY(link->rightBreakPoints(Metric)), 3.25, 1e-9);
        EXPECT_NEAR(lineY(lane1->centerBreakPoints(Pixel)), 1.5 / s, 1e-9);
        EXPECT_NEAR(lineY(lane1->rightBreakPoints(Pixel)), 3.25 / s, 1e-9);
        EXPECT_NEAR(lineY(lane1->leftBreakPoints(Pixel)), -0.25 / s, 1e-9);
        EXPECT_NEAR(lineY(lane2->rightBreakPoints(Pixel)), -0.25 / s, 1e-9);
        EXPECT_NEAR(lineY(lane2->centerBreakPoints(Pixel)), -1.75 / s, 1e-9);
        EXPECT_NEAR(lineY(lane2->leftBreakPoints(Pixel)), -3.25 / s, 1e-9);
        EXPECT_NEAR(lineY(lane2->centerBreakPoints(Metric)), -1.75, 1e-9);

        EXPECT_DOUBLE_EQ(link->width(Pixel), 6.5 / s);
        EXPECT_DOUBLE_EQ(link->width(Metric), 6.5);
        EXPECT_DOUBLE_EQ(lane1->width(Default), 3.5 / s);
        EXPECT_DOUBLE_EQ(lane1->width(Metric), 3.5);
        EXPECT_DOUBLE_EQ(link->length(Pixel), 100);
        EXPECT_DOUBLE_EQ(link->length(Metric), 100 * s);
        EXPECT_DOUBLE_EQ(lane2->length(Default), 100);
        EXPECT_DOUBLE_EQ(lane2->length(Metric), 100 * s);
        EXPECT_TRUE(pointNear(link->centerBreakPoints(Metric).last(), QPointF(100 * s, 0), 1e-9));
        EXPECT_EQ(lane1->number(), 0);
        EXPECT_EQ(lane2->number(), 1);

        // Outline: right border forward, left border back; bounds 1 m wider on every side.
        const QPolygonF outline = link->polygon();
        ASSERT_EQ(outline.size(), 4);
        EXPECT_TRUE(pointNear(outline.at(0), QPointF(0, 3.25 / s), 1e-9));
        EXPECT_TRUE(pointNear(outline.at(3), QPointF(0, -3.25 / s), 1e-9));
        EXPECT_NEAR(link->boundingRect().left(), -1 / s, 1e-9);
        EXPECT_NEAR(link->boundingRect().bottom(), 3.25 / s + 1 / s, 1e-9);
    }
}

TEST_F(LinkItemTest, StaleCentreColumnIsDroppedAndAllThreeColumnsRewritten)
{
    Link* record = makeLinkRecord(1, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, {3.0});
    record->centerLinePointsJson =
        PointColumns::fromPoints({QVector3D(0, 0, 0), QVector3D(15, 0, 0), QVector3D(30, 0, 0)});
    record->leftBreakPointsJson = PointColumns::fromPoints({QVector3D(0, 99, 0)});
    GLink link(record);
    EXPECT_EQ(PointColumns::data(record->centerLinePointsJson).size(), 4);
    EXPECT_EQ(PointColumns::data(record->leftBreakPointsJson).size(), 4);
    EXPECT_EQ(PointColumns::data(record->rightBreakPointsJson).size(), 4);
    // Recomputed from the vertices and the 3 m lane, not read from the stale column.
    EXPECT_NEAR(lineY(link.leftBreakPoints(Pixel)), -1.5, 1e-9);
}

TEST_F(LinkItemTest, StoredColumnsOfTheRightLengthAreUsedAsTheyStand)
{
    Link* record = makeLinkRecord(1, {{0, 0, 0}, {10, 0, 0}}, {3.0});
    record->centerLinePointsJson = PointColumns::fromPoints({QVector3D(0, 0, 1), QVector3D(10, 0, 2)});
    record->leftBreakPointsJson = PointColumns::fromPoints({QVector3D(0, -7, 1), QVector3D(10, -7, 2)});
    record->rightBreakPointsJson = PointColumns::fromPoints({QVector3D(0, 5, 1), QVector3D(10, 5, 2)});
    GLink link(record);
    EXPECT_NEAR(lineY(link.leftBreakPoints(Pixel)), -7, 1e-9);
    EXPECT_NEAR(lineY(link.rightBreakPoints(Pixel)), 5, 1e-9);
}

TEST_F(LinkItemTest, VertexHeightsFollowTheEndsAlongTheLine)
{
    const struct
    {
        bool autoZ;
        double expected;
    } cases[] = {{true, 2.5}, {false, 7.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.autoZ);
        Link* record = makeLinkRecord(c.autoZ ? 1 : 2, {{0, 0, 0}, {25, 0, 7}, {100, 0, 10}}, {3.5});
        record->mbAutoZ = c.autoZ;
        GLink link(record);
        EXPECT_DOUBLE_EQ(record->mlVertex.at(1)->z, c.expected);
        EXPECT_FLOAT_EQ(link.centerBreakPoint3Ds(Pixel).at(1).z(), float(c.expected));
        EXPECT_DOUBLE_EQ(record->mlVertex.at(2)->z, 10);
    }
}

TEST_F(LinkItemTest, ThreeLanesHaveTheirNeighbourLinesAndTheSecondIsTheMiddle)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3, 3, 3});
    GLane* l1 = link->mlGLane.at(0);
    GLane* l2 = link->mlGLane.at(1);
    GLane* l3 = link->mlGLane.at(2);
    EXPECT_EQ(l1->mlLeftCenterPoint, *l2->centerPoints());
    EXPECT_TRUE(l1->mlRightCenterPoint.isEmpty());
    EXPECT_EQ(l3->mlRightCenterPoint, *l2->centerPoints());
    EXPECT_TRUE(l3->mlLeftCenterPoint.isEmpty());
    EXPECT_EQ(link->middleLane(), l2);
    // The link's distance queries go along the middle lane (y = 0 here).
    QPointF p;
    ASSERT_TRUE(link->getPointByDist(40, p, Pixel));
    EXPECT_TRUE(pointNear(p, QPointF(40, 0), 1e-9));
    EXPECT_DOUBLE_EQ(link->distToStartPoint(QPointF(30, 5), Pixel), 30);
}

TEST_F(LinkItemTest, VehicleLimitedLanesAreSortedLaneIndices)
{
    Link* record = makeLinkRecord(1, {{0, 0, 0}, {50, 0, 0}}, {3, 3, 3});
    VehicleType type2;
    type2.vehicleTypeCode = 2;
    record->mlLane.at(2)->mlLimitVehicleType.append(type2);
    record->mlLane.at(0)->mlLimitVehicleType.append(type2);
    GLink link(record);
    EXPECT_EQ(link.getLimitLane(2), (QList<int>{0, 2}));
    EXPECT_TRUE(link.getLimitLane(7).isEmpty());
}

TEST_F(LinkItemTest, RebuildKeepsTheEndHandlesAndRenewsTheInnerOnes)
{
    GLink* link = addLink(1, {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}, {3.5});
    GVertex* first = link->mlGVertex.first();
    GVertex* last = link->mlGVertex.last();
    link->buildSelf();
    ASSERT_EQ(link->mlGVertex.size(), 3);
    EXPECT_EQ(link->mlGVertex.first(), first);
    EXPECT_EQ(link->mlGVertex.last(), last);
    EXPECT_EQ(first->mRole, 1);
    EXPECT_EQ(last->mRole, 2);
    EXPECT_EQ(link->mlGVertex.at(1)->mRole, 3);
    // The old lanes wait on the scene's removed list; the new ones are in its lane list.
    EXPECT_EQ(mScene->mlRemovedGLane.size(), 1);
    EXPECT_EQ(mScene->mlGLane.size(), 1);
    EXPECT_EQ(mScene->mlGLane.first(), link->mlGLane.first());
}

TEST_F(LinkItemTest, MovingAVertexReshapesTheLink)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.0});
    link->mlGVertex.last()->setPos(0, 100); // now running south: right of travel is -x
    EXPECT_DOUBLE_EQ(link->mpLink->mlVertex.last()->y, 100);
    EXPECT_DOUBLE_EQ(link->length(Pixel), 100);
    EXPECT_NEAR(link->rightBreakPoints(Pixel).first().x(), -1.5, 1e-9);
    EXPECT_DOUBLE_EQ(link->mlGLane.first()->length(Pixel), 100);
}

TEST_F(LinkItemTest, LaneQueriesAnswerTheirEdgeCases)
{
    GLink* link = addLink(1, {{0, 0, 0}, {60, 0, 0}, {60, 80, 0}}, {3.0});
    GLane* lane = link->mlGLane.first();
    EXPECT_DOUBLE_EQ(lane->length(Pixel), 140);
    EXPECT_DOUBLE_EQ(lane->segmLength(0), 60);
    EXPECT_DOUBLE_EQ(lane->segmLength(1), 80);
    EXPECT_DOUBLE_EQ(lane->segmLength(2), 0); // the last point starts no segment
    EXPECT_DOUBLE_EQ(lane->segmLength(-1), 0);

    QPointF p(-5, -5);
    EXPECT_FALSE(lane->getPointByDist(-1, p, Pixel));
    EXPECT_FALSE(lane->getPointByDist(140.001, p, Pixel));
    EXPECT_TRUE(lane->getPointByDist(140, p, Pixel));
    EXPECT_TRUE(pointNear(p, QPointF(60, 80), 1e-9));
    ASSERT_TRUE(lane->getPointByDist(100, p, Pixel));
    EXPECT_TRUE(pointNear(p, QPointF(60, 40), 1e-9));

    EXPECT_NEAR(lane->distToStartPoint(QPointF(62, 40), Pixel), 100, 1e-6);
    EXPECT_NEAR(lane->distToStartPointWithSegmIndex(QPointF(60, 40), 1, true, Pixel), 100, 1e-6);
    EXPECT_EQ(lane->fromLaneObject(0), nullptr);
    EXPECT_EQ(lane->toLaneObject(0), nullptr);
    lane->setLaneType(QString());
    EXPECT_FALSE(lane->actionType().isEmpty());
}

// The distance along a lane from a point said to lie on a kept segment is that segment's start
// distance plus the straight length to its start, bit for bit; without the index, or with one that
// names no segment, the foot is searched from it and the index found is handed back. In metres the
// point is given and the answer read in metres.
TEST_F(LinkItemTest, DistanceAlongTheLaneByAKeptSegmentOrBySearchInEveryUnit)
{
    const struct
    {
        QPointF p; // pixels
        int index;
        bool useIndex;
        double along; // pixels
        int indexAfter;
    } cases[] = {
        {{30, 2}, 0, true, std::hypot(30.0, 2.0), 0}, // taken on segment 0, not projected
        {{30, 2}, 0, false, 30, 0},                   // projected
        {{60, 40}, 1, true, 100, 1},
        {{62, 40}, 1, true, 60 + std::hypot(2.0, 40.0), 1},
        {{62, 40}, 0, true, std::hypot(62.0, 40.0), 0}, // the caller's segment is believed
        {{62, 40}, 0, false, 100, 1},                   // the search moves on to segment 1
        {{62, 40}, -1, true, 100, 1},                   // no segment: searched
        {{62, 40}, 2, true, 100, 1},                    // past the last segment: searched
    };
    for (const double scale : {1.0, 0.5}) {
        ScaleGuard scaled(scale);
        GLink* link = addLink(long(scale * 10), {{0, 0, 0}, {60, 0, 0}, {60, 80, 0}}, {3.0});
        GLane* lane = link->mlGLane.first();
        ASSERT_EQ(lane->segmData().size(), 2);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " at " << c.p.x() << "," << c.p.y() << " from "
                                            << c.index << (c.useIndex ? " kept" : " searched"));
            for (const UnitOfMeasure unit : {Default, Pixel}) {
                int index = c.index;
                const double along = lane->distToFirstPoint(c.p, index, c.useIndex, unit);
                // The step by the index gives the bits of its formula; the foot search is close.
                const bool stepped = c.useIndex && c.index >= 0 && c.index < 2;
                if (stepped)
                    EXPECT_TRUE(c.along == along) << along;
                else
                    EXPECT_NEAR(along, c.along, 1e-6);
                EXPECT_EQ(index, c.indexAfter);
            }
            int index = c.index;
            EXPECT_NEAR(lane->distToFirstPoint(c.p * scale, index, c.useIndex, Metric), c.along * scale, 1e-6);
            EXPECT_EQ(index, c.indexAfter);
            int fromEnd = c.index;
            EXPECT_NEAR(lane->distToLastPoint(c.p, fromEnd, c.useIndex), 140 - c.along, 1e-6);
        }
    }
}

TEST_F(LinkItemTest, DegenerateLinksGiveDefinedAnswers)
{
    // No lanes: middle-lane queries and lane borders answer their misses.
    GLink* bare = addLink(1, {{0, 0, 0}, {50, 0, 0}}, {});
    QPointF p;
    int index = 7;
    EXPECT_EQ(bare->middleLane(), nullptr);
    EXPECT_DOUBLE_EQ(bare->distToStartPoint(QPointF(10, 0), Pixel), -1);
    EXPECT_FALSE(bare->getPointByDist(10, p, Pixel));
    EXPECT_FALSE(bare->getPointAndIndexByDist(10, p, index, Pixel));
    EXPECT_TRUE(bare->leftBreakPoint3Ds(Pixel).isEmpty());
    EXPECT_TRUE(bare->rightBreakPoint3Ds(Metric).isEmpty());

    // Zero length: heights stay finite, the last vertex takes the last height.
    GLink* dot = addLink(2, {{5, 5, 1}, {5, 5, 3}}, {3.5});
    EXPECT_DOUBLE_EQ(dot->length(Pixel), 0);
    EXPECT_DOUBLE_EQ(dot->mpLink->mlVertex.first()->z, 1);
    EXPECT_DOUBLE_EQ(dot->mpLink->mlVertex.last()->z, 3);
    EXPECT_TRUE(std::isfinite(dot->mlGLane.first()->length(Metric)));
    EXPECT_DOUBLE_EQ(dot->mlGLane.first()->segmLength(0), 0);
}

TEST_F(LinkItemTest, ARefitReadsVertexRecordsChangedByAHairOrBySignOfZero)
{
    // The link keeps the centre points it built from while they are its vertices' bit for bit;
    // a refit after a change the toolkit's point comparison would call equal must read the
    // records again (and the lanes follow them).
    const struct
    {
        const char* name;
        double x;
        double y;
    } cases[] = {
        {"a hair along x", 50 + 1e-13, 0.0},
        {"a hair across", 50, 1e-13},
        {"negative zero", 50, -0.0},
        {"a plain move", 60, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GLink* link = addLink(1, {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}, {3.5, 3.0});
        Vertex* middle = link->mpLink->mlVertex.at(1);
        middle->x = c.x;
        middle->y = c.y;
        EXPECT_FALSE(link->centerPointsAreVertices());
        link->adjust();
        EXPECT_TRUE(link->centerPointsAreVertices());
        ASSERT_EQ(link->mlCenterPoint.size(), 3);
        const QPointF kept = link->mlCenterPoint.at(1);
        EXPECT_EQ(std::signbit(kept.x()), std::signbit(c.x));
        EXPECT_EQ(std::signbit(kept.y()), std::signbit(c.y));
        EXPECT_TRUE(kept.x() == c.x && kept.y() == c.y);
        // A second refit with nothing changed keeps the same line.
        const QList<QPointF> before = link->mlCenterPoint;
        link->adjust();
        EXPECT_TRUE(link->mlCenterPoint == before);
    }
    // A vertex more or fewer is a change too.
    GLink* link = addLink(2, {{0, 50, 0}, {100, 50, 0}}, {3.5});
    link->mpLink->mlVertex.append(new Vertex(299, 150, 60));
    EXPECT_FALSE(link->centerPointsAreVertices());
}
