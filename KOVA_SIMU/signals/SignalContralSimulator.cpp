/*
 * Owns two lists of runtime signal controllers, one for plans named by vehicle detectors and one
 * for plans named by a plug-in, and steps both with the same time. The detector list is rebuilt on
 * each create call, while the plug-in list is updated in place and grows until
 * clearSignalContral() empties it. The plug-in path also collects the lamps whose phases belong to
 * the named plans.
 */
#include "SignalContralSimulator.h"

#include <QSet>

#include "GSignalLamp.h"
#include "GVehicleDetector.h"
#include "GraphicsScene.h"
#include "KovaNetGlobals.h"
#include "RunImageItems.h"
#include "SignalControl.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"

SignalContralSimulator::SignalContralSimulator(const SignalContralSimulator& other)
{
    copyFrom(other);
}

SignalContralSimulator& SignalContralSimulator::operator=(const SignalContralSimulator& other)
{
    if (this != &other) {
        clearSignalContral();
        copyFrom(other);
    }
    return *this;
}

SignalContralSimulator::~SignalContralSimulator()
{
    clearSignalContral();
}

// Appends to the controller lists, so both must be empty on entry; the assignment operator clears
// them first. Each controller is duplicated because both objects delete their own.
void SignalContralSimulator::copyFrom(const SignalContralSimulator& other)
{
    for (SignalControl* control : other.mlSignalControlByDetector)
        mlSignalControlByDetector.append(new SignalControl(*control));
    for (SignalControl* control : other.mlSignalControlByDynaInfo)
        mlSignalControlByDynaInfo.append(new SignalControl(*control));
    mlLampByDetector = other.mlLampByDetector;
    mlLampByDynaInfo = other.mlLampByDynaInfo;
}

void SignalContralSimulator::clearSignalContral()
{
    qDeleteAll(mlSignalControlByDetector);
    mlSignalControlByDetector.clear();
    qDeleteAll(mlSignalControlByDynaInfo);
    mlSignalControlByDynaInfo.clear();
}

void SignalContralSimulator::createSignalContralByDetector()
{
    QList<long> planIds;
    if (runimage::hasNetwork()) {
        for (GVehicleDetector* detector : runimage::vehicleDetectorItems()) {
            const long id = detector && detector->record() ? detector->record()->signalGroupID : 0;
            if (detector && detector->record() && !planIds.contains(id))
                planIds.append(id);
        }
    }
    // The old controllers go even when no detector names a plan, so a repeated call replaces the
    // list instead of adding to it.
    qDeleteAll(mlSignalControlByDetector);
    mlSignalControlByDetector.clear();
    for (long id : qAsConst(planIds)) {
        SignalPlan* plan = runimage::signalPlanById(static_cast<int>(id));
        if (!plan)
            continue;
        auto* control = new SignalControl();
        if (control->init(plan))
            mlSignalControlByDetector.append(control);
        else
            delete control;
    }
}

void SignalContralSimulator::createSignalContralByDynaInfo(QList<Online::SignalContralParam>& params)
{
    if (params.isEmpty())
        return;
    QSet<long> named;
    QList<long> known;
    for (const Online::SignalContralParam& param : qAsConst(params))
        named.insert(param.signalGroupId);
    // Runs parallel to mlSignalControlByDynaInfo, so both must be appended to together. With
    // controllers for plans 4 and 7, a parameter for 7 finds index 1 and updates the second
    // controller, while one for 9 adds a third.
    for (SignalControl* control : qAsConst(mlSignalControlByDynaInfo))
        known.append(control->mpSignalPlan ? control->mpSignalPlan->mId : 0);

    for (const Online::SignalContralParam& param : qAsConst(params)) {
        const int at = known.indexOf(param.signalGroupId);
        if (at >= 0) {
            // The result is not needed: false here means the values wait for the coordinated
            // phase, and the controller stays listed.
            mlSignalControlByDynaInfo.at(at)->init(param);
            continue;
        }
        auto* control = new SignalControl();
        if (control->init(param)) {
            mlSignalControlByDynaInfo.append(control);
            known.append(param.signalGroupId);
        } else {
            delete control;
        }
    }

    mlLampByDynaInfo.clear();
    if (!runimage::hasNetwork())
        return;
    for (GSignalLamp* lamp : runimage::signalLamps()) {
        SignalLamp* record = lamp ? lamp->signalLamp() : nullptr;
        if (record && record->signalPhase && named.contains(SignalControl::planIdOf(record->signalPhase)))
            mlLampByDynaInfo.append(lamp);
    }
}

void SignalContralSimulator::calcSignalLampColor(long now)
{
    for (SignalControl* control : qAsConst(mlSignalControlByDetector))
        control->calcSignalLampColor(now);
    for (SignalControl* control : qAsConst(mlSignalControlByDynaInfo))
        control->calcSignalLampColor(now);
}
