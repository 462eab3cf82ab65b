/*
 * Makes the model's simulation, network and GUI parts once, in that order, guarded by
 * mParts.made().
 */
#include "RoadWorkZoneModel.h"

#include "RoadWorkZoneModelNet.h"
#include "RunSignalModelSimu.h"

void RoadWorkZoneModel::init(bool)
{
    if (mParts.made())
        return;
    mParts.makeSimu<RunSignalModelSimu>();
    mParts.makeNet<RoadWorkZoneModelNet>();
    mParts.makeRegisteredGui(ModelTypes::roadWorkZoneModel, *this);
}
