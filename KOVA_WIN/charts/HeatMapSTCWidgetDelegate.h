// The editors of the heat map's colour table: the speed in a spin box (0 to 99999 km/h); the
// colour name in a label, so that it cannot be typed over (colours are chosen by double click).
// Owned by HeatMapSTCChartView. GUI thread only.
#pragma once
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT HeatMapSTCWidgetDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit HeatMapSTCWidgetDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
