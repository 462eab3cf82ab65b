// Makes the junction evaluation's sample of one running vehicle (simulation manager thread, while
// the vehicles stand still between steps).
#pragma once
#include "JunctionEvaluationRecords.h"
#include "KovaModelGlobal.h"

class IVehicle;

// Every field of sample from the vehicle; the next road only when asked for, else 0.
KOVA_MODEL_EXPORT void fillVehicleSample(VehicleSample& sample, IVehicle* vehicle, int simuTimeMs, bool withNextRoad,
                                         bool onUpstreamLane);
