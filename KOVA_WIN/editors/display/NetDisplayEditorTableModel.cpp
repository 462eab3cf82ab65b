/*
 * Turns the setting maps into table rows and gives the colours back. Type tables walk the list of
 * known types and look each one up in the map, so map entries for unknown types get no row; value
 * tables walk the map itself. The fill methods only append, so the model has to be cleared before
 * each call.
 */
#include "NetDisplayEditorTableModel.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <mutex>
#include <shared_mutex>

#include "LinkType.h"
#include "VehicleType.h"

NetDisplayEditorTableModel::~NetDisplayEditorTableModel() = default;

QStandardItem* NetDisplayEditorTableModel::colourCell(const QString& name)
{
    auto* cell = new QStandardItem(name);
    const QColor colour(name);
    // A name QColor can't parse, the empty one included, leaves the cell without a brush, which
    // colourAt reports as no colour.
    if (colour.isValid())
        cell->setBackground(QBrush(colour));
    return cell;
}

QStandardItem* NetDisplayEditorTableModel::numberCell(double value)
{
    // The text is also what gets read back, so digits beyond the sixth are lost: 13.88888 becomes
    // 13.8889 and 1234567 becomes 1.23457e+06.
    return new QStandardItem(QString::number(value, 'g', 6));
}

QStandardItem* NetDisplayEditorTableModel::nameCell(const QString& name)
{
    auto* cell = new QStandardItem(name);
    // The name is the key under which the row is stored, so the user must not be able to change
    // it.
    cell->setFlags(cell->flags() & ~Qt::ItemIsSelectable & ~Qt::ItemIsEditable & ~Qt::ItemIsEnabled);
    return cell;
}

QColor NetDisplayEditorTableModel::colourAt(int row) const
{
    // A row outside the table has no item and gives an invalid colour too.
    const QStandardItem* cell = item(row, 0);
    if (!cell || cell->background().style() == Qt::NoBrush)
        return QColor();
    return cell->background().color();
}

void NetDisplayEditorTableModel::fillTypeColor(QMap<QString, QString> colours)
{
    // Clearing the model drops its headers as well, so each fill sets them again. A type missing
    // from the map gets an uncoloured cell.
    setHorizontalHeaderLabels({tr("颜色"), tr("道路类型")});
    for (const LinkType& type : qAsConst(glLinkType))
        appendRow({colourCell(colours.value(type.typeName)), nameCell(type.typeName)});
}

void NetDisplayEditorTableModel::fillTypeWidth(QMap<QString, double> widths)
{
    // A type missing from the map gets width 0.
    setHorizontalHeaderLabels({tr("车道宽度"), tr("道路类型")});
    for (const LinkType& type : qAsConst(glLinkType))
        appendRow({numberCell(widths.value(type.typeName, 0)), nameCell(type.typeName)});
}

void NetDisplayEditorTableModel::fillValueColours(const QString& keyHeader, const QMap<double, QString>& colours)
{
    setHorizontalHeaderLabels({tr("颜色"), keyHeader});
    for (auto it = colours.cbegin(); it != colours.cend(); ++it)
        appendRow({colourCell(it.value()), numberCell(it.key())});
}

void NetDisplayEditorTableModel::fillLimitSpeedColor(QMap<double, QString> colours)
{
    fillValueColours(tr("限速(km/h)"), colours);
}

void NetDisplayEditorTableModel::fillAvgSpeedColor(QMap<double, QString> colours)
{
    fillValueColours(tr("平均速度(km/h)"), colours);
}

void NetDisplayEditorTableModel::fillQueueLengthColor(QMap<double, QString> colours)
{
    fillValueColours(tr("排队长度(m)"), colours);
}

void NetDisplayEditorTableModel::fillSpeedColor(QMap<double, QString> colours)
{
    fillValueColours(tr("速度(km/h)"), colours);
}

void NetDisplayEditorTableModel::fillLimitSpeedWidth(QMap<double, double> widths)
{
    setHorizontalHeaderLabels({tr("车道宽度"), tr("限速(km/h)")});
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        appendRow({numberCell(it.value()), numberCell(it.key())});
}

void NetDisplayEditorTableModel::fillVehicleTypeColor(QMap<QString, QString> colours)
{
    setHorizontalHeaderLabels({tr("颜色"), tr("车辆类型")});
    QList<QPair<long, QString>> types;
    {
        // The shared lock covers only the copying; sorting and building cells work on the local
        // list.
        std::shared_lock<std::shared_mutex> lock(VehicleType::mlock);
        for (auto it = ghVehicleType.cbegin(); it != ghVehicleType.cend(); ++it)
            types.append({it.value().vehicleTypeCode, it.value().vehicleTypeName});
    }
    // Pairs compare by code first, then by name for equal codes.
    std::sort(types.begin(), types.end());
    for (const auto& type : qAsConst(types))
        appendRow({colourCell(colours.value(type.second)), nameCell(type.second)});
}
