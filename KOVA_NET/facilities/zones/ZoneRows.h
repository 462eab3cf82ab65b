// Row writing shared by the zone items' insertRecord: one insert statement per row, with every
// value bound by name, in the single-network form or, from schema 6 on, with the network id
// ("NetId", the open network's id) as first column. Every statement is checked; a failure is
// written to the debug log with the database's error text.
// Called in the GUI thread by the saver, which owns the transaction.
#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "KovaNetGlobal.h"

class QSqlDatabase;

namespace ZoneRows {

using Columns = QList<QPair<QString, QVariant>>;

// Whether the database's schema keys its rows by network (version 6 or later).
KOVA_NET_EXPORT bool keyedByNetwork(QSqlDatabase& db);
// The statement text: "insert into T(a,b) values(:a,:b)", with "NetId" first when asked.
KOVA_NET_EXPORT QString insertStatement(const QString& table, const Columns& columns, bool withNetId);
// Prepares, binds and runs one row on db; false (logged) when any step fails.
KOVA_NET_EXPORT bool insertRow(QSqlDatabase& db, const QString& table, const Columns& columns, bool withNetId);

} // namespace ZoneRows
