// The queue counter chart window ("排队计数图表"): the bar chart of its editor's data set.
// Made once by VehicleQueueChartEditior, without a parent. GUI thread only.
#pragma once
#include "BarChartView.h"

class KOVA_WIN_EXPORT VehicleQueueChartView : public BarChartView
{
    Q_OBJECT
public:
    explicit VehicleQueueChartView(QWidget* parent = nullptr);
    // Copies the data set, draws it and shows the window.
    void showDataSet(const ChartDataSet& set);
};
