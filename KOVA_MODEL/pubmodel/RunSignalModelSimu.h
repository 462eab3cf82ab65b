// Simulation part of the built-in models that decide nothing in a run (the tools and road-work-zone
// models): it announces a run's start and end so that their editing actions are off meanwhile.
// The signals are emitted on the GUI thread (the run's start and stop); every other hook keeps the
// interface's neutral answer, safe in the driving threads.
#pragma once
#include <QObject>

#include "IModelSimu.h"
#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT RunSignalModelSimu : public QObject, public IModelSimu
{
    Q_OBJECT
public:
    ~RunSignalModelSimu() override;
    // Emits beforeSimulateStart; never stops the run.
    void beforeStart(bool& keepOn) override;
    void afterStop() override;

signals:
    void beforeSimulateStart();
    void afterSimulateStop();
};
