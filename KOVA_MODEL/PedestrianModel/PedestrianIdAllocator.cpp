/*
 * Hands out ids from one counter per path, with a shared pool counter as fallback; reset seeds
 * both for a run.
 */
#include "PedestrianIdAllocator.h"

#include <limits>

void PedestrianIdAllocator::reset(const QList<long>& pathIds)
{
    mNextByPath.clear();
    long maxPath = 0;
    for (long id : pathIds) {
        if (id < 0 || id >= std::numeric_limits<int>::max() / PerPath)
            continue;
        mNextByPath.insert(id, id * PerPath + 1);
        maxPath = qMax(maxPath, id);
    }
    // Starts above the highest accepted path's range: with 7 as the highest path id the pool
    // begins at 800001.
    mPoolNext = (maxPath + 1) * PerPath + 1;
}

long PedestrianIdAllocator::fromPool()
{
    if (mPoolNext > std::numeric_limits<int>::max())
        return -1;
    return mPoolNext++;
}

long PedestrianIdAllocator::next(long pathId)
{
    const auto it = mNextByPath.find(pathId);
    if (it == mNextByPath.end())
        return fromPool();
    if (it.value() % PerPath == 0) // the path's own range (n up to 99,999) is used up
        return fromPool();
    return it.value()++;
}
