// The version dispatch of the front operations, the layer's reset, the connections of worker
// threads and the read of a whole network.
#include "DBTools.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <mutex>

#include "DBToolsRoadRows.h"
#include "DbFailureList.h"
#include "DbIdTables.h"
#include "DbOpenRefusal.h"
#include "DbReadSnapshot.h"
#include "DbSchemaProbe.h"
#include "IdTable.h"
#include "KovaGlobals.h"
#include "Net.h"
#include "NetworkFile.h"
#include "SignalStoreV5.h"
#include "Vertex.h"
#include "WriterTransaction.h"

bool DBTools::mbLinkHasRoadId = true;
bool DBTools::mbConnectorHasAreaId = true;

QHash<long, QHash<QString, QList<long>>>& DBTools::mhId = DbIdTables::mhId;
QHash<long, QHash<QString, long>>& DBTools::mhNetMaxId = DbIdTables::mhNetMaxId;
QHash<QString, QString>& DBTools::mhTablePK = DbIdTables::mhTablePK;
QStringList DBTools::mlTableName;
QList<CallDbResult>& DBTools::mlCallDbResult = DbFailureList::mlFailures;

DBTools::DBTools() : QObject(nullptr) {}

DBTools::~DBTools() = default;

long DBTools::selectDbVersion(QSqlDatabase& db)
{
    return NetworkFile::storedVersion(db);
}

void DBTools::forgetOpenedDatabase()
{
    std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
    mhId.clear();
    mhNetMaxId.clear();
    // Key columns and table names describe the database opened before.
    mhTablePK.clear();
    mlTableName.clear();
}

bool DBTools::hasTable(QSqlDatabase& db, const QString& tableName)
{
    return NetworkFile::hasTable(db, tableName);
}

bool DBTools::tableHasField(QSqlDatabase& db, const QString& tableName, const QString& field)
{
    return NetworkFile::tableHasColumn(db, tableName, field);
}

void DBTools::resetState()
{
    DbOpenRefusal::forgetVouch();
    IdTable::failDrawForTest(0);
    NetworkFile::ofOpenNetwork().reset();
    mbLinkHasRoadId = true;
    mbConnectorHasAreaId = true;
    {
        std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
        DbIdTables::mbCachedId = true;
        DbIdTables::mbImporting = false;
        mhId.clear();
        mhNetMaxId.clear();
        mhTablePK.clear();
        mlTableName.clear();
    }
    for (const QList<Vertex*>& vertices : qAsConst(mhLinkVertex))
        qDeleteAll(vertices);
    mhLinkVertex.clear();
    forgetPendingRoadLanes();
    SignalStoreV5::forgetPendingLamps();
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
    const QString name = QStringLiteral("clone_%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    // The by-name clone is the thread-safe form: it only reads the source's settings.
    QSqlDatabase clone = QSqlDatabase::cloneDatabase(source.connectionName(), name);
    if (clone.open())
        NetworkFile::ofOpenNetwork().guard(clone);
    else
        validateDatabase(clone);
    return clone;
}

void DBTools::removeThreadConnection(QSqlDatabase& clone)
{
    const QString name = clone.connectionName();
    clone.close();
    clone = QSqlDatabase();
    if (!name.isEmpty() && QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
}

bool DBTools::beginNetworkRead(QSqlDatabase& db)
{
    const bool server = db.driverName() == QLatin1String("QPSQL");
    if (!beginTransaction(db))
        return false;
    // The first statement of the transaction fixes its moment: on the server the isolation
    // level, on SQLite a read that takes the shared lock now instead of at the first reader.
    if (execChecked(db, server ? QStringLiteral("set transaction isolation level repeatable read")
                               : QStringLiteral("select count(*) from sqlite_master"))) {
        // The tables cannot change under the read: each schema probe is asked once, and
        // the readers may fetch the rows of many records at once and keep them.
        DbSchemaProbe::hold();
        DbReadSnapshot::begin(db);
        return true;
    }
    db.rollback();
    return false;
}

bool DBTools::endNetworkRead(QSqlDatabase& db)
{
    DbReadSnapshot::end(db);
    // Statements prepared on this connection must not outlive it: a later connection of the
    // same name (the loader's clones of each pass) would run them on a closed one.
    if (!DbReadSnapshot::active(db))
        DbSchemaProbe::forget(db);
    DbSchemaProbe::release();
    if (!db.isOpen()) {
        // A connection lost in the read (the driver counts it closed): nothing to end on the
        // server, and the loss is the read's failure.
        validateDatabase(db);
        return false;
    }
    if (db.commit())
        return true;
    // Through the check that reports a lost connection once.
    if (validateDatabase(db))
        addCallDbResult(CallDbResult(QString(), 0, db.lastError().text()));
    db.rollback();
    return false;
}

bool DBTools::execChecked(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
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
