// The pedestrian step's interaction with its surroundings: the neighbours found through the
// coarse buckets of a region map, their summed repulsion (or the verdict that the pedestrian must
// stand still), and the unit push away from the walls read from the fine grid. Run in the
// pedestrian tasks; they read current statuses, buckets and grids, which change only between the
// parallel phases. Metres, seconds, kg.
#pragma once
#include <QHash>
#include <QList>
#include <QUuid>
#include <QVector2D>
#include <functional>

#include "KovaModelGlobal.h"
#include "RegionMap.h"

class Pedestrian;

namespace PedestrianForces {

// Push of two overlapping pedestrians, and the bound of the logarithmic repulsion.
constexpr double OverlapForce = 200;
constexpr double MaxRepulsion = 2000;
// Distance to the own target (m) within which a pedestrian queues behind one standing at red.
constexpr double QueueTargetDistance = 3.0;
// Below this squared sideways part (of a unit push) two pedestrians walking towards each other
// count as exactly face to face.
constexpr float FaceToFaceTolerance = 1e-6f;

struct Settings
{
    double repulsiveForceStartStandard = 4.0; // own radii: neighbours farther than this gap do not push
    // Crossing direction of each crosswalk waiting area (unit), by waiting-area id.
    QHash<QUuid, QVector2D> waitingAreaDirections;
    // A uniform draw in [0, 1) of the pedestrian's own stream for the current step: the same for
    // the same pedestrian and step whichever pool thread asks, or in which order.
    std::function<double(const Pedestrian&)> uniform;
};

// Pedestrians of the 3 × 3 neighbour buckets around the position (the asker included), bucket by
// bucket, as of the map's last rebuild.
KOVA_MODEL_EXPORT QList<Pedestrian*> neighbours(const RegionMap& map, const QPointF& pos);
// Stages the pedestrian for the map's next rebuild (not when finished or carried); false when it
// lies off the buckets.
KOVA_MODEL_EXPORT bool placeInBucket(RegionMap& map, Pedestrian* pedestrian);

// Sums the neighbours' repulsion on p into force. False when p must stand still this step
// (queued behind a pedestrian standing at a red light).
KOVA_MODEL_EXPORT bool neighbourForce(const Pedestrian& p, const QList<Pedestrian*>& around, const Settings& settings,
                                      QVector2D& force);
// The same over the map's neighbour index: the pedestrians of the 3 × 3 buckets around p, in
// their order there, as they stood at the last rebuild.
KOVA_MODEL_EXPORT bool neighbourForce(const Pedestrian& p, const NeighbourIndex& index, const Settings& settings,
                                      QVector2D& force);

// The neighbours of a fine cell that are walls (border or outside cells): the four sides, where
// the grid's border counts as a wall, and the four corners inside the grid.
enum WallSide : quint8 {
    WallLeft = 1,
    WallRight = 2,
    WallAbove = 4,
    WallBelow = 8,
    WallAboveLeft = 16,
    WallAboveRight = 32,
    WallBelowLeft = 64,
    WallBelowRight = 128,
};
// The WallSide bits of cell (column, row) of the map's cellStates; 0 for an outside cell.
KOVA_MODEL_EXPORT quint8 wallSides(const RegionMap& map, int column, int row);
// Fills the map's fineCells from its cellStates.
KOVA_MODEL_EXPORT void buildFineCells(RegionMap& map);

// Unit vector away from the walls around the fine cell of pos; (0, 0) in open space, outside the
// grid or in an outside cell. The grid border counts as a wall.
KOVA_MODEL_EXPORT QVector2D wallDirection(const RegionMap& map, const QPointF& pos, double gridCellSize);

} // namespace PedestrianForces
