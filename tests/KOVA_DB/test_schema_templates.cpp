// Template databases embedded in KOVA_DB: each one copied out of the resources and opened
// with the SQLite driver must hold the tables, id counters, version row and seed rows of
// its schema generation. Also the statement splitter and the look-ups of DbSchema.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include "DbSchema.h"
#include "KovaFullFolder.h"
#include "KovaTestSupport.h"

namespace {

// A missing or unreadable resource comes back as an empty array, the same as a resource with no
// bytes. Callers therefore test the result for emptiness before they rely on it.
QByteArray resourceBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Copies a template out of the resources and opens it under a connection of its own;
// closes and removes the connection on destruction.
class TemplateFile
{
public:
    explicit TemplateFile(const QString& resourceName)
    {
        // The path depends only on the resource name, so two live objects for the same template
        // would share one file, and the first to be destroyed would remove it under the other.
        // Each test keeps a single one alive at a time.
        mPath = kovatest::tempRoot() + QStringLiteral("/") + resourceName + QStringLiteral(".kova");
        const QByteArray bytes = resourceBytes(DbSchema::templateFolder() + resourceName);
        QFile out(mPath);
        // With an empty resource the second half of the condition is not evaluated, so no file is
        // created. On this early return mConnection stays empty and mOpen stays false, which is
        // what isOpen() and the destructor go by.
        if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        out.write(bytes);
        // Closing writes out QFile's buffer; SQLite opens the file by its path and must find all
        // bytes on disk.
        out.close();
        // Connection names are global to the process, and adding a name that is already in use
        // replaces the earlier connection. The random part, 32 hex digits without braces or
        // dashes, keeps each object's connection separate.
        mConnection = QStringLiteral("schema_tpl_") + QUuid::createUuid().toString(QUuid::Id128);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mConnection);
        db.setDatabaseName(mPath);
        mOpen = db.open();
    }
    ~TemplateFile()
    {
        // The constructor gave up before a connection was added, so there is nothing to close or
        // remove.
        if (mConnection.isEmpty())
            return;
        {
            // The inner block ends the life of this handle before removeDatabase(), which requires
            // that no QSqlDatabase object or query still uses the connection. Queries in the tests
            // are declared after their TemplateFile and so are destroyed before it. The false
            // argument stops the look-up from opening the database.
            QSqlDatabase db = QSqlDatabase::database(mConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(mConnection);
        // The file goes last, after the connection that held it open; some platforms refuse to
        // delete an open file.
        QFile::remove(mPath);
    }
    bool isOpen() const { return mOpen; }
    // Looks the connection up by name and returns a handle to it, without opening it if it is
    // closed. Callers must not keep the handle beyond this object's life.
    QSqlDatabase db() const { return QSqlDatabase::database(mConnection, false); }

    // Gives the first column of the first row. An SQL error and an empty result both give an
    // invalid QVariant, which toInt() turns into 0 and toString() into an empty string.
    QVariant value(const QString& sql) const
    {
        QSqlQuery q(db());
        if (!q.exec(sql) || !q.next())
            return QVariant();
        return q.value(0);
    }
    // The table name is pasted into the SQL unquoted, so it has to be a plain identifier: here a
    // literal of this file or a name read from sqlite_master.
    int count(const QString& table) const { return value(QStringLiteral("select count(*) from ") + table).toInt(); }
    // Collects the first column of all rows as text, in the order the query delivers them. A
    // comparison with a fixed list of several rows needs an "order by" in the SQL. A failed query
    // gives an empty list.
    QStringList column(const QString& sql) const
    {
        QStringList values;
        QSqlQuery q(db());
        if (q.exec(sql))
            while (q.next())
                values << q.value(0).toString();
        return values;
    }
    // SQLite lists its own sqlite_sequence in sqlite_master as a table, so it is part of this
    // result; indexes are left out by the type filter.
    QStringList tables() const
    {
        return column(QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
    }

private:
    QString mPath;
    QString mConnection;
    bool mOpen = false;
};

// Holds what differs between the single-network templates; values common to them stand as literals
// in the test body. The rows below are filled by position, so a new field needs a value at the
// same place in each row.
struct TemplateCase
{
    const char* name;
    // Besides being compared, this selects the expected updateSql: the text of one CREATE
    // statement for 5, empty otherwise.
    int versionId;
    const char* appVersion;
    const char* updateDate;
    int tables; // with sqlite_sequence
    int idRows;
    // The type names are UTF-8 literals, some of them Chinese, so the test converts them with
    // fromUtf8() and not fromLatin1().
    const char* linkType1;
    const char* linkType4;
    const char* vehicleType1;
    const char* vehicleType13;
    double vehicleType13Length;
    const char* composition;
    const char* pedestrianType1;
    // The entry count times compositionShare is 100 in each case: 4 * 25.0 or 2 * 50.0.
    int compositionEntries;
    double compositionShare;
    int pedestrianModelRows;
    // Used twice: as the number of TollParkingTime rows and as the value of that table's id
    // counter.
    int tollParkingTimes;
};

// The last two cases expect the same contents because the two names are aliases of one template;
// that their bytes are equal is checked in a separate test. Vehicle type 13 has a Chinese name in
// the otherwise English templates too.
const TemplateCase kSingleNetworkCases[] = {
    {"EmptyNet_V4_V2.1.1", 5, "EmptyNet_V1.00.05", "20200503", 140, 44, "城市主干道", "高速路", "小客车", "重型货车",
     16.0, "默认", "男士", 4, 25.0, 1, 13},
    {"EmptyNet_V4_V3.0.0", 3, "3", "20221024", 140, 44, "ArterialRoad", "Freeway", "Car", "大货车", 9.0, "default",
     "Men", 2, 50.0, 0, 12},
    {"EmptyNet_V3.0.0", 3, "3", "20221024", 140, 44, "ArterialRoad", "Freeway", "Car", "大货车", 9.0, "default", "Men",
     2, 50.0, 0, 12},
};

// GoogleTest finds this overload through the namespace of TemplateCase and prints the template
// name with it. Without it, a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const TemplateCase& c, std::ostream* os)
{
    *os << c.name;
}

class SchemaTemplateSingle : public kovatest::TestWithParam<TemplateCase>
{};

} // namespace

TEST_P(SchemaTemplateSingle, HoldsTablesCountersVersionAndSeedRows)
{
    const TemplateCase& c = GetParam();
    TemplateFile tpl(QString::fromUtf8(c.name));
    // Stops here on failure, since each later query needs the open connection.
    ASSERT_TRUE(tpl.isOpen()) << c.name;

    // Tables: every definition of the single-network set plus SQLite's counter table.
    const QStringList tables = tpl.tables();
    EXPECT_EQ(tables.size(), c.tables);
    EXPECT_TRUE(tables.contains(QStringLiteral("sqlite_sequence")));
    // DbSchema names only the tables it defines, 139 of them; SQLite's own counter table is added
    // by hand to reach the 140 of the case. The comparison uses sets because the file's list is
    // sorted by name and the other one need not be.
    QStringList expected = DbSchema::tableNames(DbSchema::Current, DbSchema::Sqlite);
    expected << QStringLiteral("sqlite_sequence");
    EXPECT_EQ(QSet<QString>(tables.begin(), tables.end()), QSet<QString>(expected.begin(), expected.end()));
    EXPECT_FALSE(tables.contains(QStringLiteral("AccidentZoneInterval"))); // added when a file is opened

    // Version row.
    EXPECT_EQ(tpl.count(QStringLiteral("DbVersion")), 1);
    // The column positions in this select are used by the checks below: 0 versionId, 1 appVersion,
    // 2 updateSql, 3 updateDate.
    QSqlQuery v(tpl.db());
    ASSERT_TRUE(v.exec(QStringLiteral("select versionId, appVersion, updateSql, updateDate from DbVersion")));
    ASSERT_TRUE(v.next());
    EXPECT_EQ(v.value(0).toInt(), c.versionId);
    EXPECT_EQ(v.value(1).toString(), QString::fromUtf8(c.appVersion));
    EXPECT_EQ(v.value(3).toString(), QString::fromUtf8(c.updateDate));
    // A version-5 template stores the CREATE text of VehicleTraceOption in its version row, and it
    // must equal the text of DbSchema character for character. Even a change of spacing in that
    // definition breaks the match with the embedded file.
    if (c.versionId == 5)
        EXPECT_EQ(v.value(2).toString(),
                  DbSchema::createStatement(DbSchema::Current, DbSchema::Sqlite, QStringLiteral("VehicleTraceOption")));
    else
        EXPECT_TRUE(v.value(2).toString().isEmpty());

    // Id counters: 44 rows, two of them "RoadWorkZone", the seeded tables' counters match their rows.
    EXPECT_EQ(tpl.count(QStringLiteral("IDGenerater")), c.idRows);
    EXPECT_EQ(tpl.value(QStringLiteral("select count(*) from IDGenerater where TableName = 'RoadWorkZone'")).toInt(),
              2);
    struct Counter
    {
        const char* name;
        int id;
    };
    // A counter can be 0 although its table has a row: Net holds one row, but with NetId 0.
    const Counter counters[] = {{"Link", 0},
                                {"Net", 0},
                                {"PedestrianType", 4},
                                {"LayerId", 1},
                                {"TollParkingTimeDis", 1},
                                {"PedestrianComposition", 1},
                                {"ParkingGarageParkTimeDis", 3}};
    for (const Counter& k : counters)
        EXPECT_EQ(tpl.value(QStringLiteral("select ID from IDGenerater where TableName = '%1'").arg(k.name)).toInt(),
                  k.id)
            << k.name;
    EXPECT_EQ(tpl.value(QStringLiteral("select ID from IDGenerater where TableName = 'TollParkingTime'")).toInt(),
              c.tollParkingTimes);
    EXPECT_EQ(tpl.count(QStringLiteral("TollParkingTime")), c.tollParkingTimes);
    // The sum covers the counters not named above. With 13 toll parking times it is 4 + 1 + 1 + 13
    // + 1 + 3 = 23, with 12 it is 22, so any other counter that starts above zero makes it too
    // large.
    EXPECT_EQ(tpl.value(QStringLiteral("select sum(ID) from IDGenerater")).toInt(),
              4 + 1 + 1 + c.tollParkingTimes + 1 + 3);

    // One row each of the network's own settings.
    const char* single[] = {"Net",       "Configuration",         "NetDisplayConfig",
                            "LayerInfo", "SimulateConfiguration", "VehicleTraceOption"};
    for (const char* t : single)
        EXPECT_EQ(tpl.count(QString::fromLatin1(t)), 1) << t;
    EXPECT_EQ(tpl.value(QStringLiteral("select name from Net where NetId = 0")).toString(), QStringLiteral("Net001"));
    EXPECT_EQ(tpl.value(QStringLiteral("select sourceType from Net")).toString(), QStringLiteral("KOVARI"));
    EXPECT_EQ(tpl.value(QStringLiteral("select otherAttrsJson from Net")).toByteArray(), QByteArray("{}"));
    EXPECT_EQ(tpl.value(QStringLiteral("select sceneWidth from Configuration")).toDouble(), 100000.0);
    // In SQL, || joins text and is not a logical "or". The flags are stored as the letters T and
    // F, so two set flags read "TT".
    EXPECT_EQ(tpl.value(QStringLiteral("select showGrid || showBackgroundMap from Configuration")).toString(),
              QStringLiteral("TT"));
    // The three numbers are joined into one text to check them in one query. SQLite would write a
    // real number as -19.0, so the expected text also requires whole numbers.
    EXPECT_EQ(
        tpl.value(QStringLiteral("select centerx || ',' || centery || ',' || scale from NetDisplayConfig")).toString(),
        QStringLiteral("-19,-14,1"));
    // The conditions on visible and locked are part of the query: a layer with another state gives
    // no row, and the name then reads as empty.
    EXPECT_EQ(
        tpl.value(QStringLiteral("select name from LayerInfo where id = 1 and visible = 1 and locked = 0")).toString(),
        QStringLiteral("基础1"));
    // Comparing the whole list also proves that there is exactly one row. A null in any of the
    // four columns would make the joined value null and so fail the match.
    EXPECT_EQ(tpl.column(QStringLiteral("select simuTimeInterval || recordTrace || acceMultiples || simuAccuracy "
                                        "from SimulateConfiguration")),
              QStringList{QStringLiteral("3600F120")});

    // Dictionary rows.
    EXPECT_EQ(tpl.count(QStringLiteral("LinkType")), 10);
    EXPECT_EQ(tpl.value(QStringLiteral("select typeName from LinkType where linkTypeID = 1")).toString(),
              QString::fromUtf8(c.linkType1));
    EXPECT_EQ(tpl.value(QStringLiteral("select typeName from LinkType where linkTypeID = 4")).toString(),
              QString::fromUtf8(c.linkType4));
    EXPECT_EQ(tpl.value(QStringLiteral("select trafficCapacity from LinkType where linkTypeID = 4")).toInt(), 2200);
    // Link type 6 has no desired speed at all, which is not the same as a speed of 0.
    EXPECT_TRUE(tpl.value(QStringLiteral("select desiredSpeed from LinkType where linkTypeID = 6")).isNull());
    EXPECT_EQ(tpl.count(QStringLiteral("VehicleType")), 13);
    EXPECT_EQ(tpl.value(QStringLiteral("select vehicleTypeName from VehicleType where vehicleTypeCode = 1")).toString(),
              QString::fromUtf8(c.vehicleType1));
    EXPECT_EQ(
        tpl.value(QStringLiteral("select vehicleTypeName from VehicleType where vehicleTypeCode = 13")).toString(),
        QString::fromUtf8(c.vehicleType13));
    EXPECT_DOUBLE_EQ(tpl.value(QStringLiteral("select Length from VehicleType where vehicleTypeCode = 13")).toDouble(),
                     c.vehicleType13Length);
    // Name and default flag are read as one text, for example "defaultF" for the English
    // templates.
    EXPECT_EQ(tpl.value(QStringLiteral("select name || IsDefault from VehicleConstitutent where vehicleConsCode = 1"))
                  .toString(),
              QString::fromUtf8(c.composition) + QStringLiteral("F"));
    // Code and share are joined as "code:share"; the two shares, 90 and 10, add up to 100. The
    // sort order makes the list comparable.
    EXPECT_EQ(tpl.column(QStringLiteral("select vehicleTypeCode || ':' || proportion from VehicleConsDetail "
                                        "order by vehicleTypeCode")),
              (QStringList{QStringLiteral("1:90"), QStringLiteral("2:10")}));
    EXPECT_EQ(tpl.count(QStringLiteral("DriveFollowedModelParam")), 2);
    EXPECT_EQ(tpl.count(QStringLiteral("ChangeLaneModelParam")), 3);
    EXPECT_DOUBLE_EQ(tpl.value(QStringLiteral("select CC6 from DriveFollowedModelParamWiedemann99")).toDouble(), 11.44);
    EXPECT_DOUBLE_EQ(tpl.value(QStringLiteral("select BMINadd from DriveFollowedModelParamWiedemann74")).toDouble(),
                     -20.0);

    // Pedestrian rows, the composition detail decoded as the pedestrian layer reads it.
    EXPECT_EQ(tpl.count(QStringLiteral("PedestrianType")), 4);
    EXPECT_EQ(tpl.value(QStringLiteral("select pedestrianTypeName from PedestrianType where pedestrianTypeCode = 1"))
                  .toString(),
              QString::fromUtf8(c.pedestrianType1));
    const QByteArray detail =
        tpl.value(QStringLiteral("select compositionDetail from PedestrianComposition where compositionCode = 1"))
            .toByteArray();
    // The blob is a QDataStream record: a 32-bit count, then for each entry a 32-bit type code and
    // a 64-bit double. Four entries take 4 + 4 * 12 = 52 bytes, two take 28.
    QDataStream in(detail);
    qint32 entries = -1;
    in >> entries;
    // This must stop the test on a mismatch, because the count read from the blob is the limit of
    // the loop below.
    ASSERT_EQ(entries, c.compositionEntries);
    for (qint32 i = 0; i < entries; ++i) {
        qint32 type = 0;
        double share = 0;
        in >> type >> share;
        // The entries name the pedestrian types in order from 1, without gaps.
        EXPECT_EQ(type, i + 1);
        EXPECT_DOUBLE_EQ(share, c.compositionShare);
    }
    // Bytes left over here would mean that the stored layout has more fields than the loop reads.
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(tpl.count(QStringLiteral("PedestrianModelParam")), c.pedestrianModelRows);

    // Model seed rows.
    EXPECT_EQ(tpl.count(QStringLiteral("EmissionVehicle")), 13);
    EXPECT_EQ(tpl.count(QStringLiteral("OpenGlLink")), 10);
    EXPECT_EQ(tpl.count(QStringLiteral("OpenGlConnector")), 10);
    EXPECT_EQ(tpl.count(QStringLiteral("OpenGlOther")), 1);
    EXPECT_EQ(tpl.count(QStringLiteral("Ped3DTexture")), 1);
    EXPECT_EQ(tpl.count(QStringLiteral("ParkingGarageParkTime")), 3);

    // The road network and everything attached to it start empty.
    const char* empty[] = {
        "Vertex",       "Node",       "Link",          "Lane",    "Connector",    "LaneConnector",      "Logger",
        "TrafficLight", "SignalLamp", "DecisionPoint", "BusLine", "RoadWorkZone", "PedestrianRectArea", "RoadType"};
    for (const char* t : empty)
        EXPECT_EQ(tpl.count(QString::fromLatin1(t)), 0) << t;
}

INSTANTIATE_TEST_SUITE_P(
    Templates, SchemaTemplateSingle, ::testing::ValuesIn(kSingleNetworkCases),
    [](const ::testing::TestParamInfo<TemplateCase>& info) {
        // GoogleTest allows only letters, digits and underscores in a parameter name, and names
        // must be unique within the suite. "EmptyNet_V4_V2.1.1" becomes "EmptyNet_V4_V2_1_1".
        return QString::fromLatin1(info.param.name).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
    });

// The probes of the in-place upgrade must find a current template complete: the stored CREATE
// texts hold the probed words (the probe is a LIKE on sqlite_master.sql), so opening a new file
// adds nothing but what the format leaves to the first open (AccidentZone.controlLength and
// the AccidentZoneInterval table).
TEST(SchemaTemplate, CurrentTemplatePassesTheUpgradeProbes)
{
    TemplateFile tpl(DbSchema::templateName(DbSchema::Current));
    ASSERT_TRUE(tpl.isOpen());
    // The text is searched for anywhere in the stored CREATE statement, so it can be a column
    // name, a column with its type, or the name of a constraint.
    struct Probe
    {
        const char* table;
        const char* text;
        bool present;
    };
    // LIKE ignores the case of ASCII letters, so "TrafficLightId" also matches a column spelled
    // trafficLightId. "trafficLightId INT" includes the start of the type and fails for a column
    // declared as text.
    const Probe probes[] = {
        {"Link", "centerLinePointsJson", true},
        {"Link", "autoZ", true},
        {"SignalLamp", "TrafficLightId", true},
        {"SignalLamp", "signalPhaseIDs", true},
        {"Connector", "extSize", true},
        {"Connector", "connAreaId", true},
        {"VehicleType", "maxPassengerCapacity", true},
        {"CrossWalkTrafficLight", "trafficLightId INT", true},
        {"PedestrianRectArea", "isAlightingArea", true},
        {"PedestrianCrossWalk", "redLightSpeedFactor", true},
        {"PedestrianPathStartPoint", "name", true},
        {"PedestrianPath", "FK_PDPATH_START", false},
        {"Lane", "emergencyLane", true},
        {"SimulateConfiguration", "recordPedestrianTrace", true},
        {"ReduceSpeedVehiType", "reduceSpeedIntervalId", true},
        {"AccidentZone", "controlLength", false},
        {"Configuration", "scaleFactor", true},
        {"RoadWorkZone", "createCPUTime", true},
        {"Logger", "pluginFileName", true},
    };
    for (const Probe& p : probes) {
        // In '%%2%' only %2 is a placeholder; the outer percent signs stay as LIKE wildcards,
        // giving for example '%autoZ%'. A table has one row in sqlite_master, so the count is 1 or
        // 0.
        const int rows = tpl.value(QStringLiteral("select count(*) from sqlite_master where type = 'table' and "
                                                  "name = '%1' and sql like('%%2%')")
                                       .arg(QString::fromLatin1(p.table), QString::fromLatin1(p.text)))
                             .toInt();
        EXPECT_EQ(rows, p.present ? 1 : 0) << p.table << " / " << p.text;
    }
    // The signal-plan probe compares the column name exactly.
    EXPECT_TRUE(tpl.column(QStringLiteral("select name from pragma_table_info('SignalPlan')"))
                    .contains(QStringLiteral("phasedifference")));
    // The four autoincrement keys of the signal tables keep their counters in sqlite_sequence.
    for (const char* t : {"TrafficLight", "SignalPlan", "NweSignalPhase", "SignalMainLine"})
        EXPECT_EQ(tpl.value(QStringLiteral("select count(*) from sqlite_master where name = '%1' and sql like "
                                           "'%AUTOINCREMENT%'")
                                .arg(QString::fromLatin1(t)))
                      .toInt(),
                  1)
            << t;
}

TEST(SchemaTemplate, MultiNetworkTemplateKeysEveryTableByNetwork)
{
    // The list read from this file drives the checks below, so a table added to the template is
    // covered without a change here.
    TemplateFile tpl(DbSchema::templateName(DbSchema::MultiNetwork));
    ASSERT_TRUE(tpl.isOpen());
    const QStringList tables = tpl.tables();
    // The 62 tables that DbSchema defines for this generation, plus sqlite_sequence.
    EXPECT_EQ(tables.size(), 63);
    EXPECT_TRUE(tables.contains(QStringLiteral("sqlite_sequence")));
    EXPECT_TRUE(tables.contains(QStringLiteral("V2xConfig")));
    EXPECT_TRUE(tables.contains(QStringLiteral("Passenger")));
    for (const char* absent :
         {"TrafficLight", "LayerInfo", "NetDisplayConfig", "PedestrianType", "ConnectorArea", "Rsu"})
        EXPECT_FALSE(tables.contains(QString::fromLatin1(absent))) << absent;

    // Its only row is the version row.
    QSqlQuery v(tpl.db());
    ASSERT_TRUE(
        v.exec(QStringLiteral("select versionId, appVersion, updateContent, updateSql, updateDate from DbVersion")));
    ASSERT_TRUE(v.next());
    EXPECT_EQ(v.value(0).toInt(), 6);
    EXPECT_EQ(v.value(1).toString(), QStringLiteral("6"));
    EXPECT_EQ(v.value(2).toString(), QStringLiteral("同一路网文件或数据库可以保存多个路网"));
    EXPECT_TRUE(v.value(3).toString().isEmpty());
    EXPECT_EQ(v.value(4).toString(), QStringLiteral("20230202"));
    // Proves that there is a single version row, as no separate count is made here.
    EXPECT_FALSE(v.next());
    for (const QString& t : tables)
        if (t != QLatin1String("DbVersion") && t != QLatin1String("sqlite_sequence"))
            EXPECT_EQ(tpl.count(t), 0) << qPrintable(t);

    // Network id: first column of every table but the three without it, and first part of each key.
    for (const QString& t : tables) {
        if (t == QLatin1String("DbVersion") || t == QLatin1String("sqlite_sequence") || t == QLatin1String("Vehicle") ||
            t == QLatin1String("VehicleDriving"))
            continue;
        QSqlQuery info(tpl.db());
        ASSERT_TRUE(info.exec(QStringLiteral("select name, pk from pragma_table_info('%1') order by cid").arg(t)));
        ASSERT_TRUE(info.next());
        // Any capitalisation of the network id's name is accepted, as SQLite itself ignores case
        // in column names.
        EXPECT_EQ(info.value(0).toString().compare(QLatin1String("netid"), Qt::CaseInsensitive), 0) << qPrintable(t);
        const int pk = info.value(1).toInt();
        // 1 means that the network id leads the key; 0 means that it is not part of a key.
        if (t != QLatin1String("RoutingLink")) // its declared key starts with the routing id
            EXPECT_TRUE(pk == 1 || pk == 0) << qPrintable(t);
    }
    // Sorting by pk gives the key columns in key order, so this fixes the sequence, network first,
    // as well as the columns.
    EXPECT_EQ(tpl.column(QStringLiteral("select name from pragma_table_info('IDGenerater') where pk > 0 order by pk")),
              (QStringList{QStringLiteral("NetId"), QStringLiteral("TableName")}));

    // Two networks may use the same link id; one network may not use it twice.
    QSqlQuery q(tpl.db());
    // Only the network id varies; the link id is 7 each time. The first two inserts make the keys
    // (1, 7) and (2, 7), and the third repeats (1, 7) and must be refused. The rows go into the
    // temporary copy, not into the embedded template.
    const QString insertLink = QStringLiteral(
        "insert into Link (NetId, linkID, StartNodeID, EndNodeID, roadId, laneNumber, laneWidth, laneColor, linkType, "
        "length, desiredSpeed, minSpeed) values (%1, 7, 1, 2, 7, 1, 3.5, '#fff', 'Ramp', 10, 10, 0)");
    EXPECT_TRUE(q.exec(insertLink.arg(1))) << qPrintable(q.lastError().text());
    EXPECT_TRUE(q.exec(insertLink.arg(2))) << qPrintable(q.lastError().text());
    EXPECT_FALSE(q.exec(insertLink.arg(1)));
}

TEST(SchemaTemplate, AliasesCarryTheSameBytesAndTheOldLineIsNotEmbedded)
{
    const QByteArray v3 = resourceBytes(DbSchema::templatePath(DbSchema::International));
    const QByteArray v6 = resourceBytes(DbSchema::templatePath(DbSchema::MultiNetwork));
    const QByteArray v5 = resourceBytes(DbSchema::templatePath(DbSchema::Current));
    ASSERT_FALSE(v3.isEmpty());
    ASSERT_FALSE(v5.isEmpty());
    ASSERT_FALSE(v6.isEmpty());
    // The false argument asks for the names without the "V4_" part. For these two generations such
    // a name leads to the same contents.
    EXPECT_EQ(resourceBytes(DbSchema::templatePath(DbSchema::International, false)), v3);
    EXPECT_EQ(resourceBytes(DbSchema::templatePath(DbSchema::MultiNetwork, false)), v6);
    // These words open the header of each SQLite 3 database file, so the resource holds a database
    // and not, say, an SQL script.
    EXPECT_TRUE(v5.startsWith("SQLite format 3"));
    // Guards against both generations being mapped to one file, which the alias checks above would
    // not notice.
    EXPECT_NE(v5, v3);
    for (const QString& name : DbSchema::embeddedTemplateNames())
        EXPECT_TRUE(QFile::exists(DbSchema::templateFolder() + name)) << qPrintable(name);
    // No table definitions exist for the template of the release line before 4.
    EXPECT_FALSE(QFile::exists(DbSchema::templatePath(DbSchema::Current, false)));
    EXPECT_EQ(DbSchema::templateName(DbSchema::Current), QStringLiteral("EmptyNet_V4_V2.1.1"));
    EXPECT_EQ(DbSchema::templateName(DbSchema::International), QStringLiteral("EmptyNet_V4_V3.0.0"));
    EXPECT_EQ(DbSchema::templateName(DbSchema::MultiNetwork), QStringLiteral("EmptyNet_V4_V6.0.0"));
    EXPECT_EQ(DbSchema::templateName(DbSchema::Current, false), QStringLiteral("EmptyNet_V2.1.1"));
}

TEST(SchemaSql, SplitterKeepsQuotedSemicolonsAndDropsComments)
{
    struct Case
    {
        const char* script;
        QStringList statements;
    };
    // The rows fix these rules: blank statements vanish, surrounding white space is trimmed, and a
    // semicolon splits only outside quotes, brackets and comments. In 'it''s; fine' the doubled
    // quote does not end the text, so the semicolon after it still belongs to the literal. A "--"
    // inside quotes is kept as text.
    const Case cases[] = {
        {"", {}},
        {" ; ;\n", {}},
        {"select 1; select 2", {"select 1", "select 2"}},
        {"insert into t values ('a;b'); select 3;", {"insert into t values ('a;b')", "select 3"}},
        {"insert into t values ('it''s; fine');", {"insert into t values ('it''s; fine')"}},
        {"-- a comment; with a semicolon\nselect 4; -- trailing\n", {"select 4"}},
        {"create table [a;b] (\"c;d\" int);", {"create table [a;b] (\"c;d\" int)"}},
        {"select '--not a comment';", {"select '--not a comment'"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DbSchema::splitStatements(QString::fromUtf8(c.script)), c.statements) << c.script;
}

TEST(SchemaSql, TableSetsAndLookups)
{
    EXPECT_EQ(DbSchema::tableNames(DbSchema::Current, DbSchema::Sqlite).size(), 139);
    // The two single-network generations share one table set, in the same order, since lists and
    // not sets are compared.
    EXPECT_EQ(DbSchema::tableNames(DbSchema::International, DbSchema::Sqlite),
              DbSchema::tableNames(DbSchema::Current, DbSchema::Sqlite));
    EXPECT_EQ(DbSchema::tableNames(DbSchema::MultiNetwork, DbSchema::Sqlite).size(), 62);
    // Definitions for the server exist only for the multi-network generation. Another combination
    // gives an empty list and does not fall back to the SQLite one.
    EXPECT_TRUE(DbSchema::tableNames(DbSchema::Current, DbSchema::Postgres).isEmpty());
    EXPECT_TRUE(DbSchema::seedStatements(DbSchema::Current, DbSchema::Postgres).isEmpty());

    // The look-up ignores case: "link" finds the table, and the returned text keeps the declared
    // spelling, Link.
    const QString link = DbSchema::createStatement(DbSchema::MultiNetwork, DbSchema::Sqlite, QStringLiteral("link"));
    EXPECT_TRUE(link.startsWith(QStringLiteral("CREATE TABLE Link (")));
    EXPECT_TRUE(
        DbSchema::createStatement(DbSchema::Current, DbSchema::Sqlite, QStringLiteral("NoSuchTable")).isEmpty());
    EXPECT_TRUE(DbSchema::createStatement(DbSchema::MultiNetwork, DbSchema::Sqlite, QStringLiteral("Linktype"))
                    .contains(QStringLiteral("NetId")));

    // The server schema holds every table of the version-6 file after its upgrade, except the two
    // vehicle tables nothing writes.
    const QStringList server = DbSchema::tableNames(DbSchema::MultiNetwork, DbSchema::Postgres);
    // Names are compared in lower case because PostgreSQL folds unquoted identifiers to lower
    // case, so spelling does not tell two tables apart there.
    QSet<QString> serverLower;
    for (const QString& t : server)
        serverLower.insert(t.toLower());
    for (const QString& t : DbSchema::tableNames(DbSchema::MultiNetwork, DbSchema::Sqlite)) {
        if (t == QLatin1String("Vehicle") || t == QLatin1String("VehicleDriving"))
            EXPECT_FALSE(serverLower.contains(t.toLower())) << qPrintable(t);
        else
            EXPECT_TRUE(serverLower.contains(t.toLower())) << qPrintable(t);
    }
    // These must be on the server as well. Several of them, such as TrafficLight, LayerInfo and
    // Rsu, are absent from the version-6 template itself.
    for (const char* added :
         {"TrafficLight", "SignalPlan", "NweSignalPhase", "SignalMainLine", "CrossWalkTrafficLight", "ConnectorArea",
          "LayerInfo", "NetDisplayConfig", "AccidentZoneInterval", "PedestrianPath", "PedestrianModelParam",
          "DriveFollowedModelParamWiedemann99", "LaneLimitChange", "Rsu"})
        EXPECT_TRUE(serverLower.contains(QString::fromLatin1(added).toLower())) << added;
    EXPECT_EQ(DbSchema::postgresSequenceNames().size(), 6);
}

TEST(SchemaTemplate, SelectionFollowsLanguageVersionAndReleaseLine)
{
    struct Case
    {
        // A QVariant, because a missing language and an empty one lead to different templates.
        QVariant language;
        int version;
        int major;
        const char* expected;
    };
    // Version 6 or higher selects the multi-network template whatever the language is. Below that,
    // a null language or zh_CN selects the Chinese template, while en_US or an empty but non-null
    // text selects the English one. The major version then decides only between the names with and
    // without "V4_": null, 5, 3 gives EmptyNet_V2.1.1.
    const Case cases[] = {
        {QVariant(), 5, 4, "EmptyNet_V4_V2.1.1"},
        {QVariant(QVariant::String), 5, 4, "EmptyNet_V4_V2.1.1"}, // null text
        {QStringLiteral("zh_CN"), 5, 4, "EmptyNet_V4_V2.1.1"},
        {QStringLiteral("en_US"), 5, 4, "EmptyNet_V4_V3.0.0"},
        {QStringLiteral(""), 5, 4, "EmptyNet_V4_V3.0.0"},
        {QStringLiteral("en_US"), 6, 4, "EmptyNet_V4_V6.0.0"},
        {QStringLiteral("zh_CN"), 6, 4, "EmptyNet_V4_V6.0.0"},
        {QVariant(), 5, 3, "EmptyNet_V2.1.1"},
        {QStringLiteral("en_US"), 5, 3, "EmptyNet_V3.0.0"},
        {QVariant(), 7, 3, "EmptyNet_V6.0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DbSchema::selectTemplate(c.language, c.version, c.major),
                  DbSchema::templateFolder() + QString::fromLatin1(c.expected))
            << c.expected << " " << c.version << " " << c.major;
}

TEST(SchemaTemplate, CopyReplacesAnExistingFileAndKeepsItOnFailure)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/copied.kova");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older network file");
    }
    QString error;
    // A missing resource (the old release line's template is not embedded): the file stays.
    EXPECT_FALSE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current, false), path, &error));
    // The message must be filled here, as the later check for an empty one relies on a text that
    // success has to clear.
    EXPECT_FALSE(error.isEmpty());
    {
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("an older network file"));
    }
    // A real template replaces it entirely, byte for byte, as a writable file.
    const QString resource = DbSchema::templatePath(DbSchema::MultiNetwork);
    ASSERT_TRUE(DbSchema::copyTemplate(resource, path, &error)) << qPrintable(error);
    // The string still held the message of the failed call, so this shows that a successful copy
    // resets it.
    EXPECT_TRUE(error.isEmpty());
    QFile copied(path);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), resourceBytes(resource));
    // Embedded resources are read-only, and a plain QFile::copy() hands that state on to the new
    // file. Without owner write permission the new network could not be saved.
    EXPECT_TRUE(copied.permissions() & QFileDevice::WriteOwner);
    EXPECT_FALSE(copied.permissions() & QFileDevice::WriteOther);
    // A folder that does not exist.
    EXPECT_FALSE(
        DbSchema::copyTemplate(resource, kovatest::tempRoot() + QStringLiteral("/no/such/dir/x.kova"), &error));
    // The success before this left the string empty, so the message can only come from this last
    // call.
    EXPECT_FALSE(error.isEmpty());
}

TEST(SchemaTemplate, CopyOntoAFullDiskNamesTheCauseAndKeepsTheOlderFile)
{
    kovatest::FullFolder full;
    // Where no such folder can be set up, the test is skipped with the reason and does not count
    // as failed.
    if (!full.ok())
        GTEST_SKIP() << full.reason().toStdString();
    const QString path = full.path() + QStringLiteral("/net.kova");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The older file has to be written and closed before fill(), because afterwards there is
        // no room for it.
        old.write("an older network file");
    }
    ASSERT_TRUE(full.fill());
    QString error;
    EXPECT_FALSE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error));
    // The expected words come from strerror() and not from a literal, since the system's text for
    // ENOSPC differs between platforms and locales.
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << qPrintable(error);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("an older network file"));
    // Nothing of the failed copy is left beside it.
    EXPECT_EQ(QDir(full.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("filler"), QStringLiteral("net.kova")}));
}
