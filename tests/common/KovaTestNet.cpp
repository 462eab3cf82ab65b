// Reset of the network library (see kovatest::resetGlobalState), through the library's own
// calls: a scene a test left installed is emptied and uninstalled (its owner still frees it),
// the shortest-route memo, the grid index and the random sources start over, the id counters
// of undo steps, connector areas and routes go back to their start values, the pools give
// their blocks back when no node is out, items may paint through the plug-in again, the open
// network's display settings, its change state and its file's stamp start over, and the shared test host forgets
// its settings. Linked
// as an object library so that its registration always runs; it runs before the database layer's
// reset, which releases gNet.
#include "GConnectorArea.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaNetGlobals.h"
#include "KovaTestHost.h"
#include "KovaTestSupport.h"
#include "LayerManager.h"
#include "NetFileStamp.h"
#include "NetGrid.h"
#include "NetworkChanges.h"
#include "NetworkSettings.h"
#include "OneOper.h"
#include "RoutingTools.h"

namespace {
template <typename T> void releaseIdlePool(MemCache::MemPool<T>& pool)
{
    if (pool.inUseCount() == 0)
        pool.clear();
}

void resetNetworkState()
{
    if (GraphicsScene* scene = gpScene) {
        scene->init();
        gpScene = nullptr;
    }
    gRoutingTools.init();
    gpLayerManager = nullptr;      // the test that installed one owns it
    IdAllocator::install(nullptr); // likewise an allocator a test installed
    gNetGrid = NetGrid();
    if (gRandomNumberManager.seedVehiBaseInfo() != 0 || gRandomNumberManager.seedVehiDriving() != 0) {
        gRandomNumberManager.setSeed(0);
        gRandomNumberManager.init();
    }
    releaseIdlePool(gPointMemPool);
    releaseIdlePool(gLampStatusMemPool);
    releaseIdlePool(gLampStatusMemPool_);
    gbIsPermittedToDraw = true;
    OneOper::generId = 0;
    GConnectorArea::generId = 0;
    GConnectorArea::testCount = 0;
    GRouting::generId = GRouting::kGeneratedIdBase;
    // With the words of a fresh start (the database layer's reset, which runs after this one, sets
    // them again): the defaults of the display settings take their rule names from them.
    gSpecialWords = SpecialWords();
    // The stamp of a file an earlier test read: no file of this test is compared with it.
    NetFileStamp::ofOpenNetwork() = NetFileStamp();
    NetDisplayConfig& display = NetworkSettings::ofOpenNetwork().display;
    display.init();
    // init() keeps the vehicle types' colours (a network read afterwards may write them into its
    // display row at the next save): a test starts without any.
    display.vehicle.typeColors.clear();
    // The run-time switches are not part of init(): no run, detail shown.
    display.simuRunning = false;
    display.detailVisible = true;
    NetworkChanges::ofOpenNetwork() = NetworkChanges(); // not read yet: as if changed
    kovatest::testHost().reset();
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Network, &resetNetworkState);
} // namespace
