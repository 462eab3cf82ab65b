/*
 * Gives the loader interface its default answers: each creation operation returns null and uses
 * none of its arguments. CreateGItemThread::runs() skips a null item, so a kind that a loader does
 * not override adds nothing to the batch and the remaining ids still run.
 */
#include "IRoadNetLoader.h"

GLink* IRoadNetLoader::createGLink(QSqlDatabase&, long, long, bool)
{
    return nullptr;
}

GGuideArrow* IRoadNetLoader::createGGuideArrow(QSqlDatabase&, long, long, bool)
{
    return nullptr;
}

GConnector* IRoadNetLoader::createGConnector(QSqlDatabase&, long, long, bool)
{
    return nullptr;
}

GDecisionPoint* IRoadNetLoader::createGDecisionPoint(QSqlDatabase&, long, long, bool)
{
    return nullptr;
}

GDeparturePoint* IRoadNetLoader::createGDeparturePoint(QSqlDatabase&, long, long, bool)
{
    return nullptr;
}

GVehicleDrivInfoCollector* IRoadNetLoader::createGVehicleDrivInfoCollecter(QSqlDatabase&, long, long, bool)
{
    return nullptr;
}

GVehicleQueueCounter* IRoadNetLoader::createGVehicleQueueCounter(QSqlDatabase&, long, long, bool)
{
    return nullptr;
}

GVehicleTravelDetector* IRoadNetLoader::createGVehicleTravelDetector(QSqlDatabase&, long, long, bool)
{
    return nullptr;
}

GReduceSpeedArea* IRoadNetLoader::createGReduceSpeedArea(QSqlDatabase&, long, long, bool)
{
    return nullptr;
}

GBusStation* IRoadNetLoader::createGBusStation(QSqlDatabase&, long, long, bool)
{
    return nullptr;
}

GBusLine* IRoadNetLoader::createGBusLine(QSqlDatabase&, long, long, bool)
{
    return nullptr;
}

// Virtual in the header, so deleting a loader through an IRoadNetLoader pointer also runs the
// derived destructor.
IRoadNetLoader::~IRoadNetLoader() = default;
