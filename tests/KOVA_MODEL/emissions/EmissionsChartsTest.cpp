// The emission charts on their own: the chart view's pan, wheel zoom, right-click return and
// read-out; one gas's live chart record; the result chart window's layout, bars, lines, label
// rotation and saved tables.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextStream>
#include <QWheelEvent>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include "EmissionsChartSet.h"
#include "EmissionsChartView.h"
#include "EmissionsResultChartWidget.h"
#include "GEvaluateArea.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestSupport.h"

using namespace QtCharts;

namespace emissions_charts_test {
namespace {

// Fixture for the chart view tests: each test gets a shown 600 by 400 view over one CO2 chart
// whose axes start at X 0 to 100 and Y 0 to 10. The tests name a place in axis values, at() turns
// it into a pixel, and wheel() and mouse() send the event there. The effect is then read back from
// the axes of mSet, which the view shares through its chart.
class EmissionsChartViewTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mSet = EmissionsChartSet(QStringLiteral("CO2"));
        mSet.addAreaSeries(1, QStringLiteral("a"));
        mSet.attachAreaSeries(1);
        mSet.axisX->setRange(0, 100);
        mSet.axisY->setRange(0, 10);
        mView.setChart(mSet.chart);
        mView.resize(600, 400);
        mView.show();
    }
    // The result is rounded to whole pixels, so a place can be off by a fraction of an axis unit;
    // the tests therefore compare zoomed ranges with a tolerance.
    QPoint at(double x, double y) const { return mSet.chart->mapToPosition(QPointF(x, y)).toPoint(); }
    void wheel(QPoint where, int delta)
    {
        // The event says that no modifier is held, even where a test wants Ctrl. The view has to
        // learn of Ctrl from the key events sent before the wheel.
        QWheelEvent event(where, mView.mapToGlobal(where), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // A scroll area takes its wheel and mouse events from its viewport, so they are sent there
        // and not to the view. Delivery is immediate, which lets the event live on the stack.
        QCoreApplication::sendEvent(mView.viewport(), &event);
    }
    void mouse(QEvent::Type type, QPoint where, Qt::MouseButton button)
    {
        // Qt reports the buttons still held after the event: none for a release, the pressed one
        // for a press.
        QMouseEvent event(type, where, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(mView.viewport(), &event);
    }
    EmissionsChartSet mSet;
    EmissionsChartView mView;
};

TEST_F(EmissionsChartViewTest, WheelZoomsOneAxisAroundTheMouseAndARightClickGoesBack)
{
    mouse(QEvent::MouseButtonRelease, at(50, 5), Qt::RightButton);
    EXPECT_EQ(mSet.axisX->max(), 100) << "nothing stored yet: a right click changes nothing";
    // One wheel step forward divides the span by 1.5: 100 becomes about 66.7, and with the mouse
    // at X = 50 the axis runs from about 16.7 to 83.3. Width and middle are both checked, since
    // either could be right alone.
    wheel(at(50, 5), 120);
    EXPECT_NEAR(mSet.axisX->max() - mSet.axisX->min(), 100 / 1.5, 1);
    EXPECT_NEAR((mSet.axisX->max() + mSet.axisX->min()) / 2, 50, 1);
    EXPECT_EQ(mSet.axisY->max(), 10) << "without Ctrl only the X axis";
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QCoreApplication::sendEvent(&mView, &ctrl);
    // With Ctrl down the wheel acts on Y, and a step back multiplies the span: 10 * 1.5 = 15.
    wheel(at(50, 5), -120);
    EXPECT_NEAR(mSet.axisY->max() - mSet.axisY->min(), 15, 0.3) << "a step back widens 1.5 times";
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::sendEvent(&mView, &release);
    // A pan, then a right click: both axes as before the first zoom.
    mouse(QEvent::MouseButtonPress, QPoint(300, 200), Qt::LeftButton);
    // In a drag the move event names no button as its cause and lists the left one as held. The
    // mouse goes 50 pixels left and 20 down, so the single right click that follows has an X zoom,
    // a Y zoom and a pan to undo.
    QMouseEvent move(QEvent::MouseMove, QPoint(250, 220), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(mView.viewport(), &move);
    mouse(QEvent::MouseButtonRelease, QPoint(250, 220), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, QPoint(250, 220), Qt::RightButton);
    EXPECT_DOUBLE_EQ(mSet.axisX->min(), 0);
    EXPECT_DOUBLE_EQ(mSet.axisX->max(), 100);
    EXPECT_DOUBLE_EQ(mSet.axisY->max(), 10);
}

TEST_F(EmissionsChartViewTest, ReadOutFollowsTheMouseUntilHidden)
{
    mView.resetCoordinateLabel();
    EXPECT_EQ(mView.coordinateText(), QStringLiteral("X = 0.00, Y = 0.00"));
    QMouseEvent move(QEvent::MouseMove, at(25, 2.5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(mView.viewport(), &move);
    // Only the first digit is compared, because the pixel nearest to X = 25 may read slightly less
    // or more than 25.
    EXPECT_TRUE(mView.coordinateText().startsWith(QStringLiteral("X = 2"))) << mView.coordinateText().toStdString();
    EXPECT_EQ(mSet.axisX->max(), 100) << "a move without a button does not pan";
    mView.hideCoordinateLabel();
    EXPECT_TRUE(mView.coordinateText().isEmpty());
    mView.resetCoordinateLabel();
    EXPECT_EQ(mView.coordinateText(), QStringLiteral("X = 0.00, Y = 0.00"));
}

// The saved picture is the chart without the mouse read-out: it equals the view grabbed with
// the read-out removed, differs from the view with it, and the read-out is back afterwards.
TEST_F(EmissionsChartViewTest, TheSavedPictureCarriesNoMouseReadOut)
{
    mView.resetCoordinateLabel();
    // Grabbed before picture() is called, so that the later grab can show that taking the picture
    // left the screen as it was.
    const QImage withReadOut = mView.grab().toImage();
    const QImage picture = mView.picture();
    EXPECT_EQ(mView.coordinateText(), QStringLiteral("X = 0.00, Y = 0.00")) << "still shown on the screen";
    EXPECT_EQ(mView.grab().toImage(), withReadOut);
    mView.hideCoordinateLabel();
    const QImage without = mView.grab().toImage();
    ASSERT_NE(without, withReadOut) << "the read-out must be visible in a grab for this test to tell";
    EXPECT_EQ(picture, without);
}

TEST(EmissionsChartSetTest, ResetFitAndReplacedSeries)
{
    EmissionsChartSet set(QStringLiteral("NOx"));
    set.addAreaSeries(3, QStringLiteral("a"));
    // Kept only to compare addresses. After the second call for area 3 the old line is not
    // dereferenced again.
    QLineSeries* first = set.seriesByArea.value(3);
    set.addAreaSeries(3, QStringLiteral("b"));
    ASSERT_EQ(set.seriesByArea.size(), 1);
    EXPECT_NE(set.seriesByArea.value(3), first);
    set.attachAreaSeries(9); // no line: nothing
    EXPECT_TRUE(set.chart->series().isEmpty());
    set.attachAreaSeries(3);
    EXPECT_EQ(set.chart->series().size(), 1);
    struct Case
    {
        double largestY, axisMax, expected;
    };
    // Fitting raises the maximum but does not lower it: a largest value of 0.5 under a maximum of
    // 2 leaves 2, while a largest value of 3 lifts it to 3.
    for (const Case& c : {Case{0.5, 2, 2}, Case{3, 2, 3}}) {
        set.seriesByArea.value(3)->replace(QVector<QPointF>{{0, 0}, {1, c.largestY}});
        set.axisY->setMax(c.axisMax);
        set.fitAxisY();
        EXPECT_DOUBLE_EQ(set.axisY->max(), c.expected);
    }
    set.resetChart();
    EXPECT_TRUE(set.seriesByArea.isEmpty());
    EXPECT_DOUBLE_EQ(set.axisX->max(), 1);
    // As fitting does not shrink the axis, a start this close to zero lets even small rates set
    // the scale.
    EXPECT_DOUBLE_EQ(set.axisY->max(), 1e-6);
    set.deleteChart();
    EXPECT_EQ(set.chart, nullptr);
}

// Fixture for the result window: three named areas, run data with easily predicted totals, and
// scripted dialogs that record the message shown after saving.
class EmissionsResultChartTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        KovaDialogService::setInstance(&mDialogs);
        // The ids are out of order on purpose, and a QHash keeps no order either, so bars in the
        // order 2, 5, 7 show that the window sorts by id.
        for (int id : {7, 2, 5}) {
            auto* area = new GEvaluateArea(id);
            area->setName(QStringLiteral("区%1").arg(id));
            mAreas.insert(id, area);
        }
    }
    void TearDown() override
    {
        // The service is detached from mDialogs before that member is destroyed. The areas belong
        // to the fixture and are deleted here.
        KovaDialogService::setInstance(nullptr);
        qDeleteAll(mAreas);
    }
    // A run whose area k emits k grams of every gas per step, two steps.
    static EmissionsLineSeriesData run(const QString& runName)
    {
        EmissionsLineSeriesData data;
        data.runName = runName;
        data.netName = QStringLiteral("town");
        for (const char* gas : {"CO", "CO2", "THC", "NOx", "PM2.5"})
            for (int id : {2, 5, 7}) {
                // newSeries holds the amount of each step and cumSeries the running total: area 5
                // gets 5, 5 in the first and 5, 10 in the second.
                data.newSeries[QLatin1String(gas)][id] = {{0, 0}, {0.2, double(id)}, {0.4, double(id)}};
                data.cumSeries[QLatin1String(gas)][id] = {{0, 0}, {0.2, double(id)}, {0.4, 2.0 * id}};
            }
        return data;
    }
    KovaScriptedDialogs mDialogs;
    QHash<int, GEvaluateArea*> mAreas;
};

TEST_F(EmissionsResultChartTest, BarsByAreaIdRotatedLabelsAndTheSavedTables)
{
    EmissionsResultChartWidget window;
    window.setGases({QStringLiteral("CO"), QStringLiteral("CO2"), QStringLiteral("NOx")});
    window.setAreas(mAreas);
    window.clearChartData();
    window.addLineSeriesData(run(QStringLiteral("20260101080000")));
    window.addLineSeriesData(run(QStringLiteral("20260101090000")));
    window.drawCharts(false);
    EXPECT_TRUE(window.isVisible());
    // Three gases in two columns.
    int row, column, rowSpan, columnSpan;
    window.chartGrid()->getItemPosition(window.chartGrid()->indexOf(window.chartView(QStringLiteral("NOx"))), &row,
                                        &column, &rowSpan, &columnSpan);
    // NOx is the third gas, index 2: with two columns that is column 2 % 2 = 0 and row 2 / 2 = 1.
    EXPECT_EQ(QPoint(column, row), QPoint(0, 1));
    const EmissionsBarChart bars = window.barCharts().value(QStringLiteral("CO2"));
    EXPECT_EQ(bars.axisX->categories(), (QStringList{"区2", "区5", "区7"}));
    ASSERT_EQ(bars.series->count(), 2) << "one bar set per run";
    // Area 7 is the third category, hence index 2, and its bar is the last cumulated value, 2 * 7
    // = 14.
    EXPECT_EQ(bars.series->barSets().first()->at(2), 14) << "area 7's total";
    EXPECT_EQ(bars.series->barSets().first()->label(), QStringLiteral("town"));
    window.rotateLabel();
    window.rotateLabel();
    EXPECT_EQ(window.barCharts().value(QStringLiteral("CO2")).axisX->labelsAngle(), -36);

    window.saveResult();
    const QString folder = EmissionsResultChartWidget::chartFolder();
    QFile table(folder + QStringLiteral("/排放评价(实时)_累计_区5.csv"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&table);
    // The runs hold five gases, but the table has columns just for the three chosen ones. Each run
    // is a row named by network and run, and area 5 shows its total, 2 * 5 = 10.
    EXPECT_EQ(in.readLine(), QStringLiteral("排放量(g/单位步长),CO,CO2,NOx"));
    EXPECT_EQ(in.readLine(), QStringLiteral("town_20260101080000,10,10,10"));
    EXPECT_EQ(in.readLine(), QStringLiteral("town_20260101090000,10,10,10"));
    EXPECT_FALSE(QImage(folder + QStringLiteral("/排放评价(实时)_累计_CO2.png")).isNull());
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().text, QStringLiteral("图片保存在") + folder);

    // Line charts: one line per (run, area), the time axis to the last point.
    window.setGases(QStringList{QStringLiteral("CO"), QStringLiteral("CO2"), QStringLiteral("THC"),
                                QStringLiteral("NOx"), QStringLiteral("PM2.5")});
    window.drawCharts(true);
    window.chartGrid()->getItemPosition(window.chartGrid()->indexOf(window.chartView(QStringLiteral("NOx"))), &row,
                                        &column, &rowSpan, &columnSpan);
    // NOx is now index 3, and 3 % 3 = 0, 3 / 3 = 1 gives the same cell as before by another
    // layout.
    EXPECT_EQ(QPoint(column, row), QPoint(0, 1)) << "five gases in three columns";
    const EmissionsLineChart line = window.lineCharts().value(QStringLiteral("THC"));
    // Two runs times three areas.
    EXPECT_EQ(line.chart->series().size(), 6);
    EXPECT_DOUBLE_EQ(line.axisX->max(), 0.4);
    // The largest step amount is 7, with a fifth added above it. Cumulated values would reach 14,
    // so this also shows that the lines draw newSeries.
    EXPECT_DOUBLE_EQ(line.axisY->max(), 7 * 1.2);
    EXPECT_TRUE(window.barCharts().isEmpty());
    window.close();
}

} // namespace
} // namespace emissions_charts_test
