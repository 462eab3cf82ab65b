// The routing stage of the demand store, alike on both layouts: the routings and lane pairs of the
// network's routings, read once before the decision points and handed out to them.
#include "DemandStore.h"

#include <QSqlQuery>

#include <algorithm>

#include "Connector.h"
#include "DemandLookups.h"
#include "DemandRecordHelper.h"
#include "LCStruct.h"
#include "Link.h"
#include "Net.h"
#include "RoadRows.h"
#include "Routing.h"

// Rebuilds the nested link groups from flat rows in one pass, which works only because the select
// sorts by routing and then by num1. Rows (7, link 11, 1), (7, link 12, 1), (7, link 13, 2) become
// routing 7 with the groups [11, 12] and [13].
bool DemandStore::readStagedRoutings()
{
    QSqlDatabase& db = connection();
    // No multi-network namesake: above schema 5 the network's rows only.
    const QString statement =
        schema() >= 6
            ? QStringLiteral("select routingID, linkID, num1 from RoutingLink where NetId = %1 "
                             "order by routingID, num1, num2")
                  .arg(qlonglong(netId()))
            : QStringLiteral("select routingID, linkID, num1 from RoutingLink order by routingID, num1, num2");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A failed select leaves whatever is already staged untouched.
    if (!query.exec(statement))
        return true;

    QList<Routing*> read;
    Routing* current = nullptr;
    QList<Link*> group;
    long previousRouting = 0;
    long previousNum1 = 0;
    // The loop closes a group or routing only when a later row differs, so the last one has to be
    // closed here. Without a current routing, as on the first row, this does nothing.
    const auto finish = [&]() {
        if (!current)
            return;
        if (!group.isEmpty())
            current->mllLink.append(group);
        group.clear();
        if (current->mllLink.isEmpty())
            delete current; // none of its links is loaded
        else
            read.append(current);
        current = nullptr;
    };
    while (query.next()) {
        const long routingId = dbdemand::demandWhole(query.value(0));
        const long linkId = dbdemand::demandWhole(query.value(1));
        const long num1 = dbdemand::demandWhole(query.value(2));
        // The null test matters on the first row: a routing with id 0 would otherwise match the
        // initial previousRouting.
        if (!current || routingId != previousRouting) {
            finish();
            current = new Routing;
            current->routingID = routingId;
        }
        Link* link = dbdemand::demandLinkById(linkId);
        // After a change of routing the group is already empty, so a num1 left over from the
        // previous routing cannot add an empty group. A group with no loaded link is dropped the
        // same way.
        if (num1 != previousNum1 && !group.isEmpty()) {
            current->mllLink.append(group);
            group.clear();
        }
        if (link)
            group.append(link);
        previousRouting = routingId;
        previousNum1 = num1;
    }
    finish();

    QList<Routing*> replaced;
    {
        // The rows were read into a local list first, so the stage's lock is held for the merge
        // only and never together with gNet's.
        std::lock_guard<std::mutex> lock(mpStage->mutex);
        for (Routing* routing : qAsConst(read)) {
            if (Routing* cached = mpStage->routings.value(routing->routingID, nullptr))
                replaced.append(cached); // the cache's own: nobody took it out
            mpStage->routings.insert(routing->routingID, routing);
        }
    }
    qDeleteAll(replaced);
    return true;
}

// Collects the rows into one list per (routing, connector), relying on the sort order. Rows (7, 3,
// 1, 2), (7, 3, 1, 2), (7, 4, 1, 1) give at most one pair under (7, 3) and one under (7, 4).
bool DemandStore::readStagedLanePairs()
{
    QSqlDatabase& db = connection();
    const QString statement =
        schema() >= 6
            ? QStringLiteral("select routingID, connID, laneID1, laneID2 from RoutingLaneConnector where NetId = %1 "
                             "order by routingID, connID, laneID1, laneID2")
                  .arg(qlonglong(netId()))
            : QStringLiteral("select routingID, connID, laneID1, laneID2 from RoutingLaneConnector "
                             "order by routingID, connID, laneID1, laneID2");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(statement))
        return true;

    // Lists per (routing, connector) pair, stored once all rows are read.
    QList<QPair<QPair<long, long>, QList<LCStruct*>>> lists;
    QList<LCStruct*> current;
    long previousRouting = 0;
    long previousConn = 0;
    bool first = true;
    const auto store = [&]() {
        if (!current.isEmpty())
            lists.append(qMakePair(qMakePair(previousRouting, previousConn), current));
        current.clear();
    };
    while (query.next()) {
        const long routingId = dbdemand::demandWhole(query.value(0));
        const long connId = dbdemand::demandWhole(query.value(1));
        const long laneID1 = dbdemand::demandWhole(query.value(2));
        const long laneID2 = dbdemand::demandWhole(query.value(3));
        // Must run before the previous ids are overwritten, because store() files the finished
        // list under them.
        if (!first && (routingId != previousRouting || connId != previousConn))
            store();
        first = false;
        previousRouting = routingId;
        previousConn = connId;

        const Connector* connector = dbdemand::demandConnectorById(connId);
        // A repeated row would otherwise add a second structure for the same two lanes.
        const bool known = std::any_of(current.cbegin(), current.cend(), [&](const LCStruct* pair) {
            return pair->laneID1 == laneID1 && pair->laneID2 == laneID2;
        });
        if (connector && !known)
            DemandRecordHelper::appendLanePairIfConnected(current, connector, laneID1, laneID2);
    }
    // The last pair has no following row to trigger its storing.
    if (!first)
        store();

    QList<LCStruct*> replaced;
    {
        std::lock_guard<std::mutex> lock(mpStage->mutex);
        for (const auto& entry : qAsConst(lists)) {
            QHash<long, QList<LCStruct*>>& perConnector = mpStage->lanePairs[entry.first.first];
            // Must precede the insert, which would overwrite the only pointers to the old
            // structures. An absent key yields an empty list and adds nothing.
            replaced.append(perConnector.value(entry.first.second)); // the cache's own
            perConnector.insert(entry.first.second, entry.second);
        }
    }
    qDeleteAll(replaced);
    return true;
}

// Detaches everything under the lock and destroys it afterwards. Pointers from earlier
// stagedRoutings() or stagedLanePairs() copies dangle from then on, also for stores sharing this
// stage.
void DemandStore::clearStagedRoutings()
{
    QList<Routing*> routings;
    QList<LCStruct*> pairs;
    {
        std::lock_guard<std::mutex> lock(mpStage->mutex);
        routings = mpStage->routings.values();
        for (const auto& perConnector : qAsConst(mpStage->lanePairs))
            for (const QList<LCStruct*>& list : perConnector)
                pairs.append(list);
        mpStage->routings.clear();
        mpStage->lanePairs.clear();
    }
    // What nobody took out of the caches is the caches' own.
    qDeleteAll(routings);
    qDeleteAll(pairs);
}

QList<LCStruct*> DemandStore::takeStagedLanePairs(long routingID, long connID)
{
    std::lock_guard<std::mutex> lock(mpStage->mutex);
    // Taken out of the stage: the caller owns them from here on.
    auto perRouting = mpStage->lanePairs.find(routingID);
    // An unknown routing or connector gives an empty list, as does a second call for the same
    // pair. Using find avoids inserting an entry for an unknown routing.
    return perRouting == mpStage->lanePairs.end() ? QList<LCStruct*>() : perRouting->take(connID);
}

// Copies the table under the lock so the caller can iterate without it. The pointers stay valid
// only until the routing is replaced, taken out or cleared.
QHash<long, Routing*> DemandStore::stagedRoutings() const
{
    std::lock_guard<std::mutex> lock(mpStage->mutex);
    return mpStage->routings;
}

QHash<long, QHash<long, QList<LCStruct*>>> DemandStore::stagedLanePairs() const
{
    std::lock_guard<std::mutex> lock(mpStage->mutex);
    return mpStage->lanePairs;
}

// Needs no lock: it runs when the last store sharing the stage lets go of it.
DemandStore::RoutingStage::~RoutingStage()
{
    // What nobody took out of the stage is the stage's own.
    qDeleteAll(routings);
    for (const auto& perConnector : qAsConst(lanePairs))
        for (const QList<LCStruct*>& list : perConnector)
            qDeleteAll(list);
}
