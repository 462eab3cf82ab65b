// The main window's commands on the view, on a copy of the shipped crossroads sample opened in a
// shown window: the whole-network zoom (also right after opening), the zoom steps, panning and
// rubber-band modes, selecting every object of one kind, centring on a base-map point, and the
// keyboard shortcuts sent as key clicks to the window and to the view.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPixmap>
#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Configuration.h"
#include "GBackgroundMap.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KOVA.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaScriptedDialogs.h"
#include "KovaSimuGlobals.h"
#include "KovaTestNetInterface.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "MainWindowTestSupport.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "NetFileController.h"
#include "NetworkSettings.h"
#include "RunController.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"

namespace viewcmdtest {

// The links' outline in viewport pixels.
QRectF linksInViewport(GraphicsView* view)
{
    QRectF links;
    for (GLink* link : qAsConst(gpScene->mlGLink))
        links |= link->sceneBoundingRect();
    return view->mapFromScene(links).boundingRect();
}

QSet<QGraphicsItem*> selectedSet()
{
    const QList<QGraphicsItem*> selected = gpScene->scene()->selectedItems();
    return QSet<QGraphicsItem*>(selected.begin(), selected.end());
}

template <typename T> QSet<QGraphicsItem*> itemSet(const QList<T*>& objects)
{
    QSet<QGraphicsItem*> items;
    for (T* object : objects)
        items.insert(object);
    return items;
}

// A shown main window (offscreen) with a copy of the crossroads sample opened through its file
// command, so the view is laid out as the user sees it.
class ViewCommandsTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mNetScope = std::make_unique<kovatest::NetInterfaceScope>();
        KovaDialogService::setInstance(&mDialogs);
        ASSERT_NO_FATAL_FAILURE(mainwintest::showMainWindow(mWindow));
        // As a user opens a file: in a window whose layout has come to rest, so that what the open
        // itself changes in the layout (the status fields' texts) comes after the open's zoom.
        ASSERT_NO_FATAL_FAILURE(waitForSettledViewport());
        openCrossroads();
    }
    void TearDown() override
    {
        if (mWindow && mWindow->simuRun() && mWindow->simuRun()->isRunning())
            mWindow->runController().doStopSimu();
        // The kernel's reset brings the run settings back, all but the pause flag.
        kovatest::runClock().setPauseAll(false);
        // The window releases the application interface it was given; the test host is not its.
        gpKovaInterface = nullptr;
        delete mWindow;
        KovaDialogService::setInstance(nullptr);
        mNetScope.reset();
    }

    void openCrossroads()
    {
        QString copy;
        ASSERT_NO_FATAL_FAILURE(mainwintest::openCrossroadsCopy(mWindow, QStringLiteral("view-crossroads.kova"), copy));
        ASSERT_EQ(gDB.databaseName(), copy);
        ASSERT_EQ(mWindow->tabWidget()->currentWidget(), mWindow->view());
        ASSERT_TRUE(mWindow->view()->isVisible());
    }

    // The whole network lies in the viewport, centred, and fills 0.8 of it in the tighter direction.
    // The scale field shows the view's scale, after a zoom command and right after an open (which
    // empties the other status fields).
    // The window lays itself out in more than one pass after a resize (the tool bars wrap to the new
    // width, which changes the view's height again): the viewport has its size once two looks with
    // the events between them find it unchanged.
    void waitForSettledViewport()
    {
        GraphicsView* view = mWindow->view();
        QSize last;
        int same = 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QSize now = view->viewport()->size();
                same = now == last ? same + 1 : 0;
                last = now;
                return same >= 2;
            },
            5000));
    }

    void expectWholeNetworkCentred()
    {
        GraphicsView* view = mWindow->view();
        const QRectF viewport = QRectF(view->viewport()->rect());
        const QRectF links = linksInViewport(view);
        EXPECT_TRUE(viewport.contains(links))
            << "links " << links.x() << "," << links.y() << " " << links.width() << "x" << links.height() << " in "
            << viewport.width() << "x" << viewport.height();
        EXPECT_NEAR(links.center().x(), viewport.center().x(), 2.0);
        EXPECT_NEAR(links.center().y(), viewport.center().y(), 2.0);
        const double fill = std::max(links.width() / viewport.width(), links.height() / viewport.height());
        EXPECT_NEAR(fill, 0.8, 0.01);
        EXPECT_EQ(mWindow->scaleEdit()->text(), QString::number(view->scaleValue(), 'g', 6));
    }

    // Sends a key click (press and release) to the widget and lets queued work run.
    static void click(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }

    // The switch as the open network file holds it.
    static QString storedSwitch(const char* column)
    {
        QSqlQuery query(gDB);
        if (!query.exec(QStringLiteral("select %1 from Configuration").arg(QLatin1String(column))) || !query.next())
            return QStringLiteral("<unread>");
        return query.value(0).toString();
    }

    void runQuickly()
    {
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runSettings().simuTimeInterval = 0; // no end: the test stops the run
        kovatest::runSettings().threadCount = 1;
        kovatest::runSettings().setAcceMultiples(100);
        kovatest::runSettings().writeSimuResult = false;
    }

    KovaScriptedDialogs mDialogs;
    std::unique_ptr<kovatest::NetInterfaceScope> mNetScope;
    KOVA* mWindow = nullptr;
};

// --- Zoom ---

TEST_F(ViewCommandsTest, OpeningShowsTheWholeNetworkCentredAndTheCommandBringsItBack)
{
    // The sample was written where no view was shown: it opens on its whole network, also once the
    // window's layout has come to rest after the open.
    ASSERT_NO_FATAL_FAILURE(waitForSettledViewport());
    QCoreApplication::processEvents();
    expectWholeNetworkCentred();

    // Moved away and zoomed in, the command puts the network back in the middle of the view.
    GraphicsView* view = mWindow->view();
    view->scaleBy(3.0);
    view->setCenterPoint(QPointF(-5000, 4000));
    view->centerOnTargetPoint();
    ASSERT_FALSE(QRectF(view->viewport()->rect()).contains(linksInViewport(view)));
    mWindow->form().actionZoomFullExtent->trigger();
    expectWholeNetworkCentred();

    // A smaller window leaves the network less room.
    const double before = view->scaleValue();
    const QSize viewport = view->viewport()->size();
    mWindow->resize(900, 650);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->viewport()->size() != viewport; }, 5000));
    ASSERT_NO_FATAL_FAILURE(waitForSettledViewport());
    mWindow->zoomFullExtent();
    EXPECT_LT(view->scaleValue(), before);
    expectWholeNetworkCentred();
}

// The window's layout may give the view another size after the open's fit (what the open shows in
// the status bar, on a slow machine after the fit): the fit holds and follows the new size while
// nobody zoomed or panned. After a zoom the view keeps the user's scale.
TEST_F(ViewCommandsTest, ALayoutChangeAfterTheOpenKeepsTheWholeNetworkFittedUntilTheUserZooms)
{
    GraphicsView* view = mWindow->view();
    QWidget* bar = mWindow->statusBar();
    ASSERT_NE(bar, nullptr);
    const int barHeight = bar->height();
    struct Case
    {
        const char* name;
        double zoomBefore; // by the user, before the layout changes (1: none)
        int barGrowth;     // pixels the status bar grows by
        bool fitted;       // the whole network fills the view as a fit leaves it
    };
    const Case cases[] = {
        {"the status bar grows after the open", 1, 60, true},
        {"and shrinks back", 1, 0, true},
        {"zoomed in, then the bar grows", 1.5, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.zoomBefore != 1)
            view->scaleBy(c.zoomBefore);
        const double scale = view->scaleValue();
        const QSize viewport = view->viewport()->size();
        bar->setFixedHeight(barHeight + c.barGrowth);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->viewport()->size() != viewport; }, 5000));
        ASSERT_NO_FATAL_FAILURE(waitForSettledViewport());
        QCoreApplication::processEvents();
        if (c.fitted)
            expectWholeNetworkCentred();
        else
            EXPECT_EQ(view->scaleValue(), scale);
    }
    bar->setMinimumHeight(0);
    bar->setMaximumHeight(QWIDGETSIZE_MAX);
}

TEST_F(ViewCommandsTest, OpenedFromAnotherPageTheNetworkFitsTheViewItIsShownIn)
{
    // The online-map page when the window has one, else a page of the test's in front of the view.
    QTabWidget* tabs = mWindow->tabWidget();
    if (tabs->count() == 1)
        tabs->insertTab(0, new QWidget, QStringLiteral("page"));
    const int viewPage = tabs->indexOf(mWindow->view());
    ASSERT_EQ(viewPage, 1);
    tabs->setCurrentIndex(0);
    ASSERT_FALSE(mWindow->view()->isVisible());

    mWindow->form().actionClose->trigger(); // the save question is answered No
    tabs->setCurrentIndex(0);
    openCrossroads();
    expectWholeNetworkCentred();
}

TEST_F(ViewCommandsTest, AFileWithTheViewOfItsLastSessionOpensOnThatView)
{
    GraphicsView* view = mWindow->view();
    view->updateScale();
    view->scaleBy(2.5);
    const QPointF centre(120, -80);
    view->setCenterPoint(centre);
    view->centerOnTargetPoint();
    mWindow->form().actionSave->trigger();

    mDialogs.clear();
    mWindow->form().actionClose->trigger();
    ASSERT_TRUE(gpScene->mlGLink.isEmpty());
    const QString copy = kovatest::tempRoot() + QStringLiteral("/view-crossroads.kova");
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, copy)));
    ASSERT_FALSE(gpScene->mlGLink.isEmpty());
    EXPECT_DOUBLE_EQ(view->scaleValue(), 2.5);
    const QPointF shown = view->mapToScene(view->viewport()->rect().center());
    EXPECT_NEAR(shown.x(), centre.x(), 2.0);
    EXPECT_NEAR(shown.y(), centre.y(), 2.0);
}

TEST_F(ViewCommandsTest, AnEmptySceneZoomsToScaleOneOnTheOrigin)
{
    mWindow->form().actionClose->trigger(); // the save question is answered No
    ASSERT_TRUE(gpScene->mlGLink.isEmpty());
    GraphicsView* view = mWindow->view();
    view->scaleBy(4.0);
    mWindow->form().actionZoomFullExtent->trigger();
    EXPECT_DOUBLE_EQ(view->scaleValue(), 1.0);
    EXPECT_DOUBLE_EQ(view->transform().m11(), 1.0);
    EXPECT_EQ(mWindow->scaleEdit()->text(), QStringLiteral("1"));
    const QPointF shown = view->mapToScene(view->viewport()->rect().center());
    EXPECT_NEAR(shown.x(), 0.0, 1.0);
    EXPECT_NEAR(shown.y(), 0.0, 1.0);
}

TEST_F(ViewCommandsTest, ZoomStepsScaleByTheirFactorsAboutTheStoredCentre)
{
    GraphicsView* view = mWindow->view();
    const double start = view->scaleValue();
    const QPointF centre = view->centerPoint();
    const struct
    {
        QAction* action;
        double factor;
    } steps[] = {{mWindow->form().actionZoomIn, 1.1}, {mWindow->form().actionZoomOut, 0.9}};
    double expected = start;
    for (const auto& step : steps) {
        const double matrix = view->transform().m11();
        step.action->trigger();
        expected *= step.factor;
        EXPECT_DOUBLE_EQ(view->scaleValue(), expected) << qPrintable(step.action->objectName());
        EXPECT_NEAR(view->transform().m11(), matrix * step.factor, 1e-9);
        const QPointF shown = view->mapToScene(view->viewport()->rect().center());
        // The view scrolls by whole pixels.
        EXPECT_NEAR(shown.x(), centre.x(), 2.0 / view->scaleValue() + 1.0);
        EXPECT_NEAR(shown.y(), centre.y(), 2.0 / view->scaleValue() + 1.0);
        EXPECT_EQ(mWindow->scaleEdit()->text(), QString::number(view->scaleValue(), 'g', 6));
    }
    // In and out again is not the start: 1.1 x 0.9 = 0.99.
    EXPECT_NEAR(view->scaleValue(), start * 0.99, 1e-12);
}

// --- Modes ---

TEST_F(ViewCommandsTest, PanDropsTheToolWhileRectangleSelectionKeepsIt)
{
    GraphicsView* view = mWindow->view();
    Ui_KOVAClass& form = mWindow->form();
    form.actionCreateGLink->trigger();
    GMapTool* tool = view->mapTool();

    form.actionSelectRectangle->trigger();
    EXPECT_EQ(view->dragMode(), QGraphicsView::RubberBandDrag);
    EXPECT_EQ(view->rubberBandSelectionMode(), Qt::ContainsItemShape);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(form.actionSelectRectangle->isChecked());
    EXPECT_FALSE(form.actionCreateGLink->isChecked());
    EXPECT_EQ(view->mapTool(), tool);

    form.actionPan->trigger();
    EXPECT_EQ(view->dragMode(), QGraphicsView::ScrollHandDrag);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_EQ(view->mapTool(), nullptr);
    EXPECT_TRUE(form.actionPan->isChecked());
    EXPECT_FALSE(form.actionSelectRectangle->isChecked());
}

// 框选 from the tool bar, then a left drag from empty ground around the easternmost link: the band
// selects what it wholly covers and the view does not move. Also after the hand and after a map
// tool, since both leave a drag mode or a tool behind.
TEST_F(ViewCommandsTest, ARectangleDrawnWithTheLeftButtonSelectsWhatItCovers)
{
    GraphicsView* view = mWindow->view();
    Ui_KOVAClass& form = mWindow->form();
    GLink* east = nullptr;
    for (GLink* link : qAsConst(gpScene->mlGLink))
        if (!east || link->sceneBoundingRect().right() > east->sceneBoundingRect().right())
            east = link;
    ASSERT_TRUE(east);
    // A band a little larger than the link, drawn from a corner on empty ground to the opposite one.
    const auto emptyAt = [view](QPoint p) {
        for (QGraphicsItem* item : view->items(p))
            if (item->type() >= QGraphicsItem::UserType)
                return false;
        return true;
    };
    QRect band;
    QPoint from;
    QPoint to;
    for (int margin : {6, 12, 24}) {
        band = view->mapFromScene(east->sceneBoundingRect()).boundingRect().adjusted(-margin, -margin, margin, margin);
        const QPoint corners[] = {band.topLeft(), band.topRight(), band.bottomRight(), band.bottomLeft()};
        for (int i = 0; i < 4 && from.isNull(); ++i)
            if (emptyAt(corners[i])) {
                from = corners[i];
                to = corners[(i + 2) % 4];
            }
        if (!from.isNull())
            break;
    }
    ASSERT_FALSE(from.isNull()) << "no corner of the band lies on empty ground";
    auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    };
    const std::vector<std::pair<const char*, QAction*>> before{{"fresh", nullptr},
                                                               {"after the hand", form.actionPan},
                                                               {"after a map tool", form.actionCreateGLink}};
    for (const auto& [name, earlier] : before) {
        SCOPED_TRACE(name);
        gpScene->clearSelection();
        if (earlier)
            earlier->trigger();
        form.actionSelectRectangle->trigger();
        ASSERT_TRUE(form.actionSelectRectangle->isChecked());
        const QPointF centreBefore = view->mapToScene(view->viewport()->rect().center());

        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        EXPECT_EQ(view->dragMode(), QGraphicsView::RubberBandDrag);
        send(QEvent::MouseMove, band.center(), Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        EXPECT_FALSE(view->rubberBandRect().isEmpty()) << "no band is drawn";
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        QCoreApplication::processEvents();

        EXPECT_TRUE(east->isSelected());
        for (GLink* link : qAsConst(gpScene->mlGLink))
            if (link != east && !band.contains(view->mapFromScene(link->sceneBoundingRect()).boundingRect()))
                EXPECT_FALSE(link->isSelected()) << "link " << link->id() << " lies partly outside the band";
        const QPointF centreAfter = view->mapToScene(view->viewport()->rect().center());
        EXPECT_NEAR(centreAfter.x(), centreBefore.x(), 1e-6);
        EXPECT_NEAR(centreAfter.y(), centreBefore.y(), 1e-6);
        // The chosen objects are listed in the object search window, which leaves the view with
        // the select tool: a drag from one of the chosen links moves them all.
        EXPECT_EQ(view->dragMode(), QGraphicsView::NoDrag);
        EXPECT_EQ(view->mapTool(), nullptr);
        EXPECT_TRUE(east->isSelected());
    }
}

TEST_F(ViewCommandsTest, SelectAllCommandsSelectExactlyTheirKind)
{
    Ui_KOVAClass& form = mWindow->form();
    ASSERT_FALSE(gpScene->mlGConnector.isEmpty());
    ASSERT_FALSE(gpScene->mlGDecisionPoint.isEmpty());
    const struct
    {
        QAction* action;
        QSet<QGraphicsItem*> selected;
    } cases[] = {
        {form.actionSelectAllGLink, itemSet(gpScene->mlGLink)},
        {form.actionSelectAllGConnector, itemSet(gpScene->mlGConnector)},
        // Decision points are listed for the search window but not selected.
        {form.actionSelectAllGDeciPoint, {}},
        // The crossroads has no bus stations or lines: the selection is only cleared.
        {form.actionSelectAllGBusStation, itemSet(gpScene->mlGBusStation)},
        {form.actionSelectAllGBusLine, itemSet(gpScene->mlGBusLine)},
    };
    for (const auto& c : cases) {
        // Something of another kind is selected before.
        gpScene->mlGDecisionPoint.first()->setSelected(true);
        gpScene->mlGLink.first()->setSelected(true);
        c.action->trigger();
        EXPECT_EQ(selectedSet(), c.selected) << qPrintable(c.action->objectName());
    }
}

// --- Base-map point ---

TEST_F(ViewCommandsTest, CentringOnABaseMapPointMeasuresFromThePictureCorner)
{
    GraphicsView* view = mWindow->view();
    GBackgroundMap* map = gpScene->backgroundMap();
    ASSERT_NE(map, nullptr);
    const double scale = view->scaleValue();

    // No picture: the point itself.
    map->setPixmap(QPixmap());
    mWindow->doCenterOnXY(40, 30, 0);
    EXPECT_EQ(view->centerPoint(), QPointF(40, 30));
    EXPECT_DOUBLE_EQ(view->scaleValue(), scale);

    // A 200 x 100 picture centred on the origin: its corner is (-100, -50).
    QPixmap picture(200, 100);
    picture.fill(Qt::gray);
    map->setPixmap(picture);
    ASSERT_EQ(map->pixmapRect().size(), QSizeF(200, 100));
    mWindow->doCenterOnXY(140, 80, 2.0);
    EXPECT_EQ(view->centerPoint(), QPointF(40, 30));
    EXPECT_DOUBLE_EQ(view->scaleValue(), scale * 2.0);
    const QPointF shown = view->mapToScene(view->viewport()->rect().center());
    EXPECT_NEAR(shown.x(), 40, 1.0);
    EXPECT_NEAR(shown.y(), 30, 1.0);
}

// --- Shortcuts ---

// One key combination, where it is sent, and what it must have done.
struct ShortcutCase
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool toView; // sent to the view (the user's focus) instead of the window
    std::function<void()> check;
};

TEST_F(ViewCommandsTest, EveryShortcutOfTheWindowDoesItsWork)
{
    Configuration* config = gNet.config();
    ASSERT_NE(config, nullptr);
    ASSERT_NE(gpScene->mpItemGroup, nullptr);
    const bool map = config->showBackgroundMap;
    const bool grid = config->showGrid;
    const bool linkIds = NetworkSettings::ofOpenNetwork().display.link.id.shown;
    const bool connectorNames = NetworkSettings::ofOpenNetwork().display.connector.name.shown;
    const auto flag = [](bool on) { return on ? QStringLiteral("T") : QStringLiteral("F"); };
    const auto expectUnchanged = [&] {
        EXPECT_EQ(config->showBackgroundMap, map);
        EXPECT_EQ(config->showGrid, grid);
        EXPECT_EQ(NetworkSettings::ofOpenNetwork().display.link.id.shown, linkIds);
        EXPECT_TRUE(gpScene->scene()->selectedItems().isEmpty());
    };
    const ShortcutCase cases[] = {
        {"Ctrl+B", Qt::Key_B, Qt::ControlModifier, false,
         [&] {
             EXPECT_EQ(config->showBackgroundMap, !map);
             EXPECT_EQ(storedSwitch("showBackgroundMap"), flag(!map));
             EXPECT_EQ(gpScene->backgroundMap()->isVisible(), !map);
         }},
        {"Ctrl+B again, in the view", Qt::Key_B, Qt::ControlModifier, true,
         [&] {
             EXPECT_EQ(config->showBackgroundMap, map);
             EXPECT_EQ(storedSwitch("showBackgroundMap"), flag(map));
             EXPECT_EQ(gpScene->backgroundMap()->isVisible(), map);
         }},
        {"Ctrl+G", Qt::Key_G, Qt::ControlModifier, false,
         [&] {
             EXPECT_EQ(config->showGrid, !grid);
             EXPECT_EQ(storedSwitch("showGrid"), flag(!grid));
             EXPECT_EQ(gpScene->mpItemGroup->isVisible(), !grid);
         }},
        {"Ctrl+G again, in the view", Qt::Key_G, Qt::ControlModifier, true,
         [&] {
             EXPECT_EQ(config->showGrid, grid);
             EXPECT_EQ(storedSwitch("showGrid"), flag(grid));
             EXPECT_EQ(gpScene->mpItemGroup->isVisible(), grid);
         }},
        {"Shift+Ctrl+B", Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier, false, expectUnchanged},
        {"Alt+G", Qt::Key_G, Qt::AltModifier, false, expectUnchanged},
        {"Space without a run", Qt::Key_Space, Qt::NoModifier, false,
         [&] {
             expectUnchanged();
             EXPECT_FALSE(kovatest::runClock().isPauseAll());
             EXPECT_FALSE(mWindow->simuRun()->isRunning());
         }},
        {"L", Qt::Key_L, Qt::NoModifier, false,
         [&] {
             EXPECT_EQ(NetworkSettings::ofOpenNetwork().display.link.id.shown, !linkIds);
             EXPECT_EQ(NetworkSettings::ofOpenNetwork().display.connector.name.shown, !connectorNames);
         }},
        {"Shift+L in the view", Qt::Key_L, Qt::ShiftModifier, true,
         [&] {
             EXPECT_EQ(NetworkSettings::ofOpenNetwork().display.link.id.shown, linkIds);
             EXPECT_EQ(NetworkSettings::ofOpenNetwork().display.connector.name.shown, connectorNames);
         }},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, false,
         [&] {
             const QSet<QGraphicsItem*> selected = selectedSet();
             for (QGraphicsItem* item : itemSet(gpScene->mlGLink) + itemSet(gpScene->mlGConnector))
                 EXPECT_TRUE(selected.contains(item));
             // Only what may be selected: no item without the flag.
             for (QGraphicsItem* item : selected)
                 EXPECT_TRUE(item->flags() & QGraphicsItem::ItemIsSelectable);
         }},
    };
    for (const ShortcutCase& c : cases) {
        SCOPED_TRACE(c.name);
        click(c.toView ? static_cast<QWidget*>(mWindow->view()) : mWindow, c.key, c.modifiers);
        c.check();
    }

    // The releases a held key repeats change nothing.
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_G, Qt::ControlModifier, QString(), true);
    QApplication::sendEvent(mWindow, &repeated);
    EXPECT_EQ(config->showGrid, grid);

    // Nor does an "L" typed into a text field of the window, whose release reaches the window too.
    QApplication::setActiveWindow(mWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(mWindow));
    QLineEdit* field = mWindow->scaleEdit();
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    click(field, Qt::Key_L, Qt::NoModifier);
    EXPECT_EQ(NetworkSettings::ofOpenNetwork().display.link.id.shown, linkIds);
    mWindow->view()->setFocus();
    click(mWindow->view(), Qt::Key_L, Qt::NoModifier);
    EXPECT_EQ(NetworkSettings::ofOpenNetwork().display.link.id.shown, !linkIds);
}

// The form's shortcuts, pressed with the focus in the view of the active window: each triggers its
// action; the disabled entries nobody may use do nothing. The window's own handlers are taken off
// the actions first (Ctrl+X would end the program).
TEST_F(ViewCommandsTest, TheFormShortcutsTriggerTheirActions)
{
    Ui_KOVAClass& form = mWindow->form();
    QApplication::setActiveWindow(mWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(mWindow));
    mWindow->view()->setFocus();
    const struct
    {
        const char* keys;
        QAction* action;
        bool triggers;
    } cases[] = {
        {"Ctrl+N", form.actionNewFile, true}, {"Ctrl+O", form.actionOpenFile, true},
        {"Ctrl+W", form.actionClose, true},   {"Ctrl+S", form.actionSave, true},
        {"Ctrl+X", form.actionExit, true},    {"Ctrl+C", form.actionCopy, false},
        {"Ctrl+V", form.actionPaste, false},  {"Ctrl+Shift+W", form.actionCloseAll, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        QObject::disconnect(c.action, &QAction::triggered, mWindow, nullptr);
        QSignalSpy triggered(c.action, &QAction::triggered);
        const QKeySequence sequence(QString::fromLatin1(c.keys));
        ASSERT_EQ(sequence.count(), 1);
        const int combined = sequence[0];
        QTest::keyClick(mWindow->view(), Qt::Key(combined & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask));
        EXPECT_EQ(triggered.count(), c.triggers ? 1 : 0);
    }
}

// Space during a run: the run's state decides between pause, resume and one more step.
TEST_F(ViewCommandsTest, SpacePausesResumesOrStepsARun)
{
    runQuickly();
    SimuRun* run = mWindow->simuRun();
    QSignalSpy starts(run, &SimuRun::forStartSimu);

    mWindow->form().actionRun->trigger();
    ASSERT_TRUE(run->isRunning());
    ASSERT_FALSE(run->isStepping());

    // Running: paused (also with Ctrl held, and sent to the view).
    starts.clear();
    click(mWindow->view(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(kovatest::runClock().isPauseAll());
    EXPECT_TRUE(run->isRunning());
    EXPECT_EQ(starts.count(), 0);

    // Paused: resumed.
    click(mWindow, Qt::Key_Space, Qt::NoModifier);
    EXPECT_FALSE(kovatest::runClock().isPauseAll());
    EXPECT_TRUE(run->isRunning());
    EXPECT_EQ(starts.count(), 1);

    // Single steps: one more step, still stepping.
    mWindow->runController().doStopSimu();
    ASSERT_FALSE(run->isRunning());
    mWindow->form().actionStepSimu->trigger();
    ASSERT_TRUE(run->isStepping());
    starts.clear();
    const int batch = kovatest::runClock().batchNumber();
    click(mWindow, Qt::Key_Space, Qt::NoModifier);
    EXPECT_EQ(starts.count(), 1);
    EXPECT_TRUE(run->isStepping());
    // The step is the manager thread's: on a loaded machine its batch ends after the key's events.
    EXPECT_TRUE(QTest::qWaitFor([&] { return kovatest::runClock().batchNumber() >= batch + 1; }, 20000))
        << "batch " << kovatest::runClock().batchNumber() << " after a step from batch " << batch;
}

TEST_F(ViewCommandsTest, CtrlBackspaceInTheViewUndoesTheLastEdit)
{
    const int links = gpScene->mlGLink.size();
    const int records = gpScene->mlOneOper.size();
    gpScene->removeGLink(gpScene->mlGLink.last(), nullptr, true, false);
    ASSERT_EQ(gpScene->mlGLink.size(), links - 1);
    ASSERT_EQ(gpScene->mlOneOper.size(), records + 1);
    click(mWindow->view(), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(gpScene->mlGLink.size(), links);
    EXPECT_EQ(gpScene->mlOneOper.size(), records);
    click(mWindow->view(), Qt::Key_Backspace, Qt::NoModifier); // Backspace alone undoes nothing
    EXPECT_EQ(gpScene->mlGLink.size(), links);
}

TEST_F(ViewCommandsTest, CtrlBackspaceInTheViewUndoesNothingDuringARun)
{
    runQuickly();
    const int links = gpScene->mlGLink.size();
    gpScene->removeGLink(gpScene->mlGLink.last(), nullptr, true, false);
    ASSERT_EQ(gpScene->mlGLink.size(), links - 1);
    mWindow->form().actionRun->trigger();
    ASSERT_TRUE(mWindow->simuRun()->isRunning());
    click(mWindow->view(), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(gpScene->mlGLink.size(), links - 1);
}

} // namespace viewcmdtest
