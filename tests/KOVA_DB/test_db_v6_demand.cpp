// Decision points, routings and departure points of a multi-network database: two
// networks with the same ids round trip unchanged on SQLite and PostgreSQL, ratios of
// routings a point no longer has are dropped from the records and the table, the
// readers' rules on rows written by hand, and failed writers.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "Connector.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "DecisionPoint.h"
#include "DemandStoreV6.h"
#include "DeparturePoint.h"
#include "KovaTestSupport.h"
#include "LCStruct.h"
#include "Lane.h"
#include "Link.h"
#include "Net.h"
#include "NetworkFile.h"
#include "RoadStoreV6.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "VehicleComposition.h"
#include "test_db_demand_support.h"
#include "test_db_record_compare.h"
#include "test_db_v6_road_support.h"
#include "test_db_v6_support.h"

using dbv6test::exec;
using dbv6test::scalar;

namespace dbv6demand {

using dbdemandsupport::freeDecisionPoint;
using dbdemandsupport::makeRatio;
using dbdemandsupport::makeRouting;

// The compositions a departure point of network netId refers to, as the loader's table
// holds them, with their rows written straight into the database.
QHash<long, VehicleComposition> addCompositions(QSqlDatabase& db, long netId)
{
    // Keyed by code, because a departure interval's row holds only the code and the departure
    // point reader is handed this table to turn it back into a composition.
    QHash<long, VehicleComposition> table;
    // Code 9, which buildNetwork also uses, is left out on purpose, so that one interval refers to
    // a composition that neither the table nor the database has.
    for (long code : {1L, 2L}) {
        VehicleComposition composition;
        composition.vehicleConsCode = code;
        // The name carries both the code and the network, so composition 1 of network 1 cannot
        // pass for composition 1 of network 2.
        composition.name = QStringLiteral("组成%1-%2").arg(code).arg(netId);
        composition.isDefault = code == 1;
        composition.mlDetail.append(VehicleConsDetail{code, 1, 100});
        table.insert(code, composition);
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into VehicleConstitutent(NetId, vehicleConsCode, name, IsDefault) "
                                     "values(:net, :code, :name, :isDefault)"));
        query.bindValue(QStringLiteral(":net"), qlonglong(netId));
        query.bindValue(QStringLiteral(":code"), qlonglong(code));
        query.bindValue(QStringLiteral(":name"), composition.name);
        query.bindValue(QStringLiteral(":isDefault"), DBTools_V6::flagText(composition.isDefault));
        EXPECT_TRUE(query.exec());
    }
    return table;
}

// Reads the network's links and connectors into gNet, as the loader does first.
void loadRoad(QSqlDatabase& db, long netId)
{
    // Both networks use link ids 1 to 3, so the roads of the network read before have to leave
    // gNet first; otherwise a lookup by id could find the other network's link.
    dbv6road::resetNet();
    QList<long> ids;
    // Links are read before connectors, since a connector joins links that are already in gNet.
    // The ASSERT_NE checks end only this helper, so a caller carries on after a failed load and
    // fails at its own checks.
    RoadStoreV6(db, netId, 6).linkIds(ids).recorded();
    for (long id : qAsConst(ids))
        ASSERT_NE(RoadStoreV6(db, netId, 6).link(id).recorded(), nullptr);
    // Emptied so that no link id is taken for a connector id if the reader appends to the list, as
    // decisionPointIds does.
    ids.clear();
    RoadStoreV6(db, netId, 6).connectorIds(ids).recorded();
    for (long id : qAsConst(ids))
        ASSERT_NE(RoadStoreV6(db, netId, 6).connector(id).recorded(), nullptr);
}

// The records of one network as written, kept to compare with what is read back. It owns what its
// raw pointers refer to and frees it in the destructor, so pass it by reference and never copy it.
// The id must be set before buildNetwork is called.
struct Network
{
    long id = 0;
    QList<Link*> links;
    Connector* connector = nullptr;
    DecisionPoint* point = nullptr;
    QList<Routing*> routings;
    DeparturePoint departure;
    QHash<long, VehicleComposition> compositions;

    ~Network()
    {
        // Deleting the point frees its flow intervals and their ratios but not its routings, which
        // is why these are also held in a list of their own. The links go last because the other
        // records point to them.
        delete point;
        qDeleteAll(routings);
        delete connector;
        qDeleteAll(links);
    }
};

// Links 1 -> connector 1 -> 2 and a link 3; a decision point on link 1 with two routings
// and two intervals; a departure point on link 1 with three intervals. Values differ by
// network, ids do not.
void buildNetwork(QSqlDatabase& db, Network& net)
{
    // Reads net.id and appends to empty lists, so it is meant to run once on a fresh Network. Only
    // the vehicle types and compositions reach the database here; the roads and demand records
    // stay in memory until a writer is called.
    const long n = net.id;
    const double dx = n == 1 ? 0.0 : 1000.0;
    dbv6road::addVehicleTypes(db, n);
    // The id arguments keep the links apart within a network: three vertices to a link give first
    // vertex ids 1, 4 and 7, and the lane ids start at 1, 5 and 9. Lane 3 therefore belongs to no
    // link, which writeNetwork uses for a pair that joins nothing.
    net.links.append(dbv6road::makeLink(n, 1, 1, 1, dx, 2, false));
    net.links.append(dbv6road::makeLink(n, 2, 4, 5, dx + 80, 2, false));
    net.links.append(dbv6road::makeLink(n, 3, 7, 9, dx + 200, 1, false));
    net.connector = dbv6road::makeConnector(n, 1, net.links[0], net.links[1], 1, dx);
    net.compositions = addCompositions(db, n);

    net.point = new DecisionPoint;
    net.point->deciPointID = 1;
    net.point->deciPointName = QStringLiteral("决策点%1").arg(n);
    net.point->X = 10.5 + n;
    net.point->Y = -3.25;
    net.point->Z = 0.5 * n;
    net.point->mpLink = net.links[0];
    // Routing 1 has one group of two links and routing 2 has a group of one and a group of two, so
    // together they take 2 + 1 + 2 = 5 rows in RoutingLink. The failed-writer check counts on that
    // number.
    net.routings.append(makeRouting(1, QStringLiteral("直行%1").arg(n), 0.25 * n, {{net.links[0], net.links[1]}}));
    net.routings.append(
        makeRouting(2, QStringLiteral("绕行%1").arg(n), 0.5, {{net.links[0]}, {net.links[2], net.links[1]}}));
    // The tie is set in both directions: the routing refers to its point, and the point lists the
    // routing. A ratio is kept only if its routing is in this list.
    for (Routing* routing : qAsConst(net.routings)) {
        routing->mpDecisionPoint = net.point;
        net.point->mlRouting.append(routing);
    }
    // In the second interval the first ratio is 0.625 for network 1 and 0.75 for network 2, so a
    // ratio read from the wrong network shows up in the comparison.
    const QList<QPair<int, QList<double>>> intervals = {{3600, {0.4, 0.6}}, {7200, {0.5 + 0.125 * n, 0.25}}};
    // Ratio ids run on across the intervals: 1 and 2 for the one ending at 3600, 3 and 4 for the
    // one ending at 7200. They are unique within a network, not within an interval.
    long ratioId = 1;
    for (const auto& entry : intervals) {
        auto* interval = new RoutingFlowByInterval;
        // Only the end is set. The start that goes into the table follows from the interval
        // before, so the order of this list matters.
        interval->endTime = entry.first;
        for (int r = 0; r < entry.second.size(); ++r)
            interval->mlRatio.append(makeRatio(ratioId++, r + 1, entry.second[r]));
        net.point->mlFlowInterval.append(interval);
    }

    net.departure.departurePointID = 1;
    net.departure.name = QStringLiteral("发车点%1").arg(n);
    net.departure.mpLink = net.links[0];
    // Lengths in seconds, not end times. Laid end to end from second 1, they start at 1, 601 and
    // 1801.
    const int seconds[] = {600, 1200, 300};
    const long codes[] = {1, 2, 9}; // 9 names no composition
    for (int i = 0; i < 3; ++i) {
        DepartureInterval interval;
        interval.departureIntervalD = i + 1;
        interval.interval = seconds[i];
        // Gives 11, 21 and 31 for network 1, and 12, 22 and 32 for network 2.
        interval.vehiCount = 10 * (i + 1) + int(n);
        interval.vehiCons = VehicleComposition::findVcByCode(net.compositions, codes[i]);
        // For code 9 the lookup returns a composition that does not carry that code, so the code
        // is put back here and the row is written with the unknown 9. For codes 1 and 2 this
        // changes nothing.
        interval.vehiCons.vehicleConsCode = codes[i];
        net.departure.mlInterval.append(interval);
    }
}

// Writes the roads first and then the demand records that refer to them. With ownTxn each writer
// call is a transaction of its own; without it the caller has to begin and commit one around the
// whole call.
bool writeNetwork(QSqlDatabase& db, Network& net, bool ownTxn)
{
    // Each call stands to the left of "&& ok", so the later writers still run after one has failed
    // and the result tells whether all of them succeeded.
    bool ok = true;
    for (Link* link : qAsConst(net.links))
        ok = RoadStoreV6(db, net.id, 6).insertLink(link, ownTxn).recorded() && ok;
    ok = RoadStoreV6(db, net.id, 6).insertConnector(net.connector, ownTxn).recorded() && ok;
    ok = DemandStoreV6(db, net.id, 6).insertDecisionPoint(net.point, ownTxn).recorded() && ok;
    // Lane pairs of routing 1 in connector 1; the last joins no lane connector.
    for (const QPair<long, long>& pair : QList<QPair<long, long>>{{2, 5}, {1, 5}, {3, 5}})
        ok =
            DemandStoreV6(db, net.id, 6).insertRoutingLaneConnector(1, 1, pair.first, pair.second, ownTxn).recorded() &&
            ok;
    ok = DemandStoreV6(db, net.id, 6).insertDeparturePoint(net.departure, ownTxn).recorded() && ok;
    return ok;
}

// The departure point as read back: start times accumulated from 1, and each interval's
// composition as the loader's table holds it (the default one for an unknown code).
DeparturePoint expectedDeparture(const Network& net)
{
    // Works on a copy, so net.departure keeps the codes as they were written, 9 included.
    DeparturePoint expected = net.departure;
    int start = 1;
    for (DepartureInterval& interval : expected.mlInterval) {
        // The start is taken before the length is added, so lengths 600, 1200 and 300 give 1, 601
        // and 1801. The last length only moves a start that no interval uses.
        interval.startTime = start;
        start += interval.interval;
        // The lookup goes by the written code, so the third interval gets whatever findVcByCode
        // returns for 9, just as the reader should.
        interval.vehiCons = VehicleComposition::findVcByCode(net.compositions, interval.vehiCons.vehicleConsCode);
    }
    return expected;
}

// Network 1 written inside the caller's transaction, network 2 with each writer's own
// transaction; each is read back on its own.
void roundTripTwoDemandNetworks(QSqlDatabase& db)
{
    Network nets[2];
    // The ids have to be set before buildNetwork, which derives names, values and rows from them.
    nets[0].id = 1;
    nets[1].id = 2;
    for (Network& net : nets)
        buildNetwork(db, net);

    // buildNetwork has already written its rows for both networks, so this transaction holds only
    // the records of network 1.
    ASSERT_TRUE(db.transaction());
    EXPECT_TRUE(writeNetwork(db, nets[0], false));
    ASSERT_TRUE(db.commit());
    EXPECT_TRUE(writeNetwork(db, nets[1], true));
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty())
        << (DBTools::mlCallDbResult.isEmpty() ? std::string() : DBTools::mlCallDbResult.last().errorText.toStdString());

    // Intervals are stored from one second after the end of the one before.
    QSqlQuery times(db);
    ASSERT_TRUE(times.exec(QStringLiteral("select startDateTime, endDateTime from RoutingFLowRatio where NetId = 2 "
                                          "order by RoutingFLowRatioID")));
    QList<QPair<long, long>> stored;
    while (times.next())
        stored.append({long(times.value(0).toLongLong()), long(times.value(1).toLongLong())});
    // Two ratios to an interval, and both carry its bounds: the first runs from 1 to 3600, the
    // second from 3600 + 1 to 7200.
    EXPECT_EQ(stored, (QList<QPair<long, long>>{{1, 3600}, {1, 3600}, {3601, 7200}, {3601, 7200}}));

    for (Network& net : nets) {
        SCOPED_TRACE(QStringLiteral("network %1").arg(net.id).toStdString());
        // Needed before the demand readers, which take their links from gNet. After this call gNet
        // holds only the roads of this network.
        loadRoad(db, net.id);
        // Starts with an id that no decision point has, to show what the reader does with a list
        // that is not empty.
        QList<long> ids{7};
        EXPECT_TRUE(DemandStoreV6(db, net.id, 6).decisionPointIds(ids).recorded());
        EXPECT_EQ(ids, (QList<long>{7, 1})); // appended, the list is not cleared
        DecisionPoint* point = DemandStoreV6(db, net.id, 6).decisionPoint(1).recorded();
        ASSERT_NE(point, nullptr);
        // Compares addresses: the point must refer to the link object in gNet, not to a copy. The
        // record comparison that follows is against net's own separate link objects.
        EXPECT_EQ(point->mpLink, gNet.getLinkById(1));
        dbcompare::expectSameDecisionPoint(*net.point, *point);
        freeDecisionPoint(point);

        // The pairs were written as 2-5, 1-5 and 3-5. They come back ordered by lane rather than
        // in the order of writing, and without the third. The caller owns the returned structures.
        QList<LCStruct*> pairs = DemandStoreV6(db, net.id, 6).routingLaneConnectors(1, 1).recorded();
        ASSERT_EQ(pairs.size(), 2);
        EXPECT_EQ(pairs[0]->laneID1, 1);
        EXPECT_EQ(pairs[0]->laneID2, 5);
        EXPECT_EQ(pairs[1]->laneID1, 2);
        EXPECT_EQ(pairs[1]->laneID2, 5);
        qDeleteAll(pairs);
        // No row was written under these two ids, so the list is empty.
        EXPECT_TRUE(DemandStoreV6(db, net.id, 6).routingLaneConnectors(2, 1).recorded().isEmpty());

        // The list still holds 7 and 1 from the decision points.
        ids.clear();
        EXPECT_TRUE(DemandStoreV6(db, net.id, 6).departurePointIds(ids).recorded());
        EXPECT_EQ(ids, QList<long>{1});
        std::unique_ptr<DeparturePoint> departure(
            DemandStoreV6(db, net.id, 6).departurePoint(net.compositions, 1).recorded());
        ASSERT_NE(departure, nullptr);
        EXPECT_EQ(departure->mpLink, gNet.getLinkById(1));
        // The row holds code 9. What comes back is the composition with code 0, not composition 1,
        // even though that one is flagged as the default.
        EXPECT_EQ(departure->mlInterval.value(2).vehiCons.vehicleConsCode, 0); // unknown code
        dbcompare::expectSameDeparturePoint(expectedDeparture(net), *departure);
    }
    dbv6road::resetNet();
    // Network 3 has nothing.
    QList<long> ids;
    // Finding no rows is a success with nothing appended; DeparturePointIdsReportAFailedSelect
    // covers a select that fails. The single-record readers return null instead.
    EXPECT_TRUE(DemandStoreV6(db, 3, 6).decisionPointIds(ids).recorded());
    EXPECT_TRUE(DemandStoreV6(db, 3, 6).departurePointIds(ids).recorded());
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(DemandStoreV6(db, 3, 6).decisionPoint(1).recorded(), nullptr);
    EXPECT_EQ(DemandStoreV6(db, 3, 6).departurePoint(nets[0].compositions, 1).recorded(), nullptr);
}

// A point whose second routing was deleted before a save (the first ratio row already
// taken makes the writer fail when clash is set).
void failedDecisionPointRollsBack(QSqlDatabase& db)
{
    Network net;
    net.id = 1;
    buildNetwork(db, net);
    // The connector is not written, since neither the decision point nor the departure point needs
    // its row.
    for (Link* link : qAsConst(net.links))
        ASSERT_TRUE(RoadStoreV6(db, 1, 6).insertLink(link, true).recorded());
    // Ratio id 3 is the one buildNetwork gives to the first ratio of the second interval, so the
    // point's own ratio 3 clashes with this row. Routing 9 belongs to no point here.
    ASSERT_TRUE(exec(db, QStringLiteral("insert into RoutingFLowRatio(NetId, RoutingFLowRatioID, routingID, "
                                        "startDateTime, endDateTime, ratio) values(1, 3, 9, 0, 0, 1)")));
    EXPECT_FALSE(DemandStoreV6(db, 1, 6).insertDecisionPoint(net.point, true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    for (const char* table : {"DecisionPoint", "Routing", "RoutingLink"})
        EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(), 0) << table;
    // The one row left is the one inserted by hand, so ratios 1 and 2 are gone as well. PostgreSQL
    // refuses further statements in a transaction after one has failed, so this count also shows
    // that the writer has ended its transaction.
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from RoutingFLowRatio")).toInt(), 1);

    // A departure interval id already taken: the point row goes too.
    ASSERT_TRUE(exec(db, QStringLiteral("insert into DepartureInterval(NetId, departureIntervalD, departurePointID, "
                                        "vehiCount, vehiCons, \"interval\") values(1, 2, 9, 0, 0, 1)")));
    // Interval ids are 1, 2 and 3, so the second one clashes with the row inserted above.
    EXPECT_FALSE(DemandStoreV6(db, 1, 6).insertDeparturePoint(net.departure, true).recorded());
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from DeparturePoint")).toInt(), 0);
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from DepartureInterval")).toInt(), 1);

    // The connection is usable afterwards, and the same records write once the clash is gone.
    ASSERT_TRUE(exec(db, QStringLiteral("delete from RoutingFLowRatio")));
    ASSERT_TRUE(exec(db, QStringLiteral("delete from DepartureInterval")));
    // The same records are used again: the failed attempts must have left them fit to be written.
    EXPECT_TRUE(DemandStoreV6(db, 1, 6).insertDecisionPoint(net.point, true).recorded());
    EXPECT_TRUE(DemandStoreV6(db, 1, 6).insertDeparturePoint(net.departure, true).recorded());
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from RoutingLink")).toInt(), 5);
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from DepartureInterval")).toInt(), 3);
}

} // namespace dbv6demand

using namespace dbv6demand;

namespace {

// Gives each test a new SQLite database with networks 1 and 2 registered. A failed ASSERT in SetUp
// keeps the test body from running.
class DbV6Demand : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mDb = dbv6test::createSqliteV6(QStringLiteral("dbv6demand"));
        ASSERT_TRUE(mDb.isOpen());
        dbv6test::addNetworks(mDb, {1, 2});
    }

    int count(const QString& statement) { return scalar(mDb, statement).toInt(); }

    // A link of gNet's table only (not stored), as a loaded network holds it.
    Link* knownLink(long id)
    {
        // The demand readers find links through gNet, so a test of their rules needs no stored
        // link. The object returned is the one that getLinkById gives for this id.
        Link* link = dbv6road::makeLink(1, id, id * 10, id * 10, 0, 1, false);
        gNet.mhLink.insert(id, link);
        return link;
    }

    QSqlDatabase mDb;
};

} // namespace

TEST_F(DbV6Demand, TwoNetworksWithTheSameIdsRoundTrip)
{
    roundTripTwoDemandNetworks(mDb);
}

TEST_F(DbV6Demand, RatiosOfRoutingsThePointNoLongerHasAreDroppedFromBothLists)
{
    Link* link = knownLink(1);
    DecisionPoint point;
    point.deciPointID = 4;
    point.mpLink = link;
    // The unique_ptr keeps ownership and the point only lists the routing. Declared after the
    // point, the routing is destroyed before it.
    std::unique_ptr<Routing> routing(makeRouting(1, QStringLiteral("r"), 1, {{link}}));
    routing->mpDecisionPoint = &point;
    point.mlRouting.append(routing.get());
    auto* interval = new RoutingFlowByInterval;
    RoutingFLowRatio* kept = makeRatio(1, 1, 0.3);
    // Refers to routing 5, while the point has only routing 1.
    RoutingFLowRatio* orphan = makeRatio(2, 5, 0.7);
    // The orphan comes first in this list and last in the other, so dropping it by position could
    // not satisfy both checks.
    interval->mlRatio = {orphan, kept};
    // The interval owns the ratios of both lists: a destroyed ratio left in the second
    // would be destroyed again with the point.
    interval->mlRatio2 = {kept, orphan};
    point.mlFlowInterval.append(interval);

    // The writer changes the records it is given: the orphan is destroyed by this call, so the
    // pointer must not be followed afterwards. The checks below only compare addresses.
    EXPECT_TRUE(DemandStoreV6(mDb, 1, 6).insertDecisionPoint(&point, false).recorded());
    EXPECT_EQ(interval->mlRatio, QList<RoutingFLowRatio*>{kept});
    EXPECT_EQ(interval->mlRatio2, QList<RoutingFLowRatio*>{kept});
    EXPECT_EQ(count(QStringLiteral("select count(*) from RoutingFLowRatio")), 1);
    // As the first interval, it starts at 1. Its endTime is not set in this test, so 3600 is the
    // value a new interval already has.
    EXPECT_EQ(count(QStringLiteral("select count(*) from RoutingFLowRatio where routingID = 1 and "
                                   "startDateTime = 1 and endDateTime = 3600")),
              1);
}

TEST_F(DbV6Demand, NullRoutingWritesNothing)
{
    // A null routing counts as success, not as a failure.
    EXPECT_TRUE(DemandStoreV6(mDb, 1, 6).insertRouting(nullptr, true).recorded());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Routing")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from RoutingLink")), 0);
}

TEST_F(DbV6Demand, FailedWritersWithOwnTransactionLeaveNothing)
{
    failedDecisionPointRollsBack(mDb);
}

// Tried on SQLite, where a row that breaks a key undoes only its own statement and leaves the
// transaction open. PostgreSQL would refuse the statements that follow.
TEST_F(DbV6Demand, FailedRoutingInCallersTransactionStillWritesTheRest)
{
    Link* link = knownLink(1);
    DecisionPoint point;
    point.deciPointID = 1;
    point.mpLink = link;
    std::unique_ptr<Routing> first(makeRouting(1, QStringLiteral("a"), 1, {{link}}));
    std::unique_ptr<Routing> second(makeRouting(2, QStringLiteral("b"), 1, {{link}}));
    for (Routing* routing : {first.get(), second.get()}) {
        routing->mpDecisionPoint = &point;
        point.mlRouting.append(routing);
    }
    auto* interval = new RoutingFlowByInterval;
    interval->mlRatio = {makeRatio(1, 1, 0.5), makeRatio(2, 2, 0.5)};
    point.mlFlowInterval.append(interval);
    // Takes the key of routing 1 for another point, so the row of the first routing fails while
    // that of the second does not.
    ASSERT_TRUE(exec(mDb, QStringLiteral("insert into Routing(NetId, routingID, deciPointID) values(1, 1, 8)")));

    ASSERT_TRUE(mDb.transaction());
    // The result is false although most of the rows are written. With ownTxn false the writer
    // leaves the transaction to the caller, who decides between commit and rollback.
    EXPECT_FALSE(DemandStoreV6(mDb, 1, 6).insertDecisionPoint(&point, false).recorded());
    ASSERT_TRUE(mDb.commit());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Routing where routingID = 2")), 1);
    // One link row for each routing: those of routing 1 are written even though its own row was
    // refused.
    EXPECT_EQ(count(QStringLiteral("select count(*) from RoutingLink")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from RoutingFLowRatio")), 2);
}

// Rules of the readers on rows written by hand.
TEST_F(DbV6Demand, ReaderRules)
{
    // Links 50, 51 and 60, named in the rows below, stay unknown to gNet.
    for (long id : {1L, 2L, 3L})
        knownLink(id);
    const QStringList rows = {
        // Point 1 on link 1; point 2 on link 50, which is not loaded.
        QStringLiteral("insert into DecisionPoint(NetId, deciPointID, linkID, deciPointName, X, Y, Z) "
                       "values(1, 1, 1, null, 1, 2, 3), (1, 2, 50, 'x', 0, 0, 0), (2, 1, 1, 'other', 0, 0, 0)"),
        // Routing 1: links 50, 51 in group 1 (missing), 2 and 3 in group 2. Routing 2: only
        // missing links. Routing 3: links 1 | 2, 3 with a NULL proportion.
        QStringLiteral("insert into Routing(NetId, routingID, deciPointID, routingName, proportion) values"
                       "(1, 1, 1, 'r1', 0.5), (1, 2, 1, 'r2', 0.5), (1, 3, 1, 'r3', null)"),
        QStringLiteral("insert into RoutingLink(NetId, routingID, linkID, num1, num2) values"
                       "(1, 1, 50, 1, 1), (1, 1, 51, 1, 2), (1, 1, 3, 2, 2), (1, 1, 2, 2, 1), "
                       "(1, 2, 60, 1, 1), (1, 3, 1, 1, 1), (1, 3, 3, 2, 2), (1, 3, 2, 2, 1)"),
        // Ratios ending at 7200, 3600 and 7200 over routings 1 and 3, a second ratio of
        // routing 1 ending at 7200, and one of routing 2 (not read: routing 2 is left out).
        QStringLiteral("insert into RoutingFLowRatio(NetId, RoutingFLowRatioID, routingID, startDateTime, "
                       "endDateTime, ratio) values(1, 1, 1, 3601, 7200, 0.1), (1, 2, 1, 1, 3600, 0.2), "
                       "(1, 3, 3, 3601, 7200, 0.3), (1, 4, 1, 3601, 7200, 0.4), (1, 5, 2, 1, 900, 0.5)"),
        // Departure point 1 on link 50 (not loaded).
        QStringLiteral("insert into DeparturePoint(NetId, departurePointID, linkID, name) values(1, 1, 50, 'd')"),
        QStringLiteral("insert into DepartureInterval(NetId, departureIntervalD, departurePointID, \"interval\", "
                       "vehiCount, vehiCons) values(1, 2, 1, 1200, 2, 1), (1, 1, 1, 600, 1, 1), "
                       "(1, 3, 1, 300, 3, 1)"),
    };
    for (const QString& row : rows)
        ASSERT_TRUE(exec(mDb, row));

    // A decision point whose link is not loaded is not returned at all, unlike the departure point
    // further down.
    EXPECT_EQ(DemandStoreV6(mDb, 1, 6).decisionPoint(2).recorded(), nullptr);
    // Routing 2 has a row, but links of it are not loaded, so it gives null just as routing 99
    // does, which has no row.
    EXPECT_EQ(DemandStoreV6(mDb, 1, 6).routing(2).recorded(), nullptr);
    EXPECT_EQ(DemandStoreV6(mDb, 1, 6).routing(99).recorded(), nullptr);

    DecisionPoint* point = DemandStoreV6(mDb, 1, 6).decisionPoint(1).recorded();
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->deciPointName.isEmpty());
    EXPECT_DOUBLE_EQ(point->Z, 3);
    // Routing 2 is left out of the point too, so the list holds 1 and 3 and the position no longer
    // matches the id.
    ASSERT_EQ(point->mlRouting.size(), 2);
    const Routing* r1 = point->mlRouting[0];
    const Routing* r3 = point->mlRouting[1];
    EXPECT_EQ(r1->routingID, 1);
    EXPECT_EQ(r3->routingID, 3);
    EXPECT_EQ(r3->proportion, 0.0); // NULL reads as 0, not as the record default
    // Group 1 of routing 1 has no loaded link: one group, links in num2 order.
    EXPECT_EQ(r1->mllLink, (QList<QList<Link*>>{{gNet.getLinkById(2), gNet.getLinkById(3)}}));
    // num1 picks the group and num2 the place in it. Link 3 was inserted before link 2, but with
    // num2 2 against 1 it comes second.
    EXPECT_EQ(r3->mllLink, (QList<QList<Link*>>{{gNet.getLinkById(1)}, {gNet.getLinkById(2), gNet.getLinkById(3)}}));

    // Ratios are gathered by end time and the intervals sorted by it: 3600 comes first although
    // its row was the second one inserted. There is no interval ending at 900, as its only ratio
    // belongs to routing 2.
    ASSERT_EQ(point->mlFlowInterval.size(), 2);
    EXPECT_EQ(point->mlFlowInterval[0]->endTime, 3600);
    EXPECT_EQ(point->mlFlowInterval[1]->endTime, 7200);
    ASSERT_EQ(point->mlFlowInterval[0]->mlRatio.size(), 1);
    EXPECT_EQ(point->mlFlowInterval[0]->mlRatio[0]->RoutingFLowRatioID, 2);
    QList<long> ids;
    for (const RoutingFLowRatio* ratio : qAsConst(point->mlFlowInterval[1]->mlRatio))
        ids.append(ratio->RoutingFLowRatioID);
    // Ratio 4 is for routing 1 and ends at 7200, like ratio 1, so it is passed over.
    EXPECT_EQ(ids, (QList<long>{1, 3})); // the first ratio of routing 1 only
    freeDecisionPoint(point);

    // An empty composition table does not stop the reader: the point and its intervals are
    // returned all the same.
    std::unique_ptr<DeparturePoint> departure(DemandStoreV6(mDb, 1, 6).departurePoint({}, 1).recorded());
    ASSERT_NE(departure, nullptr);
    // The missing link leaves a null pointer in a departure point that is otherwise complete, so
    // users of the record have to check it.
    EXPECT_EQ(departure->mpLink, nullptr);
    ASSERT_EQ(departure->mlInterval.size(), 3);
    // The rows were inserted as 2, 1, 3 and are read in id order. The starts add up the lengths
    // 600 and 1200: 1, 601 and 1801.
    EXPECT_EQ(departure->mlInterval[0].startTime, 1);
    EXPECT_EQ(departure->mlInterval[1].startTime, 601);
    EXPECT_EQ(departure->mlInterval[2].startTime, 1801);
    EXPECT_EQ(departure->mlInterval[2].vehiCount, 3);

    // A connector that is not loaded: nothing, without a statement.
    ASSERT_TRUE(exec(mDb, QStringLiteral("insert into RoutingLaneConnector values(1, 1, 1, 1, 2)")));
    // This test puts only links into gNet, so the stored row has no loaded connector to belong to.
    EXPECT_TRUE(DemandStoreV6(mDb, 1, 6).routingLaneConnectors(1, 1).recorded().isEmpty());
}

TEST_F(DbV6Demand, LoaderThreadsReadOnTheirOwnConnections)
{
    Network net;
    net.id = 1;
    buildNetwork(mDb, net);
    ASSERT_TRUE(writeNetwork(mDb, net, true));
    // Has to be done before the threads start: their readers look up links and connectors in the
    // shared gNet.
    loadRoad(mDb, 1);

    // The threads only count what went wrong; the check is made once, after they have all been
    // joined.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The captures are references to the test's own objects, which is sound only because the
        // threads are joined before the test returns.
        threads.emplace_back([&failures, &source = mDb, &net]() {
            // A Qt database connection may be used only by the thread that opened it, so each
            // thread works on its own clone.
            QSqlDatabase clone = NetworkFile::ofOpenNetwork().cloneForThread(source);
            for (int i = 0; i < 5; ++i) {
                DecisionPoint* point = DemandStoreV6(clone, 1, 6).decisionPoint(1).recorded();
                // The null test comes first, so the sizes are not looked at when no point was
                // returned.
                if (!point || point->mlRouting.size() != 2 || point->mlFlowInterval.size() != 2)
                    ++failures;
                freeDecisionPoint(point);
                std::unique_ptr<DeparturePoint> departure(
                    DemandStoreV6(clone, 1, 6).departurePoint(net.compositions, 1).recorded());
                if (!departure || departure->mlInterval.size() != 3)
                    ++failures;
                const QList<LCStruct*> pairs = DemandStoreV6(clone, 1, 6).routingLaneConnectors(1, 1).recorded();
                if (pairs.size() != 2)
                    ++failures;
                qDeleteAll(pairs);
            }
            // Done by the thread itself, after its last read, because the connection belongs to
            // it.
            DBTools::removeThreadConnection(clone);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(DbV6Demand, DeparturePointIdsReportAFailedSelect)
{
    // The intervals refer to departure points, so their table goes first.
    ASSERT_TRUE(exec(mDb, QStringLiteral("drop table DepartureInterval")));
    ASSERT_TRUE(exec(mDb, QStringLiteral("drop table DeparturePoint")));
    QList<long> ids;
    // The select has no table to read, and this must be told apart from a network without
    // departure points, for which the result is true.
    EXPECT_FALSE(DemandStoreV6(mDb, 1, 6).departurePointIds(ids).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
}

namespace {

// Runs the two shared functions against a PostgreSQL server. The reader rules and the dropped
// ratios are tried on SQLite only.
class DbV6DemandPostgres : public dbv6test::PostgresV6Test
{
protected:
    DbV6DemandPostgres() : PostgresV6Test(QStringLiteral("dbv6demand_pg")) {}
};

} // namespace

TEST_F(DbV6DemandPostgres, TwoNetworksWithTheSameIdsRoundTrip)
{
    roundTripTwoDemandNetworks(mPg->db());
}

TEST_F(DbV6DemandPostgres, FailedWritersWithOwnTransactionLeaveNothing)
{
    // The clash matters more here than on SQLite: after the failed insert the connection takes no
    // further statement until the writer has rolled back.
    failedDecisionPointRollsBack(mPg->db());
}
