// The roadside parking model (model type 8): parking regions with stalls along lanes, decision
// points and parking-time distributions. Owns its Net and Simu parts; created and registered by
// the model manager, GUI thread.
#pragma once
#include <memory>

#include "IKovaModel.h"
#include "KovaModelGlobal.h"

class ParkingGarageModelGui;
class ParkingGarageModelNet;
class ParkingGarageModelSimu;

class KOVA_MODEL_EXPORT ParkingGarageModel : public IKovaModel
{
public:
    ParkingGarageModel();
    ~ParkingGarageModel() override;
    ParkingGarageModel(const ParkingGarageModel&) = delete;
    ParkingGarageModel& operator=(const ParkingGarageModel&) = delete;

    // The first call creates the Simu, the Net and the Gui part (whose tool bar and menus its own
    // init builds) and ties the run's start and end to the Gui part, whatever the argument;
    // later calls create nothing.
    void init(bool enabled) override;
    IModelGui* modelGui() override;
    IModelNet* modelNet() override;
    IModelSimu* modelSimu() override;
    // Destroys the parts (Simu, then Net, then Gui).
    void unload() override;

private:
    std::unique_ptr<ParkingGarageModelSimu> mpSimu;
    std::unique_ptr<ParkingGarageModelNet> mpNet;
    std::unique_ptr<ParkingGarageModelGui> mpGui;
};
