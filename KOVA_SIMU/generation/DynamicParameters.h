// The plug-in's run-time changes of the network's demand: new departure intervals for departure
// points, new route shares for decision points, and new signal timings (handed on to the runtime
// signal control). The records are rewritten in place; the arrival schedules and the route draw
// read the changed records from the next batch on.
//
// Threads: the manager thread, between batches, while every worker waits in the step handshake,
// so the records are changed without a lock of their own.
//
// Times: the plug-in's times are whole seconds after midnight of the current day. A TimeBase
// holds the run's real start (runStart, B) and the present (now, N: real start plus simulated
// time) in that measure; a departure point's intervals become seconds of the day on its first
// change, a decision point's interval ends stay run-relative seconds.
#pragma once
#include <QList>

#include "KovaSimuGlobal.h"
#include "OnlineRecords.h"

class SimulateConfiguration;

class KOVA_SIMU_EXPORT DynamicParameters
{
public:
    struct TimeBase
    {
        long long runStart = 0; // B: the run's real start, whole seconds after midnight
        long long now = 0;      // N: real start plus simulated time, whole seconds after midnight
    };

    // B and N for a run of config at the wall-clock time nowMSecsSinceEpoch (its local date
    // gives the midnight).
    static TimeBase timeBase(qint64 nowMSecsSinceEpoch, const SimulateConfiguration& config);

    // Each entry in list order; entries that have ended, name no departure point of the scene,
    // carry no composition or end before they start are skipped. True when a departure point's
    // intervals were rewritten (its dynamic flag is then set).
    static bool reSetDispatchParameters(const QList<Online::DispatchInterval>& params, const TimeBase& time);
    // Each entry in list order; entries that have ended, name no decision point of the scene or
    // carry no shares are skipped, routings the scene lacks are left out. True when a decision
    // point's intervals were rewritten (its dynamic flag is then set).
    static bool reSetFlowRatioParameters(const QList<Online::DecipointFlowRatioByInterval>& params,
                                         const TimeBase& time);
    // Hands a copy of the list to the runtime signal control (nothing without one).
    static void reSetSignalContralParameters(const QList<Online::SignalContralParam>& params);
};
