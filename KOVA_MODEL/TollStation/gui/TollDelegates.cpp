/*
 * Builds the cell editors and moves values between them and the model. The view calls
 * createEditor, then setEditorData to fill the widget, and setModelData when the edit is
 * committed. Both delegates write with the edit role, so the model's setData has the last word on
 * a value.
 */
#include "TollDelegates.h"

#include <QComboBox>
#include <QDoubleSpinBox>

#include "VehicleType.h"

QWidget* DbSpbox::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QDoubleSpinBox(parent);
    box->setMaximum(mMaximum);
    box->setMinimum(mMinimum);
    box->setSingleStep(0.01);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return box;
}

void DbSpbox::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QDoubleSpinBox*>(editor))
        box->setValue(index.data(Qt::DisplayRole).toDouble());
}

void DbSpbox::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QDoubleSpinBox*>(editor)) {
        // Turns text still being typed into the box's value first; otherwise value() could return
        // the number from before the typing.
        box->interpretText();
        model->setData(index, box->value(), Qt::EditRole);
    }
}

QWidget* VehicleInfoComDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    box->addItems(VehicleType::nameList(ghVehicleType));
    return box;
}

void VehicleInfoComDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The match ignores case. A name not in the list gives index -1, which leaves the box without
    // a selection.
    if (auto* box = qobject_cast<QComboBox*>(editor))
        box->setCurrentIndex(box->findData(index.data(Qt::EditRole).toString(), Qt::DisplayRole, Qt::MatchFixedString));
}

void VehicleInfoComDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = qobject_cast<QComboBox*>(editor);
    if (!box)
        return;
    const VehicleType type = VehicleType::findVeicleType(ghVehicleType, box->currentText());
    // A name of no vehicle type gives the default type, code 1.
    model->setData(index, QVariant::fromValue<long>(type.vehicleTypeCode), Qt::EditRole);
}
