/*
 * Builds path end point records, with default members or from given values.
 */
#include "PedestrianPathEndPoint.h"

PedestrianPathEndPoint::PedestrianPathEndPoint() = default;

PedestrianPathEndPoint::PedestrianPathEndPoint(long a_id, long a_areaId, const QPointF& a_pos)
    : id(a_id), areaId(a_areaId), pos(a_pos)
{}
