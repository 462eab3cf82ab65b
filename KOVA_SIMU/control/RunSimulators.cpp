/*
 * Builds one run's simulators and owns them, while other code reaches them through a view of plain
 * pointers. Construction does not publish that view; the destructor only withdraws it.
 */
#include "RunSimulators.h"

#include "BusLineSimulator.h"
#include "SignalContralSimulator.h"
#include "VehicleDetectorSimulator.h"
#include "VehicleDrivInfoCollecterSimulator.h"
#include "VehicleQueueCounterSimulator.h"
#include "VehicleTravelDetectorSimulator.h"

RunSimulators::RunSimulators()
    : mBusLines(std::make_unique<BusLineSimulator>()), mSignalControl(std::make_unique<SignalContralSimulator>()),
      mVehicleDetectors(std::make_unique<VehicleDetectorSimulator>()),
      mCollectors(std::make_unique<VehicleDrivInfoCollecterSimulator>()),
      mQueueCounters(std::make_unique<VehicleQueueCounterSimulator>()),
      mTravelDetectors(std::make_unique<VehicleTravelDetectorSimulator>())
{
    mView.busLines = mBusLines.get();
    mView.signalControl = mSignalControl.get();
    mView.vehicleDetectors = mVehicleDetectors.get();
    mView.collectors = mCollectors.get();
    mView.queueCounters = mQueueCounters.get();
    mView.travelDetectors = mTravelDetectors.get();
}

// SimuRun builds the new set before the old one is destroyed and publishes it afterwards, so the
// old set still finds its own view here and clears it; a set whose view is not the published one
// leaves the pointer alone.
RunSimulators::~RunSimulators()
{
    // Not published any more: a reader finding a freed set would be a fault of the publisher.
    if (RunContext::simulators() == &mView)
        RunContext::publishSimulators(nullptr);
}
