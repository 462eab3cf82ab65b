/*
 * Serves a fixed table of two rows and two columns from two flags: row 0 is the positive
 * direction, row 1 the negative. A check mark set in a view comes in through setData, which stores
 * the flag and then emits dataChanged and rowCheckStateChanged, so slots already read the new
 * state from positiveApplied and negativeApplied.
 */
#include "CrossWalkSignalLampTableModel.h"

namespace crosswalklamptable {
// Named, not anonymous: the unity build puts this file beside the lane table's.
const int kDirectionColumn = 0;
const int kApplyColumn = 1;
const int kLeftVCenter = Qt::AlignLeft | Qt::AlignVCenter;
} // namespace crosswalklamptable

CrossWalkSignalLampTableModel::CrossWalkSignalLampTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// A valid parent has no children, as the table is flat.
int CrossWalkSignalLampTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

int CrossWalkSignalLampTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CrossWalkSignalLampTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() > 1)
        return QVariant();
    const bool positive = index.row() == 0;
    switch (role) {
    case Qt::TextAlignmentRole:
        return crosswalklamptable::kLeftVCenter;
    case Qt::DisplayRole:
        if (index.column() == crosswalklamptable::kDirectionColumn)
            return positive ? tr("正向") : tr("反向");
        return QVariant();
    // The direction column returns an empty value here, so views draw no check box in it.
    case Qt::CheckStateRole:
        if (index.column() == crosswalklamptable::kApplyColumn)
            return (positive ? mbPositive : mbNegative) ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant CrossWalkSignalLampTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return crosswalklamptable::kLeftVCenter;
    // Vertical headers and other roles go to the base class, which numbers the rows from 1.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == crosswalklamptable::kDirectionColumn)
        return tr("方向");
    if (section == crosswalklamptable::kApplyColumn)
        return tr("应用");
    return QVariant();
}

// Accepts the check-state role only. Qt::Checked is 2, so a partial state of 1 is stored as
// unchecked.
bool CrossWalkSignalLampTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || index.row() > 1)
        return false;
    (index.row() == 0 ? mbPositive : mbNegative) = value.toInt() == Qt::Checked;
    emit dataChanged(index, index);
    emit rowCheckStateChanged(index.row());
    return true;
}

Qt::ItemFlags CrossWalkSignalLampTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Until setApplyCheckable(true) is called, the marks are shown but the user cannot toggle
    // them.
    if (index.column() == crosswalklamptable::kApplyColumn && mbApplyCheckable)
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
