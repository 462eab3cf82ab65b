/*
 * Draws a data set as grouped bars in a modal window that can turn the labels, save the picture
 * and close. The constructor builds the lasting widgets once; setDataSetAndDraw then stores a copy
 * of the data, and drawChart replaces the series and axes from that copy. Saving reads the same
 * copy, so picture and values belong together. The label angle is kept outside the axes because
 * these are rebuilt with every drawing.
 */
#include "BarChartView.h"

#include <QFontMetrics>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include "KovaWinGlobals.h"
#include "ResultChartFiles.h"
#include "UiStringTable.h"

QT_CHARTS_USE_NAMESPACE

BarChartView::BarChartView(const QString& title, const QString& formName, QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(title);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    // Makes a plain show() block the other windows, without a nested exec(). It has to be set
    // before the window is shown.
    setAttribute(Qt::WA_ShowModal, true);
    // At a screen scaling of 1.25 the window opens at 640 by 480.
    resize(int(800 / gScreenScaling), int(600 / gScreenScaling));

    auto* form = new QWidget(this);
    form->setObjectName(formName);
    setCentralWidget(form);
    auto* column = new QVBoxLayout(form);
    auto* mainWidget = new QWidget(form);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mpMainLayout = new QVBoxLayout(mainWidget);
    mpMainLayout->setContentsMargins(0, 0, 0, 0);
    mpChart = new QChart;
    // The chart view takes ownership of the chart, so neither needs deleting here.
    mpChartView = new QChartView(mpChart, mainWidget);
    mpChartView->setObjectName(QStringLiteral("viewWidget"));
    mpChartView->setMinimumHeight(250);
    // The stretch of 3 gives the chart the larger share when a derived window adds a panel to this
    // layout with a smaller stretch.
    mpMainLayout->addWidget(mpChartView, 3);
    column->addWidget(mainWidget);

    auto* buttons = new QFrame(form);
    buttons->setMaximumHeight(40);
    auto* row = new QHBoxLayout(buttons);
    row->addStretch();
    auto addButton = [&](const QString& text, const char* name) {
        auto* button = new QPushButton(text, buttons);
        button->setObjectName(QLatin1String(name));
        row->addWidget(button);
        return button;
    };
    connect(addButton(tr("旋转横轴标签18度"), "btnRotateLabel"), &QPushButton::clicked, this,
            &BarChartView::rotateLabel);
    connect(addButton(tr("保存"), "btnSave"), &QPushButton::clicked, this, &BarChartView::saveChart);
    connect(addButton(tr("关闭"), "btnClose"), &QPushButton::clicked, this, &BarChartView::closeWindow);
    column->addWidget(buttons);
}

BarChartView::~BarChartView() = default;

void BarChartView::setDataSetAndDraw(const ChartDataSet& set)
{
    mDataSet = set;
    drawChart();
}

void BarChartView::drawChart()
{
    // Removing the series also deletes them, but removeAxis only hands the axis back, so it must
    // be deleted here or each redraw would leak it. The loop runs over a copy of the list, which
    // lets it remove axes as it goes.
    mpChart->removeAllSeries();
    for (QAbstractAxis* axis : mpChart->axes()) {
        mpChart->removeAxis(axis);
        delete axis;
    }

    auto* bars = new QBarSeries;
    QStringList categories;
    for (const ChartSeries& series : mDataSet.series) {
        auto* set = new QBarSet(series.name);
        for (const ChartPoint& point : series.points)
            set->append(point.value);
        // Categories come from the first series alone, and the test must precede the append below,
        // after which the count is no longer 0. Bars are matched to categories by position: with
        // categories A and B, the second value of every run stands at B, so the series must list
        // their items in the same order.
        if (bars->count() == 0)
            for (const ChartPoint& point : series.points)
                categories.append(point.label);
        bars->append(set);
    }
    bars->setBarWidth(0.75);

    QFont font(QStringLiteral("Microsoft YaHei UI"), 14);
    font.setFixedPitch(true);
    mpChart->addSeries(bars);
    mpChart->setTheme(QChart::ChartThemeLight);
    mpChart->setTitle(mDataSet.title);
    mpChart->setTitleFont(font);
    mpChart->setAnimationOptions(QChart::SeriesAnimations);
    mpChart->setBackgroundVisible(true);
    mpChart->setBackgroundBrush(QBrush(Qt::white));

    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->setLabelsAngle(mLabelAngle);
    categoryAxis->append(categories);
    // Needs the series on the chart already, and discards axes added earlier. The category axis
    // therefore joins only afterwards, in place of the default horizontal one, while the default
    // value axis is kept.
    mpChart->createDefaultAxes();
    for (QAbstractAxis* axis : mpChart->axes(Qt::Horizontal)) {
        mpChart->removeAxis(axis);
        delete axis;
    }
    mpChart->addAxis(categoryAxis, Qt::AlignBottom);
    // An axis must belong to the chart before a series can be attached to it.
    bars->attachAxis(categoryAxis);

    mpChart->legend()->setVisible(true);
    mpChart->legend()->setAlignment(Qt::AlignBottom);

    const QList<QAbstractAxis*> valueAxes = mpChart->axes(Qt::Vertical);
    if (!valueAxes.isEmpty()) {
        QAbstractAxis* valueAxis = valueAxes.first();
        if (!mDataSet.title.isEmpty()) {
            QFont axisFont = font;
            axisFont.setPointSize(12);
            // A title "T" with the unit "s" reads "T(s)"; without a unit it stays "T".
            valueAxis->setTitleText(mDataSet.unit.isEmpty()
                                        ? mDataSet.title
                                        : mDataSet.title + QLatin1Char('(') + mDataSet.unit + QLatin1Char(')'));
            valueAxis->setTitleFont(axisFont);
            // Along the plot's height the title keeps the largest size up to 12 points at which it
            // shows whole (the chart would cut it with "…"); the axis goes with each redraw.
            const auto fitTitle = [valueAxis](const QRectF& plot) {
                QFont fitted = valueAxis->titleFont();
                // Tries 12 down to 8 points and stays at 8 if none fits. A plot 200 pixels high
                // leaves 196 for the text.
                for (int size = 12; size > 7; --size) {
                    fitted.setPointSize(size);
                    if (QFontMetrics(fitted).horizontalAdvance(valueAxis->titleText()) <= plot.height() - 4)
                        break;
                }
                // A new font can change the plot area and so bring this handler back; setting it
                // only when it differs lets that come to rest.
                if (fitted != valueAxis->titleFont())
                    valueAxis->setTitleFont(fitted);
            };
            // With the axis as context object the connection ends when the axis is deleted, so the
            // captured pointer is not used after a redraw. The direct call below fits the title
            // without waiting for the first change of area.
            connect(mpChart, &QChart::plotAreaChanged, valueAxis, fitTitle);
            fitTitle(mpChart->plotArea());
        }
        double maximum = 0;
        int ticks = 0;
        mDataSet.niceAxisMaximum(maximum, ticks);
        // A largest value of 37 gives an axis up to 40.
        valueAxis->setMax(maximum);
    }
    mpChartView->setRenderHint(QPainter::Antialiasing);
}

void BarChartView::rotateLabel()
{
    const QList<QAbstractAxis*> axes = mpChart->axes(Qt::Horizontal);
    // Counts on from the angle on display: 0, then -18, then -36. The member takes over only when
    // there is no horizontal axis.
    const int current = axes.isEmpty() ? mLabelAngle : axes.first()->labelsAngle();
    mLabelAngle = current - 18;
    for (QAbstractAxis* axis : axes)
        axis->setLabelsAngle(mLabelAngle);
}

void BarChartView::saveChart()
{
    // The picture is taken first, so it shows the chart as it was before the save step begins.
    const QImage picture = mpChartView->grab().toImage();
    // Without a run there is no series to name the file after: the title alone.
    const QString proposal =
        mDataSet.series.isEmpty() ? mDataSet.title : mDataSet.series.first().name + QLatin1Char('_') + mDataSet.title;
    resultchartfiles::saveChartPicture(this, picture, UiStringTable[UiText::SavePicture], proposal, &mDataSet);
}

void BarChartView::closeWindow()
{
    // Closing only hides the window, as it is not set to delete itself, so its owner can show it
    // again.
    close();
}
