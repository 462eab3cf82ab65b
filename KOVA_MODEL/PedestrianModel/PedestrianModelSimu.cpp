#include "PedestrianModelSimu.h"

#include <QJsonObject>

#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaSettings.h"
#include "KovaSimuGlobals.h"
#include "RunContext.h"
#include "SimuInterface.h"

PedestriansManager::RunSettings PedestrianModelSimu::currentRunSettings(bool cachePerRegion)
{
    // Asked before the run takes its copy: the open network's settings.
    const ::RunSettings& run = RunContext::settings();
    PedestriansManager::RunSettings settings;
    settings.simuAccuracy = qMax(1, run.simuAccuracy);
    settings.workerCount = qMax(1, run.threadCount);
    settings.recordTrace = run.recordPedestrianTrace;
    settings.poissonArrivals = run.pedestrianDistWithPossion;
    // The arrival choice the user stored (行人生成分布) holds for every run from its start, also
    // when the window was not opened since the program started.
    const QString key = KovaSettings::simulationKey();
    const QString name = QStringLiteral("mbPedestrianDistWithPossion");
    if (KovaSettings::hasValue(key, name))
        settings.poissonArrivals = KovaSettings::readValue(key, name).toBool();
    const QJsonObject config = gpKovaInterface ? gpKovaInterface->config() : QJsonObject();
    const QJsonValue cache = config.value(QStringLiteral("__enablecachepedestriansinregion"));
    // Only a JSON bool sets the switch: a missing or other value keeps the last one taken.
    settings.cachePerRegion = cache.isBool() ? cache.toBool() : cachePerRegion;
    return settings;
}

void PedestrianModelSimu::beforeStart(bool& keepOn)
{
    Q_UNUSED(keepOn)
    mpManager->prepareRun(currentRunSettings(mpManager->runSettings().cachePerRegion));
    mbNoBoardingAreaInRun = !mpManager->hasBoardingAreas();
}

void PedestrianModelSimu::afterStop()
{
    mbNoBoardingAreaInRun = false;
    mpManager->stopSimu();
}

void PedestrianModelSimu::afterOneStep()
{
    // The kernel's clock of the batch, which the simulation interface reports too; read here
    // also when the host has no simulation interface of the kernel's (a headless run).
    mpManager->calcOneStep(int(RunContext::liveSimuTimeMs()));
}

void PedestrianModelSimu::writeSimuResult(QString dataDir)
{
    mpManager->writePedestrianSimuResult(dataDir);
}

bool PedestrianModelSimu::calcAcce(IVehicle* vehicle, double& acce)
{
    return mayDecideVehicles() && mpManager->calcAcce(vehicle, acce);
}

bool PedestrianModelSimu::calcChangeLaneSafeDist(IVehicle* vehicle, double& dist)
{
    return mayDecideVehicles() && mpManager->calcChangeLaneSafeDist(vehicle, dist);
}

void PedestrianModelSimu::busArriving(IVehicle* vehicle, IBusStationLine* stationLine, int alightingCount,
                                      int alightingTime, int boardingCount, int boardingTime)
{
    mpManager->busArriving(vehicle, stationLine, alightingCount, alightingTime, boardingCount, boardingTime);
}

void PedestrianModelSimu::busOnLeaving(IVehicle* vehicle, IBusStationLine* stationLine)
{
    mpManager->busOnLeaving(vehicle, stationLine);
}

bool PedestrianModelSimu::shouldHookUpPedestrian(IVehicle* vehicle, long& laneNumber)
{
    return mayDecideVehicles() && mpManager->shouldHookUp(vehicle, laneNumber);
}
