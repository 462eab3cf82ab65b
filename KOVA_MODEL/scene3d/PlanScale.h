// The network scale as the 2D items of 3D objects use it: metres per scene pixel, 1 while the
// scale is unset or not positive. GUI thread.
#pragma once
#include "NetUnits.h"

inline double planMetresPerPixel()
{
    const double s = NetUnits::scale();
    return s > 0 ? s : 1.0;
}
