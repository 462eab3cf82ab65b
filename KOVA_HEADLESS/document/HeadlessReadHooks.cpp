/*
 * Passes what a network read produces on to the kernel settings, the simulation interface and the
 * active pedestrian manager. Points and paths look the active manager up at each call, while
 * settings rows go to the one manager that beginPedestrianSettings fixed, so that call has to come
 * before them. It also records that manager at file scope, where it outlives the hooks object and
 * a later save can find it.
 */
#include "HeadlessReadHooks.h"

#include <QPointer>
#include <QSqlDatabase>

#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetworkRunSettings.h"
#include "PedestrianDecisionPointConfigInfo.h"
#include "PedestrianModel.h"
#include "PedestrianModelParam.h"
#include "PedestrianPath.h"
#include "PedestrianPathStartPointConfigInfo.h"
#include "PedestrianTravelDetector.h"
#include "PedestriansManager.h"
#include "SimuInterfaceBaseImpl.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsPedestrianPathPoint.h"
#include "TGraphicsPedestrianPathStartPoint.h"

namespace {
// The manager that took the pedestrian settings at the last read; cleared when that manager goes
// (a new one must never pass for it).
QPointer<PedestriansManager> gpPedestrianSettingsHolder;
} // namespace

// Both conditions must hold: if manager A took the settings and B is active now, the answer is
// null, though A still exists.
PedestriansManager* HeadlessReadHooks::pedestrianSettingsHolder()
{
    PedestriansManager* active = PedestrianModel::activeManager();
    return active && active == gpPedestrianSettingsHolder ? active : nullptr;
}

void HeadlessReadHooks::applyRunSettings(const QJsonObject& config)
{
    NetworkRunSettings::applyConfig(config);
}

void HeadlessReadHooks::afterLoaded()
{
    // The cast gives null for any other kind of simulation interface, and the snapshot step is
    // then skipped.
    if (gpKovaInterface)
        if (auto* simu = dynamic_cast<SimuInterfaceBaseImpl*>(gpKovaInterface->simuInterface()))
            simu->loadSnapshotByConfig();
}

IPedestrianPathConnectivityVerifier* HeadlessReadHooks::pedestrianVerifier()
{
    return PedestrianModel::activeManager();
}

void HeadlessReadHooks::pedestrianPointMade(TGraphicsPedestrianPathPoint* point)
{
    // The point is tied to the manager active at this moment; one activated later does not hear
    // its removals. Qt drops the connections when either side is destroyed.
    PedestriansManager* manager = PedestrianModel::activeManager();
    if (!manager)
        return;
    QObject::connect(point, &TGraphicsPedestrianPathPoint::sigPointRemoved, manager,
                     &PedestriansManager::onRemovePedestrianPathPoint);
    QObject::connect(point, &TGraphicsPedestrianPathPoint::sigStartPointRemoved, manager,
                     &PedestriansManager::onPedestrianPathStartPointRemoved);
    QObject::connect(point, &TGraphicsPedestrianPathPoint::sigEndPointRemoved, manager,
                     &PedestriansManager::onPedestrianPathEndPointRemoved);
}

bool HeadlessReadHooks::takesPedestrianPaths()
{
    return PedestrianModel::activeManager() != nullptr;
}

void HeadlessReadHooks::takePedestrianPath(long id, TGraphicsPedestrianPathStartPoint* start,
                                           TGraphicsPedestrianPathEndPoint* end,
                                           const QList<TGraphicsPedestrianPathPoint*>& middle)
{
    // The path is built only when a manager is there to receive it; otherwise the points are left
    // untouched.
    if (PedestriansManager* manager = PedestrianModel::activeManager())
        manager->addPedestrianPath(new PedestrianPath(id, start, end, middle, manager), false);
}

void HeadlessReadHooks::pedestrianPathsTaken()
{
    if (PedestriansManager* manager = PedestrianModel::activeManager())
        manager->afterAllPedestrianAreasLoaded();
}

bool HeadlessReadHooks::beginPedestrianSettings()
{
    mpSettingsManager = PedestrianModel::activeManager();
    if (mpSettingsManager)
        mpSettingsManager->clearNetworkSettings();
    // Assigned even when null, so a read without an active manager also forgets the holder of the
    // read before.
    gpPedestrianSettingsHolder = mpSettingsManager;
    return mpSettingsManager != nullptr;
}

void HeadlessReadHooks::takePedestrianStartPointConfig(const PedestrianPathStartPointConfigInfo& info)
{
    // The pointer is a plain one, so the manager has to stay alive until the last settings row is
    // handed over.
    if (mpSettingsManager)
        mpSettingsManager->updatePedestrianPathStartPointConfigInfo(info.id, info);
}

void HeadlessReadHooks::takePedestrianDecisionPointConfig(const PedestrianDecisionPointConfigInfo& info)
{
    if (mpSettingsManager)
        mpSettingsManager->updatePedestrianDecisionPointConfigInfo(info.id, info);
}

// Takes over the detector: without a manager it is deleted here, so the caller must not use the
// pointer afterwards.
void HeadlessReadHooks::takePedestrianTravelDetector(PedestrianTravelDetector* detector)
{
    if (mpSettingsManager)
        mpSettingsManager->addPedestrianTravelDetector(detector);
    else
        delete detector;
}

void HeadlessReadHooks::takePedestrianModelParam(const PedestrianModelParam& param)
{
    if (mpSettingsManager)
        mpSettingsManager->setPedestrianModelParam(param);
}
