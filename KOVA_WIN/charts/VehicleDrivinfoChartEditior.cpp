/*
 * Fills the shared result editor with the texts, file words and measures for collector results and
 * computes the chart values from the result files. A chart request runs from openChartViewWindow
 * through buildDataSet, which makes one series per folder; buildFolderSeries finds the files of
 * each item and readResultFile adds their lines to a running sum and count. The files are read
 * anew at each request.
 */
#include "VehicleDrivinfoChartEditior.h"

#include "KOVA_SIMU_Words.h"
#include "ResultChartFiles.h"
#include "VehicleDrivinfoChartView.h"

using namespace resultchartfiles;

VehicleDrivinfoChartEditior::VehicleDrivinfoChartEditior(QWidget* parent) : ResultChartEditor(parent)
{
    Form form;
    form.windowTitle = tr("编辑数据采集器结果");
    form.formName = QStringLiteral("FormVehicleDrivInfoChartEditior");
    form.heading = tr("数据采集器结果");
    form.detectorGroup = tr("数据采集点列表");
    form.detectorViewName = QStringLiteral("tvDrivinfoCounter");
    // The word of the aggregated files serves for both measures here, though the speed is read
    // from the sample files.
    form.folderWord = bareWord(gSimuWords.mCollectorAggrFilePrefix);
    form.keyWord = form.folderWord;
    form.noDataMessage = tr("所选文件夹没有检测器数据");
    // The order must match the Measure enum, because checkedMeasure returns the index of the
    // button.
    form.measures = QStringList{tr("平均行车速度"), tr("路段流量")};
    buildForm(form);
    // Made without a parent, so the destructor has to delete it.
    mpView = new VehicleDrivinfoChartView;
}

VehicleDrivinfoChartEditior::~VehicleDrivinfoChartEditior()
{
    delete mpView;
}

void VehicleDrivinfoChartEditior::readResultFile(const QString& path, int measure, double& sum, long long& count)
{
    // A file that does not open adds nothing. sum and count are added to, not set, so the caller
    // starts them at 0. For the link flow count holds vehicles, not lines, and sum stays
    // untouched.
    readResultLines(path, nullptr, [&](const QByteArray& bytes) {
        const CsvLine line(bytes);
        if (measure == AverageSpeed) {
            if (line.count() >= 8) {
                sum += line.toDouble(7);
                count += 1;
            }
        } else if (line.count() >= 6) {
            count += line.toLongLong(5);
        }
    });
}

ChartSeries VehicleDrivinfoChartEditior::buildFolderSeries(const QString& folder, const QList<ChartDataItem>& items,
                                                           int measure)
{
    ChartSeries series;
    series.name = seriesNameOf(folder);
    const QString word =
        bareWord(measure == AverageSpeed ? gSimuWords.mCollectorSampleFilePrefix : gSimuWords.mCollectorAggrFilePrefix);
    const DetectorFileIndex index(csvFiles(folder), word);
    for (const ChartDataItem& item : items) {
        double sum = 0;
        long long count = 0;
        // The totals run across the files of an item, so each sample weighs the same: 3 samples
        // summing to 120 and 1 sample of 80 give 200 / 4 = 50, not 60, the mean of the two file
        // means.
        for (const QString& name : item.names)
            for (const QString& file : index.filesOf(name))
                readResultFile(folder + QLatin1Char('/') + file, measure, sum, count);
        ChartPoint point;
        point.label = item.label;
        // Without data the point keeps its default value and no division by 0 occurs; it is still
        // appended, so the series of different runs stay aligned by position.
        if (count > 0)
            point.value = measure == AverageSpeed ? sum / double(count) : double(count);
        series.points.append(point);
    }
    return series;
}

ChartDataSet VehicleDrivinfoChartEditior::buildDataSet() const
{
    // With no button checked the index is -1, which falls back to AverageSpeed.
    const int measure = checkedMeasure() == LinkFlow ? LinkFlow : AverageSpeed;
    // Read once for the whole set, so that the series share their labels and order.
    const QList<ChartDataItem> items = dataItems();
    QList<ChartSeries> list;
    for (const QString& folder : slotFolders())
        list.append(buildFolderSeries(folder, items, measure));
    ChartDataSet set;
    set.setSeries(list);
    set.title = measureText(measure);
    set.unit = measure == AverageSpeed ? QStringLiteral("km/h") : QStringLiteral("veh");
    set.integerValues = measure == LinkFlow;
    return set;
}

void VehicleDrivinfoChartEditior::openChartViewWindow()
{
    mpView->showDataSet(buildDataSet());
}
