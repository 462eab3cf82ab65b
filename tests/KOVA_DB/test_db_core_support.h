// Helpers of the tests of the single-network database layer: small network databases
// made by the tests themselves (SQLite files of schema 5 or of the multi-network layout,
// a throw-away database on the PostgreSQL server), byte comparisons of files, and the
// clean-up that closes and removes every connection, gDB and gDBForBackup included.
#pragma once
#include "KovaTestDb.h"
#include <gtest/gtest.h>

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "KovaTestSupport.h"

namespace dbcoretest {

// Options of a schema-5 test file.
struct CoreFileOptions
{
    int version = 5;             // DbVersion row; < 0: no row at all
    bool linkHasRoadId = true;   // Link has the column "roadid"
    bool connectorAreaId = true; // Connector has the column "connAreaId"
    bool pedestrianTrace = true; // SimulateConfiguration has "recordPedestrianTrace"
};

// Creates a schema-5 network file at path (replacing one) and closes it again.
void createCoreFile(const QString& path, const CoreFileOptions& options = CoreFileOptions());
// Creates an SQLite file in the multi-network layout (NetId columns) with DbVersion 6.
void createMultiNetFile(const QString& path);
// Creates the multi-network tables (with a DbVersion 6 row) on an open connection.
void createMultiNetTables(QSqlDatabase& db);
// A path below the test's private folder.
QString tempPath(const QString& fileName);

// Opens an extra SQLite connection to path under name.
QSqlDatabase openSqlite(const QString& path, const QString& name);
// Closes db and removes its connection name.
using kovatest::closeConnection;
// Closes and removes every connection (gDB and gDBForBackup included).
void closeAllConnections();

bool exec(QSqlDatabase& db, const QString& statement);
QVariant scalar(QSqlDatabase& db, const QString& statement);

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

// A database of its own on the PostgreSQL server named by PGHOST/PGPORT/PGUSER/PGPASSWORD,
// created in the constructor and dropped in the destructor.
class PgScratchDatabase
{
public:
    PgScratchDatabase();
    ~PgScratchDatabase();
    static bool serverConfigured();
    QString name() const { return mName; }
    // Opens a connection to the scratch database under connectionName.
    QSqlDatabase open(const QString& connectionName) const;
    QString error() const { return mError; }
    bool created() const { return mCreated; }

private:
    QString mName;
    QString mError;
    bool mCreated = false;
};

// Every message of the process while it lives (the previous handler is restored after).
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    QStringList messages() const;
    bool contains(const QString& text) const;
};

// Each test starts and ends with no connection and the layer's default settings (the
// reset of the shared base fixture).
class DbCoreFixture : public kovatest::Test
{};

} // namespace dbcoretest
