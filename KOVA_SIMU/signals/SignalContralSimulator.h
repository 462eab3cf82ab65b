// The runtime signal control of a run: the controllers of the detector-actuated plans (every plan
// that a vehicle detector of the scene serves) and of the plans whose timing a plug-in hands over,
// and the lamps the fixed-time lamp step leaves to them. Each run has its own instance, in the
// run's set of simulators (RunSimulators, published through RunContext); it owns the controllers. Every operation runs
// in the simulation manager thread (run start, the batch's parameter step and its lamp step).
#pragma once
#include <QList>

#include "KovaSimuGlobal.h"
#include "OnlineRecords.h"

class GSignalLamp;
class SignalControl;

class KOVA_SIMU_EXPORT SignalContralSimulator
{
public:
    SignalContralSimulator() = default;
    // Copies every list, the controllers by value.
    SignalContralSimulator(const SignalContralSimulator& other);
    SignalContralSimulator& operator=(const SignalContralSimulator& other);
    ~SignalContralSimulator();

    // Drops the controllers of both kinds (run start); the lamp lists stay.
    void clearSignalContral();
    // One controller for every distinct plan that the scene's vehicle detectors name (in order of
    // first appearance); ids that name no plan are skipped.
    void createSignalContralByDetector();
    // Creates or updates the controllers of the plans named in the plug-in's list; the lamps of
    // those plans leave the fixed-time pass. An empty list changes nothing.
    void createSignalContralByDynaInfo(QList<Online::SignalContralParam>& params);
    // One step of every controller at the simulated time `now` (ms): detector controllers first,
    // then plug-in controllers (whose colours remain where a plan has both).
    void calcSignalLampColor(long now);

    const QList<SignalControl*>& signalControlByDetector() const { return mlSignalControlByDetector; }
    const QList<SignalControl*>& signalControlByDynaInfo() const { return mlSignalControlByDynaInfo; }
    // Lamps the fixed-time lamp step must leave alone (no operation adds to it).
    const QList<GSignalLamp*>& lampByDetector() const { return mlLampByDetector; }
    // Lamps of the plans named in the latest plug-in parameter list.
    const QList<GSignalLamp*>& lampByDynaInfo() const { return mlLampByDynaInfo; }

private:
    void copyFrom(const SignalContralSimulator& other);

    QList<SignalControl*> mlSignalControlByDetector; // owned
    QList<SignalControl*> mlSignalControlByDynaInfo; // owned
    QList<GSignalLamp*> mlLampByDetector;            // not owned
    QList<GSignalLamp*> mlLampByDynaInfo;            // not owned
};
