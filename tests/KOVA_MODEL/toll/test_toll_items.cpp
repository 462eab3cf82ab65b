// The toll lane and toll point items on the toll plaza roads: made for the station's toll lanes
// when a network loads, dragged by their handles within their limits, their points kept inside,
// deletions of points and removals of toll lanes and of the road under them, answered through the
// dialog service; the arrow head both decision point kinds are drawn with.
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QSqlQuery>

#include "CopyTools.h"
#include "DecisionPointArrow.h"
#include "GLane.h"
#include "GLink.h"
#include "GTollDecisionPoint.h"
#include "GTollLane.h"
#include "GTollPoint.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaDialogService.h"
#include "LaneStrip.h"
#include "NetworkChanges.h"
#include "TollDbFixture.h"
#include "TollPlazaFixture.h"
#include "TollRouteTools.h"
#include "TollStationModelNet.h"
#include "TollStationModelSimu.h"

namespace toll_items_test {
using namespace tolltest;

// The selection lines of the decision points' debug output, while a test collects them.
QStringList* gSelectionLines = nullptr;
void keepSelectionLine(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtDebugMsg && gSelectionLines && text.contains(QLatin1String("elected value=")))
        gSelectionLines->append(text);
}

class TollItemsTest : public TollPlazaFixture
{
protected:
    void SetUp() override
    {
        TollPlazaFixture::SetUp();
        mPrevious = KovaDialogService::setInstance(&mBoxes);
    }
    void TearDown() override
    {
        KovaDialogService::setInstance(mPrevious);
        TollPlazaFixture::TearDown();
    }

    // Saves the station and reads it back, which makes the items.
    void saveAndLoad()
    {
        TollStationModelNet model;
        ASSERT_TRUE(gDB.transaction());
        ASSERT_TRUE(model.writeTo(gDB));
        ASSERT_TRUE(gDB.commit());
        ASSERT_TRUE(model.loadFrom(gDB));
    }
    template <typename T> static QList<T*> items()
    {
        QList<T*> out;
        for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem))
            if (item->type() == T::Type)
                out.append(static_cast<T*>(item));
        return out;
    }
    GTollLane* onlyLane()
    {
        const QList<GTollLane*> lanes = items<GTollLane>();
        return lanes.size() == 1 ? lanes.first() : nullptr;
    }
    QList<QPointF> centre(int index) { return GLink::iToGLink(plaza())->mlGLane.at(index)->centerBreakPoints(); }

    RecordingDialogs mBoxes;
    KovaDialogService* mPrevious = nullptr;
};

TEST_F(TollItemsTest, LoadedTollLanesGetItemsWithTheirPointsAndLabels)
{
    addTollLane(0, TollType::Manual);
    const auto both = addTollLane(3, TollType::Electronic);
    auto extra = QSharedPointer<TollPoint>::create(*both->tollPoints.first());
    extra->identity = 0;
    extra->ID = 2;
    extra->location = kPointStart + 10;
    extra->tollType = TollType::Both;
    both->tollPoints.append(extra);
    saveAndLoad();

    const QList<GTollLane*> lanes = items<GTollLane>();
    ASSERT_EQ(lanes.size(), 2);
    EXPECT_EQ(items<GTollPoint>().size(), 3);
    QStringList labels;
    for (GTollLane* lane : lanes) {
        EXPECT_FALSE(lane->outline().isEmpty());
        EXPECT_EQ(lane->road(), dynamic_cast<ISection*>(plaza()));
        EXPECT_NEAR(
            gGeometryTools.distToFirstPoint(lane->startHandle()->scenePos(), centre(lane->record()->laneNumber)),
            kLaneStart, 1e-6);
        labels.append(lane->labelText());
        for (GTollPoint* point : lane->pointItems()) {
            EXPECT_FALSE(point->outline().isEmpty());
            EXPECT_EQ(point->road(), lane->road());
        }
    }
    labels.sort();
    // A section given to a point is its own; without one it answers its lane's again.
    GTollPoint* point = lanes.first()->pointItems().first();
    ISection* entry = approach();
    point->setRoad(entry);
    EXPECT_EQ(point->road(), entry);
    point->setRoad(nullptr);
    EXPECT_EQ(point->road(), lanes.first()->road());
    EXPECT_EQ(labels, QStringList({QStringLiteral("ETC&MTC"), QStringLiteral("MTC")}));

    // The 3D export's outline is centred on the origin; unknown questions get no answer.
    const QPolygonF outline = lanes.first()->extension(1025).value<QPolygonF>();
    ASSERT_FALSE(outline.isEmpty());
    QPointF mean;
    for (const QPointF& p : outline)
        mean += p;
    EXPECT_NEAR(mean.x() / outline.size(), 0, 1e-6);
    // The icon the 3D view lays on the lane: 10 pixels a scene unit over the centred outline
    // with a margin, even sides, the strip's green where the outline is and clear outside.
    const QImage icon = lanes.first()->extension(1026).value<QImage>();
    ASSERT_FALSE(icon.isNull());
    const QRectF box = outline.boundingRect();
    EXPECT_EQ(icon.format(), QImage::Format_RGBA8888);
    EXPECT_EQ(icon.width() % 20, 0) << icon.width();
    EXPECT_EQ(icon.height() % 20, 0) << icon.height();
    const auto side = [](double half) {
        const int n = int(2 * half + 3);
        return 10 * (n % 2 ? n + 1 : n);
    };
    EXPECT_EQ(icon.width(), side(std::max(-box.left(), box.right())));
    EXPECT_EQ(icon.height(), side(std::max(-box.top(), box.bottom())));
    int green = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            green += icon.pixelColor(x, y) == QColor(31, 137, 89);
    EXPECT_GT(green, 10 * 10 * box.width() * box.height() / 2) << "the strip, painted at 10 pixels a unit";
    EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
    EXPECT_FALSE(lanes.first()->extension(4711).isValid());
}

// A toll lane's repaint area is its outline's, padded, united with the limit label measured at the
// item's origin, so it reaches the origin however far along the link the toll lane lies.
TEST_F(TollItemsTest, TheRepaintAreaOfATollLaneReachesTheLabelAtItsOrigin)
{
    addTollLane(0, TollType::Manual);
    saveAndLoad();
    const QList<GTollLane*> lanes = items<GTollLane>();
    ASSERT_EQ(lanes.size(), 1);
    GTollLane* lane = lanes.first();
    const double m = 1 / lanestrip::sceneScale();
    const QRectF outline = lane->shape().boundingRect();
    const QRectF label = lane->limitLabelRect();
    ASSERT_FALSE(outline.intersects(label)) << "the toll lane lies away from the origin";
    const QRectF expected =
        outline.adjusted(-5 * m, -5 * m, 10 * m, 10 * m).united(label).adjusted(-5 * m, -5 * m, 5 * m, 5 * m);
    EXPECT_EQ(lane->boundingRect(), expected);
    EXPECT_TRUE(lane->boundingRect().contains(label));
    EXPECT_FALSE(label.isEmpty());
}

TEST_F(TollItemsTest, AStoredLaneIdThatIsGoneIsFoundByNumber)
{
    const auto lane = addTollLane(1, TollType::Manual);
    lane->laneID = 987654;
    GTollLane item(lane);
    ASSERT_NE(item.lane(), nullptr);
    EXPECT_EQ(item.lane()->number(), 1);
}

TEST_F(TollItemsTest, HandleDragsKeepTheirLimits)
{
    const auto record = addTollLane(0, TollType::Manual);
    auto second = QSharedPointer<TollPoint>::create(*record->tollPoints.first());
    second->identity = 0;
    second->ID = 2;
    second->location = kPointStart + 8;
    record->tollPoints.append(second);
    saveAndLoad();
    GTollLane* lane = onlyLane();
    ASSERT_TRUE(lane);
    const QList<QPointF> line = centre(0);
    const double length = gGeometryTools.lengthOfLine(line);
    auto dragStart = [&](double along) {
        lane->startHandle()->setPos(lane->mapFromScene(gGeometryTools.pointOnLine(line, along)));
    };
    auto dragEnd = [&](double along) {
        lane->endHandle()->setPos(lane->mapFromScene(gGeometryTools.pointOnLine(line, along)));
    };

    struct Case
    {
        const char* what;
        bool start;
        double along;
        double location; // expected afterwards
        double length;
    } cases[] = {
        {"the start to 250 m", true, 250, 250, 80},
        {"the start 2 m from the lane's start snaps back", true, 2, 250, 80},
        {"the end 2 m before the road's end snaps back", false, length - 2, 250, 80},
        {"two 6 m points do not fit in 10 m: snaps back", false, 260, 250, 80},
        {"the end to 300 m", false, 300, 250, 50},
    };
    for (const Case& c : cases) {
        c.start ? dragStart(c.along) : dragEnd(c.along);
        EXPECT_NEAR(lane->record()->location, c.location, 1e-6) << c.what;
        EXPECT_NEAR(lane->record()->length, c.length, 1e-6) << c.what;
        EXPECT_NEAR(gGeometryTools.distToFirstPoint(lane->startHandle()->scenePos(), line), lane->record()->location,
                    1e-6)
            << c.what << ": the handle shows the record";
    }
    // The points were pulled inside the shortened stretch, their order kept.
    for (const auto& point : lane->record()->tollPoints) {
        EXPECT_GT(point->location, lane->record()->location);
        EXPECT_LT(point->location + point->length, lane->record()->location + lane->record()->length);
    }
}

TEST_F(TollItemsTest, AMovedLinkTakesItsTollLanesAlongUnchanged)
{
    const auto record = addTollLane(0, TollType::Manual);
    saveAndLoad();
    GTollLane* lane = onlyLane();
    ASSERT_TRUE(lane);
    const double location = record->location;
    const double length = record->length;

    // Moved as the view's drag finishes a move and an undo does.
    GraphicsView view(nullptr);
    GraphicsView* previous = gpView;
    gpView = &view;
    CopyTools tools;
    tools.moveGLink(GLink::iToGLink(plaza()), QPointF(30, 40), true);
    gpView = previous;

    EXPECT_NEAR(record->location, location, 1e-6) << "the toll lane keeps its place on the lane";
    EXPECT_NEAR(record->length, length, 1e-6);
    EXPECT_NEAR(gGeometryTools.distToFirstPoint(lane->startHandle()->scenePos(), centre(0)),
                location / lanestrip::sceneScale(), 1e-6)
        << "its handles follow the moved lane";
}

TEST_F(TollItemsTest, TollPointsStayInsideTheirLaneWhenDragged)
{
    addTollLane(0, TollType::Manual);
    saveAndLoad();
    GTollLane* lane = onlyLane();
    ASSERT_TRUE(lane);
    GTollPoint* point = lane->pointItems().first();
    point->moveStartTo(kLaneStart + kLaneLength + 50);
    EXPECT_NEAR(point->record()->location, kLaneStart + kLaneLength - kPointLength - 0.01, 1e-9);
    point->moveStartTo(kLaneStart - 50);
    EXPECT_NEAR(point->record()->location, kLaneStart + 0.01, 1e-9);

    EXPECT_FALSE(point->setEnabled(false));
    EXPECT_TRUE(point->record()->enabled);
    EXPECT_TRUE(point->setTollType(TollType::Both));
    EXPECT_EQ(point->tollType(), TollType::Both);
}

// A toll point dragged onto the other point of its toll lane is pushed beside it, and the record
// keeps the pushed place when the button is let go; a drop clear of it keeps the pointer's place.
TEST_F(TollItemsTest, ATollPointDraggedOntoAnotherIsPushedBesideIt)
{
    const auto record = addTollLane(0, TollType::Manual);
    auto second = QSharedPointer<TollPoint>::create(*record->tollPoints.first());
    second->identity = 0;
    second->ID = 2;
    second->location = kPointStart + 8; // 318 m to 324 m, 2 m after the first
    record->tollPoints.append(second);
    saveAndLoad();
    GTollLane* lane = onlyLane();
    ASSERT_TRUE(lane);
    ASSERT_EQ(lane->pointItems().size(), 2);
    const double s = lanestrip::sceneScale();
    const QList<QPointF> line = centre(0);
    auto drag = [&](GTollPoint* point, double by) { // metres along the lane, grabbed at its middle
        const double grab = (point->record()->location + point->record()->length / 2) / s;
        const QPointF from = gGeometryTools.pointOnLine(line, grab);
        const QPointF to = gGeometryTools.pointOnLine(line, grab + by / s);
        auto send = [&](QEvent::Type type, const QPointF& at) {
            QGraphicsSceneMouseEvent event(type);
            event.setButton(Qt::LeftButton);
            event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
            event.setButtonDownScenePos(Qt::LeftButton, from);
            event.setButtonDownPos(Qt::LeftButton, point->mapFromScene(from));
            event.setLastScenePos(from);
            event.setScenePos(at);
            event.setPos(point->mapFromScene(at));
            gpScene->scene()->sendEvent(point, &event);
        };
        send(QEvent::GraphicsSceneMousePress, from);
        send(QEvent::GraphicsSceneMouseMove, to);
        send(QEvent::GraphicsSceneMouseRelease, to);
    };

    enum class Expect { AtPointer, BeforeOther, AfterOther };
    struct Case
    {
        const char* what;
        int dragged; // index of the dragged point among the lane's items
        double by;   // m along the lane
        Expect expect;
    };
    const Case cases[] = {
        {"dropped clear of the other", 0, -5, Expect::AtPointer},
        {"dragged onto the next one from before it", 0, 3, Expect::BeforeOther},
        {"dragged onto the previous one from after it", 1, -3, Expect::AfterOther},
    };
    for (const Case& c : cases) {
        GTollPoint* first = lane->pointItems().at(0);
        GTollPoint* next = lane->pointItems().at(1);
        first->moveStartTo(kPointStart / s);
        next->moveStartTo((kPointStart + 8) / s);
        GTollPoint* dragged = c.dragged == 0 ? first : next;
        GTollPoint* other = c.dragged == 0 ? next : first;
        const double otherBefore = other->record()->location;
        const double before = dragged->record()->location;
        NetworkChanges::ofOpenNetwork().markUnchanged();
        drag(dragged, c.by);
        EXPECT_TRUE(NetworkChanges::ofOpenNetwork().changed()) << c.what << ": the moved point asks for a save";
        const TollPoint& moved = *dragged->record();
        switch (c.expect) {
        case Expect::AtPointer:
            EXPECT_NEAR(moved.location, before + c.by, 1e-3) << c.what;
            break;
        case Expect::BeforeOther:
            EXPECT_LE(moved.location + moved.length, other->record()->location) << c.what;
            EXPECT_GT(moved.location, kLaneStart) << c.what;
            break;
        case Expect::AfterOther:
            EXPECT_GE(moved.location, other->record()->location + other->record()->length) << c.what;
            EXPECT_LT(moved.location + moved.length, kLaneStart + kLaneLength) << c.what;
            break;
        }
        EXPECT_DOUBLE_EQ(other->record()->location, otherBefore) << c.what << ": the other stays";
        EXPECT_EQ(dragged->pos(), QPointF()) << c.what;
        QPointF foot;
        int segment = -1;
        gGeometryTools.getNearestProofFromPointToPoints(dragged->mapToScene(dragged->shape().boundingRect().center()),
                                                        line, foot, segment, 0);
        EXPECT_NEAR(gGeometryTools.distToFirstPoint(foot, line) * s, moved.location + moved.length / 2, 0.05)
            << c.what << ": drawn where the record puts it";
        EXPECT_FALSE(dragged->shape().intersects(other->shape())) << c.what;
        ASSERT_EQ(lane->record()->tollPoints.size(), 2);
        EXPECT_LT(lane->record()->tollPoints.at(0)->location, lane->record()->tollPoints.at(1)->location)
            << c.what << ": the records in lane order";
        EXPECT_EQ(first->record()->ID, 1) << c.what;
        EXPECT_EQ(next->record()->ID, 2) << c.what;
    }
}

TEST_F(TollItemsTest, TheLastEnabledPointCannotBeDeletedAndTheRestAreRenumbered)
{
    const auto record = addTollLane(0, TollType::Manual);
    for (int i = 1; i <= 2; ++i) {
        auto p = QSharedPointer<TollPoint>::create(*record->tollPoints.first());
        p->identity = 0;
        p->ID = i + 1;
        p->location = kPointStart + 8 * i;
        record->tollPoints.append(p);
    }
    saveAndLoad();
    GTollLane* lane = onlyLane();
    ASSERT_TRUE(lane);
    ASSERT_EQ(lane->pointItems().size(), 3);
    TollStationModelNet model;
    EXPECT_TRUE(model.removeItemFromScene(lane->pointItems().first()));
    ASSERT_EQ(lane->record()->tollPoints.size(), 2);
    EXPECT_EQ(lane->record()->tollPoints.at(0)->ID, 1);
    EXPECT_EQ(lane->record()->tollPoints.at(1)->ID, 2);

    lane->record()->tollPoints.at(1)->enabled = false;
    GTollPoint* last = lane->pointItems().first();
    EXPECT_FALSE(model.removeItemFromScene(last)) << "no other enabled point would remain";
    ASSERT_EQ(mBoxes.requests.size(), 1);
    EXPECT_EQ(mBoxes.requests.first().text, QStringLiteral("至少需要存在一个启用的收费区域!"));
    EXPECT_EQ(lane->record()->tollPoints.size(), 2);
    EXPECT_TRUE(gpScene->mlCustomerItem.contains(last));
}

// Selected toll lanes show their handles and a selected decision point its routes: neither
// stays so into a run.
TEST_F(TollItemsTest, ARunStartsWithNoTollLaneOrDecisionPointSelected)
{
    addTollLane(0, TollType::Manual);
    addTollLane(2, TollType::Electronic);
    auto point = std::make_shared<TollDecisionPoint>();
    point->id = 5;
    point->linkID = approach()->id();
    TollDecisionPoints::registerPoint(point);
    saveAndLoad();
    const QList<GTollLane*> lanes = items<GTollLane>();
    const QList<GTollDecisionPoint*> points = items<GTollDecisionPoint>();
    ASSERT_EQ(lanes.size(), 2);
    ASSERT_EQ(points.size(), 1);
    for (GTollLane* lane : lanes)
        lane->setSelected(true);
    points.first()->setSelected(true);
    ASSERT_TRUE(lanes.first()->isSelected() && points.first()->isSelected());

    TollStationModelSimu simu;
    bool keepOn = true;
    simu.beforeStart(keepOn);
    EXPECT_TRUE(keepOn);
    for (GTollLane* lane : lanes)
        EXPECT_FALSE(lane->isSelected());
    EXPECT_FALSE(points.first()->isSelected());
    simu.afterStop();
}

TEST_F(TollItemsTest, RemovingTheLinkTakesItsTollObjectsAlong)
{
    const auto manual = addTollLane(0, TollType::Manual);
    auto point = std::make_shared<TollDecisionPoint>();
    point->id = 3;
    point->linkID = plaza()->id();
    TollDecisionPoints::registerPoint(point);
    auto upstream = std::make_shared<TollDecisionPoint>();
    upstream->id = 4;
    upstream->linkID = approach()->id();
    auto routing = std::make_shared<TollRouting>();
    routing->id = 41;
    routing->tollLaneID = manual->ID;
    routing->links = {std::make_shared<TollRoutingLink>(TollRoutingLink{41, plaza()->id(), 1, 1})};
    upstream->routings = {routing};
    TollDecisionPoints::registerPoint(upstream);
    saveAndLoad();
    ASSERT_TRUE(onlyLane());

    TollStationModelNet model;
    // While the network still holds the link nothing happens.
    EXPECT_FALSE(model.removeItemFromScene(GLink::iToGLink(plaza())));
    EXPECT_EQ(TollStations::allTollLanes().size(), 1);

    GLink* link = GLink::iToGLink(plaza());
    gpScene->removeGLink(link, nullptr, true, false); // the scene lets the link go (kept for undo)
    EXPECT_FALSE(model.removeItemFromScene(link)) << "the host goes on removing the link";
    EXPECT_TRUE(TollStations::allTollLanes().isEmpty());
    EXPECT_TRUE(items<GTollLane>().isEmpty());
    EXPECT_FALSE(tollDecisionStore().points.contains(3));
    ASSERT_TRUE(tollDecisionStore().points.contains(4));
    EXPECT_TRUE(tollDecisionStore().points.value(4)->routings.isEmpty());
}

TEST_F(TollItemsTest, DecisionPointsShowTheirRoutesWhileSelectedAndMoveAlongTheirLink)
{
    const auto manual = addTollLane(0, TollType::Manual);
    auto point = std::make_shared<TollDecisionPoint>();
    point->id = 8;
    point->linkID = approach()->id();
    point->location = 50;
    auto routeTo = [&](qint64 id, qint64 lane) {
        auto routing = std::make_shared<TollRouting>();
        routing->id = id;
        routing->tollDeciPointID = 8;
        routing->tollLaneID = lane;
        routing->links = {std::make_shared<TollRoutingLink>(TollRoutingLink{routing->id, approach()->id(), 1, 1}),
                          std::make_shared<TollRoutingLink>(TollRoutingLink{routing->id, plaza()->id(), 1, 2})};
        return routing;
    };
    point->routings = {routeTo(81, manual->ID)};
    TollDecisionPoints::registerPoint(point);
    saveAndLoad();
    const QList<GTollDecisionPoint*> points = items<GTollDecisionPoint>();
    ASSERT_EQ(points.size(), 1);
    GTollDecisionPoint* item = points.first();
    item->record()->routings.append(routeTo(82, 987654)); // a toll lane that does not exist
    const QList<QPointF> centre = GLink::iToGLink(approach())->centerBreakPoints();
    EXPECT_NEAR(QLineF(item->pos(), gGeometryTools.pointOnLine(centre, 50)).length(), 0, 1e-6);
    EXPECT_FALSE(item->polygon().isEmpty());

    QStringList selectionLines;
    const QtMessageHandler previous = qInstallMessageHandler(keepSelectionLine);
    gSelectionLines = &selectionLines;
    item->setSelected(true);
    ASSERT_EQ(item->routeItems().size(), 2);
    int shown = 0;
    for (GTollRouter* router : item->routeItems()) {
        if (router->scene())
            ++shown;
        EXPECT_EQ(router->getLinks().size(), 2);
    }
    EXPECT_EQ(shown, 1) << "a route to a toll lane that is gone stays hidden";
    GTollRouter* band = item->routeItems().at(0)->routing()->tollLaneID == manual->ID ? item->routeItems().at(0)
                                                                                      : item->routeItems().at(1);
    EXPECT_FALSE(band->pieces().isEmpty());
    // The route runs from the approach to the plaza, whose band lies inside the item's bounds.
    EXPECT_EQ(band->nextRoad(approach()), plaza());
    EXPECT_EQ(band->nextRoad(plaza()), nullptr);
    EXPECT_TRUE(band->contain(plaza()));
    EXPECT_TRUE(band->boundingRect().contains(band->shape().boundingRect()));
    // A band dragged away and dropped is laid again along its route.
    const QVector<QPolygonF> laid = band->pieces();
    band->setPos(30, 0);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    band->scene()->sendEvent(band, &release);
    EXPECT_EQ(band->pos(), QPointF(0, 0));
    EXPECT_EQ(band->pieces(), laid);
    // From the point to the approach's end, then the plaza up to the toll lane.
    EXPECT_NEAR(band->calcuLength(), samplenets::kTollApproachLength - 50 + kLaneStart, 1e-6);
    item->setSelected(false);
    qInstallMessageHandler(previous);
    gSelectionLines = nullptr;
    EXPECT_EQ(selectionLines, (QStringList{QStringLiteral("Selected value=1"), QStringLiteral("unSelected value=0")}));
    for (GTollRouter* router : item->routeItems())
        EXPECT_EQ(router->scene(), nullptr);

    // Dropped further along its own link it moves there; dropped on another link it stays.
    item->dropAt(gGeometryTools.pointOnLine(centre, 120));
    EXPECT_NEAR(item->record()->location, 120, 1e-6);
    item->dropAt(gGeometryTools.pointOnLine(GLink::iToGLink(plaza())->centerBreakPoints(), 100));
    EXPECT_NEAR(item->record()->location, 120, 1e-6);

    // Removed with an undo entry; its rows go at the next save.
    TollStationModelNet model;
    const int undoBefore = gpScene->mlOneOper.size();
    EXPECT_TRUE(model.removeItemFromScene(item));
    EXPECT_EQ(gpScene->mlOneOper.size(), undoBefore + 1);
    EXPECT_FALSE(tollDecisionStore().points.contains(8));
    EXPECT_EQ(tollDecisionRecords().pendingDeletion().size(), 1);
}

TEST_F(TollItemsTest, RouteToolBuildsTheRouteOnceAndPicksWhatTheRightButtonHits)
{
    const auto manual = addTollLane(0, TollType::Manual);
    auto point = std::make_shared<TollDecisionPoint>();
    point->id = 9;
    point->linkID = approach()->id();
    point->location = 40;
    TollDecisionPoints::registerPoint(point);
    saveAndLoad();
    GTollDecisionPoint* item = items<GTollDecisionPoint>().value(0);
    GTollLane* lane = onlyLane();
    ASSERT_TRUE(item && lane);

    // Nothing selected: the pick finds the toll lane but no decision point.
    const QPointF onTollLane = gGeometryTools.pointOnLine(centre(0), kLaneStart + 10);
    GTollLane* picked = nullptr;
    GTollDecisionPoint* selected = nullptr;
    EXPECT_FALSE(GMapToolEditTollRouter::pick(onTollLane, picked, selected));
    item->setSelected(true);
    ASSERT_TRUE(GMapToolEditTollRouter::pick(onTollLane, picked, selected));
    EXPECT_EQ(picked, lane);
    EXPECT_EQ(selected, item);

    // No static route here: the shortest route, approach - connector - plaza.
    ASSERT_TRUE(GMapToolEditTollRouter::buildTollRoutes(item, *manual));
    ASSERT_EQ(item->record()->routings.size(), 1);
    const auto routing = item->record()->routings.first();
    EXPECT_EQ(routing->tollLaneID, manual->ID);
    ASSERT_EQ(routing->links.size(), 2);
    EXPECT_EQ(routing->links.at(0)->linkID, approach()->id());
    EXPECT_EQ(routing->links.at(1)->linkID, plaza()->id());
    EXPECT_EQ(routing->laneConnectors.size(), 1);
    EXPECT_EQ(item->routeItems().size(), 1);

    // A second route to the same toll lane is refused with a box.
    EXPECT_FALSE(GMapToolEditTollRouter::buildTollRoutes(item, *manual));
    ASSERT_EQ(mBoxes.requests.size(), 1);
    EXPECT_EQ(mBoxes.requests.first().text, QStringLiteral("路径已存在!"));
    EXPECT_EQ(item->record()->routings.size(), 1);
}

// The strips a toll route draws along one lane and across lanes, on straight lanes 3.5 wide with a
// vertex at x = 20 (scene units): the lane piece runs on the left border from 0.1 after its start
// to 0.2 before its end; the strip across lanes from A's centre at the start to B's centre 0.1
// before the end, between A's left and B's right border.
TEST(LaneStripTest, LanePiecesAndStripsAcrossLanesOnWorkedCases)
{
    const auto line = [](double y) { return QList<QPointF>{QPointF(0, y), QPointF(20, y), QPointF(100, y)}; };
    const QList<QPointF> leftA = line(0), centreA = line(1.75), rightA = line(3.5);
    const QList<QPointF> centreB = line(5.25), rightB = line(7);
    struct Case
    {
        const char* what;
        QPolygonF piece;
        QPolygonF expected;
    };
    const Case cases[] = {
        {"lane piece over the vertex", lanestrip::lanePiece(leftA, rightA, 10, 20),
         QPolygonF({{10.1, 0}, {20, 0}, {29.8, 0}, {29.8, 3.5}, {20, 3.5}, {10.1, 3.5}})},
        {"lane piece before the vertex", lanestrip::lanePiece(leftA, rightA, 2, 10),
         QPolygonF({{2.1, 0}, {11.8, 0}, {11.8, 3.5}, {2.1, 3.5}})},
        {"lane piece that leaves nothing", lanestrip::lanePiece(leftA, rightA, 10, 0.3), QPolygonF()},
        {"lane piece of a border of one point", lanestrip::lanePiece({QPointF(0, 0)}, rightA, 10, 20), QPolygonF()},
        {"strip across two lanes", lanestrip::twoLanePiece(centreA, leftA, centreB, rightB, 10, 20),
         QPolygonF({{10, 0}, {20, 0}, {29.9, 0}, {29.9, 7}, {20, 7}, {10, 7}})},
        {"strip across one lane", lanestrip::twoLanePiece(centreA, leftA, centreA, rightA, 30, 10),
         QPolygonF({{30, 0}, {39.9, 0}, {39.9, 3.5}, {30, 3.5}})},
        {"strip of no length", lanestrip::twoLanePiece(centreA, leftA, centreB, rightB, 10, 0), QPolygonF()},
        {"strip of no link", lanestrip::twoLanePiece(nullptr, 0, 1, 10, 20), QPolygonF()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.piece.size(), c.expected.size());
        for (int i = 0; i < c.piece.size(); ++i) {
            EXPECT_NEAR(c.piece.at(i).x(), c.expected.at(i).x(), 1e-9) << i;
            EXPECT_NEAR(c.piece.at(i).y(), c.expected.at(i).y(), 1e-9) << i;
        }
    }
}

// The head of a toll or parking decision point on worked cases, in metres.
TEST(DecisionPointArrowTest, TheApexLeadsHalfASideAlongTheSegmentUnderThePoint)
{
    struct Case
    {
        const char* what;
        QList<QPointF> centre;
        QPointF at;
        double metres;
        QPolygonF head; // apex, then the two base corners
    };
    const double h = 2 * std::sqrt(3.0); // a side of 4 m: the base lies 2 sqrt(3) m behind the apex
    const Case cases[] = {
        {"eastwards", {{0, 0}, {100, 0}}, {50, 0}, 4, QPolygonF({{2, 0}, {2 - h, 2}, {2 - h, -2}})},
        {"12 m while a tool is active",
         {{0, 0}, {100, 0}},
         {50, 0},
         12,
         QPolygonF({{6, 0}, {6 - 3 * h, 6}, {6 - 3 * h, -6}})},
        {"westwards", {{100, 0}, {0, 0}}, {50, 0}, 4, QPolygonF({{-2, 0}, {h - 2, -2}, {h - 2, 2}})},
        {"a vertical segment, downwards in the scene",
         {{0, 0}, {0, 100}},
         {0, 50},
         4,
         QPolygonF({{0, 2}, {-2, 2 - h}, {2, 2 - h}})},
        {"on the second segment",
         {{0, 0}, {100, 0}, {100, 100}},
         {100, 50},
         4,
         QPolygonF({{0, 2}, {-2, 2 - h}, {2, 2 - h}})},
    };
    const double m = 1 / lanestrip::sceneScale(); // scene units a metre
    for (const Case& c : cases) {
        QList<QPointF> centre;
        for (const QPointF& p : c.centre)
            centre.append(p * m);
        const QPolygonF head = decisionarrow::head(centre, c.at * m, c.metres);
        ASSERT_EQ(head.size(), 3) << c.what;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(head.at(i).x(), c.head.at(i).x() * m, 1e-9 * m) << c.what << " corner " << i;
            EXPECT_NEAR(head.at(i).y(), c.head.at(i).y() * m, 1e-9 * m) << c.what << " corner " << i;
        }
    }
    EXPECT_TRUE(decisionarrow::head({{0, 0}}, {0, 0}, 4).isEmpty()) << "a line without a segment";
    EXPECT_EQ(decisionarrow::bounds(false), QRectF(-5 * m, -5 * m, 10 * m, 10 * m));
    EXPECT_EQ(decisionarrow::bounds(true), QRectF(-12 * m, -12 * m, 24 * m, 24 * m));
}

} // namespace toll_items_test
