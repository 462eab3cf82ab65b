// Which roads and junctions a vehicle's step may change and which it may read, taken from the
// network's connectors once per run, so that the manager can drive the steps that touch nothing
// of each other at the same time. A junction is the set of link ends joined by connectors (and
// by connectors that cross each other). Built by the manager thread at the run's start; read by
// the manager and by the threads it has take reaches for its plans (the driving workers).
#pragma once
#include <QList>
#include <functional>
#include <unordered_map>
#include <vector>

class CrossPointInfo;
class CustomerSimulator;
class GConnector;
class GLaneConnector;
class GLink;
class GVehicle;
class GraphicsScene;
class ISection;
class VehicleDriving;

class JunctionAdjacency
{
public:
    // What one step may touch: object numbers (links first, then junctions, then the lanes'
    // starts: startObjectOf).
    struct Reach
    {
        std::vector<int> writes; // roads and junctions the vehicle may move on or into
        std::vector<int> reads;  // further roads and junctions whose vehicles it may look at
    };

    // Takes the scene's links, connectors and crossing points (null: an empty network).
    void build(GraphicsScene* scene);
    // The same of the run's network: the links and connectors of the run's image (built just
    // before, so the scene's as they are) and the scene's crossing points (RunImageItems.h).
    void buildOfRunImage();
    void clear();
    // Link, junction and lane-start objects together.
    int objectCount() const { return mObjectCount; }
    // The object of the start of the lanes with this id (-1: no lane or lane connector of the
    // network at the build has it): what the nearest-to-start record of the id and those of the
    // lane connectors ending on such a lane name, as the look across a junction reads them
    // (reachOf). The records are kept by lane id, so lanes that share an id share one start.
    int startObjectOf(long laneId) const;
    // The first lane-start object; every object from it on is one.
    int firstStartObject() const { return mStartBase; }
    // The reach of the vehicle's next step, which moves it by maxStep (pixels) at most, into
    // reach (its lists are refilled). False for a vehicle on a road the network did not have at
    // the build. Read while no vehicle moves.
    bool reachOf(GVehicle* vehicle, double maxStep, Reach& reach) const;
    // The distances of a reach in pixels, as the network's scale gives them now; a plan takes them
    // once for its whole list.
    struct Distances
    {
        double margin = 0;     // kMarginMetres
        double lookAcross = 0; // kLookAcrossMetres
    };
    static Distances distancesNow();
    bool reachOf(GVehicle* vehicle, double maxStep, const Distances& distances, Reach& reach) const;

    // A hint for a plan's pass over `items`, made before the k-th vehicle's reach: asks for what
    // reachOf and StepLimit::of read of the vehicles a few places ahead, one stage a place (the
    // vehicle 16 ahead, the driving record of the one 8 ahead, the road slot, vehicle record and
    // neighbours of the one 4 ahead, the road and the neighbours' positions of the one 2 ahead),
    // each stage reading only what the one before asked for. Reads only what reachOf reads of those vehicles, in the
    // same cases; nothing is written.
    void prefetchForPlan(GVehicle* const* items, int count, int k) const;

    // How far each vehicle of a plan may get in its step (pixels): the common bound, or, for a
    // vehicle whose speed and movement no plug-in hook sets, the bound stepBoundOf gives.
    struct StepLimit
    {
        double common = 0;                               // the farthest any vehicle gets in a batch
        bool perVehicle = false;                         // no model takes part in the vehicles' steps
        double batchSeconds = 0;                         // of the step, as stepSeconds() gives them
        const CustomerSimulator* runSimulator = nullptr; // the run's plug-in simulator, if any
        double of(GVehicle* vehicle) const;
    };
    // The reach of the vehicle's next step within limit.of(vehicle): a plan's one call per vehicle.
    bool reachOf(GVehicle* vehicle, const StepLimit& limit, const Distances& distances, Reach& reach) const;
    // The simulated seconds one vehicle step covers, as the step itself takes them.
    static double stepSeconds();
    // The farthest the vehicle's own step of batchSeconds takes it along its roads (pixels), from
    // its speeds and its record's accelerations, or -1 when they bound nothing (no record, a value
    // that is not a finite number). The step's plug-in and model hooks are not bounded here.
    static double stepBoundOf(const VehicleDriving* driving, double batchSeconds);

    // Whether the neighbours of the vehicle's record all stand on its own road or on roads the
    // adjacency knows: then its reach does not read the neighbours' started flags.
    bool neighboursOnKnownRoads(GVehicle* vehicle) const;

    // The vehicle's current road, read while no thread steps any vehicle (the manager's plans
    // and its between-batch pass, every worker waiting at its handshake): the road is written by
    // the thread that steps the vehicle and by the manager between batches, so nothing writes it
    // then, and the position lock, asked about seven times per planned vehicle, is left untaken.
    static const ISection* roadWhileNoneMoves(const VehicleDriving* driving);

    // Whether the reach of a vehicle on a link names the junction the link comes from: while the
    // vehicle's back may still lie on a lane connector of it, or on a virtual lane.
    static bool startJunctionRead(const VehicleDriving* driving, const Distances& distances);

    // A vehicle within this distance (m) of its link's end looks across the junction; across
    // a link shorter than it, on to the junction at that link's end (the look-ahead of the
    // leader search is 30 m; the rest is room to spare).
    static constexpr double kLookAcrossMetres = 60;
    // Slack (m) on a step's reach: a distance re-measured at a lane change's landing.
    static constexpr double kMarginMetres = 5;

private:
    // The points crossing a lane connector (null: none).
    using CrossingsOf = std::function<const QList<CrossPointInfo*>*(GLaneConnector*)>;
    void build(const QList<GLink*>& links, const QList<GConnector*>& connectors, const CrossingsOf& crossingsOf);

    // A link, or the junction of a connector. Its objects beyond itself stand in mRoadObjects, in
    // one run: endJunction and the links leaving it, [ahead, beyond), then the junctions at the
    // ends of those links, [beyond, starts); for a link, the starts of the to-lanes of its lane
    // connectors, [starts, farStarts), and of those to-lanes short enough to be looked across,
    // the starts of the to-lanes of the lane connectors leaving their links, [farStarts, end): a reach
    // copies them without a pointer of their own.
    struct Road
    {
        bool link = false;
        bool shortLeaving = false; // a link leaving endJunction is short enough to be looked across
        int own = -1;              // the link, or the connector's junction
        int startJunction = -1;    // links: the junction the link comes from
        int endJunction = -1;      // the junction at the link's end, or the connector's
        int ahead = 0, beyond = 0, starts = 0, farStarts = 0, end = 0;
        int laneStarts = 0, laneCount = 0; // links: its lanes' starts by lane number in mLaneStarts
        double length = 0;  // links: shortest lane (pixels)
        double through = 0; // links: shortest lane connector leaving it (pixels)
    };
    // The link or junction object of a road (-1: unknown).
    int objectOf(const ISection* road) const;
    // The road's index in mRoads (-1: unknown).
    int roadIndexOf(const ISection* road) const;
    void indexRoad(const ISection* road, int index, int own);
    // The starts a vehicle on the link road that a nearest-to-start record may name writes: those
    // of the lanes whose lists may hold it (reachOf).
    void appendNamedStarts(const Road& road, const VehicleDriving* driving, std::vector<int>& writes) const;

    int mObjectCount = 0;
    int mStartBase = 0; // the first lane-start object
    std::unordered_map<long, int> mStartOfLane; // lane id -> its start object
    std::vector<int> mLaneStarts;               // the links' lanes' starts (Road::laneStarts)
    // Link or connector -> index in mRoads, open addressing: the plan asks it seven times per
    // vehicle and batch. A power of two of slots, at most half of them used.
    struct Slot
    {
        const ISection* road = nullptr;
        int index = -1;
        int own = -1; // the road's object (mRoads[index].own)
    };
    const Slot* slotOf(const ISection* road) const;
    std::vector<Slot> mSlots;
    std::vector<Road> mRoads;
    std::vector<int> mRoadObjects; // the roads' runs of objects ahead (Road::ahead)
};
