/*
 * Turns the codes kept in the parking tables into text, and offers cell editors that write values
 * back. A drop-down cell holds its shown text in the edit role and its code in Qt::UserRole, so
 * setEditorData finds the entry by code and setModelData writes both. The number and text editors
 * read the display role and write only the edit role. Type names, distribution names and the
 * drop-down lists are read from the live data on each call, with nothing cached here.
 */
#include "ParkingDelegates.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>

#include "ParkingTimeDisStore.h"
#include "VehicleType.h"

namespace {
constexpr qint64 kAllVehicleTypes = 65535;
} // namespace

namespace parkingtexts {

QString vehicleTypeText(qint64 code)
{
    // Answered before the lookup, because this code stands for all types together and not for one
    // entry of the table.
    if (code == kAllVehicleTypes)
        return QObject::tr("所有类型");
    const VehicleType type = VehicleType::findVeicleType(ghVehicleType, static_cast<long>(code));
    if (type.vehicleTypeCode < 1 || type.vehicleTypeName.isEmpty())
        return QObject::tr("未选择");
    return type.vehicleTypeName;
}

QString parkingTimeText(qint64 id)
{
    const auto& current = parkingTimeDisStore().current;
    const auto it = current.constFind(id);
    return it == current.cend() ? QObject::tr("未选择") : it->name;
}

QString noStallActionText(qint64 action)
{
    switch (action) {
    case 1:
        return QObject::tr("排队等待");
    case 2:
        return QObject::tr("取消停车");
    case 3:
        return QObject::tr("重新选择停车区域|停车场");
    default:
        return QObject::tr("未选择");
    }
}

} // namespace parkingtexts

QList<QPair<QString, qint64>> ComBoxCusDelegate::entries(int kind)
{
    QList<QPair<QString, qint64>> list;
    if (kind == VehicleTypes) {
        QList<VehicleType> types;
        {
            // The types are copied under the shared lock and sorted after it is released, so a
            // writer waits only for the copy.
            std::shared_lock<std::shared_mutex> lock(VehicleType::mlock);
            types = ghVehicleType.values();
        }
        std::sort(types.begin(), types.end(),
                  [](const VehicleType& a, const VehicleType& b) { return a.vehicleTypeCode < b.vehicleTypeCode; });
        for (const VehicleType& type : qAsConst(types))
            list.append({type.vehicleTypeName, type.vehicleTypeCode});
    } else if (kind == ParkingTimes) {
        for (const auto& dis : parkingTimeDisStore().current)
            list.append({dis.name, dis.id});
    } else if (kind == NoStallActions) {
        // Code 3 has a text in noStallActionText but is not offered here, so a cell can show it
        // while the drop-down cannot pick it.
        list.append({parkingtexts::noStallActionText(1), 1});
        list.append({parkingtexts::noStallActionText(2), 2});
    }
    return list;
}

QWidget* ComBoxCusDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    for (const auto& entry : entries(mKind))
        box->addItem(entry.first, entry.second);
    return box;
}

void ComBoxCusDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = qobject_cast<QComboBox*>(editor);
    if (!box)
        return;
    // A code with no entry, such as 3 among the actions, leaves the box on its first entry, which
    // Qt makes current when items are added to an empty box.
    const qint64 code = index.data(Qt::UserRole).toLongLong();
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toLongLong() == code) {
            box->setCurrentIndex(i);
            return;
        }
}

void ComBoxCusDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = qobject_cast<QComboBox*>(editor);
    // The index is -1 when the list was empty; the cell then keeps its old text and code.
    if (!box || box->currentIndex() < 0)
        return;
    model->setData(index, box->currentText(), Qt::EditRole);
    model->setData(index, box->currentData(), Qt::UserRole);
}

QWidget* EditNumberDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QDoubleSpinBox(parent);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setRange(0, 100);
    box->setSingleStep(1);
    box->setDecimals(0);
    return box;
}

void EditNumberDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = qobject_cast<QDoubleSpinBox*>(editor);
    const QVariant value = index.data(Qt::DisplayRole);
    if (box && value.isValid())
        box->setValue(value.toDouble());
}

void EditNumberDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QDoubleSpinBox*>(editor)) {
        // Takes in typed text the box has not interpreted yet, so value() matches what the user
        // sees. With no decimals, a typed 35 is stored as the text "35".
        box->interpretText();
        model->setData(index, QString::number(box->value(), 'f', 0), Qt::EditRole);
    }
}

QWidget* EditLineEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* edit = new QLineEdit(parent);
    // The line edit does not take ownership, so the validator must outlive the editors. It
    // restricts typing only; text put in by setEditorData is not checked.
    edit->setValidator(mpValidator);
    return edit;
}

void EditLineEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    const QVariant value = index.data(Qt::DisplayRole);
    if (edit && value.isValid())
        edit->setText(value.toString());
}

void EditLineEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}
