// Wall time of the parts of the manager's batch loop, summed over a run, so that a benchmark can
// say which part keeps the workers waiting. The manager thread owns and writes it (one clock read
// per part and batch); read it once the manager has ended. Not a result of the run: nothing the
// vehicles compute depends on it.
#pragma once
#include <array>
#include <chrono>

struct BatchPartTimes
{
    enum Part {
        Workers,           // waiting for the driving workers to finish their links
        HandedBack,        // the lane leaders the workers handed back
        BeforeLamps,       // pause, plug-in parameters, generation, pacing
        LampsAndDetectors, // lamps, detectors and zones, model and plug-in hooks
        LaneLists,         // the run image refresh and the registry's lane lists
        LinkRecords,       // the link distribution: each record's vehicles, rebalancing
        ConnectorList,     // collecting the vehicles on connectors
        Connectors,        // driving them
        PhaseStart,        // handing the phase-start records to the workers, who take them as they drive
        Wake,              // waking the workers, listeners
        PartCount
    };

    std::array<double, PartCount> seconds{};
    // Of HandedBack and Connectors: planning who follows whom.
    double planSeconds = 0;
    // Of planSeconds: the lane leaders' plans.
    double leaderPlanSeconds = 0;
    // Of HandedBack, in a run whose batches hand their ready lane leaders out in turn from the
    // one pool ([0]) and by the worker that handed each back ([1]), so that both ways meet the
    // same load of the machine: each way's seconds and batches.
    std::array<double, 2> leaderWaySeconds{};
    std::array<long, 2> leaderWayBatches{};

    // Starts the clock of the batch's first part.
    void start() { mMark = std::chrono::steady_clock::now(); }
    // Ends the part that ran since the last mark and starts the next; returns the part's seconds.
    double end(Part part)
    {
        const auto now = std::chrono::steady_clock::now();
        const double spent = std::chrono::duration<double>(now - mMark).count();
        seconds[part] += spent;
        mMark = now;
        return spent;
    }
    // Seconds since the last mark, the mark left where it is.
    double sinceMark() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - mMark).count(); }
    static const char* name(int part)
    {
        static const char* const names[PartCount] = {"workers' links",       "handed-back leaders",
                                                     "pause to pacing",      "lamps, detectors, hooks",
                                                     "image and lane lists", "link records",
                                                     "connector list",       "connector vehicles",
                                                     "phase-start record",   "wake"};
        return part >= 0 && part < PartCount ? names[part] : "";
    }

private:
    std::chrono::steady_clock::time_point mMark{};
};
