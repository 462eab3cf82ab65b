/*
 * Builds the bar chart of one indicator and keeps the labels of its bars readable. A new chart
 * already has both axes attached to an empty series, so what remains is to add bars and
 * categories. The other functions work on plain label lists: one strips the common beginning, one
 * estimates the room the labels need, one shows the whole label on hovering. Nothing is kept
 * between calls.
 */
#include "IndicatorBarChart.h"

#include <QBrush>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <algorithm>
#include <QFont>
#include <QToolTip>
#include <QtCharts/QBarSet>

#include "JunctionRecords.h"

using namespace QtCharts;

QString junctionIndicatorUnit(int indicator)
{
    switch (indicator) {
    case 1:
        return QStringLiteral("veh/h");
    case 2:
        return QStringLiteral("m");
    case 3:
        return QStringLiteral("s");
    case 4:
        return QStringLiteral("次");
    case 7:
        return QStringLiteral("辆");
    case 8:
        return QStringLiteral("km/h");
    default:
        return QString();
    }
}

IndicatorBarChart makeIndicatorBarChart(int indicator)
{
    // The pointers start out null, so an id without a name returns a bundle whose isNull() is
    // true, before any chart is created.
    IndicatorBarChart bundle;
    if (!gmJunctionIndicatorNames.contains(indicator))
        return bundle;
    QFont titleFont(QStringLiteral("宋体"), 16, QFont::Bold);
    auto* chart = new QChart();
    auto* categories = new QBarCategoryAxis();
    categories->setLabelsAngle(0);
    auto* values = new QValueAxis();
    values->setLabelFormat(QStringLiteral("%.2f"));
    values->setTitleText(junctionIndicatorUnit(indicator));
    values->setRange(0, 10);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setTheme(QChart::ChartThemeLight);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setBackgroundVisible(true);
    chart->setBackgroundBrush(QBrush(Qt::white));
    chart->legend()->setVisible(true);
    chart->createDefaultAxes(); // without series yet: no axes of its own
    chart->setTitleFont(titleFont);
    chart->setTitle(gmJunctionIndicatorNames.value(indicator));
    auto* series = new QBarSeries();
    series->setBarWidth(0.75);
    // The series and both axes must belong to the chart before attachAxis can link them.
    chart->addSeries(series);
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
    chart->legend()->hide();
    bundle.chart = chart;
    bundle.categoryAxis = categories;
    bundle.valueAxis = values;
    bundle.barSeries = series;
    return bundle;
}

// "A_东西" and "A_东南" agree in their first 3 characters; the last "_" within those is at index 1, so
// the result is "东西" and "东南" and shared becomes "A".
QStringList distinguishingLabels(const QStringList& labels, QString* shared)
{
    if (shared)
        shared->clear();
    if (labels.size() < 2)
        return labels;
    // The longest beginning every label has, cut back to its last "_".
    int common = labels.first().size();
    for (const QString& label : labels) {
        int i = 0;
        while (i < common && i < label.size() && label.at(i) == labels.first().at(i))
            ++i;
        common = i;
    }
    // The test for common > 0 matters: with nothing in common the start index would be -1, which
    // lastIndexOf takes as the end of the string.
    const int cut = common > 0 ? labels.first().lastIndexOf(QLatin1Char('_'), common - 1) : -1;
    if (cut <= 0)
        return labels;
    QStringList rest;
    for (const QString& label : labels) {
        // One label that ends at the cut keeps the whole set unshortened; shared is still empty
        // here.
        if (label.size() <= cut + 1)
            return labels;
        rest << label.mid(cut + 1);
    }
    if (shared)
        *shared = labels.first().left(cut);
    return rest;
}

QSize readableBarChartSize(const QStringList& labels)
{
    const QFontMetrics text(QApplication::font());
    int widest = text.horizontalAdvance(QStringLiteral("0000"));
    for (const QString& label : labels)
        widest = std::max(widest, text.horizontalAdvance(label));
    // A bar's slot holds its label with a margin either side; the value axis takes "0000.00"
    // and its title; the chart's frame and margins take the rest.
    const int valueAxis = text.horizontalAdvance(QStringLiteral("0000.00")) + 3 * text.height();
    // With 4 labels, the widest 50 pixels, a text height of 15 and "0000.00" 45 wide: 4 * (50 +
    // 30) + (45 + 45) + 60 = 470.
    const int width = int(labels.size()) * (widest + 2 * text.height()) + valueAxis + 60;
    return QSize(std::max(360, width), std::max(280, 18 * text.height()));
}

void showWholeLabelsAsToolTips(QBarSet* set, QWidget* view, const QStringList& labels)
{
    if (!set || !view)
        return;
    // The view is the connection's context, so the lambda is not called once the view is gone. The
    // labels are captured by value, and value(index) gives an empty text for an index outside the
    // list, which hides the tip.
    QObject::connect(set, &QBarSet::hovered, view, [view, labels](bool on, int index) {
        const QString text = on ? labels.value(index) : QString();
        view->setToolTip(text);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(QCursor::pos(), text, view);
    });
}
