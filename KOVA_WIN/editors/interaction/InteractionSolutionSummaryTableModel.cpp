/*
 * Keeps an ordered list of names as a two-column table in which only the name can be edited. An
 * edit passes through the delegate, which turns away empty or repeated text, and then reaches the
 * model's setData, which stores it and reports the old and new names. Code that calls setData or
 * setSolutionNames directly bypasses those checks, so it has to supply distinct, non-empty names
 * itself.
 */
#include "InteractionSolutionSummaryTableModel.h"

#include <QLineEdit>
#include <QRandomGenerator>

#include "KovaDialogService.h"

InteractionSolutionSummaryTableModel::InteractionSolutionSummaryTableModel(QObject* parent)
    : QAbstractTableModel(parent), mlHeaders{tr("编号"), tr("组合名称")}
{}

int InteractionSolutionSummaryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mlNames.size();
}

int InteractionSolutionSummaryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mlHeaders.size();
}

QVariant InteractionSolutionSummaryTableModel::data(const QModelIndex& index, int role) const
{
    // No edit-role value: a name editor opens empty.
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= mlNames.size())
        return QVariant();
    if (index.column() == 0)
        return index.row();
    if (index.column() == 1)
        return mlNames.at(index.row());
    return QVariant();
}

Qt::ItemFlags InteractionSolutionSummaryTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == 1)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant InteractionSolutionSummaryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < mlHeaders.size())
        return mlHeaders.at(section);
    return QVariant();
}

bool InteractionSolutionSummaryTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() != 1 || index.row() >= mlNames.size())
        return false;
    // Copied before the overwrite because solutionNameChanged carries both names; when it is
    // emitted, solutionNames() already returns the new one.
    const QString oldName = mlNames.at(index.row());
    const QString newName = value.toString();
    mlNames[index.row()] = newName;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit solutionNameChanged(oldName, newName);
    return true;
}

bool InteractionSolutionSummaryTableModel::insertRows(int row, int count, const QModelIndex& parent)
{
    if (count < 1 || parent.isValid() || row < 0 || row > mlNames.size())
        return false;
    static const char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i) {
        // Inserting two rows at 3 while "3" is free names the first one "3"; the second finds that
        // name taken, gets a random one and lands above the first, since both go in at the same
        // index.
        QString name = QString::number(row);
        if (mlNames.contains(name)) {
            name.clear();
            for (int c = 0; c < 10; ++c) {
                // The 32-bit random value is scaled to an index from 0 to 61: 2^31 gives (62 *
                // 2^31) >> 32 = 31, the letter f. The 64-bit type keeps the product from
                // overflowing.
                const quint64 r = QRandomGenerator::global()->generate();
                name.append(QLatin1Char(kCharacters[(62 * r) >> 32]));
            }
        }
        mlNames.insert(row, name);
    }
    endInsertRows();
    return true;
}

bool InteractionSolutionSummaryTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > mlNames.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // Later names move up after each removal, so the same index is removed count times.
    for (int i = 0; i < count; ++i)
        mlNames.removeAt(row);
    endRemoveRows();
    return true;
}

void InteractionSolutionSummaryTableModel::setSolutionNames(const QStringList& names)
{
    beginResetModel();
    mlNames = names;
    endResetModel();
}

void InteractionSolutionSummaryNameItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                              const QModelIndex& index) const
{
    if (index.column() != 1)
        return;
    auto* line = qobject_cast<QLineEdit*>(editor);
    // An editor that is not a line edit counts as empty input and is refused too.
    const QString text = line ? line->text() : QString();
    if (text.isEmpty()) {
        KovaDialogService::instance()->warning(editor, tr("警告"), tr("输入不能为空！"));
        return;
    }
    for (int row = 0; row < model->rowCount(); ++row) {
        // The edited row is skipped so that confirming its own name again passes. The comparison
        // is case-sensitive: "a" and "A" may both exist.
        if (row != index.row() && model->index(row, 1).data(Qt::DisplayRole).toString() == text) {
            KovaDialogService::instance()->warning(editor, tr("警告"), tr("名称重复！"));
            return;
        }
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
