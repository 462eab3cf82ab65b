// Demand and vehicle-type writers and readers of DBTools on fresh copies of the schema-5
// and schema-3 templates: reading decision points in worker threads, the routing caches,
// the readers' edge cases, what a schema-5 file stores of vehicle types, the schema-3
// template, own-transaction roll-back, and the hand-over of a multi-network file to the
// multi-network layer. (The round trips of decision points, departure points, vehicle
// types and compositions run on every back end in test_db_roundtrips.cpp.)
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QVector>

#include <memory>

#include "Connector.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "DecisionPoint.h"
#include "DemandStore.h"
#include "DeparturePoint.h"
#include "DetectorStore.h"
#include "KovaTestSupport.h"
#include "LCStruct.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Net.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "PedestrianStore.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "SpecialWords.h"
#include "TransitStore.h"
#include "VehicleComposition.h"
#include "VehicleType.h"
#include "VehicleTypeStore.h"
#include "ZoneStore.h"
#include "test_db_core_support.h"
#include "test_db_demand_support.h"
#include "test_db_record_compare.h"
#include "test_free_watch.h"

namespace dbdemandtest {

using dbcoretest::exec;
using dbcoretest::scalar;
using dbdemandsupport::makeRatio;
using dbdemandsupport::makeRouting;
using dbdemandsupport::makeVehicleType;
using dbdemandsupport::PointPtr;

// Rows of a statement as "a,b,c" texts, in the statement's order.
QStringList rowsOf(QSqlDatabase& db, const QString& statement)
{
    QStringList rows;
    QSqlQuery query(db);
    if (!query.exec(statement))
        return rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values.append(query.value(i).toString());
        rows.append(values.join(QLatin1Char(',')));
    }
    return rows;
}

// A link registered in gNet's table (which destroys it when the network is released),
// with lanes of the given ids.
Link* registerLink(long id, const QList<long>& laneIds = {})
{
    auto* link = new Link;
    link->linkID = id;
    for (int i = 0; i < laneIds.size(); ++i) {
        auto* lane = new Lane;
        lane->laneID = laneIds[i];
        lane->linkID = id;
        lane->serialNumber = i + 1;
        link->mlLane.append(lane);
        gNet.mhLane.insert(lane->laneID, lane);
    }
    gNet.mhLink.insert(id, link);
    return link;
}

// Each test gets a fresh copy of a template opened as gDB, an empty gNet and empty
// routing caches.
class DbDemandTest : public kovatest::Test
{
protected:
    void SetUp() override { openTemplate(DbSchema::Current); }

    void openTemplate(DbSchema::Generation generation)
    {
        closeDb();
        DBTools::mlCallDbResult.clear();
        mStores.clear();
        gNet.removeNet();
        Net::releaseNet();
        mPath = kovatest::tempRoot() + QStringLiteral("/demand_%1.kova").arg(int(generation));
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(generation), mPath, &error)) << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    }

    static void closeDb()
    {
        gDB.close();
        gDB = QSqlDatabase();
        for (const QString& name : QSqlDatabase::connectionNames())
            QSqlDatabase::removeDatabase(name);
    }

    int count(const QString& statement) { return scalar(gDB, statement).toInt(); }

    // The demand store of network netId over gDB, one per network for the test: its routing
    // stage lives as long as the test's file.
    DemandStore& demand(long netId)
    {
        std::unique_ptr<NetworkStores>& stores = mStores[netId];
        if (!stores)
            stores = std::make_unique<NetworkStores>(gDB, netId);
        return stores->demandStore();
    }

    QString mPath;
    std::map<long, std::unique_ptr<NetworkStores>> mStores;
};

// ------------------------------------------------------------------------------------
// Decision points, routings and flow ratios
// ------------------------------------------------------------------------------------

// Decision points and departure points round trip on every back end: test_db_roundtrips.cpp.

// The loader reads decision points in several worker threads, each on its own clone of
// the connection, all of them taking their routings from the one routing cache.
TEST_F(DbDemandTest, WorkerThreadsReadDecisionPointsOnTheirOwnClones)
{
    Link* link = registerLink(1);
    constexpr int kPoints = 40;
    ASSERT_TRUE(gDB.transaction());
    for (int i = 1; i <= kPoints; ++i) {
        DecisionPoint point;
        point.deciPointID = i;
        point.mpLink = link;
        point.X = point.Y = point.Z = i;
        std::unique_ptr<Routing> a(makeRouting(2 * i, QStringLiteral("a%1").arg(i), 0.5, {{link}}));
        std::unique_ptr<Routing> b(makeRouting(2 * i + 1, QStringLiteral("b%1").arg(i), 0.5, {{link}}));
        for (Routing* routing : {a.get(), b.get()}) {
            routing->mpDecisionPoint = &point;
            point.mlRouting.append(routing);
        }
        auto* interval = new RoutingFlowByInterval;
        interval->mlRatio = {makeRatio(2 * i, 2 * i, 0.5), makeRatio(2 * i + 1, 2 * i + 1, 0.5)};
        point.mlFlowInterval.append(interval);
        ASSERT_TRUE(demand(0).insertDecisionPoint(&point, false).recorded());
    }
    ASSERT_TRUE(gDB.commit());
    demand(0).stageRoutings().recorded();
    ASSERT_EQ(demand(0).stagedRoutings().size(), 2 * kPoints);

    constexpr int kThreads = 4;
    QVector<QList<DecisionPoint*>> read(kThreads);
    QVector<bool> cloneOpen(kThreads, false);
    DemandStore& staged = demand(0);
    QList<kovatest::WorkerThread*> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.append(new kovatest::WorkerThread([&, t] {
            QSqlDatabase clone = NetworkFile::ofOpenNetwork().cloneForThread(gDB);
            cloneOpen[t] = clone.isOpen();
            {
                NetworkStores cloneStores(clone, 0);
                cloneStores.demandStore().shareStageOf(staged);
                for (int id = 1 + t; cloneOpen[t] && id <= kPoints; id += kThreads)
                    read[t].append(cloneStores.demandStore().decisionPoint(id).recorded());
            }
            DBTools::removeThreadConnection(clone);
        }));
    }
    for (kovatest::WorkerThread* worker : qAsConst(workers))
        worker->start();
    for (kovatest::WorkerThread* worker : qAsConst(workers)) {
        ASSERT_TRUE(worker->finish(60000));
        delete worker;
    }
    demand(0).clearStagedRoutings();

    int total = 0;
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_TRUE(cloneOpen[t]);
        for (DecisionPoint* point : qAsConst(read[t])) {
            PointPtr owned(point);
            ASSERT_NE(point, nullptr);
            ++total;
            ASSERT_EQ(point->mlRouting.size(), 2);
            EXPECT_EQ(point->mlRouting[0]->routingName, QStringLiteral("a%1").arg(point->deciPointID));
            EXPECT_EQ(point->mlRouting[1]->mpDecisionPoint, point);
            ASSERT_EQ(point->mlFlowInterval.size(), 1);
            EXPECT_EQ(point->mlFlowInterval[0]->mlRatio.size(), 2);
        }
    }
    EXPECT_EQ(total, kPoints);
}

TEST_F(DbDemandTest, NullRoutingAndNullIntervalWriteNothing)
{
    EXPECT_TRUE(demand(0).insertRouting(nullptr, true).recorded());
    EXPECT_TRUE(demand(0).insertRoutingFlowRatio(1, nullptr, true).recorded());
    EXPECT_FALSE(demand(0).insertDecisionPoint(nullptr, true).recorded());
    EXPECT_EQ(count("select count(*) from Routing"), 0);
    EXPECT_EQ(count("select count(*) from RoutingFLowRatio"), 0);
    EXPECT_EQ(count("select count(*) from DecisionPoint"), 0);
}

// Rows written by hand: what the readers make of them.
TEST_F(DbDemandTest, DecisionPointReaderEdgeCases)
{
    registerLink(1);
    registerLink(2);
    exec(gDB, "insert into DecisionPoint(deciPointID, deciPointName, linkID, X, Y, Z) values(1, 'a', 1, 0, 0, 0)");
    exec(gDB, "insert into DecisionPoint(deciPointID, deciPointName, linkID, X, Y, Z) values(2, 'b', 8, 0, 0, 0)");
    // Routing 1: link groups (1), (2, unloaded 9); routing 2: only unloaded links;
    // routing 3: cached below without a Routing row.
    exec(gDB, "insert into Routing(routingID, deciPointID, routingName, proportion) values(1, 1, 'r1', 0.5)");
    exec(gDB, "insert into Routing(routingID, deciPointID, routingName, proportion) values(2, 1, 'r2', 0.5)");
    exec(gDB, "insert into RoutingLink(routingID, linkID, num1, num2) values(1, 1, 1, 1)");
    exec(gDB, "insert into RoutingLink(routingID, linkID, num1, num2) values(1, 2, 2, 1)");
    exec(gDB, "insert into RoutingLink(routingID, linkID, num1, num2) values(1, 9, 2, 2)");
    exec(gDB, "insert into RoutingLink(routingID, linkID, num1, num2) values(2, 8, 1, 1)");
    exec(gDB, "insert into RoutingLink(routingID, linkID, num1, num2) values(3, 2, 1, 1)");
    // Routing 4: cached, but no point asks for it.
    exec(gDB, "insert into RoutingLink(routingID, linkID, num1, num2) values(4, 2, 1, 1)");
    // Routing 1: end times 3600 and 1800, and two ratios of one routing ending at 3600.
    exec(gDB, "insert into RoutingFLowRatio values(11, 1, 1801, 3600, 0.3)");
    exec(gDB, "insert into RoutingFLowRatio values(12, 1, 1, 1800, 0.2)");
    exec(gDB, "insert into RoutingFLowRatio values(13, 1, 1801, 3600, 0.9)");

    demand(0).stageRoutings().recorded();
    // A routing none of whose links is loaded is not cached and reads as null.
    EXPECT_FALSE(demand(0).stagedRoutings().contains(2));
    EXPECT_EQ(demand(0).routing(2).recorded(), nullptr);
    ASSERT_TRUE(demand(0).stagedRoutings().contains(1));
    EXPECT_EQ(demand(0).stagedRoutings().value(1)->mllLink,
              (QList<QList<Link*>>{{gNet.getLinkById(1)}, {gNet.getLinkById(2)}}));
    // Cached without a Routing row: defaults (empty name, share 1). Handed out, it leaves the
    // cache: the caller owns it and a second request finds nothing.
    Routing* orphan = demand(0).routing(3).recorded();
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->routingID, 3);
    EXPECT_TRUE(orphan->routingName.isEmpty());
    EXPECT_DOUBLE_EQ(orphan->proportion, 1.0);
    EXPECT_FALSE(demand(0).stagedRoutings().contains(3));
    EXPECT_EQ(demand(0).routing(3).recorded(), nullptr);
    delete orphan;

    // A point on an unregistered link is null; so is a missing row.
    EXPECT_EQ(demand(0).decisionPoint(2).recorded(), nullptr);
    EXPECT_EQ(demand(0).decisionPoint(77).recorded(), nullptr);

    // The point takes its routing out of the cache; clearing the cache destroys the routings
    // nobody took, never the point's.
    PointPtr point(demand(0).decisionPoint(1).recorded());
    ASSERT_NE(point, nullptr);
    ASSERT_TRUE(demand(0).stagedRoutings().contains(4));
    const Routing* unclaimed = demand(0).stagedRoutings().value(4);
    kovatest::FreeWatch watch{unclaimed, point->mlRouting.value(0)};
    demand(0).clearStagedRoutings();
    EXPECT_EQ(watch.timesFreed(unclaimed), 1);
    EXPECT_FALSE(watch.freed(point->mlRouting.value(0)));
    ASSERT_EQ(point->mlRouting.size(), 1); // routing 2 is left out
    ASSERT_EQ(point->mlFlowInterval.size(), 2);
    EXPECT_EQ(point->mlFlowInterval[0]->endTime, 1800);
    EXPECT_EQ(point->mlFlowInterval[1]->endTime, 3600);
    ASSERT_EQ(point->mlFlowInterval[1]->mlRatio.size(), 1); // the first of the two wins
    EXPECT_EQ(point->mlFlowInterval[1]->mlRatio[0]->RoutingFLowRatioID, 11);
    EXPECT_DOUBLE_EQ(point->mlFlowInterval[1]->mlRatio[0]->ratio, 0.3);

    // Flow ratios and routing ids append to the caller's lists.
    QList<RoutingFLowRatio*> ratios;
    EXPECT_TRUE(demand(0).routingPartition(ratios, 1).recorded());
    ASSERT_EQ(ratios.size(), 3);
    EXPECT_EQ(ratios[0]->endDateTime, 1800);
    qDeleteAll(ratios);
    QList<long> routingIds{9};
    EXPECT_TRUE(demand(0).routingIds(1, routingIds).recorded());
    EXPECT_EQ(routingIds, (QList<long>{9, 1, 2}));
}

TEST_F(DbDemandTest, RoutingLaneConnectorsAreCachedPerRoutingAndConnector)
{
    Link* from = registerLink(1, {10, 11, 12});
    Link* to = registerLink(2, {20, 21});
    auto* connector = new Connector(5, from, to);
    connector->mlLaneConnector.append(new LaneConnector(connector, from->mlLane[0], to->mlLane[0])); // 10 -> 20
    connector->mlLaneConnector.append(new LaneConnector(connector, from->mlLane[1], to->mlLane[1])); // 11 -> 21
    connector->mlLaneConnector.append(new LaneConnector(connector, from->mlLane[2], to->mlLane[1])); // 12 -> 21
    gNet.mhConnector.insert(5, connector);

    struct Row
    {
        long routing, conn, lane1, lane2;
    };
    const Row rows[] = {{1, 5, 10, 20}, {2, 5, 11, 21}, {2, 5, 12, 21}, {3, 5, 10, 21}, {4, 6, 10, 20}};
    for (const Row& row : rows)
        ASSERT_TRUE(demand(0).insertRoutingLaneConnector(row.routing, row.conn, row.lane1, row.lane2, true).recorded());
    EXPECT_EQ(rowsOf(gDB, "select routingID, connID, laneID1, laneID2 from RoutingLaneConnector "
                          "where routingID = 1"),
              QStringList{"1,5,10,20"});

    demand(0).stageRoutingLaneConnectors().recorded();
    ASSERT_TRUE(demand(0).stagedLanePairs().value(1).contains(5));
    ASSERT_EQ(demand(0).stagedLanePairs().value(1).value(5).size(), 1);
    ASSERT_EQ(demand(0).stagedLanePairs().value(2).value(5).size(), 2); // ascending lane pairs
    EXPECT_EQ(demand(0).stagedLanePairs().value(2).value(5)[0]->laneID1, 11);
    EXPECT_EQ(demand(0).stagedLanePairs().value(2).value(5)[1]->laneID1, 12);
    EXPECT_FALSE(demand(0).stagedLanePairs().contains(3)); // no lane connector 10 -> 21
    EXPECT_FALSE(demand(0).stagedLanePairs().contains(4)); // connector 6 is not loaded
    // The cache owns the structures nobody took out: emptying it destroys them, and only them.
    const QList<LCStruct*> taken = demand(0).takeStagedLanePairs(2, 5);
    const LCStruct* left = demand(0).stagedLanePairs().value(1).value(5).value(0);
    kovatest::FreeWatch watch{left, taken.value(0), taken.value(1)};
    demand(0).clearStagedRoutings();
    EXPECT_TRUE(demand(0).stagedLanePairs().isEmpty());
    EXPECT_EQ(watch.timesFreed(left), 1);
    EXPECT_FALSE(watch.freed(taken.value(0)));
    EXPECT_FALSE(watch.freed(taken.value(1)));
    qDeleteAll(taken);

    QList<LCStruct*> pairs = demand(0).routingLaneConnectors(2, 5).recorded();
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs[1]->laneID2, 21);
    qDeleteAll(pairs);
    EXPECT_TRUE(demand(0).routingLaneConnectors(4, 6).recorded().isEmpty());
}

// ------------------------------------------------------------------------------------
// Departure points
// ------------------------------------------------------------------------------------

// ------------------------------------------------------------------------------------
// Vehicle types and compositions
// ------------------------------------------------------------------------------------

// Vehicle types and compositions round trip on every back end (test_db_roundtrips.cpp);
// here what is particular to a schema-5 file.
TEST_F(DbDemandTest, VehicleTypeFlagsAreStoredAndTemplateRowsKept)
{
    ASSERT_TRUE(NetworkStores(gDB, 0)
                    .vehicleTypeStore()
                    .insertType(makeVehicleType(20, QStringLiteral("测试车")), true)
                    .recorded());
    EXPECT_EQ(scalar(gDB, "select commercialVehicle from VehicleType where vehicleTypeCode = 20").toInt(), 1);
    EXPECT_EQ(scalar(gDB, "select maxPassengerCapacity from VehicleType where vehicleTypeCode = 20").toInt(), 40);
    QHash<long, VehicleType> types;
    EXPECT_TRUE(NetworkStores(gDB, 0).vehicleTypeStore().types(types).recorded());
    // The template's heavy goods vehicle type exists already: nothing is added.
    EXPECT_EQ(count("select count(*) from VehicleType where vehicleTypeName = '重型货车'"), 1);

    QHash<long, VehicleComposition> compositions;
    EXPECT_TRUE(NetworkStores(gDB, 0).vehicleTypeStore().compositions(compositions).recorded());
    ASSERT_TRUE(compositions.contains(1)); // the template's
    EXPECT_FALSE(compositions.value(1).isDefault);
}

TEST_F(DbDemandTest, MissingHeavyGoodsVehicleTypeIsAddedInMemoryOnly)
{
    ASSERT_TRUE(NetworkStores(gDB, 0)
                    .vehicleTypeStore()
                    .insertType(makeVehicleType(20, QStringLiteral("测试车")), true)
                    .recorded());
    exec(gDB, "delete from VehicleType where vehicleTypeName = '重型货车'");
    QHash<long, VehicleType> types;
    NetworkStores(gDB, 0).vehicleTypeStore().types(types).recorded();
    ASSERT_TRUE(types.contains(21));
    EXPECT_EQ(types.value(21).vehicleTypeName, gSpecialWords.trEnToZh(QStringLiteral("重型货车")));
    EXPECT_DOUBLE_EQ(types.value(21).Length, 16);
    EXPECT_DOUBLE_EQ(types.value(21).maxSpeed, 80);
    NetworkStores(gDB, 0).vehicleTypeStore().types(types).recorded();
    EXPECT_EQ(types.size(), 14);
    EXPECT_EQ(count("select count(*) from VehicleType"), 13); // nothing written before a save
}

TEST_F(DbDemandTest, OlderVehicleTypeTableReadsDefaultsForTheMissingColumns)
{
    // A table without commercialVehicle and maxPassengerCapacity.
    exec(gDB, "create table VehicleTypeOld as select vehicleTypeCode, vehicleTypeName, Length, lengthSD, width, "
              "widthSD, avgSpeed, speedSD, maxSpeed, avgAcce, acceSD, maxAcce, avgDece, deceSD, maxDece "
              "from VehicleType");
    exec(gDB, "drop table VehicleType");
    exec(gDB, "alter table VehicleTypeOld rename to VehicleType");
    QHash<long, VehicleType> types;
    NetworkStores(gDB, 0).vehicleTypeStore().types(types).recorded();
    ASSERT_TRUE(types.contains(1));
    EXPECT_FALSE(types.value(1).commercialVehicle);
    EXPECT_EQ(types.value(1).maxPassengerCapacity, 0);
    EXPECT_DOUBLE_EQ(types.value(1).Length, 4.5);
}

// The schema-3 template holds the same tables with English seed words.
TEST_F(DbDemandTest, InternationalTemplateRoundTrip)
{
    openTemplate(DbSchema::International);
    QHash<long, VehicleType> types;
    NetworkStores(gDB, 0).vehicleTypeStore().types(types).recorded();
    ASSERT_TRUE(types.contains(1));
    EXPECT_EQ(types.value(1).vehicleTypeName, gSpecialWords.trEnToZh(QStringLiteral("Car")));
    EXPECT_EQ(types.value(1).maxPassengerCapacity, 1);

    const QString word = QStringLiteral("小客车");
    ASSERT_TRUE(NetworkStores(gDB, 0).vehicleTypeStore().insertType(makeVehicleType(30, word), true).recorded());
    const QString stored = scalar(gDB, "select vehicleTypeName from VehicleType where vehicleTypeCode = 30").toString();
    EXPECT_EQ(stored, gSpecialWords.trZhToEn(word));
    types.clear();
    NetworkStores(gDB, 0).vehicleTypeStore().types(types).recorded();
    VehicleType expected = makeVehicleType(30, gSpecialWords.trEnToZh(stored));
    dbcompare::expectSameVehicleType(expected, types.value(30));

    QHash<long, VehicleComposition> compositions;
    NetworkStores(gDB, 0).vehicleTypeStore().compositions(compositions).recorded();
    ASSERT_TRUE(compositions.contains(1));
    EXPECT_EQ(compositions.value(1).name, QStringLiteral("default"));
    ASSERT_EQ(compositions.value(1).mlDetail.size(), 2);
    EXPECT_DOUBLE_EQ(compositions.value(1).mlDetail[0].proportion, 90);

    // The demand tables are those of schema 5.
    Link* link = registerLink(4);
    DecisionPoint point;
    point.deciPointID = 3;
    point.mpLink = link;
    point.X = point.Y = point.Z = 0;
    std::unique_ptr<Routing> routing(makeRouting(7, QStringLiteral("r"), 1, {{link}}));
    routing->mpDecisionPoint = &point;
    point.mlRouting.append(routing.get());
    auto* interval = new RoutingFlowByInterval;
    interval->endTime = 900;
    interval->mlRatio.append(makeRatio(8, 7, 1));
    point.mlFlowInterval.append(interval);
    ASSERT_TRUE(demand(0).insertDecisionPoint(&point, true).recorded());
    demand(0).stageRoutings().recorded();
    PointPtr read(demand(0).decisionPoint(3).recorded());
    demand(0).clearStagedRoutings();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->mlFlowInterval.size(), 1);
    EXPECT_EQ(read->mlFlowInterval[0]->endTime, 900);
    EXPECT_EQ(read->mlFlowInterval[0]->mlRatio[0]->startDateTime, 1);
}

// ------------------------------------------------------------------------------------
// Own transactions
// ------------------------------------------------------------------------------------

TEST_F(DbDemandTest, OwnTransactionNeverCommitsAPartialRecord)
{
    // A composition whose second share fails (the same type twice): no row of it stays.
    VehicleComposition composition;
    composition.vehicleConsCode = 6;
    composition.name = QStringLiteral("坏");
    composition.mlDetail = {VehicleConsDetail{6, 1, 50}, VehicleConsDetail{6, 1, 50}, VehicleConsDetail{6, 2, 0}};
    EXPECT_FALSE(NetworkStores(gDB, 0).vehicleTypeStore().insertComposition(composition, true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_EQ(count("select count(*) from VehicleConstitutent where vehicleConsCode = 6"), 0);
    EXPECT_EQ(count("select count(*) from VehicleConsDetail where vehicleConsCode = 6"), 0);
    EXPECT_TRUE(gDB.transaction()) << "a transaction was left open";
    gDB.rollback();

    // A decision point whose routing clashes with a stored one.
    Link* link = registerLink(1);
    exec(gDB, "insert into Routing(routingID, deciPointID, routingName, proportion) values(7, 1, 'x', 1)");
    DecisionPoint point;
    point.deciPointID = 2;
    point.mpLink = link;
    point.X = point.Y = point.Z = 0;
    std::unique_ptr<Routing> clash(makeRouting(7, QStringLiteral("r"), 1, {{link}}));
    clash->mpDecisionPoint = &point;
    point.mlRouting.append(clash.get());
    auto* interval = new RoutingFlowByInterval;
    interval->mlRatio.append(makeRatio(1, 7, 1));
    point.mlFlowInterval.append(interval);
    DBTools::mlCallDbResult.clear();
    EXPECT_FALSE(demand(0).insertDecisionPoint(&point, true).recorded());
    EXPECT_EQ(DBTools::mlCallDbResult.size(), 1); // the later rows were still attempted
    EXPECT_EQ(count("select count(*) from DecisionPoint"), 0);
    EXPECT_EQ(count("select count(*) from RoutingLink"), 0);
    EXPECT_EQ(count("select count(*) from RoutingFLowRatio"), 0);

    // A departure point whose second interval repeats the first one's id.
    DeparturePoint departure;
    departure.departurePointID = 4;
    departure.mpLink = link;
    DepartureInterval once;
    once.departureIntervalD = 9;
    departure.mlInterval = {once, once};
    EXPECT_FALSE(demand(0).insertDeparturePoint(departure, true).recorded());
    EXPECT_EQ(count("select count(*) from DeparturePoint"), 0);
    EXPECT_EQ(count("select count(*) from DepartureInterval"), 0);

    // A duplicate vehicle type.
    EXPECT_FALSE(NetworkStores(gDB, 0)
                     .vehicleTypeStore()
                     .insertType(makeVehicleType(1, QStringLiteral("重复")), true)
                     .recorded());
    EXPECT_EQ(count("select count(*) from VehicleType where vehicleTypeCode = 1"), 1);

    // Without an own transaction the caller decides: the healthy rows stay in its
    // transaction until it rolls back.
    ASSERT_TRUE(gDB.transaction());
    EXPECT_FALSE(demand(0).insertDeparturePoint(departure, false).recorded());
    EXPECT_EQ(count("select count(*) from DepartureInterval"), 1);
    ASSERT_TRUE(gDB.rollback());
    EXPECT_EQ(count("select count(*) from DepartureInterval"), 0);
}

// ------------------------------------------------------------------------------------
// Multi-network files
// ------------------------------------------------------------------------------------

// On a multi-network file the front functions hand over: rows carry the network id and
// are read back per network; the routing cache keeps to the network's rows.
TEST_F(DbDemandTest, MultiNetworkFileIsServedByTheMultiNetworkLayer)
{
    openTemplate(DbSchema::MultiNetwork);
    Link* l1 = registerLink(1);
    Link* l2 = registerLink(2);

    for (long net : {3L, 4L}) {
        DecisionPoint point;
        point.deciPointID = 1;
        point.deciPointName = QStringLiteral("p%1").arg(net);
        point.mpLink = l1;
        point.X = point.Y = point.Z = 0;
        // The same routing id in both networks, over a different link.
        std::unique_ptr<Routing> routing(makeRouting(1, QStringLiteral("r%1").arg(net), 1, {{net == 3 ? l1 : l2}}));
        routing->mpDecisionPoint = &point;
        point.mlRouting.append(routing.get());
        ASSERT_TRUE(demand(net).insertDecisionPoint(&point, true).recorded());
        ASSERT_TRUE(NetworkStores(gDB, net)
                        .vehicleTypeStore()
                        .insertType(makeVehicleType(40, QStringLiteral("车%1").arg(net)), true)
                        .recorded());
        DeparturePoint departure;
        departure.departurePointID = 2;
        departure.name = QStringLiteral("d%1").arg(net);
        departure.mpLink = l2;
        ASSERT_TRUE(demand(net).insertDeparturePoint(departure, true).recorded());
    }
    EXPECT_EQ(count("select count(*) from DecisionPoint where NetId = 4"), 1);
    EXPECT_EQ(count("select count(*) from VehicleType where NetId = 3 and vehicleTypeCode = 40"), 1);

    demand(4).stageRoutings().recorded();
    ASSERT_TRUE(demand(4).stagedRoutings().contains(1));
    EXPECT_EQ(demand(4).stagedRoutings().value(1)->mllLink, (QList<QList<Link*>>{{l2}}));
    demand(4).clearStagedRoutings();

    QList<long> ids;
    EXPECT_TRUE(demand(4).decisionPointIds(ids).recorded());
    EXPECT_EQ(ids, QList<long>{1});
    PointPtr point(demand(4).decisionPoint(1).recorded());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->deciPointName, QStringLiteral("p4"));
    ASSERT_EQ(point->mlRouting.size(), 1);
    EXPECT_EQ(point->mlRouting[0]->routingName, QStringLiteral("r4"));

    std::unique_ptr<DeparturePoint> departure(
        demand(3).departurePoint(QHash<long, VehicleComposition>(), 2).recorded());
    ASSERT_NE(departure, nullptr);
    EXPECT_EQ(departure->name, QStringLiteral("d3"));
    QHash<long, VehicleType> types;
    NetworkStores(gDB, 4).vehicleTypeStore().types(types).recorded();
    EXPECT_EQ(types.value(40).vehicleTypeName, QStringLiteral("车4"));
    EXPECT_EQ(types.value(40).maxPassengerCapacity, 1); // not stored on schema 6
}

} // namespace dbdemandtest
