// The route choice at a decision point: the rule that gives a vehicle passing the point without a
// route one of the point's routes, from the point's flow intervals and route shares and what the
// vehicle hands it (Input). It answers which route to take; the vehicle's route follower takes it
// (RouteFollower::chooseAt, drawAt). Runs on the thread that steps the vehicle; the choice by the
// intervals counts the vehicle on the point's interval entry of the route it chose.
#pragma once
#include <QList>
#include <QPair>

#include "KovaSimuGlobal.h"

class GDecisionPoint;
class GRouting;
class ISection;

namespace routechoice {

// What the route choice reads of the vehicle.
struct Input
{
    ISection* road = nullptr; // the current road (the route drawn continues from it)
    int laneNumber = 0;       // the own lane on the link
    long randomNumber = 0;    // the vehicle's fixed random number
    double simuTimeMs = 0;    // the present
};

// The answer: whether a route is to be taken, and which (null: a drawn id the scene lacks, which
// ends the route).
struct Choice
{
    bool taken = false;
    GRouting* routing = nullptr;
};

// With flow intervals that hold the present, the route furthest behind its share of the vehicles
// sent (with a route of share 0 in the interval, the one reachable with the fewest lane changes
// that is not ahead of its share by more than the point's tolerance), counted as sent; else
// drawn(). Without an answer, one of the point's routes by the random number.
KOVA_SIMU_EXPORT Choice at(GDecisionPoint* point, const Input& in);
// A routing of the decision point drawn by the shares of the interval that holds the present (the
// point's own route shares without one, or past the last) with the random number; nothing taken
// when nothing is drawn.
KOVA_SIMU_EXPORT Choice drawn(GDecisionPoint* point, const Input& in);

// The route shares of a decision point: (route id, share) of its routes in their order.
KOVA_SIMU_EXPORT QList<QPair<long, double>> routeShares(const GDecisionPoint* point);
// The draw over (route id, share) pairs in their order: the running sum of 100 x share / (sum of
// the shares) picks the first entry where it is not 0 and exceeds the random number modulo 100.
// False (id untouched) when no entry qualifies (every share 0, or none).
KOVA_SIMU_EXPORT bool drawByShares(const QList<QPair<long, double>>& shares, long randomNumber, long& id);

// value modulo count in [0, count) (0 for no count).
inline long positiveModulo(long value, long count)
{
    return count > 0 ? ((value % count) + count) % count : 0;
}

} // namespace routechoice
