#include "HeadlessHost.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QJsonValue>
#include <QLibraryInfo>
#include <QPointer>
#include <QSqlDatabase>
#include <QTranslator>

#include <cstdio>

#include <spdlog/spdlog.h>

#include "DBTools.h"
#include "FileHelper.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "GuiInterface.h"
#include "HeadlessDocumentObserver.h"
#include "HeadlessNetInterface.h"
#include "HeadlessReadHooks.h"
#include "HeadlessSimuInterface.h"
#include "HeadlessWriteHooks.h"
#include "KovaDialogService.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "NetworkSettings.h"
#include "VehicleSupervisor.h"
#include "LampStatus.h"
#include "LayerManager.h"
#include "ModelManager.h"
#include "MyLogger.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "NetFileSafety.h"
#include "NetworkReader.h"
#include "NetworkSave.h"
#include "NetworkWriter.h"
#include "PrintingDialogService.h"
#include "PubModel.h"
#include "RunContext.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"
#include "VehicleDrivingManagerTask.h"
#include "VehicleRecords.h"
#include "VehicleSupervisor.h"
#include "WorkspaceRunSettings.h"

namespace {

// Closes gDB and removes every database connection of the process. The global handles are
// emptied first: a connection removed while a handle still refers to it stays "in use".
void closeAllDatabases()
{
    gDB.close();
    gDB = QSqlDatabase();
    gDBForBackup = QSqlDatabase();
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
}

// The handler that had the messages before tracing went to the log.
QtMessageHandler gQtHandlerBeforeLog = nullptr;

void qtTracingToLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // A host that prepared a run's log folder (the launcher, the offscreen runner) installed the
    // system's own handler for every message of every library: it gets the tracing too. Without
    // one the tracing stays off the console.
    if (gQtHandlerBeforeLog && !MyLogger::dateLogDirPath.isEmpty()) {
        gQtHandlerBeforeLog(type, context, message);
        return;
    }
    if (type == QtDebugMsg || type == QtInfoMsg) {
        spdlog::debug("{}", message.toStdString());
        return;
    }
    if (gQtHandlerBeforeLog)
        gQtHandlerBeforeLog(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}
} // namespace

void HeadlessHost::routeQtTracingToLog()
{
    // Again after a host installed its own handler: that one then gets what is not tracing.
    const QtMessageHandler previous = qInstallMessageHandler(qtTracingToLog);
    if (previous != qtTracingToLog)
        gQtHandlerBeforeLog = previous;
}

QString HeadlessHost::language(const QJsonObject& config)
{
    const QString language = config.value(QStringLiteral("__language")).toString();
    return language.isEmpty() ? QStringLiteral("zh_CN") : language;
}

QString HeadlessHost::installQtCatalogue(const QString& language)
{
    static QPointer<QTranslator> installed;
    if (!QCoreApplication::instance())
        return QString();
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    auto* catalogue = new QTranslator(QCoreApplication::instance());
    if (!catalogue->load(QStringLiteral("qt_") + language, folder)) {
        delete catalogue;
        spdlog::debug("no Qt catalogue for {} in {}", language.toStdString(), folder.toStdString());
        return QString();
    }
    QCoreApplication::installTranslator(catalogue);
    installed = catalogue;
    return catalogue->filePath();
}

QString HeadlessHost::workspaceFolder(const QString& workspace)
{
    if (workspace.isEmpty())
        return QString();
    QString folder = workspace;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void HeadlessHost::closeNetworkFile()
{
    // Only the file of a network that was read (open, and remembered by the read as the open
    // network's path): a file whose open was refused or failed is never written.
    const QString netFile = gDB.isOpen() && gDB.driverName() == QLatin1String("QSQLITE") && !gsDbPath.isEmpty() &&
                                    QFileInfo(gsDbPath) == QFileInfo(gDB.databaseName())
                                ? gDB.databaseName()
                                : QString();
    closeAllDatabases();
    // The network file gets its stored (scrambled) header back.
    if (!netFile.isEmpty())
        NetFileSafety::scrambleFileSafely(gDB, netFile); // a whole copy renamed into place
    closeAllDatabases();
}

HeadlessHost::HeadlessHost(const QJsonObject& config) : mConfig(config)
{
    // Nobody can answer a box without a window: unless the program or script installed a dialog
    // service of its own, every box is printed on standard error and in the log and answered as a
    // user closing it would (a modal dialog with no window would wait for ever).
    if (KovaDialogService* installed = KovaDialogService::setInstance(nullptr)) {
        KovaDialogService::setInstance(installed);
    } else {
        mpDialogs = std::make_unique<PrintingDialogService>();
        KovaDialogService::setInstance(mpDialogs.get());
    }
    const QString folder = workspaceFolder(config.value(QStringLiteral("__workspace")).toString());
    if (!folder.isEmpty())
        FileHelper::setBaseDirPath(folder);
    // Qt's own texts (its database errors among them) in the configuration's language, and the
    // libraries' tracing into the log, as the main window has them.
    installQtCatalogue(language(config));
    routeQtTracingToLog();

    // The scene shows nothing, but holds the items as the window's does.
    gpScene = new GraphicsScene(GraphicsScene::WithToolkitScene);
    gpScene->setItemIndexMethod(QGraphicsScene::NoIndex);
    gpScene->setSceneRectByConfig();
    gpLayerManager = new LayerManager();
    NetworkSettings::ofOpenNetwork().display.init();
    // The workspace's run settings, as the window reads them while it is built; the lamp-state
    // output is always offered.
    WorkspaceRunSettings::load(true);

    mpGui = std::make_unique<GuiInterface>();
    mpNet = std::make_unique<HeadlessNetInterface>(*this);
    mpRun = std::make_unique<SimuRun>();
    mpSimu = std::make_unique<HeadlessSimuInterface>(*mpRun, this);
    if (!gpKovaInterface) {
        gpKovaInterface = this;
        mbPublished = true;
    }
    // The plug-in's per-vehicle calls follow their step settings, as for a script's window.
    RunContext::setPluginCallsBySteps(true);
}

HeadlessHost::~HeadlessHost()
{
    // A run still going is stopped and its threads are waited for before anything they use goes.
    if (mpRun->isRunning())
        mpRun->stop();
    releaseModelFramework();
    if (gpScene)
        gpScene->disconnect();

    closeNetworkFile();

    mpSimu.reset();
    mpRun.reset();
    releasePlugins();

    if (gpScene) {
        // The records of gNet's tables go with the scene's items that wrap them.
        gNet.removeNet();
        gpScene->releaseSelf();
        GraphicsScene::releaseBackupInfo();
        delete gpScene;
        gpScene = nullptr;
    }
    delete gpLayerManager;
    gpLayerManager = nullptr;
    // The pools go last: the scene's items hand their nodes back to them while they are destroyed.
    RunContext::vehicles().pools().traces().clear();
    RunContext::vehicles().pools().vehicles().clear();
    gPointMemPool.clear();
    gLampStatusMemPool.clear();
    gLampStatusMemPool_.clear();
    if (mbPublished && gpKovaInterface == this)
        gpKovaInterface = nullptr;
    // The host's own dialog service goes (one a script installed over it stays).
    if (mpDialogs && KovaDialogService::instance() == mpDialogs.get())
        KovaDialogService::setInstance(nullptr);
}

void HeadlessHost::initData()
{
    makeModelFramework();
}

void HeadlessHost::makeModelFramework()
{
    if (gpModelManager)
        return;
    // Each global is published before its set-up runs, so code reached from it finds it set.
    gpModelManager = new ModelManager;
    gpModelManager->addModels();
    auto* pubModel = new PubModel;
    publishModels(pubModel);
    pubModel->init(false);
    // Told again now that its parts are made.
    publishModels(pubModel);
}

void HeadlessHost::releaseModelFramework()
{
    if (!gpModelManager)
        return;
    IKovaModel* models = HeadlessHost::models();
    publishModels(nullptr);
    delete models;
    delete gpModelManager;
    gpModelManager = nullptr;
}

void HeadlessHost::publishPlugin(KovaPlugin* plugin)
{
    gpKovaPlugin = plugin;
    RunContext::useHostPlugin(plugin);
}

KovaPlugin* HeadlessHost::plugin()
{
    return gpKovaPlugin;
}

IKovaModel* HeadlessHost::models()
{
    return gpPubModel;
}

void HeadlessHost::publishModels(IKovaModel* models)
{
    gpPubModel = models;
    RunContext::useHostModels(models);
}

QJsonObject HeadlessHost::config()
{
    return mConfig;
}

void HeadlessHost::setConfigProperty(QString key, QVariant value)
{
    if (value.isNull() || !value.isValid())
        return;
    mConfig.remove(key);
    mConfig.insert(key, QJsonValue::fromVariant(value));
}

int HeadlessHost::workerKey()
{
    const QJsonValue value = mConfig.value(QStringLiteral("__workerkey"));
    if (value.isNull() || value.isUndefined())
        return -1;
    return value.toString().toInt(nullptr, 10);
}

bool HeadlessHost::loadPluginFromMem(KovaPlugin* pPlugin)
{
    if (!pPlugin)
        return false;
    mlPlugins.append(pPlugin);
    for (KovaPlugin* plugin : qAsConst(mlPlugins))
        if (plugin != pPlugin && plugin->name() == pPlugin->name())
            return false;
    pPlugin->setKovariDir(FileHelper::appDir());
    // The workspace's settings, then the program's configuration, as the window hands them on.
    pPlugin->setKovariConfig(FileHelper::readConfigFile());
    pPlugin->setKovariConfig(mConfig);
    mpCurrentPlugin = pPlugin;
    publishPlugin(pPlugin);
    return true;
}

void HeadlessHost::releasePlugins()
{
    // The run took the plug-in's simulator, and its threads and vehicles call it: the plug-in stays
    // until the run stops (the host's end stops a run first), as in the window.
    if (mpRun && mpRun->isRunning()) {
        qWarning().noquote() << QStringLiteral("Plug-ins are not released while a simulation runs; stop the run first");
        return;
    }
    const QList<KovaPlugin*> plugins = mlPlugins;
    mlPlugins.clear();
    for (KovaPlugin* plugin : plugins) {
        if (plugin == mpCurrentPlugin) {
            mpCurrentPlugin = nullptr;
            publishPlugin(nullptr);
        }
        plugin->unload();
        delete plugin;
    }
}

GuiInterface* HeadlessHost::guiInterface()
{
    return mpGui.get();
}

NetInterface* HeadlessHost::netInterface()
{
    return mpNet.get();
}

SimuInterface* HeadlessHost::simuInterface()
{
    return mpSimu.get();
}

bool HeadlessHost::openNetFile(const QString& path)
{
    HeadlessDocumentObserver observer;
    HeadlessReadHooks hooks;
    NetworkReader reader(&observer, &hooks);
    // A file the read would refuse leaves the open network, its run and its scene as they are.
    if (reader.refusesFile(path))
        return false;
    if (mpRun->isRunning())
        mpRun->stop();
    // The old network's links and connectors are deleted after the new one is read.
    gpScene->initReleasingLater();
    const ItemDisposal::Hold loading = gpScene->holdReleasedItems();
    const bool read = reader.readFile(path);
    mUnreadRows = observer.lastUnreadRows();
    return read;
}

bool HeadlessHost::saveNetFile(const QDateTime& now)
{
    return save(QString(), now);
}

bool HeadlessHost::saveNetFileAs(const QString& path, const QDateTime& now)
{
    if (path.isEmpty()) {
        spdlog::warn("Save As without a path: nothing was saved");
        return false;
    }
    return save(path, now);
}

bool HeadlessHost::save(const QString& saveAsPath, const QDateTime& now)
{
    // The kernel's threads read the scene while a run goes on.
    if (mpRun->isRunning()) {
        spdlog::warn("the network is not saved while a run goes on");
        return false;
    }
    if (!gDB.isOpen()) {
        spdlog::warn("no network is open: nothing was saved");
        return false;
    }
    auto* manager = dynamic_cast<VehicleDrivingManagerTask*>(mpRun->vehicleDrivingManagerTask());
    if (!NetworkSave::mayStart(nullptr, manager && manager->isDynaSetted()) ||
        !NetworkSave::logAndBackUp(nullptr, now, !saveAsPath.isEmpty()))
        return false;
    HeadlessDocumentObserver observer;
    HeadlessWriteHooks hooks(&observer);
    NetworkWriter writer(&observer, &hooks);
    const bool written =
        saveAsPath.isEmpty() ? writer.write(gDB, gNet.id(), false) : writer.writeAs(gDB, gNet.id(), saveAsPath, now);
    if (!written)
        return false;
    writer.writeVersionCopy();
    // What the read left out is gone from the file now (the user agreed).
    NetworkReader::setOpenNetworkUnreadRows(QStringList());
    mUnreadRows.clear();
    return true;
}
