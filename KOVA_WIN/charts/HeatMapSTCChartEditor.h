// The space-time heat map editor ("时空拥堵热力图"): result folders of runs, data items made of
// data collectors by hand, by name or by their positions on the open network, in the order of
// the heat map's rows, and the heat map of the first run. Owns its view. The main window makes
// it at its first opening and keeps it. GUI thread only.
#pragma once
#include <QMap>

#include "ResultChartEditor.h"

class HeatMapSTCChartView;
class QPushButton;

class KOVA_WIN_EXPORT HeatMapSTCChartEditor : public ResultChartEditor
{
    Q_OBJECT
public:
    explicit HeatMapSTCChartEditor(QWidget* parent = nullptr);
    ~HeatMapSTCChartEditor() override;

    HeatMapSTCChartView* view() const { return mpView; }
    ChartDataSet buildDataSet() const override;

    // One run: a point per data item holding its time series (interval end time, s, to the
    // pooled mean speed, km/h); rows lacking some of the run's interval times are completed.
    static ChartSeries buildFolderSeries(const QString& folder, const QList<ChartDataItem>& items);
    // Adds field 7 of each sample line of 8 fields or more to its interval (field 0).
    static void readSampleFile(const QString& path, QMap<long long, double>& sums, QMap<long long, long long>& counts);

public slots:
    void openWindow() override;
    // "按名称导入": the table is made anew of every listed collector, grouped by name stem.
    void importContent() override;
    void upSelected();
    void downSelected();
    void positionImportContent();
    void openChartViewWindow() override;

protected:
    void folderChosen(const QString& folder) override;

private:
    // Moves the rows holding a selected cell by one (-1 up, +1 down).
    void moveSelected(int step);

    HeatMapSTCChartView* mpView = nullptr;
    QPushButton* mpPositionImport = nullptr;
    int mOpenCount = 0;
};
