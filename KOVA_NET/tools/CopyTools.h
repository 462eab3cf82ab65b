// Copy, move, zoom and undo of network records and items.
//
// Two copy families:
//  - record copies into the open network (Net&): a duplicate with new ids from the id allocator,
//    a name derived from the new id, and references re-pointed to the copies made earlier in the
//    same run (through the copy mapping that link, lane and connector copies fill);
//  - item copies: the record copy plus a new scene item, optionally entered in gpScene; the offset
//    argument is not applied (the copy lies exactly over its source until the caller moves it);
// Runs over many items (copyNetByScene, copyCurrNet), moving and zooming link and
// connector items, and undo of the newest editing step (restoreIncrement) are members too.
//
// GUI thread only. Units: every point and offset is scene pixels.
//
// Ownership: a record copy entered in a table or list belongs to it (links, lanes and connectors
// to the network's tables, lane connectors to their connector, guide arrows to their lane);
// other record copies belong to the item built around them or, when returned alone, to the caller.
// An item copy entered in no scene belongs to the caller; the runs delete what they cannot anchor.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QSet>

#include "KovaNetGlobal.h"

class GConnectorArea;
class Net;
class Link;
class Lane;
class Connector;
class DecisionPoint;
class DeparturePoint;
class BusStation;
class BusLine;
class AccidentZone;
class RoadWorkZone;
class GuideArrow;
class ReduceSpeedArea;
class VehicleDrivInfoCollector;
class VehicleQueueCounter;
class VehicleTravelDetector;
class VehicleDetector;
class Routing;
class ChangeLaneModelParam;
class DriveFollowedModelParam;
class LinkType;
class SimulateConfiguration;
class VehicleComposition;
class VehicleType;
class SignalLamp;
class GraphicsScene;
class GLink;
class GLane;
class GConnector;
class GDecisionPoint;
class GDeparturePoint;
class GGuideArrow;
class GBusStation;
class GAccidentZone;
class GRoadWorkZone;
class GReduceSpeedArea;
class GVehicleDrivInfoCollector;
class GVehicleQueueCounter;
class QGraphicsItem;
class ModifiedItem;
class OneOper;

// One entry of the copy mapping: a source record id, the id of its copy, and the kind
// (65538 link, 65539 lane, 65540 connector).
struct KOVA_NET_EXPORT ItemCopied
{
    ItemCopied() = default;
    ItemCopied(long oldId, long newId, int itemType) : oldId(oldId), newId(newId), itemType(itemType) {}
    long oldId = 0;
    long newId = 0;
    int itemType = 0;
};

class KOVA_NET_EXPORT CopyTools
{
public:
    // --- Record copies into the open network (new ids; null on failure) ---
    Link* copyLink(Link* link, Net& net);
    Connector* copyConnector(Connector* connector, Net& net);
    DecisionPoint* copyDecisionPoint(DecisionPoint* point, Net& net);
    DeparturePoint* copyDeparturePoint(DeparturePoint* point, Net& net);
    BusStation* copyBusStation(BusStation* station, Net& net);
    AccidentZone* copyAccidentZone(AccidentZone* zone, Net& net);
    RoadWorkZone* copyRoadWorkZone(RoadWorkZone* zone, Net& net);
    GuideArrow* copyGuideArrow(GuideArrow* arrow, Net& net);
    ReduceSpeedArea* copyReduceSpeedArea(ReduceSpeedArea* area, Net& net);
    // The whole record into `to`: its fields (name, place, lanes) as copy assignment gives
    // them and deep copies of its intervals (Net::copyReduceSpeedArea copies the intervals
    // only). `to`'s own intervals must have been released. For before-copies and their restore.
    static void copyWholeReduceSpeedArea(ReduceSpeedArea* from, ReduceSpeedArea* to);
    // A new link record holding the link's values and copies of its nodes, vertices and lanes
    // (Net::copyLink, same ids), owned by the caller: the before-copy of a link edit's undo entry.
    static Link* copyLinkForUndo(Link* link);
    VehicleDrivInfoCollector* copyVehicleDrivInfoCollector(VehicleDrivInfoCollector* collector, Net& net);
    VehicleQueueCounter* copyVehicleQueueCounter(VehicleQueueCounter* counter, Net& net);

    // --- Kept for callers written against the older tools: these copy nothing ---
    // Each returns null, or false with every argument unchanged; copyNet does nothing.
    Routing* copyRouting(Routing* routing, Net& net);
    VehicleDetector* copyVehicleDetector(VehicleDetector* detector, Net& net);
    VehicleTravelDetector* copyVehicleTravelDetector(VehicleTravelDetector* detector, Net& net);
    BusLine* copyBusLine(BusLine* line);
    SignalLamp* copySignalLamp(SignalLamp* lamp);
    bool copyChangeLaneParam(QList<ChangeLaneModelParam*>& from, QList<ChangeLaneModelParam*>& to);
    bool copyDriveFollowedModelParam(DriveFollowedModelParam& from1, DriveFollowedModelParam& from2,
                                     DriveFollowedModelParam& to1, DriveFollowedModelParam& to2);
    bool copyLinkType(QList<LinkType*>& from, QList<LinkType*>& to);
    bool copySimuConfiguration(SimulateConfiguration& from, SimulateConfiguration& to);
    bool copyVehicleConstitutent(QHash<long, VehicleComposition*>& from, QHash<long, VehicleComposition*>& to);
    bool copyVehicleType(QHash<long, VehicleType*>& from, QHash<long, VehicleType*>& to);
    void copyNet(Net* from, Net* to);

    // --- Item copies (offset not applied; `add`: entered in gpScene) ---
    GLink* copyGLink(GLink* link, Net& net, QPointF offset, bool add);
    GConnector* copyGConnector(GConnector* connector, Net& net, QPointF offset, bool adjustAreas, bool addToScene);
    GDecisionPoint* copyGDecisionPoint(GDecisionPoint* point, Net& net, QPointF offset, bool add);
    GDeparturePoint* copyGDeparturePoint(GDeparturePoint* point, Net& net, QPointF offset, bool add);
    GGuideArrow* copyGGuideArrow(GGuideArrow* arrow, Net& net, QPointF offset, bool add);
    // Facility kinds. A bus stop or reduced-speed area copy's record goes with its item. A zone
    // copy is entered as a customer item; a reduced-speed area copy anchors on the lane (or lane
    // connector) of its copied road and is entered whatever `add` says.
    GBusStation* copyGBusStation(GBusStation* station, Net& net, QPointF offset, bool add);
    GAccidentZone* copyGAccidentZone(GAccidentZone* zone, Net& net, QPointF offset, bool add);
    GRoadWorkZone* copyGRoadWorkZone(GRoadWorkZone* zone, Net& net, QPointF offset, bool add);
    GReduceSpeedArea* copyGReduceSpeedArea(GReduceSpeedArea* area, Net& net, QPointF offset, bool add);
    GVehicleDrivInfoCollector* copyGVehicleDrivInfoCollector(GVehicleDrivInfoCollector* collector, Net& net,
                                                             QPointF offset, bool add);
    GVehicleQueueCounter* copyGVehicleQueueCounter(GVehicleQueueCounter* counter, Net& net, QPointF offset, bool add);

    // --- Runs over many items ---
    // Copies the items listed in `source` (a list holder) into gpScene with new ids, records one
    // undo step "复制路网", moves the copies by `offset` and selects them.
    void copyNetByScene(GraphicsScene* source, QPointF offset, bool add);
    // Duplicates every link, connector and departure point of gpScene in place (no undo, no move).
    void copyCurrNet(QPointF offset, bool add);

    // --- Copies into another scene (same ids) ---
    // The target gets the source's network settings, background picture and scene rectangle,
    // then copies of the source's items (links, guide arrows, connectors, connector areas,
    // decision points, departure points, signal lamps, collectors, queue counters, travel-time
    // detectors, reduced-speed areas, bus stations and lines, road-work and accident zones)
    // around record copies that keep their ids and point at the target network's records. The
    // items anchor on the target's items only; the source is not changed. The record copies of
    // links and connectors stay in the target network's tables (released with that network).
    void copyScene(GraphicsScene* source, GraphicsScene* target);
    QByteArray copyBackgroundMap() { return QByteArray(); }
    // Record copies into the scene's network (same ids, references re-bound by id); null when
    // what the record needs is missing there.
    Link* copyLink(Link* link, GraphicsScene* scene);
    Connector* copyConnector(Connector* connector, GraphicsScene* scene);
    DecisionPoint* copyDecisionPoint(DecisionPoint* point, GraphicsScene* scene);
    DeparturePoint* copyDeparturePoint(DeparturePoint* point, GraphicsScene* scene);
    BusStation* copyBusStation(BusStation* station, GraphicsScene* scene);
    BusLine* copyBusLine(BusLine* line, GraphicsScene* scene);
    AccidentZone* copyAccidentZone(AccidentZone* zone, GraphicsScene* scene);
    RoadWorkZone* copyRoadWorkZone(RoadWorkZone* zone, GraphicsScene* scene);
    // Appended to the guide-arrow list of the scene's lane record.
    GuideArrow* copyGuideArrow(GuideArrow* arrow, GraphicsScene* scene);
    ReduceSpeedArea* copyReduceSpeedArea(ReduceSpeedArea* area, GraphicsScene* scene);
    // Null when the scene already has a lamp item with that id.
    SignalLamp* copySignalLamp(SignalLamp* lamp, GraphicsScene* scene);
    VehicleDrivInfoCollector* copyVehicleDrivInfoCollector(VehicleDrivInfoCollector* collector, GraphicsScene* scene);
    VehicleQueueCounter* copyVehicleQueueCounter(VehicleQueueCounter* counter, GraphicsScene* scene);
    VehicleTravelDetector* copyVehicleTravelDetector(VehicleTravelDetector* detector, GraphicsScene* scene);

    // --- Moving and zooming (scene pixels) ---
    // Shifts the link's vertices, stored lane points and derived lines; apply false: nothing.
    void moveGLink(GLink* link, QPointF offset, bool apply);
    // Shifts the stored lane-connector curves (when there are any) and recomputes the connector;
    // apply false: nothing.
    void moveGConnector(GConnector* connector, QPointF offset, bool apply);
    // After links were moved by offset: a connector between two moved links is moved by it too;
    // any other has its stored curves dropped and is recomputed between its links' ends.
    void moveOrRefitConnector(GConnector* connector, const QSet<GLink*>& movedLinks, QPointF offset);
    // After the links were moved by offset: their connectors (each once) moved or recomputed as
    // above, then every connector area of gpScene holding one of them re-unites its members.
    void refitConnectorsOfMovedLinks(const QList<GLink*>& movedLinks, QPointF offset);
    // The connectors entering or leaving the links, each once, in the order the links list them.
    static QList<GConnector*> connectorsOfLinks(const QList<GLink*>& links);
    // Whether an area of connectors holds one of the connectors.
    static bool holdsAny(GConnectorArea* area, const QSet<GConnector*>& connectors);
    // Every link and decision point of gpScene; then tells the user it is done.
    void moveCurrNet(QPointF offset, bool apply);
    // Kept for callers written against the older tools: has no effect (moveGLink moves a link).
    void moveGLinks(const QList<GLink*>& links, QPointF offset, bool apply);
    // Divide every coordinate of the item (z included) by ratio (new scale / old scale).
    void zoomGLink(GLink* link, double ratio);
    void zoomGConnector(GConnector* connector, double ratio);

    // The connector leaves `from` from now on: it moves from its former link's outgoing list to
    // from's, its lane connectors start on from's lanes of the same serial numbers, and its
    // curves are recomputed. The cut hands a link's outgoing connectors to the new link with it;
    // its undo hands them back.
    static void handConnectorTo(GConnector* connector, GLink* from);

    // --- Undo ---
    // Undoes the newest step of gpScene's undo list, newest entry first; false when there was
    // nothing to undo.
    bool restoreIncrement();
    QGraphicsItem* restoreGLink(ModifiedItem* item);
    QGraphicsItem* restoreGVertex(ModifiedItem* item);
    QGraphicsItem* restoreGConnector(ModifiedItem* item);
    QGraphicsItem* restoreGDecisionPoint(ModifiedItem* item);
    QGraphicsItem* restoreGRouting(ModifiedItem* item);
    QGraphicsItem* restoreGDeparturePoint(ModifiedItem* item);
    QGraphicsItem* restoreGGuideArrow(ModifiedItem* item);
    QGraphicsItem* restoreGSignalLamp(ModifiedItem* item);
    QGraphicsItem* restoreGVehicleDrivInfoCollector(ModifiedItem* item);
    QGraphicsItem* restoreGVehicleQueueCounter(ModifiedItem* item);
    QGraphicsItem* restoreGTravelDetector(ModifiedItem* item);
    QGraphicsItem* restoreGReduceSpeedArea(ModifiedItem* item);
    QGraphicsItem* restoreGBusStation(ModifiedItem* item);
    QGraphicsItem* restoreGBusLine(ModifiedItem* item);
    QGraphicsItem* restoreGRoadWorkZone(ModifiedItem* item);
    QGraphicsItem* restoreGAccidentZone(ModifiedItem* item);
    QGraphicsItem* restoreGReconstruction(ModifiedItem* item);
    void restoreCustomerItem(ModifiedItem* item);

    // The copy mapping, in the order the copies were made.
    QList<ItemCopied> mlItemCopied;

private:
    // The first mapping entry of the kind for oldId; null when there is none.
    const ItemCopied* findCopied(int itemType, long oldId) const;
    // The copy of the link with that id in the network's link table, or null.
    Link* linkCopy(long sourceLinkId, Net& net) const;
    // The connector item of gpScene that copies the connector item with that record id, or null.
    GConnector* connectorItemCopy(long sourceConnectorId) const;
    // Lane numbers that are not checked (zones).
    static constexpr int kAnyLane = -1000000;
    // The road id of a copy of something on that road: the link copy when on a link of the
    // network, else the connector item copy (whose links must have the lane numbers unless
    // kAnyLane); 0 when there is none.
    long copiedRoadId(bool onLink, long roadId, Net& net, int laneNumber = kAnyLane, int toLaneNumber = 0) const;
};

// Raises the view's bulk-edit flag (when there is a view) for the scope's life and puts its
// previous value back at the end.
class KOVA_NET_EXPORT BulkEditScope
{
public:
    BulkEditScope();
    ~BulkEditScope();
    BulkEditScope(const BulkEditScope&) = delete;
    BulkEditScope& operator=(const BulkEditScope&) = delete;

private:
    bool mbPrevious = false;
};
