// The general statistics model: no window parts and no tables of its own, only a simulation part
// that measures every road's average speed and queue length for the network colouring. Created
// and owned by the model manager; init and unload run on the GUI thread.
#pragma once
#include "IKovaModel.h"
#include "KovaModelGlobal.h"

class GeneralStatisticsModelSimu;

class KOVA_MODEL_EXPORT GeneralStatisticsModel : public IKovaModel
{
public:
    GeneralStatisticsModel();
    // Releases nothing of its own: the simulation part goes with unload.
    ~GeneralStatisticsModel() override;
    GeneralStatisticsModel(const GeneralStatisticsModel&) = delete;
    GeneralStatisticsModel& operator=(const GeneralStatisticsModel&) = delete;

    // Creates the simulation part (a second call replaces nothing).
    void init(bool bCreateParts) override;
    IModelSimu* modelSimu() override;
    void unload() override;

private:
    GeneralStatisticsModelSimu* mpSimu = nullptr;
};
