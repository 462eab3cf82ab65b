// The per-vehicle hooks of CustomerSimulator the kernel may leave out for a run, and the lamp step's
// per-lamp calcLampColor: a simulator that does not override a hook answers it with the base
// class's body, which decides nothing, so the kernel skips the call (and, for a script simulator,
// the boxing and the dispatch around it). One entry per hook name; it stands for both forms of an
// overloaded pair. The set is taken once per run on the manager thread and read by the driving
// threads while the run lasts.
#pragma once

#include <bitset>
#include <cstddef>

enum class SimulatorHook : unsigned char {
    reCalcToLeftLane,
    reCalcToRightLane,
    beforeToLeftFreely,
    beforeToRightFreely,
    reCalcToLeftFreely,
    reCalcToRightFreely,
    reCalcDismissChangeLane,
    reCalcdesirSpeed,
    reSetFollowingType,
    reSetFollowingParam,
    reSetChangeLaneFreelyParam,
    reSetDistanceFront,
    reSetSpeed,
    beforeMergingToLane,
    beforeNextRoad,
    beforeNextPoint,
    calcSpeedLimitByLane,
    calcMaxLimitedSpeed,
    afterStep,
    calcAcce,
    reSetAcce,
    afterCalcTracingType,
    travelOnChangingTrace,
    leaveOffChangingTrace,
    leaveForNextLaneObj,
    reCalcAngle,
    recentTimeOfSpeedAndPos,
    isPassbyEventZone,
    nextPoint,
    isStopDriving,
    calcLimitedLaneNumber,
    calcDistToEventObj,
    calcChangeLaneSafeDist,
    checkIfErrorForSelfOrOthers,
    calcLampColor, // asked by the manager's lamp step about each lamp, not per vehicle
    Count
};

// The hooks' names as the simulator class spells them, in the order of SimulatorHook.
inline const char* simulatorHookName(SimulatorHook hook)
{
    static const char* const names[] = {"reCalcToLeftLane",
                                        "reCalcToRightLane",
                                        "beforeToLeftFreely",
                                        "beforeToRightFreely",
                                        "reCalcToLeftFreely",
                                        "reCalcToRightFreely",
                                        "reCalcDismissChangeLane",
                                        "reCalcdesirSpeed",
                                        "reSetFollowingType",
                                        "reSetFollowingParam",
                                        "reSetChangeLaneFreelyParam",
                                        "reSetDistanceFront",
                                        "reSetSpeed",
                                        "beforeMergingToLane",
                                        "beforeNextRoad",
                                        "beforeNextPoint",
                                        "calcSpeedLimitByLane",
                                        "calcMaxLimitedSpeed",
                                        "afterStep",
                                        "calcAcce",
                                        "reSetAcce",
                                        "afterCalcTracingType",
                                        "travelOnChangingTrace",
                                        "leaveOffChangingTrace",
                                        "leaveForNextLaneObj",
                                        "reCalcAngle",
                                        "recentTimeOfSpeedAndPos",
                                        "isPassbyEventZone",
                                        "nextPoint",
                                        "isStopDriving",
                                        "calcLimitedLaneNumber",
                                        "calcDistToEventObj",
                                        "calcChangeLaneSafeDist",
                                        "checkIfErrorForSelfOrOthers",
                                        "calcLampColor"};
    static_assert(sizeof(names) / sizeof(names[0]) == std::size_t(SimulatorHook::Count), "one name per hook");
    return names[std::size_t(hook)];
}

// Which of the hooks a simulator overrides. Every hook unless told otherwise: a native simulator
// is called as before.
class SimulatorHookSet
{
public:
    static SimulatorHookSet all()
    {
        SimulatorHookSet set;
        set.mOverridden.set();
        return set;
    }
    static SimulatorHookSet none() { return SimulatorHookSet(); }

    bool has(SimulatorHook hook) const { return mOverridden.test(std::size_t(hook)); }
    void set(SimulatorHook hook, bool overridden = true) { mOverridden.set(std::size_t(hook), overridden); }
    bool operator==(const SimulatorHookSet& other) const { return mOverridden == other.mOverridden; }

private:
    SimulatorHookSet() = default;
    std::bitset<std::size_t(SimulatorHook::Count)> mOverridden;
};
