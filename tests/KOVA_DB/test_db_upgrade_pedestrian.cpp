// The pedestrian tables of the in-place upgrade run by opening an SQLite network file: a
// file without them gains all with their default rows, older tables gain their missing
// columns and keep their rows, the path table loses its old start-point key without losing
// rows (or stays as it was when that cannot be done), and a second open changes nothing.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "DBTools.h"
#include "DbSchema.h"
#include "DbWords.h"
#include "NetworkFile.h"
#include "PedestrianComposition.h"
#include "test_db_core_support.h"
#include "test_db_upgrade_support.h"

using namespace dbcoretest;

namespace dbupgradepedtest {

// Reads the CREATE statement that SQLite stores for the table, because constraint names such as
// FK_PDPATH_START can only be looked for in that text. The name goes into the SQL unescaped, so
// pass plain table names. An empty text also satisfies a check that a name is absent, so such a
// check needs another beside it for something that must be there.
QString createText(QSqlDatabase& db, const QString& table)
{
    return scalar(db, QStringLiteral("select sql from sqlite_master where type = 'table' and name = '%1'").arg(table))
        .toString();
}

// A missing table gives an empty record and so false. QSqlRecord compares column names without
// regard to case.
bool hasColumn(QSqlDatabase& db, const QString& table, const QString& column)
{
    return db.record(table).contains(column);
}

// Adds statements to a file (made before) through a connection of its own.
void addToFile(const QString& path, const QStringList& statements)
{
    QSqlDatabase db = openSqlite(path, QStringLiteral("pedupgrade_prepare"));
    // Statements run in list order, so a table must come before its rows. ASSERT_TRUE returns from
    // the function it stands in, which is why this helper has to return void.
    for (const QString& statement : statements)
        ASSERT_TRUE(exec(db, statement)) << statement.toStdString();
    // Closed before the test opens the same file through gDB, so that this connection holds
    // nothing on it during the upgrade.
    closeConnection(db);
}

// Pedestrian tables as early releases wrote them: areas without name, colour, flags,
// elevation or layer; crosswalks without the speed factors and angle; lamps without their
// controller; start points without a name; paths keyed on their start point as well.
const QStringList& oldPedestrianTables()
{
    // The inserts name no columns, so each must give exactly as many values as its table has
    // columns here. The ids fit together: start point 20 and end point 30 lie in area 3, and lamp
    // 8 belongs to crosswalk 6. PedestrianPath is left out because each test adds its own form of
    // it with oldPathTable.
    static const QStringList statements = {
        "CREATE TABLE PedestrianRectArea (pedestrianRectAreaId Bigint not null, rect Blob not null, "
        "pos Blob not null, rotation Float not null, constraint PK_PEDESTRIANRECTAREA primary key "
        "(pedestrianRectAreaId))",
        "insert into PedestrianRectArea values(3, x'0102', x'0304', 45.0)",
        "CREATE TABLE PedestrianFanShapeArea (pedestrianFanShapeAreaId Bigint not null, r1 Float not null, "
        "r2 Float not null, startAngle Float not null, sweepAngle Float not null, pos Blob not null, "
        "rotation Float not null)",
        "insert into PedestrianFanShapeArea values(4, 1, 2, 0, 90, x'05', 0)",
        "CREATE TABLE PedestrianSideWalk (pedestrianSideWalkId Bigint not null, mainControlPoints Blob not null, "
        "leftControlPoints Blob not null, rightControlPoints Blob not null, width Float not null, pos Blob not null, "
        "rotation Float not null)",
        "insert into PedestrianSideWalk values(5, x'01', x'02', x'03', 2.5, x'04', 0)",
        "CREATE TABLE PedestrianCrossWalk (pedestrianCrossWalkId Bigint not null, startPoint Blob not null, "
        "endPoint Blob not null, width Float not null, pos Blob not null, rotation Float not null)",
        "insert into PedestrianCrossWalk values(6, x'01', x'02', 4, x'03', 0)",
        "CREATE TABLE CrossWalkTrafficLight (crossWalkTrafficLightId Bigint not null, name VARCHAR(32), "
        "signalPhaseId Bigint not null, crossWalkId Bigint not null, pos Blob not null, direction Blob not null)",
        "insert into CrossWalkTrafficLight values(8, 'lamp', 2, 6, x'01', x'02')",
        "CREATE TABLE PedestrianPathStartPoint (pedestrianPathStartPointId Bigint not null, areaId Bigint not null, "
        "pos Blob not null)",
        "insert into PedestrianPathStartPoint values(20, 3, x'0a')",
        "CREATE TABLE PedestrianPathEndPoint (pedestrianPathEndPointId Bigint not null, areaId Bigint not null, "
        "pos Blob not null)",
        "insert into PedestrianPathEndPoint values(30, 3, x'0b')",
        // An existing type table, even an empty one, receives no default rows.
        "CREATE TABLE PedestrianType (pedestrianTypeCode Bigint not null, pedestrianTypeName Varchar(32), "
        "radius Float not null, radiusStandardDeviation Float not null, desiredSpeed Float not null, "
        "desiredSpeedStandardDeviation Float not null, weight Float not null, weightStandardDeviation Float not null)",
    };
    return statements;
}

// The path table of early releases; endPointRule is "not null" or "" (a column that may
// hold NULL, which the current form refuses).
QString oldPathTable(const QString& endPointRule, bool withNetId = false)
{
    // The netId column has to stand before the constraints, since SQLite accepts no column
    // definition after a table constraint. It therefore becomes the fifth value of an insert
    // without column names. Of the two foreign keys the upgrade removes only the one on the start
    // point.
    return QStringLiteral("CREATE TABLE PedestrianPath (pedestrianPathId Bigint not null, "
                          "pedestrianPathStartPointId Bigint not null, pedestrianPathEndPointId Bigint %1, "
                          "pedestrianPathMiddlePointIds Blob, %2"
                          "constraint PK_PEDESTRIANPATH primary key (pedestrianPathId), "
                          "constraint FK_PDPATH_START foreign key (pedestrianPathStartPointId) references "
                          "PedestrianPathStartPoint (pedestrianPathStartPointId), "
                          "constraint FK_PDPATH_END foreign key (pedestrianPathEndPointId) references "
                          "PedestrianPathEndPoint (pedestrianPathEndPointId))")
        .arg(endPointRule, withNetId ? QStringLiteral("netId Bigint not null default 0, ") : QString());
}

using DbUpgradePedestrian = DbCoreFixture;

// Opening the file is what runs the upgrade. The default rows are compared value by value, and the
// snapshot for the second open is taken after that.
TEST_F(DbUpgradePedestrian, FileWithoutPedestrianTablesGainsThemWithTheDefaultRows)
{
    const QString path = tempPath(QStringLiteral("noped.kova"));
    createCoreFile(path);
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));

    for (const QString& table : dbupgradesupport::pedestrianTables())
        EXPECT_TRUE(DBTools::hasTable(gDB, table)) << table.toStdString();

    struct TypeRow
    {
        int code;
        QString name;
        // In the column order of the query below, starting at its third column: values[4] is the
        // weight and is compared with column 2 + 4 = 6.
        double values[6];
    };
    // Kept in ascending code order, because the loop steps through these rows and the sorted query
    // side by side.
    const TypeRow expected[] = {
        {1, gDbWords.pedestrianMan, {0.35, 0.05, 1.2, 0.2, 65.0, 15.0}},
        {2, gDbWords.pedestrianWoman, {0.35, 0.05, 1.2, 0.2, 50.0, 15.0}},
        {3, gDbWords.pedestrianElder, {0.35, 0.05, 1.0, 0.2, 55.0, 15.0}},
        {4, gDbWords.pedestrianChild, {0.25, 0.05, 1.0, 0.2, 40.0, 15.0}},
    };
    QSqlQuery types(gDB);
    ASSERT_TRUE(types.exec(QStringLiteral(
        "select pedestrianTypeCode, pedestrianTypeName, radius, radiusStandardDeviation, desiredSpeed, "
        "desiredSpeedStandardDeviation, weight, weightStandardDeviation from PedestrianType order by 1")));
    for (const TypeRow& row : expected) {
        ASSERT_TRUE(types.next()) << row.code;
        EXPECT_EQ(types.value(0).toInt(), row.code);
        EXPECT_EQ(types.value(1).toString(), row.name);
        for (int i = 0; i < 6; ++i)
            EXPECT_DOUBLE_EQ(types.value(2 + i).toDouble(), row.values[i]) << row.code << " column " << i;
    }
    // With the four rows read above, this proves that there are exactly four types.
    EXPECT_FALSE(types.next());
    // The query object lives until the test ends, beyond the closing of the connections below, so
    // its statement is released here.
    types.finish();

    QSqlQuery compositions(gDB);
    ASSERT_TRUE(compositions.exec(
        QStringLiteral("select compositionCode, compositionName, compositionDetail from PedestrianComposition")));
    ASSERT_TRUE(compositions.next());
    EXPECT_EQ(compositions.value(0).toInt(), 1);
    EXPECT_EQ(compositions.value(1).toString(), gDbWords.defaultName);
    PedestrianComposition decoded;
    // The blob is read back with the class's own decoder, so the check covers the stored format as
    // well as the values.
    ASSERT_TRUE(decoded.detailsFromBlob(compositions.value(2).toByteArray()));
    // Has to be an ASSERT: the loop below calls at(i) up to index 3, which a shorter list does not
    // allow.
    ASSERT_EQ(decoded.details.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // Entry i names type i + 1, so index 0 is code 1 and index 3 is code 4, all with the same
        // ratio.
        EXPECT_EQ(decoded.details.at(i).pedestrianTypeCode, i + 1);
        EXPECT_DOUBLE_EQ(decoded.details.at(i).ratio, 1.0);
    }
    EXPECT_FALSE(compositions.next());
    compositions.finish();

    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from PedestrianModelParam")).toLongLong(), 0);
    // None of the pedestrian tables has an id row.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from IDGenerater where TableName like 'Pedestrian%' or "
                                         "TableName in ('CrossWalkTrafficLight', 'LayerInfo')"))
                  .toLongLong(),
              0);
    // The new path table has no start-point key.
    EXPECT_FALSE(createText(gDB, QStringLiteral("PedestrianPath")).contains(QLatin1String("FK_PDPATH_START")));
    // Also shows that the text was really read, so the missing start-point key above is not just
    // the result of an empty string.
    EXPECT_TRUE(createText(gDB, QStringLiteral("PedestrianPath")).contains(QLatin1String("FK_PDPATH_END")));

    // A second open finds everything in place: no second default row, nothing changed.
    const QStringList first = dbupgradesupport::snapshotWithRows(gDB);
    // Without closing first, the next call would not start from a closed file. The snapshot holds
    // both CREATE texts and rows, so a changed table and a repeated default row would each show
    // up.
    closeAllConnections();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    EXPECT_EQ(dbupgradesupport::snapshotWithRows(gDB), first);
}

// Covers both kinds of change: most tables only gain columns, while the path table must be built
// anew, because SQLite's ALTER TABLE cannot drop a foreign key.
TEST_F(DbUpgradePedestrian, OlderTablesGainTheirColumnsAndKeepTheirRows)
{
    const QString path = tempPath(QStringLiteral("oldped.kova"));
    createCoreFile(path);
    // A copy, so appending the path statements leaves the shared static list as it was for other
    // callers.
    QStringList statements = oldPedestrianTables();
    // Both paths use start point 20 and end point 30 from the list above, so they satisfy either
    // key. Row 41 has no middle points, to show that a null survives the rebuild.
    statements << oldPathTable(QStringLiteral("not null"))
               << QStringLiteral("insert into PedestrianPath values(40, 20, 30, x'00000001'), (41, 20, 30, null)");
    addToFile(path, statements);

    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));

    // Added columns and what the existing row reads in them (null for the name).
    struct Added
    {
        const char* table;
        const char* column;
        // A null QVariant means that the column must read as SQL null.
        QVariant value;
    };
    const Added added[] = {
        {"PedestrianRectArea", "name", QVariant()},
        {"PedestrianRectArea", "expectSpeedFactor", 1.0},
        {"PedestrianRectArea", "color", QStringLiteral("#AAA8B3")},
        {"PedestrianRectArea", "isObstacle", 0},
        {"PedestrianRectArea", "isBoardingArea", 0},
        {"PedestrianRectArea", "isAlightingArea", 0},
        {"PedestrianRectArea", "elevation", 0.0},
        {"PedestrianRectArea", "layerId", -1},
        {"PedestrianFanShapeArea", "color", QStringLiteral("#AAA8B3")},
        {"PedestrianFanShapeArea", "layerId", -1},
        {"PedestrianSideWalk", "expectSpeedFactor", 1.0},
        {"PedestrianSideWalk", "color", QStringLiteral("#AAA8B3")},
        {"PedestrianSideWalk", "layerId", -1},
        {"PedestrianCrossWalk", "redLightSpeedFactor", 1.0},
        {"PedestrianCrossWalk", "crossWalkAngle", 0.0},
        {"PedestrianCrossWalk", "elevation", 0.0},
        {"PedestrianCrossWalk", "layerId", -1},
        {"CrossWalkTrafficLight", "trafficLightId", QVariant()},
        {"CrossWalkTrafficLight", "signalPhaseIDs", QVariant()},
        {"PedestrianPathStartPoint", "name", QVariant()},
    };
    for (const Added& a : added) {
        SCOPED_TRACE(std::string(a.table) + "." + a.column);
        ASSERT_TRUE(hasColumn(gDB, QLatin1String(a.table), QLatin1String(a.column)));
        // No where clause is needed, because every table listed above holds exactly one row.
        const QVariant value = scalar(gDB, QStringLiteral("select %1 from %2").arg(a.column, a.table));
        // The expected value picks the comparison: null, text, or number. Integers are compared as
        // doubles, so a layerId of -1 is checked as -1.0.
        if (a.value.isNull())
            EXPECT_TRUE(value.isNull());
        else if (a.value.type() == QVariant::String)
            EXPECT_EQ(value.toString(), a.value.toString());
        else
            EXPECT_DOUBLE_EQ(value.toDouble(), a.value.toDouble());
    }
    // The rows' own values are kept.
    EXPECT_EQ(
        scalar(gDB, QStringLiteral("select rect from PedestrianRectArea where pedestrianRectAreaId = 3")).toByteArray(),
        QByteArray("\x01\x02", 2));
    EXPECT_DOUBLE_EQ(scalar(gDB, QStringLiteral("select width from PedestrianCrossWalk")).toDouble(), 4.0);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select name from CrossWalkTrafficLight")).toString(), QStringLiteral("lamp"));

    // The existing, empty type table stays empty; the composition table is new.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from PedestrianType")).toLongLong(), 0);
    // Defaults are decided table by table: this one was missing and got its row, the type table
    // was present and got none.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from PedestrianComposition")).toLongLong(), 1);

    // The path table lost its start-point key and kept every row.
    const QString pathSql = createText(gDB, QStringLiteral("PedestrianPath"));
    EXPECT_FALSE(pathSql.contains(QLatin1String("FK_PDPATH_START")));
    EXPECT_TRUE(pathSql.contains(QLatin1String("FK_PDPATH_END")));
    // A table of this name would be a leftover of the rebuild.
    EXPECT_FALSE(DBTools::hasTable(gDB, QStringLiteral("PedestrianPath1")));
    QSqlQuery paths(gDB);
    ASSERT_TRUE(paths.exec(QStringLiteral("select pedestrianPathId, pedestrianPathStartPointId, "
                                          "pedestrianPathEndPointId, pedestrianPathMiddlePointIds from "
                                          "PedestrianPath order by 1")));
    ASSERT_TRUE(paths.next());
    EXPECT_EQ(paths.value(0).toInt(), 40);
    EXPECT_EQ(paths.value(1).toInt(), 20);
    EXPECT_EQ(paths.value(2).toInt(), 30);
    // The length is given because the data begins with a zero byte; without it QByteArray would
    // stop there and be empty.
    EXPECT_EQ(paths.value(3).toByteArray(), QByteArray("\x00\x00\x00\x01", 4));
    ASSERT_TRUE(paths.next());
    EXPECT_EQ(paths.value(0).toInt(), 41);
    EXPECT_TRUE(paths.value(3).isNull());
    EXPECT_FALSE(paths.next());
    paths.finish();

    // Opening again changes nothing.
    const QStringList first = dbupgradesupport::snapshotWithRows(gDB);
    closeAllConnections();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    EXPECT_EQ(dbupgradesupport::snapshotWithRows(gDB), first);
}

// Breaks the rebuild at two different stages and compares the table's rows before and after. The
// open itself must still succeed, so a failed rebuild may not stop the rest of the upgrade.
TEST_F(DbUpgradePedestrian, APathRebuildThatFailsKeepsTheOriginalTable)
{
    struct Case
    {
        const char* what;
        QStringList extra;
    };
    // The point tables are not in these files yet, so the inserts rely on SQLite leaving foreign
    // keys unchecked, as it does by default. In the second case both end points, 30 and 31, are
    // set, so the copy passes and only the rename can fail.
    const Case cases[] = {
        // A row without an end point cannot enter the current form: the copy fails.
        {"copy fails",
         {oldPathTable(QString()),
          QStringLiteral("insert into PedestrianPath values(40, 20, 30, x'01'), (41, 20, null, x'02')")}},
        // A view that names a missing table makes the final rename fail, after the copy
        // and the drop.
        {"rename fails",
         {oldPathTable(QStringLiteral("not null")),
          QStringLiteral("insert into PedestrianPath values(40, 20, 30, x'01'), (41, 20, 31, x'02')"),
          QStringLiteral("create view PedUpgradeBrokenView as select * from NoSuchTable")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = tempPath(QStringLiteral("pathfail.kova"));
        createCoreFile(path);
        addToFile(path, c.extra);
        QStringList pathRows;
        {
            // Read through a plain connection, because opening with NetworkFile would already run
            // the upgrade.
            QSqlDatabase db = openSqlite(path, QStringLiteral("pedupgrade_before"));
            // The colon and space pick the row line of this one table; PedestrianPathStartPoint
            // does not match, nor do the schema lines, which put '|' after the name.
            pathRows = dbupgradesupport::snapshotWithRows(db).filter(QStringLiteral("PedestrianPath: "));
            closeConnection(db);
        }
        // Without this, two empty lists would compare as equal below and prove nothing.
        ASSERT_EQ(pathRows.size(), 1);

        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        // The old key is still there, so this is the original table and not the new form under its
        // name.
        EXPECT_TRUE(createText(gDB, QStringLiteral("PedestrianPath")).contains(QLatin1String("FK_PDPATH_START")));
        EXPECT_EQ(dbupgradesupport::snapshotWithRows(gDB).filter(QStringLiteral("PedestrianPath: ")), pathRows);
        EXPECT_FALSE(DBTools::hasTable(gDB, QStringLiteral("PedestrianPath1")));
        // The steps after it still ran, and no transaction was left open.
        EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("LayerInfo")));
        // SQLite refuses to begin a transaction inside another, so success means that the rebuild
        // ended its own.
        EXPECT_TRUE(gDB.transaction());
        gDB.rollback();
        // The next case uses the same file name, so the file must be released first.
        closeAllConnections();
    }
}

TEST_F(DbUpgradePedestrian, AMultiNetworkPathTableKeepsItsNetworkIds)
{
    const QString path = tempPath(QStringLiteral("v6path.kova"));
    QString error;
    // The template must not contain PedestrianPath itself, or the plain CREATE TABLE added below
    // would fail.
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::MultiNetwork, true), path, &error))
        << error.toStdString();
    // The network ids 1 and 2 differ from the column default 0, so a rebuild that did not copy
    // them would read 40:0 41:0 and be noticed.
    addToFile(path,
              {oldPathTable(QStringLiteral("not null"), true),
               QStringLiteral("insert into PedestrianPath values(40, 20, 30, x'01', 1), (41, 21, 31, x'02', 2)")});
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().schemaVersion(), 6);
    EXPECT_FALSE(createText(gDB, QStringLiteral("PedestrianPath")).contains(QLatin1String("FK_PDPATH_START")));
    // The inner select sorts by path id, so that the joined text has a fixed order to compare.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select group_concat(pedestrianPathId || ':' || netId, ' ') from "
                                         "(select * from PedestrianPath order by pedestrianPathId)"))
                  .toString(),
              QStringLiteral("40:1 41:2"));
}

} // namespace dbupgradepedtest
