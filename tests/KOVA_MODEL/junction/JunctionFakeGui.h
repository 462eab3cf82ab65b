// A main window with the menus the junction model's GUI part builds into (the network, view and
// plug-in menus, with the model-switch menu "menuActiveModel"), and a host that shows it while
// the network and simulation parts stay those of the shared test host. GuiHostScope installs the
// host as gpKovaInterface for its lifetime.
#pragma once
#include <QJsonObject>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaTestHost.h"

namespace junctiontest {

class FakeGui : public GuiInterface
{
public:
    FakeGui()
    {
        mSwitches.setObjectName(QStringLiteral("menuActiveModel"));
        mPlugins.addMenu(&mSwitches);
        mSwitches.setParent(&mPlugins, mSwitches.windowFlags());
    }
    QMainWindow* mainWindow() override { return &mWindow; }
    QToolBar* addToolBar(const QString& name) override { return mWindow.addToolBar(name); }
    QMenu* netMenu() override { return &mNet; }
    QMenu* routingMenu() override { return &mRouting; }
    QMenu* viewMenu() override { return &mView; }
    QMenu* pluginMenu() override { return &mPlugins; }
    QMainWindow mWindow;
    QMenu mNet, mRouting, mView, mPlugins, mSwitches;
};

// The fake window in front of the shared test host's network and simulation parts.
class GuiHost : public KovaInterface
{
public:
    GuiInterface* guiInterface() override { return &mGui; }
    NetInterface* netInterface() override { return kovatest::testHost().netInterface(); }
    SimuInterface* simuInterface() override { return kovatest::testHost().simuInterface(); }
    QJsonObject config() override { return mConfig; }
    FakeGui mGui;
    QJsonObject mConfig;
};

class GuiHostScope
{
public:
    GuiHostScope() : mpPrevious(gpKovaInterface) { gpKovaInterface = &mHost; }
    ~GuiHostScope() { gpKovaInterface = mpPrevious; }
    GuiHostScope(const GuiHostScope&) = delete;
    GuiHostScope& operator=(const GuiHostScope&) = delete;
    GuiHost& host() { return mHost; }

private:
    KovaInterface* mpPrevious;
    GuiHost mHost;
};

} // namespace junctiontest
