/*
 * Splits each step of an edit by column: the class column gets a combo box filled from
 * glEmissionVehicleClasses, the others go to the base delegate. The column test must stay the same
 * in all three methods, because the later two cast or use the editor that createEditor chose.
 */
#include "EmissionsVehiTypeDelegate.h"

#include <QComboBox>

#include "EmissionsSettings.h"

QWidget* EmissionsVehiTypeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
    if (index.column() == ClassColumn) {
        auto* box = new QComboBox(parent);
        box->addItems(glEmissionVehicleClasses);
        return box;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor)
        editor->setEnabled(false);
    return editor;
}

void EmissionsVehiTypeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (index.column() == ClassColumn) {
        // A text that is not in the list gives index -1, which leaves the box without a selection.
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(
                box->findText(index.data(Qt::DisplayRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void EmissionsVehiTypeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (index.column() == ClassColumn) {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
