// Vertex handles: dragging re-shapes the link's connectors at the moved end, a release re-fits
// them and leaves one undo step, nothing is rebuilt during a run; measuring edges.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "CustomerNet.h"
#include "GConnectorArea.h"
#include "GEdge.h"
#include "GVertex.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "NetDisplayConfig.h"
#include "NetItemFixture.h"
#include "NetWords.h"
#include "NetworkSettings.h"
#include "OneOper.h"
#include "Vertex.h"

using namespace nettest;

namespace {

class VertexMoveNet : public CustomerNet
{
public:
    void afterLinkVertexMove(ILink* link, int index, QPointF press, QPointF release) override
    {
        calls.append({link, index, press, release});
    }
    struct Call
    {
        ILink* link;
        int index;
        QPointF press;
        QPointF release;
    };
    QList<Call> calls;
};

class VertexMovePlugin : public KovaPlugin
{
public:
    CustomerNet* customerNet() override { return &net; }
    VertexMoveNet net;
};

// Link a (two points) -> b (four points) -> c; ab arrives at b's start, bc leaves b's end.
class VertexHandleTest : public NetItemFixture
{
protected:
    void SetUp() override
    {
        NetItemFixture::SetUp();
        mA = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
        mB = addLink(2, {{120, 0, 0}, {170, 0, 0}, {220, 0, 0}, {270, 0, 0}}, {3.5});
        mC = addLink(3, {{290, 0, 0}, {390, 0, 0}}, {3.5});
        mAB = addConnector(12, mA, mB, {{0, 0}});
        mBC = addConnector(23, mB, mC, {{0, 0}});
    }
    GLink* mA = nullptr;
    GLink* mB = nullptr;
    GLink* mC = nullptr;
    GConnector* mAB = nullptr;
    GConnector* mBC = nullptr;
};

// A handle painted alone on a transparent image (origin at the image centre).
QImage paintHandle(GVertex* handle)
{
    return renderItem(handle, QSize(64, 64), QPointF(32, 32), 1);
}

bool anyPainted(const QImage& image)
{
    return paintedPixels(image) > 0;
}

} // namespace

TEST_F(VertexHandleTest, DraggingAPointReshapesTheConnectorsAtThatEnd)
{
    struct Case
    {
        int index; // handle of b moved
        bool arriving;
        bool leaving;
    };
    // First and second point: the arriving connector; second-to-last and last: the leaving one.
    const Case cases[] = {{0, true, false}, {1, true, false}, {2, false, true}, {3, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const QList<QPointF> arrivingBefore = mAB->centerPoints();
        const QList<QPointF> leavingBefore = mBC->centerPoints();
        GVertex* handle = mB->mlGVertex.at(c.index);
        const QPointF to = handle->pos() + QPointF(0, 6);
        handle->setPos(to);
        EXPECT_DOUBLE_EQ(handle->vertex()->x, to.x());
        EXPECT_DOUBLE_EQ(handle->vertex()->y, to.y());
        EXPECT_EQ(mAB->centerPoints() != arrivingBefore, c.arriving);
        EXPECT_EQ(mBC->centerPoints() != leavingBefore, c.leaving);
        handle->setPos(to - QPointF(0, 6));
    }
}

TEST_F(VertexHandleTest, OnATwoPointLinkEitherPointTouchesBothEnds)
{
    GConnector* into = addConnector(31, mC, mA, {{0, 0}}); // arrives at a's start
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        const QList<QPointF> arriving = into->centerPoints();
        const QList<QPointF> leaving = mAB->centerPoints();
        GVertex* handle = mA->mlGVertex.at(index);
        handle->setPos(handle->pos() + QPointF(0, 4));
        EXPECT_NE(into->centerPoints(), arriving);
        EXPECT_NE(mAB->centerPoints(), leaving);
    }
}

TEST_F(VertexHandleTest, ReleaseLeavesOneUndoStepWithThePressedRecord)
{
    GVertex* handle = mB->mlGVertex.at(1);
    handle->pressAt(QPointF(170, 0));
    ASSERT_NE(handle->savedVertex(), nullptr);
    handle->setPos(175, 8);
    handle->releaseAt(QPointF(175, 8));

    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    const OneOper* oper = mScene->mlOneOper.first();
    EXPECT_EQ(oper->miId, 1);
    EXPECT_EQ(oper->msName, gNetWords[NetWord::UndoMoveVertex]);
    EXPECT_EQ(oper->msName, QStringLiteral("断点移动"));
    ASSERT_EQ(oper->mlModifiedItem.size(), 1);
    const ModifiedItem* item = oper->mlModifiedItem.first();
    EXPECT_EQ(item->miType, 65537);
    EXPECT_EQ(item->mId, 202);
    EXPECT_EQ(item->miOperType, ModifiedItem::Modified);
    EXPECT_EQ(item->mOffset, QPointF());
    const Vertex* saved = item->savedCopyAs<Vertex>();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->vertexID, 202);
    EXPECT_DOUBLE_EQ(saved->x, 170);
    EXPECT_DOUBLE_EQ(saved->y, 0);
    EXPECT_EQ(handle->savedVertex(), nullptr); // handed over
    EXPECT_DOUBLE_EQ(handle->vertex()->y, 8);

    // Each release is its own step, numbered on.
    handle->pressAt(QPointF(175, 8));
    handle->releaseAt(QPointF(175, 8));
    ASSERT_EQ(mScene->mlOneOper.size(), 2);
    EXPECT_EQ(mScene->mlOneOper.at(1)->miId, 2);
}

TEST_F(VertexHandleTest, HandleOutsideALinkRecordsNothing)
{
    GVertex free(10, 20, true, nullptr);
    free.pressAt(QPointF(10, 20));
    EXPECT_EQ(free.savedVertex(), nullptr);
    free.releaseAt(QPointF(12, 20));
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    EXPECT_EQ(free.pressPoint(), QPointF(10, 20));
}

// A handle frees the record it made itself (a free handle's, or the zeroed one of a link handle
// given none) and never a record it was given: the link's records outlive their handles. Pointed
// at another record, it frees its own at once. (The address sanitizer's leak check sees a record
// freed by nobody; reading a given record after its handle went, a record freed twice.)
TEST_F(VertexHandleTest, AHandleFreesTheRecordItMadeAndNoRecordItWasGiven)
{
    GLink* link = mA;
    Vertex* linkRecord = link->mlGVertex.first()->vertex();
    ASSERT_NE(linkRecord, nullptr);
    const double x = linkRecord->x;
    struct Case
    {
        const char* name;
        std::function<GVertex*()> make;
        bool owns;
    };
    const Case cases[] = {
        {"free handle", [] { return new GVertex(10, 20, true, nullptr); }, true},
        {"free handle of a map tool", [] { return new GVertex(0, 0, false, nullptr); }, true},
        {"link handle given a record", [&] { return new GVertex(link, linkRecord); }, false},
        {"link handle given none", [&] { return new GVertex(link, nullptr); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVertex* handle = c.make();
        ASSERT_NE(handle->vertex(), nullptr);
        EXPECT_EQ(handle->ownsVertex(), c.owns);
        delete handle;
        EXPECT_EQ(linkRecord->x, x); // still the link's
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", then pointed at the link's record");
        GVertex* handle = c.make();
        handle->setVertex(linkRecord);
        EXPECT_EQ(handle->vertex(), linkRecord);
        EXPECT_FALSE(handle->ownsVertex());
        delete handle;
        EXPECT_EQ(linkRecord->x, x);
    }
}

TEST_F(VertexHandleTest, ReleaseRebuildsTheLaneConnectorsUnlessARunIsOn)
{
    struct Case
    {
        const char* name;
        bool hostRunning;
        bool displayRunning;
        bool rebuilt;
    };
    const Case cases[] = {
        {"idle", false, false, true},
        {"run reported by the application", true, false, false},
        {"run flag of the display settings", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mHost.host().setRunning(c.hostRunning);
        NetworkSettings::ofOpenNetwork().display.simuRunning = c.displayRunning;
        GLaneConnector* before = mAB->gLaneConnectors().first();
        GVertex* handle = mB->mlGVertex.first();
        handle->pressAt(handle->pos());
        EXPECT_EQ(bool(handle->flags() & QGraphicsItem::ItemIsMovable), c.rebuilt);
        handle->releaseAt(handle->pos());
        EXPECT_EQ(mAB->gLaneConnectors().first() != before, c.rebuilt);
        EXPECT_EQ(mScene->mlRemovedGLaneConnector.contains(before), c.rebuilt);
        // The undo step is kept in every case.
        EXPECT_FALSE(mScene->mlOneOper.isEmpty());
    }
    NetworkSettings::ofOpenNetwork().display.simuRunning = false;
}

TEST_F(VertexHandleTest, AreaLeftEmptyByAReleaseIsDiscarded)
{
    auto* area = new GConnectorArea(static_cast<QGraphicsItem*>(nullptr));
    mScene->mlGConnectorArea.append(area);
    mScene->addItem(area);
    area->addGConnector(mBC);
    GVertex* last = mB->mlGVertex.last();
    last->pressAt(last->pos());
    last->releaseAt(last->pos());
    EXPECT_FALSE(mScene->mlGConnectorArea.contains(area));
    EXPECT_TRUE(mScene->mlRemovedGConnectorArea.contains(area));
    EXPECT_EQ(area->scene(), nullptr);
    EXPECT_FALSE(area->gConnectors().contains(mBC));
    // The leaving connector is grouped again, in an area of its own.
    ASSERT_NE(mBC->mpGConnectorArea, nullptr);
    EXPECT_NE(mBC->mpGConnectorArea, area);
}

TEST_F(VertexHandleTest, PluginHearsOfTheMovedPoint)
{
    VertexMovePlugin plugin;
    gpKovaPlugin = &plugin;
    GVertex* handle = mB->mlGVertex.at(2);
    handle->pressAt(QPointF(220, 0));
    handle->releaseAt(QPointF(221, 3));
    gpKovaPlugin = nullptr;
    ASSERT_EQ(plugin.net.calls.size(), 1);
    EXPECT_EQ(plugin.net.calls.first().link, static_cast<ILink*>(mB));
    EXPECT_EQ(plugin.net.calls.first().index, 2);
    EXPECT_EQ(plugin.net.calls.first().press, QPointF(220, 0));
    EXPECT_EQ(plugin.net.calls.first().release, QPointF(221, 3));
}

TEST_F(VertexHandleTest, PaintingByRoleAndRunState)
{
    // End handles are drawn; nothing while a run is on.
    EXPECT_TRUE(anyPainted(paintHandle(mB->mlGVertex.first())));
    mHost.host().setRunning(true);
    EXPECT_FALSE(anyPainted(paintHandle(mB->mlGVertex.first())));
    mHost.host().setRunning(false);

    // An inner point shows while the first lane stores no centre line, and hides once it does.
    GVertex* inner = mB->mlGVertex.at(1);
    EXPECT_TRUE(anyPainted(paintHandle(inner)));
    mB->mpLink->mlLane.first()->centerLinePointsJson = QJsonObject{{"data", QJsonArray()}};
    EXPECT_FALSE(anyPainted(paintHandle(inner)));

    // The radius follows the display setting.
    NetworkSettings::ofOpenNetwork().display.facilities.vertexRadius = 1.5;
    paintHandle(mB->mlGVertex.first());
    EXPECT_DOUBLE_EQ(mB->mlGVertex.first()->mRadius, 1.5);
}

// --- Measuring edges ---

class EdgeTest : public kovatest::Test
{
protected:
    kovatest::TestHostScope mHost;
};

TEST_F(EdgeTest, EndsBecomeEdgeHandlesAndTheEdgeFollowsThem)
{
    GVertex source(0, 0, true, nullptr);
    GVertex dest(30, 40, true, nullptr);
    GEdge edge(&source, &dest);
    EXPECT_EQ(source.mRole, 4);
    EXPECT_EQ(dest.mRole, 4);
    EXPECT_EQ(edge.destPoint(), QPointF(30, 40));
    dest.setEdge(&edge);
    dest.setPos(60, 80);
    EXPECT_EQ(edge.destPoint(), QPointF(60, 80));
    EXPECT_DOUBLE_EQ(dest.vertex()->x, 30); // an edge end keeps its record
}

TEST_F(EdgeTest, MissingHandleKeepsTheOldPointsAndHasNoBounds)
{
    GVertex source(5, 5, true, nullptr);
    GEdge edge(&source, nullptr);
    source.setPos(9, 9);
    edge.adjust();
    EXPECT_EQ(edge.sourcePoint(), QPointF());
    EXPECT_TRUE(edge.boundingRect().isNull());
}

TEST_F(EdgeTest, BoundsAndLabelFollowTheScale)
{
    struct Case
    {
        double scale;
        QPointF to;
        QRectF bounds;
        const char* label;
    };
    // m = 20 m in pixels: m left and above, 2m right and below.
    const Case cases[] = {
        {1.0, QPointF(0, 0), QRectF(-20, -20, 60, 60), "0.00m"},
        {0.5, QPointF(30, 40), QRectF(-40, -40, 150, 160), "25.00m"},
        {2.0, QPointF(-30, 40), QRectF(-40, -10, 60, 70), "100.00m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        ScaleGuard scale(c.scale);
        GVertex source(0, 0, true, nullptr);
        GVertex dest(c.to.x(), c.to.y(), true, nullptr);
        GEdge edge(&source, &dest);
        EXPECT_EQ(edge.boundingRect(), c.bounds);
        EXPECT_EQ(edge.lengthLabel(), QString::fromUtf8(c.label));
    }
}

TEST_F(EdgeTest, LabelNeverStandsOnItsHead)
{
    struct Case
    {
        QPointF from, to;
        double angle;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, 0},   // to the right
        {{10, 0}, {0, 0}, 0},   // to the left: turned back by half a turn
        {{0, 0}, {0, 10}, 90},  // downwards: a quarter turn clockwise
        {{0, 10}, {0, 0}, -90}, // upwards
        {{0, 0}, {10, 10}, 45}, // down and right
        {{10, 10}, {0, 0}, 45}, // up and left
    };
    for (const Case& c : cases) {
        double angle = std::fmod(GEdge::labelAngle(c.from, c.to) + 720, 360);
        double expected = std::fmod(c.angle + 720, 360);
        EXPECT_NEAR(angle, expected, 1e-9) << c.from.x() << "," << c.from.y() << " -> " << c.to.x() << "," << c.to.y();
    }
}

TEST_F(EdgeTest, ArrowHeadCornersLieBehindTheTip)
{
    // Rightwards, 5 px sides at 60 degrees off the line.
    const QPolygonF head = GEdge::arrowHead(QPointF(0, 0), QPointF(10, 0), 5);
    ASSERT_EQ(head.size(), 3);
    EXPECT_TRUE(pointNear(head.at(0), QPointF(10, 0), 1e-12));
    EXPECT_TRUE(pointNear(head.at(1), QPointF(10 - 5 * std::sqrt(3.0) / 2, 2.5), 1e-9));
    EXPECT_TRUE(pointNear(head.at(2), QPointF(10 - 5 * std::sqrt(3.0) / 2, -2.5), 1e-9));
    // Upwards: corners below the tip, either side.
    const QPolygonF up = GEdge::arrowHead(QPointF(0, 10), QPointF(0, 0), 2);
    EXPECT_TRUE(pointNear(up.at(1), QPointF(1, std::sqrt(3.0)), 1e-9) ||
                pointNear(up.at(1), QPointF(-1, std::sqrt(3.0)), 1e-9));
    EXPECT_NEAR(up.at(1).x(), -up.at(2).x(), 1e-9);
    EXPECT_TRUE(GEdge::arrowHead(QPointF(3, 3), QPointF(3, 3), 5).isEmpty());
}

TEST_F(EdgeTest, EdgeOfNoLengthPaintsNothingAndALongOneDraws)
{
    GVertex a(20, 20, true, nullptr);
    GVertex b(20, 20, true, nullptr);
    GEdge still(&a, &b);
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        still.paint(&painter, nullptr, nullptr);
    }
    EXPECT_FALSE(anyPainted(image));
    b.setPos(50, 20);
    still.adjust();
    {
        QPainter painter(&image);
        still.paint(&painter, nullptr, nullptr);
    }
    EXPECT_EQ(QColor(image.pixel(35, 20)).red(), 255);
}

TEST_F(EdgeTest, TwoEdgeBoundsAndPath)
{
    ScaleGuard scale(0.5); // 4 m = 8 px
    GTwoEdge edge;
    edge.setFromAndToPoint(QPointF(0, 0), QPointF(100, 0));
    edge.setMidPoint(QPointF(50, 30));
    edge.adjust();
    EXPECT_EQ(edge.boundingRect(), QRectF(-8, -8, 124, 54));
    EXPECT_TRUE(edge.shape().contains(QPointF(50, 10)));
}
