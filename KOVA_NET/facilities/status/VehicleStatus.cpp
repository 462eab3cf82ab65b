/*
 * Sets the type name and the metre-based lengths, converted to scene pixels.
 */
#include "VehicleStatus.h"

#include "KovaGlobals.h"

VehicleStatus::VehicleStatus() : mVehiTypeName(QStringLiteral("小客车")), mLength(m2p(4.5)), mFollowDist(m2p(1000)) {}
