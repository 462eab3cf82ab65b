#include "PedestrianModel.h"

#include "PedestrianModelSimu.h"
#include "PedestriansManager.h"

PedestrianModel::~PedestrianModel()
{
    unload();
}

void PedestrianModel::init(bool enabled)
{
    Q_UNUSED(enabled)
    if (mpManager)
        return;
    mpManager = new PedestriansManager();
    mpSimu = new PedestrianModelSimu(mpManager);
}

IModelSimu* PedestrianModel::modelSimu()
{
    return mpSimu;
}

void PedestrianModel::unload()
{
    delete mpSimu;
    mpSimu = nullptr;
    delete mpManager;
    mpManager = nullptr;
}
