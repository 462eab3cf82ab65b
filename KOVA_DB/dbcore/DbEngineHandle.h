// The SQLite engine's own handle of an open connection (an sqlite3*), for the few calls Qt's
// driver does not offer (the autocommit state, the commit hook). Null for a closed connection and
// for other drivers. The connection's thread only.
#pragma once
#include <QSqlDatabase>

#include "KovaDbGlobal.h"

namespace DbEngineHandle {

KOVA_DB_EXPORT void* of(QSqlDatabase& db);

} // namespace DbEngineHandle
