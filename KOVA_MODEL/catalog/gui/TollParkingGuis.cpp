// The GUI parts of the toll station and roadside parking models, registered from the GUI library
// until their windows move into gui/ folders of their own model folders, where each model
// registers its part (as ToolsModel/gui/ToolsModelGui.cpp does).
#include "GMapTool.h" // the toll GUI part owns its map tools
#include "ModelGuiFactories.h"
#include "ParkingGarageModelGui.h"
#include "ParkingGarageModelSimu.h"
#include "TollStationModelGui.h"
#include "TollStationModelSimu.h"

namespace {
// The toll GUI part hears of a run's start and stop on the thread that starts and stops it.
const ModelGuiRegistration
    tollStationGuiRegistration(ModelTypes::tollStation,
                               makeGuiJoinedToRun<TollStationModelSimu, TollStationModelGui, Qt::DirectConnection>);
const ModelGuiRegistration
    parkingGarageGuiRegistration(ModelTypes::parkingGarage,
                                 makeGuiJoinedToRun<ParkingGarageModelSimu, ParkingGarageModelGui>);
} // namespace
