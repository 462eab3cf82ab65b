/*
 * Splits the work by column: the width in column 0 goes through DisplayTableEditors, the rest
 * through QStyledItemDelegate.
 */
#include "NetDisplayEditorItemDelegateLinkTypeWidth.h"

#include "DisplayTableEditors.h"

QWidget* NetDisplayEditorItemDelegateLinkTypeWidth::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                                 const QModelIndex& index) const
{
    // Cells built by nameCell are not editable, so in such a table a view opens editors in column
    // 0 only.
    return index.column() == 0 ? DisplayTableEditors::spinBox(parent)
                               : QStyledItemDelegate::createEditor(parent, option, index);
}

void NetDisplayEditorItemDelegateLinkTypeWidth::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Must follow the same column split as createEditor and setModelData.
    if (index.column() == 0)
        DisplayTableEditors::load(editor, index);
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void NetDisplayEditorItemDelegateLinkTypeWidth::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                             const QModelIndex& index) const
{
    if (index.column() == 0)
        DisplayTableEditors::store(editor, model, index);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}
