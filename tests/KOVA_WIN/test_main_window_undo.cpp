// Undo in the main window: links drawn through the link creation window taken out again newest
// first, the run's vehicle registry reaching the scene from the window's start and still afterwards
// (a vehicle released before its announcement arrives staying out), the undo button's history menu
// (newest on top, an entry undoes down to its step, an entry whose step is gone undoes nothing),
// and the display tick (undo tool bar usable only with something to undo, the detail switch at
// 2000 m per viewport width, lamps and connector detectors turned with their roads).
#include <QAction>
#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QMenu>
#include <QScrollBar>
#include <QTimerEvent>
#include <QToolBar>

#include <thread>

#include "Configuration.h"
#include "ConnectorEditor.h"
#include "EditHistoryFixture.h"
#include "GConnector.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GVehicle.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GraphicsView.h"
#include "IConnector.h"
#include "ILaneConnector.h"
#include "Lane.h"
#include "Link.h"
#include "LinkEditor.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "NetItemType.h"
#include "NetworkSettings.h"
#include "OneOper.h"
#include "RunContext.h"
#include "SampleNets.h"
#include "VehicleSupervisor.h"

namespace {

// Warnings of the toolkit's scene (an item added twice, removed from a scene it is not in).
QStringList* gUndoSceneWarnings = nullptr;

void collectUndoSceneWarnings(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (gUndoSceneWarnings && message.contains(QLatin1String("QGraphicsScene")))
        gUndoSceneWarnings->append(message);
}

class MainWindowUndoTest : public edithistorytest::EditHistoryFixture
{
protected:
    void SetUp() override
    {
        EditHistoryFixture::SetUp();
        open(makeNetFile(QStringLiteral("undo.kova")));
    }

    // A link drawn along x at height y through the link creation window (one undo record).
    long drawLink(double y)
    {
        QPointF start(0, y);
        QPointF end(100, y);
        gpLinkEditor->openEditorWindow(start, end);
        gpLinkEditor->saveLinkData();
        return gpScene->mlGLink.isEmpty() ? -1 : gpScene->mlGLink.last()->mpLink->linkID;
    }

    static QList<long> linkIds()
    {
        QList<long> ids;
        for (const GLink* link : qAsConst(gpScene->mlGLink))
            ids << link->mpLink->linkID;
        return ids;
    }

    static QList<int> operIds()
    {
        QList<int> ids;
        for (const OneOper* oper : qAsConst(gpScene->mlOneOper))
            ids << oper->miId;
        return ids;
    }

    bool undo()
    {
        bool undone = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(mpWindow, "doOperBack", Q_RETURN_ARG(bool, undone)));
        return undone;
    }

    // The history menu as the undo button opens it.
    QList<QAction*> openHistory()
    {
        emit mpWindow->operBackMenu()->aboutToShow();
        return mpWindow->operBackMenu()->actions();
    }

    void tick()
    {
        QTimerEvent event(mpWindow->displayTimerId());
        QCoreApplication::sendEvent(mpWindow, &event);
    }

    // A vehicle item entering and leaving through the registry's signals reaches the scene once each.
    void expectVehicleItemsReachTheScene()
    {
        QStringList warnings;
        gUndoSceneWarnings = &warnings;
        const QtMessageHandler previous = qInstallMessageHandler(collectUndoSceneWarnings);
        QGraphicsRectItem vehicle(0, 0, 4, 2);
        emit RunContext::vehicles().forAddItemToScene(&vehicle);
        EXPECT_EQ(vehicle.scene(), gpScene->scene());
        emit RunContext::vehicles().forRemoveItemFromScene(&vehicle);
        EXPECT_EQ(vehicle.scene(), nullptr);
        qInstallMessageHandler(previous);
        gUndoSceneWarnings = nullptr;
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(MainWindowUndoTest, NothingToUndoLeavesTheSceneAndTheVehicleConnectionsAsTheyWere)
{
    // A link a script made records no step.
    ASSERT_NE(mNetScope->net().createLink({QPointF(0, 0), QPointF(80, 0)}, 2), nullptr);
    ASSERT_TRUE(gpScene->mlOneOper.isEmpty());
    const QList<long> before = linkIds();

    EXPECT_FALSE(undo());
    EXPECT_FALSE(undo());
    EXPECT_EQ(linkIds(), before);
    expectVehicleItemsReachTheScene();
}

// The registry that announces the window's run's vehicles is the run object's own, not the one the
// process keeps outside runs; its announcements reach the scene from the window's start, before
// any undo has connected it again.
TEST_F(MainWindowUndoTest, TheRunsRegistryReachesTheSceneBeforeAnyUndo)
{
    ASSERT_NE(&RunContext::vehicles(), &RunContext::vehiclesOutsideRuns());
    ASSERT_TRUE(gpScene->mlOneOper.isEmpty());
    expectVehicleItemsReachTheScene();
}

// A driving thread announces a vehicle as it enters; the announcement reaches the scene on the
// window's thread later. A vehicle the stop handed back to its pool in between (no longer started)
// stays out: the scene's next clear would delete it out of its pool.
TEST_F(MainWindowUndoTest, AnAnnouncedVehicleEntersTheSceneOnlyWhileItStillRuns)
{
    struct Case
    {
        const char* name;
        bool startedWhenHandled;
        bool inScene;
    };
    const Case cases[] = {
        {"still running", true, true},
        {"handed back before the announcement arrived", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleSupervisor& registry = RunContext::vehicles();
        GVehicle* vehicle = registry.pools().vehicles().acquire();
        vehicle->setStarted(true);
        std::thread driving([&] { registry.announceToScene(vehicle); });
        driving.join();
        vehicle->setStarted(c.startedWhenHandled);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(vehicle->scene() == gpScene->scene(), c.inScene);
        if (vehicle->scene())
            vehicle->scene()->removeItem(vehicle);
        vehicle->setStarted(false);
        registry.pools().vehicles().release(vehicle);
    }
}

TEST_F(MainWindowUndoTest, RepeatedUndoTakesTheDrawnLinksOutNewestFirst)
{
    const long first = drawLink(0);
    const long second = drawLink(50);
    const long third = drawLink(100);
    ASSERT_EQ(linkIds(), (QList<long>{first, second, third}));
    ASSERT_EQ(operIds(), (QList<int>{1, 2, 3}));

    EXPECT_TRUE(undo());
    EXPECT_EQ(linkIds(), (QList<long>{first, second}));
    // The undo command of the form does the same.
    mpWindow->form().actionOperBack->trigger();
    EXPECT_EQ(linkIds(), QList<long>{first});
    EXPECT_EQ(operIds(), QList<int>{1});
    EXPECT_TRUE(undo());
    EXPECT_TRUE(linkIds().isEmpty());
    EXPECT_FALSE(undo());

    // The vehicle registry reaches the scene again after the undone steps, once.
    expectVehicleItemsReachTheScene();
}

TEST_F(MainWindowUndoTest, UndoTakesAConnectorDrawnBetweenTwoLinksOutBeforeTheLinks)
{
    drawLink(0);
    QPointF start(150, 0);
    QPointF end(250, 0);
    gpLinkEditor->openEditorWindow(start, end);
    gpLinkEditor->saveLinkData();
    ASSERT_EQ(gpScene->mlGLink.size(), 2);
    GLink* from = gpScene->mlGLink.first();
    GLink* to = gpScene->mlGLink.last();
    gpConnectorEditor->openEditorWindow(from, to);
    GConnector* connector = gpConnectorEditor->currentConnector();
    ASSERT_NE(connector, nullptr);
    gpConnectorEditor->save();
    ASSERT_EQ(operIds(), (QList<int>{1, 2, 3}));

    EXPECT_TRUE(undo());
    EXPECT_FALSE(gpScene->mlGConnector.contains(connector));
    EXPECT_EQ(connector->scene(), nullptr);
    EXPECT_FALSE(from->mlToGConnector.contains(connector));
    EXPECT_FALSE(to->mlFromGConnector.contains(connector));
    EXPECT_EQ(gpScene->mlGLink.size(), 2);
    EXPECT_TRUE(undo());
    EXPECT_TRUE(undo());
    EXPECT_TRUE(gpScene->mlGLink.isEmpty());
    EXPECT_TRUE(gpScene->mlGConnector.isEmpty());
}

TEST_F(MainWindowUndoTest, CtrlBackspaceKeepsTheNetworksRecordsAndIdentity)
{
    // Ctrl+Backspace undoes as the menu does; the network's tables keep the links still drawn
    // and the network keeps its id and name (the scene's copy of the network knows neither).
    const long first = drawLink(0);
    drawLink(50);
    ASSERT_NE(gNet.mhLink.value(first, nullptr), nullptr);
    const long netId = gNet.mId;
    const QString netName = gNet.mName;
    Link* const kept = gNet.mhLink.value(first);

    mpWindow->doKeyReleased(Qt::CTRL, Qt::Key_Backspace);
    EXPECT_EQ(linkIds(), QList<long>{first});
    EXPECT_EQ(gNet.mhLink.value(first, nullptr), kept);
    EXPECT_FALSE(kept->mlLane.isEmpty());
    EXPECT_EQ(gNet.mhLane.value(kept->mlLane.first()->laneID, nullptr), kept->mlLane.first());
    EXPECT_EQ(gNet.mId, netId);
    EXPECT_EQ(gNet.mName, netName);
}

TEST_F(MainWindowUndoTest, HistoryListsNewestFirstAndAnEntryUndoesDownToItsStep)
{
    const long first = drawLink(0);
    const long second = drawLink(50);
    const long third = drawLink(100);

    QList<QAction*> entries = openHistory();
    QStringList labels;
    for (const QAction* entry : entries)
        labels << entry->text();
    const QString name = QStringLiteral("新建路段:");
    EXPECT_EQ(labels, (QStringList{name + QString::number(third), name + QString::number(second),
                                   name + QString::number(first)}));

    entries.at(1)->trigger(); // the second step: the third goes too
    EXPECT_EQ(linkIds(), QList<long>{first});
    EXPECT_EQ(operIds(), QList<int>{1});

    // Opened again, the menu holds what is left.
    entries = openHistory();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first()->text(), name + QString::number(first));
}

TEST_F(MainWindowUndoTest, HistoryLabelsAStepWithoutChangesByItsOwnIdAndListsTheOldest101)
{
    gpScene->mlOneOper.append(new OneOper(QStringLiteral("空步骤")));
    for (int i = 0; i < 102; ++i)
        gpScene->mlOneOper.append(new OneOper(QStringLiteral("移动"),
                                              new ModifiedItem(NetItemType::GLinkType, 500 + i, ModifiedItem::Moved)));
    const QList<QAction*> entries = openHistory();
    ASSERT_EQ(entries.size(), 101);
    EXPECT_EQ(entries.last()->text(), QStringLiteral("空步骤[operId]:1"));
    EXPECT_EQ(entries.at(entries.size() - 2)->text(), QStringLiteral("移动:500"));
    EXPECT_EQ(entries.first()->text(), QStringLiteral("移动:599")); // records 102 and 103 are not listed
}

TEST_F(MainWindowUndoTest, AnEntryWhoseStepWasUndoneOtherwiseUndoesNothing)
{
    const long first = drawLink(0);
    const long second = drawLink(50);
    drawLink(100);
    const QList<QAction*> entries = openHistory(); // 3, 2, 1
    ASSERT_EQ(entries.size(), 3);

    EXPECT_TRUE(undo()); // step 3 goes by the undo command; the menu still shows it
    entries.first()->trigger();
    EXPECT_EQ(linkIds(), (QList<long>{first, second}));
    EXPECT_EQ(operIds(), (QList<int>{1, 2}));

    // A step drawn afterwards is not mistaken for the stale one.
    const long fourth = drawLink(150);
    entries.first()->trigger();
    EXPECT_EQ(linkIds(), (QList<long>{first, second, fourth}));

    entries.at(1)->trigger(); // step 2 is still listed: 4 and 2 go
    EXPECT_EQ(linkIds(), QList<long>{first});
}

TEST_F(MainWindowUndoTest, DisplayTickEnablesTheUndoBarOnlyWithStepsToUndo)
{
    QToolBar* bar = mpWindow->form().operInfoToolBar;
    ASSERT_NE(mpWindow->displayTimerId(), 0);
    tick();
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_FALSE(mpWindow->operBackMenu()->isEnabled());

    drawLink(0);
    tick();
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_TRUE(mpWindow->operBackMenu()->isEnabled());

    ASSERT_TRUE(undo());
    tick();
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_FALSE(mpWindow->operBackMenu()->isEnabled());
}

TEST_F(MainWindowUndoTest, DisplayTickShowsDetailsUpTo2000MetresPerViewportWidth)
{
    GraphicsView* view = mpWindow->view();
    view->viewport()->resize(1024, 600);
    ASSERT_EQ(view->viewport()->width(), 1024);
    gNet.config()->scale = 125.0 / 128.0; // metres per scene unit: 2048 units are 2000 m

    struct Case
    {
        double zoom; // view transform scale
        bool detail;
    };
    const Case cases[] = {
        {0.5, true},                    // 1024 px show 2048 units: 2000 m
        {0.5 * 2000.0 / 2000.5, false}, // 2000.5 m
        {1.0, true},                    // 1000 m
        {0.25, false},                  // 4000 m
        {0.5, true},                    // and back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        view->setTransform(QTransform::fromScale(c.zoom, c.zoom));
        tick();
        EXPECT_EQ(NetworkSettings::ofOpenNetwork().display.detailVisible, c.detail);
    }
}

TEST_F(MainWindowUndoTest, DisplayTickTurnsLampsAndConnectorDetectorsButNotLinkDetectors)
{
    const samplenets::SampleNetwork net = samplenets::buildCrossroads(mNetScope->host().netInterface());
    ASSERT_TRUE(net.ok()) << net.error.toStdString();
    for (IConnector* connector : net.connectors) {
        ILaneConnector* laneConnector = connector->laneConnectors().value(0);
        ASSERT_NE(laneConnector, nullptr);
        ASSERT_NE(mNetScope->net().createVehiCollectorOnConnector(laneConnector, 3, Metric), nullptr);
        ASSERT_NE(mNetScope->net().createVehiQueueCounterOnConnector(laneConnector, 4, Metric), nullptr);
    }
    ASSERT_FALSE(gpScene->mlGSignalLamp.isEmpty());

    // Every item starts turned by an angle none of them has.
    const qreal unturned = 123.25;
    QList<QGraphicsItem*> onConnectors;
    QList<QGraphicsItem*> onLinks;
    for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp))
        onConnectors << lamp;
    for (GVehicleQueueCounter* counter : qAsConst(gpScene->mlGVehicleQueueCounter))
        (counter->gConnector() ? onConnectors : onLinks) << counter;
    for (GVehicleDrivInfoCollector* collector : qAsConst(gpScene->mlGVehicleDrivInfoCollector))
        (collector->gConnector() ? onConnectors : onLinks) << collector;
    ASSERT_FALSE(onLinks.isEmpty());
    for (QGraphicsItem* item : onConnectors + onLinks)
        item->setRotation(unturned);
    // A lamp works out its angle when it is drawn (the outline does the same).
    for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp))
        lamp->polygon();

    tick();
    auto expectTurned = [](QGraphicsItem* item, double angle) { EXPECT_DOUBLE_EQ(item->rotation(), angle); };
    bool someAngleNonZero = false;
    for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp)) {
        expectTurned(lamp, lamp->angle());
        someAngleNonZero = someAngleNonZero || lamp->angle() != 0;
    }
    for (GVehicleQueueCounter* counter : qAsConst(gpScene->mlGVehicleQueueCounter))
        expectTurned(counter, counter->gConnector() ? counter->angle() : unturned);
    for (GVehicleDrivInfoCollector* collector : qAsConst(gpScene->mlGVehicleDrivInfoCollector))
        expectTurned(collector, collector->gConnector() ? collector->angle() : unturned);
    EXPECT_TRUE(someAngleNonZero);
    EXPECT_EQ(onConnectors.size(), gpScene->mlGSignalLamp.size() + 2 * net.connectors.size());
}

} // namespace
