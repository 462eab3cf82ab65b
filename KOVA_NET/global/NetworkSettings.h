// The settings of the open network that are no item of its scene: the driver-model settings
// (car-following laws, their parameter sets and the lane-change sets), the run settings (period,
// accuracy, seed, output options, ...) and the display settings (the stored view, labels, lines
// and colourings). The network document owns the open network's value: the read fills it, the
// editors change it, a save writes it.
// The driver-model and run settings: the simulation library's run settings step reads them, and a
// run takes its own copy when it starts, so nothing a run does to its copy reaches the network or
// the next run. GUI thread (a run's start takes its copy from the thread that starts it, between
// runs).
// The display settings: the items, the view and the vehicles read them while they paint (GUI
// thread). Off the GUI thread a run reads only the run flag (the lamp step, every batch: a relaxed
// atomic the run itself raises before its first batch and lowers after its last, so it is no
// setting to copy), the published colouring and the live statistics (the statistics model, under
// their locks); the models take what else they need at the run's start. The value holds locks and
// atomics and is never copied: a reset clears each part.
#pragma once
#include "DrivingModelSettings.h"
#include "KovaNetGlobal.h"
#include "NetDisplayConfig.h"
#include "RunSettings.h"

struct KOVA_NET_EXPORT NetworkSettings
{
    DrivingModelSettings drivingModels;
    NetDisplayConfig display;
    RunSettings runSettings;

    // The open network's settings (the values at load until a network is read).
    static NetworkSettings& ofOpenNetwork();
};
