// The delegate of the type width table of the display editor: the width column is edited in a
// spin box from 0 to 99999 (two decimals); the name column keeps the default editor. A child of the editor. GUI thread.
#pragma once
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT NetDisplayEditorItemDelegateLinkTypeWidth : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit NetDisplayEditorItemDelegateLinkTypeWidth(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
