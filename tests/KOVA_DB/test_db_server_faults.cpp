// Faults of a network database on a server: a server that never answers, a version that
// cannot be read, two clients saving the same network at once, a read while another
// client saves, and the failure log of a lost connection. The server tests are skipped
// when no server is configured (PGHOST unset); the stalled server is a local socket that
// accepts connections and never answers.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Connector.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "DbFailureList.h"
#include "DbFailureLog.h"
#include "DbRowChecks.h"
#include "DbSchema.h"
#include "DbStatementWatchdog.h"
#include "KovaTestDb.h"
#include "KovaTestSupport.h"
#include "Link.h"
#include "Net.h"
#include "NetworkFile.h"
#include "NetworkRead.h"
#include "NetworkStores.h"
#include "RemovalStore.h"
#include "RoadStore.h"
#include "test_db_v6_road_support.h"
#include "test_db_v6_support.h"

using dbv6test::PgDatabase;
using dbv6test::scalar;

namespace {

using kovatest::HangGuard;

// The database layer's connection settings, gDB and the failure lists start over with each
// test (the shared reset); the throw-away server database goes with the fixture.
class DbServerFaults : public kovatest::Test
{
protected:
    void SetUp() override
    {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            GTEST_SKIP() << "no PostgreSQL driver";
        dbv6road::resetNet();
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        dbv6road::resetNet();
        kovatest::closeConnection(gDB);
        mPg.reset();
    }

    // A throw-away schema-6 database with networks 1 and 2 (on the connection mPg->db());
    // the layer's settings then name it, so openDatabase reaches it.
    bool makeServerDatabase()
    {
        QString error;
        if (!dbv6test::openPostgresV6(mPg, QStringLiteral("server_faults"), {1, 2}, &error)) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        dbv6test::nameInLayerSettings(mPg->db());
        return true;
    }

    std::unique_ptr<PgDatabase> mPg;

private:
};

// A socket on 127.0.0.1 that listens and never reads or answers: the system completes
// each connection from its backlog, and the client then waits for an answer in vain.
class SilentServer
{
public:
    SilentServer()
    {
        mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (mSocket < 0 || ::bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(mSocket, 8) != 0 || ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        mPort = ntohs(address.sin_port);
    }
    ~SilentServer()
    {
        if (mSocket >= 0)
            ::close(mSocket);
    }
    int port() const { return mPort; }

private:
    int mSocket = -1;
    int mPort = 0;
};

// The fixture with a throw-away schema-6 server database named by the layer's settings;
// skipped without a configured server.
class DbServerDatabase : public DbServerFaults
{
protected:
    void SetUp() override
    {
        DbServerFaults::SetUp();
        if (IsSkipped())
            return;
        if (!PgDatabase::serverConfigured())
            GTEST_SKIP() << "no PostgreSQL server configured (PGHOST)";
        ASSERT_TRUE(makeServerDatabase());
    }
};

bool anyFailureContains(const QString& text)
{
    // A copy taken under the list's lock: the statement watchdog records from its own thread.
    const QList<CallDbResult> failures = DbFailureList::snapshot();
    for (const CallDbResult& result : failures) {
        if (result.errorText.contains(text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// A network of two links joined by a connector; ids start at first (links first, first+1;
// vertices, lanes and lane connectors from first * 10), so two clients' networks differ
// in every id as when each draws its ids from the server.
struct TestNetwork
{
    explicit TestNetwork(long first)
    {
        from = dbv6road::makeLink(1, first, first * 10, first * 10, 0, 2, false);
        to = dbv6road::makeLink(1, first + 1, first * 10 + 3, first * 10 + 2, 80, 2, false);
        connector = dbv6road::makeConnector(1, first, from, to, first * 10, 0);
        links = {from, to};
        connectors = {connector};
    }
    ~TestNetwork()
    {
        delete connector;
        delete from;
        delete to;
    }
    // The whole save as one transaction: removal, links, connectors.
    bool save(QSqlDatabase& db)
    {
        if (!db.transaction())
            return false;
        bool ok = NetworkStores(db, 1).removalStore().removeNetData(false, NetRowOwners()).recorded();
        ok = ok && NetworkStores(db, 1).roadStore().insertLinks(links, false).recorded();
        ok = ok && NetworkStores(db, 1).roadStore().insertConnectors(connectors, false).recorded();
        if (!ok) {
            db.rollback();
            return false;
        }
        return db.commit();
    }
    Link* from;
    Link* to;
    Connector* connector;
    QList<Link*> links;
    QList<Connector*> connectors;
};

QList<long> storedIds(QSqlDatabase& db, const QString& statement)
{
    QList<long> ids;
    QSqlQuery query(db);
    EXPECT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
    while (query.next())
        ids.append(static_cast<long>(query.value(0).toLongLong()));
    return ids;
}

} // namespace

TEST_F(DbServerFaults, ServerThatNeverAnswersFailsTheOpenInsteadOfHanging)
{
    SilentServer silent;
    ASSERT_GT(silent.port(), 0);
    NetworkFile::ofOpenNetwork().settings().driver = QStringLiteral("QPSQL");
    NetworkFile::ofOpenNetwork().settings().host = QStringLiteral("127.0.0.1");
    NetworkFile::ofOpenNetwork().settings().port = silent.port();
    NetworkFile::ofOpenNetwork().settings().name = QStringLiteral("never");
    NetworkFile::ofOpenNetwork().settings().user = QStringLiteral("nobody");
    NetworkFile::ofOpenNetwork().settings().password = QStringLiteral("secret-not-logged");
    NetworkFile::ofOpenNetwork().settings().apply(QJsonObject{{"__dbconnecttimeout", 2}});
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().connectTimeout, 2);

    bool opened = true;
    {
        HangGuard guard("opening a connection to a server that never answers", std::chrono::seconds(90));
        opened = NetworkFile::ofOpenNetwork().open(gDB, QString(), true);
    }
    EXPECT_FALSE(opened);
    EXPECT_FALSE(gDB.isOpen());
    ASSERT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_FALSE(anyFailureContains(QStringLiteral("secret-not-logged")));
}

TEST_F(DbServerFaults, GuardSettingsComeFromTheConfiguration)
{
    NetworkFile::ofOpenNetwork().settings().apply(QJsonObject{{"__dbconnecttimeout", 4},
                                                              {"__dbkeepaliveidle", 6},
                                                              {"__dbkeepaliveinterval", 2},
                                                              {"__dbkeepalivecount", 5},
                                                              {"__dbstatementtimeout", 9}});
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().connectTimeout, 4);
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().keepaliveIdle, 6);
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().keepaliveInterval, 2);
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().keepaliveCount, 5);
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().statementTimeout, 9);
    // Values that are not a whole number of seconds from 0 up keep the setting.
    NetworkFile::ofOpenNetwork().settings().apply(
        QJsonObject{{"__dbconnecttimeout", -1}, {"__dbkeepaliveidle", "x"}, {"__dbstatementtimeout", 1.5}});
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().connectTimeout, 4);
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().keepaliveIdle, 6);
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().statementTimeout, 9);
    // 0 switches a guard off.
    NetworkFile::ofOpenNetwork().settings().apply(QJsonObject{{"__dbkeepalivecount", 0}, {"__dbstatementtimeout", 0}});
    const QString options = NetworkFile::ofOpenNetwork().settings().serverConnectOptions();
    EXPECT_TRUE(options.contains(QStringLiteral("keepalives=0")));
    EXPECT_FALSE(options.contains(QStringLiteral("statement_timeout")));
    EXPECT_TRUE(options.contains(QStringLiteral("connect_timeout=4")));
}

TEST_F(DbServerDatabase, GuardsReachTheServer)
{
    NetworkFile::ofOpenNetwork().settings().apply(QJsonObject{{"__dbstatementtimeout", 7}, {"__dbkeepaliveidle", 11}});
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, QString(), true));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().schemaVersion(), 6);
    EXPECT_EQ(scalar(gDB, QStringLiteral("show statement_timeout")).toString(), QStringLiteral("7s"));
    // A clone for a worker thread carries the same guards.
    QSqlDatabase clone = NetworkFile::ofOpenNetwork().cloneForThread(gDB);
    ASSERT_TRUE(clone.isOpen());
    EXPECT_EQ(scalar(clone, QStringLiteral("show statement_timeout")).toString(), QStringLiteral("7s"));
    DBTools::removeThreadConnection(clone);

    // A statement that outlasts the limit fails, recorded, instead of running on.
    NetworkFile::ofOpenNetwork().settings().apply(QJsonObject{{"__dbstatementtimeout", 1}});
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, QString(), true));
    QSqlQuery slow(gDB);
    slow.exec(QStringLiteral("select pg_sleep(30)"));
    EXPECT_FALSE(DBTools::validateQuery(slow));
    EXPECT_TRUE(anyFailureContains(QStringLiteral("statement timeout")));
}

TEST_F(DbServerFaults, UnreadableVersionRefusesTheOpen)
{
    if (!PgDatabase::serverConfigured())
        GTEST_SKIP() << "no PostgreSQL server configured (PGHOST)";
    const char* const damages[] = {
        "drop table DbVersion",
        "delete from DbVersion",
        "alter table DbVersion rename column versionId to oldVersionId",
        // A NULL version is refused as a file's is (it was read as version 6).
        "alter table DbVersion drop constraint pk_dbversion; alter table DbVersion alter column versionId drop not "
        "null; update DbVersion set versionId = null",
    };
    for (const char* damage : damages) {
        SCOPED_TRACE(damage);
        mPg.reset();
        dbv6test::clearCallResults();
        ASSERT_TRUE(makeServerDatabase());
        ASSERT_TRUE(dbv6test::exec(mPg->db(), QString::fromLatin1(damage)));
        EXPECT_FALSE(NetworkFile::ofOpenNetwork().open(gDB, QString(), true));
        EXPECT_FALSE(gDB.isOpen());
        EXPECT_TRUE(anyFailureContains(QStringLiteral("DbVersion")));
    }
}

// The checks of a server database opened through a connection made before (the network
// selector's): a NULL version is refused, and a server process that dies under the open is
// reported as the lost connection, not as a version that does not match the tables.
TEST_F(DbServerDatabase, OpenThroughAnEarlierConnectionRefusesANullVersionAndNamesALostConnection)
{
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, QString(), true));
    EXPECT_TRUE(NetworkFile::serverOpenRefusal(gDB).isEmpty()) << NetworkFile::serverOpenRefusal(gDB).toStdString();

    ASSERT_TRUE(dbv6test::exec(mPg->db(), QStringLiteral("alter table DbVersion drop constraint pk_dbversion")));
    ASSERT_TRUE(
        dbv6test::exec(mPg->db(), QStringLiteral("alter table DbVersion alter column versionId drop not null")));
    ASSERT_TRUE(dbv6test::exec(mPg->db(), QStringLiteral("update DbVersion set versionId = null")));
    const QString nullVersion = NetworkFile::serverOpenRefusal(gDB);
    EXPECT_TRUE(nullVersion.contains(QStringLiteral("DbVersion"))) << nullVersion.toStdString();
    ASSERT_TRUE(dbv6test::exec(mPg->db(), QStringLiteral("update DbVersion set versionId = 6")));
    ASSERT_TRUE(NetworkFile::serverOpenRefusal(gDB).isEmpty());

    const int pid = scalar(gDB, QStringLiteral("select pg_backend_pid()")).toInt();
    ASSERT_GT(pid, 0);
    QSqlQuery stop(mPg->db());
    ASSERT_TRUE(stop.exec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid)));
    stop.finish();
    const QString lost = NetworkFile::serverOpenRefusal(gDB);
    EXPECT_TRUE(lost.contains(QStringLiteral("连接已断开"))) << lost.toStdString();
    EXPECT_FALSE(lost.contains(QStringLiteral("不符"))) << lost.toStdString();
}

TEST_F(DbServerDatabase, TwoClientsSavingOneNetworkLeaveOneWholeNetwork)
{
    QSqlDatabase& first = mPg->db();
    TestNetwork older(100);
    TestNetwork newer(200);

    // The first client's save is under way (not yet committed) ...
    ASSERT_TRUE(first.transaction());
    ASSERT_TRUE(NetworkStores(first, 1).removalStore().removeNetData(false, NetRowOwners()).recorded());
    ASSERT_TRUE(NetworkStores(first, 1).roadStore().insertLinks(older.links, false).recorded());

    // ... when the second client saves the same network on a connection of its own.
    std::atomic<bool> secondSaved{false};
    std::atomic<bool> secondDone{false};
    auto* second = new kovatest::WorkerThread([&] {
        QSqlDatabase own = QSqlDatabase::cloneDatabase(first.connectionName(), QStringLiteral("second_client"));
        if (own.open())
            secondSaved = newer.save(own);
        dbv6test::closeConnection(own);
        secondDone = true;
    });
    second->start();

    // The second save waits for the first: seen on the server as a waiting lock.
    {
        QSqlDatabase watch = QSqlDatabase::cloneDatabase(first.connectionName(), QStringLiteral("watch"));
        ASSERT_TRUE(watch.open());
        bool waiting = false;
        for (int i = 0; i < 600 && !waiting && !secondDone; ++i) {
            waiting = scalar(watch, QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' "
                                                   "and not granted"))
                          .toInt() > 0;
            if (!waiting)
                QThread::msleep(50);
        }
        dbv6test::closeConnection(watch);
        EXPECT_TRUE(waiting) << "the second save did not wait for the first";
    }

    EXPECT_TRUE(NetworkStores(first, 1).roadStore().insertConnectors(older.connectors, false).recorded());
    EXPECT_TRUE(first.commit());
    {
        HangGuard guard("the second client's save", std::chrono::seconds(120));
        second->finish();
    }
    delete second;
    EXPECT_TRUE(secondSaved);

    // The network is the second client's whole save: no row of the first remains.
    EXPECT_EQ(storedIds(first, QStringLiteral("select linkID from Link where NetId = 1 order by linkID")),
              (QList<long>{200, 201}));
    EXPECT_EQ(storedIds(first, QStringLiteral("select connID from Connector where NetId = 1")), QList<long>{200});
    EXPECT_EQ(storedIds(first, QStringLiteral("select count(*) from LaneConnector lc where NetId = 1 and not "
                                              "exists (select 1 from Connector c where c.NetId = lc.NetId and "
                                              "c.connID = lc.connID)")),
              QList<long>{0});
    EXPECT_EQ(storedIds(first, QStringLiteral("select count(*) from Lane where NetId = 1 and linkID < 200")),
              QList<long>{0});
    EXPECT_EQ(storedIds(first, QStringLiteral("select count(*) from LaneConnector where NetId = 1")), QList<long>{2});
}

TEST_F(DbServerDatabase, ReadWhileAnotherClientSavesSeesTheWholeOldNetwork)
{
    QSqlDatabase& reader = mPg->db();
    TestNetwork older(100);
    ASSERT_TRUE(older.save(reader));

    QSqlDatabase writer = QSqlDatabase::cloneDatabase(reader.connectionName(), QStringLiteral("other_client"));
    ASSERT_TRUE(writer.open());
    {
        NetworkRead read(reader);
        ASSERT_TRUE(read.isActive());
        QList<long> linkIds;
        QList<long> connectorIds;
        NetworkStores(reader, 1).roadStore().linkIds(linkIds).recorded();
        NetworkStores(reader, 1).roadStore().connectorIds(connectorIds).recorded();
        ASSERT_EQ(linkIds, (QList<long>{100, 101}));
        ASSERT_NE(NetworkStores(reader, 1).roadStore().link(linkIds.at(0)).recorded(), nullptr);

        // Another client replaces the network in the middle of the read.
        TestNetwork newer(200);
        ASSERT_TRUE(newer.save(writer));

        Link* second = NetworkStores(reader, 1).roadStore().link(linkIds.at(1)).recorded();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->mlLane.size(), 2);
        Connector* connector = NetworkStores(reader, 1).roadStore().connector(connectorIds.value(0)).recorded();
        ASSERT_NE(connector, nullptr);
        EXPECT_EQ(connector->mlLaneConnector.size(), 2);
    }
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
    // Read afresh, the network is the other client's.
    EXPECT_EQ(storedIds(reader, QStringLiteral("select linkID from Link where NetId = 1 order by linkID")),
              (QList<long>{200, 201}));
    dbv6test::closeConnection(writer);
}

TEST_F(DbServerDatabase, RowThatAReaderExpectedAndDidNotFindIsRecorded)
{
    EXPECT_EQ(NetworkStores(mPg->db(), 1).roadStore().link(4711).recorded(), nullptr);
    EXPECT_TRUE(anyFailureContains(QStringLiteral("selectLinkByID")));
    dbv6test::clearCallResults();
    EXPECT_EQ(NetworkStores(mPg->db(), 1).roadStore().connector(4712).recorded(), nullptr);
    EXPECT_TRUE(anyFailureContains(QStringLiteral("selectConnectorByID")));
}

TEST_F(DbServerFaults, LostConnectionStillWritesTheFailureLog)
{
    const QString name = QStringLiteral("lostconnection");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(kovatest::tempRoot() + QStringLiteral("/") + name + QStringLiteral(".kova"));
        ASSERT_TRUE(db.open());
        DBTools::addCallDbResult(CallDbResult(QStringLiteral("select 1"), 0, QStringLiteral("server gone away")));
        db.close();
        DbFailureLog::write(db, DbFailureList::snapshot(), NetworkFile::ofOpenNetwork().settings().name);
    }
    QSqlDatabase::removeDatabase(name);
    bool found = false;
    QDirIterator it(kovatest::tempRoot(), QStringList{QStringLiteral("*.log")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.readAll();
            found = found || (text.contains("server gone away") && text.contains("lostconnection"));
        }
    }
    EXPECT_TRUE(found);
}

// An open that may keep the connection keeps the open default connection when it is to the same
// server, database and account with the same options (the same server process goes on serving
// it), and nothing else: a plain open connects again, and so does one whose statement limit
// (a connect option) changed, one after the connection was lost, and one whose settings name
// another account (refused here: the server has no such account). A kept connection stays
// watched: a statement on its stopped server process ends at the client's deadline.
TEST_F(DbServerDatabase, AnOpenThatMayKeepTheConnectionKeepsOnlyTheSameOneStillWatched)
{
    const auto backend = [] { return scalar(gDB, QStringLiteral("select pg_backend_pid()")).toInt(); };
    NetworkFile::ofOpenNetwork().settings().apply(QJsonObject{{"__dbstatementtimeout", 60}});
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, QString(), true));
    const int first = backend();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, QString(), true));
    const int second = backend();
    EXPECT_NE(second, first);
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, QString(), true, true));
    EXPECT_EQ(backend(), second);

    NetworkFile::ofOpenNetwork().settings().apply(QJsonObject{{"__dbstatementtimeout", 1}});
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, QString(), true, true));
    const int third = backend();
    EXPECT_NE(third, second);
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, QString(), true, true));
    ASSERT_EQ(backend(), third);
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
    ASSERT_EQ(::kill(third, SIGSTOP), 0);
    bool answered = true;
    {
        HangGuard guard("a statement on a stopped server through a kept connection", std::chrono::seconds(60));
        QSqlQuery query(gDB);
        answered = query.exec(QStringLiteral("select count(*) from Link")) && DBTools::validateQuery(query);
    }
    ::kill(third, SIGCONT);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(anyFailureContains(QStringLiteral("未应答")));

    // The connection the watchdog cut is not kept.
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, QString(), true, true));
    const int fourth = backend();
    EXPECT_GT(fourth, 0);
    EXPECT_NE(fourth, third);
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());

    const QString user = NetworkFile::ofOpenNetwork().settings().user;
    NetworkFile::ofOpenNetwork().settings().user = user + QStringLiteral("_nobody");
    EXPECT_FALSE(NetworkFile::ofOpenNetwork().open(gDB, QString(), true, true));
    EXPECT_FALSE(gDB.isOpen());
    NetworkFile::ofOpenNetwork().settings().user = user;
}

// The server's process serving the layer's connection is stopped (a paused machine): the
// statement in flight ends at the client's deadline (the statement limit plus the margin) with
// one failure that says so, and the connection counts as lost (later statements add no failure).
// A connection idle for longer than the deadline is not taken for a stuck one.
TEST_F(DbServerDatabase, AStatementOnAStoppedServerEndsAtTheClientsDeadline)
{
    NetworkFile::ofOpenNetwork().settings().apply(QJsonObject{{"__dbstatementtimeout", 1}});
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, QString(), true));
    EXPECT_GE(DbStatementWatchdog::watchedCount(), 1);
    QThread::msleep(1000 + DbStatementWatchdog::kMarginMs + 1000);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from Link")).toInt(), 0);
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());

    const int pid = scalar(gDB, QStringLiteral("select pg_backend_pid()")).toInt();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    bool first = true;
    bool second = true;
    {
        HangGuard guard("a statement on a stopped server", std::chrono::seconds(120));
        QSqlQuery query(gDB);
        first = query.exec(QStringLiteral("select count(*) from Link")) && DBTools::validateQuery(query);
        QSqlQuery next(gDB);
        second = next.exec(QStringLiteral("select count(*) from Lane")) && DBTools::validateQuery(next);
    }
    ::kill(pid, SIGCONT);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    ASSERT_EQ(DbFailureList::snapshot().size(), 1);
    EXPECT_TRUE(anyFailureContains(QStringLiteral("未应答")));
    // The server keeps serving other connections.
    EXPECT_EQ(scalar(mPg->db(), QStringLiteral("select count(*) from Net")).toInt(), 2);
}

// Another client holds the link table locked against every reader (LOCK TABLE ... IN ACCESS
// EXCLUSIVE MODE, as a long maintenance job would): the read's row checks wait no longer than one
// statement bound in all. The first statement that meets the bound ends the checks with one
// failure that says so; no later check statement waits its own bound again.
TEST_F(DbServerDatabase, ALockedTableEndsTheRowChecksAtTheStatementBound)
{
    NetworkFile::ofOpenNetwork().settings().apply(QJsonObject{{"__dbstatementtimeout", 1}});
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, QString(), true));
    QSqlDatabase locker = QSqlDatabase::cloneDatabase(mPg->db().connectionName(), QStringLiteral("locking_client"));
    ASSERT_TRUE(locker.open());
    QSqlQuery lock(locker);
    ASSERT_TRUE(locker.transaction());
    ASSERT_TRUE(lock.exec(QStringLiteral("lock table Link in access exclusive mode")))
        << lock.lastError().text().toStdString();

    bool checked = true;
    qint64 waitedMs = 0;
    {
        HangGuard guard("the row checks on a locked table", std::chrono::seconds(120));
        QElapsedTimer waited;
        waited.start();
        NetworkRead read(gDB);
        checked = DbRowChecks::checkNetwork(gDB, 1);
        waitedMs = waited.elapsed();
    }
    locker.rollback();
    dbv6test::closeConnection(locker);
    EXPECT_FALSE(checked);
    // One bound (1 s) and the margin of a loaded machine; each further statement would add a second.
    EXPECT_LT(waitedMs, 3000);
    int bounds = 0;
    for (const CallDbResult& failure : DbFailureList::snapshot())
        bounds += failure.errorText.contains(QLatin1String("statement timeout")) ? 1 : 0;
    EXPECT_EQ(bounds, 1) << DBTools::mlCallDbResult.size();
}
