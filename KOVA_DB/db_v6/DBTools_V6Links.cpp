// Links and lanes of a multi-network database: vertices, end nodes, the link row with its
// JSON geometry, lanes, the lanes' restrictions and the order of the link's points.
// Readers run on the loader's worker threads, each on its own connection; gNet's tables
// are only touched under gNet.tableLock().
#include "DBTools_V6.h"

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

#include <mutex>

#include "Configuration.h"
#include "DbFailureList.h"
#include "DbRowValue.h"
#include "IdListReader.h"
#include "Lane.h"
#include "Link.h"
#include "Net.h"
#include "Node.h"
#include "RecordChecks.h"
#include "SpecialWords.h"
#include "Vertex.h"

namespace {

// Ids of links parked by loader threads until their lanes can be made on gDB's thread.
std::mutex& dbV6PendingLaneMutex()
{
    // The static is made on first use, and C++11 makes that initialisation thread-safe, so loader
    // threads need no set-up call before they park a link.
    static std::mutex mutex;
    return mutex;
}

// The caller must hold dbV6PendingLaneMutex() for as long as it uses the returned reference,
// because the list has no locking of its own.
QList<long>& dbV6PendingLaneLinks()
{
    static QList<long> links;
    return links;
}

// Comma-separated decimal ids for an "in (...)" list.
QString dbV6IdList(const QList<Lane*>& lanes)
{
    // Lanes 7, 8 and 9 give "7,8,9". An empty list gives an empty text, and "in ()" is an error on
    // many servers, so the caller has to rule that case out first.
    QStringList ids;
    for (const Lane* lane : lanes)
        ids.append(QString::number(lane->laneID));
    return ids.join(QLatin1Char(','));
}

// Boolean columns: numbers are true when not 0; texts unless empty, "0" or "false".
bool dbV6FlagValue(const QVariant& value)
{
    // A NULL column and an invalid value both count as false, so a row written before the flag was
    // filled in reads as switched off.
    if (!value.isValid() || value.isNull())
        return false;
    // In Qt 5 the values of QVariant::Type are those of QMetaType::Type, so the cast lets the
    // switch use the QMetaType names directly.
    switch (static_cast<QMetaType::Type>(value.type())) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        // One comparison as double serves the integer and floating types alike: 0 is false, while
        // 1, -1 and 0.5 are true.
        return value.toDouble() != 0;
    default:
        break;
    }
    // Drivers that hand the flag over as text end up here. " False " is trimmed and compared
    // without case, so it is false; "1" and "true" are true, and so is any other word, even "no".
    const QString text = value.toString().trimmed();
    return !(text.isEmpty() || text == QLatin1String("0") ||
             text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

} // namespace

// ------------------------------------------------------------------------------------
// JSON columns and type words
// ------------------------------------------------------------------------------------

QVariant DBTools_V6::jsonColumnValue(const QSqlDatabase& db, const QJsonObject& object)
{
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // SQLite gets the JSON as a byte array, which is stored as a blob; other drivers get it as
    // text. jsonFromColumn() accepts both forms, so the two methods have to be changed together.
    if (db.driverName() == QLatin1String("QSQLITE"))
        return bytes;
    return QString::fromUtf8(bytes);
}

// Turns a stored JSON column back into an object. NULL, empty and unparsable content all come back
// as an empty object without a report, so callers can't tell a missing geometry from a damaged
// one.
QJsonObject DBTools_V6::jsonFromColumn(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QJsonObject();
    // A blob is taken byte for byte, as it already holds UTF-8. Text is encoded to UTF-8 first,
    // since fromJson() parses UTF-8 bytes.
    const QByteArray bytes = value.type() == QVariant::ByteArray ? value.toByteArray() : value.toString().toUtf8();
    if (bytes.isEmpty())
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonObject();
    // object() gives an empty object when the top level of the document is an array, so such
    // content also reads as empty.
    return document.object();
}

QString DBTools_V6::linkTypeFromDb(const QString& stored)
{
    return DbRowValue::linkTypeWord(stored);
}

// ------------------------------------------------------------------------------------
// Writer
// ------------------------------------------------------------------------------------

bool DBTools_V6::insertLink(QSqlDatabase& db, long netId, Link* link, bool ownTransaction)
{
    // The refusals come before the transaction is opened, so these early returns have nothing to
    // roll back.
    if (!link)
        return false;
    // Checked ahead of the first statement, so that a link with numbers the database can't hold
    // leaves no partial rows. The check gets DbFailureList::add to report its reasons through.
    if (!RecordChecks::linkNumbersStorable(*link, &DbFailureList::add))
        return false;
    // Without ownTransaction the statements run in whatever transaction the caller has open, and
    // the caller must then deal with rows already written when this returns false.
    if (ownTransaction && !beginOwnTransaction(db))
        return false;
    // QVariant has no constructor for long, and passing one is ambiguous, so this id and the
    // others below are bound as qlonglong.
    const qlonglong net = netId;

    // Vertices, every one even after a failure.
    bool rowsOk = true;
    {
        // The reference returned by preparedStatement() may refer to a query held in own, so own
        // has to stay in scope for as long as query is used. The same pattern recurs in the blocks
        // below.
        std::unique_ptr<QSqlQuery> own;
        QSqlQuery& query = preparedStatement(
            db, QStringLiteral("insert into Vertex(NetId, VertexID, X, Y, Z) values(:NetId, :VertexID, :X, :Y, :Z)"),
            own);
        for (const Vertex* vertex : qAsConst(link->mlVertex)) {
            query.bindValue(QStringLiteral(":NetId"), net);
            query.bindValue(QStringLiteral(":VertexID"), qlonglong(vertex->vertexID));
            query.bindValue(QStringLiteral(":X"), vertex->x);
            query.bindValue(QStringLiteral(":Y"), vertex->y);
            query.bindValue(QStringLiteral(":Z"), vertex->z);
            query.exec();
            // The check stands to the left of && on purpose: with the operands swapped, the first
            // failure would short-circuit the check of every later vertex.
            rowsOk = DbFailureList::validateQuery(query) && rowsOk;
        }
    }

    // End nodes. A node without its vertex lies on the first (start) or last (end)
    // vertex of the link.
    {
        std::unique_ptr<QSqlQuery> own;
        QSqlQuery& query = preparedStatement(
            db,
            QStringLiteral(
                "insert into Node(NetId, nodeID, nodeName, vertexID) values(:NetId, :nodeID, :nodeName, :vertexID)"),
            own);
        // The order matters: index 0 is the start node and index 1 the end node, and the fallback
        // below picks the vertex by this index.
        const Node* nodes[2] = {link->mpStartNode, link->mpEndNode};
        for (int i = 0; i < 2; ++i) {
            Node* node = const_cast<Node*>(nodes[i]);
            if (!node) {
                // A link without one of its end nodes can't succeed, but the loop goes on, so the
                // other node is still written and checked.
                rowsOk = false;
                continue;
            }
            // The default name also goes into the node in memory, not just into the row: an
            // unnamed node 12 is called "12" from here on.
            if (node->nodeName.isEmpty())
                node->nodeName = QString::number(node->nodeID);
            // Stays 0 only when the node has no vertex and the link has no vertices to fall back
            // on.
            long vertexId = 0;
            if (node->mpVertex)
                vertexId = node->mpVertex->vertexID;
            else if (!link->mlVertex.isEmpty())
                vertexId = (i == 0 ? link->mlVertex.first() : link->mlVertex.last())->vertexID;
            query.bindValue(QStringLiteral(":NetId"), net);
            query.bindValue(QStringLiteral(":nodeID"), qlonglong(node->nodeID));
            query.bindValue(QStringLiteral(":nodeName"), node->nodeName);
            query.bindValue(QStringLiteral(":vertexID"), qlonglong(vertexId));
            query.exec();
            rowsOk = DbFailureList::validateQuery(query) && rowsOk;
        }
    }

    // The link row.
    if (link->roadId == 0)
        link->roadId = link->linkID;
    {
        // The row is written even if a vertex or node failed before, so that its own errors are
        // checked too. The road id has been settled just above, so a link without a road is stored
        // as its own road.
        std::unique_ptr<QSqlQuery> own;
        QSqlQuery& query = preparedStatement(
            db,
            QStringLiteral(
                "insert into Link(NetId, linkID, roadid, StartNodeID, EndNodeID, LinkName, laneNumber, laneWidth, "
                "laneColor, linkType, length, curvature, nonLinearCoefficient, linkSaturationFlow, linkTrafficFlow, "
                "desiredSpeed, limitSpeed, minSpeed, addValue) values(:NetId, :linkID, :roadId, :StartNodeID, "
                ":EndNodeID, :LinkName, :laneNumber, :laneWidth, :laneColor, :linkType, :length, :curvature, "
                ":nonLinearCoefficient, :linkSaturationFlow, :linkTrafficFlow, :desiredSpeed, :limitSpeed, :minSpeed, "
                ":addValue)"),
            own);
        query.bindValue(QStringLiteral(":NetId"), net);
        query.bindValue(QStringLiteral(":linkID"), qlonglong(link->linkID));
        query.bindValue(QStringLiteral(":roadId"), qlonglong(link->roadId));
        // A missing end node is stored as id 0. The node loop has already set rowsOk to false in
        // that case, so the link is reported as failed anyway.
        query.bindValue(QStringLiteral(":StartNodeID"), qlonglong(link->mpStartNode ? link->mpStartNode->nodeID : 0));
        query.bindValue(QStringLiteral(":EndNodeID"), qlonglong(link->mpEndNode ? link->mpEndNode->nodeID : 0));
        query.bindValue(QStringLiteral(":LinkName"), link->linkName);
        query.bindValue(QStringLiteral(":laneNumber"), link->laneNumber);
        query.bindValue(QStringLiteral(":laneWidth"), link->laneWidth);
        query.bindValue(QStringLiteral(":laneColor"), link->laneColor);
        // The database holds the English word, whatever the interface language. On reading,
        // linkTypeFromDb() handles the stored word.
        query.bindValue(QStringLiteral(":linkType"), gSpecialWords.trZhToEn(link->linkType));
        // The length is converted with the network's scale on its way out: 200 in memory at a
        // scale of 0.5 is stored as 100. The configuration must therefore be loaded before any
        // link is written.
        query.bindValue(QStringLiteral(":length"), link->length * gNet.config()->scale);
        query.bindValue(QStringLiteral(":curvature"), link->curvature);
        query.bindValue(QStringLiteral(":nonLinearCoefficient"), link->nonLinearCoefficient);
        query.bindValue(QStringLiteral(":linkSaturationFlow"), link->linkSaturationFlow);
        query.bindValue(QStringLiteral(":linkTrafficFlow"), link->linkTrafficFlow);
        query.bindValue(QStringLiteral(":desiredSpeed"), link->desiredSpeed);
        query.bindValue(QStringLiteral(":limitSpeed"), link->limitSpeed);
        query.bindValue(QStringLiteral(":minSpeed"), link->minSpeed);
        query.bindValue(QStringLiteral(":addValue"), link->addValue);
        query.exec();
        rowsOk = DbFailureList::validateQuery(query) && rowsOk;
    }

    // Geometry and further attributes of the link row, then its height switch.
    bool linkColumnsOk = rowsOk;
    // The updates below address the row just inserted, so they are pointless once one of the
    // inserts has failed.
    if (linkColumnsOk) {
        const QString where = QStringLiteral(" where NetId = %1 and linkID = %2").arg(net).arg(link->linkID);
        // The frequent updates name the row through placeholders, so that one prepared
        // statement serves every link.
        const QString boundWhere = QStringLiteral(" where NetId = :whereNet and linkID = :whereLink");
        // A link whose id is below 1 gets its row but neither geometry nor further attributes;
        // linkColumnsOk keeps its value, so the lanes are still handled as after a success.
        if (link->linkID >= 1) {
            std::unique_ptr<QSqlQuery> own;
            QSqlQuery& query = preparedStatement(db,
                                                 QStringLiteral("update Link set centerLinePointsJson = "
                                                                ":centerLinePointsJson, leftBreakPointsJson = "
                                                                ":leftBreakPointsJson, rightBreakPointsJson = "
                                                                ":rightBreakPointsJson") +
                                                     boundWhere,
                                                 own);
            query.bindValue(QStringLiteral(":whereNet"), net);
            query.bindValue(QStringLiteral(":whereLink"), qlonglong(link->linkID));
            // The link's outer edges come from its lanes: the left edge from the last lane, the
            // right edge from the first. With three lanes these are the left side of the third and
            // the right side of the first. Without lanes both are stored as an empty object.
            const QJsonObject left = link->mlLane.isEmpty() ? QJsonObject() : link->mlLane.last()->leftBreakPointsJson;
            const QJsonObject right =
                link->mlLane.isEmpty() ? QJsonObject() : link->mlLane.first()->rightBreakPointsJson;
            query.bindValue(QStringLiteral(":centerLinePointsJson"), jsonColumnValue(db, link->centerLinePointsJson));
            query.bindValue(QStringLiteral(":leftBreakPointsJson"), jsonColumnValue(db, left));
            query.bindValue(QStringLiteral(":rightBreakPointsJson"), jsonColumnValue(db, right));
            query.exec();
            linkColumnsOk = DbFailureList::validateQuery(query);
            // Written by a separate statement only when there is something to store; otherwise the
            // column keeps what the insert gave it. It runs even if the geometry update failed,
            // and the && below preserves that earlier failure.
            if (!link->otherAttrsJson.isEmpty()) {
                QSqlQuery attrs(db);
                attrs.prepare(QStringLiteral("update Link set otherAttrsJson = :otherAttrsJson") + where);
                attrs.bindValue(QStringLiteral(":otherAttrsJson"), jsonColumnValue(db, link->otherAttrsJson));
                attrs.exec();
                linkColumnsOk = DbFailureList::validateQuery(attrs) && linkColumnsOk;
            }
        }
        // autoZ is not in every database, so the column is looked for before it is named in SQL.
        // The order of the condition also avoids the probe after a failed statement.
        if (linkColumnsOk && tableHasColumn(db, QStringLiteral("Link"), QStringLiteral("autoZ"))) {
            std::unique_ptr<QSqlQuery> own;
            QSqlQuery& query =
                preparedStatement(db, QStringLiteral("update Link set autoZ = :autoZ") + boundWhere, own);
            query.bindValue(QStringLiteral(":whereNet"), net);
            query.bindValue(QStringLiteral(":whereLink"), qlonglong(link->linkID));
            query.bindValue(QStringLiteral(":autoZ"), link->mbAutoZ);
            query.exec();
            linkColumnsOk = validateQuery(query);
        }
    }

    // Lanes, every one whatever happened before.
    bool result = linkColumnsOk;
    {
        // The answer shapes the SQL text and later the binding. With the column, ", emergencyLane"
        // and ", :emergencyLane" are added as a pair; without it both are empty, so the numbers of
        // columns and values stay equal.
        const bool hasEmergency = tableHasColumn(db, QStringLiteral("Lane"), QStringLiteral("emergencyLane"));
        std::unique_ptr<QSqlQuery> own;
        QSqlQuery& query = preparedStatement(
            db,
            QStringLiteral("insert into Lane(NetId, LaneID, LinkID, SerialNumber, Width, ActionType, "
                           "ExpectTravelDirection, centerLinePointsJson, leftBreakPointsJson, "
                           "rightBreakPointsJson%1) values(:NetId, :LaneID, :LinkID, :SerialNumber, :Width, "
                           ":ActionType, :ExpectTravelDirection, :centerLinePointsJson, "
                           ":leftBreakPointsJson, :rightBreakPointsJson%2)")
                .arg(hasEmergency ? QStringLiteral(", emergencyLane") : QString(),
                     hasEmergency ? QStringLiteral(", :emergencyLane") : QString()),
            own);
        for (const Lane* lane : qAsConst(link->mlLane)) {
            query.bindValue(QStringLiteral(":NetId"), net);
            query.bindValue(QStringLiteral(":LaneID"), qlonglong(lane->laneID));
            // The row takes the link id held by the lane itself, not link->linkID. The two must
            // agree, because selectLinkByID() finds the lanes by this column.
            query.bindValue(QStringLiteral(":LinkID"), qlonglong(lane->linkID));
            query.bindValue(QStringLiteral(":SerialNumber"), lane->serialNumber);
            query.bindValue(QStringLiteral(":Width"), lane->width);
            query.bindValue(QStringLiteral(":ActionType"), lane->actionType);
            query.bindValue(QStringLiteral(":ExpectTravelDirection"), lane->expectTravelDirection);
            query.bindValue(QStringLiteral(":centerLinePointsJson"), jsonColumnValue(db, lane->centerLinePointsJson));
            query.bindValue(QStringLiteral(":leftBreakPointsJson"), jsonColumnValue(db, lane->leftBreakPointsJson));
            query.bindValue(QStringLiteral(":rightBreakPointsJson"), jsonColumnValue(db, lane->rightBreakPointsJson));
            if (hasEmergency)
                query.bindValue(QStringLiteral(":emergencyLane"), lane->emergencyLane ? 1 : 0);
            query.exec();
            // The check comes first, so each lane's insert is checked even after a failure. Once
            // result is false it stays false: this branch is closed and the other one sets false
            // again.
            if (DbFailureList::validateQuery(query) && result) {
                if (!lane->otherAttrsJson.isEmpty()) {
                    // The values of the where clause are put into the text, so this statement is
                    // prepared afresh for each lane that has such attributes.
                    QSqlQuery attrs(db);
                    attrs.prepare(QStringLiteral("update Lane set otherAttrsJson = :otherAttrsJson where NetId = %1 "
                                                 "and LinkID = %2 and LaneID = %3")
                                      .arg(net)
                                      .arg(lane->linkID)
                                      .arg(lane->laneID));
                    attrs.bindValue(QStringLiteral(":otherAttrsJson"), jsonColumnValue(db, lane->otherAttrsJson));
                    attrs.exec();
                    // A plain assignment is enough here, since this line is reached only while
                    // result is still true.
                    result = DbFailureList::validateQuery(attrs);
                }
            } else {
                result = false;
            }
        }
    }

    // The lanes' restrictions and the order of the link's points, only when everything
    // before succeeded (a server refuses every statement after a failed one anyway, and
    // its probes would then report tables as missing).
    if (result)
        result = insertLaneRestrictions(db, netId, link->mlLane);
    // The order is written last because it refers to the vertices and the link stored above.
    if (result) {
        std::unique_ptr<QSqlQuery> own;
        QSqlQuery& query = preparedStatement(
            db,
            QStringLiteral(
                "insert into LinkVertex(NetId, LinkID, VertexID, Num) values(:NetId, :LinkID, :VertexID, :Num)"),
            own);
        int num = 0;
        for (const Vertex* vertex : qAsConst(link->mlVertex)) {
            query.bindValue(QStringLiteral(":NetId"), net);
            query.bindValue(QStringLiteral(":LinkID"), qlonglong(link->linkID));
            query.bindValue(QStringLiteral(":VertexID"), qlonglong(vertex->vertexID));
            // Numbering starts at 1, as num is raised before it is bound: three vertices get 1, 2
            // and 3. Readers sort by this number, and it alone keeps the shape of the link, since
            // vertex ids need not rise along it.
            query.bindValue(QStringLiteral(":Num"), ++num);
            query.exec();
            result = DbFailureList::validateQuery(query) && result;
        }
    }

    // finishOwnTransaction() is told whether everything worked and has the last word on the value
    // returned, so the end of the transaction counts towards success too.
    if (ownTransaction)
        return finishOwnTransaction(db, result);
    return result;
}

// Stores the three kinds of lane restriction. A first pass finds out which kinds occur, and only
// their tables are probed and filled. A failure in one kind makes the result false but doesn't
// keep the others from being tried.
bool DBTools_V6::insertLaneRestrictions(QSqlDatabase& db, long netId, const QList<Lane*>& lanes)
{
    bool anyVehicle = false, anyChange = false, anySpeed = false;
    for (const Lane* lane : lanes) {
        anyVehicle = anyVehicle || !lane->mlLimitVehicleType.isEmpty();
        anyChange = anyChange || !lane->mlLimitChange.isEmpty();
        anySpeed = anySpeed || !lane->mlLimitSpeed.isEmpty();
    }
    // The usual link without restrictions ends here, so it succeeds even in a database that has
    // none of these tables and costs no probes.
    if (!(anyVehicle || anyChange || anySpeed))
        return true;

    bool ok = true;
    const qlonglong net = netId;
    // A restriction table the database lacks would silently lose the restrictions.
    const auto missingTable = [&db](const QString& table) {
        // Returns true when the table is missing, after recording the failure and logging it. The
        // caller then skips that kind and reports failure instead of running an insert that can't
        // work.
        if (tableExists(db, table))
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
            // Prepared once and run for each pair of lane and vehicle type: two lanes barring
            // three types each give six rows. NetId is a fixed column here, unlike in the two
            // tables below.
            query.prepare(QStringLiteral("insert into LaneLimitVehicle(NetId, laneID, vehicleTypeCode) "
                                         "values(:NetId, :laneID, :vehicleTypeCode)"));
            for (const Lane* lane : lanes) {
                for (const VehicleType& type : lane->mlLimitVehicleType) {
                    query.bindValue(QStringLiteral(":NetId"), net);
                    query.bindValue(QStringLiteral(":laneID"), qlonglong(lane->laneID));
                    query.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(type.vehicleTypeCode));
                    query.exec();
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
            // Decides whether the rows carry the network id. The text of the insert and the
            // binding inside the loop must both follow this one flag, or the placeholders and
            // bound values no longer match.
            const bool keyed = tableHasColumn(db, QStringLiteral("LaneLimitChange"), QStringLiteral("netId"));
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
                    // The lane id comes from the lane that holds the entry; change.laneId is not
                    // consulted, so a stale value there has no effect on the row.
                    query.bindValue(QStringLiteral(":laneId"), qlonglong(lane->laneID));
                    query.bindValue(QStringLiteral(":location"), change.location);
                    query.bindValue(QStringLiteral(":length"), change.length);
                    query.bindValue(QStringLiteral(":distToLeft"), change.distToLeft);
                    query.bindValue(QStringLiteral(":distToRight"), change.distToRight);
                    query.bindValue(QStringLiteral(":allowForcedChange"), change.allowForcedChange);
                    query.bindValue(QStringLiteral(":fullLane"), change.fullLane);
                    query.bindValue(QStringLiteral(":direction"), change.direction);
                    // The placeholder exists only in the keyed form of the statement, so it may be
                    // bound only then.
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
            // Probed separately from LaneLimitChange, since one table may have the column while
            // the other lacks it.
            const bool keyed = tableHasColumn(db, QStringLiteral("LaneLimitSpeed"), QStringLiteral("netId"));
            QSqlQuery query(db);
            query.prepare(
                QStringLiteral("insert into LaneLimitSpeed(id, laneId, maxSpeed, minSpeed, vehicleTypeCode%1) "
                               "values(:id, :laneId, :maxSpeed, :minSpeed, :vehicleTypeCode%2)")
                    .arg(keyed ? QStringLiteral(", netId") : QString(),
                         keyed ? QStringLiteral(", :netId") : QString()));
            for (const Lane* lane : lanes) {
                for (const LaneLimitSpeed& speed : lane->mlLimitSpeed) {
                    query.bindValue(QStringLiteral(":id"), qlonglong(speed.id));
                    // As with the lane changes, the holding lane supplies the id, not
                    // speed.laneId.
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

Link* DBTools_V6::selectLinkByID(QSqlDatabase& db, long netId, long linkId)
{
    {
        // The lock covers only the lookup. It has to be released before the database is read, both
        // to let other threads work and because it is taken again at the end: std::mutex is not
        // recursive, so holding it throughout would deadlock.
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        // A link already in memory is returned as it is, without a query, so later changes in the
        // database don't show up through this method.
        if (Link* known = gNet.getLinkById(linkId))
            return known;
    }
    const qlonglong net = netId;

    QSqlQuery row(db);
    row.exec(QStringLiteral("select * from Link where NetId = %1 and linkID = %2").arg(net).arg(linkId));
    // Has to leave the query standing on the found row, because the values are read from it
    // directly afterwards. Nothing has been allocated yet, so a plain return is enough.
    if (!expectedRowFound(row, "selectLinkByID", netId, linkId))
        return nullptr;

    auto* link = new Link;
    // Reads a column of the current row by name, so the order of the columns in the table doesn't
    // matter to the select *.
    const auto value = [&row](const char* column) { return columnValue(row, QString::fromLatin1(column)); };
    link->linkID = static_cast<long>(DbRowValue::wholeOf(value("linkID")));
    link->netId = static_cast<long>(DbRowValue::wholeOf(value("netId")));
    link->roadId = static_cast<long>(DbRowValue::wholeOf(value("roadId")));
    // The end nodes are filled in place, which relies on a new Link coming with both node objects.
    // Their names and vertices follow once the points are known.
    link->mpStartNode->nodeID = static_cast<long>(DbRowValue::wholeOf(value("StartNodeID")));
    link->mpEndNode->nodeID = static_cast<long>(DbRowValue::wholeOf(value("EndNodeID")));
    link->linkName = value("LinkName").toString();
    link->laneNumber = value("laneNumber").toDouble();
    link->laneWidth = value("laneWidth").toDouble();
    link->laneColor = value("laneColor").toString();
    link->linkType = linkTypeFromDb(value("linkType").toString());
    link->length = value("length").toDouble();
    link->curvature = value("curvature").toDouble();
    link->nonLinearCoefficient = value("nonLinearCoefficient").toDouble();
    link->linkSaturationFlow = value("linkSaturationFlow").toDouble();
    link->linkTrafficFlow = value("linkTrafficFlow").toDouble();
    link->desiredSpeed = value("desiredSpeed").toDouble();
    link->limitSpeed = value("limitSpeed").toDouble();
    link->minSpeed = value("minSpeed").toDouble();
    link->addValue = value("addValue").toDouble();
    link->centerLinePointsJson = jsonFromColumn(value("centerLinePointsJson"));
    link->leftBreakPointsJson = jsonFromColumn(value("leftBreakPointsJson"));
    link->rightBreakPointsJson = jsonFromColumn(value("rightBreakPointsJson"));
    link->otherAttrsJson = jsonFromColumn(value("otherAttrsJson"));
    // The height switch only where the table has it (the select shows its columns).
    if (row.record().indexOf(QStringLiteral("autoZ")) >= 0)
        link->mbAutoZ = dbV6FlagValue(value("autoZ"));
    // Everything needed from the row has been copied by now. finish() releases the result before
    // further queries run on the same connection, so value() must not be used below this line.
    row.finish();

    // Vertices in point order.
    {
        QSqlQuery query(db);
        // The points come through LinkVertex, whose num gives the order along the link. The join
        // includes NetId because the same vertex id may occur in several networks.
        query.exec(QStringLiteral("select v.vertexID, v.x, v.y, v.z from Vertex v join LinkVertex lv on "
                                  "lv.NetId = v.NetId and lv.vertexID = v.vertexID where lv.NetId = %1 and "
                                  "lv.linkID = %2 order by lv.num")
                       .arg(net)
                       .arg(linkId));
        // A failed query leaves the list empty, and the check for at least two vertices below then
        // rejects the link.
        if (DbFailureList::validateQuery(query)) {
            while (query.next()) {
                auto* vertex = new Vertex;
                vertex->vertexID = static_cast<long>(DbRowValue::wholeOf(query.value(0)));
                vertex->x = query.value(1).toDouble();
                vertex->y = query.value(2).toDouble();
                vertex->z = query.value(3).toDouble();
                link->mlVertex.append(vertex);
            }
        }
    }
    // Heights edited on the centre line win over the stored vertices.
    const QJsonArray data = link->centerLinePointsJson.value(QLatin1String("data")).toArray();
    // Heights are matched by position, point i to vertex i, so they are used only when both lists
    // are equally long. With five points and four vertices the stored heights stay.
    if (!data.isEmpty() && data.size() == link->mlVertex.size()) {
        for (int i = 0; i < data.size(); ++i) {
            // The height may be stored as a number or as text: 12.5 and "12.5" give the same
            // result. A point without z yields 0.
            const QJsonValue z = data.at(i).toObject().value(QLatin1String("z"));
            link->mlVertex[i]->z = z.isString() ? z.toString().toDouble() : z.toDouble();
        }
    }
    // A link needs a start and an end point, and first() and last() below need a list that isn't
    // empty. The link is not in gNet yet, so no one else can hold the deleted pointer.
    if (link->mlVertex.size() < 2) {
        delete link;
        return nullptr;
    }

    // End nodes lie on the first and last vertex.
    {
        std::unique_ptr<QSqlQuery> own;
        QSqlQuery& query = preparedStatement(
            db, QStringLiteral("select nodeName from Node where NetId = :NetId and nodeID = :nodeID"), own);
        Node* nodes[2] = {link->mpStartNode, link->mpEndNode};
        for (int i = 0; i < 2; ++i) {
            query.bindValue(QStringLiteral(":NetId"), net);
            query.bindValue(QStringLiteral(":nodeID"), qlonglong(nodes[i]->nodeID));
            // If the Node row is missing, the node keeps its id but gets neither a name nor a
            // vertex here, and the link is still loaded.
            if (query.exec() && query.next()) {
                nodes[i]->nodeName = query.value(0).toString();
                nodes[i]->mpVertex = i == 0 ? link->mlVertex.first() : link->mlVertex.last();
            }
            // Closes the result so that the same prepared statement can be bound and run again for
            // the second node.
            query.finish();
        }
    }

    // Lanes, numbered 1, 2, ... in the order of their stored serial numbers.
    {
        QSqlQuery query(db);
        query.exec(QStringLiteral("select * from Lane where NetId = %1 and linkID = %2 order by serialNumber")
                       .arg(net)
                       .arg(linkId));
        // Looked up once on the result's columns rather than for each row; a separate probe of the
        // table isn't needed because select * shows them all.
        const bool hasEmergency = query.record().indexOf(QStringLiteral("emergencyLane")) >= 0;
        while (query.next()) {
            const auto laneValue = [&query](const char* column) {
                return columnValue(query, QString::fromLatin1(column));
            };
            auto* lane = new Lane;
            lane->laneID = static_cast<long>(DbRowValue::wholeOf(laneValue("LaneID")));
            lane->linkID = link->linkID;
            // The size before the append plus one closes gaps: stored serial numbers 2, 5 and 9
            // become 1, 2 and 3.
            lane->serialNumber = link->mlLane.size() + 1;
            lane->width = laneValue("width").toDouble();
            lane->actionType = gSpecialWords.trEnToZh(laneValue("actionType").toString());
            QString direction = laneValue("expectTravelDirection").toString();
            // The default is set before the translation, so a missing direction goes through the
            // same word table as a stored one.
            if (direction.isEmpty())
                direction = QStringLiteral("FreeRunning");
            lane->expectTravelDirection = gSpecialWords.trEnToZh(direction);
            lane->centerLinePointsJson = jsonFromColumn(laneValue("centerLinePointsJson"));
            lane->leftBreakPointsJson = jsonFromColumn(laneValue("leftBreakPointsJson"));
            lane->rightBreakPointsJson = jsonFromColumn(laneValue("rightBreakPointsJson"));
            lane->otherAttrsJson = jsonFromColumn(laneValue("otherAttrsJson"));
            if (hasEmergency)
                lane->emergencyLane = dbV6FlagValue(laneValue("emergencyLane"));
            link->mlLane.append(lane);
        }
    }
    // Must follow the lane loop, as it hands the restrictions to the lanes through their ids. The
    // lanes are still private to this thread, so no lock is needed.
    selectLaneRestrictions(db, netId, link->mlLane);

    // The stored count matters only when there are no lane rows. With rows present it isn't
    // checked, because it is replaced just below.
    if (link->mlLane.isEmpty() && !Link::isBuildableLaneCount(link->laneNumber)) {
        // Lanes would be generated from the count: a count no editor gives is refused.
        DbFailureList::add(
            CallDbResult(QString(), 0, RecordChecks::laneCountRefusal(link->linkID, link->laneNumber)));
        delete link;
        return nullptr;
    }
    if (!link->mlLane.isEmpty()) {
        // The rows win over the stored count: a link saved with laneNumber 4 but only three lane
        // rows gets 3.
        link->laneNumber = link->mlLane.size();
    } else {
        // New lanes need ids from gDB's allocator: only on gDB's own thread.
        const QSqlDriver* owner = gDB.isValid() ? gDB.driver() : nullptr;
        // A QSqlDriver is a QObject, and thread() names the thread it belongs to. On another
        // thread the link is only parked and returned without lanes until createPendingLanes()
        // runs. If gDB isn't valid, owner is null and the lanes are made right here.
        if (owner && owner->thread() != QThread::currentThread())
            parkLinkWithoutLanes(link);
        else
            link->createLanes();
    }
    link->calcuLength();

    // Up to here the link was known to this thread alone. Lanes and link are entered under one
    // lock, so a thread that finds the link in the table also finds the lanes it has at this
    // point.
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    for (Lane* lane : qAsConst(link->mlLane))
        gNet.mhLane.insert(lane->laneID, lane);
    gNet.mhLink.insert(link->linkID, link);
    return link;
}

// Fetches the restrictions of all given lanes with one query per table and hands the rows out by
// lane id, rather than querying for each lane. The lanes are changed in place; a query that fails
// just leaves its lists empty.
void DBTools_V6::selectLaneRestrictions(QSqlDatabase& db, long netId, const QList<Lane*>& lanes)
{
    // Without this the id list would be empty and the where clauses below would end in "in ()".
    if (lanes.isEmpty())
        return;
    QHash<long, Lane*> byId;
    for (Lane* lane : lanes)
        byId.insert(lane->laneID, lane);
    const QString ids = dbV6IdList(lanes);
    const qlonglong net = netId;

    // Barred vehicle types, with the type's name where the network has the type.
    {
        QSqlQuery query(db);
        // The left join keeps a barred type that VehicleType doesn't list: its code is still
        // added, only the name stays unset. With an inner join the restriction itself would
        // vanish.
        if (query.exec(QStringLiteral("select a.laneID, a.vehicleTypeCode, b.vehicleTypeName from LaneLimitVehicle a "
                                      "left join VehicleType b on b.NetId = a.NetId and b.vehicleTypeCode = "
                                      "a.vehicleTypeCode where a.NetId = %1 and a.laneID in (%2) order by a.laneID, "
                                      "a.vehicleTypeCode")
                           .arg(net)
                           .arg(ids))) {
            while (query.next()) {
                Lane* lane = byId.value(static_cast<long>(DbRowValue::wholeOf(query.value(0))));
                // value() gives a null pointer for an id that isn't in the hash, and such a row is
                // passed over.
                if (!lane)
                    continue;
                VehicleType type;
                type.vehicleTypeCode = static_cast<long>(DbRowValue::wholeOf(query.value(1)));
                if (!query.value(2).isNull())
                    type.vehicleTypeName = gSpecialWords.trEnToZh(query.value(2).toString());
                lane->mlLimitVehicleType.append(type);
            }
        }
    }

    // The two tables the upgrade adds: by network where they have the column.
    const auto networkFilter = [&db, net](const QString& table) {
        // The fragment ends in "and " so that it can stand directly before laneId. For network 3
        // and lanes 7 and 8 the clause becomes "where netId = 3 and laneId in (7,8)"; without the
        // column it is "where laneId in (7,8)".
        return tableHasColumn(db, table, QStringLiteral("netId")) ? QStringLiteral("netId = %1 and ").arg(net)
                                                                  : QString();
    };
    // A missing table simply means no such restrictions when reading, whereas
    // insertLaneRestrictions() treats it as a failure if there are any to store.
    if (tableExists(db, QStringLiteral("LaneLimitChange"))) {
        QSqlQuery query(db);
        // Sorted by location and then id, so each lane's list runs in rising location and entries
        // at the same place keep a stable order. Both texts go into one arg() call, which fills
        // them in a single pass.
        if (query.exec(QStringLiteral("select * from LaneLimitChange where %1laneId in (%2) order by location, id")
                           .arg(networkFilter(QStringLiteral("LaneLimitChange")), ids))) {
            while (query.next()) {
                const auto v = [&query](const char* column) { return columnValue(query, QString::fromLatin1(column)); };
                Lane* lane = byId.value(static_cast<long>(DbRowValue::wholeOf(v("laneId"))));
                if (!lane)
                    continue;
                _LaneLimitChange change;
                change.id = DbRowValue::wholeOf(v("id"));
                change.name = v("name").toString();
                change.laneId = lane->laneID;
                change.location = v("location").toDouble();
                change.length = v("length").toDouble();
                change.distToLeft = v("distToLeft").toDouble();
                change.distToRight = v("distToRight").toDouble();
                // Goes through dbV6FlagValue() because drivers may deliver the flag as a number, a
                // boolean or text.
                change.allowForcedChange = dbV6FlagValue(v("allowForcedChange"));
                change.fullLane = dbV6FlagValue(v("fullLane"));
                change.direction = static_cast<int>(DbRowValue::wholeOf(v("direction")));
                lane->mlLimitChange.append(change);
            }
        }
    }
    if (tableExists(db, QStringLiteral("LaneLimitSpeed"))) {
        QSqlQuery query(db);
        // Ordered by id, so repeated loads give each lane the same sequence of speed limits.
        if (query.exec(QStringLiteral("select * from LaneLimitSpeed where %1laneId in (%2) order by id")
                           .arg(networkFilter(QStringLiteral("LaneLimitSpeed")), ids))) {
            while (query.next()) {
                const auto v = [&query](const char* column) { return columnValue(query, QString::fromLatin1(column)); };
                Lane* lane = byId.value(static_cast<long>(DbRowValue::wholeOf(v("laneId"))));
                if (!lane)
                    continue;
                LaneLimitSpeed speed;
                speed.id = DbRowValue::wholeOf(v("id"));
                speed.laneId = lane->laneID;
                speed.maxSpeed = v("maxSpeed").toDouble();
                speed.minSpeed = v("minSpeed").toDouble();
                speed.vehicleTypeCode = static_cast<int>(DbRowValue::wholeOf(v("vehicleTypeCode")));
                lane->mlLimitSpeed.append(speed);
            }
        }
    }
}

// The ids are passed to the reader for appending and are not cleared here, so a caller that wants
// only this network's links must pass an empty list. They come in rising order, and failures are
// reported through DbFailureList::add.
bool DBTools_V6::selectLinkIDs(QSqlDatabase& db, long netId, QList<long>& ids)
{
    return IdListReader::append(
        db, QStringLiteral("Link"),
        QStringLiteral("select LinkID from Link where netId= %1 order by LinkID").arg(qlonglong(netId)), ids,
        &DbFailureList::add, &DbRowValue::wholeOf);
}

// Only the id is kept, not the pointer. If the link is deleted before its lanes are made, the
// later lookup finds nothing instead of following a dangling pointer.
void DBTools_V6::parkLinkWithoutLanes(Link* link)
{
    std::lock_guard<std::mutex> lock(dbV6PendingLaneMutex());
    dbV6PendingLaneLinks().append(link->linkID);
}

// Clears what one load leaves behind. Ids still parked from an earlier network could otherwise
// match links of the next one. Call it when no loader thread is running, or ids just parked are
// lost.
void DBTools_V6::resetState()
{
    {
        std::lock_guard<std::mutex> lock(dbV6PendingLaneMutex());
        dbV6PendingLaneLinks().clear();
    }
    DbFailureList::clear();
}

// Completes the parked links and returns how many got lanes. It must run on gDB's thread, because
// createLanes() draws ids from there, and after the loaders have finished: a link is parked before
// it enters gNet, and an id taken too early would be skipped for good.
int DBTools_V6::createPendingLanes()
{
    QList<long> ids;
    {
        std::lock_guard<std::mutex> lock(dbV6PendingLaneMutex());
        // The swap takes the whole list and leaves the shared one empty in one step. The mutex is
        // then free while lanes are made, and a second call doesn't handle the same ids again.
        ids.swap(dbV6PendingLaneLinks());
    }
    int completed = 0;
    for (long id : qAsConst(ids)) {
        // A link released meanwhile is no longer in the table and is skipped.
        Link* link = nullptr;
        {
            // The lock is held for the lookup only, and the link is used without it afterwards, so
            // no other thread may release links while this method runs.
            std::lock_guard<std::mutex> lock(gNet.tableLock());
            link = gNet.getLinkById(id);
        }
        // Links that have lanes by now are left alone, so an id parked twice is completed once and
        // no second set of lanes is made.
        if (!link || !link->mlLane.isEmpty())
            continue;
        link->createLanes();
        // The link itself is already in gNet's table; only the new lanes still have to be entered,
        // as selectLinkByID() had none to enter.
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        for (Lane* lane : qAsConst(link->mlLane))
            gNet.mhLane.insert(lane->laneID, lane);
        // Counts completed links, not parked ids: of three ids with one link released and one
        // already having lanes, the result is 1.
        ++completed;
    }
    return completed;
}
