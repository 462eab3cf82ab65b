// Why a network database cannot be opened as it is, judged by reads only: the checks the
// layer's own open runs (a damaged file, a version row that is not a whole number in range,
// that contradicts the tables or that is newer than this release). For a probe of a file in a
// connection of its own before anything of the open network is given up. Any thread that
// owns the connection.
#pragma once
#include <QSqlDatabase>
#include <QString>

#include "KovaDbGlobal.h"

namespace DbOpenRefusal {

// The reason, or an empty text when the layer's open would accept the database.
KOVA_DB_EXPORT QString of(QSqlDatabase& db);
// The schema version the database's DbVersion row holds; 0 when it holds none readable.
KOVA_DB_EXPORT long storedVersion(QSqlDatabase& db);

} // namespace DbOpenRefusal
