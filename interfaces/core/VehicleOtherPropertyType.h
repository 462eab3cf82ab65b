// Keys of the per-vehicle store of other properties (IVehicle). Never instantiated.
#pragma once

#include "KovaInterfacesGlobal.h"

class KOVA_INTERFACES_EXPORT VehicleOtherPropertyType
{
public:
    VehicleOtherPropertyType() = delete;

    static constexpr int VehicleOriginalColor = 1001;
    static constexpr int IntersectionAcceDeciderChangeAcce = 1002;
};
