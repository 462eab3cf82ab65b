// Public transport, layer, network-row, parameter-set, change-log, run-settings and
// background-map writers and readers of DBTools on a fresh copy of the schema-5 template
// (the bus station and line round trips every back end shares are in
// test_db_roundtrips_facilities): write-then-read round trips, the readers' edge cases,
// the bus line writer that stops at its first failed row, own-transaction roll-back, the creation of a missing model
// parameter table, and the hand-over of a schema-6 file to the multi-network layer.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>
#include <mutex>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "ChangeLaneModelParam.h"
#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "DriveFollowedModelParam.h"
#include "DriveFollowedModelParamOVM.h"
#include "DriveFollowedModelParamWiedemann74.h"
#include "DriveFollowedModelParamWiedemann99.h"
#include "KovaTestSupport.h"
#include "LayerDbInfo.h"
#include "LayerStore.h"
#include "Link.h"
#include "LogStore.h"
#include "Logger.h"
#include "Net.h"
#include "NetStore.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "Node.h"
#include "PassengerArriving.h"
#include "RoadStore.h"
#include "RunSettings.h"
#include "SettingsStore.h"
#include "SpecialWords.h"
#include "TransitStore.h"
#include "Vertex.h"
#include "test_db_core_support.h"

namespace test_db_transit {

// A bus line and the station lines it lists (which the line does not own).
struct OwnedBusLine
{
    explicit OwnedBusLine(BusLine* read) : line(read) {}
    // The body runs before the members are destroyed, so the line is still alive while its stops
    // are deleted. The line may be null, as the reader answers for an unknown id. Deleting this
    // way needs distinct pointers: a stop listed twice has to be two objects.
    ~OwnedBusLine()
    {
        if (line)
            qDeleteAll(line->mlStationLine);
    }
    std::unique_ptr<BusLine> line;
};

BusStationLine* makeStop(long id, long stationId, long lineId, const QList<PassengerArriving*>& arrivals = {})
{
    auto* stop = new BusStationLine;
    stop->stationLineID = id;
    stop->busStationID = stationId;
    stop->busLineID = lineId;
    // Spreads the parking time over 12 to 18 by id, so that neighbouring stops differ: id 211
    // gives 12 + 1 = 13, id 212 gives 14.
    stop->parkingTime = 12 + static_cast<int>(id % 7);
    stop->leavingPercent = 25.5;
    stop->getOnTimePerson = 2.25;
    stop->getOutTimePerson = 1.75;
    stop->mlPassengerArriving = arrivals;
    return stop;
}

// Each test gets a fresh copy of the schema-5 template opened as gDB and an empty gNet.
class DbTransitTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mPath = kovatest::tempRoot() + QStringLiteral("/transit.kova");
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), mPath, &error))
            << error.toStdString();
        // The stores below work on gDB, so it must be open before a test adds its first link.
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
        gNet.config()->scale = 1;
    }

    // The stops outlive the bus lines of a test, which are locals and gone by now. Tests must
    // therefore not delete a stop obtained from stop().
    void TearDown() override { qDeleteAll(mStops); }

    // A straight link of two vertices written to the file; registered in gNet's link
    // table (which then owns it) unless asked otherwise.
    Link* addLink(long id, bool registered = true)
    {
        // Link 4, for example, runs from vertex 41 at (0, 80) to vertex 42 at (100, 80). The
        // factor 20 keeps links with different ids apart, and the factor 10 keeps their vertex ids
        // from clashing.
        auto* link = new Link;
        link->linkID = id;
        link->linkName = QStringLiteral("路段%1").arg(id);
        link->linkType = gSpecialWords.getWord(QStringLiteral("城市快速路"));
        link->laneColor = QStringLiteral("#ABCDEF");
        link->mlVertex.append(new Vertex(id * 10 + 1, 0, id * 20.0));
        link->mlVertex.append(new Vertex(id * 10 + 2, 100, id * 20.0));
        // The nodes reuse the ids and the very objects of the first and last vertex, so the link's
        // ends and its shape cannot disagree. The vertices must be in the list before this point.
        link->mpStartNode->nodeID = id * 10 + 1;
        link->mpStartNode->mpVertex = link->mlVertex.first();
        link->mpEndNode->nodeID = id * 10 + 2;
        link->mpEndNode->mpVertex = link->mlVertex.last();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the link.
        EXPECT_TRUE(NetworkStores(gDB, 0).roadStore().insertLink(link, true).recorded());
        if (registered) {
            // gNet's tables are shared, so the insertion is made under their lock.
            std::lock_guard<std::mutex> lock(gNet.tableLock());
            gNet.mhLink.insert(id, link);
        } else {
            // gNet does not free a link it does not know, so the fixture keeps it until the test
            // object is destroyed.
            mUnregistered.emplace_back(link);
        }
        return link;
    }

    void addStation(long id, Link* link)
    {
        // Only the row is wanted; the station object itself ends with this function and is not
        // entered in gNet.
        BusStation station(link, 1);
        station.busStationID = id;
        station.name = QStringLiteral("站%1").arg(id);
        ASSERT_TRUE(NetworkStores(gDB, 0).transitStore().insertStation(&station, true).recorded());
    }

    // Stops handed to a line under test are destroyed with the fixture.
    BusStationLine* stop(long id, long stationId, long lineId, const QList<PassengerArriving*>& arrivals = {})
    {
        // Ownership is taken before the pointer is handed out, so a test that stops at a failed
        // ASSERT still frees its stops.
        mStops.append(makeStop(id, stationId, lineId, arrivals));
        return mStops.last();
    }

    QString mPath;
    QList<BusStationLine*> mStops;
    std::vector<std::unique_ptr<Link>> mUnregistered;
};

// ---------------------------------------------------------------------------------------
// Bus lines and stations
// ---------------------------------------------------------------------------------------

TEST_F(DbTransitTest, BusLineReaderEdgeCases)
{
    Link* a = addLink(1);
    Link* b = addLink(2);
    // This link has a row in the file but no entry in gNet's link table, and the reader takes the
    // roads of a route from that table.
    Link* ghost = addLink(98, false);
    addStation(21, a);
    addStation(22, b);

    // A route of unregistered roads only gives no line.
    BusLine lost;
    lost.busLineID = 6;
    lost.mlLink = {ghost};
    lost.mlStationLine = {stop(201, 21, 6)};
    ASSERT_TRUE(NetworkStores(gDB, 0).transitStore().insertLine(&lost, true).recorded());
    EXPECT_EQ(NetworkStores(gDB, 0).transitStore().line(6).recorded(), nullptr);
    EXPECT_EQ(NetworkStores(gDB, 0).transitStore().line(404).recorded(), nullptr);

    // A link that occurs twice on the route gets its stops twice.
    BusLine loop;
    loop.busLineID = 7;
    loop.mlLink = {a, b, a};
    // Stop 211 belongs to station 21 on link a and stop 212 to station 22 on link b. The reader
    // goes along the route and collects the stops of each link, so a, b, a gives 211, 212, 211:
    // three entries from two rows.
    loop.mlStationLine = {stop(211, 21, 7), stop(212, 22, 7)};
    ASSERT_TRUE(NetworkStores(gDB, 0).transitStore().insertLine(&loop, true).recorded());
    // The wrapper frees the stops the reader created; those of loop belong to the fixture.
    OwnedBusLine read(NetworkStores(gDB, 0).transitStore().line(7).recorded());
    ASSERT_NE(read.line, nullptr);
    // Pointers are compared, so the reader has to hand out gNet's own links and not copies.
    EXPECT_EQ(read.line->mlLink, (QList<Link*>{a, b, a}));
    ASSERT_EQ(read.line->mlStationLine.size(), 3);
    EXPECT_EQ(read.line->mlStationLine[0]->stationLineID, 211);
    EXPECT_EQ(read.line->mlStationLine[1]->stationLineID, 212);
    EXPECT_EQ(read.line->mlStationLine[2]->stationLineID, 211);

    // A null line is answered with false.
    EXPECT_FALSE(NetworkStores(gDB, 0).transitStore().insertLine(nullptr, true).recorded());
}

TEST_F(DbTransitTest, BusLineWriterStopsAtTheFirstFailedStopAndRollsBackItsOwnTransaction)
{
    Link* a = addLink(4);
    addStation(41, a);
    addStation(42, a);

    BusLine line;
    line.busLineID = 8;
    line.mlLink = {a};
    // The second stop reuses the first stop's id: its row fails.
    line.mlStationLine = {
        stop(401, 41, 8, {new PassengerArriving(4001, 0, 600, 3), new PassengerArriving(4002, 600, 900, 4)}),
        stop(401, 42, 8, {new PassengerArriving(4003, 0, 600, 5)}),
        stop(403, 42, 8, {new PassengerArriving(4004, 0, 600, 6)})};

    // Counts through gDB itself, so rows written in a transaction that is still open are seen too.
    const auto count = [](const char* table) {
        return dbcoretest::scalar(gDB, QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
    };

    // In the caller's transaction: the line, the first stop and its arrivals are written,
    // nothing after the failed stop.
    ASSERT_TRUE(gDB.transaction());
    EXPECT_FALSE(NetworkStores(gDB, 0).transitStore().insertLine(&line, false).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_EQ(count("BusLine"), 1);
    EXPECT_EQ(count("BusStationLine"), 1);
    // The inner select fixes the order before the ids are joined. 4003 is absent because its stop
    // failed, and 4004 because the third stop was not tried.
    EXPECT_EQ(dbcoretest::scalar(gDB, "select group_concat(passengerArrivingID) from (select passengerArrivingID from "
                                      "BusStationPassengerArriving order by passengerArrivingID)")
                  .toString(),
              QStringLiteral("4001,4002"));
    // The roads of the route are written after the stops, so a failed stop leaves none.
    EXPECT_EQ(count("BusLineRoad"), 0);
    // Clears the partial rows; otherwise the next attempt would fail on the line's own id instead
    // of on the repeated stop.
    ASSERT_TRUE(gDB.rollback());

    // With its own transaction nothing of the failed line remains.
    EXPECT_FALSE(NetworkStores(gDB, 0).transitStore().insertLine(&line, true).recorded());
    for (const char* table : {"BusLine", "BusStationLine", "BusStationPassengerArriving", "BusLineRoad"})
        EXPECT_EQ(count(table), 0) << table;
    // SQLite allows one transaction at a time on a connection, so this succeeds only if the writer
    // ended its own.
    EXPECT_TRUE(gDB.transaction()) << "a transaction was left open";
    gDB.rollback();

    // The same line without the clash is written whole.
    line.mlStationLine.removeAt(1);
    EXPECT_TRUE(NetworkStores(gDB, 0).transitStore().insertLine(&line, true).recorded());
    EXPECT_EQ(count("BusStationLine"), 2);
    EXPECT_EQ(count("BusStationPassengerArriving"), 3);
    EXPECT_EQ(count("BusLineRoad"), 1);
}

// ---------------------------------------------------------------------------------------
// Layers and network rows
// ---------------------------------------------------------------------------------------

TEST_F(DbTransitTest, LayersRoundTrip)
{
    // Hidden and locked are the opposite of what a default record holds, as layer 3 shows further
    // down, so a reader that skipped these columns would be caught.
    LayerDbInfo upper;
    upper.id = 2;
    upper.name = QStringLiteral("上层");
    upper.height = 3.5;
    upper.visible = false;
    upper.locked = true;
    ASSERT_TRUE(NetworkStores(gDB, 0).layerStore().insertLayerInfo(upper, true).recorded());
    LayerDbInfo plain;
    plain.id = 3;
    ASSERT_TRUE(NetworkStores(gDB, 0).layerStore().insertLayerInfo(plain, true).recorded());
    EXPECT_FALSE(NetworkStores(gDB, 0).layerStore().insertLayerInfo(plain, true).recorded()); // id taken
    // The template's layer plus the two written here; the refused second attempt has added
    // nothing.
    EXPECT_EQ(dbcoretest::scalar(gDB, "select count(*) from LayerInfo").toInt(), 3);

    QList<long> ids;
    EXPECT_TRUE(NetworkStores(gDB, 0).layerStore().selectLayerConfigInfoIds(ids).recorded());
    EXPECT_EQ(ids, (QList<long>{1, 2, 3})); // the template's base layer first

    // The reader creates the record and leaves it to the caller, hence the unique_ptr. An unknown
    // id gives null.
    std::unique_ptr<LayerDbInfo> read(NetworkStores(gDB, 0).layerStore().selectLayerConfigInfo(2).recorded());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->id, 2);
    EXPECT_EQ(read->name, upper.name);
    EXPECT_DOUBLE_EQ(read->height, 3.5);
    EXPECT_FALSE(read->visible);
    EXPECT_TRUE(read->locked);
    std::unique_ptr<LayerDbInfo> other(NetworkStores(gDB, 0).layerStore().selectLayerConfigInfo(3).recorded());
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->visible);
    EXPECT_FALSE(other->locked);
    EXPECT_EQ(NetworkStores(gDB, 0).layerStore().selectLayerConfigInfo(404).recorded(), nullptr);

    // A file without the layer table lists nothing and still answers true.
    dbcoretest::exec(gDB, "drop table LayerInfo");
    // The 7 shows that the reader neither clears the list nor adds to it when the table is absent.
    QList<long> untouched{7};
    EXPECT_TRUE(NetworkStores(gDB, 0).layerStore().selectLayerConfigInfoIds(untouched).recorded());
    EXPECT_EQ(untouched, QList<long>{7});
}

TEST_F(DbTransitTest, NetRowsOfTheThreeFormsAndDuplicateNames)
{
    const auto count = [] { return dbcoretest::scalar(gDB, "select count(*) from Net").toInt(); };
    // Later counts are relative to this one, so they do not depend on how many networks the
    // template brings.
    const int before = count(); // the template's own network

    ASSERT_TRUE(NetworkStores(gDB, 1)
                    .netStore()
                    .insertNet(QStringLiteral("alpha"), QPointF(10, 20), QStringLiteral("KOVARI"),
                               QStringLiteral("bg.png"), QStringLiteral("{\"a\":1}"), true)
                    .recorded());
    // The insert call has no id parameter: the row's NetId is the number the stores were created
    // with.
    EXPECT_EQ(dbcoretest::scalar(gDB, "select name from Net where NetId = 1").toString(), QStringLiteral("alpha"));
    EXPECT_DOUBLE_EQ(dbcoretest::scalar(gDB, "select centerX from Net where NetId = 1").toDouble(), 10);
    EXPECT_DOUBLE_EQ(dbcoretest::scalar(gDB, "select centerY from Net where NetId = 1").toDouble(), 20);
    EXPECT_EQ(dbcoretest::scalar(gDB, "select backgroundUrl from Net where NetId = 1").toString(),
              QStringLiteral("bg.png"));
    EXPECT_EQ(dbcoretest::scalar(gDB, "select otherAttrsJson from Net where NetId = 1").toString(),
              QStringLiteral("{\"a\":1}"));

    // A name already stored is refused without writing.
    EXPECT_FALSE(
        NetworkStores(gDB, 2)
            .netStore()
            .insertNet(QStringLiteral("alpha"), QPointF(), QStringLiteral("KOVARI"), QString(), QString(), true)
            .recorded());
    EXPECT_EQ(count(), before + 1);
    // The id 2 was free, so the refusal came from the name alone.
    EXPECT_EQ(dbcoretest::scalar(gDB, "select count(*) from Net where NetId = 2").toInt(), 0);

    // An empty name is stored as "KOVARI", and only once.
    ASSERT_TRUE(NetworkStores(gDB, 3)
                    .netStore()
                    .insertNet(QString(), QPointF(), QStringLiteral("KOVARI"), QString(), QString(), true)
                    .recorded());
    // The name is replaced before the duplicate check, so the second unnamed network, with the
    // free id 4, collides with "KOVARI" and is refused.
    EXPECT_EQ(dbcoretest::scalar(gDB, "select name from Net where NetId = 3").toString(), QStringLiteral("KOVARI"));
    EXPECT_FALSE(NetworkStores(gDB, 4)
                     .netStore()
                     .insertNet(QString(), QPointF(), QStringLiteral("KOVARI"), QString(), QString(), true)
                     .recorded());

    // The object form writes compact JSON, also without a transaction of its own.
    ASSERT_TRUE(NetworkStores(gDB, 5)
                    .netStore()
                    .insertNet(QStringLiteral("object"), QPointF(1, 2), QStringLiteral("OSM"), QString(),
                               QJsonObject{{"k", "v"}, {"n", 2}}, false)
                    .recorded());
    // QJsonObject keeps its keys sorted, so the text can be compared as a whole. No transaction
    // was asked for, and the row is stored by the statement alone.
    EXPECT_EQ(dbcoretest::scalar(gDB, "select otherAttrsJson from Net where NetId = 5").toString(),
              QStringLiteral("{\"k\":\"v\",\"n\":2}"));
    EXPECT_EQ(dbcoretest::scalar(gDB, "select sourceType from Net where NetId = 5").toString(), QStringLiteral("OSM"));

    // The global form writes gNet.
    gNet.mId = 6;
    gNet.mName = QStringLiteral("global");
    gNet.mCenterX = 7.5;
    gNet.mCenterY = -3.25;
    gNet.mSourceType = QStringLiteral("KOVARI");
    gNet.mBackgroundUrl = QStringLiteral("map.jpg");
    gNet.mOtherAttrsJson = QStringLiteral("{ \"z\": 2 }");
    ASSERT_TRUE(NetworkStores(gDB, gNet.id()).netStore().insertNet(true).recorded());
    EXPECT_EQ(dbcoretest::scalar(gDB, "select name from Net where NetId = 6").toString(), QStringLiteral("global"));
    EXPECT_DOUBLE_EQ(dbcoretest::scalar(gDB, "select centerY from Net where NetId = 6").toDouble(), -3.25);
    EXPECT_EQ(dbcoretest::scalar(gDB, "select backgroundUrl from Net where NetId = 6").toString(),
              QStringLiteral("map.jpg"));
    // The text was set with spaces inside the braces. It is stored without them, so the writer
    // parses and rewrites the JSON instead of copying the text.
    EXPECT_EQ(dbcoretest::scalar(gDB, "select otherAttrsJson from Net where NetId = 6").toString(),
              QStringLiteral("{\"z\":2}"));
    // gNet is global, so the id goes back to 0 before the remaining steps.
    gNet.mId = 0;

    // A taken id fails as a statement: recorded, rolled back, no transaction left open.
    DBTools::mlCallDbResult.clear();
    EXPECT_FALSE(NetworkStores(gDB, 1)
                     .netStore()
                     .insertNet(QStringLiteral("beta"), QPointF(), QStringLiteral("KOVARI"), QString(), QString(), true)
                     .recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    // Networks 1, 3, 5 and 6 were stored; the refused ones and the failed one left no row.
    EXPECT_EQ(count(), before + 4);
    EXPECT_TRUE(gDB.transaction()) << "a transaction was left open";
    gDB.rollback();
}

// ---------------------------------------------------------------------------------------
// Parameter sets
// ---------------------------------------------------------------------------------------

TEST_F(DbTransitTest, LaneChangeAndCarFollowingSets)
{
    // The list starts with one record of its own at index 0, so the sets read from the file follow
    // from index 1 and the size becomes 1 + 3 = 4.
    QList<ChangeLaneModelParam> params{ChangeLaneModelParam(3)};
    EXPECT_TRUE(NetworkStores(gDB, 0).settingsStore().selectChangeLaneParam(params).recorded());
    ASSERT_EQ(params.size(), 4); // appended to what the list held
    EXPECT_EQ(params[1].modelParamID, 1);
    EXPECT_EQ(params[2].modelParamID, 2);
    EXPECT_DOUBLE_EQ(params[2].headBeit1Coef, 0.0932);
    EXPECT_DOUBLE_EQ(params[2].lagBeit4Coef, 0.0621);
    EXPECT_DOUBLE_EQ(params[3].headBeit0, 0.5);
    EXPECT_DOUBLE_EQ(params[3].lagDistParam, 0.008);

    // Set 2 is missing: its record stays as passed.
    dbcoretest::exec(gDB, "update DriveFollowedModelParam set maxAcce = 3.25, beit = 1.75 where modelParamID = 1");
    dbcoretest::exec(gDB, "delete from DriveFollowedModelParam where modelParamID = 2");
    // The two presets are told apart by the result: 99 must give way to the stored 3.25, while 42
    // must survive because its row is gone. The call answers true in spite of the missing set.
    DriveFollowedModelParam first;
    first.maxAcce = 99;
    DriveFollowedModelParam second;
    second.modelParamID = 2;
    second.maxAcce = 42;
    EXPECT_TRUE(NetworkStores(gDB, 0).settingsStore().selectDriveFollowedModelParam(first, second).recorded());
    EXPECT_EQ(first.modelParamID, 1);
    EXPECT_DOUBLE_EQ(first.maxAcce, 3.25);
    EXPECT_DOUBLE_EQ(first.beit, 1.75);
    EXPECT_DOUBLE_EQ(first.safeTimeInterval, 1.5);
    EXPECT_DOUBLE_EQ(second.maxAcce, 42);
}

// The three model sets share one scheme; each case reads a changed row, then drops the
// table: the first call creates it with its default row and leaves the record as passed,
// the second fills the record from the new row.
template <typename Record>
void checkModelParamSet(const char* table, StoreReply<bool> (SettingsStore::*select)(Record&), double Record::*field,
                        const char* column, double changed, double fallback)
{
    // Names the table in failure messages, since three record types run through the same lines.
    SCOPED_TRACE(table);
    const QString name = QLatin1String(table);
    // The first arg call fills in both names in one pass and the second the number. The changed
    // value differs from the default, so this read cannot be confused with the one after the table
    // is created again.
    dbcoretest::exec(
        gDB,
        QStringLiteral("update %1 set %2 = %3 where modelParamID = 1").arg(name, QLatin1String(column)).arg(changed));
    Record record;
    // The reader is called through a member pointer; the temporary stores object lives until the
    // end of the whole expression, so the settings store may be used within it.
    EXPECT_TRUE((NetworkStores(gDB, 0).settingsStore().*select)(record).recorded());
    EXPECT_DOUBLE_EQ(record.*field, changed);

    dbcoretest::exec(gDB, QStringLiteral("drop table %1").arg(name));
    Record untouched;
    // A marker that differs from both the changed and the default value: if it is still there
    // after the call, the record was not written.
    untouched.*field = -777;
    EXPECT_TRUE((NetworkStores(gDB, 0).settingsStore().*select)(untouched).recorded());
    EXPECT_DOUBLE_EQ(untouched.*field, -777);
    EXPECT_TRUE(DBTools::hasTable(gDB, name));
    // Creating the table also inserts its row, and exactly one.
    EXPECT_EQ(dbcoretest::scalar(gDB, QStringLiteral("select count(*) from %1").arg(name)).toInt(), 1);

    Record filled;
    filled.*field = -777;
    EXPECT_TRUE((NetworkStores(gDB, 0).settingsStore().*select)(filled).recorded());
    // The same call as before now finds the table, and the marker gives way to the default. A
    // caller that needs the defaults from a file without the table has to read twice.
    EXPECT_DOUBLE_EQ(filled.*field, fallback);
    EXPECT_EQ(filled.modelParamID, 1);
}

TEST_F(DbTransitTest, MissingModelParameterTablesAreCreatedWithTheirDefaultRow)
{
    checkModelParamSet<DriveFollowedModelParamOVM>("DriveFollowedModelParamOVM",
                                                   &SettingsStore::selectDriveFollowedModelParamOVM,
                                                   &DriveFollowedModelParamOVM::hc, "hc", 21.5, 13.0);
    // The field is spelt BNULLMult here and BNULLmult in the next set; C++ tells the two apart, so
    // the names cannot be exchanged.
    checkModelParamSet<DriveFollowedModelParamWiedemann74>(
        "DriveFollowedModelParamWiedemann74", &SettingsStore::selectDriveFollowedModelParamWiedemann74,
        &DriveFollowedModelParamWiedemann74::BNULLMult, "BNULLMult", 0.75, 0.1);
    checkModelParamSet<DriveFollowedModelParamWiedemann99>(
        "DriveFollowedModelParamWiedemann99", &SettingsStore::selectDriveFollowedModelParamWiedemann99,
        &DriveFollowedModelParamWiedemann99::BNULLmult, "BNULLmult", 0.5, 0.1);

    // The created rows hold every default.
    DriveFollowedModelParamOVM ovm;
    ovm.alpha = 0;
    NetworkStores(gDB, 0).settingsStore().selectDriveFollowedModelParamOVM(ovm).recorded();
    EXPECT_DOUBLE_EQ(ovm.alpha, 0.4);
    DriveFollowedModelParamWiedemann74 w74;
    w74.BMINadd = 0;
    w74.CX = 0;
    NetworkStores(gDB, 0).settingsStore().selectDriveFollowedModelParamWiedemann74(w74).recorded();
    EXPECT_DOUBLE_EQ(w74.BMINadd, -20);
    EXPECT_DOUBLE_EQ(w74.CX, 40);
    DriveFollowedModelParamWiedemann99 w99;
    w99.CC6 = 0;
    w99.CC4 = 0;
    NetworkStores(gDB, 0).settingsStore().selectDriveFollowedModelParamWiedemann99(w99).recorded();
    EXPECT_DOUBLE_EQ(w99.CC6, 11.44);
    EXPECT_DOUBLE_EQ(w99.CC4, -0.35);

    // A table without the row is not created again: the record stays.
    dbcoretest::exec(gDB, "delete from DriveFollowedModelParamOVM");
    DriveFollowedModelParamOVM kept;
    kept.hc = 5;
    EXPECT_TRUE(NetworkStores(gDB, 0).settingsStore().selectDriveFollowedModelParamOVM(kept).recorded());
    EXPECT_DOUBLE_EQ(kept.hc, 5);
}

// ---------------------------------------------------------------------------------------
// Change log, run settings and background map
// ---------------------------------------------------------------------------------------

TEST_F(DbTransitTest, ChangeLogEntriesInLogOrder)
{
    // Removes whatever entries the template brings, so that the sizes and indexes below are exact.
    dbcoretest::exec(gDB, "delete from Logger");
    Logger later;
    later.logID = 7;
    later.appVersionName = QStringLiteral("4.2");
    later.appVersionDate = QStringLiteral("20260101");
    later.operation = QStringLiteral("保存路网");
    later.operDate = QStringLiteral("20261216120000");
    later.pluginUuid = QStringLiteral("{uuid}");
    later.pluginName = QStringLiteral("signals");
    later.pluginFileName = QStringLiteral("libsignals.so");
    later.pluginVersion = QStringLiteral("1.0");
    Logger earlier;
    earlier.logID = 3;
    earlier.appVersionName = QStringLiteral("4.1");
    earlier.appVersionDate = QStringLiteral("20250101");
    earlier.operation = QStringLiteral("open");
    earlier.operDate = QStringLiteral("20251216120000");
    // The entry with the higher number is written first. The reader must return 3 before 7, so it
    // orders by logID and not by insertion.
    ASSERT_TRUE(NetworkStores(gDB, 0).logStore().logInfo(later).recorded());
    ASSERT_TRUE(NetworkStores(gDB, 0).logStore().logInfo(earlier).recorded());

    QList<Logger> entries;
    entries += NetworkStores(gDB, 0).logStore().selectLogger().recorded();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].logID, 3);
    EXPECT_EQ(entries[0].operation, QStringLiteral("open"));
    // This entry was written without plug-in details, and they come back as empty texts.
    EXPECT_TRUE(entries[0].pluginName.isEmpty());
    const Logger& e = entries[1];
    EXPECT_EQ(e.logID, 7);
    EXPECT_EQ(e.appVersionName, later.appVersionName);
    EXPECT_EQ(e.appVersionDate, later.appVersionDate);
    EXPECT_EQ(e.operation, later.operation);
    EXPECT_EQ(e.operDate, later.operDate);
    EXPECT_EQ(e.pluginUuid, later.pluginUuid);
    EXPECT_EQ(e.pluginName, later.pluginName);
    EXPECT_EQ(e.pluginFileName, later.pluginFileName);
    EXPECT_EQ(e.pluginVersion, later.pluginVersion);

    // An older log table without the plug-in columns reads them as empty texts.
    dbcoretest::exec(gDB, "drop table Logger");
    // Five columns only: the reader has to cope with the plug-in columns being absent from the
    // table, not merely empty.
    dbcoretest::exec(gDB,
                     "create table Logger(logID Bigint not null, appVersionName Varchar(32) not null, appVersionDate "
                     "Varchar(32) not null, operation Varchar(256) not null, operDate Char(14) not null)");
    dbcoretest::exec(gDB, "insert into Logger values(1, '2.1', '20200101', 'create', '20200101000000')");
    QList<Logger> old;
    old += NetworkStores(gDB, 0).logStore().selectLogger().recorded();
    ASSERT_EQ(old.size(), 1);
    EXPECT_EQ(old[0].operation, QStringLiteral("create"));
    EXPECT_TRUE(old[0].pluginUuid.isEmpty());
    EXPECT_TRUE(old[0].pluginVersion.isEmpty());
}

TEST_F(DbTransitTest, SimulationSettingsRow)
{
    // The numbers all differ, so two columns exchanged in the reader would be noticed. The two
    // trace switches are stored differently: one as the letter T, the other as the number 1.
    dbcoretest::exec(
        gDB, "update SimulateConfiguration set simuTimeInterval = 7200, recordTrace = 'T', recordPedestrianTrace "
             "= 1, vehiCollectDataInterval = 60, vehiQueueDataInterval = 120, vehiTravelDataInterval = 300, "
             "acceMultiples = 4, simuAccuracy = 10, randSeed = 12345");
    RunSettings settings;
    EXPECT_TRUE(NetworkStores(gDB, 0).settingsStore().selectSimuConfiguration(settings).recorded());
    EXPECT_EQ(settings.simuTimeInterval, 7200);
    EXPECT_TRUE(settings.recordTrace);
    EXPECT_TRUE(settings.recordPedestrianTrace);
    EXPECT_EQ(settings.vehiCollectDataInterval, 60);
    EXPECT_EQ(settings.vehiQueueDataInterval, 120);
    EXPECT_EQ(settings.vehiTravelDataInterval, 300);
    EXPECT_DOUBLE_EQ(settings.mAcceMultiples.load(), 4.0);
    EXPECT_EQ(settings.simuAccuracy, 10);
    EXPECT_EQ(settings.randSeed, 12345u);

    // Only the one-letter text "T" switches trajectories on.
    const struct
    {
        const char* stored;
        bool on;
    } traces[] = {{"T", true}, {"TT", false}, {"t", false}, {"F", false}, {"", false}};
    for (const auto& trace : traces) {
        SCOPED_TRACE(trace.stored);
        QSqlQuery update(gDB);
        update.prepare(QStringLiteral("update SimulateConfiguration set recordTrace = :trace"));
        update.bindValue(QStringLiteral(":trace"), QString::fromLatin1(trace.stored));
        ASSERT_TRUE(update.exec());
        RunSettings read;
        // Starts from the opposite of the expected value, so a reader that leaves the field alone
        // fails in each of the five cases.
        read.recordTrace = !trace.on;
        NetworkStores(gDB, 0).settingsStore().selectSimuConfiguration(read).recorded();
        EXPECT_EQ(read.recordTrace, trace.on);
    }

    // Without a row the record keeps its values.
    dbcoretest::exec(gDB, "delete from SimulateConfiguration");
    // Values chosen to be recognised afterwards. The call still answers true, so a missing row
    // does not count as an error.
    RunSettings kept;
    kept.simuTimeInterval = 99;
    kept.randSeed = 5;
    EXPECT_TRUE(NetworkStores(gDB, 0).settingsStore().selectSimuConfiguration(kept).recorded());
    EXPECT_EQ(kept.simuTimeInterval, 99);
    EXPECT_EQ(kept.randSeed, 5u);
}

TEST_F(DbTransitTest, BackgroundMapOfTheNetworkAndOfAnotherNetworkRecord)
{
    // The template's row holds no image.
    EXPECT_TRUE(NetworkStores(gDB, 0).settingsStore().selectBackgroundMap().recorded().isEmpty());

    // The length is given because the data contains a zero byte: without it the array would end
    // there, after 8 of the 11 bytes. The comparison then also shows that the image is stored and
    // read as binary and not as text.
    const QByteArray image("\x89PNG\r\n\x1a\n\0\x01\x02", 11);
    QSqlQuery update(gDB);
    update.prepare(QStringLiteral("update Configuration set backgroundMap = :map"));
    update.bindValue(QStringLiteral(":map"), image);
    ASSERT_TRUE(update.exec());
    EXPECT_EQ(NetworkStores(gDB, 0).settingsStore().selectBackgroundMap().recorded(), image);

    // A network record other than gNet takes its image through the reader.
    gNet.mId = 0;
    // The row carries no image for network 9 in particular: on this single-network file the one
    // Configuration row serves whichever network asks.
    Net other;
    other.mId = 9;
    EXPECT_TRUE(NetworkStores(gDB, 9).settingsStore().selectConfiguration(*other.config()).recorded());
    EXPECT_EQ(other.config()->backgroundMap, image);

    // A missing row and a row without an image give the same empty result.
    dbcoretest::exec(gDB, "delete from Configuration");
    EXPECT_TRUE(NetworkStores(gDB, 0).settingsStore().selectBackgroundMap().recorded().isEmpty());
}

// ---------------------------------------------------------------------------------------
// Schema 6: the front functions hand their calls over
// ---------------------------------------------------------------------------------------

TEST_F(DbTransitTest, MultiNetworkFileIsServedByTheMultiNetworkLayer)
{
    // The handle is reset before the connection is removed, because Qt reports a connection as
    // still in use while a QSqlDatabase refers to it. Only then can the default name be taken by
    // the second file.
    gDB.close();
    gDB = QSqlDatabase();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    const QString path = kovatest::tempRoot() + QStringLiteral("/transit-multi.kova");
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::MultiNetwork), path, &error))
        << error.toStdString();
    // From here on the layer sees a schema-6 file, and the same store calls as in the other tests
    // must keep the networks apart.
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));

    // The network row carries the multi-network default mark.
    ASSERT_TRUE(NetworkStores(gDB, 3)
                    .netStore()
                    .insertNet(QStringLiteral("three"), QPointF(), QStringLiteral("KOVARI"), QString(), QString(), true)
                    .recorded());
    EXPECT_EQ(dbcoretest::scalar(gDB, "select isDefault from Net where NetId = 3").toString(), QStringLiteral("F"));
    // The object form keeps its own statement on schema 6 and fills the mark itself.
    ASSERT_TRUE(NetworkStores(gDB, 4)
                    .netStore()
                    .insertNet(QStringLiteral("four"), QPointF(1, 2), QStringLiteral("KOVARI"), QString(),
                               QJsonObject{{"k", 1}}, true)
                    .recorded());
    EXPECT_EQ(dbcoretest::scalar(gDB, "select isDefault from Net where NetId = 4").toString(), QStringLiteral("F"));
    EXPECT_EQ(dbcoretest::scalar(gDB, "select otherAttrsJson from Net where NetId = 4").toString(),
              QStringLiteral("{\"k\":1}"));
    // The id 5 is free and the form is the object one, so this shows that the duplicate name check
    // holds there too.
    EXPECT_FALSE(
        NetworkStores(gDB, 5)
            .netStore()
            .insertNet(QStringLiteral("four"), QPointF(), QStringLiteral("KOVARI"), QString(), QJsonObject(), true)
            .recorded());

    // The station has no link, so the round trip does not need a road in network 3.
    BusStation station(nullptr, 1);
    station.busStationID = 61;
    station.name = QStringLiteral("三号站");
    ASSERT_TRUE(NetworkStores(gDB, 3).transitStore().insertStation(&station, true).recorded());
    // The station object holds no network number; it comes from the stores, created here for
    // network 3.
    EXPECT_EQ(dbcoretest::scalar(gDB, "select NetId from BusStation where busStationID = 61").toLongLong(), 3);
    std::unique_ptr<BusStation> read(NetworkStores(gDB, 3).transitStore().station(61).recorded());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name, station.name);
    // The same station id asked through network 4 finds nothing, so readers filter by network and
    // not by id alone.
    EXPECT_EQ(NetworkStores(gDB, 4).transitStore().station(61).recorded(), nullptr);

    // The background map is read from the asked network's row.
    QSqlQuery insert(gDB);
    // Prepared once and bound anew for each network; the image text carries the network's number,
    // so a mix-up shows in the failure message.
    insert.prepare(QStringLiteral("insert into Configuration(NetId, scale, backgroundMap) values(:net, 1, :map)"));
    for (const int net : {3, 4}) {
        insert.bindValue(QStringLiteral(":net"), net);
        insert.bindValue(QStringLiteral(":map"), QByteArray("map of ") + QByteArray::number(net));
        ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    }
    // Network 4 is asked first although its row was inserted second, so a reader that took the
    // first row would fail here.
    EXPECT_EQ(NetworkStores(gDB, 4).settingsStore().selectBackgroundMap().recorded(), QByteArray("map of 4"));
    EXPECT_EQ(NetworkStores(gDB, 3).settingsStore().selectBackgroundMap().recorded(), QByteArray("map of 3"));
    // Network 5 has no Configuration row, since its insert was refused above and only 3 and 4 got
    // one.
    EXPECT_TRUE(NetworkStores(gDB, 5).settingsStore().selectBackgroundMap().recorded().isEmpty());
}

// A server keeps the image as Base64 text: the reader hands back the image itself, also
// to a network record other than gNet.
TEST(DbTransitPostgres, ServerBackgroundMapIsDecoded)
{
    if (!dbcoretest::PgScratchDatabase::serverConfigured())
        GTEST_SKIP() << "PGHOST not set";
    dbcoretest::PgScratchDatabase scratch;
    ASSERT_TRUE(scratch.created()) << scratch.error().toStdString();
    // An ordinary named connection: the stores take the database as an argument, so gDB is not
    // needed here.
    QSqlDatabase db = scratch.open(QStringLiteral("dbtransit_pg"));
    QString error;
    ASSERT_TRUE(DbSchema::createPostgresTables(db, &error)) << error.toStdString();

    // As in the SQLite test, the length keeps the bytes from the zero onwards, 6 in all.
    const QByteArray image("\x89PNG\0\xff", 6);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into Configuration(NetId, scale, backgroundMap) values(:net, 1, :map)"));
    insert.bindValue(QStringLiteral(":net"), 3);
    // Base64 consists of ASCII characters only, so the conversion to QString loses nothing.
    insert.bindValue(QStringLiteral(":map"), QString::fromLatin1(image.toBase64()));
    ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();

    EXPECT_EQ(NetworkStores(db, 3).settingsStore().selectBackgroundMap().recorded(), image);
    // Network 4 has no row on the server, and nothing to decode gives an empty image, not an
    // error.
    EXPECT_TRUE(NetworkStores(db, 4).settingsStore().selectBackgroundMap().recorded().isEmpty());
    gNet.mId = 0;
    // The second way to the image: reading the whole configuration into another record must decode
    // it as well.
    Net other;
    NetworkStores(db, 3).settingsStore().selectConfiguration(*other.config()).recorded();
    EXPECT_EQ(other.config()->backgroundMap, image);
    // Ends the session while scratch still exists, since PostgreSQL does not drop a database that
    // is in use.
    dbcoretest::closeConnection(db);
}

} // namespace test_db_transit
