/*
 * Finds the manager of the active pedestrian model and remembers which manager holds the settings,
 * through a pointer that clears itself when that manager is destroyed.
 */
#include "PedestrianModelAccess.h"

#include <QPointer>

#include "ModelManager.h"
#include "ModelTypes.h"
#include "PedestrianModel.h"
#include "PedestriansManager.h"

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
    // The holder counts only while it is also the active manager; after a switch to another
    // manager the answer is null until setSettingsHolder names that one.
    return active && active == gpSettingsHolder ? active : nullptr;
}

QList<long> pathIdsFrom(long)
{
    return {};
}

void selectPath(long) {}

void reconcileDecisionPoints() {}

} // namespace PedestrianModelAccess
