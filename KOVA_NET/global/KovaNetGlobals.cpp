#include "KovaNetGlobals.h"

// Construction order: the geometry toolbox first (stateless), then the random sources and
// the pools, which nothing else here depends on.
GeometryTools gGeometryTools;
RandomNumberManager gRandomNumberManager;
MemCache::MemPool<QPointF> gPointMemPool;
std::atomic<bool> gbIsPermittedToDraw{true};

bool sceneIsForGraphics()
{
    return false;
}
