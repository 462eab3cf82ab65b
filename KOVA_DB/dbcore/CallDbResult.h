// One failed database statement (or failed connection / commit), as collected in
// the failure list (DbFailureList). Plain value type; copied freely between threads.
#pragma once
#include <QString>

#include <functional>

class QSqlDatabase;
class QSqlQuery;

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
    // True for a record a reader refused for what it holds (a vertex no editor makes, a lane
    // count no editor gives): the statements succeeded and the record is left out on purpose.
    // A network read with other failures is incomplete; one with refusals only is whole but
    // for the records named.
    bool refusedRecord = false;

    // A refusal of a record by a reader (refusedRecord set), with the reason.
    static CallDbResult refusal(const QString& reason);

    // Where a check hands a failure (DbFailureList::add for the layer's one list).
    using Sink = std::function<void(const CallDbResult&)>;
    // True when the statement succeeded; otherwise hands its failure to sink and answers false.
    static bool checkQuery(QSqlQuery& query, const Sink& sink);
    // True when the connection reports no error and, for an SQLite file, its id table can be
    // read (a file that is no network database fails here); otherwise hands the failure to sink.
    static bool checkDatabase(QSqlDatabase& db, const Sink& sink);
};
