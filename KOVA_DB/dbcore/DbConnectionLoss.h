// Tells a server connection that is gone (the server went away, the network dropped it, or
// the statement watchdog cut it) from a statement that failed on a live one, so that the
// failure list holds one failure per lost connection instead of one per statement tried on
// it afterwards. No instances; the record of reported losses is class-wide and locked.
// Threads: any thread may ask about the connections it uses.
#pragma once
#include <QString>

#include "KovaDbGlobal.h"

class QSqlDatabase;
class QSqlDriver;
struct pg_conn;

class KOVA_DB_EXPORT DbConnectionLoss
{
public:
    DbConnectionLoss() = delete;

    // The server client library's handle of a PostgreSQL connection (also of one whose link
    // broke); null for other drivers and for a driver never opened or closed.
    static pg_conn* serverHandle(const QSqlDriver* driver);
    // True when the driver is a server connection whose link to the server is broken: every
    // further statement on it fails without reaching a server.
    static bool isLost(const QSqlDriver* driver);
    // The failure to record for a statement that failed with error on a lost connection, in
    // text: the first text noted for this loss (its cause: the watchdog's, or the client
    // library's words with those that say the connection is gone). False when that failure is still in the
    // layer's failure list: a later failure on the connection says nothing new.
    static bool failureToRecord(const QSqlDriver* driver, const QString& error, QString& text);
    // Notes the cause of a loss about to happen (the watchdog cutting the connection); the text
    // is recorded by the caller.
    static void noteCause(pg_conn* connection, const QString& text);
    // Records the failure of a COMMIT that did not answer "done" in the layer's failure list: on
    // a connection lost meanwhile the server may have stored the transaction or not, which the
    // text says (the user looks before saving again); otherwise the driver's text, or that the
    // commit failed when the driver gives none.
    static void recordCommitFailure(QSqlDatabase& db);
    // The text of such a failure on a lost connection.
    static QString unknownCommitOutcomeText();
    // Forgets what was noted of a connection the client library frees (called from its notice).
    static void forget(pg_conn* connection);
};
