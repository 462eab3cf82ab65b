// The main window's meta-object vocabulary and its wiring: slots found by their exact signatures,
// casts by class name, the view's requests reaching their slots, the "查看" toggles and the tool
// bars' visibility written to config.json.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaMethod>
#include <QMetaObject>
#include <QToolBar>

#include <iterator>

#include "GLink.h"
#include "GraphicsView.h"
#include "GuiInterfaceApp.h"
#include "ILink.h"
#include "KovaInterface.h"
#include "KovaTestRunSettings.h"
#include "MainWindowTestSupport.h"
#include "MapToolController.h"
#include "ModelManager.h"
#include "NetFileController.h"
#include "NetInterface.h"
#include "RecentNetFiles.h"
#include "RunController.h"
#include "SignalLampStatusOptionEditor.h"
#include "SimuResultWriter.h"
#include "VehicleTraceOptionEditior.h"
#include "WinIoFixture.h"

namespace {

using mainwintest::MainWindowTest;

TEST_F(MainWindowTest, SlotsAreFoundByTheirExactSignatures)
{
    // Every slot of the window's vocabulary, in its order, with its access: a connection by
    // signature or an invocation by name through the window finds it, also when a part of the
    // window (map tools, run or file control, recent files, item editors) does the work.
    const char* const publicSlots[] = {
        // Shutdown
        "doReleaseAll()",
        // Status bar and side panel
        "doShowViewScale(double)",
        "doShowMouseXY(QString&)",
        // Save
        "doSaveNetData()",
        // New, open, close
        "newFile()",
        "doLoadNetFileByPath(QString)",
        // The temporary network
        "createTmpNetFile()",
        // Database commands
        "updateToDB6()",
        "openPostgreSql(long&)",
        // Network structure
        "doExportNetStructure()",
        // Run control
        "doStartSimu()",
        "doStopSimu()",
        // Run threads and refresh
        "doThreadNotRunning(long)",
        "doThreadFinished(long)",
        // Parallel runs and snapshots
        "doParallelSimu()",
        // Plug-ins
        "doKovaPluginChanged()",
        "doLoadPlugin()",
        "doCallPluginMethod(QString&,QList<void*>&)",
        // Map-tool modes
        "nullGMapTool()",
        // Tool buttons and tool bars
        "doCheckToolButtons(bool)",
        // Item windows, editors, settings and charts
        "doItemSelected(QList<QGraphicsItem*>&)",
        "doDeparturePointEditorOpen(GDeparturePoint*)",
        "doDecisionPointModifyOpen(GDecisionPoint*)",
        "doSignalLampEditor(GSignalLamp*)",
        "doTGraphicsTrafficLightEditor(TGraphicsTrafficLightItem*)",
        "doConnectorEditor(GConnector*)",
        "doLinkModify(GLink*)",
        "doVehicleDrivInfoCollecterEditor(GVehicleDrivInfoCollector*)",
        "doVehicleQueueCounterEditor(GVehicleQueueCounter*)",
        "doVehicleTravelDetectorEditor(GVehicleTravelDetector*)",
        "doReduceSpeedAreaEditor(GReduceSpeedArea*)",
        "doBusStationEditor(GBusStation*)",
        "doBusLineEditor(GBusLine*)",
        "doConnectorProperties(GConnector*)",
        "doLinkProperties(GLink*)",
        "doBusLineProperties(GBusLine*)",
        "doDecisionPointProperties(GDecisionPoint*)",
        "doVehicleDrivingProperties(IVehicle*)",
        "doVehicleDrivInfoCollecterProperties(GVehicleDrivInfoCollector*)",
        "doVehicleQueueCounterProperties(GVehicleQueueCounter*)",
        "doVehicleTravelDetectorProperties(GVehicleTravelDetector*)",
        "doVehicleDetectorEditor(GVehicleDetector*)",
        "doPedestrianPathStartPointEditor(TGraphicsPedestrianPathStartPoint*)",
        "doPedestrianDecisionPointEditor(TGraphicsPedestrianDecisionPoint*)",
        "doPedestrianRegionEditor(IGraphicsRegionItem*)",
        "doPedestrianTravelDetectorEditor(QGraphicsItem*)",
        "doVertexEditor(GVertex*)",
        "doGuideArrowEditor(GGuideArrow*)",
        // View commands
        "zoomFullExtent()",
        "doCenterOnXY(double,double,double)",
        "doKeyReleased(Qt::Modifier,Qt::Key)",
        // Base map and online map
        "showOsmInline(bool)",
        "showOsmInline()",
    };
    const char* const privateSlots[] = {
        // Shutdown
        "exitApp()",
        "doCloseWindow()",
        // Status bar and side panel
        "toggleLayerManagePage()",
        "onTabWidgetClicked(int)",
        "openLogWidget()",
        // The scene
        "doAddItemToScene(QGraphicsItem*)",
        // Save
        "saveNetData(bool)",
        "saveNetData()",
        "saveAs()",
        // New, open, close
        "openDbFile()",
        "openFileByPath()",
        "openFileByPath(QString)",
        "closeNet()",
        "openCurrNetDir()",
        // Database commands
        "expToPostgreSql()",
        // Undo
        "doOperBack()",
        // Recent files
        "openRecentNet(QAction*)",
        "clearRecentNet()",
        // Run control
        "simuConfigMode()",
        "runMode()",
        "runStepMode()",
        "pauseMode()",
        "stopMode()",
        "checkIfReStartSimu()",
        // Run threads and refresh
        "simuBaseInfo()",
        "doSendTaskPro(int,int)",
        "doRefreshVehicles()",
        // The stop check
        "checkIfStop()",
        // Parallel runs and snapshots
        "createSnapshot()",
        "loadSnapshot()",
        // The edit information
        "checkOperInfo()",
        // The network configuration dialog
        "editConfig()",
        "closeConfigEditor()",
        "saveConfig()",
        // Plug-ins
        "pluginManagerMode()",
        // Map-tool modes
        "calcDistanceMode()",
        "addLinkMode()",
        "cutLinkMode()",
        "addVertexMode()",
        "addConnectorMode()",
        "addDeciPointMode()",
        "addRouteMode()",
        "editGuideArrowMode()",
        "deleteRouteMode()",
        "calculateSaceMode()",
        "addDeparturePointMode()",
        "editSignalLampMode()",
        "editDrivInfoCollecterMode()",
        "editQueueCounterMode()",
        "editTravelDetectorMode()",
        "editDetectorMode()",
        "editReduceSpeedAreaMode()",
        "editAccidentZoneMode()",
        "editInteractionMode()",
        "addPedestrianRectArea()",
        "addPedestrianEllipseArea()",
        "addPedestrianTriangleArea()",
        "addPedestrianFanShapeArea()",
        "addPedestrianPolygonArea()",
        "addPedestrianSideWalkArea()",
        "addPedestrianCrossWalkArea()",
        "addPedestrianQueueRegionArea()",
        "addPedestrianGenerator()",
        "addPedestrianPathEndPoint()",
        "addPedestrianPath()",
        "addPedestrianDecisionPoint()",
        "editBusStationMode()",
        "editBusLineMode()",
        "editVertex()",
        // Tool buttons and tool bars
        "checkToolBarStatus()",
        // Item windows, editors, settings and charts
        "editVehicleTypeMode()",
        "editVehiDistriModelMode()",
        "editVehicleConsMode()",
        "editChangeLaneParamMode()",
        "editDriveFollowedParamMode()",
        "editInteractionParamMode()",
        "editPedestrianModelParamMode()",
        "editPedestrianTypeMode()",
        "editPedestrianCompositionMode()",
        "editPedestrianDistriModelMode()",
        "signalGroupManage()",
        "creatSignalcontrolscheme()",
        "SignalEditMainline()",
        "editDispConfig()",
        "editEvaluationConfig()",
        "vehiQueueChart()",
        "vehiTravelChart()",
        "pedestrianTravelChart()",
        "vehiDrivinfoChart()",
        "busLineChart()",
        "heatMapSTCChart()",
        "doListDeparturePoint()",
        "editElementDisplayMode()",
        "editVehicleTraceOptionsMode()",
        "editLampColorOptionsMode()",
        // View commands
        "zoomIn()",
        "zoomOut()",
        "panMode()",
        "selectRanctangleMode()",
        "selectAllGLinkMode()",
        "selectAllGConnectorMode()",
        "selectAllGDeciPointMode()",
        "selectAllGBusStationMode()",
        "selectAllGBusLineMode()",
        // Base map and online map
        "selectBackgroundMap()",
        "removeBackgroup()",
        "doSendKovaLonLat(double,double,double,double,int,bool,QString,QString,double)",
        "doSetOsmBaseMap(QPixmap)",
        // Help
        "helpAboutMode()",
        "userHandbookMode()",
        "apiHandbookMode()",
        "pyApiHandbookMode()",
    };
    const QMetaObject* meta = &KOVA::staticMetaObject;
    const struct
    {
        const char* const* signatures;
        size_t count;
        QMetaMethod::Access access;
    } tables[] = {
        {publicSlots, std::size(publicSlots), QMetaMethod::Public},
        {privateSlots, std::size(privateSlots), QMetaMethod::Private},
    };
    for (const auto& table : tables)
        for (size_t i = 0; i < table.count; ++i) {
            const char* slot = table.signatures[i];
            const int index = meta->indexOfSlot(QMetaObject::normalizedSignature(slot));
            ASSERT_GE(index, 0) << slot;
            EXPECT_EQ(meta->method(index).access(), table.access) << slot;
        }
    EXPECT_EQ(meta->method(meta->indexOfSlot("doOperBack()")).returnType(), int(QMetaType::Bool));
    // The parts keep their slots under the same names: the form's actions reach them there.
    const struct
    {
        const QMetaObject* holder;
        const char* slot;
    } moved[] = {
        {&MapToolController::staticMetaObject, "calculateSaceMode()"},
        {&MapToolController::staticMetaObject, "editVertex()"},
        {&MapToolController::staticMetaObject, "editAccidentZoneMode()"},
        {&RunController::staticMetaObject, "doThreadNotRunning(long)"},
        {&RunController::staticMetaObject, "runStepMode()"},
        {&RunController::staticMetaObject, "doStopSimu()"},
        {&NetFileController::staticMetaObject, "saveNetData(bool)"},
        {&NetFileController::staticMetaObject, "saveNetData()"},
        {&NetFileController::staticMetaObject, "openPostgreSql(long&)"},
        {&NetFileController::staticMetaObject, "openFileByPath(QString)"},
        {&NetFileController::staticMetaObject, "openDbFile()"},
        {&NetFileController::staticMetaObject, "closeNet()"},
        {&RecentNetFiles::staticMetaObject, "openRecentNet(QAction*)"},
        {&RecentNetFiles::staticMetaObject, "clearRecentNet()"},
    };
    for (const auto& m : moved) {
        EXPECT_GE(m.holder->indexOfSlot(m.slot), 0) << m.slot;
        EXPECT_GE(meta->indexOfSlot(m.slot), 0) << m.slot;
    }
    for (const char* absent : {"calculateScaleMode()", "removeBackground()", "doShowViewScale(int)",
                               "doVehicleDrivInfoCollectorEditor(GVehicleDrivInfoCollector*)", "saveNetData(int)"})
        EXPECT_LT(meta->indexOfSlot(absent), 0) << absent;
    EXPECT_GE(meta->indexOfSignal("forPythonOsmInfo(double,double,double,double,int,bool,QString,QString)"), 0);
    EXPECT_STREQ(meta->className(), "KOVA");
    EXPECT_EQ(meta->superClass(), &QMainWindow::staticMetaObject);
    EXPECT_EQ(meta->propertyCount(), QMainWindow::staticMetaObject.propertyCount());
}

// A plug-in holds only the window and calls its commands by name: the argument-less save writes
// the edited network into its file, a mode command installs its map tool, an item command opens
// the item's window.
TEST_F(MainWindowTest, APluginCallsTheWindowsCommandsByName)
{
    KOVA* w = build();
    QString path;
    ASSERT_NO_FATAL_FAILURE(mainwintest::openCrossroadsCopy(w, QStringLiteral("slots-by-name.kova"), path));
    const int links = winiotest::rowsInFile(path, QStringLiteral("Link"));
    ASSERT_GT(links, 0);
    const double s = gNet.config()->scale;
    ILink* added = gpKovaInterface->netInterface()->createLink({QPointF(0, -3000 / s), QPointF(100 / s, -3000 / s)}, 2);
    ASSERT_NE(added, nullptr);

    QObject* window = w->guiInterface()->mainWindow();
    ASSERT_EQ(window, w);
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "saveNetData"));
    EXPECT_EQ(winiotest::rowsInFile(path, QStringLiteral("Link")), links + 1);
    EXPECT_EQ(gDB.databaseName(), path);

    const struct
    {
        const char* slot;
        QAction* action;
    } modes[] = {
        {"addLinkMode", w->form().actionCreateGLink},
        {"calculateSaceMode", w->form().actionCalculateScale},
        {"editVertex", w->form().actionAddVertex},
    };
    for (const auto& m : modes) {
        ASSERT_TRUE(QMetaObject::invokeMethod(window, m.slot)) << m.slot;
        ASSERT_NE(w->view()->mapTool(), nullptr) << m.slot;
        EXPECT_EQ(w->view()->mapTool(), w->mapToolController().mapToolFor(m.action)) << m.slot;
        EXPECT_TRUE(m.action->isChecked()) << m.slot;
    }
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "nullGMapTool"));
    EXPECT_EQ(w->view()->mapTool(), nullptr);

    EXPECT_EQ(w->linkPropertiesWindow(), nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "doLinkProperties", Q_ARG(GLink*, gpScene->mlGLink.first())));
    EXPECT_NE(w->linkPropertiesWindow(), nullptr);
}

TEST_F(MainWindowTest, CastsByClassNameAndConnectionsBySignature)
{
    KOVA* w = build();
    EXPECT_EQ(w->qt_metacast("KOVA"), static_cast<void*>(w));
    // A cast by "GuiInterface" gives the window's GUI interface, the adapter plug-ins and
    // scripts get; any other name is the toolkit window's.
    ASSERT_NE(dynamic_cast<GuiInterfaceApp*>(w->guiInterface()), nullptr);
    EXPECT_EQ(w->qt_metacast("GuiInterface"), static_cast<void*>(w->guiInterface()));
    EXPECT_EQ(static_cast<GuiInterface*>(w->qt_metacast("GuiInterface"))->mainWindow(), w);
    EXPECT_EQ(w->qt_metacast("QMainWindow"), static_cast<void*>(static_cast<QMainWindow*>(w)));
    EXPECT_NE(w->qt_metacast("QWidget"), nullptr);
    EXPECT_EQ(w->qt_metacast("GuiInterfaceApp"), nullptr);
    EXPECT_EQ(w->qt_metacast(nullptr), nullptr);

    QAction source(nullptr);
    EXPECT_TRUE(QObject::connect(w->view(), SIGNAL(forShowViewScale(qreal)), w, SLOT(doShowViewScale(qreal))));
    EXPECT_FALSE(QObject::connect(&source, SIGNAL(triggered()), w, SLOT(zoomEverything())));
    // A script invokes the argument-less form of saveNetData by name.
    EXPECT_TRUE(QMetaObject::invokeMethod(&w->netFiles(), "saveNetData"));
}

TEST_F(MainWindowTest, ViewRequestsReachTheirSlots)
{
    KOVA* w = build();
    emit w->view()->forShowViewScale(2.5);
    EXPECT_EQ(w->scaleEdit()->text(), "2.5");
    QString xy = QStringLiteral("坐标:1,2");
    emit w->view()->forShowMouseXY(xy);
    EXPECT_EQ(w->mouseEdit()->text(), "1,2");
    // Each request reaches the slot named with "do" for "for" (a disconnect finds the connection).
    for (const char* request :
         {"KeyReleased(Qt::Modifier,Qt::Key)", "ItemSelected(QList<QGraphicsItem*>&)", "ShowViewScale(qreal)"}) {
        const QByteArray signal = QByteArray("2for") + request;
        const QByteArray slot = QByteArray("1do") + request;
        EXPECT_TRUE(QObject::disconnect(w->view(), signal.constData(), w, slot.constData())) << request;
    }
    // The requests for an item's editor or properties reach the window through its item editor
    // registry, not through the per-kind slots that plug-ins and scripts call.
    for (const char* request : {"ItemEditor(QGraphicsItem*)", "ItemProperties(QGraphicsItem*)"}) {
        const QByteArray signal = QByteArray("2for") + request;
        EXPECT_TRUE(QObject::disconnect(w->view(), signal.constData(), w, nullptr)) << request;
    }
    for (const char* perKind : {"doVehicleDrivInfoCollecterEditor(GVehicleDrivInfoCollector*)",
                                "doPedestrianRegionEditor(IGraphicsRegionItem*)", "doLinkModify(GLink*)"}) {
        const QByteArray slot = QByteArray("1") + perKind;
        EXPECT_FALSE(QObject::disconnect(w->view(), nullptr, w, slot.constData())) << perKind;
    }
}

TEST_F(MainWindowTest, ActionsReachTheirSlots)
{
    KOVA* w = build();
    // Both "冲突关系设置" entries reach the same mode; a few characteristic actions their slots.
    const struct
    {
        QAction* action;
        const char* slot;
    } cases[] = {
        {w->form().actionSetInteractionRelationship, SLOT(editInteractionMode())},
        {w->form().actionInteractionSetting, SLOT(editInteractionMode())},
        {w->form().actionExit, SLOT(exitApp())},
        {w->form().actionPluginManager, SLOT(pluginManagerMode())},
        {w->form().action_EditMainline, SLOT(SignalEditMainline())},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(QObject::disconnect(c.action, SIGNAL(triggered()), w, c.slot)) << c.slot;
    // The file commands reach the file controller.
    for (const auto& c : {std::make_pair(w->form().actionSave, SLOT(saveNetData())),
                          std::make_pair(w->form().actionOpenFile, SLOT(openDbFile())),
                          std::make_pair(w->form().actionNewFile, SLOT(newFile())),
                          std::make_pair(w->form().actionClose, SLOT(closeNet())),
                          std::make_pair(w->form().actionExpToPostgreSql, SLOT(expToPostgreSql()))})
        EXPECT_TRUE(QObject::disconnect(c.first, SIGNAL(triggered()), &w->netFiles(), c.second)) << c.second;
    EXPECT_TRUE(QObject::disconnect(w->form().actionCalculateScale, SIGNAL(triggered()), &w->mapToolController(),
                                    SLOT(calculateSaceMode())));
    EXPECT_TRUE(QObject::disconnect(w->form().actionClearRecent, SIGNAL(triggered()), &w->recentNetFiles(),
                                    SLOT(clearRecentNet())));
    w->form().actionStop->setEnabled(true);
    int finished = 0;
    QObject::connect(w, &KOVA::forFinishedSimu, [&finished]() { ++finished; });
    w->form().actionStop->trigger(); // stopMode ends with forFinishedSimu
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(w->form().actionStop->isEnabled());
    // The run controller's command keeps the action that sent it as the window's last command.
    EXPECT_EQ(w->actionTriggered(), w->form().actionStop);
}

TEST_F(MainWindowTest, ToolBarTogglesShowHideAndRememberTheToolBars)
{
    gpModelManager = new ModelManager(); // the registry writes config.json
    KOVA* w = build();
    w->show();
    Ui_KOVAClass& ui = w->form();
    // The first show rewrote the file with the tool bars as shown.
    EXPECT_TRUE(readConfigFile().value("__showtoolbar_file").toBool());

    ui.actionToolFile->trigger(); // unchecks
    EXPECT_FALSE(ui.fileToolBar->isVisible());
    EXPECT_FALSE(readConfigFile().value("__showtoolbar_file").toBool(true));
    ui.actionToolFile->trigger();
    EXPECT_TRUE(ui.fileToolBar->isVisible());
    EXPECT_TRUE(readConfigFile().value("__showtoolbar_file").toBool());

    // Hidden another way: the key follows and the toggle catches up when the menu opens.
    ui.simuToolBar->hide();
    EXPECT_FALSE(readConfigFile().value("__showtoolbar_simu").toBool(true));
    EXPECT_TRUE(ui.actionToolSimu->isChecked());
    emit ui.viewMenu->aboutToShow();
    EXPECT_FALSE(ui.actionToolSimu->isChecked());
    // The window's own configuration object is left alone.
    EXPECT_FALSE(w->config().contains("__showtoolbar_simu"));
}

} // namespace

namespace {

using mainwintest::MainWindowTest;

TEST_F(MainWindowTest, OutputOptionActionsOpenTheirDialogs)
{
    KOVA* w = build();
    auto* trace = w->findChild<VehicleTraceOptionEditior*>();
    auto* lamps = w->findChild<SignalLampStatusOptionEditor*>();
    ASSERT_NE(trace, nullptr);
    ASSERT_NE(lamps, nullptr);
    EXPECT_FALSE(trace->isVisible());
    w->form().actionVehicleTrace->trigger();
    EXPECT_TRUE(trace->isVisible());
    EXPECT_FALSE(lamps->isVisible());
    w->form().actionLampColor->trigger();
    EXPECT_TRUE(lamps->isVisible());
}

// Opened from 评价 with the settings a new workspace has (no folder, no header): the trace window
// shows what a run writes, every column chosen and the run's result folder named as the folder;
// the lamp-state window, whose writer writes the columns its header names, shows none chosen.
TEST_F(MainWindowTest, OutputOptionWindowsShowWhatARunWritesWithTheDefaultSettings)
{
    KOVA* w = build();
    const QString traceHeader = kovatest::runSettings().traceHeader;
    const QString traceDir = kovatest::runSettings().traceDirPath;
    const QString lampHeader = kovatest::runSettings().signalLampStatusHeader;
    kovatest::runSettings().traceHeader.clear();
    kovatest::runSettings().traceDirPath.clear();
    kovatest::runSettings().signalLampStatusHeader.clear();
    const struct
    {
        QAction* action;
        QWidget* window;
        int chosen;
        bool namesRunFolder;
    } cases[] = {
        {w->form().actionVehicleTrace, w->findChild<VehicleTraceOptionEditior*>(),
         int(SimuResultWriter::traceColumnNames().size()), true},
        {w->form().actionLampColor, w->findChild<SignalLampStatusOptionEditor*>(), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action->text().toStdString());
        c.action->trigger();
        ASSERT_TRUE(c.window->isVisible());
        QListWidget* chosen = nullptr;
        for (QListWidget* list : c.window->findChildren<QListWidget*>())
            if (list->objectName() == QLatin1String("lwOptionSelect"))
                chosen = list;
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->count(), c.chosen);
        auto* folder = c.window->findChild<QLineEdit*>(QStringLiteral("leDirPath"));
        EXPECT_TRUE(folder->text().isEmpty());
        EXPECT_EQ(folder->placeholderText().contains(QStringLiteral("结果文件夹")), c.namesRunFolder);
        c.window->close();
    }
    kovatest::runSettings().traceHeader = traceHeader;
    kovatest::runSettings().traceDirPath = traceDir;
    kovatest::runSettings().signalLampStatusHeader = lampHeader;
}

} // namespace
