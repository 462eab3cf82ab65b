// The settings of the open network that are no item of its scene: the driver-model settings
// (car-following laws, their parameter sets and the lane-change sets) and the run settings (period,
// accuracy, seed, output options, ...). The network document owns the open network's value: the
// read fills it (the simulation library's run settings step), the settings editors change it, a
// save writes it, and a run takes its own copy when it starts, so nothing a run does to its copy
// reaches the network or the next run.
// GUI thread (a run's start takes its copy from the thread that starts it, between runs).
#pragma once
#include "DrivingModelSettings.h"
#include "KovaNetGlobal.h"
#include "RunSettings.h"

struct KOVA_NET_EXPORT NetworkSettings
{
    DrivingModelSettings drivingModels;
    RunSettings runSettings;

    // The open network's settings (the values at load until a network is read).
    static NetworkSettings& ofOpenNetwork();
};
