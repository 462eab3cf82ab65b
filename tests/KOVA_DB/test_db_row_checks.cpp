// The checked reading of a network's rows through the layer: a small road network in the
// column layout of the files, each case damaging one value; the checks name the row (table, key,
// column, value) as a failure for a value of the wrong kind or out of bounds and as a refusal for
// a reference to no row; a sound network gives nothing. On a server the same checks run inside a
// read without aborting it. Ids drawn during a read are counted in memory: nothing is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

#include "DBTools.h"
#include "DbFailureList.h"
#include "DbIdTables.h"
#include "DbOpenRefusal.h"
#include "DbReadSnapshot.h"
#include "DbRowChecks.h"
#include "DbSchemaProbe.h"
#include "DbSharedRead.h"
#include "KovaTestSupport.h"
#include "NetworkRead.h"
#include "NetworkStores.h"
#include "RoadReaderThread.h"
#include "RoadStore.h"
#include "SchemaUpgrade.h"
#include "test_db_v6_support.h"

namespace {

struct Recorded
{
    QList<CallDbResult> failures;
    CallDbResult::Sink sink()
    {
        return [this](const CallDbResult& failure) { failures.append(failure); };
    }
    QString texts() const
    {
        QStringList out;
        for (const CallDbResult& r : failures)
            out << (r.refusedRecord ? QStringLiteral("refusal: ") : QStringLiteral("failure: ")) + r.errorText;
        return out.join(QStringLiteral(" | "));
    }
};

// Two links of two vertices each, a lane each, one connector with one lane connector.
QStringList roadNetworkStatements(bool server)
{
    const QString number = server ? QStringLiteral("numeric") : QStringLiteral("Numeric(10,2)");
    const QString id = QStringLiteral("bigint");
    return {
        QStringLiteral("create table Link (LinkID %1, laneNumber %3, LaneWidth %2, LimitSpeed %2)")
            .arg(id, number, server ? QStringLiteral("numeric") : QStringLiteral("Numeric(3)")),
        QStringLiteral("create table Vertex (VertexID %1, X %2, Y %2, Z %2)").arg(id, number),
        QStringLiteral("create table LinkVertex (LinkID %1, VertexID %1, Num Numeric(6))").arg(id),
        QStringLiteral("create table Lane (LaneID %1, LinkID %1, SerialNumber Numeric(3), Width %2)").arg(id, number),
        QStringLiteral("create table Connector (ConnID %1, StartLinkID %1, EndLinkID %1, ext1 %2, ext2 %2)")
            .arg(id, number),
        QStringLiteral("create table LaneConnector (StartLaneID %1, EndLaneID %1, connID %1)").arg(id),
        QStringLiteral("create table Configuration (scale %1, scaleFactor %1)").arg(number),
        QStringLiteral("create table IDGenerater (TableName varchar(32), ID bigint)"),
        QStringLiteral("insert into Link values (1, 1, 3.5, 60), (2, 1, 3.5, 60)"),
        QStringLiteral("insert into Vertex values (1, 0, 0, 0), (2, 100, 0, 0), (3, 120, 0, 0), (4, 220, 0, 0)"),
        QStringLiteral("insert into LinkVertex values (1, 1, 0), (1, 2, 1), (2, 3, 0), (2, 4, 1)"),
        QStringLiteral("insert into Lane values (11, 1, 0, 3.5), (21, 2, 0, 3.5)"),
        QStringLiteral("insert into Connector values (5, 1, 2, 0.3, 0.3)"),
        QStringLiteral("insert into LaneConnector values (11, 21, 5)"),
        QStringLiteral("insert into Configuration values (1, 1)"),
        QStringLiteral("insert into IDGenerater values ('Lane', 16)"),
    };
}

// The tables the readers select from beside the rule tables (the version, the node names, the
// vehicle types and those a lane or connector is closed to), empty.
QStringList readerTableStatements()
{
    return {
        QStringLiteral("create table DbVersion (versionId bigint)"),
        QStringLiteral("create table Node (nodeID bigint)"),
        QStringLiteral("create table VehicleType (vehicleTypeCode bigint, vehicleTypeName varchar(50))"),
        QStringLiteral("create table LaneLimitVehicle (LaneID bigint, VehicleTypeCode bigint)"),
        QStringLiteral("create table ConnectorLimitVehicle (ConnID bigint, VehicleTypeCode bigint)"),
    };
}

bool runAll(QSqlDatabase& db, const QStringList& statements)
{
    QSqlQuery query(db);
    for (const QString& statement : statements) {
        if (!query.exec(statement)) {
            ADD_FAILURE() << statement.toStdString() << ": " << query.lastError().text().toStdString();
            return false;
        }
    }
    return true;
}

struct RowCase
{
    const char* name;
    const char* damage;
    bool refusal;
    // Each must appear in the one text recorded.
    QStringList named;
    bool onServer; // the damage can be stored on a server too (typed columns there)
};

std::ostream& operator<<(std::ostream& os, const RowCase& c)
{
    return os << c.name;
}

const QList<RowCase>& rowCases()
{
    static const QList<RowCase> cases = {
        {"LinkVertexNamesNoLink",
         "update LinkVertex set LinkID = -1 where VertexID = 2",
         true,
         {QStringLiteral("LinkVertex"), QStringLiteral("LinkID"), QStringLiteral("-1")},
         true},
        {"VertexKeyMoved",
         "update Vertex set VertexID = 1000000000 where VertexID = 1",
         true,
         {QStringLiteral("LinkVertex"), QStringLiteral("VertexID"), QStringLiteral("1")},
         true},
        {"ConnectorNamesNoLink",
         "update Connector set StartLinkID = 100000",
         true,
         {QStringLiteral("Connector"), QStringLiteral("StartLinkID"), QStringLiteral("100000")},
         true},
        {"LaneNamesNoLink",
         "update Lane set LinkID = 7 where LaneID = 21",
         true,
         {QStringLiteral("Lane"), QStringLiteral("21"), QStringLiteral("LinkID")},
         true},
        {"LaneConnectorLaneBeyondTheRange",
         "update LaneConnector set EndLaneID = 9223372036854775807",
         false,
         {QStringLiteral("LaneConnector"), QStringLiteral("EndLaneID"), QStringLiteral("9223372036854775807")},
         true},
        {"LaneLinkIsText",
         "update Lane set LinkID = 'x' where LaneID = 21",
         false,
         {QStringLiteral("Lane"), QStringLiteral("LinkID"), QStringLiteral("'x'")},
         false},
        {"VertexXIsText",
         "update Vertex set X = 'x' where VertexID = 2",
         false,
         {QStringLiteral("Vertex"), QStringLiteral("2"), QStringLiteral("X")},
         false},
        {"VertexXIsABlob",
         "update Vertex set X = x'00ff' where VertexID = 2",
         false,
         {QStringLiteral("X'00FF'")},
         false},
        {"VertexXIsNull", "update Vertex set X = null where VertexID = 2", false, {QStringLiteral("NULL")}, true},
        {"LaneWidthIsEmpty",
         "update Lane set Width = '' where LaneID = 11",
         false,
         {QStringLiteral("Lane"), QStringLiteral("Width")},
         false},
        {"LaneWidthIsInfinite",
         "update Lane set Width = 9e999 where LaneID = 11",
         false,
         {QStringLiteral("Width")},
         false},
        {"LaneWidthIsNaN", "update Lane set Width = 'NaN' where LaneID = 11", false, {QStringLiteral("Width")}, true},
        {"LimitSpeedIsText",
         "update Link set LimitSpeed = 'x' where LinkID = 2",
         false,
         {QStringLiteral("Link"), QStringLiteral("LimitSpeed")},
         false},
        {"LaneCountZero",
         "update Link set laneNumber = 0 where LinkID = 2",
         false,
         {QStringLiteral("laneNumber")},
         true},
        {"LaneCountText",
         "update Link set laneNumber = 'abc' where LinkID = 2",
         false,
         {QStringLiteral("laneNumber"), QStringLiteral("'abc'")},
         false},
        {"LaneCountNotWhole",
         "update Link set laneNumber = 2.5 where LinkID = 2",
         false,
         {QStringLiteral("laneNumber"), QStringLiteral("2.5")},
         true},
        {"LaneCountPast16Bits",
         "update Link set laneNumber = 2147483648 where LinkID = 2",
         false,
         {QStringLiteral("laneNumber")},
         true},
        {"ConnectorExtensionHuge",
         "update Connector set ext1 = 1e308",
         false,
         {QStringLiteral("Connector"), QStringLiteral("5"), QStringLiteral("ext1")},
         true},
        {"ConnectorExtensionNegative", "update Connector set ext2 = -1e9", false, {QStringLiteral("ext2")}, true},
        {"ScaleHuge",
         "update Configuration set scale = 1e9",
         false,
         {QStringLiteral("Configuration"), QStringLiteral("scale")},
         true},
        {"ScaleTiny", "update Configuration set scale = 1e-9", false, {QStringLiteral("scale")}, true},
    };
    return cases;
}

class RowChecksTest : public kovatest::Test, public testing::WithParamInterface<RowCase>
{
protected:
    void SetUp() override
    {
        mDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("row_checks"));
        mDb.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(mDb.open());
        ASSERT_TRUE(runAll(mDb, roadNetworkStatements(false)));
    }
    void TearDown() override
    {
        mDb.close();
        mDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("row_checks"));
    }
    QSqlDatabase mDb;
};

TEST_F(RowChecksTest, SoundNetworkGivesNothingAndSoDoOldDefaults)
{
    Recorded recorded;
    EXPECT_TRUE(DbRowChecks::checkRules(mDb, -1, DbRowChecks::networkRules(), recorded.sink()));
    // A scale of 0 or NULL and missing optional values are what older files hold.
    ASSERT_TRUE(runAll(mDb, {QStringLiteral("update Configuration set scale = 0, scaleFactor = null"),
                             QStringLiteral("update Link set LimitSpeed = null")}));
    EXPECT_TRUE(DbRowChecks::checkRules(mDb, -1, DbRowChecks::networkRules(), recorded.sink()));
    EXPECT_TRUE(recorded.failures.isEmpty()) << recorded.texts().toStdString();
}

TEST_P(RowChecksTest, DamagedValueIsNamedOnceWithItsRow)
{
    const RowCase& c = GetParam();
    ASSERT_TRUE(runAll(mDb, {QString::fromLatin1(c.damage)}));
    Recorded recorded;
    EXPECT_FALSE(DbRowChecks::checkRules(mDb, -1, DbRowChecks::networkRules(), recorded.sink()));
    ASSERT_EQ(recorded.failures.size(), 1) << recorded.texts().toStdString();
    EXPECT_EQ(recorded.failures.first().refusedRecord, c.refusal) << recorded.texts().toStdString();
    for (const QString& name : c.named)
        EXPECT_TRUE(recorded.failures.first().errorText.contains(name))
            << name.toStdString() << " in " << recorded.texts().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Values, RowChecksTest, testing::ValuesIn(rowCases()),
                         [](const testing::TestParamInfo<RowCase>& info) { return info.param.name; });

// What the whole read's checks name, in their order, against the rules run one by one: a table
// none of whose rules finds a row is answered by one statement, and must hide nothing.
struct WholeReadFindings
{
    Recorded whole;       // checkNetwork
    Recorded oneByOne;    // checkRules over networkRules
    QStringList probed;   // networkFailures
    QStringList failures; // the failures (not the refusals) of oneByOne
    Recorded references;  // checkReferences
};

WholeReadFindings findingsOf(QSqlDatabase& db)
{
    WholeReadFindings found;
    DbRowChecks::checkNetwork(db, -1, found.whole.sink());
    DbRowChecks::checkRules(db, -1, DbRowChecks::networkRules(), found.oneByOne.sink());
    for (const CallDbResult& r : qAsConst(found.oneByOne.failures))
        if (!r.refusedRecord)
            found.failures << r.errorText;
    found.probed = DbRowChecks::networkFailures(db, -1);
    const int before = DbFailureList::snapshot().size();
    DbRowChecks::checkReferences(db, -1);
    found.references.failures = DbFailureList::snapshot().mid(before);
    return found;
}

// Damages stored together, in tables of their own or in one table: each named once, in the
// order of the rules.
const QList<QPair<const char*, QStringList>>& damageSets()
{
    static const QList<QPair<const char*, QStringList>> sets = {
        {"Sound", {}},
        {"ValueAndReferenceInTwoTables",
         {QStringLiteral("update Vertex set X = 'x' where VertexID = 2"),
          QStringLiteral("update Lane set LinkID = 7 where LaneID = 21")}},
        {"TwoReferencesInTwoTables",
         {QStringLiteral("update LinkVertex set LinkID = -1 where VertexID = 2"),
          QStringLiteral("update Connector set StartLinkID = 100000")}},
        {"TwoValuesInOneTable",
         {QStringLiteral("update Link set laneNumber = 0 where LinkID = 2"),
          QStringLiteral("update Link set LimitSpeed = 'x' where LinkID = 1")}},
        {"ValueOfTheLastTableAndReferenceOfTheFirst",
         {QStringLiteral("update Configuration set scale = 1e9"),
          QStringLiteral("update LinkVertex set VertexID = 99 where VertexID = 4")}},
        {"AReferenceBadAsAValueToo",
         {QStringLiteral("update LaneConnector set EndLaneID = 9223372036854775807"),
          QStringLiteral("update LaneConnector set connID = 77")}},
    };
    return sets;
}

void expectWholeReadAsOneByOne(QSqlDatabase& db, const std::string& name, bool referencesAlone)
{
    SCOPED_TRACE(name);
    const WholeReadFindings found = findingsOf(db);
    EXPECT_EQ(found.whole.texts(), found.oneByOne.texts());
    EXPECT_EQ(found.probed, found.failures);
    // Where no value is bad, the references alone name what the whole read names.
    if (referencesAlone)
        EXPECT_EQ(found.references.texts(), found.oneByOne.texts());
}

TEST_P(RowChecksTest, TheWholeReadNamesWhatTheRulesNameOneByOne)
{
    const RowCase& c = GetParam();
    ASSERT_TRUE(runAll(mDb, readerTableStatements()));
    ASSERT_TRUE(runAll(mDb, {QString::fromLatin1(c.damage)}));
    expectWholeReadAsOneByOne(mDb, c.name, c.refusal);
}

TEST_F(RowChecksTest, DamagesTogetherAreNamedAsTheRulesNameThemOneByOne)
{
    ASSERT_TRUE(runAll(mDb, readerTableStatements()));
    for (const auto& [name, damages] : damageSets()) {
        ASSERT_TRUE(mDb.transaction());
        ASSERT_TRUE(runAll(mDb, damages));
        const WholeReadFindings found = findingsOf(mDb);
        EXPECT_EQ(found.whole.failures.size(), damages.size()) << name << ": " << found.whole.texts().toStdString();
        const bool referencesAlone = std::all_of(found.oneByOne.failures.cbegin(), found.oneByOne.failures.cend(),
                                                 [](const CallDbResult& r) { return r.refusedRecord; });
        expectWholeReadAsOneByOne(mDb, name, referencesAlone);
        mDb.rollback();
    }
}

TEST_F(RowChecksTest, MissingRequiredTableFailsTheNetworkCheck)
{
    ASSERT_TRUE(runAll(mDb, {QStringLiteral("drop table Lane")}));
    const int before = DbFailureList::snapshot().size();
    EXPECT_FALSE(DbRowChecks::checkNetwork(mDb, -1));
    const QList<CallDbResult> failures = DbFailureList::snapshot().mid(before);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_FALSE(failures.first().refusedRecord);
    EXPECT_TRUE(failures.first().errorText.contains(QStringLiteral("Lane")));
}

// The layer's readers called outside the network read (a plug-in, a script, a tool without the
// window) run the same checks where their reads begin: a damaged network lists no ids and names
// what is damaged, whichever table the list is of; a reference to no row, which these readers
// still read, is nothing to them; the answer for an unchanged file is given again without a
// second check, and a file changed since is checked afresh.
TEST_F(RowChecksTest, TheLayersReadersOutsideTheNetworkReadAreCheckedToo)
{
    using Lister = bool (*)(QSqlDatabase&, long, QList<long>&);
    const Lister linkIds = [](QSqlDatabase& db, long netId, QList<long>& ids) {
        return NetworkStores(db, netId).roadStore().linkIds(ids).recorded();
    };
    const Lister connectorIds = [](QSqlDatabase& db, long netId, QList<long>& ids) {
        return NetworkStores(db, netId).roadStore().connectorIds(ids).recorded();
    };
    const struct
    {
        const char* name;
        QStringList damage;
        Lister lister;
        bool listed;
        QString named; // in the failures; empty: none recorded
    } cases[] = {
        {"sound", {}, linkIds, true, QString()},
        {"links dropped", {QStringLiteral("drop table Link")}, connectorIds, false, QStringLiteral("Link")},
        {"lane count text",
         {QStringLiteral("update Link set laneNumber = 'abc' where LinkID = 2")},
         linkIds,
         false,
         QStringLiteral("'abc'")},
        {"vertex text, connectors listed",
         {QStringLiteral("update Vertex set X = 'x' where VertexID = 2")},
         connectorIds,
         false,
         QStringLiteral("Vertex")},
        {"a point of no link",
         {QStringLiteral("update LinkVertex set LinkID = -1 where VertexID = 2")},
         linkIds,
         true,
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(runAll(mDb, readerTableStatements()));
        ASSERT_TRUE(runAll(mDb, c.damage));
        for (int call = 0; call < 2; ++call) {
            const int before = DbFailureList::snapshot().size();
            QList<long> ids;
            EXPECT_EQ(c.lister(mDb, -1, ids), c.listed) << "call " << call;
            EXPECT_EQ(ids.isEmpty(), !c.listed) << "call " << call;
            QStringList texts;
            for (const CallDbResult& r : DbFailureList::snapshot().mid(before))
                texts << r.errorText;
            if (c.named.isEmpty())
                EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
            else
                EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(c.named)) << texts.join('|').toStdString();
        }
    }
    // Mended since (here by the same connection), the file is checked afresh and read.
    ASSERT_TRUE(runAll(mDb, {QStringLiteral("update Vertex set X = 1 where VertexID = 2")}));
    QList<long> ids;
    EXPECT_TRUE(NetworkStores(mDb, -1).roadStore().linkIds(ids).recorded());
    EXPECT_EQ(ids, (QList<long>{1, 2}));
}

// Inside a read whose rows were checked at its start, the readers check nothing again, on the
// read's connection or another (the loader's threads read through clones); a read begun without
// them is checked at every list.
TEST_F(RowChecksTest, AReadCheckedAtItsStartIsNotCheckedAgainByItsReaders)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/checked-read.kova");
    QFile::remove(path);
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("checked_read"));
        file.setDatabaseName(path);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(runAll(file, roadNetworkStatements(false) + readerTableStatements()));
        ASSERT_TRUE(runAll(file, {QStringLiteral("update Vertex set X = 'x' where VertexID = 2")}));
        QSqlDatabase clone = QSqlDatabase::cloneDatabase(file, QStringLiteral("checked_read_clone"));
        ASSERT_TRUE(clone.open());
        const int before = DbFailureList::snapshot().size();
        DbReadSnapshot::begin(file);
        EXPECT_FALSE(DbRowChecks::checkNetwork(file, -1));
        const int checked = DbFailureList::snapshot().size();
        EXPECT_GT(checked, before);
        QList<long> ids;
        EXPECT_TRUE(NetworkStores(file, -1).roadStore().linkIds(ids).recorded());
        EXPECT_TRUE(NetworkStores(clone, -1).roadStore().connectorIds(ids).recorded());
        EXPECT_EQ(DbFailureList::snapshot().size(), checked);
        DbReadSnapshot::end(file);
        // Once the read ended, a reader checks again.
        ids.clear();
        EXPECT_FALSE(NetworkStores(clone, -1).roadStore().linkIds(ids).recorded());
        EXPECT_GT(DbFailureList::snapshot().size(), checked);
        // A read begun without the checks (a plug-in's own) refuses every list of the damaged
        // network, not only its first.
        DbReadSnapshot::begin(file);
        EXPECT_FALSE(NetworkStores(file, -1).roadStore().linkIds(ids).recorded());
        EXPECT_FALSE(NetworkStores(file, -1).roadStore().connectorIds(ids).recorded());
        EXPECT_FALSE(NetworkStores(clone, -1).roadStore().linkIds(ids).recorded());
        DbReadSnapshot::end(file);
        EXPECT_TRUE(ids.isEmpty());
        clone.close();
        file.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("checked_read_clone"));
    QSqlDatabase::removeDatabase(QStringLiteral("checked_read"));
}

TEST_F(RowChecksTest, UnbuiltRowsAreRefusalsNamingTheirKey)
{
    const int before = DbFailureList::snapshot().size();
    DbRowChecks::accountBuilt(mDb, -1, QStringLiteral("Link"), QStringLiteral("LinkID"), {1, 2});
    EXPECT_EQ(DbFailureList::snapshot().size(), before);
    DbRowChecks::accountBuilt(mDb, -1, QStringLiteral("Link"), QStringLiteral("LinkID"), {1});
    const QList<CallDbResult> failures = DbFailureList::snapshot().mid(before);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().refusedRecord);
    EXPECT_TRUE(failures.first().errorText.contains(QStringLiteral("Link")));
    EXPECT_TRUE(failures.first().errorText.contains(QStringLiteral("2")));
}

// The read after a sound probe looks up the references only: a dangling reference is still a
// refusal, while the failures (a width of text, a missing table) are left to the probe that found
// none.
TEST_F(RowChecksTest, TheReferencesAloneAreCheckedAfterAProbe)
{
    ASSERT_TRUE(runAll(mDb, readerTableStatements()));
    ASSERT_TRUE(runAll(mDb, {QStringLiteral("update LinkVertex set LinkID = -1 where VertexID = 4"),
                             QStringLiteral("update Lane set Width = 'x' where LaneID = 21")}));
    const int before = DbFailureList::snapshot().size();
    EXPECT_FALSE(DbRowChecks::checkReferences(mDb, -1));
    const QList<CallDbResult> found = DbFailureList::snapshot().mid(before);
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found.first().refusedRecord);
    EXPECT_TRUE(found.first().errorText.contains(QStringLiteral("LinkVertex")));
    EXPECT_EQ(DbRowChecks::networkFailures(mDb, -1).size(), 1);
}

// The probe names what the readers select from that the rule tables do not cover: a table they
// read while the network holds rows of another (the node names with the links, the closed vehicle
// types with the lanes and connectors) or always (the version), and a column they name (a
// vertex's place on its link) where the table is there. Without the rows that need it, a
// missing table is no failure.
TEST_F(RowChecksTest, TheProbeNamesTheTablesAndColumnsTheReadersNeed)
{
    ASSERT_TRUE(runAll(mDb, readerTableStatements()));
    EXPECT_TRUE(DbRowChecks::networkFailures(mDb, -1).isEmpty())
        << DbRowChecks::networkFailures(mDb, -1).join(QLatin1Char('|')).toStdString();

    const struct
    {
        const char* damage;
        const char* named;
    } cases[] = {
        {"drop table DbVersion", "DbVersion"},
        {"drop table Node", "Node"},
        {"drop table LaneLimitVehicle", "LaneLimitVehicle"},
        {"drop table ConnectorLimitVehicle", "ConnectorLimitVehicle"},
        {"drop table VehicleType", "VehicleType"},
        {"alter table LinkVertex drop column Num", "Num"},
        {"alter table VehicleType drop column vehicleTypeName", "vehicleTypeName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        ASSERT_TRUE(runAll(mDb, {QStringLiteral("savepoint damage"), QString::fromLatin1(c.damage)}));
        const QStringList failures = DbRowChecks::networkFailures(mDb, -1);
        ASSERT_EQ(failures.size(), 1) << failures.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(failures.first().contains(QLatin1String(c.named))) << failures.first().toStdString();
        ASSERT_TRUE(runAll(mDb, {QStringLiteral("rollback to damage"), QStringLiteral("release damage")}));
    }

    // A network without links, lanes and connectors reads neither nodes nor vehicle types.
    ASSERT_TRUE(runAll(mDb, {QStringLiteral("delete from LaneConnector"), QStringLiteral("delete from Connector"),
                             QStringLiteral("delete from Lane"), QStringLiteral("delete from LinkVertex"),
                             QStringLiteral("delete from Link"), QStringLiteral("drop table Node"),
                             QStringLiteral("drop table VehicleType"), QStringLiteral("drop table LaneLimitVehicle"),
                             QStringLiteral("drop table ConnectorLimitVehicle")}));
    EXPECT_TRUE(DbRowChecks::networkFailures(mDb, -1).isEmpty())
        << DbRowChecks::networkFailures(mDb, -1).join(QLatin1Char('|')).toStdString();
}

// The upgrade of a probe's copy gives the rows of the old speed-reduction vehicle-type table ids of
// their own, drawn through the allocator: the id caches of the network that is open stay as they
// were (a block reserved from the copy's counter would later hand the open network ids its own
// rows already hold).
TEST_F(RowChecksTest, TheUpgradeOfAProbesCopyLeavesTheIdCachesAsTheyWere)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/probe-copy.kova");
    QFile::remove(path);
    {
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe_copy"));
        copy.setDatabaseName(path);
        ASSERT_TRUE(copy.open());
        ASSERT_TRUE(runAll(copy, roadNetworkStatements(false)));
        ASSERT_TRUE(runAll(copy, {QStringLiteral("create table ReduceSpeedVehiType (vehicleTypeCode bigint, "
                                                 "reduceSpeedAreaID bigint, avgSpeed numeric, speedSD numeric)"),
                                  QStringLiteral("insert into ReduceSpeedVehiType values (1, 7, 30, 5)")}));
        const auto reserved = DbIdTables::mhId;
        const auto maxIds = DbIdTables::mhNetMaxId;
        SchemaUpgrade::updateProbeCopy(copy, {});
        EXPECT_TRUE(DbSchemaProbe::tableHasColumn(copy, QStringLiteral("ReduceSpeedVehiType"),
                                                  QStringLiteral("reduceSpeedVehiTypeId")));
        EXPECT_EQ(DbIdTables::mhId, reserved);
        EXPECT_EQ(DbIdTables::mhNetMaxId, maxIds);
        copy.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe_copy"));
}

// A probe's finding holds for the file as the probe saw it, once: not after a write to the file
// (one that keeps its size, at once), not for another file.
TEST(OpenVouchTest, HoldsOnceForTheUnchangedFileOnly)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/vouched.kova");
    const QString other = kovatest::tempRoot() + QStringLiteral("/other.kova");
    const auto run = [](const QString& file, const QStringList& statements) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("vouch"));
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            runAll(db, statements);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("vouch"));
    };
    for (const QString& file : {path, other}) {
        QFile::remove(file);
        run(file, {QStringLiteral("create table t (x integer)"), QStringLiteral("insert into t values (1)")});
    }
    DbOpenRefusal::vouch(path);
    EXPECT_TRUE(DbOpenRefusal::isVouched(path));
    EXPECT_FALSE(DbOpenRefusal::isVouched(other));
    EXPECT_TRUE(DbOpenRefusal::takeVouch(path));
    EXPECT_FALSE(DbOpenRefusal::takeVouch(path));

    DbOpenRefusal::vouch(path);
    const qint64 size = QFileInfo(path).size();
    run(path, {QStringLiteral("update t set x = 2")});
    ASSERT_EQ(QFileInfo(path).size(), size);
    EXPECT_FALSE(DbOpenRefusal::isVouched(path));
    EXPECT_FALSE(DbOpenRefusal::takeVouch(path));
    DbOpenRefusal::vouch(QStringLiteral("/no/such/file.kova"));
    EXPECT_FALSE(DbOpenRefusal::isVouched(QStringLiteral("/no/such/file.kova")));
}

// Ids drawn from a network file go above the counter, the table and the ids drawn before, and
// leave IDGenerater as it was; a counter past the bound is refused, not continued as a REAL.
TEST_F(RowChecksTest, IdsDrawnFromAFileAreCountedInMemory)
{
    const auto counter = [this] {
        QSqlQuery query(mDb);
        EXPECT_TRUE(query.exec(QStringLiteral("select ID, typeof(ID) from IDGenerater where TableName = 'Lane'")));
        EXPECT_TRUE(query.next());
        return query.value(0).toString() + QLatin1Char('/') + query.value(1).toString();
    };
    DbIdTables::mhNetMaxId.remove(-1);
    long first = 0;
    long second = 0;
    ASSERT_TRUE(DbIdTables::drawInMemory(mDb, -1, QStringLiteral("Lane"), false, first));
    ASSERT_TRUE(DbIdTables::drawInMemory(mDb, -1, QStringLiteral("Lane"), false, second));
    EXPECT_EQ(first, 22); // above the table's 21 and the counter's 16
    EXPECT_EQ(second, 23);
    EXPECT_EQ(counter(), QStringLiteral("16/integer"));

    ASSERT_TRUE(runAll(mDb, {QStringLiteral("update IDGenerater set ID = 9223372036854775807")}));
    long refused = 0;
    EXPECT_FALSE(DbIdTables::drawInMemory(mDb, -1, QStringLiteral("Lane"), false, refused));
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(counter(), QStringLiteral("9223372036854775807/integer"));
    DbIdTables::mhNetMaxId.remove(-1);
}

class RowChecksServerTest : public kovatest::Test, public testing::WithParamInterface<RowCase>
{
protected:
    void SetUp() override
    {
        if (!dbv6test::PgDatabase::serverConfigured())
            GTEST_SKIP() << "no PostgreSQL server configured (PGHOST)";
        mPg = std::make_unique<dbv6test::PgDatabase>(QStringLiteral("row_checks_pg"));
        ASSERT_TRUE(mPg->isOpen()) << mPg->error().toStdString();
        ASSERT_TRUE(runAll(mPg->db(), roadNetworkStatements(true)));
    }
    std::unique_ptr<dbv6test::PgDatabase> mPg;
};

// The table probe and the checks run inside a read on the server; the read goes on afterwards
// (a statement the server refused would have aborted it).
TEST_F(RowChecksServerTest, ProbesAndChecksKeepTheReadAlive)
{
    QSqlDatabase& db = mPg->db();
    ASSERT_TRUE(db.transaction());
    EXPECT_TRUE(DBTools::hasTable(db, QStringLiteral("ConnectorArea")) == false);
    EXPECT_TRUE(DBTools::hasTable(db, QStringLiteral("Link")));
    Recorded recorded;
    EXPECT_TRUE(DbRowChecks::checkRules(db, -1, DbRowChecks::networkRules(), recorded.sink()))
        << recorded.texts().toStdString();
    QSqlQuery query(db);
    EXPECT_TRUE(query.exec(QStringLiteral("select count(*) from Link"))) << query.lastError().text().toStdString();
    query.finish();
    EXPECT_TRUE(db.commit());
}

TEST_P(RowChecksServerTest, DamagedValueIsNamedOnTheServerToo)
{
    const RowCase& c = GetParam();
    if (!c.onServer)
        GTEST_SKIP() << "a typed column cannot hold it";
    QSqlDatabase& db = mPg->db();
    ASSERT_TRUE(runAll(db, {QString::fromLatin1(c.damage)}));
    Recorded recorded;
    EXPECT_FALSE(DbRowChecks::checkRules(db, -1, DbRowChecks::networkRules(), recorded.sink()));
    ASSERT_EQ(recorded.failures.size(), 1) << recorded.texts().toStdString();
    EXPECT_EQ(recorded.failures.first().refusedRecord, c.refusal) << recorded.texts().toStdString();
}

// Inside a read on the server the whole read's checks name what the rules name one by one,
// each in a transaction of its own.
struct ServerFindings
{
    Recorded whole;
    Recorded oneByOne;
};

// With the catalogue's answers held (as a probe holds them), a statement after a failed one is
// still run, and fails.
ServerFindings serverFindingsOf(QSqlDatabase& db, bool catalogueHeld = false)
{
    ServerFindings found;
    const auto inTransaction = [&](const std::function<void()>& check) {
        std::unique_ptr<DbSchemaProbe::Hold> hold;
        if (catalogueHeld) {
            hold = std::make_unique<DbSchemaProbe::Hold>();
            DbSchemaProbe::tableColumns(db, QStringLiteral("Link")); // learnt before the transaction
        }
        EXPECT_TRUE(db.transaction());
        check();
        db.rollback();
        if (hold)
            DbSchemaProbe::forget(db);
    };
    inTransaction([&] { DbRowChecks::checkNetwork(db, -1, found.whole.sink()); });
    inTransaction([&] { DbRowChecks::checkRules(db, -1, DbRowChecks::networkRules(), found.oneByOne.sink()); });
    return found;
}

TEST_P(RowChecksServerTest, TheWholeReadNamesWhatTheRulesNameOneByOne)
{
    const RowCase& c = GetParam();
    if (!c.onServer)
        GTEST_SKIP() << "a typed column cannot hold it";
    QSqlDatabase& db = mPg->db();
    ASSERT_TRUE(runAll(db, {QString::fromLatin1(c.damage)}));
    const ServerFindings found = serverFindingsOf(db);
    EXPECT_EQ(found.whole.texts(), found.oneByOne.texts());
    EXPECT_EQ(found.whole.failures.size(), 1) << found.whole.texts().toStdString();
}

// A column of the wrong type makes a rule's statement fail, which ends the read's transaction:
// the later rules' statements fail too, and the whole read's checks say so as the rules one by
// one do. (A probe that meets such a failure judges again outside a transaction.)
TEST_F(RowChecksServerTest, AFailedStatementInTheReadIsNamedAsTheRulesNameItOneByOne)
{
    QSqlDatabase& db = mPg->db();
    ASSERT_TRUE(runAll(db, {QStringLiteral("alter table Lane alter column Width type text"),
                            QStringLiteral("update LinkVertex set LinkID = -1 where VertexID = 2")}));
    // The whole read has learnt every table before the failure, so the failed transaction may be
    // named for more of the later rules than the rules one by one name it for (they learn each
    // table as they come to it, and learn nothing once the transaction failed); the first failure
    // is the same, and so is every text the rules one by one give.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "catalogue held" : "catalogue not held");
        const ServerFindings found = serverFindingsOf(db, held);
        ASSERT_FALSE(found.oneByOne.failures.isEmpty());
        ASSERT_FALSE(found.whole.failures.isEmpty());
        EXPECT_EQ(found.whole.failures.first().errorText, found.oneByOne.failures.first().errorText);
        for (const CallDbResult& r : found.oneByOne.failures)
            EXPECT_TRUE(std::any_of(found.whole.failures.cbegin(), found.whole.failures.cend(),
                                    [&](const CallDbResult& w) { return w.errorText == r.errorText; }))
                << r.errorText.toStdString();
    }
    // Outside a transaction a failed statement ends nothing: the same again.
    Recorded whole;
    Recorded oneByOne;
    DbRowChecks::checkNetwork(db, -1, whole.sink());
    DbRowChecks::checkRules(db, -1, DbRowChecks::networkRules(), oneByOne.sink());
    EXPECT_EQ(whole.texts(), oneByOne.texts());
}

// The columns of every table learnt in one look-up are those each table's own look-up gives,
// letter case of the name ignored, none for a table the schema lacks; they are forgotten with
// the hold (a table made afterwards is seen).
// The row accounting's ids, read by the road reader on its own connection at the read's
// snapshot, name what the read's own connection names: every row not built (of the network
// only, not a row written after the snapshot), in the same order. A list the reader could not
// read (a key column or a table the database lacks) it does not serve: the loader reads it
// itself, with the failure of its own statement.
TEST_F(RowChecksServerTest, IdsReadByTheRoadReaderNameWhatTheReadsOwnConnectionNames)
{
    QSqlDatabase& db = mPg->db();
    constexpr long kNet = 1;
    ASSERT_TRUE(runAll(db, {QStringLiteral("alter table Link add column NetId bigint"),
                            QStringLiteral("update Link set NetId = 1"),
                            QStringLiteral("insert into Link values (3, 1, 3.5, 60, 1), (9, 1, 3.5, 60, 2)")}));
    using Table = QPair<QString, QString>;
    const Table served[] = {{QStringLiteral("Link"), QStringLiteral("LinkID")},
                            {QStringLiteral("Lane"), QStringLiteral("LaneID")},
                            {QStringLiteral("Connector"), QStringLiteral("ConnID")}};
    const Table unserved[] = {{QStringLiteral("Link"), QStringLiteral("NoSuchKey")},
                              {QStringLiteral("NoSuchTable"), QStringLiteral("LinkID")}};
    QList<Table> accounted(std::begin(served), std::end(served));
    accounted << unserved[0] << unserved[1];
    // What was built of each served table, by case: everything, nothing, a part.
    const QList<QSet<long>> builtCases[] = {{{1, 2, 3}, {11, 21}, {5}}, {{}, {}, {}}, {{2}, {11}, {}}};
    const auto texts = [](int from) {
        QStringList out;
        const QList<CallDbResult> failures = DbFailureList::snapshot().mid(from);
        for (const CallDbResult& failure : failures)
            out << QString::number(int(failure.refusedRecord)) + QLatin1Char('|') + failure.errorText;
        return out;
    };

    NetworkRead scope(db);
    const QString snapshot = DbSharedRead::exportSnapshot(db);
    ASSERT_FALSE(snapshot.isEmpty());
    {
        // Committed after the snapshot: neither read sees it.
        QSqlDatabase other = QSqlDatabase::cloneDatabase(db, QStringLiteral("row_checks_pg_other"));
        ASSERT_TRUE(other.open());
        EXPECT_TRUE(runAll(other, {QStringLiteral("insert into Link values (4, 1, 3.5, 60, 1)")}));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("row_checks_pg_other"));
    RoadReaderThread reader(db.connectionName(), snapshot, kNet, RoadReaderThread::Kind::Links, {}, false);
    reader.accountAfterwards(accounted);
    reader.start();

    for (const QList<QSet<long>>& built : builtCases) {
        for (int i = 0; i < 3; ++i) {
            const Table& table = served[i];
            SCOPED_TRACE((table.first + QLatin1Char(' ') + QString::number(built.at(i).size())).toStdString());
            int before = DbFailureList::snapshot().size();
            DbRowChecks::accountBuilt(db, kNet, table.first, table.second, built.at(i));
            const QStringList own = texts(before);
            before = DbFailureList::snapshot().size();
            QList<long> ids;
            ASSERT_TRUE(reader.takeAccountedIds(table.first, table.second, ids));
            DbRowChecks::accountIds(table.first, table.second, ids, built.at(i));
            EXPECT_EQ(texts(before), own);
            if (table.first == QLatin1String("Link"))
                EXPECT_EQ(ids, (QList<long>{1, 2, 3}));
        }
    }
    for (const Table& table : unserved) {
        QList<long> ids;
        EXPECT_FALSE(reader.takeAccountedIds(table.first, table.second, ids)) << table.second.toStdString();
    }
    // A table the reader was not asked about is not served either.
    QList<long> ids;
    EXPECT_FALSE(reader.takeAccountedIds(QStringLiteral("Vertex"), QStringLiteral("VertexID"), ids));
}

TEST_F(RowChecksServerTest, ColumnsLearntForAllTablesAreEachTablesOwn)
{
    QSqlDatabase& db = mPg->db();
    const QStringList tables = {QStringLiteral("Link"),          QStringLiteral("lane"),
                                QStringLiteral("LANECONNECTOR"), QStringLiteral("Configuration"),
                                QStringLiteral("NoSuchTable"),   QStringLiteral("IDGenerater")};
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    QHash<QString, QStringList> own;
    for (const QString& table : tables)
        own.insert(table, sorted(DbSchemaProbe::tableColumns(db, table)));
    EXPECT_FALSE(own.value(QStringLiteral("LANECONNECTOR")).isEmpty());
    EXPECT_TRUE(own.value(QStringLiteral("NoSuchTable")).isEmpty());
    {
        const DbSchemaProbe::Hold hold;
        DbSchemaProbe::learnAllColumns(db);
        for (const QString& table : tables) {
            EXPECT_EQ(sorted(DbSchemaProbe::tableColumns(db, table)), own.value(table)) << table.toStdString();
            for (const QString& column : own.value(table))
                EXPECT_TRUE(DbSchemaProbe::tableHasColumn(db, table, column.toUpper())) << column.toStdString();
        }
        EXPECT_FALSE(DbSchemaProbe::tableHasColumn(db, QStringLiteral("Link"), QStringLiteral("NoSuchColumn")));
    }
    ASSERT_TRUE(runAll(db, {QStringLiteral("create table NoSuchTable (a bigint)")}));
    const DbSchemaProbe::Hold hold;
    DbSchemaProbe::learnAllColumns(db);
    EXPECT_EQ(DbSchemaProbe::tableColumns(db, QStringLiteral("NoSuchTable")), QStringList{QStringLiteral("a")});
}

INSTANTIATE_TEST_SUITE_P(Values, RowChecksServerTest, testing::ValuesIn(rowCases()),
                         [](const testing::TestParamInfo<RowCase>& info) { return info.param.name; });

} // namespace

namespace {

// One object of each built-in model in the column layout of the files: a toll lane with a toll
// point, a toll decision point with its route (and a link of it), a parking region with two
// stalls, a parking decision point with its route, a junction, a road-work zone with its lane,
// and pedestrian areas (a fan, a side walk) with a start point and a path.
QStringList modelStatements()
{
    return {
        QStringLiteral("create table TollLane (ID bigint, tollStationID bigint, roadID bigint, laneNumber bigint, "
                       "toLaneNumber bigint, location Numeric(12,2), length Numeric(12,2), limitSpeed Numeric(12,2), "
                       "limitSpeedDisId bigint)"),
        QStringLiteral("create table TollPoint (ID bigint, tollLaneId bigint, location Numeric(12,2), timeDisId "
                       "bigint, tollType INT)"),
        QStringLiteral("create table TollDecisionPoint (id Bigint, linkID Bigint, X Numeric(15,5), location "
                       "Numeric(15,5))"),
        QStringLiteral("create table TollRouting (ID Bigint, tollDeciPointID Bigint, tollLaneID Bigint, proportion "
                       "Numeric(6,2))"),
        QStringLiteral("create table ParkingRegion (ID bigint, linkID bigint, laneNumber bigint, location "
                       "Numeric(12,2), parkingSpeed Numeric(12,2), parkingStallPos bigint, findParkingStallStrategy "
                       "INTEGER)"),
        QStringLiteral("create table ParkingStall (ID bigint, parkingGarageID bigint, linkID bigint, "
                       "parkingStallWidth Numeric(12,2), parkingStallType INTEGER)"),
        QStringLiteral("create table ParkingDecisionPoint (id Bigint, linkID Bigint, location Numeric(15,5))"),
        QStringLiteral("create table ParkingRouting (ID Bigint, parkingDeciPointID Bigint, parkingGarageID Bigint)"),
        QStringLiteral("create table Junction (JunctionID BIGINT, otherAttrsJson TEXT)"),
        QStringLiteral("create table RoadWorkZone (roadWorkZoneId BIGINT, roadID BIGINT, location Numeric(12,2), "
                       "zoneLength Numeric(12,2), borrowed INTEGER, dispBufferLogo INTEGER)"),
        QStringLiteral("create table RoadWorkZoneWithLane (roadWorkZoneId Bigint, laneNumber INTEGER, toLaneNumber "
                       "INTEGER)"),
        QStringLiteral("create table TollRoutingLink (routingID Bigint, linkID Bigint, num1 INTEGER, num2 INTEGER)"),
        QStringLiteral("create table TollRoutingLaneConnector (routingID Bigint, connID Bigint, laneID1 Bigint, "
                       "laneID2 Bigint)"),
        QStringLiteral("create table PedestrianFanShapeArea (pedestrianFanShapeAreaId Bigint, expectSpeedFactor "
                       "Float, r1 Float, r2 Float, startAngle Float, sweepAngle Float, rotation Float, elevation "
                       "Float, layerId Bigint)"),
        QStringLiteral("create table PedestrianSideWalk (pedestrianSideWalkId Bigint, expectSpeedFactor Float, width "
                       "Float, rotation Float, elevation Float, layerId Bigint)"),
        QStringLiteral("create table PedestrianPathStartPoint (pedestrianPathStartPointId Bigint, areaId Bigint)"),
        QStringLiteral("create table PedestrianPath (pedestrianPathId Bigint, pedestrianPathStartPointId Bigint, "
                       "pedestrianPathEndPointId Bigint)"),
        QStringLiteral("insert into TollLane values (1, 1, 1, 0, -1, 20, 30, 20, 1)"),
        QStringLiteral("insert into TollRoutingLink values (1, 1, 0, 0)"),
        // The toll model stores a route's connector without a lane choice with lanes 0.
        QStringLiteral("insert into TollRoutingLaneConnector values (1, 5, 0, 0)"),
        QStringLiteral("insert into PedestrianFanShapeArea values (1, 1, 0, 20, 0, 90, 0, 0, -1)"),
        QStringLiteral("insert into PedestrianSideWalk values (2, 1, 5, 0, 0, -1)"),
        QStringLiteral("insert into PedestrianPathStartPoint values (3, 2)"),
        QStringLiteral("insert into PedestrianPath values (4, 3, 5)"),
        QStringLiteral("insert into TollPoint values (1, 1, 10, 1, 1)"),
        QStringLiteral("insert into TollDecisionPoint values (1, 1, 10, 5)"),
        QStringLiteral("insert into TollRouting values (1, 1, 1, 100)"),
        QStringLiteral("insert into ParkingRegion values (1, 2, 0, 10, 5, 1, 3)"),
        QStringLiteral("insert into ParkingStall values (1, 1, 2, 2.5, 1), (2, 1, 2, 2.5, 1)"),
        QStringLiteral("insert into ParkingDecisionPoint values (1, 1, 5)"),
        QStringLiteral("insert into ParkingRouting values (1, 1, 1)"),
        QStringLiteral("insert into Junction values (1, '{\"links\": [1, 2]}')"),
        QStringLiteral("insert into RoadWorkZone values (1, 2, 10, 20, 1, 0)"),
        // A bus line with a station and its stop there, and a signal lamp, in the files' layout.
        QStringLiteral("create table BusLine (busLineID Bigint, dischargeFreq INTEGER, dischargeStartTime INTEGER, "
                       "dischargeEndTime INTEGER, startX Numeric(15,5), desirSpeed Numeric(6,2), speedSD "
                       "Numeric(6,2), passCountAtStartTime INTEGER)"),
        QStringLiteral("insert into BusLine values (1, 120, 0, 3600, 10, 13.9, 10, 10)"),
        QStringLiteral("create table BusStation (busStationID Bigint, laneNumber INTEGER, x Numeric(15,5), y "
                       "Numeric(15,5), length Numeric(9,2))"),
        QStringLiteral("insert into BusStation values (1, 1, 365, 61.75, 30)"),
        QStringLiteral("create table BusStationLine (stationLineID Bigint, parkingTime INTEGER, getOnTimePerson "
                       "Numeric(6,2), getOutTimePerson Numeric(6,2), leavingPercent Numeric(6,2))"),
        QStringLiteral("insert into BusStationLine values (1, 5, 2, 1, 50)"),
        QStringLiteral("create table SignalLamp (signalLampID Bigint, x Numeric(12,2), y Numeric(12,2), z "
                       "Numeric(12,2))"),
        QStringLiteral("insert into SignalLamp values (1, 10, 20, 0)"),
        QStringLiteral("insert into RoadWorkZoneWithLane values (1, 0, 0)"),
        // A detector of each kind, placed along its road.
        QStringLiteral("create table VehicleDrivInfoCollecter (collecterID Bigint, distance Numeric(9,2))"),
        QStringLiteral("insert into VehicleDrivInfoCollecter values (1, 10)"),
        QStringLiteral("create table VehicleQueueCounter (queueCounterID Bigint, distance Numeric(9,2))"),
        QStringLiteral("insert into VehicleQueueCounter values (1, 10)"),
        QStringLiteral("create table VehicleTravelDetector (detectorId Bigint, startDist Numeric(9,2), teminalDist "
                       "Numeric(9,2))"),
        QStringLiteral("insert into VehicleTravelDetector values (1, 10, 20)"),
        QStringLiteral("create table VehicleDetector (vehicleDetectorId Bigint, length Numeric(9,4), distToTerminal "
                       "Numeric(9,4))"),
        QStringLiteral("insert into VehicleDetector values (1, 2, 5)"),
    };
}

// The damaged values of the model rows, as SQL literals.
const QStringList kDamages = {QStringLiteral("NULL"),
                              QStringLiteral("-1"),
                              QStringLiteral("0"),
                              QStringLiteral("-1e9"),
                              QStringLiteral("1e18"),
                              QStringLiteral("'nan'"),
                              QStringLiteral("'x'"),
                              QStringLiteral("''"),
                              QStringLiteral("x'0102'"),
                              QStringLiteral("2147483648"),
                              QStringLiteral("9223372036854775807"),
                              QStringLiteral("1e308"),
                              QStringLiteral("9e999"),
                              QStringLiteral("'[1, 2'")};

// The damages that are numbers (of any size).
const QStringList kNumbers = {QStringLiteral("-1"),         QStringLiteral("0"),
                              QStringLiteral("-1e9"),       QStringLiteral("1e18"),
                              QStringLiteral("2147483648"), QStringLiteral("9223372036854775807"),
                              QStringLiteral("1e308"),      QStringLiteral("9e999")};

struct ModelColumnCase
{
    const char* table;
    const char* column;
    // The damages a model could still use as they are; every other one must be named.
    QStringList usable;
};

std::ostream& operator<<(std::ostream& os, const ModelColumnCase& c)
{
    return os << c.table << "." << c.column;
}

const QList<ModelColumnCase>& modelColumnCases()
{
    static const QList<ModelColumnCase> cases = {
        // An id may be any whole number from 0 that its references still name.
        {"ParkingDecisionPoint", "id", {}},
        {"ParkingRegion", "ID", {}},
        {"ParkingDecisionPoint", "location", {QStringLiteral("0")}},
        {"TollPoint", "location", {QStringLiteral("0")}},
        {"TollLane", "roadID", {QStringLiteral("0"), QStringLiteral("2147483648")}},
        {"TollLane", "limitSpeed", {QStringLiteral("0")}},
        // Ids are 64-bit: one past 32 bits is an id, one past the ids' bound is refused, not wrapped.
        {"TollLane", "limitSpeedDisId", {QStringLiteral("NULL"), QStringLiteral("0"), QStringLiteral("2147483648")}},
        {"ParkingRegion", "parkingStallPos", {QStringLiteral("NULL"), QStringLiteral("-1"), QStringLiteral("0")}},
        {"TollDecisionPoint", "linkID", {}},
        {"TollPoint", "tollLaneId", {}},
        {"ParkingStall", "parkingGarageID", {}},
        {"ParkingStall", "parkingStallWidth", {QStringLiteral("0")}},
        {"RoadWorkZone", "roadID", {QStringLiteral("0"), QStringLiteral("2147483648")}},
        {"RoadWorkZone", "zoneLength", {QStringLiteral("0")}},
        {"RoadWorkZoneWithLane", "laneNumber", {QStringLiteral("-1"), QStringLiteral("0")}},
        {"TollRoutingLink", "routingID", {}},
        {"TollRoutingLink", "linkID", {}},
        // An area's geometry must be a number; its bounds are checked where the area is built,
        // which leaves that area out and names it.
        {"PedestrianFanShapeArea", "r2", kNumbers},
        {"PedestrianFanShapeArea", "startAngle", kNumbers},
        {"PedestrianSideWalk", "width", kNumbers},
        {"PedestrianSideWalk", "expectSpeedFactor", {QStringLiteral("0")}},
        {"PedestrianFanShapeArea", "pedestrianFanShapeAreaId", {QStringLiteral("0"), QStringLiteral("2147483648")}},
        {"PedestrianPathStartPoint", "areaId", {QStringLiteral("0"), QStringLiteral("2147483648")}},
        {"PedestrianPath", "pedestrianPathStartPointId", {QStringLiteral("0"), QStringLiteral("2147483648")}},
        // A bus line's times and counts in 32 bits, its speed in scene pixels a second; a line
        // without a headway (0) sends one bus.
        {"BusLine", "dischargeFreq", {QStringLiteral("0")}},
        {"BusLine", "dischargeEndTime", {QStringLiteral("0")}},
        {"BusLine", "desirSpeed", {QStringLiteral("0")}},
        {"BusLine", "passCountAtStartTime", {QStringLiteral("0")}},
        {"BusLine", "startX", {QStringLiteral("-1"), QStringLiteral("0")}},
        {"BusStation", "length", {QStringLiteral("0")}},
        {"BusStation", "x", {QStringLiteral("-1"), QStringLiteral("0")}},
        // A stop's share of passengers getting out is a percentage.
        {"BusStationLine", "leavingPercent", {QStringLiteral("0")}},
        {"BusStationLine", "getOnTimePerson", {QStringLiteral("0")}},
        {"BusStationLine", "parkingTime", {QStringLiteral("0")}},
        {"SignalLamp", "y", {QStringLiteral("-1"), QStringLiteral("0")}},
        // A detector's place along its road (a collector's may be missing in older files).
        {"VehicleDrivInfoCollecter", "distance", {QStringLiteral("NULL"), QStringLiteral("0")}},
        {"VehicleQueueCounter", "distance", {QStringLiteral("0")}},
        {"VehicleTravelDetector", "startDist", {QStringLiteral("0")}},
        {"VehicleTravelDetector", "teminalDist", {QStringLiteral("0")}},
        {"VehicleDetector", "length", {QStringLiteral("0")}},
        {"VehicleDetector", "distToTerminal", {QStringLiteral("0")}},
        // Manual, electronic or both; -1 and 0 are what points without a choice hold.
        {"TollPoint", "tollType", {QStringLiteral("NULL"), QStringLiteral("-1"), QStringLiteral("0")}},
        {"TollPoint", "timeDisId", {QStringLiteral("NULL"), QStringLiteral("0")}},
        {"ParkingRegion",
         "findParkingStallStrategy",
         {QStringLiteral("NULL"), QStringLiteral("-1"), QStringLiteral("0")}},
        {"ParkingStall",
         "parkingStallType",
         {QStringLiteral("NULL"), QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("-1e9")}},
        {"RoadWorkZone", "borrowed", {QStringLiteral("NULL"), QStringLiteral("0")}},
        {"RoadWorkZone", "dispBufferLogo", {QStringLiteral("NULL"), QStringLiteral("0")}},
        {"Junction",
         "otherAttrsJson",
         {QStringLiteral("NULL"), QStringLiteral("''"), QStringLiteral("0"), QStringLiteral("-1"),
          QStringLiteral("-1e9"), QStringLiteral("1e18"), QStringLiteral("2147483648"),
          QStringLiteral("9223372036854775807"), QStringLiteral("1e308")}},
    };
    return cases;
}

class ModelRowChecksTest : public RowChecksTest
{};

class ModelColumnChecksTest : public kovatest::Test, public testing::WithParamInterface<ModelColumnCase>
{};

TEST_F(ModelRowChecksTest, SoundModelRowsGiveNothing)
{
    ASSERT_TRUE(runAll(mDb, modelStatements()));
    Recorded recorded;
    EXPECT_TRUE(DbRowChecks::checkRules(mDb, -1, DbRowChecks::networkRules(), recorded.sink()))
        << recorded.texts().toStdString();
}

// A road-work zone whose lane rows are gone is named, not left to vanish at the next save;
// orphan toll points and stalls are named too.
TEST_F(ModelRowChecksTest, ModelRowsThatNoOtherRowCompletesAreNamed)
{
    ASSERT_TRUE(runAll(mDb, modelStatements()));
    ASSERT_TRUE(runAll(mDb, {QStringLiteral("delete from RoadWorkZoneWithLane"), QStringLiteral("delete from TollLane"),
                             QStringLiteral("delete from ParkingRegion")}));
    Recorded recorded;
    EXPECT_FALSE(DbRowChecks::checkRules(mDb, -1, DbRowChecks::networkRules(), recorded.sink()));
    const QString texts = recorded.texts();
    for (const char* table : {"RoadWorkZone", "TollPoint", "TollRouting", "ParkingStall", "ParkingRouting"})
        EXPECT_TRUE(texts.contains(QStringLiteral("表 %1 ").arg(QLatin1String(table))))
            << table << ": " << texts.toStdString();
    for (const CallDbResult& r : recorded.failures)
        EXPECT_TRUE(r.refusedRecord) << r.errorText.toStdString();
}

TEST_P(ModelColumnChecksTest, EveryDamagedValueAModelCannotUseIsNamed)
{
    const ModelColumnCase& c = GetParam();
    for (const QString& damage : kDamages) {
        SCOPED_TRACE(damage.toStdString());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("model_rows"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(runAll(db, roadNetworkStatements(false) + modelStatements()));
        ASSERT_TRUE(runAll(db, {QStringLiteral("update %1 set %2 = %3 where rowid = 1")
                                    .arg(QLatin1String(c.table), QLatin1String(c.column), damage)}));
        Recorded recorded;
        DbRowChecks::checkRules(db, -1, DbRowChecks::networkRules(), recorded.sink());
        const bool named = !recorded.failures.isEmpty();
        EXPECT_EQ(named, !c.usable.contains(damage)) << recorded.texts().toStdString();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("model_rows"));
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, ModelColumnChecksTest, testing::ValuesIn(modelColumnCases()),
                         [](const testing::TestParamInfo<ModelColumnCase>& info) {
                             return std::string(info.param.table) + "_" + info.param.column;
                         });

} // namespace

namespace {

// Text in a column a file declares numeric reads as 0 (a link's start node, a colour, a flag) and
// a save writes it so: every such column of every table of the shipped samples, set to text in
// turn (a table's columns at once, each with a value of its own), is named by the probe of the
// open. Declared dates and times hold text, as do the JSON columns, the road texture's kind and the
// 3D model series' key.
TEST(RowChecksColumnSweepTest, TextInEveryNumberColumnOfTheSamplesIsNamed)
{
    const auto numeric = [](const QString& declared) {
        const QString t = declared.toUpper();
        if (t.contains(QLatin1String("INT")))
            return true;
        for (const char* word : {"CHAR", "CLOB", "TEXT", "BLOB", "BINARY", "DATE", "TIME", "JSON", "BOOL"})
            if (t.contains(QLatin1String(word)))
                return false;
        return !t.isEmpty();
    };
    QSet<QString> swept; // each table once, from the first sample that has rows of it
    int columns = 0;
    for (const char* sample : {"crossroads.kova", "toll-plaza.kova", "roadside-parking.kova", "crosswalk.kova",
                               "junction.kova", "road-work.kova", "emissions.kova"}) {
        SCOPED_TRACE(sample);
        const QString path = kovatest::tempRoot() + QStringLiteral("/sweep-") + QLatin1String(sample);
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/") + QLatin1String(sample), path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString name = QStringLiteral("sweep");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            EXPECT_EQ(DbRowChecks::networkFailures(db, -1), QStringList());
            QSqlQuery catalogue(db);
            ASSERT_TRUE(catalogue.exec(
                QStringLiteral("select m.name, p.name, p.type from sqlite_master m join pragma_table_info(m.name) p "
                               "where m.type = 'table' and m.name not like 'sqlite%' order by m.name, p.cid")));
            QMap<QString, QStringList> numberColumns;
            while (catalogue.next())
                if (numeric(catalogue.value(2).toString()) &&
                    !catalogue.value(1).toString().endsWith(QLatin1String("json"), Qt::CaseInsensitive) &&
                    !(catalogue.value(0).toString() == QLatin1String("Road3DTexture") &&
                      catalogue.value(1).toString().toLower() == QLatin1String("type")) &&
                    !(catalogue.value(0).toString() == QLatin1String("FromModel") &&
                      catalogue.value(1).toString().toLower() == QLatin1String("fromid")))
                    numberColumns[catalogue.value(0).toString()] << catalogue.value(1).toString();
            catalogue.finish();
            for (auto it = numberColumns.cbegin(); it != numberColumns.cend(); ++it) {
                const QString& table = it.key();
                QSqlQuery count(db);
                if (swept.contains(table) || !count.exec(QStringLiteral("select count(*) from \"%1\"").arg(table)) ||
                    !count.next() || count.value(0).toInt() == 0)
                    continue;
                count.finish();
                swept.insert(table);
                QSqlQuery edit(db);
                ASSERT_TRUE(edit.exec(QStringLiteral("savepoint sweep")));
                // An integer primary key (the row id itself) cannot hold text at all.
                QStringList damaged;
                for (const QString& column : it.value())
                    if (edit.exec(QStringLiteral("update \"%1\" set \"%2\" = 'text ' || rowid").arg(table, column)))
                        damaged << column;
                    else
                        EXPECT_TRUE(edit.lastError().text().contains(QLatin1String("datatype mismatch")))
                            << table.toStdString() << "." << column.toStdString() << ": "
                            << edit.lastError().text().toStdString();
                const QString failures = DbRowChecks::networkFailures(db, -1).join(QLatin1Char('\n'));
                for (const QString& column : damaged) {
                    ++columns;
                    EXPECT_TRUE(failures.contains(QStringLiteral("表 %1 ").arg(table)) &&
                                failures.contains(QStringLiteral(" 列 %1 ").arg(column)))
                        << table.toStdString() << "." << column.toStdString();
                }
                ASSERT_TRUE(edit.exec(QStringLiteral("rollback to sweep")));
                ASSERT_TRUE(edit.exec(QStringLiteral("release sweep")));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    EXPECT_GT(columns, 100) << "the samples' tables with rows";
}

} // namespace
