// The per-batch zone checks of the manager thread: road-work, accident and limited zones appear
// when their start time comes and leave when their duration has passed, accident zones switch
// to their next active interval, and reconstructions are wound down once no vehicle needs the
// borrowed lanes. Zone times are whole seconds of simulated time, "now" the simulated ms of the
// batch. Each check walks a copy of its scene list.
//
// A reconstruction's geometry changes run in the GUI thread (its signals are queued there when
// the manager emits them from its own thread); the manager polls the item's flags every 1 ms
// through its clock until the GUI thread is done, so the GUI thread must keep processing events
// during a run (the run class's event loop does).
#pragma once
#include "KovaSimuGlobal.h"

class GReconstruction;
class SimuThreadClock;

class KOVA_SIMU_EXPORT EventZoneChecks
{
public:
    // Polls through the clock given (the system clock when null).
    explicit EventZoneChecks(SimuThreadClock* clock = nullptr);

    // The six checks in the manager's order.
    void runAll();

    void roadWorkZoneCheck();
    void accidentZoneCheck();
    void limitedZoneCheck();
    void reconstructionCheck();
    void futureRoadWorkZoneCheck();
    void futureAccidentZoneCheck();

private:
    // Simulated time of the batch, ms, truncated.
    static long long now();
    // Emits the revert, waits while the passageway is marked closed and hides the item.
    void revert(GReconstruction* reconstruction);
    template <typename Pred> void waitWhile(Pred busy);

    SimuThreadClock* mpClock;
};
