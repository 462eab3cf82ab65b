// The pedestrian model (model type 3): owns the pedestrian manager, which holds the whole
// pedestrian simulation, and the simulation part that forwards the run hooks to it. No GUI or
// network part: the editors reach the manager through findModel(3). Created and registered by the
// model manager, GUI thread.
#pragma once
#include <memory>

#include "KovaModelGlobal.h"
#include "ModelParts.h"

class PedestriansManager;
class ScenePedestrianNetwork;

class KOVA_MODEL_EXPORT PedestrianModel : public PartsModel
{
public:
    PedestrianModel();
    ~PedestrianModel() override;

    // Creates the manager and the simulation part (once; the argument has no effect).
    void init(bool enabled) override;
    // Deletes the simulation part, then the manager. A second call does nothing.
    void unload() override;

    PedestriansManager* getPedestriansManager() const { return mpManager.get(); }
    // The manager of the active pedestrian model of gpModelManager; null while the model is
    // switched off or not registered.
    static PedestriansManager* activeManager();

private:
    std::unique_ptr<PedestriansManager> mpManager;
    std::unique_ptr<ScenePedestrianNetwork> mpSceneNetwork; // what runs take from the scene
};
