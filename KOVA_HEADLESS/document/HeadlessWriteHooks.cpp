#include "HeadlessWriteHooks.h"

#include <QSqlDatabase>

#include "HeadlessReadHooks.h"
#include "NetworkReader.h"
#include "NetworkRunSettings.h"
#include "PedestrianPath.h"
#include "PedestriansManager.h"
#include "TGraphicsPedestrianPathPoint.h"

bool HeadlessWriteHooks::writesRunSettings()
{
    return true;
}

bool HeadlessWriteHooks::writeRunSettings(QSqlDatabase& db, long netId)
{
    return NetworkRunSettings::write(db, netId);
}

bool HeadlessWriteHooks::holdsPedestrianModelRows()
{
    return HeadlessReadHooks::pedestrianSettingsHolder() != nullptr;
}

PedestrianModelRows HeadlessWriteHooks::pedestrianModelRows()
{
    PedestrianModelRows rows;
    PedestriansManager* manager = HeadlessReadHooks::pedestrianSettingsHolder();
    if (!manager)
        return rows;
    for (TGraphicsPedestrianPathPoint* point : manager->getAllPedestrianPathMiddlePoints())
        rows.middlePoints.append(point->getDbData());
    for (PedestrianPath* path : manager->getAllPedestrianPaths())
        rows.paths.append(path->getDbData());
    rows.startPointConfigs = manager->getPedestrianPathStartPointConfigInfo();
    rows.decisionPointConfigs = manager->getPedestrianDecisionPointConfigInfo();
    rows.travelDetectors = manager->getAllPedestrianTravelDetectorData();
    rows.param = manager->getPedestrianModelParam();
    return rows;
}

void HeadlessWriteHooks::readSaved(QSqlDatabase& db, const QString& path)
{
    HeadlessReadHooks hooks;
    NetworkReader(mpObserver, &hooks).readPlainFile(db, path, -1);
}
