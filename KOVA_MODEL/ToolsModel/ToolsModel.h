// The tools model: lane-change restrictions, free texts and pictures on the network. Its network
// part stores texts and pictures; its simulation part tells the GUI part when a run starts and
// stops. Created and owned by the model manager; GUI thread.
#pragma once
#include "KovaModelGlobal.h"
#include "ModelParts.h"

class KOVA_MODEL_EXPORT ToolsModel : public PartsModel
{
public:
    // Creates the simulation, network and GUI parts (a second call replaces nothing); the GUI
    // part's actions are off while a run goes.
    void init(bool bCreateParts) override;
};
