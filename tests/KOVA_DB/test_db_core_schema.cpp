// Checks and schema probes, and the dictionary and sequences of a new network.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QSqlQuery>

#include "DBTools.h"
#include "DbIdTables.h"
#include "DictionaryStore.h"
#include "IdTable.h"
#include "NetworkFile.h"
#include "NetworkLayout.h"
#include "NetworkStores.h"
#include "SchemaChecks.h"
#include "SpecialWords.h"
#include "test_db_core_support.h"

using namespace dbcoretest;

namespace {

using DbCoreSchema = DbCoreFixture;

TEST_F(DbCoreSchema, ColumnAndTableProbes)
{
    const QString path = tempPath(QStringLiteral("probe.kova"));
    createCoreFile(path);
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    exec(gDB, QStringLiteral("create table Probe (roadId Bigint, centerX Float, laneNumber Integer)"));

    // A column is found by its whole name, letter case ignored as SQLite compares names: a part
    // of a name is no column (a probe for "netId" must not take "subnetId" for it).
    struct Case
    {
        const char* table;
        const char* field;
        bool expected;
    };
    const Case cases[] = {
        {"Probe", "roadid", true},       {"Probe", "ROADID", true},
        {"Probe", "roadId", true},       {"Probe", "centerX", true},
        {"Probe", "center", false},      {"Probe", "enterX", false},
        {"Probe", "laneNumbers", false}, {"Probe", "centerY", false},
        {"NoTable", "x", false},         {"x') ; drop table Probe; --", "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(NetworkLayout::tableHasColumn(gDB, QString::fromUtf8(c.table), QString::fromUtf8(c.field)), c.expected);
        EXPECT_EQ(DBTools::tableHasField(gDB, QString::fromUtf8(c.table), QString::fromUtf8(c.field)), c.expected);
    }
    EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("Probe")));
    EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("Link")));
    EXPECT_FALSE(DBTools::hasTable(gDB, QStringLiteral("link")));
    EXPECT_FALSE(NetworkLayout::isFirstGeneration(gDB)); // "laneNumber" alone does not count
    exec(gDB, QStringLiteral("create table Old (SerialNnumber Integer)"));
    EXPECT_TRUE(NetworkLayout::isFirstGeneration(gDB));
}

TEST_F(DbCoreSchema, AlterTableAddsOnlyMissingColumns)
{
    const QString path = tempPath(QStringLiteral("alter.kova"));
    createCoreFile(path);
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    EXPECT_FALSE(SchemaChecks::alterTable(gDB, QStringLiteral("Link"), {QStringLiteral("a")}, {}, {}));
    EXPECT_TRUE(SchemaChecks::alterTable(
        gDB, QStringLiteral("Link"), {QStringLiteral("linkName"), QStringLiteral("autoZ")},
        {QStringLiteral("Varchar(32)"), QStringLiteral("Char(1)")}, {QStringLiteral("''"), QStringLiteral("'T'")}));
    EXPECT_TRUE(DBTools::tableHasField(gDB, QStringLiteral("Link"), QStringLiteral("autoZ")));
    // A column whose name is the start of one the table has is missing all the same.
    exec(gDB, QStringLiteral("create table Part (centerX Float)"));
    EXPECT_TRUE(SchemaChecks::alterTable(gDB, QStringLiteral("Part"), {QStringLiteral("center")}, {QStringLiteral("Float")},
                                    {QStringLiteral("2.5")}));
    exec(gDB, QStringLiteral("insert into Part(centerX) values(1)"));
    EXPECT_EQ(scalar(gDB, QStringLiteral("select center from Part")).toDouble(), 2.5);
    exec(gDB, QStringLiteral("insert into Link(linkID) values(1)"));
    EXPECT_EQ(scalar(gDB, QStringLiteral("select autoZ from Link")).toString(), QStringLiteral("T"));
    // Names are quoted: a keyword is a name like any other, anything else is refused.
    exec(gDB, QStringLiteral("create table \"Group\" (id Integer)"));
    EXPECT_TRUE(SchemaChecks::alterTable(gDB, QStringLiteral("Group"), {QStringLiteral("order")},
                                         {QStringLiteral("Integer")}, {QStringLiteral("7")}));
    EXPECT_TRUE(DBTools::tableHasField(gDB, QStringLiteral("Group"), QStringLiteral("order")));
    EXPECT_TRUE(SchemaChecks::alterTable(gDB, QStringLiteral("Group"), {QStringLiteral("x Integer; drop table Link")},
                                         {QStringLiteral("Integer")}, {QStringLiteral("0")}));
    EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("Link")));
    EXPECT_FALSE(DBTools::tableHasField(gDB, QStringLiteral("Group"), QStringLiteral("x")));
    // A column counts as present by its whole name only: one whose name merely holds the new
    // one ("linkName" holds "Name") does not stand in for it.
    EXPECT_TRUE(SchemaChecks::alterTable(gDB, QStringLiteral("Link"), {QStringLiteral("Name")},
                                         {QStringLiteral("Varchar(32)")}, {QStringLiteral("'n'")}));
    EXPECT_EQ(scalar(gDB, QStringLiteral("select Name from Link")).toString(), QStringLiteral("n"));
}

TEST_F(DbCoreSchema, LanguageOfStoredWordsAndMetadata)
{
    const QString path = tempPath(QStringLiteral("words.kova"));
    createCoreFile(path);
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    EXPECT_FALSE(gSpecialWords.dbIsEnglish);
    exec(gDB, QStringLiteral("update LinkType set typeName = 'Freeway'"));
    SchemaChecks::judgeIsInter(gDB);
    EXPECT_TRUE(gSpecialWords.dbIsEnglish);
    gSpecialWords.setDbIsEnglish(false);

    DbIdTables::learnTableKeys(gDB);
    const QHash<QString, QString> keys = DbIdTables::tableKeys();
    EXPECT_EQ(keys.value(QStringLiteral("Link")), QStringLiteral("linkID"));
    EXPECT_EQ(keys.value(QStringLiteral("IDGenerater")), QStringLiteral("TableName"));
    EXPECT_EQ(IdTable::keyColumn(QStringLiteral("Vertex")), QStringLiteral("VertexID"));
}

TEST_F(DbCoreSchema, ChecksRecordFailures)
{
    const QString path = tempPath(QStringLiteral("checks.kova"));
    createCoreFile(path);
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    exec(gDB, QStringLiteral("insert into Link(linkID) values(5)"));
    QSqlQuery ok(gDB);
    ok.exec(QStringLiteral("select * from Link"));
    EXPECT_TRUE(DBTools::validateQuery(ok));
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
    QSqlQuery bad(gDB);
    bad.exec(QStringLiteral("select * from NoSuchTable"));
    EXPECT_FALSE(DBTools::validateQuery(bad));
    ASSERT_EQ(DBTools::mlCallDbResult.size(), 1);
    EXPECT_EQ(DBTools::mlCallDbResult.first().statement, QStringLiteral("select * from NoSuchTable"));
    EXPECT_FALSE(DBTools::mlCallDbResult.first().errorText.isEmpty());

    EXPECT_TRUE(SchemaChecks::checkConstraint(gDB, QStringLiteral("select * from Link where linkID = 6")));
    EXPECT_FALSE(SchemaChecks::checkConstraint(gDB, QStringLiteral("select * from Link where linkID = 5")));
    EXPECT_FALSE(SchemaChecks::checkConstraint(gDB, QStringLiteral("select * from Nothing")));
    EXPECT_TRUE(SchemaChecks::checkConnectorArea(gDB, 0));
    exec(gDB, QStringLiteral("insert into Connector(ConnID, connAreaId) values(1, 0)"));
    EXPECT_FALSE(SchemaChecks::checkConnectorArea(gDB, 0));
}

TEST(DbCoreBreakPoints, PointListAsText)
{
    const QJsonObject object{
        {QStringLiteral("data"), QJsonArray{QJsonObject{{QStringLiteral("x"), 1}, {QStringLiteral("y"), 2.5}},
                                            QJsonObject{{QStringLiteral("x"), -3}, {QStringLiteral("y"), 0}}}}};
    EXPECT_EQ(SchemaChecks::breakPoints(object), QStringLiteral("1,2.5;-3,0"));
    EXPECT_EQ(SchemaChecks::breakPoints(QJsonObject()), QString());
    const QJsonObject precise{
        {QStringLiteral("data"), QJsonArray{QJsonObject{{QStringLiteral("x"), 0.1}, {QStringLiteral("y"), 1e-7}}}}};
    EXPECT_EQ(SchemaChecks::breakPoints(precise), QStringLiteral("0.1,1e-07"));
}

class DbCoreDictionary : public DbCoreFixture
{
protected:
    void SetUp() override
    {
        mPath = tempPath(QStringLiteral("dictionary.kova"));
        createMultiNetFile(mPath);
        mDb = openSqlite(mPath, QStringLiteral("dbcore_dictionary"));
    }
    qlonglong count(const QString& table, long netId)
    {
        return scalar(mDb, QStringLiteral("select count(*) from %1 where NetId = %2").arg(table).arg(netId))
            .toLongLong();
    }
    QString text(const QString& statement) { return scalar(mDb, statement).toString(); }
    QString mPath;
    QSqlDatabase mDb;
};

TEST_F(DbCoreDictionary, WritesEveryMissingBlockOnce)
{
    ASSERT_TRUE(NetworkStores(mDb, 3).dictionaryStore().initDictionary(false).recorded());
    EXPECT_EQ(text(QStringLiteral("select name from Net where NetId = 3")), QStringLiteral("Template"));
    EXPECT_EQ(count(QStringLiteral("IDGenerater"), 3), 35);
    EXPECT_EQ(count(QStringLiteral("DriveFollowedModelParam"), 3), 2);
    EXPECT_EQ(count(QStringLiteral("ChangeLaneModelParam"), 3), 3);
    EXPECT_EQ(count(QStringLiteral("LinkType"), 3), 10);
    EXPECT_EQ(count(QStringLiteral("VehicleType"), 3), 12);
    EXPECT_EQ(count(QStringLiteral("VehicleConsDetail"), 3), 2);
    EXPECT_EQ(text(QStringLiteral("select typeName from LinkType where NetId = 3 and linkTypeID = 4")),
              QStringLiteral("高速路"));
    EXPECT_EQ(text(QStringLiteral("select name from VehicleConstitutent where NetId = 3")), QStringLiteral("默认"));
    EXPECT_EQ(scalar(mDb, QStringLiteral("select simuAccuracy from SimulateConfiguration where NetId = 3")).toInt(),
              20);
    EXPECT_EQ(scalar(mDb, QStringLiteral("select acceMultiples from SimulateConfiguration where NetId = 3")).toInt(),
              1);
    EXPECT_EQ(
        scalar(mDb, QStringLiteral("select desiredSpeed from LinkType where NetId = 3 and linkTypeID = 6")).isNull(),
        true);

    // Second call: nothing new; a network that has link types keeps them even when its
    // vehicle types are missing.
    exec(mDb, QStringLiteral("delete from VehicleType where NetId = 3"));
    exec(mDb, QStringLiteral("update LinkType set typeName = 'mine' where NetId = 3 and linkTypeID = 1"));
    ASSERT_TRUE(NetworkStores(mDb, 3).dictionaryStore().initDictionary(false).recorded());
    EXPECT_EQ(count(QStringLiteral("IDGenerater"), 3), 35);
    EXPECT_EQ(count(QStringLiteral("VehicleType"), 3), 12);
    EXPECT_EQ(text(QStringLiteral("select typeName from LinkType where NetId = 3 and linkTypeID = 1")),
              QStringLiteral("mine"));
    EXPECT_EQ(count(QStringLiteral("LinkType"), 4), 0);
}

// English names are the vocabulary's words, so they translate back to the Chinese ones.
TEST_F(DbCoreDictionary, EnglishNamesAreTheVocabularyWords)
{
    ASSERT_TRUE(NetworkStores(mDb, 1).dictionaryStore().initDictionary(true).recorded());
    SpecialWords words;
    QSqlQuery query(mDb);
    ASSERT_TRUE(query.exec(QStringLiteral("select linkTypeID, typeName from LinkType where NetId = 1")));
    int rows = 0;
    while (query.next()) {
        ++rows;
        const QString english = query.value(1).toString();
        const QString chinese = words.trEnToZh(english);
        EXPECT_NE(chinese, english) << english.toStdString();
    }
    EXPECT_EQ(rows, 10);
    EXPECT_EQ(text(QStringLiteral("select typeName from LinkType where NetId = 1 and linkTypeID = 1")),
              QStringLiteral("ArterialRoad"));
    EXPECT_EQ(text(QStringLiteral("select typeName from LinkType where NetId = 1 and linkTypeID = 4")),
              QStringLiteral("Freeway"));
    EXPECT_EQ(text(QStringLiteral("select vehicleTypeName from VehicleType where NetId = 1 and vehicleTypeCode = 1")),
              QStringLiteral("Car"));
    EXPECT_EQ(text(QStringLiteral("select name from VehicleConstitutent where NetId = 1")), QStringLiteral("Default"));
}

TEST_F(DbCoreDictionary, FailedBlockLeavesNoPartialDictionary)
{
    exec(mDb, QStringLiteral("drop table VehicleConsDetail"));
    EXPECT_FALSE(NetworkStores(mDb, 2).dictionaryStore().initDictionary(false).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_EQ(count(QStringLiteral("Net"), 2), 0);
    EXPECT_EQ(count(QStringLiteral("LinkType"), 2), 0);
    EXPECT_EQ(count(QStringLiteral("IDGenerater"), 2), 0);
    EXPECT_FALSE(mDb.rollback()); // no transaction left open
}

TEST_F(DbCoreDictionary, ServerDatabaseGetsTheDictionaryPerNetwork)
{
    if (!PgScratchDatabase::serverConfigured())
        GTEST_SKIP() << "PGHOST not set";
    PgScratchDatabase scratch;
    ASSERT_TRUE(scratch.created()) << scratch.error().toStdString();
    QSqlDatabase db = scratch.open(QStringLiteral("dbcore_pgdict"));
    createMultiNetTables(db);
    ASSERT_TRUE(NetworkStores(db, 1).dictionaryStore().initDictionary(true).recorded());
    ASSERT_TRUE(NetworkStores(db, 2).dictionaryStore().initDictionary(false).recorded());
    ASSERT_TRUE(NetworkStores(db, 2).dictionaryStore().initDictionary(false).recorded());
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from idgenerater where netid = 2")).toLongLong(), 35);
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from vehicletype where netid = 1")).toLongLong(), 12);
    EXPECT_EQ(scalar(db, QStringLiteral("select typename from linktype where netid = 1 and linktypeid = 3")).toString(),
              QStringLiteral("AccessRoad"));
    EXPECT_EQ(scalar(db, QStringLiteral("select typename from linktype where netid = 2 and linktypeid = 3")).toString(),
              QStringLiteral("城市支路"));
    // A failing block aborts the server transaction: nothing of network 3 is kept.
    exec(db, QStringLiteral("drop table vehicleconsdetail"));
    EXPECT_FALSE(NetworkStores(db, 3).dictionaryStore().initDictionary(false).recorded());
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from net where netid = 3")).toLongLong(), 0);
    closeConnection(db);
}

TEST_F(DbCoreDictionary, SequencesAreAServerMatter)
{
    EXPECT_TRUE(IdTable(mDb).restartSequences(QString()).recorded());
    if (!PgScratchDatabase::serverConfigured())
        GTEST_SKIP() << "PGHOST not set";
    PgScratchDatabase scratch;
    ASSERT_TRUE(scratch.created()) << scratch.error().toStdString();
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("dbcore_pgseq"));
    db.setHostName(env.value(QStringLiteral("PGHOST")));
    db.setPort(env.value(QStringLiteral("PGPORT"), QStringLiteral("5432")).toInt());
    db.setUserName(env.value(QStringLiteral("PGUSER")));
    db.setPassword(env.value(QStringLiteral("PGPASSWORD")));
    db.setDatabaseName(scratch.name());
    ASSERT_TRUE(db.open());
    for (const char* statement :
         {"create table net (netid bigint primary key)", "create table link (linkid bigint primary key)",
          "create table lane (laneid bigint primary key)", "create table connector (connid bigint primary key)",
          "create table vertex (vertexid bigint primary key)", "create table other (otherid bigint primary key)",
          "insert into net values(2)", "insert into link values(57)", "insert into vertex values(12)",
          "insert into other values(300)", "create sequence seq_net_id", "create sequence seq_link_id",
          "create sequence seq_lane_id", "create sequence seq_connector_id", "create sequence seq_vertex_id",
          "create sequence seq_table_id"})
        exec(db, QString::fromLatin1(statement));
    EXPECT_TRUE(IdTable(db).restartSequences(QString()).recorded());
    EXPECT_EQ(scalar(db, QStringLiteral("select nextval('seq_link_id')")).toLongLong(), 58);
    EXPECT_EQ(scalar(db, QStringLiteral("select nextval('seq_lane_id')")).toLongLong(), 1);
    EXPECT_EQ(scalar(db, QStringLiteral("select nextval('seq_net_id')")).toLongLong(), 3);
    EXPECT_EQ(scalar(db, QStringLiteral("select nextval('seq_table_id')")).toLongLong(), 301);
    long maxId = 0;
    EXPECT_TRUE(IdTable(db).maxIdOfAllTables(maxId, QStringLiteral("public")).recorded());
    EXPECT_EQ(maxId, 300);
    closeConnection(db);
}

} // namespace
