// The pedestrian model has no GUI part of its own: in its turn among the models' GUI layouts the
// window's pedestrian tool bar goes to the top tool bar area.
#include <QMainWindow>
#include <QToolBar>

#include "GuiInterface.h"
#include "ModelGuiFactories.h"

namespace {
void placePedestrianToolBar(IKovaModel*, GuiInterface* gui)
{
    if (QToolBar* pedestrianBar = gui->pedestrianToolBar())
        gui->mainWindow()->addToolBar(Qt::TopToolBarArea, pedestrianBar);
}

const ModelGuiPlaceRegistration pedestrianToolBarPlace(ModelTypes::pedestrianModel, placePedestrianToolBar);
} // namespace
