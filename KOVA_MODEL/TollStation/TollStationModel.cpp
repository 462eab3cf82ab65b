/*
 * Makes the Simu part before the Gui part that listens to it; false just stores the flag and
 * leaves existing parts alone.
 */
#include "TollStationModel.h"

#include "TollStationModelNet.h"
#include "TollStationModelSimu.h"

void TollStationModel::init(bool enabled)
{
    mEnabled = enabled;
    if (!enabled)
        return;
    mParts.makeSimu<TollStationModelSimu>();
    mParts.makeNet<TollStationModelNet>();
    mParts.makeRegisteredGui(ModelTypes::tollStation, *this);
}
