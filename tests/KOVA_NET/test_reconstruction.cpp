// Reconstruction with lane borrowing between two opposite links: the passageway as a worked
// case, revert in the editor and during a run, the run flags, pile lines, rows read back,
// drawing and the failures.
#include <gtest/gtest.h>

#include <QGraphicsPathItem>

#include "GLimitedZone.h"
#include "GReconstruction.h"
#include "GRoadWorkZone.h"
#include "HerringbonePile.h"
#include "LimitedZone.h"
#include "NetTestSupport.h"
#include "NetworkStores.h"
#include "PassagewayLanePoint.h"
#include "Reconstruction.h"
#include "ReconstructionFixture.h"
#include "RoadWorkZone.h"
#include "ZoneLane.h"
#include "ZoneStore.h"

namespace reconstruction_test {

class ReconstructionCase : public nettest::OppositeLinksFixture
{
protected:
    void SetUp() override
    {
        OppositeLinksFixture::SetUp();
        mSource = new GRoadWorkZone(sourceZoneRecord(80, {1}), false);
        mScene->addCustomerItem(mSource);
        mLimited = new GLimitedZone(borrowedLaneRecord());
        mScene->addCustomerItem(mLimited);
        mItem = new GReconstruction(reconstructionRecord(), true);
        mItem->setIdSource([this](const QString&) { return ++mNextId; });
        mScene->addCustomerItem(mItem);
    }
    GRoadWorkZone* mSource = nullptr;
    GLimitedZone* mLimited = nullptr;
    GReconstruction* mItem = nullptr;
    long mNextId = 1000;
};

TEST_F(ReconstructionCase, BorrowingLeadsTheHighestLaneAcross)
{
    const QList<QPointF> laneBefore = mOrigin->mlGLane.at(1)->centerBreakPoints();
    ASSERT_TRUE(mItem->borrowLanes(true));
    // No up-transition or buffer sign: 20 m before the zone, 20 m after it.
    EXPECT_NEAR(mItem->passagewayStart(), 60, 1e-9);
    EXPECT_NEAR(mItem->passagewayEnd(), 140, 1e-9);
    EXPECT_NEAR(mItem->restLength(), 60, 1e-9);
    // The limited zone covers the borrowed lane between the curves, from x 130 back to 70.
    ASSERT_EQ(mLimited->record()->lanes.size(), 1);
    EXPECT_EQ(mLimited->record()->lanes.at(0)->laneNumber, 1);
    EXPECT_NEAR(mLimited->record()->location, 70, 1e-3);
    EXPECT_NEAR(mLimited->record()->zoneLength, 60, 1e-3);
    EXPECT_NEAR(mLimited->getControlLength(), 80, 1e-3);
    // The moved lane: its own points up to 60, across to the borrowed lane, back after 140.
    const QList<QVector3D> moved = mItem->lanePoints().at(1).value("center");
    const double targetY = mBorrowed->mlGLane.at(1)->centerBreakPoints().first().y();
    ASSERT_GE(moved.size(), 6);
    EXPECT_TRUE(nettest::pointNear(moved.first().toPointF(), laneBefore.first(), 1e-3));
    EXPECT_TRUE(nettest::pointNear(moved.last().toPointF(), laneBefore.last(), 1e-3));
    bool across = false;
    for (const QVector3D& p : moved)
        across |= std::abs(p.x() - 100) < 31 && std::abs(p.y() - targetY) < 1e-3;
    EXPECT_TRUE(across);
    // The lane that stays has as many points as the moved one; the link's lanes follow.
    EXPECT_EQ(mItem->lanePoints().at(0).value("center").size(), moved.size());
    EXPECT_EQ(mOrigin->mlGLane.at(1)->centerBreakPoints().size(), moved.size());
    // One borrowed lane gives both outlines; piles every 4 m along them.
    EXPECT_FALSE(mItem->leftEdge().isEmpty());
    EXPECT_FALSE(mItem->rightEdge().isEmpty());
    EXPECT_FALSE(mItem->roadEdge().isEmpty());
    EXPECT_GT(mItem->leftPiles().size(), 10);
    EXPECT_GT(mItem->roadPiles().size(), 10);
    ASSERT_NE(mItem->leftPileLine(), nullptr);
    EXPECT_EQ(mItem->leftPileLine()->pen().color(), QColor("#FF9900"));
    EXPECT_FALSE(mItem->boundingPolygon().isEmpty());
    // The passageway points of both lanes and three lines were stored.
    EXPECT_EQ(mItem->calcBorrowedNum(), 2);
    EXPECT_EQ(mItem->skippedVertexCount(), 0);
    EXPECT_FALSE(mItem->passagewayClosed());
    EXPECT_FALSE(mOrigin->flags() & QGraphicsItem::ItemIsSelectable);
    EXPECT_FALSE(mOrigin->mbEditable);
    EXPECT_EQ(mScene->findGReconstructionById(31), mItem);
}

TEST_F(ReconstructionCase, RevertRestoresTheStoredPointsAndVertexCount)
{
    const QList<QPointF> before = mOrigin->mlGLane.at(1)->centerBreakPoints();
    const int vertices = mOrigin->mpLink->mlVertex.size();
    ASSERT_TRUE(mItem->borrowLanes(true));
    ASSERT_NE(mOrigin->mlGLane.at(1)->centerBreakPoints().size(), before.size());
    mItem->revert(false);
    EXPECT_EQ(mOrigin->mpLink->mlVertex.size(), vertices);
    const QList<QPointF> after = mOrigin->mlGLane.at(1)->centerBreakPoints();
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_TRUE(nettest::pointNear(after.at(i), before.at(i), 1e-3)) << i;
    EXPECT_EQ(mItem->leftPileLine(), nullptr);
    EXPECT_TRUE(mItem->leftPiles().isEmpty());
    EXPECT_TRUE(mOrigin->flags() & QGraphicsItem::ItemIsSelectable);
    EXPECT_TRUE(mOrigin->mbEditable);
    EXPECT_TRUE(mScene->mlCustomerItem.contains(mLimited)); // kept without removal
    // Borrowing again after a revert is allowed.
    EXPECT_TRUE(mItem->borrowLanes(false));
}

TEST_F(ReconstructionCase, RevertInRunKeepsPointCountsAndFlattens)
{
    ASSERT_TRUE(mItem->borrowLanes(true));
    const int count = mItem->lanePoints().at(1).value("center").size();
    mItem->closePassageway();
    EXPECT_TRUE(mItem->passagewayClosed());
    EXPECT_EQ(mItem->leftPileLine(), nullptr);
    emit mItem->sigRevertInSimu(); // a direct call in the item's own thread
    EXPECT_TRUE(mItem->revertedInSimu());
    EXPECT_FALSE(mItem->passagewayClosed());
    const QList<QVector3D> moved = mItem->lanePoints().at(1).value("center");
    EXPECT_EQ(moved.size(), count);
    const double laneY = mItem->originLanePoints().at(1).value("center").first().y();
    for (const QVector3D& p : moved) {
        EXPECT_NEAR(p.y(), laneY, 1e-3);
        EXPECT_EQ(p.z(), float(mItem->baseZ()));
    }
    EXPECT_FALSE(mScene->mlCustomerItem.contains(mLimited));
    EXPECT_FALSE(mScene->mlRemovedCustomerItem.contains(mLimited));
    // The reconstruction keeps the zone it took off the scene and frees it with itself.
}

TEST_F(ReconstructionCase, MissingVertexIdsAreCountedNotSilent)
{
    mItem->setIdSource([](const QString&) { return 0L; });
    ASSERT_TRUE(mItem->borrowLanes(true));
    EXPECT_GT(mItem->skippedVertexCount(), 0);
    EXPECT_EQ(mOrigin->mpLink->mlVertex.size(), 2);
}

TEST_F(ReconstructionCase, NoLaneLeftMeansNoBorrowing)
{
    mItem->record()->borrowedNum = 0;
    mScene->takeOutCustomerItem(mLimited); // the item deletes the limited zone it empties
    mLimited->setParentItem(nullptr);
    EXPECT_FALSE(mItem->borrowLanes(true));
    EXPECT_EQ(mItem->limitedZone(), nullptr);
    EXPECT_EQ(mOrigin->mlGLane.at(1)->centerBreakPoints().size(), 2);
}

TEST_F(ReconstructionCase, WithoutSourceZoneNothingIsTouched)
{
    mItem->setSourceZone(nullptr);
    EXPECT_FALSE(mItem->borrowLanes(true));
    EXPECT_EQ(mItem->length(), -1);
    EXPECT_EQ(mItem->distToStartPoint(), -1);
    mItem->revert(true); // no origin link: nothing happens
    EXPECT_TRUE(mScene->mlCustomerItem.contains(mLimited));
}

TEST_F(ReconstructionCase, RowsAreReadBack)
{
    ASSERT_TRUE(mItem->borrowLanes(true));
    ASSERT_TRUE(mItem->insertRecord(gDB));
    std::unique_ptr<Reconstruction> read(NetworkStores(gDB, gNet.mId).zoneStore().reconstruction(31).recorded());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->roadWorkZoneId, 11);
    EXPECT_EQ(read->limitedZoneId, 21);
    EXPECT_NEAR(read->passagewayLength, 10, 1e-9);
    EXPECT_EQ(read->borrowedNum, 1);
    ASSERT_EQ(read->passagewayLanePoints.size(), mItem->record()->passagewayLanePoints.size());
    EXPECT_EQ(read->passagewayLanePoints.first()->laneId, mItem->record()->passagewayLanePoints.first()->laneId);
    EXPECT_FALSE(mItem->insertRecord(gDB)); // the same key again fails and says so
    mItem->record()->reconstructionId = 0;
    EXPECT_FALSE(mItem->insertRecord(gDB));
}

TEST_F(ReconstructionCase, InterfaceAnswers)
{
    nettest::ScaleGuard scale(0.5);
    ASSERT_TRUE(mItem->borrowLanes(true));
    EXPECT_NEAR(mItem->passagewayLength(Metric), 5, 1e-9);
    EXPECT_NEAR(mItem->passagewayLimitedSpeed(Default), 4 * 3.6, 1e-9);
    EXPECT_NEAR(mItem->length(), 60, 1e-9);
    EXPECT_NEAR(mItem->distToStartPoint(), 70, 1e-9);
    const Online::DynaReconstructionParam p = mItem->dynaReconstructionParam();
    EXPECT_EQ(p.beBorrowedLinkId, 2);
    // The record names the reconstruction's limited zone as limitedZoneId() does (it stayed -1).
    EXPECT_EQ(p.limitedZoneId, 21);
    EXPECT_EQ(p.limitedZoneId, mItem->limitedZoneId());
    EXPECT_NEAR(p.passagewayLength, 5, 1e-9);
    EXPECT_EQ(GReconstruction::iToGReconstruction(mItem), mItem);
}

TEST_F(ReconstructionCase, DrawingFillsThePassageway)
{
    ASSERT_TRUE(mItem->borrowLanes(true));
    const QImage image = nettest::renderItem(mItem, QSize(440, 60), QPointF(10, 40), 2);
    const int grey = nettest::pixelsWhere(image, QRect(190, 0, 60, 60), nettest::near(QColor(Qt::gray)));
    EXPECT_GT(grey, 20);
    EXPECT_EQ(nettest::pixelsWhere(image, QRect(0, 0, 60, 60), [](const QColor& c) { return c.alpha() > 0; }), 0);
}

} // namespace reconstruction_test
