// The one place where an item class gets its editor or property window: each entry names the
// view's request for the class and opens the window, made at its first opening and kept until
// the window releases its editors (KOVAShutdown.cpp). The item classes are complete here, as
// connecting the view's requests to functions needs them. GUI thread only.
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
#include "IVehicle.h"
#include "ItemEditorRegistry.h"
#include "KovaWinGlobals.h"
#include "LinkModify.h"
#include "LinkProperties.h"
#include "NetItemType.h"
#include "PedestrianDecisionPointEditor.h"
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

void KOVA::registerItemEditors()
{
    using V = GraphicsView;
    const auto editor = ItemEditorRegistry::Purpose::Editor;
    const auto properties = ItemEditorRegistry::Purpose::Properties;
    ItemEditorRegistry& r = *mpItemEditors;

    // --- Editors (a double click, Ctrl+E or the object search window) ---
    r.add<GDeparturePoint>(editor, &V::forDeparturePointEditorOpen, [this](GDeparturePoint* item) {
        if (item)
            departurePointEditorMade()->openWindow(item);
    });
    r.add<GDecisionPoint>(editor, &V::forDecisionPointModifyOpen, [this](GDecisionPoint* item) {
        if (!item)
            return;
        if (!mpDecisionPointModify)
            mpDecisionPointModify = new DecisionPointModify();
        mpDecisionPointModify->openWindow(item);
    });
    r.add<GSignalLamp>(editor, &V::forSignalLampEditor, [this](GSignalLamp* item) {
        if (item)
            signalLampWindowMade()->openWindow(item);
    });
    r.add<TGraphicsTrafficLightItem>(editor, &V::forTGraphicsTrafficLightEditor,
                                     [this](TGraphicsTrafficLightItem* item) {
                                         if (item)
                                             crossWalkLampWindowMade()->openWindow(item);
                                     });
    r.add<GConnector>(editor, &V::forConnectorEditor, [](GConnector* item) {
        if (gpConnectorEditor && item)
            gpConnectorEditor->openEditorWindow(item);
    });
    r.add<GLink>(editor, &V::forLinkModify, [this](GLink* item) {
        if (!item)
            return;
        if (!mpLinkModify)
            mpLinkModify = new LinkModify(this);
        mpLinkModify->openWindow(item);
    });
    r.add<GVehicleDrivInfoCollector>(editor, &V::forVehicleDrivInfoCollecterEditor,
                                     [this](GVehicleDrivInfoCollector* item) {
                                         if (item)
                                             vehicleDrivInfoCollecterEditor()->openWindow(item);
                                     });
    r.add<GVehicleQueueCounter>(editor, &V::forVehicleQueueCounterEditor, [this](GVehicleQueueCounter* item) {
        if (item)
            vehicleQueueCounterEditor()->openWindow(item, false);
    });
    r.add<GVehicleTravelDetector>(editor, &V::forVehicleTravelDetectorEditor, [this](GVehicleTravelDetector* item) {
        if (item)
            vehicleTravelDetectorEditor()->openWindow(item, false);
    });
    r.add<GVehicleDetector>(editor, &V::forVehicleDetectorEditor, [this](GVehicleDetector* item) {
        if (item)
            vehicleDetectorEditor()->openWindow(item, false);
    });
    r.add<GVertex>(editor, &V::forVertexEditor, [this](GVertex* item) {
        if (item)
            vertexEditor()->openEditorWindow(item);
    });
    r.add<GReduceSpeedArea>(editor, &V::forReduceSpeedAreaEditor, [this](GReduceSpeedArea* item) {
        if (item)
            reduceSpeedAreaEditorMade()->openWindow(item, false);
    });
    r.add<GBusStation>(editor, &V::forBusStationEditor, [this](GBusStation* item) {
        if (item)
            busStationEditorMade()->openWindow(item, false);
    });
    r.add<GBusLine>(editor, &V::forBusLineEditor, [this](GBusLine* item) {
        if (!item)
            return;
        if (!gpBusLineEditor)
            gpBusLineEditor = new BusLineEditor(this);
        gpBusLineEditor->openWindow(item, false);
    });
    r.add<TGraphicsPedestrianPathStartPoint>(editor, &V::forPedestrianPathStartPointEditor,
                                             [this](TGraphicsPedestrianPathStartPoint* item) {
                                                 if (item)
                                                     pedestrianPathStartPointEditor()->openWindow(item, false);
                                             });
    r.add<TGraphicsPedestrianDecisionPoint>(editor, &V::forPedestrianDecisionPointEditor,
                                            [this](TGraphicsPedestrianDecisionPoint* item) {
                                                if (item)
                                                    pedestrianDecisionPointEditor()->openWindow(item, false);
                                            });
    r.add<IGraphicsRegionItem>(editor, &V::forPedestrianRegionEditor, [this](IGraphicsRegionItem* item) {
        if (!item)
            return;
        if (auto* stair = dynamic_cast<TGraphicsQueueRegionItem*>(item))
            pedestrianStairEditor()->openWindow(stair);
        else
            pedestrianRegionEditor()->openWindow(item);
    });
    r.add<QGraphicsItem>(editor, &V::forPedestrianTravelDetectorEditor, [this](QGraphicsItem* item) {
        // Only an end of a pedestrian travel detector; any other item is ignored.
        if (item && item->type() == TGraphicsPedestrianTravelDetector::Type)
            pedestrianTravelDetectorEditor()->openWindow(static_cast<TGraphicsPedestrianTravelDetector*>(item));
    });
    r.add<GGuideArrow>(editor, &V::forGuideArrowEditor, [this](GGuideArrow* item) {
        if (item)
            guideArrowEditor()->openWindow(item);
    });

    // --- Property windows (Ctrl+I, also during a run) ---
    r.add<GConnector>(properties, &V::forConnectorProperties, [this](GConnector* item) {
        if (!item)
            return;
        if (!mpConnectorProperties)
            mpConnectorProperties = new ConnectorProperties();
        mpConnectorProperties->display(item);
    });
    r.add<GLink>(properties, &V::forLinkProperties, [this](GLink* item) {
        if (!item)
            return;
        if (!mpLinkProperties)
            mpLinkProperties = new LinkProperties();
        mpLinkProperties->display(item->mpLink);
    });
    r.add<GBusLine>(properties, &V::forBusLineProperties, [this](GBusLine* item) {
        if (!item)
            return;
        if (!mpBusLineProperties)
            mpBusLineProperties = new BusLineProperties(this);
        mpBusLineProperties->display(item);
    });
    r.add<GDecisionPoint>(properties, &V::forDecisionPointProperties, [this](GDecisionPoint* item) {
        if (!mpDecisionPointProperties)
            mpDecisionPointProperties = new DecisionPointProperties();
        mpDecisionPointProperties->display(item);
    });
    r.add<IVehicle>(properties, &V::forVehicleDrivingProperties, [this](IVehicle* item) {
        // Anything but a running vehicle opens the window with no vehicle.
        GVehicle* vehicle = dynamic_cast<GVehicle*>(item);
        if (vehicle && vehicle->type() != NetItemType::GVehicleType)
            vehicle = nullptr;
        vehicleDrivingProperties()->openWindow(vehicle);
    });
    r.add<GVehicleDrivInfoCollector>(properties, &V::forVehicleDrivInfoCollecterProperties,
                                     [this](GVehicleDrivInfoCollector* item) {
                                         if (item)
                                             vehicleDrivInfoCollecterProperties()->openWindow(item);
                                     });
    r.add<GVehicleQueueCounter>(properties, &V::forVehicleQueueCounterProperties, [this](GVehicleQueueCounter* item) {
        if (item)
            vehicleQueueCounterProperties()->openWindow(item);
    });
    r.add<GVehicleTravelDetector>(properties, &V::forVehicleTravelDetectorProperties,
                                  [this](GVehicleTravelDetector* item) {
                                      if (item)
                                          vehicleTravelDetectorProperties()->openWindow(item);
                                  });
}

const ItemEditorRegistry& KOVA::itemEditors() const
{
    return *mpItemEditors;
}

// The window's named slots for the editors that scripts and callers reach by name.
void KOVA::doVehicleDrivInfoCollecterEditor(GVehicleDrivInfoCollector* pItem)
{
    mpItemEditors->open(ItemEditorRegistry::Purpose::Editor, pItem);
}

void KOVA::doTGraphicsTrafficLightEditor(TGraphicsTrafficLightItem* pItem)
{
    mpItemEditors->open(ItemEditorRegistry::Purpose::Editor, pItem);
}

void KOVA::doPedestrianPathStartPointEditor(TGraphicsPedestrianPathStartPoint* pItem)
{
    mpItemEditors->open(ItemEditorRegistry::Purpose::Editor, pItem);
}

void KOVA::doPedestrianDecisionPointEditor(TGraphicsPedestrianDecisionPoint* pItem)
{
    mpItemEditors->open(ItemEditorRegistry::Purpose::Editor, pItem);
}

void KOVA::doPedestrianRegionEditor(IGraphicsRegionItem* pItem)
{
    mpItemEditors->open(ItemEditorRegistry::Purpose::Editor, pItem);
}

void KOVA::doGuideArrowEditor(GGuideArrow* pItem)
{
    mpItemEditors->open(ItemEditorRegistry::Purpose::Editor, pItem);
}

void KOVA::doVehicleDrivingProperties(IVehicle* pItem)
{
    mpItemEditors->open(ItemEditorRegistry::Purpose::Properties, pItem);
}
