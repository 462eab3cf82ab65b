/*
 * Fills the two-column table from a map of levels, replacing all rows on each call and relying on
 * the map's key order for the sorting.
 */
#include "HeatMapSTCWidgetTableModel.h"

#include <QBrush>
#include <QColor>

HeatMapSTCWidgetTableModel::HeatMapSTCWidgetTableModel(QObject* parent) : QStandardItemModel(0, 2, parent)
{
    setHorizontalHeaderLabels({tr("颜色"), tr("速度")});
}

HeatMapSTCWidgetTableModel::~HeatMapSTCWidgetTableModel() = default;

QList<QStandardItem*> HeatMapSTCWidgetTableModel::levelRow(double level, const QString& colorName)
{
    auto* colour = new QStandardItem(colorName);
    colour->setBackground(QBrush(QColor(colorName), Qt::SolidPattern));
    // Six significant digits: 33.3333333 is shown as 33.3333 and 1234567 as 1.23457e+06.
    auto* speed = new QStandardItem(QString::number(level, 'g', 6));
    return {colour, speed};
}

void HeatMapSTCWidgetTableModel::setColorLevels(const QMap<double, QString>& levels)
{
    removeRows(0, rowCount());
    for (auto it = levels.begin(); it != levels.end(); ++it)
        appendRow(levelRow(it.key(), it.value()));
}
