// Removal of one network from a multi-network database (SQLite): every network table of
// that network is emptied, the other network and the kept tables stay as they were, and
// a network with arterial main lines can be saved twice.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "CustomerNet.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaTestSupport.h"
#include "RemovalStoreV6.h"
#include "test_db_upgrade_support.h"
#include "test_db_v6_support.h"

using namespace dbv6test;

namespace {

// Every table whose rows belong to a network and go with it.
QStringList removedTables()
{
    // This list drives three things: which tables SetUp creates when missing, which ones get
    // filled, and which ones are checked after a removal. A table newly covered by the removal has
    // to be added here to be tested.
    return QStringList{
               "BusStationPassengerArriving",
               "BusStationLine",
               "BusLineRoad",
               "BusLine",
               "BusStation",
               "ReduceSpeedVehiType",
               "ReduceSpeedInterval",
               "ReduceSpeedArea",
               "VehicleDrivInfoCollecter",
               "VehicleQueueCounter",
               "VehicleTravelDetector",
               "DetectorVehiType",
               "VehicleDetector",
               "SignalLamp",
               "SignalColor",
               "SignalPhase",
               "SignalGroup",
               "VehicleConsDetail",
               "VehicleConstitutent",
               "VehicleType",
               "DepartureInterval",
               "DeparturePoint",
               "RoutingFLowRatio",
               "RoutingLaneConnector",
               "RoutingLink",
               "Routing",
               "DecisionPoint",
               "GuideArrow",
               "RoadWorkZoneWithLane",
               "RoadWorkZone",
               "AccidentZoneWithLane",
               "AccidentZoneInterval",
               "AccidentZone",
               "LimitedZoneWithLane",
               "LimitedZone",
               "PassagewayLanePoint",
               "Reconstruction",
               "LaneConnector",
               "Connector",
               "ConnectorArea",
               "LinkVertex",
               "Lane",
               "Link",
               "Node",
               "Vertex",
               "TrafficLight",
               "SignalPlan",
               "NweSignalPhase",
           } +
           dbupgradesupport::pedestrianTables() +
           QStringList{
               // Restrictions and main lines, rewritten with their network.
               "ConnectorLimitVehicle", "LaneLimitVehicle", "LaneLimitChange", "LaneLimitSpeed", "SignalMainLine",
           };
}

// Tables that keep the network's rows.
const char* const kKeptTables[] = {
    "Configuration",
    "SimulateConfiguration",
    "ChangeLaneModelParam",
    "DriveFollowedModelParam",
    "DriveFollowedModelParamOVM",
    "IDGenerater",
    "Logger",
    "Net",
};

// Inserts one row of network netId into table: the network column carries the id, every
// other column 0 plus a per-network offset, so that keys of two networks differ.
void insertNetRow(QSqlDatabase& db, const QString& table, long netId)
{
    // The columns are read from the live table, so the helper fits both the real layout and the
    // minimal tables made in SetUp.
    const QSqlRecord record = db.record(table);
    // A missing table gives an empty record. The fatal check leaves only this helper, not the
    // calling test, which carries on with its next step.
    ASSERT_FALSE(record.isEmpty()) << table.toStdString();
    QStringList columns;
    QStringList markers;
    for (int i = 0; i < record.count(); ++i) {
        columns << record.fieldName(i);
        markers << QStringLiteral(":c%1").arg(i);
    }
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into %1(%2) values(%3)").arg(table, columns.join(','), markers.join(',')));
    for (int i = 0; i < record.count(); ++i) {
        // The tables spell the column both NetId and netId, so the comparison ignores case. A
        // column missed here would get an offset value and the row would belong to no known
        // network.
        const bool isNet = record.fieldName(i).compare(QStringLiteral("NetId"), Qt::CaseInsensitive) == 0;
        // For column 3 this gives 1003 in network 1 and 2003 in network 2. SQLite accepts the
        // integers in text columns too, and with every column bound to a value no "not null" rule
        // is broken.
        insert.bindValue(QStringLiteral(":c%1").arg(i), isNet ? qlonglong(netId) : qlonglong(netId * 1000 + i));
    }
    ASSERT_TRUE(insert.exec()) << table.toStdString() << ": " << insert.lastError().text().toStdString();
}

// The table name is pasted into the text because SQL cannot bind identifiers. The table must have
// a network column; its spelling does not matter, since SQLite compares column names without case.
long rowsOf(QSqlDatabase& db, const QString& table, long netId)
{
    return scalar(db, QStringLiteral("select count(*) from %1 where NetId = %2").arg(table).arg(netId)).toLongLong();
}

// Records how often the plug-in was asked to delete its data.
class CountingCustomerNet : public CustomerNet
{
public:
    // Only counts and does not call the base class, so the number shows exactly how many requests
    // arrived.
    void deleteCustomerData() override { ++calls; }
    int calls = 0;
};

// Each test starts with every table of removedTables() present and networks 1 and 2 registered.
// Tests that need another layout drop or recreate single tables afterwards.
class DbV6Removal : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mDb = createSqliteV6(QStringLiteral("dbv6_removal"));
        // Tables this layout lacks (the upgrade adds them to real files) get a minimal form.
        for (const QString& table : removedTables()) {
            // An existing table keeps its real columns and keys; only a missing one gets the
            // two-column form. This has to come before any filling, because insertNetRow fails on
            // a table that does not exist.
            if (!DBTools_V6::tableExists(mDb, table))
                exec(mDb, QStringLiteral("create table %1 (NetId Bigint not null, rowId Bigint not null)").arg(table));
        }
        addNetworks(mDb, {1, 2});
    }
    // Puts one row per network into each table to be emptied, so a count of 0 or 1 is conclusive
    // later. The kept tables get a row for network 1 only, since that is the network being
    // removed.
    void fillBothNetworks()
    {
        for (const QString& table : removedTables()) {
            insertNetRow(mDb, table, 1);
            insertNetRow(mDb, table, 2);
        }
        for (const char* table : kKeptTables) {
            // Net already holds its rows from addNetworks in SetUp; a second one for network 1
            // would spoil the expected count of 1.
            if (QLatin1String(table) != QLatin1String("Net"))
                insertNetRow(mDb, QLatin1String(table), 1);
        }
    }

    QSqlDatabase mDb;
};

} // namespace

TEST_F(DbV6Removal, RemovesOneNetworkAndLeavesTheOtherAndTheKeptTables)
{
    fillBothNetworks();
    // No transaction is open here, and true lets the removal handle its own; the failure test
    // below depends on the same mode for its rollback.
    EXPECT_TRUE(RemovalStoreV6(mDb, 1, 6).removeNetData(true, NetRowOwners()).recorded());
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
    for (const QString& table : removedTables()) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(rowsOf(mDb, table, 1), 0);
        EXPECT_EQ(rowsOf(mDb, table, 2), 1);
    }
    for (const char* table : kKeptTables) {
        SCOPED_TRACE(table);
        // This includes Net itself: removing a network's data leaves the network registered, so it
        // can be saved again.
        EXPECT_EQ(rowsOf(mDb, QLatin1String(table), 1), 1);
    }
}

TEST_F(DbV6Removal, EmptyNetworkAndMissingTablesAreNoFailure)
{
    // With these two tables gone, the removal has to pass over what is absent; a delete sent to a
    // missing table would fail and land in the failure list.
    exec(mDb, QStringLiteral("drop table PedestrianTravelDetector"));
    exec(mDb, QStringLiteral("drop table LaneLimitSpeed"));
    // Network 3 was not registered in SetUp and has no rows. A delete that matches nothing counts
    // as success.
    EXPECT_TRUE(RemovalStoreV6(mDb, 3, 6).removeNetData(false, NetRowOwners()).recorded());
    EXPECT_TRUE(RemovalStoreV6(mDb, 1, 6).removeNetData(true, NetRowOwners()).recorded());
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
}

TEST_F(DbV6Removal, MainLinesOfTheOnlyNetworkAreClearedSoItSavesTwice)
{
    // Main lines as the single-network writer stores them: keyed by their own id, with
    // a network column that older writers leave at 0.
    exec(mDb, QStringLiteral("drop table SignalMainLine"));
    // The key is the main line's id alone, so a row left over from the first save blocks the same
    // id in the second. The insert below does not name netId, which therefore becomes 0, and a
    // delete for network 1 by that column would not match it.
    exec(mDb, QStringLiteral("create table SignalMainLine (SignalMainLineId INTEGER not null primary key, "
                             "name VARCHAR(32) not null, Mainlines VARCHAR(102400), netId Bigint not null default 0)"));
    // With network 1 as the only one left, main lines stored under 0 can belong to no other
    // network, and the removal may clear them.
    exec(mDb, QStringLiteral("delete from Net where NetId = 2"));
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        ASSERT_TRUE(mDb.transaction());
        EXPECT_TRUE(RemovalStoreV6(mDb, 1, 6).removeNetData(false, NetRowOwners()).recorded());
        // The first pass stores id 1 and the second stores it again. This works only if the
        // removal in the second pass has deleted the earlier row.
        EXPECT_TRUE(exec(mDb, QStringLiteral("insert into SignalMainLine(SignalMainLineId, name, Mainlines) "
                                             "values(1, '干线', '[]')")));
        // The restriction rows are also written anew in each pass, with the same values, as a real
        // save would do after the removal.
        insertNetRow(mDb, QStringLiteral("LaneLimitVehicle"), 1);
        insertNetRow(mDb, QStringLiteral("ConnectorLimitVehicle"), 1);
        ASSERT_TRUE(mDb.commit());
    }
    EXPECT_EQ(scalar(mDb, QStringLiteral("select count(*) from SignalMainLine")).toInt(), 1);
}

TEST_F(DbV6Removal, MainLinesOfSeveralNetworksGoByNetwork)
{
    exec(mDb, QStringLiteral("drop table SignalMainLine"));
    exec(mDb, QStringLiteral("create table SignalMainLine (netId Bigint not null, SignalMainLineId INTEGER not null, "
                             "name VARCHAR(32) not null, Mainlines VARCHAR(102400), "
                             "primary key (netId, SignalMainLineId))"));
    for (int save = 0; save < 2; ++save) {
        ASSERT_TRUE(mDb.transaction());
        EXPECT_TRUE(RemovalStoreV6(mDb, 1, 6).removeNetData(false, NetRowOwners()).recorded());
        EXPECT_TRUE(exec(mDb, QStringLiteral("insert into SignalMainLine(netId, SignalMainLineId, name, Mainlines) "
                                             "values(1, 1, 'a', '[]')")));
        // Network 2 gets its main line only in the first pass, so the row has to survive the
        // removal of the second. Clearing the whole table would bring its count below to 0.
        if (save == 0)
            EXPECT_TRUE(exec(mDb, QStringLiteral("insert into SignalMainLine(netId, SignalMainLineId, name, "
                                                 "Mainlines) values(2, 1, 'b', '[]')")));
        ASSERT_TRUE(mDb.commit());
    }
    EXPECT_EQ(rowsOf(mDb, QStringLiteral("SignalMainLine"), 1), 1);
    EXPECT_EQ(rowsOf(mDb, QStringLiteral("SignalMainLine"), 2), 1);
}

TEST_F(DbV6Removal, AFailedDeleteIsReportedAndRolledBack)
{
    fillBothNetworks();
    // A network table without a network column cannot be emptied by network.
    exec(mDb, QStringLiteral("drop table PedestrianPath"));
    // The table exists, so the rule for missing tables does not apply, but a delete by NetId
    // cannot run on it. That gives one certain failure amid deletes that work.
    exec(mDb, QStringLiteral("create table PedestrianPath (rowId Bigint)"));
    EXPECT_FALSE(RemovalStoreV6(mDb, 1, 6).removeNetData(true, NetRowOwners()).recorded());
    // Must stay a fatal check: last() on an empty list is not allowed.
    ASSERT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_TRUE(DBTools::mlCallDbResult.last().statement.contains(QStringLiteral("PedestrianPath")));
    // Everything deleted before and after the failure came back.
    EXPECT_EQ(rowsOf(mDb, QStringLiteral("BusStationPassengerArriving"), 1), 1);
    EXPECT_EQ(rowsOf(mDb, QStringLiteral("LayerInfo"), 1), 1);
    // SQLite does not nest transactions, so a new one can start only if the failed removal has
    // ended its own. The rollback after it just closes this probe.
    EXPECT_TRUE(mDb.transaction());
    mDb.rollback();
}

TEST_F(DbV6Removal, PluginDeletesItsDataFirstWhenItHasANetworkPart)
{
    EXPECT_TRUE(RemovalStoreV6(mDb, 1, 6).removeNetData(true, NetRowOwners()).recorded()); // no network part: no call
    CountingCustomerNet net;
    NetRowOwners owners;
    // The owners object holds a plain pointer to the local object, which outlives the call.
    owners.plugin = &net;
    EXPECT_TRUE(RemovalStoreV6(mDb, 1, 6).removeNetData(true, owners).recorded());
    // The count comes from the second removal alone, since the object did not exist during the
    // first.
    EXPECT_EQ(net.calls, 1);
}
