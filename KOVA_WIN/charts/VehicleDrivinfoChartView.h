// The data collector chart window ("数据采集器图表"): the bar chart of its editor's data set and,
// for the average driving speed, the reference panel of the service levels of urban expressway
// sections. Made once by VehicleDrivinfoChartEditior, without a parent. GUI thread only.
#pragma once
#include "BarChartView.h"

class QFrame;

class KOVA_WIN_EXPORT VehicleDrivinfoChartView : public BarChartView
{
    Q_OBJECT
public:
    explicit VehicleDrivinfoChartView(QWidget* parent = nullptr);
    // Copies the data set, draws it, shows the service-level panel for "平均行车速度" only, and
    // shows the window.
    void showDataSet(const ChartDataSet& set);

private:
    QFrame* mpEvaluateFrame = nullptr;
};
