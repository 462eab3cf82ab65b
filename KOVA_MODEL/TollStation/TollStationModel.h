// The toll station model (model type 2): toll lanes with toll points, their distributions and
// tables. Owns its Gui, Net and Simu parts; created and registered by the model manager, GUI thread.
#pragma once
#include "KovaModelGlobal.h"
#include "ModelParts.h"

class KOVA_MODEL_EXPORT TollStationModel : public PartsModel
{
public:
    // With true creates the Simu, the Net and the Gui part; the Gui part follows run start and
    // end through the Simu part's signals. A second call with true makes new parts.
    void init(bool enabled) override;

    bool enabled() const { return mEnabled; }

private:
    bool mEnabled = false;
};
