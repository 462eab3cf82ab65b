// What the network loader of the main window offers the loading workers: one operation per
// item kind that reads the record with the given network id and id through the given
// connection and builds its scene item. The loader enters each new item into the scene's list
// of its kind (links and connectors also into the scene's id tables), returns an item the
// scene already holds for the id as it is, and adds the item to the toolkit scene only when
// the flag asks for it; null when the record is missing or incomplete. Every body here
// answers null, so a loader overrides only the kinds it loads.
//
// Threads: called in the GUI thread (the workers' runs() execute there).
#pragma once
#include "KovaNetGlobal.h"

class QSqlDatabase;
class GLink;
class GGuideArrow;
class GConnector;
class GDecisionPoint;
class GDeparturePoint;
class GVehicleDrivInfoCollector;
class GVehicleQueueCounter;
class GVehicleTravelDetector;
class GReduceSpeedArea;
class GBusStation;
class GBusLine;

class KOVA_NET_EXPORT IRoadNetLoader
{
public:
    IRoadNetLoader() = default;
    IRoadNetLoader(const IRoadNetLoader&) = default;
    IRoadNetLoader& operator=(const IRoadNetLoader&) = default;

    virtual GLink* createGLink(QSqlDatabase& db, long netId, long id, bool addToScene);
    virtual GGuideArrow* createGGuideArrow(QSqlDatabase& db, long netId, long id, bool addToScene);
    virtual GConnector* createGConnector(QSqlDatabase& db, long netId, long id, bool addToScene);
    virtual GDecisionPoint* createGDecisionPoint(QSqlDatabase& db, long netId, long id, bool addToScene);
    virtual GDeparturePoint* createGDeparturePoint(QSqlDatabase& db, long netId, long id, bool addToScene);
    virtual GVehicleDrivInfoCollector* createGVehicleDrivInfoCollecter(QSqlDatabase& db, long netId, long id,
                                                                       bool addToScene);
    virtual GVehicleQueueCounter* createGVehicleQueueCounter(QSqlDatabase& db, long netId, long id, bool addToScene);
    virtual GVehicleTravelDetector* createGVehicleTravelDetector(QSqlDatabase& db, long netId, long id,
                                                                 bool addToScene);
    virtual GReduceSpeedArea* createGReduceSpeedArea(QSqlDatabase& db, long netId, long id, bool addToScene);
    virtual GBusStation* createGBusStation(QSqlDatabase& db, long netId, long id, bool addToScene);
    virtual GBusLine* createGBusLine(QSqlDatabase& db, long netId, long id, bool addToScene);
    virtual ~IRoadNetLoader();
};
