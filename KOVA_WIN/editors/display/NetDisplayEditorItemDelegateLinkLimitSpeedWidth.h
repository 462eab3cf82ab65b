// The delegate of the speed width table of the display editor: width and speed are both edited in
// spin boxes from 0 to 99999 (two decimals). A child of the editor. GUI thread.
#pragma once
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT NetDisplayEditorItemDelegateLinkLimitSpeedWidth : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit NetDisplayEditorItemDelegateLinkLimitSpeedWidth(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
