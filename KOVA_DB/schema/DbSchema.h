// Table definitions and seed rows of the network database, per schema generation and
// database engine, kept as SQL resource files of this library; also the names of the
// template databases that new network files are copied from. Static members only, no
// state: callable from any thread. Used by the template builder (tools/mktemplate, which
// reads the same SQL files) and by the database layer (version probes, dictionary rows,
// creating the tables of a new database on a PostgreSQL server).
#pragma once
#include <QString>
#include <QStringList>

#include "KovaDbGlobal.h"

class QSqlDatabase;
class QVariant;

class KOVA_DB_EXPORT DbSchema
{
public:
    // Schema generations; the value is the `versionId` of the `DbVersion` row.
    enum Generation {
        International = 3, // single network, English seed texts
        Current = 5,       // single network, Chinese seed texts
        MultiNetwork = 6   // several networks per database, every table keyed by network id
    };
    enum Engine { Sqlite, Postgres };

    // ":/Resources/EmptyNet/EmptyNet/" (with the trailing slash).
    static QString templateFolder();
    // Resource name of the template of a generation: with `releaseLine4` the names of the
    // current release line ("EmptyNet_V4_V2.1.1", "EmptyNet_V4_V3.0.0", "EmptyNet_V4_V6.0.0"),
    // otherwise those of the line before ("EmptyNet_V2.1.1", "EmptyNet_V3.0.0",
    // "EmptyNet_V6.0.0"). A name says nothing about whether the resource exists.
    static QString templateName(Generation gen, bool releaseLine4 = true);
    // templateFolder() + templateName(gen, releaseLine4).
    static QString templatePath(Generation gen, bool releaseLine4 = true);
    // Every template name embedded in this library, aliases included.
    static QStringList embeddedTemplateNames();
    // The template a new network file starts from: `language` is the configuration value
    // "__language" (invalid or null when absent), `requestedVersion` the schema version asked
    // for (5 by default), `releaseMajor` the major number of the current release. A language
    // other than "zh_CN" picks the international template, a version above 5 the multi-network
    // one; a major number above 3 picks the names of release line 4. Returns the resource path.
    static QString selectTemplate(const QVariant& language, int requestedVersion, int releaseMajor);
    // Makes `filePath` a byte-for-byte copy of the template resource `resourcePath`, replacing
    // a file that is there. The copy is written beside the target and renamed over it only when
    // complete, so a failure (missing resource, unwritable folder) leaves an existing file as it
    // was. The new file is readable and writable by its owner. `errorText` receives the reason
    // of a failure.
    static bool copyTemplate(const QString& resourcePath, const QString& filePath, QString* errorText = nullptr);

    // The whole SQL script of a generation and engine: table definitions or seed rows.
    // Empty for a combination that does not exist (single-network generations on a server).
    static QString tableScript(Generation gen, Engine engine);
    static QString seedScript(Generation gen, Engine engine);
    // The scripts split into single statements, in order (CREATE TABLE, CREATE SEQUENCE,
    // INSERT), without trailing ';'.
    static QStringList tableStatements(Generation gen, Engine engine);
    static QStringList seedStatements(Generation gen, Engine engine);
    // The table names as the definitions spell them, in definition order (SQLite's own
    // `sqlite_sequence` is not among them).
    static QStringList tableNames(Generation gen, Engine engine);
    // The CREATE TABLE statement of one table, found without regard to letter case;
    // empty when the generation has no such table.
    static QString createStatement(Generation gen, Engine engine, const QString& table);
    // Sequences of a server database: "seq_<name>_id" for the allocator names that have
    // their own, and the general "seq_table_id".
    static QStringList postgresSequenceNames();

    // The tables that hold one network's rows, in deletion order (children before their
    // parents), without the loosely keyed ones below. Not listed, so kept when a network
    // is removed: Net, the settings tables, IDGenerater, Logger and the built-in models' tables.
    static const QStringList& networkTables();
    // Tables the writers fill for every schema, some without a network column on older
    // files: arterial main lines and the vehicle and lane-change restrictions of lanes and
    // connectors. They are rewritten with the network and so are cleared with it.
    static const QStringList& looselyKeyedNetworkTables();

    // Creates the version-6 tables, sequences and the `DbVersion` row in the current schema of
    // an open PostgreSQL connection, all in one transaction. Refuses (false) a connection that
    // is not PostgreSQL, is not open, or already has a `DbVersion` table; on a failed statement
    // everything is rolled back. `errorText` (optional) receives the reason of a failure.
    static bool createPostgresTables(QSqlDatabase& db, QString* errorText = nullptr);

    // Splits an SQL script at the ';' that end statements, ignoring ';' inside quoted texts,
    // quoted or bracketed names and "--" comments; comments are dropped, statements trimmed.
    static QStringList splitStatements(const QString& script);

private:
    static QString readResource(const QString& fileName);
    // The table a CREATE TABLE statement defines; empty for any other statement.
    static QString createdTableName(const QString& statement);
};
