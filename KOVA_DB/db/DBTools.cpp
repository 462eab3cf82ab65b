// The version dispatch of the front operations, the layer's reset and the connections of worker
// threads.
#include "DBTools.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <mutex>

#include "DbFailureList.h"
#include "DbIdTables.h"
#include "KovaGlobals.h"
#include "Net.h"
#include "NetworkLayout.h"
#include "Vertex.h"
#include "WriterTransaction.h"

bool DBTools::mbLinkHasRoadId = true;
bool DBTools::mbConnectorHasAreaId = true;

// These are references to the tables in DbIdTables, not copies, so clearing mhId here empties the
// one shared with DBTools_V6.
QHash<long, QHash<QString, QList<long>>>& DBTools::mhId = DbIdTables::mhId;
QHash<long, QHash<QString, long>>& DBTools::mhNetMaxId = DbIdTables::mhNetMaxId;
QHash<QString, QString>& DBTools::mhTablePK = DbIdTables::mhTablePK;
QList<CallDbResult>& DBTools::mlCallDbResult = DbFailureList::mlFailures;

DBTools::DBTools() : QObject(nullptr) {}

DBTools::~DBTools() = default;

long DBTools::selectDbVersion(QSqlDatabase& db)
{
    return NetworkLayout::storedVersion(db);
}

void DBTools::forgetOpenedDatabase(const QString& database)
{
    std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
    mhId.clear();
    // Compared before the kept name is overwritten below; the other way round the two would always
    // match and old counts would stay. Reopening the same path with a highest id of 120 keeps the
    // 120, another path drops it.
    if (database != DbIdTables::msCountedDatabase)
        mhNetMaxId.clear();
    DbIdTables::msCountedDatabase = database;
    // Key columns and table names describe the database opened before.
    mhTablePK.clear();
    DbIdTables::mlTableName.clear();
}

bool DBTools::hasTable(QSqlDatabase& db, const QString& tableName)
{
    return NetworkLayout::hasTable(db, tableName);
}

bool DBTools::tableHasField(QSqlDatabase& db, const QString& tableName, const QString& field)
{
    return NetworkLayout::tableHasColumn(db, tableName, field);
}

void DBTools::resetState()
{
    mbLinkHasRoadId = true;
    mbConnectorHasAreaId = true;
    {
        // The inner block releases the id lock before the failure list is cleared.
        std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
        DbIdTables::mbCachedId = true;
        DbIdTables::mbImporting = false;
        mhId.clear();
        mhNetMaxId.clear();
        DbIdTables::msCountedDatabase.clear();
        mhTablePK.clear();
        DbIdTables::mlTableName.clear();
    }
    DbFailureList::clear();
}

bool DBTools::isMultiNetDatabase(QSqlDatabase& db)
{
    return selectDbVersion(db) >= 6;
}

long DBTools::currentNetId()
{
    return gNet.id();
}

QSqlDatabase DBTools::cloneConnectionForThread(const QSqlDatabase& source)
{
    // One name per thread, for example clone_4660 for thread id 4660, so a second call in the same
    // thread replaces its first clone.
    const QString name = QStringLiteral("clone_%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    // The system can reuse the id of a finished thread, so the name may still be registered. The
    // handle used for closing is a temporary and is gone before removeDatabase runs.
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    // The by-name clone is the thread-safe form: it only reads the source's settings.
    QSqlDatabase clone = QSqlDatabase::cloneDatabase(source.connectionName(), name);
    if (!clone.open())
        DbFailureList::validateDatabase(clone);
    return clone;
}

void DBTools::removeThreadConnection(QSqlDatabase& clone)
{
    // Read first, because the handle has no connection name once it is reset.
    const QString name = clone.connectionName();
    clone.close();
    // Drops the caller's handle, since Qt expects a connection to be out of use when it is
    // removed. Queries made on the clone must be destroyed before this call for the same reason.
    clone = QSqlDatabase();
    if (!name.isEmpty() && QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
}

bool DBTools::execChecked(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    // The return value is not needed: validateQuery takes the outcome from the query's error and
    // records it.
    query.exec(statement);
    return validateQuery(query);
}

bool DBTools::beginTransaction(QSqlDatabase& db)
{
    return WriterTransaction::begin(db, &DBTools::addCallDbResult);
}

bool DBTools::commitOrRollback(QSqlDatabase& db, bool ok)
{
    return WriterTransaction::finish(db, ok, &DBTools::addCallDbResult);
}
