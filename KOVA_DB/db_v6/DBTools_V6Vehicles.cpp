// Vehicle types and vehicle compositions (with their per-type shares) of one network in a
// multi-network database. The readers fill tables the caller owns and take no lock: the
// loader calls them from its own thread before anything else reads those tables.
#include "DBTools_V6.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

#include "DbFailureList.h"
#include "DemandRecordHelper.h"
#include "DemandRowBinder.h"
#include "SpecialWords.h"
#include "VehicleComposition.h"
#include "VehicleType.h"

namespace {

// The statement that writes a whole VehicleType row, every value a named bind.
QString dbV6VehicleTypeInsert()
{
    // The column list drives both halves of the statement: NetId, vehicleTypeCode, ... becomes
    // "insert into VehicleType(NetId, vehicleTypeCode, ...) values(:NetId, :vehicleTypeCode,
    // ...)". Whatever binds the row must therefore use the column names exactly as they stand
    // here.
    QStringList columns = {QStringLiteral("NetId"), QStringLiteral("vehicleTypeCode"),
                           QStringLiteral("vehicleTypeName")};
    // selectVehicleType reads its real-valued columns from this same list, so a column added to it
    // is written and read alike.
    columns.append(DemandRecordHelper::vehicleTypeRealColumns());
    QStringList binds;
    for (const QString& column : qAsConst(columns))
        binds.append(QLatin1Char(':') + column);
    return QStringLiteral("insert into VehicleType(%1) values(%2)")
        .arg(columns.join(QStringLiteral(", ")), binds.join(QStringLiteral(", ")));
}

} // namespace

// ------------------------------------------------------------------------------------
// Writers
// ------------------------------------------------------------------------------------

bool DBTools_V6::insertVehicleType(QSqlDatabase& db, long netId, VehicleType type, bool ownTxn)
{
    // With ownTxn the row gets a transaction of its own, opened here and settled at the end.
    // Without it the row joins whatever the caller has open, and the caller decides what becomes
    // of it.
    if (ownTxn && !beginOwnTransaction(db))
        return false;
    QSqlQuery query(db);
    query.prepare(dbV6VehicleTypeInsert());
    // QVariant has no constructor for long, so the id is widened before it is bound.
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    DemandRowBinder::bind(query, type);
    query.exec();
    const bool ok = DbFailureList::validateQuery(query);
    // The outcome is handed on so that the transaction can be settled by it; the caller gets the
    // answer of that step, not ok itself.
    if (ownTxn)
        return finishOwnTransaction(db, ok);
    return ok;
}

// Writes one share row: a vehicle type and its proportion within a composition.
// insertVehicleConstitutent calls it per detail with ownTxn false, so the shares stay in the
// composition's transaction.
bool DBTools_V6::insertVehicleConsDetail(QSqlDatabase& db, long netId, VehicleConsDetail detail, bool ownTxn)
{
    if (ownTxn && !beginOwnTransaction(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into VehicleConsDetail(NetId, vehicleConsCode, vehicleTypeCode, proportion) "
                                 "values(:NetId, :vehicleConsCode, :vehicleTypeCode, :proportion)"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    DemandRowBinder::bind(query, detail);
    query.exec();
    const bool ok = DbFailureList::validateQuery(query);
    if (ownTxn)
        return finishOwnTransaction(db, ok);
    return ok;
}

// Writes the composition row and then its shares as one unit: with ownTxn a single transaction
// covers them all and is settled once, after the last share tried.
bool DBTools_V6::insertVehicleConstitutent(QSqlDatabase& db, long netId, VehicleComposition composition, bool ownTxn)
{
    if (ownTxn && !beginOwnTransaction(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into VehicleConstitutent(NetId, VehicleConsCode, name, IsDefault) "
                                 "values(:NetId, :VehicleConsCode, :name, :IsDefault)"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    DemandRowBinder::bind(query, composition);
    const bool rowWritten = query.exec();

    // The details only under a written row, up to the first one that fails.
    bool detailsOk = true;
    if (rowWritten) {
        for (const VehicleConsDetail& detail : qAsConst(composition.mlDetail)) {
            // If the second of three details fails, the first has been written, the third is not
            // tried, and the whole insert reports false.
            if (!insertVehicleConsDetail(db, netId, detail, false)) {
                detailsOk = false;
                break;
            }
        }
    }
    // validateQuery stands on the left so that it runs even when a detail has failed. The query
    // still holds the composition's own statement, as the details use queries of their own.
    const bool ok = DbFailureList::validateQuery(query) && detailsOk;
    if (ownTxn)
        return finishOwnTransaction(db, ok);
    return ok;
}

// ------------------------------------------------------------------------------------
// Readers
// ------------------------------------------------------------------------------------

bool DBTools_V6::selectVehicleType(QSqlDatabase& db, long netId, QHash<long, VehicleType>& types)
{
    // The condition ends in AND because the helper gets it as a prefix; for network 3 it is "NetId
    // = 3 AND ".
    const bool addHeavyGoods = DemandRecordHelper::lacksHeavyGoodsVehicleType(
        db, QStringLiteral("NetId = %1 AND ").arg(QString::number(qlonglong(netId))));
    // Keeps the codes in the order read, which the hash can't do, and holds only this network's
    // codes even if the caller's table already has others.
    QList<long> codesRead;

    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from VehicleType where NetId = %1 order by vehicleTypeCode")
                   .arg(QString::number(qlonglong(netId))));
    // Column names and record fields are paired by index, so this list and vehicleTypeRealField
    // must keep the same order.
    const QStringList& reals = DemandRecordHelper::vehicleTypeRealColumns();
    while (query.next()) {
        VehicleType type;
        type.vehicleTypeCode = long(columnValue(query, QStringLiteral("vehicleTypeCode")).toLongLong());
        type.vehicleTypeName = gSpecialWords.trEnToZh(columnValue(query, QStringLiteral("vehicleTypeName")).toString());
        // A NULL reads as 0, not as the record's default.
        for (int i = 0; i < reals.size(); ++i)
            *DemandRecordHelper::vehicleTypeRealField(type, i) = columnValue(query, reals.at(i)).toDouble();
        // The table is not cleared first; an entry already under this code is replaced.
        types.insert(type.vehicleTypeCode, type);
        codesRead << type.vehicleTypeCode;
    }
    // The heavy goods vehicle every network offers, when the file has none: in memory only, the
    // next save writes it (a read writes nothing into the file).
    if (addHeavyGoods)
        DemandRecordHelper::addHeavyGoodsVehicleType(types, codesRead);
    return true;
}

// The query must already stand on a row. It stays open while the details are read through a second
// query on the same connection.
void DBTools_V6::readVehicleComposition(QSqlDatabase& db, long netId, const QSqlQuery& query,
                                        VehicleComposition& composition)
{
    composition.vehicleConsCode = long(columnValue(query, QStringLiteral("vehicleConsCode")).toLongLong());
    composition.name = columnValue(query, QStringLiteral("name")).toString();
    composition.isDefault = DemandRecordHelper::compositionIsDefault(columnValue(query, QStringLiteral("IsDefault")));
    // Uses the code just read from the row, so it has to follow that assignment.
    composition.mlDetail = selectVehicleConsDetail(db, netId, composition.vehicleConsCode);
}

bool DBTools_V6::selectVehicleConstitutent(QSqlDatabase& db, long netId, QHash<long, VehicleComposition>& compositions)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from VehicleConstitutent where NetId = %1 order by vehicleConsCode")
                   .arg(QString::number(qlonglong(netId))));
    while (query.next()) {
        VehicleComposition composition;
        readVehicleComposition(db, netId, query, composition);
        // As with the vehicle types, the last row read under a code wins.
        compositions.insert(composition.vehicleConsCode, composition);
    }
    return true;
}

// Without a matching row, the result is a composition as its constructor leaves it; no separate
// signal tells the caller so.
VehicleComposition DBTools_V6::selectVehicleComposition(QSqlDatabase& db, long netId, long consCode)
{
    VehicleComposition composition;
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from VehicleConstitutent where NetId = %1 and vehicleConsCode = %2")
                   .arg(QString::number(qlonglong(netId)), QString::number(qlonglong(consCode))));
    if (query.next())
        readVehicleComposition(db, netId, query, composition);
    return composition;
}

// An empty list stands both for a composition without shares and for a statement that did not run.
QList<VehicleConsDetail> DBTools_V6::selectVehicleConsDetail(QSqlDatabase& db, long netId, long consCode)
{
    QList<VehicleConsDetail> details;
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from VehicleConsDetail where NetId = %1 and vehicleConsCode = %2 "
                              "order by vehicleTypeCode")
                   .arg(QString::number(qlonglong(netId)), QString::number(qlonglong(consCode))));
    while (query.next()) {
        VehicleConsDetail detail;
        detail.vehicleConsCode = long(columnValue(query, QStringLiteral("vehicleConsCode")).toLongLong());
        detail.vehicleTypeCode = long(columnValue(query, QStringLiteral("vehicleTypeCode")).toLongLong());
        detail.proportion = columnValue(query, QStringLiteral("proportion")).toDouble();
        details.append(detail);
    }
    return details;
}
