/*
 * Gives the model its simulation part on the first init.
 */
#include "GeneralStatisticsModel.h"

#include "GeneralStatisticsModelSimu.h"

void GeneralStatisticsModel::init(bool)
{
    if (!mParts.simu())
        mParts.makeSimu<GeneralStatisticsModelSimu>();
}
