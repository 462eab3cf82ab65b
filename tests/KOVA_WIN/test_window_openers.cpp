// The windows a user opens stay with the window they were opened from: the emissions sample opened
// through the menu in a shown main window with the built-in models; every editor and chart window
// opened from its action is transient for the main window and of the dialog kind (the X platform
// writes whom a window is transient for only for those, and a window manager then keeps it above
// its opener, also when the opener is raised by a click on its run controls); a window opened from
// an editor's button is transient for that editor, and when it closes the editor takes the
// keyboard back, not the main window (which a window manager would raise over the editor).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>

#include "CreatSignalControlScheme.h"
#include "DecisionPointModify.h"
#include "EmissionsLineChartConfigEditior.h"
#include "EmissionsState.h"
#include "GDecisionPoint.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KOVA.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaTestSupport.h"
#include "MainWindowTestSupport.h"
#include "RoutingFLowRatioEditor.h"
#include "SignalPhaseEditor.h"
#include "Ui_KOVAClass.h"
#include "WinIoFixture.h"

namespace windowopenerstest {

using winiotest::RecordingDialogs;

// The shown top-level windows but the main window.
QList<QWidget*> shownWindows(const QWidget* main)
{
    QList<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != main && widget->isVisible() && widget->isWindow() &&
            (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog))
            shown << widget;
    return shown;
}

// What a window's native window says of it: whom it is transient for and its kind.
struct Stacking
{
    QString window;
    const QWindow* transientParent = nullptr;
    Qt::WindowType kind = Qt::Widget;
};

Stacking stackingOf(QWidget* window)
{
    Stacking s;
    s.window = window->windowTitle().isEmpty() ? window->metaObject()->className() : window->windowTitle();
    if (const QWindow* handle = window->windowHandle()) {
        s.transientParent = handle->transientParent();
        s.kind = handle->type();
    }
    return s;
}

// The texts of the window's charts that are cut short ("..." where the chart lacks the room).
QStringList elidedChartTexts(QWidget* window)
{
    QStringList elided;
    for (QGraphicsView* view : window->findChildren<QGraphicsView*>()) {
        if (!view->scene() || !view->isVisible())
            continue;
        for (QGraphicsItem* item : view->scene()->items()) {
            QString text;
            if (auto* rich = dynamic_cast<QGraphicsTextItem*>(item))
                text = rich->toPlainText();
            else if (auto* plain = dynamic_cast<QGraphicsSimpleTextItem*>(item))
                text = plain->text();
            if (item->isVisible() && (text.contains(QLatin1String("...")) || text.contains(QChar(0x2026))))
                elided << text;
        }
    }
    return elided;
}

class WindowOpenerTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        ASSERT_NO_FATAL_FAILURE(mainwintest::switchOnBuiltInModels(mWindow));
        mWindow->resize(1200, 800);
        mWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mWindow));
        const QString folder = QDir(kovatest::tempRoot()).filePath(QStringLiteral("window-openers"));
        kovatest::removeFolder(folder);
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/emissions.kova");
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/emissions.kova"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        mDialogs.mlPaths = QStringList{path};
        mWindow->form().actionOpenFile->trigger();
        ASSERT_EQ(gDB.databaseName(), path);
    }
    void TearDown() override
    {
        for (QWidget* window : shownWindows(mWindow))
            window->close();
        delete mWindow;
        mWindow = nullptr;
        KovaDialogService::setInstance(nullptr);
    }
    // The user clicks into the window.
    static void activate(QWidget* window)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << window->windowTitle().toStdString();
    }
    QAction* action(const char* name) const
    {
        for (QAction* a : mWindow->findChildren<QAction*>(QLatin1String(name)))
            return a;
        return nullptr;
    }
    // The window the action opens (not modal), triggered with the main window active; null when
    // none opened.
    QWidget* openWindow(const char* name)
    {
        [&] { ASSERT_NO_FATAL_FAILURE(activate(mWindow)); }();
        const QList<QWidget*> before = shownWindows(mWindow);
        QAction* entry = action(name);
        if (!entry)
            return nullptr;
        entry->trigger();
        QCoreApplication::processEvents();
        for (QWidget* window : shownWindows(mWindow))
            if (!before.contains(window))
                return window;
        return nullptr;
    }
    // Triggers the action with the main window active and returns how the windows it opened stand.
    // A modal window is read and closed inside its own loop.
    QList<Stacking> openFromMainWindow(QAction* trigger)
    {
        [&] { ASSERT_NO_FATAL_FAILURE(activate(mWindow)); }();
        const QList<QWidget*> before = shownWindows(mWindow);
        QList<Stacking> opened;
        QTimer modalWatch;
        modalWatch.setInterval(20);
        QObject::connect(&modalWatch, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && !before.contains(modal)) {
                opened << stackingOf(modal);
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        modalWatch.start();
        trigger->trigger();
        QTest::qWait(50);
        modalWatch.stop();
        for (QWidget* window : shownWindows(mWindow))
            if (!before.contains(window))
                opened << stackingOf(window);
        return opened;
    }

    RecordingDialogs mDialogs;
    KOVA* mWindow = nullptr;
};

// Every editor and chart window of the menus, the models' included, is transient for the main
// window it was opened from, whatever its Qt parent.
TEST_F(WindowOpenerTest, EveryEditorAndChartOpenedFromItsActionIsTransientForTheMainWindow)
{
    const char* const actions[] = {
        "actionVehicleType",           // 车辆类型
        "actionVehicleConstitutent",   // 车辆组成
        "actionTracingParam",          // 跟驰模型参数
        "actionChangeLaneParam",       // 换道模型参数
        "action_signalControlScheme",  // 信号机
        "actionSimuConfig",            // 仿真参数
        "actionEvaluation",            // 评价输出
        "actionVehiQueueChart",        // 排队图表
        "actionVehiTravelChart",       // 行程时间图表
        "actionBaseConfigs",           // 排放实时计算基础参数
        "actionLineConfigs",           // 排放实时折线图参数
        "actionHeatMapConfigs",        // 排放实时热力图参数
        "actionEmissionRealTimeChart", // 实时排放图表
        "actionEmissionResult",        // 排放结果
    };
    for (const char* name : actions) {
        SCOPED_TRACE(name);
        QAction* entry = action(name);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isEnabled());
        const QList<Stacking> opened = openFromMainWindow(entry);
        EXPECT_FALSE(opened.isEmpty()) << "no window opened";
        for (const Stacking& s : opened) {
            EXPECT_EQ(s.transientParent, mWindow->windowHandle()) << s.window.toStdString();
            EXPECT_EQ(s.kind, Qt::Dialog) << s.window.toStdString();
        }
        for (QWidget* window : shownWindows(mWindow))
            window->close();
    }
}

// A window of an editor's button belongs to that editor; closed, the editor has the keyboard again
// and the main window does not come up over it: the decision point's route shares, the signal
// controller's phase window.
TEST_F(WindowOpenerTest, AWindowOpenedFromAnEditorIsTransientForItAndHandsItTheKeyboardBack)
{
    ASSERT_FALSE(gpScene->mlGDecisionPoint.isEmpty());
    struct Case
    {
        const char* what;
        std::function<QWidget*()> openEditor;
        std::function<QWidget*(QWidget*)> openChild; // from the editor's button
    };
    const Case cases[] = {
        {"decision point and its shares",
         [this]() -> QWidget* {
             GDecisionPoint* point = gpScene->mlGDecisionPoint.first();
             gpScene->clearSelection();
             point->setFlag(QGraphicsItem::ItemIsSelectable, true);
             point->setSelected(true);
             QKeyEvent edit(QEvent::KeyRelease, Qt::Key_E, Qt::ControlModifier);
             QApplication::sendEvent(mWindow->view(), &edit);
             return mWindow->decisionPointModifyWindow();
         },
         [](QWidget* editor) -> QWidget* {
             editor->findChild<QAbstractButton*>(QStringLiteral("btnRoutingPartition"))->click();
             return static_cast<DecisionPointModify*>(editor)->flowRatioEditor();
         }},
        {"signal controller and its phase",
         [this]() -> QWidget* {
             mWindow->form().action_signalControlScheme->trigger();
             return mWindow->signalControlSchemeWindow();
         },
         [](QWidget* editor) -> QWidget* {
             for (const char* button : {"pushButton", "pushButton_3", "pushButton_5"}) // controller, plan, phase
                 editor->findChild<QPushButton*>(QLatin1String(button))->click();
             return static_cast<CreatSignalControlScheme*>(editor)->phaseEditor();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(activate(mWindow));
        QWidget* editor = c.openEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(stackingOf(editor).transientParent, mWindow->windowHandle());
        EXPECT_EQ(stackingOf(editor).kind, Qt::Dialog);
        ASSERT_NO_FATAL_FAILURE(activate(editor));
        QWidget* child = c.openChild(editor);
        ASSERT_NE(child, nullptr);
        ASSERT_TRUE(child->isVisible());
        EXPECT_EQ(stackingOf(child).transientParent, editor->windowHandle());
        EXPECT_EQ(stackingOf(child).kind, Qt::Dialog);
        ASSERT_NO_FATAL_FAILURE(activate(child));
        child->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == editor; }, 1000))
            << "active: " << (QApplication::activeWindow() ? stackingOf(QApplication::activeWindow()).window.toStdString()
                                                            : std::string("none"));
        EXPECT_TRUE(editor->isVisible());
        editor->close();
    }
}

// The live emissions chart of every gas opens at a size where each chart's title, axis titles and
// labels are whole: the line charts switched on through their settings window, then the chart
// window opened from its action.
TEST_F(WindowOpenerTest, TheLiveEmissionsChartsOpenWithTheirLabelsWhole)
{
    auto* settings = qobject_cast<EmissionsLineChartConfigEditior*>(openWindow("actionLineConfigs"));
    ASSERT_NE(settings, nullptr);
    settings->findChild<QCheckBox*>(QStringLiteral("isOpen"))->setChecked(true);
    for (const char* gas : {"CO", "CO2", "THC", "NOx", "PM2_5"})
        settings->findChild<QCheckBox*>(QLatin1String(gas))->setChecked(true);
    settings->clickOk();
    ASSERT_EQ(emissionsState().lineChart.gasSelect.size(), 5);

    QWidget* chart = openWindow("actionEmissionRealTimeChart");
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chart));
    chart->grab(); // laid out and painted as the user first sees it
    EXPECT_EQ(chart->findChildren<QGraphicsView*>().size(), 5);
    EXPECT_EQ(elidedChartTexts(chart).join(QLatin1Char('|')).toStdString(), std::string());
    for (QGraphicsView* view : chart->findChildren<QGraphicsView*>())
        EXPECT_GE(view->height(), 200) << view->width() << " x " << view->height();
    chart->close();
    QFile::remove(emissionsState().configFile.path); // the next test's models read the defaults
}

// The emissions chart open during a run: ▶ on the main window's tool bar keeps it transient for the
// main window, and the chart keeps the keyboard the user gave it while the run starts.
TEST_F(WindowOpenerTest, TheRunControlsLeaveAnOpenChartInFront)
{
    QWidget* window = openWindow("actionEmissionRealTimeChart");
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(activate(window));
    mWindow->form().actionRun->trigger();
    QTest::qWait(200);
    EXPECT_EQ(QApplication::activeWindow(), window);
    EXPECT_EQ(stackingOf(window).transientParent, mWindow->windowHandle());
    mWindow->form().actionStop->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mWindow->form().actionStop->isEnabled(); }, 10000));
}

} // namespace windowopenerstest
