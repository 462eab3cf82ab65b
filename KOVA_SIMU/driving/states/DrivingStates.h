// The named values of a vehicle's lateral manoeuvre (tracing type) and car-following state
// (following type), shared by the driving logic and the car-following laws. The plug-in interface
// carries them as plain numbers, so the numbers are fixed. Values only; no thread concerns.
#pragma once

struct DrivingStates
{
    // The lateral manoeuvre under way (tracingType).
    enum TracingType : int {
        AlongLane = 0,
        ToLeftLane = 1,         // to lane index + 1
        ToRightLane = 2,        // to lane index - 1
        ToLeftVirtualLane = 3,  // the next higher virtual lane
        ToRightVirtualLane = 4, // the next lower virtual lane
        BusBayPath = 7,         // into, through and out of a bay stop
        BusBayExit = 8,         // a bay stop's exit path alone
    };
    // The car-following state (followingType).
    enum FollowingType : int {
        HeldInPlace = 0,                   // does not advance
        Following = 1,                     // ordinary following, capped at the maximum speed in force
        ClosingInGently = 4,               // faster than the lane allows: closes in gently
        BrakingAtDesiredDeceleration = 5,  // brakes at the desired deceleration
        CatchingUp = 6,                    // catches up
        StoppingAtTargetPoint = 7,         // stops at a target point
        YieldingAtConflict = 8,            // yields at a conflict on a lane connector
        YieldingUntilClear = 9,            // yields until a conflict is cleared
        CatchingUpSlightly = 10,           // catches up slightly
        FollowingWithinLaneChangeGap = 11, // follows within the safe lane-change distance
        CatchingUpModerately = 12,         // catches up moderately
    };
};
