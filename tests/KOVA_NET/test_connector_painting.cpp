// Connector and lane connector items painted offscreen: selection outline, labels, route and
// bus highlights, the centre line with its arrowhead, and the plug-in's and model's hooks.
#include "NetItemFixture.h"

#include "PaintingFakes.h"
#include <memory>

#include "BusLine.h"
#include "GBusLine.h"
#include "GConnectorArea.h"
#include "GDecisionPoint.h"
#include "GRouting.h"
#include "GraphicsView.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "NetworkSettings.h"

using namespace nettest;

namespace {

// Link 1 ends at x = 100, link 2 starts at x = 120; the connector spans the 20 m between.
class ConnectorPaintingTest : public NetItemFixture
{
protected:
    void SetUp() override
    {
        NetItemFixture::SetUp();
        gpKovaPlugin = &mPlugin;
        mFrom = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
        mTo = addLink(2, {{120, 0, 0}, {220, 0, 0}}, {3.5});
        mConnector = addConnector(10, mFrom, mTo, {{0, 0}});
        mLaneConnector = mConnector->gLaneConnectors().first();
    }
    void TearDown() override
    {
        if (mPoint) {
            mPoint->mlGRouting.clear();
            mScene->mlGDecisionPoint.removeAll(mPoint.get());
        }
        mRouting.reset();
        mPoint.reset();
        NetItemFixture::TearDown();
    }
    // A decision point on the from link, not selected, with one route over the connector.
    GDecisionPoint* addRouteOverTheConnector()
    {
        // Placed on the link, but not its child: the fixture owns the point.
        mPoint = std::make_unique<GDecisionPoint>(50, mFrom);
        mPoint->setFlag(QGraphicsItem::ItemIsSelectable);
        mRouting = std::make_unique<GRouting>(mPoint.get(), OneRouting({mFrom, mTo}));
        mPoint->mlGRouting = {mRouting.get()};
        mScene->mlGDecisionPoint.append(mPoint.get());
        return mPoint.get();
    }
    // x = 100 at image x 20, y = 0 at image y 40, 4 image pixels per metre.
    static QImage render(QGraphicsItem* item) { return renderItem(item, QSize(120, 80), QPointF(20 - 400, 40), 4); }
    static int countNear(const QImage& image, const QColor& colour)
    {
        return pixelsWhere(image, image.rect(), towards(colour, Qt::transparent));
    }
    DrawingPlugin mPlugin;
    LaneObjectModel mModel;
    GLink* mFrom = nullptr;
    GLink* mTo = nullptr;
    GConnector* mConnector = nullptr;
    GLaneConnector* mLaneConnector = nullptr;
    std::unique_ptr<GDecisionPoint> mPoint;
    std::unique_ptr<GRouting> mRouting;
};

} // namespace

TEST_F(ConnectorPaintingTest, SelectionOutlineUnlessThePluginPaints)
{
    NetworkSettings::ofOpenNetwork().display.connector.id.shown = false;
    NetworkSettings::ofOpenNetwork().display.connector.name.shown = false;
    EXPECT_EQ(paintedPixels(render(mConnector)), 0);
    mConnector->setFlag(QGraphicsItem::ItemIsSelectable);
    mConnector->setSelected(true);
    EXPECT_GT(countNear(render(mConnector), Qt::red), 100);
    mPlugin.net.mlPaintedTypes = {GConnector::Type};
    EXPECT_EQ(paintedPixels(render(mConnector)), 0);
}

TEST_F(ConnectorPaintingTest, LabelsOnlyWithDetailAndNoRun)
{
    NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    config.connector.id.shown = true;
    config.connector.id.color = QStringLiteral("#00ff00");
    config.connector.id.fontSize = 5;
    config.connector.name.shown = false;
    EXPECT_GT(countNear(render(mConnector), Qt::green), 10);
    config.detailVisible = false;
    EXPECT_EQ(paintedPixels(render(mConnector)), 0);
    config.detailVisible = true;
    config.simuRunning = true;
    EXPECT_EQ(paintedPixels(render(mConnector)), 0);
    config.simuRunning = false;

    // A route editor's label is red; the plug-in may switch it off.
    mConnector->setRoutingShowLabel(true);
    QImage image = render(mConnector);
    EXPECT_GT(countNear(image, Qt::red), 10);
    EXPECT_EQ(countNear(image, Qt::green), 0);
    mPlugin.net.mLabelKind = 0;
    EXPECT_EQ(paintedPixels(render(mConnector)), 0);
}

TEST_F(ConnectorPaintingTest, ConnectorOnASelectedRouteIsLabelledRed)
{
    GDecisionPoint* point = addRouteOverTheConnector();
    EXPECT_FALSE(mConnector->isOnSelectedRouting());
    point->setSelected(true);
    EXPECT_TRUE(mConnector->isOnSelectedRouting());
    EXPECT_GT(countNear(render(mConnector), Qt::red), 10);
}

// While a bus line is the view's current item, painting a connector refreshes its lane
// connectors' bus-line marks (here: no line passes, so a stale mark goes), except on a selected
// route, whose painting ends with its red label.
TEST_F(ConnectorPaintingTest, BusLineMarksAreRefreshedOffASelectedRouteOnly)
{
    auto* record = new BusLine();
    record->busLineID = 8;
    auto* line = new GBusLine(record);
    mScene->addItemToList(line);
    GraphicsView view(nullptr);
    GraphicsView* previousView = gpView;
    gpView = &view;
    view.mpCurrentItem = line;
    GDecisionPoint* point = addRouteOverTheConnector();

    struct Case
    {
        const char* what;
        bool onSelectedRoute;
        bool markAfter;
    };
    const Case cases[] = {
        {"off any selected route", false, false},
        {"on a selected route", true, true},
    };
    for (const Case& c : cases) {
        point->setSelected(c.onSelectedRoute);
        ASSERT_EQ(mConnector->isOnSelectedRouting(), c.onSelectedRoute) << c.what;
        mLaneConnector->setIsBusLine(true);
        render(mConnector);
        EXPECT_EQ(mLaneConnector->isBusLine(), c.markAfter) << c.what;
    }
    view.mpCurrentItem = nullptr;
    gpView = previousView;
}

TEST_F(ConnectorPaintingTest, LaneConnectorCentreLineWithArrowhead)
{
    NetworkSettings::ofOpenNetwork().display.connector.midLines = true;
    const QImage image = render(mLaneConnector);
    EXPECT_GT(countNear(image, Qt::white), 60);
    // The wings reach 1 m to each side of the line 1.7 m before its end (x = 118.3).
    const QRect wings(20 + 4 * 17, 40 - 6, 6, 12);
    EXPECT_GT(pixelsWhere(image, wings.adjusted(0, 0, 0, -8), towards(Qt::white, Qt::transparent)), 0);
    EXPECT_GT(pixelsWhere(image, wings.adjusted(0, 8, 0, 0), towards(Qt::white, Qt::transparent)), 0);
    NetworkSettings::ofOpenNetwork().display.detailVisible = false;
    EXPECT_EQ(paintedPixels(render(mLaneConnector)), 0);
}

TEST_F(ConnectorPaintingTest, LaneConnectorHighlights)
{
    NetworkSettings::ofOpenNetwork().display.connector.midLines = false;
    EXPECT_EQ(paintedPixels(render(mLaneConnector)), 0);
    mLaneConnector->setIsBusLine(true); // shown only while bus lines are viewed or edited
    EXPECT_EQ(countNear(render(mLaneConnector), Qt::gray), 0);
    mLaneConnector->setIsBusLine(false);

    GRouting routing(nullptr, OneRouting({mFrom, mTo}));
    routing.mbSelected = true;
    mLaneConnector->mlGRouting = {&routing};
    EXPECT_EQ(paintedPixels(render(mLaneConnector)), 0); // not a route item of the scene
    mScene->mlGRouting.append(&routing);
    EXPECT_GT(countNear(render(mLaneConnector), Qt::yellow), 500);
    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    EXPECT_EQ(paintedPixels(render(mLaneConnector)), 0);
    mScene->mlGRouting.removeAll(&routing);
    mLaneConnector->mlGRouting.clear();
}

TEST_F(ConnectorPaintingTest, PluginOrModelMayTakeTheLaneConnectorOver)
{
    NetworkSettings::ofOpenNetwork().display.connector.midLines = true;
    EXPECT_GT(paintedPixels(render(mLaneConnector)), 0);
    mPlugin.net.mlPaintedTypes = {GLaneConnector::Type};
    EXPECT_EQ(paintedPixels(render(mLaneConnector)), 0);
    mPlugin.net.mlPaintedTypes.clear();
    mPlugin.net.mbPaintsLaneObjects = true;
    EXPECT_EQ(paintedPixels(render(mLaneConnector)), 0);
    mPlugin.net.mbPaintsLaneObjects = false;
    gpPubModel = &mModel;
    EXPECT_EQ(paintedPixels(render(mLaneConnector)), 0);
}

TEST_F(ConnectorPaintingTest, AreaSurfaceAndMemberColours)
{
    GConnectorArea area;
    area.addGConnector(mConnector);
    const QRect middle(20 + 20, 40 - 4, 40, 8); // x = 105 .. 115 m, across the lane
    EXPECT_GT(pixelsWhere(render(&area), middle, near(Qt::black)), 300);

    mPlugin.net.mAreaColour = Qt::blue;
    EXPECT_GT(pixelsWhere(render(&area), middle, near(Qt::blue)), 300);

    NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    config.connector.custom.colorShown = true;
    config.connector.custom.colorRule = QObject::tr("按道路类型");
    config.connector.custom.typeColors = {{QStringLiteral("urban"), QStringLiteral("#00ff00")}};
    EXPECT_GT(pixelsWhere(render(&area), middle, near(Qt::blue)), 300); // from link of another type
    mFrom->mpLink->linkType = QStringLiteral("urban");
    EXPECT_GT(pixelsWhere(render(&area), middle, near(Qt::green)), 300);

    mPlugin.net.mlPaintedTypes = {GConnectorArea::Type};
    EXPECT_EQ(paintedPixels(render(&area)), 0);
    area.removeGConnector(mConnector);
}
