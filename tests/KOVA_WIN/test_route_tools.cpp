// The route tools along the user's path on a copy of the crossroads sample: a route of a decision
// point deleted and a new one drawn with the tools of "静态路径", the network saved, run, closed and
// opened again from "最近打开", the decision point's window opened with a double click; what the
// tools say in the status bar and in their messages, and what the share window shows.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QThread>

#include "DecisionPoint.h"
#include "DecisionPointModify.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRouting.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KOVA.h"
#include "KovaScriptedDialogs.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "MainWindowTestSupport.h"
#include "NetFileController.h"
#include "OneRouting.h"
#include "RecentNetFiles.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFLowRatioEditor.h"
#include "RoutingFlowByInterval.h"
#include "RunController.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"
#include "SteppedRunClock.h"

namespace routetoolstest {

// Processes events until the condition holds; false when a broken run reaches the limit.
template <typename Condition> bool processUntil(Condition condition)
{
    QElapsedTimer limit;
    limit.start();
    while (!condition()) {
        if (limit.elapsed() > 120000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

class RouteToolsTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        mWindow->resize(1200, 800);
        mWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mWindow));
        ASSERT_NO_FATAL_FAILURE(mainwintest::openCrossroadsCopy(mWindow, QStringLiteral("route-tools.kova"), mPath));
    }
    void TearDown() override
    {
        if (mWindow && mWindow->simuRun() && mWindow->simuRun()->isRunning())
            mWindow->form().actionStop->trigger();
        delete mWindow;
        mWindow = nullptr;
        KovaDialogService::setInstance(nullptr);
    }

    GraphicsView* view() const { return mWindow->view(); }

    // The decision point on the westernmost entry (the one whose link starts farthest left).
    static GDecisionPoint* westPoint()
    {
        GDecisionPoint* west = nullptr;
        for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint))
            if (point->mpGLink && !point->mlGRouting.isEmpty() &&
                (!west ||
                 point->mpGLink->mlGVertex.first()->scenePos().x() < west->mpGLink->mlGVertex.first()->scenePos().x()))
                west = point;
        return west;
    }
    static GLink* lastLinkOf(const GRouting* route)
    {
        return route->mlOneRouting.isEmpty() || route->mlOneRouting.last().mlLink.isEmpty()
                   ? nullptr
                   : route->mlOneRouting.last().mlLink.last();
    }
    // The view's point over the scene point, the view first centred on it.
    QPoint onView(const QPointF& scenePoint)
    {
        view()->centerOn(scenePoint);
        return view()->mapFromScene(scenePoint);
    }
    static QPointF middleOf(const GLink* link)
    {
        return link->mlGVertex.first()->scenePos() * 0.5 + link->mlGVertex.last()->scenePos() * 0.5;
    }
    QPoint onMarker(GDecisionPoint* point) { return onView(point->mapToScene(point->shape().boundingRect().center())); }
    // A left click on the decision point's triangle, as the user selects it.
    void selectPoint(GDecisionPoint* point)
    {
        const QPoint at = onMarker(point);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(point->isSelected());
    }
    void rightClick(const GLink* link)
    {
        const QPoint at = onView(middleOf(link));
        QTest::mousePress(view()->viewport(), Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(view()->viewport(), Qt::RightButton, Qt::NoModifier, at);
    }
    static QList<long> shareRoutes(const DecisionPoint* record)
    {
        QList<long> ids;
        for (const RoutingFlowByInterval* interval : record->mlFlowInterval)
            for (const RoutingFLowRatio* ratio : interval->mlRatio)
                ids.append(ratio->routingID);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static QList<long> routeIds(const GDecisionPoint* point)
    {
        QList<long> ids;
        for (GRouting* route : point->mlGRouting)
            ids.append(route->id());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    void doubleClickPoint(GDecisionPoint* point)
    {
        const QPoint at = onMarker(point);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(point->isSelected());
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    static QList<long> listedRoutes(DecisionPointModify* window)
    {
        QList<long> ids;
        QAbstractItemModel* model = window->findChild<QTableView*>(QStringLiteral("tvRoute"))->model();
        for (int row = 0; row < model->rowCount(); ++row)
            ids.append(model->index(row, 0).data().toString().toLong());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static QList<long> partitionRoutes(RoutingFLowRatioEditor* shares)
    {
        QList<long> ids;
        auto* table = shares->findChild<QTableWidget*>(QStringLiteral("twPartition"));
        for (int row = 0; row < table->rowCount(); ++row)
            ids.append(table->item(row, 0)->text().toLong());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The weights of every interval, in order.
    static QList<double> weights(const DecisionPoint* record)
    {
        QList<double> all;
        for (const RoutingFlowByInterval* interval : record->mlFlowInterval)
            for (const RoutingFLowRatio* ratio : interval->mlRatio)
                all.append(ratio->ratio);
        return all;
    }
    void runFor(int batches)
    {
        kovatest::runSettings().simuTimeInterval = 0;
        mWindow->simuRun()->setClock(&mClock);
        mWindow->form().actionRun->trigger();
        ASSERT_TRUE(processUntil([&] { return kovatest::runClock().batchNumber() > batches; }));
        mWindow->form().actionStop->trigger();
        ASSERT_TRUE(processUntil([&] { return !mWindow->simuRun()->isRunning(); }));
    }
    QAction* recentEntry(const QString& path) const
    {
        for (QAction* action : mWindow->form().menuRecentOpen->actions())
            if (action->data().toString() == path || action->text().contains(path))
                return action;
        return nullptr;
    }

    KovaScriptedDialogs mDialogs;
    KOVA* mWindow = nullptr;
    QString mPath;
    wintest::SteppedRunClock mClock;
};

// The user looks at the west point's routes (its window stays open beside the view), deletes one
// of them and draws a new one to the same arm with the route tools, opens the point again, saves,
// runs, closes and opens the file from the recent list, and double-clicks the point: every share
// belongs to a route the point has, in memory, in the window, in the share window and in the file;
// the close cancelled the open window.
TEST_F(RouteToolsTest, RoutesEditedBesideThePointsWindowKeepTheirSharesThroughSaveRunCloseAndReopen)
{
    GDecisionPoint* point = westPoint();
    ASSERT_NE(point, nullptr);
    const long pointId = point->id();
    GRouting* doomed = point->mlGRouting.at(1);
    GLink* arm = lastLinkOf(doomed);
    ASSERT_NE(arm, nullptr);
    const long doomedId = doomed->id();
    ASSERT_NO_FATAL_FAILURE(doubleClickPoint(point));
    DecisionPointModify* window = mWindow->decisionPointModifyWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());

    mWindow->form().actionDeleteRoute->trigger();
    ASSERT_NO_FATAL_FAILURE(selectPoint(point));
    mDialogs.pushButton(QMessageBox::Yes);
    rightClick(arm);
    ASSERT_FALSE(routeIds(point).contains(doomedId));
    EXPECT_EQ(shareRoutes(point->mpDecisionPoint), routeIds(point));

    mWindow->form().actionNewRoute->trigger();
    ASSERT_NO_FATAL_FAILURE(selectPoint(point));
    rightClick(arm);
    ASSERT_EQ(point->mlGRouting.size(), 3);
    const long added = point->mlGRouting.last()->id();
    EXPECT_NE(added, doomedId);
    EXPECT_EQ(shareRoutes(point->mpDecisionPoint), routeIds(point));

    // Opening the point again puts back what the window had changed: nothing, here.
    mWindow->nullGMapTool();
    ASSERT_NO_FATAL_FAILURE(doubleClickPoint(point));
    EXPECT_EQ(shareRoutes(point->mpDecisionPoint), routeIds(point));
    EXPECT_EQ(listedRoutes(window), routeIds(point));

    mWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mWindow));
    QTest::keyClick(mWindow, Qt::Key_S, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(runFor(1300));
    mDialogs.pushButton(QMessageBox::No);
    mWindow->form().actionClose->trigger();
    EXPECT_FALSE(window->isVisible()) << "closing the network cancels the point's window";
    EXPECT_EQ(window->decisionPoint(), nullptr);
    EXPECT_EQ(window->currentRouting(), nullptr);
    QAction* entry = recentEntry(mPath);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    ASSERT_EQ(gDB.databaseName(), mPath);

    point = gpScene->findGDecisionPointByID(pointId);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(routeIds(point).count(added), 1);
    EXPECT_EQ(shareRoutes(point->mpDecisionPoint), routeIds(point));
    ASSERT_NO_FATAL_FAILURE(doubleClickPoint(point));
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(listedRoutes(window), routeIds(point));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnRoutingPartition")), Qt::LeftButton);
    RoutingFLowRatioEditor* shares = window->flowRatioEditor();
    ASSERT_NE(shares, nullptr);
    EXPECT_EQ(partitionRoutes(shares), routeIds(point));
    shares->close();
}

// The delete tool says in the status bar that a right click deletes, asks before it deletes (a
// deletion is not undoable), says what it deleted and stops drawing the route; the new route tool
// draws the new route at once and says what share of the traffic it takes; the share window shows
// every route's share of its interval.
TEST_F(RouteToolsTest, TheToolsAskSayAndHighlightWhatTheyDidAndTheSharesAreShown)
{
    GDecisionPoint* point = westPoint();
    ASSERT_NE(point, nullptr);
    GRouting* doomed = point->mlGRouting.at(1);
    GLink* arm = lastLinkOf(doomed);
    const long doomedId = doomed->id();
    QStatusBar* status = mWindow->statusBar();

    mWindow->form().actionDeleteRoute->trigger();
    EXPECT_TRUE(status->currentMessage().contains(QStringLiteral("再右键单击路径经过的路段删除路径")))
        << status->currentMessage().toStdString();
    ASSERT_NO_FATAL_FAILURE(selectPoint(point));
    const struct
    {
        QMessageBox::StandardButton answer;
        bool deleted;
    } answers[] = {{QMessageBox::No, false}, {QMessageBox::Yes, true}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.deleted ? "Yes" : "No");
        mDialogs.clear();
        mDialogs.pushButton(answer.answer);
        rightClick(arm);
        ASSERT_EQ(mDialogs.asked().size(), 1);
        EXPECT_TRUE(mDialogs.asked().first().text.contains(QStringLiteral("确定删除路径 %1").arg(doomedId)));
        EXPECT_EQ(!routeIds(point).contains(doomedId), answer.deleted);
    }
    EXPECT_EQ(status->currentMessage(), QStringLiteral("已删除决策点 %1 的路径 %2").arg(point->id()).arg(doomedId));
    ASSERT_NO_FATAL_FAILURE(selectPoint(point)); // the right click took the selection away
    arm->judgeWithGRoutingsIsSelected();
    EXPECT_FALSE(arm->mbOnSelectedRouting) << "the deleted route is no longer drawn";

    mWindow->form().actionNewRoute->trigger();
    ASSERT_NO_FATAL_FAILURE(selectPoint(point));
    rightClick(arm);
    ASSERT_EQ(point->mlGRouting.size(), 3);
    GRouting* added = point->mlGRouting.last();
    ASSERT_NO_FATAL_FAILURE(selectPoint(point)); // the right click took the selection away
    arm->judgeWithGRoutingsIsSelected();
    EXPECT_TRUE(arm->mbOnSelectedRouting) << "the new route is drawn at once";
    // Weight 1 beside the two left (0.6 and 0.2): 1 / 1.8 of the traffic.
    double sum = 0;
    for (const RoutingFLowRatio* ratio : point->mpDecisionPoint->mlFlowInterval.first()->mlRatio)
        sum += ratio->ratio;
    ASSERT_NEAR(sum, 1.8, 1e-9);
    EXPECT_EQ(status->currentMessage(), QStringLiteral("新路径 %1 占流量 55.6%（比重 1）").arg(added->id()));

    mWindow->nullGMapTool();
    ASSERT_NO_FATAL_FAILURE(doubleClickPoint(point));
    DecisionPointModify* window = mWindow->decisionPointModifyWindow();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnRoutingPartition")), Qt::LeftButton);
    RoutingFLowRatioEditor* shares = window->flowRatioEditor();
    ASSERT_NE(shares, nullptr);
    const QString text = shares->findChild<QLabel*>(QStringLiteral("lblShares"))->text();
    EXPECT_TRUE(text.contains(QStringLiteral("归一化"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("路径 %1：55.6%").arg(added->id()))) << text.toStdString();
    // An edited weight changes the shares shown at once.
    auto* table = shares->findChild<QTableWidget*>(QStringLiteral("twPartition"));
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->text() == QString::number(added->id()))
            table->item(row, 1)->setText(QStringLiteral("0.2"));
    EXPECT_TRUE(shares->findChild<QLabel*>(QStringLiteral("lblShares"))
                    ->text()
                    .contains(QStringLiteral("路径 %1：20.0%").arg(added->id())));
    shares->close();
    window->close();
}

// With the new-route tool still in hand, the user adds a route and clicks the decision point again:
// every link and lane connector of the new route is drawn highlighted at once, as the view paints
// it (not only after the network is opened again), and so are the point's other routes.
TEST_F(RouteToolsTest, ClickingThePointAgainAfterAddingARouteHighlightsTheNewRoute)
{
    GDecisionPoint* point = westPoint();
    ASSERT_NE(point, nullptr);
    GRouting* doomed = point->mlGRouting.at(1);
    GLink* arm = lastLinkOf(doomed);
    mWindow->form().actionDeleteRoute->trigger();
    ASSERT_NO_FATAL_FAILURE(selectPoint(point));
    mDialogs.pushButton(QMessageBox::Yes);
    rightClick(arm);
    ASSERT_EQ(point->mlGRouting.size(), 2);

    mWindow->form().actionNewRoute->trigger();
    ASSERT_NO_FATAL_FAILURE(selectPoint(point));
    rightClick(arm);
    ASSERT_EQ(point->mlGRouting.size(), 3);
    GRouting* added = point->mlGRouting.last();
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click == 0 ? "first click" : "second click");
        ASSERT_NO_FATAL_FAILURE(selectPoint(point));
        view()->viewport()->grab(); // painted as the user sees it
        for (GRouting* route : point->mlGRouting) {
            EXPECT_TRUE(route->mbSelected) << "route " << route->id();
            for (const OneRouting& segment : route->mlOneRouting)
                for (GLink* link : segment.mlLink) {
                    if (link == point->mpGLink)
                        continue;
                    EXPECT_TRUE(link->mbOnSelectedRouting || link->mbRoutingSelected)
                        << "route " << route->id() << " link " << link->id() << (route == added ? " (new)" : "");
                }
            for (const OneRouting& segment : route->mlOneRouting)
                for (int i = 0; i + 1 < segment.mlLink.size(); ++i) {
                    GConnector* connector = gpScene->findGConnectorByTwoGLink(segment.mlLink.at(i), segment.mlLink.at(i + 1));
                    ASSERT_NE(connector, nullptr);
                    EXPECT_TRUE(connector->isOnSelectedRouting()) << "route " << route->id();
                    bool lit = false;
                    for (GLaneConnector* glc : connector->gLaneConnectors())
                        lit |= glc->mlGRouting.contains(route) && glc->isRoutingSelected();
                    EXPECT_TRUE(lit) << "route " << route->id() << " connector " << connector->id()
                                     << (route == added ? " (new)" : "");
                }
        }
    }
}

// "取消" in the decision point's window, also after weights were edited in its share window, puts
// the weights back and leaves the network as it was: closing it asks nothing.
TEST_F(RouteToolsTest, CancelInThePointsWindowLeavesTheNetworkUnchanged)
{
    for (bool editWeights : {false, true}) {
        SCOPED_TRACE(editWeights ? "weights edited" : "only opened");
        if (editWeights)
            ASSERT_NO_FATAL_FAILURE(
                mainwintest::openCrossroadsCopy(mWindow, QStringLiteral("route-tools-cancel.kova"), mPath));
        GDecisionPoint* point = westPoint();
        ASSERT_NE(point, nullptr);
        const QList<double> before = weights(point->mpDecisionPoint);
        ASSERT_NO_FATAL_FAILURE(doubleClickPoint(point));
        DecisionPointModify* window = mWindow->decisionPointModifyWindow();
        ASSERT_NE(window, nullptr);
        if (editWeights) {
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnRoutingPartition")), Qt::LeftButton);
            RoutingFLowRatioEditor* shares = window->flowRatioEditor();
            auto* table = shares->findChild<QTableWidget*>(QStringLiteral("twPartition"));
            ASSERT_GT(table->rowCount(), 0);
            table->item(0, 1)->setText(QStringLiteral("5"));
            QTest::mouseClick(shares->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
            EXPECT_NE(weights(point->mpDecisionPoint), before);
        }
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(weights(point->mpDecisionPoint), before);
        mDialogs.clear();
        mWindow->form().actionClose->trigger();
        EXPECT_TRUE(mDialogs.asked().isEmpty()) << mDialogs.asked().first().text.toStdString();
    }
}

} // namespace routetoolstest
