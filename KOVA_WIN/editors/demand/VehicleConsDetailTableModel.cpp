/*
 * Keeps the type code in column 0 in step with the type name in column 1, for appended rows and
 * for edits alike.
 */
#include "VehicleConsDetailTableModel.h"

#include "VehicleType.h"

VehicleConsDetailTableModel::VehicleConsDetailTableModel(QObject* parent) : QStandardItemModel(0, 3, parent)
{
    setHorizontalHeaderLabels({tr("车型编码"), tr("车型名称"), tr("占比")});
}

QString VehicleConsDetailTableModel::typeCodeText(const QString& typeName)
{
    if (typeName.isEmpty())
        return QString();
    // The returned name is compared with the one asked for, so a lookup that found no such type
    // gives an empty code.
    const VehicleType type = VehicleType::findVeicleType(ghVehicleType, typeName);
    return type.vehicleTypeName == typeName ? QString::number(type.vehicleTypeCode) : QString();
}

void VehicleConsDetailTableModel::appendDetail(const QString& typeName, const QString& share)
{
    // The code is filled in here because appendRow() does not go through setData().
    appendRow({new QStandardItem(typeCodeText(typeName)), new QStandardItem(typeName), new QStandardItem(share)});
}

bool VehicleConsDetailTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!QStandardItemModel::setData(index, value, role))
        return false;
    // Runs only after the name was stored. The base method is called directly for column 0, so the
    // override is not entered again.
    if (index.column() == 1 && role == Qt::EditRole)
        QStandardItemModel::setData(this->index(index.row(), 0), typeCodeText(value.toString()), Qt::EditRole);
    return true;
}
