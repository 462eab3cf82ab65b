// Helpers of the multi-network database tests: fresh schema-6 databases on SQLite (from
// the built-in template when the library carries it) and on a throw-away PostgreSQL
// database, and small statement helpers. Every connection made here is closed and
// removed by its owner before the test ends.
#pragma once
#include "KovaTestDb.h"
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

#include "KovaTestSupport.h"
#include "test_db_core_support.h"

namespace dbv6test {

// Tables every test database gets (created when missing), in the dialect of the driver.
void createV6Tables(QSqlDatabase& db);
// A new SQLite schema-6 database file under the test's temporary folder, opened under
// connectionName ("" = the default connection). pathOut receives its path. A file not made whole
// (a full disk) comes back closed, with a failure naming it.
QSqlDatabase createSqliteV6(const QString& connectionName, QString* pathOut = nullptr);
// Closes the connection and removes its name.
using kovatest::closeConnection;

// Runs a statement; false (with a test failure message) when it fails. First column of
// the first row, or an invalid value. (The helpers of the single-network tests.)
using dbcoretest::exec;
using dbcoretest::scalar;
// Adds network rows (Net table) with the given ids.
void addNetworks(QSqlDatabase& db, const QList<long>& ids);
// Adds a vehicle type row (VehicleType table) of a network.
void addVehicleTypeRow(QSqlDatabase& db, long netId, long code, const QString& name);

// A database of its own on the PostgreSQL server named by PGHOST/PGPORT/PGUSER/
// PGPASSWORD; created in the constructor and dropped in the destructor.
class PgDatabase
{
public:
    explicit PgDatabase(const QString& connectionName);
    ~PgDatabase();
    static bool serverConfigured();
    bool isOpen() const { return mDb.isOpen(); }
    QSqlDatabase& db() { return mDb; }
    QString error() const { return mError; }

private:
    QSqlDatabase mDb;
    QString mName;
    QString mAdminConnection;
    QString mError;
};

// Empties the failure lists of both database tool classes.
void clearCallResults();

// Opens a throw-away PostgreSQL database (see PgDatabase) into pg, creates every table of
// the current layout and adds the given networks; false with the reason in errorOut when
// the database or its tables can't be made.
bool openPostgresV6(std::unique_ptr<PgDatabase>& pg, const QString& connectionName, const QList<long>& networks,
                    QString* errorOut);

// Makes the database layer's connection settings name the database of db, so that
// NetworkFile::open reaches it (the shared reset between tests restores them).
void nameInLayerSettings(const QSqlDatabase& db);

// Base of the PostgreSQL fixtures: skips without a configured server, clears both failure
// lists and opens a throw-away schema-6 database holding the given networks. A subclass
// with more set-up calls this SetUp first and returns when it skipped or failed (ready()).
class PostgresV6Test : public kovatest::Test
{
protected:
    explicit PostgresV6Test(const QString& connectionName, const QList<long>& networks = {1, 2})
        : mConnectionName(connectionName), mNetworks(networks)
    {}
    void SetUp() override
    {
        if (!PgDatabase::serverConfigured())
            GTEST_SKIP() << "no PostgreSQL server configured (PGHOST)";
        QString error;
        ASSERT_TRUE(openPostgresV6(mPg, mConnectionName, mNetworks, &error)) << error.toStdString();
    }
    bool ready() const { return mPg && !IsSkipped() && !HasFatalFailure(); }
    QSqlDatabase& db() { return mPg->db(); }

    std::unique_ptr<PgDatabase> mPg;

private:
    QString mConnectionName;
    QList<long> mNetworks;
};

} // namespace dbv6test
