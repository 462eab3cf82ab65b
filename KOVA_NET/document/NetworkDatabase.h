// The database the open network lives in, as the layers above the network library use it
// beyond the reader and the writer: the connection the configuration names, whether the network
// is in a file or on a server, reopening a file, the log rows,
// the display flags of the network's configuration row, a new network on a server and the
// schema version. The database layer does the work (the open network's file, NetworkFile, and the
// record stores); the window library calls these so that it never reaches into the database layer
// for the network's own rows.
// GUI thread only (gDB's thread), like the database layer's network calls.
#pragma once
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

#include "KovaNetGlobal.h"
#include "Logger.h"
#include "RemovalStore.h" // NetRowOwners

class NetworkFile;

namespace NetworkDatabase {

// The connection of the configuration's "__dbdriver", "__dbhost", "__dbport", "__dbname",
// "__dbuser" and "__dbpassword" (a configuration without "__dbdriver", or with a null one, changes nothing). The
// password is handed to the driver only; it is never logged or shown.
KOVA_NET_EXPORT void configureConnection(const QJsonObject& config);
// Whether networks are in files (SQLite) or on a PostgreSQL server, by the configured driver.
KOVA_NET_EXPORT bool inFiles();
KOVA_NET_EXPORT bool onServer();
// The configured database's name (for a file, its path).
KOVA_NET_EXPORT QString configuredName();

// What the loaded plug-in and the models keep in the network's database, as the database layer
// takes it from the document: the plug-in's own tables (name -> its CREATE statement; an open
// adds those a file lacks) and the owners of rows of their own (a save's removal joins them).
// Empty, or null owners, without a plug-in or models.
KOVA_NET_EXPORT QMap<QString, QString> pluginTables();
KOVA_NET_EXPORT NetRowOwners netRowOwners();
// NetworkFile::open of file with the plug-in's tables handed first: every open of the document
// passes here.
KOVA_NET_EXPORT bool openFile(NetworkFile& file, QSqlDatabase& db, const QString& path,
                              bool keepServerConnection = false);

// Opens db on the file (a server's configured database for an empty path); true when open.
KOVA_NET_EXPORT bool reopen(QSqlDatabase& db, const QString& path);
// Opens db on the file, making a file whose header is still scrambled plain first when it does
// not open as it is; true when open.
KOVA_NET_EXPORT bool reopenPlain(QSqlDatabase& db, const QString& path);
// Draws the next free id of the shared id table; false when the database refused.
KOVA_NET_EXPORT bool nextSharedId(QSqlDatabase& db, long& id);

// A row of the network's operation log stamped "yyyyMMddHHmmss" with the time: with the
// plug-in's name, version, uuid and file when a plug-in is loaded (withPlugin), else plain.
// failure (when given) gets the text of the last failure the write met (empty: none).
KOVA_NET_EXPORT bool writeLogRow(QSqlDatabase& db, long netId, const QString& operation, const QDateTime& when,
                                 bool withPlugin = false, QString* failure = nullptr);
// The operation log of netId, to be written into another database with writeLogRows: the rows
// in their order, then a row of operation.
KOVA_NET_EXPORT QList<Logger> readLogRows(QSqlDatabase& db, long netId);
KOVA_NET_EXPORT bool writeLogRows(QSqlDatabase& db, long netId, const QList<Logger>& rows, const QString& operation,
                                  const QDateTime& when);
// Stores the shown-or-hidden state of the background map and of the grid (gNet's configuration).
KOVA_NET_EXPORT bool storeDisplayFlags(QSqlDatabase& db);
KOVA_NET_EXPORT bool storeBackgroundMapShown(QSqlDatabase& db);
KOVA_NET_EXPORT bool storeGridShown(QSqlDatabase& db);

// A new network row netId named name on the server db, with its dictionary (English texts when
// englishTexts), made the open network record.
KOVA_NET_EXPORT void createServerNetwork(QSqlDatabase& db, long netId, const QString& name, bool englishTexts);
// The id a new network on the server db gets: one past the highest (0 for none); -1 when the
// database did not answer.
KOVA_NET_EXPORT long nextServerNetworkId(QSqlDatabase& db);
// Rows db's connection changed since it was opened; -1 where the database cannot tell (not
// SQLite, closed).
KOVA_NET_EXPORT qint64 changedRows(const QSqlDatabase& db);
// Whether db holds several networks (the schema-6 form).
KOVA_NET_EXPORT bool holdsSeveralNetworks(QSqlDatabase& db);
// The schema version of the open network's database.
KOVA_NET_EXPORT int schemaVersion();

} // namespace NetworkDatabase
