/*
 * Merges a plain value record into a route's share, so that fields the record leaves unset keep
 * their present values.
 */
#include "RoutingFLowRatio.h"

RoutingFLowRatio& RoutingFLowRatio::operator=(const _RoutingFLowRatio& value)
{
    if (value.RoutingFLowRatioID > 0)
        RoutingFLowRatioID = value.RoutingFLowRatioID;
    if (value.routingID > 0)
        routingID = value.routingID;
    if (value.startDateTime > 0)
        startDateTime = value.startDateTime;
    if (value.endDateTime > 0)
        endDateTime = value.endDateTime;
    // Zero is a valid share, unlike a zero id.
    if (value.ratio >= 0)
        ratio = value.ratio;
    return *this;
}
