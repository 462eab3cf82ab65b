// Editors of the vehicle-type table of the reduced-speed area editor: the network's type names in
// column 0, free text for the speeds. GUI thread only.
#pragma once
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT ReduceSpeedVehiTypeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ReduceSpeedVehiTypeDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
