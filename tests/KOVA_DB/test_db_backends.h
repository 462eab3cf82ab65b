// The back ends a network is saved to, as one parameter of the round-trip tests: a
// schema-5 file and a schema-6 file, each made from the shipped template, and a schema-6
// database on the PostgreSQL server (skipped when no server is configured, PGHOST unset).
// Each is opened as gDB through NetworkFile::open, as the application opens a
// network, and the tests write and read through the DBTools front functions, which hand
// the schema-6 calls to the multi-network layer.
#pragma once
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>
#include <ostream>
#include <vector>

#include "KovaTestSupport.h"

namespace dbv6test {
class PgDatabase;
}

namespace dbbackend {

enum class Backend { Schema5Sqlite, Schema6Sqlite, Schema6Postgres };

// "Schema5Sqlite", ... (the test names' suffix).
std::string backendName(Backend backend);
std::ostream& operator<<(std::ostream& out, Backend backend);

// Every back end, and the schema-6 ones only.
std::vector<Backend> allBackends();
std::vector<Backend> multiNetworkBackends();
// For INSTANTIATE_TEST_SUITE_P: names the cases after the back end.
struct BackendNamer
{
    std::string operator()(const ::testing::TestParamInfo<Backend>& info) const { return backendName(info.param); }
};

// Opens the parameter's back end as gDB in SetUp (skipped for the server when none is
// configured); the shared reset closes it again.
class DbBackendTest : public kovatest::TestWithParam<Backend>
{
protected:
    DbBackendTest();
    ~DbBackendTest() override;
    void SetUp() override;

    bool multiNetwork() const { return GetParam() != Backend::Schema5Sqlite; }
    bool server() const { return GetParam() == Backend::Schema6Postgres; }
    // The network the tests write: 1 (a schema-5 file has one network and ignores it).
    static constexpr long kNetId = 1;
    // First column of the first row of a statement on gDB (a failed statement fails the test).
    QVariant scalar(const QString& statement);
    int count(const QString& statement) { return scalar(statement).toInt(); }
    // Forgets the network in gNet (its records are destroyed), as a fresh load starts.
    static void forgetLoadedNetwork();

private:
    std::unique_ptr<dbv6test::PgDatabase> mPg;
};

} // namespace dbbackend
