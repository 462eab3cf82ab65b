// The global objects of the network library. All of them are defined in KovaNetGlobals.cpp,
// in one file, so that their construction order is fixed. They live as long as the library
// is loaded; the application's shutdown clears the pools (MemPool::clear).
#pragma once
#include <QPointF>

#include <atomic>

#include "GeometryTools.h"
#include "KovaNetGlobal.h"
#include "MemPool.h"
#include "RandomNumberManager.h"

// The random sources of the simulation (vehicle base data, driving). Seeded and rebuilt by
// the main window before every fresh run; drawn from by the items and the simulation threads
// with their own cursors.
extern KOVA_NET_EXPORT RandomNumberManager gRandomNumberManager;

// Pool of the point nodes (scene pixels) in which lane items chain their centre points.
extern KOVA_NET_EXPORT MemCache::MemPool<QPointF> gPointMemPool;

// Whether items may hand their painting and labels to the plug-in's drawing hooks. True at
// start; the network loader sets it to the plug-in's isPermitForCustDraw() after loading.
// Atomic because the loader's threads may set it while the GUI thread paints.
extern KOVA_NET_EXPORT std::atomic<bool> gbIsPermittedToDraw;

extern "C" {
// Asked by hosts that load the library by name: this library's scene is not the graphics
// front end. Always false.
KOVA_NET_EXPORT bool sceneIsForGraphics();
}
