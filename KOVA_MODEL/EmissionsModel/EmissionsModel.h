// The emissions model: per-step grams of five gases by evaluation area and vehicle type, result
// files at the end of a run, live and saved-run charts. It owns the emissions state (settings,
// areas, classes, rate table) and makes it current; it reads its settings file when made; init
// creates the simulation, network and GUI parts (the GUI part makes its windows only when the host
// has a GUI). Created and owned by the model manager; GUI thread.
#pragma once
#include <QObject>
#include <memory>

#include "KovaModelGlobal.h"
#include "ModelParts.h"

class EmissionsState;

class KOVA_MODEL_EXPORT EmissionsModel : public QObject, public PartsModel
{
    Q_OBJECT
public:
    // Points the settings file at "emissionsConfig.json" of the base folder and reads it.
    EmissionsModel();
    // Destroys the parts, then the state: the next model (or access without one) starts afresh.
    ~EmissionsModel() override;

    // This model's state (current from construction on, unless a later model took its place).
    EmissionsState& state() const { return *mpState; }

    // Creates the simulation, network and GUI parts (a second call replaces nothing).
    void init(bool bCreateParts) override;

private:
    std::unique_ptr<EmissionsState> mpState;
};
