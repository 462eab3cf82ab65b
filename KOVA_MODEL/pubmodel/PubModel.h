// The composite model behind gpPubModel: one model to the host libraries, whose parts forward
// every callback to the active built-in models in fixed orders of model types.
#pragma once
#include "KovaModelGlobal.h"
#include "ModelParts.h"

class KOVA_MODEL_EXPORT PubModel : public PartsModel
{
public:
    // Makes new GUI, network and simulation parts (in this order) and keeps the flag.
    void init(bool enabled) override;
};
