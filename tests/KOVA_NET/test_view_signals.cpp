// The view's requests to open editors and property windows, one signal per item class: which
// kinds send which signal, the editing lock of a run (editors no, properties yes), customer
// objects, vehicles through their interface, map-tool changes, the Ctrl+D shortcut and the end of
// a vertex drag.
#include "ViewFixture.h"

#include <QPainter>
#include <QSignalSpy>

#include <memory>

#include "DecisionPoint.h"
#include "GMapTool.h"
#include "NetItemType.h"
#include "Vertex.h"
#include "ViewMetaTypes.h"

using namespace nettest;

namespace {
// A recorded pointer argument (the item classes have no meta-object data of their own).
template <typename T> T argAs(const QVariant& recorded)
{
    return *static_cast<const T*>(recorded.constData());
}

// The view's protected request operations, opened for the tests. The member pointers are
// the view's own, so they apply to the fixture's plain view (no downcast to a class it is not).
class RequestView : public GraphicsView
{
public:
    using GraphicsView::editItem;
    using GraphicsView::requestItemProperties;
};

class ViewRequests
{
public:
    explicit ViewRequests(GraphicsView* view) : mView(view) {}
    ViewRequests* operator->() { return this; }
    void editItem(QGraphicsItem* item) { (mView->*(&RequestView::editItem))(item); }
    void requestItemProperties(QGraphicsItem* item) { (mView->*(&RequestView::requestItemProperties))(item); }

private:
    GraphicsView* mView;
};

class ZoneItem : public CustomerGraphicsObject
{
public:
    explicit ZoneItem(int type) : mType(type) {}
    int type() const override { return mType; }
    QRectF boundingRect() const override { return QRectF(0, 0, 10, 10); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    int mType;
};

class FakeVehicle : public QGraphicsRectItem, public IVehicle
{
public:
    int type() const override { return NetItemType::GVehicleType; }
};

class ViewSignalTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        mA = addLink(1, {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
        mB = addLink(2, {{120, 0, 0}, {220, 0, 0}}, {3.5, 3.5});
        mC = addConnector(5, mA, mB, {{0, 0}, {1, 1}});
        auto* record = new DecisionPoint(); // the item takes it over
        record->deciPointID = 7;
        record->X = 50;
        record->Y = 0;
        record->mpLink = mA->mpLink;
        mDecision = new GDecisionPoint(record);
        mScene->addItemToList(mDecision);
        if (!mDecision->scene())
            mScene->addItem(mDecision);
    }
    ViewRequests view() { return ViewRequests(mView.get()); }

    GLink* mA = nullptr;
    GLink* mB = nullptr;
    GConnector* mC = nullptr;
    GDecisionPoint* mDecision = nullptr;
};
} // namespace

TEST_F(ViewSignalTest, EditRequestsSendTheSignalOfTheItemsClass)
{
    QSignalSpy linkSpy(mView.get(), &GraphicsView::forLinkModify);
    QSignalSpy connectorSpy(mView.get(), &GraphicsView::forConnectorEditor);
    QSignalSpy decisionSpy(mView.get(), &GraphicsView::forDecisionPointModifyOpen);
    QSignalSpy vertexSpy(mView.get(), &GraphicsView::forVertexEditor);
    QSignalSpy customerSpy(mView.get(), &GraphicsView::forCustomerObjectEditor);

    view()->editItem(mA);
    view()->editItem(mC);
    view()->editItem(mDecision);
    view()->editItem(mA->mlGVertex.at(1));
    ASSERT_EQ(linkSpy.count(), 1);
    EXPECT_EQ(argAs<GLink*>(linkSpy.at(0).at(0)), mA);
    ASSERT_EQ(connectorSpy.count(), 1);
    EXPECT_EQ(argAs<GConnector*>(connectorSpy.at(0).at(0)), mC);
    ASSERT_EQ(decisionSpy.count(), 1);
    EXPECT_EQ(argAs<GDecisionPoint*>(decisionSpy.at(0).at(0)), mDecision);
    ASSERT_EQ(vertexSpy.count(), 1);
    EXPECT_EQ(argAs<GVertex*>(vertexSpy.at(0).at(0)), mA->mlGVertex.at(1));
    EXPECT_EQ(customerSpy.count(), 0);

    // Kinds without an editor: lanes, lane connectors, connector areas, a free vertex, null.
    GVertex freeVertex(0, 0, true, nullptr);
    std::unique_ptr<Vertex> freeRecord(freeVertex.vertex()); // the handle's creator owns its record
    view()->editItem(mA->mlGLane.at(0));
    view()->editItem(mC->gLaneConnectors().at(0));
    view()->editItem(&freeVertex);
    view()->editItem(nullptr);
    EXPECT_EQ(linkSpy.count() + connectorSpy.count() + decisionSpy.count() + vertexSpy.count() + customerSpy.count(),
              4);
}

TEST_F(ViewSignalTest, CustomerObjectsOfAnyOtherKindGoToTheirOwnEditors)
{
    QSignalSpy customerSpy(mView.get(), &GraphicsView::forCustomerObjectEditor);
    ZoneItem roadWork(NetItemType::GRoadWorkZoneType);
    ZoneItem netText(NetItemType::GNetText);
    view()->editItem(&roadWork);
    view()->editItem(&netText);
    ASSERT_EQ(customerSpy.count(), 2);
    EXPECT_EQ(argAs<CustomerGraphicsObject*>(customerSpy.at(0).at(0)), &roadWork);
    EXPECT_EQ(argAs<CustomerGraphicsObject*>(customerSpy.at(1).at(0)), &netText);

    QSignalSpy pedestrianSpy(mView.get(), &GraphicsView::forPedestrianTravelDetectorEditor);
    QGraphicsRectItem detector;
    struct : QGraphicsRectItem
    {
        int type() const override { return 65571; }
    } pedestrianDetector;
    view()->editItem(&detector); // a plain shape opens nothing
    view()->editItem(&pedestrianDetector);
    ASSERT_EQ(pedestrianSpy.count(), 1);
    EXPECT_EQ(argAs<QGraphicsItem*>(pedestrianSpy.at(0).at(0)), &pedestrianDetector);
    EXPECT_EQ(customerSpy.count(), 2);
}

TEST_F(ViewSignalTest, RunningSimulationLocksEditorsButNotProperties)
{
    QSignalSpy linkEditSpy(mView.get(), &GraphicsView::forLinkModify);
    QSignalSpy customerSpy(mView.get(), &GraphicsView::forCustomerObjectEditor);
    QSignalSpy linkPropertiesSpy(mView.get(), &GraphicsView::forLinkProperties);
    ZoneItem roadWork(NetItemType::GRoadWorkZoneType);
    gNetDisplayConfig.simuRunning = true;
    view()->editItem(mA);
    view()->editItem(&roadWork);
    view()->requestItemProperties(mA);
    EXPECT_EQ(linkEditSpy.count(), 0);
    EXPECT_EQ(customerSpy.count(), 0);
    ASSERT_EQ(linkPropertiesSpy.count(), 1);
    EXPECT_EQ(argAs<GLink*>(linkPropertiesSpy.at(0).at(0)), mA);

    gNetDisplayConfig.simuRunning = false;
    view()->editItem(mA);
    EXPECT_EQ(linkEditSpy.count(), 1);
}

TEST_F(ViewSignalTest, PropertyRequestsByKind)
{
    QSignalSpy linkSpy(mView.get(), &GraphicsView::forLinkProperties);
    QSignalSpy connectorSpy(mView.get(), &GraphicsView::forConnectorProperties);
    QSignalSpy decisionSpy(mView.get(), &GraphicsView::forDecisionPointProperties);
    QSignalSpy vehicleSpy(mView.get(), &GraphicsView::forVehicleDrivingProperties);
    FakeVehicle vehicle;
    ZoneItem roadWork(NetItemType::GRoadWorkZoneType);

    view()->requestItemProperties(mC);
    view()->requestItemProperties(mDecision);
    view()->requestItemProperties(&vehicle);
    view()->requestItemProperties(&roadWork);        // no property window
    view()->requestItemProperties(mA->mlGVertex[0]); // no property window
    EXPECT_EQ(linkSpy.count(), 0);
    ASSERT_EQ(connectorSpy.count(), 1);
    EXPECT_EQ(argAs<GConnector*>(connectorSpy.at(0).at(0)), mC);
    ASSERT_EQ(decisionSpy.count(), 1);
    ASSERT_EQ(vehicleSpy.count(), 1);
    EXPECT_EQ(argAs<IVehicle*>(vehicleSpy.at(0).at(0)), static_cast<IVehicle*>(&vehicle));
}

TEST_F(ViewSignalTest, MapToolSetOnEverySetAndOnUnsetOfTheCurrentTool)
{
    struct CountingTool : GMapTool
    {
        void activate() override { ++activations; }
        void deactivate() override { ++deactivations; }
        int activations = 0, deactivations = 0;
    } first, second;
    QSignalSpy toolSpy(mView.get(), &GraphicsView::mapToolSet);

    mView->setMapTool(&first);
    mView->setMapTool(&first); // again: deactivated and activated once more
    mView->setMapTool(&second);
    EXPECT_EQ(toolSpy.count(), 3);
    EXPECT_EQ(first.activations, 2);
    EXPECT_EQ(first.deactivations, 2);
    EXPECT_EQ(second.activations, 1);

    mView->unsetMapTool(&first); // not current: nothing
    EXPECT_EQ(toolSpy.count(), 3);
    EXPECT_EQ(mView->mapTool(), &second);
    mView->unsetMapTool(&second);
    EXPECT_EQ(second.deactivations, 1);
    EXPECT_EQ(mView->mapTool(), nullptr);
    ASSERT_EQ(toolSpy.count(), 4);
    EXPECT_EQ(argAs<GMapTool*>(toolSpy.at(3).at(0)), nullptr);
    EXPECT_EQ(mView->viewport()->cursor().shape(), Qt::ArrowCursor);
    mView->unsetMapTool(nullptr);
    EXPECT_EQ(toolSpy.count(), 4);
}

TEST_F(ViewSignalTest, CtrlDShortcutAnnouncesTheKey)
{
    QSignalSpy keySpy(mView.get(), &GraphicsView::forKeyReleased);
    ASSERT_TRUE(QMetaObject::invokeMethod(mView.get(), "keySlotFunction"));
    ASSERT_EQ(keySpy.count(), 1);
    EXPECT_EQ(keySpy.at(0).at(0).value<Qt::Modifier>(), Qt::CTRL);
    EXPECT_EQ(keySpy.at(0).at(1).value<Qt::Key>(), Qt::Key_D);
}

TEST_F(ViewSignalTest, VertexDragEndGivesTheVertexIndexInItsLink)
{
    QSignalSpy releaseSpy(mView.get(), &GraphicsView::forVertexMouseRelease);
    mView->vertexMouseRelease(mA->mlGVertex.at(1), QPointF(50, 0), QPointF(55, -4));
    ASSERT_EQ(releaseSpy.count(), 1);
    const QList<QVariant> args = releaseSpy.at(0);
    EXPECT_EQ(args.at(0).value<long>(), 1L);
    EXPECT_EQ(args.at(1).toInt(), 1);
    EXPECT_EQ(args.at(2).toDouble(), 50);
    EXPECT_EQ(args.at(3).toDouble(), 0);
    EXPECT_EQ(args.at(4).toDouble(), 55);
    EXPECT_EQ(args.at(5).toDouble(), -4);

    GVertex freeVertex(0, 0, true, nullptr);
    std::unique_ptr<Vertex> freeRecord(freeVertex.vertex()); // the handle's creator owns its record
    mView->vertexMouseRelease(&freeVertex, QPointF(), QPointF());
    mView->vertexMouseRelease(nullptr, QPointF(), QPointF());
    EXPECT_EQ(releaseSpy.count(), 1);
}
