/*
 * Gives the bar chart window its bus line title and form name, and draws new data before showing
 * it.
 */
#include "BusLineChartView.h"

#include "UiStringTable.h"

BusLineChartView::BusLineChartView(QWidget* parent)
    : BarChartView(UiStringTable[UiText::BusResultChartTitle], QStringLiteral("FormBusLineChartView"), parent)
{}

void BusLineChartView::setData(const ChartDataSet& set)
{
    setDataSetAndDraw(set);
    show();
}
