// Small helpers shared by the road store of single-network databases and the other stores of
// that layout: JSON column values, reading the columns of a result row by name without regard
// to letter case, the optional columns of the road tables probed once per connection and
// schema, and the statements of the readers prepared once per connection. Internal to KOVA_DB. The only
// state is kept per thread (each thread reads on its own connection) and holds no
// connection object.
#pragma once
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <iterator>
#include <memory>

#include "DBTools.h"
#include "DbFailureList.h"
#include "DbIdentifier.h"
#include "DbJsonTexts.h"
#include "DbReadSnapshot.h"
#include "DbRowColumns.h"
#include "DbRowValue.h"

namespace dbioroad {

// A JSON column value: compact UTF-8 JSON, a byte string on SQLite and text elsewhere.
inline QVariant jsonColumnValue(const QSqlDatabase& db, const QJsonObject& object)
{
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    if (db.driverName() == QLatin1String("QSQLITE"))
        return QVariant(bytes);
    return QVariant(QString::fromUtf8(bytes));
}

// Parses a JSON column into target. Empty text, text that is not JSON and a document
// whose top level is not an object leave target as it was (false).
inline bool parseJsonColumn(const QVariant& value, QJsonObject& target)
{
    if (!value.isValid() || value.isNull())
        return false;
    const QByteArray bytes = value.type() == QVariant::ByteArray ? value.toByteArray() : value.toString().toUtf8();
    if (bytes.isEmpty())
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    target = document.object();
    return true;
}

// parseJsonColumn through texts: a text equal to one parsed before for the same record is
// not parsed again.
inline void readJsonColumn(const QVariant& value, QJsonObject& target, DbJsonTexts& texts)
{
    texts.read(value, target, &parseJsonColumn);
}

// A whole number (DbRowValue::wholeOf: a real value is cut toward zero, 2.7 gives 2;
// NULL gives 0).
inline qint64 wholeOf(const QVariant& value)
{
    return DbRowValue::wholeOf(value);
}

// A flag (DbRowValue::flagOf): true for a non-zero number and for any text other than
// "", "0" and "false".
inline bool flagOf(const QVariant& value)
{
    return DbRowValue::flagOf(value);
}

// The columns of a result by lower-case name (DbRowColumns).
using RowColumns = DbRowColumns;

// The column names of one table, read with one statement on SQLite, answering as
// DBTools::tableHasField does (a column whose name contains the text, letter case counts).
// Other drivers ask tableHasField per column.
class TableColumns
{
public:
    TableColumns(QSqlDatabase& db, const QString& table) : mDb(db), mTable(table)
    {
        mSqlite = db.driverName() == QLatin1String("QSQLITE");
        QString tableText;
        if (!mSqlite || !DbIdentifier::quote(db, table, tableText))
            return;
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tableText)))
            return;
        while (query.next())
            mNames.append(query.value(1).toString());
    }
    bool has(const QString& field) const
    {
        if (!mSqlite)
            return DBTools::tableHasField(mDb, mTable, field);
        for (const QString& name : mNames) {
            if (name.contains(field, Qt::CaseSensitive))
                return true;
        }
        return false;
    }

private:
    QSqlDatabase& mDb;
    QString mTable;
    bool mSqlite = false;
    QStringList mNames;
};

// Optional columns of the road tables, probed once per call of a writer or reader: those
// of Link and Lane, or those of Connector and LaneConnector.
struct RoadColumns
{
    enum Tables { LinkTables, ConnectorTables };

    RoadColumns() = default;
    RoadColumns(QSqlDatabase& db, Tables tables)
    {
        if (tables == LinkTables) {
            probeLinkTables(db);
        } else {
            probeConnectorTables(db);
        }
    }

    void probeLinkTables(QSqlDatabase& db)
    {
        const TableColumns link(db, QStringLiteral("Link"));
        linkJson = link.has(QStringLiteral("centerLinePointsJson"));
        linkAutoZ = link.has(QStringLiteral("autoZ"));
        const TableColumns lane(db, QStringLiteral("Lane"));
        laneJson = lane.has(QStringLiteral("centerLinePointsJson"));
        laneSerialMisspelt = lane.has(QStringLiteral("SerialNnumber"));
        laneEmergency = lane.has(QStringLiteral("emergencyLane"));
    }

    void probeConnectorTables(QSqlDatabase& db)
    {
        const TableColumns connector(db, QStringLiteral("Connector"));
        connectorJson = connector.has(QStringLiteral("leftBreakPointsJson"));
        connectorExt1 = connector.has(QStringLiteral("ext1"));
        connectorExt2 = connector.has(QStringLiteral("ext2"));
        connectorExtSize = connector.has(QStringLiteral("extSize"));
        connectorAreaId = connector.has(QStringLiteral("connAreaId"));
        const TableColumns laneConnector(db, QStringLiteral("LaneConnector"));
        laneConnectorCenter = laneConnector.has(QStringLiteral("centerLinePointsJson"));
        laneConnectorLeft = laneConnector.has(QStringLiteral("leftBreakPointsJson"));
        laneConnectorRight = laneConnector.has(QStringLiteral("rightBreakPointsJson"));
        laneConnectorOther = laneConnector.has(QStringLiteral("otherAttrsJson"));
    }

    bool linkJson = false;
    bool linkAutoZ = false;
    bool laneJson = false;
    bool laneSerialMisspelt = false;
    bool laneEmergency = false;
    bool connectorJson = false;
    bool connectorExt1 = false;
    bool connectorExt2 = false;
    bool connectorExtSize = false;
    bool connectorAreaId = false;
    bool laneConnectorCenter = false;
    bool laneConnectorLeft = false;
    bool laneConnectorRight = false;
    bool laneConnectorOther = false;

    // The same answers, probed once per connection and schema: on SQLite the probes are
    // kept per thread (each thread reads on its own connection) under the connection, its
    // file and the file's schema version, which SQLite raises with every change of a
    // table, so one cheap statement replaces the two table probes of every call. Other
    // drivers probe every time.
    static RoadColumns probe(QSqlDatabase& db, Tables tables);
};

// A statement of the road readers, prepared once per thread and connection and kept in a
// per-thread cache, so that reading thousands of links does not parse the same statement
// text thousands of times. The cache holds no connection object: a statement whose
// connection was closed has been finalised by the driver and is prepared again, and the
// statements of a removed connection are dropped when another one is looked up. A
// statement that cannot be prepared is run as a plain query, so that its failure is
// recorded as before. The statement is finished (reset, no lock kept) when the handle goes.
class CachedRoadStatement
{
public:
    CachedRoadStatement(QSqlDatabase& db, const QString& text) : mText(text)
    {
        struct Connection
        {
            QPointer<QSqlDriver> driver;
            QHash<QString, std::shared_ptr<QSqlQuery>> statements;
        };
        thread_local QHash<QString, Connection> cache;
        const QString key = db.connectionName() + QLatin1Char('\n') + db.databaseName();
        auto found = cache.find(key);
        if (found == cache.end() || found->driver != db.driver()) {
            // Forget connections that are gone before adding this one.
            for (auto it = cache.begin(); it != cache.end();)
                it = it->driver.isNull() ? cache.erase(it) : std::next(it);
            found = cache.insert(key, Connection{db.driver(), {}});
        }
        std::shared_ptr<QSqlQuery>& cached = found->statements[text];
        // A statement still held by an outer handle of this thread is not shared: the
        // inner one gets a statement of its own.
        const bool busy = cached && cached.use_count() > 1;
        if (cached && !busy && liveStatement(*cached)) {
            mQuery = cached;
            return;
        }
        auto query = std::make_shared<QSqlQuery>(db);
        query->setForwardOnly(true);
        if (query->prepare(text) && liveStatement(*query)) {
            if (!busy)
                cached = query;
        } else {
            if (!busy)
                cached.reset();
            mPlain = true;
        }
        mQuery = query;
    }
    ~CachedRoadStatement() { mQuery->finish(); }
    CachedRoadStatement(const CachedRoadStatement&) = delete;
    CachedRoadStatement& operator=(const CachedRoadStatement&) = delete;

    // Binds the id (when the statement has ":id"), runs the statement and checks it; a
    // failure is recorded (DbFailureList).
    bool run(qint64 id)
    {
        if (mPlain)
            mQuery->prepare(mText);
        mQuery->bindValue(QStringLiteral(":id"), id);
        mQuery->exec();
        return DbFailureList::validateQuery(*mQuery);
    }
    bool run()
    {
        if (mPlain)
            mQuery->exec(mText);
        else
            mQuery->exec();
        return DbFailureList::validateQuery(*mQuery);
    }
    QSqlQuery& query() { return *mQuery; }

private:
    // True while the driver still holds the prepared statement (closing the connection
    // finalises it).
    static bool liveStatement(const QSqlQuery& query)
    {
        const QSqlResult* result = query.result();
        if (!result || !query.driver())
            return false;
        const QVariant handle = result->handle();
        return handle.isValid() && handle.constData() && *static_cast<void* const*>(handle.constData()) != nullptr;
    }

    QString mText;
    std::shared_ptr<QSqlQuery> mQuery;
    bool mPlain = false;
};

// DBTools::selectDbVersion on a statement prepared once per thread and connection: the
// same statement, check and answer (versionId of the first row narrowed to 32 bits; 0 when
// the table has no row or the select fails), for the version test every reader of a link
// or connector makes before it reads.
inline long roadDbVersion(QSqlDatabase& db)
{
    // Inside a network read the version cannot change: asked once per read.
    struct KnownVersion
    {
        bool known = false;
        long version = 0;
    };
    KnownVersion* known = DbReadSnapshot::store<KnownVersion>(db, "DBTools.roadDbVersion");
    if (known && known->known)
        return known->version;
    CachedRoadStatement statement(db, QStringLiteral("select * from DbVersion"));
    if (!statement.run() || !statement.query().next())
        return 0;
    const long version =
        static_cast<long>(static_cast<qint32>(statement.query().value(QStringLiteral("versionId")).toLongLong()));
    if (known)
        *known = KnownVersion{true, version};
    return version;
}

// Key of one open SQLite connection: its name, its file and its native handle (a new
// handle for every open, so a reopened connection never finds the probes of a closed one
// unless the handle is reused for the same file; NetworkFile::open forgets them for that).
inline QString roadConnectionKey(const QSqlDatabase& db)
{
    quintptr handle = 0;
    if (const QSqlDriver* driver = db.driver()) {
        const QVariant native = driver->handle();
        if (native.isValid() && native.data())
            handle = reinterpret_cast<quintptr>(*static_cast<void* const*>(native.constData()));
    }
    return db.connectionName() + QLatin1Char('\n') + db.databaseName() + QLatin1Char('\n') + QString::number(handle);
}

// The road column probes kept on the calling thread, per connection key (see probe below).
struct RoadColumnsEntry
{
    qint64 schemaVersion = -1;
    bool known[2] = {false, false};
    RoadColumns columns[2];
};
inline QHash<QString, RoadColumnsEntry>& roadColumnsCache()
{
    // Per thread: no lock, and nothing here refers to a connection object.
    thread_local QHash<QString, RoadColumnsEntry> cache;
    return cache;
}

// Forgets the calling thread's probes of db's connection name and file under every handle.
// For an open of that connection: the new open may be handed the freed handle of the old one,
// and a file replaced at the same path can have the same schema version, so the old probes
// would be taken for the new file's.
inline void forgetRoadColumns(const QSqlDatabase& db)
{
    const QString prefix = db.connectionName() + QLatin1Char('\n') + db.databaseName() + QLatin1Char('\n');
    QHash<QString, RoadColumnsEntry>& cache = roadColumnsCache();
    for (auto it = cache.begin(); it != cache.end();)
        it = it.key().startsWith(prefix) ? cache.erase(it) : std::next(it);
}

inline RoadColumns RoadColumns::probe(QSqlDatabase& db, Tables tables)
{
    if (db.driverName() != QLatin1String("QSQLITE"))
        return RoadColumns(db, tables);
    qint64 schemaVersion = -1;
    {
        CachedRoadStatement statement(db, QStringLiteral("PRAGMA schema_version"));
        if (!statement.run() || !statement.query().next())
            return RoadColumns(db, tables);
        schemaVersion = statement.query().value(0).toLongLong();
    }
    RoadColumnsEntry& entry = roadColumnsCache()[roadConnectionKey(db)];
    if (entry.schemaVersion != schemaVersion) {
        entry = RoadColumnsEntry();
        entry.schemaVersion = schemaVersion;
    }
    const int slot = tables == LinkTables ? 0 : 1;
    if (!entry.known[slot]) {
        entry.columns[slot] = RoadColumns(db, tables);
        entry.known[slot] = true;
    }
    return entry.columns[slot];
}

} // namespace dbioroad
