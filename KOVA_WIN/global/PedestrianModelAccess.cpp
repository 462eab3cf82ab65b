/*
 * Finds the active pedestrian model's manager afresh on each call and forwards the dialogs' path
 * requests to it, so no pointer is kept that a model change could leave stale.
 */
#include "PedestrianModelAccess.h"

#include "HeadlessReadHooks.h"
#include "ModelManager.h"
#include "ModelTypes.h"
#include "PedestrianModel.h"
#include "PedestrianPath.h"
#include "PedestriansManager.h"
#include "TGraphicsPedestrianPathStartPoint.h"

namespace PedestrianModelAccess {

PedestriansManager* manager()
{
    if (!gpModelManager)
        return nullptr;
    // The cast gives null both for no model and for one of another class, so callers need a single
    // null check.
    auto* model = dynamic_cast<PedestrianModel*>(gpModelManager->findModel(ModelTypes::pedestrianModel));
    return model ? model->getPedestriansManager() : nullptr;
}

PedestriansManager* settingsHolder()
{
    return HeadlessReadHooks::pedestrianSettingsHolder();
}

QList<long> pathIdsFrom(long pointId)
{
    PedestriansManager* holder = manager();
    return holder ? holder->getPedestrianPathIdsByStartPointId(pointId) : QList<long>();
}

void selectPath(long pathId)
{
    if (PedestriansManager* holder = manager())
        holder->selectPedestrianPath(pathId);
}

void reconcileDecisionPoints()
{
    if (PedestriansManager* holder = manager())
        holder->verifyDecisionPointConfigInfo();
}

} // namespace PedestrianModelAccess
