/*
 * Builds the line-chart form and keeps it in step with the shared emissionsState().lineChart. Both
 * showing and closing the window reload the controls from that state, so an edit survives only if
 * accept() has stored it first. After storing, accept() also tells the live chart window to update
 * its layout.
 */
#include "EmissionsLineChartConfigEditior.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>

#include "EmissionsRealTimeChartWidget.h"
#include "EmissionsSettings.h"
#include "EmissionsState.h"
#include "KOVA_MODEL_Words.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "SimuInterface.h"

EmissionsLineChartConfigEditior::EmissionsLineChartConfigEditior(QWidget* parent)
    : EmissionsConfigWindow(QStringLiteral("LineChartConfigEditiorUI"), gModelWords.mEmissions110,
                            gsEmissionIconPath, parent)
{
    resize(389, 326);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    mpOpen = new QCheckBox(tr("开启折线图"), this);
    mpOpen->setObjectName(QStringLiteral("isOpen"));
    grid->addWidget(mpOpen, 0, 1);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 0, 2);
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    auto* label = new QLabel(tr("绘图更新频率(次/仿真ms):"), this);
    label->setObjectName(QStringLiteral("label"));
    mpInterval = new QSpinBox(this);
    mpInterval->setObjectName(QStringLiteral("sBoxCF"));
    mpInterval->setRange(1000, 999999999);
    mpInterval->setValue(1000);
    mpInterval->setEnabled(false);
    row->addWidget(label);
    row->addWidget(mpInterval);
    grid->addLayout(row, 0, 3);
    mpGasBox = new QGroupBox(tr("尾气排放物统计列表"), this);
    mpGasBox->setObjectName(QStringLiteral("groupBox"));
    mpGasBox->setEnabled(false);
    auto* gasGrid = new QGridLayout(mpGasBox);
    for (int g = 0; g < glEmissionGases.size(); ++g) {
        auto* box = new QCheckBox(glEmissionGases.at(g), mpGasBox);
        box->setObjectName(QString(glEmissionGases.at(g)).replace(QLatin1Char('.'), QLatin1Char('_')));
        box->setChecked(true);
        gasGrid->addWidget(box, g, 0);
        mGasBoxes.append(box);
    }
    grid->addWidget(mpGasBox, 1, 1, 1, 3);
    grid->addWidget(makeButtons(), 4, 1, 1, 3);
    // Covers clicks by the user; loadControls() sets the same two states itself, because toggled
    // is not emitted when the check box keeps its value.
    connect(mpOpen, &QCheckBox::toggled, this, [this](bool on) {
        mpGasBox->setEnabled(on);
        mpInterval->setEnabled(on);
    });
}

void EmissionsLineChartConfigEditior::loadControls()
{
    mpOpen->setChecked(emissionsState().lineChart.isOpen);
    mpGasBox->setEnabled(emissionsState().lineChart.isOpen);
    mpInterval->setEnabled(emissionsState().lineChart.isOpen);
    mpInterval->setValue(emissionsState().lineChart.cf);
    // Box g stands for glEmissionGases.at(g). Gases missing from the stored list are unchecked, so
    // no earlier edit is left behind.
    for (int g = 0; g < mGasBoxes.size(); ++g)
        mGasBoxes.at(g)->setChecked(emissionsState().lineChart.gasSelect.contains(glEmissionGases.at(g)));
}

void EmissionsLineChartConfigEditior::showEvent(QShowEvent* event)
{
    EmissionsConfigWindow::showEvent(event);
    loadControls();
    // At least two simulation steps, in milliseconds.
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    // Without a simulation interface the accuracy counts as 0, which skips the division below and
    // keeps the minimum already set.
    const int accuracy = simu ? simu->simuAccuracy() : 0;
    // The accuracy is taken as steps per second: 10 gives (1000 / 10) * 2 = 200 ms, and 1 gives
    // 2000 ms. The division is an integer one, so 3 gives 333 * 2 = 666. If the new minimum lies
    // above the value shown, the spin box raises that value to it.
    if (accuracy > 0)
        mpInterval->setMinimum((1000 / accuracy) * 2);
}

void EmissionsLineChartConfigEditior::closeEvent(QCloseEvent* event)
{
    loadControls(); // edits that were not confirmed are dropped
    EmissionsConfigWindow::closeEvent(event);
}

// Everything is stored before close(), because closeEvent() reloads the controls from the shared
// state and would otherwise discard the edits. The gas list is rebuilt from empty in the order of
// glEmissionGases; with no box checked it stays empty.
void EmissionsLineChartConfigEditior::accept()
{
    emissionsState().lineChart.isOpen = mpOpen->isChecked();
    emissionsState().lineChart.cf = mpInterval->value();
    emissionsState().lineChart.gasSelect.clear();
    for (int g = 0; g < mGasBoxes.size(); ++g)
        if (mGasBoxes.at(g)->isChecked())
            emissionsState().lineChart.gasSelect << glEmissionGases.at(g);
    // Also when turned off: the live chart window then says why it stays empty.
    if (mpLiveChart)
        mpLiveChart->updateChartLayerout();
    close();
}

// The chart is not owned. It is held in a QPointer, which turns null when the chart is destroyed,
// so accept() may run after the chart has gone.
void EmissionsLineChartConfigEditior::setLiveChart(EmissionsRealTimeChartWidget* chart)
{
    mpLiveChart = chart;
}

EmissionsRealTimeChartWidget* EmissionsLineChartConfigEditior::liveChart() const
{
    return mpLiveChart;
}
