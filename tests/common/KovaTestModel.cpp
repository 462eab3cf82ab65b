// Reset of the model library (see kovatest::resetGlobalState): the composite model and the
// registry a test published are destroyed, composite first, as the application does at shutdown;
// the emissions state filled without a model is dropped (a model's own went with it); the junction
// charts' settings a network brought go back to their defaults.
#include "EmissionsState.h"
#include "IKovaModel.h"
#include "JunctionChartConfig.h"
#include "KovaGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestSupport.h"
#include "ModelManager.h"

namespace {
void resetModelLibrary()
{
    delete gpPubModel;
    kovatest::useModels(nullptr);
    delete gpModelManager;
    gpModelManager = nullptr;
    // The areas themselves belong to the scene.
    EmissionsState::dropDetached();
    gJunctionChartConfig = JunctionChartConfig();
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Model, &resetModelLibrary);
} // namespace
