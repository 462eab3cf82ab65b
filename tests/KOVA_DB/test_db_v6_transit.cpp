// Bus stations and bus lines of a multi-network database: two networks with the same ids
// written and read back unchanged (SQLite and, when a server is configured, PostgreSQL),
// routes and stops in route order, stations on missing links, station kind words, and
// failing writers inside the caller's transaction and with their own.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include <memory>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "KovaTestSupport.h"
#include "Link.h"
#include "Net.h"
#include "PassengerArriving.h"
#include "SpecialWords.h"
#include "TransitStoreV6.h"
#include "test_db_record_compare.h"
#include "test_db_v6_road_support.h"
#include "test_db_v6_support.h"

using dbv6test::exec;
using dbv6test::scalar;

namespace dbv6transit {

// Destroys a line with the station lines it holds (a line does not own them itself).
void destroyLine(BusLine* line)
{
    if (!line)
        return;
    qDeleteAll(line->mlStationLine);
    delete line;
}

struct LineDeleter
{
    void operator()(BusLine* line) const { destroyLine(line); }
};
using LinePtr = std::unique_ptr<BusLine, LineDeleter>;

// Link rows 1 to 3 of a network (what the station list joins on).
void addLinkRows(QSqlDatabase& db, long netId)
{
    for (long id = 1; id <= 3; ++id) {
        exec(db,
             QStringLiteral("insert into Link(NetId, linkID, StartNodeID, EndNodeID, roadId, laneNumber, laneWidth, "
                            "laneColor, linkType, length, desiredSpeed, minSpeed) values(%1, %2, %3, %4, %2, 2, "
                            "3.5, 'c', 't', 100, 50, 0)")
                 .arg(netId)
                 .arg(id)
                 .arg(id * 10 + 1)
                 .arg(id * 10 + 2));
    }
}

// Links 1 to 3 in gNet's link table (what the readers look links up in).
QList<Link*> loadLinks()
{
    QList<Link*> links;
    for (long id = 1; id <= 3; ++id) {
        auto* link = new Link;
        link->linkID = id;
        gNet.mhLink.insert(id, link);
        links.append(link);
    }
    return links;
}

BusStation* makeStation(long netId, long id, Link* link, const char* kind)
{
    auto* station = new BusStation(link, int(id % 3) + 1);
    station->busStationID = id;
    station->name = QStringLiteral("站%1-%2").arg(id).arg(netId);
    station->x = 10.125 * id + netId;
    station->y = -3.5 * id - netId;
    station->length = 20.25 + netId;
    station->type = QString::fromUtf8(kind);
    return station;
}

BusStationLine* makeStop(long netId, long id, long stationId, long lineId, QList<long> arrivalIds)
{
    auto* stop = new BusStationLine;
    stop->stationLineID = id;
    stop->busStationID = stationId;
    stop->busLineID = lineId;
    stop->parkingTime = int(7 + netId);
    stop->leavingPercent = 12.5 + netId;
    stop->getOnTimePerson = 1.75 + netId;
    stop->getOutTimePerson = 0.5 + netId;
    long start = 0;
    for (long arrivalId : arrivalIds) {
        stop->mlPassengerArriving.append(
            new PassengerArriving(arrivalId, start, start + 600 * netId, int(arrivalId % 50 + netId)));
        start += 600 * netId;
    }
    return stop;
}

BusLine* makeLine(long netId, long id, QList<Link*> route, QList<BusStationLine*> stops)
{
    auto* line = new BusLine;
    line->busLineID = id;
    line->name = QStringLiteral("线路%1-%2").arg(id).arg(netId);
    line->length = 123.25 * id + netId;
    line->dischargeFreq = int(120 * netId + id);
    line->dischargeStartTime = int(10 * netId);
    line->dischargeEndTime = int(1800 * netId);
    line->startX = 1.5 + netId;
    line->startY = 2.25 - netId;
    line->endX = 300.125 * netId;
    line->endY = -40.5 * id;
    line->desirSpeed = 11.25 + netId;
    line->speedSD = 1.5 * netId;
    line->passCountAtStartTime = int(5 * netId + id);
    line->mlLink = route;
    line->mlStationLine = stops;
    return line;
}

QList<long> linkIds(const QList<Link*>& links)
{
    QList<long> ids;
    for (const Link* link : links)
        ids.append(link ? link->linkID : 0);
    return ids;
}

// One network's public transport written over links 1 to 3 of gNet.
struct Network
{
    long id = 0;
    QList<BusStation*> stations;
    QList<BusLine*> lines;

    ~Network()
    {
        qDeleteAll(stations);
        for (BusLine* line : qAsConst(lines))
            destroyLine(line);
    }

    // Stations 1 (curbside, link 1), 2 (bay, link 2) and 3 (on link 9, which has no row).
    // Line 1 runs 1, (a missing link), 2, 3 with stops at stations 2 then 1 (so not in
    // route order); line 2 has no stops; line 3 has no route; network 1 also has line 4,
    // which passes link 1 twice.
    void build(const QList<Link*>& links, Link* missingLink)
    {
        stations = {makeStation(id, 1, links[0], "路侧式"), makeStation(id, 2, links[1], "港湾式"),
                    makeStation(id, 3, missingLink, "路侧式")};
        lines.append(makeLine(id, 1, {links[0], nullptr, links[1], links[2]},
                              {makeStop(id, 10, 2, 1, {}), makeStop(id, 11, 1, 1, {100, 101, 102})}));
        lines.append(makeLine(id, 2, {links[2]}, {}));
        lines.append(makeLine(id, 3, {}, {}));
        if (id == 1)
            lines.append(makeLine(id, 4, {links[0], links[1], links[0]}, {makeStop(id, 12, 1, 4, {103})}));
    }

    bool write(QSqlDatabase& db, bool ownTransaction)
    {
        bool ok = true;
        for (BusStation* station : qAsConst(stations))
            ok = TransitStoreV6(db, id, 6).insertStation(station, ownTransaction).recorded() && ok;
        for (BusLine* line : qAsConst(lines))
            ok = TransitStoreV6(db, id, 6).insertLine(line, ownTransaction).recorded() && ok;
        return ok;
    }
};

// Writes two networks with the same ids (network 1 inside the caller's transaction,
// network 2 with each writer's own) and reads each back as the loader does.
void roundTripTwoTransitNetworks(QSqlDatabase& db)
{
    dbv6test::addNetworks(db, {1, 2});
    addLinkRows(db, 1);
    addLinkRows(db, 2);

    Network nets[2];
    nets[0].id = 1;
    nets[1].id = 2;
    // Links as the saver holds them (ids only matter here).
    QList<Link*> links;
    for (long id = 1; id <= 3; ++id) {
        links.append(new Link);
        links.last()->linkID = id;
    }
    Link missing;
    missing.linkID = 9;
    for (Network& net : nets)
        net.build(links, &missing);

    ASSERT_TRUE(db.transaction());
    EXPECT_TRUE(nets[0].write(db, false));
    ASSERT_TRUE(db.commit());
    EXPECT_TRUE(nets[1].write(db, true));
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty())
        << (DBTools::mlCallDbResult.isEmpty() ? std::string() : DBTools::mlCallDbResult.last().errorText.toStdString());
    qDeleteAll(links);

    // The route's serial numbers count from 1 in route order; a missing link is stored as 0.
    {
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("select serialNumber, roadID from BusLineRoad where NetId = 2 and "
                                              "busLineID = 1 order by serialNumber")));
        QList<QPair<int, long>> rows;
        while (query.next())
            rows.append({query.value(0).toInt(), static_cast<long>(query.value(1).toLongLong())});
        EXPECT_EQ(rows, (QList<QPair<int, long>>{{1, 1}, {2, 0}, {3, 2}, {4, 3}}));
    }
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from BusLineRoad where NetId = 1 and busLineID = 3")).toInt(),
              0);
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from BusLine where NetId = 1")).toInt(), 4);

    for (Network& net : nets) {
        SCOPED_TRACE(QStringLiteral("network %1").arg(net.id).toStdString());
        dbv6road::resetNet();
        const QList<Link*> loaded = loadLinks();

        QList<long> stationIds{77}; // the listers append
        EXPECT_TRUE(TransitStoreV6(db, net.id, 6).stationIds(stationIds).recorded());
        EXPECT_EQ(stationIds, (QList<long>{77, 1, 2}));
        for (int i = 0; i < net.stations.size(); ++i) {
            std::unique_ptr<BusStation> read(
                TransitStoreV6(db, net.id, 6).station(net.stations[i]->busStationID).recorded());
            ASSERT_NE(read, nullptr);
            // Station 3's link is not loaded: read directly it has none.
            net.stations[i]->mpLink = i < 2 ? loaded[i] : nullptr;
            dbcompare::expectSameBusStation(*net.stations[i], *read);
            EXPECT_EQ(read->mpLink, i < 2 ? loaded[i] : nullptr);
        }
        EXPECT_EQ(TransitStoreV6(db, net.id, 6).station(99).recorded(), nullptr);

        QList<long> lineIds;
        EXPECT_TRUE(TransitStoreV6(db, net.id, 6).lineIds(lineIds).recorded());
        EXPECT_EQ(lineIds, net.id == 1 ? (QList<long>{1, 2, 3, 4}) : (QList<long>{1, 2, 3}));

        LinePtr line1(TransitStoreV6(db, net.id, 6).line(1).recorded());
        ASSERT_NE(line1, nullptr);
        dbcompare::expectSameBusLine(*net.lines[0], *line1);
        EXPECT_EQ(line1->mlLink, (QList<Link*>{loaded[0], loaded[1], loaded[2]}));
        // Stops follow the route: station 1 (link 1) before station 2 (link 2).
        ASSERT_EQ(line1->mlStationLine.size(), 2);
        net.lines[0]->mlStationLine[1]->linkID = 1;
        net.lines[0]->mlStationLine[0]->linkID = 2;
        dbcompare::expectSameBusStop(*net.lines[0]->mlStationLine[1], *line1->mlStationLine[0]);
        dbcompare::expectSameBusStop(*net.lines[0]->mlStationLine[0], *line1->mlStationLine[1]);

        LinePtr line2(TransitStoreV6(db, net.id, 6).line(2).recorded());
        ASSERT_NE(line2, nullptr);
        dbcompare::expectSameBusLine(*net.lines[1], *line2);
        EXPECT_EQ(line2->mlLink, QList<Link*>{loaded[2]});
        EXPECT_TRUE(line2->mlStationLine.isEmpty());

        // No route: discarded.
        EXPECT_EQ(TransitStoreV6(db, net.id, 6).line(3).recorded(), nullptr);

        LinePtr line4(TransitStoreV6(db, net.id, 6).line(4).recorded());
        if (net.id == 1) {
            ASSERT_NE(line4, nullptr);
            EXPECT_EQ(linkIds(line4->mlLink), (QList<long>{1, 2, 1}));
            // The stop on the link passed twice comes back twice, as separate records.
            ASSERT_EQ(line4->mlStationLine.size(), 2);
            EXPECT_NE(line4->mlStationLine[0], line4->mlStationLine[1]);
            net.lines[3]->mlStationLine[0]->linkID = 1;
            for (const BusStationLine* stop : qAsConst(line4->mlStationLine))
                dbcompare::expectSameBusStop(*net.lines[3]->mlStationLine[0], *stop);
        } else {
            EXPECT_EQ(line4, nullptr);
        }
    }
    dbv6road::resetNet();
}

} // namespace dbv6transit

using namespace dbv6transit;

namespace {

class DbV6Transit : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mDb = dbv6test::createSqliteV6(QStringLiteral("dbv6transit"));
        ASSERT_TRUE(mDb.isOpen());
    }

    int count(const QString& statement) { return scalar(mDb, statement).toInt(); }

    // Network 1 with links 1 to 3 (rows and gNet), stations 1 and 2 and line 1 of the
    // round trip; arrival 101 of stop 11 is already taken when clash is set.
    void prepareFailingLine(bool clash)
    {
        dbv6test::addNetworks(mDb, {1, 2});
        addLinkRows(mDb, 1);
        mLinks = loadLinks();
        mNet.id = 1;
        mNet.build(mLinks, mLinks[2]);
        if (clash)
            exec(mDb, QStringLiteral("insert into BusStationPassengerArriving(NetId, passengerArrivingID, "
                                     "stationLineID, startTime, endTime, passengerCount) values(1, 101, 99, 0, 1, 1)"));
    }

    QSqlDatabase mDb;
    QList<Link*> mLinks;
    Network mNet;
};

} // namespace

TEST_F(DbV6Transit, TwoNetworksWithTheSameIdsRoundTrip)
{
    roundTripTwoTransitNetworks(mDb);
}

TEST_F(DbV6Transit, FailingLineWithOwnTransactionLeavesNothing)
{
    prepareFailingLine(true);
    BusLine* line = mNet.lines[0];
    EXPECT_FALSE(TransitStoreV6(mDb, 1, 6).insertLine(line, true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    for (const char* table : {"BusLine", "BusStationLine", "BusLineRoad"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))), 0) << table;
    EXPECT_EQ(count(QStringLiteral("select count(*) from BusStationPassengerArriving")), 1);
    // No transaction was left open, and the same line writes once the clash is gone.
    exec(mDb, QStringLiteral("delete from BusStationPassengerArriving"));
    EXPECT_TRUE(TransitStoreV6(mDb, 1, 6).insertLine(line, true).recorded());
    EXPECT_EQ(count(QStringLiteral("select count(*) from BusLineRoad")), 4);
}

TEST_F(DbV6Transit, FailingLineInCallersTransactionStopsAtTheFailureAndWritesNoRoute)
{
    prepareFailingLine(true);
    ASSERT_TRUE(mDb.transaction());
    EXPECT_FALSE(TransitStoreV6(mDb, 1, 6).insertLine(mNet.lines[0], false).recorded());
    ASSERT_TRUE(mDb.commit());
    EXPECT_EQ(count(QStringLiteral("select count(*) from BusLine")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from BusStationLine")), 2);
    // Stop 11's arrival 100 is written, 101 fails and 102 is not attempted.
    EXPECT_EQ(count(QStringLiteral("select count(*) from BusStationPassengerArriving")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from BusStationPassengerArriving where passengerArrivingID = 102")),
              0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from BusLineRoad")), 0);
}

TEST_F(DbV6Transit, DuplicateRowsFailWithOwnTransactionOnlyInTheSameNetwork)
{
    prepareFailingLine(false);
    BusStation* station = mNet.stations[0];
    BusLine* line = mNet.lines[1];
    ASSERT_TRUE(TransitStoreV6(mDb, 1, 6).insertStation(station, true).recorded());
    ASSERT_TRUE(TransitStoreV6(mDb, 1, 6).insertLine(line, true).recorded());
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());

    EXPECT_FALSE(TransitStoreV6(mDb, 1, 6).insertStation(station, true).recorded());
    EXPECT_FALSE(TransitStoreV6(mDb, 1, 6).insertLine(line, true).recorded());
    EXPECT_EQ(DBTools::mlCallDbResult.size(), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from BusStation")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from BusLineRoad")), 1);

    // The same ids in another network are no clash.
    EXPECT_TRUE(TransitStoreV6(mDb, 2, 6).insertStation(station, true).recorded());
    EXPECT_TRUE(TransitStoreV6(mDb, 2, 6).insertLine(line, true).recorded());
    EXPECT_EQ(count(QStringLiteral("select count(*) from BusLineRoad where NetId = 2")), 1);
}

TEST_F(DbV6Transit, StationKindIsStoredInEnglishAndReadBackInChinese)
{
    const SpecialWords saved = gSpecialWords;
    prepareFailingLine(false);
    struct Case
    {
        long id;
        const char* kind;
        const char* stored;
    } const cases[] = {{1, "路侧式", "Curbside"}, {2, "港湾式", "BusBay"}};
    gSpecialWords.setDbIsEnglish(true);
    gSpecialWords.setLangIsNotZh(true);
    for (const Case& c : cases) {
        mNet.stations[c.id - 1]->type = QString::fromUtf8(c.kind);
        EXPECT_TRUE(TransitStoreV6(mDb, 1, 6).insertStation(mNet.stations[c.id - 1], false).recorded());
    }
    gSpecialWords.setLangIsNotZh(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(
            scalar(mDb, QStringLiteral("select type from BusStation where busStationID = %1").arg(c.id)).toString(),
            QString::fromLatin1(c.stored));
        std::unique_ptr<BusStation> read(TransitStoreV6(mDb, 1, 6).station(c.id).recorded());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->type, QString::fromUtf8(c.kind));
    }
    gSpecialWords = saved;
}

TEST_F(DbV6Transit, NullColumnsReadAsZeroAndFailedListsReport)
{
    dbv6test::addNetworks(mDb, {1});
    loadLinks();
    // Length is the one nullable column of a line.
    exec(mDb, QStringLiteral("insert into BusLine(NetId, busLineID, name, length, dischargeFreq, dischargeStartTime, "
                             "dischargeEndTime, startX, startY, endX, endY, desirSpeed, speedSD, passCountAtStartTime) "
                             "values(1, 5, 'n', null, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10)"));
    exec(mDb, QStringLiteral("insert into BusLineRoad(NetId, busLineID, roadID, serialNumber) values(1, 5, 2, 1)"));
    LinePtr line(TransitStoreV6(mDb, 1, 6).line(5).recorded());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->length, 0.0);
    EXPECT_EQ(line->passCountAtStartTime, 10);
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());

    // A failed list statement is reported and recorded; the list keeps what it held.
    exec(mDb, QStringLiteral("drop table BusStation"));
    exec(mDb, QStringLiteral("drop table BusLine"));
    QList<long> ids{3};
    EXPECT_FALSE(TransitStoreV6(mDb, 1, 6).stationIds(ids).recorded());
    EXPECT_FALSE(TransitStoreV6(mDb, 1, 6).lineIds(ids).recorded());
    EXPECT_EQ(ids, QList<long>{3});
    EXPECT_EQ(DBTools::mlCallDbResult.size(), 2);
    // Readers read a failed select as no row.
    EXPECT_EQ(TransitStoreV6(mDb, 1, 6).station(1).recorded(), nullptr);
    EXPECT_EQ(TransitStoreV6(mDb, 1, 6).line(5).recorded(), nullptr);
}

// ------------------------------------------------------------------------------------
// PostgreSQL (skipped when no server is configured: PGHOST unset)
// ------------------------------------------------------------------------------------

namespace {

class DbV6TransitPostgres : public dbv6test::PostgresV6Test
{
protected:
    DbV6TransitPostgres() : PostgresV6Test(QStringLiteral("dbv6transit_pg"), {}) {}
};

} // namespace

TEST_F(DbV6TransitPostgres, TwoNetworksWithTheSameIdsRoundTrip)
{
    roundTripTwoTransitNetworks(db());
}

TEST_F(DbV6TransitPostgres, FailingLineWithOwnTransactionLeavesNothing)
{
    dbv6test::addNetworks(db(), {1});
    addLinkRows(db(), 1);
    Network net;
    net.id = 1;
    const QList<Link*> links = loadLinks();
    net.build(links, links[2]);
    exec(db(), QStringLiteral("insert into BusStationPassengerArriving(NetId, passengerArrivingID, stationLineID, "
                              "startTime, endTime, passengerCount) values(1, 101, 99, 0, 1, 1)"));
    EXPECT_FALSE(TransitStoreV6(db(), 1, 6).insertLine(net.lines[0], true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    // The connection is usable afterwards and holds nothing of the line.
    for (const char* table : {"BusLine", "BusStationLine", "BusLineRoad"})
        EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(), 0)
            << table;
    EXPECT_TRUE(TransitStoreV6(db(), 1, 6).insertLine(net.lines[1], true).recorded());
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from BusLineRoad")).toInt(), 1);
}
