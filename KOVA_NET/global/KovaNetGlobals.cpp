#include "KovaNetGlobals.h"

#include "NetGrid.h"

// Construction order: the geometry toolbox first (stateless), then the random sources, the
// pools and the grid index, which nothing else here depends on.
GeometryTools gGeometryTools;
RandomNumberManager gRandomNumberManager;
MemCache::MemPool<QPointF> gPointMemPool;
MemCache::MemPool<LampStatus> gLampStatusMemPool;
MemCache::MemPool<LampStatus> gLampStatusMemPool_;
NetGrid gNetGrid;
std::atomic<bool> gbIsPermittedToDraw{true};

bool sceneIsForGraphics()
{
    return false;
}
