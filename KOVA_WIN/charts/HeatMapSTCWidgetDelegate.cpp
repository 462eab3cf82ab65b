/*
 * Picks the editor by column: column 1 gets a spin box, other columns get a label, and the later
 * calls tell the two apart by casting the editor rather than by asking for the column again.
 */
#include "HeatMapSTCWidgetDelegate.h"

#include <QDoubleSpinBox>
#include <QLabel>

HeatMapSTCWidgetDelegate::HeatMapSTCWidgetDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* HeatMapSTCWidgetDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                const QModelIndex& index) const
{
    if (index.column() == 1) {
        auto* spin = new QDoubleSpinBox(parent);
        spin->setRange(0, 99999);
        spin->setDecimals(2);
        return spin;
    }
    return new QLabel(parent);
}

void HeatMapSTCWidgetDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Text that is not a number converts to 0, so the spin box then opens at 0.
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
        spin->setValue(index.data(Qt::DisplayRole).toDouble());
    else if (auto* label = qobject_cast<QLabel*>(editor))
        label->setText(index.data(Qt::DisplayRole).toString());
}

void HeatMapSTCWidgetDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // The speed goes back as a double, not as the text it was read from.
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
        model->setData(index, spin->value(), Qt::EditRole);
    else if (auto* label = qobject_cast<QLabel*>(editor))
        model->setData(index, label->text(), Qt::EditRole);
}
