// The in-place upgrade that opening an SQLite network file runs: older files made here gain
// the missing tables and columns, current templates stay as they are, plug-in tables are
// created once, and a table rebuild never loses the original rows.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QMap>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "CustomerNet.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "DbIdTables.h"
#include "DbSchema.h"
#include "IdTable.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "Net.h"
#include "NetworkFile.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "TableUpgrade.h"
#include "ZoneStoreV6.h"
#include "test_db_core_support.h"
#include "test_db_upgrade_support.h"
#include "test_db_zones_support.h"

#include <algorithm>
#include <memory>

using namespace dbcoretest;

namespace {

// Every table and index with its stored CREATE text, then the row count of every table.
QStringList upgradeSnapshot(QSqlDatabase& db)
{
    // schemaLines fills this list through the pointer, so the row counts below cover the same
    // tables as the schema lines. The snapshot holds schema text and row counts, not cell values;
    // tests that care about values query them separately.
    QStringList tables;
    QStringList lines = dbupgradesupport::schemaLines(db, &tables);
    for (const QString& table : tables) {
        // A table gives a line such as "Link rows 2". The name is put in double quotes so that a
        // table whose name is an SQL keyword can be counted too.
        lines.append(QStringLiteral("%1 rows %2")
                         .arg(table)
                         .arg(scalar(db, QStringLiteral("select count(*) from \"%1\"").arg(table)).toLongLong()));
    }
    return lines;
}

QStringList upgradeSnapshotOfFile(const QString& path)
{
    // The file is read through its own named connection, which is closed before returning, so a
    // test can take a snapshot and then open the same file in gDB. The lines are plain strings and
    // outlive the connection.
    QSqlDatabase db = openSqlite(path, QStringLiteral("upgrade_snapshot"));
    const QStringList lines = upgradeSnapshot(db);
    closeConnection(db);
    return lines;
}

bool upgradeHasColumn(QSqlDatabase& db, const QString& table, const QString& column)
{
    // The record is read from the live database. A table that does not exist yields an empty
    // record and so false, the same answer as for a missing column. The name lookup ignores letter
    // case.
    return db.record(table).contains(column);
}

// Column names of a table in declaration order.
QStringList upgradeColumns(QSqlDatabase& db, const QString& table)
{
    // table_info gives one row for each column, with the name in field 1. An unknown table gives
    // no rows and therefore an empty list, not an error.
    QStringList names;
    QSqlQuery query(db);
    query.exec(QStringLiteral("PRAGMA table_info('%1')").arg(table));
    while (query.next())
        names.append(query.value(1).toString());
    return names;
}

// How many columns of a table are named netId in any letter case.
int upgradeNetIdColumns(QSqlDatabase& db, const QString& table)
{
    // Case is ignored because the column is spelled both NetId and netId in the tables tested
    // here. A missing table counts 0, which is what the single-network test expects of such tables
    // as well.
    int count = 0;
    for (const QString& name : upgradeColumns(db, table))
        count += name.compare(QLatin1String("netid"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    return count;
}

// Lines of one snapshot missing from the other, for readable failure messages.
std::string upgradeSnapshotDiff(const QStringList& before, const QStringList& after)
{
    // Lines are compared by membership: before {A, B} and after {A, C} give "- B" and "+ C". Two
    // lists that differ only in the order of their lines give an empty text, although comparing
    // the lists themselves fails.
    QStringList lines;
    for (const QString& line : before)
        if (!after.contains(line))
            lines.append(QStringLiteral("- ") + line);
    for (const QString& line : after)
        if (!before.contains(line))
            lines.append(QStringLiteral("+ ") + line);
    return lines.join(QLatin1Char('\n')).toStdString();
}

// The thirty tables that receive a network id in multi-network files.
QStringList upgradeNetworkIdTables()
{
    // The nine names here are appended to the pedestrian tables. A file need not hold all of them,
    // so callers either accept a count of 0 or ask hasTable first.
    return dbupgradesupport::pedestrianTables() + QStringList{
                                                      "NetDisplayConfig", "ConnectorArea", "SignalMainLine",
                                                      "NweSignalPhase",   "SignalPlan",    "SignalColor",
                                                      "SignalLamp",       "SignalPhase",   "TrafficLight",
                                                  };
}

// A file of an early release: the core tables without the columns and tables that later
// releases added (no Net, no detector, display or RSU tables).
void createOldFile(const QString& path, int version = 5)
{
    // A file left at this path would make the create statements fail on existing tables. Opening
    // the connection afterwards creates a new empty database.
    QFile::remove(path);
    QSqlDatabase db = openSqlite(path, QStringLiteral("upgrade_create"));
    // Tables come first, then rows. The rows are there to be checked after the upgrade: the id row
    // with 100 must not be reset, the two links must keep their names, and the single rows of
    // Connector, Lane, VehicleType and Configuration show which defaults the added columns give to
    // existing data.
    const QStringList statements = {
        "create table DbVersion (versionId Bigint not null primary key, appVersion Varchar(32) not null, "
        "updateContent Varchar(1024) not null, updateSql TEXT not null, updateDate Varchar(8) not null)",
        "create table IDGenerater (TableName Varchar(32) not null primary key, ID Bigint not null)",
        "create table Link (linkID Bigint not null primary key, linkName Varchar(32))",
        "create table Lane (laneID Bigint not null primary key, linkID Bigint not null)",
        "create table Connector (ConnID Bigint not null primary key, connName Varchar(32))",
        "create table LaneConnector (connID Bigint not null, fromLaneID Bigint not null, toLaneID Bigint not null)",
        "create table SignalLamp (signalLampID Bigint not null primary key, name Varchar(32))",
        "create table VehicleType (vehicleTypeCode Bigint not null primary key, vehicleTypeName Varchar(32))",
        "create table LinkType (linkTypeID Bigint not null primary key, typeName Varchar(32) not null)",
        "create table Configuration (sceneWidth Numeric(10,2), sceneHeight Numeric(10,2), scale Numeric(10,2))",
        "insert into IDGenerater(TableName, ID) values('Link', 100)",
        "insert into Link(linkID, linkName) values(1, 'a'), (2, 'b')",
        "insert into Lane(laneID, linkID) values(11, 1)",
        "insert into Connector(ConnID, connName) values(5, 'c')",
        "insert into VehicleType(vehicleTypeCode, vehicleTypeName) values(1, 'car')",
        "insert into Configuration values(600, 400, 1)",
        "insert into LinkType(linkTypeID, typeName) values(4, '高速路')",
    };
    // A fatal assertion returns from this helper only. The test is then marked as failed, but it
    // continues in the caller after createOldFile.
    for (const QString& statement : statements)
        ASSERT_TRUE(exec(db, statement)) << statement.toStdString();
    ASSERT_TRUE(
        exec(db, QStringLiteral("insert into DbVersion values(%1, 'old', 'old', '', '20150101')").arg(version)));
    // The connection must be gone before a test opens the path again, either under another
    // connection name or in gDB.
    closeConnection(db);
}

// The upgrade tests change gNet's attributes; the reset between tests restores them.
using DbUpgradeFixture = DbCoreFixture;

using DbUpgradeOldFile = DbUpgradeFixture;

// One old file is opened twice. The first open is checked for new tables, new columns, defaults
// and id rows; the second must leave the snapshot of the first as it is.
TEST_F(DbUpgradeOldFile, GainsTheNetworkDetectorDisplayTablesAndColumns)
{
    const QString path = tempPath(QStringLiteral("old.kova"));
    createOldFile(path);
    // These values have to be set before the open, because the upgrade writes the row of the new
    // Net table from gNet. They are distinct and not zero, so a column filled from the wrong
    // attribute shows up below.
    gNet.mId = 7;
    gNet.mName = QStringLiteral("旧网络");
    gNet.mCenterX = 12.5;
    gNet.mCenterY = -3;
    gNet.mOtherAttrsJson = QStringLiteral("{\"k\": 1}");

    // This must be read before the open, which fills the cache itself. If an earlier test in the
    // same process already filled it, its content says nothing about this file and the check near
    // the end is left out.
    const bool cacheWasEmpty = DbIdTables::tableKeys().isEmpty();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().schemaVersion(), 5);
    // The version row is neither raised nor joined by a second one: the upgrade adds to the schema
    // without recording itself in DbVersion.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select versionId from DbVersion")).toLongLong(), 5);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from DbVersion")).toLongLong(), 1);

    for (const char* table : {"VehicleDetector", "DetectorVehiType", "Net", "NetDisplayConfig", "Rsu"})
        EXPECT_TRUE(DBTools::hasTable(gDB, QLatin1String(table))) << table;

    // The current network is the one row of Net.
    QSqlQuery net(gDB);
    ASSERT_TRUE(net.exec(QStringLiteral("select NetId, name, centerX, centerY, sourceType, otherAttrsJson from Net")));
    ASSERT_TRUE(net.next());
    EXPECT_EQ(net.value(0).toLongLong(), 7);
    EXPECT_EQ(net.value(1).toString(), QStringLiteral("旧网络"));
    EXPECT_DOUBLE_EQ(net.value(2).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(net.value(3).toDouble(), -3);
    EXPECT_EQ(net.value(4).toString(), QStringLiteral("KOVARI"));
    // The attribute was set as {"k": 1} with a space and is expected without it. The column holds
    // the compact form of the JSON object, not the raw text.
    EXPECT_EQ(net.value(5).toString(), QStringLiteral("{\"k\":1}"));
    EXPECT_FALSE(net.next());
    net.finish();

    struct Column
    {
        const char* table;
        const char* column;
    };
    // All seven tables named here are made by createOldFile without these columns, so each entry
    // tests a column added to an existing table and not one that came with a new table.
    const Column added[] = {
        {"Link", "NetId"},
        {"Link", "centerLinePointsJson"},
        {"Link", "leftBreakPointsJson"},
        {"Link", "rightBreakPointsJson"},
        {"Link", "otherAttrsJson"},
        {"Link", "autoZ"},
        {"Connector", "leftBreakPointsJson"},
        {"Connector", "rightBreakPointsJson"},
        {"Connector", "otherAttrsJson"},
        {"Connector", "ext1"},
        {"Connector", "ext2"},
        {"Connector", "extSize"},
        {"Lane", "centerLinePointsJson"},
        {"Lane", "leftBreakPointsJson"},
        {"Lane", "rightBreakPointsJson"},
        {"Lane", "otherAttrsJson"},
        {"Lane", "emergencyLane"},
        {"LaneConnector", "centerLinePointsJson"},
        {"LaneConnector", "otherAttrsJson"},
        {"SignalLamp", "TrafficLightId"},
        {"SignalLamp", "signalPhaseIDs"},
        {"VehicleType", "commercialVehicle"},
        {"VehicleType", "maxPassengerCapacity"},
        {"Configuration", "scaleFactor"},
    };
    for (const Column& c : added)
        EXPECT_TRUE(upgradeHasColumn(gDB, QLatin1String(c.table), QLatin1String(c.column)))
            << c.table << "." << c.column;

    // Existing rows take the declared defaults.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from Link where NetId = 0")).toLongLong(), 2);
    // SQLite hands the declared default of an added column to rows that were there before. The
    // defaults that are not zero, 'T' here, 1 for maxPassengerCapacity and 1.0 for scaleFactor,
    // show that it was really declared and the rows do not just read null.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select autoZ from Link where linkID = 1")).toString(), QStringLiteral("T"));
    EXPECT_EQ(scalar(gDB, QStringLiteral("select ext1 from Connector")).toDouble(), 0.0);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select emergencyLane from Lane")).toInt(), 0);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select commercialVehicle from VehicleType")).toInt(), 0);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select maxPassengerCapacity from VehicleType")).toInt(), 1);
    EXPECT_DOUBLE_EQ(scalar(gDB, QStringLiteral("select scaleFactor from Configuration")).toDouble(), 1.0);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select linkName from Link where linkID = 2")).toString(),
              QStringLiteral("b"));

    // The display table has exactly its default row.
    QSqlQuery display(gDB);
    ASSERT_TRUE(display.exec(QStringLiteral("select backgroundmapposx, backgroundmapposy, centerx, centery, scale, "
                                            "otherAttrsJson from NetDisplayConfig")));
    ASSERT_TRUE(display.next());
    // Fields 0 to 3 are the two map positions and the two centre coordinates, which start at 0.
    // The scale in field 4 is checked apart because it starts at 1.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(display.value(i).toDouble(), 0.0);
    EXPECT_EQ(display.value(4).toDouble(), 1.0);
    EXPECT_EQ(display.value(5).toString(), QStringLiteral("{}"));
    EXPECT_FALSE(display.next());
    display.finish();

    // Id rows of the new id-keyed tables; the existing row is kept.
    for (const char* table : {"VehicleDetector", "Rsu"}) {
        // Validity is tested before the value because a missing row would also convert to 0. Only
        // both checks together prove that a row with the starting id 0 exists.
        const QVariant id = scalar(gDB, QStringLiteral("select ID from IDGenerater where TableName = '%1'").arg(table));
        EXPECT_TRUE(id.isValid() && !id.isNull()) << table;
        EXPECT_EQ(id.toLongLong(), 0) << table;
    }
    EXPECT_EQ(scalar(gDB, QStringLiteral("select ID from IDGenerater where TableName = 'Link'")).toLongLong(), 100);

    // The table cache is filled at the end (it is kept for the process once filled).
    if (cacheWasEmpty)
        EXPECT_EQ(IdTable::keyColumn(QStringLiteral("Rsu")), QStringLiteral("rsuID"));

    // A second open finds everything in place and changes nothing.
    const QStringList first = upgradeSnapshot(gDB);
    closeAllConnections();
    // The id is changed so that the second open would be noticed if it inserted the current
    // network again: a row for 8 beside the one for 7 would turn "Net rows 1" into "Net rows 2".
    gNet.mId = 8;
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    EXPECT_EQ(upgradeSnapshot(gDB), first);
}

// The presence of Net decides whether the step that adds the network id and geometry columns runs
// at all. Here Net is made by hand and left empty, so the columns stay absent and no network row
// is written, while independent steps go on.
TEST_F(DbUpgradeOldFile, FileWithNetIsTakenToHaveItsGeometryColumns)
{
    const QString path = tempPath(QStringLiteral("withnet.kova"));
    createOldFile(path);
    {
        // The braces end the life of this handle before gDB opens the same file, so the setup
        // connection does not overlap with the open under test.
        QSqlDatabase db = openSqlite(path, QStringLiteral("upgrade_net"));
        ASSERT_TRUE(
            exec(db, QStringLiteral("create table Net (NetId Bigint not null primary key, name Varchar(128))")));
        closeConnection(db);
    }
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    EXPECT_FALSE(upgradeHasColumn(gDB, QStringLiteral("Lane"), QStringLiteral("otherAttrsJson")));
    EXPECT_FALSE(upgradeHasColumn(gDB, QStringLiteral("Link"), QStringLiteral("NetId")));
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from Net")).toLongLong(), 0);
    // The other steps still ran.
    EXPECT_TRUE(upgradeHasColumn(gDB, QStringLiteral("Lane"), QStringLiteral("emergencyLane")));
    EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("Rsu")));
}

// Net comes with the links' network id and point-list columns: a file that has those and no Net
// lost the table, and is refused with the table named and every byte as it was; an older file
// without them still gains Net.
TEST_F(DbUpgradeOldFile, AFileThatLostItsNetTableIsRefusedUntouched)
{
    // The cases tell apart a file too old to have Net and one that must have had it. A single
    // telltale column, NetId or centerLinePointsJson in Link, is enough for a refusal; without
    // either, the missing table is simply created.
    const struct
    {
        // The name is more than a label: a case whose name starts with "current" begins from the
        // current template, any other from createOldFile. Renaming a case can change the file it
        // runs on.
        const char* name;
        QStringList damage; // run on the file before the open
        bool refused;
    } cases[] = {
        {"current template without Net", {"drop table Net"}, true},
        {"older file given the network id column", {"alter table Link add column NetId Bigint"}, true},
        {"older file given the point lists", {"alter table Link add column centerLinePointsJson BINARY(102400)"}, true},
        {"older file as written", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tempPath(QStringLiteral("lost-net.kova"));
        if (QString::fromLatin1(c.name).startsWith(QLatin1String("current"))) {
            // All cases share one path. createOldFile removes the previous file itself; this
            // branch has to do it here, so that the cases can stand in any order.
            QFile::remove(path);
            QString error;
            ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current, true), path, &error))
                << error.toStdString();
        } else {
            createOldFile(path);
        }
        {
            QSqlDatabase db = openSqlite(path, QStringLiteral("lost_net"));
            for (const QString& statement : c.damage)
                ASSERT_TRUE(exec(db, statement)) << statement.toStdString();
            closeConnection(db);
        }
        // The whole file is read anew on each call, and the QFile closes when the lambda returns.
        // A file that cannot be opened reads as empty.
        const auto bytes = [&path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // The bytes are taken after the damage has been written and its connection closed, so any
        // later difference comes from the open under test.
        const QByteArray before = bytes();
        // The error list is shared by the whole process. Clearing it ensures that the text
        // searched for below was reported by this open.
        DBTools::mlCallDbResult.clear();
        EXPECT_EQ(NetworkFile::ofOpenNetwork().open(gDB, path, true), !c.refused);
        if (c.refused) {
            // The message may stand in any entry, so the texts are joined before searching. The
            // joined text also serves as the failure output.
            QStringList texts;
            for (const CallDbResult& r : DBTools::mlCallDbResult)
                texts << r.errorText;
            EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QStringLiteral("缺少表 Net")))
                << texts.join(QLatin1Char('|')).toStdString();
            // Bytes are compared only for refused files, since an accepted one gains tables and
            // must change. Comparing inside EXPECT_TRUE keeps a failure from printing the whole
            // database file.
            EXPECT_TRUE(bytes() == before) << "the refused open changed the file";
        } else {
            EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("Net")));
        }
        // The next case deletes and rebuilds this same path, so no connection may still hold the
        // file.
        closeAllConnections();
    }
}

TEST_F(DbUpgradeOldFile, ColumnNamedInsideAnotherColumnCountsAsPresent)
{
    // The probe looks for the name anywhere in the stored CREATE text.
    const QString path = tempPath(QStringLiteral("substring.kova"));
    createOldFile(path);
    {
        QSqlDatabase db = openSqlite(path, QStringLiteral("upgrade_sub"));
        // SQLite writes an added column into the stored CREATE text. That text now contains "ext1"
        // inside "myext1x", so the probe takes ext1 as present and skips it; "ext2" occurs nowhere
        // and is added.
        ASSERT_TRUE(exec(db, QStringLiteral("alter table Connector add column myext1x Integer")));
        closeConnection(db);
    }
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    EXPECT_FALSE(upgradeHasColumn(gDB, QStringLiteral("Connector"), QStringLiteral("ext1")));
    EXPECT_TRUE(upgradeHasColumn(gDB, QStringLiteral("Connector"), QStringLiteral("ext2")));
}

// Templates of the current releases: opening changes neither tables nor rows.
class DbUpgradeTemplates : public DbUpgradeFixture, public ::testing::WithParamInterface<DbSchema::Generation>
{};

// This runs once for each generation given at the instantiation below. The template is snapshotted
// before the open, after the first open and after a second one; the first pair may differ only in
// the accident-zone parts, the second pair not at all.
TEST_P(DbUpgradeTemplates, OpeningACurrentTemplateChangesNothing)
{
    const QString path = tempPath(QStringLiteral("template.kova"));
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(GetParam(), true), path, &error)) << error.toStdString();
    const QStringList before = upgradeSnapshotOfFile(path);
    // Two empty snapshots would compare equal, so an unreadable template has to stop the test
    // here.
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    // The numeric value of a generation is the schema version the open must report, which is why
    // the enum can be cast directly.
    EXPECT_EQ(NetworkFile::ofOpenNetwork().schemaVersion(), static_cast<int>(GetParam()));
    const QStringList after = upgradeSnapshot(gDB);

    // No template holds the accident-zone intervals or the control length of accident
    // zones: the first open adds exactly these two; everything else stays as it was.
    EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("AccidentZoneInterval")));
    EXPECT_TRUE(upgradeHasColumn(gDB, QStringLiteral("AccidentZone"), QStringLiteral("controlLength")));
    const auto withoutAccidentZones = [](const QStringList& lines) {
        QStringList kept;
        for (const QString& line : lines) {
            // The interval table is dropped by name anywhere in a line, which covers its schema,
            // its indexes and its row count. For AccidentZone only the schema line goes: the
            // closing bar keeps AccidentZoneWithLane in the comparison, and "AccidentZone rows N"
            // stays too, so lost zones would be noticed.
            if (!line.contains(QLatin1String("AccidentZoneInterval")) &&
                !line.startsWith(QLatin1String("table|AccidentZone|")))
                kept.append(line);
        }
        return kept;
    };
    EXPECT_EQ(withoutAccidentZones(after), withoutAccidentZones(before))
        << upgradeSnapshotDiff(withoutAccidentZones(before), withoutAccidentZones(after));

    // The next open finds everything in place.
    closeAllConnections();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    const QStringList again = upgradeSnapshot(gDB);
    EXPECT_EQ(again, after) << upgradeSnapshotDiff(after, again);
}

// The multi-network generation is not in this list because its template gains more than the
// accident-zone parts when it is opened; tests of its own cover it.
INSTANTIATE_TEST_SUITE_P(DbUpgradeCurrent, DbUpgradeTemplates,
                         ::testing::Values(DbSchema::International, DbSchema::Current));

using DbUpgradeMultiNetwork = DbUpgradeFixture;

// The upgrade must add the missing tables and columns without turning the file into another
// generation: version 6 is expected both from the open file object and from the DbVersion row.
TEST_F(DbUpgradeMultiNetwork, GainsTheSameTablesWithoutIdRowsAndKeepsItsVersion)
{
    const QString path = tempPath(QStringLiteral("v6.kova"));
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::MultiNetwork, true), path, &error))
        << error.toStdString();
    // The bars match the whole table name in a schema line, so a table that merely has Rsu within
    // its name does not count. It has to be asked before the open, which creates the table.
    const bool hadRsu = upgradeSnapshotOfFile(path).join(QLatin1Char('\n')).contains(QLatin1String("|Rsu|"));
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().schemaVersion(), 6);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select versionId from DbVersion")).toLongLong(), 6);
    EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("Rsu")));
    EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("NetDisplayConfig")));
    EXPECT_TRUE(upgradeHasColumn(gDB, QStringLiteral("Lane"), QStringLiteral("emergencyLane")));
    // Only a table made by this upgrade tells something about the seed row. The open still
    // succeeds although that insert fails, so the failure must not be treated as fatal.
    if (!hadRsu) {
        // The id table of a multi-network file needs a network id: the seed row fails.
        EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from IDGenerater where TableName = 'Rsu'")).toLongLong(),
                  0);
    }
    const QStringList first = upgradeSnapshot(gDB);
    closeAllConnections();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    EXPECT_EQ(upgradeSnapshot(gDB), first);
}

// Traffic-facility, speed-reduction and signal tables.
TEST_F(DbUpgradeOldFile, GainsTheTrafficFacilityAndSignalTables)
{
    const QString path = tempPath(QStringLiteral("facilities.kova"));
    createOldFile(path);
    QStringList messages;
    {
        // The capture covers just the open, and the messages are copied out before it ends.
        // Warnings from the queries further down therefore cannot enter the counts.
        MessageCapture capture;
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        messages = capture.messages();
    }
    // The zone tables are missing: every column the upgrade adds to them is tried and warned of
    // (21 for road-work zones, 4 for accident zones) before the tables are made whole.
    const auto warned = [&messages](const char* table) {
        // The prefix carries the text right after the table name, so counting for AccidentZone
        // does not pick up a message about AccidentZoneWithLane.
        const QString prefix = QLatin1String(table) + QStringLiteral(" Failed to add field ");
        return std::count_if(messages.cbegin(), messages.cend(),
                             [&prefix](const QString& m) { return m.startsWith(prefix); });
    };
    // The 21 are the columns from borrowed to createCPUTime in the list below: the complete table
    // has 29, and the first 8 are not among the added ones. The 4 of AccidentZone are its last
    // four, duration to controlLength.
    EXPECT_EQ(warned("RoadWorkZone"), 21) << qPrintable(messages.join('\n'));
    EXPECT_EQ(warned("AccidentZone"), 4);

    struct Table
    {
        const char* name;
        // Column names are joined by commas in declaration order. The comparison is exact, so a
        // reordered column or a different letter case fails as well as a missing one.
        const char* columns;
        // True when creating the table must also put a row with id 0 into IDGenerater. Tables
        // marked false must have no such row.
        bool idRow;
    };
    const Table tables[] = {
        {"RoadWorkZone",
         "roadWorkZoneId,name,location,zoneLength,limitSpeed,roadID,roadName,roadType,borrowed,upCautionLength,"
         "upTransitionLength,upBufferLength,downTransitionLength,downTerminationLength,dispUpCautionLogo,"
         "dispUpTransitionLogo,dispBufferLogo,dispDownTransitionLogo,dispTerminationLogo,duration,startTime,"
         "roadWorkZoneStartName,confluenceName,limitedSpeedName,driveName,fenceName,roadWorkZoneEndName,"
         "removeLimitedSpeedName,createCPUTime",
         true},
        {"RoadWorkZoneWithLane", "roadWorkZoneId,laneNumber,toLaneNumber", false},
        {"AccidentZone",
         "accidentZoneId,name,location,zoneLength,roadId,roadType,duration,startTime,limitedSpeed,controlLength", true},
        {"AccidentZoneWithLane", "accidentZoneId,laneNumber,toLaneNumber", false},
        {"AccidentZoneInterval",
         "intervalID,accidentZoneID,startTime,endTime,zoneLength,location,limitedSpeed,controlLength,"
         "lAccidentZoneWithLaneNumber",
         false},
        {"LaneLimitChange",
         "id,name,laneId,location,length,distToLeft,distToRight,allowForcedChange,fullLane,direction", false},
        {"LaneLimitSpeed", "id,laneId,maxSpeed,minSpeed,vehicleTypeCode", false},
        {"LimitedZone", "limitedZoneId,name,location,zoneLength,limitSpeed,roadId,roadType", true},
        {"LimitedZoneWithLane", "limitedZoneId,laneNumber,toLaneNumber", false},
        {"ConnectorArea", "connAreaId,name", true},
        {"Reconstruction",
         "reconstructionId,roadWorkZoneId,limitedZoneId,passagewayLength,R,V,phih,ih,Da,Dn,Dc,length,startDateTime,"
         "endDateTime,borrowedNum",
         true},
        {"PassagewayLanePoint", "passagewayLanePointId,reconstructionId,laneId,status,x,y,z,number", false},
        {"ReduceSpeedVehiType",
         "reduceSpeedVehiTypeId,vehicleTypeCode,reduceSpeedAreaID,avgSpeed,speedSD,reduceSpeedIntervalId", false},
        {"TrafficLight", "TrafficLightId,name", false},
        {"SignalPlan", "SignalPlanId,name,cycle,startTime,endTime,TrafficLightId,phasedifference", false},
        {"NweSignalPhase", "NweSignalPhaseId,name,lsignalLampsId,SignalPlanId", false},
        {"SignalMainLine", "SignalMainLineId,name,Mainlines", false},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(upgradeColumns(gDB, QLatin1String(t.name)).join(QLatin1Char(',')), QLatin1String(t.columns));
        const QVariant id =
            scalar(gDB, QStringLiteral("select ID from IDGenerater where TableName = '%1'").arg(t.name));
        // The expectation works both ways: a missing row fails where one is due, and a surplus row
        // fails where none is. The value is looked at only when the row is expected.
        EXPECT_EQ(id.isValid() && !id.isNull(), t.idRow);
        if (t.idRow)
            EXPECT_EQ(id.toLongLong(), 0);
    }

    // The connector-area column comes with its table; existing connectors read 0, and
    // opening reports the column.
    EXPECT_TRUE(upgradeHasColumn(gDB, QStringLiteral("Connector"), QStringLiteral("connAreaId")));
    EXPECT_EQ(scalar(gDB, QStringLiteral("select connAreaId from Connector where ConnID = 5")).toLongLong(), 0);
    // The flag describes the file opened last. A later test opens a file without the column and
    // expects it to be false, so it has to be set anew by each open.
    EXPECT_TRUE(DBTools::mbConnectorHasAreaId);

    // A single-network file gets no network-id columns.
    for (const QString& table : upgradeNetworkIdTables())
        EXPECT_EQ(upgradeNetIdColumns(gDB, table), 0) << table.toStdString();
}

// Here the tables exist but lack columns, so the upgrade must extend them in place. Existing
// values stay, new columns read their defaults, and work tied to creating a table, such as its id
// row, is not done.
TEST_F(DbUpgradeOldFile, OlderZoneAndSignalTablesGainTheirMissingColumns)
{
    const QString path = tempPath(QStringLiteral("oldzones.kova"));
    createOldFile(path);
    {
        QSqlDatabase db = openSqlite(path, QStringLiteral("upgrade_zones"));
        // RoadWorkZone already has two of the columns the upgrade would add, borrowed and
        // roadWorkZoneStartName, with the values 1 and 'custom', so that overwriting them with a
        // default would be seen. SignalPlan gets a column whose name begins with that of a missing
        // one.
        const QStringList statements = {
            "create table RoadWorkZone (roadWorkZoneId Bigint not null primary key, name Varchar(32), "
            "borrowed INTEGER not null, roadWorkZoneStartName VARCHAR(32) not null)",
            "insert into RoadWorkZone values(1, 'rw', 1, 'custom')",
            "create table AccidentZone (accidentZoneId Bigint not null primary key, name Varchar(32) not null)",
            "insert into AccidentZone values(2, 'acc')",
            "create table ConnectorArea (connAreaId Bigint not null primary key, name Varchar(32) not null)",
            "create table SignalPlan (SignalPlanId INTEGER PRIMARY KEY, name VARCHAR(32) NOT NULL, "
            "phasedifference2 INTEGER)",
            "insert into SignalPlan values(1, 'plan', 7)",
        };
        for (const QString& statement : statements)
            ASSERT_TRUE(exec(db, statement)) << statement.toStdString();
        closeConnection(db);
    }
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));

    // Road work: the missing columns only, after the existing ones; the row keeps its
    // values and reads the defaults in the new columns.
    const QStringList roadWork = upgradeColumns(gDB, QStringLiteral("RoadWorkZone"));
    // The table starts with 4 columns. Of the 21 that the upgrade adds, borrowed and
    // roadWorkZoneStartName are there already, which leaves 19, and 4 + 19 = 23.
    EXPECT_EQ(roadWork.size(), 23);
    EXPECT_EQ(roadWork.mid(0, 5),
              (QStringList{"roadWorkZoneId", "name", "borrowed", "roadWorkZoneStartName", "upCautionLength"}));
    EXPECT_EQ(roadWork.last(), QStringLiteral("createCPUTime"));
    QSqlQuery row(gDB);
    ASSERT_TRUE(row.exec(QStringLiteral("select borrowed, roadWorkZoneStartName, confluenceName, limitedSpeedName, "
                                        "driveName, fenceName, roadWorkZoneEndName, removeLimitedSpeedName, "
                                        "createCPUTime, upCautionLength, duration from RoadWorkZone")));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 1);
    // The texts match fields 1 to 7 of the query. "custom" is the value inserted before the
    // upgrade, and the other six are defaults of added columns; the numeric defaults follow in
    // fields 8 to 10.
    const QStringList texts = {"custom", "leftConfluence",  "limitedSpeed40", "leftDrive",
                               "fence",  "roadWorkZoneEnd", "removeLimited40"};
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(row.value(1 + i).toString(), texts.at(i));
    EXPECT_EQ(row.value(8).toLongLong(), 0);
    EXPECT_EQ(row.value(9).toDouble(), 0.0);
    EXPECT_EQ(row.value(10).toLongLong(), 0);
    // The same query object is run again for the accident zones below, so its current result is
    // released first.
    row.finish();
    // The table existed: no id row, but its lane table is created.
    EXPECT_EQ(
        scalar(gDB, QStringLiteral("select count(*) from IDGenerater where TableName = 'RoadWorkZone'")).toLongLong(),
        0);
    EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("RoadWorkZoneWithLane")));

    // Accident zone defaults.
    ASSERT_TRUE(row.exec(QStringLiteral("select duration, startTime, limitedSpeed, controlLength from AccidentZone")));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toLongLong(), 0);
    EXPECT_EQ(row.value(1).toLongLong(), 0);
    EXPECT_DOUBLE_EQ(row.value(2).toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(row.value(3).toDouble(), 50.0);
    row.finish();

    // A file that has ConnectorArea is taken to have Connector.connAreaId.
    EXPECT_FALSE(upgradeHasColumn(gDB, QStringLiteral("Connector"), QStringLiteral("connAreaId")));
    // The flag reports what the table really holds. Since the step was skipped on account of
    // ConnectorArea, code that reads it must not ask for connAreaId in this file.
    EXPECT_FALSE(DBTools::mbConnectorHasAreaId);

    // phasedifference2 is not phasedifference: the column is added, the row kept.
    EXPECT_EQ(upgradeColumns(gDB, QStringLiteral("SignalPlan")),
              (QStringList{"SignalPlanId", "name", "phasedifference2", "phasedifference"}));
    // This probe differs from the one for Connector, where a name within another name counts as
    // present. Here the longer name phasedifference2 does not hide the missing phasedifference,
    // and its value 7 is untouched.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select phasedifference2 from SignalPlan where SignalPlanId = 1")).toInt(), 7);

    const QStringList first = upgradeSnapshot(gDB);
    closeAllConnections();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    const QStringList second = upgradeSnapshot(gDB);
    EXPECT_EQ(second, first) << upgradeSnapshotDiff(first, second);
}

// ReduceSpeedVehiType of schema 5 before the speed intervals: keyed by type and area.
class DbUpgradeReduceSpeed : public DbUpgradeFixture
{
protected:
    // The file is prepared but not opened, so each test decides under which conditions the upgrade
    // meets the old table.
    void SetUp() override
    {
        mPath = tempPath(QStringLiteral("reduce.kova"));
        createOldFile(mPath);
        QSqlDatabase db = openSqlite(mPath, QStringLiteral("upgrade_reduce"));
        // Area 10 has two intervals, 101 and 102, area 30 has one that no row uses, and area 20
        // has none. The three vehicle rows thus cover both the choice among several intervals and
        // the case where nothing can be found.
        const QStringList statements = {
            "create table ReduceSpeedInterval (intervalID Bigint not null primary key, reduceSpeedAreaID Bigint not "
            "null, startTime INTEGER not null, endTime INTEGER not null)",
            "insert into ReduceSpeedInterval values(101, 10, 0, 600), (102, 10, 600, 1200), (301, 30, 0, 600)",
            "create table ReduceSpeedVehiType (vehicleTypeCode Bigint not null, reduceSpeedAreaID Bigint not null, "
            "avgSpeed Numeric(6, 2) not null, speedSD Numeric(6, 2) not null, constraint PK_REDUCESPEEDVEHITYPE "
            "primary key (vehicleTypeCode, reduceSpeedAreaID))",
            "insert into ReduceSpeedVehiType values(1, 10, 30.5, 2.5), (2, 10, 40, 3), (1, 20, 50, 4)",
        };
        for (const QString& statement : statements)
            ASSERT_TRUE(exec(db, statement)) << statement.toStdString();
        closeConnection(db);
    }

    // The rows as "code area avg sd interval" ordered by code and area.
    static QStringList rows(QSqlDatabase& db, bool withInterval)
    {
        // A failed query yields an empty list. Callers therefore compare with known rows or check
        // the size first.
        QStringList lines;
        QSqlQuery query(db);
        // The interval column exists only after the rebuild, and naming it earlier would make the
        // whole query fail. The flag must fit the state of the table, and the loop below reads 5
        // or 4 fields accordingly.
        query.exec(QStringLiteral("select vehicleTypeCode, reduceSpeedAreaID, avgSpeed, speedSD%1 from "
                                  "ReduceSpeedVehiType order by vehicleTypeCode, reduceSpeedAreaID")
                       .arg(withInterval ? QStringLiteral(", reduceSpeedIntervalId") : QString()));
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < (withInterval ? 5 : 4); ++i)
                fields.append(query.value(i).toString());
            lines.append(fields.join(QLatin1Char(' ')));
        }
        return lines;
    }

    QString mPath;
};

// The old table is keyed by type and area, the new one by an id of its own, so the table is
// rebuilt rather than altered. The test checks columns, copied values, new ids, the id table,
// leftovers and finally that a second open does not rebuild again.
TEST_F(DbUpgradeReduceSpeed, OldRowsGetTheirOwnIdsAndTheFirstIntervalOfTheirArea)
{
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    EXPECT_EQ(upgradeColumns(gDB, QStringLiteral("ReduceSpeedVehiType")),
              (QStringList{"reduceSpeedVehiTypeId", "vehicleTypeCode", "reduceSpeedAreaID", "avgSpeed", "speedSD",
                           "reduceSpeedIntervalId"}));
    // Both rows of area 10 get 101, the interval that starts at 0, and not 102. The row of area 20
    // has no interval to refer to and gets 0; it is kept and not dropped.
    EXPECT_EQ(rows(gDB, true), (QStringList{"1 10 30.5 2.5 101", "1 20 50 4 0", "2 10 40 3 101"}));
    // Three rows give three different ids above 0, so no row was left with an empty id and none
    // share one.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(distinct reduceSpeedVehiTypeId) from ReduceSpeedVehiType "
                                         "where reduceSpeedVehiTypeId > 0"))
                  .toLongLong(),
              3);
    // The id table stays ahead of the ids handed out.
    EXPECT_GE(
        scalar(gDB, QStringLiteral("select ID from IDGenerater where TableName = 'ReduceSpeedVehiType'")).toLongLong(),
        scalar(gDB, QStringLiteral("select max(reduceSpeedVehiTypeId) from ReduceSpeedVehiType")).toLongLong());
    // Neither working name may survive a successful rebuild; only the original table name remains.
    for (const char* leftover : {"New_ReduceSpeedVehiType", "Temp_ReduceSpeedVehiType"})
        EXPECT_FALSE(DBTools::hasTable(gDB, QLatin1String(leftover))) << leftover;
    EXPECT_TRUE(scalar(gDB, QStringLiteral("select sql from sqlite_master where name = 'ReduceSpeedVehiType'"))
                    .toString()
                    .contains(QLatin1String("primary key (reduceSpeedVehiTypeId)")));

    const QStringList first = upgradeSnapshot(gDB);
    closeAllConnections();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    const QStringList second = upgradeSnapshot(gDB);
    EXPECT_EQ(second, first) << upgradeSnapshotDiff(first, second);
}

// A failed rebuild is not a failed open. The file stays usable with its old table, later steps
// run, and the rebuild is tried again at the next open because the missing columns still show that
// it is due.
TEST_F(DbUpgradeReduceSpeed, ARebuildThatCannotCopyKeepsTheOldRows)
{
    // No id can be drawn for the new rows: the copy fails, and the old table must survive with
    // every row.
    IdTable::failDrawForTest(1);
    // The lambda is called at once, so the connection lives only while the old rows are read and
    // is closed before gDB opens the file. The interval column is left out because the old table
    // has none.
    const QStringList before = [this] {
        QSqlDatabase db = openSqlite(mPath, QStringLiteral("upgrade_reduce_before"));
        const QStringList lines = rows(db, false);
        closeConnection(db);
        return lines;
    }();
    // Without this check, two failed queries would compare as equal empty lists further down and
    // hide lost rows.
    ASSERT_EQ(before.size(), 3);

    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    EXPECT_EQ(upgradeColumns(gDB, QStringLiteral("ReduceSpeedVehiType")),
              (QStringList{"vehicleTypeCode", "reduceSpeedAreaID", "avgSpeed", "speedSD"}));
    EXPECT_EQ(rows(gDB, false), before);
    EXPECT_FALSE(DBTools::hasTable(gDB, QStringLiteral("New_ReduceSpeedVehiType")));
    // The steps after it still ran, outside any transaction.
    EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("SignalMainLine")));
    EXPECT_TRUE(upgradeHasColumn(gDB, QStringLiteral("Configuration"), QStringLiteral("scaleFactor")));
    // SQLite does not start a transaction inside another one, so a successful start proves that
    // the failed rebuild closed its own. The rollback then leaves the connection as it was.
    EXPECT_TRUE(gDB.transaction());
    gDB.rollback();

    // Once ids can be drawn again, the next open rebuilds the table.
    IdTable::failDrawForTest(0);
    closeAllConnections();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    EXPECT_TRUE(upgradeHasColumn(gDB, QStringLiteral("ReduceSpeedVehiType"), QStringLiteral("reduceSpeedVehiTypeId")));
    EXPECT_EQ(rows(gDB, true), (QStringList{"1 10 30.5 2.5 101", "1 20 50 4 0", "2 10 40 3 101"}));
}

// Multi-network files: network ids and the speed-reduction table with its network rows.
using UpgradeAreaPtr = dbzonestest::AreaPtr;

// The tests in this group start from an unopened copy of the multi-network template, so they can
// write rows in the old layout before the upgrade runs.
class DbUpgradeMultiNetworkFile : public DbUpgradeFixture
{
protected:
    void SetUp() override
    {
        mPath = tempPath(QStringLiteral("v6facilities.kova"));
        QString error;
        // A fatal failure in SetUp keeps the test body from running, so no test works on a missing
        // copy.
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::MultiNetwork, true), mPath, &error))
            << error.toStdString();
    }
    QString mPath;
};

// The network id must be there exactly once, whether the table came with the template or was made
// by this open. The second open checks that the column is not added again.
TEST_F(DbUpgradeMultiNetworkFile, CreatedAndSignalTablesGetOneNetworkIdColumn)
{
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    for (const char* table :
         {"ConnectorArea", "NetDisplayConfig", "TrafficLight", "SignalPlan", "NweSignalPhase", "SignalMainLine"}) {
        ASSERT_TRUE(DBTools::hasTable(gDB, QLatin1String(table))) << table;
    }
    // The six tables above must exist. The remaining names are checked only where the template has
    // the table, because a missing one would count 0 and fail for the wrong reason.
    for (const QString& table : upgradeNetworkIdTables()) {
        if (DBTools::hasTable(gDB, table))
            EXPECT_EQ(upgradeNetIdColumns(gDB, table), 1) << table.toStdString();
    }
    // The display row written before the column was added belongs to network 0.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select netId from NetDisplayConfig")).toLongLong(), 0);
    // Zone columns of the older multi-network tables.
    EXPECT_TRUE(upgradeHasColumn(gDB, QStringLiteral("RoadWorkZone"), QStringLiteral("createCPUTime")));
    EXPECT_TRUE(upgradeHasColumn(gDB, QStringLiteral("AccidentZone"), QStringLiteral("controlLength")));
    EXPECT_TRUE(upgradeHasColumn(gDB, QStringLiteral("Connector"), QStringLiteral("connAreaId")));

    const QStringList first = upgradeSnapshot(gDB);
    closeAllConnections();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    const QStringList second = upgradeSnapshot(gDB);
    EXPECT_EQ(second, first) << upgradeSnapshotDiff(first, second);
}

// The rebuild must keep the rows of each network apart although ids repeat between networks.
// Afterwards the multi-network store writes an area into the new table and reads it back.
TEST_F(DbUpgradeMultiNetworkFile, ReduceSpeedVehiTypeKeepsItsNetworksAndBecomesWritable)
{
    {
        QSqlDatabase db = openSqlite(mPath, QStringLiteral("upgrade_v6_reduce"));
        // Both networks use area 3, with interval 31 in network 1 and 41 in network 2. Matching by
        // area alone would mix them up. Area 9 in network 2 has no interval, so its row must end
        // with 0.
        const QStringList statements = {
            "insert into ReduceSpeedInterval(NetId, intervalID, reduceSpeedAreaID, startTime, endTime) "
            "values(1, 31, 3, 0, 600), (2, 41, 3, 0, 600)",
            "insert into ReduceSpeedVehiType(NetId, reduceSpeedAreaID, vehicleTypeCode, avgSpeed, speedSD) "
            "values(1, 3, 1, 10.5, 1), (1, 3, 2, 20, 2), (2, 3, 1, 30, 3), (2, 9, 1, 35, 4)",
        };
        for (const QString& statement : statements)
            ASSERT_TRUE(exec(db, statement)) << statement.toStdString();
        closeConnection(db);
    }
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().schemaVersion(), 6);
    const QStringList columns = upgradeColumns(gDB, QStringLiteral("ReduceSpeedVehiType"));
    for (const char* column : {"NetId", "reduceSpeedVehiTypeId", "reduceSpeedIntervalId"})
        EXPECT_TRUE(columns.contains(QLatin1String(column))) << column;

    QStringList lines;
    QSqlQuery query(gDB);
    ASSERT_TRUE(query.exec(QStringLiteral("select NetId, vehicleTypeCode, reduceSpeedAreaID, avgSpeed, speedSD, "
                                          "reduceSpeedIntervalId from ReduceSpeedVehiType order by NetId, "
                                          "reduceSpeedAreaID, vehicleTypeCode")));
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < 6; ++i)
            fields.append(query.value(i).toString());
        lines.append(fields.join(QLatin1Char(' ')));
    }
    query.finish();
    // Each network's rows find that network's interval.
    EXPECT_EQ(lines, (QStringList{"1 1 3 10.5 1 31", "1 2 3 20 2 31", "2 1 3 30 3 41", "2 1 9 35 4 0"}));
    // The pairs of network and id are counted, so an id has to be unique within its network but
    // may occur again in another. Four pairs for four rows mean that none was left without an id.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from (select distinct NetId, reduceSpeedVehiTypeId from "
                                         "ReduceSpeedVehiType where reduceSpeedVehiTypeId > 0)"))
                  .toLongLong(),
              4);

    // The multi-network writer and reader work on the rebuilt table.
    UpgradeAreaPtr area(new ReduceSpeedArea);
    area->reduceSpeedAreaID = 5;
    area->name = QStringLiteral("减速区");
    area->location = 10;
    area->areaLength = 40;
    area->roadID = 1;
    auto* interval = new ReduceSpeedInterval;
    interval->intervalID = 51;
    interval->reduceSpeedAreaID = 5;
    interval->startTime = 0;
    interval->endTime = 900;
    // The two types get ids 901 and 902 and speeds 7.5 and 15. Because both follow from the code,
    // the checks after reading can tell whether values moved from one type to the other.
    for (long code : {1L, 2L}) {
        auto* type = new ReduceSpeedVehiType;
        type->reduceSpeedVehiTypeId = 900 + code;
        type->reduceSpeedAreaID = 5;
        type->vehicleTypeCode = code;
        type->avgSpeed = 7.5 * code;
        type->speedSD = 1.25;
        type->reduceSpeedIntervalId = 51;
        interval->vehiTypes.append(type);
    }
    area->intervals.append(interval);
    // The shared error list is emptied so that the check after the insert speaks of the writer
    // alone. An insert can then not pass while a statement within it reported an error.
    DBTools::mlCallDbResult.clear();
    ASSERT_TRUE(ZoneStoreV6(gDB, 1, 6).insertReduceSpeedArea(area.get(), true).recorded());
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());

    // A new store object reads from the database, so the values compared are those stored and not
    // those still held by the written area.
    UpgradeAreaPtr read(ZoneStoreV6(gDB, 1, 6).reduceSpeedArea(5).recorded());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->intervals.size(), 1);
    ASSERT_EQ(read->intervals.first()->vehiTypes.size(), 2);
    // The ids are collected and sorted because the order in which the types are read back is not
    // part of what is tested.
    QList<long> ids;
    for (const ReduceSpeedVehiType* type : read->intervals.first()->vehiTypes) {
        ids.append(type->reduceSpeedVehiTypeId);
        EXPECT_EQ(type->reduceSpeedIntervalId, 51);
        EXPECT_DOUBLE_EQ(type->avgSpeed, 7.5 * type->vehicleTypeCode);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<long>{901, 902}));
}

// Plug-in tables.
class UpgradeTestCustomerNet : public CustomerNet
{
public:
    // The map goes from table name to the CREATE statement that makes the table. The test passes
    // the result to NetworkFile itself.
    QMap<QString, QString> customerTableDDL() override { return mTables; }
    QMap<QString, QString> mTables;
};

using DbUpgradePlugin = DbUpgradeFixture;

// The three plug-in tables cover a missing table, one that exists and one whose statement is
// broken. A bad statement does not make the open fail, nor does it prevent PlugNew from being
// created.
TEST_F(DbUpgradePlugin, CreatesMissingPluginTablesOnceWithIdRows)
{
    const QString path = tempPath(QStringLiteral("plugin.kova"));
    createOldFile(path);
    {
        QSqlDatabase db = openSqlite(path, QStringLiteral("upgrade_plugin"));
        // The existing table has the column id while the plug-in's statement declares other. The
        // column found after the upgrade thus tells whether the table was kept or replaced.
        ASSERT_TRUE(exec(db, QStringLiteral("create table PlugKept (id Bigint)")));
        closeConnection(db);
    }
    UpgradeTestCustomerNet customer;
    customer.mTables = {
        {QStringLiteral("PlugNew"), QStringLiteral("CREATE TABLE PlugNew (id Bigint not null primary key)")},
        {QStringLiteral("PlugKept"), QStringLiteral("CREATE TABLE PlugKept (other Bigint)")},
        {QStringLiteral("PlugBroken"), QStringLiteral("CREATE TABEL PlugBroken (id Bigint)")},
    };
    // Without the plug-in's tables handed in the step does nothing.
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    EXPECT_FALSE(DBTools::hasTable(gDB, QStringLiteral("PlugNew")));
    closeAllConnections();

    // The tables have to be handed over before the open that should create them. The later open in
    // this test runs without handing them over again.
    NetworkFile::ofOpenNetwork().setPluginTables(customer.customerTableDDL());
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("PlugNew")));
    EXPECT_FALSE(DBTools::hasTable(gDB, QStringLiteral("PlugBroken")));
    const auto idRows = [](const char* table) {
        return scalar(gDB, QStringLiteral("select count(*) from IDGenerater where TableName = '%1'").arg(table))
            .toLongLong();
    };
    EXPECT_EQ(idRows("PlugNew"), 1);
    // An id row belongs to the creation of a table. PlugKept existed before and PlugBroken never
    // came into being, so neither gets one.
    EXPECT_EQ(idRows("PlugKept"), 0);
    EXPECT_EQ(idRows("PlugBroken"), 0);
    EXPECT_TRUE(upgradeHasColumn(gDB, QStringLiteral("PlugKept"), QStringLiteral("id")));

    // Opening again adds no second id row.
    closeAllConnections();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    EXPECT_EQ(idRows("PlugNew"), 1);
}

using DbUpgradeServer = DbUpgradeFixture;

// The database looks as old as a version 5 file can, with two tables and a one-column link. The
// upgrade would add a great deal to it if it ran, so an unchanged schema shows that it is skipped
// for servers.
TEST_F(DbUpgradeServer, AServerDatabaseIsNeverUpgraded)
{
    // The test needs a running PostgreSQL server. Without one it ends here as skipped, not as
    // failed.
    if (!PgScratchDatabase::serverConfigured())
        GTEST_SKIP() << "PGHOST not set";
    PgScratchDatabase scratch;
    ASSERT_TRUE(scratch.created()) << scratch.error().toStdString();
    {
        QSqlDatabase db = scratch.open(QStringLiteral("upgrade_server"));
        ASSERT_TRUE(db.isOpen());
        // PostgreSQL folds unquoted names to lower case. The tables are written that way here, and
        // the catalogue query below compares with the same lower-case names.
        ASSERT_TRUE(exec(db, QStringLiteral("create table dbversion (versionid bigint not null primary key, "
                                            "appversion varchar(32), updatecontent varchar(1024), updatesql text, "
                                            "updatedate varchar(8))")));
        ASSERT_TRUE(exec(db, QStringLiteral("insert into dbversion values(5, '5', '', '', '20230202')")));
        ASSERT_TRUE(exec(db, QStringLiteral("create table link (linkid bigint not null primary key)")));
        closeConnection(db);
    }
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The connection data goes into the settings of the shared network file object, and the open
    // below gets an empty path, so the settings and not a file name lead to the database.
    NetworkFile::ofOpenNetwork().settings().apply(
        QJsonObject{{QStringLiteral("__dbdriver"), QStringLiteral("QPSQL")},
                    {QStringLiteral("__dbhost"), env.value(QStringLiteral("PGHOST"))},
                    {QStringLiteral("__dbname"), scratch.name()},
                    {QStringLiteral("__dbuser"), env.value(QStringLiteral("PGUSER"))},
                    {QStringLiteral("__dbpassword"), env.value(QStringLiteral("PGPASSWORD"))}});
    NetworkFile::ofOpenNetwork().settings().port = env.value(QStringLiteral("PGPORT"), QStringLiteral("5432")).toInt();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, QString(), true));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().schemaVersion(), 5);
    // The names are sorted and joined, so the one comparison fails for an added table as well as
    // for a missing one. The next query does the same for the columns of link, which must still be
    // one.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select string_agg(table_name, ',' order by table_name) from "
                                         "information_schema.tables where table_schema = current_schema()"))
                  .toString(),
              QStringLiteral("dbversion,link"));
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from information_schema.columns where table_name = 'link'"))
                  .toLongLong(),
              1);
    // The connections are closed while scratch still exists. PostgreSQL refuses to drop a database
    // that has open sessions.
    closeAllConnections();
}

// Table rebuilds: copy, check, then drop, in one transaction.
class DbUpgradeRebuild : public DbUpgradeFixture
{
protected:
    // The file is upgraded first, and Pairs is added afterwards, so the upgrade has no part in
    // what the tests compare. The snapshot is taken last and includes Pairs with its three rows.
    void SetUp() override
    {
        mPath = tempPath(QStringLiteral("rebuild.kova"));
        createOldFile(mPath);
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
        // The foreign key is there to tell the old definition from the new one. Link holds only 1
        // and 2, so the row with a = 3 goes in only while foreign keys are not enforced, which is
        // SQLite's default.
        ASSERT_TRUE(exec(gDB, QStringLiteral("create table Pairs (a Bigint not null, b Varchar(8), "
                                             "constraint FK_OLD foreign key (a) references Link (linkID))")));
        ASSERT_TRUE(exec(gDB, QStringLiteral("insert into Pairs values(1, 'x'), (2, 'y'), (3, 'z')")));
        mBefore = upgradeSnapshot(gDB);
    }

    // The new definition has a primary key and no foreign key, so the stored text of Pairs shows
    // after a rebuild which table now bears the name. The name in the statement must match the new
    // name given to rebuildTable.
    static QString createNew()
    {
        return QStringLiteral("CREATE TABLE Pairs1 (a Bigint not null primary key, b Varchar(8))");
    }
    // The signature is that of a rebuild's copy function: source first, then target. Both tables
    // need the columns a and b.
    static bool copyAll(QSqlDatabase& db, const QString& from, const QString& to)
    {
        return TableUpgrade::copyTableColumns(db, from, to, {QStringLiteral("a"), QStringLiteral("b")});
    }

    QString mPath;
    QStringList mBefore;
};

TEST_F(DbUpgradeRebuild, ReplacesTheTableWithAllItsRows)
{
    ASSERT_TRUE(
        TableUpgrade::rebuildTable(gDB, QStringLiteral("Pairs"), QStringLiteral("Pairs1"), createNew(), copyAll));
    EXPECT_FALSE(DBTools::hasTable(gDB, QStringLiteral("Pairs1")));
    // The inner query sorts by a, so "xyz" stands for three rows with each letter still at its
    // number. A plain row count would not notice swapped values.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select group_concat(b, '') from (select b from Pairs order by a)")),
              QVariant(QStringLiteral("xyz")));
    // SQLite adapts the stored text when a table is renamed, so the entry is found under Pairs
    // although the statement created Pairs1. The missing FK_OLD and the primary key prove that it
    // is the new table.
    const QString sql = scalar(gDB, QStringLiteral("select sql from sqlite_master where name = 'Pairs'")).toString();
    EXPECT_FALSE(sql.contains(QLatin1String("FK_OLD")));
    EXPECT_TRUE(sql.contains(QLatin1String("primary key")));
}

// Order is an SQL keyword, so a statement that names the table without quotes fails to parse. The
// copy goes through copyTableColumns, which is thereby tested with such a name too.
TEST_F(DbUpgradeRebuild, NamesAreQuotedSoAKeywordNameIsRebuiltToo)
{
    ASSERT_TRUE(exec(gDB, QStringLiteral("create table \"Order\" (a Bigint not null, b Varchar(8))")));
    ASSERT_TRUE(exec(gDB, QStringLiteral("insert into \"Order\" values(1, 'x'), (2, 'y')")));
    ASSERT_TRUE(TableUpgrade::rebuildTable(gDB, QStringLiteral("Order"), QStringLiteral("Order1"),
                                           QStringLiteral("CREATE TABLE \"Order1\" (a Bigint not null primary key, "
                                                          "b Varchar(8))"),
                                           copyAll));
    EXPECT_FALSE(DBTools::hasTable(gDB, QStringLiteral("Order1")));
    EXPECT_EQ(scalar(gDB, QStringLiteral("select group_concat(b, '') from (select b from \"Order\" order by a)")),
              QVariant(QStringLiteral("xy")));
}

// The cases fail at different stages: on the arguments, while creating the new table, during the
// copy, and in the check after it. The outcome must be the same for all: false, an unchanged
// database and no open transaction.
TEST_F(DbUpgradeRebuild, AFailedRebuildLeavesTheOriginalIntact)
{
    struct Case
    {
        const char* what;
        const char* table;
        const char* newName;
        QString create;
        // The function may be empty, as in the last case; rebuildTable then has to refuse before
        // it changes anything.
        TableUpgrade::RebuildCopy copy;
    };
    // Two refusals are easy to miss. "pairs" counts as the same name as Pairs because SQLite
    // ignores case in table names. The statement that makes Other succeeds as SQL, yet Pairs1 does
    // not exist afterwards, and Other has to vanish again.
    const Case cases[] = {
        {"copy reports failure", "Pairs", "Pairs1", createNew(),
         [](QSqlDatabase&, const QString&, const QString&) { return false; }},
        {"copy misses rows", "Pairs", "Pairs1", createNew(),
         [](QSqlDatabase& db, const QString& from, const QString& to) {
             // This copy reports success but moves only the rows 1 and 2 of three. Only a
             // comparison of the row counts can detect it before the old table is dropped.
             return exec(db, QStringLiteral("insert into %1(a, b) select a, b from %2 where a < 3").arg(to, from));
         }},
        {"copy fails on a duplicate key", "Pairs", "Pairs1", createNew(),
         [](QSqlDatabase& db, const QString& from, const QString& to) {
             // The first copy succeeds and fills the new table, then the second violates the
             // primary key on a = 1. Rows already written have to be undone together with the new
             // table.
             return TableUpgrade::copyTableColumns(db, from, to, {QStringLiteral("a"), QStringLiteral("b")}) &&
                    TableUpgrade::copyTableColumns(db, from, to, {QStringLiteral("a"), QStringLiteral("b")});
         }},
        {"new table cannot be made", "Pairs", "Pairs1", QStringLiteral("CREATE TABLE Pairs1 (a Bigint,"), copyAll},
        {"statement makes another table", "Pairs", "Pairs1", QStringLiteral("CREATE TABLE Other (a Bigint)"), copyAll},
        {"new name exists", "Pairs", "Link", createNew(), copyAll},
        {"name not an identifier", "Pairs; drop table Link", "Pairs1", createNew(), copyAll},
        {"same name", "Pairs", "pairs", createNew(), copyAll},
        {"missing table", "NoSuchTable", "Pairs1", createNew(), copyAll},
        {"no copy function", "Pairs", "Pairs1", createNew(), nullptr},
    };
    // The cases run on one database without a reset between them, so each depends on the one
    // before having left nothing behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(
            TableUpgrade::rebuildTable(gDB, QLatin1String(c.table), QLatin1String(c.newName), c.create, c.copy));
        // The snapshot spans the whole database. It would show a leftover Pairs1 or Other, a lost
        // Link and a changed row count in Pairs alike.
        EXPECT_EQ(upgradeSnapshot(gDB), mBefore);
        // No transaction is left open.
        EXPECT_TRUE(gDB.transaction());
        gDB.rollback();
    }
}

TEST_F(DbUpgradeRebuild, CopyOfColumnsRefusesNamesThatAreNotIdentifiers)
{
    // The target accepts null in both columns and has no key, so a refused copy below is due to
    // the names given and not to a constraint.
    ASSERT_TRUE(exec(gDB, QStringLiteral("create table Pairs2 (a Bigint, b Varchar(8))")));
    // An empty column list is refused as well; it does not stand for all columns.
    EXPECT_FALSE(TableUpgrade::copyTableColumns(gDB, QStringLiteral("Pairs"), QStringLiteral("Pairs2"), {}));
    EXPECT_FALSE(TableUpgrade::copyTableColumns(gDB, QStringLiteral("Pairs"), QStringLiteral("Pairs2"),
                                                {QStringLiteral("a) select 1; --")}));
    EXPECT_FALSE(TableUpgrade::copyTableColumns(gDB, QStringLiteral("Pairs x"), QStringLiteral("Pairs2"),
                                                {QStringLiteral("a")}));
    // The count covers all three refused calls at once: none of them may have copied a row before
    // returning false.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from Pairs2")).toLongLong(), 0);
    EXPECT_TRUE(
        TableUpgrade::copyTableColumns(gDB, QStringLiteral("Pairs"), QStringLiteral("Pairs2"), {QStringLiteral("a")}));
    // Only a was named, so b stays null in all three copied rows. Columns left out of the list are
    // not filled from the source even when both tables have them.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from Pairs2 where b is null")).toLongLong(), 3);
}

} // namespace
