// The interaction model on the sample crossroads: registration by the model registry, crossing
// points found with their initial priorities, verification of stale parameters, the per-step
// queries, the stored document across a reopen (and what is never written), and the drawing of
// coloured lane connectors.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>

#include "IConnector.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "InteractionModel.h"
#include "InteractionModelNet.h"
#include "InteractionModelParameterProvider.h"
#include "InteractionSqlOperate.h"
#include "KovaTestModelNet.h"
#include "NetInterface.h"

namespace {
using Provider = InteractionModelParameterProvider;
using Pair = QPair<long, long>;

// Runs the interaction model against a sample network and its database. A verification compares
// the parameters with the crossings found between lane connectors: it adds what is new with an
// initial priority, and drops or repairs what no longer fits. Setting the crossing parameters also
// stores the rules as one JSON document in a single row; stored rules are read when the models are
// made, so a test releases and remakes them to see what was kept. Lookups go through the model
// manager on each call, because remaking the models replaces the provider. The last test paints
// into an image.
class InteractionNetworkTest : public kovatest::ModelNetFixture
{
protected:
    InteractionModel* model() const
    {
        return dynamic_cast<InteractionModel*>(gpModelManager->findModel(ModelTypes::interactionModel));
    }
    // A reference taken from the result is good only while the model holds its provider, so a test
    // that remakes the models must ask again.
    QSharedPointer<Provider> provider() const { return model()->getParamProvider(); }

    // Rows of table "InteractionConfig", or -1 without the table.
    static int storedRows()
    {
        // A failed query is read as a missing table, so -1 and 0 tell apart a file never written
        // to from a table without a row.
        QSqlQuery query(gDB);
        if (!query.exec(QStringLiteral("SELECT count(*) FROM InteractionConfig")) || !query.next())
            return -1;
        return query.value(0).toInt();
    }
    static QByteArray storedDocument()
    {
        QSqlQuery query(gDB);
        if (!query.exec(QStringLiteral("SELECT jsonData FROM InteractionConfig")) || !query.next())
            return QByteArray();
        return query.value(0).toByteArray();
    }
    static void storeRaw(const QByteArray& text)
    {
        // Writes past the provider, so a text it would not produce can stand in the file. The
        // ASSERT macros return from this helper only, not from the test that called it.
        QSqlQuery query(gDB);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS InteractionConfig (jsonData BLOB)")));
        ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM InteractionConfig")));
        ASSERT_TRUE(query.prepare(QStringLiteral("INSERT INTO InteractionConfig (jsonData) VALUES (?)")));
        query.addBindValue(text);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }
    void reopenModels()
    {
        releaseModels();
        createModels();
    }

    // Turn class of a lane connector as the initial priorities see it.
    static Provider::SteeringType turnOf(ILaneConnector* connector)
    {
        const QList<QPointF> lane = connector->fromLane()->centerBreakPoints(Default);
        const QList<QPointF> line = connector->centerBreakPoints(Default);
        // The angle is taken between the last piece of the incoming lane, up to where the
        // connector begins, and the straight line from the connector's first point to its last, so
        // bends within the connector do not count. The lane needs at least two points.
        return Provider::getSteeringTypeByAngle(
            Provider::calculateClockwiseAngle(lane.at(lane.size() - 2), line.first(), line.first(), line.last()));
    }
    static ILaneConnector* connectorOf(const Pair& pair)
    {
        // The pair is the id of the lane the connector leaves and that of the lane it enters, in
        // this order.
        return gpKovaInterface->netInterface()->findLaneConnector(pair.first, pair.second);
    }
    // The connector that goes first at a crossing point of the given priority.
    static ILaneConnector* prioritized(const CrossPointId& key, int priority)
    {
        // Any priority but FirstHasPriority gives the second connector, also equal right of way or
        // an ignored conflict, so callers use it for crossings where one side yields.
        return connectorOf(priority == Provider::FirstHasPriority ? key.firstPair() : key.secondPair());
    }
};

TEST_F(InteractionNetworkTest, RegisteredModelLoadsTheDefaultSolutionOfAFreshNetwork)
{
    ASSERT_NE(model(), nullptr);
    EXPECT_EQ(model()->type(), ModelTypes::interactionModel);
    ASSERT_FALSE(ghVehicleType.isEmpty());
    const Provider::Solutions solutions = provider()->getInteractionSolutions();
    ASSERT_EQ(solutions.keys(), QStringList{QStringLiteral("默认")});
    const Provider::Solution defaults = solutions.value(QStringLiteral("默认"));
    // One entry for each ordered pair of vehicle types, a type with itself included: 3 types would
    // make 9.
    EXPECT_EQ(defaults.size(), ghVehicleType.size() * ghVehicleType.size());
    EXPECT_TRUE(defaults.contains(Pair(ghVehicleType.begin().key(), ghVehicleType.begin().key())));
    EXPECT_FALSE(provider()->loadFailed());

    // Opening and closing a network writes nothing into its file.
    reopenModels();
    EXPECT_EQ(storedRows(), -1);
}

TEST_F(InteractionNetworkTest, VerificationFindsCrossingsWhereLeftTurnersYieldToThroughTraffic)
{
    Provider& p = *provider();
    EXPECT_EQ(p.calInitialPriorityType(CrossPointId(Pair(1, 2), Pair(3, 4))), Provider::EqualRightOfWay)
        << "before any verification";
    p.verifyParamValidity();
    const auto params = p.getInteractinRelationshipParam();
    ASSERT_FALSE(p.crossPoints().isEmpty());
    EXPECT_EQ(params.size(), p.crossPoints().size());
    int leftAgainstThrough = 0;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        ASSERT_TRUE(p.crossPoints().contains(it.key())) << it.key().toString().toStdString();
        EXPECT_FALSE(it->dontCare);
        EXPECT_EQ(it->interactionSolutionName, QStringLiteral("默认"));
        ASSERT_TRUE(it->priorityType == Provider::FirstHasPriority || it->priorityType == Provider::FirstYields);
        EXPECT_EQ(p.calInitialPriorityType(it.key()), it->priorityType);
        const Provider::SteeringType a = turnOf(connectorOf(it.key().firstPair()));
        const Provider::SteeringType b = turnOf(connectorOf(it.key().secondPair()));
        // Either connector of a key can be the turner, so both orders are tried; for left against
        // straight the side that goes first must be the straight one.
        if ((a == Provider::TurnLeft && b == Provider::Straight) ||
            (a == Provider::Straight && b == Provider::TurnLeft)) {
            ++leftAgainstThrough;
            EXPECT_EQ(turnOf(prioritized(it.key(), it->priorityType)), Provider::Straight)
                << it.key().toString().toStdString();
        }
    }
    EXPECT_GT(leftAgainstThrough, 0);
    // Every link gets its length in metres, at most 5 m.
    for (ILink* link : net()->links())
        EXPECT_EQ(p.getEffectiveDistance(link->id()), std::min(link->length(Metric), 5.0)) << link->id();

    // Both records of a crossing give the same key.
    for (const Online::CrossPoint& record : p.crossPoints()) {
        // A crossing can be recorded from either connector; the key must not depend on which, or
        // one crossing could end up with two sets of parameters.
        Online::CrossPoint swapped = record;
        std::swap(swapped.mpMainLaneConnector, swapped.mpLaneConnector);
        EXPECT_EQ(Provider::getCrossPointId(swapped), Provider::getCrossPointId(record));
    }
}

TEST_F(InteractionNetworkTest, ARampOutranksAnArterialWhateverItsTurn)
{
    Provider& p = *provider();
    p.verifyParamValidity();
    // A left turner against through traffic: give the turner's link the ramp type.
    const auto params = p.getInteractinRelationshipParam();
    CrossPointId key;
    ILaneConnector* turner = nullptr;
    for (auto it = params.cbegin(); it != params.cend() && !turner; ++it) {
        ILaneConnector* first = connectorOf(it.key().firstPair());
        ILaneConnector* second = connectorOf(it.key().secondPair());
        // Both connectors leave one link, so a ramp type given to it would raise them alike and
        // decide nothing.
        if (first->fromLane()->link() == second->fromLane()->link())
            continue;
        if (turnOf(first) == Provider::TurnLeft && turnOf(second) == Provider::Straight)
            turner = first;
        else if (turnOf(second) == Provider::TurnLeft && turnOf(first) == Provider::Straight)
            turner = second;
        key = it.key();
    }
    ASSERT_NE(turner, nullptr);
    ILink* link = turner->fromLane()->link();
    ASSERT_NE(Provider::getPointByLinkType(link->linkType()), 8);
    link->setType(QStringLiteral("匝道"));
    p.setInteractinRelationshipParam({}); // new crossing points take their initial priority
    p.verifyParamValidity();
    // With its earlier link type this left turner had to yield to the through traffic; as a ramp
    // it goes first, so the link type weighs more than the turn.
    EXPECT_EQ(prioritized(key, p.getInteractinRelationshipParam().value(key).priorityType), turner);
}

TEST_F(InteractionNetworkTest, VerificationDropsWhatTheNetworkNoLongerHas)
{
    Provider& p = *provider();
    p.verifyParamValidity();
    auto params = p.getInteractinRelationshipParam();
    ASSERT_FALSE(params.isEmpty());
    const CrossPointId kept = params.begin().key();
    // Unlike the entries added below, this crossing is real: it is kept, and only its solution
    // name, which no solution bears, falls back to the default.
    params[kept].interactionSolutionName = QStringLiteral("removed");
    // Two connectors that exist but do not cross: one of each of two crossing points' first pairs
    // that leave the same lane.
    ILaneConnector* a = connectorOf(kept.firstPair());
    ILaneConnector* apart = nullptr;
    for (IConnector* connector : net()->connectors())
        for (ILaneConnector* other : connector->laneConnectors())
            if (other->fromLane() == a->fromLane() && other != a)
                apart = other;
    ASSERT_NE(apart, nullptr) << "the crossroads lets two connectors leave one lane";
    // The lanes of both pairs exist, so a check for missing lanes alone would let this key
    // through; it has to go because the two connectors have no crossing point.
    const CrossPointId notCrossing(Pair(a->fromLane()->id(), a->toLane()->id()),
                                   Pair(apart->fromLane()->id(), apart->toLane()->id()));
    params[notCrossing] = Provider::InteractionParam();
    const CrossPointId missing(Pair(999991, 999992), Pair(999993, 999994));
    params[missing] = Provider::InteractionParam();
    p.setInteractinRelationshipParam(params);

    Provider::Solutions solutions = p.getInteractionSolutions();
    const long someType = ghVehicleType.begin().key();
    solutions[QStringLiteral("默认")].insert(Pair(someType, 987654), InteractionDetailParam());
    solutions[QStringLiteral("empty")]; // solutions stay, even empty ones
    p.setInteractionSolutions(solutions);
    ILink* link = net()->links().first();
    p.setEffectiveDistance({{link->id(), link->length(Metric) + 1}, {999999, 3.0}});

    p.verifyParamValidity();
    const auto verified = p.getInteractinRelationshipParam();
    EXPECT_FALSE(verified.contains(missing));
    EXPECT_FALSE(verified.contains(notCrossing));
    EXPECT_EQ(verified.value(kept).interactionSolutionName, QStringLiteral("默认"));
    const Provider::Solutions prunedSolutions = p.getInteractionSolutions();
    EXPECT_FALSE(prunedSolutions.value(QStringLiteral("默认")).contains(Pair(someType, 987654)));
    EXPECT_TRUE(prunedSolutions.contains(QStringLiteral("empty")));
    EXPECT_EQ(p.getEffectiveDistance(link->id()), 0.0) << "longer than its link";
    EXPECT_FALSE(p.getEffectiveDistance().contains(999999));
}

TEST_F(InteractionNetworkTest, QueriesDrawFromTheCrossingsSolutionForTheOrderedPair)
{
    Provider& p = *provider();
    p.verifyParamValidity();
    const Online::CrossPoint record = *p.crossPoints().cbegin();
    const long a = ghVehicleType.begin().key();
    const long b = a + 1000; // a pair the solution does not hold
    Provider::Solutions solutions = p.getInteractionSolutions();
    InteractionDetailParam detail;
    // With a single entry the draw can give nothing but 5.0, so this value is checked directly;
    // the two entries of the time interval make its result depend on the generator, which is why
    // that one is compared between two passes instead.
    detail.safeBrakingDist = {{5.0, 1}};
    detail.safeTimeInterval = {{1.0, 3}, {2.0, 1}};
    detail.patienceFactor = 0.5;
    solutions[QStringLiteral("special")].insert(Pair(a, b), detail);
    p.setInteractionSolutions(solutions);
    auto params = p.getInteractinRelationshipParam();
    params[Provider::getCrossPointId(record)] = {false, Provider::FirstYields, QStringLiteral("special")};
    p.setInteractinRelationshipParam(params);

    EXPECT_EQ(p.getInteractionPriorityType(record), Provider::FirstYields);
    EXPECT_TRUE(p.shouldConsiderPriority(record));
    EXPECT_EQ(p.getSafeBrakingDist(record, a, b), 5.0);
    EXPECT_EQ(p.getPatienceFactor(record, a, b), 0.5);
    // The reversed pair is not the same pair: defaults, and no draw taken.
    p.reSeedRandomGenerator();
    QList<double> withDefaults;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(p.getSafeBrakingDist(record, b, a), 2.0);
        EXPECT_EQ(p.getSafeTimeInterval(record, b, a), 0.0);
        EXPECT_EQ(p.getPatienceFactor(record, b, a), 1.0);
        withDefaults.append(p.getSafeTimeInterval(record, a, b));
    }
    p.reSeedRandomGenerator();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(p.getSafeTimeInterval(record, a, b), withDefaults.at(i)) << i;

    params[Provider::getCrossPointId(record)].dontCare = true;
    p.setInteractinRelationshipParam(params);
    EXPECT_FALSE(p.shouldConsiderPriority(record));
}

TEST_F(InteractionNetworkTest, StoredRulesComeBackAfterReopening)
{
    Provider& p = *provider();
    p.verifyParamValidity();
    auto params = p.getInteractinRelationshipParam();
    // Verification hands out priority or yielding, not this value, so finding it after the
    // reopening shows that the rule was read from the file.
    params.begin()->priorityType = Provider::IgnoreConflict;
    ASSERT_TRUE(p.setInteractinRelationshipParam(params)) << p.lastStoreError().toStdString();
    ASSERT_TRUE(p.saveParameters());
    EXPECT_EQ(storedRows(), 1) << "saving twice leaves one row";
    const Provider::Solutions solutions = p.getInteractionSolutions();
    const QHash<long, double> distances = p.getEffectiveDistance();

    reopenModels();
    Provider& reopened = *provider();
    EXPECT_FALSE(reopened.loadFailed());
    // Read before any verification, so these are the stored parameters and not freshly found
    // crossings.
    const auto readParams = reopened.getInteractinRelationshipParam();
    ASSERT_EQ(readParams.keys().size(), params.size());
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        EXPECT_EQ(readParams.value(it.key()).priorityType, it->priorityType);
        EXPECT_EQ(readParams.value(it.key()).interactionSolutionName, it->interactionSolutionName);
    }
    EXPECT_EQ(reopened.getEffectiveDistance(), distances);
    EXPECT_EQ(reopened.getInteractionSolutions().keys(), solutions.keys());
    EXPECT_EQ(reopened.getInteractionSolutions().value(QStringLiteral("默认")).keys(),
              solutions.value(QStringLiteral("默认")).keys());
}

TEST_F(InteractionNetworkTest, ADamagedDocumentLoadsDefaultsAndStaysStoredUntilNewRulesAreSaved)
{
    // The text is valid JSON, but its one crossing holds nothing but a solution name; the load
    // must report failure and keep no crossing rather than fill in the rest.
    const QByteArray damaged = R"j({"allCrossPoints": {"1,2,3,4": {"interactionSolutionName": "x"}}})j";
    storeRaw(damaged);
    reopenModels();
    Provider& p = *provider();
    EXPECT_TRUE(p.loadFailed());
    EXPECT_TRUE(p.getInteractinRelationshipParam().isEmpty());
    EXPECT_TRUE(p.getInteractionSolutions().contains(QStringLiteral("默认"))) << "the defaults are in use";
    // After a failed load a plain save is refused, so the defaults in use cannot replace the
    // stored text.
    EXPECT_FALSE(p.saveParameters());
    p.verifyParamValidity(); // a run start changes the tables; the shutdown must still not store them
    releaseModels();
    EXPECT_EQ(storedDocument(), damaged);

    // In contrast to a plain save, setting the parameters replaces the damaged document even after
    // a failed load, and it clears the failure mark.
    createModels();
    Provider& again = *provider();
    again.verifyParamValidity();
    ASSERT_TRUE(again.setInteractinRelationshipParam(again.getInteractinRelationshipParam()));
    EXPECT_FALSE(again.loadFailed());
    EXPECT_NE(storedDocument(), damaged);
}

TEST_F(InteractionNetworkTest, AFailedStoreKeepsTheStoredRow)
{
    Provider& p = *provider();
    ASSERT_TRUE(p.saveParameters());
    const QByteArray before = storedDocument();
    QSqlQuery query(gDB);
    // RAISE(ABORT) undoes just the failing INSERT statement, not earlier ones of the same
    // transaction. For the old row to survive, a store that removes it first has to roll that back
    // as well.
    ASSERT_TRUE(query.exec(QStringLiteral(
        "CREATE TRIGGER refuse_rules BEFORE INSERT ON InteractionConfig BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    p.verifyParamValidity();
    EXPECT_FALSE(p.setInteractinRelationshipParam(p.getInteractinRelationshipParam()));
    EXPECT_FALSE(p.lastStoreError().isEmpty());
    EXPECT_EQ(storedRows(), 1);
    EXPECT_EQ(storedDocument(), before);
}

// A run start finds the crossings; when the model goes nothing is written to the file (a run
// writes nothing), and the next run start finds the same crossings again.
TEST_F(InteractionNetworkTest, ChangesOfARunStartAreNotWrittenWhenTheModelGoes)
{
    provider()->verifyParamValidity();
    const int crossings = provider()->getInteractinRelationshipParam().size();
    ASSERT_GT(crossings, 0);
    releaseModels();
    EXPECT_EQ(storedRows(), -1);
    createModels();
    provider()->verifyParamValidity();
    EXPECT_EQ(provider()->getInteractinRelationshipParam().size(), crossings);
}

TEST_F(InteractionNetworkTest, ColouredLaneConnectorsAreDrawnByTheModel)
{
    InteractionModelNet* part = model()->netPart();
    ILaneConnector* coloured = mBuilt.connectors.first()->laneConnectors().first();
    ILaneConnector* plain = mBuilt.connectors.last()->laneConnectors().last();
    part->onLaneConnectorColorRequireChanged({{Pair(coloured->fromLane()->id(), coloured->toLane()->id()), Qt::red}});

    const QRectF bounds = [&] {
        // Each point is widened to 1 by 1 because Qt leaves a rectangle of no size out of a union,
        // which would lose the points. The margin of 5 leaves room for the width of the line.
        QRectF rect;
        for (const QPointF& point : coloured->centerBreakPoints(Default))
            rect |= QRectF(point, QSizeF(1, 1));
        return rect.adjusted(-5, -5, 5, 5);
    }();
    QImage image(bounds.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.translate(-bounds.topLeft());
        EXPECT_TRUE(gpPubModel->modelNet()->paintLaneObject(coloured, &painter)) << "asked through the composite";
        // The answer is false for a connector without a colour, for a lane even if a coloured
        // connector leaves it, and for a missing painter.
        EXPECT_FALSE(part->paintLaneObject(plain, &painter));
        EXPECT_FALSE(part->paintLaneObject(coloured->fromLane(), &painter));
        EXPECT_FALSE(part->paintLaneObject(coloured, nullptr));
    }
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 100;
    // White has full green and so is not counted; the low bound leaves room for softened edges,
    // whose paler pixels may miss the limits.
    EXPECT_GT(red, 10);
}
} // namespace
