// Virtual lane connectors: which strips of the from and to lanes are joined across a
// connector, and that every joining path follows the connector's curve from the end of its
// strip to the start of the other.
#include "NetItemFixture.h"

#include "GeometryTools.h"
#include "SpecialWords.h"
#include "VirtualLane.h"

using namespace nettest;

namespace virtual_lane_connector_test {

// The type is UTF-8 text that the tests turn into an action type through gSpecialWords. Type and
// width together decide how many strips a lane gets.
struct LaneKind
{
    const char* type;
    double width; // metres
};

// Tests get a scene from the base fixture and build both links and the connector themselves,
// always with ids 1, 2 and 7, so turn() needs a fresh scene each time it is called.
class VirtualLaneConnectorTest : public NetItemFixture
{
protected:
    // A right turn from link 1 (east to (100, 0)) to link 2 (south from (140, 40)), one lane
    // each, joined by one lane connector.
    GLaneConnector* turn(LaneKind from, LaneKind to)
    {
        // The action type is written to the record before the GLink is built from it, and both
        // links are in the scene before the connector joins them.
        Link* a = makeLinkRecord(1, {{0, 0, 0}, {100, 0, 0}}, {from.width});
        a->mlLane.first()->actionType = gSpecialWords.getWord(QString::fromUtf8(from.type));
        Link* b = makeLinkRecord(2, {{140, 40, 0}, {140, 140, 0}}, {to.width});
        b->mlLane.first()->actionType = gSpecialWords.getWord(QString::fromUtf8(to.type));
        auto* fromLink = new GLink(a);
        auto* toLink = new GLink(b);
        mScene->addGLinkWithLocker(fromLink);
        mScene->addGLinkWithLocker(toLink);
        // The pair {0, 0} joins lane 0 of the first link to lane 0 of the second. If no lane
        // connector came out, value(0) gives null, which callers check before use.
        GConnector* connector = addConnector(7, fromLink, toLink, {{0, 0}});
        return connector->gLaneConnectors().value(0);
    }
};

// Keeps the order in which the connector holds its paths, so comparing the result checks order as
// well as pairing. An index of -1 marks an end that has no strip.
QList<QPair<int, int>> pairsOf(const GLaneConnector* glc)
{
    QList<QPair<int, int>> pairs;
    for (const VirtualLaneConnector* path : glc->virtualLaneConnectors())
        pairs.append({path->mFromIndex, path->mToIndex});
    return pairs;
}

} // namespace virtual_lane_connector_test
using namespace virtual_lane_connector_test;

// Strip 0 is the rightmost, so pairing from the left starts at the highest index on both sides and
// steps down. When one side runs out, its strip 0 takes what is left: four to three gives 3-2,
// 2-1, 1-0, then 0-0. If only one side has strips, each gets its own path in rising order, with -1
// for the other end.
TEST_F(VirtualLaneConnectorTest, StripsArePairedFromTheLeft)
{
    const LaneKind three{"非机动车道", 2.4}; // three strips
    const LaneKind four{"非机动车道", 3.5};  // four strips
    const LaneKind one{"非机动车道", 1.0};   // too narrow: no strips
    const LaneKind motor{"机动车道", 3.5};
    const struct
    {
        LaneKind from, to;
        QList<QPair<int, int>> pairs;
    } cases[] = {
        {three, three, {{2, 2}, {1, 1}, {0, 0}}},        {four, three, {{3, 2}, {2, 1}, {1, 0}, {0, 0}}},
        {three, four, {{2, 3}, {1, 2}, {0, 1}, {0, 0}}}, {three, motor, {{0, -1}, {1, -1}, {2, -1}}},
        {motor, three, {{-1, 0}, {-1, 1}, {-1, 2}}},     {motor, motor, {}},
        {one, three, {{-1, 0}, {-1, 1}, {-1, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 -> %3 %4")
                         .arg(QString::fromUtf8(c.from.type))
                         .arg(c.from.width)
                         .arg(QString::fromUtf8(c.to.type))
                         .arg(c.to.width)
                         .toStdString());
        // turn() reuses its ids, so every case needs an empty scene. Tearing down first keeps the
        // calls balanced with the SetUp before the test body and the TearDown after it.
        TearDown();
        SetUp();
        GLaneConnector* glc = turn(c.from, c.to);
        ASSERT_NE(glc, nullptr);
        EXPECT_EQ(pairsOf(glc), c.pairs);
        EXPECT_EQ(glc->virtualLaneConnectorCount(), c.pairs.size());
    }
}

TEST_F(VirtualLaneConnectorTest, PathsFollowTheCurveBetweenTheirStrips)
{
    // Four strips meet three (3.0 m splits into 0.8, 0.8 and 1.4), so there are four paths and
    // none has a -1 end. That lets the loop below look up both strips without a null check.
    GLaneConnector* glc = turn({"非机动车道", 3.5}, {"机非共享", 3.0});
    ASSERT_NE(glc, nullptr);
    GLane* from = glc->fromGLane();
    GLane* to = glc->toGLane();
    ASSERT_EQ(glc->virtualLaneConnectorCount(), 4);
    const int n = glc->centerPoints().size();
    ASSERT_GE(n, 4);
    for (const VirtualLaneConnector* path : glc->virtualLaneConnectors()) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(path->mFromIndex).arg(path->mToIndex).toStdString());
        const QList<QPointF>& strip = from->virtualLane(path->mFromIndex)->mlPoint;
        const QList<QPointF>& next = to->virtualLane(path->mToIndex)->mlPoint;
        ASSERT_EQ(path->mlPoint.size(), n);
        EXPECT_TRUE(pointNear(path->mlPoint.first(), strip.last(), 1e-9));
        EXPECT_TRUE(pointNear(path->mlPoint.last(), next.first(), 1e-9));
        // The same corner-cut curve as the lane connector's, over the strips' end legs.
        QList<QPointF> expected;
        const double chord = gGeometryTools.distanceTwoPoint(strip.last(), next.first());
        // The chord differs from strip to strip, so the cut is worked out per path. For scale, the
        // lane centres (100, 0) and (140, 40) are about 56.6 apart, which gives a cut of about
        // 16.6 on each leg.
        gGeometryTools.curvature2(strip.at(strip.size() - 2), strip.last(), next.first(), next.at(1), 0.293 * chord,
                                  0.293 * chord, expected, n);
        ASSERT_EQ(expected.size(), n);
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(pointNear(path->mlPoint.at(i), expected.at(i), 1e-9)) << i;
        EXPECT_NEAR(path->mLength, gGeometryTools.lengthOfLine(path->mlPoint), 1e-9);
        // One entry per segment, so n points give n - 1.
        EXPECT_EQ(path->mlSegmData.size(), n - 1);
    }

    // Distances along a path measure from its first point.
    const VirtualLaneConnector* path = glc->virtualLaneConnector(0);
    // The index is passed by reference and can be overwritten, hence the named variable. With the
    // last argument false its starting value is not used as a given segment; the segment is
    // searched.
    int segment = 0;
    EXPECT_NEAR(path->distToFirstPoint(path->mlPoint.last(), segment, false), path->mLength, 1e-6);
    // Valid positions are 0 to 3; outside them the result is null, not the nearest path.
    EXPECT_EQ(glc->virtualLaneConnector(4), nullptr);
    EXPECT_EQ(glc->virtualLaneConnector(-1), nullptr);
}

TEST_F(VirtualLaneConnectorTest, ACollinearConnectorJoinsStripEndsAlongTheChord)
{
    // Both links lie on the x axis with a gap of 10 pixels, so the end legs have no corner to cut.
    Link* a = makeLinkRecord(1, {{0, 0, 0}, {100, 0, 0}}, {2.4});
    Link* b = makeLinkRecord(2, {{110, 0, 0}, {200, 0, 0}}, {2.4});
    for (Link* record : {a, b})
        record->mlLane.first()->actionType = gSpecialWords.getWord(QStringLiteral("非机动车道"));
    auto* fromLink = new GLink(a);
    auto* toLink = new GLink(b);
    mScene->addGLinkWithLocker(fromLink);
    mScene->addGLinkWithLocker(toLink);
    GLaneConnector* glc = addConnector(7, fromLink, toLink, {{0, 0}})->gLaneConnectors().value(0);
    ASSERT_NE(glc, nullptr);
    ASSERT_EQ(glc->virtualLaneConnectorCount(), 3);
    for (const VirtualLaneConnector* path : glc->virtualLaneConnectors()) {
        // Every point of the curve lies on the chord here.
        ASSERT_EQ(path->mlPoint.size(), glc->centerPoints().size());
        const QPointF start = fromLink->mlGLane.first()->virtualLane(path->mFromIndex)->mlPoint.last();
        const QPointF end = toLink->mlGLane.first()->virtualLane(path->mToIndex)->mlPoint.first();
        EXPECT_TRUE(pointNear(path->mlPoint.first(), start, 1e-9));
        EXPECT_TRUE(pointNear(path->mlPoint.last(), end, 1e-9));
        // Each path runs straight over the gap, so its length is 10. A point off the chord or a
        // step backwards would make it longer.
        EXPECT_NEAR(path->mLength, gGeometryTools.distanceTwoPoint(start, end), 1e-9);
    }
}
