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
class IBusLine;
class IBusStation;
class ICrosswalkSignalLamp;
class IPedestrianCrossWalkRegion;
class IPedestrianPath;
class IPedestrianPathPoint;
class IPedestrianRegion;
class IPedestrianRectRegion;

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

SampleNetwork buildCrossroads(NetInterface* net);
SampleNetwork buildGrid(NetInterface* net);
// The grid with another flow at each entry (vehicles per hour), for benchmarks.
SampleNetwork buildGrid(NetInterface* net, int flowPerEntry);
// The roads of a toll plaza: a 200 m two-lane approach with the departure flow and a queue
// counter 5 m before its end on each lane, a connector widening to a 600 m four-lane plaza link
// (approach lane 1 feeds plaza lanes 1 and 2, lane 2 lanes 3 and 4), and a 200 m two-lane exit.
// The toll lanes themselves are the toll model's objects.
SampleNetwork buildTollPlazaRoads(NetInterface* net, int vehiclesPerHour);

// A street crossing for pedestrians, everything through the network interface (the pedestrian
// model must be on): two 190 m two-lane links joined by a 20 m connector with 600 vehicles per
// hour eastwards; 5 m side walks along both kerbs (centre lines 7 m off the road's); across the
// connector at x = 200 a 16 m crosswalk with a light for each direction, both on the
// pedestrian phase of a 60 s plan (vehicles green 0-27 s, yellow 27-30 s, red after; pedestrians
// green 20-50 s, so that for 10 s vehicles must give way on the crosswalk) whose vehicle phase
// holds the lane connectors' lamps; a plaza south of the
// crossing with a decision point; start points on the north side walk (x 100) and the south side
// walk (x 380) with even flows; paths north to south over the crosswalk into the plaza and south
// to north, two local paths from the decision point; a bus station on the east link's lane 1 with
// a passenger area on the side walk beside it and a bus line through both links.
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
    // Pedestrians per hour from the two start points.
    static constexpr int kNorthPerHour = 360;
    static constexpr int kSouthPerHour = 240;
    static constexpr double kCrossingX = 200; // m

    bool ok() const { return roads.ok(); }
};
// Everything is laid out from `origin` (m; the road's west end), so the sample can sit beside another.
PedestrianCrossingSample buildPedestrianCrossing(NetInterface* net, QPointF origin = QPointF(0, 0));

} // namespace samplenets
