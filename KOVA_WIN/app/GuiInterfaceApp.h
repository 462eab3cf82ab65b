// The GUI interface that plug-ins and scripts receive from the application interface, and the
// one the network view asks: the only implementation of GuiInterface in the window library. The
// menus, tool bars, status bar and actions are the window's form's objects; geometry, tool bars
// and dock widgets added on request, the message box and the grid are handled here on the window
// widget; the mode buttons, the stored command and the whole-network zoom are asked of the window
// through GuiInterfaceWindow, and so are loadPlugins and releasePlugins (the window's plug-in host).
// addWidgetToToolBar keeps the interface's empty default through this object. Owned by the main
// window (one per window, made before its view); the application interface only borrows it. GUI
// thread only.
#pragma once
#include "GuiInterface.h"
#include "KovaWinGlobal.h"

class GuiInterfaceWindow;

class KOVA_WIN_EXPORT GuiInterfaceApp : public GuiInterface
{
public:
    explicit GuiInterfaceApp(GuiInterfaceWindow* window);
    GuiInterfaceApp(const GuiInterfaceApp&) = delete;
    GuiInterfaceApp& operator=(const GuiInterfaceApp&) = delete;
    ~GuiInterfaceApp();

    // --- Answered here, on the window widget ---
    QMainWindow* mainWindow() override;
    double winWidth() override;
    double winHeight() override;
    double winX() override;
    double winY() override;
    // A modal message box once the network view exists, answering the button pressed; before
    // that nothing is shown and the answer is 0.
    int execCustomMessageBox(QString title, QString text, QMessageBox::StandardButtons buttons,
                             QWidget* parent = nullptr) override;
    QTabWidget* mainTabWidget() override;
    double screenScaling() override;
    // A new tool bar of the window's top area, object name `name`, empty window title.
    QToolBar* addToolBar(const QString& name) override;
    // The same, placed in front of `before`.
    QToolBar* insertToolBar(QToolBar* before, const QString& name) override;
    void addDockWidgetToMainWindow(Qt::DockWidgetArea area, QDockWidget* dockwidget) override;
    void removeDockWidgetFromMainWindow(QDockWidget* dockwidget) override;
    // Scene rectangle from the network configuration, a new grid, then the whole network in view.
    void drawGrid() override;
    // The window's plug-in host.
    void loadPlugins() override;
    void releasePlugins() override;

    // --- The window's form and state ---
    QMenuBar* menuBar() override;
    QMenu* fileMenu() override;
    QMenu* viewMenu() override;
    QMenu* netMenu() override;
    QMenu* editorMenu() override;
    QMenu* simuMenu() override;
    QMenu* aboutMenu() override;
    QMenu* menu3D() override;
    QMenu* routingMenu() override;
    QMenu* pluginMenu() override;
    QToolBar* fileToolBar() override;
    QToolBar* operToolBar() override;
    QToolBar* netToolBar() override;
    QToolBar* pedestrianToolBar() override;
    QToolBar* systemToolBar() override;
    QToolBar* simuToolBar() override;
    void checkToolButtons(bool checked, QAction* pException) override;
    void checkToolButtons(bool checked) override;
    QStatusBar* statusBar() override;
    QAction* actionNewFile() override;
    QAction* actionOpenFile() override;
    QAction* actionClose() override;
    QAction* actionCloseAll() override;
    QAction* actionSave() override;
    QAction* actionSaveOther() override;
    QAction* actionExit() override;
    QAction* actionSelectRectangle() override;
    QAction* actionCalcDistance() override;
    QAction* actionZoomIn() override;
    QAction* actionZoomOut() override;
    QAction* actionZoomFullExtent() override;
    QAction* actionNullGMapTool() override;
    QAction* actionPan() override;
    QAction* actionRun() override;
    QAction* actionStop() override;
    QAction* actionPause() override;
    QAction* actionBusLine() override;
    QAction* actionBusStation() override;
    QAction* actionSignalGroup() override;
    QAction* actionSignalLamp() override;
    QAction* actionVehicleType() override;
    QAction* actionVehicleComposition() override;
    QAction* actionChangeLaneParam() override;
    QAction* actionTracingParam() override;
    QAction* actionSetInteractionRelationship() override;
    QAction* actionConfigInteractionParam() override;
    QAction* actionInteractionSetting() override;
    QAction* actionDrivInfoCollecter() override;
    QAction* actionQueueCounter() override;
    QAction* actionTravelDetector() override;
    QAction* actionSimuConfig() override;
    QAction* actionEvalPubtrans() override;
    QAction* actionSelectAllGLink() override;
    QAction* actionSelectAllGConnector() override;
    QAction* actionSelectAllGBusLine() override;
    QAction* actionSelectAllGDeciPoint() override;
    QAction* actionSelectAllGBusStation() override;
    QAction* actionDispConfig() override;
    QAction* actionPluginManager() override;
    QAction* actionPedestrianModelParam() override;
    QAction* actionPedestrianType() override;
    QAction* actionPedestrianComposition() override;
    QAction* actionRectPdArea() override;
    QAction* actionEllipsePdArea() override;
    QAction* actionTrianglePdArea() override;
    QAction* actionFanShapePdArea() override;
    QAction* actionPolygonArea() override;
    QAction* actionSideWalk() override;
    QAction* actionCrossWalk() override;
    QAction* actionQueueRegionArea() override;
    QAction* actionPedestrianGenerator() override;
    QAction* actionPedestrianPathEndPoint() override;
    QAction* actionPedestrianPath() override;
    QAction* actionPedestrianDecisionPoint() override;
    QAction* actionLayer() override;
    void setActionTriggered(QAction* pAction) override;
    QAction* actionTriggered() override;

private:
    GuiInterfaceWindow* mpWindow;
};
