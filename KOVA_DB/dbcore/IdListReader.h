// The id lists of both schema layers: a fixed select of one id column whose rows are
// appended to the caller's list. A failed select is a recorded failure, never an empty
// list that reads as "no such records".
#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include "CallDbResult.h"

namespace IdListReader {

// Runs statement and appends the first column of every row to ids (not cleared). True
// with nothing appended when the engine answers that the table does not exist (files of
// earlier releases); otherwise false, with the failure handed to sink, when the select failed
// (also inside a transaction the server aborted, where the catalogue cannot be asked).
// toId converts a stored value (by default DbRowValue::wholeOf, the one conversion of both
// layers: a real is cut toward zero).
using IdConversion = qint64 (*)(const QVariant& value);
bool append(QSqlDatabase& db, const QString& table, const QString& statement, QList<long>& ids,
            const CallDbResult::Sink& sink, IdConversion toId = nullptr);
// append after the row checks of a read outside the network read (DbRowChecks::checkBeforeRead)
// found no failure: the listers of both layers, where every read of records begins, so that a
// plug-in, script or tool calling the layer's readers gets no ids of a damaged network. netId
// is the network the rows belong to (-1 on a single-network file: all rows).
bool appendChecked(QSqlDatabase& db, long netId, const QString& table, const QString& statement, QList<long>& ids,
                   const CallDbResult::Sink& sink, IdConversion toId = nullptr);
// appendChecked of "select <idColumn> from <table> where NetId = <netId> order by <idColumn>"
// (fixed names only): the ids of one network of a multi-network database.
bool appendOfNetwork(QSqlDatabase& db, long netId, const char* table, const char* idColumn, QList<long>& ids,
                     const CallDbResult::Sink& sink);

} // namespace IdListReader
