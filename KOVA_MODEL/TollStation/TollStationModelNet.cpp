#include "TollStationModelNet.h"

#include <QGraphicsItem>

#include <algorithm>

#include <spdlog/spdlog.h>

#include "DBTools.h"
#include "ILane.h"
#include "ILink.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "TollDecision.h"
#include "TollDecisionRecords.h"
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
    tollDecisionRecords().clear();
    if (!TollStationTables::holdsModelTables(db)) {
        spdlog::info("toll station model: no toll tables in a multi-network database");
        return false;
    }
    // The tables are made when the network is saved (writeTo): opening writes nothing.
    bool ok = tollParkingTimeDisStore().load(db);
    ok = tollLaneStore().load(db) && ok;
    addStoredLanesToStation();
    ok = tollDecisionRecords().load(db) && ok;
    registerStoredDecisionPoints();
    // Toll lane, toll point and decision point items: not built yet.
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

void TollStationModelNet::registerStoredDecisionPoints()
{
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    for (const TollDecisionPoint& stored : tollDecisionRecords().records()) {
        if (!net || !net->findLink(stored.linkID)) {
            spdlog::warn("toll decision point {} skipped: its link {} is not in the network", stored.id, stored.linkID);
            continue;
        }
        auto point = std::make_shared<TollDecisionPoint>(stored);
        // Routes to toll lanes that did not load are dropped with the lanes.
        point->routings.erase(std::remove_if(point->routings.begin(), point->routings.end(),
                                             [&](const std::shared_ptr<TollRouting>& r) {
                                                 if (TollStations::findTollLane(r->tollLaneID))
                                                     return false;
                                                 spdlog::warn("toll route {} of decision point {} skipped: its toll "
                                                              "lane {} is gone",
                                                              r->id, stored.id, r->tollLaneID);
                                                 return true;
                                             }),
                              point->routings.end());
        TollDecisionPoints::registerPoint(point);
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
        // Removed decision points before removed toll lanes: their routes refer to the lanes.
        ok = ok && tollDecisionRecords().deletePending(db);
        ok = ok && tollLaneStore().flushDeletes(db);
        // The station's toll lanes with their points and the registered decision points (their
        // scene items will write them).
        for (const QSharedPointer<TollLane>& lane : TollStations::allTollLanes())
            ok = ok && tollLaneStore().save(db, *lane);
        for (const auto& point : qAsConst(tollDecisionStore().points))
            ok = ok && tollDecisionRecords().save(db, *point);
        return ok;
    });
}
