// Vehicle generation at the departure points of a run: the set-up of departure and decision
// points at the start, the two arrival schedules (evenly spaced, or a Poisson process driven by
// the run's Mersenne Twister), the choice of each vehicle's type and the hand-over of waiting
// vehicles to the registry. One instance per run, owned by the manager thread's task; every
// member runs in the manager thread only (the registry calls take the registry's own locks).
// Times are ms of simulated time unless named otherwise; interval durations are seconds.
#pragma once
#include <QHash>
#include <QMap>
#include <atomic>
#include <cstdint>
#include <random>

#include "KovaSimuGlobal.h"

class GDeparturePoint;
class GVehicle;

class KOVA_SIMU_EXPORT DepartureGeneration
{
public:
    DepartureGeneration() = default;
    DepartureGeneration(const DepartureGeneration&) = delete;
    DepartureGeneration& operator=(const DepartureGeneration&) = delete;

    // The run's generator: seeded with 0, shared by every point and pass of the run.
    static std::mt19937 makeGenerator() { return std::mt19937(0u); }

    // Reads "mbVehiDistWithPossion" of the simulation key once per run: when the value exists its
    // boolean becomes the arrival switch, otherwise the switch keeps its value (false at start).
    static void readArrivalSwitch();
    static bool isPoissonArrivals() { return sbPoissonArrivals; }
    static void setPoissonArrivals(bool poisson) { sbPoissonArrivals = poisson; }

    // Start of a run: every departure point of the scene gets its run state back to zero.
    void initGDepartures();
    // Start of a run: the route counters of every decision point back to zero.
    void initGDecitions();

    // Whether the departure points get a pass in this batch: the first 10 batches, then every
    // batch whose number modulo 10 is 1.
    static bool isGenerationBatch(long batchNumber);
    // One pass over every departure point of the scene in its order, by the arrival switch.
    void createGVehiclesOfBatch(std::mt19937& generator);

    // One pass of the evenly spaced schedule.
    void createGVehiclesForDeparture(GDeparturePoint* point);
    // One pass of the Poisson schedule.
    void createGVehiclesForDepartureWithPossion(GDeparturePoint* point, std::mt19937& generator);
    // Builds one vehicle planned to enter at the time (ms); null when no type can be chosen.
    GVehicle* createGVehiclesForDeparture2(GDeparturePoint* point, double plannedTime);

    // Vehicles of each type code created at the point in this run.
    QMap<long, int> createdCountsByType(GDeparturePoint* point) const;
    // Simulated time (ms) at which the point was set up.
    double runStartTime(GDeparturePoint* point) const;

    // A uniform double in [0, 1) from two 32-bit outputs (a + b * 2^32) / 2^64, kept strictly
    // below 1 so that an exponential gap drawn from it is always finite.
    static double uniform01(std::mt19937& generator);
    static double uniform01(std::uint32_t a, std::uint32_t b);

private:
    struct PointState
    {
        QMap<long, int> createdByType; // type code -> vehicles created
        double runStartTime = 0;       // ms
    };

    // Hands up to 10 waiting vehicles due within 5 s to the registry; drops entered ones.
    void releaseWaiting(GDeparturePoint* point, bool stopAtLimit);
    // The chosen vehicle type code, or a code below 1 when none can be chosen.
    long chooseTypeCode(GDeparturePoint* point, double now);

    QHash<GDeparturePoint*, PointState> mhState;
    static std::atomic<bool> sbPoissonArrivals;

    // --- Shared with the plug-in's dynamic parameters ---
public:
    // The point's total vehicle count and total duration (s) from its departure intervals.
    static void recomputeTotals(GDeparturePoint* point);
};
