// The interaction model (model type 1): who goes first where two lane connectors cross. Created
// and registered by the model manager, which owns it; its network part loads and saves the
// interaction parameters with the network and draws lane connectors in the colours the
// conflict-rule editor asks for; its simulation part takes part in every run. The parameter
// provider is shared with both parts and with the conflict-rule editors. GUI thread.
#pragma once
#include <QSharedPointer>

#include "IKovaModel.h"
#include "KovaModelGlobal.h"

class InteractionModelParameterProvider;
class InteractionModelNet;
class InteractionModelSimu;
class IntersectionAcceDecider;

class KOVA_MODEL_EXPORT InteractionModel : public IKovaModel
{
public:
    InteractionModel() = default;
    ~InteractionModel() override;
    InteractionModel(const InteractionModel&) = delete;
    InteractionModel& operator=(const InteractionModel&) = delete;

    // Creates the provider, then the simulation part, then the network part.
    void init(bool bCreateParts) override;
    IModelNet* modelNet() override;
    IModelSimu* modelSimu() override;
    // Deletes the simulation part, then the network part (which stores the parameters). The
    // provider lives on until the model goes.
    void unload() override;

    QSharedPointer<InteractionModelParameterProvider> getParamProvider() const { return mpProvider; }
    InteractionModelNet* netPart() const { return mpNet; }
    InteractionModelSimu* simuPart() const { return mpSimu; }
    // The yielding decider of the simulation part; null before init and after unload.
    QSharedPointer<IntersectionAcceDecider> getIntersectionAcceDecider() const;

private:
    InteractionModelSimu* mpSimu = nullptr;
    InteractionModelNet* mpNet = nullptr;
    QSharedPointer<InteractionModelParameterProvider> mpProvider;
};
