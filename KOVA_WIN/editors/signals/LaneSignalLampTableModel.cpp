/*
 * Keeps a list of lane rows and presents it to a view as two columns, a lane number or label and a
 * check mark. Loading replaces the whole list and resets the view, while setData and setAllChecked
 * change rows in place and announce the changed cells. One flag shared by the whole table decides
 * whether its cells are enabled, and the owner reads the result back through rows().
 */
#include "LaneSignalLampTableModel.h"

#include <QBrush>
#include <QColor>

namespace {
const int kLaneNumberColumn = 0;
const int kApplyColumn = 1;
const int kLeftVCenter = Qt::AlignLeft | Qt::AlignVCenter;
} // namespace

LaneSignalLampTableModel::LaneSignalLampTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int LaneSignalLampTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : mRows.size();
}

int LaneSignalLampTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant LaneSignalLampTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mRows.size())
        return QVariant();
    const LaneSignalLamp& row = mRows.at(index.row());
    switch (role) {
    case Qt::TextAlignmentRole:
        return kLeftVCenter;
    case Qt::ForegroundRole:
        return QBrush(QColor(Qt::black));
    case Qt::DisplayRole:
        // A label wins over the number, and the number is returned as an int, not as text.
        if (index.column() == kLaneNumberColumn)
            return row.label.isEmpty() ? QVariant(row.laneNumber) : QVariant(row.label);
        return QVariant();
    case Qt::CheckStateRole:
        if (index.column() == kApplyColumn)
            return row.checked ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant LaneSignalLampTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return kLeftVCenter;
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == kLaneNumberColumn)
        return tr("车道编号");
    if (section == kApplyColumn)
        return tr("应用");
    return QVariant();
}

bool LaneSignalLampTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= mRows.size())
        return false;
    LaneSignalLamp& row = mRows[index.row()];
    if (index.column() == kLaneNumberColumn && role == Qt::DisplayRole) {
        row.laneNumber = value.toInt();
    } else if (index.column() == kApplyColumn && (role == Qt::DisplayRole || role == Qt::CheckStateRole)) {
        // Only the value 2 checks the row. A bool true converts to 1 and so clears the mark, as 0
        // does.
        row.checked = value.toInt() == Qt::Checked;
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags LaneSignalLampTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !mItemsSelectable)
        return Qt::NoItemFlags;
    if (index.column() == kApplyColumn)
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void LaneSignalLampTableModel::load(QList<LaneSignalLamp>& rows)
{
    updateData(rows);
}

void LaneSignalLampTableModel::updateData(QList<LaneSignalLamp> rows)
{
    // The parameter is already a copy, so swapping takes its contents without touching the
    // caller's list.
    mRows.swap(rows);
    beginResetModel();
    endResetModel();
}

void LaneSignalLampTableModel::setAllChecked(bool checked)
{
    for (LaneSignalLamp& row : mRows)
        row.checked = checked;
    // With no rows the last index would be row -1, which is not valid. With three rows the signal
    // covers (0,0) to (2,1).
    if (!mRows.isEmpty())
        emit dataChanged(index(0, 0), index(mRows.size() - 1, columnCount() - 1));
}

void LaneSignalLampTableModel::setAllItemsSelectable(bool selectable)
{
    // Emits nothing, so set it before loading rows: the reset done by the load makes views ask for
    // the flags again.
    mItemsSelectable = selectable;
}
