// The place of a record in a list by its id, for the toll and parking stores that keep their
// records by value. Any thread that owns the list.
#pragma once
#include <QList>
#include <QtGlobal>

// The index of the first record whose id member equals id, or -1.
template <typename Record, typename Id> int indexOfRecord(const QList<Record>& records, qint64 id, Id Record::*idMember)
{
    for (int i = 0; i < records.size(); ++i)
        if (records.at(i).*idMember == id)
            return i;
    return -1;
}
