// The lane-change law of one running vehicle: the vehicle's lane-change state (LaneChanger: the
// target lanes, the change times, the judged gaps, the changing trace) and the gap-acceptance
// parameters of the run (LaneChangeParameters), with the rules that decide on them from a
// LaneChangeInput alone: the gap a change needs to the new leader and follower by gap kind, the
// length of the manoeuvre, whether and how a free change starts, which vehicles near an event keep
// their free changes, when a free change is abandoned, and the motives offered to plug-ins.
// Owned by the vehicle's VehicleDriving, which fills the input, carries out what the rules decide
// (the path, the lane switch, the plug-in hooks) and answers the rules' questions about other
// vehicles through a LaneChangeEnvironment; the tests build one directly and judge worked cases.
//
// Thread contract: that of LaneChanger for the state (the stepping thread writes it; the fields
// other vehicles read are relaxed atomics there). The parameters are a shared snapshot nobody
// writes; the rules are const but for what they note in the state (the judged gaps, a free change
// counted as taken).
// Units: as LaneChangeInput.h.
#pragma once
#include <memory>

#include "KovaSimuGlobal.h"
#include "LaneChangeInput.h"
#include "LaneChangeParameters.h"
#include "LaneChanger.h"

namespace lanechange {

class KOVA_SIMU_EXPORT LaneChangeLaw
{
public:
    // With the built-in parameter sets until startRun takes the run's.
    LaneChangeLaw();
    ~LaneChangeLaw();
    LaneChangeLaw(const LaneChangeLaw&) = delete;
    LaneChangeLaw& operator=(const LaneChangeLaw&) = delete;

    // The vehicle's lane-change state.
    LaneChanger& state() { return mState; }
    const LaneChanger& state() const { return mState; }
    // The parameter sets the rules judge with.
    const LaneChangeParameters& parameters() const { return *mpParameters; }
    // A new run of the vehicle: the run's parameters (the tests give their own), no change yet and
    // the wait between free changes (LaneChanger::startRun).
    void startRun(std::shared_ptr<const LaneChangeParameters> parameters, int freeChangeIntervalMs);

    // --- Gap acceptance ---
    // The gap (px) the vehicle needs to the new leader (head) or the new follower at the speed
    // difference dv (px/s, own less the leader's, or the follower's less own) and the neighbour's
    // speed (px/s), by gap kind: the kind's fixed term and random term (added as they stand), the
    // speed terms (coefficients per km/h), and but for FreeWithoutDistance the remaining-distance
    // term, which grows as the end of the lane comes near.
    double requiredGap(const LaneChangeInput& in, bool head, double dv, double speed, GapKind kind) const;
    // Whether the gaps to the leader and the follower on the target lane are both larger than
    // required (true without either); notes the two required gaps in the state (0 for a side
    // without a vehicle).
    bool judgeGaps(const LaneChangeInput& in, const GapNeighbour& front, const GapNeighbour& rear, GapKind kind);

    // --- The manoeuvre ---
    // The manoeuvre factor of a change about to start: from the speed, and slow to the left from
    // the gap ahead; 0 when a slow change to the left has no room ahead to start.
    static double manoeuvreFactor(const LaneChangeInput& in, const ManoeuvreInput& m);
    // The manoeuvre length (px) for a factor: 15 m a unit, shared out over the lanes to cross
    // within the room, never left at or below zero.
    static double manoeuvreLength(const LaneChangeInput& in, const ManoeuvreInput& m, double factor);

    // --- Abandoning a free change ---
    // Whether a free change under way has become pointless: the lane it goes to is slower and
    // closer ahead, its leader is reached sooner than the own one, the side leader stands queued
    // inside the vehicle's own stretch, or both lanes stand blocked.
    static bool dismissesFreeChange(const LaneChangeInput& in, const DismissInput& d, LaneChangeEnvironment& env);

    // --- Free changes ---
    // Whether a free change to the side starts, and how: a leader that may be passed and will be
    // too close within the horizon is passed when stuck behind its own leader, when the side lane
    // is open, when it stands, when the own lane is slow, or by an aggressive driver, each with a
    // follower on the side lane far enough behind; without such a leader the side lane must be
    // clearly faster with room. Where a change was due but not taken, the state notes the free
    // change as taken for this step (LaneChanger::freeChangeTaken).
    FreeChange freeChange(const LaneChangeInput& in, const FreeChangeInput& f, LaneChangeEnvironment& env);

    // The modulus that decides which vehicles near an event keep their free changes: a vehicle
    // changes freely only when its id (mod 100) is a multiple of it. 5 within 120 m before a
    // road-work zone or from 20 m before the end of its controlled length to 20 m past it, 8
    // within 120 m before a limited zone or inside its controlled length; for a warning, of an accident 5, 3, 2 up
    // to 20, 40, 60 s after it, of another event 5, 4, 3 up to 5, 10, 20 s; else 255.
    static int freeChangeModulus(const LaneChangeInput& in, const EventNearby& e);

    // --- Motives offered to plug-ins ---
    // A side lane whose leader is more than 100 m ahead and faster than the vehicle by more than dv km/h.
    static bool sideLaneMotive(const LaneChangeInput& in, double sideFrontGap, double sideFrontSpeed, double dvKmh);

private:
    LaneChanger mState;
    std::shared_ptr<const LaneChangeParameters> mpParameters;
};

} // namespace lanechange
