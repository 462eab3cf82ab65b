// Reset of the record and database library (see kovatest::resetGlobalState), through the
// library's own calls: the open network is taken down and released, every database
// connection (gDB and gDBForBackup included) is closed and removed, both database
// layers forget their settings, id blocks, key tables, failure lists and read caches, and
// the network's tables of types and compositions start over. Linked as
// an object library so that its registration always runs.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <mutex>
#include <shared_mutex>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "KovaDbGlobals.h"
#include "KovaTestDb.h"
#include "KovaTestSupport.h"
#include "Link.h"
#include "NetworkStores.h"

namespace kovatest {
void closeConnection(QSqlDatabase& db)
{
    const QString name = db.connectionName();
    db.close();
    db = QSqlDatabase();
    const QString connection = name.isEmpty() ? QLatin1String(QSqlDatabase::defaultConnection) : name;
    if (QSqlDatabase::contains(connection))
        QSqlDatabase::removeDatabase(connection);
}

void closeAllDbConnections()
{
    gDB.close();
    gDB = QSqlDatabase();
    gDBForBackup.close();
    gDBForBackup = QSqlDatabase();
    for (const QString& name : QSqlDatabase::connectionNames()) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

void resetDatabaseState()
{
    gNet.removeNet();
    Net::releaseNet();
    gNet = Net();
    closeAllDbConnections();
    DBTools::resetState();
    DBTools_V6::resetState();
    NetworkStores::resetState();
    Link::setLaneIdAllocator(Link::LaneIdAllocator());
    {
        std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
        ghVehicleType.clear();
    }
    ghVehicleComposition.clear();
    ghPedestrianType.clear();
    ghPedestrianComposition.clear();
    glLinkType.clear();
    gsDbPath.clear();
    gSpecialWords = SpecialWords();
}

QString hideRowsFromIndex(const QString& path, const QString& index, const QString& rowFilter)
{
    // Each step on a connection of its own, so that the next one reads the schema afresh:
    // the index is taken out of the schema (its pages stay), the rows go back into the table
    // with their row ids while SQLite does not know the index, then the index returns.
    const QString name = QStringLiteral("kovatest_index_damage");
    const auto run = [&name, &path](const QStringList& statements, QStringList* firstColumn) -> QString {
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            if (!db.open())
                error = db.lastError().text();
            for (const QString& statement : statements) {
                if (!error.isEmpty())
                    break;
                QSqlQuery query(db);
                if (!query.exec(statement))
                    error = statement + QStringLiteral(": ") + query.lastError().text();
                while (firstColumn && query.next()) {
                    for (int i = 0; i < query.record().count(); ++i)
                        firstColumn->append(query.value(i).toString());
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return error;
    };
    QStringList found;
    QString error = run({QStringLiteral("select tbl_name, rootpage, sql from sqlite_master where type = 'index' and "
                                        "name = '%1'")
                             .arg(index)},
                        &found);
    if (!error.isEmpty() || found.size() != 3 || found.at(2).isEmpty())
        return QStringLiteral("no index %1 with a definition in %2 %3").arg(index, path, error);
    const QString table = found.at(0);
    const QString rootPage = found.at(1);
    QString definition = found.at(2);
    definition.replace(QLatin1Char('\''), QStringLiteral("''"));
    QStringList columns;
    error = run({QStringLiteral("select name from pragma_table_info('%1')").arg(table)}, &columns);
    if (!error.isEmpty() || columns.isEmpty())
        return QStringLiteral("no columns of %1: %2").arg(table, error);

    const QString hidden = QStringLiteral("KovaTestHiddenRows");
    error = run({QStringLiteral("create table %1 as select rowid as hiddenRowId, * from %2 where %3")
                     .arg(hidden, table, rowFilter),
                 QStringLiteral("delete from %1 where %2").arg(table, rowFilter)},
                nullptr);
    if (error.isEmpty())
        error = run({QStringLiteral("pragma writable_schema = 1"),
                     QStringLiteral("delete from sqlite_master where type = 'index' and name = '%1'").arg(index)},
                    nullptr);
    if (error.isEmpty())
        error = run({QStringLiteral("insert into %1 (rowid, %2) select * from %3")
                         .arg(table, columns.join(QStringLiteral(", ")), hidden)},
                    nullptr);
    if (error.isEmpty())
        error = run({QStringLiteral("pragma writable_schema = 1"),
                     QStringLiteral("insert into sqlite_master (type, name, tbl_name, rootpage, sql) values ('index', "
                                    "'%1', '%2', %3, '%4')")
                         .arg(index, table, rootPage, definition)},
                    nullptr);
    if (error.isEmpty())
        error = run({QStringLiteral("drop table %1").arg(hidden)}, nullptr);
    return error;
}
} // namespace kovatest

namespace {
const bool registered = kovatest::registerReset(kovatest::ResetLayer::Database, &kovatest::resetDatabaseState);
} // namespace
