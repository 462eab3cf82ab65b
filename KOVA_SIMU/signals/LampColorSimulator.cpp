#include "LampColorSimulator.h"

#include <QColor>
#include <QSet>

#include <atomic>

#include "CustomerSimulator.h"
#include "GSignalLamp.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "NetDisplayConfig.h"
#include "SignalContralSimulator.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"

namespace {
// The plug-in took the whole lamp step of the current batch over.
std::atomic<bool> gbLampStepTakenOver{false};

CustomerSimulator* pluginSimulator()
{
    return gpKovaPlugin ? gpKovaPlugin->customerSimulator() : nullptr;
}

// Every phase of every plan of every controller of the scene, in scene order.
template <typename Visit> void forEachScenePhase(Visit visit)
{
    if (!gpScene)
        return;
    for (SignalController* controller : qAsConst(gpScene->mlTrafficLight)) {
        if (!controller)
            continue;
        for (SignalPlan* plan : controller->plans()) {
            if (!plan)
                continue;
            for (SignalPhase* phase : plan->getPhases())
                if (phase)
                    visit(phase);
        }
    }
}
} // namespace

void LampColorSimulator::reset()
{
    gbLampStepTakenOver = false;
}

void LampColorSimulator::initSignalGroup()
{
    gbLampStepTakenOver = false;
    forEachScenePhase([](SignalPhase* phase) { phase->resetRunTiming(); });
}

bool LampColorSimulator::calcLampColors(long simuTimeMs, long batchNumber)
{
    CustomerSimulator* plugin = pluginSimulator();
    if (plugin) {
        bool keepOn = true;
        if (plugin->beforeCalcLampColor(keepOn) && !keepOn) {
            gbLampStepTakenOver = true;
            return false;
        }
    }
    gbLampStepTakenOver = false;

    const qint64 runStart = gSimuConfig.startMSecsSinceEpoch();
    forEachScenePhase([&](SignalPhase* phase) { phase->calcLampColor(batchNumber, runStart, simuTimeMs); });

    if (gpScene) {
        // Lamps under runtime signal control are set by their controllers (calcSignalLampColor).
        QSet<GSignalLamp*> controlled;
        if (SignalContralSimulator* control = gpSignalContralSimulator) {
            for (GSignalLamp* lamp : control->lampByDetector())
                controlled.insert(lamp);
            for (GSignalLamp* lamp : control->lampByDynaInfo())
                controlled.insert(lamp);
        }
        for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp)) {
            if (!lamp || controlled.contains(lamp))
                continue;
            if (plugin && plugin->calcLampColor(lamp))
                continue;
            calcLampColor(lamp, batchNumber, simuTimeMs);
        }
    }

    // Crosswalk lights of the pedestrian areas (the scene's mlCrossWalkTrafficLight) take their
    // built-in colour here, with the plan offset entering the cycle position with the opposite
    // sign and grey set through the light's own colour setter: wired with pedestrian areas, whose
    // light items are not built yet.

    if (plugin) {
        const qint64 now = simuTimeMs;
        forEachScenePhase([&](SignalPhase* phase) {
            const qint64 cycleMs = static_cast<qint64>(phase->cycleTime()) * 1000;
            if (cycleMs > 0 && (now - phase->timeOffsetMs()) % cycleMs == 0)
                plugin->signalPhaseOnPeriodBegin(phase);
        });
    }
    return true;
}

void LampColorSimulator::calcSignalLampColor(long simuTimeMs)
{
    if (gbLampStepTakenOver)
        return;
    if (SignalContralSimulator* control = gpSignalContralSimulator)
        control->calcSignalLampColor(simuTimeMs);
}

void LampColorSimulator::calcLampColor(GSignalLamp* lamp, long batchNumber, long simuTimeMs)
{
    SignalLamp* record = lamp ? lamp->signalLamp() : nullptr;
    if (!record)
        return;
    if (!gNetDisplayConfig.simuRunning || record->phases.isEmpty()) {
        lamp->setLampColor(QColor(Qt::gray));
        return;
    }
    const qint64 now = simuTimeMs;
    // Time since the end of the last plan (in list order) that ended before now.
    qint64 sincePlanEnd = now;
    SignalPhase* current = nullptr;
    for (SignalPhase* phase : qAsConst(record->phases)) {
        if (!phase)
            return;
        SignalPlan* plan = phase->plan();
        if (!plan)
            continue;
        const qint64 from = static_cast<qint64>(plan->mStartTime) * 1000;
        const qint64 to = static_cast<qint64>(plan->mEndTime) * 1000;
        if (to < now)
            sincePlanEnd = now - to;
        if (from < now && now < to)
            current = phase;
    }
    if (!current) {
        lamp->setLampColor(QColor(Qt::gray));
        return;
    }
    record->signalPhase = current;

    const qint64 cycle = current->cycleTime(); // s, the sum of the colour lengths
    if (cycle <= 0)
        return;
    const qint64 cycleMs = cycle * 1000;
    const qint64 offset = current->plan()->mPhasedifference;
    qint64 position = ((cycle - offset) * 1000 + sincePlanEnd) % cycleMs;
    // An offset longer than the cycle must not leave a negative position.
    if (position < 0)
        position += cycleMs;
    QString color;
    qint64 length = 0;
    qint64 elapsed = 0;
    if (current->intervalAt(position, color, length, elapsed))
        lamp->setLampColor(static_cast<int>(batchNumber), gSimuConfig.startMSecsSinceEpoch() + sincePlanEnd, color,
                           static_cast<int>(length), static_cast<int>(elapsed), static_cast<int>(length - elapsed));
    if (gSimuConfig.recordSignalLampStatus)
        lamp->recordStatus(static_cast<double>(now));
}
