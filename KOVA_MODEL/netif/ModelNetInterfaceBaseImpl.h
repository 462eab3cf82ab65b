// The model half of the network interface: the operations on the objects of the built-in models
// (pedestrian, junction, toll station and parking objects). The application's network interface
// derives from it beside the road-network half, over one shared NetInterface. No data of its own;
// GUI thread only. Each model's operations join here with the model that serves them; until then
// the NetInterface defaults answer their failure results.
#pragma once
#include "KovaModelGlobal.h"
#include "NetInterface.h"

class KOVA_MODEL_EXPORT ModelNetInterfaceBaseImpl : public virtual NetInterface
{
public:
    ModelNetInterfaceBaseImpl();
    ModelNetInterfaceBaseImpl(const ModelNetInterfaceBaseImpl& other);
    ModelNetInterfaceBaseImpl& operator=(const ModelNetInterfaceBaseImpl& other);
    // Member-wise, as the copies: the class has no data of its own.
    ModelNetInterfaceBaseImpl(ModelNetInterfaceBaseImpl&& other) noexcept;
    ModelNetInterfaceBaseImpl& operator=(ModelNetInterfaceBaseImpl&& other) noexcept;
    virtual ~ModelNetInterfaceBaseImpl();

    // Toll lanes, toll decision points and toll routes of the toll model (its stores and the
    // scene, whether the model is active or not; nothing reaches the file before a save). The
    // lists follow the stores' order. Failures answer null and change nothing; a toll lane,
    // decision point or toll route whose id cannot be drawn is refused with a box, and a toll
    // point whose identity cannot be drawn now gets one at the save.
    QList<ITollLane*> tollLanes() override;
    QList<ITollDecisionPoint*> tollDecisionPoints() override;
    ITollLane* findTollLane(long id) override;
    ITollDecisionPoint* findTollDecisionPoint(long id) override;
    void removeTollLane(ITollLane* pITollLane) override;
    void removeTollDecisionPoint(ITollDecisionPoint* pITollDecisionPoint) override;
    void removeTollRouting(ITollRouting* pITollRouting) override;
    void removeTollLaneById(long id) override;
    void removeTollDecisionPointById(long id) override;
    void removeTollRoutingById(long id) override;
    // A new toll lane on the lane of the link with param's lane number (param.id not read), with
    // param's toll points numbered from 1.
    ITollLane* createTollLane(const Online::TollStation::DynaTollLane& param) override;
    // The toll lane param.id gets param's stretch, window, sets and toll points (name, link and
    // lane stay).
    ITollLane* updateTollLane(const Online::TollStation::DynaTollLane& param) override;
    ITollDecisionPoint* createTollDecisionPoint(ILink* pLink, double distance, QString name = QString()) override;
    // One toll route per distinct static route from the point's link into the toll lane's lane
    // (else the shortest route); the first one stored, or null.
    ITollRouting* createTollRouting(ITollDecisionPoint* pDeciPoint, ITollLane* pITollLane) override;

    // Toll dwell-time and passing-speed distributions (the toll model's working sets, whether the
    // model is active or not). Ids come from the allocator; a set or entry id that cannot be drawn
    // refuses the creation (id -1 returned, nothing stored) after the allocator's box. An update
    // of an id not stored stores nothing; both return their argument unchanged.
    QList<Online::TollStation::DynaTollParkingTimeDis> tollParkingTimeDis() override;
    Online::TollStation::DynaTollParkingTimeDis
    createTollParkingTimeDis(const Online::TollStation::DynaTollParkingTimeDis& param) override;
    void removeTollParkingTimeDis(long id) override;
    Online::TollStation::DynaTollParkingTimeDis
    updateTollParkingTimeDis(const Online::TollStation::DynaTollParkingTimeDis& param) override;
    // Parking-time distributions of the parking model, likewise; a new distribution whose id
    // cannot be drawn comes back with id -1 and is not stored.
    QList<Online::ParkingLot::DynaParkingTimeDis> parkingTimeDis() override;
    Online::ParkingLot::DynaParkingTimeDis
    createParkingTimeDis(const Online::ParkingLot::DynaParkingTimeDis& param) override;
    void removeParkingTimeDis(long id) override;
    Online::ParkingLot::DynaParkingTimeDis
    updateParkingTimeDis(const Online::ParkingLot::DynaParkingTimeDis& param) override;

    // Roadside parking regions, decision points and routes of the parking model, whether the
    // model is active or not (ModelNetInterfaceParking.cpp). A region whose stall strategy is
    // outside 0 to 3 is refused (null), as the editor refuses it.
    QList<IParkingRegion*> parkingRegions() override;
    QList<IParkingDecisionPoint*> parkingDecisionPoints() override;
    IParkingRegion* findParkingRegion(long id) override;
    IParkingDecisionPoint* findParkingDecisionPoint(long id) override;
    void removeParkingRegion(IParkingRegion* pIParkingRegion) override;
    void removeParkingDecisionPoint(IParkingDecisionPoint* pIParkingDecisionPoint) override;
    void removeParkingRouting(IParkingRouting* pIParkingRouting) override;
    void removeParkingRegionById(long id) override;
    void removeParkingDecisionPointById(long id) override;
    void removeParkingRoutingById(long id) override;
    IParkingRegion* createParkingRegion(const Online::ParkingLot::DynaParkingRegion& param) override;
    IParkingRegion* updateParkingRegion(const Online::ParkingLot::DynaParkingRegion& param) override;
    IParkingDecisionPoint* createParkingDecisionPoint(ILink* pLink, double distance, QString name = QString()) override;
    IParkingRouting* createParkingRouting(IParkingDecisionPoint* pDeciPoint, IParkingRegion* pIParkingRegion) override;

    // Junctions of the junction model; each answers its failure result (null, empty, false) while
    // the model is switched off. A junction whose row cannot be stored is not kept.
    IJunction* createJunction(QPointF startPoint, QPointF endPoint, QString name) override;
    IJunction* findJunction(long junctionId) override;
    QList<IJunction*> getAllJunctions() override;
    bool removeJunction(long junctionId) override;
    // False for an empty name, an unknown id, the model switched off or a failed store (the new
    // name then stays in memory).
    bool updateJunctionName(long junctionId, QString name) override;

    // Flow periods and entered turn counts, in memory (the junction model stores them).
    QList<Online::Junction::FlowTimeInterval> getFlowTimeIntervals() override;
    Online::Junction::FlowTimeInterval addFlowTimeInterval() override;
    bool deleteFlowTimeInterval(long timeId) override;
    // The period as it now stands; start and end -1 when refused.
    Online::Junction::FlowTimeInterval updateFlowTimeInterval(long timeId, long startTime, long endTime) override;
    // Per period (ascending) every turn of the junction (ascending id) with its counts.
    QList<Online::Junction::FlowTurning> getJunctionFlows(long junctionId) override;
    bool updateFlow(long timeId, long junctionId, long turningId, long inputFlowValue) override;
    bool updateFlowAlgorithmParams(double theta, double bpra, double bprb, long maxIterateNum) override;

    // Static paths whether the junction model is active or not: the network-wide search with
    // minPathNum (1 to 5, else an empty answer and nothing changed) made the network's decision
    // points and routes, every decision point at a third of its link and the routes' lane
    // connectors narrowed. Answers the search.
    QMap<QPair<long, long>, QVector<QList<ILink*>>> buildAndApplyPaths(long minPathNum = 3) override;
    void reSetDeciPoint() override;
    void reSetLaneConnector(IRouting* pITollRouting) override;
    // Path flows of every period with entered counts, estimated and applied as demand (the
    // junction model active, routes in the network and counts entered, else an empty answer).
    // Per period the turns whose counted connector got a flow, with their assigned counts.
    QHash<long, QList<Online::Junction::FlowTurning>> calculateFlows() override;
    // Pedestrian regions, path points and paths (ModelNetInterfacePedestrian.cpp). Points are in
    // metres but the rectangle's, which are scene pixels. Regions are made whether the pedestrian
    // model is on or not; points and paths need it (null otherwise). A path whose consecutive
    // regions do not connect is refused and leaves nothing behind.
    IPedestrianRectRegion* createPedestrianRectRegion(QPointF startPoint, QPointF endPoint) override;
    IPedestrianEllipseRegion* createPedestrianEllipseRegion(QPointF startPoint, QPointF endPoint) override;
    IPedestrianTriangleRegion* createPedestrianTriangleRegion(QPointF startPoint, QPointF endPoint) override;
    IPedestrianFanShapeRegion* createPedestrianFanShapeRegion(QPointF startPoint, QPointF endPoint) override;
    IPedestrianPolygonRegion* createPedestrianPolygonRegion(QPolygonF polygon) override;
    IPedestrianSideWalkRegion* createPedestrianSideWalkRegion(QList<QPointF> vertexs) override;
    IPedestrianCrossWalkRegion* createPedestrianCrossWalkRegion(QPointF startPoint, QPointF endPoint) override;
    IPedestrianStairRegion* createPedestrianStairRegion(QPointF startPoint, QPointF endPoint) override;
    IPedestrianPathPoint* createPedestrianPathStartPoint(QPointF scenePos) override;
    IPedestrianPathPoint* createPedestrianPathEndPoint(QPointF scenePos) override;
    IPedestrianPathPoint* createPedestrianDecisionPoint(QPointF scenePos) override;
    IPedestrianPath* createPedestrianPath(IPedestrianPathPoint* pStartPoint, IPedestrianPathPoint* pEndPoint,
                                          QList<QPointF> middlePoints) override;
    IPedestrianPath* findPedestrianPath(long id) override;
    QList<IPedestrianPath*> pedestrianPaths() override;
    void removePedestrianPath(IPedestrianPath* pIPedestrianPath) override;
    // Areas and path points listed, found and removed (ModelNetInterfacePedestrianAreas.cpp; the
    // crosswalk lamps are the network half's): a remover deletes the
    // scene's item as the editor's delete does (paths through it go with it); an object the scene
    // does not hold is left alone.
    QList<IPedestrianRegion*> pedestrianRegions() override;
    QList<IPedestrianRectRegion*> pedestrianRectRegions() override;
    QList<IPedestrianEllipseRegion*> pedestrianEllipseRegions() override;
    QList<IPedestrianTriangleRegion*> pedestrianTriangleRegions() override;
    QList<IPedestrianFanShapeRegion*> pedestrianFanShapeRegions() override;
    QList<IPedestrianPolygonRegion*> pedestrianPolygonRegions() override;
    QList<IPedestrianSideWalkRegion*> pedestrianSideWalkRegions() override;
    QList<IPedestrianCrossWalkRegion*> pedestrianCrossWalkRegions() override;
    QList<IPedestrianStairRegion*> pedestrianStairRegions() override;
    QList<IPedestrianPathPoint*> pedestrianPathStartPoints() override;
    QList<IPedestrianPathPoint*> pedestrianPathEndPoints() override;
    QList<IPedestrianPathPoint*> pedestrianPathDecisionPoints() override;
    IPedestrianRegion* findPedestrianRegion(long id) override;
    IPedestrianRectRegion* findPedestrianRectRegion(long id) override;
    IPedestrianEllipseRegion* findPedestrianEllipseRegion(long id) override;
    IPedestrianTriangleRegion* findPedestrianTriangleRegion(long id) override;
    IPedestrianFanShapeRegion* findPedestrianFanShapeRegion(long id) override;
    IPedestrianPolygonRegion* findPedestrianPolygonRegion(long id) override;
    IPedestrianSideWalkRegion* findPedestrianSideWalkRegion(long id) override;
    IPedestrianCrossWalkRegion* findPedestrianCrossWalkRegion(long id) override;
    IPedestrianStairRegion* findPedestrianStairRegion(long id) override;
    IPedestrianPathPoint* findPedestrianPathStartPoint(long id) override;
    IPedestrianPathPoint* findPedestrianPathEndPoint(long id) override;
    IPedestrianPathPoint* findPedestrianDecisionPoint(long id) override;
    void removePedestrianRectRegion(IPedestrianRectRegion* area) override;
    void removePedestrianEllipseRegion(IPedestrianEllipseRegion* area) override;
    void removePedestrianTriangleRegion(IPedestrianTriangleRegion* area) override;
    void removePedestrianFanShapeRegion(IPedestrianFanShapeRegion* area) override;
    void removePedestrianPolygonRegion(IPedestrianPolygonRegion* area) override;
    void removePedestrianSideWalkRegion(IPedestrianSideWalkRegion* area) override;
    void removePedestrianCrossWalkRegion(IPedestrianCrossWalkRegion* area) override;
    void removePedestrianStairRegion(IPedestrianStairRegion* area) override;
    void removePedestrianPathStartPoint(IPedestrianPathPoint* point) override;
    void removePedestrianPathEndPoint(IPedestrianPathPoint* point) override;
    void removePedestrianDecisionPoint(IPedestrianPathPoint* point) override;

    // The layers of the layer manager in its order; a layer added, updated or taken out of the
    // list (its regions stay in the scene). The pedestrian types and compositions of the open
    // network (ModelNetInterfacePedestrianAreas.cpp).
    QList<Online::Pedestrian::LayerInfo> layerInfos() override;
    Online::Pedestrian::LayerInfo addLayerInfo(QString name, qreal height, bool visible, bool locked) override;
    bool updateLayerInfo(long layerId, QString name, qreal height, bool visible, bool locked) override;
    void removeLayerInfo(long layerId) override;
    QList<IPedestrianType> pedestrianTypes() override;
    QList<Online::Pedestrian::PedestrianComposition> pedestrianCompositions() override;

    // Pedestrian compositions and the start- and decision-point configurations; periods cross
    // in whole seconds and are kept in ms.
    long createPedestrianComposition(QString name, QMap<int, double> mpCompositionRatio) override;
    bool updatePedestrianComposition(long compositionId, QMap<int, double> mpCompositionRatio) override;
    bool removePedestrianComposition(long compositionId) override;
    Online::Pedestrian::PedestrianPathStartPointConfigInfo findPedestrianStartPointConfigInfo(long id) override;
    bool updatePedestrianStartPointConfigInfo(Online::Pedestrian::PedestrianPathStartPointConfigInfo info) override;
    Online::Pedestrian::PedestrianDecisionPointConfigInfo findPedestrianDecisionPointConfigInfo(long id) override;
    bool updatePedestrianDecisionPointConfigInfo(Online::Pedestrian::PedestrianDecisionPointConfigInfo info) override;
};
