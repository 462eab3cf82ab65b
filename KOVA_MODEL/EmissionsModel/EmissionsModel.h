// The emissions model: per-step grams of five gases by evaluation area and vehicle type, result
// files at the end of a run, live and saved-run charts. It reads its settings file when made; init
// creates the simulation, network and GUI parts (the GUI part makes its windows only when the host
// has a GUI). Created and owned by the model manager; GUI thread.
#pragma once
#include <QObject>

#include "IKovaModel.h"
#include "KovaModelGlobal.h"

class EmissionsModelSimu;
class EmissionsModelNet;
class EmissionsModelGui;

class KOVA_MODEL_EXPORT EmissionsModel : public QObject, public IKovaModel
{
    Q_OBJECT
public:
    // Points the settings file at "emissionsConfig.json" of the base folder and reads it.
    EmissionsModel();
    // Released models are destroyed without unload; their parts go with them.
    ~EmissionsModel() override;

    void init(bool bCreateParts) override;
    IModelGui* modelGui() override;
    IModelNet* modelNet() override;
    IModelSimu* modelSimu() override;
    // Destroys the simulation part, then the network part, then the GUI part.
    void unload() override;

private:
    EmissionsModelSimu* mpSimu = nullptr;
    EmissionsModelNet* mpNet = nullptr;
    EmissionsModelGui* mpGui = nullptr;
};
