// The main window of the workbench: joins the network scene and view, the editor windows, the
// simulation kernel and the plug-in host. One per process; its constructor publishes the scene,
// the view and the layer bookkeeping in gpScene, gpView and gpLayerManager, and it is built by
// the window library's factory functions. GUI thread only (the pedestrian counters are the one
// thing a simulation thread writes).
//
// The class is split over several files by concern: KOVA.cpp (construction, first show,
// post-start set-up), KOVAShutdown.cpp (close, exit, release), KOVASlots.cpp (status bar, side
// panel, small display slots), KOVAConfig.cpp (config.json at start-up and the per-user
// settings), KOVAConnections.cpp (wiring), KOVAItemEditors.cpp (the item editor and property
// windows the view asks for), KOVAToolButtons.cpp (mode buttons, status hint, undo button) and
// KOVAPendingSlots.cpp (slots whose work joins with windows built elsewhere); other libraries'
// folders add their own KOVA files (plugins/). The map tools with their mode commands
// (MapToolController), run control (RunController) and file handling (NetFileController, io/)
// are parts the window holds; their slots are the window's slots too (KOVAForwardedSlots.cpp).
#pragma once
#include <QJsonObject>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTransform>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

#include "AppVersionManager.h"
#include "GuiCastMainWindow.h"
#include "GuiInterfaceWindow.h"
#include "KovaWinGlobal.h"
#include "NetworkViewWindow.h"
#include "Ui_KOVAClass.h"

class QCloseEvent;
class QDockWidget;
class QGraphicsItem;
class QLabel;
class QLineEdit;
class QShowEvent;
class QToolButton;
class QTimerEvent;
class QKeyEvent;
class GraphicsView;
class TileDownloader;
class TileDownConfigEditor;
class QQuickView;
class GMapTool;
class SimuRun;
class GuiInterface;
class GuiInterfaceApp;
class ItemEditorRegistry;
class MapToolController;
class RunController;
class NetFileController;
class RecentNetFiles;
class IVehicle;
class GLink;
class GConnector;
class GDecisionPoint;
class GDeparturePoint;
class GSignalLamp;
class GVehicleDrivInfoCollector;
class GVehicleQueueCounter;
class GVehicleTravelDetector;
class GVehicleDetector;
class GReduceSpeedArea;
class GBusStation;
class GBusLine;
class GGuideArrow;
class GVertex;
class TGraphicsTrafficLightItem;
class TGraphicsPedestrianPathStartPoint;
class TGraphicsPedestrianDecisionPoint;
class IGraphicsRegionItem;

class KOVA_WIN_EXPORT KOVA : public GuiCastMainWindow, public GuiInterfaceWindow, public NetworkViewWindow
{
    Q_OBJECT

public:
    // Builds the window hidden. argv[1] may name the network file ("netFilePath:<path>" or a
    // plain path); a non-empty config replaces config.json (see KOVA.cpp).
    KOVA(char** argv = nullptr, int argc = 0, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
         bool madeByFactory = false, QJsonObject config = QJsonObject());
    // Releases everything (releaseAll) and then the members.
    ~KOVA() override;

    // --- Start-up and state ---
    // Post-start set-up: pedestrian counters, 3D widget hook, side panel. Called once, by the
    // first show of a native start or by the scripting factory.
    void afterStartUp();
    QJsonObject config() const { return mConfig; }
    bool isShown() const { return mbShown; }
    bool isMadeByFactory() const { return mbMadeByFactory; }
    bool isReleased() const { return mbReleased; }
    QString getAppVersionName() const { return mAppVersionName; }
    QString appVersionDate() const { return mAppVersionDate; }
    QString baseUri() const { return mBaseUri; }
    void setAppVersionName(QString name) { mAppVersionName = name; }
    void setAppVersionDate(QString date) { mAppVersionDate = date; }
    void setBaseUri(QString uri) { mBaseUri = uri; }
    void setPrevIsFinishFlag(bool finished) { mbPrevIsFinish = finished; }
    bool prevIsFinishFlag() const { return mbPrevIsFinish; }
    // The decision-point command ("决策点") of the form, for callers that hold the window.
    QAction* actionDeciPoint() const { return ui.actionNewDeciPoint; }
    // A map import request (north-west corner first): refused with a warning while the previous
    // import runs; otherwise the network is closed and the tile downloader takes the request.
    void startTileDownload(double lon1, double lat1, double lon2, double lat2, int parseLevel, QString tilePath,
                           QString baseMapPath, bool bDownBaseMap, int zoomLevel, bool force);
    TileDownloader* tileDownloader() const { return mpTileDownloader; }
    TileDownConfigEditor* tileDownConfigEditor() const { return mpTileDownConfigEditor; }
    QQuickView* onlineMapView() const { return mpOnlineMapView; }

    // The form with every action, menu and tool bar.
    Ui_KOVAClass& form() override { return ui; }
    GraphicsView* view() const { return mpView; }
    QTabWidget* tabWidget() const override { return mpTabWidget; }
    QDockWidget* sidePanel() const { return mpSidePanel; }
    // The kernel's run object of this window (the run controller's; null once released).
    SimuRun* simuRun() const;
    // Run control: start, step, pause, stop, the settings dialog and the run information.
    RunController& runController() const { return *mpRun; }
    // File handling: save, open, close, new, the database commands and the save question.
    NetFileController& netFiles() const { return *mpNetFiles; }
    // Latest pedestrian counters (total pedestrians, pedestrians in the network). Written by the
    // thread that runs the pedestrian step, read by the GUI thread; the pair is stored as one
    // atomic word so a reader never sees the counters of two different steps.
    void setPedestrianRunInfo(quint32 total, quint32 running);
    quint32 pedestrianTotal() const;
    quint32 pedestrianRunning() const;

    // --- Configuration (KOVAConfig.cpp) ---
    // Replaces key in the window configuration (memory only); a null or invalid value does nothing.
    void setConfigProperty(QString key, QVariant value);
    // Stores a value under "HKEY_CURRENT_USER\Software\KOVARI".
    void writeDataToReg(QString name, QVariant value);
    // The value stored under that key (invalid when none).
    QVariant readDataFromReg(QString name);

    // --- Status bar (KOVASlots.cpp) ---
    // "caption:value" fills the mouse caption and field; any other text changes nothing.
    void showMouseXY(QString text);
    void showViewScale(QString text);
    // Shows the text in the status bar with no time-out.
    void messageToolButton(QString text);
    // The command slots' status line: a checkable action's tool tip, or nothing.
    void messageToolButton(QObject* sender);
    QLabel* scaleLabel() const { return mpScaleLabel; }
    QLineEdit* scaleEdit() const { return mpScaleEdit; }
    QLabel* mouseLabel() const { return mpMouseLabel; }
    QLineEdit* mouseEdit() const { return mpMouseEdit; }
    QLabel* runInfoLabel() const { return mpRunInfoLabel; }
    QLineEdit* runInfoEdit() const { return mpRunInfoEdit; }

    // --- Shutdown (KOVAShutdown.cpp) ---
    // Emits forCloseWindow(); the queued connection closes the window on the next event-loop turn.
    void emitForCloseWindow();

    // --- What the GUI interface adapter asks of the window (GuiInterfaceApp) ---
    QMainWindow* guiWindow() override { return this; }
    // The command a plug-in or script stored last (not owned; null once its owner deleted it).
    void setActionTriggered(QAction* pAction) override;
    QAction* actionTriggered() override;
    // The GUI interface of this window: the one plug-ins, scripts and the view receive.
    GuiInterface* guiInterface() const;
    // Which window opens for an item the view asks to edit or show (KOVAItemEditors.cpp).
    const ItemEditorRegistry& itemEditors() const;

    // --- Tool buttons (KOVAToolButtons.cpp) ---
    // Checks or unchecks every mode button together (and the plug-in's and models' actions),
    // deselects the decision points and forgets the view's last pick.
    void checkToolButtons(bool checked) override;
    // The same with one action spared among the plug-in's and models' actions.
    void checkToolButtons(bool checked, QAction* pException) override;
    // The undo button of the operation tool bar and its history menu.
    QToolButton* operBackButton() const { return mpOperBackButton; }
    QMenu* operBackMenu() const { return mpOperBackMenu; }

    // --- Plug-ins (KOVA_WIN/plugins/KOVAPluginHost.cpp) ---
    // Loads the configured plug-in (or lists the plug-in folder) when none is current.
    void loadPlugins() override;
    // Releases the plug-ins and their manager; refused while a run goes on.
    void releasePlugins() override;

signals:
    void signalBeforeOpenNet();
    void forOpenNetFile();
    void forSavedNetFile();
    void forFinishedSimu();
    void forStartSimu();
    void forStartedSimu();
    void forNewFile();
    void forCloseEvent();
    void forCloseWindow();
    void forPythonOsmInfo(double lon1, double lat1, double lon2, double lat2, int parseLevel, bool bCreateBaseMap,
                          QString tilePath, QString baseMapPath);
    void forPythonTaskPro(int pro, int size);

public slots:
    // Shutdown
    void doReleaseAll();
    // Status bar
    void doShowViewScale(double scale);
    void doShowMouseXY(QString& xy);
    // Parallel runs (the run's manager asks)
    void doParallelSimu();
    // Plug-ins
    void doKovaPluginChanged();
    void doLoadPlugin();
    void doCallPluginMethod(QString& methodName, QList<void*>& args);
    // Map tools and tool buttons
    void nullGMapTool();
    void doCheckToolButtons(bool checked);
    // The object search window asked for by the view
    void doItemSelected(QList<QGraphicsItem*>& lItem);
    // View commands
    void zoomFullExtent() override;
    // A network was read for this window: the map tool back to none, the grid, the whole network.
    void resetViewForReadNetwork() override;
    void doCenterOnXY(double x, double y, double scale);
    void doKeyReleased(Qt::Modifier modifier, Qt::Key key);
    // Online map
    void showOsmInline(bool bShow);
    void showOsmInline();

private slots:
    // Shutdown
    void exitApp();
    void doCloseWindow();
    // Status bar and side panel
    void toggleLayerManagePage();
    void onTabWidgetClicked(int index);
    void openLogWidget();
    void doAddItemToScene(QGraphicsItem* pItem);
    // Undo
    bool doOperBack();
    // Map import progress, snapshots
    void doSendTaskPro(int pro, int size);
    void createSnapshot();
    void loadSnapshot();
    void checkOperInfo();
    // Network configuration dialog
    void editConfig();
    void closeConfigEditor();
    void saveConfig();
    // Plug-ins
    void pluginManagerMode();
    // The conflict-rule mode (the interaction tool, once the model is active)
    void editInteractionMode();
    // Tool bars
    void checkToolBarStatus();
    // Editors, settings dialogs and charts
    void editVehicleTypeMode();
    void editVehiDistriModelMode();
    void editVehicleConsMode();
    void editChangeLaneParamMode();
    void editDriveFollowedParamMode();
    void editInteractionParamMode();
    void editPedestrianModelParamMode();
    void editPedestrianTypeMode();
    void editPedestrianCompositionMode();
    void editPedestrianDistriModelMode();
    void signalGroupManage();
    void creatSignalcontrolscheme();
    void SignalEditMainline();
    void editDispConfig();
    void editEvaluationConfig();
    void vehiQueueChart();
    void vehiTravelChart();
    void pedestrianTravelChart();
    void vehiDrivinfoChart();
    void busLineChart();
    void heatMapSTCChart();
    void doListDeparturePoint();
    void editElementDisplayMode();
    void editVehicleTraceOptionsMode();
    void editLampColorOptionsMode();
    // View commands
    void zoomIn();
    void zoomOut();
    void panMode();
    void selectRanctangleMode();
    void selectAllGLinkMode();
    void selectAllGConnectorMode();
    void selectAllGDeciPointMode();
    void selectAllGBusStationMode();
    void selectAllGBusLineMode();
    // Base map and online map
    void selectBackgroundMap();
    void removeBackgroup();
    void doSendKovaLonLat(double lon1, double lat1, double lon2, double lat2, int parseLevel, bool bCreateBaseMap,
                          QString tilePath, QString baseMapPath, double newScale);
    void doSetOsmBaseMap(QPixmap pixMap);
    // Help
    void helpAboutMode();
    void userHandbookMode();
    void apiHandbookMode();
    void pyApiHandbookMode();

protected:
    // The answer to a cast by the name "GuiInterface" (GuiCastMainWindow).
    GuiInterface* guiInterfaceForCast() const override { return guiInterface(); }
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    // The view's viewport: a change of its size while a whole-network fit holds fits again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // --- Construction (KOVA.cpp) ---
    // The path of the network file named by argv[1], or empty (see the constructor).
    static QString netFileFromArgument(const char* argument);
    // Copies the "__db" keys of the configuration into the database layer's settings.
    static void applyDatabaseSettings(const QJsonObject& config);
    // "__netfilepath" when it names an existing regular file, else empty.
    static QString existingNetFilePath(const QJsonObject& config);
    void applyActionStates();
    void applyReleaseName();
    // Handler of actionSwitchPedestrian.
    void switchPedestrianModel();

    // --- Status bar and side panel (KOVASlots.cpp) ---
    void createStatusBar();
    void createSidePanel();
    void hideSidePanel();

    // --- Configuration (KOVAConfig.cpp) ---
    void initConfigV4();

    // --- Wiring (KOVAConnections.cpp) ---
    void createConnections();
    // --- The item editors and property windows (KOVAItemEditors.cpp) ---
    void registerItemEditors();

    // --- Map tools and tool buttons (KOVAToolButtons.cpp) ---
    void checkableToolButtons();
    void initToolButton();

    // --- Shutdown (KOVAShutdown.cpp) ---
    // Whether the scene holds links, recorded edits or pedestrian areas.
    // Asks "是否保存数据" (Yes, No, Cancel) after writing the id counters back, when the network
    // changed since it was opened or saved; false on Cancel (Escape, the box closed).
    bool askToSaveBeforeLeaving();
    bool anyDrivingThreadRunning() const;
    void releaseAll();
    void releaseEditWindows();
    void releasePropertyWindows();
    void releaseSatusBar();
    void releaseDrivingTask();

    // Members in construction order.
    Ui::KOVAClass ui;
    // The window's GUI interface, made before the view that asks it; the application interface
    // borrows it.
    std::unique_ptr<GuiInterfaceApp> mpGuiInterface;
    // Item class to editor and property window, filled once by registerItemEditors.
    std::unique_ptr<ItemEditorRegistry> mpItemEditors;
    GraphicsView* mpView = nullptr; // also gpView; owned
    QLabel* mpScaleLabel = nullptr;
    QLineEdit* mpScaleEdit = nullptr;
    QLabel* mpMouseLabel = nullptr;
    QLineEdit* mpMouseEdit = nullptr;
    QLabel* mpRunInfoLabel = nullptr;
    QLineEdit* mpRunInfoEdit = nullptr;
    int mDisplayTimerId = 0;
    // The map tools and their mode commands.
    std::unique_ptr<MapToolController> mpMapTools;
    // Run control; the manager and worker threads of a run are owned by its run object.
    std::unique_ptr<RunController> mpRun;
    QString mAppVersionName;
    QString mAppVersionDate;
    QString mBaseUri;
    bool mbShown = false;
    bool mbReleased = false;
    QJsonObject mConfig;
    AppVersion mAppVersion;
    bool mbMadeByFactory = false;
    QPixmap mBackgroundPixmap;
    std::atomic<quint64> mPedestrianRunInfo{0}; // total in the high, running in the low 32 bits
    QMetaObject::Connection mVehicleItemsAdded; // see connectVehicleItems
    QWidget* mpOnlineMapContainer = nullptr;    // the online-map page; child of the window
    QDockWidget* mpSidePanel = nullptr;
    bool mbPrevIsFinish = true;
    TileDownloader* mpTileDownloader = nullptr;             // the map import's downloader; child of the window
    TileDownConfigEditor* mpTileDownConfigEditor = nullptr; // its settings dialog; owned, no parent
    QQuickView* mpOnlineMapView = nullptr;                  // the online-map page; owned by mpOnlineMapContainer
    // Not owned: a command a plug-in or script stored may be deleted by its owner at any time.
    QPointer<QAction> mpActionTriggered;
    QToolButton* mpOperBackButton = nullptr; // in operInfoToolBar
    // The trajectory and lamp-state output dialogs, children of the window; made before the
    // start-up configuration is read, which takes its default headers from their columns.
    class VehicleTraceOptionEditior* mpVehicleTraceOptionEditior = nullptr;
    class SignalLampStatusOptionEditor* mpSignalLampStatusOptionEditor = nullptr;
    QMenu* mpOperBackMenu = nullptr; // owned; also the "撤回" sub-menu of the edit menu
    QTabWidget* mpTabWidget = nullptr;

public:
    // The recent network files of "最近打开".
    RecentNetFiles& recentNetFiles() const { return *mpRecentNetFiles; }

private:
    std::unique_ptr<RecentNetFiles> mpRecentNetFiles;
    std::unique_ptr<NetFileController> mpNetFiles;

    // --- Plug-in host, network selector, layer page and log dock (KOVA_WIN/plugins/KOVAPluginHost.cpp) ---
public:
    // Registers a plug-in object a script built; true when a plug-in is current afterwards. A
    // refusal is told to the user and gives false.
    bool loadCppPluginFromMem(class KovaPlugin* plugin);
    class PluginManager* pluginManager() const { return mpPluginManager; }
    class PluginManagerWindow* pluginManagerWindow() const { return mpPluginManagerWindow; }
    class LogDockWidget* logDockWidget() const { return mpLogDockWidget; }
    // The plug-in folder: "kovaplugins" below the base folder when that exists, else below the
    // program's folder.
    static QString pluginFolder();

private:
    // Construction: the plug-in manager and its window, the network selector and the log dock.
    void createPluginHost();
    // Release of the network selector and the log dock.
    void releasePluginHostWindows();
    // The plug-in menu: one switch in "切换插件" per plug-in library of the plug-in folder (the
    // current plug-in's or the stored default's checked; a note when the folder holds none) and
    // the pedestrian-model switch.
    void initPluginMenu(QString currentName);
    // A plug-in switch triggered: checked, its library becomes the default plug-in and the other
    // switches go off; unchecked, the default is cleared. Either takes effect at the next start.
    void activePlugin(QAction* pluginSwitch, const QString& libraryName);
    // The layer page as the side panel's tab "图层管理".
    void addLayerManagePage(QTabWidget* tabs);
    // Docks the log dock at the bottom when it is hidden, else closes it.
    void toggleLogDock();

    class PluginManager* mpPluginManager = nullptr;             // owned
    class PluginManagerWindow* mpPluginManagerWindow = nullptr; // owned (child window)
    class LogDockWidget* mpLogDockWidget = nullptr;             // owned through its dock
    // --- Network editors: the display editor the window builds and keeps (the link creation and
    // --- connector editors are the globals gpLinkEditor and gpConnectorEditor). ---
public:
    class NetDisplayEditor* mpNetDisplayEditor = nullptr; // owned, no parent

private:
    // The windows a run reads (evaluation, signal and demand windows) are read-only while it goes
    // on; the run controller asks (KOVAChartSlots.cpp).
    void lockWindowsForRun(bool running);
    // --- Undo history menu and display tick (KOVAUndo.cpp) ---
public:
    // Id of the 50 ms display timer (0 once the window is released).
    int displayTimerId() const { return mDisplayTimerId; }

private:
    // The history entry of the record with the id: undoes the newer records and then that one;
    // nothing when no record of the list has the id any more.
    void operBackTo(int operId);
    // One tick of the display timer.
    void refreshDisplay();

    // --- Snapshots and parallel-run requests (KOVASnapshots.cpp) ---
private:
    // Sends the payload to the parallel-run peer through the window's one WebSocket (the peer is
    // a setting, see ParallelRunSender; host and port of the request do not choose it). Never
    // waits; returns 0.
    Q_INVOKABLE int sendSnapshot(QByteArray host, QByteArray payload, int port);
    // One request to a line-based TCP server at a numeric address: sends the message (UTF-8) and
    // collects the answer's lines into `lines`. "OK", "连接超时" (no connection, also for a host
    // name or a call made while another is going on) or "读数据超时" (no answer). Waits in a local
    // event loop, so the window keeps painting and its timers and sockets keep running; user input
    // waits until the call returns. The waits are settings (socket*TimeoutMs under the main key).
    Q_INVOKABLE QString CallSocketServer(QString host, int port, QString message, QStringList& lines);
    // Has the current run's manager ask for parallel runs through doParallelSimu (queued).
    void connectParallelRunRequest();
    // The run's registry's vehicle items to the scene's guarded add and remove, or apart while the
    // scene is put back. An announced vehicle that no longer runs when the announcement arrives
    // stays out (the stop may have handed it back to its pool in between).
    void connectVehicleItems(bool connected);
    // The snapshot the cluster object catches now, as its bytes; false when there is none.
    static bool catchClusterSnapshot(QByteArray& bytes);
    class ParallelRunSender* mpParallelRunSender = nullptr; // child; made at the first send
    class QTcpSocket* mpSocketClient = nullptr;             // child; made at the first call
    bool mbSocketCallBusy = false;
    // --- View commands and keys (KOVAView.cpp), handbooks and About (KOVAHelp.cpp) ---
public:
    // The About dialog, made at its first showing as a child of the window; null before.
    class HelpAboutWindow* helpAboutWindow() const { return mpHelpAboutWindow; }

protected:
    // The window's shortcuts: Ctrl+B (base map), Ctrl+G (grid), Ctrl+A (select all), L (link ids
    // and connector names), Space (pause, resume or step a run).
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // The area, in pixels, that the whole-network zoom fits the links into.
    QSizeF fullExtentRoom() const;
    // Scales and centres the view on the whole network; the scale and centre it gave.
    void fitWholeNetwork();
    // The fit holds while the view keeps the scale and the centre the fit gave it (nobody zoomed
    // or panned since): the network is fitted again to the viewport's new size, as the window's
    // layout comes to rest after an open or the window is resized. The scale field keeps what it
    // showed (blank after an open).
    void refitWhileTheFitHolds();
    bool mbFullExtentHolds = false;
    double mFullExtentScale = 0;
    QTransform mFullExtentTransform;
    QPointF mFullExtentCentre; // scene units
    // The first steps of the select-all commands: the tool is deactivated, the selection cleared.
    void beginSelectAll();
    // The last step: the collected items go to the object search window.
    void selectAllOfKind(const QList<QGraphicsItem*>& items);
    // The path of the first handbook in the documents folder whose file name holds name, or empty.
    QString docFilePath(QString name) const;
    // Opens the handbook with the desktop's viewer, or tells the user why it cannot.
    void openHandbook(QString name);
    class HelpAboutWindow* mpHelpAboutWindow = nullptr; // child of the window
    // --- Network configuration dialog (KOVAConfigEditor.cpp), base map and online map
    // --- (KOVABaseMap.cpp), editor and property windows (KOVAEditorSlots.cpp) ---
public:
    // The configuration dialog's window while it exists (null once saved or left), and its form.
    QMainWindow* configEditorWindow() const { return mpConfigEditorWindow; }
    class FormConfigEditor* configEditorForm() const { return mpFormConfigEditor; }

private:
    // Raises gNet's background-map busy flag for its life and puts the previous value back.
    class BackgroundBusy
    {
    public:
        BackgroundBusy();
        ~BackgroundBusy();
        BackgroundBusy(const BackgroundBusy&) = delete;
        BackgroundBusy& operator=(const BackgroundBusy&) = delete;

    private:
        bool mbPrevious;
    };
    // Under the base map's write lock: its picture encoded once as JPEG into the network
    // configuration's backgroundMap, the item shown as showBackgroundMap says, then `more`.
    void storeBackgroundMap(const std::function<void()>& more = {});
    // Divides the coordinates of every link, connector and connector area of the scene by ratio
    // (new scale / old scale), so the network keeps its size in metres under the new scale.
    void rescaleNetwork(double ratio);
    // Fills the dialog from the configuration and remembers the texts shown.
    void fillConfigEditor();
    // The dialog's numbers; false (after telling the user) when a changed field does not hold
    // a number above 0. A field whose text is still the one shown keeps the stored value.
    bool readConfigEditor(double& width, double& height, double& factor, double& scale);
    void destroyConfigEditor();
    QMainWindow* mpConfigEditorWindow = nullptr;          // child of the window; null while closed
    class FormConfigEditor* mpFormConfigEditor = nullptr; // child of the dialog window
    // The texts the dialog was filled with: width, height, background factor, scale.
    QStringList mlConfigEditorShown;
    // --- Evaluation output configuration and result charts (KOVAChartSlots.cpp) ---
public:
    // Each made at its first opening and kept until the window is released.
    class EvaluationConfigurationEditor* evaluationConfigurationEditor();
    class VehicleQueueChartEditior* vehicleQueueChartEditor();
    class VehicleTravelChartEditor* vehicleTravelChartEditor();
    class PedestrianTravelChartEditor* pedestrianTravelChartEditor();
    class VehicleDrivinfoChartEditior* vehicleDrivinfoChartEditor();
    class BusLineChartEditor* busLineChartEditor();
    class HeatMapSTCChartEditor* heatMapSTCChartEditor();

private:
    // Releases the chart windows (the bar chart editors and the heat map editor are top-level
    // windows once opened) in the window release order.
    void releaseChartWindows();
    class EvaluationConfigurationEditor* mpEvaluationConfigurationEditor = nullptr;
    class VehicleQueueChartEditior* mpVehicleQueueChartEditior = nullptr;
    class VehicleTravelChartEditor* mpVehicleTravelChartEditor = nullptr;
    class PedestrianTravelChartEditor* mpPedestrianTravelChartEditor = nullptr;
    class VehicleDrivinfoChartEditior* mpVehicleDrivinfoChartEditior = nullptr;
    class HeatMapSTCChartEditor* mpHeatMapSTCChartEditor = nullptr;
    // --- Link, connector and decision point editing and the object search window
    // --- (KOVALinkEditSlots.cpp) ---
public:
    // The windows once made by their first opening; null before.
    class LinkModify* linkModifyWindow() const { return mpLinkModify; }
    class LinkProperties* linkPropertiesWindow() const { return mpLinkProperties; }
    class ConnectorProperties* connectorPropertiesWindow() const { return mpConnectorProperties; }
    class DecisionPointModify* decisionPointModifyWindow() const { return mpDecisionPointModify; }

private:
    // The object search window (gpItemSelected), made at its first use.
    class ItemSelected* itemSelectedWindow();
    class LinkModify* mpLinkModify = nullptr;                   // on the desktop once opened; deleted at release
    class LinkProperties* mpLinkProperties = nullptr;           // no parent; deleted at release
    class ConnectorProperties* mpConnectorProperties = nullptr; // no parent; deleted at release
    class DecisionPointModify* mpDecisionPointModify = nullptr; // no parent; deleted at release
    // --- Signal control windows (KOVASignalSlots.cpp): scheme, lamps, arterials ---
public:
    // Each made at its first opening (no parent) and kept until the edit windows are released;
    // null before.
    class CreatSignalLamp* signalLampWindow() const { return mpCreatSignalLamp; }
    class CreateCrossWalkSignalLamp* crossWalkLampWindow() const { return mpCreateCrossWalkSignalLamp; }
    class CreatSignalControlScheme* signalControlSchemeWindow() const { return mpCreatSignalControlScheme; }
    class EditMainline* mainlineWindow() const { return mpEditMainline; }
    class SignalLampEditor* signalLampEditor() const { return mpSignalLampEditor; }
    // The group and phase lamp window, made here at its first use.
    class SignalLampEditor* signalLampEditorMade();

private:
    // The scheme window's inputs are read-only while a run goes on.
    void lockSignalWindowsForRun(bool running);
    void releaseSignalWindows();
    class CreatSignalLamp* mpCreatSignalLamp = nullptr;
    class CreateCrossWalkSignalLamp* mpCreateCrossWalkSignalLamp = nullptr; // parent: this window
    class CreatSignalControlScheme* mpCreatSignalControlScheme = nullptr;
    class EditMainline* mpEditMainline = nullptr;
    class SignalLampEditor* mpSignalLampEditor = nullptr;
    bool mbSignalWindowsLocked = false;
    // --- Element editors, display options, the running-vehicle window and the detector windows
    // --- (KOVADetEditSlots.cpp) ---
public:
    // Each window is made at its first use and kept until the window's release; the accident zone
    // editor is the accident zone tool's (gpAccidentZoneEditor).
    class VertexEditor* vertexEditor();
    class VehicleDetectorEditor* vehicleDetectorEditor();
    class DisplayConfigurationEditor* displayConfigurationEditor();
    class VehicleDrivingProperties* vehicleDrivingProperties();
    class VehicleDrivInfoCollecterEditor* vehicleDrivInfoCollecterEditor();
    class VehicleDrivInfoCollecterProperties* vehicleDrivInfoCollecterProperties();
    class VehicleQueueCounterEditor* vehicleQueueCounterEditor();
    class VehicleQueueCounterProperties* vehicleQueueCounterProperties();
    class VehicleTravelDetectorEditor* vehicleTravelDetectorEditor();
    class VehicleTravelDetectorProperties* vehicleTravelDetectorProperties();
    // Tool 21 of createMapTools: the accident zone tool bound to actionAccidentZone (it also makes
    // the accident zone editor and answers the view's accident zone edit requests).
    GMapTool* createAccidentZoneTool();

private:
    class VertexEditor* mpVertexEditor = nullptr;                             // no parent
    class VehicleDetectorEditor* mpVehicleDetectorEditor = nullptr;           // re-parented to the desktop
    class DisplayConfigurationEditor* mpDisplayConfigurationEditor = nullptr; // child
    class VehicleDrivingProperties* mpVehicleDrivingProperties = nullptr;     // no parent
    class VehicleDrivInfoCollecterEditor* mpVehicleDrivInfoCollecterEditor = nullptr;
    class VehicleDrivInfoCollecterProperties* mpVehicleDrivInfoCollecterProperties = nullptr;
    class VehicleQueueCounterEditor* mpVehicleQueueCounterEditor = nullptr;
    class VehicleQueueCounterProperties* mpVehicleQueueCounterProperties = nullptr;
    class VehicleTravelDetectorEditor* mpVehicleTravelDetectorEditor = nullptr;
    class VehicleTravelDetectorProperties* mpVehicleTravelDetectorProperties = nullptr;
    // --- Demand, driver-behaviour and public-transport windows (KOVADemandSlots.cpp): each made
    // --- at its first opening and kept until the window is released. ---
public:
    class VehicleTypeEditor* vehicleTypeEditor() const { return mpVehicleTypeEditor; }
    class VehicleConsEditor* vehicleConsEditor() const { return mpVehicleConsEditor; }
    class DriveFollowedParamEditor* driveFollowedParamEditor() const { return mpDriveFollowedParamEditor; }
    class ChangeLaneParamEditor* changeLaneParamEditor() const { return mpChangeLaneParamEditor; }
    class DeparturePointEditor* departurePointEditor() const { return mpDeparturePointEditor; }
    class BusLineProperties* busLineProperties() const { return mpBusLineProperties; }
    class DecisionPointProperties* decisionPointProperties() const { return mpDecisionPointProperties; }
    class ReduceSpeedAreaEditor* reduceSpeedAreaEditor() const { return mpReduceSpeedAreaEditor; }

private:
    // Makes the inputs of the windows whose settings a run reads read-only while it goes on.
    void lockDemandWindowsForRun(bool running);
    // Release of the windows above (parentless ones included).
    void releaseDemandWindows();
    class VehicleTypeEditor* mpVehicleTypeEditor = nullptr;               // owned, no parent
    class VehicleConsEditor* mpVehicleConsEditor = nullptr;               // owned, no parent
    class DriveFollowedParamEditor* mpDriveFollowedParamEditor = nullptr; // child of the window
    class ChangeLaneParamEditor* mpChangeLaneParamEditor = nullptr;       // child of the window
    class DeparturePointEditor* mpDeparturePointEditor = nullptr;         // owned, no parent
    class BusLineProperties* mpBusLineProperties = nullptr;               // child of the window
    class DecisionPointProperties* mpDecisionPointProperties = nullptr;   // owned, no parent
    class ReduceSpeedAreaEditor* mpReduceSpeedAreaEditor = nullptr;       // child of the window
    // --- Map tools: the decision point window the decision point tool opens (KOVAMapToolWindows.cpp) ---
public:
    // Made at first use as a top-level window and kept until the window is released.
    class DecisionPointEditor* decisionPointEditor();
    class GuideArrowEditor* guideArrowEditor();
    // The windows other areas keep that the facility tools open for new items: made here when a
    // tool needs one before its own opening slot ran, as that slot makes it.
    class CreatSignalLamp* signalLampWindowMade();
    class CreateCrossWalkSignalLamp* crossWalkLampWindowMade();
    class DeparturePointEditor* departurePointEditorMade();
    class ReduceSpeedAreaEditor* reduceSpeedAreaEditorMade();
    class BusStationEditor* busStationEditorMade();
    // The map tools (in creation order, the order the run walks them in) and their mode commands.
    MapToolController& mapToolController() const { return *mpMapTools; }
    // The saved-file guard of the signal lamp and signal group commands: false, after asking
    // for a file and saving, when the network had none. A failed save is said in a question
    // with the single button No (the lamp tool) or a notice with the button Yes (the groups).
    enum class SaveFailureBox
    {
        QuestionNo,
        InformationYes,
    };
    bool ensureSavedNetFile(SaveFailureBox failureBox = SaveFailureBox::QuestionNo);
    // The pedestrian area tools (tools 23 to 30), each bound to its action, appended to tools.
    void createPedestrianAreaTools(QList<GMapTool*>& tools);

private:
    class DecisionPointEditor* mpDecisionPointEditor = nullptr; // owned, no parent
    class GuideArrowEditor* mpGuideArrowEditor = nullptr;       // owned, no parent
    void releaseMapToolWindows();

    // The conflict-rule editors (KOVAInteractionSlots.cpp). The tool is tool 22 of the map tools.
    class GMapToolInteractionSetting* interactionTool() const;
    // Hands the window to the interaction tool as its dialog's parent (the tool makes the dialog
    // once the interaction model is active).
    void createInteractionDialog();
    // Without an active interaction model the conflict-rule editors have nothing to edit: a
    // notice says so and the answer is false.
    bool interactionModelOrNotice();
    class ConfigInteractionParamDialog* mpConfigInteractionParamDialog = nullptr; // child, made at first use
    // --- The pedestrian dialogs (KOVAPedestrianSlots.cpp) ---
public:
    // Each a child of the window, made at its first use and kept until the window is released.
    class PedestrianRegionEditor* pedestrianRegionEditor();
    class PedestrianStairEditor* pedestrianStairEditor();
    class PedestrianPathStartPointEditor* pedestrianPathStartPointEditor();
    class PedestrianDecisionPointEditor* pedestrianDecisionPointEditor();
    class PedestrianTypeEditor* pedestrianTypeEditor();
    class PedestrianCompositionEditor* pedestrianCompositionEditor();
    class PedestrianModelParamEditor* pedestrianModelParamEditor();
    class PedestrianTravelDetectorEditor* pedestrianTravelDetectorEditor();

private:
    // The pedestrian model's counters into the run information (from the thread that runs the
    // pedestrian step); nothing without the model.
    void connectPedestrianRunInfo();
    void releasePedestrianEditors();
    class PedestrianRegionEditor* mpPedestrianRegionEditor = nullptr;
    class PedestrianStairEditor* mpPedestrianStairEditor = nullptr;
    class PedestrianPathStartPointEditor* mpPedestrianPathStartPointEditor = nullptr;
    class PedestrianDecisionPointEditor* mpPedestrianDecisionPointEditor = nullptr;
    class PedestrianTypeEditor* mpPedestrianTypeEditor = nullptr;
    class PedestrianCompositionEditor* mpPedestrianCompositionEditor = nullptr;
    class PedestrianModelParamEditor* mpPedestrianModelParamEditor = nullptr;
    class PedestrianTravelDetectorEditor* mpPedestrianTravelDetectorEditor = nullptr;

    // --- The slots of the window's parts, under the window's names (KOVAForwardedSlots.cpp) ---
    // Connections by signature and invocations by name find these on the window (a plug-in or a
    // script holds only the window); each hands the call to the part that does the work: the file
    // controller, the recent-file list, the run controller, the map tool controller or the item
    // editor registry. The form's actions and the view's requests stay connected to the parts.
public slots:
    // Save, new, open, the temporary network and the database commands
    void doSaveNetData();
    void newFile();
    void doLoadNetFileByPath(QString netFilePath);
    void createTmpNetFile();
    void updateToDB6();
    void openPostgreSql(long& netId);
    void doExportNetStructure();
    // Run control and the run's threads
    void doStartSimu();
    void doStopSimu();
    void doThreadNotRunning(long id);
    void doThreadFinished(long id);
    // The editor or property window of an item, chosen by the item's kind (not by the slot)
    void doDeparturePointEditorOpen(GDeparturePoint* pItem);
    void doDecisionPointModifyOpen(GDecisionPoint* pItem);
    void doSignalLampEditor(GSignalLamp* pItem);
    void doTGraphicsTrafficLightEditor(TGraphicsTrafficLightItem* pItem);
    void doConnectorEditor(GConnector* pItem);
    void doLinkModify(GLink* pItem);
    void doVehicleDrivInfoCollecterEditor(GVehicleDrivInfoCollector* pItem);
    void doVehicleQueueCounterEditor(GVehicleQueueCounter* pItem);
    void doVehicleTravelDetectorEditor(GVehicleTravelDetector* pItem);
    void doReduceSpeedAreaEditor(GReduceSpeedArea* pItem);
    void doBusStationEditor(GBusStation* pItem);
    void doBusLineEditor(GBusLine* pItem);
    void doConnectorProperties(GConnector* pItem);
    void doLinkProperties(GLink* pItem);
    void doBusLineProperties(GBusLine* pItem);
    void doDecisionPointProperties(GDecisionPoint* pItem);
    void doVehicleDrivingProperties(IVehicle* pItem);
    void doVehicleDrivInfoCollecterProperties(GVehicleDrivInfoCollector* pItem);
    void doVehicleQueueCounterProperties(GVehicleQueueCounter* pItem);
    void doVehicleTravelDetectorProperties(GVehicleTravelDetector* pItem);
    void doVehicleDetectorEditor(GVehicleDetector* pItem);
    void doPedestrianPathStartPointEditor(TGraphicsPedestrianPathStartPoint* pItem);
    void doPedestrianDecisionPointEditor(TGraphicsPedestrianDecisionPoint* pItem);
    void doPedestrianRegionEditor(IGraphicsRegionItem* pItem);
    void doPedestrianTravelDetectorEditor(QGraphicsItem* pItem);
    void doVertexEditor(GVertex* pItem);
    void doGuideArrowEditor(GGuideArrow* pItem);

private slots:
    // Save, open, close and the database commands
    void saveNetData(bool bSaveAs);
    void saveNetData();
    void saveAs();
    void openDbFile();
    void openFileByPath();
    void openFileByPath(QString netFilePath);
    void closeNet();
    void openCurrNetDir();
    void expToPostgreSql();
    // Recent files
    void openRecentNet(QAction* action);
    void clearRecentNet();
    // Run control, the run information and the live refresh
    void simuConfigMode();
    void runMode();
    void runStepMode();
    void pauseMode();
    void stopMode();
    void checkIfReStartSimu();
    void simuBaseInfo();
    void doRefreshVehicles();
    void checkIfStop();
    // Map-tool modes
    void calcDistanceMode();
    void addLinkMode();
    void cutLinkMode();
    void addVertexMode();
    void addConnectorMode();
    void addDeciPointMode();
    void addRouteMode();
    void editGuideArrowMode();
    void deleteRouteMode();
    void calculateSaceMode();
    void addDeparturePointMode();
    void editSignalLampMode();
    void editDrivInfoCollecterMode();
    void editQueueCounterMode();
    void editTravelDetectorMode();
    void editDetectorMode();
    void editReduceSpeedAreaMode();
    void editAccidentZoneMode();
    void addPedestrianRectArea();
    void addPedestrianEllipseArea();
    void addPedestrianTriangleArea();
    void addPedestrianFanShapeArea();
    void addPedestrianPolygonArea();
    void addPedestrianSideWalkArea();
    void addPedestrianCrossWalkArea();
    void addPedestrianQueueRegionArea();
    void addPedestrianGenerator();
    void addPedestrianPathEndPoint();
    void addPedestrianPath();
    void addPedestrianDecisionPoint();
    void editBusStationMode();
    void editBusLineMode();
    void editVertex();
};
