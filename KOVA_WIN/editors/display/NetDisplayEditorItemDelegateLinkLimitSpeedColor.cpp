/*
 * Picks the cell editor for tables keyed by a number: a view calls createEditor, then
 * setEditorData, then setModelData, and all three hand over to DisplayTableEditors, so the choice
 * of widget by column is the one decision made here.
 */
#include "NetDisplayEditorItemDelegateLinkLimitSpeedColor.h"

#include "DisplayTableEditors.h"

QWidget* NetDisplayEditorItemDelegateLinkLimitSpeedColor::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                                       const QModelIndex& index) const
{
    return index.column() == 0 ? DisplayTableEditors::colourLabel(parent) : DisplayTableEditors::spinBox(parent);
}

void NetDisplayEditorItemDelegateLinkLimitSpeedColor::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    DisplayTableEditors::load(editor, index);
}

void NetDisplayEditorItemDelegateLinkLimitSpeedColor::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                                   const QModelIndex& index) const
{
    DisplayTableEditors::store(editor, model, index);
}
