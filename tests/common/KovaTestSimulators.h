// Simulators a test owns, published as the run's set (RunContext) for the life of the scope: the
// slots of the simulators handed in are filled, the others stay empty; the set is withdrawn at
// the end unless something published another meanwhile. Test thread only, while no run goes on.
#pragma once
#include "RunContext.h"

namespace simutest {

class PublishedSimulators
{
public:
    template <typename... Simulator> explicit PublishedSimulators(Simulator*... simulators)
    {
        (put(simulators), ...);
        RunContext::publishSimulators(&mSet);
    }
    ~PublishedSimulators()
    {
        if (RunContext::simulators() == &mSet)
            RunContext::publishSimulators(nullptr);
    }
    PublishedSimulators(const PublishedSimulators&) = delete;
    PublishedSimulators& operator=(const PublishedSimulators&) = delete;

private:
    void put(BusLineSimulator* simulator) { mSet.busLines = simulator; }
    void put(SignalContralSimulator* simulator) { mSet.signalControl = simulator; }
    void put(VehicleDetectorSimulator* simulator) { mSet.vehicleDetectors = simulator; }
    void put(VehicleDrivInfoCollecterSimulator* simulator) { mSet.collectors = simulator; }
    void put(VehicleQueueCounterSimulator* simulator) { mSet.queueCounters = simulator; }
    void put(VehicleTravelDetectorSimulator* simulator) { mSet.travelDetectors = simulator; }

    RunContext::Simulators mSet;
};

} // namespace simutest
