// The 3D plug-in's window side: its tool bar and menu entries, the 3D display settings dialog kept
// in step with VynNet, and the switch between the 2D network and the docked 3D view.
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRandomGenerator64>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "FileHelper.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "HostWindow.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaSimuGlobals.h"
#include "KovaStatusMessage.h"
#include "MapTools3D.h"
#include "ModelManager.h"
#include "ModelToolBarSupport.h"
#include "ModelViewer.h"
#include "MyopenglWidget.h"
#include "Myopenglshow.h"
#include "RunContext.h"
#include "SimuInterface.h"
#include "VynNet.h"
#include "VynSimulator.h"
#include "VynTraffic3DPlugin.h"
#include "setup3Dinterface.h"

namespace {

const QString kToolBarKey = QStringLiteral("__showtoolbar_emission"); // shared with the emissions tool bar
const QString kModelKey = QStringLiteral("kova3DModel");
const char* const k2DIcon = ":/KovaRiicon/icon/画板 6.png";
const char* const k3DIcon = ":/KovaRiicon/icon/2D切换图标.png";

GuiInterface* hostGui()
{
    return gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
}

void setCentralShown(bool shown)
{
    QMainWindow* window = hostMainWindow();
    if (window && window->centralWidget())
        window->centralWidget()->setVisible(shown);
}

void triggerNullTool()
{
    GuiInterface* gui = hostGui();
    if (QAction* nullTool = gui ? gui->actionNullGMapTool() : nullptr)
        nullTool->activate(QAction::Trigger);
}

} // namespace

MyopenglWidget* VynTraffic3DPlugin::view() const
{
    return mpShow ? mpShow->view() : nullptr;
}

void VynTraffic3DPlugin::initUI_V4()
{
    GuiInterface* gui = hostGui();
    QMainWindow* window = hostMainWindow();
    if (!gui || !window || mpToolBar)
        return;

    mpSettings = new setup3Dinterface(nullptr);
    connect(mpSettings->pushButton, &QPushButton::clicked, this, &VynTraffic3DPlugin::applySettings);
    // Cancel puts back what VynNet holds, so that abandoned edits never reach the network file.
    connect(mpSettings->pushButton_2, &QPushButton::clicked, this, [this] {
        editsetup3Dinterface();
        mpSettings->close();
    });
    connect(vynNet(), &VynNet::forOpenNetFile, this, &VynTraffic3DPlugin::editsetup3Dinterface);

    mpToolBar = gui->addToolBar(tr("3D"));
    if (!mpToolBar)
        mpToolBar = window->addToolBar(tr("3D"));
    mpToolBar->setObjectName(QStringLiteral("mpToolBar"));

    mpSwitchAction = new QAction(QIcon(QString::fromUtf8(k2DIcon)), QStringLiteral("2D/3D"), this);
    mpSwitchAction->setObjectName(QStringLiteral("Adjuststatus_"));
    mpSwitchAction->setCheckable(true);
    mpSwitchAction->setToolTip(QStringLiteral("2D/3D (Ctrl+D)"));
    connect(mpSwitchAction, &QAction::triggered, this, [this] { switch2D3D(true); });

    mpSettingsAction =
        new QAction(QIcon(QStringLiteral(":/KOVA_API_EXAMPLE/icon/3DDisplaySetting.png")), tr("3D显示设置"), this);
    mpSettingsAction->setObjectName(QStringLiteral("3Dshow"));
    connect(mpSettingsAction, &QAction::triggered, this, [this] {
        mpSettings->show();
        mpSettings->raise();
    });

    mpLibraryAction = new QAction(QIcon(QStringLiteral(":/KovaRiicon/icon/KOVA-icons_101.png")), tr("3D构件"), this);
    mpLibraryAction->setObjectName(QStringLiteral("action3DPlugin"));
    connect(mpLibraryAction, &QAction::triggered, this, &VynTraffic3DPlugin::openModelLibrary);

    mpViewWindowAction = new QAction(tr("三维视图窗口"), this);
    mpViewWindowAction->setObjectName(QStringLiteral("action3DWindow"));
    connect(mpViewWindowAction, &QAction::triggered, this, &VynTraffic3DPlugin::openViewWindow);

    mpHelpAction = new QAction(tr("3D帮助"), this);
    mpHelpAction->setObjectName(QStringLiteral("action3DHelper"));
    connect(mpHelpAction, &QAction::triggered, this, &VynTraffic3DPlugin::open3DHelper);

    addCameraActions();
    addRecordingAction();
    addMapToolActions();
    addViewModeActions();
    // The tool bar's order: switch, library, the view's move and adjust, the creation tools, the
    // view's lamp and face modes, the pillar tool, the camera views, recording and settings.
    const auto tool = [this](const char* name) -> QAction* {
        for (QAction* action : mapToolActions())
            if (action->objectName() == QLatin1String(name))
                return action;
        return nullptr;
    };
    QList<QAction*> ordered;
    for (QAction* action : {mpSwitchAction.data(), mpLibraryAction.data(), mpMoveAction.data(), mpAdjustAction.data(),
                            tool("creatDatumMark"), tool("creatFlowerfed"), tool("creatBaseFace"), mpLampAction.data(),
                            mpFaceAction.data(), tool("creatViavle"), mpFlightAction.data(), mpFollowCarAction.data(),
                            mpDriverAction.data(), mpRecordAction.data(), mpSettingsAction.data()})
        if (action)
            ordered << action;
    mpToolBar->addActions(ordered);
    // The 3D menu in the tool bar's order, then the window of the view and the help.
    if (QMenu* menu = gui->menu3D()) {
        menu->addActions(ordered);
        menu->addActions({mpViewWindowAction, mpHelpAction});
    }
    // "2D/3D" lives on the simulation tool bar when the window has one.
    QToolBar* simuBar = gui->simuToolBar();
    if (simuBar) {
        mpToolBar->removeAction(mpSwitchAction);
        simuBar->addAction(mpSwitchAction);
    }
    // A tool whose picture the resources do not hold shows its text, not an empty button.
    for (QToolBar* bar : {mpToolBar.data(), simuBar})
        for (QAction* action : bar ? bar->actions() : QList<QAction*>())
            if (action->icon().availableSizes().isEmpty())
                if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bindToolBarViewEntry(this, gui->viewMenu(), mpToolBar, tr("3D"), kToolBarKey, ToolBarConfigRule::EntryCheckable);
    bindModelSwitch(this, gui->pluginMenu(), tr("BIM+3D"), ModelTypes::kova3DModel, kModelKey,
                    [this](bool on) { setModelEnabled(on); });

    if (gpView)
        connect(gpView, &GraphicsView::forKeyReleased, this, &VynTraffic3DPlugin::slotKeyReleased);
    if (window->metaObject()->indexOfSignal("signalBeforeOpenNet()") >= 0)
        connect(window, SIGNAL(signalBeforeOpenNet()), this, SLOT(slotBeforeOpenNet()));
}

namespace {

// What a 3D tool that just turned on is used by, in the window's status bar as the 2D tools say
// theirs; a tool turned off clears it.
struct ViewToolHint
{
    const char* action;
    const char* hint;
};
const ViewToolHint kViewToolHints[] = {
    {"carFollowingPerspective", "在三维视图中左键双击一辆车，镜头跟随它；再点“跟车视角”退出"},
    {"flightPerspective", "在三维视图中右键双击依次点选漫游路径，左键双击结束并设置漫游"},
    {"DriversPerspective", "在三维视图中左键双击一辆车，从它的驾驶位看路；再点“驾驶员第一人称视角”退出"},
    {"Move", "在三维视图中双击一个模型选中它，拖动箭头移动它"},
    {"Adjuststatus", "在三维视图中双击一个模型，在“模型调整”中编辑它的位置、朝向和大小"},
    // The tool works in both views: the 3D view stays where it is.
    {"creatDatumMark", "在三维视图中右键双击地面（二维视图中右键单击）放置对象；再点一次退出"},
};

} // namespace

void VynTraffic3DPlugin::showViewToolHint(const QAction* action, bool viewShown)
{
    GuiInterface* gui = hostGui();
    QStatusBar* bar = gui ? gui->statusBar() : nullptr;
    if (!bar || !action)
        return;
    const char* hint = nullptr;
    for (const MapTool3DEntry& row : mapTool3DEntries())
        if (action->objectName() == QLatin1String(row.objectName))
            hint = row.hint;
    if (viewShown)
        for (const ViewToolHint& row : kViewToolHints)
            if (action->objectName() == QLatin1String(row.action))
                hint = row.hint;
    QString text;
    if (hint && action->isChecked())
        text = QCoreApplication::translate("VynTraffic3DPlugin", "%1：%2")
                   .arg(action->text(), QCoreApplication::translate("VynTraffic3DPlugin", hint));
    // Longer than the room the window's fields leave: cut, and whole in the bar's tool tip.
    kovaShowStatusText(bar, text);
}

void VynTraffic3DPlugin::addCameraActions()
{
    struct CameraView
    {
        QPointer<QAction>& action;
        const char* objectName;
        const char* text;
        const char* icon;
        void (MyopenglWidget::*toggle)();
        bool endMapTool; // the driver's view leaves a 2D map tool installed
    };
    const CameraView views[] = {
        {mpFlightAction, "flightPerspective", "飞行漫游视角", "KOVA-icons_41.png", &MyopenglWidget::switchCameraView,
         true},
        {mpFollowCarAction, "carFollowingPerspective", "跟车视角", "KOVA-icons_100.png",
         &MyopenglWidget::switchFlowCarView, true},
        {mpDriverAction, "DriversPerspective", "驾驶员第一人称视角", "KOVA-icons_42.png",
         &MyopenglWidget::switchDriverView, false},
    };
    for (const CameraView& view : views) {
        view.action = new QAction(QIcon(QStringLiteral(":/KovaRiicon/icon/") + QLatin1String(view.icon)),
                                  QString::fromUtf8(view.text), this);
        view.action->setObjectName(QLatin1String(view.objectName));
        view.action->setCheckable(true);
        QAction* action = view.action;
        const auto toggle = view.toggle;
        const bool endMapTool = view.endMapTool;
        connect(action, &QAction::triggered, this,
                [this, action, toggle, endMapTool] { cameraViewTriggered(action, toggle, endMapTool); });
    }
}

void VynTraffic3DPlugin::addViewModeActions()
{
    struct ViewMode
    {
        QPointer<QAction>& action;
        const char* objectName;
        const char* text;
        const char* icon;
        void (MyopenglWidget::*toggle)();
    };
    const ViewMode modes[] = {
        {mpMoveAction, "Move", "移动", "KOVA-icons_46.png", &MyopenglWidget::moveModel},
        {mpAdjustAction, "Adjuststatus", "调整", "KOVA-icons_38.png", &MyopenglWidget::operationModel},
        {mpLampAction, "setLamp", "调整信号灯(三维界面)", "lamp.png", &MyopenglWidget::setLampFalg},
        {mpFaceAction, "selectFace", "路段面域三维特征编辑", "KOVA-icons_47.png", &MyopenglWidget::select3DDomain},
    };
    for (const ViewMode& mode : modes) {
        mode.action = new QAction(QIcon(QStringLiteral(":/KovaRiicon/icon/") + QLatin1String(mode.icon)),
                                  QString::fromUtf8(mode.text), this);
        mode.action->setObjectName(QLatin1String(mode.objectName));
        mode.action->setCheckable(true);
        QAction* action = mode.action;
        const auto toggle = mode.toggle;
        connect(action, &QAction::triggered, this, [this, action, toggle] { viewModeTriggered(action, toggle); });
    }
}

void VynTraffic3DPlugin::viewModeTriggered(QAction* action, void (MyopenglWidget::*toggle)())
{
    // The view's switch turns every other mode off and closes its edit windows when it turns on.
    if (MyopenglWidget* v = view())
        (v->*toggle)();
    for (QAction* other : toolActions())
        if (other != action)
            other->setChecked(false);
    triggerNullTool();
    // The creation tools are idle again: the next trigger of one starts it.
    idleAllMapTools();
    showViewToolHint(action);
}

QList<QAction*> VynTraffic3DPlugin::toolActions() const
{
    QList<QAction*> actions = mapToolActions();
    for (QAction* action : {mpMoveAction.data(), mpAdjustAction.data(), mpFaceAction.data(), mpFlightAction.data(),
                            mpDriverAction.data(), mpFollowCarAction.data(), mpLampAction.data()})
        if (action)
            actions << action;
    return actions;
}

void VynTraffic3DPlugin::cameraViewTriggered(QAction* action, void (MyopenglWidget::*toggle)(), bool endMapTool)
{
    if (MyopenglWidget* v = view())
        (v->*toggle)();
    const QList<QAction*> tools = toolActions();
    for (QAction* other : tools)
        if (other != action)
            other->setChecked(false);
    if (endMapTool)
        triggerNullTool();
    idleAllMapTools();
    // A camera view keeps the other tools off until it is triggered again.
    mCameraFree = !mCameraFree;
    for (QAction* other : tools)
        if (other != action)
            other->setEnabled(mCameraFree);
    showViewToolHint(action);
}

void VynTraffic3DPlugin::resetToolActions()
{
    for (QAction* action : toolActions()) {
        action->setChecked(false);
        action->setEnabled(true);
    }
    mCameraFree = true;
    idleAllMapTools();
}

void VynTraffic3DPlugin::idleAllMapTools()
{
    for (bool& idle : mMapToolIdle)
        idle = true;
}

void VynTraffic3DPlugin::resetTools()
{
    // The hidden or replaced view keeps no mode and no half-made object.
    if (MyopenglWidget* v = view())
        v->closeAllSetFalg();
    triggerNullTool();
    resetToolActions();
}

void VynTraffic3DPlugin::setModelEnabled(bool on)
{
    if (mpSwitchAction)
        mpSwitchAction->setEnabled(on);
    if (mpToolBar)
        mpToolBar->setEnabled(on);
    GuiInterface* gui = hostGui();
    if (QMenu* menu = gui ? gui->menu3D() : nullptr)
        menu->setEnabled(on);
}

void VynTraffic3DPlugin::releaseView()
{
    // Runs while the application interface is being destroyed (its GUI part may be gone): the
    // window is reached through the dock, which is its child and lives no longer than it.
    // The view goes first: a relayout must not paint it once the application's simulation
    // interface is gone.
    QPointer<QMainWindow> window = mpDock ? qobject_cast<QMainWindow*>(mpDock->parentWidget()) : nullptr;
    delete mpShow; // the view, then the dock that showed it
    mpShow = nullptr;
    delete mpDock.data();
    if (window && window->centralWidget())
        window->centralWidget()->show();
    delete mpSettings;
    mpSettings = nullptr;
    delete mpLibraryDock.data(); // with the library's content widget
    delete mpModelViewer;
    mpModelViewer = nullptr;
    releaseMapTools();
    delete mpToolBar.data();
    RunContext::setViewVectors3D(false);
}

void VynTraffic3DPlugin::openModelLibrary()
{
    if (!mpModelViewer)
        mpModelViewer = new ModelViewer(nullptr);
    if (!mpShow)
        return; // the library places models in a 3D window
    if (!mpLibraryDock) {
        QMainWindow* window = hostMainWindow();
        auto* dock = new QDockWidget(QString(), window);
        dock->setObjectName(QStringLiteral("ModelListDock"));
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                          QDockWidget::DockWidgetFloatable);
        dock->setAllowedAreas(Qt::RightDockWidgetArea);
        dock->setWidget(mpModelViewer->contentWidget());
        dock->setMinimumSize(0, 0);
        if (window && window->centralWidget())
            dock->setMaximumSize(window->centralWidget()->size());
        mpLibraryDock = dock;
        if (GuiInterface* gui = hostGui())
            gui->addDockWidgetToMainWindow(Qt::RightDockWidgetArea, dock);
        if (window && window->dockWidgetArea(dock) == Qt::NoDockWidgetArea)
            window->addDockWidget(Qt::RightDockWidgetArea, dock);
    } else if (mpLibraryDock->isHidden()) {
        mpLibraryDock->show();
    }
}

void VynTraffic3DPlugin::slotKeyReleased(Qt::Modifier modifier, Qt::Key key)
{
    if (modifier == Qt::CTRL && key == Qt::Key_D && mActive)
        switch2D3D(false);
}

void VynTraffic3DPlugin::switch2D3D(bool fromAction)
{
    if (QDir(FileHelper::models3dDir()).isEmpty()) {
        threeDAvailable(fromAction); // its warning
        return;
    }
    resetTools();
    const bool hadDock = mpDock;
    if (mpDock && mpDock->isVisible()) {
        mpDock->hide();
        setCentralShown(true);
        RunContext::setViewVectors3D(false);
        mpSwitchAction->setIcon(QIcon(QString::fromUtf8(k2DIcon)));
    } else {
        if (!threeDAvailable(fromAction))
            return;
        if (mpSettings) {
            takeDialogSettings();
            mpSettings->close();
        }
        QProgressDialog progress(tr("正在生成三维场景元素..."), tr("取消"), 0, 100, nullptr);
        progress.setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
        progress.setWindowTitle(tr("正在生成三维场景元素"));
        progress.setAttribute(Qt::WA_ShowModal);
        progress.setWindowModality(Qt::WindowModal);
        progress.setWindowFlags(progress.windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
        progress.setCancelButton(nullptr);
        progress.setMinimumDuration(0);
        progress.setMinimumSize(400, 100);
        progress.setValue(0);
        QApplication::processEvents();
        progress.show();
        // Two stops drawn at random: a visual cue, the work happens in one call between them.
        // (The first stop, 1 to 50, only splits the climb to the second one.)
        const quint32 r2 = quint32(QRandomGenerator64::global()->generate());
        const int n2 = int(quint64(r2) * 50 / (quint64(1) << 32)) + 51;
        for (int v = 0; v < n2; ++v)
            progress.setValue(v);
        createOpenglshow();
        for (int v = n2; v <= 100; ++v)
            progress.setValue(v);
        mpDock->show();
        progress.close();
        setCentralShown(false);
        mpSwitchAction->setIcon(QIcon(QString::fromUtf8(k3DIcon)));
        if (view() && (fromAction ? hadDock : !hadDock))
            view()->setFocus(Qt::OtherFocusReason);
    }
    if (fromAction && mpSwitchAction)
        mpSwitchAction->setChecked(false);
}

void VynTraffic3DPlugin::openViewWindow()
{
    if (mpShow && view() && mpShow->isVisible() && mpShow->centralWidget() == view()) {
        mpShow->raise();
        return;
    }
    if (!threeDAvailable())
        return;
    triggerNullTool();
    resetToolActions();
    if (mpDock) {
        mpDock->hide();
        mpDock->setWidget(nullptr);
    }
    setCentralShown(true);
    if (mpSwitchAction)
        mpSwitchAction->setIcon(QIcon(QString::fromUtf8(k2DIcon)));
    // A new view that never leaves its window: an OpenGL widget moved to another window would
    // get a new context under the objects it made.
    emit vynNet()->signalcreat3dwidget();
    RunContext::setViewVectors3D(true);
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    if (!simu || !simu->isRunning())
        vynNet()->calcLampStandards();
    delete mpShow;
    mpShow = nullptr;
    recordingEnded();
    makeView();
    mpShow->show();
    mpShow->raise();
    view()->setFocus(Qt::OtherFocusReason);
}

bool VynTraffic3DPlugin::threeDAvailable(bool fromAction)
{
    // The models folder is made on demand, so an empty one counts as missing.
    if (QDir(FileHelper::models3dDir()).isEmpty()) {
        KovaDialogService::instance()->warning(nullptr, QStringLiteral("警告"), tr("没有models文件，无法切换3D"));
        if (fromAction && mpSwitchAction)
            mpSwitchAction->setChecked(false);
        return false;
    }
    QString why;
    if (!MyopenglWidget::supportsOpenGL45(&why)) {
        KovaDialogService::instance()->warning(nullptr, QStringLiteral("警告"),
                                               tr("显卡不支持OpenGL 4.5（%1），无法切换3D").arg(why));
        if (fromAction && mpSwitchAction)
            mpSwitchAction->setChecked(false);
        return false;
    }
    return true;
}

void VynTraffic3DPlugin::makeView()
{
    mpShow = new Myopenglshow(nullptr);
    MyopenglWidget* v = mpShow->view();
    v->setVynNet(vynNet());
    v->setVynSimulator(vynSimulator());
    vynSimulator()->setCalc3d(true);
    v->setWindowTitle(QStringLiteral("3D"));
    connect(v, &MyopenglWidget::signalKeyReleased, this, &VynTraffic3DPlugin::slotKeyReleased);
    connectRecording(v);
}

void VynTraffic3DPlugin::replaceView()
{
    mpDock->setWidget(nullptr);
    delete mpShow; // a recording of the old view ends with it
    recordingEnded();
    makeView();
    mpDock->setWidget(view());
}

void VynTraffic3DPlugin::takeDialogSettings()
{
    Scene3DState& state = vynNet()->state();
    state.linkParameters = mpSettings->linkSettings();
    state.connectorParameters = mpSettings->connectorSettings();
    state.switches = mpSettings->otherSettings();
    state.pedestrians = mpSettings->pedestrianSettings();
}

void VynTraffic3DPlugin::createOpenglshow()
{
    emit vynNet()->signalcreat3dwidget();
    RunContext::setViewVectors3D(true);
    // The poles follow the scene as edited in 2D; during a run the simulation part reads them.
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    if (!simu || !simu->isRunning())
        vynNet()->calcLampStandards();
    if (!mpDock) {
        makeView();
        auto* dock = new QDockWidget(QString(), hostMainWindow());
        dock->setObjectName(QStringLiteral("mainDockWidget"));
        dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        dock->setAllowedAreas(Qt::LeftDockWidgetArea);
        dock->setTitleBarWidget(new QWidget(dock));
        dock->setWidget(view());
        mpDock = dock;
        if (GuiInterface* gui = hostGui())
            gui->addDockWidgetToMainWindow(Qt::LeftDockWidgetArea, dock);
        if (QMainWindow* window = hostMainWindow(); window && window->dockWidgetArea(dock) == Qt::NoDockWidgetArea)
            window->addDockWidget(Qt::LeftDockWidgetArea, dock);
        return;
    }
    // Every switch builds a new scene, so that 3D follows the edits made in 2D.
    replaceView();
}

void VynTraffic3DPlugin::slotBeforeOpenNet()
{
    RunContext::setViewVectors3D(false);
    // The records an open adjustment window edits are replaced by the load.
    if (MyopenglWidget* v = view())
        v->closeWidget();
    if (mpSwitchAction)
        mpSwitchAction->setIcon(QIcon(QString::fromUtf8(k2DIcon)));
    resetTools();
    if (mpDock && mpDock->isVisible()) {
        mpDock->hide();
        setCentralShown(true);
    }
}

void VynTraffic3DPlugin::slotOpenNetFile()
{
    if (mpDock && mpDock->isVisible())
        replaceView();
}

void VynTraffic3DPlugin::editsetup3Dinterface()
{
    if (!mpSettings || !vynNet())
        return;
    const Scene3DState& state = vynNet()->state();
    mpSettings->setSwitches(state.switches, state.pedestrians);
    mpSettings->setSettings(state.linkParameters, state.connectorParameters, state.pedestrians);
}

void VynTraffic3DPlugin::applySettings()
{
    // 3D显示设置's confirm: its box counted the change.
    if (vynNet() && mpSettings) {
        takeDialogSettings();
        if (view())
            view()->reloadScene();
    }
    if (mpSettings)
        mpSettings->close();
}

void VynTraffic3DPlugin::open3DHelper()
{
    const QString text = tr("<html><body style=\"font-size:14px; line-height:125%;\">"
                            "<p style=\"font-size:25px;\"><b>注意事项：</b></p><ol style=\"text-align:left;\">"
                            "<li>请将显卡切换为本程序的高性能模式（详见用户使用说明书）。</li>"
                            "<li>路网在二维界面中编辑，切换到三维时采用所做的修改。</li></ol></body></html>");
    KovaDialogService::instance()->information(nullptr, tr("三维帮助"), text);
}
