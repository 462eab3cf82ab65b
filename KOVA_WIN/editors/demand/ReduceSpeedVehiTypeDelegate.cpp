/*
 * Offers the vehicle type as a pick list in column 0 and leaves the other columns to the base
 * class. The three overrides repeat the same column test, so a combo box made by createEditor() is
 * also filled and read back as one.
 */
#include "ReduceSpeedVehiTypeDelegate.h"

#include <QComboBox>

#include "VehicleType.h"

ReduceSpeedVehiTypeDelegate::ReduceSpeedVehiTypeDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* ReduceSpeedVehiTypeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                   const QModelIndex& index) const
{
    if (index.column() != 0)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    combo->addItems(VehicleType::nameList(ghVehicleType));
    return combo;
}

void ReduceSpeedVehiTypeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (index.column() != 0 || !combo) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // A name missing from the list gives index -1: the combo then shows nothing selected, and
    // setModelData() would write its empty text.
    combo->setCurrentIndex(combo->findText(index.data().toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ReduceSpeedVehiTypeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                               const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (index.column() != 0 || !combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    model->setData(index, combo->currentText(), Qt::EditRole);
}
