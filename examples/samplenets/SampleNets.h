// Two sample networks filled into the current scene headless, at 1 metre per scene unit:
//  - a signalised four-arm crossroads: two-lane approaches of 300 m, turning routes with
//    shares, departure flows, and on each approach a data collector, a queue counter and a
//    travel-time detector;
//  - a 10 x 10 grid of crossings joined by 200 m two-lane links in both directions, fixed-time
//    signals at every crossing, routes through it and 14,000 vehicles per hour entering from
//    its 40 edge links;
//  - the roads of a toll plaza, and the plaza itself made through the toll operations (below).
// Links and connectors come from gNetBuilder; everything else from the network interface
// given (the one plug-ins use). Needs an open network file (gDB) and gpScene. The scene's scale
// is set to 1. GUI thread only.
//
// Lanes are numbered from 1; at every approach the right turn leaves from lane 1, the left
// turn from lane 2 and straight on from both. Lamps sit at the start of each lane connector;
// east-west approaches share the first phase of their crossing's plan, north-south the second.
#pragma once
#include <QList>
#include <QPointF>
#include <QString>

class NetInterface;
class ILink;
class IConnector;
class ISignalController;
class ISignalLamp;
class IDecisionPoint;
class IRouting;
class IDispatchPoint;
class IVehicleDrivInfoCollector;
class IVehicleQueueCounter;
class IVehicleTravelDetector;
class IParkingRegion;
class IParkingDecisionPoint;
class ITollLane;
class ITollDecisionPoint;
class ITollRouting;
class IBusLine;
class IBusStation;
class ICrosswalkSignalLamp;
class IPedestrianCrossWalkRegion;
class IPedestrianPath;
class IPedestrianPathPoint;
class IPedestrianRegion;
class IPedestrianRectRegion;
class IJunction;
class IRoadWorkZone;

namespace samplenets {

// What a build made. `error` is empty when the network is whole; otherwise it names the first
// step that failed and the lists hold what was made up to there (it stays in the scene).
struct SampleNetwork
{
    QString error;
    QList<ILink*> links;
    QList<ILink*> entryLinks;
    QList<ILink*> exitLinks;
    QList<IConnector*> connectors;
    QList<ISignalController*> controllers;
    QList<ISignalLamp*> lamps;
    QList<IDecisionPoint*> decisionPoints;
    QList<IRouting*> routings;
    QList<IDispatchPoint*> departurePoints;
    QList<IVehicleDrivInfoCollector*> collectors;
    QList<IVehicleQueueCounter*> queueCounters;
    // Start detectors of the travel-time pairs.
    QList<IVehicleTravelDetector*> travelDetectors;
    // Vehicles per hour sent by all departure points together.
    int vehiclesPerHour = 0;
    // Toll objects of the toll plaza (the toll model's items) and the id of its distribution set.
    QList<ITollLane*> tollLanes;
    QList<ITollDecisionPoint*> tollDecisionPoints;
    QList<ITollRouting*> tollRoutings;
    long long tollDistributionId = 0;

    bool ok() const { return error.isEmpty(); }
};

// Sizes of the two networks.
constexpr int kCrossroadsArmLength = 300;
constexpr int kCrossroadsFlowPerApproach = 600;
constexpr int kGridSize = 10;
constexpr int kGridLinkLength = 200;
constexpr int kGridFlowPerEntry = 350;
constexpr int kDemandSeconds = 3600;
constexpr int kTollApproachLength = 200;
constexpr int kTollPlazaLength = 600;
constexpr int kParkingStreetLength = 300;

// The samples' own vehicle types, nine cars to one coach in their traffic: a car of 4.5 m at
// 50 km/h and a coach of 10 m at 40 km/h, made when the network has no type of the name. The
// names are none of the base types', whose sizes differ; the 3D view draws the car with its car
// models and the coach with its coach model.
QString sampleCarTypeName();   // "小轿车"
QString sampleCoachTypeName(); // "大巴"

SampleNetwork buildCrossroads(NetInterface* net);
SampleNetwork buildGrid(NetInterface* net);
// The grid with another flow at each entry (vehicles per hour) and `size` x `size` crossings
// (the same blocks, signals and demand rule), for benchmarks.
SampleNetwork buildGrid(NetInterface* net, int flowPerEntry, int size = kGridSize);
// A grid whose streets between crossings (blockLength m) are cut into short links joined end to
// end by connectors 1 m long, as the map import cuts a way at close nodes: pieces of the given
// lengths (m) and the rest of the street (no pieces: the plain grid with streets that long).
SampleNetwork buildGridOfShortLinks(NetInterface* net, int flowPerEntry, int size, double blockLength,
                                    const QList<double>& pieces);
// The roads of a toll plaza: a 200 m two-lane approach with the departure flow and a queue
// counter 5 m before its end on each lane, a connector widening to a 600 m four-lane plaza link
// (approach lane 1 feeds plaza lanes 1 and 2, lane 2 lanes 3 and 4), and a 200 m two-lane exit.
// The toll lanes themselves are the toll model's objects.
SampleNetwork buildTollPlazaRoads(NetInterface* net, int vehiclesPerHour);

// A street with roadside parking, all through the network interface: a 300 m two-lane link with
// a departure flow of cars at its start, a parking region of six parallel stalls (6 m by 2.5 m,
// 3 s blocking time) to the right of lane 1 from 150 m, a parking decision point at 20 m whose
// route leads to the region, a 60 s parking-time distribution, and a 100 m two-lane exit link.
// The parking share of the cars is `share` at all times (vehicles without a route); a vehicle
// that finds no free stall waits for one. The region and the decision point are the parking
// model's objects, made whether the model is active or not.
struct RoadsideParking
{
    SampleNetwork roads;
    IParkingRegion* region = nullptr;
    IParkingDecisionPoint* decisionPoint = nullptr;
    long carType = 0;
    long timeDisId = 0;
};
constexpr double kParkingRegionStart = 150;
constexpr double kParkingDecisionAt = 20;
constexpr int kParkingSeconds = 60;
RoadsideParking buildRoadsideParking(NetInterface* net, int vehiclesPerHour, double share);
// The parking objects of buildRoadsideParking on a link of a built network: the region of six
// stalls for the vehicle type from `regionStart` metres on lane 1, a decision point `decisionAt`
// metres along the link with its route, and the type's share parking for the distribution's time,
// at all times, on every static path through the point and for vehicles without a route (`out`
// gains the region and the point). False when an object was refused.
bool addRoadsideParking(NetInterface* net, ILink* link, double regionStart, double decisionAt, long vehicleType,
                        long timeDisId, double share, RoadsideParking& out);
// Sizes of the toll plaza (metres from the plaza link's start, seconds, km/h).
constexpr double kTollLaneStart = 300;
constexpr double kTollLaneLength = 30;
constexpr double kTollPointStart = 310;
constexpr double kTollPointLength = 8;
constexpr double kTollServiceSeconds = 10;
constexpr double kTollPassingKmh = 20;
constexpr double kTollDecisionDistance = 50; // along the approach
// The toll plaza roads with the plaza itself, made through the network interface's toll
// operations: one distribution set (service 10 s, passing speed 20 km/h for every vehicle type),
// a toll lane with one toll point across each plaza lane (from the right: manual, manual, ETC,
// both), and a toll decision point on the approach with a toll route to each toll lane.
SampleNetwork buildTollPlaza(NetInterface* net, int vehiclesPerHour);
// The toll objects of buildTollPlaza on toll plaza roads already built (`roads` gains them);
// false, with roads.error set, when one was refused.
bool equipTollPlaza(NetInterface* net, SampleNetwork& roads);
// A toll plaza on a link of a built network: toll lanes from `start` (metres) on each of its lanes
// (the rightmost manual, the others both kinds), with the distribution set given, and a decision
// point `decisionAt` metres along the link with a route to each. False when an object was refused.
bool addTollPlaza(NetInterface* net, ILink* link, double start, double decisionAt, long long distributionId,
                  SampleNetwork& out);
// One distribution set for every vehicle type of the network (service and passing speed given);
// its id, or -1 when refused.
long long addTollDistribution(NetInterface* net, double serviceSeconds, double passingKmh);
// A street crossing for pedestrians, everything through the network interface (the pedestrian
// model must be on): two 190 m two-lane links joined by a 20 m connector with 600 vehicles per
// hour eastwards; 5 m side walks along both kerbs (centre lines 7 m off the road's); across the
// connector at x = 200 a 16 m crosswalk with a light for each direction, both on the
// pedestrian phase of a 60 s plan whose vehicle phase holds the lane connectors' lamps (see
// PedestrianCrossingOptions for the two plans); a plaza south of the
// crossing with a decision point; start points on the north side walk (x 100) and the south side
// walk (x 380) with even flows; paths north to south over the crosswalk into the plaza and south
// to north, two local paths from the decision point; a bus station on the east link's lane 1 with
// a passenger area on the side walk beside it and a bus line through both links, whose buses
// bring riders that leave the passenger area by its decision point, while walkers from the east
// end of the south side walk wait there for the bus.
struct PedestrianCrossingOptions
{
    // True (the sample): vehicles green 0-24 s, yellow 24-27 s, red after; pedestrians green
    // 30-48 s, inside the vehicles' red with 3 s for the last vehicle to clear the crosswalk and
    // 12 s for the last walker. False: vehicles green 0-27 s, yellow 27-30 s; pedestrians green
    // 20-50 s, so that for 10 s vehicles must give way on the crosswalk (the interaction's tests).
    bool walkersInsideVehicleRed = true;
    // Passengers per hour arriving at the bus stop for the line, whom the buses pick up (0: none).
    int busPassengersPerHour = 120;

    // The overlapping plan without bus passengers: vehicles and walkers in conflict.
    static PedestrianCrossingOptions conflicting() { return {false, 0}; }
};
struct PedestrianCrossingSample
{
    SampleNetwork roads;
    IPedestrianCrossWalkRegion* crossWalk = nullptr;
    QList<ICrosswalkSignalLamp*> crossWalkLamps;
    QList<IPedestrianRegion*> sideWalks; // north, south
    IPedestrianRectRegion* plaza = nullptr;
    IPedestrianRectRegion* passengerArea = nullptr;
    IPedestrianPathPoint* northStart = nullptr;
    IPedestrianPathPoint* southStart = nullptr;
    IPedestrianPathPoint* decisionPoint = nullptr;
    QList<IPedestrianPathPoint*> endPoints; // plaza, north-east, south-west
    IPedestrianPath* northToPlaza = nullptr;
    IPedestrianPath* southToNorth = nullptr;
    QList<IPedestrianPath*> localPaths; // to the south-west end, back north over the crosswalk
    IBusStation* busStation = nullptr;
    IBusLine* busLine = nullptr;
    long compositionId = -1;
    // Bus passengers: the decision point riders leave the passenger area by, the start point of
    // the walkers who wait there for the bus, and their paths.
    IPedestrianPathPoint* busStopDecisionPoint = nullptr;
    IPedestrianPathPoint* busWalkersStart = nullptr;
    IPedestrianPath* toTheBus = nullptr;
    IPedestrianPath* fromTheBus = nullptr;
    // Pedestrians per hour from the two start points.
    static constexpr int kNorthPerHour = 360;
    static constexpr int kSouthPerHour = 240;
    // Riders each bus starts with, and walkers per hour to the bus stop.
    static constexpr int kBusRiders = 10;
    static constexpr int kBusWalkersPerHour = 120;
    static constexpr double kCrossingX = 200; // m

    bool ok() const { return roads.ok(); }
};
// Everything is laid out from `origin` (m; the road's west end), so the sample can sit beside another.
PedestrianCrossingSample buildPedestrianCrossing(NetInterface* net, QPointF origin = QPointF(0, 0),
                                                 const PedestrianCrossingOptions& options = {});

// The centre of the crossroads (scene units, scale 1).
constexpr double kCrossroadsCentre = 412;
// A junction of the junction model over the crossroads' crossing: a square `half` metres each way
// from the centre, named `name`, its sections and turns derived and stored, made through the
// network interface (the junction model must be on). Null when it was refused.
IJunction* addCrossroadsJunction(NetInterface* net, const QString& name, double half = 20);
// A road-work zone of the road-work-zone model closing lane 1 of the link from `location` over
// `length` metres at `limitKmh` for the first hour. Null when it was refused.
IRoadWorkZone* addRoadWorkZone(NetInterface* net, ILink* link, double location, double length, double limitKmh);

} // namespace samplenets
