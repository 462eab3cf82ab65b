// The per-batch passes that decide which collectors, queue counters, travel-time and vehicle
// detectors work in a batch and keep one detector's failure from the others, and the run's longest
// aggregation interval. The manager thread and the detector workers call the passes through the
// kinds' rows (DetectorKindRuns; one lock per kind is held by the caller, so a kind never runs in
// two threads at once); the detector logic is in the four simulators of the run's published set
// (RunContext::collectors, queueCounters, travelDetectors, vehicleDetectors). A missing
// simulator or scene makes a pass do nothing. Times in ms of simulated time.
#pragma once
#include "KovaSimuGlobal.h"

class SimulateConfiguration;

namespace DetectorPasses {

// The longest aggregation interval of the run (s), from the run's settings per kind or, where a
// setting is not above 0, the detectors' own intervals; 300 when that is 0. Stored in
// config.maxIntervalForAggrData and returned.
KOVA_SIMU_EXPORT int calcMaxIntervalForAggrData(SimulateConfiguration& config);

// Every collector whose recording window holds now.
KOVA_SIMU_EXPORT void drivInfoCollect(long nowMs);
// Whether the batch at nowMs is the first of its simulated second, for batches of batchMs: the
// remainder r of now in its second satisfies 0 < r <= batchMs; a batch of a whole second or more
// (accuracy 1) covers a second of its own, so every batch after the start is one.
KOVA_SIMU_EXPORT bool isQueueSecond(long nowMs, long batchMs);
// Once per simulated second while the simulation period lasts (periodSeconds 0: no end): every
// queue counter inside its window measures, and the vehicles of its queue are marked as queued
// (those that left it unmarked); outside the window its vehicles are unmarked.
KOVA_SIMU_EXPORT void queueCount(long nowMs, long batchMs, int periodSeconds);
// Every travel-time item whose detector is active (from one second before its start time).
KOVA_SIMU_EXPORT void travelDetect(long nowMs);
// Every vehicle detector, in the scene's order, each on the lane the run's image found for it
// (without an image, on the lane it finds itself).
KOVA_SIMU_EXPORT void vehicleDetect(long nowMs);

} // namespace DetectorPasses
