#include "ParkingGarageModelSimu.h"

void ParkingGarageModelSimu::beforeStart(bool&)
{
    mLastPeriodicSecond = 0;
    emit beforeSimulateStart();
}

void ParkingGarageModelSimu::afterStop()
{
    emit afterSimulateStop();
}
