/*
 * Gives out the ids of new records and keeps the counters behind them. A draw takes one of several
 * routes, tried in a fixed order: the import's counters in memory, a counter of LaneConnector's
 * own, the in-memory counters of an SQLite file, or the server's counters and sequences. The
 * importing flag and the counters by network and table are shared through DbIdTables and guarded
 * by its id mutex. An import is switched on, draws from memory, and is switched off, which writes
 * its counters to a server; for an SQLite file the write-back at the save does that. After rows
 * arrive with ids of their own, the server's sequences can be restarted above them.
 */
#include "IdTable.h"

#include <QObject>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <mutex>

#include "DBTools_V6.h"
#include "DbFailureList.h"
#include "DbIdTables.h"
#include "DbIdentifier.h"
#include "LaneConnector.h"
#include "Net.h"
#include "NetworkFile.h"
#include "NetworkLayout.h"

// Passes on the network id and schema version of this moment, so a store is made after the open
// has settled them. Before an open the version is the default 2, which would send draws down the
// routes below version 6.
IdTable::IdTable(QSqlDatabase& db) : RecordStore(db, gNet.id(), NetworkFile::ofOpenNetwork().schemaVersion()) {}

namespace {
// Next value of a PostgreSQL sequence that exists; the existence is asked first so that
// a missing sequence does not abort the caller's transaction.
bool dbCoreNextSequenceValue(QSqlDatabase& db, const QString& sequence, long& id)
{
    // The name is compared exactly, case included, so callers pass it in the lower case the server
    // stores for unquoted names.
    QSqlQuery exists(db);
    exists.prepare(QStringLiteral("select 1 from pg_class where relkind = 'S' and relname = :name"));
    exists.bindValue(QStringLiteral(":name"), sequence);
    if (!exists.exec()) {
        DbFailureList::validateQuery(exists);
        return false;
    }
    // A missing sequence returns false without recording a failure, because the caller may have
    // another sequence to try and reports only when none is left.
    if (!exists.next())
        return false;
    // nextval parses its text argument as an identifier, so the name is quoted as one before it
    // goes inside the string literal. A name that cannot be quoted ends the draw before any
    // statement is built from it.
    QString sequenceText;
    if (!DbIdentifier::quote(db, sequence, sequenceText, true))
        return false;
    QSqlQuery query(db);
    query.exec(QStringLiteral("select nextval('%1')").arg(sequenceText));
    if (!DbFailureList::validateQuery(query) || !query.next())
        return false;
    id = static_cast<long>(query.value(0).toLongLong());
    return true;
}

// Stores value as the counter of table in IDGenerater (of network netId on a multi-network
// file). The table name comes from the file's own rows: bound, never pasted. False
// (recorded) when the statement fails.
bool dbCoreWriteIdCounter(QSqlDatabase& db, bool multiNet, long netId, const QString& table, long value)
{
    // This only updates: no row is added for a table that IDGenerater does not list.
    QSqlQuery query(db);
    // On a multi-network file the same table name has a row for each network, so without the NetId
    // condition one network's counter would overwrite the others'.
    if (multiNet) {
        query.prepare(
            QStringLiteral("update IDGenerater set ID = :id where TableName = :tableName and NetId = :netId"));
        query.bindValue(QStringLiteral(":netId"), static_cast<qlonglong>(netId));
    } else {
        query.prepare(QStringLiteral("update IDGenerater set ID = :id where TableName = :tableName"));
    }
    query.bindValue(QStringLiteral(":id"), static_cast<qlonglong>(value));
    query.bindValue(QStringLiteral(":tableName"), table);
    query.exec();
    return DbFailureList::validateQuery(query);
}
// The allocator's test seam (see failDrawForTest), under the id lock.
int gIdDrawFailAt = 0;
int gIdDrawsCounted = 0;
} // namespace

// Counts from this call, starting at 1: after failDrawForTest(3) two draws succeed, the third
// fails and the fourth succeeds again. Zero or a negative nth switches the failure off, since the
// count is raised before it is compared and so never equals 0.
void IdTable::failDrawForTest(int nth)
{
    std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
    gIdDrawFailAt = nth > 0 ? nth : 0;
    gIdDrawsCounted = 0;
}

// The failed draw is included. Shared ids count only on SQLite, where drawSharedId goes through
// drawId; on a server it asks the sequence directly.
int IdTable::drawsForTest()
{
    std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
    return gIdDrawsCounted;
}

// Takes the lock because setImporting changes the flag under it, possibly from another thread.
bool IdTable::isImporting()
{
    std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
    return DbIdTables::mbImporting;
}

QString IdTable::keyColumn(const QString& tableName)
{
    return DbIdTables::keyColumn(tableName);
}

// Asks db itself whether it holds several networks instead of relying on the store's schema
// version, so the answer fits whichever connection is passed.
long IdTable::maxStoredId(QSqlDatabase& db, long netId, const QString& tableName)
{
    return DbIdTables::maxId(db, netId, tableName, NetworkLayout::holdsSeveralNetworks(db));
}

// The order of the branches matters: an import overrides the other routes, LaneConnector's
// included, and the driver is checked before the version, so an SQLite file never reaches the
// server routes. The mutex must be recursive, since switchImporting calls this while setImporting
// already holds it.
bool IdTable::drawId(const QString& tableName, long& id)
{
    QSqlDatabase& db = connection();
    std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
    if (++gIdDrawsCounted == gIdDrawFailAt) {
        DbFailureList::add(CallDbResult(QString(), 0, QObject::tr("无法为表 %1 分配编号").arg(tableName)));
        return false;
    }
    const long netId = this->netId();
    if (DbIdTables::mbImporting) {
        QHash<QString, long>& counters = DbIdTables::mhNetMaxId[netId];
        auto it = counters.find(tableName);
        // A table without a counter continues above the ids it already stores.
        if (it == counters.end())
            it = counters.insert(tableName, maxStoredId(db, netId, tableName));
        // The counter holds the last id given, not the next one: a table whose highest stored id
        // is 41 starts its counter at 41 and hands out 42.
        id = ++it.value();
        return true;
    }
    // Below version 6 these ids come from a counter in memory on both drivers, so neither a
    // sequence nor the counters of DbIdTables advance for them outside an import.
    if (schema() < 6 && tableName == QLatin1String("LaneConnector")) {
        id = ++LaneConnector::generId;
        return true;
    }
    // Nothing reaches a network file before the user saves it: ids drawn while it is read or
    // edited are counted in memory, above every id the file knows, and the save writes the
    // counters with the rows (writeBack).
    if (db.driverName() == QLatin1String("QSQLITE"))
        return DbIdTables::drawInMemory(db, netId, tableName, schema() >= 6, id);
    if (schema() >= 6) {
        return drawOfNetwork(db, netId, tableName, id);
    }
    return drawFromSequences(tableName, id);
}

// Tries the table's own sequence first, for example seq_lane_id for "Lane", then the shared
// seq_table_id. Called with the id lock held by drawId.
bool IdTable::drawFromSequences(const QString& tableName, long& id)
{
    QSqlDatabase& db = connection();
    const QString driver = db.driverName();
    if (driver == QLatin1String("QPSQL")) {
        // The table name becomes part of a sequence name, so anything but a plain identifier is
        // refused before the server is asked.
        if (!DbIdentifier::isPlain(tableName)) {
            DbFailureList::add(CallDbResult(QString(), 0, QObject::tr("无效的表名: %1").arg(tableName)));
            return false;
        }
        if (dbCoreNextSequenceValue(db, QStringLiteral("seq_%1_id").arg(tableName.toLower()), id))
            return true;
        if (dbCoreNextSequenceValue(db, QStringLiteral("seq_table_id"), id))
            return true;
        DbFailureList::add(
            CallDbResult(QString(), 0, QObject::tr("数据库中没有表 %1 的序列, 也没有 seq_table_id").arg(tableName)));
        return false;
    }

    DbFailureList::add(CallDbResult(QString(), 0, QObject::tr("不支持的数据库驱动: %1").arg(driver)));
    return false;
}

// On SQLite the shared ids are an ordinary counter under the name "General", and drawId does the
// locking. On a server seq_table_id is used even while an import runs; the import's counters are
// not consulted.
bool IdTable::drawSharedId(long& id)
{
    QSqlDatabase& db = connection();
    const QString driver = db.driverName();
    if (driver == QLatin1String("QSQLITE"))
        return drawId(QStringLiteral("General"), id);
    if (driver == QLatin1String("QPSQL")) {
        std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
        if (dbCoreNextSequenceValue(db, QStringLiteral("seq_table_id"), id))
            return true;
        DbFailureList::add(CallDbResult(QString(), 0, QObject::tr("数据库中没有序列 seq_table_id")));
        return false;
    }
    DbFailureList::add(CallDbResult(QString(), 0, QObject::tr("不支持的数据库驱动: %1").arg(driver)));
    return false;
}

// Finds the highest primary key value over the base tables of one schema, "public" when none is
// named. Other drivers get 0 and success. When listing tables or keys fails, the result is false
// and maxId may hold only the maximum of the tables read so far.
bool IdTable::readMaxIdOfAllTables(long& maxId, const QString& schemaName)
{
    QSqlDatabase& db = connection();
    maxId = 0;
    if (db.driverName() != QLatin1String("QPSQL"))
        return true;
    const QString schema = schemaName.isEmpty() ? QStringLiteral("public") : schemaName;

    QStringList tables;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("select table_name from information_schema.tables where table_schema = :schema "
                                     "and table_type = 'BASE TABLE' order by table_name"));
        query.bindValue(QStringLiteral(":schema"), schema);
        if (!query.exec())
            return DbFailureList::validateQuery(query);
        while (query.next())
            tables.append(query.value(0).toString());
    }

    bool ok = true;
    for (const QString& table : qAsConst(tables)) {
        if (!ok)
            break;
        QSqlQuery keys(db);
        keys.prepare(QStringLiteral(
            "SELECT tc.constraint_name, tc.table_name, kcu.column_name FROM information_schema.table_constraints AS tc "
            "JOIN information_schema.key_column_usage AS kcu ON tc.constraint_name = kcu.constraint_name "
            "AND tc.table_schema = kcu.table_schema "
            "WHERE tc.constraint_type = 'PRIMARY KEY' AND tc.table_name = :tableName AND tc.table_schema = :schema"));
        keys.bindValue(QStringLiteral(":tableName"), table);
        keys.bindValue(QStringLiteral(":schema"), schema);
        if (!keys.exec()) {
            DbFailureList::validateQuery(keys);
            ok = false;
            break;
        }
        QStringList columns;
        while (keys.next())
            columns.append(keys.value(2).toString());
        for (const QString& column : qAsConst(columns)) {
            // A network's number is not a record id, so it is passed over both in composite keys
            // and as the key of the net table; restartServerSequences handles seq_net_id
            // separately.
            if (column.compare(QLatin1String("netid"), Qt::CaseInsensitive) == 0)
                continue;
            // Names come from the server's catalogue and are quoted exactly; a name that
            // is not a plain identifier belongs to no table of a network and is skipped.
            QString columnText;
            QString schemaText;
            QString tableText;
            if (!DbIdentifier::quote(db, column, columnText, true) ||
                !DbIdentifier::quote(db, schema, schemaText, true) || !DbIdentifier::quote(db, table, tableText, true))
                continue;
            QSqlQuery max(db);
            if (!max.exec(QStringLiteral("select max(%1) from %2.%3").arg(columnText, schemaText, tableText)) ||
                !max.next())
                continue;
            // Text keys that do not convert to a number are ignored, and the null maximum of an
            // empty table cannot exceed maxId, which starts at 0.
            bool numeric = false;
            const qlonglong value = max.value(0).toLongLong(&numeric);
            if (numeric && value > maxId)
                maxId = static_cast<long>(value);
        }
    }
    return ok;
}

// Asking for the state already in force does nothing, so a repeated start does not draw new
// starting values over the running counters. Ending an import first empties the layer's failure
// list: whatever the import recorded must be read before this call.
StoreReply<bool> IdTable::setImporting(bool importing)
{
    std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
    if (importing == DbIdTables::mbImporting)
        return StoreReply<bool>(true, {});
    if (!importing)
        DbFailureList::clear();
    return run([&] { return switchImporting(importing); });
}

bool IdTable::switchImporting(bool importing)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    const bool multiNet = schema() >= 6;

    if (importing) {
        // The names are collected and the query is closed before the first draw, because drawing
        // may run statements on the same connection.
        QStringList names;
        {
            QSqlQuery query(db);
            if (multiNet) {
                query.prepare(QStringLiteral("select TableName from IDGenerater where NetId = :netId"));
                query.bindValue(QStringLiteral(":netId"), static_cast<qlonglong>(netId));
            } else {
                query.prepare(QStringLiteral("select TableName from IDGenerater"));
            }
            query.exec();
            while (query.next())
                names.append(query.value(0).toString());
        }
        for (const QString& name : qAsConst(names)) {
            long id = 0;
            // One id is drawn by the normal route and becomes the counter's start: a draw of 101
            // makes 102 the table's first import id, and 101 itself goes unused. The flag must
            // still be off here, or drawId would count from the very counters being set up.
            drawId(name, id);
            DbIdTables::mhNetMaxId[netId][name] = id;
        }
        DbIdTables::mbImporting = true;
        return true;
    }

    DbIdTables::mhId.clear();
    // The mode is off from here on, whatever the writes below return.
    DbIdTables::mbImporting = false;
    // A network file keeps the import's counters in memory, as every other draw's: the save
    // writes them with the rows (writeBack), and an import left unsaved leaves the file as it was.
    if (db.driverName() == QLatin1String("QSQLITE"))
        return true;
    // Only the current network's counters are written; with none counted the loop has nothing to
    // do.
    const QHash<QString, long> counters = DbIdTables::mhNetMaxId.value(netId);
    // Joins a transaction the caller holds open (never commits it early).
    const bool own = beginWriterTransaction();
    bool written = own;
    for (auto it = counters.cbegin(); it != counters.cend(); ++it)
        written = dbCoreWriteIdCounter(db, multiNet, netId, it.key(), it.value()) && written;
    if (own)
        written = commitOrRollback(true) && written;
    return written;
}

// With ownTransaction false the caller holds the transaction: a failure is only returned, and
// counters already raised stay in that transaction until the caller rolls it back. A server needs
// nothing here and gets true.
bool IdTable::writeBackReserved(bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (db.driverName() != QLatin1String("QSQLITE"))
        return true;
    std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
    const long netId = this->netId();
    const bool multiNet = schema() >= 6;
    if (ownTransaction && !beginWriterTransaction())
        return false;

    // Every counter of the session that is above the file's: the file then hands out no id the
    // session gave, whether its record was saved or undone before.
    // A file of one network takes every counter of the session, whichever network id was current
    // when an id was drawn (a read draws before it knows the network's id).
    QHash<QString, long> counted = DbIdTables::mhNetMaxId.value(netId);
    // The highest count for a table wins. If Link reached 12 under network id 0 and 9 under the
    // current id 3, the file gets 12. A multi-network file skips this merge, as each network there
    // has its own counter.
    if (!multiNet)
        for (auto net = DbIdTables::mhNetMaxId.cbegin(); net != DbIdTables::mhNetMaxId.cend(); ++net)
            for (auto it = net.value().cbegin(); it != net.value().cend(); ++it)
                counted[it.key()] = std::max(counted.value(it.key(), 0), it.value());
    bool ok = true;
    for (auto it = counted.cbegin(); it != counted.cend() && ok; ++it)
        ok = DbIdTables::raiseStoredCounter(db, netId, it.key(), multiNet, it.value());
    // A partial write-back is not kept.
    return ownTransaction ? commitOrRollback(ok) : ok;
}

// A failed step does not stop the table sequences after it, but it makes the result false and
// leaves seq_table_id untouched.
bool IdTable::restartServerSequences(const QString& schemaName)
{
    QSqlDatabase& db = connection();
    if (db.driverName() != QLatin1String("QPSQL"))
        return true;

    bool ok = true;
    // Yields the first free id: a maximum of 57 gives 58, and an empty table's null reads as 0 and
    // gives 1. The returned flag tells only whether this query worked, so one table's failure does
    // not keep the next table's sequence from being restarted.
    const auto maxPlusOne = [&](const QString& select, qlonglong& value) {
        QSqlQuery query(db);
        query.exec(select);
        const bool checked = DbFailureList::validateQuery(query);
        ok = ok && checked;
        value = 1;
        if (checked && query.next())
            value = query.value(0).toLongLong() + 1;
        return checked;
    };
    // RESTART sets the value the next nextval returns, hence the maximum plus one. The statement
    // takes no bound values, so the text is assembled, from the literal names below and a number.
    const auto restart = [&](const char* sequence, qlonglong value) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("alter sequence %1 RESTART %2").arg(QLatin1String(sequence)).arg(value));
        const bool checked = DbFailureList::validateQuery(query);
        ok = ok && checked;
    };

    qlonglong value = 1;
    if (maxPlusOne(QStringLiteral("select max(netid) from net"), value))
        restart("seq_net_id", value);
    if (maxPlusOne(QStringLiteral("select max(linkid) from Link"), value))
        restart("seq_link_id", value);
    if (maxPlusOne(QStringLiteral("select max(laneid) from lane"), value))
        restart("seq_lane_id", value);
    if (maxPlusOne(QStringLiteral("select max(connid) from connector"), value))
        restart("seq_connector_id", value);
    qlonglong vertexNext = 1;
    if (maxPlusOne(QStringLiteral("select max(vertexid) from vertex"), vertexNext))
        restart("seq_vertex_id", vertexNext);

    long allTablesMax = 0;
    if (ok)
        ok = readMaxIdOfAllTables(allTablesMax, schemaName);
    else
        allTablesMax = 0;

    // Drawing a value reads the sequence's present position and uses that value up. It enters the
    // maximum below so that the restart never moves the shared sequence back over ids already
    // handed out but not stored.
    qlonglong general = 0;
    {
        QSqlQuery query(db);
        query.exec(QStringLiteral("select nextval('\"seq_table_id\"')"));
        if (DbFailureList::validateQuery(query) && query.next())
            general = query.value(0).toLongLong();
    }
    // vertexNext is already one past the highest vertex, so the one is taken off before comparing.
    // With vertexNext 58, a table maximum of 240 and a drawn value of 300, the sequence restarts
    // at 301.
    const qlonglong restartValue = std::max({vertexNext - 1, static_cast<qlonglong>(allTablesMax), general}) + 1;
    if (ok) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("alter sequence seq_table_id RESTART %1").arg(restartValue));
        ok = DbFailureList::validateQuery(query);
    }
    return ok;
}
