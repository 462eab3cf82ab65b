// Reset of the window library's plug-in host and small windows (see kovatest::resetGlobalState):
// a network selector a test published is destroyed. Plug-in objects belong to the manager a test
// made; the current plug-in pointer is the interface library's reset.
#include "DB6NetSelectorWindow.h"
#include "KovaTestSupport.h"

namespace {
void resetWindowPlugins()
{
    delete gpDB6NetSelectorWindow; // its destructor clears the global
    gpDB6NetSelectorWindow = nullptr;
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Window, &resetWindowPlugins);
} // namespace
