#include "PedestrianNetworkSource.h"

#include <QtMath>

#include "WalkableArea.h"

IPedestrianNetworkSource::~IPedestrianNetworkSource() = default;

QPointF PlainPedestrianNetwork::randomStartPosition(long startPointId, QRandomGenerator& random) const
{
    for (const PedestrianStartPointInfo& point : mStartPoints) {
        if (point.id != startPointId)
            continue;
        IWalkableArea* area = nullptr;
        for (IWalkableArea* candidate : mAreas)
            if (candidate->areaId() == point.areaId)
                area = candidate;
        // Drawn again until inside the area; a bounded number of tries keeps a start point on a
        // sliver of an area from spinning.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const double r = StartSpread * qSqrt(random.generateDouble());
            const double angle = 2 * M_PI * random.generateDouble();
            const QPointF candidate = point.pos + QPointF(r * qCos(angle), r * qSin(angle));
            if (!area || area->containsPos(candidate))
                return candidate;
        }
        return point.pos;
    }
    return QPointF();
}
