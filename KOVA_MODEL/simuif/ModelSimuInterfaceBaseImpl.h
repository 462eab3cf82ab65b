// The model library's share of the simulation interface: the queries on the pedestrian model's
// walking pedestrians. The application's simulation interface derives from it beside the kernel's
// half, over one shared SimuInterface. No data of its own.
#pragma once
#include "KovaModelGlobal.h"
#include "SimuInterface.h"

class KOVA_MODEL_EXPORT ModelSimuInterfaceBaseImpl : public virtual SimuInterface
{
public:
    ModelSimuInterfaceBaseImpl();
    ModelSimuInterfaceBaseImpl(const ModelSimuInterfaceBaseImpl& other);
    ModelSimuInterfaceBaseImpl& operator=(const ModelSimuInterfaceBaseImpl& other);
    // Member-wise, as the copies: the class has no data of its own.
    ModelSimuInterfaceBaseImpl(ModelSimuInterfaceBaseImpl&& other) noexcept;
    ModelSimuInterfaceBaseImpl& operator=(ModelSimuInterfaceBaseImpl&& other) noexcept;
    virtual ~ModelSimuInterfaceBaseImpl();

    // The status records the pedestrian model holds for the region; empty while the pedestrian
    // model is switched off or not built.
    QList<Online::Pedestrian::PedestrianStatus> getPedestriansStatusByRegionId(long regionId) override;
    // Every pedestrian walking now; empty while the pedestrian model is switched off or not built.
    QList<IPedestrian*> allPedestrianStarted() override;
};
