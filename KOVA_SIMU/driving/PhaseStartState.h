// What a vehicle driven by a worker may read of a vehicle on another road. The driving workers
// step the links given to them in parallel, each link's vehicles front-most first; a vehicle
// that looks past its own link (through a lane connector to the next link, along a virtual lane)
// would otherwise read a vehicle that another worker may be stepping at that moment, or that the
// same worker stepped before or after it as the order of its links had it. So every vehicle of the
// workers' links has a record of its state at the start of the workers' phase, taken before the
// vehicle's first step of the phase by the worker that drives its link or, when a worker of another
// road reads it first, by that worker (PhaseStartPart.h); while a worker drives a link, whatever it
// reads of a vehicle that started the phase on another road comes from that record. The answer is
// then the same for every worker count, one included. Vehicles of the same link are driven by one
// worker in one order and are read as they stand. Outside the workers' phase (the manager's lists,
// between batches, the window) every read is live.
#pragma once

#include "KovaSimuGlobal.h"

class ISection;
class VehicleDriving;

// A vehicle's state at the start of the workers' phase of one batch (speeds in pixels per
// second, accelerations in pixels per second squared).
struct PhaseStartState
{
    long batch = -1; // the batch whose workers' phase the record is of; -1: none taken
    const ISection* road = nullptr;
    double speed = 0;
    double acceleration = 0;
    int tracingType = 0;
    int targetLaneDiff = 0;
    int traceSegmentIndex = 0;
    int tracePointCount = 0;
    bool laneChangePhase = false;
};

namespace phasestart {

// The link the calling worker drives now and the batch; set by the worker for the length of the
// link's drive (LinkScope), unset elsewhere.
struct DrivenLink
{
    long batch = -1;
    const ISection* link = nullptr;
    // The batch's records are taken in the workers' phase (the manager's run says so for each
    // batch); when false, a vehicle whose record nobody took is read live.
    bool takesRecords = false;
};

// Defined in VehicleDrivingHistory.cpp beside the stepped-vehicle marker.
extern KOVA_SIMU_STEP_THREAD DrivenLink tDriven KOVA_SIMU_STEP_TLS;

// Marks the calling worker as driving the link in the batch until the scope ends.
class LinkScope
{
public:
    LinkScope(long batch, const ISection* link, bool takesRecords = false) : mOuter(tDriven)
    {
        tDriven = {batch, link, takesRecords};
    }
    ~LinkScope() { tDriven = mOuter; }
    LinkScope(const LinkScope&) = delete;
    LinkScope& operator=(const LinkScope&) = delete;

private:
    DrivenLink mOuter;
};

} // namespace phasestart
