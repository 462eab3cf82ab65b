/*
 * Finds a path between two cells by settling costs outwards from the goal and then walking
 * downhill from the start. plan() seeds the queue with the goal, computeOrImprovePath() pops cells
 * in key order and has updateState() requeue their neighbours, and the descent follows the
 * resulting g values. g is a cell's settled cost to the goal, rhs the cost its neighbours
 * currently offer; updateState() queues only cells where the two differ. The constructor alone
 * fills both tables with infinity and plan() does not reset them, so a new goal needs a fresh
 * copy.
 */
#include "ADStar.h"

#include <QtMath>
#include <limits>
#include <spdlog/spdlog.h>

namespace {
constexpr double adInfinity = std::numeric_limits<double>::infinity();
}

ADStar::ADStar(const QVector<QVector<bool>>& grid, const QSet<Cell>& blocked, double epsilon, bool useManhattan)
    : mUseManhattan(useManhattan), mEpsilon(epsilon), mGrid(grid), mBlocked(blocked)
{
    mDirections = {Cell(-1, 0), Cell(-1, 1), Cell(0, 1),  Cell(1, 1),
                   Cell(1, 0),  Cell(1, -1), Cell(0, -1), Cell(-1, -1)};
    const int rows = grid.isEmpty() ? 0 : grid.first().size();
    mG = QVector<QVector<double>>(grid.size(), QVector<double>(rows, adInfinity));
    mRhs = mG;
}

bool ADStar::isValid(Cell cell) const
{
    // The row is checked against the first column because g and rhs are sized from it; the next
    // test covers a cell's own column being shorter.
    if (mGrid.isEmpty() || cell.x() < 0 || cell.y() < 0 || cell.x() >= mGrid.size() || cell.y() >= mGrid.first().size())
        return false;
    if (cell.y() >= mGrid.at(cell.x()).size() || mBlocked.contains(cell))
        return false;
    return mGrid.at(cell.x()).at(cell.y());
}

bool ADStar::moveAllowed(Cell from, Cell to) const
{
    if (!isValid(from) || !isValid(to))
        return false;
    if (from.x() != to.x() && from.y() != to.y())
        return isValid(Cell(from.x(), to.y())) && isValid(Cell(to.x(), from.y()));
    return true;
}

double ADStar::heuristic(Cell cell) const
{
    const double dx = qAbs(cell.x() - mStart.x());
    const double dy = qAbs(cell.y() - mStart.y());
    return mUseManhattan ? dx + dy : qSqrt(dx * dx + dy * dy);
}

ADStar::Key ADStar::key(Cell cell) const
{
    const double gv = gOf(cell);
    const double rv = rhsOf(cell);
    // Only a cell whose cost can still drop gets the inflated heuristic. With epsilon 2.5 and a
    // distance of 5 to the start, g infinite and rhs 2 give {14.5, 2}, while g 1 and rhs 2 give
    // {6, 1}.
    if (gv > rv)
        return {rv + mEpsilon * heuristic(cell), rv};
    return {gv + heuristic(cell), gv};
}

QList<ADStar::Cell> ADStar::validNeighbours(Cell cell) const
{
    QList<Cell> out;
    for (const Cell& d : mDirections) {
        const Cell n = cell + d;
        if (isValid(n))
            out.append(n);
    }
    return out;
}

void ADStar::openInsert(Cell cell, const Key& k)
{
    // Drops the entry under the old key first, otherwise mOpenOrder would hold the cell twice.
    openRemove(cell);
    mOpen[cell] = k;
    mOpenOrder.insert({k, {cell.x(), cell.y()}});
}

void ADStar::openRemove(Cell cell)
{
    const auto it = mOpen.find(cell);
    if (it == mOpen.end())
        return;
    // Needs the key still stored in mOpen, so the ordered entry goes before the map entry.
    mOpenOrder.erase({it->second, {cell.x(), cell.y()}});
    mOpen.erase(it);
}

void ADStar::updateState(Cell cell)
{
    // The goal keeps the rhs of 0 set by plan(); every other cost builds on it.
    if (cell != mGoal) {
        double best = adInfinity;
        for (const Cell& n : validNeighbours(cell)) {
            const double cost = moveAllowed(cell, n) ? QLineF(cell, n).length() : adInfinity;
            best = qMin(best, cost + gOf(n));
        }
        rhs(cell) = best;
    }
    openRemove(cell);
    if (gOf(cell) == rhsOf(cell))
        return;
    // A cell already settled in this search is parked instead of expanded again. Its zero key is
    // never used for ordering, as plan() recomputes keys after merging mIncons.
    if (mClosed.count(cell))
        mIncons[cell] = Key(0, 0);
    else
        openInsert(cell, key(cell));
}

void ADStar::computeOrImprovePath()
{
    while (!mOpenOrder.empty()) {
        const auto top = *mOpenOrder.begin();
        const Cell s(top.second.first, top.second.second);
        // An unreached start has an infinite key, which is never below the top one, so the search
        // cannot end here before the start has a settled cost.
        if (key(mStart) < top.first && gOf(mStart) == rhsOf(mStart))
            return;
        openRemove(s);
        if (gOf(s) > rhsOf(s)) {
            g(s) = rhsOf(s);
            mClosed.insert(s);
            for (const Cell& n : validNeighbours(s))
                updateState(n);
        } else {
            // The old g was too low: it is raised to infinity so that neighbours stop relying on
            // it, then the cell itself is requeued if rhs still offers a way.
            g(s) = adInfinity;
            for (const Cell& n : validNeighbours(s))
                updateState(n);
            updateState(s);
        }
    }
}

QList<ADStar::Cell> ADStar::plan(Cell start, Cell goal)
{
    mStart = start;
    mGoal = goal;
    // Must precede any table access, since g and rhs are indexed without a check of their own.
    if (!isValid(start) || !isValid(goal)) {
        mOutcome = Outcome::InvalidEnd;
        return {};
    }
    rhs(goal) = 0;
    openInsert(goal, key(goal));
    for (const auto& entry : mIncons)
        openInsert(entry.first, entry.second);
    mIncons.clear();
    // Keys depend on mStart, so all are recomputed; the loop runs over a copy because openInsert()
    // changes mOpen.
    const std::map<Cell, Key, CellLess> open = mOpen;
    for (const auto& entry : open)
        openInsert(entry.first, key(entry.first));
    mClosed.clear();
    computeOrImprovePath();

    // A start cell without a finite cost-to-goal is unreachable, whether or not OPEN ran empty.
    if (!(gOf(mStart) < adInfinity) && mStart != mGoal) {
        spdlog::debug("can't reach!");
        mOutcome = Outcome::Unreachable;
        return {};
    }
    QList<Cell> path{mStart};
    Cell current = mStart;
    for (int moves = 0; moves < MoveLimit; ++moves) {
        bool found = false;
        Cell next;
        double nextG = adInfinity;
        for (const Cell& n : validNeighbours(current)) {
            if (!moveAllowed(current, n))
                continue;
            // Compares g alone, without the step's length; on a tie the earlier entry of
            // mDirections wins.
            if (!found || gOf(n) < nextG) {
                found = true;
                next = n;
                nextG = gOf(n);
            }
        }
        if (!found) {
            spdlog::debug("g_Hash empty!!");
            mOutcome = Outcome::Stuck;
            return {};
        }
        path.append(next);
        current = next;
        if (current == mGoal) {
            spdlog::debug("reach to the mGoal!!");
            mOutcome = Outcome::Reached;
            return path;
        }
    }
    mOutcome = Outcome::Stuck;
    return {};
}
