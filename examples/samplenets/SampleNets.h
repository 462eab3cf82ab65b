// Two sample networks filled into the current scene headless, at 1 metre per scene unit:
//  - a signalised four-arm crossroads: two-lane approaches of 300 m, turning routes with
//    shares, departure flows, and on each approach a data collector, a queue counter and a
//    travel-time detector;
//  - a 10 x 10 grid of crossings joined by 200 m two-lane links in both directions, fixed-time
//    signals at every crossing, routes through it and 14,000 vehicles per hour entering from
//    its 40 edge links;
//  - the roads of a toll plaza (below).
// Links and connectors come from gNetBuilder; everything else from the network interface
// given (the one plug-ins use). Needs an open network file (gDB) and gpScene. The scene's scale
// is set to 1. GUI thread only.
//
// Lanes are numbered from 1; at every approach the right turn leaves from lane 1, the left
// turn from lane 2 and straight on from both. Lamps sit at the start of each lane connector;
// east-west approaches share the first phase of their crossing's plan, north-south the second.
#pragma once
#include <QList>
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

SampleNetwork buildCrossroads(NetInterface* net);
SampleNetwork buildGrid(NetInterface* net);
// The grid with another flow at each entry (vehicles per hour), for benchmarks.
SampleNetwork buildGrid(NetInterface* net, int flowPerEntry);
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

} // namespace samplenets
