// Reset of the window library's start-up state (see kovatest::resetGlobalState): no default
// plug-in name, the kernel's per-vehicle plug-in switch that the scripting factory sets back at
// its load value, and no dialog service of the window library left installed by a start function.
#include "KovaDialogService.h"
#include "KovaSimuGlobals.h"
#include "KovaTestSupport.h"
#include "KovaWinEntry.h"
#include "RunContext.h"

namespace {
void resetWindowEntry()
{
    gDefaultPlugin.clear();
    // The switch's value when the kernel library is loaded (on). Not read by a static initializer
    // of this program: the kernel's run values may not be initialized yet when it runs.
    RunContext::setPluginCallsBySteps(true);
    KovaDialogService* installed = KovaDialogService::setInstance(nullptr);
    if (installed != KovaWinEntry::windowDialogService() && installed != KovaWinEntry::printingDialogService())
        KovaDialogService::setInstance(installed);
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Window, &resetWindowEntry);
} // namespace
