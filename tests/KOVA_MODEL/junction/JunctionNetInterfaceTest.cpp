// The junction operations of the model network interface on the crossroads with the registry's
// models: creation and its numbering, lookup, renaming, removal with the flow periods, the model
// switched off, and a junction made by a script read back from the file.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "GJunction.h"
#include "JunctionAlgorithm.h"
#include "JunctionModelNet.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"
#include "KovaTestModelNet.h"
#include "ModelNetInterfaceBaseImpl.h"

namespace junctiontest {
namespace {

// Used for x and y alike: kMiddle - 20 to kMiddle + 20 spans 392 to 432 on both axes, and a
// junction over that square finds all twelve turns of the crossroads.
constexpr double kMiddle = 412;
// Adding this to an id leaves the low 32 bits as they were, so a value cut to 32 bits would name
// the real id again. It needs a long of 64 bits.
constexpr long kBeyond32Bits = 1L << 32;

class JunctionNetInterface : public kovatest::ModelNetFixture
{
protected:
    // Keeps the order in which the interface returns the junctions, so comparing with {1, 2}
    // checks the order as well as the content.
    QList<long> ids()
    {
        QList<long> list;
        for (IJunction* junction : mNetif.getAllJunctions())
            list << junction->getId();
        return list;
    }
    ModelNetInterfaceBaseImpl mNetif;
};

TEST_F(JunctionNetInterface, CreateFindRenameAndRemove)
{
    // Corners given the wrong way round, no name: junction 1 named "1" with normalised corners.
    IJunction* first =
        mNetif.createJunction(QPointF(kMiddle + 20, kMiddle - 20), QPointF(kMiddle - 20, kMiddle + 20), QString());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getId(), 1);
    EXPECT_EQ(first->name(), QStringLiteral("1"));
    // The interface hides the corners and the scene item; the cast relies on the junction being a
    // GJunction, as those made by the model network are.
    auto* item = static_cast<GJunction*>(first);
    EXPECT_EQ(item->mFromPoint, QPointF(kMiddle - 20, kMiddle - 20));
    EXPECT_EQ(item->mToPoint, QPointF(kMiddle + 20, kMiddle + 20));
    EXPECT_EQ(first->getAllTurnningInfo().size(), 12);
    EXPECT_TRUE(item->scene()) << "in the scene once stored";
    EXPECT_FALSE(item->junctionData->mConflictPoints.isEmpty());

    // This square encloses the first one; overlapping junctions are accepted and the new one takes
    // the next id, 2.
    ASSERT_TRUE(mNetif.createJunction(QPointF(kMiddle - 30, kMiddle - 30), QPointF(kMiddle + 30, kMiddle + 30),
                                      QStringLiteral("Wide")));
    EXPECT_EQ(ids(), (QList<long>{1, 2}));
    EXPECT_EQ(mNetif.findJunction(2)->name(), QStringLiteral("Wide"));
    EXPECT_FALSE(mNetif.findJunction(9));

    // An empty name is refused here, although createJunction accepts one and falls back to the id.
    EXPECT_FALSE(mNetif.updateJunctionName(1, QString()));
    EXPECT_FALSE(mNetif.updateJunctionName(9, QStringLiteral("x")));
    EXPECT_TRUE(mNetif.updateJunctionName(1, QStringLiteral("Centre")));

    // Periods and counts: removing one of two junctions keeps the periods, the last clears them.
    JunctionSqlOperate::loadTimeRanking(QStringLiteral("1,1,300"));
    // The outer key is junction and period, the inner key the turn. Counts for both junctions in
    // period 1 let the removal show whose entries go.
    ghJunctionTurnFlows[qMakePair(1, 1)][1] = 5;
    ghJunctionTurnFlows[qMakePair(2, 1)][13] = 7;
    // The failed removal comes first, so the checks below would also notice if an unknown id had
    // taken something away.
    EXPECT_FALSE(mNetif.removeJunction(9));
    EXPECT_TRUE(mNetif.removeJunction(2));
    EXPECT_EQ(ids(), QList<long>{1});
    EXPECT_FALSE(ghJunctionTurnFlows.contains(qMakePair(2, 1)));
    EXPECT_EQ(gmFlowTimeIntervals.size(), 1);
    // Ids are reused only from the top.
    EXPECT_EQ(mNetif
                  .createJunction(QPointF(kMiddle - 25, kMiddle - 25), QPointF(kMiddle + 25, kMiddle + 25),
                                  QStringLiteral("Again"))
                  ->getId(),
              2);

    // The file gives back what the script made.
    gpPubModel->modelNet()->afterLoadNet();
    // The junctions are looked up anew by id after the reload; the pointers obtained before it are
    // not used again.
    EXPECT_EQ(ids(), (QList<long>{1, 2}));
    EXPECT_EQ(mNetif.findJunction(1)->name(), QStringLiteral("Centre"));

    EXPECT_TRUE(mNetif.removeJunction(1));
    EXPECT_TRUE(mNetif.removeJunction(2));
    EXPECT_TRUE(gmFlowTimeIntervals.isEmpty());
    EXPECT_TRUE(ghJunctionTurnFlows.isEmpty());
}

TEST_F(JunctionNetInterface, IdsBeyondThirtyTwoBitsNameNoJunction)
{
    // Junction 1 has to exist, otherwise the refusals below would say nothing about the width of
    // the id.
    ASSERT_TRUE(mNetif.createJunction(QPointF(kMiddle - 20, kMiddle - 20), QPointF(kMiddle + 20, kMiddle + 20),
                                      QStringLiteral("J")));
    const long alias = kBeyond32Bits + 1; // junction 1 once cut to 32 bits
    EXPECT_FALSE(mNetif.findJunction(alias));
    EXPECT_FALSE(mNetif.updateJunctionName(alias, QStringLiteral("K")));
    EXPECT_TRUE(mNetif.getJunctionFlows(alias).isEmpty());
    EXPECT_FALSE(mNetif.removeJunction(alias));
    EXPECT_EQ(ids(), QList<long>{1});
    EXPECT_EQ(mNetif.findJunction(1)->name(), QStringLiteral("J"));
}

TEST_F(JunctionNetInterface, SwitchedOffModelAnswersFailure)
{
    ASSERT_TRUE(mNetif.createJunction(QPointF(kMiddle - 20, kMiddle - 20), QPointF(kMiddle + 20, kMiddle + 20),
                                      QStringLiteral("J")));
    // Switching off hides the model from lookup but does not delete it: the junction stays in
    // memory, as the last check shows.
    gpModelManager->activeModel(ModelTypes::junctionModel, false);
    EXPECT_FALSE(mNetif.createJunction(QPointF(0, 0), QPointF(50, 50), QString()));
    EXPECT_FALSE(mNetif.findJunction(1));
    EXPECT_TRUE(mNetif.getAllJunctions().isEmpty());
    EXPECT_FALSE(mNetif.removeJunction(1));
    EXPECT_FALSE(mNetif.updateJunctionName(1, QStringLiteral("K")));
    // Read straight from the table, because the interface finds no junction while the model is
    // off. The refused renaming left the name alone.
    EXPECT_EQ(gmJunctions.value(1)->junctionData->name, QStringLiteral("J"));
}

TEST_F(JunctionNetInterface, AJunctionWhoseRowCannotBeStoredIsNotKept)
{
    QSqlQuery query(gDB);
    ASSERT_TRUE(query.exec(QStringLiteral("create table if not exists Junction (JunctionID BIGINT PRIMARY KEY, "
                                          "name TEXT, otherAttrsJson TEXT)")));
    // The row occupies id 1 in the table while no junction is in memory. The new junction takes id
    // 1 too, and its insert fails on the primary key.
    ASSERT_TRUE(query.exec(QStringLiteral("insert into Junction values (1, 'old', '{}')")));
    EXPECT_FALSE(
        mNetif.createJunction(QPointF(kMiddle - 20, kMiddle - 20), QPointF(kMiddle + 20, kMiddle + 20), QString()));
    EXPECT_TRUE(gmJunctions.isEmpty());
    EXPECT_TRUE(ghSectionJunctions.isEmpty()) << "no section refers to the withdrawn junction";
}

TEST_F(JunctionNetInterface, FlowPeriodsCountsAndEstimationSettings)
{
    using Online::Junction::FlowTimeInterval;
    // Puts id, start and end into one string, so a single comparison covers all three. A refused
    // change shows as the id asked for with -1 for both times.
    const auto text = [](const FlowTimeInterval& p) {
        return QStringLiteral("%1:[%2,%3]").arg(p.timeId).arg(p.startTime).arg(p.endTime);
    };
    IJunction* junction = mNetif.createJunction(QPointF(kMiddle - 20, kMiddle - 20),
                                                QPointF(kMiddle + 20, kMiddle + 20), QStringLiteral("J"));
    ASSERT_TRUE(junction);
    EXPECT_EQ(text(mNetif.addFlowTimeInterval()), QStringLiteral("1:[1,300]"));
    EXPECT_EQ(text(mNetif.addFlowTimeInterval()), QStringLiteral("2:[301,600]"));
    EXPECT_FALSE(mNetif.deleteFlowTimeInterval(7));
    // The rows run in order on the same periods, so an accepted row changes what the next one
    // meets. With period 1 ending at 300, a start of 300 is accepted and 250 refused; a start
    // equal to the end, as in 400 to 400, is refused too.
    struct Case
    {
        long id, start, end;
        const char* expected;
    } cases[] = {
        {2, 301, 400, "2:[301,400]"},
        {2, 250, 400, "2:[-1,-1]"},
        {2, 300, 400, "2:[300,400]"},
        {2, -1, 400, "2:[-1,-1]"},
        {2, 400, 400, "2:[-1,-1]"},
        {9, 1, 2, "9:[-1,-1]"},
        // Beyond the tables' 32 bits, cut to which they would name period 2 or end at 400.
        {kBeyond32Bits + 2, 1, 2, "4294967298:[-1,-1]"},
        {2, 300, kBeyond32Bits + 400, "2:[-1,-1]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(mNetif.updateFlowTimeInterval(c.id, c.start, c.end)), QString::fromUtf8(c.expected));
    // The new period starts one after the last end and copies its end minus start: 400 - 300 = 100
    // gives 401 to 501. Above, 300 - 1 = 299 gave 301 to 600.
    EXPECT_EQ(text(mNetif.addFlowTimeInterval()), QStringLiteral("3:[401,501]"));

    const long turnId = junction->getAllTurnningInfo().first().turningId;
    EXPECT_FALSE(mNetif.updateFlow(1, 1, turnId, -1));
    EXPECT_FALSE(mNetif.updateFlow(1, 1, 999, 5));
    EXPECT_TRUE(mNetif.updateFlow(1, 1, turnId, 25));
    // These four calls each push one argument past 32 bits. Cut down, they would hit existing
    // entries and overwrite the 25 checked below.
    EXPECT_FALSE(mNetif.updateFlow(1, 1, turnId, kBeyond32Bits + 5)) << "a count the table cannot hold";
    EXPECT_FALSE(mNetif.updateFlow(kBeyond32Bits + 1, 1, turnId, 5));
    EXPECT_FALSE(mNetif.updateFlow(1, kBeyond32Bits + 1, turnId, 5));
    EXPECT_FALSE(mNetif.updateFlow(1, 1, kBeyond32Bits + turnId, 5));
    const QList<Online::Junction::FlowTurning> flows = mNetif.getJunctionFlows(1);
    // Every period lists every turn, whether or not a count was entered; only one of the 36
    // entries was given one.
    ASSERT_EQ(flows.size(), 3 * 12) << "three periods of twelve turns";
    EXPECT_EQ(flows.first().flowTimeInterval.timeId, 1);
    EXPECT_EQ(flows.first().turningBaseInfo.turningId, turnId);
    EXPECT_EQ(flows.first().inputFlowValue, 25);
    // No estimation has run yet, so the assigned flow is still -1.
    EXPECT_EQ(flows.first().realFlow, -1);
    EXPECT_EQ(flows.first().pJunction, junction);

    EXPECT_FALSE(mNetif.deleteFlowTimeInterval(kBeyond32Bits + 1));
    EXPECT_TRUE(mNetif.deleteFlowTimeInterval(1));
    // Deleting a period takes the counts entered for it along.
    EXPECT_FALSE(ghJunctionTurnFlows.contains(qMakePair(1, 1)));
    EXPECT_TRUE(mNetif.deleteFlowTimeInterval(2));
    EXPECT_FALSE(mNetif.deleteFlowTimeInterval(3)) << "the last period stays";

    EXPECT_FALSE(mNetif.updateFlowAlgorithmParams(0.001, 0.15, 4, 50));
    EXPECT_FALSE(mNetif.updateFlowAlgorithmParams(0.1, 0.15, 4, 5001));
    // The exponent is cut to a whole number, not rounded: 2.7 is stored as 2.
    EXPECT_TRUE(mNetif.updateFlowAlgorithmParams(0.2, 0.3, 2.7, 80));
    EXPECT_DOUBLE_EQ(gpJunctionAlgorithm->theta, 0.2);
    EXPECT_EQ(gpJunctionAlgorithm->bprB, 2);
    EXPECT_EQ(gpJunctionAlgorithm->maxIterateNum, 80);
}

} // namespace
} // namespace junctiontest
