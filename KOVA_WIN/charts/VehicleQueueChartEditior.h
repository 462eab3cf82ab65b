// The queue counter chart editor ("编辑排队计数结果"): compares the mean maximum queue length,
// mean queue length, mean queued vehicles or mean stops of the counters of up to five runs, over
// the intervals that had a queue. Owns its chart window. The main window makes it at its first
// opening and keeps it. GUI thread only.
#pragma once
#include "ResultChartEditor.h"

class VehicleQueueChartView;

class KOVA_WIN_EXPORT VehicleQueueChartEditior : public ResultChartEditor
{
    Q_OBJECT
public:
    explicit VehicleQueueChartEditior(QWidget* parent = nullptr);
    ~VehicleQueueChartEditior() override;

    VehicleQueueChartView* view() const { return mpView; }
    ChartDataSet buildDataSet() const override;

    // Measure 0..3: fields 3 (max length, m), 5 (mean length, m), 6 (vehicles), 7 (stops).
    static ChartSeries buildFolderSeries(const QString& folder, const QList<ChartDataItem>& items, int measure);
    // Adds the measure's field of every line of 7 fields or more that holds it and is above 0.
    static void readResultFile(const QString& path, int measure, double& sum, long long& count);

public slots:
    void selectQueueCounter();
    void openChartViewWindow() override;

private:
    VehicleQueueChartView* mpView = nullptr;
};
