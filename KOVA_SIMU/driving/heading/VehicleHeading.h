// The heading, slope and Euler angles of one running vehicle, from the segment it stands on: the
// trace while one is laid out, else its lane, lane connector or the strip path (virtual lane
// connector) on a lane connector. Owned by the vehicle's VehicleDriving, which hands it once, when
// the driving is made, the vehicle's parts (VehicleParts: the position it reads and writes the
// angles to, the lane-change state whose trace it follows, the vehicle's identity for the
// stepping-thread check) and the one question it may ask (the strip path of a vehicle on a strip).
//
// Thread contract: take() writes the heading, direction and slope into the motion (their one
// writer, the thread that steps the vehicle, or set-up while no worker runs); on the stepping
// thread it goes through the kept answers of SegmentAngles, on any other thread through the plain
// rules. euler() writes nothing. Scene y grows downwards; the heading is measured clockwise from
// scene "up"; the angles in the motion are in degrees, the Euler angles in radians.
#pragma once
#include <QVector3D>

#include "SegmentAngles.h"
#include "VehicleParts.h"

class VirtualLaneConnector;
struct RoadAndSegmIndex;

class VehicleHeading
{
public:
    // What the heading asks when it needs it.
    class Asks
    {
    public:
        // The strip path the vehicle follows on the lane connector of index (null: none); may draw
        // one of several with the vehicle's random numbers.
        virtual VirtualLaneConnector* stripPath(RoadAndSegmIndex& index) = 0;

    protected:
        ~Asks() = default;
    };

    VehicleHeading() = default;
    VehicleHeading(const VehicleHeading&) = delete;
    VehicleHeading& operator=(const VehicleHeading&) = delete;
    // Hands the heading the vehicle's parts and its answers, once, when the driving is made. Of the
    // parts it reads the vehicle's identity (whether this thread steps the vehicle), the motion
    // (lane number and strip read, heading and slope written) and the lane-change state (the trace
    // and the segment of it the vehicle is on). Both must outlive the heading.
    void bind(const VehicleParts& parts, Asks& asks)
    {
        mSight = Sight(parts);
        mpAsks = &asks;
    }
    void bind(const VehicleParts&&, Asks&) = delete;

    // The heading (degrees) of the segment under the vehicle at index, with its direction and the
    // slope, written into the motion; 0 where no segment is found.
    double take(RoadAndSegmIndex& index);
    // The Euler angles (0, pitch, yaw) in radians of the segment under the vehicle at index
    // (reversed unless positive); zero off a road.
    QVector3D euler(const RoadAndSegmIndex& index, bool positive) const;
    // The direction (end − start, 3D, px) of that segment: the trace's while one is laid out
    // (zero with fewer than two 3D points), else the lane's or the lane connector's; zero off a
    // road.
    QVector3D direction(const RoadAndSegmIndex& index) const;

private:
    // The vehicle's parts as the heading has them (see bind).
    class Sight
    {
    public:
        Sight() = default;
        explicit Sight(const VehicleParts& parts) : mpParts(&parts) {}
        const VehicleDriving* driving() const { return mpParts->driving; }
        MotionState& motion() const { return *mpParts->motion; }
        const LaneChanger& change() const { return *mpParts->change; }

    private:
        const VehicleParts* mpParts = nullptr;
    };

    Sight mSight;
    Asks* mpAsks = nullptr;
    // The kept heading and slope of the stepping thread.
    SegmentAngles mAngles;
};
