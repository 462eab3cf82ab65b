#include "PubModelGui.h"

#include "ActiveParts.h"

using namespace pubmodel;
using T = ModelTypes;

PubModelGui::~PubModelGui() = default;

QList<QAction*> PubModelGui::actions()
{
    QList<QAction*> all;
    forEachPart<IModelGui>({T::tollStation, T::toolsModel, T::roadWorkZoneModel, T::emissionsModel,
                            T::generalStatisticsModel, T::junctionModel, T::parkingGarage},
                           [&](IModelGui* gui) {
                               all.append(gui->actions());
                               return false;
                           });
    return all;
}
