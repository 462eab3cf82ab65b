// Simulation part of the toll station model. Owned by TollStationModel. beforeStart and afterStop
// run on the GUI thread; the per-vehicle hooks (not built yet) run on the worker threads.
#pragma once
#include <QObject>

#include "IModelSimu.h"
#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT TollStationModelSimu : public QObject, public IModelSimu
{
    Q_OBJECT

public:
    TollStationModelSimu() = default;

    // Lane simulation tables and decision tables: not built yet. Resets the window clock and
    // emits beforeSimulateStart; keepOn is left as it is.
    void beforeStart(bool& keepOn) override;
    void afterStop() override;

    qint64 lastUpdateSecond() const { return mLastUpdateSecond; }

signals:
    void beforeSimulateStart();
    void afterSimulateStop();

private:
    qint64 mLastUpdateSecond = 0; // simulated seconds of the last time-window check
};
