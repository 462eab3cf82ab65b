// The general statistics model: no window parts and no tables of its own, only a simulation part
// that measures every road's average speed and queue length for the network colouring. Created
// and owned by the model manager; init and unload run on the GUI thread.
#pragma once
#include "KovaModelGlobal.h"
#include "ModelParts.h"

class KOVA_MODEL_EXPORT GeneralStatisticsModel : public PartsModel
{
public:
    // Creates the simulation part (a second call replaces nothing).
    void init(bool bCreateParts) override;
};
