// A minimal application for the network library's tests, built on the interface library's
// default bodies: a settable configuration object, a network interface that reports gNet's
// scale and a simulation interface with a settable running flag. Installed as gpKovaInterface
// for the life of the object; the previous pointer comes back afterwards.
#pragma once
#include <QJsonObject>

#include "Configuration.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "Net.h"
#include "NetInterface.h"
#include "SimuInterface.h"

namespace nettest {

class HostNet : public NetInterface
{
public:
    double sceneScale() override { return gNet.config() ? gNet.config()->scale : 1.0; }
};

class HostSimu : public SimuInterface
{
public:
    bool running = false;
    bool isRunning() override { return running; }
};

class NetTestHost : public KovaInterface
{
public:
    NetTestHost() : mPrevious(gpKovaInterface) { gpKovaInterface = this; }
    ~NetTestHost() override { gpKovaInterface = mPrevious; }
    NetTestHost(const NetTestHost&) = delete;
    NetTestHost& operator=(const NetTestHost&) = delete;

    QJsonObject config() override { return mConfig; }
    NetInterface* netInterface() override { return &mNet; }
    SimuInterface* simuInterface() override { return &mSimu; }

    QJsonObject mConfig;
    HostNet mNet;
    HostSimu mSimu;

private:
    KovaInterface* mPrevious;
};

} // namespace nettest
