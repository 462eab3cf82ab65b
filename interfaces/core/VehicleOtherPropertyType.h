// Keys of the per-vehicle store of other properties (IVehicle). An instance holds nothing (scripts may make one).
#pragma once

#include "KovaInterfacesGlobal.h"

class KOVA_INTERFACES_EXPORT VehicleOtherPropertyType
{
public:
    VehicleOtherPropertyType() = default;

    static constexpr int VehicleOriginalColor = 1001;
    static constexpr int IntersectionAcceDeciderChangeAcce = 1002;
};
