// Two maintenance operations on the open network database: moving it from its SQLite file to
// the PostgreSQL server the configuration names, and rewriting the Chinese vocabulary words an
// older database stores into their English forms. Static functions over the caller's
// connection, run on the thread that owns it (the GUI thread for gDB).
#pragma once
#include <QSqlDatabase>

#include "KovaDbGlobal.h"
#include "RemovalStore.h" // NetRowOwners

class KOVA_DB_EXPORT NetTransfer
{
public:
    NetTransfer() = delete;

    // Moves the layer from the open SQLite network file to the PostgreSQL server named by
    // the configuration ("__pgdbdriver", "__pgdbhost", "__pgdbport", "__pgdbname",
    // "__pgdbuser", "__pgdbpassword"; a missing or null key keeps the setting): closes the
    // file, opens the server as the default connection (db then refers to it), sets the
    // kept schema version to 3 and clears network 1 there. False at once for a database
    // that is not SQLite, and, with the file left open and every setting unchanged, for a
    // configuration that names no server (a non-SQLite driver, a host, and a database
    // name given by the configuration itself); false with the failure recorded when the server
    // cannot be opened (the file is then closed and the settings keep the copied values) or
    // network 1 cannot be cleared. The password is never logged.
    static bool transToPostgreSql(QSqlDatabase& db, const NetRowOwners& owners);
    // Rewrites the Chinese vocabulary words stored by an older database into their English
    // forms, stamps DbVersion as version 3 and switches gSpecialWords to English words.
    // One transaction: every update is checked, and only when all of them succeeded is it
    // committed and the vocabulary switched; otherwise everything is rolled back, the
    // failures are in the failure list and the answer is false.
    static bool updateZhToEn(QSqlDatabase& db);
};
