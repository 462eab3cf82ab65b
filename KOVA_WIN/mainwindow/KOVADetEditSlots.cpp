// The main window's slots that open the element editors, the display options and the detector
// windows, and the windows themselves, each made at its first use and kept until release
// (KOVAShutdown.cpp). GUI thread only.
#include "KOVA.h"

#include "DisplayConfigurationEditor.h"
#include "GMapToolEditAccidentZone.h"
#include "GVehicle.h"
#include "NetItemType.h"
#include "VehicleDetectorEditor.h"
#include "VehicleDrivInfoCollecterEditor.h"
#include "VehicleDrivInfoCollecterProperties.h"
#include "VehicleDrivingProperties.h"
#include "VehicleQueueCounterEditor.h"
#include "VehicleQueueCounterProperties.h"
#include "VehicleTravelDetectorEditor.h"
#include "VehicleTravelDetectorProperties.h"
#include "VertexEditor.h"

// The member pointer doubles as the made-already flag: while it is null the call builds the
// window, and afterwards the same object comes back. Code that deletes the window must also null
// the pointer, or the next call returns a dangling one. The test takes no lock, so calls must stay
// on one thread.
VehicleDrivInfoCollecterEditor* KOVA::vehicleDrivInfoCollecterEditor()
{
    if (!mpVehicleDrivInfoCollecterEditor)
        mpVehicleDrivInfoCollecterEditor = new VehicleDrivInfoCollecterEditor(this);
    return mpVehicleDrivInfoCollecterEditor;
}

VehicleDrivInfoCollecterProperties* KOVA::vehicleDrivInfoCollecterProperties()
{
    if (!mpVehicleDrivInfoCollecterProperties)
        mpVehicleDrivInfoCollecterProperties = new VehicleDrivInfoCollecterProperties(this);
    return mpVehicleDrivInfoCollecterProperties;
}

VehicleQueueCounterEditor* KOVA::vehicleQueueCounterEditor()
{
    if (!mpVehicleQueueCounterEditor)
        mpVehicleQueueCounterEditor = new VehicleQueueCounterEditor(this);
    return mpVehicleQueueCounterEditor;
}

VehicleQueueCounterProperties* KOVA::vehicleQueueCounterProperties()
{
    if (!mpVehicleQueueCounterProperties)
        mpVehicleQueueCounterProperties = new VehicleQueueCounterProperties(this);
    return mpVehicleQueueCounterProperties;
}

VehicleTravelDetectorEditor* KOVA::vehicleTravelDetectorEditor()
{
    if (!mpVehicleTravelDetectorEditor)
        mpVehicleTravelDetectorEditor = new VehicleTravelDetectorEditor(this);
    return mpVehicleTravelDetectorEditor;
}

VehicleTravelDetectorProperties* KOVA::vehicleTravelDetectorProperties()
{
    if (!mpVehicleTravelDetectorProperties)
        mpVehicleTravelDetectorProperties = new VehicleTravelDetectorProperties(this);
    return mpVehicleTravelDetectorProperties;
}

VertexEditor* KOVA::vertexEditor()
{
    // Built with null instead of the main window, so Qt's parent-child cleanup of the main window
    // does not reach it and it needs an explicit delete.
    if (!mpVertexEditor)
        mpVertexEditor = new VertexEditor(nullptr);
    return mpVertexEditor;
}

VehicleDetectorEditor* KOVA::vehicleDetectorEditor()
{
    if (!mpVehicleDetectorEditor)
        mpVehicleDetectorEditor = new VehicleDetectorEditor(this);
    return mpVehicleDetectorEditor;
}

DisplayConfigurationEditor* KOVA::displayConfigurationEditor()
{
    if (!mpDisplayConfigurationEditor)
        mpDisplayConfigurationEditor = new DisplayConfigurationEditor(this);
    return mpDisplayConfigurationEditor;
}

void KOVA::editDispConfig()
{
    // Going through the accessor lets the first click build the window, so no null check is needed
    // here.
    displayConfigurationEditor()->openWindow();
    // sender() names the triggering action only while this slot runs from a signal; a direct call
    // hands on null.
    messageToolButton(sender());
}

// doVehicleDrivingProperties calls this directly to open the window with no vehicle when its item
// is null or not a vehicle item.
VehicleDrivingProperties* KOVA::vehicleDrivingProperties()
{
    if (!mpVehicleDrivingProperties)
        mpVehicleDrivingProperties = new VehicleDrivingProperties();
    return mpVehicleDrivingProperties;
}

// Unlike the window accessors, each call makes a new tool and keeps no pointer to it, so the
// caller must take charge of the result.
GMapTool* KOVA::createAccidentZoneTool()
{
    return new GMapToolEditAccidentZone(ui.actionAccidentZone);
}
