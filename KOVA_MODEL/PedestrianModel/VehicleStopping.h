// How a commercial vehicle brakes to stand beside its boarding area: the deceleration that stops
// it within the room left, started only within 20 m of the stopping point. Scene units (pixels,
// pixels per second squared); stateless, called from the driving threads.
#pragma once
#include "KovaModelGlobal.h"

namespace VehicleStopping {

// The braking of a vehicle at `speed` with `room` left before its stopping point, both in scene
// units, given the length of 1 cm and of 20 m in scene units. False (no answer) when the room is
// not within (0, 20 m). Within the last centimetre the divisor is kept at half the room, so the
// answer stays a finite braking (never a division by zero, never a push forward).
KOVA_MODEL_EXPORT bool brakingAcceleration(double speed, double room, double oneCentimetre, double twentyMetres,
                                           double& acce);

} // namespace VehicleStopping
