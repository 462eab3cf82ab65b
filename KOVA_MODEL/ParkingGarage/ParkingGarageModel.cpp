#include "ParkingGarageModel.h"

#include "ParkingGarageModelNet.h"
#include "ParkingGarageModelSimu.h"

ParkingGarageModel::ParkingGarageModel() = default;

ParkingGarageModel::~ParkingGarageModel()
{
    unload();
}

void ParkingGarageModel::init(bool)
{
    if (mpSimu)
        return;
    mpSimu = std::make_unique<ParkingGarageModelSimu>();
    mpNet = std::make_unique<ParkingGarageModelNet>();
}

IModelGui* ParkingGarageModel::modelGui()
{
    return nullptr;
}

IModelNet* ParkingGarageModel::modelNet()
{
    return mpNet.get();
}

IModelSimu* ParkingGarageModel::modelSimu()
{
    return mpSimu.get();
}

void ParkingGarageModel::unload()
{
    mpSimu.reset();
    mpNet.reset();
}
