/*
 * Builds a stair record: the full constructor copies the given region into the base part and
 * stores the shape values as given, while the default one leaves them at zero.
 */
#include "PedestrianStair.h"

PedestrianStair::PedestrianStair() = default;

PedestrianStair::PedestrianStair(const PedestrianRegion& region, int a_stairType, long a_startLayerId,
                                 long a_endLayerId, int a_direction, double a_transmissionSpeed, double a_headroom,
                                 double a_clearWidth)
    : PedestrianRegion(region), stairType(a_stairType), startLayerId(a_startLayerId), endLayerId(a_endLayerId),
      direction(a_direction), transmissionSpeed(a_transmissionSpeed), headroom(a_headroom), clearWidth(a_clearWidth)
{}
