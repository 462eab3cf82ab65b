// The manager's part in the plug-in's dynamic parameters: the time base of the moment (the run's
// real start and the present, from the manager's clock) and the dynamic flag of the run. The
// rewriting itself is DynamicParameters'.
#include "VehicleDrivingManagerTask.h"

#include "DynamicParameters.h"
#include "SimuThreadClock.h"

void VehicleDrivingManagerTask::reSetDispatchParameters(const QList<Online::DispatchInterval>& params)
{
    if (DynamicParameters::reSetDispatchParameters(params, DynamicParameters::timeBase(mpClock->nowMSecs(), mConfig)))
        setDynaSetted(true);
}

void VehicleDrivingManagerTask::reSetFlowRatioParameters(const QList<Online::DecipointFlowRatioByInterval>& params)
{
    if (DynamicParameters::reSetFlowRatioParameters(params, DynamicParameters::timeBase(mpClock->nowMSecs(), mConfig)))
        setDynaSetted(true);
}

void VehicleDrivingManagerTask::reSetSignalContralParameters(const QList<Online::SignalContralParam>& params)
{
    DynamicParameters::reSetSignalContralParameters(params);
}
