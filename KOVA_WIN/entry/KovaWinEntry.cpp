#include "KovaWinEntry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLibrary>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QPointer>
#include <QTranslator>

#include <spdlog/spdlog.h>

#include <cstdio>
#include <exception>
#include <list>
#include <vector>

#include "CustomMessageBox.h"
#include "FileHelper.h"
#include "HeadlessHost.h"
#include "IKovaCluster.h"
#include "KOVA.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlatform.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "PrintingDialogService.h"
#include "RunContext.h"

QString gDefaultPlugin;

namespace {
const QByteArray gLibraryNameUtf8 = QByteArrayLiteral("KOVA_WIN");

using KovaClusterFactoryFn = IKovaCluster* (*)();
using KovaWindowFactoryFn = QWidget* (*)(bool);

// Argument vector of a window built from a file path. The window may keep the pointers it was
// given, so every one lives as long as the process (a list: its elements never move).
struct KeptArguments
{
    std::vector<QByteArray> bytes;
    std::vector<char*> argv;
};

std::list<KeptArguments>& argumentStore()
{
    static std::list<KeptArguments> store;
    return store;
}
} // namespace

QString KovaWinEntry::workspaceFolder(const QString& workspace)
{
    return HeadlessHost::workspaceFolder(workspace);
}

QString KovaWinEntry::clusterLibraryPath()
{
    // The base folder, never the working folder: a relative name would load whatever library
    // of that name the current folder holds.
    QString folder = FileHelper::appDir();
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    folder = workspaceFolder(folder);
    return folder + KovaPlatform::sharedLibraryFileName(QStringLiteral("KovaCluster"));
}

void KovaWinEntry::loadClusterLibrary()
{
    const QString path = clusterLibraryPath();
    if (!QFileInfo(path).isFile())
        return;
    // QLibrary does not unload on destruction: the library stays loaded for the process.
    QLibrary library(path);
    if (!library.load())
        return;
    auto factory = reinterpret_cast<KovaClusterFactoryFn>(library.resolve("classFactory"));
    if (!factory)
        return;
    gpKovaCluster = factory();
    // Its first operation, called once; the start hands it no settings of its own.
    if (gpKovaCluster)
        gpKovaCluster->init(QJsonObject());
}

KovaDialogService* KovaWinEntry::windowDialogService()
{
    static CustomMessageBoxService service;
    return &service;
}

KovaDialogService* KovaWinEntry::printingDialogService()
{
    static PrintingDialogService service;
    return &service;
}

void KovaWinEntry::installDialogService(KovaDialogService* service)
{
    KovaDialogService* previous = KovaDialogService::setInstance(service);
    if (previous && previous != windowDialogService() && previous != printingDialogService())
        KovaDialogService::setInstance(previous);
}

void KovaWinEntry::installWindowDialogService()
{
    // On a platform that shows nothing ("offscreen", "minimal") nobody could close a box, and a
    // script or program driving the window would wait on it for ever: each box is printed and
    // answered as closing it would be.
    const QString platform = QGuiApplication::platformName();
    const bool unwatched = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    installDialogService(unwatched ? printingDialogService() : windowDialogService());
}

void KovaWinEntry::routeQtTracingToLog()
{
    HeadlessHost::routeQtTracingToLog();
}

QString KovaWinEntry::windowLanguage(const QJsonObject& config)
{
    return HeadlessHost::language(config);
}

QString KovaWinEntry::installQtCatalogue(const QString& language)
{
    return HeadlessHost::installQtCatalogue(language);
}

QWidget* classFactory(bool show)
{
    KovaWinEntry::installWindowDialogService();
    auto* window = new KOVA(nullptr, 1, nullptr, Qt::WindowFlags(), false, QJsonObject());
    if (show)
        window->showMaximized();
    return window;
}

KOVA* classFactoryWithArgv(char** argv, int argc)
{
    KovaWinEntry::installWindowDialogService();
    return new KOVA(argv, argc, nullptr, Qt::WindowFlags(), false, QJsonObject());
}

KOVA* classFactoryWithConfig(const char* json)
{
    KovaWinEntry::installWindowDialogService();
    QJsonObject config;
    if (json) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
        if (error.error == QJsonParseError::NoError)
            config = document.object(); // an array at the top gives an empty object
    }
    return new KOVA(nullptr, 1, nullptr, Qt::WindowFlags(), false, config);
}

KOVA* classFactoryWithFilePath(const char* netFile)
{
    KeptArguments& kept = argumentStore().emplace_back();
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    // The window decodes its arguments from the local code page.
    kept.bytes.push_back(program.toLocal8Bit());
    if (netFile && *netFile)
        kept.bytes.push_back(QString::fromUtf8(netFile).toLocal8Bit());
    for (QByteArray& argument : kept.bytes)
        kept.argv.push_back(argument.data());
    kept.argv.push_back(nullptr);
    return classFactoryWithArgv(kept.argv.data(), int(kept.bytes.size()));
}

const char* name()
{
    return gLibraryNameUtf8.constData();
}

void setDefaultPlugin(const char* name)
{
    gDefaultPlugin = name ? QString::fromUtf8(name) : QString();
}

QWidget* kovari(bool show)
{
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                         KovaPlatform::sharedLibraryFileName(QStringLiteral("KOVA_WIN"));
    if (!QFileInfo(path).isFile())
        return nullptr;
    QLibrary library(path);
    if (!library.load())
        return nullptr;
    auto factory = reinterpret_cast<KovaWindowFactoryFn>(library.resolve("classFactory"));
    if (!factory)
        return nullptr;
    // Not maximised here: the window is shown plainly below when asked for.
    QWidget* window = factory(false);
    if (window && show)
        window->show();
    return window;
}

QMainWindow* kovariBuildWindow(KovaPlugin* plugin, const QJsonObject* config)
{
    return KovariFactory().build(plugin, config ? *config : QJsonObject());
}

const KovaInterface* kovariIFace()
{
    return gpKovaInterface;
}

const KovaInterface* kvrIFace()
{
    return kovariIFace();
}

const KovaPlugin* kovariPlugin()
{
    return HeadlessHost::plugin();
}

const KovaPlugin* kvrPlugin()
{
    return kovariPlugin();
}

QMainWindow* KovariFactory::build(KovaPlugin* pPlugin, QJsonObject jsonConfig)
{
    // 1. The workspace becomes the base folder of every folder the support library hands out.
    if (!jsonConfig.isEmpty()) {
        const QString folder =
            KovaWinEntry::workspaceFolder(jsonConfig.value(QStringLiteral("__workspace")).toString());
        if (!folder.isEmpty())
            FileHelper::setBaseDirPath(folder);
    }

    // Message boxes as the window library shows them, unless the script installed its own service
    // (printed where nobody could see them).
    KovaWinEntry::installWindowDialogService();

    // 2. and 3. The window, flagged as made by the factory, with this configuration.
    KOVA* window = nullptr;
    try {
        window = new KOVA(nullptr, 1, nullptr, Qt::WindowFlags(), true, jsonConfig);
    } catch (const std::exception& e) {
        spdlog::error("KovariFactory::build: the main window could not be built: {}", e.what());
        window = nullptr;
    }
    if (!window) {
        gpKovaInterface = nullptr;
        return nullptr;
    }

    // 4. The plug-in's per-vehicle calls follow their step settings.
    RunContext::setPluginCallsBySteps(true);

    // 5. The script's plug-in, before the models exist.
    if (gpKovaInterface && pPlugin) {
        pPlugin->init();
        if (!gpKovaInterface->loadPluginFromMem(pPlugin))
            HeadlessHost::publishPlugin(nullptr);
    }

    // 6. and 7. The model framework, then the set-up that needs the models.
    if (gpKovaInterface)
        gpKovaInterface->initData();
    window->afterStartUp();

    // 8. The optional cluster library, once the window is complete.
    KovaWinEntry::loadClusterLibrary();

    // 9. and 10.
    window->showMaximized();
    return window;
}

void KOVA_WIN::registerSpdlogger(std::shared_ptr<spdlog::logger> logger)
{
    if (!logger)
        return;
    spdlog::set_default_logger(std::move(logger));
}
