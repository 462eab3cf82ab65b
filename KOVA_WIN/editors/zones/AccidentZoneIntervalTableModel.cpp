/*
 * Presents a zone's accident intervals as two text columns, start and end, filled from the zone
 * record or extended row by row.
 */
#include "AccidentZoneIntervalTableModel.h"

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"

AccidentZoneIntervalTableModel::AccidentZoneIntervalTableModel(QObject* parent) : QStandardItemModel(parent)
{
    setHeaders();
}

void AccidentZoneIntervalTableModel::setHeaders()
{
    setHorizontalHeaderLabels({tr("开始时间(s)"), tr("结束时间(s)")});
}

void AccidentZoneIntervalTableModel::clearAll()
{
    clear();
    // clear() drops the header labels along with the rows.
    setHeaders();
}

// Does not clear first, so filling twice doubles the rows.
void AccidentZoneIntervalTableModel::fill(const AccidentZone* zone)
{
    if (!zone)
        return;
    for (const AccidentZoneInterval* interval : zone->intervals)
        if (interval)
            appendTimes(interval->mStartTime, interval->mEndTime);
}

void AccidentZoneIntervalTableModel::appendTimes(int start, int end)
{
    appendRow({new QStandardItem(QString::number(start)), new QStandardItem(QString::number(end))});
}
