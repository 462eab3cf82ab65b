#include "BusLineChartView.h"

#include "UiStringTable.h"

BusLineChartView::BusLineChartView(QWidget* parent)
    : BarChartView(UiStringTable[32], QStringLiteral("FormBusLineChartView"), parent) // "公交运行图表"
{}

void BusLineChartView::setData(const ChartDataSet& set)
{
    setDataSetAndDraw(set);
    show();
}
