// The vertex table's delegate: the elevation column is edited in a spin box from 0 to 99999 (two
// decimals, so no elevation below 0 can be entered); the other columns show a label and cannot
// be changed. A child of the editor window. GUI thread.
#pragma once
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT VertexEditorItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit VertexEditorItemDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
