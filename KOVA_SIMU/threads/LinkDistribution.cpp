#include "LinkDistribution.h"

#include <algorithm>
#include <numeric>

namespace LinkDistribution {

QVector<int> recordOrder(const QVector<int>& vehicleCounts)
{
    QVector<int> order(vehicleCounts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return vehicleCounts.at(a) > vehicleCounts.at(b); });
    return order;
}

QVector<int> assignGreedy(const QVector<int>& orderedVehicleCounts, int workerCount)
{
    QVector<int> worker(orderedVehicleCounts.size(), -1);
    if (workerCount < 1)
        return worker;
    QVector<int> records(workerCount, 0);
    QVector<long long> loads(workerCount, 0);
    for (int i = 0; i < orderedVehicleCounts.size(); ++i) {
        int chosen = -1;
        for (int w = 0; w < workerCount && chosen < 0; ++w) {
            if (records.at(w) == 0)
                chosen = w;
        }
        if (chosen < 0) {
            chosen = 0;
            long long minimum = LoadCeiling;
            for (int w = 0; w < workerCount; ++w) {
                if (loads.at(w) < minimum) {
                    minimum = loads.at(w);
                    chosen = w;
                }
            }
        }
        worker[i] = chosen;
        records[chosen] += 1;
        loads[chosen] += orderedVehicleCounts.at(i);
    }
    return worker;
}

QList<QList<long>> fitPartitions(const QList<QList<long>>& partitions, int workerCount)
{
    if (workerCount < 1)
        return {};
    QList<QList<long>> fitted;
    for (int i = 0; i < partitions.size(); ++i) {
        if (i < workerCount)
            fitted.append(partitions.at(i));
        else
            fitted[i % workerCount].append(partitions.at(i));
    }
    return fitted;
}
} // namespace LinkDistribution
