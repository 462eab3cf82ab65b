/*
 * Charts mean travel times or mean delays, one series per run folder. buildFolderSeries picks the
 * file kind by measure and by vehicles or pedestrians, and readResultFile adds each file to a sum
 * and count shared by the files of one data item. In delay mode the whole run's mean is added as
 * an extra bar and as a summary. buildDataSet collects the summaries in mSummaries, and
 * openChartViewWindow hands them to the view with the data set.
 */
#include "VehicleTravelChartEditor.h"

#include <QTableView>
#include <algorithm>

#include "KOVA_MODEL_Words.h"
#include "KOVA_SIMU_Words.h"
#include "ResultChartFiles.h"

using namespace resultchartfiles;

namespace {
// The last header field that contains the word, or -1.
int lastColumnWith(const QStringList& header, const QString& word)
{
    // The test is for containment, so "行程时间" also matches "平均行程时间"; where several fields match,
    // the rightmost wins.
    for (int i = header.size() - 1; i >= 0; --i)
        if (header.at(i).contains(word))
            return i;
    return -1;
}
} // namespace

VehicleTravelChartEditor::VehicleTravelChartEditor(QWidget* parent) : ResultChartEditor(parent)
{
    Form form;
    form.windowTitle = tr("编辑行程时间及延误结果");
    form.formName = QStringLiteral("FormVehicleTravelChart");
    form.heading = tr("行程时间及延误结果");
    form.detectorGroup = tr("行程时间计数器列表");
    form.detectorViewName = QStringLiteral("tvTravelCounter");
    form.folderWord = bareWord(gSimuWords.mTravelAggrFilePrefix);
    form.keyWord = form.folderWord;
    form.noDataMessage = tr("所选文件夹没有行程时间数据");
    form.measures = QStringList{tr("平均行程时间"), tr("平均行车延误")};
    buildForm(form);
    connect(mpDetectorView, &QTableView::clicked, this, &VehicleTravelChartEditor::doClicked);
    mpView = new VehicleTravelChartView;
}

VehicleTravelChartEditor::~VehicleTravelChartEditor()
{
    delete mpView;
}

void VehicleTravelChartEditor::doClicked(const QModelIndex&) {}

void VehicleTravelChartEditor::openWindow()
{
    // Drops the summaries of the last chart, so summaries() stays empty until buildDataSet runs
    // again.
    mSummaries.clear();
    ResultChartEditor::openWindow();
}

void VehicleTravelChartEditor::readResultFile(const QString& path, int measure, bool pedestrians, double& sum,
                                              long long& count)
{
    QString headerText;
    bool columnsKnown = false;
    int meanColumn = -1, countColumn = -1, timeColumn = -1, distanceColumn = -1, speedColumn = -1;
    readResultLines(path, &headerText, [&](const QByteArray& bytes) {
        // The columns are looked up at the first data line, because headerText must have been
        // filled before it is split. They then hold for the rest of the file.
        if (!columnsKnown) {
            columnsKnown = true;
            const QStringList header = headerText.split(QLatin1Char(','));
            meanColumn = lastColumnWith(header, tr("平均行程时间"));
            countColumn = lastColumnWith(header, pedestrians ? tr("行人数") : tr("车辆数"));
            timeColumn = lastColumnWith(header, tr("行程时间"));
            distanceColumn = lastColumnWith(header, tr("行程距离"));
            speedColumn = lastColumnWith(header, tr("期望速度"));
        }
        const CsvLine line(bytes);
        if (measure == MeanTravelTime) {
            if (line.count() < 6 || meanColumn < 0 || countColumn < 0)
                return;
            const double time = line.toDouble(meanColumn);
            const long long vehicles = line.toLongLong(countColumn);
            // Each interval is weighted by its number of travellers: 10 s for 3 and 20 s for 1
            // give 50 / 4 = 12.5 s, not 15 s. Empty intervals add nothing.
            if (time * double(vehicles) > 0) {
                sum += time * double(vehicles);
                count += vehicles;
            }
            return;
        }
        if (line.count() < 9 || timeColumn <= 0 || distanceColumn < 0 || speedColumn < 0)
            return;
        const double time = line.toDouble(timeColumn);
        const double distance = line.toDouble(distanceColumn);
        // Vehicles' desired speeds are written in km/h, pedestrians' in m/s.
        const double speed = pedestrians ? line.toDouble(speedColumn) : line.toDouble(speedColumn) / 3.6;
        // The delay is the time beyond an undisturbed trip at the desired speed. For a vehicle at
        // 36 km/h, or 10 m/s, 500 m should take 50 s, so a travel time of 65 s is a delay of 15 s.
        const double delay = time - distance / speed;
        // The order of the arguments matters: std::max returns its first one when the comparison
        // with NaN is false, so 0 / 0 yields 0.0. Swapped, the NaN would spread into the sum.
        sum += std::max(0.0, delay); // a desired speed of 0 gives no delay (also 0 / 0)
        // Samples without delay count too, which lowers the mean: delays of 15 s and 0 s give 7.5
        // s.
        count += 1;
    });
}

ChartSeries VehicleTravelChartEditor::buildFolderSeries(const QString& folder, const QList<ChartDataItem>& items,
                                                        int measure, bool pedestrians, QList<DelaySummary>* summaries)
{
    ChartSeries series;
    series.name = seriesNameOf(folder);
    QString word;
    // Travel times come from the aggregated files and delays from the single samples, so the
    // measure decides which file name word is indexed.
    if (pedestrians)
        word = measure == MeanTravelTime ? gModelWords.mPedestrian010 : gModelWords.mPedestrian011;
    else
        word = measure == MeanTravelTime ? gSimuWords.mTravelAggrFilePrefix : gSimuWords.mTravelSampleFilePrefix;
    const DetectorFileIndex index(csvFiles(folder), bareWord(word));
    double allSums = 0;
    long long allCounts = 0;
    for (const ChartDataItem& item : items) {
        double sum = 0;
        long long count = 0;
        for (const QString& name : item.names)
            for (const QString& file : index.filesOf(name))
                readResultFile(folder + QLatin1Char('/') + file, measure, pedestrians, sum, count);
        ChartPoint point;
        point.label = item.label;
        point.value = count > 0 ? sum / double(count) : 0;
        series.points.append(point);
        // The run's mean is pooled over samples, not over bars: 40 s over 4 samples and 60 s over
        // 1 give 100 / 5 = 20 s, while the bars show 10 and 60. A detector named in two items
        // counts twice here.
        allSums += sum;
        allCounts += count;
    }
    if (measure == MeanDelay) {
        ChartPoint mean;
        mean.label = pedestrians ? tr("人均延误") : tr("车均延误");
        mean.value = allCounts > 0 ? allSums / double(allCounts) : 0;
        series.points.append(mean);
        // Summaries are appended to whatever the list holds, so the caller clears it first; a null
        // list skips this step.
        if (summaries)
            summaries->append(DelaySummary{series.name, mean.value});
    }
    return series;
}

ChartDataSet VehicleTravelChartEditor::buildDataSet() const
{
    // Any answer other than MeanDelay, including no checked measure, is charted as travel time.
    const int measure = checkedMeasure() == MeanDelay ? MeanDelay : MeanTravelTime;
    const QList<ChartDataItem> items = dataItems();
    // mSummaries is mutable because this const method refills it; a travel-time chart leaves it
    // empty.
    mSummaries.clear();
    QList<ChartSeries> list;
    for (const QString& folder : slotFolders())
        list.append(buildFolderSeries(folder, items, measure, false, &mSummaries));
    ChartDataSet set;
    set.setSeries(list);
    set.title = measureText(measure);
    set.unit = QStringLiteral("s");
    return set;
}

void VehicleTravelChartEditor::openChartViewWindow()
{
    // The data set must be built first, since that call fills the mSummaries passed on in the next
    // line.
    const ChartDataSet set = buildDataSet();
    mpView->showDataSet(set, mSummaries, false);
}
