// A reconstruction over a real road-work zone along the user's path: the zone, the limited zone
// and the reconstruction are written into a network file made from the shipped template, read
// back and built as the loader builds them, so that the reconstruction borrows by itself. The
// generated replacement zones, their pile lines, the run-time closing and the revert.
#include <gtest/gtest.h>

#include <QGraphicsPathItem>
#include <QLineF>
#include <QPointer>

#include <algorithm>

#include "DBTools.h"
#include "GLane.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GReconstruction.h"
#include "GRoadWorkZone.h"
#include "GVertex.h"
#include "HerringbonePile.h"
#include "IdTable.h"
#include "LimitedZone.h"
#include "NetTestSupport.h"
#include "NetworkStores.h"
#include "Reconstruction.h"
#include "ReconstructionFixture.h"
#include "RoadWorkZone.h"
#include "Vertex.h"
#include "ZoneLane.h"
#include "ZoneStore.h"

namespace reconstruction_roadwork_test {

// Distance from p to the segment a-b (pixels).
double segmentDistance(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double squared = QPointF::dotProduct(d, d);
    const double t = squared > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / squared, 0.0, 1.0) : 0.0;
    return QLineF(p, a + t * d).length();
}

QList<int> laneNumbersOf(GRoadWorkZone* zone)
{
    QList<int> numbers;
    for (const ZoneLane* lane : zone->record()->lanes)
        numbers << lane->laneNumber;
    return numbers;
}

// The road-work zone closes both origin lanes over 40 px; one lane is borrowed.
class ReconstructionFromFile : public nettest::OppositeLinksFixture
{
protected:
    // Writes the three rows with the items that own them, takes those items off the scene and
    // builds new ones from the rows read back, in the loader's order and with its flags.
    void saveAndLoad(double location)
    {
        RoadWorkZone* source = sourceZoneRecord(location, {0, 1});
        source->name = QStringLiteral("works");
        source->createCPUTime = 123456;
        Reconstruction* record = reconstructionRecord();

        auto* zone = new GRoadWorkZone(source, false);
        auto* limitedItem = new GLimitedZone(borrowedLaneRecord());
        mScene->addCustomerItem(zone);
        mScene->addCustomerItem(limitedItem);
        // As the map tool makes it: borrowed by its creator, which stores the lane points; the
        // saver reverts before it writes.
        auto* drawn = new GReconstruction(record, true);
        mScene->addCustomerItem(drawn);
        ASSERT_TRUE(drawn->borrowLanes(true));
        drawn->revert(false);
        ASSERT_FALSE(record->passagewayLanePoints.isEmpty());
        ASSERT_TRUE(zone->insertRecord(gDB));
        ASSERT_TRUE(limitedItem->insertRecord(gDB));
        ASSERT_TRUE(drawn->insertRecord(gDB));
        for (CustomerGraphicsObject* item :
             {static_cast<CustomerGraphicsObject*>(drawn), static_cast<CustomerGraphicsObject*>(limitedItem),
              static_cast<CustomerGraphicsObject*>(zone)})
            mScene->removeCustomerItem(item, nullptr, false);

        RoadWorkZone* readZone = NetworkStores(gDB, gNet.mId).zoneStore().roadWorkZone(11).recorded();
        LimitedZone* readLimited = NetworkStores(gDB, gNet.mId).zoneStore().limitedZone(21).recorded();
        Reconstruction* readRecord = NetworkStores(gDB, gNet.mId).zoneStore().reconstruction(31).recorded();
        ASSERT_TRUE(readZone && readLimited && readRecord);
        mSource = new GRoadWorkZone(readZone, false);
        mScene->addCustomerItem(mSource);
        mLimited = new GLimitedZone(readLimited);
        mScene->addCustomerItem(mLimited);
        mFirstFreeId = 0;
        IdTable(gDB).draw(QStringLiteral("RoadWorkZone"), mFirstFreeId).recorded();
        mItem = new GReconstruction(readRecord, false);
        mScene->addCustomerItem(mItem);
    }

    GRoadWorkZone* mSource = nullptr;
    GLimitedZone* mLimited = nullptr;
    GReconstruction* mItem = nullptr;
    long mFirstFreeId = 0;
};

TEST_F(ReconstructionFromFile, LoadedReconstructionBorrowsAndReplacesTheZone)
{
    const QList<QPointF> laneBefore = mOrigin->mlGLane.at(1)->centerBreakPoints();
    saveAndLoad(80);
    ASSERT_EQ(mItem->sourceZone(), mSource);
    EXPECT_EQ(mSource->mpReconstruction, mItem);
    // Borrowed at construction: the moved lane runs across, the source zone is off the scene
    // but kept alive by the reconstruction.
    EXPECT_NE(mOrigin->mlGLane.at(1)->centerBreakPoints().size(), laneBefore.size());
    EXPECT_NEAR(mItem->passagewayStart(), 60, 1e-9);
    EXPECT_NEAR(mItem->passagewayEnd(), 140, 1e-9);
    EXPECT_FALSE(mScene->mlCustomerItem.contains(mSource));
    EXPECT_FALSE(mScene->mlRemovedCustomerItem.contains(mSource));
    EXPECT_EQ(mSource->parentItem(), nullptr);
    EXPECT_EQ(mSource->record()->duration, 3600);

    // Two lanes closed, one borrowed: a remaining zone over lane 0, a borrowed zone over lane 1.
    GRoadWorkZone* remain = mItem->remainRoadWorkZone();
    GRoadWorkZone* borrowed = mItem->borrowedRoadWorkZone();
    ASSERT_NE(remain, nullptr);
    ASSERT_NE(borrowed, nullptr);
    EXPECT_TRUE(mScene->mlCustomerItem.contains(remain));
    EXPECT_TRUE(mScene->mlCustomerItem.contains(borrowed));
    EXPECT_EQ(laneNumbersOf(remain), QList<int>({0}));
    EXPECT_EQ(laneNumbersOf(borrowed), QList<int>({1}));
    EXPECT_FALSE(remain->record()->borrowed);
    EXPECT_TRUE(borrowed->record()->borrowed);
    for (GRoadWorkZone* zone : {remain, borrowed}) {
        const RoadWorkZone* r = zone->record();
        // Ids from the file's allocator, the name is the id.
        EXPECT_GE(r->roadWorkZoneId, mFirstFreeId);
        EXPECT_EQ(r->name, QString::number(r->roadWorkZoneId));
        EXPECT_EQ(r->roadID, 1);
        EXPECT_EQ(r->roadType, QStringLiteral("link"));
        EXPECT_EQ(r->duration, 3600);
        EXPECT_DOUBLE_EQ(r->limitSpeed, 4); // the passageway's speed
        EXPECT_EQ(r->createCPUTime, 123456);
        EXPECT_EQ(zone->mpReconstruction, mItem);
        EXPECT_FALSE(zone->flags() & QGraphicsItem::ItemIsSelectable);
        EXPECT_FALSE(zone->startVertex()->isVisible());
    }
    EXPECT_NE(remain->record()->roadWorkZoneId, borrowed->record()->roadWorkZoneId);
    // The lane that stays is straight: the source zone's ends fall at 80 and 120 on it.
    EXPECT_NEAR(remain->record()->location, 80, 1e-3);
    EXPECT_NEAR(remain->record()->zoneLength, 40, 1e-3);
    // 80 lies more than 30 m + max(20 m, half the passage) from the line's start: an upstream
    // transition of 20 m without merge and limit signs.
    EXPECT_TRUE(remain->mbTransitionSwitch);
    EXPECT_TRUE(remain->record()->dispUpTransitionLogo);
    EXPECT_NEAR(remain->record()->upTransitionLength, 20, 1e-9);
    EXPECT_FALSE(remain->record()->dispBufferLogo);
    EXPECT_EQ(remain->findLogoInfo(QStringLiteral("limitSpeed")), nullptr);
    // The borrowed zone lies on the moved lane, between the passageway's ends, with the source
    // zone's sign choice.
    EXPECT_EQ(borrowed->logoNames(), mSource->logoNames());
    const QList<QPointF> moved = mOrigin->mlGLane.at(1)->centerBreakPoints();
    const QPointF start(borrowed->startVertex()->vertex()->x, borrowed->startVertex()->vertex()->y);
    double nearest = 1e9;
    for (int i = 0; i + 1 < moved.size(); ++i)
        nearest = std::min(nearest, segmentDistance(start, moved.at(i), moved.at(i + 1)));
    EXPECT_LT(nearest, 1e-3);
    EXPECT_GT(start.x(), 60);
    EXPECT_LT(start.x(), 140);

    // The zone covers both origin lanes: no road-line piles, only the remaining zone's two end
    // piles, 2 m outside its ends on lane 0's centre.
    ASSERT_EQ(mItem->roadPiles().size(), 2);
    const double laneY = mOrigin->mlGLane.at(0)->centerBreakPoints().first().y();
    EXPECT_TRUE(nettest::pointNear(mItem->roadPiles().at(0)->position.toPointF(), QPointF(78, laneY), 1e-3));
    EXPECT_TRUE(nettest::pointNear(mItem->roadPiles().at(1)->position.toPointF(), QPointF(122, laneY), 1e-3));
    // The road line runs along lane 0's right border between the remaining zone's ends.
    ASSERT_NE(mItem->roadPileLine(), nullptr);
    const QRectF road = mItem->roadPileLine()->path().boundingRect();
    EXPECT_NEAR(road.left(), 80, 1e-3);
    EXPECT_NEAR(road.right(), 120, 1e-3);
    EXPECT_GT(mItem->leftPiles().size(), 10);
    EXPECT_EQ(mItem->createCPUTime(), 123456);
}

TEST_F(ReconstructionFromFile, NearTheStartTheRemainingZoneGetsNoTransition)
{
    // 40 is not beyond 30 m + 20 m.
    saveAndLoad(40);
    GRoadWorkZone* remain = mItem->remainRoadWorkZone();
    ASSERT_NE(remain, nullptr);
    EXPECT_FALSE(remain->mbTransitionSwitch);
    EXPECT_FALSE(remain->record()->dispUpTransitionLogo);
    EXPECT_EQ(remain->record()->upTransitionLength, 0);
}

TEST_F(ReconstructionFromFile, RevertPutsTheSourceZoneBack)
{
    const QList<QPointF> laneBefore = mOrigin->mlGLane.at(1)->centerBreakPoints();
    saveAndLoad(80);
    GRoadWorkZone* remain = mItem->remainRoadWorkZone();
    GRoadWorkZone* borrowed = mItem->borrowedRoadWorkZone();
    mItem->revert(true);
    const QList<QPointF> after = mOrigin->mlGLane.at(1)->centerBreakPoints();
    ASSERT_EQ(after.size(), laneBefore.size());
    for (int i = 0; i < after.size(); ++i)
        EXPECT_TRUE(nettest::pointNear(after.at(i), laneBefore.at(i), 1e-3)) << i;
    EXPECT_TRUE(mScene->mlCustomerItem.contains(mSource));
    EXPECT_TRUE(mSource->isVisible());
    EXPECT_TRUE(mSource->isSelected());
    // The generated zones and the limited zone wait in the removed list for undo.
    for (CustomerGraphicsObject* item :
         {static_cast<CustomerGraphicsObject*>(remain), static_cast<CustomerGraphicsObject*>(borrowed),
          static_cast<CustomerGraphicsObject*>(mLimited)}) {
        EXPECT_FALSE(mScene->mlCustomerItem.contains(item));
        EXPECT_TRUE(mScene->mlRemovedCustomerItem.contains(item));
    }
    EXPECT_EQ(mItem->remainRoadWorkZone(), nullptr);
    EXPECT_EQ(mItem->borrowedRoadWorkZone(), nullptr);
    EXPECT_EQ(mItem->roadPileLine(), nullptr);
    EXPECT_TRUE(mItem->roadPiles().isEmpty());
    // With no borrowed zone left the creation time still comes from the source zone.
    EXPECT_EQ(mItem->createCPUTime(), 123456);
}

TEST_F(ReconstructionFromFile, ClosingAndUndoingInTheRunDropTheGeneratedZones)
{
    saveAndLoad(80);
    GRoadWorkZone* remain = mItem->remainRoadWorkZone();
    GRoadWorkZone* borrowed = mItem->borrowedRoadWorkZone();
    emit mItem->sigClosePassageway();
    EXPECT_TRUE(mItem->passagewayClosed());
    EXPECT_EQ(mItem->remainRoadWorkZone(), nullptr);
    EXPECT_TRUE(mScene->mlRemovedCustomerItem.contains(remain));
    EXPECT_TRUE(borrowed->mbPassageClosed);
    EXPECT_EQ(mItem->borrowedRoadWorkZone(), borrowed);

    emit mItem->sigRevertInSimu();
    EXPECT_TRUE(mItem->revertedInSimu());
    EXPECT_FALSE(borrowed->mbPassageClosed);
    EXPECT_EQ(mItem->borrowedRoadWorkZone(), nullptr);
    EXPECT_TRUE(mScene->mlRemovedCustomerItem.contains(borrowed));
    EXPECT_FALSE(mScene->mlCustomerItem.contains(borrowed));
}

TEST_F(ReconstructionFromFile, ItemDeletedWhileBorrowedTakesTheSourceZoneAlong)
{
    saveAndLoad(80);
    QPointer<GRoadWorkZone> source = mSource;
    QPointer<GRoadWorkZone> borrowed = mItem->borrowedRoadWorkZone();
    mScene->removeCustomerItem(mItem, nullptr, false);
    mScene->mlRemovedCustomerItem.removeAll(mItem);
    delete mItem;
    // Off every list, the source zone had no other keeper; the generated one stays the scene's.
    EXPECT_TRUE(source.isNull());
    ASSERT_FALSE(borrowed.isNull());
    EXPECT_EQ(borrowed->mpReconstruction, nullptr);
}

} // namespace reconstruction_roadwork_test
