// Bus line statistics of a run: during the run it moves the passengers boarding at a stop from
// the line's waiting table onto the bus; at the end it writes two files per bus line, one row
// per bus and section between stations (samples) and one row per bus for the whole run
// (aggregated). One instance per run, in the run's set of simulators (RunSimulators).
//
// Threads: getOn runs on the driving threads (several buses of one line may board at once; the
// line's two tables carry their own locks); writeToFile on the GUI thread after the run.
// Units: visit records keep scene pixels and ms; the files hold metres and seconds.
// Declared below the driving parts (a bus's stop boards through it); defined beside the driving
// (BusLineSimulator.cpp), as it reads the vehicle.
#pragma once
#include <QList>
#include <QString>

#include "KovaSimuGlobal.h"

class BusStationLine;
class GBusLine;
class GVehicle;
class Passenger;
struct EnteringBusStation;

class KOVA_SIMU_EXPORT BusLineSimulator
{
public:
    BusLineSimulator();
    BusLineSimulator(const BusLineSimulator&) = default;
    BusLineSimulator(BusLineSimulator&&) = default;
    BusLineSimulator& operator=(const BusLineSimulator&) = default;
    BusLineSimulator& operator=(BusLineSimulator&&) = default;
    ~BusLineSimulator() = default;

    // The passengers board `bus` at the stop: the stop's waiting entries leave the line's
    // waiting table, each passenger enters the line's boarded table once for the stop and the
    // bus's list of passengers on board.
    void getOn(GBusLine* line, BusStationLine* stop, QList<Passenger*>& passengers, GVehicle* bus);
    // The line's two files in `folder`; false (logged) when either could not be written.
    bool writeToFile(GBusLine* line, QString folder);

    QString mAggrFilePrefix;   // "/公交_集计数据_"
    QString mSampleFilePrefix; // "/公交_样本数据_"
};
