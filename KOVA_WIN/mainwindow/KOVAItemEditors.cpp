// The one place where an item kind gets its editor or property window: each entry names the kind
// and opens the window, made at its first opening and kept until the window releases its editors
// (KOVAShutdown.cpp). The view sends every request with the item; an item of a kind without an
// entry opens nothing. GUI thread only.
#include "KOVA.h"

#include "BusLineEditor.h"
#include "BusLineProperties.h"
#include "BusStationEditor.h"
#include "ConnectorEditor.h"
#include "ConnectorProperties.h"
#include "CreatSignalLamp.h"
#include "CreateCrossWalkSignalLamp.h"
#include "DecisionPointModify.h"
#include "DecisionPointProperties.h"
#include "DeparturePointEditor.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GSignalLamp.h"
#include "GVehicle.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GVertex.h"
#include "GuideArrowEditor.h"
#include "IGraphicsRegionItem.h"
#include "ItemEditorRegistry.h"
#include "KovaWinGlobals.h"
#include "LinkModify.h"
#include "LinkProperties.h"
#include "NetItemType.h"
#include "PedestrianDecisionPointEditor.h"
#include "PedestrianItemCast.h"
#include "PedestrianPathStartPointEditor.h"
#include "PedestrianRegionEditor.h"
#include "PedestrianStairEditor.h"
#include "PedestrianTravelDetectorEditor.h"
#include "ReduceSpeedAreaEditor.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathStartPoint.h"
#include "TGraphicsPedestrianTravelDetector.h"
#include "TGraphicsQueueRegionItem.h"
#include "TGraphicsTrafficLightItem.h"
#include "VehicleDetectorEditor.h"
#include "VehicleDrivInfoCollecterEditor.h"
#include "VehicleDrivInfoCollecterProperties.h"
#include "VehicleDrivingProperties.h"
#include "VehicleQueueCounterEditor.h"
#include "VehicleQueueCounterProperties.h"
#include "VehicleTravelDetectorEditor.h"
#include "VehicleTravelDetectorProperties.h"
#include "VertexEditor.h"

// Fills the window's registry with functions that open a window for an item, each filed under a
// purpose and an item kind. Registering opens nothing: a function runs when an item of its kind is
// requested, makes its window if there is none yet, and passes the item on. Windows are kept in
// members or globals, so later requests reuse them. The registry must exist before this runs, and
// since nearly all functions capture the main window, it must not be used after that window is
// gone.
void KOVA::registerItemEditors()
{
    using T = NetItemType;
    // The purpose is part of the key, so one kind can have two entries: a GLinkType item opens
    // LinkModify as editor and LinkProperties as properties.
    const auto editor = ItemEditorRegistry::Purpose::Editor;
    const auto properties = ItemEditorRegistry::Purpose::Properties;
    ItemEditorRegistry& r = *mpItemEditors;

    // --- Editors (a double click, Ctrl+E or the object search window) ---
    r.add<GDeparturePoint>(editor, T::GDeparturePointType,
                           [this](GDeparturePoint* item) { departurePointEditorMade()->openWindow(item); });
    r.add<GDecisionPoint>(editor, T::GDecisionType, [this](GDecisionPoint* item) {
        // The connection is made together with the window and not at each opening. Otherwise every
        // further opening would add a connection, and closeWindow() would run several times for
        // one signal.
        if (!mpDecisionPointModify) {
            mpDecisionPointModify = new DecisionPointModify();
            // The window is not modal: an open or close of a network cancels it first, while its
            // decision point still exists.
            connect(this, &KOVA::signalBeforeOpenNet, mpDecisionPointModify, &DecisionPointModify::closeWindow);
        }
        mpDecisionPointModify->openWindow(item);
    });
    r.add<GSignalLamp>(editor, T::GSignalLampType,
                       [this](GSignalLamp* item) { signalLampWindowMade()->openWindow(item); });
    // A crosswalk lamp has its own item kind and its own window, apart from the vehicle signal
    // lamp above.
    r.add<TGraphicsTrafficLightItem>(editor, T::GCrossWalkTrafficLightType, [this](TGraphicsTrafficLightItem* item) {
        crossWalkLampWindowMade()->openWindow(item);
    });
    // Unlike its neighbours this entry does not make its window. It uses the global connector
    // editor if there is one, and until then a request for a connector does nothing.
    r.add<GConnector>(editor, T::GConnectorType, [](GConnector* item) {
        if (gpConnectorEditor)
            gpConnectorEditor->openEditorWindow(item);
    });
    r.add<GLink>(editor, T::GLinkType, [this](GLink* item) {
        if (!mpLinkModify)
            mpLinkModify = new LinkModify(this);
        mpLinkModify->openWindow(item);
    });
    r.add<GVehicleDrivInfoCollector>(editor, T::GVehicleDrivInfoCollecterType, [this](GVehicleDrivInfoCollector* item) {
        vehicleDrivInfoCollecterEditor()->openWindow(item);
    });
    r.add<GVehicleQueueCounter>(editor, T::GVehicleQueueCounterType, [this](GVehicleQueueCounter* item) {
        vehicleQueueCounterEditor()->openWindow(item, false);
    });
    r.add<GVehicleTravelDetector>(editor, T::GVehicleTravelDetectorType, [this](GVehicleTravelDetector* item) {
        vehicleTravelDetectorEditor()->openWindow(item, false);
    });
    r.add<GVehicleDetector>(editor, T::GVehicleDetectorType,
                            [this](GVehicleDetector* item) { vehicleDetectorEditor()->openWindow(item, false); });
    r.add<GVertex>(editor, T::GVertexType, [this](GVertex* item) {
        if (item->link()) // a free vertex opens nothing
            vertexEditor()->openEditorWindow(item);
    });
    r.add<GReduceSpeedArea>(editor, T::GReduceSpeedAreaType,
                            [this](GReduceSpeedArea* item) { reduceSpeedAreaEditorMade()->openWindow(item, false); });
    r.add<GBusStation>(editor, T::GBusStationType,
                       [this](GBusStation* item) { busStationEditorMade()->openWindow(item, false); });
    r.add<GBusLine>(editor, T::GBusLineType, [this](GBusLine* item) {
        // The pointer is a global, so an editor that other code has already put there is reused
        // instead of a second one being made.
        if (!gpBusLineEditor)
            gpBusLineEditor = new BusLineEditor(this);
        gpBusLineEditor->openWindow(item, false);
    });
    r.add<TGraphicsPedestrianPathStartPoint>(
        editor, T::GPedestrianPathStartPointType,
        [this](TGraphicsPedestrianPathStartPoint* item) { pedestrianPathStartPointEditor()->openWindow(item, false); });
    r.add<TGraphicsPedestrianDecisionPoint>(
        editor, T::GPedestrianDecisionPointType,
        [this](TGraphicsPedestrianDecisionPoint* item) { pedestrianDecisionPointEditor()->openWindow(item, false); });
    // The pedestrian area kinds, as the network library counts them.
    std::vector<int> areaKinds;
    // Counts upwards from the rectangle kind and stops at the first number that is no region type.
    // If n, n+1 and n+2 are region types and n+3 is not, the list holds those three. The area
    // kinds must therefore be consecutive and begin with the rectangle: a kind placed after a gap
    // would get no editor.
    for (int kind = T::GRectPedestrianAreaType; PedestrianItemCast::isRegionType(kind); ++kind)
        areaKinds.push_back(kind);
    // One function serves all the area kinds, so it receives the plain graphics item and finds the
    // area interface itself. An item that yields no area opens nothing.
    r.add(editor, areaKinds, [this](QGraphicsItem* item) {
        IGraphicsRegionItem* area = PedestrianItemCast::region(item);
        if (!area)
            return;
        // Asked first because a queue region is an area as well: without this test it would open
        // in the general area dialog instead of the stair dialog.
        if (auto* stair = dynamic_cast<TGraphicsQueueRegionItem*>(area))
            pedestrianStairEditor()->openWindow(stair);
        else
            pedestrianRegionEditor()->openWindow(area);
    });
    // The kind comes from the item class itself here, not from NetItemType as in the other
    // entries.
    r.add<TGraphicsPedestrianTravelDetector>(
        editor, TGraphicsPedestrianTravelDetector::Type,
        [this](TGraphicsPedestrianTravelDetector* item) { pedestrianTravelDetectorEditor()->openWindow(item); });
    r.add<GGuideArrow>(editor, T::GGuideArrowType, [this](GGuideArrow* item) { guideArrowEditor()->openWindow(item); });

    // --- Property windows (Ctrl+I, also during a run) ---
    r.add<GConnector>(properties, T::GConnectorType, [this](GConnector* item) {
        if (!mpConnectorProperties)
            mpConnectorProperties = new ConnectorProperties();
        mpConnectorProperties->display(item);
    });
    r.add<GLink>(properties, T::GLinkType, [this](GLink* item) {
        if (!mpLinkProperties)
            mpLinkProperties = new LinkProperties();
        // Passes the link held by the graphics item, whereas the link editor above takes the
        // graphics item. The item must therefore still have its link when the window opens.
        mpLinkProperties->display(item->mpLink);
    });
    r.add<GBusLine>(properties, T::GBusLineType, [this](GBusLine* item) {
        if (!mpBusLineProperties)
            mpBusLineProperties = new BusLineProperties(this);
        mpBusLineProperties->display(item);
    });
    r.add<GDecisionPoint>(properties, T::GDecisionType, [this](GDecisionPoint* item) {
        if (!mpDecisionPointProperties)
            mpDecisionPointProperties = new DecisionPointProperties();
        mpDecisionPointProperties->display(item);
    });
    // The cast is made inside the function, so that a failed one still reaches openWindow(), as a
    // null vehicle, instead of ending the request.
    r.add(properties, {T::GVehicleType}, [this](QGraphicsItem* item) {
        // The kernel's vehicle item; an item of the kind that is no running vehicle (not the
        // kernel's class) opens the window with no vehicle.
        vehicleDrivingProperties()->openWindow(dynamic_cast<GVehicle*>(item));
    });
    r.add<GVehicleDrivInfoCollector>(
        properties, T::GVehicleDrivInfoCollecterType,
        [this](GVehicleDrivInfoCollector* item) { vehicleDrivInfoCollecterProperties()->openWindow(item); });
    r.add<GVehicleQueueCounter>(properties, T::GVehicleQueueCounterType, [this](GVehicleQueueCounter* item) {
        vehicleQueueCounterProperties()->openWindow(item);
    });
    r.add<GVehicleTravelDetector>(properties, T::GVehicleTravelDetectorType, [this](GVehicleTravelDetector* item) {
        vehicleTravelDetectorProperties()->openWindow(item);
    });
}

// Read-only access for those who open items; entries are added through the member in
// registerItemEditors(). The registry is dereferenced unchecked, so it must have been made before
// the first call.
const ItemEditorRegistry& KOVA::itemEditors() const
{
    return *mpItemEditors;
}
