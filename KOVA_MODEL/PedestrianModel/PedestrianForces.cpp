/*
 * Computes the push that neighbours exert on a pedestrian and the direction that leads away from
 * nearby walls. Both neighbourForce overloads gather the asker's values once, add one push per
 * neighbour through addNeighbour and trim the sum in finishSum; they differ only in where the
 * neighbours come from. For walls, buildFineCells stores the wall bits of each cell beforehand and
 * wallDirection merely looks them up. It must therefore run again whenever cellStates changes, or
 * the pushes follow the old walls.
 */
#include "PedestrianForces.h"

#include <QtMath>
#include <cmath>

#include "Pedestrian.h"

namespace PedestrianForces {

QList<Pedestrian*> neighbours(const RegionMap& map, const QPointF& pos)
{
    return map.neighbourIndex.around(pos);
}

bool placeInBucket(RegionMap& map, Pedestrian* pedestrian)
{
    return map.neighbourIndex.stage(pedestrian);
}

namespace {

// What the neighbour sum reads of the pedestrian it is for.
struct Asker
{
    const Pedestrian* pedestrian;
    // Refers into the pedestrian's current status, so an Asker must not outlive the pedestrian. It
    // is declared before P, V, wp and dp because they are initialised from it.
    const PedestrianStatusInfo& me;
    QVector2D P;
    QVector2D V;
    double a;
    int wp;
    QVector2D dp;
    double targetDistance;
    int pathId;

    explicit Asker(const Pedestrian& p)
        : pedestrian(&p), me(p.current()), P(me.pos), V(me.speed), a(p.radius()), wp(me.waitStatus), dp(me.direction),
          targetDistance(p.lineToCurrentTarget().length()), pathId(p.currentPath().pathId)
    {}
};

// Adds the push of one neighbour to force. False when the asker must stand still this step (the
// sum ends there).
bool addNeighbour(const Asker& p, const NeighbourIndex::Entry& other, const Settings& settings, QVector2D& force)
{
    // Statuses 1 to 4 count as restricted, 0 and 5 as free; any other value is neither and causes
    // no conflict.
    const auto restricted = [](int w) { return w >= 1 && w <= 4; };
    const auto free = [](int w) { return w == 0 || w == 5; };
    if (other.pedestrian == p.pedestrian || other.state == Finished)
        return true;
    const double a = p.a;
    const int wp = p.wp;
    const QVector2D& dp = p.dp;
    const PedestrianStatusInfo& me = p.me;
    const QVector2D delta = other.pos - p.P;
    // Distance between the body edges, negative when they overlap: centres 1.0 m apart with radii
    // of 0.3 m leave 0.4 m.
    const double gap = delta.length() - a - other.radius;
    if (gap > a * settings.repulsiveForceStartStandard)
        return true;
    const int wq = other.waitStatus;
    bool conflict = false;
    // On the same path nobody conflicts. On different paths a free asker gets a stronger push from
    // a restricted neighbour, while a restricted asker ignores a free one altogether.
    if (other.pathId == p.pathId)
        conflict = false;
    else if (restricted(wq) && free(wp))
        conflict = true;
    else if (restricted(wp) && free(wq))
        return true;
    // Comes after the path rules and overrides them, so one walking to a vehicle conflicts even on
    // the same path.
    if (other.state == WalkingToVehicle)
        conflict = true;

    const QVector2D relative = other.speed - p.V;
    const double approach = QVector2D::dotProduct(delta, relative);
    const double heading = QVector2D::dotProduct(dp, other.direction);
    // A neighbour that is not coming closer gives no push unless the bodies touch. It can still
    // halt the asker: one waiting at a red light less than a radius away stops whoever is close to
    // the target and not yet in a light area.
    if (approach >= 0 && gap > 0)
        return !(wq == StopAtRedLight && gap < a && p.targetDistance < QueueTargetDistance && me.lightAreaId.isNull());
    // Unit vector from the neighbour towards the asker; the cases below bend it.
    QVector2D t = -delta / delta.length();
    if (heading < 0) {
        if (other.alongWall) {
            t += other.wallFDirection;
        } else if (gap > 2 * a) {
            const float k = QVector2D::dotProduct(dp, t);
            if (k < 0) {
                // Takes out the backward part so that the asker sidesteps an oncoming neighbour
                // instead of braking. Heading (1,0) with t (-0.8,0.6) leaves (0,0.6), normalised
                // to (0,1).
                t -= k * dp;
                // Exactly face to face nothing is left of the push: each steps to its own right
                // (in scene coordinates, y down), so the two make way on opposite sides.
                if (t.lengthSquared() < FaceToFaceTolerance)
                    t = QVector2D(-dp.y(), dp.x());
                t.normalize();
            }
        }
    } else if (QVector2D::dotProduct(delta, dp) > 0 && !other.wallFDirection.isNull()) {
        // For a neighbour ahead going the same way, its push away from the wall is added, so the
        // asker keeps off that wall too.
        t += other.wallFDirection;
    }
    if (wp == StopAtRedLight && !me.lightAreaId.isNull()) {
        const auto w = settings.waitingAreaDirections.constFind(me.lightAreaId);
        if (w != settings.waitingAreaDirections.constEnd() && !w->isNull()) {
            const float k = QVector2D::dotProduct(*w, t);
            if (k > 0) {
                // Someone waiting in a light area is not pushed along the area's direction. With
                // direction (0,1), t (0.6,0.8) becomes (1,0) after normalising.
                t -= k * *w;
                t.normalize();
            }
        }
    } else if (wq == StopAtRedLight) {
        // Adds a push against the heading of the one waiting at the light, which holds the asker
        // back behind it.
        t += -other.direction;
        if (gap < a && p.targetDistance < QueueTargetDistance)
            return false;
    }
    t.normalize();
    if (gap > 0) {
        const double w = conflict ? 2 * p.pedestrian->weight() : p.pedestrian->weight();
        // Grows as the gap shrinks and as the relative speed rises. With a = 0.3, gap 0.3,
        // relative speed 1 and weight 60 it is 1.386 × 110, about 152, or about 236 in a conflict,
        // before the cap. Beyond a gap of 4a the logarithm changes sign, and the lower bound 0
        // keeps the push from becoming a pull.
        double m = -std::log(gap / (4 * a)) * (50 * relative.length() + w);
        m = qBound(0.0, m, MaxRepulsion);
        force += float(m) * t;
    } else {
        // The logarithm has no value for a gap of 0 or less, so overlapping bodies get a constant
        // push.
        force += float(OverlapForce) * t;
    }
    return true;
}

// The sum's last part: no component along the own heading, and the hesitation of one walking to
// a vehicle door.
void finishSum(const Asker& p, const Settings& settings, QVector2D& force)
{
    if (!p.dp.isNull() && p.me.state != WaitingForVehicle) {
        // Only a forward part is removed, so neighbours can slow a pedestrian but not drive it on.
        // Heading (1,0) turns (40,30) into (0,30) and leaves (-40,30) as it is.
        const float k = QVector2D::dotProduct(p.dp, force);
        if (k > 0)
            force -= k * p.dp;
    }
    if (p.me.state == WalkingToVehicle && settings.uniform)
        force *= float(0.9 + 0.2 * settings.uniform(*p.pedestrian));
}

} // namespace

bool neighbourForce(const Pedestrian& p, const QList<Pedestrian*>& around, const Settings& settings, QVector2D& force)
{
    // When the result is false, force holds only the part summed so far and has not been through
    // finishSum.
    force = QVector2D(0, 0);
    const Asker asker(p);
    // A cheap square test on the centres before the exact gap is worked out; a radius of 0.3 m
    // gives 1.8 m each way.
    const double reach = 6 * asker.a;
    for (Pedestrian* q : around) {
        if (!q)
            continue;
        const NeighbourIndex::Entry other = NeighbourIndex::Entry::of(q);
        const QVector2D delta = other.pos - asker.P;
        if (qAbs(delta.x()) > reach || qAbs(delta.y()) > reach)
            continue;
        if (!addNeighbour(asker, other, settings, force))
            return false;
    }
    finishSum(asker, settings, force);
    return true;
}

bool neighbourForce(const Pedestrian& p, const NeighbourIndex& index, const Settings& settings, QVector2D& force)
{
    force = QVector2D(0, 0);
    const Asker asker(p);
    // Carries a halt out of the visitor, so that finishSum is skipped just as in the list version.
    bool walks = true;
    index.forEachAround(asker.P, p.current().pos, 6 * asker.a, [&](const NeighbourIndex::Entry& other) {
        walks = addNeighbour(asker, other, settings, force);
        return walks;
    });
    if (!walks)
        return false;
    finishSum(asker, settings, force);
    return true;
}

quint8 wallSides(const RegionMap& map, int c, int r)
{
    const int columns = map.cellStates.size();
    if (c < 0 || r < 0 || c >= columns || r >= map.cellStates.at(c).size())
        return 0;
    const int rows = map.cellStates.at(c).size();
    if (map.cellStates.at(c).at(r) == -1)
        return 0;
    // States below 1 are walls, including -1. A cell missing from a shorter column is not.
    const auto wall = [&map, rows, columns](int col, int row) {
        if (col < 0 || col >= columns || row < 0 || row >= rows || row >= map.cellStates.at(col).size())
            return false;
        return map.cellStates.at(col).at(row) < 1;
    };
    const auto exists = [rows, columns](int col, int row) {
        return col >= 0 && col < columns && row >= 0 && row < rows;
    };
    quint8 sides = 0;
    // The map's edge counts as a wall on the four straight sides, whereas the diagonals below
    // count only cells inside the grid.
    if (c == 0 || wall(c - 1, r))
        sides |= WallLeft;
    if (c == columns - 1 || wall(c + 1, r))
        sides |= WallRight;
    if (r == 0 || wall(c, r - 1))
        sides |= WallAbove;
    if (r == rows - 1 || wall(c, r + 1))
        sides |= WallBelow;
    if (exists(c - 1, r - 1) && wall(c - 1, r - 1))
        sides |= WallAboveLeft;
    if (exists(c + 1, r - 1) && wall(c + 1, r - 1))
        sides |= WallAboveRight;
    if (exists(c - 1, r + 1) && wall(c - 1, r + 1))
        sides |= WallBelowLeft;
    if (exists(c + 1, r + 1) && wall(c + 1, r + 1))
        sides |= WallBelowRight;
    return sides;
}

void buildFineCells(RegionMap& map)
{
    map.fineColumns = map.cellStates.size();
    map.fineRows = map.cellStates.isEmpty() ? 0 : map.cellStates.first().size();
    map.fineCells.assign(size_t(map.fineColumns) * size_t(map.fineRows), RegionMap::FineCell());
    for (int c = 0; c < map.fineColumns; ++c) {
        const QVector<int>& column = map.cellStates.at(c);
        for (int r = 0; r < map.fineRows && r < column.size(); ++r) {
            // Cells lie column after column: with 10 rows, column 2 and row 3 give index 23. The
            // row count comes from the first column, and cells that a shorter column lacks keep
            // the default FineCell.
            RegionMap::FineCell& cell = map.fineCells[size_t(c) * size_t(map.fineRows) + size_t(r)];
            cell.state = qint8(column.at(r));
            cell.walls = wallSides(map, c, r);
        }
    }
}

namespace {
// The unit push away from the walls of each combination of WallSide bits.
struct WallPushes
{
    QVector2D push[256];
    WallPushes()
    {
        for (int sides = 0; sides < 256; ++sides) {
            QVector2D v(0, 0);
            if (sides & WallLeft)
                v.setX(v.x() + 1);
            if (sides & WallRight)
                v.setX(v.x() - 1);
            if (sides & WallAbove)
                v.setY(v.y() + 1);
            if (sides & WallBelow)
                v.setY(v.y() - 1);
            if (sides & WallAboveLeft)
                v += QVector2D(1, 1);
            if (sides & WallAboveRight)
                v += QVector2D(-1, 1);
            if (sides & WallBelowLeft)
                v += QVector2D(1, -1);
            if (sides & WallBelowRight)
                v += QVector2D(-1, -1);
            // Opposite walls cancel out, and a zero sum stays zero. Walls on the left and above
            // give (1,1), stored as about (0.71,0.71).
            push[sides] = v.normalized();
        }
    }
};
} // namespace

QVector2D wallDirection(const RegionMap& map, const QPointF& pos, double gridCellSize)
{
    // Built once on the first call, which C++ makes thread-safe, and only read afterwards.
    static const WallPushes pushes;
    if (!(gridCellSize > 0))
        return QVector2D(0, 0);
    const RegionMap::FineCell* cell = map.fineCellAt(pos, gridCellSize);
    return cell ? pushes.push[cell->walls] : QVector2D(0, 0);
}

} // namespace PedestrianForces
