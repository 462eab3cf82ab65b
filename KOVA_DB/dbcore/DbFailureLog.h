// The log file entry of a failed read or save: the failures it met, numbered, each with its
// statement and the id of the record it wrote. Written through the application's log
// (MyLogger), named after the network's file.
#pragma once
#include <QList>
#include <QString>

#include "CallDbResult.h"
#include "KovaDbGlobal.h"

class QSqlDatabase;

namespace DbFailureLog {

// The entry's text: name and stamp, then each failure; empty without failures.
KOVA_DB_EXPORT QString text(const QList<CallDbResult>& failures, const QString& name, const QString& stamp);
// Writes the failures to the log named after db's file (fallbackName's file when the
// connection names none), also when the connection is closed or lost: a lost connection is the
// failure most worth an entry. The text holds statements and the driver's messages, never the
// connection's password.
KOVA_DB_EXPORT void write(const QSqlDatabase& db, const QList<CallDbResult>& failures, const QString& fallbackName);

} // namespace DbFailureLog
