/*
 * Prepares gDB for one back end per test and takes it down again. SetUp branches on the test
 * parameter: the SQLite back ends copy a template to a temporary file, the server one creates a
 * database that mPg owns, and both end in NetworkFile::open. The destructor forgets the network in
 * memory first, then closes gDB, then drops mPg. On a skipped or failed setup mPg can still be
 * null, and its reset then does nothing.
 */
#include "test_db_backends.h"

#include <QSqlError>
#include <QSqlQuery>

#include "DBTools.h"
#include "DbSchema.h"
#include "Net.h"
#include "NetworkFile.h"
#include "test_db_v6_support.h"

namespace dbbackend {

std::string backendName(Backend backend)
{
    switch (backend) {
    case Backend::Schema5Sqlite:
        return "Schema5Sqlite";
    case Backend::Schema6Sqlite:
        return "Schema6Sqlite";
    case Backend::Schema6Postgres:
        return "Schema6Postgres";
    }
    return "Unknown";
}

std::ostream& operator<<(std::ostream& out, Backend backend)
{
    return out << backendName(backend);
}

std::vector<Backend> allBackends()
{
    return {Backend::Schema5Sqlite, Backend::Schema6Sqlite, Backend::Schema6Postgres};
}

std::vector<Backend> multiNetworkBackends()
{
    return {Backend::Schema6Sqlite, Backend::Schema6Postgres};
}

DbBackendTest::DbBackendTest() = default;

// The server drops a database only when no connection uses it: gDB is closed before the
// throw-away database goes (the shared reset after this destructor does the rest).
DbBackendTest::~DbBackendTest()
{
    forgetLoadedNetwork();
    kovatest::closeConnection(gDB);
    mPg.reset();
}

void DbBackendTest::SetUp()
{
    if (!server()) {
        const QString path = kovatest::tempRoot() + QStringLiteral("/roundtrip.kova");
        // Only Schema6Sqlite gets the MultiNetwork template on this path, since the server case
        // does not come here.
        const DbSchema::Generation generation = multiNetwork() ? DbSchema::MultiNetwork : DbSchema::Current;
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(generation), path, &error)) << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        return;
    }
    if (!dbv6test::PgDatabase::serverConfigured())
        GTEST_SKIP() << "no PostgreSQL server configured (PGHOST)";
    QString error;
    ASSERT_TRUE(dbv6test::openPostgresV6(mPg, QStringLiteral("roundtrip_pg"), {kNetId}, &error)) << error.toStdString();
    // Has to come before the open below: under QPSQL the database name is taken from the settings,
    // not from the path.
    dbv6test::nameInLayerSettings(mPg->db());
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPg->db().databaseName(), true));
}

QVariant DbBackendTest::scalar(const QString& statement)
{
    QSqlQuery query(gDB);
    // A statement that runs but returns no row fails the test as well; count() then turns the
    // invalid QVariant into 0.
    if (!query.exec(statement) || !query.next()) {
        ADD_FAILURE() << statement.toStdString() << ": " << query.lastError().text().toStdString();
        return QVariant();
    }
    return query.value(0);
}

void DbBackendTest::forgetLoadedNetwork()
{
    gNet.removeNet();
    Net::releaseNet();
}

} // namespace dbbackend
