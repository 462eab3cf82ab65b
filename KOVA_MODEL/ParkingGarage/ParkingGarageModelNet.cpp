#include "ParkingGarageModelNet.h"

#include "DBTools.h"
#include "ParkingGarageTables.h"
#include "ParkingTimeDisStore.h"
#include "TollStationTables.h"

void ParkingGarageModelNet::afterLoadNet()
{
    loadFrom(gDB);
}

bool ParkingGarageModelNet::loadFrom(QSqlDatabase& db)
{
    parkingTimeDisStore().clear();
    if (!TollStationTables::holdsModelTables(db))
        return false;
    // Parking regions, stalls and run-time garages; decision points with routes and shares: not
    // built yet.
    return parkingTimeDisStore().load(db);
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
        // Rows of removed regions and decision points: not built yet.
        return ParkingGarageTables::createTables(db) && parkingTimeDisStore().save(db);
    });
}
