// Item type codes of every scene item (the toolkit's user item type 65536 plus an offset).
// The simulation threads use the same code space for their task types. An instance holds nothing (scripts may make one).
#pragma once

#include "KovaInterfacesGlobal.h"

// The codes are compile-time constants, usable without an instance. They rise in blocks with gaps
// between them, and no two are equal. A new code must keep that, since two kinds sharing one
// number could not be told apart by type.
class KOVA_INTERFACES_EXPORT NetItemType
{
public:
    NetItemType() = default;

    // The first block runs without a gap from offset 1 to offset 34, GPedestrianDecisionPointType,
    // so an addition inside it would shift the codes after it or collide with one.
    static constexpr int GVertexType = 65537;
    static constexpr int GLinkType = 65538;
    static constexpr int GLaneType = 65539;
    static constexpr int GConnectorType = 65540;
    static constexpr int GLaneConnectorType = 65541;
    static constexpr int GDecisionType = 65542;
    static constexpr int GDeparturePointType = 65543;
    static constexpr int GVehicleType = 65544;
    static constexpr int GSignalLampType = 65545;
    static constexpr int GVehicleDrivInfoCollecterType = 65546;
    static constexpr int GVehicleQueueCounterType = 65547;
    static constexpr int GVehicleTravelDetectorType = 65548;
    static constexpr int GReduceSpeedAreaType = 65549;
    static constexpr int GBusStationType = 65550;
    static constexpr int GBusLineType = 65551;
    static constexpr int GGuideArrowType = 65552;
    static constexpr int GConnectorAreaType = 65553;
    static constexpr int GLinkCenterType = 65554;
    static constexpr int GVehicleDetectorType = 65555;
    static constexpr int GRectPedestrianAreaType = 65556;
    static constexpr int GEllipsePedestrianAreaType = 65557;
    static constexpr int GTrianglePedestrianAreaType = 65558;
    static constexpr int GFanShapePedestrianAreaType = 65559;
    static constexpr int GPolygonPedestrianAreaType = 65560;
    static constexpr int GSideWalkPedestrianAreaType = 65561;
    static constexpr int GCrossWalkPedestrianAreaType = 65562;
    static constexpr int GStairRegionAreaType = 65563;
    static constexpr int GPedestrianPathPointType = 65564;
    static constexpr int GPedestrianPathStartPointType = 65565;
    static constexpr int GPedestrianPathEndPointType = 65566;
    static constexpr int GPedestrianPathVirtualPointType = 65567;
    static constexpr int GPedestrianPathType = 65568;
    static constexpr int GCrossWalkTrafficLightType = 65569;
    static constexpr int GPedestrianDecisionPointType = 65570;
    // Offsets 101 and 102. These differ from GLaneType and GLaneConnectorType, offsets 3 and 5, so
    // a test for one form does not match the other.
    static constexpr int LaneType = 65637;
    static constexpr int LaneConnectorType = 65638;
    // Offsets 1001 to 1005, continuous up to GReconstructionType.
    static constexpr int GRsuType = 66537;
    static constexpr int GRoadWorkZoneType = 66538;
    static constexpr int GAccidentZoneType = 66539;
    static constexpr int GLimitedZoneType = 66540;
    static constexpr int GReconstructionType = 66541;
    // Offset 1050, apart from the zone codes before it, which leaves 1006 to 1049 unused here.
    static constexpr int GEvaluateAreaType = 66586;
    // Offsets 2001 to 2005. From here on several names lack the Type ending, but the values are
    // item codes like the rest.
    static constexpr int GTollLane = 67537;
    static constexpr int GTollPoint = 67538;
    static constexpr int GTollDeciPoint = 67539;
    static constexpr int GTollAddRouting = 67540;
    static constexpr int GTollDelRouting = 67541;
    // Offset 4001, a block with a single code.
    static constexpr int GJunctionType = 69537;
    // Offsets 30000 to 30005. This block starts on the round number itself, whereas the blocks
    // before it start one above.
    static constexpr int GParkingGarageOffroad = 95536;
    static constexpr int GParkingRegion = 95537;
    static constexpr int GParkingStall = 95538;
    static constexpr int GParkingDeciPoint = 95539;
    static constexpr int GAddParkingDeciRouter = 95540;
    static constexpr int GDelParkingDeciRouter = 95541;
    // Offsets 40001 to 40003.
    static constexpr int GLimitLane = 105537;
    static constexpr int GNetText = 105538;
    static constexpr int GNetImage = 105539;
    // Offsets 50004 to 50006, so the block begins at 4 and not at 1.
    static constexpr int G3DpointType = 115540;
    static constexpr int GFlowerfedType = 115541;
    static constexpr int GBaseSurfaceType = 115542;
};
