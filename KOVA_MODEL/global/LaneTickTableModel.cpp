/*
 * Presents a list of lane rows to a Qt view as two columns, the number as text and the tick as a
 * check box. Rows arrive together through setTickRows, the view reads them through data and flags,
 * and edits return through setData into the same list. The lock is kept in two places: flags hides
 * the check box's editability from the user, and setData leaves the tick alone when code calls it
 * directly.
 */
#include "LaneTickTableModel.h"

#include <QColor>

LaneTickTableModel::LaneTickTableModel(const QString& numberHeader, const QString& tickHeader, bool displayEdits,
                                       QObject* parent)
    : QAbstractTableModel(parent), mNumberHeader(numberHeader), mTickHeader(tickHeader), mDisplayEdits(displayEdits)
{}

LaneTickTableModel::~LaneTickTableModel() = default;

void LaneTickTableModel::setTickRows(const QList<LaneTickRow>& rows, int lockedRow)
{
    // The lock changes inside the reset too, so a view asks for the flags again together with the
    // new rows.
    beginResetModel();
    mRows = rows;
    mLockedRow = lockedRow;
    endResetModel();
}

int LaneTickTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : mRows.size();
}

int LaneTickTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant LaneTickTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mRows.size())
        return QVariant();
    const LaneTickRow& row = mRows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? QVariant(row.laneNumber) : QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::CheckStateRole:
        return index.column() == 1 ? QVariant(row.ticked ? Qt::Checked : Qt::Unchecked) : QVariant();
    default:
        return QVariant();
    }
}

bool LaneTickTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= mRows.size())
        return false;
    LaneTickRow& row = mRows[index.row()];
    if (index.column() == 1 && role == Qt::CheckStateRole) {
        // The refusal comes before the write, so no dataChanged goes out for a locked tick.
        if (index.row() == mLockedRow)
            return false;
        // Qt::Checked is 2, so a value that converts to 1, such as true, clears the tick.
        row.ticked = value.toInt() == Qt::Checked;
    } else if (index.column() == 1 && role == Qt::DisplayRole) {
        // With display edits off, or on the locked row, the tick stays as it is, yet the call
        // still emits dataChanged and returns true.
        if (mDisplayEdits && index.row() != mLockedRow)
            row.ticked = value.toInt() == Qt::Checked;
    } else if (index.column() == 0 && role == Qt::DisplayRole && mDisplayEdits) {
        row.laneNumber = value.toInt();
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

QVariant LaneTickTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
        return section == 0 ? QVariant(mNumberHeader) : section == 1 ? QVariant(mTickHeader) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}

Qt::ItemFlags LaneTickTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return QAbstractTableModel::flags(index);
    if (index.column() == 1 && index.row() != mLockedRow)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
