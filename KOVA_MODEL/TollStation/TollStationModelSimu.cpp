#include "TollStationModelSimu.h"

void TollStationModelSimu::beforeStart(bool&)
{
    mLastUpdateSecond = 0;
    emit beforeSimulateStart();
}

void TollStationModelSimu::afterStop()
{
    emit afterSimulateStop();
}
