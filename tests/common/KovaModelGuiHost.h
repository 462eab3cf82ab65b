// The host of the built-in models' GUI parts in tests: a main window with the network and
// operation tool bars, the network menu with its sub-menus "netAssistMenu" and
// "netTrafficControlMenu", the 3D menu and the plug-in menu with "menuActiveModel", over the shared test host
// (configuration, network and simulation parts forwarded to it). ModelGuiScope installs it with a
// network view over gpScene as gpView and a scripted dialog service; rightDrag drives a map tool
// with synthesized mouse events.
// GUI thread only.
#pragma once
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <memory>

#include "GMapTool.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestHost.h"

namespace kovatest {

class ModelGuiInterface : public GuiInterface
{
public:
    ModelGuiInterface()
    {
        mNetBar = mWindow.addToolBar(QStringLiteral("netToolBar"));
        mOperBar = mWindow.addToolBar(QStringLiteral("operToolBar"));
        for (QMenu* sub : {mNet.addMenu(QStringLiteral("辅助信息建模")), mNet.addMenu(QStringLiteral("交通管控"))})
            mSubMenus.append(sub);
        mSubMenus.at(0)->setObjectName(QStringLiteral("netAssistMenu"));
        mSubMenus.at(1)->setObjectName(QStringLiteral("netTrafficControlMenu"));
        mSwitches = mPlugins.addMenu(QStringLiteral("模型开关"));
        mSwitches->setObjectName(QStringLiteral("menuActiveModel"));
    }
    QMainWindow* mainWindow() override { return &mWindow; }
    QToolBar* addToolBar(const QString& name) override { return mWindow.addToolBar(name); }
    QToolBar* netToolBar() override { return mNetBar; }
    QToolBar* operToolBar() override { return mOperBar; }
    QMenu* netMenu() override { return &mNet; }
    QMenu* viewMenu() override { return &mView; }
    QMenu* pluginMenu() override { return &mPlugins; }
    QMenu* menu3D() override { return &m3D; }
    double screenScaling() override { return 1.0; }
    void checkToolButtons(bool, QAction*) override {}
    // The window's null map tool: triggered by models that end any 2D map tool.
    QAction* actionNullGMapTool() override { return &mNullTool; }
    // The window's own status bar, where tools say how they are used.
    QStatusBar* statusBar() override { return mWindow.statusBar(); }

    QMenu* subMenu(const char* objectName) const { return mNet.findChild<QMenu*>(QLatin1String(objectName)); }
    QMenu* switches() const { return mSwitches; }

    QMainWindow mWindow;
    QToolBar* mNetBar = nullptr;
    QToolBar* mOperBar = nullptr;
    QMenu mNet, mView, mPlugins, m3D;
    QAction mNullTool;
    QMenu* mSwitches = nullptr;
    QList<QMenu*> mSubMenus;
};

class ModelGuiHost : public KovaInterface
{
public:
    QJsonObject config() override { return testHost().config(); }
    void setConfigProperty(QString key, QVariant value) override { testHost().setConfigProperty(key, value); }
    GuiInterface* guiInterface() override { return &mGui; }
    NetInterface* netInterface() override { return testHost().netInterface(); }
    SimuInterface* simuInterface() override { return testHost().simuInterface(); }
    ModelGuiInterface mGui;
};

// A network view of 800 x 600 over gpScene as gpView, the host as gpKovaInterface and scripted
// dialogs as the dialog service, all put back when the scope ends. Make it before the GUI parts
// whose tools connect to the view.
class ModelGuiScope
{
public:
    ModelGuiScope() : mpPrevious(gpKovaInterface), mpView(std::make_unique<GraphicsView>(nullptr))
    {
        if (gpScene)
            mpView->setScene(gpScene->scene());
        mpView->resize(800, 600);
        gpView = mpView.get();
        gpKovaInterface = &mHost;
        mpPreviousDialogs = KovaDialogService::setInstance(&mDialogs);
    }
    ~ModelGuiScope()
    {
        KovaDialogService::setInstance(mpPreviousDialogs);
        gpKovaInterface = mpPrevious;
        gpView = nullptr;
    }
    ModelGuiScope(const ModelGuiScope&) = delete;
    ModelGuiScope& operator=(const ModelGuiScope&) = delete;

    GraphicsView* view() const { return mpView.get(); }
    ModelGuiHost& host() { return mHost; }
    KovaScriptedDialogs& dialogs() { return mDialogs; }
    // The texts of the message boxes asked for so far, oldest first.
    QStringList askedTexts() const
    {
        QStringList texts;
        for (const KovaDialogRequest& request : mDialogs.asked())
            texts << request.text;
        return texts;
    }

    // One mouse event at the scene point, as the view hands it to its map tool.
    void mouse(GMapTool* tool, QEvent::Type type, const QPointF& scenePoint, Qt::MouseButton button,
               Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, mpView->mapFromScene(scenePoint), button, buttons, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress)
            tool->mousePressEvent(&event);
        else if (type == QEvent::MouseMove)
            tool->mouseMoveEvent(&event);
        else
            tool->mouseReleaseEvent(&event);
    }
    // A right-button drag from one scene point to another, through its middle.
    void rightDrag(GMapTool* tool, const QPointF& from, const QPointF& to)
    {
        mouse(tool, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
        mouse(tool, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::RightButton);
        mouse(tool, QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
        mouse(tool, QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
    }

private:
    KovaInterface* mpPrevious;
    KovaDialogService* mpPreviousDialogs = nullptr;
    KovaScriptedDialogs mDialogs;
    ModelGuiHost mHost;
    std::unique_ptr<GraphicsView> mpView;
};

} // namespace kovatest
