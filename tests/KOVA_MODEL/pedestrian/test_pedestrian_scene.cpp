// The pedestrian model registered by the model registry and fed from the scene's pedestrian
// items: paths drawn over areas, their bookkeeping in the manager, the connectivity of areas,
// the path-point verifier, and runs of the crossroads with and without pedestrians. On the
// models' fixture (a network file at scale 1, so metres and scene pixels agree).
#include <gtest/gtest.h>
#include <limits>

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <atomic>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>

#include "GPedestrianPath.h"
#include "GraphicsView.h"
#include "KovaTestModelNet.h"
#include "LayerManager.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "Pedestrian.h"
#include "PedestrianModel.h"
#include "PedestrianNetworkSource.h"
#include "PedestrianPath.h"
#include "PedestriansManager.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianItem.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsPedestrianPathStartPoint.h"
#include "TGraphicsQueueRegionItem.h"
#include "TGraphicsRectItem.h"
#include "WalkableArea.h"

namespace pedestrian_scene_test {

// Builds small scenes of areas, points, paths and stairs beside the fixture's road network and
// checks what the pedestrian manager makes of them. The helpers create each item through its host
// or constructor and then enter it by hand in the matching list of gpScene, so a test's items are
// known both to the Qt scene and to the model's own lists. Most tests then drop a point, remove an
// item or start a run and read the outcome back from the manager. The global type and composition
// tables are replaced for the length of each test, so a test may change them freely.
class PedestrianSceneTest : public kovatest::ModelNetFixture
{
protected:
    void SetUp() override
    {
        // The tables are global and outlive the test, so their contents are copied before being
        // cleared and TearDown can put them back.
        mTypes = ghPedestrianType;
        mCompositions = ghPedestrianComposition;
        ghPedestrianType.clear();
        ghPedestrianComposition.clear();
        ghPedestrianType.insert(1, PedestrianType(1, "adult", 0.25, 0, 1.4, 0, 60, 0));
        PedestrianComposition mix;
        mix.compositionCode = 1;
        // This name matters: a new start point looks for a composition called "默认" or "default"
        // before it falls back on the smallest code, and the test of the settings expects code 1
        // to be chosen by it.
        mix.compositionName = "默认";
        mix.details = {{1, 1.0}};
        ghPedestrianComposition.insert(1, mix);
        // The base fixture is set up last, so whatever it builds already finds the one type and
        // the one composition of the test.
        ModelNetFixture::SetUp();
    }
    void TearDown() override
    {
        // The mirror of SetUp: the network goes down while the test's tables are still in place,
        // and the saved ones return afterwards.
        ModelNetFixture::TearDown();
        ghPedestrianType = mTypes;
        ghPedestrianComposition = mCompositions;
    }

    // Looks the model up again on each call instead of keeping a pointer, and gives null when the
    // registry has no pedestrian model. The other helpers use the result unchecked, which is why
    // the first test asserts on it.
    PedestriansManager* manager()
    {
        auto* model = dynamic_cast<PedestrianModel*>(gpModelManager->findModel(ModelTypes::pedestrianModel));
        return model ? model->getPedestriansManager() : nullptr;
    }

    // A rectangle area (scene pixels = metres here) far from the crossroads.
    TGraphicsRectItem* area(const QRectF& rect, long layer = 1, double elevation = 0, bool obstacle = false)
    {
        // The diagonal stands for the rectangle and the item is placed by its centre. For
        // QRectF(1000, 0, 20, 10) the line runs from (1000, 0) to (1020, 10) and the position is
        // (1010, 5).
        auto* item = new TGraphicsRectItem(QLineF(rect.topLeft(), rect.bottomRight()));
        item->setPos(rect.center());
        gpScene->scene()->addItem(item);
        // Being in the Qt scene is not enough: gpScene keeps its own list of regions, and the
        // layer test looks in this list to see whether a region is gone.
        gpScene->mlRectRegion.append(item);
        item->setLayerId(layer);
        item->setElevation(elevation);
        item->setObstacle(obstacle);
        return item;
    }
    // The position is given in scene coordinates, although the point becomes a child of its host
    // area. The host makes the point and the helper lists it, as area() does for regions.
    TGraphicsPedestrianPathStartPoint* start(IGraphicsRegionItem* host, const QPointF& at)
    {
        TGraphicsPedestrianPathStartPoint* point = host->addPedestrianPathStartPoint(manager(), at);
        gpScene->mlPathStartPoint.append(point);
        return point;
    }
    TGraphicsPedestrianPathEndPoint* end(IGraphicsRegionItem* host, const QPointF& at)
    {
        TGraphicsPedestrianPathEndPoint* point = host->addPedestrianPathEndPoint(manager(), at);
        gpScene->mlPathEndPoint.append(point);
        return point;
    }
    // With interactive false the path arrives as if from the loader: no traffic split changes and
    // no item is shown. With true it arrives as if drawn, gets an item and is entered in the
    // splits of its start point. The test of the splits relies on this difference.
    PedestrianPath* path(long id, TGraphicsPedestrianPathStartPoint* from, TGraphicsPedestrianPathEndPoint* to,
                         bool interactive = false, const QList<TGraphicsPedestrianPathPoint*>& middle = {})
    {
        // The constructor is told the manager, yet the path still has to be added to it in the
        // next step. The tests never delete a path themselves; it goes when one of its points or
        // their area is removed.
        auto* made = new PedestrianPath(id, from, to, middle, manager());
        manager()->addPedestrianPath(made, interactive);
        return made;
    }

    // A stair along the scene line, in the scene's stair list.
    static TGraphicsQueueRegionItem* stairAlong(const QLineF& line)
    {
        auto* stair = new TGraphicsQueueRegionItem(line);
        // Placed by its centre like a rectangle, so the ends of the stair fall on the ends of the
        // line given.
        stair->setPos(line.center());
        gpScene->scene()->addItem(stair);
        gpScene->mlQueueRegion.append(stair);
        return stair;
    }
    // A start point's settings: `count` adults of composition 1 evenly over the first minute.
    static PedestrianPathStartPointConfigInfo generationOf(long pointId, int count)
    {
        // The record is the manager's own type, with its period in milliseconds. The list of
        // splits stays empty; a test that wants its pedestrians spread over paths adds one itself.
        PedestrianPathStartPointConfigInfo config;
        config.id = int(pointId);
        GenPedestrianInfo interval;
        interval.timeInterval = 60000;
        interval.pedestrianCount = count;
        interval.pedestrianCompositionCode = 1;
        config.genPedestrianConfigInfo = {interval};
        return config;
    }

    // Releases the left button at scenePos after dragging the point there.
    static void drop(TGraphicsPedestrianPathPoint* point, const QPointF& scenePos)
    {
        // pos() counts from the parent item, so a point hosted in an area needs the scene position
        // mapped into that area, while a point without a parent takes it as it is. Only the
        // position is set here; each test follows the drop with isConnected(point, true) for the
        // verdict.
        QGraphicsItem* parent = point->parentItem();
        point->setPos(parent ? parent->mapFromScene(scenePos) : scenePos);
    }

    // The global tables as they were before the test, held from SetUp to TearDown.
    QHash<long, PedestrianType> mTypes;
    QHash<long, PedestrianComposition> mCompositions;
};

TEST_F(PedestrianSceneTest, TheRegistryHoldsThePedestrianModelWithItsManager)
{
    PedestriansManager* pedestrians = manager();
    ASSERT_NE(pedestrians, nullptr);
    EXPECT_EQ(gpModelManager->findModel(ModelTypes::pedestrianModel)->type(), ModelTypes::pedestrianModel);
    EXPECT_NE(gpModelManager->findModel(ModelTypes::pedestrianModel)->modelSimu(), nullptr);
    EXPECT_NE(pedestrians->networkSource(), nullptr) << "runs take the scene's items";
    EXPECT_TRUE(pedestrians->getAllPedestrianPaths().isEmpty());

    // A run of the crossroads without pedestrian objects: the vehicles run, nobody walks.
    std::atomic<int> steps{0};
    // Atomic because the lambda below is connected without a context object: it runs in whichever
    // thread emits the signal, which need not be the thread of the test.
    std::atomic<int> created{0};
    QObject::connect(pedestrians, &PedestriansManager::sigPedestrianRunInfo, [&](PedestrianRunInfo info) {
        ++steps;
        created = info.totalCount;
    });
    ASSERT_TRUE(runFor(20, 2));
    // Without this check the zero below would prove nothing, since it would also hold if the
    // signal had never been emitted.
    EXPECT_GT(steps.load(), 0);
    EXPECT_EQ(created.load(), 0);
}

TEST_F(PedestrianSceneTest, APathOverTwoOverlappingAreasIsRoutedAndWalkedInARun)
{
    // West ends at x = 1020.5 and east begins at 1020, so a strip half a metre wide is the only
    // way across. The path runs from 1003 to 1037 and therefore has to pass through it.
    TGraphicsRectItem* west = area(QRectF(1000, 0, 20.5, 10));
    TGraphicsRectItem* east = area(QRectF(1020, 0, 20, 10));
    TGraphicsPedestrianPathStartPoint* from = start(west, QPointF(1003, 5));
    TGraphicsPedestrianPathEndPoint* to = end(east, QPointF(1037, 5));
    // Checked before path() is called, because a host that made no point would otherwise hand a
    // null end to the path's constructor.
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    path(1, from, to);
    PedestrianPathStartPointConfigInfo config = generationOf(from->getId(), 6);
    PedestrianTrafficDistributionInfo split;
    split.timeInterval = 60000;
    // The key is the path's id and the value its weight: all pedestrians of the minute take path
    // 1.
    split.trafficRatio.insert(1, 1);
    config.pedestrianTrafficDistributionConfigInfo = {split};
    manager()->updatePedestrianPathStartPointConfigInfo(from->getId(), config);

    // The success of the routing is read from the log, so the default logger is swapped for one
    // that writes into a string. The old one is kept to be put back.
    const auto previous = spdlog::default_logger();
    std::ostringstream log;
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("scene", std::make_shared<spdlog::sinks::ostream_sink_mt>(log)));
    std::atomic<int> created{0};
    std::atomic<int> mostWalking{0};
    QObject::connect(manager(), &PedestriansManager::sigPedestrianRunInfo, [&](PedestrianRunInfo info) {
        created = info.totalCount;
        // The largest number seen is kept, not the last. The way is 34 m long, about 24 s at the
        // type's 1.4 m/s, so an early walker may already have arrived by the final report.
        mostWalking = std::max(mostWalking.load(), info.runningCount);
    });
    const bool ran = runFor(30, 2);
    // Restored before the assertion on the run, since a failing ASSERT leaves the function at once
    // and the global logger would go on writing to a stream that no longer exists.
    spdlog::set_default_logger(previous);
    ASSERT_TRUE(ran);
    // The message is matched literally, number included, so rewording it in the model means
    // changing it here too. On failure the whole log is printed.
    EXPECT_NE(log.str().find("编号：1 网格路径计算成功！"), std::string::npos) << log.str();
    // Six in 60 s is one every 10 s, hence three in a run of 30 s, or two if an arrival on the
    // very edge of the run is not counted.
    EXPECT_GE(created.load(), 2) << "evenly spread: one every 10 s";
    EXPECT_LE(created.load(), 3);
    EXPECT_GE(mostWalking.load(), 1);
}

TEST_F(PedestrianSceneTest, AreasConnectThroughOverlapsOfOneLayerAndStairsOneWay)
{
    // Each neighbour overlaps a or b by a strip one metre wide, so a refusal below comes from
    // height, obstacle or layer and not from distance. For example, high starts at 1038 while b
    // ends at 1039, and only the 1.5 m between them keeps them apart.
    TGraphicsRectItem* a = area(QRectF(1000, 0, 20, 10));
    TGraphicsRectItem* b = area(QRectF(1019, 0, 20, 10));            // overlaps a
    TGraphicsRectItem* high = area(QRectF(1038, 0, 20, 10), 1, 1.5); // overlaps b, 1.5 m higher
    TGraphicsRectItem* wall = area(QRectF(1000, 9, 20, 5), 1, 0, true);
    TGraphicsRectItem* alone = area(QRectF(1200, 0, 10, 10));
    TGraphicsRectItem* otherLayer = area(QRectF(1000, -9, 20, 10), 2); // overlaps a, layer 2
    // An escalator from layer 1 (start near a) to layer 3 (end in the upper area), and a
    // staircase between layers 1 and 4.
    auto* escalator = new TGraphicsQueueRegionItem(QLineF(QPointF(1005, 30), QPointF(1035, 30)));
    escalator->setPos(QPointF(1020, 30));
    gpScene->scene()->addItem(escalator);
    gpScene->mlQueueRegion.append(escalator);
    // No stair type is set for this one, and its default behaves as an escalator: it carries from
    // the start layer to the end layer only. The second stair below is made a staircase explicitly
    // and works both ways.
    escalator->setStartLayerId(1);
    escalator->setEndLayerId(3);
    // The stair's ends decide which areas it joins. Its start (1005, 30) lies in this area on
    // layer 1, and its end (1035, 30) lies in the next one on layer 3, so both place and layer
    // agree.
    TGraphicsRectItem* lower = area(QRectF(995, 25, 12, 10), 1);
    TGraphicsRectItem* upper = area(QRectF(1033, 25, 12, 10), 3);
    auto* stairs = new TGraphicsQueueRegionItem(QLineF(QPointF(1005, 60), QPointF(1035, 60)));
    stairs->setPos(QPointF(1020, 60));
    gpScene->scene()->addItem(stairs);
    gpScene->mlQueueRegion.append(stairs);
    stairs->setStairType(StairType::staircase);
    stairs->setStartLayerId(1);
    stairs->setEndLayerId(4);
    TGraphicsRectItem* bottom = area(QRectF(995, 55, 12, 10), 1);
    TGraphicsRectItem* top = area(QRectF(1033, 55, 12, 10), 4);

    PedestriansManager* m = manager();
    // The destination comes first and the origin second, in the order isConnected takes them. "up
    // the escalator" therefore reads as to upper, from lower.
    const struct
    {
        const char* what;
        IGraphicsRegionItem* to;
        IGraphicsRegionItem* from;
        bool connected;
    } cases[] = {
        {"an area to itself", a, a, true},
        {"overlapping areas", b, a, true},
        {"and back", a, b, true},
        {"1.5 m higher", high, b, false},
        {"an obstacle, not even to itself", wall, wall, false},
        {"into an obstacle", wall, a, false},
        {"an area apart", alone, a, false},
        {"another layer", otherLayer, a, false},
        {"up the escalator", upper, lower, true},
        {"not down the escalator", lower, upper, false},
        {"up the staircase", top, bottom, true},
        {"down the staircase", bottom, top, true},
        {"no area", nullptr, a, false},
    };
    // This overload takes two areas and answers for a direct step between them. EXPECT lets the
    // remaining rows run after one has failed, and the label tells which it was.
    for (const auto& c : cases)
        EXPECT_EQ(m->isConnected(c.to, c.from), c.connected) << c.what;
}

TEST_F(PedestrianSceneTest, APathIsABandWithOneHandlePerSegmentAndAHandleDropInsertsAPoint)
{
    TGraphicsRectItem* west = area(QRectF(1000, 0, 20, 10));
    TGraphicsRectItem* east = area(QRectF(1019, 0, 20, 10));
    TGraphicsRectItem* apart = area(QRectF(1000, 40, 20, 10));
    PedestrianPath* walk = path(5, start(west, QPointF(1002, 5)), end(east, QPointF(1032, 5)));
    // A path that begins at a start point is not local; one that begins at a decision point is, as
    // the test of the splits shows with path 10.
    EXPECT_FALSE(walk->isLocalPath());
    EXPECT_EQ(walk->getPathStartPoint(), walk->getStartPoint());

    // No middle points: one band from start to end, its ends short of the 1 m discs.
    const QPainterPath band = walk->getLinePath(0.2, false);
    // The points lie at x = 1002 and 1032, and the band stops one metre short of each, at 1003 and
    // 1031. The width given counts to either side of the line, so 0.2 around y = 5 gives 4.8 to
    // 5.2.
    const QRectF bounds = band.boundingRect();
    EXPECT_NEAR(bounds.left(), 1003, 1e-9);
    EXPECT_NEAR(bounds.right(), 1031, 1e-9);
    EXPECT_NEAR(bounds.top(), 4.8, 1e-9);
    EXPECT_NEAR(bounds.bottom(), 5.2, 1e-9);

    // The handles are looked at only after the path has been shown. One segment has one handle in
    // its middle: (1002 + 1032) / 2 = 1017.
    walk->exclusiveShowPath();
    ASSERT_EQ(walk->virtualPoints().size(), 1);
    VirtualPedestrianPathPoint* handle = walk->virtualPoints().first();
    EXPECT_EQ(handle->pos(), QPointF(1017, 5));
    EXPECT_TRUE(walk->isPointsShown());

    // Into an area reached from neither neighbour: refused, the path keeps its shape.
    drop(handle, QPointF(1010, 45));
    // (1010, 45) lies in the area at y = 40 to 50, which overlaps neither west nor east, so the
    // walk could neither enter nor leave it.
    EXPECT_FALSE(manager()->isConnected(handle, true));
    EXPECT_TRUE(walk->getMiddlePoints().isEmpty());

    // Into the east area: a middle point there, and two handles.
    drop(handle, QPointF(1025, 2));
    // The x of 1025 is past west's edge at 1020, so the new point can only belong to east. The
    // walk now has the segments start to middle and middle to end, hence two handles.
    EXPECT_TRUE(manager()->isConnected(handle, true));
    ASSERT_EQ(walk->getMiddlePoints().size(), 1);
    TGraphicsPedestrianPathPoint* inserted = walk->getMiddlePoints().first();
    EXPECT_EQ(inserted->area(), static_cast<IGraphicsRegionItem*>(east));
    EXPECT_EQ(inserted->getScenePos(), QPointF(1025, 2));
    EXPECT_EQ(walk->virtualPoints().size(), 2);
    // A path is stored with the ids of its middle points, so the new point has to appear there as
    // well as in the manager's own list.
    EXPECT_EQ(walk->getDbData().pedestrianPathMiddlePointIds, QList<int>{int(inserted->getId())});
    EXPECT_EQ(manager()->getAllPedestrianPathMiddlePoints(), QList<TGraphicsPedestrianPathPoint*>{inserted});

    // The middle point dragged into the west area: still connected, re-hosted there.
    drop(inserted, QPointF(1010, 8));
    // The neighbours in the path are what count: the start shares west with the moved point, and
    // the end lies in east, which overlaps west.
    EXPECT_TRUE(manager()->isConnected(inserted, true));
    EXPECT_EQ(inserted->area(), static_cast<IGraphicsRegionItem*>(west));
    EXPECT_EQ(inserted->getScenePos(), QPointF(1010, 8));
    // Dragged into the area apart: refused.
    drop(inserted, QPointF(1005, 45));
    EXPECT_FALSE(manager()->isConnected(inserted, true));
    (void)apart;

    // The area goes with the start point and the middle point: so does the path.
    gpScene->removeGRectPedestrianArea(west, false);
    // The middle point had been created by a drop and not by the test, and it must leave the
    // manager along with the path that owned it.
    EXPECT_TRUE(manager()->getAllPedestrianPaths().isEmpty());
    EXPECT_TRUE(manager()->getAllPedestrianPathMiddlePoints().isEmpty());
}

// Items deleted through the network interface, and a path destroyed with its area, leave the
// view's point picking: no record of a deleted item is left for the next pick or an undo to touch.
TEST_F(PedestrianSceneTest, DeletedPedestrianItemsLeaveTheViewsRecentPicks)
{
    GraphicsView view(nullptr);
    // The rest of the program reaches the view through this global, so removals can find its list
    // of picks only while it is set. It points to a local object and has to be cleared before the
    // test returns.
    gpView = &view;
    auto pickedItems = [&view] {
        QList<QGraphicsItem*> items;
        // Only the addresses are collected and compared, never followed, so the lambda may also be
        // called after the items have been deleted.
        for (const GraphicsView::RecentItem& record : view.recentItems())
            items.append(record.item);
        return items;
    };
    TGraphicsRectItem* west = area(QRectF(1000, 0, 20, 10));
    TGraphicsRectItem* east = area(QRectF(1019, 0, 20, 10));
    PedestrianPath* walk = path(6, start(west, QPointF(1002, 5)), end(east, QPointF(1032, 5)));
    // A path added without the interactive flag has no item yet. Showing it creates the band that
    // the pick below has to hit.
    walk->exclusiveShowPath();
    QGraphicsItem* band = walk->item();
    ASSERT_NE(band, nullptr);

    view.quickSelect(QPointF(1010, 5), view.quickSelectTypes());
    // Both items must really be recorded first; otherwise their absence after the removal would
    // say nothing. The point (1010, 5) lies inside west and on the band.
    ASSERT_TRUE(pickedItems().contains(west));
    ASSERT_TRUE(pickedItems().contains(band));
    ModelNetInterfaceBaseImpl netif;
    netif.removePedestrianRectRegion(west); // takes the start point and the path with it
    // Deletions asked for with deleteLater wait for an event loop, which the test does not run, so
    // they are delivered by hand here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pickedItems().contains(west));
    EXPECT_FALSE(pickedItems().contains(band));

    // With the path gone, only east covers this place, so removing east must empty the list
    // completely.
    view.quickSelect(QPointF(1030, 5), view.quickSelectTypes());
    ASSERT_TRUE(pickedItems().contains(east));
    netif.removePedestrianRectRegion(east);
    EXPECT_TRUE(pickedItems().isEmpty());
    view.clearRecentItemList();
    gpView = nullptr;
}

// The layers, pedestrian types and compositions as the network interface hands them to scripts.
TEST_F(PedestrianSceneTest, TheNetworkInterfaceListsAddsUpdatesAndRemovesLayers)
{
    LayerManager layers;
    // The layers test works on a manager of its own, which the network interface is expected to
    // reach through this global. It starts with no layer at all and is unhooked at the end, before
    // the local object dies.
    gpLayerManager = &layers;
    ModelNetInterfaceBaseImpl netif;
    EXPECT_TRUE(netif.layerInfos().isEmpty());
    const Online::Pedestrian::LayerInfo ground = netif.addLayerInfo("L1", 0, true, false);
    const Online::Pedestrian::LayerInfo upper = netif.addLayerInfo("L2", 3.5, true, false);
    EXPECT_EQ(upper.name, QStringLiteral("L2"));
    EXPECT_DOUBLE_EQ(upper.height, 3.5);
    EXPECT_TRUE(upper.visible);
    EXPECT_FALSE(upper.locked);
    EXPECT_TRUE(upper.pedestrianRegions.isEmpty());
    EXPECT_NE(upper.id, ground.id);

    TGraphicsRectItem* onGround = area(QRectF(1000, 0, 20, 10), ground.id);
    // area() only writes the layer's id into the item. This call reports the region to the
    // manager, and the region is then expected in the layer's list.
    layers.regionItemAdded(onGround, false);
    QList<Online::Pedestrian::LayerInfo> listed = netif.layerInfos();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.last().id, upper.id); // the new layer last
    EXPECT_EQ(listed.first().pedestrianRegions, QList<IPedestrianRegion*>{onGround});

    EXPECT_TRUE(netif.updateLayerInfo(upper.id, "top", 4, false, true));
    // The sum of both ids plus 100 matches neither layer, whatever numbers the manager has handed
    // out.
    EXPECT_FALSE(netif.updateLayerInfo(upper.id + ground.id + 100, "none", 0, true, false));
    // A height no layer row can hold is refused: nothing added, nothing changed.
    const qreal notANumber = std::numeric_limits<qreal>::quiet_NaN();
    // A refused layer comes back as a default record, so its id is compared with that of a freshly
    // made one.
    EXPECT_EQ(netif.addLayerInfo("bad", notANumber, true, false).id, Online::Pedestrian::LayerInfo().id);
    EXPECT_FALSE(netif.updateLayerInfo(upper.id, "bad", std::numeric_limits<qreal>::infinity(), true, false));
    EXPECT_EQ(netif.layerInfos().size(), 2);
    listed = netif.layerInfos();
    // Still the name and height of the accepted update: the refused one with "bad" and an infinite
    // height has changed neither.
    EXPECT_EQ(listed.last().name, QStringLiteral("top"));
    EXPECT_DOUBLE_EQ(listed.last().height, 4);
    EXPECT_FALSE(listed.last().visible);
    EXPECT_TRUE(listed.last().locked);

    netif.removeLayerInfo(upper.id + ground.id + 100); // no such layer: nothing changes
    EXPECT_EQ(netif.layerInfos().size(), 2);
    // The removed layer's region leaves the scene, and the view's recent picks with it.
    GraphicsView view(nullptr);
    gpView = &view;
    ASSERT_TRUE(netif.updateLayerInfo(upper.id, "top", 4, true, false)); // shown again, unlocked
    TGraphicsRectItem* onUpper = area(QRectF(1100, 0, 20, 10), upper.id);
    layers.regionItemAdded(onUpper, false);
    // No other region covers (1110, 5), so exactly one pick is recorded and the empty list after
    // the removal can be put down to the layer.
    view.quickSelect(QPointF(1110, 5), view.quickSelectTypes());
    ASSERT_EQ(view.recentItems().size(), 1);
    netif.removeLayerInfo(upper.id);
    listed = netif.layerInfos();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().id, ground.id);
    EXPECT_FALSE(gpScene->mlRectRegion.contains(onUpper));
    EXPECT_TRUE(view.recentItems().isEmpty());
    EXPECT_TRUE(gpScene->mlRectRegion.contains(onGround)); // the other layer's region stays
    gpView = nullptr;

    ASSERT_EQ(netif.pedestrianTypes().size(), 1); // the fixture's one type
    EXPECT_EQ(netif.pedestrianTypes().first().pedestrianTypeName, QStringLiteral("adult"));
    EXPECT_DOUBLE_EQ(netif.pedestrianTypes().first().desiredSpeed, 1.4);
    PedestrianComposition mix;
    mix.compositionCode = 2;
    mix.compositionName = "mix";
    // Type 1 appears twice and the result is a map from type to ratio, so 0.7 replaces 0.6. Type 2
    // is not in the type table of the fixture, yet its ratio is passed on all the same.
    mix.details = {{1, 0.6}, {2, 0.4}, {1, 0.7}};
    ghPedestrianComposition.insert(2, mix);
    // The table is a hash without a fixed order, so the entry is found by its code and not by its
    // place.
    for (const Online::Pedestrian::PedestrianComposition& composition : netif.pedestrianCompositions()) {
        if (composition.compositionCode != 2)
            continue;
        EXPECT_EQ(composition.compositionName, QStringLiteral("mix"));
        EXPECT_EQ(composition.compositionRatio, (QMap<int, qreal>{{1, 0.7}, {2, 0.4}})); // the later ratio wins
    }
    EXPECT_EQ(netif.pedestrianCompositions().size(), ghPedestrianComposition.size());
    gpLayerManager = nullptr;
}

// The settings of start and decision points through the network interface: periods cross in
// whole seconds and are kept in ms; more than ten pedestrians a second, or a period whose
// milliseconds do not fit, refuses the whole update and keeps what was stored.
TEST_F(PedestrianSceneTest, TheNetworkInterfaceKeepsPeriodsInMsAndRefusesWhatCannotBeGenerated)
{
    ModelNetInterfaceBaseImpl netif;
    TGraphicsRectItem* plaza = area(QRectF(1000, 0, 40, 20));
    TGraphicsPedestrianPathStartPoint* from = start(plaza, QPointF(1005, 5));
    TGraphicsPedestrianDecisionPoint* decision = plaza->addPedestrianDecisionPoint(manager(), QPointF(1030, 10));
    gpScene->mlPedestrianDecisionPoint.append(decision);
    const long id = from->getId();

    using Online::Pedestrian::GenPedestrianInfo;
    using Online::Pedestrian::PedestrianPathStartPointConfigInfo;
    using Online::Pedestrian::PedestrianTrafficDistributionInfo;
    // The using lines above make the short type names mean the interface's records, with periods
    // in seconds. The manager's records of the same names hold milliseconds and need a leading ::
    // inside this test.
    const auto update = [&](int seconds, int count, int splitSeconds) {
        PedestrianPathStartPointConfigInfo info;
        info.id = int(id);
        info.genPedestrianConfigInfo = {GenPedestrianInfo{seconds, count, 1}};
        // Key 7 is a path id, though no path 7 exists here; the update is judged by its periods
        // and counts alone.
        info.pedestrianTrafficDistributionConfigInfo = {PedestrianTrafficDistributionInfo{splitSeconds, {{7, 1}}}};
        return netif.updatePedestrianStartPointConfigInfo(info);
    };
    // Reads the manager directly and not through the interface, so the value is seen in the unit
    // it is stored in. The -1 stands for no record at all and differs from a stored period of 0.
    const auto storedMs = [&] {
        const auto config = manager()->getPedestrianPathStartPointConfigInfo().value(id);
        return config.genPedestrianConfigInfo.isEmpty() ? -1 : config.genPedestrianConfigInfo.first().timeInterval;
    };
    // The rows build on one another: a refused row expects the period left by the last accepted
    // one. For the rate, 3600 in 360 s is exactly ten a second and passes, and 3601 does not. For
    // the range, an int holds up to 2147483647, so 2147483 s fits as 2147483000 ms, while 2147484
    // s would need 2147484000.
    const struct
    {
        const char* what;
        int seconds, count, splitSeconds;
        bool accepted;
        int ms; // the generation period stored afterwards
    } cases[] = {
        {"ten a second", 360, 3600, 360, true, 360000},
        {"one more than ten a second", 360, 3601, 360, false, 360000},
        {"a count in an empty period", 0, 1, 360, false, 360000},
        {"nobody in an empty period", 0, 0, 360, true, 0},
        {"ninety seconds", 90, 5, 90, true, 90000},
        {"a period beyond the milliseconds an int holds", 2147484, 5, 90, false, 90000},
        {"a split period beyond them", 90, 5, 2147484, false, 90000},
        {"the longest period that fits", 2147483, 5, 90, true, 2147483000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(update(c.seconds, c.count, c.splitSeconds), c.accepted) << c.what;
        EXPECT_EQ(storedMs(), c.ms) << c.what;
    }

    // Handed out in whole seconds, cut towards zero.
    ::PedestrianPathStartPointConfigInfo stored = manager()->getPedestrianPathStartPointConfigInfo().value(id);
    // Written straight into the manager, because the interface takes whole seconds and could not
    // produce such values. Read back through it, 999 ms becomes 0 s and 2500 ms becomes 2 s.
    stored.genPedestrianConfigInfo.first().timeInterval = 999;
    stored.pedestrianTrafficDistributionConfigInfo.first().timeInterval = 2500;
    manager()->updatePedestrianPathStartPointConfigInfo(id, stored);
    const auto found = netif.findPedestrianStartPointConfigInfo(id);
    EXPECT_EQ(found.genPedestrianConfigInfo.first().timeInterval, 0);
    EXPECT_EQ(found.pedestrianTrafficDistributionConfigInfo.first().timeInterval, 2);

    // A decision point is no start point; its own settings take the same period bound.
    PedestrianPathStartPointConfigInfo asStart;
    asStart.id = int(decision->getId());
    // The id exists but belongs to a decision point, so the call for start points has to refuse
    // it, even with both lists empty.
    EXPECT_FALSE(netif.updatePedestrianStartPointConfigInfo(asStart));
    Online::Pedestrian::PedestrianDecisionPointConfigInfo split;
    split.id = int(decision->getId());
    // The splits of a decision point are held per path, here under path 7, each with its own list
    // of periods. One period too long for milliseconds refuses the update.
    split.pedestrianTrafficDistributionConfigInfo[7] = {PedestrianTrafficDistributionInfo{2147484, {{7, 1}}}};
    EXPECT_FALSE(netif.updatePedestrianDecisionPointConfigInfo(split));
    split.pedestrianTrafficDistributionConfigInfo[7] = {PedestrianTrafficDistributionInfo{90, {{7, 1}}}};
    EXPECT_TRUE(netif.updatePedestrianDecisionPointConfigInfo(split));
    PedestrianDecisionPointConfigInfo kept;
    // The record kept by the manager, so the 90 s handed in must appear as 90000 ms.
    ASSERT_TRUE(manager()->getPedestrianDecisionPointConfigInfo(decision->getId(), kept));
    ASSERT_EQ(kept.pedestrianTrafficDistributionConfigInfo.value(7).size(), 1);
    EXPECT_EQ(kept.pedestrianTrafficDistributionConfigInfo.value(7).first().timeInterval, 90000);
}

TEST_F(PedestrianSceneTest, TheVerifierRefusesObstaclesStairsAndASecondDecisionPoint)
{
    TGraphicsRectItem* plaza = area(QRectF(1000, 0, 40, 20));
    TGraphicsRectItem* wall = area(QRectF(1050, 0, 10, 10), 1, 0, true);
    wall->setZValue(plaza->zValue() + 1);
    // The stair covers x = 1070 to 1100 at y = 5, and the drop at (1085, 5) hits its middle.
    stairAlong(QLineF(QPointF(1070, 5), QPointF(1100, 5)));
    TGraphicsRectItem* square = area(QRectF(1000, 40, 20, 20));

    TGraphicsPedestrianPathStartPoint* from = start(plaza, QPointF(1005, 5));
    TGraphicsPedestrianDecisionPoint* decision = plaza->addPedestrianDecisionPoint(manager(), QPointF(1030, 10));
    gpScene->mlPedestrianDecisionPoint.append(decision);
    TGraphicsPedestrianDecisionPoint* other = square->addPedestrianDecisionPoint(manager(), QPointF(1010, 50));
    gpScene->mlPedestrianDecisionPoint.append(other);

    // A start point without a path has no neighbours to stay connected to. That is why the last
    // row is accepted although square, from y = 40, does not touch plaza, which ends at 20. The
    // decision point is refused only because plaza already holds one.
    const struct
    {
        const char* what;
        TGraphicsPedestrianPathPoint* point;
        QPointF to;
        bool kept;
    } cases[] = {
        {"a start point into an obstacle", from, QPointF(1055, 5), false},
        {"a start point onto a stair", from, QPointF(1085, 5), false},
        {"a start point outside every area", from, QPointF(900, 5), false},
        {"a decision point into an area with one", other, QPointF(1020, 15), false},
        {"a start point within its area", from, QPointF(1010, 15), true},
        {"a start point into another area", from, QPointF(1010, 45), true},
    };
    for (const auto& c : cases) {
        // Each target is an absolute scene position, mapped through whatever parent the point has
        // at that moment, so a row does not depend on where the row before left the point.
        drop(c.point, c.to);
        EXPECT_EQ(manager()->isConnected(c.point, true), c.kept) << c.what;
    }
    // The accepted drops stand last in the table, so the point ends in the area of the final row,
    // with square as its new host.
    EXPECT_EQ(from->area(), static_cast<IGraphicsRegionItem*>(square));
    EXPECT_EQ(from->getScenePos(), QPointF(1010, 45));
}

TEST_F(PedestrianSceneTest, TheManagerKeepsSplitsAndSettingsInStepWithPathsAndPoints)
{
    TGraphicsRectItem* plaza = area(QRectF(1000, 0, 40, 20));
    TGraphicsPedestrianPathStartPoint* from = start(plaza, QPointF(1005, 5));
    TGraphicsPedestrianPathEndPoint* shared = end(plaza, QPointF(1035, 5));
    TGraphicsPedestrianPathEndPoint* other = end(plaza, QPointF(1035, 15));
    PedestriansManager* m = manager();

    // A new start point: 500 pedestrians in the first hour of the composition named "默认".
    m->onNewPdPathStartPointAdd(from);
    PedestrianPathStartPointConfigInfo config = m->getPedestrianPathStartPointConfigInfo().value(from->getId());
    EXPECT_EQ(config.id, from->getId());
    ASSERT_EQ(config.genPedestrianConfigInfo.size(), 1);
    EXPECT_EQ(config.genPedestrianConfigInfo.first().timeInterval, 3600000);
    EXPECT_EQ(config.genPedestrianConfigInfo.first().pedestrianCount, 500);
    EXPECT_EQ(config.genPedestrianConfigInfo.first().pedestrianCompositionCode, 1);
    EXPECT_TRUE(config.pedestrianTrafficDistributionConfigInfo.isEmpty());

    // From the loader: no split changes, nothing shown.
    PedestrianPath* loaded = path(7, from, other);
    EXPECT_EQ(loaded->item(), nullptr);
    EXPECT_TRUE(m->getPedestrianPathStartPointConfigInfo()
                    .value(from->getId())
                    .pedestrianTrafficDistributionConfigInfo.isEmpty());
    // Drawn: one record of an hour with weight 1; the next path gets weight 1 in every record.
    PedestrianPath* first = path(8, from, shared, true);
    EXPECT_TRUE(first->item() && first->item()->isVisible());
    // config is a copy, so it is fetched again after each change of the paths, and edits to it
    // count only once they are handed back through the update call.
    config = m->getPedestrianPathStartPointConfigInfo().value(from->getId());
    ASSERT_EQ(config.pedestrianTrafficDistributionConfigInfo.size(), 1);
    EXPECT_EQ(config.pedestrianTrafficDistributionConfigInfo.first().timeInterval, 3600000);
    // Path 7 leaves the same start point but is missing here: it came as if from the loader, and
    // the drawing of path 8 does not add it afterwards.
    EXPECT_EQ(config.pedestrianTrafficDistributionConfigInfo.first().trafficRatio, (QMap<int, int>{{8, 1}}));
    PedestrianTrafficDistributionInfo later;
    // A second record with no weights yet. When path 9 is drawn, the first record grows from {8:
    // 1} to {8: 1, 9: 1} and this one from nothing to {9: 1}.
    later.timeInterval = 1800000;
    config.pedestrianTrafficDistributionConfigInfo.append(later);
    m->updatePedestrianPathStartPointConfigInfo(from->getId(), config);
    path(9, from, shared, true);
    config = m->getPedestrianPathStartPointConfigInfo().value(from->getId());
    EXPECT_EQ(config.pedestrianTrafficDistributionConfigInfo.at(0).trafficRatio, (QMap<int, int>{{8, 1}, {9, 1}}));
    EXPECT_EQ(config.pedestrianTrafficDistributionConfigInfo.at(1).trafficRatio, (QMap<int, int>{{9, 1}}));

    // The shared end point goes: both its paths, and their ids leave the splits.
    gpScene->removeGPedestrianPathEndPoint(shared);
    // Paths 8 and 9 ended at the shared point. Path 7 ends at the other one and stays.
    EXPECT_EQ(m->getAllPedestrianPaths(), QList<PedestrianPath*>{loaded});
    config = m->getPedestrianPathStartPointConfigInfo().value(from->getId());
    for (const PedestrianTrafficDistributionInfo& record : config.pedestrianTrafficDistributionConfigInfo)
        EXPECT_TRUE(record.trafficRatio.isEmpty());
    EXPECT_FALSE(gpScene->mlPathEndPoint.contains(shared));

    // A decision point goes with its paths; its split settings stay.
    TGraphicsPedestrianDecisionPoint* decision = plaza->addPedestrianDecisionPoint(m, QPointF(1020, 10));
    gpScene->mlPedestrianDecisionPoint.append(decision);
    path(10, decision, other);
    EXPECT_TRUE(m->findPedestrianPath(10)->isLocalPath());
    PedestrianDecisionPointConfigInfo splits;
    splits.id = int(decision->getId());
    m->updatePedestrianDecisionPointConfigInfo(decision->getId(), splits);
    gpScene->removeGPedestrianDecisionPoint(decision);
    EXPECT_EQ(m->findPedestrianPath(10), nullptr);
    // Unlike a start point, whose settings go with it as checked below, a removed decision point
    // leaves its entry under its id.
    EXPECT_TRUE(m->getPedestrianDecisionPointConfigInfo().contains(splits.id));

    // The start point goes: its paths and its generation settings.
    const long fromId = from->getId();
    // The id was copied beforehand, since the point must not be read any more once it has been
    // removed.
    gpScene->removeGPedestrianPathStartPoint(from);
    EXPECT_TRUE(m->getAllPedestrianPaths().isEmpty());
    EXPECT_FALSE(m->getPedestrianPathStartPointConfigInfo().contains(fromId));
}

// The paths of a start point come in the order they were drawn, not by id: the start point's and
// decision point's dialogs list them so.
TEST_F(PedestrianSceneTest, ThePathsOfAStartPointComeInTheOrderTheyWereDrawn)
{
    TGraphicsRectItem* plaza = area(QRectF(1000, 0, 40, 20));
    TGraphicsPedestrianPathStartPoint* from = start(plaza, QPointF(1005, 5));
    TGraphicsPedestrianPathStartPoint* elsewhere = start(plaza, QPointF(1005, 15));
    TGraphicsPedestrianPathEndPoint* to = end(plaza, QPointF(1035, 5));
    PedestriansManager* m = manager();
    // The ids 12, 5, 9 are neither rising nor falling, so a list sorted by id in either direction
    // would fail. Path 3, added in between, belongs to another start point and must not slip in.
    PedestrianPath* twelve = path(12, from, to);
    path(3, elsewhere, to);
    PedestrianPath* five = path(5, from, to);
    PedestrianPath* nine = path(9, from, to);

    EXPECT_EQ(m->getPedestrianPathsByStartPointId(from->getId()), (QList<PedestrianPath*>{twelve, five, nine}));
    EXPECT_EQ(m->getPedestrianPathIdsByStartPointId(from->getId()), (QList<long>{12, 5, 9}));
    EXPECT_EQ(m->getPedestrianPathIdsByStartPointId(elsewhere->getId()), QList<long>{3});
    EXPECT_TRUE(m->getPedestrianPathIdsByStartPointId(to->getId()).isEmpty()) << "an end point starts nothing";
}

// The check keeps the settings of a decision point that sits in no area: its default list with the
// weights the user gave, without the lists of paths that no longer pass through it.
TEST_F(PedestrianSceneTest, TheCheckKeepsTheSettingsOfADecisionPointOutsideEveryArea)
{
    TGraphicsRectItem* plaza = area(QRectF(1000, 0, 40, 20));
    TGraphicsPedestrianPathEndPoint* to = end(plaza, QPointF(1035, 15));
    PedestriansManager* m = manager();
    TGraphicsPedestrianDecisionPoint* decision = plaza->addPedestrianDecisionPoint(m, QPointF(1020, 10));
    gpScene->mlPedestrianDecisionPoint.append(decision);
    path(10, decision, to);
    PedestrianTrafficDistributionInfo interval;
    interval.timeInterval = 600000;
    interval.trafficRatio = {{10, 3}};
    PedestrianDecisionPointConfigInfo splits;
    splits.id = int(decision->getId());
    // Key -1 holds the default list, the other keys the lists for single paths. No path 7 exists
    // in this scene, so its list has to go, while the default one keeps weight 3 for path 10.
    splits.pedestrianTrafficDistributionConfigInfo = {{-1, {interval}}, {7, {interval}}};
    m->updatePedestrianDecisionPointConfigInfo(decision->getId(), splits);
    const QPointF at = decision->scenePos();
    // Without a parent the point belongs to no area. Qt leaves pos() unchanged when the parent
    // goes, although it then counts from the scene, so the scene position saved before is set
    // again to keep the point from jumping.
    decision->setParentItem(nullptr);
    decision->setPos(at);
    ASSERT_EQ(decision->area(), nullptr);

    m->verifyDecisionPointConfigInfo();
    PedestrianDecisionPointConfigInfo kept;
    ASSERT_TRUE(m->getPedestrianDecisionPointConfigInfo(decision->getId(), kept));
    EXPECT_EQ(kept.pedestrianTrafficDistributionConfigInfo.keys(), QList<int>{-1});
    ASSERT_EQ(kept.pedestrianTrafficDistributionConfigInfo.value(-1).size(), 1);
    EXPECT_EQ(kept.pedestrianTrafficDistributionConfigInfo.value(-1).first().timeInterval, 600000);
    EXPECT_EQ(kept.pedestrianTrafficDistributionConfigInfo.value(-1).first().trafficRatio, (QMap<int, int>{{10, 3}}));
    // Hosted again, the point is a child of the plaza and is destroyed along with it.
    decision->setParentItem(plaza);
}

// A pedestrian made at a start point whose area lies on an upper layer starts at that layer's z
// value; the item drawing it switches its debug text on and off from the next step.
TEST_F(PedestrianSceneTest, ANewPedestrianStartsOnItsLayerAndItsItemSwitchesItsDebugText)
{
    LayerManager layers;
    gpLayerManager = &layers;
    layers.addLayerInfo("L1", 0, true, false);
    const long upper = layers.addLayerInfo("L2", 3.5, true, false).id;
    // The layer must lie above zero, or a pedestrian left at a z of 0 could pass the comparison
    // below.
    ASSERT_GT(layers.getZValueByLayerId(upper), 0);
    // This network is made by hand instead of being read from the scene: one hall of 20 by 4 on
    // the upper layer. Hall and network are handed on by address, so both are declared before the
    // manager and outlive it.
    PlainWalkableArea hall(1, QPolygonF(QRectF(0, 0, 20, 4)), upper);
    PlainPedestrianNetwork network;
    network.addArea(&hall);
    network.addStartPoint({1, 1, QPointF(2, 2)});
    PedestrianRouteInfo route;
    route.id = 1;
    route.startPointId = 1;
    route.waypoints = {QPointF(2, 2), QPointF(18, 2)};
    // One area id for each waypoint, in the same order; both ends of the walk lie in the hall.
    route.waypointAreaIds = {1, 1};
    network.addPath(route);
    QGraphicsView view(gpScene->scene());
    {
        // An inner block, so that the manager is gone before the network it reads and before the
        // global layer manager is cleared.
        PedestriansManager walkers;
        walkers.setNetworkSource(&network);
        walkers.updatePedestrianPathStartPointConfigInfo(1, generationOf(1, 1));
        // Stays at -1 if no pedestrian is created. The direct connection reads the height at the
        // moment of creation, before a later step could change it.
        double startZ = -1;
        QObject::connect(
            &walkers, &PedestriansManager::sigCreateGPedestrian, &walkers,
            [&walkers, &startZ]() { startZ = walkers.getAllPedestrian().last()->current().zValue; },
            Qt::DirectConnection);
        PedestriansManager::RunSettings settings;
        // Ten steps a second, so the calls with 0, 100 and 200 ms below are successive steps. Even
        // arrivals instead of random ones make the only pedestrian appear in the very first of
        // them.
        settings.simuAccuracy = 10;
        settings.workerCount = 1;
        settings.poissonArrivals = false;
        walkers.prepareRun(settings);
        walkers.calcOneStep(0);
        EXPECT_DOUBLE_EQ(startZ, layers.getZValueByLayerId(upper));

        QCoreApplication::processEvents(); // the item is made from the scene mail
        TGraphicsPedestrianItem* drawn = nullptr;
        for (QGraphicsItem* item : gpScene->scene()->items())
            if (auto* pedestrian = dynamic_cast<TGraphicsPedestrianItem*>(item))
                drawn = pedestrian;
        ASSERT_NE(drawn, nullptr);
        ASSERT_EQ(walkers.getAllPedestrian().size(), 1);
        Pedestrian* walker = walkers.getAllPedestrian().first();
        EXPECT_TRUE(walker->current().infoText.isEmpty());
        // Stands in for the user switching the debug text on at the item. The request is only
        // noted, and the step at 100 ms carries it out and fills the text.
        emit drawn->shouldDebug(true);
        EXPECT_FALSE(walker->debugTrace()) << "taken by the next step, not written from the GUI thread";
        walkers.calcOneStep(100);
        EXPECT_TRUE(walker->debugTrace());
        EXPECT_TRUE(walker->current().infoText.startsWith(QStringLiteral("id:100001\n")))
            << walker->current().infoText.toStdString();
        emit drawn->shouldDebug(false);
        walkers.calcOneStep(200);
        EXPECT_FALSE(walker->debugTrace());
    }
    // Events still queued when the manager ended are delivered here, while the layer manager is
    // still in place.
    QCoreApplication::processEvents();
    gpLayerManager = nullptr;
}

// A run start that prepares the areas hands its listeners the walkable area items and the
// obstacles of the scene, in scene order; stairs are in neither list.
TEST_F(PedestrianSceneTest, TheRunStartListsTheWalkableAreasAndTheObstacles)
{
    TGraphicsRectItem* plaza = area(QRectF(1000, 0, 40, 20));
    TGraphicsRectItem* wall = area(QRectF(1050, 0, 10, 10), 1, 0, true);
    stairAlong(QLineF(QPointF(1070, 5), QPointF(1100, 5)));
    // Added after the obstacle and the stair, so the expected list {plaza, square} shows that both
    // are skipped and the order of the scene is kept.
    TGraphicsRectItem* square = area(QRectF(1000, 40, 20, 20));
    TGraphicsPedestrianPathStartPoint* from = start(plaza, QPointF(1005, 5));
    manager()->updatePedestrianPathStartPointConfigInfo(from->getId(), generationOf(from->getId(), 1));

    QList<IGraphicsRegionItem*> regions;
    QList<IGraphicsRegionItem*> obstacles;
    int starts = 0;
    // Declared after the lists and the counter, so it is destroyed first and its connections end
    // before the variables they write to.
    QObject context;
    QObject::connect(
        manager(), &PedestriansManager::sigAllPedestrianRegions, &context,
        [&](const QList<IGraphicsRegionItem*>& items) {
            regions = items;
            // Counted because the lists alone could not tell one announcement from several; the
            // run has to announce its areas exactly once.
            ++starts;
        },
        Qt::DirectConnection);
    QObject::connect(
        manager(), &PedestriansManager::sigAllPedestrianObstacles, &context,
        [&](const QList<IGraphicsRegionItem*>& items) { obstacles = items; }, Qt::DirectConnection);
    // With direct connections the lists are filled by the emitting thread during the run, with no
    // event loop needed in the test, and they are read only after it has returned.
    ASSERT_TRUE(runFor(2, 1));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(regions, (QList<IGraphicsRegionItem*>{plaza, square}));
    EXPECT_EQ(obstacles, QList<IGraphicsRegionItem*>{wall});
}

TEST_F(PedestrianSceneTest, ANewStartPointTakesTheDefaultCompositionOrTheSmallestCode)
{
    TGraphicsRectItem* plaza = area(QRectF(1000, 0, 40, 20));
    const auto composition = [](long code, const char* name) {
        PedestrianComposition c;
        c.compositionCode = code;
        c.compositionName = QString::fromUtf8(name);
        return c;
    };
    // A default name beats a smaller code: "default" gives 9 although 4 is there. Without such a
    // name the smallest code wins, 3 before 6, and an empty table gives -1.
    const struct
    {
        QList<PedestrianComposition> compositions;
        int expected;
    } cases[] = {
        {{composition(4, "mixed"), composition(9, "default")}, 9},
        {{composition(4, "mixed"), composition(2, "默认")}, 2},
        {{composition(6, "mixed"), composition(3, "students")}, 3},
        {{}, -1},
    };
    for (const auto& c : cases) {
        // Clearing the global table here is harmless to other tests, since TearDown restores the
        // saved one.
        ghPedestrianComposition.clear();
        for (const PedestrianComposition& each : c.compositions)
            ghPedestrianComposition.insert(each.compositionCode, each);
        // A fresh point for each row, so its settings are made anew from the compositions of that
        // row.
        TGraphicsPedestrianPathStartPoint* point = start(plaza, QPointF(1010, 10));
        manager()->onNewPdPathStartPointAdd(point);
        // value(0) gives a default record when the list is empty, so a missing entry shows up as a
        // wrong code and does not stop the program.
        EXPECT_EQ(manager()
                      ->getPedestrianPathStartPointConfigInfo()
                      .value(point->getId())
                      .genPedestrianConfigInfo.value(0)
                      .pedestrianCompositionCode,
                  c.expected);
    }
}

} // namespace pedestrian_scene_test
