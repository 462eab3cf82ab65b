// Static paths on the crossroads along the user's path: the path window opened from its menu
// computes the paths, the result window lists and draws them, applying asks before it replaces the
// network's decision points and routes, and a run then drives along the new routes. Also the path
// number's checks, the numbering and lengths of the path table, and the script operations.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <cmath>

#include "DecisionPoint.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GJunction.h"
#include "GLane.h"
#include "GLink.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "ILink.h"
#include "JunctionAlgorithm.h"
#include "JunctionBuildPathEditor.h"
#include "JunctionBuildPathResultWidget.h"
#include "JunctionDemandFixture.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"
#include "KovaGlobals.h"
#include "LCStruct.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "StaticPaths.h"

namespace junctiontest {
namespace {

// The link ids of each route of the scene.
QList<QList<int>> routeLinks()
{
    QList<QList<int>> routes;
    for (GRouting* routing : qAsConst(gpScene->mlGRouting)) {
        QList<int> ids;
        for (ILink* link : routing->getLinks())
            ids << static_cast<int>(link->id());
        routes << ids;
    }
    return routes;
}

using JunctionStaticPaths = JunctionDemandFixture;

TEST_F(JunctionStaticPaths, ComputedFromTheMenuAppliedAfterAskingAndFollowedByARun)
{
    openGui();
    QAction* open = action("BuildPathConfig");
    ASSERT_TRUE(open);
    gpJunctionAlgorithm->minPathNum = 2;
    open->trigger();
    JunctionBuildPathEditor* editor = mGui->buildPathEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->findChild<QLineEdit*>(QStringLiteral("lineMinPathNum"))->text(), QStringLiteral("2"));
    editor->findChild<QPushButton*>(QStringLiteral("calcButton"))->click();

    // Every entry link reaches the three exits it turns to; paths are numbered on over the entries.
    JunctionBuildPathResultWidget* results = mGui->buildPathResultWidget();
    ASSERT_TRUE(results->isVisible());
    QStandardItemModel* points = results->decisionPointModel();
    ASSERT_EQ(points->rowCount(), mBuilt.entryLinks.size());
    int expectedNumber = 1;
    for (auto it = gmBuildPathTable.cbegin(); it != gmBuildPathTable.cend(); ++it) {
        EXPECT_EQ(it->size(), 3) << it.key();
        for (const BuildPathRow& row : *it)
            EXPECT_EQ(row.pathNo, expectedNumber++);
    }
    results->decisionPointView()->setCurrentIndex(points->index(1, 0));
    const int entry = points->index(1, 1).data().toInt();
    EXPECT_EQ(results->selectedEntryLinkId(), entry);
    ASSERT_EQ(results->pathModel()->rowCount(), 3);
    EXPECT_FALSE(gpJunctionPreviewItem->highlightPath.isEmpty());
    results->pathView()->setCurrentIndex(results->pathModel()->index(2, 0));
    const int number = results->pathModel()->index(2, 0).data().toInt();
    EXPECT_EQ(gpJunctionPreviewItem->highlightPath, ghBuildPathShapes.value(entry).value(number));

    // The crossroads has its own decision points: "取消" keeps them, "继续" replaces them.
    const QList<GDecisionPoint*> before = gpScene->mlGDecisionPoint;
    ASSERT_FALSE(before.isEmpty());
    QPushButton* apply = results->findChild<QPushButton*>(QStringLiteral("ApplyButton"));
    mDialogs.pushButton(QMessageBox::No);
    apply->click();
    ASSERT_EQ(mDialogs.asked().size(), 1);
    const KovaDialogRequest asked = mDialogs.asked().first();
    EXPECT_EQ(asked.text, QStringLiteral("原有路径将被覆盖"));
    EXPECT_EQ(asked.title, QStringLiteral("提示"));
    EXPECT_EQ(asked.kind, KovaDialogRequest::Information);
    EXPECT_EQ(asked.buttonTexts,
              (QMap<QMessageBox::StandardButton, QString>{{QMessageBox::Yes, QStringLiteral("继续")},
                                                          {QMessageBox::No, QStringLiteral("取消")}}));
    EXPECT_EQ(gpScene->mlGDecisionPoint, before);
    mDialogs.pushButton(QMessageBox::Yes);
    apply->click();
    EXPECT_FALSE(results->isVisible());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(gpJunctionPreviewItem->highlightPath.isEmpty());

    // One decision point at the start of each entry link, one route per path.
    ASSERT_EQ(gpScene->mlGDecisionPoint.size(), mBuilt.entryLinks.size());
    for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint)) {
        EXPECT_FALSE(before.contains(point));
        EXPECT_NEAR(point->distance(), 0, 1e-6);
        EXPECT_TRUE(gmBuildPathTable.contains(static_cast<int>(point->link()->id())));
        EXPECT_EQ(point->mlGRouting.size(), 3);
    }
    QList<QList<int>> routes = routeLinks();
    ASSERT_EQ(routes.size(), 12);
    for (auto it = gmBuildPathResults.cbegin(); it != gmBuildPathResults.cend(); ++it)
        for (const QList<ILink*>& path : *it) {
            QList<int> ids;
            for (ILink* link : path)
                ids << static_cast<int>(link->id());
            EXPECT_TRUE(routes.contains(ids));
        }

    // The run drives along them: every vehicle's links are a route's links from its start. One
    // route taken away shows that the vehicles keep to the routes of their decision point.
    GDecisionPoint* first = gpScene->mlGDecisionPoint.first();
    ASSERT_TRUE(mNetScope->net().removeDeciRouting(first, first->mlGRouting.first()));
    routes = routeLinks();
    ASSERT_EQ(routes.size(), 11);
    closeGui();
    const QString folder = runWithTrajectories(240);
    ASSERT_FALSE(folder.isEmpty());
    const QMap<int, QList<int>> driven = linksDriven(tracePoints(folder));
    ASSERT_GT(driven.size(), 40);
    QSet<int> usedRoutes;
    int finished = 0;
    for (auto vehicle = driven.cbegin(); vehicle != driven.cend(); ++vehicle) {
        int matched = -1;
        for (int r = 0; r < routes.size(); ++r)
            if (routes.at(r).mid(0, vehicle->size()) == *vehicle)
                matched = r;
        EXPECT_GE(matched, 0) << "vehicle " << vehicle.key() << " left the routes";
        if (matched >= 0 && vehicle->size() == routes.at(matched).size()) {
            usedRoutes.insert(matched);
            ++finished;
        }
    }
    EXPECT_GT(finished, 20);
    EXPECT_EQ(usedRoutes.size(), 11) << "each route was driven to its end";
}

TEST_F(JunctionStaticPaths, PathNumberFieldTakesOneToFive)
{
    openGui();
    action("BuildPathConfig")->trigger();
    auto* field = mGui->buildPathEditor()->findChild<QLineEdit*>(QStringLiteral("lineMinPathNum"));
    struct Case
    {
        const char* text;
        int expected; // minPathNum afterwards
        bool refused;
    };
    const Case cases[] = {{"5", 5, false}, {"0", 5, true},   {"6", 5, true},
                          {"-1", 5, true}, {"abc", 5, true}, {"1", 1, false}};
    for (const Case& c : cases) {
        mDialogs.clear();
        field->setText(QLatin1String(c.text));
        emit field->editingFinished();
        EXPECT_EQ(gpJunctionAlgorithm->minPathNum, c.expected) << c.text;
        ASSERT_EQ(mDialogs.asked().size(), c.refused ? 1 : 0) << c.text;
        if (c.refused)
            EXPECT_EQ(mDialogs.asked().first().text, QStringLiteral("两点间最短路径数为非负整数，且不可大于5"));
        EXPECT_EQ(field->text(), QLatin1String(c.text)) << "the field keeps what was typed";
    }
    // Closing stores the number.
    mGui->buildPathEditor()->close();
    ASSERT_TRUE(gpJunctionSqlOperate);
    gpPubModel->modelNet()->afterLoadNet();
    EXPECT_EQ(gpJunctionAlgorithm->minPathNum, 1);
}

TEST_F(JunctionStaticPaths, TableLengthsAreTruncatedAfterEachLinkAndConnector)
{
    gpJunctionAlgorithm->minPathNum = 3;
    computeStaticPaths();
    ASSERT_FALSE(gmBuildPathTable.isEmpty());
    int rows = 0;
    for (auto it = gmBuildPathResults.cbegin(); it != gmBuildPathResults.cend(); ++it) {
        const QVector<BuildPathRow> table = gmBuildPathTable.value(static_cast<int>(it.key().first));
        for (const QList<ILink*>& path : *it) {
            int length = 0;
            for (int i = 0; i < path.size(); ++i) {
                length = static_cast<int>(p2m(path.at(i)->length()) + length);
                if (i + 1 < path.size())
                    if (GConnector* c = gpScene->findGConnectorByLinkIds(path.at(i)->id(), path.at(i + 1)->id()))
                        length = static_cast<int>(p2m(c->length()) + length);
            }
            const auto row = std::find_if(table.cbegin(), table.cend(), [&](const BuildPathRow& r) {
                return r.toLinkId == it.key().second && r.lengthM == length;
            });
            EXPECT_NE(row, table.cend()) << it.key().first << " to " << it.key().second;
            ++rows;
        }
    }
    int tabled = 0;
    for (const auto& table : gmBuildPathTable)
        tabled += table.size();
    EXPECT_EQ(tabled, rows);
    // A straight path over two 300 m arms and the crossing is longer than 600 m, a whole number.
    for (const auto& table : gmBuildPathTable)
        for (const BuildPathRow& row : table)
            EXPECT_GT(row.lengthM, 600);
}

TEST_F(JunctionStaticPaths, ScriptBuildsAppliesAndPlacesDecisionPointsAtAThird)
{
    ModelNetInterfaceBaseImpl netif;
    gpJunctionAlgorithm->minPathNum = 3;
    const int routesBefore = gpScene->mlGRouting.size();
    for (long refused : {0L, 6L}) {
        EXPECT_TRUE(netif.buildAndApplyPaths(refused).isEmpty()) << refused;
        EXPECT_EQ(gpJunctionAlgorithm->minPathNum, 3);
        EXPECT_EQ(gpScene->mlGRouting.size(), routesBefore);
    }
    const auto paths = netif.buildAndApplyPaths(1);
    EXPECT_EQ(gpJunctionAlgorithm->minPathNum, 1);
    EXPECT_EQ(paths, gmBuildPathResults);
    EXPECT_EQ(paths.size(), 12);
    EXPECT_EQ(gpScene->mlGRouting.size(), 12);
    for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint))
        EXPECT_NEAR(point->distance(), point->link()->length() / 3, 0.5) << point->id();
    EXPECT_TRUE(mDialogs.asked().isEmpty()) << "a script is not asked";

    // Moving them back to the start and again to a third.
    for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint)) {
        point->mpDecisionPoint->X = point->mpGLink->mlCenterPoint.first().x();
        point->mpDecisionPoint->Y = point->mpGLink->mlCenterPoint.first().y();
        point->adjust();
    }
    netif.reSetDeciPoint();
    for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint))
        EXPECT_NEAR(point->distance(), point->link()->length() / 3, 0.5) << point->id();
}

TEST_F(JunctionStaticPaths, ApplyingWithoutPathsWarnsAndChangesNothing)
{
    const QList<GDecisionPoint*> before = gpScene->mlGDecisionPoint;
    const StaticPathApplication outcome = applyStaticPaths(nullptr, {});
    EXPECT_FALSE(outcome.applied);
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().text, QStringLiteral("无静态路径数据，请先计算后再应用"));
    EXPECT_EQ(gpScene->mlGDecisionPoint, before);
}

} // namespace
} // namespace junctiontest

namespace junctiontest {
namespace {

// A route A -> M -> B far from the crossroads: A and M with four lanes joined lane by lane, M
// leaving towards B from its lanes 2 and 3; M is `middleLength` metres long and, when `split`,
// two more connectors leave it towards links of their own.
struct LaneChain
{
    GRouting* routing = nullptr;
    GConnector* upstream = nullptr;
    GConnector* downstream = nullptr;
};

LaneChain laneChain(NetInterface* net, double middleLength, bool split)
{
    static double y = 5000;
    y += 200;
    LaneChain chain;
    ILink* a = net->createLink({QPointF(5000, y), QPointF(5100, y)}, 4);
    ILink* m = net->createLink({QPointF(5110, y), QPointF(5110 + middleLength, y)}, 4);
    ILink* b = net->createLink({QPointF(5120 + middleLength, y), QPointF(5220 + middleLength, y)}, 2);
    if (!a || !m || !b)
        return chain;
    IConnector* c1 = net->createConnector(a->id(), m->id(), {1, 2, 3, 4}, {1, 2, 3, 4});
    IConnector* c2 = net->createConnector(m->id(), b->id(), {2, 3}, {1, 2});
    if (split) {
        for (double dy : {-60.0, 60.0}) {
            ILink* side =
                net->createLink({QPointF(5120 + middleLength, y + dy), QPointF(5220 + middleLength, y + dy * 2)}, 1);
            net->createConnector(m->id(), side->id(), {dy < 0 ? 4 : 1}, {1});
        }
    }
    chain.routing = GRouting::iToGRouting(net->createRouting({a, m, b}));
    chain.upstream = GConnector::iToGConnector(c1);
    chain.downstream = GConnector::iToGConnector(c2);
    return chain;
}

// The serial numbers (from 1) of the lanes of M that the route's entries of the upstream
// connector end on.
QList<int> upstreamLanes(const LaneChain& chain)
{
    QList<int> lanes;
    for (LCStruct* entry : chain.routing->mhLCStruct.values(chain.upstream->id()))
        lanes << gpScene->findGLaneByLaneID(entry->laneID2)->number() + 1;
    std::sort(lanes.begin(), lanes.end());
    return lanes;
}

TEST_F(JunctionStaticPaths, LaneConnectionsNarrowTowardsTheLanesTheNextConnectorLeaves)
{
    struct Case
    {
        const char* name;
        double middleLength;
        bool split;
        int tolerance;
    };
    const Case cases[] = {
        {"long link leading on", 100, false, 1},
        {"short link splitting three ways", 50, true, 0},
        {"80 m splitting three ways", 80, true, 1},
    };
    for (const Case& c : cases) {
        const LaneChain chain = laneChain(net(), c.middleLength, c.split);
        ASSERT_TRUE(chain.routing && chain.upstream && chain.downstream) << c.name;
        EXPECT_EQ(laneConnectionTolerance(chain.downstream), c.tolerance) << c.name;
        EXPECT_EQ(upstreamLanes(chain), (QList<int>{1, 2, 3, 4})) << c.name;
        optimiseRouteLaneConnectors(chain.routing);
        EXPECT_EQ(upstreamLanes(chain), (QList<int>{2, 3})) << c.name << ": towards the lanes M is left from";
        EXPECT_EQ(chain.routing->mhLCStruct.values(chain.downstream->id()).size(), 2) << c.name;
    }
}

} // namespace
} // namespace junctiontest
