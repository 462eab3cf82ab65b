// Pedestrian types, compositions, model parameters, path points, paths and the
// configurations of start and decision points of one network of a multi-network
// database. Every statement keeps to one network through its netId column; values are
// bound, table and column names are fixed names of this file. Blob columns hold one
// value written by a QDataStream in its default settings.
#include "PedestrianStoreV6.h"

#include "DBTools_V6.h"

#include <QSqlQuery>
#include <QVariant>

#include "PedestrianComposition.h"
#include "PedestrianDecisionPoint.h"
#include "PedestrianDecisionPointConfigInfo.h"
#include "PedestrianModelParam.h"
#include "PedestrianPathData.h"
#include "PedestrianPathEndPoint.h"
#include "PedestrianPathMiddlePoint.h"
#include "PedestrianPathStartPoint.h"
#include "PedestrianPathStartPointConfigInfo.h"
#include "PedestrianRowReader.h"
#include "PedestrianRowWriter.h"
#include "PedestrianTravelDetector.h"
#include "PedestrianType.h"

namespace {

using PedPathColumns = QList<QPair<const char*, QVariant>>;

// Inserts one row of the network into table with the given columns; with ownTxn inside a
// transaction of its own that is rolled back on any failure.
bool pedPathInsertRow(QSqlDatabase& db, long netId, const char* table, const PedPathColumns& columns, bool ownTxn)
{
    // When ownTxn is false the caller's transaction, if there is one, decides whether the row
    // stays: this function then neither commits nor rolls back. When it is true and the
    // transaction cannot be opened, no statement runs.
    if (ownTxn && !DBTools_V6::beginOwnTransaction(db))
        return false;
    // Names and markers are built in step, with netId first, so position n of one list belongs to
    // position n of the other. A pair ("pedestrianPathId", 7) for table PedestrianPath gives
    // "insert into PedestrianPath(netId, pedestrianPathId) values(:netId, :pedestrianPathId)",
    // with 7 bound afterwards. The columns passed in must not contain netId themselves, or the
    // column would be named twice.
    QStringList names{QStringLiteral("netId")};
    QStringList markers{QStringLiteral(":netId")};
    for (const auto& column : columns) {
        names << QLatin1String(column.first);
        // The + binds tighter than <<, so the colon and the name are joined first and go into the
        // list as one marker.
        markers << QLatin1Char(':') + QLatin1String(column.first);
    }
    QSqlQuery query(db);
    // SQL cannot bind table or column names, so they are put into the text. The arg call with
    // three strings replaces all places in one pass. The result of prepare is kept rather than
    // tested at once, so that a failure still reaches validateQuery and the end of the transaction
    // below.
    const bool prepared = query.prepare(
        QStringLiteral("insert into %1(%2) values(%3)")
            .arg(QLatin1String(table), names.join(QLatin1String(", ")), markers.join(QLatin1String(", "))));
    // QVariant has no constructor for long, so the id is cast to qlonglong, which holds a long on
    // every platform.
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    // Binding goes by name, so a marker here has to be spelled exactly as in the list above; both
    // are made from the same column name.
    for (const auto& column : columns)
        query.bindValue(QLatin1Char(':') + QLatin1String(column.first), column.second);
    query.exec();
    // validateQuery stands first because && stops at the first false: with prepared in front, a
    // failed prepare would skip the validation.
    const bool ok = DBTools_V6::validateQuery(query) && prepared;
    // An own transaction has to be finished on success and on failure alike, so ok is handed over
    // instead of returning early. The caller gets the result of that finish, not just that of the
    // insert.
    if (ownTxn)
        return DBTools_V6::finishOwnTransaction(db, ok);
    return ok;
}

// Selects the row of the network whose idColumn equals id; false when the statement fails
// or finds no row (nothing is recorded). The query is then on that row.
bool pedPathSelectRow(QSqlQuery& query, const char* table, const char* idColumn, long netId, long id)
{
    // For table PedestrianPath and column pedestrianPathId the text is "select * from
    // PedestrianPath where netId = :netId and pedestrianPathId = :id". Both conditions are needed,
    // since another network may use the same id.
    const bool prepared = query.prepare(QStringLiteral("select * from %1 where netId = :netId and %2 = :id")
                                            .arg(QLatin1String(table), QLatin1String(idColumn)));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":id"), qlonglong(id));
    // The order matters: next() moves from before the first record onto the row, and no value can
    // be read before that. A failed prepare, a failed exec and a missing row all give the same
    // false, so callers cannot tell them apart.
    return prepared && query.exec() && query.next();
}

// Appends the network's ids of idColumn in ascending order; false (recorded) when the
// select fails.
bool pedPathListIds(QSqlDatabase& db, const char* table, const char* idColumn, long netId, QList<long>& ids)
{
    QSqlQuery query(db);
    // The column name fills both places of %1, so the list is sorted by the same column it
    // returns.
    query.prepare(QStringLiteral("select %1 from %2 where netId = :netId order by %1")
                      .arg(QLatin1String(idColumn), QLatin1String(table)));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    query.exec();
    // The check comes before the loop, so ids is unchanged when the select fails.
    if (!DBTools_V6::validateQuery(query))
        return false;
    // The list is added to and not cleared, so ids already in it stay in front. A network without
    // rows adds nothing and still gives true.
    while (query.next())
        ids.append(long(query.value(0).toLongLong()));
    return true;
}

} // namespace

// ------------------------------------------------------------------------------------
// Pedestrian types and compositions
// ------------------------------------------------------------------------------------

bool PedestrianStoreV6::writeType(const PedestrianType& type, bool ownTxn)
{
    // The row writer turns the record into columns, and the helper adds netId and runs the
    // statement. This is a plain insert: an existing row with the same code is not updated.
    QSqlDatabase& db = connection();
    return pedPathInsertRow(db, netId(), "PedestrianType",
                            PedestrianRowWriter::columns(type, PedestrianRowWriter::Ids::Wide), ownTxn);
}

// Returns a new object that the caller must delete, or nullptr when the select fails or the
// network has no such type. The other read methods here follow the same rule.
PedestrianType* PedestrianStoreV6::readType(long code)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    if (!pedPathSelectRow(query, "PedestrianType", "pedestrianTypeCode", netId(), code))
        return nullptr;
    // The object is created only after a row was found, so the early return above has nothing to
    // free.
    auto* type = new PedestrianType;
    // The reader takes its values from the row the query stands on, so this has to follow a
    // successful pedPathSelectRow and come before the query moves on.
    PedestrianRowReader::read(query, *type);
    return type;
}

// The values added are type codes, in the form readType expects, so a caller can list first and
// then load one by one.
bool PedestrianStoreV6::appendTypeIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return pedPathListIds(db, "PedestrianType", "pedestrianTypeCode", netId(), ids);
}

bool PedestrianStoreV6::writeComposition(const PedestrianComposition& composition, bool ownTxn)
{
    // Only the row of the composition itself is inserted; this method does not call writeType for
    // any type.
    QSqlDatabase& db = connection();
    return pedPathInsertRow(db, netId(), "PedestrianComposition",
                            PedestrianRowWriter::columns(composition, PedestrianRowWriter::Ids::Wide), ownTxn);
}

PedestrianComposition* PedestrianStoreV6::readComposition(long code)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // Codes of compositions are looked up in their own table, so a composition and a type may
    // share a number without being confused.
    if (!pedPathSelectRow(query, "PedestrianComposition", "compositionCode", netId(), code))
        return nullptr;
    auto* composition = new PedestrianComposition;
    PedestrianRowReader::read(query, *composition);
    return composition;
}

// An empty network gives true with no codes added, while false means that the select itself
// failed.
bool PedestrianStoreV6::appendCompositionIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return pedPathListIds(db, "PedestrianComposition", "compositionCode", netId(), ids);
}

// ------------------------------------------------------------------------------------
// Model parameters (one row per network)
// ------------------------------------------------------------------------------------

bool PedestrianStoreV6::writeModelParam(const PedestrianModelParam& param, bool ownTxn)
{
    // The insert does not look for an earlier row, so a caller must write the parameters just once
    // per network to keep the one-row rule.
    QSqlDatabase& db = connection();
    return pedPathInsertRow(db, netId(), "PedestrianModelParam", PedestrianRowWriter::columns(param), ownTxn);
}

// The caller owns the result. nullptr stands both for a network without stored parameters and for
// a failed select.
PedestrianModelParam* PedestrianStoreV6::readModelParam()
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // The network id alone is the key here, so pedPathSelectRow, which also needs an id column,
    // does not fit. As there, nothing is recorded when no row is found.
    const bool prepared = query.prepare(QStringLiteral("select * from PedestrianModelParam where netId = :netId"));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId()));
    if (!(prepared && query.exec() && query.next()))
        return nullptr;
    auto* param = new PedestrianModelParam;
    PedestrianRowReader::read(query, *param);
    return param;
}

// ------------------------------------------------------------------------------------
// Path points
// ------------------------------------------------------------------------------------

bool PedestrianStoreV6::writeStartPoint(const PedestrianPathStartPoint& point, bool ownTxn)
{
    // To store several points as one unit, the caller opens a transaction and passes ownTxn as
    // false; with true, each point has a transaction of its own.
    QSqlDatabase& db = connection();
    return pedPathInsertRow(db, netId(), "PedestrianPathStartPoint",
                            PedestrianRowWriter::columns(point, PedestrianRowWriter::Ids::Wide), ownTxn);
}

PedestrianPathStartPoint* PedestrianStoreV6::readStartPoint(long id)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // Each kind of point has its own table and id column, so the id alone does not tell the kind:
    // 5 can be a start point and an end point of the same network.
    if (!pedPathSelectRow(query, "PedestrianPathStartPoint", "pedestrianPathStartPointId", netId(), id))
        return nullptr;
    auto* point = new PedestrianPathStartPoint;
    PedestrianRowReader::read(query, *point);
    return point;
}

bool PedestrianStoreV6::appendStartPointIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return pedPathListIds(db, "PedestrianPathStartPoint", "pedestrianPathStartPointId", netId(), ids);
}

// The name is written too, so that a decision point keeps the name it was given.
bool PedestrianStoreV6::writeDecisionPoint(const PedestrianDecisionPoint& point, bool ownTxn)
{
    QSqlDatabase& db = connection();
    return pedPathInsertRow(db, netId(), "PedestrianDecisionPoint",
                            PedestrianRowWriter::columns(point, PedestrianRowWriter::Ids::Wide), ownTxn);
}

PedestrianDecisionPoint* PedestrianStoreV6::readDecisionPoint(long id)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // There is no table check here as there is in appendDecisionPointIds: without the table the
    // select fails and the result is nullptr, as for an unknown id.
    if (!pedPathSelectRow(query, "PedestrianDecisionPoint", "pedestrianDecisionPointId", netId(), id))
        return nullptr;
    auto* point = new PedestrianDecisionPoint;
    PedestrianRowReader::read(query, *point);
    return point;
}

bool PedestrianStoreV6::appendDecisionPointIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    // A database without this table counts as one without decision points: the result is true and
    // ids stays as it was. Without the check the select would fail, and the caller would get false
    // for a database that merely lacks the table.
    if (!DBTools_V6::tableExists(db, QStringLiteral("PedestrianDecisionPoint")))
        return true;
    return pedPathListIds(db, "PedestrianDecisionPoint", "pedestrianDecisionPointId", netId(), ids);
}

bool PedestrianStoreV6::writeEndPoint(const PedestrianPathEndPoint& point, bool ownTxn)
{
    QSqlDatabase& db = connection();
    return pedPathInsertRow(db, netId(), "PedestrianPathEndPoint",
                            PedestrianRowWriter::columns(point, PedestrianRowWriter::Ids::Wide), ownTxn);
}

PedestrianPathEndPoint* PedestrianStoreV6::readEndPoint(long id)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    if (!pedPathSelectRow(query, "PedestrianPathEndPoint", "pedestrianPathEndPointId", netId(), id))
        return nullptr;
    auto* point = new PedestrianPathEndPoint;
    PedestrianRowReader::read(query, *point);
    return point;
}

bool PedestrianStoreV6::appendEndPointIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    // The table is taken for granted here, so if it is missing the select fails and the result is
    // false, unlike for decision points.
    return pedPathListIds(db, "PedestrianPathEndPoint", "pedestrianPathEndPointId", netId(), ids);
}

bool PedestrianStoreV6::writeMiddlePoint(const PedestrianPathMiddlePoint& point, bool ownTxn)
{
    QSqlDatabase& db = connection();
    return pedPathInsertRow(db, netId(), "PedestrianPathMiddlePoint",
                            PedestrianRowWriter::columns(point, PedestrianRowWriter::Ids::Wide), ownTxn);
}

PedestrianPathMiddlePoint* PedestrianStoreV6::readMiddlePoint(long id)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // The id is searched among middle points only; the id of a start, end or decision point finds
    // nothing here unless a middle point has the same number.
    if (!pedPathSelectRow(query, "PedestrianPathMiddlePoint", "pedestrianPathMiddlePointId", netId(), id))
        return nullptr;
    auto* point = new PedestrianPathMiddlePoint;
    PedestrianRowReader::read(query, *point);
    return point;
}

bool PedestrianStoreV6::appendMiddlePointIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return pedPathListIds(db, "PedestrianPathMiddlePoint", "pedestrianPathMiddlePointId", netId(), ids);
}

// ------------------------------------------------------------------------------------
// Paths
// ------------------------------------------------------------------------------------

bool PedestrianStoreV6::writePath(const PedestrianPathData& path, bool ownTxn)
{
    // Only the path's own row is written. The points have their own write methods, so a path and
    // its points are stored together or not at all only when the caller wraps the calls in one
    // transaction.
    QSqlDatabase& db = connection();
    return pedPathInsertRow(db, netId(), "PedestrianPath",
                            PedestrianRowWriter::columns(path, PedestrianRowWriter::Ids::Wide), ownTxn);
}

// Loads the path's row and calls none of the point readers, so a caller who needs the points reads
// them separately. The caller owns the returned object.
PedestrianPathData* PedestrianStoreV6::readPath(long id)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    if (!pedPathSelectRow(query, "PedestrianPath", "pedestrianPathId", netId(), id))
        return nullptr;
    auto* path = new PedestrianPathData;
    PedestrianRowReader::read(query, *path);
    return path;
}

bool PedestrianStoreV6::appendPathIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return pedPathListIds(db, "PedestrianPath", "pedestrianPathId", netId(), ids);
}

// ------------------------------------------------------------------------------------
// Configurations of start and decision points. The record's point id is the one the
// blob carries.
// ------------------------------------------------------------------------------------

bool PedestrianStoreV6::writeStartPointConfig(const PedestrianPathStartPointConfigInfo& config, bool ownTxn)
{
    QSqlDatabase& db = connection();
    // The row is found again through the point id column, while the record gets its point id from
    // the blob, so a change to the writer must keep the two equal.
    return pedPathInsertRow(db, netId(), "PedestrianPathStartPointConfigInfo",
                            PedestrianRowWriter::columns(config, PedestrianRowWriter::Ids::Wide), ownTxn);
}

PedestrianPathStartPointConfigInfo* PedestrianStoreV6::readStartPointConfig(long startPointId)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // A configuration has no id of its own in this lookup: it is found by the id of the start
    // point it belongs to.
    if (!pedPathSelectRow(query, "PedestrianPathStartPointConfigInfo", "pedestrianPathStartPointId", netId(),
                          startPointId))
        return nullptr;
    auto* config = new PedestrianPathStartPointConfigInfo;
    PedestrianRowReader::read(query, *config);
    return config;
}

// The values added are start point ids, ready for readStartPointConfig. Start points without a
// stored configuration do not appear, so the list can be shorter than that of appendStartPointIds.
bool PedestrianStoreV6::appendStartPointConfigIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return pedPathListIds(db, "PedestrianPathStartPointConfigInfo", "pedestrianPathStartPointId", netId(), ids);
}

bool PedestrianStoreV6::writeDecisionPointConfig(const PedestrianDecisionPointConfigInfo& config, bool ownTxn)
{
    QSqlDatabase& db = connection();
    return pedPathInsertRow(db, netId(), "PedestrianDecisionPointConfigInfo",
                            PedestrianRowWriter::columns(config, PedestrianRowWriter::Ids::Wide), ownTxn);
}

PedestrianDecisionPointConfigInfo* PedestrianStoreV6::readDecisionPointConfig(long decisionPointId)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // The key is the id of the decision point. nullptr can simply mean that no configuration was
    // stored for that point.
    if (!pedPathSelectRow(query, "PedestrianDecisionPointConfigInfo", "pedestrianDecisionPointId", netId(),
                          decisionPointId))
        return nullptr;
    auto* config = new PedestrianDecisionPointConfigInfo;
    PedestrianRowReader::read(query, *config);
    return config;
}

bool PedestrianStoreV6::appendDecisionPointConfigIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    // This table is checked separately from PedestrianDecisionPoint, so a database may have the
    // points but not their configurations; that gives true and no ids.
    if (!DBTools_V6::tableExists(db, QStringLiteral("PedestrianDecisionPointConfigInfo")))
        return true;
    return pedPathListIds(db, "PedestrianDecisionPointConfigInfo", "pedestrianDecisionPointId", netId(), ids);
}

// ------------------------------------------------------------------------------------
// Travel-time detectors
// ------------------------------------------------------------------------------------

bool PedestrianStoreV6::writeTravelDetector(PedestrianTravelDetector* detector, bool ownTxn)
{
    QSqlDatabase& db = connection();
    // The null test comes before the dereference below and before a transaction is opened, so a
    // null detector gives false with nothing to roll back.
    if (!detector)
        return false;
    return pedPathInsertRow(db, netId(), "PedestrianTravelDetector", PedestrianRowWriter::columns(*detector), ownTxn);
}

// The caller owns the result. nullptr also comes back when the database has no detector table,
// because the select then fails.
PedestrianTravelDetector* PedestrianStoreV6::readTravelDetector(long id)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    if (!pedPathSelectRow(query, "PedestrianTravelDetector", "pedestrianTravelDetectorId", netId(), id))
        return nullptr;
    auto* detector = new PedestrianTravelDetector;
    PedestrianRowReader::read(query, *detector);
    return detector;
}

bool PedestrianStoreV6::appendTravelDetectorIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    // As for decision points, a missing table means no detectors and is not an error: a caller
    // that loads the whole network can go on with an unchanged list.
    if (!DBTools_V6::tableExists(db, QStringLiteral("PedestrianTravelDetector")))
        return true;
    return pedPathListIds(db, "PedestrianTravelDetector", "pedestrianTravelDetectorId", netId(), ids);
}
