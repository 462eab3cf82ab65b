// The example native plug-in: it adds a menu "示例插件" to the main window's menu bar and keeps a
// record of the network and simulation callbacks the host makes, so that a developer (or a test)
// sees which hooks ran. The host owns the plug-in object once "classFactory" has returned it; the
// plug-in owns its callback objects and its menu. The record is read through
// callMethod("calls", {QStringList*}) and callMethod("stepCount", {long*}). Run control and network
// callbacks come on the GUI thread, afterOneStep on the simulation manager thread: the record is
// locked.
#pragma once
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QStringList>

#include "CustomerGui.h"
#include "CustomerNet.h"
#include "CustomerSimulator.h"
#include "KovaPlugin.h"

class QMenu;

namespace kovaexample {

// What the plug-in has been told, oldest first; afterOneStep only counts.
class CallRecord
{
public:
    void add(const QString& call);
    void addStep();
    QStringList calls() const;
    long steps() const;

private:
    mutable QMutex mMutex;
    QStringList mlCalls;
    long mSteps = 0;
};

class ExampleGui : public CustomerGui
{
public:
    QList<QMenu*> menus() override;

    QPointer<QMenu> mpMenu; // created by ExamplePlugin::init, destroyed by unload
};

class ExampleNet : public CustomerNet
{
public:
    explicit ExampleNet(CallRecord& record) : mRecord(record) {}
    void beforeLoadNet() override;
    void afterLoadNet() override;
    void insertCustomerData() override;
    void deleteCustomerData() override;

private:
    CallRecord& mRecord;
};

class ExampleSimulator : public CustomerSimulator
{
public:
    explicit ExampleSimulator(CallRecord& record) : mRecord(record) {}
    void beforeStart(bool& keepOn) override;
    void afterStart() override;
    void afterPause() override;
    void afterStop() override;
    void afterOneStep() override;

private:
    CallRecord& mRecord;
};

class ExamplePlugin : public KovaPlugin
{
public:
    ExamplePlugin();
    ~ExamplePlugin() override;

    void init() override;
    void unload() override;
    CustomerGui* customerGui() override { return &mGui; }
    CustomerNet* customerNet() override { return &mNet; }
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    void callMethod(QString methodName, QList<void*> params) override;

private:
    CallRecord mRecord;
    ExampleGui mGui;
    ExampleNet mNet;
    ExampleSimulator mSimulator;
};

} // namespace kovaexample
