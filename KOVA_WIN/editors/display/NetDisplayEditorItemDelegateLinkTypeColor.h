// The delegate of the type colour tables of the display editor: the colour column shows a label
// (colours are chosen by a double click, not typed); the name column keeps the default editor. A child of the editor.
// GUI thread.
#pragma once
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT NetDisplayEditorItemDelegateLinkTypeColor : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit NetDisplayEditorItemDelegateLinkTypeColor(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
