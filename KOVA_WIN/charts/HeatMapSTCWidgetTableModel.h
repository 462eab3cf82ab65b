// The colour scale table of the heat map: one row per level, lowest first; column 0 the colour
// name on a background of that colour, column 1 the speed (km/h). Owned by HeatMapSTCChartView.
// GUI thread only.
#pragma once
#include <QMap>
#include <QStandardItemModel>
#include <QString>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT HeatMapSTCWidgetTableModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit HeatMapSTCWidgetTableModel(QObject* parent = nullptr);
    ~HeatMapSTCWidgetTableModel() override;

    // Rewrites the rows from the levels (speed to "#rrggbb"), in ascending order.
    void setColorLevels(const QMap<double, QString>& levels);
    // The items of one level row.
    static QList<QStandardItem*> levelRow(double level, const QString& colorName);
};
