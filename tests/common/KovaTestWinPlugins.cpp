// Reset of the window library's plug-in host and small windows (see kovatest::resetGlobalState):
// a network selector a test published is destroyed, and the broken plug-ins named once per run
// are forgotten (a repeated test names them again). Plug-in objects belong to the manager a test
// made; the current plug-in pointer is the interface library's reset.
#include "DB6NetSelectorWindow.h"
#include "KovaTestSupport.h"
#include "PluginManager.h"

namespace {
void resetWindowPlugins()
{
    delete gpDB6NetSelectorWindow; // its destructor clears the global
    gpDB6NetSelectorWindow = nullptr;
    PluginManager::forgetReportedBrokenPlugins();
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Window, &resetWindowPlugins);
} // namespace
