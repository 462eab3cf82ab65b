// The simulators of one run: runtime signal control, the loop detectors, data collectors, queue
// counters and travel-time detectors, and the bus lines' statistics. The run object (SimuRun)
// owns a set and makes a new one for each fresh start, so that nothing one run left in them
// (a plug-in's signal controllers and the lamps they took over, say) reaches the next; it
// publishes the set through RunContext, where the kernel threads, the result writer and the
// simulation interface's queries find it. Made and destroyed on the GUI thread while no run's
// threads exist.
#pragma once
#include <memory>

#include "KovaSimuGlobal.h"
#include "RunContext.h"

class KOVA_SIMU_EXPORT RunSimulators
{
public:
    RunSimulators();
    ~RunSimulators();
    RunSimulators(const RunSimulators&) = delete;
    RunSimulators& operator=(const RunSimulators&) = delete;

    // The set as RunContext publishes it; every member is set.
    const RunContext::Simulators& view() const { return mView; }

private:
    std::unique_ptr<BusLineSimulator> mBusLines;
    std::unique_ptr<SignalContralSimulator> mSignalControl;
    std::unique_ptr<VehicleDetectorSimulator> mVehicleDetectors;
    std::unique_ptr<VehicleDrivInfoCollecterSimulator> mCollectors;
    std::unique_ptr<VehicleQueueCounterSimulator> mQueueCounters;
    std::unique_ptr<VehicleTravelDetectorSimulator> mTravelDetectors;
    RunContext::Simulators mView;
};
