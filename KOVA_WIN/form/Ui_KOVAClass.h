// The main window's form: every fixed action, menu and tool bar of the window, the empty central
// widget, the menu bar and the status bar, built by one setupUi call while the window is
// constructed. A plain record of non-owning pointers (each object has a toolkit parent, so the
// window owns them); each member bears the object name of what it points to. Texts go through the
// translation function with the context "KOVAClass". GUI thread only.
#pragma once
#include "KovaWinGlobal.h"

// Forward declarations are enough here because the form holds nothing but pointers. Code that
// calls through a member must include that Qt class's own header, and changes to those headers do
// not make users of this one recompile.
class QAction;
class QGridLayout;
class QMainWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QWidget;

// Each pointer is null until setupUi runs, so code that reaches a window part through the form has
// to run after it. The record has no destructor of its own: destroying it deletes no object, and a
// destroyed window leaves its pointers dangling rather than null. A copy copies addresses and
// refers to the same objects. The class is exported, so adding, removing or moving a member
// changes its layout, and modules that access members directly must be rebuilt together with the
// library.
class KOVA_WIN_EXPORT Ui_KOVAClass
{
public:
    // Actions, in creation order.
    QAction* actionNewFile = nullptr;
    // An action is one object however many menus and tool bars show it. Enabling, checking or
    // renaming it through this pointer changes all those places at once, and its triggered signal
    // does not tell which of them was used.
    QAction* actionOpenFile = nullptr;
    QAction* actionCopy = nullptr;
    QAction* actionOpenRecently = nullptr;
    QAction* actionClose = nullptr;
    QAction* actionCloseAll = nullptr;
    QAction* actionSave = nullptr;
    QAction* actionSaveOther = nullptr;
    QAction* actionFromGIS = nullptr;
    QAction* actionToGIS = nullptr;
    QAction* actionExit = nullptr;
    QAction* actionPaste = nullptr;
    QAction* actionImportBaseMap = nullptr;
    QAction* actionSaveConfig = nullptr;
    QAction* actionLoadConfig = nullptr;
    QAction* action3DSet = nullptr;
    QAction* actionNetEditor = nullptr;
    QAction* actionEditConfig = nullptr;
    QAction* actionAddVertex = nullptr;
    QAction* actionCreateGLink = nullptr;
    QAction* actionCreateConnector = nullptr;
    QAction* actionCalculateScale = nullptr;
    QAction* actionSelectRectangle = nullptr;
    QAction* actionZoomIn = nullptr;
    QAction* actionZoomOut = nullptr;
    QAction* actionZoomFullExtent = nullptr;
    QAction* actionNullGMapTool = nullptr;
    QAction* actionPan = nullptr;
    QAction* actionNewRoute = nullptr;
    QAction* actionNewDeciPoint = nullptr;
    QAction* actionDeleteRoute = nullptr;
    QAction* actionRun = nullptr;
    QAction* actionStop = nullptr;
    QAction* actionNewDeparturePoint = nullptr;
    QAction* actionPause = nullptr;
    QAction* actionRunInfo = nullptr;
    // The whole object name is just "action", so a text search for it also hits the other action
    // members; search for it as a whole word.
    QAction* action = nullptr;
    QAction* actionSignalGroup = nullptr;
    QAction* actionSignalLamp = nullptr;
    QAction* actionVehicleType = nullptr;
    // The spelling belongs to the object name as well. Lookups by name, such as findChild, compare
    // it exactly, so the member, the object name and the code that uses either have to change
    // together.
    QAction* actionVehicleConstitutent = nullptr;
    QAction* actionChangeLaneParam = nullptr;
    QAction* actionTracingParam = nullptr;
    QAction* actionDrivInfoCollecter = nullptr;
    QAction* actionQueueCounter = nullptr;
    QAction* actionTravelDetector = nullptr;
    QAction* actionSimuConfig = nullptr;
    QAction* actionReduceSpeedArea = nullptr;
    QAction* actionBusStation = nullptr;
    QAction* actionBusLine = nullptr;
    QAction* actionSelectAllGLink = nullptr;
    QAction* actionSelectAllGConnector = nullptr;
    QAction* actionSelectAllGBusLine = nullptr;
    QAction* actionSelectAllGDeciPoint = nullptr;
    QAction* actionSelectAllGBusStation = nullptr;
    QAction* actionHelpAbout = nullptr;
    QAction* actionDispConfig = nullptr;
    QAction* actionCalcDistance = nullptr;
    QAction* actionEvaluation = nullptr;
    QAction* actionVehiDistributeModel = nullptr;
    QAction* actionCutGLink = nullptr;
    QAction* actionPluginManager = nullptr;
    QAction* actionUserHandbook = nullptr;
    QAction* actionExpNetStruct = nullptr;
    QAction* actionGudeArrowEditor = nullptr;
    QAction* actionVehiQueueChart = nullptr;
    QAction* actionVehiTravelChart = nullptr;
    QAction* actionVehiDrivinfoChart = nullptr;
    QAction* actionBusLineChart = nullptr;
    QAction* actionDetectorEditor = nullptr;
    QAction* actionApiHandbook = nullptr;
    QAction* actionPyApiHandBook = nullptr;
    QAction* actionExpToPostgreSql = nullptr;
    QAction* actionUpdateToDB6 = nullptr;
    QAction* actionCreateSnapshot = nullptr;
    QAction* actionLoadSnapshot = nullptr;
    QAction* actionAccidentZone = nullptr;
    QAction* actionSetInteractionRelationship = nullptr;
    QAction* actionConfigInteractionParam = nullptr;
    QAction* actionInteractionSetting = nullptr;
    QAction* actionRectPdArea = nullptr;
    QAction* actionEllipsePdArea = nullptr;
    QAction* actionTrianglePdArea = nullptr;
    QAction* actionFanShapePdArea = nullptr;
    QAction* actionPolygonArea = nullptr;
    QAction* actionSideWalk = nullptr;
    QAction* actionCrossWalk = nullptr;
    QAction* actionPedestrianGenerator = nullptr;
    QAction* actionPedestrianPath = nullptr;
    QAction* actionPedestrianPathEndPoint = nullptr;
    QAction* actionPedestrianType = nullptr;
    QAction* actionPedestrianComposition = nullptr;
    QAction* actionPedestrianDistributeModel = nullptr;
    QAction* actionQueueRegionArea = nullptr;
    QAction* actionPedestrianDecisionPoint = nullptr;
    QAction* actionClearRecent = nullptr;
    QAction* actionOpenTheDir = nullptr;
    QAction* actionElementDisplay = nullptr;
    QAction* actionVehicleTrace = nullptr;
    QAction* actionLampColor = nullptr;
    QAction* actionStepSimu = nullptr;
    QAction* actionLogWidget = nullptr;
    QAction* actionHeatMapSTC = nullptr;
    QAction* actionLayer = nullptr;
    // The underscore is part of the name, as in action_EditMainline below; a lookup written in the
    // style of the neighbouring members finds nothing.
    QAction* action_signalControlScheme = nullptr;
    QAction* actionOperBack = nullptr;
    // The actionTool members are actions, while the tool bars are separate objects declared at the
    // end. Nothing in this record ties one to the other, and the names do not pair up throughout:
    // actionToolNetConfig, for instance, has no tool bar member with the same stem.
    QAction* actionToolFile = nullptr;
    QAction* actionToolOperInfo = nullptr;
    QAction* actionToolOper = nullptr;
    QAction* actionToolNetEdit = nullptr;
    QAction* actionToolPedestrian = nullptr;
    QAction* actionToolNetConfig = nullptr;
    QAction* actionToolSimu = nullptr;
    QAction* action_EditMainline = nullptr;
    QAction* actionPedestrianModelParam = nullptr;
    QAction* actionSwitchBIM3D = nullptr;
    QAction* actionSwitchPedestrian = nullptr;
    QAction* actionSwitchParking = nullptr;
    QAction* actionSwitchRoadWorkZone = nullptr;
    QAction* actionSwitchJunction = nullptr;
    QAction* actionSwitchEmissions = nullptr;
    QAction* actionPedestrianTravelChart = nullptr;

    // QMainWindow owns its central widget and disposes of it when another is set, which would
    // leave this pointer dangling. The member also shares its name with
    // QMainWindow::centralWidget(), so a class inheriting both the window and this form would find
    // the bare name ambiguous; menuBar and statusBar behave alike.
    QWidget* centralWidget = nullptr;
    // A layout is not a widget: it belongs to the widget it is set on and goes with it.
    QGridLayout* gridLayout_2 = nullptr;
    // Setting another menu bar on the window deletes this one, so later changes should go through
    // this object.
    QMenuBar* menuBar = nullptr;

    // Menus, in creation order; sub-menus are children of their menu.
    QMenu* fileMenu = nullptr;
    // This is a menu of its own, distinct from actionOpenRecently; entries are added to the menu,
    // not to that action.
    QMenu* menuRecentOpen = nullptr;
    QMenu* editorMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* menuSelectAll = nullptr;
    QMenu* simuMenu = nullptr;
    QMenu* aboutMenu = nullptr;
    QMenu* signalMenu = nullptr;
    QMenu* netMenu = nullptr;
    QMenu* netRoadMenu = nullptr;
    QMenu* netPedestrianMenu = nullptr;
    QMenu* netAssistMenu = nullptr;
    QMenu* netTrafficControlMenu = nullptr;
    QMenu* netBusMenu = nullptr;
    QMenu* vehicleMenu = nullptr;
    QMenu* modelParamMenu = nullptr;
    QMenu* interactionMenu = nullptr;
    QMenu* evalMenu = nullptr;
    QMenu* menu3D = nullptr;
    QMenu* pluginMenu = nullptr;
    QMenu* menuSwitchPlugin = nullptr;
    QMenu* menuActiveModel = nullptr;
    QMenu* menuRouting = nullptr;
    QMenu* menuRoutingStatic = nullptr;
    QMenu* menuRoutingPedestrian = nullptr;

    // QMainWindow's saveState and restoreState recognise tool bars by object name. Renaming one of
    // these objects makes a stored arrangement lose track of that bar.
    QToolBar* fileToolBar = nullptr;
    QStatusBar* statusBar = nullptr;
    QToolBar* operInfoToolBar = nullptr;
    QToolBar* operToolBar = nullptr;
    QToolBar* netToolBar = nullptr;
    QToolBar* systemToolBar = nullptr;
    QToolBar* simuToolBar = nullptr;
    QToolBar* pedestrianToolBar = nullptr;

    // Builds every object into the window and ends with retranslateUi. Called once.
    void setupUi(QMainWindow* window);
    // Sets the window title, every text, tool tip, shortcut and title; nothing else.
    void retranslateUi(QMainWindow* window);
};

namespace Ui {
// Adds no members. It gives the form its name in the Ui namespace, so that a window's header can
// forward-declare Ui::KOVAClass and hold a pointer to it without including this header.
class KOVAClass : public Ui_KOVAClass
{};
} // namespace Ui
