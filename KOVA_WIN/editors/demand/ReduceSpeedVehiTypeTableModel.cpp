/*
 * Starts with no rows and three titled columns; the constructor and later callers share
 * setHeaders() for the titles.
 */
#include "ReduceSpeedVehiTypeTableModel.h"

ReduceSpeedVehiTypeTableModel::ReduceSpeedVehiTypeTableModel(QObject* parent) : QStandardItemModel(0, 3, parent)
{
    setHeaders();
}

void ReduceSpeedVehiTypeTableModel::setHeaders()
{
    setHorizontalHeaderLabels({tr("车型"), tr("车速(km/h)"), tr("标准差")});
}
