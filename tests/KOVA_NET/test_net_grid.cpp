// The grid index of sections: cell indexing, blocks of cells, entering and removing sections,
// look-ups and locating points, at scale 1 (cell edge 25 px) and 0.5 (cell edge 50 px).
#include <gtest/gtest.h>

#include <QPair>

#include <algorithm>
#include <memory>

#include "IConnector.h"
#include "KovaFakeSections.h"
#include "KovaTestHost.h"
#include "KovaTestSupport.h"
#include "NetGrid.h"
#include "NetTestSupport.h"

using kovatest::FakeSection;
using kovatest::makeStraightSection;
using Cell = QPair<int, int>;

class NetGridTestAccess
{
public:
    static NetGrid::RowCol rowCol(const NetGrid& grid, QPointF p, int count) { return grid.calcRowCol(p, count); }
    static NetGrid::RowCol rowColBySide(const NetGrid& grid, QPointF p, double side)
    {
        return grid.calcRowCol(p, side);
    }
    // The cells (row, column) that hold the section, ascending.
    static QList<Cell> cellsOf(const NetGrid& grid, ISection* section)
    {
        QList<Cell> out;
        for (auto cell = grid.mhCells.cbegin(); cell != grid.mhCells.cend(); ++cell)
            if (cell->contains(section))
                out.append(qMakePair(cell.key().row, cell.key().col));
        std::sort(out.begin(), out.end());
        return out;
    }
    static int timesIn(const NetGrid& grid, ISection* section)
    {
        int n = 0;
        for (const auto& cell : grid.mhCells)
            n += cell.count(section);
        return n;
    }
};

namespace {

// A section that is only a centre line: no outline, one lane object along the points.
std::unique_ptr<FakeSection> lineSection(long id, QList<QPointF> points)
{
    auto section = std::make_unique<FakeSection>(id, QPolygonF());
    section->addLane(id * 100, std::move(points));
    return section;
}

// Each test runs with the host installed (m2p follows gNet's scale) at the given scale.
class NetGridTest : public kovatest::TestWithParam<double>
{
protected:
    double scale() const { return GetParam(); }
    // A length given for scale 1, in pixels at the test's scale (cells keep 25 m).
    double px(double atScaleOne) const { return atScaleOne / scale(); }
    QPointF pt(double x, double y) const { return QPointF(px(x), px(y)); }

    kovatest::TestHostScope mHost;
    nettest::ScaleGuard mScale{GetParam()};
    NetGrid mGrid;
};

INSTANTIATE_TEST_SUITE_P(Scales, NetGridTest, ::testing::Values(1.0, 0.5));

} // namespace

TEST_P(NetGridTest, CoordinatesFallIntoSignedCellsThatSkipZero)
{
    struct Case
    {
        double x; // at scale 1, cell edge 25
        int col;
    };
    const Case cases[] = {{0, -1}, {10, 1}, {24.9, 1}, {25, 2}, {-25, -2}, {-10, -1}, {-24.9, -1}, {-25.1, -2}};
    for (const Case& c : cases) {
        // The row follows y by the same rule as the column x.
        const NetGrid::RowCol block = NetGridTestAccess::rowCol(mGrid, pt(c.x, c.x), 1);
        EXPECT_EQ(block.minCol, c.col) << "x " << c.x;
        EXPECT_EQ(block.maxCol, c.col) << "x " << c.x;
        EXPECT_EQ(block.minRow, c.col) << "y " << c.x;
        EXPECT_EQ(block.maxRow, c.col) << "y " << c.x;
    }
}

TEST_P(NetGridTest, BlocksOfCellsByCount)
{
    struct Case
    {
        QPointF p; // at scale 1
        int count;
        int minRow, maxRow, minCol, maxCol;
    };
    const Case cases[] = {
        {{10, 10}, 1, 1, 1, 1, 1},
        {{10, 10}, 0, 1, 1, 1, 1},
        {{10, 10}, -3, 1, 1, 1, 1},
        // Below the centre of cell (1, 1): the previous row and column, which is -1.
        {{10, 10}, 4, -1, 1, -1, 1},
        {{10, 10}, 2, -1, 1, -1, 1},
        {{10, 10}, 3, -1, 1, -1, 1},
        // Exactly at the centre: the next index.
        {{12.5, 12.5}, 4, 1, 2, 1, 2},
        {{20, 5}, 4, -1, 1, 1, 2},
        {{-20, -5}, 4, -1, 1, -2, -1},
        {{10, 10}, 5, -1, 2, -1, 2},
        {{10, 10}, 9, -1, 2, -1, 2},
        {{-30, 60}, 9, 2, 4, -3, -1},
    };
    for (const Case& c : cases) {
        const NetGrid::RowCol b = NetGridTestAccess::rowCol(mGrid, pt(c.p.x(), c.p.y()), c.count);
        EXPECT_EQ(b.minRow, c.minRow) << c.p.x() << "," << c.p.y() << " n " << c.count;
        EXPECT_EQ(b.maxRow, c.maxRow) << c.p.x() << "," << c.p.y() << " n " << c.count;
        EXPECT_EQ(b.minCol, c.minCol) << c.p.x() << "," << c.p.y() << " n " << c.count;
        EXPECT_EQ(b.maxCol, c.maxCol) << c.p.x() << "," << c.p.y() << " n " << c.count;
    }
}

TEST_P(NetGridTest, BlockBySideCoversTheSquareAroundThePoint)
{
    // Side 50 m around (10, 10): half a side is 25 m, so y from -15 to 35 (rows -1 to 2).
    const NetGrid::RowCol b = NetGridTestAccess::rowColBySide(mGrid, pt(10, 10), 50);
    EXPECT_EQ(b.minRow, -1);
    EXPECT_EQ(b.maxRow, 2);
    EXPECT_EQ(b.minCol, -1);
    EXPECT_EQ(b.maxCol, 2);
}

TEST_P(NetGridTest, SegmentsEnterEveryCellTheyPass)
{
    struct Case
    {
        QList<QPointF> line; // at scale 1
        QList<Cell> cells;
    };
    const Case cases[] = {
        // Across the vertical axis: cells -1, 1 and 2 of row 1.
        {{{-12.5, 5}, {37.5, 5}}, {{1, -1}, {1, 1}, {1, 2}}},
        // Oblique: crosses x = 25 at y = 15, x = 50 at y = 27.5 and y = 25 at x = 45.
        {{{5, 5}, {55, 30}}, {{1, 1}, {1, 2}, {2, 2}, {2, 3}}},
        // Vertical, in negative space: y = -50 belongs to row -3.
        {{{-30, -5}, {-30, -60}}, {{-3, -2}, {-2, -2}, {-1, -2}}},
        // Both ends in one cell.
        {{{1, 1}, {20, 20}}, {{1, 1}}},
        // Through the origin corner: the end cells count even though the crossing lies on the corner.
        {{{-10, -10}, {10, 10}}, {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}},
        // A polyline: the chain's second segment runs down into row 2.
        {{{5, 5}, {30, 5}, {30, 30}}, {{1, 1}, {1, 2}, {2, 2}}},
    };
    for (const Case& c : cases) {
        QList<QPointF> line;
        for (const QPointF& p : c.line)
            line.append(pt(p.x(), p.y()));
        auto section = lineSection(1, line);
        NetGrid grid;
        grid.addSection(section.get());
        QList<Cell> expected = c.cells;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(NetGridTestAccess::cellsOf(grid, section.get()), expected) << c.line.first().x();
        // Each cell holds the section once.
        EXPECT_EQ(NetGridTestAccess::timesIn(grid, section.get()), expected.size());
    }
}

TEST_P(NetGridTest, OutlineAndLaneChainBothCount)
{
    // Outline in cell (1, 1) only; the lane object reaches into (1, 3): the chain step from the
    // end of one lane object to the start of the next is a segment too.
    auto section = std::make_unique<FakeSection>(7, QPolygonF({pt(2, 2), pt(20, 2), pt(20, 20)}));
    section->addLane(1, {pt(5, 10), pt(10, 10)});
    section->addLane(2, {pt(60, 10), pt(70, 10)});
    mGrid.addSection(section.get());
    EXPECT_EQ(NetGridTestAccess::cellsOf(mGrid, section.get()), (QList<Cell>{{1, 1}, {1, 2}, {1, 3}}));

    // Nothing to enter: no outline and no lane points.
    FakeSection empty(8, QPolygonF());
    mGrid.addSection(&empty);
    mGrid.addSection(nullptr);
    EXPECT_EQ(mGrid.cellCount(), 3);
}

TEST_P(NetGridTest, EnteringTwiceKeepsOneEntryAndRemovalKeepsTheCells)
{
    auto a = lineSection(1, {pt(5, 5), pt(40, 5)});
    auto b = lineSection(2, {pt(5, 8), pt(10, 8)});
    auto stranger = lineSection(3, {pt(5, 5), pt(6, 6)});
    mGrid.addSection(a.get());
    mGrid.addSection(b.get());
    mGrid.addSection(a.get());
    EXPECT_EQ(NetGridTestAccess::timesIn(mGrid, a.get()), 2);
    EXPECT_EQ(mGrid.find1grid(pt(5, 5)), (QList<ISection*>{a.get(), b.get()}));

    mGrid.removeSection(stranger.get());
    EXPECT_EQ(mGrid.find1grid(pt(5, 5)), (QList<ISection*>{a.get(), b.get()}));
    mGrid.removeSection(a.get());
    EXPECT_EQ(mGrid.find1grid(pt(5, 5)), QList<ISection*>{b.get()});
    EXPECT_TRUE(mGrid.find1grid(pt(30, 5)).isEmpty());
    EXPECT_EQ(mGrid.cellCount(), 2); // the emptied cell stays
}

TEST_P(NetGridTest, LookupsUniteCellsInTheirOrderWithoutRepeats)
{
    // One section per cell around the origin, and one lying in all four.
    auto upLeft = lineSection(1, {pt(-5, -5), pt(-6, -6)}); // (-1, -1)
    auto upRight = lineSection(2, {pt(5, -5), pt(6, -6)});  // (-1, 1)
    auto downLeft = lineSection(3, {pt(-5, 5), pt(-6, 6)}); // (1, -1)
    auto downRight = lineSection(4, {pt(5, 5), pt(6, 6)});  // (1, 1)
    auto across = lineSection(5, {pt(-5, -5), pt(5, 5)});   // all four
    auto far = lineSection(6, {pt(80, 80), pt(81, 81)});    // (4, 4)
    for (auto* s : {downRight.get(), across.get(), upLeft.get(), upRight.get(), downLeft.get(), far.get()})
        mGrid.addSection(s);

    // (10, 10): the 2x2 block is rows and columns -1 and 1.
    EXPECT_EQ(mGrid.find4grid(pt(10, 10)),
              (QList<ISection*>{across.get(), upLeft.get(), upRight.get(), downLeft.get(), downRight.get()}));
    EXPECT_EQ(mGrid.find1grid(pt(10, 10)), (QList<ISection*>{downRight.get(), across.get()}));
    EXPECT_EQ(mGrid.find9grid(pt(10, 10)),
              (QList<ISection*>{across.get(), upLeft.get(), upRight.get(), downLeft.get(), downRight.get()}));
    EXPECT_EQ(mGrid.find9grid(pt(90, 90)), QList<ISection*>{far.get()});
    EXPECT_TRUE(mGrid.find9grid(pt(-200, 300)).isEmpty());
    EXPECT_EQ(mGrid.findGrid(pt(80, 80), 1), QList<ISection*>{far.get()});

    EXPECT_EQ(mGrid.findSectionsSameGrid(downRight.get()), (QList<ISection*>{downRight.get(), across.get()}));
    // Rows ascending from the negative ones, and columns ascending within a row.
    EXPECT_EQ(mGrid.findSectionsSameGrid(across.get()),
              (QList<ISection*>{across.get(), upLeft.get(), upRight.get(), downLeft.get(), downRight.get()}));
    EXPECT_EQ(mGrid.findSectionsSameGrid(far.get()), QList<ISection*>{far.get()});
    auto stranger = lineSection(7, {pt(5, 5), pt(6, 6)});
    EXPECT_TRUE(mGrid.findSectionsSameGrid(stranger.get()).isEmpty());
}

TEST_P(NetGridTest, BuildTakesTheNetworksSectionsAndStartsAfresh)
{
    auto a = lineSection(1, {pt(5, 5), pt(6, 6)});
    auto b = lineSection(2, {pt(-5, 5), pt(-6, 6)});
    mGrid.addSection(b.get());
    mHost.host().net().mlSections = {a.get()};
    mGrid.build(25);
    EXPECT_EQ(mGrid.find9grid(pt(0, 0)), QList<ISection*>{a.get()});

    // A 50 m cell holds both ends of a 40 m stretch.
    auto longer = lineSection(3, {pt(5, 5), pt(45, 5)});
    mHost.host().net().mlSections = {longer.get()};
    mGrid.build(50);
    EXPECT_DOUBLE_EQ(mGrid.gridSize(), 50);
    EXPECT_EQ(mGrid.cellCount(), 1);
}

namespace {

// A connector seen through IConnector: its section part answers from a fake section.
class FakeConnector final : public IConnector
{
public:
    explicit FakeConnector(std::unique_ptr<FakeSection> s) : mSection(std::move(s)) {}
    long sectionId() override { return mSection->sectionId() + 10000000; }
    long id() override { return mSection->id(); }
    int gtype() override { return 65540; }
    bool isLink() override { return false; }
    QString name() override { return mSection->name(); }
    void setName(QString) override {}
    double v3z(UnitOfMeasure) override { return 0; }
    double length(UnitOfMeasure unit) override { return mSection->length(unit); }
    QList<ILaneObject*> laneObjects() override { return mSection->laneObjects(); }
    ISection* fromSection(long) override { return nullptr; }
    ISection* toSection(long) override { return nullptr; }
    void setOtherAttr(QJsonObject) override {}
    ILink* castToLink() override { return nullptr; }
    IConnector* castToConnector() override { return this; }
    QPolygonF polygon() override { return mSection->polygon(); }
    int workerKey() override { return 0; }
    void setWorkerKey(int) override {}
    int fromWorkerKey() override { return 0; }
    void setFromWorkerKey(int) override {}
    double z(UnitOfMeasure) override { return 0; }
    ILink* fromLink() override { return nullptr; }
    ILink* toLink() override { return nullptr; }
    double limitSpeed(UnitOfMeasure) override { return 0; }
    double minSpeed(UnitOfMeasure) override { return 0; }
    QList<ILaneConnector*> laneConnectors() override { return {}; }
    void setLaneConnectorOtherAtrrs(QList<QJsonObject>) override {}

private:
    std::unique_ptr<FakeSection> mSection;
};

} // namespace

TEST_P(NetGridTest, BuildWithConnectorsTakesOnlyTheConnectors)
{
    auto link = lineSection(1, {pt(5, 5), pt(6, 6)});
    FakeConnector connector(lineSection(2, {pt(7, 7), pt(8, 8)}));
    mHost.host().net().mlSections = {link.get(), &connector};
    mHost.host().net().mlConnectors = {&connector};
    mGrid.buildWithConnector(25);
    const QList<ISection*> found = mGrid.find1grid(pt(5, 5));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first()->sectionId(), 10000002);
    EXPECT_FALSE(found.first()->isLink());
}

TEST(NetGridWithoutHost, BuildWithoutApplicationLeavesTheGridEmpty)
{
    nettest::ScaleGuard scale(1.0);
    NetGrid grid;
    auto section = lineSection(1, {QPointF(5, 5), QPointF(6, 6)});
    grid.addSection(section.get());
    grid.build(30);
    EXPECT_EQ(grid.cellCount(), 0);
    grid.buildWithConnector(30);
    EXPECT_EQ(grid.cellCount(), 0);
    EXPECT_DOUBLE_EQ(grid.gridSize(), 30);
}

TEST_P(NetGridTest, LocateOnGridGivesOneRecordPerLaneObjectSortedByDistance)
{
    // A two-lane road eastward from (0, 0) to (100, 0), 10 wide: lane centres at y = 2.5 (lane 0,
    // right of the direction of travel) and y = -2.5. It spans several cells, so the 3x3 look-up
    // meets it more than once.
    auto road = makeStraightSection(1, pt(0, 0), pt(100, 0), px(10), 2);
    // A road running up the screen from (60, 30) to (60, 10), in the next column of cells.
    auto north = lineSection(2, {pt(60, 30), pt(60, 20), pt(60, 10)});
    mGrid.addSection(road.get());
    mGrid.addSection(north.get());

    const QList<Online::Location> found = mGrid.locateOnCrid(pt(30, 10), 9);
    ASSERT_EQ(found.size(), 3);
    const QList<ILaneObject*> lanes = road->laneObjects();
    // Lane 0 at 7.5, lane 1 at 12.5, the northward line at 30 (its foot (60, 10) ends segment 1).
    EXPECT_EQ(found.at(0).pLaneObject, lanes.at(0));
    EXPECT_NEAR(found.at(0).leastDist, px(7.5), 1e-9);
    EXPECT_TRUE(nettest::pointNear(found.at(0).point, pt(30, 2.5), 1e-9));
    EXPECT_NEAR(found.at(0).distToStart, px(30), 1e-9);
    EXPECT_EQ(found.at(0).segmIndex, 0);
    EXPECT_NEAR(found.at(0).angle, 90, 1e-9); // eastward: a quarter turn clockwise from up
    EXPECT_EQ(found.at(1).pLaneObject, lanes.at(1));
    EXPECT_NEAR(found.at(1).leastDist, px(12.5), 1e-9);
    EXPECT_EQ(found.at(2).pLaneObject, north->laneObjects().at(0));
    // Feet on vertical segments come from the slope form of the geometry toolbox: within 1e-5.
    EXPECT_NEAR(found.at(2).leastDist, px(30), 1e-5);
    EXPECT_TRUE(nettest::pointNear(found.at(2).point, pt(60, 10), 1e-5));
    EXPECT_EQ(found.at(2).segmIndex, 1);
    EXPECT_NEAR(found.at(2).distToStart, px(20), 1e-5);
    EXPECT_NEAR(found.at(2).angle, 0, 1e-9); // up the screen

    // Only the point's own cell (1, 2): the northward road lies in column 3.
    EXPECT_EQ(mGrid.locateOnCrid(pt(30, 10), 1).size(), 2);
    EXPECT_TRUE(mGrid.locateOnCrid(pt(500, 500), 9).isEmpty());
}

TEST_P(NetGridTest, BearingsAndLineAnglesOfTheFourDirections)
{
    struct Case
    {
        QPointF from, to; // at scale 1
        double bearing;   // clockwise from up
        double lineAngle; // counter-clockwise from x, y down
    };
    const Case cases[] = {
        {{0, 10}, {20, 10}, 90, 0},
        {{20, 10}, {0, 10}, 270, 180},
        {{10, 20}, {10, 0}, 0, 90},
        {{10, 0}, {10, 20}, 180, 270},
    };
    for (const Case& c : cases) {
        auto section = lineSection(1, {pt(c.from.x(), c.from.y()), pt(c.to.x(), c.to.y())});
        NetGrid grid;
        grid.addSection(section.get());
        const QPointF probe = pt((c.from.x() + c.to.x()) / 2 + 1, (c.from.y() + c.to.y()) / 2 + 1);
        const QList<Online::Location> onGrid = grid.locateOnCrid(probe, 9);
        ASSERT_EQ(onGrid.size(), 1);
        EXPECT_NEAR(onGrid.first().angle, c.bearing, 1e-9);
        const QList<Online::Location> onSections = grid.locationOnSections(probe, {section.get()}, 0);
        ASSERT_EQ(onSections.size(), 1);
        EXPECT_NEAR(onSections.first().angle, c.lineAngle, 1e-9);
    }
}

TEST_P(NetGridTest, PointsBeyondReachSnapToTheNearerEnd)
{
    // Nearest-point searches take nothing 100000 px or further away; then the nearer end counts.
    auto east = lineSection(1, {pt(0, 0), pt(100, 0)});
    auto single = lineSection(2, {pt(50, 50)});
    auto empty = std::make_unique<FakeSection>(3, QPolygonF());
    empty->addLane(300, {});
    const QList<ISection*> sections{east.get(), single.get(), empty.get()};

    const QPointF farWest(-300000, 0);
    QList<Online::Location> found = mGrid.locationOnSections(farWest, sections, 5);
    ASSERT_EQ(found.size(), 2); // the lane object without points gives nothing
    const Online::Location& first = found.at(0).pLaneObject == east->laneObjects().at(0) ? found.at(0) : found.at(1);
    EXPECT_EQ(first.point, pt(0, 0));
    EXPECT_DOUBLE_EQ(first.distToStart, 0);
    EXPECT_EQ(first.segmIndex, 0);
    EXPECT_DOUBLE_EQ(first.angle, 0);

    const QPointF farEast(300000, 0);
    found = mGrid.locationOnSections(farEast, {east.get()}, 5);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().point, pt(100, 0));
    EXPECT_DOUBLE_EQ(found.first().leastDist, 300000 - px(100));
    EXPECT_DOUBLE_EQ(found.first().distToStart, px(100));
    EXPECT_EQ(found.first().segmIndex, 2); // the number of centre points

    // A single point: both ends alike, the last one wins.
    found = mGrid.locationOnSections(pt(50, 60), {single.get()}, 0);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().point, pt(50, 50));
    EXPECT_DOUBLE_EQ(found.first().leastDist, px(10));
    EXPECT_EQ(found.first().segmIndex, 1);
}

TEST_P(NetGridTest, EstimatedSearchStartCarriesOverToLaterSections)
{
    // The first section's line puts the point 800 along; the second section is a U whose outward
    // leg holds a local nearest point at that distance, while its return leg is nearer overall.
    auto straight = lineSection(1, {pt(0, 0), pt(1000, 0)});
    auto uTurn = lineSection(2, {pt(0, 0), pt(500, 0), pt(1000, 0), pt(1000, 50), pt(0, 50)});
    const QPointF p = pt(800, 45);

    const QList<Online::Location> both = mGrid.locationOnSections(p, {straight.get(), uTurn.get()}, 0);
    ASSERT_EQ(both.size(), 2);
    const auto onU = std::find_if(both.begin(), both.end(), [&](const Online::Location& l) {
        return l.pLaneObject == uTurn->laneObjects().first();
    });
    ASSERT_NE(onU, both.end());
    EXPECT_EQ(onU->segmIndex, 1);
    EXPECT_NEAR(onU->leastDist, px(45), 1e-9);
    EXPECT_TRUE(nettest::pointNear(onU->point, pt(800, 0), 1e-9));

    // Alone, the U estimates its own start (its chord is the line x = 0) and scans fully.
    const QList<Online::Location> alone = mGrid.locationOnSections(p, {uTurn.get()}, 0);
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(alone.first().segmIndex, 3);
    EXPECT_NEAR(alone.first().leastDist, px(5), 1e-9);
    EXPECT_NEAR(alone.first().distToStart, px(1000 + 50 + 200), 1e-9);
}
