// The car-following parameters of one kind of vehicle: what the laws read that is the same for
// every vehicle of a type and changes only between batches (the driver-behaviour settings, a
// plug-in's rows by type, the optional-model switch). A law object holds a copy of them
// (CarFollowingLaw); FollowingModels builds them for each vehicle type. Lengths in scene pixels
// where the name does not say metres, times in seconds.
#pragma once

namespace carfollowing {

// The stored parameters of the Wiedemann 74 law, in the form the laws use them.
struct Wiedemann74Params
{
    double AXAdd = 1.25; // px
    double AXMult = 2.5;
    double BXAdd = 2.0;
    double BXMult = 1.0; // divided by the scale
    double EXAdd = 1.5;
    double EXMult = 0.55;
    double OPDVAdd = 1.5;
    double OPDVMult = 1.5;
    double CX = 40.0;
    double BNULLMult = 0.1;
};

// The stored parameters of the Wiedemann 99 law, in the form the laws use them.
struct Wiedemann99Params
{
    double CC0 = 2.5; // px
    double CC1 = 2.0;
    double CC2 = 4.0; // px
    double CC3 = -8.0;
    double CC4 = -0.35; // divided by the scale
    double CC5 = 0.35;  // divided by the scale
    double CC6 = 11.44; // divided by the scale
};

struct FollowingParameters
{
    // Default model of this type: its row of the plug-in's table by type, else the parameter set
    // of its kind (1 motor, 2 non-motor vehicles); the exponents always from the kind's set.
    double safeTimeInterval = 1.5;   // T, s
    double spaceBetweenMetres = 2;   // standstill distance, m
    double accelerationExponent = 4; // delta (alfa)
    double gapExponent = 2;          // beta (beit)

    // Optional models: parameter set 1 for every kind.
    bool optionalModelOn = false;
    double motorSafeTimeInterval = 1.5; // safeTimeInterval of parameter set 1, s
    double motorSpaceBetweenMetres = 2; // spaceBetween of parameter set 1, m
    double ovmHc = 13;                  // px
    double ovmAlpha = 0.4;
    Wiedemann74Params w74;
    Wiedemann99Params w99;
};

} // namespace carfollowing
