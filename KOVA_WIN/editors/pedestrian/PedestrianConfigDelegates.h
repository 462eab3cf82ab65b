// The cell editors of the start-point and decision-point dialogs' interval tables: a length in
// seconds (a number from 0 with at most two decimals), a weight (a whole number from 0 to
// 10,000,000), and the generation table's editors, which refuse a length of 0 and more than 10
// pedestrians per second with a warning (the cell keeps its value). Children of their tables.
// GUI thread.
#pragma once
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

// Length in seconds in one column; no editor in the others.
class KOVA_WIN_EXPORT TrafficDistTimeTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TrafficDistTimeTableDelegate(int column, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int miColumn;
};

// Weight in one column; no editor in the others.
class KOVA_WIN_EXPORT TrafficDistRatioTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TrafficDistRatioTableDelegate(int column, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int miColumn;
};

// The generation table: length (s), pedestrians, composition (a list of the network's
// compositions; a pick is committed at once).
class KOVA_WIN_EXPORT GenPdConfigTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GenPdConfigTableDelegate(QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private slots:
    void commitAndCloseEditor();
};
