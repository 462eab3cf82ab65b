// The data collector chart editor ("编辑数据采集器结果"): compares the average driving speed
// (from the collectors' sample files) or the link flow (from their aggregated files) of up to
// five runs. Owns its chart window. The main window makes it at its first opening and keeps it.
// GUI thread only.
#pragma once
#include "ResultChartEditor.h"

class VehicleDrivinfoChartView;

class KOVA_WIN_EXPORT VehicleDrivinfoChartEditior : public ResultChartEditor
{
    Q_OBJECT
public:
    explicit VehicleDrivinfoChartEditior(QWidget* parent = nullptr);
    ~VehicleDrivinfoChartEditior() override;

    VehicleDrivinfoChartView* view() const { return mpView; }
    ChartDataSet buildDataSet() const override;

    enum Measure { AverageSpeed = 0, LinkFlow = 1 };
    // One run: a point per data item, the pooled samples' mean speed (km/h) or the vehicle total.
    static ChartSeries buildFolderSeries(const QString& folder, const QList<ChartDataItem>& items, int measure);
    // Adds one file's lines: field 7 (speed) of sample lines with 8 fields or more, or field 5
    // (vehicles) of aggregated lines with 6 fields or more to the count.
    static void readResultFile(const QString& path, int measure, double& sum, long long& count);

public slots:
    void openChartViewWindow() override;

private:
    VehicleDrivinfoChartView* mpView = nullptr;
};
