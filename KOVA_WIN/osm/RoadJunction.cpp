/*
 * Resolves a junction cluster in two passes. prepareEdges has to run first: it trims the edges and
 * swaps two-way ones for one-way halves, so that connectLanes can tell outgoing from incoming
 * edges by the start node alone. connectLanes then sorts the outgoing edges of each incoming one
 * by turn into a RoadTurnSet, whose lane rules depend on which other turns exist.
 */
#include "RoadJunction.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

void RoadTurnSet::addTarget(const QString& kind, const RoadEdgePtr& target)
{
    if (kind == QLatin1String("left"))
        mLeft.insert(target->id, target);
    else if (kind == QLatin1String("straight"))
        mStraight.insert(target->id, target);
    else if (kind == QLatin1String("right"))
        mRight.insert(target->id, target);
}

RoadConnection RoadTurnSet::fullMapping(const RoadEdge& from, const RoadEdge& to)
{
    // With f = 2 and t = 3 the pairs are 1-1, 2-2 and 2-3: the narrower side repeats its last
    // lane, so no lane is left out.
    RoadConnection c{from.id, to.id, {}, {}};
    const int f = from.numLanes, t = to.numLanes;
    for (int k = 1; k <= std::max(f, t); ++k) {
        c.fromLaneNumbers << std::min(f, k);
        c.toLaneNumbers << std::min(t, k);
    }
    return c;
}

void RoadTurnSet::mapRightTurns()
{
    // When right is the only move, all lanes may turn; otherwise the turn takes just lane 1 on
    // both sides.
    const bool only = mLeft.isEmpty() && mStraight.isEmpty();
    for (const RoadEdgePtr& to : qAsConst(mRight))
        mConnections << (only ? fullMapping(*mIncoming, *to) : RoadConnection{mIncoming->id, to->id, {1}, {1}});
}

void RoadTurnSet::mapLeftTurns()
{
    const bool only = mStraight.isEmpty() && mRight.isEmpty();
    for (const RoadEdgePtr& to : qAsConst(mLeft))
        mConnections << (only ? fullMapping(*mIncoming, *to)
                              : RoadConnection{mIncoming->id, to->id, {mIncoming->numLanes}, {to->numLanes}});
}

void RoadTurnSet::mapStraightOn()
{
    const int f = mIncoming->numLanes;
    for (const RoadEdgePtr& to : qAsConst(mStraight)) {
        const int t = to->numLanes;
        if (mLeft.isEmpty()) {
            mConnections << fullMapping(*mIncoming, *to);
        } else if (f == 1) {
            // The single lane also serves the left turn, so it fans out to all t lanes; f - 1 in
            // the next branch would give lane 0 here.
            RoadConnection c{mIncoming->id, to->id, {}, {}};
            for (int k = 1; k <= t; ++k) {
                c.fromLaneNumbers << 1;
                c.toLaneNumbers << k;
            }
            mConnections << c;
        } else {
            // The highest lane is kept for the left turn.
            RoadConnection c{mIncoming->id, to->id, {}, {}};
            for (int k = 1; k <= std::min(f, t); ++k) {
                // With f = 3 and t = 3 this gives 1-1, 2-2 and 2-3, so nothing goes straight on
                // from lane 3.
                c.fromLaneNumbers << std::min(f - 1, k);
                c.toLaneNumbers << k;
            }
            mConnections << c;
        }
    }
}

void RoadJunction::cutBackAtJunction(RoadEdge& edge) const
{
    const int n = mNodes.size();
    if (n < 1 || n > 4)
        throw std::runtime_error("Too many nodes!");
    const double distance = edge.isOneWay ? 15 : (n == 2 ? 10 : 15);
    if (contains(edge.startNodeId))
        edge.cutBack(distance, true);
    else if (contains(edge.endNodeId))
        edge.cutBack(distance, false);
}

void RoadJunction::prepareEdges()
{
    // The loop removes and adds entries in mEdges, so it walks a copy and does not visit the new
    // halves.
    const QMap<QString, RoadEdgePtr> snapshot = mEdges;
    for (const RoadEdgePtr& edge : snapshot) {
        if (contains(edge->startNodeId) && contains(edge->endNodeId)) {
            mEdges.remove(edge->id);
            mDelete.insert(edge->id, edge);
            // An edge wholly inside the cluster disappears; the two empty ids record that no
            // halves replace it.
            mSplit.insert(edge->id, {QString(), QString()});
            continue;
        }
        // Trimming comes before splitTwoWay, so both halves are made from the shortened edge.
        cutBackAtJunction(*edge);
        if (edge->isOneWay) {
            mUpdate.insert(edge->id, edge);
            continue;
        }
        const auto halves = roadgeo::splitTwoWay(*edge);
        mEdges.remove(edge->id);
        mDelete.insert(edge->id, edge);
        mEdges.insert(halves.first->id, halves.first);
        mEdges.insert(halves.second->id, halves.second);
        mInsert.insert(halves.first->id, halves.first);
        mInsert.insert(halves.second->id, halves.second);
        mSplit.insert(edge->id, {halves.first->id, halves.second->id});
    }
}

QString RoadJunction::turnKind(double endHeadingIn, double startHeadingOut)
{
    // Wraps the difference into -180 to 180: from heading 350 to 80 it is fmod(270, 360) - 180 =
    // 90, a right turn. At 135 or more to either side, as in a U-turn, the kind is empty and
    // addTarget ignores the edge.
    const double x = std::fmod(startHeadingOut - endHeadingIn + 540.0, 360.0) - 180.0;
    if (std::isnan(x))
        return QString();
    if (x >= -45 && x <= 45)
        return QStringLiteral("straight");
    if (x > 45 && x < 135)
        return QStringLiteral("right");
    if (x > -135 && x < -45)
        return QStringLiteral("left");
    return QString();
}

void RoadJunction::connectLanes()
{
    QList<RoadEdgePtr> in, out;
    for (const RoadEdgePtr& edge : qAsConst(mEdges))
        (contains(edge->startNodeId) ? out : in) << edge;
    for (const RoadEdgePtr& i : qAsConst(in)) {
        RoadTurnSet turns(i);
        for (const RoadEdgePtr& o : qAsConst(out))
            turns.addTarget(turnKind(i->endHeading, o->startHeading), o);
        if (!turns.hasTargets())
            continue;
        // All targets must be added before this, because the mappings check which of the other
        // turn lists are empty.
        turns.mapRightTurns();
        turns.mapLeftTurns();
        turns.mapStraightOn();
        mConnections << turns.connections();
    }
}
