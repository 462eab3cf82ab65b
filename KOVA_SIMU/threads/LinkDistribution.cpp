/*
 * Turns vehicle counts or link positions into orderings and worker numbers, with integer results
 * that depend on the arguments alone. The work runs in two steps: placeOrder or recordOrder
 * returns a permutation of record indices, and assignRuns or assignGreedy takes the counts already
 * rearranged by it. The worker numbers therefore stand by place in that order, and a caller has to
 * map them back through the permutation. fitPartitions stands apart and folds ready-made id lists
 * onto the workers.
 */
#include "LinkDistribution.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace LinkDistribution {

namespace {
// The bits of v moved to the even places of a 64-bit word.
std::uint64_t spreadBits(std::uint32_t v)
{
    std::uint64_t x = v;
    // Each step splits the groups of bits in half and moves the upper halves up, and the mask
    // clears the copies left behind: 3 (binary 11) becomes 5 (binary 101).
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
    x = (x | (x << 4)) & 0x0F0F0F0F0F0F0F0Full;
    x = (x | (x << 2)) & 0x3333333333333333ull;
    x = (x | (x << 1)) & 0x5555555555555555ull;
    return x;
}

// The cell number of a coordinate above the least, within 32 bits.
std::uint32_t cellOf(double value, double least, double cell)
{
    if (!std::isfinite(value))
        return 0;
    const double steps = std::floor((value - least) / cell);
    // Written negated so that NaN also lands in cell 0, along with values below the least.
    if (!(steps > 0))
        return 0;
    // Capped before the cast, since converting a double beyond the 32-bit range is undefined.
    return steps >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(steps);
}
} // namespace

QVector<int> placeOrder(const QVector<QPointF>& points, double cell)
{
    if (!(cell > 0))
        cell = 1;
    double leastX = 0, leastY = 0;
    bool any = false;
    for (const QPointF& p : points) {
        // A point with one bad coordinate moves neither minimum, so its good coordinate may lie
        // below the least; cellOf then gives 0.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            continue;
        leastX = any ? std::min(leastX, p.x()) : p.x();
        leastY = any ? std::min(leastY, p.y()) : p.y();
        any = true;
    }
    // x takes the even bits and y the odd ones: cells (1,0), (0,1), (1,1) and (2,0) get keys 1, 2,
    // 3 and 4.
    QVector<std::uint64_t> keys(points.size());
    for (int i = 0; i < points.size(); ++i)
        keys[i] = spreadBits(cellOf(points.at(i).x(), leastX, cell)) |
                  (spreadBits(cellOf(points.at(i).y(), leastY, cell)) << 1);
    QVector<int> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys.at(a) < keys.at(b); });
    return order;
}

QVector<int> assignRuns(const QVector<int>& vehicleCounts, int workerCount)
{
    QVector<int> worker(vehicleCounts.size(), -1);
    if (workerCount < 1)
        return worker;
    long long total = 0;
    for (int count : vehicleCounts)
        total += std::max(count, 0);
    const long long records = vehicleCounts.size();
    long long before = 0;
    for (int i = 0; i < vehicleCounts.size(); ++i) {
        // Counts 4, 2, 2 for two workers give 8/16, 20/16 and 28/16, so workers 0, 1, 1.
        const long long count = std::max(vehicleCounts.at(i), 0);
        // Twice the place of the record's middle vehicle against twice the total, in integers.
        const long long w = total > 0 ? (2 * before + count) * workerCount / (2 * total) : i * workerCount / records;
        // Empty records after the last vehicle compute to workerCount itself, hence the cap.
        worker[i] = static_cast<int>(std::min<long long>(w, workerCount - 1));
        before += count;
    }
    return worker;
}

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
            // Tests records, not load, so a worker holding only an empty link counts as served.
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
        // The first workerCount partitions create the lists that later ones index; fewer
        // partitions give fewer lists.
        if (i < workerCount)
            fitted.append(partitions.at(i));
        else
            fitted[i % workerCount].append(partitions.at(i));
    }
    return fitted;
}
} // namespace LinkDistribution
