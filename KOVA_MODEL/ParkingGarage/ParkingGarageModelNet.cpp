#include "ParkingGarageModelNet.h"

#include "DBTools.h"
#include "ParkingGarageTables.h"
#include "ParkingRegionStore.h"
#include "ParkingTimeDisStore.h"
#include "TollStationTables.h"

void ParkingGarageModelNet::afterLoadNet()
{
    loadFrom(gDB);
}

bool ParkingGarageModelNet::loadFrom(QSqlDatabase& db)
{
    parkingTimeDisStore().clear();
    parkingRegionStore().clear();
    if (!TollStationTables::holdsModelTables(db))
        return false;
    // Region and stall items with their run-time garages; decision points with routes and
    // shares: not built yet.
    bool ok = parkingRegionStore().load(db);
    return parkingTimeDisStore().load(db) && ok;
}

bool ParkingGarageModelNet::removeItemFromScene(QGraphicsItem*)
{
    return false;
}

void ParkingGarageModelNet::deleteCustomerData()
{
    writeTo(gDB);
}

bool ParkingGarageModelNet::writeTo(QSqlDatabase& db)
{
    return TollStationTables::writeModelRows(db, QStringLiteral("parking model"), [&db] {
        // Rows of removed decision points: not built yet.
        return ParkingGarageTables::createTables(db) && parkingRegionStore().deletePending(db) &&
               parkingTimeDisStore().save(db);
    });
}
