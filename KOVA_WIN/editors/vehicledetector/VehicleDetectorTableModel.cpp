/*
 * Presents a list of vehicle types as a table of code, name and tick box for a view. setRows()
 * replaces the whole list, and setData() lets the view change a row's tick and nothing else; the
 * ticks are kept in the rows themselves.
 */
#include "VehicleDetectorTableModel.h"

#include <QBrush>

namespace {
constexpr int kDetectorTypeAlignment = Qt::AlignLeft | Qt::AlignVCenter; // 129
}

VehicleDetectorTableModel::VehicleDetectorTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int VehicleDetectorTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell, and cells in a flat table have no children, so the count is 0.
    return parent.isValid() ? 0 : mlRow.size();
}

int VehicleDetectorTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant VehicleDetectorTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mlRow.size())
        return QVariant();
    const Row& row = mlRow.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0)
            return row.code;
        if (index.column() == 1)
            return row.name;
        return QVariant();
    case Qt::TextAlignmentRole:
        return kDetectorTypeAlignment;
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    // The third column answers this role but has no display text, so the view draws a bare box
    // there.
    case Qt::CheckStateRole:
        if (index.column() == 2)
            return row.checked ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant VehicleDetectorTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return kDetectorTypeAlignment;
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    switch (section) {
    case 0:
        return tr("车型编码");
    case 1:
        return tr("车型名称");
    case 2:
        return tr("选择");
    default:
        return QVariant();
    }
}

Qt::ItemFlags VehicleDetectorTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return QAbstractTableModel::flags(index);
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Without this flag the view would show the box but not let the user toggle it.
    if (index.column() == 2)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool VehicleDetectorTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= mlRow.size() || index.column() != 2 || role != Qt::CheckStateRole)
        return false;
    // Any state other than fully checked, a partial one included, is stored as unticked.
    mlRow[index.row()].checked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index);
    return true;
}

void VehicleDetectorTableModel::setRows(const QList<Row>& rows)
{
    // The reset makes attached views drop their old indexes and read the row count anew, so the
    // list must be swapped between the two calls.
    beginResetModel();
    mlRow = rows;
    endResetModel();
}
