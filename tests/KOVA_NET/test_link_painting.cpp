// Link items painted offscreen: the colour they choose for their lanes, border lines, stop
// line and corner markers, the plug-in's hooks, and the route-highlight flags.
#include "NetItemFixture.h"
#include "NetworkSettings.h"
#include "PaintingFakes.h"

#include <memory>

#include "DecisionPoint.h"
#include "GDecisionPoint.h"
#include "GLinkCenterLine.h"
#include "GRouting.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"

using namespace nettest;

namespace {

class LinkPaintingTest : public NetItemFixture
{
protected:
    // The link painted `zoom` image pixels per scene pixel, its origin at (20, 40).
    static QImage render(GLink* link, double zoom)
    {
        return renderItem(link, QSize(int(link->length() * zoom) + 40, 80), QPointF(20, 40), zoom);
    }
    static int countWhere(const QImage& image, const QColor& colour)
    {
        return pixelsWhere(image, image.rect(), towards(colour, Qt::transparent));
    }
    DrawingPlugin mPlugin;
};

} // namespace

TEST_F(LinkPaintingTest, ColourFollowsTheDisplayRule)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    link->mpLink->linkType = QStringLiteral("urban");
    link->mpLink->limitSpeed = 60;
    NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    config.link.custom.colorShown = true;
    config.link.custom.typeColors = {{QStringLiteral("motorway"), QStringLiteral("#00ff00")}};
    config.link.custom.colorRule = QObject::tr("按道路类型");
    render(link, 1);
    EXPECT_EQ(link->mColor, QColor(Qt::black)); // type not in the table
    config.link.custom.typeColors.insert(QStringLiteral("urban"), QStringLiteral("#00ff00"));
    render(link, 1);
    EXPECT_EQ(link->mColor, QColor(0, 255, 0));

    config.link.custom.colorRule = QObject::tr("按道路限速");
    config.link.custom.limitSpeedColors = {{0, QStringLiteral("#ff0000")}, {50, QStringLiteral("#0000ff")}};
    render(link, 1);
    EXPECT_EQ(link->mColor, QColor(0, 0, 255));

    // Average speeds colour the link only during a run.
    config.link.custom.colorRule = QObject::tr("按道路平均速度");
    config.link.custom.averageSpeedColors = {{0, QStringLiteral("#ff00ff")}};
    config.linkAvgSpeed.replace({{1, 30.0}});
    render(link, 1);
    EXPECT_EQ(link->mColor, QColor(Qt::black));
    config.simuRunning = true;
    render(link, 1);
    EXPECT_EQ(link->mColor, QColor(255, 0, 255));
}

// The stop line is 0.1 m wide across the link's end; borders appear when selected or zoomed
// out with side lines on. Sizes in metres, so both scales draw the same picture.
TEST_F(LinkPaintingTest, StopLineAndBorderLinesAtTwoScales)
{
    long id = 1;
    for (double s : {1.0, 0.5}) {
        SCOPED_TRACE(s);
        ScaleGuard scale(s);
        const double zoom = 4 * s; // image pixels per metre stay 4
        GLink* link = addLink(id++, {{0, 0, 0}, {100 / s, 0, 0}}, {3.5, 3.5});
        NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
        config.link.stopLines = false;
        config.link.sideLines = true;
        EXPECT_EQ(paintedPixels(render(link, zoom)), 0); // zoomed in, not selected

        config.link.stopLines = true;
        const QImage stop = render(link, zoom);
        const QRect end(20 + 396, 40 - 14, 8, 28); // the last metre, both lanes
        EXPECT_GT(paintedPixels(stop.copy(end)), 20);
        EXPECT_EQ(paintedPixels(stop.copy(QRect(0, 0, 20 + 390, 80))), 0);

        config.link.stopLines = false;
        config.detailVisible = false;
        const QImage zoomedOut = render(link, zoom);
        // Yellow along both borders (y = -3.5 m and 3.5 m) in the middle of the link.
        EXPECT_GT(pixelsWhere(zoomedOut, QRect(120, 40 - 16, 200, 4), towards(Qt::yellow, Qt::transparent)), 150);
        EXPECT_GT(pixelsWhere(zoomedOut, QRect(120, 40 + 12, 200, 4), towards(Qt::yellow, Qt::transparent)), 150);
        EXPECT_EQ(paintedPixels(zoomedOut.copy(QRect(120, 40 - 8, 200, 16))), 0);
        config.detailVisible = true;
    }
}

TEST_F(LinkPaintingTest, SelectedLinkRedWithCornerMarkersExceptDuringARun)
{
    gpKovaPlugin = &mPlugin;
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    link->setSelected(true);
    ASSERT_TRUE(link->isSelected());
    QImage image = render(link, 4);
    EXPECT_GT(countWhere(image, Qt::red), 500);
    EXPECT_GT(countWhere(image, Qt::yellow), 10);

    mPlugin.net.mbCorners = false;
    EXPECT_EQ(countWhere(render(link, 4), Qt::yellow), 0);
    mPlugin.net.mbCorners = true;
    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    image = render(link, 4);
    EXPECT_GT(countWhere(image, Qt::red), 500);
    EXPECT_EQ(countWhere(image, Qt::yellow), 0);
}

TEST_F(LinkPaintingTest, PluginPaintingTheLinkDrawsNothingOfIt)
{
    gpKovaPlugin = &mPlugin;
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    link->setSelected(true);
    mPlugin.net.mlPaintedTypes = {GLink::Type};
    EXPECT_EQ(paintedPixels(render(link, 4)), 0);
    mPlugin.net.mlPaintedTypes = {GLane::Type};
    EXPECT_GT(paintedPixels(render(link, 4)), 0);
}

TEST_F(LinkPaintingTest, LinkThatMayNotBeEditedLosesItsSelection)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    link->mbEditable = false;
    link->setSelected(true);
    const QImage image = render(link, 4);
    EXPECT_FALSE(link->isSelected());
    EXPECT_FALSE(link->flags() & QGraphicsItem::ItemIsSelectable);
    EXPECT_EQ(countWhere(image, Qt::red), 0);
    EXPECT_GT(countWhere(image, Qt::yellow), 500); // drawn as an unselected link
}

// a -> b -> c; decision points on a and on b, routes through b.
TEST_F(LinkPaintingTest, RouteHighlightFlags)
{
    GLink* a = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GLink* b = addLink(2, {{110, 0, 0}, {200, 0, 0}}, {3.5});
    GLink* c = addLink(3, {{210, 0, 0}, {300, 0, 0}}, {3.5});
    // Placed on their links, but not their children: the creator owns the points.
    auto ownedA = std::make_unique<GDecisionPoint>(50, a);
    auto ownedB = std::make_unique<GDecisionPoint>(50, b);
    GDecisionPoint* onA = ownedA.get();
    GDecisionPoint* onB = ownedB.get();
    for (GDecisionPoint* point : {onA, onB})
        point->setFlag(QGraphicsItem::ItemIsSelectable);
    b->mpGDecisionPoint = onB;
    GRouting fromA(onA, OneRouting({a, b, c}));
    GRouting own(onB, OneRouting({b, c}));
    onB->mlGRouting = {&own};
    b->mlWithGRouting = {&own, &fromA};

    b->judgeWithGRoutingsIsSelected();
    EXPECT_FALSE(b->mbDeciPointRoutingShown);
    EXPECT_FALSE(b->mbOnSelectedRouting);

    // Its own point's route shows from the point on, never as another point's route.
    onB->setSelected(true);
    b->judgeWithGRoutingsIsSelected();
    EXPECT_TRUE(b->mbDeciPointRoutingShown);
    EXPECT_FALSE(b->mbOnSelectedRouting);

    onA->setSelected(true);
    b->judgeWithGRoutingsIsSelected();
    EXPECT_TRUE(b->mbOnSelectedRouting);
    EXPECT_FALSE(b->mbRoutingJoint);

    // Two link sequences meeting at b make it a joint.
    fromA.mlOneRouting = {OneRouting({a, b}), OneRouting({b, c})};
    b->judgeWithGRoutingsIsSelected();
    EXPECT_TRUE(b->mbRoutingJoint);
    onB->mlGRouting.clear();
    b->mlWithGRouting.clear();
    b->mpGDecisionPoint = nullptr;
}

// The marker is a 4 m triangle pointing down the link: white, yellow when selected.
TEST_F(LinkPaintingTest, DecisionPointMarkerAtTwoScales)
{
    long id = 1;
    for (double s : {1.0, 0.5}) {
        SCOPED_TRACE(s);
        ScaleGuard scale(s);
        GLink* link = addLink(id++, {{0, 0, 0}, {100 / s, 0, 0}}, {3.5});
        auto* record = new DecisionPoint(); // owned by the point
        record->deciPointID = id;
        record->X = 50 / s;
        record->Y = 0;
        record->mpLink = link->mpLink;
        auto* point = new GDecisionPoint(record); // child of the link
        ASSERT_EQ(point->parentItem(), link);
        // 10 image pixels per metre, the point at the image centre.
        auto image = [&] { return renderItem(point, QSize(80, 80), QPointF(40, 40), 10 * s); };
        const QRect marker(20, 20, 40, 40);
        EXPECT_GT(pixelsWhere(image(), marker, near(Qt::white)), 300);
        EXPECT_GT(pixelsWhere(image(), marker, near(Qt::red)), 20);
        // Nothing behind the point: the triangle lies ahead of it, between x = -1 and 2 m.
        EXPECT_EQ(paintedPixels(image().copy(QRect(0, 0, 25, 80))), 0);
        point->setSelected(true);
        EXPECT_GT(pixelsWhere(image(), marker, near(Qt::yellow)), 300);
        NetworkSettings::ofOpenNetwork().display.simuRunning = true;
        EXPECT_EQ(paintedPixels(image()), 0);
        NetworkSettings::ofOpenNetwork().display.simuRunning = false;
        NetworkSettings::ofOpenNetwork().display.detailVisible = false;
        EXPECT_EQ(paintedPixels(image()), 0);
        NetworkSettings::ofOpenNetwork().display.detailVisible = true;
    }
}

// The centre line of a link running east along y = 0, 100 m long.
TEST_F(LinkPaintingTest, CentreLineWithArrowAndLabels)
{
    gpKovaPlugin = &mPlugin;
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
    GLinkCenterLine* line = link->mpCenterLine;
    ASSERT_NE(line, nullptr);
    NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    config.link.id.shown = false;
    config.link.name.shown = false;
    config.link.midLines = true;
    auto image = [&] { return renderItem(line, QSize(440, 80), QPointF(20, 40), 4); };
    auto whiteIn = [](const QImage& i, const QRect& r) {
        return pixelsWhere(i, r, towards(Qt::white, Qt::transparent));
    };
    const QRect alongMiddle(100, 38, 200, 4);
    const QRect arrowWings(20 + 4 * 97, 40 - 6, 8, 12); // 2 m wings at 30 degrees end 1.7 m back
    QImage drawn = image();
    EXPECT_GT(whiteIn(drawn, alongMiddle), 200);
    EXPECT_GT(whiteIn(drawn, arrowWings.adjusted(0, 0, 0, -8)), 0);
    EXPECT_GT(whiteIn(drawn, arrowWings.adjusted(0, 8, 0, 0)), 0);

    config.simuRunning = true;
    EXPECT_EQ(paintedPixels(image()), 0);
    config.simuRunning = false;
    mPlugin.net.mlPaintedTypes = {GLinkCenterLine::Type};
    EXPECT_EQ(paintedPixels(image()), 0);
    mPlugin.net.mlPaintedTypes.clear();
    config.detailVisible = false;
    EXPECT_EQ(paintedPixels(image()), 0);
    config.detailVisible = true;

    // The id label, half way along, in the configured colour and size.
    config.link.midLines = false;
    config.link.id.shown = true;
    config.link.id.color = QStringLiteral("#00ff00");
    config.link.id.fontSize = 5;
    const QRect middle(20 + 4 * 40, 10, 4 * 20, 60);
    EXPECT_GT(pixelsWhere(image(), middle, towards(Qt::green, Qt::transparent)), 10);
    EXPECT_EQ(paintedPixels(image().copy(QRect(0, 0, 20 + 4 * 35, 80))), 0);
    mPlugin.net.mLabelKind = 0;
    EXPECT_EQ(paintedPixels(image()), 0);
    mPlugin.net.mLabelKind = 1;
    // A route label is red.
    link->setRoutingShowLabel(true);
    EXPECT_GT(pixelsWhere(image(), middle, towards(Qt::red, Qt::transparent)), 10);
}
