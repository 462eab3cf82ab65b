// Path flows on the crossroads: the estimation's worked cases (counts reproduced, a period that is
// no flow period, a count of 0, a link of limit speed 0), departure counts and truncated shares,
// the blocks of departure intervals, the assignment dialog's checks, and along the user's path the
// counts entered, the flows estimated and applied, and a run whose generated vehicles per entry
// match the applied counts. Applying is all or nothing: a cancel and a departure point that cannot
// be made leave the former demand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <cmath>
#include <memory>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>

#include "DecisionPoint.h"
#include "DeparturePoint.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GJunction.h"
#include "GLink.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "JunctionAlgorithm.h"
#include "JunctionBuildPathFlowBaseEditor.h"
#include "JunctionBuildPathFlowEditor.h"
#include "JunctionBuildPathFlowResultWidget.h"
#include "JunctionDemandFixture.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"
#include "KovaTestNetInterface.h"
#include "Link.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "PathFlowApplication.h"
#include "PathFlows.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "StaticPaths.h"

namespace junctiontest {
namespace {

// Works on the crossroads with junction 1 stored over its centre. The tables of periods, counts
// and estimated flows are globals shared with the code under test, so each test fills what it
// needs before calling the estimation.
class JunctionPathFlows : public JunctionDemandFixture
{
protected:
    void SetUp() override
    {
        // The base builds the network and the algorithm that the next lines rely on, so it has to
        // run first.
        JunctionDemandFixture::SetUp();
        ASSERT_TRUE(gpJunctionAlgorithm);
        mJunction = storeCentreJunction();
        // Four approaches with straight, left and right each; the expected route and turn numbers
        // in the tests rest on these twelve.
        ASSERT_EQ(mJunction->junctionData->mTurnConnectors.size(), 12);
    }
    // Counts of every turn in the period by its turn type: straight, left, right.
    void enterCounts(int period, int straight, int left, int right)
    {
        for (const auto& turn : qAsConst(mJunction->junctionData->mTurnConnectors)) {
            // The last two characters of the direction name give the turn type; whatever is
            // neither straight nor left gets the right-turn count.
            const QString type = turn->strDirectionName.right(2);
            const int count = type == QStringLiteral("直行") ? straight : type == QStringLiteral("左转") ? left : right;
            // A reference into the map, so a record created below is stored with the turn rather
            // than in a local copy.
            auto& flow = turn->hTurnFlow[period];
            if (!flow)
                flow = QSharedPointer<TurnFlow>::create();
            flow->inputFlowValue = count;
            // The count goes into the turn's own record and into the table by junction and period,
            // so both hold the same value. The period itself is not created here; the tests insert
            // it into gmFlowTimeIntervals.
            ghJunctionTurnFlows[{1, period}][turn->nTurnningID] = count;
        }
    }
    // The route of the scene that passes the connector.
    static GRouting* routeOver(int connectorId)
    {
        // The route must hold the link before the connector and the one after it. Checking only
        // the first would match all three routes of an approach, since they share the entry link.
        // The first match is returned, or null when no route passes.
        for (GRouting* routing : qAsConst(gpScene->mlGRouting))
            for (ILink* link : routing->getLinks())
                for (IConnector* c : link->toConnectors())
                    if (c->id() == connectorId && routing->getLinks().contains(c->toLink()))
                        return routing;
        return nullptr;
    }
    // Sum of the departure intervals' vehicles per link of the scene's departure points.
    static QMap<int, int> plannedPerEntry()
    {
        // Points on the same link add up, and the periods are summed as well. A link whose points
        // have no intervals does not appear in the map.
        QMap<int, int> planned;
        for (GDeparturePoint* point : qAsConst(gpScene->mlGDeparturePoint))
            for (const DepartureInterval& interval : point->mpDeparturePoint->mlInterval)
                planned[static_cast<int>(point->link()->id())] += interval.vehiCount;
        return planned;
    }
    GJunction* mJunction = nullptr;
};

TEST_F(JunctionPathFlows, EstimationReproducesTheCountsOfEveryRoute)
{
    // One table leads from the period's id to its times, the other from the times back to the id;
    // both describe period 1.
    gmFlowTimeIntervals.insert(1, {1, 300});
    gmTimeRanking.insert({1, 300}, 1);
    enterCounts(1, 40, 15, 8);
    // Leaves room for the iterations to end by convergence instead of at the limit, which the 6 %
    // tolerance below depends on.
    gpJunctionAlgorithm->maxIterateNum = 5000;
    const QMap<int, QMap<int, int>> counts = connectorCountsByPeriod();
    ASSERT_EQ(counts.size(), 1);
    ASSERT_EQ(counts.value(1).size(), 12);

    QMap<int, double> flows;
    gpJunctionAlgorithm->calculateFlows(counts.value(1), 1, flows);
    // Each route of the scene gets a flow, keyed by route id.
    EXPECT_EQ(flows.size(), gpScene->mlGRouting.size());
    for (auto count = counts.value(1).cbegin(); count != counts.value(1).cend(); ++count) {
        // Each turn is used by one route here, so the route's flow can be compared directly with
        // the connector's count. For a count of 40 the tolerance is 2.4, giving 37.6 to 42.4.
        GRouting* routing = routeOver(count.key());
        ASSERT_TRUE(routing) << count.key();
        const double flow = flows.value(static_cast<int>(routing->id()));
        // The iterations stop once no multiplier moves by 0.1: within about 5 % of the count.
        EXPECT_NEAR(flow, count.value(), 0.06 * count.value()) << count.key();
        EXPECT_DOUBLE_EQ(flow, std::round(flow * 1000) / 1000) << "three decimals";
        // The default of 1.0 makes a connector without a recorded error fail the check.
        EXPECT_LT(ghConnectorRelativeErrors.value(count.key(), 1.0), 0.06);
        EXPECT_NEAR(ghConnectorAssignedFlows.value(count.key()), count.value(), 0.06 * count.value());
    }

    // A period that is no flow period leaves everything as it was.
    QMap<int, double> untouched{{7, 1.5}};
    const QHash<int, double> assigned = ghConnectorAssignedFlows;
    gpJunctionAlgorithm->calculateFlows(counts.value(1), 9, untouched);
    EXPECT_EQ(untouched, (QMap<int, double>{{7, 1.5}}));
    EXPECT_EQ(ghConnectorAssignedFlows, assigned);

    // A count of 0 marks its connector counted without pulling its route: relative error 1.
    ghConnectorAssignedFlows.clear();
    // Both result tables are emptied, so values left by the first estimation cannot satisfy the
    // checks that follow.
    ghConnectorRelativeErrors.clear();
    QMap<int, int> withZero = counts.value(1);
    const int zeroConnector = withZero.firstKey();
    withZero[zeroConnector] = 0;
    flows.clear();
    gpJunctionAlgorithm->calculateFlows(withZero, 1, flows);
    // Without an entry the lookup would give 0.0, so the 1.0 proves that the uncounted flow was
    // recorded for this connector.
    EXPECT_DOUBLE_EQ(ghConnectorRelativeErrors.value(zeroConnector), 1.0);
    EXPECT_LT(flows.value(static_cast<int>(routeOver(zeroConnector)->id())), 1.0);
}

TEST_F(JunctionPathFlows, LinkWithLimitSpeedZeroTakesNoFlowAndIsReportedOnce)
{
    gmFlowTimeIntervals.insert(1, {1, 300});
    enterCounts(1, 40, 15, 8);
    // Changing the entry link affects the three routes that start on it and leaves the other
    // approaches as they were.
    GLink* entry = GLink::iToGLink(mBuilt.entryLinks.first());
    entry->mpLink->limitSpeed = 0;
    const QMap<int, int> counts = connectorCountsByPeriod().value(1);
    // Created before the estimations so that it collects the warnings of both.
    resultfiles::WarningLog log;
    QMap<int, double> flows;
    gpJunctionAlgorithm->calculateFlows(counts, 1, flows);
    // The second run with the same input shows that the warning is not repeated; the log is
    // expected to hold exactly one line about the speed.
    gpJunctionAlgorithm->calculateFlows(counts, 1, flows);
    int blocked = 0;
    for (GRouting* routing : qAsConst(gpScene->mlGRouting)) {
        const double flow = flows.value(static_cast<int>(routing->id()));
        // At speed 0 a travel time has no finite value; none of that may reach the flows, neither
        // on this link nor on the others.
        EXPECT_TRUE(std::isfinite(flow));
        if (GLink::iToGLink(routing->getLinks().first()) == entry) {
            EXPECT_EQ(flow, 0.0);
            ++blocked;
        } else {
            EXPECT_GT(flow, 1.0);
        }
    }
    // Straight, left and right from the one blocked entry.
    EXPECT_EQ(blocked, 3);
    EXPECT_EQ(log.mLines.filter(QStringLiteral("limit speed 0")).size(), 1);
    EXPECT_TRUE(log.mentions(QString::number(entry->id())));
}

TEST_F(JunctionPathFlows, DepartureCountsAreRoundedAndSharesTruncated)
{
    // The three routes of the first decision point, and a departure point on its link.
    GDecisionPoint* point = gpScene->mlGDecisionPoint.first();
    ASSERT_EQ(point->mlGRouting.size(), 3);
    const int link = static_cast<int>(point->mpGLink->id());
    GDecisionPoint* other = gpScene->mlGDecisionPoint.at(1);
    // Pairs of departure point id and link id: 501 on the first decision point's link, 502 on the
    // second's, 503 on link 0, which has no decision point.
    const QList<QPair<int, int>> departurePoints{{501, link}, {502, static_cast<int>(other->mpGLink->id())}, {503, 0}};
    QMap<int, double> flows;
    // The flows of the first decision point add up to 2.6 + 0.3 + 0.0 = 2.9, which rounds to 3
    // vehicles; the second has only 0.4, which rounds to 0.
    flows.insert(static_cast<int>(point->mlGRouting.at(0)->id()), 2.6);
    flows.insert(static_cast<int>(point->mlGRouting.at(1)->id()), 0.3);
    flows.insert(static_cast<int>(point->mlGRouting.at(2)->id()), 0.0);
    flows.insert(static_cast<int>(other->mlGRouting.at(0)->id()), 0.4);

    // buildDepartureFlows appends to this global table, so entries from earlier work would spoil
    // the sizes checked below.
    gmDecisionPointFlowRatios.clear();
    QVector<DepartureFlow> first;
    JunctionAlgorithm::buildDepartureFlows(flows, 1, 300, departurePoints, first);
    QVector<DepartureFlow> second;
    // The same flows for a second period: the departure flows go into a separate vector, while the
    // shares of both periods collect in the global table.
    JunctionAlgorithm::buildDepartureFlows(flows, 301, 600, departurePoints, second);
    // Each departure point gets an entry, also with a count of 0, in the order of the list passed
    // in.
    ASSERT_EQ(first.size(), 3);
    struct Expected
    {
        int point, count;
    };
    const Expected expected[] = {{501, 3}, {502, 0}, {503, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(first.at(i).dispatchId, expected[i].point);
        EXPECT_EQ(first.at(i).vehiCount, expected[i].count) << expected[i].point;
        EXPECT_EQ(first.at(i).fromTime, 1);
        EXPECT_EQ(first.at(i).toTime, 300);
        EXPECT_EQ(first.at(i).vehiConsId, 1);
    }
    const QList<_RoutingFLowRatio> shares = gmDecisionPointFlowRatios.value(static_cast<int>(point->id()));
    ASSERT_EQ(shares.size(), 6) << "two periods of three routes";
    // The first three shares belong to the first period. Going through the route id keeps the test
    // independent of the order of the routes.
    QMap<long, double> byRoute;
    for (int i = 0; i < 3; ++i)
        byRoute.insert(shares.at(i).routingID, shares.at(i).ratio);
    // The share is taken of the rounded count 3, not of 2.9: 2.6 / 3 is 86.67 %, cut to 86, where
    // 2.9 would give 89. Likewise 0.3 / 3 gives 10, so the shares need not add up to 100.
    EXPECT_EQ(byRoute.value(point->mlGRouting.at(0)->id()), 86);
    EXPECT_EQ(byRoute.value(point->mlGRouting.at(1)->id()), 10);
    EXPECT_EQ(byRoute.value(point->mlGRouting.at(2)->id()), 0);
    EXPECT_EQ(shares.at(3).startDateTime, 301);
    EXPECT_EQ(shares.at(3).endDateTime, 600);
    // A count of 0 gives its routes the share 0; a departure point without routes gets no shares.
    const QList<_RoutingFLowRatio> zero = gmDecisionPointFlowRatios.value(static_cast<int>(other->id()));
    // Only one route of this decision point was given a flow, so there is one share for each of
    // the two periods.
    ASSERT_EQ(zero.size(), 2);
    EXPECT_EQ(zero.first().ratio, 0);
    EXPECT_EQ(gmDecisionPointFlowRatios.size(), 2);

    // No flows at all: nothing appended.
    QVector<DepartureFlow> none;
    // An empty flow map differs from flows that round to 0: here not even entries with count 0 are
    // made for the departure points.
    JunctionAlgorithm::buildDepartureFlows({}, 1, 300, departurePoints, none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(JunctionDepartureBlocks, GapsBetweenPeriodsAndBeforeTheFirst)
{
    // One period with a single departure flow from point 7, so each expected block can be written
    // as from, to and count.
    const auto period = [](int from, int to, int count) {
        return QVector<DepartureFlow>{DepartureFlow{7, from, to, 1, count}};
    };
    struct Case
    {
        const char* name;
        QMap<int, QVector<DepartureFlow>> periods;
        QList<QList<int>> blocks; // from, to, count
    };
    // A gap is filled with a block of 0 vehicles running from one after the previous end to one
    // before the next start: after 300 and before 601 that is 301 to 600. A late first period is
    // preceded by a block from 1, and a period without flows adds no block of its own.
    const Case cases[] = {
        {"touching periods", {{1, period(1, 300, 5)}, {2, period(301, 600, 6)}}, {{1, 300, 5}, {301, 600, 6}}},
        {"a gap", {{1, period(1, 300, 5)}, {2, period(601, 900, 6)}}, {{1, 300, 5}, {301, 600, 0}, {601, 900, 6}}},
        {"a late first period", {{1, period(301, 600, 5)}}, {{1, 300, 0}, {301, 600, 5}}},
        {"an empty period between",
         {{1, period(1, 300, 5)}, {2, {}}, {3, period(601, 900, 6)}},
         {{1, 300, 5}, {301, 600, 0}, {601, 900, 6}}},
    };
    for (const Case& c : cases) {
        QList<QList<int>> got;
        for (const QVector<DepartureFlow>& block : departureBlocks(c.periods)) {
            ASSERT_EQ(block.size(), 1) << c.name;
            EXPECT_EQ(block.first().dispatchId, 7) << c.name;
            got.append({block.first().fromTime, block.first().toTime, block.first().vehiCount});
        }
        EXPECT_EQ(got, c.blocks) << c.name;
    }
}

TEST_F(JunctionPathFlows, DialogChecksItsParametersAndStoresThemOnClose)
{
    openGui();
    action("BuildPathFlowConfig")->trigger();
    JunctionBuildPathFlowBaseEditor* dialog = mGui->pathFlowDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(QStringLiteral("radioOldLink"))->isChecked());
    EXPECT_FALSE(dialog->useSearchedPaths);
    // Each row types a text into the field with that object name. Accepted values stay in the
    // algorithm for the later rows, and the checks after the loop read the last accepted one of
    // each field.
    struct Case
    {
        const char* edit;
        const char* text;
        bool accepted;
    };
    // The rows sit around the limits: theta takes 1 but not 1.01 or 0.009, the exponent is a whole
    // number of at most 10, the iterations reach 5000 but not 0. The final 0.51 is refused after
    // 0.05 was accepted, so it also shows that a refused text leaves the stored value alone.
    const Case cases[] = {{"Theta", "0.009", false},       {"Theta", "1.01", false},
                          {"Theta", "ab", false},          {"Theta", "1", true},
                          {"Theta", "0.333", true},        {"BPRB", "11", false},
                          {"BPRB", "4.5", false},          {"BPRB", "10", true},
                          {"MaxIterateNum", "0", false},   {"MaxIterateNum", "5001", false},
                          {"MaxIterateNum", "5000", true}, {"BPRA", "0.05", true},
                          {"BPRA", "0.51", false}};
    for (const Case& c : cases) {
        // A message from the row before would otherwise count against this one.
        mDialogs.clear();
        auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(c.edit));
        edit->setText(QLatin1String(c.text));
        // Setting the text from code does not emit editingFinished, and the check hangs on that
        // signal, so it is emitted by hand.
        emit edit->editingFinished();
        EXPECT_EQ(mDialogs.asked().isEmpty(), c.accepted) << c.edit << " " << c.text;
    }
    EXPECT_DOUBLE_EQ(gpJunctionAlgorithm->theta, 0.333);
    EXPECT_EQ(gpJunctionAlgorithm->bprB, 10);
    EXPECT_EQ(gpJunctionAlgorithm->maxIterateNum, 5000);
    EXPECT_DOUBLE_EQ(gpJunctionAlgorithm->bprA, 0.05);

    // Step 2 without counts says so.
    mDialogs.clear();
    // The parameters are valid by now, so the only thing left to complain about is the missing
    // counts; the text asks for them to be entered first.
    dialog->findChild<QPushButton*>(QStringLiteral("calcButton"))->click();
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().text, QStringLiteral("节点流量为空，请先编辑节点流量"));

    dialog->close();
    // Reloading replaces the values in memory by the stored ones, which shows that closing the
    // dialog wrote them: 0.333 comes back as 0.33.
    gpPubModel->modelNet()->afterLoadNet();
    EXPECT_DOUBLE_EQ(gpJunctionAlgorithm->theta, 0.33) << "stored with two decimals";
    EXPECT_EQ(gpJunctionAlgorithm->bprB, 10);
    EXPECT_EQ(gpJunctionAlgorithm->maxIterateNum, 5000);
}

TEST_F(JunctionPathFlows, CountsEnteredEstimatedAppliedAndGeneratedByTheRun)
{
    openGui();
    action("BuildPathFlowConfig")->trigger();
    JunctionBuildPathFlowBaseEditor* dialog = mGui->pathFlowDialog();
    gpJunctionAlgorithm->maxIterateNum = 500;
    dialog->findChild<QPushButton*>(QStringLiteral("showFlowButton"))->click();
    JunctionBuildPathFlowEditor* editor = dialog->flowEditor();
    ASSERT_TRUE(editor->isVisible());
    editor->findChild<QPushButton*>(QStringLiteral("btnJunctionFlowAdd"))->click();
    // Both periods are needed, as rows 0 and 1 take the two rows of typed counts.
    ASSERT_EQ(editor->periodModel()->rowCount(), 2);

    // The counts of both periods typed into the turn table: per approach 30 straight, 12 left and
    // 6 right in the first period, 20, 8 and 4 in the second.
    auto* junctions = editor->findChild<QTableView*>(QStringLiteral("tvJunctionFlowLeft"));
    auto* periods = editor->findChild<QTableView*>(QStringLiteral("tvJunctionFlowTime"));
    // The turn table shows the counts of the selected junction and period, so the junction is
    // chosen here and the period in the loop before anything is typed.
    junctions->setCurrentIndex(editor->junctionModel()->index(0, 0));
    const int typed[2][3] = {{30, 12, 6}, {20, 8, 4}};
    for (int p = 0; p < 2; ++p) {
        periods->setCurrentIndex(editor->periodModel()->index(p, 0));
        QStandardItemModel* turns = editor->turnModel();
        ASSERT_EQ(turns->rowCount(), 12);
        for (int r = 0; r < turns->rowCount(); ++r) {
            const QString type = turns->item(r, 1)->text().right(2);
            const int count = type == QStringLiteral("直行")   ? typed[p][0]
                              : type == QStringLiteral("左转") ? typed[p][1]
                                                               : typed[p][2];
            // Column 1 holds the direction name and column 2 the count. Setting the item's text
            // makes the model report a change, as an edit in the view would.
            turns->item(r, 2)->setText(QString::number(count));
        }
    }
    editor->close();

    dialog->findChild<QPushButton*>(QStringLiteral("calcButton"))->click();
    ASSERT_EQ(gmPathFlows.size(), 2);
    for (const auto& turn : qAsConst(mJunction->junctionData->mTurnConnectors))
        for (int period : {1, 2}) {
            const auto flow = turn->hTurnFlow.value(period);
            ASSERT_TRUE(flow);
            // One vehicle plus 6 %: 2.8 for a count of 30, 1.24 for a count of 4, so small counts
            // are not held to a fraction of a vehicle.
            EXPECT_NEAR(flow->realFlow, flow->inputFlowValue, 1 + 0.06 * flow->inputFlowValue)
                << turn->strDirectionName.toStdString();
            EXPECT_GE(flow->relativeError, 0.0);
        }
    EXPECT_TRUE(editor->isVisible()) << "the editor shows the assigned counts";
    editor->close();

    // Step 3 after its question: the old demand goes, one departure point per entry link.
    const QList<GDeparturePoint*> oldPoints = gpScene->mlGDeparturePoint;
    mDialogs.clear();
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is still being handled.
    mDialogs.pushButton(QMessageBox::Yes);
    std::ostringstream log;
    const std::shared_ptr<spdlog::logger> previous = spdlog::default_logger();
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
    // Each line is written as function name, bar, message, so the prefix tells which function the
    // log call names as its source.
    sink->set_pattern("%!|%v");
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("path flows", sink));
    dialog->findChild<QPushButton*>(QStringLiteral("applyButton"))->click();
    // The former logger returns right after the click, so the string stream collects the lines of
    // the application alone.
    spdlog::set_default_logger(previous);
    // The info lines of the application carry the dialog operation's name.
    QStringList infoLines = QString::fromStdString(log.str()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The number is asserted because the third line is read by index below.
    ASSERT_EQ(infoLines.size(), 5) << log.str();
    for (const QString& line : infoLines)
        EXPECT_TRUE(line.startsWith(QStringLiteral("JunctionBuildPathFlowBaseEditor::applyBuildPathFlowResult|")))
            << line.toStdString();
    EXPECT_TRUE(infoLines.at(2).endsWith(QStringLiteral("|ApplyFlowEnd "))) << infoLines.at(2).toStdString();
    ASSERT_EQ(mDialogs.asked().size(), 1);
    const KovaDialogRequest asked = mDialogs.asked().first();
    EXPECT_EQ(asked.text, QStringLiteral("原有路径流量分配将被覆盖"));
    EXPECT_EQ(asked.title, QStringLiteral("警告"));
    // The box is of the information kind although its title is the word for warning; the two are
    // checked separately.
    EXPECT_EQ(asked.kind, KovaDialogRequest::Information);
    EXPECT_EQ(asked.buttonTexts,
              (QMap<QMessageBox::StandardButton, QString>{{QMessageBox::Yes, QStringLiteral("继续")},
                                                          {QMessageBox::No, QStringLiteral("取消")}}));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(mGui->pathFlowResultWidget()->isVisible());
    ASSERT_EQ(gpScene->mlGDeparturePoint.size(), mBuilt.entryLinks.size());
    for (GDeparturePoint* point : qAsConst(gpScene->mlGDeparturePoint)) {
        EXPECT_FALSE(oldPoints.contains(point));
        const QList<DepartureInterval>& intervals = point->mpDeparturePoint->mlInterval;
        // One interval for each period; the first lasts 300, the length of 1 to 300.
        ASSERT_EQ(intervals.size(), 2);
        EXPECT_EQ(intervals.at(0).interval, 300);
        // An entry carries its three turns together: 30 + 12 + 6 = 48 in the first period and 20 +
        // 8 + 4 = 32 in the second. The tolerances come to 3.88 and 2.92 vehicles.
        EXPECT_NEAR(intervals.at(0).vehiCount, 48, 1 + 0.06 * 48);
        EXPECT_NEAR(intervals.at(1).vehiCount, 32, 1 + 0.06 * 32);
    }
    for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint)) {
        ASSERT_EQ(point->mpDecisionPoint->mlFlowInterval.size(), 2);
        double sum = 0;
        for (const RoutingFLowRatio* ratio : point->mpDecisionPoint->mlFlowInterval.first()->mlRatio)
            sum += ratio->ratio;
        // The shares are whole percentages cut downwards, so each of the three routes can lose
        // almost 1, hence a lower bound of 97 instead of 100.
        EXPECT_GE(sum, 97);
        EXPECT_LE(sum, 100);
    }
    // The result window lists the periods and the decision points, and a decision point's routes.
    JunctionBuildPathFlowResultWidget* results = mGui->pathFlowResultWidget();
    EXPECT_EQ(results->periodModel()->rowCount(), 2);
    ASSERT_EQ(results->decisionPointModel()->rowCount(), gpScene->mlGDecisionPoint.size());
    // Selecting a decision point fills the route list with its three routes and highlights their
    // path on the preview item, which closing the window clears again.
    results->decisionPointView()->setCurrentIndex(results->decisionPointModel()->index(0, 0));
    EXPECT_EQ(results->routingModel()->rowCount(), 3);
    EXPECT_FALSE(gpJunctionPreviewItem->highlightPath.isEmpty());
    const int outlines = ghBuildPathShapes.value(gpScene->mlGDecisionPoint.first()->id()).size();
    results->refreshLists();
    EXPECT_EQ(ghBuildPathShapes.value(gpScene->mlGDecisionPoint.first()->id()).size(), outlines)
        << "a refresh replaces the outlines";
    results->close();
    EXPECT_TRUE(gpJunctionPreviewItem->highlightPath.isEmpty());

    // The run generates what was applied, per entry link.
    const QMap<int, int> planned = plannedPerEntry();
    closeGui();
    // A run of 600 covers both periods, the second of which ends at 600.
    const QString folder = runWithTrajectories(600);
    ASSERT_FALSE(folder.isEmpty());
    QMap<int, int> generated;
    QSet<int> counted;
    for (const TracePoint& point : tracePoints(folder))
        if (!counted.contains(point.vehicle)) {
            counted.insert(point.vehicle);
            ++generated[point.road];
        }
    ASSERT_EQ(planned.size(), 4);
    // Two vehicles of tolerance on the sum of both periods for each of the four entries.
    for (auto it = planned.cbegin(); it != planned.cend(); ++it)
        EXPECT_NEAR(generated.value(it.key()), it.value(), 2) << "entry link " << it.key();
}

// Two periods computed without the dialogs; what applying should leave when it does not happen.
class JunctionPathFlowsAllOrNothing : public JunctionPathFlows
{
protected:
    // Prepares estimated flows that are ready to apply, then records the demand as it stands
    // before applying.
    void SetUp() override
    {
        JunctionPathFlows::SetUp();
        gmFlowTimeIntervals.insert(1, {1, 300});
        gmTimeRanking.insert({1, 300}, 1);
        enterCounts(1, 30, 12, 6);
        const QMap<int, QMap<int, int>> counts = connectorCountsByPeriod();
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            estimatePeriodFlows(it.key(), it.value());
        mOldPoints = gpScene->mlGDeparturePoint;
        for (GDeparturePoint* point : qAsConst(mOldPoints))
            mOldIntervals.append(point->mpDeparturePoint->mlInterval.size());
        // The lists hold pointers, so the later comparison asks for the very same interval objects
        // back, not for new ones with equal content.
        for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint))
            mOldShares.append(point->mpDecisionPoint->mlFlowInterval);
    }
    // Called after an application that did not happen. The departure points must be the same
    // objects in the same order, with as many intervals as before, and the decision points must
    // hold their former interval objects.
    void expectFormerDemand()
    {
        EXPECT_EQ(gpScene->mlGDeparturePoint, mOldPoints);
        for (int i = 0; i < mOldPoints.size(); ++i)
            EXPECT_EQ(mOldPoints.at(i)->mpDeparturePoint->mlInterval.size(), mOldIntervals.at(i));
        for (int i = 0; i < gpScene->mlGDecisionPoint.size(); ++i)
            EXPECT_EQ(gpScene->mlGDecisionPoint.at(i)->mpDecisionPoint->mlFlowInterval, mOldShares.at(i));
        // Counting the items in the scene finds a point that was already drawn but never entered
        // in, or already taken out of, the scene's list.
        int departureItems = 0;
        for (QGraphicsItem* item : gpScene->items())
            departureItems += item->type() == GDeparturePoint::Type;
        EXPECT_EQ(departureItems, mOldPoints.size()) << "no new departure point stays behind";
    }
    QList<GDeparturePoint*> mOldPoints;
    QList<int> mOldIntervals;
    QList<QList<RoutingFlowByInterval*>> mOldShares;
};

TEST_F(JunctionPathFlowsAllOrNothing, CancellingTheProgressRestoresTheFormerDemand)
{
    // The progress dialog is cancelled once the first decision point has its new shares.
    QTimer canceller;
    // applyPathFlows does not return until it is done, so the cancel has to come from inside it. A
    // timer with interval 0 fires whenever events are processed, also while the progress dialog is
    // up, and waits for a value of at least 1 so that there is something to undo.
    QObject::connect(&canceller, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(widget))
                if (progress->value() >= 1)
                    progress->cancel();
    });
    canceller.start(0);
    const PathFlowApplication result = applyPathFlows(nullptr, false);
    // Stopped before the checks, so that it cannot act on any later dialog.
    canceller.stop();
    EXPECT_EQ(result.outcome, PathFlowApplication::Cancelled);
    expectFormerDemand();
}

// The network interface of the run, refusing the id of the second departure point.
class RefusingSecondDeparturePoint : public kovatest::BuilderNetInterface
{
public:
    long getIDByItemName(QString name) override
    {
        // The counter moves only for departure points, as the name is compared first. The second
        // request gets -1 instead of an id; the first and any after the second are passed on to
        // the base.
        if (name == QStringLiteral("DeparturePoint") && ++mDepartureIds == 2)
            return -1;
        return BuilderNetInterface::getIDByItemName(name);
    }
    int mDepartureIds = 0;
};

TEST_F(JunctionPathFlowsAllOrNothing, ADeparturePointThatCannotBeMadeIsNamedAndNothingApplied)
{
    RefusingSecondDeparturePoint refusing;
    // The first departure point is still made, so the failure comes halfway and there is a new
    // point to take back.
    mNetScope->host().setNetInterface(&refusing);
    const PathFlowApplication result = applyPathFlows(nullptr, false);
    // Put back before the checks: the refusing interface is a local object, and an ASSERT that
    // leaves the test early must not keep the host pointing at it.
    mNetScope->host().setNetInterface(&mNetScope->net());
    EXPECT_EQ(result.outcome, PathFlowApplication::DepartureFailed);
    ASSERT_EQ(result.failedLinks.size(), 1);
    ASSERT_FALSE(mDialogs.asked().isEmpty());
    // The user is told the number of the link whose departure point failed, the same one the
    // result reports.
    EXPECT_TRUE(mDialogs.asked().last().text.contains(QString::number(result.failedLinks.first())));
    expectFormerDemand();
}

TEST_F(JunctionPathFlows, ScriptCalculatesAndAppliesEveryPeriod)
{
    ModelNetInterfaceBaseImpl netif;
    // Periods and counts are both missing here; the answer is an empty map and not an error.
    EXPECT_TRUE(netif.calculateFlows().isEmpty()) << "no counts yet";
    gmFlowTimeIntervals.insert(1, {1, 300});
    gmFlowTimeIntervals.insert(2, {301, 600});
    enterCounts(1, 30, 12, 6);
    enterCounts(2, 20, 8, 4);
    // One call estimates both periods and also applies them, without any dialog step; the
    // departure points checked at the end come from it.
    const auto answer = netif.calculateFlows();
    ASSERT_EQ(answer.size(), 2);
    for (long period : {1L, 2L}) {
        ASSERT_EQ(answer.value(period).size(), 12) << period;
        // The answer pairs each entered count with its assigned flow, so both can be compared
        // without going back to the junction's records.
        for (const Online::Junction::FlowTurning& flow : answer.value(period)) {
            EXPECT_EQ(flow.flowTimeInterval.timeId, period);
            EXPECT_NEAR(flow.realFlow, flow.inputFlowValue, 1 + 0.06 * flow.inputFlowValue);
        }
    }
    EXPECT_EQ(gpScene->mlGDeparturePoint.size(), mBuilt.entryLinks.size());
    // All four entries have departure intervals, so none was left with a point but no demand.
    EXPECT_EQ(plannedPerEntry().size(), 4);
}

} // namespace
} // namespace junctiontest
