// A plug-in for kernel tests: its simulator answers the vehicle hooks the way a test sets and
// counts the calls. Installed as gpKovaPlugin for the life of a PluginScope (the interfaces'
// reset clears the pointer too).
#pragma once
#include <QList>

#include "CustomerSimulator.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"

namespace simutest {

class RecordingSimulator : public CustomerSimulator
{
public:
    bool isCalcDistToReduceArea() override { return mCalcDistToReduceArea; }
    bool nextPoint(IVehicle*, bool& bResult) override
    {
        ++mNextPointCalls;
        if (!mDecideNextPoint)
            return false;
        bResult = mKeepOn;
        return true;
    }
    void afterStep(IVehicle*) override { ++mAfterStepCalls; }
    bool isStopDriving(IVehicle*) override { return mStopDriving; }
    void beforeStopVehicle(IVehicle*) override { ++mBeforeStopCalls; }
    void afterStopVehicle(IVehicle*) override { ++mAfterStopCalls; }
    // Notes what the vehicle answers while the plug-in draws it.
    void rePaintVehicle(IVehicle* vehicle, QPainter*) override
    {
        ++mRePaintCalls;
        mRePaintedLength = vehicle->length();
        mRePaintedColor = vehicle->color();
    }

    bool mCalcDistToReduceArea = false;
    bool mDecideNextPoint = false;
    bool mKeepOn = true;
    bool mStopDriving = false;
    int mNextPointCalls = 0;
    int mAfterStepCalls = 0;
    int mBeforeStopCalls = 0;
    int mAfterStopCalls = 0;
    int mRePaintCalls = 0;
    double mRePaintedLength = 0; // pixels
    QString mRePaintedColor;
};

class RecordingPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    RecordingSimulator mSimulator;
};

class PluginScope
{
public:
    PluginScope() { kovatest::usePlugin(&mPlugin); }
    ~PluginScope() { kovatest::usePlugin(nullptr); }
    PluginScope(const PluginScope&) = delete;
    PluginScope& operator=(const PluginScope&) = delete;
    RecordingSimulator& simulator() { return mPlugin.mSimulator; }

private:
    RecordingPlugin mPlugin;
};

} // namespace simutest
