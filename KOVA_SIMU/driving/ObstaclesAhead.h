// What stands ahead of one running vehicle on its lane and bounds its speed: the signal lamp
// (with the distance to its stop line and the colour code last taken of it) and the
// reduced-speed area (the one the vehicle is in, the speed it imposes on the vehicle's type, and
// the distance to the start of the next slower one where a plug-in asks for it), with the
// searches that find them (findLamp, takeAreaAround, takeSlowerAreaAhead) from what the vehicle
// hands them, and the distances to a lamp and to the decision point of the link. Owned by the
// vehicle's VehicleDriving, whose per-step relation update runs the searches; the speed rules,
// the tracings and the laws read the results here.
//
// Thread contract: written only by the thread that steps the vehicle, or while no worker runs
// (set-up, the tests). Other vehicles' workers read the lamp and the distance to it (a vehicle
// merging behind another looks at the other's lamp), both relaxed atomics; nothing else here is
// read by another thread.
//
// Units: distances in scene pixels, speeds in pixels per second.
#pragma once
#include <QVarLengthArray>
#include <cstdint>

#include "KovaSimuGlobal.h"
#include "RelaxedAtomic.h"

class GReduceSpeedArea;
class GRouting;
class GSignalLamp;
class GeometryTools;
class ILaneObject;
class ISection;
class VehicleDriving;
struct RoadAndSegmIndex;

class KOVA_SIMU_EXPORT ObstaclesAhead
{
public:
    ObstaclesAhead() = default;
    ObstaclesAhead(const ObstaclesAhead&) = delete;
    ObstaclesAhead& operator=(const ObstaclesAhead&) = delete;

    // --- The signal lamp ahead on the current lane (null: none) ---
    GSignalLamp* lamp() const { return mpLamp; }
    void setLamp(GSignalLamp* lamp) { mpLamp = lamp; }
    // The distance to the lamp's stop line, px (a long way when there is none).
    double distanceToLamp() const { return mrDistanceToLamp; }
    void setDistanceToLamp(double px) { mrDistanceToLamp = px; }
    // The colour code last taken of the lamp (0 without one).
    int lampColorCode() const { return mLampColorCode; }
    void setLampColorCode(int code) { mLampColorCode = code; }

    // What the lamp rules read of the vehicle: its position, its distance to the end of its lane
    // object (VehicleDriving::distToEndpoint, which stops a vehicle without one), its point and
    // length and its geometry helper.
    struct Place
    {
        const RoadAndSegmIndex& index; // the position
        VehicleDriving& vehicle;
    };
    // The lamp to stop at on the lane object and the next one: of the lamps in service between
    // 0.0001 and 30 m ahead of the front the nearest (of lamps at one distance the one farthest from
    // its lane object's end, then the first listed); with a plug-in, one whose item stands more
    // than 30 m from the front is none. Without one the lamp is null, its colour code 0 and its
    // distance 1000 m. Nothing changes without a road; an unknown lane on a link leaves no lamp at
    // 10000 m.
    void findLamp(const Place& place);
    // The distance from the front to the lamp's stop line (px; 1000 m without a lamp on a lane
    // object or without a road). onCentreLine: the lane object's end measured on its centre line.
    static double toLamp(GSignalLamp* lamp, bool onCentreLine, const Place& place);

    // The distance from the vehicle to the decision point of the link road (px): that of the
    // routing followed, else the link's own; -1 without one on the link (or off a link). toEnd:
    // the distance left to the lane's end (asked only when there is a point).
    template <typename ToEnd> static double toDecisionPoint(ISection* road, GRouting* routing, const ToEnd& toEnd)
    {
        const double beforeEnd = decisionPointBeforeEnd(road, routing);
        return beforeEnd > 0 ? toEnd() - beforeEnd : -1;
    }
    // The decision point's distance from the link's end (px), 0 or less without one.
    static double decisionPointBeforeEnd(ISection* road, GRouting* routing);

    // --- The reduced-speed area ---
    // The area the vehicle is in with an interval in force (null: none).
    GReduceSpeedArea* reduceArea() const { return mpReduceArea; }
    void setReduceArea(GReduceSpeedArea* area) { mpReduceArea = area; }
    // The speed the area imposes on the vehicle's type, px/s.
    double reduceAreaSpeed() const { return mrReduceAreaSpeed; }
    void setReduceAreaSpeed(double pxPerSecond) { mrReduceAreaSpeed = pxPerSecond; }
    // The distance to the start of the next area slower than the vehicle, px (a plug-in's question).
    double reduceAreaDistance() const { return mrReduceAreaDistance; }
    void setReduceAreaDistance(double px) { mrReduceAreaDistance = px; }

    // Clears the area and the distance to a slower one (1000 m) and answers whether the areas are
    // to be looked for: false without a road, without areas in the run or with an unknown lane on a
    // link. laneObject: the own lane or lane connector (null on a connector without one).
    bool startAreaLook(const RoadAndSegmIndex& index, int laneNumber, ILaneObject*& laneObject);
    // What the area rules read of the vehicle.
    struct AreaInput
    {
        ILaneObject* laneObject = nullptr; // the own lane or lane connector (null: none)
        double distanceInRoad = 0;         // px
        double speed = 0;                  // px/s
        double laneMaxSpeed = 0;           // px/s: the speed an area without a row for the type gives
        long typeCode = 0;                 // the vehicle type's code (0 without a record)
        long randomNumber = 0;             // the vehicle's random number, which spreads an area's speed
        long simuSeconds = 0;              // the simulation time, whole seconds
        double metresPerPixel = 1;
    };
    // The area of the run's image around the vehicle with an interval in force (true), its speed
    // for the vehicle's type taken (the lane maximum when the interval has no row for the type);
    // false, the area left unset, when the vehicle is in none.
    bool takeAreaAround(const AreaInput& in);
    // For a plug-in that asks for it, over the areas ahead in the lane's order: each interval in
    // force gives the area speed its speed for the type (kept when there is no row for the type),
    // and where that is below the vehicle's speed the distance to the area's start is taken and
    // the area's other intervals are passed over; so the last slower area ahead gives the
    // distance. The area itself stays unset; without a slower area the distance stays.
    void takeSlowerAreaAhead(const AreaInput& in);
    // The speed an area entry imposes (px/s): its mean in km/h moved by the vehicle's random number
    // modulo the whole-km/h deviation, up for odd and down for even numbers; never negative.
    static double entrySpeed(double averageKmh, double deviationKmh, long randomNumber, double metresPerPixel);

private:
    // The lamps findLamp weighs, in the order it weighs them, kept for the lane objects they were
    // found on while the run's image they came from stands and every lamp's distance to its
    // object's end is the one they were ordered by (a vehicle asks on every sub-step, and stays
    // on a lane for many). Kept only when the image held both objects' lists. Every vehicle holds
    // one: room for two lamps in place (a lane and the lane connector ahead usually hold one
    // between them), more on the heap.
    struct KeptLamp
    {
        GSignalLamp* lamp = nullptr;
        double distanceToEnd = 0; // px, when it was ordered
    };
    struct KeptLamps
    {
        std::uint64_t imageSerial = 0; // 0: nothing kept
        const ILaneObject* first = nullptr;
        const ILaneObject* second = nullptr; // null: one object only
        QVarLengthArray<KeptLamp, 2> ordered;
    };
    // Whether the kept order holds for these objects in the image of that serial.
    bool keptLampsHold(std::uint64_t imageSerial, const ILaneObject* first, const ILaneObject* second) const;
    KeptLamps mKeptLamps;

    RelaxedAtomic<GSignalLamp*> mpLamp = nullptr; // read by other vehicles
    RelaxedAtomic<double> mrDistanceToLamp = 0;   // px, read by other vehicles
    int mLampColorCode = 0;
    GReduceSpeedArea* mpReduceArea = nullptr;
    double mrReduceAreaSpeed = 0;    // px/s
    double mrReduceAreaDistance = 0; // px
};
