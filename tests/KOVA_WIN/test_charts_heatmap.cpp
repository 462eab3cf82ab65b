// The space-time heat map: the editor's data set (interval times from the aggregated file, the
// samples of a data item's collectors pooled per interval, short rows completed), the order of
// its rows, and the view: default colour scale, time range, colour levels edited, and the map
// rendered offscreen with its cells in the colours of their speeds.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

#include "ChartsTestSupport.h"
#include "HeatMapSTCChartEditor.h"
#include "HeatMapSTCChartView.h"
#include "HeatMapSTCWidget.h"
#include "HeatMapSTCWidgetTableModel.h"
#include "KOVA.h"
#include "KOVA_SIMU_Words.h"
#include "KovaScriptedDialogs.h"
#include "KovaTableViewCheck.h"
#include "KovaTestSupport.h"

namespace test_charts_heatmap {
using chartstest::writeResultFile;

// Builds one sample row: the interval number comes first, 300 times that number third and the
// speed eighth. Interval 2 with speed 99 thus starts "2,7,600" and has 99 in the eighth field.
QString heatSample(int interval, double speed)
{
    return QStringLiteral("%1,7,%2,10,小客车,4.5,50,%3,0.1,20,2").arg(interval).arg(interval * 300).arg(speed);
}

// A data set of one run: each item's speeds at the times.
ChartDataSet runOf(const QList<QPair<QString, QMap<double, double>>>& items, const QString& name = "net")
{
    // The speeds go into the point's map, keyed by time; the point's single value stays 0. The
    // points keep the order of the list, which the tests also pass as the order of the rows.
    ChartSeries series;
    series.name = name;
    for (const auto& item : items)
        series.points.append(ChartPoint{item.first, 0, item.second});
    ChartDataSet set;
    set.setSeries({series});
    return set;
}

// Gives the same speed at every listed time, so the colour to expect for a whole row is known from
// one number.
QMap<double, double> constant(double speed, const QList<double>& times)
{
    QMap<double, double> map;
    for (double time : times)
        map.insert(time, speed);
    return map;
}

// True when every channel of the two colours differs by at most the tolerance.
bool near(QColor a, QColor b, int tolerance = 3)
{
    // Compares red, green and blue but not alpha, so transparency has to be checked separately, as
    // the test of the empty map does.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Offers a view of its own for the tests that pass in data directly, and a place for a main window
// for the tests that go through the editor. Those tests create the window themselves; in the
// others the pointer stays null.
class HeatMapTest : public kovatest::Test
{
protected:
    HeatMapTest() { KovaDialogService::setInstance(&mDialogs); }
    // The body runs before the members are destroyed, so the window is gone while the scripted
    // dialogs still exist. Deleting a null pointer does nothing.
    ~HeatMapTest() override { delete mWindow; }
    QMap<double, QString> levels() const { return mView.widget()->mColorLevels; }

    KovaScriptedDialogs mDialogs;
    KOVA* mWindow = nullptr;
    HeatMapSTCChartView mView;
};

// Follows data from result files through the editor to the chart view. The files give collector A
// a gap in its intervals, C a complete set and X nothing, and the item AC combines the first two.
TEST_F(HeatMapTest, TheEditorPoolsSamplesPerIntervalAndCompletesShortRows)
{
    mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
    const QString run = chartstest::runFolder(kovatest::tempRoot(), QStringLiteral("other.kova"), QStringLiteral("1"));
    const QString& samples = gSimuWords.mCollectorSampleFilePrefix;
    const QString& aggr = gSimuWords.mCollectorAggrFilePrefix;
    writeResultFile(run, aggr, QStringLiteral("A"), 1, gSimuWords.mCollectorAggrHeader, {"1,1,300,15,1,2"});
    writeResultFile(run, samples, QStringLiteral("A"), 1, gSimuWords.mCollectorSampleHeader,
                    {heatSample(1, 10), heatSample(1, 20), heatSample(3, 30)});
    // A1 begins with the name A and has a sample in the very interval that A lacks. If files were
    // matched by the beginning of the name, A would show 99 at 600 s.
    writeResultFile(run, samples, QStringLiteral("A1"), 2, gSimuWords.mCollectorSampleHeader, {heatSample(2, 99)});
    writeResultFile(run, aggr, QStringLiteral("C"), 3, gSimuWords.mCollectorAggrHeader, {"1,1,300,15,1,2"});
    writeResultFile(run, samples, QStringLiteral("C"), 3, gSimuWords.mCollectorSampleHeader,
                    {heatSample(1, 40), heatSample(2, 50), heatSample(3, 60)});

    // The slot is called by its name at run time; invokeMethod returns false when the window has
    // no such slot, and the test stops there.
    ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "heatMapSTCChart"));
    HeatMapSTCChartEditor* editor = mWindow->heatMapSTCChartEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("编辑时空拥堵热力图结果")) << "not its chart window's";
    QPushButton* positionImport = editor->findChild<QPushButton*>(QStringLiteral("btnPositionImport"));
    // The path is queued first because the click below opens the folder dialog at once.
    mDialogs.pushPath(run);
    editor->findChild<QToolButton*>(QStringLiteral("btnSimuResult1"))->click();
    EXPECT_FALSE(positionImport->isEnabled()) << "a run of another network";

    QTableWidget* content = editor->contentTable();
    // The first text is the label of a heat map row, the second its collectors. X has no result
    // files, to see what a row without data becomes.
    const QList<QPair<QString, QString>> rows{{"A", "A"}, {"AC", "A,C"}, {"C", "C"}, {"none", "X"}};
    for (const auto& row : rows) {
        const int r = content->rowCount();
        content->insertRow(r);
        // The table takes ownership of its items, so nothing here deletes them.
        content->setItem(r, 0, new QTableWidgetItem(row.first));
        content->setItem(r, 1, new QTableWidgetItem(row.second));
    }
    const ChartDataSet set = editor->buildDataSet();
    ASSERT_EQ(set.series.size(), 1);
    const QList<ChartPoint>& points = set.series.first().points;
    ASSERT_EQ(points.size(), 4);
    // A lacks the interval ending at 600 s: it takes its value at 300 s.
    EXPECT_EQ(points.at(0).map, (QMap<double, double>{{300, 15}, {600, 15}, {900, 30}}));
    // All samples of an interval are pooled before the mean is taken: (10 + 20 + 40) / 3 at 300 s,
    // where a mean of the two collectors' means would be 27.5. At 600 s just C has a sample, 50,
    // and at 900 s it is (30 + 60) / 2 = 45.
    EXPECT_EQ(points.at(1).map, (QMap<double, double>{{300, 70 / 3.0}, {600, 50}, {900, 45}}));
    // C shows 40 at 300 s, the speed of its sample, although its aggregated row carries 15 as A's
    // does; the speeds therefore come from the samples.
    EXPECT_EQ(points.at(2).map, (QMap<double, double>{{300, 40}, {600, 50}, {900, 60}}));
    // A row without samples stays empty; completing a gap works from the row's own values and has
    // nothing to start from here.
    EXPECT_TRUE(points.at(3).map.isEmpty());

    editor->findChild<QPushButton*>(QStringLiteral("btnSure"))->click();
    HeatMapSTCChartView* view = editor->view();
    ASSERT_TRUE(view->isVisible());
    // The labels are held from the bottom of the map to its top, so the table's order A, AC, C,
    // none appears reversed.
    EXPECT_EQ(view->widget()->mlItemLabels, (QStringList{"none", "C", "AC", "A"})) << "the first item on top";
    EXPECT_EQ(view->widget()->mlTimes, (QList<int>{300, 600, 900}));

    // Up and down move the rows holding a selected cell, by one row, and keep them selected.
    content->clearSelection();
    // Row 1 is selected by its first cell and row 2 by its second, so a row has to count as
    // selected through either column.
    content->selectionModel()->select(content->model()->index(1, 0), QItemSelectionModel::Select);
    content->selectionModel()->select(content->model()->index(2, 1), QItemSelectionModel::Select);
    editor->findChild<QPushButton*>(QStringLiteral("btnUp"))->click();
    EXPECT_EQ(content->item(0, 0)->text(), QStringLiteral("AC"));
    EXPECT_EQ(content->item(1, 0)->text(), QStringLiteral("C"));
    EXPECT_EQ(content->item(2, 0)->text(), QStringLiteral("A"));
    editor->findChild<QPushButton*>(QStringLiteral("btnUp"))->click();
    EXPECT_EQ(content->item(0, 0)->text(), QStringLiteral("AC")) << "the top row cannot move up";
    content->clearSelection();
    content->selectionModel()->select(content->model()->index(0, 0), QItemSelectionModel::Select);
    // Both cells of one row are selected. The row must still move by one: taking a step per
    // selected cell would carry AC to row 2.
    content->selectionModel()->select(content->model()->index(0, 1), QItemSelectionModel::Select);
    editor->findChild<QPushButton*>(QStringLiteral("btnDown"))->click();
    EXPECT_EQ(content->item(1, 0)->text(), QStringLiteral("AC"));
    EXPECT_EQ(content->item(1, 1)->text(), QStringLiteral("A,C"));
    // The selection has to travel with the row, so that a further click moves the same item again.
    EXPECT_EQ(content->selectionModel()->selectedIndexes().size(), 2);
    EXPECT_EQ(content->selectionModel()->selectedIndexes().first().row(), 1);

    // A chart without data items opens nothing new.
    view->close();
    // The view was closed first, so finding it hidden after the click shows that the empty table
    // did not open it again.
    content->setRowCount(0);
    editor->findChild<QPushButton*>(QStringLiteral("btnSure"))->click();
    EXPECT_FALSE(view->isVisible());
}

// A run whose first data item's collector lost its aggregated file: that row still stands on the
// run's interval times, taken from the next collector's aggregated file, not on interval numbers.
TEST_F(HeatMapTest, EveryRowOfARunTakesTheRunsIntervalLength)
{
    mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
    const QString run = chartstest::runFolder(kovatest::tempRoot(), QStringLiteral("lost.kova"), QStringLiteral("1"));
    const QString& samples = gSimuWords.mCollectorSampleFilePrefix;
    // B gets samples and no aggregated file. Its rows hold interval numbers 1 and 2, and the
    // length of 300 s has to come from C's file below.
    writeResultFile(run, samples, QStringLiteral("B"), 1, gSimuWords.mCollectorSampleHeader,
                    {heatSample(1, 10), heatSample(2, 20)});
    writeResultFile(run, gSimuWords.mCollectorAggrFilePrefix, QStringLiteral("C"), 2, gSimuWords.mCollectorAggrHeader,
                    {"1,1,300,15,1,2"});
    writeResultFile(run, samples, QStringLiteral("C"), 2, gSimuWords.mCollectorSampleHeader,
                    {heatSample(1, 40), heatSample(2, 50)});
    ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "heatMapSTCChart"));
    HeatMapSTCChartEditor* editor = mWindow->heatMapSTCChartEditor();
    mDialogs.pushPath(run);
    editor->findChild<QToolButton*>(QStringLiteral("btnSimuResult1"))->click();
    QTableWidget* content = editor->contentTable();
    // B goes in first, so it is processed before C. The interval length must therefore be looked
    // up for the run as a whole rather than picked up when C's turn comes.
    for (const QString& name : {QStringLiteral("B"), QStringLiteral("C")}) {
        const int r = content->rowCount();
        content->insertRow(r);
        content->setItem(r, 0, new QTableWidgetItem(name));
        content->setItem(r, 1, new QTableWidgetItem(name));
    }
    const ChartDataSet set = editor->buildDataSet();
    ASSERT_EQ(set.series.size(), 1);
    const QList<ChartPoint>& points = set.series.first().points;
    ASSERT_EQ(points.size(), 2);
    // Interval 1 stands at 300 and interval 2 at 600, the same times as C has; with different keys
    // the two rows would not share one time axis.
    EXPECT_EQ(points.at(0).map, (QMap<double, double>{{300, 10}, {600, 20}})) << "the row walked first";
    EXPECT_EQ(points.at(1).map, (QMap<double, double>{{300, 40}, {600, 50}}));
}

// The import by name makes the table anew: rows made by hand before it do not stay among the
// collectors' rows, whose order is that of the heat map.
TEST_F(HeatMapTest, ImportByNameReplacesTheDataItems)
{
    mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
    const QString run = chartstest::runFolder(kovatest::tempRoot(), QStringLiteral("other.kova"), QStringLiteral("1"));
    // Two collectors with both kinds of result file, so that the import by name has exactly A and
    // C to offer.
    for (const auto& collector : {qMakePair(QStringLiteral("A"), 1), qMakePair(QStringLiteral("C"), 3)}) {
        writeResultFile(run, gSimuWords.mCollectorAggrFilePrefix, collector.first, collector.second,
                        gSimuWords.mCollectorAggrHeader, {"1,1,300,15,1,2"});
        writeResultFile(run, gSimuWords.mCollectorSampleFilePrefix, collector.first, collector.second,
                        gSimuWords.mCollectorSampleHeader, {heatSample(1, 10)});
    }
    ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "heatMapSTCChart"));
    HeatMapSTCChartEditor* editor = mWindow->heatMapSTCChartEditor();
    auto* byName = editor->findChild<QPushButton*>(QStringLiteral("btnImport"));
    auto* byPosition = editor->findChild<QPushButton*>(QStringLiteral("btnPositionImport"));
    // Both buttons are used through their pointers below, so a missing one has to end the test
    // here.
    ASSERT_TRUE(byName && byPosition);
    EXPECT_EQ(byName->text(), QStringLiteral("按名称导入"));
    EXPECT_EQ(byPosition->text(), QStringLiteral("按位置导入"));
    mDialogs.pushPath(run);
    editor->findChild<QToolButton*>(QStringLiteral("btnSimuResult1"))->click();

    QTableWidget* content = editor->contentTable();
    // The row made by hand is put at the top with a collector the run does not have, so it would
    // be seen at once in the labels if the import kept it.
    content->insertRow(0);
    content->setItem(0, 0, new QTableWidgetItem(QStringLiteral("hand")));
    content->setItem(0, 1, new QTableWidgetItem(QStringLiteral("X")));
    byName->click();
    QStringList labels;
    for (int row = 0; row < content->rowCount(); ++row)
        labels << content->item(row, 0)->text();
    EXPECT_EQ(labels, (QStringList{"A", "C"}));
    byName->click();
    EXPECT_EQ(content->rowCount(), 2) << "a second import makes the same rows, not twice as many";
}

TEST_F(HeatMapTest, TheDefaultScaleSpansTheExtremesAndColoursInterpolate)
{
    const QList<double> times{300, 600, 900};
    mView.showDataSet(runOf({{"A", constant(80, times)}, {"B", constant(20, times)}}), {"A", "B"});
    // Five levels divide the span evenly: (80 - 20) / 4 = 15, hence 20, 35, 50, 65 and 80, from
    // red for the slowest to green for the fastest.
    const QMap<double, QString> expected{
        {20, "#ac0726"}, {35, "#f67f4b"}, {50, "#fef7b2"}, {65, "#98d268"}, {80, "#05723b"}};
    EXPECT_EQ(levels(), expected);
    EXPECT_EQ(mView.colorModel()->rowCount(), 5);
    EXPECT_EQ(kovatest::tablesNotShowingTheirRows(&mView), QString()); // the table shows the five levels
    // Column 0 of the colour table holds the colour and column 1 the speed, in ascending order, so
    // row 2 is the middle level.
    EXPECT_EQ(mView.colorModel()->item(2, 0)->text(), QStringLiteral("#fef7b2"));
    EXPECT_EQ(mView.colorModel()->item(2, 1)->text(), QStringLiteral("50"));
    EXPECT_EQ(mView.findChild<QLabel*>(QStringLiteral("labelMaxSpeed"))->text(), QStringLiteral("80.00"));
    EXPECT_EQ(mView.findChild<QLabel*>(QStringLiteral("labelMinSpeed"))->text(), QStringLiteral("20.00"));

    // 42.5 lies half way between the levels 35 and 50, so each channel is the mean of the two
    // colours: red (246 + 254) / 2 = 250, green 187, blue about 126. The tolerance of 1 leaves
    // room for rounding.
    const QColor half = mView.widget()->colorAt(42.5);
    const QColor a("#f67f4b"), b("#fef7b2");
    EXPECT_TRUE(near(half, QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2), 1))
        << half.name().toStdString();
    // Speeds beyond the scale take the colour of the nearer end and are not extrapolated.
    EXPECT_EQ(mView.widget()->colorAt(5), QColor("#ac0726"));
    EXPECT_EQ(mView.widget()->colorAt(500), QColor("#05723b"));

    // Equal extremes: one level.
    mView.showDataSet(runOf({{"A", constant(50, times)}}), {"A"});
    EXPECT_EQ(levels(), (QMap<double, QString>{{50, "#05723b"}}));
    // With a span of 50 - 50 = 0 a position cannot be found by division, so the single level is
    // placed in the middle.
    EXPECT_EQ(mView.widget()->levelPositions(), QList<double>{0.5});

    // A data set without any value: an empty plot, not the previous map.
    mView.showDataSet(runOf({{"A", {}}}), {"A"});
    EXPECT_TRUE(levels().isEmpty());
    EXPECT_TRUE(mView.widget()->mlVisibleTimes.isEmpty());
    // The time choices have to go as well, or the previous data set's times could still be picked.
    // Without levels colorAt gives a fully transparent colour.
    EXPECT_EQ(mView.findChild<QComboBox*>(QStringLiteral("boxStartTime"))->count(), 0);
    EXPECT_EQ(mView.widget()->colorAt(10).alpha(), 0);
}

TEST_F(HeatMapTest, TheTimeRangeAndTheColourLevelsCanBeEdited)
{
    // Twelve times from 300 to 3600 in steps of 300; B has values at just two of them.
    QList<double> times;
    for (int t = 300; t <= 3600; t += 300)
        times.append(t);
    QMap<double, double> partial{{300, 30}, {900, 60}};
    // The last item read gives the time axis; B reads 0 where it has no value.
    mView.showDataSet(runOf({{"B", partial}, {"A", constant(80, times)}}), {"B", "A"});
    // The label shows the smallest speed actually present, 30, while the colour scale starts at 0
    // because of B's gaps.
    EXPECT_EQ(mView.findChild<QLabel*>(QStringLiteral("labelMinSpeed"))->text(), QStringLiteral("30.00"));
    EXPECT_EQ(levels().firstKey(), 0) << "a missing value counts as 0 in the scale";

    // The start is chosen later than the end on purpose. The view takes the smaller as the start,
    // so 1800 and 900 show the four times from 900 to 1800.
    mView.findChild<QComboBox*>(QStringLiteral("boxStartTime"))->setCurrentText(QStringLiteral("1800"));
    mView.findChild<QComboBox*>(QStringLiteral("boxEndTime"))->setCurrentText(QStringLiteral("900"));
    EXPECT_EQ(mView.widget()->mlVisibleTimes, (QList<int>{900, 1200, 1500, 1800}));
    EXPECT_EQ(mView.widget()->mStartTime, 900);
    EXPECT_EQ(mView.widget()->mEndTime, 1800);

    // Levels 20, 50, 80: add puts 65 before the last row, in the colour half way.
    mView.colorModel()->setColorLevels({{20, "#ff0000"}, {50, "#00ff00"}, {80, "#0000ff"}});
    // Setting the levels in the model is followed by a direct call of the view's handler, which
    // takes them over into the widget; the indexes can be invalid here.
    mView.cellDataChanged(QModelIndex(), QModelIndex());
    mView.findChild<QPushButton*>(QStringLiteral("btnAddColor"))->click();
    ASSERT_EQ(mView.colorModel()->rowCount(), 4);
    EXPECT_EQ(kovatest::tablesNotShowingTheirRows(&mView), QString());
    // 65 is the middle of 50 and 80. The new row goes in at index 2 and moves 80 to index 3, so
    // the speeds stay in ascending order. Half way between pure green and pure blue is about (0,
    // 128, 128).
    EXPECT_EQ(mView.colorModel()->item(2, 1)->text(), QStringLiteral("65"));
    EXPECT_TRUE(near(QColor(mView.colorModel()->item(2, 0)->text()), QColor(0, 128, 128), 2));
    EXPECT_EQ(levels().keys(), (QList<double>{20, 50, 65, 80}));

    // A new value in column 1 moves that colour at once.
    mView.colorModel()->setData(mView.colorModel()->index(1, 1), 55.5, Qt::EditRole);
    EXPECT_EQ(levels().keys(), (QList<double>{20, 55.5, 65, 80}));
    EXPECT_EQ(levels().value(55.5), QStringLiteral("#00ff00"));

    // A double click on a colour asks for a new one through the dialog service; on a speed it
    // asks nothing; a cancelled choice changes nothing.
    mDialogs.pushColor(QColor("#123456"));
    mView.doLinkColorTableDoubleClicked(mView.colorModel()->index(0, 0));
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().kind, KovaDialogRequest::ColorChoice);
    // The dialog opens with the colour the level has now, so the request records the old red while
    // the levels take the new colour.
    EXPECT_EQ(mDialogs.asked().first().color, QColor("#ff0000"));
    EXPECT_EQ(mDialogs.asked().first().title, QStringLiteral("选择道路颜色"));
    EXPECT_EQ(levels().value(20), QStringLiteral("#123456"));
    EXPECT_EQ(mView.colorModel()->item(0, 0)->text(), QStringLiteral("#123456"));
    mView.doLinkColorTableDoubleClicked(mView.colorModel()->index(0, 1));
    EXPECT_EQ(mDialogs.asked().size(), 1);
    // An invalid colour stands for a cancelled choice, and the level keeps what the previous
    // choice gave it.
    mDialogs.pushColor(QColor());
    mView.doLinkColorTableDoubleClicked(mView.colorModel()->index(0, 0));
    EXPECT_EQ(levels().value(20), QStringLiteral("#123456"));

    // Delete: nothing with two rows; the selected level with more.
    QTableView* table = mView.findChild<QTableView*>(QStringLiteral("tvColor"));
    // Row 1 is the level 55.5, so 20, 65 and 80 remain. The second attempt starts from two levels,
    // the fewest the scale keeps.
    table->selectRow(1);
    mView.findChild<QPushButton*>(QStringLiteral("btnDeleteColor"))->click();
    EXPECT_EQ(levels().keys(), (QList<double>{20, 65, 80}));
    mView.colorModel()->setColorLevels({{20, "#ff0000"}, {80, "#0000ff"}});
    mView.cellDataChanged(QModelIndex(), QModelIndex());
    table->selectRow(0);
    mView.findChild<QPushButton*>(QStringLiteral("btnDeleteColor"))->click();
    EXPECT_EQ(levels().size(), 2);
}

TEST_F(HeatMapTest, TheRenderedMapShowsEachItemInTheColourOfItsSpeed)
{
    const QList<double> times{300, 600, 900, 1200};
    mView.showDataSet(runOf({{"A", constant(80, times)}, {"B", constant(50, times)}, {"C", constant(20, times)}}),
                      {"A", "B", "C"});
    HeatMapSTCWidget* widget = mView.widget();
    // A fixed size makes the pixel positions below predictable, and grab() paints into a picture
    // without the widget being shown.
    widget->resize(900, 600);
    const QImage picture = widget->grab().toImage();
    // The sizes come from the picture and not from the widget, since a screen scale above 1 gives
    // the picture more pixels.
    const int W = picture.width(), H = picture.height();
    // The margin is a fifteenth of the width. At 900 by 600 that is 60, which leaves a map of 720
    // by 480 pixels.
    const double m = W / 15.0;
    const int imageWidth = int(W - 3 * m), imageHeight = int(H - 2 * m);
    // Three items span the map with two gaps, so the rows lie 480 / 2 = 240 pixels apart, the
    // first on the top edge and the last on the bottom edge.
    const double rowStep = double(imageHeight) / 2;
    const int x = int(m) + imageWidth / 2;
    const struct
    {
        // At 900 by 600 the four points are y = 61, 299, 538 and 180, all in the middle column x =
        // 420. The first three are set a pixel or two inside the map to keep off its edges.
        int y;
        const char* colour;
    } cells[] = {
        {int(m) + 1, "#05723b"},                                // A, the first item, on top
        {int(m) + int(imageHeight - rowStep) - 1, "#fef7b2"},   // B in the middle
        {int(m) + imageHeight - 2, "#ac0726"},                  // C at the bottom
        {int(m) + int((imageHeight - rowStep) / 2), "#98d268"}, // half way between A and B: 65 km/h
    };
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.y);
        EXPECT_TRUE(near(picture.pixelColor(x, cell.y), QColor(QLatin1String(cell.colour)), 8))
            << picture.pixelColor(x, cell.y).name().toStdString();
    }
    // The colour bar shows the scale from red at the bottom to green on top.
    const int barX = int(W - 1.5 * m) + 2;
    EXPECT_TRUE(near(picture.pixelColor(barX, int(1.2 * m) + 3), QColor("#05723b"), 12));
    EXPECT_TRUE(near(picture.pixelColor(barX, int(H - 1.2 * m) - 3), QColor("#ac0726"), 12));

    // 19 items and 12 times: 9-point axis texts; 18 items: 10 points.
    QList<QPair<QString, QMap<double, double>>> many;
    QStringList labels;
    for (int i = 0; i < 19; ++i) {
        many.append({QString::number(i), constant(i, times)});
        labels.append(QString::number(i));
    }
    mView.showDataSet(runOf(many), labels);
    // The font size is read after painting, so the widget is drawn once for each data set before
    // its value is checked.
    widget->grab();
    EXPECT_DOUBLE_EQ(widget->mFontSize, 9);
    // Items and labels are shortened together so that every label still has its item.
    many.removeLast();
    labels.removeLast();
    mView.showDataSet(runOf(many), labels);
    widget->grab();
    EXPECT_DOUBLE_EQ(widget->mFontSize, 10);
}

TEST(HeatMapBrackets, SamplePositionsAroundAPoint)
{
    const QList<int> positions{10, 20, 30};
    struct Case
    {
        QList<int> positions;
        int p;
        QPair<int, int> bracket;
    };
    // With no positions both ends are 0, and a single position is returned twice. Before the first
    // position the bracket starts at 0; after the last it ends at the limit of 99 passed in. A hit
    // on 20 or 30 is the upper end, as in 10 to 20 for 20, while a hit on the first position, 10,
    // gives 0 to 20.
    const Case cases[] = {
        {{}, 5, {0, 0}},           {{7}, 5, {7, 7}},          {positions, 5, {0, 10}},   {positions, 10, {0, 20}},
        {positions, 15, {10, 20}}, {positions, 20, {10, 20}}, {positions, 30, {20, 30}}, {positions, 35, {30, 99}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeatMapSTCWidget::findBracket(c.positions, 99, c.p), c.bracket) << c.p;
}

} // namespace test_charts_heatmap
