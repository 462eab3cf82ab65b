// File work around saving and opening network files, done so that a process killed at any
// moment leaves every network file whole: whole-file changes (backup copies, header
// toggles, Save As targets) are made on a copy beside the file, flushed to disk and renamed
// over the file in one step. Also the names the saver uses (backups, "-副本" copies,
// temporary networks), the normal permissions of a network file, and the numbered points
// of a save at which a test can stop the process.
// GUI thread only (the database calls use gDB's thread).
#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

#include "KovaNetGlobal.h"

namespace NetFileSafety {

// Points of a save and a Save As, in their order, and of an open; a test's hook may stop the
// process there (or damage what the open reads next).
enum KillPoint {
    BeforeBackup = 1,  // the log row is written, nothing else
    BackupCopied,      // the backup copy exists under its temporary name
    BackupDone,        // the backup is in place
    TransactionOpen,   // the network's rows are being replaced, nothing committed
    RowsRemoved,       // the old rows are deleted inside the transaction
    RowsWritten,       // every element is written, not yet committed
    Committed,         // the new network is committed
    SaveAsCopyMade,    // Save As: the copy that receives the network exists beside the target
    SaveAsCopyWritten, // Save As: the copy holds the new network, not yet renamed
    SaveAsRenamed,     // Save As: the target holds the new network
    HeaderCopyToggled, // a header toggle: the toggled copy exists, not yet renamed
    OpenLinksBuilt,    // an open: the network that was open is closed, the new one's links are built
};
using KillHook = std::function<void(int point)>;
// Installs the hook called at every point (an empty hook removes it).
KOVA_NET_EXPORT void setKillHook(KillHook hook);
KOVA_NET_EXPORT void killPoint(int point);

// Gives the owner read and write permission on the file (and keeps its other bits): the
// sound form of clearing a read-only mark. False when the file is missing.
KOVA_NET_EXPORT bool setNormalPermissions(const QString& path);

// Flushes a file's contents to disk.
KOVA_NET_EXPORT bool syncFile(const QString& path);
// Renames from over to in one step (to is replaced when it exists).
KOVA_NET_EXPORT bool replaceFile(const QString& from, const QString& to);
// Copies src to dst through a flushed copy beside dst renamed into place. When
// replaceExisting is false an existing dst is left alone and the answer is false.
KOVA_NET_EXPORT bool copyFileSafely(const QString& src, const QString& dst, bool replaceExisting);
// The name of the whole copy that a change of path is prepared in (same folder).
KOVA_NET_EXPORT QString workCopyPath(const QString& path);
// Removes the work copies in the folder left by processes that no longer run (a Save As or
// a backup killed midway); returns how many were removed.
KOVA_NET_EXPORT int removeStaleWorkCopies(const QString& folder);

// True when the file at path begins as every plain SQLite file does (its header not scrambled).
KOVA_NET_EXPORT bool headerIsPlain(const QString& path);
// Toggles the header of the file with the key of the schema version (0: the kept version)
// through a toggled copy renamed over the file.
KOVA_NET_EXPORT bool toggleHeaderSafely(QSqlDatabase& db, const QString& path, int version);
// Scrambles a plain network file (leaves a scrambled one alone) the same way.
KOVA_NET_EXPORT bool scrambleFileSafely(QSqlDatabase& db, const QString& path);

// --- Names ---
// The file name up to its first dot.
KOVA_NET_EXPORT QString baseName(const QString& path);
// A temporary network: its database name holds ".tmp" after its first character.
KOVA_NET_EXPORT bool isTemporaryNetwork(const QString& databaseName);
// Whether the file at path can be a network file, judged without touching the open network
// and without writing: an SQLite file (with a scrambled header of an old generation too) that,
// when its header is plain, holds the id table every network has. False with, in detail, what
// the file is instead (SQLite's own text where it gave one) for anything else.
KOVA_NET_EXPORT bool mayBeNetworkFile(const QString& path, QString* detail = nullptr);
// Why the network file at path would be refused by an open, judged read-only in a connection
// of its own before anything of the open network is given up: a damaged file or version row,
// a missing table, a value no reader can use (the row checks of the read). Empty when none
// was found. A file the open upgrades before it reads (a toggled header of the oldest
// generations, a version before 5) is judged on an upgraded copy in a temporary folder; one no
// such copy can be made of is left to the open.
KOVA_NET_EXPORT QStringList openFailures(const QString& path);
// The same for network netId of the PostgreSQL database the open connection server is connected
// to. Judged on server itself when an open that keeps the server connection would keep it
// (NetworkFile::keepsServerConnection: idle, answering, the settings the open connects with), else on
// a connection of its own with server's settings (server busy in a transaction, broken, or
// connected otherwise). Empty when none was found, when server is no open server connection
// (nothing is open to keep then) and for no chosen network.
// When it finds none, the transaction it judged in stays open (on its own connection read-only),
// until the open that follows takes its snapshot (takeServerVouch) or it is released: an open
// that reads at that snapshot reads the rows the probe judged, and need not run the row rules
// again (only the reference look-ups whose bad rows are refusals). On server the open keeps the
// connection and reads on in that transaction (DbSharedRead::hold).
KOVA_NET_EXPORT QStringList serverOpenFailures(const QSqlDatabase& server, long netId);
// The snapshot of the probe that found nothing for network netId of the server, database and
// account db is connected to, or an empty text (another network or server, no such probe; for a
// probe judged on the window's connection, any connection but that one still inside the
// transaction). The probe is kept until releaseServerVouch; only one is held.
KOVA_NET_EXPORT QString takeServerVouch(const QSqlDatabase& db, long netId);
// Ends the held probe's transaction and closes its own connection (nothing when none is held;
// the window's connection stays open, and a transaction its open took over stays the open's).
KOVA_NET_EXPORT void releaseServerVouch();
// The name of the held probe's own connection (empty when none or when it judged on the
// window's): an open that closes every connection before its read leaves this one to
// releaseServerVouch.
KOVA_NET_EXPORT QString heldServerProbeName();
// The text of the box that refuses such an open: where (a path or a network's name), how many
// failures, the first ten.
KOVA_NET_EXPORT QString refusedOpenText(const QString& where, const QStringList& failures);
// The texts a failure box lists: the first ten, then one line counting the rest.
KOVA_NET_EXPORT QStringList listedTexts(const QStringList& texts);
// Whether an SQLite failure text says that another connection (another program, as a rule) holds
// the file locked: the file is whole, and the same step may succeed once that program closes it.
KOVA_NET_EXPORT bool isHeldLocked(const QString& sqliteText);
// The boxes of an open and of a save refused for that reason: where (the file's path) is held by
// another program, what is left as it was, and to try again once that program has closed it.
KOVA_NET_EXPORT QString heldFileOpenText(const QString& where);
KOVA_NET_EXPORT QString heldFileSaveText(const QString& where);
// "\" becomes "/", ".kova" is appended to a name without suffix.
KOVA_NET_EXPORT QString normalisedNetPath(const QString& path);
// The path itself when free, else the first free "%1/%2-副本%3.%4".
KOVA_NET_EXPORT QString uniqueCopyPath(const QString& path);

// --- Backups ---
// Backups of the network file in the folder: regular files named "<file name>_<yyyyMMddhhmmss>.backup"
// after the network file's whole name.
KOVA_NET_EXPORT QStringList backupsOf(const QString& netPath, const QString& backupDir);
// The backup name of a save at `now`.
KOVA_NET_EXPORT QString backupPath(const QString& netPath, const QString& backupDir, const QDateTime& now);
// Deletes the oldest backups (modified before the present second) until fewer than 10 remain.
KOVA_NET_EXPORT void pruneBackups(const QString& netPath, const QString& backupDir, const QDateTime& now);
// Prunes, copies the network file to its backup name (never over an existing backup) and
// scrambles the copy before it takes its name. False when no backup was made.
KOVA_NET_EXPORT bool makeBackup(QSqlDatabase& db, const QString& netPath, const QString& backupDir,
                                const QDateTime& now);

} // namespace NetFileSafety
