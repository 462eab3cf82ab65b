// Vehicle types and vehicle compositions (with their per-type shares) of one network in a
// multi-network database. The readers fill tables the caller owns and take no lock: the
// loader calls them from its own thread before anything else reads those tables.
#include "VehicleTypeStoreV6.h"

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
    // Names and placeholders both come from this one list, so they cannot drift apart: its three
    // fixed entries give "NetId, vehicleTypeCode, vehicleTypeName" and ":NetId, :vehicleTypeCode,
    // :vehicleTypeName".
    QStringList columns = {QStringLiteral("NetId"), QStringLiteral("vehicleTypeCode"),
                           QStringLiteral("vehicleTypeName")};
    // readTypes walks this same helper list, so a column added there is both written and read
    // here. Its placeholder then has to be bound under the same name in writeType.
    columns.append(DemandRecordHelper::vehicleTypeRealColumns());
    QStringList binds;
    for (const QString& column : qAsConst(columns))
        binds.append(QLatin1Char(':') + column);
    // The two-argument arg fills both markers in one pass, so text put in for %1 is not searched
    // again for %2.
    return QStringLiteral("insert into VehicleType(%1) values(%2)")
        .arg(columns.join(QStringLiteral(", ")), binds.join(QStringLiteral(", ")));
}

} // namespace

// ------------------------------------------------------------------------------------
// Writers
// ------------------------------------------------------------------------------------

bool VehicleTypeStoreV6::writeType(const VehicleType& type, bool ownTxn)
{
    QSqlDatabase& db = connection();
    // Leaves before any statement when the transaction cannot start, so there is nothing to
    // finish.
    if (ownTxn && !beginOwnTransaction())
        return false;
    QSqlQuery query(db);
    query.prepare(dbV6VehicleTypeInsert());
    // The network comes from the store, not from the record; DemandRowBinder binds the record's
    // own values by name.
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId()));
    DemandRowBinder::bind(query, type);
    // The result of exec is dropped because validateQuery judges the query afterwards and records
    // a failure.
    query.exec();
    const bool ok = DbFailureList::validateQuery(query);
    if (ownTxn)
        return finishOwnTransaction(ok);
    return ok;
}

// Also the step writeComposition runs per share; it passes false, so the insert belongs to the
// transaction around the composition and is not finished here.
bool VehicleTypeStoreV6::writeCompositionDetail(const VehicleConsDetail& detail, bool ownTxn)
{
    QSqlDatabase& db = connection();
    if (ownTxn && !beginOwnTransaction())
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into VehicleConsDetail(NetId, vehicleConsCode, vehicleTypeCode, proportion) "
                                 "values(:NetId, :vehicleConsCode, :vehicleTypeCode, :proportion)"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId()));
    DemandRowBinder::bind(query, detail);
    query.exec();
    const bool ok = DbFailureList::validateQuery(query);
    if (ownTxn)
        return finishOwnTransaction(ok);
    return ok;
}

// Writes the parent row, then its shares, and folds both outcomes into one answer. With three
// shares of which the second fails, the third is not tried, ok becomes false, and with ownTxn the
// row and the first share are rolled back together. Without ownTxn they stay in the caller's
// transaction, which has to be rolled back there.
bool VehicleTypeStoreV6::writeComposition(const VehicleComposition& composition, bool ownTxn)
{
    QSqlDatabase& db = connection();
    if (ownTxn && !beginOwnTransaction())
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into VehicleConstitutent(NetId, VehicleConsCode, name, IsDefault) "
                                 "values(:NetId, :VehicleConsCode, :name, :IsDefault)"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId()));
    DemandRowBinder::bind(query, composition);
    // Kept because the loop needs the outcome now, while validateQuery looks at the query only
    // after it.
    const bool rowWritten = query.exec();

    // The details only under a written row, up to the first one that fails.
    bool detailsOk = true;
    if (rowWritten) {
        for (const VehicleConsDetail& detail : qAsConst(composition.mlDetail)) {
            if (!writeCompositionDetail(detail, false)) {
                detailsOk = false;
                break;
            }
        }
    }
    // validateQuery stands first so that it runs even when a share failed; behind a false
    // detailsOk the && would skip it. When the row itself failed, detailsOk is still true and
    // validateQuery alone makes the answer false.
    const bool ok = DbFailureList::validateQuery(query) && detailsOk;
    if (ownTxn)
        return finishOwnTransaction(ok);
    return ok;
}

// ------------------------------------------------------------------------------------
// Readers
// ------------------------------------------------------------------------------------

bool VehicleTypeStoreV6::readTypes(QHash<long, VehicleType>& types)
{
    QSqlDatabase& db = connection();
    // The filter ends in AND so that a further condition can follow it: for network 3 it reads
    // "NetId = 3 AND ".
    const bool addHeavyGoods = DemandRecordHelper::lacksHeavyGoodsVehicleType(
        db, QStringLiteral("NetId = %1 AND ").arg(QString::number(qlonglong(netId()))));
    QList<long> codesRead;

    QSqlQuery query(db);
    // The result is not checked: after a failed select next() answers false, the loop is skipped
    // and the steps below it still run.
    query.exec(QStringLiteral("select * from VehicleType where NetId = %1 order by vehicleTypeCode")
                   .arg(QString::number(qlonglong(netId()))));
    // Position i has to mean the same column in this list and in vehicleTypeRealField, since the
    // loop below pairs them by index alone.
    const QStringList& reals = DemandRecordHelper::vehicleTypeRealColumns();
    while (query.next()) {
        VehicleType type;
        type.vehicleTypeCode = long(DBTools_V6::columnValue(query, QStringLiteral("vehicleTypeCode")).toLongLong());
        type.vehicleTypeName =
            gSpecialWords.trEnToZh(DBTools_V6::columnValue(query, QStringLiteral("vehicleTypeName")).toString());
        // A NULL reads as 0, not as the record's default.
        for (int i = 0; i < reals.size(); ++i)
            *DemandRecordHelper::vehicleTypeRealField(type, i) = DBTools_V6::columnValue(query, reals.at(i)).toDouble();
        types.insert(type.vehicleTypeCode, type);
        codesRead << type.vehicleTypeCode;
    }
    // The heavy goods vehicle every network offers, when the file has none: in memory only, the
    // next save writes it (a read writes nothing into the file).
    if (addHeavyGoods)
        DemandRecordHelper::addHeavyGoodsVehicleType(types, codesRead);
    return true;
}

// The query must already stand on a row. Values are looked up by column name, so the order of the
// selected columns does not matter.
void VehicleTypeStoreV6::readCompositionRow(const QSqlQuery& query, VehicleComposition& composition)
{
    composition.vehicleConsCode = long(DBTools_V6::columnValue(query, QStringLiteral("vehicleConsCode")).toLongLong());
    composition.name = DBTools_V6::columnValue(query, QStringLiteral("name")).toString();
    composition.isDefault =
        DemandRecordHelper::compositionIsDefault(DBTools_V6::columnValue(query, QStringLiteral("IsDefault")));
    // Comes after the code is set, because that code selects the shares. They arrive through a
    // separate query on the same connection, leaving the caller's query on its row.
    composition.mlDetail = readCompositionDetails(composition.vehicleConsCode);
}

bool VehicleTypeStoreV6::readCompositions(QHash<long, VehicleComposition>& compositions)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from VehicleConstitutent where NetId = %1 order by vehicleConsCode")
                   .arg(QString::number(qlonglong(netId()))));
    while (query.next()) {
        VehicleComposition composition;
        readCompositionRow(query, composition);
        // Inserted only once its shares are loaded, because the table keeps a copy that later
        // changes to the local would not reach.
        compositions.insert(composition.vehicleConsCode, composition);
    }
    return true;
}

VehicleComposition VehicleTypeStoreV6::readComposition(long consCode)
{
    QSqlDatabase& db = connection();
    VehicleComposition composition;
    QSqlQuery query(db);
    // Both keys are needed, as two networks may use the same composition code.
    query.exec(QStringLiteral("select * from VehicleConstitutent where NetId = %1 and vehicleConsCode = %2")
                   .arg(QString::number(qlonglong(netId())), QString::number(qlonglong(consCode))));
    // Only the first row counts; with no row or a failed select the default composition goes back.
    if (query.next())
        readCompositionRow(query, composition);
    return composition;
}

QList<VehicleConsDetail> VehicleTypeStoreV6::readCompositionDetails(long consCode)
{
    QSqlDatabase& db = connection();
    QList<VehicleConsDetail> details;
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from VehicleConsDetail where NetId = %1 and vehicleConsCode = %2 "
                              "order by vehicleTypeCode")
                   .arg(QString::number(qlonglong(netId())), QString::number(qlonglong(consCode))));
    while (query.next()) {
        VehicleConsDetail detail;
        // A NULL converts to 0 here and in the two fields below, so an incomplete row still
        // becomes an entry.
        detail.vehicleConsCode = long(DBTools_V6::columnValue(query, QStringLiteral("vehicleConsCode")).toLongLong());
        detail.vehicleTypeCode = long(DBTools_V6::columnValue(query, QStringLiteral("vehicleTypeCode")).toLongLong());
        detail.proportion = DBTools_V6::columnValue(query, QStringLiteral("proportion")).toDouble();
        details.append(detail);
    }
    return details;
}
