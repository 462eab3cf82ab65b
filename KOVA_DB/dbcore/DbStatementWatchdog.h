// A deadline on the client's side for every statement on a server connection. A server whose
// processes are stopped (a paused machine, one swapping hard) never answers, and then neither the
// server's own statement timeout nor the TCP keepalives end the wait: the server's kernel still
// acknowledges. A thread of the watchdog's own looks at every watched connection every 100 ms;
// the marker of a running statement is the kernel's own record of the connection's thread: blocked
// in a wait on exactly that connection's socket, without waking since the wait began. A wait longer
// than the deadline (the statement timeout plus a margin) is ended: the statement is cancelled on
// the server, the connection cut (the statement fails at once and the connection counts as lost,
// see DbConnectionLoss) and one failure recorded in the layer's failure list.
// No instances; the registry lives for the whole process. Threads: watch() runs on the thread that
// opened the connection (and uses it); the registry is locked; the watchdog thread never touches
// a connection after the client library has begun to free it.
#pragma once
#include <QSqlDatabase>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT DbStatementWatchdog
{
public:
    DbStatementWatchdog() = delete;

    // Time the server gets beyond its statement timeout to cancel a statement and answer (ms).
    static constexpr int kMarginMs = 3000;

    // Watches an open server connection used by the calling thread, with a deadline of
    // statementTimeoutSeconds plus kMarginMs; no deadline when statementTimeoutSeconds is 0 or
    // less. Connections of other drivers are left alone. The watch ends when the connection is
    // closed.
    static void watch(QSqlDatabase& db, int statementTimeoutSeconds);
    // Connections watched now (for tests).
    static int watchedCount();
};
