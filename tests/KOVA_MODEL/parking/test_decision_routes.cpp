// The route rows the toll and the parking decision points share, for each kind on its own tables:
// a route's links and lane connectors written and read back in their order, rows of unknown
// routes reported, one point's routes deleted without touching another's, and a missing table
// failing the read.
#include <QHash>
#include <QList>

#include "DecisionRoutes.h"
#include "ModelTables.h"
#include "ParkingGarageTables.h"
#include "TollDbFixture.h"

namespace decision_routes_test {

struct RouteKind
{
    const char* label;
    const char* kind;        // table prefix
    const char* pointColumn; // the routes' column naming their point
    const char* routeRow;    // a route's own row (id, point), with the kind's other columns
};

std::ostream& operator<<(std::ostream& os, const RouteKind& k)
{
    return os << k.label;
}

class DecisionRoutesTest : public tolltest::TollDbFixture, public ::testing::WithParamInterface<RouteKind>
{
protected:
    void SetUp() override
    {
        tolltest::TollDbFixture::SetUp();
        QStringList failures;
        ASSERT_TRUE(TollStationTables::createTables(gDB, &failures)) << failures.join(' ').toStdString();
        ASSERT_TRUE(ParkingGarageTables::createTables(gDB, &failures)) << failures.join(' ').toStdString();
        for (const char* table : {"Routing", "RoutingLink", "RoutingLaneConnector"})
            ASSERT_TRUE(exec(QStringLiteral("delete from %1%2").arg(kind(), QLatin1String(table))));
    }

    static QString kind() { return QString::fromLatin1(GetParam().kind); }
    static QString pointColumn() { return QString::fromLatin1(GetParam().pointColumn); }

    static decisionroutes::Runner runner()
    {
        return [](const QString& statement, const QVariantList& values) {
            QSqlQuery query(gDB);
            query.prepare(statement);
            for (const QVariant& v : values)
                query.addBindValue(v);
            return ModelTables::execLogged(query, "decision route test");
        };
    }
    // A route's own row and its links and connectors, as a decision point's save writes them.
    static bool writeRoute(qint64 routingId, qint64 pointId, const QList<DecisionRoutingLink>& links,
                           const QList<DecisionRoutingLaneConnector>& connectors)
    {
        QList<std::shared_ptr<DecisionRoutingLink>> linkRows;
        for (const DecisionRoutingLink& l : links)
            linkRows.append(std::make_shared<DecisionRoutingLink>(l));
        QList<std::shared_ptr<DecisionRoutingLaneConnector>> connectorRows;
        for (const DecisionRoutingLaneConnector& c : connectors)
            connectorRows.append(std::make_shared<DecisionRoutingLaneConnector>(c));
        return runner()(QString::fromLatin1(GetParam().routeRow), {routingId, pointId}) &&
               decisionroutes::writeRouteRows(runner(), kind(), routingId, linkRows, connectorRows);
    }
    static int count(const QString& table)
    {
        return scalar(QStringLiteral("select count(*) from %1%2").arg(kind(), table)).toInt();
    }
};

TEST_P(DecisionRoutesTest, RouteRowsReadBackInTheirOrderAndUnknownRoutesAreReported)
{
    // Links written out of their order along the route come back by route and place.
    ASSERT_TRUE(writeRoute(7, 1, {{7, 13, 1, 3}, {7, 11, 1, 1}, {7, 12, 1, 2}}, {{7, 90, 5, 6}, {7, 91, 6, 8}}));
    ASSERT_TRUE(writeRoute(8, 2, {{8, 21, 1, 1}}, {}));
    // A link row of a route that is not known to the reader.
    ASSERT_TRUE(exec(
        QStringLiteral("insert into %1RoutingLink (routingID, linkID, num1, num2) values (99, 5, 1, 1)").arg(kind())));

    QHash<qint64, QList<qint64>> links;
    QList<DecisionRoutingLink> refused;
    ASSERT_TRUE(decisionroutes::readLinks(gDB, kind(), GetParam().label, [&](const DecisionRoutingLink& l) {
        if (l.routingID == 99) {
            refused.append(l);
            return false;
        }
        links[l.routingID].append(l.linkID);
        EXPECT_EQ(l.num2, links[l.routingID].size());
        return true;
    }));
    EXPECT_EQ(links.value(7), (QList<qint64>{11, 12, 13}));
    EXPECT_EQ(links.value(8), (QList<qint64>{21}));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first().linkID, 5);

    QList<DecisionRoutingLaneConnector> connectors;
    ASSERT_TRUE(decisionroutes::readLaneConnectors(gDB, kind(), nullptr, [&](const DecisionRoutingLaneConnector& c) {
        connectors.append(c);
        return true;
    }));
    ASSERT_EQ(connectors.size(), 2);
    for (const DecisionRoutingLaneConnector& c : connectors) {
        EXPECT_EQ(c.routingID, 7);
        EXPECT_EQ(c.laneID1, c.connID == 90 ? 5 : 6);
        EXPECT_EQ(c.laneID2, c.connID == 90 ? 6 : 8);
    }
}

TEST_P(DecisionRoutesTest, DeletingOnePointsRoutesLeavesTheOthers)
{
    ASSERT_TRUE(writeRoute(7, 1, {{7, 11, 1, 1}, {7, 12, 1, 2}}, {{7, 90, 5, 6}}));
    ASSERT_TRUE(writeRoute(8, 2, {{8, 21, 1, 1}}, {{8, 92, 1, 2}}));

    ASSERT_TRUE(decisionroutes::deleteRoutes(runner(), kind(), pointColumn(), 1));

    EXPECT_EQ(count(QStringLiteral("Routing")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select ID from %1Routing").arg(kind())).toLongLong(), 8);
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(routingID) from %1RoutingLink").arg(kind())).toString(),
              QStringLiteral("8"));
    EXPECT_EQ(
        scalar(QStringLiteral("select group_concat(routingID) from %1RoutingLaneConnector").arg(kind())).toString(),
        QStringLiteral("8"));
}

TEST_P(DecisionRoutesTest, AMissingTableFailsTheRead)
{
    ASSERT_TRUE(writeRoute(7, 1, {{7, 11, 1, 1}}, {{7, 90, 5, 6}}));
    ASSERT_TRUE(exec(QStringLiteral("drop table %1RoutingLaneConnector").arg(kind())));

    int links = 0;
    EXPECT_TRUE(decisionroutes::readLinks(gDB, kind(), nullptr, [&](const DecisionRoutingLink&) { return ++links; }));
    EXPECT_EQ(links, 1);
    EXPECT_FALSE(decisionroutes::readLaneConnectors(gDB, kind(), nullptr,
                                                    [](const DecisionRoutingLaneConnector&) { return true; }));
    // A write into the missing table fails as well (the save then fails).
    EXPECT_FALSE(writeRoute(9, 1, {}, {{9, 90, 5, 6}}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DecisionRoutesTest,
                         ::testing::Values(RouteKind{"toll", "Toll", "tollDeciPointID",
                                                     "insert into TollRouting (ID, tollDeciPointID, tollLaneID, "
                                                     "tollStationID, proportion) values (?, ?, 1, 1, 1)"},
                                           RouteKind{"parking", "Parking", "parkingDeciPointID",
                                                     "insert into ParkingRouting (ID, parkingDeciPointID, "
                                                     "parkingGarageID) values (?, ?, 1)"}),
                         [](const ::testing::TestParamInfo<RouteKind>& info) { return std::string(info.param.label); });

} // namespace decision_routes_test
