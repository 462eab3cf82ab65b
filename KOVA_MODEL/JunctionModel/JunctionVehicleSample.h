// Makes the junction evaluation's sample of one running vehicle (simulation manager thread, while
// the vehicles stand still between steps).
#pragma once
#include "JunctionEvaluationRecords.h"
#include "KovaModelGlobal.h"

class IVehicle;

// Every field from the vehicle; the next road only when asked for, else 0.
KOVA_MODEL_EXPORT VehicleSamplePtr makeVehicleSample(IVehicle* vehicle, int simuTimeMs, bool withNextRoad,
                                                     bool onUpstreamLane);
