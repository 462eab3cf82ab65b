// The interaction model (model type 1): who goes first where two lane connectors cross. Created
// and registered by the model manager, which owns it; its network part loads and saves the
// interaction parameters with the network and draws lane connectors in the colours the
// conflict-rule editor asks for; its simulation part takes part in every run. The parameter
// provider is shared with both parts and with the conflict-rule editors. GUI thread.
#pragma once
#include <QList>
#include <QSharedPointer>
#include <functional>

#include "KovaModelGlobal.h"
#include "ModelParts.h"

class InteractionModelParameterProvider;
class InteractionModelNet;
class InteractionModelSimu;
class IntersectionAcceDecider;
class IVehicle;

class KOVA_MODEL_EXPORT InteractionModel : public PartsModel
{
public:
    // Creates the provider, then the simulation part, then the network part (once). Unload
    // deletes the simulation part, then the network part (which stores the parameters); the
    // provider lives on until the model goes.
    void init(bool bCreateParts) override;

    QSharedPointer<InteractionModelParameterProvider> getParamProvider() const { return mpProvider; }
    InteractionModelNet* netPart() const;
    InteractionModelSimu* simuPart() const;
    // The yielding decider of the simulation part; null before init and after unload.
    QSharedPointer<IntersectionAcceDecider> getIntersectionAcceDecider() const;
    // The vehicles on crosswalks as the crossing decider of gpModelManager's active interaction
    // model sees them (none while it is off); its step runs before the pedestrians', so the lists
    // are the step's. What the pedestrian model asks at every run start.
    static std::function<QList<IVehicle*>(long crossWalkId)> activeCrossWalkVehicles();

private:
    QSharedPointer<InteractionModelParameterProvider> mpProvider;
};
