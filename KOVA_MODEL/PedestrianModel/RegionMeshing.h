// Lays the grids over a region map: the boolean base grid the grid planner searches and the finer
// three-state grid the position and line-of-sight tests read, classified coarse to fine so that
// only border cells are tested at the fine levels; and the empty neighbour buckets. Columns of
// one level run in parallel on the given pool (in the calling thread without one); the caller
// blocks until the level is done. Lengths in metres.
#pragma once
#include <QVector>

#include "KovaModelGlobal.h"
#include "RegionMap.h"

class TaskPool;

namespace RegionMeshing {

// Levels coarser than the base grid: the first level's cell is 2^5 base cells.
constexpr int CoarseLevels = 5;

// Cells along an extent for a cell side: floor(extent / side + 1).
KOVA_MODEL_EXPORT int cellCount(double extent, double side);

// The states of the rows of column `column` at cell side `side`. A parent cell (previous level,
// side twice this one) wholly inside or outside decides without a test; otherwise the square
// against the outline: 1 contained, 0 intersecting, -1 outside.
KOVA_MODEL_EXPORT QVector<int> classifyColumn(const QPainterPath& path, const QPointF& origin, int column, int rows,
                                              double side, const QVector<QVector<int>>& previous);

// Most finest-level cells the meshes of one run may have together (128 MB of cell states): each
// area's own mesh is bounded, but areas that touch are meshed as one map over their joint extent,
// which a wide side walk beside a large area makes enormous.
constexpr double kMaxRunCells = double(1 << 25);

// The finest-level cells the map's mesh would have (side meshWidth / 2^gridLevel); infinite for
// an extent that is no finite number.
KOVA_MODEL_EXPORT double fineCellCount(const RegionMap& map, double meshWidth, int gridLevel);

// Fills walkableCells (base side meshWidth) and cellStates (side meshWidth / 2^gridLevel). With a
// budget, a map whose fine cells exceed what is left of it is not meshed (false, a warning naming
// its areas, the grids left empty) and the cells of a meshed one are taken from it.
KOVA_MODEL_EXPORT bool mesh(RegionMap& map, double meshWidth, int gridLevel, TaskPool* pool = nullptr,
                            double* cellBudget = nullptr);

// Rebuilds the neighbour buckets empty: as many columns and rows as multiples of bucketSide fit
// in the bounding rectangle's width and height, counting 0.
KOVA_MODEL_EXPORT void buildBuckets(RegionMap& map, double bucketSide);

} // namespace RegionMeshing
