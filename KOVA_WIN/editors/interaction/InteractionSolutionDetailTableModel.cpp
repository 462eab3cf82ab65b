/*
 * Holds an editable table of rows keyed by a vehicle type pair, each with two distributions and a
 * patience factor, plus the delegate that edits its cells. Rows store type codes; the network's
 * shared vehicle type table turns them into names for display and turns a chosen name back into a
 * code. A chosen name travels from the delegate's combo box through setData, which refuses a pair
 * another row already holds. New rows get a free pair by the same test. Lookups in the shared
 * table take its lock in shared mode and return copies, so the lock is not held while rows are
 * compared or signals go out.
 */
#include "InteractionSolutionDetailTableModel.h"

#include <QComboBox>

#include "InteractionEditorParts.h"
#include <QDoubleValidator>
#include <QLineEdit>

#include <mutex>
#include <shared_mutex>

#include "VehicleType.h"

namespace {
using Column = InteractionSolutionDetailTableModel::Column;

// Codes of the network's vehicle types in the table's own order.
QList<long> vehicleTypeCodes()
{
    std::shared_lock<std::shared_mutex> lock(VehicleType::mlock);
    return ghVehicleType.keys();
}

QStringList vehicleTypeNames()
{
    QStringList names;
    std::shared_lock<std::shared_mutex> lock(VehicleType::mlock);
    for (auto it = ghVehicleType.cbegin(); it != ghVehicleType.cend(); ++it)
        names.append(it->vehicleTypeName);
    return names;
}

QString vehicleTypeName(long code)
{
    // The name is copied into the return value before the lock is released. A code no longer in
    // the table gives an empty string, so the cell shows blank.
    std::shared_lock<std::shared_mutex> lock(VehicleType::mlock);
    const auto it = ghVehicleType.constFind(code);
    return it == ghVehicleType.cend() ? QString() : it->vehicleTypeName;
}

// Scans for the name and returns the first match, or -1 when no type bears it; setData treats -1
// as a refusal.
long vehicleTypeCodeByName(const QString& name)
{
    std::shared_lock<std::shared_mutex> lock(VehicleType::mlock);
    for (auto it = ghVehicleType.cbegin(); it != ghVehicleType.cend(); ++it)
        if (it->vehicleTypeName == name)
            return it.key();
    return -1;
}

bool isTypeColumn(int column)
{
    return column == Column::EgoType || column == Column::ConflictingType;
}
} // namespace

InteractionSolutionDetailTableModel::InteractionSolutionDetailTableModel(QObject* parent)
    : QAbstractTableModel(parent), mlHeaders{tr("编号"),         tr("主车类型"),     tr("冲突车类型"),
                                             tr("安全时距分布"), tr("停车间距分布"), tr("忍耐因子")}
{}

int InteractionSolutionDetailTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mlRows.size();
}

int InteractionSolutionDetailTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Writes the pairs one after another with no separator: a single entry 1.5 -> 20 gives
// "[(1.5,20)]", an empty table "[]". The order is that of the hash, which is not sorted, and keys
// are shortened to six significant digits.
QString InteractionSolutionDetailTableModel::distributionText(const QHash<double, int>& table)
{
    QString text = QStringLiteral("[");
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        text += QStringLiteral("(%1,%2)").arg(QString::number(it.key(), 'g', 6)).arg(it.value());
    return text + QLatin1Char(']');
}

QVariant InteractionSolutionDetailTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mlRows.size())
        return QVariant();
    const SolutionDetailRow& row = mlRows.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Number:
            return index.row();
        case EgoType:
            return vehicleTypeName(row.key.first);
        case ConflictingType:
            return vehicleTypeName(row.key.second);
        case TimeHeadways:
            return distributionText(row.param.safeTimeInterval);
        case SafeGaps:
            return distributionText(row.param.safeBrakingDist);
        case Patience:
            return row.param.patienceFactor;
        default:
            return QVariant();
        }
    }
    if (role == Qt::EditRole) {
        // For the type columns the edit role carries the list of names to choose from, not the
        // current one. The delegate therefore reads the current name through the display role.
        if (isTypeColumn(index.column()))
            return vehicleTypeNames();
        if (index.column() == TimeHeadways)
            return QVariant::fromValue(row.param.safeTimeInterval);
        if (index.column() == SafeGaps)
            return QVariant::fromValue(row.param.safeBrakingDist);
    }
    return QVariant();
}

Qt::ItemFlags InteractionSolutionDetailTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // The two distribution columns stay closed to in-place editing, yet setData accepts them, so
    // code can still set them with a whole hash.
    if (index.isValid() && (isTypeColumn(index.column()) || index.column() == Patience))
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant InteractionSolutionDetailTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < mlHeaders.size())
        return mlHeaders.at(section);
    return QVariant();
}

// Compares ordered pairs, so (1,2) and (2,1) count as different. It looks at all rows, including
// one that is being edited.
bool InteractionSolutionDetailTableModel::hasKey(const QPair<long, long>& key) const
{
    for (const SolutionDetailRow& row : mlRows)
        if (row.key == key)
            return true;
    return false;
}

bool InteractionSolutionDetailTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= mlRows.size())
        return false;
    SolutionDetailRow& row = mlRows[index.row()];
    switch (index.column()) {
    case EgoType:
    case ConflictingType: {
        const long code = vehicleTypeCodeByName(value.toString());
        // The change is tried on a copy, so a refused choice leaves the row as it was.
        QPair<long, long> key = row.key;
        (index.column() == EgoType ? key.first : key.second) = code;
        // Re-submitting a row's own pair would also match here and raise the message; the delegate
        // avoids that by not sending an unchanged name.
        if (code == -1 || hasKey(key)) {
            emit verifyFailedInfo(tr("此冲突类型重复！"));
            return false;
        }
        row.key = key;
        break;
    }
    case TimeHeadways:
        row.param.safeTimeInterval = value.value<QHash<double, int>>();
        break;
    case SafeGaps:
        row.param.safeBrakingDist = value.value<QHash<double, int>>();
        break;
    case Patience:
        row.param.patienceFactor = value.toDouble();
        break;
    default:
        return false;
    }
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

// Tries the pairs with the first type outermost. If the codes come as 1, 2 and rows hold (1,1) and
// (1,2), the result is (2,1). When each pair is taken, or there are no vehicle types, it returns
// false and leaves the argument untouched.
bool InteractionSolutionDetailTableModel::findFreeVehicleTypePair(QPair<long, long>& pair) const
{
    const QList<long> codes = vehicleTypeCodes();
    for (long first : codes)
        for (long second : codes)
            if (!hasKey({first, second})) {
                pair = {first, second};
                return true;
            }
    return false;
}

bool InteractionSolutionDetailTableModel::insertRows(int row, int count, const QModelIndex& parent)
{
    if (count < 1 || parent.isValid() || row < 0 || row > mlRows.size())
        return false;
    // Rows go in one at a time, each with its own begin/end pair, because the search for the next
    // free pair must see the row just added and may find none. Rows added before that point stay,
    // though the result is then false.
    for (int i = 0; i < count; ++i) {
        SolutionDetailRow added;
        if (!findFreeVehicleTypePair(added.key))
            return false;
        beginInsertRows(parent, row, row);
        mlRows.insert(row, added);
        endInsertRows();
    }
    return true;
}

bool InteractionSolutionDetailTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > mlRows.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // Each removal moves the next row up into the same position: removing 2 rows from row 1 of
    // four leaves the former rows 0 and 3.
    for (int i = 0; i < count; ++i)
        mlRows.removeAt(row);
    endRemoveRows();
    return true;
}

// Replaces the whole content inside a model reset, so views drop their selection and open editors.
// Pairs are taken as given, without the duplicate test.
void InteractionSolutionDetailTableModel::setDetails(const QList<SolutionDetailRow>& rows)
{
    beginResetModel();
    mlRows = rows;
    endResetModel();
}

// ---- Delegate ----

QWidget* InteractionSolutionDetailItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                             const QModelIndex& index) const
{
    if (isTypeColumn(index.column())) {
        auto* combo = new QComboBox(parent);
        combo->addItems(index.data(Qt::EditRole).toStringList());
        commitOnChoice(this, combo);
        return combo;
    }
    if (index.column() == Column::Patience) {
        auto* line = new QLineEdit(parent);
        // Limits typing to 0 to 1 with two decimals, without exponents. The line edit is the
        // validator's parent and deletes it along with itself.
        auto* validator = new QDoubleValidator(0, 1, 2, line);
        validator->setNotation(QDoubleValidator::StandardNotation);
        line->setValidator(validator);
        return line;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void InteractionSolutionDetailItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (isTypeColumn(index.column())) {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const QSignalBlocker blocker(combo); // setting the shown value is no choice
            combo->setCurrentText(index.data(Qt::DisplayRole).toString());
        }
        return;
    }
    if (index.column() == Column::Patience) {
        // Read through the display role because data() returns nothing for this column under the
        // edit role.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(QString::number(index.data(Qt::DisplayRole).toDouble(), 'g', 6));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void InteractionSolutionDetailItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                         const QModelIndex& index) const
{
    if (isTypeColumn(index.column())) {
        auto* combo = qobject_cast<QComboBox*>(editor);
        // An unchanged name is not sent, since setData would find the row's own pair and report it
        // as a duplicate.
        if (combo && combo->currentText() != index.data(Qt::DisplayRole).toString())
            model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    if (index.column() == Column::Patience) {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            model->setData(index, line->text().toDouble(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void InteractionSolutionDetailItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                                 const QModelIndex& index) const
{
    if (isTypeColumn(index.column()))
        editor->setGeometry(option.rect);
    else
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}
