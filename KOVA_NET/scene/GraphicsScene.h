// The live network between opening and saving: one list per item kind beside a toolkit scene,
// id caches, the relation indexes the simulation queries every step, and lookups by id and by
// point. The main window creates one with its view and stores it in gpScene; scenes built
// without a view (GraphicsView* null) hold lists only and ignore every toolkit-scene call.
//
// Threads: the GUI thread owns the scene and changes the kind lists without a lock. mLock is
// taken for writing only by the operations other threads may trigger or look at (doSafeAddItem,
// doSafeRemoveItem, addGLinkWithLocker, addGConnectorWithLocker). The
// relation hashes are SafeHash tables with their own locks. The link and connector id caches have a lock of their
// own, because the simulation's manager and detector threads look links and connectors up
// and a miss fills the cache (fillIdCaches() fills them whole before a run).
//
// Units: points and boxes are scene pixels; calcRoadNetArea answers square metres.
#pragma once
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMultiHash>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <atomic>
#include <functional>
#include <shared_mutex>

#include "CrossPointInfo.h"
#include "DriveFollowedModelParam.h"
#include "ItemDisposal.h"
#include "KovaNetGlobal.h"
#include "Net.h"
#include "SafeHash.h"
#include "SceneIdIndex.h"
#include "VehicleComposition.h"
#include "VehicleType.h"

class QGraphicsItemGroup;
class GraphicsView;
class GBackgroundMap;
class CustomerGraphicsObject;
class ILaneObject;
class ISection;
class IVehicle;
class LinkType;
class SignalStore;
class SignalController;
class SignalPlan;
class SignalPhase;
class QSqlDatabase;
class TrafficLightMainline;
class OneOper;
class Connector;

// Items of this library.
class GLink;
class GLane;
class GConnector;
class GLaneConnector;
// Item kinds whose classes join the library in later steps; their lists are kept already so
// that the editors, the loader and the copy tools have one place to put them.
class GGuideArrow;
class GConnectorArea;
class GDecisionPoint;
class GRouting;
class GDeparturePoint;
class GSignalLamp;
class GVehicleDrivInfoCollector;
class GVehicleQueueCounter;
class GVehicleTravelDetector;
class GVehicleDetector;
class GReduceSpeedArea;
class GBusStation;
class GBusLine;
class GAccidentZone;
class GLimitedZone;
class GReconstruction;
class TGraphicsRectItem;
class TGraphicsEllipseItem;
class TGraphicsTriangleItem;
class TGraphicsFanShapeItem;
class TGraphicsPolygonItem;
class TGraphicsSideWalkItem;
class TGraphicsCrossWalkItem;
class TGraphicsQueueRegionItem;
class TGraphicsPedestrianPathStartPoint;
class TGraphicsPedestrianPathEndPoint;
class TGraphicsTrafficLightItem;
class TGraphicsPedestrianDecisionPoint;
class IGraphicsRegionItem;
class GRoadWorkZone;

class KOVA_NET_EXPORT GraphicsScene : public QObject
{
    Q_OBJECT

public:
    // Whether the scene shows its items: with a toolkit scene, or as a holder of lists only.
    enum DisplayMode { ListsOnly, WithToolkitScene };

    // With a view: the scene displays (see the next constructor) and remembers the view.
    // Without one: lists only.
    explicit GraphicsScene(GraphicsView* view = nullptr, QObject* parent = nullptr);
    // WithToolkitScene creates the toolkit scene (a child of this object, so it lives exactly
    // as long as the scene), the background map at z -100000 and the empty grid group at
    // z -99990; ListsOnly creates none of them.
    explicit GraphicsScene(DisplayMode mode, QObject* parent = nullptr);
    // Frees the relations, the undo-free items of the built kinds and the owned records.
    ~GraphicsScene() override;

    // --- Adding ---
    // Adds the item to the toolkit scene when there is one; no list, no lock.
    void addItem(QGraphicsItem* item);
    void addItemToScene(QGraphicsItem* item) { addItem(item); }
    // Appends the item to the kind list of its type code; other codes are ignored.
    void addItemToList(QGraphicsItem* item);
    // Under mLock: appends to the kind list, adds to the toolkit scene, makes it visible.
    void addGLinkWithLocker(GLink* link);
    void addGConnectorWithLocker(GConnector* connector);
    // Held (shared) by another thread while it announces an item to doSafeAddItem, which takes
    // mLock before it touches the item: the GUI thread then sees the item as the announcing thread
    // left it. (Qt's event queue orders the two as well, but with locks ThreadSanitizer cannot
    // see.) Never on the GUI thread, where the slot runs at once and takes the lock itself.
    std::shared_lock<std::shared_mutex> handOverLock() const { return std::shared_lock<std::shared_mutex>(mLock); }
    // doSafeAddItem for an item that may no longer be wanted by the time the announcement arrives:
    // `wanted` looks at the item under mLock too, so that it sees the item as the announcing
    // thread left it, and the item is added only when it answers true.
    void doSafeAddItemIf(QGraphicsItem* item, const std::function<bool(QGraphicsItem*)>& wanted);

    // --- Customer items (models and plug-ins) ---
    // Appends once, adds to the toolkit scene and files it under its road (once per pair). The
    // lists change on the calling thread, the toolkit scene on the scene's thread
    // (changeOnSceneThread): the manager adds and removes zones during a run.
    void addCustomerItem(CustomerGraphicsObject* item);
    // Moves an item that enters later in a run to the future list (out of the removed list).
    void addFutureCustomerItem(CustomerGraphicsObject* item);
    // Keeps an item taken out during a run, visible and selected for when it is put back.
    void addCustomerItemRemoveInSimu(CustomerGraphicsObject* item);
    // A toolkit change of a customer item (adding it to the toolkit scene, removing it, showing,
    // hiding): run at once on the scene's thread; from another thread queued to it, the item's
    // shownForRun set to `shown` at once when the change shows or hides it. The change is dropped
    // when the item is gone before the scene's thread gets to it.
    enum class Shown { Unchanged, Hidden, Visible };
    void changeOnSceneThread(CustomerGraphicsObject* item, Shown shown,
                             const std::function<void(CustomerGraphicsObject*)>& change);
    // First current customer item with that type() and identification(), or null.
    CustomerGraphicsObject* findItemByTypeAndId(int type, long id) const;

    // --- Lookup by id (null or empty when absent; no lock except the id caches') ---
    GLink* findGLinkByLinkID(long id);
    GConnector* findGConnectorByConnID(long id);
    GLane* findGLaneByLaneID(long id) const;
    GLaneConnector* findGLaneConnectorByID(long id) const;
    GLaneConnector* findGLaneConnectorByID(long fromLaneId, long toLaneId) const;
    QList<GLaneConnector*> findGLaneConnectorByFromGLaneAndToGLink(GLane* lane, GLink* link) const;
    GConnector* findGConnectorByLinkIds(long fromLinkId, long toLinkId) const;
    GConnector* findGConnectorByTwoGLink(GLink* from, GLink* to) const;
    // Dispatch by item type code; kinds without a lookup (lane connector, lamp, travel-time
    // detector) give null, as do kinds not built yet.
    QGraphicsItem* findItemById(long id, int type);
    QGraphicsItem* findGraphicsItemByIdAndType(long id, int type) { return findItemById(id, type); }
    GConnectorArea* findGConnectorAreaById(long id) const;
    GDecisionPoint* findGDecisionPointByID(long id) const;
    GRouting* findGRoutingByID(long id) const;
    GDeparturePoint* findGDeparturePointByID(long id) const;
    GGuideArrow* findGGuideArrowById(long id) const;
    // Road-work zones: the zone with that record id, first among mlFutureCustomerItem, then
    // mlCustomerItem; null when none.
    GRoadWorkZone* findGRoadWorkZoneById(long id) const;

    // --- Bus lines, bus stations and reduced-speed areas (GraphicsSceneBus.cpp) ---
    // The item of the kind list with that record id, or null.
    GBusLine* findGBusLineByID(long id) const;
    GBusStation* findGBusStationByID(long id) const;
    GReduceSpeedArea* findGReduceSpeedAreaByID(long id) const;
    // The item of the kind under the point (identifyItem), or null.
    GBusLine* identifyGBusLine(QPointF point) const;
    GBusStation* identifyGBusStation(QPointF point) const;
    GReduceSpeedArea* identifyGReduceSpeedArea(QPointF point) const;
    // Removal and restore of the three kinds (undoable, as the other single removals below):
    // a bus line moves its record's stops to its removed stops and its links recompute their
    // bus lines; a bus station moves its stops out of every bus line; a reduced-speed area is
    // detached from its link or connector first. Restores (newest removal first, by record id)
    // put back what the removal took, the station and the area under their link or connector
    // again; null when the removal list holds no item with the id.
    void removeGBusLine(GBusLine* line, OneOper* operation, bool record);
    void removeGBusStation(GBusStation* station, OneOper* operation, bool record);
    void removeGReduceSpeedArea(GReduceSpeedArea* area, OneOper* operation, bool record);
    GBusLine* restoreGBusLine(long id);
    GBusStation* restoreGBusStation(long id);
    GReduceSpeedArea* restoreGReduceSpeedArea(long id);

    // --- Accident, limited and reconstruction zones (GraphicsSceneZones.cpp) ---
    // The accident zone with that record id among the current, then the future customer items
    // (a match among the future ones wins); null when none.
    GAccidentZone* findGAccidentZoneById(long id) const;
    // The limited zone / reconstruction with that record id among the current customer items.
    GLimitedZone* findGLimitedZoneById(long id) const;
    GReconstruction* findGReconstructionById(long id) const;
    // The current customer items of each kind, in scene order.
    QList<GAccidentZone*> accidentZones() const;
    QList<GLimitedZone*> limitedZones() const;
    QList<GReconstruction*> reconstructions() const;
    // Takes a customer item off the scene without keeping it for undo: off the toolkit scene,
    // the current and removed lists and the items-per-road index. The caller keeps it alive.
    void takeOutCustomerItem(CustomerGraphicsObject* item);

    // Append a new item to mlGLink / mlGConnector (GUI thread), without the copy of the whole
    // list that a plain append costs while the id index shares the list.
    void appendGLink(GLink* link);
    void appendGConnector(GConnector* connector);
    // Id caches: entered by the code that creates links and connectors, dropped by removal.
    void cacheGLink(GLink* link);
    void cacheGConnector(GConnector* connector);
    void uncacheGLink(long id);
    void uncacheGConnector(long id);
    // The cached link / connector with the id, or null, without searching the kind list on a
    // miss: for code that knows every item of the kind entered the cache (the network loader,
    // which builds the lists anew and caches each item it makes).
    GLink* cachedGLink(long id) const;
    GConnector* cachedGConnector(long id) const;
    // Fills both caches from the kind lists, so that a run's lookups never write them.
    void fillIdCaches();
    // Number of entries (for checks).
    int cachedGLinkCount() const;
    int cachedGConnectorCount() const;

    // --- Lookup by point (scene pixels; tolerance box of 0.1 m around the point) ---
    QGraphicsItem* identifyItem(QPointF point, int type) const;
    GLane* identifyGLane(QPointF point) const;
    GGuideArrow* identifyGGuideArrow(QPointF point) const;
    GLaneConnector* identifyGLaneConnector(QPointF point) const;
    GConnector* identifyGConnector(QPointF point) const;
    GLink* identifyGLink(QPointF point) const;
    IVehicle* identifyGVehicle(QPointF point) const;

    // --- Forwarding to the toolkit scene (no-ops and empty answers without one) ---
    QList<QGraphicsItem*> items() const;
    QList<QGraphicsItem*> items(QPointF point) const;
    QList<QGraphicsItem*> items(QRectF rect) const;
    QGraphicsItem* itemAt(QPointF point, const QTransform& transform) const;
    void removeItem(QGraphicsItem* item);
    void clear();
    void clearSelection();
    void update(const QRectF& rect = QRectF());

    // --- Scene extent and metric grid (no-ops without a toolkit scene) ---
    void setSceneRect(const QRectF& rect);
    // The rectangle of the configured scene size (gNet's sceneWidth/sceneHeight, scene units),
    // centred on the origin and rounded out to whole 50 m steps (see MetricGrid::sceneRect).
    void setSceneRectByConfig();
    // Refills the grid group (made when missing) with the metric grid of gNet's configuration;
    // the labels are sized for the main window's width (the view's without a main window).
    void viewShowGrid();

    // --- Other ---
    QGraphicsScene* scene() const { return mpScene; }
    GraphicsView* view() const { return mpView; }
    Net* netSelf() { return &mNet; }
    GBackgroundMap* backgroundMap() const { return mpBackgroundMap; }
    QList<long> lLinkId() const;
    QList<long> lConnectorId() const;
    // Area of the bounding rectangle of the links' centre points, square metres.
    double calcRoadNetArea() const;
    // Has every link and connector note again whether a bus line uses it.
    void markBusLineRoads();
    // Empties the scene for a new network (relations, items of the built kinds, toolkit
    // scene, own network) and makes the empty network gNet. The records of the network tables
    // are parked (Net::removeNet); the global scene (gpScene) also destroys them.
    void init();
    // init() that leaves the deletion of the old network's links and connectors (with their
    // lanes, handles and lane connectors) to the event loop, a slice at a time, for the open of
    // another network: the new network is shown without waiting for them (ItemDisposal).
    void initReleasingLater();
    // Items of an earlier release still waiting to be deleted.
    int releasedItemsPending() const { return mDisposal.pending(); }
    // Holds their deletion back while the result lives (the load of the next network).
    ItemDisposal::Hold holdReleasedItems() { return ItemDisposal::Hold(mDisposal); }
    // Makes the kind lists share the other scene's lists (items are not copied).
    GraphicsScene& operator=(const GraphicsScene& other);

    // --- Relations (lane connectors per lane, crossing points, items per road) ---
    void buildRelations();
    void removeRelations();
    // True from buildRelations to removeRelations (a run, or a plug-in's network just loaded):
    // the lane-connector hashes then hold what the links' connectors hold.
    bool relationsBuilt() const { return mbRelationsBuilt.load(std::memory_order_acquire); }
    // Crossing points of the lane connector sorted by distance (sorted once when built), or
    // null when it was not there at the last build. The scene keeps ownership.
    const QList<CrossPointInfo*>* lCrossPointInfo(GLaneConnector* glc) const;
    bool judgeGlcHaveCrossPoint(GLaneConnector* glc) const;
    QList<GLaneConnector*>* lGLaneConnectorInSameArea(GLaneConnector* glc) const;
    // A new list (the caller frees it) of the lane connectors arriving at the lane.
    QList<GLaneConnector*>* lGLaneConnectorMerging(long laneId) const;
    QList<GSignalLamp*> lGSignalLampOnLaneObject(ILaneObject* laneObject) const;
    QList<GReduceSpeedArea*> lGReduceSpeedAreaOnLaneObject(ILaneObject* laneObject) const;

    // --- Signal control, signal lamps and detectors ---
    // Loading (GUI thread; the records come from the network's signal store, whose failures
    // go to the read's failure list; unreadable ids are skipped). loadTrafficLight and
    // loadSignalGroup append to mlTrafficLight (the caller empties it); loadSignalLamp and
    // loadMainline empty their lists first (nothing deleted).
    void loadTrafficLight(SignalStore& store);
    void loadSignalGroup(SignalStore& store);
    void loadSignalLamp(SignalStore& store);
    void loadMainline(SignalStore& store);
    // Lookups over the controllers (no lock; the last match wins; null when none).
    SignalController* findTrafficLightById(int id) const;
    SignalController* findTrafficLightByName(const QString& name) const;
    SignalPlan* findSignalPlanById(int id) const;
    SignalPlan* findSignalPlanByName(const QString& name) const;
    SignalPhase* findSignalPhaseById(long id) const;
    TrafficLightMainline* findTrafficLightMainlineById(int id) const;
    // Enters the lamp in the lamp index under its lane object, unless that lane object holds
    // a lamp already (null ignored).
    void putGSignalLampToMap(GSignalLamp* lamp);
    // Takes the lamp (every entry of it) out of the lamp index; true when it was there.
    bool removeGSignalLampFromMap(GSignalLamp* lamp);
    // Lookups of the item lists by record id (first match; null or empty when none).
    GSignalLamp* findGSignalLampById(long id) const;
    GVehicleDrivInfoCollector* findGVehicleDrivInfoCollectorByID(long id) const;
    GVehicleQueueCounter* findGVehicleQueueCounterByID(long id) const;
    // Both items (start and end) of a travel-time detector.
    QList<GVehicleTravelDetector*> findGVehicleTravelDetectorById(long id) const;
    // The topmost item of the kind within 0.1 m of the point (scene pixels), or null.
    GSignalLamp* identifyGSignalLamp(QPointF point) const;
    GVehicleDrivInfoCollector* identifyGVehicleDrivInfoCollector(QPointF point) const;
    GVehicleQueueCounter* identifyGVehicleQueueCounter(QPointF point) const;
    GVehicleTravelDetector* identifyGVehicleTravelDetector(QPointF point) const;
    // The other item of a selected travel-time detector is drawn highlighted once.
    void highlightTravelDetectorPartners();

    // --- Consistency checks of new ids (true: free or consistent; nothing changes) ---
    // Flag set: false when a connector of mlGConnector has the id. Clear: false when one has
    // the id and the same from and to link ids.
    bool checkConnector(long id, long fromLinkId, long toLinkId, bool onlyId) const;
    // Flag set: false when a link of mlGLink has the id. Clear: false when the link with the
    // id has two lanes with one id, or another link has a lane with laneId.
    bool checkLinkLane(long linkId, long laneId, bool onlyLink) const;
    // Flag set: false when a link of mlGLink has the id. Clear: false when the link with the
    // id has a vertex with vertexId.
    bool checkLinkVertex(long linkId, long vertexId, bool onlyLink) const;
    // False when a (from lane id, to lane id) pair repeats among the connector record's own
    // lane connectors, or when one of its pairs belongs to a connector of mlGConnector with
    // another id.
    bool checkLaneConnector(const Connector* connector) const;
    // False when the start or end node of a link stands on the vertex with vertexId while the
    // node's own id differs from it.
    bool checkNodeVertex(long vertexId) const;

    // --- Kind lists (not owning; the toolkit scene or the removed lists own the items) ---
    Net mNet;
    DriveFollowedModelParam mDriveParam1;
    DriveFollowedModelParam mDriveParam2;
    QList<LinkType*> mlLinkType; // owned
    QHash<long, VehicleType> mhVehicleType;
    QHash<long, VehicleComposition> mhVehicleComposition;
    QGraphicsItemGroup* mpItemGroup = nullptr; // the metric grid lines, z -99990
    GBackgroundMap* mpBackgroundMap = nullptr; // z -100000
    double mrLowestZValue = 0;                 // lowest z of the loaded links (pixels); new areas start below it

    QList<GLink*> mlGLink;
    QList<GLane*> mlGLane;
    QList<GGuideArrow*> mlGGuideArrow;
    QList<GConnector*> mlGConnector;
    QList<GConnectorArea*> mlGConnectorArea;
    QList<GLaneConnector*> mlGLaneConnector;
    QList<GDecisionPoint*> mlGDecisionPoint;
    QList<GRouting*> mlGRouting;
    QList<GDeparturePoint*> mlGDeparturePoint;
    QList<GSignalLamp*> mlGSignalLamp;
    QList<GVehicleDrivInfoCollector*> mlGVehicleDrivInfoCollector;
    QList<GVehicleQueueCounter*> mlGVehicleQueueCounter;
    QList<GVehicleTravelDetector*> mlGVehicleTravelDetector;
    QList<GVehicleDetector*> mlGVehicleDetector;
    QList<GReduceSpeedArea*> mlGReduceSpeedArea;
    QList<GBusStation*> mlGBusStation;
    QList<GBusLine*> mlGBusLine;
    QList<TGraphicsRectItem*> mlRectRegion;
    QList<TGraphicsEllipseItem*> mlEllipseRegion;
    QList<TGraphicsTriangleItem*> mlTriangleRegion;
    QList<TGraphicsFanShapeItem*> mlFanShapeRegion;
    QList<TGraphicsPolygonItem*> mlPolygonRegion;
    QList<TGraphicsSideWalkItem*> mlSideWalkRegion;
    QList<TGraphicsCrossWalkItem*> mlCrossWalkRegion;
    QList<TGraphicsQueueRegionItem*> mlQueueRegion;
    QList<TGraphicsPedestrianPathStartPoint*> mlPathStartPoint;
    QList<TGraphicsPedestrianPathEndPoint*> mlPathEndPoint;
    QList<TGraphicsTrafficLightItem*> mlCrossWalkTrafficLight;
    QList<TGraphicsPedestrianDecisionPoint*> mlPedestrianDecisionPoint;
    QList<SignalController*> mlTrafficLight;
    QList<TrafficLightMainline*> mlTrafficLightMainline;
    QList<CustomerGraphicsObject*> mlCustomerItem;
    QList<CustomerGraphicsObject*> mlFutureCustomerItem;

    // Removed items kept for undo (deleted when the scene releases its items).
    QList<GLink*> mlRemovedGLink;
    QList<GLane*> mlRemovedGLane;
    QList<GGuideArrow*> mlRemovedGGuideArrow;
    QList<GConnector*> mlRemovedGConnector;
    QList<GConnectorArea*> mlRemovedGConnectorArea;
    QList<GLaneConnector*> mlRemovedGLaneConnector;
    QList<GDecisionPoint*> mlRemovedGDecisionPoint;
    QList<GRouting*> mlRemovedGRouting;
    QList<GDeparturePoint*> mlRemovedGDeparturePoint;
    QList<GSignalLamp*> mlRemovedGSignalLamp;
    QList<GVehicleDrivInfoCollector*> mlRemovedGVehicleDrivInfoCollector;
    QList<GVehicleQueueCounter*> mlRemovedGVehicleQueueCounter;
    QList<GVehicleTravelDetector*> mlRemovedGVehicleTravelDetector;
    QList<GVehicleDetector*> mlRemovedGVehicleDetector;
    QList<GReduceSpeedArea*> mlRemovedGReduceSpeedArea;
    QList<GBusStation*> mlRemovedGBusStation;
    QList<GBusLine*> mlRemovedGBusLine;
    QList<SignalController*> mlRemovedTrafficLight;
    QList<CustomerGraphicsObject*> mlRemovedCustomerItem;
    QList<CustomerGraphicsObject*> mlCustomerItemRemovedInSimu;

    // Relations (see buildRelations).
    SafeHash<long, GLaneConnector*> mhFromGLaneConnector; // lane id -> lane connectors ending there
    SafeHash<long, GLaneConnector*> mhToGLaneConnector;   // lane id -> lane connectors starting there
    std::atomic<bool> mbRelationsBuilt{false};
    QMap<GLaneConnector*, QList<GLaneConnector*>*> mmGLaneConnectorInSameArea; // lists owned
    QMap<GLaneConnector*, QList<CrossPointInfo*>*> mmCrossPointInfo;           // lists and records owned
    SafeHash<ILaneObject*, GSignalLamp*> mhGSignalLampOnLaneObject;
    SafeHash<ILaneObject*, GReduceSpeedArea*> mhGReduceSpeedAreaOnLaneObject;
    QMultiHash<GLane*, GGuideArrow*> mhGGuideArrowOnLane;
    QMultiHash<ISection*, CustomerGraphicsObject*> mhCustomerItemOnRoad;

    // Undo records of network editing: the steps that can be undone (oldest first) and those
    // already undone. The scene owns the records; each record owns its entries (its
    // mlModifiedItem and mlUndoneItem).
    QList<OneOper*> mlOneOper;
    QList<OneOper*> mlOneOperAux;
    // Deletes every record of both lists once (a record on both lists too), which frees their
    // entries and the entries' saved copies; both lists end empty.
    void releaseOperInfo();

    // --- Removal, re-fitting, restore and release (links, lanes, connectors, lane
    // connectors, connector areas, decision points, routes, departure points, guide arrows,
    // customer items; the facility kinds where they are wired) ---
    //
    // A removal never deletes: the item leaves the toolkit scene and its kind list and waits
    // in the removal list of its kind (once) until it is restored or the scene releases its
    // items. Removals take (item, operation, record): the entries go into the operation when
    // one is given; record with no operation makes one, appended to gpScene's mlOneOper (the
    // global scene's, also when the removal runs on another scene). Nested removals of a
    // cascade pass the operation at hand and record false. No removal or restore touches the
    // database, emits a signal, takes a lock or calls a plug-in. GUI thread only.

    // The link and everything that cannot exist without it. `ask`: confirm first when the
    // removal is not recorded (allowed pop-ups and a main view needed; without a view, or on
    // any answer but Yes, nothing happens). The connectors of the link are each removed with
    // record true, so with no operation at hand each gets an undo record of its own.
    void removeGLink(GLink* link, OneOper* operation, bool record, bool ask);
    // The removal that undoes the addition of a link: as removeGLink(link, none, false, false)
    // except that the connectors it takes away leave no undo record (undo must not add steps).
    void removeGLinkUndoingAdd(GLink* link);
    // The connector, its lane connectors and the routes, lines and items that use it.
    void removeGConnector(GConnector* connector, OneOper* operation, bool record, bool ask);
    // One lane and the lane connectors that use it (a connector left without any goes too);
    // never recorded, never asks. The caller re-fits the items that stood on the lane. The lane
    // record leaves its link record and waits in Net::mlLaneTemp for Net::releaseNet.
    void removeGLane(GLane* lane);
    // Its routes first (recorded before it), then the point; its link forgets it.
    void removeGDecisionPoint(GDecisionPoint* point, OneOper* operation, bool record);
    // Leaves its decision point and its highlight; stays in the toolkit scene. Null: nothing.
    void removeGRouting(GRouting* routing, OneOper* operation, bool record);
    void removeGDeparturePoint(GDeparturePoint* point, OneOper* operation, bool record);
    void removeGGuideArrow(GGuideArrow* arrow, OneOper* operation, bool record);
    // Only an item of mlCustomerItem; recorded (with no operation given) for the three zone
    // kinds that have an undo text, with the zone's record id; other items with id 0.
    void removeCustomerItem(CustomerGraphicsObject* item, OneOper* operation, bool record);
    void removeFutureCustomerItem(CustomerGraphicsObject* item);
    // Every item filed by road goes to the removal list; the index is emptied.
    void removeAllCustomerItem();

    // --- Pedestrian items (GraphicsScenePedestrian.cpp) ---
    // Destructive removals: no undo record; the item leaves its parent, the selection, the
    // toolkit scene and its kind list and is deleted. `ask`: with a main view, the user confirms
    // first (any answer but Yes keeps the item). Null items are ignored; a polygon whose handles
    // are being dragged stays.
    void removeGRectPedestrianArea(TGraphicsRectItem* item, bool ask);
    void removeGEllipsePedestrianArea(TGraphicsEllipseItem* item, bool ask);
    void removeGTrianglePedestrianArea(TGraphicsTriangleItem* item, bool ask);
    void removeGFanShapePedestrianArea(TGraphicsFanShapeItem* item, bool ask);
    void removeGPolygonPedestrianArea(TGraphicsPolygonItem* item, bool ask);
    void removeGSideWalkPedestrianArea(TGraphicsSideWalkItem* item, bool ask);
    void removeGCrossWalkPedestrianArea(TGraphicsCrossWalkItem* item, bool ask);
    void removeGQueueRegionArea(TGraphicsQueueRegionItem* item, bool ask);
    // Any area, by its type code, without asking.
    void removeGPedestrianArea(IGraphicsRegionItem* region);
    void removeGPedestrianDecisionPoint(TGraphicsPedestrianDecisionPoint* point);
    void removeGPedestrianPathStartPoint(TGraphicsPedestrianPathStartPoint* point);
    void removeGPedestrianPathEndPoint(TGraphicsPedestrianPathEndPoint* point);
    // Also clears the view's current item.
    void removeGCrossWalkTrafficLights(TGraphicsTrafficLightItem* light);
    // The eight area lists joined: rectangle, ellipse, triangle, fan, polygon, side walk,
    // crosswalk, queue region, each in order of addition.
    QList<IGraphicsRegionItem*> getAllPedestrianRegions() const;
    // By id over rectangle, ellipse, triangle, polygon, fan, side walk, crosswalk, queue region.
    IGraphicsRegionItem* findPedestrianAreaById(long id) const;
    TGraphicsCrossWalkItem* findCrossWalkByid(long id) const;
    TGraphicsTrafficLightItem* findGraphicsTrafficLightById(long id) const;
    // The topmost area at the point (its own children skipped), null when another item is on top.
    IGraphicsRegionItem* identifyGPedestrianArea(QPointF point) const;

    // --- Signal lamps, detectors and zones: removal, restore and re-fitting
    // (GraphicsSceneFacilityRemoval.cpp, GraphicsSceneFacilityRefit.cpp) ---
    // Detached from the parent item, off the toolkit scene, into the removal list once; the
    // lamp index by lane object keeps its entry (buildRelations renews it for a run).
    void removeGSignalLamp(GSignalLamp* lamp, OneOper* operation, bool record);
    void removeGCollector(GVehicleDrivInfoCollector* collector, OneOper* operation, bool record);
    void removeGQueueCounter(GVehicleQueueCounter* counter, OneOper* operation, bool record);
    // Every item (start and end) with the detector's record id; one undo entry.
    void removeGTravelDetector(GVehicleTravelDetector* detector, OneOper* operation, bool record);
    void removeGVehicleDetector(GVehicleDetector* detector, OneOper* operation, bool record);
    // The zone removals go through removeCustomerItem; a reconstruction reverts first (its
    // limited zone waits in the removal list for the restore), a limited zone is never recorded.
    void removeGAccidentZone(GAccidentZone* zone, OneOper* operation, bool record);
    void removeGRoadWorkZone(GRoadWorkZone* zone, OneOper* operation, bool record);
    void removeGReconstruction(GReconstruction* reconstruction, OneOper* operation, bool record);
    void removeGLimitedZone(GLimitedZone* zone);
    // Restore by record id (null when the removal list holds none). A lamp comes back only
    // while its signal controller exists; a travel-time detector with all its items (the
    // result is the one nearest the front of the list); a reconstruction with its limited zone.
    GSignalLamp* restoreGSignalLamp(long id);
    GVehicleDrivInfoCollector* restoreGVehiInfoCollector(long id);
    GVehicleQueueCounter* restoreGQueueCounter(long id);
    GVehicleTravelDetector* restoreGTravelDetector(long id);
    GRoadWorkZone* restoreGRoadWorkZone(long id);
    GAccidentZone* restoreGAccidentZone(long id);
    GReconstruction* restoreGReconstruction(long id);

    // Re-fitting after a link's lanes or a connector's lane connectors were rebuilt: each item
    // of the kind (item type code; any other value: the zones) is pointed to the lane or lane
    // connector that now matches it, or taken out (no undo record) when none does.
    void removeAndAdjustItemByGLane(int kind);
    void removeAndAdjustItemByGLaneConnector(int kind);
    // The two passes over every lane-bound kind, each followed by adjust() of what remains.
    void removeItemsByGLane();
    void removeItemsByGLaneConnector();

    // Restore by record id from the removal lists (undo); null when the list holds none.
    GLink* restoreGLink(long id);
    // Also its lane connectors, its places in its links' lists and its records' tables.
    GConnector* restoreGConnector(long id);
    // Also the removed routes its own list still holds.
    GDecisionPoint* restoreGDecisionPoint(long id);
    GRouting* restoreGRouting(long id);
    GDeparturePoint* restoreGDeparturePoint(long id);
    GGuideArrow* restoreGGuideArrow(long id);
    CustomerGraphicsObject* restoreCustomerItem(int type, long id);
    // At the start of a run: road-work and accident zones with a start time above 0 leave the
    // scene (no undo record) and wait in mlFutureCustomerItem.
    void initFutureCustormerItem();
    // The zones' state before the run, when a run stops (in this order, then removeRelations
    // and releaseItemInSimu).
    void restoreFutureCustormerItem();
    void restoreRoadWorkZone();
    void restoreAccidentZone();
    void restoreReconstruction();
    // The controller goes to mlRemovedTrafficLight, its lamps each with an undo record.
    void removeTrafficLight(SignalController* controller);
    // Only out of the list (nothing kept, nothing deleted).
    void removeTrafficLightMainline(TrafficLightMainline* mainline);
    // Every item off the toolkit scene, deselected; the lists stay.
    void removeItems();
    // Forwarding (empty answers without a toolkit scene).
    QRectF sceneRect() const;
    QList<QGraphicsItem*> selectedItems() const;
    void setItemIndexMethod(QGraphicsScene::ItemIndexMethod method);

    // Deletes every item of the network: live items go to the removal lists first, then the
    // removal lists are deleted (each item once, dependants before what they stand on).
    void releaseItems();
    // The whole release of this scene's contents (relations, toolkit scene, items, records).
    void releaseSelf();
    // Destroys the records parked by Net::removeNet.
    static void releaseBackupInfo();
    // After a run: forgets the zones taken out during it and removes those it created.
    void releaseItemInSimu();

public slots:
    // Slot of the vehicle registry's add signal (queued into the GUI thread): addItem under mLock.
    // Also the GUI thread's own add of an item another thread may be looking at under
    // handOverLock().
    void doSafeAddItem(QGraphicsItem* item);

private slots:
    // Slot of the vehicle registry's remove signal: removeItem under mLock.
    void doSafeRemoveItem(QGraphicsItem* item);
    // Selection of the toolkit scene changed (connected queued, so it runs once removals and
    // releases have finished): route highlighting of the decision points, then the partners
    // of selected travel-time detectors; a repaint when there is a view.
    void onSelectionChanged();

private:
    // Deletes every pedestrian item straight from its kind list (releaseItems' last step).
    void releasePedestrianItems();
    // Asks to remove a pedestrian item when `ask` and a main view exist.
    bool confirmPedestrianRemoval(bool ask, const QString& question) const;
    // The tolerance box of the point lookups: 0.1 m around the point (scene pixels).
    static QRectF toleranceBox(QPointF point);
    // The item the view last chose for editing; null without a view.
    QGraphicsItem* viewCurrentItem() const;
    // A hit of the id cache, else the first item of the list with the id, entered in the cache.
    template <typename Item> Item* findThroughCache(QHash<long, Item*>& cache, const QList<Item*>& list, long id);
    // Deletes the signal lamps and the detectors (live and removed) and empties their lists;
    // runs before the links and connectors that parent them go.
    void releaseSignalAndDetectorItems();
    // Deletes the bus lines, bus stations and reduced-speed areas (live and removed) and
    // empties their lists; before the links, whose children the stations and areas are.
    void releaseBusAndSpeedItems();
    // Steps of the link and connector cascades for lamps and detectors (the operation at
    // hand records them; nothing is recorded without one).
    void removeLampsOfLink(GLink* link, OneOper* operation);
    void removeDetectorsOfLink(GLink* link, OneOper* operation);
    void removeLampsOfConnector(GConnector* connector, OneOper* operation);
    void removeDetectorsOfConnector(GConnector* connector, OneOper* operation);
    // Re-fitting of lamps, collectors, queue counters, travel-time detectors and zones.
    void refitLampsByGLane();
    void refitLaneDetectorsByGLane(int kind);
    void refitZonesByGLane();
    void refitLampsByGLaneConnector();
    void refitLaneDetectorsByGLaneConnector(int kind);
    void refitTravelDetectorsByGLaneConnector();
    void refitZonesByGLaneConnector();
    // Deletes the removed signal controllers and the live ones (when a network closes).
    void releaseSignalControllers();
    // The common part of the two link removals.
    void removeGLinkWith(GLink* link, OneOper* operation, bool record, bool ask, bool recordConnectors);
    // Whether a removal of a link or connector may go on: the question is asked (and must be
    // answered Yes) only when pop-ups are allowed, `ask` is set and nothing is recorded.
    bool confirmRemoval(bool ask, OneOper* operation, const QString& question) const;
    // Empties the toolkit scene (deleting what it holds) but keeps the background map and the
    // grid group, which belong to the scene for its whole life.
    void clearToolkitScene();

    GraphicsView* mpView = nullptr;
    QGraphicsScene* mpScene = nullptr; // the toolkit scene; null without a view
    mutable std::shared_mutex mLock;   // add and remove from other threads
    mutable std::shared_mutex mIdCacheLock;
    QHash<long, GLink*> mhGLink;           // id cache of links, guarded by mIdCacheLock
    QHash<long, GConnector*> mhGConnector; // id cache of connectors, same lock
    // Index of link and connector ids behind the consistency checks of new ids; follows
    // mlGLink and mlGConnector by itself (GUI thread).
    mutable SceneIdIndex mIdIndex;
    // When each item went into the toolkit scene through addItem (a count that only grows):
    // the toolkit keeps its top-level items in that order and finds an item being removed by
    // searching them from the front, so a whole network comes off fastest in the same order.
    // Forgotten when the network's items come off; entries of items deleted meanwhile are
    // never looked up (an item that reuses an address is stamped anew when added).
    QHash<const QGraphicsItem*, quint64> mhAddOrder;
    quint64 mAddCount = 0;
    // The next releaseItems hands its links and connectors to mDisposal (set for one release).
    bool mbReleaseLater = false;
    ItemDisposal mDisposal;
};

// The scene of the network the view shows; set by the main window (tests set their own).
extern KOVA_NET_EXPORT GraphicsScene* gpScene;
