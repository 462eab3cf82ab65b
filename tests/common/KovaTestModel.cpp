// Reset of the model library (see kovatest::resetGlobalState): the composite model and the
// registry a test published are destroyed, composite first, as the application does at shutdown;
// the emissions model's settings and maps are emptied.
#include "EmissionsSettings.h"
#include "EmissionsSqlOperate.h"
#include "GEvaluateArea.h"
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
    // The emissions model's settings and maps (the areas themselves belong to the scene).
    EmissionsConfigFile::resetSettings();
    ghGEvaluateArea.clear();
    ghEmissionVehicle.clear();
    glEmissionVehicleTypes.clear();
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Model, &resetModelLibrary);
} // namespace
