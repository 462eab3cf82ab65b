// The line-chart settings window "排放实时折线图参数": live line charts on or off, their redraw
// interval (simulated ms, at least two steps) and the gases charted. OK changes the settings only;
// the file is written with the base settings or the network. Made once by the emissions model's
// GUI part; GUI thread only.
#pragma once
#include <QList>

#include <QPointer>

#include "EmissionsConfigWindow.h"

class EmissionsRealTimeChartWidget;
class QCheckBox;
class QGroupBox;
class QSpinBox;

class KOVA_MODEL_EXPORT EmissionsLineChartConfigEditior : public EmissionsConfigWindow
{
    Q_OBJECT
public:
    explicit EmissionsLineChartConfigEditior(QWidget* parent = nullptr);

    // The live chart window that OK updates (the GUI part's; none when unset or gone).
    void setLiveChart(EmissionsRealTimeChartWidget* chart);
    EmissionsRealTimeChartWidget* liveChart() const;

    QSpinBox* intervalBox() const { return mpInterval; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void accept() override;

private:
    void loadControls();

    QCheckBox* mpOpen = nullptr;
    QSpinBox* mpInterval = nullptr;
    QGroupBox* mpGasBox = nullptr;
    QList<QCheckBox*> mGasBoxes; // in the order of the five gases
    QPointer<EmissionsRealTimeChartWidget> mpLiveChart;
};
