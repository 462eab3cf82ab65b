// Probes of a network database's layout on any connection they are given (the open network's, a
// probe's copy, a test's file): the schema version its DbVersion row holds, whether it lays out
// several networks, which tables and columns it has, and whether it is a file of the first
// generation. Reads only; static functions over the caller's connection, on its thread.
#pragma once
#include <QSqlDatabase>
#include <QString>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT NetworkLayout
{
public:
    NetworkLayout() = delete;

    // What the DbVersion row says: nothing readable (no table, no row or a failed select),
    // a whole number in 1 .. 2^31 - 1, or anything else (a fraction, text, NULL, a number out
    // of that range), which no release has written.
    struct StoredVersion
    {
        enum State { Missing, Valid, Invalid } state = Missing;
        long version = 0;
        QString text; // the stored value as text, for messages
    };
    static StoredVersion readVersion(QSqlDatabase& db);

    // Schema version stored in db's DbVersion table; 0 when unreadable or when the row holds no
    // whole number from 1 to 2^31 - 1 (the open refuses such a file).
    static long storedVersion(QSqlDatabase& db);
    // True for the layout of several networks in one database (schema version 6 and later).
    static bool holdsSeveralNetworks(QSqlDatabase& db);
    // Whether db has the table (on SQLite by its name as created, letter case counting).
    static bool hasTable(QSqlDatabase& db, const QString& table);
    // Whether the table has a column of exactly that name (letter case ignored); false for a
    // missing table.
    static bool tableHasColumn(QSqlDatabase& db, const QString& table, const QString& column);
    // Whether an SQLite file still has the first generation's misspelt lane column
    // ("SerialNnumber" in table Lane): such a file is read as schema version 1. False on a server.
    static bool isFirstGeneration(QSqlDatabase& db);
};
