// A user's first session, through the window's actions on a shown window: open a copy of the
// crossroads sample, run it, pause it for six seconds (on the run's own clock), resume, stop, look
// at the run information, Save As and open the saved file again. Along the way: the run
// information logs no slow thread for the pause, the save window paints while it saves and stands
// centred over the main window, an editor window opens centred over it too, the keyboard
// shortcuts answer after the Save As, and no warning of the kinds a user used to see on the
// console appears. Run offscreen, and again on an X server. Also a progress window that the
// program hides as soon as it has shown it: on an X server no request of it is refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <cstdlib>
#include <mutex>

#include "ChildRunSupport.h"
#include "EditHistoryFixture.h"
#include "GLink.h"
#include "GraphicsView.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "Net.h"
#include "RunController.h"
#include "SaveDataWatcherWindow.h"
#include "SecondaryWindows.h"
#include "SimuRun.h"
#include "SimulateBaseInfo.h"
#include "SimulateConfiguration.h"
#include "SimulateConfigurationEditor.h"
#include "SteppedRunClock.h"
#include "VehicleSupervisor.h"

namespace test_user_path {

// Every warning and error of Qt's message log while the test runs.
std::mutex gWarningsMutex;
QStringList gWarnings;
QtMessageHandler gPreviousHandler = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        std::lock_guard<std::mutex> guard(gWarningsMutex);
        gWarnings << message;
    }
    if (gPreviousHandler)
        gPreviousHandler(type, context, message);
}

// Processes events until the condition holds; false when the limit (a broken run) is reached.
template <typename Condition> bool processUntil(Condition condition)
{
    QElapsedTimer limit;
    limit.start();
    while (!condition()) {
        if (limit.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Counts the paints of a window and notes where it stood when shown.
class PaintCounter : public QObject
{
public:
    int mPaints = 0;
    QRect mShownAt;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++mPaints;
        else if (event->type() == QEvent::Show)
            mShownAt = static_cast<QWidget*>(watched)->geometry();
        return false;
    }
};

class UserPathTest : public edithistorytest::EditHistoryFixture
{
protected:
    void SetUp() override
    {
        EditHistoryFixture::SetUp();
        {
            std::lock_guard<std::mutex> guard(gWarningsMutex);
            gWarnings.clear();
        }
        gPreviousHandler = qInstallMessageHandler(collectWarnings);
    }
    void TearDown() override
    {
        qInstallMessageHandler(gPreviousHandler);
        if (mpWindow && mpWindow->simuRun() && mpWindow->simuRun()->isRunning())
            mpWindow->form().actionStop->trigger();
        EditHistoryFixture::TearDown();
    }

    QString runInformation()
    {
        mpWindow->form().actionRunInfo->trigger();
        SimulateBaseInfo* info = mpWindow->findChild<SimulateBaseInfo*>();
        EXPECT_NE(info, nullptr);
        if (!info)
            return QString();
        // Shown on the screen (mapped, under a display server) before the user closes it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(info));
        mVehiclesShown = info->findChild<QLabel*>(QStringLiteral("lblVehiCount"))->text();
        const QString text = info->findChild<QPlainTextEdit*>(QStringLiteral("teInfo"))->toPlainText();
        info->close();
        return text;
    }

    // Opens a writable copy of the crossroads sample through 打开, its file chosen in the dialog.
    void openCrossroadsCopy(const QString& fileName)
    {
        const QString copy = QDir(kovatest::tempRoot()).filePath(fileName);
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        mDialogs.mlPaths << copy;
        mpWindow->form().actionOpenFile->trigger();
        ASSERT_EQ(gDB.databaseName(), copy);
    }

    wintest::SteppedRunClock mClock;
    QString mVehiclesShown;
};

TEST_F(UserPathTest, OpenRunPauseStopSaveAsAndReopenQuietly)
{
    mpWindow->setGeometry(0, 0, 800, 600);
    mpWindow->show();
    mpWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mpWindow));

    const QString copy = QDir(kovatest::tempRoot()).filePath(QStringLiteral("first-session.kova"));
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    mDialogs.mlPaths << copy;
    mpWindow->form().actionOpenFile->trigger();
    ASSERT_EQ(gDB.databaseName(), copy);
    const int links = gpScene->mlGLink.size();
    ASSERT_GT(links, 0);

    // An editor window opens centred over the main window (as far as the screen allows: the
    // offscreen screen is 800 x 600 pixels).
    mpWindow->form().actionSimuConfig->trigger();
    SimulateConfigurationEditor* settings = mpWindow->runController().simulateConfigurationEditor();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    EXPECT_LE(std::abs(settings->frameGeometry().center().x() - mpWindow->frameGeometry().center().x()), 2);
    EXPECT_GE(settings->frameGeometry().top(), mpWindow->screen()->availableGeometry().top());
    settings->close();

    // Run until vehicles move, pause for six seconds of the run's clock, resume, stop.
    kovatest::runSettings().simuTimeInterval = 0; // the run ends when stopped
    mpWindow->simuRun()->setClock(&mClock);
    mpWindow->form().actionRun->trigger();
    ASSERT_TRUE(processUntil([] { return kovatest::runClock().batchNumber() > 50; }));
    mpWindow->form().actionPause->trigger();
    ASSERT_TRUE(kovatest::runClock().isPauseAll());
    const qint64 pausedAt = mClock.nowMSecs();
    ASSERT_TRUE(processUntil([&] { return mClock.nowMSecs() - pausedAt > 6000; }));
    const int batchAfterPause = kovatest::runClock().batchNumber();
    const QString duringRun = runInformation();
    EXPECT_GT(mVehiclesShown.toInt(), 0) << "the figures of the run at the moment the window opens";
    mpWindow->form().actionRun->trigger();
    ASSERT_TRUE(processUntil([&] { return kovatest::runClock().batchNumber() > batchAfterPause + 50; }));
    mpWindow->form().actionStop->trigger();
    ASSERT_TRUE(processUntil([&] { return !mpWindow->simuRun()->isRunning(); }));
    const QString afterRun = runInformation();
    EXPECT_FALSE((duringRun + afterRun).contains(QStringLiteral("运算周期超过")))
        << (duringRun + afterRun).toStdString();
    EXPECT_EQ(mVehiclesShown, QStringLiteral("0")) << "a stopped run has returned its vehicles";
    // The run information window had the keyboard: closed, it hands it back.
    EXPECT_TRUE(processUntil([&] { return QGuiApplication::focusWindow() == mpWindow->windowHandle(); }));

    // Save As: the save window paints while it writes, centred over the main window, and the
    // window's shortcuts answer afterwards.
    PaintCounter counter;
    gpSaveDataWatcherWindow->installEventFilter(&counter);
    const QString saved = QDir(kovatest::tempRoot()).filePath(QStringLiteral("first-session-saved.kova"));
    QFile::remove(saved);
    mDialogs.mlPaths << saved;
    mpWindow->form().actionSaveOther->trigger();
    gpSaveDataWatcherWindow->removeEventFilter(&counter);
    ASSERT_EQ(gDB.databaseName(), saved);
    EXPECT_GT(counter.mPaints, 0);
    EXPECT_LE((counter.mShownAt.center() - mpWindow->geometry().center()).manhattanLength(), 4);
    EXPECT_TRUE(processUntil([&] { return QGuiApplication::focusWindow() == mpWindow->windowHandle(); }));
    QSignalSpy savedSignal(mpWindow, SIGNAL(forSavedNetFile()));
    QTest::keyClick(mpWindow, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(savedSignal.count(), 1) << "Ctrl+S after Save As";

    // The saved file opens with the network that was saved.
    mDialogs.mAnswer = QMessageBox::No;
    mDialogs.mlPaths << saved;
    mpWindow->form().actionOpenFile->trigger();
    ASSERT_EQ(gDB.databaseName(), saved);
    EXPECT_EQ(gpScene->mlGLink.size(), links);

    // Nothing on the console but the offscreen platform's own note on size hints (a platform
    // without window manager cannot pass them on); none of the lines a user used to see
    // ("item has already been added", "connection still in use", loader debug lines, slow threads).
    std::lock_guard<std::mutex> guard(gWarningsMutex);
    QStringList others;
    for (const QString& warning : qAsConst(gWarnings)) {
        if (!warning.contains(QStringLiteral("propagateSizeHints")))
            others << warning;
    }
    EXPECT_TRUE(others.isEmpty()) << others.join(QLatin1Char('\n')).toStdString();
}

// The pixels of the view's viewport as the screen shows them (what its last paints left there,
// not a fresh drawing of the scene).
QImage shownViewport(GraphicsView* view)
{
    QWidget* viewport = view->viewport();
    const QPoint corner = viewport->mapToGlobal(QPoint(0, 0));
    return viewport->screen()
        ->grabWindow(0, corner.x(), corner.y(), viewport->width(), viewport->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The brightest grey of the pixel and its neighbours: a line a pixel or two wide, smoothed at its
// edges, is seen whichever pixel the scene point falls on.
int brightestAround(const QImage& image, const QPoint& point)
{
    int brightest = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            brightest = std::max(brightest, qGray(image.pixel(point + QPoint(dx, dy))));
    return brightest;
}

// Points of the viewport on the links' centre lines, 3 pixels apart (so that no dash pattern of
// the lane lines hides a difference), inside each segment (the ends, where the signal lamps and
// stop lines stand, left out).
QList<QPoint> pointsOnCentreLines(GraphicsView* view)
{
    QList<QPoint> points;
    const QRect inside = view->viewport()->rect().adjusted(2, 2, -2, -2);
    for (GLink* link : gpScene->mlGLink) {
        const QList<QPointF> line = link->getPointList();
        for (int i = 0; i + 1 < line.size(); ++i) {
            const QPointF from = view->mapFromScene(line.at(i));
            const QPointF to = view->mapFromScene(line.at(i + 1));
            const double pixels = QLineF(from, to).length();
            for (double at = 0.15 * pixels; at <= 0.85 * pixels; at += 3) {
                const QPoint point = (from + (to - from) * (at / pixels)).toPoint();
                if (inside.contains(point))
                    points << point;
            }
        }
    }
    return points;
}

// Stopped, the view shows the network as it did before the run everywhere: the items that look
// different during a run (the links' centre lines are hidden then) are drawn in full again, not
// only where the last vehicles were. A stale strip of the run showed the lane divider of the
// roadside-parking sample half with and half without the link's centre line over it.
TEST_F(UserPathTest, AStoppedRunLeavesTheViewAsBeforeTheRun)
{
    mpWindow->setGeometry(0, 0, 800, 600);
    mpWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mpWindow));
    ASSERT_NO_FATAL_FAILURE(openCrossroadsCopy(QStringLiteral("stopped-view.kova")));
    GraphicsView* view = mpWindow->view();
    ASSERT_TRUE(processUntil([&] { return view->isVisible(); }));
    // Near enough for the centre lines to be several pixels wide.
    const QList<QPointF> firstLink = gpScene->mlGLink.first()->getPointList();
    ASSERT_GE(firstLink.size(), 2);
    view->scale(6, 6);
    view->centerOn((firstLink.first() + firstLink.last()) / 2);
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();

    const QList<QPoint> points = pointsOnCentreLines(view);
    ASSERT_GT(points.size(), 20);
    const QImage before = shownViewport(view);
    int white = 0;
    for (const QPoint& point : points)
        white += brightestAround(before, point) > 120;
    ASSERT_GT(white, points.size() / 2) << "the centre lines are drawn before the run";

    kovatest::runSettings().simuTimeInterval = 0;
    mpWindow->simuRun()->setClock(&mClock);
    mpWindow->form().actionRun->trigger();
    // Stopped while the first vehicles are still near where they came in: their places are not
    // all of the view.
    ASSERT_TRUE(processUntil([] { return RunContext::vehicles().vehicleCount() > 0; }));
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    const QImage during = shownViewport(view);
    int whileRunning = 0;
    for (const QPoint& point : points)
        whileRunning += brightestAround(during, point) > 120 && brightestAround(before, point) > 120 &&
                        std::abs(brightestAround(before, point) - brightestAround(during, point)) <= 30;
    EXPECT_LT(whileRunning, white / 2) << "the centre lines are hidden during the run";
    mpWindow->form().actionStop->trigger();
    ASSERT_TRUE(processUntil([&] { return !mpWindow->simuRun()->isRunning(); }));
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();

    const QImage after = shownViewport(view);
    QStringList differing;
    for (const QPoint& point : points)
        if (std::abs(brightestAround(before, point) - brightestAround(after, point)) > 30)
            differing << QStringLiteral("(%1,%2) %3 -> %4")
                             .arg(point.x())
                             .arg(point.y())
                             .arg(brightestAround(before, point))
                             .arg(brightestAround(after, point));
    EXPECT_TRUE(differing.isEmpty()) << differing.size() << " of " << points.size() << ": "
                                     << differing.mid(0, 10).join(QStringLiteral(", ")).toStdString();
}

// At the end of a run the status bar says where its results went, in the room its fields leave a
// 1280-pixel window and a narrow 1000-pixel one: the network's name and the run's own folder
// whole, left of the first field; the whole path is the bar's tool tip until the next message.
// The bar used to show "…-parking.kova/…", losing the name's beginning, and kept the tool tip for
// good; at 1000 pixels its captions read "大倍", "标位" and the message had no room at all.
TEST_F(UserPathTest, TheResultFolderIsNamedInTheStatusBarByTheNetworksNameAndTheRun)
{
    for (int width : {1280, 1000}) {
        SCOPED_TRACE(width);
        mpWindow->showNormal();
        mpWindow->setGeometry(0, 0, width, width == 1000 ? 700 : 900);
        mpWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mpWindow));
        ASSERT_NO_FATAL_FAILURE(openCrossroadsCopy(QStringLiteral("roadside-parking.kova")));
        QCoreApplication::processEvents();
        QStatusBar* bar = mpWindow->statusBar();
        ASSERT_LE(bar->width(), width);
        for (QLabel* caption : {mpWindow->scaleLabel(), mpWindow->mouseLabel(), mpWindow->runInfoLabel()})
            EXPECT_GE(caption->width(), caption->sizeHint().width())
                << caption->text().toStdString() << " is cut to " << caption->width() << " pixels";

        kovatest::runSettings().simuTimeInterval = 0;
        kovatest::runSettings().writeSimuResult = true;
        mpWindow->simuRun()->setClock(&mClock);
        mpWindow->form().actionRun->trigger();
        ASSERT_TRUE(processUntil([] { return kovatest::runClock().batchNumber() > 20; }));
        mpWindow->form().actionStop->trigger();
        ASSERT_TRUE(processUntil([&] { return !mpWindow->simuRun()->isRunning(); }));

        const QString folder = QDir::toNativeSeparators(QDir::cleanPath(mpWindow->simuRun()->lastResultDir()));
        ASSERT_FALSE(folder.isEmpty());
        const QString run = folder.section(QDir::separator(), -1);
        const QString shown = bar->currentMessage();
        EXPECT_EQ(bar->toolTip(), QStringLiteral("仿真结果已写入：") + folder);
        // The words shorten before the names do.
        EXPECT_TRUE(shown.startsWith(QStringLiteral("结果：")) || shown.startsWith(QStringLiteral("仿真结果已写入：")))
            << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("roadside-parking.kova") + QDir::separator() + run))
            << shown.toStdString();
        // Drawn from 6 pixels in, up to 2 pixels before the first field.
        int firstField = bar->width();
        for (QWidget* field : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (field->isVisible())
                firstField = std::min(firstField, field->x());
        EXPECT_LE(6 + bar->fontMetrics().horizontalAdvance(shown), firstField - 2) << shown.toStdString();

        mpWindow->form().actionZoomIn->trigger(); // a command that clears the message
        EXPECT_EQ(bar->currentMessage(), QString());
        EXPECT_EQ(bar->toolTip(), QString());
    }
}

// A run changes no stored data: closing the window after it asks "是否保存数据" only when the
// network was edited, whether the user saved it (Ctrl+S) before the run or just opened it.
TEST_F(UserPathTest, ARunAfterOpeningOrSavingLeavesNothingToSaveAtClose)
{
    mpWindow->setGeometry(0, 0, 800, 600);
    mpWindow->show();
    mpWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mpWindow));
    kovatest::runSettings().simuTimeInterval = 0;
    mpWindow->simuRun()->setClock(&mClock);
    struct Case
    {
        const char* what;
        bool edited;     // an edit (a link removed) before the save
        bool savedFirst; // Ctrl+S before the run
    };
    const Case cases[] = {
        {"saved with Ctrl+S before the run", false, true},
        {"edited, saved with Ctrl+S, run", true, true},
        {"run right after opening", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(openCrossroadsCopy(QStringLiteral("run-then-close.kova")));
        if (c.edited)
            gpScene->removeGLink(gpScene->mlGLink.last(), nullptr, true, false);
        if (c.savedFirst) {
            // The user clicks into the window and presses Ctrl+S.
            mpWindow->activateWindow();
            ASSERT_TRUE(processUntil([&] { return QGuiApplication::focusWindow() == mpWindow->windowHandle(); }));
            QSignalSpy saved(mpWindow, SIGNAL(forSavedNetFile()));
            QTest::keyClick(mpWindow, Qt::Key_S, Qt::ControlModifier);
            ASSERT_EQ(saved.count(), 1);
            // The status bar says so, the file whole in its tool tip.
            const QString said = mpWindow->statusBar()->currentMessage();
            EXPECT_TRUE(said.startsWith(QStringLiteral("路网已保存：")) || said.startsWith(QStringLiteral("已保存：")))
                << said.toStdString();
            EXPECT_EQ(mpWindow->statusBar()->toolTip(), QStringLiteral("路网已保存：") + QDir::toNativeSeparators(gDB.databaseName()));
        }
        mDialogs.mlAsked.clear();

        mpWindow->form().actionRun->trigger();
        ASSERT_TRUE(processUntil([] { return kovatest::runClock().batchNumber() > 200; }));
        mpWindow->form().actionStop->trigger();
        ASSERT_TRUE(processUntil([&] { return !mpWindow->simuRun()->isRunning(); }));
        EXPECT_FALSE(mpWindow->netFiles().networkChanged());
        mpWindow->form().actionClose->trigger();
        EXPECT_TRUE(mDialogs.mlAsked.filter(QStringLiteral("是否保存数据")).isEmpty())
            << mDialogs.mlAsked.join(QLatin1Char('\n')).toStdString();
    }
}

// A modal progress window hidden right after it is shown (a short save or load) under a main
// window that watches its windows: had it been hidden before the event loop saw it mapped, Qt
// would give it the keyboard afterwards and the X server would refuse that (BadMatch on
// SetInputFocus). Meaningful on an X server; offscreen it shows the same calls cause no warning.
TEST(ProgressWindowTest, HiddenRightAfterShowingCausesNoRefusedRequest)
{
    QWidget mainWindow;
    new SecondaryWindows(&mainWindow);
    mainWindow.setGeometry(0, 0, 800, 600);
    mainWindow.show();
    mainWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    {
        std::lock_guard<std::mutex> guard(gWarningsMutex);
        gWarnings.clear();
    }
    gPreviousHandler = qInstallMessageHandler(collectWarnings);

    QWidget progress(&mainWindow, Qt::Window);
    progress.setAttribute(Qt::WA_ShowModal, true);
    progress.resize(300, 100);
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(SecondaryWindows::showExposed(&progress));
        progress.hide();
        EXPECT_TRUE(processUntil([&] { return !progress.windowHandle()->isExposed(); }));
    }
    // A window shown after them: its map is seen after any answer to the requests before it.
    QWidget last(&mainWindow, Qt::Window);
    last.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&last));
    last.hide();

    qInstallMessageHandler(gPreviousHandler);
    std::lock_guard<std::mutex> guard(gWarningsMutex);
    EXPECT_TRUE(gWarnings.isEmpty()) << gWarnings.join(QLatin1Char('\n')).toStdString();
}

// The same sessions on an X server, where the keyboard focus and the painting are the display
// server's: the tests above run again in a child process under xvfb-run.
TEST(UserPathOnXServer, OpenRunPauseStopSaveAsAndReopenQuietly)
{
    if (childrun::onXvfb())
        GTEST_SKIP() << "the child run itself";
    for (const QString& session :
         {QStringLiteral("UserPathTest.OpenRunPauseStopSaveAsAndReopenQuietly"),
          QStringLiteral("ProgressWindowTest.HiddenRightAfterShowingCausesNoRefusedRequest")}) {
        childrun::ChildResult run;
        if (!childrun::runSelfOnXvfb(session, &run))
            GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("[       OK ] ") + session)) << qPrintable(run.out);
    }
}

} // namespace test_user_path
