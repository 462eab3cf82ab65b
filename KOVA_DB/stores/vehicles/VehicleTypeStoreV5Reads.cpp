// Readers of the vehicle types and compositions on single-network databases. Columns are read
// by name without regard to letter case, a missing column or NULL reading as 0, false or the
// empty text.

#include "VehicleTypeStoreV5.h"

#include <QSqlQuery>

#include "DemandRecordHelper.h"
#include "RoadRows.h"
#include "SpecialWords.h"
#include "VehicleComposition.h"
#include "VehicleType.h"

// Serves both readCompositions and readComposition, so a composition reads the same way in bulk
// and alone. The query must stand on a valid row, and columns must come from that same query.
void VehicleTypeStoreV5::readCompositionRow(const QSqlQuery& query, const dbioroad::RowColumns& columns,
                                            VehicleComposition& composition)
{
    composition.vehicleConsCode = long(columns.whole(query, QStringLiteral("vehicleConsCode")));
    composition.name = columns.text(query, QStringLiteral("name"));
    composition.isDefault = DemandRecordHelper::compositionIsDefault(columns.value(query, QStringLiteral("IsDefault")));
    // Needs the code set above, since the shares are selected by it. The select runs on a query of
    // its own, so the caller's query keeps its place in the rows; if it fails, the composition
    // stays with an empty share list.
    composition.mlDetail = readCompositionDetails(composition.vehicleConsCode);
}

bool VehicleTypeStoreV5::readTypes(QHash<long, VehicleType>& types)
{
    QSqlDatabase& db = connection();
    // Asked before the rows are read but acted on only after the loop, so a failed select returns
    // with the caller's table unchanged.
    const bool addHeavyGoods = DemandRecordHelper::lacksHeavyGoodsVehicleType(db, QString());
    // Kept apart from the keys of types, which may also hold entries the caller put there earlier.
    QList<long> codesRead;

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select * from VehicleType order by vehicleTypeCode")))
        return true;
    const dbioroad::RowColumns columns(query);
    // One index ties a column name to its field: reals.at(i) and vehicleTypeRealField(type, i)
    // must follow the same order, or values land in the wrong fields.
    const QStringList& reals = DemandRecordHelper::vehicleTypeRealColumns();
    while (query.next()) {
        VehicleType type;
        type.vehicleTypeCode = long(columns.whole(query, QStringLiteral("vehicleTypeCode")));
        type.vehicleTypeName = gSpecialWords.trEnToZh(columns.text(query, QStringLiteral("vehicleTypeName")));
        // A NULL reads as 0, not as the record's default.
        for (int i = 0; i < reals.size(); ++i)
            *DemandRecordHelper::vehicleTypeRealField(type, i) = columns.real(query, reals.at(i));
        // Files without the two columns read false and 0.
        type.commercialVehicle = columns.flag(query, QStringLiteral("commercialVehicle"));
        type.maxPassengerCapacity = int(columns.whole(query, QStringLiteral("maxPassengerCapacity")));
        // A code already in the table is overwritten; codesRead still gets one entry per row.
        types.insert(type.vehicleTypeCode, type);
        codesRead << type.vehicleTypeCode;
    }
    // The heavy goods vehicle every network offers, when the file has none: the next save writes it.
    if (addHeavyGoods)
        DemandRecordHelper::addHeavyGoodsVehicleType(types, codesRead);
    return true;
}

// One select lists the compositions and one more per row fetches its shares, so three compositions
// cost four selects.
bool VehicleTypeStoreV5::readCompositions(QHash<long, VehicleComposition>& compositions)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select * from VehicleConstitutent order by vehicleConsCode")))
        return true;
    const dbioroad::RowColumns columns(query);
    while (query.next()) {
        VehicleComposition composition;
        readCompositionRow(query, columns, composition);
        compositions.insert(composition.vehicleConsCode, composition);
    }
    return true;
}

VehicleComposition VehicleTypeStoreV5::readComposition(long consCode)
{
    QSqlDatabase& db = connection();
    // Returned as constructed both when the select fails and when it finds no row, so the caller
    // cannot tell the two cases apart.
    VehicleComposition composition;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (query.exec(
            QStringLiteral("select * from VehicleConstitutent where vehicleConsCode = %1").arg(qlonglong(consCode))) &&
        query.next()) {
        const dbioroad::RowColumns columns(query);
        readCompositionRow(query, columns, composition);
    }
    return composition;
}

QList<VehicleConsDetail> VehicleTypeStoreV5::readCompositionDetails(long consCode)
{
    QSqlDatabase& db = connection();
    // Also the answer when the select fails: an empty list can mean no shares or a failed read.
    QList<VehicleConsDetail> details;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select * from VehicleConsDetail where vehicleConsCode = %1 "
                                   "order by vehicleTypeCode")
                        .arg(qlonglong(consCode))))
        return details;
    const dbioroad::RowColumns columns(query);
    while (query.next()) {
        VehicleConsDetail detail;
        detail.vehicleConsCode = long(columns.whole(query, QStringLiteral("vehicleConsCode")));
        detail.vehicleTypeCode = long(columns.whole(query, QStringLiteral("vehicleTypeCode")));
        detail.proportion = columns.real(query, QStringLiteral("proportion"));
        details.append(detail);
    }
    return details;
}
