// The values of an object a script makes or changes through the network interface, checked
// against the bounds the read checks the stored rows against (DbRowChecks::columnBounds, in the
// stored units): a value the next open would refuse is refused when it is given, with the
// field, the range in the units the script gives it in, and the value. The interface refuses such
// a call (nothing is made or changed); the module raises ValueError with the same text first.
// GUI thread (reads the open network's scale).
#pragma once
#include <QString>

#include "KovaNetGlobal.h"
#include "OnlineRecords.h"

namespace ScriptValueBounds {

// Empty when every value of the road-work zone can be stored and read back; else the first
// refused one: "limitSpeed is out of range: give 0 to 3600 km/h (1e+18)". Lengths are metres
// (a control length of -1: computed by the zone), the speed km/h, times seconds.
KOVA_NET_EXPORT QString roadWorkZone(const Online::DynaRoadWorkZoneParam& param);

} // namespace ScriptValueBounds
