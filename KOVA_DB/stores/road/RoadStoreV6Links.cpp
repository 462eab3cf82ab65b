// Links and lanes of a multi-network database: vertices, end nodes, the link row with its
// JSON geometry, lanes, the lanes' restrictions and the order of the link's points.
// Readers run on the loader's worker threads, each on its own connection; gNet's tables
// are only touched under gNet.tableLock().
#include "RoadStoreV6.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <mutex>

#include "Configuration.h"
#include "DbFailureList.h"
#include "DbJsonTexts.h"
#include "DbReadAhead.h"
#include "DbRowBatch.h"
#include "DbRowSet.h"
#include "DbRowValue.h"
#include "DbSchemaProbe.h"
#include "IdListReader.h"
#include "Lane.h"
#include "Link.h"
#include "Net.h"
#include "Node.h"
#include "PendingRoadLanes.h"
#include "RecordChecks.h"
#include "SpecialWords.h"
#include "Vertex.h"

namespace {

// Boolean columns: numbers are true when not 0; texts unless empty, "0" or "false".
bool dbV6FlagValue(const QVariant& value)
{
    // A missing column and an SQL null both count as false, so a flag nobody filled in reads as
    // switched off.
    if (!value.isValid() || value.isNull())
        return false;
    switch (static_cast<QMetaType::Type>(value.type())) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        // Every numeric type goes through double and only zero is false, so 1, 2 and -1 all switch
        // the flag on.
        return value.toDouble() != 0;
    default:
        break;
    }
    // Types not listed above are judged by their text with the outer blanks removed: " FALSE "
    // gives false, while "1" or "true" gives true.
    const QString text = value.toString().trimmed();
    return !(text.isEmpty() || text == QLatin1String("0") ||
             text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

} // namespace

// ------------------------------------------------------------------------------------
// JSON columns
// ------------------------------------------------------------------------------------

QVariant RoadStoreV6::jsonColumnValue(const QSqlDatabase& db, const QJsonObject& object)
{
    // An empty object still yields the two characters {} and not a null. Callers that want a null
    // column for "nothing stored" have to test isEmpty() themselves, as the writer does for
    // otherAttrsJson.
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // SQLite gets the UTF-8 bytes as they are, which binds a blob; other drivers get a string.
    // jsonFromColumn accepts both forms, so the two functions have to be changed together.
    if (db.driverName() == QLatin1String("QSQLITE"))
        return bytes;
    return QString::fromUtf8(bytes);
}

// The parameters come as network, then id, but the text names the id first, hence the swapped
// arg() calls. For reader "selectLinkByID", network 3 and id 7 it reads
// "DBTools_V6::selectLinkByID: no row of id 7 in network 3".
void RoadStoreV6::recordMissingRow(const char* reader, long netId, long id)
{
    // The text the layer has always given, which reports and logs are searched for.
    const QString text =
        QStringLiteral("DBTools_V6::%1: no row of id %2 in network %3").arg(QLatin1String(reader)).arg(id).arg(netId);
    DbFailureList::add(CallDbResult(QString(), id, text));
}

// Turns a column written by jsonColumnValue back into an object. Null, empty and unparsable
// contents all come back as an empty object, so a caller cannot tell them apart and needs no error
// path of its own.
QJsonObject RoadStoreV6::jsonFromColumn(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QJsonObject();
    // A byte array is taken unchanged; anything else is read as text and encoded as UTF-8, the
    // encoding the JSON parser expects.
    const QByteArray bytes = value.type() == QVariant::ByteArray ? value.toByteArray() : value.toString().toUtf8();
    if (bytes.isEmpty())
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonObject();
    // object() gives an empty object when the document's top level is an array, so valid JSON of
    // the wrong shape ends like an empty column.
    return document.object();
}

// ------------------------------------------------------------------------------------
// Writer
// ------------------------------------------------------------------------------------

bool RoadStoreV6::writeLinks(const QList<Link*>& links, bool ownTransaction)
{
    // The links before the first one that is missing or holds numbers no column takes.
    QList<Link*> storable;
    // Stays false once a link is refused, even if the accepted links before it are written. With
    // links A, B, C and D where C is refused, A and B are written, D is not looked at, and the
    // result is false.
    bool ok = true;
    for (Link* link : links) {
        // The null test has to come first because the number check dereferences the link.
        // linkNumbersStorable is handed the failure list's add function as the place for its
        // reports.
        if (!link || !RecordChecks::linkNumbersStorable(*link, &DbFailureList::add)) {
            ok = false;
            break;
        }
        storable.append(link);
    }
    // With nothing to write no transaction is opened. An empty input list gives true here; a list
    // whose very first link was refused gives false.
    if (storable.isEmpty())
        return ok;
    if (ownTransaction && !beginOwnTransaction())
        return false;
    // The call stands before ok in the condition so that the rows are written even when a later
    // link was refused. The other way round, && would skip the write.
    ok = writeLinkRows(storable) && ok;
    // The combined result closes the transaction: finishOwnTransaction is told false when a link
    // was refused, even if each row that was sent went in.
    if (ownTransaction)
        return finishOwnTransaction(ok);
    return ok;
}

// Writes the parts of all the links table by table: Vertex, Node, Link, Lane, then restrictions
// and LinkVertex. Points, nodes, links and lanes therefore precede the rows that refer to them by
// id. It changes the records on the way, filling empty node names and zero road ids. The links
// must be non-null, which writeLinks has checked.
bool RoadStoreV6::writeLinkRows(const QList<Link*>& links)
{
    QSqlDatabase& db = connection();
    const long netId = RecordStore::netId();
    const DbSchemaProbe::Hold probes;
    DbReadSnapshot::forget(db);
    const qlonglong net = netId;

    // Vertices, nodes, link rows and lanes are each tried whatever happened before.
    DbRowBatch vertices(db, QStringLiteral("Vertex"),
                        {QStringLiteral("NetId"), QStringLiteral("VertexID"), QStringLiteral("X"), QStringLiteral("Y"),
                         QStringLiteral("Z")});
    // Each vertex supplies five values in the order of the column list above. The batch is fed by
    // position, so a column added there needs its value added at the same place here.
    for (const Link* link : links) {
        for (const Vertex* vertex : qAsConst(link->mlVertex))
            vertices << net << qlonglong(vertex->vertexID) << vertex->x << vertex->y << vertex->z;
    }
    bool rowsOk = vertices.finish();

    // End nodes. A node without its vertex lies on the first (start) or last (end) vertex
    // of the link; an empty node name becomes the node id, in the record too.
    DbRowBatch nodes(
        db, QStringLiteral("Node"),
        {QStringLiteral("NetId"), QStringLiteral("nodeID"), QStringLiteral("nodeName"), QStringLiteral("vertexID")});
    for (const Link* link : links) {
        Node* ends[2] = {link->mpStartNode, link->mpEndNode};
        for (int i = 0; i < 2; ++i) {
            Node* node = ends[i];
            // A missing end node fails the whole result but does not stop the loop, so the link's
            // other end and the links after it are still written. It also makes withColumns false
            // below.
            if (!node) {
                rowsOk = false;
                continue;
            }
            if (node->nodeName.isEmpty())
                node->nodeName = QString::number(node->nodeID);
            // For a link over vertices 11, 12 and 13, a start node without a vertex of its own
            // gets 11 and an end node gets 13. A node with its own vertex keeps that id, and 0 is
            // stored when the link has no vertices either.
            long vertexId = 0;
            if (node->mpVertex)
                vertexId = node->mpVertex->vertexID;
            else if (!link->mlVertex.isEmpty())
                vertexId = (i == 0 ? link->mlVertex.first() : link->mlVertex.last())->vertexID;
            nodes << net << qlonglong(node->nodeID) << node->nodeName << qlonglong(vertexId);
        }
    }
    // finish() comes first in the condition so that the node rows are sent even after a failure
    // among the vertices or a missing node.
    rowsOk = nodes.finish() && rowsOk;

    // The link rows with their geometry (stored for link ids from 1 on), further attributes
    // and, where the table has it, the height switch; these columns follow only good rows
    // of points and nodes.
    const bool withColumns = rowsOk;
    // The probe is skipped once a row has failed, and hasAutoZ can then only be false. So the
    // height switch is never written without the four JSON columns before it.
    const bool hasAutoZ =
        withColumns && DbSchemaProbe::tableHasColumn(db, QStringLiteral("Link"), QStringLiteral("autoZ"));
    QStringList linkColumns{QStringLiteral("NetId"),
                            QStringLiteral("linkID"),
                            QStringLiteral("roadid"),
                            QStringLiteral("StartNodeID"),
                            QStringLiteral("EndNodeID"),
                            QStringLiteral("LinkName"),
                            QStringLiteral("laneNumber"),
                            QStringLiteral("laneWidth"),
                            QStringLiteral("laneColor"),
                            QStringLiteral("linkType"),
                            QStringLiteral("length"),
                            QStringLiteral("curvature"),
                            QStringLiteral("nonLinearCoefficient"),
                            QStringLiteral("linkSaturationFlow"),
                            QStringLiteral("linkTrafficFlow"),
                            QStringLiteral("desiredSpeed"),
                            QStringLiteral("limitSpeed"),
                            QStringLiteral("minSpeed"),
                            QStringLiteral("addValue")};
    if (withColumns)
        linkColumns << QStringLiteral("centerLinePointsJson") << QStringLiteral("leftBreakPointsJson")
                    << QStringLiteral("rightBreakPointsJson") << QStringLiteral("otherAttrsJson");
    if (hasAutoZ)
        linkColumns << QStringLiteral("autoZ");
    // From here the width of a row is fixed: 19 values in the plain form, 23 with the four JSON
    // columns, 24 with autoZ as well. The loop below must supply exactly that many for each link,
    // whichever branch it takes.
    DbRowBatch linkRows(db, QStringLiteral("Link"), linkColumns);
    const QVariant none;
    for (Link* link : links) {
        // A link without a road becomes its own road. The id is set in the record too, so memory
        // and database agree after the write.
        if (link->roadId == 0)
            link->roadId = link->linkID;
        // Three values differ from the record: a missing end node is stored as id 0, the link type
        // is translated by trZhToEn, and the length is multiplied by the network's scale. The
        // values follow linkColumns one by one.
        linkRows << net << qlonglong(link->linkID) << qlonglong(link->roadId)
                 << qlonglong(link->mpStartNode ? link->mpStartNode->nodeID : 0)
                 << qlonglong(link->mpEndNode ? link->mpEndNode->nodeID : 0) << link->linkName << link->laneNumber
                 << link->laneWidth << link->laneColor << gSpecialWords.trZhToEn(link->linkType)
                 << link->length * gNet.config()->scale << link->curvature << link->nonLinearCoefficient
                 << link->linkSaturationFlow << link->linkTrafficFlow << link->desiredSpeed << link->limitSpeed
                 << link->minSpeed << link->addValue;
        if (withColumns && link->linkID >= 1) {
            // The link's left border is that of its last lane and its right border that of its
            // first lane, so these two columns come from the lanes and not from the link's own
            // leftBreakPointsJson and rightBreakPointsJson. Without lanes both are stored as empty
            // objects.
            const QJsonObject left = link->mlLane.isEmpty() ? QJsonObject() : link->mlLane.last()->leftBreakPointsJson;
            const QJsonObject right =
                link->mlLane.isEmpty() ? QJsonObject() : link->mlLane.first()->rightBreakPointsJson;
            linkRows << jsonColumnValue(db, link->centerLinePointsJson) << jsonColumnValue(db, left)
                     << jsonColumnValue(db, right)
                     << (link->otherAttrsJson.isEmpty() ? none : jsonColumnValue(db, link->otherAttrsJson));
        } else if (withColumns) {
            // Links with ids below 1 still need their four places in the row. Without these nulls
            // the values after them would slip into the wrong columns.
            linkRows << none << none << none << none;
        }
        if (hasAutoZ)
            linkRows << link->mbAutoZ;
    }
    // Again finish() first, so the link rows go out whatever happened to the vertices and nodes;
    // the earlier result is only combined with theirs.
    rowsOk = linkRows.finish() && rowsOk;

    // Lanes.
    const bool hasEmergency = DbSchemaProbe::tableHasColumn(db, QStringLiteral("Lane"), QStringLiteral("emergencyLane"));
    QStringList laneColumns{QStringLiteral("NetId"),
                            QStringLiteral("LaneID"),
                            QStringLiteral("LinkID"),
                            QStringLiteral("SerialNumber"),
                            QStringLiteral("Width"),
                            QStringLiteral("ActionType"),
                            QStringLiteral("ExpectTravelDirection"),
                            QStringLiteral("centerLinePointsJson"),
                            QStringLiteral("leftBreakPointsJson"),
                            QStringLiteral("rightBreakPointsJson"),
                            QStringLiteral("otherAttrsJson")};
    if (hasEmergency)
        laneColumns << QStringLiteral("emergencyLane");
    DbRowBatch lanes(db, QStringLiteral("Lane"), laneColumns);
    // Collects the lanes of all the links in writing order, so that the restrictions can be
    // inserted in one go once the lane rows are in.
    QList<Lane*> allLanes;
    for (const Link* link : links) {
        for (Lane* lane : qAsConst(link->mlLane)) {
            allLanes.append(lane);
            // The link id is taken from the lane, not from the link that lists it, so lane->linkID
            // has to be set before the write or the lane is stored under another link.
            lanes << net << qlonglong(lane->laneID) << qlonglong(lane->linkID) << lane->serialNumber << lane->width
                  << lane->actionType << lane->expectTravelDirection << jsonColumnValue(db, lane->centerLinePointsJson)
                  << jsonColumnValue(db, lane->leftBreakPointsJson) << jsonColumnValue(db, lane->rightBreakPointsJson)
                  << (lane->otherAttrsJson.isEmpty() ? none : jsonColumnValue(db, lane->otherAttrsJson));
            // Bound as 1 or 0 rather than as a bool. The condition has to match the one that added
            // the column, or the row would have a value too many or too few.
            if (hasEmergency)
                lanes << (lane->emergencyLane ? 1 : 0);
        }
    }
    // The lanes are sent before rowsOk is looked at, so an earlier failure does not keep them
    // back. From here on a single false stops the remaining steps.
    bool result = lanes.finish() && rowsOk;

    // The lanes' restrictions and the order of the links' points, only when everything
    // before succeeded (a server refuses every statement after a failed one anyway, and
    // its probes would then report tables as missing).
    if (result)
        result = insertLaneRestrictions(allLanes);
    if (result) {
        DbRowBatch order(
            db, QStringLiteral("LinkVertex"),
            {QStringLiteral("NetId"), QStringLiteral("LinkID"), QStringLiteral("VertexID"), QStringLiteral("Num")});
        for (const Link* link : links) {
            // Numbering starts again at 1 for each link and follows the list: vertices 11, 12 and
            // 13 are stored with Num 1, 2 and 3. loadLinkWindow sorts by this number, which is
            // what brings the points back in the same order.
            int num = 0;
            for (const Vertex* vertex : qAsConst(link->mlVertex))
                order << net << qlonglong(link->linkID) << qlonglong(vertex->vertexID) << ++num;
        }
        result = order.finish();
    }
    return result;
}

// Inserts barred vehicle types, lane-change limits and speed limits, one statement per table and
// one execution per row. A failed row or a missing table makes the result false, but the remaining
// rows and tables are still tried. writeLinkRows calls it after the lane rows have gone in.
bool RoadStoreV6::insertLaneRestrictions(const QList<Lane*>& lanes)
{
    QSqlDatabase& db = connection();
    const long netId = RecordStore::netId();
    bool anyVehicle = false, anyChange = false, anySpeed = false;
    // Looking through the lanes first means that a table is probed only when there is something to
    // put in it. A database without the restriction tables can therefore still store links whose
    // lanes have no restrictions.
    for (const Lane* lane : lanes) {
        anyVehicle = anyVehicle || !lane->mlLimitVehicleType.isEmpty();
        anyChange = anyChange || !lane->mlLimitChange.isEmpty();
        anySpeed = anySpeed || !lane->mlLimitSpeed.isEmpty();
    }
    if (!(anyVehicle || anyChange || anySpeed))
        return true;

    bool ok = true;
    // QVariant has no constructor for long, and a plain long is ambiguous between its numeric
    // ones. That is why this id and the others below are cast to qlonglong before they are bound.
    const qlonglong net = netId;
    // A restriction table the database lacks would silently lose the restrictions.
    const auto missingTable = [&db](const QString& table) {
        // The result is inverted on purpose: true means the table is missing and that this has
        // already been reported, so the caller only has to set its own result to false.
        if (DbSchemaProbe::tableExists(db, table))
            return false;
        const QString text = QStringLiteral("DBTools_V6::insertLink: table %1 is missing").arg(table);
        DbFailureList::add(CallDbResult(QString(), 0, text));
        qWarning().noquote() << text;
        return true;
    };

    if (anyVehicle) {
        if (missingTable(QStringLiteral("LaneLimitVehicle"))) {
            ok = false;
        } else {
            QSqlQuery query(db);
            // Only the type's code is stored. Its name is looked up again in VehicleType when
            // loadLinkWindow reads the row.
            query.prepare(QStringLiteral("insert into LaneLimitVehicle(NetId, laneID, vehicleTypeCode) "
                                         "values(:NetId, :laneID, :vehicleTypeCode)"));
            for (const Lane* lane : lanes) {
                for (const VehicleType& type : lane->mlLimitVehicleType) {
                    query.bindValue(QStringLiteral(":NetId"), net);
                    query.bindValue(QStringLiteral(":laneID"), qlonglong(lane->laneID));
                    query.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(type.vehicleTypeCode));
                    query.exec();
                    // validateQuery stands before ok so that each execution is checked, also after
                    // an earlier failure.
                    ok = DbFailureList::validateQuery(query) && ok;
                }
            }
        }
    }

    // The two tables the upgrade adds carry the network only where they have the column.
    if (anyChange) {
        if (missingTable(QStringLiteral("LaneLimitChange"))) {
            ok = false;
        } else {
            // When the column is there, both the column name and its placeholder are added, so the
            // text ends in "direction, netId)" and ":direction, :netId)". Otherwise both inserts
            // are empty strings, and the binding in the loop is left out by the same flag.
            const bool keyed =
                DbSchemaProbe::tableHasColumn(db, QStringLiteral("LaneLimitChange"), QStringLiteral("netId"));
            QSqlQuery query(db);
            query.prepare(QStringLiteral("insert into LaneLimitChange(id, name, laneId, location, length, distToLeft, "
                                         "distToRight, allowForcedChange, fullLane, direction%1) values(:id, :name, "
                                         ":laneId, :location, :length, :distToLeft, :distToRight, :allowForcedChange, "
                                         ":fullLane, :direction%2)")
                              .arg(keyed ? QStringLiteral(", netId") : QString(),
                                   keyed ? QStringLiteral(", :netId") : QString()));
            for (const Lane* lane : lanes) {
                for (const _LaneLimitChange& change : lane->mlLimitChange) {
                    query.bindValue(QStringLiteral(":id"), qlonglong(change.id));
                    query.bindValue(QStringLiteral(":name"), change.name);
                    // The lane's own id is stored, not the laneId inside the restriction, so a
                    // restriction copied from another lane ends up with the lane that now holds
                    // it.
                    query.bindValue(QStringLiteral(":laneId"), qlonglong(lane->laneID));
                    query.bindValue(QStringLiteral(":location"), change.location);
                    query.bindValue(QStringLiteral(":length"), change.length);
                    query.bindValue(QStringLiteral(":distToLeft"), change.distToLeft);
                    query.bindValue(QStringLiteral(":distToRight"), change.distToRight);
                    query.bindValue(QStringLiteral(":allowForcedChange"), change.allowForcedChange);
                    query.bindValue(QStringLiteral(":fullLane"), change.fullLane);
                    query.bindValue(QStringLiteral(":direction"), change.direction);
                    if (keyed)
                        query.bindValue(QStringLiteral(":netId"), net);
                    query.exec();
                    ok = DbFailureList::validateQuery(query) && ok;
                }
            }
        }
    }

    if (anySpeed) {
        if (missingTable(QStringLiteral("LaneLimitSpeed"))) {
            ok = false;
        } else {
            // Probed for this table separately: the answer for LaneLimitChange says nothing about
            // LaneLimitSpeed, and the statement and its bindings have to follow this table's own
            // columns.
            const bool keyed =
                DbSchemaProbe::tableHasColumn(db, QStringLiteral("LaneLimitSpeed"), QStringLiteral("netId"));
            QSqlQuery query(db);
            query.prepare(
                QStringLiteral("insert into LaneLimitSpeed(id, laneId, maxSpeed, minSpeed, vehicleTypeCode%1) "
                               "values(:id, :laneId, :maxSpeed, :minSpeed, :vehicleTypeCode%2)")
                    .arg(keyed ? QStringLiteral(", netId") : QString(),
                         keyed ? QStringLiteral(", :netId") : QString()));
            for (const Lane* lane : lanes) {
                for (const LaneLimitSpeed& speed : lane->mlLimitSpeed) {
                    query.bindValue(QStringLiteral(":id"), qlonglong(speed.id));
                    query.bindValue(QStringLiteral(":laneId"), qlonglong(lane->laneID));
                    query.bindValue(QStringLiteral(":maxSpeed"), speed.maxSpeed);
                    query.bindValue(QStringLiteral(":minSpeed"), speed.minSpeed);
                    query.bindValue(QStringLiteral(":vehicleTypeCode"), speed.vehicleTypeCode);
                    if (keyed)
                        query.bindValue(QStringLiteral(":netId"), net);
                    query.exec();
                    ok = DbFailureList::validateQuery(query) && ok;
                }
            }
        }
    }
    return ok;
}

// ------------------------------------------------------------------------------------
// Readers
// ------------------------------------------------------------------------------------

// The rows of links whose ids follow one another: the link rows, their vertices in point
// order, end-node names, lanes in serial-number order and the lanes' restrictions. Inside
// a network read one window serves many calls of the reader; outside it holds one link.
struct RoadStoreV6::LinkWindow : DbReadAhead
{
    // The rows hold linkID, vertexID, x, y, z and num in this order, and readLink takes positions
    // 1 to 4 by number. A change to the select in loadLinkWindow has to keep these places.
    DbRowSet vertices;
    // The hashes named ...Of map an id to row numbers in the row set declared before them, not to
    // the values themselves. They are only of use together with that row set.
    QHash<qint64, QVector<int>> verticesOf; // by link
    // Holds only ids that have a row in Node. readLink takes a missing entry to mean that the node
    // does not exist in the database.
    QHash<qint64, QString> nodeNames;
    DbRowSet lanes;
    QHash<qint64, QVector<int>> lanesOf; // by link
    DbRowSet barred;                     // by lane in barredOf, and so on
    QHash<qint64, QVector<int>> barredOf;
    DbRowSet changes;
    QHash<qint64, QVector<int>> changesOf;
    DbRowSet speeds;
    QHash<qint64, QVector<int>> speedsOf;

    // The indexes of the columns the reader takes from each row set, found once for all the
    // window's records; each list in the order of its enum below (LinkColumn, LaneColumn,
    // ChangeColumn, SpeedColumn).
    QVector<int> linkColumns;
    QVector<int> laneColumns;
    QVector<int> changeColumns;
    QVector<int> speedColumns;
    // Needs the row sets to be loaded and does its work on the first call only; later links served
    // from the same window reuse the lists. readLink calls it before it takes the first value.
    void findColumns()
    {
        if (!linkColumns.isEmpty())
            return;
        // A place in this list is the number of the enum entry: "roadid" is at 2 like
        // LinkRoadIdColumn, and "autoz" at 23 like LinkAutoZColumn. The lists are plain integers,
        // so the compiler does not notice when one side is changed alone and values would land in
        // the wrong fields.
        linkColumns = records.columns({"linkid",
                                       "netid",
                                       "roadid",
                                       "startnodeid",
                                       "endnodeid",
                                       "linkname",
                                       "lanenumber",
                                       "lanewidth",
                                       "lanecolor",
                                       "linktype",
                                       "length",
                                       "curvature",
                                       "nonlinearcoefficient",
                                       "linksaturationflow",
                                       "linktrafficflow",
                                       "desiredspeed",
                                       "limitspeed",
                                       "minspeed",
                                       "addvalue",
                                       "centerlinepointsjson",
                                       "leftbreakpointsjson",
                                       "rightbreakpointsjson",
                                       "otherattrsjson",
                                       "autoz"});
        // The serial number is not asked for, because the reader numbers the lanes afresh from
        // their order. "emergencylane" may be absent from the table; its index is then negative
        // and readLink tests for that.
        laneColumns = lanes.columns({"laneid", "width", "actiontype", "expecttraveldirection", "centerlinepointsjson",
                                     "leftbreakpointsjson", "rightbreakpointsjson", "otherattrsjson", "emergencylane"});
        changeColumns = changes.columns({"id", "name", "location", "length", "disttoleft", "disttoright",
                                         "allowforcedchange", "fulllane", "direction"});
        speedColumns = speeds.columns({"id", "maxspeed", "minspeed", "vehicletypecode"});
    }
};

namespace {
// Positions in LinkWindow's column lists.
enum LinkColumn {
    LinkIdColumn,
    LinkNetIdColumn,
    LinkRoadIdColumn,
    LinkStartNodeColumn,
    LinkEndNodeColumn,
    LinkNameColumn,
    LinkLaneNumberColumn,
    LinkLaneWidthColumn,
    LinkLaneColorColumn,
    LinkTypeColumn,
    LinkLengthColumn,
    LinkCurvatureColumn,
    LinkNonLinearColumn,
    LinkSaturationFlowColumn,
    LinkTrafficFlowColumn,
    LinkDesiredSpeedColumn,
    LinkLimitSpeedColumn,
    LinkMinSpeedColumn,
    LinkAddValueColumn,
    LinkCenterJsonColumn,
    LinkLeftJsonColumn,
    LinkRightJsonColumn,
    LinkOtherJsonColumn,
    LinkAutoZColumn
};
enum LaneColumn {
    LaneIdColumn,
    LaneWidthColumn,
    LaneActionColumn,
    LaneDirectionColumn,
    LaneCenterJsonColumn,
    LaneLeftJsonColumn,
    LaneRightJsonColumn,
    LaneOtherJsonColumn,
    LaneEmergencyColumn
};
enum ChangeColumn {
    ChangeIdColumn,
    ChangeNameColumn,
    ChangeLocationColumn,
    ChangeLengthColumn,
    ChangeToLeftColumn,
    ChangeToRightColumn,
    ChangeForcedColumn,
    ChangeFullLaneColumn,
    ChangeDirectionColumn
};
enum SpeedColumn { SpeedIdColumn, SpeedMaxColumn, SpeedMinColumn, SpeedVehicleTypeColumn };
} // namespace

// Fills a window with up to size links from fromId on, then fetches their parts by the id range of
// the links found. It returns false only when a statement fails. When the order of some rows is
// left to the database engine, the window is still filled but its ordered flag is cleared.
bool RoadStoreV6::loadLinkWindow(QSqlDatabase& db, long netId, qint64 fromId, int size, LinkWindow& window)
{
    // The condition is "from this id on", so a missing link does not give an empty window as long
    // as a later id exists: asked for 7 with only 9 and 10 stored, it brings 9 and 10. readLink
    // therefore has to look for its own id afterwards.
    if (!window.readRecords(
            db,
            QStringLiteral("select * from Link where NetId = :net and linkID >= :first order by linkID limit :count"),
            QStringLiteral("linkid"), netId, fromId, size))
        return false;
    // No links from this id on is not a failure. The window stays empty and readLink reports the
    // missing row.
    if (window.records.size() == 0)
        return true;
    const qlonglong net = netId;

    // The rows of the links' parts, each table in one statement over the window's ids.
    const auto run = [&](const QString& text, DbRowSet& rows, const char* byColumn, QHash<qint64, QVector<int>>* byId) {
        std::unique_ptr<QSqlQuery> own;
        QSqlQuery& query = DbSchemaProbe::preparedStatement(db, text, own);
        // A placeholder is bound only if the text contains it, because the statements differ: some
        // lack :net altogether when networkFilter adds nothing. The names with an l carry the same
        // values for the inner selects. The search for ":net" does not hit ":lnet", as the colon
        // is part of the name.
        for (const char* name : {":net", ":lnet"}) {
            if (text.contains(QLatin1String(name)))
                query.bindValue(QString::fromLatin1(name), net);
        }
        for (const char* name : {":first", ":lfirst"}) {
            if (text.contains(QLatin1String(name)))
                query.bindValue(QString::fromLatin1(name), qlonglong(window.first));
        }
        for (const char* name : {":last", ":llast"}) {
            if (text.contains(QLatin1String(name)))
                query.bindValue(QString::fromLatin1(name), qlonglong(window.last));
        }
        query.exec();
        if (!rows.readChecked(query))
            return false;
        // The grouping is optional; the node select passes null because its rows are put into
        // nodeNames by hand.
        if (byId)
            *byId = rows.rowsBy(QString::fromLatin1(byColumn));
        return true;
    };
    // The window's vertices and end nodes, by key from the window's own rows. On the server
    // the joins are spelt as lateral look-ups (OFFSET 0 keeps the planner from folding them
    // back into plain joins): left to itself it hashes the network's whole Vertex and Node
    // tables for every window, as it prices a thousand key look-ups above a scan of a few
    // hundred thousand rows, so each window's time grew with the network. Both forms give
    // the same rows.
    const bool server = db.driverName() == QLatin1String("QPSQL");
    // Both spellings are inner joins and give the same six columns in the same order. A LinkVertex
    // row whose vertex is absent yields nothing, so the link simply has one point fewer. The
    // sorting by num within a link is what readLink relies on for the point order.
    bool ok =
        run(server ? QStringLiteral("select lv.linkID, v.vertexID, v.x, v.y, v.z, lv.num from LinkVertex lv cross "
                                    "join lateral (select vertexID, x, y, z from Vertex where NetId = lv.NetId and "
                                    "vertexID = lv.vertexID offset 0) v where lv.NetId = :net and lv.linkID between "
                                    ":first and :last order by lv.linkID, lv.num")
                   : QStringLiteral("select lv.linkID, v.vertexID, v.x, v.y, v.z, lv.num from Vertex v join LinkVertex "
                                    "lv on lv.NetId = v.NetId and lv.vertexID = v.vertexID where lv.NetId = :net and "
                                    "lv.linkID between :first and :last order by lv.linkID, lv.num"),
            window.vertices, "linkid", &window.verticesOf);
    {
        // Needed only until the names are copied into the window. The union in the select drops
        // repeated ids, so a node shared by neighbouring links is looked up once.
        DbRowSet nodes;
        ok = ok && run(server ? QStringLiteral("select n.nodeID, n.nodeName from (select StartNodeID as id from Link "
                                               "where NetId = :lnet and linkID between :first and :last union select "
                                               "EndNodeID from Link where NetId = :lnet and linkID between :lfirst and "
                                               ":llast) ends cross join lateral (select nodeID, nodeName from Node "
                                               "where NetId = :net and nodeID = ends.id offset 0) n")
                              : QStringLiteral("select nodeID, nodeName from Node where NetId = :net and nodeID in "
                                               "(select StartNodeID from Link where NetId = :lnet and linkID between "
                                               ":first and :last union select EndNodeID from Link where NetId = :lnet "
                                               "and linkID between :lfirst and :llast)"),
                       nodes, nullptr, nullptr);
        for (int row = 0; row < nodes.size(); ++row) {
            const qint64 id = DbRowValue::wholeOf(nodes.value(row, 0));
            // The first row of an id wins. A second one can only come from two Node rows with the
            // same network and id, and the window then no longer counts as ordered.
            if (!window.nodeNames.contains(id))
                window.nodeNames.insert(id, nodes.value(row, 1).toString());
            else
                window.ordered = false; // which row of the id comes first is the engine's choice
        }
    }
    ok = ok && run(QStringLiteral("select * from Lane where NetId = :net and linkID between :first and :last order "
                                  "by linkID, serialNumber"),
                   window.lanes, "linkid", &window.lanesOf);
    // Two points of one link with the same num, or two lanes with the same serial number, leave
    // their order to the engine, so the window is marked. Equal numbers in different links do not
    // matter, as rows are compared within one link.
    if (ok && (window.vertices.tiedWithin(window.verticesOf, {QStringLiteral("num")}) ||
               window.lanes.tiedWithin(window.lanesOf, {QStringLiteral("serialnumber")})))
        window.ordered = false;
    // Restrictions belong to lanes, so a window without lanes is complete here and the remaining
    // statements are spared.
    if (!ok || window.lanes.size() == 0)
        return ok;

    // Restrictions of the window's lanes: barred vehicle types (with the type's name where
    // the network has the type), and the two tables the upgrade adds, by network where they
    // have the column.
    const QString lanesOfWindow =
        QStringLiteral("(select laneID from Lane where NetId = :lnet and linkID between :lfirst and :llast)");
    // The left join keeps a barred type that has no row in VehicleType; its name is then null,
    // which setLaneRestrictions checks for. A plain join would lose the restriction itself.
    ok = run(QStringLiteral("select a.laneID, a.vehicleTypeCode, b.vehicleTypeName from LaneLimitVehicle a left join "
                            "VehicleType b on b.NetId = a.NetId and b.vehicleTypeCode = a.vehicleTypeCode where "
                            "a.NetId = :net and a.laneID in %1 order by a.laneID, a.vehicleTypeCode")
                 .arg(lanesOfWindow),
             window.barred, "laneid", &window.barredOf);
    // Gives a piece of condition that ends in "and", ready to stand before the lane condition, or
    // nothing when the table has no such column. In the second case the lane ids alone select the
    // rows.
    const auto networkFilter = [&db](const QString& table) {
        return DbSchemaProbe::tableHasColumn(db, table, QStringLiteral("netId")) ? QStringLiteral("netId = :net and ")
                                                                              : QString();
    };
    // When reading, an absent table just means no restrictions. The writer is stricter and fails,
    // because there it would have data to lose.
    if (ok && DbSchemaProbe::tableExists(db, QStringLiteral("LaneLimitChange")))
        ok = run(QStringLiteral("select * from LaneLimitChange where %1laneId in %2 order by location, id")
                     .arg(networkFilter(QStringLiteral("LaneLimitChange")), lanesOfWindow),
                 window.changes, "laneid", &window.changesOf);
    if (ok && DbSchemaProbe::tableExists(db, QStringLiteral("LaneLimitSpeed")))
        ok = run(QStringLiteral("select * from LaneLimitSpeed where %1laneId in %2 order by id")
                     .arg(networkFilter(QStringLiteral("LaneLimitSpeed")), lanesOfWindow),
                 window.speeds, "laneid", &window.speedsOf);
    // The columns named here repeat the sorting of the three selects within one lane. If an "order
    // by" above is changed, its list here has to change with it.
    if (ok && (window.barred.tiedWithin(window.barredOf, {QStringLiteral("vehicletypecode")}) ||
               window.changes.tiedWithin(window.changesOf, {QStringLiteral("location"), QStringLiteral("id")}) ||
               window.speeds.tiedWithin(window.speedsOf, {QStringLiteral("id")})))
        window.ordered = false;
    return ok;
}

// Returns the link from gNet if it is known there, otherwise builds it from a window's rows and
// registers it. Null means that the read failed, the row is missing or the record was refused.
// gNet gets the link only at the very end, so the early exits need only delete the new record and
// leave no trace in the tables.
Link* RoadStoreV6::readLink(long linkId)
{
    QSqlDatabase& db = connection();
    const long netId = RecordStore::netId();
    {
        // The lock covers the look-up only and is released before the database is asked, so other
        // workers are not held up by a slow query. It is taken again at the end, when the finished
        // link is registered.
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        if (Link* known = gNet.getLinkById(linkId))
            return known;
    }

    // Inside a network read the rows of the following links come along; otherwise this
    // link's only.
    LinkWindow single;
    // The result may point to single, which therefore has to be declared outside the call and live
    // as long as window is used.
    LinkWindow* window = DbReadAhead::holding(
        db, "DBTools_V6.links", single, netId, linkId,
        [&db, netId, linkId](LinkWindow& rows, int size) { return loadLinkWindow(db, netId, linkId, size, rows); });
    // The rows could not be loaded. This is kept apart from the case below, where loading worked
    // but the id is not among the rows.
    if (!window)
        return nullptr;
    const int row = window->rowOf(linkId);
    if (row < 0) {
        recordMissingRow("selectLinkByID", netId, linkId);
        return nullptr;
    }
    window->findColumns();
    const DbRowSet& rows = window->records;
    const QVector<int>& columns = window->linkColumns;
    const auto value = [&rows, &columns, row](LinkColumn column) { return rows.value(row, columns.at(column)); };
    DbJsonTexts texts;
    const auto json = [&texts](const QVariant& column) { return texts.object(column, &jsonFromColumn); };

    auto* link = new Link;
    link->linkID = static_cast<long>(DbRowValue::wholeOf(value(LinkIdColumn)));
    link->netId = static_cast<long>(DbRowValue::wholeOf(value(LinkNetIdColumn)));
    link->roadId = static_cast<long>(DbRowValue::wholeOf(value(LinkRoadIdColumn)));
    // Both end nodes are written to straight away, so a new Link has to come with its two Node
    // objects already made.
    link->mpStartNode->nodeID = static_cast<long>(DbRowValue::wholeOf(value(LinkStartNodeColumn)));
    link->mpEndNode->nodeID = static_cast<long>(DbRowValue::wholeOf(value(LinkEndNodeColumn)));
    link->linkName = value(LinkNameColumn).toString();
    link->laneNumber = value(LinkLaneNumberColumn).toDouble();
    link->laneWidth = value(LinkLaneWidthColumn).toDouble();
    link->laneColor = value(LinkLaneColorColumn).toString();
    link->linkType = DbRowValue::linkTypeWord(value(LinkTypeColumn).toString());
    link->length = value(LinkLengthColumn).toDouble();
    link->curvature = value(LinkCurvatureColumn).toDouble();
    link->nonLinearCoefficient = value(LinkNonLinearColumn).toDouble();
    link->linkSaturationFlow = value(LinkSaturationFlowColumn).toDouble();
    link->linkTrafficFlow = value(LinkTrafficFlowColumn).toDouble();
    link->desiredSpeed = value(LinkDesiredSpeedColumn).toDouble();
    link->limitSpeed = value(LinkLimitSpeedColumn).toDouble();
    link->minSpeed = value(LinkMinSpeedColumn).toDouble();
    link->addValue = value(LinkAddValueColumn).toDouble();
    link->centerLinePointsJson = json(value(LinkCenterJsonColumn));
    link->leftBreakPointsJson = json(value(LinkLeftJsonColumn));
    link->rightBreakPointsJson = json(value(LinkRightJsonColumn));
    link->otherAttrsJson = json(value(LinkOtherJsonColumn));
    // The height switch only where the table has it (the select shows its columns).
    if (columns.at(LinkAutoZColumn) >= 0)
        link->mbAutoZ = dbV6FlagValue(value(LinkAutoZColumn));

    // Vertices in point order.
    for (int vertexRow : window->verticesOf.value(linkId)) {
        auto* vertex = new Vertex;
        vertex->vertexID = static_cast<long>(DbRowValue::wholeOf(window->vertices.value(vertexRow, 1)));
        vertex->x = window->vertices.value(vertexRow, 2).toDouble();
        vertex->y = window->vertices.value(vertexRow, 3).toDouble();
        vertex->z = window->vertices.value(vertexRow, 4).toDouble();
        link->mlVertex.append(vertex);
    }
    // Heights edited on the centre line win over the stored vertices.
    const QJsonArray data = link->centerLinePointsJson.value(QLatin1String("data")).toArray();
    // Heights are matched to the vertices by position, which makes sense only when both lists have
    // the same length. With 5 points and 5 vertices each height is taken over; with 4 points and 5
    // vertices the stored heights stay.
    if (!data.isEmpty() && data.size() == link->mlVertex.size()) {
        for (int i = 0; i < data.size(); ++i) {
            const QJsonValue z = data.at(i).toObject().value(QLatin1String("z"));
            link->mlVertex[i]->z = z.isString() ? z.toString().toDouble() : z.toDouble();
        }
    }
    // A link needs a start and an end point. The test also guarantees that first() and last()
    // further down have something to return.
    if (link->mlVertex.size() < 2) {
        delete link;
        return nullptr;
    }
    // A vertex no editor makes is refused as the writer refuses it (see RecordChecks).
    const QString coordinates = RecordChecks::vertexRefusal(*link);
    if (!coordinates.isEmpty()) {
        DbFailureList::add(CallDbResult::refusal(coordinates));
        delete link;
        return nullptr;
    }

    // End nodes lie on the first and last vertex.
    Node* nodes[2] = {link->mpStartNode, link->mpEndNode};
    for (int i = 0; i < 2; ++i) {
        const auto name = window->nodeNames.constFind(nodes[i]->nodeID);
        // A node without a row in Node keeps the id taken from the link row but gets neither name
        // nor vertex here.
        if (name != window->nodeNames.constEnd()) {
            nodes[i]->nodeName = name.value();
            nodes[i]->mpVertex = i == 0 ? link->mlVertex.first() : link->mlVertex.last();
        }
    }

    // Lanes, numbered 1, 2, ... in the order of their stored serial numbers.
    {
        const DbRowSet& lanes = window->lanes;
        const QVector<int>& laneColumns = window->laneColumns;
        // The rows come sorted by the stored serial number, so gaps disappear: stored numbers 2, 5
        // and 9 become 1, 2 and 3. The number is the list's size plus one, so it has to be set
        // before the lane is appended.
        for (int laneRow : window->lanesOf.value(linkId)) {
            const auto laneValue = [&lanes, &laneColumns, laneRow](LaneColumn column) {
                return lanes.value(laneRow, laneColumns.at(column));
            };
            auto* lane = new Lane;
            lane->laneID = static_cast<long>(DbRowValue::wholeOf(laneValue(LaneIdColumn)));
            lane->linkID = link->linkID;
            lane->serialNumber = link->mlLane.size() + 1;
            lane->width = laneValue(LaneWidthColumn).toDouble();
            lane->actionType = gSpecialWords.trEnToZh(laneValue(LaneActionColumn).toString());
            QString direction = laneValue(LaneDirectionColumn).toString();
            // A lane stored without a direction is treated as free running. The default is set
            // before the translation, so it passes through trEnToZh like a stored word.
            if (direction.isEmpty())
                direction = QStringLiteral("FreeRunning");
            lane->expectTravelDirection = gSpecialWords.trEnToZh(direction);
            lane->centerLinePointsJson = json(laneValue(LaneCenterJsonColumn));
            lane->leftBreakPointsJson = json(laneValue(LaneLeftJsonColumn));
            lane->rightBreakPointsJson = json(laneValue(LaneRightJsonColumn));
            lane->otherAttrsJson = json(laneValue(LaneOtherJsonColumn));
            if (laneColumns.at(LaneEmergencyColumn) >= 0)
                lane->emergencyLane = dbV6FlagValue(laneValue(LaneEmergencyColumn));
            link->mlLane.append(lane);
        }
    }
    setLaneRestrictions(*window, link->mlLane);

    // The count matters only when no lanes were stored, because only then are lanes made from it.
    if (link->mlLane.isEmpty() && !Link::isBuildableLaneCount(link->laneNumber)) {
        // Lanes would be generated from the count: a count no editor gives is refused.
        DbFailureList::add(CallDbResult::refusal(RecordChecks::laneCountRefusal(link->linkID, link->laneNumber)));
        delete link;
        return nullptr;
    }
    if (!link->mlLane.isEmpty()) {
        // The stored lanes win over the stored count: a row that says 4 lanes but has 3 lane rows
        // gives a link with 3.
        link->laneNumber = link->mlLane.size();
    } else {
        // New lanes need ids from gDB's allocator: only on gDB's own thread.
        const QSqlDriver* owner = gDB.isValid() ? gDB.driver() : nullptr;
        // On another thread the link is returned without lanes and its id is left with
        // PendingRoadLanes. Code that runs on a worker must therefore not expect mlLane to be
        // filled. If gDB is not valid, owner is null and the lanes are created right here.
        if (owner && owner->thread() != QThread::currentThread())
            PendingRoadLanes::parkId(link->linkID);
        else
            link->createLanes();
    }
    link->calcuLength();

    // A link read again replaces the earlier record, which waits for the release with its lanes.
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    // Lanes and link are entered under one lock, so a thread that takes the same lock sees both or
    // neither. An entry with the same lane id is replaced in the hash. For a parked link this loop
    // has nothing to do.
    for (Lane* lane : qAsConst(link->mlLane))
        gNet.mhLane.insert(lane->laneID, lane);
    gNet.putReadLink(link);
    return link;
}

// Appends to the lanes' lists and does not clear them first, so it must be called once for freshly
// built lanes. The rows are picked by lane id from the window's hashes; a lane without an entry
// gets no restrictions.
void RoadStoreV6::setLaneRestrictions(const LinkWindow& window, const QList<Lane*>& lanes)
{
    // The window's columns are found (findColumns) before its first record is built.
    for (Lane* lane : lanes) {
        const qint64 laneId = lane->laneID;
        // Barred vehicle types, with the type's name where the network has the type.
        for (int row : window.barredOf.value(laneId)) {
            VehicleType type;
            // Barred rows are read by position, as their select names its columns: lane id at 0,
            // code at 1, type name at 2.
            type.vehicleTypeCode = static_cast<long>(DbRowValue::wholeOf(window.barred.value(row, 1)));
            const QVariant name = window.barred.value(row, 2);
            if (!name.isNull())
                type.vehicleTypeName = gSpecialWords.trEnToZh(name.toString());
            lane->mlLimitVehicleType.append(type);
        }
        for (int row : window.changesOf.value(laneId)) {
            // Changes and speeds come from "select *", whose column order is the table's own, so
            // their values are found through the index lists and not by fixed positions.
            const auto v = [&window, row](ChangeColumn column) {
                return window.changes.value(row, window.changeColumns.at(column));
            };
            _LaneLimitChange change;
            change.id = DbRowValue::wholeOf(v(ChangeIdColumn));
            change.name = v(ChangeNameColumn).toString();
            // Set from the lane instead of from the row. The row was found under this very id, so
            // the two agree.
            change.laneId = lane->laneID;
            change.location = v(ChangeLocationColumn).toDouble();
            change.length = v(ChangeLengthColumn).toDouble();
            change.distToLeft = v(ChangeToLeftColumn).toDouble();
            change.distToRight = v(ChangeToRightColumn).toDouble();
            change.allowForcedChange = dbV6FlagValue(v(ChangeForcedColumn));
            change.fullLane = dbV6FlagValue(v(ChangeFullLaneColumn));
            change.direction = static_cast<int>(DbRowValue::wholeOf(v(ChangeDirectionColumn)));
            lane->mlLimitChange.append(change);
        }
        // The speeds keep the order of their ids, the order loadLinkWindow sorted them in.
        for (int row : window.speedsOf.value(laneId)) {
            const auto v = [&window, row](SpeedColumn column) {
                return window.speeds.value(row, window.speedColumns.at(column));
            };
            LaneLimitSpeed speed;
            speed.id = DbRowValue::wholeOf(v(SpeedIdColumn));
            speed.laneId = lane->laneID;
            speed.maxSpeed = v(SpeedMaxColumn).toDouble();
            speed.minSpeed = v(SpeedMinColumn).toDouble();
            speed.vehicleTypeCode = static_cast<int>(DbRowValue::wholeOf(v(SpeedVehicleTypeColumn)));
            lane->mlLimitSpeed.append(speed);
        }
    }
}

// Adds the network's link ids to the list in rising order. That suits readLink: when it is called
// with the ids in this order, the next ones are often already in the window loaded for an earlier
// id. Ids are converted by the same wholeOf as in the readers, and failures go to the failure
// list.
bool RoadStoreV6::appendLinkIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    const long netId = RecordStore::netId();
    return IdListReader::appendChecked(
        db, netId, QStringLiteral("Link"),
        QStringLiteral("select LinkID from Link where netId= %1 order by LinkID").arg(qlonglong(netId)), ids,
        &DbFailureList::add, &DbRowValue::wholeOf);
}
