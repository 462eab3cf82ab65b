// The measurements of the pedestrian travel detectors during a run: a record opens when a
// pedestrian is in a detector's start area within its recording window, gathers the distance
// walked, and closes in the end area; closed records are kept by detector, period and pedestrian.
// The detectors' settings are copied at run start, so deleting a detector during a run cannot
// leave the run on a freed record. Owned by the pedestrian manager; manager thread only (after
// each step's commit), read by the result files at the stop. Seconds and metres.
#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointF>

#include "KovaModelGlobal.h"
#include "PedestrianTravelDetector.h"

class KOVA_MODEL_EXPORT TravelMeasurement
{
public:
    struct Record
    {
        double startTime = 0;      // s
        double endTime = 0;        // s
        double travelTime = 0;     // s
        double travelDistance = 0; // m
        double delay = 0;          // s: travel time minus the time at the desired speed
        double desiredSpeed = 0;   // m/s
        QPointF lastPos;           // m
    };
    // period index → pedestrian id → closed record
    using Periods = QMap<int, QHash<long, Record>>;

    // The period of time t (s): ceil((t − start of recording) / interval); 1 is the first period
    // of the window. 0 for a detector without a positive interval.
    static int periodIndex(double t, const PedestrianTravelDetector& detector);

    // Forgets every measurement and takes the detectors of the run.
    void prepare(const QList<PedestrianTravelDetector>& detectors);
    void clear();
    // One pedestrian after a step at time t (s) in area regionId (-1 in none) at pos (m).
    void measure(double t, long pedestrianId, long regionId, const QPointF& pos, double desiredSpeed);

    // The closed measurements by detector id.
    const QHash<long, Periods>& closed() const { return mClosed; }
    // The settings of a detector of the run; false when there is none with that id.
    bool detector(long id, PedestrianTravelDetector& out) const;
    int openCount() const;

private:
    QHash<long, PedestrianTravelDetector> mDetectors;
    QHash<long, QList<long>> mByStartRegion; // area id → detector ids, in detector order
    QHash<long, QList<long>> mByEndRegion;
    QHash<long, QHash<long, Record>> mOpen; // pedestrian id → detector id → open record
    QHash<long, Periods> mClosed;
};
