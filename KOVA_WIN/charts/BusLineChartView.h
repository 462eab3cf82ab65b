// The bus line chart window ("公交运行图表"): the bar chart of its editor's data set. Made once
// by BusLineChartEditor, without a parent. GUI thread only.
#pragma once
#include "BarChartView.h"

class KOVA_WIN_EXPORT BusLineChartView : public BarChartView
{
    Q_OBJECT
public:
    explicit BusLineChartView(QWidget* parent = nullptr);
    // Copies the data set, draws it and shows the window.
    void setData(const ChartDataSet& set);
};
