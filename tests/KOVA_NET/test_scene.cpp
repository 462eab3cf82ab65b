// The scene registry: adding and finding every built kind by id and by point, the id caches
// (also under concurrent look-ups), customer items, relations, the background map, a scene
// without a view, and the network area.
#include "NetItemFixture.h"

#include <cmath>

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <thread>

#include "CustomerGraphicsObject.h"
#include "GBackgroundMap.h"
#include "GVertex.h"
#include "NetItemType.h"

using namespace nettest;

namespace {
// The tests lay out a tiny road network in the fixture's scene, ask the scene for items and
// compare the answers with the pointers kept while building. Most start with buildPair(), whose
// ids and geometry the expected values rest on. Look-ups by id fill caches as they go, so the
// order of calls matters in the cache tests. Relation queries come after buildRelations(), which
// takes a snapshot of the lane connectors. The background map tests need no network: they check
// its bounds and the pixels it paints.
class SceneTest : public NetItemFixture
{
protected:
    // Two east-running links joined by a connector with two lane connectors.
    void buildPair()
    {
        // Link 1 ends at x = 100 and link 2 starts at x = 120, so only the connector covers the
        // gap. Each link has two lanes 3.5 m wide. The connector's pairs are lane indexes counted
        // from 0, while lane ids count from 1: index 1 of link 1 is lane 12.
        mA = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
        mB = addLink(2, {{120, 0, 0}, {220, 0, 0}}, {3.5, 3.5});
        mC = addConnector(5, mA, mB, {{0, 0}, {1, 1}});
    }
    GLink* mA = nullptr;
    GLink* mB = nullptr;
    GConnector* mC = nullptr;
};

// A minimal customer item whose type and id are set by the test, so one class can stand for zones
// of several kinds. It has no parent and names no road.
class ZoneObject : public CustomerGraphicsObject
{
public:
    ZoneObject(int type, long id) : CustomerGraphicsObject(nullptr), mType(type), mId(id) {}
    int type() const override { return mType; }
    long long identification() override { return mId; }
    QRectF boundingRect() const override { return QRectF(0, 0, 1, 1); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    int mType;
    long mId;
};
} // namespace

TEST_F(SceneTest, FindsEveryBuiltKindByIdAndNullForKindsWithoutLookup)
{
    buildPair();
    GLane* lane = mA->mlGLane.at(1);
    GLaneConnector* glc = mC->gLaneConnectors().at(1);
    // Both id and type must match: id 1 belongs to a link, so asking for it as a signal lamp gives
    // null.
    const struct
    {
        long id;
        int type;
        QGraphicsItem* expected;
    } cases[] = {
        {1, NetItemType::GLinkType, mA},
        {2, NetItemType::GLinkType, mB},
        {lane->id(), NetItemType::GLaneType, lane},
        {5, NetItemType::GConnectorType, mC},
        {glc->id(), NetItemType::GLaneConnectorType, nullptr}, // no lookup for lane connectors
        {99, NetItemType::GLinkType, nullptr},
        {1, NetItemType::GSignalLampType, nullptr},
        {1, NetItemType::GVehicleTravelDetectorType, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mScene->findItemById(c.id, c.type), c.expected) << c.id << " " << c.type;

    EXPECT_EQ(mScene->findGLaneConnectorByID(glc->id()), glc);
    EXPECT_EQ(mScene->findGLaneConnectorByID(12, 22), glc); // lane 2 of link 1 to lane 2 of link 2
    // Lanes 11 and 22 both exist, but the connector joins only 11 to 21 and 12 to 22.
    EXPECT_EQ(mScene->findGLaneConnectorByID(11, 22), nullptr);
    EXPECT_EQ(mScene->findGConnectorByLinkIds(1, 2), mC);
    // Direction counts: the connector runs from link 1 to link 2, so the reversed pair finds
    // nothing.
    EXPECT_EQ(mScene->findGConnectorByLinkIds(2, 1), nullptr);
    EXPECT_EQ(mScene->findGConnectorByTwoGLink(mA, mB), mC);
    EXPECT_EQ(mScene->findGLaneConnectorByFromGLaneAndToGLink(lane, mB), QList<GLaneConnector*>{glc});
    EXPECT_TRUE(mScene->findGLaneConnectorByFromGLaneAndToGLink(nullptr, mB).isEmpty());
    EXPECT_TRUE(mScene->findGLaneConnectorByFromGLaneAndToGLink(lane, nullptr).isEmpty());
    EXPECT_EQ(mScene->lLinkId(), (QList<long>{1, 2}));
    EXPECT_EQ(mScene->lConnectorId(), QList<long>{5});
}

TEST_F(SceneTest, IdCachesFillOnHitsOnlyAndServeLaterLookups)
{
    buildPair();
    EXPECT_EQ(mScene->cachedGLinkCount(), 0);
    EXPECT_EQ(mScene->findGLinkByLinkID(42), nullptr);
    // A miss leaves no entry behind. A remembered null would hide a link that gets this id later.
    EXPECT_EQ(mScene->cachedGLinkCount(), 0);
    EXPECT_EQ(mScene->findGLinkByLinkID(2), mB);
    EXPECT_EQ(mScene->cachedGLinkCount(), 1);
    // Served from the cache even after the list lost it (removal drops the entry itself).
    mScene->mlGLink.removeAll(mB);
    EXPECT_EQ(mScene->findGLinkByLinkID(2), mB);
    mScene->uncacheGLink(2);
    // With the entry dropped, the look-up falls back to the list, which no longer holds the link.
    EXPECT_EQ(mScene->findGLinkByLinkID(2), nullptr);
    mScene->mlGLink.append(mB);
}

TEST_F(SceneTest, ConcurrentLookupsFromRunThreadsAreSafe)
{
    buildPair();
    // Look-ups that miss the cache write it; several threads at once must not race (run under
    // ThreadSanitizer by the sanitizer script).
    std::vector<std::thread> threads;
    // Four threads may count at once, hence the atomic. The threads only count mismatches; the
    // checks themselves run on the main thread after the joins.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                // Even i asks for link 1 and odd i for link 2, so the threads compete for the same
                // two entries while the cache is still filling.
                if (mScene->findGLinkByLinkID(1 + i % 2) != (i % 2 ? mB : mA))
                    ++wrong;
                if (mScene->findGConnectorByConnID(5) != mC)
                    ++wrong;
            }
        });
    // The threads use local variables by reference, so they must end before the result is read and
    // before the test returns.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(mScene->cachedGLinkCount(), 2);
    // Dropping link 1 leaves one cached link; fillIdCaches() must bring the count back to 2
    // without any look-up.
    mScene->uncacheGLink(1);
    mScene->fillIdCaches();
    EXPECT_EQ(mScene->cachedGLinkCount(), 2);
    EXPECT_EQ(mScene->cachedGConnectorCount(), 1);
}

TEST_F(SceneTest, FindsByPointWithinATenthOfAMetre)
{
    for (double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        ScaleGuard guard(scale);
        // The fixture was set up before this scale applied, so the scene is built afresh to give
        // the lanes widths in the new scale.
        TearDown();
        SetUp();
        buildPair();
        // At scale 0.5 a metre is 2 pixels, so the lane centre at 1.75 m lies at y = 3.5 and the
        // road edge at 3.5 m lies at y = 7. The x values are plain pixels and stay the same at
        // both scales.
        const double m = 1 / scale; // one metre in pixels
        // Lane 1 (rightmost) lies at +y: its centre 1.75 m right of the vertex line.
        EXPECT_EQ(mScene->identifyGLane(QPointF(50, 1.75 * m)), mA->mlGLane.at(0));
        EXPECT_EQ(mScene->identifyGLane(QPointF(50, -1.75 * m)), mA->mlGLane.at(1));
        EXPECT_EQ(mScene->identifyGLink(QPointF(50, 1.75 * m)), mA);
        EXPECT_EQ(mScene->identifyGLink(QPointF(150, 1 * m)), mB);
        // Outside the road, 0.05 m beyond the edge, the box still meets the link; 0.5 m does not.
        EXPECT_EQ(mScene->identifyItem(QPointF(50, 3.55 * m), NetItemType::GLinkType), mA);
        EXPECT_EQ(mScene->identifyItem(QPointF(50, 4.0 * m), NetItemType::GLinkType), nullptr);
        EXPECT_EQ(mScene->identifyGLink(QPointF(50, 500)), nullptr);
        EXPECT_EQ(mScene->identifyGLane(QPointF(50, 500)), nullptr);
        // Between the links only the connector is there.
        EXPECT_EQ(mScene->identifyGLaneConnector(QPointF(110, 1.75 * m)), mC->gLaneConnectors().at(0));
        EXPECT_EQ(mScene->identifyGConnector(QPointF(110, 1.75 * m)), mC);
        EXPECT_EQ(mScene->identifyGConnector(QPointF(50, 1.75 * m)), nullptr);
    }
}

TEST_F(SceneTest, CustomerItemsAreAddedOnceAndFoundByTypeAndId)
{
    auto* zone = new ZoneObject(NetItemType::GAccidentZoneType, 8);
    mScene->addCustomerItem(zone);
    // Adding the same pointer again must change neither the list nor the road index.
    mScene->addCustomerItem(zone);
    EXPECT_EQ(mScene->mlCustomerItem.size(), 1);
    // An item without a road is filed under the null key.
    EXPECT_EQ(mScene->mhCustomerItemOnRoad.count(nullptr), 1);
    EXPECT_EQ(mScene->findItemByTypeAndId(NetItemType::GAccidentZoneType, 8), zone);
    EXPECT_EQ(mScene->findItemByTypeAndId(NetItemType::GRoadWorkZoneType, 8), nullptr);
    EXPECT_EQ(zone->scene(), mScene->scene());

    auto* later = new ZoneObject(NetItemType::GRoadWorkZoneType, 3);
    // Put on the removal list by hand, to show that adding it as a future item takes it off again.
    mScene->mlRemovedCustomerItem.append(later);
    mScene->addFutureCustomerItem(later);
    mScene->addFutureCustomerItem(later);
    EXPECT_EQ(mScene->mlFutureCustomerItem.size(), 1);
    EXPECT_TRUE(mScene->mlRemovedCustomerItem.isEmpty());
    mScene->addCustomerItemRemoveInSimu(later);
    // Qt ignores setSelected(true) on an item without the ItemIsSelectable flag, so an unselected
    // item passes only if it lacks that flag.
    EXPECT_TRUE(later->isSelected() || !later->flags().testFlag(QGraphicsItem::ItemIsSelectable));
    EXPECT_EQ(mScene->mlCustomerItemRemovedInSimu.size(), 1);
    // The scene deletes it with its items (future items belong to it).
}

TEST_F(SceneTest, RelationsIndexLaneConnectorsPerLaneAndEveryOneHasACrossingList)
{
    buildPair();
    mScene->buildRelations();
    GLaneConnector* right = mC->gLaneConnectors().at(0);
    GLaneConnector* left = mC->gLaneConnectors().at(1);
    // Seen from a lane, "from" lists the lane connectors that arrive at it and "to" those that
    // leave it.
    EXPECT_EQ(mB->mlGLane.at(0)->fromLaneConnectors(), QList<ILaneConnector*>{right});
    EXPECT_EQ(mA->mlGLane.at(1)->toLaneConnectors(), QList<ILaneConnector*>{left});
    EXPECT_TRUE(mA->mlGLane.at(0)->fromLaneConnectors().isEmpty());
    EXPECT_EQ(mB->mlGLane.at(1)->fromLaneObject(left->id()), left);
    // The search covers only what arrives at this lane; the right lane connector ends on the other
    // one.
    EXPECT_EQ(mB->mlGLane.at(1)->fromLaneObject(right->id()), nullptr);
    for (GLaneConnector* glc : {right, left}) {
        // True means that a crossing list exists for the lane connector, even an empty one.
        EXPECT_TRUE(mScene->judgeGlcHaveCrossPoint(glc));
        ASSERT_NE(mScene->lCrossPointInfo(glc), nullptr);
        EXPECT_TRUE(mScene->lCrossPointInfo(glc)->isEmpty()); // no connector area: no partners
        ASSERT_NE(mScene->lGLaneConnectorInSameArea(glc), nullptr);
    }
    // The caller owns the returned list, so the unique_ptr frees it.
    std::unique_ptr<QList<GLaneConnector*>> merging(mScene->lGLaneConnectorMerging(mB->mlGLane.at(0)->id()));
    EXPECT_EQ(*merging, QList<GLaneConnector*>{right});

    // Building twice gives the same; a lane connector made since is not known.
    mScene->buildRelations();
    EXPECT_EQ(mScene->mhToGLaneConnector.size(), 2);
    // Makes new lane connector items. The relations still hold the old ones as keys, so the new
    // item has no crossing list until they are built again.
    mC->buildGLaneConnectors();
    EXPECT_EQ(mScene->lCrossPointInfo(mC->gLaneConnectors().at(0)), nullptr);
    mScene->removeRelations();
    EXPECT_TRUE(mScene->mhFromGLaneConnector.isEmpty());
}

TEST_F(SceneTest, TwoArrivingLaneConnectorsMergeIntoOneLane)
{
    GLink* a = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
    GLink* b = addLink(2, {{120, 0, 0}, {220, 0, 0}}, {3.5});
    // Both lanes of link 1 lead to the only lane of link 2.
    addConnector(5, a, b, {{0, 0}, {1, 0}});
    mScene->buildRelations();
    std::unique_ptr<QList<GLaneConnector*>> merging(mScene->lGLaneConnectorMerging(b->mlGLane.first()->id()));
    EXPECT_EQ(merging->size(), 2);
    // An unknown lane id gives an empty list rather than null, and the caller owns that one too.
    std::unique_ptr<QList<GLaneConnector*>> none(mScene->lGLaneConnectorMerging(12345));
    EXPECT_TRUE(none->isEmpty());
}

TEST_F(SceneTest, RoadNetworkAreaIsInSquareMetres)
{
    ScaleGuard guard(0.5);
    EXPECT_DOUBLE_EQ(mScene->calcRoadNetArea(), 0);
    addLink(1, {{0, 0, 0}, {200, 100, 0}}, {3.5});
    // The vertices span 200 by 100 pixels, which at 0.5 m per pixel is 100 m by 50 m, or 5000
    // square metres. The lane width adds nothing.
    EXPECT_DOUBLE_EQ(mScene->calcRoadNetArea(), 5000);
}

TEST_F(SceneTest, SceneWithoutViewHoldsListsOnly)
{
    GraphicsScene holder; // no view
    EXPECT_EQ(holder.scene(), nullptr);
    EXPECT_EQ(holder.backgroundMap(), nullptr);
    buildPair();
    holder.addItem(mA); // ignored
    EXPECT_EQ(mA->scene(), mScene->scene());
    EXPECT_TRUE(holder.items().isEmpty());
    EXPECT_EQ(holder.identifyGLink(QPointF(50, 0)), nullptr);
    holder.addItemToList(mA);
    holder.addItemToList(mA->mlGLane.first());
    holder.addItemToList(mA->mlGVertex.first()); // vertices have no list: ignored
    EXPECT_EQ(holder.mlGLink, QList<GLink*>{mA});
    // Listing a link does not list its lanes: the one entry is the lane added by itself.
    EXPECT_EQ(holder.mlGLane.size(), 1);
    // Sharing the lists of another scene leaves the caches alone.
    mScene->findGLinkByLinkID(1);
    // Copies the item pointers, so both scenes now list the same items, while the link just cached
    // in mScene stays out of the holder's cache.
    holder = *mScene;
    EXPECT_EQ(holder.mlGLink, mScene->mlGLink);
    EXPECT_EQ(holder.cachedGLinkCount(), 0);
    // QList copies its shared data on write, so clearing the holder's lists leaves those of mScene
    // full.
    holder.mlGLink.clear(); // the holder owns nothing
    holder.mlGLane.clear();
    holder.mlGConnector.clear();
    holder.mlGLaneConnector.clear();
}

TEST_F(SceneTest, InitEmptiesTheSceneButKeepsTheBackgroundMap)
{
    buildPair();
    mScene->buildRelations();
    mScene->init();
    EXPECT_TRUE(mScene->mlGLink.isEmpty());
    EXPECT_TRUE(mScene->mlGLaneConnector.isEmpty());
    EXPECT_TRUE(mScene->mhFromGLaneConnector.isEmpty());
    // Null here needs the cache emptied as well as the list, since a cached link would be served
    // without the list.
    EXPECT_EQ(mScene->findGLinkByLinkID(1), nullptr);
    EXPECT_EQ(mScene->items().size(), 2); // background map and grid group
    EXPECT_EQ(mScene->backgroundMap()->scene(), mScene->scene());
    // The lower z value keeps the map beneath the grid group, and both lie far below items at Qt's
    // default of 0.
    EXPECT_DOUBLE_EQ(mScene->backgroundMap()->zValue(), -100000);
    EXPECT_DOUBLE_EQ(mScene->mpItemGroup->zValue(), -99990);
}

TEST(BackgroundMapTest, BoundsFollowThePictureAndTheFactor)
{
    GBackgroundMap map;
    EXPECT_TRUE(map.boundingRect().isEmpty());
    QImage image(1000, 500, QImage::Format_RGB32);
    image.fill(Qt::green);
    map.setPixmap(QPixmap::fromImage(image));
    map.setScaleFactor(0.5);
    // 1000 x 500 pixels at factor 0.5 give 500 x 250, centred on the origin: left -250, top -125.
    EXPECT_EQ(map.boundingRect(), QRectF(-250, -125, 500, 250));
    // NaN is tried as well because every ordered comparison with it is false, so a plain "<= 0"
    // test would let it through.
    for (double ignored : {0.0, -1.0, std::nan("")}) {
        map.setScaleFactor(ignored);
        EXPECT_DOUBLE_EQ(map.scaleFactor(), 0.5);
    }
    EXPECT_EQ(map.pixmapRect(), map.boundingRect());
}

TEST(BackgroundMapTest, PaintsThePictureCentredAndNothingWhileBusy)
{
    GBackgroundMap map;
    QImage picture(101, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    map.setPixmap(QPixmap::fromImage(picture));
    QImage canvas(200, 100, QImage::Format_RGB32);
    // Each call starts from a white canvas, so no red is left from the call before. The painter
    // ends with the lambda, before any pixel is read.
    auto render = [&] {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        // Moves the map's origin to the middle of the 200 x 100 canvas.
        painter.translate(100, 50);
        map.paint(&painter, nullptr, nullptr);
    };
    render();
    // Drawn from x = -50 (101/2 truncated), so column 100-50 is red and 100-51 is not.
    EXPECT_EQ(canvas.pixelColor(50, 50), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(49, 50), QColor(Qt::white));
    gNet.setBackgroundMapBusy(true);
    render();
    // The flag sits in the global network object, so it is reset before the check and cannot reach
    // later tests.
    gNet.setBackgroundMapBusy(false);
    // Column 60 lies inside the picture's columns 50 to 150, so white means that nothing was
    // painted.
    EXPECT_EQ(canvas.pixelColor(60, 50), QColor(Qt::white));
}
