#include "TollStationModelNet.h"

#include <QGraphicsItem>

#include <spdlog/spdlog.h>

#include "DBTools.h"
#include "TollLaneStore.h"
#include "TollParkingTimeDisStore.h"
#include "TollStationTables.h"

void TollStationModelNet::afterLoadNet()
{
    loadFrom(gDB);
}

bool TollStationModelNet::loadData()
{
    return loadFrom(gDB);
}

bool TollStationModelNet::loadFrom(QSqlDatabase& db)
{
    tollParkingTimeDisStore().clear();
    tollLaneStore().clear();
    if (!TollStationTables::holdsModelTables(db)) {
        spdlog::info("toll station model: no toll tables in a multi-network database");
        return false;
    }
    // The tables are made when the network is saved (writeTo): opening writes nothing.
    bool ok = tollParkingTimeDisStore().load(db);
    ok = tollLaneStore().load(db) && ok;
    // Toll lane and toll point items, decision points and toll routes: not built yet.
    return ok;
}

bool TollStationModelNet::removeItemFromScene(QGraphicsItem*)
{
    return false;
}

void TollStationModelNet::deleteCustomerData()
{
    writeTo(gDB);
}

bool TollStationModelNet::writeTo(QSqlDatabase& db)
{
    return TollStationTables::writeModelRows(db, QStringLiteral("toll station model"), [&db] {
        bool ok = TollStationTables::createTables(db);
        ok = ok && tollParkingTimeDisStore().save(db);
        ok = ok && tollLaneStore().flushDeletes(db);
        // Rows of removed decision points: not built yet.
        return ok;
    });
}
