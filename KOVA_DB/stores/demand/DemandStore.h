// The store of the demand: decision points with their routings, route links and flow ratios per time interval,
// routing lane connectors, and departure points with their intervals. DemandStoreV5 serves databases of one network
// (schema versions up to 5), DemandStoreV6 those of several (schema 6 and later, every row keyed by its network);
// NetworkStores makes the one the database needs. Every call answers its failures with its value (StoreReply).
// Writers: with ownTransaction a call runs in a transaction of its own that is committed only when every statement
// succeeded and rolled back otherwise (a caller's open transaction is joined); without it the caller (the saver)
// owns the transaction. A failure does not stop the remaining rows unless said otherwise. Threads: see RecordStore;
// decision and departure points may be read in the loader's worker threads, each on its own connection: gNet's
// tables are only touched under gNet.tableLock(), the routing stage only under its lock.
#pragma once
#include <QHash>
#include <memory>
#include <mutex>

#include "RecordStore.h"

class DecisionPoint;
class DeparturePoint;
class Routing;
class RoutingFLowRatio;
class VehicleComposition;
struct LCStruct;
struct RoutingFlowByInterval;

class KOVA_DB_EXPORT DemandStore : public RecordStore
{
public:
    using RecordStore::RecordStore;

    // Writers. A decision point: its row, its routings with their links and its flow ratios per interval
    // (interval n starts one second after the end of interval n-1, the first at 1); ratios of routings the
    // point no longer has are first taken out of the point's intervals (from both of its lists) and destroyed.
    // False for a null point. A routing: its row and one row per link (group and position from 1); a null
    // routing writes nothing and answers true. A flow-ratio interval: one row per share, stored from startTime
    // to the interval's end. A departure point: its row and its intervals in list order (only the composition
    // code is stored).
    StoreReply<bool> insertDecisionPoint(DecisionPoint* point, bool ownTransaction)
    {
        return run([&] { return writeDecisionPoint(point, ownTransaction); });
    }
    StoreReply<bool> insertRouting(Routing* routing, bool ownTransaction)
    {
        return run([&] { return writeRouting(routing, ownTransaction); });
    }
    StoreReply<bool> insertRoutingFlowRatio(long startTime, RoutingFlowByInterval* interval, bool ownTransaction)
    {
        return run([&] { return writeRoutingFlowRatio(startTime, interval, ownTransaction); });
    }
    StoreReply<bool> insertRoutingLaneConnector(long routingID, long connID, long laneID1, long laneID2,
                                                bool ownTransaction)
    {
        return run([&] { return writeRoutingLaneConnector(routingID, connID, laneID1, laneID2, ownTransaction); });
    }
    StoreReply<bool> insertDeparturePoint(const DeparturePoint& point, bool ownTransaction)
    {
        return run([&] { return writeDeparturePoint(point, ownTransaction); });
    }

    // Readers. Links and connectors are looked up in gNet's tables under gNet.tableLock(); a failed select
    // reads as no rows. Id lists append ascending ids to the caller's list (never cleared); false when the
    // select failed.
    StoreReply<bool> decisionPointIds(QList<long>& ids)
    {
        return run([&] { return appendDecisionPointIds(ids); });
    }
    // A new point (owned by the caller with its routings and intervals); null without a row or when its link is
    // not loaded. On databases of one network its routings come from the routings staged before
    // (stageRoutings).
    StoreReply<DecisionPoint*> decisionPoint(long deciPointID)
    {
        return run([&] { return readDecisionPoint(deciPointID); });
    }
    // The ids of the point's routings.
    StoreReply<bool> routingIds(long deciPointID, QList<long>& ids)
    {
        return run([&] { return appendRoutingIds(deciPointID, ids); });
    }
    // The routing with its link groups (links of gNet's table only), the caller's; null when it has no row or
    // no known link. On databases of one network it is the staged routing, taken out of the stage, its id, name
    // and share refreshed from its row (null when the stage does not hold it).
    StoreReply<Routing*> routing(long routingID)
    {
        return run([&] { return readRouting(routingID); });
    }
    // Appends one new ratio per row (by end time); the caller owns them; always true.
    StoreReply<bool> routingPartition(QList<RoutingFLowRatio*>& ratios, long routingID)
    {
        return run([&] { return readRoutingPartition(ratios, routingID); });
    }
    // New structures (owned by the caller) of the routing's lane pairs in a loaded connector that match one of
    // its lane connectors; empty without the connector.
    StoreReply<QList<LCStruct*>> routingLaneConnectors(long routingID, long connID)
    {
        return run([&] { return readRoutingLaneConnectors(routingID, connID); });
    }
    StoreReply<bool> departurePointIds(QList<long>& ids)
    {
        return run([&] { return appendDeparturePointIds(ids); });
    }
    // A new point with its intervals (start times accumulated from 1, compositions copied from the table by
    // code); null without a row; a link that is not loaded stays null.
    StoreReply<DeparturePoint*> departurePoint(const QHash<long, VehicleComposition>& compositions,
                                               long departurePointID)
    {
        return run([&] { return readDeparturePoint(compositions, departurePointID); });
    }

    // The routing stage of a network read: the routings and the lane pairs of the network's routings, read
    // once before the decision points (on every layout) and handed out to them. Owned by the store until taken
    // out; what nobody took is destroyed by clearStagedRoutings or with the store. Every user takes the stage's
    // lock (the decision-point readers of the loader threads included).
    // Stages one routing (id and link groups only) per routing id that has at least one loaded link, from the
    // RoutingLink rows; replaces a staged routing of the same id. Always true.
    StoreReply<bool> stageRoutings()
    {
        return run([&] { return readStagedRoutings(); });
    }
    // Stages the lane pairs of the RoutingLaneConnector rows whose lane connector is loaded. Always true.
    StoreReply<bool> stageRoutingLaneConnectors()
    {
        return run([&] { return readStagedLanePairs(); });
    }
    // Empties the stage and destroys the routings and structures it still holds.
    void clearStagedRoutings();
    // The staged lane pairs of a routing in a connector, taken out of the stage (the caller owns them).
    QList<LCStruct*> takeStagedLanePairs(long routingID, long connID);
    // What the stage holds now (still the stage's own).
    QHash<long, Routing*> stagedRoutings() const;
    QHash<long, QHash<long, QList<LCStruct*>>> stagedLanePairs() const;
    // Reads and hands out the routings other staged: a loader thread's store over its own connection reads the
    // decision points of the stage its reader filled.
    void shareStageOf(const DemandStore& other) { mpStage = other.mpStage; }

protected:
    virtual bool writeDecisionPoint(DecisionPoint* point, bool ownTransaction) = 0;
    virtual bool writeRouting(Routing* routing, bool ownTransaction) = 0;
    virtual bool writeRoutingFlowRatio(long startTime, RoutingFlowByInterval* interval, bool ownTransaction) = 0;
    virtual bool writeRoutingLaneConnector(long routingID, long connID, long laneID1, long laneID2,
                                           bool ownTransaction) = 0;
    virtual bool writeDeparturePoint(const DeparturePoint& point, bool ownTransaction) = 0;
    virtual bool appendDecisionPointIds(QList<long>& ids) = 0;
    virtual DecisionPoint* readDecisionPoint(long deciPointID) = 0;
    virtual bool appendRoutingIds(long deciPointID, QList<long>& ids) = 0;
    virtual Routing* readRouting(long routingID) = 0;
    virtual bool readRoutingPartition(QList<RoutingFLowRatio*>& ratios, long routingID) = 0;
    virtual QList<LCStruct*> readRoutingLaneConnectors(long routingID, long connID) = 0;
    virtual bool appendDeparturePointIds(QList<long>& ids) = 0;
    virtual DeparturePoint* readDeparturePoint(const QHash<long, VehicleComposition>& compositions,
                                               long departurePointID) = 0;

    // The routing stage (see stageRoutings): the routings and lane pairs staged, under its lock. The stage is
    // the store's own unless shared with another store's (shareStageOf); it lives while a store holds it.
    struct RoutingStage
    {
        QHash<long, Routing*> routings;
        QHash<long, QHash<long, QList<LCStruct*>>> lanePairs;
        std::mutex mutex;
        ~RoutingStage();
    };
    std::shared_ptr<RoutingStage> mpStage = std::make_shared<RoutingStage>();

private:
    bool readStagedRoutings();
    bool readStagedLanePairs();
};
