// Delegate of the lane table (LaneSignalLampTableModel): a check box for the apply column and a
// read-only line for the lane number. The model marks no cell editable, so the editors only open
// where a view forces them. Owned by the window of the table; GUI thread only.
#pragma once
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT LaneSignalLampItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit LaneSignalLampItemDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
