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
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <cstdlib>
#include <mutex>

#include "ChildRunSupport.h"
#include "EditHistoryFixture.h"
#include "KovaSimuGlobals.h"
#include "Net.h"
#include "RunController.h"
#include "SaveDataWatcherWindow.h"
#include "SecondaryWindows.h"
#include "SimuRun.h"
#include "SimulateBaseInfo.h"
#include "SimulateConfiguration.h"
#include "SimulateConfigurationEditor.h"
#include "SteppedRunClock.h"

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
    gSimuConfig.simuTimeInterval = 0; // the run ends when stopped
    mpWindow->simuRun()->setClock(&mClock);
    mpWindow->form().actionRun->trigger();
    ASSERT_TRUE(processUntil([] { return gSimuConfig.batchNumber() > 50; }));
    mpWindow->form().actionPause->trigger();
    ASSERT_TRUE(gSimuConfig.isPauseAll());
    const qint64 pausedAt = mClock.nowMSecs();
    ASSERT_TRUE(processUntil([&] { return mClock.nowMSecs() - pausedAt > 6000; }));
    const int batchAfterPause = gSimuConfig.batchNumber();
    const QString duringRun = runInformation();
    EXPECT_GT(mVehiclesShown.toInt(), 0) << "the figures of the run at the moment the window opens";
    mpWindow->form().actionRun->trigger();
    ASSERT_TRUE(processUntil([&] { return gSimuConfig.batchNumber() > batchAfterPause + 50; }));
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
