/*
 * Decides which path a new pedestrian takes from a starting point. Stored distributions become
 * runs with normalised shares and zeroed counts, the run covering the current time is looked up,
 * and the chooser picks the path lagging furthest behind its ratio. Each choice updates the run's
 * counts, which steer the next one. Without a run the point's paths are taken in turn.
 */
#include "PathChoice.h"

#include <limits>

#include "PedestrianTrafficDistributionInfo.h"

DistributionRun DistributionRun::fromStored(const PedestrianTrafficDistributionInfo& stored)
{
    DistributionRun run;
    run.timeInterval = stored.timeInterval;
    double sum = 0;
    for (auto it = stored.trafficRatio.constBegin(); it != stored.trafficRatio.constEnd(); ++it) {
        run.trafficRatio.insert(it.key(), it.value());
        sum += it.value();
    }
    for (auto it = run.trafficRatio.constBegin(); it != run.trafficRatio.constEnd(); ++it) {
        run.pathCount.insert(it.key(), 0);
        // Ratios 3 and 1 become shares 0.75 and 0.25; a zero sum gives zero shares instead of a
        // division by zero.
        run.pathShare.insert(it.key(), sum != 0 ? it.value() / sum : 0.0);
    }
    return run;
}

QList<DistributionRun> DistributionRun::fromStored(const QList<PedestrianTrafficDistributionInfo>& stored)
{
    QList<DistributionRun> runs;
    for (const PedestrianTrafficDistributionInfo& info : stored)
        runs.append(fromStored(info));
    return runs;
}

DistributionRun* DistributionRun::active(QList<DistributionRun>& list, int simuTimeMs)
{
    // Intervals lie end to end from time 0. With 1000 and 2000, time 999 selects the first, 1000
    // the second, and 3000 none. The returned pointer refers into the list.
    qint64 end = 0;
    for (DistributionRun& entry : list) {
        end += entry.timeInterval;
        if (end > simuTimeMs)
            return &entry;
    }
    return nullptr;
}

void PathChooser::reset(const QMap<long, QList<long>>& pathIdsByPoint)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mPathIdsByPoint = pathIdsByPoint;
    mRoundRobinCounters.clear();
}

long PathChooser::choose(DistributionRun* entry, long pointId, QRandomGenerator& random)
{
    // The lock covers the run's counts as well as the turn counters, since choosing changes both.
    std::lock_guard<std::mutex> lock(mMutex);
    return chooseLocked(entry, pointId, random);
}

long PathChooser::chooseLocked(DistributionRun* entry, long pointId, QRandomGenerator& random)
{
    if (!entry) {
        const QList<long> paths = mPathIdsByPoint.value(pointId);
        const int k = mRoundRobinCounters.value(pointId, 0);
        mRoundRobinCounters.insert(pointId, k + 1);
        return paths.isEmpty() ? -1 : paths.at(k % paths.size());
    }

    long best = -1;
    double bestQuota = std::numeric_limits<double>::infinity();
    double bestShare = 0;
    int bestCount = std::numeric_limits<int>::max();
    QList<long> candidates;
    // Among equal quotas (or in the fallback) the larger share wins, then the smaller count;
    // full ties become candidates for a draw.
    const auto consider = [&](long path, double share, int count) {
        if (share > bestShare || (share == bestShare && count < bestCount)) {
            best = path;
            bestShare = share;
            bestCount = count;
            candidates = {path};
        } else if (share == bestShare && count == bestCount) {
            candidates.append(path);
        }
    };
    for (auto it = entry->pathCount.constBegin(); it != entry->pathCount.constEnd(); ++it) {
        const long path = it.key();
        const int count = it.value();
        const double share = entry->pathShare.value(path, 0.0);
        // A path joins once its expected count reaches one half, which also keeps zero ratios out
        // of the division below. Ratios 3 and 1 for paths A and B yield A, B, A, A.
        if ((entry->totalCount + 1) * share < 0.5)
            continue;
        const double quota = double(count) / entry->trafficRatio.value(path);
        if (quota < bestQuota) {
            best = path;
            bestQuota = quota;
            bestShare = share;
            bestCount = count;
            candidates = {path};
        } else if (quota == bestQuota) {
            consider(path, share, count);
        }
    }
    // No path qualified, as with four equal shares at the first choice. All four then tie and one
    // is drawn.
    if (best == -1 && !entry->pathShare.isEmpty()) {
        for (auto it = entry->pathShare.constBegin(); it != entry->pathShare.constEnd(); ++it) {
            consider(it.key(), it.value(), entry->pathCount.value(it.key(), 0));
        }
    }
    if (candidates.size() > 1) {
        const quint64 r = random.generate();
        // Scales a 32-bit random number to an index below the candidate count: 3 candidates and r
        // = 2^31 give 1.
        best = candidates.at(int((quint64(candidates.size()) * r) >> 32));
    }
    if (best != -1) {
        entry->pathCount[best] += 1;
        entry->totalCount += 1;
    }
    return best;
}
