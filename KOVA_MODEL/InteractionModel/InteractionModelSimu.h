// Simulation part of the interaction model: forwards the run's hooks to the yielding decider and
// tells the conflict-rule editor when a run starts and stops. Owned by InteractionModel;
// beforeStart and afterStop run in the GUI thread, afterOneStep in the simulation manager thread,
// calcAcce in the worker threads.
#pragma once
#include <QObject>
#include <QSharedPointer>

#include "IModelSimu.h"
#include "KovaModelGlobal.h"

class InteractionModelParameterProvider;
class IntersectionAcceDecider;

class KOVA_MODEL_EXPORT InteractionModelSimu : public QObject, public IModelSimu
{
    Q_OBJECT
public:
    explicit InteractionModelSimu(QSharedPointer<InteractionModelParameterProvider> provider);
    ~InteractionModelSimu() override;

    // Never refuses a run: keepOn is left as the other models set it.
    void beforeStart(bool& keepOn) override;
    void afterStop() override;
    void afterOneStep() override;
    bool calcAcce(IVehicle* pIVehicle, double& acce) override;

    QSharedPointer<IntersectionAcceDecider> getIntersectionAcceDecider() const { return mpDecider; }

signals:
    void beforeSimulateStart();
    void afterSimulateStop();

private:
    QSharedPointer<IntersectionAcceDecider> mpDecider;
};
