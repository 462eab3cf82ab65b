/*
 * The destructor is the one member defined here; the other overrides are inline.
 */
#include "RoadWorkZoneModelNet.h"

RoadWorkZoneModelNet::~RoadWorkZoneModelNet() = default;
