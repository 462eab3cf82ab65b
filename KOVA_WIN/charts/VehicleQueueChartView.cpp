/*
 * Sets the queue chart window's title and form name, and draws before showing.
 */
#include "VehicleQueueChartView.h"

VehicleQueueChartView::VehicleQueueChartView(QWidget* parent)
    : BarChartView(tr("排队计数图表"), QStringLiteral("WinVehicleQueueChartView"), parent)
{}

void VehicleQueueChartView::showDataSet(const ChartDataSet& set)
{
    setDataSetAndDraw(set);
    show();
}
