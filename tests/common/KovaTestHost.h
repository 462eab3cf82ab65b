// The application interface of the tests of the network library and the libraries above it.
// Code under test reaches the application only through gpKovaInterface (configuration, running
// flag, simulation time, network sections, id allocation, message boxes); this host answers those
// calls from fields that a test sets, and every other call with the interface library's default
// body. One process-wide instance; a test installs it with TestHostScope, which puts it back to
// its start state on entry and on exit, so no test sees another's settings. The running flag and
// the simulation time are atomics (the simulation threads read them); everything else belongs to
// the GUI thread.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QString>

#include <atomic>
#include <functional>

#include "GuiInterface.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "SimuInterface.h"

namespace kovatest {

// GUI part: message boxes are recorded, not shown, and answered with a settable button.
class TestGuiInterface : public GuiInterface
{
public:
    struct MessageBoxCall
    {
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    int execCustomMessageBox(QString title, QString text, QMessageBox::StandardButtons buttons,
                             QWidget* parent = nullptr) override;

    // Every message box asked for since the last reset, oldest first.
    QList<MessageBoxCall> mlMessageBoxes;
    // The button every message box answers with (0 at start, like the interface's own body).
    int mAnswer = 0;
    // The window's status bar a test lends (not owned); none at start, like the interface's own body.
    QStatusBar* statusBar() override { return mpStatusBar; }
    QStatusBar* mpStatusBar = nullptr;
};

// Network part: the sections and connectors that a test registered, the scene scale of gNet and
// an id allocator. A test that needs the real network interface plugs it into the host instead
// (KovaTestHost::setNetInterface).
class TestNetInterface : public NetInterface
{
public:
    // Metres per scene pixel: the scale of gNet's configuration, as the real interface answers,
    // so that m2p/p2m follow a test's scale (1.0 without a configuration).
    double sceneScale() override;
    QList<ISection*> sections() override;
    QList<IConnector*> connectors() override;
    // The next id of the table: from the test's allocator when one is set, else from a counter per
    // table that starts at 1. -1 while allocation is made to fail. Every request is recorded.
    long getIDByItemName(QString name) override;

    // What sections() answers (links first, then connectors, as the network lists them).
    QList<ISection*> mlSections;
    // What connectors() answers.
    QList<IConnector*> mlConnectors;
    // Table names asked for through getIDByItemName, oldest first.
    QStringList mlIdRequests;
    // Allocator used instead of the counters when set (a database-backed one, for example).
    std::function<long(const QString&)> mIdAllocator;
    // Next id per table of the built-in counters (absent: 1).
    QMap<QString, long> mmNextId;
    // While set, getIDByItemName answers -1.
    bool mbFailIds = false;
};

// Simulation part: a running flag and a simulation time that the test sets.
class TestSimuInterface : public SimuInterface
{
public:
    bool isRunning() override;
    long simuTimeIntervalWithAcceMutiples() override;

    std::atomic<bool> mbRunning{false};
    // Simulated time of the current run, milliseconds.
    std::atomic<long> mSimuTimeMs{0};
};

class KovaTestHost : public KovaInterface
{
public:
    QJsonObject config() override;
    void setConfigProperty(QString key, QVariant value) override;
    GuiInterface* guiInterface() override;
    NetInterface* netInterface() override;
    SimuInterface* simuInterface() override;

    // Test controls.
    void setConfig(const QJsonObject& config) { mConfig = config; }
    void setRunning(bool running) { mSimu.mbRunning = running; }
    void setSimuTime(long ms) { mSimu.mSimuTimeMs = ms; }
    // Answers netInterface() with another implementation (not owned) until the next reset; null
    // goes back to the built-in one.
    void setNetInterface(NetInterface* net) { mpPluggedNet = net; }

    TestGuiInterface& gui() { return mGui; }
    TestNetInterface& net() { return mNet; }
    TestSimuInterface& simu() { return mSimu; }

    // Back to the start state: empty configuration, not running, time 0, no message boxes, no
    // sections, fresh id counters, the built-in network part.
    void reset();

private:
    QJsonObject mConfig;
    TestGuiInterface mGui;
    TestNetInterface mNet;
    TestSimuInterface mSimu;
    NetInterface* mpPluggedNet = nullptr;

    // --- A plugged simulation part (the kernel's interface of a headless run, for example) ---
public:
    // Answers simuInterface() with another implementation (not owned) until the next reset; null
    // goes back to the built-in one (settable running flag and time).
    void setSimuInterface(SimuInterface* simu) { mpPluggedSimu = simu; }

private:
    SimuInterface* mpPluggedSimu = nullptr;
};

// The process-wide host (not installed by itself).
KovaTestHost& testHost();

// Resets the host and installs it as gpKovaInterface for the scope's lifetime; on exit resets
// it again and puts the previous gpKovaInterface back.
class TestHostScope
{
public:
    TestHostScope();
    ~TestHostScope();
    TestHostScope(const TestHostScope&) = delete;
    TestHostScope& operator=(const TestHostScope&) = delete;

    KovaTestHost& host() { return testHost(); }

private:
    KovaInterface* mpPrevious;
};

} // namespace kovatest
