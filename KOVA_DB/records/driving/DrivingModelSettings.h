// The driver-model settings of a network: the law of motor vehicles, the optional model's switch,
// the parameter sets of the car-following laws and the lane-change gap-acceptance sets. A plain
// value: the network document owns the open network's (the read fills it, the editors change it,
// a save writes it), and a run takes a copy of it at its start that only the run's own writers
// (the plug-in's dynamic parameters) change while it lasts.
#pragma once
#include <QList>

#include "ChangeLaneModelParam.h"
#include "DriveFollowedModelParam.h"
#include "DriveFollowedModelParamOVM.h"
#include "DriveFollowedModelParamWiedemann74.h"
#include "DriveFollowedModelParamWiedemann99.h"

struct DrivingModelSettings
{
    // Car-following law of motor vehicles: 0 default, 1 OVM, 2 Wiedemann 74, 3 Wiedemann 99; any
    // other value the default law.
    int motorLawIndex = 0;
    // The optional car-following model is switched on.
    bool optionalModelOn = false;
    // Parameter sets of the car-following laws (metres, seconds, as stored in the network): the
    // default law's of motor and of non-motor vehicles, and the optional laws' (set 1).
    DriveFollowedModelParam motor;
    DriveFollowedModelParam nonMotor;
    DriveFollowedModelParamOVM ovm;
    DriveFollowedModelParamWiedemann74 wiedemann74;
    DriveFollowedModelParamWiedemann99 wiedemann99;
    // Gap-acceptance sets of lane changes (1 free, 2 mandatory, 3 urgent).
    QList<ChangeLaneModelParam> laneChange;
};
