// Connector areas: ids, heights, membership, bounds and centre of the area item, and how a
// link groups the connectors at its ends into areas (overlap by height, distance and outline;
// empty areas leaving the scene), with the scene's same-area relation.
#include "NetItemFixture.h"

#include "GConnectorArea.h"
#include "NetItemType.h"

using namespace nettest;

namespace {
class ConnectorAreaTest : public NetItemFixture
{
protected:
    // Link a ends at (100, 0); b and c start beside each other just after it.
    void buildFork()
    {
        mA = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
        mB = addLink(2, {{120, -5, 0}, {220, -5, 0}}, {3.5});
        mC = addLink(3, {{120, 5, 0}, {220, 5, 0}}, {3.5});
        mAB = addConnector(12, mA, mB, {{1, 0}});
        mAC = addConnector(13, mA, mC, {{0, 0}});
    }
    // An area owned by the scene's toolkit scene and listed in it.
    GConnectorArea* sceneArea(GConnectorArea* area)
    {
        mScene->mlGConnectorArea.append(area);
        mScene->addItem(area);
        return area;
    }
    GLink* mA = nullptr;
    GLink* mB = nullptr;
    GLink* mC = nullptr;
    GConnector* mAB = nullptr;
    GConnector* mAC = nullptr;
};
} // namespace

TEST_F(ConnectorAreaTest, IdsHeightsAndMembership)
{
    buildFork();
    GConnectorArea::generId = 7;
    GConnectorArea* area = sceneArea(new GConnectorArea(static_cast<QGraphicsItem*>(nullptr)));
    EXPECT_EQ(area->id(), 8);
    EXPECT_EQ(GConnectorArea::generId, 8);
    EXPECT_EQ(area->type(), NetItemType::GConnectorAreaType);
    EXPECT_EQ(mScene->findItemById(8, NetItemType::GConnectorAreaType), area);

    // First member at z 5 -> 4.9; a higher one leaves it; a lower one lowers it.
    const struct
    {
        GConnector* connector;
        double z;
        double areaZ;
    } steps[] = {{mAB, 5, 4.9}, {mAC, 6, 4.9}};
    for (const auto& s : steps) {
        s.connector->setZValue(s.z);
        area->addGConnector(s.connector);
        EXPECT_NEAR(area->zValue(), s.areaZ, 1e-12);
    }
    GConnector* lower = addConnector(23, mB, mC, {{0, 0}});
    lower->setZValue(3);
    area->addGConnector(lower);
    EXPECT_NEAR(area->zValue(), 2.9, 1e-12);
    area->addGConnector(mAB); // again: one entry
    area->addGConnector(nullptr);
    EXPECT_EQ(area->gConnectors(), (QList<GConnector*>{mAB, mAC, lower}));
    EXPECT_EQ(mAB->gLaneConnectors().first()->parentItem(), area);

    area->removeGConnector(mAB);
    EXPECT_EQ(mAB->gLaneConnectors().first()->parentItem(), mAB);
    EXPECT_EQ(area->gConnectors().size(), 2);
    EXPECT_NEAR(area->zValue(), 2.9, 1e-12); // removal keeps the height
}

TEST_F(ConnectorAreaTest, EmptyAreaHeightBoundsAndCentre)
{
    GConnectorArea* area = sceneArea(new GConnectorArea(static_cast<QGraphicsItem*>(nullptr)));
    area->adjust();
    EXPECT_NEAR(area->zValue(), 9999.9, 1e-9);
    EXPECT_EQ(area->centerPoint(Default), QPointF(0, 0));
    area->setPolygon(QPolygonF(QRectF(0, 0, 100, 50)));
    EXPECT_EQ(area->boundingRect(), QRectF(QPointF(-10, -10), QPointF(120, 70)));
    area->zoomPolygon(0); // refused: no point goes to infinity
    EXPECT_EQ(area->polygon(), QPolygonF(QRectF(0, 0, 100, 50)));

    buildFork();
    area->addGConnector(mAB);
    // Mean of a's last and b's first centre point.
    const QPointF pixels = area->centerPoint(Default);
    EXPECT_TRUE(pointNear(pixels, QPointF(110, -2.5), 1e-9));
    ScaleGuard half(0.5);
    EXPECT_TRUE(pointNear(area->centerPoint(Metric), pixels * 0.5, 1e-9));
}

TEST_F(ConnectorAreaTest, LeavingConnectorsShareOneAreaAndTheRelationsSeeIt)
{
    buildFork();
    const QList<GConnectorArea*> made = mA->adjustToConnectorArea(true);
    ASSERT_EQ(made.size(), 1); // the second connector overlaps the first one's area
    GConnectorArea* area = made.first();
    EXPECT_EQ(mScene->mlGConnectorArea, made);
    EXPECT_EQ(area->gConnectors(), (QList<GConnector*>{mAB, mAC}));
    EXPECT_EQ(mAB->mpGConnectorArea, area);
    EXPECT_EQ(mAC->mpGConnectorArea, area);
    EXPECT_EQ(area->areaRecord(), nullptr); // no database: an area without record
    EXPECT_FALSE(area->unitedPolygon().isEmpty());

    mScene->buildRelations();
    GLaneConnector* ab = mAB->gLaneConnectors().first();
    GLaneConnector* ac = mAC->gLaneConnectors().first();
    ASSERT_NE(mScene->lGLaneConnectorInSameArea(ab), nullptr);
    EXPECT_EQ(*mScene->lGLaneConnectorInSameArea(ab), (QList<GLaneConnector*>{ac}));
    EXPECT_EQ(*mScene->lGLaneConnectorInSameArea(ac), (QList<GLaneConnector*>{ab}));
}

TEST_F(ConnectorAreaTest, ALaneConnectorInSeveralAreasCollectsFromEachInTheAreasOrder)
{
    // ab sits in two areas; an area without it gives it nothing, one of its areas that lists ab's
    // connector beside itself gives each other lane connector once.
    buildFork();
    GConnector* bc = addConnector(23, mB, mC, {{0, 0}});
    GConnectorArea* first = sceneArea(new GConnectorArea(static_cast<QGraphicsItem*>(nullptr)));
    GConnectorArea* without = sceneArea(new GConnectorArea(static_cast<QGraphicsItem*>(nullptr)));
    GConnectorArea* second = sceneArea(new GConnectorArea(static_cast<QGraphicsItem*>(nullptr)));
    first->addGConnector(mAB);
    first->addGConnector(mAC);
    without->addGConnector(bc);
    second->addGConnector(bc);
    second->addGConnector(mAB);

    mScene->buildRelations();
    GLaneConnector* ab = mAB->gLaneConnectors().first();
    GLaneConnector* ac = mAC->gLaneConnectors().first();
    GLaneConnector* lbc = bc->gLaneConnectors().first();
    ASSERT_NE(mScene->lGLaneConnectorInSameArea(ab), nullptr);
    EXPECT_EQ(*mScene->lGLaneConnectorInSameArea(ab), (QList<GLaneConnector*>{ac, lbc}));
    EXPECT_EQ(*mScene->lGLaneConnectorInSameArea(ac), (QList<GLaneConnector*>{ab}));
    EXPECT_EQ(*mScene->lGLaneConnectorInSameArea(lbc), (QList<GLaneConnector*>{ab}));
}

TEST_F(ConnectorAreaTest, HeightDecidesBetweenJoiningAndANewArea)
{
    // Three connectors leave a; the first makes an area at -0.1; one 2 units above the area
    // joins it, one 3 units above gets its own area 0.1 below itself.
    mA = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5, 3.5});
    mB = addLink(2, {{120, -5, 0}, {220, -5, 0}}, {3.5});
    mC = addLink(3, {{120, 0, 0}, {220, 0, 0}}, {3.5});
    GLink* d = addLink(4, {{120, 5, 0}, {220, 5, 0}}, {3.5});
    GConnector* first = addConnector(12, mA, mB, {{2, 0}});
    GConnector* near = addConnector(13, mA, mC, {{1, 0}});
    GConnector* far = addConnector(14, mA, d, {{0, 0}});
    first->setZValue(0);
    near->setZValue(1.9);
    far->setZValue(2.9);
    const QList<GConnectorArea*> made = mA->adjustToConnectorArea(false);
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made.at(0)->gConnectors(), (QList<GConnector*>{first, near}));
    EXPECT_EQ(made.at(1)->gConnectors(), (QList<GConnector*>{far}));
    EXPECT_NEAR(made.at(1)->zValue(), 2.8, 1e-12);
}

TEST_F(ConnectorAreaTest, ConnectorFarFromTheCentreDoesNotJoinDespiteOverlap)
{
    // Area centre (650, 0); the second connector's ends lie 350 px away at scale 1 (> 200 m)
    // although its outline crosses the first one's.
    mA = addLink(1, {{0, 0, 0}, {300, 0, 0}}, {3.5});
    mB = addLink(2, {{1000, 0, 0}, {1100, 0, 0}}, {3.5});
    mC = addLink(3, {{1000, 2, 0}, {1100, 2, 0}}, {3.5});
    addConnector(12, mA, mB, {{0, 0}});
    addConnector(13, mA, mC, {{0, 0}});
    EXPECT_EQ(mA->adjustToConnectorArea(false).size(), 2);
    // At scale 0.1 (200 m = 2000 px) they share one area.
    mScene->mlRemovedGConnectorArea += mScene->mlGConnectorArea;
    mScene->mlGConnectorArea.clear();
    ScaleGuard coarse(0.1);
    EXPECT_EQ(mA->adjustToConnectorArea(false).size(), 1);
}

TEST_F(ConnectorAreaTest, AreasWithoutChildrenLeaveTheSceneForTheRemovedList)
{
    buildFork();
    mA->adjustToConnectorArea(false);
    GConnectorArea* empty = sceneArea(new GConnectorArea(static_cast<QGraphicsItem*>(nullptr)));
    ASSERT_EQ(mScene->mlGConnectorArea.size(), 2);
    mB->adjustFromConnectorArea(false);
    EXPECT_EQ(mScene->mlGConnectorArea.size(), 1);
    EXPECT_EQ(mScene->mlRemovedGConnectorArea, (QList<GConnectorArea*>{empty}));
    EXPECT_EQ(empty->scene(), nullptr);
}
