// Pieces the car-following laws share: the intelligent-driver terms, the gap preparation on links
// and connectors, the standstill and minimum-gap checks, the lane-change pressure towards the
// target lane, and the final limits of the optional models. Plain functions over the law's input
// and state; used only by the laws of this folder.
#pragma once

#include "CarFollowingInput.h"

namespace carfollowing {
namespace terms {

// Desired gap s* = (v - vl) * v / (2 sqrt(a b)) + v T + s0, px.
double desiredGap(const CarFollowingInput& in, double vl, double T, double s0);
// r = 1 - (v / vdes)^delta - (s* / s)^beta, the exponents from the parameters p.
double idmRatio(const CarFollowingInput& in, const FollowingParameters& p, double s, double vl, double T, double s0);
// r * a when r > 0, else r * b.
double idm(const CarFollowingInput& in, const FollowingParameters& p, double s, double vl, double T, double s0);
// r * a whatever the sign of r.
double idmA(const CarFollowingInput& in, const FollowingParameters& p, double s, double vl, double T, double s0);
// Free-road term (1 - (v / vdes)^delta) times a when positive, else times b.
double freeRoad(const CarFollowingInput& in, const FollowingParameters& p);

// Gap to a standing obstacle placed before the end of the lane where the lane change towards the
// target lane must be done: max(n L 3.5 + L / 2 + safe lane-change distance, s0), n = min(|diff|, 2).
double targetLaneObstacleGap(const CarFollowingInput& in, double safeLaneChangeDistance, double s0);

// Lane-change pressure: with tracing type 0 and a target lane elsewhere, the safe lane-change distance
// is asked for; within 200 m the rear neighbour on the target side closer than 50 m is asked to yield.
void pressTowardsTargetLane(const CarFollowingInput& in, CarFollowingState& state, CarFollowingEnvironment& env);

// Gap, leader speed and lane-change progress after the preparation on a link.
struct PreparedGap
{
    double s = 0;
    double vl = 0;
    double p = 0;
    bool leaderPresent = false; // false when there is no leader or it was ignored
};

// Start values and the link rules of the gap preparation. s0 is the stopping (or standstill)
// distance being prepared; phaseStopDistance is what s0 becomes while the lane-change phase flag is
// set (1.5 m for the default model, 3 m for the optional ones).
PreparedGap prepareGap(const CarFollowingInput& in, CarFollowingEnvironment& env, double& s0, double phaseStopDistance);

// Connector rules of the gap preparation (following types 8 and 7 and the stop before a standing
// leader near a crossing). T is scaled for type 7 when given.
void prepareGapOnConnector(const CarFollowingInput& in, CarFollowingState& state, PreparedGap& gap, double s0,
                           double* T);

// Whether the rear neighbour beside the vehicle (left, then right) stands close enough for a
// stopped vehicle to move off again.
bool rearNeighbourStandsClose(const CarFollowingInput& in);

// The shared checks of the optional models on gap s with standstill distance g0: stop, lamp and
// minimum gap. leaderPresent is false when there is no leader or the preparation ignored it.
void optionalStopChecks(const CarFollowingInput& in, CarFollowingState& state, CarFollowingEnvironment& env, double s,
                        double& g0, bool leaderPresent);
// Release from a stop of the optional models.
void optionalRelease(const CarFollowingInput& in, CarFollowingState& state, double s, double& g0);
// Final limits of the optional models: stop within the step, no overshoot of the desired speed,
// maximum acceleration, maximum deceleration under following type 1.
double optionalFinalLimits(const CarFollowingInput& in, const CarFollowingState& state, double acc);
// An acceleration that is not a finite number (a gap or desired speed of 0 in a quotient) becomes the
// hardest braking of the laws, -2b; finite values pass unchanged.
double finiteAcceleration(const CarFollowingInput& in, double acc);
// The closing of the intelligent-driver laws: the acceleration held to the vehicle's maximum (and, in
// normal following, to its maximum deceleration), then stored with the headway T (s), standstill
// distance s0 and gap s (px) the law used.
void storeLimitedIdmResult(const CarFollowingInput& in, CarFollowingState& state, double acc, double T, double s0,
                           double s);
// The acceleration of the following types the intelligent-driver laws (the default and the virtual-lane
// one) shape alike, at gap s (px) behind a leader at speed vl (px/s) with headway T (s) and stopping
// distance s0 (px); s and s0 take what the type makes of them. False, with nothing changed, for the
// types each law shapes its own way: yielding at a conflict or until clear, ordinary following and any
// unnamed value.
bool sharedIdmByFollowingType(const CarFollowingInput& in, const FollowingParameters& p, CarFollowingEnvironment& env,
                              int followingType, double& s, double vl, double T, double& s0, double& acc);

} // namespace terms
} // namespace carfollowing
