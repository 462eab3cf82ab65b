/*
 * Holds the lane rows as plain values and serves them to a table view, the lane number in column 0
 * and a check box in column 1. setRows replaces the whole list, ticks come back through setData
 * into the same rows, and rows() then reads out the choice.
 */
#include "AccidentZoneTableModel.h"

#include <QBrush>

namespace {
constexpr int kZoneLaneAlignment = Qt::AlignLeft | Qt::AlignVCenter; // 129
}

AccidentZoneTableModel::AccidentZoneTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int AccidentZoneTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : mlRow.size();
}

int AccidentZoneTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant AccidentZoneTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mlRow.size())
        return QVariant();
    const Row& row = mlRow.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? QVariant(row.laneNumber) : QVariant();
    case Qt::TextAlignmentRole:
        return kZoneLaneAlignment;
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    case Qt::CheckStateRole:
        if (index.column() == 1)
            return row.selected ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant AccidentZoneTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Tested before the orientation, so both headers get the alignment, though the vertical one
    // has no text.
    if (role == Qt::TextAlignmentRole)
        return kZoneLaneAlignment;
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    if (section == 0)
        return tr("车道序号");
    if (section == 1)
        return tr("选择");
    return QVariant();
}

Qt::ItemFlags AccidentZoneTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return QAbstractTableModel::flags(index);
    if (index.column() == 1)
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

bool AccidentZoneTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= mlRow.size())
        return false;
    // flags() does not make this column editable, so a view leaves the number alone; code writes
    // it with DisplayRole.
    if (index.column() == 0 && role == Qt::DisplayRole) {
        mlRow[index.row()].laneNumber = value.toInt();
    } else if (index.column() == 1 && (role == Qt::CheckStateRole || role == Qt::DisplayRole)) {
        // The value 2 (Qt::Checked) ticks the lane; 0 and 1 both leave it unticked.
        mlRow[index.row()].selected = value.toInt() == Qt::Checked;
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

void AccidentZoneTableModel::setRows(const QList<Row>& rows)
{
    // The reset makes views drop their indexes and selection, as the new list may differ in
    // length.
    beginResetModel();
    mlRow = rows;
    endResetModel();
}
