// The version-6 schema on a PostgreSQL server: DbSchema::createPostgresTables on a fresh
// database of its own, the tables, keys and sequences it makes, and the values the database
// layer writes coming back unchanged. Skipped when no server is configured (PGHOST unset).
#include <gtest/gtest.h>

#include <QDataStream>
#include <QPointF>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <memory>

#include "DbSchema.h"
#include "KovaTestSupport.h"

namespace {

// An unset variable gives an empty string, which callers can pass on or convert without a separate
// test.
QString pgEnv(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// Registers the connection under the given name and tries to open it. The handle is returned in
// either case, so the caller must check isOpen() and read lastError() from it.
QSqlDatabase openServerConnection(const QString& connection, const QString& databaseName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    db.setHostName(pgEnv("PGHOST"));
    // An unset or non-numeric port converts to 0, and the driver then keeps its own default.
    const int port = pgEnv("PGPORT").toInt();
    if (port > 0)
        db.setPort(port);
    db.setUserName(pgEnv("PGUSER"));
    db.setPassword(pgEnv("PGPASSWORD"));
    db.setDatabaseName(databaseName);
    // The result is not tested here because the connection remembers both its state and its error.
    db.open();
    return db;
}

// Also works for a name that was never registered, which happens when the constructor below
// stopped early: the lookup gives an invalid handle and the removal finds nothing.
void dropConnection(const QString& connection)
{
    {
        // The false keeps the lookup from opening the connection. The handle lives in its own
        // block because Qt requires that no handle is left when removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// A database of its own on the configured server: created by the constructor (through the
// maintenance database "postgres"), dropped by the destructor after the test's connection
// has been closed and removed.
class SchemaPgDatabase
{
public:
    // Each early return leaves a reason in mError and an object whose isOpen() is false. Nothing
    // is thrown, and the destructor can clean up after each stage.
    SchemaPgDatabase()
    {
        // This format is 32 hex digits without braces or hyphens, so the names built from it need
        // no quoting in SQL. The database name comes to 44 characters, below the server's default
        // limit of 63.
        const QString id = QUuid::createUuid().toString(QUuid::Id128);
        mName = QStringLiteral("kova_schema_") + id;
        mAdmin = QStringLiteral("schema_pg_admin_") + id;
        mConnection = QStringLiteral("schema_pg_") + id;
        // A new database can only be created from a connection to an existing one, and it can only
        // be dropped from outside, so this connection stays registered until the destructor has
        // finished.
        QSqlDatabase admin = openServerConnection(mAdmin, QStringLiteral("postgres"));
        if (!admin.isOpen()) {
            mError = admin.lastError().text();
            return;
        }
        QSqlQuery q(admin);
        // A database name is an identifier and cannot be bound as a parameter, so it is put into
        // the text. It is built from a fixed prefix and hex digits only.
        if (!q.exec(QStringLiteral("create database %1").arg(mName))) {
            mError = q.lastError().text();
            return;
        }
        // Set before the second connection is tried: if that one fails, the destructor still drops
        // the database.
        mCreated = true;
        QSqlDatabase db = openServerConnection(mConnection, mName);
        if (!db.isOpen())
            mError = db.lastError().text();
    }
    // The order matters: the test connection goes first, as the server refuses to drop a database
    // in use, then the database, and the administration connection last because it carries the
    // drop statement.
    ~SchemaPgDatabase()
    {
        dropConnection(mConnection);
        if (mCreated) {
            QSqlDatabase admin = QSqlDatabase::database(mAdmin, false);
            QSqlQuery q(admin);
            // Force ends sessions still connected to the database, for example one left by a test
            // that failed half-way. The statement's result is ignored, since a destructor has no
            // way to report it.
            q.exec(QStringLiteral("drop database if exists %1 with (force)").arg(mName));
        }
        dropConnection(mAdmin);
    }
    // After an early return the connection name is unknown, db() gives an invalid handle, and this
    // answers false.
    bool isOpen() const { return db().isOpen(); }
    // Looked up by name on every call and not kept as a member, because a stored handle would
    // still be alive when the destructor removes the connection. Callers should likewise keep it
    // only in local scope.
    QSqlDatabase db() const { return QSqlDatabase::database(mConnection, false); }
    QString error() const { return mError; }

    // A given error string is overwritten on success too, so one variable can serve several calls
    // without keeping an old message.
    bool exec(const QString& sql, QString* error = nullptr) const
    {
        QSqlQuery q(db());
        const bool ok = q.exec(sql);
        if (error)
            *error = q.lastError().text();
        return ok;
    }
    // Gives the first column of the first row. A failed select and an empty result both give an
    // invalid QVariant, which converts to 0, false or an empty string.
    QVariant value(const QString& sql) const
    {
        QSqlQuery q(db());
        if (!q.exec(sql) || !q.next())
            return QVariant();
        return q.value(0);
    }
    // Collects the first column as text in the order of the select, so a caller comparing lists
    // has to ask for an order. A failed select gives an empty list.
    QStringList column(const QString& sql) const
    {
        QStringList values;
        QSqlQuery q(db());
        if (q.exec(sql))
            while (q.next())
                values << q.value(0).toString();
        return values;
    }

private:
    QString mName;
    QString mAdmin;
    QString mConnection;
    QString mError;
    // True once the server has accepted the creation; the destructor drops nothing otherwise.
    bool mCreated = false;
};

// Each test gets a new database, so tests may create, block or fill tables without regard to one
// another.
class SchemaPostgres : public kovatest::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also skips the test body, so mPg may stay null there without being used.
        if (qEnvironmentVariableIsEmpty("PGHOST"))
            GTEST_SKIP() << "no PostgreSQL server configured (PGHOST unset)";
        mPg = std::make_unique<SchemaPgDatabase>();
        ASSERT_TRUE(mPg->isOpen()) << qPrintable(mPg->error());
    }

    // Runs the creation under test on this fixture's database. The local handle ends with the
    // call, so it does not outlast the connection.
    bool create(QString* error = nullptr)
    {
        QSqlDatabase db = mPg->db();
        return DbSchema::createPostgresTables(db, error);
    }

    // Destroyed with the fixture, after the queries local to the test body are gone, which lets
    // the connection be removed.
    std::unique_ptr<SchemaPgDatabase> mPg;
};

} // namespace

TEST_F(SchemaPostgres, CreatesEveryTableSequenceAndTheVersionRow)
{
    QString error;
    ASSERT_TRUE(create(&error)) << qPrintable(error);
    EXPECT_TRUE(error.isEmpty());

    const QStringList tables = mPg->column(QStringLiteral(
        "select table_name from information_schema.tables where table_schema = current_schema() order by 1"));
    QStringList expected;
    // The server folds unquoted names to lower case, so the expected names are lowered to match
    // the catalogue.
    for (const QString& t : DbSchema::tableNames(DbSchema::MultiNetwork, DbSchema::Postgres))
        expected << t.toLower();
    // Sorted again because lowering the letters can change the order, and the lists are compared
    // position by position.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tables, expected);
    // The number is fixed separately since the expected list comes from DbSchema itself: a table
    // missing from both the list and the creation would otherwise go unnoticed.
    EXPECT_EQ(tables.size(), 93);

    const QStringList sequences = mPg->column(QStringLiteral(
        "select sequence_name from information_schema.sequences where sequence_schema = current_schema() order by 1"));
    // The select returns the names sorted, so postgresSequenceNames() must give them in that order
    // too.
    EXPECT_EQ(sequences, DbSchema::postgresSequenceNames());

    QSqlQuery v(mPg->db());
    ASSERT_TRUE(
        v.exec(QStringLiteral("select versionId, appVersion, updateContent, updateSql, updateDate from DbVersion")));
    ASSERT_TRUE(v.next());
    EXPECT_EQ(v.value(0).toInt(), 6);
    EXPECT_EQ(v.value(1).toString(), QStringLiteral("6"));
    EXPECT_EQ(v.value(2).toString(), QStringLiteral("同一路网文件或数据库可以保存多个路网"));
    EXPECT_EQ(v.value(4).toString(), QStringLiteral("20230202"));
    // A second row would mean that the version had been written twice.
    EXPECT_FALSE(v.next());

    // Every table but the version row carries the network id, and every key starts with it.
    const QStringList withoutNet = mPg->column(QStringLiteral(
        "select t.table_name from information_schema.tables t where t.table_schema = current_schema() and not exists "
        "(select 1 from information_schema.columns c where c.table_schema = t.table_schema and c.table_name = "
        "t.table_name and c.column_name = 'netid') order by 1"));
    EXPECT_EQ(withoutNet, QStringList{QStringLiteral("dbversion")});
    // Lists the tables whose primary key does not have netid among its columns. The version table
    // is left out as the one exception.
    const QStringList keysWithoutNet = mPg->column(QStringLiteral(
        "select tc.table_name from information_schema.table_constraints tc where tc.constraint_type = 'PRIMARY KEY' "
        "and tc.table_schema = current_schema() and tc.table_name <> 'dbversion' and not exists (select 1 from "
        "information_schema.key_column_usage k where k.constraint_name = tc.constraint_name and k.table_schema = "
        "tc.table_schema and k.column_name = 'netid') order by 1"));
    EXPECT_TRUE(keysWithoutNet.isEmpty()) << qPrintable(keysWithoutNet.join(QLatin1Char(',')));
    // Without foreign keys rows can be inserted and deleted in any order. The storage test below
    // depends on it: it writes links whose start and end nodes have no rows.
    EXPECT_EQ(
        mPg->value(QStringLiteral("select count(*) from information_schema.table_constraints where constraint_type "
                                  "= 'FOREIGN KEY' and table_schema = current_schema()"))
            .toInt(),
        0);

    // The allocator's sequences, asked the way the allocator asks them.
    EXPECT_EQ(mPg->value(QStringLiteral("select nextval('\"seq_link_id\"')")).toLongLong(), 1);
    // Each call uses up a number, so the second answer is 2, while the table sequence below still
    // starts at 1 with a count of its own.
    EXPECT_EQ(mPg->value(QStringLiteral("select nextval('\"seq_link_id\"')")).toLongLong(), 2);
    EXPECT_EQ(mPg->value(QStringLiteral("select nextval('\"seq_table_id\"')")).toLongLong(), 1);
    EXPECT_TRUE(mPg->exec(QStringLiteral("alter sequence seq_link_id RESTART 58")));
    // After a restart the next value is the restart number itself, 58 and not 59.
    EXPECT_EQ(mPg->value(QStringLiteral("select nextval('\"seq_link_id\"')")).toLongLong(), 58);
}

TEST_F(SchemaPostgres, RefusesWhatIsNotAnEmptyServerDatabase)
{
    // Twice: the second call finds the tables and changes nothing.
    ASSERT_TRUE(create());
    // This row serves as a marker: if the second creation dropped and rebuilt the tables, the
    // count below would be 0.
    ASSERT_TRUE(
        mPg->exec(QStringLiteral("insert into Net (NetId, name, sourceType, centerX, centerY, isDefault) values "
                                 "(1, 'a', 'KOVARI', 0, 0, 'F')")));
    QString error;
    EXPECT_FALSE(create(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(mPg->value(QStringLiteral("select count(*) from Net")).toInt(), 1);

    // Not a server connection, and a closed one.
    const QString sqliteName = QStringLiteral("schema_pg_sqlite");
    {
        // The handle is confined to this block so that none is left when the connection is removed
        // after it.
        QSqlDatabase sqlite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), sqliteName);
        sqlite.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(sqlite.open());
        EXPECT_FALSE(DbSchema::createPostgresTables(sqlite, &error));
        // The refusal must come before the first statement, so the other database is left without
        // tables.
        EXPECT_TRUE(QSqlDatabase::database(sqliteName).tables().isEmpty());
        sqlite.close();
    }
    QSqlDatabase::removeDatabase(sqliteName);
    const QString closedName = QStringLiteral("schema_pg_closed");
    {
        QSqlDatabase closed = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), closedName);
        // This connection has no host and was never opened, so the refusal has to come with a
        // message instead of a server reply.
        EXPECT_FALSE(DbSchema::createPostgresTables(closed, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    QSqlDatabase::removeDatabase(closedName);
}

TEST_F(SchemaPostgres, AFailedStatementLeavesNothingBehind)
{
    // A table of the same name blocks one statement half-way: the whole creation rolls back.
    ASSERT_TRUE(mPg->exec(QStringLiteral("create table link (x integer)")));
    QString error;
    EXPECT_FALSE(create(&error));
    EXPECT_FALSE(error.isEmpty());
    // The list must be exactly this one table: tables made before the conflict are gone again, and
    // the one that was there beforehand has survived. This works because the server can roll back
    // the creation of tables.
    EXPECT_EQ(mPg->column(QStringLiteral("select table_name from information_schema.tables where table_schema = "
                                         "current_schema()")),
              QStringList{QStringLiteral("link")});
    // Sequences are checked on their own, as they do not appear among the tables.
    EXPECT_EQ(mPg->value(QStringLiteral("select count(*) from information_schema.sequences where sequence_schema = "
                                        "current_schema()"))
                  .toInt(),
              0);
}

// What the database layer writes comes back unchanged: doubles without rounding, names of any
// length, JSON text, blobs, flags, and the dictionary set-up's positional inserts, under two networks.
TEST_F(SchemaPostgres, StoresWhatTheDatabaseLayerWrites)
{
    ASSERT_TRUE(create());
    QString error;

    // Dictionary-style positional inserts (network id first; trailing columns take their defaults).
    const char* positional[] = {
        "insert into Net values(1, 'Template', null, 'KOVARI', null, 0, 0, null, null, 'F')",
        "insert into IDGenerater values(1, 'Link', 0)",
        "insert into DriveFollowedModelParam values(1, 1, 5, 1.5, 2, 2, 4, 2)",
        "insert into DriveFollowedModelParamOVM values(1, 1, 13.0, 0.4)",
        "insert into DriveFollowedModelParamWiedemann74 values(1, 1, 1.25, 2.5, 2.0, 1.0, 1.5, 0.55, 1.5, 1.5, 40.0, "
        "0.1, "
        "3.5, -20.0)",
        "insert into DriveFollowedModelParamWiedemann99 values(1, 1, 2.5, 2.0, 4.0, -8.0, -0.35, 0.35, 11.44, 0.1, "
        "3.5, "
        "-20.0)",
        "insert into ChangeLaneModelParam values(1, 1, 1, 0.1553, 0.2175, 0.1553, 0, 1, 0.008, 1.5, 0.0932, 0.2796, "
        "0.1864, 0, 1.5, 0.008)",
        "insert into Configuration values(1, 600, 400, 1, null, 'T', 'T', '2024-01-02 03:04:05')",
        "insert into SimulateConfiguration values(1, 3600, 'F', 0, 0, 0, 0, 1, 20, 0)",
        "insert into VehicleTraceOption values(1, 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F', "
        "'F')",
        "insert into LinkType values(1, 4, 'Freeway', 2200, 100, 120, 60, 100)",
        "insert into VehicleType values(1, 1, 'Car', 4.5, 0.5, 2, 0.2, 60, 10, 80, 4, 0.5, 5.5, 6, 0.5, 7.5, 0, 1)",
        "insert into VehicleConstitutent values(1, 1, 'default', 'F')",
        "insert into VehicleConsDetail values(1, 1, 1, 90)",
    };
    // Expectations instead of assertions, so one run reports every statement that fails, together
    // with its text and the server's message.
    for (const char* sql : positional)
        EXPECT_TRUE(mPg->exec(QString::fromUtf8(sql), &error)) << sql << ": " << qPrintable(error);
    // Positional inserts depend on the column order. The scale factor is the fourth value, between
    // 400 and null, so a shifted column would give 400 or 0 here.
    EXPECT_DOUBLE_EQ(mPg->value(QStringLiteral("select scaleFactor from Configuration where NetId = 1")).toDouble(),
                     1.0);
    // The 20 stands between 1 and 0 in the insert, so this too would reveal a shift by one column.
    EXPECT_EQ(mPg->value(QStringLiteral("select simuAccuracy from SimulateConfiguration where NetId = 1")).toInt(), 20);
    EXPECT_EQ(mPg->value(QStringLiteral("select recordPedestrianTrace from SimulateConfiguration")).toInt(), 0);

    // Named binds as the writers use them; the same link id in two networks.
    const QString longName = QString(300, QChar(0x8def)); // longer than any declared length
    // The sum is 0.30000000000000004, which differs from 0.3 only in the last digits and is lost
    // in a column with fixed decimals.
    const double awkward = 0.1 + 0.2;                     // not representable in a few decimals
    const QString json = QStringLiteral("{\"data\":[{\"x\":1.5,\"y\":-2.25,\"z\":0}]}");
    // Both passes insert link id 7, which succeeds only if the key includes the network id.
    for (int net : {1, 2}) {
        QSqlQuery q(mPg->db());
        ASSERT_TRUE(q.prepare(QStringLiteral(
            "insert into Link (NetId, linkID, roadid, StartNodeID, EndNodeID, LinkName, laneNumber, laneWidth, "
            "laneColor, linkType, length, curvature, desiredSpeed, minSpeed, centerLinePointsJson, autoZ) values "
            "(:NetId, :linkID, :roadId, :StartNodeID, :EndNodeID, :LinkName, :laneNumber, :laneWidth, :laneColor, "
            ":linkType, :length, :curvature, :desiredSpeed, :minSpeed, :centerLinePointsJson, :autoZ)")));
        q.bindValue(QStringLiteral(":NetId"), net);
        q.bindValue(QStringLiteral(":linkID"), 7);
        q.bindValue(QStringLiteral(":roadId"), 7);
        q.bindValue(QStringLiteral(":StartNodeID"), 1);
        q.bindValue(QStringLiteral(":EndNodeID"), 2);
        q.bindValue(QStringLiteral(":LinkName"), longName);
        // Bound as a double although it is a count, and read back below as the integer 3.
        q.bindValue(QStringLiteral(":laneNumber"), 3.0);
        q.bindValue(QStringLiteral(":laneWidth"), awkward);
        q.bindValue(QStringLiteral(":laneColor"), QStringLiteral("#ffffff"));
        q.bindValue(QStringLiteral(":linkType"), QStringLiteral("Freeway"));
        // Twelve significant digits, more than a single-precision column can hold.
        q.bindValue(QStringLiteral(":length"), 123456789.123);
        q.bindValue(QStringLiteral(":curvature"), 250.75); // beyond a Numeric(4,2)
        // Needs all 17 digits to come back as the same double.
        q.bindValue(QStringLiteral(":desiredSpeed"), 16.666666666666668);
        q.bindValue(QStringLiteral(":minSpeed"), 0.0);
        q.bindValue(QStringLiteral(":centerLinePointsJson"), json);
        q.bindValue(QStringLiteral(":autoZ"), net == 1);
        EXPECT_TRUE(q.exec()) << qPrintable(q.lastError().text());
    }
    QSqlQuery r(mPg->db());
    ASSERT_TRUE(r.exec(QStringLiteral("select * from Link where NetId = 1 and linkID = 7")));
    ASSERT_TRUE(r.next());
    // The field names can keep their mixed case although the server returns them in lower case,
    // because Qt looks them up without regard to case.
    EXPECT_EQ(r.value(QStringLiteral("LinkName")).toString(), longName);
    // Compared with EXPECT_EQ on purpose: EXPECT_DOUBLE_EQ tolerates a difference of a few last
    // places and would hide a small rounding.
    EXPECT_EQ(r.value(QStringLiteral("laneWidth")).toDouble(), awkward);
    EXPECT_EQ(r.value(QStringLiteral("length")).toDouble(), 123456789.123);
    EXPECT_EQ(r.value(QStringLiteral("curvature")).toDouble(), 250.75);
    EXPECT_EQ(r.value(QStringLiteral("desiredSpeed")).toDouble(), 16.666666666666668);
    EXPECT_EQ(r.value(QStringLiteral("laneNumber")).toInt(), 3);
    EXPECT_EQ(r.value(QStringLiteral("centerLinePointsJson")).toString(), json);
    const QString autoZ = r.value(QStringLiteral("autoZ")).toString();
    // The text depends on the column type, for instance 1 or true, so the check accepts whatever
    // is not empty, 0 or false.
    EXPECT_FALSE(autoZ.isEmpty() || autoZ == QLatin1String("0") ||
                 autoZ.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        << qPrintable(autoZ);
    EXPECT_EQ(mPg->value(QStringLiteral("select count(*) from Link where linkID = 7")).toInt(), 2);
    // One network cannot hold the id twice.
    EXPECT_FALSE(
        mPg->exec(QStringLiteral("insert into Link (NetId, linkID, roadId, StartNodeID, EndNodeID, laneNumber, "
                                 "laneWidth, laneColor, linkType, length, desiredSpeed, minSpeed) values (2, 7, "
                                 "7, 1, 2, 1, 3, 'c', 't', 1, 1, 0)")));

    // A pedestrian area: blobs in the stream encoding, integer flags, the network id last.
    QByteArray pos;
    {
        // The stream writes the point as two doubles, 16 bytes in all. Many of them are zero for
        // these values, so a column treating the blob as text would damage it.
        QDataStream s(&pos, QIODevice::WriteOnly);
        s << QPointF(1.25, -3.5);
    }
    for (int net : {1, 2}) {
        QSqlQuery q(mPg->db());
        ASSERT_TRUE(q.prepare(QStringLiteral(
            "insert into PedestrianRectArea (netId, pedestrianRectAreaId, layerId, name, color, isObstacle, "
            "isBoardingArea, isAlightingArea, expectSpeedFactor, rect, pos, elevation, rotation) values (:netId, "
            ":pedestrianRectAreaId, :layerId, :name, :color, :isObstacle, :isBoardingArea, :isAlightingArea, "
            ":expectSpeedFactor, :rect, :pos, :elevation, :rotation)")));
        q.bindValue(QStringLiteral(":netId"), net);
        q.bindValue(QStringLiteral(":pedestrianRectAreaId"), 5);
        q.bindValue(QStringLiteral(":layerId"), -1);
        q.bindValue(QStringLiteral(":name"), QStringLiteral("area"));
        q.bindValue(QStringLiteral(":color"), QStringLiteral("#AAA8B3"));
        q.bindValue(QStringLiteral(":isObstacle"), true); // the area writers bind their flags as booleans
        q.bindValue(QStringLiteral(":isBoardingArea"), false);
        q.bindValue(QStringLiteral(":isAlightingArea"), false);
        q.bindValue(QStringLiteral(":expectSpeedFactor"), 1.0);
        // Two points in a row make 32 bytes, the same size as a streamed QRectF, and the test
        // needs no more than the length and the bytes.
        q.bindValue(QStringLiteral(":rect"), pos + pos);
        q.bindValue(QStringLiteral(":pos"), pos);
        q.bindValue(QStringLiteral(":elevation"), 0.0);
        q.bindValue(QStringLiteral(":rotation"), 45.0);
        EXPECT_TRUE(q.exec()) << qPrintable(q.lastError().text());
    }
    EXPECT_TRUE(mPg->value(QStringLiteral("select isObstacle from PedestrianRectArea where netId = 1")).toBool());
    // A flag bound as true must read as the integer 1 and not merely as something that counts as
    // true.
    EXPECT_EQ(mPg->value(QStringLiteral("select isObstacle from PedestrianRectArea where netId = 1")).toInt(), 1);
    EXPECT_FALSE(mPg->value(QStringLiteral("select isBoardingArea from PedestrianRectArea where netId = 1")).toBool());
    {
        // Layers: the layer writer binds its two switches as booleans too.
        QSqlQuery q(mPg->db());
        ASSERT_TRUE(q.prepare(QStringLiteral("insert into LayerInfo (netId, id, name, height, visible, locked) values "
                                             "(:netId, :id, :name, :height, :visible, :locked)")));
        q.bindValue(QStringLiteral(":netId"), 1);
        q.bindValue(QStringLiteral(":id"), 1);
        q.bindValue(QStringLiteral(":name"), QStringLiteral("基础1"));
        q.bindValue(QStringLiteral(":height"), 0.0);
        q.bindValue(QStringLiteral(":visible"), true);
        q.bindValue(QStringLiteral(":locked"), false);
        EXPECT_TRUE(q.exec()) << qPrintable(q.lastError().text());
        // Using visible and locked directly as conditions works only if they are boolean columns,
        // since the server rejects integers there. A failed select would give an empty name and so
        // fail the comparison.
        EXPECT_EQ(mPg->value(QStringLiteral("select name from LayerInfo where netId = 1 and visible and not locked"))
                      .toString(),
                  QStringLiteral("基础1"));
    }
    // Read from the second network and compared byte for byte, so neither the encoding nor the
    // network id can have gone astray.
    EXPECT_EQ(
        mPg->value(QStringLiteral("select pos from PedestrianRectArea where netId = 2 and pedestrianRectAreaId = 5"))
            .toByteArray(),
        pos);

    // A change-log entry with its 14-character time stamp.
    {
        QSqlQuery q(mPg->db());
        ASSERT_TRUE(
            q.prepare(QStringLiteral("insert into Logger (NetId, logID, appVersionName, appVersionDate, operation, "
                                     "operDate) values (:NetId, :logID, :appVersionName, :appVersionDate, "
                                     ":operation, :operDate)")));
        q.bindValue(QStringLiteral(":NetId"), 1);
        q.bindValue(QStringLiteral(":logID"), 1);
        q.bindValue(QStringLiteral(":appVersionName"), QStringLiteral("V4.0.0"));
        q.bindValue(QStringLiteral(":appVersionDate"), QStringLiteral("20240907"));
        q.bindValue(QStringLiteral(":operation"), QStringLiteral("create"));
        // Kept as plain text of year to seconds without separators, so it must come back in
        // exactly this form and not as a formatted date.
        q.bindValue(QStringLiteral(":operDate"), QStringLiteral("20241001120000"));
        EXPECT_TRUE(q.exec()) << qPrintable(q.lastError().text());
        EXPECT_EQ(mPg->value(QStringLiteral("select operDate from Logger where NetId = 1")).toString(),
                  QStringLiteral("20241001120000"));
    }

    // Columns whose names are words of the server's grammar, read and written by name.
    EXPECT_TRUE(mPg->exec(QStringLiteral("insert into DepartureInterval (NetId, departureIntervalD, departurePointID, "
                                         "interval, vehiCount, vehiCons) values (1, 1, 1, 300, 10, 1)"),
                          &error))
        << qPrintable(error);
    EXPECT_EQ(mPg->value(QStringLiteral("select interval from DepartureInterval where NetId = 1")).toInt(), 300);
    EXPECT_TRUE(mPg->exec(QStringLiteral("insert into BusStation (NetId, busStationID, linkID, name, laneNumber, x, y, "
                                         "length, type) values (1, 1, 7, 's', 1, 0, 0, 20, 'BusBay')"),
                          &error))
        << qPrintable(error);
    EXPECT_EQ(mPg->value(QStringLiteral("select type from BusStation")).toString(), QStringLiteral("BusBay"));

    // A network's rows go with it; the other network's stay (the removal deletes by network id).
    for (const char* t : {"Link", "PedestrianRectArea"})
        EXPECT_TRUE(mPg->exec(QStringLiteral("delete from %1 where NetId = 1").arg(QString::fromLatin1(t))));
    // One row is left for network 2: the refused duplicate above added none, and the deletion for
    // network 1 did not reach it.
    EXPECT_EQ(mPg->value(QStringLiteral("select count(*) from Link where NetId = 2")).toInt(), 1);
    EXPECT_EQ(mPg->value(QStringLiteral("select count(*) from PedestrianRectArea where netId = 2")).toInt(), 1);
}
