/*
 * Turns result folders of simulation runs into the rows of a heat map. A content table holds a
 * label and collector names per row; it is filled by name through the base class or by position
 * from the open scene, and its rows can be moved up and down. When the chart is opened, the sample
 * files of the chosen folders are pooled per table item and interval into mean values, and the
 * data set goes to the view together with the labels. The position import depends on folderChosen
 * having recognised a run of the open network.
 */
#include "HeatMapSTCChartEditor.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "Configuration.h"
#include "GVehicleDrivInfoCollector.h"
#include "GraphicsScene.h"
#include "HeatMapSTCChartView.h"
#include "IConnector.h"
#include "ILink.h"
#include "KOVA_SIMU_Words.h"
#include "KovaDbGlobals.h"
#include "Net.h"
#include "ResultChartFiles.h"
#include "SelDetectorForChartModel.h"

using namespace resultchartfiles;

HeatMapSTCChartEditor::HeatMapSTCChartEditor(QWidget* parent) : ResultChartEditor(parent)
{
    Form form;
    form.windowTitle = tr("编辑时空拥堵热力图结果");
    form.formName = QStringLiteral("FormHeatMapSTCChartEditor");
    form.heading = tr("时空拥堵热力图结果");
    form.detectorGroup = tr("数据采集点列表");
    form.detectorViewName = QStringLiteral("tvDrivinfoCounter");
    form.folderWord = bareWord(gSimuWords.mCollectorAggrFilePrefix);
    form.keyWord = form.folderWord;
    form.noDataMessage = tr("所选文件夹没有检测器数据");
    form.measures = QStringList{tr("平均行车速度")};
    buildForm(form);

    // The heat map's rows are made by name or by position: the two imports say which.
    if (auto* byName = findChild<QPushButton*>(QStringLiteral("btnImport")))
        byName->setText(tr("按名称导入"));
    // Stays disabled until folderChosen finds a folder of the open network. The position import
    // takes its places from the open scene, so collector names of another network's run would be
    // matched to the wrong spots.
    mpPositionImport = new QPushButton(tr("按位置导入"), this);
    mpPositionImport->setObjectName(QStringLiteral("btnPositionImport"));
    mpPositionImport->setEnabled(false);
    mpDetectorButtons->insertWidget(1, mpPositionImport);
    connect(mpPositionImport, &QPushButton::clicked, this, &HeatMapSTCChartEditor::positionImportContent);
    auto* up = new QPushButton(this);
    up->setObjectName(QStringLiteral("btnUp"));
    up->setIcon(QIcon(QStringLiteral(":/Resources/images/images/roadWorkZone/up-one.svg")));
    auto* down = new QPushButton(this);
    down->setObjectName(QStringLiteral("btnDown"));
    down->setIcon(QIcon(QStringLiteral(":/Resources/images/images/roadWorkZone/down-one.svg")));
    mpContentButtons->addStretch();
    mpContentButtons->addWidget(up);
    mpContentButtons->addWidget(down);
    mpContentButtons->addStretch();
    connect(up, &QPushButton::clicked, this, &HeatMapSTCChartEditor::upSelected);
    connect(down, &QPushButton::clicked, this, &HeatMapSTCChartEditor::downSelected);
    mpView = new HeatMapSTCChartView;
}

HeatMapSTCChartEditor::~HeatMapSTCChartEditor()
{
    // The view has no parent, so Qt's deletion of child widgets does not reach it.
    delete mpView;
}

// Only the first opening places the window near the main window's right edge: with a main window
// 1600 wide and an editor 600 wide, x becomes 990. Later openings do not move it here.
void HeatMapSTCChartEditor::openWindow()
{
    QWidget* mainWindow = parentWidget();
    ++mOpenCount;
    if (mOpenCount == 1 && mainWindow)
        move(int(mainWindow->width() - width() - 10), int(mainWindow->y() + 10));
    // Disabled before the base class opens the window, so that a folder reported to folderChosen
    // from then on can enable it again.
    mpPositionImport->setEnabled(false);
    ResultChartEditor::openWindow();
}

// Compares the second last part of the path with the open database's file name, both without
// ".kova": D:/runs/city.kova/run1 and D:/nets/city.kova both give "city". Names are compared, not
// full paths. Nothing is disabled here, so one matching folder is enough until openWindow resets
// the button.
void HeatMapSTCChartEditor::folderChosen(const QString& folder)
{
    // A run's folder lies in a folder named after its network file: a run of the open network
    // can be grouped by the positions of its collectors.
    const QStringList parts = folder.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return;
    QString network = gDB.databaseName().section(QLatin1Char('/'), -1);
    network.remove(QStringLiteral(".kova"));
    QString runNetwork = parts.at(parts.size() - 2);
    runNetwork.remove(QStringLiteral(".kova"));
    // An empty name must not count as a match: a folder such as /run1 has an empty parent part
    // too.
    if (!network.isEmpty() && runNetwork == network)
        mpPositionImport->setEnabled(true);
}

void HeatMapSTCChartEditor::importContent()
{
    // Emptied first, so that the import cannot merge into old rows; rows arranged by hand are
    // lost.
    mpContent->setRowCount(0);
    ResultChartEditor::importContent();
}

// Groups the listed collectors greedily in scene order: a collector joins the first group with a
// member on the same road closer than 5 m, else it starts a group. Groups can chain: collectors at
// 0, 4 and 8 m, met in that order, form one group. Met as 0, 8, 4 they form two, because the one
// at 4 m joins the first group and groups are never merged. The table is cleared before the early
// return, so without a scene or listed names it ends up empty.
void HeatMapSTCChartEditor::positionImportContent()
{
    mpContent->setRowCount(0);
    QStringList names;
    for (const DetectorForChartRow& row : mpModel->rows())
        names.append(row.name);
    if (!gpScene || names.isEmpty())
        return;
    // Metres per scene unit; a scale of 0.5 makes the reach 10 units. Without a configuration or a
    // positive scale, 1.0 avoids a division by zero.
    const double scale = gNet.config() && gNet.config()->scale > 0 ? gNet.config()->scale : 1.0;
    const double reach = 5 / scale; // 5 m in scene units
    QList<QList<GVehicleDrivInfoCollector*>> groups;
    // Link and connector ids are compared separately, so equal ids of a link and a connector do
    // not match. A collector whose road pointer is null matches nothing and gets a group of its
    // own.
    auto sameRoad = [](GVehicleDrivInfoCollector* a, GVehicleDrivInfoCollector* b) {
        if (a->onLink() != b->onLink())
            return false;
        if (a->onLink())
            return a->link() && b->link() && a->link()->id() == b->link()->id();
        return a->connector() && b->connector() && a->connector()->id() == b->connector()->id();
    };
    for (GVehicleDrivInfoCollector* item : gpScene->mlGVehicleDrivInfoCollector) {
        if (!names.contains(item->collName()))
            continue;
        const QPointF centre = item->polygon().boundingRect().center();
        bool placed = false;
        for (QList<GVehicleDrivInfoCollector*>& group : groups) {
            for (GVehicleDrivInfoCollector* member : group) {
                const QPointF other = member->polygon().boundingRect().center();
                if (sameRoad(item, member) && QLineF(centre, other).length() < reach) {
                    // Appending can reallocate the list being iterated, so the inner loop has to
                    // be left straight after it.
                    group.append(item);
                    placed = true;
                    break;
                }
            }
            if (placed)
                break;
        }
        if (!placed)
            groups.append({item});
    }
    QList<QPair<QString, QString>> items;
    for (int g = 0; g < groups.size(); ++g) {
        GVehicleDrivInfoCollector* first = groups.at(g).first();
        QString road;
        if (first->onLink() && first->link())
            road = first->link()->name();
        else if (first->connector())
            road = first->connector()->name();
        QStringList members;
        for (GVehicleDrivInfoCollector* member : groups.at(g))
            members.append(member->collName());
        // The number runs over all groups, not per road, so two groups on one road get different
        // labels: the third group, on road Main, becomes "Main-3".
        items.append({road + QLatin1Char('-') + QString::number(g + 1), members.join(QLatin1Char(','))});
    }
    // Through the content table's merge: an existing label gets the new series text.
    mpContent->setRowCount(0);
    for (const auto& item : items) {
        int found = -1;
        for (int row = 0; row < mpContent->rowCount(); ++row)
            if (mpContent->item(row, 0) && mpContent->item(row, 0)->text() == item.first)
                found = row;
        if (found < 0) {
            found = mpContent->rowCount();
            mpContent->insertRow(found);
            mpContent->setItem(found, 0, new QTableWidgetItem(item.first));
        }
        mpContent->setItem(found, 1, new QTableWidgetItem(item.second));
    }
}

void HeatMapSTCChartEditor::moveSelected(int step)
{
    QList<int> rows;
    for (const QModelIndex& index : mpContent->selectionModel()->selectedIndexes())
        if (!rows.contains(index.row()))
            rows.append(index.row());
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    // If one selected row is already at the edge, the whole selection stays put, which keeps the
    // spacing between its rows.
    if ((step < 0 && rows.first() == 0) || (step > 0 && rows.last() == mpContent->rowCount() - 1))
        return;
    // Moving down starts from the bottom row. With rows 2 and 3 selected, moving 2 first would
    // swap it with 3, and the next step would then move the same row on to 4 and leave the other
    // one behind.
    if (step > 0)
        std::reverse(rows.begin(), rows.end());
    // Which cells were selected, to select them again at their new rows.
    QList<QPair<int, int>> selected;
    for (const QModelIndex& index : mpContent->selectionModel()->selectedIndexes())
        selected.append({index.row(), index.column()});
    for (int row : rows) {
        // takeItem hands the items over to this code; left in the table, they would be deleted by
        // removeRow.
        QTableWidgetItem* label = mpContent->takeItem(row, 0);
        QTableWidgetItem* names = mpContent->takeItem(row, 1);
        mpContent->removeRow(row);
        mpContent->insertRow(row + step);
        mpContent->setItem(row + step, 0, label);
        mpContent->setItem(row + step, 1, names);
    }
    mpContent->clearSelection();
    for (const auto& cell : selected)
        mpContent->selectionModel()->select(mpContent->model()->index(cell.first + step, cell.second),
                                            QItemSelectionModel::Select);
}

void HeatMapSTCChartEditor::upSelected()
{
    moveSelected(-1);
}

void HeatMapSTCChartEditor::downSelected()
{
    moveSelected(1);
}

// The maps are added to, not cleared, so a caller can pool several files in them. Both get the
// same keys, which the later division relies on. Pooling weighs each sample equally: speeds 40 and
// 60 from one collector and 20 from another give 120 / 3 = 40, not the 35 that averaging the two
// collectors' means would give.
void HeatMapSTCChartEditor::readSampleFile(const QString& path, QMap<long long, double>& sums,
                                           QMap<long long, long long>& counts)
{
    readResultLines(path, nullptr, [&](const QByteArray& bytes) {
        const CsvLine line(bytes);
        if (line.count() < 8)
            return;
        const long long interval = line.toLongLong(0);
        sums[interval] += line.toDouble(7);
        counts[interval] += 1;
    });
}

namespace {
// The interval length (s) from the first data line of an aggregated file: end - start + 1;
// 0 when the file gives none.
int intervalLengthOf(const QString& path)
{
    int length = 0;
    bool first = true;
    // Only the first line handed over counts, even if it has too few fields; the flag makes the
    // callback pass over the rest. A line running from 1 to 300 gives 300.
    resultchartfiles::readResultLines(path, nullptr, [&](const QByteArray& bytes) {
        if (!first)
            return;
        first = false;
        const resultchartfiles::CsvLine line(bytes);
        if (line.count() >= 3)
            length = int(line.toLongLong(2) - line.toLongLong(1) + 1);
    });
    return length;
}
} // namespace

// Works in two passes, because the interval length and the full set of times are known only after
// all items have been read. An item without samples still gets a point, with an empty map, so
// points and items keep the same indexes.
ChartSeries HeatMapSTCChartEditor::buildFolderSeries(const QString& folder, const QList<ChartDataItem>& items)
{
    ChartSeries series;
    series.name = seriesNameOf(folder);
    const QStringList files = csvFiles(folder);
    const DetectorFileIndex samples(files, bareWord(gSimuWords.mCollectorSampleFilePrefix));
    const DetectorFileIndex aggregates(files, bareWord(gSimuWords.mCollectorAggrFilePrefix));
    // The interval length: from the first aggregated file met of a listed collector, else 1. It
    // is one setting of the run, so it serves every row, also the rows walked before that file
    // was met (a collector whose aggregated file is missing): with 1 for those, one run's rows
    // would stand on two time axes and the map would show their speeds at the wrong times.
    int length = 0;
    bool lengthLooked = false;
    QList<QMap<long long, double>> sumsOfRows;
    QList<QMap<long long, long long>> countsOfRows;
    for (const ChartDataItem& item : items) {
        QMap<long long, double> sums;
        QMap<long long, long long> counts;
        for (const QString& name : item.names) {
            for (const QString& file : samples.filesOf(name))
                readSampleFile(folder + QLatin1Char('/') + file, sums, counts);
            if (!lengthLooked && !aggregates.filesOf(name).isEmpty()) {
                // Set even if the file then yields no length, so at most one aggregated file is
                // read per run.
                lengthLooked = true;
                length = intervalLengthOf(folder + QLatin1Char('/') + aggregates.filesOf(name).first());
            }
        }
        sumsOfRows.append(sums);
        countsOfRows.append(counts);
    }
    // With length 1 the time axis shows the interval numbers themselves.
    if (length <= 0)
        length = 1;

    // Every row over the run's interval times; a row that lacks some takes, at each missing
    // time, its value at the nearest earlier time (at the first times, its first value).
    QList<double> runTimes;
    // The time is computed by the same expression here and in the row loop below, so equal times
    // are exactly equal doubles and can be matched by contains. Interval 3 at length 60 is 180 s.
    for (const QMap<long long, double>& sums : sumsOfRows)
        for (auto it = sums.begin(); it != sums.end(); ++it)
            runTimes.append(double(length) * double(it.key()));
    std::sort(runTimes.begin(), runTimes.end());
    runTimes.erase(std::unique(runTimes.begin(), runTimes.end()), runTimes.end());

    for (int row = 0; row < items.size(); ++row) {
        QMap<double, double> timeSeries;
        const QMap<long long, double>& sums = sumsOfRows.at(row);
        const QMap<long long, long long>& counts = countsOfRows.at(row);
        for (auto it = sums.begin(); it != sums.end(); ++it)
            timeSeries.insert(double(length) * double(it.key()), it.value() / double(counts.value(it.key())));
        // An empty row stays empty, since it has no value to carry over; this also makes
        // after.value() valid when after is the beginning. With run times 60, 120 and 180 and only
        // 120 known as 50, both 60 and 180 get 50.
        if (!timeSeries.isEmpty() && timeSeries.size() < runTimes.size()) {
            const QMap<double, double> known = timeSeries;
            for (double time : runTimes) {
                if (known.contains(time))
                    continue;
                auto after = known.upperBound(time);
                timeSeries.insert(time, after == known.begin() ? after.value() : std::prev(after).value());
            }
        }
        ChartPoint point;
        point.label = items.at(row).label;
        point.map = timeSeries;
        series.points.append(point);
    }
    return series;
}

// The items are read once and shared, so the series of all folders have the same points in the
// same order.
ChartDataSet HeatMapSTCChartEditor::buildDataSet() const
{
    const QList<ChartDataItem> items = dataItems();
    QList<ChartSeries> list;
    for (const QString& folder : slotFolders())
        list.append(buildFolderSeries(folder, items));
    ChartDataSet set;
    set.setSeries(list);
    set.title = measureText(0);
    set.unit = QStringLiteral("km/h");
    return set;
}

void HeatMapSTCChartEditor::openChartViewWindow()
{
    if (mpContent->rowCount() == 0)
        return;
    QStringList labels;
    // The labels come from the same items as the points of the data set; the map finds a row's
    // values by its label, so the two must agree.
    for (const ChartDataItem& item : dataItems())
        labels.append(item.label);
    mpView->showDataSet(buildDataSet(), labels);
}
