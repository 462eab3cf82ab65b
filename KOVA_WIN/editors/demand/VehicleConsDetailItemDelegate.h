// Editors of the composition detail table: the code column is read-only, the vehicle type is
// chosen from the network's type names, the share is a number from 0 to 10000. GUI thread only.
#pragma once
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT VehicleConsDetailItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit VehicleConsDetailItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
