// The plug-in and the composite model a test hands the system, as a host does: published for the
// plug-ins, the network library and the window (gpKovaPlugin, gpPubModel) and told to the kernel,
// whose runs take them at their start (RunContext::useHostPlugin, useHostModels). Neither is owned; the kernel's
// reset forgets both. GUI thread, while no run goes on.
#pragma once
#include "KovaGlobals.h"
#include "RunContext.h"

namespace kovatest {

inline void usePlugin(KovaPlugin* plugin)
{
    gpKovaPlugin = plugin;
    RunContext::useHostPlugin(plugin);
}

inline void useModels(IKovaModel* models)
{
    gpPubModel = models;
    RunContext::useHostModels(models);
}

} // namespace kovatest
