// Ids of the pedestrians of a run: path id × 100000 + n for the first 99,999 pedestrians of a
// path, then ids from a pool above every path's range, so that no id is handed out twice in a
// run however many pedestrians one path makes. Owned by the pedestrian manager; used by the
// manager thread only (generation and alighting).
#pragma once
#include <QHash>
#include <QList>

#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT PedestrianIdAllocator
{
public:
    static constexpr long PerPath = 100000;

    // Starts a run with the paths that may make pedestrians (ids of later unknown paths come from
    // the pool).
    void reset(const QList<long>& pathIds);
    // The next id of a pedestrian of the path; -1 when every id a status can hold is used up.
    long next(long pathId);

private:
    long fromPool();

    QHash<long, long> mNextByPath;
    long mPoolNext = PerPath + 1;
};
