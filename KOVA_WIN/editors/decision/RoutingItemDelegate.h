// The delegate of the route table: its cells can be selected and read, never changed. Owned by
// DecisionPointModify; GUI thread.
#pragma once
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT RoutingItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit RoutingItemDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    // A read-only line edit, or no editor at all.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
};
