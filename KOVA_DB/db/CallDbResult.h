// One failed database statement (or failed connection / commit), as collected in
// DBTools::mlCallDbResult. Plain value type; copied freely between threads.
#pragma once
#include <QString>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT CallDbResult
{
public:
    CallDbResult() = default;
    CallDbResult(const QString& statement, int insertId, const QString& errorText);

    // Text of the failed statement; empty when the failure came from the connection.
    QString statement;
    // The statement's last insert id when it has one, else 0.
    int insertId = 0;
    // The database's error text.
    QString errorText;
};
