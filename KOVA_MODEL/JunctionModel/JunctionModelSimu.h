// The junction model's simulation hooks. Owned by JunctionModel. beforeStart, writeSimuResult and
// afterStop run on the GUI thread (the last two after the simulation threads ended); afterOneStep
// runs on the simulation manager thread while the driving threads wait.
#pragma once
#include <QObject>

#include "IModelSimu.h"
#include "JunctionEvaluationRecords.h"
#include "JunctionLastLinkLanes.h"
#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT JunctionModelSimu : public QObject, public IModelSimu
{
    Q_OBJECT
public:
    JunctionModelSimu() = default;

    // Clears every junction's results of the previous run and rebuilds its turn shapes; never
    // vetoes the start.
    void beforeStart(bool& keepOn) override;
    // Samples every running vehicle, starts one evaluation per interval and samples the conflicts.
    void afterOneStep() override;
    // Writes the run's junction result files (the argument, the kernel's folder, is not used).
    void writeSimuResult(QString dataDir) override;
    // Hands the evaluations not yet shown to the windows and tells them the run ended; then
    // empties the sample stores, the evaluation data and the TTC and PET samples.
    void afterStop() override;

signals:
    void beforeSimulateStart();
    void afterSimulateStop();

private:
    // The link lane each running vehicle was last seen on in the current interval: its samples
    // on the connector after it are filed under that lane.
    JunctionLastLinkLanes mLastLinkLanes;
    int mLastEvaluationMs = 0;
};
