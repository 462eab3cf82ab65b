/*
 * Sets a new detector's scale-dependent length and standard type, and searches its vehicle types
 * by code.
 */
#include "VehicleDetector.h"

#include "Configuration.h"
#include "Net.h"
#include "SpecialWords.h"

// At 0.1 m per px the length is 10 px.
VehicleDetector::VehicleDetector()
    : length(1.0 / gNet.config()->scale), type(gSpecialWords.getWord(QStringLiteral("标准检测器")))
{}

bool VehicleDetector::hasVehiType(long code) const
{
    for (const VehicleType& t : vehicleTypes) {
        if (t.vehicleTypeCode == code)
            return true;
    }
    return false;
}
