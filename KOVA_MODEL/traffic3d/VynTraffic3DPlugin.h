// The 3D plug-in as built-in model of type 9: it owns the network part (VynNet, the 3D tables)
// and the simulation part (VynSimulator, the per-batch frames) and hands them to the model
// framework. Created by the model registry once the main window exists, destroyed by it; GUI
// thread. With a main window it also places the 3D tool bar and menu entries, keeps the 3D
// display settings dialog in step with VynNet and switches the window between the 2D network
// and the docked OpenGL view (VynTraffic3DPluginView.cpp).
#pragma once
#include <QAction>
#include <QDockWidget>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QSharedMemory>
#include <QTimer>
#include <QToolBar>

#include "KovaModelGlobal.h"
#include "ModelParts.h"

class GMapTool;
class QWidget;
class ModelViewer;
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
    // The model library's file helpers. The absolute path of folder/name when both exist, else
    // empty; and a copy to target of the first file called name in folder, else in its
    // subfolders one after another (depth first), stopping at the first copy made; false when no
    // copy was made (an existing target is never overwritten).
    static QString findAndConcatenatePath(const QString& folder, const QString& name);
    static bool findAndCopyFile(const QString& folder, const QString& name, const QString& target);

    // The 3D window's parts (null before the first switch to 3D, and without a main window).
    QDockWidget* dock() const { return mpDock; }
    MyopenglWidget* view() const;
    setup3Dinterface* settingsDialog() const { return mpSettings; }
    QToolBar* toolBar() const { return mpToolBar; }
    QAction* switchAction() const { return mpSwitchAction; }
    // "三维视图窗口": the view in its own window with the window's menus instead of the dock (a
    // view is made first when there is none); the window, null before the first view.
    QAction* viewWindowAction() const { return mpViewWindowAction; }
    Myopenglshow* viewWindow() const { return mpShow; }
    QAction* settingsAction() const { return mpSettingsAction; }
    QAction* helpAction() const { return mpHelpAction; }
    // "3D构件" and the model library it opens in the dock "ModelListDock" (both null before its
    // first use).
    QAction* libraryAction() const { return mpLibraryAction; }
    ModelViewer* modelLibrary() const { return mpModelViewer; }
    QDockWidget* libraryDock() const { return mpLibraryDock; }
    // The tool actions that exclude one another, in their order: the actions of the 2D map tools
    // (MapTools3D.h), the view modes "移动", "调整" and "路段面域三维特征编辑", the three camera views
    // ("飞行漫游视角", "驾驶员第一人称视角", "跟车视角") and the lamp mode "调整信号灯(三维界面)".
    QList<QAction*> toolActions() const;
    // The 2D map tools of the tool bar and their actions, in the table's order (empty without a
    // main window).
    QList<GMapTool*> mapTools() const { return mMapTools; }
    QList<QAction*> mapToolActions() const;
    // False while a camera view is on: the other tool actions are disabled meanwhile.
    bool cameraFree() const { return mCameraFree; }
    // "视频录制": starts a recording through the view's settings window, or stops it
    // (VynTraffic3DRecording.cpp).
    QAction* recordAction() const { return mpRecordAction; }
    bool blinking() const { return mpBlinkTimer && mpBlinkTimer->isActive(); }

    // Operations of the plug-in's interface that change nothing here.
    void AutoZoomButtonSize(QWidget* widget);
    void ResetButtonGeometry(QWidget* widget, double widthFactor, double heightFactor);
    void open3DWiewer();
    // An external 3D viewer's process (made by init, no parent): while it runs the simulation
    // part's display flag is on. Nothing in the system starts it.
    QProcess* viewerProcess() const { return mpViewerProcess; }
    // The control segment's text, its bytes up to the first NUL; empty when it cannot be
    // attached read-only (the plug-in makes no segment, so nothing polls one).
    QByteArray getSharedContral3dInfo();
    // The text of a segment's bytes (up to the first NUL), and whether it turns the 3D display
    // on: exactly "disp3d", any other text off.
    static QByteArray controlText(const QByteArray& bytes)
    {
        const int end = bytes.indexOf('\0');
        return end < 0 ? bytes : bytes.left(end);
    }
    static bool isDisplayCommand(const QByteArray& text) { return text == QByteArrayLiteral("disp3d"); }

protected:
    // The control-segment poll's timer: the display flag follows the segment's text.
    void timerEvent(QTimerEvent* event) override;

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
    // "3D构件": makes the model library at its first use and shows it while a 3D window exists.
    void openModelLibrary();
    // The recording's start in the settings window: the action's icon blinks.
    void onStart();

private:
    // The tool bar, menu entries, settings dialog and connections; with a main window only.
    void initUI_V4();
    // The "2D/3D" request; focusView gives the new view the keyboard focus.
    void switch2D3D(bool fromAction);
    void openViewWindow();
    // The models folder holds models and the display offers OpenGL 4.5; otherwise the warning
    // is shown (and, from the action, the switch unchecked).
    bool threeDAvailable(bool fromAction = false);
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
    // The three creation tools idle (the next trigger of one starts it).
    void idleAllMapTools();
    // The tool reset of a switch and of an open: the view's modes and edit objects closed
    // (closeAllSetFalg), no map tool, the tool actions reset.
    void resetTools();
    void addRecordingAction();
    void recordingTriggered();
    void connectRecording(MyopenglWidget* view);
    // The recording is over: the action shows its icon and text again.
    void recordingEnded();
    void startBlinking(const QIcon& icon);
    void stopBlinking(const QIcon& icon);
    // One map tool and its action per row of the map-tool table (VynTraffic3DPluginTools.cpp).
    void addMapToolActions();
    void mapToolTriggered(QAction* action, bool creationTool);
    // The status bar says what a tool or view mode that just turned on is used by (what to click);
    // one that turned off clears it. The single object's hint names both views while a 3D view is
    // shown (viewShown), the 2D view's use otherwise.
    static void showViewToolHint(const QAction* action, bool viewShown = true);
    void releaseMapTools();

    bool mActive = true;

    QPointer<QToolBar> mpToolBar;
    QPointer<QAction> mpSwitchAction, mpSettingsAction, mpHelpAction, mpLibraryAction;
    QPointer<QAction> mpFlightAction, mpFollowCarAction, mpDriverAction;
    QPointer<QAction> mpMoveAction, mpAdjustAction, mpLampAction, mpFaceAction;
    bool mCameraFree = true;
    QPointer<QAction> mpRecordAction;
    QPointer<QAction> mpViewWindowAction;
    QPointer<QTimer> mpBlinkTimer;
    bool mBlinkPhase = true;
    QIcon mBlinkIcon;
    QList<GMapTool*> mMapTools;               // owned
    QList<QPointer<QAction>> mMapToolActions; // parallel to mMapTools
    QList<bool> mMapToolIdle;                 // per creation tool: false while it is on
    QPointer<QDockWidget> mpDock;
    Myopenglshow* mpShow = nullptr;
    setup3Dinterface* mpSettings = nullptr;
    ModelViewer* mpModelViewer = nullptr;
    QPointer<QDockWidget> mpLibraryDock;
    QProcess* mpViewerProcess = nullptr;       // owned
    QSharedMemory* mpControlSegment = nullptr; // owned; none is made
    int mPollTimerId = 0;                      // the poll's timer; none is started
};
