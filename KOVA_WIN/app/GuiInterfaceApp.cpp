/*
 * Each method turns a plug-in's or script's request into a call through the one stored window
 * pointer, except for the screen scaling, which is a global. Requests take one of three routes:
 * the QMainWindow widget from guiWindow(), a member of the form from form(), or a method of the
 * window itself. Nothing is cached here, so an answer reflects the window at the moment of the
 * call. The globals gpView and gpScene are tested where they are used, because the interface
 * exists before the window's view does.
 */
#include "GuiInterfaceApp.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QToolBar>

#include "CustomMessageBox.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterfaceWindow.h"
#include "KovaWinGlobals.h"
#include "Ui_KOVAClass.h"

// The pointer is only stored and nothing is called on it, so this object can be made before the
// window's view or tab widget. The window must be non-null and outlive this object, since the
// methods use it without a test.
GuiInterfaceApp::GuiInterfaceApp(GuiInterfaceWindow* window) : mpWindow(window) {}

// The window is borrowed and is not deleted here. GuiInterface declares no virtual destructor, so
// the owner has to delete this object as a GuiInterfaceApp, not through the base pointer.
GuiInterfaceApp::~GuiInterfaceApp() = default;

QMainWindow* GuiInterfaceApp::mainWindow()
{
    return mpWindow->guiWindow();
}

double GuiInterfaceApp::winWidth()
{
    // Qt's width() and height() leave out the window frame, while x() and y() of a top-level
    // window include it, so the four values do not describe one rectangle.
    return mpWindow->guiWindow()->width();
}

double GuiInterfaceApp::winHeight()
{
    return mpWindow->guiWindow()->height();
}

double GuiInterfaceApp::winX()
{
    return mpWindow->guiWindow()->x();
}

double GuiInterfaceApp::winY()
{
    return mpWindow->guiWindow()->y();
}

int GuiInterfaceApp::execCustomMessageBox(QString title, QString text, QMessageBox::StandardButtons buttons,
                                          QWidget* parent)
{
    // 0 is also QMessageBox::NoButton, so a caller can tell "nothing shown" from a pressed button.
    if (!gpView)
        return 0;
    return CustomMessageBox::ask(title, text, buttons, parent);
}

QTabWidget* GuiInterfaceApp::mainTabWidget()
{
    return mpWindow->tabWidget();
}

double GuiInterfaceApp::screenScaling()
{
    return gScreenScaling;
}

QToolBar* GuiInterfaceApp::addToolBar(const QString& name)
{
    QMainWindow* window = mpWindow->guiWindow();
    // The window is the Qt parent and deletes the bar with itself; the caller gets a borrowed
    // pointer.
    auto* toolBar = new QToolBar(window);
    // QMainWindow's saveState and restoreState identify tool bars by object name, so the name
    // should be unique in the window.
    toolBar->setObjectName(name);
    window->addToolBar(Qt::TopToolBarArea, toolBar);
    return toolBar;
}

QToolBar* GuiInterfaceApp::insertToolBar(QToolBar* before, const QString& name)
{
    QMainWindow* window = mpWindow->guiWindow();
    auto* toolBar = new QToolBar(window);
    toolBar->setObjectName(name);
    // The new bar goes into the area that holds the other bar, which need not be the top one.
    window->insertToolBar(before, toolBar);
    return toolBar;
}

void GuiInterfaceApp::addDockWidgetToMainWindow(Qt::DockWidgetArea area, QDockWidget* dockwidget)
{
    mpWindow->guiWindow()->addDockWidget(area, dockwidget);
}

void GuiInterfaceApp::removeDockWidgetFromMainWindow(QDockWidget* dockwidget)
{
    // Qt takes the dock widget out of the layout and hides it but does not delete it, so it can be
    // added again later.
    mpWindow->guiWindow()->removeDockWidget(dockwidget);
}

void GuiInterfaceApp::drawGrid()
{
    // The two null tests are independent: with a scene but no view the rectangle is still set, and
    // the zoom is asked of the window even when both are missing.
    if (gpScene)
        gpScene->setSceneRectByConfig();
    if (gpView)
        gpView->viewShowGrid();
    mpWindow->zoomFullExtent();
}

// The menus, tool bars, status bar and actions: the form's objects. Most carry the operation's
// name; the few whose form member is named otherwise are listed with it.
#define KOVA_GUI_FORM_AS(Result, Operation, member)                                                                    \
    Result GuiInterfaceApp::Operation()                                                                                \
    {                                                                                                                  \
        return mpWindow->form().member;                                                                                \
    }
// Short form for a method and form member of the same name: KOVA_GUI_FORM(QMenu*, fileMenu)
// defines GuiInterfaceApp::fileMenu() returning mpWindow->form().fileMenu.
#define KOVA_GUI_FORM(Result, Operation) KOVA_GUI_FORM_AS(Result, Operation, Operation)

// Each line defines one method, which also needs its declaration in the class. The pointers
// returned are the form's own objects, so callers must not delete them.
KOVA_GUI_FORM(QMenuBar*, menuBar)
KOVA_GUI_FORM(QStatusBar*, statusBar)
KOVA_GUI_FORM(QMenu*, fileMenu)
KOVA_GUI_FORM(QMenu*, viewMenu)
KOVA_GUI_FORM(QMenu*, netMenu)
KOVA_GUI_FORM(QMenu*, editorMenu)
KOVA_GUI_FORM(QMenu*, simuMenu)
KOVA_GUI_FORM(QMenu*, aboutMenu)
KOVA_GUI_FORM(QMenu*, menu3D)
KOVA_GUI_FORM_AS(QMenu*, routingMenu, menuRouting)
KOVA_GUI_FORM(QMenu*, pluginMenu)
KOVA_GUI_FORM(QToolBar*, fileToolBar)
KOVA_GUI_FORM(QToolBar*, operToolBar)
KOVA_GUI_FORM(QToolBar*, netToolBar)
KOVA_GUI_FORM(QToolBar*, pedestrianToolBar)
KOVA_GUI_FORM(QToolBar*, systemToolBar)
KOVA_GUI_FORM(QToolBar*, simuToolBar)
KOVA_GUI_FORM(QAction*, actionNewFile)
KOVA_GUI_FORM(QAction*, actionOpenFile)
KOVA_GUI_FORM(QAction*, actionClose)
KOVA_GUI_FORM(QAction*, actionCloseAll)
KOVA_GUI_FORM(QAction*, actionSave)
KOVA_GUI_FORM(QAction*, actionSaveOther)
KOVA_GUI_FORM(QAction*, actionExit)
KOVA_GUI_FORM(QAction*, actionSelectRectangle)
KOVA_GUI_FORM(QAction*, actionCalcDistance)
KOVA_GUI_FORM(QAction*, actionZoomIn)
KOVA_GUI_FORM(QAction*, actionZoomOut)
KOVA_GUI_FORM(QAction*, actionZoomFullExtent)
KOVA_GUI_FORM(QAction*, actionNullGMapTool)
KOVA_GUI_FORM(QAction*, actionPan)
KOVA_GUI_FORM(QAction*, actionRun)
KOVA_GUI_FORM(QAction*, actionStop)
KOVA_GUI_FORM(QAction*, actionPause)
KOVA_GUI_FORM(QAction*, actionBusLine)
KOVA_GUI_FORM(QAction*, actionBusStation)
KOVA_GUI_FORM(QAction*, actionSignalGroup)
KOVA_GUI_FORM(QAction*, actionSignalLamp)
KOVA_GUI_FORM(QAction*, actionVehicleType)
KOVA_GUI_FORM_AS(QAction*, actionVehicleComposition, actionVehicleConstitutent)
KOVA_GUI_FORM(QAction*, actionChangeLaneParam)
KOVA_GUI_FORM(QAction*, actionTracingParam)
KOVA_GUI_FORM(QAction*, actionSetInteractionRelationship)
KOVA_GUI_FORM(QAction*, actionConfigInteractionParam)
KOVA_GUI_FORM(QAction*, actionInteractionSetting)
KOVA_GUI_FORM(QAction*, actionDrivInfoCollecter)
KOVA_GUI_FORM(QAction*, actionQueueCounter)
KOVA_GUI_FORM(QAction*, actionTravelDetector)
KOVA_GUI_FORM(QAction*, actionSimuConfig)
KOVA_GUI_FORM_AS(QAction*, actionEvalPubtrans, actionBusLineChart)
KOVA_GUI_FORM(QAction*, actionSelectAllGLink)
KOVA_GUI_FORM(QAction*, actionSelectAllGConnector)
KOVA_GUI_FORM(QAction*, actionSelectAllGBusLine)
KOVA_GUI_FORM(QAction*, actionSelectAllGDeciPoint)
KOVA_GUI_FORM(QAction*, actionSelectAllGBusStation)
KOVA_GUI_FORM(QAction*, actionDispConfig)
KOVA_GUI_FORM(QAction*, actionPluginManager)
KOVA_GUI_FORM(QAction*, actionPedestrianModelParam)
KOVA_GUI_FORM(QAction*, actionPedestrianType)
KOVA_GUI_FORM(QAction*, actionPedestrianComposition)
KOVA_GUI_FORM(QAction*, actionRectPdArea)
KOVA_GUI_FORM(QAction*, actionEllipsePdArea)
KOVA_GUI_FORM(QAction*, actionTrianglePdArea)
KOVA_GUI_FORM(QAction*, actionFanShapePdArea)
KOVA_GUI_FORM(QAction*, actionPolygonArea)
KOVA_GUI_FORM(QAction*, actionSideWalk)
KOVA_GUI_FORM(QAction*, actionCrossWalk)
KOVA_GUI_FORM(QAction*, actionQueueRegionArea)
KOVA_GUI_FORM(QAction*, actionPedestrianGenerator)
KOVA_GUI_FORM(QAction*, actionPedestrianPathEndPoint)
KOVA_GUI_FORM(QAction*, actionPedestrianPath)
KOVA_GUI_FORM(QAction*, actionPedestrianDecisionPoint)
KOVA_GUI_FORM(QAction*, actionLayer)

#undef KOVA_GUI_FORM
#undef KOVA_GUI_FORM_AS

void GuiInterfaceApp::checkToolButtons(bool checked, QAction* pException)
{
    mpWindow->checkToolButtons(checked, pException);
}

void GuiInterfaceApp::checkToolButtons(bool checked)
{
    mpWindow->checkToolButtons(checked);
}

void GuiInterfaceApp::setActionTriggered(QAction* pAction)
{
    mpWindow->setActionTriggered(pAction);
}

QAction* GuiInterfaceApp::actionTriggered()
{
    // The window holds the stored command, not this object. The pointer is usable only while the
    // action's owner keeps it alive.
    return mpWindow->actionTriggered();
}

void GuiInterfaceApp::loadPlugins()
{
    mpWindow->loadPlugins();
}

void GuiInterfaceApp::releasePlugins()
{
    // KovaInterfaceApp::releasePlugins ends in the window's method too, so both interfaces act on
    // the same plug-ins. Plug-in pointers held by a caller must not be used afterwards.
    mpWindow->releasePlugins();
}
