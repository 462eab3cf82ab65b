// The delegate of the value colour tables of the display editor: the colour column shows a label
// (colours are chosen by a double click); the value column is edited in a spin box from 0 to 99999. A child of the
// editor. GUI thread.
#pragma once
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT NetDisplayEditorItemDelegateLinkLimitSpeedColor : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit NetDisplayEditorItemDelegateLinkLimitSpeedColor(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
