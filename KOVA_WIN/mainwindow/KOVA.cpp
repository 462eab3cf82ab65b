// Construction, first show and post-start set-up of the main window.
#include "KOVA.h"
#include "HeadlessHost.h"
#include "NetworkSettings.h"
#include "OnlineMapPage.h"
#include "RecentNetFiles.h"
#include "RunContext.h"
#include "SaveDataWatcherWindow.h"
#include "TileDownConfigEditor.h"
#include "TileDownloader.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QJsonArray>
#include <QMenu>
#include <QQmlContext>
#include <QQuickView>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextCodec>
#include <QTimer>
#include <QToolBar>

#include <cstdio>

#include "ConnectorEditor.h"
#include "CustomTabWidget.h"
#include "FileHelper.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterfaceApp.h"
#include "ItemEditorRegistry.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaInterfaceApp.h"
#include "KovaSimuGlobals.h"
#include "KovaWinEntry.h"
#include "KovaWinGlobals.h"
#include "LayerManager.h"
#include "LinkEditor.h"
#include "MapToolController.h"
#include "ModelManager.h"
#include "ModelTypes.h"
#include "NetDisplayConfig.h"
#include "NetDisplayEditor.h"
#include "NetFileController.h"
#include "NetFileSafety.h"
#include "NetInterfaceApp.h"
#include "NetworkDatabase.h"
#include "PedestrianModel.h"
#include "PedestriansManager.h"
#include "RunController.h"
#include "SecondaryWindows.h"
#include "SignalLampStatusOptionEditor.h"
#include "SimuInterfaceApp.h"
#include "SimuRun.h"
#include "VehicleSupervisor.h"
#include "VehicleTraceOptionEditior.h"
#include "VynNet.h"
#include "VynTraffic3DPlugin.h"

namespace {

// A configuration key counts as present when it exists and is not null.
bool configHas(const QJsonObject& config, const char* key)
{
    const QJsonValue v = config.value(QLatin1String(key));
    return !v.isUndefined() && !v.isNull();
}

// The handbook of the documents folder whose file name holds name (see KOVA::docFilePath).
QString findHandbook(const QString& name)
{
    const QFileInfoList entries = QDir(FileHelper::docDir()).entryInfoList();
    for (const QFileInfo& info : entries) {
        if (!info.isFile())
            continue;
        if (info.fileName().toLower().indexOf(QLatin1String("pdf")) >= 2 && info.fileName().contains(name))
            return info.filePath();
    }
    return QString();
}

} // namespace

KOVA::KOVA(char** argv, int argc, QWidget* parent, Qt::WindowFlags flags, bool madeByFactory, QJsonObject config)
    : GuiCastMainWindow(parent, flags), mConfig(config), mbMadeByFactory(madeByFactory)
{
    // The online-map page (map-tile downloader, its settings dialog and the QML page) is wired
    // with the map import.

    // Network file named on the command line: "netFilePath:<path>" or a plain path, and no "&".
    QString argumentPath;
    if (argc >= 2 && argv && argv[1])
        argumentPath = netFileFromArgument(argv[1]);

    const QVariant monitorScale = readDataFromReg(QStringLiteral("monitorScale"));
    const double scale = monitorScale.isNull() ? 1.0 : monitorScale.toDouble();
    gScreenScaling = scale < 1.0 ? 1.0 : 1.0 + (scale - 1.0) * 0.5;

    ui.setupUi(this);
    mpNetFiles = std::make_unique<NetFileController>(*this);
    // What the file controller reports are the window's own signals, which plug-ins, models and
    // the window's parts hear.
    connect(mpNetFiles.get(), &NetFileController::networkAboutToChange, this, &KOVA::signalBeforeOpenNet);
    connect(mpNetFiles.get(), &NetFileController::networkOpened, this, &KOVA::forOpenNetFile);
    connect(mpNetFiles.get(), &NetFileController::networkSaveEnded, this, &KOVA::forSavedNetFile);
    connect(mpNetFiles.get(), &NetFileController::newFileNeeded, this, &KOVA::forNewFile);
    setWindowTitle(QStringLiteral("KOVARI"));

    if (config.isEmpty() && !madeByFactory) {
        mConfig = FileHelper::readConfigFile();
        if (argv) {
            QJsonArray arguments;
            QTextCodec* codec = QTextCodec::codecForLocale();
            for (int i = 0; i < argc; ++i)
                arguments.append(argv[i] ? codec->toUnicode(argv[i]) : QString());
            mConfig.insert(QStringLiteral("argv"), arguments);
        }
        applyDatabaseSettings(mConfig);
        if (NetworkDatabase::inFiles())
            mpNetFiles->setNetFilePath(!argumentPath.isEmpty() ? argumentPath : existingNetFilePath(mConfig));
    } else if (!config.isEmpty()) {
        applyDatabaseSettings(mConfig);
        if (NetworkDatabase::inFiles())
            mpNetFiles->setNetFilePath(existingNetFilePath(mConfig));
    }
    // An empty configuration from the factory keeps the database layer's current settings.
    KovaWinEntry::installQtCatalogue(KovaWinEntry::windowLanguage(mConfig));
    KovaWinEntry::routeQtTracingToLog();

    if (QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->size().width(), screen->size().height() - 80);

    mpGuiInterface = std::make_unique<GuiInterfaceApp>(this);
    mpItemEditors = std::make_unique<ItemEditorRegistry>();
    mpMapTools = std::make_unique<MapToolController>(*this);
    registerItemEditors();
    mpView = new GraphicsView(mpGuiInterface.get());
    gpView = mpView;
    gpScene = new GraphicsScene(mpView, nullptr);
    gpScene->setItemIndexMethod(QGraphicsScene::NoIndex);
    mpView->setScene(gpScene->scene());
    mpView->setCacheMode(QGraphicsView::CacheBackground);
    mpView->setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    mpView->setRenderHint(QPainter::Antialiasing);
    mpView->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    mpView->setMouseTracking(true);
    mpView->viewport()->installEventFilter(this); // the whole-network fit follows its size
    gpLayerManager = new LayerManager();

    checkableToolButtons();
    mpMapTools->createMapTools();
    createStatusBar();
    gpScene->setSceneRectByConfig();
    nullGMapTool();

    // The editor windows that exist, the saver window and
    // the output option dialogs (the network selector and the log dock come with the plug-in
    // host below; the simulation settings and run information windows at their first use). The
    // other editor, property and chart windows are wired with their subsystems' windows.
    gpLinkEditor = new LinkEditor();
    gpConnectorEditor = new ConnectorEditor();
    mpNetDisplayEditor = new NetDisplayEditor();
    // The one saver window of the program.
    gpSaveDataWatcherWindow = new SaveDataWatcherWindow(this);
    mpVehicleTraceOptionEditior = new VehicleTraceOptionEditior(this);
    mpSignalLampStatusOptionEditor = new SignalLampStatusOptionEditor(this);
    // Run control goes through the kernel's run class, which owns the run's simulators.
    RunController::WindowHooks runHooks;
    runHooks.lockWindowsForRun = [this](bool running) { lockWindowsForRun(running); };
    runHooks.beforeRun = [this] { createInteractionDialog(); };
    runHooks.afterStart = [this] { connectParallelRunRequest(); };
    runHooks.enableMapImport = [this](bool enabled) {
        if (mpTabWidget && mpOnlineMapContainer)
            mpTabWidget->setTabEnabled(mpTabWidget->indexOf(mpOnlineMapContainer), enabled);
    };
    runHooks.pedestrianCounters = [this] { return mPedestrianRunInfo.load(); };
    mpRun = std::make_unique<RunController>(*this, std::move(runHooks));
    // The registry is the one of the run object just made: before it the door answers with the
    // registry the process keeps outside runs, on which no run announces its vehicles.
    connectVehicleItems(true);
    // The editors and property windows open centred over this window and hand the keyboard back.
    new SecondaryWindows(this);
    connect(simuRun(), &SimuRun::forStartSimu, this, &KOVA::forStartSimu);
    connect(simuRun(), &SimuRun::forStartedSimu, this, &KOVA::forStartedSimu);
    connect(simuRun(), &SimuRun::forFinishedSimu, this, &KOVA::forFinishedSimu);

    mPedestrianRunInfo = 0;
    NetworkSettings::ofOpenNetwork().display.init();
    if (SimulateConfiguration* clock = RunContext::state())
        clock->initPauseDateTime();

    applyActionStates();
    applyReleaseName();

    // The application interface, when none is published yet: the GUI, network and simulation
    // implementations, in that order, joined in the KovaInterfaceApp that owns them. The
    // network implementation creates links and connectors through the editors built above.
    if (!gpKovaInterface) {
        NetInterface* net = new NetInterfaceApp(this);
        auto* simu = new SimuInterfaceApp(this);
        gpKovaInterface = new KovaInterfaceApp(this, mpGuiInterface.get(), net, simu);
    }
    // Then the plug-in manager and its window, the network selector and the log dock.
    createPluginHost();

    // A chosen entry of the recent list opens as the open command does, after the save question
    // (the network's holders are told only when it was not called off).
    mpRecentNetFiles = std::make_unique<RecentNetFiles>(ui.menuRecentOpen, [this](const QString& path) {
        if (!mpNetFiles->askToSaveNetwork())
            return;
        emit signalBeforeOpenNet();
        mpNetFiles->openFileByPath(path);
    });
    mpRecentNetFiles->resetAnchor();
    // The map import's downloader, its settings dialog and the online-map page, before the
    // configuration hands them the tile server's name and the place-search key.
    mpTileDownloader = new TileDownloader(this);
    mpTileDownConfigEditor = new TileDownConfigEditor(nullptr, mbMadeByFactory);
    mpOnlineMapView = onlinemap::createView(mbMadeByFactory);
    initConfigV4();
    mpOnlineMapContainer =
        onlinemap::loadPage(mpOnlineMapView, mpTileDownConfigEditor, mpTileDownloader->serverName(), this);
    // Work copies of a Save As or a backup killed in an earlier session.
    NetFileSafety::removeStaleWorkCopies(FileHelper::dataDir());
    NetFileSafety::removeStaleWorkCopies(FileHelper::backupDir());

    mpTabWidget = new CustomTabWidget(mpView, mpOnlineMapView->rootContext());
    mpTabWidget->addTab(mpOnlineMapContainer, tr("在线地图"));
    mpTabWidget->addTab(mpView, tr("建模界面"));
    setCentralWidget(mpTabWidget); // the form's empty central widget goes
    ui.centralWidget = mpTabWidget;
    ui.gridLayout_2 = nullptr;

    createConnections();
    mDisplayTimerId = startTimer(50, Qt::CoarseTimer);
    ui.signalMenu->removeAction(ui.actionSignalGroup);
    initToolButton();
}

KOVA::~KOVA()
{
    releaseAll(); // the online-map page too, before the dialog it calls
    delete mpTileDownConfigEditor;
    mpTileDownConfigEditor = nullptr;
    delete mpOperBackMenu; // before its style, a child of the window
    mpOperBackMenu = nullptr;
}

GuiInterface* KOVA::guiInterface() const
{
    return mpGuiInterface.get();
}

QString KOVA::netFileFromArgument(const char* argument)
{
    const QString raw = QTextCodec::codecForLocale()->toUnicode(argument);
    const QStringList parts = raw.split(QLatin1Char('&'), Qt::KeepEmptyParts);
    if (parts.size() != 1)
        return QString();
    const QString part = parts.first();
    if (!part.contains(QLatin1String("netFilePath"))) {
        QString path = raw;
        return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    const QStringList pieces = part.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (pieces.size() != 2 || pieces.first() != QLatin1String("netFilePath"))
        return QString();
    QString path = pieces.at(1);
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void KOVA::applyDatabaseSettings(const QJsonObject& config)
{
    NetworkDatabase::configureConnection(config);
}

QString KOVA::existingNetFilePath(const QJsonObject& config)
{
    if (!configHas(config, "__netfilepath"))
        return QString();
    const QString path = config.value(QStringLiteral("__netfilepath")).toString();
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isFile() ? path : QString();
}

void KOVA::applyActionStates()
{
    ui.actionPluginManager->setVisible(true);
    ui.action3DSet->setVisible(false);
    ui.actionDetectorEditor->setVisible(false);
    ui.actionUpdateToDB6->setVisible(configHas(mConfig, "__todb6") &&
                                     mConfig.value(QStringLiteral("__todb6")).toBool());
    ui.actionCreateSnapshot->setVisible(false);
    ui.actionLoadSnapshot->setVisible(false);
    ui.actionSaveOther->setEnabled(true);
    ui.actionPause->setEnabled(false);
    ui.actionStop->setEnabled(false);
    ui.actionStepSimu->setEnabled(false);
    if (findHandbook(QStringLiteral("C++ API使用说明书")).isEmpty())
        ui.actionApiHandbook->setVisible(false);
    if (findHandbook(QStringLiteral("Python API使用说明书")).isEmpty())
        ui.actionPyApiHandBook->setVisible(false);
    if (mbMadeByFactory)
        ui.actionPluginManager->setEnabled(false);
}

void KOVA::applyReleaseName()
{
    AppVersionManager releases;
    if (!releases.mlAppVersion.isEmpty())
        mAppVersion = releases.mlAppVersion.last();
    mAppVersionName = mAppVersion.versionName;
    mAppVersionDate = mAppVersion.versionDate;
    // A name that begins with the searched text matches neither rule.
    if (mAppVersionName.indexOf(QLatin1String("V1.0")) > 0) {
        ui.actionVehiQueueChart->setVisible(false);
        ui.actionVehiTravelChart->setVisible(false);
        ui.actionVehiDrivinfoChart->setVisible(false);
        ui.actionBusLineChart->setVisible(false);
    } else if (mAppVersionName.indexOf(QLatin1String("V2.2.0")) > 0) {
        ui.actionApiHandbook->setVisible(false);
        ui.actionPyApiHandBook->setVisible(false);
    }
}

void KOVA::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (mbShown)
        return;
    if (!mbMadeByFactory) {
        if (gpKovaInterface)
            gpKovaInterface->initData();
        afterStartUp();
    }
    if (!HeadlessHost::plugin() && !mbMadeByFactory) {
        std::printf("loadPlugins %s\n", "......");
        std::fflush(stdout);
        loadPlugins();
    }
    if (NetworkDatabase::inFiles()) {
        QTimer::singleShot(10, this, [this]() { mpNetFiles->openStartUpNetwork(); });
    } else if (NetworkDatabase::onServer()) {
        long netId = -1; // the network of "__netid"
        mpNetFiles->openPostgreSql(netId);
    }
    mbShown = true;
    doKovaPluginChanged();
}

void KOVA::afterStartUp()
{
    // The pedestrian run information; the side panel, which hides when the 3D plug-in builds its
    // 3D window (the view takes the left dock area).
    connectPedestrianRunInfo();
    createSidePanel();
    auto* plugin = gpModelManager
                       ? dynamic_cast<VynTraffic3DPlugin*>(gpModelManager->findModel(ModelTypes::kova3DModel))
                       : nullptr;
    if (plugin && plugin->vynNet())
        connect(plugin->vynNet(), &VynNet::signalcreat3dwidget, this, [this] { hideSidePanel(); });
}

void KOVA::setPedestrianRunInfo(quint32 total, quint32 running)
{
    mPedestrianRunInfo.store((quint64(total) << 32) | running);
}

quint32 KOVA::pedestrianTotal() const
{
    return quint32(mPedestrianRunInfo.load() >> 32);
}

quint32 KOVA::pedestrianRunning() const
{
    return quint32(mPedestrianRunInfo.load() & 0xffffffffu);
}

void KOVA::switchPedestrianModel()
{
    const bool on = ui.actionSwitchPedestrian->isChecked();
    ui.netPedestrianMenu->setEnabled(on);
    ui.pedestrianToolBar->setEnabled(on);
    ui.actionPedestrianType->setEnabled(on);
    ui.actionPedestrianComposition->setEnabled(on);
    ui.actionPedestrianDistributeModel->setEnabled(on);
    ui.menuRoutingPedestrian->setEnabled(on);
    ui.actionPedestrianModelParam->setEnabled(on);
    if (gpModelManager)
        gpModelManager->activeModel(ModelTypes::pedestrianModel, on);
    const QString key = ModelTypes::modelTypeToString(ModelTypes::pedestrianModel);
    if (on)
        NetworkSettings::ofOpenNetwork().runSettings.modelsActived.insert(key);
    else
        NetworkSettings::ofOpenNetwork().runSettings.modelsActived.remove(key);
    // Only this key changes; a file that cannot be read as settings is left as it is.
    const QString models = QStringList(NetworkSettings::ofOpenNetwork().runSettings.modelsActived.values()).join(", ");
    if (gpModelManager)
        FileHelper::updateConfigFile(
            [&models](QJsonObject& config) { config.insert(QStringLiteral("__models_actived"), models); });
}

void KOVA::connectVehicleItems(bool connected)
{
    // Vehicle items enter and leave from the simulation threads; the automatic connection queues
    // them to the GUI thread, to the scene, with which announcements not yet handled go.
    VehicleSupervisor* registry = &RunContext::vehicles();
    if (!connected) {
        disconnect(mVehicleItemsAdded);
        disconnect(registry, SIGNAL(forRemoveItemFromScene(QGraphicsItem*)), gpScene,
                   SLOT(doSafeRemoveItem(QGraphicsItem*)));
        return;
    }
    if (!gpScene)
        return;
    GraphicsScene* scene = gpScene;
    mVehicleItemsAdded = connect(registry, &VehicleSupervisor::forAddItemToScene, scene, [scene](QGraphicsItem* item) {
        // A pooled vehicle stays valid memory after its release; back in the scene, the scene's
        // next clear would delete it out of its pool. The item is looked at under the scene's
        // lock, which the announcing thread held while it announced: the look sees the item as
        // that thread left it.
        scene->doSafeAddItemIf(item, [](QGraphicsItem* announced) {
            auto* vehicle = dynamic_cast<GVehicle*>(announced);
            return !vehicle || vehicle->isStarted();
        });
    });
    connect(registry, SIGNAL(forRemoveItemFromScene(QGraphicsItem*)), gpScene, SLOT(doSafeRemoveItem(QGraphicsItem*)));
}

SimuRun* KOVA::simuRun() const
{
    return mpRun ? mpRun->simuRun() : nullptr;
}
