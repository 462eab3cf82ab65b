/*
 * Shows the bar chart and, beneath it, a text panel that grades each run's mean delay. showDataSet
 * takes the summaries along with the data set, and serviceLevel turns each mean into a grade for
 * one text line.
 */
#include "VehicleTravelChartView.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

VehicleTravelChartView::VehicleTravelChartView(QWidget* parent)
    : BarChartView(tr("行程时间及延误图表"), QStringLiteral("FormVehicleTravelChartView"), parent)
{
    mpEvaluateFrame = new QFrame(this);
    mpEvaluateFrame->setObjectName(QStringLiteral("evaluateFrame"));
    mpEvaluateFrame->setMinimumHeight(50);
    auto* column = new QVBoxLayout(mpEvaluateFrame);
    mpLblDelay = new QLabel(tr("延误"), mpEvaluateFrame);
    mpLblDelay->setObjectName(QStringLiteral("lblDelay"));
    mpLblDelay->setWordWrap(true);
    column->addWidget(mpLblDelay);
    // The layout's first item gets stretch 5 against 1 for the panel.
    mainLayout()->setStretch(0, 5);
    mainLayout()->addWidget(mpEvaluateFrame, 1);
}

QString VehicleTravelChartView::serviceLevel(double delay, bool perPerson)
{
    const double first = perPerson ? 10 : 30;
    const double second = perPerson ? 20 : 50;
    const double third = perPerson ? 30 : 60;
    // The limits are inclusive: 30 s is "一级" for vehicles but "三级" for persons.
    if (delay <= first)
        return tr("一级");
    if (delay <= second)
        return tr("二级");
    if (delay <= third)
        return tr("三级");
    return tr("四级");
}

void VehicleTravelChartView::showDataSet(const ChartDataSet& set, const QList<DelaySummary>& summaries, bool perPerson)
{
    mSummaries = summaries;
    setDataSetAndDraw(set);
    if (set.title == tr("平均行程时间")) {
        mpEvaluateFrame->hide();
    } else {
        QStringList lines;
        // The grade uses the unrounded mean, so a vehicle delay of 30.004 s is printed as 30.00
        // and graded "二级".
        for (const DelaySummary& summary : summaries)
            lines.append(summary.seriesName + (perPerson ? tr(" 人均控制延误为 ") : tr(" 车均控制延误为 ")) +
                         QString::number(summary.meanDelay, 'f', 2) + tr("s, 单交叉口服务水平为 ") +
                         serviceLevel(summary.meanDelay, perPerson));
        mpLblDelay->setText(lines.join(QStringLiteral("\r\n")));
        mpEvaluateFrame->show();
    }
    show();
}
