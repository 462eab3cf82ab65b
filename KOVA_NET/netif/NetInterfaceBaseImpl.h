// The network library's implementation of NetInterface: how plug-ins, scripts and the window
// library create, find, change and remove network objects. It holds no state: every operation
// works on gpScene, gpView, gNet, gDB, gNetGrid and gpKovaInterface. The window library derives
// its interface object from this class and supplies the creations that go through its editors
// (the plain link, three 3D link variants and the plain connector), which this class leaves
// without a body (null). One instance, owned by whoever builds the application interface.
//
// Threads: the GUI thread only (plug-in and script calls arrive there). Units: geometry is held
// in scene pixels; an argument given in Metric is divided by the network scale first, results
// in Metric are multiplied by it.
//
// Edits that the simulation threads would read while they change (removing links and
// connectors, link and connector updates, decision points, routings, departure points, guide
// arrows and vehicle compositions) are refused during a run with a log line and a false or
// null result.
#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QVector3D>

#include "KovaNetGlobal.h"
#include "NetInterface.h"

class GLink;

class KOVA_NET_EXPORT NetInterfaceBaseImpl : public virtual NetInterface
{
public:
    NetInterfaceBaseImpl() = default;
    NetInterfaceBaseImpl(const NetInterfaceBaseImpl&) = default;
    NetInterfaceBaseImpl& operator=(const NetInterfaceBaseImpl&) = default;
    virtual ~NetInterfaceBaseImpl();

    // Lane point maps of a link or a lane connector: keys "center", "left" and "right".
    using LanePoints = QMap<QString, QList<QVector3D>>;

    // Removes break points that lie closer together than the minimum distance (1 m, or what the
    // plug-in's curvatureMinDist answers) from a link's centre line and, at the same indices,
    // from every lane's lists. Needs at least one lane map; does nothing without one.
    void checkBreakPointsForCreateGLink(QList<QVector3D>& centerLine, QList<LanePoints>& lanesWithPoints);
    // The same for the geometry of lane connectors, one map per lane connector.
    void checkBreakPointsForCreateGConnector(QList<LanePoints>& laneConnectorsWithPoints);

    // --- Frame, links, connectors, queries, location, decision points, routings, departure
    // --- points, guide arrows, vehicle types and compositions, the empty network file.
    QString netFilePath() override;
    IRoadNet* roadNet() override;
    double roadNetArea() override;
    QGraphicsScene* graphicsScene() override;
    QGraphicsView* graphicsView() override;
    double sceneScale() override;
    void setSceneSize(double w, double h, UnitOfMeasure unit = Default) override;
    double sceneWidth(UnitOfMeasure unit = Default) override;
    double sceneHeigth(UnitOfMeasure unit = Default) override;
    QByteArray backgroundMap() override;
    void setPixelRatio(double newRatio) override;
    void beginImportData() override;
    void endImportData() override;
    QList<ISection*> sections() override;
    QList<long> linkIds() override;
    int linkCount() override;
    QList<ILink*> links() override;
    QList<Online::VehicleCompositionList> vehicleCompositions() override;
    ILink* findLink(long id) override;
    ILane* findLane(long id) override;
    ILaneConnector* findLaneConnector(long fromLaneId, long toLaneId) override;
    ILaneConnector* findLaneConnector(long id) override;
    QList<long> connectorIds() override;
    int connectorCount() override;
    QList<IConnector*> connectors() override;
    IConnector* findConnector(long id) override;
    IConnectorArea* findConnectorArea(long id) override;
    IConnector* findConnectorByLinkIds(long fromLinkId, long toLinkId) override;
    int guidArrowCount() override;
    QList<long> guidArrowIds() override;
    QList<IGuidArrow*> guidArrows() override;
    IGuidArrow* findGuidArrow(long id) override;
    QList<IDispatchPoint*> dispatchPoints() override;
    IDispatchPoint* findDispatchPoint(long id) override;
    QList<IDecisionPoint*> decisionPoints() override;
    IDecisionPoint* findDecisionPoint(long id) override;
    IRouting* findRouting(long id) override;
    QList<IConnectorArea*> allConnectorArea() override;
    QList<QPointF> laneCenterPoints(long laneId, UnitOfMeasure unit = Default) override;
    QList<QPointF> linkCenterPoints(long linkId, UnitOfMeasure unit = Default) override;
    bool judgeLinkToCross(long linkId) override;
    QList<Online::CrossPoint> crossPoints(ILaneConnector* pLaneConnector) override;
    long getIDByItemName(QString name) override;
    IRoadNet* netAttrs() override;
    IRoadNet* setNetAttrs(QString name, QString sourceType = QStringLiteral("KOVARI"),
                          QPointF centerPoint = QPointF(0, 0), QString backgroundUrl = QString(),
                          QJsonObject otherAttrsJson = QJsonObject(), UnitOfMeasure unit = Default) override;
    bool createEmptyNetFile(QString filePath, long dbver = 5) override;
    ILink* createLink3D(QList<QVector3D> lCenterV3, int laneCount, QString linkName = QString(),
                        bool bAddToScene = true, UnitOfMeasure unit = Default) override;
    ILink* createLinkWithLaneWidth(QList<QPointF> lCenterPoint, QList<double> lLaneWidth, QString linkName = QString(),
                                   bool bAddToScene = true, UnitOfMeasure unit = Default) override;
    ILink* createLinkWithLanesWidth(QList<QPointF> lCenterPoint, QList<double> lLaneWidth, QString linkName = QString(),
                                    bool bAddToScene = true, UnitOfMeasure unit = Default) override;
    ILink* createLink3DWithLanesWidth(QList<QVector3D> lCenterV3, QList<double> lLaneWidth,
                                      QString linkName = QString(), bool bAddToScene = true,
                                      UnitOfMeasure unit = Default) override;
    ILink* createLink3DWithLaneWidth(QList<QVector3D> lCenterV3, QList<double> lLaneWidth, QString linkName = QString(),
                                     bool bAddToScene = true, UnitOfMeasure unit = Default) override;
    ILink* createLink3DWithLanePoints(QList<QVector3D> lCenterLineV3, QList<LanePoints> lanesWithPoints,
                                      QString linkName = QString(), bool bAddToScene = true,
                                      UnitOfMeasure unit = Default) override;
    ILink* createLink3DWithLanePointsAndAttrs(QList<QVector3D> lCenterLineV3, QList<LanePoints> lanesWithPoints,
                                              QList<QString> lLaneType, QList<QJsonObject> lAttr = QList<QJsonObject>(),
                                              QString linkName = QString(), bool bAddToScene = true,
                                              UnitOfMeasure unit = Default) override;
    void removeLink(ILink* pLink) override;
    ILink* updateLink(_Link link, QList<_Lane> lLane = QList<_Lane>(), QList<QPointF> lPoint = QList<QPointF>(),
                      UnitOfMeasure unit = Default) override;
    void updateLinkV3z(ILink* pILink, QList<double> lV3z, UnitOfMeasure unit = Default) override;
    void updateLink3DWithPoints(ILink* pILink, QList<QVector3D> lV3d, UnitOfMeasure unit = Default) override;
    void updateLinkAndLane3DWithPoints(ILink* pILink, QList<QVector3D> lCenterLineV3, QList<LanePoints> lanesWithPoints,
                                       UnitOfMeasure unit = Default) override;
    IConnector* createConnector(long fromLinkId, long toLinkId, QList<int> lFromLaneNumber, QList<int> lToLaneNumber,
                                QString connName = QString(), bool bAddToScene = true) override;
    IConnector* createConnector3DWithPoints(long fromLinkId, long toLinkId, QList<int> lFromLaneNumber,
                                            QList<int> lToLaneNumber, QList<LanePoints> laneConnectorWithPoints,
                                            QString connName = QString(), bool bAddToScene = true,
                                            UnitOfMeasure unit = Default) override;
    void removeConnector(IConnector* pConnector) override;
    IConnector* updateConnector(_Connector connector) override;
    ILaneConnector* createLaneConnector(IConnector* pIConnector, long fromLaneId, long toLaneId) override;
    bool removeLaneConnector(ILaneConnector* pILC) override;
    IGuidArrow* createGuidArrow(ILane* pLane, double length, double distToTerminal, Online::GuideArrowType arrowType,
                                UnitOfMeasure unit = Default) override;
    void removeGuidArrow(IGuidArrow* pArrow) override;
    IDispatchPoint* createDispatchPoint(ILink* pLink, QString dpName = QString(), bool bAddToScene = true) override;
    bool removeDispatchPoint(IDispatchPoint* pDispPoint) override;
    QList<_VehicleType> vehicleTypes() override;
    bool createVehicleType(_VehicleType _vt) override;
    long createVehicleComposition(QString name, QList<Online::VehiComposition> lVehiComp) override;
    bool updateVehicleComposition(long vehiCompId, QList<Online::VehiComposition> lVehiComp) override;
    bool removeVehicleComposition(long vehiCompId) override;
    IDecisionPoint* createDecisionPoint(ILink* pLink, double distance, QString name = QString(),
                                        UnitOfMeasure unit = Default) override;
    bool removeDecisionPoint(IDecisionPoint* pDeciPoint) override;
    IRouting* createDeciRouting(IDecisionPoint* pDeciPoint, QList<ILink*> lILink) override;
    bool removeDeciRouting(IDecisionPoint* pDeciPoint, IRouting* pRouting) override;
    IDecisionPoint* updateDecipointPoint(_DecisionPoint deciPoint,
                                         QList<_RoutingFLowRatio> lFlowRatio = QList<_RoutingFLowRatio>()) override;
    bool updateRouting(IRouting* pIRouting, QList<ILink*> lILink) override;
    bool updateRoutingLaneConnector(IRouting* pRouting, IConnector* pConnector, QList<long> lFromLaneId,
                                    QList<long> lToLaneId) override;
    bool initSequence(QString schemaName = QString()) override;
    IRouting* shortestRouting(ILink* pFromLink, ILink* pToLink) override;
    IRouting* createRouting(QList<ILink*> lILink) override;
    double angleToItem(double angle) override;
    void addCustomerItem(CustomerGraphicsObject* pItem) override;
    void removeCustomerItem(CustomerGraphicsObject* pItem) override;
    void buildNetGrid(double width = 25, UnitOfMeasure unit = Default) override;
    QList<ISection*> findSectionOn1Cell(QPointF point, UnitOfMeasure unit = Default) override;
    QList<ISection*> findSectionOn4Cell(QPointF point, UnitOfMeasure unit = Default) override;
    QList<ISection*> findSectionOn9Cell(QPointF point, UnitOfMeasure unit = Default) override;
    QList<Online::Location> locateOnSections(QPointF point, QList<ISection*> lSection, double referDistance = 0,
                                             UnitOfMeasure unit = Default) override;
    QList<Online::Location> locateOnCrid(QPointF point, int cellCount = 1, UnitOfMeasure unit = Default) override;
    QRectF boundingRect() override;
    void moveLinks(QList<ILink*> lLink, QPointF offset, UnitOfMeasure unit = Default) override;
    // --- end of frame, links, connectors, queries and demand.

    // --- Zones, reconstructions, reduced-speed areas, signal control, detectors. Zone creation and
    // --- removal and detector creation keep working during a run; the other changes refuse then.
    IAccidentZone* createAccidentZone(Online::DynaAccidentZoneParam param) override;
    void removeAccidentZone(IAccidentZone* pIAccidentZone) override;
    bool updateAccidentZone(Online::DynaAccidentZoneParam param) override;
    QList<IAccidentZone*> accidentZones() override;
    IAccidentZone* findAccidentZone(long accidentZoneId) override;
    ILimitedZone* createLimitedZone(Online::DynaLimitedZoneParam param, UnitOfMeasure unit = Default) override;
    bool updateLimitedZone(Online::DynaLimitedZoneParam param, UnitOfMeasure unit = Default) override;
    void removeLimitedZone(ILimitedZone* pILimitedZone) override;
    QList<ILimitedZone*> limitedZones() override;
    ILimitedZone* findLimitedZone(long limitedZoneId) override;
    IRoadWorkZone* createRoadWorkZone(Online::DynaRoadWorkZoneParam param, UnitOfMeasure unit = Default) override;
    bool updateRoadWorkZone(Online::DynaRoadWorkZoneParam param, UnitOfMeasure unit = Default) override;
    void removeRoadWorkZone(IRoadWorkZone* pIRoadWorkZone) override;
    QList<IRoadWorkZone*> roadWorkZones() override;
    IRoadWorkZone* findRoadWorkZone(long roadWorkZoneId) override;
    IReconstruction* createReconstruction(Online::DynaReconstructionParam param, UnitOfMeasure unit = Default) override;
    bool updateReconStruction(Online::DynaReconstructionParam param, UnitOfMeasure unit = Default) override;
    void removeReconstruction(IReconstruction* pIReconstruction) override;
    QList<IReconstruction*> reconstructions() override;
    IReconstruction* findReconstruction(long reconstructionId) override;
    double reCalcPassagewayLength(Online::DynaReconstructionParam param, UnitOfMeasure unit = Default) override;
    // The square-root term the road-design formula subtracts: a creation takes
    // √((2R − ½k·Dn − Da)·(½k·Dn − Da)); the recalculation of a passageway takes √((2R − h)·h)
    // with h = ½k·Dn − Da, an h just below 0 (above −0.001) being taken as 0.
    enum class PassagewayRoot { Creation, Recalculation };
    // The passageway length of the road-design formula (lengths in one unit, k lanes borrowed);
    // NaN when the parameters leave it without a number.
    static double passagewayDesignLength(double R, double Dn, double Da, double Dc, int k, PassagewayRoot root);
    IReduceSpeedArea* createReduceSpeedArea(Online::DynaReduceSpeedAreaParam param) override;
    void removeReduceSpeedArea(IReduceSpeedArea* pIReduceSpeedArea) override;
    bool updateReduceSpeedArea(Online::DynaReduceSpeedAreaParam param) override;
    QList<IReduceSpeedArea*> reduceSpeedAreas() override;
    IReduceSpeedArea* findReduceSpeedArea(long id) override;
    int signalLampCount() override;
    QList<long> signalLampIds() override;
    QList<ISignalLamp*> signalLamps() override;
    ISignalLamp* findSignalLamp(long id) override;
    ISignalPhase* findSignalPhase(long id) override;
    int SignalControllerCount() override;
    QList<long> SignalControllerIds() override;
    QList<ISignalController*> SignalControllers() override;
    ISignalController* findSignalControllerById(long id) override;
    ISignalController* findSignalControllerByName(QString name) override;
    int signalPlanCount() override;
    QList<long> signalPlanIds() override;
    QList<ISignalPlan*> signalPlans() override;
    ISignalPlan* findSignalPlanById(long id) override;
    ISignalPlan* findSignalPlanByName(QString name) override;
    // A new phase is a QObject child of its plan, a new plan one of its controller: each goes with
    // its parent (a removed phase too, which scripts may still hold).
    ISignalPhase* createSignalPlanSignalPhase(ISignalPlan* SignalPlan, QString name,
                                              QList<Online::ColorInterval> lColor) override;
    void removeSignalPhase(ISignalPlan* pPlan, long phaseId) override;
    ISignalLamp* createSignalLamp(ISignalPhase* pPhase, QString name, long laneId, long toLaneId,
                                  double distance) override;
    ISignalLamp* createTrafficSignalLamp(ISignalController* pTrafficLight, QString name, long laneId, long toLaneId,
                                         double distance) override;
    ISignalController* createSignalController(QString name) override;
    ISignalPlan* createSignalPlan(ISignalController* pITrafficLight, QString name, int cycle, int offset, int startTime,
                                  int endTime) override;
    void removeSignalPhaseFromLamp(int SignalPhaseId, ISignalLamp* signalLamp) override;
    void addSignalPhaseToLamp(int SignalPhaseId, ISignalLamp* signalLamp) override;
    void addCrossWalkSignalPhaseToLamp(int SignalPhaseId, ICrosswalkSignalLamp* signalLamp) override;
    QList<ICrosswalkSignalLamp*> crosswalkSignalLamps() override;
    ICrosswalkSignalLamp* findCrosswalkSignalLamp(long id) override;
    // The position is in metres; ids come from the "SignalLamp" table, as for lane lamps.
    ICrosswalkSignalLamp* createCrossWalkSignalLamp(ISignalController* pTrafficLight, QString name, long crosswalkId,
                                                    QPointF scenePos, bool isPositive) override;
    void removeCrossWalkSignalLamp(ICrosswalkSignalLamp* pICrosswalkSignalLamp) override;
    void transferSignalPhase(ISignalPhase* pFromISignalPhase, ISignalPhase* pToISignalPhase,
                             ISignalLamp* signalLamp) override;
    QList<IVehicleDrivInfoCollector*> vehiInfoCollectors() override;
    IVehicleDrivInfoCollector* findVehiInfoCollector(long id) override;
    QList<IVehicleQueueCounter*> vehiQueueCounters() override;
    IVehicleQueueCounter* findVehiQueueCounter(long id) override;
    QList<IVehicleTravelDetector*> vehiTravelDetectors() override;
    IVehicleTravelDetector* findVehiTravelDetector(long id) override;
    IVehicleDrivInfoCollector* createVehiCollectorOnLink(ILane* pLane, double dist,
                                                         UnitOfMeasure unit = Default) override;
    IVehicleDrivInfoCollector* createVehiCollectorOnConnector(ILaneConnector* pLaneConnector, double dist,
                                                              UnitOfMeasure unit = Default) override;
    IVehicleDrivInfoCollector* updateVehiCollector(_VehicleDrivInfoCollector collector) override;
    bool removeVehiCollector(IVehicleDrivInfoCollector* pCollector) override;
    IVehicleQueueCounter* createVehiQueueCounterOnLink(ILane* pLane, double dist,
                                                       UnitOfMeasure unit = Default) override;
    IVehicleQueueCounter* createVehiQueueCounterOnConnector(ILaneConnector* pLaneConnector, double dist,
                                                            UnitOfMeasure unit = Default) override;
    IVehicleQueueCounter* updateVehiQueueCounter(_VehicleQueueCounter queueCounter) override;
    QList<IVehicleTravelDetector*> createVehicleTravelDetector_link2link(ILink* pStartLink, ILink* pEndLink,
                                                                         double dist1, double dist2,
                                                                         UnitOfMeasure unit = Default) override;
    QList<IVehicleTravelDetector*> createVehicleTravelDetector_link2conn(ILink* pStartLink,
                                                                         ILaneConnector* pEndLaneConnector,
                                                                         double dist1, double dist2,
                                                                         UnitOfMeasure unit = Default) override;
    QList<IVehicleTravelDetector*> createVehicleTravelDetector_conn2link(ILaneConnector* pStartLaneConnector,
                                                                         ILink* pEndLink, double dist1, double dist2,
                                                                         UnitOfMeasure unit = Default) override;
    QList<IVehicleTravelDetector*> createVehicleTravelDetector_conn2conn(ILaneConnector* pStartLaneConnector,
                                                                         ILaneConnector* pEndLaneConnector,
                                                                         double dist1, double dist2,
                                                                         UnitOfMeasure unit = Default) override;
    // --- end of zones, signal control and detectors.

    // --- Bus lines and bus stops (NetInterfaceTransit.cpp). Every change refuses during a run.
    QList<IBusLine*> buslines() override;
    IBusLine* findBusline(long buslineId) override;
    IBusLine* findBuslineByFirstLinkId(long linkId) override;
    QList<IBusStation*> busStations() override;
    IBusStation* findBusStation(long stationId) override;
    QList<IBusStationLine*> findBusStationLineByStationId(long stationId) override;
    IBusLine* createBusLine(QList<ILink*> lLink) override;
    bool removeBusLine(IBusLine* pBusLine) override;
    IBusStation* createBusStation(ILane* pLane, double length, double dist, QString name = QString(),
                                  UnitOfMeasure unit = Default) override;
    bool removeBusStation(IBusStation* pStation) override;
    bool addBusStationToLine(IBusLine* pBusLine, IBusStation* pStation) override;
    bool removeBusStationFromLine(IBusLine* pBusLine, IBusStation* pStation) override;
    // --- end of bus lines and bus stops.

private:
    // A lane lamp of the phase (or of the controller when phase is null): what both lamp creations share.
    static ISignalLamp* createLaneLamp(class SignalPhase* phase, long controllerId, const QString& name, long laneId,
                                       long toLaneId, double distance);
    // A detector id of the table; on failure the kind's message (word of NetWords), as a critical box
    // of the dialog service or through the GUI interface, only when a view exists; -1 then.
    static long detectorId(const QString& table, int word, bool criticalBox);

protected:
    // Helpers shared by every group of operations.

    // True while a run is going on (the application's simulation interface).
    static bool simulationRunning();
    // True, after a log line naming the operation, while a run is going on: the caller then
    // refuses with false or null.
    static bool refusedDuringRun(const char* operation);
    // Scene pixels per unit of an input: 1 / scale for Metric, else 1.
    static double inputFactor(UnitOfMeasure unit);
    // The next id of the named table through the application's network interface (so that a
    // replacing implementation runs); -1 when none can be had.
    static long nextId(const QString& table);
    // A message box with a single Yes button through the GUI interface, only when a view exists.
    static void tellIdFailure(const QString& title, const QString& text);
    // Repaints the scene over the view's rectangle when a view exists.
    static void repaintView();
    // The minimum distance between break points, in scene pixels.
    static double minBreakPointDistance();
};
