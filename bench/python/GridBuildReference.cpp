// Native reference for the Python grid-build benchmark: builds samplenets::buildGrid into the
// network the window has open, as the C++ tests and benchmarks do, and times it. Loaded by
// grid_build.py through ctypes into the process whose window the script built; GUI thread only.
#include <QElapsedTimer>

#include "Configuration.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "Net.h"
#include "NetInterface.h"
#include "SampleNets.h"

// The scene rect and scale the grid build gives the network before it builds (a loaded network has
// them; without a rect each new item's repaint measures the whole scene). The Python build takes
// the same start.
extern "C" __attribute__((visibility("default"))) int kovaBenchPrepareGrid()
{
    if (!gpScene || !gNet.config())
        return 0;
    gNet.config()->scale = 1;
    gpScene->setSceneRectByConfig();
    return 1;
}

// Seconds the native build of the grid took, and its counts through the out arguments; a negative
// time when it failed.
extern "C" __attribute__((visibility("default"))) double kovaBenchBuildGrid(int* links, int* connectors, int* lamps,
                                                                            int* routes)
{
    if (!gpKovaInterface || !gpKovaInterface->netInterface())
        return -1;
    QElapsedTimer timer;
    timer.start();
    const samplenets::SampleNetwork built = samplenets::buildGrid(gpKovaInterface->netInterface());
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!built.ok())
        return -1;
    *links = built.links.size();
    *connectors = built.connectors.size();
    *lamps = built.lamps.size();
    *routes = built.routings.size();
    return seconds;
}
