// The database the open network lives in, as one object: the settings the layer connects with
// (an SQLite network file, or a database on a PostgreSQL server), opening it with the checks
// that refuse a damaged or foreign one, keeping a server connection that still answers, the
// schema version the open found, and the probes of its tables that tell its layout.
//
// Owner: the open network's file is one per process (it belongs with gDB, the connection the
// network is read and written through); the network document holds it (NetworkReader and
// NetworkWriter take it when they are made) and the window's configuration sets its settings.
// The probes of a layout on any connection (version row, tables, columns) are NetworkLayout's
// (dbcore), which the layer's lower parts call too.
//
// Threads: the GUI thread (gDB's) opens, configures and reads the kept version; loader threads
// make their clones (cloneForThread) and read the statement guard only, between opens.
#pragma once
#include <QJsonObject>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

#include "DbConnections.h" // gDB
#include "KovaDbGlobal.h"

// How the layer connects: a plain value, changed between opens.
struct KOVA_DB_EXPORT DbConnectionSettings
{
    QString driver = QStringLiteral("QSQLITE"); // "QSQLITE" (network file) or "QPSQL" (PostgreSQL server)
    QString host = QStringLiteral("localhost"); // server host
    int port = 5432;                            // server port; never read from the layer's configuration
    QString name;                               // database name; for SQLite the path of the network file
    QString user;                               // user name
    QString password;                           // password: a setting only, never logged or shown
    // Guards of a server connection, so that a server that stops answering becomes a recorded
    // failure instead of a wait without end. Seconds; 0 switches a guard off.
    int connectTimeout = 10;    // "__dbconnecttimeout": connecting (the server's client library counts at least 2)
    int keepaliveIdle = 10;     // "__dbkeepaliveidle": silence before the first keepalive probe
    int keepaliveInterval = 5;  // "__dbkeepaliveinterval": between unanswered probes
    int keepaliveCount = 3;     // "__dbkeepalivecount": unanswered probes that end the connection
    int statementTimeout = 300; // "__dbstatementtimeout": longest single statement on the server

    bool inFile() const { return driver == QLatin1String("QSQLITE"); }
    bool onServer() const { return driver == QLatin1String("QPSQL"); }
    // Connect options of a server connection made from the guards.
    QString serverConnectOptions() const;
    // Takes the settings from the application configuration ("__dbdriver", "__dbhost",
    // "__dbname", "__dbuser", "__dbpassword" and the guards; a key missing or null keeps its
    // setting, a guard value that is not a whole number of seconds from 0 to a day is ignored)
    // and the id block switch "__cacheid".
    void apply(const QJsonObject& config);
};

class KOVA_DB_EXPORT NetworkFile
{
public:
    // Highest schema version this build can open.
    static constexpr int kNewestSchema = 6;

    // The file of the open network (gDB's).
    static NetworkFile& ofOpenNetwork();

    NetworkFile() = default;
    NetworkFile(const NetworkFile&) = delete;
    NetworkFile& operator=(const NetworkFile&) = delete;

    // The settings the next open connects with; the window's configuration and hosts change
    // them between opens.
    const DbConnectionSettings& settings() const { return mSettings; }
    DbConnectionSettings& settings() { return mSettings; }

    // Reads the settings from the application configuration, connects db under the default
    // connection name, checks it and reads its version. False (with the reason in the layer's
    // failure list and the log) for an empty or missing SQLite path, a file that is not a
    // network database or that SQLite's integrity check finds damaged (pages or indexes), an
    // unreachable server, a version row that is not a whole number in range or contradicts the
    // layout of the tables (a multi-network id table with a version below 6, or the reverse), or
    // a version newer than this build knows; the file on disk is then left as it was and db is
    // closed. An SQLite file accepted is brought up to the current table set before anything is
    // read.
    // With keepServerConnection, db when it is already the default connection, open on exactly
    // the server, database, account and options the settings name, idle and answering, is kept
    // instead of connecting again (a connection costs the password's hashing on both sides);
    // everything else is done as for a new connection.
    bool open(QSqlDatabase& db, const QString& path, bool clearIdCache, bool keepServerConnection = false);
    // Whether db is what such an open keeps: the open default server connection to exactly the
    // settings, outside any transaction (or inside the read it holds for the open that follows,
    // DbSharedRead::hold) and answering a statement now.
    bool keepsServerConnection(QSqlDatabase& db) const;
    // Replaces the toolkit's default connection by one made from the settings and opens it
    // (the caller checks the outcome); with keepServerConnection an open default connection that
    // keepsServerConnection accepts stays instead.
    void connect(QSqlDatabase& db, bool keepServerConnection = false) const;
    // Puts the statement guard on a connection of the same database (a loader thread's clone).
    void guard(QSqlDatabase& db) const;
    // A connection a worker thread may use: a clone of source named "clone_<thread id>", opened
    // in the calling thread and guarded as this file's connections are. A QSqlDatabase may only
    // be used by the thread that made it, so loader threads never touch gDB itself. Returns the
    // clone (check isOpen()); the failure, if any, is in the layer's failure list. Close it with
    // DBTools::removeThreadConnection.
    QSqlDatabase cloneForThread(const QSqlDatabase& source) const;

    // The schema version as the open found it (0: a file of the single-network layout without a
    // version row); 2 until a database is opened. The reader sets it for what it reads as (1 for
    // a file of the first generation).
    int schemaVersion() const { return mSchemaVersion; }
    void setSchemaVersion(int version) { mSchemaVersion = version; }

    // The tables the loaded plug-in keeps in the network's database (name -> its CREATE
    // statement, as the plug-in gives them): open adds those an SQLite file lacks. The document
    // hands them before it opens; none until then.
    const QMap<QString, QString>& pluginTables() const { return mPluginTables; }
    void setPluginTables(const QMap<QString, QString>& tables) { mPluginTables = tables; }

    // Back to the start: default settings, schema version 2, no plug-in tables. Connections are
    // left alone.
    void reset();

    // ---- Probes of any connection (reads only; the layout's own are NetworkLayout's) ----
    // Why a server database already connected cannot be read as a network database (its version
    // row is missing or not a whole number in range, or contradicts its tables, or the connection
    // was lost meanwhile), as open refuses a file; empty when it can, and for an SQLite file
    // (open checked it).
    static QString serverOpenRefusal(QSqlDatabase& db);
    // Brings a probe's own copy of a network file (never the open network's connection) up to the
    // current table set, leaving what the layer keeps of the network that is open as it was.
    void upgradeCopy(QSqlDatabase& copy) const;

private:
    DbConnectionSettings mSettings;
    int mSchemaVersion = 2;
    QMap<QString, QString> mPluginTables;
};
