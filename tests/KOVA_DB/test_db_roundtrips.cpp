// Round trips of the records every back end stores, written and read through the DBTools
// front functions as the application saves and loads a network: links with their lanes
// and restrictions, connectors with their lane connectors, vehicle types and
// compositions, decision points with routings and flow intervals, and departure points.
// Each case runs on a schema-5 file and a schema-6 file made from the shipped templates
// and on a schema-6 database on the server (see test_db_backends.h); what a layout does
// not store is set to the reader's default in the expected record, by name.
#include <gtest/gtest.h>

#include <QSet>
#include <QSqlQuery>

#include <memory>

#include "Configuration.h"
#include "Connector.h"
#include "DBTools.h"
#include "DecisionPoint.h"
#include "DemandStore.h"
#include "DeparturePoint.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Net.h"
#include "NetworkStores.h"
#include "Node.h"
#include "RoadStore.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "VehicleComposition.h"
#include "VehicleType.h"
#include "VehicleTypeStore.h"
#include "test_db_backends.h"
#include "test_db_demand_support.h"
#include "test_db_record_compare.h"
#include "test_db_v6_road_support.h"

using dbbackend::Backend;
using dbbackend::DbBackendTest;

namespace dbroundtrip {

using dbdemandsupport::makeRatio;
using dbdemandsupport::makeRouting;
using dbdemandsupport::makeVehicleType;
using dbdemandsupport::PointPtr;

class DbRoundTrip : public DbBackendTest
{
protected:
    // The names the network's vehicle type table gives the barred types of a link or a
    // connector (the readers take them from there, not from what was written).
    void nameBarredTypes(Link& link)
    {
        const QHash<long, VehicleType> types = storedTypes();
        for (Lane* lane : qAsConst(link.mlLane)) {
            for (VehicleType& type : lane->mlLimitVehicleType)
                type.vehicleTypeName = types.value(type.vehicleTypeCode).vehicleTypeName;
        }
    }
    void nameBarredTypes(Connector& connector)
    {
        const QHash<long, VehicleType> types = storedTypes();
        for (ConnectorLimitVehicle& type : connector.mlLimitVehicleType)
            type.vehicleTypeName = types.value(type.vehicleTypeCode).vehicleTypeName;
    }
    // Vehicle types 1 and 2 in the network's table (the templates of schema 5 hold them).
    void ensureBarredTypes()
    {
        const QHash<long, VehicleType> types = storedTypes();
        for (long code : {1L, 2L}) {
            if (!types.contains(code)) {
                VehicleType type;
                type.vehicleTypeCode = code;
                type.vehicleTypeName = dbv6road::vehicleTypeName(kNetId, code);
                EXPECT_TRUE(NetworkStores(gDB, kNetId).vehicleTypeStore().insertType(type, true).recorded());
            }
        }
    }
    QHash<long, VehicleType> storedTypes()
    {
        QHash<long, VehicleType> types;
        EXPECT_TRUE(NetworkStores(gDB, kNetId).vehicleTypeStore().types(types).recorded());
        return types;
    }
    // A link of gNet's table only (not stored), as a loaded network holds it.
    static Link* registerLink(long id)
    {
        auto* link = new Link;
        link->linkID = id;
        gNet.mhLink.insert(id, link);
        return link;
    }
    static QString failures()
    {
        QString text;
        for (const CallDbResult& failure : qAsConst(DBTools::mlCallDbResult))
            text += failure.errorText + QLatin1Char('\n');
        return text;
    }
};

TEST_P(DbRoundTrip, LinkKeepsEveryField)
{
    gNet.config()->scale = 0.5;
    // Three lanes, the first with barred types, a lane-change restriction and a speed limit.
    ensureBarredTypes();
    std::unique_ptr<Link> written(dbv6road::makeLink(kNetId, 7, 71, 75, 0, 3, true));
    ASSERT_TRUE(NetworkStores(gDB, kNetId).roadStore().insertLink(written.get(), true).recorded())
        << failures().toStdString();
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty()) << failures().toStdString();
    // The writer takes the node id as the empty node name; the length is stored in metres.
    EXPECT_EQ(written->mpStartNode->nodeName, QStringLiteral("71"));
    EXPECT_NEAR(scalar(QStringLiteral("select length from Link where linkID = 7")).toDouble(), written->length * 0.5,
                0.01);
    EXPECT_EQ(count(QStringLiteral("select count(*) from LinkVertex where linkID = 7")), 3);

    QList<long> ids{99};
    EXPECT_TRUE(NetworkStores(gDB, kNetId).roadStore().linkIds(ids).recorded());
    EXPECT_EQ(ids, (QList<long>{99, 7})); // appended
    Link* read = NetworkStores(gDB, kNetId).roadStore().link(7).recorded();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(gNet.getLinkById(7), read);
    for (Lane* lane : qAsConst(read->mlLane))
        EXPECT_EQ(gNet.mhLane.value(lane->laneID), lane);
    nameBarredTypes(*written);
    EXPECT_FALSE(written->mlLane[0]->mlLimitVehicleType.value(1).vehicleTypeName.isEmpty());
    dbcompare::expectSameLink(*written, *read);

    // A registered link is answered from gNet without reading the database.
    ASSERT_TRUE(QSqlQuery(gDB).exec(QStringLiteral("update Link set linkName = 'changed' where linkID = 7")));
    EXPECT_EQ(NetworkStores(gDB, kNetId).roadStore().link(7).recorded(), read);
    EXPECT_EQ(read->linkName, written->linkName);
}

TEST_P(DbRoundTrip, ConnectorKeepsBarredTypesAndOrdersLaneConnectors)
{
    gNet.config()->scale = 0.5;
    ensureBarredTypes();
    std::unique_ptr<Link> from(dbv6road::makeLink(kNetId, 1, 1, 1, 0, 2, false));
    std::unique_ptr<Link> to(dbv6road::makeLink(kNetId, 2, 4, 5, 80, 2, false));
    QList<Link*> links{from.get(), to.get()};
    ASSERT_TRUE(NetworkStores(gDB, kNetId).roadStore().insertLinks(links, true).recorded()) << failures().toStdString();
    // Lane connectors written out of the order of the lanes they leave.
    std::unique_ptr<Connector> written(dbv6road::makeConnector(kNetId, 50, from.get(), to.get(), 1, 0));
    ASSERT_TRUE(NetworkStores(gDB, kNetId).roadStore().insertConnector(written.get(), true).recorded())
        << failures().toStdString();
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty()) << failures().toStdString();
    EXPECT_NEAR(scalar(QStringLiteral("select length from Connector where connID = 50")).toDouble(), written->length,
                0.01);

    // Without its links in gNet a connector is not read.
    EXPECT_EQ(NetworkStores(gDB, kNetId).roadStore().connector(50).recorded(), nullptr);
    DBTools::mlCallDbResult.clear();
    ASSERT_NE(NetworkStores(gDB, kNetId).roadStore().link(1).recorded(), nullptr);
    ASSERT_NE(NetworkStores(gDB, kNetId).roadStore().link(2).recorded(), nullptr);
    QList<long> ids{99};
    EXPECT_TRUE(NetworkStores(gDB, kNetId).roadStore().connectorIds(ids).recorded());
    EXPECT_EQ(ids, (QList<long>{99, 50}));
    Connector* read = NetworkStores(gDB, kNetId).roadStore().connector(50).recorded();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(gNet.getConnectorById(50), read);
    EXPECT_EQ(read->mpFromLink, gNet.getLinkById(1));
    EXPECT_EQ(read->mpToLink, gNet.getLinkById(2));
    dbv6road::sortLaneConnectors(written.get());
    nameBarredTypes(*written);
    if (!multiNetwork()) {
        // The schema-5 template stores neither a road id nor lane connector ids: the reader
        // gives the connector its own id as road id and the lane connectors new ids.
        written->roadId = written->connID;
        ASSERT_EQ(read->mlLaneConnector.size(), 2);
        EXPECT_NE(read->mlLaneConnector[0]->laneConnID, read->mlLaneConnector[1]->laneConnID);
        for (int i = 0; i < 2; ++i)
            written->mlLaneConnector[i]->laneConnID = read->mlLaneConnector[i]->laneConnID;
    }
    EXPECT_FALSE(written->mlLimitVehicleType.value(0).vehicleTypeName.isEmpty());
    dbcompare::expectSameConnector(*written, *read);
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty()) << failures().toStdString();
}

TEST_P(DbRoundTrip, VehicleTypesAndCompositions)
{
    const VehicleType type = makeVehicleType(40, QStringLiteral("测试车"));
    ASSERT_TRUE(NetworkStores(gDB, kNetId).vehicleTypeStore().insertType(type, true).recorded())
        << failures().toStdString();
    VehicleType plain = makeVehicleType(41, QStringLiteral("普通车"));
    plain.commercialVehicle = false;
    plain.maxPassengerCapacity = 1;
    ASSERT_TRUE(NetworkStores(gDB, kNetId).vehicleTypeStore().insertType(plain, true).recorded())
        << failures().toStdString();

    VehicleComposition composition;
    composition.vehicleConsCode = 45;
    composition.name = QStringLiteral("货运");
    composition.isDefault = true;
    composition.mlDetail = {VehicleConsDetail{45, 41, 30}, VehicleConsDetail{45, 40, 70}};
    ASSERT_TRUE(NetworkStores(gDB, kNetId).vehicleTypeStore().insertComposition(composition, true).recorded())
        << failures().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select IsDefault from VehicleConstitutent where vehicleConsCode = 45")).toString(),
              QStringLiteral("T"));

    QHash<long, VehicleType> types;
    types.insert(99, VehicleType()); // entries of other codes stay
    EXPECT_TRUE(NetworkStores(gDB, kNetId).vehicleTypeStore().types(types).recorded());
    EXPECT_TRUE(types.contains(99));
    ASSERT_TRUE(types.contains(40));
    ASSERT_TRUE(types.contains(41));
    VehicleType expected = type;
    if (multiNetwork()) {
        // Not stored in schema 6: the record's defaults.
        expected.commercialVehicle = false;
        expected.maxPassengerCapacity = 1;
    }
    dbcompare::expectSameVehicleType(expected, types.value(40));
    dbcompare::expectSameVehicleType(plain, types.value(41));

    QHash<long, VehicleComposition> compositions;
    EXPECT_TRUE(NetworkStores(gDB, kNetId).vehicleTypeStore().compositions(compositions).recorded());
    ASSERT_TRUE(compositions.contains(45));
    VehicleComposition expectedComposition = composition;
    std::swap(expectedComposition.mlDetail[0], expectedComposition.mlDetail[1]); // by type code
    dbcompare::expectSameComposition(expectedComposition, compositions.value(45));
    dbcompare::expectSameComposition(expectedComposition,
                                     NetworkStores(gDB, kNetId).vehicleTypeStore().composition(45).recorded());
    EXPECT_EQ(NetworkStores(gDB, kNetId).vehicleTypeStore().compositionDetails(45).recorded().size(), 2);
    const VehicleComposition missing = NetworkStores(gDB, kNetId).vehicleTypeStore().composition(77).recorded();
    EXPECT_EQ(missing.vehicleConsCode, 0);
    EXPECT_TRUE(missing.mlDetail.isEmpty());
}

TEST_P(DbRoundTrip, DecisionPointWithRoutingsAndFlowIntervals)
{
    Link* l1 = registerLink(1);
    Link* l2 = registerLink(2);
    Link* l3 = registerLink(3);

    DecisionPoint written;
    written.deciPointID = 5;
    written.deciPointName = QStringLiteral("决策点");
    written.X = 10.5;
    written.Y = -3.25;
    written.Z = 0.75;
    written.mpLink = l1;
    std::unique_ptr<Routing> straight(makeRouting(11, QStringLiteral("直行"), 0.25, {{l1, l2}}));
    std::unique_ptr<Routing> detour(makeRouting(12, QStringLiteral("绕行"), 0.75, {{l1}, {l3, l2}}));
    for (Routing* routing : {straight.get(), detour.get()}) {
        routing->mpDecisionPoint = &written;
        written.mlRouting.append(routing);
    }
    // Intervals ending at 300 and 600; the first also holds a share of routing 99, which
    // the point no longer has, in both of its lists.
    auto* first = new RoutingFlowByInterval;
    first->endTime = 300;
    first->mlRatio = {makeRatio(21, 11, 0.4), makeRatio(22, 12, 0.6), makeRatio(23, 99, 0.5)};
    first->mlRatio2 = {first->mlRatio[2], first->mlRatio[0]};
    auto* second = new RoutingFlowByInterval;
    second->endTime = 600;
    second->mlRatio = {makeRatio(24, 11, 0.7), makeRatio(25, 12, 0.3)};
    written.mlFlowInterval = {first, second};

    ASSERT_TRUE(NetworkStores(gDB, kNetId).demandStore().insertDecisionPoint(&written, true).recorded())
        << failures().toStdString();
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty()) << failures().toStdString();
    // The orphan share left both lists of its interval (it is destroyed once, with nothing
    // dangling), and has no row; the other shares stay.
    ASSERT_EQ(first->mlRatio.size(), 2);
    EXPECT_EQ(first->mlRatio[0]->RoutingFLowRatioID, 21);
    EXPECT_EQ(first->mlRatio[1]->RoutingFLowRatioID, 22);
    EXPECT_EQ(first->mlRatio2, QList<RoutingFLowRatio*>{first->mlRatio[0]});
    // Link groups numbered from 1, each link in its group from 1; ratio rows in windows
    // 1..300 and 301..600 whatever the ratio records hold.
    EXPECT_EQ(count(QStringLiteral("select count(*) from RoutingLink")), 5);
    const int groups[][4] = {{11, 1, 1, 1}, {11, 2, 1, 2}, {12, 1, 1, 1}, {12, 3, 2, 1}, {12, 2, 2, 2}};
    for (const auto& row : groups)
        EXPECT_EQ(count(QStringLiteral("select count(*) from RoutingLink where routingID = %1 and linkID = %2 and "
                                       "num1 = %3 and num2 = %4")
                            .arg(row[0])
                            .arg(row[1])
                            .arg(row[2])
                            .arg(row[3])),
                  1)
            << row[0] << "," << row[1] << "," << row[2] << "," << row[3];
    EXPECT_EQ(count(QStringLiteral("select count(*) from RoutingFLowRatio")), 4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from RoutingFLowRatio where startDateTime = 1 and "
                                   "endDateTime = 300 and RoutingFLowRatioID in (21, 22)")),
              2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from RoutingFLowRatio where startDateTime = 301 and "
                                   "endDateTime = 600 and RoutingFLowRatioID in (24, 25)")),
              2);

    // Read back as the loader does: routing cache first, then the point by id.
    NetworkStores stores(gDB, kNetId);
    DemandStore& demand = stores.demandStore();
    demand.stageRoutings().recorded();
    EXPECT_EQ(demand.stagedRoutings().size(), 2);
    QList<long> ids{42};
    EXPECT_TRUE(demand.decisionPointIds(ids).recorded());
    EXPECT_EQ(ids, (QList<long>{42, 5})); // appended, not cleared
    PointPtr read(demand.decisionPoint(5).recorded());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->mpLink, l1);
    dbcompare::expectSameDecisionPoint(written, *read);
    EXPECT_EQ(read->mlRouting.value(1)->mllLink.value(1).value(0), l3);
    // The routings belong to whoever received them: the point read here (its deleter frees them),
    // or the cache for those left in it (the schema-6 reader builds its own), which its clearing
    // destroys.
    for (Routing* received : qAsConst(read->mlRouting))
        EXPECT_NE(demand.stagedRoutings().value(received->routingID), received);
    demand.clearStagedRoutings();
}

TEST_P(DbRoundTrip, DeparturePointAccumulatesStartTimes)
{
    Link* link = registerLink(3);
    QHash<long, VehicleComposition> compositions;
    VehicleComposition mix;
    mix.vehicleConsCode = 2;
    mix.name = QStringLiteral("混合");
    mix.isDefault = true;
    mix.mlDetail.append(VehicleConsDetail{2, 1, 100});
    compositions.insert(2, mix);

    DeparturePoint written;
    written.departurePointID = 8;
    written.name = QStringLiteral("发车点");
    written.mpLink = link;
    const int seconds[] = {300, 600, 300};
    const long codes[] = {2, 2, 9}; // 9 names no composition
    for (int i = 0; i < 3; ++i) {
        DepartureInterval interval;
        interval.departureIntervalD = 30 + i;
        interval.startTime = 555; // never stored
        interval.interval = seconds[i];
        interval.vehiCount = 100 * (i + 1);
        interval.vehiCons.vehicleConsCode = codes[i];
        written.mlInterval.append(interval);
    }
    ASSERT_TRUE(NetworkStores(gDB, kNetId).demandStore().insertDeparturePoint(written, true).recorded())
        << failures().toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(count(QStringLiteral("select count(*) from DepartureInterval where departureIntervalD = %1 and "
                                       "departurePointID = 8 and \"interval\" = %2 and vehiCount = %3 and "
                                       "vehiCons = %4")
                            .arg(30 + i)
                            .arg(seconds[i])
                            .arg(100 * (i + 1))
                            .arg(codes[i])),
                  1)
            << i;

    QList<long> ids;
    EXPECT_TRUE(NetworkStores(gDB, kNetId).demandStore().departurePointIds(ids).recorded());
    EXPECT_EQ(ids, QList<long>{8});
    std::unique_ptr<DeparturePoint> read(
        NetworkStores(gDB, kNetId).demandStore().departurePoint(compositions, 8).recorded());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->mpLink, link);
    // Start times accumulate from 1; a known code reads as the table's composition, an
    // unknown one as the default composition.
    DeparturePoint expected = written;
    const int starts[] = {1, 301, 901};
    for (int i = 0; i < 3; ++i) {
        expected.mlInterval[i].startTime = starts[i];
        expected.mlInterval[i].vehiCons = VehicleComposition::findVcByCode(compositions, codes[i]);
    }
    dbcompare::expectSameDeparturePoint(expected, *read);

    // A point whose link is not loaded keeps a null link; a missing row is null.
    forgetLoadedNetwork();
    std::unique_ptr<DeparturePoint> unlinked(
        NetworkStores(gDB, kNetId).demandStore().departurePoint(compositions, 8).recorded());
    ASSERT_NE(unlinked, nullptr);
    EXPECT_EQ(unlinked->mpLink, nullptr);
    EXPECT_EQ(unlinked->mlInterval.size(), 3);
    EXPECT_EQ(NetworkStores(gDB, kNetId).demandStore().departurePoint(compositions, 9).recorded(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, DbRoundTrip, testing::ValuesIn(dbbackend::allBackends()), dbbackend::BackendNamer());

} // namespace dbroundtrip
