// The bus line chart editor ("编辑公交运行结果"): compares ten measures of the bus lines of up to
// five runs, read from the kernel's per-line aggregated files (one line per bus). Owns its chart
// window. The main window makes it at its first opening (gpBusLineChartEditor) and keeps it.
// GUI thread only.
#pragma once
#include "ResultChartEditor.h"

class BusLineChartView;

class KOVA_WIN_EXPORT BusLineChartEditor : public ResultChartEditor
{
    Q_OBJECT
public:
    explicit BusLineChartEditor(QWidget* parent = nullptr);
    ~BusLineChartEditor() override;

    BusLineChartView* view() const { return mpView; }
    ChartDataSet buildDataSet() const override;

    // Measure 0..9 as the radio buttons rdbtn1..rdbtn10.
    static ChartSeries readSeries(const QString& folder, const QList<ChartDataItem>& items, int measure);
    // Adds the lines of 15 fields or more of one file to the running sum and count.
    static void readBusFile(const QString& path, int measure, double& sum, long long& count);

public slots:
    void openChartViewWindow() override;

private:
    BusLineChartView* mpView = nullptr;
};
