// Opening a network database: settings from the configuration, the schema version and
// the dispatch rule, and every kind of bad input (missing file, no network database,
// truncated or corrupt file, too new a version, unreachable server, unknown driver).
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QThread>

#include <unistd.h>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "DbIdTables.h"
#include "ExampleChecker.h"
#include "FileHelper.h"
#include "IdTable.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetFileScramble.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "SettingsStore.h"
#include "Vertex.h"
#include "test_db_core_support.h"

using namespace dbcoretest;

namespace {

using DbCoreConnection = DbCoreFixture;

// Starts from known values, so that a kept value can be told from a replaced one. The first object
// leaves out host and user and gives a null driver, and all three must survive; a value of the
// wrong type is not kept but becomes empty text.
TEST_F(DbCoreConnection, ConfigurationKeysReplaceOnlyPresentNonNullValues)
{
    NetworkFile::ofOpenNetwork().settings().driver = QStringLiteral("QSQLITE");
    NetworkFile::ofOpenNetwork().settings().host = QStringLiteral("keep-host");
    NetworkFile::ofOpenNetwork().settings().port = 6543;
    NetworkFile::ofOpenNetwork().settings().user = QStringLiteral("keep-user");
    NetworkFile::ofOpenNetwork().settings().apply(QJsonObject{
        {QStringLiteral("__dbdriver"), QJsonValue::Null},      // null: kept
        {QStringLiteral("__dbname"), QStringLiteral("netdb")}, // text: taken
        {QStringLiteral("__dbpassword"), 12},                  // not text: empty
        {QStringLiteral("__dbport"), 7777},                    // never read
    });
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().driver, QStringLiteral("QSQLITE"));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().host, QStringLiteral("keep-host"));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().user, QStringLiteral("keep-user"));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().name, QStringLiteral("netdb"));
    EXPECT_TRUE(NetworkFile::ofOpenNetwork().settings().password.isEmpty());
    // Still 6543 although the object carried 7777. The tests that need another port therefore set
    // the field directly after apply().
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().port, 6543);

    // The same fields that were kept above are now given as text, which shows that they were kept
    // for want of a value and not because they are fixed.
    NetworkFile::ofOpenNetwork().settings().apply(
        QJsonObject{{QStringLiteral("__dbdriver"), QStringLiteral("QPSQL")},
                    {QStringLiteral("__dbhost"), QStringLiteral("db.example")},
                    {QStringLiteral("__dbuser"), QStringLiteral("kova")}});
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().driver, QStringLiteral("QPSQL"));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().host, QStringLiteral("db.example"));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().user, QStringLiteral("kova"));
}

// A host that starts over gets the layer as at program start.
TEST_F(DbCoreConnection, ResetStateGivesTheStartState)
{
    // Moves the settings, the schema version, the import flag, the id maps and both failure lists
    // away from their start values first; otherwise the checks after the reset would pass without
    // it doing anything.
    NetworkFile::ofOpenNetwork().settings().apply(
        QJsonObject{{QStringLiteral("__dbdriver"), QStringLiteral("QPSQL")},
                    {QStringLiteral("__dbhost"), QStringLiteral("db.example")},
                    {QStringLiteral("__dbname"), QStringLiteral("netdb")},
                    {QStringLiteral("__dbuser"), QStringLiteral("kova")},
                    {QStringLiteral("__dbpassword"), QStringLiteral("secret")}});
    NetworkFile::ofOpenNetwork().settings().port = 6543;
    NetworkFile::ofOpenNetwork().setSchemaVersion(6);
    // The result is not checked, because the test needs only the import flag that this sets.
    IdTable(gDB).setImporting(true).recorded();
    DBTools::mhId[1][QStringLiteral("Link")] = {7, 8};
    DBTools::mhNetMaxId[1][QStringLiteral("Link")] = 8;
    DBTools::addCallDbResult(CallDbResult(QStringLiteral("select 1"), 1, QStringLiteral("failed")));
    DBTools_V6::mlCallDbResult.append(CallDbResult(QStringLiteral("select 2"), 1, QStringLiteral("failed")));

    // The state is spread over three classes, and a host that starts over calls all three resets.
    // The checks below look at the sum of them.
    DBTools::resetState();
    DBTools_V6::resetState();
    NetworkStores::resetState();
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().driver, QStringLiteral("QSQLITE"));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().host, QStringLiteral("localhost"));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().port, 5432);
    EXPECT_TRUE(NetworkFile::ofOpenNetwork().settings().name.isEmpty() && NetworkFile::ofOpenNetwork().settings().user.isEmpty() && NetworkFile::ofOpenNetwork().settings().password.isEmpty());
    // Version 2 is the start value. Tests of a refused open set it beforehand, to see that the
    // open leaves it alone.
    EXPECT_EQ(NetworkFile::ofOpenNetwork().schemaVersion(), 2);
    EXPECT_FALSE(IdTable::isImporting());
    EXPECT_TRUE(DBTools::mhId.isEmpty());
    EXPECT_TRUE(DBTools::mhNetMaxId.isEmpty());
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());
    EXPECT_TRUE(DbIdTables::tableKeys().isEmpty());
}

// An application interface whose configuration the test chooses.
class DbCoreTestApplication : public KovaInterface
{
public:
    QJsonObject config() override { return mConfig; }
    QJsonObject mConfig;
};

// Follows the configuration from the application object into the layer: open() asks
// gpKovaInterface for it and applies it before connecting. The user name shows that it was read,
// the database name that the path has priority for a file, and "__cacheid" that the switch arrives
// by the same route.
TEST_F(DbCoreConnection, OpeningReadsTheApplicationConfiguration)
{
    const QString path = tempPath(QStringLiteral("configured.kova"));
    createCoreFile(path);
    DbCoreTestApplication app;
    app.mConfig = QJsonObject{{QStringLiteral("__dbuser"), QStringLiteral("alice")},
                              {QStringLiteral("__dbname"), QStringLiteral("overridden-by-path")},
                              {QStringLiteral("__cacheid"), false}};
    KovaInterface* const saved = gpKovaInterface;
    gpKovaInterface = &app;
    const bool opened = NetworkFile::ofOpenNetwork().open(gDB, path, true);
    // Put back before the ASSERT, which leaves the test at once when it fails. The global would
    // then go on pointing at app, a local object that is already destroyed.
    gpKovaInterface = saved;
    ASSERT_TRUE(opened);
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().user, QStringLiteral("alice"));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().name, path); // SQLite: the path wins
    EXPECT_FALSE(DbIdTables::mbCachedId);
}

// Needs no database and so no fixture. The list must also hold something, as two empty lists would
// compare equal.
TEST(DbCoreExamples, SampleNamesAreTheSystemList)
{
    EXPECT_FALSE(ExampleChecker::exampleFileNames().isEmpty());
    EXPECT_EQ(ExampleChecker::exampleFileNames(), FileHelper::exampleFileNames());
}

// The same file is opened once per value. The word "yes" must act like false, because a QJsonValue
// that is not a boolean gives false from toBool().
TEST_F(DbCoreConnection, CacheIdSwitchSelectsSingleIdsWhenFalseOrNotBoolean)
{
    const QString path = tempPath(QStringLiteral("cacheid.kova"));
    createCoreFile(path);
    for (const QJsonValue& value : {QJsonValue(false), QJsonValue(QStringLiteral("yes"))}) {
        NetworkFile::ofOpenNetwork().settings().apply(QJsonObject{{QStringLiteral("__cacheid"), value}});
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        // Read as a boolean, a word giving false; a draw leaves the file as it was either way.
        EXPECT_FALSE(DbIdTables::mbCachedId);
        // The stored counter is read before and after a draw. Both reads must agree, since a draw
        // counts in memory and only the save writes the row.
        const QVariant before = scalar(gDB, QStringLiteral("select ID from IDGenerater where TableName = 'Node'"));
        long id = 0;
        ASSERT_TRUE(IdTable(gDB).draw(QStringLiteral("Node"), id).recorded());
        EXPECT_EQ(scalar(gDB, QStringLiteral("select ID from IDGenerater where TableName = 'Node'")), before);
        closeAllConnections();
    }
}

// SQLite itself accepts an empty name and opens a private temporary database for it, so a network
// could seem to be open with no file behind it. The refusal must come before a connection is
// registered: gDB stays invalid, not merely closed, and the list of connections stays empty.
TEST_F(DbCoreConnection, EmptyPathUnderSqliteConnectsNothing)
{
    EXPECT_FALSE(NetworkFile::ofOpenNetwork().open(gDB, QString(), true));
    EXPECT_FALSE(gDB.isValid());
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

// Opens one file per case and compares what open() found out about it. The version decides between
// the single-network and the multi-network statements, and the column flags tell which optional
// columns the file has.
TEST_F(DbCoreConnection, OpensVersionAndSetsFlagsAndDispatchRule)
{
    struct Case
    {
        int version;
        bool roadId;
        bool areaId;
        int expectedVersion;
        bool multiNet;
    };
    const Case cases[] = {
        {5, true, true, 5, false},
        {3, false, true, 3, false},
        // no DbVersion row: version 0, single-network statements; the file lacks ConnectorArea,
        // so the upgrade adds it together with Connector.connAreaId
        {-1, true, false, 0, false},
        {6, true, true, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const QString path = tempPath(QStringLiteral("ver%1.kova").arg(c.version));
        CoreFileOptions options;
        options.version = c.version;
        options.linkHasRoadId = c.roadId;
        options.connectorAreaId = c.areaId;
        createCoreFile(path, options);
        if (c.multiNet) {
            // A version-6 row needs the multi-network id table to be believed.
            QSqlDatabase file = openSqlite(path, QStringLiteral("layout"));
            exec(file, QStringLiteral("alter table IDGenerater add column NetId Bigint not null default 0"));
            // This second connection to the file is closed before open() reads it, so the added
            // column is already in place and nothing else holds the file.
            closeConnection(file);
        }
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        EXPECT_EQ(NetworkFile::ofOpenNetwork().schemaVersion(), c.expectedVersion);
        // Unlike the area id, a missing road id is not added on opening: the version 3 case has no
        // such column and the flag must stay false.
        EXPECT_EQ(DBTools::mbLinkHasRoadId, c.roadId);
        // Present after opening: either the file had it or the upgrade added it.
        EXPECT_TRUE(DBTools::mbConnectorHasAreaId);
        // True for the version 6 case alone; the cases with 5, 3 and no version row stay with the
        // single-network statements.
        EXPECT_EQ(DBTools::isMultiNetDatabase(gDB), c.multiNet);
        EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().name, path);
        // Whatever the file, gDB must be the default connection, since a QSqlQuery made without a
        // database uses that one.
        EXPECT_EQ(gDB.connectionName(), QLatin1String(QSqlDatabase::defaultConnection));
        closeAllConnections();
    }
}

// The two files differ in version, 5 by default and 3 for the second, so the version found
// afterwards tells which file was read. A single connection name shows that the first connection
// was replaced and not kept beside the second.
TEST_F(DbCoreConnection, ReopeningReplacesTheDefaultConnection)
{
    const QString first = tempPath(QStringLiteral("first.kova"));
    const QString second = tempPath(QStringLiteral("second.kova"));
    createCoreFile(first);
    CoreFileOptions options;
    options.version = 3;
    createCoreFile(second, options);
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, first, true));
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, second, true));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().schemaVersion(), 3);
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), 1);
    EXPECT_EQ(gDB.databaseName(), second);
}

// Every bad file gives false, a clear failure record and a log line, and the file on
// disk (or its absence) stays exactly as it was.
TEST_F(DbCoreConnection, BadFilesAreRefusedAndLeftUntouched)
{
    const QString good = tempPath(QStringLiteral("good.kova"));
    createCoreFile(good);
    const QByteArray goodBytes = readFile(good);
    // Makes sure that the cut to 1500 bytes below really shortens the file; a smaller file would
    // pass through left() whole and would be a good one.
    ASSERT_GT(goodBytes.size(), 2048);

    CoreFileOptions newer;
    // One above 6, the highest version that these tests open.
    newer.version = 7;
    const QString newerPath = tempPath(QStringLiteral("newer.kova"));
    createCoreFile(newerPath, newer);

    // Overwrites the first 100 bytes, which are the header of an SQLite file, and leaves the rest
    // and the length as they were. The bytes become 0xA5 for i = 0, 0xA4 for i = 1 and so on, so
    // the signature at the start is gone.
    QByteArray corrupt = goodBytes;
    for (int i = 0; i < 100; ++i)
        corrupt[i] = static_cast<char>(0xA5 ^ i);

    struct Case
    {
        const char* name;
        QByteArray bytes; // written to the file first (null: use the file as made)
        bool create;
    };
    // Null and empty differ here. QByteArray("") is empty but not null, so empty.kova is written
    // with zero bytes, while the null array of newer.kova keeps the file made above. missing.kova
    // is never created.
    const Case cases[] = {
        {"missing.kova", QByteArray(), false}, {"text.kova", QByteArray("this is not a network database\n"), true},
        {"empty.kova", QByteArray(""), true},  {"truncated.kova", goodBytes.left(1500), true},
        {"corrupt.kova", corrupt, true},       {"newer.kova", QByteArray(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tempPath(QString::fromLatin1(c.name));
        if (c.create && !c.bytes.isNull())
            writeFile(path, c.bytes);
        // Noted before the open, because SQLite would create a missing file when it connects. The
        // check after closing compares with this.
        const bool existed = QFileInfo::exists(path);
        const QByteArray before = existed ? readFile(path) : QByteArray();
        // Gives the version a known value, so that a refused file, above all the one with version
        // 7, can be seen not to have changed it.
        NetworkFile::ofOpenNetwork().setSchemaVersion(2);

        MessageCapture capture;
        EXPECT_FALSE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        // An ASSERT and not an EXPECT, because last() must not be called on an empty list.
        ASSERT_FALSE(DBTools::mlCallDbResult.isEmpty());
        EXPECT_FALSE(DBTools::mlCallDbResult.last().errorText.isEmpty());
        EXPECT_FALSE(capture.messages().isEmpty());
        EXPECT_FALSE(gDB.isOpen());
        EXPECT_EQ(NetworkFile::ofOpenNetwork().schemaVersion(), 2);

        // Closed before the file is compared, so that anything written while closing would show up
        // too.
        closeAllConnections();
        EXPECT_EQ(QFileInfo::exists(path), existed);
        if (existed)
            EXPECT_EQ(readFile(path), before);
    }
}

// Scrambling is its own inverse: the same call with the same arguments gives the readable file
// back. The bytes are compared after the refused open, because a single changed byte would keep
// the second call from restoring the file.
TEST_F(DbCoreConnection, ScrambledFileFailsToOpenUntilRestored)
{
    const QString path = tempPath(QStringLiteral("scrambled.kova"));
    createCoreFile(path);
    NetworkFile::ofOpenNetwork().setSchemaVersion(2);
    ASSERT_TRUE(NetFileScramble::toggleByKey1(path, 2));
    const QByteArray scrambled = readFile(path);
    EXPECT_FALSE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    closeAllConnections();
    EXPECT_EQ(readFile(path), scrambled);
    ASSERT_TRUE(NetFileScramble::toggleByKey1(path, 2));
    EXPECT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
}

// Neither a file nor a server is needed, as there is no driver to reach one with. The caller must
// still get false and a record with a text.
TEST_F(DbCoreConnection, UnknownDriverIsReported)
{
    NetworkFile::ofOpenNetwork().settings().apply(
        QJsonObject{{QStringLiteral("__dbdriver"), QStringLiteral("QNOSUCHDRIVER")}});
    EXPECT_FALSE(NetworkFile::ofOpenNetwork().open(gDB, QStringLiteral("whatever"), true));
    ASSERT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_FALSE(DBTools::mlCallDbResult.last().errorText.isEmpty());
}

TEST_F(DbCoreConnection, MissingServerIsReportedWithoutThePassword)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        GTEST_SKIP() << "no PostgreSQL driver";
    // Unusual enough that finding it in a message or record can only mean that the password was
    // written there.
    const QString password = QStringLiteral("Secret-Pw-4711");
    NetworkFile::ofOpenNetwork().settings().apply(QJsonObject{{QStringLiteral("__dbdriver"), QStringLiteral("QPSQL")},
                                                              {QStringLiteral("__dbhost"), QStringLiteral("127.0.0.1")},
                                                              {QStringLiteral("__dbname"), QStringLiteral("nonet")},
                                                              {QStringLiteral("__dbuser"), QStringLiteral("nobody")},
                                                              {QStringLiteral("__dbpassword"), password}});
    // Set after apply(), which does not read a port from the configuration.
    NetworkFile::ofOpenNetwork().settings().port = 1; // nothing listens there
    MessageCapture capture;
    // Under QPSQL the empty path is ignored and the name comes from the configuration.
    EXPECT_FALSE(NetworkFile::ofOpenNetwork().open(gDB, QString(), true));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().name, QStringLiteral("nonet"));
    ASSERT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_FALSE(DBTools::mlCallDbResult.last().errorText.isEmpty());
    // Something must have been logged, or the search for the password that follows would pass over
    // an empty log.
    EXPECT_FALSE(capture.messages().isEmpty());
    EXPECT_FALSE(capture.contains(password));
    // Goes through all the records and not just the last, and through the statement as well as the
    // error text, since either could carry the connection data.
    for (const CallDbResult& result : DBTools::mlCallDbResult) {
        EXPECT_FALSE(result.errorText.contains(password));
        EXPECT_FALSE(result.statement.contains(password));
    }
}

TEST_F(DbCoreConnection, OpensAServerDatabaseFromTheConfiguration)
{
    if (!PgScratchDatabase::serverConfigured())
        GTEST_SKIP() << "PGHOST not set";
    PgScratchDatabase scratch;
    ASSERT_TRUE(scratch.created()) << scratch.error().toStdString();
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    NetworkFile::ofOpenNetwork().settings().apply(
        QJsonObject{{QStringLiteral("__dbdriver"), QStringLiteral("QPSQL")},
                    {QStringLiteral("__dbhost"), env.value(QStringLiteral("PGHOST"))},
                    {QStringLiteral("__dbname"), scratch.name()},
                    {QStringLiteral("__dbuser"), env.value(QStringLiteral("PGUSER"))},
                    {QStringLiteral("__dbpassword"), env.value(QStringLiteral("PGPASSWORD"))}});
    // Falls back to 5432, the usual PostgreSQL port, when PGPORT is not set.
    NetworkFile::ofOpenNetwork().settings().port = env.value(QStringLiteral("PGPORT"), QStringLiteral("5432")).toInt();
    {
        // Without a readable DbVersion a server database is refused: served by the
        // single-network statements it would mix the rows of its networks.
        EXPECT_FALSE(NetworkFile::ofOpenNetwork().open(gDB, QStringLiteral("ignored-path"), true));
        EXPECT_FALSE(gDB.isOpen());
        EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
        EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().name, scratch.name());
        // The refused open left gDB closed but still set up for the scratch database, so it can be
        // opened directly here to create the version table.
        ASSERT_TRUE(gDB.open());
        exec(gDB, QStringLiteral("create table dbversion (versionid bigint not null primary key, appversion "
                                 "varchar(32), updatecontent varchar(1024), updatesql text, updatedate varchar(8))"));
        exec(gDB, QStringLiteral("insert into dbversion values(6, '6', '', '', '20230202')"));
        // The same call as the refused one, now with a version row of 6, succeeds. The path is
        // empty this time and makes no difference, because a server database is named by the
        // settings.
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, QString(), true));
        EXPECT_EQ(NetworkFile::ofOpenNetwork().schemaVersion(), 6);
        EXPECT_TRUE(DBTools::isMultiNetDatabase(gDB));
    }
    // PostgreSQL does not drop a database that still has sessions, so gDB has to be closed before
    // scratch is destroyed at the end of the test.
    closeAllConnections();
}

// A file without write permission is not refused on opening, so that its network can still be
// read. The failure belongs to the save, which must return false, leave a record with a text and
// not change the file.
TEST_F(DbCoreConnection, ReadOnlyFileOpensAndTheErrorComesWhenSaving)
{
    const QString path = tempPath(QStringLiteral("readonly.kova"));
    createCoreFile(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QByteArray before = readFile(path);
    {
        kovatest::PermissionsEnforced permissions; // also where the tests run as root
        QFile probe(path);
        // Proves that writing is really denied here; if it were not, the save below could succeed
        // and the test would say nothing.
        ASSERT_FALSE(probe.open(QIODevice::ReadWrite));
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        EXPECT_FALSE(NetworkStores(gDB, 0).settingsStore().saveConfiguration(true).recorded());
        ASSERT_FALSE(DBTools::mlCallDbResult.isEmpty());
        EXPECT_FALSE(DBTools::mlCallDbResult.last().errorText.isEmpty());
        // Inside the block, so the connection is closed while the permissions are still enforced.
        closeAllConnections();
    }
    EXPECT_EQ(readFile(path), before);
}

// A loader thread uses a clone of its own, named after the thread, and removes it.
TEST_F(DbCoreConnection, WorkerThreadsReadThroughTheirOwnClones)
{
    const QString path = tempPath(QStringLiteral("clones.kova"));
    createCoreFile(path);
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    exec(gDB, QStringLiteral("insert into Link(linkID, linkName) values(7, 'seven')"));

    QStringList seenNames;
    QList<long> seenVersions;
    // Guards the two lists above, which the four threads append to.
    std::mutex mutex;
    QList<kovatest::WorkerThread*> threads;
    for (int i = 0; i < 4; ++i) {
        threads.append(new kovatest::WorkerThread([&]() {
            // Made inside the thread and not before it starts: Qt allows a connection to be used
            // only in the thread that created it.
            QSqlDatabase clone = NetworkFile::ofOpenNetwork().cloneForThread(gDB);
            const long version = DBTools::selectDbVersion(clone);
            const QString name = clone.connectionName();
            {
                // Held for the two appends alone, so the threads can open and read their clones at
                // the same time.
                std::lock_guard<std::mutex> lock(mutex);
                seenNames.append(name);
                seenVersions.append(version);
            }
            // Removed by the thread that made it, after the name and the version have been copied
            // out.
            DBTools::removeThreadConnection(clone);
        }));
    }
    // All threads are started before the first is waited for; with start and finish in one loop
    // they would run one after another. The lambdas hold references to locals of this test, so
    // each thread must be finished before the test returns.
    for (kovatest::WorkerThread* thread : threads)
        thread->start();
    for (kovatest::WorkerThread* thread : threads) {
        thread->finish();
        delete thread;
    }
    // Stops here when a thread added nothing, as at(i) below would reach past the end of the list.
    ASSERT_EQ(seenNames.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(seenNames.at(i).startsWith(QStringLiteral("clone_")));
        EXPECT_EQ(seenVersions.at(i), 5);
    }
    // With the default connection alone left, each clone is known to have been removed.
    EXPECT_EQ(QSqlDatabase::connectionNames(), QStringList{QLatin1String(QSqlDatabase::defaultConnection)});
}

} // namespace
