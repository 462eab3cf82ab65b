/*
 * Answers questions about tables and columns from the driver's catalogue and, while a hold is open
 * on the calling thread, keeps the answers and the prepared statements for reuse. Table lookups go
 * through a per-thread cache; column lookups check the cache first, then fall back to a
 * single-table probe whose answer is stored. On a PostgreSQL connection one bulk query can fill
 * the column cache beforehand. Without a hold nothing is stored and each call asks again. Since
 * held answers are not refreshed, a schema change under a hold must be followed by forgetting the
 * connection.
 */
#include "DbSchemaProbe.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <iterator>
#include <memory>

namespace {

// What the probes learnt under a hold, per thread (each thread works on its own
// connections), keyed by connection name.
struct SchemaProbeCache
{
    // Nesting depth of the holds; the four containers below are filled only while it is above
    // zero.
    int holds = 0;
    QHash<QString, QStringList> tables;                    // connection -> tables
    QHash<QString, QStringList> columns;                   // connection + '\n' + lower-case table -> columns
    QHash<QString, std::shared_ptr<QSqlQuery>> statements; // connection + '\n' + text -> prepared
    QSet<QString> allColumns;                              // connections whose every table's columns are in columns
};

SchemaProbeCache& schemaProbeCache()
{
    // One cache per thread needs no lock, but a hold taken on one thread gives no caching to
    // another.
    thread_local SchemaProbeCache cache;
    return cache;
}

} // namespace

void DbSchemaProbe::hold()
{
    ++schemaProbeCache().holds;
}

void DbSchemaProbe::release()
{
    SchemaProbeCache& cache = schemaProbeCache();
    // Two nested holds count 2, 1, 0, and only the step to 0 clears; a release with no hold open
    // does nothing, so the count cannot go negative.
    if (cache.holds > 0 && --cache.holds == 0) {
        cache.tables.clear();
        cache.columns.clear();
        cache.statements.clear();
        cache.allColumns.clear();
    }
}

void DbSchemaProbe::forget(const QSqlDatabase& db)
{
    SchemaProbeCache& cache = schemaProbeCache();
    const QString name = db.connectionName();
    // The line break ends the name, so forgetting connection "a" leaves the entries of connection
    // "ab" in place.
    const QString prefix = name + QLatin1Char('\n');
    cache.tables.remove(name);
    cache.allColumns.remove(name);
    for (auto it = cache.columns.begin(); it != cache.columns.end();)
        it = it.key().startsWith(prefix) ? cache.columns.erase(it) : std::next(it);
    for (auto it = cache.statements.begin(); it != cache.statements.end();)
        it = it.key().startsWith(prefix) ? cache.statements.erase(it) : std::next(it);
}

QSqlQuery& DbSchemaProbe::preparedStatement(QSqlDatabase& db, const QString& statement, std::unique_ptr<QSqlQuery>& own)
{
    SchemaProbeCache& cache = schemaProbeCache();
    if (cache.holds == 0) {
        // The returned reference points into own, so the caller must keep own alive while using
        // the statement.
        own = std::make_unique<QSqlQuery>(db);
        own->prepare(statement);
        return *own;
    }
    // The map may move its entries when it grows, but the query itself stays at its heap address,
    // so references handed out earlier hold until the last release or a forget.
    std::shared_ptr<QSqlQuery>& held = cache.statements[db.connectionName() + QLatin1Char('\n') + statement];
    if (!held) {
        held = std::make_shared<QSqlQuery>(db);
        held->prepare(statement);
    }
    return *held;
}

bool DbSchemaProbe::tableExists(QSqlDatabase& db, const QString& table)
{
    SchemaProbeCache& cache = schemaProbeCache();
    QStringList tables;
    // Testing for the key rather than for a non-empty list lets a database without tables be
    // answered from the cache too.
    if (cache.holds > 0 && cache.tables.contains(db.connectionName())) {
        tables = cache.tables.value(db.connectionName());
    } else {
        tables = db.tables(QSql::Tables);
        if (cache.holds > 0)
            cache.tables.insert(db.connectionName(), tables);
    }
    for (const QString& name : tables) {
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool DbSchemaProbe::tableHasColumn(QSqlDatabase& db, const QString& table, const QString& column)
{
    return tableColumns(db, table).contains(column.toLower());
}

QStringList DbSchemaProbe::tableColumns(QSqlDatabase& db, const QString& table)
{
    SchemaProbeCache& cache = schemaProbeCache();
    if (cache.holds == 0)
        return probeTableColumns(db, table);
    // Lower-casing the table makes "Link" and "LINK" share one entry, and matches the keys
    // learnAllColumns writes.
    const QString key = db.connectionName() + QLatin1Char('\n') + table.toLower();
    const auto known = cache.columns.constFind(key);
    if (known != cache.columns.constEnd())
        return known.value();
    // A table the schema-wide look-up did not list has no columns (it does not exist).
    if (cache.allColumns.contains(db.connectionName()))
        return QStringList();
    const QStringList columns = probeTableColumns(db, table);
    cache.columns.insert(key, columns);
    return columns;
}

QStringList DbSchemaProbe::probeTableColumns(QSqlDatabase& db, const QString& table)
{
    QStringList columns;
    if (db.driverName() == QLatin1String("QPSQL")) {
        // The server folds unquoted names to lower case; ask its catalogue directly.
        QSqlQuery query(db);
        const bool queryPrepared =
            query.prepare(QStringLiteral("select column_name from information_schema.columns where "
                                         "table_schema = current_schema() and lower(table_name) = lower(:tableName)"));
        query.bindValue(QStringLiteral(":tableName"), table);
        if (queryPrepared && query.exec()) {
            while (query.next())
                columns << query.value(0).toString().toLower();
        }
        return columns;
    }
    // A missing table yields an empty record, hence an empty list.
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i).toLower();
    return columns;
}

void DbSchemaProbe::learnAllColumns(QSqlDatabase& db)
{
    SchemaProbeCache& cache = schemaProbeCache();
    const QString name = db.connectionName();
    if (cache.holds == 0 || db.driverName() != QLatin1String("QPSQL") || cache.allColumns.contains(name))
        return;
    // The same catalogue and the same folding as probeTableColumns, for every table at once, each
    // table's columns in their order.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select lower(table_name), column_name from information_schema.columns where "
                                   "table_schema = current_schema() order by 1, ordinal_position")))
        return;
    QHash<QString, QStringList> learnt;
    while (query.next())
        learnt[query.value(0).toString()] << query.value(1).toString().toLower();
    const QString prefix = name + QLatin1Char('\n');
    for (auto it = learnt.cbegin(); it != learnt.cend(); ++it)
        cache.columns.insert(prefix + it.key(), it.value());
    // Marked only after the look-up succeeded, because from here on tableColumns takes an unlisted
    // table as missing instead of probing it.
    cache.allColumns.insert(name);
}
