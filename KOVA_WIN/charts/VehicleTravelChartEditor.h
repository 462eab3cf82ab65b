// The travel-time chart editor ("编辑行程时间及延误结果"): compares the vehicle-weighted mean
// travel time (aggregated files) or the mean delay per vehicle (sample files) of the travel-time
// detectors of up to five runs; the delay chart adds each run's mean delay with its level of
// service. Owns its chart window. The main window makes it at its first opening and keeps it.
// GUI thread only.
#pragma once
#include <QList>

#include "ResultChartEditor.h"
#include "VehicleTravelChartView.h"

class KOVA_WIN_EXPORT VehicleTravelChartEditor : public ResultChartEditor
{
    Q_OBJECT
public:
    explicit VehicleTravelChartEditor(QWidget* parent = nullptr);
    ~VehicleTravelChartEditor() override;

    VehicleTravelChartView* view() const { return mpView; }
    ChartDataSet buildDataSet() const override;
    const QList<DelaySummary>& summaries() const { return mSummaries; }

    enum Measure { MeanTravelTime = 0, MeanDelay = 1 };
    // One run of vehicle (or pedestrian) travel-time detectors; in delay mode a last point
    // "车均延误" ("人均延误") and the run's summary follow the data items.
    static ChartSeries buildFolderSeries(const QString& folder, const QList<ChartDataItem>& items, int measure,
                                         bool pedestrians, QList<DelaySummary>* summaries);
    // Adds one file: in travel-time mode t x n of the intervals with t x n > 0 (n to the count);
    // in delay mode max(0, travel time - distance / desired speed) per sample (the speed in km/h
    // for vehicles, m/s for pedestrians). The columns are found by the words of the header.
    static void readResultFile(const QString& path, int measure, bool pedestrians, double& sum, long long& count);

public slots:
    // Connected to clicks on the detector table; does nothing.
    void doClicked(const QModelIndex& index);
    void openChartViewWindow() override;
    void openWindow() override;

private:
    VehicleTravelChartView* mpView = nullptr;
    mutable QList<DelaySummary> mSummaries;
};
