// The store of the road network's records: links with their vertices, end nodes, lanes and
// the lanes' restrictions (barred vehicle types, lane-change restrictions, speed limits),
// connectors with their barred vehicle types and lane connectors, connector areas, guide
// arrows and link types. RoadStoreV5 serves databases of one network (schema versions up to
// 5), RoadStoreV6 those of several (schema 6 and later, every row keyed by its network);
// NetworkStores makes the one the database needs.
//
// Every call answers its failures with its value (StoreReply). Writers: with ownTransaction a
// call runs in a transaction of its own, committed only when every statement succeeded and
// rolled back otherwise (a caller's open transaction is joined); without it the caller (the
// saver) owns the transaction. A null record fails the call. Readers: links, lanes and
// connectors read are entered in gNet's tables under gNet.tableLock(), and gNet owns them from
// then on; connector areas and guide arrows come back new and owned by the caller. Inside a
// network read (NetworkRead) the rows of the records of the following ids are fetched along
// and kept for the later calls of the calling thread. Id lists append to the caller's list in
// ascending order (never cleared) and answer false after a failed select, true with nothing
// appended when the file lacks the table.
// Threads: see RecordStore; a loader thread makes stores of its own over its clone.
#pragma once
#include <QHash>
#include <QList>

#include <functional>

#include "RecordStore.h"

class Link;
class LinkType;
class Vertex;
class Connector;
class ConnectorArea;
class GuideArrow;

class KOVA_DB_EXPORT RoadStore : public RecordStore
{
public:
    using RecordStore::RecordStore;

    // A link with its vertices, end nodes, lanes (emergency flag included) and the lanes'
    // restrictions. An empty node name becomes the node id and a road id of 0 the link id, in
    // the record too.
    StoreReply<bool> insertLink(Link* link, bool ownTransaction)
    {
        return run([&] { return writeLinks(QList<Link*>{link}, ownTransaction); });
    }
    // The links as insertLink writes them; a missing link (or, on the multi-network layout, one
    // with numbers no column takes) ends the list: the links before it are written and the
    // answer is false.
    StoreReply<bool> insertLinks(const QList<Link*>& links, bool ownTransaction)
    {
        return run([&] { return writeLinks(links, ownTransaction); });
    }
    // A connector with its barred vehicle types and lane connectors (and its connector area
    // where the table has the column). A road id of 0 becomes the connector id.
    StoreReply<bool> insertConnector(Connector* connector, bool ownTransaction)
    {
        return run([&] { return writeConnectors(QList<Connector*>{connector}, ownTransaction); });
    }
    // Every connector as insertConnector writes it, whatever fails; a missing one fails the call.
    StoreReply<bool> insertConnectors(const QList<Connector*>& connectors, bool ownTransaction)
    {
        return run([&] { return writeConnectors(connectors, ownTransaction); });
    }
    StoreReply<bool> insertConnectorArea(ConnectorArea* area, bool ownTransaction)
    {
        return run([&] { return writeConnectorAreas(QList<ConnectorArea*>{area}, ownTransaction); });
    }
    // The areas up to the first missing one (then false).
    StoreReply<bool> insertConnectorAreas(const QList<ConnectorArea*>& areas, bool ownTransaction)
    {
        return run([&] { return writeConnectorAreas(areas, ownTransaction); });
    }
    StoreReply<bool> insertGuideArrow(GuideArrow* arrow, bool ownTransaction)
    {
        return run([&] { return writeGuideArrow(arrow, ownTransaction); });
    }

    // The link of gNet's link table, or the link read with its vertices, end nodes, lanes and
    // lane restrictions; null without a row, with fewer than two vertices, or with a vertex or
    // a lane count no editor makes (refused). A link without lane rows gets generated lanes;
    // off the thread that owns gDB that step waits for completePendingLanes.
    StoreReply<Link*> link(long linkId)
    {
        return run([&] { return readLink(linkId); });
    }
    // A network whose links would hold more lanes than any real one is refused before a link
    // is read: false (recorded) with nothing appended.
    StoreReply<bool> linkIds(QList<long>& ids);
    // Every link that can be read (link() in id order).
    StoreReply<QList<Link*>> links();
    // The points of every link of the database (whatever its network), appended per link id in
    // their order as new vertices with z 0, owned by the caller; always true.
    StoreReply<bool> linkPoints(QHash<long, QList<Vertex*>>& points);
    // The link types ordered by id (type words as the application uses them); always true.
    StoreReply<bool> linkTypes(QList<LinkType>& types)
    {
        return run([&] { return appendLinkTypes(types); });
    }
    // The connector between links and lanes of gNet's tables, entered in gNet's connector
    // table; null without a row, when an end link is not in the table yet or when none of its
    // lane connectors joins known lanes.
    StoreReply<Connector*> connector(long connectorId)
    {
        return run([&] { return readConnector(connectorId); });
    }
    StoreReply<bool> connectorIds(QList<long>& ids)
    {
        return run([&] { return appendConnectorIds(ids); });
    }
    // Null without a row on the single-network layout; a new empty area without a row on the
    // multi-network one.
    StoreReply<ConnectorArea*> connectorArea(long areaId)
    {
        return run([&] { return readConnectorArea(areaId); });
    }
    StoreReply<bool> connectorAreaIds(QList<long>& ids)
    {
        return run([&] { return appendConnectorAreaIds(ids); });
    }
    // Every area connectorArea() gives, in id order.
    StoreReply<QList<ConnectorArea*>> connectorAreas();
    // Null without a row.
    StoreReply<GuideArrow*> guideArrow(long arrowId)
    {
        return run([&] { return readGuideArrow(arrowId); });
    }
    // Only arrows whose lane row exists (in the same network).
    StoreReply<bool> guideArrowIds(QList<long>& ids)
    {
        return run([&] { return appendGuideArrowIds(ids); });
    }

    // Links read off gDB's thread that had no lane rows wait for their generated lanes (new
    // lane ids come from gDB's allocator, which only gDB's thread may use): call on gDB's
    // thread after the parallel phase. Completes the waiting links of both layouts (see
    // PendingRoadLanes) and answers their number; given which, only the links of the ids it
    // accepts leave the waiting lists (in the order they came), the others wait on.
    StoreReply<int> completePendingLanes(const std::function<bool(long linkId)>& which = nullptr);

protected:
    virtual bool writeLinks(const QList<Link*>& links, bool ownTransaction) = 0;
    virtual bool writeConnectors(const QList<Connector*>& connectors, bool ownTransaction) = 0;
    virtual bool writeConnectorAreas(const QList<ConnectorArea*>& areas, bool ownTransaction) = 0;
    virtual bool writeGuideArrow(GuideArrow* arrow, bool ownTransaction) = 0;
    virtual Link* readLink(long linkId) = 0;
    virtual bool appendLinkIds(QList<long>& ids) = 0;
    virtual bool appendLinkTypes(QList<LinkType>& types) = 0;
    virtual Connector* readConnector(long connectorId) = 0;
    virtual bool appendConnectorIds(QList<long>& ids) = 0;
    virtual ConnectorArea* readConnectorArea(long areaId) = 0;
    virtual bool appendConnectorAreaIds(QList<long>& ids) = 0;
    virtual GuideArrow* readGuideArrow(long arrowId) = 0;
    virtual bool appendGuideArrowIds(QList<long>& ids) = 0;
};
