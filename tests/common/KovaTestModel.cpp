// Reset of the model library (see kovatest::resetGlobalState): the composite model and the
// registry a test published are destroyed, composite first, as the application does at shutdown.
#include "IKovaModel.h"
#include "KovaGlobals.h"
#include "KovaTestSupport.h"
#include "ModelManager.h"

namespace {
void resetModelLibrary()
{
    delete gpPubModel;
    gpPubModel = nullptr;
    delete gpModelManager;
    gpModelManager = nullptr;
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Model, &resetModelLibrary);
} // namespace
