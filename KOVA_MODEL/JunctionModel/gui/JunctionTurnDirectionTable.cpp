/*
 * Shows a junction's turns as rows of text and lets the user change the last two columns by
 * picking from fixed lists. The model rebuilds all rows from the turn records; the delegate then
 * chooses an editor by column number alone. The header labels, the order of items in a row and the
 * column numbers in choicesOf() therefore have to change together. Edits end up in the model's
 * items, and no code here writes them back to the turn records.
 */
#include "JunctionTurnDirectionTable.h"

#include <QComboBox>
#include <QLineEdit>

#include "GLink.h"
#include "JunctionRecords.h"

JunctionTurnDirectionTableModel::JunctionTurnDirectionTableModel(QObject* parent) : QStandardItemModel(parent)
{
    setHeaders();
}

void JunctionTurnDirectionTableModel::setHeaders()
{
    setHorizontalHeaderLabels(
        {QStringLiteral("ID"), tr("编号"), tr("起点路段"), tr("终点路段"), tr("方向"), tr("转向类型")});
}

void JunctionTurnDirectionTableModel::fillTurns(const QMap<int, QSharedPointer<TurnInfo>>& turns)
{
    // clear() drops the header labels along with the rows, so they have to be set again before
    // filling.
    clear();
    setHeaders();
    int number = 0;
    for (const auto& turn : turns) {
        // A skipped turn uses up no running number: with turns 3, 5 and 9, where 5 has no links,
        // the rows are numbered 1 and 2.
        if (!turn || turn->vecLinks.isEmpty())
            continue;
        QList<QStandardItem*> row{new QStandardItem(QString::number(turn->nTurnningID)),
                                  new QStandardItem(QString::number(++number)),
                                  new QStandardItem(QString::number(turn->vecLinks.first()->id())),
                                  new QStandardItem(QString::number(turn->vecLinks.last()->id()))};
        if (turn->strDirectionName.size() > 2) {
            row << new QStandardItem(turn->strDirectionName.left(1))
                << new QStandardItem(turn->strDirectionName.mid(1, 2));
        } else {
            // Empty items keep the row at six cells.
            row << new QStandardItem() << new QStandardItem();
        }
        appendRow(row);
    }
}

JunctionTurnDirectionDelegate::JunctionTurnDirectionDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

namespace {
// Columns count from 0 in the order of setHeaders(). An empty list means that the column has no
// choices.
QStringList choicesOf(int column)
{
    if (column == 4)
        return {QStringLiteral("东"),   QStringLiteral("南"),   QStringLiteral("西"),   QStringLiteral("北"),
                QStringLiteral("东北"), QStringLiteral("东南"), QStringLiteral("西北"), QStringLiteral("西南")};
    if (column == 5)
        return {QStringLiteral("直行"), QStringLiteral("左转"), QStringLiteral("右转"), QStringLiteral("掉头")};
    return {};
}
} // namespace

QWidget* JunctionTurnDirectionDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                     const QModelIndex& index) const
{
    if (!mpJunction)
        return new QLineEdit(parent);
    const QStringList choices = choicesOf(index.column());
    // Without an editor the view cannot start an edit, which is what keeps columns 0 to 3
    // read-only: their items are editable by default.
    if (choices.isEmpty())
        return nullptr;
    auto* box = new QComboBox(parent);
    box->addItems(choices);
    return box;
}

void JunctionTurnDirectionDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // A text that is not one of the choices leaves the box without a selection.
    if (auto* box = qobject_cast<QComboBox*>(editor))
        box->setCurrentIndex(box->findText(index.data().toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void JunctionTurnDirectionDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                 const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor))
        model->setData(index, box->currentText());
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}
