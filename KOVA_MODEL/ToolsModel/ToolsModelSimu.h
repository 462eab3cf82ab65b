// Simulation part of the tools model: announces a run's start and end so that the editing actions
// are off meanwhile. Lane-change restrictions act through the lanes, not through these hooks.
// The signals are emitted on the GUI thread (the run's start and stop).
#pragma once
#include <QObject>

#include "IModelSimu.h"
#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT ToolsModelSimu : public QObject, public IModelSimu
{
    Q_OBJECT
public:
    ~ToolsModelSimu() override;
    // Emits beforeSimulateStart; never stops the run.
    void beforeStart(bool& keepOn) override;
    void afterStop() override;

signals:
    void beforeSimulateStart();
    void afterSimulateStop();
};
