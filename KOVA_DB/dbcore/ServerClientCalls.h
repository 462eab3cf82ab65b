// The few calls of the server client library (libpq) that the connection watchers make
// (DbConnectionLoss, DbStatementWatchdog), found at run time in the copy that Qt's PostgreSQL
// driver loaded. Every connection they are given is a handle of that driver, so the library is in
// the process whenever one of them is called; a program that never opens a server network (a
// window-less run on a network file) then maps neither it nor its TLS, Kerberos and LDAP libraries,
// about 5 MB resident that their start-up code touched in every program that linked them.
// No library found, or a call missing from it, answers as a connection about which nothing is known:
// status CONNECTION_BAD is never claimed, no socket, no cancel, no message, no event procedure.
// Threads: any; the look-up is made once, under std::call_once.
#pragma once
#include <libpq-events.h>
#include <libpq-fe.h>

#include "KovaDbGlobal.h"

namespace serverclient {
// Whether the library and every call below were found (loading it if no driver had).
KOVA_DB_EXPORT bool available();
// PQstatus; CONNECTION_OK when the library is not found (no loss is claimed).
KOVA_DB_EXPORT ConnStatusType status(const PGconn* connection);
// PQtransactionStatus; PQTRANS_UNKNOWN when the library is not found.
KOVA_DB_EXPORT PGTransactionStatusType transactionStatus(const PGconn* connection);
// PQsocket; -1 when the library is not found.
KOVA_DB_EXPORT int socket(const PGconn* connection);
// PQerrorMessage; "" when the library is not found.
KOVA_DB_EXPORT const char* errorMessage(const PGconn* connection);
// PQregisterEventProc; 0 (not registered) when the library is not found.
KOVA_DB_EXPORT int registerEventProc(PGconn* connection, PGEventProc proc, const char* name, void* passThrough);
// PQgetCancel, PQcancel, PQfreeCancel; null, 0 and nothing when the library is not found.
KOVA_DB_EXPORT PGcancel* getCancel(PGconn* connection);
KOVA_DB_EXPORT int cancel(PGcancel* cancel, char* errorBuffer, int errorBufferSize);
KOVA_DB_EXPORT void freeCancel(PGcancel* cancel);
} // namespace serverclient
