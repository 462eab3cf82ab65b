// How the links of a run are spread over the driving workers: the default distribution's runs of
// links that lie together (placeOrder, assignRuns), the greedy balance of vehicle counts it
// replaced (kept selectable), the order of the link records and the fitting of the cluster
// library's partitions to the number of workers. Plain functions on counts and
// ids, so the manager's distribution and its tests share one rule. Any thread.
#pragma once
#include <QList>
#include <QPointF>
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

// Positions of the records along a curve that keeps what lies together together: the Z-order of
// their points on a grid of cells `cell` units wide, counted from the points' least x and y
// (records in one cell keep their given order; a cell not above 0 counts as 1; coordinates that
// are not finite count as the least). A worker given a run of this order drives links that lie
// side by side, so that what their vehicles read of the roads ahead, and the lane leaders it
// hands back, were mostly written by the same thread.
KOVA_SIMU_EXPORT QVector<int> placeOrder(const QVector<QPointF>& points, double cell);

// The worker of every record, for records given in place order: a run of records each, the
// worker numbers non-decreasing along the order, so that each worker's vehicles come as near the
// fair share as the records' boundaries allow (a record goes to the worker in whose share its
// middle vehicle falls). Without vehicles the records are cut into runs of equal length. Without
// workers every record gets -1.
KOVA_SIMU_EXPORT QVector<int> assignRuns(const QVector<int>& vehicleCounts, int workerCount);

// The partitions brought to at most workerCount lists: partition i goes to worker i modulo the
// count, its ids appended in order. Without workers nothing is kept.
KOVA_SIMU_EXPORT QList<QList<long>> fitPartitions(const QList<QList<long>>& partitions, int workerCount);
} // namespace LinkDistribution
