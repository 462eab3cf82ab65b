// The junction tables along the user's path: a junction drawn over the crossroads, stored, the
// network reopened and the junction compared; damaged rows, removal and the settings table.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "DBTools.h"
#include "JunctionCrossroadsFixture.h"
#include "NetworkFile.h"

namespace junctiontest {
namespace {

// Sorts a copy, so two lists of keys compare equal whatever order their containers hand them out
// in.
QList<int> sortedKeys(const QList<int>& keys)
{
    QList<int> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// What a junction holds that its row must give back.
struct JunctionSnapshot
{
    int id = 0;
    QString name;
    QPointF from, to, centre;
    QList<int> links, connectors;
    QStringList turns; // id, name, links, connectors, turning connector, entry lanes, flows
    QMap<QPair<int, int>, QList<int>> laneTurnTypes;
    QMap<int, int> linkDirections;

    // Copies the junction into plain values, so the snapshot outlives the item, which a reopen
    // destroys. Each turn becomes one text, for example "1 东左转 L3 L8 C5 T5 E3/1 F2=10". Links,
    // connectors and entry lanes keep their stored order, so a reordering counts as a difference.
    static JunctionSnapshot of(GJunction* junction)
    {
        const JunctionData& data = *junction->junctionData;
        JunctionSnapshot s;
        s.id = data.id;
        s.name = data.name;
        s.from = junction->mFromPoint;
        s.to = junction->mToPoint;
        s.centre = junction->centre;
        s.links = sortedKeys(data.hLinks.keys());
        s.connectors = sortedKeys(data.hConnectors.keys());
        for (const auto& turn : data.mTurnConnectors) {
            QStringList parts{QString::number(turn->nTurnningID), turn->strDirectionName};
            for (GLink* link : turn->vecLinks)
                parts << QStringLiteral("L%1").arg(link->id());
            for (GConnector* connector : turn->vecConnectors)
                parts << QStringLiteral("C%1").arg(connector->id());
            parts << QStringLiteral("T%1").arg(turn->nTurnningConnectorID);
            for (const auto& lane : turn->vecEntryLanes)
                parts << QStringLiteral("E%1/%2").arg(lane.first).arg(lane.second);
            // Periods are sorted because the texts are compared literally. Only inputFlowValue
            // goes in; a change of realFlow would not show here.
            for (int period : sortedKeys(turn->hTurnFlow.keys()))
                parts << QStringLiteral("F%1=%2").arg(period).arg(turn->hTurnFlow.value(period)->inputFlowValue);
            s.turns << parts.join(QLatin1Char(' '));
        }
        for (auto it = data.hLaneTurnTypes.cbegin(); it != data.hLaneTurnTypes.cend(); ++it)
            s.laneTurnTypes.insert(it.key(), it.value());
        for (auto it = data.hLinkDirections.cbegin(); it != data.hLinkDirections.cend(); ++it)
            s.linkDirections.insert(it.key(), it.value());
        return s;
    }
};

// Uses EXPECT throughout, so one differing field does not hide the others. The centre gets a
// tolerance of 1e-9, while the corners are compared with the point's own equality.
void expectSame(const JunctionSnapshot& a, const JunctionSnapshot& b)
{
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.from, b.from);
    EXPECT_EQ(a.to, b.to);
    EXPECT_NEAR(a.centre.x(), b.centre.x(), 1e-9);
    EXPECT_NEAR(a.centre.y(), b.centre.y(), 1e-9);
    EXPECT_EQ(a.links, b.links);
    EXPECT_EQ(a.connectors, b.connectors);
    EXPECT_EQ(a.turns, b.turns);
    EXPECT_EQ(a.laneTurnTypes, b.laneTurnTypes);
    EXPECT_EQ(a.linkDirections, b.linkDirections);
}

class JunctionStorage : public JunctionCrossroadsFixture
{
protected:
    // The network file closed and opened again, and the junction model's load run on it.
    void reopen()
    {
        const QString path = gDB.databaseName();
        gDB.close();
        // A failed ASSERT leaves only this helper and the calling test runs on, so callers check
        // the loaded count before they touch a junction.
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        // The load replaces the model's objects: junction pointers taken before this call are dead
        // after it and must be fetched again from gmJunctions.
        mNet->afterLoadNet();
    }

    // Writes a row past insertJunction, so a test can store JSON or an id the model would not
    // produce itself. The values are bound by position (id, name, JSON), which ties the statement
    // to a table of three columns.
    void insertRow(qint64 id, const QString& name, const QString& json)
    {
        QSqlQuery query(gDB);
        ASSERT_TRUE(query.prepare(QStringLiteral("insert into Junction values(?, ?, ?)")));
        query.addBindValue(id);
        query.addBindValue(name);
        query.addBindValue(json);
        ASSERT_TRUE(query.exec());
    }
};

TEST_F(JunctionStorage, NewNetworkLoadsDefaults)
{
    EXPECT_EQ(rowCount(QStringLiteral("Junction")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("JunctionCommon")), 0);
    EXPECT_TRUE(gmJunctions.isEmpty());
    ASSERT_TRUE(gpJunctionPreviewItem);
    // The preview item carries id -1 and stands in the scene, yet it is not among gmJunctions,
    // which is empty here.
    EXPECT_EQ(gpJunctionPreviewItem->getId(), -1);
    EXPECT_EQ(gpJunctionPreviewItem->scene(), gpScene->scene());
    // The interval is held in milliseconds: 30000 is 30 s, just as a stored IntervalSeconds of 60
    // loads as 60000.
    EXPECT_EQ(gpJunctionAlgorithm->evaluationInterval, 30000);
    EXPECT_EQ(gpJunctionAlgorithm->minPathNum, 3);
}

TEST_F(JunctionStorage, CollectsTheCrossingsSections)
{
    GJunction* junction = drawJunction(20, QStringLiteral("中心"));
    // Four approaches in and four out; three movements from each approach.
    EXPECT_EQ(junction->junctionData->hLinks.size(), 8);
    EXPECT_EQ(junction->junctionData->hConnectors.size(), 12);
    EXPECT_NEAR(junction->centre.x(), kCentre, 1.0);
    EXPECT_NEAR(junction->centre.y(), kCentre, 1.0);
    // ghSectionJunctions leads the other way, from a section's id to the ids of the junctions
    // holding it, and has to agree with what the junction collected.
    for (GConnector* connector : junction->junctionData->hConnectors)
        EXPECT_TRUE(ghSectionJunctions.value(connector->id()).contains(junction->getId()));

    addConnectorTurns(junction);
    // Names are counted rather than put in a set, so a movement entered twice shows up as 2
    // instead of vanishing.
    QMap<QString, int> names;
    for (const auto& turn : junction->junctionData->mTurnConnectors)
        ++names[turn->strDirectionName];
    const QMap<QString, int> expected{{"东左转", 1}, {"东右转", 1}, {"东直行", 1}, {"南左转", 1},
                                      {"南右转", 1}, {"南直行", 1}, {"西左转", 1}, {"西右转", 1},
                                      {"西直行", 1}, {"北左转", 1}, {"北右转", 1}, {"北直行", 1}};
    EXPECT_EQ(names, expected);
    // Right turns leave from lane 1 (number 0), left turns from lane 2 (number 1).
    for (const auto& turn : junction->junctionData->mTurnConnectors) {
        // Stops the test before first() and last() below, which must not be called on an empty
        // container.
        ASSERT_FALSE(turn->vecEntryLanes.isEmpty()) << turn->strDirectionName.toStdString();
        if (turn->turnKey.second == TurnDirection::Right)
            EXPECT_EQ(turn->vecEntryLanes.first().second, 0);
        if (turn->turnKey.second == TurnDirection::Left)
            EXPECT_EQ(turn->vecEntryLanes.last().second, 1);
    }
    EXPECT_EQ(junction->getAllTurnningInfo().size(), 12);
    // Turns are numbered from 1, so the one at index 2 has number 3.
    EXPECT_EQ(junction->getAllTurnningInfo().at(2).turningNum, 3);
    EXPECT_TRUE(junction->getAllTurnningInfo().first().fromLink);
    // An id that matches no turn gives an info whose turningId is 0, not a failure.
    EXPECT_EQ(junction->getTurnningInfo(999).turningId, 0);
}

TEST_F(JunctionStorage, RectangleOutsideTheNetworkTakesNothing)
{
    // Built by hand instead of by drawJunction: the corners are set and the item is in the scene
    // before the sections are collected. With nothing found, the centre stays at the default
    // point.
    auto* junction = new GJunction(1);
    junction->mFromPoint = QPointF(-500, -500);
    junction->mToPoint = QPointF(-400, -400);
    gpScene->addItem(junction);
    junction->collectSections();
    EXPECT_TRUE(junction->junctionData->hLinks.isEmpty());
    EXPECT_TRUE(junction->junctionData->hConnectors.isEmpty());
    EXPECT_EQ(junction->centre, QPointF());
    gmJunctions.insert(1, junction); // deleted by the reset
}

TEST_F(JunctionStorage, StoredJunctionReopensTheSame)
{
    // Two periods, 1 and 2, are loaded and then saved as text. The counts below depend on them,
    // since a count is stored only for a period that exists.
    JunctionSqlOperate::loadTimeRanking(QStringLiteral("1,0,300;2,300,600"));
    ASSERT_TRUE(
        gpJunctionSqlOperate->saveCommonValue(QStringLiteral("TimeRanking"), JunctionSqlOperate::timeRankingText()));
    GJunction* junction = drawJunction(20, QStringLiteral("A \"quoted\" name"));
    addConnectorTurns(junction);
    // Each turn gets its own count, 10 to 21 over the twelve turns, so counts swapped between
    // turns would be noticed.
    int count = 10;
    for (const auto& turn : junction->junctionData->mTurnConnectors) {
        auto flow = QSharedPointer<TurnFlow>::create();
        flow->inputFlowValue = count++;
        turn->hTurnFlow.insert(2, flow);
        turn->hTurnFlow.insert(7, QSharedPointer<TurnFlow>::create()); // no such period: not stored
    }
    ASSERT_TRUE(gpJunctionSqlOperate->insertJunction(junction)) << gpJunctionSqlOperate->lastError().toStdString();
    gmJunctions.insert(junction->getId(), junction);
    // Period 7 is taken out of the live junction too, because the row does not hold it and the
    // snapshot must match what can come back.
    for (const auto& turn : junction->junctionData->mTurnConnectors)
        turn->hTurnFlow.remove(7);
    // Has to be taken before the reopen, which deletes this junction.
    const JunctionSnapshot before = JunctionSnapshot::of(junction);

    reopen();
    ASSERT_EQ(gmJunctions.size(), 1);
    // The old item is gone with its scene; the allocator may hand its address to the loaded one,
    // so the loaded item is known by its scene, not by its address.
    GJunction* loaded = gmJunctions.first();
    EXPECT_EQ(loaded->scene(), gpScene->scene());
    expectSame(JunctionSnapshot::of(loaded), before);
    // The flows are keyed by junction id and period. Junction 1 has twelve values for period 2, in
    // turn order, so the first is the 10 given above.
    EXPECT_EQ(ghJunctionTurnFlows.value(qMakePair(1, 2)).size(), 12);
    EXPECT_EQ(ghJunctionTurnFlows.value(qMakePair(1, 2)).first(), 10);

    // Renamed and one turn fewer: the update rewrites the row.
    loaded->setName(QStringLiteral("B's"));
    const int firstTurn = loaded->junctionData->mTurnConnectors.firstKey(); // a copy: remove frees the node
    loaded->junctionData->mTurnConnectors.remove(firstTurn);
    ASSERT_TRUE(gpJunctionSqlOperate->updateJunction(loaded));
    // Again taken before the reopen, since the loaded item does not survive it.
    const JunctionSnapshot updated = JunctionSnapshot::of(loaded);
    reopen();
    ASSERT_EQ(gmJunctions.size(), 1);
    EXPECT_EQ(gmJunctions.first()->name(), QStringLiteral("B's"));
    EXPECT_EQ(JunctionSnapshot::of(gmJunctions.first()).turns, updated.turns);
}

TEST_F(JunctionStorage, DamagedRowsAreSkipped)
{
    GJunction* junction = drawJunction(20, QStringLiteral("good"));
    addConnectorTurns(junction);
    // One good text is made from a real junction, and rows 1, -1 and 4 are derived from it.
    const QString json = JunctionSqlOperate::junctionToJson(junction);
    // This junction never entered gmJunctions, so the reset would not find it; removeItem hands
    // ownership back and the test deletes it itself.
    gpScene->removeItem(junction);
    delete junction;
    insertRow(1, QStringLiteral("good"), json);
    // Rows 2, 3 and -1 must be passed over: JSON that breaks off, JSON that is an array instead of
    // an object, and the id that belongs to the preview item.
    insertRow(2, QStringLiteral("broken"), QStringLiteral("{\"links\": {"));
    insertRow(3, QStringLiteral("array"), QStringLiteral("[1, 2]"));
    insertRow(-1, QStringLiteral("preview"), json);
    QString missing = json;
    // Puts an id no link has at the head of every turn's link list. The searched text must match
    // the writer's spacing exactly, or the replacement changes nothing.
    missing.replace(QStringLiteral("\"vecLinkID\": ["), QStringLiteral("\"vecLinkID\": [987654,"));
    insertRow(4, QStringLiteral("missing link"), missing);

    reopen();
    EXPECT_EQ(gmJunctions.keys(), (QList<int>{1, 4}));
    // The unknown link is left out of every turn; the junction loads.
    for (const auto& turn : gmJunctions.value(4)->junctionData->mTurnConnectors)
        EXPECT_EQ(turn->vecLinks.size(), 2);
    // A turn without stored counts has the placeholder of period 0.
    EXPECT_TRUE(gmJunctions.value(1)->junctionData->mTurnConnectors.first()->hTurnFlow.contains(0));
}

TEST_F(JunctionStorage, PeriodsNumberedFromZeroAreShifted)
{
    // The periods are stored as 0 and 1. The load has to move them to 1 and 2 and the counts with
    // them, so 5 goes from period 0 to 1 and 6 from period 1 to 2.
    ASSERT_TRUE(
        gpJunctionSqlOperate->saveCommonValue(QStringLiteral("TimeRanking"), QStringLiteral("0,0,300;1,300,600")));
    GJunction* junction = drawJunction(20, QStringLiteral("old"));
    addConnectorTurns(junction);
    QString json = JunctionSqlOperate::junctionToJson(junction);
    // An empty object may be written over two lines or as {}. The two replacements cover both
    // forms, and a flow object filled by the first no longer matches the second.
    json.replace(QStringLiteral("\"hTurnFlow\": {\n"), QStringLiteral("\"hTurnFlow\": {\"0\": 5, \"1\": 6\n"));
    json.replace(QStringLiteral("\"hTurnFlow\": {}"), QStringLiteral("\"hTurnFlow\": {\"0\": 5, \"1\": 6}"));
    gpScene->removeItem(junction);
    delete junction;
    insertRow(1, QStringLiteral("old"), json);

    reopen();
    EXPECT_EQ(gmFlowTimeIntervals.keys(), (QList<int>{1, 2}));
    ASSERT_EQ(gmJunctions.size(), 1);
    const auto& turn = gmJunctions.first()->junctionData->mTurnConnectors.first();
    ASSERT_TRUE(turn->hTurnFlow.contains(1));
    ASSERT_TRUE(turn->hTurnFlow.contains(2));
    EXPECT_EQ(turn->hTurnFlow.value(1)->inputFlowValue, 5);
    EXPECT_EQ(turn->hTurnFlow.value(2)->inputFlowValue, 6);
    // A stored count fills inputFlowValue alone; realFlow stays at -1.
    EXPECT_EQ(turn->hTurnFlow.value(2)->realFlow, -1);
}

TEST_F(JunctionStorage, SettingsAreStoredAndReadBack)
{
    // Theta is kept to two decimals: 0.126 comes back as 0.13.
    ASSERT_TRUE(gpJunctionSqlOperate->saveCommonValue(QStringLiteral("Theta"), 0.126));
    ASSERT_TRUE(gpJunctionSqlOperate->saveCommonValue(QStringLiteral("IntervalSeconds"), 45));
    // Whole seconds only: "2.9" is cut to 2 and loads as a stopTime of 2000 ms.
    ASSERT_TRUE(gpJunctionSqlOperate->saveCommonValue(QStringLiteral("TimeLimit"), QStringLiteral("2.9")));
    ASSERT_TRUE(gpJunctionSqlOperate->saveCommonValue(QStringLiteral("SpeedLimit"), QStringLiteral("slow")));
    // An empty text writes nothing, except for the flow periods.
    ASSERT_TRUE(gpJunctionSqlOperate->saveCommonValue(QStringLiteral("BPRA"), QString()));
    ASSERT_TRUE(gpJunctionSqlOperate->saveCommonValue(QStringLiteral("TimeRanking"), QString()));
    // Five rows: Theta, IntervalSeconds, TimeLimit, SpeedLimit and the empty TimeRanking. BPRA
    // wrote none, though its call returned true, and so keeps its default of 0.15 after the load.
    EXPECT_EQ(rowCount(QStringLiteral("JunctionCommon")), 5);
    // A second value of a key replaces the first.
    ASSERT_TRUE(gpJunctionSqlOperate->saveCommonValue(QStringLiteral("IntervalSeconds"), 60));
    EXPECT_EQ(rowCount(QStringLiteral("JunctionCommon")), 5);

    gpJunctionAlgorithm->ttcLimit = 9; // not stored: the load makes a new object
    reopen();
    EXPECT_DOUBLE_EQ(gpJunctionAlgorithm->theta, 0.13);
    EXPECT_EQ(gpJunctionAlgorithm->evaluationInterval, 60000);
    EXPECT_EQ(gpJunctionAlgorithm->stopTime, 2000);
    EXPECT_EQ(gpJunctionAlgorithm->stopSpeed, 5); // "slow" is no number: the default stays
    EXPECT_DOUBLE_EQ(gpJunctionAlgorithm->bprA, 0.15);
    EXPECT_EQ(gpJunctionAlgorithm->ttcLimit, 3);
    EXPECT_TRUE(gmFlowTimeIntervals.isEmpty());
}

TEST_F(JunctionStorage, RemovingJunctionsDeletesTheirRows)
{
    ASSERT_TRUE(gpJunctionSqlOperate->saveCommonValue(QStringLiteral("TimeRanking"), QStringLiteral("1,0,300")));
    // Each junction is stored and entered in gmJunctions before the next is drawn, which gives
    // them the ids 1 and 2. The first one's turns take 1 to 12, so the second one's start at 13.
    for (double half : {20.0, 30.0}) {
        GJunction* junction = drawJunction(half, QStringLiteral("j%1").arg(half));
        addConnectorTurns(junction);
        ASSERT_TRUE(gpJunctionSqlOperate->insertJunction(junction));
        gmJunctions.insert(junction->getId(), junction);
    }
    reopen();
    ASSERT_EQ(gmJunctions.size(), 2);
    // The second junction's turns continue the first one's numbering.
    EXPECT_EQ(gmJunctions.value(2)->junctionData->nFirstTurnId, 13);

    // Not a junction: nothing happens.
    GLink* link = GLink::iToGLink(mBuilt.links.first());
    EXPECT_FALSE(mNet->removeItemFromScene(link));
    EXPECT_FALSE(mNet->removeItemFromScene(nullptr));

    // removeItemFromScene takes the junction out of the table, the map and the scene but does not
    // delete it. The unique_ptr therefore owns it from here, and its scene can still be asked for
    // afterwards.
    std::unique_ptr<GJunction> first(gmJunctions.value(1));
    ASSERT_TRUE(mNet->removeItemFromScene(first.get()));
    EXPECT_EQ(gmJunctions.keys(), QList<int>{2});
    EXPECT_EQ(first->scene(), nullptr);
    EXPECT_EQ(rowCount(QStringLiteral("Junction")), 1);
    // The flow periods belong to all junctions together and stay as long as one is left.
    EXPECT_FALSE(gmFlowTimeIntervals.isEmpty());
    // Turns without counts are entered under period 0.
    EXPECT_FALSE(ghJunctionTurnFlows.contains(qMakePair(1, 0)));
    EXPECT_TRUE(ghJunctionTurnFlows.contains(qMakePair(2, 0)));

    // The last one: the flow periods go too, also from the table.
    std::unique_ptr<GJunction> second(gmJunctions.value(2));
    ASSERT_TRUE(mNet->removeItemFromScene(second.get()));
    EXPECT_TRUE(gmJunctions.isEmpty());
    EXPECT_TRUE(gmFlowTimeIntervals.isEmpty());
    EXPECT_TRUE(ghJunctionTurnFlows.isEmpty());
    // Loading again shows that the periods were deleted from the table and not just from memory.
    reopen();
    EXPECT_TRUE(gmJunctions.isEmpty());
    EXPECT_TRUE(gmFlowTimeIntervals.isEmpty());
}

TEST_F(JunctionStorage, FileWithoutTablesLoadsAndGetsThemAtTheFirstWrite)
{
    // Stands for a network file that has neither table. Loading must cope with that and must not
    // create them; only the writes further down do, each for its own table.
    ASSERT_TRUE(QSqlQuery(gDB).exec(QStringLiteral("drop table Junction")));
    ASSERT_TRUE(QSqlQuery(gDB).exec(QStringLiteral("drop table JunctionCommon")));
    reopen();
    EXPECT_FALSE(gDB.tables().contains(QStringLiteral("Junction")));
    EXPECT_FALSE(gDB.tables().contains(QStringLiteral("JunctionCommon")));
    EXPECT_TRUE(gmJunctions.isEmpty());

    GJunction* junction = drawJunction(20, QStringLiteral("first"));
    ASSERT_TRUE(gpJunctionSqlOperate->insertJunction(junction));
    gmJunctions.insert(junction->getId(), junction);
    ASSERT_TRUE(gpJunctionSqlOperate->saveCommonValue(QStringLiteral("SpeedLimit"), 8));
    reopen();
    EXPECT_EQ(gmJunctions.keys(), QList<int>{1});
    EXPECT_EQ(gpJunctionAlgorithm->stopSpeed, 8);
}

TEST_F(JunctionStorage, FailedDeleteKeepsTheJunction)
{
    GJunction* junction = drawJunction(20, QStringLiteral("kept"));
    ASSERT_TRUE(gpJunctionSqlOperate->insertJunction(junction));
    gmJunctions.insert(junction->getId(), junction);
    // With its table gone the row cannot be deleted. The removal must then report failure and
    // leave map and scene as they were, so that memory does not lose a junction the file may still
    // hold.
    ASSERT_TRUE(QSqlQuery(gDB).exec(QStringLiteral("drop table Junction")));
    EXPECT_FALSE(mNet->removeItemFromScene(junction));
    EXPECT_FALSE(gpJunctionSqlOperate->lastError().isEmpty());
    EXPECT_EQ(gmJunctions.value(1), junction);
    EXPECT_EQ(junction->scene(), gpScene->scene());
}

} // namespace
} // namespace junctiontest
