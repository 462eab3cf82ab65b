// The scene items of single 3D objects and pillars as the loader puts them on the plan: a mark's
// handle at (f x, f z) and its circle on whole pixels, one item per row however often the network
// is loaded, a pillar's footprint across its link and its foot snapped onto the centre line and
// saved so.
#include <gtest/gtest.h>

#include <QGraphicsScene>

#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "ILink.h"
#include "Traffic3DFixture.h"
#include "gDatumMark.h"
#include "gviable.h"

namespace scene3d_items_test {

using traffic3d_test::Traffic3DFixture;

int itemsOfType(int type)
{
    int count = 0;
    for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem))
        count += item->type() == type ? 1 : 0;
    return count;
}

TEST(Scene3DItems, AMarkDrawsItsCircleOnTheWholePixelsOfItsHandle)
{
    QGraphicsScene scene;
    gDatumMark mark;
    GVertex anchor(12.7, -3.6, true, &mark);
    scene.addItem(&anchor);
    mark.setAnchor(&anchor);
    mark.adjust();
    EXPECT_EQ(mark.centre(), QPointF(12, -3));
    EXPECT_EQ(mark.boundingRect(), QRectF(7, -8, 10, 10));
    EXPECT_EQ(mark.type(), 115540);
    scene.removeItem(&anchor);
}

TEST_F(Traffic3DFixture, StoredMarksAndPillarsComeBackAsOneSceneItemEach)
{
    ILink* link = mBuilt.entryLinks.first();
    const QPointF onLine = link->centerBreakPoints().first();
    DatumMarkRow mark;
    mark.id = 4;
    mark.name = QStringLiteral("tree");
    mark.position = QVector3D(10, 0, 4);
    net().state().datumMarks = {mark};
    net().state().pillars = {{6, QStringLiteral("pier"), int(link->id()), float(onLine.x()), float(onLine.y()), 0}};
    ASSERT_TRUE(save());
    reload();
    reload();

    EXPECT_EQ(itemsOfType(gDatumMark::Type), 1);
    EXPECT_EQ(itemsOfType(gviable::Type), 1);
    ASSERT_EQ(net().datumMarkItems().size(), 1);
    gDatumMark* item = net().datumMarkItems().first();
    ASSERT_TRUE(item && item->anchor());
    const float f = net().getKovaPtr();
    EXPECT_GT(f, 0);
    EXPECT_EQ(item->anchor()->scenePos(), QPointF(f * 10, f * 4));
    EXPECT_EQ(item->row().name, QStringLiteral("tree"));

    gviable* pillar = net().pillarItems().first();
    ASSERT_TRUE(pillar);
    EXPECT_EQ(pillar->linkItem()->type(), NetItemType::GLinkType);
    EXPECT_FALSE(pillar->shape().isEmpty()); // the footprint across the link
    EXPECT_GT(pillar->boundingRect().width(), 0);
}

TEST_F(Traffic3DFixture, APillarOffItsLinkIsSnappedOntoTheCentreLineAndSavedSo)
{
    ILink* link = mBuilt.entryLinks.first();
    const QList<QPointF> centre = link->centerBreakPoints();
    ASSERT_GE(centre.size(), 2);
    const QPointF middle = (centre.at(0) + centre.at(1)) / 2;
    const QPointF off = middle + QPointF(0.7, 0.9);
    net().state().pillars = {{6, QStringLiteral("pier"), int(link->id()), float(off.x()), float(off.y()), 0}};
    ASSERT_TRUE(save());
    reload();
    ASSERT_EQ(net().pillarItems().size(), 1);
    gviable* pillar = net().pillarItems().first();
    pillar->snapToLink();
    QPointF nearest;
    int segment = -1;
    gGeometryTools.getNearestProofFromPointToPoints(off, centre, nearest, segment, 0);
    ASSERT_GE(segment, 0);
    EXPECT_NEAR(pillar->x(), nearest.x(), 1e-3);
    EXPECT_NEAR(pillar->y(), nearest.y(), 1e-3);
    EXPECT_EQ(pillar->segmentIndex(), segment);

    ASSERT_TRUE(save());
    reload();
    ASSERT_EQ(net().state().pillars.size(), 1);
    EXPECT_NEAR(net().state().pillars.first().x, nearest.x(), 1e-3);
    EXPECT_NEAR(net().state().pillars.first().y, nearest.y(), 1e-3);
}

// The composite model's removal hook reaches the 3D objects: a pillar and a mark deleted through
// it leave the scene's lists and the state, and the hook answers true; an item that is no 3D
// object (a link), or a pillar already gone, is left to the other models: false.
TEST_F(Traffic3DFixture, TheCompositesRemovalHookTakesThreeDObjectsOff)
{
    ILink* link = mBuilt.entryLinks.first();
    const QPointF onLine = link->centerBreakPoints().first();
    DatumMarkRow mark;
    mark.id = 4;
    mark.position = QVector3D(10, 0, 4);
    net().state().datumMarks = {mark};
    net().state().pillars = {{6, QStringLiteral("pier"), int(link->id()), float(onLine.x()), float(onLine.y()), 0}};
    ASSERT_TRUE(save());
    reload();
    ASSERT_EQ(net().pillarItems().size(), 1);
    ASSERT_EQ(net().datumMarkItems().size(), 1);
    QGraphicsItem* pillar = net().pillarItems().first();
    QGraphicsItem* markItem = net().datumMarkItems().first();
    QGraphicsItem* linkItem = nullptr;
    for (QGraphicsItem* item : gpScene->items())
        if (item->type() == NetItemType::GLinkType)
            linkItem = item;
    ASSERT_TRUE(linkItem);

    struct Case
    {
        const char* what;
        QGraphicsItem* item;
        bool removed;
        int pillarsLeft, marksLeft;
    };
    const Case cases[] = {
        {"a link", linkItem, false, 1, 1},         {"the pillar", pillar, true, 0, 1},
        {"the pillar again", pillar, false, 0, 1}, {"the mark", markItem, true, 0, 0},
        {"nothing", nullptr, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(gpPubModel->modelNet()->removeItemFromScene(c.item), c.removed);
        EXPECT_EQ(net().pillarItems().size(), c.pillarsLeft);
        EXPECT_EQ(net().state().pillars.size(), c.pillarsLeft);
        EXPECT_EQ(net().datumMarkItems().size(), c.marksLeft);
        EXPECT_EQ(net().state().datumMarks.size(), c.marksLeft);
    }
}

} // namespace scene3d_items_test
