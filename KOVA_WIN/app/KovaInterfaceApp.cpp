#include "KovaInterfaceApp.h"

#include <QJsonValue>

#include "GuiInterfaceApp.h"
#include "HeadlessHost.h"
#include "KOVA.h"
#include "KovaGlobals.h"
#include "NetInterfaceBaseImpl.h"
#include "SimuInterfaceBaseImpl.h"

KovaInterfaceApp::KovaInterfaceApp(KOVA* window, GuiInterfaceApp* gui, NetInterface* net, SimuInterface* simu)
    : mpGuiInterface(gui), mpNetInterface(net), mpSimuInterface(simu), mpWindow(window)
{}

KovaInterfaceApp::~KovaInterfaceApp()
{
    // The interfaces declare no virtual destructor: each implementation goes through the base
    // implementation that has one, so its whole object is destroyed. The GUI one is the window's.
    delete dynamic_cast<NetInterfaceBaseImpl*>(mpNetInterface);
    delete dynamic_cast<SimuInterfaceBaseImpl*>(mpSimuInterface);
    HeadlessHost::releaseModelFramework();
}

void KovaInterfaceApp::initData()
{
    HeadlessHost::makeModelFramework();
}

QJsonObject KovaInterfaceApp::config()
{
    return mpWindow->config();
}

void KovaInterfaceApp::setConfigProperty(QString key, QVariant value)
{
    mpWindow->setConfigProperty(key, value);
}

int KovaInterfaceApp::workerKey()
{
    const QJsonValue value = mpWindow->config().value(QStringLiteral("__workerkey"));
    if (value.isNull() || value.isUndefined())
        return -1;
    return value.toString().toInt(nullptr, 10);
}

bool KovaInterfaceApp::loadPluginFromMem(KovaPlugin* pPlugin)
{
    // Registration goes through the main window's plug-in host.
    return mpWindow->loadCppPluginFromMem(pPlugin);
}

void KovaInterfaceApp::releasePlugins()
{
    mpWindow->releasePlugins();
}

GuiInterface* KovaInterfaceApp::guiInterface()
{
    return mpGuiInterface;
}

NetInterface* KovaInterfaceApp::netInterface()
{
    return mpNetInterface;
}

SimuInterface* KovaInterfaceApp::simuInterface()
{
    return mpSimuInterface;
}
