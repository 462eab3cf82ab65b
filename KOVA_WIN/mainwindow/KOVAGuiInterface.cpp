// The main window's own GuiInterface implementation: the form's objects by name, the window's
// geometry, tool bars and dock widgets for plug-ins.
#include "KOVA.h"

#include <QDockWidget>
#include <QToolBar>

#include "KovaWinGlobals.h"

// Gives plug-ins one class through which they reach the main window. Most getters hand out
// pointers to objects of the Qt Designer form held in ui, so they are meaningful once the form has
// been set up, and the objects stay the window's property. The geometry getters turn Qt's whole
// pixels into doubles. The tool bar and dock methods pass on to QMainWindow, and one stored action
// pointer is shared between its setter and its getter.
QMainWindow* KOVA::mainWindow()
{
    return this;
}

// Qt's width() and height() leave out the window frame, while x() and y() count it. The four
// values therefore do not describe one exact rectangle when the window has a title bar or borders.
double KOVA::winWidth()
{
    return width();
}

double KOVA::winHeight()
{
    return height();
}

double KOVA::winX()
{
    return x();
}

double KOVA::winY()
{
    return y();
}

QTabWidget* KOVA::mainTabWidget()
{
    return mpTabWidget;
}

// Read from a global and not worked out from this window, so the value is the one shared by the
// whole program.
double KOVA::screenScaling()
{
    return gScreenScaling;
}

// Hides QMainWindow::menuBar(), which is not virtual: a call through the pointer from mainWindow()
// runs Qt's version, which makes an empty bar when none is set. This one only returns the form's
// bar. The same holds for statusBar().
QMenuBar* KOVA::menuBar()
{
    return ui.menuBar;
}

QStatusBar* KOVA::statusBar()
{
    return ui.statusBar;
}

QMenu* KOVA::routingMenu()
{
    return ui.menuRouting;
}

// The form's object has another name than this getter, so a search for the getter's name does not
// lead to the action in the form.
QAction* KOVA::actionVehicleComposition()
{
    return ui.actionVehicleConstitutent;
}

// Here too the names differ: the caller gets the form's actionBusLineChart.
QAction* KOVA::actionEvalPubtrans()
{
    return ui.actionBusLineChart;
}

// This is the action by which addDeciPointMode() finds its map tool, so binding that tool to
// another action would break the lookup.
QAction* KOVA::actionDeciPoint()
{
    return ui.actionNewDeciPoint;
}

QMenu* KOVA::fileMenu()
{
    return ui.fileMenu;
}

QMenu* KOVA::viewMenu()
{
    return ui.viewMenu;
}

QMenu* KOVA::netMenu()
{
    return ui.netMenu;
}

QMenu* KOVA::editorMenu()
{
    return ui.editorMenu;
}

QMenu* KOVA::simuMenu()
{
    return ui.simuMenu;
}

QMenu* KOVA::aboutMenu()
{
    return ui.aboutMenu;
}

QMenu* KOVA::menu3D()
{
    return ui.menu3D;
}

QMenu* KOVA::pluginMenu()
{
    return ui.pluginMenu;
}

QToolBar* KOVA::fileToolBar()
{
    return ui.fileToolBar;
}

QToolBar* KOVA::operToolBar()
{
    return ui.operToolBar;
}

QToolBar* KOVA::netToolBar()
{
    return ui.netToolBar;
}

QToolBar* KOVA::pedestrianToolBar()
{
    return ui.pedestrianToolBar;
}

QToolBar* KOVA::systemToolBar()
{
    return ui.systemToolBar;
}

QToolBar* KOVA::simuToolBar()
{
    return ui.simuToolBar;
}

QAction* KOVA::actionNewFile()
{
    return ui.actionNewFile;
}

QAction* KOVA::actionOpenFile()
{
    return ui.actionOpenFile;
}

QAction* KOVA::actionClose()
{
    return ui.actionClose;
}

QAction* KOVA::actionCloseAll()
{
    return ui.actionCloseAll;
}

QAction* KOVA::actionSave()
{
    return ui.actionSave;
}

QAction* KOVA::actionSaveOther()
{
    return ui.actionSaveOther;
}

QAction* KOVA::actionExit()
{
    return ui.actionExit;
}

QAction* KOVA::actionSelectRectangle()
{
    return ui.actionSelectRectangle;
}

QAction* KOVA::actionCalcDistance()
{
    return ui.actionCalcDistance;
}

QAction* KOVA::actionZoomIn()
{
    return ui.actionZoomIn;
}

QAction* KOVA::actionZoomOut()
{
    return ui.actionZoomOut;
}

QAction* KOVA::actionZoomFullExtent()
{
    return ui.actionZoomFullExtent;
}

QAction* KOVA::actionNullGMapTool()
{
    return ui.actionNullGMapTool;
}

QAction* KOVA::actionPan()
{
    return ui.actionPan;
}

QAction* KOVA::actionRun()
{
    return ui.actionRun;
}

QAction* KOVA::actionStop()
{
    return ui.actionStop;
}

QAction* KOVA::actionPause()
{
    return ui.actionPause;
}

QAction* KOVA::actionBusLine()
{
    return ui.actionBusLine;
}

QAction* KOVA::actionBusStation()
{
    return ui.actionBusStation;
}

QAction* KOVA::actionSignalGroup()
{
    return ui.actionSignalGroup;
}

QAction* KOVA::actionSignalLamp()
{
    return ui.actionSignalLamp;
}

QAction* KOVA::actionVehicleType()
{
    return ui.actionVehicleType;
}

QAction* KOVA::actionChangeLaneParam()
{
    return ui.actionChangeLaneParam;
}

QAction* KOVA::actionTracingParam()
{
    return ui.actionTracingParam;
}

// editInteractionMode() compares its sender with this action: started from here it also toggles
// the conflict dialog, started from another sender it only switches the tool.
QAction* KOVA::actionSetInteractionRelationship()
{
    return ui.actionSetInteractionRelationship;
}

QAction* KOVA::actionConfigInteractionParam()
{
    return ui.actionConfigInteractionParam;
}

QAction* KOVA::actionInteractionSetting()
{
    return ui.actionInteractionSetting;
}

QAction* KOVA::actionPedestrianModelParam()
{
    return ui.actionPedestrianModelParam;
}

QAction* KOVA::actionDrivInfoCollecter()
{
    return ui.actionDrivInfoCollecter;
}

QAction* KOVA::actionQueueCounter()
{
    return ui.actionQueueCounter;
}

QAction* KOVA::actionTravelDetector()
{
    return ui.actionTravelDetector;
}

QAction* KOVA::actionSimuConfig()
{
    return ui.actionSimuConfig;
}

QAction* KOVA::actionSelectAllGLink()
{
    return ui.actionSelectAllGLink;
}

QAction* KOVA::actionSelectAllGConnector()
{
    return ui.actionSelectAllGConnector;
}

QAction* KOVA::actionSelectAllGBusLine()
{
    return ui.actionSelectAllGBusLine;
}

QAction* KOVA::actionSelectAllGDeciPoint()
{
    return ui.actionSelectAllGDeciPoint;
}

QAction* KOVA::actionSelectAllGBusStation()
{
    return ui.actionSelectAllGBusStation;
}

QAction* KOVA::actionDispConfig()
{
    return ui.actionDispConfig;
}

QAction* KOVA::actionPluginManager()
{
    return ui.actionPluginManager;
}

QAction* KOVA::actionPedestrianType()
{
    return ui.actionPedestrianType;
}

QAction* KOVA::actionPedestrianComposition()
{
    return ui.actionPedestrianComposition;
}

QAction* KOVA::actionRectPdArea()
{
    return ui.actionRectPdArea;
}

QAction* KOVA::actionEllipsePdArea()
{
    return ui.actionEllipsePdArea;
}

QAction* KOVA::actionTrianglePdArea()
{
    return ui.actionTrianglePdArea;
}

QAction* KOVA::actionFanShapePdArea()
{
    return ui.actionFanShapePdArea;
}

QAction* KOVA::actionPolygonArea()
{
    return ui.actionPolygonArea;
}

QAction* KOVA::actionSideWalk()
{
    return ui.actionSideWalk;
}

QAction* KOVA::actionCrossWalk()
{
    return ui.actionCrossWalk;
}

QAction* KOVA::actionQueueRegionArea()
{
    return ui.actionQueueRegionArea;
}

QAction* KOVA::actionPedestrianGenerator()
{
    return ui.actionPedestrianGenerator;
}

QAction* KOVA::actionPedestrianPathEndPoint()
{
    return ui.actionPedestrianPathEndPoint;
}

QAction* KOVA::actionPedestrianPath()
{
    return ui.actionPedestrianPath;
}

QAction* KOVA::actionPedestrianDecisionPoint()
{
    return ui.actionPedestrianDecisionPoint;
}

QAction* KOVA::actionLayer()
{
    return ui.actionLayer;
}

// The name becomes the object name, not a visible title. Qt's saveState() and restoreState()
// recognise bars by it, and nothing here checks for duplicates: two calls with one name give two
// bars that cannot be told apart.
QToolBar* KOVA::addToolBar(const QString& name)
{
    // The window is the parent, so it deletes the bar at its own end.
    QToolBar* bar = new QToolBar(this);
    bar->setObjectName(name);
    // The class is named to reach Qt's overload that takes an area.
    QMainWindow::addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

QToolBar* KOVA::insertToolBar(QToolBar* before, const QString& name)
{
    QToolBar* bar = new QToolBar(this);
    bar->setObjectName(name);
    QMainWindow::insertToolBar(before, bar);
    return bar;
}

// Only remembers the pointer; the action is neither run nor owned. It has to stay alive for as
// long as actionTriggered() may be asked for it.
void KOVA::setActionTriggered(QAction* pAction)
{
    mpActionTriggered = pAction;
}

QAction* KOVA::actionTriggered()
{
    return mpActionTriggered;
}

void KOVA::addDockWidgetToMainWindow(Qt::DockWidgetArea area, QDockWidget* dockwidget)
{
    QMainWindow::addDockWidget(area, dockwidget);
}

// Qt hides the dock widget and takes it out of the layout but does not delete it, so it can be
// added and shown again.
void KOVA::removeDockWidgetFromMainWindow(QDockWidget* dockwidget)
{
    QMainWindow::removeDockWidget(dockwidget);
}
