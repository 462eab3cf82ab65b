// When pedestrians arrive at the start points: per generation interval, arrivals evenly spaced
// from its start or with Poisson gaps, each taken in the batch whose time reaches it, given a
// path by the start point's split and a type by its composition. The run state of every interval
// (arrivals drawn, pending times, pedestrians made) lives here; the stored settings are read
// only. What a new pedestrian needs beyond that (path choice, type draw, density, creation) the
// manager gives as hooks. Owned by the pedestrian manager; manager thread only.
#pragma once
#include <QList>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <functional>

#include "KovaModelGlobal.h"
#include "PathChoice.h"

class PedestrianPathStartPointConfigInfo;

class KOVA_MODEL_EXPORT PedestrianGeneration
{
public:
    struct Hooks
    {
        // The path of a new pedestrian from the active split entry (null past its intervals); -1 none.
        std::function<long(DistributionRun* entry, long pointId)> choosePath;
        // Whether the path has a grid path to walk.
        std::function<bool(long pathId)> pathUsable;
        // A type code drawn from the composition; -1 none.
        std::function<int(int compositionCode)> drawType;
        // Whether the start point is too crowded to place anybody in this batch.
        std::function<bool(long pointId)> tooDense;
        // Makes the pedestrian; false when none could be made (it is then not counted).
        std::function<bool(long pointId, long pathId, int typeCode)> create;
    };

    // Run state for every configured start point: counters zero, no arrivals drawn.
    void reset(const QMap<long, PedestrianPathStartPointConfigInfo>& configs);

    // One batch at simuTimeMs for the start points that have paths, in ascending id. True when
    // every such point is in its last interval with all of it made, or past its intervals.
    bool generate(int simuTimeMs, bool poissonArrivals, QRandomGenerator& random, const QSet<long>& pointsWithPaths,
                  const Hooks& hooks);

    // Pedestrians made in the run by a start point's interval (-1 for an unknown one).
    int generatedCount(long pointId, int interval) const;
    // Arrival times (ms) of an interval still waiting for their batch.
    QList<int> pendingArrivals(long pointId, int interval) const;

private:
    struct IntervalRun
    {
        int timeInterval = 0; // ms
        int pedestrianCount = 0;
        int compositionCode = -1;
        int generatedCount = 0;
        bool arrivalsDrawn = false;
        QList<int> arrivalTimes; // ms, ascending
    };
    struct PointRun
    {
        QList<IntervalRun> intervals;
        QList<DistributionRun> split;
    };

    static void drawArrivals(IntervalRun& interval, qint64 start, bool poissonArrivals, QRandomGenerator& random);

    QMap<long, PointRun> mPoints;
};
