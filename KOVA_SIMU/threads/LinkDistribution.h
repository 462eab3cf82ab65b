// How the links of a run are spread over the driving workers: the greedy balance of vehicle
// counts used by the default distribution, the order of the link records and the fitting of
// the cluster library's partitions to the number of workers. Plain functions on counts and
// ids, so the manager's distribution and its tests share one rule. Any thread.
#pragma once
#include <QList>
#include <QVector>

#include "KovaSimuGlobal.h"

namespace LinkDistribution {
// A worker whose load reaches this many vehicles is never chosen by the minimum search.
constexpr int LoadCeiling = 10000;

// Positions of the records in distribution order: larger vehicle count first; equal counts keep
// their given order.
KOVA_SIMU_EXPORT QVector<int> recordOrder(const QVector<int>& vehicleCounts);

// The worker of every record, for records given in distribution order to workers that start
// without records: a worker without a record takes the next one; once every worker has one, the
// worker with the smallest load below LoadCeiling (the lowest index on ties, worker 0 when all
// loads reach the ceiling) takes it. Without workers every record gets -1.
KOVA_SIMU_EXPORT QVector<int> assignGreedy(const QVector<int>& orderedVehicleCounts, int workerCount);

// The partitions brought to at most workerCount lists: partition i goes to worker i modulo the
// count, its ids appended in order. Without workers nothing is kept.
KOVA_SIMU_EXPORT QList<QList<long>> fitPartitions(const QList<QList<long>>& partitions, int workerCount);
} // namespace LinkDistribution
