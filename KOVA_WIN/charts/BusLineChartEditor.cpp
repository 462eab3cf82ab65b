/*
 * Compares bus lines across runs by adding up fields of their result files and dividing where the
 * measure is an average. buildDataSet makes one series per chosen folder, readSeries one point per
 * data item, and readBusFile adds one file to the running sum and count its caller holds. The
 * division waits until the files of an item are read, so an average covers its buses or passengers
 * together.
 */
#include "BusLineChartEditor.h"

#include <QGroupBox>
#include <QHash>
#include <QTableView>

#include "BusLineChartView.h"
#include "KOVA_SIMU_Words.h"
#include "ResultChartFiles.h"
#include "UiStringTable.h"

using namespace resultchartfiles;

namespace {
// Per measure: the field summed, and whether the divisor is the line count (else field 3, the
// boarded passengers). Measure 0 sums field 3 into the count.
const int kBusFields[] = {3, 5, 6, 7, 8, 9, 10, 12, 13, 14};
} // namespace

BusLineChartEditor::BusLineChartEditor(QWidget* parent) : ResultChartEditor(parent)
{
    Form form;
    form.windowTitle = UiStringTable[UiText::BusResultEditTitle];
    form.formName = QStringLiteral("FormBusLineChartEditor");
    form.heading = tr("公交运行结果");
    form.detectorGroup = tr("公交线路列表");
    form.detectorViewName = QStringLiteral("tvBusLine");
    form.folderWord = bareWord(gSimuWords.mBusAggrFilePrefix);
    form.keyWord = form.folderWord;
    form.noDataMessage = UiStringTable[UiText::BusResultNoData];
    // A label's position is the measure number, which also indexes kBusFields and decides the
    // divisor and the unit, so a new or moved entry must be matched in each of these places.
    form.measures = QStringList{tr("总载客数"),
                                tr("平均行程时间"),
                                tr("平均停车次数"),
                                tr("平均停车时间"),
                                tr("平均区间停车时间"),
                                tr("平均站点停靠时间"),
                                tr("乘客站点平均候车时间"),
                                tr("乘客平均总停车时间"),
                                tr("乘客平均区间停车时间"),
                                tr("乘客平均站点停靠时间")};
    form.measureMinimumWidth = 0;
    buildForm(form);
    // Has to follow buildForm, which makes the detector view and its parent.
    if (QGroupBox* group = qobject_cast<QGroupBox*>(mpDetectorView->parentWidget()))
        group->setObjectName(QStringLiteral("gboxLineList"));
    mpView = new BusLineChartView;
}

BusLineChartEditor::~BusLineChartEditor()
{
    delete mpView;
}

void BusLineChartEditor::readBusFile(const QString& path, int measure, double& sum, long long& count)
{
    const int field = kBusFields[qBound(0, measure, 9)];
    readResultLines(path, nullptr, [&](const QByteArray& bytes) {
        const CsvLine line(bytes);
        // The highest field read is 14, counted from 0, so a shorter line is passed over whole and
        // adds to neither sum nor count.
        if (line.count() < 15)
            return;
        if (measure == 0) {
            count += line.toLongLong(3);
        } else if (measure <= 5) {
            sum += line.toDouble(field);
            count += 1;
        } else {
            // Passenger averages divide by passengers, not buses. For measure 6, two lines with 10
            // and 30 in field 3 and 100 and 300 in field 10 give 400 / 40 = 10; measures 1 to 5
            // would divide by 2.
            sum += line.toDouble(field);
            count += line.toLongLong(3);
        }
    });
}

ChartSeries BusLineChartEditor::readSeries(const QString& folder, const QList<ChartDataItem>& items, int measure)
{
    ChartSeries series;
    series.name = seriesNameOf(folder);
    const QString word = bareWord(gSimuWords.mBusAggrFilePrefix);
    // A line's file is the word, the line's name and ".csv": only the extension is taken off, so a
    // line named with "." finds its file.
    QHash<QString, QString> fileOfBase;
    for (const QString& file : csvFiles(folder))
        fileOfBase.insert(file.left(file.size() - 4), file);
    for (const ChartDataItem& item : items) {
        double sum = 0;
        long long count = 0;
        // The lines of an item share one sum and count: 100 over 1 bus and 600 over 3 give 700 / 4
        // = 175, not the mean of 100 and 200. A line without a file in this run adds nothing.
        for (const QString& name : item.names) {
            const auto found = fileOfBase.constFind(word + name);
            if (found != fileOfBase.constEnd())
                readBusFile(folder + QLatin1Char('/') + found.value(), measure, sum, count);
        }
        ChartPoint point;
        point.label = item.label;
        // The total is the count itself. An average with nothing counted becomes 0 instead of a
        // division by zero.
        if (measure == 0)
            point.value = double(count);
        else
            point.value = count != 0 ? sum / double(count) : 0;
        series.points.append(point);
    }
    return series;
}

ChartDataSet BusLineChartEditor::buildDataSet() const
{
    const int measure = checkedMeasure();
    const QList<ChartDataItem> items = dataItems();
    QList<ChartSeries> list;
    // With no measure chosen the number is negative; the values are then read as measure 0, but
    // title and unit stay empty.
    for (const QString& folder : slotFolders())
        list.append(readSeries(folder, items, qMax(0, measure)));
    ChartDataSet set;
    set.setSeries(list);
    if (measure >= 0) {
        set.title = measureText(measure);
        // Measures 0 and 2 are numbers of passengers and stops and carry no unit; the others are
        // times.
        set.unit = (measure == 0 || measure == 2) ? QString() : QStringLiteral("s");
        set.integerValues = measure == 0;
    }
    return set;
}

void BusLineChartEditor::openChartViewWindow()
{
    mpView->setData(buildDataSet());
}
