// The tools model: lane-change restrictions, free texts and pictures on the network. Its network
// part stores texts and pictures; its simulation part tells the GUI part when a run starts and
// stops. Created and owned by the model manager; GUI thread.
#pragma once
#include "IKovaModel.h"
#include "KovaModelGlobal.h"

class RunSignalModelSimu;
class ToolsModelNet;

class KOVA_MODEL_EXPORT ToolsModel : public IKovaModel
{
public:
    ToolsModel();
    ~ToolsModel() override;
    ToolsModel(const ToolsModel&) = delete;
    ToolsModel& operator=(const ToolsModel&) = delete;

    // Creates the simulation and network parts (a second call replaces nothing).
    void init(bool bCreateParts) override;
    IModelNet* modelNet() override;
    IModelSimu* modelSimu() override;
    // Destroys the simulation part, then the network part.
    void unload() override;

private:
    // The GUI part (its three actions and their map tools) is not built yet; the run signals of
    // the simulation part are there for it.
    RunSignalModelSimu* mpSimu = nullptr;
    ToolsModelNet* mpNet = nullptr;
};
