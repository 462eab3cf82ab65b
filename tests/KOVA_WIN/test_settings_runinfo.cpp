// The run information window: how a snapshot of a run is shown (minutes and seconds, empty
// durations, counts, the free text), that each opening replaces the previous one, and the
// figures of a real headless run of the crossroads sample.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <memory>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GraphicsScene.h"
#include "KovaSimuGlobals.h"
#include "KovaTestNetInterface.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "Net.h"
#include "NetworkFile.h"
#include "SampleNets.h"
#include "SimuRun.h"
#include "SimulateBaseInfo.h"
#include "SimulateConfiguration.h"
#include "VehicleSupervisor.h"

namespace test_settings_runinfo {

class RunInfoWindowTest : public kovatest::Test
{
protected:
    QString label(const char* name) const
    {
        const QLabel* widget = mWindow.findChild<QLabel*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget ? widget->text() : QString();
    }
    QString info() const { return mWindow.findChild<QPlainTextEdit*>(QStringLiteral("teInfo"))->toPlainText(); }
    static RunInfo snapshot(qint64 total, qint32 running, qint64 simulatedMs, qint64 pauseMs, qint32 threads,
                            const QString& text)
    {
        RunInfo info;
        info.mValue1 = total;
        info.mValue2 = running;
        info.mValue4 = simulatedMs;
        info.mValue5 = pauseMs;
        info.mValue6 = threads;
        info.mText = text;
        return info;
    }

    SimulateBaseInfo mWindow;
};

TEST_F(RunInfoWindowTest, DurationsShowAsWholeMinutesAndSecondsAndZeroAsNothing)
{
    struct Case
    {
        qint64 ms;
        const char* shown;
    };
    const Case cases[] = {{125500, "2分5秒"},   {59999, "0分59秒"}, {60000, "1分0秒"},
                          {3725000, "62分5秒"}, {999, "0分0秒"},    {0, ""},
                          {-1000, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        mWindow.openWindow(snapshot(0, 0, c.ms, c.ms, 1, QString()));
        EXPECT_EQ(label("lblSimulateTimeLength").toStdString(), c.shown);
        EXPECT_EQ(label("lblPauseTimeLength").toStdString(), c.shown);
    }
}

TEST_F(RunInfoWindowTest, EachOpeningReplacesEverythingShown)
{
    EXPECT_EQ(label("lblVehiCount"), QStringLiteral("TextLabel")) << "not filled before the first opening";

    mWindow.openWindow(snapshot(4000000000LL, 12, 90000, 30000, 4, QStringLiteral("第一次\n线程一")));
    EXPECT_TRUE(mWindow.isVisible());
    EXPECT_EQ(mWindow.windowTitle(), QStringLiteral("仿真基本信息"));
    EXPECT_EQ(label("lblVehiCount"), QStringLiteral("4000000000"));
    EXPECT_EQ(label("lblVehiCountRunning"), QStringLiteral("12"));
    EXPECT_EQ(label("lblThreadCount"), QStringLiteral("4"));
    EXPECT_EQ(label("lblPauseTimeLength"), QStringLiteral("0分30秒"));
    EXPECT_EQ(info(), QStringLiteral("第一次\n线程一"));
    EXPECT_TRUE(label("lblStartDateTime").isEmpty()) << "no start given";
    mWindow.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    EXPECT_FALSE(mWindow.isVisible());

    RunInfo second = snapshot(3, 1, 1000, 0, 2, QStringLiteral("<b>第二次</b>"));
    second.mValue3 = 1700000000000.0;
    mWindow.openWindow(second);
    EXPECT_EQ(label("lblVehiCount"), QStringLiteral("3"));
    EXPECT_EQ(label("lblPauseTimeLength"), QString()) << "never paused";
    EXPECT_EQ(label("lblSimulateTimeLength"), QStringLiteral("0分1秒"));
    EXPECT_EQ(info(), QStringLiteral("<b>第二次</b>")) << "plain text, nothing of the first left";
    EXPECT_EQ(label("lblStartDateTime"),
              QDateTime::fromMSecsSinceEpoch(1700000000000LL).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

TEST_F(RunInfoWindowTest, ShowsTheFiguresOfAHeadlessRunOfTheCrossroads)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/crossroads.kova");
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error)) << error.toStdString();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    gNet.config()->scale = 1;
    kovatest::NetInterfaceScope host;
    GraphicsScene scene(GraphicsScene::WithToolkitScene);
    gpScene = &scene;
    const samplenets::SampleNetwork built = samplenets::buildCrossroads(&host.net());
    ASSERT_TRUE(built.ok()) << built.error.toStdString();

    kovatest::runSettings().simuAccuracy = 10;
    kovatest::runSettings().threadCount = 2;
    kovatest::runSettings().setAcceMultiples(1000);
    kovatest::runSettings().simuTimeInterval = 0; // ends when the test stops it
    auto run = std::make_unique<SimuRun>();
    ASSERT_TRUE(run->start());
    // Until the first vehicles are out; the limit only ends a broken run.
    QElapsedTimer waited;
    waited.start();
    while (RunContext::vehicles().vehicleCount() + RunContext::vehicles().releasedCount() < 3 && waited.elapsed() < 20000) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    ASSERT_TRUE(run->pause());

    // The snapshot as the main window takes it.
    RunInfo taken;
    taken.mValue1 = RunContext::vehicles().vehicleCount() + RunContext::vehicles().releasedCount();
    taken.mValue2 = RunContext::vehicles().vehicleCount();
    taken.mValue4 = qint64(RunContext::liveSimuTimeMs());
    taken.mValue5 = kovatest::runClock().pauseTimeLength();
    taken.mValue6 = run->vehicleDrivingTasks().size();
    taken.mText = QStringLiteral("正在运行仿真线程数：%1\n").arg(taken.mValue6);
    mWindow.openWindow(taken);
    run->stop();
    run.reset(); // the threads go before the scene
    gpScene = nullptr;

    EXPECT_GE(taken.mValue1, 3);
    EXPECT_EQ(label("lblVehiCount"), QString::number(taken.mValue1));
    EXPECT_EQ(label("lblVehiCountRunning"), QString::number(taken.mValue2));
    EXPECT_EQ(label("lblThreadCount"), QStringLiteral("2"));
    ASSERT_GT(taken.mValue4, 0);
    EXPECT_EQ(taken.mValue4 % 100, 0) << "whole batches of 100 ms";
    EXPECT_EQ(label("lblSimulateTimeLength"),
              QStringLiteral("%1分%2秒").arg(taken.mValue4 / 60000).arg(taken.mValue4 / 1000 % 60));
    EXPECT_EQ(info(), taken.mText);
}
} // namespace test_settings_runinfo
