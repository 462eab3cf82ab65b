// Readers of the road store of single-network databases: links with their vertices, nodes,
// lanes and lane restrictions, connectors with their lane connectors, connector areas, guide
// arrows, link types and the id lists. They run concurrently in the loader's worker
// threads, each on its own connection; gNet's link, lane and connector tables are only
// touched under gNet.tableLock().
#include <QCoreApplication>
#include <QJsonArray>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>

#include "Connector.h"
#include "ConnectorArea.h"
#include "RoadStoreV5.h"

#include "DBTools.h"
#include "DbFailureList.h"
#include "GuideArrow.h"
#include "IdListReader.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "LinkType.h"
#include "Net.h"
#include "Node.h"
#include "PendingRoadLanes.h"
#include "RecordChecks.h"
#include "RoadRows.h"
#include "RoadWindowRows.h"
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
    SqliteMemoryStatisticsOff() { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); }
};
static const SqliteMemoryStatisticsOff sqliteMemoryStatisticsOff;

// True on the thread that owns gDB (the only one that may use it); without a gDB, the
// application's main thread.
inline bool onGdbThread()
{
    QThread* current = QThread::currentThread();
    if (gDB.isValid() && gDB.driver())
        return gDB.driver()->thread() == current;
    return QCoreApplication::instance() ? QCoreApplication::instance()->thread() == current : true;
}

// A stored link-type word as the application uses it: translated back from English, and
// a retired word replaced by its successor.
inline QString linkTypeFromStored(const QString& stored)
{
    const QString word = gSpecialWords.trEnToZh(stored);
    const SpecialWords& words = gSpecialWords;
    if (word == words.roads.mArterialRoadAlt)
        return words.roads.mArterialRoad;
    if (word == words.roads.mSecondaryRoadAlt)
        return words.roads.mSecondaryRoad;
    if (word == words.lanes.mMixedLaneAlt)
        return words.lanes.mMixedLane;
    if (word == words.roads.mFreewayAlt)
        return words.roads.mFreeway;
    return word;
}

// Runs a statement with one bound id; false when it failed (recorded).
inline bool execWithId(QSqlQuery& query, const QString& statement, qint64 id)
{
    query.prepare(statement);
    query.bindValue(QStringLiteral(":id"), id);
    query.exec();
    return DbFailureList::validateQuery(query);
}

// Appends the first column of every row of a statement over table to ids (see
// IdListReader::append).
inline bool appendIds(QSqlDatabase& db, const QString& table, const QString& statement, QList<long>& ids)
{
    return IdListReader::appendChecked(db, -1, table, statement, ids, &DbFailureList::add);
}

// A row of a reader's own statement read through its columns (DbRowColumns), in the form of
// a held row (HeldRow), so that one builder serves both.
struct QueryRow
{
    const RowColumns& columns;
    const QSqlQuery& query;
    QVariant value(const QString& name) const { return columns.value(query, name); }
    QString text(const QString& name) const { return columns.text(query, name); }
    double real(const QString& name) const { return columns.real(query, name); }
    qint64 whole(const QString& name) const { return columns.whole(query, name); }
    bool flag(const QString& name) const { return columns.flag(query, name); }
};

// The builders of a link's parts from one row of their table.
template <class Row> VehicleType barredTypeOf(const Row& row)
{
    VehicleType type;
    type.vehicleTypeCode = static_cast<long>(row.whole(QStringLiteral("vehicletypecode")));
    type.vehicleTypeName = row.text(QStringLiteral("vehicletypename"));
    return type;
}

template <class Row> _LaneLimitChange laneChangeOf(const Row& row, qint64 laneId)
{
    _LaneLimitChange change;
    change.id = row.whole(QStringLiteral("id"));
    change.name = row.text(QStringLiteral("name"));
    change.laneId = laneId;
    change.location = row.real(QStringLiteral("location"));
    change.length = row.real(QStringLiteral("length"));
    change.distToLeft = row.real(QStringLiteral("disttoleft"));
    change.distToRight = row.real(QStringLiteral("disttoright"));
    change.allowForcedChange = row.flag(QStringLiteral("allowforcedchange"));
    change.fullLane = row.flag(QStringLiteral("fulllane"));
    change.direction = static_cast<int>(row.whole(QStringLiteral("direction")));
    return change;
}

template <class Row> LaneLimitSpeed laneSpeedOf(const Row& row, qint64 laneId)
{
    LaneLimitSpeed speed;
    speed.id = row.whole(QStringLiteral("id"));
    speed.laneId = laneId;
    speed.maxSpeed = row.real(QStringLiteral("maxspeed"));
    speed.minSpeed = row.real(QStringLiteral("minspeed"));
    speed.vehicleTypeCode = static_cast<int>(row.whole(QStringLiteral("vehicletypecode")));
    return speed;
}

template <class Row> void fillLinkRow(Link* link, const Row& row, const RoadColumns& optional, DbJsonTexts& texts)
{
    link->linkID = static_cast<long>(row.whole(QStringLiteral("linkid")));
    link->netId = static_cast<long>(row.whole(QStringLiteral("netid")));
    if (DBTools::mbLinkHasRoadId)
        link->roadId = static_cast<long>(row.whole(QStringLiteral("roadid")));
    link->linkName = row.text(QStringLiteral("linkname"));
    link->laneNumber = row.real(QStringLiteral("lanenumber"));
    link->laneWidth = row.real(QStringLiteral("lanewidth"));
    link->laneColor = row.text(QStringLiteral("lanecolor"));
    link->linkType = linkTypeFromStored(row.text(QStringLiteral("linktype")));
    link->length = row.real(QStringLiteral("length"));
    link->curvature = row.real(QStringLiteral("curvature"));
    link->nonLinearCoefficient = row.real(QStringLiteral("nonlinearcoefficient"));
    link->linkSaturationFlow = row.real(QStringLiteral("linksaturationflow"));
    link->linkTrafficFlow = row.real(QStringLiteral("linktrafficflow"));
    link->desiredSpeed = row.real(QStringLiteral("desiredspeed"));
    link->limitSpeed = row.real(QStringLiteral("limitspeed"));
    link->minSpeed = row.real(QStringLiteral("minspeed"));
    link->addValue = row.real(QStringLiteral("addvalue"));
    link->mpStartNode->nodeID = static_cast<long>(row.whole(QStringLiteral("startnodeid")));
    link->mpEndNode->nodeID = static_cast<long>(row.whole(QStringLiteral("endnodeid")));
    if (optional.linkJson) {
        readJsonColumn(row.value(QStringLiteral("centerlinepointsjson")), link->centerLinePointsJson, texts);
        readJsonColumn(row.value(QStringLiteral("leftbreakpointsjson")), link->leftBreakPointsJson, texts);
        readJsonColumn(row.value(QStringLiteral("rightbreakpointsjson")), link->rightBreakPointsJson, texts);
        readJsonColumn(row.value(QStringLiteral("otherattrsjson")), link->otherAttrsJson, texts);
    }
    if (optional.linkAutoZ)
        link->mbAutoZ = row.flag(QStringLiteral("autoz"));
}

template <class Row> Vertex* vertexOf(const Row& row)
{
    auto* vertex = new Vertex;
    vertex->vertexID = static_cast<long>(row.whole(QStringLiteral("vertexid")));
    vertex->x = row.real(QStringLiteral("x"));
    vertex->y = row.real(QStringLiteral("y"));
    vertex->z = row.real(QStringLiteral("z"));
    return vertex;
}

template <class Row>
Lane* laneOf(const Row& row, const Link* link, int serialNumber, const RoadColumns& optional, DbJsonTexts& texts)
{
    auto* lane = new Lane;
    lane->laneID = static_cast<long>(row.whole(QStringLiteral("laneid")));
    lane->linkID = link->linkID;
    lane->serialNumber = serialNumber;
    lane->width = row.real(QStringLiteral("width"));
    lane->actionType = gSpecialWords.trEnToZh(row.text(QStringLiteral("actiontype")));
    QString direction = row.text(QStringLiteral("expecttraveldirection"));
    if (direction.isEmpty())
        direction = QStringLiteral("FreeRunning");
    lane->expectTravelDirection = gSpecialWords.trEnToZh(direction);
    if (optional.linkJson) {
        readJsonColumn(row.value(QStringLiteral("centerlinepointsjson")), lane->centerLinePointsJson, texts);
        readJsonColumn(row.value(QStringLiteral("leftbreakpointsjson")), lane->leftBreakPointsJson, texts);
        readJsonColumn(row.value(QStringLiteral("rightbreakpointsjson")), lane->rightBreakPointsJson, texts);
        readJsonColumn(row.value(QStringLiteral("otherattrsjson")), lane->otherAttrsJson, texts);
    }
    // The flag the writer stores is read back, so a save keeps it.
    if (optional.laneEmergency)
        lane->emergencyLane = row.flag(QStringLiteral("emergencylane"));
    return lane;
}

// The statements of a link's parts. The link reader runs them for one link (":id"), the
// window for many ("%1": the window's link ids); the select lists are the same, so that a
// column is found as the reader finds it.
const char* const kVertexRows = "select v.*%2 from vertex v join (select * from LinkVertex where LinkId %1) LV on "
                                "v.VertexID = LV.VertexID order by %3lV.Num";
const char* const kBarredRows = "select a.*, b.VehicleTypeName from LaneLimitVehicle as a join VehicleType as b on "
                                "a.VehicleTypeCode = b.VehicleTypeCode where a.LaneID in (select LaneID from Lane "
                                "where LinkID %1) order by a.LaneID, a.VehicleTypeCode";
const char* const kChangeRows =
    "select * from LaneLimitChange where LaneID in (select LaneID from Lane where LinkID %1) order by LaneID, location";
const char* const kSpeedRows = "select * from LaneLimitSpeed where LaneID in (select LaneID from Lane where LinkID %1)";

inline QString laneRowsStatement(const RoadColumns& optional)
{
    return optional.laneSerialMisspelt ? QStringLiteral("select * from Lane where LinkID %1 order by %2SerialNnumber")
                                       : QStringLiteral("select * from Lane where LinkID %1 order by %2SerialNumber");
}

// The restrictions of a link's lanes: three statements per link (each selects the rows of
// all the link's lanes at once), the rows handed to their lanes by lane id. Within a lane
// the rows keep the order the per-lane statements give: vehicle types by code, lane-change
// restrictions by location, speed limits as stored.
class LaneRestrictionReader
{
public:
    static void readLink(QSqlDatabase& db, qint64 linkId, const QList<Lane*>& lanes)
    {
        const QHash<qint64, Lane*> byId = lanesById(lanes);
        const QString forLink = QStringLiteral("= :id");
        {
            CachedRoadStatement statement(db, QString::fromLatin1(kBarredRows).arg(forLink));
            QSqlQuery& query = statement.query();
            const bool ok = statement.run(linkId);
            const RowColumns columns(query);
            while (ok && query.next()) {
                const QueryRow row{columns, query};
                if (Lane* lane = byId.value(row.whole(QStringLiteral("laneid")), nullptr))
                    lane->mlLimitVehicleType.append(barredTypeOf(row));
            }
        }
        {
            CachedRoadStatement statement(db, QString::fromLatin1(kChangeRows).arg(forLink));
            QSqlQuery& query = statement.query();
            const bool ok = statement.run(linkId);
            const RowColumns columns(query);
            while (ok && query.next()) {
                const QueryRow row{columns, query};
                const qint64 laneId = row.whole(QStringLiteral("laneid"));
                if (Lane* lane = byId.value(laneId, nullptr))
                    lane->mlLimitChange.append(laneChangeOf(row, laneId));
            }
        }
        {
            CachedRoadStatement statement(db, QString::fromLatin1(kSpeedRows).arg(forLink));
            QSqlQuery& query = statement.query();
            const bool ok = statement.run(linkId);
            const RowColumns columns(query);
            while (ok && query.next()) {
                const QueryRow row{columns, query};
                const qint64 laneId = row.whole(QStringLiteral("laneid"));
                if (Lane* lane = byId.value(laneId, nullptr))
                    lane->mlLimitSpeed.append(laneSpeedOf(row, laneId));
            }
        }
    }

    // The same from a window's rows: each lane the link's statements would serve gets its
    // rows in the same order.
    static void readHeld(const LinkWindowRows& window, const QList<Lane*>& lanes)
    {
        const QHash<qint64, Lane*> byId = lanesById(lanes);
        for (auto it = byId.cbegin(); it != byId.cend(); ++it) {
            const qint64 laneId = it.key();
            Lane* lane = it.value();
            for (int row : window.vehiclesOf.value(laneId))
                lane->mlLimitVehicleType.append(barredTypeOf(HeldRow{window.vehicles, row}));
            for (int row : window.changesOf.value(laneId))
                lane->mlLimitChange.append(laneChangeOf(HeldRow{window.changes, row}, laneId));
            for (int row : window.speedsOf.value(laneId))
                lane->mlLimitSpeed.append(laneSpeedOf(HeldRow{window.speeds, row}, laneId));
        }
    }

private:
    // The last of lanes with one id takes its rows, as a lookup by id finds it.
    static QHash<qint64, Lane*> lanesById(const QList<Lane*>& lanes)
    {
        QHash<qint64, Lane*> byId;
        byId.reserve(lanes.size());
        for (Lane* lane : lanes)
            byId.insert(lane->laneID, lane);
        return byId;
    }
};

// Takes link out of gNet's link table when the entry is still this link.
inline void unregisterLink(Link* link)
{
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    auto it = gNet.mhLink.find(link->linkID);
    if (it != gNet.mhLink.end() && it.value() == link)
        gNet.mhLink.erase(it);
}

// Reads the rows of up to window.size links from id window.first on into window (see
// LinkWindowRows); false, with nothing recorded, when it cannot stand in for the links'
// statements.
inline bool loadLinkWindow(QSqlDatabase& db, LinkWindowRows& window)
{
    const RoadColumns& optional = window.optional;
    QStringList ids;
    if (!readWindowRecords(db, QStringLiteral("select * from Link where LinkID >= :first order by LinkID limit :count"),
                           QStringLiteral("linkid"), window.first, window.size, window.links, window.linkRow,
                           window.last, ids))
        return false;
    if (ids.isEmpty())
        return true;
    QVector<qint64> nodeIds;
    for (int row = 0; row < window.links.size(); ++row) {
        const HeldRow link{window.links, row};
        nodeIds << link.whole(QStringLiteral("startnodeid")) << link.whole(QStringLiteral("endnodeid"));
    }
    const QString inWindow = QStringLiteral("in (%1)").arg(ids.join(QLatin1Char(',')));
    const auto run = [&db](const QString& text, HeldRows& rows) { return readHeldRows(db, text, rows); };
    const QString heldLink = QStringLiteral("kova_held_link");
    const QString heldNum = QStringLiteral("kova_held_num");
    const QString serial =
        optional.laneSerialMisspelt ? QStringLiteral("serialnnumber") : QStringLiteral("serialnumber");
    if (!run(QString::fromLatin1(kVertexRows)
                 .arg(inWindow, QStringLiteral(", LV.LinkId as kova_held_link, LV.Num as kova_held_num"),
                      QStringLiteral("LV.LinkId, ")),
             window.vertices) ||
        !groupRows(window.vertices, heldLink, {heldNum}, window.verticesOf))
        return false;
    if (!run(laneRowsStatement(optional).arg(inWindow, QStringLiteral("LinkID, ")), window.lanes) ||
        !groupRows(window.lanes, QStringLiteral("linkid"), {serial}, window.lanesOf))
        return false;
    if (!run(QString::fromLatin1(kBarredRows).arg(inWindow), window.vehicles) ||
        !groupRows(window.vehicles, QStringLiteral("laneid"), {QStringLiteral("vehicletypecode")}, window.vehiclesOf))
        return false;
    if (!run(QString::fromLatin1(kChangeRows).arg(inWindow), window.changes) ||
        !groupRows(window.changes, QStringLiteral("laneid"), {QStringLiteral("location")}, window.changesOf))
        return false;
    // The speed limits come in the order the engine gives; within a lane that is the order of
    // their rows, for the link's statement as for the window's.
    if (!run(QString::fromLatin1(kSpeedRows).arg(inWindow) + QStringLiteral(" order by LaneID, rowid"),
             window.speeds) ||
        !groupRows(window.speeds, QStringLiteral("laneid"), {}, window.speedsOf))
        return false;

    // Node names: the first row of each id, as the reader's statement gives it; a window
    // with a repeated node id is read link by link.
    std::sort(nodeIds.begin(), nodeIds.end());
    nodeIds.erase(std::unique(nodeIds.begin(), nodeIds.end()), nodeIds.end());
    QStringList nodeList;
    for (qint64 id : qAsConst(nodeIds))
        nodeList << QString::number(id);
    QSqlQuery nodes(db);
    nodes.setForwardOnly(true);
    if (!nodes.exec(QStringLiteral("select * from Node where nodeID in (%1)").arg(nodeList.join(QLatin1Char(',')))))
        return false;
    const int idColumn = nodes.record().indexOf(QStringLiteral("nodeID"));
    while (nodes.next()) {
        const qint64 id = DbRowValue::wholeOf(nodes.value(idColumn));
        if (window.nodeNames.contains(id))
            return false;
        window.nodeNames.insert(id, nodes.value(QStringLiteral("nodeName")).toString());
    }
    if (nodes.lastError().isValid())
        return false;
    return true;
}

// The window holding linkId inside a network read on SQLite, or null: outside one, on other
// drivers and when the window cannot be used, the reader runs its own statements.
inline LinkWindowRows* heldLinkWindow(QSqlDatabase& db, qint64 linkId)
{
    return heldWindow<LinkWindowRows>(db, "DBTools.singleNetworkLinks", linkId, RoadColumns::LinkTables,
                                      [&db](LinkWindowRows& window) { return loadLinkWindow(db, window); });
}

} // namespace dbioroad

Link* RoadStoreV5::readLink(long linkId)
{
    QSqlDatabase& db = connection();
    using dbioroad::RowColumns;
    {
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        if (Link* registered = gNet.mhLink.value(linkId, nullptr))
            return registered;
    }

    // Inside a network read the rows of the following links come along (one statement per
    // table); otherwise, and where such a window cannot stand in, the link's own statements.
    dbioroad::LinkWindowRows* window = dbioroad::heldLinkWindow(db, linkId);
    dbioroad::RoadColumns optional;
    auto* link = static_cast<Link*>(nullptr);
    // The link's and its lanes' point columns repeat one another: each text is parsed once.
    DbJsonTexts texts;
    if (window) {
        const int row = window->linkRow.value(linkId, -1);
        if (row < 0)
            return nullptr;
        optional = window->optional;
        link = new Link;
        dbioroad::fillLinkRow(link, dbioroad::HeldRow{window->links, row}, optional, texts);
    } else {
        dbioroad::CachedRoadStatement statement(db, QStringLiteral("select * from Link where LinkID = :id"));
        QSqlQuery& query = statement.query();
        if (!statement.run(linkId) || !query.next())
            return nullptr;
        optional = dbioroad::RoadColumns::probe(db, dbioroad::RoadColumns::LinkTables);
        link = new Link;
        const RowColumns columns(query);
        dbioroad::fillLinkRow(link, dbioroad::QueryRow{columns, query}, optional, texts);
    }
    {
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        gNet.putReadLink(link); // an earlier record of the id waits for the release
    }

    if (window) {
        for (int row : window->verticesOf.value(linkId))
            link->mlVertex.append(dbioroad::vertexOf(dbioroad::HeldRow{window->vertices, row}));
    } else {
        dbioroad::CachedRoadStatement statement(
            db, QString::fromLatin1(dbioroad::kVertexRows).arg(QStringLiteral("= :id"), QString(), QString()));
        QSqlQuery& query = statement.query();
        const bool ok = statement.run(linkId);
        const RowColumns columns(query);
        while (ok && query.next())
            link->mlVertex.append(dbioroad::vertexOf(dbioroad::QueryRow{columns, query}));
    }
    if (!link->centerLinePointsJson.isEmpty()) {
        const QJsonArray data = link->centerLinePointsJson.value(QStringLiteral("data")).toArray();
        if (data.size() == link->mlVertex.size()) {
            for (int i = 0; i < data.size(); ++i)
                link->mlVertex[i]->z = data.at(i).toObject().value(QStringLiteral("z")).toDouble(0);
        }
    }
    if (link->mlVertex.size() < 2) {
        dbioroad::unregisterLink(link);
        delete link;
        return nullptr;
    }
    // A vertex no editor makes (not finite, or a million kilometres away) is refused as the
    // writer refuses it: the lanes and markings built from it would never finish.
    const QString coordinates = RecordChecks::vertexRefusal(*link);
    if (!coordinates.isEmpty()) {
        DbFailureList::add(CallDbResult::refusal(coordinates));
        dbioroad::unregisterLink(link);
        delete link;
        return nullptr;
    }

    const auto readNode = [&db, window](Node* node, Vertex* vertex) {
        if (window) {
            const auto name = window->nodeNames.constFind(node->nodeID);
            if (name != window->nodeNames.constEnd()) {
                node->nodeName = name.value();
                node->mpVertex = vertex;
            }
            return;
        }
        dbioroad::CachedRoadStatement statement(db, QStringLiteral("select * from Node where nodeID = :id"));
        QSqlQuery& query = statement.query();
        if (statement.run(node->nodeID) && query.next()) {
            node->nodeName = query.value(QStringLiteral("nodeName")).toString();
            node->mpVertex = vertex;
        }
    };
    readNode(link->mpStartNode, link->mlVertex.first());
    readNode(link->mpEndNode, link->mlVertex.last());

    QList<Lane*> lanesRead;
    if (window) {
        for (int row : window->lanesOf.value(linkId))
            lanesRead.append(
                dbioroad::laneOf(dbioroad::HeldRow{window->lanes, row}, link, lanesRead.size() + 1, optional, texts));
    } else {
        dbioroad::CachedRoadStatement statement(
            db, dbioroad::laneRowsStatement(optional).arg(QStringLiteral("= :id"), QString()));
        QSqlQuery& query = statement.query();
        const bool ok = statement.run(linkId);
        const RowColumns columns(query);
        while (ok && query.next())
            lanesRead.append(
                dbioroad::laneOf(dbioroad::QueryRow{columns, query}, link, lanesRead.size() + 1, optional, texts));
    }
    link->mlLane.append(lanesRead);
    if (!lanesRead.isEmpty()) {
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        for (Lane* lane : qAsConst(lanesRead))
            gNet.mhLane.insert(lane->laneID, lane);
    }

    if (lanesRead.isEmpty() && !Link::isBuildableLaneCount(link->laneNumber)) {
        // Lanes would be generated from the count: a count no editor gives is refused.
        DbFailureList::add(CallDbResult::refusal(RecordChecks::laneCountRefusal(link->linkID, link->laneNumber)));
        dbioroad::unregisterLink(link);
        delete link;
        return nullptr;
    }
    if (!lanesRead.isEmpty()) {
        link->laneNumber = lanesRead.size();
    } else if (dbioroad::onGdbThread()) {
        link->createLanes();
    } else {
        // New lane ids come from gDB's allocator, which this thread may not use.
        PendingRoadLanes::park(link);
    }

    if (!lanesRead.isEmpty()) {
        if (window)
            dbioroad::LaneRestrictionReader::readHeld(*window, lanesRead);
        else
            dbioroad::LaneRestrictionReader::readLink(db, linkId, lanesRead);
    }

    link->calcuLength();
    return link;
}

namespace dbioroad {

template <class Row>
void fillConnectorRow(Connector* connector, const Row& row, const RoadColumns& optional, DbJsonTexts& texts)
{
    connector->connID = static_cast<long>(row.whole(QStringLiteral("connid")));
    if (optional.connectorAreaId)
        connector->connAreaId = static_cast<long>(row.whole(QStringLiteral("connareaid")));
    if (DBTools::mbLinkHasRoadId)
        connector->roadId = static_cast<long>(row.whole(QStringLiteral("roadid")));
    connector->connName = row.text(QStringLiteral("connname"));
    connector->length = row.real(QStringLiteral("length"));
    connector->curvature = row.real(QStringLiteral("curvature"));
    connector->nonLinearCoefficient = row.real(QStringLiteral("nonlinearcoefficient"));
    connector->color = row.text(QStringLiteral("color"));
    connector->desiredSpeed = row.real(QStringLiteral("desiredspeed"));
    connector->limitSpeed = row.real(QStringLiteral("limitspeed"));
    if (optional.connectorJson) {
        readJsonColumn(row.value(QStringLiteral("leftbreakpointsjson")), connector->leftBreakPointsJson, texts);
        readJsonColumn(row.value(QStringLiteral("rightbreakpointsjson")), connector->rightBreakPointsJson, texts);
        readJsonColumn(row.value(QStringLiteral("otherattrsjson")), connector->otherAttrsJson, texts);
    }
    if (optional.connectorExt1)
        connector->ext1 = row.real(QStringLiteral("ext1"));
    if (optional.connectorExt2)
        connector->ext2 = row.real(QStringLiteral("ext2"));
    if (optional.connectorExtSize)
        connector->extSize = static_cast<int>(row.whole(QStringLiteral("extsize")));
}

// A lane connector of connector from one row, or null when a lane it joins is not read.
template <class Row>
LaneConnector* laneConnectorOf(const Row& row, Connector* connector, const RoadColumns& optional, DbJsonTexts& texts)
{
    const long fromLaneId = static_cast<long>(row.whole(QStringLiteral("startlaneid")));
    const long toLaneId = static_cast<long>(row.whole(QStringLiteral("endlaneid")));
    Lane* fromLane = nullptr;
    Lane* toLane = nullptr;
    {
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        fromLane = gNet.mhLane.value(fromLaneId, nullptr);
        toLane = gNet.mhLane.value(toLaneId, nullptr);
    }
    if (!fromLane || !toLane)
        return nullptr;
    auto* item = new LaneConnector(connector, fromLane, toLane);
    item->weight = static_cast<int>(row.whole(QStringLiteral("weight")));
    if (optional.laneConnectorCenter)
        readJsonColumn(row.value(QStringLiteral("centerlinepointsjson")), item->centerLinePointsJson, texts);
    if (optional.laneConnectorLeft)
        readJsonColumn(row.value(QStringLiteral("leftbreakpointsjson")), item->leftBreakPointsJson, texts);
    if (optional.laneConnectorRight)
        readJsonColumn(row.value(QStringLiteral("rightbreakpointsjson")), item->rightBreakPointsJson, texts);
    if (optional.laneConnectorOther)
        readJsonColumn(row.value(QStringLiteral("otherattrsjson")), item->otherAttrsJson, texts);
    return item;
}

// The statements of a connector's parts, for one connector (":id") or a window ("%1"); the
// window's extra column comes last, so the barred types' two columns keep their places.
const char* const kConnectorBarredRows = "select a.VehicleTypeCode, b.VehicleTypeName%2 from ConnectorLimitVehicle as "
                                         "a left join VehicleType as b on a.VehicleTypeCode = b.VehicleTypeCode where "
                                         "a.ConnID %1 order by %3a.VehicleTypeCode";
const char* const kLaneConnectorRows = "select * from LaneConnector where connID %1";

inline bool loadConnectorWindow(QSqlDatabase& db, ConnectorWindowRows& window)
{
    QStringList ids;
    if (!readWindowRecords(
            db, QStringLiteral("select * from Connector where ConnID >= :first order by ConnID limit :count"),
            QStringLiteral("connid"), window.first, window.size, window.connectors, window.connectorRow, window.last,
            ids))
        return false;
    if (ids.isEmpty())
        return true;
    const QString inWindow = QStringLiteral("in (%1)").arg(ids.join(QLatin1Char(',')));
    if (!readHeldRows(db,
                      QString::fromLatin1(kConnectorBarredRows)
                          .arg(inWindow, QStringLiteral(", a.ConnID as kova_held_conn"), QStringLiteral("a.ConnID, ")),
                      window.barred) ||
        !groupRows(window.barred, QStringLiteral("kova_held_conn"), {QStringLiteral("vehicletypecode")},
                   window.barredOf))
        return false;
    // The lane connectors come in the order the engine gives; within a connector that is the
    // order of their rows, for the connector's statement as for the window's.
    return readHeldRows(
               db, QString::fromLatin1(kLaneConnectorRows).arg(inWindow) + QStringLiteral(" order by connID, rowid"),
               window.laneConnectors) &&
           groupRows(window.laneConnectors, QStringLiteral("connid"), {}, window.laneConnectorsOf);
}

} // namespace dbioroad

Connector* RoadStoreV5::readConnector(long connectorId)
{
    QSqlDatabase& db = connection();
    using dbioroad::RowColumns;

    // Inside a network read the rows of the following connectors come along (see
    // RoadWindowRows.h); otherwise the connector's own statements.
    dbioroad::ConnectorWindowRows* window = dbioroad::heldWindow<dbioroad::ConnectorWindowRows>(
        db, "DBTools.singleNetworkConnectors", connectorId, dbioroad::RoadColumns::ConnectorTables,
        [&db](dbioroad::ConnectorWindowRows& rows) { return dbioroad::loadConnectorWindow(db, rows); });
    std::unique_ptr<dbioroad::CachedRoadStatement> connectorRow;
    std::unique_ptr<RowColumns> columns;
    int row = -1;
    if (window) {
        row = window->connectorRow.value(connectorId, -1);
        if (row < 0)
            return nullptr;
    } else {
        connectorRow = std::make_unique<dbioroad::CachedRoadStatement>(
            db, QStringLiteral("select * from Connector where ConnID = :id"));
        if (!connectorRow->run(connectorId) || !connectorRow->query().next())
            return nullptr;
        columns = std::make_unique<RowColumns>(connectorRow->query());
    }
    const auto whole = [&](const QString& name) {
        return window ? dbioroad::HeldRow{window->connectors, row}.whole(name)
                      : columns->whole(connectorRow->query(), name);
    };
    const long fromId = static_cast<long>(whole(QStringLiteral("startlinkid")));
    const long toId = static_cast<long>(whole(QStringLiteral("endlinkid")));
    Link* fromLink = nullptr;
    Link* toLink = nullptr;
    {
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        fromLink = gNet.mhLink.value(fromId, nullptr);
        toLink = gNet.mhLink.value(toId, nullptr);
    }
    if (!fromLink || !toLink)
        return nullptr;

    const dbioroad::RoadColumns optional =
        window ? window->optional : dbioroad::RoadColumns::probe(db, dbioroad::RoadColumns::ConnectorTables);
    auto* connector = new Connector(connectorId, fromLink, toLink);
    // The connector's and its lane connectors' point columns repeat one another: each text is
    // parsed once.
    DbJsonTexts texts;
    if (window) {
        dbioroad::fillConnectorRow(connector, dbioroad::HeldRow{window->connectors, row}, optional, texts);
    } else {
        dbioroad::fillConnectorRow(connector, dbioroad::QueryRow{*columns, connectorRow->query()}, optional, texts);
        connectorRow->query().finish();
    }
    // A connector read again replaces the earlier entry; the earlier one is kept for
    // releaseNet, since the scene may still refer to it.
    Connector* previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        previous = gNet.mhConnector.value(connectorId, nullptr);
        gNet.mhConnector.insert(connectorId, connector);
    }

    // The barred vehicle types that the writer stores are read back, so a save keeps them;
    // a code without a vehicle type keeps an empty name.
    const auto barredType = [](const QVariant& code, const QVariant& name) {
        ConnectorLimitVehicle type;
        type.vehicleTypeCode = static_cast<int>(dbioroad::wholeOf(code));
        type.vehicleTypeName = name.toString();
        return type;
    };
    if (window) {
        for (int typeRow : window->barredOf.value(connectorId))
            connector->mlLimitVehicleType.append(
                barredType(window->barred.value(typeRow, 0), window->barred.value(typeRow, 1)));
    } else {
        dbioroad::CachedRoadStatement statement(
            db, QString::fromLatin1(dbioroad::kConnectorBarredRows).arg(QStringLiteral("= :id"), QString(), QString()));
        QSqlQuery& types = statement.query();
        const bool ok = statement.run(connectorId);
        while (ok && types.next())
            connector->mlLimitVehicleType.append(barredType(types.value(0), types.value(1)));
    }

    if (window) {
        for (int laneRow : window->laneConnectorsOf.value(connectorId))
            if (LaneConnector* item = dbioroad::laneConnectorOf(dbioroad::HeldRow{window->laneConnectors, laneRow},
                                                                connector, optional, texts))
                connector->mlLaneConnector.append(item);
    } else {
        dbioroad::CachedRoadStatement statement(
            db, QString::fromLatin1(dbioroad::kLaneConnectorRows).arg(QStringLiteral("= :id")));
        QSqlQuery& laneQuery = statement.query();
        const bool ok = statement.run(connectorId);
        const RowColumns laneColumns(laneQuery);
        while (ok && laneQuery.next())
            if (LaneConnector* item =
                    dbioroad::laneConnectorOf(dbioroad::QueryRow{laneColumns, laneQuery}, connector, optional, texts))
                connector->mlLaneConnector.append(item);
    }

    if (connector->mlLaneConnector.isEmpty()) {
        {
            std::lock_guard<std::mutex> lock(gNet.tableLock());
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
    if (previous && previous != connector) {
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        if (!Net::mlConnectorTemp.contains(previous))
            Net::mlConnectorTemp.append(previous);
    }
    std::stable_sort(connector->mlLaneConnector.begin(), connector->mlLaneConnector.end(),
                     [](const LaneConnector* a, const LaneConnector* b) {
                         return a->mpFromLane->serialNumber < b->mpFromLane->serialNumber;
                     });
    return connector;
}

bool RoadStoreV5::appendConnectorIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbioroad::appendIds(db, QStringLiteral("Connector"),
                               QStringLiteral("select connID from Connector order by connID"), ids);
}

bool RoadStoreV5::appendConnectorAreaIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbioroad::appendIds(db, QStringLiteral("ConnectorArea"),
                               QStringLiteral("select connAreaId from ConnectorArea order by connAreaId"), ids);
}

bool RoadStoreV5::appendGuideArrowIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbioroad::appendIds(db, QStringLiteral("GuideArrow"),
                               QStringLiteral("select guideArrowID from GuideArrow as a join lane b on a.laneID = "
                                              "b.laneID order by guideArrowID"),
                               ids);
}

namespace dbioroad {

template <class Row> ConnectorArea* connectorAreaOf(const Row& row)
{
    auto* area = new ConnectorArea;
    area->connAreaId = static_cast<long>(row.whole(QStringLiteral("connareaid")));
    area->name = row.text(QStringLiteral("name"));
    return area;
}

} // namespace dbioroad

ConnectorArea* RoadStoreV5::readConnectorArea(long areaId)
{
    QSqlDatabase& db = connection();
    // Inside a network read the rows of the following areas come along (see
    // RoadWindowRows.h); otherwise the area's own statement.
    dbioroad::ConnectorAreaWindowRows* window = dbioroad::heldWindowPrepared<dbioroad::ConnectorAreaWindowRows>(
        db, "DBTools.singleNetworkConnectorAreas", areaId, [](dbioroad::ConnectorAreaWindowRows&) {},
        [&db](dbioroad::ConnectorAreaWindowRows& rows) {
            QStringList ids;
            return dbioroad::readWindowRecords(
                db,
                QStringLiteral(
                    "select * from ConnectorArea where connAreaId >= :first order by connAreaId limit :count"),
                QStringLiteral("connareaid"), rows.first, rows.size, rows.areas, rows.areaRow, rows.last, ids);
        });
    if (window) {
        const int row = window->areaRow.value(areaId, -1);
        return row < 0 ? nullptr : dbioroad::connectorAreaOf(dbioroad::HeldRow{window->areas, row});
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!dbioroad::execWithId(query, QStringLiteral("select * from ConnectorArea where connAreaId = :id"), areaId) ||
        !query.next())
        return nullptr;
    const dbioroad::RowColumns columns(query);
    return dbioroad::connectorAreaOf(dbioroad::QueryRow{columns, query});
}

GuideArrow* RoadStoreV5::readGuideArrow(long arrowId)
{
    QSqlDatabase& db = connection();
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

bool RoadStoreV5::appendLinkIds(QList<long>& ids)
{
    return IdListReader::appendChecked(connection(), -1, QStringLiteral("Link"),
                                       QStringLiteral("select LinkID from Link order by LinkID"), ids,
                                       &DbFailureList::add, &DbRowValue::wholeOf);
}

namespace dbioroad {

// Value of a column of the current row by name, ignoring letter case; an invalid QVariant
// (reads as 0, false or "") when the row has no such column.
inline QVariant linkTypeColumn(const QSqlQuery& query, const QString& column)
{
    const int index = query.record().indexOf(column);
    return index < 0 ? QVariant() : query.value(index);
}

} // namespace dbioroad

bool RoadStoreV5::appendLinkTypes(QList<LinkType>& types)
{
    using dbioroad::linkTypeColumn;
    QSqlQuery query(connection());
    if (!query.exec(QStringLiteral("select * from LinkType order by linkTypeID")))
        return true;
    while (query.next()) {
        LinkType type;
        type.linkTypeID = static_cast<long>(linkTypeColumn(query, QStringLiteral("linkTypeID")).toLongLong());
        type.typeName = DbRowValue::linkTypeWord(linkTypeColumn(query, QStringLiteral("typeName")).toString());
        type.trafficCapacity = linkTypeColumn(query, QStringLiteral("trafficCapacity")).toInt();
        type.trafficSpeed = linkTypeColumn(query, QStringLiteral("trafficSpeed")).toDouble();
        type.limitSpeed = linkTypeColumn(query, QStringLiteral("limitSpeed")).toDouble();
        type.minSpeed = linkTypeColumn(query, QStringLiteral("minSpeed")).toDouble();
        types.append(type);
    }
    return true;
}
