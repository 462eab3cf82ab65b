#include "PedestrianForces.h"

#include <QtMath>
#include <cmath>

#include "Pedestrian.h"

namespace PedestrianForces {

QPoint bucketOf(const RegionMap& map, const QPointF& pos, double bucketSide)
{
    const int dx = int(pos.x() - map.boundingRect.left());
    const int dy = int(pos.y() - map.boundingRect.top());
    return QPoint(int(dx / bucketSide), int(dy / bucketSide));
}

QList<Pedestrian*> neighbours(const RegionMap& map, const QPointF& pos, double bucketSide)
{
    QList<Pedestrian*> found;
    const QPoint bucket = bucketOf(map, pos, bucketSide);
    for (int dc = -1; dc <= 1; ++dc) {
        const int c = bucket.x() + dc;
        if (c < 0 || c >= map.meshPedestrians.size())
            continue;
        for (int dr = -1; dr <= 1; ++dr) {
            const int r = bucket.y() + dr;
            if (r < 0 || r >= map.meshPedestrians.at(c).size())
                continue;
            found += map.meshPedestrians.at(c).at(r);
        }
    }
    return found;
}

bool placeInBucket(RegionMap& map, Pedestrian* pedestrian, double bucketSide)
{
    const int state = pedestrian->current().state;
    if (state == Finished || state == 3 || state == OnEscalator)
        return false;
    const QPointF pos = pedestrian->current().pos;
    const int c = int((pos.x() - map.boundingRect.left()) / bucketSide);
    const int r = int((pos.y() - map.boundingRect.top()) / bucketSide);
    if (c < 0 || r < 0 || c >= map.meshPedestrians.size() || r >= map.meshPedestrians.at(c).size())
        return false;
    map.meshPedestrians[c][r].append(pedestrian);
    return true;
}

bool neighbourForce(const Pedestrian& p, const QList<Pedestrian*>& around, const Settings& settings, QVector2D& force)
{
    force = QVector2D(0, 0);
    const PedestrianStatusInfo& me = p.current();
    const QVector2D P(me.pos);
    const QVector2D V = me.speed;
    const double a = p.radius();
    const int wp = me.waitStatus;
    const QVector2D dp = me.direction;
    const auto restricted = [](int w) { return w >= 1 && w <= 4; };
    const auto free = [](int w) { return w == 0 || w == 5; };
    const double targetDistance = p.lineToCurrentTarget().length();

    for (Pedestrian* q : around) {
        if (!q || q == &p || q->current().state == Finished)
            continue;
        const PedestrianStatusInfo& other = q->current();
        const QVector2D delta = QVector2D(other.pos) - P;
        if (qAbs(delta.x()) > 6 * a || qAbs(delta.y()) > 6 * a)
            continue;
        const double gap = delta.length() - a - q->radius();
        if (gap > a * settings.repulsiveForceStartStandard)
            continue;
        const int wq = other.waitStatus;
        bool conflict = false;
        if (q->currentPath().pathId == p.currentPath().pathId)
            conflict = false;
        else if (restricted(wq) && free(wp))
            conflict = true;
        else if (restricted(wp) && free(wq))
            continue;
        if (other.state == WalkingToVehicle)
            conflict = true;

        const QVector2D relative = other.speed - V;
        const double approach = QVector2D::dotProduct(delta, relative);
        const double heading = QVector2D::dotProduct(dp, other.direction);
        if (approach >= 0 && gap > 0) {
            if (wq == StopAtRedLight && gap < a && targetDistance < QueueTargetDistance && me.lightAreaId.isNull())
                return false;
            continue;
        }
        QVector2D t = -delta / delta.length();
        if (heading < 0) {
            if (other.alongWall) {
                t += other.wallFDirection;
            } else if (gap > 2 * a) {
                const float k = QVector2D::dotProduct(dp, t);
                if (k < 0) {
                    t -= k * dp;
                    t.normalize();
                }
            }
        } else if (QVector2D::dotProduct(delta, dp) > 0 && !other.wallFDirection.isNull()) {
            t += other.wallFDirection;
        }
        if (wp == StopAtRedLight && !me.lightAreaId.isNull()) {
            const auto w = settings.waitingAreaDirections.constFind(me.lightAreaId);
            if (w != settings.waitingAreaDirections.constEnd() && !w->isNull()) {
                const float k = QVector2D::dotProduct(*w, t);
                if (k > 0) {
                    t -= k * *w;
                    t.normalize();
                }
            }
        } else if (wq == StopAtRedLight) {
            t += -other.direction;
            if (gap < a && targetDistance < QueueTargetDistance)
                return false;
        }
        t.normalize();
        if (gap > 0) {
            const double w = conflict ? 2 * p.weight() : p.weight();
            double m = -std::log(gap / (4 * a)) * (50 * relative.length() + w);
            m = qBound(0.0, m, MaxRepulsion);
            force += float(m) * t;
        } else {
            force += float(OverlapForce) * t;
        }
    }
    if (!dp.isNull() && me.state != WaitingForVehicle) {
        const float k = QVector2D::dotProduct(dp, force);
        if (k > 0)
            force -= k * dp;
    }
    if (me.state == WalkingToVehicle && settings.uniform)
        force *= float(0.9 + 0.2 * settings.uniform());
    return true;
}

QVector2D wallDirection(const RegionMap& map, const QPointF& pos, double gridCellSize)
{
    if (!(gridCellSize > 0))
        return QVector2D(0, 0);
    const QPoint cell = map.cellOf(pos, gridCellSize);
    const int c = cell.x();
    const int r = cell.y();
    const int columns = map.cellStates.size();
    if (c < 0 || r < 0 || c >= columns || r >= map.cellStates.at(c).size())
        return QVector2D(0, 0);
    const int rows = map.cellStates.at(c).size();
    if (map.cellStates.at(c).at(r) == -1)
        return QVector2D(0, 0);
    const auto wall = [&map, rows, columns](int col, int row) {
        if (col < 0 || col >= columns || row < 0 || row >= rows || row >= map.cellStates.at(col).size())
            return false;
        return map.cellStates.at(col).at(row) < 1;
    };
    const auto exists = [rows, columns](int col, int row) {
        return col >= 0 && col < columns && row >= 0 && row < rows;
    };
    QVector2D v(0, 0);
    if (c == 0 || wall(c - 1, r))
        v.setX(v.x() + 1);
    if (c == columns - 1 || wall(c + 1, r))
        v.setX(v.x() - 1);
    if (r == 0 || wall(c, r - 1))
        v.setY(v.y() + 1);
    if (r == rows - 1 || wall(c, r + 1))
        v.setY(v.y() - 1);
    if (exists(c - 1, r - 1) && wall(c - 1, r - 1))
        v += QVector2D(1, 1);
    if (exists(c + 1, r - 1) && wall(c + 1, r - 1))
        v += QVector2D(-1, 1);
    if (exists(c - 1, r + 1) && wall(c - 1, r + 1))
        v += QVector2D(1, -1);
    if (exists(c + 1, r + 1) && wall(c + 1, r + 1))
        v += QVector2D(-1, -1);
    return v.normalized();
}

} // namespace PedestrianForces
