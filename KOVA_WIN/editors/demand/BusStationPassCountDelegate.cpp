/*
 * Supplies the in-cell editor as a child of the view's own widget; loading and storing its text
 * stay with QStyledItemDelegate.
 */
#include "BusStationPassCountDelegate.h"

#include <QLineEdit>

BusStationPassCountDelegate::BusStationPassCountDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* BusStationPassCountDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                   const QModelIndex&) const
{
    return new QLineEdit(parent);
}
