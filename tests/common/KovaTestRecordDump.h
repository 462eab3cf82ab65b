// A network file's records as text, for tests that compare a network before and after an edit,
// a save and a reopen, or an edit that failed and must have changed nothing. Every table of a
// SQLite file, its rows in a stable order (by every column), one line per row.
#pragma once
#include <QString>
#include <QStringList>

namespace recorddump {

// "Table|col=value|..." per row, tables by name. NULL is "NULL", reals keep 12 significant
// digits, blobs are hex. The tables named in skipTables (logs, for example) are left out.
// Read through a connection of its own; an unreadable file gives one line "ERROR|...".
QStringList dumpDatabaseFile(const QString& path, const QStringList& skipTables = {});

// Fails the current test with the rows only one side has, when the dumps differ.
void expectSameDump(const QStringList& before, const QStringList& after, const QString& context = QString());

} // namespace recorddump
