/*
 * Turns the queue result files of the chosen run folders into one bar series per folder.
 * buildDataSet takes the checked measure and the data items from the base class, buildFolderSeries
 * finds the files of each item's counters, and readResultFile adds their lines to a running sum
 * and count from which the mean is formed. The measure number ties the form's measure texts, the
 * field table and the unit table together, so all three must keep the same order.
 */
#include "VehicleQueueChartEditior.h"

#include <QPushButton>

#include "KOVA_SIMU_Words.h"
#include "ResultChartFiles.h"
#include "VehicleQueueChartView.h"

using namespace resultchartfiles;

namespace {
const int kQueueFields[] = {3, 5, 6, 7};
const char* const kQueueUnits[] = {"m", "m", "veh", "times"};
} // namespace

VehicleQueueChartEditior::VehicleQueueChartEditior(QWidget* parent) : ResultChartEditor(parent)
{
    Form form;
    form.windowTitle = tr("编辑排队计数结果");
    form.formName = QStringLiteral("FormVehicleQueueChart");
    form.heading = tr("排队计数器结果");
    form.detectorGroup = tr("排队计数器列表");
    form.detectorViewName = QStringLiteral("tvQueueCounter");
    form.folderWord = bareWord(gSimuWords.mQueueAggrFilePrefix);
    form.keyWord = form.folderWord;
    form.noDataMessage = tr("所选文件夹没有排队数据");
    form.measures = QStringList{tr("平均最大排队长度"), tr("平均排队长度"), tr("平均排队车辆数"), tr("平均停车次数")};
    form.measureMinimumWidth = 0;
    buildForm(form);
    // "导入数据项" makes the checked counters one data item.
    QPushButton* select = findChild<QPushButton*>(QStringLiteral("btnSelect"));
    // Cuts the connections made so far from this button to this object, so that a click runs only
    // selectQueueCounter. It has to come after buildForm and before the new connect.
    disconnect(select, nullptr, this, nullptr);
    connect(select, &QPushButton::clicked, this, &VehicleQueueChartEditior::selectQueueCounter);
    mpView = new VehicleQueueChartView;
}

VehicleQueueChartEditior::~VehicleQueueChartEditior()
{
    // The view has no parent widget, so nothing else here deletes it.
    delete mpView;
}

void VehicleQueueChartEditior::selectQueueCounter()
{
    selectDetectorCounter();
}

void VehicleQueueChartEditior::readResultFile(const QString& path, int measure, double& sum, long long& count)
{
    const int field = kQueueFields[qBound(0, measure, 3)];
    readResultLines(path, nullptr, [&](const QByteArray& bytes) {
        const CsvLine line(bytes);
        // The mean stops are in field 7 and need eight fields; a line of exactly seven still
        // serves the other measures.
        if (line.count() < 7 || line.count() <= field)
            return;
        const double value = line.toDouble(field);
        // Lines at zero count neither in the sum nor in the number: 0, 4 and 8 give 12 / 2 = 6,
        // not 4.
        if (value > 0) {
            sum += value;
            count += 1;
        }
    });
}

ChartSeries VehicleQueueChartEditior::buildFolderSeries(const QString& folder, const QList<ChartDataItem>& items,
                                                        int measure)
{
    ChartSeries series;
    series.name = seriesNameOf(folder);
    const DetectorFileIndex index(csvFiles(folder), bareWord(gSimuWords.mQueueAggrFilePrefix));
    for (const ChartDataItem& item : items) {
        double sum = 0;
        long long count = 0;
        // Sum and count run on over all files of the item, so each line weighs the same: 2 and 4
        // in one file and 9 in another give 15 / 3 = 5, not the mean of the two file means, 6.
        for (const QString& name : item.names)
            for (const QString& file : index.filesOf(name))
                readResultFile(folder + QLatin1Char('/') + file, measure, sum, count);
        ChartPoint point;
        point.label = item.label;
        // An item without usable lines still gets a point, at 0, so every series has one point per
        // item in the same order.
        point.value = count > 0 ? sum / double(count) : 0;
        series.points.append(point);
    }
    return series;
}

ChartDataSet VehicleQueueChartEditior::buildDataSet() const
{
    // A negative measure number falls back to the first measure, which keeps the index into
    // kQueueUnits from going below 0.
    const int measure = qMax(0, checkedMeasure());
    const QList<ChartDataItem> items = dataItems();
    QList<ChartSeries> list;
    for (const QString& folder : slotFolders())
        list.append(buildFolderSeries(folder, items, measure));
    ChartDataSet set;
    set.setSeries(list);
    set.title = measureText(measure);
    set.unit = QLatin1String(kQueueUnits[measure]);
    return set;
}

void VehicleQueueChartEditior::openChartViewWindow()
{
    mpView->showDataSet(buildDataSet());
}
