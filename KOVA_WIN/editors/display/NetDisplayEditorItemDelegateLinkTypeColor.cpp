/*
 * Splits the work by column: the colour in column 0 goes through DisplayTableEditors, the rest
 * through QStyledItemDelegate.
 */
#include "NetDisplayEditorItemDelegateLinkTypeColor.h"

#include "DisplayTableEditors.h"

QWidget* NetDisplayEditorItemDelegateLinkTypeColor::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                                 const QModelIndex& index) const
{
    return index.column() == 0 ? DisplayTableEditors::colourLabel(parent)
                               : QStyledItemDelegate::createEditor(parent, option, index);
}

void NetDisplayEditorItemDelegateLinkTypeColor::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The column test has to match the one in createEditor, so that a widget is loaded by the side
    // that made it.
    if (index.column() == 0)
        DisplayTableEditors::load(editor, index);
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void NetDisplayEditorItemDelegateLinkTypeColor::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                             const QModelIndex& index) const
{
    // Same split again, for writing the widget's value back.
    if (index.column() == 0)
        DisplayTableEditors::store(editor, model, index);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}
