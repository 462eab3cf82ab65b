// Simulation part of the interaction model: tells the conflict-rule editor when a run starts and
// stops. Owned by InteractionModel; beforeStart and afterStop run in the GUI thread.
#pragma once
#include <QObject>
#include <QSharedPointer>

#include "IModelSimu.h"
#include "KovaModelGlobal.h"

class InteractionModelParameterProvider;

class KOVA_MODEL_EXPORT InteractionModelSimu : public QObject, public IModelSimu
{
    Q_OBJECT
public:
    explicit InteractionModelSimu(QSharedPointer<InteractionModelParameterProvider> provider);
    ~InteractionModelSimu() override;

    // Never refuses a run: keepOn is left as the other models set it.
    void beforeStart(bool& keepOn) override;
    void afterStop() override;

    // The per-step yielding decider (run set-up, gathering, yielding, deadlock release and the
    // acceleration answer through afterOneStep and calcAcce) is not built yet: until it is, the
    // model imposes no accelerations.

signals:
    void beforeSimulateStart();
    void afterSimulateStop();

private:
    QSharedPointer<InteractionModelParameterProvider> mpProvider;
};
