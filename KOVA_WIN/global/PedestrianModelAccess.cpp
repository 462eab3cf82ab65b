#include "PedestrianModelAccess.h"

#include <QPointer>

#include <algorithm>

#include "ModelManager.h"
#include "ModelTypes.h"
#include "PedestrianModel.h"
#include "PedestrianPath.h"
#include "PedestriansManager.h"
#include "TGraphicsPedestrianPathStartPoint.h"

namespace {
// Cleared when that manager goes (a new one must never pass for it).
QPointer<PedestriansManager> gpSettingsHolder;
} // namespace

namespace PedestrianModelAccess {

PedestriansManager* manager()
{
    if (!gpModelManager)
        return nullptr;
    auto* model = dynamic_cast<PedestrianModel*>(gpModelManager->findModel(ModelTypes::pedestrianModel));
    return model ? model->getPedestriansManager() : nullptr;
}

void setSettingsHolder(PedestriansManager* holder)
{
    gpSettingsHolder = holder;
}

PedestriansManager* settingsHolder()
{
    PedestriansManager* active = manager();
    return active && active == gpSettingsHolder ? active : nullptr;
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
