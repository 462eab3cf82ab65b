// Table, column and sequence names placed into statement text. Values are always bound;
// a name cannot be, so every name that enters a statement passes through here first:
// it is checked to be a plain identifier and quoted.
#pragma once
#include <QString>

#include "KovaDbGlobal.h"

class QSqlDatabase;

class KOVA_DB_EXPORT DbIdentifier
{
public:
    DbIdentifier() = delete;

    // True for a plain SQL identifier: an ASCII letter or underscore, then letters,
    // digits and underscores.
    static bool isPlain(const QString& name);
    // The name as statement text, double-quoted. False (text left as it was) for a name
    // that is not plain. On a PostgreSQL connection the name is folded to lower case, as
    // the server folds the unquoted names its tables were created with, unless exactCase
    // (a name read from the server's catalogue, or a sequence name written in lower case).
    static bool quote(const QSqlDatabase& db, const QString& name, QString& text, bool exactCase = false);
};
