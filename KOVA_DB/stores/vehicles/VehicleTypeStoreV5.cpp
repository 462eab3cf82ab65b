// Writers of the vehicle types and compositions on single-network databases: vehicle types
// and vehicle compositions with their shares. Each statement is prepared once per call; a
// writer with its own transaction never commits a partial record.

#include "VehicleTypeStoreV5.h"

#include <QSqlQuery>

#include "DbFailureList.h"
#include "DemandRowBinder.h"
#include "VehicleComposition.h"
#include "VehicleType.h"

namespace vehiclesdbwrite {

// Runs a bound statement and records its failure.
inline bool execRecorded(QSqlQuery& query)
{
    query.exec();
    return DbFailureList::validateQuery(query);
}

} // namespace vehiclesdbwrite

bool VehicleTypeStoreV5::writeType(const VehicleType& type, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (ownTransaction && !beginWriterTransaction())
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "insert into VehicleType(vehicleTypeCode, vehicleTypeName, Length, lengthSD, width, widthSD, avgSpeed, "
        "speedSD, maxSpeed, avgAcce, acceSD, maxAcce, avgDece, deceSD, maxDece, commercialVehicle, "
        "maxPassengerCapacity) values(:vehicleTypeCode, :vehicleTypeName, :Length, :lengthSD, :width, :widthSD, "
        ":avgSpeed, :speedSD, :maxSpeed, :avgAcce, :acceSD, :maxAcce, :avgDece, :deceSD, :maxDece, "
        ":commercialVehicle, :maxPassengerCapacity)"));
    DemandRowBinder::bind(query, type);
    query.bindValue(QStringLiteral(":commercialVehicle"), type.commercialVehicle);
    query.bindValue(QStringLiteral(":maxPassengerCapacity"), type.maxPassengerCapacity);
    const bool ok = vehiclesdbwrite::execRecorded(query);
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

bool VehicleTypeStoreV5::writeComposition(const VehicleComposition& composition, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (ownTransaction && !beginWriterTransaction())
        return false;
    bool ok = false;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into VehicleConstitutent(VehicleConsCode, name, IsDefault) "
                                     "values(:VehicleConsCode, :name, :IsDefault)"));
        DemandRowBinder::bind(query, composition);
        ok = vehiclesdbwrite::execRecorded(query);
    }
    // The shares only under a written row, up to the first one that fails.
    if (ok) {
        for (const VehicleConsDetail& detail : qAsConst(composition.mlDetail)) {
            if (!writeCompositionDetail(detail, false)) {
                ok = false;
                break;
            }
        }
    }
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

bool VehicleTypeStoreV5::writeCompositionDetail(const VehicleConsDetail& detail, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (ownTransaction && !beginWriterTransaction())
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into VehicleConsDetail(vehicleConsCode, vehicleTypeCode, proportion) "
                                 "values(:vehicleConsCode, :vehicleTypeCode, :proportion)"));
    DemandRowBinder::bind(query, detail);
    const bool ok = vehiclesdbwrite::execRecorded(query);
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}
