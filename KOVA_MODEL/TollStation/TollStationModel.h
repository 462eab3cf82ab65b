// The toll station model (model type 2): toll lanes with toll points, their distributions and
// tables. Owns its Gui, Net and Simu parts; created and registered by the model manager, GUI thread.
#pragma once
#include <memory>

#include "IKovaModel.h"
#include "KovaModelGlobal.h"

class TollStationModelGui;
class TollStationModelNet;
class TollStationModelSimu;

class KOVA_MODEL_EXPORT TollStationModel : public IKovaModel
{
public:
    TollStationModel();
    ~TollStationModel() override;
    TollStationModel(const TollStationModel&) = delete;
    TollStationModel& operator=(const TollStationModel&) = delete;

    // With true creates the Simu, the Net and the Gui part; the Gui part follows run start and
    // end through the Simu part's signals.
    void init(bool enabled) override;
    IModelGui* modelGui() override;
    IModelNet* modelNet() override;
    IModelSimu* modelSimu() override;
    // Destroys the parts (Simu, then Net, then Gui).
    void unload() override;

    bool enabled() const { return mEnabled; }

private:
    bool mEnabled = false;
    std::unique_ptr<TollStationModelSimu> mpSimu;
    std::unique_ptr<TollStationModelNet> mpNet;
    std::unique_ptr<TollStationModelGui> mpGui;
};
