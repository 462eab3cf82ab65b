// The composite model behind gpPubModel: one model to the host libraries, whose parts forward
// every callback to the active built-in models in fixed orders of model types.
#pragma once
#include "IKovaModel.h"
#include "KovaModelGlobal.h"

class PubModelGui;
class PubModelNet;
class PubModelSimu;

class KOVA_MODEL_EXPORT PubModel : public IKovaModel
{
public:
    PubModel();
    ~PubModel() override;
    PubModel(const PubModel&) = delete;
    PubModel& operator=(const PubModel&) = delete;

    // Creates the GUI, network and simulation parts (in this order) and keeps the flag.
    void init(bool enabled) override;
    IModelGui* modelGui() override;
    IModelNet* modelNet() override;
    IModelSimu* modelSimu() override;
    // Destroys the GUI, network and simulation parts, in this order.
    void unload() override;

private:
    PubModelGui* mpGui = nullptr;
    PubModelNet* mpNet = nullptr;
    PubModelSimu* mpSimu = nullptr;
};
