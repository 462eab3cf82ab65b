/*
 * Lists signal controllers by id and name and lets the name be edited in place. The model copies
 * both values into text items; the delegate writes an edited name to the cell and to the
 * controller it currently holds.
 */
#include "TrafficLightTablemodel.h"

#include <QLineEdit>

#include "SignalController.h"

TrafficLightTablemodel::TrafficLightTablemodel(QObject* parent, bool readOnly)
    : QStandardItemModel(parent), mbReadOnly(readOnly)
{
    setHorizontalHeaderLabels({tr("ID"), tr("信号机名称")});
}

// Removes only the editable flag, so read-only rows can still be selected.
Qt::ItemFlags TrafficLightTablemodel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = QStandardItemModel::flags(index);
    return mbReadOnly ? base & ~Qt::ItemIsEditable : base;
}

void TrafficLightTablemodel::addTrafficLight(SignalController* controller)
{
    if (!controller)
        return;
    // The model takes ownership of the new items.
    appendRow({new QStandardItem(QString::number(controller->mId)), new QStandardItem(controller->mName)});
}

void TrafficLightTablemodel::clearRows()
{
    removeRows(0, rowCount());
}

TrafficLightItemDelegate::TrafficLightItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* TrafficLightItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                const QModelIndex& index) const
{
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(index.column() == 0);
    return edit;
}

void TrafficLightItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The cast relies on createEditor returning a QLineEdit for every column; another kind of
    // editor there needs a change here and in setModelData.
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString());
}

void TrafficLightItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QString text = static_cast<QLineEdit*>(editor)->text();
    model->setData(index, text, Qt::EditRole);
    // The row is not consulted: the name goes to mpController, which must therefore be the
    // controller of the edited row. Without one, only the table changes.
    if (index.column() == 1 && mpController)
        mpController->mName = text;
}

void TrafficLightItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                    const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}
