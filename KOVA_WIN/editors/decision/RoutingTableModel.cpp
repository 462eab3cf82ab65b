/*
 * Lists a decision point's routes as rows of id and length. fillRoutings() only appends, so a
 * refill has to call clearRoutings() first.
 */
#include "RoutingTableModel.h"

#include "Configuration.h"
#include "GDecisionPoint.h"
#include "GRouting.h"
#include "Net.h"

RoutingTableModel::RoutingTableModel(QObject* parent) : QStandardItemModel(parent)
{
    setHeaders();
}

void RoutingTableModel::setHeaders()
{
    setColumnCount(2);
    setHorizontalHeaderLabels({tr("路径编号"), tr("路径长度(m)")});
}

void RoutingTableModel::clearRoutings()
{
    // clear() also drops the columns and header labels, so they are set again.
    clear();
    setHeaders();
}

void RoutingTableModel::fillRoutings(GDecisionPoint* point)
{
    if (!point)
        return;
    const double scale = gNet.config() ? gNet.config()->scale : 1.0;
    for (GRouting* routing : qAsConst(point->mlGRouting)) {
        if (!routing)
            continue;
        auto* id = new QStandardItem(QString::number(routing->id()));
        // QStandardItem keeps EditRole and DisplayRole as one value, so the id is held as a number
        // and sorts numerically.
        id->setData(qlonglong(routing->id()), Qt::EditRole);
        auto* length = new QStandardItem(QString::number(routing->calcuLength() * scale, 'g', 6));
        appendRow({id, length});
    }
}
