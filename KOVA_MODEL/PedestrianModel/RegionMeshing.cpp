/*
 * Rasterises a region's outline by halving the cell side level by level, so that large uniform
 * patches are settled by a few big cells. Each level's grid is the parent of the next; the base
 * level yields the walkable cells and the last one the fine states. The expected size is checked
 * against the run's budget before any cell is tested. The map's bounding rectangle must already be
 * set, as origin and extent of grids and buckets come from it.
 */
#include "RegionMeshing.h"

#include <QStringList>
#include <QtMath>
#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>

#include "PedestrianForces.h"
#include "TaskPool.h"
#include "WalkableArea.h"

namespace RegionMeshing {

int cellCount(double extent, double side)
{
    // Written as a negation so that a NaN side is caught as well.
    if (!(side > 0))
        return 1;
    // The extra cell takes in the far edge: 10 m at 0.5 m gives 21 cells, and a position exactly
    // at 10 m falls into index 20.
    return int(extent / side + 1);
}

QVector<int> classifyColumn(const QPainterPath& path, const QPointF& origin, int column, int rows, double side,
                            const QVector<QVector<int>>& previous)
{
    QVector<int> states(rows, -1);
    const int parentColumn = column / 2;
    for (int row = 0; row < rows; ++row) {
        // On the first level, or beyond the parent grid, there is no parent and the square is
        // tested directly.
        if (!previous.isEmpty() && parentColumn < previous.size() && row / 2 < previous.at(parentColumn).size()) {
            const int parent = previous.at(parentColumn).at(row / 2);
            // Parts of a cell wholly inside or outside share its state; only border cells (0) need
            // a new test.
            if (parent != 0) {
                states[row] = parent;
                continue;
            }
        }
        const QRectF square(QPointF(origin.x() + column * side, origin.y() + row * side), QSizeF(side, side));
        // Containment has to be asked first, since a contained square also intersects the outline.
        if (path.contains(square))
            states[row] = 1;
        else if (path.intersects(square))
            states[row] = 0;
        else
            states[row] = -1;
    }
    return states;
}

double fineCellCount(const RegionMap& map, double meshWidth, int gridLevel)
{
    const double side = meshWidth / std::pow(2.0, gridLevel);
    const double width = map.boundingRect.width();
    const double height = map.boundingRect.height();
    // Infinity exceeds any finite budget, so mesh() refuses such a map.
    if (!(side > 0) || !std::isfinite(width) || !std::isfinite(height))
        return std::numeric_limits<double>::infinity();
    // Counted in double, as the product could overflow an int. 100 x 50 m with a base side of 0.5
    // m and grid level 2 has cells of 0.125 m: 801 x 401 = 321201.
    return (std::floor(width / side) + 1) * (std::floor(height / side) + 1);
}

bool mesh(RegionMap& map, double meshWidth, int gridLevel, TaskPool* pool, double* cellBudget)
{
    map.walkableCells.clear();
    map.cellStates.clear();
    map.fineCells.clear();
    map.fineColumns = 0;
    map.fineRows = 0;
    // Without a usable mesh width the grids stay empty and no budget is spent, yet the result is
    // true.
    if (!(meshWidth > 0))
        return true;
    if (cellBudget) {
        const double cells = fineCellCount(map, meshWidth, gridLevel);
        // The negated comparison also refuses a NaN.
        if (!(cells <= *cellBudget)) {
            QStringList areas;
            for (const IWalkableArea* area : map.regions)
                areas << QString::number(area->areaId());
            spdlog::warn("pedestrian areas {}: not meshed, their joint {} x {} m would need {:g} cells of {} m, "
                         "{:g} left of the run's {:g}; no pedestrian walks there",
                         areas.join(QStringLiteral(", ")).toStdString(), map.boundingRect.width(),
                         map.boundingRect.height(), cells, meshWidth / std::pow(2.0, gridLevel), *cellBudget,
                         kMaxRunCells);
            return false;
        }
        *cellBudget -= cells;
    }
    // The jobs share the outline: its lazily computed bounds are computed before they start.
    map.path.controlPointRect();
    map.path.boundingRect();
    const QPointF origin = map.boundingRect.topLeft();
    const double width = map.boundingRect.width();
    const double height = map.boundingRect.height();
    // With a base side of 0.5 m the first level has 16 m cells; level 5 is back at 0.5 m, and grid
    // level 2 ends at level 7 with 0.125 m.
    double side = (1 << CoarseLevels) * meshWidth;
    QVector<QVector<int>> previous;
    const int lastLevel = gridLevel + CoarseLevels;
    for (int level = 0; level <= lastLevel; ++level) {
        const int columns = cellCount(width, side);
        const int rows = cellCount(height, side);
        QVector<QVector<int>> grid;
        // Sized before the jobs start: each writes only its own element and just reads the
        // previous grid, so no lock is needed.
        std::vector<QVector<int>> columnStates(columns);
        std::vector<std::function<void()>> jobs;
        for (int c = 0; c < columns; ++c)
            jobs.push_back([&columnStates, &map, &previous, origin, c, rows, side]() {
                columnStates[c] = classifyColumn(map.path, origin, c, rows, side, previous);
            });
        // The jobs refer to locals of this loop, so they must all be done before the columns are
        // moved out below.
        if (pool) {
            pool->runAll(std::move(jobs));
        } else {
            for (auto& job : jobs)
                job();
        }
        for (QVector<int>& column : columnStates)
            grid.append(std::move(column));
        if (level == CoarseLevels) {
            for (const QVector<int>& column : grid) {
                QVector<bool> walkable(column.size());
                // Border cells count as not walkable here; only cellStates tells them from outside
                // ones.
                for (int r = 0; r < column.size(); ++r)
                    walkable[r] = column.at(r) == 1;
                map.walkableCells.append(walkable);
            }
        }
        // With grid level 0 this is also the base level, and both blocks use the same grid.
        if (level == lastLevel) {
            map.cellStates = grid;
            PedestrianForces::buildFineCells(map);
        }
        previous = grid;
        side *= 0.5;
    }
    return true;
}

void buildBuckets(RegionMap& map, double bucketSide)
{
    // A bucket side that is not positive gives a single bucket, through cellCount.
    const int columns = cellCount(map.boundingRect.width(), bucketSide);
    const int rows = cellCount(map.boundingRect.height(), bucketSide);
    map.neighbourIndex.reset(map.boundingRect, columns, rows, bucketSide);
}

} // namespace RegionMeshing
