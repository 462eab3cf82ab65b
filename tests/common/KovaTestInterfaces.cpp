// Reset of the interface library's globals (see kovatest::resetGlobalState): no host,
// plug-in, model, cluster, client service, control centre or online interface, the
// default call periods, and the plug-in flag at its start value. Linked as an object
// library so that its registration always runs.
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaTestSupport.h"
#include "StepsPerCall.h"

namespace {
void resetInterfaces()
{
    gpKovaInterface = nullptr;
    gpKovaPlugin = nullptr;
    gpPubModel = nullptr;
    gpKovaCluster = nullptr;
    gpKovaClientService.reset();
    gpControlCentre = nullptr;
    gpOnlineInterface = nullptr;
    gStepsPerCall = StepsPerCall();
    KovaPlugin::setIsPlugin(true);
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Interfaces, &resetInterfaces);
} // namespace
