// The undo command played on removals and additions of road items: an added link goes with its
// connectors and leaves no step behind, removed links, connectors and decision points come back
// exactly with what went with them, and a copy of part of the network is taken away again.
#include <QSet>

#include "CopyTools.h"
#include "DecisionPoint.h"
#include "DeparturePoint.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GRouting.h"
#include "GuideArrow.h"
#include "NetItemFixture.h"
#include "NetItemType.h"
#include "NetWords.h"
#include "OneOper.h"
#include "Routing.h"
#include "UndoEntries.h"

using namespace nettest;

namespace undo_playback_test {

class UndoPlaybackTest : public NetItemFixture
{
protected:
    // a -> b -> c; a decision point on a with one route over all three; a departure point and
    // a guide arrow on b.
    void SetUp() override
    {
        NetItemFixture::SetUp();
        for (const char* table : {"Link", "Lane", "Vertex", "Node", "Connector", "DeparturePoint", "DepartureInterval"})
            mHost.host().net().mmNextId[table] = 500;
        mA = addLink(1, {{0, 0, 0}, {60, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
        mB = addLink(2, {{110, 0, 0}, {250, 0, 0}}, {3.5, 3.5});
        mC = addLink(3, {{260, 0, 0}, {350, 0, 0}}, {3.5, 3.5});
        mAB = addConnector(12, mA, mB, {{0, 0}, {1, 1}});
        mBC = addConnector(23, mB, mC, {{0, 0}});

        auto* pointRecord = new DecisionPoint();
        pointRecord->deciPointID = 77;
        pointRecord->X = 50;
        pointRecord->mpLink = mA->mpLink;
        auto* routing = new Routing();
        routing->routingID = 501;
        routing->mllLink = {{mA->mpLink, mB->mpLink, mC->mpLink}};
        routing->mpDecisionPoint = pointRecord;
        pointRecord->mlRouting.append(routing);
        mPoint = new GDecisionPoint(pointRecord);
        mScene->mlGDecisionPoint.append(mPoint);
        mRoute = mPoint->mlGRouting.first();
        for (GLink* link : mScene->mlGLink)
            link->withGRoutings();

        auto* departure = new DeparturePoint();
        departure->departurePointID = 9;
        mDeparture = new GDeparturePoint(mB, departure);
        mScene->addItemToList(mDeparture);
        auto* arrow = new GuideArrow();
        arrow->guideArrowID = 31;
        arrow->laneID = mB->mlGLane.first()->id();
        arrow->distToTerminal = 20;
        mB->mlGLane.first()->laneRecord()->mlGuideArrow.append(arrow);
        mArrow = new GGuideArrow(arrow, mB->mlGLane.first());
        mScene->addItemToList(mArrow);
    }
    bool undo()
    {
        CopyTools tools;
        return tools.restoreIncrement();
    }

    GLink* mA = nullptr;
    GLink* mB = nullptr;
    GLink* mC = nullptr;
    GConnector* mAB = nullptr;
    GConnector* mBC = nullptr;
    GDecisionPoint* mPoint = nullptr;
    GRouting* mRoute = nullptr;
    GDeparturePoint* mDeparture = nullptr;
    GGuideArrow* mArrow = nullptr;
};

} // namespace undo_playback_test

using namespace undo_playback_test;

TEST_F(UndoPlaybackTest, UndoOfAnAddedLinkTakesItAndItsConnectorsOutWithoutNewSteps)
{
    auto* oper =
        new OneOper(QStringLiteral("add link"), new ModifiedItem(NetItemType::GLinkType, 2, ModifiedItem::Added));
    mScene->mlOneOper.append(oper);

    ASSERT_TRUE(undo());

    // No step for the connectors the removal took with the link.
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    EXPECT_EQ(mScene->mlOneOperAux, QList<OneOper*>{oper});
    EXPECT_EQ(oper->mlUndoneItem.size(), 1);
    EXPECT_EQ(mScene->mlRemovedGLink, QList<GLink*>{mB});
    EXPECT_EQ(itemSet(mScene->mlRemovedGConnector), (QSet<GConnector*>{mAB, mBC}));
    EXPECT_EQ(mScene->findGLinkByLinkID(2), nullptr);
    EXPECT_TRUE(mScene->mlGConnector.isEmpty());
    EXPECT_EQ(mScene->mlRemovedGDeparturePoint, QList<GDeparturePoint*>{mDeparture});
    EXPECT_EQ(mScene->mlRemovedGGuideArrow, QList<GGuideArrow*>{mArrow});
}

TEST_F(UndoPlaybackTest, UndoOfARemovedLinkPutsBackEveryItemAndRelation)
{
    const auto links = itemSet(mScene->mlGLink);
    const auto laneConnectors = itemSet(mScene->mlGLaneConnector);
    mScene->removeGLink(mB, nullptr, true, false);
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    ASSERT_TRUE(mA->withGRoutings().isEmpty());

    ASSERT_TRUE(undo());

    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    EXPECT_EQ(itemSet(mScene->mlGLink), links);
    EXPECT_EQ(mScene->findGLinkByLinkID(2), mB);
    EXPECT_EQ(itemSet(mScene->mlGConnector), (QSet<GConnector*>{mAB, mBC}));
    EXPECT_EQ(itemSet(mScene->mlGLaneConnector), laneConnectors);
    EXPECT_EQ(mA->mlToGConnector, QList<GConnector*>{mAB});
    EXPECT_EQ(mB->mlFromGConnector, QList<GConnector*>{mAB});
    EXPECT_EQ(mB->mlToGConnector, QList<GConnector*>{mBC});
    EXPECT_EQ(mC->mlFromGConnector, QList<GConnector*>{mBC});
    EXPECT_EQ(mPoint->mlGRouting, QList<GRouting*>{mRoute});
    EXPECT_EQ(mScene->mlGRouting, QList<GRouting*>{mRoute});
    ASSERT_EQ(mPoint->mpDecisionPoint->mlRouting.size(), 1);
    EXPECT_EQ(mPoint->mpDecisionPoint->mlRouting.first()->routingID, 501);
    // The links of the route list it again.
    for (GLink* link : {mA, mB, mC})
        EXPECT_EQ(link->withGRoutings(), QList<GRouting*>{mRoute});
    EXPECT_EQ(mScene->mlGDeparturePoint, QList<GDeparturePoint*>{mDeparture});
    EXPECT_EQ(mScene->mlGGuideArrow, QList<GGuideArrow*>{mArrow});
    EXPECT_EQ(mB->scene(), mScene->scene());
    EXPECT_TRUE(mB->isVisible());
    for (const auto* removed : {&mScene->mlRemovedGLink})
        EXPECT_TRUE(removed->isEmpty());
    EXPECT_TRUE(mScene->mlRemovedGConnector.isEmpty());
    EXPECT_TRUE(mScene->mlRemovedGLaneConnector.isEmpty());
    EXPECT_TRUE(mScene->mlRemovedGRouting.isEmpty());
    EXPECT_TRUE(mScene->mlRemovedGDeparturePoint.isEmpty());
    EXPECT_TRUE(mScene->mlRemovedGGuideArrow.isEmpty());
    EXPECT_FALSE(undo()); // nothing left
}

TEST_F(UndoPlaybackTest, UndoOfARemovedConnectorAndDecisionPointRestoresThemExactly)
{
    const QList<GLaneConnector*> laneConnectors = mAB->gLaneConnectors();
    mScene->removeGConnector(mAB, nullptr, true, false);
    mScene->removeGDecisionPoint(mPoint, nullptr, true);
    ASSERT_EQ(mScene->mlOneOper.size(), 2);
    ASSERT_TRUE(mScene->mlGDecisionPoint.isEmpty());

    ASSERT_TRUE(undo()); // the decision point; its route went with the connector before
    EXPECT_EQ(mScene->mlGDecisionPoint, QList<GDecisionPoint*>{mPoint});
    EXPECT_EQ(mPoint->scene(), mScene->scene());
    EXPECT_TRUE(mPoint->mlGRouting.isEmpty());
    EXPECT_EQ(mScene->findGRoutingByID(501), nullptr);

    ASSERT_TRUE(undo()); // the connector: the route passing it went with it and comes back
    EXPECT_EQ(mScene->findGConnectorByConnID(12), mAB);
    EXPECT_EQ(mAB->gLaneConnectors(), laneConnectors);
    for (GLaneConnector* glc : laneConnectors) {
        EXPECT_TRUE(mScene->mlGLaneConnector.contains(glc));
        EXPECT_EQ(glc->scene(), mScene->scene());
    }
    EXPECT_EQ(mA->mlToGConnector, QList<GConnector*>{mAB});
    EXPECT_EQ(mB->mlFromGConnector, QList<GConnector*>{mAB});
    EXPECT_EQ(mPoint->mlGRouting, QList<GRouting*>{mRoute});
    EXPECT_EQ(mScene->findGRoutingByID(501), mRoute);
    EXPECT_EQ(mPoint->mpDecisionPoint->mlRouting.size(), 1);
    for (GLink* link : {mA, mB, mC})
        EXPECT_EQ(link->withGRoutings(), QList<GRouting*>{mRoute});
    EXPECT_TRUE(mScene->mlRemovedGConnector.isEmpty());
    EXPECT_TRUE(mScene->mlRemovedGRouting.isEmpty());
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    EXPECT_EQ(mScene->mlOneOperAux.size(), 2);
}

TEST_F(UndoPlaybackTest, UndoOfACopiedSelectionRemovesTheCopiesAndLeavesTheSources)
{
    GraphicsScene selection(GraphicsScene::ListsOnly);
    selection.mlGLink = {mA, mB};
    selection.mlGConnector = {mAB};
    selection.mlGDeparturePoint = {mDeparture};
    const auto links = itemSet(mScene->mlGLink);
    const auto connectors = itemSet(mScene->mlGConnector);
    const auto laneConnectors = itemSet(mScene->mlGLaneConnector);

    CopyTools tools;
    tools.copyNetByScene(&selection, QPointF(0, 40), true);
    selection.mlGLink.clear();
    selection.mlGConnector.clear();
    selection.mlGDeparturePoint.clear();
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    ASSERT_EQ(mScene->mlOneOper.first()->msName, gNetWords[NetWord::UndoCopyNet]);
    ASSERT_EQ(mScene->mlGLink.size(), links.size() + 2);
    ASSERT_EQ(mScene->mlGDeparturePoint.size(), 2);
    QSet<GLink*> copies = itemSet(mScene->mlGLink) - links;

    ASSERT_TRUE(undo());

    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    EXPECT_EQ(itemSet(mScene->mlGLink), links);
    EXPECT_EQ(itemSet(mScene->mlGConnector), connectors);
    EXPECT_EQ(itemSet(mScene->mlGLaneConnector), laneConnectors);
    EXPECT_EQ(mScene->mlGDeparturePoint, QList<GDeparturePoint*>{mDeparture});
    EXPECT_EQ(itemSet(mScene->mlRemovedGLink), copies);
    for (GLink* copy : copies)
        EXPECT_EQ(copy->scene(), nullptr);
    EXPECT_EQ(mScene->mlRemovedGConnector.size(), 1);
    // The sources keep their connectors.
    EXPECT_EQ(mA->mlToGConnector, QList<GConnector*>{mAB});
    EXPECT_EQ(mB->mlToGConnector, QList<GConnector*>{mBC});
}
