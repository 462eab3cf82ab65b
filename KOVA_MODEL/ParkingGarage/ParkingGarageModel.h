// The roadside parking model (model type 8): parking regions with stalls along lanes, decision
// points and parking-time distributions. Owns its Net and Simu parts; created and registered by
// the model manager, GUI thread.
#pragma once
#include "KovaModelGlobal.h"
#include "ModelParts.h"

class KOVA_MODEL_EXPORT ParkingGarageModel : public PartsModel
{
public:
    // The first call creates the Simu, the Net and the Gui part (whose tool bar and menus its own
    // init builds) and ties the run's start and end to the Gui part, whatever the argument;
    // later calls create nothing.
    void init(bool enabled) override;
};
