/*
 * Picks the editor by column when it is created; the two transfer methods then go by the editor's
 * actual type, so the column number matters in one place.
 */
#include "VertexEditorItemDelegate.h"

#include <QDoubleSpinBox>
#include <QLabel>

QWidget* VertexEditorItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                const QModelIndex& index) const
{
    if (index.column() == 2) {
        auto* spin = new QDoubleSpinBox(parent);
        // The range also clamps values loaded from the model: -3 shows as 0, and a commit then
        // stores 0.
        spin->setRange(0, 99999);
        spin->setDecimals(2);
        return spin;
    }
    return new QLabel(parent);
}

void VertexEditorItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
        spin->setValue(index.model()->data(index, Qt::EditRole).toDouble());
    else if (auto* label = qobject_cast<QLabel*>(editor))
        label->setText(index.model()->data(index, Qt::EditRole).toString());
}

void VertexEditorItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        // Takes over typed text that the spin box has not yet turned into its value.
        spin->interpretText();
        model->setData(index, spin->value(), Qt::EditRole);
    } else if (auto* label = qobject_cast<QLabel*>(editor)) {
        model->setData(index, label->text(), Qt::EditRole);
    }
}
