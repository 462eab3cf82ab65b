/*
 * Starts as an empty table of four columns with translated titles.
 */
#include "BusStationPassCountModel.h"

BusStationPassCountModel::BusStationPassCountModel(QObject* parent) : QStandardItemModel(0, 4, parent)
{
    setHorizontalHeaderLabels({tr("线路编号"), tr("起始时间(秒)"), tr("结束时间(秒)"), tr("到站人数")});
}
