/*
 * Gives both columns the same spin box and leaves loading and storing to DisplayTableEditors. No
 * column test is needed, as width and speed are both numbers kept as cell text.
 */
#include "NetDisplayEditorItemDelegateLinkLimitSpeedWidth.h"

#include "DisplayTableEditors.h"

QWidget* NetDisplayEditorItemDelegateLinkLimitSpeedWidth::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                                       const QModelIndex&) const
{
    return DisplayTableEditors::spinBox(parent);
}

void NetDisplayEditorItemDelegateLinkLimitSpeedWidth::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    DisplayTableEditors::load(editor, index);
}

void NetDisplayEditorItemDelegateLinkLimitSpeedWidth::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                                   const QModelIndex& index) const
{
    DisplayTableEditors::store(editor, model, index);
}
