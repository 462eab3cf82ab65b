// The 3D plug-in as built-in model of type 9: it owns the network part (VynNet, the 3D tables)
// and the simulation part (VynSimulator, the per-batch frames) and hands them to the model
// framework. Created by the model registry once the main window exists, destroyed by it; GUI
// thread. With a main window it also places the 3D tool bar and menu entries, keeps the 3D
// display settings dialog in step with VynNet and switches the window between the 2D network
// and the docked OpenGL view (VynTraffic3DPluginView.cpp).
#pragma once
#include <QAction>
#include <QDockWidget>
#include <QObject>
#include <QPointer>
#include <QToolBar>

#include "KovaModelGlobal.h"
#include "ModelParts.h"

class QWidget;
class Myopenglshow;
class MyopenglWidget;
class setup3Dinterface;
class VynNet;
class VynSimulator;

class KOVA_MODEL_EXPORT VynTraffic3DPlugin : public QObject, public PartsModel
{
    Q_OBJECT

public:
    VynTraffic3DPlugin();
    ~VynTraffic3DPlugin() override;
    VynTraffic3DPlugin(const VynTraffic3DPlugin&) = delete;
    VynTraffic3DPlugin& operator=(const VynTraffic3DPlugin&) = delete;

    void init(bool createParts) override;
    // Releases the 3D window, then the simulation part, then the network part; a second call
    // does nothing.
    void unload() override;

    VynNet* vynNet() const;
    VynSimulator* vynSimulator() const;
    // Written by the model registry when it turns type 9 on or off.
    bool isActive() const { return mActive; }
    void setActive(bool active) { mActive = active; }

    // The index convention of the settings dialog's two-entry boxes: 0 for true, 1 for false.
    static int booltoint(bool value) { return value ? 0 : 1; }
    // Logical dots per inch of the primary screen times its pixel ratio, over 96.
    static double GetScreenFactor();

    // The 3D window's parts (null before the first switch to 3D, and without a main window).
    QDockWidget* dock() const { return mpDock; }
    MyopenglWidget* view() const;
    setup3Dinterface* settingsDialog() const { return mpSettings; }
    QToolBar* toolBar() const { return mpToolBar; }
    QAction* switchAction() const { return mpSwitchAction; }
    QAction* settingsAction() const { return mpSettingsAction; }
    QAction* helpAction() const { return mpHelpAction; }
    // The tool actions that exclude one another, in their order: the view modes "移动", "调整" and
    // "路段面域三维特征编辑", the three camera views ("飞行漫游视角", "驾驶员第一人称视角", "跟车视角")
    // and the lamp mode "调整信号灯(三维界面)".
    QList<QAction*> toolActions() const;
    // False while a camera view is on: the other tool actions are disabled meanwhile.
    bool cameraFree() const { return mCameraFree; }

public slots:
    // Ctrl+D (the network view's and the 3D view's key releases) switches while the model is active.
    void slotKeyReleased(Qt::Modifier modifier, Qt::Key key);
    // Before a network is opened: back to 2D; the 3D window stays until the next switch.
    void slotBeforeOpenNet();
    // Replaces the 3D window of a visible dock.
    void slotOpenNetFile();
    // Fills the settings dialog from VynNet (after every load, and when the dialog is cancelled).
    void editsetup3Dinterface();
    void open3DHelper();

private:
    // The tool bar, menu entries, settings dialog and connections; with a main window only.
    void initUI_V4();
    // The "2D/3D" request; focusView gives the new view the keyboard focus.
    void switch2D3D(bool fromAction);
    void createOpenglshow();
    void makeView();
    // Destroys the dock's view and window and puts a new one in.
    void replaceView();
    // The dialog's four records become VynNet's.
    void takeDialogSettings();
    void applySettings();
    void setModelEnabled(bool on);
    void releaseView();
    // The camera views' actions and their common handler.
    void addCameraActions();
    void cameraViewTriggered(QAction* action, void (MyopenglWidget::*toggle)(), bool endMapTool);
    // The view modes' actions (moving, adjusting, signal lamps, link faces) and their handler.
    void addViewModeActions();
    void viewModeTriggered(QAction* action, void (MyopenglWidget::*toggle)());
    // Tool actions unchecked and enabled, the camera free (at every switch and before an open).
    void resetToolActions();

    bool mActive = true;

    QPointer<QToolBar> mpToolBar;
    QPointer<QAction> mpSwitchAction, mpSettingsAction, mpHelpAction;
    QPointer<QAction> mpFlightAction, mpFollowCarAction, mpDriverAction;
    QPointer<QAction> mpMoveAction, mpAdjustAction, mpLampAction, mpFaceAction;
    bool mCameraFree = true;
    QPointer<QDockWidget> mpDock;
    Myopenglshow* mpShow = nullptr;
    setup3Dinterface* mpSettings = nullptr;
};
