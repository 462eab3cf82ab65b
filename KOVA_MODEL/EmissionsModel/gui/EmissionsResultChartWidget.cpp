/*
 * Shows finished emission results in a modal window, one chart per gas, and saves them as pictures
 * and CSV files. Areas and records are handed in first; drawCharts then builds either line charts
 * from each record's newSeries or bar charts from the last points of its cumSeries. It fills only
 * one of the two chart maps, and rotateLabel and saveResult tell from them which kind is on show.
 * The views own the charts, while the maps merely point to them, so views and maps have to be
 * renewed together.
 */
#include "EmissionsResultChartWidget.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

#include "DetectorSupport.h"
#include "EmissionsChartSet.h"
#include "EmissionsChartView.h"
#include "EmissionsSettings.h"
#include "FileHelper.h"
#include "GEvaluateArea.h"
#include "KOVA_MODEL_Words.h"
#include "KovaCsv.h"
#include "KovaDialogService.h"

using namespace QtCharts;

namespace {
// Applied to cumulative series, where the last value is the total of the run. An area without
// points counts as 0.
double lastPointGrams(const QVector<QPointF>& points)
{
    return points.isEmpty() ? 0.0 : points.last().y();
}

QFont resultChartFont(int points)
{
    QFont font(QStringLiteral("Microsoft YaHei UI"), points);
    font.setFixedPitch(true);
    return font;
}
} // namespace

// The source changes only the title and object name here and the file names in saveResult; layout
// and drawing are the same for both.
EmissionsResultChartWidget::EmissionsResultChartWidget(QWidget* parent, Source source)
    : QMainWindow(parent), mSource(source)
{
    const bool trajectories = source == Source::Trajectories;
    const QString title = trajectories ? gModelWords.mEmissions159 : gModelWords.mEmissions143;
    setObjectName(trajectories ? QStringLiteral("TraCalChartWidgetUI") : QStringLiteral("ResultChartWidgetUI"));
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    auto* frame = new QFrame(central);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setMaximumHeight(29);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* heading = new QHBoxLayout(frame);
    heading->setObjectName(QStringLiteral("horizontalLayout_6"));
    heading->setSpacing(6);
    heading->setContentsMargins(11, 5, 11, 2);
    heading->addStretch();
    auto* label = new QLabel(title, frame);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(QFont(QStringLiteral("黑体"), 12));
    heading->addWidget(label);
    heading->addStretch();
    grid->addWidget(frame, 0, 0);

    auto* chartBox = new QGroupBox(tr("图表区"), central);
    chartBox->setObjectName(QStringLiteral("groupBoxChart"));
    mpGrid = new QGridLayout(chartBox);
    mpGrid->setObjectName(QStringLiteral("gridLayout_2"));
    mpGrid->setSpacing(6);
    mpGrid->setContentsMargins(11, 11, 11, 11);
    grid->addWidget(chartBox, 1, 0);

    auto* buttons = new QFrame(central);
    buttons->setObjectName(QStringLiteral("frame_2"));
    buttons->setMaximumHeight(40);
    buttons->setFrameShape(QFrame::StyledPanel);
    buttons->setFrameShadow(QFrame::Raised);
    auto* row = new QHBoxLayout(buttons);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    row->setContentsMargins(11, 2, 11, 5);
    row->addStretch();
    auto* rotate = new QPushButton(tr("旋转横轴标签18度"), buttons);
    rotate->setObjectName(QStringLiteral("btnRotateLabel"));
    auto* save = new QPushButton(tr("保存"), buttons);
    save->setObjectName(QStringLiteral("btnSave"));
    auto* close = new QPushButton(tr("关闭"), buttons);
    close->setObjectName(QStringLiteral("btnClose"));
    row->addWidget(rotate);
    row->addWidget(save);
    row->addWidget(close);
    grid->addWidget(buttons, 2, 0);
    setCentralWidget(central);

    setWindowIcon(QIcon(gsEmissionIconPath));
    setWindowTitle(title);
    // While this window is open, the program's other windows take no input.
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(800, 600);
    connect(save, &QPushButton::clicked, this, &EmissionsResultChartWidget::saveResult);
    connect(close, &QPushButton::clicked, this, &EmissionsResultChartWidget::closeWindow);
    connect(rotate, &QPushButton::clicked, this, &EmissionsResultChartWidget::rotateLabel);
}

// The views are deleted before the base class deletes its child widgets. Each one leaves its
// parent as it goes, so none is freed twice.
EmissionsResultChartWidget::~EmissionsResultChartWidget()
{
    deleteViews();
}

QString EmissionsResultChartWidget::chartFolder()
{
    // The base folder's "Chart"; without a workspace the user's data folder's, never the
    // libraries' folder, which a build or an install ships.
    return FileHelper::chartDir();
}

// Hash order is arbitrary, so the ids are sorted to give bars, lines and CSV files a stable order:
// keys 7, 2, 5 become 2, 5, 7. Names are copied and the pointers dropped, so the areas may go away
// later, but a renamed area needs a new call. Null entries are skipped.
void EmissionsResultChartWidget::setAreas(const QHash<int, GEvaluateArea*>& areas)
{
    QList<int> ids = areas.keys();
    std::sort(ids.begin(), ids.end());
    mAreas.clear();
    for (int id : ids)
        if (GEvaluateArea* area = areas.value(id))
            mAreas.append({id, area->name()});
}

// Forgets the chart pointers but deletes no chart: those on show stay with their views until
// deleteViews runs.
void EmissionsResultChartWidget::clearChartData()
{
    mRecords.clear();
    mLineCharts.clear();
    mBarCharts.clear();
}

// The order of the calls becomes the order of the bar sets, the lines and the CSV rows.
void EmissionsResultChartWidget::addLineSeriesData(EmissionsLineSeriesData data)
{
    mRecords.append(data);
}

// Leaves the pointers in mLineCharts and mBarCharts dangling, so whoever goes on using the window
// must clear both maps, as drawCharts does.
void EmissionsResultChartWidget::deleteViews()
{
    // Each view deletes the chart it shows.
    qDeleteAll(mChartViews);
    mChartViews.clear();
}

// All views are created before the first chart is drawn, because drawLineChart and drawBarChart
// look theirs up in mChartViews and use it without a null test.
void EmissionsResultChartWidget::drawCharts(bool line)
{
    deleteViews();
    mLineCharts.clear();
    mBarCharts.clear();
    const int n = mGases.size();
    // Five gases give 3 columns, so index 4 goes to row 1, column 1. With no gas the value is 2
    // and the loop does not run, so nothing is divided by zero.
    const int columns = n <= 4 ? 2 : n <= 6 ? 3 : n;
    for (int i = 0; i < n; ++i) {
        auto* view = new EmissionsChartView(nullptr);
        view->setRenderHint(QPainter::Antialiasing);
        mChartViews.insert(mGases.at(i), view);
        mpGrid->addWidget(view, i / columns, i % columns);
    }
    for (const QString& gas : qAsConst(mGases)) {
        if (line)
            drawLineChart(gas);
        else
            drawBarChart(gas);
    }
    show();
}

// Each record becomes one bar set and each area one category. The chart owns the series and the
// series its sets, so deleting the view later frees them all.
void EmissionsResultChartWidget::drawBarChart(const QString& gas)
{
    EmissionsBarChart bar;
    bar.series = new QBarSeries();
    bar.series->setBarWidth(0.75);
    bar.chart = new QChart();
    bar.chart->setTitle(gas);
    bar.chart->setTheme(QChart::ChartThemeLight);
    bar.chart->setAnimationOptions(QChart::SeriesAnimations);
    bar.chart->setBackgroundVisible(true);
    bar.chart->setBackgroundBrush(Qt::white);
    bar.chart->legend()->setVisible(true);
    bar.chart->legend()->setAlignment(Qt::AlignBottom);
    bar.chart->setTitleFont(resultChartFont(14));
    bar.chart->addSeries(bar.series);
    bar.chart->createDefaultAxes();
    bar.axisX = new QBarCategoryAxis();
    bar.axisX->setLabelsAngle(bar.labelAngle);
    // createDefaultAxes has made a horizontal axis of its own, which would sit beside the category
    // axis added below. removeAxis hands ownership back to the caller, hence the delete.
    for (QAbstractAxis* axis : bar.chart->axes(Qt::Horizontal)) {
        bar.chart->removeAxis(axis);
        delete axis;
    }
    bar.chart->addAxis(bar.axisX, Qt::AlignBottom);
    bar.series->attachAxis(bar.axisX);
    const QList<QAbstractAxis*> vertical = bar.chart->axes(Qt::Vertical);
    bar.axisY = vertical.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(vertical.first());
    // The cast gives null when the default vertical axis is absent or of another type. The code
    // below uses axisY unchecked, so one is made here.
    if (!bar.axisY) {
        bar.axisY = new QValueAxis();
        bar.chart->addAxis(bar.axisY, Qt::AlignLeft);
        bar.series->attachAxis(bar.axisY);
    }
    bar.axisY->setLabelFormat(QStringLiteral("%.2e"));
    bar.axisY->setTitleText(gModelWords.mEmissions138);
    bar.axisY->setTitleFont(resultChartFont(12));
    bar.axisY->setRange(0, 1e-7);

    double top = 0;
    for (const EmissionsLineSeriesData& record : qAsConst(mRecords)) {
        auto* set = new QBarSet(record.netName);
        // Values are appended in the order of mAreas, and the category names further down follow
        // the same order. That shared order is all that ties a bar to its area name.
        for (const AreaName& area : qAsConst(mAreas)) {
            const double total = lastPointGrams(record.cumSeries.value(gas).value(area.id));
            set->append(total);
            top = std::max(top, total);
        }
        bar.series->append(set);
    }
    bar.axisX->clear();
    QStringList names;
    for (const AreaName& area : qAsConst(mAreas))
        names << area.name;
    bar.axisX->append(names);
    // The highest bar reaches the top edge exactly. When all totals are 0 the small default is
    // kept, so the axis does not collapse to a range of zero height.
    bar.axisY->setMax(top > 0 ? top : 1e-7);
    mBarCharts.insert(gas, bar);
    EmissionsChartView* view = mChartViews.value(gas);
    view->setChart(bar.chart);
    view->removeCoordinateLabel();
}

// Draws one line per pair of record and area, so two records and three areas give six lines in
// each gas's chart. The axes are added to the chart first, since a series can be attached only to
// axes its chart already has.
void EmissionsResultChartWidget::drawLineChart(const QString& gas)
{
    EmissionsLineChart line;
    line.axisX = new QValueAxis();
    line.axisX->setTitleText(gModelWords.mEmissions137);
    line.axisY = new QValueAxis();
    line.axisY->setLabelFormat(QStringLiteral("%.2e"));
    line.axisY->setTitleText(gModelWords.mEmissions138);
    line.chart = new QChart();
    QFont font(QStringLiteral("宋体"), 16);
    font.setWeight(75);
    line.chart->setTitleFont(font);
    line.chart->legend()->setAlignment(Qt::AlignBottom);
    line.chart->setTitle(gas);
    line.chart->addAxis(line.axisX, Qt::AlignBottom);
    line.chart->addAxis(line.axisY, Qt::AlignLeft);
    line.axisX->setRange(0, 1);
    line.axisY->setRange(0, 1e-6);

    double right = 0;
    double top = 0;
    for (const EmissionsLineSeriesData& record : qAsConst(mRecords))
        for (const AreaName& area : qAsConst(mAreas)) {
            auto* series = new QLineSeries();
            series->setName(record.netName + QLatin1Char('_') + area.name);
            series->setUseOpenGL(emissionSeriesUseOpenGL());
            // Stored by run name and area id, the keys saveResult uses to find the line again for
            // its CSV rows.
            line.lineSeries[record.runName].insert(area.id, series);
            line.chart->addSeries(series);
            series->attachAxis(line.axisX);
            series->attachAxis(line.axisY);
            // The right end is taken from the last point alone, which relies on points in time
            // order. The height needs a look at all of them, since the values of newSeries may
            // rise and fall.
            const QVector<QPointF> points = record.newSeries.value(gas).value(area.id);
            series->replace(points);
            if (!points.isEmpty())
                right = std::max(right, points.last().x());
            for (const QPointF& p : points)
                top = std::max(top, p.y());
        }
    // A highest value of 0.5 puts the upper end at 0.6. Without any points the right end stays at
    // 1, and without a positive value the upper end stays at 1e-6.
    line.axisX->setMax(right > 0 ? right : 1);
    line.axisY->setMax(top > 0 ? top * 1.2 : 1e-6);
    mLineCharts.insert(gas, line);
    EmissionsChartView* view = mChartViews.value(gas);
    view->setChart(line.chart);
    view->resetCoordinateLabel();
}

// Starts from the angle the axis has now, so clicks add up: 0 becomes -18, then -36. A redraw
// builds new axes and loses the turn.
void EmissionsResultChartWidget::rotateLabel()
{
    for (const QString& gas : qAsConst(mGases)) {
        if (!mBarCharts.isEmpty() && mBarCharts.contains(gas)) {
            EmissionsBarChart& bar = mBarCharts[gas];
            bar.labelAngle = bar.axisX->labelsAngle() - 18;
            bar.axisX->setLabelsAngle(bar.labelAngle);
        }
        if (!mLineCharts.isEmpty() && mLineCharts.contains(gas)) {
            EmissionsLineChart& line = mLineCharts[gas];
            line.labelAngle = line.axisX->labelsAngle() - 18;
            line.axisX->setLabelsAngle(line.labelAngle);
        }
    }
}

// The chart kind decides the split into CSV files. Line charts give one file per record and area
// with a row per point, so two records and three areas make six files. Bar charts give one file
// per area with a row per record, so the same data makes three.
void EmissionsResultChartWidget::saveResult()
{
    const bool trajectories = mSource == Source::Trajectories;
    const QString added = trajectories ? gModelWords.mEmissions162 : gModelWords.mEmissions146;
    const QString total = trajectories ? gModelWords.mEmissions163 : gModelWords.mEmissions147;
    const QString folder = chartFolder();
    QDir().mkpath(folder);
    for (auto it = mChartViews.constBegin(); it != mChartViews.constEnd(); ++it) {
        const QImage picture = it.value()->picture();
        if (!mLineCharts.isEmpty() && mLineCharts.contains(it.key()))
            picture.save(folder + added + mLineCharts.value(it.key()).chart->title() + QStringLiteral(".png"));
        else if (!mBarCharts.isEmpty() && mBarCharts.contains(it.key()))
            picture.save(folder + total + mBarCharts.value(it.key()).chart->title() + QStringLiteral(".png"));
    }
    // One column per gas follows the first column. The rows below walk mGases in the same order,
    // which keeps values under their headings.
    QString heading = gModelWords.mEmissions148;
    for (const QString& gas : qAsConst(mGases))
        heading += QLatin1Char(',') + gas;
    if (!mLineCharts.isEmpty()) {
        for (const EmissionsLineSeriesData& record : qAsConst(mRecords))
            for (const AreaName& area : qAsConst(mAreas)) {
                QString text;
                QTextStream out(&text);
                out << heading << '\n';
                // The rows follow the points of the last gas's line; every gas's line has as many.
                const auto lineOf = [&](const QString& gas) -> QLineSeries* {
                    return mLineCharts.value(gas).lineSeries.value(record.runName).value(area.id);
                };
                // The lookup gives null when a gas, run or area has no line, and the file then
                // holds the heading alone.
                QLineSeries* last = mGases.isEmpty() ? nullptr : lineOf(mGases.last());
                const int rows = last ? last->count() : 0;
                for (int i = 0; i < rows; ++i) {
                    // The x value is scaled by 1000, so a point at 2.5 is written from 2500.
                    out << emissionGramsText(last->at(i).x() * 1000);
                    for (const QString& gas : qAsConst(mGases)) {
                        QLineSeries* series = lineOf(gas);
                        // A line that is missing or shorter than the last gas's writes 0, so the
                        // row keeps its number of columns.
                        out << ',' << emissionGramsText(series && i < series->count() ? series->at(i).y() : 0.0);
                    }
                    out << '\n';
                }
                out.flush();
                KovaCsv::writeFile(folder + added +
                                       DetectorSupport::fileNamePart(record.netName + QLatin1Char('_') + area.name) +
                                       QStringLiteral(".csv"),
                                   text);
            }
    } else {
        for (const AreaName& area : qAsConst(mAreas)) {
            QString text;
            QTextStream out(&text);
            out << heading << '\n';
            for (const EmissionsLineSeriesData& record : qAsConst(mRecords)) {
                // The row label is built from free names, so it goes through KovaCsv::field; a
                // comma in a name could otherwise shift the columns.
                out << KovaCsv::field(record.netName + QLatin1Char('_') + record.runName);
                for (const QString& gas : qAsConst(mGases))
                    out << ',' << emissionGramsText(lastPointGrams(record.cumSeries.value(gas).value(area.id)));
                out << '\n';
            }
            out.flush();
            KovaCsv::writeFile(folder + total + DetectorSupport::fileNamePart(area.name) + QStringLiteral(".csv"),
                               text);
        }
    }
    KovaDialogService::instance()->information(this, gModelWords.mEmissions149, gModelWords.mEmissions150 + folder);
}

// Frees no view, chart or record itself; that is left to the next drawCharts, clearChartData or
// the destructor.
void EmissionsResultChartWidget::closeWindow()
{
    close();
}
