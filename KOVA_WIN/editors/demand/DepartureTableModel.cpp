/*
 * Starts as an empty table whose five translated headings fix the column order.
 */
#include "DepartureTableModel.h"

DepartureTableModel::DepartureTableModel(QObject* parent) : QStandardItemModel(0, 5, parent)
{
    setHorizontalHeaderLabels({tr("时间段(秒)"), tr("开始时间(秒)"), tr("结束时间(秒)"), tr("车辆数"), tr("车辆组成")});
}
