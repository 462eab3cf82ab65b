/*
 * Carries what a network read finds to the places that keep it: the main window's title and stored
 * path, the view, the run settings and the pedestrian manager. The pedestrian settings calls
 * depend on order: beginPedestrianSettings picks and clears the manager, and the take calls after
 * it feed that same one. Points and paths instead look up the active manager at each call. Work
 * that needs a missing window or manager is skipped, and an upgraded network goes out again
 * through the writer with WindowWriteHooks.
 */
#include "WindowReadHooks.h"

#include <QSqlDatabase>
#include <memory>

#include "GraphicsView.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "KovaSettings.h"
#include "NetFileCommands.h"
#include "NetworkRunSettings.h"
#include "NetworkViewWindow.h"
#include "NetworkWriter.h"
#include "PedestrianDecisionPointConfigInfo.h"
#include "PedestrianModel.h"
#include "PedestrianModelAccess.h"
#include "PedestrianModelParam.h"
#include "PedestrianPath.h"
#include "PedestrianPathStartPointConfigInfo.h"
#include "PedestrianTravelDetector.h"
#include "PedestriansManager.h"
#include "SaveDataWatcherWindow.h"
#include "SimuInterfaceBaseImpl.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsPedestrianPathPoint.h"
#include "TGraphicsPedestrianPathStartPoint.h"
#include "WindowWriteHooks.h"

WindowReadHooks::WindowReadHooks(QWidget* mainWindow) : mpMainWindow(mainWindow) {}

QString WindowReadHooks::baseTitle() const
{
    if (!mpMainWindow)
        return QString();
    const QString title = mpMainWindow->windowTitle();
    const int cut = title.indexOf(QLatin1String("--"));
    // "KOVARI--a.kova" has its cut at 6 and gives "KOVARI"; a title without "--", or one that
    // begins with it, comes back whole.
    return cut > 0 ? title.left(cut) : title;
}

void WindowReadHooks::rememberPath(const QString& path)
{
    if (mpMainWindow)
        KovaSettings::writeValue(KovaSettings::mainKey(), QStringLiteral("msDbPath"), path);
}

void WindowReadHooks::setTitleSuffix(const QString& suffix)
{
    if (!mpMainWindow)
        return;
    // The old suffix is stripped first, so suffixes replace each other instead of piling up. Both
    // texts go into one arg call, so a "%1" inside a path is not taken for a placeholder.
    mpMainWindow->setWindowTitle(suffix.isEmpty() ? baseTitle() : QStringLiteral("%1--%2").arg(baseTitle(), suffix));
}

void WindowReadHooks::retitleUpgraded(const QString& path)
{
    if (!mpMainWindow)
        return;
    const QString title = mpMainWindow->windowTitle();
    const int cut = title.indexOf(QLatin1String("--"));
    // Unlike setTitleSuffix, this only replaces a suffix that is already there; a title without
    // one stays as it is.
    if (cut > 0)
        mpMainWindow->setWindowTitle(QStringLiteral("%1--%2").arg(title.left(cut), path));
}

void WindowReadHooks::readRunSettings(QSqlDatabase& db, long netId)
{
    NetworkRunSettings::read(db, netId);
}

void WindowReadHooks::applyRunSettings(const QJsonObject& config)
{
    NetworkRunSettings::applyConfig(config);
}

void WindowReadHooks::resetView()
{
    // The main window is the view's own window; a view on its own (tests, tools) has neither tool.
    if (auto* window = dynamic_cast<NetworkViewWindow*>(gpView->window()))
        window->resetViewForReadNetwork();
    else
        gpView->viewShowGrid();
}

void WindowReadHooks::afterLoaded()
{
    // The snapshot is loaded only when an interface is published and its simulation part derives
    // from SimuInterfaceBaseImpl; otherwise the step is passed over silently.
    if (gpKovaInterface)
        if (auto* simu = dynamic_cast<SimuInterfaceBaseImpl*>(gpKovaInterface->simuInterface()))
            simu->loadSnapshotByConfig();
}

IPedestrianPathConnectivityVerifier* WindowReadHooks::pedestrianVerifier()
{
    return PedestrianModel::activeManager();
}

void WindowReadHooks::pedestrianPointMade(TGraphicsPedestrianPathPoint* point)
{
    PedestriansManager* manager = PedestrianModel::activeManager();
    if (!manager)
        return;
    // Call this once per point: the connections are not unique ones, so a second call would make
    // each slot run twice per removal.
    QObject::connect(point, &TGraphicsPedestrianPathPoint::sigPointRemoved, manager,
                     &PedestriansManager::onRemovePedestrianPathPoint);
    QObject::connect(point, &TGraphicsPedestrianPathPoint::sigStartPointRemoved, manager,
                     &PedestriansManager::onPedestrianPathStartPointRemoved);
    QObject::connect(point, &TGraphicsPedestrianPathPoint::sigEndPointRemoved, manager,
                     &PedestriansManager::onPedestrianPathEndPointRemoved);
}

bool WindowReadHooks::takesPedestrianPaths()
{
    return PedestrianModel::activeManager() != nullptr;
}

void WindowReadHooks::takePedestrianPath(long id, TGraphicsPedestrianPathStartPoint* start,
                                         TGraphicsPedestrianPathEndPoint* end,
                                         const QList<TGraphicsPedestrianPathPoint*>& middle)
{
    // Without an active manager no path is built and the items stay untouched;
    // takesPedestrianPaths lets the caller ask beforehand.
    if (PedestriansManager* manager = PedestrianModel::activeManager())
        manager->addPedestrianPath(new PedestrianPath(id, start, end, middle, manager), false);
}

bool WindowReadHooks::beginPedestrianSettings()
{
    mpSettingsManager = PedestrianModelAccess::manager();
    if (mpSettingsManager)
        mpSettingsManager->clearNetworkSettings();
    // Set even when the manager is null, so that a later save, which takes its pedestrian rows
    // from this holder, does not use the manager of an earlier read.
    PedestrianModelAccess::setSettingsHolder(mpSettingsManager);
    return mpSettingsManager != nullptr;
}

void WindowReadHooks::takePedestrianStartPointConfig(const PedestrianPathStartPointConfigInfo& info)
{
    if (mpSettingsManager)
        mpSettingsManager->updatePedestrianPathStartPointConfigInfo(info.id, info);
}

void WindowReadHooks::takePedestrianDecisionPointConfig(const PedestrianDecisionPointConfigInfo& info)
{
    if (mpSettingsManager)
        mpSettingsManager->updatePedestrianDecisionPointConfigInfo(info.id, info);
}

// Takes over the detector in either case: the manager receives it, or it is deleted here, so the
// caller must not rely on the pointer afterwards.
void WindowReadHooks::takePedestrianTravelDetector(PedestrianTravelDetector* detector)
{
    if (mpSettingsManager)
        mpSettingsManager->addPedestrianTravelDetector(detector);
    else
        delete detector;
}

void WindowReadHooks::takePedestrianModelParam(const PedestrianModelParam& param)
{
    if (mpSettingsManager)
        mpSettingsManager->setPedestrianModelParam(param);
}

bool WindowReadHooks::createNetFile(const QString& path)
{
    return NetFileCommands::createNetFileWithResource(path, 5, false);
}

void WindowReadHooks::writeUpgradedNetwork(QSqlDatabase& db, long netId)
{
    // Declared before the reference because the window may be held here; it has to live until the
    // write and the close are done.
    std::unique_ptr<SaveDataWatcherWindow> ownView;
    SaveDataWatcherWindow& view = SaveDataWatcherWindow::mainOrOwn(mpMainWindow, ownView);
    WindowWriteHooks hooks(&view, view.mainWindow());
    NetworkWriter(&view, &hooks).write(db, netId, false);
    view.close();
    NetworkRunSettings::writeAll(db, netId);
}
