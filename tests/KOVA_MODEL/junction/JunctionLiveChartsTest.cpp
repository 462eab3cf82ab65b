// The live charts along a run: the line-chart settings confirmed from their menu action, a 120 s
// run over the crossroads with a junction and 30 s intervals while the chart window reads every
// evaluation, one line per turn with a point per evaluation, and the pictures written at the end
// of the run. Also the settings dialogs' refusals.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "FileHelper.h"
#include "GJunction.h"
#include "JunctionAlgorithm.h"
#include "JunctionChartConfig.h"
#include "JunctionChartConfigEditor.h"
#include "JunctionDemandFixture.h"
#include "JunctionRealTimeChartWidget.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"

namespace junctiontest {
namespace {

class JunctionLiveCharts : public JunctionDemandFixture
{
protected:
    void SetUp() override
    {
        JunctionDemandFixture::SetUp();
        mSavedConfig = gJunctionChartConfig;
        gJunctionChartConfig = JunctionChartConfig();
        storeCentreJunction();
        gpJunctionAlgorithm->evaluationInterval = 30000;
        openGui();
    }
    void TearDown() override
    {
        closeGui();
        gJunctionChartConfig = mSavedConfig;
        JunctionDemandFixture::TearDown();
    }
    JunctionChartConfig mSavedConfig;
};

TEST_F(JunctionLiveCharts, LineChartsFollowTheRunAndArePicturedAtItsEnd)
{
    action("JunctionLineConfig")->trigger();
    JunctionChartConfigEditor* line = mGui->lineChartConfig();
    ASSERT_TRUE(line->isVisible());
    line->findChild<QCheckBox*>(QStringLiteral("isLineOpen"))->setChecked(true);
    line->findChild<QCheckBox*>(QStringLiteral("boxStopsPerVeh"))->setChecked(true);
    line->findChild<QCheckBox*>(QStringLiteral("boxPassVolume"))->setChecked(true);
    line->findChild<QRadioButton*>(QStringLiteral("radioTurn"))->setChecked(true);
    line->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(gJunctionChartConfig.lineChartIndicators, (QList<int>{1, 4}));
    EXPECT_EQ(gJunctionChartConfig.chartKind, 1);
    EXPECT_EQ(gJunctionChartConfig.lineChartDimension, 3);

    // Bar charts are refused while line charts are on.
    action("JunctionBarConfig")->trigger();
    JunctionChartConfigEditor* bar = mGui->barChartConfig();
    bar->findChild<QCheckBox*>(QStringLiteral("isBarOpen"))->setChecked(true);
    ASSERT_FALSE(mDialogs.asked().isEmpty());
    EXPECT_EQ(mDialogs.asked().last().text, QStringLiteral("已选择折线图，不可再勾选柱状图"));
    EXPECT_FALSE(gJunctionChartConfig.barChartOn);
    bar->close();
    EXPECT_EQ(gJunctionChartConfig.chartKind, 1) << "line charts stay on";

    JunctionRealTimeChartWidget* charts = mGui->liveCharts();
    action("JunctionChart")->trigger();
    ASSERT_TRUE(charts->isVisible());
    ASSERT_EQ(charts->lineViews().size(), 2);

    mGuiHost.reset(); // the run's host is the shared one; the window stays
    const QString base = FileHelper::appDir() + QStringLiteral("/SimuResult(Junction)/model-network.kova(实时)");
    QDir(base).removeRecursively();
    ASSERT_FALSE(runFor(120).isEmpty());

    IndicatorLineChart* flow = charts->lineChart({1, 3}, true);
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->series.size(), 12) << "one line per turn";
    // The window reads the holders when an evaluation's signal arrives, which may be after a later
    // evaluation has run (and the end of the run adds the last values again): the points are
    // evaluation times, never falling, in steps of 30 s.
    for (QtCharts::QLineSeries* series : qAsConst(flow->series)) {
        ASSERT_GE(series->count(), 2);
        for (int i = 1; i < series->count(); ++i) {
            EXPECT_GE(series->at(i).x(), series->at(i - 1).x());
            EXPECT_DOUBLE_EQ(std::fmod(series->at(i).x(), 30), 0) << series->at(i).x();
        }
        EXPECT_GE(series->at(series->count() - 1).x(), 90);
        if (series->at(0).x() == 0)
            EXPECT_EQ(series->at(0), QPointF(0, 0)) << "a line starts at the origin";
    }
    EXPECT_GE(flow->xAxis->max(), 90) << "the time axis follows the run";

    QStringList pictures;
    QDirIterator files(base, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        pictures << QFileInfo(files.next()).fileName();
    pictures.sort();
    EXPECT_EQ(pictures, (QStringList{QStringLiteral("节点评价_实时_流量.png"),
                                     QStringLiteral("节点评价_实时_车辆平均停车次数.png")}));
}

TEST_F(JunctionLiveCharts, SettingsWithoutIndicatorsAreRefused)
{
    action("JunctionBarConfig")->trigger();
    JunctionChartConfigEditor* bar = mGui->barChartConfig();
    bar->findChild<QCheckBox*>(QStringLiteral("isBarOpen"))->setChecked(true);
    bar->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().text, QStringLiteral("评价指标不可为空，请勾选评价指标"));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(gJunctionChartConfig.barChartOn);
    bar->close();
    EXPECT_EQ(gJunctionChartConfig.chartKind, 0);
}

} // namespace
} // namespace junctiontest
