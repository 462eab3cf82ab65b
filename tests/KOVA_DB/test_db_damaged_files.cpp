// Network files damaged or odd in the ways real files were found to be (a template file
// whose first open left a table without its network column, link rows with lane counts no
// editor gives, pages SQLite reports as malformed, odd version rows, numbers that are not
// numbers), saves made inside a caller's transaction, and a whole save interrupted part
// way. Each test makes its small file itself, from the shipped templates.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QStringList>

#include <cmath>
#include <limits>
#include <memory>

#include "Configuration.h"
#include "Connector.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "DbFailureList.h"
#include "DbSchema.h"
#include "DictionaryStore.h"
#include "DriveFollowedModelParamOVM.h"
#include "DriveFollowedModelParamWiedemann99.h"
#include "KovaTestDb.h"
#include "KovaTestSupport.h"
#include "Lane.h"
#include "Link.h"
#include "LogStore.h"
#include "Net.h"
#include "NetStoreV6.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "PendingRoadLanes.h"
#include "RoadStore.h"
#include "RoadStoreV6.h"
#include "RemovalStore.h"
#include "SettingsStore.h"
#include "SignalStore.h"
#include "Vertex.h"
#include "WriterTransaction.h"
#include "test_db_core_support.h"
#include "test_db_record_compare.h"
#include "test_db_v6_road_support.h"
#include "test_db_v6_support.h"

using namespace dbcoretest;

namespace {

// Doubles as the suffix of generated test names, where gtest accepts only letters, digits and
// underscores, so the returned text must keep to those. Whatever is not MultiNetwork is called
// schema5.
const char* generationName(DbSchema::Generation gen)
{
    return gen == DbSchema::MultiNetwork ? "schema6" : "schema5";
}

// Every failure either layer recorded, joined for messages.
QString recordedFailures()
{
    // The two layers keep separate failure lists, so both are walked, DBTools first. With nothing
    // recorded the join gives an empty string, which is why tests can compare the result with
    // QString() to say that no failure happened.
    QStringList texts;
    for (const CallDbResult& r : DBTools::mlCallDbResult)
        texts << r.errorText;
    for (const CallDbResult& r : DBTools_V6::mlCallDbResult)
        texts << r.errorText;
    return texts.join(QStringLiteral(" | "));
}

// Matches a case-sensitive piece of the joined text, so it tells that some failure mentions the
// text but not which layer recorded it. Failures left from an earlier step match as well; clear
// the lists before the step under test.
bool anyFailureContains(const QString& text)
{
    return recordedFailures().contains(text);
}

// Base of the SQLite tests below: it gives each test its own file path and an emptied global
// network. A test first makes the file (makeFile or openFresh), damages it while it is closed or
// through gDB, then clears the failure lists and runs the step it checks. The lists and gNet are
// global, so what one step leaves there is seen by the next.
class DamagedFileTest : public DbCoreFixture
{
protected:
    // The base fixture is set up first, then the state it shares with the road code is put to
    // known values: the V6 failure list, gNet and its scale of 1. The file is named after suite
    // and test so that tests do not meet in one file.
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        DBTools_V6::mlCallDbResult.clear();
        dbv6road::resetNet();
        gNet.config()->scale = 1;
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        // Names of parameterised tests contain slashes, which would be read as directories. Suite
        // "Generations/DamagedIndex" and test "X/schema5" become
        // "Generations_DamagedIndex_X_schema5.kova".
        mPath = tempPath(QStringLiteral("%1_%2.kova")
                             .arg(QString::fromLatin1(info->test_suite_name()), QString::fromLatin1(info->name()))
                             .replace(QLatin1Char('/'), QLatin1Char('_')));
    }
    void TearDown() override
    {
        // Lanes still pending are completed before the network is reset, and the base fixture is
        // torn down last, the reverse of SetUp.
        PendingRoadLanes::complete();
        dbv6road::resetNet();
        DBTools_V6::mlCallDbResult.clear();
        DbCoreFixture::TearDown();
    }

    // A fresh file of the generation from the shipped template (not opened).
    void makeFile(DbSchema::Generation gen)
    {
        // An ASSERT in a helper leaves only the helper. The calling test runs on after a failed
        // copy unless it asks HasFatalFailure itself.
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(gen), mPath, &error)) << error.toStdString();
    }
    // The file made from the template and opened as the application opens it.
    void openFresh(DbSchema::Generation gen)
    {
        // Leaves gDB open on the new file. Only the DBTools list is emptied afterwards, so an
        // entry the opening put in the V6 list would still show in recordedFailures.
        makeFile(gen);
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true)) << recordedFailures().toStdString();
        DBTools::mlCallDbResult.clear();
    }
    // Runs statements on the closed file through a connection of its own.
    void editFile(const QStringList& statements)
    {
        // The connection has a name of its own and is closed before returning, so the next open or
        // byte-wise read of the file finds the statements' changes in it and no second connection
        // holding it.
        QSqlDatabase db = openSqlite(mPath, QStringLiteral("damage"));
        for (const QString& statement : statements)
            exec(db, statement);
        closeConnection(db);
    }
    void clearFailures()
    {
        // Both lists have to go, because recordedFailures joins them; clearing one would let an
        // old failure of the other satisfy or break the next check.
        DBTools::mlCallDbResult.clear();
        DBTools_V6::mlCallDbResult.clear();
    }

    // Path of the test's own file, set in SetUp before any helper uses it.
    QString mPath;
};

// ------------------------------------------------------------------------------------
// A schema-6 file from the template: two networks saved in turn, each read back
// ------------------------------------------------------------------------------------

class DamagedTemplateSave : public DamagedFileTest
{
protected:
    // Owns its links and connector through raw pointers. Hand it on by reference, as the helpers
    // do: a copy would delete the same objects a second time.
    struct Network
    {
        long id = 0;
        QList<Link*> links;
        Connector* connector = nullptr;
        ~Network()
        {
            // The connector was built on the links, so it goes before them. A network whose build
            // never ran is fine too, since deleting a null pointer and an empty list does nothing.
            delete connector;
            qDeleteAll(links);
        }
    };

    // The same ids in both networks; the second network's first link has one lane more.
    static void build(Network& net, long id)
    {
        // For id 1 the shift dx is 0 and the first link gets 2 + 1 - 1 = 2 lanes; for id 2 the
        // shift is 1000 and it gets 2 + 2 - 1 = 3. Rows read from the wrong network therefore
        // differ in position and in lane count although their ids are equal.
        net.id = id;
        const double dx = id == 1 ? 0.0 : 1000.0;
        net.links.append(dbv6road::makeLink(id, 1, 1, 1, dx, 2 + int(id) - 1, true));
        net.links.append(dbv6road::makeLink(id, 2, 4, 5, dx + 80, 2, false));
        net.connector = dbv6road::makeConnector(id, 1, net.links[0], net.links[1], 1, dx);
    }

    // One save as the window's saver makes it: one transaction around the removal of the
    // network's rows and every writer.
    void save(Network& net)
    {
        // The order matters: old rows go first, because the new ones may carry the same ids, and
        // links are written before the connector that joins them. Each writer gets false, so none
        // opens a transaction of its own. The failure lists must be empty on entry, since the last
        // line expects them empty.
        SCOPED_TRACE(QStringLiteral("saving network %1").arg(net.id).toStdString());
        ASSERT_TRUE(gDB.transaction());
        // The writers are checked with EXPECT and not ASSERT: an ASSERT would return from the
        // function with the transaction still open, and the next save could not begin.
        EXPECT_TRUE(NetworkStores(gDB, net.id).removalStore().removeNetData(false, NetRowOwners()).recorded())
            << recordedFailures().toStdString();
        dbv6road::addVehicleTypes(gDB, net.id);
        EXPECT_TRUE(NetworkStores(gDB, net.id).roadStore().insertLinks(net.links, false).recorded())
            << recordedFailures().toStdString();
        QList<Connector*> connectors{net.connector};
        EXPECT_TRUE(NetworkStores(gDB, net.id).roadStore().insertConnectors(connectors, false).recorded())
            << recordedFailures().toStdString();
        ASSERT_TRUE(gDB.commit());
        EXPECT_EQ(recordedFailures(), QString());
    }

    // Emptying gNet first makes the objects come from the file and not from what an earlier read
    // left in memory. The ids are compared as whole lists, so a row too many, for example one of
    // the other network, fails as surely as a missing one.
    void expectReadBack(Network& net)
    {
        SCOPED_TRACE(QStringLiteral("reading network %1").arg(net.id).toStdString());
        dbv6road::resetNet();
        QList<long> linkIds;
        EXPECT_TRUE(NetworkStores(gDB, net.id).roadStore().linkIds(linkIds).recorded());
        EXPECT_EQ(linkIds, (QList<long>{1, 2}));
        for (Link* expected : qAsConst(net.links)) {
            Link* read = NetworkStores(gDB, net.id).roadStore().link(expected->linkID).recorded();
            // Stops before the comparison, which dereferences the pointer.
            ASSERT_NE(read, nullptr);
            dbcompare::expectSameLink(*expected, *read);
        }
        QList<long> connectorIds;
        EXPECT_TRUE(NetworkStores(gDB, net.id).roadStore().connectorIds(connectorIds).recorded());
        EXPECT_EQ(connectorIds, QList<long>{1});
        Connector* read = NetworkStores(gDB, net.id).roadStore().connector(1).recorded();
        ASSERT_NE(read, nullptr);
        // Only the expected connector is sorted, which changes net.connector in place; the one
        // read back is compared in the order the store delivers.
        dbv6road::sortLaneConnectors(net.connector);
        dbcompare::expectSameConnector(*net.connector, *read);
        EXPECT_EQ(recordedFailures(), QString());
    }
};

// Covers both the strictly and the loosely keyed tables by asking the schema's own lists, so a
// table added to either list is checked here without a change to the test.
TEST_F(DamagedTemplateSave, EveryNetworkTableHasItsNetworkColumnAfterTheFirstOpen)
{
    openFresh(DbSchema::MultiNetwork);
    QStringList tables = DbSchema::networkTables();
    tables << DbSchema::looselyKeyedNetworkTables();
    for (const QString& table : qAsConst(tables)) {
        // The lists may name a table this file does not hold; such a name is passed over.
        if (DBTools_V6::tableExists(gDB, table))
            EXPECT_TRUE(DBTools_V6::tableHasColumn(gDB, table, QStringLiteral("NetId"))) << qPrintable(table);
    }
    // Asked outside the guard above, so this table cannot drop out of the check by being absent.
    EXPECT_TRUE(DBTools_V6::tableHasColumn(gDB, QStringLiteral("AccidentZoneInterval"), QStringLiteral("NetId")));
}

// Networks 1 and 2 use the same link and connector ids, so only the network column keeps them
// apart. If the removal in the repeated save took too little, the re-inserted ids would clash with
// the old rows; if it took too much, reading the second network back would fail.
TEST_F(DamagedTemplateSave, TwoNetworksSavedInTurnReadBackWhole)
{
    openFresh(DbSchema::MultiNetwork);
    ASSERT_TRUE(
        NetStoreV6(gDB, 1, 6)
            .insertNet(QStringLiteral("first"), QPointF(), QStringLiteral("test"), QString(), QString(), true, true)
            .recorded());
    ASSERT_TRUE(
        NetStoreV6(gDB, 2, 6)
            .insertNet(QStringLiteral("second"), QPointF(), QStringLiteral("test"), QString(), QString(), false, true)
            .recorded());
    Network first, second;
    build(first, 1);
    build(second, 2);
    save(first);
    save(second);
    // Saving the first network again replaces its rows and leaves the second's alone.
    save(first);
    expectReadBack(first);
    expectReadBack(second);
}

// The template holds no parameter tables of the OVM and Wiedemann models: the first open
// makes them, so each network of the file keeps and reads back its own sets.
TEST_F(DamagedTemplateSave, CarFollowingSetsOfEveryModelAreKeptPerNetwork)
{
    openFresh(DbSchema::MultiNetwork);
    // Both networks get the dictionary's sets before network 2 is changed, so network 1 has values
    // of its own to be compared at the end.
    for (long net : {1L, 2L})
        ASSERT_TRUE(NetworkStores(gDB, net).dictionaryStore().initDictionary(false).recorded())
            << recordedFailures().toStdString();
    clearFailures();

    // The values written differ from the dictionary's 13.0 and 0.4 checked below, so reading 21.5
    // and 0.75 back proves that the save reached the row.
    DriveFollowedModelParamOVM ovm;
    ovm.hc = 21.5;
    ovm.alpha = 0.75;
    ASSERT_TRUE(NetworkStores(gDB, 2).settingsStore().saveDriveFollowedModelParamOVM(ovm, true).recorded())
        << recordedFailures().toStdString();
    DriveFollowedModelParamWiedemann99 w99;
    w99.CC0 = 3.25;
    ASSERT_TRUE(NetworkStores(gDB, 2).settingsStore().saveDriveFollowedModelParamWiedemann99(w99, true).recorded())
        << recordedFailures().toStdString();

    DriveFollowedModelParamOVM readOvm;
    ASSERT_TRUE(NetworkStores(gDB, 2).settingsStore().selectDriveFollowedModelParamOVM(readOvm).recorded())
        << recordedFailures().toStdString();
    EXPECT_DOUBLE_EQ(readOvm.hc, 21.5);
    EXPECT_DOUBLE_EQ(readOvm.alpha, 0.75);
    DriveFollowedModelParamWiedemann99 readW99;
    ASSERT_TRUE(NetworkStores(gDB, 2).settingsStore().selectDriveFollowedModelParamWiedemann99(readW99).recorded());
    EXPECT_DOUBLE_EQ(readW99.CC0, 3.25);
    // The other network keeps the dictionary's set.
    DriveFollowedModelParamOVM firstOvm;
    // Set to 0 so that the 13.0 expected below can come only from the select and not from the
    // object's initial value.
    firstOvm.hc = 0;
    ASSERT_TRUE(NetworkStores(gDB, 1).settingsStore().selectDriveFollowedModelParamOVM(firstOvm).recorded());
    EXPECT_DOUBLE_EQ(firstOvm.hc, 13.0);
    EXPECT_DOUBLE_EQ(firstOvm.alpha, 0.4);
    EXPECT_EQ(recordedFailures(), QString());
}

// A file whose first open (by an earlier build) created AccidentZoneInterval without its
// network column: the next open gives it the column and saves succeed.
TEST_F(DamagedTemplateSave, IntervalTableWithoutNetworkColumnIsMendedOnOpen)
{
    // The file is made but not opened, so the statements that follow shape the table before the
    // application sees the file for the first time.
    makeFile(DbSchema::MultiNetwork);
    editFile({QStringLiteral("drop table AccidentZoneInterval"),
              QStringLiteral("CREATE TABLE AccidentZoneInterval (intervalID Bigint not null, accidentZoneID Bigint "
                             "not null, startTime Bigint not null, endTime Bigint not null, zoneLength Numeric(9, 3) "
                             "not null, location Numeric(9, 3) not null, limitedSpeed Numeric(9, 2) not null, "
                             "controlLength Numeric(9, 2) not null, lAccidentZoneWithLaneNumber TEXT not null, "
                             "constraint PK_ACCIDENTZONEINTERVAL primary key (intervalID))")});
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true)) << recordedFailures().toStdString();
    // The column must be there as soon as the open returns. The removal after it is a writer at
    // work on the mended file, and it must succeed for network 1.
    EXPECT_TRUE(DBTools_V6::tableHasColumn(gDB, QStringLiteral("AccidentZoneInterval"), QStringLiteral("NetId")));
    DBTools::mlCallDbResult.clear();
    EXPECT_TRUE(NetworkStores(gDB, 1).removalStore().removeNetData(true, NetRowOwners()).recorded())
        << recordedFailures().toStdString();
}

// ------------------------------------------------------------------------------------
// Lane counts no editor gives, on a link without lane rows
// ------------------------------------------------------------------------------------

class DamagedLaneCount : public DamagedFileTest, public testing::WithParamInterface<DbSchema::Generation>
{};

// Runs the same link through a list of stored lane counts. A refused count must give a null link,
// leave no trace of it in gNet and record a failure naming the link; an accepted one must build
// just that many lanes and record nothing.
TEST_P(DamagedLaneCount, CountBeyondTheEditorsIsARecordedFailureNotALoop)
{
    openFresh(GetParam());
    std::unique_ptr<Link> link(dbv6road::makeLink(1, 7, 70, 70, 0, 2, false));
    ASSERT_TRUE(NetworkStores(gDB, 1).roadStore().insertLink(link.get(), true).recorded())
        << recordedFailures().toStdString();
    const bool multiNet = GetParam() == DbSchema::MultiNetwork;
    // Without lane rows the reader has only the laneNumber of the link row to build lanes from,
    // which is the path where an absurd count would matter.
    exec(gDB, QStringLiteral("delete from Lane"));

    struct Case
    {
        const char* stored; // SQL literal
        bool refused;
        int lanes; // lanes generated when accepted
    };
    // SQLite reads 9e999 as infinity because it overflows a double. 2147483648 is one more than a
    // signed 32-bit integer holds and 32768 one more than a signed 16-bit one. The accepted 3
    // differs from the 2 lanes the link was made with, so it shows that the count came from the
    // edited row.
    const Case cases[] = {
        {"1e9", true, 0},    {"2147483648", true, 0}, {"9e999", true, 0}, {"-9e999", true, 0},
        {"100000", true, 0}, {"32768", true, 0},      {"-1", true, 0},    {"3", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case starts without link 7 in gNet and without old failures; otherwise the checks
        // for a refused count could be answered by the case before.
        dbv6road::resetNet();
        clearFailures();
        // No where clause is needed, as the file holds a single link.
        exec(gDB, QStringLiteral("update Link set laneNumber = %1").arg(QLatin1String(c.stored)));
        Link* read = NetworkStores(gDB, 1).roadStore().link(7).recorded();
        if (c.refused) {
            EXPECT_EQ(read, nullptr);
            EXPECT_EQ(gNet.getLinkById(7), nullptr);
            // The text looked for means "link 7": a user must be able to tell which link was
            // refused.
            EXPECT_TRUE(anyFailureContains(QStringLiteral("路段 7"))) << recordedFailures().toStdString();
        } else {
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->mlLane.size(), c.lanes);
            EXPECT_EQ(recordedFailures(), QString());
        }
    }
    // Reading odd counts must not change what the file is taken for: the multi-network test still
    // agrees with the generation it was made from.
    EXPECT_EQ(multiNet, DBTools::isMultiNetDatabase(gDB));
}

// Runs the suite once on each generation; the lambda turns the parameter into the readable end of
// the test's name.
INSTANTIATE_TEST_SUITE_P(Generations, DamagedLaneCount, testing::Values(DbSchema::Current, DbSchema::MultiNetwork),
                         [](const testing::TestParamInfo<DbSchema::Generation>& info) {
                             return std::string(generationName(info.param));
                         });

// Needs no file: it puts the count straight into a Link. The list holds the first value past the
// limit, kMaxLaneCount + 1, the first below it, -1, and NaN, for which every ordered comparison is
// false, so a test written only as "too big or too small" would let it through.
TEST(DamagedLaneCountRecord, CreateLanesBuildsNothingFromAnUnbuildableCount)
{
    for (double count : {1e9, 2147483648.0, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN(), double(Link::kMaxLaneCount + 1), -1.0}) {
        Link link;
        link.laneNumber = count;
        link.createLanes();
        EXPECT_TRUE(link.mlLane.isEmpty()) << count;
        EXPECT_FALSE(Link::isBuildableLaneCount(count)) << count;
    }
    // Both ends of the range count as buildable: the limit itself and 0.
    EXPECT_TRUE(Link::isBuildableLaneCount(Link::kMaxLaneCount));
    EXPECT_TRUE(Link::isBuildableLaneCount(0));
}

// ------------------------------------------------------------------------------------
// Files SQLite reports as malformed
// ------------------------------------------------------------------------------------

class DamagedMalformed : public DamagedFileTest, public testing::WithParamInterface<DbSchema::Generation>
{
protected:
    // A saved link, then the Link table's root page overwritten with zeros.
    void makeMalformedFile()
    {
        // Expects no connection of its own left behind: the file is damaged only after everything
        // is closed. Since ASSERTs return from this helper alone, callers check HasFatalFailure
        // before they go on.
        openFresh(GetParam());
        std::unique_ptr<Link> link(dbv6road::makeLink(1, 7, 70, 70, 0, 2, false));
        ASSERT_TRUE(NetworkStores(gDB, 1).roadStore().insertLink(link.get(), true).recorded())
            << recordedFailures().toStdString();
        // Read while the database is still open, because the byte offsets further down are
        // computed from it.
        const int pageSize = scalar(gDB, QStringLiteral("PRAGMA page_size")).toInt();
        ASSERT_GT(pageSize, 0);
        // The table's pages and those of its indexes (a select may read an index only).
        QList<int> rootPages;
        {
            // The block ends the query's life before the connections are closed; a live query
            // would keep its connection in use. Page 1 is left out because it carries the file
            // header and the schema table, without which the file would not be taken for a
            // database at all.
            QSqlQuery query(gDB);
            ASSERT_TRUE(query.exec(QStringLiteral("select rootpage from sqlite_master where tbl_name = 'Link' and "
                                                  "rootpage > 1")));
            while (query.next())
                rootPages.append(query.value(0).toInt());
        }
        ASSERT_FALSE(rootPages.isEmpty());
        // Closing comes before the bytes are read, so the copy edited and written back is the
        // finished file.
        closeAllConnections();
        QByteArray bytes = readFile(mPath);
        // SQLite numbers pages from 1. With pages of 4096 bytes, page 5 covers bytes 16384 to
        // 20479, hence (page - 1) * pageSize as the start and page * pageSize as the least file
        // size. The zeros have the same length as what they replace, so later pages stay where
        // they are.
        for (int page : qAsConst(rootPages)) {
            ASSERT_GE(bytes.size(), page * pageSize);
            bytes.replace((page - 1) * pageSize, pageSize, QByteArray(pageSize, '\0'));
        }
        writeFile(mPath, bytes);
    }
};

// The bytes are taken after the damage and compared after the refused open, so any repair, upgrade
// or version stamp the open tried to write would show. The message sought says that the network
// file is damaged.
TEST_P(DamagedMalformed, OpeningRefusesTheFileAndLeavesItAsItWas)
{
    makeMalformedFile();
    // A failed ASSERT inside makeMalformedFile does not end this test, and without the damaged
    // file the checks below would mean nothing.
    if (HasFatalFailure())
        return;
    const QByteArray before = readFile(mPath);
    clearFailures();
    EXPECT_FALSE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    EXPECT_FALSE(gDB.isOpen());
    EXPECT_TRUE(anyFailureContains(QStringLiteral("网络文件已损坏"))) << recordedFailures().toStdString();
    EXPECT_EQ(readFile(mPath), before);
}

TEST_P(DamagedMalformed, IdListsAnswerFalseAndRecordTheFailedSelect)
{
    makeMalformedFile();
    if (HasFatalFailure())
        return;
    // Opened past the check, as a connection a caller made itself.
    gDB = openSqlite(mPath, QStringLiteral("malformed"));
    // What opening the damaged file may have recorded is dropped, so the failure found below
    // belongs to the select.
    clearFailures();
    QList<long> ids;
    // An empty list alone would look like a network without links; the false answer is what tells
    // the caller that the ids could not be read. The word sought is from SQLite's own error text.
    EXPECT_FALSE(NetworkStores(gDB, 1).roadStore().linkIds(ids).recorded());
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_TRUE(anyFailureContains(QStringLiteral("malformed"))) << recordedFailures().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Generations, DamagedMalformed, testing::Values(DbSchema::Current, DbSchema::MultiNetwork),
                         [](const testing::TestParamInfo<DbSchema::Generation>& info) {
                             return std::string(generationName(info.param));
                         });

// ------------------------------------------------------------------------------------
// An index that lacks rows of its table (the file's pages are sound)
// ------------------------------------------------------------------------------------

class DamagedIndex : public DamagedFileTest, public testing::WithParamInterface<DbSchema::Generation>
{};

// The damage here sits between table and index while every page is readable, so a check that only
// walked the pages would accept the file. The open must refuse it, name the index and write
// nothing.
TEST_P(DamagedIndex, IndexThatLacksRowsIsRefusedAtOpenAndTheFileLeftAsItWas)
{
    openFresh(GetParam());
    // Link 7 with its 3 lanes is the one hidden from the index; link 8 keeps its entries, so the
    // index is incomplete and not empty.
    std::unique_ptr<Link> damaged(dbv6road::makeLink(1, 7, 70, 70, 0, 3, false));
    std::unique_ptr<Link> sound(dbv6road::makeLink(1, 8, 80, 80, 100, 2, false));
    QList<Link*> links{damaged.get(), sound.get()};
    ASSERT_TRUE(NetworkStores(gDB, 1).roadStore().insertLinks(links, true).recorded())
        << recordedFailures().toStdString();
    closeAllConnections();
    const bool multi = GetParam() == DbSchema::MultiNetwork;
    const QString index = multi ? QStringLiteral("IX_LANE_NET_LINKID") : QStringLiteral("IX_LANE_LINKID");
    // The helper answers with an error text, so an empty string means that the rows are hidden.
    ASSERT_EQ(kovatest::hideRowsFromIndex(mPath, index, QStringLiteral("linkID = 7")), QString());

    // The lanes are in the table, but a look-up through the index (the readers' way to a
    // link's lanes) misses them without a failure.
    {
        // "not indexed" forces a scan of the table and finds 3 lanes; "indexed by" forces the
        // damaged index and finds 0. In schema 6 the index is that of network and link together,
        // so the condition names both columns.
        QSqlDatabase db = openSqlite(mPath, QStringLiteral("lookup"));
        const QString where = multi ? QStringLiteral("where NetId = 1 and linkID = 7") : QStringLiteral("where linkID = 7");
        EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from Lane not indexed %1").arg(where)).toInt(), 3);
        EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from Lane indexed by %1 %2").arg(index, where)).toInt(), 0);
        closeConnection(db);
    }

    const QByteArray before = readFile(mPath);
    clearFailures();
    EXPECT_FALSE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    EXPECT_FALSE(gDB.isOpen());
    EXPECT_TRUE(anyFailureContains(QStringLiteral("网络文件已损坏"))) << recordedFailures().toStdString();
    EXPECT_TRUE(anyFailureContains(index)) << recordedFailures().toStdString();
    EXPECT_EQ(readFile(mPath), before);
}

INSTANTIATE_TEST_SUITE_P(Generations, DamagedIndex, testing::Values(DbSchema::Current, DbSchema::MultiNetwork),
                         [](const testing::TestParamInfo<DbSchema::Generation>& info) {
                             return std::string(generationName(info.param));
                         });

// A failed select on a table that is there answers false; a table an older file lacks
// still lists nothing without a failure.
TEST_F(DamagedFileTest, IdListsTellAFailedSelectFromAMissingTable)
{
    // Two ways for a list to come back empty, which callers must tell apart: TrafficLight is
    // dropped, so there is nothing to list and the answer is true; Connector keeps its rows' table
    // but loses the column the select names, so the answer is false.
    openFresh(DbSchema::Current);
    exec(gDB, QStringLiteral("drop table TrafficLight"));
    clearFailures();
    QList<long> ids;
    EXPECT_TRUE(NetworkStores(gDB, 1).signalStore().controllerIds(ids).recorded());
    EXPECT_EQ(recordedFailures(), QString());
    // Renaming the column leaves the table in place, so the store cannot take it for a table that
    // an older file lacks.
    exec(gDB, QStringLiteral("alter table Connector rename column connID to connIdOld"));
    EXPECT_FALSE(NetworkStores(gDB, 1).roadStore().connectorIds(ids).recorded());
    EXPECT_TRUE(ids.isEmpty());
    // Compared without regard to case, so the check does not hang on how the statement spells the
    // column.
    EXPECT_TRUE(recordedFailures().contains(QStringLiteral("connID"), Qt::CaseInsensitive))
        << recordedFailures().toStdString();
}

// ------------------------------------------------------------------------------------
// Version rows
// ------------------------------------------------------------------------------------

struct VersionCase
{
    // Ends the generated test's name, so letters, digits and underscores only.
    const char* name;
    // The template the file is made from, which fixes its real tables whatever its version row
    // says.
    DbSchema::Generation file;
    // Pasted into the update statement unchanged, so a text value brings its own quotes, as in
    // 'five'.
    const char* stored; // SQL literal of versionId
};

class DamagedVersion : public DamagedFileTest, public testing::WithParamInterface<VersionCase>
{};

// The version row is altered before the application ever opens the file, and the bytes are taken
// after that. The failure has to name the file's path, and the refusal must come before anything
// is written.
TEST_P(DamagedVersion, OddVersionRowIsRefusedAndTheFileLeftAsItWas)
{
    const VersionCase& c = GetParam();
    makeFile(c.file);
    editFile({QStringLiteral("update DbVersion set versionId = %1").arg(QLatin1String(c.stored))});
    const QByteArray before = readFile(mPath);
    EXPECT_FALSE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    EXPECT_FALSE(gDB.isOpen());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_TRUE(anyFailureContains(mPath)) << recordedFailures().toStdString();
    EXPECT_EQ(readFile(mPath), before);
}

// The fraction 5.5 would pass for 5 if it were cut to an integer, and 1e30 does not fit 64 bits.
// In schema5SaysSix and schema6SaysFive the number is a known version but contradicts the tables,
// so looking at the number alone is not enough.
INSTANTIATE_TEST_SUITE_P(Rows, DamagedVersion,
                         testing::Values(VersionCase{"beyond32bits", DbSchema::Current, "3000000000"},
                                         VersionCase{"beyond64bits", DbSchema::Current, "1e30"},
                                         VersionCase{"negative", DbSchema::Current, "-5"},
                                         VersionCase{"zero", DbSchema::Current, "0"},
                                         VersionCase{"fraction", DbSchema::Current, "5.5"},
                                         VersionCase{"text", DbSchema::Current, "'five'"},
                                         VersionCase{"schema5SaysSix", DbSchema::Current, "6"},
                                         VersionCase{"schema6SaysFive", DbSchema::MultiNetwork, "5"},
                                         VersionCase{"newerThanThisBuild", DbSchema::MultiNetwork, "7"}),
                         [](const testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

// Cut to 32 bits, 3000000000 would become 3000000000 - 4294967296 = -1294967296. The reader must
// answer 0 instead, and the file must not count as a multi-network one.
TEST_F(DamagedFileTest, VersionBeyond32BitsIsNeverReadAsANegativeVersion)
{
    makeFile(DbSchema::Current);
    editFile({QStringLiteral("update DbVersion set versionId = 3000000000")});
    QSqlDatabase db = openSqlite(mPath, QStringLiteral("version"));
    EXPECT_EQ(DBTools::selectDbVersion(db), 0);
    EXPECT_FALSE(DBTools::isMultiNetDatabase(db));
    closeConnection(db);
}

// ------------------------------------------------------------------------------------
// Writers inside a caller's transaction
// ------------------------------------------------------------------------------------

class DamagedCallerTransaction : public DamagedFileTest, public testing::WithParamInterface<DbSchema::Generation>
{
protected:
    long count(const char* table)
    {
        return scalar(gDB, QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toLongLong();
    }
};

// The outer transaction holds a good link when a writer that wants its own transaction fails. A
// plain ROLLBACK by that writer would end the caller's transaction and lose the good link; the
// counts of 1 link, 3 vertices and 2 lanes after the commit show that just the first link stayed.
TEST_P(DamagedCallerTransaction, FailingWriterKeepsTheCallersWork)
{
    openFresh(GetParam());
    std::unique_ptr<Link> first(dbv6road::makeLink(1, 1, 1, 1, 0, 2, false));
    std::unique_ptr<Link> again(dbv6road::makeLink(1, 1, 1, 1, 0, 2, false));
    ASSERT_TRUE(gDB.transaction());
    ASSERT_TRUE(NetworkStores(gDB, 1).roadStore().insertLink(first.get(), false).recorded())
        << recordedFailures().toStdString();
    // The same ids again, in a transaction of the writer's own: refused by the keys.
    EXPECT_FALSE(NetworkStores(gDB, 1).roadStore().insertLink(again.get(), true).recorded());
    // The writer must not have ended the transaction either way, or the commit below would have
    // nothing to commit.
    EXPECT_TRUE(WriterTransaction::isOpen(gDB));
    ASSERT_TRUE(gDB.commit());
    EXPECT_EQ(count("Link"), 1);
    EXPECT_EQ(count("Vertex"), 3);
    EXPECT_EQ(count("Lane"), 2);
}

// Three kinds of writer, a link, a log entry and a removal, each run inside the caller's
// transaction with no commit of their own. Had one of them committed, the roll-back at the end
// could not bring the counts back to where they began.
TEST_P(DamagedCallerTransaction, SucceedingWriterLeavesTheCommitToTheCaller)
{
    openFresh(GetParam());
    std::unique_ptr<Link> first(dbv6road::makeLink(1, 1, 1, 1, 0, 2, false));
    std::unique_ptr<Link> second(dbv6road::makeLink(1, 2, 4, 5, 80, 2, false));
    // Taken before the transaction because the log need not be empty in a fresh file; the
    // roll-back is measured against this number and not against 0.
    const long logEntries = count("Logger");
    ASSERT_TRUE(gDB.transaction());
    ASSERT_TRUE(NetworkStores(gDB, 1).roadStore().insertLink(first.get(), false).recorded());
    EXPECT_TRUE(NetworkStores(gDB, 1).roadStore().insertLink(second.get(), true).recorded())
        << recordedFailures().toStdString();
    EXPECT_TRUE(NetworkStores(gDB, 1)
                    .logStore()
                    .logInfo(QStringLiteral("save"), QStringLiteral("2024-01-01 00:00:00"))
                    .recorded())
        << recordedFailures().toStdString();
    EXPECT_TRUE(NetworkStores(gDB, 7).removalStore().removeNetData(true, NetRowOwners()).recorded())
        << recordedFailures().toStdString();
    // Still the caller's transaction: rolling it back leaves nothing of either link.
    EXPECT_TRUE(WriterTransaction::isOpen(gDB));
    ASSERT_TRUE(gDB.rollback());
    EXPECT_EQ(count("Link"), 0);
    EXPECT_EQ(count("Vertex"), 0);
    EXPECT_EQ(count("Logger"), logEntries);
}

// The counterpart of the two tests above: with no transaction open, the writer begins one and has
// ended it by the time it returns.
TEST_P(DamagedCallerTransaction, WriterOnItsOwnStillCommits)
{
    openFresh(GetParam());
    std::unique_ptr<Link> link(dbv6road::makeLink(1, 1, 1, 1, 0, 2, false));
    EXPECT_FALSE(WriterTransaction::isOpen(gDB));
    ASSERT_TRUE(NetworkStores(gDB, 1).roadStore().insertLink(link.get(), true).recorded())
        << recordedFailures().toStdString();
    EXPECT_FALSE(WriterTransaction::isOpen(gDB));
    EXPECT_EQ(count("Link"), 1);
}

INSTANTIATE_TEST_SUITE_P(Generations, DamagedCallerTransaction,
                         testing::Values(DbSchema::Current, DbSchema::MultiNetwork),
                         [](const testing::TestParamInfo<DbSchema::Generation>& info) {
                             return std::string(generationName(info.param));
                         });

// The same on a server, where a second BEGIN inside a transaction is only a warning.
class DamagedCallerTransactionPostgres : public dbv6test::PostgresV6Test
{
protected:
    DamagedCallerTransactionPostgres() : PostgresV6Test(QStringLiteral("damaged_txn_pg")) {}
    // The road objects are cleared before the base class takes its connection down.
    void TearDown() override
    {
        dbv6road::resetNet();
        PostgresV6Test::TearDown();
    }
    long links() { return scalar(db(), QStringLiteral("select count(*) from Link")).toLongLong(); }
};

// Checks both outcomes on one connection, with the link count carried from step to step: 1 after
// the kept insert, 1 after the roll-back, 2 after the writer's own commit.
TEST_F(DamagedCallerTransactionPostgres, WritersJoinTheCallersTransaction)
{
    if (!ready())
        return;
    std::unique_ptr<Link> first(dbv6road::makeLink(1, 1, 1, 1, 0, 2, false));
    std::unique_ptr<Link> again(dbv6road::makeLink(1, 1, 1, 1, 0, 2, false));
    std::unique_ptr<Link> second(dbv6road::makeLink(1, 2, 4, 5, 80, 2, false));
    // A failing writer takes back only its own rows; the caller's commit keeps the first.
    ASSERT_TRUE(db().transaction());
    ASSERT_TRUE(RoadStoreV6(db(), 1, 6).insertLink(first.get(), false).recorded());
    // After a failed statement PostgreSQL refuses further work in the transaction, and a COMMIT
    // then ends as a roll-back. That the commit below keeps the first link shows that the writer
    // went back to the point where it had started.
    EXPECT_FALSE(RoadStoreV6(db(), 1, 6).insertLink(again.get(), true).recorded());
    EXPECT_TRUE(WriterTransaction::isOpen(db()));
    ASSERT_TRUE(db().commit());
    EXPECT_EQ(links(), 1);
    // A succeeding writer leaves the commit to the caller: the roll-back takes it back.
    ASSERT_TRUE(db().transaction());
    EXPECT_TRUE(RoadStoreV6(db(), 1, 6).insertLink(second.get(), true).recorded());
    EXPECT_TRUE(WriterTransaction::isOpen(db()));
    ASSERT_TRUE(db().rollback());
    EXPECT_EQ(links(), 1);
    EXPECT_FALSE(WriterTransaction::isOpen(db()));
    // On its own the writer commits.
    EXPECT_TRUE(RoadStoreV6(db(), 1, 6).insertLink(second.get(), true).recorded());
    // The same link object is written again under the same ids, which works only because the
    // roll-back really removed its rows.
    EXPECT_EQ(links(), 2);
}

// The server process ends while it runs a writer's own COMMIT (a deferred trigger ends it): the
// writer cannot tell whether its rows were stored, and its failure says exactly that.
TEST_F(DamagedCallerTransactionPostgres, AWritersCommitThatLosesTheServerSaysTheOutcomeIsUnknown)
{
    if (!ready())
        return;
    // The function has to exist before the trigger that calls it. Being initially deferred, the
    // trigger does not run at the insert but inside COMMIT, so the insert succeeds and the
    // connection breaks at the one moment when the outcome cannot be known.
    for (const char* statement :
         {"create function kova_end_at_commit() returns trigger language plpgsql as $$ begin perform "
          "pg_terminate_backend(pg_backend_pid()); return null; end $$",
          "create constraint trigger kova_end_at_commit after insert on Link deferrable initially deferred for each "
          "row execute procedure kova_end_at_commit()"})
        ASSERT_TRUE(QSqlQuery(db()).exec(QString::fromLatin1(statement))) << statement;
    std::unique_ptr<Link> link(dbv6road::makeLink(1, 1, 1, 1, 0, 2, false));
    // The list may already hold failures, so its length is noted and only the entries added after
    // it are looked at.
    const int before = DbFailureList::snapshot().size();
    EXPECT_FALSE(RoadStoreV6(db(), 1, 6).insertLink(link.get(), true).recorded());
    const QList<CallDbResult> failures = DbFailureList::snapshot().mid(before);
    // Guards the call of first(), which needs a list that is not empty.
    ASSERT_FALSE(failures.isEmpty());
    // The text means "save result unknown". It must be in the first new failure, ahead of whatever
    // the broken connection brings after it.
    EXPECT_TRUE(failures.first().errorText.contains(QStringLiteral("保存结果未知")))
        << failures.first().errorText.toStdString();
}

// ------------------------------------------------------------------------------------
// A whole save as one transaction, interrupted part way
// ------------------------------------------------------------------------------------

TEST_F(DamagedTemplateSave, InterruptedSaveLeavesTheOldNetworkWhole)
{
    // The old network is committed by a normal save first, so the interrupted one has something to
    // lose. All its steps share one transaction, and the roll-back must undo the removal as well
    // as the new rows.
    openFresh(DbSchema::MultiNetwork);
    ASSERT_TRUE(
        NetStoreV6(gDB, 1, 6)
            .insertNet(QStringLiteral("first"), QPointF(), QStringLiteral("test"), QString(), QString(), true, true)
            .recorded());
    Network old;
    build(old, 1);
    save(old);

    // The new network: its rows are removed and new links written, then a link whose
    // point is not a number fails, and the saver rolls the whole save back.
    Network replacement;
    build(replacement, 1);
    // Built with the same id, the replacement is otherwise equal to the old network; the new name
    // is what would give away a row that survived the roll-back.
    replacement.links[0]->linkName = QStringLiteral("renamed");
    std::unique_ptr<Link> broken(dbv6road::makeLink(1, 9, 90, 90, 500, 1, false));
    broken->mlVertex[1]->x = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(gDB.transaction());
    // The writers that come before the broken link must succeed, so that the old rows are gone and
    // new ones in place when the failure strikes.
    EXPECT_TRUE(NetworkStores(gDB, 1).removalStore().removeNetData(false, NetRowOwners()).recorded());
    dbv6road::addVehicleTypes(gDB, 1);
    EXPECT_TRUE(NetworkStores(gDB, 1).roadStore().insertLinks(replacement.links, false).recorded());
    EXPECT_FALSE(NetworkStores(gDB, 1).roadStore().insertLink(broken.get(), false).recorded());
    ASSERT_TRUE(gDB.rollback());

    // Drops the failure expected from the broken link, because expectReadBack ends by requiring
    // that none is recorded.
    DBTools::mlCallDbResult.clear();
    expectReadBack(old);
}

// ------------------------------------------------------------------------------------
// Numbers that are not numbers
// ------------------------------------------------------------------------------------

class DamagedNumbers : public DamagedFileTest, public testing::WithParamInterface<DbSchema::Generation>
{};

// Spoils one number of a good link at a time. The refusal must name the link and the very vertex,
// field or lane, and no vertex row may be left behind.
TEST_P(DamagedNumbers, WriterNamesTheObjectAndWritesNothing)
{
    openFresh(GetParam());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        // A plain function pointer, which only a lambda without captures converts to; that is why
        // NaN and infinity are passed in as arguments.
        void (*spoil)(Link&, double, double);
        const char* named;
    };
    // The ids start at 1 while the lists start at 0, so mlVertex[1] is reported as vertex 2 and
    // mlLane[1] as lane 2. The z case uses minus infinity, so both signs are covered.
    const Case cases[] = {
        {"x not a number", [](Link& l, double n, double) { l.mlVertex[1]->x = n; }, "顶点 2"},
        {"y infinite", [](Link& l, double, double i) { l.mlVertex[0]->y = i; }, "顶点 1"},
        {"z infinite", [](Link& l, double, double i) { l.mlVertex[2]->z = -i; }, "顶点 3"},
        {"lane width", [](Link& l, double n, double) { l.laneWidth = n; }, "laneWidth"},
        {"lane's width", [](Link& l, double n, double) { l.mlLane[1]->width = n; }, "车道 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearFailures();
        std::unique_ptr<Link> link(dbv6road::makeLink(1, 3, 1, 1, 0, 2, false));
        c.spoil(*link, nan, inf);
        EXPECT_FALSE(NetworkStores(gDB, 1).roadStore().insertLink(link.get(), true).recorded());
        EXPECT_TRUE(anyFailureContains(QStringLiteral("路段 3"))) << recordedFailures().toStdString();
        EXPECT_TRUE(anyFailureContains(QString::fromUtf8(c.named))) << recordedFailures().toStdString();
        // SQLite stores NaN as NULL, so an unchecked value would come back as a NOT NULL violation
        // that names a column and no object. Its absence shows that the writer found the bad
        // number itself.
        EXPECT_FALSE(anyFailureContains(QStringLiteral("NOT NULL"))) << recordedFailures().toStdString();
        EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from Vertex")).toLongLong(), 0);
    }
    // The link's default infinite values are stored as they are.
    std::unique_ptr<Link> plain(dbv6road::makeLink(1, 3, 1, 1, 0, 2, false));
    // Infinity is refused only where a number must be finite; this field may hold it. Link id 3 is
    // free to use again because none of the refused writes left a row.
    plain->addValue = inf;
    clearFailures();
    EXPECT_TRUE(NetworkStores(gDB, 1).roadStore().insertLink(plain.get(), true).recorded())
        << recordedFailures().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Generations, DamagedNumbers, testing::Values(DbSchema::Current, DbSchema::MultiNetwork),
                         [](const testing::TestParamInfo<DbSchema::Generation>& info) {
                             return std::string(generationName(info.param));
                         });

} // namespace
