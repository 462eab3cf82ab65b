#include "GuiInterfaceApp.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QToolBar>

#include "CustomMessageBox.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KOVA.h"
#include "KovaWinGlobals.h"

GuiInterfaceApp::GuiInterfaceApp(KOVA* window) : mpWindow(window) {}

GuiInterfaceApp::~GuiInterfaceApp() = default;

GuiInterface* GuiInterfaceApp::windowGui() const
{
    return mpWindow;
}

QMainWindow* GuiInterfaceApp::mainWindow()
{
    return mpWindow;
}

double GuiInterfaceApp::winWidth()
{
    return mpWindow->width();
}

double GuiInterfaceApp::winHeight()
{
    return mpWindow->height();
}

double GuiInterfaceApp::winY()
{
    return mpWindow->y();
}

int GuiInterfaceApp::execCustomMessageBox(QString title, QString text, QMessageBox::StandardButtons buttons,
                                          QWidget* parent)
{
    if (!gpView)
        return 0;
    return CustomMessageBox::ask(title, text, buttons, parent);
}

QTabWidget* GuiInterfaceApp::mainTabWidget()
{
    return mpWindow->mainTabWidget();
}

double GuiInterfaceApp::screenScaling()
{
    return gScreenScaling;
}

QToolBar* GuiInterfaceApp::addToolBar(const QString& name)
{
    auto* toolBar = new QToolBar(mpWindow);
    toolBar->setObjectName(name);
    mpWindow->QMainWindow::addToolBar(Qt::TopToolBarArea, toolBar);
    return toolBar;
}

QToolBar* GuiInterfaceApp::insertToolBar(QToolBar* before, const QString& name)
{
    auto* toolBar = new QToolBar(mpWindow);
    toolBar->setObjectName(name);
    mpWindow->QMainWindow::insertToolBar(before, toolBar);
    return toolBar;
}

void GuiInterfaceApp::addDockWidgetToMainWindow(Qt::DockWidgetArea area, QDockWidget* dockwidget)
{
    mpWindow->addDockWidget(area, dockwidget);
}

void GuiInterfaceApp::removeDockWidgetFromMainWindow(QDockWidget* dockwidget)
{
    mpWindow->removeDockWidget(dockwidget);
}

void GuiInterfaceApp::drawGrid()
{
    if (gpScene)
        gpScene->setSceneRectByConfig();
    if (gpView)
        gpView->viewShowGrid();
    mpWindow->zoomFullExtent();
}

// The rest is the window's own implementation, called through its GuiInterface.
#define KOVA_GUI_FORWARD(Result, Operation)                                                                            \
    Result GuiInterfaceApp::Operation()                                                                                \
    {                                                                                                                  \
        return windowGui()->Operation();                                                                               \
    }

KOVA_GUI_FORWARD(double, winX)
KOVA_GUI_FORWARD(QMenuBar*, menuBar)
KOVA_GUI_FORWARD(QMenu*, fileMenu)
KOVA_GUI_FORWARD(QMenu*, viewMenu)
KOVA_GUI_FORWARD(QMenu*, netMenu)
KOVA_GUI_FORWARD(QMenu*, editorMenu)
KOVA_GUI_FORWARD(QMenu*, simuMenu)
KOVA_GUI_FORWARD(QMenu*, aboutMenu)
KOVA_GUI_FORWARD(QMenu*, menu3D)
KOVA_GUI_FORWARD(QMenu*, routingMenu)
KOVA_GUI_FORWARD(QMenu*, pluginMenu)
KOVA_GUI_FORWARD(QToolBar*, fileToolBar)
KOVA_GUI_FORWARD(QToolBar*, operToolBar)
KOVA_GUI_FORWARD(QToolBar*, netToolBar)
KOVA_GUI_FORWARD(QToolBar*, pedestrianToolBar)
KOVA_GUI_FORWARD(QToolBar*, systemToolBar)
KOVA_GUI_FORWARD(QToolBar*, simuToolBar)
KOVA_GUI_FORWARD(QStatusBar*, statusBar)
KOVA_GUI_FORWARD(QAction*, actionNewFile)
KOVA_GUI_FORWARD(QAction*, actionOpenFile)
KOVA_GUI_FORWARD(QAction*, actionClose)
KOVA_GUI_FORWARD(QAction*, actionCloseAll)
KOVA_GUI_FORWARD(QAction*, actionSave)
KOVA_GUI_FORWARD(QAction*, actionSaveOther)
KOVA_GUI_FORWARD(QAction*, actionExit)
KOVA_GUI_FORWARD(QAction*, actionSelectRectangle)
KOVA_GUI_FORWARD(QAction*, actionCalcDistance)
KOVA_GUI_FORWARD(QAction*, actionZoomIn)
KOVA_GUI_FORWARD(QAction*, actionZoomOut)
KOVA_GUI_FORWARD(QAction*, actionZoomFullExtent)
KOVA_GUI_FORWARD(QAction*, actionNullGMapTool)
KOVA_GUI_FORWARD(QAction*, actionPan)
KOVA_GUI_FORWARD(QAction*, actionRun)
KOVA_GUI_FORWARD(QAction*, actionStop)
KOVA_GUI_FORWARD(QAction*, actionPause)
KOVA_GUI_FORWARD(QAction*, actionBusLine)
KOVA_GUI_FORWARD(QAction*, actionBusStation)
KOVA_GUI_FORWARD(QAction*, actionSignalGroup)
KOVA_GUI_FORWARD(QAction*, actionSignalLamp)
KOVA_GUI_FORWARD(QAction*, actionVehicleType)
KOVA_GUI_FORWARD(QAction*, actionVehicleComposition)
KOVA_GUI_FORWARD(QAction*, actionChangeLaneParam)
KOVA_GUI_FORWARD(QAction*, actionTracingParam)
KOVA_GUI_FORWARD(QAction*, actionSetInteractionRelationship)
KOVA_GUI_FORWARD(QAction*, actionConfigInteractionParam)
KOVA_GUI_FORWARD(QAction*, actionInteractionSetting)
KOVA_GUI_FORWARD(QAction*, actionDrivInfoCollecter)
KOVA_GUI_FORWARD(QAction*, actionQueueCounter)
KOVA_GUI_FORWARD(QAction*, actionTravelDetector)
KOVA_GUI_FORWARD(QAction*, actionSimuConfig)
KOVA_GUI_FORWARD(QAction*, actionEvalPubtrans)
KOVA_GUI_FORWARD(QAction*, actionSelectAllGLink)
KOVA_GUI_FORWARD(QAction*, actionSelectAllGConnector)
KOVA_GUI_FORWARD(QAction*, actionSelectAllGBusLine)
KOVA_GUI_FORWARD(QAction*, actionSelectAllGDeciPoint)
KOVA_GUI_FORWARD(QAction*, actionSelectAllGBusStation)
KOVA_GUI_FORWARD(QAction*, actionDispConfig)
KOVA_GUI_FORWARD(QAction*, actionPluginManager)
KOVA_GUI_FORWARD(QAction*, actionPedestrianModelParam)
KOVA_GUI_FORWARD(QAction*, actionPedestrianType)
KOVA_GUI_FORWARD(QAction*, actionPedestrianComposition)
KOVA_GUI_FORWARD(QAction*, actionRectPdArea)
KOVA_GUI_FORWARD(QAction*, actionEllipsePdArea)
KOVA_GUI_FORWARD(QAction*, actionTrianglePdArea)
KOVA_GUI_FORWARD(QAction*, actionFanShapePdArea)
KOVA_GUI_FORWARD(QAction*, actionPolygonArea)
KOVA_GUI_FORWARD(QAction*, actionSideWalk)
KOVA_GUI_FORWARD(QAction*, actionCrossWalk)
KOVA_GUI_FORWARD(QAction*, actionQueueRegionArea)
KOVA_GUI_FORWARD(QAction*, actionPedestrianGenerator)
KOVA_GUI_FORWARD(QAction*, actionPedestrianPathEndPoint)
KOVA_GUI_FORWARD(QAction*, actionPedestrianPath)
KOVA_GUI_FORWARD(QAction*, actionPedestrianDecisionPoint)
KOVA_GUI_FORWARD(QAction*, actionLayer)
KOVA_GUI_FORWARD(QAction*, actionTriggered)

#undef KOVA_GUI_FORWARD

void GuiInterfaceApp::checkToolButtons(bool checked, QAction* pException)
{
    windowGui()->checkToolButtons(checked, pException);
}

void GuiInterfaceApp::checkToolButtons(bool checked)
{
    windowGui()->checkToolButtons(checked);
}

void GuiInterfaceApp::setActionTriggered(QAction* pAction)
{
    windowGui()->setActionTriggered(pAction);
}
