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
    virtual ~ModelNetInterfaceBaseImpl();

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
