#include "WindowReadHooks.h"

#include <QSqlDatabase>
#include <memory>

#include "GraphicsView.h"
#include "KOVA.h"
#include "KovaNetGlobals.h"
#include "KovaSettings.h"
#include "NetFileCommands.h"
#include "NetworkRunSettings.h"
#include "PedestrianModelAccess.h"
#include "SaveDataWatcherWindow.h"

WindowReadHooks::WindowReadHooks(QWidget* mainWindow) : mpMainWindow(mainWindow) {}

QString WindowReadHooks::baseTitle() const
{
    if (!mpMainWindow)
        return QString();
    const QString title = mpMainWindow->windowTitle();
    const int cut = title.indexOf(QLatin1String("--"));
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
    mpMainWindow->setWindowTitle(suffix.isEmpty() ? baseTitle() : QStringLiteral("%1--%2").arg(baseTitle(), suffix));
}

void WindowReadHooks::retitleUpgraded(const QString& path)
{
    if (!mpMainWindow)
        return;
    const QString title = mpMainWindow->windowTitle();
    const int cut = title.indexOf(QLatin1String("--"));
    if (cut > 0)
        mpMainWindow->setWindowTitle(QStringLiteral("%1--%2").arg(title.left(cut), path));
}

void WindowReadHooks::resetView()
{
    // The main window is the view's own window; a view on its own (tests, tools) has neither tool.
    KOVA* window = qobject_cast<KOVA*>(gpView->window());
    if (window)
        window->nullGMapTool();
    gpView->viewShowGrid();
    if (window)
        window->zoomFullExtent();
}

void WindowReadHooks::pedestrianSettingsTakenBy(PedestriansManager* manager)
{
    PedestrianModelAccess::setSettingsHolder(manager);
}

bool WindowReadHooks::createNetFile(const QString& path)
{
    return NetFileCommands::createNetFileWithResource(path, 5, false);
}

void WindowReadHooks::writeUpgradedNetwork(QSqlDatabase& db, long netId)
{
    SaveDataWatcherWindow* saver = gpSaveDataWatcherWindow;
    std::unique_ptr<SaveDataWatcherWindow> ownSaver;
    if (!saver) {
        ownSaver = std::make_unique<SaveDataWatcherWindow>(mpMainWindow);
        saver = ownSaver.get();
    }
    saver->writeNet(db, netId, false);
    NetworkRunSettings::writeAll(db, netId);
}
