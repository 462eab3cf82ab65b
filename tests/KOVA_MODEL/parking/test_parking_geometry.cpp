// Stall arithmetic and the stall items on the parking street: extents and depths of every
// arrangement (the 45° stall of 6 m by 2.5 m takes 3.54 m of the edge and reaches 7.25 m), the
// fit of a stall layout in its region, the outline and the entry and exit paths.
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QtMath>

#include "GParkingStall.h"
#include "KovaInterface.h"
#include "LaneStrip.h"
#include "NetInterface.h"
#include "ParkingStallGeometry.h"
#include "ParkingStreetFixture.h"

namespace parking_geometry_test {
using namespace parkingstall;

TEST(ParkingStallArithmetic, ExtentAndDepthOfEveryArrangement)
{
    struct Case
    {
        int position, arrange;
        double theta, along, depth;
    } cases[] = {
        {RightOfLane, Parallel, 90, 6, 2.5},
        {RightOfLane, Perpendicular, 90, 2.5, 6},
        {LeftOfLane, Angled30, 30, 5, 6 + 1.25 * std::sqrt(3.0)},
        {RightOfLane, Angled45, 45, 2.5 * std::sqrt(2.0), 7.25},
        {RightOfLane, Angled60, 60, 2.5 / std::sin(qDegreesToRadians(60.0)), 6 + 1.25 / std::sqrt(3.0)},
        {RightOfLane, 9, 90, 2.5, 6}, // an unknown code is perpendicular
        {InLane, Angled45, 90, 6, 2.5},
    };
    for (const Case& c : cases) {
        const Arrangement a = arrangement(c.position, c.arrange, 6, 2.5);
        EXPECT_NEAR(a.theta, c.theta, 1e-9) << c.position << "/" << c.arrange;
        EXPECT_NEAR(a.along, c.along, 1e-9) << c.position << "/" << c.arrange;
        EXPECT_NEAR(a.depth, c.depth, 1e-9) << c.position << "/" << c.arrange;
    }
    EXPECT_NEAR(arrangement(RightOfLane, Angled45, 6, 2.5).along, 3.5355, 1e-4);
}

TEST(ParkingStallArithmetic, LayoutFitsWhenTheExtentsSumToTheRegionLength)
{
    const QString tooLong = QObject::tr("车位规格，所有车位长度总和大于停车区域长度请修改后重试!");
    const QString repeated = QObject::tr("车位规格，车位类型不能重复!");
    struct Case
    {
        QVector<StallGroup> rows;
        int arrange;
        double length;
        QString error;
    } cases[] = {
        {{{1, 6, 6, 2.5}}, Parallel, 36, {}},
        {{{1, 7, 6, 2.5}}, Parallel, 36, tooLong},
        {{{1, 4, 6, 2.5}, {2, 2, 6, 2.5}}, Parallel, 36, {}},
        {{{1, 4, 6, 2.5}, {1, 2, 6, 2.5}}, Parallel, 36, repeated},
        {{{1, 10, 6, 2.5}}, Perpendicular, 25, {}},
        {{{1, 11, 6, 2.5}}, Perpendicular, 25, tooLong},
        {{{1, 0, 6, 2.5}, {2, -3, 6, 2.5}}, Parallel, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stallFitError(c.rows, RightOfLane, c.arrange, c.length), c.error) << c.rows.size() << " rows";
    EXPECT_EQ(defaultStallCount(40, RightOfLane, Parallel), 6);
    EXPECT_EQ(defaultStallCount(40, RightOfLane, Angled45), 11);
    EXPECT_EQ(defaultStallCount(40, InLane, Parallel), 6);
}

TEST(ParkingStallArithmetic, BezierRunsFromTheFirstToTheLastControlPoint)
{
    const QList<QPointF> points = bezier({0, 0}, {1, 0}, {2, 1}, {3, 3}, 30);
    ASSERT_EQ(points.size(), 30);
    EXPECT_EQ(points.first(), QPointF(0, 0));
    EXPECT_EQ(points.last(), QPointF(3, 3));
    // Halfway: (P0 + 3 P1 + 3 P2 + P3) / 8.
    const QList<QPointF> three = bezier({0, 0}, {1, 0}, {2, 1}, {3, 3}, 3);
    EXPECT_EQ(three.at(1), QPointF(1.5, 0.75));
}

class ParkingStallItemTest : public parkingtest::ParkingStreetFixture
{
protected:
    // The sample's region with one stall of the arrangement and parking type.
    GParkingStall* remade(int arrange, int parkingType)
    {
        Online::ParkingLot::DynaParkingRegion d = region()->dynaParkingRegion();
        d.arrangeType = arrange;
        d.parkingType = parkingType;
        d.parkingStalls = {{0, static_cast<int>(mStreet.carType), 160}};
        EXPECT_TRUE(net()->updateParkingRegion(d));
        return region()->stallItems().value(0);
    }
};

TEST_F(ParkingStallItemTest, AngledStallOutlineAndPaths)
{
    GParkingStall* stall = remade(Angled45, ForwardInForwardOut);
    ASSERT_TRUE(stall);
    const QPolygonF o = stall->outline();
    ASSERT_EQ(o.size(), 4);
    EXPECT_NEAR(QLineF(o.at(0), o.at(1)).length(), 2.5 * std::sqrt(2.0), 1e-6) << "along the lane edge";
    EXPECT_NEAR(QLineF(o.at(0), o.at(3)).length(), 7.25, 1e-6);
    EXPECT_NEAR(QLineF(o.at(1), o.at(2)).length(), 7.25, 1e-6);
    // The right edge of lane 1 runs along the link; the stall lies beyond it, away from lane 2.
    const double edgeY = o.at(0).y();
    EXPECT_NEAR(o.at(1).y(), edgeY, 1e-6);
    EXPECT_GT(std::abs(o.at(3).y() - edgeY), 4) << "the sides leave the lane at 45°";
    EXPECT_EQ(stall->entryPath().size(), 101);
    EXPECT_EQ(stall->exitPath().size(), 101);
    EXPECT_NEAR(stall->extent(), 2.5 * std::sqrt(2.0), 1e-9);
}

TEST_F(ParkingStallItemTest, ParallelPathsAndTheReversedManoeuvres)
{
    for (int type : {ForwardInForwardOut, ForwardInReverseOut, ReverseInForwardOut}) {
        GParkingStall* stall = remade(Parallel, type);
        ASSERT_TRUE(stall);
        EXPECT_EQ(stall->outline().size(), 4);
        EXPECT_EQ(stall->entryPath().size(), 40) << "type " << type;
        EXPECT_EQ(stall->exitPath().size(), 40) << "type " << type;
        EXPECT_NEAR(stall->extent(), 6, 1e-9);
        QList<QPointF> reversedEntry = stall->entryPath();
        std::reverse(reversedEntry.begin(), reversedEntry.end());
        if (type == ForwardInReverseOut)
            EXPECT_EQ(stall->exitPath(), reversedEntry);
        QList<QPointF> reversedExit = stall->exitPath();
        std::reverse(reversedExit.begin(), reversedExit.end());
        if (type == ReverseInForwardOut)
            EXPECT_EQ(stall->entryPath(), reversedExit);
        // Forward in: the entry starts 3 m before the stall on the lane's centre line.
        if (type == ForwardInForwardOut)
            EXPECT_NEAR(stall->entryStart().x() - street()->centerBreakPoints().first().x(), 160 - 3, 1e-6);
    }
}

TEST_F(ParkingStallItemTest, UpstreamLaneConnectorsOnlyForStallsNearTheLaneStart)
{
    GParkingStall* stall = remade(Parallel, ForwardInForwardOut);
    ASSERT_TRUE(stall);
    stall->calRoadInfo();
    EXPECT_TRUE(stall->upstreamLaneConnectors().isEmpty());
}

TEST_F(ParkingStallItemTest, StallsAreListedByLocationAfterAMove)
{
    Online::ParkingLot::DynaParkingRegion d = region()->dynaParkingRegion();
    const int car = static_cast<int>(mStreet.carType);
    d.parkingStalls = {{0, car, 180}, {0, car, 160}, {0, car, 170}, {0, car, 185}};
    ASSERT_TRUE(net()->updateParkingRegion(d));
    QList<qint64> numbers;
    for (IParkingStall* s : region()->parkingStalls())
        numbers.append(s->id());
    EXPECT_EQ(numbers, (QList<qint64>{1, 2, 3, 4})) << "numbered in the order given";
    emit region()->stallItems().first()->positionChange();
    QList<double> locations;
    for (IParkingStall* s : region()->parkingStalls())
        locations.append(s->distance());
    EXPECT_EQ(locations, (QList<double>{160, 170, 180, 185}));
}

// On a link rising evenly from its start to its end the stall's manoeuvres are laid at the road
// height under the stall's centre, not at the link's mean height.
TEST_F(ParkingStallItemTest, ManoeuvresOfAStallOnASlopeAreLaidAtTheRoadHeightUnderIt)
{
    const QList<QPointF> centre = street()->centerBreakPoints();
    ASSERT_GE(centre.size(), 2);
    const double rise = 6; // scene units over the whole link
    QList<qreal> heights;
    for (int i = 0; i < centre.size(); ++i)
        heights.append(rise * i / (centre.size() - 1));
    gpKovaInterface->netInterface()->updateLinkV3z(street(), heights);
    GParkingStall* stall = remade(Parallel, ForwardInForwardOut);
    ASSERT_TRUE(stall);
    const QPolygonF o = stall->outline();
    ASSERT_FALSE(o.isEmpty());
    QPointF c;
    for (const QPointF& p : o)
        c += p;
    c /= o.size();
    // The street is straight: the height grows with the share of its length before the centre.
    const QLineF axis(centre.first(), centre.last());
    const QPointF d = c - axis.p1();
    const double along = (d.x() * axis.dx() + d.y() * axis.dy()) / (axis.length() * axis.length());
    ASSERT_GT(along, 0.3);
    ASSERT_LT(along, 0.8);
    EXPECT_NEAR(stall->height(), rise * along, 0.05);
    EXPECT_GT(std::abs(stall->height() - rise / 2), 0.1) << "not the link's mean height";
}

// A stall moves only when it is dragged with the left button: other buttons' clicks on it, and a
// left click without a move after them, leave it where it stands; a left drag along its lane
// moves it by the distance dragged.
TEST_F(ParkingStallItemTest, OnlyALeftDragMovesAStall)
{
    GParkingStall* stall = remade(Parallel, 0);
    ASSERT_TRUE(stall);
    ASSERT_TRUE(stall->flags() & QGraphicsItem::ItemIsMovable);
    QGraphicsScene* scene = stall->scene();
    ASSERT_TRUE(scene);
    const QPointF centre = stall->mapToScene(stall->shape().boundingRect().center());
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, const QPointF& at) {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(at);
        event.setPos(stall->mapFromScene(at));
        event.setButton(button);
        event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
        scene->sendEvent(stall, &event);
    };
    const auto click = [&](Qt::MouseButton button, const QPointF& at, const QPointF& releaseAt) {
        send(QEvent::GraphicsSceneMousePress, button, at);
        send(QEvent::GraphicsSceneMouseRelease, button, releaseAt);
    };
    const double before = stall->distance();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton}) {
        SCOPED_TRACE(int(button));
        click(button, centre, centre);
        EXPECT_NEAR(stall->distance(), before, 1e-6);
    }
    // A left drag of 10 m along the lane: the stall follows by that much.
    const QList<QPointF> lane = street()->lanes().first()->centerBreakPoints();
    ASSERT_GE(lane.size(), 2);
    const QLineF way(lane.first(), lane.last());
    const QPointF step = (way.p2() - way.p1()) / way.length() * (10 / lanestrip::sceneScale());
    click(Qt::LeftButton, centre, centre + step);
    EXPECT_NEAR(stall->distance(), before + 10, 0.05);
}

} // namespace parking_geometry_test
