/*
 * Builds queue region records, either with the header's defaults or from a region part and the
 * full set of fields.
 */
#include "PedestrianQueueRegion.h"

PedestrianQueueRegion::PedestrianQueueRegion() = default;

// The stair type comes after the lengths in the parameters but is the first member declared, hence
// its place in the initialiser list. Several neighbouring arguments are doubles, so a swap still
// compiles.
PedestrianQueueRegion::PedestrianQueueRegion(const PedestrianRegion& region, const QPointF& a_startPoint,
                                             const QPointF& a_endPoint, double a_width,
                                             double a_startConnectionAreaLength, double a_endConnectionAreaLength,
                                             int a_stairType, long a_endLayerId, double a_transmissionSpeed,
                                             double a_headroom, double a_clearWidth, bool a_showOnTop)
    : PedestrianRegion(region), stairType(a_stairType), startPoint(a_startPoint), endPoint(a_endPoint), width(a_width),
      startConnectionAreaLength(a_startConnectionAreaLength), endConnectionAreaLength(a_endConnectionAreaLength),
      endLayerId(a_endLayerId), transmissionSpeed(a_transmissionSpeed), headroom(a_headroom), clearWidth(a_clearWidth),
      showOnTop(a_showOnTop)
{}
