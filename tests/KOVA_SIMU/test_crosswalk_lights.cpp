// Crosswalk lights in the lamp step and in the lamp-state file: a light joined to a phase
// shows the phase's colours (the plan offset entering its cycle position forward), is grey
// outside runs and plan windows, and its recorded states follow the lane lamps in the file with
// their remaining time in whole seconds.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QMap>
#include <QStringList>

#include <memory>
#include <thread>

#include "CrossWalkSignalLamp.h"
#include "GraphicsScene.h"
#include "KOVA_SIMU_Words.h"
#include "KovaTestRunSettings.h"
#include "LampColorSimulator.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"
#include "ResultFilesSupport.h"
#include "SampleNets.h"
#include "SignalsFixture.h"
#include "SimuResultWriter.h"
#include "SimulateConfiguration.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsTrafficLightItem.h"

namespace crosswalk_lights_test {

using signals_fixture::Colors;

class CrosswalkLightsTest : public signals_fixture::SignalsFixture
{
protected:
    void step(long ms) { mLamps.calcLampColors(ms, ms * kAccuracy / 1000); }

    // A crosswalk with one light facing its walking direction, joined to the phase.
    TGraphicsTrafficLightItem* light(SignalPhase* phase, long id = 9001)
    {
        auto* walk = new TGraphicsCrossWalkItem(QLineF(QPointF(0, -20), QPointF(0, 20)));
        gpScene->mlCrossWalkRegion.append(walk);
        auto* record = new CrossWalkSignalLamp();
        record->id = id;
        record->trafficLightId = 5;
        record->direction = walk->getLocalUnitDirectionFromStartToEnd();
        if (phase) {
            record->phases.append(phase);
            record->signalPhase = phase;
        }
        return walk->addTrafficLight(record, walk->mapToScene(QPointF(0, 0)));
    }
};

// The part's worked case: offset 10 s, green 30 s then red 30 s. At 5 s the lane lamp's cycle
// position is 55 s (red) and the crosswalk light's 15 s (green).
TEST_F(CrosswalkLightsTest, OffsetEntersForwardForLights)
{
    SignalPlan* p = plan(60, 10, 0, 3600);
    SignalPhase* ph = phase(p, {{"G", 30}, {"R", 30}});
    GSignalLamp* laneLamp = lamp(ph);
    TGraphicsTrafficLightItem* crossing = light(ph);
    ASSERT_NE(crossing, nullptr);
    step(5000);
    EXPECT_EQ(laneLamp->color(), QStringLiteral("R"));
    EXPECT_EQ(crossing->color(), QStringLiteral("G"));
    EXPECT_EQ(crossing->lampRecord()->signalPhase, ph);
    step(25000);
    EXPECT_EQ(crossing->color(), QStringLiteral("R"));

    // Outside the run and without phases the light is grey.
    NetworkSettings::ofOpenNetwork().display.simuRunning = false;
    step(26000);
    EXPECT_EQ(crossing->color(), QStringLiteral("gray"));
    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    TGraphicsTrafficLightItem* unjoined = light(nullptr, 9002);
    ASSERT_NE(unjoined, nullptr);
    step(27000);
    EXPECT_EQ(unjoined->color(), QStringLiteral("gray"));
    EXPECT_EQ(crossing->color(), QStringLiteral("R"));
}

// Colours are written by the manager thread; the repaint reaches the light on the GUI thread.
TEST_F(CrosswalkLightsTest, ColourFromAnotherThreadRepaintsOnTheGuiThread)
{
    SignalPlan* p = plan(60, 0, 0, 3600);
    TGraphicsTrafficLightItem* crossing = light(phase(p, {{"G", 30}, {"R", 30}}));
    ASSERT_NE(crossing, nullptr);
    std::thread manager([&] { step(40000); });
    manager.join();
    EXPECT_EQ(crossing->lampColor(), QColor(Qt::red));
    EXPECT_EQ(crossing->brush().color(), QColor(Qt::gray)); // not repainted yet
    QCoreApplication::processEvents();
    EXPECT_EQ(crossing->brush().color(), QColor(Qt::red));
}

// Two minutes of the crossroads with a light joined to its first phase: the light agrees with
// that phase's lane lamps in every batch, and its rows follow the lane lamps' in the file.
TEST_F(CrosswalkLightsTest, LightStatesInTheLampStateFile)
{
    const samplenets::SampleNetwork built = samplenets::buildCrossroads(net());
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    ISignalLamp* first = built.lamps.first();
    auto* ph = dynamic_cast<SignalPhase*>(first->signalPhase());
    ASSERT_NE(ph, nullptr);
    TGraphicsTrafficLightItem* crossing = light(ph, 1000000);
    ASSERT_NE(crossing, nullptr);

    resultfiles::RunHost host;
    resultfiles::RunHostScope scope(host);
    host.mSimu.mStart = QDateTime(QDate(2024, 3, 1), QTime(8, 5, 9)).toMSecsSinceEpoch();
    host.mSimu.mStop = host.mSimu.mStart + 120000;
    SimulateConfiguration config;
    config.signalLampStatusDirPath = kovatest::tempRoot() + "/lamps";
    config.signalLampStatusHeader = QString::fromUtf8("时间(ms),信号灯ID,当前灯色,倒计时(s),所属相位ID,所属信号机ID,X("
                                                      "px-像素),Y(px-像素),Z(px-像素),X(m),Y(m),Z(m)\n");

    kovatest::runSettings().recordSignalLampStatus = true;
    mLamps.initSignalGroup();
    for (int batch = 1; batch < 1200; ++batch) {
        mLamps.calcLampColors(batch * 100L, batch);
        ASSERT_EQ(crossing->color(), first->color()) << "at " << batch * 100;
    }
    kovatest::runSettings().recordSignalLampStatus = false;

    SimuResultWriter writer(config);
    ASSERT_TRUE(writer.writeSignalLampStatusToFile());
    const QString file =
        config.signalLampStatusDirPath + "/simu-network.kova/20240301080509" + gSimuWords.mLampFileName + ".csv";
    const QStringList lines = resultfiles::readLines(file);
    QStringList lightRows;
    int lastLaneRow = 0;
    for (int i = 1; i < lines.size(); ++i) {
        if (lines.at(i).section(',', 1, 1) == QLatin1String("1000000"))
            lightRows << lines.at(i);
        else
            lastLaneRow = i;
    }
    ASSERT_EQ(lightRows.size(), 1199);
    EXPECT_EQ(lines.indexOf(lightRows.first()), lastLaneRow + 1) << "lights after every lane lamp";
    for (const QString& row : lightRows) {
        const QStringList f = row.split(',');
        ASSERT_EQ(f.size(), 12);
        EXPECT_TRUE(QStringList({"G", "Y", "R"}).contains(f.at(2)));
        EXPECT_EQ(f.at(4).toLong(), ph->id());
        EXPECT_EQ(f.at(5), "5");
        EXPECT_GE(f.at(3).toInt(), 0);
        EXPECT_LE(f.at(3).toInt(), 30);
    }
    EXPECT_EQ(crossing->statusCount(), 0) << "written states go back to the pool";
}

} // namespace crosswalk_lights_test
