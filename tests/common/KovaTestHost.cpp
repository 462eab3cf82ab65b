/*
 * Answers the application's calls from fields the test has set, recording message boxes and id
 * requests on the way. A plugged network or simulation part takes precedence over the built-in
 * one, and TestHostScope brackets a test with a reset on both sides.
 */
#include "KovaTestHost.h"

#include "Configuration.h"
#include "KovaGlobals.h"
#include "Net.h"

namespace kovatest {

int TestGuiInterface::execCustomMessageBox(QString title, QString text, QMessageBox::StandardButtons buttons, QWidget*)
{
    mlMessageBoxes.append(MessageBoxCall{title, text, buttons});
    return mAnswer;
}

double TestNetInterface::sceneScale()
{
    const Configuration* configuration = gNet.config();
    return configuration ? configuration->scale : 1.0;
}

QList<ISection*> TestNetInterface::sections()
{
    return mlSections;
}

QList<IConnector*> TestNetInterface::connectors()
{
    return mlConnectors;
}

long TestNetInterface::getIDByItemName(QString name)
{
    // Recorded before the failure check, so a refused request shows in the list too.
    mlIdRequests.append(name);
    if (mbFailIds)
        return -1;
    if (mIdAllocator)
        return mIdAllocator(name);
    // operator[] adds a missing table with 0, which the next step lifts to 1: a new table gives 1,
    // 2, 3, while a counter preset to 50 gives 50, then 51.
    long& next = mmNextId[name];
    if (next <= 0)
        next = 1;
    return next++;
}

bool TestSimuInterface::isRunning()
{
    return mbRunning;
}

long TestSimuInterface::simuTimeIntervalWithAcceMutiples()
{
    return mSimuTimeMs;
}

QJsonObject KovaTestHost::config()
{
    return mConfig;
}

void KovaTestHost::setConfigProperty(QString key, QVariant value)
{
    mConfig.insert(key, QJsonValue::fromVariant(value));
}

GuiInterface* KovaTestHost::guiInterface()
{
    return &mGui;
}

NetInterface* KovaTestHost::netInterface()
{
    return mpPluggedNet ? mpPluggedNet : &mNet;
}

SimuInterface* KovaTestHost::simuInterface()
{
    return mpPluggedSimu ? mpPluggedSimu : &mSimu;
}

void KovaTestHost::reset()
{
    mConfig = QJsonObject();
    mGui.mlMessageBoxes.clear();
    mGui.mAnswer = 0;
    mNet.mlSections.clear();
    mNet.mlConnectors.clear();
    mNet.mlIdRequests.clear();
    mNet.mIdAllocator = nullptr;
    mNet.mmNextId.clear();
    mNet.mbFailIds = false;
    mSimu.mbRunning = false;
    mSimu.mSimuTimeMs = 0;
    mpPluggedNet = nullptr;
    mpPluggedSimu = nullptr;
}

KovaTestHost& testHost()
{
    static KovaTestHost host;
    return host;
}

// Scopes share the one host, so a nested scope's entry and exit also clear what the outer one had
// set.
TestHostScope::TestHostScope() : mpPrevious(gpKovaInterface)
{
    testHost().reset();
    gpKovaInterface = &testHost();
}

TestHostScope::~TestHostScope()
{
    testHost().reset();
    gpKovaInterface = mpPrevious;
}

} // namespace kovatest
