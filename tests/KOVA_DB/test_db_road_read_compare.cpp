/*
 * Reads the stored road of a network into a RoadRead in one of three ways and compares two such
 * reads record by record. One function does the reading: it asks for links, then connectors, then
 * areas, mixes in ids that no row should have, and copies the failures recorded meanwhile. Links
 * and connectors leave gNet before it is emptied, so two results can be held at once. Reads share
 * gNet and the global failure list, so one has to finish before the next starts.
 */
#include "test_db_road_read_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "CallDbResult.h"
#include "DBTools.h"
#include "DbSharedRead.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Net.h"
#include "NetworkRead.h"
#include "NetworkStores.h"
#include "RoadReaderThread.h"
#include "RoadStore.h"
#include "test_db_record_compare.h"

namespace dbroadread {

namespace {

// Looks for the pointer, not the id, so an entry goes whatever key it stands under. Only the entry
// is erased; the record lives on for its new owner.
template <typename Table, typename Record> void forgetIn(Table& table, const Record* record)
{
    for (auto it = table.begin(); it != table.end();)
        it = it.value() == record ? table.erase(it) : std::next(it);
}

// Null passes through, so a record that was not found keeps its place in the result.
Connector* takeOutOfNet(Connector* connector)
{
    if (connector)
        forgetIn(gNet.mhConnector, connector);
    return connector;
}

Link* takeOutOfNet(Link* link)
{
    if (link) {
        forgetIn(gNet.mhLink, link);
        // Lanes stand in a table of their own; left there, gNet would still point at lanes of a
        // link it no longer holds.
        for (Lane* lane : qAsConst(link->mlLane))
            forgetIn(gNet.mhLane, lane);
    }
    return link;
}

} // namespace

namespace {

enum class ReadWay
{
    OwnStatements,
    NetworkRead,
    ReaderThread
};

RoadRead readRoadOneWay(QSqlDatabase& db, long netId, ReadWay way)
{
    DBTools::mlCallDbResult.clear();
    RoadRead read;
    QList<Link*> links;
    QList<Connector*> connectors;
    // Used in turn for links, connectors and areas; the store appends to the list, so it is
    // cleared before each new kind.
    QList<long> ids;
    {
        // Declared before the reader, so that it outlives the reader, and confined to this block,
        // so that the network read is over before the records leave gNet.
        std::unique_ptr<NetworkRead> scope;
        if (way != ReadWay::OwnStatements)
            scope = std::make_unique<NetworkRead>(db);
        QString snapshot;
        if (way == ReadWay::ReaderThread) {
            snapshot = DbSharedRead::exportSnapshot(db);
            EXPECT_FALSE(snapshot.isEmpty());
        }
        // The links' reader, which goes on with the connectors of the stored list.
        std::unique_ptr<RoadReaderThread> reader;
        // The records of ids, read on db or taken from the reader thread; an id the reader does
        // not serve (one no row has, added here to the stored list) is read on db, as the loader
        // reads it.
        const auto readAll = [&](auto readOne, auto takeOne, auto& into) {
            for (long id : qAsConst(ids)) {
                bool served = false;
                // A null record alone could also mean that the reader does not know the id; only
                // served tells whether db has to be asked.
                auto* record = reader ? takeOne(*reader, id, &served) : nullptr;
                into.append(served ? record : readOne(db, netId, id));
                // Databases read through the reader must hold no link or connector numbered 1000
                // or 5000, since these are expected not to be served.
                if (reader)
                    EXPECT_EQ(served, id != 1000 && id != 5000) << id;
            }
        };
        NetworkStores(db, netId).roadStore().linkIds(ids).recorded();
        if (way == ReadWay::ReaderThread) {
            // The reader gets the ids before 1000 and 5000 join them, so it is asked only for
            // listed ones.
            reader = std::make_unique<RoadReaderThread>(db.connectionName(), snapshot, netId,
                                                        RoadReaderThread::Kind::Links, ids, true);
            reader->start();
        }
        // An id no row has, between and after the others.
        ids.insert(ids.size() / 2, 1000);
        ids.append(5000);
        readAll(
            [](QSqlDatabase& on, long net, long id) { return NetworkStores(on, net).roadStore().link(id).recorded(); },
            [](RoadReaderThread& from, long id, bool* served) { return from.takeLink(id, served); }, links);
        ids.clear();
        NetworkStores(db, netId).roadStore().connectorIds(ids).recorded();
        // A reader that does not go on (a link it read waits for its lanes) leaves the
        // connectors to db.
        read.connectorsFromLinksReader = reader && reader->continueWithConnectors(ids);
        if (!read.connectorsFromLinksReader)
            reader.reset();
        ids.insert(ids.size() / 2, 1000);
        readAll([](QSqlDatabase& on, long net,
                   long id) { return NetworkStores(on, net).roadStore().connector(id).recorded(); },
                [](RoadReaderThread& from, long id, bool* served) { return from.takeConnector(id, served); },
                connectors);
        reader.reset();
        ids.clear();
        NetworkStores(db, netId).roadStore().connectorAreaIds(ids).recorded();
        // With areas 1 to 20 the list becomes 1, 2, 4, 3, 5 to 10, 1000, 11 to 20, 0. The inserted
        // 1000 also gives first() an element when no area is listed.
        ids.insert(ids.size() / 2, 1000);
        if (ids.size() > 4)
            std::swap(ids[2], ids[3]); // one step back
        ids.append(ids.first() - 1);
        for (long id : qAsConst(ids))
            read.areas.emplace_back(NetworkStores(db, netId).roadStore().connectorArea(id).recorded());
    }
    for (const CallDbResult& failure : qAsConst(DBTools::mlCallDbResult))
        read.failures << failure.statement + QLatin1Char('|') + failure.errorText;
    // Out of the network, which would delete them.
    for (Link* link : qAsConst(links))
        read.links.emplace_back(takeOutOfNet(link));
    for (Connector* connector : qAsConst(connectors))
        read.connectors.emplace_back(takeOutOfNet(connector));
    gNet.removeNet();
    Net::releaseNet();
    return read;
}

} // namespace

RoadRead readRoad(QSqlDatabase& db, long netId, bool insideNetworkRead)
{
    return readRoadOneWay(db, netId, insideNetworkRead ? ReadWay::NetworkRead : ReadWay::OwnStatements);
}

RoadRead readRoadThroughReader(QSqlDatabase& db, long netId)
{
    return readRoadOneWay(db, netId, ReadWay::ReaderThread);
}

void expectSameRoadRead(RoadRead& expected, const RoadRead& actual, bool laneConnectorIdsDrawn)
{
    EXPECT_EQ(actual.failures, expected.failures);
    ASSERT_EQ(actual.areas.size(), expected.areas.size());
    for (size_t i = 0; i < actual.areas.size(); ++i) {
        SCOPED_TRACE(i);
        // Null must meet null at the same place; only then is the pair skipped.
        ASSERT_EQ(actual.areas.at(i) == nullptr, expected.areas.at(i) == nullptr);
        if (!actual.areas.at(i))
            continue;
        EXPECT_EQ(actual.areas.at(i)->connAreaId, expected.areas.at(i)->connAreaId);
        EXPECT_EQ(actual.areas.at(i)->name, expected.areas.at(i)->name);
    }
    ASSERT_EQ(actual.connectors.size(), expected.connectors.size());
    for (size_t i = 0; i < actual.connectors.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(actual.connectors.at(i) == nullptr, expected.connectors.at(i) == nullptr);
        if (!actual.connectors.at(i))
            continue;
        if (laneConnectorIdsDrawn) {
            const QList<LaneConnector*>& read = actual.connectors.at(i)->mlLaneConnector;
            QList<LaneConnector*>& first = expected.connectors.at(i)->mlLaneConnector;
            // Pairs lane connectors by position and stops at the shorter list, so differing counts
            // do not index past an end.
            for (int k = 0; k < std::min(read.size(), first.size()); ++k)
                first[k]->laneConnID = read.at(k)->laneConnID;
        }
        dbcompare::expectSameConnector(*expected.connectors.at(i), *actual.connectors.at(i));
    }
    ASSERT_EQ(actual.links.size(), expected.links.size());
    for (size_t i = 0; i < actual.links.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(actual.links.at(i) == nullptr, expected.links.at(i) == nullptr);
        if (actual.links.at(i))
            dbcompare::expectSameLink(*expected.links.at(i), *actual.links.at(i));
    }
}

} // namespace dbroadread
