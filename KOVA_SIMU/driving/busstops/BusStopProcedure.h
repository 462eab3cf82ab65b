// Bus stops: the path into, through and out of a bay station (toBusStation, outBusStation) and
// the stop procedure that closes a bus's sub-step: arrival, dwell while passengers alight and
// board, departure with the closed visit record and the next one.
//
// A view on one bus's driving, made for a call and holding nothing of its own: the visits are the
// vehicle's bus-stop part's, the bay path its lane-change state's trace. Used by the worker thread
// of the bus (and by tests while no worker runs); the line's passenger tables carry their own
// locks. Units: lengths in scene pixels (metre constants converted through the network scale),
// times of the visit records in ms of simulated time, dwell and per-person times in seconds.
#pragma once
#include <QList>
#include <QVector3D>

#include "DrivingStates.h"

class GBusStation;
class VehicleDriving;

namespace busstops {

class BusStopProcedure : public DrivingStates
{
public:
    explicit BusStopProcedure(VehicleDriving& driving) : mDriving(driving) {}

    // What one stop of a bus takes: alighting passengers (their count, from the on-board count and
    // the stop's alighting share in percent, never more than are on board), boarding passengers
    // (all that wait), the time each group needs (s) and the dwell (s): the stop's parking time
    // plus the longer of the two times.
    struct BusStopFigures
    {
        int alighting = 0;
        double alightingTime = 0; // s
        int boarding = 0;
        double boardingTime = 0; // s
        double dwell = 0;        // s
    };
    static BusStopFigures busStopFigures(int onBoard, double leavingPercent, double outTimePerPerson, int waiting,
                                         double onTimePerPerson, double parkingTime);
    // The one height of a bay path: the mean of the station lane's 3D centre heights at two of
    // its vertex indexes, each held inside the list; false (height untouched) without points.
    static bool bayPathHeight(const QList<QVector3D>& lane3D, int indexA, int indexB, double& height);
    // The stop procedure, run at the end of a sub-step of a bus found standing: arrival at the
    // station of its newest visit, the bus hooks of every step of the dwell, and once the dwell
    // has passed alighting, boarding, the closed visit and the next one.
    void serveBusStop();
    // The path into the bay of the station and through it / out of it.
    void toBusStation(GBusStation* station);
    void outBusStation(GBusStation* station);

private:
    VehicleDriving& mDriving;
};

} // namespace busstops
