// Lane items: lane-change limits and their lines, lane-line dashes, the turn-direction
// category, and the painted surface, markings and labels (rendered offscreen).
#include "NetItemFixture.h"
#include "NetworkSettings.h"
#include "PaintingFakes.h"

#include "DecisionPoint.h"
#include "GDecisionPoint.h"

#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "SpecialWords.h"

using namespace nettest;

namespace {

_LaneLimitChange limitChange(qint64 id, double location, double length, int direction, bool fullLane = false)
{
    _LaneLimitChange c;
    c.id = id;
    c.location = location;
    c.length = length;
    c.direction = direction;
    c.fullLane = fullLane;
    return c;
}

class LanePaintingTest : public NetItemFixture
{
protected:
    // y (pixels) of every point of the line, which must be horizontal.
    static double lineY(const QList<QPointF>& line) { return line.isEmpty() ? -1000 : line.first().y(); }
    DrawingPlugin mPlugin;
    LaneObjectModel mModel;
};

const QColor kSurface(0, 0, 255);

// Renders the lane at `zoom` image pixels per scene pixel, the link's origin at (20, 40).
QImage render(GLane* lane, double zoom = 4)
{
    return renderItem(lane, QSize(int(120 * zoom) + 40, 80), QPointF(20, 40), zoom);
}

} // namespace

TEST_F(LanePaintingTest, DriverQuestionsUseOpenIntervalsAndTheFirstMatch)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GLane* lane = link->mlGLane.first();
    lane->addLimitChange(limitChange(12, 30, 10, 2));
    const _LaneLimitChange stored = lane->addLimitChange(limitChange(13, 10, 5, 1));
    EXPECT_EQ(stored.id, 13);
    ASSERT_EQ(lane->limitChanges().size(), 2);
    EXPECT_EQ(lane->limitChanges().first().id, 13); // sorted by location
    const struct
    {
        double x;
        int direction;
        qint64 limitId; // 0: none
    } cases[] = {{10, 0, 0}, {12, 1, 13}, {15, 0, 0}, {30, 0, 0}, {35, 2, 12}, {40, 0, 0}, {60, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(lane->getCurLocalLimitDirection(c.x), c.direction);
        const _LaneLimitChange* found = lane->getLaneLimitChange(c.x);
        EXPECT_EQ(found ? found->id : 0, c.limitId);
    }
}

TEST_F(LanePaintingTest, FullLaneLimitWithoutDirection)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GLane* lane = link->mlGLane.first();
    lane->addLimitChange(limitChange(5, 20, 10, 0, true));
    for (double x : {0.0, 25.0, 80.0})
        EXPECT_EQ(lane->getCurLocalLimitDirection(x), 0) << x;
    EXPECT_EQ(lane->getLaneLimitChange(5), nullptr);
    EXPECT_EQ(lane->getLaneLimitChange(80), nullptr);
    ASSERT_NE(lane->getLaneLimitChange(25), nullptr);
    EXPECT_EQ(lane->getLaneLimitChange(25)->id, 5);
    EXPECT_TRUE(lane->limitChangeLines().isEmpty());
}

TEST_F(LanePaintingTest, SpeedLimitsByVehicleType)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    Lane* record = link->mpLink->mlLane.first();
    record->mlLimitSpeed.append({1, record->laneID, 10, 60, 3});
    record->mlLimitSpeed.append({2, record->laneID, 20, 80, 3});
    double maxSpeed = -1, minSpeed = -1;
    EXPECT_FALSE(link->mlGLane.first()->getLimtSpeed(7, maxSpeed, minSpeed));
    EXPECT_EQ(maxSpeed, -1);
    ASSERT_TRUE(link->mlGLane.first()->getLimtSpeed(3, maxSpeed, minSpeed));
    EXPECT_EQ(maxSpeed, 60);
    EXPECT_EQ(minSpeed, 10);
}

// Three lanes of 3 m running east: lane 1 between y = 1.5 and 4.5 m, lane 2 between -1.5 and
// 1.5 m, lane 3 between -4.5 and -1.5 m (y down, lane 1 rightmost).
TEST_F(LanePaintingTest, LimitLinesFollowTheNeighbours)
{
    const double scales[] = {1.0, 0.5};
    long id = 1;
    for (double s : scales) {
        SCOPED_TRACE(s);
        ScaleGuard scale(s);
        GLink* link = addLink(id++, {{0, 0, 0}, {100 / s, 0, 0}}, {3, 3, 3});
        GLane* lane1 = link->mlGLane.at(0);
        GLane* lane2 = link->mlGLane.at(1);
        GLane* lane3 = link->mlGLane.at(2);
        // The link's outer edges get no limit line.
        lane1->addLimitChange(limitChange(1, 0, 0, 2, true));
        lane3->addLimitChange(limitChange(2, 0, 0, 1, true));
        EXPECT_TRUE(lane1->limitChangeLines().isEmpty());
        EXPECT_TRUE(lane3->limitChangeLines().isEmpty());

        // Lane 2 alone closes its right side: 0.2 m inside its own lane.
        lane2->addLimitChange(limitChange(3, 0, 0, 2, true));
        ASSERT_EQ(lane2->limitChangeLines().size(), 1);
        EXPECT_NEAR(lineY(lane2->limitChangeLines().first()) * s, 1.3, 1e-6);

        // Lane 1 closes its left side too: both draw on the shared border.
        lane1->updateLimitChange(limitChange(1, 0, 0, 3, true));
        lane2->buildLimitChangeLines();
        ASSERT_EQ(lane1->limitChangeLines().size(), 1);
        EXPECT_NEAR(lineY(lane1->limitChangeLines().first()) * s, 1.5, 1e-6);
        EXPECT_NEAR(lineY(lane2->limitChangeLines().first()) * s, 1.5, 1e-6);

        // Partial limits: a piece from 20 to 30 m, on the border below a centimetre of offset.
        _LaneLimitChange partial = limitChange(4, 20, 10, 1);
        partial.distToLeft = 0.004;
        lane3->addLimitChange(partial);
        const QList<QPointF> onBorder = lane3->limitChangeLines().last();
        ASSERT_GE(onBorder.size(), 2);
        EXPECT_NEAR(onBorder.first().x() * s, 20, 1e-6);
        EXPECT_NEAR(onBorder.last().x() * s, 30, 1e-6);
        EXPECT_NEAR(lineY(onBorder) * s, -4.5, 1e-6);
        partial.distToLeft = 1.0;
        lane3->updateLimitChange(partial);
        EXPECT_NEAR(lineY(lane3->limitChangeLines().last()) * s, -3.5, 1e-6);
        EXPECT_TRUE(lane3->delLimitChange(4));
        EXPECT_FALSE(lane3->delLimitChange(4));
        EXPECT_EQ(lane3->limitChangeLines().size(), 0); // the full-lane left limit draws nothing
    }
}

// Dashes of 6 m every 15 m along the right border, carried over the corners.
TEST_F(LanePaintingTest, LaneLineDashesRunOverCorners)
{
    const struct
    {
        QList<VertexAt> vertices;            // metres
        QList<QPair<double, double>> dashes; // x from, x to (metres); the second one turns
    } cases[] = {
        {{{0, 0, 0}, {25, 0, 0}}, {{0, 6}, {15, 21}}},
        {{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {{0, 6}, {15, 20}}},
    };
    long id = 1;
    for (double s : {1.0, 0.5}) {
        ScaleGuard scale(s);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "scale " << s << ", " << c.vertices.size() << " vertices");
            QList<VertexAt> pixels;
            for (const VertexAt& v : c.vertices)
                pixels.append({v.x / s, v.y / s, 0});
            GLink* link = addLink(id++, pixels, {3.5});
            const QVector<QLineF>& dashes = link->mlGLane.first()->laneLineDashes();
            ASSERT_EQ(dashes.size(), c.dashes.size());
            for (int i = 0; i < dashes.size(); ++i) {
                EXPECT_NEAR(dashes.at(i).p1().x() * s, c.dashes.at(i).first, 1e-6);
                EXPECT_NEAR(dashes.at(i).p2().x() * s, c.dashes.at(i).second, 1e-6);
            }
        }
    }
}

// Link 1 runs east; link 2 carries on east, link 3 turns south (to the right on screen).
TEST_F(LanePaintingTest, DirectionTypeFromTheLeavingLaneConnectors)
{
    GLink* from = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
    GLink* ahead = addLink(2, {{130, 0, 0}, {230, 0, 0}}, {3.5});
    GLink* right = addLink(3, {{115, 20, 0}, {115, 120, 0}}, {3.5});
    GLink* left = addLink(4, {{115, -20, 0}, {115, -120, 0}}, {3.5});
    GLane* lane1 = from->mlGLane.at(0);
    GLane* lane2 = from->mlGLane.at(1);
    EXPECT_EQ(lane1->directTo(ahead->mlGLane.first()), GLane::Straight);
    EXPECT_EQ(lane1->directTo(right->mlGLane.first()), GLane::Right);
    EXPECT_EQ(lane1->directTo(left->mlGLane.first()), GLane::Left);
    lane1->calcDirectionType();
    EXPECT_EQ(lane1->directionType(), GLane::Straight); // no connectors yet

    addConnector(10, from, ahead, {{0, 0}});
    addConnector(11, from, right, {{0, 0}});
    addConnector(12, from, left, {{1, 0}});
    lane1->calcDirectionType();
    lane2->calcDirectionType();
    EXPECT_EQ(lane1->directionType(), GLane::StraightRight);
    EXPECT_EQ(lane2->directionType(), GLane::Left);
}

TEST_F(LanePaintingTest, SurfaceAndLaneLinesWhenZoomedIn)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
    link->mColor = kSurface;
    GLane* lane2 = link->mlGLane.at(1); // between y = -3.5 and 0
    const QImage image = render(lane2);
    // Surface over the lane, none beyond it.
    EXPECT_GT(pixelsWhere(image, QRect(40, 40 - 12, 360, 10), near(kSurface)), 3000);
    EXPECT_EQ(paintedPixels(image.copy(QRect(0, 45, image.width(), 35))), 0);
    // White dashes on its right border (y = 0): 0-6 m, not 7-14 m, again 15-21 m.
    const int row = 39;
    EXPECT_GT(pixelsWhere(image, QRect(20 + 4, row, 16, 2), towards(Qt::white, kSurface)), 10);
    EXPECT_EQ(pixelsWhere(image, QRect(20 + 28, row, 28, 2), towards(Qt::white, kSurface)), 0);
    EXPECT_GT(pixelsWhere(image, QRect(20 + 64, row, 16, 2), towards(Qt::white, kSurface)), 10);

    // Lane 1 has no lane line: its right border is the link's edge.
    EXPECT_EQ(pixelsWhere(render(link->mlGLane.at(0)), QRect(0, 0, 480, 80), towards(Qt::white, kSurface)), 0);
    // Zoomed out, no markings.
    NetworkSettings::ofOpenNetwork().display.detailVisible = false;
    EXPECT_EQ(pixelsWhere(render(lane2), QRect(0, 0, 480, 80), towards(Qt::white, kSurface)), 0);
}

TEST_F(LanePaintingTest, LimitLineIsDrawnWhite)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
    link->mColor = kSurface;
    GLane* lane1 = link->mlGLane.at(0); // between y = 0 and 3.5
    _LaneLimitChange partial = limitChange(1, 50, 20, 2);
    partial.distToRight = 1.0; // y = 2.5 m
    lane1->addLimitChange(partial);
    const QImage image = render(lane1);
    EXPECT_GT(pixelsWhere(image, QRect(20 + 4 * 52, 40 + 9, 4 * 16, 2), towards(Qt::white, kSurface)), 40);
    EXPECT_EQ(pixelsWhere(image, QRect(20, 40 + 9, 4 * 48, 2), towards(Qt::white, kSurface)), 0);
}

TEST_F(LanePaintingTest, LaneNumbersOnlyWithDetail)
{
    NetworkSettings::ofOpenNetwork().display.link.laneMidLines = false;
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    link->mColor = kSurface;
    GLane* lane = link->mlGLane.first();
    auto yellowNearStart = [&](const QImage& image) {
        return pixelsWhere(image, QRect(20, 20, 40, 40), towards(Qt::yellow, kSurface));
    };
    auto yellowNearEnd = [&](const QImage& image) {
        return pixelsWhere(image, QRect(20 + 360, 20, 40, 40), towards(Qt::yellow, kSurface));
    };
    EXPECT_EQ(yellowNearStart(render(lane)), 0);
    lane->setShowLaneNumber(true, false);
    EXPECT_GT(yellowNearStart(render(lane)), 0);
    EXPECT_EQ(yellowNearEnd(render(lane)), 0);
    lane->setShowLaneNumber(false, true);
    EXPECT_GT(yellowNearEnd(render(lane)), 0);
    NetworkSettings::ofOpenNetwork().display.detailVisible = false;
    EXPECT_EQ(yellowNearEnd(render(lane)), 0);
}

TEST_F(LanePaintingTest, BusOnlyLaneGreyWhenZoomedOut)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    link->mColor = kSurface;
    GLane* lane = link->mlGLane.first();
    lane->setLaneType(gSpecialWords.getWord(QStringLiteral("公交专用道")));
    const QRect area(40, 34, 360, 12); // the lane lies between y = -1.75 and 1.75 m
    EXPECT_EQ(pixelsWhere(render(lane), area, near(Qt::darkGray)), 0);
    NetworkSettings::ofOpenNetwork().display.detailVisible = false;
    EXPECT_GT(pixelsWhere(render(lane), area, near(Qt::darkGray)), 3000);
}

TEST_F(LanePaintingTest, PluginOrModelMayTakeTheLaneOver)
{
    gpKovaPlugin = &mPlugin;
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
    link->mColor = kSurface;
    GLane* lane = link->mlGLane.at(1);
    EXPECT_GT(paintedPixels(render(lane)), 0);

    mPlugin.net.mlPaintedTypes = {GLane::Type};
    EXPECT_EQ(paintedPixels(render(lane)), 0);
    // Hooks are not consulted while plug-in drawing is not permitted.
    gbIsPermittedToDraw = false;
    EXPECT_GT(paintedPixels(render(lane)), 0);
    gbIsPermittedToDraw = true;

    mPlugin.net.mlPaintedTypes.clear();
    mPlugin.net.mbPaintsLaneObjects = true;
    EXPECT_EQ(paintedPixels(render(lane)), 0);

    mPlugin.net.mbPaintsLaneObjects = false;
    gpPubModel = &mModel;
    EXPECT_EQ(paintedPixels(render(lane)), 0);
}

TEST_F(LanePaintingTest, SurfaceWidthByLinkType)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    link->mColor = kSurface;
    link->mpLink->linkType = QStringLiteral("urban");
    GLane* lane = link->mlGLane.first();              // between y = -1.75 and 1.75 m
    const QRect beyondBorder(40, 40 + 4 * 2, 360, 4); // y = 2 .. 3 m
    EXPECT_EQ(pixelsWhere(render(lane), beyondBorder, near(kSurface)), 0);
    NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    config.link.custom.widthShown = true;
    config.link.custom.widthRule = QObject::tr("按道路类型");
    config.link.custom.typeColors = {{QStringLiteral("urban"), QStringLiteral("#000000")}};
    config.link.custom.typeWidths = {{QStringLiteral("urban"), 7.0}};
    EXPECT_GT(pixelsWhere(render(lane), beyondBorder, near(kSurface)), 1000);
}

// With its own decision point's routes shown, the lane is highlighted from the point on.
TEST_F(LanePaintingTest, RouteShownFromTheDecisionPointOn)
{
    GLink* link = addLink(1, {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}, {3.5});
    link->mColor = kSurface;
    auto* record = new DecisionPoint(); // owned by the point
    record->deciPointID = 9;
    record->X = 60;
    record->Y = 0;
    record->mpLink = link->mpLink;
    auto* point = new GDecisionPoint(record); // child of the link
    link->mpGDecisionPoint = point;
    link->mbDeciPointRoutingShown = true;
    const QImage image = render(link->mlGLane.first());
    const QRect before(20 + 4 * 5, 36, 4 * 50, 8), after(20 + 4 * 65, 36, 4 * 30, 8);
    EXPECT_GT(pixelsWhere(image, before, near(kSurface)), 1000);
    EXPECT_EQ(pixelsWhere(image, before, near(Qt::yellow)), 0);
    EXPECT_GT(pixelsWhere(image, after, near(Qt::yellow)), 700);
    link->mpGDecisionPoint = nullptr;
}
