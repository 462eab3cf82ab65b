#include "VehicleConsDetailTableModel.h"

VehicleConsDetailTableModel::VehicleConsDetailTableModel(QObject* parent) : QStandardItemModel(0, 3, parent)
{
    setHorizontalHeaderLabels({tr("车型组成编码"), tr("车型名称"), tr("占比")});
}
