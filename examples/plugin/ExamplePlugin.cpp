/*
 * Network and simulation hooks write their names into one CallRecord, which the network and
 * simulator objects share by reference; steps only raise a counter, so a long run does not grow
 * the list. init adds a menu whose action logs to the same record, and unload deletes it.
 * callMethod copies the record into storage the caller supplies, and the C exports at the end
 * describe and create the plug-in.
 */
#include "ExamplePlugin.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMutexLocker>

#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"

namespace kovaexample {

void CallRecord::add(const QString& call)
{
    QMutexLocker lock(&mMutex);
    mlCalls << call;
}

void CallRecord::addStep()
{
    QMutexLocker lock(&mMutex);
    ++mSteps;
}

QStringList CallRecord::calls() const
{
    // The returned copy is made before the lock is released, so later calls to add do not change
    // what the caller holds.
    QMutexLocker lock(&mMutex);
    return mlCalls;
}

long CallRecord::steps() const
{
    QMutexLocker lock(&mMutex);
    return mSteps;
}

QList<QMenu*> ExampleGui::menus()
{
    QList<QMenu*> menus;
    if (mpMenu)
        menus << mpMenu.data();
    return menus;
}

void ExampleNet::beforeLoadNet()
{
    mRecord.add(QStringLiteral("beforeLoadNet"));
}

void ExampleNet::afterLoadNet()
{
    mRecord.add(QStringLiteral("afterLoadNet"));
}

void ExampleNet::insertCustomerData()
{
    mRecord.add(QStringLiteral("insertCustomerData"));
}

void ExampleNet::deleteCustomerData()
{
    mRecord.add(QStringLiteral("deleteCustomerData"));
}

void ExampleSimulator::beforeStart(bool& keepOn)
{
    keepOn = true;
    mRecord.add(QStringLiteral("beforeStart"));
}

void ExampleSimulator::afterStart()
{
    mRecord.add(QStringLiteral("afterStart"));
}

void ExampleSimulator::afterPause()
{
    mRecord.add(QStringLiteral("afterPause"));
}

void ExampleSimulator::afterStop()
{
    mRecord.add(QStringLiteral("afterStop"));
}

void ExampleSimulator::afterOneStep()
{
    mRecord.addStep();
}

// mRecord is declared before mNet and mSimulator, so it is built first and destroyed last, and
// their references to it stay valid.
ExamplePlugin::ExamplePlugin()
    : KovaPlugin(QStringLiteral("KovaExamplePlugin"), QStringLiteral("示例插件：记录路网与仿真回调"),
                 QStringLiteral("example"), QStringLiteral("1.0")),
      mNet(mRecord), mSimulator(mRecord)
{}

ExamplePlugin::~ExamplePlugin()
{
    // Covers destruction without unload. If the menu is already gone, the QPointer reads null and
    // delete does nothing.
    delete mGui.mpMenu.data();
}

void ExamplePlugin::init()
{
    mRecord.add(QStringLiteral("init"));
    if (mGui.mpMenu)
        return;
    // The menu joins the main window's menu bar, which then owns it; without a window it stays ours.
    QMenuBar* bar = nullptr;
    if (gpKovaInterface && gpKovaInterface->guiInterface())
        bar = gpKovaInterface->guiInterface()->menuBar();
    auto* menu = new QMenu(QStringLiteral("示例插件"), bar);
    menu->setObjectName(QStringLiteral("menuKovaExamplePlugin"));
    QAction* about = menu->addAction(QStringLiteral("关于示例插件"));
    about->setObjectName(QStringLiteral("actionKovaExamplePluginAbout"));
    // With the action as context, the connection and its captured this end when the menu is
    // deleted.
    QObject::connect(about, &QAction::triggered, about, [this]() { mRecord.add(QStringLiteral("menuTriggered")); });
    if (bar)
        bar->addMenu(menu);
    mGui.mpMenu = menu;
}

void ExamplePlugin::unload()
{
    mRecord.add(QStringLiteral("unload"));
    delete mGui.mpMenu.data();
}

void ExamplePlugin::callMethod(QString methodName, QList<void*> params)
{
    if (params.isEmpty() || !params.first())
        return;
    // The casts are unchecked: the first parameter must point to a QStringList for "calls" and to
    // a long for "stepCount". Other names leave it untouched.
    if (methodName == QLatin1String("calls"))
        *static_cast<QStringList*>(params.first()) = mRecord.calls();
    else if (methodName == QLatin1String("stepCount"))
        *static_cast<long*>(params.first()) = mRecord.steps();
}

} // namespace kovaexample

// The exports the plug-in host looks for. The four texts are tested for presence only.
extern "C" {
Q_DECL_EXPORT const char* name()
{
    return "KovaExamplePlugin";
}
Q_DECL_EXPORT const char* description()
{
    return "示例插件：记录路网与仿真回调";
}
Q_DECL_EXPORT const char* category()
{
    return "example";
}
Q_DECL_EXPORT const char* version()
{
    return "1.0";
}
Q_DECL_EXPORT KovaPlugin* classFactory(KovaInterface* kovaInterface)
{
    Q_UNUSED(kovaInterface)
    return new kovaexample::ExamplePlugin();
}
}
