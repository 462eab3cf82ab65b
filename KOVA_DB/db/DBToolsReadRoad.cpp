// Readers of the road network on single-network databases: links with their vertices,
// nodes, lanes and lane restrictions, connectors with their lane connectors, connector
// areas, guide arrows and their id lists. They run concurrently in the loader's worker
// threads, each on its own connection; gNet's link, lane and connector tables are only
// touched under gNet.tableLock().
#include <QCoreApplication>
#include <QJsonArray>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

#include "Connector.h"
#include "ConnectorArea.h"
#include "DBTools.h"
#include "DBToolsRoadRows.h"
#include "DBTools_V6.h"
#include "GuideArrow.h"
#include "IdListReader.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Net.h"
#include "Node.h"
#include "RecordChecks.h"
#include "SpecialWords.h"
#include "Vertex.h"

namespace dbioroad {

// SQLite counts every allocation under one process-wide lock unless its memory statistics
// are switched off, which serialises the loader's worker threads on their own connections.
// Nothing here reads the statistics. The setting only takes before SQLite's first use (the
// library is loaded before any connection opens); afterwards SQLite refuses it and nothing
// changes.
struct SqliteMemoryStatisticsOff
{
    // The return code is dropped: a refused setting leaves SQLite usable, only with its statistics
    // still on.
    SqliteMemoryStatisticsOff() { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); }
};
// Constructed during static initialisation, so the setting is made without an explicit call. The
// object holds no data and nothing refers to it later; removing it as unused would bring the
// shared lock back.
static const SqliteMemoryStatisticsOff sqliteMemoryStatisticsOff;

// Links that wait for generated lanes until gDB's thread can draw their ids.
struct PendingRoadLanes
{
    // Guards links: worker threads append to it while another thread may be taking the list over.
    // Hold it for each access.
    std::mutex mutex;
    // Plain pointers without ownership. The links are entered in gNet's link table before they
    // come here, so emptying this list frees nothing.
    QList<Link*> links;
};

// Gives one list for the whole process. The local static is constructed on first use, and the
// language lets only one thread construct it when several workers arrive together.
inline PendingRoadLanes& pendingRoadLanes()
{
    static PendingRoadLanes pending;
    return pending;
}

// True on the thread that owns gDB (the only one that may use it); without a gDB, the
// application's main thread.
inline bool onGdbThread()
{
    QThread* current = QThread::currentThread();
    // The driver is a QObject, so its thread is the one it was created in unless it was moved, and
    // Qt wants a connection used from its own thread only. Without a usable gDB the application
    // object's thread decides, and with neither the answer is true.
    if (gDB.isValid() && gDB.driver())
        return gDB.driver()->thread() == current;
    return QCoreApplication::instance() ? QCoreApplication::instance()->thread() == current : true;
}

// A stored link-type word as the application uses it: translated back from English, and
// a retired word replaced by its successor.
inline QString linkTypeFromStored(const QString& stored)
{
    // Translation comes first because the comparisons below are with the words used inside the
    // application, not with the stored English ones. At most one replacement is made, and a word
    // that matches none of them is returned as translated.
    const QString word = gSpecialWords.trEnToZh(stored);
    const SpecialWords& words = gSpecialWords;
    if (word == words.mArterialRoadAlt)
        return words.mArterialRoad;
    if (word == words.mSecondaryRoadAlt)
        return words.mSecondaryRoad;
    if (word == words.mMixedLaneAlt)
        return words.mMixedLane;
    if (word == words.mFreewayAlt)
        return words.mFreeway;
    return word;
}

// Runs a statement with one bound id; false when it failed (recorded).
inline bool execWithId(QSqlQuery& query, const QString& statement, qint64 id)
{
    // The result of prepare is not looked at here: a statement that cannot be prepared cannot be
    // executed either, so the check at the end covers both. On true the query stands before its
    // first row, and the caller still has to call next.
    query.prepare(statement);
    query.bindValue(QStringLiteral(":id"), id);
    query.exec();
    return DBTools::validateQuery(query);
}

// Appends the first column of every row of a statement over table to ids (see
// IdListReader::append).
inline bool appendIds(QSqlDatabase& db, const QString& table, const QString& statement, QList<long>& ids)
{
    return IdListReader::append(db, table, statement, ids, &DBTools::addCallDbResult);
}

// The restrictions of a link's lanes: three statements per link (each selects the rows of
// all the link's lanes at once), the rows handed to their lanes by lane id. Within a lane
// the rows keep the order the per-lane statements give: vehicle types by code, lane-change
// restrictions by location, speed limits as stored.
class LaneRestrictionReader
{
public:
    // Fills the three restriction lists of lanes that are already read. The lanes must be those of
    // linkId in the same database; a row for a lane outside the list is dropped. Rows are
    // appended, so a second call for the same lanes would double the entries.
    static void readLink(QSqlDatabase& db, qint64 linkId, const QList<Lane*>& lanes)
    {
        // Index from lane id to lane, built once so that the rows of all three results find their
        // lane without walking the list. With lanes 11 and 12 and vehicle rows (11, 1), (11, 3)
        // and (12, 1), lane 11 receives codes 1 and 3 and lane 12 receives code 1.
        QHash<qint64, Lane*> byId;
        byId.reserve(lanes.size());
        for (Lane* lane : lanes)
            byId.insert(lane->laneID, lane);
        {
            // The subselect covers all lanes of the link, so a link with six lanes still costs one
            // statement. Rows are appended as they arrive, which is why the order by is needed to
            // give each lane its types in ascending code order.
            CachedRoadStatement statement(
                db, QStringLiteral("select a.*, b.VehicleTypeName from LaneLimitVehicle as a join VehicleType as b "
                                   "on a.VehicleTypeCode = b.VehicleTypeCode where a.LaneID in (select LaneID from "
                                   "Lane where LinkID = :id) order by a.LaneID, a.VehicleTypeCode"));
            QSqlQuery& query = statement.query();
            // A failed run skips only this loop: the function goes on to the next kind of
            // restriction.
            const bool ok = statement.run(linkId);
            const RowColumns columns(query);
            while (ok && query.next()) {
                Lane* lane = byId.value(columns.whole(query, QStringLiteral("laneid")), nullptr);
                if (!lane)
                    continue;
                VehicleType type;
                type.vehicleTypeCode = static_cast<long>(columns.whole(query, QStringLiteral("vehicletypecode")));
                type.vehicleTypeName = columns.text(query, QStringLiteral("vehicletypename"));
                lane->mlLimitVehicleType.append(type);
            }
        }
        {
            CachedRoadStatement statement(
                db, QStringLiteral("select * from LaneLimitChange where LaneID in (select LaneID from Lane where "
                                   "LinkID = :id) order by LaneID, location"));
            QSqlQuery& query = statement.query();
            const bool ok = statement.run(linkId);
            const RowColumns columns(query);
            while (ok && query.next()) {
                // The id is needed twice, to find the lane and to be stored in the restriction,
                // which carries the id of its lane.
                const qint64 laneId = columns.whole(query, QStringLiteral("laneid"));
                Lane* lane = byId.value(laneId, nullptr);
                if (!lane)
                    continue;
                _LaneLimitChange change;
                change.id = columns.whole(query, QStringLiteral("id"));
                change.name = columns.text(query, QStringLiteral("name"));
                change.laneId = laneId;
                change.location = columns.real(query, QStringLiteral("location"));
                change.length = columns.real(query, QStringLiteral("length"));
                change.distToLeft = columns.real(query, QStringLiteral("disttoleft"));
                change.distToRight = columns.real(query, QStringLiteral("disttoright"));
                change.allowForcedChange = columns.flag(query, QStringLiteral("allowforcedchange"));
                change.fullLane = columns.flag(query, QStringLiteral("fulllane"));
                change.direction = static_cast<int>(columns.whole(query, QStringLiteral("direction")));
                lane->mlLimitChange.append(change);
            }
        }
        {
            // Without an order by, the entries of a lane come as the database returns them, so
            // code that walks mlLimitSpeed must not count on an order by vehicle type.
            CachedRoadStatement statement(
                db, QStringLiteral("select * from LaneLimitSpeed where LaneID in (select LaneID from Lane where "
                                   "LinkID = :id)"));
            QSqlQuery& query = statement.query();
            const bool ok = statement.run(linkId);
            const RowColumns columns(query);
            while (ok && query.next()) {
                const qint64 laneId = columns.whole(query, QStringLiteral("laneid"));
                Lane* lane = byId.value(laneId, nullptr);
                if (!lane)
                    continue;
                LaneLimitSpeed speed;
                speed.id = columns.whole(query, QStringLiteral("id"));
                speed.laneId = laneId;
                speed.maxSpeed = columns.real(query, QStringLiteral("maxspeed"));
                speed.minSpeed = columns.real(query, QStringLiteral("minspeed"));
                speed.vehicleTypeCode = static_cast<int>(columns.whole(query, QStringLiteral("vehicletypecode")));
                lane->mlLimitSpeed.append(speed);
            }
        }
    }
};

// Takes link out of gNet's link table when the entry is still this link.
inline void unregisterLink(Link* link)
{
    // The pointer is compared as well as the id, so an entry that now holds another Link stays.
    // Call this before deleting the link: the id is read from it, and the table must not keep a
    // pointer to freed memory.
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    auto it = gNet.mhLink.find(link->linkID);
    if (it != gNet.mhLink.end() && it.value() == link)
        gNet.mhLink.erase(it);
}

} // namespace dbioroad

// Reads a link with its vertices, end nodes, lanes and lane restrictions. The order matters: the
// nodes point to the first and last vertex, and the restrictions are attached to lanes already
// read. Null means that the row is missing or unreadable, that there are fewer than two vertices,
// or that a check refused the link. On this path a returned link is registered in gNet, so a
// caller must not simply delete it.
Link* DBTools::selectLinkByID(QSqlDatabase& db, long netId, long linkId)
{
    using dbioroad::RowColumns;
    if (dbioroad::roadDbVersion(db) >= 6)
        return DBTools_V6::selectLinkByID(db, netId, linkId);
    {
        // A link already in the table is returned as it is and not read again, so later calls for
        // the same id give the same object. The lock covers the lookup only; the statements below
        // run without it and do not hold up other workers.
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        if (Link* registered = gNet.mhLink.value(linkId, nullptr))
            return registered;
    }

    // Declared out here because the lane part further down needs the same answers about optional
    // columns as the link row.
    dbioroad::RoadColumns optional;
    auto* link = static_cast<Link*>(nullptr);
    {
        dbioroad::CachedRoadStatement statement(db, QStringLiteral("select * from Link where LinkID = :id"));
        QSqlQuery& query = statement.query();
        // A failed select and an id without a row both end here, before a Link exists or anything
        // is registered.
        if (!statement.run(linkId) || !query.next())
            return nullptr;
        optional = dbioroad::RoadColumns::probe(db, dbioroad::RoadColumns::LinkTables);
        link = new Link;
        const RowColumns columns(query);
        link->linkID = static_cast<long>(columns.whole(query, QStringLiteral("linkid")));
        link->netId = static_cast<long>(columns.whole(query, QStringLiteral("netid")));
        if (mbLinkHasRoadId)
            link->roadId = static_cast<long>(columns.whole(query, QStringLiteral("roadid")));
        link->linkName = columns.text(query, QStringLiteral("linkname"));
        // This count is provisional. When lanes are stored it is replaced below by the number of
        // lanes read; when none are, it decides whether lanes can be generated.
        link->laneNumber = columns.real(query, QStringLiteral("lanenumber"));
        link->laneWidth = columns.real(query, QStringLiteral("lanewidth"));
        link->laneColor = columns.text(query, QStringLiteral("lanecolor"));
        link->linkType = dbioroad::linkTypeFromStored(columns.text(query, QStringLiteral("linktype")));
        link->length = columns.real(query, QStringLiteral("length"));
        link->curvature = columns.real(query, QStringLiteral("curvature"));
        link->nonLinearCoefficient = columns.real(query, QStringLiteral("nonlinearcoefficient"));
        link->linkSaturationFlow = columns.real(query, QStringLiteral("linksaturationflow"));
        link->linkTrafficFlow = columns.real(query, QStringLiteral("linktrafficflow"));
        link->desiredSpeed = columns.real(query, QStringLiteral("desiredspeed"));
        link->limitSpeed = columns.real(query, QStringLiteral("limitspeed"));
        link->minSpeed = columns.real(query, QStringLiteral("minspeed"));
        link->addValue = columns.real(query, QStringLiteral("addvalue"));
        // Only the ids are set here, on node objects that a new Link must already have. Name and
        // vertex follow in readNode once the vertices are known.
        link->mpStartNode->nodeID = static_cast<long>(columns.whole(query, QStringLiteral("startnodeid")));
        link->mpEndNode->nodeID = static_cast<long>(columns.whole(query, QStringLiteral("endnodeid")));
        if (optional.linkJson) {
            dbioroad::readJsonColumn(columns.value(query, QStringLiteral("centerlinepointsjson")),
                                     link->centerLinePointsJson);
            dbioroad::readJsonColumn(columns.value(query, QStringLiteral("leftbreakpointsjson")),
                                     link->leftBreakPointsJson);
            dbioroad::readJsonColumn(columns.value(query, QStringLiteral("rightbreakpointsjson")),
                                     link->rightBreakPointsJson);
            dbioroad::readJsonColumn(columns.value(query, QStringLiteral("otherattrsjson")), link->otherAttrsJson);
        }
        if (optional.linkAutoZ)
            link->mbAutoZ = columns.flag(query, QStringLiteral("autoz"));
    }
    {
        // From here on, each early return has to take the link out again with unregisterLink
        // before deleting it.
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        gNet.mhLink.insert(linkId, link);
    }

    {
        // The order by Num is essential: the first and last vertex of this list become the ends of
        // the link. SQLite ignores letter case in names, so lV and LV are the same alias.
        dbioroad::CachedRoadStatement statement(db, QStringLiteral("select v.* from vertex v join (select * from "
                                                                   "LinkVertex where LinkId = :id) LV on v.VertexID = "
                                                                   "LV.VertexID order by lV.Num"));
        QSqlQuery& query = statement.query();
        const bool ok = statement.run(linkId);
        const RowColumns columns(query);
        while (ok && query.next()) {
            // Each row gets a Vertex of its own, so two links that share a stored vertex id hold
            // separate objects.
            auto* vertex = new Vertex;
            vertex->vertexID = static_cast<long>(columns.whole(query, QStringLiteral("vertexid")));
            vertex->x = columns.real(query, QStringLiteral("x"));
            vertex->y = columns.real(query, QStringLiteral("y"));
            vertex->z = columns.real(query, QStringLiteral("z"));
            link->mlVertex.append(vertex);
        }
    }
    if (!link->centerLinePointsJson.isEmpty()) {
        const QJsonArray data = link->centerLinePointsJson.value(QStringLiteral("data")).toArray();
        // Heights are matched to vertices by position, which works only when both lists have the
        // same length. With 3 vertices and 3 points each z is taken from its point; with 3
        // vertices and 4 points the values of the z column stay. A point without a number under z
        // gives 0.
        if (data.size() == link->mlVertex.size()) {
            for (int i = 0; i < data.size(); ++i)
                link->mlVertex[i]->z = data.at(i).toObject().value(QStringLiteral("z")).toDouble(0);
        }
    }
    // The start and end nodes need a vertex each, and first() and last() below must not be called
    // on an empty list. A failed vertex select also ends here, since it leaves the list empty.
    if (link->mlVertex.size() < 2) {
        dbioroad::unregisterLink(link);
        delete link;
        return nullptr;
    }
    // A vertex no editor makes (not finite, or a million kilometres away) is refused as the
    // writer refuses it: the lanes and markings built from it would never finish.
    const QString coordinates = RecordChecks::vertexRefusal(*link);
    if (!coordinates.isEmpty()) {
        addCallDbResult(CallDbResult::refusal(coordinates));
        dbioroad::unregisterLink(link);
        delete link;
        return nullptr;
    }

    // Completes a node from its row and ties it to an end vertex of the link. The Vertex is not
    // copied: node and link point to the same object. Without a row the name and vertex are not
    // touched, and the node keeps the id set above.
    const auto readNode = [&db](Node* node, Vertex* vertex) {
        dbioroad::CachedRoadStatement statement(db, QStringLiteral("select * from Node where nodeID = :id"));
        QSqlQuery& query = statement.query();
        if (statement.run(node->nodeID) && query.next()) {
            node->nodeName = query.value(QStringLiteral("nodeName")).toString();
            node->mpVertex = vertex;
        }
    };
    readNode(link->mpStartNode, link->mlVertex.first());
    readNode(link->mpEndNode, link->mlVertex.last());

    // Some databases carry the serial number column under a misspelt name. Sorting by a column
    // that does not exist would make the select fail, so the spelling found by the probe decides
    // the text.
    const QString laneStatement = optional.laneSerialMisspelt
                                      ? QStringLiteral("select * from Lane where LinkID = :id order by SerialNnumber")
                                      : QStringLiteral("select * from Lane where LinkID = :id order by SerialNumber");
    QList<Lane*> lanesRead;
    {
        dbioroad::CachedRoadStatement statement(db, laneStatement);
        QSqlQuery& query = statement.query();
        const bool ok = statement.run(linkId);
        const RowColumns columns(query);
        while (ok && query.next()) {
            auto* lane = new Lane;
            lane->laneID = static_cast<long>(columns.whole(query, QStringLiteral("laneid")));
            lane->linkID = link->linkID;
            // The serial number is counted anew from the sort order and not taken from the column.
            // Stored numbers 1, 2 and 5 become 1, 2 and 3, so the lanes of a link are numbered
            // from 1 without gaps.
            lane->serialNumber = lanesRead.size() + 1;
            lane->width = columns.real(query, QStringLiteral("width"));
            lane->actionType = gSpecialWords.trEnToZh(columns.text(query, QStringLiteral("actiontype")));
            QString direction = columns.text(query, QStringLiteral("expecttraveldirection"));
            // An empty direction counts as FreeRunning. The default is put in before the
            // translation, so it is translated just like a stored value.
            if (direction.isEmpty())
                direction = QStringLiteral("FreeRunning");
            lane->expectTravelDirection = gSpecialWords.trEnToZh(direction);
            if (optional.linkJson) {
                dbioroad::readJsonColumn(columns.value(query, QStringLiteral("centerlinepointsjson")),
                                         lane->centerLinePointsJson);
                dbioroad::readJsonColumn(columns.value(query, QStringLiteral("leftbreakpointsjson")),
                                         lane->leftBreakPointsJson);
                dbioroad::readJsonColumn(columns.value(query, QStringLiteral("rightbreakpointsjson")),
                                         lane->rightBreakPointsJson);
                dbioroad::readJsonColumn(columns.value(query, QStringLiteral("otherattrsjson")), lane->otherAttrsJson);
            }
            // The flag the writer stores is read back, so a save keeps it.
            if (optional.laneEmergency)
                lane->emergencyLane = columns.flag(query, QStringLiteral("emergencylane"));
            lanesRead.append(lane);
        }
    }
    // lanesRead stays in use after this, because the steps below must tell stored lanes from
    // generated ones.
    link->mlLane.append(lanesRead);
    if (!lanesRead.isEmpty()) {
        // All lanes are entered under one lock. selectConnectorByID looks them up in this table,
        // so links have to be read before the connectors that join them.
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        for (Lane* lane : qAsConst(lanesRead))
            gNet.mhLane.insert(lane->laneID, lane);
    }

    if (lanesRead.isEmpty() && !Link::isBuildableLaneCount(link->laneNumber)) {
        // Lanes would be generated from the count: a count no editor gives is refused.
        addCallDbResult(CallDbResult::refusal(RecordChecks::laneCountRefusal(link->linkID, link->laneNumber)));
        // lanesRead is empty on this path, so no lane has been registered and only the entry of
        // the link has to be withdrawn.
        dbioroad::unregisterLink(link);
        delete link;
        return nullptr;
    }
    // There are three ways on. Stored lanes set the count, so a link with 3 in its count column
    // and 2 lane rows ends with 2. Without stored lanes they are created at once on gDB's thread;
    // on another thread the link waits for createPendingRoadLanes.
    if (!lanesRead.isEmpty()) {
        link->laneNumber = lanesRead.size();
    } else if (dbioroad::onGdbThread()) {
        link->createLanes();
    } else {
        // New lane ids come from gDB's allocator, which this thread may not use.
        dbioroad::PendingRoadLanes& pending = dbioroad::pendingRoadLanes();
        // The waiting link is still returned and stays registered, but without lanes. After a load
        // on worker threads, createPendingRoadLanes has to run before code relies on them.
        std::lock_guard<std::mutex> lock(pending.mutex);
        pending.links.append(link);
    }

    // The restriction tables are searched for stored lanes only; generated ones have just been
    // given new ids or do not exist yet.
    if (!lanesRead.isEmpty())
        dbioroad::LaneRestrictionReader::readLink(db, linkId, lanesRead);

    link->calcuLength();
    return link;
}

// Drops the waiting links without giving them lanes; the Link objects are not deleted. Entries
// left in the list would be taken up by the next createPendingRoadLanes.
void DBTools::forgetPendingRoadLanes()
{
    dbioroad::PendingRoadLanes& pending = dbioroad::pendingRoadLanes();
    std::lock_guard<std::mutex> lock(pending.mutex);
    pending.links.clear();
}

// Has to run on the thread that owns gDB, because createLanes draws lane ids from it. The result
// adds the links completed here to those of the multi-network layer: with 3 waiting links, one of
// which already has lanes, and 2 completed there, it is 4.
int DBTools::createPendingRoadLanes()
{
    QList<Link*> links;
    {
        dbioroad::PendingRoadLanes& pending = dbioroad::pendingRoadLanes();
        std::lock_guard<std::mutex> lock(pending.mutex);
        // The swap empties the shared list under the lock, which is then free while the lanes are
        // created, so workers can go on appending. A link appended after the swap waits for the
        // next call.
        links.swap(pending.links);
    }
    int completed = 0;
    for (Link* link : qAsConst(links)) {
        bool registered = false;
        {
            std::lock_guard<std::mutex> lock(gNet.tableLock());
            registered = gNet.mhLink.value(link->linkID, nullptr) == link;
        }
        // A link released meanwhile is gone; only registered links are completed.
        if (!registered || !link->mlLane.isEmpty())
            continue;
        link->createLanes();
        ++completed;
    }
    // Links of a multi-network database wait in the multi-network layer's list.
    return completed + DBTools_V6::createPendingLanes();
}

// Reads a connector with its barred vehicle types and lane connectors. Both links and the lanes it
// joins must already be in gNet's tables. Unlike selectLinkByID this does not return a registered
// object but reads the row again. The new connector is registered early and withdrawn if no lane
// connector can be built.
Connector* DBTools::selectConnectorByID(QSqlDatabase& db, long netId, long connectorId)
{
    using dbioroad::RowColumns;
    if (dbioroad::roadDbVersion(db) >= 6)
        return DBTools_V6::selectConnectorByID(db, netId, connectorId);

    dbioroad::CachedRoadStatement connectorRow(db, QStringLiteral("select * from Connector where ConnID = :id"));
    QSqlQuery& query = connectorRow.query();
    if (!connectorRow.run(connectorId) || !query.next())
        return nullptr;
    const RowColumns columns(query);
    const long fromId = static_cast<long>(columns.whole(query, QStringLiteral("startlinkid")));
    const long toId = static_cast<long>(columns.whole(query, QStringLiteral("endlinkid")));
    Link* fromLink = nullptr;
    Link* toLink = nullptr;
    {
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        fromLink = gNet.mhLink.value(fromId, nullptr);
        toLink = gNet.mhLink.value(toId, nullptr);
    }
    // Tested before the Connector is created, so there is nothing to undo when one of the links
    // was refused or has not been read.
    if (!fromLink || !toLink)
        return nullptr;

    const dbioroad::RoadColumns optional = dbioroad::RoadColumns::probe(db, dbioroad::RoadColumns::ConnectorTables);
    auto* connector = new Connector(connectorId, fromLink, toLink);
    connector->connID = static_cast<long>(columns.whole(query, QStringLiteral("connid")));
    if (optional.connectorAreaId)
        connector->connAreaId = static_cast<long>(columns.whole(query, QStringLiteral("connareaid")));
    if (mbLinkHasRoadId)
        connector->roadId = static_cast<long>(columns.whole(query, QStringLiteral("roadid")));
    connector->connName = columns.text(query, QStringLiteral("connname"));
    connector->length = columns.real(query, QStringLiteral("length"));
    connector->curvature = columns.real(query, QStringLiteral("curvature"));
    connector->nonLinearCoefficient = columns.real(query, QStringLiteral("nonlinearcoefficient"));
    connector->color = columns.text(query, QStringLiteral("color"));
    connector->desiredSpeed = columns.real(query, QStringLiteral("desiredspeed"));
    connector->limitSpeed = columns.real(query, QStringLiteral("limitspeed"));
    if (optional.connectorJson) {
        dbioroad::readJsonColumn(columns.value(query, QStringLiteral("leftbreakpointsjson")),
                                 connector->leftBreakPointsJson);
        dbioroad::readJsonColumn(columns.value(query, QStringLiteral("rightbreakpointsjson")),
                                 connector->rightBreakPointsJson);
        dbioroad::readJsonColumn(columns.value(query, QStringLiteral("otherattrsjson")), connector->otherAttrsJson);
    }
    if (optional.connectorExt1)
        connector->ext1 = columns.real(query, QStringLiteral("ext1"));
    if (optional.connectorExt2)
        connector->ext2 = columns.real(query, QStringLiteral("ext2"));
    if (optional.connectorExtSize)
        connector->extSize = static_cast<int>(columns.whole(query, QStringLiteral("extsize")));
    // Ends the row select while query and columns are still in scope, before further statements
    // run on the same connection. Nothing may be read through columns after this line.
    query.finish();
    // A connector read again replaces the earlier entry; the earlier one is kept for
    // releaseNet, since the scene may still refer to it.
    Connector* previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        // Lookup and replacement share one locked block, so no other thread holding the lock can
        // change the entry in between. previous is needed at the end, either to restore the
        // earlier connector or to set it aside.
        previous = gNet.mhConnector.value(connectorId, nullptr);
        gNet.mhConnector.insert(connectorId, connector);
    }

    // The barred vehicle types that the writer stores are read back, so a save keeps them;
    // a code without a vehicle type keeps an empty name.
    {
        dbioroad::CachedRoadStatement statement(db,
                                                QStringLiteral("select a.VehicleTypeCode, b.VehicleTypeName from "
                                                               "ConnectorLimitVehicle as a left join VehicleType as b "
                                                               "on a.VehicleTypeCode = b.VehicleTypeCode where "
                                                               "a.ConnID = :id order by a.VehicleTypeCode"));
        QSqlQuery& types = statement.query();
        const bool ok = statement.run(connectorId);
        while (ok && types.next()) {
            ConnectorLimitVehicle type;
            type.vehicleTypeCode = static_cast<int>(dbioroad::wholeOf(types.value(0)));
            type.vehicleTypeName = types.value(1).toString();
            connector->mlLimitVehicleType.append(type);
        }
    }

    {
        dbioroad::CachedRoadStatement statement(db, QStringLiteral("select * from LaneConnector where connID = :id"));
        QSqlQuery& laneQuery = statement.query();
        const bool ok = statement.run(connectorId);
        const RowColumns laneColumns(laneQuery);
        while (ok && laneQuery.next()) {
            const long fromLaneId = static_cast<long>(laneColumns.whole(laneQuery, QStringLiteral("startlaneid")));
            const long toLaneId = static_cast<long>(laneColumns.whole(laneQuery, QStringLiteral("endlaneid")));
            Lane* fromLane = nullptr;
            Lane* toLane = nullptr;
            {
                // The lock is taken for the two lookups only and released before the next row is
                // fetched.
                std::lock_guard<std::mutex> lock(gNet.tableLock());
                fromLane = gNet.mhLane.value(fromLaneId, nullptr);
                toLane = gNet.mhLane.value(toLaneId, nullptr);
            }
            // A lane connector is left out when either of its lanes is not registered, for example
            // because the link was refused; the others are still read. The connector as a whole is
            // given up only when none remains.
            if (!fromLane || !toLane)
                continue;
            auto* item = new LaneConnector(connector, fromLane, toLane);
            item->weight = static_cast<int>(laneColumns.whole(laneQuery, QStringLiteral("weight")));
            connector->mlLaneConnector.append(item);
            // Each of these four columns has its own flag, so a database that has only some of
            // them still gives the ones it has.
            if (optional.laneConnectorCenter)
                dbioroad::readJsonColumn(laneColumns.value(laneQuery, QStringLiteral("centerlinepointsjson")),
                                         item->centerLinePointsJson);
            if (optional.laneConnectorLeft)
                dbioroad::readJsonColumn(laneColumns.value(laneQuery, QStringLiteral("leftbreakpointsjson")),
                                         item->leftBreakPointsJson);
            if (optional.laneConnectorRight)
                dbioroad::readJsonColumn(laneColumns.value(laneQuery, QStringLiteral("rightbreakpointsjson")),
                                         item->rightBreakPointsJson);
            if (optional.laneConnectorOther)
                dbioroad::readJsonColumn(laneColumns.value(laneQuery, QStringLiteral("otherattrsjson")),
                                         item->otherAttrsJson);
        }
    }

    if (connector->mlLaneConnector.isEmpty()) {
        {
            std::lock_guard<std::mutex> lock(gNet.tableLock());
            // Puts the table back as it was: the earlier connector returns to its entry, or the
            // entry goes when there was none. If the entry meanwhile holds a different connector,
            // the pointers differ and it is left alone. This has to happen before the delete
            // below.
            auto it = gNet.mhConnector.find(connectorId);
            if (it != gNet.mhConnector.end() && it.value() == connector) {
                if (previous)
                    it.value() = previous;
                else
                    gNet.mhConnector.erase(it);
            }
        }
        delete connector;
        return nullptr;
    }
    // Reached only when the new connector is kept, so its entry no longer leads to the earlier
    // object and this list takes that over. The contains test keeps the same pointer from being
    // listed twice.
    if (previous && previous != connector) {
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        if (!Net::mlConnectorTemp.contains(previous))
            Net::mlConnectorTemp.append(previous);
    }
    // Orders the lane connectors by the serial number of the lane they start from. The sort is
    // stable, so those leaving the same lane keep their row order: starting lanes 2, 1, 2 come out
    // as 1, 2, 2 with the two 2s in their former order.
    std::stable_sort(connector->mlLaneConnector.begin(), connector->mlLaneConnector.end(),
                     [](const LaneConnector* a, const LaneConnector* b) {
                         return a->mpFromLane->serialNumber < b->mpFromLane->serialNumber;
                     });
    return connector;
}

bool DBTools::selectConnectorIDs(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (selectDbVersion(db) >= 6)
        return DBTools_V6::selectConnectorIDs(db, netId, ids);
    return dbioroad::appendIds(db, QStringLiteral("Connector"),
                               QStringLiteral("select connID from Connector order by connID"), ids);
}

bool DBTools::selectConnectorAreaIDs(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (selectDbVersion(db) >= 6)
        return DBTools_V6::selectConnectorAreaIDs(db, netId, ids);
    return dbioroad::appendIds(db, QStringLiteral("ConnectorArea"),
                               QStringLiteral("select connAreaId from ConnectorArea order by connAreaId"), ids);
}

bool DBTools::selectGuideArrowIDs(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (selectDbVersion(db) >= 6)
        return DBTools_V6::selectGuideArrowIDs(db, netId, ids);
    // The join drops arrows whose lane is not in the Lane table. selectGuideArrowByID makes no
    // such test and reads the row of any id it is given.
    return dbioroad::appendIds(db, QStringLiteral("GuideArrow"),
                               QStringLiteral("select guideArrowID from GuideArrow as a join lane b on a.laneID = "
                                              "b.laneID order by guideArrowID"),
                               ids);
}

ConnectorArea* DBTools::selectConnectorAreaByID(QSqlDatabase& db, long netId, long areaId)
{
    // Asked for each record: the version is read once per network read.
    if (dbioroad::roadDbVersion(db) >= 6)
        return DBTools_V6::selectConnectorAreaByID(db, netId, areaId);
    QSqlQuery query(db);
    // At most one row is read and there is no stepping back, so the driver need not cache rows.
    query.setForwardOnly(true);
    if (!dbioroad::execWithId(query, QStringLiteral("select * from ConnectorArea where connAreaId = :id"), areaId) ||
        !query.next())
        return nullptr;
    const dbioroad::RowColumns columns(query);
    auto* area = new ConnectorArea;
    area->connAreaId = static_cast<long>(columns.whole(query, QStringLiteral("connareaid")));
    area->name = columns.text(query, QStringLiteral("name"));
    return area;
}

// Lists the ids first and then reads each area with its own select. Both steps choose the layer
// for the database themselves, so no version test is needed here. An id whose area cannot be read
// is skipped, so the result can be shorter than the id list and holds no null. On the
// single-network path the areas are new objects for the caller to release.
QList<ConnectorArea*> DBTools::selectConnectorAreas(QSqlDatabase& db, long netId)
{
    QList<long> ids;
    selectConnectorAreaIDs(db, netId, ids);
    QList<ConnectorArea*> areas;
    for (long id : qAsConst(ids)) {
        if (ConnectorArea* area = selectConnectorAreaByID(db, netId, id))
            areas.append(area);
    }
    return areas;
}

// On the single-network path the arrow carries only the id of its lane: the lane is not looked up
// in gNet, so an arrow can be read before its lane. Each call gives a new object that belongs to
// the caller, or null when the select fails or finds no row.
GuideArrow* DBTools::selectGuideArrowByID(QSqlDatabase& db, long netId, long arrowId)
{
    // Asked for each record: the version is read once per network read.
    if (dbioroad::roadDbVersion(db) >= 6)
        return DBTools_V6::selectGuideArrowByID(db, netId, arrowId);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!dbioroad::execWithId(query, QStringLiteral("select * from GuideArrow where guideArrowID = :id"), arrowId) ||
        !query.next())
        return nullptr;
    const dbioroad::RowColumns columns(query);
    auto* arrow = new GuideArrow;
    arrow->guideArrowID = static_cast<long>(columns.whole(query, QStringLiteral("guidearrowid")));
    arrow->laneID = static_cast<long>(columns.whole(query, QStringLiteral("laneid")));
    arrow->length = columns.real(query, QStringLiteral("length"));
    arrow->distToTerminal = columns.real(query, QStringLiteral("disttoterminal"));
    arrow->arrowType = static_cast<int>(columns.whole(query, QStringLiteral("arrowtype")));
    return arrow;
}
