#include "ParkingGarageModel.h"

#include "ParkingGarageModelGui.h"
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
    mpGui = std::make_unique<ParkingGarageModelGui>();
    QObject::connect(mpSimu.get(), &ParkingGarageModelSimu::beforeSimulateStart, mpGui.get(),
                     &ParkingGarageModelGui::beforeStartSim);
    QObject::connect(mpSimu.get(), &ParkingGarageModelSimu::afterSimulateStop, mpGui.get(),
                     &ParkingGarageModelGui::afterStopSim);
}

IModelGui* ParkingGarageModel::modelGui()
{
    return mpGui.get();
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
    mpGui.reset();
}
