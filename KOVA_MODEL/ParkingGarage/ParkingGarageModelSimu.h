// Simulation part of the roadside parking model. Owned by ParkingGarageModel. beforeStart and
// afterStop run on the GUI thread; the per-vehicle hooks
// (decision, park, queue and leave state machine): not built yet.
#pragma once
#include <QObject>

#include "IModelSimu.h"
#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT ParkingGarageModelSimu : public QObject, public IModelSimu
{
    Q_OBJECT

public:
    ParkingGarageModelSimu() = default;

    // Resets the periodic clock and emits beforeSimulateStart; keepOn is left as it is (the
    // garages and decisions it also resets: not built yet).
    void beforeStart(bool& keepOn) override;
    void afterStop() override;
    // The periodic work of afterOneStep (at most once per 2 simulated seconds: the garages' open
    // flags and the decision quotas): not built yet.

signals:
    void beforeSimulateStart();
    void afterSimulateStop();

private:
    qint64 mLastPeriodicSecond = 0; // simulated second of the last periodic work
};
