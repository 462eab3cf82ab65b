/*
 * Supplies the fallback behaviour of a network read's hooks, mostly empty bodies or refusals.
 * NetworkReader::openFile calls beforeBuild ahead of emptying the scene, then afterRead,
 * runAfterRead and resetView once the elements are loaded. The bodies that act go through
 * NetCallees and the global pointers.
 */
#include "NetworkReadHooks.h"

#include "CustomerNet.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "KovaPlugin.h"
#include "NetCallees.h"
#include "PedestrianTravelDetector.h"
#include "SimuInterface.h"

NetworkReadHooks::~NetworkReadHooks() = default;

void NetworkReadHooks::rememberPath(const QString&) {}

void NetworkReadHooks::setTitleSuffix(const QString&) {}

void NetworkReadHooks::retitleUpgraded(const QString&) {}

void NetworkReadHooks::beforeBuild()
{
    if (CustomerNet* net = NetCallees::pluginNet())
        net->beforeLoadNet();
}

void NetworkReadHooks::applyRunSettings(const QJsonObject&) {}

void NetworkReadHooks::afterRead()
{
    if (IModelNet* models = NetCallees::modelNet())
        models->afterLoadNet();
    // Without a plug-in net the drawing permission keeps its earlier value and no relations are
    // built here; with one, they are built before its afterLoadNet runs.
    if (CustomerNet* net = NetCallees::pluginNet()) {
        gbIsPermittedToDraw = net->isPermitForCustDraw();
        gpScene->buildRelations();
        net->afterLoadNet();
    }
}

void NetworkReadHooks::runAfterRead(const QJsonObject& config)
{
    if (!config.isEmpty() && gpKovaInterface && gpKovaInterface->simuInterface()) {
        const QJsonValue after = config.value(QStringLiteral("__simuafterload"));
        // toBool gives false for anything but a JSON boolean, so 1 or "true" starts no run.
        if (!after.isUndefined() && !after.isNull() && after.toBool())
            gpKovaInterface->simuInterface()->startSimu();
    }
}

void NetworkReadHooks::resetView()
{
    if (gpView)
        gpView->viewShowGrid();
}

void NetworkReadHooks::afterLoaded() {}

IPedestrianPathConnectivityVerifier* NetworkReadHooks::pedestrianVerifier()
{
    return nullptr;
}

void NetworkReadHooks::pedestrianPointMade(TGraphicsPedestrianPathPoint*) {}

bool NetworkReadHooks::takesPedestrianPaths()
{
    return false;
}

void NetworkReadHooks::takePedestrianPath(long, TGraphicsPedestrianPathStartPoint*, TGraphicsPedestrianPathEndPoint*,
                                          const QList<TGraphicsPedestrianPathPoint*>&)
{}

void NetworkReadHooks::pedestrianPathsTaken() {}

bool NetworkReadHooks::beginPedestrianSettings()
{
    return false;
}

void NetworkReadHooks::takePedestrianStartPointConfig(const PedestrianPathStartPointConfigInfo&) {}

void NetworkReadHooks::takePedestrianDecisionPointConfig(const PedestrianDecisionPointConfigInfo&) {}

void NetworkReadHooks::takePedestrianTravelDetector(PedestrianTravelDetector* detector)
{
    // Ownership came with the call, so the unused detector is freed here; the caller must not
    // touch it afterwards.
    delete detector;
}

void NetworkReadHooks::takePedestrianModelParam(const PedestrianModelParam&) {}

bool NetworkReadHooks::createNetFile(const QString&)
{
    // On false, upgradeFirstGeneration returns before closing the old database, so the
    // first-generation file stays open and writeUpgradedNetwork is not reached.
    return false;
}

void NetworkReadHooks::writeUpgradedNetwork(QSqlDatabase&, long) {}
