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

// A probe's finding handed to the open that follows it, so that the open does not repeat it:
// vouch(path) records that the SQLite file at path, as it is now (the same file, size and time of
// its last change), passed of() and the row rules' failures (DbRowChecks::networkFailures). The
// layer's open of that file, unchanged, skips its integrity check (isVouched); the read asks once
// whether only the reference look-ups are left (takeVouch, which forgets the finding). A file
// changed in between, or another file, has no vouch. GUI thread (the opens' thread).
KOVA_DB_EXPORT void vouch(const QString& path);
KOVA_DB_EXPORT bool isVouched(const QString& path);
KOVA_DB_EXPORT bool takeVouch(const QString& path);
KOVA_DB_EXPORT void forgetVouch();

} // namespace DbOpenRefusal
