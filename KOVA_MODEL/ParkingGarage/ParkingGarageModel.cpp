/*
 * Makes the run, network and GUI parts in that order, once; a repeated init returns early.
 */
#include "ParkingGarageModel.h"

#include "ParkingGarageModelNet.h"
#include "ParkingGarageModelSimu.h"

void ParkingGarageModel::init(bool)
{
    if (mParts.made())
        return;
    mParts.makeSimu<ParkingGarageModelSimu>();
    mParts.makeNet<ParkingGarageModelNet>();
    mParts.makeRegisteredGui(ModelTypes::parkingGarage, *this);
}
