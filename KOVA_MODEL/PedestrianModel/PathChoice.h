// The choice of a path at a start point or a decision point: deterministic quotas by the integer
// weights of the active time interval, exact ties drawn at random, and a cyclic choice when no
// interval is active. The run state of each interval lives here, beside the stored settings,
// which a run never changes. Owned by the pedestrian manager; choices come from the manager
// thread (generation) and from the pedestrian tasks (decision points), so every choice runs under
// one lock: the outcome equals some sequential order of the choices.
#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QRandomGenerator>
#include <mutex>

#include "KovaModelGlobal.h"

struct PedestrianTrafficDistributionInfo;

// One time interval of path weights with its run counters.
struct KOVA_MODEL_EXPORT DistributionRun
{
    int timeInterval = 0;         // ms
    QMap<long, int> trafficRatio; // path id to integer weight
    QMap<long, double> pathShare; // weight / sum of weights; 0 for every path when the sum is 0
    QMap<long, int> pathCount;    // pedestrians sent to each path in this run
    int totalCount = 0;           // pedestrians sent in this run

    static DistributionRun fromStored(const PedestrianTrafficDistributionInfo& stored);
    static QList<DistributionRun> fromStored(const QList<PedestrianTrafficDistributionInfo>& stored);
    // The entry whose cumulative end is the first above simuTimeMs (intervals follow one another
    // from time 0); null past the last one.
    static DistributionRun* active(QList<DistributionRun>& list, int simuTimeMs);
};

class KOVA_MODEL_EXPORT PathChooser
{
public:
    // Candidate paths of each start or decision point, in path-list order; forgets the cyclic
    // counters.
    void reset(const QMap<long, QList<long>>& pathIdsByPoint);

    // The chosen path id, or -1. With an entry its counters advance; without one the point's
    // paths are taken in turn. `random` gives the tie draws.
    long choose(DistributionRun* entry, long pointId, QRandomGenerator& random);

private:
    long chooseLocked(DistributionRun* entry, long pointId, QRandomGenerator& random);

    std::mutex mMutex;
    QMap<long, QList<long>> mPathIdsByPoint;
    QHash<long, int> mRoundRobinCounters;
};
