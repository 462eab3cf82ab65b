// A route's share in one time interval (times in seconds of simulated time). Owned by
// the flow interval that lists it.
#pragma once
#include "KovaDbGlobal.h"
#include "KovaValueRecords.h"

class KOVA_DB_EXPORT RoutingFLowRatio : public _RoutingFLowRatio
{
public:
    RoutingFLowRatio() { ratio = 1; }
    RoutingFLowRatio(const RoutingFLowRatio& other) = default;
    RoutingFLowRatio& operator=(const RoutingFLowRatio& other) = default;

    // Takes each id and time when positive, the ratio when 0 or more.
    RoutingFLowRatio& operator=(const _RoutingFLowRatio& value);

    void* mpUserData = nullptr; // carried and copied only

    // --- Run time ---
    // Vehicles the simulation sent along the route in this interval (not stored).
    int mRunTimeVehiCount = 0;
};
