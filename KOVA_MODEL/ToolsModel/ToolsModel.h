// The tools model: lane-change restrictions, free texts and pictures on the network. Its network
// part stores texts and pictures; its simulation part tells the GUI part when a run starts and
// stops. Created and owned by the model manager; GUI thread.
#pragma once
#include "IKovaModel.h"
#include "KovaModelGlobal.h"

class RunSignalModelSimu;
class ToolsModelGui;
class ToolsModelNet;

class KOVA_MODEL_EXPORT ToolsModel : public IKovaModel
{
public:
    ToolsModel();
    ~ToolsModel() override;
    ToolsModel(const ToolsModel&) = delete;
    ToolsModel& operator=(const ToolsModel&) = delete;

    // Creates the simulation, network and GUI parts (a second call replaces nothing); the GUI
    // part's actions are off while a run goes.
    void init(bool bCreateParts) override;
    IModelGui* modelGui() override;
    IModelNet* modelNet() override;
    IModelSimu* modelSimu() override;
    // Destroys the simulation part, then the network part, then the GUI part.
    void unload() override;

private:
    RunSignalModelSimu* mpSimu = nullptr;
    ToolsModelNet* mpNet = nullptr;
    ToolsModelGui* mpGui = nullptr;
};
