// The grid planner of pedestrian paths: an anytime dynamic A* search over the walkable base cells
// of one region map, run backwards from the goal with an inflated heuristic, followed by a descent
// of the cost-to-goal values from the start cell. A value type: the run start keeps one prototype
// per region map and every search runs on its own copy (the grid is shared until written), so
// searches on several pool threads never share state.
#pragma once
#include <QList>
#include <QPoint>
#include <QSet>
#include <QVector>
#include <map>
#include <set>
#include <utility>

#include "KovaModelGlobal.h"

// Cells hash as column XOR row.
inline uint qHash(const QPoint& cell, uint seed = 0) noexcept
{
    return uint(cell.x() ^ cell.y()) ^ seed;
}

class KOVA_MODEL_EXPORT ADStar
{
public:
    using Cell = QPoint; // (column, row)
    enum class Outcome {
        NotPlanned,
        Reached,
        InvalidEnd,  // start or goal cell outside the grid, blocked or not walkable
        Unreachable, // the search found no way from the start to the goal
        Stuck,       // the descent met a cell with no usable neighbour, or ran past the move limit
    };

    // Heuristic inflation and move limit of the pedestrian paths.
    static constexpr double DefaultEpsilon = 2.5;
    static constexpr int MoveLimit = 5000000;

    ADStar(const QVector<QVector<bool>>& grid, const QSet<Cell>& blocked = {}, double epsilon = DefaultEpsilon,
           bool useManhattan = false);

    // The cells from start to goal, both included; empty when no complete path was found (the
    // outcome says why). A descent that stops short of the goal gives no path: a partial path
    // would make pedestrians walk off towards a dead end as if it led to their goal.
    QList<Cell> plan(Cell start, Cell goal);
    Outcome outcome() const { return mOutcome; }

    bool isValid(Cell cell) const;
    // Both cells valid and, for a diagonal move, both side cells of the 2 × 2 block valid too.
    bool moveAllowed(Cell from, Cell to) const;

private:
    using Key = std::pair<double, double>;
    struct CellLess
    {
        bool operator()(const Cell& a, const Cell& b) const { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); }
    };

    double heuristic(Cell cell) const;
    Key key(Cell cell) const;
    double& g(Cell cell) { return mG[cell.x()][cell.y()]; }
    double& rhs(Cell cell) { return mRhs[cell.x()][cell.y()]; }
    double gOf(Cell cell) const { return mG.at(cell.x()).at(cell.y()); }
    double rhsOf(Cell cell) const { return mRhs.at(cell.x()).at(cell.y()); }
    QList<Cell> validNeighbours(Cell cell) const;
    void updateState(Cell cell);
    void computeOrImprovePath();
    void openInsert(Cell cell, const Key& k);
    void openRemove(Cell cell);

    Cell mStart;
    Cell mGoal;
    bool mUseManhattan;
    double mEpsilon;
    QList<Cell> mDirections;
    QVector<QVector<double>> mG;
    QVector<QVector<double>> mRhs;
    // OPEN by cell, and ordered by key (ties by cell) for the smallest-key pick.
    std::map<Cell, Key, CellLess> mOpen;
    std::set<std::pair<Key, std::pair<int, int>>> mOpenOrder;
    std::map<Cell, Key, CellLess> mIncons;
    std::set<Cell, CellLess> mClosed;
    QVector<QVector<bool>> mGrid;
    QSet<Cell> mBlocked;
    Outcome mOutcome = Outcome::NotPlanned;
};
