// The log dock: lines stored per source and under "全部" (at most 200 each), the chooser showing a
// source's history, the clear button emptying only the console, and the dock around the widget.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QPushButton>
#include <QTextEdit>

#include <memory>

#include "KovaTestSupport.h"
#include "LogDockWidget.h"

namespace {

// Holds the log widget together with the dock built around it, and reads the console back as
// lines, so each test can compare what is shown with what history() keeps.
class LogDockTest : public kovatest::Test
{
protected:
    LogDockTest() : mDock(mLog->dockWidget()) {}

    QStringList consoleLines()
    {
        const QString text = mLog->form().editLogConsole->toPlainText();
        // Splitting an empty string gives a list with one empty entry, so an empty console is
        // turned into an empty list explicitly.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    void choose(const QString& source) { mLog->form().boxLogType->setCurrentText(source); }

    // Has to stay declared before mDock: members are initialised in this order, and the
    // constructor calls mLog->dockWidget() to fill mDock.
    LogDockWidget* mLog = new LogDockWidget();
    std::unique_ptr<QDockWidget> mDock; // owns the log widget
};

TEST_F(LogDockTest, IsBuiltInsideItsDock)
{
    EXPECT_EQ(mDock->widget(), mLog);
    EXPECT_EQ(mDock->windowTitle(), QStringLiteral("系统日志"));
    EXPECT_EQ(mDock->allowedAreas(), Qt::AllDockWidgetAreas);
    EXPECT_EQ(mDock->features(),
              QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    QComboBox* box = mLog->form().boxLogType;
    QStringList sources;
    for (int i = 0; i < box->count(); ++i)
        sources << box->itemText(i);
    EXPECT_EQ(sources, (QStringList{"全部", "系统设置", "路网编辑", "仿真运行", "3D"}));
    EXPECT_FALSE(box->isEditable());
    EXPECT_TRUE(mLog->form().editLogConsole->isReadOnly());
    // The history has an entry for each of the five sources from the start, "全部" included, before
    // any line arrives.
    EXPECT_EQ(mLog->history().size(), 5);
}

TEST_F(LogDockTest, LinesGoToTheirSourceAndToAllAndShowWhereChosen)
{
    mLog->appendLogInfo(QStringLiteral("路网编辑"), QStringLiteral("edit 1"));
    EXPECT_EQ(consoleLines(), QStringList{"edit 1"}) << "\"全部\" is chosen at start";

    choose(QStringLiteral("系统设置"));
    EXPECT_TRUE(consoleLines().isEmpty());
    // Four lines arrive while "系统设置" is chosen, and just the one of that source reaches the
    // console; the others are found later through the chooser.
    mLog->appendLogInfo(QStringLiteral("路网编辑"), QStringLiteral("edit 2"));
    mLog->appendLogInfo(QStringLiteral("系统设置"), QStringLiteral("setting 1"));
    mLog->appendLogInfo(QStringLiteral("外部来源"), QStringLiteral("foreign 1"));
    mLog->appendLogInfo(QStringLiteral("全部"), QStringLiteral("all 1"));
    EXPECT_EQ(consoleLines(), QStringList{"setting 1"}) << "a line of \"全部\" shows only while \"全部\" is chosen";

    choose(QStringLiteral("路网编辑"));
    EXPECT_EQ(consoleLines(), (QStringList{"edit 1", "edit 2"}));
    choose(QStringLiteral("全部"));
    EXPECT_EQ(consoleLines(), (QStringList{"edit 1", "edit 2", "setting 1", "foreign 1", "all 1"}));
    EXPECT_FALSE(mLog->history().contains(QStringLiteral("外部来源"))) << "only kept under \"全部\"";

    mLog->form().btnLogClear->click();
    EXPECT_TRUE(consoleLines().isEmpty());
    // Choosing the entry that is already current sends no change signal, so the chooser goes to
    // another source and back to make the console refill from the history.
    choose(QStringLiteral("3D"));
    choose(QStringLiteral("全部"));
    EXPECT_EQ(consoleLines().size(), 5) << "clearing empties the console only";
}

TEST_F(LogDockTest, ASourceKeepsAtMost200LinesThenStartsAgain)
{
    const QString run = QStringLiteral("仿真运行");
    // Fills the source to one below its limit. The 200th line is still kept beside the others; the
    // 201st drops all 200 and becomes the first of a new list, so it is not the oldest line alone
    // that goes.
    for (int i = 0; i < 199; ++i)
        mLog->appendLogInfo(run, QStringLiteral("line %1").arg(i));
    mLog->appendLogInfo(run, QStringLiteral("line 199"));
    EXPECT_EQ(mLog->history().value(run).size(), 200);
    mLog->appendLogInfo(run, QStringLiteral("line 200"));
    EXPECT_EQ(mLog->history().value(run), QStringList{"line 200"});
    // "全部" received the same 201 lines here, so it reached its own limit at the same moment.
    EXPECT_EQ(mLog->history().value(QStringLiteral("全部")), QStringList{"line 200"});

    choose(run);
    EXPECT_EQ(consoleLines(), QStringList{"line 200"});
}

TEST_F(LogDockTest, LinesArriveThroughACallByName)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(mLog, "appendLogInfo", Qt::QueuedConnection,
                                          Q_ARG(QString, QStringLiteral("3D")),
                                          Q_ARG(QString, QStringLiteral("late"))));
    // A queued call only posts an event, so nothing is stored until processEvents delivers it; an
    // entry at this point would mean that the call ran directly.
    EXPECT_TRUE(mLog->history().value(QStringLiteral("3D")).isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(mLog->history().value(QStringLiteral("3D")), QStringList{"late"});
}

} // namespace
