#include "ParkingGarageModel.h"

#include "ParkingGarageModelGui.h"
#include "ParkingGarageModelNet.h"
#include "ParkingGarageModelSimu.h"

void ParkingGarageModel::init(bool)
{
    if (mParts.made())
        return;
    auto* simu = mParts.makeSimu<ParkingGarageModelSimu>();
    mParts.makeNet<ParkingGarageModelNet>();
    ModelParts::connectRunSignals(simu, mParts.makeGui<ParkingGarageModelGui>());
}
