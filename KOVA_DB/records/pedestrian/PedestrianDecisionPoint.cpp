/*
 * Builds decision point records, with default members or from the given values unchanged.
 */
#include "PedestrianDecisionPoint.h"

PedestrianDecisionPoint::PedestrianDecisionPoint() = default;

PedestrianDecisionPoint::PedestrianDecisionPoint(long a_id, long a_areaId, const QString& a_name, const QPointF& a_pos)
    : id(a_id), areaId(a_areaId), name(a_name), pos(a_pos)
{}
