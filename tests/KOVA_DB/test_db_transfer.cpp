// The two maintenance operations of DBTools: converting the Chinese vocabulary words of
// an older database into English (all or nothing, version 3 stamped only on success) and
// moving the layer from an SQLite network file to a PostgreSQL server (refused without a
// configured server, the file left byte for byte as it was; on the test server the
// default connection becomes the server's and network 1 there is cleared).
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "DBTools.h"
#include "DbSchema.h"
#include "KovaTestSupport.h"
#include "NetTransfer.h"
#include "NetworkFile.h"
#include "SpecialWords.h"
#include "test_db_core_support.h"

namespace dbtransfertest {

using dbcoretest::exec;
using dbcoretest::scalar;

// Every row of a table as text, in rowid order; "<missing>" for a table that is not there.
QStringList tableRows(QSqlDatabase& db, const QString& table)
{
    // The table name is pasted into the text because SQL cannot bind an identifier. Without a
    // fixed order two equal tables could compare as different.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from %1 order by rowid").arg(table)))
        return {QStringLiteral("<missing>")};
    QStringList rows;
    while (query.next()) {
        QStringList values;
        // Values are compared as text, so a NULL and an empty string give the same entry.
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// The tables whose words the conversion tests check, plus DbVersion, which the conversion stamps.
// A conversion that touched one of them and then failed shows up as a difference between two
// snapshots.
const QStringList kWordTables{
    "LinkType", "Link", "Lane", "BusStation", "SignalColor", "VehicleType", "VehicleConstitutent", "DbVersion"};

// Keyed by table name so that a test can take a single table out of the comparison, as the
// repeated conversion does with DbVersion.
QMap<QString, QStringList> snapshot(QSqlDatabase& db)
{
    QMap<QString, QStringList> tables;
    for (const QString& table : kWordTables)
        tables.insert(table, tableRows(db, table));
    return tables;
}

// Replaces the whole configuration with the given keys. The file is flushed and closed when the
// local QFile goes out of scope, so it is complete before the caller starts the transfer. A failed
// ASSERT leaves only this helper; the calling test goes on.
void writeConfig(const QJsonObject& config)
{
    QFile file(kovatest::baseDir() + QStringLiteral("config.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(config).toJson());
}

// A fresh schema-5 file (from the Chinese template) holding Chinese words in every
// column the conversion rewrites, opened under its own connection name.
class DbTransferWords : public dbcoretest::DbCoreFixture
{
protected:
    void SetUp() override
    {
        mPath = dbcoretest::tempPath(QStringLiteral("words.kova"));
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), mPath, &error))
            << error.toStdString();
        // The connection has a name of its own, so the conversion has to work on the database it
        // is handed and not on the default connection.
        mDb = dbcoretest::openSqlite(mPath, QStringLiteral("transfer_words"));
        ASSERT_TRUE(mDb.isOpen());
        // Links 1 and 2 carry two different Chinese words for the same English one, while link 3
        // and vehicle constituent 2 carry words outside the vocabulary. Together they cover
        // merging, plain translation and leaving a word alone.
        const char* rows[] = {
            "insert into Link (LinkID, StartNodeID, EndNodeID, LinkName, laneNumber, LaneWidth, LaneColor, LinkType, "
            "Length, DesiredSpeed, MinSpeed) values (1, 1, 2, 'a', 1, 3.5, '#fff', '高速公路', 10, 10, 0)",
            "insert into Link (LinkID, StartNodeID, EndNodeID, LinkName, laneNumber, LaneWidth, LaneColor, LinkType, "
            "Length, DesiredSpeed, MinSpeed) values (2, 3, 4, 'b', 1, 3.5, '#fff', '高速路', 10, 10, 0)",
            "insert into Link (LinkID, StartNodeID, EndNodeID, LinkName, laneNumber, LaneWidth, LaneColor, LinkType, "
            "Length, DesiredSpeed, MinSpeed) values (3, 5, 6, 'c', 1, 3.5, '#fff', '自定义类型', 10, 10, 0)",
            "insert into Lane (LaneID, LinkID, SerialNumber, Width, ExpectTravelDirection, ActionType) "
            "values (11, 1, 1, 3.5, '左侧', '机非共享')",
            "insert into Lane (LaneID, LinkID, SerialNumber, Width, ExpectTravelDirection, ActionType) "
            "values (12, 2, 1, 3.5, '自由行驶', '公交专用道')",
            "insert into BusStation (busStationID, linkID, name, laneNumber, x, y, length, type) "
            "values (21, 1, '站', 1, 0, 0, 20, '港湾式')",
            "insert into SignalColor (signalPhaseID, serialNumber, color, timeLength) values (31, 1, '红', 30)",
            "insert into SignalColor (signalPhaseID, serialNumber, color, timeLength) values (31, 2, '绿', 25)",
            "insert into VehicleConstitutent (vehicleConsCode, name, IsDefault) values (2, '高峰', 'F')",
        };
        // The literals hold Chinese text, so they are decoded as UTF-8 explicitly before they
        // reach the driver.
        for (const char* row : rows)
            ASSERT_TRUE(exec(mDb, QString::fromUtf8(row)));
    }

    QString text(const char* statement) { return scalar(mDb, QString::fromUtf8(statement)).toString(); }

    QString mPath;
    QSqlDatabase mDb;
};

TEST_F(DbTransferWords, ChineseWordsBecomeEnglishAndVersionThreeIsStamped)
{
    // The conversion runs once on the mixed rows, then every converted column is read back, then
    // it runs a second time on its own result. The second half therefore depends on the rows the
    // first half left behind.
    ASSERT_TRUE(NetTransfer::updateZhToEn(mDb));
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
    // The vocabulary's language flag has to follow the file; the failing cases below expect it to
    // stay false.
    EXPECT_TRUE(gSpecialWords.dbIsEnglish);

    // Both Chinese words of one English word end as that word; unknown words stay.
    EXPECT_EQ(text("select LinkType from Link where LinkID = 1"), "Freeway");
    EXPECT_EQ(text("select LinkType from Link where LinkID = 2"), "Freeway");
    EXPECT_EQ(text("select LinkType from Link where LinkID = 3"), QString::fromUtf8("自定义类型"));
    // The fixture adds no LinkType or VehicleType rows, so the ones checked here come with the
    // template.
    EXPECT_EQ(text("select typeName from LinkType where linkTypeID = 1"), "ArterialRoad");
    EXPECT_EQ(text("select typeName from LinkType where linkTypeID = 2"), "SecondaryRoad");
    EXPECT_EQ(text("select typeName from LinkType where linkTypeID = 9"), "MixedLane");
    EXPECT_EQ(text("select ExpectTravelDirection from Lane where LaneID = 11"), "LeftSide");
    EXPECT_EQ(text("select ActionType from Lane where LaneID = 11"), "MixedLane");
    EXPECT_EQ(text("select ExpectTravelDirection from Lane where LaneID = 12"), "FreeRunning");
    EXPECT_EQ(text("select ActionType from Lane where LaneID = 12"), "BusLane");
    EXPECT_EQ(text("select type from BusStation where busStationID = 21"), "BusBay");
    EXPECT_EQ(text("select color from SignalColor where serialNumber = 1"), "Red");
    EXPECT_EQ(text("select color from SignalColor where serialNumber = 2"), "Green");
    EXPECT_EQ(text("select vehicleTypeName from VehicleType where vehicleTypeCode = 1"), "Car");
    EXPECT_EQ(text("select name from VehicleConstitutent where vehicleConsCode = 1"), "Default");
    EXPECT_EQ(text("select name from VehicleConstitutent where vehicleConsCode = 2"), QString::fromUtf8("高峰"));
    // No Chinese vocabulary word is left in any converted column.
    for (auto it = gSpecialWords.words.constBegin(); it != gSpecialWords.words.constEnd(); ++it) {
        // Three counts are added into one number, which is 0 only if the word is gone from all
        // three columns. The placeholder :w occurs three times but is bound once by name. The keys
        // of the map are the Chinese words, its values the English ones.
        QSqlQuery query(mDb);
        query.prepare(QStringLiteral("select (select count(*) from Link where LinkType = :w) + (select count(*) from "
                                     "LinkType where typeName = :w) + (select count(*) from VehicleType where "
                                     "vehicleTypeName = :w)"));
        query.bindValue(QStringLiteral(":w"), it.key());
        ASSERT_TRUE(query.exec() && query.next());
        EXPECT_EQ(query.value(0).toInt(), 0) << it.key().toStdString();
    }

    // Still one row: the stamp replaces the template's version 5 with 3 in place and does not add
    // a second row beside it.
    EXPECT_EQ(scalar(mDb, "select count(*) from DbVersion").toInt(), 1);
    EXPECT_EQ(scalar(mDb, "select versionId from DbVersion").toInt(), 3);
    EXPECT_EQ(text("select appVersion from DbVersion"), "3");
    EXPECT_EQ(text("select updateContent from DbVersion"), "");
    EXPECT_EQ(text("select updateSql from DbVersion"), "");
    // The date is stored as fourteen digits without separators. Its value changes with the clock,
    // so only the form is checked.
    EXPECT_TRUE(QRegularExpression("^\\d{14}$").match(text("select updateDate from DbVersion")).hasMatch());

    // A database whose words are English already: only the version row is written again.
    QMap<QString, QStringList> before = snapshot(mDb);
    ASSERT_TRUE(NetTransfer::updateZhToEn(mDb));
    QMap<QString, QStringList> after = snapshot(mDb);
    // The version row is written again with a new date, so it is left out on both sides; the word
    // tables have to be identical.
    before.remove(QStringLiteral("DbVersion"));
    after.remove(QStringLiteral("DbVersion"));
    EXPECT_EQ(before, after);
}

// One way to make the conversion fail: the statement is run on the file before the conversion
// starts, and the name becomes the suffix of the test's name, so it may hold only letters, digits
// and underscores.
struct FailingUpdateCase
{
    const char* name;
    const char* breakStatement;
};

class DbTransferFailingUpdate : public DbTransferWords, public ::testing::WithParamInterface<FailingUpdateCase>
{};

TEST_P(DbTransferFailingUpdate, NothingChangesAndTheFailureIsRecorded)
{
    // The damage is done before the snapshot, so it is part of both sides of the comparison. With
    // SignalColor dropped, for example, both snapshots hold "<missing>" for that table.
    ASSERT_TRUE(exec(mDb, QString::fromUtf8(GetParam().breakStatement)));
    const QMap<QString, QStringList> before = snapshot(mDb);

    EXPECT_FALSE(NetTransfer::updateZhToEn(mDb));
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_FALSE(gSpecialWords.dbIsEnglish);
    // The earlier columns were rewritten before the failure: all of it is rolled back.
    EXPECT_EQ(snapshot(mDb), before);
    // 5 is the version the template came with; a 3 here would mean the stamp survived the failure.
    EXPECT_EQ(scalar(mDb, "select versionId from DbVersion").toInt(), 5);
    // No transaction is left open.
    EXPECT_TRUE(mDb.transaction());
    mDb.rollback();
}

// The cases fail at different statements: an update of a word column stopped by a trigger, a table
// that does not exist, and the version stamp itself. In the triggers raise(abort) makes the update
// return an error, which the conversion must notice and answer with a roll-back.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbTransferFailingUpdate,
    ::testing::Values(FailingUpdateCase{"ReadOnlyVehicleTypes", "create trigger VehicleTypeReadOnly before update on "
                                                                "VehicleType begin select raise(abort, 'read-only'); "
                                                                "end"},
                      FailingUpdateCase{"MissingSignalColor", "drop table SignalColor"},
                      FailingUpdateCase{"ReadOnlyVersion", "create trigger DbVersionReadOnly before update on "
                                                           "DbVersion begin select raise(abort, 'read-only'); end"}),
    [](const ::testing::TestParamInfo<FailingUpdateCase>& info) { return std::string(info.param.name); });

// The transfer, starting from a schema-5 file opened as gDB.
class DbTransferServer : public dbcoretest::DbCoreFixture
{
protected:
    void SetUp() override
    {
        mPath = dbcoretest::tempPath(QStringLiteral("transfer.kova"));
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), mPath, &error))
            << error.toStdString();
        // Opened through NetworkFile, not directly, so that its settings and schema version
        // describe this file; the tests compare both after the transfer.
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
        // A row of the test's own, to recognise the file's content after a refused transfer.
        ASSERT_TRUE(exec(gDB, QStringLiteral("insert into Vertex (VertexID, X, Y, Z) values (1, 2, 3, 4)")));
        // Read after the insert, so that the reference includes the row. An empty result is ruled
        // out because it would compare equal to a second failed read.
        mBytes = dbcoretest::readFile(mPath);
        ASSERT_FALSE(mBytes.isEmpty());
    }

    QString mPath;
    QByteArray mBytes;
};

// A configuration that does not name a usable server. A null text and "{}" are different cases: no
// file at all, and a file without keys.
struct NoServerCase
{
    const char* name;
    const char* configJson; // null: no configuration file
};

class DbTransferNoServer : public DbTransferServer, public ::testing::WithParamInterface<NoServerCase>
{};

TEST_P(DbTransferNoServer, IsRefusedAndTheFileStaysAsItWas)
{
    if (GetParam().configJson) {
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray(GetParam().configJson));
        // A misspelt literal would parse to an empty object and silently repeat the
        // EmptyConfiguration case.
        ASSERT_TRUE(document.isObject());
        writeConfig(document.object());
    }
    // Taken from the layer instead of written as a number, since the test is about the version not
    // changing.
    const int versionBefore = NetworkFile::ofOpenNetwork().schemaVersion();

    EXPECT_FALSE(NetTransfer::transToPostgreSql(gDB, NetRowOwners()));
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    // Nothing changed: the file is still open as the default connection, with its rows.
    EXPECT_TRUE(gDB.isOpen());
    EXPECT_EQ(gDB.driverName(), "QSQLITE");
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().driver, "QSQLITE");
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().name, mPath);
    EXPECT_EQ(NetworkFile::ofOpenNetwork().schemaVersion(), versionBefore);
    EXPECT_EQ(scalar(gDB, "select count(*) from Vertex").toInt(), 1);
    // The connections are closed before the bytes are compared, so that anything written on
    // closing would be noticed too.
    dbcoretest::closeAllConnections();
    EXPECT_EQ(dbcoretest::readFile(mPath), mBytes);
}

// Each case lacks something the transfer needs. A port alone is not enough, QSQLITE is no server
// driver even with host and name given, an empty host counts as none, and JSON null counts as a
// missing key.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbTransferNoServer,
    ::testing::Values(NoServerCase{"NoConfiguration", nullptr}, NoServerCase{"EmptyConfiguration", "{}"},
                      NoServerCase{"PortOnly", R"({"__pgdbport": 5433})"},
                      NoServerCase{"SqliteDriver", R"({"__pgdbdriver": "QSQLITE", "__pgdbhost": "localhost",
                                                       "__pgdbname": "other.kova"})"},
                      NoServerCase{"ServerWithoutDatabaseName", R"({"__pgdbdriver": "QPSQL", "__pgdbhost": "h"})"},
                      NoServerCase{"ServerWithEmptyHost",
                                   R"({"__pgdbdriver": "QPSQL", "__pgdbhost": "", "__pgdbname": "kova"})"},
                      NoServerCase{"NullKeys", R"({"__pgdbdriver": null, "__pgdbhost": null, "__pgdbname": null})"}),
    [](const ::testing::TestParamInfo<NoServerCase>& info) { return std::string(info.param.name); });

TEST_F(DbTransferServer, ADatabaseThatIsNotSqliteIsRefusedAtOnce)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        GTEST_SKIP() << "no QPSQL driver";
    // The connection is registered but not opened or configured, so the refusal can rest only on
    // its driver. Its name is checked afterwards because the transfer takes the handle by
    // reference and could have replaced it.
    QSqlDatabase server = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("transfer_not_sqlite"));
    EXPECT_FALSE(NetTransfer::transToPostgreSql(server, NetRowOwners()));
    EXPECT_EQ(server.connectionName(), "transfer_not_sqlite");
    EXPECT_TRUE(gDB.isOpen());
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().name, mPath);
}

TEST_F(DbTransferServer, AnUnreachableServerFailsWithoutShowingThePassword)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        GTEST_SKIP() << "no QPSQL driver";
    const QString secret = QStringLiteral("s3cret-Transfer-Pw");
    // The configuration is complete, so the transfer gets past the checks and fails on connecting:
    // port 1 of the own machine normally has no listener, which ends the attempt quickly.
    writeConfig(QJsonObject{{"__pgdbdriver", "QPSQL"},
                            {"__pgdbhost", "127.0.0.1"},
                            {"__pgdbport", 1},
                            {"__pgdbname", "kova_nowhere"},
                            {"__pgdbuser", "kova"},
                            {"__pgdbpassword", secret}});
    // Has to exist before the transfer starts, or messages logged while connecting would be
    // missed.
    dbcoretest::MessageCapture capture;
    EXPECT_FALSE(NetTransfer::transToPostgreSql(gDB, NetRowOwners()));
    // An empty list would let the loop below pass without having checked anything.
    ASSERT_FALSE(DBTools::mlCallDbResult.isEmpty());
    for (const CallDbResult& result : DBTools::mlCallDbResult) {
        EXPECT_FALSE(result.errorText.contains(secret));
        EXPECT_FALSE(result.statement.contains(secret));
    }
    for (const QString& message : capture.messages())
        EXPECT_FALSE(message.contains(secret)) << message.toStdString();
    // The settings keep the copied values; the file is closed, untouched.
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().driver, "QPSQL");
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().port, 1);
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().name, "kova_nowhere");
    dbcoretest::closeAllConnections();
    EXPECT_EQ(dbcoretest::readFile(mPath), mBytes);
}

TEST_F(DbTransferServer, TheServerBecomesTheDefaultConnectionAndNetworkOneIsCleared)
{
    if (!dbcoretest::PgScratchDatabase::serverConfigured())
        GTEST_SKIP() << "PGHOST not set (run under scripts/with-postgres.sh)";
    dbcoretest::PgScratchDatabase scratch;
    ASSERT_TRUE(scratch.created()) << scratch.error().toStdString();
    {
        QSqlDatabase server = scratch.open(QStringLiteral("transfer_setup"));
        QString error;
        ASSERT_TRUE(DbSchema::createPostgresTables(server, &error)) << error.toStdString();
        // Two nodes in network 1 and one in network 2. After the transfer the counts must be 0 and
        // 1, which shows that the clearing goes by NetId and does not empty the table.
        for (const char* statement : {"insert into Node (NetId, nodeID, vertexID, nodeName) values (1, 1, 1, 'a')",
                                      "insert into Node (NetId, nodeID, vertexID, nodeName) values (1, 2, 2, 'b')",
                                      "insert into Node (NetId, nodeID, vertexID, nodeName) values (2, 1, 1, 'c')"})
            ASSERT_TRUE(exec(server, QString::fromUtf8(statement)));
        dbcoretest::closeConnection(server);
    }

    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString password = env.value(QStringLiteral("PGPASSWORD"));
    // Without "__pgdbport" the port setting the layer holds is used.
    NetworkFile::ofOpenNetwork().settings().port = env.value(QStringLiteral("PGPORT"), QStringLiteral("5432")).toInt();
    const int port = NetworkFile::ofOpenNetwork().settings().port;
    writeConfig(QJsonObject{{"__pgdbdriver", "QPSQL"},
                            {"__pgdbhost", env.value(QStringLiteral("PGHOST"))},
                            {"__pgdbname", scratch.name()},
                            {"__pgdbuser", env.value(QStringLiteral("PGUSER"))},
                            {"__pgdbpassword", password}});

    dbcoretest::MessageCapture capture;
    // last() needs a non-empty list, hence the check before the error text is added to the
    // message.
    ASSERT_TRUE(NetTransfer::transToPostgreSql(gDB, NetRowOwners()))
        << (DBTools::mlCallDbResult.isEmpty() ? std::string() : DBTools::mlCallDbResult.last().errorText.toStdString());
    EXPECT_EQ(gDB.driverName(), "QPSQL");
    EXPECT_EQ(gDB.connectionName(), QLatin1String(QSqlDatabase::defaultConnection));
    // The handle gDB and Qt's registry are checked separately: code that asks for the default
    // connection by itself must reach the server as well.
    EXPECT_EQ(QSqlDatabase::database().driverName(), "QPSQL");
    EXPECT_EQ(gDB.databaseName(), scratch.name());
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().driver, "QPSQL");
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().name, scratch.name());
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().port, port);
    // The version is the server's, although the file came from the schema-5 template.
    EXPECT_EQ(NetworkFile::ofOpenNetwork().schemaVersion(), 3);
    EXPECT_EQ(scalar(gDB, "select count(*) from Node where NetId = 1").toInt(), 0);
    EXPECT_EQ(scalar(gDB, "select count(*) from Node where NetId = 2").toInt(), 1);
    // Every string contains the empty string, so without a password the loop would fail on the
    // first message.
    if (!password.isEmpty()) {
        for (const QString& message : capture.messages())
            EXPECT_FALSE(message.contains(password)) << message.toStdString();
    }
    // The SQLite file was only closed.
    EXPECT_EQ(dbcoretest::readFile(mPath), mBytes);
    // PostgreSQL refuses to drop a database with open sessions, so they end while scratch still
    // exists.
    dbcoretest::closeAllConnections();
}

} // namespace dbtransfertest
