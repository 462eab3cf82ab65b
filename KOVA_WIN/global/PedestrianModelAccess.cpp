#include "PedestrianModelAccess.h"

#include <algorithm>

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
    auto* model = dynamic_cast<PedestrianModel*>(gpModelManager->findModel(ModelTypes::pedestrianModel));
    return model ? model->getPedestriansManager() : nullptr;
}

PedestriansManager* settingsHolder()
{
    return HeadlessReadHooks::pedestrianSettingsHolder();
}

QList<long> pathIdsFrom(long pointId)
{
    QList<long> ids;
    if (PedestriansManager* holder = manager())
        for (PedestrianPath* path : holder->getAllPedestrianPaths())
            if (path && path->getStartPoint() && path->getStartPoint()->getId() == pointId)
                ids.append(path->getId());
    std::sort(ids.begin(), ids.end());
    return ids;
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
