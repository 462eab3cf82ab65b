#include "TollStationModelNet.h"

#include <QGraphicsItem>

#include <spdlog/spdlog.h>

#include "DBTools.h"
#include "ILane.h"
#include "ILink.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "TollDecision.h"
#include "TollLaneStore.h"
#include "TollParkingTimeDisStore.h"
#include "TollStation.h"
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
    TollStations::clear();
    tollDecisionStore().clear();
    if (!TollStationTables::holdsModelTables(db)) {
        spdlog::info("toll station model: no toll tables in a multi-network database");
        return false;
    }
    // The tables are made when the network is saved (writeTo): opening writes nothing.
    bool ok = tollParkingTimeDisStore().load(db);
    ok = tollLaneStore().load(db) && ok;
    addStoredLanesToStation();
    // Toll lane and toll point items, decision points and toll routes: not built yet.
    return ok;
}

void TollStationModelNet::addStoredLanesToStation()
{
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    for (const TollLane& stored : tollLaneStore().storedLanes()) {
        if (stored.isOnLink) {
            ILink* link = net ? net->findLink(stored.roadID) : nullptr;
            bool laneFound = false;
            for (ILane* lane : link ? link->lanes() : QList<ILane*>())
                laneFound = laneFound || lane->id() == stored.laneID;
            if (!laneFound) {
                spdlog::warn("toll lane {} skipped: its link {} or lane {} is not in the network", stored.ID,
                             stored.roadID, stored.laneID);
                continue;
            }
        }
        TollStations::addTollLane(QSharedPointer<TollLane>::create(stored));
    }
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
        // The station's toll lanes with their points (their scene items will write them).
        for (const QSharedPointer<TollLane>& lane : TollStations::allTollLanes())
            ok = ok && tollLaneStore().save(db, *lane);
        // Rows of removed decision points: not built yet.
        return ok;
    });
}
