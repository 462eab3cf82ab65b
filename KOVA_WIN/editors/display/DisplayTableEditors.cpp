/*
 * Each editor is created bare, then load and store find out its kind with qobject_cast; an editor
 * of another kind is left alone.
 */
#include "DisplayTableEditors.h"

#include <QAbstractItemModel>
#include <QDoubleSpinBox>
#include <QLabel>

namespace DisplayTableEditors {

QWidget* spinBox(QWidget* parent)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setRange(0, 99999);
    return spin;
}

QWidget* colourLabel(QWidget* parent)
{
    return new QLabel(parent);
}

// Loads a spin box from the cell's displayed text as a number, or a label with the text.
void load(QWidget* editor, const QModelIndex& index)
{
    // Text that is not a number, empty text included, loads as 0.
    const QString shown = index.model()->data(index, Qt::DisplayRole).toString();
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
        spin->setValue(shown.toDouble());
    else if (auto* label = qobject_cast<QLabel*>(editor))
        label->setText(shown);
}

void store(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index)
{
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        // Takes in digits typed but not yet parsed, so value() is current.
        spin->interpretText();
        // Six significant digits, no trailing zeros: 3.50 is stored as 3.5.
        model->setData(index, QString::number(spin->value(), 'g', 6), Qt::EditRole);
    } else if (auto* label = qobject_cast<QLabel*>(editor)) {
        model->setData(index, label->text(), Qt::EditRole);
    }
}

} // namespace DisplayTableEditors
