/*
 * Supplies a different editor for each column of the composition details: a read-only line, a
 * combo box of type names, and a spin box. setEditorData() and setModelData() handle columns 1 and
 * 2 only, so no editor writes the code in column 0. That code changes when the model receives a
 * new type name from column 1.
 */
#include "VehicleConsDetailItemDelegate.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>

#include "VehicleType.h"

VehicleConsDetailItemDelegate::VehicleConsDetailItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void VehicleConsDetailItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
}

// Picks the editor by column. The later calls check the widget type with qobject_cast, so a change
// of editor here needs the same change in setEditorData() and setModelData().
QWidget* VehicleConsDetailItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                     const QModelIndex& index) const
{
    switch (index.column()) {
    case 0: {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setReadOnly(true);
        return editor;
    }
    case 1: {
        auto* combo = new QComboBox(parent);
        combo->addItems(VehicleType::nameList(ghVehicleType));
        return combo;
    }
    default: {
        auto* spin = new QDoubleSpinBox(parent);
        spin->setDecimals(2);
        spin->setRange(0, 10000);
        spin->setSingleStep(1);
        spin->setValue(0);
        return spin;
    }
    }
}

void VehicleConsDetailItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (index.column() == 1) {
        // An unknown name gives index -1, which leaves the combo without a selection.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(combo->findText(index.data().toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    } else if (index.column() == 2) {
        // Text that is no number becomes 0, and the spin box rounds to its two decimals and clamps
        // to its range: 33.333 opens as 33.33, and committing stores that.
        if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
            spin->setValue(index.data().toString().toDouble());
    }
}

void VehicleConsDetailItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                 const QModelIndex& index) const
{
    if (index.column() == 1) {
        // Written with EditRole because VehicleConsDetailTableModel::setData() updates the type
        // code for that role only.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            model->setData(index, combo->currentText(), Qt::EditRole);
    } else if (index.column() == 2) {
        if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
            // Makes the spin box parse text still being typed, so value() is not the number from
            // before the typing.
            spin->interpretText();
            model->setData(index, spin->value(), Qt::EditRole);
        }
    }
}
