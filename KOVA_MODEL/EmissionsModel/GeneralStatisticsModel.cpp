#include "GeneralStatisticsModel.h"

#include "GeneralStatisticsModelSimu.h"

GeneralStatisticsModel::GeneralStatisticsModel() = default;

// The model manager destroys released models without unload; the part must not outlive them.
GeneralStatisticsModel::~GeneralStatisticsModel()
{
    delete mpSimu;
}

void GeneralStatisticsModel::init(bool)
{
    if (!mpSimu)
        mpSimu = new GeneralStatisticsModelSimu();
}

IModelSimu* GeneralStatisticsModel::modelSimu()
{
    return mpSimu;
}

void GeneralStatisticsModel::unload()
{
    delete mpSimu;
    mpSimu = nullptr;
}
