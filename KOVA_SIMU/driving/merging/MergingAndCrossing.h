// Sharing a connector: giving way at the crossing points of the own lane connector with other
// lane connectors, and keeping behind vehicles that merge into the same lane.
//
// Rules without state of their own, on what the vehicle hands them (OwnOnConnector, its
// neighbours' snapshot); they answer what the vehicle is to do (CrossingAnswer, MergingAnswer) and
// the vehicle applies it to its following choice, its step bounds and its neighbour record. Used by
// the worker thread that steps the vehicle (and by tests while no worker runs); other vehicles'
// fields are read without their locks (values of this or the last step).
// Units as VehicleDriving's: scene pixels, pixels per second, degrees.
#pragma once
#include <QPointF>
#include <QVarLengthArray>

#include "DrivingStates.h"
#include "RoadAndSegmIndex.h"

struct CrossPointInfo;
struct NeighborVehicle;
class GSignalLamp;
class GVehicle;
class GeometryTools;

namespace merging {

// What the rules read of the own vehicle.
struct OwnOnConnector
{
    GVehicle* self = nullptr;
    double length = 0, width = 0;     // px
    double distanceInRoad = 0;        // px along the own lane connector
    double speed = 0;                 // px/s
    double acceleration = 0;          // px/s²
    double desiredAcceleration = 0;   // px/s², the record's
    double desiredSpeed = 0;          // px/s, of this step (crossings only)
    double frontGap = 0;              // px, to the leader (on a virtual lane: the virtual one's)
    QPointF position;                 // scene px
    double angle = 0;                 // degrees (merging only)
    double distToEnd = 0;             // px to the lane connector's end (merging only)
    GSignalLamp* lampAhead = nullptr; // merging only
    int followingType = 0;            // merging only
};

// A crossing point ahead on the own lane connector: its distance along it, the point and the run
// image's index of the crossing lane connector (-1: found by the lane connector).
struct CrossingPoint
{
    double along;
    CrossPointInfo* info;
    int otherPath;
};
using CrossingPoints = QVarLengthArray<CrossingPoint, 16>;

// What the crossing rule answers: the crossing point handled (-1: none), the distance to the next
// crossing point (px) and, on a conflict, the gap to keep there (px), the leader being forgotten.
struct CrossingAnswer
{
    int point = -1;
    double crossingDistance = 0;
    bool conflict = false;
    double crossingGap = 0;
};

// What the merging rule answers: nothing, hold in place, or follow the merging vehicle at the gap.
struct MergingAnswer
{
    enum Kind { None, Hold, Follow } kind = None;
    GVehicle* leader = nullptr;
    double gap = 0; // px
};

class MergingAndCrossing : public DrivingStates
{
public:
    // The crossing points of the lane connector at index by their distance along it, and the first
    // one past distanceInRoad (-1, for a vehicle on a link or without crossing points ahead).
    static int crossingPointsAhead(const RoadAndSegmIndex& index, double distanceInRoad, const GeometryTools& geometry,
                                   CrossingPoints& points);
    // Giving way at the crossing points from first on: result becomes 8 (stop for a conflict) or 9
    // (give way).
    static CrossingAnswer crossingRoad(const CrossingPoints& points, int first, const OwnOnConnector& own,
                                       const NeighborVehicle& snapshot, int& result);
    // The vehicles merging onto the same to-lane as the own lane connector within range (px),
    // given by merging.
    static MergingAnswer mergingLane(const QList<GVehicle*>& merging, const RoadAndSegmIndex& index,
                                     const OwnOnConnector& own, const NeighborVehicle& neighbours);
};

} // namespace merging
