// One vehicle's step as the simulation threads take it, shared by the manager (vehicles handed
// back by the workers, vehicles on connectors) and the workers: the vehicle's batch number is
// set, a vehicle already driven in the batch (its newest speed sample carries the batch) is
// skipped, and an exception of the vehicle abandons only its step. Called on the thread that
// drives the vehicle in this batch.
#pragma once
#include <QList>

class GVehicle;
class VehicleDriving;

namespace VehicleStep {
// True when the newest sample of the vehicle's speed history carries the batch number.
bool drivenInBatch(GVehicle* vehicle, long batch);
// Drives the vehicle once in the batch (see above); with recordTrace its trajectory point of
// the step is recorded too.
void drive(GVehicle* vehicle, long batch, bool recordTrace);
// Drives the vehicles in list order.
void driveAll(const QList<GVehicle*>& vehicles, long batch, bool recordTrace);
// Returns every sample of the driving state's speed history to its pool.
void clearSpeedHistory(VehicleDriving* driving);
} // namespace VehicleStep
