// The view's requests to open editors and property windows, sent with the item itself: every
// kind goes to forItemEditor or forItemProperties (the receiver knows the windows), customer
// objects to their own request, the editing lock of a run (editors no, properties yes), map-tool
// changes, the Ctrl+D shortcut and the end of a vertex drag.
#include "ViewFixture.h"

#include <QPainter>
#include <QSignalSpy>

#include <memory>

#include "DecisionPoint.h"
#include "GMapTool.h"
#include "NetItemType.h"
#include "NetworkSettings.h"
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

// The items a spy recorded, in order.
QList<QGraphicsItem*> itemsOf(const QSignalSpy& spy)
{
    QList<QGraphicsItem*> out;
    for (const QList<QVariant>& call : spy)
        out << argAs<QGraphicsItem*>(call.at(0));
    return out;
}

TEST_F(ViewSignalTest, EditRequestsSendTheItemWhateverItsKind)
{
    QSignalSpy editSpy(mView.get(), &GraphicsView::forItemEditor);
    QSignalSpy customerSpy(mView.get(), &GraphicsView::forCustomerObjectEditor);
    GVertex freeVertex(0, 0, true, nullptr);
    QGraphicsRectItem shape;
    struct : QGraphicsRectItem
    {
        int type() const override { return 65571; }
    } pedestrianDetector;

    const QList<QGraphicsItem*> items = {
        mA, mC, mDecision, mA->mlGVertex.at(1), mA->mlGLane.at(0), &freeVertex, &shape, &pedestrianDetector};
    for (QGraphicsItem* item : items)
        view()->editItem(item);
    view()->editItem(nullptr);
    EXPECT_EQ(itemsOf(editSpy), items) << "the view chooses no window: kinds without one are the receiver's";
    EXPECT_EQ(customerSpy.count(), 0);
}

TEST_F(ViewSignalTest, CustomerObjectsGoToTheirOwnRequestOnly)
{
    QSignalSpy customerSpy(mView.get(), &GraphicsView::forCustomerObjectEditor);
    QSignalSpy editSpy(mView.get(), &GraphicsView::forItemEditor);
    ZoneItem roadWork(NetItemType::GRoadWorkZoneType);
    ZoneItem netText(NetItemType::GNetText);
    view()->editItem(&roadWork);
    view()->editItem(&netText);
    ASSERT_EQ(customerSpy.count(), 2);
    EXPECT_EQ(argAs<CustomerGraphicsObject*>(customerSpy.at(0).at(0)), &roadWork);
    EXPECT_EQ(argAs<CustomerGraphicsObject*>(customerSpy.at(1).at(0)), &netText);
    EXPECT_EQ(editSpy.count(), 0);
}

TEST_F(ViewSignalTest, RunningSimulationLocksEditorsButNotProperties)
{
    QSignalSpy editSpy(mView.get(), &GraphicsView::forItemEditor);
    QSignalSpy customerSpy(mView.get(), &GraphicsView::forCustomerObjectEditor);
    QSignalSpy propertiesSpy(mView.get(), &GraphicsView::forItemProperties);
    ZoneItem roadWork(NetItemType::GRoadWorkZoneType);
    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    view()->editItem(mA);
    view()->editItem(&roadWork);
    view()->requestItemProperties(mA);
    EXPECT_EQ(editSpy.count(), 0);
    EXPECT_EQ(customerSpy.count(), 0);
    EXPECT_EQ(itemsOf(propertiesSpy), QList<QGraphicsItem*>{mA});

    NetworkSettings::ofOpenNetwork().display.simuRunning = false;
    view()->editItem(mA);
    EXPECT_EQ(itemsOf(editSpy), QList<QGraphicsItem*>{mA});
}

TEST_F(ViewSignalTest, PropertyRequestsSendTheItemOfAnyKind)
{
    QSignalSpy propertiesSpy(mView.get(), &GraphicsView::forItemProperties);
    FakeVehicle vehicle;
    ZoneItem roadWork(NetItemType::GRoadWorkZoneType);
    const QList<QGraphicsItem*> items = {mC, mDecision, &vehicle, &roadWork, mA->mlGVertex[0]};
    for (QGraphicsItem* item : items)
        view()->requestItemProperties(item);
    view()->requestItemProperties(nullptr);
    EXPECT_EQ(itemsOf(propertiesSpy), items);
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
    mView->vertexMouseRelease(&freeVertex, QPointF(), QPointF());
    mView->vertexMouseRelease(nullptr, QPointF(), QPointF());
    EXPECT_EQ(releaseSpy.count(), 1);
}

// The handle's own drag end goes through the view: the press point and the release point.
TEST_F(ViewSignalTest, DraggedHandleAnnouncesItsMoveThroughTheView)
{
    QSignalSpy releaseSpy(mView.get(), &GraphicsView::forVertexMouseRelease);
    GVertex* handle = mA->mlGVertex.at(1);
    const QPointF from = handle->scenePos();
    handle->pressAt(from);
    handle->setPos(from + QPointF(5, -4));
    handle->releaseAt(from + QPointF(5, -4));
    ASSERT_EQ(releaseSpy.count(), 1);
    const QList<QVariant> args = releaseSpy.at(0);
    EXPECT_EQ(args.at(0).value<long>(), 1L);
    EXPECT_EQ(args.at(1).toInt(), 1);
    EXPECT_DOUBLE_EQ(args.at(2).toDouble(), from.x());
    EXPECT_DOUBLE_EQ(args.at(3).toDouble(), from.y());
    EXPECT_DOUBLE_EQ(args.at(4).toDouble(), from.x() + 5);
    EXPECT_DOUBLE_EQ(args.at(5).toDouble(), from.y() - 4);
}
