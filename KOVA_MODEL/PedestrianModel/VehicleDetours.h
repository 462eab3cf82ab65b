// How pedestrians on a crosswalk get around vehicles standing on it: the box of a vehicle, the
// detour point beside the nearest vehicle in the way (or the verdict to wait), and the slide along
// a box that a step would cross. Pure functions on metric values; the manager thread takes the
// vehicles' boxes once per step, the pedestrian tasks read them.
#pragma once
#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QVector2D>
#include <functional>

#include "KovaModelGlobal.h"

class IVehicle;

namespace VehicleDetours {

// Pedestrians keep this much (m) beyond a vehicle's length and width.
constexpr double Margin = 0.3;
// Vehicles farther ahead than this (m) are not detoured around.
constexpr double LookAhead = 10.0;

struct Box
{
    QLineF sides[2];   // the long sides, both in the axis direction
    QLineF ends[2];    // joining the sides' start points, then their end points
    QPolygonF polygon; // first side start, first side end, second side end, second side start
    QVector2D axisUnit() const;
};

// A vehicle on a crosswalk as the pedestrian step sees it.
struct Vehicle
{
    Box box;
    double speed = 0;           // the vehicle's current speed as the kernel reports it
    IVehicle* handle = nullptr; // for the colour of a blocking vehicle (manager thread only)
};

// The box of a vehicle centred at `centre` (m), length and width in m (the margin is added), and
// heading angle in degrees clockwise from north.
KOVA_MODEL_EXPORT Box boxOf(const QPointF& centre, double length, double width, double angle);

struct Detour
{
    bool found = false;    // walk towards goal
    bool mustWait = false; // stand still this step
    QPointF goal;          // m
    int blocking = -1;     // index of a vehicle that blocks and cannot be passed, else -1
};

// The detour of a pedestrian at pos heading for target (m) past the vehicles, in passes: the
// nearest vehicle side the walking line meets within the look-ahead (the long sides when crossing
// the vehicle's axis at more than 45 degrees, else its ends); a moving vehicle is waited for; a
// standing one is passed 0.2 m beyond the nearer free end of that side, when that point lies on
// the crosswalk (onCrossWalk); a vehicle met twice ends the passes.
KOVA_MODEL_EXPORT Detour detour(const QPointF& pos, const QPointF& target, const QList<Vehicle>& vehicles,
                                const std::function<bool(const QPointF&)>& onCrossWalk);

// When the step from pos to next crosses a vehicle's box (sides, then ends, nearest crossing
// first), next becomes pos moved by the step's projection on the crossed side; true then.
KOVA_MODEL_EXPORT bool slideAlong(const QPointF& pos, QPointF& next, const QList<Vehicle>& vehicles);

} // namespace VehicleDetours
