/*
 * Walks the crosswalks in order and turns position, next position and facing into one status. A
 * crosswalk the pedestrian neither stands on nor waits at is passed over, as is one whose noneRed
 * holds; the first remaining one settles the answer, and a waiting area takes precedence over the
 * crosswalk itself. Both ids are filled along the way, so they can be set even when the result is
 * NoRestriction.
 */
#include "CrossWalkSignals.h"

namespace CrossWalkSignals {

WaitingTrafficLightStatus check(const QList<CrossWalkView>& crossWalks, const QPointF& pos, const QPointF& nextPos,
                                const QVector2D& direction, int& crossWalkId, QUuid& lightAreaId)
{
    crossWalkId = -1;
    lightAreaId = QUuid();
    const QColor red(Qt::red);
    for (const CrossWalkView& crossWalk : crossWalks) {
        const bool inNow = crossWalk.area.contains(pos);
        const bool inNext = crossWalk.area.contains(nextPos);
        const CrossWalkWaitingArea* waitingNow = nullptr;
        bool inWaitNext = false;
        for (const CrossWalkWaitingArea& waiting : crossWalk.waitingAreas) {
            if (!waitingNow && waiting.area.contains(pos)) {
                waitingNow = &waiting;
                lightAreaId = waiting.id;
            }
            if (!inWaitNext && waiting.area.contains(nextPos))
                inWaitNext = true;
        }
        if (!waitingNow && !inNow)
            continue;
        if (inNow)
            crossWalkId = int(crossWalk.id);
        if (crossWalk.noneRed && crossWalk.noneRed())
            continue;
        if (waitingNow) {
            if (!waitingNow->light || waitingNow->light() != red)
                return NoRestriction;
            if (inNext)
                return StopAtRedLight;
            // A negative dot product means facing more than 90 degrees away from the crossing
            // direction.
            return QVector2D::dotProduct(direction, waitingNow->direction) < 0 ? TurningAwayAtRed : NoRestriction;
        }
        // Without a colorFor callback the crosswalk counts as green.
        const QColor color = crossWalk.colorFor ? crossWalk.colorFor(direction) : QColor(Qt::green);
        if (color != red)
            return NoRestriction;
        if (inWaitNext)
            return LeavingCrossWalkAtRed;
        return inNext ? HurryingOnCrossWalk : NoRestriction;
    }
    return NoRestriction;
}

} // namespace CrossWalkSignals
