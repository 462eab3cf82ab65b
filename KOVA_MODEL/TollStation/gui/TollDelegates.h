// Cell editors of the toll dialogs: DbSpbox, a spin box for a double between a minimum and a
// maximum (two decimals, step 0.01, no arrows), and VehicleInfoComDelegate, a combo box of the
// network's vehicle type names that writes the chosen type's code (1 for a name it does not know).
// Created with their table view as parent; no state beyond the bounds. GUI thread only.
#pragma once
#include <QStyledItemDelegate>

#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT DbSpbox : public QStyledItemDelegate
{
    Q_OBJECT
public:
    DbSpbox(double minimum, double maximum, QObject* parent)
        : QStyledItemDelegate(parent), mMinimum(minimum), mMaximum(maximum)
    {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    double mMinimum;
    double mMaximum;
};

class KOVA_MODEL_EXPORT VehicleInfoComDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit VehicleInfoComDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
