// The view's requests to open editors and property windows, sent with the item itself: every
// kind goes to forItemEditor or forItemProperties (the receiver knows the windows), the kinds
// that have one also to the request of their kind (plug-ins listen to those), customer objects to
// their own request, the editing lock of a run (editors no, properties yes), map-tool changes,
// the Ctrl+D shortcut and the end of a vertex drag.
#include "ViewFixture.h"

#include <QPainter>
#include <QSignalSpy>

#include <functional>
#include <memory>
#include <vector>

#include "BusLine.h"
#include "BusStation.h"
#include "CrossWalkSignalLamp.h"
#include "DecisionPoint.h"
#include "DeparturePoint.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GMapTool.h"
#include "GReduceSpeedArea.h"
#include "GSignalLamp.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GuideArrow.h"
#include "NetItemType.h"
#include "NetworkSettings.h"
#include "ReduceSpeedArea.h"
#include "SignalLamp.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathStartPoint.h"
#include "TGraphicsRectItem.h"
#include "TGraphicsTrafficLightItem.h"
#include "VehicleDetector.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"
#include "Vertex.h"
#include "ViewMetaTypes.h"

using namespace nettest;

namespace {
// A recorded pointer argument (the item classes have no meta-object data of their own).
template <typename T> T argAs(const QVariant& recorded)
{
    // Reads the variant's storage directly as a T, with no check of the recorded type. T must
    // therefore be a pointer type with the same representation as the signal's argument. A pointer
    // read this way keeps its address, and no conversion between base classes takes place.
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

// A short-lived handle that only borrows the view and must not outlive it.
class ViewRequests
{
public:
    explicit ViewRequests(GraphicsView* view) : mView(view) {}
    // Returning itself lets the tests write view()->editItem(item) on a temporary, which stays
    // alive until the end of that statement.
    ViewRequests* operator->() { return this; }
    // The using declaration makes the name accessible through RequestView, yet the member
    // pointer's type still belongs to GraphicsView. It can therefore be applied to a plain
    // GraphicsView without a cast.
    void editItem(QGraphicsItem* item) { (mView->*(&RequestView::editItem))(item); }
    void requestItemProperties(QGraphicsItem* item) { (mView->*(&RequestView::requestItemProperties))(item); }

private:
    GraphicsView* mView;
};

// A customer object whose type number is chosen by the test, because the view tells kinds apart by
// type(). It paints nothing and has a fixed 10 × 10 bound, just enough to be a concrete item.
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

// Inherits from two unrelated bases, so its QGraphicsItem part and its IVehicle part have
// different addresses. An expectation that names it as a vehicle has to convert the pointer to
// IVehicle first.
class FakeVehicle : public QGraphicsRectItem, public IVehicle
{
public:
    int type() const override { return NetItemType::GVehicleType; }
};

// A small network for the request tests: two links joined by a connector, and a decision point on
// the first link.
class ViewSignalTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, as the steps after it use the view and scene it
        // provides.
        ViewFixture::SetUp();
        // Three points give this link a middle vertex at index 1 with x = 50, which the vertex
        // tests drag and look up.
        mA = addLink(1, {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
        mB = addLink(2, {{120, 0, 0}, {220, 0, 0}}, {3.5, 3.5});
        // Joins the lanes pairwise: lane 0 to lane 0 and lane 1 to lane 1.
        mC = addConnector(5, mA, mB, {{0, 0}, {1, 1}});
        auto* record = new DecisionPoint(); // the item takes it over
        record->deciPointID = 7;
        record->X = 50;
        record->Y = 0;
        record->mpLink = mA->mpLink;
        mDecision = new GDecisionPoint(record);
        mScene->addItemToList(mDecision);
        // Adding an item to a scene it already belongs to makes the toolkit warn, so the item is
        // added only if it is not there yet.
        if (!mDecision->scene())
            mScene->addItem(mDecision);
    }
    // Makes a new handle for each request; nothing is kept between calls.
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
    // Works for signals whose first argument is a QGraphicsItem pointer. With another pointer
    // class the raw read could yield a wrong address.
    QList<QGraphicsItem*> out;
    for (const QList<QVariant>& call : spy)
        out << argAs<QGraphicsItem*>(call.at(0));
    return out;
}

TEST_F(ViewSignalTest, EditRequestsSendTheItemWhateverItsKind)
{
    QSignalSpy editSpy(mView.get(), &GraphicsView::forItemEditor);
    QSignalSpy customerSpy(mView.get(), &GraphicsView::forCustomerObjectEditor);
    // A vertex without a link. It still gets the general edit request, although it has none for
    // its kind.
    GVertex freeVertex(0, 0, true, nullptr);
    QGraphicsRectItem shape;
    struct : QGraphicsRectItem
    {
        int type() const override { return 65571; }
    } pedestrianDetector;

    // Mixes kinds that have an editor request of their own with kinds that do not, such as the
    // lane and the plain rectangle. The order matters, because the recorded list is compared
    // element by element.
    const QList<QGraphicsItem*> items = {
        mA, mC, mDecision, mA->mlGVertex.at(1), mA->mlGLane.at(0), &freeVertex, &shape, &pedestrianDetector};
    for (QGraphicsItem* item : items)
        view()->editItem(item);
    // A null item must be ignored: had it been sent, the recorded list would hold a ninth entry.
    view()->editItem(nullptr);
    EXPECT_EQ(itemsOf(editSpy), items) << "the view chooses no window: kinds without one are the receiver's";
    EXPECT_EQ(customerSpy.count(), 0);
}

// One request of a kind: the item handed over and the signal (by signature) that must carry it as
// `argument`, the item as the signal's class; null signal: no request of a kind at all.
struct KindRequest
{
    const char* what;
    QGraphicsItem* item;
    // Compared by text with the names in the list, so it has to be spelled exactly as there. The
    // tests take it from the list by index to ensure that.
    const char* signal;
    // Kept without a type so that one table can hold arguments of many classes. It must be the
    // address after conversion to the signal's parameter class, because that is what the spy
    // records.
    const void* argument;
};

// Spies on every signal of the list, runs `request` on each case's item and checks that exactly
// the case's signal went out, once, with the case's argument.
void expectRequestsOfKind(GraphicsView* view, const QList<const char*>& names, const std::vector<KindRequest>& cases,
                          const std::function<void(QGraphicsItem*)>& request)
{
    for (const KindRequest& c : cases) {
        // Fresh spies for each case, so the counts start at 0 and one case cannot affect the next.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const char* signal : names) {
            // The leading "2" is the code that the SIGNAL() macro puts in front of a signature;
            // without it the spy would not accept the name as a signal.
            spies.push_back(std::make_unique<QSignalSpy>(view, QByteArray("2").append(signal).constData()));
            // A misspelled signature gives an invalid spy that counts nothing, so cases expecting
            // silence would pass unnoticed. As this is a fatal check inside a helper, it ends the
            // helper and the calling test goes on.
            ASSERT_TRUE(spies.back()->isValid()) << signal;
        }
        request(c.item);
        for (int i = 0; i < names.size(); ++i) {
            // With a null signal this is false for each name, so the case demands complete silence
            // from the list.
            const bool expected = c.signal && qstrcmp(c.signal, names.at(i)) == 0;
            // Looks at the whole list and not just the expected entry, so a request sent under a
            // second kind fails as well. It stops at the first mismatch, which also protects the
            // at(0) below it.
            ASSERT_EQ(spies.at(size_t(i))->count(), expected ? 1 : 0) << c.what << ": " << names.at(i);
            if (expected)
                EXPECT_EQ(argAs<const void*>(spies.at(size_t(i))->at(0).at(0)), c.argument) << c.what;
        }
    }
}

// The test tables refer to these names by index, so an entry inserted in the middle shifts the
// ones after it; add new ones at the end or renumber the cases. The signatures must be in
// normalised form, without spaces, and match the declarations exactly.
const QList<const char*> kEditorSignals = {
    "forDeparturePointEditorOpen(GDeparturePoint*)",
    "forDecisionPointModifyOpen(GDecisionPoint*)",
    "forSignalLampEditor(GSignalLamp*)",
    "forTGraphicsTrafficLightEditor(TGraphicsTrafficLightItem*)",
    "forConnectorEditor(GConnector*)",
    "forLinkModify(GLink*)",
    "forVehicleDrivInfoCollecterEditor(GVehicleDrivInfoCollector*)",
    "forVehicleQueueCounterEditor(GVehicleQueueCounter*)",
    "forVehicleTravelDetectorEditor(GVehicleTravelDetector*)",
    "forVehicleDetectorEditor(GVehicleDetector*)",
    "forReduceSpeedAreaEditor(GReduceSpeedArea*)",
    "forBusStationEditor(GBusStation*)",
    "forBusLineEditor(GBusLine*)",
    "forPedestrianPathStartPointEditor(TGraphicsPedestrianPathStartPoint*)",
    "forPedestrianDecisionPointEditor(TGraphicsPedestrianDecisionPoint*)",
    "forPedestrianRegionEditor(IGraphicsRegionItem*)",
    "forPedestrianTravelDetectorEditor(QGraphicsItem*)",
    "forVertexEditor(GVertex*)",
    "forGuideArrowEditor(GGuideArrow*)",
};

// Used by index as well, under the same rules as the editor list. It is shorter because several
// kinds with an editor request have no property request of their own.
const QList<const char*> kPropertySignals = {
    "forConnectorProperties(GConnector*)",
    "forLinkProperties(GLink*)",
    "forBusLineProperties(GBusLine*)",
    "forDecisionPointProperties(GDecisionPoint*)",
    "forVehicleDrivingProperties(IVehicle*)",
    "forVehicleDrivInfoCollecterProperties(GVehicleDrivInfoCollector*)",
    "forVehicleQueueCounterProperties(GVehicleQueueCounter*)",
    "forVehicleTravelDetectorProperties(GVehicleTravelDetector*)",
};

// One item of every kind that has a request of its own, entered in the scene's lists (the scene
// deletes them with their records).
struct EveryKind
{
    // Creates the records, wraps them in items and enters each item in the scene. The link must
    // already have at least one lane, because the lamp and the guide arrow are placed on lane 0.
    explicit EveryKind(GraphicsScene* scene, GLink* link)
    {
        auto* departure = new DeparturePoint();
        departure->departurePointID = 3;
        departurePoint = new GDeparturePoint(link, departure);
        auto* lampRecord = new SignalLamp();
        lampRecord->signalLampID = 5;
        lampRecord->x = 30;
        lamp = new GSignalLamp(link->mlGLane.at(0), lampRecord);
        collector = new GVehicleDrivInfoCollector(new VehicleDrivInfoCollector());
        counter = new GVehicleQueueCounter(new VehicleQueueCounter());
        travel = new GVehicleTravelDetector(new VehicleTravelDetector(), true);
        detector = new GVehicleDetector(new VehicleDetector());
        area = new GReduceSpeedArea(new ReduceSpeedArea());
        station = new GBusStation(new BusStation());
        line = new GBusLine(new BusLine());
        arrow = new GGuideArrow(new GuideArrow(), link->mlGLane.at(0));
        // The line is the rectangle's diagonal, so the region spans 12 × 8 units.
        region = new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(12, 8)));
        // Takes the centre from the finished item in scene coordinates, so the points below fall
        // inside the region wherever the item has placed itself.
        const QPointF inside = region->sceneBoundingRect().center();
        // This call and the next can return null if a point is refused. The constructor cannot
        // report that, so the test that needs the points checks them afterwards.
        start = region->addPedestrianPathStartPoint(nullptr, inside);
        decision = region->addPedestrianDecisionPoint(nullptr, inside + QPointF(0.5, 0));
        // The casts give the list's entries one common type, which the braces need in order to
        // form a list.
        for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(departurePoint), static_cast<QGraphicsItem*>(collector),
                                    static_cast<QGraphicsItem*>(counter), static_cast<QGraphicsItem*>(travel),
                                    static_cast<QGraphicsItem*>(area), static_cast<QGraphicsItem*>(station),
                                    static_cast<QGraphicsItem*>(line), static_cast<QGraphicsItem*>(arrow)})
            scene->addItemToList(item);
        // These go straight into the scene's own lists, not through addItemToList as the items
        // above do.
        scene->mlGSignalLamp.append(lamp);
        scene->mlGVehicleDetector.append(detector);
        scene->mlRectRegion.append(region);
        // The region may already have entered the point when creating it. The scene deletes what
        // its lists hold, so a second entry would mean deleting the point twice; the decision
        // point is guarded in the same way.
        if (!scene->mlPathStartPoint.contains(start))
            scene->mlPathStartPoint.append(start);
        if (!scene->mlPedestrianDecisionPoint.contains(decision))
            scene->mlPedestrianDecisionPoint.append(decision);
        crossWalk = new TGraphicsCrossWalkItem(QLineF(QPointF(0, 0), QPointF(14, 0)));
        scene->mlCrossWalkRegion.append(crossWalk);
        // The light is made by its crosswalk, at the middle of it, and is not listed here. Like
        // the points above, it may come back null.
        light = crossWalk->addTrafficLight(new CrossWalkSignalLamp(), crossWalk->sceneBoundingRect().center());
    }

    // Plain pointers without ownership: this struct has no clean-up of its own, and the pointers
    // are valid only as long as the scene keeps the items.
    GDeparturePoint* departurePoint;
    GSignalLamp* lamp;
    GVehicleDrivInfoCollector* collector;
    GVehicleQueueCounter* counter;
    GVehicleTravelDetector* travel;
    GVehicleDetector* detector;
    GReduceSpeedArea* area;
    GBusStation* station;
    GBusLine* line;
    GGuideArrow* arrow;
    TGraphicsRectItem* region;
    TGraphicsPedestrianPathStartPoint* start;
    TGraphicsPedestrianDecisionPoint* decision;
    TGraphicsCrossWalkItem* crossWalk;
    TGraphicsTrafficLightItem* light; // a child of the crosswalk, listed by it in the scene
};

TEST_F(ViewSignalTest, AnEditRequestAlsoGoesOutAsTheRequestOfTheItemsKind)
{
    EveryKind k(mScene.get(), mA);
    // Stops the test here if a point was refused, because a null item sends no request and the
    // failure would then appear as a missing signal.
    ASSERT_TRUE(k.start && k.decision) << "points placed inside their region";
    ASSERT_TRUE(k.light) << "a light placed on its crosswalk";
    GVertex freeVertex(0, 0, true, nullptr);
    QGraphicsRectItem shape;
    struct : QGraphicsRectItem
    {
        int type() const override { return 65571; }
    } pedestrianDetector;
    // Converts to the interface class that the signal carries. The conversion can change the
    // address, so comparing with the region's own address could fail even though the right item
    // was sent.
    IGraphicsRegionItem* region = k.region;
    // One row for each of the 19 editor signals, followed by three kinds that must trigger none of
    // them: a vertex without a link, a lane and a plain shape.
    const std::vector<KindRequest> cases = {
        {"departure point", k.departurePoint, kEditorSignals[0], k.departurePoint},
        {"decision point", mDecision, kEditorSignals[1], mDecision},
        {"signal lamp", k.lamp, kEditorSignals[2], k.lamp},
        {"crosswalk light", k.light, kEditorSignals[3], k.light},
        {"connector", mC, kEditorSignals[4], mC},
        {"link", mA, kEditorSignals[5], mA},
        {"collector", k.collector, kEditorSignals[6], k.collector},
        {"queue counter", k.counter, kEditorSignals[7], k.counter},
        {"travel-time detector", k.travel, kEditorSignals[8], k.travel},
        {"vehicle detector", k.detector, kEditorSignals[9], k.detector},
        {"reduced-speed area", k.area, kEditorSignals[10], k.area},
        {"bus station", k.station, kEditorSignals[11], k.station},
        {"bus line", k.line, kEditorSignals[12], k.line},
        {"path start point", k.start, kEditorSignals[13], k.start},
        {"pedestrian decision point", k.decision, kEditorSignals[14], k.decision},
        {"pedestrian region", k.region, kEditorSignals[15], region},
        {"pedestrian travel detector", &pedestrianDetector, kEditorSignals[16],
         static_cast<QGraphicsItem*>(&pedestrianDetector)},
        {"vertex of a link", mA->mlGVertex.at(1), kEditorSignals[17], mA->mlGVertex.at(1)},
        {"guide arrow", k.arrow, kEditorSignals[18], k.arrow},
        {"vertex of no link", &freeVertex, nullptr, nullptr},
        {"lane", mA->mlGLane.at(0), nullptr, nullptr},
        {"plain shape", &shape, nullptr, nullptr},
    };
    // Each of the 22 items is checked against all 19 signals, which also shows that no kind is
    // announced as another.
    expectRequestsOfKind(mView.get(), kEditorSignals, cases, [this](QGraphicsItem* item) { view()->editItem(item); });

    // A customer object has its own request only.
    ZoneItem roadWork(NetItemType::GRoadWorkZoneType);
    // The null signal means that none of the 19 may go out for a road work zone.
    expectRequestsOfKind(mView.get(), kEditorSignals, {{"road work zone", &roadWork, nullptr, nullptr}},
                         [this](QGraphicsItem* item) { view()->editItem(item); });
}

TEST_F(ViewSignalTest, APropertyRequestAlsoGoesOutAsTheRequestOfTheItemsKindWhereItHasOne)
{
    EveryKind k(mScene.get(), mA);
    FakeVehicle vehicle;
    // The last three rows are kinds that have an editor request but no property request of their
    // own, so silence is expected from them here. The vehicle is the reverse: it appears in this
    // list but not among the editors.
    const std::vector<KindRequest> cases = {
        {"connector", mC, kPropertySignals[0], mC},
        {"link", mA, kPropertySignals[1], mA},
        {"bus line", k.line, kPropertySignals[2], k.line},
        {"decision point", mDecision, kPropertySignals[3], mDecision},
        {"vehicle", &vehicle, kPropertySignals[4], static_cast<IVehicle*>(&vehicle)},
        {"collector", k.collector, kPropertySignals[5], k.collector},
        {"queue counter", k.counter, kPropertySignals[6], k.counter},
        {"travel-time detector", k.travel, kPropertySignals[7], k.travel},
        {"departure point", k.departurePoint, nullptr, nullptr},
        {"signal lamp", k.lamp, nullptr, nullptr},
        {"bus station", k.station, nullptr, nullptr},
    };
    // The same helper as for the editors, run with the property list and the property request.
    expectRequestsOfKind(mView.get(), kPropertySignals, cases,
                         [this](QGraphicsItem* item) { view()->requestItemProperties(item); });
}

TEST_F(ViewSignalTest, CustomerObjectsGoToTheirOwnRequestOnly)
{
    QSignalSpy customerSpy(mView.get(), &GraphicsView::forCustomerObjectEditor);
    QSignalSpy editSpy(mView.get(), &GraphicsView::forItemEditor);
    ZoneItem roadWork(NetItemType::GRoadWorkZoneType);
    ZoneItem netText(NetItemType::GNetText);
    view()->editItem(&roadWork);
    view()->editItem(&netText);
    // Fatal, because the reads of the first and second recorded call below would go out of range
    // otherwise.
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
    QSignalSpy linkEditorSpy(mView.get(), &GraphicsView::forLinkModify);
    QSignalSpy linkPropertiesSpy(mView.get(), &GraphicsView::forLinkProperties);
    ZoneItem roadWork(NetItemType::GRoadWorkZoneType);
    // The lock is read when a request is made, so setting the flag after the spies are attached is
    // enough.
    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    // A network item and a customer object are both tried, since they leave the view by different
    // signals and both must be held back.
    view()->editItem(mA);
    view()->editItem(&roadWork);
    view()->requestItemProperties(mA);
    EXPECT_EQ(editSpy.count(), 0);
    EXPECT_EQ(linkEditorSpy.count(), 0);
    EXPECT_EQ(customerSpy.count(), 0);
    EXPECT_EQ(itemsOf(propertiesSpy), QList<QGraphicsItem*>{mA});
    EXPECT_EQ(linkPropertiesSpy.count(), 1);

    NetworkSettings::ofOpenNetwork().display.simuRunning = false;
    // The list holds the link once, so the request refused during the run was dropped and not sent
    // later.
    view()->editItem(mA);
    EXPECT_EQ(itemsOf(editSpy), QList<QGraphicsItem*>{mA});
}

TEST_F(ViewSignalTest, PropertyRequestsSendTheItemOfAnyKind)
{
    QSignalSpy propertiesSpy(mView.get(), &GraphicsView::forItemProperties);
    FakeVehicle vehicle;
    ZoneItem roadWork(NetItemType::GRoadWorkZoneType);
    // The customer object is included on purpose: for properties it takes the general signal like
    // the others, whereas for editing it has a separate one.
    const QList<QGraphicsItem*> items = {mC, mDecision, &vehicle, &roadWork, mA->mlGVertex[0]};
    for (QGraphicsItem* item : items)
        view()->requestItemProperties(item);
    // A null item adds nothing, as the comparison with the five expected items shows.
    view()->requestItemProperties(nullptr);
    EXPECT_EQ(itemsOf(propertiesSpy), items);
}

TEST_F(ViewSignalTest, MapToolSetOnEverySetAndOnUnsetOfTheCurrentTool)
{
    // Counts both calls, so the test can check that a tool being replaced is told to stop.
    struct CountingTool : GMapTool
    {
        void activate() override { ++activations; }
        void deactivate() override { ++deactivations; }
        int activations = 0, deactivations = 0;
    } first, second;
    QSignalSpy toolSpy(mView.get(), &GraphicsView::mapToolSet);

    mView->setMapTool(&first);
    mView->setMapTool(&first); // again: deactivated and activated once more
    // By now the first tool has been activated twice, and deactivated once by the repeated set and
    // once by this replacement. The second tool has been activated once.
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
    // Unsetting announces a null tool, so listeners can tell that no tool is active any more.
    EXPECT_EQ(argAs<GMapTool*>(toolSpy.at(3).at(0)), nullptr);
    EXPECT_EQ(mView->viewport()->cursor().shape(), Qt::ArrowCursor);
    // With no tool set, null equals the current tool. This must still count as nothing to unset,
    // so there is no fifth signal.
    mView->unsetMapTool(nullptr);
    EXPECT_EQ(toolSpy.count(), 4);
}

TEST_F(ViewSignalTest, CtrlDShortcutAnnouncesTheKey)
{
    QSignalSpy keySpy(mView.get(), &GraphicsView::forKeyReleased);
    // Calls the slot by name, which works whatever its access level. View and test share a thread,
    // so it has finished by the time the signal is counted. No key event is sent, so the key
    // binding itself is not tested here.
    ASSERT_TRUE(QMetaObject::invokeMethod(mView.get(), "keySlotFunction"));
    ASSERT_EQ(keySpy.count(), 1);
    EXPECT_EQ(keySpy.at(0).at(0).value<Qt::Modifier>(), Qt::CTRL);
    EXPECT_EQ(keySpy.at(0).at(1).value<Qt::Key>(), Qt::Key_D);
}

TEST_F(ViewSignalTest, VertexDragEndGivesTheVertexIndexInItsLink)
{
    QSignalSpy releaseSpy(mView.get(), &GraphicsView::forVertexMouseRelease);
    // The six arguments come out as link number, vertex index, start x, start y, end x and end y.
    // Here that is 1, 1, 50, 0, 55 and −4.
    mView->vertexMouseRelease(mA->mlGVertex.at(1), QPointF(50, 0), QPointF(55, -4));
    ASSERT_EQ(releaseSpy.count(), 1);
    const QList<QVariant> args = releaseSpy.at(0);
    EXPECT_EQ(args.at(0).value<long>(), 1L);
    EXPECT_EQ(args.at(1).toInt(), 1);
    EXPECT_EQ(args.at(2).toDouble(), 50);
    EXPECT_EQ(args.at(3).toDouble(), 0);
    EXPECT_EQ(args.at(4).toDouble(), 55);
    EXPECT_EQ(args.at(5).toDouble(), -4);

    // Neither a vertex without a link nor a null vertex has an index to report, so the count must
    // stay at 1.
    GVertex freeVertex(0, 0, true, nullptr);
    mView->vertexMouseRelease(&freeVertex, QPointF(), QPointF());
    mView->vertexMouseRelease(nullptr, QPointF(), QPointF());
    EXPECT_EQ(releaseSpy.count(), 1);
}

TEST_F(ViewSignalTest, ReleasedLinkHandleAnnouncesItsDragThroughTheView)
{
    QSignalSpy releaseSpy(mView.get(), &GraphicsView::forVertexMouseRelease);
    GVertex* handle = mA->mlGVertex.at(1);
    // The order is that of a real drag: the press fixes the starting point, setPos moves the
    // handle, and the release reports both ends. The start (50, 0) must therefore come from the
    // press, as the handle is already at (55, −4) on release.
    handle->pressAt(QPointF(50, 0));
    handle->setPos(55, -4);
    handle->releaseAt(QPointF(55, -4));
    ASSERT_EQ(releaseSpy.count(), 1);
    const QList<QVariant> args = releaseSpy.at(0);
    EXPECT_EQ(args.at(0).value<long>(), 1L);
    EXPECT_EQ(args.at(1).toInt(), 1);
    EXPECT_EQ(QPointF(args.at(2).toDouble(), args.at(3).toDouble()), QPointF(50, 0));
    EXPECT_EQ(QPointF(args.at(4).toDouble(), args.at(5).toDouble()), QPointF(55, -4));

    GVertex freeHandle(10, 10, true, nullptr); // not a link's: nothing announced
    freeHandle.pressAt(QPointF(10, 10));
    freeHandle.releaseAt(QPointF(12, 10));
    EXPECT_EQ(releaseSpy.count(), 1);
}
