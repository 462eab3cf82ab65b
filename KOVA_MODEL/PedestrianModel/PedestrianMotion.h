// The force-based part of a pedestrian step and its target choice: the driving force towards the
// target, the acceleration and speed limits, the corrections that keep a pedestrian out of walls
// and from walking back on a crosswalk, the trapezoid position update; which point of the path is
// the target; and the forward scan for the farthest visible path point. Pure functions of the
// values they are given, run in the pedestrian tasks. Metres, seconds, kg.
#pragma once
#include <QList>
#include <QPointF>
#include <QVector2D>
#include <functional>

#include "KovaModelGlobal.h"

namespace PedestrianMotion {

struct Input
{
    QPointF pos;             // m
    QVector2D speed;         // current speed, m/s
    QVector2D acce;          // acceleration of the previous step, m/s²
    QVector2D direction;     // current unit direction
    QVector2D wallDirection; // current push away from walls (unit or zero)
    QPointF target;          // m
    double weight = 0;       // kg
    double wantedSpeed = 0;  // desired speed, or 0 while waiting for a vehicle, m/s
    double speedFactor = 1;  // the area's factor, times the crosswalk's red-light factor when hurrying
    double stepSeconds = 0;
    double maxAcce = 0;
    double maxSpeed = 0;
    QVector2D crossWalkAxis; // unit start-to-end direction of the crosswalk stood on; zero when none
};

struct Result
{
    QVector2D acce;  // new acceleration, used from the next step on
    QVector2D speed; // new speed
    QPointF pos;     // new position
};

// Driving force plus the neighbour force, limits and corrections, then the position.
KOVA_MODEL_EXPORT Result integrate(const Input& in, const QVector2D& neighbourForce);

// The target point of index `index`: the path's point when the index lies on the path, else the
// last target kept (an index outside the path must not send the pedestrian to the origin).
KOVA_MODEL_EXPORT QPointF targetPoint(const QList<QPointF>& points, int index, const QPointF& lastTarget);

// The farthest visible point in [from, to]: probes ahead in strides of 4 while points are visible,
// falls back to single steps after the first hidden one and stops at the next hidden one when the
// reference point is visible. False when the range is empty or outside the path, or no probed
// point is visible.
KOVA_MODEL_EXPORT bool detectTargetIndex(int refIndex, int from, int to, int pointCount,
                                         const std::function<bool(int)>& visible, int& out);

} // namespace PedestrianMotion
