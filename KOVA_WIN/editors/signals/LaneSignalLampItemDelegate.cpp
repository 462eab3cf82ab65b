/*
 * Supplies cell editors by column: a check box for column 1 and a read-only line elsewhere. Qt
 * calls createEditor, then setEditorData to fill the editor, and setModelData to write back; the
 * last two find out which editor they hold by casting it.
 */
#include "LaneSignalLampItemDelegate.h"

#include <QCheckBox>
#include <QLineEdit>

#include "SpecialWords.h"

LaneSignalLampItemDelegate::LaneSignalLampItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* LaneSignalLampItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                  const QModelIndex& index) const
{
    if (index.column() == 1)
        return new QCheckBox(parent);
    auto* line = new QLineEdit(parent);
    line->setReadOnly(true);
    return line;
}

void LaneSignalLampItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    // Compares with the looked-up word, the same lookup setModelData writes with, so a written
    // value reads back as checked.
    if (auto* box = qobject_cast<QCheckBox*>(editor))
        box->setChecked(text == gSpecialWords.getWord(QStringLiteral("是")));
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(text);
}

void LaneSignalLampItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                              const QModelIndex& index) const
{
    // The model takes no edit role: the written word only matters to models that do.
    if (auto* box = qobject_cast<QCheckBox*>(editor))
        model->setData(index, gSpecialWords.getWord(box->isChecked() ? QStringLiteral("是") : QStringLiteral("否")),
                       Qt::EditRole);
}
