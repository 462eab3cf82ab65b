// The main window's side of the plug-in host: the plug-in manager and its window made at
// construction, the start-up plug-in, the plug-in menu, a plug-in handed over by a script, the
// plug-in name in the window title, the small plug-in slots and the release; and the small windows
// of the host's library the window keeps (network selector, layer page, log dock). GUI thread only.
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>

#include <cstdio>

#include <spdlog/spdlog.h>

#include "DB6NetSelectorWindow.h"
#include "FileHelper.h"
#include "HeadlessHost.h"
#include "KOVA.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaWinEntry.h"
#include "LayerManagePage.h"
#include "LogDockWidget.h"
#include "ModelTypes.h"
#include "NetFileController.h"
#include "NetworkSettings.h"
#include "PluginManager.h"
#include "PluginManagerWindow.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"
#include "UiStringTable.h"

namespace {
// Marks the actions of "切换插件" that the plug-in menu's filling made (its value: the library).
const char kPluginSwitchProperty[] = "kovaPluginLibrary";

QString pluginSwitchHint()
{
    return QCoreApplication::translate("KOVA", "勾选后该插件成为默认插件，取消勾选则不加载插件；重启后生效");
}
} // namespace

QString KOVA::pluginFolder()
{
    const QString base = FileHelper::appDir();
    if (!base.isEmpty() && QFileInfo(base).isDir()) {
        QString folder = base;
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        return folder + QStringLiteral("kovaplugins");
    }
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kovaplugins");
}

void KOVA::createPluginHost()
{
    mpPluginManager = new PluginManager(this);
    mpPluginManagerWindow = new PluginManagerWindow(mpPluginManager, this);
    if (!gpDB6NetSelectorWindow)
        gpDB6NetSelectorWindow = new DB6NetSelectorWindow();
    connect(gpDB6NetSelectorWindow, &DB6NetSelectorWindow::forOpenPostgreSql, mpNetFiles.get(),
            &NetFileController::openPostgreSql);
    // Its dock has no parent until the log action docks it; released with the host's windows.
    mpLogDockWidget = new LogDockWidget();
}

void KOVA::releasePluginHostWindows()
{
    delete gpDB6NetSelectorWindow; // clears the global
    gpDB6NetSelectorWindow = nullptr;
    if (mpLogDockWidget) {
        delete mpLogDockWidget->dockWidget(); // and the log widget in it, docked or not
        mpLogDockWidget = nullptr;
    }
}

void KOVA::loadPlugins()
{
    if (HeadlessHost::plugin() || !mpPluginManager)
        return;
    mpPluginManager->mhPluginFile.clear();
    mpPluginManager->listCppPlugins(pluginFolder());

    const QString configured = mConfig.value(QStringLiteral("__pluginlibpath")).toString();
    if (!configured.isEmpty() && QFileInfo(configured).isFile()) {
        std::printf("loadPlugin: %s\n", configured.toUtf8().constData());
        std::fflush(stdout);
        HeadlessHost::publishPlugin(mpPluginManager->loadCppPlugin(configured));
        std::printf("loadPlugin end\n");
        std::fflush(stdout);
        return;
    }
    KovaPlugin* plugin = mpPluginManager->loadCppDefaultPlugin();
    initPluginMenu(plugin ? plugin->name() : QString());
}

void KOVA::initPluginMenu(QString currentName)
{
    mpPluginManager->mhPluginFile.clear();
    mpPluginManager->listCppPlugins(pluginFolder());

    // One switch per library found, in name order; made again at each filling.
    QMenu* menu = ui.menuSwitchPlugin;
    for (QAction* old : menu->actions())
        if (old->property(kPluginSwitchProperty).isValid()) {
            menu->removeAction(old);
            delete old;
        }
    const QString storedDefault = QFileInfo(PluginManager::storedDefaultPlugin()).baseName();
    for (auto it = mpPluginManager->mhPluginFile.cbegin(); it != mpPluginManager->mhPluginFile.cend(); ++it) {
        const QString name = it.key();
        auto* pluginSwitch = new QAction(name, menu);
        pluginSwitch->setObjectName(QStringLiteral("actionSwitchPlugin_") + name);
        pluginSwitch->setProperty(kPluginSwitchProperty, name);
        pluginSwitch->setCheckable(true);
        pluginSwitch->setChecked(name == currentName || (currentName.isEmpty() && name == storedDefault));
        pluginSwitch->setToolTip(QDir::toNativeSeparators(it.value()));
        pluginSwitch->setStatusTip(pluginSwitchHint());
        connect(pluginSwitch, &QAction::triggered, this,
                [this, pluginSwitch, name] { activePlugin(pluginSwitch, name); });
        menu->addAction(pluginSwitch);
    }
    if (mpPluginManager->mhPluginFile.isEmpty()) {
        auto* none = new QAction(QCoreApplication::translate("KOVA", "插件文件夹中没有插件（%1）")
                                     .arg(QDir::toNativeSeparators(pluginFolder())),
                                 menu);
        none->setProperty(kPluginSwitchProperty, QString());
        none->setEnabled(false);
        menu->addAction(none);
    }

    const bool pedestrian = NetworkSettings::ofOpenNetwork().runSettings.modelsActived.contains(
        ModelTypes::modelTypeToString(ModelTypes::pedestrianModel));
    ui.actionSwitchPedestrian->setEnabled(true);
    ui.actionSwitchPedestrian->setChecked(pedestrian);
    switchPedestrianModel();
    // Its clicks reach switchPedestrianModel through the window's own connection (createConnections):
    // a second one here made every click switch twice and write config.json twice.
}

void KOVA::activePlugin(QAction* pluginSwitch, const QString& libraryName)
{
    if (!mpPluginManagerWindow || !pluginSwitch)
        return;
    if (pluginSwitch->isChecked()) {
        for (QAction* other : ui.menuSwitchPlugin->actions())
            if (other != pluginSwitch && other->isCheckable())
                other->setChecked(false);
        mpPluginManagerWindow->setDefault(libraryName);
    } else {
        mpPluginManagerWindow->doUnSetDefault();
    }
}

bool KOVA::loadCppPluginFromMem(KovaPlugin* plugin)
{
    // No plug-in, nothing to register and nothing to tell the user.
    if (!plugin)
        return false;
    showOsmInline(!mbMadeByFactory);
    if (mpPluginManager && plugin && mpPluginManager->loadCppPluginFromMem(plugin)) {
        plugin->setKovariConfig(mConfig);
        return HeadlessHost::plugin() != nullptr;
    }
    KovaDialogService::instance()->critical(this, QString(), UiStringTable[UiText::PluginLoadFailed], QMessageBox::Ok);
    return false;
}

void KOVA::doKovaPluginChanged()
{
    const QString title = windowTitle();
    const int separator = title.indexOf(QStringLiteral("--"));
    if (separator <= 0)
        return;
    QString left = title.left(separator);
    const QString right = title.mid(separator + 2);
    if (KovaPlugin* plugin = HeadlessHost::plugin()) {
        if (!left.contains(QStringLiteral("plugin")))
            setWindowTitle(
                QStringLiteral("%1--%2").arg(left + QStringLiteral("(plugin:%1)").arg(plugin->name()), right));
        return;
    }
    const int at = left.indexOf(QStringLiteral("plugin"), 1);
    if (at >= 1)
        setWindowTitle(QStringLiteral("%1--%2").arg(left.left(at - 1), right));
}

void KOVA::doCallPluginMethod(QString& methodName, QList<void*>& args)
{
    if (KovaPlugin* plugin = HeadlessHost::plugin())
        plugin->callMethod(methodName, args);
}

void KOVA::doLoadPlugin()
{
    if (mpPluginManager)
        mpPluginManager->loadCppPlugin(pluginFolder(), gDefaultPlugin);
}

void KOVA::pluginManagerMode()
{
    if (mpPluginManagerWindow)
        mpPluginManagerWindow->openWindow();
}

void KOVA::releasePlugins()
{
    // The run's threads and vehicles hold the plug-in's simulator: it stays until the run stops
    // (the window's own release stops a run first).
    if (simuRun() && simuRun()->isRunning()) {
        spdlog::warn("Plug-ins are not released while a simulation runs; stop the run first");
        return;
    }
    delete mpPluginManagerWindow;
    mpPluginManagerWindow = nullptr;
    if (!mpPluginManager)
        return;
    mpPluginManager->releasePlugins();
    delete mpPluginManager;
    mpPluginManager = nullptr;
    HeadlessHost::publishPlugin(nullptr);
}

void KOVA::addLayerManagePage(QTabWidget* tabs)
{
    tabs->addTab(new LayerManagePage(tabs), tr("图层管理"));
}

void KOVA::toggleLogDock()
{
    QDockWidget* dock = mpLogDockWidget ? mpLogDockWidget->dockWidget() : nullptr;
    if (!dock)
        return;
    if (dock->isHidden()) {
        addDockWidget(Qt::BottomDockWidgetArea, dock);
        dock->show();
    } else {
        dock->close();
    }
}
