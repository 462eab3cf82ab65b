#include "KOVA_SIMU.h"

#include <utility>

#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "RunContext.h"

namespace {
// Clears the pointer and answers the plug-in it named; the kernel calls that plug-in no more.
KovaPlugin* takePlugin()
{
    KovaPlugin* plugin = std::exchange(gpKovaPlugin, nullptr);
    if (plugin && RunContext::hostCallees().plugin == plugin)
        RunContext::useHostPlugin(nullptr);
    return plugin;
}
} // namespace

KOVA_SIMU::KOVA_SIMU()
{
    takePlugin();
}

KOVA_SIMU::~KOVA_SIMU()
{
    // Cleared before the delete, so that nothing the plug-in's destructor reaches sees a
    // dangling pointer.
    delete takePlugin();
}
