// Detector items loaded from a network file through the loading workers; attachments lifted
// with their link's height; the view's bulk-edit flag; the scene's checks of new ids, which
// answer from an index that follows the kind lists.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <memory>

#include "Connector.h"
#include "CreateGItemThread.h"
#include "DBTools.h"
#include "DetectorStore.h"
#include "GReduceSpeedArea.h"
#include "GSignalLamp.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GVertex.h"
#include "GraphicsView.h"
#include "IRoadNetLoader.h"
#include "IdAllocator.h"
#include "LaneConnector.h"
#include "NetBuilder.h"
#include "NetFileFixture.h"
#include "NetItemType.h"
#include "NetworkStores.h"
#include "Node.h"
#include "RoadStore.h"
#include "SignalLamp.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"

namespace net_loose_ends_test {

// Detector records on a road (link or connector id), lane numbers from 1 (to-lane -1: on a link).
VehicleDrivInfoCollector collectorAt(long id, long road, int lane, int toLane, double distance)
{
    VehicleDrivInfoCollector r;
    r.collecterID = id;
    r.roadID = road;
    r.laneNumber = lane;
    r.toLaneNumber = toLane;
    r.distance = distance;
    return r;
}

VehicleQueueCounter* counterAt(long id, long road, int lane, double distance)
{
    auto* r = new VehicleQueueCounter();
    r->queueCounterID = id;
    r->roadID = road;
    r->laneNumber = lane;
    r->toLaneNumber = -1;
    r->distance = distance;
    return r;
}

// A travel-time detector across two links, 20 px after the start and 30 px into the end link.
VehicleTravelDetector* travelBetween(long id, long startLink, long endLink)
{
    auto* r = new VehicleTravelDetector();
    r->detectorId = id;
    r->startRoadId = startLink;
    r->startDist = 20;
    r->teminalRoadId = endLink;
    r->teminalDist = 30;
    r->start_laneNumber = r->start_toLaneNumber = -1;
    r->teminal_laneNumber = r->teminal_toLaneNumber = -1;
    return r;
}

// The main window's loader for the three detector kinds: the record through the given
// connection, the item listed in the scene (a travel-time detector as its pair), never added
// to the toolkit scene itself (the worker passes false).
class DetectorFileLoader : public IRoadNetLoader
{
public:
    GVehicleDrivInfoCollector* createGVehicleDrivInfoCollecter(QSqlDatabase& db, long netId, long id, bool) override
    {
        const VehicleDrivInfoCollector read = NetworkStores(db, netId).detectorStore().collector(id).recorded();
        if (read.collecterID != id)
            return nullptr;
        auto* item = new GVehicleDrivInfoCollector(new VehicleDrivInfoCollector(read));
        gpScene->mlGVehicleDrivInfoCollector.append(item);
        item->adjust();
        return item;
    }
    GVehicleQueueCounter* createGVehicleQueueCounter(QSqlDatabase& db, long netId, long id, bool) override
    {
        VehicleQueueCounter* read = NetworkStores(db, netId).detectorStore().queueCounter(id).recorded();
        if (read->queueCounterID != id) {
            delete read;
            return nullptr;
        }
        auto* item = new GVehicleQueueCounter(read);
        gpScene->mlGVehicleQueueCounter.append(item);
        item->adjust();
        return item;
    }
    GVehicleTravelDetector* createGVehicleTravelDetector(QSqlDatabase& db, long netId, long id, bool) override
    {
        for (GVehicleTravelDetector* held : gpScene->findGVehicleTravelDetectorById(id))
            if (held->isStartDetector())
                return held;
        VehicleTravelDetector* read = NetworkStores(db, netId).detectorStore().travelDetector(id).recorded();
        if (!read)
            return nullptr;
        auto* start = new GVehicleTravelDetector(read, true);
        auto* end = new GVehicleTravelDetector(read, false);
        GVehicleTravelDetector::pair(start, end);
        gpScene->mlGVehicleTravelDetector.append(start);
        gpScene->mlGVehicleTravelDetector.append(end);
        start->adjust();
        end->adjust();
        return start;
    }
};

class LooseEndsFileTest : public nettest::NetFileFixture
{
protected:
    void SetUp() override
    {
        NetFileFixture::SetUp();
        // Built as a user builds them, so that the records can be saved into the file: the
        // detectors' roads must be there too, or their rows are not listed.
        QString error;
        Link* first =
            gNetBuilder.createLink(IdAllocator::current(), QString(), {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5}, error);
        Link* second =
            gNetBuilder.createLink(IdAllocator::current(), QString(), {{120, 0, 0}, {220, 0, 0}}, {3.5, 3.5}, error);
        ASSERT_TRUE(first && second) << error.toStdString();
        mLinks.push_back(first);
        mLinks.push_back(second);
        mLink = gNetBuilder.wrapLink(first, true);
        mNext = gNetBuilder.wrapLink(second, true);
        Connector* joint = gNetBuilder.createConnector(IdAllocator::current(), QString(), first->linkID, second->linkID,
                                                       {1, 2}, {1, 2}, error);
        ASSERT_NE(joint, nullptr) << error.toStdString();
        mConnectors.push_back(joint);
        mConnector = gNetBuilder.wrapConnector(joint, true);
        QList<Link*> links{first, second};
        QList<Connector*> connectors{joint};
        ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLinks(links, true).recorded());
        ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertConnectors(connectors, true).recorded());
    }

    // Creates the ids of one kind as the loader does: one worker, started, triggered, waited for.
    QList<QGraphicsItem*> load(int type, const QList<long>& ids, bool addToScene)
    {
        CreateGItemThread worker;
        worker.init(&mLoader, &gDB, 0, type, ids, addToScene);
        worker.mpThread->start();
        worker.runs();
        EXPECT_TRUE(worker.mpThread->wait(5000));
        return worker.mlItem;
    }

    DetectorFileLoader mLoader;
    GLink* mLink = nullptr;
    GLink* mNext = nullptr;
    GConnector* mConnector = nullptr;
};

TEST_F(LooseEndsFileTest, DetectorsSavedInTheFileAreCreatedByTheWorkers)
{
    ASSERT_TRUE(
        NetworkStores(gDB, 0).detectorStore().insertCollector(collectorAt(7, mLink->id(), 2, -1, 40), true).recorded());
    std::unique_ptr<VehicleQueueCounter> counter(counterAt(8, mLink->id(), 1, 50));
    ASSERT_TRUE(NetworkStores(gDB, 0).detectorStore().insertQueueCounter(counter.get(), true).recorded());
    std::unique_ptr<VehicleTravelDetector> travel(travelBetween(9, mLink->id(), mNext->id()));
    ASSERT_TRUE(NetworkStores(gDB, 0).detectorStore().insertTravelDetector(travel.get(), true).recorded());

    QList<long> ids;
    ASSERT_TRUE(NetworkStores(gDB, 0).detectorStore().collectorIds(ids).recorded());
    ASSERT_EQ(ids, QList<long>{7});
    const QList<QGraphicsItem*> collectors = load(NetItemType::GVehicleDrivInfoCollecterType, ids, true);
    ASSERT_EQ(collectors.size(), 1);
    auto* loadedCollector = qgraphicsitem_cast<GVehicleDrivInfoCollector*>(collectors.first());
    ASSERT_NE(loadedCollector, nullptr);
    EXPECT_EQ(loadedCollector->gLink(), mLink);
    EXPECT_EQ(loadedCollector->scene(), mScene->scene());
    EXPECT_TRUE(loadedCollector->isVisible());
    EXPECT_EQ(mScene->findGVehicleDrivInfoCollectorByID(7), loadedCollector);

    ids.clear();
    ASSERT_TRUE(NetworkStores(gDB, 0).detectorStore().queueCounterIds(ids).recorded());
    // An id without a row is skipped.
    const QList<QGraphicsItem*> counters = load(NetItemType::GVehicleQueueCounterType, ids + QList<long>{99}, true);
    ASSERT_EQ(counters.size(), 1);
    EXPECT_EQ(counters.first()->type(), NetItemType::GVehicleQueueCounterType);
    EXPECT_EQ(mScene->findGVehicleQueueCounterByID(8), counters.first());
    EXPECT_EQ(counters.first()->scene(), mScene->scene());

    ids.clear();
    ASSERT_TRUE(NetworkStores(gDB, 0).detectorStore().travelDetectorIds(ids).recorded());
    // Without the add flag the pair is kept but not made visible by the worker.
    QList<QGraphicsItem*> pairs = load(NetItemType::GVehicleTravelDetectorType, ids, false);
    ASSERT_EQ(pairs.size(), 1);
    auto* kept = static_cast<GVehicleTravelDetector*>(pairs.first());
    kept->setVisible(false);
    ASSERT_NE(kept->partner(), nullptr);
    kept->partner()->setVisible(false);
    ASSERT_EQ(load(NetItemType::GVehicleTravelDetectorType, ids, false), pairs);
    EXPECT_FALSE(kept->isVisible());
    EXPECT_FALSE(kept->partner()->isVisible());

    // With it: only the returned item is listed; both are in the scene.
    // A partner taken off the scene comes back with it.
    mScene->removeItem(kept->partner());
    kept->partner()->setParentItem(nullptr);
    pairs = load(NetItemType::GVehicleTravelDetectorType, ids, true);
    ASSERT_EQ(pairs.size(), 1);
    auto* start = static_cast<GVehicleTravelDetector*>(pairs.first());
    EXPECT_EQ(start, kept);
    EXPECT_TRUE(start->isVisible());
    ASSERT_NE(start->partner(), nullptr);
    EXPECT_TRUE(start->isStartDetector());
    EXPECT_EQ(start->scene(), mScene->scene());
    EXPECT_EQ(start->partner()->scene(), mScene->scene());
    EXPECT_EQ(mScene->findGVehicleTravelDetectorById(9).size(), 2);

    // Selecting the start highlights the end once the selection change is delivered.
    start->setSelected(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(start->partner()->splash(), 1);

    // A link carrying detectors may not be cut; the bare one beyond the connector may.
    EXPECT_FALSE(mLink->judgeIfMayCut());
}

class LooseEndsTest : public nettest::NetItemFixture
{
protected:
    void SetUp() override
    {
        NetItemFixture::SetUp();
        mLink = addLink(1, {{0, 0, 0}, {100, 0, 5}}, {3.5, 3.5});
        mNext = addLink(2, {{120, 0, 5}, {220, 0, 5}}, {3.5, 3.5});
        mConnector = addConnector(3, mLink, mNext, {{0, 0}, {1, 1}});
    }
    template <typename Item> Item* enter(Item* item) { return enterItem(item); }
    GLink* mLink = nullptr;
    GLink* mNext = nullptr;
    GConnector* mConnector = nullptr;
};

TEST_F(LooseEndsTest, AttachmentsFollowTheirLinksHeight)
{
    gNet.config()->scale = 0.5;
    const double dz = double(float(0.01 / 0.5));
    auto* collector = enter(new GVehicleDrivInfoCollector(new VehicleDrivInfoCollector(collectorAt(1, 1, 1, -1, 40))));
    auto* connectorCollector =
        enter(new GVehicleDrivInfoCollector(new VehicleDrivInfoCollector(collectorAt(2, 3, 1, 1, 5))));
    auto* counter = enter(new GVehicleQueueCounter(counterAt(3, 1, 2, 60)));
    VehicleTravelDetector* travel = travelBetween(4, 1, 2);
    auto* start = new GVehicleTravelDetector(travel, true);
    auto* end = new GVehicleTravelDetector(travel, false);
    GVehicleTravelDetector::pair(start, end);
    enter(start);
    enter(end);
    // Detectors of the other link keep their height.
    auto* otherCollector =
        enter(new GVehicleDrivInfoCollector(new VehicleDrivInfoCollector(collectorAt(5, 2, 1, -1, 40))));
    otherCollector->setZValue(-3);

    mLink->setZValue(7);
    const double z1 = mLink->mlGVertex.last()->zValue();
    EXPECT_DOUBLE_EQ(collector->zValue(), 7 + dz);
    EXPECT_DOUBLE_EQ(counter->zValue(), 7 + dz);
    EXPECT_DOUBLE_EQ(connectorCollector->zValue(), z1 + dz);
    // Both items of a pair that starts on the link.
    EXPECT_DOUBLE_EQ(start->zValue(), 7 + dz);
    EXPECT_DOUBLE_EQ(end->zValue(), 7 + dz);
    EXPECT_DOUBLE_EQ(otherCollector->zValue(), -3);

    // The link may no longer be cut, nor lose a middle vertex.
    EXPECT_FALSE(mLink->judgeIfMayCut());
    EXPECT_TRUE(mNext->judgeIfMayCut() == false); // the pair ends there but starts on mLink
}

TEST_F(LooseEndsTest, SignalLampsStandAtTheLinkOrAtItsEnd)
{
    auto* onLane = new SignalLamp();
    onLane->signalLampID = 1;
    onLane->laneID = mLink->mlGLane.first()->id();
    auto* atEnd = new SignalLamp();
    atEnd->signalLampID = 2;
    atEnd->laneID = mLink->mlGLane.first()->id();
    atEnd->toLaneID = mNext->mlGLane.first()->id();
    auto* lamp = new GSignalLamp(mLink->mlGLane.first(), onLane);
    auto* endLamp = new GSignalLamp(mConnector->gLaneConnectors().first(), atEnd);
    mScene->mlGSignalLamp << lamp << endLamp;
    mScene->addItem(lamp);
    mScene->addItem(endLamp);

    mLink->setZValue(2);
    const double dz = double(float(0.01));
    EXPECT_DOUBLE_EQ(lamp->zValue(), 2 + dz);
    EXPECT_DOUBLE_EQ(endLamp->zValue(), mLink->mlGVertex.last()->zValue() + dz);
    EXPECT_FALSE(mLink->judgeIfMayCut());
}

TEST_F(LooseEndsTest, BulkEditSkipsTheRefitsOfLampsAndAreas)
{
    GraphicsView view(nullptr);
    gpView = &view;
    auto* record = new SignalLamp();
    record->signalLampID = 1;
    record->laneID = mLink->mlGLane.first()->id();
    auto* lamp = new GSignalLamp(mLink->mlGLane.first(), record);
    mScene->mlGSignalLamp << lamp;
    mScene->addItem(lamp);
    mScene->putGSignalLampToMap(lamp);
    GLane* lane = mLink->mlGLane.first();

    struct Case
    {
        bool bulk;
        bool snapsBack;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.bulk);
        lamp->setPos(50, 30); // well off the lane
        view.mbBulkEdit = c.bulk;
        lane->adjust();
        EXPECT_EQ(lamp->pos() != QPointF(50, 30), c.snapsBack);
    }
    view.mbBulkEdit = false;
    mScene->removeGSignalLampFromMap(lamp);
    gpView = nullptr;
}

// The checks of new ids over a small network, with duplicate lane pairs and duplicate ids,
// and again after the lists changed under the index.
TEST_F(LooseEndsTest, IdChecksAnswerFromTheCurrentLists)
{
    // Ids taken.
    EXPECT_FALSE(mScene->checkConnector(3, 0, 0, true));
    EXPECT_TRUE(mScene->checkConnector(4, 0, 0, true));
    EXPECT_FALSE(mScene->checkConnector(3, 1, 2, false));
    EXPECT_TRUE(mScene->checkConnector(3, 2, 1, false));
    EXPECT_FALSE(mScene->checkLinkLane(1, 0, true));
    EXPECT_TRUE(mScene->checkLinkLane(5, 0, true));
    EXPECT_FALSE(mScene->checkLinkLane(5, 21, false)); // lane 21 is link 2's
    EXPECT_TRUE(mScene->checkLinkLane(1, 11, false));  // its own lane, no repeat
    EXPECT_FALSE(mScene->checkLinkVertex(1, 0, true));
    EXPECT_FALSE(mScene->checkLinkVertex(1, 101, false));
    EXPECT_TRUE(mScene->checkLinkVertex(1, 999, false));
    EXPECT_TRUE(mScene->checkLinkVertex(9, 101, false));

    // Lane pairs: a new connector repeating a pair of connector 3 is refused, as is one
    // repeating a pair of its own; a fresh pair passes; the connector itself passes.
    Link* a = mLink->mpLink;
    Link* b = mNext->mpLink;
    Connector repeated(10, a, b);
    repeated.mlLaneConnector.append(new LaneConnector(&repeated, a->mlLane.at(1), b->mlLane.at(1)));
    EXPECT_FALSE(mScene->checkLaneConnector(&repeated));
    Connector crossing(11, a, b);
    crossing.mlLaneConnector.append(new LaneConnector(&crossing, a->mlLane.at(0), b->mlLane.at(1)));
    EXPECT_TRUE(mScene->checkLaneConnector(&crossing));
    crossing.mlLaneConnector.append(new LaneConnector(&crossing, a->mlLane.at(0), b->mlLane.at(1)));
    EXPECT_FALSE(mScene->checkLaneConnector(&crossing));
    EXPECT_TRUE(mScene->checkLaneConnector(mConnector->connectorRecord()));
    EXPECT_FALSE(mScene->checkLaneConnector(nullptr));

    // The lists change under the index: a link appended, the connector taken out, then
    // back at the front; a lane connector added in place to the listed connector.
    GLink* third = addLink(4, {{0, 50, 0}, {100, 50, 0}}, {3.5});
    EXPECT_FALSE(mScene->checkLinkLane(4, 0, true));
    EXPECT_FALSE(mScene->checkLinkVertex(4, 401, false));
    mScene->mlGConnector.removeAll(mConnector);
    EXPECT_TRUE(mScene->checkConnector(3, 0, 0, true));
    EXPECT_TRUE(mScene->checkLaneConnector(&repeated));
    mScene->mlGConnector.prepend(mConnector);
    EXPECT_FALSE(mScene->checkConnector(3, 0, 0, true));
    EXPECT_FALSE(mScene->checkLaneConnector(&repeated));
    Connector* listed = mConnector->connectorRecord();
    listed->mlLaneConnector.append(new LaneConnector(listed, a->mlLane.at(0), b->mlLane.at(1)));
    Connector fresh(12, a, b);
    fresh.mlLaneConnector.append(new LaneConnector(&fresh, a->mlLane.at(0), b->mlLane.at(1)));
    EXPECT_FALSE(mScene->checkLaneConnector(&fresh));
    // A duplicate lane id on another link counts as a repeat of the pair.
    Connector fromThird(13, third->mpLink, b);
    Lane* twin = third->mpLink->mlLane.at(0);
    twin->laneID = a->mlLane.at(1)->laneID;
    fromThird.mlLaneConnector.append(new LaneConnector(&fromThird, twin, b->mlLane.at(1)));
    EXPECT_FALSE(mScene->checkLaneConnector(&fromThird));
    EXPECT_FALSE(mScene->checkLinkLane(1, 12, false)); // link 1's lane 12 repeats on link 4
    // A link deleted while listed elsewhere is forgotten.
    mScene->mlGLink.removeAll(third);
    mScene->removeItem(third);
    delete third;
    EXPECT_TRUE(mScene->checkLinkLane(4, 0, true));
    EXPECT_TRUE(mScene->checkLinkVertex(4, 401, false));
}

// A node id is free for a vertex when no link's end node stands on that vertex under another id.
TEST_F(LooseEndsTest, NodeVertexCheckFindsANodeOnTheVertexUnderAnotherId)
{
    Link* record = mLink->mpLink;
    Vertex* first = record->mlVertex.first();
    Vertex* last = record->mlVertex.last();
    EXPECT_TRUE(mScene->checkNodeVertex(first->vertexID)); // no nodes yet
    if (!record->mpStartNode)
        record->mpStartNode = new Node();
    if (!record->mpEndNode)
        record->mpEndNode = new Node();
    record->mpStartNode->nodeID = first->vertexID;
    record->mpStartNode->mpVertex = first;
    record->mpEndNode->nodeID = 900;
    record->mpEndNode->mpVertex = last;
    EXPECT_TRUE(mScene->checkNodeVertex(first->vertexID)); // the node has the vertex's id
    EXPECT_FALSE(mScene->checkNodeVertex(last->vertexID)); // node 900 stands on it
    EXPECT_TRUE(mScene->checkNodeVertex(999));
}

// Items appended through the scene's own appends (as the network builder enters them) are seen
// by the next check, whether the index still shared the list at the append or the list had
// changed under it in between.
TEST_F(LooseEndsTest, IdChecksSeeItemsAppendedThroughTheScenesAppends)
{
    Link* a = mLink->mpLink;
    Link* b = mNext->mpLink;
    auto append = [&](long id, GLink* from, GLink* to) {
        auto* record = new Connector(id, from->mpLink, to->mpLink);
        record->mlLaneConnector.append(new LaneConnector(record, from->mpLink->mlLane.at(0), to->mpLink->mlLane.at(1)));
        mConnectors.push_back(record);
        auto* connector = new GConnector(record, from, to);
        from->mlToGConnector.append(connector);
        to->mlFromGConnector.append(connector);
        mScene->appendGConnector(connector);
        mScene->addItem(connector);
        return connector;
    };
    Connector pair(30, a, b); // repeats the lane pair of the appended connectors
    pair.mlLaneConnector.append(new LaneConnector(&pair, a->mlLane.at(0), b->mlLane.at(1)));

    EXPECT_TRUE(mScene->checkConnector(20, 0, 0, true)); // indexed: the index shares the list
    EXPECT_TRUE(mScene->checkLaneConnector(&pair));
    append(20, mLink, mNext);
    EXPECT_FALSE(mScene->checkConnector(20, 0, 0, true));
    EXPECT_TRUE(mScene->checkConnector(21, 0, 0, true));
    EXPECT_FALSE(mScene->checkLaneConnector(&pair));
    // Two appends between checks, then a plain change of the list and an append after it.
    append(22, mLink, mNext);
    append(23, mNext, mLink);
    EXPECT_FALSE(mScene->checkConnector(22, 0, 0, true));
    EXPECT_FALSE(mScene->checkConnector(23, 0, 0, true));
    EXPECT_FALSE(mScene->checkConnector(3, 0, 0, true));
    mScene->mlGConnector.removeAll(mConnector);
    append(24, mLink, mNext);
    EXPECT_TRUE(mScene->checkConnector(3, 0, 0, true));
    EXPECT_FALSE(mScene->checkConnector(24, 0, 0, true));
    EXPECT_FALSE(mScene->checkConnector(20, 0, 0, true));
    mScene->mlGConnector.append(mConnector);
    EXPECT_FALSE(mScene->checkConnector(3, 0, 0, true));

    // Links the same way.
    EXPECT_TRUE(mScene->checkLinkLane(7, 0, true));
    auto* link = new GLink(makeLinkRecord(7, {{0, 80, 0}, {100, 80, 0}}, {3.5}));
    mScene->appendGLink(link);
    mScene->addItem(link);
    EXPECT_FALSE(mScene->checkLinkLane(7, 0, true));
    mScene->mlGLink.removeAll(link);
    EXPECT_TRUE(mScene->checkLinkLane(7, 0, true));
    mScene->appendGLink(link);
    EXPECT_FALSE(mScene->checkLinkLane(7, 0, true));
}

} // namespace net_loose_ends_test
