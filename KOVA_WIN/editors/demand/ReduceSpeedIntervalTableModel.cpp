/*
 * Builds an empty two-column model whose titles are set apart, because QStandardItemModel::clear()
 * drops header items too.
 */
#include "ReduceSpeedIntervalTableModel.h"

ReduceSpeedIntervalTableModel::ReduceSpeedIntervalTableModel(QObject* parent) : QStandardItemModel(0, 2, parent)
{
    setHeaders();
}

void ReduceSpeedIntervalTableModel::setHeaders()
{
    setHorizontalHeaderLabels({tr("起始时间(秒)"), tr("结束时间(秒)")});
}
