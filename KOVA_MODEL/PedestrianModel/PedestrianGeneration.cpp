/*
 * Turns the stored generation intervals into new pedestrians, batch by batch. reset has to come
 * first, as it builds the run state that generate then advances. For each start point generate
 * finds the interval holding the batch time, lets drawArrivals fill its queue on the first visit,
 * takes the due times off the front and tries to make one pedestrian for each through the hooks.
 */
#include "PedestrianGeneration.h"

#include <limits>

#include "PedestrianDraws.h"
#include "PedestrianPathStartPointConfigInfo.h"

void PedestrianGeneration::reset(const QMap<long, PedestrianPathStartPointConfigInfo>& configs)
{
    mPoints.clear();
    for (auto it = configs.constBegin(); it != configs.constEnd(); ++it) {
        PointRun point;
        for (const GenPedestrianInfo& stored : it->genPedestrianConfigInfo) {
            IntervalRun interval;
            interval.timeInterval = stored.timeInterval;
            interval.pedestrianCount = stored.pedestrianCount;
            interval.compositionCode = stored.pedestrianCompositionCode;
            point.intervals.append(interval);
        }
        point.split = DistributionRun::fromStored(it->pedestrianTrafficDistributionConfigInfo);
        mPoints.insert(it.key(), point);
    }
}

void PedestrianGeneration::drawArrivals(IntervalRun& interval, qint64 start, bool poissonArrivals,
                                        QRandomGenerator& random)
{
    // With a count of zero the list stays empty, which avoids dividing by zero below, and generate
    // sees the interval as full at once.
    interval.arrivalTimes.clear();
    if (interval.pedestrianCount <= 0)
        return;
    if (!poissonArrivals) {
        // Whole-number division drops the remainder, so the times stay inside the interval: 10000
        // ms for 3 pedestrians gives a gap of 3333 and arrivals at start, start + 3333 and start +
        // 6666.
        const int gap = interval.timeInterval / interval.pedestrianCount;
        for (int i = 0; i < interval.pedestrianCount; ++i)
            interval.arrivalTimes.append(int(start + qint64(i) * gap));
        return;
    }
    const double mean = double(interval.timeInterval) / interval.pedestrianCount;
    qint64 time = start;
    for (int i = 0; i < interval.pedestrianCount; ++i) {
        if (i > 0)
            time += PedestrianDraws::poisson(random, mean);
        // The sum runs in 64 bits and is capped here, since a wrapped negative time would count as
        // due at once.
        interval.arrivalTimes.append(int(qMin<qint64>(time, std::numeric_limits<int>::max())));
    }
}

bool PedestrianGeneration::generate(int simuTimeMs, bool poissonArrivals, QRandomGenerator& random,
                                    const QSet<long>& pointsWithPaths, const Hooks& hooks)
{
    bool complete = true;
    for (auto it = mPoints.begin(); it != mPoints.end(); ++it) {
        const long pointId = it.key();
        // A start point without paths is passed over and does not hold back the completion result.
        if (!pointsWithPaths.contains(pointId))
            continue;
        PointRun& point = it.value();
        IntervalRun* current = nullptr;
        int currentIndex = -1;
        qint64 start = 0;
        qint64 end = 0;
        for (int i = 0; i < point.intervals.size(); ++i) {
            start = end;
            end += point.intervals.at(i).timeInterval;
            // The end is exclusive: with lengths 60000 and 30000, time 60000 already belongs to
            // the second interval, whose start is 60000.
            if (end > simuTimeMs) {
                current = &point.intervals[i];
                currentIndex = i;
                break;
            }
        }
        if (!current)
            continue;

        // The flag stops an emptied queue from being filled again in later batches of the same
        // interval.
        if (!current->arrivalsDrawn && current->generatedCount == 0) {
            drawArrivals(*current, start, poissonArrivals, random);
            current->arrivalsDrawn = true;
        }
        int arrivals = 0;
        // The times ascend, so checking the front is enough. An arrival leaves the queue before
        // its pedestrian is made, so a failed one is not tried again.
        while (!current->arrivalTimes.isEmpty() && current->arrivalTimes.first() <= simuTimeMs) {
            current->arrivalTimes.removeFirst();
            ++arrivals;
        }
        if (arrivals > 0) {
            DistributionRun* split = DistributionRun::active(point.split, simuTimeMs);
            // Asked once for the whole batch. Without a tooDense hook nothing is crowded and
            // without pathUsable every chosen path is accepted, but without choosePath, drawType
            // or create nobody is made.
            const bool crowded = hooks.tooDense && hooks.tooDense(pointId);
            for (int a = 0; a < arrivals; ++a) {
                const long pathId = hooks.choosePath ? hooks.choosePath(split, pointId) : -1;
                if (pathId == -1 || (hooks.pathUsable && !hooks.pathUsable(pathId)))
                    continue;
                const int type = hooks.drawType ? hooks.drawType(current->compositionCode) : -1;
                if (type == -1)
                    continue;
                // A crowded start point loses this batch's arrivals; only pedestrians actually made
                // are counted, so the interval is not reported complete for people never placed.
                if (crowded)
                    break;
                if (!hooks.create || !hooks.create(pointId, pathId, type))
                    continue;
                ++current->generatedCount;
                if (current->generatedCount == current->pedestrianCount)
                    break;
            }
        }
        if (currentIndex != point.intervals.size() - 1)
            complete = false;
        else if (current->pedestrianCount != current->generatedCount)
            complete = false;
    }
    return complete;
}

int PedestrianGeneration::generatedCount(long pointId, int interval) const
{
    const auto it = mPoints.constFind(pointId);
    if (it == mPoints.constEnd() || interval < 0 || interval >= it->intervals.size())
        return -1;
    return it->intervals.at(interval).generatedCount;
}

QList<int> PedestrianGeneration::pendingArrivals(long pointId, int interval) const
{
    const auto it = mPoints.constFind(pointId);
    if (it == mPoints.constEnd() || interval < 0 || interval >= it->intervals.size())
        return {};
    return it->intervals.at(interval).arrivalTimes;
}
