// Writers of the road store of single-network databases: links with their vertices,
// nodes, lanes and lane restrictions, connectors with their lane connectors, connector
// areas and guide arrows. Statements are prepared once per call and rebound per row, so a
// list writer costs one preparation per table however many records it writes.
#include "RoadStoreV5.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

#include "Configuration.h"
#include "Connector.h"
#include "ConnectorArea.h"
#include "DBTools.h"
#include "DbFailureList.h"
#include "GuideArrow.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Net.h"
#include "Node.h"
#include "RecordChecks.h"
#include "RoadRows.h"
#include "SpecialWords.h"
#include "Vertex.h"

namespace dbioroad {

// Runs a bound statement and records its failure.
inline bool execRecorded(QSqlQuery& query)
{
    // The return value of exec is dropped on purpose: validateQuery gets the query right
    // afterwards, while its last error is still in it, and its answer is the result.
    query.exec();
    return DbFailureList::validateQuery(query);
}

// The prepared statements of the link writer, shared by the links of one call.
class LinkStatements
{
public:
    // The columns found in the database decide the text of the statements here, and write() tests
    // the same flags before binding. A placeholder added to a statement under a flag therefore
    // needs a bind under that same flag, or the row is executed with a value missing.
    LinkStatements(QSqlDatabase& db, const RoadColumns& columns)
        : mDb(db), mColumns(columns), vertex(db), node(db), link(db), linkJson(db), linkOther(db), linkAutoZ(db),
          lane(db), laneOther(db), limitVehicle(db), limitChange(db), limitSpeed(db), linkVertex(db)
    {
        vertex.prepare(QStringLiteral("insert into Vertex(VertexID, X, Y, Z) values(:VertexID, :X, :Y, :Z)"));
        node.prepare(
            QStringLiteral("insert into Node(nodeID, nodeName, vertexID) values(:nodeID, :nodeName, :vertexID)"));
        // Both fragments carry their own trailing comma, so an empty one leaves a valid list. With
        // the flag set the columns read "netId, roadid, StartNodeID" and the values ":netId,
        // :roadId, :StartNodeID"; without it the middle entry vanishes from both.
        const QString roadColumn = DBTools::mbLinkHasRoadId ? QStringLiteral("roadid, ") : QString();
        const QString roadValue = DBTools::mbLinkHasRoadId ? QStringLiteral(":roadId, ") : QString();
        link.prepare(
            QStringLiteral("insert into Link(linkID, netId, %1StartNodeID, EndNodeID, LinkName, laneNumber, "
                           "laneWidth, laneColor, linkType, length, curvature, nonLinearCoefficient, "
                           "linkSaturationFlow, linkTrafficFlow, desiredSpeed, limitSpeed, minSpeed, addValue) "
                           "values(:linkID, :netId, %2:StartNodeID, :EndNodeID, :LinkName, :laneNumber, "
                           ":laneWidth, :laneColor, :linkType, :length, :curvature, :nonLinearCoefficient, "
                           ":linkSaturationFlow, :linkTrafficFlow, :desiredSpeed, :limitSpeed, :minSpeed, "
                           ":addValue)")
                .arg(roadColumn, roadValue));
        // The id goes into the where clause as a bound value here: the statement is
        // prepared once for all links of the call.
        linkJson.prepare(QStringLiteral("update Link set centerLinePointsJson=:centerLinePointsJson,"
                                        "leftBreakPointsJson=:leftBreakPointsJson,"
                                        "rightBreakPointsJson=:rightBreakPointsJson where linkID=:linkID"));
        // Further attributes have a statement of their own because write() runs it just for links
        // that have some; for other links the column keeps what the insert left in it.
        linkOther.prepare(QStringLiteral("update Link set otherAttrsJson=:otherAttrsJson where linkID=:linkID"));
        linkAutoZ.prepare(QStringLiteral("update Link set autoZ=:autoZ where linkID=:linkID"));

        // The column name comes in two spellings, depending on the database. The placeholder is
        // :SerialNumber in either case, so write() binds one name and need not know which spelling
        // is in use.
        const QString serial =
            columns.laneSerialMisspelt ? QStringLiteral("SerialNnumber") : QStringLiteral("SerialNumber");
        // These fragments begin with the comma, unlike the road ones above, because they are
        // appended at the end of their lists.
        const QString emergencyColumn = columns.laneEmergency ? QStringLiteral(", emergencyLane") : QString();
        const QString emergencyValue = columns.laneEmergency ? QStringLiteral(", :emergencyLane") : QString();
        // The form with JSON columns takes the three geometries in the insert itself, whereas Link
        // gets its geometries by a later update. In both forms %1 is the serial column, %2 the
        // emergency column and %3 its placeholder.
        if (columns.laneJson) {
            lane.prepare(
                QStringLiteral("insert into Lane(LaneID, LinkID, %1, Width, ActionType, ExpectTravelDirection, "
                               "centerLinePointsJson, leftBreakPointsJson, rightBreakPointsJson%2) "
                               "values(:LaneID, :LinkID, :SerialNumber, :Width, :ActionType, "
                               ":ExpectTravelDirection, :centerLinePointsJson, :leftBreakPointsJson, "
                               ":rightBreakPointsJson%3)")
                    .arg(serial, emergencyColumn, emergencyValue));
        } else {
            lane.prepare(QStringLiteral("insert into Lane(LaneID, LinkID, %1, Width, ActionType, "
                                        "ExpectTravelDirection%2) values(:LaneID, :LinkID, :SerialNumber, :Width, "
                                        ":ActionType, :ExpectTravelDirection%3)")
                             .arg(serial, emergencyColumn, emergencyValue));
        }
        // The row is looked up by link and lane together, so write() has to bind both ids.
        laneOther.prepare(
            QStringLiteral("update Lane set otherAttrsJson=:otherAttrsJson where linkID=:linkID and laneID=:laneID"));
        limitVehicle.prepare(
            QStringLiteral("insert into LaneLimitVehicle(LaneID, VehicleTypeCode) values(:LaneID, :VehicleTypeCode)"));
        limitChange.prepare(QStringLiteral(
            "insert into LaneLimitChange(id, name, LaneID, location, length, distToLeft, distToRight, "
            "allowForcedChange, fullLane, direction) values(:id, :name, :LaneID, :location, :length, :distToLeft, "
            ":distToRight, :allowForcedChange, :fullLane, :direction)"));
        limitSpeed.prepare(QStringLiteral("insert into LaneLimitSpeed(id, LaneID, maxSpeed, minSpeed, vehicleTypeCode) "
                                          "values(:id, :LaneID, :maxSpeed, :minSpeed, :vehicleTypeCode)"));
        linkVertex.prepare(
            QStringLiteral("insert into LinkVertex(LinkID, VertexID, Num) values(:LinkID, :VertexID, :Num)"));
    }

    // Writes one link and all rows that depend on it, and returns false if any statement failed.
    // Rows written before a failure are not taken back here; that is left to the transaction
    // around the call. The record may be changed, as an empty node name and a zero road id are
    // filled in.
    bool write(long netId, Link* record);

private:
    bool writeNode(Node* node, Vertex* fallback);

    // Both members are references, so the connection and the column flags must outlive this
    // object. The callers keep the flags in a local declared before the statements.
    QSqlDatabase& mDb;
    const RoadColumns& mColumns;
    QSqlQuery vertex, node, link, linkJson, linkOther, linkAutoZ, lane, laneOther, limitVehicle, limitChange,
        limitSpeed, linkVertex;
};

// Inserts the node at one end of a link. The fallback is the vertex at that end of the link, used
// when the node has no vertex of its own; it may be null for a link without vertices.
bool LinkStatements::writeNode(Node* record, Vertex* fallback)
{
    // A missing node is not an error: nothing is inserted, and the link row stores 0 as the id for
    // that end.
    if (!record)
        return true;
    // The name is filled in on the record itself, so the node in memory matches its row
    // afterwards. A nameless node with id 17 becomes "17" in both places.
    if (record->nodeName.isEmpty())
        record->nodeName = QString::number(record->nodeID);
    // The node's own vertex wins over the end of the link, and 0 is stored if there is neither.
    // Just the id is stored; no Vertex row is written here.
    const Vertex* vertexOfNode = record->mpVertex ? record->mpVertex : fallback;
    node.bindValue(QStringLiteral(":nodeID"), static_cast<qint64>(record->nodeID));
    node.bindValue(QStringLiteral(":nodeName"), record->nodeName);
    node.bindValue(QStringLiteral(":vertexID"), static_cast<qint64>(vertexOfNode ? vertexOfNode->vertexID : 0));
    return execRecorded(node);
}

// Rows go in from the referenced to the referring: vertices, nodes, the link, its lanes, the lane
// restrictions, and finally the order of the vertices. Keep this order when adding a table, so
// that a row never names an id that is still to be inserted by the same call.
bool LinkStatements::write(long netId, Link* record)
{
    // The check comes before the first statement, so a rejected link leaves no rows behind. It is
    // handed the failure list's add function to report through.
    if (!RecordChecks::linkNumbersStorable(*record, &DbFailureList::add))
        return false;
    // Collects the outcome of the whole link. In the lines below the call stands left of "&& ok",
    // so it still runs after an earlier failure and its own error is recorded too; with the
    // operands swapped, the first failure would silently skip the rest.
    bool ok = true;
    const qint64 linkId = record->linkID;

    // qAsConst keeps the range loop from detaching, and so copying, a shared Qt list. The entries
    // are dereferenced unchecked, so the list must not hold null pointers; the same goes for the
    // lane list below.
    for (const Vertex* point : qAsConst(record->mlVertex)) {
        vertex.bindValue(QStringLiteral(":VertexID"), static_cast<qint64>(point->vertexID));
        vertex.bindValue(QStringLiteral(":X"), point->x);
        vertex.bindValue(QStringLiteral(":Y"), point->y);
        vertex.bindValue(QStringLiteral(":Z"), point->z);
        ok = execRecorded(vertex) && ok;
    }
    // first() and last() must not be called on an empty list, hence the null for a link without
    // vertices. With a single vertex both ends fall back to the same one.
    Vertex* first = record->mlVertex.isEmpty() ? nullptr : record->mlVertex.first();
    Vertex* last = record->mlVertex.isEmpty() ? nullptr : record->mlVertex.last();
    ok = writeNode(record->mpStartNode, first) && ok;
    ok = writeNode(record->mpEndNode, last) && ok;

    // A road id of 0 means none was assigned, and the link then becomes its own road: link 12 gets
    // road id 12. The record is changed as well, so memory and database agree.
    if (DBTools::mbLinkHasRoadId && record->roadId == 0)
        record->roadId = record->linkID;
    link.bindValue(QStringLiteral(":linkID"), linkId);
    // QVariant has no constructor for long, so the cast picks the 64-bit integer one instead of
    // leaving the call ambiguous.
    link.bindValue(QStringLiteral(":netId"), static_cast<qint64>(netId));
    // The placeholder exists in the statement under this same flag, which must therefore not
    // change between the constructor and this call.
    if (DBTools::mbLinkHasRoadId)
        link.bindValue(QStringLiteral(":roadId"), static_cast<qint64>(record->roadId));
    // An end without a node is stored as 0, not as NULL.
    link.bindValue(QStringLiteral(":StartNodeID"),
                   static_cast<qint64>(record->mpStartNode ? record->mpStartNode->nodeID : 0));
    link.bindValue(QStringLiteral(":EndNodeID"),
                   static_cast<qint64>(record->mpEndNode ? record->mpEndNode->nodeID : 0));
    link.bindValue(QStringLiteral(":LinkName"), record->linkName);
    link.bindValue(QStringLiteral(":laneNumber"), record->laneNumber);
    link.bindValue(QStringLiteral(":laneWidth"), record->laneWidth);
    link.bindValue(QStringLiteral(":laneColor"), record->laneColor);
    link.bindValue(QStringLiteral(":linkType"), gSpecialWords.trZhToEn(record->linkType));
    // The length is converted by the scale of the network on its way to the database, and the
    // record keeps its own value. A length of 100 with a scale of 0.5 is stored as 50.
    link.bindValue(QStringLiteral(":length"), record->length * gNet.config()->scale);
    link.bindValue(QStringLiteral(":curvature"), record->curvature);
    link.bindValue(QStringLiteral(":nonLinearCoefficient"), record->nonLinearCoefficient);
    link.bindValue(QStringLiteral(":linkSaturationFlow"), record->linkSaturationFlow);
    link.bindValue(QStringLiteral(":linkTrafficFlow"), record->linkTrafficFlow);
    link.bindValue(QStringLiteral(":desiredSpeed"), record->desiredSpeed);
    link.bindValue(QStringLiteral(":limitSpeed"), record->limitSpeed);
    link.bindValue(QStringLiteral(":minSpeed"), record->minSpeed);
    link.bindValue(QStringLiteral(":addValue"), record->addValue);
    ok = execRecorded(link) && ok;

    // The columns that not every database has are filled by updates on the row just inserted. They
    // are skipped if anything failed so far, a vertex or node included, as the row may then not be
    // there.
    if (ok) {
        // Starts as true so that a database without the JSON columns still gets its autoZ value
        // below; it turns false just when one of the JSON updates fails.
        bool jsonOk = true;
        // A link whose id is zero or negative keeps its row but gets no geometry or further
        // attributes.
        if (mColumns.linkJson && linkId > 0) {
            // The link's borders are the left border of its last lane and the right border
            // of its first; a link without lanes keeps its own.
            const QJsonObject& left =
                record->mlLane.isEmpty() ? record->leftBreakPointsJson : record->mlLane.last()->leftBreakPointsJson;
            const QJsonObject& right =
                record->mlLane.isEmpty() ? record->rightBreakPointsJson : record->mlLane.first()->rightBreakPointsJson;
            linkJson.bindValue(QStringLiteral(":centerLinePointsJson"),
                               jsonColumnValue(mDb, record->centerLinePointsJson));
            linkJson.bindValue(QStringLiteral(":leftBreakPointsJson"), jsonColumnValue(mDb, left));
            linkJson.bindValue(QStringLiteral(":rightBreakPointsJson"), jsonColumnValue(mDb, right));
            linkJson.bindValue(QStringLiteral(":linkID"), linkId);
            jsonOk = execRecorded(linkJson);
            ok = jsonOk && ok;
            if (jsonOk && !record->otherAttrsJson.isEmpty()) {
                linkOther.bindValue(QStringLiteral(":otherAttrsJson"), jsonColumnValue(mDb, record->otherAttrsJson));
                linkOther.bindValue(QStringLiteral(":linkID"), linkId);
                jsonOk = execRecorded(linkOther);
                ok = jsonOk && ok;
            }
        }
        // After a failed JSON update this one is not tried, so a single cause is not reported a
        // second time for the same link row.
        if (jsonOk && mColumns.linkAutoZ) {
            linkAutoZ.bindValue(QStringLiteral(":autoZ"), record->mbAutoZ ? 1 : 0);
            linkAutoZ.bindValue(QStringLiteral(":linkID"), linkId);
            ok = execRecorded(linkAutoZ) && ok;
        }
    }

    // Lanes are written even when the link itself failed, so that their errors are recorded in the
    // same run.
    for (Lane* item : qAsConst(record->mlLane)) {
        lane.bindValue(QStringLiteral(":LaneID"), static_cast<qint64>(item->laneID));
        lane.bindValue(QStringLiteral(":LinkID"), linkId);
        lane.bindValue(QStringLiteral(":SerialNumber"), item->serialNumber);
        lane.bindValue(QStringLiteral(":Width"), item->width);
        // The schema also decides how the two text values are stored: beside JSON columns they go
        // in as the record holds them, otherwise they pass through trZhToEn first. Code reading
        // these columns has to make the same distinction.
        if (mColumns.laneJson) {
            lane.bindValue(QStringLiteral(":ActionType"), item->actionType);
            lane.bindValue(QStringLiteral(":ExpectTravelDirection"), item->expectTravelDirection);
            lane.bindValue(QStringLiteral(":centerLinePointsJson"), jsonColumnValue(mDb, item->centerLinePointsJson));
            lane.bindValue(QStringLiteral(":leftBreakPointsJson"), jsonColumnValue(mDb, item->leftBreakPointsJson));
            lane.bindValue(QStringLiteral(":rightBreakPointsJson"), jsonColumnValue(mDb, item->rightBreakPointsJson));
        } else {
            lane.bindValue(QStringLiteral(":ActionType"), gSpecialWords.trZhToEn(item->actionType));
            lane.bindValue(QStringLiteral(":ExpectTravelDirection"),
                           gSpecialWords.trZhToEn(item->expectTravelDirection));
        }
        if (mColumns.laneEmergency)
            lane.bindValue(QStringLiteral(":emergencyLane"), item->emergencyLane ? 1 : 0);
        ok = execRecorded(lane) && ok;
        // Here ok stands for the whole link so far, not just this lane: once anything has failed,
        // no further lane attributes are written for the link, though the lane rows themselves are
        // still tried.
        if (ok && mColumns.laneJson && !item->otherAttrsJson.isEmpty()) {
            laneOther.bindValue(QStringLiteral(":otherAttrsJson"), jsonColumnValue(mDb, item->otherAttrsJson));
            laneOther.bindValue(QStringLiteral(":linkID"), linkId);
            laneOther.bindValue(QStringLiteral(":laneID"), static_cast<qint64>(item->laneID));
            ok = execRecorded(laneOther) && ok;
        }
    }

    // The restrictions have loops of their own after the lane loop, so every lane row of the link
    // has been tried before a row refers to one. A lane without restrictions adds no rows.
    for (const Lane* item : qAsConst(record->mlLane)) {
        for (const VehicleType& type : item->mlLimitVehicleType) {
            limitVehicle.bindValue(QStringLiteral(":LaneID"), static_cast<qint64>(item->laneID));
            limitVehicle.bindValue(QStringLiteral(":VehicleTypeCode"), static_cast<qint64>(type.vehicleTypeCode));
            ok = execRecorded(limitVehicle) && ok;
        }
    }
    // The id of a restriction comes from the record and is not generated here, and the same holds
    // for the speed limits below. The lane id is taken from the lane that owns the list.
    for (const Lane* item : qAsConst(record->mlLane)) {
        for (const _LaneLimitChange& change : item->mlLimitChange) {
            limitChange.bindValue(QStringLiteral(":id"), change.id);
            limitChange.bindValue(QStringLiteral(":name"), change.name);
            limitChange.bindValue(QStringLiteral(":LaneID"), static_cast<qint64>(item->laneID));
            limitChange.bindValue(QStringLiteral(":location"), change.location);
            limitChange.bindValue(QStringLiteral(":length"), change.length);
            limitChange.bindValue(QStringLiteral(":distToLeft"), change.distToLeft);
            limitChange.bindValue(QStringLiteral(":distToRight"), change.distToRight);
            limitChange.bindValue(QStringLiteral(":allowForcedChange"), change.allowForcedChange);
            limitChange.bindValue(QStringLiteral(":fullLane"), change.fullLane);
            limitChange.bindValue(QStringLiteral(":direction"), change.direction);
            ok = execRecorded(limitChange) && ok;
        }
    }
    for (const Lane* item : qAsConst(record->mlLane)) {
        for (const LaneLimitSpeed& speed : item->mlLimitSpeed) {
            limitSpeed.bindValue(QStringLiteral(":id"), speed.id);
            limitSpeed.bindValue(QStringLiteral(":LaneID"), static_cast<qint64>(item->laneID));
            limitSpeed.bindValue(QStringLiteral(":maxSpeed"), speed.maxSpeed);
            limitSpeed.bindValue(QStringLiteral(":minSpeed"), speed.minSpeed);
            limitSpeed.bindValue(QStringLiteral(":vehicleTypeCode"), speed.vehicleTypeCode);
            ok = execRecorded(limitSpeed) && ok;
        }
    }

    // The rows of LinkVertex keep the order of the vertices along the link. The counter is raised
    // before it is bound, so numbering starts at 1 and three vertices get 1, 2 and 3.
    int num = 0;
    for (const Vertex* point : qAsConst(record->mlVertex)) {
        linkVertex.bindValue(QStringLiteral(":LinkID"), linkId);
        linkVertex.bindValue(QStringLiteral(":VertexID"), static_cast<qint64>(point->vertexID));
        linkVertex.bindValue(QStringLiteral(":Num"), ++num);
        ok = execRecorded(linkVertex) && ok;
    }
    return ok;
}

// The prepared statements of the connector writer, shared by the connectors of one call.
class ConnectorStatements
{
public:
    // Unlike the link statements, the column and value lists are built up side by side. Each name
    // must be appended together with its placeholder and in the same position, since SQL pairs the
    // two lists by order alone.
    ConnectorStatements(QSqlDatabase& db, const RoadColumns& columns)
        : mDb(db), mColumns(columns), connector(db), json(db), other(db), ext(db), limitVehicle(db), laneConnector(db)
    {
        QString names = QStringLiteral("ConnID");
        QString values = QStringLiteral(":ConnID");
        if (DBTools::mbLinkHasRoadId) {
            names += QStringLiteral(", roadId");
            values += QStringLiteral(", :roadId");
        }
        names += QStringLiteral(", StartLinkID, EndLinkID");
        values += QStringLiteral(", :StartLinkID, :EndLinkID");
        // With both optional columns present the list begins "ConnID, roadId, StartLinkID,
        // EndLinkID, connAreaId, ConnName"; with neither, ConnName follows EndLinkID directly.
        if (DBTools::mbConnectorHasAreaId) {
            names += QStringLiteral(", connAreaId");
            values += QStringLiteral(", :connAreaId");
        }
        names += QStringLiteral(", ConnName, Length, Curvature, NonLinearCoefficient, Color, DesiredSpeed, LimitSpeed");
        values += QStringLiteral(
            ", :ConnName, :Length, :Curvature, :NonLinearCoefficient, :Color, :DesiredSpeed, :LimitSpeed");
        connector.prepare(QStringLiteral("insert into Connector(%1) values(%2)").arg(names, values));
        json.prepare(QStringLiteral("update Connector set leftBreakPointsJson=:leftBreakPointsJson,"
                                    "rightBreakPointsJson=:rightBreakPointsJson where connID=:connID"));
        other.prepare(QStringLiteral("update Connector set otherAttrsJson=:otherAttrsJson where connID=:connID"));
        ext.prepare(QStringLiteral("update Connector set ext1=:ext1,ext2=:ext2,extSize=:extSize where connID=:connID"));
        limitVehicle.prepare(QStringLiteral(
            "insert into ConnectorLimitVehicle(ConnID, VehicleTypeCode) values(:ConnID, :VehicleTypeCode)"));

        // From here the two strings are reused for the LaneConnector statement; the Connector
        // insert has already been prepared from their former content.
        names = QStringLiteral("connID, StartLaneID, EndLaneID, weight");
        values = QStringLiteral(":connID, :StartLaneID, :EndLaneID, :weight");
        // The border columns are considered just where the centre line column exists. write()
        // nests its binds in the same way, and the two places have to be changed together.
        if (columns.laneConnectorCenter) {
            names += QStringLiteral(", centerLinePointsJson");
            values += QStringLiteral(", :centerLinePointsJson");
            if (columns.laneConnectorLeft) {
                names += QStringLiteral(", leftBreakPointsJson, rightBreakPointsJson");
                values += QStringLiteral(", :leftBreakPointsJson, :rightBreakPointsJson");
            }
        }
        // Further attributes of a lane connector are kept too, so that they survive a save.
        if (columns.laneConnectorOther) {
            names += QStringLiteral(", otherAttrsJson");
            values += QStringLiteral(", :otherAttrsJson");
        }
        laneConnector.prepare(QStringLiteral("insert into LaneConnector(%1) values(%2)").arg(names, values));
    }

    // Writes the connector row, then its optional columns, its vehicle restrictions and its lane
    // connectors. A failure does not stop the later steps but makes the result false. A zero road
    // id is filled in on the record.
    bool write(Connector* record);

private:
    // As in the link writer, these references require the connection and the flags to outlive the
    // object.
    QSqlDatabase& mDb;
    const RoadColumns& mColumns;
    QSqlQuery connector, json, other, ext, limitVehicle, laneConnector;
};

bool ConnectorStatements::write(Connector* record)
{
    bool ok = true;
    const qint64 connId = record->connID;
    // Same rule as for links: without a road id the connector takes its own id as road id, in the
    // record too.
    if (DBTools::mbLinkHasRoadId && record->roadId == 0)
        record->roadId = record->connID;
    connector.bindValue(QStringLiteral(":ConnID"), connId);
    if (DBTools::mbLinkHasRoadId)
        connector.bindValue(QStringLiteral(":roadId"), static_cast<qint64>(record->roadId));
    // A connector with no link at one end stores 0 for it. The links themselves are not written
    // here.
    connector.bindValue(QStringLiteral(":StartLinkID"),
                        static_cast<qint64>(record->mpFromLink ? record->mpFromLink->linkID : 0));
    connector.bindValue(QStringLiteral(":EndLinkID"),
                        static_cast<qint64>(record->mpToLink ? record->mpToLink->linkID : 0));
    if (DBTools::mbConnectorHasAreaId)
        connector.bindValue(QStringLiteral(":connAreaId"), static_cast<qint64>(record->connAreaId));
    connector.bindValue(QStringLiteral(":ConnName"), record->connName);
    connector.bindValue(QStringLiteral(":Length"), record->length);
    connector.bindValue(QStringLiteral(":Curvature"), record->curvature);
    connector.bindValue(QStringLiteral(":NonLinearCoefficient"), record->nonLinearCoefficient);
    connector.bindValue(QStringLiteral(":Color"), record->color);
    connector.bindValue(QStringLiteral(":DesiredSpeed"), record->desiredSpeed);
    connector.bindValue(QStringLiteral(":LimitSpeed"), record->limitSpeed);
    ok = execRecorded(connector) && ok;

    // These updates address the row by its id, so they have to come after the insert above.
    if (mColumns.connectorJson) {
        json.bindValue(QStringLiteral(":leftBreakPointsJson"), jsonColumnValue(mDb, record->leftBreakPointsJson));
        json.bindValue(QStringLiteral(":rightBreakPointsJson"), jsonColumnValue(mDb, record->rightBreakPointsJson));
        json.bindValue(QStringLiteral(":connID"), connId);
        ok = execRecorded(json) && ok;
        // Without further attributes no statement is run, and the column keeps the value it got
        // from the insert.
        if (!record->otherAttrsJson.isEmpty()) {
            other.bindValue(QStringLiteral(":otherAttrsJson"), jsonColumnValue(mDb, record->otherAttrsJson));
            other.bindValue(QStringLiteral(":connID"), connId);
            ok = execRecorded(other) && ok;
        }
    }
    // One flag answers for all three columns, ext1, ext2 and extSize, which are written by a
    // single statement.
    if (mColumns.connectorExt1) {
        ext.bindValue(QStringLiteral(":ext1"), record->ext1);
        ext.bindValue(QStringLiteral(":ext2"), record->ext2);
        ext.bindValue(QStringLiteral(":extSize"), record->extSize);
        ext.bindValue(QStringLiteral(":connID"), connId);
        ok = execRecorded(ext) && ok;
    }
    for (const ConnectorLimitVehicle& type : qAsConst(record->mlLimitVehicleType)) {
        limitVehicle.bindValue(QStringLiteral(":ConnID"), connId);
        limitVehicle.bindValue(QStringLiteral(":VehicleTypeCode"), type.vehicleTypeCode);
        ok = execRecorded(limitVehicle) && ok;
    }
    // Each pair of lanes becomes one row under the connector's id, with 0 for a lane that is not
    // set.
    for (const LaneConnector* item : qAsConst(record->mlLaneConnector)) {
        laneConnector.bindValue(QStringLiteral(":connID"), connId);
        laneConnector.bindValue(QStringLiteral(":StartLaneID"),
                                static_cast<qint64>(item->mpFromLane ? item->mpFromLane->laneID : 0));
        laneConnector.bindValue(QStringLiteral(":EndLaneID"),
                                static_cast<qint64>(item->mpToLane ? item->mpToLane->laneID : 0));
        laneConnector.bindValue(QStringLiteral(":weight"), item->weight);
        if (mColumns.laneConnectorCenter) {
            laneConnector.bindValue(QStringLiteral(":centerLinePointsJson"),
                                    jsonColumnValue(mDb, item->centerLinePointsJson));
            if (mColumns.laneConnectorLeft) {
                laneConnector.bindValue(QStringLiteral(":leftBreakPointsJson"),
                                        jsonColumnValue(mDb, item->leftBreakPointsJson));
                laneConnector.bindValue(QStringLiteral(":rightBreakPointsJson"),
                                        jsonColumnValue(mDb, item->rightBreakPointsJson));
            }
        }
        // NULL has to be bound explicitly: a prepared query keeps its bound values from one
        // execution to the next, so leaving the bind out would store the attributes of the
        // previous lane connector again.
        if (mColumns.laneConnectorOther) {
            // An empty object is stored as NULL, as the column holds for a lane connector
            // without further attributes.
            laneConnector.bindValue(QStringLiteral(":otherAttrsJson"),
                                    item->otherAttrsJson.isEmpty() ? QVariant()
                                                                   : jsonColumnValue(mDb, item->otherAttrsJson));
        }
        ok = execRecorded(laneConnector) && ok;
    }
    return ok;
}

} // namespace dbioroad

// Writes the links in list order and stops at the first one that fails. With ownTransaction the
// method opens and finishes the transaction itself; without it, the caller must have one open if a
// partly written list is to be undone. An empty list succeeds.
bool RoadStoreV5::writeLinks(const QList<Link*>& links, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (ownTransaction && !beginWriterTransaction())
        return false;
    // The columns are probed once per call, for the link tables only. The local stands outside the
    // inner block because the statements hold a reference to it.
    const dbioroad::RoadColumns columns = dbioroad::RoadColumns::probe(db, dbioroad::RoadColumns::LinkTables);
    bool ok = true;
    {
        // The block destroys the prepared queries before finishWriterTransaction runs, so none of
        // them is still open on the connection at that point.
        dbioroad::LinkStatements statements(db, columns);
        for (Link* link : links) {
            // A null entry counts as a failure and ends the loop like a link that could not be
            // written.
            ok = link && statements.write(netId(), link);
            if (!ok)
                break;
        }
    }
    // With its own transaction the final result is that of finishing it, which is told whether the
    // rows went in; otherwise the bare outcome goes back to the caller.
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

// Differs from writeLinks in that it goes on after a failure: the remaining connectors are still
// tried, so one run records the errors of all of them, and the result is false if any failed.
bool RoadStoreV5::writeConnectors(const QList<Connector*>& connectors, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (ownTransaction && !beginWriterTransaction())
        return false;
    const dbioroad::RoadColumns columns = dbioroad::RoadColumns::probe(db, dbioroad::RoadColumns::ConnectorTables);
    bool ok = true;
    {
        dbioroad::ConnectorStatements statements(db, columns);
        // A null connector makes the result false without ending the loop. The parenthesis stands
        // left of "&& ok" so that write() is called whatever came before.
        for (Connector* connector : connectors)
            ok = (connector && statements.write(connector)) && ok;
    }
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

// Areas have a fixed set of columns, so nothing is probed. The loop ends at the first null entry
// or failed insert.
bool RoadStoreV5::writeConnectorAreas(const QList<ConnectorArea*>& areas, bool ownTransaction)
{
    if (ownTransaction && !beginWriterTransaction())
        return false;
    bool ok = true;
    {
        QSqlQuery query(connection());
        query.prepare(QStringLiteral("insert into ConnectorArea(connAreaId, name) values(:connAreaId, :name)"));
        for (const ConnectorArea* area : areas) {
            if (!area) {
                ok = false;
                break;
            }
            query.bindValue(QStringLiteral(":connAreaId"), static_cast<qint64>(area->connAreaId));
            query.bindValue(QStringLiteral(":name"), area->name);
            // The assignment inside the condition is intended: it keeps the outcome for the return
            // below and tests it at once.
            if (!(ok = dbioroad::execRecorded(query)))
                break;
        }
    }
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

bool RoadStoreV5::writeGuideArrow(GuideArrow* arrow, bool ownTransaction)
{
    // Checked before the transaction is begun, so that this early return cannot leave one open.
    if (!arrow)
        return false;
    if (ownTransaction && !beginWriterTransaction())
        return false;
    bool ok = false;
    {
        // The query lives in its own block here too, so it is gone before the transaction is
        // finished.
        QSqlQuery query(connection());
        query.prepare(QStringLiteral("insert into GuideArrow(guideArrowID, laneID, length, distToTerminal, arrowType) "
                                     "values(:guideArrowID, :laneID, :length, :distToTerminal, :arrowType)"));
        query.bindValue(QStringLiteral(":guideArrowID"), static_cast<qint64>(arrow->guideArrowID));
        query.bindValue(QStringLiteral(":laneID"), static_cast<qint64>(arrow->laneID));
        query.bindValue(QStringLiteral(":length"), arrow->length);
        query.bindValue(QStringLiteral(":distToTerminal"), arrow->distToTerminal);
        query.bindValue(QStringLiteral(":arrowType"), arrow->arrowType);
        ok = dbioroad::execRecorded(query);
    }
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}
