// The toll tables: created on a new file, completed on a file holding some of them, upgraded with
// the two added columns, and failures reported without stopping the other tables.
#include "TollDbFixture.h"

#include "TollStationTables.h"

namespace tolltest {
namespace {

class TollTablesTest : public TollDbFixture
{
protected:
    void SetUp() override
    {
        TollDbFixture::SetUp();
        // Runs after the base set-up, which provides the database, so each test decides for itself
        // which toll tables exist beforehand.
        dropTollTables();
    }
    // Walks the lists the production code publishes, so a table or column added there is checked
    // without a change here. Tables are checked by name only, not by their full layout.
    static void expectAllTablesAndColumns()
    {
        for (const TollStationTables::Table& table : TollStationTables::tables())
            EXPECT_TRUE(DbSchemaProbe::tableExists(gDB, table.name)) << table.name.toStdString();
        for (const TollStationTables::AddedColumn& added : TollStationTables::addedColumns())
            EXPECT_TRUE(DbSchemaProbe::tableHasColumn(gDB, added.table, added.column)) << added.column.toStdString();
    }
};

TEST_F(TollTablesTest, NewFileGainsThirteenTablesAndTheAddedColumnsWithTheirDefaults)
{
    // A literal count, unlike the checks by list: adding or removing a table means changing this
    // number too.
    ASSERT_EQ(TollStationTables::tables().size(), 13);
    QStringList failures;
    EXPECT_TRUE(TollStationTables::createTables(gDB, &failures));
    EXPECT_TRUE(failures.isEmpty()) << failures.join("; ").toStdString();
    expectAllTablesAndColumns();

    // Leaves out limitSpeedDisId and toLaneNumber, so the values read back below can only come
    // from the column defaults; the TollPoint insert does the same with identity.
    ASSERT_TRUE(exec("insert into TollLane (ID, NAME, tollStationID, roadID, laneNumber, laneID, location, length, "
                     "tollLaneLength, limitSpeed, isOnLink, ENABLED, startSimSec, endSimSec) "
                     "values (1, 'a', 1, 2, 0, 3, 0, 6, 6, 10, 1, 1, 0, 100)"));
    ASSERT_TRUE(exec("insert into TollPoint (ID, tollLaneId, timeDisId, tollType, location, length, ENABLED) "
                     "values (1, 1, 1, 1, 0, 6, 1)"));
    EXPECT_EQ(scalar("select limitSpeedDisId from TollLane").toInt(), 1);
    EXPECT_EQ(scalar("select toLaneNumber from TollLane").toInt(), -1);
    EXPECT_EQ(scalar("select identity from TollPoint").toInt(), -1);
}

TEST_F(TollTablesTest, SecondCreationChangesNothingAndReportsNothing)
{
    ASSERT_TRUE(TollStationTables::createTables(gDB));
    // Without a column list the six values must match the table's columns in number. The row is a
    // marker: had the second creation dropped and remade the table, the count would be 0.
    ASSERT_TRUE(exec("insert into StaticPathVehicleDis values (1, 2, 3, 0, 3600, 1)"));
    QStringList failures;
    EXPECT_TRUE(TollStationTables::createTables(gDB, &failures));
    EXPECT_TRUE(failures.isEmpty()) << failures.join("; ").toStdString();
    EXPECT_EQ(scalar("select count(*) from StaticPathVehicleDis").toInt(), 1);
}

// A file holding some of the tables (one of the plain "create table" ones among them) and an old
// TollLane without limitSpeedDisId: the rest is created and the column added with default 1.
TEST_F(TollTablesTest, PartialOldFileIsCompleted)
{
    ASSERT_TRUE(exec("create table StaticPathToTollEtcConfig (tollDeciPointID Bigint)"));
    ASSERT_TRUE(exec("create table TollLane (ID bigint not null, NAME varchar(32) null)"));
    // Inserted before the upgrade, to show that the default 1 also reaches rows that were there
    // already.
    ASSERT_TRUE(exec("insert into TollLane values (5, 'old')"));
    EXPECT_TRUE(TollStationTables::createTables(gDB));
    expectAllTablesAndColumns();
    EXPECT_EQ(scalar("select limitSpeedDisId from TollLane where ID = 5").toInt(), 1);
}

TEST_F(TollTablesTest, TableThatCannotBeMadeIsReportedAndTheOthersAreMade)
{
    // An index of that name keeps the table from being created.
    ASSERT_TRUE(exec("create index TollPoint on Link(linkID)"));
    QStringList failures;
    EXPECT_FALSE(TollStationTables::createTables(gDB, &failures));
    // The failed table must be reported once only, and first() below needs that entry.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().contains("TollPoint")) << failures.first().toStdString();
    for (const TollStationTables::Table& table : TollStationTables::tables())
        if (table.name != "TollPoint")
            EXPECT_TRUE(DbSchemaProbe::tableExists(gDB, table.name)) << table.name.toStdString();
}

TEST_F(TollTablesTest, StatementRunnerStopsAtTheFirstFailure)
{
    // An empty list counts as success.
    EXPECT_TRUE(TollStationTables::execSqlStatements(gDB, {}));
    // The second statement fails because T1 exists by then, so the third must not run. T1 stays:
    // the failure does not undo the statements before it.
    EXPECT_FALSE(TollStationTables::execSqlStatements(
        gDB, {"create table T1 (a int)", "create table T1 (a int)", "create table T2 (a int)"}));
    EXPECT_TRUE(DbSchemaProbe::tableExists(gDB, "T1"));
    EXPECT_FALSE(DbSchemaProbe::tableExists(gDB, "T2"));
}

TEST_F(TollTablesTest, AddedColumnFailsWhenPresentAndRefusesOddNames)
{
    ASSERT_TRUE(exec("create table T1 (a int)"));
    EXPECT_TRUE(TollStationTables::addBigintColumn(gDB, "T1", "b", 7));
    // Repeating the call reports failure instead of passing over the existing column, so a caller
    // has to check for the column first.
    EXPECT_FALSE(TollStationTables::addBigintColumn(gDB, "T1", "b", 7));
    // A name carrying a second statement must be refused; the check of Link after it shows that
    // the drop did not run.
    EXPECT_FALSE(TollStationTables::addBigintColumn(gDB, "T1; drop table Link", "c", 1));
    EXPECT_TRUE(DbSchemaProbe::tableExists(gDB, "Link"));
}

} // namespace
} // namespace tolltest
