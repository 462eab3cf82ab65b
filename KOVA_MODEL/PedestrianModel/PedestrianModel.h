// The pedestrian model (model type 3): owns the pedestrian manager, which holds the whole
// pedestrian simulation, and the simulation part that forwards the run hooks to it. No GUI or
// network part: the editors reach the manager through findModel(3). Created and registered by the
// model manager, GUI thread.
#pragma once
#include <QList>
#include <functional>
#include <memory>

#include "KovaModelGlobal.h"
#include "ModelParts.h"

class IVehicle;
class PedestriansManager;
class ScenePedestrianNetwork;

class KOVA_MODEL_EXPORT PedestrianModel : public PartsModel
{
public:
    // The vehicles on a crosswalk, by crosswalk id.
    using CrossWalkVehicleSource = std::function<QList<IVehicle*>(long crossWalkId)>;
    // The manager asks the provider at every run start for the run's source (null: none).
    explicit PedestrianModel(CrossWalkVehicleSource (*crossWalkVehicles)() = nullptr);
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
    CrossWalkVehicleSource (*mCrossWalkVehicles)() = nullptr;
    std::unique_ptr<PedestriansManager> mpManager;
    std::unique_ptr<ScenePedestrianNetwork> mpSceneNetwork; // what runs take from the scene
};
