// The times of one vehicle's run through the network: the simulation time it started at, the
// batch in which it first drove, the time of the step under way, and at the end the time it
// stopped and the time the registry took it off its last road. Owned by the vehicle's
// VehicleDriving; init starts the step and start times afresh, the vehicle's start on its link
// (GVehicle) also the batch of entry.
//
// Thread contract: the step time and the start batch are written by the thread that steps the
// vehicle (the start batch once, by the worker of the vehicle's first due batch), the start time
// by departures, the bus dispatch and the plug-in interface before the vehicle drives, the stop
// time by the vehicle's stop and by the manager's release of finished vehicles (both while no
// worker steps the vehicle), the leave time by the registry's removal. Other threads read only
// the start batch (the lane lists' order by arrival, the connector front search's repair of a
// stale list index), a relaxed atomic; the rest are read while no other thread writes them.
//
// Units: times in ms of simulation time, the start batch a batch number (a double, as the
// batch arithmetic that reads it).
#pragma once
#include "RelaxedAtomic.h"

// Header only: the kernel's sources are compiled in batches, and a source file more would move
// the batch boundaries and with them which calls the compiler inlines on the per-step path.
class DrivingTimes
{
public:
    DrivingTimes() = default;
    DrivingTimes(const DrivingTimes&) = delete;
    DrivingTimes& operator=(const DrivingTimes&) = delete;

    // The simulation time of the step under way, ms (the movement takes it as a step starts).
    double stepMs() const { return mrStepMs; }
    void setStepMs(double ms) { mrStepMs = ms; }
    // The simulation time the vehicle was to start at, ms.
    double startMs() const { return mrStartMs; }
    void setStartMs(double ms) { mrStartMs = ms; }
    // The batch in which the vehicle first drove (0: not yet); other vehicles' workers read it.
    double startBatch() const { return mrStartBatch; }
    void setStartBatch(double batch) { mrStartBatch = batch; }
    // The simulation time the vehicle stopped at, ms (0 while it drives, and again once the
    // manager released it).
    double stoppedAtMs() const { return mrStoppedAtMs; }
    void setStoppedAtMs(double ms) { mrStoppedAtMs = ms; }
    // The simulation time the registry took the vehicle off its last road, ms (0 until then, and
    // when the removal was asked not to record it).
    double leftAtMs() const { return mrLeftAtMs; }
    void setLeftAtMs(double ms) { mrLeftAtMs = ms; }
    // A new run (init): no step and no start time yet; the start batch, the stop and the leave
    // time stay as they were.
    void startRun()
    {
        mrStepMs = 0;
        mrStartMs = 0;
    }

private:
    double mrStepMs = 0;                    // ms
    double mrStartMs = 0;                   // ms
    RelaxedAtomic<double> mrStartBatch = 0; // batch number, read by other vehicles
    double mrStoppedAtMs = 0;               // ms
    double mrLeftAtMs = 0;                  // ms
};
